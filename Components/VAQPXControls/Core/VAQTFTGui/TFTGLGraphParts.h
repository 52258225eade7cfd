// The recording parts of filter graphs and analogue clocks in the TFT scene: TGLSceneFilterGraph (the seven bands'
// colours and values, display-only) and TGLSceneAnalogClock (weekday names, date, time, formats and options).
#pragma once

#include "Components/VAQPXControls/Core/VAQTFTGui/TFTGLScene.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Vaqpxgl {

// Operation numbers of the two parts as they are recorded.
enum : uint32_t {
    kGLOpFilterSetBand = 0,      // values: band, value
    kGLOpFilterSetBandColor = 3, // values: band, colour
    kGLOpFilterSetDisplayOnly = 6,
    kGLOpClockSetWeekdayName = 0, // values: index; text: the name
    kGLOpClockSetDate = 1,        // values: year, month, day, weekday
    kGLOpClockSetTime = 2,        // values: hour, minute, second
    kGLOpClockSetClockFormat = 3,
    kGLOpClockSetDateFormat = 4,
    kGLOpClockSetOptions = 5,
};

class TGLSceneFilterGraph final : public IGLFilterGraph, public TGLCallRecord {
public:
    static constexpr uint32_t kBands = 7;

    explicit TGLSceneFilterGraph(TGLScene& scene) : TGLCallRecord(scene) {}
    // A band outside 0 to 6 is recorded, not kept.
    void SetBand(uint32_t band, uint32_t value) override;
    void SetBandColor(uint32_t band, uint32_t argb) override;
    void SetDisplayOnly(bool on) override;
    // The band's value and colour; none while never set.
    std::optional<uint32_t> GetBand(uint32_t band) const { return band < kBands ? values_[band] : std::nullopt; }
    std::optional<uint32_t> GetBandColor(uint32_t band) const { return band < kBands ? colors_[band] : std::nullopt; }
    bool GetDisplayOnly() const { return displayOnly_; }

private:
    std::array<std::optional<uint32_t>, kBands> values_{};
    std::array<std::optional<uint32_t>, kBands> colors_{};
    bool displayOnly_ = false;
};

class TGLSceneAnalogClock final : public IGLAnalogClock, public TGLCallRecord {
public:
    static constexpr uint32_t kWeekdays = 7;

    struct TDate {
        uint16_t Year = 0;
        uint8_t Month = 0, Day = 0, Weekday = 0;
    };
    struct TTime {
        uint8_t Hour = 0, Minute = 0, Second = 0;
    };

    explicit TGLSceneAnalogClock(TGLScene& scene) : TGLCallRecord(scene) {}
    // An index outside 0 to 6 is recorded, not kept.
    void SetWeekdayName(uint32_t index, std::string_view utf8) override;
    void SetDate(uint16_t year, uint8_t month, uint8_t day, uint8_t weekday) override;
    void SetTime(uint8_t hour, uint8_t minute, uint8_t second) override;
    void SetClockFormat(uint32_t value) override;
    void SetDateFormat(uint32_t value) override;
    void SetOptions(uint32_t value) override;

    const std::string& GetWeekdayName(uint32_t index) const;
    const std::optional<TDate>& GetDate() const { return date_; }
    const std::optional<TTime>& GetTime() const { return time_; }
    std::optional<uint32_t> GetClockFormat() const { return clockFormat_; }
    std::optional<uint32_t> GetDateFormat() const { return dateFormat_; }
    std::optional<uint32_t> GetOptions() const { return options_; }

private:
    std::array<std::string, kWeekdays> names_;
    std::optional<TDate> date_;
    std::optional<TTime> time_;
    std::optional<uint32_t> clockFormat_, dateFormat_, options_;
};

} // namespace Vaqpxgl
