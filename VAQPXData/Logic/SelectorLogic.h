// TSelectorLogic: a logic source of a console (kind 26) tied to one of its selectors and to a left and a right audio
// source.
#pragma once

#include "VAQData/Values/BVarString2.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Intf/LogicIntf.h"

#include <cstdint>
#include <memory>

namespace Bo_ns {
class IItemIDRefBase;
}

namespace Pxd_ns {

class TAudioID;
class TLogicProviderID;

// The own source is one address of the device's logic space, taken when the selector logic is made;
// its base is the property "LogicProviderID", which the property system does not write but a stream
// reads like any stored value. "SelectorID" names a selector of the device by its number.
class TSelectorLogic : public TPXObject, public ISelectorLogic, public ILogicIDProviding {
public:
    static constexpr const char* ClassName = "Pxd_ns::TSelectorLogic";
    static constexpr uint8_t SelectorLogicKind = 26;

    explicit TSelectorLogic(Bo_ns::IBlockObject* Parent);
    ~TSelectorLogic() override;
    static Bo_ns::IVAQClass* Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo);

    // "Values" with the five properties in their order, no child.
    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override;
    // The short name of the logic kind: "SL " with its blank.
    UnicodeString GetTypeTag() override;
    uint32_t GetEditFlags() override { return 1; }
    // From another selector logic only: both sources when it belongs to the same device, the label and
    // the selector. The own address stays.
    int32_t CopyPropertiesFrom(Bo_ns::IVAQEditObject* Source) override;
    bool ListSearchProps(Bo_ns::TObjectsList& List) override;
    // The label of at most 16 characters.
    const Bo_ns::TBBaseStringIntf* GetLabelObjectConst() override { return &FLabel; }
    Bo_ns::TBBaseStringIntf* GetLabelObject() override { return &FLabel; }

    // ---- ISelectorLogic and ILogicIDProviding: the one provider whatever the index and selector
    IPXObject* AsPXObject() override { return this; }
    ILogicIDProviding* AsLogicIDProviding() override { return this; }
    uint32_t GetLogicProviderCount(uint32_t) override { return 1; }
    ILogicProviderID* GetLogicProvider(uint32_t, uint32_t) override;

    // Every logic id of the project that names the own address refreshes itself.
    void UpdateLogicIDReferences();
    // Lets "SelectorID" name the first selector of the device's selector list, found through the item
    // register. Without selectors, or when the first one's number has no item (a warning is logged),
    // nothing changes; true when the reference was set.
    bool SelectFirstSelector();
    // Removes every logic id of the project that names the selector logic.
    void ClearProvidedReferences();

    TLogicProviderID& GetProvider() noexcept { return *FProvider; }
    TAudioID& GetLeft() noexcept { return *FLeft; }
    TAudioID& GetRight() noexcept { return *FRight; }
    // The reference of "SelectorID", or null when the property holds none (a bare number).
    Bo_ns::IItemIDRefBase* GetSelectorRef();

private:
    std::unique_ptr<TLogicProviderID> FProvider;
    Bo_ns::TBVarString2 FLabel;
    std::unique_ptr<TAudioID> FLeft;
    std::unique_ptr<TAudioID> FRight;
};

} // namespace Pxd_ns
