#ifndef SENSOROPTIONBINDINGS_H
#define SENSOROPTIONBINDINGS_H

#include "options/optionbinding.h"

// The binding tables of the correction, sensors, magnetometer calibration and motion options
// dialogs, one a dialog (the correction dialog's in five parts: the settings page in between
// is the program type's own), each in load order. Radio groups are one Choice row a button;
// rows whose rule is the dialog's own carry its hooks there.
namespace SensorOptionBindings {
// Up to the heave tab's F_fft_SB, the three settings pages, and the rest (heave tab, heading
// misalignment group, IMU tilt tab).
OptionBindingTable correctionBefore();
OptionBindingTable correctionMain();
OptionBindingTable correctionTessary();
OptionBindingTable correctionSolvaneWsMru();
OptionBindingTable correctionAfter();
OptionBindingTable sensors();
OptionBindingTable magClb();
OptionBindingTable magneticDisturbance();
OptionBindingTable multimodes();
OptionBindingTable rollingCompensation();
OptionBindingTable shotShockDetection();
OptionBindingTable vrSensor();

// Every table, for the checks that walk them all.
QList<OptionBindingTable> all();
} // namespace SensorOptionBindings

#endif
