// The words most payloads end with: the unit status word, the supply-voltage word with its
// own type tag, the temperature or the multiplexed slow-data word, and the GNSS information.
#include "decoding/pdata.h"

#include "decoding/p_data.h"

void PData::setUSW(quint16 word)
{
    currentData.usw = word;
    currentData.uswLow = quint8(word & 0xFF);
    currentData.uswHigh = quint8(word >> 8);
    const bool b15 = word & 0x8000;
    const bool b7 = word & 0x0080;
    currentData.uswState = quint8(b15 && b7 ? 2 : b15 ? 1 : b7 ? 3 : 0);
}

void PData::setVoltageWord(quint16 word)
{
    currentData.voltageWord = word;
    currentData.voltageType = quint8((word >> 14) & 3);
    const double v = double(word & 0x3FFF);
    switch (currentData.voltageType) {
    case 0:
        currentData.voltage = currentData.vinp = v / 100.0;
        break;
    case 1:
        currentData.voltage = currentData.vdd = v / 1000.0;
        break;
    default:
        // Types 2 and 3 carry nothing the decoder uses.
        break;
    }
}

// The formats that send their values whole, without the multiplexed slow-data word: every
// slot counts as arrived, so nothing that waits for the slow data waits for ever.
void PData::setSlowSlotsComplete()
{
    currentData.slowSlotMask = currentData.slowSlotMaskPrev = kAllSlowSlots;
}

void PData::set_USW_Vinp_Temper(const P_USW_Vinp_Temper &block)
{
    setUSW(block.usw);
    setVoltageWord(block.voltageWord);
    setSlowSlotsComplete();
    currentData.temperature = double(block.temperature) / 10.0;
}

void PData::set_USW_Vinp_Temper_AndCalcMagAccAngles(const P_USW_Vinp_Temper &block)
{
    set_USW_Vinp_Temper(block);
    calcMagAccAngles();
}

namespace {

// The status block of the raw-code payloads. The calibration uses the slot values of earlier
// packages: this package's multiplexed word is stored only afterwards. An IMU sends no
// attitude of its own, so its attitude is the one from its sensors.
void setUswVddUtermo(PData &p, const P_USW_Vdd_Utermo &block, bool attitudeFromSensors)
{
    P_Data &d = p.currentData;
    p.setUSW(block.usw);
    p.setVoltageWord(block.voltageWord);
    if (d.isComplete()) {
        p.calibrateRawCodes();
        p.calcMagAccAngles();
        if (attitudeFromSensors) {
            d.heading = d.magAccHeading;
            d.pitch = d.magAccPitch;
            d.roll = d.magAccRoll;
        }
    }
    p.putMultiplexedWord(block.multiplexedWord);
}

} // namespace

void PData::set_USW_Vdd_Utermo_AndCalcMagAccAngles(const P_USW_Vdd_Utermo &block)
{
    setUswVddUtermo(*this, block, false);
}

void PData::set_USW_Vdd_Utermo_AndCalcMagAccAnglesForIMU(const P_USW_Vdd_Utermo &block)
{
    setUswVddUtermo(*this, block, true);
}

void PData::putMultiplexedWord(int word)
{
    const qint32 w = qint16(quint16(word));
    const int k = w & 7;
    currentData.slowSlotIndex = quint8(k);
    // Clearing the low bits of a sign-extended word keeps its sign: -7 (0xFFF9) gives -8.
    currentData.slowSlot[k] = w & ~qint32(7);
    currentData.slowWordRaw = w;
    // Slot 7 never keeps a value of its own: it and the extra value repeat slot 6.
    currentData.slowSlot[7] = currentData.slowSlot[6];
    currentData.slowSlotExtra = currentData.slowSlot[6];
    currentData.slowSlotMaskPrev = currentData.slowSlotMask;
    currentData.slowSlotMask = quint8(currentData.slowSlotMask | (1u << k));
}

void PData::decodeGnssFlags(quint8 flags)
{
    static const quint8 kSolStatus[4] = {0, 1, 6, 7};
    currentData.gnssSolStatus = kSolStatus[flags & 3];
    // The signal masks accumulate over the run: a signal once used stays marked.
    quint8 galBei = currentData.gnssGalBei;
    if (flags & 0x80)
        galBei |= 0x30;
    galBei |= (flags >> 6) & 1;
    currentData.gnssGalBei = galBei;
    quint8 gpsGlo = currentData.gnssGpsGlo;
    if (flags & 0x10)
        gpsGlo |= 7;
    if (flags & 0x20)
        gpsGlo |= 0x30;
    currentData.gnssGpsGlo = gpsGlo;
    currentData.gnssExtSol = quint8((flags >> 2) & 3);
}

void PData::setGNSS_InfoShort(const P_GNSS_InfoShort &block)
{
    currentData.gnssTimeStatus = block.timeStatus;
    currentData.gnssSolutionClass = block.timeStatus;
    currentData.gnssInfoFlags = block.flags;
    currentData.gnssInfoFlags2 = block.flags;
    currentData.gnssInfoFlags3 = block.flags;
    decodeGnssFlags(block.flags);
}

void PData::setGNSS_Info(const P_GNSS_Info &block)
{
    setGNSS_InfoShort(block.info);
    currentData.gnssSVs = block.satellites;
    currentData.gnssSolnSVs = block.satellites;
    currentData.gnssLatencyPos = quint8(block.latency & 0xFF);
    currentData.gnssLatencyVel = quint8(block.latency >> 8);
}

void PData::makeGnssSolutionClass(quint8 posType, quint8 extSol, quint8 &result)
{
    quint8 cls;
    switch (posType) {
    case 16: cls = 0; break;
    case 17: cls = 1; break;
    case 18: cls = 2; break;
    case 20: cls = 3; break;
    case 32: case 33: case 34: cls = 4; break;
    case 48: case 50: cls = 5; break;
    case 68: cls = 7; break;
    case 69: cls = 8; break;
    case 77: cls = 9; break;
    case 78: cls = 10; break;
    default: cls = 6; break;
    }
    result = quint8((cls & 0x0F) | (((extSol >> 1) & 7) << 4));
}
