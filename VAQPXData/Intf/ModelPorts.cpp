// The process's ports of the project model: hardware database, passes and constants table.
#include "VAQPXData/Intf/ModelPorts.h"
#include "VAQPXData/Intf/GlobalIntf.h"
#include "VAQPXData/Intf/XMLDefinedIntf.h"

#include "HWDB/Core/HWDBQueriesIntf.h"

#include <atomic>

namespace Pxd_ns {

namespace {
std::atomic<IPXHWDBPort*> HWDBPort{nullptr};
std::atomic<IPXModelPasses*> ModelPasses{nullptr};
std::atomic<IConstantsTable*> ConstantsTable{nullptr};
std::atomic<TPXXMLDefinedFactory> XMLDefinedFactory{nullptr};
std::atomic<IWizardsConfigHelper*> WizardsConfigHelper{nullptr};
std::atomic<IWizardMaker*> WizardMaker{nullptr};
std::atomic<Keyfunctions_ns::TKFCatalogue*> KeyFunctionCatalogue{nullptr};
std::atomic<decltype(TGlobalDataDeviceMakers::DeviceLinks)> DeviceLinksMaker{nullptr};
std::atomic<decltype(TGlobalDataDeviceMakers::Administration)> AdministrationMaker{nullptr};
} // namespace

void SetHWDBPort(IPXHWDBPort* Port) noexcept {
    HWDBPort.store(Port, std::memory_order_release);
}
IPXHWDBPort* GetHWDBPort() noexcept {
    return HWDBPort.load(std::memory_order_acquire);
}
Hwinfo_ns::IHWDBQueries& GetHWDBQueries() {
    // The interface's own answers are those of a database without a data set.
    struct TNoQueries final : Hwinfo_ns::IHWDBQueries {};
    static TNoQueries NoQueries;
    IPXHWDBPort* Port = GetHWDBPort();
    Hwinfo_ns::IHWDBQueries* Queries = Port != nullptr ? Port->GetQueries() : nullptr;
    return Queries != nullptr ? *Queries : NoQueries;
}
void SetModelPasses(IPXModelPasses* Passes) noexcept {
    ModelPasses.store(Passes, std::memory_order_release);
}
IPXModelPasses* GetModelPasses() noexcept {
    return ModelPasses.load(std::memory_order_acquire);
}
void SetConstantsTable(IConstantsTable* Table) noexcept {
    ConstantsTable.store(Table, std::memory_order_release);
}
IConstantsTable* GetConstantsTable() noexcept {
    return ConstantsTable.load(std::memory_order_acquire);
}
void SetWizardsConfigHelper(IWizardsConfigHelper* Helper) noexcept {
    WizardsConfigHelper.store(Helper, std::memory_order_release);
}
IWizardsConfigHelper* GetWizardsConfigHelper() noexcept {
    return WizardsConfigHelper.load(std::memory_order_acquire);
}
void SetWizardMaker(IWizardMaker* Maker) noexcept {
    WizardMaker.store(Maker, std::memory_order_release);
}
IWizardMaker* GetWizardMaker() noexcept {
    return WizardMaker.load(std::memory_order_acquire);
}
void SetKeyFunctionCatalogue(Keyfunctions_ns::TKFCatalogue* Catalogue) noexcept {
    KeyFunctionCatalogue.store(Catalogue, std::memory_order_release);
}
Keyfunctions_ns::TKFCatalogue* GetKeyFunctionCatalogue() noexcept {
    return KeyFunctionCatalogue.load(std::memory_order_acquire);
}
TPXXMLDefinedFactory SetXMLDefinedFactory(TPXXMLDefinedFactory Factory) noexcept {
    return XMLDefinedFactory.exchange(Factory, std::memory_order_acq_rel);
}
TPXXMLDefinedFactory GetXMLDefinedFactory() noexcept {
    return XMLDefinedFactory.load(std::memory_order_acquire);
}

void SetGlobalDataDeviceMakers(const TGlobalDataDeviceMakers& Makers) noexcept {
    DeviceLinksMaker.store(Makers.DeviceLinks, std::memory_order_release);
    AdministrationMaker.store(Makers.Administration, std::memory_order_release);
}
TGlobalDataDeviceMakers GetGlobalDataDeviceMakers() noexcept {
    return {DeviceLinksMaker.load(std::memory_order_acquire), AdministrationMaker.load(std::memory_order_acquire)};
}

} // namespace Pxd_ns
