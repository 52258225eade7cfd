// The per-type drawers of parameter displays, encoders, aux sends, compressors and up/down controls: their
// elements, colours, texts and the values of their type-specific parts.
#include "Components/VAQPXControls/Core/VAQTFTGui/TFTParamDrawers.h"

#include "Components/VAQPXControls/Core/VAQTFTGui/GLElemManager.h"
#include "Components/VAQPXControls/Core/VAQTFTGui/TFTGLIntf.h"
#include "Platform/Encoding.h"
#include "Platform/Format.h"
#include "VAQData/Properties/VAQPropertyManager.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Intf/TFTIntf.h"

namespace Vaqpxgl {

using Pxd_ns::ITFTControl;

namespace pdraw {

// Colour indexes used without a control.
constexpr int32_t kEncoderColor = 17;
constexpr int32_t kCompressorColor = 24;
constexpr int32_t kCompressorTopRange = 27;
constexpr int32_t kCompressorScale = 17;
constexpr int32_t kUpDownColor = 7;

void SetMainColour(IGLElem* elem, uint32_t argb) {
    if (IGLColors* colors = elem->Colors())
        colors->Set(argb, kGLColorMain);
}

void SetText(IGLText* text, std::string_view utf8) {
    if (text != nullptr)
        text->SetText(utf8);
}

// Both parameter displays: they differ only by the touch flag.
TGLElemInfo* DrawParamDisplay(TTFTControlGLDrawer& drawer, ITFTControl* Ctrl, const Platform::TRect& aRect,
                              uint32_t& aMode, bool touch) {
    Bo_ns::IVAQPropertyManager* props = GetControlProps(Ctrl);
    const uint8_t function = ControlHasProp(props, u"function") ? props->GetPropValue<uint8_t>(u"function") : 0;
    const TTFTCommonDraw common = drawer.BeginControl(Ctrl, aRect, aMode, kGLElemParamDisplay);
    if (common.Info == nullptr)
        return nullptr;
    common.Elem->SetFontSize(common.FontSize);
    SetMainColour(common.Elem, GetNamedColor(drawer, Ctrl, u"__color", kEncoderColor, common));
    if (IGLParamDisplay* part = common.Elem->ParamDisplay()) {
        part->SetTouch(touch);
        part->SetFunction(function, 0, "");
    }
    return common.Info;
}

} // namespace pdraw

// Helpers are named in full: in a unity build other files' helpers share this namespace.

int32_t EncoderElemKind(ITFTControl* Ctrl) {
    Bo_ns::IVAQPropertyManager* props = GetControlProps(Ctrl);
    return ControlHasProp(props, u"newstyle") && props->GetPropValue<int32_t>(u"newstyle") == 0 ? kGLElemAuxOldStyle
                                                                                                : kGLElemAuxNewStyle;
}

std::string EncoderFunctionText(const UnicodeString& text) {
    const std::string narrow = Platform::Utf16ToCp1252(text);
    return Platform::Utf16ToUtf8(Platform::Cp1252ToUtf16(narrow));
}

TGLElemInfo* DrawCtrlParamDisplay(TTFTControlGLDrawer& drawer, ITFTControl* Ctrl, const Platform::TRect& aRect,
                                  uint32_t& aMode) {
    return pdraw::DrawParamDisplay(drawer, Ctrl, aRect, aMode, false);
}

TGLElemInfo* DrawCtrlParamDisplayTouch(TTFTControlGLDrawer& drawer, ITFTControl* Ctrl, const Platform::TRect& aRect,
                                       uint32_t& aMode) {
    return pdraw::DrawParamDisplay(drawer, Ctrl, aRect, aMode, true);
}

TGLElemInfo* DrawCtrlEncoder(TTFTControlGLDrawer& drawer, ITFTControl* Ctrl, const Platform::TRect& aRect,
                             uint32_t& aMode) {
    const TTFTCommonDraw common = drawer.BeginControl(Ctrl, aRect, aMode, EncoderElemKind(Ctrl));
    if (common.Info == nullptr)
        return nullptr;
    common.Elem->SetFontSize(common.FontSize);
    pdraw::SetMainColour(common.Elem, GetNamedColor(drawer, Ctrl, u"__color", pdraw::kEncoderColor, common));
    if (IGLEncoder* part = common.Elem->Encoder()) {
        Bo_ns::IVAQPropertyManager* props = GetControlProps(Ctrl);
        std::string function = "None";
        if (Ctrl != nullptr)
            function =
                EncoderFunctionText(props != nullptr ? props->GetPropText(u"function", nullptr, u"") : UnicodeString());
        pdraw::SetText(part->FunctionLine(), function);
        pdraw::SetText(part->ValueLine(), "5");
        pdraw::SetText(part->UnitLine(), "dB");
        part->SetValuePosition(0.7f, 0.5f, 0.0f);
    }
    return common.Info;
}

TGLElemInfo* DrawCtrlEncoderTouch(TTFTControlGLDrawer& drawer, ITFTControl* Ctrl, const Platform::TRect& aRect,
                                  uint32_t& aMode) {
    return DrawCtrlEncoder(drawer, Ctrl, aRect, aMode);
}

TGLElemInfo* DrawCtrlAux(TTFTControlGLDrawer& drawer, ITFTControl* Ctrl, const Platform::TRect& aRect,
                         uint32_t& aMode) {
    // Buses count from 0; a control without a bus shows the first, as the preview does. The sum wraps in 32 bits.
    Bo_ns::IVAQPropertyManager* props = GetControlProps(Ctrl);
    const uint32_t bus = (ControlHasProp(props, u"AuxBusNr") ? props->GetPropValue<uint32_t>(u"AuxBusNr") : 0u) + 1u;
    const std::string label = Platform::Format(u"Aux %u", bus).ToUtf8();
    const TTFTCommonDraw common = drawer.BeginControl(Ctrl, aRect, aMode, EncoderElemKind(Ctrl));
    if (common.Info == nullptr)
        return nullptr;
    common.Elem->SetFontSize(common.FontSize);
    pdraw::SetText(common.Elem->Text(), label);
    pdraw::SetMainColour(common.Elem, GetNamedColor(drawer, Ctrl, u"__color", pdraw::kEncoderColor, common));
    if (IGLAux* part = common.Elem->Aux()) {
        part->SetSetting(1, 1);
        part->SetSetting(4, bus);
        part->SetSetting(2, -2300);
        part->SetSetting(3, 0);
    }
    if (IGLEncoder* part = common.Elem->Encoder()) {
        pdraw::SetText(part->FunctionLine(), Ctrl != nullptr ? label : std::string("Aux"));
        pdraw::SetText(part->ValueLine(), "-5");
        pdraw::SetText(part->UnitLine(), "dB");
        part->SetValuePosition(0.3f, 0.5f, 0.0f);
    }
    return common.Info;
}

TGLElemInfo* DrawCtrlAuxTouch(TTFTControlGLDrawer& drawer, ITFTControl* Ctrl, const Platform::TRect& aRect,
                              uint32_t& aMode) {
    return DrawCtrlAux(drawer, Ctrl, aRect, aMode);
}

TGLElemInfo* DrawCtrlBtnList(TTFTControlGLDrawer& drawer, ITFTControl* Ctrl, const Platform::TRect& aRect,
                             uint32_t& aMode) {
    return drawer.DrawUnknownControl(Ctrl, aRect, aMode);
}

TGLElemInfo* DrawCtrlCompressor(TTFTControlGLDrawer& drawer, ITFTControl* Ctrl, const Platform::TRect& aRect,
                                uint32_t& aMode) {
    // A control without "opt7" has the option off, as the preview does.
    Bo_ns::IVAQPropertyManager* props = GetControlProps(Ctrl);
    const uint32_t option = ControlHasProp(props, u"opt7") ? props->GetPropValue<uint32_t>(u"opt7") : 0u;
    const TTFTCommonDraw common = drawer.BeginControl(Ctrl, aRect, aMode, kGLElemCompressor);
    if (common.Info == nullptr)
        return nullptr;
    if (IGLColors* colors = common.Elem->Colors()) {
        colors->Set(GetNamedColor(drawer, Ctrl, u"__color", pdraw::kCompressorColor, common), kGLColorMain);
        colors->Set(GetNamedColor(drawer, Ctrl, u"scalecolor", pdraw::kCompressorScale, common), kGLColorSecond);
        colors->Set(GetNamedColor(drawer, Ctrl, u"toprangecolor", pdraw::kCompressorTopRange, common),
                    kGLColorTopRange);
    }
    if (IGLCompressor* part = common.Elem->Compressor()) {
        part->SetValue(-666);
        part->SetOptionFlag(option != 0);
    }
    return common.Info;
}

TGLElemInfo* DrawCtrlUpDown(TTFTControlGLDrawer& drawer, ITFTControl* Ctrl, const Platform::TRect& aRect,
                            uint32_t& aMode) {
    const UnicodeString label = Ctrl != nullptr ? Ctrl->GetName() : UnicodeString(u"(Updown)");
    Bo_ns::IVAQPropertyManager* props = GetControlProps(Ctrl);
    const bool background =
        ControlHasProp(props, u"colorforbackground") && props->GetPropValue<uint8_t>(u"colorforbackground") != 0;
    const TTFTCommonDraw common = drawer.BeginControl(Ctrl, aRect, aMode, kGLElemUpDown);
    if (common.Info == nullptr)
        return nullptr;
    common.Elem->SetFontSize(common.FontSize);
    pdraw::SetText(common.Elem->Text(), TTFTControlGLDrawer::ToUtf8(label));
    pdraw::SetMainColour(common.Elem, GetNamedColor(drawer, Ctrl, u"__color", pdraw::kUpDownColor, common));
    if (IGLFlag* flag = common.Elem->BackgroundFlag())
        flag->Set(background);
    return common.Info;
}

void AddParamDrawers(std::array<TTFTDispatchEntry, TTFTControlGLDrawer::kDispatchRows>& rows) {
    const std::pair<uint32_t, TTFTTypeDrawer> drawers[] = {
        {10, &DrawCtrlParamDisplay}, {11, &DrawCtrlEncoder},  {12, &DrawCtrlAux},
        {13, &DrawCtrlCompressor},   {14, &DrawCtrlUpDown},   {16, &DrawCtrlParamDisplayTouch},
        {17, &DrawCtrlEncoderTouch}, {18, &DrawCtrlAuxTouch}, {19, &DrawCtrlBtnList},
        {30, &DrawCtrlEncoder},      {31, &DrawCtrlEncoder},
    };
    for (const auto& [type, drawer] : drawers)
        rows[type].Drawer = drawer;
}

} // namespace Vaqpxgl
