// The control link controller: the limit, the clipboard's class, the actions and the texts.
#include "VAQPXLogic/Devices/EditControllerControlLink.h"

#include "Platform/Format.h"
#include "VAQData/Core/BlockContainerIntf.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Core/VAQClassInfo.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Devices/BaseDevice.h"
#include "VAQPXData/Intf/LogicIntf.h"
#include "VAQPXLogic/Framework/ECAppLink.h"
#include "VAQPXLogic/Framework/EditClipboard.h"
#include "VAQUtil/VAQInfoFormatter.h"

namespace Pxd_ns {

using namespace EC_ns;
using Bo_ns::IBlockObject;
using Bo_ns::IBOBaseVector;
using Bo_ns::IVAQEditObject;
using Bo_ns::TObjectsList;

namespace {

constexpr uint32_t kMaxLinksMessage = 0xA0020069;
constexpr uint32_t kCtrlShortCut = 0x4000;

const Vaqinfo_ns::TVAQMessageRow kMessages[] = {
    {kMaxLinksMessage, u"Maximum of Control Link definitions reached."},
};

bool IsControlLink(IBlockObject* Object) {
    auto* Identity = Object != nullptr ? dynamic_cast<Bo_ns::IVAQClass*>(Object) : nullptr;
    const Bo_ns::TVAQClassInfo* Info = Identity != nullptr ? Identity->GetClassInfo() : nullptr;
    const Bo_ns::TVAQClassID* Class = Info != nullptr ? Info->GetClassID() : nullptr;
    const Bo_ns::TVAQClassID* Wanted = FindPXClassID("TControlLink");
    return Class != nullptr && Wanted != nullptr && Bo_ns::IsSameClassID(*Class, *Wanted);
}

} // namespace

TEditControllerControlLink::TEditControllerControlLink(IVAQEC_Container* Container, TVAQEditCtrlBaseInit* Init)
    : TEditControllerPXBOBase(Container, Init) {
    SetActionSet(EnabledActions(), {ecaAdd, ecaCopy, ecaPaste, ecaCut, ecaDelete, 50, 52, 53, 54});
    SetActionSet(UndoActions(), {ecaAdd});
    Vaqinfo_ns::InfoFormatter().RegisterMessages(kMessages, static_cast<int>(std::size(kMessages)));
}

bool TEditControllerControlLink::InitContext(TVAQEditControllerBase*) {
    IBlockObject* Context = GetContext();
    auto* List = Context != nullptr ? dynamic_cast<IBOBaseVector*>(Context) : nullptr;
    bool Changed = List != FLinkList;
    FLinkList = List;
    IBlockObject* Holder = List != nullptr ? dynamic_cast<IBlockObject*>(List) : nullptr;
    IBlockObject* Parent = Holder != nullptr ? Holder->GetParent() : nullptr;
    auto* Logic = Parent != nullptr ? dynamic_cast<ILogic*>(Parent) : nullptr;
    Changed = Changed || Logic != FLogic;
    FLogic = Logic;
    IPXObject* Object = Logic != nullptr ? Logic->AsPXObject() : nullptr;
    const int32_t Limit = Object != nullptr ? Object->GetConst(u"RESOURCE.MAX_CONTROL_LINKS", nullptr, 0, 0) : 0;
    const uint32_t Max = Limit > 0 ? static_cast<uint32_t>(Limit) : 0;
    Changed = Changed || Max != FMaxLinks;
    FMaxLinks = Max;
    return Changed;
}

bool TEditControllerControlLink::BelowLimit() const {
    return FLinkList != nullptr && FLinkList->Size() < FMaxLinks;
}

UnicodeString TEditControllerControlLink::GetTypeCaption() {
    IPXObject* Object = FLogic != nullptr ? FLogic->AsPXObject() : nullptr;
    IBaseDevice* Device = Object != nullptr ? Object->GetDevice() : nullptr;
    auto* Base = Device != nullptr ? dynamic_cast<TBaseDevice*>(Device) : nullptr;
    auto* DeviceObject = Device != nullptr ? dynamic_cast<IPXObject*>(Device) : nullptr;
    const UnicodeString Model = Base != nullptr ? Base->GetTypeName() : UnicodeString();
    const UnicodeString Name = DeviceObject != nullptr ? DeviceObject->GetDisplayName() : UnicodeString();
    return Model + u" \"" + Name + u"\", Control Links";
}

bool TEditControllerControlLink::IsActionEnabled(int32_t ActionID, TVAQEditCtrlDragObject* Parameters) {
    switch (ActionID) {
    case ecaAdd:
        return BelowLimit();
    case ecaPaste:
        return BelowLimit() && SyncAppLink();
    case ecaDelete:
    case ecaCut:
    case ecaCopy:
    case 53:
        return GetSelectedCount() > 0;
    case 50:
    case 52:
    case 54:
        return true;
    default:
        return TEditControllerPXBOBase::IsActionEnabled(ActionID, Parameters);
    }
}

void TEditControllerControlLink::RegisterActions() {
    AddAction(ecaAdd, u"ECA_ADD", u"Add", [this](Platform::TCustomAction* Sender) { OnActionExecuteAdd(Sender); });
    AddAction(ecaDelete, u"ECA_DEL", u"Remove",
              [this](Platform::TCustomAction* Sender) { OnActionExecuteNavigate(Sender); });
    AddAction(0, u"ECA_DUMMMY", u"-", [](Platform::TCustomAction*) {});
    AddAction(
        ecaCut, u"ECA_CUT", u"Cut", [this](Platform::TCustomAction* Sender) { OnActionExecuteB(Sender); },
        kCtrlShortCut | 'X');
    AddAction(
        ecaCopy, u"ECA_COPY", u"Copy", [this](Platform::TCustomAction* Sender) { OnActionExecuteB(Sender); },
        kCtrlShortCut | 'C');
    AddAction(
        ecaPaste, u"ECA_PASTE", u"Paste", [this](Platform::TCustomAction* Sender) { OnActionExecuteB(Sender); },
        kCtrlShortCut | 'V');
}

void TEditControllerControlLink::OnActionExecuteAdd(Platform::TCustomAction*) {
    if (FLinkList == nullptr)
        return;
    if (FLinkList->Size() >= FMaxLinks) {
        Vaqinfo_ns::InfoFormatter().ShowMessageID(kMaxLinksMessage, u"O", UnicodeString());
        return;
    }
    ExecuteAction(ecaAdd, nullptr);
}

UnicodeString TEditControllerControlLink::GetCellText(IVAQEditObject* Row, int32_t Column) {
    auto* Block = Row != nullptr ? dynamic_cast<IBlockObject*>(Row) : nullptr;
    const int32_t Index = IndexOfObject(Row);
    if (Block != nullptr && dynamic_cast<IControlLink*>(Block) != nullptr) {
        if (Column == 0)
            return Platform::Format(u"%d", Index + 1);
        if (Column == 1)
            return Row->GetLabel();
        return {};
    }
    if (Column == 1 && Row != nullptr && IsObjectHidden(Index))
        return Row->GetLabel();
    return {};
}

bool TEditControllerControlLink::CanPaste() {
    TVAQEditClipboard* Clipboard = GetEditClipboard(false);
    if (Clipboard == nullptr || Clipboard->IsEmpty())
        return false;
    // Objects deleted since the copy are not pasted and not looked at.
    Bo_ns::TObjectsList Live;
    Clipboard->ListLiveObjects(Live);
    for (const Bo_ns::TListObject& Entry : Live)
        if (!IsControlLink(ToBlockObject(&Entry)))
            return false;
    return !Live.empty();
}

bool TEditControllerControlLink::AcceptsPaste(const TVAQEditClipboard& Clipboard) {
    if (!TEditControllerPXBOBase::AcceptsPaste(Clipboard) || FLinkList == nullptr)
        return false;
    return FLinkList->Size() + Clipboard.Count() <= FMaxLinks;
}

} // namespace Pxd_ns
