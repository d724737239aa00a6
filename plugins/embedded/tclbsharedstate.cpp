/*
 * Carries results from the calibration worker to the window, and settings the other way, as copies
 * guarded by one mutex. Publishing stores a record and raises its ready flag; taking hands the
 * record out and lowers the flag, so each publication is delivered at most once and a newer one
 * replaces one not yet taken. The public calls lock FLock themselves, while the helpers ending in
 * Locked expect it held, because a QMutex of this kind cannot be locked twice by the same thread.
 */
#include "plugins/embedded/tclbsharedstate.h"

#include <QMutexLocker>

TClbSharedState::TClbSharedState() = default;

quint16 TClbSharedState::MaskOf(std::initializer_list<int> list)
{
    // One bit per slot: {3, 7} gives 8 + 128 = 136. Numbers outside 0 to 10 are skipped and
    // repeats change nothing. No member is touched, so no lock is needed.
    quint16 mask = 0;
    for (int s : list)
        if (s >= 0 && s < SlotCount)
            mask |= quint16(1u << s);
    return mask;
}

bool TClbSharedState::SetButtonsEnabled(std::initializer_list<int> list)
{
    const quint16 mask = MaskOf(list);
    QMutexLocker lock(&FLock);
    // The whole mask is replaced, so an empty list turns every button off.
    FButtons = mask;
    return true;
}

bool TClbSharedState::TakeButton(int slot)
{
    const quint16 bit = MaskOf({slot});
    QMutexLocker lock(&FLock);
    // Test and clear happen under one lock, so of two quick clicks only the first succeeds. An
    // unknown slot has bit 0 and is refused.
    if (bit == 0 || (FButtons & bit) == 0)
        return false;
    FButtons = 0;
    return true;
}

quint16 TClbSharedState::ButtonsMask() const
{
    QMutexLocker lock(&FLock);
    return FButtons;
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

void TClbSharedState::SetProgress(int max, int position)
{
    QMutexLocker lock(&FLock);
    FProgressMax = max;
    FProgressPosition = position;
}

void TClbSharedState::SetProgressPosition(int position)
{
    QMutexLocker lock(&FLock);
    // Stored as given, without limiting it to the maximum. The worker reads both back to see that
    // its time is up: 10 s of accumulation gives a maximum of 900, reached after 9 s in
    // hundredths.
    FProgressPosition = position;
}

int TClbSharedState::ProgressMax() const
{
    QMutexLocker lock(&FLock);
    return FProgressMax;
}

int TClbSharedState::ProgressPosition() const
{
    QMutexLocker lock(&FLock);
    return FProgressPosition;
}

void TClbSharedState::PublishState(const TClbStatePayload &state, bool usedPts)
{
    QMutexLocker lock(&FLock);
    PublishStateLocked(state, usedPts);
}

void TClbSharedState::PublishState(const TClbStatePayload &state, bool usedPts, std::initializer_list<int> buttons,
                                   const QString &status)
{
    const quint16 mask = MaskOf(buttons);
    QMutexLocker lock(&FLock);
    FButtons = mask;
    FStatusText = status;
    // The locked helper is used because calling the other PublishState here would wait forever on
    // the lock already held.
    PublishStateLocked(state, usedPts);
}

void TClbSharedState::PublishStateLocked(const TClbStatePayload &state, bool usedPts)
{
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
    return TakeStateLocked(state, usedPts);
}

bool TClbSharedState::TakeStateLocked(TClbStatePayload &state, bool &usedPts)
{
    // Nothing new leaves the caller's variables untouched, so the return value must be checked
    // before they are used.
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
    return TakePositionLocked(position);
}

bool TClbSharedState::TakePositionLocked(TClbPositionPayload &position)
{
    if (!FClbPositionReady)
        return false;
    FClbPositionReady = false;
    position = FClbPosition;
    return true;
}

void TClbSharedState::PublishRawData(const QByteArray &raw)
{
    QMutexLocker lock(&FLock);
    // QByteArray shares its data on assignment, so the 352000 bytes are not copied while the lock
    // is held.
    FClbRawData = raw;
    FClbRawDataReady = true;
}

bool TClbSharedState::TakeRawData(QByteArray &raw)
{
    QMutexLocker lock(&FLock);
    return TakeRawDataLocked(raw);
}

bool TClbSharedState::TakeRawDataLocked(QByteArray &raw)
{
    if (!FClbRawDataReady)
        return false;
    FClbRawDataReady = false;
    raw = FClbRawData;
    return true;
}

TClbSharedState::Snapshot TClbSharedState::Take()
{
    Snapshot now;
    QMutexLocker lock(&FLock);
    now.Buttons = FButtons;
    now.StatusText = FStatusText;
    now.ProgressMax = FProgressMax;
    now.ProgressPosition = FProgressPosition;
    // Records that are not ready keep the snapshot's zeroed defaults. Buttons, status and progress
    // are only copied and stay for the next call.
    now.StateReady = TakeStateLocked(now.State, now.StateUsedPts);
    now.PositionReady = TakePositionLocked(now.Position);
    now.RawDataReady = TakeRawDataLocked(now.RawData);
    return now;
}

void TClbSharedState::SetPrmData(const TPrmData &prm)
{
    QMutexLocker lock(&FLock);
    FClbPrmData = prm;
}

TPrmData TClbSharedState::PrmData() const
{
    QMutexLocker lock(&FLock);
    // Returned by value, so the worker keeps its own copy whatever is set later.
    return FClbPrmData;
}

void TClbSharedState::SetWmm(const TWmmInput &input, const TWmmResult &result)
{
    QMutexLocker lock(&FLock);
    // Stored as a pair but read back by two separate calls, so both must be in place before a
    // worker starts reading them.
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
