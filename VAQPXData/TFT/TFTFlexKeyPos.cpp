// TTFTFlexKeyPosInfo: its properties and stream, the one-position rule of ordinary elements, and the page's
// conversion of the old button references into position infos.
#include "VAQPXData/TFT/TFTFlexKeyPos.h"

#include "VAQData/Core/BlockFilterIntf.h"
#include "VAQData/Identifiers/IDScheme.h"
#include "VAQData/Identifiers/ItemIDIntf.h"
#include "VAQData/Properties/VAQProperty.h"
#include "VAQData/Properties/VAQPropertyDecl.h"
#include "VAQPXData/Base/PXCast.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Base/PXValuesBlock.h"
#include "VAQPXData/Base/ValuePresentations.h"
#include "VAQPXData/TFT/TFTSupport.h"
#include "VAQPXData/TFT/TFTView.h"

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

// The id space of the TFT elements.
constexpr uint32_t TFTElementsScheme = 50;

// The element the info's reference names, when it is a reference into the TFT elements' space with a value.
IItemIDProvider* NamedElement(TPXObject& Info, uint32_t& Value) {
    IItemIDProvider* Target = Info.GetItemIDRef(u"TftElemID");
    Value = TFTNumber(&Info, u"TftElemID", 0);
    if (Target == nullptr || Value == 0 || Target->GetSchema() == nullptr ||
        Target->GetSchema()->SchemaID != TFTElementsScheme)
        return nullptr;
    return Target;
}

} // namespace

TTFTFlexKeyPosInfo::TTFTFlexKeyPosInfo(IBlockObject* Parent, uint32_t ID, uint16_t BlockFlags)
    : TPXObject(Parent, ID, false, BlockFlags) {
    SetClassID(FindPXClassID("TTFTFlexKeyPosInfo"));
    const tacc ElemAccess(TVAQPropEvent{}, PropEvent<&TTFTFlexKeyPosInfo::AfterTftElemIDChange>(this));
    TVAQPropertyInfoTypesEx Props[] = {
        PropHeld(u"TftElemID", TFTNamedType(*this, u"PX5_TFT_CONTROL_FLEXKEY", *ttypUInt16), ElemAccess),
        PropHeld(u"FlexKeySubIdx", ttypUInt16),
    };
    AddProperties(Props);
    SetPropValue<uint32_t>(u"FlexKeySubIdx", NoSubPosition);
}

IVAQClass* TTFTFlexKeyPosInfo::Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
    auto* Made = new TTFTFlexKeyPosInfo(Parent, 0, 0);
    ClassInfo = Made->GetClassInfo();
    return static_cast<TPXObject*>(Made);
}

int16_t TTFTFlexKeyPosInfo::DoIOObject(TBlockFilter* Filter) {
    return StreamValuesBlock(Filter, [this](TBlockFilter* Values) { Values->DoIOPropertyManager(this); });
}

ITFTView* TTFTFlexKeyPosInfo::GetView() {
    // A position sits in its page's list of positions: the list's parent is the page, found without a walk.
    const TVAQClassID* ViewClass = FindPXClassID("TTFTView");
    IBlockObject* List = GetParent();
    IBlockObject* Page = List != nullptr ? List->GetParent() : nullptr;
    auto* ListClass = List != nullptr ? CachedCast<IVAQClass>(List) : nullptr;
    auto* PageClass = Page != nullptr ? CachedCast<IVAQClass>(Page) : nullptr;
    if (ViewClass != nullptr && PageClass != nullptr &&
        (ListClass == nullptr || !IsSameClassID(*ListClass->GetClassInfo()->GetClassID(), *ViewClass)) &&
        IsSameClassID(*PageClass->GetClassInfo()->GetClassID(), *ViewClass))
        return CachedCast<ITFTView>(Page);
    IPXObject* View = FindAncestorByClass(this, ViewClass);
    return View != nullptr ? dynamic_cast<ITFTView*>(View) : nullptr;
}

void TTFTFlexKeyPosInfo::AfterTftElemIDChange(IVAQProperty*, const TVAQPropertyData&, const TVAQPropertyData&,
                                              int32_t Event) {
    uint32_t Value = 0;
    IItemIDProvider* Target = Event == 2 ? NamedElement(*this, Value) : nullptr;
    if (Target == nullptr)
        return;
    IBlockObject* Element = Target->GetOwner();
    if (Element != nullptr && (Element->GetBlockFlags() & 0x100) != 0)
        return;
    SetPropValue<uint32_t>(u"FlexKeySubIdx", NoSubPosition);
    ITFTView* View = GetView();
    IBOBaseVector* Infos = View != nullptr ? View->GetFlexKeyPosInfos() : nullptr;
    if (Infos == nullptr)
        return;
    auto* Control = Element != nullptr ? CachedCast<ITFTControl>(Element) : nullptr;
    const bool Shared = Control != nullptr && Control->GetElemType() == TFTContainerElemType;
    if (Shared)
        return;
    // The numbers first: only a position holding the same number is resolved.
    for (uint32_t Index = 0, Count = Infos->Size(); Index < Count; ++Index) {
        auto* Other = CachedCast<TTFTFlexKeyPosInfo>(Infos->GetByIndex(Index));
        if (Other == nullptr || Other == this || TFTNumber(Other, u"TftElemID", 0) != Value)
            continue;
        uint32_t OtherValue = 0;
        if (NamedElement(*Other, OtherValue) == nullptr || OtherValue != Value)
            continue;
        Other->SetPropValue<uint32_t>(u"TftElemID", Target->GetSchema()->DefaultID);
        Other->SetPropValue<uint32_t>(u"FlexKeySubIdx", NoSubPosition);
        break;
    }
}

// ---- the page's conversion of the old button references

void TTFTView::ConvertFlexKeyPositions() {
    TPXFlexKeyPosButtonRefs* Refs = FButtonRefs.get();
    if (Refs == nullptr)
        return;
    for (uint32_t Index = 0;; ++Index) {
        TVAQPropertyRef Property = Refs->GetDynaPropByOrder(Index, u"FlexKeyPosButtonRefs");
        if (!Property.IsValid())
            break;
        TVAQPropertyData Data;
        const uint32_t Value = Property->GetValue(Data) ? PropertyNumberOf(Data) : 0;
        if (Value == 0)
            continue;
        auto* Info = dynamic_cast<TPXObject*>(FFlexKeyPosItems.Add(InvalidIndex));
        if (Info == nullptr)
            continue;
        Info->SetID(Index, 0);
        Info->SetPropValue<uint32_t>(u"TftElemID", Value);
    }
}

} // namespace Pxd_ns
