// The configuration a device takes over the network: the DSP fitting brought up to date, then the device file.
#include "VAQPXData/Devices/BaseDevice.h"

#include "Platform/Streams.h"
#include "VAQUtil/VAQInfoFormatter.h"
#include "VAQUtil/VAQProgress.h"

namespace Pxd_ns {

bool TBaseDevice::WriteDeviceConfig(Platform::TStream* Stream, const std::function<void(int64_t, int64_t)>& Progress,
                                    bool Forced) {
    if (Stream == nullptr)
        return false;
    if (Progress)
        Progress(1000, 0);
    if (IFittingProcessor* Fitter = GetDSPFitter(); Fitter != nullptr && !Fitter->UpdateFitting()) {
        Vaqinfo_ns::OPMAddError(u"DSP Fitting failed");
        Vaqinfo_ns::InfoFormatter().Print(LogCode, u"DSP Fitting failed.");
        Stream->SetSize(0);
        return false;
    }
    const bool Written = ExportDevice(Stream, 0, 0, 0, Forced);
    if (!Written)
        Stream->SetSize(0);
    if (Progress)
        Progress(1000, 1000);
    return Written;
}

} // namespace Pxd_ns
