// The level meter drawers: the steps they share and each meter part's values.
#include "Components/VAQPXControls/Core/VAQTFTGui/TFTMeterDrawers.h"

#include "Components/VAQPXControls/Core/VAQTFTGui/GLElemManager.h"
#include "Components/VAQPXControls/Core/VAQTFTGui/TFTGLIntf.h"
#include "VAQData/Core/BlockValue.h"
#include "VAQData/Core/VAQEditObject.h"
#include "VAQData/Properties/VAQPropertyManager.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Intf/TFTIntf.h"

#include <initializer_list>

namespace Vaqpxgl {

using Pxd_ns::IPXObject;
using Pxd_ns::ITFTControl;

namespace meterdraw {

constexpr uint32_t kTypePPM = 4;
constexpr uint32_t kTypeLoudness = 22;
constexpr uint32_t kTypePPM51 = 23;
constexpr uint32_t kTypeVU = 29;

// A colour of the meter: the control's colour of that name, or the palette index without a control.
struct TMeterColour {
    const char16_t* Name;
    int32_t Default;
    uint32_t Role;
};

// What one meter type reads and sets besides its meter part.
struct TMeterLook {
    int32_t Kind;
    TMeterColour Colours[3];
};

constexpr TMeterLook kPPM{kTypePPM,
                          {{u"__color", 17, kGLColorSecond},
                           {u"bottomrangecolor", 33, kGLColorMeterLow},
                           {u"toprangecolor", 34, kGLColorMeterHigh}}};
constexpr TMeterLook kPPM51{kTypePPM51,
                            {{u"__color", 17, kGLColorMain},
                             {u"bottomrangecolor", 33, kGLColorMeterLow},
                             {u"toprangecolor", 34, kGLColorMeterHigh}}};
constexpr TMeterLook kLoudness{kTypeLoudness,
                               {{u"__color", 17, kGLColorSecond},
                                {u"bottomrangecolor", 35, kGLColorMeterLow},
                                {u"toprangecolor", 36, kGLColorMeterHigh}}};
constexpr TMeterLook kVU{
    kTypeVU,
    {{u"__color", 17, kGLColorSecond}, {u"needleA", 24, kGLColorMeterLow}, {u"needleB", 27, kGLColorMeterHigh}}};

// An option of the meter: its 8-bit value when the control has it, else 0.
int32_t Option(ITFTControl* Ctrl, std::u16string_view name) {
    IPXObject* object = Ctrl != nullptr ? Ctrl->AsPXObject() : nullptr;
    Bo_ns::IVAQPropertyManager* props = object != nullptr ? object->AsPropertyManager() : nullptr;
    return props != nullptr && props->HasProperty(name) ? props->GetPropValue<uint8_t>(name) : 0;
}

// The control's label text: its own label, else its name; "Meter" without a control.
UnicodeString Caption(ITFTControl* Ctrl) {
    if (Ctrl == nullptr)
        return u"Meter";
    IPXObject* object = Ctrl->AsPXObject();
    Bo_ns::IVAQEditObject* edit = object != nullptr ? object->AsEditObject() : nullptr;
    Bo_ns::TBBaseStringIntf* label = edit != nullptr ? edit->GetLabelObject() : nullptr;
    UnicodeString text = label != nullptr ? label->GetText() : UnicodeString();
    return text.empty() ? Ctrl->GetName() : text;
}

// The steps every meter shares: element, caption and colours. The element, or null.
TTFTCommonDraw BeginMeter(TTFTControlGLDrawer& drawer, ITFTControl* Ctrl, const Platform::TRect& aRect, uint32_t& aMode,
                          const TMeterLook& look) {
    const std::string caption = TTFTControlGLDrawer::ToUtf8(Caption(Ctrl));
    const TTFTCommonDraw common = drawer.BeginControl(Ctrl, aRect, aMode, look.Kind);
    if (common.Elem == nullptr)
        return common;
    if (IGLText* text = common.Elem->Text())
        text->SetText(caption);
    if (IGLColors* colors = common.Elem->Colors())
        for (const TMeterColour& colour : look.Colours) {
            const int32_t index = Ctrl != nullptr ? Ctrl->GetColorIndex(colour.Name) : colour.Default;
            const uint32_t argb = drawer.GetPaletteColor(index, common.Alpha);
            colors->Set(common.Grey ? ToGrey(argb) : argb, colour.Role);
        }
    return common;
}

} // namespace meterdraw

TGLElemInfo* DrawCtrlPPM(TTFTControlGLDrawer& drawer, ITFTControl* Ctrl, const Platform::TRect& aRect,
                         uint32_t& aMode) {
    const int32_t topRange = meterdraw::Option(Ctrl, u"toprange");
    const int32_t zeroOffset = meterdraw::Option(Ctrl, u"zerooffset");
    const int32_t scale = meterdraw::Option(Ctrl, u"scale");
    uint32_t flags = 0x11;
    if (meterdraw::Option(Ctrl, u"showmono") == 0)
        flags |= 0x2;
    if (meterdraw::Option(Ctrl, u"nocorrelation") == 0)
        flags |= 0x4;
    if (meterdraw::Option(Ctrl, u"noscale") == 0)
        flags |= 0x8;
    const TTFTCommonDraw common = meterdraw::BeginMeter(drawer, Ctrl, aRect, aMode, meterdraw::kPPM);
    if (common.Elem == nullptr)
        return nullptr;
    if (IGLPPMMeter* meter = common.Elem->PPMMeter()) {
        meter->SetStyle(0);
        meter->SetScale(scale);
        meter->SetDisplayFlags(flags);
        meter->SetLevels(500, -1000);
        meter->SetHold(200);
        meter->SetTopRange(topRange);
        meter->SetZeroOffset(zeroOffset);
    }
    return common.Info;
}

TGLElemInfo* DrawCtrlPPM51(TTFTControlGLDrawer& drawer, ITFTControl* Ctrl, const Platform::TRect& aRect,
                           uint32_t& aMode) {
    const int32_t topRange = meterdraw::Option(Ctrl, u"toprange");
    const int32_t zeroOffset = meterdraw::Option(Ctrl, u"zerooffset");
    const int32_t scale = meterdraw::Option(Ctrl, u"scale");
    const TTFTCommonDraw common = meterdraw::BeginMeter(drawer, Ctrl, aRect, aMode, meterdraw::kPPM51);
    if (common.Elem == nullptr)
        return nullptr;
    if (IGLPPM51Meter* meter = common.Elem->PPM51Meter()) {
        meter->SetStyle(0);
        meter->SetScale(scale);
        for (const auto& [channel, level] : {std::pair{0, -900}, {1, -1000}, {4, -850}, {5, -950}, {2, 666}, {3, -888}})
            meter->SetChannelLevel(channel, level);
        meter->SetTopRange(topRange);
        meter->SetZeroOffset(zeroOffset);
    }
    return common.Info;
}

TGLElemInfo* DrawCtrlPPMLU(TTFTControlGLDrawer& drawer, ITFTControl* Ctrl, const Platform::TRect& aRect,
                           uint32_t& aMode) {
    const int32_t scale = meterdraw::Option(Ctrl, u"scaleLU");
    const int32_t mainFunction = meterdraw::Option(Ctrl, u"fct_main");
    const int32_t markFunction = meterdraw::Option(Ctrl, u"fct_triangle");
    const TTFTCommonDraw common = meterdraw::BeginMeter(drawer, Ctrl, aRect, aMode, meterdraw::kLoudness);
    if (common.Elem == nullptr)
        return nullptr;
    if (IGLLoudnessMeter* meter = common.Elem->LoudnessMeter()) {
        meter->SetScale(scale);
        meter->SetLevel(666);
        meter->SetMark(888);
        meter->SetFloor(-128);
        meter->SetMainFunction(mainFunction);
        meter->SetMarkFunction(markFunction);
    }
    return common.Info;
}

TGLElemInfo* DrawCtrlVUMeter(TTFTControlGLDrawer& drawer, ITFTControl* Ctrl, const Platform::TRect& aRect,
                             uint32_t& aMode) {
    const int32_t scale = meterdraw::Option(Ctrl, u"scale");
    const TTFTCommonDraw common = meterdraw::BeginMeter(drawer, Ctrl, aRect, aMode, meterdraw::kVU);
    if (common.Elem == nullptr)
        return nullptr;
    if (IGLPPMMeter* meter = common.Elem->PPMMeter()) {
        meter->SetScale(scale);
        meter->SetLevels(500, -1000);
    }
    return common.Info;
}

void AddMeterDrawers(std::array<TTFTDispatchEntry, TTFTControlGLDrawer::kDispatchRows>& rows) {
    rows[meterdraw::kTypePPM].Drawer = &DrawCtrlPPM;
    rows[meterdraw::kTypeLoudness].Drawer = &DrawCtrlPPMLU;
    rows[meterdraw::kTypePPM51].Drawer = &DrawCtrlPPM51;
    rows[meterdraw::kTypeVU].Drawer = &DrawCtrlVUMeter;
}

} // namespace Vaqpxgl
