// The recording parts of filter graphs and analogue clocks.
#include "Components/VAQPXControls/Core/VAQTFTGui/TFTGLGraphParts.h"

namespace Vaqpxgl {

void TGLSceneFilterGraph::SetBand(uint32_t band, uint32_t value) {
    if (band < kBands)
        values_[band] = value;
    Record({kGLOpFilterSetBand, {double(band), double(value)}, {}});
}

void TGLSceneFilterGraph::SetBandColor(uint32_t band, uint32_t argb) {
    if (band < kBands)
        colors_[band] = argb;
    Record({kGLOpFilterSetBandColor, {double(band), double(argb)}, {}});
}

void TGLSceneFilterGraph::SetDisplayOnly(bool on) {
    displayOnly_ = on;
    Record({kGLOpFilterSetDisplayOnly, {on ? 1.0 : 0.0}, {}});
}

void TGLSceneAnalogClock::SetWeekdayName(uint32_t index, std::string_view utf8) {
    if (index < kWeekdays)
        names_[index].assign(utf8);
    Record({kGLOpClockSetWeekdayName, {double(index)}, std::string(utf8)});
}

void TGLSceneAnalogClock::SetDate(uint16_t year, uint8_t month, uint8_t day, uint8_t weekday) {
    date_ = TDate{year, month, day, weekday};
    Record({kGLOpClockSetDate, {double(year), double(month), double(day), double(weekday)}, {}});
}

void TGLSceneAnalogClock::SetTime(uint8_t hour, uint8_t minute, uint8_t second) {
    time_ = TTime{hour, minute, second};
    Record({kGLOpClockSetTime, {double(hour), double(minute), double(second)}, {}});
}

void TGLSceneAnalogClock::SetClockFormat(uint32_t value) {
    clockFormat_ = value;
    Record({kGLOpClockSetClockFormat, {double(value)}, {}});
}

void TGLSceneAnalogClock::SetDateFormat(uint32_t value) {
    dateFormat_ = value;
    Record({kGLOpClockSetDateFormat, {double(value)}, {}});
}

void TGLSceneAnalogClock::SetOptions(uint32_t value) {
    options_ = value;
    Record({kGLOpClockSetOptions, {double(value)}, {}});
}

const std::string& TGLSceneAnalogClock::GetWeekdayName(uint32_t index) const {
    static const std::string none;
    return index < kWeekdays ? names_[index] : none;
}

} // namespace Vaqpxgl
