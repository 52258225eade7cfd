// THWInterface: effective types, connectability, port mapping, parameters, resources and streaming.
#include "HWDB/Records/HWInterface.h"

#include "HWDB/Core/HWLogCodes.h"

#include "HWDB/Expr/HWXMLAttr.h"
#include "HWDB/Expr/StringParser.h"
#include "HWDB/Records/HWInterfaceRules.h"
#include "HWDB/Records/HWPartInfo.h"
#include "HWDB/Records/HWRelations.h"
#include "HWDB/Records/HWResource.h"
#include "Platform/Format.h"
#include "Platform/XmlDocument.h"
#include "VAQData/Core/BlockFilterIntf.h"
#include "VAQData/Properties/VAQPropertyDecl.h"
#include "VAQData/Values/BVVector.h"
#include "VAQUtil/VAQInfoFormatter.h"
#include "VAQUtil/VAQSync.h"

#include <typeinfo>

namespace Hwinfo_ns {

using namespace Bo_ns;

namespace {
// The nesting of type queries beyond which the plain type is answered: two rule-typed ports
// connected to each other, or units that map two interfaces onto each other, would ask forever.
constexpr int MaxTypeDepth = 8;
thread_local int TypeDepth = 0;
thread_local bool TypeDepthLogged = false;

// The mapped interface while it has not been computed.
IHWInterface* NotComputed() noexcept {
    return reinterpret_cast<IHWInterface*>(~uintptr_t{0});
}

class TTypeDepth {
public:
    TTypeDepth() noexcept { ++TypeDepth; }
    ~TTypeDepth() {
        if (--TypeDepth == 0)
            TypeDepthLogged = false;
    }
    bool TooDeep() const noexcept { return TypeDepth > MaxTypeDepth; }
};
} // namespace

THWInterface::THWInterface(IBlockObject* Parent) : THWInfo(Parent), FMapped(NotComputed()) {
    FResources = new THWDBObjectVector(&THWResource::ClassID, this, 2, u"Resource");
    FParams = new TBVVector<unsigned int>(this, 3, u"InterfaceParam");
    FKeyValues = new THWRelations(this, 4, u"KeyValue");
    const TVAQPropEvent TypeChange = PropEvent<&THWInterface::OnTypeChange>(this);
    TVAQPropertyInfoTypesEx Props[] = {
        PropHeld(u"Name", ttypText127),   PropHeld(u"IFType", ttypText127, tacc(TVAQPropEvent{}, TypeChange)),
        PropHeld(u"MapUnit", ttypUInt16), PropHeld(u"MapPort", ttypUInt16),
        PropHeld(u"Group", ttypUInt32),
    };
    AddProperties(Props);
    FTypeValue = dynamic_cast<TBVarString2*>(GetPropValue<IVAQClass*>(u"IFType"));
    UpdateTypeHash();
}

void THWInterface::UpdateTypeHash() {
    const UnicodeString Text = TypeText();
    FTypeUpper.store(HWSameUpper(Text, Text), std::memory_order_relaxed);
    FTypeHash.store(HWRelationUpperKeyHash(Text), std::memory_order_release);
    // The kept entry answers for the old hash only; it is found again at the next check.
    FTypeSlot.store(nullptr, std::memory_order_release);
}

void THWInterface::OnTypeChange(IVAQProperty*, const TVAQPropertyData&, const TVAQPropertyData&, int32_t Event) {
    if (Event == tevAfterChange)
        UpdateTypeHash();
}

UnicodeString THWInterface::TypeText() {
    return FTypeValue != nullptr ? FTypeValue->GetText() : GetPropText(u"IFType", nullptr, u"");
}

THWInterface::~THWInterface() {
    delete FKeyValues;
    delete FParams;
    delete FResources;
}

UnicodeString THWInterface::GetDisplayName() {
    return GetPropText(u"Name", nullptr, u"");
}

int16_t THWInterface::DoIOObject(TBlockFilter* Filter) {
    StreamNamedValues(Filter, {u"Name", u"IFType", u"MapUnit", u"MapPort", u"Group"}, "THWInterface::DoIOObject");
    if (Filter->GetState() == bfsReading)
        UpdateTypeHash();
    const struct {
        const char16_t* Name;
        IBlockObject* Container;
        int32_t ID;
    } Containers[] = {{u"&Resources", FResources, 2}, {u"&Params", FParams, 3}, {u"&KeyValues", FKeyValues, 4}};
    for (const auto& Entry : Containers) {
        if ((Filter->GetFlags() & bffValuesOnly) != 0)
            continue;
        IBlockObject* Container = Entry.Container;
        Filter->DoIONamedBO(Entry.Name, Container, Entry.ID);
    }
    return Filter->GetResult();
}

void THWInterface::BindRule() {
    UpdateTypeHash();
    FRule.store(FindHWInterfaceRule(TypeText()), std::memory_order_release);
}

void THWInterface::SetIFType(const UnicodeString& Type) {
    SetPropValue(u"IFType", Type);
    BindRule();
}

UnicodeString THWInterface::GetIFType(IUnitPortManager* PortManager, IUnitPortManager* OtherPortManager) {
    TTypeDepth Depth;
    if (Depth.TooDeep()) {
        if (!TypeDepthLogged) {
            TypeDepthLogged = true;
            VAQLog(
                LogWarning,
                u"THWInterface::GetIFType - interface %s: the type queries nest deeper than %d; the plain type is used",
                GetFullName(), MaxTypeDepth);
        }
        return TypeText();
    }
    if (PortManager != nullptr) {
        IHWInterface* Mapped = PortManager->MapInterface(this);
        if (Mapped != nullptr && Mapped != static_cast<IHWInterface*>(this))
            return Mapped->GetIFType(PortManager, OtherPortManager);
        if (const THWInterfaceRule* Rule = GetRule())
            return Rule->ResolveIFType(GetID(), this, PortManager, OtherPortManager);
    }
    return TypeText();
}

THWRelations* THWInterface::DataSetRelations() {
    // The data set of a record never changes once found, nor does its relation table.
    if (THWRelations* Known = FRelations.load(std::memory_order_acquire))
        return Known;
    IHWInfoRoot* Root = GetDSRoot();
    THWRelations* Relations = Root != nullptr ? Root->GetRelations() : nullptr;
    if (Relations != nullptr)
        FRelations.store(Relations, std::memory_order_release);
    return Relations;
}

bool THWInterface::CanConnect(IHWInterface* Other, IUnitPortManager* PortManager, IUnitPortManager* OtherPortManager) {
    // Without units both types are the plain texts, whose key hashes each interface keeps. A peer
    // of this class (which none derives from) is read directly, without a call. Types that
    // upper-casing leaves unchanged (as relation keys and terms are written) compare with the
    // stored terms unit for unit; others go the general way.
    if (PortManager == nullptr && OtherPortManager == nullptr && Other != nullptr &&
        &typeid(*Other) == &typeid(THWInterface)) [[likely]] {
        auto* Peer = static_cast<THWInterface*>(Other);
        // The table found before is read here directly, without a call.
        THWRelations* Relations = FRelations.load(std::memory_order_acquire);
        if (Relations != nullptr && FTypeValue != nullptr && Peer->FTypeValue != nullptr &&
            FTypeUpper.load(std::memory_order_relaxed) && Peer->FTypeUpper.load(std::memory_order_relaxed)) [[likely]] {
            // The string values' own texts, read directly rather than through the interface.
            const UnicodeString& Own = FTypeValue->TBVarString2::GetStringRef();
            const UnicodeString& Theirs = Peer->FTypeValue->TBVarString2::GetStringRef();
            return Relations->HasKeyUpperTermByHash(FTypeHash.load(std::memory_order_acquire), Theirs, FTypeSlot) ||
                   Relations->HasKeyUpperTermByHash(Peer->FTypeHash.load(std::memory_order_acquire), Own,
                                                    Peer->FTypeSlot);
        }
    }
    return CanConnectInUnits(Other, PortManager, OtherPortManager);
}

bool THWInterface::CanConnectInUnits(IHWInterface* Other, IUnitPortManager* PortManager,
                                     IUnitPortManager* OtherPortManager) {
    if (Other == nullptr)
        return false;
    if (PortManager == nullptr && OtherPortManager != nullptr)
        if (THWPartInfo* Part = GetPartInfo())
            PortManager = Part;
    THWRelations* Relations = DataSetRelations();
    if (Relations == nullptr)
        return false;
    // Without units both types are the plain texts, whose key hashes each interface keeps.
    if (PortManager == nullptr && OtherPortManager == nullptr) {
        if (THWInterface* Peer = Other->AsHWInterface();
            Peer != nullptr && FTypeValue != nullptr && Peer->FTypeValue != nullptr) {
            const UnicodeString& Own = FTypeValue->TBVarString2::GetStringRef();
            const UnicodeString& Theirs = Peer->FTypeValue->TBVarString2::GetStringRef();
            return Relations->HasKeyTermByHash(FTypeHash.load(std::memory_order_acquire), Theirs) ||
                   Relations->HasKeyTermByHash(Peer->FTypeHash.load(std::memory_order_acquire), Own);
        }
    }
    // The rules keep no state, so both directions are asked with one pair of types.
    const UnicodeString Own = GetIFType(PortManager, OtherPortManager);
    const UnicodeString Theirs = Other->GetIFType(OtherPortManager, PortManager);
    return Relations->HasKeyTerm(Own, Theirs) || Relations->HasKeyTerm(Theirs, Own);
}

bool THWInterface::IsRelated(const UnicodeString& Term, IUnitPortManager* PortManager) {
    THWRelations* Relations = DataSetRelations();
    return Relations != nullptr && Relations->HasKeyTerm(GetIFType(PortManager, nullptr), Term);
}

IHWInterface* THWInterface::GetMappedInterface() {
    IHWInterface* Known = FMapped.load(std::memory_order_acquire);
    if (Known != NotComputed())
        return Known;
    IHWInterface* Found = FindMappedInterface();
    // Threads that compute at once find the same answer; the first one stored is kept.
    IHWInterface* Expected = NotComputed();
    if (!FMapped.compare_exchange_strong(Expected, Found, std::memory_order_acq_rel))
        return Expected;
    return Found;
}

IHWInterface* THWInterface::FindMappedInterface() {
    const uint32_t MapUnit = GetPropValue<uint32_t>(u"MapUnit");
    const uint32_t MapPort = GetPropValue<uint32_t>(u"MapPort");
    if (MapUnit == 0 || MapPort == 0)
        return this;
    auto FindCombi = [MapUnit](IHWFctBlock* Block) -> IHWInfo* {
        if (Block == nullptr)
            return nullptr;
        if (IHWInfo* SubPart = Block->GetSubPart(static_cast<int32_t>(MapUnit)))
            return SubPart;
        return Block->GetComponent(static_cast<int32_t>(MapUnit));
    };
    IBlockObject* Container = GetParent();
    IHWInfo* Combi = FindCombi(Container != nullptr ? dynamic_cast<IHWFctBlock*>(Container->GetParent()) : nullptr);
    if (Combi == nullptr)
        if (THWPartInfo* Part = GetPartInfo())
            Combi = FindCombi(dynamic_cast<IHWFctBlock*>(Part->GetFctBlocks()->GetRecord(0)));
    if (Combi == nullptr)
        return nullptr;
    const int32_t TypeID = Combi->GetPropertyManagerIntf()->GetPropValue<int32_t>(u"TypeID");
    IHWInfoRoot* Root = GetDSRoot();
    auto* Target = Root != nullptr ? dynamic_cast<THWPartInfo*>(Root->GetPartInfo(TypeID)) : nullptr;
    if (Target == nullptr)
        return nullptr;
    return Target->GetInterface(static_cast<int32_t>(MapPort), 0xFFFFFFFFu);
}

THWPartInfo* THWInterface::GetPartInfo() {
    if (THWPartInfo* Known = FPart.load(std::memory_order_acquire))
        return Known;
    // Interface -> its container -> the function block -> the part's "FctBlock" container -> the part.
    IBlockObject* Node = GetParent();
    for (int Step = 0; Step < 3 && Node != nullptr; ++Step)
        Node = Node->GetParent();
    auto* Part = Node != nullptr ? dynamic_cast<THWPartInfo*>(Node) : nullptr;
    if (Part != nullptr)
        FPart.store(Part, std::memory_order_release);
    return Part;
}

UnicodeString THWInterface::GetFullName() {
    THWPartInfo* Part = GetPartInfo();
    if (Part == nullptr)
        return UnicodeString();
    return Platform::Format(u"%s.%s", Part->GetName(), GetPropText(u"Name", nullptr, u""));
}

uint32_t THWInterface::GetParamCount() {
    return FParams->Size();
}

uint32_t THWInterface::GetParam(uint32_t Index) {
    Vaqutil_ns::TBAutoLock Lock(FParams, 0, "THWInterface::GetParam");
    return Index < FParams->SizeNoLock() ? FParams->At(Index) : 0;
}

void THWInterface::AddParam(uint32_t Value) {
    FParams->Insert(InvalidIndex, Value);
}

IBOBaseVector* THWInterface::GetResources() {
    return FResources;
}

bool THWInterface::HasResource(uint32_t ID) {
    return FResources->GetByIDFast(ID) != nullptr;
}

bool THWInterface::HasResourceNamed(const UnicodeString& Name) {
    return HasResource(HWRelationKeyHash(Name));
}

THWResource* THWInterface::AddResource(const Platform::TXmlNode& Node) {
    Vaqinfo_ns::TVAQFI Trace(u"THWInterface::AddResource");
    const UnicodeString Name = GetStringAttribute(this, Node, u"Name", u"resource").UpperCase();
    const uint32_t ID = HWRelationKeyHash(Name);
    auto* Existing = dynamic_cast<THWResource*>(FResources->GetByIDFast(ID));
    auto* Resource = dynamic_cast<THWResource*>(FResources->Add(InvalidIndex));
    if (Resource == nullptr)
        return nullptr;
    Resource->SetPropValue(u"Name", Name);
    Resource->SetPropValue(u"Condition", GetStringAttribute(this, Node, u"Condition", {}).UpperCase());
    Resource->SetPropValue(u"Value", GetIntAttribute(this, Node, u"Value", HWAttrAbsent, {}));
    Resource->SetPropValue(u"Units", GetStringAttribute(this, Node, u"Units", {}));
    Resource->SetID(ID, sidNotify);
    if (Existing != nullptr)
        VAQLog(LogWarning,
               u"THWInterface::AddResource - found an other interface-resource(%s) condition(%s), value(%i), with the "
               u"same id(%u)\n"
               u"Do not add new interface-resource(%s) condition(%s), value(%i)",
               Existing->GetPropText(u"Name", nullptr, u""), Existing->GetPropText(u"Condition", nullptr, u""),
               Existing->GetPropValue<int32_t>(u"Value"), ID, Name, Resource->GetPropText(u"Condition", nullptr, u""),
               Resource->GetPropValue<int32_t>(u"Value"));
    return Resource;
}

void THWInterface::AddKeyValue(const Platform::TXmlNode& Node) {
    FKeyValues->AddRelation(Node);
}

} // namespace Hwinfo_ns
