// THWInterface: one port of a hardware part with its type and bound interface rule, port mapping, parameters, resources
// and key values.
#pragma once

#include "HWDB/Core/HWInfoObject.h"
#include "HWDB/Core/HWInterfaceIntf.h"
#include "HWDB/Core/HWUnitPortManager.h"
#include "HWDB/Records/HWFctBlock.h"

#include <atomic>
#include <cstdint>

namespace Platform {
class TXmlNode;
}

namespace Bo_ns {
class IBOBaseVector;
class TBVarString2;
template <class T>
class TBVVector;
} // namespace Bo_ns

namespace Hwinfo_ns {

class THWInterface;
class THWInterfaceRule;
class THWPartInfo;
class THWRelations;
class THWResource;
struct THWRelationKeySlot;

// Values, in stream order: "Name", "IFType" (127 characters each), "MapUnit", "MapPort" (16 bits),
// "Group". Children: "Resource" (2), "InterfaceParam" (3), "KeyValue" (4). No class derives from
// it: the connection check tells a peer of this class by its type, without a call.
class THWInterface final : public THWInfo, public IHWInterface {
public:
    static constexpr TVAQClassID ClassID = THWInterfaceClassID;

    explicit THWInterface(IBlockObject* Parent);
    ~THWInterface() override;

    // The "Name" text.
    UnicodeString GetDisplayName() override;
    // The values in "Values", then each container unless the filter's flags hold 0x800.
    int16_t DoIOObject(TBlockFilter* Filter) override;
    // After loading: the rule of the stored type is bound again.
    void UpgradeAfterRead(TBlockFilter* Filter) override { BindRule(); }

    // IHWInterface
    IHWInfo* GetHWInfo() override { return this; }
    bool CanConnect(IHWInterface* Other, IUnitPortManager* PortManager, IUnitPortManager* OtherPortManager) override;
    bool IsRelated(const UnicodeString& Term, IUnitPortManager* PortManager) override;
    IHWInterface* GetMappedInterface() override;
    UnicodeString GetIFType(IUnitPortManager* PortManager, IUnitPortManager* OtherPortManager) override;
    bool HasResourceNamed(const UnicodeString& Name) override;
    bool HasResource(uint32_t ID) override;
    UnicodeString GetFullName() override;
    uint32_t GetParamCount() override;
    uint32_t GetParam(uint32_t Index) override;
    Bo_ns::IBOBaseVector* GetResources() override;
    THWInterface* AsHWInterface() noexcept override { return this; }

    // Binds the rule registered under exactly the stored "IFType", or none.
    void BindRule();
    // Stores "IFType" and binds its rule.
    void SetIFType(const UnicodeString& Type);
    const THWInterfaceRule* GetRule() const noexcept { return FRule.load(std::memory_order_acquire); }

    // The part the interface belongs to, or null (looked for again at the next call).
    THWPartInfo* GetPartInfo();
    // A RESOURCE element: a resource named by the upper-cased "Name", with the CRC-32 of that name
    // as block id; one whose id is already there is logged and kept as well.
    THWResource* AddResource(const Platform::TXmlNode& Node);
    // A RELATION element: into the "KeyValue" table.
    void AddKeyValue(const Platform::TXmlNode& Node);
    // Appends a parameter.
    void AddParam(uint32_t Value);

    THWDBObjectVector* GetResourceVector() noexcept { return FResources; }
    Bo_ns::TBVVector<unsigned int>* GetParams() noexcept { return FParams; }
    THWRelations* GetKeyValues() noexcept { return FKeyValues; }

private:
    IHWInterface* FindMappedInterface();
    // CanConnect with units, or with a peer of another class.
    [[gnu::noinline]] bool CanConnectInUnits(IHWInterface* Other, IUnitPortManager* PortManager,
                                             IUnitPortManager* OtherPortManager);
    THWRelations* DataSetRelations();
    // The "IFType" text, read from the property's own string value.
    UnicodeString TypeText();
    // Keeps the relation-key hash of "IFType" and whether upper-casing leaves the text unchanged
    // (after every change of the property).
    void UpdateTypeHash();
    void OnTypeChange(Bo_ns::IVAQProperty* Property, const Bo_ns::TVAQPropertyData& Old,
                      const Bo_ns::TVAQPropertyData& New, int32_t Event);

    std::atomic<THWPartInfo*> FPart{nullptr};
    std::atomic<const THWInterfaceRule*> FRule{nullptr};
    std::atomic<IHWInterface*> FMapped;
    std::atomic<THWRelations*> FRelations{nullptr};
    std::atomic<uint32_t> FTypeHash{0};
    // Upper-casing leaves "IFType" unchanged: relation terms compare with it unit for unit.
    std::atomic<bool> FTypeUpper{false};
    // The entry of the data set's relation table for FTypeHash, kept between connection checks.
    std::atomic<const THWRelationKeySlot*> FTypeSlot{nullptr};
    // The string value that the property "IFType" holds (it lives as long as the property).
    Bo_ns::TBVarString2* FTypeValue = nullptr;
    THWDBObjectVector* FResources;
    Bo_ns::TBVVector<unsigned int>* FParams;
    THWRelations* FKeyValues;
};

} // namespace Hwinfo_ns
