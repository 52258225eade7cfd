// Converters of values written by older versions: the width a value occupies in an older stream and what the number
// read there means today, and the one transformation of a stored value at a hardware-database upgrade.
#pragma once

#include "VAQData/Identifiers/IDScheme.h"

#include <array>
#include <atomic>
#include <cstdint>

namespace Pxd_ns {

// The rules, in the order the converters are created.
enum class TOldDataRule : uint8_t {
    RemoveByte,
    RemoveWord,
    DeviceIDToByte,
    FaderChToWord,
    SelectorToWord,
    SubscriberToWord,
    ResourceToWord,
    TalkMemberToByte,
    SelSrcListOffset,
    ViewToWord,
    LevelDetectToWord,
    TimerToByte,
    ConvertPotID,
    DefaultDimLevel,
    FontOptions,
    KeyFunctions,
    ConvertTFTViewGroups,
    PFaderRange,
    LayerSelect,
    TFTRasterX,
    TFTRasterY,
    KbModeToByte,
    BusNumberToByte,
    DSPDeviceNr,
    MeterPointsToByte,
    ConvertFixedProc,
    ConvertVCAFaderNr,
    InitAutomixGroup,
    AnyOld2Word,
};
inline constexpr size_t OldDataRuleCount = 29;

// Data versions: four bytes from the high byte down.
inline constexpr uint32_t DataVersion8_0 = 0x07630000;   // 7.99.0.0, the first data of today's widths
inline constexpr uint32_t DataVersion9_0 = 0x08630000;   // 8.99.0.0
inline constexpr uint32_t DataVersion9_100 = 0x09640000; // 9.100.0.0, two-byte raster values
inline constexpr uint32_t HWDBVersion7_63 = 0x073F0000;  // 7.63.0.0, the finer TFT raster
// The highest value of the raster types.
inline constexpr int32_t TFTRasterMax = 500;

// One converter: stateless apart from its rule and size code, so any reader thread may use it.
class TOldDataConverter final : public Bo_ns::TItemIDConverter {
public:
    TOldDataConverter(TOldDataRule Rule, uint8_t Kind) : TItemIDConverter(Kind), FRule(Rule) {}

    uint8_t GetStorageKind(Bo_ns::TBlockFilter* Filter, Bo_ns::IBlockObject* Object) const override;
    uint32_t GetStorageSize(Bo_ns::TBlockFilter* Filter, Bo_ns::IBlockObject* Object) const override;
    uint32_t ConvertValue(Bo_ns::TBlockFilter* Filter, Bo_ns::IBlockObject* Object, uint32_t Value) const override;
    void UpgradeValue(Bo_ns::IDataUpgradeInfo* Info, Bo_ns::IVAQPropertyIntern* Property) const override;
    UnicodeString Describe(int32_t Aspect) const override;

    TOldDataRule GetRule() const noexcept { return FRule; }

private:
    // The width and the value when the stream's data version may be old.
    uint8_t OldStorageKind(Bo_ns::TBlockFilter* Filter, Bo_ns::IBlockObject* Object) const;
    uint32_t OldValue(Bo_ns::TBlockFilter* Filter, Bo_ns::IBlockObject* Object, uint32_t Value) const;

    const TOldDataRule FRule;
};

// Every converter, in creation order; created on first use and at program start, never changed.
const std::array<TOldDataConverter, OldDataRuleCount>& OldDataConverters();
const TOldDataConverter& OldDataConverter(TOldDataRule Rule);

// The scheme whose default replaces 0 in the rules that say so (the default dim level and the fixed
// processing); the registry of named data types names it once before any stream is read.
// Without one the value stays.
void SetOldDataDefaultScheme(TOldDataRule Rule, const Bo_ns::TObjectIDSchema* Schema) noexcept;
const Bo_ns::TObjectIDSchema* GetOldDataDefaultScheme(TOldDataRule Rule) noexcept;

// The named converters.
inline const TOldDataConverter& V8_0_0_REMOVE_BYTE() {
    return OldDataConverter(TOldDataRule::RemoveByte);
}
inline const TOldDataConverter& V8_0_0_REMOVE_WORD() {
    return OldDataConverter(TOldDataRule::RemoveWord);
}
inline const TOldDataConverter& V8_0_0_DeviceIDToByte() {
    return OldDataConverter(TOldDataRule::DeviceIDToByte);
}
inline const TOldDataConverter& V8_0_0_FaderChToWord() {
    return OldDataConverter(TOldDataRule::FaderChToWord);
}
inline const TOldDataConverter& V8_0_0_SelectorToWord() {
    return OldDataConverter(TOldDataRule::SelectorToWord);
}
inline const TOldDataConverter& V8_0_0_SubscriberToWord() {
    return OldDataConverter(TOldDataRule::SubscriberToWord);
}
inline const TOldDataConverter& V8_0_0_ResourceToWord() {
    return OldDataConverter(TOldDataRule::ResourceToWord);
}
inline const TOldDataConverter& V8_0_0_TalkMemberToByte() {
    return OldDataConverter(TOldDataRule::TalkMemberToByte);
}
inline const TOldDataConverter& V8_0_0_SelSrcListOffset() {
    return OldDataConverter(TOldDataRule::SelSrcListOffset);
}
inline const TOldDataConverter& V8_0_0_ViewToWord() {
    return OldDataConverter(TOldDataRule::ViewToWord);
}
inline const TOldDataConverter& V8_0_0_LevelDetectToWord() {
    return OldDataConverter(TOldDataRule::LevelDetectToWord);
}
inline const TOldDataConverter& V8_0_0_TimerToByte() {
    return OldDataConverter(TOldDataRule::TimerToByte);
}
inline const TOldDataConverter& V8_0_0_ConvertPotID() {
    return OldDataConverter(TOldDataRule::ConvertPotID);
}
inline const TOldDataConverter& V8_0_0_DefaultDimLevel() {
    return OldDataConverter(TOldDataRule::DefaultDimLevel);
}
inline const TOldDataConverter& V8_0_0_FontOptions() {
    return OldDataConverter(TOldDataRule::FontOptions);
}
inline const TOldDataConverter& V8_0_0_KeyFunctions() {
    return OldDataConverter(TOldDataRule::KeyFunctions);
}
inline const TOldDataConverter& ConvertTFTViewGroups() {
    return OldDataConverter(TOldDataRule::ConvertTFTViewGroups);
}
inline const TOldDataConverter& V8_0_0_PFaderRange() {
    return OldDataConverter(TOldDataRule::PFaderRange);
}
inline const TOldDataConverter& V8_0_0_LayerSelect() {
    return OldDataConverter(TOldDataRule::LayerSelect);
}
inline const TOldDataConverter& V8_0_0_TFTRasterX() {
    return OldDataConverter(TOldDataRule::TFTRasterX);
}
inline const TOldDataConverter& V8_0_0_TFTRasterY() {
    return OldDataConverter(TOldDataRule::TFTRasterY);
}
inline const TOldDataConverter& V8_0_0_KbModeToByte() {
    return OldDataConverter(TOldDataRule::KbModeToByte);
}
inline const TOldDataConverter& V8_0_0_BusNumberToByte() {
    return OldDataConverter(TOldDataRule::BusNumberToByte);
}
inline const TOldDataConverter& V8_0_0_DSPDeviceNr() {
    return OldDataConverter(TOldDataRule::DSPDeviceNr);
}
inline const TOldDataConverter& V8_0_0_MeterPointsToByte() {
    return OldDataConverter(TOldDataRule::MeterPointsToByte);
}
inline const TOldDataConverter& V8_0_0_ConvertFixedProc() {
    return OldDataConverter(TOldDataRule::ConvertFixedProc);
}
inline const TOldDataConverter& V8_0_0_ConvertVCAFaderNr() {
    return OldDataConverter(TOldDataRule::ConvertVCAFaderNr);
}
inline const TOldDataConverter& V8_0_0_InitAutomixGroup() {
    return OldDataConverter(TOldDataRule::InitAutomixGroup);
}
inline const TOldDataConverter& V8_0_0_AnyOld2Word() {
    return OldDataConverter(TOldDataRule::AnyOld2Word);
}

} // namespace Pxd_ns
