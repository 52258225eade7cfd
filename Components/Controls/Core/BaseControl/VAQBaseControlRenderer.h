// The back-buffer renderer of the drawn controls (TVAQBaseControlRenderer) and its render thread
// (TVAQBaseControlThread).
#pragma once

#include "Components/Controls/Core/BaseControl/VAQBaseControlIntf.h"
#include "Platform/Threads.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

namespace Basecontrol {

// The clock that paces the frames: milliseconds now, and a sleep of so many milliseconds. Empty
// members mean the log engine's clock and a real sleep.
struct TRenderClock {
    std::function<int64_t()> Now;
    std::function<void(int64_t)> Sleep;
};

// Processors the machine offers; the window layer's start sets it (below 2 the frame interval is
// 100 ms). Until then the count the standard library reports.
void SetRenderProcessorCount(uint32_t count);
uint32_t RenderProcessorCount();

// Frame intervals in milliseconds.
constexpr int32_t kFrameIntervalMs = 25;
constexpr int32_t kSlowFrameIntervalMs = 100;

class TVAQBaseControlRenderer;

// Produces the frames of one threaded renderer when its render event is set.
class TVAQBaseControlThread : public Platform::TThread {
public:
    explicit TVAQBaseControlThread(TVAQBaseControlRenderer* renderer);
    ~TVAQBaseControlThread() override;

    // Where the end notice goes when the thread ends on its own (a failed frame); 0: nowhere.
    void SetEndNotice(HWND wnd, UINT msg) {
        FNoticeMsg.store(msg);
        FNoticeWnd.store(wnd);
    }

protected:
    void Execute() override;

private:
    TVAQBaseControlRenderer* FRenderer;
    std::atomic<HWND> FNoticeWnd{0};
    std::atomic<UINT> FNoticeMsg{0};
};

// Draws a control's frames into two layers of bitmaps, on a render thread of its own when threaded,
// else at once on the thread that asks for a frame.
class TVAQBaseControlRenderer : public IVAQBaseControlRender {
public:
    // The end notice of the render thread, to the renderer's own window.
    static constexpr UINT kRestartMessage = 0x5803;

    TVAQBaseControlRenderer(IVAQBaseControl* control, bool threaded);
    ~TVAQBaseControlRenderer() override;
    TVAQBaseControlRenderer(const TVAQBaseControlRenderer&) = delete;
    TVAQBaseControlRenderer& operator=(const TVAQBaseControlRenderer&) = delete;

    void Init() override;
    void Done() override;
    UnicodeString GetName() override;
    Platform::TWaitResult WaitForRenderEvent() override;
    void SetRenderEvent() override;
    void Show(const TLayerCopy& copy, const Platform::TRect* rect) override;
    void DoRender() override;
    Vaqpaint_ns::IVAQCanvas* GetCanvas() override { return FCanvas.get(); }
    Vaqpaint_ns::TPaintBufferInfo* GetPaintBuffer() override;
    int32_t GetDrawLayer() override { return FDrawLayer.load(); }
    void StopPainter() override;
    void SetFlags(uint32_t mask, bool on) override;
    void ClearFlags() override { FFlags.store(0); }
    bool HasFlags(uint32_t mask) override { return (FFlags.load() & mask) != 0; }
    std::unique_ptr<Platform::TBitmap> DoInitPaintBuffer(Vaqpaint_ns::TPaintBufferInfo& layer, int32_t width,
                                                         int32_t height) override;
    void PreparePaint() override {}
    bool BeforePaint() override;
    void AfterPaint() override;

    // Called by BeforePaint for a new or invalidated layer; nothing here.
    virtual void ResetBufferLayer() {}

    // The end notice of a render thread that ended on its own: a new thread (GUI thread).
    void RestartRenderer();

    bool Threaded() const { return FThreaded; }
    int32_t FrameInterval() const { return FFrameInterval; }
    bool HasRenderThread() const { return FThread != nullptr; }
    IVAQBaseControl* Control() const { return FControl; }
    // Takes effect at once; set it before the first frame.
    void SetClock(TRenderClock clock);

protected:
    Vaqpaint_ns::TPaintBufferInfo* Layer(int32_t index) { return FLayers[index & 1].get(); }
    void SwapBuffers();
    // Runs the frame steps; the exceptions are handled by DoRender.
    void RenderFrame();
    // The layer ready to be drawn after the base BeforePaint; null when it has no bitmap.
    bool LayerValid(int32_t index) const { return (FValidLayers.load() & (1u << index)) != 0; }

private:
    void LimitFPS();
    int64_t Now();
    void SleepMs(int64_t ms);
    LRESULT WndProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam);

    std::mutex FLock; // SwapBuffers, Show
    IVAQBaseControl* const FControl;
    std::atomic<int64_t> FNextFrameTime{0};
    std::unique_ptr<TVAQBaseControlThread> FThread;
    std::unique_ptr<Platform::TEvent> FRenderEvent;
    std::unique_ptr<Vaqpaint_ns::TPaintBufferInfo> FLayers[2];
    std::unique_ptr<Vaqpaint_ns::IVAQCanvas> FCanvas;
    std::atomic<int32_t> FDrawLayer{0};
    std::atomic<uint32_t> FValidLayers{0};
    const bool FThreaded;
    int32_t FFrameInterval = kFrameIntervalMs;
    std::atomic<uint32_t> FFlags{0};
    HWND FWindow = 0; // receives the render thread's end notice
    TRenderClock FClock;
    // Unthreaded: a frame is being drawn on this renderer, and a request came meanwhile.
    bool FInFrame = false;
    bool FAgain = false;
};

} // namespace Basecontrol
