// Categories: the label object, the copy rule, the search names and the category's id.
#include "VAQPXData/Global/Category.h"

#include "VAQData/Core/CastMemo.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQData/Core/VAQClassBroker.h"
#include "VAQData/Identifiers/IDScheme.h"
#include "VAQData/Identifiers/ItemIDIntf.h"
#include "VAQData/Values/BVarString2.h"
#include "VAQPXData/Base/IDSchemes.h"
#include "VAQPXData/Base/PXCast.h"
#include "VAQPXData/Base/PXClassIDs.h"

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

constexpr char16_t CategoryLabelName[] = u"Label";

} // namespace

const TObjectIDSchema* CategorySchema() {
    static const UnicodeString TypeName(u"PX5_CATEGORY");
    if (const TBaseVAQDataTypeDef* Def = GetClassBroker()->FindClassByName(TypeName))
        if (const auto* ItemDef = MemoCast<const IVAQItemIDDef>(Def); ItemDef != nullptr && ItemDef->GetSchema())
            return ItemDef->GetSchema();
    return FindNamedIDScheme(u"RessourceFileType", 142);
}

TCategory::TCategory(IBlockObject* Parent) : TPXXMLObject(Parent, 0, XMLClassKey, false, 0) {
    if (const TVAQClassID* ID = FindPXClassID("TCategory"))
        SetClassInfo(ID);
    IPXProject* Project = GetProject();
    auto* Space = CachedCast<IIDSpace>(Parent);
    FProvider.emplace(this, nullptr, Project != nullptr ? Project->AsIR() : nullptr, CategorySchema(), Space, true);
}

TCategory::~TCategory() {
    if (FProvider)
        FProvider->Withdraw();
    FProvider.reset();
}

IVAQClass* TCategory::Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
    auto* Category = new TCategory(Parent);
    ClassInfo = Category->GetClassInfo();
    return static_cast<TPXObject*>(Category);
}

bool TCategory::SetID(uint32_t ID, int Mode) {
    const uint32_t Old = GetID();
    const bool Changed = TPXXMLObject::SetID(ID, Mode);
    if (FProvider && GetID() != Old)
        FProvider->OwnerIDChanged(GetID());
    return Changed;
}

TBBaseStringIntf* TCategory::LabelProperty() {
    if (!HasProperty(CategoryLabelName, false))
        return nullptr;
    IVAQClass* Value = GetPropValue<IVAQClass*>(CategoryLabelName);
    return Value != nullptr ? dynamic_cast<TBBaseStringIntf*>(Value) : nullptr;
}

const TBBaseStringIntf* TCategory::GetLabelObjectConst() {
    return LabelProperty();
}

TBBaseStringIntf* TCategory::GetLabelObject() {
    return LabelProperty();
}

int32_t TCategory::CopyPropertiesFrom(IVAQEditObject* Source) {
    auto* Other = Source != nullptr ? dynamic_cast<TCategory*>(Source) : nullptr;
    if (Other == nullptr || Other == this)
        return 0;
    TObjectsList Names;
    Names.FromCommaText(CategoryLabelName);
    return CopyListedProperties(Other->AsPropertyManager(), Names, true, false) ? 1 : 0;
}

bool TCategory::ListSearchProps(TObjectsList& List) {
    List.Clear();
    List.FromCommaText(CategoryLabelName);
    return true;
}

void TCategory::AfterAdd() {
    if (FProvider)
        FProvider->AssignNewID();
}

void TCategory::Clear() {
    if (FProvider)
        FProvider->Release(nullptr);
}

IItemIDProvider* TCategory::GetItemIDProvider() {
    return FProvider ? &*FProvider : nullptr;
}

} // namespace Pxd_ns
