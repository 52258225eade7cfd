// The I/O unit's exchange for another part type with the patches of both parts, its physical-fader number with the
// hooks around a change and the association taken from the mount, and the upkeep of unit ids: renumbering, the
// notice of changed ids and the search for the unit it is mounted in.
#include "HWDB/Core/HWDBQueriesIntf.h"
#include "HWDB/Core/HWInfoIntf.h"
#include "HWDB/Core/HWPartInfoIntf.h"
#include "VAQData/Edit/UndoManager.h"
#include "VAQData/Filters/StreamHeader.h"
#include "VAQPXData/IO/IOUnit.h"
#include "VAQPXData/IO/IOUnitRecords.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/PXProjectIntf.h"
#include "VAQUtil/VAQInfoFormatter.h"

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

constexpr uint32_t ExchangeMsgNoLogicAddresses = 0x21020025;
constexpr uint32_t ExchangeDebugCode = 0x2005;
constexpr int32_t ExchangeChangeUnitIDs = 23;
constexpr uint8_t ExchangeMasterPFader = 255;
constexpr uint8_t ExchangeFirstSpecialPFader = 252;
// The notes a new unit takes: those of action 0 of every version.
constexpr uint32_t ExchangeFirstNotesAction = 0;

// The data version the program works with, as the block filters write it.
uint32_t ExchangeDataVersion() {
    InitProjectFileVersion();
    return ProjectFileVersion.CurrentFileVersion.GetValue();
}

uint32_t ExchangeStripCount(Hwinfo_ns::IHWInfo* Part) {
    auto* Record = Hwinfo_ns::AsPartInfo(Part);
    const int32_t Strips = Record != nullptr ? Record->GetStripCount() : 0;
    // A part without strips counts as one strip.
    return Strips > 0 ? static_cast<uint32_t>(Strips) : 1;
}

} // namespace

// ---- exchange

bool TIOUnit::SetType(uint32_t Type, std::optional<int32_t> ModeID, std::optional<uint32_t> ModeBits,
                      std::optional<uint32_t> Mask) {
    Hwinfo_ns::IHWDBQueries& Queries = GetHWDBQueries();
    if (Type == FTypeID) {
        if (ModeID) {
            Hwinfo_ns::IHWPartMode* Mode = Hwinfo_ns::AsPartMode(Queries.GetPartMode(GetPartInfo(), *ModeID));
            return Mode != nullptr && SetModeBits(Mode->GetActiveFctBlockBits(), 0xFFFFFFFF);
        }
        if (ModeBits)
            return SetModeBits(*ModeBits, Mask.value_or(0xFFFFFFFF));
        return false;
    }
    // The new part and a given mode are checked before anything changes.
    auto* NewPart = Hwinfo_ns::AsPartInfo(Queries.GetPartInfo(static_cast<int32_t>(Type)));
    uint32_t NewBits = 0;
    if (NewPart != nullptr) {
        NewBits = NewPart->GetDefaultModeFctBlockBits();
        if (ModeID && *ModeID != NewPart->GetDefaultMode()) {
            Hwinfo_ns::IHWPartMode* Mode =
                Hwinfo_ns::AsPartMode(Queries.GetPartMode(NewPart->GetPartRecord(), *ModeID));
            if (Mode == nullptr)
                return false;
            NewBits = Mode->GetActiveFctBlockBits();
        }
        if (ModeBits && *ModeBits != NewPart->GetDefaultModeFctBlockBits())
            NewBits = *ModeBits;
    }
    if (IUndoManager* Undo = GetUndoManager())
        Undo->SaveObject(this, u"Set", u"Type", Platform::Format(u"%u", Type));
    const TPreviousUnit Previous{FTypeID, FModeBits, 0xFFFFFFFF};
    const uint32_t Lower = ExchangeDataVersion();
    TObjectsList Buffer(nullptr, u"IOU_SETTYPE_PATCHES");
    RunStep(u"PatchesBefore");
    PerformPatches(GetPartInfo(), Lower, 0xFFFFFFFF, PatchBeforeType, Buffer);
    FTypeID = Type;
    SetPartTypeClassName();
    bool Result = false;
    if (NewPart != nullptr) {
        FModeBits = NewBits;
        InitInterfaceMap();
        Result = Init(Previous);
        if (Result && Previous.TypeID == 0)
            AddModeMessages(0xFFFFFFFF, 0, ExchangeFirstNotesAction);
    } else {
        InitInterfaceMap();
    }
    RunStep(u"PatchesAfter");
    PerformPatches(NewPart != nullptr ? NewPart->GetPartRecord() : nullptr, Lower, 0xFFFFFFFF, PatchAfterType, Buffer);
    return Result;
}

// ---- physical fader

bool TIOUnit::PFaderIDCheck() {
    auto* Part = Hwinfo_ns::AsPartInfo(GetPartInfo());
    const uint32_t Count = Part != nullptr ? Part->GetKeyAddressCount() : 0;
    auto* Alloc = dynamic_cast<IAllocProvider*>(GetDevice());
    if (Count == 0 || Alloc == nullptr ||
        (Count <= 0xFFFF && Alloc->CanAllocLogicProviderIDs(static_cast<uint16_t>(Count), 1)))
        return true;
    Vaqinfo_ns::InfoFormatter().ShowMessageID(ExchangeMsgNoLogicAddresses, u"O");
    return false;
}

bool TIOUnit::SetPFader(uint8_t Value) {
    const uint8_t Old = FPFaderOffset;
    if (Value == Old || !OnPFaderChanging(Old, Value))
        return false;
    if (IUndoManager* Undo = GetUndoManager())
        Undo->SaveObject(this, u"Set", u"PFader", Platform::Format(u"%u", static_cast<uint32_t>(Value)));
    FPFaderOffset = Value;
    OnPFaderChanged(Old, Value);
    return true;
}

bool TIOUnit::OnPFaderChanging(uint8_t Old, uint8_t New) {
    if (New != ExchangeMasterPFader || Old == New)
        return true;
    return PFaderIDCheck();
}

void TIOUnit::OnPFaderChanged(uint8_t Old, uint8_t New) {
    Hwinfo_ns::IHWInfo* Part = GetPartInfo();
    if (IsTemplateID(GetID())) {
        InitDisplays(Part);
    } else if (New < ExchangeFirstSpecialPFader && (GetUnitKind() == 1 || GetUnitKind() == 14)) {
        auto* Record = Hwinfo_ns::AsPartInfo(Part);
        const bool PerStrip = Record != nullptr && (Record->GetMetaKeyCount() > 0 ||
                                                    Record->GetMetaDisplayCount() > 0 || Record->GetMetaEncCount() > 0);
        FDefaultUnitId = 0;
        if (PerStrip)
            if (IBaseDevice* Device = GetDevice())
                for (uint32_t Index = 0, Count = Device->GetIOUnitCount(); Index < Count; ++Index) {
                    // The unit whose strips of the same mixer hold the fader number.
                    TIOUnit* Other = AsIOUnit(Device->GetIOUnitAt(Index));
                    if (Other == nullptr || Other == this || Other->FMixerID != FMixerID ||
                        Other->FPFaderOffset >= ExchangeFirstSpecialPFader)
                        continue;
                    const uint32_t First = Other->FPFaderOffset;
                    if (New >= First && New < First + ExchangeStripCount(Other->GetPartInfo())) {
                        FDefaultUnitId = static_cast<uint16_t>(Other->GetID());
                        break;
                    }
                }
        if (Old == ExchangeMasterPFader) {
            const int32_t Bus = GetConst(u"RESOURCE.DefaultEncoderBus", nullptr, UndefinedConstant, 0);
            if (Bus != UndefinedConstant)
                SetFaderEncoderBus(static_cast<uint8_t>(Bus));
            ResetKeys(u"PFader Changed from Master to Fader");
        }
        RebuildKeyCarrier(Part);
        InitDisplays(Part);
    } else if (New == ExchangeMasterPFader) {
        ReleaseDefaultUnit();
        const int32_t Fixed = GetConst(u"RESOURCE.FIXED_KEYCARRIER_TYPE", nullptr, UndefinedConstant, 0);
        if (Fixed != 1 && Old < 253)
            ResetKeys(u"PFader Changed from Fader to Master");
        RebuildKeyCarrier(Part);
        InitDisplays(Part);
        FDefaultUnitId = 0;
    } else {
        InitDisplays(Part);
    }
    // The sub-units follow; one part type of the mixers (type 1340) takes its strip modulus from its mixer, which
    // the mixer side does not answer yet: it counts its own strips as every other part does.
    const uint32_t Strips = ExchangeStripCount(Part);
    for (uint32_t Index = 0, Count = FSubUnits.Size(); Index < Count; ++Index) {
        TIOUnit* Sub = FindDeviceUnit(FSubUnits[Index]);
        if (Sub == nullptr || Sub == this)
            continue;
        const uint32_t Value = New > 251 ? New : uint32_t{New} + ((static_cast<uint32_t>(Sub->FChildId) - 1u) % Strips);
        Sub->FPFaderOffset = static_cast<uint8_t>(Value);
    }
    Vaqinfo_ns::InfoFormatter().Print(ExchangeDebugCode, u"Unit %d (Type=%d) PFader is now %d",
                                      static_cast<int32_t>(GetID()), static_cast<int32_t>(FTypeID),
                                      static_cast<int32_t>(New));
}

bool TIOUnit::UpdatePFaderAssoc() {
    if (GetHasFaderFlag() || GetPFaderByte() != InsertingPFader)
        return false;
    const int32_t Offset = GetConst(u"RESOURCE.PORTID_DIFF_PFADER_ASSOC", nullptr, UndefinedConstant, 0);
    if (Offset == 0 || Offset == UndefinedConstant)
        return false;
    TIOUnit* Mount = FindMountUnit();
    if (Mount == nullptr)
        return false;
    Hwinfo_ns::IHWDBQueries& Queries = GetHWDBQueries();
    TObjectsList Interfaces(nullptr, u"IOU_UPDTPAS_MNTIFS");
    Queries.ListInterfaces(Mount->GetPartInfo(), Mount->FModeBits, u"RESOURCE.MOUNT", &Interfaces, nullptr);
    for (const TListObject& Entry : Interfaces) {
        auto* Record = Entry.GetObject<Hwinfo_ns::IHWInfo>();
        IBlockObject* Block = Record != nullptr ? Record->GetBlockObjectIntf() : nullptr;
        if (Block == nullptr)
            continue;
        const auto Port = static_cast<uint16_t>(Block->GetID());
        if (Mount->GetConnectedUnit(Port) != static_cast<IIOUnit*>(this))
            continue;
        const int32_t Partner = static_cast<int32_t>(Port) - Offset;
        TIOUnit* Source = Partner > 0 ? AsIOUnit(Mount->GetConnectedUnit(static_cast<uint16_t>(Partner))) : nullptr;
        if (Source != nullptr) {
            SetPFaderByte(Source->GetPFaderByte());
            return GetPFaderByte() == Source->GetPFaderByte();
        }
        SetPFaderByte(NoPFader);
    }
    return false;
}

// ---- unit ids

void TIOUnit::RenumberUnit(uint16_t OldID, uint16_t NewID) {
    if (OldID == 0 || OldID == NewID)
        return;
    for (uint32_t Index = 0, Count = FConnections.Size(); Index < Count; ++Index) {
        IBlockObject* Element = FConnections.GetByIndex(Index);
        auto* Connect = Element != nullptr ? dynamic_cast<IIOUnitPortConnect*>(Element) : nullptr;
        if (Connect == nullptr || Connect->GetRemoteUnitID() != OldID)
            continue;
        const TUnitItemAddr Remote = Connect->GetRemoteAddress();
        Connect->SetConnection(static_cast<uint16_t>(Element->GetID()), NewID, Remote.PortOrItem);
    }
    for (Bo_ns::TBVVector<uint32_t>* IDs : {&FSubUnits, &FComponents})
        for (auto It = IDs->Begin(); It != IDs->End(); ++It)
            if (*It == OldID)
                *It = NewID;
    if (FMetaUnitId == OldID)
        FMetaUnitId = NewID;
    if (FPackageID == OldID)
        FPackageID = NewID;
}

void TIOUnit::NotifyUnitIDs(uint32_t FirstID, uint32_t SecondID) {
    IBaseDevice* Device = GetDevice();
    const uint32_t DeviceNumber = Device != nullptr ? Device->GetDeviceID() : 0;
    if (IPXProject* Project = GetProject()) {
        if (FirstID != 0)
            Project->NotifyChangeCtrl(ExchangeChangeUnitIDs,
                                      static_cast<intptr_t>(2u << 24 | DeviceNumber << 16 | (FirstID & 0xFFFF)));
        Project->NotifyChangeCtrl(ExchangeChangeUnitIDs,
                                  static_cast<intptr_t>(1u << 24 | DeviceNumber << 16 | (SecondID & 0xFFFF)));
    }
    if (Device != nullptr)
        Device->UnitIDsChanged(FirstID, SecondID);
}

TIOUnit* TIOUnit::FindMountUnit(TObjectsList* Result, TObjectsList* Working) {
    TIOUnit* Found = nullptr;
    auto Take = [&](TIOUnit* Unit) {
        if (Unit == nullptr || Unit == this)
            return false;
        if (Found == nullptr)
            Found = Unit;
        if (Result == nullptr)
            return true;
        if (!Result->HasID(Unit->GetID()))
            Result->push_back(TListObject(Unit->GetID(), Unit->GetName(false), 0));
        return false;
    };
    IBaseDevice* Device = GetDevice();
    TObjectsList Own(nullptr, u"IOU_subMntd");
    TObjectsList& Mounted = Working != nullptr ? *Working : Own;
    // The device's units that hold this unit as mounted on them.
    if (Device != nullptr)
        for (uint32_t Index = 0, Count = Device->GetIOUnitCount(); Index < Count; ++Index) {
            IIOUnit* Unit = Device->GetIOUnitAt(Index);
            if (Unit == nullptr || Unit == static_cast<IIOUnit*>(this))
                continue;
            std::vector<IIOUnit*> Members;
            Unit->ListSubMountedUnits(Members);
            Mounted.Clear();
            for (IIOUnit* Member : Members)
                if (Member == static_cast<IIOUnit*>(this) && Take(AsIOUnit(Unit)))
                    return Found;
        }
    // The device's register.
    if (Device != nullptr && FMetaUnitId != 0)
        if (Take(AsIOUnit(Device->FindRegisteredUnit(FMetaUnitId))))
            return Found;
    // A desk unit: the unit at each mount interface of kind 5.
    if (GetUnitKind() == 11)
        if (Hwinfo_ns::IHWInfo* Part = GetPartInfo()) {
            Hwinfo_ns::IHWDBQueries& Queries = GetHWDBQueries();
            TObjectsList Interfaces(nullptr, u"DSKUNIT_MNTIFS");
            Queries.ListInterfaces(Part, FModeBits, u"RESOURCE.MOUNT", &Interfaces, nullptr);
            for (const TListObject& Entry : Interfaces) {
                auto* Record = Entry.GetObject<Hwinfo_ns::IHWInfo>();
                IBlockObject* Block = Record != nullptr ? Record->GetBlockObjectIntf() : nullptr;
                if (Block == nullptr)
                    continue;
                TIOUnit* Remote = AsIOUnit(GetConnectedUnit(static_cast<uint16_t>(Block->GetID())));
                if (Remote != nullptr && Remote->GetUnitKind() == 5 && Take(Remote))
                    return Found;
            }
        }
    return Found;
}

} // namespace Pxd_ns
