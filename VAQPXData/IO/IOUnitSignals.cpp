// The port signals of a unit (its channels and GPIO ports by filter, the signal records of its part), its cached
// channel lists, and the concentrator hook of the device's notifications.
#include "VAQPXData/IO/IOUnit.h"

#include "HWDB/Core/HWDBQueriesIntf.h"
#include "HWDB/Core/HWInfoIntf.h"
#include "Platform/Format.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQPXData/IO/IOChannel.h"
#include "VAQPXData/IO/IOLogic.h"
#include "VAQPXData/Ids/AudioIDProvider.h"
#include "VAQUtil/VAQChecksum.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <algorithm>
#include <set>

namespace Pxd_ns {

using namespace Bo_ns;
using Hwinfo_ns::IHWInfo;

namespace {

constexpr uint32_t PortSignalLogCode = 0x2005;
constexpr uint32_t ConcentratorLogCode = 0x2004;
constexpr uint32_t PsfAudio = 0x1;
constexpr uint32_t PsfGPIOAny = 0x2A;
constexpr uint32_t PsfLogicType29 = 0x8;
constexpr uint32_t PsfLogicType30 = 0x20;
constexpr uint32_t PsfStreams = 0x10;
constexpr uint32_t PsfInUse = 0x8000;
constexpr uint32_t PsfInputs = 0x40000000;
constexpr uint32_t PsfOutputs = 0x80000000;
constexpr uint32_t PsoCountOnly = 0x8;
constexpr uint32_t PartSignalChannels = 0x1;
constexpr uint32_t PartSignalLogics = 0x2;
constexpr uint32_t PartSignalInterfaces = 0x400;
constexpr uint32_t PartSignalConfigurable = 0x1000;
constexpr uint32_t ConcentratorPartType = 2372;
constexpr uint32_t ConcentratorEvent = 4;
constexpr int32_t UndefinedConstant = 0x7FFFFFFA;
// The source type of a unit's I/O ranges and the "IOType" of a channel that sends an AES67 stream.
constexpr uint32_t UnitIOSourceType = 63;
constexpr int32_t StreamChannelIOType = 37;
constexpr int32_t RoutedChannelIOType = 11;

uint32_t SignalRecordValue(IHWInfo* Record, const char16_t* Name) {
    IVAQPropertyManager* Props = Record != nullptr ? Record->GetPropertyManagerIntf() : nullptr;
    return Props != nullptr ? Props->GetPropValue<uint32_t>(Name) : 0;
}

UnicodeString SignalRecordText(IHWInfo* Record, const char16_t* Name) {
    IVAQPropertyManager* Props = Record != nullptr ? Record->GetPropertyManagerIntf() : nullptr;
    return Props != nullptr ? Props->GetPropText(Name, nullptr, u"") : UnicodeString();
}

bool LogicSourceIsSet(TPXObject* Port) {
    TVAQPropertyData Value;
    if (!Port->GetPropData(u"Source", Value))
        return false;
    return Value.AsUInt32() != 0;
}

} // namespace

// ---- port signals

uint32_t TIOUnit::ListPortSignals(const TUnitItemAddr& Ident, uint32_t Filter, TObjectsList* List, uint32_t Options) {
    const bool CountOnly = (Options & PsoCountOnly) != 0 || List == nullptr;
    const uint32_t Port = Ident.PortOrItem;
    const bool InUseOnly = (Filter & PsfInUse) != 0;
    uint32_t Matched = 0;
    auto Add = [&](TPXObject* Object, uint32_t Tag, const char16_t* Name) {
        ++Matched;
        if (!CountOnly)
            List->push_back(
                TListObject(static_cast<IVAQEditObject*>(Object), Object->GetID(), UnicodeString(Name), Tag));
    };
    if ((Filter & PsfAudio) != 0) {
        const bool ShowHidden = GetIOAppMode() > 0;
        for (uint32_t Index = 0, Count = FChannels.Size(); Index < Count; ++Index) {
            auto* Channel = dynamic_cast<TIOChannel*>(FChannels.GetByIndex(Index));
            if (Channel == nullptr || !Channel->HasProvider())
                continue;
            if (Port != 0 && Channel->GetAssoc() != Port)
                continue;
            const bool Output = Channel->IsOutputChannel();
            if ((Filter & (Output ? PsfOutputs : PsfInputs)) == 0)
                continue;
            if (InUseOnly) {
                TAudioIDProvider* First = Channel->GetFirstProvider();
                const bool InUse = Output ? Channel->HasOutputRouting() : First->HasReferences(false);
                if (!InUse)
                    continue;
            }
            if ((Filter & PsfStreams) != 0 && Channel->GetIOType() != TIOChannel::StreamSenderIOType)
                continue;
            if (!ShowHidden && Channel->IsHidden())
                continue;
            Add(Channel, Output ? 0x80000001 : 0x40000001, u"psfAudio/IPXChannel");
        }
    }
    if ((Filter & PsfGPIOAny) != 0) {
        for (uint32_t Index = 0, Count = FGPIs.Size(); Index < Count; ++Index) {
            auto* Input = dynamic_cast<TInputLogic*>(FGPIs.GetByIndex(Index));
            IHWInfo* Record = Input != nullptr ? Input->GetHWLogicInfo() : nullptr;
            if (Record == nullptr)
                continue;
            if (Port != 0 && (SignalRecordValue(Record, u"Assoc") & 0xFFFF) != Port)
                continue;
            const uint32_t Type = SignalRecordValue(Record, u"Type");
            if ((Type == 2 && (Filter & PsfInputs) == 0) || (Type == 29 && (Filter & PsfLogicType29) == 0) ||
                (Type == 30 && (Filter & PsfLogicType30) == 0))
                continue;
            if (InUseOnly) {
                ILogicProviderID* Provider = Input->GetLogicProvider(0, 0);
                if (Provider == nullptr || !Provider->IsReferenced())
                    continue;
            }
            Add(Input, 0x40000002, u"psfGPIO/IIOLogic");
        }
        if ((Filter & PsfOutputs) != 0)
            for (uint32_t Index = 0, Count = FGPOs.Size(); Index < Count; ++Index) {
                auto* Output = dynamic_cast<TOutputLogic*>(FGPOs.GetByIndex(Index));
                IHWInfo* Record = Output != nullptr ? Output->GetHWLogicInfo() : nullptr;
                if (Record == nullptr)
                    continue;
                if (Port != 0 && (SignalRecordValue(Record, u"Assoc") & 0xFFFF) != Port)
                    continue;
                if (InUseOnly && !LogicSourceIsSet(Output))
                    continue;
                Add(Output, 0x80000002, u"psfOutput/IIOLogic");
            }
    }
    VAQLog(PortSignalLogCode, u"IOUnit::ListPortSignals of Ident=%d.%d, Filter=%08X Res-Count: %u",
           static_cast<int32_t>(Ident.UnitID), static_cast<int32_t>(Ident.PortOrItem), Filter,
           static_cast<uint32_t>(List != nullptr ? List->size() : 0));
    return Matched;
}

uint32_t TIOUnit::ListPartSignals(uint32_t Flags, TObjectsList* List, bool CountOnly) {
    Hwinfo_ns::IHWDBQueries& Queries = GetHWDBQueries();
    IHWInfo* Part = Queries.GetActiveSet() != nullptr ? GetPartInfo() : nullptr;
    if (Part == nullptr)
        return 0;
    TObjectsList Working(nullptr, u"IOU_LSTSIGPTS_L");
    TObjectsList& Into = List != nullptr ? *List : Working;
    if ((Flags & PartSignalInterfaces) != 0) {
        TObjectsList Interfaces(nullptr, u"IOU_LSTSIGPTS_IFS");
        return static_cast<uint32_t>(Queries.ListInterfaces(Part, FModeBits, &Interfaces, nullptr));
    }
    uint32_t Found = 0;
    // The ids already in the list and those counted: an id counts once, also when nothing is added.
    std::set<uint32_t> Seen;
    for (const TListObject& Entry : Into)
        Seen.insert(Entry.id);
    auto Listed = [&Seen](uint32_t ID) { return !Seen.insert(ID).second; };
    if ((Flags & PartSignalChannels) != 0) {
        TObjectsList Signals(nullptr, u"IOU_LSTSIGPTS_IDS");
        Queries.ListSignals(Part, FModeBits, &Signals, 0xC0000000);
        for (const TListObject& Entry : Signals) {
            TObjectsList Channels(nullptr, u"IOU_LSTSIGPTS_CHS");
            Queries.ListSignalChannels(Entry.GetObject<IHWInfo>(), &Channels, nullptr);
            for (const TListObject& Channel : Channels) {
                auto* Record = Channel.GetObject<IHWInfo>();
                const uint32_t ID = Record != nullptr ? Record->GetBlockObjectIntf()->GetID() : 0;
                if (ID == 0 || Listed(ID))
                    continue;
                ++Found;
                if (!CountOnly) {
                    TListObject Copy(Channel);
                    Copy.id = ID;
                    Into.push_back(std::move(Copy));
                }
            }
        }
    }
    if ((Flags & PartSignalLogics) != 0) {
        TObjectsList Logics(nullptr, u"IOU_LSTSIGPTS_LGCIDS");
        Queries.ListLogics(Part, FModeBits, &Logics);
        for (const TListObject& Entry : Logics) {
            auto* Record = Entry.GetObject<IHWInfo>();
            if (Record == nullptr)
                continue;
            const bool Output = SignalRecordValue(Record, u"Direction") != 0;
            if ((Flags & (Output ? PsfOutputs : PsfInputs)) == 0)
                continue;
            const uint32_t ID = Record->GetBlockObjectIntf()->GetID();
            if (ID == 0 || Listed(ID))
                continue;
            ++Found;
            if (!CountOnly) {
                TListObject Copy(Entry);
                Copy.id = ID;
                Into.push_back(std::move(Copy));
            }
        }
    }
    if ((Flags & PartSignalConfigurable) != 0) {
        // An entry stays when the interface of its association has a configurable type.
        TObjectsList Types(nullptr, u"IOU_LSTSIGPTS_CFGIFS");
        Queries.KeyTerms(u"ConfigurableIntfTypes", &Types);
        std::set<std::u16string> Configurable;
        for (const TListObject& Type : Types)
            Configurable.insert(std::u16string(Type.name.UpperCase().c_str()));
        for (auto At = Into.begin(); At != Into.end();) {
            auto* Record = At->GetObject<IHWInfo>();
            const auto Assoc = static_cast<int32_t>(SignalRecordValue(Record, u"Assoc") & 0xFFFF);
            IHWInfo* Interface = Record != nullptr ? Queries.GetInterface(Part, Assoc, FModeBits) : nullptr;
            const bool Keep =
                Interface != nullptr &&
                Configurable.contains(std::u16string(SignalRecordText(Interface, u"IFType").UpperCase().c_str()));
            At = Keep ? At + 1 : Into.Erase(At);
        }
    }
    return Found;
}

// ---- concentrator

void TIOUnit::OnDeviceEvent(int32_t Code, intptr_t) {
    if (Code != static_cast<int32_t>(ConcentratorEvent) || FTypeID != ConcentratorPartType)
        return;
    const int32_t Cascade = GetConst(u"RESOURCE.CASCADE2133", nullptr, 0, 0);
    if (Cascade == 0 || Cascade == UndefinedConstant)
        return;
    std::vector<TIOChannel*> Group;
    for (uint32_t Index = 0, Count = FChannels.Size(); Index < Count; ++Index)
        if (auto* Channel = dynamic_cast<TIOChannel*>(FChannels.GetByIndex(Index)); Channel != nullptr)
            if (Channel->GetChannelInfo(false) != nullptr && Channel->GetChGroup() == 0)
                Group.push_back(Channel);
    const bool AllSet = std::all_of(Group.begin(), Group.end(),
                                    [](TIOChannel* Channel) { return (Channel->GetData() & TIOChannel::SRCBit) != 0; });
    if (AllSet)
        return;
    for (TIOChannel* Channel : Group)
        Channel->SetPropData(u"SRC", TVAQPropertyData(uint32_t{1}));
    VAQLog(ConcentratorLogCode, u"Module %s forced all SRCs due to connection with concentrator", GetName(false));
}

// ---- signal layout

uint32_t TIOUnit::SignalLayoutChecksum(const UnicodeString& Layout) {
    std::vector<uint8_t> Bytes;
    Bytes.reserve(Layout.size() * 2);
    for (char16_t C : std::u16string_view(Layout.c_str(), Layout.size())) {
        Bytes.push_back(static_cast<uint8_t>(C & 0xFF));
        Bytes.push_back(static_cast<uint8_t>(C >> 8));
    }
    return Vaqutil_ns::Crc32Buffer(Bytes.data(), Bytes.size());
}

UnicodeString TIOUnit::GetSignalLayoutText() {
    Hwinfo_ns::IHWDBQueries& Queries = GetHWDBQueries();
    IHWInfo* Part = Queries.GetActiveSet() != nullptr ? GetPartInfo() : nullptr;
    UnicodeString Text;
    if (Part == nullptr)
        return Text;
    TObjectsList Signals(nullptr, u"IOU_INTAUDO_SIGIDS");
    Queries.ListSignals(Part, FModeBits, &Signals, 0xC0000000);
    for (const TListObject& Entry : Signals) {
        auto* Signal = Entry.GetObject<IHWInfo>();
        if (Signal == nullptr)
            continue;
        Text += Platform::Format(u"Sig%u(%sT%u_R%u)_", Signal->GetBlockObjectIntf()->GetID(),
                                 SignalRecordValue(Signal, u"IOFlag") != 0 ? u"O" : u"I",
                                 SignalRecordValue(Signal, u"Type"), SignalRecordValue(Signal, u"Range"));
    }
    return Text;
}

// ---- channel lists

TIOList& TIOUnit::ChannelListLocked(uint32_t Filter) {
    const auto Key = static_cast<uint16_t>(Filter & 0xFFE);
    auto Bit = [Filter](uint32_t N) { return (Filter & (1u << N)) != 0; };
    TIOList& Entries = FChannelLists[Key];
    if (!Entries.empty())
        return Entries;
    for (uint32_t Index = 0, Count = FChannels.Size(); Index < Count; ++Index) {
        auto* Channel = dynamic_cast<TIOChannel*>(FChannels.GetByIndex(Index));
        TAudioIDProvider* First = Channel != nullptr ? Channel->GetFirstProvider() : nullptr;
        if (First == nullptr)
            continue;
        const int32_t IOType = Channel->GetIOType();
        const bool StreamKind = First->GetType() == UnitIOSourceType && IOType == StreamChannelIOType;
        if (!Bit(10) && StreamKind)
            continue;
        const bool Output = First->IsOutput();
        if (Output && !Bit(3) && !Bit(10))
            continue;
        if (!Output && !Bit(2))
            continue;
        if (Bit(9) != (IOType == RoutedChannelIOType))
            continue;
        Entries.push_back(Index);
        if (Bit(1) && !StreamKind && First->GetFormat() == 1)
            Entries.push_back(Index);
    }
    return Entries;
}

uint32_t TIOUnit::BuildChannelList(uint32_t Filter) {
    Vaqutil_ns::TBAutoLock Lock(&FChannelListLock, 1, "TIOUnit::BuildChannelList");
    return static_cast<uint32_t>(ChannelListLocked(Filter).size());
}

uint32_t TIOUnit::GetChannelListEntry(uint32_t Position, uint32_t Filter) {
    const auto Key = static_cast<uint16_t>(Filter & 0xFFE);
    {
        Vaqutil_ns::TBAutoLock Lock(&FChannelListLock, 0, "TIOUnit::GetChannelListEntry");
        if (auto Found = FChannelLists.find(Key); Found != FChannelLists.end() && !Found->second.empty())
            return Position < Found->second.size() ? Found->second[Position] : 0;
    }
    // Built and read under one exclusive hold, taken after the shared one ended (the lock is not
    // re-entrant), so that an emptying in between cannot leave the reader without a list.
    Vaqutil_ns::TBAutoLock Lock(&FChannelListLock, 1, "TIOUnit::GetChannelListEntry");
    const TIOList& Entries = ChannelListLocked(Filter);
    return Position < Entries.size() ? Entries[Position] : 0;
}

int32_t TIOUnit::GetChannelListPosition(uint32_t ChannelIndex, uint32_t Filter) {
    const auto Key = static_cast<uint16_t>(Filter & 0xFFE);
    auto PositionIn = [ChannelIndex](const TIOList& Entries) {
        auto At = std::find(Entries.begin(), Entries.end(), ChannelIndex);
        return At == Entries.end() ? -1 : static_cast<int32_t>(At - Entries.begin());
    };
    {
        Vaqutil_ns::TBAutoLock Lock(&FChannelListLock, 0, "TIOUnit::GetChannelListPosition");
        if (auto Found = FChannelLists.find(Key); Found != FChannelLists.end() && !Found->second.empty())
            return PositionIn(Found->second);
    }
    Vaqutil_ns::TBAutoLock Lock(&FChannelListLock, 1, "TIOUnit::GetChannelListPosition");
    return PositionIn(ChannelListLocked(Filter));
}

IPXChannel* TIOUnit::GetFilteredChannel(uint32_t Index, uint32_t Filter) {
    const auto Key = static_cast<uint16_t>(Filter & 0xFFE);
    uint32_t ChannelIndex = 0;
    bool Found = false;
    {
        Vaqutil_ns::TBAutoLock Lock(&FChannelListLock, 0, "TIOUnit::GetFilteredChannel");
        if (auto List = FChannelLists.find(Key); List != FChannelLists.end() && !List->second.empty()) {
            if (Index >= List->second.size())
                return nullptr;
            ChannelIndex = List->second[Index];
            Found = true;
        }
    }
    if (!Found) {
        Vaqutil_ns::TBAutoLock Lock(&FChannelListLock, 1, "TIOUnit::GetFilteredChannel");
        const TIOList& Entries = ChannelListLocked(Filter);
        if (Index >= Entries.size())
            return nullptr;
        ChannelIndex = Entries[Index];
    }
    return GetChannelAt(ChannelIndex);
}

void TIOUnit::InvalidateChannelLists() {
    Vaqutil_ns::TBAutoLock Lock(&FChannelListLock, 1, "TIOUnit::InvalidateChannelLists");
    FChannelLists.clear();
}

} // namespace Pxd_ns
