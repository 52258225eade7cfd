// The protocol between a drawn control and its renderer: IVAQBaseControl, IVAQBaseControlRender, the layer record and
// the control's window messages.
#pragma once

#include "Components/Controls/Core/BaseControl/VAQCanvas.h"
#include "Platform/Graphics.h"
#include "Platform/Messages.h"
#include "Platform/Threads.h"
#include "Platform/UnicodeString.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace Vaqpaint_ns {

// One off-screen layer of a renderer: its index and its pixels (none until the first frame that
// draws into it; rows top down).
struct TPaintBufferInfo {
    explicit TPaintBufferInfo(int32_t id) : ID(id) {}
    TPaintBufferInfo(const TPaintBufferInfo&) = delete;
    TPaintBufferInfo& operator=(const TPaintBufferInfo&) = delete;

    int32_t Width() const { return Bitmap ? Bitmap->Width() : 0; }
    int32_t Height() const { return Bitmap ? Bitmap->Height() : 0; }

    const int32_t ID;
    std::unique_ptr<Platform::TBitmap> Bitmap;
};

} // namespace Vaqpaint_ns

namespace Basecontrol {

// Window messages of a drawn control (to the control's own dispatcher window).
constexpr UINT VAQ_WM_SHOW_POPUP = 0x5800;  // wParam X, lParam Y
constexpr UINT VAQ_WM_SIZE_CHANGE = 0x5801; // wParam width, lParam height
constexpr UINT VAQ_WM_AFTER_PAINT = 0x5802; // a frame is ready

class IVAQBaseControlRender;

// What a renderer sees of its control. GetName, GetControlSize, SetControlSize, BeforeRender,
// Render and RenderFinished are called on the render thread.
class IVAQBaseControl {
public:
    virtual UnicodeString GetName() = 0;
    virtual IVAQBaseControlRender* CreateRenderer() = 0;
    // Ends and frees the renderer and clears the reference; true.
    virtual bool FreeRenderer(IVAQBaseControlRender*& renderer) = 0;
    virtual IVAQBaseControlRender* GetRenderer() = 0;
    // Called at the end of each Init of the renderer with true and the renderer.
    virtual void RendererInit(bool initialised, IVAQBaseControlRender* renderer) = 0;
    virtual void DoRepaint() = 0;
    virtual void Render(IVAQBaseControlRender* renderer) = 0;
    virtual void BeforeRender() = 0;
    virtual void RenderFinished() = 0;
    virtual void GetControlSize(int32_t& width, int32_t& height) = 0;
    virtual void SetControlSize(int32_t width, int32_t height) = 0;

protected:
    ~IVAQBaseControl() = default;
};

// Copies the shown layer to the screen (or anywhere): the layer's pixels and the rectangle of them.
using TLayerCopy = std::function<void(const Platform::TBitmap& layer, const Platform::TRect& rect)>;

// A renderer draws its control's frames into two layers and shows the finished one.
class IVAQBaseControlRender {
public:
    virtual ~IVAQBaseControlRender() = default;
    virtual void Init() = 0;
    virtual void Done() = 0;
    virtual UnicodeString GetName() = 0;
    virtual Platform::TWaitResult WaitForRenderEvent() = 0;
    virtual void SetRenderEvent() = 0;
    // Hands the shown layer (all of it without a rectangle) to the copy function under the lock.
    virtual void Show(const TLayerCopy& copy, const Platform::TRect* rect) = 0;
    virtual void DoRender() = 0;
    virtual Vaqpaint_ns::IVAQCanvas* GetCanvas() = 0;
    virtual Vaqpaint_ns::TPaintBufferInfo* GetPaintBuffer() = 0;
    virtual int32_t GetDrawLayer() = 0;
    virtual void StopPainter() = 0;
    virtual void SetFlags(uint32_t mask, bool on) = 0;
    virtual void ClearFlags() = 0;
    virtual bool HasFlags(uint32_t mask) = 0;
    virtual std::unique_ptr<Platform::TBitmap> DoInitPaintBuffer(Vaqpaint_ns::TPaintBufferInfo& layer, int32_t width,
                                                                 int32_t height) = 0;
    virtual void PreparePaint() = 0;
    virtual bool BeforePaint() = 0;
    virtual void AfterPaint() = 0;
};

} // namespace Basecontrol
