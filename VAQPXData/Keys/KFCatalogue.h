// TKFCatalogue: the read-only index of the key functions and their groups, built from the hardware database's tree
// "KFTreeRoot" with the filters that restrict each function to module and key-carrier types.
#pragma once

#include "Platform/UnicodeString.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQData/Core/VAQEditObject.h"

#include <cstdint>
#include <deque>
#include <map>
#include <set>
#include <vector>

namespace Bo_ns {
class IItemIDProvider;
class IItemRegister;
class IVAQPropertyManager;
} // namespace Bo_ns

namespace Pxd_ns {
class IKey;
class IKeyCarrier;
class IPXHWDBPort;
} // namespace Pxd_ns

namespace Keyfunctions_ns {

class TKFCatalogue;
// The state of one catalogue build (not kept).
struct TKFLoadInfo;

// What a tree node stands for.
enum TKFInfoType : int32_t { kitNone = -1, kitGroup = 1, kitFunction = 2 };

// The codes the notifier hears.
enum TKFNotice : int32_t {
    kfnBuildBegins = 1,
    kfnBuilt = 2,
    kfnClearing = 4,
    kfnCleared = 5,
    kfnRegistered = 6,
    kfnReplaced = 7,
};

// The id providers' kinds the tree is made of.
inline constexpr uint32_t KeyFunctionProviderType = 88;
inline constexpr uint32_t KeyFunctionGroupProviderType = 89;
// A function flag: the function belongs to the hidden service mode.
inline constexpr int32_t KFServiceModeFlag = 0x8000;
// How deep groups nest before the build stops expanding.
inline constexpr int32_t KFMaxDepth = 64;

// One key function.
struct TKFInfo {
    uint16_t ID = 0;
    UnicodeString Label;
    // "KEYFUNCTION." and the function's name.
    UnicodeString Name;
    // Every node at which the function occurs, ascending.
    std::set<int32_t> StructIndices;
    int32_t Flags = 0;
    // Its first node (the one with its own filters), or -1; found by the build.
    int32_t FirstNode = -1;
    // Whether a group above one of its nodes names the talkback or the resource functions (found by the build).
    bool TalkBack = false;
    bool Resource = false;
};

// One group of functions and groups.
struct TKFGroupInfo {
    // "KEYFUNCTIONGROUP." and the group's name; the root is "KFTreeRoot".
    UnicodeString Name;
    UnicodeString Label;
    // The parsed members: number, qualified name and resolved object.
    Bo_ns::TObjectsList Entries{nullptr, u"KFGroupEntries"};
};

// One node of the tree; as an edit object it shows the label of what it stands for.
class TKFStructInfo : public Bo_ns::TVAQEditObject {
public:
    TKFStructInfo() = default;
    explicit TKFStructInfo(const TKFCatalogue* Catalogue) : Catalogue(Catalogue) {}
    TKFStructInfo(const TKFStructInfo&) = default;
    TKFStructInfo& operator=(const TKFStructInfo&) = default;

    UnicodeString GetLabel() override;
    bool SetLabel(const UnicodeString&) override { return false; }
    int32_t CopyPropertiesFrom(Bo_ns::IVAQEditObject*) override { return 0; }

    int32_t InfoType = kitNone;
    Bo_ns::IItemIDProvider* Provider = nullptr; // not owned
    int32_t InfoIndex = -1;
    int32_t ParentIndex = -1;
    int32_t Index = -1;
    std::deque<uint32_t> Children;
    int32_t ModeFilterSet = -1;
    int32_t ModuleAllowedSet = -1;
    int32_t ModuleDeniedSet = -1;
    const TKFCatalogue* Catalogue = nullptr; // not owned
};

// The nodes of one top-level node: FirstIndex + 1 to LastIndex.
struct TKFRootInfo {
    int32_t LastIndex = -1;
    int32_t FirstIndex = -1;
};

// The notifier: a function with its context; equal when both are.
struct TKFNotifier {
    void (*Func)(void* Context, int32_t Code) = nullptr;
    void* Context = nullptr;
    explicit operator bool() const noexcept { return Func != nullptr; }
    bool operator==(const TKFNotifier&) const noexcept = default;
};

// The catalogue over the database the port gives and the item register that resolves the tree's names. It is built
// on the first question and cleared before a project changes; it is used from the main thread only.
class TKFCatalogue {
public:
    // Port null: the process's port; Register null: nothing resolves.
    TKFCatalogue(Pxd_ns::IPXHWDBPort* Port, Bo_ns::IItemRegister* Register);
    ~TKFCatalogue();
    TKFCatalogue(const TKFCatalogue&) = delete;
    TKFCatalogue& operator=(const TKFCatalogue&) = delete;

    // The register to resolve with from the next build on.
    void SetItemRegister(Bo_ns::IItemRegister* Register) noexcept { FRegister = Register; }
    bool HasItemRegister() const noexcept { return FRegister != nullptr; }

    // Builds the catalogue unless it is built (with Reload: clears it first); whether it is built.
    bool LoadKeyFunctionsConfig(bool Reload) { return FLoaded && !Reload ? true : Load(Reload); }
    void ClearKeyFunctionsConfig();
    bool KF_SetNotifier(const TKFNotifier& Notifier);
    bool IsLoaded() const noexcept { return FLoaded; }
    // The problems the last build met, one line each.
    const UnicodeString& GetMessages() const noexcept { return FMessages; }

    const TKFInfo& KF_GetKFInfo(int32_t Value, bool ByIndex);
    const TKFStructInfo& KF_GetStructInfo(int32_t Index);
    const TKFGroupInfo* KF_GetGroup(int32_t Index);
    UnicodeString KF_GetInfoLabel(int32_t InfoType, int32_t Index) const;
    UnicodeString KF_GetFunctionText(uint16_t ID, Pxd_ns::IKeyCarrier* Carrier, bool WithGroup);
    bool KF_IsValidInfo(const TKFInfo& Info) const noexcept { return &Info != &FEmptyInfo; }
    bool KF_IsValidStructInfo(const TKFStructInfo& Node) const noexcept { return &Node != &FEmptyStruct; }
    bool KF_IsCarrierTypeAllowedAt(int32_t Type, const TKFStructInfo& Node) const;
    bool KF_IsModuleTypeAllowedAt(uint16_t Type, const TKFStructInfo& Node) const;
    bool KF_IsCarrierTypeAllowed(int32_t Type, const TKFInfo& Info);
    bool KF_IsModuleTypeAllowed(uint16_t Type, const TKFInfo& Info);
    bool KF_IsPathCarrierTypeAllowed(int32_t Type, int32_t Index);
    bool KF_IsPathModuleTypeAllowed(uint16_t Type, int32_t Index);
    bool KF_FindFirstAllowedBranch(int32_t CarrierType, uint16_t ModuleType, int32_t& Node);
    int32_t KF_FindFunctionInBranch(int32_t Branch, uint16_t ID);
    int32_t KF_GetBranchCarrierType(uint16_t ID);
    bool KF_IsTalkBackFunction(const TKFInfo& Info);
    bool KF_IsResourceFunction(const TKFInfo& Info);
    bool KF_IsInGroupNamed(const TKFInfo& Info, const UnicodeString& Text);
    // What an allowance question needs of a function, copied by the build into one table by id (a question then
    // stays off the records and the tree): the first node's filter sets and the two group marks.
    struct TKFAllowance {
        int32_t ModeFilterSet = -1;
        int32_t ModuleAllowedSet = -1;
        int32_t ModuleDeniedSet = -1;
        bool HasNode = false;
        bool TalkBack = false;
        bool Resource = false;
    };
    // Null for an id without a function or whose function has no node.
    const TKFAllowance* KF_GetAllowance(uint16_t ID);
    // KF_IsModuleTypeAllowed and KF_IsCarrierTypeAllowed together, from the table.
    bool KF_AreTypesAllowed(const TKFAllowance& Allowance, uint16_t ModuleType, int32_t CarrierType) const;

    // ---- sizes and the root, for the tree and the tests
    int32_t GetInfoCount();
    int32_t GetGroupCount();
    int32_t GetStructCount();
    const TKFStructInfo& GetRootStruct();
    const TKFRootInfo* GetBranch(int32_t FirstIndex);
    const std::set<uint16_t>* GetModuleTypeSet(int32_t Index);
    const std::set<int32_t>* GetCarrierTypeSet(int32_t Index);

private:
    bool Load(bool Reload);
    void Build();
    void Notify(int32_t Code);
    void InitStructureInfo(int32_t ParentIndex, TKFLoadInfo& Load);
    void InitGroup(int32_t Group, int32_t NodeIndex, TKFLoadInfo& Load);
    void InitFilters(TKFStructInfo& Node, Bo_ns::IVAQPropertyManager* Properties, TKFLoadInfo& Load);
    int32_t InitModuleTypeFilter(Bo_ns::IVAQPropertyManager* Properties, const char16_t* Name, TKFLoadInfo& Load);
    int32_t InitCarrierTypeFilter(Bo_ns::IVAQPropertyManager* Properties, const char16_t* Name, TKFLoadInfo& Load);
    // Parses a member list: delimiter ',', the prefix in front of unqualified entries, each entry resolved.
    // The function's first valid node (the one with its own filters), or null.
    const TKFStructInfo* FirstNode(const TKFInfo& Info);
    const TKFStructInfo* FirstNodeOf(const TKFInfo& Info) const;
    bool CarrierTypeInSet(int32_t Type, int32_t ModeFilterSet) const;
    bool ModuleTypeInSets(uint16_t Type, int32_t AllowedSet, int32_t DeniedSet) const;
    // The test at the node and every node above it up to the top level; false for a negative index.
    template <class TTest>
    bool PathAllowed(int32_t Index, TTest&& Test);
    void ParseList(const UnicodeString& Text, const UnicodeString& Prefix, bool Sorted, Bo_ns::TObjectsList& List);
    TKFStructInfo& Node(int32_t Index) { return Index < 0 ? FRootStruct : FStructInfos[static_cast<size_t>(Index)]; }
    UnicodeString DisplayText(const UnicodeString& Name);
    int32_t InfoIndexOf(uint16_t ID) const noexcept { return ID < FIDIndex.size() ? FIDIndex[ID] : -1; }
    // Whether a group right above one of the function's nodes has the upper-case text in its name.
    bool InGroupNamed(const TKFInfo& Info, const UnicodeString& Wanted);

    Pxd_ns::IPXHWDBPort* FPort;
    Bo_ns::IItemRegister* FRegister;
    std::deque<TKFInfo> FInfos;
    std::deque<TKFGroupInfo> FGroups;
    std::deque<TKFStructInfo> FStructInfos;
    // The index of each function id's record, -1 for an id without one; as long as the highest id needs.
    std::vector<int32_t> FIDIndex;
    // The allowance table by function id, as long as FIDIndex.
    std::vector<TKFAllowance> FAllowances;
    std::map<UnicodeString, int32_t> FGroupIndex;
    TKFStructInfo FRootStruct;
    const TKFStructInfo FEmptyStruct;
    const TKFInfo FEmptyInfo;
    std::deque<std::set<uint16_t>> FModuleTypeSets;
    std::deque<std::set<int32_t>> FCarrierTypeSets;
    // CRC-32 of a set's key text to the indexes of the sets with it (during a build).
    std::multimap<uint32_t, int32_t> FModuleSetIndex;
    std::multimap<uint32_t, int32_t> FCarrierSetIndex;
    std::map<int32_t, TKFRootInfo> FBranches;
    bool FLoaded = false;
    bool FBuilding = false;
    TKFNotifier FNotifier;
    UnicodeString FMessages;
};

// Whether the function may be given to a key of the carrier: the key's current function always may; any other must
// be in the catalogue, allowed there for the carrier's part number and for the carrier type (0: the key's filter
// type, or the carrier's mode without key), and a talkback or resource function needs the device's permission.
bool IsKeyFunctionAllowedFor(TKFCatalogue* Catalogue, uint16_t Function, Pxd_ns::IKeyCarrier* Carrier,
                             Pxd_ns::IKey* Key, int32_t CarrierType);

// The process's catalogue, which keys ask, is on the model's port (SetKeyFunctionCatalogue, Intf/ModelPorts.h).

} // namespace Keyfunctions_ns
