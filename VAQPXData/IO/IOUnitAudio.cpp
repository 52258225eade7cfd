// A unit's audio channels built from its part's signal and channel records, and the stereo join and split, insertion
// and deletion of its channels.
#include "VAQPXData/IO/IOUnit.h"

#include "HWDB/Core/HWDBQueriesIntf.h"
#include "HWDB/Core/HWInfoIntf.h"
#include "Platform/Format.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQData/Edit/UndoManager.h"
#include "VAQPXData/IO/IOChannel.h"
#include "VAQPXData/Ids/AudioID.h"
#include "VAQPXData/Ids/AudioIDProvider.h"
#include "VAQPXData/Ids/AudioIDProviders.h"
#include "VAQPXData/Ids/Constants.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <memory>
#include <set>
#include <unordered_map>

namespace Pxd_ns {

using namespace Bo_ns;
using Hwinfo_ns::IHWInfo;

namespace {

constexpr uint32_t UnitAudioOutputBit = 0x8000;
// A channel waiting to be matched to a channel record carries its old id plus this value.
constexpr uint32_t UnitAudioTemporaryOffset = 0x10000;
constexpr uint32_t UnitAudioRangeKind = 3;
constexpr uint32_t UnitAudioStereo = 1;
constexpr uint32_t UnitAudioLogCode = 0x2003;
constexpr int32_t UnitAudioUndefinedConst = 0x7FFFFFF0;

uint32_t UnitAudioValue(IHWInfo* Record, const char16_t* Name) {
    IVAQPropertyManager* Props = Record != nullptr ? Record->GetPropertyManagerIntf() : nullptr;
    return Props != nullptr ? Props->GetPropValue<uint32_t>(Name) : 0;
}

UnicodeString UnitAudioText(IHWInfo* Record, const char16_t* Name) {
    IVAQPropertyManager* Props = Record != nullptr ? Record->GetPropertyManagerIntf() : nullptr;
    return Props != nullptr ? Props->GetPropText(Name, nullptr, u"") : UnicodeString();
}

uint32_t UnitAudioRecordNumber(IHWInfo* Record) {
    IBlockObject* Object = Record != nullptr ? Record->GetBlockObjectIntf() : nullptr;
    return Object != nullptr ? Object->GetID() : 0;
}

// A number of a database list in decimal or with "0x" in hexadecimal; 0 for other text.
uint32_t UnitAudioListedNumber(const TListObject& Entry) {
    return Entry.id != 0 ? Entry.id
                         : TConstants::ParseValue(std::u16string_view(Entry.name.c_str(), Entry.name.size()));
}

// The channel's properties named in the list taken over from the record, in whatever case the record spells them.
void UnitAudioTakeNamedProps(TIOChannel* Channel, IHWInfo* Record, const TObjectsList& Names) {
    IVAQPropertyManager* Source = Record != nullptr ? Record->GetPropertyManagerIntf() : nullptr;
    if (Source == nullptr || Names.empty())
        return;
    TObjectsList RecordProps;
    Source->ListProperties(RecordProps, false);
    TObjectsList ChannelProps;
    Channel->ListProperties(ChannelProps, false);
    for (const TListObject& Name : Names) {
        const UnicodeString Upper = Name.name.UpperCase();
        for (const TListObject& Own : ChannelProps) {
            if (Own.name.UpperCase() != Upper)
                continue;
            for (const TListObject& Prop : RecordProps) {
                if (Prop.name.UpperCase() != Upper)
                    continue;
                TVAQPropertyData Value;
                if (Source->GetPropData(Prop.name, Value))
                    Channel->SetPropData(Own.name, Value);
                break;
            }
            break;
        }
    }
}

// The channel's first provider takes the format (and the size of its sub-channels) at the place it has in the
// unit's range.
void ReshapeUnitChannel(TIOChannel* Channel, uint32_t Format) {
    TAudioIDProvider* First = Channel->GetFirstProvider();
    IAudioIDProvider* UnitProvider = Channel->GetCoveringUnitProvider();
    if (First == nullptr)
        return;
    const uint32_t Offset = UnitProvider != nullptr ? First->GetAddr() - UnitProvider->GetAddr() : 0;
    TAudioIDCreationInfo Info(First->GetType(), Format, TIOChannel::SubChannelsOfFormat(Format), First->IsOutput(),
                              First->GetAddr(), Offset, UnitProvider != nullptr ? 1 : 0);
    Channel->InitChannelProvider(UnitProvider, Info, First->GetID());
}

} // namespace

TIOChannel* TIOUnit::GetChannelAt(uint32_t Index) {
    IBlockObject* Element = Index < FChannels.Size() ? FChannels.GetByIndex(Index) : nullptr;
    return Element != nullptr ? dynamic_cast<TIOChannel*>(Element) : nullptr;
}

int32_t TIOUnit::IndexOfChannel(TIOChannel* Channel) {
    return Channel != nullptr ? FChannels.GetIndexOf(static_cast<TPXObject*>(Channel)) : -1;
}

TIOChannel* TIOUnit::FindChannelBySignal(uint32_t SignalNumber, uint32_t ChannelNumber) {
    for (uint32_t Index = 0, Count = FChannels.Size(); Index < Count; ++Index) {
        TIOChannel* Channel = GetChannelAt(Index);
        TAudioIDProvider* First = Channel != nullptr ? Channel->GetFirstProvider() : nullptr;
        if (First != nullptr && First->GetID() == SignalNumber && Channel->GetFirstAudioNumber() == ChannelNumber)
            return Channel;
    }
    return nullptr;
}

// ---- building from the part

void TIOUnit::InitAudio(IHWInfo* Part, uint32_t PreviousType, uint32_t) {
    Hwinfo_ns::IHWDBQueries& Queries = GetHWDBQueries();
    if (Queries.GetActiveSet() == nullptr)
        return;
    RecordUndo(&FChannels, u"Init Audio");
    TObjectsList Signals(nullptr, u"IOU_INTAUDO_SIGIDS");
    if (Part != nullptr)
        Queries.ListSignals(Part, FModeBits, &Signals, 0xC0000000);
    std::set<uint32_t> Numbers;
    for (const TListObject& Entry : Signals)
        if (auto* Signal = Entry.GetObject<IHWInfo>())
            Numbers.insert(UnitAudioRecordNumber(Signal));

    FChannels.SuspendSorting();
    // The channels whose signal and channel records are still there stay (their answers read anew).
    for (uint32_t Index = FChannels.Size(); Index-- > 0;) {
        TIOChannel* Channel = GetChannelAt(Index);
        bool Keep = false;
        if (Channel != nullptr) {
            Channel->BeforeHWInfoUpdate(0, 0);
            TAudioIDProvider* First = Channel->GetFirstProvider();
            IHWInfo* Signal = Channel->GetSignalInfo();
            const uint32_t Number = UnitAudioRecordNumber(Signal);
            Keep = First != nullptr && Signal != nullptr && Numbers.contains(Number) && First->GetID() == Number &&
                   Channel->GetChannelInfo(false) != nullptr;
            if (Keep)
                Channel->UpdateProperties();
            else
                Channel->RemoveChannelRecords();
        }
        if (!Keep)
            FChannels.Delete(Index);
    }
    for (uint32_t Index = FAudioProviders.Size(); Index-- > 0;) {
        IBlockObject* Provider = FAudioProviders.GetByIndex(Index);
        if (Provider == nullptr || !Numbers.contains(Provider->GetID()))
            FAudioProviders.Delete(Index);
    }
    for (const TListObject& Entry : Signals)
        if (auto* Signal = Entry.GetObject<IHWInfo>())
            InitSignalChannels(Signal, UnitAudioRecordNumber(Signal), PreviousType);
    // A channel still waiting under a temporary id matched no record of its signal: its id lies outside the audio
    // address space, so it goes.
    for (uint32_t Index = FChannels.Size(); Index-- > 0;) {
        TIOChannel* Channel = GetChannelAt(Index);
        if (Channel == nullptr || Channel->GetID() < UnitAudioTemporaryOffset)
            continue;
        VAQLog(UnitAudioLogCode, u"Unit %u: channel %08X (%s) matches no channel record and is deleted", GetID(),
               Channel->GetID() - UnitAudioTemporaryOffset, Channel->GetOwnLabel().GetText());
        Channel->RemoveChannelRecords();
        FChannels.Delete(Index);
    }
    FChannels.ResumeSorting();
    FChannels.Sort(1);
    InvalidateChannelLists();
    StoreSignalLayoutCRC();
}

bool TIOUnit::DeinitAudio(uint32_t) {
    RecordUndo(&FChannels, u"Deinit Audio");
    for (uint32_t Index = 0, Count = FChannels.Size(); Index < Count; ++Index)
        if (TIOChannel* Channel = GetChannelAt(Index))
            Channel->RemoveChannelRecords();
    FChannels.DeleteAll();
    RecordUndo(&FAudioProviders, u"Deinit Audio");
    FAudioProviders.DeleteAll();
    InvalidateChannelLists();
    return true;
}

IAudioIDProvider* TIOUnit::InitAudioProviderID(TAudioIDCreationInfo& Info, uint32_t Number, uint32_t& Base) {
    RecordUndo(&FAudioProviders, u"Init Audio Provider ID");
    auto* Provider = dynamic_cast<TAudioIDProvider*>(FAudioProviders.GetByID(Number));
    if (Provider != nullptr) {
        Info.SetAddr(Provider->GetAddr());
        // A provider that already has this range stays where it is.
        if (Provider->GetType() == Info.GetType() && Provider->GetSize() == Info.GetSize() &&
            Provider->IsOutput() == Info.IsOutput()) {
            Base = Provider->GetAddr();
            return Provider;
        }
    } else {
        IBlockObject* Made = FAudioProviders.Add(0xFFFFFFFF);
        Provider = Made != nullptr ? dynamic_cast<TAudioIDProvider*>(Made) : nullptr;
        if (Provider == nullptr)
            return nullptr;
        Provider->SetID(Number, 0);
    }
    Provider->BeginUpdate(1);
    Provider->Init(Info, Number);
    Provider->EndUpdate();
    Base = Provider->GetAddr();
    return Provider;
}

void TIOUnit::InitSignalChannels(IHWInfo* Signal, uint32_t Number, uint32_t PreviousType) {
    if (Signal == nullptr)
        return;
    auto ConstOf = [this](const char16_t* Key) {
        const int32_t Value = GetConst(Key, nullptr, 0, 0);
        return Value >= UnitAudioUndefinedConst ? 0 : Value;
    };
    const bool DefaultLabels = ConstOf(u"resource.NoDefaultLabels") == 0;
    // With the level from the last mode, the channel of the first record (when there is one) gives the level of the
    // channels made anew.
    const bool LevelFromLastMode = ConstOf(u"resource.DefaultLevelFromLastMode") == 1;
    bool HasLevelSource = false;
    int8_t SourceLevel = 0;
    bool FirstRecord = true;
    Hwinfo_ns::IHWDBQueries& Queries = GetHWDBQueries();
    IHWInfo* Part = GetPartInfo();
    std::set<uint32_t> ReInit;
    TObjectsList PropNames(nullptr, u"IOU_INITSIGCHS_RNTPRPS");
    if (Part != nullptr) {
        if (PreviousType != 0) {
            TObjectsList Listed(nullptr, u"IOU_INITSIGCHS_INCMPS");
            Queries.PartOptions(Part, FModeBits, Platform::Format(u"EXCHANGE_%04d_REINIT_AUDIO", PreviousType),
                                &Listed);
            for (const TListObject& Entry : Listed)
                ReInit.insert(UnitAudioListedNumber(Entry));
        }
        Queries.PartOptions(Part, FModeBits, u"MODECHANGE_INIT_AUDIO_PROPS", &PropNames);
    }
    const bool Output = UnitAudioValue(Signal, u"IOFlag") != 0;
    const uint32_t Direction = Output ? UnitAudioOutputBit : 0;
    const uint32_t Type = UnitAudioValue(Signal, u"Type");
    const uint32_t Range = UnitAudioValue(Signal, u"Range");
    TAudioIDCreationInfo Info(Type, UnitAudioRangeKind, Range, Output);
    uint32_t Base = 0;
    IAudioIDProvider* UnitProvider = InitAudioProviderID(Info, Number, Base);
    if (UnitProvider == nullptr)
        return;
    TObjectsList Records(nullptr, u"IOU_INITSIGCHS_CHS");
    Queries.ListSignalChannels(Signal, &Records, nullptr);

    // The channels of this signal wait under temporary ids, indexed by their old ids; their routings move along.
    std::unordered_map<uint32_t, TIOChannel*> Existing;
    for (uint32_t Index = 0, Count = FChannels.Size(); Index < Count; ++Index) {
        TIOChannel* Channel = GetChannelAt(Index);
        TAudioIDProvider* First = Channel != nullptr ? Channel->GetFirstProvider() : nullptr;
        const uint32_t OldID = Channel != nullptr ? Channel->GetID() : 0;
        if (First == nullptr || First->IsOutput() != Output || OldID >= UnitAudioTemporaryOffset ||
            First->GetID() != Number)
            continue;
        Existing[OldID] = Channel;
        Channel->SetID(OldID + UnitAudioTemporaryOffset, 0);
        Channel->MoveOutputRoutings(OldID & 0x7FFF, (OldID & 0x7FFF) + UnitAudioTemporaryOffset);
    }
    auto TakeExisting = [&Existing](uint32_t Key) -> TIOChannel* {
        auto Found = Existing.find(Key);
        if (Found == Existing.end())
            return nullptr;
        TIOChannel* Channel = Found->second;
        Existing.erase(Found);
        return Channel;
    };
    // Places a channel at its new number and brings its routings from the temporary key.
    auto Place = [&](TIOChannel* Channel, uint32_t Key, uint32_t Format, uint32_t Offset, uint32_t Size) {
        const uint32_t Temporary = Channel->GetID() >= UnitAudioTemporaryOffset
                                       ? (Channel->GetID() - UnitAudioTemporaryOffset) & 0x7FFF
                                       : UINT32_MAX;
        TAudioIDCreationInfo ChannelInfo(Type, Format, Size, Output, Base + Offset, Offset, 1);
        Channel->InitChannelProvider(UnitProvider, ChannelInfo, Number);
        Channel->SetID(Key, 0);
        if (Temporary != UINT32_MAX)
            Channel->MoveOutputRoutings(Temporary + UnitAudioTemporaryOffset, Key & 0x7FFF);
    };

    int64_t Last = -1;
    for (const TListObject& Entry : Records) {
        auto* Record = Entry.GetObject<IHWInfo>();
        if (Record == nullptr)
            continue;
        const uint32_t Offset = UnitAudioValue(Record, u"Offset");
        const uint32_t Format = UnitAudioValue(Record, u"Format");
        const uint32_t Count = TIOChannel::SubChannelsOfFormat(Format);
        const uint32_t Key = ((Offset + Base) & 0x7FFF) | Direction;
        TIOChannel* Match = TakeExisting(Key);
        if (FirstRecord && LevelFromLastMode && Match != nullptr) {
            HasLevelSource = true;
            SourceLevel = static_cast<int8_t>(Match->GetPropValue<int32_t>(u"Headroom"));
        }
        FirstRecord = false;
        const int32_t IOType = static_cast<int32_t>(UnitAudioValue(Record, u"IOType"));
        if (Match == nullptr && static_cast<int64_t>(Offset) <= Last)
            continue;
        const bool Rebuild = Match == nullptr || ReInit.contains(Direction + Offset) || Match->GetIOType() != IOType;
        if (Rebuild) {
            TIOChannel* Channel = Match;
            if (Channel == nullptr) {
                IBlockObject* Made = FChannels.Add(0xFFFFFFFF);
                Channel = Made != nullptr ? dynamic_cast<TIOChannel*>(Made) : nullptr;
                if (Channel == nullptr)
                    continue;
            }
            Place(Channel, Key, Format, Offset, Count);
            if (!PropNames.empty())
                UnitAudioTakeNamedProps(Channel, Record, PropNames);
            else
                Channel->IOCh_InitPropsByHWCh(Record);
            if (IBaseDevice* Owner = GetDevice()) {
                if (HasLevelSource)
                    Owner->ApplyChannelLevel(Channel, SourceLevel, this);
                else
                    Owner->ApplyDeviceLevel(Channel, this);
            }
            if (DefaultLabels)
                Channel->GetOwnLabel().SetText(UnitAudioText(Record, u"Label"));
            Last = static_cast<int64_t>(Offset) + Count - 1;
            continue;
        }
        // The channels under the record's numbers stay as they are, each with its own format, at their numbers.
        for (uint32_t Sub = 0; Sub < Count;) {
            TIOChannel* Channel = Sub == 0 ? Match : TakeExisting(Key + Sub);
            if (Channel == nullptr) {
                ++Sub;
                continue;
            }
            const uint32_t OwnFormat = Channel->GetAudioFormat();
            const uint32_t OwnCount = TIOChannel::SubChannelsOfFormat(OwnFormat);
            Place(Channel, Key + Sub, OwnFormat, Offset + Sub, OwnCount);
            UnitAudioTakeNamedProps(Channel, Record, PropNames);
            Last = static_cast<int64_t>(Offset) + Sub + OwnCount - 1;
            Sub += OwnCount;
        }
    }
}

// ---- single channels

TIOChannel* TIOUnit::InsertRightChannel(TIOChannel* Left, IAudioID* A) {
    const int32_t LeftIndex = IndexOfChannel(Left);
    TAudioIDProvider* LeftProvider = Left != nullptr ? Left->GetFirstProvider() : nullptr;
    if (LeftIndex < 0 || LeftProvider == nullptr)
        return nullptr;
    RecordUndo(&FChannels, u"Insert right channel (mono)");
    IAudioIDProvider* UnitProvider = Left->GetCoveringUnitProvider();
    IHWInfo* LeftRecord = Left->GetChannelInfo(false);
    const uint32_t Offset = LeftRecord != nullptr     ? UnitAudioValue(LeftRecord, u"Offset") + 1
                            : UnitProvider != nullptr ? LeftProvider->GetAddr() - UnitProvider->GetAddr() + 1
                                                      : 1;
    TAudioIDCreationInfo Info = LeftProvider->GetCreationInfo();
    Info.SetFormat(0);
    Info.SetSize(1);
    Info.SetAddr(LeftProvider->GetAddr() + 1);
    Info.SetOffset(Offset, 1);
    FChannels.SuspendSorting();
    IBlockObject* Made = FChannels.Add(static_cast<uint32_t>(LeftIndex) + 1);
    auto* Right = Made != nullptr ? dynamic_cast<TIOChannel*>(Made) : nullptr;
    if (Right != nullptr) {
        Right->SetID(((LeftProvider->GetAddr() + 1) & 0x7FFF) | (LeftProvider->IsOutput() ? UnitAudioOutputBit : 0), 0);
        TAudioIDProvider* RightProvider = Right->InitChannelProvider(UnitProvider, Info, LeftProvider->GetID());
        Right->GetOwnLabel().SetText(Left->GetOwnLabel().GetText());
        Right->TakeOverProperties(Left);
        if (auto* Handed = dynamic_cast<TAudioID*>(A); Handed != nullptr && RightProvider != nullptr)
            RightProvider->Renumber(*Handed);
    }
    FChannels.ResumeSorting();
    InvalidateChannelLists();
    return Right;
}

void TIOUnit::DeleteChannel(uint32_t Index) {
    TIOChannel* Channel = GetChannelAt(Index);
    if (Channel == nullptr)
        return;
    if (TAudioIDProvider* First = Channel->GetFirstProvider())
        First->RemoveReferences();
    RecordUndo(&FChannels, u"Delete channel");
    Channel->RemoveChannelRecords();
    FChannels.Delete(Index);
    InvalidateChannelLists();
}

bool TIOUnit::SetChannelStereo(ITBChannel*& Channel, bool On) {
    auto* Own = Channel != nullptr ? dynamic_cast<TIOChannel*>(Channel) : nullptr;
    if (Own == nullptr)
        return false;
    const uint32_t Before = Own->GetAudioFormat();
    if (!SetChannelStereo(Own, On))
        return false;
    Channel = Own;
    return Own->GetAudioFormat() != Before;
}

bool TIOUnit::SetChannelStereo(TIOChannel*& Channel, bool Stereo) {
    int32_t Index = IndexOfChannel(Channel);
    if (Index < 0)
        return false;
    TIOChannel* Left = Channel;
    if ((Channel->GetFirstAudioNumber() & 1) != 0 && Index > 0) {
        Left = GetChannelAt(static_cast<uint32_t>(Index) - 1);
        Index -= 1;
    }
    TAudioIDProvider* LeftProvider = Left != nullptr ? Left->GetFirstProvider() : nullptr;
    if (LeftProvider == nullptr)
        return false;
    // The channel linked to the pair's left channel follows, unless it is of the asked kind already.
    TIOChannel* Partner = Left->ResolveDeviceLink();
    const bool IsStereo = LeftProvider->GetFormat() == UnitAudioStereo;
    if (Stereo != IsStereo) {
        LeftProvider->RemoveReferences();
        if (Stereo) {
            TIOChannel* Right = GetChannelAt(static_cast<uint32_t>(Index) + 1);
            TAudioIDProvider* RightProvider = Right != nullptr ? Right->GetFirstProvider() : nullptr;
            if (RightProvider == nullptr || RightProvider->GetAddr() != LeftProvider->GetAddr() + 1 ||
                RightProvider->IsOutput() != LeftProvider->IsOutput())
                return false;
            RightProvider->RemoveReferences();
            // Every user of the right channel's id, however many, follows to the joined channel.
            std::vector<TAudioID*> Users;
            RightProvider->ListReferences(Users, true);
            DeleteChannel(static_cast<uint32_t>(Index) + 1);
            ReshapeUnitChannel(Left, UnitAudioStereo);
            if (TAudioID* Second = LeftProvider->GetAudioID(1))
                for (TAudioID* User : Users)
                    User->AssignValue(*Second);
        } else {
            TAudioID* Second = LeftProvider->GetAudioID(1);
            auto Kept =
                std::make_unique<TAudioID>(Second != nullptr ? Second->GetAudioIDValue() : 0u, AudioIDBits::FlagSilent);
            if (Second != nullptr)
                Kept->CopyFields(*Second);
            ReshapeUnitChannel(Left, 0);
            InsertRightChannel(Left, Kept.get());
        }
        InvalidateChannelLists();
    }
    if (Partner != nullptr && Partner != Left && (Partner->GetAudioFormat() == UnitAudioStereo) != Stereo)
        if (TIOUnit* PartnerUnit = Partner->GetOwnerUnit())
            PartnerUnit->SetChannelStereo(Partner, Stereo);
    Channel = Left;
    return true;
}

} // namespace Pxd_ns
