// TAllocProvider: the logic and pot address spaces of a device or of the project, with their allocation and
// provider tables, the switches that move provider addresses read from foreign data, and the export of providers.
#pragma once

#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Ids/ProviderIDTables.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/PXIdentityIntf.h"

#include <cstdint>
#include <memory>

namespace Pxd_ns {

// Writes nothing of its own: the provider ids are stored with their owners. The tables lock
// themselves; the switches and the limit are plain fields.
class TAllocProvider : public TPXObject, public IAllocProvider, public IPotProviderRegistry {
public:
    // The size of the pot address space that the capacity test asks about (allocation itself takes
    // the project's limit of the logic space: this test refuses earlier and loses nothing).
    static constexpr uint32_t MaxPotProviderIDs = 512;

    // The parent must belong to a project (the tables keep it). The size of the logic space is read
    // once, as the constant "RESOURCE.MAX_LOGIC_PROVIDER_IDS_PER_DEVICE" outside any device.
    TAllocProvider(Bo_ns::IBlockObject* Parent, uint32_t ID, uint16_t BlockFlags);
    ~TAllocProvider() override;

    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override;

    bool CanAllocLogicProviderIDs(uint16_t Count, uint32_t Blocks) override;
    bool CanAllocPotProviderIDs(uint16_t Count, uint32_t Blocks) override;
    TLogicProviderIDs* GetLogicAllocIDs() override { return FLogicAlloc.get(); }
    TLogicProviderIDs* GetLogicProviderIDs() override { return FLogicProviders.get(); }
    TPotProviderIDs* GetPotProviderIDs() override { return FPotProviders.get(); }
    TPotProviderIDs* GetPotAllocIDs() override { return FPotAlloc.get(); }
    bool IsShiftLogicIDsOnRead() override { return FShiftLogicIDsOnRead; }
    void SetShiftLogicIDsOnRead(bool Shift) override { FShiftLogicIDsOnRead = Shift; }
    bool IsShiftPotIDsOnRead() override { return FShiftPotIDsOnRead; }
    void SetShiftPotIDsOnRead(bool Shift) override { FShiftPotIDsOnRead = Shift; }
    void ExportProviderRefs(const UnicodeString& Prefix, Bo_ns::TBlockFilterRefExport& Export) override;
    uint32_t GetMaxLogicProviderIDs() override { return FMaxLogicProviderIDs; }
    uint32_t GetMaxPotProviderIDs() override { return MaxPotProviderIDs; }
    ILogicProviderID* GetLPIDByAddr(uint16_t Address) override;
    IPotProviderID* GetPPIDByAddr(uint16_t Address) override;
    // The registered pot providers of the space, in address order.
    void WalkPotProviders(const std::function<void(IPotProviderID*)>& Visit) override;

private:
    std::unique_ptr<TLogicProviderIDs> FLogicAlloc;
    std::unique_ptr<TLogicProviderIDs> FLogicProviders;
    std::unique_ptr<TPotProviderIDs> FPotAlloc;
    std::unique_ptr<TPotProviderIDs> FPotProviders;
    uint32_t FMaxLogicProviderIDs = 0;
    bool FShiftLogicIDsOnRead = false;
    bool FShiftPotIDsOnRead = false;
};

} // namespace Pxd_ns
