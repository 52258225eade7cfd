// TASNodeData: the record of one node of the audio source tree, the node kinds, and the tables of the root's and a
// mixer node's categories.
#pragma once

#include "Platform/UnicodeString.h"
#include "VAQPXData/Ids/AudioID.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace Pxd_ns {
class IBaseDevice;
class IIOUnit;
class IVirtualMixer;
} // namespace Pxd_ns

namespace Editorframes_ns {

// Node kinds. A source leaf carries its audio id's kind (0 to 62), an input leaf 63; every kind above
// ASKindUninitialised is a group.
inline constexpr int32_t ASKindNone = -1; // the none entry: the empty id, clears the destination
inline constexpr int32_t ASKindInputLeaf = 63;
inline constexpr int32_t ASKindUninitialised = 64;
inline constexpr int32_t ASKindRootCategory = 100;  // + 1 to 15: the root categories in table order
inline constexpr int32_t ASKindMixerCategory = 120; // + 1 to 5: the categories of a mixer node
inline constexpr int32_t ASKindDevice = 130;
inline constexpr int32_t ASKindMixer = 131;
inline constexpr int32_t ASKindUnit = 132;

inline bool IsASGroup(int32_t Kind) noexcept {
    return Kind > ASKindUninitialised;
}
// A source or input leaf: something a destination can take.
inline bool IsASSource(int32_t Kind) noexcept {
    return Kind >= 0 && Kind <= ASKindInputLeaf;
}

// The categories' node kinds that need more than collecting sources of their types.
inline constexpr int32_t ASKindInputs = ASKindRootCategory + 1;
inline constexpr int32_t ASKindDelays = ASKindRootCategory + 2;
inline constexpr int32_t ASKindTalkOutputs = ASKindRootCategory + 10;

// A category: its node kind, its text, the audio-id provider types it lists, and whether it lists them only when
// the device has exactly one mixer.
struct TASCategory {
    int32_t Kind;
    const char16_t* Text;
    std::array<uint8_t, 3> Types;
    uint8_t TypeCount;
    bool OneMixer;
};

inline constexpr size_t ASRootCategoryCount = 15;
inline constexpr size_t ASMixerCategoryCount = 5;
const std::array<TASCategory, ASRootCategoryCount>& ASRootCategories();
const std::array<TASCategory, ASMixerCategoryCount>& ASMixerCategories();
// The category of the kind, or null.
const TASCategory* FindASCategory(int32_t Kind);

// The record of a node.
struct TASNodeData {
    TASNodeData();
    ~TASNodeData();
    TASNodeData(const TASNodeData&) = delete;
    TASNodeData& operator=(TASNodeData&& Other) noexcept;

    UnicodeString Text;
    // The node's own copy of its source (empty for groups); copies never tell the project when they go.
    std::unique_ptr<Pxd_ns::TAudioID> AudioID;
    int32_t Kind = ASKindUninitialised;
    bool Labelled = false;
    Pxd_ns::IBaseDevice* Device = nullptr;
    Pxd_ns::IVirtualMixer* Mixer = nullptr;
    Pxd_ns::IIOUnit* Unit = nullptr;
    // The sources collected for a group; its children are made from them by index.
    std::vector<std::unique_ptr<Pxd_ns::TAudioID>> Sources;

    // The value of the node's audio id.
    uint32_t Value() const { return AudioID ? AudioID->GetValue() : 0u; }
};

// The process's one empty audio id: the destination of a picker that has none.
Pxd_ns::TAudioID& SharedEmptyAudioID();
// A silent copy of the id (its going is told to nobody).
std::unique_ptr<Pxd_ns::TAudioID> SilentCopy(const Pxd_ns::TAudioID& ID);

} // namespace Editorframes_ns
