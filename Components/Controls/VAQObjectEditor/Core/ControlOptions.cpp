// The control options of a property editor and the readers of the definition's layout texts.
#include "Components/Controls/VAQObjectEditor/Core/ControlOptions.h"

#include "VAQData/Properties/VAQProperty.h"
#include "VAQData/Properties/VAQPropertyDecl.h"

#include <algorithm>

namespace Vaq_ctrls {

using namespace Bo_ns;

TControlOptions::TControlOptions() : TVAQPropertyManager(nullptr), IVAQClass(static_cast<TVAQClassInfo*>(nullptr)) {}

void TControlOptions::ClearOptions() {
    DeleteDynaPropGroup(CtrlOptionsGroupName);
}

uint16_t TControlOptions::OptionsGroup() {
    return AddDynaPropGroup(CtrlOptionsGroupName, CtrlOptionsGroupNumber);
}

namespace {

// The option's property: null when an option of that name is declared otherwise. Fresh: the options hold no property
// yet and the names declared in a row differ, so there is no declaration of the name to look up.
TVAQPropertyRef Declare(TControlOptions& Options, std::u16string_view Name, TPropPart<ttyp> Type, uint16_t Group,
                        bool Fresh) {
    TVAQPropertyInfoTypesEx Info = PropHeld(UnicodeString(Name), Type);
    return Options.AddDynaProp(Info, Group, !Fresh);
}

TVAQPropertyRef Declare(TControlOptions& Options, std::u16string_view Name, TPropPart<ttyp> Type) {
    return Declare(Options, Name, Type, Options.OptionsGroup(), false);
}

} // namespace

void TControlOptions::WriteDefault(const TVAQPropertyRef& Declared, std::u16string_view Name,
                                   const TVAQPropertyData& Default) {
    // A default of the declared type needs no conversion: it goes into the property just declared, unless the write
    // is to be recorded or the name was declared with another type.
    if (Declared.IsValid() && !FRecording)
        Declared->SetValue(Default);
    else
        WritePropValue(Name, Default);
}

void TControlOptions::DeclareUInt8(std::u16string_view Name, uint8_t Default) {
    WriteDefault(Declare(*this, Name, ttypUInt8), Name, TVAQPropertyData(Default));
}

void TControlOptions::DeclareUInt32(std::u16string_view Name, uint32_t Default) {
    WriteDefault(Declare(*this, Name, ttypUInt32), Name, TVAQPropertyData(Default));
}

void TControlOptions::DeclareInt32(std::u16string_view Name, int32_t Default) {
    WriteDefault(Declare(*this, Name, ttypInt32), Name, TVAQPropertyData(Default));
}

void TControlOptions::DeclareText(std::u16string_view Name, std::u16string_view Default) {
    WriteDefault(Declare(*this, Name, ttypText127), Name, TVAQPropertyData(Default));
}

void TControlOptions::DeclareBaseOptions() {
    const uint16_t group = OptionsGroup();
    const bool fresh = GetPropertyList().size() == 0;
    const auto declare = [&](std::u16string_view Name, TPropPart<ttyp> Type, const TVAQPropertyData& Default) {
        WriteDefault(Declare(*this, Name, Type, group, fresh), Name, Default);
    };
    declare(OptForceVisible, ttypUInt8, TVAQPropertyData(uint8_t{0}));
    declare(OptMsgID, ttypUInt32, TVAQPropertyData(uint32_t{0}));
    declare(OptPickProperty, ttypUInt32, TVAQPropertyData(NoPickProperty));
    declare(OptLabelSize, ttypInt32, TVAQPropertyData(int32_t{-1}));
    declare(OptUseLabelData, ttypText127, TVAQPropertyData(std::u16string_view(u"")));
    declare(OptLabelAlign, ttypText127, TVAQPropertyData(std::u16string_view(u"jfLeft")));
}

void TControlOptions::BeginRecording() {
    FWritten.clear();
    FRecording = true;
}

std::vector<UnicodeString> TControlOptions::EndRecording() {
    FRecording = false;
    std::vector<UnicodeString> written;
    written.swap(FWritten);
    return written;
}

int32_t TControlOptions::WritePropValue(std::u16string_view Name, const TVAQPropertyData& Value) {
    // The "Options" text assigns texts; an option holding a number takes the text's number (0 when it names none),
    // never the text itself, which the number would read as garbage.
    if (Value.GetKind() == pdkText || Value.GetKind() == pdkString) {
        const TVAQPropertyRef held = FindProperty(Name, false);
        TVAQPropertyData current;
        if (held.IsValid())
            held->GetValue(current);
        const uint16_t kind = current.GetKind();
        if (kind != pdkEmpty && kind != pdkText && kind != pdkString && kind != pdkObject && kind != pdkPointer) {
            const char16_t* chars = Value.AsText();
            const int number = chars != nullptr ? StrToIntDef(Trim(chars), 0) : 0;
            return WritePropValue(Name, TVAQPropertyData(int32_t{number}));
        }
    }
    const int32_t result = TVAQPropertyManager::WritePropValue(Name, Value);
    if (FRecording && result != prNoProperty) {
        const TVAQPropertyRef ref = FindProperty(Name, false);
        const UnicodeString name = ref.IsValid() ? ref->GetDescription().GetName() : UnicodeString(Name);
        if (std::find(FWritten.begin(), FWritten.end(), name) == FWritten.end())
            FWritten.push_back(name);
    }
    return result;
}

} // namespace Vaq_ctrls

namespace Vaqobjecteditor_ns {

TLabelAlign LabelAlignFromText(std::u16string_view Text) {
    const UnicodeString upper = UnicodeString(Text).UpperCase();
    if (upper == u"JFRIGHT")
        return TLabelAlign::Right;
    if (upper == u"JFCENTER")
        return TLabelAlign::Center;
    return TLabelAlign::Left;
}

std::array<int32_t, 4> ParseMargins(std::u16string_view Text) {
    std::array<int32_t, 4> margins{0, 0, 0, 0};
    if (Text.empty())
        return margins;
    size_t start = 0;
    for (size_t index = 0; index < margins.size(); ++index) {
        const size_t comma = Text.find(u',', start);
        const std::u16string_view part =
            Text.substr(start, comma == std::u16string_view::npos ? std::u16string_view::npos : comma - start);
        margins[index] = StrToIntDef(UnicodeString(part).Trim(), 0);
        if (comma == std::u16string_view::npos)
            break;
        start = comma + 1;
    }
    return margins;
}

} // namespace Vaqobjecteditor_ns
