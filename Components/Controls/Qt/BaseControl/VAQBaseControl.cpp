// The drawn control on Qt: its window messages, the frame hand-shake with the renderer, and input turned into guarded
// hooks.
#include "Components/Controls/Qt/BaseControl/VAQBaseControl.h"
#include "Platform/Exception.h"

#include "Components/Controls/Core/BaseControl/VAQBaseControlRenderer.h"
#include "Components/Controls/Qt/BaseControl/VAQQtCanvas.h"
#include "Components/Controls/Qt/BaseControl/VAQQtInput.h"
#include "Platform/Threads.h"
#include "VAQUtil/VAQDbgHelp.h"
#include "VAQUtil/VAQInfoFormatter.h"
#include "VAQUtil/VAQProcessTools.h"

#include <QDragEnterEvent>
#include <QMenu>
#include <QPainter>

#include <algorithm>
#include <exception>

namespace Basecontrol {

namespace {

constexpr uint32_t kCodeTrace = 0x406;
constexpr uint32_t kCodeInput = 0x20005;
constexpr uint32_t kCodeInputHeavy = 0x20006;
constexpr uint32_t kCodeBoundary = 0x10001;

// Runs a hook inside a call guard; what the guard reported stops here, so that no exception
// crosses Qt's event handlers.
template <class F>
void Guarded(const char* function, int line, const char* callText, F&& call) {
    Vaqinfo_ns::TVAQExceptionStruct guard("BaseControl", function, line, callText);
    try {
        guard.Call(std::forward<F>(call));
    } catch (...) {
        VAQLog(kCodeBoundary, u"%s : %s - dropped at the window boundary", function,
               Platform::ExceptionText(std::current_exception()));
    }
}

void* DragSource(const QMimeData* data) {
    const auto* cast = dynamic_cast<const TVAQDragMimeData*>(data);
    return cast ? cast->Source : nullptr;
}

int32_t ClampSize(LPARAM value) {
    const int64_t v = static_cast<int64_t>(value);
    return static_cast<int32_t>(std::clamp<int64_t>(v, 0, QWIDGETSIZE_MAX));
}

} // namespace

TVAQBaseControl::TVAQBaseControl(QWidget* parent) : QWidget(parent) {
    FWindow = AllocateHWnd([this](HWND, UINT msg, WPARAM wp, LPARAM lp) { return WndProc(msg, wp, lp); });
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    PublishSize();
}

TVAQBaseControl::~TVAQBaseControl() {
    if (FRenderer)
        FreeRenderer(FRenderer);
    DeallocateHWnd(FWindow);
    FWindow = 0;
}

void TVAQBaseControl::AfterConstruction() {
    if (FRenderer)
        return;
    FRenderer = CreateRenderer();
    if (FRenderer)
        FRenderer->Init();
}

UnicodeString TVAQBaseControl::GetName() {
    std::lock_guard<std::mutex> g(FNameLock);
    return FName.empty() ? UnicodeString(u"VAQBASECTRL") : FName;
}

void TVAQBaseControl::SetName(const UnicodeString& name) {
    {
        std::lock_guard<std::mutex> g(FNameLock);
        FName = name;
    }
    setObjectName(QString::fromUtf16(name.data(), static_cast<qsizetype>(name.size())));
}

IVAQBaseControlRender* TVAQBaseControl::CreateRenderer() {
    return new TVAQBaseControlRenderer(this, true);
}

bool TVAQBaseControl::FreeRenderer(IVAQBaseControlRender*& renderer) {
    if (renderer) {
        renderer->Done();
        delete renderer;
    }
    if (FRenderer == renderer)
        FRenderer = nullptr;
    renderer = nullptr;
    return true;
}

void TVAQBaseControl::DoRepaint() {
    if (!FShowing.load() || FUpdateCount != 0 || !FRenderer)
        return;
    VAQLog(kCodeTrace, u"%s FControl(%p)", u"TVAQBaseControl::DoRepaint", this);
    FRenderer->SetRenderEvent();
}

void TVAQBaseControl::RenderFinished() {
    DoRenderFinished();
    if (FShowing.load())
        Vaqutil_ns::PostMessageChecked(FWindow, VAQ_WM_AFTER_PAINT, 0, 0, u"TVAQBaseControl::RenderFinished");
}

void TVAQBaseControl::GetControlSize(int32_t& width, int32_t& height) {
    width = FWidth.load();
    height = FHeight.load();
}

void TVAQBaseControl::SetControlSize(int32_t width, int32_t height) {
    if (FWindow == 0)
        return;
    const WPARAM wp = static_cast<WPARAM>(static_cast<intptr_t>(width));
    const LPARAM lp = static_cast<LPARAM>(height);
    if (Platform::IsMainThread())
        SendMessage(FWindow, VAQ_WM_SIZE_CHANGE, wp, lp);
    else
        Vaqutil_ns::PostMessageChecked(FWindow, VAQ_WM_SIZE_CHANGE, wp, lp, u"TVAQBaseControl::SetControlSize");
}

LRESULT TVAQBaseControl::WndProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case VAQ_WM_SIZE_CHANGE: {
        const int32_t w = ClampSize(static_cast<LPARAM>(wParam));
        const int32_t h = ClampSize(lParam);
        VAQLog(kCodeTrace, u"%s Msg VAQ_WM_SIZE_CHANGE Width(%d) Height (%d)", u"TVAQBaseControl::WndProc",
               static_cast<int32_t>(static_cast<intptr_t>(wParam)), static_cast<int32_t>(lParam));
        Guarded("TVAQBaseControl::WndProc", 129, "SetBounds(Left, Top, Msg.WParam, Msg.LParam)",
                [&] { setGeometry(x(), y(), w, h); });
        DoRepaint();
        return 0;
    }
    case VAQ_WM_SHOW_POPUP:
        Guarded("TVAQBaseControl::WndProc", 140, "ShowPopupMenu(Msg.WParam, Msg.LParam)", [&] {
            ShowPopupMenu(static_cast<int32_t>(static_cast<intptr_t>(wParam)), static_cast<int32_t>(lParam));
        });
        return 0;
    case VAQ_WM_AFTER_PAINT:
        VAQLog(kCodeTrace, u"%s Msg VAQ_WM_AFTER_PAINT received", u"TVAQBaseControl::WndProc");
        update();
        return 0;
    default: {
        TVAQControlMessage message{msg, wParam, lParam, 0};
        Guarded("TVAQBaseControl::WndProc", 136, "TCustomPanningWindow::WndProc(Msg)",
                [&] { DoHandleMessage(message); });
        return message.Result;
    }
    }
}

void TVAQBaseControl::EndUpdate() {
    if (FUpdateCount > 0)
        --FUpdateCount;
    if (FUpdateCount == 0)
        DoRepaint();
}

void TVAQBaseControl::TrackMouseLeave() {
    // Qt reports every leave; the flag only says that one is awaited.
    if (!FLeaveTracking)
        FLeaveTracking = true;
}

bool TVAQBaseControl::MouseLeave() {
    bool result = false;
    Guarded("TVAQBaseControl::MouseLeave", 590, "Result = DoHandleMouseLeave()",
            [&] { result = DoHandleMouseLeave(); });
    return result;
}

void TVAQBaseControl::ShowPopupMenu(int32_t x, int32_t y) {
    VAQLog(kCodeInput, u"%s At (%d, %d)", u"TVAQBaseControl::ShowPopupMenu", x, y);
    if (FPopupMenu)
        FPopupMenu->popup(QPoint(x, y));
}

void TVAQBaseControl::DragCanceled() {
    VAQLog(kCodeInput, u"%s", u"TVAQBaseControl::DragCanceled");
    Guarded("TVAQBaseControl::DragCanceled", 491, "DoHandleDragCanceled()", [&] { DoHandleDragCanceled(); });
}

void TVAQBaseControl::DoHandleResize() {
    const QRect bounds = geometry();
    if (bounds != FLastBounds)
        DoRepaint();
    FLastBounds = bounds;
}

void TVAQBaseControl::PublishSize() {
    FWidth.store(width());
    FHeight.store(height());
}

void TVAQBaseControl::PublishShowing() {
    FShowing.store(isVisible());
}

bool TVAQBaseControl::event(QEvent* e) {
    // Keys arrive here first while the control takes the cursor keys: the hook may take a key
    // (clearing it), else the normal handling delivers it once more through keyPressEvent.
    if (e->type() == QEvent::KeyPress && FCursorKeys) {
        auto* k = static_cast<QKeyEvent*>(e);
        uint16_t key = KeyFromQt(k->key());
        const TShiftState shift = ShiftFromQt(k->modifiers(), Qt::NoButton);
        Guarded("TVAQBaseControl::WndProc", 150, "DoHandleKeyDown(CharCode, Shift)",
                [&] { DoHandleKeyDown(key, shift); });
        if (key == 0) {
            e->accept();
            return true;
        }
    }
    return QWidget::event(e);
}

void TVAQBaseControl::paintEvent(QPaintEvent*) {
    if (!FRenderer)
        return;
    VAQLog(kCodeTrace, u"%s FControl(%p)", u"TVAQBaseControl::Paint", this);
    QPainter painter(this);
    FRenderer->Show(
        [&painter](const Platform::TBitmap& layer, const Platform::TRect& rect) {
            const QImage image = Vaqpaint_ns::TVAQQtCanvas::ImageOver(layer);
            painter.drawImage(QPoint(rect.left, rect.top), image,
                              QRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top));
        },
        nullptr);
}

void TVAQBaseControl::resizeEvent(QResizeEvent*) {
    PublishSize();
    Guarded("TVAQBaseControl::Resize", 409, "DoHandleResize()", [&] { DoHandleResize(); });
}

void TVAQBaseControl::showEvent(QShowEvent*) {
    AfterConstruction();
    PublishShowing();
    DoRepaint();
}

void TVAQBaseControl::hideEvent(QHideEvent*) {
    PublishShowing();
}

void TVAQBaseControl::mouseMoveEvent(QMouseEvent* e) {
    const TShiftState shift = ShiftFromQt(e->modifiers(), e->buttons());
    const int32_t x = static_cast<int32_t>(e->position().x()), y = static_cast<int32_t>(e->position().y());
    VAQLog(kCodeInputHeavy, u"%s At (%d, %d) Keys: %s", u"TVAQBaseControl::MouseMove", x, y, ShiftStateText(shift));
    Guarded("TVAQBaseControl::MouseMove", 438, "DoHandleMouseMove(Shift, X, Y)",
            [&] { DoHandleMouseMove(shift, x, y); });
}

void TVAQBaseControl::mousePressEvent(QMouseEvent* e) {
    const TShiftState shift = ShiftFromQt(e->modifiers(), e->buttons());
    const TMouseButton button = ButtonFromQt(e->button());
    const int32_t x = static_cast<int32_t>(e->position().x()), y = static_cast<int32_t>(e->position().y());
    FPressedInside = e->button() == Qt::LeftButton;
    VAQLog(kCodeInput, u"%s At (%d, %d) Button: %s Keys: %s", u"TVAQBaseControl::MouseDown", x, y,
           MouseButtonText(button), ShiftStateText(shift));
    Guarded("TVAQBaseControl::MouseDown", 456, "DoHandleMouseDown(Button, Shift, X, Y)",
            [&] { DoHandleMouseDown(button, shift, x, y); });
}

void TVAQBaseControl::mouseReleaseEvent(QMouseEvent* e) {
    const TShiftState shift = ShiftFromQt(e->modifiers(), e->buttons());
    const TMouseButton button = ButtonFromQt(e->button());
    const int32_t x = static_cast<int32_t>(e->position().x()), y = static_cast<int32_t>(e->position().y());
    VAQLog(kCodeInput, u"%s At (%d, %d) Button: %s Keys: %s", u"TVAQBaseControl::MouseUp", x, y,
           MouseButtonText(button), ShiftStateText(shift));
    Guarded("TVAQBaseControl::MouseUp", 474, "DoHandleMouseUp(Button, Shift, X, Y)",
            [&] { DoHandleMouseUp(button, shift, x, y); });
    if (e->button() == Qt::LeftButton && FPressedInside && rect().contains(x, y)) {
        VAQLog(kCodeInput, u"%s", u"TVAQBaseControl::Click");
        Guarded("TVAQBaseControl::Click", 415, "DoHandleClick()", [&] { DoHandleClick(); });
    }
    FPressedInside = false;
}

void TVAQBaseControl::mouseDoubleClickEvent(QMouseEvent* e) {
    const TShiftState shift = ShiftFromQt(e->modifiers(), e->buttons(), true);
    const TMouseButton button = ButtonFromQt(e->button());
    const int32_t x = static_cast<int32_t>(e->position().x()), y = static_cast<int32_t>(e->position().y());
    VAQLog(kCodeInput, u"%s At (%d, %d) Button: %s Keys: %s", u"TVAQBaseControl::MouseDown", x, y,
           MouseButtonText(button), ShiftStateText(shift));
    Guarded("TVAQBaseControl::MouseDown", 456, "DoHandleMouseDown(Button, Shift, X, Y)",
            [&] { DoHandleMouseDown(button, shift, x, y); });
    VAQLog(kCodeInput, u"%s", u"TVAQBaseControl::DblClick");
    Guarded("TVAQBaseControl::DblClick", 421, "DoHandleDblClick()", [&] { DoHandleDblClick(); });
}

void TVAQBaseControl::wheelEvent(QWheelEvent* e) {
    TVAQWheelMessage message{e->angleDelta().y(), ShiftFromQt(e->modifiers(), e->buttons()),
                             static_cast<int32_t>(e->position().x()), static_cast<int32_t>(e->position().y())};
    Guarded("TVAQBaseControl::MouseWheelHandler", 479, "DoHandleMouseWheel(Message)",
            [&] { DoHandleMouseWheel(message); });
    e->accept();
}

void TVAQBaseControl::leaveEvent(QEvent* e) {
    MouseLeave();
    FLeaveTracking = false;
    QWidget::leaveEvent(e);
}

void TVAQBaseControl::KeyHook(const char16_t* function, int line, const char* callText, bool down, uint16_t& key,
                              TShiftState shift) {
    VAQLog(kCodeInput, u"%s Code 0x%04X Keys: %s", function, key, ShiftStateText(shift));
    const AnsiString narrow = Platform::Format("%s", UnicodeString(function).ToUtf8());
    Guarded(narrow.c_str(), line, callText, [&] {
        if (down)
            DoHandleKeyDown(key, shift);
        else
            DoHandleKeyUp(key, shift);
    });
}

void TVAQBaseControl::keyPressEvent(QKeyEvent* e) {
    uint16_t key = KeyFromQt(e->key());
    KeyHook(u"TVAQBaseControl::KeyDown", 512, "DoHandleKeyDown(Key, Shift)", true, key,
            ShiftFromQt(e->modifiers(), Qt::NoButton));
}

void TVAQBaseControl::keyReleaseEvent(QKeyEvent* e) {
    uint16_t key = KeyFromQt(e->key());
    KeyHook(u"TVAQBaseControl::KeyUp", 529, "DoHandleKeyUp(Key, Shift)", false, key,
            ShiftFromQt(e->modifiers(), Qt::NoButton));
}

void TVAQBaseControl::ManagerDragOver(void* source, int32_t x, int32_t y, TDragState state, bool& accept) {
    VAQLog(kCodeInputHeavy, u"%s At (%d, %d)", u"TVAQBaseControl::DragOver", x, y);
    Guarded("TVAQBaseControl::DragOver", 496, "DoHandleDragOver(Source, X, Y, State, Accept)",
            [&] { DoHandleDragOver(source, x, y, state, accept); });
}

void TVAQBaseControl::ManagerDragDrop(void* source, int32_t x, int32_t y) {
    VAQLog(kCodeInput, u"%s At (%d, %d)", u"TVAQBaseControl::DragDrop", x, y);
    Guarded("TVAQBaseControl::DragDrop", 485, "DoHandleDragDrop(Source, X, Y)",
            [&] { DoHandleDragDrop(source, x, y); });
}

void TVAQBaseControl::dragEnterEvent(QDragEnterEvent* e) {
    bool accept = false;
    const int32_t x = static_cast<int32_t>(e->position().x()), y = static_cast<int32_t>(e->position().y());
    VAQLog(kCodeInputHeavy, u"%s At (%d, %d)", u"TVAQBaseControl::DragOver", x, y);
    Guarded("TVAQBaseControl::DragOver", 496, "DoHandleDragOver(Source, X, Y, State, Accept)",
            [&] { DoHandleDragOver(DragSource(e->mimeData()), x, y, TDragState::dsDragEnter, accept); });
    e->setAccepted(accept);
}

void TVAQBaseControl::dragMoveEvent(QDragMoveEvent* e) {
    bool accept = false;
    const int32_t x = static_cast<int32_t>(e->position().x()), y = static_cast<int32_t>(e->position().y());
    VAQLog(kCodeInputHeavy, u"%s At (%d, %d)", u"TVAQBaseControl::DragOver", x, y);
    Guarded("TVAQBaseControl::DragOver", 496, "DoHandleDragOver(Source, X, Y, State, Accept)",
            [&] { DoHandleDragOver(DragSource(e->mimeData()), x, y, TDragState::dsDragMove, accept); });
    e->setAccepted(accept);
}

void TVAQBaseControl::dragLeaveEvent(QDragLeaveEvent*) {
    bool accept = false;
    VAQLog(kCodeInputHeavy, u"%s At (%d, %d)", u"TVAQBaseControl::DragOver", -1, -1);
    Guarded("TVAQBaseControl::DragOver", 496, "DoHandleDragOver(Source, X, Y, State, Accept)",
            [&] { DoHandleDragOver(nullptr, -1, -1, TDragState::dsDragLeave, accept); });
}

void TVAQBaseControl::dropEvent(QDropEvent* e) {
    const int32_t x = static_cast<int32_t>(e->position().x()), y = static_cast<int32_t>(e->position().y());
    VAQLog(kCodeInput, u"%s At (%d, %d)", u"TVAQBaseControl::DragDrop", x, y);
    Guarded("TVAQBaseControl::DragDrop", 485, "DoHandleDragDrop(Source, X, Y)",
            [&] { DoHandleDragDrop(DragSource(e->mimeData()), x, y); });
    e->acceptProposedAction();
}

} // namespace Basecontrol
