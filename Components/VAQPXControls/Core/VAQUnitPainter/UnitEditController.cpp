// The unit edit controller: edit commands of the hardware views carried out on the device's units, one undo step each.
#include "Components/VAQPXControls/Core/VAQUnitPainter/UnitEditController.h"
#include "Components/VAQPXControls/Core/VAQUnitPainter/UPPaintCmd.h"

#include "HWDB/Records/HWPartInfo.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQData/Edit/UndoManager.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/IO/IOUnit.h"
#include "VAQPXData/Intf/AudioIntf.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/MixerIntf.h"
#include "VAQUtil/VAQInfoFormatter.h"

namespace Pxd_ns {

using namespace EC_ns;

namespace {

// Log codes: the paint category's heavy debug lines, the selection's information line, the edit errors.
constexpr uint32_t kUECDebugHeavy = 0x406;
constexpr uint32_t kUECSelectInfo = 0x804;
constexpr uint32_t kUECError = 0x2002;
constexpr uint32_t kUECWarn = 0x403;
// The port-signal filter of the unit's audio channels, inputs and outputs.
constexpr uint32_t kUECChannelSignals = 0xC0000001;

// Ends the views' deletion bracket on every path, also when the deletion throws.
class TUECDeleteBracket {
public:
    explicit TUECDeleteBracket(TVAQUnitEditController& Controller) : FController(Controller) {
        FController.BeginDeleteUnits();
    }
    ~TUECDeleteBracket() { FController.EndDeleteUnits(); }
    TUECDeleteBracket(const TUECDeleteBracket&) = delete;
    TUECDeleteBracket& operator=(const TUECDeleteBracket&) = delete;

private:
    TVAQUnitEditController& FController;
};

uint16_t UECUnitID(IIOUnit* Unit) {
    return Unit != nullptr ? static_cast<uint16_t>(Unit->GetUnitBlockID()) : 0;
}

// The partner on the port, with its port (the unit that really carries it).
IIOUnit* UECPartner(IIOUnit* Unit, uint16_t Port, uint16_t& PartnerPort) {
    PartnerPort = 0;
    if (Unit == nullptr || Port == 0)
        return nullptr;
    if (auto* Own = TIOUnit::AsIOUnit(Unit))
        return Own->GetConnectedUnitAndPort(Port, PartnerPort);
    IIOUnit* Partner = Unit->GetConnectedUnit(Port);
    PartnerPort = Partner != nullptr ? Partner->GetPortOf(Unit) : 0;
    return Partner;
}

} // namespace

TVAQUnitEditController::TVAQUnitEditController(const UnicodeString& Name)
    : FName(Name), FData(std::make_unique<TVAQUnitEditControllerData>()) {
    auto Action = std::make_unique<Platform::TCustomAction>();
    Action->Caption = u"New unit";
    Action->Category = u"VAQ_UEC";
    Action->Name = Platform::Format(u"actVAQ%s_UnitNew", FName);
    Add(std::move(Action));
}

TVAQUnitEditController::~TVAQUnitEditController() {
    // The undo manager forgets the listener with it.
    FBeforeUndo.reset();
    // Views and the parts browser still registered are told, so none calls the controller after it is gone.
    Shutdown();
    SetPartsBrowseView(nullptr);
    OnChanged = nullptr;
    OnEditCBEvent = nullptr;
    OnSelectionChanged = nullptr;
    OnViewsUpdated = nullptr;
}

// ---- device, views, selection

void TVAQUnitEditController::SetDevice(IBaseDevice* Device) {
    if (Device == FDevice)
        return;
    CancelPartsFilter();
    FSelectedUnit = nullptr;
    FData->SelectedIdent = {};
    FDevice = Device;
    FUnitPorts.clear();
    // An undo of the device's project may change any unit: the background runs end before it.
    if (auto* Object = dynamic_cast<TPXObject*>(Device))
        if (Bo_ns::IUndoManager* Undo = Object->GetUndoManager()) {
            if (FBeforeUndo == nullptr)
                FBeforeUndo = std::make_shared<std::function<void()>>([this] { BeforeProjectChange(); });
            Undo->AddBeforeUndoListener(FBeforeUndo);
        }
}

void TVAQUnitEditController::AddView(TVAQUnitsEditViewInterf* View) {
    if (View == nullptr)
        return;
    FData->Views.push_back(View);
    View->UpdateView();
}

void TVAQUnitEditController::RemoveView(TVAQUnitsEditViewInterf* View) {
    for (auto It = FData->Views.begin(); It != FData->Views.end(); ++It)
        if (*It == View) {
            FData->Views.erase(It);
            return;
        }
}

void TVAQUnitEditController::UpdateViews() {
    VAQLog(kUECDebugHeavy, u"UEC::UpdateViews - begin ...");
    // A view may leave while it updates: the walk goes over a copy.
    const TUnitEditviewPtrs Views = FData->Views;
    for (TVAQUnitsEditViewInterf* View : Views)
        View->UpdateView();
    if (OnViewsUpdated)
        OnViewsUpdated(this);
    VAQLog(kUECDebugHeavy, u"UEC::UpdateViews - end ...");
}

void TVAQUnitEditController::BeginDeleteUnits() {
    for (TVAQUnitsEditViewInterf* View : FData->Views)
        View->BeginDeleteUnit();
}

void TVAQUnitEditController::EndDeleteUnits() {
    for (TVAQUnitsEditViewInterf* View : FData->Views)
        View->EndDeleteUnit();
}

void TVAQUnitEditController::SetSelectedUnit(const TUECSelectedIdent& Ident, bool) {
    if (Ident.SameKey(FData->SelectedIdent))
        return;
    CancelPartsFilter();
    FData->SelectedIdent = Ident;
    FSelectedUnit = UnitOf(Ident.Addr);
    IPXObject* Object = FSelectedUnit != nullptr ? FSelectedUnit->GetUnitPXObject() : nullptr;
    VAQLog(kUECSelectInfo, u"Selected Unit Ident(%u.%u) Ptr(%p) Name(%s)", static_cast<uint32_t>(Ident.Addr.UnitID),
           static_cast<uint32_t>(Ident.Addr.PortOrItem), static_cast<const void*>(FSelectedUnit),
           Object != nullptr ? Object->GetName() : UnicodeString(u"-"));
    const TUnitItemAddr Addr = FData->SelectedIdent.Addr;
    const TUnitEditviewPtrs Views = FData->Views;
    for (TVAQUnitsEditViewInterf* View : Views)
        View->OnSelectedUnitPortChanged(Addr);
    if (OnSelectionChanged)
        OnSelectionChanged(this, FData->SelectedIdent);
    UpdatePartsBrowse(true);
}

void TVAQUnitEditController::OnViewSelectionChanged(TVAQUnitsEditViewInterf* View) {
    if (View == nullptr)
        return;
    SetSelectedUnit({View->GetSelectedIdent(), static_cast<uint16_t>(View->GetSelectedType())}, false);
}

void TVAQUnitEditController::Shutdown() {
    ShutdownPartsBrowse();
    const TUnitEditviewPtrs Views = FData->Views;
    for (TVAQUnitsEditViewInterf* View : Views)
        View->OnEditControllerShutdown(this);
    FData->Views.clear();
    FDevice = nullptr;
    FSelectedUnit = nullptr;
    FData->SelectedIdent = {};
}

// ---- edit commands

bool TVAQUnitEditController::AsOneStep(const UnicodeString& Name, const std::function<bool()>& Change) {
    TUECPartsFilterHold FilterHold(*this);
    auto* Object = dynamic_cast<TPXObject*>(FDevice);
    Bo_ns::IUndoManager* Undo = Object != nullptr ? Object->GetUndoManager() : nullptr;
    if (Undo == nullptr)
        return Change();
    Undo->BeginEdit();
    bool Done = false;
    try {
        Done = Change();
    } catch (...) {
        Undo->UndoCurrent(Name);
        throw;
    }
    // A failed edit leaves the device as it was: a half-made change goes back with its step.
    if (Done)
        Undo->EndEdit(Name);
    else
        Undo->UndoCurrent(Name);
    return Done;
}

bool TVAQUnitEditController::IsListed(IIOUnit* Unit) {
    if (FDevice == nullptr || Unit == nullptr || FDevice->IsDeviceDestroying())
        return false;
    for (uint32_t Index = 0; Index < FDevice->GetIOUnitCount(); ++Index)
        if (FDevice->GetIOUnitAt(Index) == Unit)
            return true;
    return false;
}

IIOUnit* TVAQUnitEditController::UnitOf(const TUnitItemAddr& Addr) {
    // An address of another device names none of this device's units; a device that goes has none left.
    if (FDevice == nullptr || Addr.UnitID == 0 || (Addr.DeviceID != 0 && Addr.DeviceID != FDevice->GetDeviceID()) ||
        FDevice->IsDeviceDestroying())
        return nullptr;
    return FDevice->GetIOUnitByID(Addr.UnitID);
}

bool TVAQUnitEditController::IsConnectable(IIOUnit* Unit, uint32_t PartType, uint32_t PartMode) {
    return FDevice != nullptr && Unit != nullptr && FDevice->Connectable(Unit, PartType, PartMode);
}

IIOUnit* TVAQUnitEditController::AddUnitInMode(uint32_t PartType, uint32_t PartMode) {
    IIOUnit* Unit = FDevice->AddUnit(PartType);
    if (Unit != nullptr)
        Unit->SetModeBits(PartMode, 0xFFFFFFFF);
    return Unit;
}

IIOUnit* TVAQUnitEditController::FindTopLevelUnit(const std::function<bool(IIOUnit*)>& Takes) {
    for (uint32_t Index = 0; FDevice != nullptr && Index < FDevice->GetIOUnitCount(); ++Index) {
        IIOUnit* Unit = FDevice->GetIOUnitAt(Index);
        auto* Own = TIOUnit::AsIOUnit(Unit);
        if (Own == nullptr || !Own->IsTopLevel() || UECUnitID(Unit) >= 0xFF00)
            continue;
        if (Takes(Unit))
            return Unit;
    }
    return nullptr;
}

IIOUnit* TVAQUnitEditController::FindConnectableTopLevelUnit(uint32_t PartType, uint32_t PartMode) {
    return FindTopLevelUnit([&](IIOUnit* Unit) { return IsConnectable(Unit, PartType, PartMode); });
}

void TVAQUnitEditController::OnEditCB(const Basecontrol::TVAQDragData& Data, bool* Handled) {
    if (Data.Kind != Basecontrol::dkUnitPainter && Data.Kind != Basecontrol::dkEditCtrlDragObject) {
        VAQLog(kUECWarn, u"UEC::OnEditCB - refused drag data of kind %d", Data.Kind);
        return;
    }
    OnEditCB(static_cast<TVAQEditCtrlDragObject*>(Data.Object), Handled);
}

void TVAQUnitEditController::OnEditCB(TVAQEditCtrlDragObject* Command, bool* HandledOut) {
    bool LocalHandled = false;
    bool& Handled = HandledOut != nullptr ? *HandledOut : LocalHandled;
    // Only unit drag objects carry edits; any other class is refused, not cast.
    TVAQUnitDragCtrlObj* Cmd = TVAQUnitDragCtrlObj::FromDragObject(Command, "UEC::OnEditCB");
    if (Cmd == nullptr)
        return;
    bool Update = false;
    if (OnEditCBEvent)
        OnEditCBEvent(Cmd);
    DoOnEditCB(Cmd, Update, Handled);
    if (!Handled)
        HandleEdit(*Cmd, Handled);
    if (Update || Cmd->EditResult == uer_Success)
        UpdateViews();
    Update = false;
    AfterEditCB(Cmd, Update, Handled);
    Changed(Cmd);
    if (Update)
        UpdateViews();
}

void TVAQUnitEditController::HandleEdit(TVAQUnitDragCtrlObj& Cmd, bool& Handled) {
    Cmd.EditResult = uer_NoImpl;
    const int32_t Type = Cmd.EditType;
    if (Type <= 0 || (Type >= 15 && Type <= 19) || Type > 20)
        return;
    Handled = true;
    // A device that is being destroyed takes no edits and answers no questions.
    if (FDevice == nullptr || FDevice->IsDeviceDestroying())
        return;
    IIOUnit* S = UnitOf(Cmd.SrcAddr);
    IIOUnit* D = UnitOf(Cmd.DstAddr);
    const uint16_t SP = Cmd.SrcAddr.PortOrItem, DP = Cmd.DstAddr.PortOrItem;
    const auto PartType = [&Cmd]() -> uint32_t {
        auto* Record = dynamic_cast<Hwinfo_ns::THWPartInfo*>(Cmd.Part);
        return Record != nullptr ? static_cast<uint32_t>(Record->GetTypeID()) : 0;
    };
    auto Outcome = [&Cmd](bool Done) { Cmd.EditResult = Done ? uer_Success : uer_Failed; };
    switch (Type) {
    case uet_AddPartAccept:
        Cmd.EditResult = uer_Accepted;
        break;
    case uet_AddPart:
        if (PartType() == 0 || Cmd.PartMode == 0)
            break;
        Outcome(AsOneStep(UnitEditTypeName(Type), [&] {
            IIOUnit* N = AddUnitInMode(PartType(), Cmd.PartMode);
            if (N == nullptr)
                return false;
            Cmd.DstAddr.UnitID = UECUnitID(N);
            return true;
        }));
        break;
    case uet_AddConnectPartAccept:
        Cmd.EditResult = IsConnectable(S, PartType(), Cmd.PartMode) ? uer_Accepted : uer_NotAccepted;
        break;
    case uet_AddConnectPart:
        if (PartType() == 0 || Cmd.PartMode == 0)
            break;
        // A source that names a unit the device does not have is refused, not taken for "no source".
        if (Cmd.SrcAddr.UnitID != 0 && S == nullptr) {
            Cmd.EditResult = uer_Failed;
            break;
        }
        Outcome(AsOneStep(UnitEditTypeName(Type), [&] {
            IIOUnit* N = AddUnitInMode(PartType(), Cmd.PartMode);
            if (N == nullptr)
                return false;
            IIOUnit* U = S;
            if (Cmd.SrcAddr.UnitID == 0) {
                U = FindConnectableTopLevelUnit(PartType(), Cmd.PartMode);
                if (U != nullptr) {
                    Cmd.SrcAddr.UnitID = UECUnitID(U);
                    Cmd.SrcAddr.DeviceID = FDevice->GetDeviceID();
                }
            }
            bool Connected = true;
            if (U != nullptr && SP == 0) {
                Connected = FDevice->ConnectUnits(N, U);
                if (Connected) {
                    Cmd.DstAddr.PortOrItem = N->GetPortOf(U);
                    Cmd.SrcAddr.PortOrItem = U->GetPortOf(N);
                }
            } else if (U != nullptr) {
                Connected = FDevice->ConnectUnitsAtPort(N, U, SP);
                if (Connected)
                    Cmd.DstAddr.PortOrItem = N->GetPortOf(U);
            }
            if (!Connected) {
                // The new unit goes with the step's rollback.
                VAQLog(kUECError,
                       u"UEC::OnEditCB - Failed to connect new unit-type(%u) to unit(%u)-type(%u) on unit-port(%u), "
                       u"new unit was removed!",
                       PartType(), static_cast<uint32_t>(UECUnitID(U)), U->GetPartNumber(), static_cast<uint32_t>(SP));
                return false;
            }
            Cmd.DstAddr.UnitID = UECUnitID(N);
            Cmd.DstAddr.DeviceID = FDevice->GetDeviceID();
            Cmd.DstKind = 1;
            // In the same step: undone with the unit.
            JoinMountParent(N);
            return true;
        }));
        break;
    case uet_ConnectUnitAccept:
        if (S == nullptr || D == nullptr)
            Cmd.EditResult = uer_NotAccepted;
        else if (SP != 0 && DP != 0)
            Cmd.EditResult = S->CanConnectPortTo(SP, D, DP) ? uer_Accepted : uer_NotAccepted;
        else
            Cmd.EditResult = IsConnectable(S, D->GetPartNumber(), D->GetPartMode()) &&
                                     IsConnectable(D, S->GetPartNumber(), S->GetPartMode())
                                 ? uer_Accepted
                                 : uer_NotAccepted;
        break;
    case uet_ConnectUnit:
        Outcome(S != nullptr && D != nullptr && AsOneStep(UnitEditTypeName(Type), [&] {
                    if (SP != 0 && DP != 0)
                        return S->ConnectPort(SP, D, DP, false);
                    if (SP != 0 || DP != 0) {
                        // T has the port given, O is connected to it there and learns its own port.
                        IIOUnit* T = DP != 0 ? D : S;
                        IIOUnit* O = DP != 0 ? S : D;
                        TUnitItemAddr& OAddr = DP != 0 ? Cmd.SrcAddr : Cmd.DstAddr;
                        if (!FDevice->ConnectUnitsAtPort(O, T, DP != 0 ? DP : SP))
                            return false;
                        OAddr.PortOrItem = O->GetPortOf(T);
                        return true;
                    }
                    if (!FDevice->ConnectUnits(D, S))
                        return false;
                    Cmd.DstAddr.PortOrItem = D->GetPortOf(S);
                    Cmd.SrcAddr.PortOrItem = S->GetPortOf(D);
                    return true;
                }));
        break;
    case uet_DisconnectUnitAccept:
        Cmd.EditResult = TVAQUnitDragCtrlObj::IsPortConnected(FDevice, Cmd.DstAddr);
        break;
    case uet_DisconnectUnit:
        Outcome(D != nullptr && AsOneStep(UnitEditTypeName(Type), [&] { return D->DisconnectPort(DP); }));
        break;
    case uet_AreUnitsConnected:
        Cmd.EditResult = TVAQUnitDragCtrlObj::AreUnitsConnected(FDevice, Cmd.SrcAddr, Cmd.DstAddr);
        break;
    case uet_IsPortConnected: {
        Cmd.EditResult = uer_PortNotConnected;
        uint16_t PartnerPort = 0;
        if (IIOUnit* Partner = DP != 0 ? UECPartner(D, DP, PartnerPort) : nullptr) {
            Cmd.SrcAddr.PortOrItem = PartnerPort;
            Cmd.SrcAddr.UnitID = UECUnitID(Partner);
            Cmd.EditResult = uer_PortConnected;
        }
        break;
    }
    case uet_ReConnectUnitAccept:
        Cmd.EditResult = TVAQUnitDragCtrlObj::IsPortConnected(FDevice, Cmd.DstAddr);
        if (Cmd.EditResult == uer_Accepted)
            Cmd.EditResult = S != nullptr && S->CanConnectPortTo(SP, D, DP) ? uer_Accepted : uer_NotAccepted;
        break;
    case uet_ReConnectUnit:
        Outcome(S != nullptr && D != nullptr && AsOneStep(UnitEditTypeName(Type), [&] {
                    return D->DisconnectPort(DP) && S->ConnectPort(SP, D, DP, false);
                }));
        break;
    case uet_SwapUnitsAccept:
        if (SP == 0 || DP == 0)
            break;
        Cmd.EditResult = uer_NotAccepted;
        if (TVAQUnitDragCtrlObj::IsPortConnected(FDevice, Cmd.SrcAddr) == uer_Accepted &&
            TVAQUnitDragCtrlObj::IsPortConnected(FDevice, Cmd.DstAddr) == uer_Accepted)
            Cmd.EditResult = S != nullptr && S->CanConnectPortTo(SP, D, DP) ? uer_Accepted : uer_NotAccepted;
        break;
    case uet_SwapUnits: {
        if (SP == 0 || DP == 0)
            break;
        uint16_t P_Port = 0, Q_Port = 0;
        IIOUnit* P = UECPartner(D, DP, P_Port);
        IIOUnit* Q = UECPartner(S, SP, Q_Port);
        if (S == nullptr || D == nullptr || P == nullptr || Q == nullptr)
            break;
        Outcome(AsOneStep(UnitEditTypeName(Type), [&] {
            if (!Q->DisconnectPort(Q_Port) || !D->DisconnectPort(DP))
                return false;
            return S->ConnectPort(SP, D, DP, false) && P->ConnectPort(P_Port, Q, Q_Port, false);
        }));
        break;
    }
    case 20:
        if (FPortPairHandler == nullptr) {
            Cmd.EditResult = uerNoHandler;
            break;
        }
        Cmd.EditResult = uer_Failed;
        {
            TUECDeleteBracket Bracket(*this);
            if (FPortPairHandler->HandlePortPair(Cmd.SrcAddr, Cmd.DstAddr))
                Cmd.EditResult = uer_Success;
        }
        break;
    default:
        break;
    }
}

void TVAQUnitEditController::AfterEditCB(TVAQUnitDragCtrlObj* Command, bool&, bool Handled) {
    if (Command == nullptr || !Handled || Command->EditResult != uer_Success)
        return;
    if (Command->EditType == uet_AddConnectPart || Command->EditType == uet_ReConnectUnit)
        SetSelectedUnit({Command->DstAddr, static_cast<uint16_t>(Command->DstKind)}, false);
}

void TVAQUnitEditController::Changed(void* Sender) {
    if (OnChanged)
        OnChanged(Sender);
}

void TVAQUnitEditController::JoinMountParent(IIOUnit* Unit) {
    TIOUnit* Own = TIOUnit::AsIOUnit(Unit);
    if (Own == nullptr)
        return;
    TIOUnit* Parent = Own->FindMountUnit();
    if (Parent != nullptr && Parent->GetVirtualMixer() != nullptr)
        Own->SetMixerID(Parent->GetMixerID());
    FDevice->UpdatePFaderAssociations();
    Own->UpdatePFaderAssoc();
}

std::vector<uint32_t> TVAQUnitEditController::FaderChannelsFedBy(IIOUnit* Unit) {
    std::vector<uint32_t> IDs;
    IAudio* Audio = FDevice->GetDeviceAudio();
    if (Audio == nullptr)
        return IDs;
    Bo_ns::TObjectsList Signals(nullptr, u"IOUDelSigs");
    Unit->ListPortSignals(TUnitItemAddr(), kUECChannelSignals, &Signals, 0);
    for (const Bo_ns::TListObject& Entry : Signals) {
        Bo_ns::IVAQEditObject* Object = Entry.GetEditObject();
        auto* Channel = Object != nullptr ? dynamic_cast<ITBChannel*>(Object) : nullptr;
        IFaderCh* FaderCh = Channel != nullptr ? Audio->FindFaderChannelBySource(Channel) : nullptr;
        IPXObject* FaderObject = FaderCh != nullptr ? FaderCh->GetFaderChPXObject() : nullptr;
        auto* Block = FaderObject != nullptr ? dynamic_cast<Bo_ns::IBlockObject*>(FaderObject) : nullptr;
        if (Block != nullptr)
            IDs.push_back(Block->GetID());
    }
    return IDs;
}

// ---- the controller's own edits

bool TVAQUnitEditController::DeleteUnit(IIOUnit* Unit) {
    FLastEditType = 18;
    FLastEditResult = uer_Failed;
    if (IsListed(Unit)) {
        TUECPartsFilterHold FilterHold(*this);
        // On a wizard device the fader channels that the unit's channels feed go with it.
        const std::vector<uint32_t> FaderChannels =
            FDevice->IsWizType1() ? FaderChannelsFedBy(Unit) : std::vector<uint32_t>();
        TUECDeleteBracket Bracket(*this);
        if (FData->SelectedIdent.Addr.UnitID == UECUnitID(Unit)) {
            FSelectedUnit = nullptr;
            FData->SelectedIdent = {};
        }
        if (AsOneStep(u"Delete IOUnit", [&] {
                if (!FDevice->DeleteIOUnit(Unit))
                    return false;
                if (IAudio* Audio = FDevice->GetDeviceAudio())
                    for (const uint32_t ID : FaderChannels)
                        Audio->DeleteFaderChannel(ID);
                return true;
            }))
            FLastEditResult = uer_Success;
    }
    Changed(this);
    return FLastEditResult == uer_Success;
}

bool TVAQUnitEditController::SetUnitMode(IIOUnit* Unit, uint32_t Mode, uint32_t Mask) {
    const bool Done = Unit != nullptr && AsOneStep(u"Set Mode", [&] { return Unit->SetModeBits(Mode, Mask); });
    if (Unit != nullptr && Unit == FSelectedUnit) {
        FLastEditType = 24;
        FLastEditResult = Done ? uer_Success : uer_Failed;
        Changed(this);
    }
    return Done;
}

bool TVAQUnitEditController::Connect(IIOUnit* UnitA, uint16_t PortA, uint16_t PortB, IIOUnit* UnitB) {
    if (FDevice == nullptr || !IsListed(UnitA) || !IsListed(UnitB))
        return false;
    const bool Done = AsOneStep(u"Connect Part", [&] { return UnitA->ConnectPort(PortA, UnitB, PortB, false); });
    if (Done)
        UpdateViews();
    return Done;
}

bool TVAQUnitEditController::GetConnectedPartner(IIOUnit* Unit, uint16_t Port, bool ResolveComponent,
                                                 uint16_t& PartnerPort, IIOUnit*& PartnerUnit) {
    PartnerUnit = nullptr;
    if (!IsListed(Unit))
        return false;
    PartnerUnit = UECPartner(Unit, Port, PartnerPort);
    if (PartnerUnit == nullptr)
        return false;
    if (ResolveComponent)
        PartnerUnit = TIOUnit::FindComponentUnit(PartnerUnit, PartnerPort);
    return PartnerUnit != nullptr;
}

bool TVAQUnitEditController::ConnectSelectedPort(const TUnitItemAddr& Addr) {
    FLastEditType = uet_ConnectUnit;
    FLastEditResult = uer_Failed;
    const uint16_t Port = FData->SelectedIdent.Addr.PortOrItem;
    IIOUnit* Other = UnitOf(Addr);
    if (FSelectedUnit == nullptr || Port == 0 || Addr.PortOrItem == 0 || Other == nullptr)
        return false;
    if (!Connect(FSelectedUnit, Port, Addr.PortOrItem, Other))
        return false;
    FLastEditResult = uer_Success;
    Changed(this);
    return true;
}

bool TVAQUnitEditController::ReconnectSelectedPort(const TUnitItemAddr& Addr) {
    FLastEditType = uet_ReConnectUnit;
    FLastEditResult = uer_Failed;
    const uint16_t Port = FData->SelectedIdent.Addr.PortOrItem;
    IIOUnit* Other = UnitOf(Addr);
    uint16_t PartnerPort = 0;
    IIOUnit* Partner = nullptr;
    if (FSelectedUnit == nullptr || Port == 0 || Addr.PortOrItem == 0 || Other == nullptr ||
        !GetConnectedPartner(FSelectedUnit, Port, false, PartnerPort, Partner))
        return false;
    // The old wire and the new one change in one step: a failed connect leaves the old wire in place.
    const bool Done = AsOneStep(UnitEditTypeName(uet_ReConnectUnit), [&] {
        return Partner->DisconnectPort(PartnerPort) && FSelectedUnit->ConnectPort(Port, Other, Addr.PortOrItem, false);
    });
    if (!Done)
        return false;
    FLastEditResult = uer_Success;
    UpdateViews();
    Changed(this);
    return true;
}

bool TVAQUnitEditController::DisconnectSelectedPort() {
    FLastEditType = uet_DisconnectUnit;
    FLastEditResult = uer_Failed;
    uint16_t PartnerPort = 0;
    IIOUnit* Partner = nullptr;
    if (FSelectedUnit == nullptr || FData->SelectedIdent.Addr.PortOrItem == 0 ||
        !GetConnectedPartner(FSelectedUnit, FData->SelectedIdent.Addr.PortOrItem, false, PartnerPort, Partner))
        return false;
    if (!AsOneStep(UnitEditTypeName(uet_DisconnectUnit), [&] { return Partner->DisconnectPort(PartnerPort); }))
        return false;
    FLastEditResult = uer_Success;
    UpdateViews();
    Changed(this);
    return true;
}

bool TVAQUnitEditController::IsUnitPortConnected(uint16_t Port) {
    uint16_t PartnerPort = 0;
    return FSelectedUnit != nullptr && Port != 0 && UECPartner(FSelectedUnit, Port, PartnerPort) != nullptr;
}

bool TVAQUnitEditController::IsSelectedPortConnected() {
    return FSelectedUnit != nullptr && IsUnitPortConnected(FData->SelectedIdent.Addr.PortOrItem);
}

bool TVAQUnitEditController::IsTopLevelUnit(uint16_t UnitID) {
    auto* Own = FDevice != nullptr ? TIOUnit::AsIOUnit(FDevice->GetIOUnitByID(UnitID)) : nullptr;
    return Own != nullptr && Own->IsTopLevel();
}

bool TVAQUnitEditController::DeleteUnitByID(uint16_t UnitID) {
    IIOUnit* Unit = FDevice != nullptr ? FDevice->GetIOUnitByID(UnitID) : nullptr;
    return Unit != nullptr && DeleteUnit(Unit);
}

// ---- ports that fit, partners and connections

void TVAQUnitEditController::ListCompatibleUnits(const TUnitItemAddr& Addr, std::vector<TUnitItemAddr>& Addresses,
                                                 bool Flag) {
    Bo_ns::TObjectsList List(nullptr, u"CNUP_CmptUnts");
    ListCompatibleUnitObjects(Addr, List, Flag);
    for (const Bo_ns::TListObject& Entry : List)
        Addresses.emplace_back(static_cast<uint16_t>(Entry.id >> 16), static_cast<uint16_t>(Entry.id & 0xFFFF));
}

void TVAQUnitEditController::ListCompatibleUnitObjects(const TUnitItemAddr& Addr, Bo_ns::TObjectsList& List,
                                                       bool Flag) {
    if (FDevice == nullptr) {
        List.Clear();
        return;
    }
    FDevice->ListCompatibleUnitsOfPort(Addr.UnitAndPort(), List, Flag, false);
}

void TVAQUnitEditController::ListCompatibleUnitsForPart(uint32_t TypeID, uint32_t PFBs,
                                                        std::vector<TUnitItemAddr>& Addresses) {
    DoListCompatibleUnitsForPart(TypeID, PFBs, Addresses);
}

void TVAQUnitEditController::DoListCompatibleUnitsForPart(uint32_t TypeID, uint32_t PFBs,
                                                          std::vector<TUnitItemAddr>& Addresses) {
    if (FDevice == nullptr)
        return;
    Bo_ns::TObjectsList List(nullptr, u"CNUP4P_CmptUnts");
    FDevice->ListCompatibleUnits(TypeID, PFBs, List);
    for (const Bo_ns::TListObject& Entry : List)
        Addresses.emplace_back(static_cast<uint16_t>(Entry.id >> 16), static_cast<uint16_t>(Entry.id & 0xFFFF));
}

TUnitItemAddr TVAQUnitEditController::GetSelectedPortPartner(bool ResolveComponent) {
    const uint16_t Port = FData->SelectedIdent.Addr.PortOrItem;
    if (FSelectedUnit == nullptr || Port == 0 || (FData->SelectedIdent.Kind & (ipaLink | ipaConnector)) == 0)
        return {};
    uint16_t PartnerPort = 0;
    IIOUnit* Partner = nullptr;
    if (!GetConnectedPartner(FSelectedUnit, Port, ResolveComponent, PartnerPort, Partner))
        return {};
    IPXObject* Object = Partner->GetUnitPXObject();
    IBaseDevice* Device = Object != nullptr ? Object->GetDevice() : nullptr;
    return TUnitItemAddr(Device != nullptr ? Device->GetDeviceID() : uint8_t{0}, UECUnitID(Partner), PartnerPort);
}

bool TVAQUnitEditController::GetPortConnection(IIOUnit* Unit, uint16_t Port, IIOUnitPortConnect*& Connection,
                                               IIOUnit*& PartnerUnit) {
    Connection = nullptr;
    PartnerUnit = nullptr;
    auto* Own = IsListed(Unit) ? TIOUnit::AsIOUnit(Unit) : nullptr;
    IIOUnitPortConnect* Found = Own != nullptr ? Own->GetPortConnection(Port) : nullptr;
    if (Found == nullptr)
        return false;
    const TUnitItemAddr Far = Found->GetRemoteAddress();
    uint16_t FarPort = Far.PortOrItem;
    Connection = Found;
    PartnerUnit = TIOUnit::ResolveSubUnitPort(FDevice->GetIOUnitByID(Far.UnitID), FarPort);
    return true;
}

uint32_t TVAQUnitEditController::GetUnitCount() {
    return FDevice != nullptr ? FDevice->GetIOUnitCount() : 0;
}

IIOUnit* TVAQUnitEditController::GetUnit(uint32_t Index) {
    return FDevice != nullptr ? FDevice->GetIOUnitAt(Index) : nullptr;
}

IIOUnit* TVAQUnitEditController::GetUnitByID(uint16_t UnitID) {
    return FDevice != nullptr ? FDevice->GetIOUnitByID(UnitID) : nullptr;
}

} // namespace Pxd_ns
