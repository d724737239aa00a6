/*
 * Asks the record's current program type, on each call, whether it allows a format; without a
 * record, none is available.
 */
#include "params/podfavailability.h"

#include "params/pparam.h"
#include "params/programtypes.h"

POdfAvailability::POdfAvailability(const PParam *param)
    : param(param)
{
}

bool POdfAvailability::isAvailable(quint8 code) const
{
    if (!param)
        return false;
    const ProgramTypeInfo *type = findProgramType(param->programType());
    return type && type->allows(code);
}
