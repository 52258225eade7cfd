// The rules of the option frames of an I/O signal and of an I/O unit, without a toolkit: the option-type code of a
// signal and the panels its type shows, the mute-logic boxes, the source and sample-rate panels, the level lists of
// the headroom boxes and what a headroom write may store, the fader-channel box and its panel, the unit's panels,
// its headroom option lists and its power line.
#pragma once

#include "Platform/UnicodeString.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace Plexor_ns {

// ---- Signals ----

// What the selected signal is.
enum class TIOSignalKind { None, Channel, Logic };

// The option-type code: a channel's "IOType"; a logic's 8 when it is an input ("Direction" false), else its "Type"
// with 0 read as 9; 0 for anything else.
int32_t IOOptionTypeCode(TIOSignalKind Kind, int32_t IOType, bool LogicDirection, int32_t LogicType);

// The panels of an option type: the names its type's group lists, in that order, without those the wizard keeps for
// its own devices ("WIZARD_EXCLUSIVE_IOCONFIGOPTIONS") on a device the wizard did not make; "IOP_NoOptions" when
// nothing is left. Names compare without regard to case.
std::vector<UnicodeString> IOOptionPanels(const std::vector<UnicodeString>& Listed,
                                          const std::vector<UnicodeString>& WizardExclusive, bool WizardDevice);

// The mute-logic boxes: one per mute logic of the device up to five; a box is visible below the number shown
// (the wizard's own number where it defines one), enabled when also editable, checked when its bit is set.
struct TMuteLogicBox {
    int32_t Index = 0;
    bool Visible = false;
    bool Enabled = false;
    bool Checked = false;
};
inline constexpr int32_t MaxMuteLogicBoxes = 5;
std::vector<TMuteLogicBox> MuteLogicBoxes(int32_t MaxMuteLogics, std::optional<int32_t> WizardNumber, uint32_t Mask,
                                          bool Editable);
// The name of the wizard's number of mute logics for a wizard mode.
UnicodeString WizardMuteLogicsKey(int32_t WizMode);

// The source panel: 30 high with "Source" for a mono channel, 60 with "Left Source" (and a right side) for stereo.
struct TSourcePanel {
    int32_t Height = 30;
    UnicodeString LeftCaption;
    bool HasRight = false;
};
TSourcePanel SourcePanel(bool Stereo);

// The sample-rate panel of an SDI or MADI signal.
struct TSDISrcPanel {
    bool Enabled = false;
    UnicodeString Note; // empty: hidden
    int32_t Height = 30;
};
// SupportsPortSrc: the unit's "RESOURCE.SUPPORTMADISRC" holds the resource marker.
TSDISrcPanel SDISrcPanel(int32_t IOType, bool SrcOn, bool SupportsPortSrc);
inline constexpr int32_t ResourceMarker = 0x7FFFFFFE;
// "Embedder AudioGroup" for an output, "Deembedder Audiogroup" otherwise.
UnicodeString SDIAudioGroupCaption(bool Output);

// The level list of the Headroom250 box.
struct THeadroom250Range {
    int32_t Min = -24;
    int32_t Max = 0;
    // The unit's level comes from "MaxLevel3" instead of "MaxLevelIn".
    bool UsesMaxLevel3 = false;
};
// HighBit: bit 15 of the 16-bit number of the channel's audio id; Level: the unit's "MaxLevelIn" (or "MaxLevel3");
// MaxDbu: the unit's "RESOURCE.MAX_DBU".
THeadroom250Range Headroom250Range(uint32_t PartType, bool HighBit, int32_t Level, int32_t MaxDbu);
// Whether the part reads its level from "MaxLevel3".
bool Headroom250UsesMaxLevel3(uint32_t PartType);
// The headroom a choice writes: never one whose sum with the level exceeds the maximum.
int32_t Headroom250Write(int32_t Chosen, int32_t Level, int32_t MaxDbu);

// The values of a level list from Lowest to Highest; an inverted range gives none. The values travel in 8 bits:
// the range is cut to -128..255.
std::vector<int32_t> LevelValues(int64_t Lowest, int64_t Highest);

// ---- The fader channel of an input ----

// "Add to InputPool" on a device the wizard made, else "Add to Mixer 1".
UnicodeString FaderChannelCaption(bool WizardDevice);
struct TFaderChannelBox {
    bool Checked = false;
    bool Enabled = false;
};
// Room: the device's "RESOURCE.MAX_FADER_CHS" minus its fader channels; a device beyond its limit has no room.
TFaderChannelBox FaderChannelBox(bool HasFaderChannel, int64_t Room, bool Removable);
struct TFaderChannelHeights {
    int32_t Editors = 0; // PanelFaderCh
    int32_t Panel = 0;   // IOP_FaderChannel
};
TFaderChannelHeights FaderChannelHeights(int32_t ContentHeight, int32_t CheckBoxHeight);

// ---- Units ----

// The panels of a unit: "UOP_Info" first, then the part's "UnitOptions" or, without any, "UOP_Name" and
// "UOP_Location".
std::vector<UnicodeString> UnitOptionPanels(const std::vector<UnicodeString>& Listed);

// The items of a digital or analog level box: "(various)" (128) first when the channels differ, then -30..0; the
// selected value is the first channel's headroom or 128.
inline constexpr int32_t VariousLevel = 128;
struct TUnitLevelList {
    std::vector<int32_t> Values;
    int32_t Selected = 0;
};
TUnitLevelList UnitLevelList(bool Unequal, int32_t FirstHeadroom);

// The values of the "Mic Headroom" box: 0 to the unit's "RESOURCE.CARD_HEADROOM_MAX", at most 127 (a byte holds the
// choice).
std::vector<int32_t> MicHeadroomValues(int32_t CardHeadroomMax);

// A unit's "UNIT_PROP_HEADROOM_n" list read: none with fewer than 4 entries.
struct TUnitHeadroomSpec {
    int32_t Lowest = 0;
    int32_t Highest = 0;
    UnicodeString LabelKey;
    UnicodeString UnitKey;
    UnicodeString PropertyKey;
    // A value list of kind 1 (a key-term group) or 2 (another part-option list); kind 0 without one.
    UnicodeString ValueList;
    int32_t ValueListKind = 0;
};
std::optional<TUnitHeadroomSpec> ParseUnitHeadroom(const std::vector<UnicodeString>& Entries);

// "%s *" for a mode that reduces channels, else the name.
UnicodeString UnitModeText(const UnicodeString& Name, bool ReducesChannels);
// "%s (%s)": a replacement type's name and description.
UnicodeString UnitSubTypeText(const UnicodeString& Name, const UnicodeString& Description);
// "Type: %s" and "Description: %s", or "No unit selected!" and nothing.
std::pair<UnicodeString, UnicodeString> UnitInfoLines(bool HasUnit, const UnicodeString& TypeName,
                                                      const UnicodeString& Description);

// The power line: "(-)" without a unit, "(unable to determine)" when the unit cannot report, else its consumption,
// the supply's use and capacity and the load, from capacity, use and rest in milliwatts (taken as absolute values).
struct TPowerFigures {
    int32_t Capacity = 0;
    int32_t Use = 0;
    int32_t Rest = 0;
};
UnicodeString PowerInfoText(bool HasUnit, const std::optional<TPowerFigures>& Figures);

} // namespace Plexor_ns
