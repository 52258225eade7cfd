// The unit edit controller's side of the parts browser: the browser link, the compatible-parts filter runs, placing a
// part into the device, whether a part may be placed, and the selectable modes of the selected unit.
#include "Components/VAQPXControls/Core/VAQUnitPainter/UnitEditController.h"

#include "HWDB/Core/HWDBQueriesIntf.h"
#include "HWDB/Core/HWInfoIntf.h"
#include "HWDB/Core/HWInfoObject.h"
#include "HWDB/Core/HWPartInfoIntf.h"
#include "HWDB/Records/HWPartInfo.h"
#include "Platform/Format.h"
#include "VAQData/Properties/VAQPropertyManager.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/IO/IOChannel.h"
#include "VAQPXData/IO/IOUnit.h"
#include "VAQPXData/Intf/AudioIntf.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/ModelPorts.h"

#include <algorithm>

namespace Pxd_ns {

// ---- the filter hold of a unit edit

TUECPartsFilterHold::TUECPartsFilterHold(TVAQUnitEditController& Controller) : FController(Controller) {
    TUECFilterCompat* Task = Controller.GetFilterTask();
    FRestart = Task->GetExecutor() != nullptr && !Task->IsCancelled();
    Controller.CancelPartsFilter();
}

TUECPartsFilterHold::~TUECPartsFilterHold() {
    if (!FRestart)
        return;
    try {
        FController.UpdatePartsBrowse(true);
    } catch (...) {
        // The edit's own failure, if any, is what the caller hears; the browser keeps an empty set.
    }
}

// ---- the browser link

void TVAQUnitEditController::SetPartsBrowseView(TVAQPartsBrowseViewInterf* View) {
    if (View == FPartsBrowseView)
        return;
    // A run filters the old browser's list: it is not handed to the new one.
    CancelPartsFilter();
    if (FPartsBrowseView != nullptr)
        FPartsBrowseView->SetCallback(nullptr);
    FPartsBrowseView = View;
    if (View != nullptr)
        View->SetCallback(this);
}

void TVAQUnitEditController::ShutdownPartsBrowse() {
    FFilterTask.Detach();
    if (FPartsBrowseView != nullptr)
        FPartsBrowseView->SetCallback(nullptr);
    FPartsBrowseView = nullptr;
}

void TVAQUnitEditController::OnPartsBrowseViewShutdown(TVAQPartsBrowseViewInterf* View) {
    if (View == nullptr || View != FPartsBrowseView)
        return;
    // The view that goes is not called back.
    CancelPartsFilter();
    FPartsBrowseView = nullptr;
}

void TVAQUnitEditController::SetItemStatusMask(uint32_t Mask) {
    if (Mask == FItemStatusMask)
        return;
    FItemStatusMask = Mask;
    PartsBrowseChanged();
}

void TVAQUnitEditController::SetAsyncService(Vaqasync_ns::IVAQAsyncService* Service) {
    FAsyncService = Service;
    AttachFilterTask();
}

// ---- part drags

void TVAQUnitEditController::OnPartDragBegin(const TPartIDModeID& Part) {
    bool Update = false, Handled = false;
    HandlePartDragBegin(Part, Update, Handled);
    if (Update)
        UpdateViews();
}

void TVAQUnitEditController::OnPartDragCancel(const TPartIDModeID& Part) {
    bool Update = false, Handled = false;
    HandlePartDragCancel(Part, Update, Handled);
    if (Update)
        UpdateViews();
}

void TVAQUnitEditController::OnPartDragEnd(const TPartIDModeID& Part) {
    bool Update = false, Handled = false;
    HandlePartDragEnd(Part, Update, Handled);
    if (Update)
        UpdateViews();
}

// ---- filter runs

void TVAQUnitEditController::RequestCompatibleParts(const TPartIDModeIDs&, TPartIDModeIDs& Out) {
    Out.clear();
    UpdatePartsBrowse(true);
}

void TVAQUnitEditController::UpdatePartsBrowse(bool RestartOnly) {
    if (FPartsBrowseView == nullptr)
        return;
    if (RestartOnly) {
        FFilterTask.Start(false);
        return;
    }
    TPartIDModeIDs Out;
    RequestCompatibleParts(FPartsBrowseView->GetParts(), Out);
    if (FPartsBrowseView != nullptr)
        FPartsBrowseView->SetCompatibleParts(Out);
}

void TVAQUnitEditController::FilterCompatibleParts(const TPartIDModeIDs& In, TPartIDModeIDs& Out) {
    // The background run stops for this one and starts again after it.
    TUECPartsFilterHold Hold(*this);
    // A task of its own: the background task's queues belong to its runs.
    TUECFilterCompat Task(this);
    Out.clear();
    Task.RunOn(In, Out);
}

// ---- placing parts

bool TVAQUnitEditController::PlacePart(TVAQPartsBrowseViewInterf* View, uint32_t TypeID, uint32_t PFBs) {
    FPlacePartError.clear();
    auto Refuse = [this, View](const UnicodeString& Text) {
        FPlacePartError = Text;
        if (View != nullptr)
            View->ShowError(Text);
        return false;
    };
    if (FDevice == nullptr)
        return Refuse(UnicodeString());
    auto* DeviceObject = dynamic_cast<IPXObject*>(FDevice);
    const UnicodeString DeviceName = DeviceObject != nullptr ? DeviceObject->GetName() : UnicodeString();
    const uint32_t DeviceID = FDevice->GetDeviceID();
    TUECSelectedIdent Placed;
    Placed.Addr.DeviceID = static_cast<uint8_t>(DeviceID);
    Placed.Kind = 1;
    IIOUnit* Selected = FSelectedUnit;
    const uint16_t SelectedID = Selected != nullptr ? static_cast<uint16_t>(Selected->GetUnitBlockID()) : 0;
    const uint16_t SelectedPort = FData->SelectedIdent.Addr.PortOrItem;
    if (Selected == nullptr) {
        TPartIDModeIDs Out;
        FilterCompatibleParts({{TypeID, PFBs, nullptr}}, Out);
        const auto Matches = std::count_if(Out.begin(), Out.end(), [&](const TPartIDModeID& Part) {
            return Part.TypeID == TypeID && Part.PFBs == PFBs;
        });
        if (Matches != 1)
            return Refuse(Platform::Format(
                u"The given hw-part type,mode(%u,%u) is not compatibel to the current device(%s) id(%u).", TypeID, PFBs,
                DeviceName, DeviceID));
    } else if (!FDevice->Connectable(Selected, TypeID, PFBs)) {
        return Refuse(
            Platform::Format(u"The selected iounit(%hu) is not connectable to the given hw-part type,mode(%u,%u).",
                             SelectedID, TypeID, PFBs));
    }
    enum { kPlaced, kNotAdded, kNotConnected } Outcome = kPlaced;
    uint16_t NewID = 0;
    const bool Done = AsOneStep(u"Place Part", [&] {
        IIOUnit* N = AddUnitInMode(TypeID, PFBs);
        if (N == nullptr) {
            Outcome = kNotAdded;
            return false;
        }
        NewID = static_cast<uint16_t>(N->GetUnitBlockID());
        Placed.Addr.UnitID = NewID;
        if (Selected == nullptr)
            return true;
        const bool Connected = SelectedPort == 0 ? FDevice->ConnectUnits(N, Selected)
                                                 : FDevice->ConnectUnitsAtPort(N, Selected, SelectedPort);
        if (!Connected) {
            Outcome = kNotConnected;
            return false;
        }
        Placed.Addr.PortOrItem = N->GetPortOf(Selected);
        return true;
    });
    if (!Done) {
        // The step's rollback takes the new unit away; without an undo manager it is deleted here.
        if (IIOUnit* Left = NewID != 0 ? FDevice->GetIOUnitByID(NewID) : nullptr)
            FDevice->DeleteIOUnit(Left);
        if (Outcome == kNotConnected)
            return Refuse(Platform::Format(u"The given hw-part type,mode(%u,%hu) could not be connected to the current "
                                           u"selected unit,port(%hu,%hu).",
                                           TypeID, PFBs, SelectedID, SelectedPort));
        return Refuse(
            Platform::Format(u"The given hw-part type(%u) could not be added to the current device(%s) id(%u).", TypeID,
                             DeviceName, DeviceID));
    }
    Changed(nullptr);
    UpdateViews();
    SetSelectedUnit(Placed, false);
    return true;
}

bool TVAQUnitEditController::IsPartPlaceable(Hwinfo_ns::IHWPartInfo* Part, uint32_t PFBs) {
    auto* Record = dynamic_cast<Hwinfo_ns::THWPartInfo*>(Part);
    if (FDevice == nullptr || Record == nullptr)
        return false;
    if ((FDevice->GetUnitOfClass(u"CONTROLLER") == nullptr && Record->IsCoreUnit()) ||
        Record->HasNoInsertConnectInterface())
        return true;
    // As a top-level unit with a free port that fits would be found, with the part's interfaces listed once for all
    // units and each unit's kept for the next part.
    Hwinfo_ns::IHWDBQueries& Queries = GetHWDBQueries();
    Bo_ns::TObjectsList Theirs;
    if (Hwinfo_ns::IHWInfo* Info = Queries.GetPartInfo(Record->GetTypeID()))
        Queries.ListInterfaces(Info, PFBs, &Theirs, nullptr);
    if (Theirs.empty())
        return false;
    return FindTopLevelUnit(
               [&](IIOUnit* Unit) { return FDevice->ConnectableByPorts(Unit, UnitPortsOf(Unit), Theirs); }) != nullptr;
}

const Bo_ns::TObjectsList& TVAQUnitEditController::UnitPortsOf(IIOUnit* Unit) {
    const uint64_t Generation = Hwinfo_ns::GetHWDefinitionsGeneration();
    if (Generation != FUnitPortsGeneration) {
        FUnitPorts.clear();
        FUnitPortsGeneration = Generation;
    }
    auto* Own = TIOUnit::AsIOUnit(Unit);
    Hwinfo_ns::IHWInfo* Part = Own != nullptr ? Own->GetPartInfo() : nullptr;
    const uint32_t Mode = Own != nullptr ? Own->GetModeBits() : 0;
    auto [It, Made] = FUnitPorts.try_emplace({Part, Mode});
    if (Made && Part != nullptr)
        GetHWDBQueries().ListInterfaces(Part, Mode, &It->second, nullptr);
    return It->second;
}

// ---- modes of the selected unit

namespace {

// The position of the last channel of I/O type 1 or 3 of the unit that feeds a fader channel, among those
// channels; -1 when none does.
int32_t UECLastUsedChannel(IBaseDevice* Device, TIOUnit* Unit) {
    IAudio* Audio = Device != nullptr ? Device->GetDeviceAudio() : nullptr;
    TPXObjectVec* Channels = Unit != nullptr ? Unit->GetChannels() : nullptr;
    if (Audio == nullptr || Channels == nullptr)
        return -1;
    int32_t Position = -1, Last = -1;
    for (uint32_t Index = 0; Index < Channels->Size(); ++Index) {
        auto* Channel = dynamic_cast<TIOChannel*>(Channels->GetByIndex(Index));
        if (Channel == nullptr || (Channel->GetIOType() != 1 && Channel->GetIOType() != 3))
            continue;
        ++Position;
        if (Audio->FindFaderChannelBySource(Channel) != nullptr)
            Last = Position;
    }
    return Last;
}

} // namespace

int32_t TVAQUnitEditController::FilterUnitModes(Bo_ns::TObjectsList* Modes) {
    constexpr int32_t kDone = 3;
    auto* Unit = TIOUnit::AsIOUnit(FSelectedUnit);
    Hwinfo_ns::IHWInfo* Part = Unit != nullptr ? Unit->GetPartInfo() : nullptr;
    if (Modes == nullptr || Part == nullptr)
        return kDone;
    Hwinfo_ns::IHWDBQueries& Queries = GetHWDBQueries();
    Queries.ListPartModes(Part, Modes);
    Bo_ns::TObjectsList Switchable(nullptr, u"SWPM_Parts");
    Queries.KeyTerms(u"DEVICELINK_PARTTYPES_MODESWITCH", &Switchable);
    const uint32_t UnitMode = Unit->GetModeBits();
    IPXHWDBPort* Port = GetHWDBPort();
    // A mode stays when the unit's mode bits select it, or when it has no condition or one that holds for the unit.
    auto Stays = [&](const Bo_ns::TListObject& Entry) {
        auto* Record = Entry.GetObject<Hwinfo_ns::IHWInfo>();
        Hwinfo_ns::IHWPartMode* Mode = Hwinfo_ns::AsPartMode(Record);
        if (Mode == nullptr)
            return false;
        const uint32_t Filter = Mode->GetBitFilter();
        if ((Mode->GetActiveFctBlockBits() & Filter) == (UnitMode & Filter))
            return true;
        Bo_ns::IVAQPropertyManager* Properties = Record->GetPropertyManagerIntf();
        const UnicodeString Condition =
            Properties != nullptr ? Properties->GetPropText(u"Condition", nullptr, u"") : UnicodeString();
        if (Condition.IsEmpty())
            return true;
        int32_t Value = Hwinfo_ns::HWUndefined;
        if (Port == nullptr || !Port->Evaluate(Condition, Unit, Value))
            Value = Hwinfo_ns::HWUndefined;
        return Value != 0 && Value != Hwinfo_ns::HWUndefined;
    };
    for (auto It = Modes->begin(); It != Modes->end();)
        It = Stays(*It) ? It + 1 : Modes->Erase(It);
    if (!Switchable.HasID(Unit->GetPartNumber()))
        return kDone;
    const int32_t Last = UECLastUsedChannel(FDevice, Unit);
    if (Last < 0)
        return kDone;
    for (Bo_ns::TListObject& Entry : *Modes) {
        Hwinfo_ns::IHWPartMode* Mode = Hwinfo_ns::AsPartMode(Entry.GetObject<Hwinfo_ns::IHWInfo>());
        if (Mode == nullptr)
            continue;
        Bo_ns::TObjectsList Signals(nullptr, u"PMSW_Sigs");
        Queries.ListSignals(Part, Mode->GetActiveFctBlockBits(), &Signals, 0x80000000);
        if (Signals.size() != 1)
            continue;
        Bo_ns::TObjectsList ChannelsOfSignal(nullptr, u"PMSW_Chs");
        const int32_t Count =
            Queries.ListSignalChannels(Signals[0].GetObject<Hwinfo_ns::IHWInfo>(), &ChannelsOfSignal, nullptr);
        if (Count < 1 || 2 * Count - 1 < Last)
            Entry.tag = 1;
    }
    return kDone;
}

} // namespace Pxd_ns
