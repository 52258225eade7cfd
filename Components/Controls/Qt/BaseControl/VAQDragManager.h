// TVAQDragManager: drag and drop inside the program, driven by the mouse and key events of the application.
#pragma once

#include "Components/Controls/Core/BaseControl/VAQDragTracker.h"
#include "Components/Controls/Core/BaseControl/VAQInputState.h"

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>

namespace Basecontrol {

// The hooks of a widget that takes part in drags. A widget with Over is a drag target; Start and End are the
// hooks of a widget that starts drags. Coordinates are the widget's own.
struct TVAQDragHooks {
    std::function<void(const TVAQDragData& Data, int32_t X, int32_t Y, TDragState State, bool& Accept)> Over;
    std::function<void(const TVAQDragData& Data, int32_t X, int32_t Y)> Drop;
    std::function<void()> Cancel;
    std::function<void(const TVAQDragData& Data)> Start;
    // Target null: the drag ended without a drop.
    std::function<void(QWidget* Target, int32_t X, int32_t Y)> End;
};

// One drag at a time, on the main thread. BeginDrag (normally from the source's press handler) waits for the
// threshold unless immediate; then the source's Start hook runs, the manager grabs the mouse and follows the
// innermost widget under the cursor that is a drawn control or has an Over hook: enter, move and leave with the
// drag data; the cursor shows whether the target accepts (12) or not (13). Release over an accepting target: its
// drop, then the source's End with the target and the point. Release elsewhere, Escape or another button: the
// target's cancel and the source's End without target. Targets and the source are watched: one destroyed during
// the drag is sent nothing more.
class TVAQDragManager : public QObject {
public:
    static TVAQDragManager& Instance();

    // Replaces the widget's hooks; they go when the widget is destroyed or RemoveHooks is called.
    void SetHooks(QWidget* Widget, TVAQDragHooks Hooks);
    void RemoveHooks(QWidget* Widget);
    bool HasHooks(QWidget* Widget) const { return FHooks.count(Widget) != 0; }
    // The widget's hooks, or null (valid until they are replaced or removed).
    const TVAQDragHooks* Hooks(QWidget* Widget) const {
        const auto Found = FHooks.find(Widget);
        return Found != FHooks.end() ? &Found->second : nullptr;
    }

    // The press point is the cursor's position now. False (the running drag goes on) while a drag is pending or
    // running, or without source.
    bool BeginDrag(QWidget* Source, const TVAQDragData& Data, bool Immediate, int32_t Threshold = 5);
    bool BeginDragAt(QWidget* Source, const TVAQDragData& Data, bool Immediate, int32_t Threshold, QPoint GlobalPress);
    // Ends a pending or running drag as Escape does.
    void CancelDrag();

    bool IsActive() const { return FTracker.Phase() != TVAQDragTracker::TPhase::Idle; }
    bool IsDragging() const { return FTracker.IsDragging(); }
    QWidget* GetTarget() const { return FTarget.data(); }
    bool IsAccepted() const { return FAccepted; }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    TVAQDragManager() = default;
    void StartDragging();
    void MoveTo(QPoint Global);
    void Finish(bool Drop, QPoint Global);
    QWidget* TargetAt(QPoint Global) const;
    bool SendOver(QWidget* Target, QPoint Global, TDragState State);
    void ShowCursor();
    void Stop();

    TVAQDragTracker FTracker;
    TVAQDragData FData;
    QPointer<QWidget> FSource;
    QPointer<QWidget> FTarget;
    bool FAccepted = false;
    bool FGrabbed = false;
    bool FFiltering = false;
    std::map<QWidget*, TVAQDragHooks> FHooks;
};

} // namespace Basecontrol
