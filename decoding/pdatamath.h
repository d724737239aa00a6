#ifndef PDATAMATH_H
#define PDATAMATH_H

#include "decoding/p_data.h"

#include <QtCore/QList>

// Computations on decoded-data records that need nothing but the records themselves.
// PData runs them with the values it reads from its data parameters; keeping them free of
// the parameter record lets the conversion tools and the tests use them alike.

// Earth radius of the local north/east offsets, m.
constexpr double kLocalOffsetEarthRadius = 6371000.0;
// Standard sea-level pressure, Pa: the reference pressure whenever no measured one is usable.
constexpr double kStandardPressure = 101325.0;
// A fire value that is not pending.
constexpr double kNoFireValue = 1000.0;

// The mean of a list of records, field by field, by the rules of the field table; rows
// restricted to formats apply only when format is in their list. An empty list gives the
// all-zero record.
P_Data averagePDataList(const QList<P_Data> &list, int format);

// The short form of a record a mean is taken from: every field a mean of any format carries,
// and of the wave spectrum only the slot the record names. An averaging window keeps records
// in it, a third of the whole record's size.
int compactPDataRecordSize();
void compactPDataRecord(const P_Data &record, unsigned char *to);
// The mean of count records in the short form, one after the other from records, into result;
// the same as averagePDataList of the whole records.
void averageCompactPDataRecords(const unsigned char *records, int count, int format, P_Data &result);

// Counts a pending fire value one package on; after fOut packages the values read 1000.0
// again and the counter returns to 0.
void expireFireValues(P_Data &d, quint16 fOut);

// The reference positions become the record's current GNSS and navigation positions.
void takeReferencePosition(P_Data &d);

// North, east and up offsets of both positions from their references, m.
void updateLocalOffsets(P_Data &d);

// East, north and up components of the GNSS velocity from speed, track and vertical speed.
void updateGnssVelocity(P_Data &d);

// Sea-level pressure for a measured pressure at a height, Pa. Without a usable sensor, with
// no positive measured pressure, or at a height the barometric formula does not cover, it is
// the standard pressure, so altitudes computed against it stay finite.
double referencePressureAt(bool sensorEnabled, double measuredPressure, double height);

// The reference pressure an altimeter computes against: the record's when it is usable,
// else the standard pressure.
double usableReferencePressure(double refPressure);

#endif // PDATAMATH_H
