// The TFT view element controller: context and limit, the actions and their enable rules, element creation, paste,
// the labels, the drawing order, the fit to the container type, the click order, the zoom, the logic destination
// and the messages of its window.
#include "VAQPXLogic/TFT/EditControllerTFTViewElems.h"

#include "Platform/Format.h"
#include "Shared/Services/PX5AppMessages.h"
#include "VAQData/Edit/UndoManager.h"
#include "VAQData/Identifiers/IDScheme.h"
#include "VAQData/Identifiers/ItemIDIntf.h"
#include "VAQData/Identifiers/UID.h"
#include "VAQPXData/Base/PXCast.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Ids/LogicID.h"
#include "VAQPXData/Intf/PXProjectIntf.h"
#include "VAQPXData/Intf/TFTIntf.h"
#include "VAQPXData/TFT/TFTSupport.h"
#include "VAQPXLogic/Framework/ECAppLink.h"
#include "VAQPXLogic/Framework/EditClipboard.h"
#include "VAQPXLogic/Framework/Visualizer.h"
#include "VAQPXLogic/TFT/TFTCtrlDragObject.h"
#include "VAQPXLogic/TFT/TFTPageView.h"
#include "VAQUtil/VAQProcessTools.h"

#include <algorithm>

namespace Pxd_ns {

using namespace EC_ns;
using Bo_ns::IBlockObject;
using Bo_ns::IVAQEditObject;
using Bo_ns::IVAQPropertyManager;
using Bo_ns::TListObject;
using Bo_ns::TObjectsList;

namespace {

// The window layer's Ctrl bit of a shortcut.
constexpr uint32_t kShortCutCtrl = 0x4000;
constexpr int32_t kElemsPageSize = 500;

IVAQPropertyManager* PropsOf(IPXObject* Object) {
    return Object != nullptr ? Object->AsPropertyManager() : nullptr;
}

IPXObject* PXOf(ITFTControl* Control) {
    return Control != nullptr ? Control->AsPXObject() : nullptr;
}

IVAQPropertyManager* ContainerTypeOf(ITFTControl* Control) {
    IPXObject* Object = PXOf(Control);
    Bo_ns::IItemIDProvider* Type = Object != nullptr ? Object->GetItemIDRef(u"ContainerTypeID") : nullptr;
    return Type != nullptr ? Type->GetOwnerPropertyManager() : nullptr;
}

IBlockObject* BlockOfView(ITFTView* View) {
    IPXObject* Object = View != nullptr ? View->GetObject() : nullptr;
    return Object != nullptr ? Object->AsBlockObject() : nullptr;
}

} // namespace

TEditControllerTFTViewElems::TEditControllerTFTViewElems(IVAQEC_Container* Container, TVAQEditCtrlBaseInit* Init)
    : TEditControllerPXBOBase(Container, Init) {
    SetName(u"TFTViewElements");
    SetActionSet(EnabledActions(),
                 {ecaAdd, ecaCopy, ecaPaste, ecaCut, ecaDelete, 50, 52, 54, ecaTFTZoomIn, ecaTFTZoomOut,
                  ecaTFTZoomOriginal, ecaTFTDrawOrder, ecaTFTFitContainer, ecaTFTClickOrder});
    SetActionSet(OfferedActions(), {ecaAdd, ecaCopy, ecaPaste, ecaCut, ecaDelete, 50, ecaTFTDrawOrder,
                                    ecaTFTFitContainer, ecaTFTClickOrder});
    SetActionSet(UndoActions(), {ecaAdd, ecaDelete, ecaTFTFitContainer});
}

TEditControllerTFTViewElems::~TEditControllerTFTViewElems() = default;

void TEditControllerTFTViewElems::DoInitOptions() {
    SetOption(ecoSelectPasted);
}

void TEditControllerTFTViewElems::RegisterActions() {
    AddAction(ecaDelete, u"ECA_DEL", u"Remove",
              [this](Platform::TCustomAction* Sender) { OnActionExecuteNavigate(Sender); });
    AddAction(ecaCut, u"ECA_CUT", u"Cut", {}, kShortCutCtrl | 'X');
    AddAction(ecaCopy, u"ECA_COPY", u"Copy", {}, kShortCutCtrl | 'C');
    AddAction(ecaPaste, u"ECA_PASTE", u"Paste", {}, kShortCutCtrl | 'V');
    // The zoom acts on the page only from the menu: ExecuteAction leaves these ids to a slave.
    for (const auto& [ID, Name, Caption] :
         {std::tuple{ecaTFTZoomIn, u"ECA_ZOOMIN", u"Zoom in"}, std::tuple{ecaTFTZoomOut, u"ECA_ZOOMOUT", u"Zoom out"},
          std::tuple{ecaTFTZoomOriginal, u"ECA_ZOOMORG", u"Original size"}}) {
        const int32_t Action = ID;
        AddAction(ID, Name, Caption, [this, Action](Platform::TCustomAction*) { Zoom(Action); });
    }
    if (Platform::TCustomAction* Check =
            AddAction(ecaTFTClickOrder, u"ECA_CHK_CONTRLR_CLICKORDERON", u"Set Click Order"))
        Check->AutoCheck = true;
}

// ---- identity, interfaces and rows

void* TEditControllerTFTViewElems::GetInterface(const Bo_ns::TVAQClassID& InterfaceID) {
    if (Bo_ns::IsSameClassID(InterfaceID, IVAQLogicTreeDest::InterfaceID))
        return static_cast<IVAQLogicTreeDest*>(this);
    return TEditControllerPXBOBase::GetInterface(InterfaceID);
}

Bo_ns::IBOBaseVector* TEditControllerTFTViewElems::GetEditedVector() {
    return FElements;
}

bool TEditControllerTFTViewElems::IsOwnObject(IVAQEditObject* Object, IVAQEditObject*& Own) {
    if (auto* Control = Object != nullptr ? dynamic_cast<ITFTControl*>(Object) : nullptr) {
        IPXObject* PX = PXOf(Control);
        IBlockObject* Block = PX != nullptr ? PX->AsBlockObject() : nullptr;
        Own = Block != nullptr ? dynamic_cast<IVAQEditObject*>(Block) : Object;
        return true;
    }
    return TEditControllerPXBOBase::IsOwnObject(Object, Own);
}

IVAQTFTPageView* TEditControllerTFTViewElems::PageView() {
    TVisualizerBase* Visualizer = GetVisualizer();
    return Visualizer != nullptr
               ? static_cast<IVAQTFTPageView*>(Visualizer->GetViewInterface(IVAQTFTPageView::InterfaceID))
               : nullptr;
}

void TEditControllerTFTViewElems::RefreshPage() {
    RefreshGUI(true);
    if (IVAQTFTPageView* Page = PageView())
        Page->RefreshPage();
}

uint8_t TEditControllerTFTViewElems::ViewIntention(IPXObject* Object) {
    return static_cast<uint8_t>(TFTNumber(PropsOf(Object), u"ViewTypeIntention", 0));
}

// ---- context

bool TEditControllerTFTViewElems::InitContext(TVAQEditControllerBase*) {
    ReleaseDestLogicID();
    IBlockObject* Context = GetContext();
    ITFTView* View = Context != nullptr ? dynamic_cast<ITFTView*>(Context) : nullptr;
    Bo_ns::IBOBaseVector* Elements = View != nullptr ? View->GetControls() : nullptr;
    bool Changed = View != FView || Elements != FElements;
    FView = View;
    FElements = Elements;
    FElementsBlock = Elements != nullptr ? dynamic_cast<IBlockObject*>(Elements) : nullptr;
    FLastAdded = nullptr;
    if (GetRmtEC() == nullptr && (GetEditMode() == cmEdit || GetEditMode() == cmOff))
        SendToECApp(Vaqapp::VAQ_WM_PX5APP_KEY_EC_EDIT_EVENT, GetEditMode() == cmEdit && FView != nullptr ? 1 : 2,
                    reinterpret_cast<LPARAM>(static_cast<TVAQEditControllerBase*>(this)));
    IPXObject* Object = FView != nullptr ? FView->GetObject() : nullptr;
    const int32_t Limit = Object != nullptr ? Object->GetConst(u"RESOURCE.MAX_TFT_ELEMS", nullptr, 0, 0) : 0;
    const uint32_t Max = Limit > 0 ? static_cast<uint32_t>(Limit) : 0;
    Changed = Changed || Max != FMaxElements;
    FMaxElements = Max;
    // The paste verdict of the clipboard's content is the new view's.
    if (Changed)
        if (TVAQEditClipboard* Clipboard = GetEditClipboard(false))
            Clipboard->StoreVerdict(this, !Clipboard->IsEmpty() && CanPaste() && AcceptsPaste(*Clipboard));
    SetActionSet(EnabledActions(), {53});
    return Changed;
}

// ---- enabling

bool TEditControllerTFTViewElems::IsActionEnabled(int32_t ActionID, TVAQEditCtrlDragObject* Parameters) {
    switch (ActionID) {
    case ecaAdd:
        return FElements != nullptr && FElements->Size() < FMaxElements;
    case ecaPaste:
        return FElements != nullptr && FElements->Size() < FMaxElements && SyncAppLink();
    case ecaCopy:
    case ecaCut:
    case ecaDelete:
    case ecaTFTDrawOrder:
        return GetSelectedCount() > 0;
    case 50:
    case ecaTFTZoomIn:
    case ecaTFTZoomOut:
    case ecaTFTZoomOriginal:
    case ecaTFTFitContainer:
        return true;
    case 54:
        return Parameters != nullptr && !Parameters->GetDragSrcObjs().empty();
    case ecaTFTClickOrder: {
        if (GetSelectedCount() != 1)
            return false;
        IBlockObject* Block = ToBlockObject(GetFirstSelectedEntry());
        auto* Object = Block != nullptr ? dynamic_cast<IPXObject*>(Block) : nullptr;
        if (Object != FClickOrderObject)
            FClickOrderObject = Object;
        if (FClickOrderObject != nullptr)
            FClickOrderIntention = ViewIntention(FClickOrderObject);
        return FClickOrderObject != nullptr && FClickOrderIntention != 0;
    }
    default:
        return TEditControllerPXBOBase::IsActionEnabled(ActionID, Parameters);
    }
}

UnicodeString TEditControllerTFTViewElems::GetActionTypeName(int32_t ActionID) {
    switch (ActionID) {
    case ecaAdd:
        return u"Add TFT Control";
    case ecaTFTDrawOrder:
        return u"Change TFT View Element Order";
    case ecaTFTFitContainer:
        return u"Fit TFT View Element";
    default:
        return TEditControllerPXBOBase::GetActionTypeName(ActionID);
    }
}

bool TEditControllerTFTViewElems::SleepsDuringAction(int32_t ActionID, uint8_t State, TVAQEditCtrlDragObject*) {
    if (ActionID != 100 && ActionID != 102)
        return false;
    // An action this controller forwarded itself (a dropped key function) never puts it to sleep under its drop.
    if (State == eatActionEnter)
        return GetEditMode() != cmSleep && !IsExecutingAction();
    return State == eatActionDone && GetEditMode() == cmSleep;
}

void TEditControllerTFTViewElems::HasSelection(bool& Selected) {
    Selected = GetSelectedCount() > 0;
}

// ---- elements

bool TEditControllerTFTViewElems::CreateNewElement(IBlockObject*& Element, TVAQEditCtrlDragObject* Parameters) {
    Element = nullptr;
    if (FView == nullptr || Parameters == nullptr || !IsActionEnabled(ecaAdd))
        return false;
    uint32_t Type = 0;
    bool Typed = false;
    Platform::TRect Rect{};
    auto* Drag = dynamic_cast<TVAQTFTCtrlDragObject*>(Parameters);
    if (Drag != nullptr && Drag->DragKind == tdkNewElement) {
        if (Drag->NewElementType != nullptr)
            for (const TListObject& Entry : Drag->GetDragSrcObjs()) {
                Bo_ns::IItemIDProvider* Provider = nullptr;
                if (Entry.IsType(typeid(Bo_ns::IItemIDProvider)))
                    Provider = Entry.GetObject<Bo_ns::IItemIDProvider>();
                if (Provider != nullptr && Provider->GetOwner() == Drag->NewElementType) {
                    Type = Provider->GetID();
                    Typed = true;
                    break;
                }
            }
        const int32_t X = Drag->GetParameter<int32_t>(u"DROPRECT_X");
        const int32_t Y = Drag->GetParameter<int32_t>(u"DROPRECT_Y");
        Rect = {X, Y, X + Drag->GetParameter<int32_t>(u"DROPRECT_W"), Y + Drag->GetParameter<int32_t>(u"DROPRECT_H")};
    } else if (Parameters->HasProperty(u"ElemType")) {
        Bo_ns::IVAQClass* Class = Parameters->GetParameter<Bo_ns::IVAQClass*>(u"ElemType");
        if (Class != nullptr) {
            auto* Provider = dynamic_cast<Bo_ns::IItemIDProvider*>(Class);
            Typed = Provider != nullptr;
            Type = Typed ? Provider->GetID() : 0;
        } else {
            Type = Parameters->GetParameter<uint32_t>(u"ElemType");
            Typed = true;
        }
        Rect = {Parameters->GetParameter<int32_t>(u"Left"), Parameters->GetParameter<int32_t>(u"Top"),
                Parameters->GetParameter<int32_t>(u"Right"), Parameters->GetParameter<int32_t>(u"Bottom")};
    }
    // An element type is a 16-bit id; a rectangle off the page is never made.
    if (!Typed || Type > 0xFFFF || Rect.left < 0 || Rect.top < 0 || Rect.right > kElemsPageSize ||
        Rect.bottom > kElemsPageSize || Rect.right <= Rect.left || Rect.bottom <= Rect.top)
        return false;
    ITFTControl* Control = FView->AddControl(static_cast<uint16_t>(Type), Rect, -1);
    IPXObject* Object = PXOf(Control);
    if (Object == nullptr)
        return false;
    Control->SetElemType(static_cast<uint16_t>(Type));
    Control->SetRect(Rect);
    Element = Object->AsBlockObject();
    // The hit map names elements by their block ids: the new one gets an id no other element of the page has.
    if (Element != nullptr) {
        std::vector<bool> Used(0x10000, false);
        for (uint32_t Index = 0, Count = FElements->Size(); Index < Count; ++Index)
            if (IBlockObject* Other = FElements->GetByIndex(Index); Other != nullptr && Other != Element)
                Used[Other->GetID() & 0xFFFF] = true;
        uint32_t Free = 0;
        while (Free < 0xFFFF && Used[Free])
            ++Free;
        Element->SetID(Free, 0);
    }
    FLastAdded = Element;
    FView->RebuildHitMap();
    return Element != nullptr;
}

std::vector<ITFTControl*> TEditControllerTFTViewElems::ControlsOf(const TObjectsList& List) {
    std::vector<ITFTControl*> Controls;
    Controls.reserve(List.size());
    IBlockObject* Container = FElementsBlock;
    for (const TListObject& Entry : List) {
        // Only elements of this view's container are handled here, each once. Entries of block objects, the usual
        // kind, are read in place.
        IBlockObject* Block =
            Entry.IsType(typeid(IBlockObject)) ? Entry.GetObject<IBlockObject>() : ToBlockObject(&Entry);
        if (Block == nullptr || Container == nullptr || Block->GetParent() != Container)
            continue;
        if (auto* Control = CachedCast<ITFTControl>(Block))
            Controls.push_back(Control);
    }
    // A control listed twice is taken once, where it came first: one pass over a small open table of addresses, at
    // most half full.
    if (Controls.size() > 1) {
        size_t Size = 4;
        while (Size < Controls.size() * 2)
            Size *= 2;
        std::vector<ITFTControl*> Seen(Size, nullptr);
        const size_t Mask = Size - 1;
        size_t Kept = 0;
        for (ITFTControl* Control : Controls) {
            size_t Slot = (reinterpret_cast<uintptr_t>(Control) >> 4) * 0x9E3779B97F4A7C15ull >> 20 & Mask;
            while (Seen[Slot] != nullptr && Seen[Slot] != Control)
                Slot = (Slot + 1) & Mask;
            if (Seen[Slot] == Control)
                continue;
            Seen[Slot] = Control;
            Controls[Kept++] = Control;
        }
        Controls.resize(Kept);
    }
    return Controls;
}

std::vector<ITFTControl*> TEditControllerTFTViewElems::SelectedControls() {
    return ControlsOf(GetSelectedList());
}

void TEditControllerTFTViewElems::SelectControl(ITFTControl* Control) {
    IPXObject* Object = PXOf(Control);
    IVAQEditObject* Edit = Object != nullptr ? Object->AsEditObject() : nullptr;
    // Set outside a GUI lock: its end would select again what was selected when it began.
    ClearSelection(false);
    if (Edit != nullptr)
        Select(Edit, true);
}

// ---- paste

bool TEditControllerTFTViewElems::CanPaste() {
    TVAQEditClipboard* Clipboard = GetEditClipboard(false);
    if (Clipboard == nullptr || Clipboard->IsEmpty() || FView == nullptr)
        return false;
    // The first object still in its list: one deleted since the copy is not pasted and not looked at.
    Bo_ns::TObjectsList Live;
    Clipboard->ListLiveObjects(Live);
    IBlockObject* First = Live.empty() ? nullptr : ToBlockObject(&Live[0]);
    const Bo_ns::TVAQClassID* ControlClass = FindPXClassID("TTFTControl");
    auto* Identity = First != nullptr ? dynamic_cast<Bo_ns::IVAQClass*>(First) : nullptr;
    const Bo_ns::TVAQClassID* Class =
        Identity != nullptr && Identity->GetClassInfo() != nullptr ? Identity->GetClassInfo()->GetClassID() : nullptr;
    if (Class == nullptr || ControlClass == nullptr || !Bo_ns::IsSameClassID(*Class, *ControlClass))
        return false;
    auto* Control = dynamic_cast<ITFTControl*>(First);
    IPXObject* Object = PXOf(Control);
    IVAQPropertyManager* Props = PropsOf(Object);
    if (Props == nullptr || !Props->HasProperty(u"ElemType"))
        return false;
    // The element type's data type must accept the target view.
    Bo_ns::IVAQClass* Value = Props->GetPropValue<Bo_ns::IVAQClass*>(u"ElemType");
    auto* Reference = Value != nullptr ? dynamic_cast<Bo_ns::IItemIDRefBase*>(Value) : nullptr;
    Bo_ns::IVAQItemIDDef* Definition = Reference != nullptr ? Reference->GetItemIDDef() : nullptr;
    if (Definition != nullptr && Definition->GetFilter() != nullptr &&
        !Definition->GetFilter()->Accept(BlockOfView(FView), Reference->GetProvider(0), Definition->GetSchema(),
                                         nullptr))
        return false;
    ITFTView* Source = Control->GetView();
    if (Source == nullptr)
        return false;
    const uint8_t SourceType = Source->GetViewType();
    const uint8_t TargetType = FView->GetViewType();
    const uint8_t SourceIntention = ViewIntention(Source->GetObject());
    const uint8_t TargetIntention = ViewIntention(FView->GetObject());
    if (SourceType == TargetType && TargetType == 255)
        return true;
    if (SourceIntention == TargetIntention && SourceType != 255)
        return true;
    return SourceType == 255 && TargetIntention == 1;
}

void TEditControllerTFTViewElems::FillClipboardList(TObjectsList& List) {
    TEditControllerPXBOBase::FillClipboardList(List);
    auto IndexOf = [](const TListObject& Entry) {
        IBlockObject* Block = ToBlockObject(&Entry);
        IBlockObject* Parent = Block != nullptr ? Block->GetParent() : nullptr;
        auto* Vector = Parent != nullptr ? dynamic_cast<Bo_ns::IBOBaseVector*>(Parent) : nullptr;
        return Vector != nullptr ? Vector->GetIndexOf(Block) : -1;
    };
    std::vector<TListObject> Entries(List.begin(), List.end());
    std::stable_sort(Entries.begin(), Entries.end(),
                     [&](const TListObject& A, const TListObject& B) { return IndexOf(A) > IndexOf(B); });
    List.Clear();
    for (TListObject& Entry : Entries)
        List.push_back(std::move(Entry));
}

// ---- labels and notices

UnicodeString TEditControllerTFTViewElems::DoGetPropertyLabel(int32_t Row, const UnicodeString& PropertyName) {
    if (PropertyName.UpperCase() != u"CONTAINERSIZEINFO")
        return TEditControllerPXBOBase::DoGetPropertyLabel(Row, PropertyName);
    const TECRow* Entry = GetRow(Row);
    IBlockObject* Block = Entry != nullptr ? ToBlockObject(&Entry->Entry) : nullptr;
    IVAQPropertyManager* Type = ContainerTypeOf(Block != nullptr ? dynamic_cast<ITFTControl*>(Block) : nullptr);
    if (Type == nullptr)
        return u"-";
    return Platform::Format(u"%u x %u", TFTNumber(Type, u"Width", 0), TFTNumber(Type, u"Height", 0));
}

void TEditControllerTFTViewElems::DoOnNotifyActionState(TVAQEditControllerBase* Sender, int32_t ActionID, uint8_t State,
                                                        TVAQEditCtrlDragObject* Parameters) {
    TEditControllerPXBOBase::DoOnNotifyActionState(Sender, ActionID, State, Parameters);
    // A delete or paste on this page changes what lies where.
    if (Sender == this && State == eatActionDone && FView != nullptr &&
        (ActionID == ecaDelete || ActionID == ecaPaste || ActionID == ecaCut))
        FView->RebuildHitMap();
}

// ---- actions

bool TEditControllerTFTViewElems::DoOnAction(int32_t ActionID, TVAQEditCtrlDragObject* Parameters, bool& Handled,
                                             bool& UpdateView) {
    switch (ActionID) {
    case ecaTFTZoomIn:
    case ecaTFTZoomOut:
    case ecaTFTZoomOriginal:
        // The menu zooms through its own handler; executed, the action goes on to a slave.
        Handled = false;
        return false;
    case ecaTFTDrawOrder:
        Handled = true;
        UpdateView = true;
        return DoDrawOrder(Parameters);
    case ecaTFTFitContainer:
        Handled = true;
        UpdateView = true;
        return DoFitContainer(Parameters);
    case ecaTFTClickOrder:
        Handled = true;
        UpdateView = true;
        return DoClickOrder(Parameters);
    default:
        return TEditControllerPXBOBase::DoOnAction(ActionID, Parameters, Handled, UpdateView);
    }
}

void TEditControllerTFTViewElems::Zoom(int32_t ActionID) {
    IVAQTFTPageView* Page = PageView();
    if (Page == nullptr)
        return;
    if (ActionID == ecaTFTZoomIn)
        Page->SetZoom(Page->GetZoom() * 1.1);
    else if (ActionID == ecaTFTZoomOut)
        Page->SetZoom(Page->GetZoom() * 0.9);
    else
        Page->SetZoom(static_cast<float>(Page->GetPixelsPerInch()) / 90.0f);
}

bool TEditControllerTFTViewElems::DoDrawOrder(TVAQEditCtrlDragObject* Parameters) {
    if (Parameters == nullptr || FView == nullptr || GetSelectedCount() == 0)
        return false;
    const int32_t Mode = Parameters->GetParameter<int32_t>(u"Mode");
    const int64_t Index = Parameters->GetParameter<int32_t>(u"Index");
    const int64_t Count = GetObjectCount();
    if (Mode == 1) {
        std::vector<int32_t> Rows;
        GetSelectionIndices(Rows);
        if (Rows.empty())
            return false;
        const int64_t Row = *std::min_element(Rows.begin(), Rows.end());
        const int64_t Target = std::clamp<int64_t>(Index + Row, 0, Count - 1);
        TObjectsList Moved;
        Moved.push_back(GetRow(static_cast<int32_t>(Row))->Entry);
        // The framework inserts before the index: a row that moves down goes before the row after its target.
        MoveObjects(static_cast<int32_t>(Target > Row ? Target + 1 : Target), Moved);
    } else if (Mode == 0) {
        MoveSelection(Index != 0 ? -1 : 0);
    } else {
        return false;
    }
    FView->RebuildHitMap();
    return true;
}

bool TEditControllerTFTViewElems::DoFitContainer(TVAQEditCtrlDragObject* Parameters) {
    if (Parameters == nullptr || FView == nullptr)
        return false;
    Bo_ns::IUndoManager* Undo = GetUndoManager();
    for (ITFTControl* Control : ControlsOf(Parameters->GetDragSrcObjs())) {
        IVAQPropertyManager* Type = ContainerTypeOf(Control);
        IPXObject* Object = PXOf(Control);
        IVAQPropertyManager* Props = PropsOf(Object);
        if (Type == nullptr || Props == nullptr)
            continue;
        const int64_t FreeHeight = std::max<int64_t>(0, kElemsPageSize - int64_t(TFTNumber(Props, u"Top", 0)));
        const int64_t FreeWidth = std::max<int64_t>(0, kElemsPageSize - int64_t(TFTNumber(Props, u"Left", 0)));
        const auto Width = static_cast<uint32_t>(std::min<int64_t>(TFTNumber(Type, u"Width", 0), FreeWidth));
        const auto Height = static_cast<uint32_t>(std::min<int64_t>(TFTNumber(Type, u"Height", 0), FreeHeight));
        if (Undo != nullptr)
            Undo->SaveObject(Object->AsBlockObject(), GetActionTypeName(ecaTFTFitContainer), {}, {});
        Props->SetPropData(u"Width", Bo_ns::TVAQPropertyData(Width));
        Props->SetPropData(u"Height", Bo_ns::TVAQPropertyData(Height));
    }
    FView->RebuildHitMap();
    return true;
}

bool TEditControllerTFTViewElems::DoClickOrder(TVAQEditCtrlDragObject* Parameters) {
    Platform::TCustomAction* Action = FindAction(ecaTFTClickOrder);
    FClickOrderOn = Action != nullptr && Action->Checked;
    if (IVAQTFTPageView* Page = PageView()) {
        if (Parameters != nullptr && Parameters->HasProperty(u"ClickOrderMode")) {
            const auto Mode = Parameters->GetParameter<uint32_t>(u"ClickOrderMode");
            Page->SetClickOrderMode(Mode);
            if (Mode == 4 && FView != nullptr)
                FView->ClearClickOrder();
        } else if (!FClickOrderOn) {
            Page->SetClickOrderMode(1);
        }
    }
    if (FView != nullptr)
        FView->RebuildHitMap();
    return true;
}

// ---- the logic destination

ILogicID* TEditControllerTFTViewElems::GetDestLogicID() {
    if (FView == nullptr)
        return nullptr;
    IPXObject* Object = FView->GetObject();
    const uint8_t Intention = ViewIntention(Object);
    if (!FDestLogicID || Intention != FDestIntention) {
        FDestLogicID.reset();
        FDestIntention = Intention;
        IPXProject* Project = Object != nullptr ? Object->GetProject() : nullptr;
        auto* Owner = Project != nullptr ? dynamic_cast<IBlockObject*>(Project) : nullptr;
        FDestLogicID = std::make_unique<TLogicID>(Owner, nullptr, UnicodeString(), 2);
    }
    return FDestLogicID.get();
}

void TEditControllerTFTViewElems::ReleaseDestLogicID() {
    FDestLogicID.reset();
    FDestIntention = 255;
}

ILogicID* TEditControllerTFTViewElems::GetLogicIDDest() {
    return GetDestLogicID();
}

// ---- messages

void TEditControllerTFTViewElems::OpenLinkedView() {
    std::vector<ITFTControl*> Selected = SelectedControls();
    if (FView == nullptr || Selected.size() != 1 || GetSelectedCount() != 1)
        return;
    IPXObject* Object = PXOf(Selected[0]);
    IVAQPropertyManager* Props = PropsOf(Object);
    if (Props == nullptr || !Props->HasProperty(u"ViewID") || TFTNumber(Props, u"ViewID", 0) == 0)
        return;
    Bo_ns::IItemIDProvider* Linked = Object->GetItemIDRef(u"ViewID");
    IBlockObject* Target = Linked != nullptr ? Linked->GetOwner() : nullptr;
    if (Target == nullptr || dynamic_cast<ITFTView*>(Target) == nullptr)
        return;
    // The receiver takes the path; a post that fails leaves it here to be freed.
    auto* Path = new Bo_ns::TUID(nullptr, 0, Target);
    if (Vaqutil_ns::PostMessageChecked(GetECAppHandle(), Vaqapp::VAQ_WM_PX5APP_NAVIGATE_UID,
                                       reinterpret_cast<WPARAM>(Path), 1,
                                       u"TEditControllerTFTViewElems::DoHandleECMsg") == 0)
        delete Path;
}

void TEditControllerTFTViewElems::DoHandleECMsg(TECMessage& Message) {
    switch (Message.Msg) {
    case 15:
        RefreshPage();
        Message.Result = 0;
        return;
    case VAQ_WM_EC_TFT_DRAW_ORDER:
    case VAQ_WM_EC_TFT_FIT_CONTAINER: {
        const bool Order = Message.Msg == VAQ_WM_EC_TFT_DRAW_ORDER;
        const int32_t ActionID = Order ? ecaTFTDrawOrder : ecaTFTFitContainer;
        TVAQEditCtrlDragObject* Parameters = GetDragObject(ActionID);
        if (Parameters == nullptr)
            return;
        Parameters->SetParameter<int32_t>(Order ? u"Mode" : u"WParam", static_cast<int32_t>(Message.WParam));
        Parameters->SetParameter<int32_t>(Order ? u"Index" : u"LParam", static_cast<int32_t>(Message.LParam));
        Message.Result = ExecuteAction(ActionID, Parameters) ? 1 : 0;
        Parameters->Reset();
        return;
    }
    case VAQ_WM_EC_TFT_OPEN_VIEW:
        OpenLinkedView();
        Message.Result = 0;
        return;
    default:
        TEditControllerPXBOBase::DoHandleECMsg(Message);
    }
}

} // namespace Pxd_ns
