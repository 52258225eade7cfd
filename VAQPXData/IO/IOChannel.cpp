// One audio channel of an I/O unit.
#include "VAQPXData/IO/IOChannel.h"

#include "HWDB/Core/HWDBQueriesIntf.h"
#include "HWDB/Core/HWInfoIntf.h"
#include "VAQData/Core/BlockFilterIntf.h"
#include "VAQData/Core/CastMemo.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQData/Edit/UndoManager.h"
#include "VAQData/Properties/VAQPropertyDecl.h"
#include "VAQPXData/Base/PXObjectVec.h"
#include "VAQPXData/Base/PXValuesBlock.h"
#include "VAQPXData/IO/ChannelSettings.h"
#include "VAQPXData/IO/IOClassIDs.h"
#include "VAQPXData/IO/IOUnit.h"
#include "VAQPXData/Ids/AudioID.h"
#include "VAQPXData/Ids/AudioIDProvider.h"
#include "VAQPXData/Ids/AudioIDProviders.h"
#include "VAQPXData/Intf/ModelPorts.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include "Shared/Services/VAQApp.h"

#include <algorithm>
#include <mutex>
#include <set>
#include <unordered_map>
#include <vector>

namespace Pxd_ns {

using namespace Bo_ns;
using Hwinfo_ns::IHWInfo;

namespace {

constexpr uint32_t IOChannelMsgLabelInUse = 0xA1020045;
constexpr uint32_t IOChannelMsgAskStreamRename = 0x61020044;
constexpr int IOChannelAnswerYes = 6;
constexpr uint32_t IOChannelOutputBit = 0x8000;
constexpr int32_t IOChannelMoveReferencesKind = 3;
// The largest mute-logic mask a settings record holds.
constexpr uint32_t IOChannelMuteMaskBits = 8;
// Constants at or above this value are the undefined answers.
constexpr int32_t IOChannelUndefinedConst = 0x7FFFFFF0;

// Set while a channel copies its settings into a linked one: the link's answer copying back is
// not followed.
thread_local bool IOChannelCopyRunning = false;

uint32_t RecordNumber(IHWInfo* Record, const char16_t* Name) {
    IVAQPropertyManager* Props = Record != nullptr ? Record->GetPropertyManagerIntf() : nullptr;
    return Props != nullptr ? Props->GetPropValue<uint32_t>(Name) : 0;
}

UnicodeString RecordText(IHWInfo* Record, const char16_t* Name) {
    IVAQPropertyManager* Props = Record != nullptr ? Record->GetPropertyManagerIntf() : nullptr;
    return Props != nullptr ? Props->GetPropText(Name, nullptr, u"") : UnicodeString();
}

std::mutex IOAppModeLock;
TIOAppModeReader& IOAppModeReaderSlot() {
    static TIOAppModeReader Reader;
    return Reader;
}

} // namespace

uint32_t GetIOAppMode() {
    TIOAppModeReader Reader;
    {
        std::lock_guard<std::mutex> Lock(IOAppModeLock);
        Reader = IOAppModeReaderSlot();
    }
    if (Reader)
        return Reader();
    Vaqapp::IVAQApp* App = GetProcessVAQApp();
    return App != nullptr ? App->GetVAQMode() : 0;
}

void SetIOAppModeReader(TIOAppModeReader Reader) {
    std::lock_guard<std::mutex> Lock(IOAppModeLock);
    IOAppModeReaderSlot() = std::move(Reader);
}

TIOChannel::TIOChannel(IBlockObject* Parent) : TPXObject(Parent, 0, false, 0) {
    SetClassInfo(&ClassID_TIOChannel);
    SetElemName(u"IOCHANNEL");
    FProviders = new TAudioIDProviders(this, ProvidersListID, nullptr, 0);
    DeclareProperties();
}

TIOChannel::~TIOChannel() {
    TAudioIDProviders* Gone = FProviders;
    FProviders = nullptr;
    delete Gone;
}

IVAQClass* TIOChannel::Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
    auto* Made = new TIOChannel(Parent);
    ClassInfo = Made->GetClassInfo();
    return static_cast<TPXObject*>(Made);
}

void TIOChannel::DeclareProperties() {
    const ttyp Dither(dtkUInt8, uint8_t{0}, uint8_t{0}, uint8_t{3});
    const ttyp Signed8(dtkInt8, int8_t{0}, -128, 127);
    TVAQPropertyInfoTypesEx Props[] = {
        PropFunc<&TIOChannel::GetLabelValue, &TIOChannel::SetLabelValue>(
            u"Label", this, ttypText127, PropEvent<&TIOChannel::LabelBeforeChange>(this),
            PropEvent<&TIOChannel::LabelAfterChange>(this)),
        PropBits<0, 2>(u"Dither", FData, Dither),
        PropBits<2, 1>(u"AES", FData, ttypBits1),
        PropBits<3, 1>(u"FixedCh", FData, ttypBits1),
        PropBits<4, 1>(u"OutputMode", FData, ttypBits1),
        PropBits<5, 1>(u"SRC", FData, ttypBits1),
        PropBits<6, 1>(u"DirectACI", FData, ttypBits1),
        PropBits<7, 1>(u"P48V", FData, ttypBits1),
        PropBits<8, 8>(u"Headroom", FData, Signed8),
        PropBits<0, 8>(u"MaxLevel", FData2, Signed8),
        PropBits<8, 8>(u"AudioGroup", FData2, ttypUInt8),
        PropFunc<&TIOChannel::GetPortLabelValue>(u"PortLabel", this, ttypText4096),
        PropFunc<&TIOChannel::GetFormatValue>(u"Format", this, ttypText127),
        PropFunc<&TIOChannel::GetHWLabelValue>(u"HWLabel", this, ttypText127),
        PropFunc<&TIOChannel::GetSourceValue>(u"Source", this, ttypText4096),
        PropFunc<&TIOChannel::GetIOTypeValue>(u"IOType", this, ttypUInt32),
        PropFunc<&TIOChannel::GetAssocValue>(u"ASSOC", this, ttypUInt32),
        PropFunc<&TIOChannel::GetChGroupValue>(u"ChGroup", this, ttypUInt32),
        PropFunc<&TIOChannel::GetAudioFormatValue>(u"AudioFormat", this, ttypUInt32),
        PropFunc<&TIOChannel::GetDefaultSubscrValue, &TIOChannel::SetDefaultSubscrValue>(u"DefaultSubscr", this,
                                                                                         ttypText127),
    };
    static_assert(std::size(Props) == 20);
    AddProperties(Props, std::size(Props), FixedPropGroup);
}

// ---- stream, names, tags

int16_t TIOChannel::DoIOObject(TBlockFilter* Filter) {
    Vaqinfo_ns::TVAQFI Trace(u"TIOChannel::DoIOObject");
    const bool WithChildren = (Filter->GetFlags() & NoChildrenFlag) == 0;
    return StreamValuesBlock(Filter, [this, WithChildren](TBlockFilter* Sub) {
        Sub->DoIO(u"ObjectLabel", GetOwnLabel(), nullptr);
        Sub->DoIO(u"Data", FData);
        Sub->DoIO(u"Data2", FData2);
        if (WithChildren && Sub->GetResult() < bfrFirstError) {
            IBlockObject* Target = FProviders;
            try {
                Sub->DoIONamedBO(u"&APIDs", Target, 0);
            } catch (const std::exception& Error) {
                Sub->SetResult(bfrNoInstance, UnicodeString::FromUtf8(Error.what()).c_str());
            }
        }
        if (Sub->GetState() == bfsReading) {
            FChannelInfo.store(nullptr);
            FChannelInfo2.store(nullptr);
            FSignalInfo.store(nullptr);
            UpdateProperties();
        }
    });
}

UnicodeString TIOChannel::GetTypeTag() {
    if (!HasProvider())
        return UnicodeString();
    return IsOutputChannel() ? UnicodeString(u"OUT") : UnicodeString(u"IN");
}

UnicodeString TIOChannel::GetName(bool WithUnit) {
    const UnicodeString Label = GetLabel();
    TIOUnit* Unit = WithUnit ? GetOwnerUnit() : nullptr;
    return Unit != nullptr ? UnicodeString(Unit->GetName(true) + u"." + Label) : Label;
}

UnicodeString TIOChannel::GetLabelText(bool WithUnit) {
    const UnicodeString Label = GetHWLabelText();
    TIOUnit* Unit = WithUnit ? GetOwnerUnit() : nullptr;
    return Unit != nullptr ? UnicodeString(Unit->GetName(true) + u"." + Label) : Label;
}

bool TIOChannel::ListSearchProps(TObjectsList& List) {
    for (const char16_t* Name : {u"Dither", u"AES", u"OutputMode", u"SRC", u"P48V"})
        List.push_back(TListObject(Name));
    return true;
}

bool TIOChannel::BeforeHWInfoUpdate(int32_t, int32_t) {
    FChannelInfo.store(nullptr);
    FChannelInfo2.store(nullptr);
    FSignalInfo.store(nullptr);
    return true;
}

TIOUnit* TIOChannel::GetOwnerUnit() {
    // Asked for every channel of a signal list that is sorted: the cast is remembered per kind of object.
    IBlockObject* List = GetParent();
    return List != nullptr ? Bo_ns::MemoCast<TIOUnit>(List->GetParent()) : nullptr;
}

// ---- providers and audio ids

uint32_t TIOChannel::GetAudioIDProviderCount() {
    return FProviders != nullptr ? FProviders->GetProviderCount() : 0;
}

IAudioIDProvider* TIOChannel::GetAudioIDProviderAt(uint32_t Index) {
    return FProviders != nullptr && Index < FProviders->GetProviderCount() ? FProviders->GetProvider(Index) : nullptr;
}

TAudioIDProvider* TIOChannel::GetFirstProvider() {
    return FProviders != nullptr && FProviders->GetProviderCount() > 0 ? FProviders->GetProviderAt(0) : nullptr;
}

uint32_t TIOChannel::SubChannelsOfFormat(uint32_t Format) noexcept {
    static constexpr uint32_t Counts[] = {1, 2, 6};
    return Format < std::size(Counts) ? Counts[Format] : 1;
}

uint32_t TIOChannel::GetAudioFormat() {
    TAudioIDProvider* First = GetFirstProvider();
    return First != nullptr ? First->GetFormat() : 0;
}

bool TIOChannel::IsOutputChannel() {
    TAudioIDProvider* First = GetFirstProvider();
    return First != nullptr && First->IsOutput();
}

uint32_t TIOChannel::GetFirstAudioNumber() {
    TAudioIDProvider* First = GetFirstProvider();
    if (First == nullptr)
        return 0;
    return (First->GetAddr() & 0x7FFF) | (First->IsOutput() ? IOChannelOutputBit : 0);
}

IAudioID* TIOChannel::GetAudioID(uint32_t Sub) {
    TAudioIDProvider* First = GetFirstProvider();
    return First != nullptr ? First->GetAudioIDAt(Sub) : nullptr;
}

uint32_t TIOChannel::GetSubChannelAudioID(uint32_t Sub) {
    TAudioIDProvider* First = GetFirstProvider();
    if (First == nullptr)
        return 0;
    return (First->GetAddr() & 0x7FFF) + Sub % GetSubChannelCount();
}

IAudioIDProvider* TIOChannel::GetAudioIDProvider(IAudioID* ID) {
    TIOUnit* Unit = GetOwnerUnit();
    if (FPlacingParent != nullptr)
        return FPlacingParent;
    if (Unit == nullptr || ID == nullptr)
        return nullptr;
    const bool Output = ID->IsOutput() || (ID->GetAudioIDValue() & IOChannelOutputBit) != 0;
    if (IAudioIDProvider* Covering = GetCoveringUnitProvider(); Covering != nullptr && Covering->IsOutput() == Output)
        return Covering;
    return Output ? Unit->GetOutputProvider() : Unit->GetInputProvider();
}

IAudioIDProvider* TIOChannel::GetCoveringUnitProvider() {
    TIOUnit* Unit = GetOwnerUnit();
    TAudioIDProvider* First = GetFirstProvider();
    if (Unit == nullptr || First == nullptr)
        return nullptr;
    const uint32_t Number = First->GetAddr() & 0x7FFF;
    for (uint32_t Index = 0, Count = Unit->GetAudioIDProviderCount(); Index < Count; ++Index) {
        IAudioIDProvider* Candidate = Unit->GetAudioIDProviderAt(Index);
        if (Candidate == nullptr || Candidate->IsOutput() != First->IsOutput())
            continue;
        const uint32_t Base = Candidate->GetAddr() & 0x7FFF;
        if (Number >= Base && Number < Base + Candidate->GetSize())
            return Candidate;
    }
    return nullptr;
}

bool TIOChannel::IsCoveredByUnit() {
    return GetCoveringUnitProvider() != nullptr;
}

// ---- hardware records
// The caches are atomic: readers on several threads may fill one at once, and each finds the same
// record, so no lock of the channel is taken (a caller may hold it already).

// The records a channel looks up, listed once per unit while a record scope is open.
struct TChannelRecordScope::TState {
    struct TSignal {
        uint32_t Type;
        bool Output;
        IHWInfo* Record;
    };
    struct TSpan {
        int64_t Offset;
        int64_t Length;
        IHWInfo* Record;
    };
    TIOUnit* Unit = nullptr;
    IHWInfo* Part = nullptr;
    uint32_t ModeBits = 0;
    bool SignalsListed = false;
    std::vector<TSignal> Signals;
    std::unordered_map<IHWInfo*, std::vector<TSpan>> Channels;
    TState* Outer = nullptr;
};

namespace {

thread_local TChannelRecordScope::TState* OpenRecordScope = nullptr;

// The signal records of the unit's part in its modes, in the database's order.
std::vector<TChannelRecordScope::TState::TSignal> ListSignalRecords(IHWInfo* Part, uint32_t ModeBits) {
    Hwinfo_ns::IHWDBQueries& Queries = GetHWDBQueries();
    TObjectsList Signals(nullptr, u"IOCH_SIGIDS_L");
    Queries.ListSignals(Part, ModeBits, &Signals, 0xC0000000);
    std::vector<TChannelRecordScope::TState::TSignal> Result;
    for (const TListObject& Entry : Signals)
        if (auto* Record = Entry.GetObject<IHWInfo>())
            Result.push_back({RecordNumber(Record, u"Type"), RecordNumber(Record, u"IOFlag") != 0, Record});
    return Result;
}

// The channel records of a signal with the index range each covers: up to the next record's offset, the last
// one (or one before a missing record) its own "Range".
std::vector<TChannelRecordScope::TState::TSpan> ListChannelSpans(IHWInfo* Signal) {
    Hwinfo_ns::IHWDBQueries& Queries = GetHWDBQueries();
    TObjectsList Channels(nullptr, u"IOCH_CHANNELS_L");
    Queries.ListSignalChannels(Signal, &Channels, nullptr);
    std::vector<TChannelRecordScope::TState::TSpan> Result;
    for (size_t At = 0; At < Channels.size(); ++At) {
        auto* Record = Channels[At].GetObject<IHWInfo>();
        if (Record == nullptr)
            continue;
        const int64_t Offset = RecordNumber(Record, u"Offset");
        int64_t Length = RecordNumber(Record, u"Range");
        if (At + 1 < Channels.size())
            if (auto* Next = Channels[At + 1].GetObject<IHWInfo>())
                Length = static_cast<int64_t>(RecordNumber(Next, u"Offset")) - Offset;
        Result.push_back({Offset, Length, Record});
    }
    return Result;
}

// The open scope of the unit, its lists dropped when the unit's part or modes changed since they were made.
TChannelRecordScope::TState* RecordScopeOf(TIOUnit* Unit, IHWInfo* Part) {
    TChannelRecordScope::TState* State = OpenRecordScope;
    if (State == nullptr || State->Unit != Unit)
        return nullptr;
    const uint32_t ModeBits = Unit->GetModeBits();
    if (State->Part != Part || State->ModeBits != ModeBits) {
        State->Part = Part;
        State->ModeBits = ModeBits;
        State->SignalsListed = false;
        State->Signals.clear();
        State->Channels.clear();
    }
    return State;
}

} // namespace

TChannelRecordScope::TChannelRecordScope(TIOUnit* Unit) : FState(new TState) {
    FState->Unit = Unit;
    FState->Outer = OpenRecordScope;
    OpenRecordScope = FState;
}

TChannelRecordScope::~TChannelRecordScope() {
    OpenRecordScope = FState->Outer;
    delete FState;
}

IHWInfo* TIOChannel::GetSignalInfo() {
    if (IHWInfo* Cached = FSignalInfo.load())
        return Cached;
    TIOUnit* Unit = GetOwnerUnit();
    TAudioIDProvider* First = GetFirstProvider();
    IHWInfo* Part = Unit != nullptr ? Unit->GetPartInfo() : nullptr;
    if (Part == nullptr || First == nullptr)
        return nullptr;
    std::vector<TChannelRecordScope::TState::TSignal> Listed;
    const std::vector<TChannelRecordScope::TState::TSignal>* Signals = &Listed;
    if (TChannelRecordScope::TState* Scope = RecordScopeOf(Unit, Part)) {
        if (!Scope->SignalsListed) {
            Scope->Signals = ListSignalRecords(Part, Scope->ModeBits);
            Scope->SignalsListed = true;
        }
        Signals = &Scope->Signals;
    } else {
        Listed = ListSignalRecords(Part, Unit->GetModeBits());
    }
    for (const auto& Signal : *Signals)
        if (Signal.Type == First->GetType() && Signal.Output == First->IsOutput()) {
            FSignalInfo.store(Signal.Record);
            return Signal.Record;
        }
    return nullptr;
}

IHWInfo* TIOChannel::GetChannelInfo(bool Second) {
    std::atomic<IHWInfo*>& Cache = Second ? FChannelInfo2 : FChannelInfo;
    if (IHWInfo* Cached = Cache.load())
        return Cached;
    IHWInfo* Signal = GetSignalInfo();
    IAudioIDProvider* UnitProvider = GetCoveringUnitProvider();
    TAudioIDProvider* First = GetFirstProvider();
    if (Signal == nullptr || UnitProvider == nullptr || First == nullptr)
        return nullptr;
    const int64_t Index = static_cast<int64_t>(First->GetAddr() & 0x7FFF) -
                          static_cast<int64_t>(UnitProvider->GetAddr() & 0x7FFF) + (Second ? 1 : 0);
    std::vector<TChannelRecordScope::TState::TSpan> Listed;
    const std::vector<TChannelRecordScope::TState::TSpan>* Spans = &Listed;
    TIOUnit* Unit = GetOwnerUnit();
    TChannelRecordScope::TState* Scope = Unit != nullptr ? RecordScopeOf(Unit, Unit->GetPartInfo()) : nullptr;
    if (Scope != nullptr) {
        auto Found = Scope->Channels.find(Signal);
        if (Found == Scope->Channels.end())
            Found = Scope->Channels.emplace(Signal, ListChannelSpans(Signal)).first;
        Spans = &Found->second;
    } else {
        Listed = ListChannelSpans(Signal);
    }
    for (const auto& Span : *Spans)
        if (Span.Offset <= Index && Index < Span.Offset + Span.Length) {
            Cache.store(Span.Record);
            return Span.Record;
        }
    return nullptr;
}

uint32_t TIOChannel::ChannelRecordValue(const char16_t* Name) {
    return RecordNumber(GetChannelInfo(false), Name);
}

bool TIOChannel::IsHidden() {
    return ChannelRecordValue(u"VAQHidden") != 0;
}

int32_t TIOChannel::GetIOType() {
    return static_cast<int32_t>(ChannelRecordValue(u"IOType"));
}

UnicodeString TIOChannel::GetHWLabelText() {
    return RecordText(GetChannelInfo(false), u"Label");
}

uint32_t TIOChannel::GetAssoc() {
    return ChannelRecordValue(u"Assoc") & 0xFFFF;
}

uint32_t TIOChannel::GetChGroup() {
    return ChannelRecordValue(u"ChGroup");
}

UnicodeString TIOChannel::GetPortLabel() {
    TIOUnit* Unit = GetOwnerUnit();
    if (Unit == nullptr || GetChannelInfo(false) == nullptr)
        return u"(unknown)";
    IHWInfo* Part = Unit->GetPartInfo();
    Hwinfo_ns::IHWDBQueries& Queries = GetHWDBQueries();
    std::set<uint32_t> Seen;
    UnicodeString Text;
    for (uint32_t Sub = 0, Count = GetSubChannelCount(); Sub < Count; ++Sub) {
        IHWInfo* Record = GetChannelInfo(Sub > 0);
        if (Record == nullptr)
            continue;
        const auto Assoc = static_cast<int32_t>(RecordNumber(Record, u"Assoc") & 0xFFFF);
        IHWInfo* Port = Part != nullptr ? Queries.GetInterface(Part, Assoc, Unit->GetModeBits()) : nullptr;
        if (Port == nullptr || !Seen.insert(Port->GetBlockObjectIntf()->GetID()).second)
            continue;
        if (!Text.empty())
            Text += u", ";
        Text += RecordText(Port, u"Name");
    }
    return Text;
}

// ---- property access

bool TIOChannel::GetLabelValue(TVAQPropertyData& Value) {
    Value = TVAQPropertyData(GetOwnLabel().GetText());
    return true;
}

bool TIOChannel::SetLabelValue(const TVAQPropertyData& Value) {
    GetOwnLabel().SetText(Value.AsString());
    return true;
}

bool TIOChannel::IsStreamLabelTaken(const UnicodeString& Text) {
    auto* List = dynamic_cast<TPXObjectVec*>(GetParent());
    if (List == nullptr || Text.empty())
        return false;
    for (uint32_t Index = 0, Count = List->Size(); Index < Count; ++Index) {
        auto* Other = dynamic_cast<TIOChannel*>(List->GetByIndex(Index));
        if (Other == nullptr || Other == this || Other->GetIOType() != StreamSenderIOType)
            continue;
        const UnicodeString OtherLabel = Other->GetOwnLabel().GetText();
        if (!OtherLabel.empty() && OtherLabel == Text)
            return true;
    }
    return false;
}

void TIOChannel::LabelBeforeChange(IVAQProperty*, const TVAQPropertyData&, const TVAQPropertyData& New, int32_t Event) {
    if (Event != tevBeforeChange || GetIOType() != StreamSenderIOType)
        return;
    // The old value is the label as it stands (it may have been set without the property).
    auto& Target = const_cast<TVAQPropertyData&>(New);
    const UnicodeString NewText = New.AsString();
    const UnicodeString OldText = GetOwnLabel().GetText();
    if (IsStreamLabelTaken(NewText)) {
        Vaqinfo_ns::InfoFormatter().ShowMessageID(IOChannelMsgLabelInUse, u"O");
        Target = TVAQPropertyData(OldText);
        FLabelRefused = true;
        return;
    }
    if ((FData & FixedChBit) != 0 && !OldText.empty() && NewText != OldText &&
        Vaqinfo_ns::InfoFormatter().ShowMessageID(IOChannelMsgAskStreamRename, u"YN") != IOChannelAnswerYes) {
        Target = TVAQPropertyData(OldText);
        FLabelRefused = true;
    }
}

void TIOChannel::LabelAfterChange(IVAQProperty*, const TVAQPropertyData& Old, const TVAQPropertyData& New,
                                  int32_t Event) {
    if (Event != tevAfterChange || GetIOType() != StreamSenderIOType)
        return;
    const UnicodeString OldText = Old.AsString();
    const UnicodeString NewText = New.AsString();
    if (OldText == NewText)
        return;
    if (IPXProject* Project = GetProject())
        Project->RenameStreamNames(OldText, NewText, IOChannelMoveReferencesKind);
}

bool TIOChannel::GetPortLabelValue(TVAQPropertyData& Value) {
    Value = TVAQPropertyData(GetPortLabel());
    return true;
}

bool TIOChannel::GetFormatValue(TVAQPropertyData& Value) {
    UnicodeString Text;
    if (IPXHWDBPort* Port = GetHWDBPort())
        Port->GetListText(u"AUDIOFORMAT", static_cast<int32_t>(GetAudioFormat()), Text);
    Value = TVAQPropertyData(Text);
    return true;
}

bool TIOChannel::GetHWLabelValue(TVAQPropertyData& Value) {
    Value = TVAQPropertyData(GetHWLabelText());
    return true;
}

bool TIOChannel::GetSourceValue(TVAQPropertyData& Value) {
    Value = TVAQPropertyData(GetSourceText());
    return true;
}

bool TIOChannel::GetIOTypeValue(TVAQPropertyData& Value) {
    Value = TVAQPropertyData(static_cast<uint32_t>(GetIOType()));
    return true;
}

bool TIOChannel::GetAssocValue(TVAQPropertyData& Value) {
    Value = TVAQPropertyData(GetAssoc());
    return true;
}

bool TIOChannel::GetChGroupValue(TVAQPropertyData& Value) {
    Value = TVAQPropertyData(GetChGroup());
    return true;
}

bool TIOChannel::GetAudioFormatValue(TVAQPropertyData& Value) {
    Value = TVAQPropertyData(GetAudioFormat());
    return true;
}

bool TIOChannel::GetDefaultSubscrValue(TVAQPropertyData& Value) {
    Value = TVAQPropertyData(GetDefaultSubscr());
    return true;
}

bool TIOChannel::SetDefaultSubscrValue(const TVAQPropertyData& Value) {
    SetDefaultSubscr(Value.AsString());
    return true;
}

// ---- settings

void TIOChannel::RecordUndo(IBlockObject* Object, const char16_t* Caption) {
    if (IUndoManager* Undo = GetUndoManager())
        Undo->SaveObject(Object, Caption, u"", u"");
}

void TIOChannel::IOCh_InitPropsByHWCh(IHWInfo* Record) {
    IVAQPropertyManager* Source = Record != nullptr ? Record->GetPropertyManagerIntf() : nullptr;
    if (Source == nullptr)
        return;
    Hwinfo_ns::IHWDBQueries& Queries = GetHWDBQueries();
    TObjectsList Names(nullptr, u"IOCH_INITPROPS_L");
    Queries.KeyTerms(u"IOCh_InitPropsByHWCh", &Names);
    // The database keeps the names in upper case: each of the channel's settings named there is
    // taken from the record's property of the same name, in whatever case the record spells it.
    std::set<std::u16string> Wanted;
    for (const TListObject& Name : Names)
        Wanted.insert(std::u16string(Name.name.UpperCase().c_str()));
    TObjectsList RecordProps;
    Source->ListProperties(RecordProps, false);
    for (const char16_t* Name : {u"Label", u"Dither", u"AES", u"FixedCh", u"OutputMode", u"SRC", u"DirectACI", u"P48V",
                                 u"Headroom", u"MaxLevel", u"AudioGroup"}) {
        const UnicodeString Upper = UnicodeString(Name).UpperCase();
        if (!Wanted.contains(std::u16string(Upper.c_str())))
            continue;
        for (const TListObject& Prop : RecordProps) {
            if (Prop.name.UpperCase() != Upper)
                continue;
            TVAQPropertyData Value;
            if (Source->GetPropData(Prop.name, Value))
                SetPropData(Name, Value);
            break;
        }
    }
}

void TIOChannel::TakeOverProperties(TIOChannel* Other) {
    if (Other != nullptr && Other != this)
        CopyProperties(Other);
}

bool TIOChannel::SetLabel(const UnicodeString& Text, bool Propagate) {
    const UnicodeString OldLabel = GetOwnLabel().GetText();
    RecordUndo(this, u"Change IOChannel Label");
    FLabelRefused = false;
    SetPropData(u"Label", TVAQPropertyData(Text));
    if (FLabelRefused) {
        FLabelRefused = false;
        return false;
    }
    // A channel linked to this one takes over its settings (a copy started from within a copy stops).
    if (TIOChannel* Partner = ResolveDeviceLink())
        CopySettingsTo(Partner);
    PropagateLabel(OldLabel, GetOwnLabel().GetText(), Propagate);
    return true;
}

bool TIOChannel::CopySettingsTo(TIOChannel* Other) {
    if (Other == nullptr || Other == this || IOChannelCopyRunning)
        return false;
    IOChannelCopyRunning = true;
    struct TReset {
        ~TReset() { IOChannelCopyRunning = false; }
    } Reset;
    bool Converted = false;
    if (TAudioIDProvider* First = GetFirstProvider(); First != nullptr && (First->GetAddr() & 1) == 0)
        if (TIOUnit* Unit = Other->GetOwnerUnit()) {
            const bool Stereo = GetAudioFormat() == 1;
            const bool WasStereo = Other->GetAudioFormat() == 1;
            // The join may delete the channel handed in: the copy goes on with the one handed back. A channel
            // of the right kind is not converted (the right half of a mono pair stays the target).
            TIOChannel* Converting = Other;
            if (WasStereo != Stereo && Unit->SetChannelStereo(Converting, Stereo) && Converting != nullptr) {
                Converted = WasStereo != (Converting->GetAudioFormat() == 1) || Converting != Other;
                Other = Converting;
            }
            if (Other == this)
                return Converted;
        }
    const UnicodeString OldLabel = Other->GetOwnLabel().GetText();
    const uint16_t OldData = Other->FData;
    Other->SetPropData(u"Label", TVAQPropertyData(GetOwnLabel().GetText()));
    Other->SetPropData(u"Headroom", TVAQPropertyData(static_cast<int32_t>(static_cast<int8_t>(FData >> 8))));
    Other->SetPropData(u"Dither", TVAQPropertyData(static_cast<uint32_t>(FData & 0x3)));
    Other->SetPropData(u"AES", TVAQPropertyData(static_cast<uint32_t>((FData >> 2) & 0x1)));
    return Converted || OldLabel != Other->GetOwnLabel().GetText() || OldData != Other->FData;
}

bool TIOChannel::SaveSettings(TChannelSettings* Settings) {
    if (Settings == nullptr)
        return false;
    Settings->SetSettingsLabel(GetOwnLabel().GetText());
    Settings->Data = FData;
    Settings->Data2 = FData2;
    IAudioID* Source = GetSubChannelSource(0);
    Settings->Source = Source != nullptr ? Source->GetAudioIDValue() : 0;
    bool SourceSet = false;
    Settings->MuteMask = static_cast<uint8_t>(GetMuteLogics(SourceSet));
    return true;
}

bool TIOChannel::LoadSettings(TChannelSettings* Settings) {
    if (Settings == nullptr)
        return false;
    SetPropData(u"Label", TVAQPropertyData(Settings->GetSettingsLabel()));
    FData = Settings->Data;
    FData2 = Settings->Data2;
    {
        TAudioID Source(GetProject(), Settings->Source);
        SetSubChannelSource(&Source, 0);
    }
    // The record keeps eight mute bits; a larger device constant does not read past them.
    const int32_t MaxMutes = GetConst(u"RESOURCE.MAX_MUTE_LOGICS", nullptr, 0, 0);
    const uint32_t Mutes = MaxMutes > 0 && MaxMutes < IOChannelUndefinedConst
                               ? std::min<uint32_t>(static_cast<uint32_t>(MaxMutes), IOChannelMuteMaskBits)
                               : 0;
    for (uint32_t Bit = 0; Bit < Mutes; ++Bit)
        SetMuteLogic(Bit, (Settings->MuteMask >> Bit) & 1);
    UpdateProperties();
    return true;
}

} // namespace Pxd_ns
