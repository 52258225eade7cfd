// TVAQBaseControl: the base of the drawn window controls on Qt, which render their frames through a renderer.
#pragma once

#include "Components/Controls/Core/BaseControl/VAQBaseControlIntf.h"
#include "Components/Controls/Core/BaseControl/VAQInputState.h"

#include <QMimeData>
#include <QWidget>

#include <atomic>
#include <mutex>

class QMenu;

namespace Basecontrol {

// A window message of the control's own window as DoHandleMessage sees it.
struct TVAQControlMessage {
    UINT Msg = 0;
    WPARAM WParam = 0;
    LPARAM LParam = 0;
    LRESULT Result = 0;
};

// The data of a drag that the program started: it carries the program's own drag object, which a
// drawn control's drag hooks receive as their source.
class TVAQDragMimeData : public QMimeData {
public:
    explicit TVAQDragMimeData(void* source) : Source(source) {}
    void* const Source;
};

// A derived control draws its frame in DoRender on the renderer's canvas, normally on the
// renderer's thread; paintEvent only copies the last finished layer. Input arrives through the
// hooks, each inside a call guard. The renderer side (GetName, GetControlSize, SetControlSize,
// BeforeRender, Render, RenderFinished) may run on the render thread and reads only what the GUI
// thread publishes. A derived control whose DoRender reads its own members frees the renderer in
// its own destructor (FreeRenderer): the base's destructor runs after those members are gone.
class TVAQBaseControl : public QWidget, public IVAQBaseControl {
public:
    explicit TVAQBaseControl(QWidget* parent = nullptr);
    ~TVAQBaseControl() override;

    // Creates the renderer (CreateRenderer) and initialises it; a threaded renderer starts its
    // thread. Call it once the derived control is constructed; the first show does it otherwise.
    void AfterConstruction();

    virtual void Lock() { FControlLock.lock(); }
    virtual void Unlock() { FControlLock.unlock(); }

    // IVAQBaseControl
    UnicodeString GetName() override;
    IVAQBaseControlRender* CreateRenderer() override;
    bool FreeRenderer(IVAQBaseControlRender*& renderer) override;
    IVAQBaseControlRender* GetRenderer() override { return FRenderer; }
    void RendererInit(bool initialised, IVAQBaseControlRender* renderer) override {}
    void DoRepaint() override;
    void Render(IVAQBaseControlRender* renderer) override { DoRender(renderer); }
    void BeforeRender() override { DoBeforeRender(); }
    void RenderFinished() override;
    void GetControlSize(int32_t& width, int32_t& height) override;
    void SetControlSize(int32_t width, int32_t height) override;

    virtual bool DoHandleMessage(TVAQControlMessage& message) { return false; }
    virtual bool MouseLeave();

    void BeginUpdate() { ++FUpdateCount; }
    void EndUpdate();
    int32_t UpdateCount() const { return FUpdateCount; }
    void TrackMouseLeave();
    void ShowPopupMenu(int32_t x, int32_t y);
    // The hook of a drag this control started that ended without a target.
    void DragCanceled();
    // The in-process drag manager's calls of the drag handlers, each inside the call guard; source points at the
    // drag's TVAQDragData.
    void ManagerDragOver(void* source, int32_t x, int32_t y, TDragState state, bool& accept);
    void ManagerDragDrop(void* source, int32_t x, int32_t y);

    // The component name; empty gives "VAQBASECTRL".
    void SetName(const UnicodeString& name);
    bool GetCursorKeys() const { return FCursorKeys; }
    void SetCursorKeys(bool on) { FCursorKeys = on; }
    QMenu* PopupMenu() const { return FPopupMenu; }
    void SetPopupMenu(QMenu* menu) { FPopupMenu = menu; }
    // The control's dispatcher window (messages 0x5800 to 0x5802).
    HWND Window() const { return FWindow; }
    bool Showing() const { return FShowing.load(); }

protected:
    virtual void DoRender(IVAQBaseControlRender* renderer) {}
    virtual void DoBeforeRender() {}
    virtual void DoRenderFinished() {}
    virtual void DoHandleResize();
    virtual void DoHandleMouseMove(TShiftState shift, int32_t x, int32_t y) {}
    virtual void DoHandleMouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {}
    virtual void DoHandleMouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {}
    virtual void DoHandleMouseWheel(TVAQWheelMessage& message) {}
    // Source: the in-process drag object of a drag inside the program, null for one from outside.
    virtual void DoHandleDragDrop(void* source, int32_t x, int32_t y) {}
    virtual void DoHandleDragCanceled() {}
    virtual void DoHandleDragOver(void* source, int32_t x, int32_t y, TDragState state, bool& accept) {}
    virtual void DoHandleKeyDown(uint16_t& key, TShiftState shift) {}
    virtual void DoHandleKeyUp(uint16_t& key, TShiftState shift) {}
    virtual bool DoHandleMouseLeave() { return false; }
    virtual void DoHandleClick() {}
    virtual void DoHandleDblClick() {}

    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dragLeaveEvent(QDragLeaveEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam);
    void PublishSize();
    void PublishShowing();
    void KeyHook(const char16_t* function, int line, const char* callText, bool down, uint16_t& key, TShiftState shift);

    std::recursive_mutex FControlLock;
    IVAQBaseControlRender* FRenderer = nullptr;
    QRect FLastBounds;
    int32_t FUpdateCount = 0;
    bool FLeaveTracking = false;
    bool FCursorKeys = false;
    bool FPressedInside = false;
    QMenu* FPopupMenu = nullptr;
    HWND FWindow = 0;
    std::mutex FNameLock;
    UnicodeString FName;
    std::atomic<int32_t> FWidth{0};
    std::atomic<int32_t> FHeight{0};
    std::atomic<bool> FShowing{false};
};

} // namespace Basecontrol
