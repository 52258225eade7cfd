// The in-process drag manager: the application's mouse and key events drive the tracker; targets and the source
// hear the drag through their hooks or, for drawn controls, their drag handlers.
#include "Components/Controls/Qt/BaseControl/VAQDragManager.h"

#include "Components/Controls/Qt/BaseControl/VAQBaseControl.h"
#include "Components/Controls/Qt/BaseControl/VAQQtCursorHost.h"
#include "Platform/Exception.h"
#include "VAQUtil/VAQCursors.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>

namespace Basecontrol {

namespace {

constexpr uint32_t kCodeDrag = 0x20005;

// Runs a hook; an exception stops here, logged, so that none crosses the application's event filter.
template <class F>
void RunHook(const char16_t* Name, F&& Call) {
    try {
        Call();
    } catch (...) {
        VAQLog(kCodeDrag, u"TVAQDragManager - %s failed: %s", Name, Platform::ExceptionText(std::current_exception()));
    }
}

} // namespace

TVAQDragManager& TVAQDragManager::Instance() {
    static TVAQDragManager* manager = new TVAQDragManager();
    return *manager;
}

void TVAQDragManager::SetHooks(QWidget* Widget, TVAQDragHooks Hooks) {
    if (!Widget)
        return;
    const bool known = FHooks.count(Widget) != 0;
    FHooks[Widget] = std::move(Hooks);
    if (!known)
        connect(Widget, &QObject::destroyed, this, [this, Widget] { FHooks.erase(Widget); });
}

void TVAQDragManager::RemoveHooks(QWidget* Widget) {
    if (FHooks.erase(Widget))
        disconnect(Widget, &QObject::destroyed, this, nullptr);
}

bool TVAQDragManager::BeginDrag(QWidget* Source, const TVAQDragData& Data, bool Immediate, int32_t Threshold) {
    return BeginDragAt(Source, Data, Immediate, Threshold, QCursor::pos());
}

bool TVAQDragManager::BeginDragAt(QWidget* Source, const TVAQDragData& Data, bool Immediate, int32_t Threshold,
                                  QPoint GlobalPress) {
    if (!Source || !FTracker.Begin(Immediate, Threshold, GlobalPress.x(), GlobalPress.y()))
        return false;
    FData = Data;
    FSource = Source;
    FTarget = nullptr;
    FAccepted = false;
    if (!FFiltering) {
        qApp->installEventFilter(this);
        FFiltering = true;
    }
    if (FTracker.IsDragging()) {
        StartDragging();
        if (IsDragging())
            MoveTo(GlobalPress);
    }
    return true;
}

void TVAQDragManager::CancelDrag() {
    if (IsDragging())
        Finish(false, QPoint());
    else if (IsActive())
        Stop();
}

void TVAQDragManager::StartDragging() {
    // The off-screen platform has no pointer to grab; its events come to the manager's filter all the same.
    if (FSource && FSource->isVisible() && QGuiApplication::platformName() != u"offscreen") {
        FSource->grabMouse();
        FGrabbed = true;
    }
    const auto hooks = FHooks.find(FSource.data());
    if (hooks != FHooks.end() && hooks->second.Start) {
        auto start = hooks->second.Start;
        const TVAQDragData data = FData;
        RunHook(u"Start", [&] { start(data); });
    }
    ShowCursor();
}

QWidget* TVAQDragManager::TargetAt(QPoint Global) const {
    for (QWidget* widget = QApplication::widgetAt(Global); widget; widget = widget->parentWidget()) {
        if (dynamic_cast<TVAQBaseControl*>(widget))
            return widget;
        const auto hooks = FHooks.find(widget);
        if (hooks != FHooks.end() && hooks->second.Over)
            return widget;
    }
    return nullptr;
}

bool TVAQDragManager::SendOver(QWidget* Target, QPoint Global, TDragState State) {
    const QPoint local = Target->mapFromGlobal(Global);
    bool accept = false;
    const TVAQDragData data = FData;
    if (auto* control = dynamic_cast<TVAQBaseControl*>(Target)) {
        control->ManagerDragOver(&FData, local.x(), local.y(), State, accept);
        return accept;
    }
    const auto hooks = FHooks.find(Target);
    if (hooks == FHooks.end() || !hooks->second.Over)
        return false;
    auto over = hooks->second.Over;
    RunHook(u"Over", [&] { over(data, local.x(), local.y(), State, accept); });
    return accept;
}

void TVAQDragManager::MoveTo(QPoint Global) {
    // A target destroyed since the last move is forgotten without a leave.
    if (!FTarget && FTracker.Target())
        FTracker.Forget(FTracker.Target());
    QWidget* target = TargetAt(Global);
    const TVAQDragTracker::TTargetStep step = FTracker.Hover(target);
    if (step.Leave && FTarget) {
        QPointer<QWidget> left = FTarget;
        FTarget = nullptr;
        FAccepted = false;
        SendOver(left.data(), Global, TDragState::dsDragLeave);
    }
    QPointer<QWidget> watched = target;
    if (step.Enter) {
        FTarget = target;
        FAccepted = SendOver(target, Global, TDragState::dsDragEnter);
    } else if (target && FTarget == target) {
        FAccepted = SendOver(target, Global, TDragState::dsDragMove);
    }
    // A hook that destroyed its own widget leaves no target behind.
    if (!watched || !FTarget) {
        FTarget = nullptr;
        FAccepted = false;
    }
    ShowCursor();
}

void TVAQDragManager::ShowCursor() {
    Vaqutil_ns::CursorHost().SetCursor(FTarget && FAccepted ? crVAQBuildAccepted : crVAQBuildRejected);
}

void TVAQDragManager::Stop() {
    if (FGrabbed && FSource)
        FSource->releaseMouse();
    FGrabbed = false;
    const bool wasDragging = FTracker.IsDragging();
    FTracker.End();
    if (FFiltering) {
        qApp->removeEventFilter(this);
        FFiltering = false;
    }
    if (wasDragging)
        Vaqutil_ns::CursorHost().SetCursor(Vaqutil_ns::crDefault);
    FSource = nullptr;
    FTarget = nullptr;
    FAccepted = false;
}

void TVAQDragManager::Finish(bool Drop, QPoint Global) {
    const QPointer<QWidget> target = FTarget;
    const QPointer<QWidget> source = FSource;
    const bool accepted = FAccepted;
    // The data stays in place until the next drag: the drawn controls' handlers get a pointer to it.
    const TVAQDragData data = FData;
    Stop();
    const auto hooksOf = [this](QWidget* Widget) -> const TVAQDragHooks* {
        const auto found = FHooks.find(Widget);
        return found == FHooks.end() ? nullptr : &found->second;
    };
    QWidget* dropped = nullptr;
    QPoint local;
    if (Drop && accepted && target) {
        local = target->mapFromGlobal(Global);
        dropped = target.data();
        if (auto* control = dynamic_cast<TVAQBaseControl*>(target.data())) {
            control->ManagerDragDrop(&FData, local.x(), local.y());
        } else if (const TVAQDragHooks* hooks = hooksOf(target.data()); hooks && hooks->Drop) {
            auto drop = hooks->Drop;
            RunHook(u"Drop", [&] { drop(data, local.x(), local.y()); });
        }
    } else if (target) {
        if (auto* control = dynamic_cast<TVAQBaseControl*>(target.data())) {
            control->DragCanceled();
        } else if (const TVAQDragHooks* hooks = hooksOf(target.data()); hooks && hooks->Cancel) {
            auto cancel = hooks->Cancel;
            RunHook(u"Cancel", [&] { cancel(); });
        }
    }
    if (!source)
        return;
    if (const TVAQDragHooks* hooks = hooksOf(source.data()); hooks && hooks->End) {
        auto end = hooks->End;
        QWidget* endTarget = dropped && target ? target.data() : nullptr;
        RunHook(u"End", [&] { end(endTarget, endTarget ? local.x() : 0, endTarget ? local.y() : 0); });
    }
}

bool TVAQDragManager::eventFilter(QObject* Watched, QEvent* Event) {
    if (!IsActive())
        return false;
    switch (Event->type()) {
    case QEvent::MouseMove: {
        const QPoint global = static_cast<QMouseEvent*>(Event)->globalPosition().toPoint();
        if (FTracker.Move(global.x(), global.y()))
            StartDragging();
        if (!IsDragging())
            return false;
        MoveTo(global);
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(Event);
        if (!IsDragging()) {
            Stop();
            return false;
        }
        Finish(mouse->button() == Qt::LeftButton, mouse->globalPosition().toPoint());
        return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto* mouse = static_cast<QMouseEvent*>(Event);
        if (!IsDragging()) {
            if (mouse->button() != Qt::LeftButton)
                Stop();
            return false;
        }
        if (mouse->button() != Qt::LeftButton)
            Finish(false, mouse->globalPosition().toPoint());
        return true;
    }
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(Event)->key() != Qt::Key_Escape)
            return IsDragging();
        CancelDrag();
        return true;
    default:
        return QObject::eventFilter(Watched, Event);
    }
}

} // namespace Basecontrol
