/*
 * Maps the item ids 112 to 121 to their classes and creates the matching object on the heap from
 * the context's record, the id and the raw item bytes. Of the context, just the record is used
 * here. No pointer to the new object is kept, so the caller has to take charge of the result, and
 * it must test it for null before use.
 */
#include "udd/udditemmakers.h"

#include "udd/swellwaveparameters.h"
#include "udd/udditemfactory.h"
#include "udd/waveadditionalparameters.h"
#include "udd/wavecharacteristics.h"
#include "udd/wavedirection.h"
#include "udd/wavedirectionspectrum.h"
#include "udd/waveenergyspectrum.h"
#include "udd/wavefouriercoefficients.h"
#include "udd/waveheight.h"
#include "udd/waveperiod.h"
#include "udd/windwaveparameters.h"

// The item classes of the waves category by id; the fillers of the category have none.
UDD_Variable *makeUddWaveItem(const UddItemContext &context, quint8 id, const QByteArray &bytes)
{
    switch (id) {
    case 112:
        return new UDD_Variables::WaveDirection(context.record, id, bytes);
    case 113:
        return new UDD_Variables::WavePeriod(context.record, id, bytes);
    case 114:
        return new UDD_Variables::WaveHeight(context.record, id, bytes);
    case 115:
        return new UDD_Variables::WaveFourierCoefficients(context.record, id, bytes);
    case 116:
        return new UDD_Variables::WaveCharacteristics(context.record, id, bytes);
    case 117:
        return new UDD_Variables::WaveEnergySpectrum(context.record, id, bytes);
    case 118:
        return new UDD_Variables::WaveAdditionalParameters(context.record, id, bytes);
    case 119:
        return new UDD_Variables::WaveDirectionSpectrum(context.record, id, bytes);
    case 120:
        return new UDD_Variables::SwellWaveParameters(context.record, id, bytes);
    case 121:
        return new UDD_Variables::WindWaveParameters(context.record, id, bytes);
    default:
        // Ids below 112 or above 121 end up at the null return, which means no item, not a failed
        // decode.
        break;
    }
    return nullptr;
}
