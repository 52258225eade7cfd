// TGlobalLabelBase and TGlobalLabel: a project-wide named text that one device provides; its properties come from the
// XML class "GlobalLabel".
#pragma once

#include "VAQData/Identifiers/ItemIDProvider.h"
#include "VAQPXData/Base/PXXMLObject.h"
#include "VAQPXData/Intf/GlobalIntf.h"

#include <optional>

namespace Pxd_ns {

class TGlobalLabelBase : public TPXXMLObject {
public:
    static constexpr const char* ClassName = "Pxd_ns::TGlobalLabelBase";

    explicit TGlobalLabelBase(Bo_ns::IBlockObject* Parent);
    static Bo_ns::IVAQClass* Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo);

    UnicodeString GetTypeTag() override { return u"GL"; }
};

// The element of the global-label list. Its item id (scheme "Label ID", ids 0 to 100) is its block
// ID; the free-id search is that of its list.
class TGlobalLabel : public TGlobalLabelBase, public IGlobalLabel, public IItemIDProviding {
public:
    static constexpr const char* ClassName = "Pxd_ns::TGlobalLabel";

    explicit TGlobalLabel(Bo_ns::IBlockObject* Parent);
    ~TGlobalLabel() override;
    static Bo_ns::IVAQClass* Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo);

    UnicodeString GetTypeTag() override { return u"GlobalLabel"; }
    // "Name" when it is set, else the label or the default label.
    UnicodeString GetLabel() override;
    // The device of "MasterDevice", or null.
    IBaseDevice* GetDevice() override;
    bool SetID(uint32_t ID, int Mode) override;
    // The new-element hook: a new id.
    void AfterAdd() override;
    // Before deletion: the references to the label are cleared; the values stay.
    void Clear() override;
    // "ResetSelector" and "UpdateSelectorParent" on "Device"; true when handled.
    bool OnXMLPropertyEvent(Bo_ns::IVAQProperty* Property, int32_t Event, const UnicodeString& Action) override;

    IPXObject* AsPXObject() override { return this; }
    IPXObject* AsPXObject2() override { return this; }
    Bo_ns::IItemIDProvider* GetItemIDProvider() override;

private:
    std::optional<Bo_ns::TItemIDProvider> FProvider;
};

} // namespace Pxd_ns
