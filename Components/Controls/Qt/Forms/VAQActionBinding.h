// Actions on Qt: one QAction per bound toolkit-free action, the idle update pass once per loop turn, the shortcut
// codes as key sequences, and the binding of a controller's actions to menu items and buttons.
#pragma once

#include "Platform/CustomAction.h"

#include <QKeySequence>
#include <QObject>
#include <QPointer>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class QAbstractButton;
class QAction;
class QActionGroup;

namespace EC_ns {
class TVAQEditControllerBase;
}

namespace Vaqforms_ns {

// The key sequence of a shortcut code, empty for 0 and for a key the window layer has no code for.
QKeySequence ShortCutToKeySequence(uint32_t ShortCut);
// The shortcut code of the sequence's first key; 0 for an empty sequence and a key without a code.
uint32_t KeySequenceToShortCut(const QKeySequence& Sequence);
// The long part of the hint of an item the binding shows an action on (empty for others).
QString ActionLongHint(const QObject* Item);

// Shows toolkit-free actions on Qt items and runs them from there. An item shows the action's caption (its '&'
// marks the mnemonic in Qt too), the short part of its hint as tooltip and status tip, its shortcut, and its
// enabled, visible and checked state; an auto-check action of a group (group index above 0) sits in an exclusive
// QActionGroup of its list's group. Triggering the item runs TCustomAction::Execute; a trigger that comes while
// the action's own handler runs (the handler processes messages) is ignored with a log line, and an exception of
// the handler reaches the message exception handler (the application's) through the main-thread queue.
// The state is copied to the items after every update pass, and only what changed: an idle pass that changes
// nothing changes nothing on Qt. Registered action lists get their update pass once per loop turn, when Qt's
// dispatcher is about to block (also inside modal loops). Actions and lists that go are dropped; items that go are
// forgotten. Main thread only.
class TVAQActionBinding : public QObject {
public:
    explicit TVAQActionBinding(QObject* Parent = nullptr);
    ~TVAQActionBinding() override;

    // The action's own QAction, made on the first call and owned by the binding.
    QAction* Peer(Platform::TCustomAction* Action);
    // Shows the action on an item made elsewhere; a caption given replaces the action's caption on this item only,
    // and an item made hidden stays hidden whatever the action says.
    void Attach(Platform::TCustomAction* Action, QAction* Item);
    void Attach(Platform::TCustomAction* Action, QAction* Item, const QString& Caption, bool Visible = true);
    void Attach(Platform::TCustomAction* Action, QAbstractButton* Button);
    // Whether the item shows an action of the binding.
    bool IsBound(const QObject* Item) const;

    // The lists whose update pass runs when the loop is idle (a list registered twice runs once).
    void RegisterList(Platform::TActionList* List);
    void UnregisterList(Platform::TActionList* List);
    // The idle pass now: each registered list's UpdateActions, then the items' state.
    void UpdateActionsNow();
    // Copies the actions' state to their items (what an update pass does after the lists).
    void SyncItems();
    // Idle passes run since the binding was made.
    uint64_t IdlePasses() const noexcept { return FIdlePasses; }

private:
    struct TEntry;
    struct TList {
        Platform::TActionList* List;
        std::weak_ptr<const void> Life;
    };

    TEntry& AddEntry(Platform::TCustomAction* Action);
    void Trigger(TEntry* Entry);
    void Sync(TEntry& Entry);
    void DropDead();
    QActionGroup* GroupOf(Platform::TCustomAction* Action);

    std::vector<std::unique_ptr<TEntry>> FEntries;
    std::vector<TList> FLists;
    std::vector<const Platform::TCustomAction*> FRunning;
    std::map<std::pair<const Platform::TActionList*, int32_t>, QPointer<QActionGroup>> FGroups;
    uint64_t FIdlePasses = 0;
    bool FInPass = false;
};

// The window layer's binding, made on first use (main thread, with the QApplication; owned by it).
TVAQActionBinding& WindowActionBinding();

// Binds the controller's action with that id to the item through the window layer's binding, and registers the
// controller's action list for the idle pass. False, and the item left alone, when the controller has no such
// action.
bool BindMenuItem(EC_ns::TVAQEditControllerBase* Controller, int32_t ID, QAction* Item);
bool BindButton(EC_ns::TVAQEditControllerBase* Controller, int32_t ID, QAbstractButton* Button);

} // namespace Vaqforms_ns
