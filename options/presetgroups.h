#ifndef PRESETGROUPS_H
#define PRESETGROUPS_H

#include <QtCore/QList>
#include <QtCore/QtGlobal>

class PParam;

// The groups of device-block fields the preset dialog takes from a parameter file: the
// settings an AHRS, an INS or an accelerometer calibration consists of.
enum class PresetGroup { Ahrs, Ins, Accelerometer };

// A run of image bytes, both ends included.
struct PresetByteRange
{
    quint16 first;
    quint16 last;
};

const QList<PresetByteRange> &presetGroupRanges(PresetGroup group);
int presetGroupSize(PresetGroup group);
// Copies the group's bytes of `from` into `to` at the same image offsets, unchanged.
void copyPresetGroup(PresetGroup group, const PParam &from, PParam *to);

// The editions whose parameter files the operator sorts by kind with the AHRS and INS boxes.
bool presetOffersKindBoxes(quint8 programType);
// The edition that always takes both kinds (its boxes stay hidden).
bool presetTakesBothKinds(quint8 programType);

#endif // PRESETGROUPS_H
