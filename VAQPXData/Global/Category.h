// TCategory: a category of the project, an element of the global data's category list, whose properties come from
// the XML class "CLASS_PX5_CATEGORY"; it provides the id that tagged objects carry.
#pragma once

#include "VAQData/Identifiers/ItemIDProvider.h"
#include "VAQPXData/Base/PXXMLObject.h"
#include "VAQPXData/Intf/GlobalIntf.h"

#include <optional>

namespace Bo_ns {
class TObjectIDSchema;
} // namespace Bo_ns

namespace Pxd_ns {

// The XML class's property "Label" (a label string) is the category's label object.
class TCategory : public TPXXMLObject, public ICategory, public IItemIDProviding {
public:
    static constexpr const char* ClassName = "Pxd_ns::TCategory";
    static constexpr const char16_t XMLClassKey[] = u"CLASS_PX5_CATEGORY";

    explicit TCategory(Bo_ns::IBlockObject* Parent);
    ~TCategory() override;
    static Bo_ns::IVAQClass* Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo);

    bool SetID(uint32_t ID, int Mode) override;
    const Bo_ns::TBBaseStringIntf* GetLabelObjectConst() override;
    Bo_ns::TBBaseStringIntf* GetLabelObject() override;
    UnicodeString GetTypeTag() override { return u"Cat"; }
    // From another category: its "Label"; from anything else: nothing. The number of properties
    // copied.
    int32_t CopyPropertiesFrom(Bo_ns::IVAQEditObject* Source) override;
    bool ListSearchProps(Bo_ns::TObjectsList& List) override;
    // The new-element hook: a new id in the category scheme.
    void AfterAdd() override;
    // Before deletion: the references to the category's id are released.
    void Clear() override;

    // ---- ICategory
    IPXObject* AsPXObject() override { return this; }
    IItemIDProviding* AsItemIDProviding() override { return this; }
    Bo_ns::IItemIDProvider* GetItemIDProvider() override;

private:
    // The value object of the XML property "Label", or null while the class declares none.
    Bo_ns::TBBaseStringIntf* LabelProperty();

    std::optional<Bo_ns::TItemIDProvider> FProvider;
};

// The category scheme: the one of the registered data type "PX5_CATEGORY" when there is one, else
// the model's named scheme 142.
const Bo_ns::TObjectIDSchema* CategorySchema();

} // namespace Pxd_ns
