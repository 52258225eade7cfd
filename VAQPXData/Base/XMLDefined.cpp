// TVAQXMLDefined and its schema block: class lookup, building of the properties with their validity, bit fields inside
// storage properties, expression hooks and streaming.
#include "VAQPXData/Base/XMLDefined.h"

#include "Platform/Encoding.h"
#include "Platform/Format.h"
#include "Platform/Streams.h"
#include "VAQData/Core/BlockFilterIntf.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQData/Core/VAQClassInfo.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <optional>

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

constexpr uint32_t LogWarning = 0x2003;
constexpr uint32_t LogDetail = 0x2005;
constexpr uint32_t LogHeavy = 0x2006;
// Event codes of the hooks as the owner hears them.
constexpr int32_t HookBeforeChange = 1;
constexpr int32_t HookAfterChange = 2;
constexpr int32_t HookAfterInit = 4;
// The further after-change event a reading filter raises.
constexpr int32_t EventAfterRead = 8;
// Hooks that change properties whose hooks change properties ... end here.
constexpr int32_t MaxCallbackDepth = 16;
// Filter kinds and the states this part looks at.
constexpr int32_t FilterBinary32 = 4;
constexpr int32_t FilterXML = 6;
constexpr int32_t FilterAnalysis = 8;

std::atomic<IPXExpressionEngine*> ExpressionEngine{nullptr};

// The JSON form takes AllowBlockEnd as the start of a list; the others as leave to meet the end of
// the block.
constexpr int32_t FilterJSON = 7;
void AllowEnd(TBlockFilter* Filter) {
    if (Filter->GetFilterType() != FilterJSON)
        Filter->AllowBlockEnd();
}

bool LogLevelAtLeast(uint32_t Level) {
    return Vaqinfo_ns::InfoFormatter().GetMessageLevel() >= Level;
}

// Width in bits of a storage property's value kind; 0 for a kind that cannot hold bit fields.
uint32_t HostWidth(int32_t Kind) {
    switch (Kind) {
    case pdkUInt8:
        return 8;
    case pdkUInt16:
        return 16;
    case pdkUInt32:
        return 32;
    case pdkObject:
        return 32;
    default:
        return 0;
    }
}

// A value of the kind holding the number.
TVAQPropertyData NumberOfKind(int32_t Kind, uint32_t Number) {
    switch (Kind) {
    case pdkUInt8:
        return TVAQPropertyData(static_cast<uint8_t>(Number));
    case pdkInt8:
        return TVAQPropertyData(static_cast<int8_t>(Number));
    case pdkUInt16:
        return TVAQPropertyData(static_cast<uint16_t>(Number));
    case pdkInt16:
        return TVAQPropertyData(static_cast<int16_t>(Number));
    case pdkInt32:
        return TVAQPropertyData(static_cast<int32_t>(Number));
    case pdkBool:
        return TVAQPropertyData(Number != 0);
    default:
        return TVAQPropertyData(Number);
    }
}

uint64_t FieldMask(uint32_t Size, uint32_t Width) {
    return Size >= Width ? ((uint64_t{1} << Width) - 1) : ((uint64_t{1} << Size) - 1);
}

int32_t KindOf(IVAQProperty* Property) {
    const ttyp* Type = Property->GetDescription().GetType();
    return Type != nullptr ? Type->GetKind() : Property->GetHeldValue().GetKind();
}

// Places a binary reader on the block of a numbered group. The owner's own children are streamed before the
// XML-defined part and may carry a group's number (an owner's "Values" block is block 1): only a block at or after
// the part's start (PartStart) is the group's, so one before it is passed over, never read as the group.
bool SeekGroupBlock(TBlockFilter* Filter, Platform::TStream* Stream, int64_t PartStart, int32_t Number) {
    if (!Filter->SeekToChildID(Number))
        return false;
    if (Stream == nullptr || PartStart < 0 || Stream->Position() >= PartStart)
        return true;
    const int64_t Start = Filter->GetBlockStart();
    const int64_t End = Start + static_cast<uint32_t>(Filter->GetBlockSize());
    Stream->SetPosition(PartStart);
    for (;;) {
        const int64_t Before = Stream->Position();
        if (Before >= End)
            break;
        const int32_t Peeked = Filter->PeekNextBlockID();
        if (Peeked < 0)
            break;
        if (Peeked == Number)
            return true;
        Filter->SkipBlock(Peeked, false);
        if (Stream->Position() <= Before)
            break;
    }
    Stream->SetPosition(Start);
    return false;
}

} // namespace

IPXExpressionEngine* SetXMLExpressionEngine(IPXExpressionEngine* Engine) noexcept {
    return ExpressionEngine.exchange(Engine, std::memory_order_acq_rel);
}
IPXExpressionEngine* GetXMLExpressionEngine() noexcept {
    return ExpressionEngine.load(std::memory_order_acquire);
}

IPXXMLDefined* MakeVAQXMLDefined(IPXXMLDefinedOwner* Owner) {
    return new TVAQXMLDefined(Owner);
}

// ---------------------------------------------------------------------------------------------
// TVAQXMLDefdData

TVAQXMLDefdData::TVAQXMLDefdData(TVAQXMLDefined* Owner)
    : TBlockObject(nullptr, XMLSchemaBlockID, true, 0x200),
      FOwner(Owner),
      FClassDefName(this, 255, UnicodeString(), 64, nullptr),
      FPropertyXMLClassType(this, 255, UnicodeString(), 64, nullptr) {
    FValidProps = new TBVSet<uint32_t>(this, 2, u"PropertyID", 0x200);
    FInvalidProps = new TBVSet<uint32_t>(this, 3, u"PropertyID", 0x200);
}

TVAQXMLDefdData::~TVAQXMLDefdData() {
    delete FInvalidProps;
    delete FValidProps;
}

int16_t TVAQXMLDefdData::DoIOObject(TBlockFilter* Filter) {
    AttachIOJob(Filter, GetValuesName(), 1, 0, 0, false);
    Filter->DoIO(u"ClassDefName", FClassDefName, nullptr);
    Filter->DoIO(u"PropertyXMLClassType", FPropertyXMLClassType, nullptr);
    FinishIOJob(Filter);
    if (Filter->GetState() == bfsReading)
        FClassDefName.SetText(FClassDefName.GetText().UpperCase());
    if ((Filter->GetFlags() & bffValuesOnly) == 0) {
        IBlockObject* Valid = FValidProps;
        Filter->DoIONamedBO(u"&ValidProps", Valid, 2);
        IBlockObject* Invalid = FInvalidProps;
        Filter->DoIONamedBO(u"&InvalidProps", Invalid, 3);
    }
    return Filter->GetResult();
}

void TVAQXMLDefdData::BeforeIO(TBlockFilter* Filter) {
    const int32_t Type = Filter != nullptr ? Filter->GetFilterType() : 0;
    if (Filter == nullptr || Filter->GetState() != bfsWriting || (Type != FilterBinary32 && Type != FilterXML))
        return;
    FPropertyXMLClassType.SetText(UnicodeString());
    IVAQPropertyManager* Manager = FOwner->Manager();
    if (Manager == nullptr)
        return;
    TObjectsList List;
    Manager->ListProperties(List, false);
    for (const TListObject& Entry : List) {
        TVAQPropertyRef Ref = Manager->FindProperty(Entry.name, false);
        if (!Ref.IsValid() || KindOf(Ref.Get()) != pdkObject)
            continue;
        TVAQPropertyData Value;
        if (!Ref->GetValue(Value))
            continue;
        IVAQClass* Object = Value.AsObject();
        auto* Block = dynamic_cast<IBlockObject*>(Object);
        if (Block == nullptr || dynamic_cast<IPXXMLDefinedOwner*>(Object) == nullptr)
            continue;
        UnicodeString Name = Block->GetClassName();
        const size_t Colon = Name.rfind(u"::");
        if (Colon != UnicodeString::npos)
            Name = Name.substr(Colon + 2);
        FPropertyXMLClassType.SetText(Name);
    }
}

bool TVAQXMLDefdData::SetClassName(IVAQXMLDefinitionProvider* Registry, const UnicodeString& Name) {
    const UnicodeString Upper = Name.UpperCase();
    if (Upper == FClassDefName.GetText())
        return false;
    FClassDefName.SetText(Upper);
    const bool Had = FDef != nullptr;
    FDef = nullptr;
    FDefGroups.clear();
    if (Upper.empty()) {
        FValidProps->Clear();
        FInvalidProps->Clear();
        return Had;
    }
    return LookupClassDef(Registry, false) || Had;
}

bool TVAQXMLDefdData::LookupClassDef(IVAQXMLDefinitionProvider* Registry, bool Force) {
    FValidProps->Clear();
    FInvalidProps->Clear();
    if ((!Force && FDef != nullptr) || Registry == nullptr)
        return false;
    bool Changed = false;
    const bool Found = FindClassDef(Registry, Changed);
    return Found || Changed;
}

bool TVAQXMLDefdData::FindClassDef(IVAQXMLDefinitionProvider* Registry, bool& Changed) {
    Changed = false;
    TGlobalDefBuffer* Buffer = Registry != nullptr ? Registry->GetClassDefBuffer() : nullptr;
    if (Buffer == nullptr)
        return false;
    const UnicodeString Name = FClassDefName.GetText();
    TXMLClassDef* Def = Name.empty() ? nullptr : Buffer->Find(Name);
    if (Def == nullptr) {
        if (!Name.empty())
            VAQLog(LogWarning, u"No XML class definition for '%s'", Name);
        Changed = FDef != nullptr;
        FDef = nullptr;
        FDefGroups.clear();
        return false;
    }
    Changed = Def != FDef || Def->GetGroups() != FDefGroups;
    FDef = Def;
    FDefGroups = Def->GetGroups();
    return true;
}

void TVAQXMLDefdData::ResetValidity() {
    FValidProps->Clear();
    FInvalidProps->Clear();
    RebuildPending = true;
}

const std::unordered_set<uint32_t>& TVAQXMLDefdData::Index(TBVSet<uint32_t>* Set, TIDIndex& Index) {
    const uint32_t Size = Set->Size();
    if (Index.Size != Size || Index.IDs.size() > Size) {
        Index.IDs.clear();
        Vaqutil_ns::TBAutoLock Lock(Set, 0, "TVAQXMLDefdData::Index");
        Index.IDs.insert(Set->Values().begin(), Set->Values().end());
        Index.Size = Size;
    }
    return Index.IDs;
}

void TVAQXMLDefdData::MarkValid(uint32_t ID) {
    if (IsValid(ID))
        return;
    FValidProps->Insert(ID);
    FValidIndex.IDs.insert(ID);
    ++FValidIndex.Size;
}

void TVAQXMLDefdData::MarkInvalid(uint32_t ID) {
    if (IsInvalid(ID))
        return;
    FInvalidProps->Insert(ID);
    FInvalidIndex.IDs.insert(ID);
    ++FInvalidIndex.Size;
}

void TVAQXMLDefdData::Forget(uint32_t ID) {
    for (TBVSet<uint32_t>* Set : {FValidProps, FInvalidProps}) {
        auto It = Set->GetIterator(ID);
        if (It != Set->End())
            Set->Delete(It);
    }
}

// ---------------------------------------------------------------------------------------------
// TVAQXMLDefined

// Counts the callbacks in progress, so that a rebuild inside one keeps what it drops alive.
struct TVAQXMLDefined::TCallbackScope {
    explicit TCallbackScope(TVAQXMLDefined* Self) : Self(Self) { ++Self->FCallbackDepth; }
    ~TCallbackScope() { --Self->FCallbackDepth; }
    TVAQXMLDefined* Self;
};

TVAQXMLDefined::TVAQXMLDefined(IPXXMLDefinedOwner* Owner)
    : FOwner(Owner),
      FAccess(TVAQPropEvent{&TVAQXMLDefined::BeforeChangeCallback, this},
              TVAQPropEvent{&TVAQXMLDefined::AfterChangeCallback, this}),
      FData(std::make_unique<TVAQXMLDefdData>(this)) {}

TVAQXMLDefined::~TVAQXMLDefined() {
    FBuilding = true;
    if (IVAQPropertyManager* M = FOwner != nullptr ? Manager() : nullptr)
        for (const auto& [Number, Group] : FApplied)
            M->DeleteDynaPropGroup(Group->Name);
    FApplied.clear();
    FRetired.clear();
}

IVAQXMLDefinitionProvider* TVAQXMLDefined::Registry() {
    return FOwner->GetXMLClassRegistry();
}

UnicodeString TVAQXMLDefined::GetXMLClassName(bool AfterDot) {
    UnicodeString Name = FData->GetClassDefName();
    if (AfterDot) {
        const size_t Dot = Name.find(u'.');
        if (Dot != UnicodeString::npos)
            Name = Name.substr(Dot + 1);
    }
    return Name;
}

bool TVAQXMLDefined::KeepsUnknownGroups() const {
    return FKeepUnknownGroups && FData->GetDef() == nullptr && !FData->GetClassDefName().empty();
}

bool TVAQXMLDefined::SetXMLClass(const UnicodeString& ClassName) {
    const bool Changed = FData->SetClassName(Registry(), ClassName);
    // Another class, or the class found at last: the kept groups no longer belong to the properties.
    if (FKeptGroups && (Changed || FData->GetDef() != nullptr))
        FKeptGroups->SetSize(0);
    if (Changed || FData->RebuildPending) {
        FData->RebuildPending = false;
        InitXMLProperties(FOwner->UseNumberedGroups());
    }
    return true;
}

bool TVAQXMLDefined::ReloadXMLClass(bool Force) {
    return FData->LookupClassDef(Registry(), Force);
}

void TVAQXMLDefined::ClearXMLClass() {
    ResetValidity();
    SetXMLClass(UnicodeString());
}

const TXMLPropGroup* TVAQXMLDefined::FindGroup(uint32_t Group) const {
    for (const auto& [Number, Found] : FData->GetDefGroups())
        if (Number == Group)
            return Found.get();
    return nullptr;
}

UnicodeString TVAQXMLDefined::GetGroupElemName(uint32_t Group) {
    const TXMLPropGroup* Found = FindGroup(Group);
    return Found != nullptr ? Found->ElemName : UnicodeString();
}

UnicodeString TVAQXMLDefined::GetPropertyXMLClassType(const UnicodeString& Default) {
    UnicodeString Type = FData->GetPropertyXMLClassType();
    return Type.empty() ? Default : Type;
}

std::vector<TVAQPropertyRef> TVAQXMLDefined::ListGroup(uint16_t GroupID) {
    std::vector<TVAQPropertyRef> Refs;
    IVAQPropertyManager* M = Manager();
    for (uint32_t N = 0;; ++N) {
        TVAQPropertyRef Ref = M->GetDynaPropByOrder(N, GroupID);
        if (!Ref.IsValid())
            break;
        Refs.push_back(Ref);
    }
    return Refs;
}

const TXMLPropDef* TVAQXMLDefined::DefOf(IVAQProperty* Property) const {
    auto It = FDefsByID.find(static_cast<uint32_t>(Property->GetTag()));
    if (It == FDefsByID.end() || !Platform::SameTextInvariant(It->second->Name, Property->GetDescription().GetName()))
        return nullptr;
    return It->second;
}

TVAQPropertyRef TVAQXMLDefined::AddProperty(uint16_t GroupID, const TXMLPropDef& Def) {
    IVAQPropertyManager* M = Manager();
    if (FOwnerObject == nullptr)
        FOwnerObject = dynamic_cast<IBlockObject*>(FOwner);
    IBlockObject* Context = FOwnerObject;
    if (Def.ClassInfo == nullptr) {
        VAQLog(LogWarning, u"XMLDEFINED property '%s' of class %s has no data type and is left out", Def.Name,
               FData->GetClassDefName());
        return {};
    }
    std::optional<ttyp> Type;
    try {
        Type.emplace(Def.ClassInfo, Context, Def.Record);
    } catch (const std::exception& Error) {
        VAQLog(LogWarning, u"XMLDEFINED property '%s' of class %s: %s", Def.Name, FData->GetClassDefName(),
               UnicodeString::FromUtf8(Error.what()));
        return {};
    }

    // A bit field reads and writes its bits of the storage property through the owner's
    // manager by name, so a rebuilt storage property is always the one in use.
    bool Bits = false;
    TVAQVarParam BitParams;
    if (!Def.StorageEmpty) {
        TVAQPropertyRef Host = M->FindProperty(Def.Storage, false);
        if (!Host.IsValid()) {
            VAQLog(LogWarning, u"XML Class Def Property %s: storage property %s not found", Def.Name, Def.Storage);
        } else {
            Host->SetPropFlags(static_cast<uint16_t>(Host->GetPropFlags() | xpfStorageHost));
            const uint32_t Width = HostWidth(KindOf(Host.Get()));
            if (Width == 0)
                VAQLog(LogWarning,
                       u"XML Class Def Property %s: storage property %s is no unsigned 8-, 16- or 32-bit value or "
                       u"object",
                       Def.Name, Def.Storage);
            else if (Def.Offset < 0 || static_cast<uint32_t>(Def.Offset) >= Width || Def.Size <= 0)
                VAQLog(LogWarning, u"XML Class Def Property %s: %d bits from bit %d do not lie in storage property %s",
                       Def.Name, Def.Size, Def.Offset, Def.Storage);
            else {
                Bits = true;
                BitParams =
                    TVAQVarParam(TVAQPropertyData(std::u16string_view(Def.Storage)),
                                 TVAQPropertyData(static_cast<uint32_t>(Def.Offset)),
                                 TVAQPropertyData(static_cast<uint32_t>(Def.Size)), TVAQPropertyData(Type->GetKind()));
            }
        }
    }

    TVAQPropertyRef Ref;
    if (Bits) {
        tacc Access(TVAQPropGetter{&TVAQXMLDefined::GetBits, this}, BitParams,
                    TVAQPropSetter{&TVAQXMLDefined::SetBits, this}, BitParams,
                    TVAQPropEvent{&TVAQXMLDefined::BeforeChangeCallback, this},
                    TVAQPropEvent{&TVAQXMLDefined::AfterChangeCallback, this});
        TVAQPropertyInfoTypesEx Info(Def.Name, *Type, tstorCache, Access, tpresDefault);
        Ref = M->AddDynaProp(Info, GroupID, true);
    } else {
        TVAQPropertyInfoTypesEx Info(Def.Name, *Type, tstorHeld, &FAccess, tpresDefault);
        Ref = M->AddDynaProp(Info, GroupID, true);
    }
    if (!Ref.IsValid())
        return Ref;
    // The group is put in order once it is built.
    Ref->SetOrder(Def.Index);
    Ref->SetTag(Def.UniqueID);
    Ref->SetPropFlags(static_cast<uint16_t>(Ref->GetPropFlags() | Def.Flags));
    if (Bits)
        Ref->Update();
    VAQLog(LogDetail, u"XMLDEFINED Added Property '%s'", Def.Name);
    if (!FData->Loading && !Def.AfterInit.empty())
        RunHook(Ref.Get(), HookAfterInit, Def.AfterInit);
    return Ref;
}

TVAQPropertyRef TVAQXMLDefined::AddElement(const TXMLPropGroup& Group, uint32_t Index, const UnicodeString& Name) {
    IVAQPropertyManager* M = Manager();
    try {
        ttyp Type(Group.ElemClass, dynamic_cast<IBlockObject*>(FOwner), static_cast<IVAQPropertyManager*>(nullptr));
        TVAQPropertyInfoTypesEx Info(Name, Type, tstorHeld, &FAccess, tpresDefault);
        TVAQPropertyRef Ref = M->AddDynaProp(Info, Group.Id, false);
        if (Ref.IsValid()) {
            Ref->SetOrder(static_cast<uint16_t>(Index));
            M->OrderChanged(Ref);
        }
        return Ref;
    } catch (const std::exception& Error) {
        VAQLog(LogWarning, u"XMLDEFINED vector group %s of class %s: %s", Group.Name, FData->GetClassDefName(),
               UnicodeString::FromUtf8(Error.what()));
        return {};
    }
}

void TVAQXMLDefined::InitXMLProperties(bool Numbered) {
    IVAQPropertyManager* M = Manager();
    if (M == nullptr)
        return;
    struct TBuilding {
        bool& Flag;
        bool Before;
        ~TBuilding() { Flag = Before; }
    } Building{FBuilding, FBuilding};
    FBuilding = true;

    const TXMLPropGroupList Current = FData->GetDefGroups();
    const bool HasDef = FData->GetDef() != nullptr;
    for (const auto& [Number, Old] : FApplied) {
        const TXMLPropGroup* New = nullptr;
        if (HasDef)
            for (const auto& [NewNumber, Group] : Current)
                if (NewNumber == Number)
                    New = Group.get();
        if (New == nullptr || !TXMLPropGroup::IsSameElemKind(Old.get(), New))
            M->DeleteDynaPropGroup(Old->Name);
    }
    if (!HasDef) {
        FApplied.clear();
        FDefsByID.clear();
        return;
    }

    auto Scratch = std::make_unique<TVAQPropertyManager>(nullptr);
    FDefsByID.clear();
    for (const auto& [Number, Group] : Current)
        for (const auto& Def : Group->Definitions)
            FDefsByID.emplace(Def->UniqueID, Def.get());

    for (const auto& [Number, GroupPtr] : Current) {
        const TXMLPropGroup& Group = *GroupPtr;
        if (Number > XMLMaxGroupNumber) {
            VAQLog(LogWarning, u"XMLDEFINED class %s: property group %u is out of range and left out",
                   FData->GetClassDefName(), Number);
            continue;
        }
        if (Numbered ? Number == 0 : Number != 0)
            continue;
        std::vector<TVAQPropertyRef> Existing;
        if (M->GetDynaPropGroup(Group.Name) != pgNone)
            Existing = ListGroup(Group.Id);
        if (Group.IsVector())
            M->AddDynaPropGroup(Group.Name, Group.Id);
        std::unordered_map<uint32_t, size_t> ExistingByID;
        ExistingByID.reserve(Existing.size());
        for (size_t I = 0; I < Existing.size(); ++I)
            ExistingByID.emplace(static_cast<uint32_t>(Existing[I]->GetTag()), I);
        std::vector<TVAQPropertyRef> Made;
        for (const auto& DefPtr : Group.Definitions) {
            const TXMLPropDef& Def = *DefPtr;
            const bool Invalid = FData->IsInvalid(Def.UniqueID);
            const bool Settled = !Invalid && (Number == 0 || FData->IsValid(Def.UniqueID));
            const bool Included =
                !Invalid && (Settled || Def.ConditionEmpty != 0 || FOwner->EvaluateCondition(Def.Condition));
            const auto Found = ExistingByID.find(Def.UniqueID);
            const auto Present = Found != ExistingByID.end()
                                     ? Existing.begin() + static_cast<std::ptrdiff_t>(Found->second)
                                     : Existing.end();
            if (!Included) {
                FData->MarkInvalid(Def.UniqueID);
                if (Present != Existing.end())
                    Scratch->TakeOverProperty(*Present, Group.Name);
                continue;
            }
            if (Number != 0 && !Settled)
                FData->MarkValid(Def.UniqueID);
            if (Present != Existing.end())
                continue;
            M->AddDynaPropGroup(Group.Name, Group.Id);
            TVAQPropertyRef Same = M->FindProperty(Def.Name, false);
            if (Same.IsValid())
                Scratch->TakeOverProperty(Same, Group.Name);
            TVAQPropertyRef Ref = AddProperty(Group.Id, Def);
            if (Ref.IsValid())
                Made.push_back(Ref);
        }
        if (!Made.empty())
            M->OrderChanged(Made.back());
        if (Number != 0 && !Group.IsVector())
            for (const TVAQPropertyRef& Ref : Existing)
                if (Ref.IsValid() && !FData->IsValid(static_cast<uint32_t>(Ref->GetTag())))
                    Scratch->TakeOverProperty(Ref, Group.Name);
        for (const TVAQPropertyRef& Ref : Made) {
            TVAQPropertyRef Old = Scratch->FindProperty(Ref->GetDescription().GetName(), false);
            if (!Old.IsValid())
                continue;
            TVAQPropertyData Value;
            if (Old->ReadValue(Value, true))
                Ref->SetValue(Value);
        }
    }
    if (FCallbackDepth > 0)
        FRetired.push_back(std::move(Scratch));
    else
        FRetired.clear();
    Scratch.reset();
    FApplied = Current;
}

int32_t TVAQXMLDefined::FillPropertyGroup(uint32_t Number, uint32_t Count) {
    const TXMLPropGroup* Group = FindGroup(Number);
    if (Group == nullptr || !Group->IsVector())
        return -1;
    IVAQPropertyManager* M = Manager();
    M->DeleteDynaPropGroup(Group->Name);
    M->AddDynaPropGroup(Group->Name, Group->Id);
    for (uint32_t I = 0; I < Count; ++I)
        AddElement(*Group, I, Platform::Format(u"%s%u", Group->ElemName, I));
    return static_cast<int32_t>(Count);
}

TVAQPropertyRef TVAQXMLDefined::AddVectorGroupItem(uint32_t Number, const UnicodeString& Name) {
    const TXMLPropGroup* Group = FindGroup(Number);
    if (Group == nullptr || !Group->IsVector())
        return {};
    IVAQPropertyManager* M = Manager();
    M->AddDynaPropGroup(Group->Name, Group->Id);
    const int32_t Count = std::max(M->GetDynaPropCount(Group->Name), 0);
    const UnicodeString ItemName = Name.empty() ? Platform::Format(u"%s%d", Group->ElemName, Count) : Name;
    return AddElement(*Group, static_cast<uint32_t>(Count), ItemName);
}

bool TVAQXMLDefined::DeleteVectorGroupItem(uint32_t Number, const UnicodeString& Name) {
    const TXMLPropGroup* Group = FindGroup(Number);
    if (Group == nullptr || !Group->IsVector())
        return false;
    return Manager()->DeleteDynaProp(std::u16string_view(Name));
}

void TVAQXMLDefined::ForgetReevaluatedProps() {
    for (const auto& [Number, Group] : FData->GetDefGroups()) {
        if (Number == 0)
            continue;
        for (const auto& Def : Group->Definitions)
            if ((Def->Flags & xpfMarksCondition) != 0)
                FData->Forget(Def->UniqueID);
    }
}

// ---- expression hooks ----

void TVAQXMLDefined::RunHook(IVAQProperty* Property, int32_t Event, const UnicodeString& Expression) {
    if (Expression.empty())
        return;
    if (FCallbackDepth > MaxCallbackDepth) {
        VAQLog(LogWarning, u"XMLDEFINED hooks of class %s nest too deep; '%s' is not run", FData->GetClassDefName(),
               Expression);
        return;
    }
    TCallbackScope Scope(this);
    if (FOwner->OnXMLPropertyEvent(Property, Event, Expression))
        return;
    if (IPXExpressionEngine* Engine = GetXMLExpressionEngine())
        Engine->RunExpression(Expression, FOwner);
    else
        VAQLog(LogHeavy, u"XMLDEFINED no expression engine; '%s' is not run", Expression);
}

bool TVAQXMLDefined::NamedInCondition(const UnicodeString& Name) const {
    if (Name.empty())
        return true;
    const auto IsNameChar = [](char16_t C) {
        return (C >= u'A' && C <= u'Z') || (C >= u'a' && C <= u'z') || (C >= u'0' && C <= u'9') || C == u'_';
    };
    const std::u16string_view Wanted(Name);
    for (const auto& [Number, Group] : FData->GetDefGroups())
        for (const auto& Def : Group->Definitions) {
            if (Def->ConditionEmpty != 0)
                continue;
            const std::u16string_view Text(Def->Condition);
            for (size_t At = 0; At + Wanted.size() <= Text.size(); ++At) {
                const size_t End = At + Wanted.size();
                if ((At == 0 || !IsNameChar(Text[At - 1])) && (End == Text.size() || !IsNameChar(Text[End])) &&
                    Platform::SameTextInvariant(Text.substr(At, Wanted.size()), Wanted))
                    return true;
            }
        }
    return false;
}

void TVAQXMLDefined::OnClassPropertyChanged(IVAQProperty* Property) {
    const uint16_t Flags = Property != nullptr ? Property->GetPropFlags() : 0;
    if (FData->FoundOnLoad && (Flags & (xpfClassProperty | xpfStorageHost)) == 0)
        return;
    // Outside a load the property set is built afresh only when the change can alter it: the property selects the
    // class, holds bit fields, or is named in a condition, or a rebuild is still due.
    if (!FData->Loading && !FData->RebuildPending && Property != nullptr &&
        (Flags & (xpfClassProperty | xpfStorageHost)) == 0 && FApplied == FData->GetDefGroups() &&
        !NamedInCondition(Property->GetDescription().GetName()))
        return;
    ResetValidity();
    // While a stream is read the walk over the groups rebuilds once the group is read.
    if (FData->Loading)
        return;
    TCallbackScope Scope(this);
    Reinit();
}

bool TVAQXMLDefined::BeforeChangeCallback(void* Object, IVAQProperty* Property, const TVAQPropertyData&,
                                          const TVAQPropertyData&, int32_t) {
    auto* Self = static_cast<TVAQXMLDefined*>(Object);
    if (Self->FBuilding)
        return true;
    if (const TXMLPropDef* Def = Self->DefOf(Property))
        Self->RunHook(Property, HookBeforeChange, Def->BeforeChange);
    return true;
}

bool TVAQXMLDefined::AfterChangeCallback(void* Object, IVAQProperty* Property, const TVAQPropertyData&,
                                         const TVAQPropertyData&, int32_t Event) {
    auto* Self = static_cast<TVAQXMLDefined*>(Object);
    if (Self->FBuilding)
        return true;
    const TXMLPropDef* Def = Self->DefOf(Property);
    if (Event == EventAfterRead) {
        if (Def != nullptr)
            Self->RunHook(Property, HookAfterInit, Def->AfterInit);
        if (Self->FData->FoundOnLoad && (Property->GetPropFlags() & xpfNamedInCondition) == 0)
            return true;
    } else if (Self->IsClassSelector(Property)) {
        Self->SwitchClassBySelector(Property);
        return true;
    } else if (Def != nullptr) {
        Self->RunHook(Property, HookAfterChange, Def->AfterChange);
    }
    Self->OnClassPropertyChanged(Property);
    return true;
}

bool TVAQXMLDefined::IsClassSelector(IVAQProperty* Property) {
    const UnicodeString Selector = FOwner->GetClassSelectorName();
    return Property != nullptr && !Selector.empty() &&
           Property->GetDescription().GetName().UpperCase() == Selector.UpperCase();
}

void TVAQXMLDefined::SwitchClassBySelector(IVAQProperty* Property) {
    const UnicodeString Name = Property->GetDescription().GetName();
    {
        TCallbackScope Scope(this);
        FOwner->UpdateXMLClassFromFunction();
    }
    // The property of the class now held (the old one may have gone with the old class) runs its change hook.
    TVAQPropertyRef Current = Manager()->FindProperty(Name, false);
    if (!Current.IsValid())
        return;
    if (const TXMLPropDef* Def = DefOf(Current.Get()))
        RunHook(Current.Get(), HookAfterChange, Def->AfterChange);
}

// ---- bit fields ----

bool TVAQXMLDefined::GetBits(void* Object, TVAQPropertyData& Value, const TVAQVarParam& Params) {
    auto* Self = static_cast<TVAQXMLDefined*>(Object);
    TVAQPropertyRef Host = Self->Manager()->FindProperty(Params[0].AsString(), false);
    if (!Host.IsValid())
        return false;
    const uint32_t Width = HostWidth(KindOf(Host.Get()));
    TVAQPropertyData HostValue;
    if (Width == 0 || !Host->ReadValue(HostValue, false))
        return false;
    const uint32_t Offset = Params[1].AsUInt32();
    const uint64_t Bits =
        (static_cast<uint64_t>(HostValue.AsUInt32()) >> Offset) & FieldMask(Params[2].AsUInt32(), Width);
    Value = NumberOfKind(Params[3].AsInt32(), static_cast<uint32_t>(Bits));
    return true;
}

bool TVAQXMLDefined::SetBits(void* Object, const TVAQPropertyData& Value, const TVAQVarParam& Params) {
    auto* Self = static_cast<TVAQXMLDefined*>(Object);
    TVAQPropertyRef Host = Self->Manager()->FindProperty(Params[0].AsString(), false);
    if (!Host.IsValid())
        return false;
    const int32_t HostKind = KindOf(Host.Get());
    const uint32_t Width = HostWidth(HostKind);
    TVAQPropertyData HostValue;
    if (Width == 0 || !Host->ReadValue(HostValue, false))
        return false;
    const uint32_t Offset = Params[1].AsUInt32();
    const uint64_t Mask = (FieldMask(Params[2].AsUInt32(), Width) << Offset) & FieldMask(Width, Width);
    const uint64_t Old = HostValue.AsUInt32();
    const uint64_t New = (Old & ~Mask) | ((static_cast<uint64_t>(Value.AsUInt32()) << Offset) & Mask);
    if (New == Old)
        return true;
    return Host->SetValue(NumberOfKind(HostKind == pdkObject ? pdkUInt32 : HostKind, static_cast<uint32_t>(New))) >= 0;
}

// ---- streaming ----

int16_t TVAQXMLDefined::DoIOObject(TBlockFilter* Filter, IBlockObject* OwnerObject) {
    if (Filter == nullptr || OwnerObject == nullptr || Filter->GetFilterType() == FilterAnalysis)
        return bfrOK;
    const int32_t State = Filter->GetState();
    if (State == bfsInitDefaults) {
        Reinit();
        return bfrOK;
    }
    const bool Reading = State == bfsReading;
    FData->Loading = Reading;
    struct TLoading {
        bool& Flag;
        ~TLoading() { Flag = false; }
    } LoadingEnd{FData->Loading};
    FDone.reset();
    FData->FoundOnLoad = false;

    const int32_t Type = Filter->GetFilterType();
    // Where the part begins in a binary read: the owner's own blocks lie before it.
    Platform::TStream* Stream = Reading && Type >= 2 && Type <= FilterBinary32 ? Filter->GetStream() : nullptr;
    const int64_t PartStart = Stream != nullptr ? Stream->Position() : -1;
    if (Reading && FKeptGroups)
        FKeptGroups->SetSize(0);
    if ((Type == FilterBinary32 || Type == FilterXML) &&
        (State == bfsWriting || (Reading && static_cast<uint32_t>(Filter->PeekNextBlockID()) == XMLSchemaBlockID))) {
        IBlockObject* Schema = FData.get();
        Filter->DoIONamedBO(u"XMLSchema", Schema, static_cast<int32_t>(XMLSchemaBlockID));
        if (Reading) {
            bool Changed = false;
            const bool Found = FData->FindClassDef(Registry(), Changed);
            FData->FoundOnLoad = Found;
            if (Found || Changed) {
                ForgetReevaluatedProps();
                InitXMLProperties(FOwner->UseNumberedGroups());
            }
        }
        if (KeepsUnknownGroups() && Type == FilterBinary32 && Filter->GetResult() < bfrFirstError) {
            // Without its class nothing reads the groups: they are kept whole, so that a write loses none of them.
            if (Reading) {
                if (!FKeptGroups)
                    FKeptGroups = std::make_unique<TVAQMemoryStream>();
                Filter->DoIO(u"KeptGroups", FKeptGroups.get());
                VAQLog(LogWarning, u"XMLDEFINED class %s is unknown: its %lld stored bytes are kept as they are",
                       FData->GetClassDefName(), static_cast<long long>(FKeptGroups->Size()));
            } else if (FKeptGroups && FKeptGroups->Size() > 0) {
                Filter->DoIO(u"KeptGroups", FKeptGroups.get());
            }
        }
    }

    // A binary reader that looks for a group goes back to the start of the block; reading goes on
    // after the furthest group read.
    int64_t Furthest = Stream != nullptr ? Stream->Position() : -1;
    bool Restart = true;
    while (Restart) {
        Restart = false;
        const TXMLPropGroupList Groups = FData->GetDefGroups();
        for (const auto& [Number, GroupPtr] : Groups) {
            const TXMLPropGroup& Group = *GroupPtr;
            if (Number > XMLMaxGroupNumber) {
                VAQLog(LogWarning, u"XMLDEFINED class %s: property group %u is out of range and left out",
                       FData->GetClassDefName(), Number);
                continue;
            }
            if ((Group.Options & xgoNotStreamed) != 0 || Number == 0 || FDone.test(Number))
                continue;
            const bool SubBlock = (Group.Options & xgoNoSubBlock) == 0;
            if (Reading && SubBlock && !SeekGroupBlock(Filter, Stream, PartStart, static_cast<int32_t>(Number)))
                continue;
            TBlockFilter* Inner = Filter;
            IBlockObject* Previous = nullptr;
            if (SubBlock) {
                Previous = Filter->GetCurrentObject();
                OwnerObject->AttachIOJob(Inner, Group.Name.c_str(), static_cast<int32_t>(Number), 0, 0, false);
                Inner->SetCurrentObject(OwnerObject);
            }
            int32_t Result = 0;
            try {
                Result = DoIOProps(Inner, Group, false);
            } catch (const std::exception& Error) {
                VAQLog(LogWarning, u"XMLDEFINED streaming group %s of class %s failed: %s", Group.Name,
                       FData->GetClassDefName(), UnicodeString::FromUtf8(Error.what()));
            } catch (...) {
                VAQLog(LogWarning, u"XMLDEFINED streaming group %s of class %s failed", Group.Name,
                       FData->GetClassDefName());
            }
            if (SubBlock) {
                OwnerObject->FinishIOJob(Inner);
                if (Previous != nullptr)
                    Filter->SetCurrentObject(Previous);
            }
            if (Stream != nullptr)
                Furthest = std::max(Furthest, Stream->Position());
            FDone.set(Number);
            if (Reading && (Result & 1) != 0 && !FData->FoundOnLoad) {
                Reinit();
                Restart = true;
                break;
            }
        }
    }
    if (Stream != nullptr && Stream->Position() < Furthest)
        Stream->SetPosition(Furthest);
    if (Reading && FData->RebuildPending)
        Reinit();
    return Filter->GetResult();
}

int32_t TVAQXMLDefined::DoIOProps(TBlockFilter* Filter, const TXMLPropGroup& Group, bool Flag) {
    if (Filter->GetResult() == bfrBlockEnd) {
        // The block of a vector group without items: read into an object that has items (an undo image), the
        // group is empty again.
        if (Filter->GetState() == bfsReading && Group.IsVector()) {
            IVAQPropertyManager* M = Manager();
            M->DeleteDynaPropGroup(Group.Name);
            M->AddDynaPropGroup(Group.Name, Group.Id);
        }
        return 0;
    }
    if (Filter->GetState() == bfsReading)
        return Group.IsVector() ? ReadVector(Filter, Group) : ReadBlock(Filter, Group, Flag);
    IPropertyIOFilter* IO = Filter->GetPropertyIO();
    if (IO == nullptr)
        return 0;
    IVAQPropertyManager* M = Manager();
    const bool Log = LogLevelAtLeast(6);
    for (uint32_t N = 0;; ++N) {
        TVAQPropertyRef Ref = M->GetDynaPropByOrder(N, Group.Id);
        if (!Ref.IsValid())
            break;
        IO->DoIOProperty(Ref.Get());
        if (Log) {
            UnicodeString Text;
            Ref->GetText(Text);
            VAQLog(LogHeavy, u"XMLDEFINED Write Property(%s) Index(%u) Value(%s)", Ref->GetDescription().GetName(),
                   static_cast<uint32_t>(Ref->GetOrder()), Text);
        }
    }
    return 0;
}

int32_t TVAQXMLDefined::ReadBlock(TBlockFilter* Filter, const TXMLPropGroup& Group, bool) {
    IPropertyIOFilter* IO = Filter->GetPropertyIO();
    if (IO == nullptr)
        return 0;
    IVAQPropertyManager* M = Manager();
    M->AddDynaPropGroup(Group.Name, Group.Id);
    const bool Log = LogLevelAtLeast(5);
    const bool TextForm = Filter->GetFilterType() == FilterXML || Filter->GetFilterType() == FilterJSON;
    bool ClassProperty = false;
    for (uint32_t N = 0;; ++N) {
        TVAQPropertyRef Ref = M->GetDynaPropByOrder(N, Group.Id);
        if (!Ref.IsValid())
            break;
        const uint16_t Flags = Ref->GetPropFlags();
        ClassProperty = ClassProperty || (Flags & xpfClassProperty) != 0;
        const tstor* Storage = Ref->GetDescription().GetStorage();
        if (Storage == nullptr || Storage->GetKind() != tskHeld)
            continue;
        AllowEnd(Filter);
        const int16_t Result = IO->DoIOProperty(Ref.Get());
        if ((Flags & xpfStorageHost) != 0)
            M->UpdateProperties();
        if (Log) {
            UnicodeString Text;
            Ref->GetText(Text);
            Platform::TStream* Stream = Filter->GetStream();
            VAQLog(LogDetail, u"XMLDEFINED Read Property(%s) Index(%u) Value(%s) StreamPos(%llu)",
                   Ref->GetDescription().GetName(), static_cast<uint32_t>(Ref->GetOrder()), Text,
                   static_cast<uint64_t>(Stream != nullptr ? Stream->Position() : 0));
        }
        // The text forms name each value: one left out ends nothing, the values after it are still read. A binary
        // block holds its values in order, so its end ends the group.
        if (Result != bfrOK && !(TextForm && (Result == bfrListEnd || Result == bfrMissing)))
            break;
    }
    return ClassProperty ? 1 : 0;
}

int32_t TVAQXMLDefined::ReadVector(TBlockFilter* Filter, const TXMLPropGroup& Group) {
    IPropertyIOFilter* IO = Filter->GetPropertyIO();
    if (IO == nullptr)
        return 0;
    IVAQPropertyManager* M = Manager();
    M->DeleteDynaPropGroup(Group.Name);
    M->AddDynaPropGroup(Group.Name, Group.Id);
    // Only the binary forms move through their stream as they read; the text forms read a
    // document they hold.
    const int32_t Type = Filter->GetFilterType();
    Platform::TStream* Stream = Type >= 2 && Type <= FilterBinary32 ? Filter->GetStream() : nullptr;
    for (uint32_t N = 0;; ++N) {
        if (N >= XMLMaxVectorItems) {
            VAQLog(LogWarning, u"XMLDEFINED vector group %s of class %s: more than %u items; the rest is not read",
                   Group.Name, FData->GetClassDefName(), XMLMaxVectorItems);
            break;
        }
        TVAQPropertyRef Ref = AddElement(Group, N, Platform::Format(u"%s%u", Group.ElemName, N));
        if (!Ref.IsValid())
            break;
        const int64_t Before = Stream != nullptr ? Stream->Position() : -1;
        AllowEnd(Filter);
        const int16_t Result = IO->DoIOProperty(Ref.Get());
        VAQLog(LogDetail, u"XMLDEFINED Read Property(%s) Index(%u) Value(--)", Ref->GetDescription().GetName(), N);
        const bool NoProgress = Stream != nullptr && Result == bfrOK && Stream->Position() == Before;
        if (Result == bfrListEnd || Result > bfrWarning - 1 || NoProgress) {
            // The stream had no such item.
            M->DeleteDynaProp(Ref);
            break;
        }
        if (Result != bfrOK)
            break;
    }
    return 0;
}

} // namespace Pxd_ns
