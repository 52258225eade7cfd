// The rows of the I/O unit browser.
#include "VAQPXLogic/Nodes/CtrlIOUnitBrowseData.h"

#include "VAQData/Core/CastMemo.h"
#include "VAQPXLogic/Nodes/NodeClassSupport.h"

namespace Px_ctrls {

namespace {

constexpr int32_t RowKindNoPortMatch = 4;

} // namespace

TCtrlIOUnitBrowseData::TCtrlIOUnitBrowseData() {
    SetClassID(&ClassID);
}

TCtrlIOUnitBrowseData::~TCtrlIOUnitBrowseData() {
    RefObject = Bo_ns::TListObject();
}

Bo_ns::IVAQClass* TCtrlIOUnitBrowseData::Create(Bo_ns::IBlockObject*, Bo_ns::TVAQClassInfo*& ClassInfo) {
    auto* Row = new TCtrlIOUnitBrowseData();
    ClassInfo = Row->GetClassInfo();
    return Row;
}

bool TCtrlIOUnitBrowseData::Assign(Bo_ns::IVAQClass* Source) {
    auto* Other = dynamic_cast<TCtrlIOUnitBrowseData*>(Source);
    return Other && CopyPropertiesFrom(Other) != 0;
}

Bo_ns::IVAQClass* TCtrlIOUnitBrowseData::Clone(uint8_t) {
    return CloneThroughBroker(*this);
}

int32_t TCtrlIOUnitBrowseData::CopyPropertiesFrom(Bo_ns::IVAQEditObject* Source) {
    auto* Other = dynamic_cast<TCtrlIOUnitBrowseData*>(Source);
    if (!Other)
        return 0;
    if (Other != this) {
        CopyFrom(Other);
        CallbackData = Other->CallbackData;
        RowKind = Other->RowKind;
        ItemAddr = Other->ItemAddr;
        OnGetData = Other->OnGetData;
        BrowseData = Other->BrowseData;
        Texts = Other->Texts;
        RefObject = Other->RefObject;
    }
    return 1;
}

bool TCtrlIOUnitBrowseData::IsSame(Bo_ns::IVAQEditObject* Other) {
    if (auto* Row = dynamic_cast<TCtrlIOUnitBrowseData*>(Other))
        return Row->ToUnitAddr() == ToUnitAddr() && Row->ItemAddr == ItemAddr &&
               (Row->RowKind == 0 || Row->RowKind == RowKind);
    if (auto* Ident = dynamic_cast<Pxd_ns::TBUnitItemIdent*>(Other))
        return Ident->ToUnitAddr() == ToUnitAddr() && !(Ident->GetKind() == KindPort && RowKind == RowKindNoPortMatch);
    return false;
}

bool TCtrlIOUnitBrowseData::ReleaseRef() {
    const bool Held = TBUnitItemIdent::ReleaseRef();
    RefObject = Bo_ns::TListObject();
    return Held;
}

void TCtrlIOUnitBrowseData::Recycle() {
    RefObject = Bo_ns::TListObject();
    Reset();
    RowKind = 0;
    ItemAddr = Pxd_ns::TUnitItemAddr();
    BrowseData.fill(0);
    for (UnicodeString& Text : Texts)
        Text.clear();
    OnGetData = nullptr;
    CallbackData = 0;
}

void TCtrlIOUnitBrowseData::SetRefObject(Pxd_ns::IPXObject* Object) {
    RefObject.SetObject<Bo_ns::IVAQEditObject>(Bo_ns::MemoCast<Bo_ns::IVAQEditObject>(Object), false);
}

Bo_ns::IVAQEditObject* TCtrlIOUnitBrowseData::GetShownObject() const {
    return RefObject.GetEditObject();
}

Pxd_ns::IVAQTaggableObject* TCtrlIOUnitBrowseData::ShownTaggable() const {
    Bo_ns::IVAQEditObject* Shown = GetShownObject();
    return Shown ? dynamic_cast<Pxd_ns::IVAQTaggableObject*>(Shown) : nullptr;
}

Bo_ns::IObjectTag* TCtrlIOUnitBrowseData::GetObjectTag(bool Create) {
    Pxd_ns::IVAQTaggableObject* Shown = ShownTaggable();
    return Shown ? Shown->GetObjectTag(Create) : nullptr;
}

bool TCtrlIOUnitBrowseData::DeleteTagIfEmpty() {
    Pxd_ns::IVAQTaggableObject* Shown = ShownTaggable();
    return Shown && Shown->DeleteTagIfEmpty();
}

bool TCtrlIOUnitBrowseData::IsTaggableClass() {
    Pxd_ns::IVAQTaggableObject* Shown = ShownTaggable();
    return Shown && Shown->IsTaggableClass();
}

bool TCtrlIOUnitBrowseData::HasTag() {
    Pxd_ns::IVAQTaggableObject* Shown = ShownTaggable();
    return Shown && Shown->HasTag();
}

bool TCtrlIOUnitBrowseData::ClearTag() {
    Pxd_ns::IVAQTaggableObject* Shown = ShownTaggable();
    return Shown && Shown->ClearTag();
}

} // namespace Px_ctrls
