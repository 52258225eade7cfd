// TGlobalLogicBase and TGlobalLogic: a project-wide logic that repeats one device's logic source under an address of
// the project's global-logic block.
#pragma once

#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Intf/GlobalIntf.h"
#include "VAQPXData/Intf/LogicIntf.h"

#include <cstdint>
#include <memory>

namespace Pxd_ns {

class TLogicID;
class TLogicProviderID;

// Below this data version the label was stored as "OldLabel".
inline constexpr uint32_t GlobalOldLabelVersion = 0x09006400;
// Whether the filter reads a stream of a data version below GlobalOldLabelVersion; a stream without
// a data version (an object copy) is never old.
bool ReadsOldLabel(Bo_ns::TBlockFilter* Filter);
// The limit of received global logics, a constant of the receiving device.
inline constexpr const char16_t* GlobalLogicLimitKey = u"RESOURCE.MAX_DEVICE_GLOBAL_LOGICS_VAV";

// The label and the source; streams nothing of its own.
class TGlobalLogicBase : public TPXObject, public IGlobalLogicBase {
public:
    static constexpr const char* ClassName = "Pxd_ns::TGlobalLogicBase";

    explicit TGlobalLogicBase(Bo_ns::IBlockObject* Parent);
    ~TGlobalLogicBase() override;
    static Bo_ns::IVAQClass* Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo);

    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override;
    // Refuses a missing candidate, another global logic, the pulse system functions of the
    // candidate's device, and every source of a device that receives fewer global logics than
    // this one's number.
    bool CanReference(ILogicID* Asking, ILogicID* Candidate) override;
    UnicodeString GetTypeTag() override { return u"GL"; }
    bool IsTaggableClass() override { return false; }
    bool ListSearchProps(Bo_ns::TObjectsList&) override { return false; }

    TLogicID& GetSource() noexcept { return *FSource; }

private:
    std::unique_ptr<TLogicID> FSource;
};

// The element of the global-logic list: global logic n offers the address base + n - 1 of the
// project's block (kind 24, device number 0). Numbers outside 1 to 200 leave it unplaced.
class TGlobalLogic : public TGlobalLogicBase, public IGlobalLogic, public ILogicIDProviding {
public:
    static constexpr const char* ClassName = "Pxd_ns::TGlobalLogic";

    explicit TGlobalLogic(Bo_ns::IBlockObject* Parent);
    ~TGlobalLogic() override;
    static Bo_ns::IVAQClass* Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo);

    // The label ("OldLabel" below 9.0.100), "LogicProvider", "SourceID"; no "Values" block.
    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override;
    void AfterReadHook(Bo_ns::TBlockFilter* Filter) override;
    bool IsTaggableClass() override { return TPXObject::IsTaggableClass(); }
    bool ListSearchProps(Bo_ns::TObjectsList& List) override;
    // Before deletion: every logic id naming the global logic is removed; the values stay.
    void Clear() override;
    void OnIDChange(uint32_t OldID, uint32_t* NewID) override;

    IPXObject* AsPXObject() override { return this; }
    ILogicIDProviding* AsLogicIDProviding() override { return this; }
    uint32_t GetLogicProviderCount(uint32_t) override { return 1; }
    ILogicProviderID* GetLogicProvider(uint32_t, uint32_t) override;

    TLogicProviderID& GetProvider() noexcept { return *FProvider; }

private:
    // The provider at the offset of the number, or unplaced for a number outside 1 to 200.
    void PlaceProvider(uint32_t Number);

    uint16_t FNoBase = 0; // the base while no global data node provides one
    std::unique_ptr<TLogicProviderID> FProvider;
};

} // namespace Pxd_ns
