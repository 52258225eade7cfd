// TVAQEditCtrlOUnitConnect: the candidate ports of the context port, the current partner among them, and the
// connect, reconnect or disconnect a double click runs after the unit edit control agreed.
#include "VAQPXLogic/IOUnits/EditCtrlOUnitConnect.h"

#include "VAQData/Properties/VAQPropertyManager.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/IO/IOUnit.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXLogic/IOUnits/UnitDragObject.h"

#include <algorithm>

namespace Pxd_ns {

using Bo_ns::IVAQEditObject;
using Bo_ns::TListObject;
using Bo_ns::TObjectsList;
using EC_ns::TVAQUnitDragCtrlObj;

namespace {

// The text of the unit's location; empty while it has none (id 0, whose text names no place).
UnicodeString LocationOf(IIOUnit* Unit) {
    auto* Own = TIOUnit::AsIOUnit(Unit);
    if (Own == nullptr || Own->GetPropValue<uint32_t>(u"LocationID") == 0)
        return UnicodeString();
    const UnicodeString Text = Own->GetPropText(u"LocationID", nullptr, u"");
    const bool Blank = std::all_of(Text.begin(), Text.end(), [](char16_t C) { return C == u' ' || C == u'\t'; });
    return Blank ? UnicodeString() : Text;
}

} // namespace

TVAQEditCtrlOUnitConnect::TVAQEditCtrlOUnitConnect(EC_ns::IVAQEC_Container* Container,
                                                   EC_ns::TVAQEditCtrlBaseInit* Init)
    : TVAQEditCtrlOUnitBase(Container, Init) {
    SetName(u"TVAQEditCtrlOUnitConnect");
}

TVAQEditCtrlOUnitConnect::~TVAQEditCtrlOUnitConnect() = default;

void TVAQEditCtrlOUnitConnect::SetListCandidates(bool On) {
    if (On == FListCandidates)
        return;
    FListCandidates = On;
    if (GetEditMode() == EC_ns::cmOff)
        return;
    UpdateObjectsList();
    RefreshGUI(true);
}

void TVAQEditCtrlOUnitConnect::DoInitOptions() {
    TVAQEditCtrlOUnitBase::DoInitOptions();
    SetOption(EC_ns::ecoOwnReferences);
}

bool TVAQEditCtrlOUnitConnect::CanSelectObject(IVAQEditObject* Object) {
    auto* Ident = Object != nullptr ? dynamic_cast<TBUnitItemIdent*>(Object) : nullptr;
    return Ident == nullptr || !(Ident->GetKey() == GetContextRemoteIdent().GetKey());
}

void TVAQEditCtrlOUnitConnect::FillObjectList(TObjectsList& List, const TListObject* Parent, uint16_t Level) {
    if (Parent != nullptr)
        return;
    FRows.clear();
    IBaseDevice* Device = GetContextDevice();
    TIOUnit* Unit = TIOUnit::AsIOUnit(GetContextUnit());
    if (!FListCandidates || Device == nullptr || Unit == nullptr)
        return;
    // The far end of the context port now, on the unit that holds that port.
    IIOUnit* Partner = nullptr;
    uint16_t PartnerPort = 0;
    if (const uint16_t Port = GetContextPort(); Port != 0) {
        Partner = Unit->GetConnectedUnitAndPort(Port, PartnerPort);
        if (Partner != nullptr)
            Partner = TIOUnit::FindComponentUnit(Partner, PartnerPort);
    }
    const TUnitItemAddr Context = GetContextIdent()->ToUnitAddr();
    TObjectsList Candidates(nullptr, u"TmpObjs");
    Device->ListCompatibleUnitsOfPort(Context.UnitAndPort(), Candidates, false, false);
    if (Partner != nullptr && PartnerPort != 0) {
        const uint32_t Key = static_cast<uint32_t>(Partner->GetUnitBlockID()) << 16 | PartnerPort;
        const bool Listed = std::any_of(Candidates.begin(), Candidates.end(),
                                        [Key](const TListObject& Entry) { return Entry.id == Key; });
        if (!Listed) {
            // The partner's port is not free, so the device does not list it: it is listed all the same.
            auto* Own = TIOUnit::AsIOUnit(Partner);
            const UnicodeString Name = Own != nullptr ? Own->GetName(false) + u"." + Own->GetInterfaceText(PartnerPort)
                                                      : Partner->GetUnitName();
            Candidates.push_back(TListObject(dynamic_cast<IVAQEditObject*>(Partner), Key, Name, Key));
            Candidates.Sort();
        }
    }
    const uint8_t DeviceID = Device->GetDeviceID();
    for (const TListObject& Entry : Candidates) {
        IVAQEditObject* Object = Entry.GetEditObject();
        auto* CandidateUnit = Object != nullptr ? dynamic_cast<IIOUnit*>(Object) : nullptr;
        auto Ident = std::make_unique<TBUnitItemIdent>(Entry.id, DeviceID, TBUnitItemIdent::KindPort, Object, false);
        Ident->SetDeviceID(DeviceID);
        UnicodeString Name = Entry.name;
        if (const UnicodeString Location = LocationOf(CandidateUnit); !Location.IsEmpty())
            Name += u" (" + Location + u")";
        Ident->SetName(Name);
        List.push_back(TListObject(static_cast<IVAQEditObject*>(Ident.get()), 0, UnicodeString(), 0));
        FRows.push_back(std::move(Ident));
    }
}

void TVAQEditCtrlOUnitConnect::DoRowDblClick(int32_t Row, int32_t Column) {
    IVAQEditObject* Object = Row >= 0 && Row < GetObjectCount() ? GetObjectAt(Row) : nullptr;
    auto* Target = Object != nullptr ? dynamic_cast<TBUnitItemIdent*>(Object) : nullptr;
    const TUnitItemAddr TargetAddr = Target != nullptr ? Target->ToUnitAddr() : TUnitItemAddr();
    const int32_t PartnerRow = FindIdentRow(GetContextRemoteIdent().GetKey());
    int32_t ActionID = 107;
    int32_t CheckKind = EC_ns::uet_ReConnectUnitAccept;
    int32_t RunKind = EC_ns::uet_ReConnectUnit;
    if (!HasPainterPortSelection()) {
        ActionID = 110;
        CheckKind = EC_ns::uet_ConnectUnitAccept;
        RunKind = EC_ns::uet_ConnectUnit;
    } else if (PartnerRow >= 0 && Row == PartnerRow) {
        ActionID = 108;
        CheckKind = EC_ns::uet_DisconnectUnitAccept;
        RunKind = EC_ns::uet_DisconnectUnit;
    }
    const std::unique_ptr<TBUnitItemIdent> Source = GetContextIdent();
    // Both drag objects go on every path, a failing action included.
    auto Check = std::make_unique<TVAQUnitDragCtrlObj>(nullptr, this);
    Check->ActionID = 105;
    Check->SetSrcAddr(Source->ToUnitAddr());
    Check->SetDstAddr(TargetAddr);
    Check->EditType = CheckKind;
    Check->EditResult = EC_ns::uer_UnknownResult;
    ExecuteAction(105, Check.get());
    if (Check->EditResult != EC_ns::uer_Accepted)
        return;
    auto Run = std::make_unique<TVAQUnitDragCtrlObj>(nullptr, this);
    Run->ActionID = ActionID;
    Run->SetSrcAddr(Source->ToUnitAddr());
    Run->SrcKind = Source->GetKind();
    Run->SetDstAddr(TargetAddr);
    Run->EditType = RunKind;
    ExecuteAction(ActionID, Run.get());
}

} // namespace Pxd_ns
