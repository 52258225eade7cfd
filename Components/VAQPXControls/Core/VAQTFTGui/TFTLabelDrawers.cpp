// The label, button and automatic display drawers.
#include "Components/VAQPXControls/Core/VAQTFTGui/TFTLabelDrawers.h"

#include "Components/VAQPXControls/Core/VAQTFTGui/GLElemManager.h"
#include "Components/VAQPXControls/Core/VAQTFTGui/TFTGLIntf.h"
#include "VAQData/Core/BlockValue.h"
#include "VAQData/Core/VAQEditObject.h"
#include "VAQData/Properties/VAQPropertyManager.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Intf/KeyIntf.h"
#include "VAQPXData/Intf/TFTIntf.h"

#include <optional>
#include <string>

namespace Vaqpxgl {

using Pxd_ns::IPXObject;
using Pxd_ns::ITFTControl;

namespace labeldraw {

constexpr uint32_t kTypeLabel = 1;
constexpr uint32_t kTypeButton = 2;
constexpr uint32_t kTypeDisplayAuto = 7;
constexpr int32_t kLabelColorIndex = 24;
constexpr int32_t kButtonColorIndex = 1;
constexpr int32_t kDelegateColorIndex = 16;
constexpr uint32_t kSecondColor = 0xFF000000;
constexpr float kShape = 1.2f;

// The references of the automatic display, one line each after "functionid".
constexpr const char16_t* kDisplayLines[] = {u"timerid",       u"LastLdtChSnap", u"selid",          u"FPDelayNr",
                                             u"R128Momentary", u"R128Short",     u"R128Integrated", u"R128LRA"};

Bo_ns::IVAQPropertyManager* PropsOf(IPXObject* object) {
    return object != nullptr ? object->AsPropertyManager() : nullptr;
}

// The text of the object's own label; empty when it has none.
UnicodeString OwnLabel(IPXObject* object) {
    Bo_ns::IVAQEditObject* edit = object != nullptr ? object->AsEditObject() : nullptr;
    Bo_ns::TBBaseStringIntf* label = edit != nullptr ? edit->GetLabelObject() : nullptr;
    return label != nullptr ? label->GetText() : UnicodeString();
}

// A 32-bit property; 0 when the object lacks it (the missing-value marker would read as set).
int32_t ReadInt(Bo_ns::IVAQPropertyManager* props, std::u16string_view name) {
    return props != nullptr && props->HasProperty(name) ? props->GetPropValue<int32_t>(name) : 0;
}

// A flag read only when the object has it.
std::optional<bool> ReadFlag(Bo_ns::IVAQPropertyManager* props, std::u16string_view name) {
    if (props == nullptr || !props->HasProperty(name))
        return std::nullopt;
    return props->GetPropValue<bool>(name);
}

uint32_t Colour(TTFTControlGLDrawer& drawer, const TTFTCommonDraw& common, int32_t index) {
    const uint32_t colour = index == -1 ? 0xFFFFFFFFu : drawer.GetPaletteColor(index, common.Alpha);
    return common.Grey ? ToGrey(colour) : colour;
}

// Text, layout, shape and the two flag parts, as labels and buttons set them.
void SetFace(IGLElem* elem, const std::string& text, int32_t layout, bool target, int32_t index) {
    if (IGLText* part = elem->Text()) {
        part->SetText(text);
        part->SetLayout(layout);
    }
    if (IGLShape* shape = elem->Shape())
        shape->Set(kShape);
    if (IGLFlag* flag = elem->ColorTarget())
        flag->Set(target);
    if (IGLFlag* flag = elem->ColorEnabled())
        flag->Set(index != 0);
}

} // namespace labeldraw

TGLElemInfo* DrawCtrlLabel(TTFTControlGLDrawer& drawer, ITFTControl* Ctrl, const Platform::TRect& aRect,
                           uint32_t& aMode, const UnicodeString& caption) {
    IPXObject* object = Ctrl != nullptr ? Ctrl->AsPXObject() : nullptr;
    Bo_ns::IVAQPropertyManager* props = labeldraw::PropsOf(object);
    const UnicodeString own = labeldraw::OwnLabel(object);
    const std::string text = TTFTControlGLDrawer::ToUtf8(own.empty() ? caption : own);
    const int32_t index = props != nullptr && props->HasProperty(u"__color") ? Ctrl->GetColorIndex(u"__color")
                                                                             : labeldraw::kLabelColorIndex;
    bool target = labeldraw::ReadFlag(props, u"ColorForText").value_or(false) ||
                  labeldraw::ReadFlag(props, u"ColorForBackground").value_or(false);
    if (Ctrl != nullptr && Ctrl->GetElemType() == labeldraw::kTypeDisplayAuto)
        target = !target;
    const int32_t layout = labeldraw::ReadInt(props, u"textlayout");

    const TTFTCommonDraw common = drawer.BeginControl(Ctrl, aRect, aMode, kGLElemLabel);
    if (common.Elem == nullptr)
        return nullptr;
    common.Elem->SetFontSize(common.FontSize);
    if (IGLColors* colors = common.Elem->Colors()) {
        colors->Set(labeldraw::Colour(drawer, common, index), kGLColorMain);
        colors->Set(common.Grey ? ToGrey(labeldraw::kSecondColor) : labeldraw::kSecondColor, kGLColorSecond);
    }
    labeldraw::SetFace(common.Elem, text, layout, target, index);
    return common.Info;
}

TGLElemInfo* DrawCtrlButton(TTFTControlGLDrawer& drawer, ITFTControl* Ctrl, const Platform::TRect& aRect,
                            uint32_t& aMode, const UnicodeString& caption) {
    IPXObject* object = Ctrl != nullptr ? Ctrl->AsPXObject() : nullptr;
    Bo_ns::IVAQPropertyManager* props = labeldraw::PropsOf(object);
    Pxd_ns::IKey* key = Ctrl != nullptr ? Ctrl->GetKey() : nullptr;
    IPXObject* keyObject = key != nullptr ? key->AsPXObject() : nullptr;
    Bo_ns::IVAQPropertyManager* keyProps = labeldraw::PropsOf(keyObject);
    const UnicodeString own = labeldraw::OwnLabel(keyObject);
    const std::string text = TTFTControlGLDrawer::ToUtf8(own.empty() ? caption : own);
    const bool displayOnly = labeldraw::ReadInt(props, u"Displayonly") != 0;
    const bool delegate = labeldraw::ReadInt(props, u"DelegateColor") != 0;
    int32_t index = labeldraw::kButtonColorIndex;
    if (key != nullptr)
        index =
            displayOnly && delegate ? labeldraw::kDelegateColorIndex : static_cast<int32_t>(key->GetColor(0) & 0xFF);
    bool target = key != nullptr ? labeldraw::ReadFlag(keyProps, u"ColorBG").value_or(false) : true;
    if (displayOnly)
        target = !target;
    const int32_t layout = labeldraw::ReadInt(props, u"textlayout");

    const TTFTCommonDraw common = drawer.BeginControl(Ctrl, aRect, aMode, displayOnly ? kGLElemLabel : kGLElemButton);
    if (common.Elem == nullptr)
        return nullptr;
    common.Elem->SetFontSize(TTFTControlGLDrawer::GetFontSize(keyObject));
    if (IGLColors* colors = common.Elem->Colors())
        colors->Set(labeldraw::Colour(drawer, common, index), kGLColorMain);
    labeldraw::SetFace(common.Elem, text, layout, target, index);
    if (labeldraw::ReadFlag(keyProps, u"AuthGroups").value_or(false))
        aMode |= kTFTModeHighlight;
    return common.Info;
}

TGLElemInfo* DrawCtrlDisplayAuto(TTFTControlGLDrawer& drawer, ITFTControl* Ctrl, const Platform::TRect& aRect,
                                 uint32_t& aMode) {
    Bo_ns::IVAQPropertyManager* props = Ctrl != nullptr ? labeldraw::PropsOf(Ctrl->AsPXObject()) : nullptr;
    UnicodeString text = u"(none)";
    if (Ctrl != nullptr) {
        text = props != nullptr ? props->GetPropText(u"functionid", nullptr, u"") : UnicodeString();
        for (const char16_t* name : labeldraw::kDisplayLines)
            if (props != nullptr && props->HasProperty(name))
                text += u"\\" + props->GetPropText(name, nullptr, u"");
    }
    return DrawCtrlLabel(drawer, Ctrl, aRect, aMode, text);
}

void AddLabelDrawers(std::array<TTFTDispatchEntry, TTFTControlGLDrawer::kDispatchRows>& rows) {
    rows[labeldraw::kTypeLabel].Drawer = [](TTFTControlGLDrawer& d, ITFTControl* c, const Platform::TRect& r,
                                            uint32_t& m) { return DrawCtrlLabel(d, c, r, m, UnicodeString()); };
    rows[labeldraw::kTypeButton].Drawer = [](TTFTControlGLDrawer& d, ITFTControl* c, const Platform::TRect& r,
                                             uint32_t& m) { return DrawCtrlButton(d, c, r, m, u"Button"); };
    rows[labeldraw::kTypeDisplayAuto].Drawer = &DrawCtrlDisplayAuto;
}

} // namespace Vaqpxgl
