// The recording encoder part of the TFT scene (encoder and aux elements): what the drawers set, kept for the
// painter and the tests.
#pragma once

#include "Components/VAQPXControls/Core/VAQTFTGui/TFTGLScene.h"

#include <array>
#include <cstdint>
#include <string>

namespace Vaqpxgl {

// Operation numbers of the part as they are recorded.
enum : uint32_t {
    kGLOpEncoderFunction = 0, // the lines' SetText, text: the line
    kGLOpEncoderValue = 1,
    kGLOpEncoderUnit = 7,
    kGLOpEncoderValuePosition = 8, // values: a, b, c
    kGLOpEncoderLineLayout = 9,    // values: the line's operation number, the code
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

} // namespace Vaqpxgl
