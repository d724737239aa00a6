#ifndef TCLBSHAREDSTATE_H
#define TCLBSHAREDSTATE_H

#include "plugins/embedded/embclbtypes.h"
#include "plugins/embedded/wmm2020.h"

#include <QByteArray>
#include <QMutex>
#include <QString>

#include <atomic>
#include <initializer_list>

// What the calibration window and its operation worker share: which controls are enabled,
// the status line, the progress numbers and the device's answers with their ready flags
// (written by the worker, consumed by the window's refresh), and the parameter block and
// model values the window hands to the worker before it starts one.
//
// Button slots and progress are atomics; texts and records are exchanged under one lock, so
// a record is whole when its ready flag is seen.
class TClbSharedState
{
public:
    enum Slot {
        slotGet = 0,
        slotClear = 1,
        slotRead = 2,
        slotStart = 3,
        slotNext = 4,
        slotStopRun = 5,
        slotAccept = 6,
        slotExit = 7,
        slotPreferences = 8,
        slotZoneInputs = 9,
        slotFinish = 10,
        SlotCount = 11
    };

    TClbSharedState();

    // Every slot off, then the listed ones (below 11) on.
    bool SetButtonsEnabled(std::initializer_list<int> list);
    bool ButtonEnabled(int slot) const;
    quint16 ButtonsMask() const { return FButtons.load(); }

    void SetStatusText(const QString &text);
    QString StatusText() const;
    QString StartupStatusText;

    std::atomic<int> ProgressMax{100};
    std::atomic<int> ProgressPosition{0};

    void PublishState(const TClbStatePayload &state, bool usedPts);
    void ClearState();
    // The record and its UsedPts flag when a new one is ready; the ready flag is consumed.
    bool TakeState(TClbStatePayload &state, bool &usedPts);
    void PublishPosition(const TClbPositionPayload &position);
    void ClearPosition();
    bool TakePosition(TClbPositionPayload &position);
    void PublishRawData(const QByteArray &raw);
    bool TakeRawData(QByteArray &raw);

    void SetPrmData(const TPrmData &prm);
    TPrmData PrmData() const;
    void SetWmm(const TWmmInput &input, const TWmmResult &result);
    TWmmInput WmmInput() const;
    TWmmResult WmmResult() const;

private:
    std::atomic<quint16> FButtons{0};
    mutable QMutex FLock;
    QString FStatusText;
    TClbStatePayload FClbState{};
    bool FClbStateReady = false;
    bool FClbStateUsedPts = false;
    TClbPositionPayload FClbPosition{};
    bool FClbPositionReady = false;
    QByteArray FClbRawData;
    bool FClbRawDataReady = false;
    TPrmData FClbPrmData{};
    TWmmInput FWmmInput{};
    TWmmResult FWmmResult{};
};

#endif
