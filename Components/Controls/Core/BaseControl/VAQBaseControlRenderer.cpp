// The back-buffer renderer: layers, frame pacing, the render thread, the buffer swap and the copy of the shown layer.
#include "Components/Controls/Core/BaseControl/VAQBaseControlRenderer.h"
#include "Platform/Exception.h"

#include "VAQUtil/VAQDbgHelp.h"
#include "VAQUtil/VAQFunctionProf.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <stdexcept>
#include <thread>

namespace Basecontrol {

using Vaqpaint_ns::TPaintBufferInfo;

namespace {

std::atomic<uint32_t> g_processorCount{0};

} // namespace

void SetRenderProcessorCount(uint32_t count) {
    g_processorCount.store(count);
}

uint32_t RenderProcessorCount() {
    const uint32_t set = g_processorCount.load();
    if (set != 0)
        return set;
    return std::max(1u, std::thread::hardware_concurrency());
}

// ---- render thread ----

TVAQBaseControlThread::TVAQBaseControlThread(TVAQBaseControlRenderer* renderer) : FRenderer(renderer) {}

TVAQBaseControlThread::~TVAQBaseControlThread() {
    TerminateAndWait();
}

void TVAQBaseControlThread::Execute() {
    const UnicodeString name = FRenderer->GetName();
    Platform::SetCurrentThreadName(name.ToUtf8());
    VAQLog(0x405, u"%s(0x%08x) - %s , enter", u"TVAQBaseControlThread::Execute", ThreadID(), name);
    while (!Terminated()) {
        FRenderer->WaitForRenderEvent();
        if (Terminated())
            break;
        Vaqinfo_ns::TVAQExceptionStruct guard("BaseControlThread", "TVAQBaseControlThread::Execute", 43,
                                              "FRenderer->DoRender()");
        guard.Call([this] { FRenderer->DoRender(); });
    }
    VAQLog(0x405, u"%s(0x%08x) - done", u"TVAQBaseControlThread::Execute", ThreadID());
    // Ended on its own (a failed frame): the renderer's window restarts it on the GUI thread.
    if (const HWND wnd = FNoticeWnd.load())
        PostMessage(wnd, FNoticeMsg.load(), 0, 0);
}

// ---- renderer ----

TVAQBaseControlRenderer::TVAQBaseControlRenderer(IVAQBaseControl* control, bool threaded)
    : FControl(control), FThreaded(threaded) {
    VAQLog(0x405, u"%s FControl(%p) Renderer(%p)", u"TVAQBaseControlRenderer::TVAQBaseControlRenderer", FControl, this);
}

TVAQBaseControlRenderer::~TVAQBaseControlRenderer() {
    VAQLog(0x405, u"%s FControl(%p) Renderer(%p)", u"~TVAQBaseControlRenderer::TVAQBaseControlRenderer", FControl,
           this);
    TVAQBaseControlRenderer::Done();
}

void TVAQBaseControlRenderer::SetClock(TRenderClock clock) {
    FClock = std::move(clock);
}

int64_t TVAQBaseControlRenderer::Now() {
    return FClock.Now ? FClock.Now() : Vaqinfo_ns::InfoFormatter().GetTimeStamp();
}

void TVAQBaseControlRenderer::SleepMs(int64_t ms) {
    if (FClock.Sleep)
        FClock.Sleep(ms);
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void TVAQBaseControlRenderer::Init() {
    FNextFrameTime.store(Now());
    if (!FCanvas) {
        FFrameInterval = RenderProcessorCount() < 2 ? kSlowFrameIntervalMs : kFrameIntervalMs;
        FLayers[0] = std::make_unique<TPaintBufferInfo>(0);
        FLayers[1] = std::make_unique<TPaintBufferInfo>(1);
        FCanvas = Vaqpaint_ns::CreateCanvas();
        if (FThreaded) {
            FRenderEvent = std::make_unique<Platform::TEvent>(false, false);
            FWindow = AllocateHWnd([this](HWND w, UINT m, WPARAM wp, LPARAM lp) { return WndProc(w, m, wp, lp); });
            FThread = std::make_unique<TVAQBaseControlThread>(this);
            FThread->SetEndNotice(FWindow, kRestartMessage);
            FThread->Start();
        }
    }
    if (FControl)
        FControl->RendererInit(true, this);
}

LRESULT TVAQBaseControlRenderer::WndProc(HWND, UINT msg, WPARAM, LPARAM) {
    if (msg == kRestartMessage)
        RestartRenderer();
    return 0;
}

void TVAQBaseControlRenderer::RestartRenderer() {
    // Done joins and frees the ended thread; Init starts a new one.
    Done();
    Init();
}

void TVAQBaseControlRenderer::Done() {
    if (FThreaded) {
        if (FThread)
            FThread->SetEndNotice(0, 0);
        StopPainter();
        FThread.reset();
        FRenderEvent.reset();
        if (FWindow) {
            // A notice still queued for the window goes with it.
            DeallocateHWnd(FWindow);
            FWindow = 0;
        }
    }
    FCanvas.reset();
    std::lock_guard<std::mutex> g(FLock);
    FLayers[0].reset();
    FLayers[1].reset();
}

UnicodeString TVAQBaseControlRenderer::GetName() {
    return FControl ? FControl->GetName() : UnicodeString();
}

Platform::TWaitResult TVAQBaseControlRenderer::WaitForRenderEvent() {
    return FRenderEvent ? FRenderEvent->WaitFor(-1) : Platform::TWaitResult::Timeout;
}

void TVAQBaseControlRenderer::SetRenderEvent() {
    FValidLayers.store(0);
    if (!FThreaded) {
        DoRender();
        return;
    }
    if (!FThread)
        Init();
    VAQLog(0x406, u"SetRenderEvent");
    FRenderEvent->SetEvent();
}

void TVAQBaseControlRenderer::StopPainter() {
    if (!FThreaded || !FThread)
        return;
    VAQLog(0x405, u"%s FControl(%p) Renderer(%p) Thread(%p) stopping", u"TVAQBaseControlRenderer::StopPainter",
           FControl, this, FThread.get());
    FThread->Terminate();
    FRenderEvent->SetEvent();
    FThread->WaitFor();
    VAQLog(0x405, u"%s FControl(%p) Renderer(%p) Thread(%p) stopped", u"TVAQBaseControlRenderer::StopPainter", FControl,
           this, FThread.get());
}

void TVAQBaseControlRenderer::SetFlags(uint32_t mask, bool on) {
    uint32_t old = FFlags.load();
    while (!FFlags.compare_exchange_weak(old, (old & ~mask) | (on ? mask : 0))) {
    }
}

TPaintBufferInfo* TVAQBaseControlRenderer::GetPaintBuffer() {
    return Layer(FDrawLayer.load());
}

void TVAQBaseControlRenderer::DoRender() {
    // A request made while this renderer draws on the same thread (unthreaded) runs once after the frame.
    if (FInFrame) {
        FAgain = true;
        return;
    }
    FInFrame = true;
    do {
        FAgain = false;
        try {
            RenderFrame();
        } catch (...) {
            if (FCanvas && FCanvas->Active())
                FCanvas->End();
            const UnicodeString text = Platform::ExceptionText(std::current_exception());
            VAQLog(0x401, u"TVAQBaseControlRenderer::DoRender : %s", text);
            if (Platform::IsMainThread())
                Vaqinfo_ns::InfoFormatter().DisplayMessage(0xA0000000, text, u"O");
            if (FThread) {
                // The thread's end notice restarts the renderer on the GUI thread.
                FThread->Terminate();
                FAgain = false;
            }
        }
    } while (FAgain && !FThreaded);
    FInFrame = false;
}

void TVAQBaseControlRenderer::RenderFrame() {
    const UnicodeString profName = Platform::Format(u"%s - %s", u"TVAQBaseControlRenderer::DoRender", GetName());
    Vaqinfo_ns::TFunctionProf prof(profName.c_str());
    LimitFPS();
    prof.AddMark(u"LimitFPS");
    PreparePaint();
    prof.AddMark(u"PreparePaint()");
    const bool ok = BeforePaint();
    prof.AddMark(u"SuccessBefore = BeforePaint()");
    if (ok && FControl) {
        FControl->Render(this);
        prof.AddMark(u"FControl->Render(this)");
        AfterPaint();
        prof.AddMark(u"AfterPaint()");
    }
}

void TVAQBaseControlRenderer::LimitFPS() {
    const int64_t now = Now();
    const int64_t wait = std::min<int64_t>(FNextFrameTime.load() - now, FFrameInterval);
    int64_t start = now;
    if (wait > 0) {
        SleepMs(wait);
        start = now + wait;
    }
    // Counted from the frame's start after the wait, so that frames keep one interval apart.
    FNextFrameTime.store(start + FFrameInterval);
}

std::unique_ptr<Platform::TBitmap> TVAQBaseControlRenderer::DoInitPaintBuffer(TPaintBufferInfo& layer, int32_t width,
                                                                              int32_t height) {
    if (width < 1 || height < 1 || int64_t(width) * int64_t(height) > Platform::TBitmap::kMaxPixels)
        throw std::invalid_argument(
            Platform::Format("layer(%d) size %d x %d is out of range", layer.ID, width, height).ToUtf8());
    auto bitmap = std::make_unique<Platform::TBitmap>();
    bitmap->SetSize(width, height);
    return bitmap;
}

bool TVAQBaseControlRenderer::BeforePaint() {
    VAQLog(0x405, u"%s FControl(%p)", u"TVAQBaseControlRenderer::BeforePaint", FControl);
    const int32_t index = FDrawLayer.load();
    TPaintBufferInfo* layer = Layer(index);
    if (!layer || !FControl || !FCanvas)
        return false;
    int32_t width = layer->Width();
    int32_t height = layer->Height();
    FControl->GetControlSize(width, height);
    if (layer->Bitmap) {
        if (width != layer->Width() || height != layer->Height()) {
            VAQLog(0x406, u"%s FControl(%p) AdjustCtrlSize W/H(%d/%d) => W/H(%d/%d)",
                   u"TVAQBaseControlRenderer::BeforePaint", FControl, layer->Width(), layer->Height(), width, height);
            layer->Bitmap.reset();
            FControl->SetControlSize(width, height);
        }
    } else {
        FControl->SetControlSize(width, height);
    }
    bool made = false;
    if (!layer->Bitmap) {
        try {
            layer->Bitmap = DoInitPaintBuffer(*layer, width, height);
        } catch (...) {
            layer->Bitmap.reset();
            VAQLog(0x402, u"::BeforePaint: Create BackBuffer FAILED! %s",
                   Platform::ExceptionText(std::current_exception()));
            return false;
        }
        if (!layer->Bitmap) {
            VAQLog(0x402, u"::BeforePaint: Create BackBuffer FAILED!");
            return false;
        }
        VAQLog(0x405, u"BeforePaint - created new buffer layer(%i)", index);
        FValidLayers.fetch_and(~(1u << index));
        made = true;
    }
    FCanvas->Begin(*layer->Bitmap);
    if (made || !LayerValid(index)) {
        ResetBufferLayer();
        FValidLayers.fetch_or(1u << index);
    }
    FControl->BeforeRender();
    return true;
}

void TVAQBaseControlRenderer::AfterPaint() {
    if (FCanvas && FCanvas->Active())
        FCanvas->End();
    SwapBuffers();
    if (FControl)
        FControl->RenderFinished();
}

void TVAQBaseControlRenderer::SwapBuffers() {
    std::lock_guard<std::mutex> g(FLock);
    const int32_t old = FDrawLayer.load();
    const int32_t now = old ^ 1;
    FDrawLayer.exchange(now);
    VAQLog(0x405, u"%s FControl(%p) BufferSwapped(%d -> %d)", u"TVAQBaseControlRenderer::SwapBuffers", FControl, old,
           now);
}

void TVAQBaseControlRenderer::Show(const TLayerCopy& copy, const Platform::TRect* rect) {
    if (!FThread)
        Init();
    std::lock_guard<std::mutex> g(FLock);
    const int32_t draw = FDrawLayer.load();
    const int32_t paint = draw ^ 1;
    TPaintBufferInfo* layer = Layer(paint);
    if (!layer || !layer->Bitmap) {
        VAQLog(0x402, u"::Paint: PaintBuffer Handle is not valid!, draw-layer(%i) paint-layer(%i)", draw, paint);
        return;
    }
    const Platform::TRect r = rect ? *rect : Platform::TRect{0, 0, layer->Width(), layer->Height()};
    VAQLog(0x406, u"%s Layer(%d) Rect(%d, %d, %d, %d)", u"TVAQBaseControlRenderer::Show", paint, r.left, r.top, r.right,
           r.bottom);
    if (!copy)
        return;
    try {
        copy(*layer->Bitmap, r);
    } catch (...) {
        VAQLog(0x402, u"::Paint: BitBlt failed! draw-layer(%i) paint-layer(%i) HDC(%p) %s", draw, paint, &copy,
               Platform::ExceptionText(std::current_exception()));
        // The next frame that draws into this layer makes a new one.
        layer->Bitmap.reset();
    }
}

} // namespace Basecontrol
