// The recording parts of display buttons and button lists in the TFT scene.
#include "Components/VAQPXControls/Core/VAQTFTGui/TFTGLListParts.h"

#include <algorithm>

namespace Vaqpxgl {

void TGLSceneDisplay::SetFirst(int32_t a, int32_t b) {
    if (a >= 0 && a < static_cast<int32_t>(first_.size()))
        first_[static_cast<size_t>(a)] = b;
    Record({kGLOpDisplayFirst, {double(a), double(b)}, {}});
}

void TGLSceneDisplay::SetSecond(int32_t a, int32_t b) {
    second_ = std::array<int32_t, 2>{a, b};
    Record({kGLOpDisplaySecond, {double(a), double(b)}, {}});
}

std::optional<int32_t> TGLSceneDisplay::GetFirst(int32_t a) const {
    if (a < 0 || a >= static_cast<int32_t>(first_.size()))
        return std::nullopt;
    return first_[static_cast<size_t>(a)];
}

TGLSceneButtonList::TButton* TGLSceneButtonList::At(int32_t button) {
    if (button < 1 || button > kMaxButtons)
        return nullptr;
    const auto index = static_cast<size_t>(button - 1);
    if (index >= buttons_.size())
        buttons_.resize(index + 1);
    return &buttons_[index];
}

TGLSceneButtonList::TButton TGLSceneButtonList::GetButton(int32_t button) const {
    if (button < 1 || static_cast<size_t>(button) > buttons_.size())
        return {};
    return buttons_[static_cast<size_t>(button - 1)];
}

void TGLSceneButtonList::SetGrid(int32_t columns, int32_t rows) {
    columns_ = columns;
    rows_ = rows;
    const int64_t count = std::clamp<int64_t>(int64_t{std::max(columns, 0)} * std::max(rows, 0), 0, kMaxButtons);
    if (buttons_.size() > static_cast<size_t>(count))
        buttons_.resize(static_cast<size_t>(count));
    Record({kGLOpListGrid, {double(columns), double(rows)}, {}});
}

void TGLSceneButtonList::SetButtonSize(float width, float height) {
    size_ = {width, height};
    Record({kGLOpListButtonSize, {double(width), double(height)}, {}});
}

void TGLSceneButtonList::SetSpacing(float x, float y) {
    spacing_ = {x, y};
    Record({kGLOpListSpacing, {double(x), double(y)}, {}});
}

void TGLSceneButtonList::SetPageNumbers(int32_t a, int32_t b) {
    pages_ = std::array<int32_t, 2>{a, b};
    Record({kGLOpListPageNumbers, {double(a), double(b)}, {}});
}

void TGLSceneButtonList::SetButtonText(int32_t button, std::string_view utf8) {
    if (TButton* values = At(button))
        values->Text.assign(utf8);
    Record({kGLOpListButtonText, {double(button)}, std::string(utf8)});
}

void TGLSceneButtonList::SetButtonColor(int32_t button, uint32_t argb) {
    if (TButton* values = At(button))
        values->Color = argb;
    Record({kGLOpListButtonColor, {double(button), double(argb)}, {}});
}

void TGLSceneButtonList::SetButtonBackground(int32_t button, bool value) {
    if (TButton* values = At(button))
        values->Background = value;
    Record({kGLOpListButtonBackground, {double(button), value ? 1.0 : 0.0}, {}});
}

void TGLSceneButtonList::SetButtonEnabled(int32_t button, bool value) {
    if (TButton* values = At(button))
        values->Enabled = value;
    Record({kGLOpListButtonEnabled, {double(button), value ? 1.0 : 0.0}, {}});
}

void TGLSceneButtonList::SetButtonFontSize(int32_t button, int32_t points) {
    if (TButton* values = At(button))
        values->FontSize = points;
    Record({kGLOpListButtonFontSize, {double(button), double(points)}, {}});
}

} // namespace Vaqpxgl
