// The recording parts of parameter displays, encoders, aux elements and compressors.
#include "Components/VAQPXControls/Core/VAQTFTGui/TFTGLControlParts.h"

namespace Vaqpxgl {

void TGLSceneParamDisplay::SetTouch(bool touch) {
    touch_ = touch;
    Record({kGLOpParamSetTouch, {touch ? 1.0 : 0.0}, {}});
}

void TGLSceneParamDisplay::SetFunction(uint32_t function, uint32_t index, std::string_view utf8) {
    function_ = function;
    index_ = index;
    text_.assign(utf8);
    Record({kGLOpParamSetFunction, {double(function), double(index)}, std::string(utf8)});
}

void TGLSceneEncoder::TLine::SetText(std::string_view utf8) {
    text_.assign(utf8);
    owner_.Record({op_, {}, std::string(utf8)});
}

void TGLSceneEncoder::TLine::SetLayout(int32_t code) {
    layout_ = code;
    owner_.Record({kGLOpEncoderLineLayout, {double(op_), double(code)}, {}});
}

void TGLSceneEncoder::SetValuePosition(float a, float b, float c) {
    position_ = {a, b, c};
    Record({kGLOpEncoderValuePosition, {double(a), double(b), double(c)}, {}});
}

void TGLSceneAux::SetSetting(uint32_t number, int64_t value) {
    if (number < 1 || number > 4)
        return;
    settings_[number - 1] = value;
    Record({number, {double(value)}, {}});
}

void TGLSceneCompressor::SetValue(int32_t value) {
    value_ = value;
    Record({kGLOpCompressorSetValue, {double(value)}, {}});
}

void TGLSceneCompressor::SetOptionFlag(bool on) {
    option_ = on;
    Record({kGLOpCompressorSetOption, {on ? 1.0 : 0.0}, {}});
}

} // namespace Vaqpxgl
