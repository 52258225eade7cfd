// TBaseDevice: the units that play a role (part units with their cache), the limits read from constants and option
// lists, and the I/O units with their insertion, deletion, ordinals, key carriers and input logics.
#include "VAQPXData/Devices/BaseDevice.h"
#include "VAQPXData/Devices/DeviceUnitWalk.h"

#include "VAQPXData/Base/PXCast.h"

#include "Platform/Encoding.h"
#include "Platform/Format.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQData/Edit/UndoManager.h"
#include "VAQPXData/Intf/MixerIntf.h"
#include "VAQPXData/Intf/ModelPorts.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <algorithm>
#include <optional>
#include <thread>
#include <vector>

namespace Pxd_ns {

using namespace Bo_ns;

// ---- walks of the unit container

namespace {

// The devices whose unit container this thread walks under its shared lock, with the depth.
struct TDeviceUnitWalkMark {
    const TBaseDevice* Device;
    uint32_t Depth;
};
thread_local std::vector<TDeviceUnitWalkMark> DeviceUnitWalks;

TDeviceUnitWalkMark* FindDeviceUnitWalk(const TBaseDevice* Device) {
    for (TDeviceUnitWalkMark& Mark : DeviceUnitWalks)
        if (Mark.Device == Device)
            return &Mark;
    return nullptr;
}

IIOUnit* UnitOfElement(IBlockObject* Element) {
    return CachedCast<IIOUnit>(Element);
}

} // namespace

TUnitWalk::TUnitWalk(TBaseDevice& Device) : FDevice(Device) {
    if (TDeviceUnitWalkMark* Mark = FindDeviceUnitWalk(&Device)) {
        ++Mark->Depth;
        return;
    }
    Device.FIOUnits.LockShared("TBaseDevice unit walk");
    FLocked = true;
    DeviceUnitWalks.push_back({&Device, 1});
}

TUnitWalk::~TUnitWalk() {
    TDeviceUnitWalkMark* Mark = FindDeviceUnitWalk(&FDevice);
    if (Mark != nullptr && --Mark->Depth == 0)
        DeviceUnitWalks.erase(DeviceUnitWalks.begin() + (Mark - DeviceUnitWalks.data()));
    if (FLocked)
        FDevice.FIOUnits.UnlockShared();
}

bool TBaseDevice::IsWalkingUnits() const {
    return FindDeviceUnitWalk(this) != nullptr;
}

IIOUnit* TBaseDevice::FindUnitUnlocked(uint32_t UnitID) {
    for (auto It = FIOUnits.GetCBegin(), End = FIOUnits.GetCEnd(); It != End; ++It)
        if (*It != nullptr && (*It)->GetID() == UnitID)
            return UnitOfElement(*It);
    return nullptr;
}

uint32_t TBaseDevice::UnitCountNow() {
    if (!IsWalkingUnits())
        return FIOUnits.Size();
    // The walk holds the container's lock, which is not taken twice.
    uint32_t Count = 0;
    for (auto It = FIOUnits.GetCBegin(), End = FIOUnits.GetCEnd(); It != End; ++It)
        ++Count;
    return Count;
}

IIOUnit* TBaseDevice::GetIOUnit(uint32_t UnitID) {
    if (IsWalkingUnits())
        return FindUnitUnlocked(UnitID);
    return UnitOfElement(FIOUnits.GetByIDFast(UnitID));
}

// ---- part units

namespace {

// The key "RESOURCE.<ROLE>_PRIORITY" of a role, upper-cased; built in place for the usual short
// roles of plain letters, so that a cached look-up allocates nothing.
class TPartUnitKey {
public:
    explicit TPartUnitKey(std::u16string_view Role) {
        constexpr std::u16string_view Prefix = u"RESOURCE.";
        constexpr std::u16string_view Suffix = u"_PRIORITY";
        const size_t Length = Prefix.size() + Role.size() + Suffix.size();
        const bool Plain = std::all_of(Role.begin(), Role.end(), [](char16_t C) { return C < 0x80; });
        if (!Plain || Length > std::size(FShort)) {
            FLong.reserve(Length);
            FLong.append(Prefix).append(Role).append(Suffix);
            Platform::ToUpperInPlace(FLong);
            FView = FLong;
            return;
        }
        char16_t* Out = std::copy(Prefix.begin(), Prefix.end(), FShort);
        for (char16_t C : Role)
            *Out++ = C >= u'a' && C <= u'z' ? static_cast<char16_t>(C - (u'a' - u'A')) : C;
        std::copy(Suffix.begin(), Suffix.end(), Out);
        FView = std::u16string_view(FShort, Length);
    }
    TPartUnitKey(const TPartUnitKey&) = delete;
    TPartUnitKey& operator=(const TPartUnitKey&) = delete;
    std::u16string_view View() const noexcept { return FView; }

private:
    char16_t FShort[48];
    std::u16string FLong;
    std::u16string_view FView;
};

} // namespace

IIOUnit* TBaseDevice::GetPartUnit(std::u16string_view Role) {
    const TPartUnitKey Key(Role);
    std::optional<TPartUnitAnswer> None;
    {
        Vaqutil_ns::TBAutoLock Lock(&FPartUnitLock, 1, "TBaseDevice::GetPartUnit");
        auto It = FPartUnitCache.find(Key.View());
        if (It == FPartUnitCache.end()) {
            FPartUnitCache.emplace(std::u16string(Key.View()), TPartUnitAnswer{});
        } else if (It->second.UnitID != 0) {
            if (IIOUnit* Unit = GetIOUnit(It->second.UnitID))
                return Unit;
            It->second.UnitID = 0;
        } else if (It->second.None) {
            None = It->second;
        }
    }
    // No unit played the role: the answer stands until the units change (the cache is then cleared,
    // or their number differs) or another data set is selected.
    if (None && None->Units == UnitCountNow()) {
        IPXHWDBPort* Port = GetHWDBPort();
        if (Port != nullptr && Port->GetSelectedVersion() == None->Version)
            return nullptr;
    }
    return SearchPartUnit(Key.View());
}

IIOUnit* TBaseDevice::SearchPartUnit(std::u16string_view Key) {
    IPXHWDBPort* Port = GetHWDBPort();
    int32_t Best = 255;
    IIOUnit* Answer = nullptr;
    uint32_t AnswerID = 0;
    const uint32_t Version = Port != nullptr ? Port->GetSelectedVersion() : 0;
    const uint32_t Units = UnitCountNow();
    uint32_t Clears = 0;
    {
        Vaqutil_ns::TBAutoLock Lock(&FPartUnitLock, 1, "TBaseDevice::SearchPartUnit");
        Clears = FPartUnitClears;
    }
    if (Port != nullptr && Version < PriorityDataVersion) {
        Answer = GetIOUnit(1);
        AnswerID = Answer != nullptr ? 1 : 0;
    }
    if (Port != nullptr) {
        TUnitWalk Walk(*this);
        Walk.ForEach([&](IBlockObject* Element) {
            IIOUnit* Unit = UnitOfElement(Element);
            if (Unit == nullptr || Unit->IsReservedNumber())
                return true;
            const TKindedValue Priority = Port->GetPartDefine(Unit->GetPartNumber(), Unit->GetPartMode(), Key);
            if (Priority.IsValid() && Priority.Value < Best) {
                Best = Priority.Value;
                Answer = Unit;
                AnswerID = Element->GetID();
            }
            return true;
        });
    }
    if (Port == nullptr)
        return Answer;
    const TPartUnitAnswer Known =
        AnswerID != 0 ? TPartUnitAnswer{AnswerID, false, 0, 0, Best} : TPartUnitAnswer{0, true, Version, Units, 0};
    Vaqutil_ns::TBAutoLock Lock(&FPartUnitLock, 1, "TBaseDevice::GetPartUnit");
    if (Clears != FPartUnitClears)
        return Answer;
    if (auto It = FPartUnitCache.find(Key); It != FPartUnitCache.end())
        It->second = Known;
    else
        FPartUnitCache.emplace(std::u16string(Key), Known);
    return Answer;
}

void TBaseDevice::PartUnitChanged(IIOUnit* Unit) {
    IPXHWDBPort* Port = GetHWDBPort();
    const uint32_t Version = Port != nullptr ? Port->GetSelectedVersion() : 0;
    if (Unit == nullptr || Port == nullptr) {
        ClearPartUnitCache();
        return;
    }
    // In data sets before the priorities the unit numbered 1 plays every role no unit claims by priority: its
    // change may give or take any role.
    const bool FirstUnitPlays = Version < PriorityDataVersion;
    const uint32_t UnitID = Unit->GetUnitBlockID();
    const bool Plays = !Unit->IsReservedNumber();
    const uint32_t PartNumber = Plays ? Unit->GetPartNumber() : 0;
    const uint32_t PartMode = Plays ? Unit->GetPartMode() : 0;
    std::vector<std::pair<std::u16string, TPartUnitAnswer>> Known;
    uint32_t Clears = 0;
    {
        Vaqutil_ns::TBAutoLock Lock(&FPartUnitLock, 1, "TBaseDevice::PartUnitChanged");
        Clears = FPartUnitClears;
        Known.assign(FPartUnitCache.begin(), FPartUnitCache.end());
    }
    const uint32_t Units = UnitCountNow();
    for (auto& [Key, Answer] : Known) {
        if (Answer.UnitID == 0 && !Answer.None)
            continue;
        // The unit that played the role may have lost it; a tie depends on the order of the units.
        bool Search = Answer.UnitID == UnitID || (FirstUnitPlays && UnitID == 1);
        if (!Search && Plays) {
            const TKindedValue Priority = Port->GetPartDefine(PartNumber, PartMode, Key);
            const int32_t Held = Answer.None ? 255 : Answer.Priority;
            if (Priority.IsValid() && Priority.Value < Held)
                Answer = TPartUnitAnswer{UnitID, false, 0, 0, Priority.Value};
            else if (Priority.IsValid() && Priority.Value == Held && !Answer.None)
                Search = true;
        }
        if (Search)
            Answer = TPartUnitAnswer{};
        else if (Answer.None)
            Answer.Units = Units;
    }
    Vaqutil_ns::TBAutoLock Lock(&FPartUnitLock, 1, "TBaseDevice::PartUnitChanged");
    if (Clears != FPartUnitClears) {
        // Another change came in between: nothing is known.
        FPartUnitCache.clear();
    } else {
        for (auto& [Key, Answer] : Known)
            if (auto It = FPartUnitCache.find(Key); It != FPartUnitCache.end())
                It->second = Answer;
    }
    // A search under way started before this change.
    ++FPartUnitClears;
}

void TBaseDevice::ClearPartUnitCache() {
    Vaqutil_ns::TBAutoLock Lock(&FPartUnitLock, 1, "TBaseDevice::ClearPartUnitCache");
    FPartUnitCache.clear();
    ++FPartUnitClears;
}

uint32_t TBaseDevice::GetControllerType() {
    IIOUnit* Unit = GetPartUnit(u"CONTROLLER");
    return Unit != nullptr ? Unit->GetPartNumber() : 0;
}

uint32_t TBaseDevice::GetRouterType() {
    IIOUnit* Unit = GetPartUnit(u"ROUTER");
    return Unit != nullptr ? Unit->GetPartNumber() : 0;
}

// ---- limits

int32_t TBaseDevice::GetMaxMixers() {
    return GetConst(u"RESOURCE.MAX_MIXERS", nullptr, 0, 0);
}

bool TBaseDevice::AllowTalkback() {
    return ConstFlag(u"RESOURCE.ALLOW_TALKBACK_VAV");
}

bool TBaseDevice::AllowTalkbackMatrix() {
    return ConstFlag(u"RESOURCE.ALLOW_TALKBACK_MATRIX_VAV");
}

bool TBaseDevice::AllowResource() {
    return ConstFlag(u"RESOURCE.ALLOW_RESOURCE_VAV");
}

int32_t TBaseDevice::GetMaxDeviceGlobalResources() {
    return GetConst(u"RESOURCE.MAX_DEVICE_GLOBAL_RESOURCES_VAV", nullptr, 0, 0);
}

int32_t TBaseDevice::GetMaxDeviceGlobalLogics(bool Send) {
    return GetConst(Send ? u"RESOURCE.MAX_DEVICE_SEND_GLOBAL_LOGICS_VAV" : u"RESOURCE.MAX_DEVICE_GLOBAL_LOGICS_VAV",
                    nullptr, 0, 0);
}

bool TBaseDevice::AllowLogicExchange(bool Send) {
    if (!ConstFlag(u"RESOURCE.ALLOW_LOGIC_EXCHANGE_VAV"))
        return false;
    return !Send || (FOptions2 & 1) != 0;
}

int32_t TBaseDevice::GetMaxSuperOutputFunctions() {
    return GetConst(u"RESOURCE.MAX_SUPER_OUTPUT_FCTS_ENH", nullptr, 0, 0);
}

bool TBaseDevice::AllowAudioNetwork() {
    return ConstFlag(u"RESOURCE.ALLOW_AUDIO_NETWORK_ANW");
}

bool TBaseDevice::UsesAudioNetworkParts() {
    IPXHWDBPort* Port = GetHWDBPort();
    if (Port == nullptr || GetPartUnit(u"ROUTER") == nullptr)
        return false;
    std::vector<uint32_t> Parts;
    if (!Port->GetKeyTerms(u"AUDIO_NETWORK_PARTS", Parts) || Parts.empty())
        return false;
    std::sort(Parts.begin(), Parts.end());
    bool Found = false;
    TUnitWalk Walk(*this);
    Walk.ForEach([&](IBlockObject* Element) {
        IIOUnit* Unit = UnitOfElement(Element);
        Found = Unit != nullptr && std::binary_search(Parts.begin(), Parts.end(), Unit->GetPartNumber());
        return !Found;
    });
    return Found;
}

bool TBaseDevice::RouterOptionList(std::u16string_view ListName, std::vector<int32_t>& Values) {
    IPXHWDBPort* Port = GetHWDBPort();
    IIOUnit* Router = GetPartUnit(u"ROUTER");
    if (Port == nullptr || Router == nullptr)
        return false;
    std::vector<TPXListItem> Items;
    Port->GetListItems(ListName, Router->GetPartNumber(), Router->GetPartMode(), Items);
    Values.reserve(Items.size());
    for (const TPXListItem& Item : Items)
        Values.push_back(Item.ID);
    return true;
}

bool TBaseDevice::IsBusTypeAllowed(int32_t BusType) {
    std::vector<int32_t> Values;
    return RouterOptionList(u"ALLOW_BUS_TYPES_ENH", Values) &&
           std::find(Values.begin(), Values.end(), BusType) != Values.end();
}

bool TBaseDevice::IsBusFormatAllowed(int32_t Format, int32_t BusType) {
    if (GetPartUnit(u"ROUTER") == nullptr)
        return false;
    if (BusType == 3)
        return Format == 0 || Format == 1;
    if (BusType < 0 || BusType > 3)
        return false;
    std::vector<int32_t> Values;
    return RouterOptionList(u"ALLOW_BUS_FORMATS_ENH", Values) &&
           std::find(Values.begin(), Values.end(), Format) != Values.end();
}

uint32_t TBaseDevice::FillOptionList(std::u16string_view ListName, TObjectsList& List) {
    List.Clear();
    std::vector<int32_t> Values;
    if (!IsConsole() || !RouterOptionList(ListName, Values))
        return 0;
    for (int32_t Value : Values)
        List.push_back(TListObject(static_cast<uint32_t>(Value), UnicodeString(), static_cast<uint32_t>(Value)));
    return static_cast<uint32_t>(List.size());
}

uint32_t TBaseDevice::ListAllowedFixedProcessings(TObjectsList& List) {
    return FillOptionList(u"ALLOW_FIXED_PROC_ENH", List);
}

uint32_t TBaseDevice::ListAllowedFaderProcessings(TObjectsList& List) {
    return FillOptionList(u"ALLOW_FADER_PROC_ENH", List);
}

// ---- I/O units

IUndoManager* TBaseDevice::UndoOf() {
    return FIOUnits.GetUndoManager();
}

IIOUnit* TBaseDevice::InsertIOUnit(uint32_t PartType, uint32_t UnitID, int32_t A, int32_t B,
                                   const uint16_t* ComponentID, const uint16_t* ChildID, const uint16_t* PackageID) {
    auto& Log = Vaqinfo_ns::InfoFormatter();
    if (UnitID > 0xFFFF) {
        Log.Print(LogCode, u"Insert Unit (%u) refused: no unit id", UnitID);
        return nullptr;
    }
    // A unit id that is in use would give two units one id.
    if (UnitID != 0 && GetIOUnit(UnitID) != nullptr) {
        Log.Print(LogCode, u"Insert Unit (%u) refused: the id is in use", UnitID);
        return nullptr;
    }
    uint32_t Number = UnitID;
    if (Number == 0) {
        Number = FIOUnits.GetLowestUniqueID(1);
        if (Number == 0 || Number > 0xFFFF) {
            Log.Print(LogCode, u"Insert Unit refused: no free unit id");
            return nullptr;
        }
    }
    if (IUndoManager* Undo = UndoOf())
        Undo->SaveObject(&FIOUnits, u"Insert IOUnit", u"", u"");
    FWidescreen = WidescreenUnknown;
    IBlockObject* Element = FIOUnits.Add(InvalidIndex);
    IIOUnit* Unit = UnitOfElement(Element);
    if (Unit == nullptr) {
        if (Element != nullptr)
            FIOUnits.Delete(Element);
        return nullptr;
    }
    Element->SetID(Number, sidNotify);
    auto* Properties = dynamic_cast<IVAQPropertyManager*>(Element);
    if (PackageID != nullptr && (ComponentID != nullptr || ChildID != nullptr) && Properties != nullptr) {
        Properties->SetPropValue(u"PackageID", *PackageID);
        if (IIOUnit* Package = GetIOUnit(*PackageID)) {
            if (ComponentID != nullptr) {
                Properties->SetPropValue(u"ComponentID", *ComponentID);
                Package->AddPackageMember(Unit, true);
            }
            if (ChildID != nullptr) {
                Properties->SetPropValue(u"ChildID", *ChildID);
                Package->AddPackageMember(Unit, false);
            }
        }
    }
    if (!Unit->SetUnitType(PartType, A, B)) {
        Log.Print(LogCode, u"Deleting Unit (%u) Ptr(%p) Name(%s) due to failed SetTypeID()", Number,
                  static_cast<const void*>(Unit), Unit->GetUnitName());
        FIOUnits.Delete(Element);
        return nullptr;
    }
    return Unit;
}

bool TBaseDevice::DeleteIOUnit(uint32_t UnitID) {
    if (IUndoManager* Undo = UndoOf())
        Undo->SaveObject(&FIOUnits, u"Delete IOUnit", u"", u"");
    FWidescreen = WidescreenUnknown;
    IIOUnit* Unit = GetIOUnit(UnitID);
    Vaqinfo_ns::InfoFormatter().Print(LogCode, u"Delete Unit (%u) Ptr(%p) Name(%s)", UnitID,
                                      static_cast<const void*>(Unit),
                                      Unit != nullptr ? Unit->GetUnitName() : UnicodeString());
    if (Unit == nullptr)
        return false;
    if (auto* Web = FWebConfig != nullptr ? dynamic_cast<IWebConfig*>(FWebConfig) : nullptr)
        Web->DeleteWebConfigs(UnitID);
    FIOUnits.DeleteByID(UnitID);
    return true;
}

void TBaseDevice::DelUnits() {
    FWidescreen = WidescreenUnknown;
    // A pass removes the first removable element and starts again; a pass that removes nothing ends.
    for (;;) {
        IBlockObject* Gone = nullptr;
        bool Null = false;
        for (uint32_t Index = 0, Count = FIOUnits.Size(); Index < Count && Gone == nullptr && !Null; ++Index) {
            IBlockObject* Element = FIOUnits.GetByIndex(Index);
            if (Element == nullptr) {
                FIOUnits.Remove(Index);
                Null = true;
                break;
            }
            IIOUnit* Unit = UnitOfElement(Element);
            if (Unit == nullptr || !Unit->IsMountedUnit())
                Gone = Element;
        }
        if (Null)
            continue;
        if (Gone == nullptr)
            return;
        const uint32_t Before = FIOUnits.Size();
        FIOUnits.Delete(Gone);
        if (FIOUnits.Size() >= Before) {
            Vaqinfo_ns::InfoFormatter().Print(LogCode, u"DelUnits: unit (%u) Ptr(%p) could not be removed",
                                              Gone->GetID(), static_cast<const void*>(Gone));
            return;
        }
    }
}

bool TBaseDevice::DeleteConsoleNet(IPXObject* Net) {
    // Only a console net of this device stands for one of its units.
    if (Net == nullptr || FConsoleNets.GetIndexOf(Net->AsBlockObject()) < 0)
        return false;
    // The net's own console unit: a net sits in the device's list, not under its unit.
    auto* Console = dynamic_cast<IConsoleNet*>(Net);
    IIOUnit* Unit = Console != nullptr ? Console->GetConsoleUnit() : nullptr;
    if (Unit == nullptr)
        return false;
    if (IUndoManager* Undo = UndoOf())
        Undo->SaveObject(&FIOUnits, u"Delete ConsoleNet", u"", u"");
    const uint32_t UnitID = Unit->GetUnitBlockID();
    // The net goes with its unit, so that no console of a mixer is left without one.
    ReleaseUnitHolds(Unit);
    FIOUnits.DeleteByID(UnitID);
    return true;
}

uint32_t TBaseDevice::CountUnitsOfType(uint32_t PartType, uint8_t Mixer) {
    uint32_t Count = 0;
    TUnitWalk Walk(*this);
    Walk.ForEach([&](IBlockObject* Element) {
        IIOUnit* Unit = UnitOfElement(Element);
        if (Unit != nullptr && Unit->GetPartNumber() == PartType && (Mixer == 255 || Unit->GetUnitMixer() == Mixer))
            ++Count;
        return true;
    });
    return Count;
}

uint32_t TBaseDevice::GetUnitOrdinal(IIOUnit* Unit, uint8_t Mixer, uint32_t& Count) {
    Count = 0;
    if (Unit == nullptr)
        return 0;
    const uint32_t PartType = Unit->GetPartNumber();
    const uint32_t Number = Unit->GetUnitBlockID();
    uint32_t Position = 0;
    TUnitWalk Walk(*this);
    Walk.ForEach([&](IBlockObject* Element) {
        IIOUnit* Other = UnitOfElement(Element);
        if (Other == nullptr || Other->IsReservedNumber() || Other->GetPartNumber() != PartType ||
            (Mixer != 255 && Other->GetUnitMixer() != Mixer))
            return true;
        ++Count;
        if (Other->GetUnitBlockID() <= Number)
            ++Position;
        return true;
    });
    return Position;
}

namespace {
// A unit's domain number: its part's constant of that name; 0 when it has none.
int32_t DomainOf(IIOUnit* Unit, std::u16string_view Resource) {
    IPXObject* Object = Unit != nullptr ? Unit->GetUnitPXObject() : nullptr;
    if (Object == nullptr)
        return 0;
    const int32_t Value = Object->GetConst(Resource, nullptr, 0, 0);
    return Value == ConstNotFoundValue || Value == UndefinedConstValue ? 0 : Value;
}
} // namespace

bool TBaseDevice::ListDomainUnits(IIOUnit* PartUnit, std::u16string_view Resource, std::vector<IIOUnit*>& Units) {
    if (PartUnit == nullptr)
        return false;
    const int32_t Domain = DomainOf(PartUnit, Resource);
    if (Domain == 0) {
        Units.push_back(PartUnit);
        return true;
    }
    TUnitWalk Walk(*this);
    Walk.ForEach([&](IBlockObject* Element) {
        IIOUnit* Unit = UnitOfElement(Element);
        if (Unit != nullptr && !Unit->IsReservedNumber() && DomainOf(Unit, Resource) == Domain)
            Units.push_back(Unit);
        return true;
    });
    return true;
}

void TBaseDevice::AddUnitToRegister(IIOUnit* Unit) {
    if (Unit != nullptr)
        FUnitRegister[static_cast<uint16_t>(Unit->GetUnitBlockID())] = Unit;
}

void TBaseDevice::RemoveUnitFromRegister(IIOUnit* Unit) {
    for (auto It = FUnitRegister.begin(); It != FUnitRegister.end(); ++It)
        if (It->second == Unit) {
            FUnitRegister.erase(It);
            return;
        }
}

IIOUnit* TBaseDevice::FindRegisteredUnit(uint16_t ID) {
    if (IIOUnit* Unit = GetIOUnit(ID))
        return Unit;
    auto It = FUnitRegister.find(ID);
    return It != FUnitRegister.end() ? It->second : nullptr;
}

// ---- key carriers, TFT views and input logics

void TBaseDevice::ForEachKeyCarrier(uint8_t Mixer, const std::function<bool(IKeyCarrier*)>& Visit) {
    bool Going = true;
    {
        TUnitWalk Walk(*this);
        Walk.ForEach([&](IBlockObject* Element) {
            IIOUnit* Unit = UnitOfElement(Element);
            if (Unit == nullptr)
                return true;
            const uint32_t Type = Unit->GetKeyCarrierType();
            if ((Type != 1 && Type != 3) || (Mixer != 255 && Unit->GetUnitMixer() != Mixer))
                return true;
            if (IKeyCarrier* Carrier = Unit->GetUnitKeyCarrier())
                Going = Visit(Carrier);
            return Going;
        });
    }
    if (!Going)
        return;
    if (IVirtualMixer* VMixer = GetVirtualMixer(Mixer == 255 ? 0 : Mixer))
        if (IKeyCarrier* Carrier = VMixer->GetMixerKeyCarrier())
            if (!Visit(Carrier))
                return;
    if (Mixer != 255)
        return;
    for (uint32_t Index = 0, Count = GetTFTViewCount(); Index < Count; ++Index) {
        ITFTView* View = GetTFTViewAt(Index);
        IKeyCarrier* Carrier = View != nullptr ? View->GetKeyCarrier() : nullptr;
        if (Carrier == nullptr || Carrier->GetCarrierMode() != 1)
            continue;
        if (!Visit(Carrier))
            return;
    }
}

uint32_t TBaseDevice::CountKeyCarriers(uint8_t Mixer) {
    uint32_t Count = 0;
    ForEachKeyCarrier(Mixer, [&Count](IKeyCarrier*) {
        ++Count;
        return true;
    });
    return Count;
}

IKeyCarrier* TBaseDevice::GetKeyCarrier(uint32_t Index, uint8_t Mixer) {
    IKeyCarrier* Found = nullptr;
    uint32_t Position = 0;
    ForEachKeyCarrier(Mixer, [&](IKeyCarrier* Carrier) {
        if (Position++ == Index)
            Found = Carrier;
        return Found == nullptr;
    });
    return Found;
}

ITFTView* TBaseDevice::GetTFTViewAt(uint32_t Index) {
    auto* Scheme = FTFTScheme != nullptr ? dynamic_cast<ITFTScheme*>(FTFTScheme) : nullptr;
    return Scheme != nullptr && Index < Scheme->GetViewCount() ? Scheme->GetView(Index) : nullptr;
}

IPXObject* TBaseDevice::GetTFTView(uint32_t ID) {
    auto* Scheme = FTFTScheme != nullptr ? dynamic_cast<ITFTScheme*>(FTFTScheme) : nullptr;
    IBOBaseVector* Views = Scheme != nullptr ? Scheme->GetViews() : nullptr;
    IBlockObject* Found = Views != nullptr ? Views->GetByID(ID) : nullptr;
    ITFTView* View = Found != nullptr ? dynamic_cast<ITFTView*>(Found) : nullptr;
    return View != nullptr ? View->GetObject() : nullptr;
}

bool TBaseDevice::IsTFTViewUsedByAssistant(uint32_t ID) {
    bool Used = false;
    TUnitWalk Walk(*this);
    Walk.ForEach([&](IBlockObject* Element) {
        IIOUnit* Unit = UnitOfElement(Element);
        IKeyCarrierAssistant* Assistant = Unit != nullptr ? Unit->GetKeyCarrierAssistant() : nullptr;
        Used = Assistant != nullptr && Assistant->UsesTFTView(ID);
        return !Used;
    });
    return Used;
}

uint32_t TBaseDevice::GetTFTViewCount() {
    auto* Scheme = FTFTScheme != nullptr ? dynamic_cast<ITFTScheme*>(FTFTScheme) : nullptr;
    return Scheme != nullptr ? Scheme->GetViewCount() : 0;
}

uint32_t TBaseDevice::ListInputLogics() {
    FInputLogics.clear();
    std::vector<IPXObject*> Sources;
    {
        TUnitWalk Walk(*this);
        Walk.ForEach([&](IBlockObject* Element) {
            if (IIOUnit* Unit = UnitOfElement(Element))
                Unit->ListInputLogicSources(Sources);
            return true;
        });
    }
    FInputLogics.assign(Sources.begin(), Sources.end());
    return static_cast<uint32_t>(FInputLogics.size());
}

IPXObject* TBaseDevice::GetInputLogic(uint32_t Index) {
    return Index < FInputLogics.size() ? FInputLogics[Index] : nullptr;
}

} // namespace Pxd_ns
