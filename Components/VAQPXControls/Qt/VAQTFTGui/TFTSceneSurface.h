// The TFT scene painted in software: TTFTSceneSurface is an off-screen surface of the TFT renderer and the scene's
// renderer in one object; its provider hands such surfaces to the OpenGL service.
#pragma once

#include "Components/VAQPXControls/Core/VAQTFTGui/TFTGLScene.h"
#include "Shared/Services/VAQServiceOpenGL.h"

#include <QImage>
#include <QRectF>

#include <cstdint>
#include <map>
#include <mutex>

class QPainter;

namespace Vaqpxgl {

// The scene (elements, palette, fonts, view range) painted with QPainter into an image of the surface's size. The
// drawers fill the scene on the drawing thread and RenderScene paints it there; ReadPixels may run on another thread
// (the render base's), so painting and reading share the surface's mutex and a reader never sees half a frame.
class TTFTSceneSurface final : public Vaqsvc_ogl::ITFTOffscreenSurface, public TGLScene {
public:
    // The largest surface: a side of 8,192 pixels and 16 Mi pixels in all.
    static constexpr int32_t kMaxSide = 8192;
    static constexpr int64_t kMaxPixels = int64_t(1) << 24;

    TTFTSceneSurface();
    ~TTFTSceneSurface() override;

    // A size out of range (negative, a side above kMaxSide or more than kMaxPixels) keeps the size.
    void SetSize(int32_t width, int32_t height) override;
    // Copies the pixels (0xAARRGGBB, rows bottom-up); null pixels copies nothing. Answers 0.
    uint32_t ReadPixels(void* pixels, uint32_t* value) override;
    uint32_t ReadPixelsTopDown(void* pixels, uint32_t* value) override;
    int32_t GetWidth() override;
    int32_t GetHeight() override;
    const char* GetRendererName() override { return "Software"; }

    // Only bytes that Qt reads as a font get a handle.
    uint32_t AddFont(const uint8_t* data, size_t size) override;
    void RemoveFont(uint32_t handle) override;
    // Recorded and logged; the mapping is the view range's alone.
    void SetViewScale(float x, float y) override;

    // Paints the whole scene into the surface's image; nothing when neither the scene nor the size changed since
    // the last painting. Answers whether it painted.
    bool RenderScene();
    // Paints the scene into the target rectangle of any painter (pictures off screen).
    void RenderSceneTo(QPainter& painter, const QRectF& target);
    // Paintings made by RenderScene.
    uint64_t GetPaintCount() const { return paints_; }
    // A copy of the image last painted (rows top down).
    QImage GrabImage();

private:
    // The image's rows into pixels, the last row first when bottomUp.
    uint32_t CopyRows(void* pixels, uint32_t* value, bool bottomUp);
    QString FontFamily() const;

    std::mutex pixelsLock_;
    QImage image_;
    uint64_t paintedChanges_ = 0;
    bool painted_ = false;
    uint64_t paints_ = 0;
    // The Qt font of each handle: its application font id and family.
    struct TQtFont {
        int Id = -1;
        QString Family;
    };
    std::map<uint32_t, TQtFont> qtFonts_;
};

// The provider whose surfaces are TTFTSceneSurface objects (every surface renders in software).
const Vaqsvc_ogl::TTFTRendererProvider& SceneTFTRendererProvider();

} // namespace Vaqpxgl
