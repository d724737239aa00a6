/*
 * Builds the snapshot of values the panel draws from, reading each by its offset or accessor; the
 * format id and the background bytes come from one record, the rest from the other.
 */
#include "panels/livepanelinputs.h"

#include "params/paramfields.h"
#include "params/pparam.h"

LivePanelInputs LivePanelInputs::fromParams(const PParam &settings, const PParam &data)
{
    LivePanelInputs in;
    in.format = settings.outputDataFormat();
    in.background = PanelRgb{settings.u8(ParamOffset::interfaceColour), settings.u8(ParamOffset::interfaceColour + 1),
                             settings.u8(ParamOffset::interfaceColour + 2)};
    in.estimator = data.u8(ParamOffset::Estimator);
    in.corA = data.u16(ParamOffset::cor_A);
    in.corH = data.u16(ParamOffset::cor_H);
    in.fOut = data.u16(ParamOffset::f_out);
    in.tEst = data.f32(ParamOffset::T_est);
    in.mdec = data.f32(ParamOffset::Mdec);
    in.magDevice = data.isNotVgNorQuellMDevice();
    // Needs the format read above, so in.format must be assigned first.
    in.waveFormat = data.isWaveDataFormat(in.format);
    // Any nonzero byte counts as on.
    in.recording = data.u8(ParamOffset::allowDataSaving) != 0 && data.u8(ParamOffset::writeData) != 0;
    in.softIronActive = data.softIronActive;
    return in;
}
