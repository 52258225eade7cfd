// THWInfoDBQueries: parts, elements, interfaces, signals, view ports, options, key terms, defines, audio types, item
// status, view assistants and the forwards to the configuration control actions.
#include "HWDB/Database/HWInfoDBQueries.h"

#include "HWDB/Classes/HWConfigControlActions.h"
#include "HWDB/Classes/HWXMLClass.h"
#include "HWDB/Core/HWDefineInfo.h"
#include "HWDB/DataSet/HWInfoRoot.h"
#include "HWDB/Records/HWDisplay.h"
#include "HWDB/Records/HWFctBlock.h"
#include "HWDB/Records/HWInterface.h"
#include "HWDB/Records/HWPartInfo.h"
#include "HWDB/Records/HWPartMode.h"
#include "HWDB/Records/HWRelations.h"
#include "HWDB/Records/HWSignal.h"
#include "HWDB/Views/HWDrawing.h"
#include "HWDB/Views/HWViewAssistant.h"
#include "Platform/Format.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQUtil/VAQChecksum.h"
#include "VAQUtil/VAQInfoFormatter.h"
#include "VAQUtil/VAQSync.h"

#include <set>

namespace Hwinfo_ns {

using namespace Bo_ns;
using Vaqutil_ns::TBAutoLock;

namespace {

constexpr uint32_t LogOptions = 0x2005; // message generation, debug
constexpr uint32_t LogTerms = 0x2006;   // message generation, heavy debug
constexpr uint32_t SelectOutputs = 0x80000000u;
constexpr uint32_t SelectInputs = 0x40000000u;
const UnicodeString NoConnection = u"$NONE";

bool LogWanted(uint32_t Code) {
    return Vaqinfo_ns::CodePasses(Code, Vaqinfo_ns::InfoFormatter().GetMessageFilter());
}

// The CRC-32 of the UTF-16LE bytes of the text exactly as given.
uint32_t RawTextCrc(const UnicodeString& Text) {
    std::vector<uint8_t> Bytes(Text.size() * 2);
    for (size_t I = 0; I < Text.size(); ++I) {
        Bytes[2 * I] = static_cast<uint8_t>(Text[I] & 0xFF);
        Bytes[2 * I + 1] = static_cast<uint8_t>(Text[I] >> 8);
    }
    return Vaqutil_ns::Crc32Buffer(Bytes.data(), Bytes.size());
}

// A number property of a record, or the fallback when the record lacks it.
uint32_t PropNumber(IHWInfo* Record, std::u16string_view Name, uint32_t Fallback) {
    IVAQPropertyManager* Props = Record != nullptr ? Record->GetPropertyManagerIntf() : nullptr;
    if (Props == nullptr || !Props->HasProperty(Name))
        return Fallback;
    return Props->GetPropValue<uint32_t>(Name);
}

UnicodeString PropText(IHWInfo* Record, std::u16string_view Name) {
    IVAQPropertyManager* Props = Record != nullptr ? Record->GetPropertyManagerIntf() : nullptr;
    return Props != nullptr ? Props->GetPropText(Name, nullptr, u"") : UnicodeString();
}

IHWInfo* RecordOf(const TListObject& Entry) {
    return Entry.GetObject<IHWInfo>();
}

// One entry per element of the vector: the record, its id and its display name.
int32_t AppendNamed(THWDBObjectVector* Vector, TObjectsList* List) {
    if (List == nullptr)
        return 0;
    if (Vector == nullptr)
        return static_cast<int32_t>(List->size());
    std::vector<IBlockObject*> Elements;
    {
        TBAutoLock Lock(Vector->GetBlockObject(), 0, "THWInfoDBQueries::AppendNamed");
        Elements.assign(Vector->GetCBegin(), Vector->GetCEnd());
    }
    for (IBlockObject* Element : Elements) {
        auto* Record = dynamic_cast<IHWInfo*>(Element);
        List->push_back(
            TListObject(Record, Element->GetID(), Record != nullptr ? Record->GetDisplayName() : UnicodeString(), 0));
    }
    return static_cast<int32_t>(List->size());
}

int32_t AppendListing(THWDBObjectVector* Vector, TObjectsList* List) {
    if (List == nullptr)
        return 0;
    if (Vector != nullptr)
        Vector->ListObjects(List);
    return static_cast<int32_t>(List->size());
}

// Removes the entries from position First on for which Drop answers true.
template <class F>
void DropFrom(TObjectsList* List, size_t First, F Drop) {
    auto It = List->begin() + static_cast<std::ptrdiff_t>(First);
    while (It != List->end()) {
        if (Drop(*It))
            It = List->Erase(It);
        else
            ++It;
    }
}

UnicodeString InterfaceTypeText(IHWInfo* Interface) {
    if (auto* Port = dynamic_cast<IHWInterface*>(Interface))
        return Port->GetIFType(nullptr, nullptr);
    return PropText(Interface, u"IFType");
}

// A signal record as the channel listing sees it.
class TQueriedSignal : public IHWQSignal {
public:
    explicit TQueriedSignal(THWSignal* Signal) : FSignal(Signal) {}
    IHWInfo* GetSignalInfo() override { return FSignal; }
    void GetChannels(std::vector<IHWInfo*>& Channels) override {
        THWDBObjectVector* Vector = FSignal->GetChannels();
        TBAutoLock Lock(Vector->GetBlockObject(), 0, "THWInfoDBQueries::GetChannels");
        for (auto It = Vector->GetCBegin(); It != Vector->GetCEnd(); ++It)
            Channels.push_back(dynamic_cast<IHWInfo*>(*It));
    }

private:
    THWSignal* FSignal;
};

// Whether calls are traced: only then is a query's call named with its figures.
bool CallsTraced() {
    return (Vaqinfo_ns::InfoFormatter().GetMessageFilter() & Vaqinfo_ns::VAQ_CAT_CALLSTACK) != 0;
}

} // namespace

IHWInfoDB* THWInfoDBQueries::GetDatabase() const noexcept {
    return FDatabase != nullptr ? FDatabase : GetHWInfoDBPtr();
}

THWInfoRoot* THWInfoDBQueries::GetActiveSet() const {
    IHWInfoDB* Database = GetDatabase();
    return Database != nullptr ? dynamic_cast<THWInfoRoot*>(Database->GetActiveDataSet()) : nullptr;
}

THWPartInfo* THWInfoDBQueries::AsPart(IHWInfo* Part) {
    return dynamic_cast<THWPartInfo*>(Part);
}

// ---------------------------------------------------------------------------------------------
// Parts and their records

int32_t THWInfoDBQueries::ListParts(TObjectsList* List) {
    THWInfoRoot* Set = GetActiveSet();
    return AppendNamed(Set != nullptr ? Set->GetParts() : nullptr, List);
}

IHWInfo* THWInfoDBQueries::GetPartInfo(int32_t TypeID) {
    THWInfoRoot* Set = GetActiveSet();
    return Set != nullptr ? Set->GetPartInfo(TypeID) : nullptr;
}

int32_t THWInfoDBQueries::ListPartModes(IHWInfo* Part, TObjectsList* List) {
    THWPartInfo* P = AsPart(Part);
    return AppendListing(P != nullptr ? P->GetPartModes() : nullptr, List);
}

int32_t THWInfoDBQueries::ListFctBlocks(IHWInfo* Part, TObjectsList* List) {
    THWPartInfo* P = AsPart(Part);
    return AppendListing(P != nullptr ? P->GetFctBlocks() : nullptr, List);
}

bool THWInfoDBQueries::FindFctBlock(const UnicodeString& Name, int32_t& PartID) {
    THWInfoRoot* Set = GetActiveSet();
    if (Set == nullptr || Set->GetParts() == nullptr)
        return false;
    const std::u16string Key(Name.UpperCase());
    const size_t Count = Set->GetParts()->Size();
    // A current index answers without a copy of the part list: only a rebuild needs one.
    {
        std::lock_guard<std::mutex> Guard(FFctBlocks->Lock);
        const TFctBlockIndex& Index = FFctBlocks->Index;
        if (Index.Set == Set && Index.Version == Set->GetVersion() && Index.PartCount == Count) {
            const auto Found = Index.Parts.find(Key);
            if (Found == Index.Parts.end())
                return false;
            PartID = Found->second;
            return true;
        }
    }
    std::vector<IBlockObject*> Parts;
    {
        TBAutoLock Lock(Set->GetParts()->GetBlockObject(), 0, "THWInfoDBQueries::FindFctBlock");
        Parts.assign(Set->GetParts()->GetCBegin(), Set->GetParts()->GetCEnd());
    }
    std::lock_guard<std::mutex> Guard(FFctBlocks->Lock);
    TFctBlockIndex& Index = FFctBlocks->Index;
    if (Index.Set != Set || Index.Version != Set->GetVersion() || Index.PartCount != Parts.size()) {
        Index = TFctBlockIndex{Set, Set->GetVersion(), Parts.size(), {}};
        for (IBlockObject* Element : Parts) {
            THWPartInfo* Part = AsPart(dynamic_cast<IHWInfo*>(Element));
            if (Part == nullptr || Part->GetFctBlocks() == nullptr)
                continue;
            TObjectsList Blocks;
            AppendNamed(Part->GetFctBlocks(), &Blocks);
            for (const TListObject& Block : Blocks)
                Index.Parts.emplace(std::u16string(Block.name.UpperCase()), static_cast<int32_t>(Element->GetID()));
        }
    }
    const auto Found = Index.Parts.find(Key);
    if (Found == Index.Parts.end())
        return false;
    PartID = Found->second;
    return true;
}

int32_t THWInfoDBQueries::ListPatches(IHWInfo* Part, TObjectsList* List) {
    THWPartInfo* P = AsPart(Part);
    return AppendListing(P != nullptr ? P->GetPatches() : nullptr, List);
}

int32_t THWInfoDBQueries::ListPartProperties(IHWInfo* Part, TObjectsList* List) {
    THWPartInfo* P = AsPart(Part);
    return AppendNamed(P != nullptr ? P->GetProperties() : nullptr, List);
}

int32_t THWInfoDBQueries::ListPartViews(IHWInfo* Part, TObjectsList* List) {
    THWPartInfo* P = AsPart(Part);
    return AppendNamed(P != nullptr ? P->GetViews() : nullptr, List);
}

IHWInfo* THWInfoDBQueries::GetPartMode(IHWInfo* Part, int32_t ID) {
    THWPartInfo* P = AsPart(Part);
    return P != nullptr ? P->GetPartModes()->GetRecord(static_cast<uint32_t>(ID)) : nullptr;
}

IHWInfo* THWInfoDBQueries::GetFctBlock(IHWInfo* Part, int32_t ID) {
    THWPartInfo* P = AsPart(Part);
    return P != nullptr ? P->GetFctBlocks()->GetRecord(static_cast<uint32_t>(ID)) : nullptr;
}

IHWInfo* THWInfoDBQueries::GetPartProperty(IHWInfo* Part, int32_t ID) {
    THWPartInfo* P = AsPart(Part);
    return P != nullptr ? P->GetProperties()->GetRecord(static_cast<uint32_t>(ID)) : nullptr;
}

IHWInfo* THWInfoDBQueries::GetPartView(IHWInfo* Part, int32_t ID) {
    THWPartInfo* P = AsPart(Part);
    return P != nullptr ? P->GetView(ID) : nullptr;
}

int32_t THWInfoDBQueries::CountMetaElements(IHWInfo* Part) {
    THWPartInfo* P = AsPart(Part);
    return P != nullptr ? P->GetMetaKeyCount() + P->GetMetaDisplayCount() + P->GetMetaEncCount() : 0;
}

// ---------------------------------------------------------------------------------------------
// Elements of a part

int32_t THWInfoDBQueries::ListElements(IHWInfo* Part, uint32_t Kind, uint32_t Mask, TObjectsList* List) {
    if (List == nullptr)
        return 0;
    THWPartInfo* P = AsPart(Part);
    if (P == nullptr)
        return static_cast<int32_t>(List->size());
    TListObject Result;
    P->GetUniqueElems(static_cast<int32_t>(Kind), Mask, Result, true);
    if (auto* Cached = Result.GetObject<TObjectsList>())
        for (const TListObject& Entry : *Cached) {
            IHWInfo* Record = RecordOf(Entry);
            List->push_back(
                TListObject(Record, Entry.id, Record != nullptr ? Record->GetDisplayName() : UnicodeString(), 0));
        }
    return static_cast<int32_t>(List->size());
}

IHWInfo* THWInfoDBQueries::GetElement(IHWInfo* Part, uint32_t Kind, int32_t ID, uint32_t Mask) {
    THWPartInfo* P = AsPart(Part);
    if (P == nullptr)
        return nullptr;
    TListObject Found;
    if (!P->GetUniqueElement(static_cast<int32_t>(Kind), Mask, ID, Found))
        return nullptr;
    return RecordOf(Found);
}

int32_t THWInfoDBQueries::ListSubParts(IHWInfo* Part, uint32_t Mask, TObjectsList* List) {
    return ListElements(Part, hfcSubPart, Mask, List);
}
int32_t THWInfoDBQueries::ListKeys(IHWInfo* Part, uint32_t Mask, TObjectsList* List) {
    return ListElements(Part, hfcKeyInfo, Mask, List);
}
int32_t THWInfoDBQueries::ListDisplays(IHWInfo* Part, uint32_t Mask, TObjectsList* List) {
    return ListElements(Part, hfcDisplayInfo, Mask, List);
}
int32_t THWInfoDBQueries::ListEncoders(IHWInfo* Part, uint32_t Mask, TObjectsList* List) {
    return ListElements(Part, hfcEncoderInfo, Mask, List);
}
int32_t THWInfoDBQueries::ListComponents(IHWInfo* Part, uint32_t Mask, TObjectsList* List) {
    return ListElements(Part, hfcComponent, Mask, List);
}
int32_t THWInfoDBQueries::ListRelatedParts(IHWInfo* Part, uint32_t Mask, TObjectsList* List) {
    return ListElements(Part, hfcRelatedPart, Mask, List);
}
int32_t THWInfoDBQueries::ListLogics(IHWInfo* Part, uint32_t Mask, TObjectsList* List) {
    return ListElements(Part, hfcLogic, Mask, List);
}

IHWInfo* THWInfoDBQueries::GetSubPart(IHWInfo* Part, int32_t ID, uint32_t Mask) {
    return GetElement(Part, hfcSubPart, ID, Mask);
}

IHWInfo* THWInfoDBQueries::FindSubPartByPort(IHWInfo* Part, int32_t PortID, uint32_t Mask) {
    TObjectsList SubParts;
    ListSubParts(Part, Mask, &SubParts);
    for (const TListObject& Entry : SubParts)
        if (PropNumber(RecordOf(Entry), u"Port2ID", HWUndefined) == static_cast<uint32_t>(PortID))
            return RecordOf(Entry);
    return nullptr;
}

IHWInfo* THWInfoDBQueries::GetKey(IHWInfo* Part, int32_t Number, uint32_t Mask) {
    THWPartInfo* P = AsPart(Part);
    if (P == nullptr || Number < 1)
        return nullptr;
    TObjectsList SubParts;
    ListSubParts(Part, Mask, &SubParts);
    // Looked up by number in the part's element cache: listing every key (with its name) per look-up made a unit's
    // set-up quadratic in the part's keys.
    if (SubParts.empty())
        return GetElement(Part, hfcKeyInfo, Number, Mask);
    // The keys of one strip: (MetaKeyCount * StripCount) / StripCount, unknown when either is 0.
    const int64_t Strips = P->GetStripCount();
    const int64_t Total = static_cast<int64_t>(P->GetMetaKeyCount()) * Strips;
    if (Strips <= 0 || Total <= 0)
        return nullptr;
    const int64_t PerStrip = Total / Strips;
    const int64_t Index = (static_cast<int64_t>(Number) - 1) % PerStrip;
    int64_t Running = 0;
    for (const TListObject& Entry : SubParts) {
        IHWInfo* SubPart = GetPartInfo(static_cast<int32_t>(PropNumber(RecordOf(Entry), u"TypeID", HWUndefined)));
        TObjectsList Keys;
        ListKeys(SubPart, Mask, &Keys);
        const int64_t Count = static_cast<int64_t>(Keys.size());
        if (Index < Running + Count)
            return RecordOf(Keys[static_cast<size_t>(Index - Running)]);
        Running += Count;
    }
    return nullptr;
}

IHWInfo* THWInfoDBQueries::GetIndexedElement(IHWInfo* Part, uint32_t Kind, int32_t Index, uint32_t Mask) {
    if (AsPart(Part) == nullptr || Index < 0)
        return nullptr;
    TObjectsList SubParts;
    ListSubParts(Part, Mask, &SubParts);
    if (SubParts.empty()) {
        TObjectsList Own;
        ListElements(Part, Kind, Mask, &Own);
        return static_cast<size_t>(Index) < Own.size() ? RecordOf(Own[static_cast<size_t>(Index)]) : nullptr;
    }
    int64_t Running = 0;
    for (const TListObject& Entry : SubParts) {
        IHWInfo* SubPart = GetPartInfo(static_cast<int32_t>(PropNumber(RecordOf(Entry), u"TypeID", HWUndefined)));
        TObjectsList Elements;
        ListElements(SubPart, Kind, Mask, &Elements);
        const int64_t Count = static_cast<int64_t>(Elements.size());
        if (Index < Running + Count)
            return RecordOf(Elements[static_cast<size_t>(Index - Running)]);
        Running += Count;
    }
    return nullptr;
}

IHWInfo* THWInfoDBQueries::GetDisplay(IHWInfo* Part, int32_t Index, uint32_t Mask) {
    return GetIndexedElement(Part, hfcDisplayInfo, Index, Mask);
}

IHWInfo* THWInfoDBQueries::GetEncoder(IHWInfo* Part, int32_t Index, uint32_t Mask) {
    return GetIndexedElement(Part, hfcEncoderInfo, Index, Mask);
}

int32_t THWInfoDBQueries::ListDisplayLines(IHWInfo* Display, TObjectsList* List) {
    auto* D = dynamic_cast<THWDisplay*>(Display);
    return AppendNamed(D != nullptr ? D->GetLines() : nullptr, List);
}

IHWInfo* THWInfoDBQueries::GetDisplayLine(IHWInfo* Part, int32_t DisplayIndex, int32_t LineID) {
    auto* D = dynamic_cast<THWDisplay*>(GetDisplay(Part, DisplayIndex, 0xFFFFFFFF));
    return D != nullptr ? D->GetLines()->GetRecord(static_cast<uint32_t>(LineID)) : nullptr;
}

IHWInfo* THWInfoDBQueries::GetInterface(IHWInfo* Part, int32_t ID, uint32_t Mask) {
    return GetElement(Part, hfcInterface, ID, Mask);
}
IHWInfo* THWInfoDBQueries::GetSignal(IHWInfo* Part, int32_t ID, uint32_t Mask) {
    return GetElement(Part, hfcSignal, ID, Mask);
}
IHWInfo* THWInfoDBQueries::GetLogic(IHWInfo* Part, int32_t ID, uint32_t Mask) {
    return GetElement(Part, hfcLogic, ID, Mask);
}
IHWInfo* THWInfoDBQueries::GetRouting(IHWInfo* Part, int32_t ID, uint32_t Mask) {
    return GetElement(Part, hfcRoutingTable, ID, Mask);
}

// ---------------------------------------------------------------------------------------------
// Interfaces, signals, channels, view ports

int32_t THWInfoDBQueries::ListInterfaces(IHWInfo* Part, uint32_t Mask, TObjectsList* List,
                                         IHWInterfaceRuleContext* Context) {
    if (List == nullptr)
        return 0;
    const size_t First = List->size();
    ListElements(Part, hfcInterface, Mask, List);
    const UnicodeString Trace =
        CallsTraced() ? Platform::Format(u"%s(%s)", u"THWInfoDBImpl::ListInterfaces",
                                         Platform::Format(u"LI-1 size(%u)", static_cast<uint32_t>(List->size())))
                      : UnicodeString();
    Vaqinfo_ns::TVAQFI Scope(Trace.c_str());
    if (Context != nullptr)
        DropFrom(List, First, [Context](const TListObject& Entry) {
            return Context->GetOutcomeName(RecordOf(Entry)) == NoConnection;
        });
    return static_cast<int32_t>(List->size());
}

int32_t THWInfoDBQueries::ListInterfaces(IHWInfo* Part, uint32_t Mask, const UnicodeString& Resource,
                                         TObjectsList* List, IHWInterfaceRuleContext* Context) {
    if (List == nullptr)
        return 0;
    TObjectsList Result;
    ListElements(Part, hfcInterface, Mask, &Result);
    const bool Filtered = !Resource.empty();
    const uint32_t Hash = Filtered ? RawTextCrc(Resource) : 0;
    THWPartInfo* P = AsPart(Part);
    const UnicodeString Trace =
        Platform::Format(u"%s(%s)", u"THWInfoDBImpl::ListInterfaces",
                         Platform::Format(u"LI-2 size(%u) fltrRes(%s/%s) part(%u) context-type/mode(%u/%u)",
                                          static_cast<uint32_t>(Result.size()), Filtered ? u"YES" : u"NO",
                                          Filtered ? Resource : UnicodeString(),
                                          static_cast<uint32_t>(P != nullptr ? P->GetTypeID() : 0),
                                          Context != nullptr ? Context->GetContextType() : 0u,
                                          Context != nullptr ? Context->GetContextMode() : 0u));
    Vaqinfo_ns::TVAQFI Scope(Trace.c_str());
    if (Context == nullptr && !Filtered)
        return static_cast<int32_t>(List->size());
    for (const TListObject& Entry : Result) {
        IHWInfo* Interface = RecordOf(Entry);
        if (Filtered) {
            auto* Port = dynamic_cast<IHWInterface*>(Interface);
            IHWInterface* Effective = Port != nullptr ? Port->GetMappedInterface() : nullptr;
            if (Effective == nullptr || !Effective->HasResource(Hash))
                continue;
        }
        if (Context != nullptr && Context->GetOutcomeName(Interface) == NoConnection)
            continue;
        List->push_back(Entry);
    }
    return static_cast<int32_t>(List->size());
}

int32_t THWInfoDBQueries::ListInterfacesOfType(IHWInfo* Part, uint32_t Mask, const UnicodeString& Type,
                                               TObjectsList* List) {
    if (List == nullptr)
        return 0;
    const size_t First = List->size();
    ListElements(Part, hfcInterface, Mask, List);
    const UnicodeString Trace =
        CallsTraced() ? Platform::Format(u"%s(%s)", u"THWInfoDBImpl::ListInterfacesOfType",
                                         Platform::Format(u"LI-1 size(%u)", static_cast<uint32_t>(List->size())))
                      : UnicodeString();
    Vaqinfo_ns::TVAQFI Scope(Trace.c_str());
    // ASCII letters only are upper-cased; a '*' ends the pattern and makes it a prefix.
    UnicodeString Pattern = Type;
    for (char16_t& C : Pattern)
        if (C >= u'a' && C <= u'z')
            C = static_cast<char16_t>(C - u'a' + u'A');
    const size_t Star = Pattern.find(u'*');
    const bool Prefix = Star != UnicodeString::npos;
    if (Prefix)
        Pattern.erase(Star);
    DropFrom(List, First, [&](const TListObject& Entry) {
        UnicodeString Text = InterfaceTypeText(RecordOf(Entry));
        if (Prefix && Text.size() > Pattern.size())
            Text.erase(Pattern.size());
        return Text != Pattern;
    });
    return static_cast<int32_t>(List->size());
}

int32_t THWInfoDBQueries::ListSignals(IHWInfo* Part, uint32_t Mask, TObjectsList* List, uint32_t Selection) {
    if (List == nullptr)
        return 0;
    const size_t First = List->size();
    ListElements(Part, hfcSignal, Mask, List);
    if ((Selection & (SelectOutputs | SelectInputs)) == (SelectOutputs | SelectInputs))
        return static_cast<int32_t>(List->size());
    DropFrom(List, First, [Selection](const TListObject& Entry) {
        IHWInfo* Signal = RecordOf(Entry);
        const bool Output =
            Signal != nullptr && Signal->GetPropertyManagerIntf()->GetPropValue<uint32_t>(u"IOFlag") != 0;
        return Output ? (Selection & SelectOutputs) == 0 : (Selection & SelectInputs) == 0;
    });
    return static_cast<int32_t>(List->size());
}

int32_t THWInfoDBQueries::ListSignalChannels(IHWInfo* Signal, TObjectsList* List, const THWQChannels* Query) {
    if (List == nullptr)
        return 0;
    if (auto* Record = dynamic_cast<THWSignal*>(Signal)) {
        TQueriedSignal Queried(Record);
        ListQueriedSignalChannels(&Queried, List, Query);
    }
    return static_cast<int32_t>(List->size());
}

int32_t THWInfoDBQueries::ListPartChannels(IHWInfo* Part, uint32_t Mask, TObjectsList* List,
                                           const THWQChannels* Query) {
    if (List == nullptr)
        return 0;
    TObjectsList Signals;
    ListElements(Part, hfcSignal, Mask, &Signals);
    std::vector<TQueriedSignal> Records;
    for (const TListObject& Entry : Signals)
        if (auto* Signal = dynamic_cast<THWSignal*>(RecordOf(Entry)))
            Records.emplace_back(Signal);
    std::vector<IHWQSignal*> Queried;
    for (TQueriedSignal& Record : Records)
        Queried.push_back(&Record);
    ListQueriedPartChannels(Queried, List, Query);
    return static_cast<int32_t>(List->size());
}

IHWInfo* THWInfoDBQueries::GetSignalChannel(IHWInfo* Signal, int32_t ID) {
    auto* Record = dynamic_cast<THWSignal*>(Signal);
    if (Record == nullptr)
        return nullptr;
    std::vector<IHWInfo*> Channels;
    TQueriedSignal(Record).GetChannels(Channels);
    for (IHWInfo* Channel : Channels)
        if (Channel != nullptr && Channel->GetBlockObjectIntf()->GetID() == static_cast<uint32_t>(ID))
            return Channel;
    return nullptr;
}

int32_t THWInfoDBQueries::GetSignalChannelVector(IHWInfo* Signal, Bo_ns::IBOBaseVector*& Vector) {
    auto* Record = dynamic_cast<THWSignal*>(Signal);
    Vector = Record != nullptr ? Record->GetChannels() : nullptr;
    return 0;
}

int32_t THWInfoDBQueries::ListViewPorts(IHWInfo* View, TObjectsList* List, const THWPortNameFunc& PortName) {
    if (List == nullptr)
        return 0;
    auto* PartView = dynamic_cast<THWPartView*>(View);
    THWInfoRoot* Set = GetActiveSet();
    if (PartView == nullptr || Set == nullptr)
        return static_cast<int32_t>(List->size());
    const size_t First = List->size();
    std::vector<uint32_t> IDs;
    {
        Bo_ns::TBVVector<uint32_t>* Commands = PartView->GetCmdList();
        for (uint32_t I = 0, N = Commands->Size(); I < N; ++I)
            IDs.push_back((*Commands)[I]);
    }
    std::set<uint32_t> Taken;
    for (uint32_t ID : IDs) {
        IHWInfo* Command = Set->GetPaintCmds()->GetRecord(ID);
        if (Command == nullptr)
            continue;
        const UnicodeString PortType = PropText(Command, u"PortType");
        const uint32_t PortInfo = PropNumber(Command, u"PortInfo", 0);
        const bool Typed = !PortType.empty();
        if (PortInfo != 0) {
            if (PortName) {
                const UnicodeString Name = PortName(PortInfo);
                if (Typed) {
                    if (Name != PortType)
                        continue;
                    Taken.insert(PortInfo);
                } else if (Name == NoConnection) {
                    continue;
                }
            } else if (Typed) {
                continue;
            }
        }
        List->push_back(TListObject(Command, ID, Command->GetDisplayName(), Typed ? 0u : 1u));
    }
    // A typed port replaces the untyped port of the same port info.
    DropFrom(List, First, [&](const TListObject& Entry) {
        return Entry.tag == 1 && Taken.count(PropNumber(RecordOf(Entry), u"PortInfo", 0)) != 0;
    });
    return static_cast<int32_t>(List->size());
}

// ---------------------------------------------------------------------------------------------
// Options and key terms

int32_t THWInfoDBQueries::PartOptions(IHWInfo* Part, uint32_t Mask, const UnicodeString& Option, TObjectsList* List) {
    if (List == nullptr)
        return 0;
    THWPartInfo* P = AsPart(Part);
    if (P == nullptr || GetActiveSet() == nullptr)
        return static_cast<int32_t>(List->size());
    TObjectsList Values;
    P->GetUniqueElems(hfcKeyValue, Option, Mask, &Values);
    for (const TListObject& Entry : Values)
        List->push_back(Entry);
    if (LogWanted(LogOptions))
        VAQLog(LogOptions, u"PartOptions:<%s>.<%s> = [%d Elems]<%s>", P->GetDisplayName(), Option,
               static_cast<int32_t>(List->size()), UnicodeString(List->ToText(u", ")));
    return static_cast<int32_t>(List->size());
}

int32_t THWInfoDBQueries::AutoConnects(IHWInfo* Part, uint32_t Mask, int32_t InterfaceNumber, TObjectsList* List) {
    if (List == nullptr)
        return 0;
    THWPartInfo* P = AsPart(Part);
    if (P == nullptr || GetActiveSet() == nullptr)
        return static_cast<int32_t>(List->size());
    TObjectsList Values;
    P->GetUniqueElems(hfcAutoConnect, Platform::Format(u"%d", InterfaceNumber), Mask, &Values);
    for (const TListObject& Entry : Values)
        List->push_back(Entry);
    if (LogWanted(LogTerms))
        VAQLog(LogTerms, u"AutoConnects Intf<%d>: [%d Elems]<%s>", InterfaceNumber, static_cast<int32_t>(List->size()),
               UnicodeString(List->ToText(u", ")));
    return static_cast<int32_t>(List->size());
}

int32_t THWInfoDBQueries::InterfaceOptions(IHWInfo* Interface, const UnicodeString& Option, TObjectsList* List) {
    if (List == nullptr)
        return 0;
    auto* Port = dynamic_cast<THWInterface*>(Interface);
    if (Port == nullptr || GetActiveSet() == nullptr)
        return static_cast<int32_t>(List->size());
    Port->GetKeyValues()->GetKeyTerms(Option, List);
    if (LogWanted(LogOptions))
        VAQLog(LogOptions, u"InterfaceOptions:<%s>.<%s> = [%d Elems]<%s>", Interface->GetDisplayName(), Option,
               static_cast<int32_t>(List->size()), UnicodeString(List->ToText(u", ")));
    return static_cast<int32_t>(List->size());
}

int32_t THWInfoDBQueries::KeyTerms(const UnicodeString& Key, TObjectsList* List, IHWInfoRoot* DataSet) {
    if (List == nullptr)
        return 0;
    IHWInfoRoot* Set = DataSet != nullptr ? DataSet : GetActiveSet();
    if (Set == nullptr)
        return static_cast<int32_t>(List->size());
    if (auto* Root = dynamic_cast<THWInfoRoot*>(Set))
        Root->GetRelations()->GetKeyTerms(Key, List);
    if (LogWanted(LogTerms))
        VAQLog(LogTerms, u"KeyTerms:<%s> = [%d Elems]<%s>", Key, static_cast<int32_t>(List->size()),
               UnicodeString(List->ToText(u", ")));
    return static_cast<int32_t>(List->size());
}

UnicodeString THWInfoDBQueries::GetKeyTerm(const UnicodeString& Key) {
    TObjectsList Terms;
    KeyTerms(Key, &Terms);
    return Terms.empty() ? UnicodeString() : Terms[0].name;
}

bool THWInfoDBQueries::HasKeyTerm(const UnicodeString& Key, const UnicodeString& Term) {
    THWInfoRoot* Set = GetActiveSet();
    return Set != nullptr && Set->GetRelations()->HasKeyTerm(Key, Term);
}

int32_t THWInfoDBQueries::GetKeyTermValue(const UnicodeString& Key) {
    IHWInfoDB* Database = GetDatabase();
    if (Database == nullptr || GetActiveSet() == nullptr)
        return 0;
    const TKindedValue Value = Database->GetDefineByName(GetKeyTerm(Key));
    return Value.Kind == hkvFixed ? Value.Value : 0;
}

// ---------------------------------------------------------------------------------------------
// Defines and constants

int32_t THWInfoDBQueries::FindDefines(const UnicodeString& Namespace, TObjectsList* List) {
    if (List == nullptr)
        return 0;
    List->Clear();
    THWInfoRoot* Set = GetActiveSet();
    if (Set == nullptr)
        return 0;
    std::vector<IBlockObject*> Elements;
    {
        THWDefines* Defines = Set->GetConsts();
        TBAutoLock Lock(Defines->GetBlockObject(), 0, "THWInfoDBQueries::FindDefines");
        Elements.assign(Defines->GetCBegin(), Defines->GetCEnd());
    }
    const UnicodeString UpperNamespace = Namespace.UpperCase();
    for (IBlockObject* Element : Elements)
        if (auto* Define = dynamic_cast<THWDefine*>(Element);
            Define != nullptr && Define->IsInUpperNamespace(UpperNamespace))
            List->push_back(TListObject(static_cast<IHWInfo*>(Define), static_cast<uint32_t>(Define->GetValue()),
                                        Define->GetName(), 0));
    return static_cast<int32_t>(List->size());
}

TKindedValue THWInfoDBQueries::GetPartResource(int32_t PartType, uint32_t FctBlockBits, const UnicodeString& Name) {
    THWPartInfo* P = AsPart(GetPartInfo(PartType));
    if (P == nullptr)
        return {};
    const TKindedValue Found = P->GetFctBlockConst(FctBlockBits, Name);
    return Found.IsValid() ? Found : TKindedValue{};
}

int32_t THWInfoDBQueries::AudioTypeValue(const UnicodeString& Name, const UnicodeString& Type, const char16_t* Suffix,
                                         int32_t Absent) {
    IHWInfoDB* Database = GetDatabase();
    if (Database == nullptr || GetActiveSet() == nullptr)
        return Absent;
    const TKindedValue Value = Database->GetDefineByName(Type + u"." + Name + Suffix);
    return Value.Kind == hkvFixed ? Value.Value : Absent;
}

int32_t THWInfoDBQueries::GetAudioTypeID(const UnicodeString& Name, const UnicodeString& Type) {
    return AudioTypeValue(Name, Type, u"_ID", 0);
}

int32_t THWInfoDBQueries::GetAudioTypePort(const UnicodeString& Name, const UnicodeString& Type) {
    return AudioTypeValue(Name, Type, u"_Port", 0);
}

int32_t THWInfoDBQueries::GetAudioTypeMaxNumber(const UnicodeString& Name, const UnicodeString& Type) {
    return AudioTypeValue(Name, Type, u"_MAXNUMBER", HWUndefined);
}

int32_t THWInfoDBQueries::GetWizardModeAudioTypes(int32_t WizardMode, std::vector<int32_t>& AudioTypes) {
    IHWInfoDB* Database = GetDatabase();
    TObjectsList Terms;
    KeyTerms(Platform::Format(u"WizMode%d_BL_AudioTypes", WizardMode), &Terms);
    for (const TListObject& Term : Terms) {
        const TKindedValue Value = Database->GetDefineByName(u"$AudioType." + UnicodeString(StripDollars(Term.name)));
        if (Value.Kind == hkvFixed)
            AudioTypes.push_back(Value.Value);
    }
    return static_cast<int32_t>(AudioTypes.size());
}

void THWInfoDBQueries::FilterByItemStatus(TObjectsList* List, uint32_t StatusMask) {
    if (List == nullptr)
        return;
    DropFrom(List, 0, [&](const TListObject& Entry) {
        THWPartInfo* P = AsPart(GetPartInfo(static_cast<int32_t>(Entry.id)));
        if (P == nullptr)
            return false;
        uint32_t Bits = 1;
        if (auto* Mode = dynamic_cast<THWPartMode*>(GetPartMode(P, static_cast<int32_t>(Entry.tag))))
            Bits = Mode->GetActiveFctBlockBits();
        else
            Bits = P->GetDefaultModeFctBlockBits();
        const int32_t Status = GetPartResource(static_cast<int32_t>(Entry.id), Bits, u"RESOURCE.ITEMSTATUS").Value;
        if (Status == HWUndefined)
            return false;
        // The status's bit, taken modulo 32 of the unsigned value.
        return (StatusMask & (1u << (static_cast<uint32_t>(Status) & 31u))) == 0;
    });
}

// ---------------------------------------------------------------------------------------------
// View assistants, XML classes, configuration control actions

int32_t THWInfoDBQueries::ListViewAssistants(uint32_t Flags, TObjectsList* List) {
    if (List == nullptr)
        return 0;
    THWInfoRoot* Set = GetActiveSet();
    if (Set == nullptr)
        return static_cast<int32_t>(List->size());
    TObjectsList All;
    AppendNamed(Set->GetViewAssistants(), &All);
    for (const TListObject& Entry : All)
        // A record without "Flags" reads it as undefined (0x7FFFFFFF), as every missing property.
        if ((RecordOf(Entry)->GetPropertyManagerIntf()->GetPropValue<uint32_t>(u"Flags") & Flags) != 0)
            List->push_back(TListObject(RecordOf(Entry), Entry.id, PropText(RecordOf(Entry), u"name"), 0));
    return static_cast<int32_t>(List->size());
}

bool THWInfoDBQueries::AreDrawingsReady() {
    return GetActiveSet() != nullptr;
}

IHWViewAssistant* THWInfoDBQueries::GetViewAssistant(int32_t ID) {
    THWInfoRoot* Set = GetActiveSet();
    return Set != nullptr
               ? dynamic_cast<IHWViewAssistant*>(Set->GetViewAssistants()->GetRecord(static_cast<uint32_t>(ID)))
               : nullptr;
}

Bo_ns::IXMLClass* THWInfoDBQueries::GetXMLClass(const UnicodeString& ClassName) {
    THWInfoRoot* Set = GetActiveSet();
    IHWInfoDB* Database = GetDatabase();
    if (Set == nullptr || Database == nullptr)
        return nullptr;
    return dynamic_cast<Bo_ns::IXMLClass*>(Set->GetXMLClasses()->GetRecord(Database->StrToHash(ClassName)));
}

Bo_ns::TGlobalDefBuffer* THWInfoDBQueries::GetClassDefBuffer() {
    THWInfoRoot* Set = GetActiveSet();
    return Set != nullptr ? Set->GetXMLClassDefs() : nullptr;
}

int32_t THWInfoDBQueries::ListGUIFrameControls(const UnicodeString& ClassName, const UnicodeString& FrameName,
                                               TObjectsList* List) {
    if (Bo_ns::IXMLClass* Class = GetXMLClass(ClassName))
        Class->ListGUIControls(FrameName, List);
    return List != nullptr ? static_cast<int32_t>(List->size()) : 0;
}

uint32_t THWInfoDBQueries::GetGUIFrame(const UnicodeString& ClassName, const UnicodeString& FrameName) {
    Bo_ns::IXMLClass* Class = GetXMLClass(ClassName);
    return Class != nullptr ? Class->GetGUIFrameHash(FrameName) : 0;
}

UnicodeString THWInfoDBQueries::GetGUIFrameLabel(const UnicodeString& ClassName, const UnicodeString& FrameName) {
    Bo_ns::IXMLClass* Class = GetXMLClass(ClassName);
    return Class != nullptr ? Class->GetGUIFrameLabel(FrameName) : FrameName;
}

int32_t THWInfoDBQueries::HasConfigControlAction(IVAQConfigurableControl* Control) {
    THWInfoRoot* Set = GetActiveSet();
    if (Set == nullptr || Control == nullptr)
        return 0;
    return Set->GetConfCtrlActions()->HasAction(Control->GetActionLinkName()) ? 1 : 0;
}

bool THWInfoDBQueries::LinkConfigControl(IVAQConfigurableControl* Control, IVAQClass* Context) {
    THWInfoRoot* Set = GetActiveSet();
    return Set != nullptr && Set->GetConfCtrlActions()->LinkControl(Control, Context);
}

int32_t THWInfoDBQueries::ListConfigActionDataSource(const UnicodeString& LinkName, uint8_t EventType,
                                                     TObjectsList* List, IVAQClass* Context) {
    THWInfoRoot* Set = GetActiveSet();
    return Set != nullptr ? Set->GetConfCtrlActions()->ListDataSourceOf(LinkName, EventType, List, Context) : 0;
}

} // namespace Hwinfo_ns
