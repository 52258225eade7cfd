// The filter and dynamics graph drawers, the analogue clock drawer and the timer drawn as a label.
#include "Components/VAQPXControls/Core/VAQTFTGui/TFTGraphDrawers.h"

#include "Components/VAQPXControls/Core/VAQTFTGui/GLElemManager.h"
#include "Components/VAQPXControls/Core/VAQTFTGui/TFTGLIntf.h"
#include "Components/VAQPXControls/Core/VAQTFTGui/TFTLabelDrawers.h"
#include "VAQData/Properties/VAQPropertyManager.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Intf/TFTIntf.h"

#include <algorithm>
#include <limits>
#include <string>

namespace Vaqpxgl {

using Pxd_ns::IPXObject;
using Pxd_ns::ITFTControl;

namespace graphdraw {

constexpr uint32_t kTypeClock = 3;
constexpr uint32_t kTypeTimer = 5;
constexpr uint32_t kTypeFilter = 8;
constexpr uint32_t kTypeDynamics = 9;
constexpr uint32_t kTypeFilterTouch = 32;
constexpr uint32_t kTypeDynamicsTouch = 33;
constexpr int32_t kGraphColorIndex = 17;
constexpr uint32_t kColorFill = 1;

// The colour property of each band of the filter graph.
constexpr const char16_t* kBandColors[7] = {u"EQ1color",      u"EQ2color",      u"EQ3color", u"EQ4color",
                                            u"VarFilt1color", u"VarFilt2color", u"Subscolor"};

// The weekday names of the scheme in the order they are set, with the clock's index of each (0 = Sunday).
struct TWeekday {
    const char16_t* Name;
    uint32_t Index;
};
constexpr TWeekday kWeekdays[7] = {{u"mon", 1}, {u"tue", 2}, {u"wed", 3}, {u"thu", 4},
                                   {u"fri", 5}, {u"sat", 6}, {u"sun", 0}};

// A value held to the range of an 8-bit or 16-bit field of the clock part.
template <typename T>
T Field(int32_t value) {
    return static_cast<T>(std::clamp<int32_t>(value, 0, std::numeric_limits<T>::max()));
}

} // namespace graphdraw

TGLElemInfo* DrawCtrlFilterGraph(TTFTControlGLDrawer& drawer, ITFTControl* Ctrl, const Platform::TRect& aRect,
                                 uint32_t& aMode) {
    Bo_ns::IVAQPropertyManager* props = GetControlProps(Ctrl);
    const TTFTCommonDraw common = drawer.BeginControl(Ctrl, aRect, aMode, kGLElemFilterGraph);
    // The band colours are never greyed: the main colour as the palette gives it, before greying.
    TTFTCommonDraw plain = common;
    plain.Grey = false;
    const uint32_t main = GetNamedColor(drawer, Ctrl, u"__color", graphdraw::kGraphColorIndex, plain);
    uint32_t bands[7];
    for (uint32_t band = 0; band < 7; ++band) {
        if (Ctrl == nullptr) {
            bands[band] = main;
            continue;
        }
        const int32_t index = Ctrl->GetColorIndex(graphdraw::kBandColors[band]);
        bands[band] = index == 0 ? 0 : drawer.GetPaletteColor(index, common.Alpha);
    }
    // A control lacking "displayonly" reads the 8-bit missing-value marker, which is on.
    const bool displayOnly = Ctrl == nullptr || props == nullptr || props->GetPropValue<uint8_t>(u"displayonly") != 0;
    if (common.Elem == nullptr)
        return nullptr;
    if (IGLColors* colors = common.Elem->Colors())
        colors->Set(common.Grey ? ToGrey(main) : main, kGLColorMain);
    if (IGLFilterGraph* filter = common.Elem->FilterGraph()) {
        for (uint32_t band = 0; band < 7; ++band) {
            filter->SetBandColor(band, bands[band]);
            filter->SetBand(band, kFilterBandValues[band]);
        }
        filter->SetDisplayOnly(displayOnly);
    }
    return common.Info;
}

TGLElemInfo* DrawCtrlDynGraph(TTFTControlGLDrawer& drawer, ITFTControl* Ctrl, const Platform::TRect& aRect,
                              uint32_t& aMode) {
    const TTFTCommonDraw common = drawer.BeginControl(Ctrl, aRect, aMode, kGLElemDynGraph);
    if (common.Elem == nullptr)
        return nullptr;
    if (IGLColors* colors = common.Elem->Colors())
        colors->Set(GetNamedColor(drawer, Ctrl, u"__color", graphdraw::kGraphColorIndex, common), kGLColorMain);
    return common.Info;
}

TGLElemInfo* DrawCtrlAnalogClock(TTFTControlGLDrawer& drawer, ITFTControl* Ctrl, const Platform::TRect& aRect,
                                 uint32_t& aMode) {
    const TTFTCommonDraw common = drawer.BeginControl(Ctrl, aRect, aMode, kGLElemAnalogClock);
    if (common.Elem == nullptr)
        return nullptr;
    if (IGLColors* colors = common.Elem->Colors()) {
        colors->Set(GetNamedColor(drawer, Ctrl, u"__color", 17, common), kGLColorSecond);
        colors->Set(GetNamedColor(drawer, Ctrl, u"colfill", 0, common), graphdraw::kColorFill);
        colors->Set(GetNamedColor(drawer, Ctrl, u"coldot", 17, common), kGLColorMain);
    }
    IGLAnalogClock* clock = common.Elem->AnalogClock();
    if (clock == nullptr)
        return common.Info;
    const TTFTLocalTime now = drawer.GetLocalTime();
    clock->SetDate(graphdraw::Field<uint16_t>(now.Year), graphdraw::Field<uint8_t>(now.Month),
                   graphdraw::Field<uint8_t>(now.Day), graphdraw::Field<uint8_t>(now.Weekday));
    clock->SetTime(graphdraw::Field<uint8_t>(now.Hour), graphdraw::Field<uint8_t>(now.Minute),
                   graphdraw::Field<uint8_t>(now.Second));
    if (Ctrl == nullptr)
        return common.Info;

    // The names and formats are the scheme's of the control's page; without one each reads as missing.
    Pxd_ns::ITFTScheme* scheme = Ctrl->GetScheme();
    IPXObject* schemeObject = scheme != nullptr ? scheme->GetObject() : nullptr;
    Bo_ns::IVAQPropertyManager* schemeProps = schemeObject != nullptr ? schemeObject->AsPropertyManager() : nullptr;
    for (const graphdraw::TWeekday& day : graphdraw::kWeekdays) {
        const UnicodeString name =
            schemeProps != nullptr ? schemeProps->GetPropText(day.Name, nullptr, u"") : UnicodeString();
        clock->SetWeekdayName(day.Index, TTFTControlGLDrawer::ToUtf8(name));
    }
    Bo_ns::IVAQPropertyManager* props = GetControlProps(Ctrl);
    auto read = [](Bo_ns::IVAQPropertyManager* from, std::u16string_view name) {
        return from != nullptr ? from->GetPropValue<uint32_t>(name) : 0x7FFFFFFFu;
    };
    clock->SetOptions(read(props, u"tftoptions"));
    clock->SetClockFormat(read(schemeProps, u"CLOCKFORMAT"));
    clock->SetDateFormat(read(schemeProps, u"DATEFORMAT"));
    return common.Info;
}

TGLElemInfo* DrawCtrlTimer6100(TTFTControlGLDrawer& drawer, ITFTControl* Ctrl, const Platform::TRect& aRect,
                               uint32_t& aMode) {
    return DrawCtrlLabel(drawer, Ctrl, aRect, aMode, u"QL6100 Timer\\(obsolete)");
}

void AddGraphDrawers(std::array<TTFTDispatchEntry, TTFTControlGLDrawer::kDispatchRows>& rows) {
    rows[graphdraw::kTypeClock].Drawer = &DrawCtrlAnalogClock;
    rows[graphdraw::kTypeTimer].Drawer = &DrawCtrlTimer6100;
    rows[graphdraw::kTypeFilter].Drawer = &DrawCtrlFilterGraph;
    rows[graphdraw::kTypeFilterTouch].Drawer = &DrawCtrlFilterGraph;
    rows[graphdraw::kTypeDynamics].Drawer = &DrawCtrlDynGraph;
    rows[graphdraw::kTypeDynamicsTouch].Drawer = &DrawCtrlDynGraph;
}

} // namespace Vaqpxgl
