// TKFCatalogue: building the key-function tree from the hardware database, its filter sets, and the questions keys
// and the editor's tree ask of it.
#include "VAQPXData/Keys/KFCatalogue.h"

#include "HWDB/Core/HWDBQueriesIntf.h"
#include "HWDB/Expr/StringParser.h"
#include "Platform/Format.h"
#include "Platform/Threads.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Identifiers/IDScheme.h"
#include "VAQData/Identifiers/ItemIDIntf.h"
#include "VAQData/Identifiers/ItemRegisterIntf.h"
#include "VAQData/Properties/VAQPropertyManager.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/KeyIntf.h"
#include "VAQPXData/Intf/ModelPorts.h"
#include "VAQPXData/Intf/PXProjectIntf.h"
#include "VAQUtil/VAQChecksum.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <atomic>
#include <cassert>

namespace Keyfunctions_ns {

using namespace Bo_ns;
using Pxd_ns::IPXProject;

namespace {

constexpr uint32_t Unresolved = static_cast<uint32_t>(Hwinfo_ns::HWAttrAbsent);
constexpr uint32_t MessageLog = 0x2003;
constexpr const char16_t* RootName = u"KFTreeRoot";

// The id type whose register resolves a qualified name's prefix.
UnicodeString TypeOfPrefix(const UnicodeString& Prefix) {
    const UnicodeString Upper = Prefix.UpperCase();
    if (Upper == u"KEYFUNCTIONGROUP")
        return u"PX5_KEY_FUNCTION_GROUP";
    if (Upper == u"KEYFUNCTION")
        return u"PX5_KEY_FUNCTION";
    return Prefix;
}

// A group's member is taken as written when it names a function or a group.
bool IsMemberPrefix(const UnicodeString& Prefix) {
    const UnicodeString Upper = Prefix.UpperCase();
    return Upper == u"KEYFUNCTION" || Upper == u"KEYFUNCTIONGROUP";
}

// Resolves a list entry to the object of its id provider in the item register.
class TRegisterLookup : public Hwinfo_ns::IHWValueListProvider {
public:
    explicit TRegisterLookup(IItemRegister* Register) : FRegister(Register) {}
    IVAQClass* LookupValueObject(const UnicodeString& Key, int32_t Value) override {
        const unsigned Wanted = static_cast<unsigned>(Value);
        IItemIDProvider* Provider = FRegister != nullptr ? FRegister->FindProviderIDByType(Key, &Wanted) : nullptr;
        return Provider != nullptr ? Provider->AsClass() : nullptr;
    }

private:
    IItemRegister* FRegister;
};

// The context in which the tree's names evaluate: the active data set with its defines, or null.
IVAQClass* ExpressionContext() {
    Hwinfo_ns::IHWInfoRoot* Set = Pxd_ns::GetHWDBQueries().GetActiveSet();
    auto* Record = Set != nullptr ? dynamic_cast<Hwinfo_ns::IHWInfo*>(Set) : nullptr;
    return Record != nullptr ? Record->GetSelf() : nullptr;
}

IVAQPropertyManager* PropertiesOf(IItemIDProvider* Provider) {
    if (Provider == nullptr)
        return nullptr;
    if (IVAQPropertyManager* Properties = Provider->GetOwnerPropertyManager())
        return Properties;
    IBlockObject* Owner = Provider->GetOwner();
    return Owner != nullptr ? dynamic_cast<IVAQPropertyManager*>(Owner) : nullptr;
}

UnicodeString TextOf(IVAQPropertyManager* Properties, const char16_t* Name) {
    if (Properties == nullptr || !Properties->HasProperty(Name, false))
        return UnicodeString();
    return Properties->ReadPropValue(Name, false).AsString();
}

// The set with the key text's CRC-32 that holds the same members, else a new one; equal lists share an index.
template <class TSet>
int32_t SharedSet(std::deque<TSet>& Sets, std::multimap<uint32_t, int32_t>& Index, TSet&& Set,
                  const UnicodeString& Key) {
    const uint32_t Crc = Vaqutil_ns::Crc32Buffer(Key.data(), Key.size() * sizeof(char16_t));
    const auto [From, To] = Index.equal_range(Crc);
    for (auto It = From; It != To; ++It)
        if (Sets[static_cast<size_t>(It->second)] == Set)
            return It->second;
    Sets.push_back(std::move(Set));
    const auto Made = static_cast<int32_t>(Sets.size() - 1);
    Index.emplace(Crc, Made);
    return Made;
}

// The set of the resolved types a filter text names (each name in the data type's namespace, in the order of their
// texts), as an index of the table; -1 for an empty text or when no name resolves.
template <class TSet>
int32_t TypeFilter(const UnicodeString& Text, const char16_t* DataType, std::deque<TSet>& Sets,
                   std::multimap<uint32_t, int32_t>& Index) {
    if (Text.empty())
        return -1;
    TObjectsList Entries(nullptr, u"KFTypeFilter");
    Hwinfo_ns::TStringParser::BuildValueList(Text, &Entries, ExpressionContext(), u',', DataType, true);
    TSet Set;
    UnicodeString Key;
    for (const TListObject& Entry : Entries) {
        if (Entry.id == Unresolved)
            continue;
        Set.insert(static_cast<typename TSet::value_type>(Entry.id));
        Key += Platform::Format(u"_%u", Entry.id);
    }
    if (Set.empty())
        return -1;
    return SharedSet(Sets, Index, std::move(Set), Key);
}

} // namespace

struct TKFLoadInfo {
    int32_t Depth = -1;
    std::set<UnicodeString> VisitedGroups;
    UnicodeString Messages;
    // The set index each filter text has given in this load: the nodes repeat few texts, each parsed once.
    std::map<UnicodeString, int32_t> ModuleFilters;
    std::map<UnicodeString, int32_t> CarrierFilters;
};

UnicodeString TKFStructInfo::GetLabel() {
    return Catalogue != nullptr ? Catalogue->KF_GetInfoLabel(InfoType, InfoIndex) : UnicodeString();
}

TKFCatalogue::TKFCatalogue(Pxd_ns::IPXHWDBPort* Port, IItemRegister* Register)
    : FPort(Port), FRegister(Register), FRootStruct(this) {}

TKFCatalogue::~TKFCatalogue() {
    FNotifier = {};
    ClearKeyFunctionsConfig();
}

void TKFCatalogue::Notify(int32_t Code) {
    if (FNotifier)
        FNotifier.Func(FNotifier.Context, Code);
}

UnicodeString TKFCatalogue::DisplayText(const UnicodeString& Name) {
    Pxd_ns::IPXHWDBPort* Port = FPort != nullptr ? FPort : Pxd_ns::GetHWDBPort();
    return Port != nullptr ? Port->GetDisplayText(Name) : Name;
}

// ---- life cycle

bool TKFCatalogue::Load(bool Reload) {
    if (Reload)
        ClearKeyFunctionsConfig();
    if (!FLoaded)
        Build();
    return FLoaded;
}

void TKFCatalogue::ClearKeyFunctionsConfig() {
    assert(Platform::IsMainThread());
    if (!FLoaded)
        return;
    Notify(kfnClearing);
    FInfos.clear();
    FGroups.clear();
    FStructInfos.clear();
    FIDIndex.clear();
    FAllowances.clear();
    FGroupIndex.clear();
    FModuleTypeSets.clear();
    FCarrierTypeSets.clear();
    FModuleSetIndex.clear();
    FCarrierSetIndex.clear();
    FBranches.clear();
    FRootStruct = TKFStructInfo(this);
    FLoaded = false;
    Notify(kfnCleared);
}

bool TKFCatalogue::KF_SetNotifier(const TKFNotifier& Notifier) {
    if (Notifier == FNotifier)
        return false;
    if (FNotifier)
        Notify(kfnReplaced);
    FNotifier = Notifier;
    Notify(kfnRegistered);
    if (FLoaded)
        Notify(kfnBuilt);
    return true;
}

void TKFCatalogue::ParseList(const UnicodeString& Text, const UnicodeString& Prefix, bool Sorted, TObjectsList& List) {
    TRegisterLookup Lookup(FRegister);
    Hwinfo_ns::TStringParser::BuildValueList(Text, &List, ExpressionContext(), u',', Prefix, Sorted, &Lookup,
                                             &TypeOfPrefix, Prefix.empty() ? nullptr : &IsMemberPrefix);
}

void TKFCatalogue::Build() {
    assert(Platform::IsMainThread());
    if (FBuilding)
        return;
    FBuilding = true;
    Notify(kfnBuildBegins);
    TKFLoadInfo Load;
    FGroups.emplace_back();
    FGroups.back().Name = RootName;
    FGroups.back().Label = DisplayText(RootName);
    FGroupIndex[RootName] = 0;
    std::vector<UnicodeString> Names;
    Pxd_ns::IPXHWDBPort* Port = FPort != nullptr ? FPort : Pxd_ns::GetHWDBPort();
    if (Port != nullptr)
        Port->GetKeyTermNames(RootName, Names);
    UnicodeString Joined;
    for (const UnicodeString& Name : Names)
        Joined += Platform::Format(u"%s,", Name);
    ParseList(Joined, UnicodeString(), false, FGroups.front().Entries);
    FRootStruct = TKFStructInfo(this);
    FRootStruct.InfoType = kitGroup;
    FRootStruct.InfoIndex = 0;
    InitStructureInfo(-1, Load);
    FModuleSetIndex.clear();
    FCarrierSetIndex.clear();
    FMessages = Load.Messages;
    size_t Start = 0;
    while (Start < FMessages.size()) {
        size_t End = FMessages.find(u'\n', Start);
        if (End == UnicodeString::npos)
            End = FMessages.size();
        VAQLog(MessageLog, u"%s", UnicodeString(FMessages.substr(Start, End - Start)));
        Start = End + 1;
    }
    // The two groups keys ask about on every question, found once.
    for (TKFInfo& Info : FInfos) {
        Info.FirstNode = Info.StructIndices.empty() ? -1 : *Info.StructIndices.begin();
        Info.TalkBack = InGroupNamed(Info, u"KFN_TALKBACK");
        Info.Resource = InGroupNamed(Info, u"KFN_RESOURCEFUNCTION");
    }
    FAllowances.assign(FIDIndex.size(), TKFAllowance());
    for (const TKFInfo& Info : FInfos) {
        const TKFStructInfo* First = FirstNodeOf(Info);
        if (First == nullptr || Info.ID >= FAllowances.size())
            continue;
        TKFAllowance& Allowance = FAllowances[Info.ID];
        Allowance.ModeFilterSet = First->ModeFilterSet;
        Allowance.ModuleAllowedSet = First->ModuleAllowedSet;
        Allowance.ModuleDeniedSet = First->ModuleDeniedSet;
        Allowance.HasNode = true;
        Allowance.TalkBack = Info.TalkBack;
        Allowance.Resource = Info.Resource;
    }
    FLoaded = true;
    FBuilding = false;
    Notify(kfnBuilt);
}

void TKFCatalogue::InitStructureInfo(int32_t ParentIndex, TKFLoadInfo& Load) {
    ++Load.Depth;
    // Nodes live in a deque: references stay valid while nodes are appended.
    TKFStructInfo& Parent = Node(ParentIndex);
    if (Load.Depth == 1) {
        FBranches[Parent.Index] = TKFRootInfo{-1, Parent.Index};
        Load.VisitedGroups.clear();
    }
    const bool IsGroup =
        Parent.InfoType == kitGroup && Parent.InfoIndex >= 0 && static_cast<size_t>(Parent.InfoIndex) < FGroups.size();
    bool Expand = true;
    if (IsGroup && !Load.VisitedGroups.insert(FGroups[static_cast<size_t>(Parent.InfoIndex)].Name).second)
        Expand = false;
    if (Expand && IsGroup && Load.Depth > KFMaxDepth) {
        Load.Messages += Platform::Format(u"KeyFunctions-Group(%s) nests deeper than %d levels and is not expanded\n",
                                          FGroups[static_cast<size_t>(Parent.InfoIndex)].Name, KFMaxDepth);
        Expand = false;
    }
    if (Expand) {
        static const TKFGroupInfo NoGroup;
        const TKFGroupInfo& Group = IsGroup ? FGroups[static_cast<size_t>(Parent.InfoIndex)] : NoGroup;
        if (Group.Entries.empty())
            Load.Messages += Platform::Format(u"Got EMPTY KeyFunctions-Group(%s)\n", Group.Name);
        for (size_t Entry = 0; Entry < Group.Entries.size(); ++Entry) {
            const uint32_t Number = Group.Entries[Entry].id;
            const UnicodeString EntryName = Group.Entries[Entry].GetName();
            if (Number == Unresolved) {
                Load.Messages +=
                    Platform::Format(u"Could not resolve configured KeyFunctionID or GroupID of name(%s), parent(%s)\n",
                                     EntryName, Group.Name);
                continue;
            }
            const auto Made = static_cast<int32_t>(FStructInfos.size());
            FStructInfos.emplace_back(this);
            TKFStructInfo& Child = FStructInfos.back();
            Child.Index = Made;
            Child.ParentIndex = Parent.Index;
            Parent.Children.push_back(static_cast<uint32_t>(Made));

            const UnicodeString Name =
                EntryName.find(u'.') == UnicodeString::npos ? UnicodeString(u"KEYFUNCTION." + EntryName) : EntryName;
            const UnicodeString TypeName = TypeOfPrefix(Name.substr(0, Name.find(u'.')));
            const unsigned Wanted = Number;
            IItemIDProvider* Provider =
                FRegister != nullptr ? FRegister->FindProviderIDByType(TypeName, &Wanted) : nullptr;
            if (Provider == nullptr) {
                Load.Messages += Platform::Format(u"Got NO IDProvider for KeyFunction or Group name(%s)\n", Name);
                continue;
            }
            Child.Provider = Provider;
            const uint32_t ProviderType = Provider->GetSchema() != nullptr ? Provider->GetSchema()->SchemaID : 0;
            IVAQPropertyManager* Properties = PropertiesOf(Provider);
            if (ProviderType == KeyFunctionProviderType) {
                const auto ID = static_cast<uint16_t>(Number);
                int32_t InfoIndex = InfoIndexOf(ID);
                if (InfoIndex < 0) {
                    FInfos.emplace_back();
                    TKFInfo& Info = FInfos.back();
                    Info.ID = ID;
                    Info.Name = EntryName;
                    Info.Label = DisplayText(EntryName);
                    Info.Flags = Properties != nullptr && Properties->HasProperty(u"Flags", false)
                                     ? Properties->GetPropValue<int32_t>(u"Flags")
                                     : 0;
                    InfoIndex = static_cast<int32_t>(FInfos.size() - 1);
                    if (FIDIndex.size() <= ID)
                        FIDIndex.resize(static_cast<size_t>(ID) + 1, -1);
                    FIDIndex[ID] = InfoIndex;
                    InitFilters(Child, Properties, Load);
                    if ((Info.Flags & KFServiceModeFlag) != 0)
                        Info.Label += u" (VAQMODE)";
                }
                Child.InfoType = kitFunction;
                Child.InfoIndex = InfoIndex;
                FInfos[static_cast<size_t>(InfoIndex)].StructIndices.insert(Made);
            } else if (ProviderType == KeyFunctionGroupProviderType) {
                Child.InfoType = kitGroup;
                auto Found = FGroupIndex.find(EntryName);
                if (Found == FGroupIndex.end()) {
                    FGroups.emplace_back();
                    FGroups.back().Name = EntryName;
                    FGroups.back().Label = DisplayText(EntryName);
                    Found = FGroupIndex.emplace(EntryName, static_cast<int32_t>(FGroups.size() - 1)).first;
                    InitGroup(Found->second, Made, Load);
                }
                Child.InfoIndex = Found->second;
                InitStructureInfo(Made, Load);
            } else {
                Load.Messages +=
                    Platform::Format(u"Got UNEXPECTED IDProvider-Type(%i) for KeyFunction or Group name(%s)\n",
                                     static_cast<int32_t>(ProviderType), Name);
            }
        }
    }
    if (Load.Depth == 1)
        FBranches[Parent.Index].LastIndex = static_cast<int32_t>(FStructInfos.size()) - 1;
    --Load.Depth;
}

void TKFCatalogue::InitGroup(int32_t Group, int32_t NodeIndex, TKFLoadInfo& Load) {
    TKFStructInfo& Owner = Node(NodeIndex);
    IVAQPropertyManager* Properties = PropertiesOf(Owner.Provider);
    const UnicodeString Functions = TextOf(Properties, u"Functions");
    if (!Functions.empty())
        ParseList(Functions, u"KEYFUNCTION", false, FGroups[static_cast<size_t>(Group)].Entries);
    InitFilters(Owner, Properties, Load);
}

void TKFCatalogue::InitFilters(TKFStructInfo& Node, IVAQPropertyManager* Properties, TKFLoadInfo& Load) {
    Node.ModuleAllowedSet = InitModuleTypeFilter(Properties, u"ModuleAllowed", Load);
    Node.ModuleDeniedSet = InitModuleTypeFilter(Properties, u"ModuleDenied", Load);
    Node.ModeFilterSet = InitCarrierTypeFilter(Properties, u"ModeFilter", Load);
}

int32_t TKFCatalogue::InitModuleTypeFilter(IVAQPropertyManager* Properties, const char16_t* Name, TKFLoadInfo& Load) {
    const UnicodeString Text = TextOf(Properties, Name);
    auto [Known, Made] = Load.ModuleFilters.try_emplace(Text, -1);
    if (Made)
        Known->second = TypeFilter(Text, u"PartType", FModuleTypeSets, FModuleSetIndex);
    return Known->second;
}

int32_t TKFCatalogue::InitCarrierTypeFilter(IVAQPropertyManager* Properties, const char16_t* Name, TKFLoadInfo& Load) {
    const UnicodeString Text = TextOf(Properties, Name);
    auto [Known, Made] = Load.CarrierFilters.try_emplace(Text, -1);
    if (Made)
        Known->second = TypeFilter(Text, u"KeyCarrierType", FCarrierTypeSets, FCarrierSetIndex);
    return Known->second;
}

// ---- lookups

int32_t TKFCatalogue::GetInfoCount() {
    LoadKeyFunctionsConfig(false);
    return static_cast<int32_t>(FInfos.size());
}

int32_t TKFCatalogue::GetGroupCount() {
    LoadKeyFunctionsConfig(false);
    return static_cast<int32_t>(FGroups.size());
}

int32_t TKFCatalogue::GetStructCount() {
    LoadKeyFunctionsConfig(false);
    return static_cast<int32_t>(FStructInfos.size());
}

const TKFStructInfo& TKFCatalogue::GetRootStruct() {
    LoadKeyFunctionsConfig(false);
    return FRootStruct;
}

const TKFRootInfo* TKFCatalogue::GetBranch(int32_t FirstIndex) {
    LoadKeyFunctionsConfig(false);
    const auto Found = FBranches.find(FirstIndex);
    return Found != FBranches.end() ? &Found->second : nullptr;
}

const std::set<uint16_t>* TKFCatalogue::GetModuleTypeSet(int32_t Index) {
    LoadKeyFunctionsConfig(false);
    return Index >= 0 && static_cast<size_t>(Index) < FModuleTypeSets.size() ? &FModuleTypeSets[Index] : nullptr;
}

const std::set<int32_t>* TKFCatalogue::GetCarrierTypeSet(int32_t Index) {
    LoadKeyFunctionsConfig(false);
    return Index >= 0 && static_cast<size_t>(Index) < FCarrierTypeSets.size() ? &FCarrierTypeSets[Index] : nullptr;
}

const TKFInfo& TKFCatalogue::KF_GetKFInfo(int32_t Value, bool ByIndex) {
    LoadKeyFunctionsConfig(false);
    if (ByIndex)
        return Value >= 0 && static_cast<size_t>(Value) < FInfos.size() ? FInfos[static_cast<size_t>(Value)]
                                                                        : FEmptyInfo;
    if (Value < 0 || Value > 0xFFFF)
        return FEmptyInfo;
    const int32_t Index = InfoIndexOf(static_cast<uint16_t>(Value));
    return Index >= 0 ? FInfos[static_cast<size_t>(Index)] : FEmptyInfo;
}

const TKFStructInfo& TKFCatalogue::KF_GetStructInfo(int32_t Index) {
    LoadKeyFunctionsConfig(false);
    return Index >= 0 && static_cast<size_t>(Index) < FStructInfos.size() ? FStructInfos[static_cast<size_t>(Index)]
                                                                          : FEmptyStruct;
}

const TKFGroupInfo* TKFCatalogue::KF_GetGroup(int32_t Index) {
    LoadKeyFunctionsConfig(false);
    return Index >= 0 && static_cast<size_t>(Index) < FGroups.size() ? &FGroups[static_cast<size_t>(Index)] : nullptr;
}

UnicodeString TKFCatalogue::KF_GetInfoLabel(int32_t InfoType, int32_t Index) const {
    if (InfoType == kitFunction)
        return Index >= 0 && static_cast<size_t>(Index) < FInfos.size() ? FInfos[static_cast<size_t>(Index)].Label
                                                                        : u"!!! Unknown KeyFunction Index !!!";
    if (InfoType == kitGroup)
        return Index >= 0 && static_cast<size_t>(Index) < FGroups.size() ? FGroups[static_cast<size_t>(Index)].Label
                                                                         : u"!!! Unknown KeyFunction Group Index !!!";
    return u"!!! Invalid KeyFunction Info Type !!!";
}

// ---- allowance

bool TKFCatalogue::CarrierTypeInSet(int32_t Type, int32_t ModeFilterSet) const {
    if (Type == 0)
        return false;
    if (ModeFilterSet < 0 || static_cast<size_t>(ModeFilterSet) >= FCarrierTypeSets.size())
        return true;
    return FCarrierTypeSets[static_cast<size_t>(ModeFilterSet)].count(Type) != 0;
}

bool TKFCatalogue::ModuleTypeInSets(uint16_t Type, int32_t AllowedSet, int32_t DeniedSet) const {
    if (Type == 0)
        return false;
    const auto Known = [this](int32_t Set) { return Set >= 0 && static_cast<size_t>(Set) < FModuleTypeSets.size(); };
    bool Allowed = true;
    if (Known(AllowedSet))
        Allowed = FModuleTypeSets[static_cast<size_t>(AllowedSet)].count(Type) != 0;
    if (Allowed && Known(DeniedSet))
        Allowed = FModuleTypeSets[static_cast<size_t>(DeniedSet)].count(Type) == 0;
    return Allowed;
}

bool TKFCatalogue::KF_IsCarrierTypeAllowedAt(int32_t Type, const TKFStructInfo& Node) const {
    return CarrierTypeInSet(Type, Node.ModeFilterSet);
}

bool TKFCatalogue::KF_IsModuleTypeAllowedAt(uint16_t Type, const TKFStructInfo& Node) const {
    return ModuleTypeInSets(Type, Node.ModuleAllowedSet, Node.ModuleDeniedSet);
}

const TKFStructInfo* TKFCatalogue::FirstNode(const TKFInfo& Info) {
    LoadKeyFunctionsConfig(false);
    return FirstNodeOf(Info);
}

const TKFStructInfo* TKFCatalogue::FirstNodeOf(const TKFInfo& Info) const {
    if (!KF_IsValidInfo(Info) || Info.FirstNode < 0 || static_cast<size_t>(Info.FirstNode) >= FStructInfos.size())
        return nullptr;
    return &FStructInfos[static_cast<size_t>(Info.FirstNode)];
}

bool TKFCatalogue::KF_IsCarrierTypeAllowed(int32_t Type, const TKFInfo& Info) {
    const TKFStructInfo* At = FirstNode(Info);
    return At != nullptr && KF_IsCarrierTypeAllowedAt(Type, *At);
}

bool TKFCatalogue::KF_IsModuleTypeAllowed(uint16_t Type, const TKFInfo& Info) {
    const TKFStructInfo* At = FirstNode(Info);
    return At != nullptr && KF_IsModuleTypeAllowedAt(Type, *At);
}

const TKFCatalogue::TKFAllowance* TKFCatalogue::KF_GetAllowance(uint16_t ID) {
    LoadKeyFunctionsConfig(false);
    return ID < FAllowances.size() && FAllowances[ID].HasNode ? &FAllowances[ID] : nullptr;
}

bool TKFCatalogue::KF_AreTypesAllowed(const TKFAllowance& Allowance, uint16_t ModuleType, int32_t CarrierType) const {
    return ModuleTypeInSets(ModuleType, Allowance.ModuleAllowedSet, Allowance.ModuleDeniedSet) &&
           CarrierTypeInSet(CarrierType, Allowance.ModeFilterSet);
}

template <class TTest>
bool TKFCatalogue::PathAllowed(int32_t Index, TTest&& Test) {
    LoadKeyFunctionsConfig(false);
    if (Index < 0)
        return false;
    // A parent is made before its children, so the walk only goes down in index.
    for (int32_t At = Index; At >= 0 && static_cast<size_t>(At) < FStructInfos.size();) {
        const TKFStructInfo& Node = FStructInfos[static_cast<size_t>(At)];
        if (!Test(Node))
            return false;
        if (Node.ParentIndex >= At)
            break;
        At = Node.ParentIndex;
    }
    return true;
}

bool TKFCatalogue::KF_IsPathCarrierTypeAllowed(int32_t Type, int32_t Index) {
    return PathAllowed(Index, [&](const TKFStructInfo& Node) { return KF_IsCarrierTypeAllowedAt(Type, Node); });
}

bool TKFCatalogue::KF_IsPathModuleTypeAllowed(uint16_t Type, int32_t Index) {
    return PathAllowed(Index, [&](const TKFStructInfo& Node) { return KF_IsModuleTypeAllowedAt(Type, Node); });
}

bool TKFCatalogue::KF_FindFirstAllowedBranch(int32_t CarrierType, uint16_t ModuleType, int32_t& Found) {
    LoadKeyFunctionsConfig(false);
    for (const uint32_t Child : FRootStruct.Children) {
        const TKFStructInfo& Node = KF_GetStructInfo(static_cast<int32_t>(Child));
        if (KF_IsCarrierTypeAllowedAt(CarrierType, Node) && KF_IsModuleTypeAllowedAt(ModuleType, Node)) {
            Found = static_cast<int32_t>(Child);
            return true;
        }
    }
    return false;
}

int32_t TKFCatalogue::KF_FindFunctionInBranch(int32_t Branch, uint16_t ID) {
    LoadKeyFunctionsConfig(false);
    if (Branch < 0)
        return -1;
    const TKFStructInfo& Top = KF_GetStructInfo(Branch);
    const TKFInfo& Info = KF_GetKFInfo(ID, false);
    const auto Range = FBranches.find(Branch);
    if (!KF_IsValidStructInfo(Top) || Top.ParentIndex != -1 || !KF_IsValidInfo(Info) || Range == FBranches.end())
        return -1;
    for (const int32_t Index : Info.StructIndices)
        if (Index > Range->second.FirstIndex && Index <= Range->second.LastIndex)
            return Index;
    return -1;
}

int32_t TKFCatalogue::KF_GetBranchCarrierType(uint16_t ID) {
    const TKFInfo& Info = KF_GetKFInfo(ID, false);
    if (!KF_IsValidInfo(Info) || Info.StructIndices.size() != 1)
        return 0;
    int32_t At = *Info.StructIndices.begin();
    while (At >= 0 && static_cast<size_t>(At) < FStructInfos.size()) {
        const TKFStructInfo& Node = FStructInfos[static_cast<size_t>(At)];
        if (Node.ParentIndex == -1) {
            const std::set<int32_t>* Set = GetCarrierTypeSet(Node.ModeFilterSet);
            return Set != nullptr && Set->size() == 1 ? *Set->begin() : 0;
        }
        if (Node.ParentIndex >= At)
            break;
        At = Node.ParentIndex;
    }
    return 0;
}

bool TKFCatalogue::KF_IsInGroupNamed(const TKFInfo& Info, const UnicodeString& Text) {
    LoadKeyFunctionsConfig(false);
    return KF_IsValidInfo(Info) && InGroupNamed(Info, Text.UpperCase());
}

bool TKFCatalogue::InGroupNamed(const TKFInfo& Info, const UnicodeString& Wanted) {
    for (const int32_t Index : Info.StructIndices) {
        if (Index < 0 || static_cast<size_t>(Index) >= FStructInfos.size())
            continue;
        const TKFStructInfo& At = FStructInfos[static_cast<size_t>(Index)];
        const TKFStructInfo& Parent = At.ParentIndex >= 0 && static_cast<size_t>(At.ParentIndex) < FStructInfos.size()
                                          ? FStructInfos[static_cast<size_t>(At.ParentIndex)]
                                          : FRootStruct;
        if (Parent.InfoType != kitGroup || Parent.InfoIndex < 0 ||
            static_cast<size_t>(Parent.InfoIndex) >= FGroups.size())
            continue;
        if (FGroups[static_cast<size_t>(Parent.InfoIndex)].Name.UpperCase().find(Wanted) != UnicodeString::npos)
            return true;
    }
    return false;
}

bool TKFCatalogue::KF_IsTalkBackFunction(const TKFInfo& Info) {
    LoadKeyFunctionsConfig(false);
    return KF_IsValidInfo(Info) && Info.TalkBack;
}

bool TKFCatalogue::KF_IsResourceFunction(const TKFInfo& Info) {
    LoadKeyFunctionsConfig(false);
    return KF_IsValidInfo(Info) && Info.Resource;
}

UnicodeString TKFCatalogue::KF_GetFunctionText(uint16_t ID, Pxd_ns::IKeyCarrier* Carrier, bool WithGroup) {
    const TKFInfo& Info = KF_GetKFInfo(ID, false);
    if (!KF_IsValidInfo(Info))
        return Platform::Format(u"!!! Unknown KeyFunctionID(0x%04x)  !!!", static_cast<uint32_t>(ID));
    if (!WithGroup || Carrier == nullptr)
        return Info.Label;
    const int32_t CarrierType = Carrier->GetCarrierMode();
    const auto ModuleType = static_cast<uint16_t>(Carrier->GetCarrierPartID());
    for (const int32_t Index : Info.StructIndices) {
        if (!KF_IsPathCarrierTypeAllowed(CarrierType, Index) || !KF_IsPathModuleTypeAllowed(ModuleType, Index))
            continue;
        // A function directly under the root shows its label alone.
        const int32_t Parent = KF_GetStructInfo(Index).ParentIndex;
        if (Parent < 0)
            return Info.Label;
        const TKFStructInfo& Group = KF_GetStructInfo(Parent);
        return KF_GetInfoLabel(Group.InfoType, Group.InfoIndex) + u"->" + Info.Label;
    }
    return Info.Label;
}

// ---- what keys ask

bool IsKeyFunctionAllowedFor(TKFCatalogue* Catalogue, uint16_t Function, Pxd_ns::IKeyCarrier* Carrier,
                             Pxd_ns::IKey* Key, int32_t CarrierType) {
    const auto ModuleType = static_cast<uint16_t>(Carrier != nullptr ? Carrier->GetCarrierPartID() : 0);
    Pxd_ns::IPXObject* CarrierObject = Carrier != nullptr ? Carrier->AsPXObject() : nullptr;
    Pxd_ns::IBaseDevice* Device = CarrierObject != nullptr ? CarrierObject->GetDevice() : nullptr;
    if (CarrierType == 0) {
        if (Key != nullptr)
            CarrierType = static_cast<int32_t>(Key->GetKeyCarrierType());
        else if (Carrier != nullptr)
            CarrierType = Carrier->GetCarrierMode();
    }
    // The current function always stays allowed.
    if (Key != nullptr && Key->GetFunctionID() == Function)
        return true;
    // No function is always allowed: clearing a key never depends on the catalogue.
    if (Function == 0)
        return true;
    if (Catalogue == nullptr)
        return false;
    // A catalogue without register resolves its names in the project of the first one who asks.
    if (!Catalogue->IsLoaded() && !Catalogue->HasItemRegister()) {
        IPXProject* Project = CarrierObject != nullptr ? CarrierObject->GetProject() : nullptr;
        if (Project == nullptr && Key != nullptr && Key->AsPXObject() != nullptr)
            Project = Key->AsPXObject()->GetProject();
        if (Project != nullptr)
            Catalogue->SetItemRegister(Project->AsIR());
    }
    // A function unknown or without a node is never allowed.
    const TKFCatalogue::TKFAllowance* Allowance = Catalogue->KF_GetAllowance(Function);
    if (Allowance == nullptr)
        return false;
    // The device's permissions are asked only for the functions that need them.
    return Catalogue->KF_AreTypesAllowed(*Allowance, ModuleType, CarrierType) &&
           (!Allowance->TalkBack || (Device != nullptr && Device->AllowTalkbackMatrix())) &&
           (!Allowance->Resource || (Device != nullptr && Device->AllowResource()));
}

} // namespace Keyfunctions_ns
