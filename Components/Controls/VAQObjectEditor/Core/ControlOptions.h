// The control options of a property editor (a property manager the "Options" text of its definition writes) and the
// readers of the definition's layout texts.
#pragma once

#include "Platform/UnicodeString.h"
#include "VAQData/Core/VAQClassInfo.h"
#include "VAQData/Properties/VAQPropertyManager.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Vaq_ctrls {

// The group every editor kind declares its options in.
inline constexpr char16_t CtrlOptionsGroupName[] = u"CTRL_OPTIONS";
inline constexpr uint16_t CtrlOptionsGroupNumber = 1000;

// The options every editor has, in declaration order.
inline constexpr char16_t OptForceVisible[] = u"ForceVisible"; // uint8 flag, 0
inline constexpr char16_t OptMsgID[] = u"MSGID";               // uint32, 0
inline constexpr char16_t OptPickProperty[] = u"PickProperty"; // uint32, 0xFFFFFFFF (no pick gesture)
inline constexpr char16_t OptLabelSize[] = u"LabelSize";       // int32, -1 (keep the label's width)
inline constexpr char16_t OptUseLabelData[] = u"UseLabelData"; // text, ""
inline constexpr char16_t OptLabelAlign[] = u"LabelAlign";     // text, "jfLeft"
inline constexpr uint32_t NoPickProperty = 0xFFFFFFFF;

// The options of one editor: a property manager without owner object and a class identity with the empty class id,
// which is the context an expression evaluates the "Options" text against, so that an assignment writes the option
// of that name.
class TControlOptions : public Bo_ns::TVAQPropertyManager, public Bo_ns::IVAQClass {
public:
    TControlOptions();

    // Forgets every option (the group with its properties).
    void ClearOptions();
    // The options group's number, registering it when needed.
    uint16_t OptionsGroup();
    // Declares an option held by its property with the value as its default; an option of that name that is already
    // declared keeps its declaration and gets the default written.
    void DeclareUInt8(std::u16string_view Name, uint8_t Default);
    void DeclareUInt32(std::u16string_view Name, uint32_t Default);
    void DeclareInt32(std::u16string_view Name, int32_t Default);
    void DeclareText(std::u16string_view Name, std::u16string_view Default);
    // The six options of every editor with their defaults.
    void DeclareBaseOptions();

    // While recording, every write that reaches an option is noted by its name (once, in order); EndRecording
    // answers the names and stops.
    void BeginRecording();
    std::vector<UnicodeString> EndRecording();

    int32_t WritePropValue(std::u16string_view Name, const Bo_ns::TVAQPropertyData& Value) override;

private:
    // Writes a just-declared option's default (Declared: its property, null when the name is declared otherwise).
    void WriteDefault(const Bo_ns::TVAQPropertyRef& Declared, std::u16string_view Name,
                      const Bo_ns::TVAQPropertyData& Default);

    bool FRecording = false;
    std::vector<UnicodeString> FWritten;
};

} // namespace Vaq_ctrls

namespace Vaqobjecteditor_ns {

// Caption alignment of an editor.
enum class TLabelAlign : uint8_t { Left, Right, Center };

// "jfRight" right, "jfCenter" centre, anything else left; without regard to case.
TLabelAlign LabelAlignFromText(std::u16string_view Text);

// Left, top, right and bottom from "left, top, right, bottom": at most four parts split at commas, each trimmed; a
// part that is no number (or does not fit 32 bits) counts 0, a fifth and later part is ignored, missing ones are 0.
std::array<int32_t, 4> ParseMargins(std::u16string_view Text);

} // namespace Vaqobjecteditor_ns
