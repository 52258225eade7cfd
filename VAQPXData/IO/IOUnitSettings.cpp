// The I/O unit's settings from the hardware database: properties from constants and keep lists, key functions,
// displays, TFT group, interface states, the copy of another unit's settings and the label rules.
#include "HWDB/Core/HWDBQueriesIntf.h"
#include "HWDB/Core/HWInterfaceIntf.h"
#include "HWDB/Core/HWPartInfoIntf.h"
#include "Platform/Format.h"
#include "VAQData/Core/VAQClassBroker.h"
#include "VAQData/Identifiers/ItemIDIntf.h"
#include "VAQData/Identifiers/ItemRegisterIntf.h"
#include "VAQData/Properties/VAQPropertyDecl.h"
#include "VAQPXData/IO/IOUnit.h"
#include "VAQPXData/IO/IOUnitRecords.h"
#include "VAQPXData/Intf/PXProjectIntf.h"
#include "VAQPXData/Keys/Display.h"
#include "VAQPXData/Keys/KeyCarrierUnit.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <algorithm>
#include <set>

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

constexpr uint32_t SettingsKeyLogCode = 0x2003;
constexpr uint32_t SettingsMsgLabelInUse = 0xA1020045;
constexpr uint32_t SettingsMsgAskRenameStreams = 0x61020048;
constexpr int SettingsAnswerYes = 6;
constexpr uint16_t InterfaceStateGroup = 1000;
constexpr uint32_t KeyFlagDefaultOverFunction = 2;
// The port-signal filter of the AES67 stream senders (audio of both directions, streams only), counted only.
constexpr uint32_t SettingsStreamSignals = 0xC0000011;
constexpr uint32_t SettingsCountOnly = 0x8;
// The properties a copy of a unit takes over.
constexpr const char16_t* CopiedUnitProperties =
    u"\tDefaultView, AccessView, TFTGroup, LocationID, MaxLevelIn, MaxLevelOut";

int32_t SettingsRecordInt(Hwinfo_ns::IHWInfo* Record, std::u16string_view Name) {
    IVAQPropertyManager* Values = Record != nullptr ? Record->GetPropertyManagerIntf() : nullptr;
    return Values != nullptr ? Values->GetPropValue<int32_t>(Name) : 0;
}

UnicodeString SettingsRecordText(Hwinfo_ns::IHWInfo* Record, std::u16string_view Name) {
    IVAQPropertyManager* Values = Record != nullptr ? Record->GetPropertyManagerIntf() : nullptr;
    return Values != nullptr ? Values->GetPropText(Name, nullptr, u"") : UnicodeString();
}

uint32_t SettingsRecordNumber(Hwinfo_ns::IHWInfo* Record) {
    IBlockObject* Block = Record != nullptr ? Record->GetBlockObjectIntf() : nullptr;
    return Block != nullptr ? Block->GetID() : 0;
}

UnicodeString SettingsTrimmed(const UnicodeString& Text) {
    std::u16string_view View(Text.c_str(), Text.Length());
    while (!View.empty() && (View.front() == u' ' || View.front() == u'\t'))
        View.remove_prefix(1);
    while (!View.empty() && (View.back() == u' ' || View.back() == u'\t'))
        View.remove_suffix(1);
    return UnicodeString(View);
}

// A listed number: the entry's id, else the digits of its name.
uint32_t SettingsListedNumber(const TListObject& Entry) {
    if (Entry.id != 0)
        return Entry.id;
    uint32_t Value = 0;
    bool Digits = false;
    for (char16_t C : std::u16string_view(Entry.name.c_str(), Entry.name.Length())) {
        if (C == u' ' && !Digits)
            continue;
        if (C < u'0' || C > u'9' || Value > 0xFFFFFFF)
            break;
        Value = Value * 10 + static_cast<uint32_t>(C - u'0');
        Digits = true;
    }
    return Value;
}

} // namespace

bool TIOUnit::ConstDefined(std::u16string_view Key) {
    return GetConst(Key, nullptr, UndefinedConstant, 0) != UndefinedConstant;
}

// ---- properties from constants

void TIOUnit::InitProperties(uint32_t PreviousType, uint32_t PreviousMode) {
    Hwinfo_ns::IHWDBQueries& Queries = GetHWDBQueries();
    Hwinfo_ns::IHWInfo* Part = GetPartInfo();
    std::set<std::u16string> Kept;
    if (Part != nullptr) {
        TObjectsList List(nullptr, u"IOU_INITPROPS_KPS");
        Queries.PartOptions(Part, FModeBits, Platform::Format(u"EXCHANGE_%04d_KEEP_PROPS", PreviousType), &List);
        for (const TListObject& Entry : List) {
            Kept.insert(std::u16string(SettingsTrimmed(Entry.name).UpperCase().c_str()));
        }
    }
    UpdateProperties();
    auto IsKept = [&](std::u16string_view Name) {
        return Kept.count(std::u16string(UnicodeString(Name).UpperCase().c_str())) != 0;
    };
    auto FromConst = [&](std::u16string_view Key, std::u16string_view Property) {
        const int32_t Value = GetConst(Key, nullptr, UndefinedConstant, 0);
        if (Value != UndefinedConstant && !IsKept(Property))
            SetPropData(Property, TVAQPropertyData(Value));
    };
    FromConst(u"RESOURCE.MaxLevelIn", u"MaxLevelIn");
    FromConst(u"RESOURCE.MaxLevelOut", u"MaxLevelOut");
    FromConst(u"RESOURCE.MaxLevel3", u"MaxLevel3");
    FromConst(u"RESOURCE.MaxLevel4", u"MaxLevel4");
    if (FTypeID != PreviousType) {
        const bool Template = IsReservedID();
        if (Template)
            FromConst(u"RESOURCE.DefaultEncoderBus", u"FaderEncoderBus");
        FromConst(u"RESOURCE.LocationID", u"LocationID");
        if (!IsKept(u"PFADER")) {
            // A template unit's faders are always inserted by its mixer.
            const int32_t PFader = GetConst(u"RESOURCE.PFader", nullptr, UndefinedConstant, 0);
            if (Template)
                SetPFaderByte(InsertingPFader);
            else if (PFader != UndefinedConstant)
                SetPFaderByte(static_cast<uint8_t>(PFader));
        }
        InitTFTGroup(Part);
    }
    FExchangeConnections.clear();
    if (Part != nullptr) {
        TObjectsList List(nullptr, u"IOU_INITPROPS_UCS");
        Queries.PartOptions(Part, FModeBits, Platform::Format(u"EXCHANGE_%04d_COMPONENTS_USERCONNECTION", PreviousType),
                            &List);
        for (const TListObject& Entry : List)
            FExchangeConnections.push_back(
                {static_cast<uint16_t>(Entry.id & 0xFFFF), static_cast<uint16_t>(Entry.tag & 0xFFFF)});
    }
    (void)PreviousMode;
    UpdateProperties();
}

void TIOUnit::LimitModeBits(Hwinfo_ns::IHWInfo* Part) {
    if (Part == nullptr)
        return;
    auto* Record = Hwinfo_ns::AsPartInfo(Part);
    if (Record != nullptr)
        FModeBits &= Record->GetAllFctBlockBits();
}

void TIOUnit::InitPropertyList(Hwinfo_ns::IHWInfo* Part) {
    FPropertyData.Clear();
    if (Part == nullptr)
        return;
    Hwinfo_ns::IHWDBQueries& Queries = GetHWDBQueries();
    TObjectsList List(nullptr, u"IOU_PROPLIST_L");
    Queries.ListPartProperties(Part, &List);
    for (const TListObject& Entry : List)
        FPropertyData.Insert(InvalidIndex, Entry.id);
}

// ---- keys

void TIOUnit::InitKeys() {
    Hwinfo_ns::IHWInfo* Part = GetPartInfo();
    if (Part == nullptr || FKeyCarrier == nullptr)
        return;
    Hwinfo_ns::IHWDBQueries& Queries = GetHWDBQueries();
    TObjectsList Keys(nullptr, u"IOU_INITKEYS_L");
    Queries.ListKeys(Part, FModeBits, &Keys);
    for (const TListObject& Entry : Keys) {
        auto* Record = Entry.GetObject<Hwinfo_ns::IHWInfo>();
        if (Record == nullptr)
            continue;
        const uint32_t Number = SettingsRecordNumber(Record);
        const int32_t Function = SettingsRecordInt(Record, u"DefaultFct");
        const UnicodeString Config = SettingsRecordText(Record, u"ConfigStr");
        // The lock state is a look-up in the part: asked only of a key that has a function already.
        auto MayOverride = [this, Number] {
            return (FKeyCarrier->GetKeyConfigLockState(Number) & KeyFlagDefaultOverFunction) != 0;
        };
        if (Function != UndefinedConstant) {
            if (FKeyCarrier->FindKey(Number) == nullptr)
                continue;
            if (FKeyCarrier->KeyHasFunction(Number) && !MayOverride())
                continue;
            if (!FKeyCarrier->SetKeyFunction(Number, Function)) {
                Vaqinfo_ns::InfoFormatter().Print(SettingsKeyLogCode,
                                                  u"Could not init Unit%u (Type %u) Key%u to Function %d", GetID(),
                                                  FTypeID, Number, Function);
                FKeyCarrier->DeleteKey(Number);
            }
        } else if (!Config.IsEmpty() && FKeyCarrier->FindKey(Number) != nullptr) {
            if (!FKeyCarrier->KeyHasFunction(Number) || MayOverride())
                FKeyCarrier->ApplyKeyConfig(Number, Config);
        }
    }
}

// ---- displays

void TIOUnit::InitDisplays(Hwinfo_ns::IHWInfo* Part) {
    const int32_t Kind = GetUnitKind();
    if (Kind == 7)
        return;
    RecordUndo(&FDisplays, u"Init Displays");
    auto* Record = Hwinfo_ns::AsPartInfo(Part);
    const auto Count = static_cast<uint32_t>(std::max(Record != nullptr ? Record->GetDisplayCount() : 0, 0));
    const uint32_t Before = FDisplays.Size();
    if (Kind == 1)
        FDisplays.Resize(IsReservedID() ? Count : 0);
    else if (Kind == 2)
        FDisplays.Resize(Count);
    // Display ids are their positions from 0, as the reserved-id units address them. A new display takes all its
    // hardware defaults; the others take the hardware's mode and options again and rebuild their lines.
    for (uint32_t Index = 0, Size = FDisplays.Size(); Index < Size; ++Index) {
        IBlockObject* Element = FDisplays.GetByIndex(Index);
        if (Element == nullptr)
            continue;
        if (Element->GetID() != Index)
            Element->SetID(Index, 0);
        auto* Display = dynamic_cast<TDisplay*>(Element);
        if (Display == nullptr)
            continue;
        if (Index >= Before) {
            Display->InitFromHardware();
        } else {
            Display->InitDefaults();
            Display->RebuildLines();
        }
    }
}

// ---- TFT group

void TIOUnit::InitTFTGroup(Hwinfo_ns::IHWInfo* Part) {
    if (Part == nullptr || IsReservedID())
        return;
    Hwinfo_ns::IHWDBQueries& Queries = GetHWDBQueries();
    TObjectsList Listed(nullptr, u"IOU_TFTTypes");
    Queries.KeyTerms(u"TFT_LIST", &Listed);
    std::set<uint32_t> TFTTypes;
    for (const TListObject& Entry : Listed)
        TFTTypes.insert(SettingsListedNumber(Entry));
    if (TFTTypes.count(FTypeID) == 0)
        return;
    std::set<uint32_t> Used;
    if (IBaseDevice* Device = GetDevice())
        for (uint32_t Index = 0, Count = Device->GetIOUnitCount(); Index < Count; ++Index) {
            TIOUnit* Other = AsIOUnit(Device->GetIOUnitAt(Index));
            if (Other != nullptr && Other != this && TFTTypes.count(Other->FTypeID) != 0)
                Used.insert(Other->GetPropValue<uint32_t>(u"TFTGroup"));
        }
    const auto* Definition =
        dynamic_cast<const IVAQItemIDDef*>(GetClassBroker()->FindClassByName(u"PX5_TFT_VIEWGROUP"));
    IPXProject* Project = GetProject();
    IItemRegister* Register = Project != nullptr ? Project->AsIR() : nullptr;
    if (Definition == nullptr || Register == nullptr)
        return;
    TObjectsList Groups(nullptr, u"IOU_TFTGroups");
    Register->FilterObjectProviderIDs(this, Definition, &Groups);
    uint32_t Group = 0;
    for (const TListObject& Entry : Groups)
        if (Used.count(Entry.id) == 0) {
            Group = Entry.id;
            break;
        }
    SetPropData(u"TFTGroup", TVAQPropertyData(Group));
}

// ---- interfaces

bool TIOUnit::GetInterfaceState(TVAQPropertyData& Value, const TVAQVarParam& Params) {
    const uint32_t Number = Params.Count() > 0 ? Params.Get(0).AsUInt32() : 0;
    Value = TVAQPropertyData(GetRemotePortName(static_cast<uint16_t>(Number)));
    return true;
}

void TIOUnit::InitInterfaceStates(const char16_t* ListName) {
    InitInterfaceMap();
    Hwinfo_ns::IHWInfo* Part = GetPartInfo();
    DeleteDynaPropGroup(u"IF_STATES");
    AddDynaPropGroup(u"IF_STATES", InterfaceStateGroup);
    if (Part != nullptr) {
        Hwinfo_ns::IHWDBQueries& Queries = GetHWDBQueries();
        TObjectsList Interfaces(nullptr, ListName);
        Queries.ListInterfaces(Part, FModeBits, &Interfaces, nullptr);
        for (const TListObject& Entry : Interfaces) {
            const uint32_t Number = SettingsRecordNumber(Entry.GetObject<Hwinfo_ns::IHWInfo>());
            TVAQPropertyInfoTypesEx Info = PropFunc<&TIOUnit::GetInterfaceState>(
                std::u16string(Platform::Format(u"IF_STATE_%d", static_cast<int32_t>(Number)).c_str()), this,
                ttypText127, {}, {}, TVAQVarParam(TVAQPropertyData(Number)));
            AddDynaProp(Info, InterfaceStateGroup, true);
        }
    }
}

void TIOUnit::InitInterfaces() {
    InitInterfaceStates(u"IOU_INTIFS_L");
    // Wires over a port that lost its interface, or whose interface no longer fits the far end.
    std::vector<uint16_t> Dropped;
    for (uint32_t Index = 0, Count = FConnections.Size(); Index < Count; ++Index) {
        IBlockObject* Element = FConnections.GetByIndex(Index);
        auto* Connect = Element != nullptr ? dynamic_cast<IIOUnitPortConnect*>(Element) : nullptr;
        if (Connect == nullptr)
            continue;
        const auto Port = static_cast<uint16_t>(Element->GetID());
        TIOUnit* Remote = FindDeviceUnit(Connect->GetRemoteUnitID());
        if (GetPortInterface(Port) == nullptr ||
            !IsInterfaceCompatible(Port, Remote, Connect->GetRemoteAddress().PortOrItem))
            Dropped.push_back(Port);
    }
    for (uint16_t Port : Dropped) {
        SetInterfaceLabel(Port, UnicodeString());
        DisconnectPort(Port);
    }
}

// ---- copy of another unit

int32_t TIOUnit::CopyPropertiesFrom(IVAQEditObject* Source) {
    auto* From = Source != nullptr ? dynamic_cast<TIOUnit*>(Source) : nullptr;
    if (From == nullptr || From == this)
        return 0;
    if (FKeyCarrier != nullptr) {
        FKeyCarrier->ClearKeys();
        FKeyCarrier->CopyKeysFrom(From->FKeyCarrier);
    }
    for (auto [Own, Other] :
         {std::pair{&FChannels, &From->FChannels}, std::pair{&FGPIs, &From->FGPIs}, std::pair{&FGPOs, &From->FGPOs},
          std::pair{&FDisplays, &From->FDisplays}, std::pair{&FFaderEncoders, &From->FFaderEncoders}})
        Own->CopyFrom(Other, nullptr);
    FInterfaceNames.Clear();
    for (uint32_t Index = 0, Count = From->FInterfaceNames.Size(); Index < Count; ++Index)
        FInterfaceNames.Insert(InvalidIndex, From->FInterfaceNames[Index]);
    TObjectsList Names(nullptr, u"IOU_ONEDTPST_L");
    std::u16string_view Text(CopiedUnitProperties);
    while (!Text.empty()) {
        const size_t Comma = Text.find(u',');
        const UnicodeString Item = SettingsTrimmed(UnicodeString(Text.substr(0, Comma)));
        if (!Item.IsEmpty())
            Names.push_back(TListObject(Item));
        Text = Comma == std::u16string_view::npos ? std::u16string_view() : Text.substr(Comma + 1);
    }
    CopyListedProperties(From, Names, true, false);
    if (From->GetUnitKind() == 2) {
        SetPFaderByte(From->GetPFaderByte());
    } else {
        SetPFaderByte(InsertingPFader);
        if (IBaseDevice* Device = GetDevice())
            Device->RefreshUnits();
    }
    return 1;
}

// ---- labels

bool TIOUnit::IsLabelUnique(const UnicodeString& Text) {
    IBlockObject* Parent = GetParent();
    auto* Vector = Parent != nullptr ? dynamic_cast<IBOBaseVector*>(Parent) : nullptr;
    if (Vector == nullptr || Text.IsEmpty())
        return true;
    for (uint32_t Index = 0, Count = Vector->Size(); Index < Count; ++Index) {
        IBlockObject* Element = Vector->GetByIndex(Index);
        auto* Other = Element != nullptr ? dynamic_cast<TIOUnit*>(Element) : nullptr;
        // Exact comparison of the UTF-16 texts: the same answer on every machine.
        if (Other != nullptr && Other != this && Other->GetOwnLabel().GetText() == Text)
            return false;
    }
    return true;
}

void TIOUnit::LabelBeforeChange(IVAQProperty*, const TVAQPropertyData& Old, const TVAQPropertyData& New,
                                int32_t Event) {
    if (Event != tevBeforeChange)
        return;
    auto& Target = const_cast<TVAQPropertyData&>(New);
    const UnicodeString Text = New.AsString();
    if (!IsLabelUnique(Text)) {
        Vaqinfo_ns::InfoFormatter().ShowMessageID(SettingsMsgLabelInUse, u"O");
        Target.Assign(Old, true);
        return;
    }
    const UnicodeString OldText = GetOwnLabel().GetText();
    if (OldText.IsEmpty() || OldText == Text)
        return;
    if (ListPortSignals(TUnitItemAddr(), SettingsStreamSignals, nullptr, SettingsCountOnly) == 0)
        return;
    if (Vaqinfo_ns::InfoFormatter().ShowMessageID(SettingsMsgAskRenameStreams, u"YN") != SettingsAnswerYes)
        Target.Assign(Old, true);
}

void TIOUnit::LabelAfterChange(IVAQProperty*, const TVAQPropertyData& Old, const TVAQPropertyData& New, int32_t Event) {
    if (Event != tevAfterChange)
        return;
    const UnicodeString OldText = Old.AsString();
    const UnicodeString NewText = New.AsString();
    if (OldText == NewText)
        return;
    if (IPXProject* Project = GetProject())
        Project->RenameStreamNames(OldText, NewText, 2);
}

} // namespace Pxd_ns
