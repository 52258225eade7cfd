// The helpers of the list controllers' common shape.
#include "VAQPXLogic/PX/ListControllerShape.h"

#include "Platform/Format.h"
#include "VAQData/Core/BlockContainerIntf.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Core/VAQClassInfo.h"
#include "VAQData/Core/VAQEditObject.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXLogic/Framework/EditClipboard.h"

namespace Pxd_ns {

using namespace EC_ns;

TECActionSet MakeActionSet(std::initializer_list<int32_t> IDs) {
    TECActionSet Set;
    for (int32_t ID : IDs)
        if (ID >= 0 && ID < ECActionSetSize)
            Set.set(size_t(ID));
    return Set;
}

TListContext ReadListContext(Bo_ns::IBlockObject* Context, std::u16string_view LimitKey) {
    TListContext Read;
    Read.Vector = dynamic_cast<Bo_ns::IBOBaseVector*>(Context);
    if (Read.Vector == nullptr)
        return Read;
    Read.Owner = dynamic_cast<IPXObject*>(Context->GetParent());
    if (Read.Owner != nullptr)
        Read.Limit = static_cast<uint32_t>(Read.Owner->GetConst(LimitKey, nullptr, 0, 0));
    return Read;
}

bool BelowLimit(Bo_ns::IBOBaseVector* Vector, uint32_t Limit) {
    return Vector != nullptr && Vector->Size() < Limit;
}

bool ClipboardHoldsCutOf(Bo_ns::IBlockObject* Context) {
    const TVAQEditClipboard* Clipboard = GetEditClipboard(false);
    return Clipboard != nullptr && Context != nullptr && Clipboard->GetMode() == ecmCut &&
           Clipboard->GetSourceContext() == Context;
}

bool ClipboardHoldsClass(const Bo_ns::TVAQClassID* Class) {
    const TVAQEditClipboard* Clipboard = GetEditClipboard(false);
    if (Clipboard == nullptr || Clipboard->IsEmpty() || Class == nullptr)
        return false;
    // Objects that left their list since they were copied are gone: only the live ones are looked at.
    Bo_ns::TObjectsList Live;
    Clipboard->ListLiveObjects(Live);
    if (Live.empty())
        return false;
    const Bo_ns::TListObject& First = Live[0];
    auto* Identity = dynamic_cast<Bo_ns::IVAQClass*>(TVAQEditControllerBase::ToBlockObject(&First));
    if (Identity == nullptr)
        Identity = dynamic_cast<Bo_ns::IVAQClass*>(First.GetEditObject());
    const Bo_ns::TVAQClassInfo* Info = Identity != nullptr ? Identity->GetClassInfo() : nullptr;
    const Bo_ns::TVAQClassID* Own = Info != nullptr ? Info->GetClassID() : nullptr;
    return Own != nullptr && Bo_ns::IsSameClassID(*Own, *Class);
}

bool CanAllocOneLogicID(IPXObject* Owner) {
    IAllocProvider* Provider = Owner != nullptr ? Owner->GetAllocProvider() : nullptr;
    return Provider != nullptr && Provider->CanAllocLogicProviderIDs(1, 1);
}

UnicodeString ListCellText(TVAQEditControllerBase& Controller, Bo_ns::IVAQEditObject* Row, int32_t Column) {
    if (Row == nullptr)
        return UnicodeString();
    switch (Column) {
    case 0: {
        const int32_t Index = Controller.IndexOfObject(Row);
        return Index < 0 ? UnicodeString() : Platform::Format(u"%d", Index + 1);
    }
    case 1:
        return Row->GetLabel();
    default:
        return UnicodeString();
    }
}

UnicodeString ListTypeCaption(IPXObject* Owner, const UnicodeString& Plural) {
    IBaseDevice* Device = Owner != nullptr ? Owner->GetDevice() : nullptr;
    auto* DeviceObject = dynamic_cast<IPXObject*>(Device);
    if (Device == nullptr || DeviceObject == nullptr)
        return u"(no context) " + Plural;
    return Platform::Format(u"%s \"%s\", %s", Device->GetTypeName(), DeviceObject->GetDisplayName(), Plural);
}

void RegisterStandardEditActions(TVAQEditControllerBase& Controller, Platform::TCustomAction::TExecuteEvent AddHandler,
                                 const UnicodeString& Prefix) {
    TVAQEditControllerBase* Self = &Controller;
    auto Run = [Self](Platform::TCustomAction* Sender) { Self->OnActionExecuteB(Sender); };
    Controller.AddAction(ecaAdd, Prefix + u"ADD", u"Add", std::move(AddHandler));
    Controller.AddAction(ecaDelete, Prefix + u"DEL", u"Remove",
                         [Self](Platform::TCustomAction* Sender) { Self->OnActionExecuteNavigate(Sender); });
    Controller.AddAction(0, Prefix + u"DUMMMY", u"-");
    Controller.AddAction(ecaCut, Prefix + u"CUT", u"Cut", Run, ShortCutCut);
    Controller.AddAction(ecaCopy, Prefix + u"COPY", u"Copy", Run, ShortCutCopy);
    Controller.AddAction(ecaPaste, Prefix + u"PASTE", u"Paste", Run, ShortCutPaste);
}

} // namespace Pxd_ns
