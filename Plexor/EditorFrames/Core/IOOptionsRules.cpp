// The rules of the option frames of an I/O signal and of an I/O unit.
#include "Plexor/EditorFrames/Core/IOOptionsRules.h"

#include "Platform/Format.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_set>

namespace Plexor_ns {

namespace {

std::u16string Key(const UnicodeString& Name) {
    const UnicodeString Upper = Name.UpperCase();
    return std::u16string(Upper.c_str(), static_cast<size_t>(Upper.Length()));
}

} // namespace

int32_t IOOptionTypeCode(TIOSignalKind Kind, int32_t IOType, bool LogicDirection, int32_t LogicType) {
    switch (Kind) {
    case TIOSignalKind::Channel:
        return IOType;
    case TIOSignalKind::Logic:
        if (!LogicDirection)
            return 8;
        return LogicType == 0 ? 9 : LogicType;
    case TIOSignalKind::None:
        break;
    }
    return 0;
}

std::vector<UnicodeString> IOOptionPanels(const std::vector<UnicodeString>& Listed,
                                          const std::vector<UnicodeString>& WizardExclusive, bool WizardDevice) {
    std::vector<UnicodeString> Panels;
    if (WizardDevice) {
        Panels = Listed;
    } else {
        std::unordered_set<std::u16string> Exclusive;
        for (const UnicodeString& Name : WizardExclusive)
            Exclusive.insert(Key(Name));
        for (const UnicodeString& Name : Listed)
            if (!Exclusive.count(Key(Name)))
                Panels.push_back(Name);
    }
    if (Panels.empty())
        Panels.push_back(u"IOP_NoOptions");
    return Panels;
}

std::vector<TMuteLogicBox> MuteLogicBoxes(int32_t MaxMuteLogics, std::optional<int32_t> WizardNumber, uint32_t Mask,
                                          bool Editable) {
    const int32_t Shown = WizardNumber ? *WizardNumber : MaxMuteLogics;
    std::vector<TMuteLogicBox> Boxes;
    for (int32_t I = 0; I < std::min(MaxMuteLogics, MaxMuteLogicBoxes); ++I) {
        TMuteLogicBox Box;
        Box.Index = I;
        Box.Visible = I < Shown;
        Box.Enabled = Box.Visible && Editable;
        Box.Checked = (Mask >> I) & 1u;
        Boxes.push_back(Box);
    }
    return Boxes;
}

UnicodeString WizardMuteLogicsKey(int32_t WizMode) {
    return Platform::Format(u"$WizardType.WizMode%d_MUTELOGICS_MAXNUMBER", WizMode);
}

TSourcePanel SourcePanel(bool Stereo) {
    if (Stereo)
        return {60, u"Left Source", true};
    return {30, u"Source", false};
}

TSDISrcPanel SDISrcPanel(int32_t IOType, bool SrcOn, bool SupportsPortSrc) {
    static constexpr int32_t AlwaysOffered[] = {29, 30, 47, 48, 18, 19, 20, 21, 33, 36, 37};
    const bool PortType = IOType == 52 || IOType == 53;
    TSDISrcPanel Panel;
    Panel.Enabled = SrcOn || (PortType && SupportsPortSrc) ||
                    std::find(std::begin(AlwaysOffered), std::end(AlwaysOffered), IOType) != std::end(AlwaysOffered);
    if (SrcOn && (IOType == 49 || IOType == 50)) {
        Panel.Note = u"NOTE: Sample Rate Converter is forced to 'off' because more than 256 channels are used.";
        Panel.Height = 65;
    } else if (SrcOn && PortType && !SupportsPortSrc) {
        Panel.Note = u"NOTE: Sample Rate Converter is forced to 'off' because controller port does not support SRC";
        Panel.Height = 85;
    }
    return Panel;
}

UnicodeString SDIAudioGroupCaption(bool Output) {
    return Output ? u"Embedder AudioGroup" : u"Deembedder Audiogroup";
}

bool Headroom250UsesMaxLevel3(uint32_t PartType) {
    return PartType == 8193;
}

THeadroom250Range Headroom250Range(uint32_t PartType, bool HighBit, int32_t Level, int32_t MaxDbu) {
    int32_t Min = -24, Offset = 6;
    if (PartType == 8689 || PartType == 8607 || PartType == 8193) {
        Min = -15;
        Offset = 15;
    } else if (PartType == 2600 || PartType == 2605) {
        Min = -6;
        Offset = 24;
    }
    THeadroom250Range Range;
    Range.UsesMaxLevel3 = Headroom250UsesMaxLevel3(PartType);
    if (HighBit) {
        Range.Min = -30;
        Range.Max = 0;
        return Range;
    }
    Range.Min = Min;
    const int64_t Upper = int64_t(Level) + Offset;
    const int64_t Max = Upper <= MaxDbu ? Upper : int64_t(MaxDbu) - Level;
    Range.Max = static_cast<int32_t>(std::clamp<int64_t>(Max, INT32_MIN, INT32_MAX));
    return Range;
}

int32_t Headroom250Write(int32_t Chosen, int32_t Level, int32_t MaxDbu) {
    const int64_t Top = int64_t(MaxDbu) - Level;
    return static_cast<int32_t>(std::clamp<int64_t>(std::min<int64_t>(Chosen, Top), INT32_MIN, INT32_MAX));
}

std::vector<int32_t> LevelValues(int64_t Lowest, int64_t Highest) {
    Lowest = std::max<int64_t>(Lowest, -128);
    Highest = std::min<int64_t>(Highest, 255);
    std::vector<int32_t> Values;
    for (int64_t V = Lowest; V <= Highest; ++V)
        Values.push_back(static_cast<int32_t>(V));
    return Values;
}

UnicodeString FaderChannelCaption(bool WizardDevice) {
    return WizardDevice ? u"Add to InputPool" : u"Add to Mixer 1";
}

TFaderChannelBox FaderChannelBox(bool HasFaderChannel, int64_t Room, bool Removable) {
    TFaderChannelBox Box;
    Box.Checked = HasFaderChannel;
    Box.Enabled = (Box.Checked || Room > 0) && (!HasFaderChannel || Removable);
    return Box;
}

TFaderChannelHeights FaderChannelHeights(int32_t ContentHeight, int32_t CheckBoxHeight) {
    TFaderChannelHeights Heights;
    Heights.Editors = ContentHeight > 0 ? ContentHeight + 15 : 0;
    Heights.Panel = Heights.Editors + CheckBoxHeight + (Heights.Editors == 0 ? 10 : 0);
    return Heights;
}

std::vector<UnicodeString> UnitOptionPanels(const std::vector<UnicodeString>& Listed) {
    std::vector<UnicodeString> Panels{u"UOP_Info"};
    const std::u16string Info = Key(u"UOP_Info");
    for (const UnicodeString& Name : Listed)
        if (Key(Name) != Info)
            Panels.push_back(Name);
    if (Panels.size() == 1) {
        Panels.push_back(u"UOP_Name");
        Panels.push_back(u"UOP_Location");
    }
    return Panels;
}

TUnitLevelList UnitLevelList(bool Unequal, int32_t FirstHeadroom) {
    TUnitLevelList List;
    if (Unequal)
        List.Values.push_back(VariousLevel);
    for (int32_t I = -30; I <= 0; ++I)
        List.Values.push_back(I);
    List.Selected = Unequal ? VariousLevel : FirstHeadroom;
    return List;
}

std::vector<int32_t> MicHeadroomValues(int32_t CardHeadroomMax) {
    std::vector<int32_t> Values;
    for (int32_t I = 0; I <= std::min(CardHeadroomMax, 127); ++I)
        Values.push_back(I);
    return Values;
}

std::optional<TUnitHeadroomSpec> ParseUnitHeadroom(const std::vector<UnicodeString>& Entries) {
    if (Entries.size() < 4)
        return std::nullopt;
    const auto Entry = [&Entries](size_t I) { return I < Entries.size() ? Entries[I] : UnicodeString(); };
    const auto Number = [&Entry](size_t I) {
        const UnicodeString Text = Entry(I);
        return StrToIntDef(std::u16string_view(Text.c_str(), static_cast<size_t>(Text.Length())), 0);
    };
    TUnitHeadroomSpec Spec;
    Spec.Lowest = Number(0);
    Spec.Highest = Number(1);
    Spec.LabelKey = Entry(2);
    Spec.UnitKey = Entry(3);
    Spec.PropertyKey = Entry(4);
    if (Entries.size() > 5) {
        const int32_t Kind = Number(6);
        if (Kind == 1 || Kind == 2) {
            Spec.ValueList = Entry(5);
            Spec.ValueListKind = Kind;
        }
    }
    return Spec;
}

UnicodeString UnitModeText(const UnicodeString& Name, bool ReducesChannels) {
    return Platform::Format(u"%s%s", Name, UnicodeString(ReducesChannels ? u" *" : u""));
}

UnicodeString UnitSubTypeText(const UnicodeString& Name, const UnicodeString& Description) {
    return Platform::Format(u"%s (%s)", Name, Description);
}

std::pair<UnicodeString, UnicodeString> UnitInfoLines(bool HasUnit, const UnicodeString& TypeName,
                                                      const UnicodeString& Description) {
    if (!HasUnit)
        return {u"No unit selected!", UnicodeString()};
    return {Platform::Format(u"Type: %s", TypeName), Platform::Format(u"Description: %s", Description)};
}

UnicodeString PowerInfoText(bool HasUnit, const std::optional<TPowerFigures>& Figures) {
    if (!HasUnit)
        return u"Power Consumption: (-)";
    if (!Figures)
        return u"Power Consumption: (unable to determine)";
    // Widened first: the absolute value of the smallest 32-bit number does not fit 32 bits.
    const int64_t C = std::llabs(Figures->Capacity), U = std::llabs(Figures->Use), R = std::llabs(Figures->Rest);
    const int64_t Load = C == 0 ? 0 : 100 - R * 100 / C;
    return Platform::Format(u"Power Consumption: %dW (PSU: %dW of %dW, %d%% load)", U / 1000, (C - R) / 1000, C / 1000,
                            Load);
}

} // namespace Plexor_ns
