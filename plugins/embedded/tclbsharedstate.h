#ifndef TCLBSHAREDSTATE_H
#define TCLBSHAREDSTATE_H

#include "plugins/embedded/embclbtypes.h"
#include "plugins/embedded/wmm2020.h"

#include <QByteArray>
#include <QMutex>
#include <QString>

#include <initializer_list>

// What the calibration window and its operation worker share: which controls are enabled,
// the status line, the progress numbers and the device's answers with their ready flags
// (written by the worker, consumed by the window's refresh), and the parameter block and
// model values the window hands to the worker before it starts one.
//
// Everything is exchanged under one lock, so a record is whole when its ready flag is seen,
// and the window's refresh takes all it shows in one piece (Take): a result is shown with the
// buttons and the status the worker published with it.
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

    // One moment of the shared state, with the records that were ready then (taken).
    struct Snapshot {
        quint16 Buttons = 0;
        QString StatusText;
        int ProgressMax = 0;
        int ProgressPosition = 0;
        bool StateReady = false;
        TClbStatePayload State{};
        bool StateUsedPts = false;
        bool PositionReady = false;
        TClbPositionPayload Position{};
        bool RawDataReady = false;
        QByteArray RawData;
        bool ButtonEnabled(int slot) const { return slot >= 0 && slot < SlotCount && (Buttons & (1u << slot)) != 0; }
    };

    TClbSharedState();

    // Every slot off, then the listed ones (below 11) on.
    bool SetButtonsEnabled(std::initializer_list<int> list);
    quint16 ButtonsMask() const;
    // A click on the slot's button: every slot off and true when the slot is on; false, and
    // nothing changed, when the worker has already moved on to buttons without it (the tool
    // bar shows them only at its next refresh).
    bool TakeButton(int slot);

    void SetStatusText(const QString &text);
    QString StatusText() const;
    QString StartupStatusText;

    // The bar's range and where it stands in it, changed together.
    void SetProgress(int max, int position);
    void SetProgressPosition(int position);
    int ProgressMax() const;
    int ProgressPosition() const;

    void PublishState(const TClbStatePayload &state, bool usedPts);
    // The record with the buttons and the status of the step it ends, seen only together.
    void PublishState(const TClbStatePayload &state, bool usedPts, std::initializer_list<int> buttons,
                      const QString &status);
    void ClearState();
    // The record and its UsedPts flag when a new one is ready; the ready flag is consumed.
    bool TakeState(TClbStatePayload &state, bool &usedPts);
    void PublishPosition(const TClbPositionPayload &position);
    void ClearPosition();
    bool TakePosition(TClbPositionPayload &position);
    void PublishRawData(const QByteArray &raw);
    bool TakeRawData(QByteArray &raw);

    // All the window shows, at one moment; the records ready are consumed.
    Snapshot Take();

    void SetPrmData(const TPrmData &prm);
    TPrmData PrmData() const;
    void SetWmm(const TWmmInput &input, const TWmmResult &result);
    TWmmInput WmmInput() const;
    TWmmResult WmmResult() const;

private:
    static quint16 MaskOf(std::initializer_list<int> list);
    // Under the lock.
    void PublishStateLocked(const TClbStatePayload &state, bool usedPts);
    bool TakeStateLocked(TClbStatePayload &state, bool &usedPts);
    bool TakePositionLocked(TClbPositionPayload &position);
    bool TakeRawDataLocked(QByteArray &raw);

    mutable QMutex FLock;
    quint16 FButtons = 0;
    int FProgressMax = 100;
    int FProgressPosition = 0;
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
