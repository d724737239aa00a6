/*
 * Turns an id from 32 to 42 into a new object of the matching sensor class. Two of the classes
 * also receive the data parameters from the context, because their scaling depends on them; the
 * rest are built from the record, the id and the bytes. Other ids give null.
 */
#include "udd/udditemmakers.h"

#include "udd/udd_acceldatainpv.h"
#include "udd/udd_accelerometerdata.h"
#include "udd/udd_accelerometerhrdata.h"
#include "udd/udd_barometerdata.h"
#include "udd/udd_differentialpressure.h"
#include "udd/udd_gyrodata.h"
#include "udd/udd_gyrodatafiltered.h"
#include "udd/udd_gyrohrdata.h"
#include "udd/udd_hg4930_imu_status.h"
#include "udd/udd_magnetometerdata.h"
#include "udd/udd_sensorsbias.h"
#include "udd/udditemfactory.h"

// The item classes of the sensor ids; an id without a class is left to the factory.
UDD_Variable *makeUddSensorItem(const UddItemContext &context, quint8 id, const QByteArray &bytes)
{
    switch (id) {
    case 32:
        // The data parameters come first in this constructor and in that of id 34, ahead of the
        // record.
        return new UDD_Variables::GyroData(context.dataParams, context.record, id, bytes);
    case 33:
        return new UDD_Variables::GyroHRData(context.record, id, bytes);
    case 34:
        return new UDD_Variables::AccelerometerData(context.dataParams, context.record, id, bytes);
    case 35:
        return new UDD_Variables::AccelerometerHRData(context.record, id, bytes);
    case 36:
        return new UDD_Variables::MagnetometerData(context.record, id, bytes);
    case 37:
        return new UDD_Variables::BarometerData(context.record, id, bytes);
    case 38:
        return new UDD_Variables::SensorsBias(context.record, id, bytes);
    case 39:
        return new UDD_Variables::AccelDataInPV(context.record, id, bytes);
    case 40:
        return new UDD_Variables::DifferentialPressure(context.record, id, bytes);
    case 41:
        // No data parameters are passed here, unlike for id 32, so a changed gyro divisor does not
        // reach this item through its constructor.
        return new UDD_Variables::GyroDataFiltered(context.record, id, bytes);
    case 42:
        return new UDD_Variables::HG4930_IMU_Status(context.record, id, bytes);
    default:
        return nullptr;
    }
}
