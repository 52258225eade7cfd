// Menus from tables and the right-button rule of their items.
#include "Components/Controls/Qt/Forms/VAQMenus.h"

#include "Components/Controls/Qt/Forms/VAQActionBinding.h"
#include "Components/Controls/Qt/Forms/VAQQtText.h"
#include "Platform/Clipboard.h"

#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>

namespace Vaqforms_ns {

namespace {

// Qt runs a menu item on any button's release; a right-button release copies the item's long hint instead.
class TMenuHintRule final : public QObject {
public:
    explicit TMenuHintRule(QMenu* Menu) : QObject(Menu) { setObjectName(QStringLiteral("vaqMenuHintRule")); }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override {
        const QEvent::Type Type = Event->type();
        if (Type != QEvent::MouseButtonRelease && Type != QEvent::MouseButtonPress &&
            Type != QEvent::MouseButtonDblClick)
            return false;
        const auto* Mouse = static_cast<QMouseEvent*>(Event);
        if (Mouse->button() != Qt::RightButton)
            return false;
        auto* Menu = qobject_cast<QMenu*>(Watched);
        QAction* Item = Menu ? Menu->actionAt(Mouse->position().toPoint()) : nullptr;
        if (!Item || Item->isSeparator())
            return false;
        if (Type == QEvent::MouseButtonRelease)
            Platform::SetClipboardText(FromQString(ActionLongHint(Item)));
        return true; // neither the press nor the release reaches the menu
    }
};

QString TitleOf(const TVAQMenuItemDef& Def) {
    if (!Def.Caption.empty())
        return ToQString(Def.Caption);
    return Def.Action ? ToQString(Def.Action->Caption) : QString();
}

template <class TTarget>
void AddItems(TTarget* Target, const std::vector<TVAQMenuItemDef>& Items, TVAQActionBinding& Binding) {
    for (const TVAQMenuItemDef& Def : Items) {
        if (!Def.Children.empty()) {
            QMenu* Sub = Target->addMenu(TitleOf(Def));
            Sub->setObjectName(ToQString(Def.ObjectName));
            Sub->menuAction()->setObjectName(ToQString(Def.ObjectName));
            InstallMenuHintRule(Sub);
            AddItems(Sub, Def.Children, Binding);
            Sub->menuAction()->setVisible(Def.Visible);
            continue;
        }
        if (Def.Action && Def.Caption.empty() && Def.Visible) {
            // The action's own QAction: one shortcut per action in a window, shared with tool bars.
            QAction* Peer = Binding.Peer(Def.Action);
            if (Peer->objectName().isEmpty())
                Peer->setObjectName(ToQString(Def.ObjectName));
            Target->addAction(Peer);
            continue;
        }
        QAction* Item = nullptr;
        if (Def.Caption == u"-") {
            Item = Target->addSeparator();
        } else {
            Item = new QAction(Target);
            Target->addAction(Item);
            if (Def.Action) {
                // An item of its own forwards to the action; its shortcut shows but belongs to the action's own
                // QAction, so that a window holding both has no ambiguous key.
                Item->setShortcutContext(Qt::WidgetShortcut);
                Binding.Attach(Def.Action, Item, ToQString(Def.Caption), Def.Visible);
            } else {
                Item->setText(ToQString(Def.Caption));
            }
        }
        Item->setObjectName(ToQString(Def.ObjectName));
        if (!Def.Visible)
            Item->setVisible(false);
    }
}

} // namespace

void InstallMenuHintRule(QMenu* Menu) {
    // The rule has no meta-object of its own: found by its name.
    if (!Menu || Menu->findChild<QObject*>(QStringLiteral("vaqMenuHintRule"), Qt::FindDirectChildrenOnly))
        return;
    Menu->installEventFilter(new TMenuHintRule(Menu));
}

void BuildMenu(QMenu* Menu, const std::vector<TVAQMenuItemDef>& Items, TVAQActionBinding& Binding) {
    if (!Menu)
        return;
    InstallMenuHintRule(Menu);
    AddItems(Menu, Items, Binding);
}

void BuildMenu(QMenuBar* Bar, const std::vector<TVAQMenuItemDef>& Items, TVAQActionBinding& Binding) {
    if (Bar)
        AddItems(Bar, Items, Binding);
}

} // namespace Vaqforms_ns
