// The TFT views controller: context, rows and cells, enabling, the add and paste rules, the format change and the
// pool faders' default view.
#include "VAQPXLogic/TFT/EditControllerTFTViews.h"

#include "Platform/Format.h"
#include "VAQData/Core/BlockContainerIntf.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Edit/UndoManager.h"
#include "VAQData/Identifiers/ItemIDIntf.h"
#include "VAQData/Identifiers/ItemRegisterIntf.h"
#include "VAQData/Properties/VAQPropertyManager.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Base/ValuePresentations.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/KeyIntf.h"
#include "VAQPXData/Intf/MixerIntf.h"
#include "VAQPXData/Intf/PXProjectIntf.h"
#include "VAQPXData/Intf/TFTIntf.h"
#include "VAQPXLogic/Framework/ECAppLink.h"
#include "VAQPXLogic/Framework/EditClipboard.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <algorithm>

namespace Pxd_ns {

using namespace Bo_ns;
using namespace EC_ns;

namespace {

// Debug output of the controller: level DEBUG.
constexpr uint32_t kViewsDebugLog = 0x10000005;

// The Ctrl bit of a shortcut code (the key's upper-case letter in the low byte).
constexpr uint32_t kCtrlShortCut = 0x4000;

// The four numbers of a format change: x-from, x-to, y-from, y-to.
struct TViewScale {
    int32_t XFrom, XTo, YFrom, YTo;
};
constexpr TViewScale kScaleTo4x3{5, 5, 4, 5};
constexpr TViewScale kScaleTo16x10{5, 5, 5, 4};

TViewScale ViewScaleOf(int32_t ActionID) {
    return ActionID == ecaTFTScaleUp ? kScaleTo4x3 : kScaleTo16x10;
}

template <class T, class S>
T* ViewsCast(S* Object) {
    return Object != nullptr ? dynamic_cast<T*>(Object) : nullptr;
}

ITFTView* RowView(IVAQEditObject* Object) {
    return Object != nullptr ? dynamic_cast<ITFTView*>(Object) : nullptr;
}

IVAQPropertyManager* ViewProps(ITFTView* View) {
    IPXObject* Object = View != nullptr ? View->GetObject() : nullptr;
    return Object != nullptr ? Object->AsPropertyManager() : nullptr;
}

IBlockObject* ViewBlock(ITFTView* View) {
    IPXObject* Object = View != nullptr ? View->GetObject() : nullptr;
    return Object != nullptr ? Object->AsBlockObject() : nullptr;
}

// The number a property holds (the id of an item reference); the default without the property.
uint32_t PropNumber(IVAQPropertyManager* Props, std::u16string_view Name, uint32_t Default) {
    TVAQPropertyData Value;
    if (Props == nullptr || !Props->HasProperty(Name) || !Props->GetPropData(Name, Value))
        return Default;
    if (auto* Reference = ViewsCast<IItemIDRefBase>(Value.AsObject()))
        return Reference->GetValue();
    return PropertyNumberOf(Value);
}

// The item id of an object that provides one, else its block id.
uint32_t ItemIDOrBlockID(IItemIDProviding* Providing, IBlockObject* Block) {
    IItemIDProvider* Provider = Providing != nullptr ? Providing->GetItemIDProvider() : nullptr;
    if (Provider != nullptr)
        return Provider->GetID();
    return Block != nullptr ? Block->GetID() : 0;
}

uint32_t FormatID(ITFTContainerType* Type) {
    IPXObject* Object = Type != nullptr ? Type->GetObject() : nullptr;
    return Type != nullptr
               ? ItemIDOrBlockID(Type->GetItemIDProviding(), Object != nullptr ? Object->AsBlockObject() : nullptr)
               : 0;
}

// The container type of the scheme with the id, or null.
ITFTContainerType* FindFormat(ITFTScheme* Scheme, uint32_t ID) {
    IBOBaseVector* Types = Scheme != nullptr ? Scheme->GetContainerTypes() : nullptr;
    for (uint32_t Index = 0, Count = Types != nullptr ? Types->Size() : 0; Index < Count; ++Index)
        if (auto* Type = ViewsCast<ITFTContainerType>(Types->GetByIndex(Index)))
            if (FormatID(Type) == ID)
                return Type;
    return nullptr;
}

// The object that binds the view to a view template of the hardware database, or null; Bound also tells a binding
// that only the device knows.
IKeyCarrierAssistant* ViewBinding(ITFTView* View, IBaseDevice* Device, bool& Bound) {
    IKeyCarrierAssistant* Assistant = View != nullptr ? View->GetAssistant(nullptr, nullptr) : nullptr;
    IBlockObject* Block = ViewBlock(View);
    Bound = Assistant != nullptr ||
            (Device != nullptr && Block != nullptr && Device->IsTFTViewUsedByAssistant(Block->GetID()));
    return Assistant;
}

bool IsViewBound(ITFTView* View, IBaseDevice* Device) {
    bool Bound = false;
    ViewBinding(View, Device, Bound);
    return Bound;
}

// The label text the object holds itself, without the default label.
UnicodeString OwnLabelText(IPXObject* Object) {
    const TBBaseStringIntf* Label = Object != nullptr ? Object->GetLabelObjectConst() : nullptr;
    return Label != nullptr ? const_cast<TBBaseStringIntf*>(Label)->GetText() : UnicodeString();
}

} // namespace

TEditControllerTFTViews::TEditControllerTFTViews(IVAQEC_Container* Container, TVAQEditCtrlBaseInit* Init)
    : TEditControllerPXBOBase(Container, Init) {
    SetName(u"TFTViews");
    SetActionSet(EnabledActions(), {1, 3, 4, 5, 7, 50, 52, 53, 54, 56, 57, 100, 103, 122, 123});
    SetActionSet(OfferedActions(), {100, 103, 122, 123});
    SetActionSet(UndoActions(), {ecaAdd, ecaDelete, 122, 123});
    for (int32_t ID = ecaTFTSetToPool1; ID <= ecaTFTSetToPool15; ++ID) {
        SetActionSet(EnabledActions(), {ID});
        SetActionSet(OfferedActions(), {ID});
        SetActionSet(UndoActions(), {ID});
    }
}

TEditControllerTFTViews::~TEditControllerTFTViews() = default;

void TEditControllerTFTViews::DoInitOptions() {
    SetOption(ecoSelectPasted);
}

void TEditControllerTFTViews::RegisterActions() {
    AddAction(ecaTFTAddFaderView, u"ECA_ADDFADER", u"Add Fader View");
    AddAction(ecaTFTAddView, u"ECA_ADDMASTERFULL", u"Add View");
    for (int32_t ID = ecaTFTSetToPool1; ID <= ecaTFTSetToPool15; ++ID)
        AddAction(ID, Platform::Format(u"ECA_SET_TO_POOL%d", ID - ecaTFTSetToPool1 + 1), u"(POOLNAME)");
    AddAction(ecaTFTScaleUp, u"ECA_TFTSCALEUP", u"4:3 Format");
    AddAction(ecaTFTScaleDown, u"ECA_TFTSCALEDOWN", u"16:10 Format");
    AddAction(ecaDelete, u"ECA_DEL", u"Remove",
              [this](Platform::TCustomAction* Sender) { OnActionExecuteNavigate(Sender); });
    AddAction(ecaCut, u"ECA_CUT", u"Cut", {}, kCtrlShortCut | 'X');
    AddAction(ecaCopy, u"ECA_COPY", u"Copy", {}, kCtrlShortCut | 'C');
    AddAction(ecaPaste, u"ECA_PASTE", u"Paste", {}, kCtrlShortCut | 'V');
    AddAction(ecaSortAscending, u"ECA_SortASC", u"Sort by Name (Asc)");
    AddAction(ecaSortDescending, u"ECA_SortDESC", u"Sort by Name (Desc)");
}

UnicodeString TEditControllerTFTViews::GetActionTypeName(int32_t ActionID) {
    if (ActionID == ecaTFTScaleUp || ActionID == ecaTFTScaleDown)
        return u"Change View scale";
    if (ActionID >= ecaTFTSetToPool1 && ActionID <= ecaTFTSetToPool15)
        return u"Assign Default View to Pool Fader";
    return TEditControllerPXBOBase::GetActionTypeName(ActionID);
}

// ---- context

IBOBaseVector* TEditControllerTFTViews::GetEditedVector() {
    DropStaleContext();
    return FViews;
}

void TEditControllerTFTViews::DropStaleContext() {
    if (GetContext() != nullptr)
        return;
    FDevice = nullptr;
    FViews = nullptr;
    FContainerType = nullptr;
    FContainerTypeID = 0;
    FMaxViews = 0;
}

bool TEditControllerTFTViews::InitContext(TVAQEditControllerBase*) {
    IBaseDevice* const OldDevice = FDevice;
    IBOBaseVector* const OldViews = FViews;
    ITFTContainerType* const OldType = FContainerType;
    const uint32_t OldMax = FMaxViews;
    IBlockObject* Context = GetContext();
    FContainerType = ViewsCast<ITFTContainerType>(Context);
    FContainerTypeID = FormatID(FContainerType);
    if (FContainerType != nullptr) {
        ITFTScheme* Scheme = FContainerType->GetScheme();
        FViews = Scheme != nullptr ? Scheme->GetViews() : nullptr;
    } else {
        FViews = ViewsCast<IBOBaseVector>(Context);
    }
    auto* ViewsBlock = ViewsCast<IBlockObject>(FViews);
    IBlockObject* Scheme = ViewsBlock != nullptr ? ViewsBlock->GetParent() : nullptr;
    IBlockObject* DeviceBlock = Scheme != nullptr ? Scheme->GetParent() : nullptr;
    FDevice = ViewsCast<IBaseDevice>(DeviceBlock);
    auto* DeviceObject = FDevice != nullptr ? ViewsCast<IPXObject>(DeviceBlock) : nullptr;
    const int32_t Limit =
        DeviceObject != nullptr ? DeviceObject->GetConst(u"RESOURCE.MAX_TFT_VIEWS", nullptr, 0, 0) : 0;
    FMaxViews = Limit > 0 ? uint32_t(Limit) : 0;
    return FDevice != OldDevice || FViews != OldViews || FContainerType != OldType || FMaxViews != OldMax;
}

// ---- rows

UnicodeString TEditControllerTFTViews::GetCellText(IVAQEditObject* Row, int32_t Column) {
    DropStaleContext();
    ITFTView* View = RowView(Row);
    switch (Column) {
    case 0:
        return Platform::Format(u"%d", IndexOfObject(Row) + 1);
    case 1: {
        const UnicodeString Name = Row != nullptr ? Row->GetLabel() : UnicodeString();
        bool Bound = false;
        IKeyCarrierAssistant* Binding = ViewBinding(View, FDevice, Bound);
        if (!Bound)
            return Name;
        IPXObject* BindingObject = ViewsCast<IPXObject>(dynamic_cast<IVAQClass*>(Binding));
        IVAQEditObject* BindingEdit = BindingObject != nullptr ? BindingObject->AsEditObject() : nullptr;
        UnicodeString Text = BindingEdit != nullptr ? BindingEdit->GetLabel() : UnicodeString();
        if (Text.empty())
            Text = u"(?\?)";
        return Text + u": " + Name;
    }
    case 2: {
        IVAQPropertyManager* Props = ViewProps(View);
        if (Props == nullptr || !Props->HasProperty(u"GroupID"))
            return {};
        return Platform::Format(u"%u", PropNumber(Props, u"GroupID", 0));
    }
    default:
        return {};
    }
}

bool TEditControllerTFTViews::CanSelectObject(IVAQEditObject* Object) {
    DropStaleContext();
    ITFTView* View = RowView(Object);
    if (View == nullptr)
        return false;
    const uint32_t Wanted = FContainerTypeID == 0 ? TFTGeneralViewType : FContainerTypeID;
    if (View->GetViewType() != Wanted)
        return false;
    return !IsViewBound(View, FDevice) || GetECAppHiddenMode() >= 1;
}

bool TEditControllerTFTViews::IsOwnObject(IVAQEditObject* Object, IVAQEditObject*& Own) {
    Own = nullptr;
    if (Object == nullptr)
        return false;
    ITFTView* View = RowView(Object);
    if (View == nullptr) {
        ITFTControl* Control = dynamic_cast<ITFTControl*>(Object);
        if (Control == nullptr)
            if (auto* Key = dynamic_cast<IKey*>(Object))
                Control = ViewsCast<ITFTControl>(dynamic_cast<IVAQClass*>(Key->GetCarrierTFTControl()));
        View = Control != nullptr ? Control->GetView() : nullptr;
    }
    IPXObject* ViewObject = View != nullptr ? View->GetObject() : nullptr;
    IVAQEditObject* ViewEdit = ViewObject != nullptr ? ViewObject->AsEditObject() : nullptr;
    if (ViewEdit == nullptr)
        return false;
    return TEditControllerPXBOBase::IsOwnObject(ViewEdit, Own);
}

// ---- enabling

bool TEditControllerTFTViews::BelowLimit() {
    return FViews != nullptr && FViews->Size() < FMaxViews;
}

bool TEditControllerTFTViews::SelectedViews(std::vector<ITFTView*>& Views) {
    for (const Bo_ns::TListObject& Entry : GetSelectedList()) {
        IVAQEditObject* Edit = Entry.GetEditObject();
        ITFTView* View = RowView(Edit != nullptr ? Edit : dynamic_cast<IVAQEditObject*>(ToBlockObject(&Entry)));
        if (View == nullptr)
            return false;
        Views.push_back(View);
    }
    return true;
}

bool TEditControllerTFTViews::CanScaleViews(const std::vector<ITFTView*>& Views, int32_t ActionID) {
    const TViewScale Scale = ViewScaleOf(ActionID);
    for (ITFTView* View : Views) {
        bool CanMove = true;
        bool CanResize = true;
        if (!View->CanRescaleControls(Scale.XFrom, Scale.XTo, Scale.YFrom, Scale.YTo, CanMove, CanResize))
            return false;
    }
    return true;
}

bool TEditControllerTFTViews::CanDeleteSelection() {
    std::vector<ITFTView*> Views;
    if (!SelectedViews(Views) || Views.empty())
        return false;
    return std::none_of(Views.begin(), Views.end(), [this](ITFTView* View) { return IsViewBound(View, FDevice); });
}

bool TEditControllerTFTViews::CanAssignPool(int32_t ActionID) {
    std::vector<ITFTView*> Views;
    if (GetSelectedCount() != 1 || !SelectedViews(Views) || Views.size() != 1)
        return false;
    if (PropNumber(ViewProps(Views[0]), u"ViewTypeIntention", 0xFFFFFFFF) != 0)
        return false;
    const uint32_t Mixer = uint32_t(ActionID - ecaTFTSetToPool1);
    return FDevice != nullptr && FDevice->GetVirtualMixerCount() > Mixer;
}

bool TEditControllerTFTViews::IsActionEnabled(int32_t ActionID, TVAQEditCtrlDragObject* Parameters) {
    DropStaleContext();
    bool Enabled;
    switch (ActionID) {
    case ecaCopy:
    case ecaCut:
    case 53:
        Enabled = GetSelectedCount() > 0;
        break;
    case ecaPaste:
        Enabled = BelowLimit() && SyncAppLink();
        break;
    case ecaAdd:
    case 50:
    case 52:
    case 54:
        Enabled = true;
        break;
    case ecaDelete:
        Enabled = CanDeleteSelection();
        break;
    case ecaSortAscending:
    case ecaSortDescending:
        Enabled = FViews != nullptr && FViews->Size() >= 1;
        break;
    case ecaTFTAddFaderView:
    case ecaTFTAddView:
        Enabled = BelowLimit();
        break;
    case ecaTFTScaleUp:
    case ecaTFTScaleDown: {
        std::vector<ITFTView*> Views;
        Enabled =
            GetSelectedCount() == 1 && SelectedViews(Views) && Views.size() == 1 && CanScaleViews(Views, ActionID);
        break;
    }
    default:
        if (ActionID >= ecaTFTSetToPool1 && ActionID <= ecaTFTSetToPool15) {
            Enabled = CanAssignPool(ActionID);
            break;
        }
        return TEditControllerPXBOBase::IsActionEnabled(ActionID, Parameters);
    }
    if (OnIsActionEnabled)
        Enabled = OnIsActionEnabled(this, ActionID, Enabled);
    return Enabled;
}

void TEditControllerTFTViews::UpdateAction(Platform::TCustomAction* Action) {
    DropStaleContext();
    if (Action == nullptr)
        return;
    const int32_t ID = int32_t(Action->Tag);
    if (ID < ecaTFTSetToPool1 || ID > ecaTFTSetToPool15)
        return;
    const uint32_t Index = uint32_t(ID - ecaTFTSetToPool1);
    IVirtualMixer* Mixer =
        FDevice != nullptr && Index < FDevice->GetVirtualMixerCount() ? FDevice->GetVirtualMixerAt(Index) : nullptr;
    Action->Visible = Mixer != nullptr;
    if (Mixer == nullptr)
        return;
    const UnicodeString Label = OwnLabelText(Mixer->GetPXObject());
    Action->Caption = Label.empty() ? Platform::Format(u"Mixer %d", int32_t(Mixer->GetMixerNumber())) : Label;
}

// ---- actions

int32_t TEditControllerTFTViews::ViewTypeOfAction(int32_t ActionID) const {
    if (ActionID == ecaTFTAddFaderView)
        return -1;
    return FContainerType != nullptr ? int32_t(FContainerTypeID) : int32_t(TFTGeneralViewType);
}

bool TEditControllerTFTViews::DoOnAction(int32_t ActionID, TVAQEditCtrlDragObject* Parameters, bool& Handled,
                                         bool& UpdateView) {
    DropStaleContext();
    switch (ActionID) {
    case ecaTFTAddFaderView:
    case ecaTFTAddView: {
        Vaqinfo_ns::TVAQFI Trace(u"TEditControllerTFTViews::OnAdd");
        Handled = true;
        if (!IsActionEnabled(ActionID))
            return false;
        TVAQEditCtrlDragObject* Add = Parameters != nullptr ? Parameters : GetDragObject(ecaAdd);
        Add->SetParameter(u"ViewType", ViewTypeOfAction(ActionID));
        return ExecuteAction(ecaAdd, Add);
    }
    case ecaDelete:
        // Asked again here: an action run by its id must not delete a bound view.
        if (!IsActionEnabled(ecaDelete)) {
            Handled = true;
            return false;
        }
        return false;
    case ecaTFTScaleUp:
    case ecaTFTScaleDown:
        Handled = true;
        UpdateView = true;
        return ChangeViewScale(ActionID);
    default:
        if (ActionID >= ecaTFTSetToPool1 && ActionID <= ecaTFTSetToPool15) {
            Handled = true;
            UpdateView = true;
            return AssignDefaultViewToPoolFader(ActionID);
        }
        return TEditControllerPXBOBase::DoOnAction(ActionID, Parameters, Handled, UpdateView);
    }
}

bool TEditControllerTFTViews::CreateNewElement(IBlockObject*& Element, TVAQEditCtrlDragObject* Parameters) {
    DropStaleContext();
    Vaqinfo_ns::TVAQFI Trace(u"TEditControllerTFTViews::DoAddElement");
    Element = nullptr;
    // The limit holds for an add by the framework's own id as well.
    if (!BelowLimit())
        return false;
    if (Parameters != nullptr && !Parameters->HasProperty(u"ViewType"))
        Parameters->SetParameter(u"ViewType", ViewTypeOfAction(ecaTFTAddView));
    if (!TEditControllerPXBOBase::CreateNewElement(Element, Parameters) || Element == nullptr)
        return Element != nullptr;
    ITFTView* View = dynamic_cast<ITFTView*>(Element);
    IVAQPropertyManager* Props = ViewProps(View);
    if (View == nullptr || Props == nullptr || Parameters == nullptr)
        return true;
    const int32_t Type = Parameters->GetParameter<int32_t>(u"ViewType");
    if (Type < 0) {
        VAQLog(kViewsDebugLog, u"TFT view added with view type %d: it keeps its own", Type);
        return true;
    }
    if (ITFTContainerType* Found = FindFormat(View->GetScheme(), uint32_t(Type))) {
        Props->SetPropValue<uint32_t>(u"viewtype", FormatID(Found));
    } else if (Type == TFTGeneralViewType) {
        IPXObject* ViewObject = View->GetObject();
        IPXProject* Project = ViewObject != nullptr ? ViewObject->GetProject() : nullptr;
        IItemRegister* Register = Project != nullptr ? Project->AsIR() : nullptr;
        const unsigned Wanted = TFTGeneralViewType;
        IItemIDProvider* Item =
            Register != nullptr ? Register->FindProviderIDByType(u"PX5_TFT_VIEWTYPE", &Wanted) : nullptr;
        if (Item != nullptr)
            Props->SetPropValue<uint32_t>(u"viewtype", Item->GetID());
    }
    return true;
}

bool TEditControllerTFTViews::CanPaste() {
    DropStaleContext();
    TVAQEditClipboard* Clipboard = GetEditClipboard(false);
    if (Clipboard == nullptr || Clipboard->IsEmpty())
        return false;
    TObjectsList Objects(nullptr, u"Chk_Clpbd_CpyPst_TFTView");
    Clipboard->ListLiveObjects(Objects);
    if (Objects.empty())
        return false;
    const int32_t TargetType = ViewTypeOfAction(ecaTFTAddView);
    IPXObject* TypeObject = FContainerType != nullptr ? FContainerType->GetObject() : nullptr;
    const uint32_t TargetIntention =
        TypeObject != nullptr ? PropNumber(TypeObject->AsPropertyManager(), u"Intention", 1) : 1;
    for (const TListObject& Entry : Objects) {
        IBlockObject* Block = ToBlockObject(&Entry);
        auto* Class = dynamic_cast<IVAQClass*>(Block);
        TVAQClassInfo* Info = Class != nullptr ? Class->GetClassInfo() : nullptr;
        if (Info == nullptr || Info->GetClassID() == nullptr ||
            !IsSameClassID(*Info->GetClassID(), TFTViewClipboardClass))
            return false;
        auto* View = dynamic_cast<ITFTView*>(Block);
        if (View == nullptr)
            return false;
        if (View->GetViewType() == TFTGeneralViewType && TargetType == TFTGeneralViewType)
            continue;
        if (PropNumber(ViewProps(View), u"ViewTypeIntention", 0xFFFFFFFF) != TargetIntention)
            return false;
    }
    return true;
}

bool TEditControllerTFTViews::ChangeViewScale(int32_t ActionID) {
    std::vector<ITFTView*> Views;
    if (!SelectedViews(Views) || Views.empty() || !CanScaleViews(Views, ActionID))
        return false;
    const TViewScale Scale = ViewScaleOf(ActionID);
    const UnicodeString Caption = GetActionTypeName(ActionID);
    IUndoManager* Undo = GetUndoManager();
    if (Undo)
        Undo->BeginEdit();
    bool Changed = false;
    try {
        for (ITFTView* View : Views) {
            if (Undo)
                Undo->SaveObject(ViewBlock(View), Caption, {}, {});
            bool CanMove = true;
            bool CanResize = true;
            View->CanRescaleControls(Scale.XFrom, Scale.XTo, Scale.YFrom, Scale.YTo, CanMove, CanResize);
            Changed |= View->RescaleControls(Scale.XFrom, Scale.XTo, Scale.YFrom, Scale.YTo, CanMove, CanResize);
        }
    } catch (...) {
        CloseEditStep(Undo, Caption, false);
        throw;
    }
    CloseEditStep(Undo, Caption, Changed);
    return Changed;
}

bool TEditControllerTFTViews::AssignDefaultViewToPoolFader(int32_t ActionID) {
    // Asked again here: an action run by its id must not reach a mixer the device lacks.
    if (!CanAssignPool(ActionID))
        return false;
    std::vector<ITFTView*> Views;
    SelectedViews(Views);
    ITFTView* View = Views.front();
    IBlockObject* Page = ViewBlock(View);
    IVirtualMixer* Mixer = FDevice->GetVirtualMixerAt(uint32_t(ActionID - ecaTFTSetToPool1));
    IPXObject* MixerObject = Mixer != nullptr ? Mixer->GetPXObject() : nullptr;
    if (Page == nullptr || MixerObject == nullptr)
        return false;
    auto* Providing = dynamic_cast<IItemIDProviding*>(Page);
    const uint32_t ViewID = ItemIDOrBlockID(Providing, Page);
    const uint32_t TypeID = View->GetViewType();
    const UnicodeString Caption = GetActionTypeName(ActionID);
    IUndoManager* Undo = GetUndoManager();
    if (Undo)
        Undo->BeginEdit();
    bool Changed = false;
    try {
        // Every object is saved before the first change: the mixer's own rule rewrites its channels' views.
        std::vector<IVAQPropertyManager*> Channels;
        for (uint32_t Index = 0, Count = Mixer->GetFaderChCount(); Index < Count; ++Index) {
            IFaderCh* Channel = Mixer->GetFaderChAt(Index);
            IPXObject* ChannelObject = Channel != nullptr ? Channel->GetFaderChPXObject() : nullptr;
            IVAQPropertyManager* Props = ChannelObject != nullptr ? ChannelObject->AsPropertyManager() : nullptr;
            if (Props == nullptr || !Props->HasProperty(u"DefaultView"))
                continue;
            if (Undo)
                Undo->SaveObject(ChannelObject->AsBlockObject(), Caption, u"DefaultView", {});
            Channels.push_back(Props);
        }
        IVAQPropertyManager* MixerProps = MixerObject->AsPropertyManager();
        if (MixerProps != nullptr && MixerProps->HasProperty(u"DefaultFaderViewType") &&
            PropNumber(MixerProps, u"DefaultFaderViewType", 0) != TypeID) {
            if (Undo)
                Undo->SaveObject(MixerObject->AsBlockObject(), Caption, u"DefaultFaderViewType", {});
            Changed |= MixerProps->SetPropValue<uint32_t>(u"DefaultFaderViewType", TypeID) > 0;
        }
        for (IVAQPropertyManager* Props : Channels)
            Changed |= Props->SetPropValue<uint32_t>(u"DefaultView", ViewID) > 0;
    } catch (...) {
        CloseEditStep(Undo, Caption, false);
        throw;
    }
    CloseEditStep(Undo, Caption, Changed);
    return Changed;
}

} // namespace Pxd_ns
