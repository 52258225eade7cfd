// The recording encoder part of the TFT scene.
#include "Components/VAQPXControls/Core/VAQTFTGui/TFTGLControlParts.h"

namespace Vaqpxgl {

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

} // namespace Vaqpxgl
