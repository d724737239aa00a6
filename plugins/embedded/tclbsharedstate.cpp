#include "plugins/embedded/tclbsharedstate.h"

#include <QMutexLocker>

TClbSharedState::TClbSharedState() = default;

bool TClbSharedState::SetButtonsEnabled(std::initializer_list<int> list)
{
    quint16 mask = 0;
    for (int s : list)
        if (s >= 0 && s < SlotCount)
            mask |= quint16(1u << s);
    FButtons.store(mask);
    return true;
}

bool TClbSharedState::ButtonEnabled(int slot) const
{
    return slot >= 0 && slot < SlotCount && (FButtons.load() & (1u << slot)) != 0;
}

void TClbSharedState::SetStatusText(const QString &text)
{
    QMutexLocker lock(&FLock);
    FStatusText = text;
}

QString TClbSharedState::StatusText() const
{
    QMutexLocker lock(&FLock);
    return FStatusText;
}

void TClbSharedState::PublishState(const TClbStatePayload &state, bool usedPts)
{
    QMutexLocker lock(&FLock);
    FClbState = state;
    FClbStateUsedPts = usedPts;
    FClbStateReady = true;
}

void TClbSharedState::ClearState()
{
    QMutexLocker lock(&FLock);
    FClbState = TClbStatePayload{};
}

bool TClbSharedState::TakeState(TClbStatePayload &state, bool &usedPts)
{
    QMutexLocker lock(&FLock);
    if (!FClbStateReady)
        return false;
    FClbStateReady = false;
    state = FClbState;
    usedPts = FClbStateUsedPts;
    FClbStateUsedPts = false;
    return true;
}

void TClbSharedState::PublishPosition(const TClbPositionPayload &position)
{
    QMutexLocker lock(&FLock);
    FClbPosition = position;
    FClbPositionReady = true;
}

void TClbSharedState::ClearPosition()
{
    QMutexLocker lock(&FLock);
    FClbPosition = TClbPositionPayload{};
}

bool TClbSharedState::TakePosition(TClbPositionPayload &position)
{
    QMutexLocker lock(&FLock);
    if (!FClbPositionReady)
        return false;
    FClbPositionReady = false;
    position = FClbPosition;
    return true;
}

void TClbSharedState::PublishRawData(const QByteArray &raw)
{
    QMutexLocker lock(&FLock);
    FClbRawData = raw;
    FClbRawDataReady = true;
}

bool TClbSharedState::TakeRawData(QByteArray &raw)
{
    QMutexLocker lock(&FLock);
    if (!FClbRawDataReady)
        return false;
    FClbRawDataReady = false;
    raw = FClbRawData;
    return true;
}

void TClbSharedState::SetPrmData(const TPrmData &prm)
{
    QMutexLocker lock(&FLock);
    FClbPrmData = prm;
}

TPrmData TClbSharedState::PrmData() const
{
    QMutexLocker lock(&FLock);
    return FClbPrmData;
}

void TClbSharedState::SetWmm(const TWmmInput &input, const TWmmResult &result)
{
    QMutexLocker lock(&FLock);
    FWmmInput = input;
    FWmmResult = result;
}

TWmmInput TClbSharedState::WmmInput() const
{
    QMutexLocker lock(&FLock);
    return FWmmInput;
}

TWmmResult TClbSharedState::WmmResult() const
{
    QMutexLocker lock(&FLock);
    return FWmmResult;
}
