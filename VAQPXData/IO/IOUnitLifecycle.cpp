// The I/O unit's transitions: the switch of its mode, the rebuild from its part after a change of type or mode with
// the id check and the exchange report, the deletion from its device and the change of its mixer.
#include "HWDB/Core/HWDBQueriesIntf.h"
#include "HWDB/Core/HWPartInfoIntf.h"
#include "VAQData/Edit/UndoManager.h"
#include "VAQPXData/IO/IOChannel.h"
#include "VAQPXData/IO/IOUnit.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/PXProjectIntf.h"
#include "VAQPXData/Keys/KeyCarrierUnit.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <set>

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

constexpr uint32_t LifecycleMsgNoLogicAddresses = 0x21020025;
constexpr uint32_t LifecycleMsgNoPotAddresses = 0x6102004b;
constexpr uint32_t LifecycleMsgText = 0xa1020001;
constexpr uint32_t LifecycleInfoCode = 0x2004;
constexpr uint32_t LifecycleDebugCode = 0x2005;
constexpr int32_t LifecycleChangeDeleted = 10;
constexpr int32_t LifecycleChangeUnitIDs = 23;
constexpr int32_t LifecycleUnitIDRemoved = 2;

TIOUnit::TStepHook& LifecycleStepHook() {
    static TIOUnit::TStepHook Hook;
    return Hook;
}

// The in-init flag and the device's update bracket for the length of a rebuild; closed on every way out, and
// once only when closed early.
class TUnitRebuildScope {
public:
    TUnitRebuildScope(uint8_t& Flag, IBaseDevice* Device, IIOUnit* Unit) : FFlag(Flag), FDevice(Device), FUnit(Unit) {
        ++FFlag;
        if (FDevice != nullptr)
            FDevice->BeginUnitUpdate(FUnit);
    }
    ~TUnitRebuildScope() { Close(); }
    TUnitRebuildScope(const TUnitRebuildScope&) = delete;
    TUnitRebuildScope& operator=(const TUnitRebuildScope&) = delete;
    void Close() {
        if (FClosed)
            return;
        FClosed = true;
        if (FFlag != 0)
            --FFlag;
        if (FDevice != nullptr)
            FDevice->EndUnitUpdate(FUnit);
    }

private:
    uint8_t& FFlag;
    IBaseDevice* FDevice;
    IIOUnit* FUnit;
    bool FClosed = false;
};

// The in-init flag alone, as the deletion holds it.
class TUnitDeleteScope {
public:
    explicit TUnitDeleteScope(uint8_t& Flag) noexcept : FFlag(Flag) { ++FFlag; }
    ~TUnitDeleteScope() {
        if (FFlag != 0)
            --FFlag;
    }
    TUnitDeleteScope(const TUnitDeleteScope&) = delete;
    TUnitDeleteScope& operator=(const TUnitDeleteScope&) = delete;

private:
    uint8_t& FFlag;
};

uint32_t LifecycleListedNumber(const TListObject& Entry) {
    if (Entry.id != 0)
        return Entry.id;
    return static_cast<uint32_t>(::StrToIntDef(std::u16string_view(Entry.name.Trim()), -1));
}

// Whether the part's list of the name (for the mode) names the type.
bool LifecyclePartListNames(Hwinfo_ns::IHWInfo* Part, uint32_t ModeBits, const UnicodeString& Name,
                            const char16_t* ListName, uint32_t Type) {
    Hwinfo_ns::IHWDBQueries& Queries = GetHWDBQueries();
    TObjectsList List(nullptr, ListName);
    Queries.PartOptions(Part, ModeBits, Name, &List);
    for (const TListObject& Entry : List)
        if (LifecycleListedNumber(Entry) == Type)
            return true;
    return false;
}

int32_t LifecyclePartClass(Hwinfo_ns::IHWInfo* Part) {
    auto* Record = Hwinfo_ns::AsPartInfo(Part);
    return Record != nullptr ? Record->GetClass() : -1;
}

// The counts the id check compares: logic inputs of the mode, logic-addressed and pot-addressed items.
struct TUnitAddressNeeds {
    int64_t Inputs = 0;
    int64_t LogicItems = 0;
    int64_t PotItems = 0;
};

TUnitAddressNeeds LifecycleAddressNeeds(Hwinfo_ns::IHWInfo* Part, uint32_t ModeBits) {
    TUnitAddressNeeds Needs;
    auto* Record = Hwinfo_ns::AsPartInfo(Part);
    if (Record == nullptr)
        return Needs;
    Hwinfo_ns::IHWDBQueries& Queries = GetHWDBQueries();
    TObjectsList Logics(nullptr, u"IOU_INITCHK_L");
    Queries.ListLogics(Part, ModeBits, &Logics);
    for (const TListObject& Entry : Logics) {
        auto* Logic = Entry.GetObject<Hwinfo_ns::IHWInfo>();
        IVAQPropertyManager* Values = Logic != nullptr ? Logic->GetPropertyManagerIntf() : nullptr;
        if (Values != nullptr && Values->GetPropValue<uint32_t>(u"Direction") == 0)
            ++Needs.Inputs;
    }
    Needs.LogicItems = Record->GetKeyAddressCount();
    Needs.PotItems = std::max(Record->GetEncoderCount(), 0);
    return Needs;
}

} // namespace

void TIOUnit::SetStepHook(TStepHook Hook) {
    LifecycleStepHook() = std::move(Hook);
}

void TIOUnit::RunStep(std::u16string_view Step) {
    if (const TStepHook& Hook = LifecycleStepHook())
        Hook(*this, Step);
}

// ---- mode

bool TIOUnit::SetModeBits(uint32_t Bits, uint32_t Mask) {
    if (Bits == FModeBits)
        return false;
    const TPreviousUnit Previous{FTypeID, FModeBits, Mask};
    const uint32_t New = (FModeBits & ~Mask) | Bits;
    if (IUndoManager* Undo = GetUndoManager())
        Undo->SaveObject(this, u"Set", u"Mode", Platform::Format(u"%u", New));
    FModeBits = New;
    InitInterfaceMap();
    const bool Result = Init(Previous);
    if (IBaseDevice* Device = GetDevice())
        Device->UnitModeChanged(this);
    return Result;
}

// ---- rebuild after a change of type or mode

bool TIOUnit::CheckInitIDs(const TPreviousUnit& Previous) {
    IBaseDevice* Device = GetDevice();
    auto* Alloc = dynamic_cast<IAllocProvider*>(Device);
    if (Alloc == nullptr)
        return true;
    Hwinfo_ns::IHWDBQueries& Queries = GetHWDBQueries();
    const TUnitAddressNeeds New = LifecycleAddressNeeds(GetPartInfo(), FModeBits);
    const TUnitAddressNeeds Old =
        Previous.TypeID != 0
            ? LifecycleAddressNeeds(Queries.GetPartInfo(static_cast<int32_t>(Previous.TypeID)), Previous.ModeBits)
            : TUnitAddressNeeds{};
    auto Fits = [](int64_t More, auto&& Can) {
        return More <= 0 || (More <= 0xFFFF && Can(static_cast<uint16_t>(More)));
    };
    auto CanLogic = [&](uint16_t More) { return Alloc->CanAllocLogicProviderIDs(More, 1); };
    if (!Fits(New.Inputs - Old.Inputs, CanLogic) || !Fits(New.LogicItems - Old.LogicItems, CanLogic)) {
        Vaqinfo_ns::InfoFormatter().ShowMessageID(LifecycleMsgNoLogicAddresses, u"O");
        return false;
    }
    if (!Fits(New.PotItems - Old.PotItems, [&](uint16_t More) { return Alloc->CanAllocPotProviderIDs(More, 1); })) {
        Vaqinfo_ns::InfoFormatter().ShowMessageID(LifecycleMsgNoPotAddresses, u"O");
        return false;
    }
    return true;
}

bool TIOUnit::Init(const TPreviousUnit& Previous) {
    Vaqinfo_ns::TVAQFI Trace(u"TIOUnit::Init");
    RunStep(u"CheckIDs");
    if (!IsTemplateID(GetID()) && GetUnitKind() != 7 && !CheckInitIDs(Previous)) {
        FTypeID = Previous.TypeID;
        FModeBits = Previous.ModeBits;
        SetPartTypeClassName();
        InitInterfaceMap();
        return false;
    }
    IBaseDevice* Device = GetDevice();
    bool Result = false;
    {
        TUnitRebuildScope Scope(FInInit, Device, this);
        Hwinfo_ns::IHWDBQueries& Queries = GetHWDBQueries();
        Hwinfo_ns::IHWInfo* Part = GetPartInfo();
        Hwinfo_ns::IHWInfo* OldPart =
            Previous.TypeID != 0 ? Queries.GetPartInfo(static_cast<int32_t>(Previous.TypeID)) : nullptr;
        RunStep(u"Begin");
        if (Part != nullptr) {
            const bool TypeChanged = FTypeID != Previous.TypeID;
            // Data that does not fit the new part goes first.
            if (TypeChanged && !LifecyclePartListNames(Part, FModeBits, u"CompatibleUnitsListForInterfaceNames",
                                                       u"IOU_DNT_ALWDUNTS", Previous.TypeID)) {
                RunStep(u"ClearInterfaceNames");
                RecordUndo(&FInterfaceNames, u"Deinit");
                FInterfaceNames.Clear();
            }
            if (TypeChanged && !LifecyclePartListNames(Part, FModeBits, u"CompatibleUnitsListForAudioChannels",
                                                       u"IOU_DNT_ALWDUNTS", Previous.TypeID)) {
                RunStep(u"DeinitAudio");
                DeinitAudio(Previous.TypeID);
            }
            RunStep(u"InitProperties");
            LimitModeBits(Part);
            SetPartTypeClassName();
            InitDefaultLabel();
            InitProperties(Previous.TypeID, Previous.ModeBits);

            RunStep(u"Mixer");
            const uint8_t Mixer = FMixerID;
            const int32_t NewClass = LifecyclePartClass(Part);
            const int32_t OldClass = LifecyclePartClass(OldPart);
            if ((NewClass == 1 || NewClass == 2 || NewClass == 14) && (Previous.TypeID == 0 || OldClass != NewClass)) {
                if (IsTemplateID(GetID()))
                    SetPFaderByte(InsertingPFader);
                ChangeMixer(NoMixer);
            } else {
                RebuildKeyCarrier(Part);
                InitDisplays(Part);
            }
            ChangeMixer(Mixer);

            RunStep(u"RebuildKeyCarrier");
            RebuildKeyCarrier(Part);
            RunStep(u"InitKeys");
            InitKeys();
            RunStep(u"InitInterfaces");
            InitInterfaces();
            RunStep(u"InitSubUnits");
            InitSubUnits(Part);
            RunStep(u"InitComponents");
            InitComponents(Part);
            RunStep(u"InitAudio");
            InitAudio(Part, Previous.TypeID, Previous.ModeBits);
            RunStep(u"InitLogic");
            InitLogic(Part, Previous.TypeID);
            RunStep(u"InitRelatedParts");
            InitRelatedParts(Part, Previous.TypeID, Previous.ModeBits);
            RunStep(u"ReconnectAfterInit");
            ReconnectAfterInit();
            RunStep(u"DeviceLinkModeSwitch");
            DeviceLinkModeSwitch(Previous);
            RunStep(u"InitPropertyList");
            InitPropertyList(Part);
            RunStep(u"NotifyDevice");
            if (Device != nullptr) {
                Device->RefreshAfterUnitInit(this);
                Device->UnitClassChanged(this, OldClass, NewClass);
            }
            InitDefaultAssistant();
            Result = true;
        }
        RunStep(u"End");
    }
    ExchangeReport(Previous);
    return Result;
}

void TIOUnit::ExchangeReport(const TPreviousUnit& Previous) {
    const UnicodeString Key = Platform::Format(u"EXCHANGE_WARN_MSG_%d_TO_%d", static_cast<int32_t>(Previous.TypeID),
                                               static_cast<int32_t>(FTypeID));
    UnicodeString Warning;
    UnicodeString Lines;
    bool Listed = false;
    if (Hwinfo_ns::IHWInfo* Part = GetPartInfo()) {
        // The database answers a key it has no text for with the key itself.
        Warning = Part->GetLangString(Key);
        if (Warning.UpperCase() == Key.UpperCase())
            Warning.clear();
        Hwinfo_ns::IHWDBQueries& Queries = GetHWDBQueries();
        TObjectsList Channels(nullptr, u"IOU_AFTINT_CHS");
        Queries.PartOptions(Part, FModeBits,
                            Platform::Format(u"EXCHANGE_%04d_REINIT_AUDIO", static_cast<int32_t>(Previous.TypeID)),
                            &Channels);
        Listed = !Channels.empty();
        for (const TListObject& Entry : Channels) {
            const uint32_t Value = LifecycleListedNumber(Entry);
            IAudioIDProvider* Provider = (Value & 0x8000) != 0 ? GetOutputProvider() : GetInputProvider();
            if (Provider == nullptr)
                continue;
            const uint32_t AudioID = (Provider->GetAddrRecord() & 0x7FFF) + (Value & 0x7FFF);
            for (uint32_t Index = 0, Count = FChannels.Size(); Index < Count; ++Index) {
                TIOChannel* Channel = GetChannelAt(Index);
                if (Channel != nullptr && (Channel->GetID() & 0x7FFF) == AudioID) {
                    Lines += Platform::Format(u"- %s\n", Channel->GetLabel());
                    break;
                }
            }
        }
    }
    if (Listed || !Warning.IsEmpty())
        Vaqinfo_ns::InfoFormatter().ShowMessageID(LifecycleMsgText, u"O", Platform::Format(u"%s%s", Warning, Lines));

    if (ConstDefined(u"Resource.Controller_Domain") &&
        GetConst(u"Resource.Controller_Domain", nullptr, UndefinedConstant, 0) != 0) {
        const bool Redundant = ConstDefined(u"Resource.SupportCoreRedundancy") &&
                               GetConst(u"Resource.SupportCoreRedundancy", nullptr, UndefinedConstant, 0) != 0;
        Vaqinfo_ns::InfoFormatter().Print(
            LifecycleInfoCode,
            u"Unit %d identified as core controller does %s support core redundancy. Adapting option.",
            static_cast<int32_t>(FTypeID), Redundant ? u"" : u"NOT");
        if (!Redundant)
            if (auto* Device = dynamic_cast<IPXObject*>(GetDevice()))
                Device->AsPropertyManager()->SetPropData(u"XDRedundancy", TVAQPropertyData(uint8_t{0}));
    }
}

void TIOUnit::RebuildKeyCarrier(Hwinfo_ns::IHWInfo* Part) {
    if (FKeyCarrier == nullptr)
        SetKeyCarrierMode(FKeyCarrierMode, 0);
    if (FKeyCarrier == nullptr || Part == nullptr)
        return;
    Hwinfo_ns::IHWDBQueries& Queries = GetHWDBQueries();
    TObjectsList Keys(nullptr, u"IOU_RBKEYS_L");
    Queries.ListKeys(Part, FModeBits, &Keys);
    std::set<uint32_t> Numbers;
    for (const TListObject& Entry : Keys) {
        auto* Record = Entry.GetObject<Hwinfo_ns::IHWInfo>();
        IBlockObject* Block = Record != nullptr ? Record->GetBlockObjectIntf() : nullptr;
        if (Block != nullptr)
            Numbers.insert(Block->GetID());
    }
    TPXObjectVec* Present = FKeyCarrier->GetKeys();
    std::vector<uint32_t> Gone;
    for (uint32_t Index = 0, Count = Present->Size(); Index < Count; ++Index)
        if (IBlockObject* Key = Present->GetByIndex(Index); Key != nullptr && Numbers.count(Key->GetID()) == 0)
            Gone.push_back(Key->GetID());
    bool Missing = false;
    for (uint32_t Number : Numbers)
        Missing = Missing || FKeyCarrier->FindKey(Number) == nullptr;
    if (Gone.empty() && !Missing)
        return;
    RecordUndo(Present, u"Init Keys");
    for (uint32_t Number : Gone)
        FKeyCarrier->DeleteKey(Number);
    uint32_t Position = 0;
    for (uint32_t Number : Numbers) {
        if (FKeyCarrier->FindKey(Number) == nullptr)
            FKeyCarrier->MakeKey(Number, Position);
        ++Position;
    }
}

void TIOUnit::ResetKeys(const char16_t* Caption) {
    if (FKeyCarrier == nullptr)
        return;
    RecordUndo(FKeyCarrier->GetKeys(), Caption);
    FKeyCarrier->ClearKeys();
}

// ---- deletion

void TIOUnit::BeforeDelete() {
    TUnitDeleteScope InInit(FInInit);
    const TPreviousUnit Previous{FTypeID, FModeBits, 0xFFFFFFFF};
    Vaqinfo_ns::InfoFormatter().Print(LifecycleDebugCode, u"IOUnit::BefDelete  - unit-id(%u) unit-type(%u)", GetID(),
                                      FTypeID);
    RunStep(u"RemoveSubUnits");
    RemoveUnitSubUnits();
    RunStep(u"RemoveDeviceLinks");
    RemoveDeviceLinks();
    RunStep(u"RemoveRelatedParts");
    RemoveRelatedParts(Previous.TypeID, Previous.ModeBits);
    RunStep(u"RemoveComponents");
    RemoveComponentUnits();
    RunStep(u"LeaveRegister");
    LeaveRegister();
    RunStep(u"DeinitAudio");
    DeinitAudio(Previous.TypeID);
    RunStep(u"ClearLogic");
    RecordUndo(&FGPIs, u"Delete Logic");
    FGPIs.DeleteAll();
    RecordUndo(&FGPOs, u"Delete Logic");
    FGPOs.DeleteAll();
    RunStep(u"ClearKeyCarrier");
    ResetKeys(u"Delete Keys");
    RunStep(u"RemoveConnects");
    RemoveConnects();
    RunStep(u"LeaveMixer");
    ChangeMixer(NoMixer);
    RunStep(u"NotifyDevice");
    IBaseDevice* Device = GetDevice();
    if (Device != nullptr) {
        Device->RefreshAfterUnitInit(this);
        Device->ReleaseUnitHolds(this);
    }
    IPXProject* Project = GetProject();
    const uint32_t DeviceNumber = Device != nullptr ? Device->GetDeviceID() : 0;
    if (Project != nullptr)
        Project->NotifyChangeCtrl(
            LifecycleChangeUnitIDs,
            static_cast<intptr_t>(LifecycleUnitIDRemoved << 24 | DeviceNumber << 16 | (GetID() & 0xFFFF)));
    if (Device != nullptr)
        Device->ReleaseUnitID(this);
    if (Project != nullptr)
        Project->NotifyChangeCtrl(LifecycleChangeDeleted, reinterpret_cast<intptr_t>(static_cast<IPXObject*>(this)));
}

// ---- mixer

bool TIOUnit::SetMixerID(uint8_t Number) {
    return SetPropValue<uint8_t>(u"MixerID", Number) == prTaken;
}

// A write of "MixerID" is the unit's mixer change; a number past 255 does not fit.
int32_t TIOUnit::MixerIDWrite(Bo_ns::IVAQProperty*, const Bo_ns::TVAQPropertyData& Value) {
    const uint32_t Number = Value.AsUInt32();
    if (Number > NoMixer)
        return prNoFit;
    return ChangeMixer(static_cast<uint8_t>(Number)) ? prTaken : prUnchanged;
}

bool TIOUnit::ChangeMixer(uint8_t Number) {
    if (Number == FMixerID)
        return false;
    DeleteMixerFaders();
    ReleaseDefaultUnit();
    FMixerID = Number;
    InsertMixerFaders();
    for (Bo_ns::TBVVector<uint32_t>* IDs : {&FSubUnits, &FComponents})
        for (uint32_t Index = 0, Count = IDs->Size(); Index < Count; ++Index)
            if (TIOUnit* Member = FindDeviceUnit((*IDs)[Index]); Member != nullptr && Member != this)
                Member->ChangeMixer(Number);
    return true;
}

} // namespace Pxd_ns
