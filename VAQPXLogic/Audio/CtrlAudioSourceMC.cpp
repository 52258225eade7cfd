// The controller of the source audio ids of a downmix, a level detector or a fader channel.
#include "VAQPXLogic/Audio/CtrlAudioSourceMC.h"

#include "VAQData/Core/BlockContainerIntf.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Edit/UndoManager.h"
#include "VAQData/Values/BVVector.h"
#include "VAQPXData/Ids/AudioID.h"
#include "VAQPXData/Intf/AudioIntf.h"
#include "VAQPXData/Intf/MixerIntf.h"
#include "VAQPXLogic/Framework/ECInit.h"
#include "VAQPXLogic/Framework/ECPickerSeams.h"

#include <algorithm>

namespace Pxd_ns {

using namespace EC_ns;
using Bo_ns::IBlockObject;
using Bo_ns::IVAQEditObject;
using Bo_ns::TListObject;
using Bo_ns::TObjectsList;

namespace {

IBlockObject* BlockOf(Bo_ns::IBVBaseVector* Vector) {
    return Vector != nullptr ? Vector->GetBlockObjectIntf2() : nullptr;
}

} // namespace

TEditControllerAudioSourceMC::TEditControllerAudioSourceMC(IVAQEC_Container* Container, TVAQEditCtrlBaseInit* Init)
    : TEditControllerPXBOBase(Container, Init) {
    SetActionSet(EnabledActions(), {SourceSelectAction});
    if (auto* Single = dynamic_cast<TVAQEditCtrlInitTypeSingleSource*>(Init)) {
        FPicker = Single->PickerFrame;
        FLinkField = Single->LinkField;
    }
    if (FLinkField != nullptr)
        FLinkField->SetAudioIDChange([this](IVAQAudioLinkField*, IAudioID* Chosen) {
            // Only a controller at work takes a choice.
            if (GetEditMode() != cmOff)
                AssignSource(Chosen);
        });
}

TEditControllerAudioSourceMC::~TEditControllerAudioSourceMC() {
    if (FLinkField != nullptr)
        FLinkField->SetAudioIDChange({});
}

uint32_t TEditControllerAudioSourceMC::ChannelsOfFormat(uint32_t Format) noexcept {
    switch (Format) {
    case 0:
        return 1;
    case 1:
        return 2;
    case 2:
        return 6;
    default:
        return 0;
    }
}

bool TEditControllerAudioSourceMC::CheckContext(IBlockObject*& Context) {
    const bool Taken = TEditControllerPXBOBase::CheckContext(Context);
    if (Context == nullptr)
        return Taken;
    IBlockObject* Sources = nullptr;
    if (auto* Downmix = dynamic_cast<IDownmix*>(Context))
        Sources = BlockOf(Downmix->GetMCSources());
    if (auto* Detector = dynamic_cast<ILevelDetect*>(Context))
        Sources = BlockOf(Detector->GetMCSources());
    if (auto* Channel = dynamic_cast<IFaderCh*>(Context))
        Sources = BlockOf(Channel->GetMCSources());
    if (Sources != nullptr)
        Context = Sources;
    return Taken;
}

bool TEditControllerAudioSourceMC::InitContext(TVAQEditControllerBase*) {
    auto* Next = dynamic_cast<TSourceVector*>(GetContext());
    const bool Changed = Next != FSources;
    FSources = Next;
    return Changed;
}

void TEditControllerAudioSourceMC::FillObjectList(TObjectsList& List, const TListObject*, uint16_t Level) {
    if (FSources == nullptr || Level != 0)
        return;
    const uint32_t Count = FSources->Size();
    for (uint32_t Index = 0; Index < Count; ++Index)
        List.push_back(TListObject(static_cast<IVAQEditObject*>(&(*FSources)[Index]), Index));
}

TAudioID* TEditControllerAudioSourceMC::ElementOf(const IVAQEditObject* Row) const {
    if (FSources == nullptr || Row == nullptr)
        return nullptr;
    const uint32_t Count = FSources->Size();
    for (uint32_t Index = 0; Index < Count; ++Index) {
        TAudioID& Element = (*FSources)[Index];
        if (static_cast<const IVAQEditObject*>(&Element) == Row)
            return &Element;
    }
    return nullptr;
}

int32_t TEditControllerAudioSourceMC::FirstSelectedRow() {
    const TObjectsList& Selected = GetSelectedList();
    if (Selected.empty())
        return -1;
    IVAQEditObject* First = Selected[0].GetEditObject();
    return ElementOf(First) != nullptr ? IndexOfObject(First) : -1;
}

bool TEditControllerAudioSourceMC::IsActionEnabled(int32_t ActionID, TVAQEditCtrlDragObject* DragObject) {
    if (ActionID != SourceSelectAction)
        return TEditControllerPXBOBase::IsActionEnabled(ActionID, DragObject);
    const bool Enabled = GetSelectedList().size() == 1;
    return OnIsActionEnabled ? OnIsActionEnabled(this, ActionID, Enabled) : Enabled;
}

UnicodeString TEditControllerAudioSourceMC::GetCellText(IVAQEditObject* Row, int32_t Column) {
    TAudioID* Source = ElementOf(Row);
    if (Source == nullptr)
        return {};
    switch (Column) {
    case 0:
        return Source->GetAudioIDText();
    case 1:
        return Source->GetText(true, true, true, true);
    default:
        return {};
    }
}

void TEditControllerAudioSourceMC::RegisterActions() {
    AddAction(SourceSelectAction, u"ECA_SOURCE_SELECT", u"Select...",
              [this](Platform::TCustomAction* Sender) { OnActionExecuteB(Sender); });
}

bool TEditControllerAudioSourceMC::DoOnAction(int32_t ActionID, TVAQEditCtrlDragObject* Parameters, bool& Handled,
                                              bool& UpdateView) {
    if (ActionID == SourceSelectAction) {
        Handled = true;
        return SelectSource();
    }
    return TEditControllerPXBOBase::DoOnAction(ActionID, Parameters, Handled, UpdateView);
}

void TEditControllerAudioSourceMC::OnCellDblClick(int32_t, int32_t) {
    SelectSource();
}

bool TEditControllerAudioSourceMC::SelectSource() {
    const int32_t Row = FirstSelectedRow();
    if (FPicker == nullptr || Row < 0)
        return false;
    TAudioID* Source = ElementOf(GetObjectAt(Row));
    if (Source == nullptr)
        return false;
    FPicker->SetLinkTarget(Source->GetDeviceID(), FLinkField, false, Source);
    FPicker->ShowHostForm();
    return true;
}

void TEditControllerAudioSourceMC::DoOnSelectChange() {
    if (FLinkField == nullptr)
        return;
    const int32_t Row = FirstSelectedRow();
    if (TAudioID* Source = Row >= 0 ? ElementOf(GetObjectAt(Row)) : nullptr)
        FLinkField->SetAudioID(Source);
}

bool TEditControllerAudioSourceMC::AssignSource(IAudioID* Chosen) {
    return AssignSourceAt(Chosen, FirstSelectedRow());
}

bool TEditControllerAudioSourceMC::AssignSourceAt(IAudioID* Chosen, int32_t Row) {
    auto* Source = dynamic_cast<TAudioID*>(Chosen);
    IBlockObject* Vector = dynamic_cast<IBlockObject*>(FSources);
    if (Source == nullptr || Vector == nullptr)
        return false;
    Bo_ns::IUndoManager* Undo = GetUndoManager();
    if (Undo != nullptr)
        Undo->BeginEdit();
    const uint32_t Count = FSources->Size();
    bool AllEmpty = true;
    for (uint32_t Index = 0; Index < Count && AllEmpty; ++Index)
        AllEmpty = (*FSources)[Index].GetValue() == 0;
    const bool Multi = Row == 0 && Source->GetSubChannel() == 0 && AllEmpty;
    const UnicodeString Caption = Multi ? u"Audio Sources" : u"Audio Source";
    bool Changed = false;
    try {
        if (Multi) {
            const uint32_t Channels = std::min(Count, ChannelsOfFormat(Source->GetFormat()));
            if (Undo != nullptr && Channels > 0)
                Undo->SaveObject(Vector, u"Set", Caption, Source->GetText(true, true, false, false));
            for (uint32_t Channel = 0; Channel < Channels; ++Channel) {
                // The copy belongs to the vector, so the sub-channel it records is the vector's change too.
                TAudioID Copy = FSources->CreateElement();
                Copy.CopyFields(*Source);
                Copy.SetSubChannel(Channel);
                Changed |= (*FSources)[Channel].Assign(static_cast<Bo_ns::IVAQClass*>(&Copy));
            }
        } else if (Row >= 0 && uint32_t(Row) < Count) {
            if (Undo != nullptr)
                Undo->SaveObject(Vector, u"Set", Caption, Source->GetText(true, true, false, false));
            Changed = (*FSources)[uint32_t(Row)].Assign(static_cast<Bo_ns::IVAQClass*>(Source));
        }
    } catch (...) {
        CloseEditStep(Undo, Caption, false);
        throw;
    }
    CloseEditStep(Undo, Caption, Changed);
    RefreshGUI(true);
    return Changed;
}

IAudioID* TEditControllerAudioSourceMC::DroppedSource(TVAQEditCtrlDragObject* DragObject) {
    if (DragObject == nullptr || DragObject->SourceController == this || DragObject->GetDragSrcObjs().size() != 1)
        return nullptr;
    if (DragObject->DropRow < 0 || DragObject->DropRow >= GetObjectCount() ||
        ElementOf(GetObjectAt(DragObject->DropRow)) == nullptr)
        return nullptr;
    IVAQEditObject* Dragged = DragObject->GetDragSrcObjs()[0].GetEditObject();
    return Dragged != nullptr ? dynamic_cast<IAudioID*>(Dragged) : nullptr;
}

void TEditControllerAudioSourceMC::AcceptDrop(TVAQEditCtrlDragObject* DragObject) {
    if (DragObject != nullptr)
        DragObject->Accepted = DroppedSource(DragObject) != nullptr;
}

bool TEditControllerAudioSourceMC::DropObjects(TVAQEditCtrlDragObject* DragObject) {
    IAudioID* Source = DroppedSource(DragObject);
    if (Source == nullptr)
        return false;
    const int32_t Row = DragObject->DropRow;
    LockGUI();
    bool Changed = false;
    try {
        ClearSelection();
        SelectIndex(Row);
        // While the view is locked the selection it gets back at the unlock is the reselection list: the drop row.
        Bo_ns::TObjectsList& Kept = GetSelectedList();
        Kept.Clear();
        Kept.push_back(GetRow(Row)->Entry);
        Changed = AssignSourceAt(Source, Row);
    } catch (...) {
        UnlockGUI();
        throw;
    }
    UnlockGUI();
    return Changed;
}

bool TEditControllerAudioSourceMC::IsFormatChange(TVAQEditControllerBase* Sender, int32_t ActionID,
                                                  TVAQEditCtrlDragObject* Parameters) {
    if (Sender == nullptr || Sender == this || ActionID != ecaSetProperty || Parameters == nullptr ||
        !Sender->IsControllerKind(LevelDetectKind))
        return false;
    return Parameters->GetParameter<UnicodeString>(u"PropertyName").UpperCase() == u"FORMAT";
}

void TEditControllerAudioSourceMC::DoOnNotifyActionState(TVAQEditControllerBase* Sender, int32_t ActionID,
                                                         uint8_t State, TVAQEditCtrlDragObject* Parameters) {
    if (State == eatActionSucceded && !FFormatLocked && IsFormatChange(Sender, ActionID, Parameters)) {
        GetSelectionIndices(FFormatSelection);
        FFormatSender = Sender;
        LockGUI();
        FFormatLocked = true;
        ClearObjectLists();
        // The detector keeps as many sources as its new format has (they stay where its properties point): each
        // is emptied, none removed.
        if (FSources != nullptr)
            for (uint32_t Index = 0; Index < FSources->Size(); ++Index)
                (*FSources)[Index].SetValue(0);
    } else if (State == eatActionDone && FFormatLocked && Sender == FFormatSender && ActionID == ecaSetProperty) {
        FFormatLocked = false;
        FFormatSender = nullptr;
        UpdateObjectsList();
        std::vector<int32_t> Kept;
        for (int32_t Row : FFormatSelection)
            if (Row < GetObjectCount())
                Kept.push_back(Row);
        std::vector<int32_t> Old;
        GetSelectionIndices(Old);
        SetSelectionIndices(Kept, Old, true);
        FFormatSelection.clear();
        UnlockGUI();
    }
    TEditControllerPXBOBase::DoOnNotifyActionState(Sender, ActionID, State, Parameters);
}

} // namespace Pxd_ns
