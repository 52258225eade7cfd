// The channel snapshot storage position controller.
#include "VAQPXLogic/Mixer/CtrlChSnapPos.h"

#include "Platform/Format.h"
#include "VAQData/Core/BlockContainerIntf.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Edit/UndoManager.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Base/PXObjectVec.h"
#include "VAQPXData/Intf/AudioIntf.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXLogic/PX/ListControllerShape.h"
#include "VAQUtil/VAQInfoFormatter.h"

namespace Pxd_ns {

using namespace EC_ns;

namespace {

const TECActionSet& ChSnapPosActions() {
    static const TECActionSet Set = MakeActionSet({ecaMultiSelect});
    return Set;
}

} // namespace

TEditControllerChSnapPos::TEditControllerChSnapPos(IVAQEC_Container* Container, TVAQEditCtrlBaseInit* Init)
    : TEditControllerPXBOBase(Container, Init),
      FPlaceholders(std::make_unique<TPXObjectVec>(FindPXClassID("TSnapshotPosition"), nullptr, 0, u"Vector", 0)) {
    EnabledActions() |= ChSnapPosActions();
}

TEditControllerChSnapPos::~TEditControllerChSnapPos() {
    // No row may point at a placeholder once they are gone.
    ClearObjectLists();
}

bool TEditControllerChSnapPos::CheckContext(Bo_ns::IBlockObject*& Context) {
    if (!TEditControllerPXBOBase::CheckContext(Context))
        return false;
    return Context == nullptr || dynamic_cast<IBaseDevice*>(Context) != nullptr;
}

bool TEditControllerChSnapPos::InitContext(TVAQEditControllerBase*) {
    auto* Device = dynamic_cast<IBaseDevice*>(GetContext());
    auto* Object = Device != nullptr ? dynamic_cast<IPXObject*>(Device) : nullptr;
    const int32_t Read = Object != nullptr ? Object->GetConst(u"RESOURCE.MAX_CHANNEL_SETUPS", nullptr, 0, 0) : 0;
    uint32_t Limit = Read > 0 ? static_cast<uint32_t>(Read) : 0u;
    if (Limit > MaxPositions) {
        Vaqinfo_ns::InfoFormatter().Print(LogWarn, u"Ch snapshot positions: RESOURCE.MAX_CHANNEL_SETUPS %u taken as %u",
                                          Limit, MaxPositions);
        Limit = MaxPositions;
    }
    const bool Changed = Device != FDevice || Limit != FLimit;
    FDevice = Device;
    FLimit = Limit;
    if (Changed) {
        ClearObjectLists();
        ClearSelection(false);
        FPlaceholders->Resize(FLimit);
        FPlaceholders->RecalcIDs(0);
    }
    return Changed;
}

bool TEditControllerChSnapPos::IsActionEnabled(int32_t ActionID, TVAQEditCtrlDragObject* DragObject) {
    if (ActionID != ecaMultiSelect)
        return TEditControllerPXBOBase::IsActionEnabled(ActionID, DragObject);
    return OnIsActionEnabled ? OnIsActionEnabled(this, ActionID, true) : true;
}

void TEditControllerChSnapPos::FillObjectList(Bo_ns::TObjectsList& List, const Bo_ns::TListObject*, uint16_t Level) {
    if (Level != 0 || FDevice == nullptr)
        return;
    Bo_ns::IBOBaseVector* Records = FDevice->GetSnapshotPositionVector();
    for (uint32_t Index = 0, Count = FPlaceholders->Size(); Index < Count; ++Index) {
        Bo_ns::IBlockObject* Placeholder = FPlaceholders->GetByIndex(Index);
        if (Placeholder == nullptr)
            continue;
        Bo_ns::IBlockObject* Record = Records != nullptr ? Records->GetByID(Placeholder->GetID()) : nullptr;
        Bo_ns::IBlockObject* Row = Record != nullptr ? Record : Placeholder;
        List.push_back(Bo_ns::TListObject(Row, Row->GetID()));
    }
}

UnicodeString TEditControllerChSnapPos::GetCellText(Bo_ns::IVAQEditObject* Row, int32_t Column) {
    const int32_t Index = IndexOfObject(Row);
    if (Index < 0)
        return {};
    switch (Column) {
    case 0:
        return Platform::Format(u"%d", Index + 1);
    case 2: {
        if (FDevice == nullptr)
            return {};
        std::vector<IPXObject*> Members;
        FDevice->ListChannelSetupMembers(static_cast<uint8_t>(Index), Members);
        UnicodeString Text;
        for (IPXObject* Member : Members) {
            if (!Text.empty())
                Text += u", ";
            Text += Member->AsEditObject()->GetLabel();
        }
        return Text;
    }
    default:
        return {};
    }
}

int32_t TEditControllerChSnapPos::GetCheckState(int32_t Row) {
    Bo_ns::IBOBaseVector* Records = FDevice != nullptr ? FDevice->GetSnapshotPositionVector() : nullptr;
    Bo_ns::IBlockObject* Record = Records != nullptr ? Records->GetByID(FRecordID) : nullptr;
    auto* Position = Record != nullptr ? dynamic_cast<ISnapshotPosition*>(Record) : nullptr;
    if (Position == nullptr || Row < 0 || Row >= GetObjectCount())
        return 0;
    return Position->IsSetupAllowed(static_cast<uint8_t>(Row)) ? 2 : 0;
}

void TEditControllerChSnapPos::OnCheckStateChanged(int32_t, int32_t State) {
    if (GetOptionFlag() != 0 || FDevice == nullptr)
        return;
    SetAllowed(State == 2);
}

bool TEditControllerChSnapPos::SetAllowed(bool Allowed) {
    static const UnicodeString Caption = u"Modify Ch Snapshot Storage Position";
    // The positions to set, read before the rows are emptied.
    std::vector<uint8_t> Positions;
    for (const Bo_ns::TListObject& Entry : GetSelectedList())
        Positions.push_back(static_cast<uint8_t>(Entry.id & 0xFF));
    Bo_ns::IUndoManager* Undo = GetUndoManager();
    if (Undo != nullptr)
        Undo->BeginEdit();
    bool Changed = false;
    LockGUI();
    try {
        if (ISnapshotPosition* Record = FDevice->GetSnapshotPosition(FRecordID))
            for (uint8_t Position : Positions)
                Changed |= Record->SetSetupAllowed(Position, Allowed);
        // The record may go, and a step that changed nothing is rolled back: no row may point at either.
        ClearObjectLists();
        FDevice->RemoveEmptySnapshotPosition(FRecordID);
        CloseEditStep(Undo, Caption, Changed);
    } catch (...) {
        ClearObjectLists();
        CloseEditStep(Undo, Caption, false);
        UpdateObjectsList();
        UnlockGUI();
        throw;
    }
    UpdateObjectsList();
    UnlockGUI();
    return Changed;
}

} // namespace Pxd_ns
