// The TFT control drawer's contract (ITFTControlDrawer), its owner as the drawer sees it (ITFTDrawOwner), the
// drawing settings of one render (TTFTControlColors) and the settings half every drawer shares
// (TTFTControlDrawerBase).
#pragma once

#include "Components/VAQPXControls/Core/VAQTFTGui/TFTDrawerProject.h"
#include "Platform/Graphics.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <vector>

namespace Basecontrol {
class IVAQBaseControlRender;
}

namespace EC_ns {
class TVAQEditCtrlDragObject;
class TVAQTFTCtrlDragObject;
} // namespace EC_ns

namespace Pxd_ns {
class IPXObject;
class ITFTControl;
class ITFTView;
} // namespace Pxd_ns

namespace Vaqpxgl {

class IGLRenderer;

// The drawing settings the configuration control hands its drawer on every render: seven platform colours, then
// the 128 colours of the project's preview palette (0 where the palette has no code).
struct TTFTControlColors {
    static constexpr uint32_t kPaletteSize = 128;

    Platform::TColor ColorBG = 0;
    Platform::TColor ColorGrid = 0;
    Platform::TColor ColorSelect = 0;
    Platform::TColor ColorDrop = 0;
    Platform::TColor ColorTrack = 0;
    Platform::TColor ColorDeny = 0;
    Platform::TColor ColorAllow = 0;
    std::array<Platform::TColor, kPaletteSize> Palette{};
};

// What a drawer reads of the configuration control that owns it. The owner answers on the drawing thread.
class ITFTDrawOwner {
public:
    // The control's edit mode bits (2 and 4: the click order is shown).
    virtual uint32_t GetEditMode() = 0;
    virtual bool IsSelected(Pxd_ns::ITFTControl* control) = 0;
    // The rubber band being dragged, in cells; false when there is none.
    virtual bool GetRubberBand(Platform::TRect& rect) = 0;
    // The drag in progress, read under the owner's drag lock; null when there is none. A drag from another view
    // (a logic id, a key function) comes as the plain edit-controller drag object.
    virtual EC_ns::TVAQEditCtrlDragObject* GetCurrentDragObject() = 0;
    // Whether the control renders through the OpenGL renderer.
    virtual bool HasGLRender() = 0;
    // The TFT renderer of that OpenGL renderer; null while it is missing or without an OpenGL renderer.
    virtual IGLRenderer* GetTFTRenderer() = 0;

protected:
    ~ITFTDrawOwner() = default;
};

// The drawer of a TFT page. The owner calls, per render and under its view lock: SetDrawSettings, SetViewSize,
// SetCellSize, SetZoom and SetShowZ (SetZoomScaled in paint-to mode), SetBackground, BeginDraw, with a view
// LoadPalette and SetPreviewGroup, DrawView, EndDraw.
class ITFTControlDrawer {
public:
    virtual void BeginDraw() = 0;
    // Called also when the render fails after BeginDraw.
    virtual void EndDraw() = 0;
    // False asks the owner for another render.
    virtual bool DrawView(Pxd_ns::ITFTView* view) = 0;
    virtual void OnRendererEvent(uint32_t event, intptr_t value) = 0;
    virtual void SetDrawSettings(const TTFTControlColors* settings) = 0;
    virtual void LoadPalette(Pxd_ns::IPXObject* project, int32_t index) = 0;
    virtual void SetPreviewGroup(uint32_t group) = 0;
    virtual uint32_t GetPreviewGroupMask() = 0;
    virtual void SetBackground(uint32_t argb) = 0;
    virtual void SetZoomScaled(float zoom) = 0;
    virtual void SetZoom(float zoom) = 0;
    virtual void SetShowZ(uint8_t show) = 0;
    virtual void SetViewSize(int32_t width, int32_t height) = 0;
    virtual void SetCellSize(int32_t width, int32_t height, int32_t unit) = 0;
    virtual void SetPaintToMode(uint32_t mode) = 0;
    virtual uint32_t* GetPaintToMode() = 0;
    virtual ~ITFTControlDrawer() = default;
    virtual uint8_t GetShowZ() = 0;
};

// The settings half of a drawer: it keeps what the owner passes and prepares the colours of the current drawing
// mode; the drawing is a derived class's.
class TTFTControlDrawerBase : public ITFTControlDrawer {
public:
    static constexpr uint32_t kMissingPaletteColor = 0xFFFFCCCC;

    TTFTControlDrawerBase(ITFTDrawOwner* owner, Basecontrol::IVAQBaseControlRender* renderer);
    ~TTFTControlDrawerBase() override;
    TTFTControlDrawerBase(const TTFTControlDrawerBase&) = delete;
    TTFTControlDrawerBase& operator=(const TTFTControlDrawerBase&) = delete;

    void BeginDraw() override {}
    void EndDraw() override {}
    bool DrawView(Pxd_ns::ITFTView*) override { return true; }
    void OnRendererEvent(uint32_t, intptr_t) override {}
    // A null record leaves the settings as they are.
    void SetDrawSettings(const TTFTControlColors* settings) override;
    // Enters the codes of the project's palette at the index; entries of other numbers stay.
    void LoadPalette(Pxd_ns::IPXObject* project, int32_t index) override;
    // 255: all groups (mask 0); else the group's bit, the group taken modulo 32.
    void SetPreviewGroup(uint32_t group) override;
    uint32_t GetPreviewGroupMask() override { return GroupMask; }
    void SetBackground(uint32_t argb) override { Background = argb; }
    void SetZoomScaled(float zoom) override;
    void SetZoom(float zoom) override;
    void SetShowZ(uint8_t show) override { ShowZ = show; }
    void SetViewSize(int32_t width, int32_t height) override;
    void SetCellSize(int32_t width, int32_t height, int32_t unit) override;
    void SetPaintToMode(uint32_t mode) override { PaintToMode = mode; }
    uint32_t* GetPaintToMode() override { return &PaintToMode; }
    uint8_t GetShowZ() override { return ShowZ; }

    ITFTDrawOwner* GetControl() const { return Control; }
    Basecontrol::IVAQBaseControlRender* GetRenderer() const { return Renderer; }
    int32_t GetViewWidth() const { return ViewWidth; }
    int32_t GetViewHeight() const { return ViewHeight; }
    const TTFTControlColors& GetDrawSettings() const { return DrawSettings; }
    // The colour of the index (kMissingPaletteColor when the palette lacks it); while ShowZ is set an alpha other
    // than 255 replaces the colour's own.
    uint32_t GetPaletteColor(int32_t index, uint8_t alpha) const;
    // Prepares FillColor, LightColor and DarkColor for the mode bits (0x2 selected, 0x40 marked, 0x80 dropped,
    // 0x200 translucent) and the element kind (2: a key-function element).
    void SetDrawColors(uint32_t mode, int32_t kind);
    // Zeroes the record's palette, then enters each code below 128 as a platform colour; null: all zero.
    static void FillPaletteColors(TTFTControlColors& settings, const std::vector<TTFTPaletteCode>* codes);
    static void FillPaletteColors(TTFTControlColors& settings, Pxd_ns::IPXObject* palette);

    uint32_t GetFillColor() const { return FillColor; }
    uint32_t GetLightColor() const { return LightColor; }
    uint32_t GetDarkColor() const { return DarkColor; }
    uint32_t GetDrawAlpha() const { return DrawAlpha; }
    uint32_t GetBackground() const { return Background; }
    float GetZoom() const { return Zoom; }
    double GetViewScale() const { return ViewScale; }
    int32_t GetCellWidth() const { return CellWidth; }
    int32_t GetCellHeight() const { return CellHeight; }
    int32_t GetCellUnit() const { return CellUnit; }
    const std::map<int32_t, uint32_t>& GetPaletteColors() const { return PaletteColors; }
    // Enters the codes into the palette (LoadPalette's step after reading).
    void EnterPaletteCodes(const std::vector<TTFTPaletteCode>& codes);

protected:
    // How the drawer reads the project's palettes; the model's reading unless a derived class reads otherwise.
    virtual std::optional<std::vector<TTFTPaletteCode>> ReadPalette(Pxd_ns::IPXObject* project, int32_t index);

    Basecontrol::IVAQBaseControlRender* Renderer;
    ITFTDrawOwner* Control;
    std::map<int32_t, uint32_t> PaletteColors;
    std::set<uint32_t> DrawnIDs;
    float Zoom = 1.0f;
    double ViewScale = 1.0;
    Platform::TPoint Origin{};
    int32_t ViewWidth = 0;
    int32_t ViewHeight = 0;
    int32_t CellWidth = 4;
    int32_t CellHeight = 4;
    int32_t CellUnit = 5;
    uint32_t DrawAlpha = 255;
    TTFTControlColors DrawSettings{};
    uint32_t FillColor = 0;
    uint32_t LightColor = 0;
    uint32_t DarkColor = 0;
    uint32_t Background = 0;
    uint32_t PaintToMode = 0;
    uint8_t ShowZ = 0;
    uint32_t GroupMask = 0;
};

} // namespace Vaqpxgl
