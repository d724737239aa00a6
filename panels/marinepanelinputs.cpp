/*
 * Gathers the values for one repaint from two parameter records: the settings passed in, and the
 * data parameters that the decoder holds.
 */
#include "panels/marinepanelinputs.h"

#include "decoding/pdata.h"
#include "params/paramfields.h"
#include "params/pparam.h"

MarinePanelInputs MarinePanelInputs::fromParams(const PParam &settings, const PData &decoder)
{
    MarinePanelInputs in;
    in.format = settings.outputDataFormat();
    in.background = PanelRgb{settings.u8(ParamOffset::interfaceColour), settings.u8(ParamOffset::interfaceColour + 1),
                             settings.u8(ParamOffset::interfaceColour + 2)};
    in.programType = settings.programType();
    // Without a data parameter record the three switches keep their defaults. The format must
    // already be set, because the wave check below takes it as its argument.
    if (const PParam *data = decoder.param()) {
        in.hBarMode = data->u8(ParamOffset::h_bar_mode);
        in.extInfo = data->isExtInfoEnabled();
        in.waveFormat = data->isWaveDataFormat(in.format);
    }
    in.hssResDecimals = decoder.getHssResDecimals();
    in.hssResDecimals3 = decoder.getHssResDecimals3();
    in.hBarModeDecimals = decoder.getHBarModeDecimals();
    in.heightDecimals = decoder.getHeightDecimals();
    return in;
}
