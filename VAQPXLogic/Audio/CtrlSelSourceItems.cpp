// The selector source item controller.
#include "VAQPXLogic/Audio/CtrlSelSourceItems.h"

#include "Components/Controls/Core/BaseControl/VAQCanvas.h"
#include "Shared/Services/PX5AppMessages.h"
#include "VAQData/Core/BlockContainerIntf.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Edit/UndoManager.h"
#include "VAQData/Properties/VAQPropertyManager.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Intf/AudioIntf.h"
#include "VAQPXData/Intf/MixerIntf.h"
#include "VAQPXLogic/Framework/ECAppLink.h"
#include "VAQPXLogic/Framework/ECDragObject.h"
#include "VAQPXLogic/Framework/Visualizer.h"
#include "VAQPXLogic/PX/ListControllerShape.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <memory>

namespace Pxd_ns {

using namespace EC_ns;
using Bo_ns::IBlockObject;
using Bo_ns::IVAQEditObject;

namespace {

// Log code of the controller's DEBUG lines.
constexpr uint32_t SelItemsDebugLog = 0x10000005;

constexpr TDropColumn SelItemColumns[] = {
    {-1, u"SourceLeft"}, {0, u"SourceLeft"}, {1, u"SourceLeft"}, {2, u"SourceLeft"}, {3, u"SourceRight"}};

const TECActionSet& SelItemActions() {
    static const TECActionSet Set =
        MakeActionSet({ecaAdd, ecaInsert, ecaCopy, ecaPaste, ecaCut, ecaDelete, ecaDelKey, ecaMultiSelect,
                       ecaMoveByDrag, ecaDragOut, 101, 102, 103, 104, 105, 106});
    return Set;
}

template <class From>
ISelectorSource* AsEntry(From* Row) {
    return Row != nullptr ? dynamic_cast<ISelectorSource*>(Row) : nullptr;
}

Bo_ns::IVAQPropertyManager* PropertiesOf(ISelectorSource* Entry) {
    IPXObject* Object = Entry != nullptr ? Entry->AsPXObject() : nullptr;
    return Object != nullptr ? Object->AsPropertyManager() : nullptr;
}

// The entry's audio id under the property, or null.
IAudioID* SourceOf(ISelectorSource* Entry, std::u16string_view Property) {
    Bo_ns::IVAQPropertyManager* Properties = PropertiesOf(Entry);
    if (Properties == nullptr || Property.empty() || !Properties->HasProperty(Property))
        return nullptr;
    Bo_ns::IVAQClass* Value = Properties->GetPropValue<Bo_ns::IVAQClass*>(Property);
    return Value != nullptr ? dynamic_cast<IAudioID*>(Value) : nullptr;
}

bool StartsPage(ISelectorSource* Entry) {
    Bo_ns::IVAQPropertyManager* Properties = PropertiesOf(Entry);
    return Properties != nullptr && Properties->HasProperty(u"Pagebreak") &&
           Properties->GetPropValue<bool>(u"Pagebreak");
}

// A picker's assignment names its property itself ("DropProperty"), whatever cell it lands on.
std::span<const TDropColumn> DropColumnsFor(TVAQEditCtrlDragObject& Drag) {
    if (Drag.HasProperty(u"AssignDirect"))
        return {};
    return TEditControllerSelSourceItems::Columns();
}

} // namespace

TEditControllerSelSourceItems::TEditControllerSelSourceItems(IVAQEC_Container* Container, TVAQEditCtrlBaseInit* Init)
    : TEditControllerPXBOBase(Container, Init) {
    EnabledActions() |= SelItemActions();
    SetActionSet(UndoActions(), {ecaAdd, ecaDelete, ecaSetProperty});
    if (TVisualizerBase* Visualizer = GetVisualizer())
        Visualizer->ViewOptions |= evoDrawCellText | evoRowHeights;
}

TEditControllerSelSourceItems::~TEditControllerSelSourceItems() {
    Vaqapp::TPX5UnlinkRecord Record;
    Record.Target = static_cast<IVAQEditController*>(this);
    SendToECApp(Vaqapp::VAQ_WM_UNLINK_PICKER, reinterpret_cast<WPARAM>(&Record), 1);
}

std::span<const TDropColumn> TEditControllerSelSourceItems::Columns() {
    return SelItemColumns;
}

UnicodeString TEditControllerSelSourceItems::ColumnProperty(int32_t Column) {
    const UnicodeString Property = TCellDrop::ColumnProperty(Columns(), Column);
    return Property.empty() ? UnicodeString(u"SourceLeft") : Property;
}

// ---- context

bool TEditControllerSelSourceItems::InitContext(TVAQEditControllerBase*) {
    IBlockObject* Context = GetContext();
    FVector = Context != nullptr ? dynamic_cast<Bo_ns::IBOBaseVector*>(Context) : nullptr;
    // The entries' list, the vector of lists, the audio section.
    IBlockObject* Up = FVector != nullptr ? Context : nullptr;
    for (int Step = 0; Step < 3 && Up != nullptr; ++Step)
        Up = Up->GetParent();
    FAudio = Up != nullptr ? dynamic_cast<IAudio*>(Up) : nullptr;
    IPXObject* Object = FAudio != nullptr ? FAudio->GetPXObject() : nullptr;
    FLimit = Object != nullptr
                 ? static_cast<uint32_t>(Object->GetConst(u"RESOURCE.MAX_SEL_SOURCES_OVERALL", nullptr, 0, 0))
                 : 0u;
    return true;
}

void TEditControllerSelSourceItems::DoInitOptions() {
    SetOption(ecoRenumberFrom0);
    SetOption(ecoDropRow);
}

void TEditControllerSelSourceItems::OnVisualizerSet() {
    GetVisualizer()->ViewOptions |= evoDrawCellText | evoRowHeights;
}

int64_t TEditControllerSelSourceItems::FreeCapacity() {
    if (FAudio == nullptr)
        return 0;
    return int64_t(FLimit) - int64_t(FAudio->CountSelectorSources());
}

// ---- actions

bool TEditControllerSelSourceItems::IsActionEnabled(int32_t ActionID, TVAQEditCtrlDragObject* DragObject) {
    bool Enabled;
    switch (ActionID) {
    case ecaAdd:
    case ecaDragOut:
        Enabled = FreeCapacity() > 0;
        break;
    case ecaInsert:
        Enabled = FreeCapacity() > 0 && GetSelectedCount() == 1;
        break;
    case ecaPaste:
        Enabled = SyncAppLink() && FreeCapacity() > 0;
        break;
    case ecaCopy:
    case ecaCut:
    case ecaDelete:
    case 103:
    case 104:
    case 105:
    case 106:
        Enabled = GetSelectedCount() >= 1;
        break;
    case ecaDelKey:
    case ecaMultiSelect:
    case ecaMoveByDrag:
        Enabled = true;
        break;
    case ActionPickLeft:
    case ActionPickRight:
        Enabled = GetSelectedCount() == 1;
        break;
    default:
        return TEditControllerPXBOBase::IsActionEnabled(ActionID, DragObject);
    }
    return OnIsActionEnabled ? OnIsActionEnabled(this, ActionID, Enabled) : Enabled;
}

bool TEditControllerSelSourceItems::CanPaste() {
    static const Bo_ns::TVAQClassID* const EntryClass = FindPXClassID("TSelSource");
    return ClipboardHoldsClass(EntryClass);
}

void TEditControllerSelSourceItems::RegisterActions() {
    const auto Run = [this](Platform::TCustomAction* Sender) { OnActionExecuteB(Sender); };
    AddAction(ecaAdd, u"ECA_SRCADD", u"Add...", [this](Platform::TCustomAction* Sender) { OnAddExecute(Sender); });
    AddAction(ecaInsert, u"ECA_SRCINSERT", u"Insert",
              [this](Platform::TCustomAction* Sender) { InsertSourceItem(Sender); });
    AddAction(ecaDelete, u"ECA_SRCDEL", u"Remove",
              [this](Platform::TCustomAction* Sender) { OnActionExecuteNavigate(Sender); });
    AddAction(0, u"ECA_SRCDUMMMY", u"-");
    AddAction(ecaCut, u"ECA_SRCCUT", u"Cut", Run, ShortCutCut);
    AddAction(ecaCopy, u"ECA_SRCCOPY", u"Copy", Run, ShortCutCopy);
    AddAction(ecaPaste, u"ECA_SRCPASTE", u"Paste", Run, ShortCutPaste);
}

void TEditControllerSelSourceItems::OnAddExecute(Platform::TCustomAction*) {
    if (ExecuteAction(ecaAdd, nullptr))
        ExecuteAction(ActionPickLeft, GetDragObject(ActionPickLeft));
}

void TEditControllerSelSourceItems::InsertSourceItem(Platform::TCustomAction*) {
    IVAQEditObject* First = GetFirstSelected();
    const int32_t Position = AsEntry(First) != nullptr ? IndexOfObject(First) : -1;
    Bo_ns::IUndoManager* Undo = GetUndoManager();
    if (Undo != nullptr)
        Undo->BeginEdit();
    bool Added = false;
    try {
        Added = ExecuteAction(ecaAdd, nullptr);
        if (Added) {
            if (Position != -1)
                MoveSelection(Position);
            ExecuteAction(ActionPickLeft, GetDragObject(ActionPickLeft));
        }
    } catch (...) {
        CloseEditStep(Undo, u"Insert Selector List Item", false);
        throw;
    }
    CloseEditStep(Undo, u"Insert Selector List Item", Added);
}

bool TEditControllerSelSourceItems::DoOnAction(int32_t ActionID, TVAQEditCtrlDragObject* Parameters, bool& Handled,
                                               bool& UpdateView) {
    switch (ActionID) {
    case ActionPickLeft:
    case ActionPickRight: {
        ISelectorSource* Entry = AsEntry(GetFirstSelected());
        if (Entry == nullptr) {
            Handled = false;
            return false;
        }
        const char16_t* Property = ActionID == ActionPickLeft ? u"SourceLeft" : u"SourceRight";
        TVAQEditCtrlDragObject* Carrier = Parameters != nullptr ? Parameters : GetDragObject(ActionID);
        Carrier->SetParameter(u"DropProperty", UnicodeString(Property));
        // Sent: the audio-source window keeps the parameter object and reads the value while the application answers.
        SendToECApp(Vaqapp::VAQ_WM_LINK_AUDIO_PICKER, reinterpret_cast<WPARAM>(Carrier),
                    reinterpret_cast<LPARAM>(SourceOf(Entry, Property)));
        Handled = true;
        return true;
    }
    case 103:
    case 104:
    case 105:
    case 106:
        // Offered with a selection; nothing of this list answers to them.
        VAQLog(SelItemsDebugLog, u"Selector list items: action %d is not handled", ActionID);
        break;
    default:
        break;
    }
    return TEditControllerPXBOBase::DoOnAction(ActionID, Parameters, Handled, UpdateView);
}

void TEditControllerSelSourceItems::Pick(int32_t ActionID) {
    TVAQEditCtrlDragObject* Parameters = GetDragObject(ActionID);
    if (Parameters == nullptr)
        return;
    if (IsActionEnabled(ActionID, Parameters))
        ExecuteAction(ActionID, Parameters);
    else
        Parameters->Reset();
}

void TEditControllerSelSourceItems::OnCellDblClick(int32_t, int32_t Column) {
    if (Column <= 2)
        Pick(ActionPickLeft);
    else if (Column == 3)
        Pick(ActionPickRight);
}

// ---- texts and drawing

UnicodeString TEditControllerSelSourceItems::GetCellText(IVAQEditObject* Row, int32_t Column) {
    ISelectorSource* Entry = AsEntry(Row);
    if (Entry == nullptr) {
        const int32_t Index = Row != nullptr ? IndexOfObject(Row) : -1;
        return Column == 1 && Index >= 0 && IsObjectHidden(Index) ? Row->GetLabel() : UnicodeString();
    }
    switch (Column) {
    case 0:
    case 1:
        return ListCellText(*this, Row, Column);
    case 2:
    case 3: {
        IAudioID* Source = SourceOf(Entry, Column == 2 ? u"SourceLeft" : u"SourceRight");
        return Source != nullptr ? Source->GetText(true, true, false, false) : UnicodeString();
    }
    default:
        return UnicodeString();
    }
}

int32_t TEditControllerSelSourceItems::GetRowHeight(int32_t Row, int32_t) {
    return StartsPage(AsEntry(GetObjectAt(Row))) ? 2 * RowHeight : RowHeight;
}

void TEditControllerSelSourceItems::DrawCellText(IVAQEditObject*, Vaqpaint_ns::IVAQCanvas& Canvas, int32_t Column,
                                                 const UnicodeString& Text, const Platform::TRect& Cell,
                                                 bool& DefaultDraw) {
    if (Column <= 0)
        return;
    Canvas.SetBrush(Platform::clWindow, true);
    Canvas.TextOut(Cell.left, Cell.bottom - TextRise, Text);
    Canvas.SetBrush(Platform::clWindow, false);
    DefaultDraw = false;
}

// ---- new entries and drops

bool TEditControllerSelSourceItems::CreateNewElement(IBlockObject*& Element, TVAQEditCtrlDragObject* Parameters) {
    if (!TEditControllerPXBOBase::CreateNewElement(Element, Parameters))
        return false;
    FCreated = Element;
    if (Parameters == nullptr)
        return true;
    // An audio id dropped on the drop row: the new entry takes it, as part of the Add.
    TCellDrop Drop(*this, *Parameters, {});
    std::unique_ptr<Bo_ns::IVAQClass> Copy = Drop.DraggedAudioID() != nullptr ? Drop.CopyValue() : nullptr;
    ISelectorSource* Entry = AsEntry(Element);
    if (Copy == nullptr || Entry == nullptr)
        return true;
    if (Bo_ns::IVAQPropertyManager* Properties = PropertiesOf(Entry))
        Properties->SetPropData(ColumnProperty(Parameters->DropColumn), Bo_ns::TVAQPropertyData(Copy.get()));
    return true;
}

void TEditControllerSelSourceItems::AcceptDrop(TVAQEditCtrlDragObject* DragObject) {
    if (DragObject == nullptr)
        return;
    TCellDrop Drop(*this, *DragObject, DropColumnsFor(*DragObject));
    IAudioID* Current = AsEntry(Drop.Target()) != nullptr ? Drop.CurrentAudioID() : nullptr;
    const bool Moves = IsActionEnabled(ecaMoveByDrag) && DragObject->SourceController == this;
    const bool Takes =
        Current != nullptr && Drop.DraggedAudioID() != nullptr && Current->IsAcceptedHere(Drop.DraggedAudioID());
    bool OnDropRow = false;
    Bo_ns::TObjectsList& Hits = DragObject->GetDragHitObjs();
    if (!Hits.empty())
        OnDropRow = IsObjectHidden(IndexOfObject(Hits[0].GetEditObject()));
    DragObject->Accepted = Moves || Takes || (OnDropRow && IsActionEnabled(ecaAdd));
}

bool TEditControllerSelSourceItems::DropObjects(TVAQEditCtrlDragObject* DragObject) {
    if (DragObject == nullptr)
        return false;
    LockGUI();
    bool Result = false;
    try {
        Result = Drop(*DragObject);
    } catch (...) {
        UnlockGUI();
        throw;
    }
    UnlockGUI();
    return Result;
}

bool TEditControllerSelSourceItems::Drop(TVAQEditCtrlDragObject& DragObject) {
    // The copy is made first: the parameter object may be the controller's own, which later steps reuse.
    std::unique_ptr<Bo_ns::IVAQClass> Copy;
    {
        TCellDrop Dropped(*this, DragObject, {});
        if (Dropped.DraggedAudioID() != nullptr)
            Copy = Dropped.CopyValue();
    }
    if (DragObject.SourceController == this) {
        Bo_ns::TObjectsList Rows;
        for (const Bo_ns::TListObject& Entry : DragObject.GetDragSrcObjs())
            Rows.push_back(Entry);
        return MoveObjects(DragObject.DropRow, Rows) > 0;
    }
    IVAQEditObject* Target = nullptr;
    Bo_ns::TObjectsList& Hits = DragObject.GetDragHitObjs();
    if (Hits.size() == 1) {
        IBlockObject* Hit = ToBlockObject(&Hits[0]);
        Target = AsEntry(Hit) != nullptr ? dynamic_cast<IVAQEditObject*>(Hit) : nullptr;
    } else if (DragObject.HasProperty(u"AssignDirect")) {
        IVAQEditObject* First = GetFirstSelected();
        Target = AsEntry(First) != nullptr ? First : nullptr;
    } else if (DragObject.DropRow == -1) {
        // The new entry: under the view's lock the selection still shows the rows from before the Add.
        FCreated = nullptr;
        if (ExecuteAction(ecaAdd, nullptr) && AsEntry(FCreated) != nullptr)
            Target = dynamic_cast<IVAQEditObject*>(FCreated);
        FCreated = nullptr;
        if (Target != nullptr)
            DragObject.SetParameter(u"DropProperty", ColumnProperty(DragObject.DropColumn));
    }
    if (Target == nullptr)
        return false;
    const UnicodeString Property = DragObject.GetParameter<UnicodeString>(u"DropProperty");
    if (GetSelectedCount() < 2)
        SelectDropTarget(*this, Target);
    if (Copy == nullptr || Property.empty())
        return false;
    return TVAQEditControllerBase::SetProperty<Bo_ns::IVAQClass*>(this, Copy.get(), Property);
}

} // namespace Pxd_ns
