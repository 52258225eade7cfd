// The settings half every TFT control drawer shares: stored settings, the palette and the colours of a drawing mode.
#include "Components/VAQPXControls/Core/VAQTFTGui/TFTControlDrawer.h"

#include "VAQUtil/VAQColors.h"

namespace Vaqpxgl {

namespace {

constexpr float kBrightenPercent = 30.0f;

} // namespace

TTFTControlDrawerBase::TTFTControlDrawerBase(ITFTDrawOwner* owner, Basecontrol::IVAQBaseControlRender* renderer)
    : Renderer(renderer), Control(owner) {
    PaletteColors[0] = 0xFF8D9194;
    PaletteColors[16] = 0xFF808080;
}

TTFTControlDrawerBase::~TTFTControlDrawerBase() = default;

void TTFTControlDrawerBase::SetDrawSettings(const TTFTControlColors* settings) {
    if (settings != nullptr)
        DrawSettings = *settings;
}

std::optional<std::vector<TTFTPaletteCode>> TTFTControlDrawerBase::ReadPalette(Pxd_ns::IPXObject* project,
                                                                               int32_t index) {
    return ReadProjectPalette(project, index);
}

void TTFTControlDrawerBase::LoadPalette(Pxd_ns::IPXObject* project, int32_t index) {
    if (const std::optional<std::vector<TTFTPaletteCode>> codes = ReadPalette(project, index))
        EnterPaletteCodes(*codes);
}

void TTFTControlDrawerBase::EnterPaletteCodes(const std::vector<TTFTPaletteCode>& codes) {
    for (const TTFTPaletteCode& code : codes)
        PaletteColors[static_cast<int32_t>(code.Number)] = code.RGB;
}

void TTFTControlDrawerBase::SetPreviewGroup(uint32_t group) {
    GroupMask = group == 255 ? 0 : 1u << (group % 32);
}

void TTFTControlDrawerBase::SetZoomScaled(float zoom) {
    Zoom = zoom;
    ViewScale = zoom;
}

void TTFTControlDrawerBase::SetZoom(float zoom) {
    Zoom = zoom;
    ViewScale = 1.0;
}

void TTFTControlDrawerBase::SetViewSize(int32_t width, int32_t height) {
    ViewWidth = width;
    ViewHeight = height;
}

void TTFTControlDrawerBase::SetCellSize(int32_t width, int32_t height, int32_t unit) {
    CellWidth = width;
    CellHeight = height;
    CellUnit = unit;
}

uint32_t TTFTControlDrawerBase::GetPaletteColor(int32_t index, uint8_t alpha) const {
    const auto found = PaletteColors.find(index);
    uint32_t colour = found != PaletteColors.end() ? found->second : kMissingPaletteColor;
    if (ShowZ != 0 && alpha != 255)
        colour = Vaqpaint_ns::SetAlpha(colour, alpha);
    return colour;
}

void TTFTControlDrawerBase::SetDrawColors(uint32_t mode, int32_t kind) {
    DrawAlpha = (mode & 0x200) != 0 ? 196 : 255;
    uint32_t base;
    if ((mode & 0x2) != 0)
        base = Vaqpaint_ns::ColorToARGB(DrawSettings.ColorSelect);
    else if ((mode & 0x40) != 0)
        base = Vaqpaint_ns::ColorToARGB(0x800000);
    else if ((mode & 0x80) != 0)
        base = Vaqpaint_ns::ColorToARGB(DrawSettings.ColorDrop);
    else if (kind == 2)
        base = Vaqpaint_ns::ColorToARGB(0xC0C0C0);
    else
        base = GetPaletteColor(16, 255);
    LightColor = Vaqpaint_ns::ScaleARGB(base, kBrightenPercent);
    DarkColor = Vaqpaint_ns::ScaleARGB(base, -kBrightenPercent);
    FillColor = Vaqpaint_ns::SetAlpha(base, static_cast<uint8_t>(DrawAlpha));
}

void TTFTControlDrawerBase::FillPaletteColors(TTFTControlColors& settings, const std::vector<TTFTPaletteCode>* codes) {
    settings.Palette.fill(0);
    if (codes == nullptr)
        return;
    for (const TTFTPaletteCode& code : *codes)
        if (code.Number < TTFTControlColors::kPaletteSize)
            settings.Palette[code.Number] = Vaqpaint_ns::ARGBToColor(code.RGB);
}

void TTFTControlDrawerBase::FillPaletteColors(TTFTControlColors& settings, Pxd_ns::IPXObject* palette) {
    const std::vector<TTFTPaletteCode> codes = ReadPaletteCodes(palette);
    FillPaletteColors(settings, palette != nullptr ? &codes : nullptr);
}

} // namespace Vaqpxgl
