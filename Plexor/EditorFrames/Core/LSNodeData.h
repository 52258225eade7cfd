// TLSNode and TLogicTargetRecord: the plain node model of the logic source tree, which the logic picker's builder
// takes from the project on the main thread and filters on its worker, and what the picker is pointed at; the
// acceptance cache and the walk that sets the nodes' visibility.
#pragma once

#include "Platform/UnicodeString.h"
#include "VAQPXData/Logic/LogicSourceRequirement.h"

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

namespace Pxd_ns {
class IPXProject;
class TLogicID;
} // namespace Pxd_ns

namespace Editorframes_ns {

// Node types: below 32 a leaf (the kind of its logic source), from 128 a group.
inline constexpr uint8_t LSLeafLimit = 32;
inline constexpr uint8_t LSFixedGroup = 128;
inline constexpr uint8_t LSDeviceNode = 129;
inline constexpr uint8_t LSCategoryNode = 130;
inline constexpr uint8_t LSMixerNode = 131;
inline constexpr uint8_t LSCarrierNode = 132;

// The picker's flag bits.
inline constexpr uint32_t LogicFrmTargeted = 0x2;
inline constexpr uint32_t LogicFrmAllDevices = 0x8000;
inline constexpr uint32_t LogicFrmEdges = 0x10000;
inline constexpr uint32_t LogicFrmShowAllPanel = 0x20000;
// The device kind of consoles.
inline constexpr int32_t LSConsoleKind = 7;
// The edge bits of a logic-id value.
inline constexpr uint32_t LSEdgeShift = 22;
inline constexpr uint32_t LSEdgeMask = 0x00C00000;

struct TLSNode {
    UnicodeString Text;
    // The value of a leaf's logic id (0 for groups and the none entry).
    uint32_t LogicValue = 0;
    Pxd_ns::TLogicSourcePattern Pattern;
    uint8_t NodeType = 0;
    bool Labelled = true;
    bool Visible = true;
    std::vector<TLSNode> Children;

    bool IsLeaf() const noexcept { return NodeType < LSLeafLimit; }
};

// What the picker is pointed at; the builder copies it at the start of every run.
struct TLogicTargetRecord {
    uint32_t SelectValue = 0;
    bool HasSelectValue = false;
    // Read on the main thread only.
    Pxd_ns::TLogicID* Destination = nullptr;
    bool HideUnlabeled = true;
    uint32_t DeviceNumber = 0;
    uint32_t Flags = 0;
    bool Stale = false;
};

// Acceptance results of one build, by pattern text and requirement text.
class TLogicAcceptCache {
public:
    bool Accepts(const Pxd_ns::TLogicSourcePattern& Pattern, const Pxd_ns::TLogicSourceRequirement& Requirement,
                 const UnicodeString& RequirementText);
    void Clear() {
        FResults.clear();
        FTests = 0;
    }
    // How many patterns were tested (not found in the cache).
    size_t Tests() const noexcept { return FTests; }

private:
    std::unordered_map<std::u16string, bool> FResults;
    size_t FTests = 0;
};

// Sets every node's visibility: a leaf by its acceptance (and its label with HideUnlabeled), a group when at least
// one child is visible. Progress gets the whole percentage of the roots done each time it changes. False, with the
// roots half done, when Cancelled answered true: the caller throws such a model away.
bool FilterLogicTree(std::vector<TLSNode>& Roots, const Pxd_ns::TLogicSourceRequirement& Requirement,
                     bool HideUnlabeled, TLogicAcceptCache& Cache, const std::function<bool()>& Cancelled,
                     const std::function<void(uint32_t Percent)>& Progress);

// The roots of the tree for the target, read of the project (main thread): with all devices the three fixed
// entries and a node per device (a console's with its sources); for one console device the fixed entries, its key
// carriers, the 24 categories and its mixers; for any other device or none nothing.
std::vector<TLSNode> ExtractLogicSources(Pxd_ns::IPXProject* Project, const TLogicTargetRecord& Target);

// The category texts of a device in their order.
const std::vector<UnicodeString>& LSDeviceCategoryTexts();
// The built-in logic numbers of "System Functions" and "Generic for TFT" in their order.
const std::vector<uint32_t>& LSSystemFunctionNumbers();
const std::vector<uint32_t>& LSGenericTFTNumbers();
// The text of a key leaf: "V<index+1>" for a virtual key (type 11), the carrier's key name for type 8, else
// "Key <number>"; then ": <label>", or ": ?" for a type-5 key without label that has a function. Labelled says
// whether the leaf counts as labelled.
UnicodeString LSKeyText(uint32_t KeyType, uint32_t Index, int32_t Number, const UnicodeString& CarrierKeyName,
                        const UnicodeString& Label, bool HasFunction, bool& Labelled);

} // namespace Editorframes_ns
