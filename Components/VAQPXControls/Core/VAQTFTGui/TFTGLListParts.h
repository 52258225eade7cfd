// The recording parts of display buttons and button lists in the TFT scene: TGLSceneDisplay (two settings) and
// TGLSceneButtonList (grid, button size, spacing, page numbers and the values of each button).
#pragma once

#include "Components/VAQPXControls/Core/VAQTFTGui/TFTGLScene.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Vaqpxgl {

// Operation numbers of the two parts, in the order of their interfaces.
enum : uint32_t {
    kGLOpDisplayFirst = 1,
    kGLOpDisplaySecond = 2,
    kGLOpListGrid = 1,
    kGLOpListButtonSize = 2,
    kGLOpListSpacing = 3,
    kGLOpListPageNumbers = 4,
    kGLOpListButtonText = 5,
    kGLOpListButtonColor = 6,
    kGLOpListButtonBackground = 7,
    kGLOpListButtonEnabled = 8,
    kGLOpListButtonFontSize = 9,
};

// The display part: each call is recorded; the last values of each setting are kept, the first setting per value
// of its first integer.
class TGLSceneDisplay final : public IGLDisplay, public TGLCallRecord {
public:
    explicit TGLSceneDisplay(TGLScene& scene) : TGLCallRecord(scene) {}
    void SetFirst(int32_t a, int32_t b) override;
    void SetSecond(int32_t a, int32_t b) override;
    // The second integer given with the first integer 0 to 7 (others are recorded only).
    std::optional<int32_t> GetFirst(int32_t a) const;
    std::optional<std::array<int32_t, 2>> GetSecond() const { return second_; }

private:
    std::array<std::optional<int32_t>, 8> first_{};
    std::optional<std::array<int32_t, 2>> second_;
};

// The button-list part. Button numbers count from 1; values of numbers above kMaxButtons, or of 0 and below, are
// recorded as calls only. A smaller grid drops the values of the buttons it no longer holds.
class TGLSceneButtonList final : public IGLButtonList, public TGLCallRecord {
public:
    static constexpr int32_t kMaxButtons = 65536;

    struct TButton {
        std::string Text;
        std::optional<uint32_t> Color;
        bool Background = false;
        bool Enabled = true;
        int32_t FontSize = 0;
    };

    explicit TGLSceneButtonList(TGLScene& scene) : TGLCallRecord(scene) {}
    void SetGrid(int32_t columns, int32_t rows) override;
    void SetButtonSize(float width, float height) override;
    void SetSpacing(float x, float y) override;
    void SetPageNumbers(int32_t a, int32_t b) override;
    void SetButtonText(int32_t button, std::string_view utf8) override;
    void SetButtonColor(int32_t button, uint32_t argb) override;
    void SetButtonBackground(int32_t button, bool value) override;
    void SetButtonEnabled(int32_t button, bool value) override;
    void SetButtonFontSize(int32_t button, int32_t points) override;

    int32_t GetColumns() const { return columns_; }
    int32_t GetRows() const { return rows_; }
    std::array<float, 2> GetButtonSize() const { return size_; }
    std::array<float, 2> GetSpacing() const { return spacing_; }
    std::optional<std::array<int32_t, 2>> GetPageNumbers() const { return pages_; }
    // The values of the button number (from 1); defaults for one never set.
    TButton GetButton(int32_t button) const;

private:
    // The values of the number, made when missing; null outside 1 .. kMaxButtons.
    TButton* At(int32_t button);

    int32_t columns_ = 0;
    int32_t rows_ = 0;
    std::array<float, 2> size_{};
    std::array<float, 2> spacing_{};
    std::optional<std::array<int32_t, 2>> pages_;
    std::vector<TButton> buttons_;
};

} // namespace Vaqpxgl
