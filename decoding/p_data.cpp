/*
 * Gives the packed record its run-time Qt type id.
 */
#include "decoding/p_data.h"

int registerPDataMetaType()
{
    // Repeated calls return the same id.
    return qRegisterMetaType<P_Data>("P_Data");
}
