// The audio source tree's node record and its category tables.
#include "Plexor/EditorFrames/Core/ASNodeData.h"

namespace Editorframes_ns {

const std::array<TASCategory, ASRootCategoryCount>& ASRootCategories() {
    static const std::array<TASCategory, ASRootCategoryCount> Table = {{
        {ASKindRootCategory + 1, u"Inputs", {}, 0, false},
        {ASKindRootCategory + 2, u"Delays", {}, 0, false},
        {ASKindRootCategory + 3, u"Mixing Functions", {1, 2, 3}, 3, true},
        {ASKindRootCategory + 4, u"Pre Fader", {15}, 1, true},
        {ASKindRootCategory + 5, u"Clean Feeds", {8}, 1, true},
        {ASKindRootCategory + 6, u"Selectors", {16}, 1, false},
        {ASKindRootCategory + 7, u"Fixed Processing", {13}, 1, false},
        {ASKindRootCategory + 8, u"Output Functions", {7}, 1, false},
        {ASKindRootCategory + 9, u"Super Output Functions", {9}, 1, false},
        {ASKindRootCategory + 10, u"Talk Outputs", {17}, 1, false},
        {ASKindRootCategory + 11, u"MIDI", {10}, 1, false},
        {ASKindRootCategory + 12, u"Master PGM", {11}, 1, true},
        {ASKindRootCategory + 13, u"Master AUX", {12}, 1, true},
        {ASKindRootCategory + 14, u"VCA Fader", {19}, 1, false},
        {ASKindRootCategory + 15, u"5.1 Downmix", {20}, 1, false},
    }};
    return Table;
}

const std::array<TASCategory, ASMixerCategoryCount>& ASMixerCategories() {
    static const std::array<TASCategory, ASMixerCategoryCount> Table = {{
        {ASKindMixerCategory + 1, u"Mixing Functions", {1, 2, 3}, 3, false},
        {ASKindMixerCategory + 2, u"Pre Fader", {15}, 1, false},
        {ASKindMixerCategory + 3, u"Clean Feeds", {8}, 1, false},
        {ASKindMixerCategory + 4, u"Master PGM", {11}, 1, false},
        {ASKindMixerCategory + 5, u"Master AUX", {12}, 1, false},
    }};
    return Table;
}

const TASCategory* FindASCategory(int32_t Kind) {
    for (const TASCategory& Category : ASRootCategories())
        if (Category.Kind == Kind)
            return &Category;
    for (const TASCategory& Category : ASMixerCategories())
        if (Category.Kind == Kind)
            return &Category;
    return nullptr;
}

TASNodeData::TASNodeData() = default;
TASNodeData::~TASNodeData() = default;
TASNodeData& TASNodeData::operator=(TASNodeData&& Other) noexcept = default;

Pxd_ns::TAudioID& SharedEmptyAudioID() {
    static Pxd_ns::TAudioID Empty(0u, Pxd_ns::AudioIDBits::FlagSilent);
    return Empty;
}

std::unique_ptr<Pxd_ns::TAudioID> SilentCopy(const Pxd_ns::TAudioID& ID) {
    auto Copy = std::make_unique<Pxd_ns::TAudioID>(ID);
    Copy->SetFlags(Pxd_ns::AudioIDBits::FlagSilent);
    return Copy;
}

} // namespace Editorframes_ns
