// THWPartInfo: values, streaming, labels, modes, function-block constants and the key address range.
#include "HWDB/Records/HWPartInfo.h"

#include "HWDB/Records/HWFctBlock.h"
#include "HWDB/Records/HWPartMode.h"
#include "HWDB/Records/HWRelations.h"
#include "Platform/Encoding.h"
#include "Platform/Format.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include "VAQData/Core/BlockFilterIntf.h"
#include "VAQData/Core/CastMemo.h"
#include "VAQData/Properties/VAQPropertyDecl.h"
#include <algorithm>
#include <bit>
#include <utility>
#include <vector>

namespace Hwinfo_ns {

using namespace Bo_ns;
using Vaqutil_ns::TBAutoLock;

THWPartInfo::THWPartInfo(IBlockObject* Parent)
    : THWInfo(Parent), FName(nullptr), FDefaultLabel(nullptr), FWizardLabel(nullptr) {
    FFctBlocks = new THWDBObjectVector(&THWFctBlock::ClassID, this, 5, u"FctBlock");
    FPartModes = new THWDBObjectVector(&THWPartMode::ClassID, this, 6, u"PartMode");
    TVAQPropertyInfoTypesEx Props[] = {PropHeld(u"Description", ttypText127)};
    AddProperties(Props);
}

const std::array<THWContainerDef, THWPartInfo::csCount> THWPartInfo::ContainerDefs{{
    {3, u"PartView", &THWPartViewClassID},
    {4, u"Property", &THWPropertyClassID},
    {7, u"Patch", &THWPatchClassID},
}};

THWPartInfo::~THWPartInfo() {
    FContainers.DeleteAll();
    delete FPartModes;
    delete FFctBlocks;
}

int16_t THWPartInfo::DoIOObject(TBlockFilter* Filter) {
    const bool Reading = Filter->GetState() == bfsReading;
    AttachIOJob(Filter, GetValuesName(), 1, 0, 0, false);
    Filter->DoIO(u"TypeID", FTypeID);
    Filter->DoIO(u"Name", FName, nullptr);
    if (IPropertyIOFilter* PropertyFilter = Filter->GetPropertyIO())
        if (IVAQPropertyIntern* Property = FindPropertyIntern(u"Description", false))
            PropertyFilter->DoIOProperty(Property);
    Filter->DoIO(u"Class", FClass);
    Filter->DoIO(u"StripCount", FStripCount);
    Filter->DoIO(u"StripWidth", FStripWidth);
    Filter->DoIO(u"MetaKeyCount", FMetaKeyCount);
    Filter->DoIO(u"MetaDisplayCount", FMetaDisplayCount);
    Filter->DoIO(u"MetaEncCount", FMetaEncCount);
    Filter->DoIO(u"MaxDataDWords", FMaxDataDWords);
    Filter->DoIO(u"DefaultMode", FDefaultMode);
    Filter->DoIO(u"DefaultLabel", FDefaultLabel, nullptr);
    // Older streams have no "WizardLabel": reading one there would shift every later value.
    if (!Reading || !Filter->IsFileVersionLess(HWWizardLabelStreamVersion))
        Filter->DoIO(u"WizardLabel", FWizardLabel, nullptr);
    Filter->DoIO(u"KeyAddressOffset", FKeyAddressOffset);
    Filter->DoIO(u"KeyAddressCount", FKeyAddressCount);
    FinishIOJob(Filter);

    if ((Filter->GetFlags() & bffValuesOnly) == 0) {
        FContainers.Stream(Filter, u"&Views", csViews, this);
        IBlockObject* Container = FFctBlocks;
        Filter->DoIONamedBO(u"&FctBlocks", Container, static_cast<int32_t>(FFctBlocks->GetID()));
        FContainers.Stream(Filter, u"&Properties", csProperties, this);
        Container = FPartModes;
        Filter->DoIONamedBO(u"&PartModes", Container, static_cast<int32_t>(FPartModes->GetID()));
        FContainers.Stream(Filter, u"&Patches", csPatches, this);
    }
    return Filter->GetResult();
}

void THWPartInfo::AfterLoading(TBlockFilter* Filter) {
    if (Filter != nullptr && Filter->GetState() == bfsReading && Filter->IsFileVersionLess(HWKeyAddressStreamVersion))
        CalcKeyAddressRange();
}

uint32_t THWPartInfo::GetAllFctBlockBits() {
    uint32_t Bits = 0;
    TBAutoLock Lock(FFctBlocks->GetBlockObject(), 0, "THWPartInfo::GetAllFctBlockBits");
    for (auto It = FFctBlocks->GetCBegin(); It != FFctBlocks->GetCEnd(); ++It)
        Bits |= FctBlockBit((*It)->GetID());
    return Bits;
}

UnicodeString THWPartInfo::GetDefaultLabel() {
    UnicodeString Label = FDefaultLabel.GetText();
    return Label.empty() ? FName.GetText() : Label;
}

UnicodeString THWPartInfo::GetWizardLabel() {
    UnicodeString Label = FWizardLabel.GetText();
    return Label.empty() ? FName.GetText() : Label;
}

void THWPartInfo::SetDefaultLabel(const UnicodeString& Label) {
    FDefaultLabel.SetText(Label);
    if (FWizardLabel.GetText().empty())
        FWizardLabel.SetText(Label);
}

uint32_t THWPartInfo::GetDefaultModeFctBlockBits() {
    auto* Mode = Bo_ns::MemoCast<THWPartMode>(FPartModes->GetByIDFast(static_cast<uint32_t>(FDefaultMode)));
    return Mode != nullptr ? Mode->GetActiveFctBlockBits() : 1u;
}

THWPartMode* THWPartInfo::FindModeByFctBlockBits(uint32_t Bits) {
    TBAutoLock Lock(FPartModes->GetBlockObject(), 0, "THWPartInfo::FindModeByFctBlockBits");
    for (auto It = FPartModes->GetCBegin(); It != FPartModes->GetCEnd(); ++It) {
        auto* Mode = Bo_ns::MemoCast<THWPartMode>(*It);
        if (Mode == nullptr)
            continue;
        const uint32_t Filter = Mode->GetBitFilter();
        if ((Mode->GetActiveFctBlockBits() & Filter) == (Filter & Bits))
            return Mode;
    }
    return nullptr;
}

IHWInfo* THWPartInfo::FindModeRecord(uint32_t Bits) {
    THWPartMode* Mode = FindModeByFctBlockBits(Bits);
    return Mode != nullptr ? Mode->GetHWInfo() : nullptr;
}

namespace {

// The terms of a relation key in the data set that holds the part.
int32_t PartSetKeyTerms(THWInfo* Part, const UnicodeString& Key, TObjectsList& Terms) {
    IHWInfoRoot* Root = Part->GetDSRoot();
    return Root != nullptr ? Root->GetRelations()->GetKeyTerms(Key, &Terms) : 0;
}

} // namespace

bool THWPartInfo::HasNoInsertConnectInterface() {
    TObjectsList Types(nullptr, u"HWPI_ISRTUNT_IFS");
    if (PartSetKeyTerms(this, u"No_InsertConnect_IntfTypes", Types) == 0)
        return false;
    TObjectsList Interfaces(nullptr, u"HWPI_ISRTUNT_IFS");
    CountUniqueElems(hfcInterface, GetDefaultModeFctBlockBits(), &Interfaces);
    for (const TListObject& Entry : Interfaces) {
        auto* Interface = Entry.GetObject<IHWInfo>();
        Bo_ns::IVAQPropertyManager* Manager = Interface != nullptr ? Interface->GetPropertyManagerIntf() : nullptr;
        if (Manager == nullptr)
            continue;
        const UnicodeString Type = Manager->GetPropText(u"IFType", nullptr, u"");
        for (const TListObject& Term : Types)
            if (Term.name == Type)
                return true;
    }
    return false;
}

bool THWPartInfo::IsCoreUnit() {
    TObjectsList Cores(nullptr, u"HWPI_ISRTUNT_IFS");
    PartSetKeyTerms(this, u"CORE_UNITS_BASE", Cores);
    return Cores.HasID(GetID());
}

IHWInfo* THWPartInfo::GetView(int32_t ID) {
    THWDBObjectVector* Views = FContainers.Find(csViews);
    return Views != nullptr ? Views->GetRecord(static_cast<uint32_t>(ID)) : nullptr;
}

TKindedValue THWPartInfo::GetFctBlockConst(uint32_t FctBlockBits, const UnicodeString& Name) {
    // Names are asked in upper case as a rule: such a name is used as it stands, without a copy.
    const bool AlreadyUpper =
        std::all_of(Name.begin(), Name.end(), [](char16_t C) { return Platform::ToUpperChar(C) == C; });
    const UnicodeString UpperCopy = AlreadyUpper ? UnicodeString() : Name.UpperCase();
    const UnicodeString& Upper = AlreadyUpper ? Name : UpperCopy;
    TKindedValue Result;
    TBAutoLock Lock(FFctBlocks->GetBlockObject(), 0, "THWPartInfo::GetFctBlockConst");
    for (auto It = FFctBlocks->GetCBegin(); It != FFctBlocks->GetCEnd(); ++It) {
        auto* Block = Bo_ns::MemoCast<THWFctBlock>(*It);
        if (Block == nullptr || (FctBlockBit(Block->GetID()) & FctBlockBits) == 0)
            continue;
        const TKindedValue Answer = Block->GetConst(Upper);
        // The answer replaces the result unless both have a kind and the kinds differ.
        if (!(Result.Kind != hkvNone && Answer.Kind != hkvNone && Result.Kind != Answer.Kind))
            Result = Answer;
        if (Result.IsValid())
            break;
    }
    return Result;
}

THWPartDefaultMode THWPartInfo::GetDefaultModeStatus() {
    const uint64_t Now = GetHWDefinitionsGeneration();
    {
        TBAutoLock Lock(&FCacheLock, 0, "THWPartInfo::GetDefaultModeStatus");
        if (FDefaultModeStatusAt == Now)
            return FDefaultModeStatus;
    }
    static const UnicodeString ItemStatus = u"RESOURCE.ITEMSTATUS";
    const uint32_t Bits = GetDefaultModeFctBlockBits();
    const THWPartDefaultMode Answer{Bits, GetFctBlockConst(Bits, ItemStatus)};
    TBAutoLock Lock(&FCacheLock, 1, "THWPartInfo::GetDefaultModeStatus");
    // Kept only when no change came in while it was made: a change marks whatever was read before it as old.
    if (GetHWDefinitionsGeneration() == Now) {
        FDefaultModeStatus = Answer;
        FDefaultModeStatusAt = Now;
    }
    return Answer;
}

THWFctBlock* THWPartInfo::GetDefaultFctBlock(int32_t ID) {
    auto* Block = Bo_ns::MemoCast<THWFctBlock>(FFctBlocks->GetByIDFast(static_cast<uint32_t>(ID)));
    if (Block != nullptr || ID != 0)
        return Block;
    Block = Bo_ns::MemoCast<THWFctBlock>(FFctBlocks->Add(InvalidIndex));
    if (Block != nullptr) {
        Block->SetID(0, sidNotify);
        Block->SetName(u"(default)");
    }
    return Block;
}

THWPartMode* THWPartInfo::CreateDefaultMode() {
    if (auto* Existing = Bo_ns::MemoCast<THWPartMode>(FPartModes->GetByIDFast(0)))
        return Existing;
    auto* Mode = Bo_ns::MemoCast<THWPartMode>(FPartModes->Add(InvalidIndex));
    if (Mode == nullptr)
        return nullptr;
    Mode->SetID(0, sidNotify);
    Mode->SetPropValue(u"Name", UnicodeString(u"(default)"));
    Mode->SetPropValue(u"BitFilter", 0xFFFFFFFFu);
    return Mode;
}

void THWPartInfo::CalcKeyAddressRange() {
    if (FClass != HWStripMappedKeysClass) {
        FKeyAddressOffset = 0xFFFFFFFF;
        FKeyAddressCount = static_cast<uint32_t>(FMetaKeyCount);
        return;
    }
    // Kept as the stored files expect: the offset comes from the lowest key id of the last
    // function block (255 when it has no unmapped key, 1 without function blocks).
    int32_t Low = 1;
    uint32_t Count = 0;
    TBAutoLock Lock(FFctBlocks->GetBlockObject(), 0, "THWPartInfo::CalcKeyAddressRange");
    for (auto It = FFctBlocks->GetCBegin(); It != FFctBlocks->GetCEnd(); ++It) {
        auto* Block = Bo_ns::MemoCast<THWFctBlock>(*It);
        if (Block == nullptr)
            continue;
        uint32_t N = 0;
        Low = 255;
        THWDBObjectVector* Keys = Block->FindContainer(hfcKeyInfo);
        if (Keys == nullptr)
            continue;
        TBAutoLock KeyLock(Keys->GetBlockObject(), 0, "THWPartInfo::CalcKeyAddressRange");
        for (auto Key = Keys->GetCBegin(); Key != Keys->GetCEnd(); ++Key) {
            auto* Record = Bo_ns::MemoCast<IHWInfo>(*Key);
            if (Record == nullptr)
                continue;
            const uint32_t Flags = Record->GetPropertyManagerIntf()->GetPropValue<uint32_t>(u"Flags");
            if ((Flags & 1u) != 0)
                continue;
            ++N;
            Low = std::min(Low, static_cast<int32_t>((*Key)->GetID()));
        }
        Count = std::max(Count, N);
    }
    FKeyAddressOffset = static_cast<uint32_t>(-Low);
    FKeyAddressCount = Count;
}

} // namespace Hwinfo_ns

// ---------------------------------------------------------------------------------------------
// Element queries

namespace Hwinfo_ns {

namespace {
constexpr uint32_t LogQueryWarning = 0x8000003;
constexpr uint32_t LogQueryDebug = 0x2005;

// The element ids met so far by one query: open addressing over id + 1 (0 marks a free slot),
// one heap block however many ids there are.
class TElementIDSet {
public:
    // True when the id was not in the set yet.
    bool Insert(uint32_t ID) {
        if ((FCount + 1) * 2 > FSlots.size())
            Grow();
        const uint64_t Stored = uint64_t{ID} + 1;
        for (size_t Slot = Home(ID);; Slot = (Slot + 1) & (FSlots.size() - 1)) {
            if (FSlots[Slot] == Stored)
                return false;
            if (FSlots[Slot] == 0) {
                FSlots[Slot] = Stored;
                ++FCount;
                return true;
            }
        }
    }
    size_t Size() const noexcept { return FCount; }

private:
    size_t Home(uint32_t ID) const noexcept {
        return static_cast<size_t>((uint64_t{ID} * 0x9E3779B97F4A7C15ull) >> FShift);
    }
    void Grow() {
        const std::vector<uint64_t> Previous =
            std::exchange(FSlots, std::vector<uint64_t>(FSlots.empty() ? 64 : FSlots.size() * 2, 0));
        FShift = static_cast<unsigned>(64 - std::countr_zero(FSlots.size()));
        for (const uint64_t Stored : Previous) {
            if (Stored == 0)
                continue;
            size_t Slot = Home(static_cast<uint32_t>(Stored - 1));
            while (FSlots[Slot] != 0)
                Slot = (Slot + 1) & (FSlots.size() - 1);
            FSlots[Slot] = Stored;
        }
    }

    std::vector<uint64_t> FSlots;
    size_t FCount = 0;
    unsigned FShift = 64;
};
} // namespace

size_t THWPartInfo::GetCachedQueryCount() {
    TBAutoLock Lock(&FCacheLock, 0, "THWPartInfo::GetCachedQueryCount");
    return FElementCache.Size();
}

bool THWPartInfo::QueryUniqueElems(int32_t Type, uint32_t Bits, TListObject& Result, bool Collect) {
    const THWQueryCache::TKey Key = QueryKey(false, Type, Bits, 0);
    const uint64_t Query = QueryID(Type, Bits);
    auto Working = std::make_unique<TObjectsList>(nullptr, Platform::Format(u"HWPI_GTUEMS_ID_0x%016llx", Query));
    Working->SetMode(0x40);
    TElementIDSet IDs;
    {
        TBAutoLock BlocksLock(FFctBlocks->GetBlockObject(), 0, "THWPartInfo::GetUniqueElems");
        for (auto Block = FFctBlocks->GetCBegin(); Block != FFctBlocks->GetCEnd(); ++Block) {
            const uint32_t BlockID = (*Block)->GetID();
            if ((FctBlockBit(BlockID) & Bits) == 0)
                continue;
            auto* Container = Bo_ns::MemoCast<THWDBObjectVector>((*Block)->GetChildByID(static_cast<uint32_t>(Type)));
            if (Container == nullptr)
                continue;
            TBAutoLock ContainerLock(Container->GetBlockObject(), 0, "THWPartInfo::GetUniqueElems");
            for (auto Element = Container->GetCBegin(); Element != Container->GetCEnd(); ++Element) {
                const uint32_t ID = (*Element)->GetID();
                if (IDs.Insert(ID)) {
                    if (Collect)
                        Working->push_back(TListObject(Bo_ns::MemoCast<IHWInfo>(*Element), ID, UnicodeString(), 0));
                } else if (Collect) {
                    VAQLog(LogQueryWarning,
                           u"%s Part %s FctBlock %u Element %s.%u not in result vector because ID is not unique!",
                           u"THWPartInfo::GetUniqueElems", FName.GetText(), BlockID,
                           UnicodeString(Container->GetElemName() ? Container->GetElemName() : u""), ID);
                }
            }
        }
    }
    if (!Collect) {
        Result.id = static_cast<uint32_t>(IDs.Size());
        VAQLog(LogQueryDebug, u"%s Part %s from data-vector(%u) size(%u) NOT cached for queryid(0x%016llx)",
               u"THWPartInfo::GetUniqueElems", FName.GetText(), static_cast<uint32_t>(Type),
               static_cast<uint32_t>(IDs.Size()), Query);
        return true;
    }
    TBAutoLock Lock(&FCacheLock, 1, "THWPartInfo::GetUniqueElems");
    const auto [Cached, Inserted] = FElementCache.Insert(Key, std::move(Working));
    if (!Inserted)
        VAQLog(LogQueryWarning, u"%s Part %s from data-vector(%u) still cached for queryid(0x%016llx)",
               u"THWPartInfo::GetUniqueElems", FName.GetText(), static_cast<uint32_t>(Type), Query);
    Result.SetObject(Cached, false);
    Result.id = static_cast<uint32_t>(Cached->size());
    return true;
}

int32_t THWPartInfo::CountUniqueElems(int32_t Type, uint32_t Bits, TObjectsList* Out) {
    TListObject Holder;
    GetUniqueElems(Type, Bits, Holder, Out != nullptr);
    if (Out != nullptr)
        if (auto* Cached = Holder.GetObject<TObjectsList>())
            Out->Assign(*Cached);
    return static_cast<int32_t>(Holder.id);
}

bool THWPartInfo::GetUniqueElement(int32_t Type, uint32_t Bits, int32_t ID, TListObject& Out) {
    if (TObjectsList* Cached = FElementCache.Find(QueryKey(false, Type, Bits, 0)))
        return Cached->FindByID(static_cast<uint32_t>(ID), Out);
    TObjectsList Working(nullptr, u"HWPI_GTUEM");
    CountUniqueElems(Type, Bits, &Working);
    return Working.FindByID(static_cast<uint32_t>(ID), Out);
}

int32_t THWPartInfo::GetUniqueElems(int32_t Type, const UnicodeString& Name, uint32_t Bits, TObjectsList* Out) {
    if (Out == nullptr)
        return 0;
    // The relation keys are hashed with the same casing.
    const uint32_t Hash = HashNormalisedName(NormaliseHWName(Name));
    const THWQueryCache::TKey Key = QueryKey(true, Type, Bits, Hash);
    if (TObjectsList* Cached = FElementCache.Find(Key)) {
        Out->Assign(*Cached);
        return static_cast<int32_t>(Out->size());
    }
    auto Fresh = std::make_unique<TObjectsList>(
        nullptr, Platform::Format(u"HWPI_GTUEMS_ID_0x%016llx", QueryID(Type, Bits, Hash)));
    {
        TBAutoLock BlocksLock(FFctBlocks->GetBlockObject(), 0, "THWPartInfo::GetUniqueElems");
        for (auto Block = FFctBlocks->GetCBegin(); Block != FFctBlocks->GetCEnd(); ++Block) {
            if ((FctBlockBit((*Block)->GetID()) & Bits) == 0)
                continue;
            if (auto* Relations = Bo_ns::MemoCast<THWRelations>((*Block)->GetChildByID(static_cast<uint32_t>(Type))))
                Relations->GetKeyTermsByHash(Hash, Fresh.get());
        }
    }
    TBAutoLock Lock(&FCacheLock, 1, "THWPartInfo::GetUniqueElems");
    TObjectsList* Cached = FElementCache.Insert(Key, std::move(Fresh)).first;
    Out->Assign(*Cached);
    return static_cast<int32_t>(Out->size());
}

} // namespace Hwinfo_ns
