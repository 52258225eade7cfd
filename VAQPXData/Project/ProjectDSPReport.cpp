// The DSP fitting report over the consoles of a project: each console's processor runs and gives its snapshot.
#include "VAQPXData/Project/ProjectDSPReport.h"

#include "VAQPXData/Audio/FittingProcessor.h"
#include "VAQPXData/Audio/FittingReport.h"
#include "VAQPXData/Devices/BaseDevice.h"
#include "VAQPXData/Project/PXProject.h"

#include <stdexcept>

namespace Pxd_ns {

class TProjectDSPReport::TConsole final : public IDSPFittingConsole {
public:
    TConsole(TBaseDevice& Device, TFittingProcessor& Processor) : FDevice(Device), FProcessor(Processor) {}
    UnicodeString GetDeviceLabel() override { return FDevice.AsEditObject()->GetLabel(); }
    void UpdateFitting() override { FProcessor.UpdateFitting(); }
    TDSPReportSnapshot GetReportSnapshot() override { return MakeFittingReport(FProcessor); }

private:
    TBaseDevice& FDevice;
    TFittingProcessor& FProcessor;
};

TProjectDSPReport::TProjectDSPReport() = default;
TProjectDSPReport::~TProjectDSPReport() = default;

std::vector<IDSPFittingConsole*> TProjectDSPReport::ListConsoles(IPXProject* Project) {
    FConsoles.clear();
    FLeftOut.clear();
    std::vector<IDSPFittingConsole*> Listed;
    auto* Root = Project != nullptr ? dynamic_cast<TPXProject*>(Project) : nullptr;
    if (Root == nullptr)
        return Listed;
    const auto LeaveOut = [this](TBaseDevice& Device, const char16_t* Reason) {
        FLeftOut.emplace_back(Device.AsEditObject()->GetLabel(), Reason);
    };
    auto* Consoles = Root->GetNetDevices();
    for (uint32_t Index = 0, Count = Consoles->Size(); Index < Count; ++Index) {
        auto* Device = dynamic_cast<TBaseDevice*>(Consoles->GetByIndex(Index));
        if (Device == nullptr)
            continue;
        if (Device->GetDeviceKind() != 7) {
            LeaveOut(*Device, u"not a console");
            continue;
        }
        auto* Processor = dynamic_cast<TFittingProcessor*>(Device->GetDSPFitter());
        if (Processor == nullptr) {
            LeaveOut(*Device, u"a console without DSP fitting");
            continue;
        }
        FConsoles.push_back(std::make_unique<TConsole>(*Device, *Processor));
        Listed.push_back(FConsoles.back().get());
    }
    const struct {
        TPXDeviceVec* Devices;
        const char16_t* Reason;
    } Others[] = {{Root->GetCloneDevices(), u"a clone, without DSP fitting of its own"},
                  {Root->GetThirdPartyDevices(), u"a device of another maker"}};
    for (const auto& Other : Others)
        for (uint32_t Index = 0, Count = Other.Devices->Size(); Index < Count; ++Index)
            if (auto* Device = dynamic_cast<TBaseDevice*>(Other.Devices->GetByIndex(Index)))
                LeaveOut(*Device, Other.Reason);
    return Listed;
}

} // namespace Pxd_ns
