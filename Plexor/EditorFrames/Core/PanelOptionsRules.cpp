// The rules of the options frame of a console module.
#include "Plexor/EditorFrames/Core/PanelOptionsRules.h"

#include "Platform/Format.h"

#include <algorithm>

namespace Plexor_ns {

namespace {

bool Names(const std::vector<UnicodeString>& List, const UnicodeString& Name) {
    const UnicodeString Key = Name.UpperCase();
    return std::any_of(List.begin(), List.end(),
                       [&Key](const UnicodeString& Entry) { return Entry.UpperCase() == Key; });
}

} // namespace

std::vector<UnicodeString> ChooseOptionPanels(const TPanelChoice& Choice) {
    if (!Choice.HasUnit)
        return {u"OP_NOPANEL"};
    const std::vector<UnicodeString> Start =
        Choice.InMixer ? Choice.PartPanels : std::vector<UnicodeString>{u"OP_NOMIXER"};
    std::vector<UnicodeString> Kept;
    for (const UnicodeString& Name : Start) {
        bool Allowed = false;
        switch (Choice.CarrierKind) {
        case 0:
        case 1:
            Allowed = Names(Choice.ControlPanels, Name);
            break;
        case 2:
            Allowed = Names(Choice.FaderPanels, Name);
            break;
        case 3:
            Allowed = Names(Choice.ControlPanels, Name) || Names(Choice.FaderPanels, Name);
            break;
        default:
            break;
        }
        if (Allowed && (!Choice.Wizard || Names(Choice.WizardPanels, Name)))
            Kept.push_back(Name);
    }
    if (Kept.empty())
        Kept.push_back(u"OP_NOOPTIONS");
    return Kept;
}

int32_t EncoderBusTop(int32_t MaxBuses, int32_t Width) {
    const int64_t Max = MaxBuses == EncoderBusConstMissing ? 0 : MaxBuses;
    return static_cast<int32_t>(std::clamp<int64_t>(Max - Width, 0, 255));
}

UnicodeString EncoderBusRangeText(uint32_t Bus, int32_t Width) {
    return Bus == 0 ? UnicodeString() : Platform::Format(u"... (+%d)", std::max(Width - 1, 0));
}

int32_t FaderSpeedPosition(int32_t Stored) {
    return Stored <= 0 ? 0 : 1;
}

uint8_t FaderSpeedValue(int32_t Position) {
    return static_cast<uint8_t>(7 * std::clamp(Position, 0, 1));
}

UnicodeString ModuleIDText(uint32_t ID) {
    return Platform::Format(u"%03u", ID);
}

uint32_t ControllerItemValue(uint32_t UnitID, uint32_t Port) {
    return ((UnitID & 0xFFFF) << 16) | (Port & 0xFFFF);
}

UnicodeString MuteConditionCaption(uint32_t PartType) {
    return PartType == 8807 || PartType == 8607 ? u"Auto Mute" : u"Mute Condition";
}

bool OffersAccessView(uint32_t PartType, int32_t UnitWizType) {
    return PartType != 763 && UnitWizType == 0;
}

} // namespace Plexor_ns
