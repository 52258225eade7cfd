// The monitor-set controller: the set's logic ids as rows, drops and pastes, and the live states of the consoles.
#include "VAQPXLogic/Logic/CtrlLogicMonitorSet.h"

#include "Components/Controls/Core/BaseControl/VAQCanvas.h"
#include "Platform/Beep.h"
#include "Platform/Format.h"
#include "Platform/Messages.h"
#include "Shared/Services/PX5AppMessages.h"
#include "Shared/Services/VAQApp.h"
#include "VAQClientComponent/DeviceInfo.h"
#include "VAQData/Core/BlockContainerIntf.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Core/BlockValue.h"
#include "VAQData/Edit/UndoManager.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Base/PXObjectVec.h"
#include "VAQPXData/Ids/LogicID.h"
#include "VAQPXData/Intf/LogicIntf.h"
#include "VAQPXData/Intf/PXProjectIntf.h"
#include "VAQPXLogic/Framework/ECAppLink.h"
#include "VAQPXLogic/Framework/ECDragObject.h"
#include "VAQPXLogic/Framework/EditClipboard.h"
#include "VAQPXLogic/Framework/Visualizer.h"
#include "VAQPXLogic/Logic/CtrlLogicFct.h"
#include "VAQPXLogic/Logic/LogicMonitorStates.h"
#include "VAQPXLogic/PX/ListControllerShape.h"

namespace Pxd_ns {

using namespace EC_ns;
using Vaqcslib_ns::VAQCANBlock;
using VaqNetDevice_ns::TVaqNetDeviceConnection;

namespace {

const TECActionSet& LogicMonitorSetActions() {
    static const TECActionSet Set =
        MakeActionSet({ecaAdd, ecaPaste, ecaDelete, ecaMultiSelect, TEditControllerLogicMonitorSet::ecaSourceAdd});
    return Set;
}

// The flag word of the monitor's placeholder logic id.
constexpr uint32_t MonitorPlaceholderFlags = 8;

// A logic id's text that names its device.
UnicodeString NameOf(TLogicID& ID) {
    return ID.GetText(true, false, nullptr);
}

} // namespace

TEditControllerLogicMonitorSet::TEditControllerLogicMonitorSet(IVAQEC_Container* Container, TVAQEditCtrlBaseInit* Init)
    : TVAQEditControllerBlockValue(Container, Init), FData(std::make_unique<TEditControllerLogicMonitorSetData>()) {
    if (Vaqapp::IVAQApp* App = GetECApplication())
        App->SetMessageDispatching(Vaqapp::VAQ_WM_PX5APP_DEVICES_CHANGED, GetMessageWindow(), true, true);
    EnabledActions() |= LogicMonitorSetActions();
}

TEditControllerLogicMonitorSet::~TEditControllerLogicMonitorSet() {
    // Nothing of a connection may reach the record once it is gone: the connections go first.
    FData->CloseConnections();
    if (Vaqapp::IVAQApp* App = GetECApplication())
        App->SetMessageDispatching(Vaqapp::VAQ_WM_PX5APP_DEVICES_CHANGED, GetMessageWindow(), false, true);
    SetScrollByTime(false);
    FData.reset();
    FreePlaceholder();
}

void* TEditControllerLogicMonitorSet::GetInterface(const Bo_ns::TVAQClassID& InterfaceID) {
    if (Bo_ns::IsSameClassID(InterfaceID, IVAQLogicTreeDest::InterfaceID))
        return static_cast<IVAQLogicTreeDest*>(this);
    return TVAQEditControllerBlockValue::GetInterface(InterfaceID);
}

// ---- context and rows

Bo_ns::IBlockObject* TEditControllerLogicMonitorSet::ContextFromRemote(Bo_ns::IBlockObject* Selected, bool& Handled) {
    Bo_ns::IBlockObject* Default = TVAQEditControllerBlockValue::ContextFromRemote(Selected, Handled);
    auto* Set = dynamic_cast<IPXLogicMonitorSet*>(Selected);
    Bo_ns::IBVBaseVector* IDs = Set != nullptr ? Set->GetLogicIDs() : nullptr;
    if (IDs == nullptr)
        return Default;
    Handled = true;
    return IDs->GetBlockObjectIntf2();
}

bool TEditControllerLogicMonitorSet::InitContext(TVAQEditControllerBase*) {
    StopMonitoring();
    return true;
}

void TEditControllerLogicMonitorSet::BindUndoManager() {
    FProjectUndo = nullptr;
    for (Bo_ns::IBlockObject* Up = GetContext(); Up != nullptr; Up = Up->GetParent()) {
        if (auto* Object = dynamic_cast<TPXObject*>(Up)) {
            FProjectUndo = Object->GetUndoManager();
            return;
        }
        if (auto* Vector = dynamic_cast<IPXObjectVec*>(Up)) {
            FProjectUndo = Vector->GetUndoManager();
            return;
        }
    }
}

Bo_ns::IUndoManager* TEditControllerLogicMonitorSet::GetUndoManager() {
    return FProjectUndo != nullptr ? FProjectUndo : TVAQEditControllerBlockValue::GetUndoManager();
}

void TEditControllerLogicMonitorSet::FillObjectList(Bo_ns::TObjectsList& List, const Bo_ns::TListObject* Parent,
                                                    uint16_t Level) {
    Bo_ns::IBlockObject* Context = GetContext();
    if (Context == nullptr || Parent != nullptr || Level != 0)
        return;
    TVAQEditControllerBlockValue::FillObjectList(List, Parent, Level);
    auto* Owner = dynamic_cast<IPXObject*>(Context->GetParent());
    IPXProject* Project = Owner != nullptr ? Owner->GetProject() : nullptr;
    IPXObject* Root = Project != nullptr ? Project->AsPXO() : nullptr;
    FProjectID =
        Root != nullptr
            ? VaqNetDevice_ns::PackProjectID(Root->AsPropertyManager()->GetPropText(u"ProjectID", nullptr, u""))
            : 0;
    StartMonitoring(int32_t(List.size()));
}

TLogicID* TEditControllerLogicMonitorSet::LogicIDAt(int32_t Row) const {
    auto* Self = const_cast<TEditControllerLogicMonitorSet*>(this);
    Bo_ns::IBVBaseVector* Vector = Self->GetEditedVector();
    if (Vector == nullptr || Row < 0 || uint32_t(Row) >= Vector->Size())
        return nullptr;
    return dynamic_cast<TLogicID*>(Vector->GetValueAt(uint32_t(Row)));
}

void TEditControllerLogicMonitorSet::DoInitOptions() {
    SetOption(ecoDrawCellText);
}

// ---- texts and drawing

UnicodeString TEditControllerLogicMonitorSet::GetCellText(Bo_ns::IVAQEditObject* Row, int32_t Column) {
    auto* ID = dynamic_cast<TLogicID*>(Row);
    if (ID == nullptr)
        return UnicodeString();
    switch (Column) {
    case 0: {
        const int32_t Index = IndexOfObject(Row);
        return Index < 0 ? UnicodeString() : Platform::Format(u"%d", Index + 1);
    }
    case 1:
        return NameOf(*ID);
    case 2:
    case 3: {
        const uint8_t State = GetState(ID->GetValue());
        return State == LogicStateUnknown ? UnicodeString(u"?") : Platform::Format(u"%d", int32_t(State));
    }
    default:
        return UnicodeString();
    }
}

void TEditControllerLogicMonitorSet::DrawCellText(Bo_ns::IVAQEditObject* Row, Vaqpaint_ns::IVAQCanvas& Canvas,
                                                  int32_t Column, const UnicodeString&, const Platform::TRect& Cell,
                                                  bool& DefaultDraw) {
    if (Column != 3)
        return;
    auto* ID = dynamic_cast<TLogicID*>(Row);
    if (ID != nullptr && FData->History.contains(ID->GetValue())) {
        const uint8_t Last = FData->BuildGraph(ID->GetValue(), Cell, FLastSampleTime, FData->Points);
        Canvas.SetPen(Platform::clWindowText, 1);
        Canvas.SetBrush(Last == LogicStateUnknown ? Platform::clSilver : Platform::clWindowText);
        Canvas.SetPenStyle(Vaqpaint_ns::TPenStyle::Clear);
        Canvas.Polygon(FData->Points);
        Canvas.SetPenStyle(Vaqpaint_ns::TPenStyle::Solid);
    }
    if (Cell.left <= FCursorX && FCursorX <= Cell.right) {
        Canvas.SetPenStyle(Vaqpaint_ns::TPenStyle::Dotted);
        Canvas.SetPenMode(Vaqpaint_ns::TPenMode::Xor);
        Canvas.Line({FCursorX, Cell.bottom}, {FCursorX, Cell.top});
        Canvas.SetPenMode(Vaqpaint_ns::TPenMode::Copy);
        Canvas.SetPenStyle(Vaqpaint_ns::TPenStyle::Solid);
    }
    DefaultDraw = false;
}

// ---- actions

bool TEditControllerLogicMonitorSet::IsActionEnabled(int32_t ActionID, TVAQEditCtrlDragObject* DragObject) {
    const bool Room = GetContext() != nullptr && GetObjectCount() < IDLimit;
    bool Enabled;
    switch (ActionID) {
    case ecaAdd:
    case ecaSourceAdd:
        Enabled = Room;
        break;
    case ecaPaste:
        Enabled = Room && SyncAppLink();
        break;
    case ecaDelete:
        Enabled = GetContext() != nullptr && !GetSelectedList().empty();
        break;
    case ecaMultiSelect:
        Enabled = true;
        break;
    default:
        return TVAQEditControllerBlockValue::IsActionEnabled(ActionID, DragObject);
    }
    return OnIsActionEnabled ? OnIsActionEnabled(this, ActionID, Enabled) : Enabled;
}

bool TEditControllerLogicMonitorSet::CanPaste() {
    static const Bo_ns::TVAQClassID* const LogicIDClass = FindPXClassID("TLogicID");
    return ClipboardHoldsClass(LogicIDClass);
}

void TEditControllerLogicMonitorSet::RegisterActions() {
    TVAQEditControllerBase* Self = this;
    AddAction(ecaSourceAdd, u"ECA_SRCADD", u"Add Logic...",
              [this](Platform::TCustomAction* Sender) { OnSourceSelect(Sender); });
    AddAction(ecaDelete, u"ECA_SRCDEL", u"Remove Logic",
              [Self](Platform::TCustomAction* Sender) { Self->OnActionExecuteNavigate(Sender); });
    AddAction(
        ecaPaste, u"ECA_SRCPASTE", u"Paste",
        [Self](Platform::TCustomAction* Sender) { Self->OnActionExecuteB(Sender); }, ShortCutPaste);
}

void TEditControllerLogicMonitorSet::OnSourceSelect(Platform::TCustomAction*) {
    TVAQEditCtrlDragObject* Parameters = GetDragObject(ecaSourceAdd);
    // The picker reads a controller's destination as the logic-id interface.
    SendToECApp(Vaqapp::VAQ_WM_LINK_LOGIC_PICKER, reinterpret_cast<WPARAM>(Parameters),
                reinterpret_cast<LPARAM>(GetLogicIDDest()));
}

ILogicID* TEditControllerLogicMonitorSet::GetLogicIDDest() {
    // The placeholder lives as long as the controller and belongs to no object: the logic picker may hold it as its
    // destination after the set it was made for is relisted, deleted or closed with its project. Without an owner it
    // asks for what a set would: a place of no device.
    if (!FPlaceholder && GetContext() != nullptr)
        FPlaceholder = std::make_unique<TLogicID>(nullptr, nullptr, UnicodeString(), MonitorPlaceholderFlags);
    return FPlaceholder.get();
}

void TEditControllerLogicMonitorSet::FreePlaceholder() {
    FreePlaceholderLogicID(FPlaceholder);
}

void TEditControllerLogicMonitorSet::DoAfterExecuteAction(int32_t ActionID, TVAQEditCtrlDragObject* Parameters,
                                                          bool Succeeded) {
    TVAQEditControllerBlockValue::DoAfterExecuteAction(ActionID, Parameters, Succeeded);
    if (ActionID == ecaPaste || ActionID == ecaDelete)
        SetContext(GetContext(), 1, GetRmtEC());
}

// ---- drops

TLogicID* TEditControllerLogicMonitorSet::DraggedLogicID(TVAQEditCtrlDragObject* DragObject) {
    if (DragObject == nullptr || DragObject->GetDragSrcObjs().size() != 1)
        return nullptr;
    return dynamic_cast<TLogicID*>(DragObject->GetDragSrcObjs()[0].GetEditObject());
}

void TEditControllerLogicMonitorSet::AcceptDrop(TVAQEditCtrlDragObject* DragObject) {
    if (DragObject == nullptr)
        return;
    DragObject->Accepted = false;
    TLogicID* Dragged = DraggedLogicID(DragObject);
    if (Dragged == nullptr)
        return;
    TVisualizerBase* Visualizer = GetVisualizer();
    TVAQViewControl* OwnView = Visualizer != nullptr ? Visualizer->GetViewControl() : nullptr;
    // Rows dragged within this view are refused; the logic sources window drops into this controller's own drag
    // object of action 100.
    const bool OwnRows = (DragObject->Control != nullptr && DragObject->Control == OwnView) ||
                         (DragObject->SourceController == this && DragObject->ActionID != ecaSourceAdd);
    if (OwnRows)
        return;
    const bool OntoRow = DragObject->DropRow >= 0 && DragObject->DropRow < GetObjectCount();
    if (!OntoRow && !IsActionEnabled(ecaAdd))
        return;
    DragObject->Accepted = !FData->History.contains(Dragged->GetValue());
}

bool TEditControllerLogicMonitorSet::DropObjects(TVAQEditCtrlDragObject* DragObject) {
    AcceptDrop(DragObject);
    if (DragObject == nullptr || !DragObject->Accepted)
        return false;
    TLogicID* Dragged = DraggedLogicID(DragObject);
    if (Dragged == nullptr || !Dragged->IsAssigned())
        return false;
    const bool OntoRow = DragObject->DropRow >= 0 && DragObject->DropRow < GetObjectCount();
    const UnicodeString Caption = OntoRow ? u"Modify Logic Monitor Source" : u"Add Logic Monitor Source";
    const UnicodeString ValueText = Dragged->GetText(false, false, nullptr);
    Bo_ns::IUndoManager* Undo = GetUndoManager();
    LockGUI();
    if (Undo != nullptr)
        Undo->BeginEdit();
    bool Done = false;
    try {
        TLogicID* Target = nullptr;
        if (OntoRow) {
            Target = LogicIDAt(DragObject->DropRow);
        } else if (ExecuteAction(ecaAdd, nullptr)) {
            // The new element is the vector's last value.
            Bo_ns::IBVBaseVector* Vector = GetEditedVector();
            Target = Vector != nullptr && Vector->Size() > 0 ? LogicIDAt(int32_t(Vector->Size()) - 1) : nullptr;
        }
        if (Target != nullptr) {
            if (Undo != nullptr)
                Undo->SaveObject(GetContext(), u"Set", u"Logic Source", ValueText);
            Done = Target->AssignFrom(Dragged);
        }
    } catch (...) {
        CloseEditStep(Undo, Caption, false);
        UnlockGUI();
        throw;
    }
    CloseEditStep(Undo, Caption, Done);
    UnlockGUI();
    SetContext(GetContext(), 1, GetRmtEC());
    return Done;
}

// ---- the live states

void TEditControllerLogicMonitorSet::StartMonitoring(int32_t Count) {
    StopMonitoring();
    VaqNetDevice_ns::TVAQNet_DeviceInfos* Discovery = VaqNetDevice_ns::NetDeviceInfos(false);
    for (int32_t Row = 0; Row < Count; ++Row) {
        TLogicID* ID = LogicIDAt(Row);
        if (ID == nullptr)
            continue;
        const uint32_t Value = ID->GetValue();
        FData->History[Value][0.0] = LogicStateUnknown;
        FData->Names[Value] = NameOf(*ID);
        const uint32_t DeviceID = Value >> 24;
        if (!FData->Connections.contains(DeviceID)) {
            VaqNetDevice_ns::TVAQDeviceInfo Info;
            if (Discovery == nullptr || !Discovery->GetDeviceInfo(int32_t(FProjectID), int32_t(DeviceID), Info))
                continue;
            auto Connection = std::make_unique<TVaqNetDeviceConnection>(DeviceID);
            Connection->OnNewMessage = [this](TVaqNetDeviceConnection* Sender) { OnDeviceMessage(Sender); };
            Connection->OnOpened = [this](TVaqNetDeviceConnection* Sender) { OnConnectionOpened(Sender); };
            if (FJobQueue != nullptr)
                Connection->SetJobQueue(FJobQueue);
            TVaqNetDeviceConnection* Opened = Connection.get();
            FData->Connections[DeviceID] = std::move(Connection);
            FData->Opening.insert(DeviceID);
            // The open runs on a worker: the window never waits for a device.
            Opened->OpenAsync(Info.GetIPAddress(), FDevicePort);
        }
        if (FData->Opening.contains(DeviceID))
            FData->Waiting[DeviceID].push_back(TEditControllerLogicMonitorSetData::RequestFor(Value));
        else
            FData->Connections[DeviceID]->Send(TEditControllerLogicMonitorSetData::RequestFor(Value));
    }
}

void TEditControllerLogicMonitorSet::OnConnectionOpened(TVaqNetDeviceConnection* Connection) {
    const uint32_t DeviceID = Connection->GetDeviceID();
    const auto Found = FData->Connections.find(DeviceID);
    if (Found == FData->Connections.end() || Found->second.get() != Connection)
        return;
    FData->Opening.erase(DeviceID);
    const std::vector<VAQCANBlock> Requests = std::move(FData->Waiting[DeviceID]);
    FData->Waiting.erase(DeviceID);
    // Sent in row order; on a connection that did not connect each send is refused with its line.
    for (const VAQCANBlock& Request : Requests)
        Connection->Send(Request);
}

void TEditControllerLogicMonitorSet::StopMonitoring() {
    FData->CloseConnections();
    FData->History.clear();
    FData->Names.clear();
    // The placeholder stays: the logic picker may hold it as its destination past this relisting.
}

void TEditControllerLogicMonitorSet::OnDeviceMessage(TVaqNetDeviceConnection* Connection) {
    VAQCANBlock Block;
    Connection->ReadMessage(Block);
    OnStateReport(Connection->GetDeviceID(), Block);
}

void TEditControllerLogicMonitorSet::OnStateReport(uint32_t DeviceID, const VAQCANBlock& Block) {
    uint32_t Key = 0;
    if (!TEditControllerLogicMonitorSetData::ReportKey(DeviceID, Block, Key))
        return;
    const uint8_t State = Block.Data[2] != 0 ? LogicStateOn : LogicStateOff;
    if (!UpdateState(Key, State))
        return;
    if (OnLogText) {
        const Platform::TDateTime Now = FWallClock ? FWallClock() : Platform::Now();
        const auto Name = FData->Names.find(Key);
        OnLogText(nullptr, Platform::Format(u"%s %s changed to %d", Platform::FormatDateTime(LogTimeForm, Now),
                                            Name != FData->Names.end() ? Name->second : UnicodeString(),
                                            int32_t(Block.Data[2])));
    }
    if (!FTimerOn)
        AddSample(FLastSampleTime + 4 * TEditControllerLogicMonitorSetData::SampleIntervalMs);
    if (FBeepOnChange)
        Platform::MessageBeep(0xFFFFFFFF);
}

bool TEditControllerLogicMonitorSet::UpdateState(uint32_t Key, uint8_t State) {
    return FData->UpdateState(Key, State);
}

uint8_t TEditControllerLogicMonitorSet::GetState(uint32_t Value) const {
    return FData->GetState(Value);
}

void TEditControllerLogicMonitorSet::AddSample(double Time) {
    for (int32_t Row = 0; Row < GetObjectCount(); ++Row)
        if (auto* ID = dynamic_cast<TLogicID*>(GetObjectAt(Row)))
            FData->AddSample(ID->GetValue(), Time);
    FLastSampleTime = Time;
    RefreshGUI(true);
}

void TEditControllerLogicMonitorSet::OnTimerTick() {
    if (FInTick)
        return;
    FInTick = true;
    AddSample(double(Platform::MessageClockMs()));
    FInTick = false;
}

void TEditControllerLogicMonitorSet::SetScrollByTime(bool On) {
    if (On == FTimerOn)
        return;
    FTimerOn = On;
    if (GetMessageWindow() == 0)
        return;
    if (On)
        ::SetTimer(GetMessageWindow(), SampleTimerID, SampleTimerMs);
    else
        ::KillTimer(GetMessageWindow(), SampleTimerID);
}

void TEditControllerLogicMonitorSet::SetCursorX(int32_t X) {
    if (X == FCursorX)
        return;
    FCursorX = X;
    if (GetEditMode() != cmOff)
        RefreshGUI(true);
}

bool TEditControllerLogicMonitorSet::DevicesChanged() {
    VaqNetDevice_ns::TDeviceInfoMap Devices;
    if (VaqNetDevice_ns::TVAQNet_DeviceInfos* Discovery = VaqNetDevice_ns::NetDeviceInfos(false))
        Discovery->GetDeviceInfos(Devices);
    const auto Listed = [&](uint32_t DeviceID, bool SameProject) {
        for (const auto& [Key, Info] : Devices)
            if (uint32_t(Info.GetDeviceID()) == DeviceID &&
                (!SameProject || uint32_t(Info.GetProjectID()) == FProjectID))
                return true;
        return false;
    };
    bool Changed = false;
    for (int32_t Row = 0; Row < GetObjectCount(); ++Row) {
        auto* ID = dynamic_cast<TLogicID*>(GetObjectAt(Row));
        if (ID == nullptr)
            continue;
        const uint32_t DeviceID = ID->GetValue() >> 24;
        const auto Found = FData->Connections.find(DeviceID);
        if (Found == FData->Connections.end())
            Changed = Changed || Listed(DeviceID, true);
        else if (DeviceID != 0 && !Listed(DeviceID, false))
            Changed = true;
        else if (!FData->Opening.contains(DeviceID) && !Found->second->IsConnected() && Listed(DeviceID, true))
            // A device that refused (or dropped) its connection is tried again while it is listed.
            Changed = true;
    }
    return Changed;
}

void TEditControllerLogicMonitorSet::OnEditModeChange(int8_t NewMode, int8_t OldMode) {
    TVAQEditControllerBlockValue::OnEditModeChange(NewMode, OldMode);
    if (NewMode == cmEdit)
        FData->DiscoveryClient.Register();
    else
        FData->DiscoveryClient.Unregister();
}

void TEditControllerLogicMonitorSet::DoHandleECMsg(TECMessage& Message) {
    if (Message.Msg == WM_TIMER && Message.WParam == SampleTimerID) {
        OnTimerTick();
        return;
    }
    if (Message.Msg != Vaqapp::VAQ_WM_PX5APP_DEVICES_CHANGED) {
        TVAQEditControllerBlockValue::DoHandleECMsg(Message);
        return;
    }
    if ((GetStatesIntern() & (ecsSettingContext | ecsUpdatingLists)) != 0 || Message.WParam == 0 ||
        GetEditMode() != cmEdit)
        return;
    if (DevicesChanged())
        UpdateObjectsList();
}

} // namespace Pxd_ns
