// The snapshot channel mapping controller.
#include "VAQPXLogic/Mixer/CtrlChMapping.h"

#include "Platform/Format.h"
#include "VAQData/Core/BlockContainerIntf.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Edit/UndoManager.h"
#include "VAQData/Values/BVVector.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Intf/AudioIntf.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/MixerIntf.h"
#include "VAQPXLogic/Framework/Visualizer.h"
#include "VAQPXLogic/Mixer/DeviceLists.h"
#include "VAQPXLogic/PX/ListControllerShape.h"

#include <unordered_set>

namespace Pxd_ns {

using namespace EC_ns;

namespace {

using TChannelIDs = Bo_ns::TBVVector<unsigned short>;

IMixerSnapshotChannel* SnapshotChannelOf(Bo_ns::IVAQEditObject* Row) {
    return Row != nullptr ? dynamic_cast<IMixerSnapshotChannel*>(Row) : nullptr;
}

TChannelIDs* IDsOf(IMixerSnapshotChannel* Channel) {
    Bo_ns::IBVBaseVector* IDs = Channel != nullptr ? Channel->GetChannelIDs() : nullptr;
    return IDs != nullptr ? dynamic_cast<TChannelIDs*>(IDs) : nullptr;
}

// Entry m of the snapshot channel; 0 past the end of its list.
uint16_t EntryOf(IMixerSnapshotChannel* Channel, uint32_t Mixer) {
    TChannelIDs* IDs = IDsOf(Channel);
    const unsigned short None = 0;
    return IDs != nullptr ? IDs->Get(Mixer, None) : uint16_t(0);
}

UnicodeString LabelOf(IFaderCh* Channel) {
    IPXObject* Object = Channel != nullptr ? Channel->AsPXObject() : nullptr;
    return Object != nullptr ? Object->AsEditObject()->GetLabel() : UnicodeString();
}

uint32_t IDOf(IFaderCh* Channel) {
    IPXObject* Object = Channel != nullptr ? Channel->AsPXObject() : nullptr;
    Bo_ns::IBlockObject* Block = Object != nullptr ? Object->AsBlockObject() : nullptr;
    return Block != nullptr ? Block->GetID() : 0;
}

} // namespace

void* TEditControllerChMapping::GetInterface(const Bo_ns::TVAQClassID& InterfaceID) {
    if (Bo_ns::IsSameClassID(InterfaceID, IVSTInplaceEdit::InterfaceID))
        return static_cast<IVSTInplaceEdit*>(this);
    return TEditControllerPXBOBase::GetInterface(InterfaceID);
}

bool TEditControllerChMapping::CheckContext(Bo_ns::IBlockObject*& Context) {
    if (!TEditControllerPXBOBase::CheckContext(Context))
        return false;
    if (Context == nullptr)
        return true;
    auto* Device = dynamic_cast<IBaseDevice*>(Context);
    return OfferDeviceList(Context, Device != nullptr ? Device->GetSnapshotChannelVector() : nullptr);
}

bool TEditControllerChMapping::InitContext(TVAQEditControllerBase*) {
    return TakeDeviceList(GetContext(), FVector, FDevice);
}

UnicodeString TEditControllerChMapping::GetCellText(Bo_ns::IVAQEditObject* Row, int32_t Column) {
    if (Row == nullptr)
        return {};
    if (Column == 0)
        return ListCellText(*this, Row, 0);
    if (Column == 1 || Column == -1)
        return Row->GetLabel();
    if (Column < 0)
        return {};
    const uint16_t ID = EntryOf(SnapshotChannelOf(Row), static_cast<uint32_t>(Column - 2));
    if (ID == 0)
        return u"(none)";
    IAudio* Audio = FDevice != nullptr ? FDevice->GetDeviceAudio() : nullptr;
    Bo_ns::IBOBaseVector* Channels = Audio != nullptr ? Audio->GetFaderChs() : nullptr;
    Bo_ns::IBlockObject* Found = Channels != nullptr ? Channels->GetByID(ID) : nullptr;
    auto* Channel = Found != nullptr ? dynamic_cast<IFaderCh*>(Found) : nullptr;
    return Channel != nullptr ? LabelOf(Channel) : UnicodeString(u"(unknown)");
}

bool TEditControllerChMapping::DoEditing(int32_t Row, int32_t Column) {
    return Column >= 1 && SnapshotChannelOf(GetObjectAt(Row)) != nullptr;
}

TECInplaceEditor TEditControllerChMapping::DoCreateEditor(int32_t Row, int32_t Column) {
    TECInplaceEditor Editor;
    Bo_ns::IVAQEditObject* Object = GetObjectAt(Row);
    IMixerSnapshotChannel* Channel = SnapshotChannelOf(Object);
    if (Channel == nullptr || Column < 1)
        return Editor;
    if (Column == 1) {
        Editor.Kind = TECInplaceEditor::iekText;
        Editor.Initial = Object->GetLabel();
        Editor.MaxLength = MaxLabelLength;
        return Editor;
    }
    const auto Mixer = static_cast<uint32_t>(Column - 2);
    Editor.Kind = TECInplaceEditor::iekList;
    Editor.Items.push_back({u"(none)", 0});
    Editor.Selected = 0;
    IVirtualMixer* Target = FDevice != nullptr ? FDevice->GetVirtualMixerAt(Mixer) : nullptr;
    if (Target == nullptr)
        return Editor;
    // The ids the other rows hold in this column, gathered once.
    std::unordered_set<uint16_t> Used;
    for (int32_t Other = 0, Count = GetObjectCount(); Other < Count; ++Other)
        if (Other != Row)
            if (const uint16_t ID = EntryOf(SnapshotChannelOf(GetObjectAt(Other)), Mixer); ID != 0)
                Used.insert(ID);
    const uint16_t Current = EntryOf(Channel, Mixer);
    for (uint32_t Index = 0, Count = Target->GetFaderChCount(); Index < Count; ++Index) {
        IFaderCh* Fader = Target->GetFaderChAt(Index);
        const uint32_t ID = IDOf(Fader);
        if (ID == 0 || ID > 0xFFFF || Used.count(static_cast<uint16_t>(ID)) != 0)
            continue;
        if (ID == Current)
            Editor.Selected = static_cast<int32_t>(Editor.Items.size());
        Editor.Items.push_back({LabelOf(Fader), static_cast<int32_t>(ID)});
    }
    return Editor;
}

void TEditControllerChMapping::OnCellDblClick(int32_t Row, int32_t Column) {
    if (!DoEditing(Row, Column))
        return;
    if (TVisualizerBase* View = GetVisualizer())
        if (void* Found = View->GetViewInterface(IVAQTreeViewEditor::InterfaceID))
            static_cast<IVAQTreeViewEditor*>(Found)->EditCell(Row, Column);
}

void TEditControllerChMapping::DoEditChanged(int32_t Row, int32_t Column, const TECInplaceResult& Result) {
    Bo_ns::IVAQEditObject* Object = GetObjectAt(Row);
    if (SnapshotChannelOf(Object) == nullptr || Column < 1)
        return;
    LockGUI();
    if (Column == 1) {
        static const UnicodeString Caption = u"Rename MX Snapshot Channel Mapping";
        Bo_ns::IUndoManager* Undo = GetUndoManager();
        if (Undo != nullptr)
            Undo->BeginEdit();
        bool Renamed = false;
        try {
            Renamed = Object->SetLabel(Result.Text);
        } catch (...) {
            CloseEditStep(Undo, Caption, false);
            UnlockGUI();
            throw;
        }
        CloseEditStep(Undo, Caption, Renamed);
        if (Renamed)
            UpdateRowText(Row);
    } else if (Result.Index >= 0 && Result.Value >= 0 && Result.Value <= 0xFFFF) {
        SetMapping(static_cast<uint32_t>(Column - 2), static_cast<uint16_t>(Result.Value));
    }
    UnlockGUI();
}

bool TEditControllerChMapping::SetMapping(uint32_t Mixer, uint16_t Value) {
    // A device has at most 255 mixers: no entry lies beyond them.
    if (GetOptionFlag() != 0 || Mixer >= MaxMixers)
        return false;
    static const UnicodeString Caption = u"Set MX Snapshot Channel Mapping";
    Bo_ns::IUndoManager* Undo = GetUndoManager();
    if (Undo != nullptr)
        Undo->BeginEdit();
    bool Changed = false;
    try {
        // The selection may change while entries are written: walk a copy.
        std::vector<IMixerSnapshotChannel*> Rows;
        for (const Bo_ns::TListObject& Entry : GetSelectedList())
            if (auto* Channel = dynamic_cast<IMixerSnapshotChannel*>(ToBlockObject(&Entry)))
                Rows.push_back(Channel);
        for (IMixerSnapshotChannel* Channel : Rows) {
            TChannelIDs* IDs = IDsOf(Channel);
            if (IDs == nullptr || EntryOf(Channel, Mixer) == Value)
                continue;
            if (Undo != nullptr)
                Undo->SaveObject(IDs, u"MX Snapshot Channel Mapping", {}, {});
            if (IDs->Size() <= Mixer)
                IDs->Resize(Mixer + 1, static_cast<unsigned short>(0));
            IDs->Update(Mixer, Value);
            Changed = true;
        }
    } catch (...) {
        CloseEditStep(Undo, Caption, false);
        throw;
    }
    CloseEditStep(Undo, Caption, Changed);
    if (Changed)
        UpdateObjectsList();
    return Changed;
}

} // namespace Pxd_ns
