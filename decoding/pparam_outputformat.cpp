// The parameter record's questions about its output data format that the format table answers.
// They are defined here, beside the table, because the decoder's folder sits above the record's.
#include "decoding/outputdataformats.h"
#include "params/pparam.h"

bool PParam::isThirdPartyOrUddFormat() const
{
    return odfIsThirdPartyOrUdd(outputDataFormat());
}

bool PParam::isSpanRawImuFormat() const
{
    return outputDataFormat() == odfSPANRawIMU;
}

bool PParam::isWaveOptionFormat(int code)
{
    return odfWaves(code) == OdfWaves::WithOption;
}

bool PParam::isWaveDataFormat(int code) const
{
    const OdfWaves waves = odfWaves(code);
    return waves == OdfWaves::Always || (waves == OdfWaves::WithOption && u8(ParamOffset::Hs_wave) == 1);
}
