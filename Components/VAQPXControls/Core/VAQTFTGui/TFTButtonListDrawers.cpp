// The drawers of a single list button (type 20), a display button (21) and a whole button list (24).
#include "Components/VAQPXControls/Core/VAQTFTGui/GLElemManager.h"
#include "Components/VAQPXControls/Core/VAQTFTGui/TFTGLIntf.h"
#include "Components/VAQPXControls/Core/VAQTFTGui/TFTListFaderDrawers.h"
#include "Platform/Format.h"
#include "VAQData/Properties/VAQPropertyManager.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Intf/TFTIntf.h"

#include <algorithm>

namespace Vaqpxgl {

using Pxd_ns::ITFTControl;

namespace buttonlist_detail {

// The 8-bit value of a property, the default when the control lacks it.
uint8_t Byte(Bo_ns::IVAQPropertyManager* props, std::u16string_view name, uint8_t fallback) {
    return ControlHasProp(props, name) ? props->GetPropValue<uint8_t>(name) : fallback;
}

constexpr uint32_t kStateGrey = 0xFF808080;

} // namespace buttonlist_detail

TGLElemInfo* DrawCtrlBtnListBtn(TTFTControlGLDrawer& drawer, ITFTControl* Ctrl, const Platform::TRect& aRect,
                                uint32_t& aMode) {
    Bo_ns::IVAQPropertyManager* props = GetControlProps(Ctrl);
    const std::string label = drawer.ToUtf8(Ctrl != nullptr ? Ctrl->GetName() : UnicodeString(u"(ListCtrl)"));
    const bool background =
        ControlHasProp(props, u"colorforbackground") && props->GetPropValue<uint8_t>(u"colorforbackground") != 0;
    // A list button looks like a button.
    const TTFTCommonDraw common = drawer.BeginControl(Ctrl, aRect, aMode, kGLElemButton);
    if (common.Elem == nullptr)
        return common.Info;
    const uint32_t colour = GetNamedColor(drawer, Ctrl, u"coloron", 17, common);
    IGLElem* elem = common.Elem;
    elem->SetFontSize(common.FontSize);
    if (IGLText* text = elem->Text())
        text->SetText(label);
    if (IGLColors* colors = elem->Colors())
        colors->Set(colour, kGLColorMain);
    if (IGLShape* shape = elem->Shape())
        shape->Set(1.2f);
    if (IGLFlag* flag = elem->BackgroundFlag())
        flag->Set(background);
    return common.Info;
}

TGLElemInfo* DrawCtrlDisplayBtn(TTFTControlGLDrawer& drawer, ITFTControl* Ctrl, const Platform::TRect& aRect,
                                uint32_t& aMode) {
    Bo_ns::IVAQPropertyManager* props = GetControlProps(Ctrl);
    const std::string label = drawer.ToUtf8(Ctrl != nullptr ? Ctrl->GetName() : UnicodeString(u"Meter"));
    // Read without a test: a control lacking the property reads the 8-bit missing marker, which is not 0.
    uint8_t background = 1;
    if (Ctrl != nullptr)
        background = props != nullptr ? props->GetPropValue<uint8_t>(u"colorforbackground") : 0xFF;
    const TTFTCommonDraw common = drawer.BeginControl(Ctrl, aRect, aMode, kGLElemDisplayButton);
    if (common.Elem == nullptr)
        return common.Info;
    const uint32_t colour = GetNamedColor(drawer, Ctrl, u"__color", 26, common);
    IGLElem* elem = common.Elem;
    if (IGLText* text = elem->Text())
        text->SetText(label);
    if (IGLColors* colors = elem->Colors())
        colors->Set(colour, kGLColorMain);
    if (IGLDisplay* display = elem->Display()) {
        display->SetFirst(0, 1);
        display->SetFirst(1, 1);
        display->SetFirst(2, 1);
        display->SetSecond(-2300, 600);
    }
    if (IGLFlag* flag = elem->BackgroundFlag())
        flag->Set(background != 0);
    return common.Info;
}

TGLElemInfo* DrawCtrlBtnList2(TTFTControlGLDrawer& drawer, ITFTControl* Ctrl, const Platform::TRect& aRect,
                              uint32_t& aMode) {
    Bo_ns::IVAQPropertyManager* props = GetControlProps(Ctrl);
    const std::string label =
        drawer.ToUtf8(Ctrl != nullptr ? Platform::Format(u"%s", Ctrl->GetName()) : UnicodeString(u"ButtonList"));
    // A property the control lacks takes the value used without a control, never the 8-bit missing marker (a grid
    // of 255 x 255).
    const uint8_t buttonWidth = buttonlist_detail::Byte(props, u"buttonwidth", 20);
    const uint8_t buttonHeight = buttonlist_detail::Byte(props, u"buttonheight", 10);
    const uint8_t spaceX = buttonlist_detail::Byte(props, u"SpaceX", 1);
    const uint8_t spaceY = buttonlist_detail::Byte(props, u"SpaceY", 1);
    const uint8_t columns = buttonlist_detail::Byte(props, u"buttoncount_x", 3);
    const uint8_t rows = buttonlist_detail::Byte(props, u"buttoncount_Y", 2);
    const bool background = buttonlist_detail::Byte(props, u"colorforbackground", 0) != 0;
    const bool pageNumbers = ControlHasProp(props, u"ShowPageNr") && props->GetPropValue<uint32_t>(u"ShowPageNr") != 0;

    const TTFTCommonDraw common = drawer.BeginControl(Ctrl, aRect, aMode, kGLElemButtonList);
    if (common.Elem == nullptr)
        return common.Info;
    const uint32_t grey = drawer.PassColor(buttonlist_detail::kStateGrey, aMode);
    auto state = [&](const char16_t* name) {
        return ControlHasProp(props, name) ? GetNamedColor(drawer, Ctrl, name, 1, common) : grey;
    };
    const uint32_t main = GetNamedColor(drawer, Ctrl, u"__color", 17, common);
    const uint32_t back = state(u"colorbg");
    const std::array<uint32_t, 3> states = {state(u"coloron"), state(u"coloroff"), state(u"colorinuse")};

    IGLElem* elem = common.Elem;
    elem->SetFontSize(common.FontSize);
    if (IGLText* text = elem->Text())
        text->SetText(label);
    if (IGLColors* colors = elem->Colors()) {
        colors->Set(main, kGLColorSecond);
        colors->Set(back, 0);
    }
    IGLButtonList* list = elem->ButtonList();
    if (list == nullptr)
        return common.Info;
    list->SetButtonSize(buttonWidth, buttonHeight);
    list->SetSpacing(spaceX, spaceY);
    list->SetGrid(columns, rows);
    if (pageNumbers)
        list->SetPageNumbers(1, 2);
    const int32_t count = int32_t{columns} * rows;
    for (int32_t n = 1; n <= count; ++n) {
        list->SetButtonBackground(n, background);
        list->SetButtonFontSize(n, common.FontSize);
        list->SetButtonEnabled(n, true);
        if (n > static_cast<int32_t>(kButtonListStateTexts.size()))
            continue;
        list->SetButtonColor(n, states[static_cast<size_t>((n - 1) % 3)]);
        list->SetButtonEnabled(n, n <= 3);
        list->SetButtonText(n, kButtonListStateTexts[static_cast<size_t>(n - 1)]);
    }
    return common.Info;
}

} // namespace Vaqpxgl
