// THWPartInfo: the validation and the finishing of a part definition after the XML import.
#include "HWDB/DataSet/HWInfoRoot.h"
#include "HWDB/Records/HWFctBlock.h"
#include "HWDB/Records/HWInterface.h"
#include "HWDB/Records/HWPartInfo.h"
#include "HWDB/Records/HWPartMode.h"
#include "HWDB/Records/HWRelations.h"
#include "HWDB/Views/HWDrawing.h"
#include "Platform/Format.h"
#include "VAQData/Core/CastMemo.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace Hwinfo_ns {

using namespace Bo_ns;
using Vaqutil_ns::TBAutoLock;

namespace {

// Level DEBUGHEAVY, category 0x2000.
constexpr uint32_t LogValidateResult = 0x2006;

void Report(IHWInfo* Record, const UnicodeString& Text) {
    if (IHWInfoDB* Database = Record->GetHWInfoDB())
        Database->ReportImportWarning(Text, nullptr);
}

THWPartInfo* PartOfType(THWPartInfo* Part, int32_t TypeID) {
    auto* Root = Bo_ns::MemoCast<THWInfoRoot>(Part->GetDSRoot());
    return Root != nullptr ? Bo_ns::MemoCast<THWPartInfo>(Root->GetPartInfo(TypeID)) : nullptr;
}

bool ListHasID(const TObjectsList& List, uint32_t ID) {
    return std::any_of(List.begin(), List.end(), [ID](const TListObject& Entry) { return Entry.id == ID; });
}

// The first entry with that id, or null.
IHWInfo* FindByID(const TObjectsList& List, uint32_t ID) {
    for (const TListObject& Entry : List)
        if (Entry.id == ID)
            return Entry.GetObject<IHWInfo>();
    return nullptr;
}

int32_t PropInt(IHWInfo* Record, std::u16string_view Name) {
    return Record->GetPropertyManagerIntf()->GetPropValue<int32_t>(Name);
}

// The interface ids of part types in their default modes, each type listed once per validation.
class TDefaultInterfaceIDs {
public:
    const std::vector<uint32_t>& Of(THWPartInfo* Part) {
        auto [It, Inserted] = FIDs.try_emplace(Part);
        if (Inserted) {
            TObjectsList List(nullptr, u"HWPI_VLDSP_SPIFS");
            Part->CountUniqueElems(hfcInterface, Part->GetDefaultModeFctBlockBits(), &List);
            It->second.reserve(List.size());
            for (const TListObject& Entry : List)
                It->second.push_back(Entry.id);
        }
        return It->second;
    }

private:
    std::map<THWPartInfo*, std::vector<uint32_t>> FIDs;
};

bool ListsID(const std::vector<uint32_t>& IDs, uint32_t ID) {
    return std::find(IDs.begin(), IDs.end(), ID) != IDs.end();
}

// The parts whose sub-parts are being counted on this thread, outermost first.
thread_local std::vector<THWPartInfo*> CountingParts;

} // namespace

// ---------------------------------------------------------------------------------------------
// Validation

void THWPartInfo::FinishImport() {
    Validate();
    CountSubPartElements();
    AddConfigRules();
    FinishViews();
    CalcKeyAddressRange();
}

void THWPartInfo::Validate() {
    CheckModes();
    ValidateSubParts();
    ValidateAutoConnects();
    CheckSignalLists();
}

void THWPartInfo::CheckModes() {
    const UnicodeString PartName = GetDisplayName();
    if (FPartModes->GetByIDFast(static_cast<uint32_t>(FDefaultMode)) == nullptr) {
        Report(this, Platform::Format(u"XML Import error: Part %s : specified DefaultMode(%u) does not exist", PartName,
                                      static_cast<uint32_t>(FDefaultMode)));
        return;
    }
    std::vector<THWPartMode*> Modes;
    for (auto It = FPartModes->GetCBegin(); It != FPartModes->GetCEnd(); ++It)
        if (auto* Mode = Bo_ns::MemoCast<THWPartMode>(*It))
            Modes.push_back(Mode);
    uint32_t Used = 0;
    for (THWPartMode* Mode : Modes) {
        const uint32_t Bits = Mode->GetActiveFctBlockBits();
        for (int32_t N = 0; N < 32; ++N) {
            if ((Bits & (1u << N)) == 0)
                continue;
            Used |= 1u << N;
            if (FFctBlocks->GetByIDFast(static_cast<uint32_t>(N)) == nullptr)
                Report(this,
                       Platform::Format(u"XML Import Error: Part \"%s\" Mode \"%s\" refers to non-existing Function "
                                        u"Block with ID=%d!\n",
                                        PartName, Mode->GetDisplayName(), N));
        }
    }
    for (auto It = FFctBlocks->GetCBegin(); It != FFctBlocks->GetCEnd(); ++It) {
        const uint32_t BlockID = (*It)->GetID();
        const uint32_t Bit = FctBlockBit(BlockID);
        if ((Used & Bit) != 0)
            continue;
        for (THWPartMode* Mode : Modes)
            if ((Mode->GetBitFilter() & Bit) != 0)
                Report(this,
                       Platform::Format(u"XML Import Warning: Part \"%s\" FunctionBlock with ID=%d is not used in any "
                                        u"PartMode or Option OR excluded using partMode <BitFilter>!\n",
                                        PartName, static_cast<int32_t>(BlockID)));
    }
}

void THWPartInfo::ValidateSubParts() {
    const UnicodeString PartName = GetDisplayName();
    TObjectsList IfTypes(nullptr, u"HWPI_VLDSP_IFTPS");
    TObjectsList IfExcluded(nullptr, u"HWPI_VLDSP_IFEXCLD");
    TObjectsList ExcludedParts(nullptr, u"HWPI_VLDSP_EXCLDPARTS");
    if (auto* Root = Bo_ns::MemoCast<THWInfoRoot>(GetDSRoot()); Root != nullptr && Root->GetRelations() != nullptr) {
        Root->GetRelations()->GetKeyTerms(u"AUTOCONNECT_IFTYYPES", &IfTypes);
        Root->GetRelations()->GetKeyTerms(u"AUTOCONNECT_IFIDEXCLDD", &IfExcluded);
        Root->GetRelations()->GetKeyTerms(u"AUTOCONNECT_EXCLUDE_PARTS", &ExcludedParts);
    }
    std::vector<THWPartMode*> Modes;
    for (auto It = FPartModes->GetCBegin(); It != FPartModes->GetCEnd(); ++It)
        if (auto* Mode = Bo_ns::MemoCast<THWPartMode>(*It))
            Modes.push_back(Mode);
    TDefaultInterfaceIDs DefaultInterfaces;

    for (THWPartMode* Mode : Modes) {
        const uint32_t Bits = Mode->GetActiveFctBlockBits();
        const uint32_t ModeID = Mode->GetID();
        const UnicodeString ModeName = Mode->GetDisplayName();
        auto Stop = [&](const char16_t* Rest, auto... Args) {
            Report(this, Platform::Format(UnicodeString(u"XML Import Warning: Part/mode \"%s\"/\"%s\" ") + Rest,
                                          PartName, ModeName, Args...));
        };
        // Connect points as (unit, port); (0, 0) is no connection.
        std::set<std::pair<uint16_t, uint16_t>> UsedPoints;
        uint32_t ValidSubParts = 0;
        uint32_t ValidMapPorts = 0;

        TObjectsList Interfaces(nullptr, u"HWPI_VLDSP_IFS");
        CountUniqueElems(hfcInterface, Bits, &Interfaces);
        TObjectsList SubParts(nullptr, u"HWPI_VLDSP_ASUBPTS");
        {
            TObjectsList Found(nullptr, u"HWPI_VLDSP_SUBPTS");
            CountUniqueElems(hfcSubPart, Bits, &Found);
            for (const TListObject& Entry : Found)
                SubParts.push_back(Entry);
            Found.Clear();
            CountUniqueElems(hfcComponent, Bits, &Found);
            for (const TListObject& Entry : Found)
                SubParts.push_back(Entry);
        }
        const std::vector<uint32_t>* SubInterfaces = nullptr;

        for (const TListObject& Entry : SubParts) {
            IHWInfo* SubPart = Entry.GetObject<IHWInfo>();
            if (SubPart == nullptr)
                continue;
            const int32_t S = static_cast<int32_t>(Entry.id);
            const int32_t TypeID = PropInt(SubPart, u"TypeID");
            const int32_t PortID = PropInt(SubPart, u"PortID");
            const int32_t Unit2 = PropInt(SubPart, u"Unit2ID");
            const int32_t Port2 = PropInt(SubPart, u"Port2ID");
            const int32_t PortIDB = PropInt(SubPart, u"PortIDB");
            const int32_t Unit2B = PropInt(SubPart, u"Unit2IDB");
            const int32_t Port2B = PropInt(SubPart, u"Port2IDB");
            THWPartInfo* Type = PartOfType(this, TypeID);
            if (Type == nullptr)
                return Stop(u"use an undefined parttype-id(%d) for subpart with id=%d!", TypeID, S);
            std::pair<uint16_t, uint16_t> Points[4] = {};
            if (PortID != 0) {
                SubInterfaces = &DefaultInterfaces.Of(Type);
                if (!ListsID(*SubInterfaces, static_cast<uint32_t>(PortID)))
                    return Stop(u"has referenced an unknown interface-id(%d) attributevalue, of subpart with id=%d!",
                                PortID, S);
                Points[0] = {static_cast<uint16_t>(S), static_cast<uint16_t>(PortID)};
                // One "other" side: another sub-part's port, or a port of the part itself.
                auto CheckOther = [&](int32_t Unit, int32_t Port, bool SideB,
                                      std::pair<uint16_t, uint16_t>& Point) -> bool {
                    if (Unit != 0) {
                        IHWInfo* Other = FindByID(SubParts, static_cast<uint32_t>(Unit));
                        if (Other == nullptr) {
                            Stop(
                                SideB
                                    ? u"has referenced an unknown otherid(%d)-B (other-B subpart), for subpart with "
                                      u"id=%d!"
                                    : u"has referenced an unknown otherid(%d) (other subpart), for subpart with id=%d!",
                                Unit, S);
                            return false;
                        }
                        const int32_t OtherType = PropInt(Other, u"TypeID");
                        THWPartInfo* OtherPart = PartOfType(this, OtherType);
                        if (OtherPart == nullptr) {
                            Stop(
                                SideB
                                    ? u"use an undefined parttype-id(%d) for \"other-B\" subpart with id=%d referenced "
                                      u"from subpart with id=%d!"
                                    : u"use an undefined parttype-id(%d) for \"other\" subpart with id=%d referenced "
                                      u"from "
                                      u"subpart with id=%d!",
                                OtherType, Unit, S);
                            return false;
                        }
                        if (!ListsID(DefaultInterfaces.Of(OtherPart), static_cast<uint32_t>(Port))) {
                            Stop(
                                SideB
                                    ? u"has referenced an unknown other-interface-id(%d)-B attributevalue, for subpart "
                                      u"with id=%d!"
                                    : u"has referenced an unknown other-interface-id(%d) attributevalue, for subpart "
                                      u"with id=%d!",
                                Port, S);
                            return false;
                        }
                    } else if (!ListHasID(Interfaces, static_cast<uint32_t>(Port))) {
                        Stop(
                            SideB
                                ? u"has referenced an unknown part-interface-id(%d)-B attributevalue, for subpart with "
                                  u"id=%d!"
                                : u"has referenced an unknown part-interface-id(%d) attributevalue, for subpart with "
                                  u"id=%d!",
                            Port, S);
                        return false;
                    }
                    Point = {static_cast<uint16_t>(Unit), static_cast<uint16_t>(Port)};
                    return true;
                };
                if (!CheckOther(Unit2, Port2, false, Points[1]))
                    return;
                if (PortIDB != 0) {
                    if (!ListsID(*SubInterfaces, static_cast<uint32_t>(PortIDB)))
                        return Stop(
                            u"has referenced an unknown interface-id(%d)-B attributevalue, of subpart with id=%d!",
                            PortIDB, S);
                    Points[2] = {static_cast<uint16_t>(S), static_cast<uint16_t>(PortIDB)};
                    if (!CheckOther(Unit2B, Port2B, true, Points[3]))
                        return;
                } else if (Port2B != 0 || Unit2B != 0) {
                    return Stop(
                        u"has defined any \"other-B\" attribute without a valid \"portid-B\" attributevalue, for "
                        u"subpart with id=%d!",
                        S);
                }
            } else if (Port2 != 0 || Unit2 != 0 || PortIDB != 0 || Port2B != 0 || Unit2B != 0) {
                return Stop(
                    u"has defined any \"other\" or any \"B-\" attribute without a valid \"portid\" attributevalue, "
                    u"for subpart with id=%d!",
                    S);
            }
            static constexpr const char16_t* DoubleUse[4] = {
                u"has defined double used connect \"portid\"(%d) attributevalue, for subpart with id=%d!",
                u"has defined double used connect \"other-portid\"(%d) attributevalue, for subpart with id=%d!",
                u"has defined double used connect \"portid-B\"(%d) attributevalue, for subpart with id=%d!",
                u"has defined double used connect \"other-portid-B\"(%d) attributevalue, for subpart with id=%d!",
            };
            const int32_t Shown[4] = {PortID, Port2, PortIDB, Port2B};
            for (int Index = 0; Index < 4; ++Index) {
                if (Points[Index] == std::pair<uint16_t, uint16_t>{0, 0})
                    continue;
                if (!UsedPoints.insert(Points[Index]).second)
                    return Stop(DoubleUse[Index], Shown[Index], S);
            }
            ++ValidSubParts;
        }

        TObjectsList AutoConnects(nullptr, u"HWPI_VLDSP_ACS");
        for (const TListObject& Entry : Interfaces) {
            auto* Interface = Bo_ns::MemoCast<THWInterface>(Entry.GetObject<IHWInfo>());
            if (Interface == nullptr)
                continue;
            const int32_t F = static_cast<int32_t>(Entry.id);
            const auto Unit = static_cast<uint16_t>(PropInt(Interface, u"MapUnit"));
            const auto Port = static_cast<uint16_t>(PropInt(Interface, u"MapPort"));
            if (Unit != 0) {
                IHWInfo* Mapped = FindByID(SubParts, Unit);
                if (Mapped == nullptr)
                    return Stop(u"has referenced an unknown subpart-id(%d) for interface with id=%d!", int32_t{Unit},
                                F);
                const int32_t MappedType = PropInt(Mapped, u"TypeID");
                THWPartInfo* MappedPart = PartOfType(this, MappedType);
                if (MappedPart == nullptr)
                    return Stop(
                        u"use an undefined parttype-id(%d) for mapped subpart with id=%d referenced from interface "
                        u"id=%d!",
                        MappedType, int32_t{Unit}, F);
                if (!ListsID(DefaultInterfaces.Of(MappedPart), Port))
                    return Stop(
                        u"has referenced an unknown mapport-interface-id(%d) to subpart-id(%d), for interface with "
                        u"id=%d!",
                        int32_t{Port}, int32_t{Unit}, F);
                if (UsedPoints.count({Unit, Port}) != 0)
                    return Stop(u"detected collision of mapport-definition(%d.%d) with a subpart-connect definition !",
                                int32_t{Unit}, int32_t{Port});
                ++ValidMapPorts;
            } else if (Port != 0) {
                if (!ListHasID(Interfaces, Port))
                    return Stop(
                        u"has referenced an unknown mapport-interface-id(%d) attributevalue, for interface with id=%d!",
                        int32_t{Port}, F);
                if (UsedPoints.count({uint16_t{0}, Port}) != 0)
                    return Stop(u"detected collision of mapport-definition(.%d) with a subpart-connect definition !",
                                int32_t{Port});
                ++ValidMapPorts;
            }
            // Interfaces of some types need an automatic connection.
            const bool PartExcluded =
                std::any_of(ExcludedParts.begin(), ExcludedParts.end(), [&](const TListObject& E) {
                    return E.id == static_cast<uint32_t>(FTypeID) && E.tag == ModeID;
                });
            if (PartExcluded)
                continue;
            const UnicodeString Type = Interface->GetIFType(this, nullptr);
            const UnicodeString Listed = u"HWDBVALID." + Type;
            const bool Required =
                std::any_of(IfTypes.begin(), IfTypes.end(), [&](const TListObject& E) { return E.name == Listed; });
            if (!Required || ListHasID(IfExcluded, static_cast<uint32_t>(F)))
                continue;
            AutoConnects.Clear();
            if (GetUniqueElems(hfcAutoConnect, Platform::Format(u"%d", F), Bits, &AutoConnects) == 0)
                return Stop(
                    u"has interface-id(%d) without an assigned autoconnection, but the if-type(%s) do requires an "
                    u"autocon.!",
                    F, Type);
        }
        VAQLog(LogValidateResult, u"Validate result, part/mode(%s/%s) - valid subparts(%u) - valid mapports(%u)",
               PartName, ModeName, ValidSubParts, ValidMapPorts);
    }
}

void THWPartInfo::ValidateAutoConnects() {
    const UnicodeString PartName = GetDisplayName();
    std::vector<THWPartMode*> Modes;
    for (auto It = FPartModes->GetCBegin(); It != FPartModes->GetCEnd(); ++It)
        if (auto* Mode = Bo_ns::MemoCast<THWPartMode>(*It))
            Modes.push_back(Mode);
    for (THWPartMode* Mode : Modes) {
        const uint32_t Bits = Mode->GetActiveFctBlockBits();
        const UnicodeString ModeName = Mode->GetDisplayName();
        auto Stop = [&](const char16_t* Rest, auto... Args) {
            Report(this, Platform::Format(UnicodeString(u"XML Import Warning: Part/mode \"%s\"/\"%s\" ") + Rest,
                                          PartName, ModeName, Args...));
        };
        TObjectsList Interfaces(nullptr, u"HWPI_VLDACN_IFS");
        CountUniqueElems(hfcInterface, Bits, &Interfaces);
        TObjectsList Relations(nullptr, u"HWPI_VLDACN_ACLST");
        CountUniqueElems(hfcAutoConnect, Bits, &Relations);
        TObjectsList Terms(nullptr, u"HWPI_VLDACN_PTS");
        for (const TListObject& Entry : Relations) {
            auto* Relation = Bo_ns::MemoCast<THWRelation>(Entry.GetObject<IHWInfo>());
            if (Relation == nullptr)
                continue;
            UnicodeString Keyword;
            Relation->GetKeyword(Keyword);
            int32_t Master = 0;
            if (!Relation->GetKeywordNumber(Master))
                return Stop(u"invalid value of \"master\" interface-id(%s) used for an autoconnection.!", Keyword);
            if (!ListHasID(Interfaces, static_cast<uint32_t>(Master)))
                return Stop(u"has no \"master\" interface-id(%d) used for an autoconnection.!", Master);
            Terms.Clear();
            GetUniqueElems(hfcAutoConnect, Keyword, Bits, &Terms);
            for (const TListObject& Term : Terms)
                if (!ListHasID(Interfaces, Term.id))
                    return Stop(u"has no \"autoconnect\" interface-id(%d) used for an autoconnection.!",
                                static_cast<int32_t>(Term.id));
        }
    }
}

void THWPartInfo::CheckSignalLists() {
    const UnicodeString PartName = GetDisplayName();
    std::vector<uint32_t> BlockIDs;
    for (auto It = FFctBlocks->GetCBegin(); It != FFctBlocks->GetCEnd(); ++It)
        BlockIDs.push_back((*It)->GetID());
    for (uint32_t BlockID : BlockIDs)
        if (CountUniqueElems(hfcSignal, FctBlockBit(BlockID), nullptr) > 2)
            Report(this, Platform::Format(
                             u"XML Import warning: Part %s: Do not define more than 2 Signal lists per Fct block!  "
                             u"TIOChannel::GetSignalID() has only limited capabilities to distinguish between "
                             u"HWDB SigLists!\n",
                             PartName));
    for (auto It = FPartModes->GetCBegin(); It != FPartModes->GetCEnd(); ++It) {
        auto* Mode = Bo_ns::MemoCast<THWPartMode>(*It);
        if (Mode != nullptr && CountUniqueElems(hfcSignal, Mode->GetActiveFctBlockBits(), nullptr) > 2)
            Report(this,
                   Platform::Format(u"XML Import warning: Part %s Mode %s: Do not define partmodes combining function "
                                    u"blocks with signal lists! TIOChannel::GetSignalID() has only limited "
                                    u"capabilities to distinguish between HWDB SigLists!\n",
                                    PartName, Mode->GetDisplayName()));
    }
}

// ---------------------------------------------------------------------------------------------
// Finishing

void THWPartInfo::CountSubPartElements() {
    constexpr uint32_t AllBlocks = 0xFFFFFFFF;
    int32_t Sum = 0;
    for (auto It = FFctBlocks->GetCBegin(); It != FFctBlocks->GetCEnd(); ++It) {
        auto* Block = Bo_ns::MemoCast<THWFctBlock>(*It);
        if (Block == nullptr)
            continue;
        for (uint32_t Container : {hfcKeyInfo, hfcDisplayInfo, hfcEncoderInfo})
            if (THWDBObjectVector* Vector = Block->FindContainer(Container))
                Sum += static_cast<int32_t>(Vector->Size());
    }
    TObjectsList SubParts(nullptr, u"HWPI_CRTMD_SUBPTS");
    CountUniqueElems(hfcSubPart, AllBlocks, &SubParts);
    if (!SubParts.empty() && Sum != 0)
        Report(this,
               Platform::Format(u"XML Import warning: Module %s has subunits AND elements defined!", GetDisplayName()));
    int32_t Keys = CountUniqueElems(hfcKeyInfo, AllBlocks, nullptr);
    int32_t Displays = CountUniqueElems(hfcDisplayInfo, AllBlocks, nullptr);
    int32_t Encoders = CountUniqueElems(hfcEncoderInfo, AllBlocks, nullptr);

    CountingParts.push_back(this);
    for (const TListObject& Entry : SubParts) {
        IHWInfo* SubPart = Entry.GetObject<IHWInfo>();
        if (SubPart == nullptr)
            continue;
        const int32_t TypeID = PropInt(SubPart, u"TypeID");
        if (TypeID == 0)
            continue;
        THWPartInfo* Type = PartOfType(this, TypeID);
        if (Type == nullptr) {
            Report(this, Platform::Format(u"XML Import error: Sub part type unknown: %d", TypeID));
            continue;
        }
        // A part that contains itself, directly or through others, is not descended into again.
        if (std::find(CountingParts.begin(), CountingParts.end(), Type) != CountingParts.end()) {
            if (!Type->FSubPartCycleReported) {
                Report(this, Platform::Format(u"XML Import error: Sub part cycle at type %d", TypeID));
                for (THWPartInfo* Part : CountingParts)
                    Part->FSubPartCycleReported = true;
            }
        } else {
            Type->CountSubPartElements();
        }
        IVAQPropertyManager* Values = SubPart->GetPropertyManagerIntf();
        Values->SetPropValue(u"KeyOffset", Keys);
        Values->SetPropValue(u"DisplayOffset", Displays);
        Values->SetPropValue(u"EncoderOffset", Encoders);
        Keys += Type->GetMetaKeyCount();
        Displays += Type->GetMetaDisplayCount();
        Encoders += Type->GetMetaEncCount();
    }
    CountingParts.pop_back();

    if (FClass == HWStripMappedKeysClass) {
        FMetaKeyCount = Keys;
        FMetaDisplayCount = Displays;
        FMetaEncCount = Encoders;
        return;
    }
    if (FStripCount <= 0) {
        // A part without strips (or with a negative count) has its elements on one strip.
        Report(this,
               Platform::Format(u"XML Import warning: Part %s: strips %d taken as 1", GetDisplayName(), FStripCount));
        FStripCount = 1;
    }
    const auto Strips = static_cast<uint32_t>(FStripCount);
    FMetaKeyCount = static_cast<int32_t>(static_cast<uint32_t>(Keys) / Strips);
    FMetaDisplayCount = static_cast<int32_t>(static_cast<uint32_t>(Displays) / Strips);
    FMetaEncCount = static_cast<int32_t>(static_cast<uint32_t>(Encoders) / Strips);
}

void THWPartInfo::AddConfigRules() {
    Vaqinfo_ns::TVAQFI Trace(u"THWPartInfo::AddConfigRules");
}

void THWPartInfo::FinishViews() {
    std::vector<THWPartView*> Views;
    THWDBObjectVector* Made = FContainers.Find(csViews);
    if (Made == nullptr)
        return;
    for (auto It = Made->GetCBegin(); It != Made->GetCEnd(); ++It)
        if (auto* View = Bo_ns::MemoCast<THWPartView>(*It))
            Views.push_back(View);
    for (THWPartView* View : Views)
        View->MovePaintCmdsToDataSet();
}

} // namespace Hwinfo_ns
