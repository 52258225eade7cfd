// The I/O unit's version patches: the part's patch records replayed at a database update or a type change, with
// the buffer that carries stored connections and channel settings from one moment to the next.
#include "HWDB/Core/HWDBQueriesIntf.h"
#include "VAQPXData/IO/ChannelSettings.h"
#include "VAQPXData/IO/IOChannel.h"
#include "VAQPXData/IO/IOUnit.h"
#include "VAQUtil/VAQInfoFormatter.h"

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

constexpr uint32_t PatchErrorCode = 0x2002;
constexpr uint32_t PatchWarningCode = 0x2003;
constexpr uint32_t PatchInfoCode = 0x2004;
constexpr uint32_t PatchDebugCode = 0x2005;
constexpr const char16_t* PatchCaller = u"TIOUnit::PerformPatches";

uint32_t PatchValue(Hwinfo_ns::IHWInfo* Record, const char16_t* Name) {
    IVAQPropertyManager* Props = Record->GetPropertyManagerIntf();
    return Props != nullptr ? Props->GetPropValue<uint32_t>(Name) : 0;
}

// The first buffer entry with the id; false when none.
bool FindPatchEntry(const TObjectsList& Buffer, uint32_t BufferID, TListObject& Entry) {
    return Buffer.FindByID(BufferID, Entry);
}

UnicodeString PatchUnitName(IIOUnit* Unit) {
    return Unit != nullptr ? Unit->GetUnitName() : UnicodeString(u"?");
}

} // namespace

void TIOUnit::PatchUnit(uint32_t OldVersion, uint32_t NewVersion, int32_t Phase, TObjectsList& Saved) {
    PerformPatches(GetPartInfo(), OldVersion, NewVersion, static_cast<uint32_t>(Phase), Saved);
}

void TIOUnit::PerformPatches(Hwinfo_ns::IHWInfo* Part, uint32_t Lower, uint32_t Upper, uint32_t Moment,
                             TObjectsList& Buffer) {
    if (Part == nullptr)
        return;
    Hwinfo_ns::IHWDBQueries& Queries = GetHWDBQueries();
    TObjectsList Patches(nullptr, u"IOU_PFMPATCHS_L");
    Queries.ListPatches(Part, &Patches);
    auto& Log = Vaqinfo_ns::InfoFormatter();
    for (const TListObject& Listed : Patches) {
        auto* Record = Listed.GetObject<Hwinfo_ns::IHWInfo>();
        if (Record == nullptr)
            continue;
        // The moment is compared as a 16-bit value.
        if ((PatchValue(Record, u"PatchTime") & 0xFFFF) != (Moment & 0xFFFF))
            continue;
        const uint32_t FromRev = PatchValue(Record, u"FromRev");
        const uint32_t ToRev = PatchValue(Record, u"ToRev");
        if (FromRev > Lower || Upper > ToRev) {
            Log.Print(PatchWarningCode, u"Patch skipped: Version range %08x-%08x not covered", FromRev, ToRev);
            continue;
        }
        const auto Type = static_cast<int32_t>(PatchValue(Record, u"Type"));
        const uint32_t OldValue = PatchValue(Record, u"OldValue");
        const uint32_t NewValue = PatchValue(Record, u"NewValue");
        const uint32_t BufferID = PatchValue(Record, u"BufferID");
        switch (Type) {
        case 1:
            if (OldValue == FModeBits) {
                FModeBits = NewValue;
                Log.Print(PatchWarningCode, u"Patch applied: Type %d OldValue(%d)->NewValue(%d)", Type,
                          static_cast<int32_t>(OldValue), static_cast<int32_t>(NewValue));
            }
            break;
        case 2:
            PatchStoreConnection(OldValue, BufferID, Buffer);
            break;
        case 3:
            PatchRestoreConnection(NewValue, BufferID, Buffer);
            break;
        case 4:
            PatchStoreSettings(OldValue, BufferID, Buffer);
            break;
        case 5:
            PatchRestoreSettings(OldValue, BufferID, Buffer);
            break;
        case 6:
            PatchDisconnect(NewValue);
            break;
        case 7:
            PatchGroupSRC(OldValue, NewValue);
            break;
        case 8:
            PatchDisconnectRemember(OldValue, BufferID, Buffer);
            break;
        case 9:
            PatchReconnect(OldValue, NewValue, BufferID, Buffer);
            break;
        default:
            Log.Print(PatchWarningCode, u"Patch failed unknown command type: %d", Type);
            break;
        }
    }
}

void TIOUnit::PatchStoreConnection(uint32_t OldValue, uint32_t BufferID, TObjectsList& Buffer) {
    IIOUnitPortConnect* Connect = GetPortConnectionDirect(static_cast<uint16_t>(OldValue));
    if (Connect == nullptr)
        return;
    const TUnitItemAddr Remote = Connect->GetRemoteAddress();
    TIOUnit* RemoteUnit = FindDeviceUnit(Connect->GetRemoteUnitID());
    Buffer.push_back(TListObject(BufferID, UnicodeString(), Remote.UnitAndPort()));
    Vaqinfo_ns::InfoFormatter().Print(PatchInfoCode,
                                      u"Patch applied: Type %d BufferID %d Store Connection %s.%d -> %s.%d", 2,
                                      static_cast<int32_t>(BufferID), GetName(false), static_cast<int32_t>(OldValue),
                                      PatchUnitName(RemoteUnit), static_cast<int32_t>(Remote.PortOrItem));
}

void TIOUnit::PatchRestoreConnection(uint32_t NewValue, uint32_t BufferID, TObjectsList& Buffer) {
    TListObject Entry;
    if (!FindPatchEntry(Buffer, BufferID, Entry))
        return;
    auto RemotePort = static_cast<uint16_t>(Entry.tag & 0xFFFF);
    TIOUnit* Local = NewValue != 0 ? AsIOUnit(GetSubUnit(NewValue)) : this;
    TIOUnit* Other = FindDeviceUnit(Entry.tag >> 16);
    if (Local == nullptr || Other == nullptr)
        return;
    // A kind-12 unit at the remote port is the side to connect to, at its port 1 or 255.
    if (TIOUnit* Between = AsIOUnit(Other->GetConnectedUnit(RemotePort));
        Between != nullptr && Between->GetUnitKind() == 12) {
        const uint16_t Toward = Between->GetPortOf(Other);
        RemotePort = Toward == 255 ? 1 : 255;
        Other = Between;
    }
    const uint16_t LocalPort =
        Local->FindCompatibleFreePort(TUnitItemAddr(static_cast<uint16_t>(Other->GetID()), RemotePort));
    const bool Done = LocalPort != 0 && Local->ConnectPort(LocalPort, Other, RemotePort, false);
    Vaqinfo_ns::InfoFormatter().Print(Done ? PatchInfoCode : PatchWarningCode,
                                      Done ? u"Patch applied: Type %d BufferID %d Restore Connection %s.X -> %s.%d"
                                           : u"Patch failed: Type %d BufferID %d Restore Connection %s.X -> %s.%d",
                                      3, static_cast<int32_t>(BufferID), Local->GetName(false), Other->GetName(false),
                                      static_cast<int32_t>(RemotePort));
}

void TIOUnit::PatchStoreSettings(uint32_t OldValue, uint32_t BufferID, TObjectsList& Buffer) {
    TIOChannel* Channel = FindChannelBySignal(OldValue >> 16, OldValue & 0xFFFF);
    if (Channel == nullptr)
        return;
    TChannelSettings Settings;
    if (!Channel->SaveSettings(&Settings))
        return;
    // The entry owns its copy: it goes with the buffer, whether or not a restore takes it.
    TListObject Entry(BufferID, UnicodeString(), 0);
    Entry.SetObject(static_cast<IVAQEditObject*>(&Settings), true);
    Buffer.push_back(std::move(Entry));
}

void TIOUnit::PatchRestoreSettings(uint32_t OldValue, uint32_t BufferID, TObjectsList& Buffer) {
    TListObject Entry;
    if (!FindPatchEntry(Buffer, BufferID, Entry))
        return;
    TIOChannel* Channel = FindChannelBySignal(OldValue >> 16, OldValue & 0xFFFF);
    IVAQEditObject* Object = Entry.GetEditObject();
    auto* Settings = Object != nullptr ? dynamic_cast<TChannelSettings*>(Object) : nullptr;
    if (Channel != nullptr && Settings != nullptr)
        Channel->LoadSettings(Settings);
}

void TIOUnit::PatchDisconnect(uint32_t NewValue) {
    const auto Port = static_cast<uint16_t>(NewValue & 0xFFFF);
    const uint32_t Number = NewValue >> 16;
    IIOUnit* Target = Number != 0 ? GetSubUnit(Number) : this;
    if (Target == nullptr)
        return;
    const bool Done = Target->DisconnectPort(Port);
    Vaqinfo_ns::InfoFormatter().Print(PatchInfoCode, u"Patch %s: Type %d Disconnect %s.%d",
                                      Done ? u"applied" : u"failed", 6, Target->GetUnitName(),
                                      static_cast<int32_t>(Port));
}

void TIOUnit::PatchGroupSRC(uint32_t OldValue, uint32_t NewValue) {
    const uint32_t Group = OldValue >> 16;
    const uint32_t ModeID = (OldValue >> 4) & 0xF;
    const uint32_t State = OldValue & 0xF;
    if (GetModeIDValue() != ModeID || static_cast<uint32_t>(GetGroupSRCState(Group)) != State)
        return;
    SetGroupSRC(Group, NewValue != 0);
}

void TIOUnit::PatchDisconnectRemember(uint32_t OldValue, uint32_t BufferID, TObjectsList& Buffer) {
    const auto Port = static_cast<uint16_t>(OldValue);
    uint16_t RemotePort = 0;
    IIOUnit* Remote = GetConnectedUnitAndPort(Port, RemotePort);
    if (Remote == nullptr)
        return;
    if (!DisconnectPort(Port)) {
        Vaqinfo_ns::InfoFormatter().Print(PatchErrorCode,
                                          u"%s  - unit-id(%u) unit-type(%u), FAILED to disconnect for Port-Old(%u)",
                                          PatchCaller, GetID(), FTypeID, OldValue);
        return;
    }
    // The remote unit is kept by its id: the update or the exchange may delete it before the reconnection.
    const uint32_t RemoteID = Remote->GetUnitBlockID() & 0xFFFF;
    Buffer.push_back(TListObject(BufferID, UnicodeString(), RemoteID << 16 | RemotePort));
}

void TIOUnit::PatchReconnect(uint32_t OldValue, uint32_t NewValue, uint32_t BufferID, TObjectsList& Buffer) {
    TListObject Entry;
    if (!FindPatchEntry(Buffer, BufferID, Entry))
        return;
    const uint32_t RemotePort = Entry.tag & 0xFFFF;
    TIOUnit* Remote = FindDeviceUnit(Entry.tag >> 16);
    auto& Log = Vaqinfo_ns::InfoFormatter();
    if (Remote == nullptr || Remote == this) {
        Log.Print(PatchDebugCode,
                  u"%s  - unit-id(%u) unit-type(%u), Got NO remote unit to reconnect for Port-Old/New/Remote(%u/%u/%u)",
                  PatchCaller, GetID(), FTypeID, OldValue, NewValue, RemotePort);
        return;
    }
    if (!ConnectPort(static_cast<uint16_t>(NewValue), Remote, static_cast<uint16_t>(RemotePort), false))
        Log.Print(PatchErrorCode,
                  u"%s  - unit-id(%u) unit-type(%u), remote-Unit-ID/Type(%u/%u) - FAILED to reconnect for "
                  u"Port-Old/New/Remote(%u/%u/%u)",
                  PatchCaller, GetID(), FTypeID, Remote->GetID(), Remote->GetTypeID(), OldValue, NewValue, RemotePort);
}

} // namespace Pxd_ns
