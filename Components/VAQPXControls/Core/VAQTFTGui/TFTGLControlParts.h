// The recording type-specific parts of the TFT scene for parameter displays, encoders, aux elements and
// compressors: what the drawers set, kept for the painter and the tests.
#pragma once

#include "Components/VAQPXControls/Core/VAQTFTGui/TFTGLScene.h"

#include <array>
#include <cstdint>
#include <string>

namespace Vaqpxgl {

// Operation numbers of these parts as they are recorded.
enum : uint32_t {
    kGLOpParamSetTouch = 1,
    kGLOpParamSetFunction = 2, // values: function, index; text: the text
    kGLOpEncoderFunction = 0,  // the lines' SetText, text: the line
    kGLOpEncoderValue = 1,
    kGLOpEncoderUnit = 7,
    kGLOpEncoderValuePosition = 8, // values: a, b, c
    kGLOpEncoderLineLayout = 9,    // values: the line's operation number, the code
    kGLOpCompressorSetValue = 1,
    kGLOpCompressorSetOption = 2,
    // the aux part records each setting under its number 1 to 4
};

class TGLSceneParamDisplay final : public IGLParamDisplay, public TGLCallRecord {
public:
    explicit TGLSceneParamDisplay(TGLScene& scene) : TGLCallRecord(scene) {}
    void SetTouch(bool touch) override;
    void SetFunction(uint32_t function, uint32_t index, std::string_view utf8) override;
    bool GetTouch() const { return touch_; }
    uint32_t GetFunction() const { return function_; }
    uint32_t GetIndex() const { return index_; }
    const std::string& GetFunctionText() const { return text_; }

private:
    bool touch_ = false;
    uint32_t function_ = 0;
    uint32_t index_ = 0;
    std::string text_;
};

// The three lines record into the encoder's own list, under their operation numbers.
class TGLSceneEncoder final : public IGLEncoder, public TGLCallRecord {
public:
    class TLine final : public IGLText {
    public:
        TLine(TGLSceneEncoder& owner, uint32_t op) : owner_(owner), op_(op) {}
        void SetText(std::string_view utf8) override;
        void SetLayout(int32_t code) override;
        const std::string& GetText() const { return text_; }
        int32_t GetLayout() const { return layout_; }

    private:
        TGLSceneEncoder& owner_;
        uint32_t op_;
        std::string text_;
        int32_t layout_ = 0;
    };

    explicit TGLSceneEncoder(TGLScene& scene)
        : TGLCallRecord(scene),
          function_(*this, kGLOpEncoderFunction),
          value_(*this, kGLOpEncoderValue),
          unit_(*this, kGLOpEncoderUnit) {}
    IGLText* FunctionLine() override { return &function_; }
    IGLText* ValueLine() override { return &value_; }
    IGLText* UnitLine() override { return &unit_; }
    void SetValuePosition(float a, float b, float c) override;
    const TLine& GetFunctionLine() const { return function_; }
    const TLine& GetValueLine() const { return value_; }
    const TLine& GetUnitLine() const { return unit_; }
    const std::array<float, 3>& GetValuePosition() const { return position_; }

private:
    TLine function_;
    TLine value_;
    TLine unit_;
    std::array<float, 3> position_{};
};

class TGLSceneAux final : public IGLAux, public TGLCallRecord {
public:
    explicit TGLSceneAux(TGLScene& scene) : TGLCallRecord(scene) {}
    // A number outside 1 to 4 does nothing.
    void SetSetting(uint32_t number, int64_t value) override;
    // The setting of the number 1 to 4 (0 while unset or out of range).
    int64_t GetSetting(uint32_t number) const { return number >= 1 && number <= 4 ? settings_[number - 1] : 0; }

private:
    std::array<int64_t, 4> settings_{};
};

class TGLSceneCompressor final : public IGLCompressor, public TGLCallRecord {
public:
    explicit TGLSceneCompressor(TGLScene& scene) : TGLCallRecord(scene) {}
    void SetValue(int32_t value) override;
    void SetOptionFlag(bool on) override;
    int32_t GetValue() const { return value_; }
    bool GetOptionFlag() const { return option_; }

private:
    int32_t value_ = 0;
    bool option_ = false;
};

} // namespace Vaqpxgl
