// Tests of the window services on Qt (off-screen): actions on QActions with the idle pass, shortcut codes, the
// controller binding, menus and their right-button rule, the message dialog with its keys, countdown and one-at-a-
// time rule, the file dialog and the dialogs service's open dialog, the screens.
#include "Components/Controls/Qt/Forms/VAQActionBinding.h"
#include "Components/Controls/Qt/Forms/VAQFormsStart.h"
#include "Components/Controls/Qt/Forms/VAQMenus.h"
#include "Components/Controls/Qt/Forms/VAQQtFileDialog.h"
#include "Components/Controls/Qt/Forms/VAQQtMsgFormHost.h"
#include "Components/Controls/Qt/Forms/VAQQtScreens.h"
#include "Components/Controls/Qt/Forms/VAQQtText.h"
#include "Components/Controls/Qt/TestSupport/QtTestSupport.h"
#include "Platform/Clipboard.h"
#include "Platform/Messages.h"
#include "Platform/Threads.h"
#include "Shared/Services/VAQServiceDialogs.h"
#include "TestSupport/LogCapture.h"
#include "TestSupport/TestWatchdog.h"
#include "VAQPXLogic/Framework/EditControllerBase.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

namespace windowservicestests {

namespace {

using namespace Vaqforms_ns;
using Platform::TActionList;
using Platform::TCustomAction;

TCustomAction* AddAction(TActionList& list, intptr_t tag, const UnicodeString& caption, int& runs) {
    auto action = std::make_unique<TCustomAction>();
    action->Tag = tag;
    action->Name = u"Action" + caption;
    action->Caption = caption;
    action->OnExecute = [&runs](TCustomAction*) { ++runs; };
    return list.Add(std::move(action));
}

// ---- actions ----

TEST(ActionBinding, ThePeerShowsCaptionHintShortCutAndState) {
    TVAQActionBinding binding;
    TActionList list;
    int runs = 0;
    TCustomAction* open = AddAction(list, 1, u"&Open Device...", runs);
    open->Hint = u"Open Project";
    open->ShortCut = 0x404F;
    QAction* peer = binding.Peer(open);
    ASSERT_NE(peer, nullptr);
    EXPECT_EQ(binding.Peer(open), peer) << "one peer per action";
    EXPECT_EQ(peer->text(), QStringLiteral("&Open Device..."));
    EXPECT_EQ(peer->toolTip(), QStringLiteral("Open Project"));
    EXPECT_EQ(peer->statusTip(), QStringLiteral("Open Project"));
    EXPECT_EQ(peer->shortcut(), QKeySequence(QStringLiteral("Ctrl+O")));
    EXPECT_EQ(ActionLongHint(peer), QStringLiteral("Open Project"));

    TCustomAction* recent = AddAction(list, 2, u"1 y.na10", runs);
    recent->Hint = u"a|/x/y.na10";
    QAction* recentPeer = binding.Peer(recent);
    EXPECT_EQ(recentPeer->toolTip(), QStringLiteral("a"));
    EXPECT_EQ(ActionLongHint(recentPeer), QStringLiteral("/x/y.na10"));

    peer->trigger();
    EXPECT_EQ(runs, 1);
    open->Enabled = false;
    peer->trigger(); // the peer is not told yet: the action itself refuses
    EXPECT_EQ(runs, 1);
    binding.SyncItems();
    EXPECT_FALSE(peer->isEnabled());
    peer->trigger();
    EXPECT_EQ(runs, 1);
    open->Enabled = true;
    open->Caption = u"&Open...";
    binding.SyncItems();
    EXPECT_TRUE(peer->isEnabled());
    open->Visible = false;
    binding.SyncItems();
    EXPECT_FALSE(peer->isVisible());
    EXPECT_EQ(peer->text(), QStringLiteral("&Open..."));
}

TEST(ActionBinding, OneUpdatePassPerLoopTurnAlsoInsideAModalDialog) {
    vaqtest::TWatchdog watchdog;
    TVAQActionBinding binding;
    TActionList first, second;
    int runs = 0;
    AddAction(first, 1, u"One", runs);
    AddAction(second, 2, u"Two", runs);
    int firstPasses = 0, secondPasses = 0;
    first.OnUpdate = [&](TCustomAction*) { ++firstPasses; };
    second.OnUpdate = [&](TCustomAction*) { ++secondPasses; };
    binding.RegisterList(&first);
    binding.RegisterList(&first); // once only
    binding.RegisterList(&second);
    int blocks = 0;
    QObject counter;
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &counter,
                     [&] { ++blocks; });

    QDialog dialog;
    int turns = 0;
    int passesInside = 0;
    std::function<void()> turn = [&] {
        if (++turns < 4) {
            QTimer::singleShot(0, &dialog, turn);
            return;
        }
        passesInside = firstPasses;
        dialog.accept();
    };
    const int blocksBefore = blocks;
    const uint64_t idleBefore = binding.IdlePasses();
    QTimer::singleShot(0, &dialog, turn);
    dialog.exec();
    EXPECT_GE(passesInside, 3) << "the pass runs inside the dialog's loop";
    EXPECT_EQ(static_cast<int>(binding.IdlePasses() - idleBefore), blocks - blocksBefore);
    EXPECT_EQ(firstPasses, secondPasses);
    EXPECT_EQ(static_cast<uint64_t>(firstPasses), binding.IdlePasses()) << "one update per list and turn";

    binding.UnregisterList(&second);
    binding.UpdateActionsNow();
    EXPECT_EQ(firstPasses, secondPasses + 1);
}

TEST(ActionBinding, AnIdlePassThatChangesNothingSignalsNothing) {
    TVAQActionBinding binding;
    TActionList list;
    int runs = 0;
    std::vector<QAction*> peers;
    for (int i = 0; i < 5; ++i) {
        TCustomAction* a = AddAction(list, i, u"Item", runs);
        a->Hint = u"short|long";
        a->ShortCut = 0x4041 + static_cast<uint32_t>(i);
        peers.push_back(binding.Peer(a));
    }
    bool flip = false;
    list.OnUpdate = [&](TCustomAction* a) { a->Enabled = a->Tag != 2 || flip; };
    binding.RegisterList(&list);
    binding.UpdateActionsNow();
    int changes = 0;
    QObject counter;
    for (QAction* peer : peers)
        QObject::connect(peer, &QAction::changed, &counter, [&] { ++changes; });
    binding.UpdateActionsNow();
    binding.UpdateActionsNow();
    EXPECT_EQ(changes, 0);
    flip = true;
    binding.UpdateActionsNow();
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(peers[2]->isEnabled());
}

// The pass skips an item when nothing changed: each single change, a text rewritten in place with its length kept
// among them, still reaches the item, and the pass after it is quiet again.
TEST(ActionBinding, TheIdlePassCopiesEveryChangeAloneAndThenIsQuiet) {
    TVAQActionBinding binding;
    TActionList list;
    int runs = 0;
    TCustomAction* a = AddAction(list, 1, u"&Paste A", runs);
    a->Hint = u"Paste|Pastes /x/a";
    QAction* peer = binding.Peer(a);
    binding.RegisterList(&list);
    int changes = 0;
    QObject counter;
    QObject::connect(peer, &QAction::changed, &counter, [&] { ++changes; });
    struct TCase {
        const char* What;
        std::function<void()> Change;
        std::function<bool()> Shown;
    };
    const TCase cases[] = {
        {"caption in place", [&] { a->Caption[7] = u'B'; }, [&] { return peer->text() == QStringLiteral("&Paste B"); }},
        {"long hint in place", [&] { a->Hint.back() = u'b'; },
         [&] { return ActionLongHint(peer) == QStringLiteral("Pastes /x/b"); }},
        {"short hint", [&] { a->Hint = u"Paste it|Pastes /x/b"; },
         [&] { return peer->toolTip() == QStringLiteral("Paste it"); }},
        {"shortcut", [&] { a->ShortCut = 0x4056; },
         [&] { return peer->shortcut() == QKeySequence(QStringLiteral("Ctrl+V")); }},
        {"enabled", [&] { a->Enabled = false; }, [&] { return !peer->isEnabled(); }},
        {"visible", [&] { a->Visible = false; }, [&] { return !peer->isVisible(); }},
        {"checked", [&] { a->Checked = true; }, [&] { return peer->isCheckable() && peer->isChecked(); }},
        {"unchecked", [&] { a->Checked = false; }, [&] { return !peer->isCheckable(); }},
    };
    for (const TCase& c : cases) {
        c.Change();
        binding.UpdateActionsNow();
        EXPECT_TRUE(c.Shown()) << c.What;
        const int after = changes;
        binding.UpdateActionsNow();
        EXPECT_EQ(changes, after) << c.What;
    }
}

TEST(ActionBinding, ATriggerWhileTheHandlerRunsIsIgnoredWithALogLine) {
    vaqtest::TLogCapture log(0x00020006);
    TVAQActionBinding binding;
    TActionList list;
    int runs = 0;
    TCustomAction* action = AddAction(list, 1, u"Load", runs);
    QAction* peer = binding.Peer(action);
    action->OnExecute = [&](TCustomAction*) {
        ++runs;
        peer->trigger(); // e.g. a progress callback that processes the user's click
    };
    peer->trigger();
    EXPECT_EQ(runs, 1);
    peer->trigger();
    EXPECT_EQ(runs, 2) << "after the handler it runs again";
    Vaqinfo_ns::InfoFormatter().Flush();
    EXPECT_EQ(log.With(u"triggered while it runs").size(), 2u);
}

TEST(ActionBinding, AHandlersExceptionReachesTheMessageExceptionHandler) {
    TVAQActionBinding binding;
    TActionList list;
    int runs = 0;
    TCustomAction* action = AddAction(list, 1, u"Fail", runs);
    action->OnExecute = [](TCustomAction*) { throw std::runtime_error("handler failed"); };
    std::string seen;
    Platform::SetMessageExceptionHandler([&](std::exception_ptr e, HWND, UINT) {
        try {
            std::rethrow_exception(e);
        } catch (const std::exception& x) {
            seen = x.what();
        }
    });
    binding.Peer(action)->trigger();
    Platform::ProcessMessages();
    Platform::SetMessageExceptionHandler(nullptr);
    EXPECT_EQ(seen, "handler failed");
}

TEST(ActionBinding, ActionsAndItemsThatGoAreDropped) {
    TVAQActionBinding binding;
    int runs = 0;
    auto list = std::make_unique<TActionList>();
    TCustomAction* action = AddAction(*list, 1, u"Gone", runs);
    QPointer<QAction> peer = binding.Peer(action);
    auto attached = std::make_unique<QAction>();
    binding.Attach(action, attached.get());
    binding.RegisterList(list.get());
    QAction* kept = attached.get();
    list.reset();
    binding.UpdateActionsNow();
    EXPECT_TRUE(peer.isNull()) << "the binding's own peer goes with its action";
    kept->trigger();
    EXPECT_EQ(runs, 0);
    attached.reset();
    binding.UpdateActionsNow();
}

// ---- shortcut codes ----

TEST(ShortCutCodes, MapBothWays) {
    struct Case {
        const char* keys;
        uint32_t code;
    };
    const Case cases[] = {{"Ctrl+S", 0x4053}, {"Ctrl+Z", 0x405A}, {"Ctrl+F", 0x4046},
                          {"F5", 0x74},       {"F6", 0x75},       {"F7", 0x76},
                          {"F8", 0x77},       {"F9", 0x78},       {"Shift+Alt+A", 0xA041},
                          {"Ctrl+O", 0x404F}, {"Del", 0x2E},      {"Ctrl+Shift+1", 0x6031}};
    for (const Case& c : cases) {
        const QKeySequence sequence(QString::fromLatin1(c.keys));
        EXPECT_EQ(ShortCutToKeySequence(c.code), sequence) << c.keys;
        EXPECT_EQ(KeySequenceToShortCut(sequence), c.code) << c.keys;
    }
    EXPECT_EQ(KeySequenceToShortCut(QKeySequence(Qt::Key_F35)), 0u);
    EXPECT_EQ(KeySequenceToShortCut(QKeySequence(Qt::CTRL | Qt::Key_VolumeUp)), 0u);
    EXPECT_EQ(KeySequenceToShortCut(QKeySequence()), 0u);
    for (uint32_t unknown : {0u, 0x07u, 0x40FFu, 0x4000u, 0xE0u})
        EXPECT_TRUE(ShortCutToKeySequence(unknown).isEmpty()) << unknown;
}

// ---- the controller binding ----

class TDeviceController : public EC_ns::TVAQEditControllerBase {
public:
    TDeviceController() : TVAQEditControllerBase(nullptr, nullptr) {}
    uint32_t GetControllerKind() override { return 0x01120065; }
};

TEST(ControllerBinding, MenuItemsAndButtonsShowAndRunTheControllersActions) {
    TDeviceController controller;
    int deletes = 0;
    controller.AddAction(7, u"ECA_DEVICE_DELETE", u"Delete Device", [&](TCustomAction*) { ++deletes; });
    controller.SetActionSet(controller.EnabledActions(), {7});

    QMenu menu;
    QAction* item = menu.addAction(QStringLiteral("placeholder"));
    ASSERT_TRUE(BindMenuItem(&controller, 7, item));
    EXPECT_EQ(item->text(), QStringLiteral("Delete Device"));
    QAction* other = menu.addAction(QStringLiteral("Old"));
    EXPECT_FALSE(BindMenuItem(&controller, 999, other));
    EXPECT_EQ(other->text(), QStringLiteral("Old"));
    EXPECT_FALSE(WindowActionBinding().IsBound(other));

    controller.SetActionSet(controller.EnabledActions(), {7}, false);
    WindowActionBinding().UpdateActionsNow();
    EXPECT_FALSE(item->isEnabled());
    controller.SetActionSet(controller.EnabledActions(), {7}, true);
    WindowActionBinding().UpdateActionsNow();
    EXPECT_TRUE(item->isEnabled());

    menu.popup(QPoint(20, 20));
    ASSERT_TRUE(qttest::ProcessUntil([&] { return menu.isVisible(); }));
    const QPoint at = menu.actionGeometry(item).center();
    QTest::mouseMove(&menu, at);
    QTest::mouseClick(&menu, Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_EQ(deletes, 1);

    QPushButton button;
    ASSERT_TRUE(BindButton(&controller, 7, &button));
    EXPECT_EQ(button.text(), QStringLiteral("Delete Device"));
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(deletes, 2);
    EXPECT_FALSE(BindButton(&controller, 999, &button));
}

TEST(ControllerBinding, AutoCheckActionsOfAGroupAreExclusive) {
    TDeviceController controller;
    std::vector<QAction*> items;
    QMenu menu;
    for (int32_t id : {20, 21, 22}) {
        TCustomAction* action = controller.AddAction(id, u"ECA_MODE", u"Mode", [](TCustomAction*) {});
        action->GroupIndex = id == 22 ? 0 : 3;
        action->AutoCheck = true;
        items.push_back(menu.addAction(QStringLiteral("m")));
        ASSERT_TRUE(BindMenuItem(&controller, id, items.back()));
    }
    controller.SetActionSet(controller.EnabledActions(), {20, 21, 22});
    WindowActionBinding().UpdateActionsNow();
    ASSERT_NE(items[0]->actionGroup(), nullptr);
    EXPECT_EQ(items[0]->actionGroup(), items[1]->actionGroup());
    EXPECT_EQ(items[0]->actionGroup()->exclusionPolicy(), QActionGroup::ExclusionPolicy::Exclusive);
    EXPECT_EQ(items[2]->actionGroup(), nullptr) << "group index 0 is no group";
    items[0]->trigger();
    EXPECT_TRUE(controller.FindAction(20)->Checked);
    EXPECT_TRUE(items[0]->isChecked());
    items[1]->trigger();
    EXPECT_FALSE(controller.FindAction(20)->Checked);
    EXPECT_TRUE(controller.FindAction(21)->Checked);
    EXPECT_FALSE(items[0]->isChecked());
    EXPECT_TRUE(items[1]->isChecked());
    items[1]->trigger(); // the checked one of a group stays checked
    EXPECT_TRUE(items[1]->isChecked());
    items[2]->trigger();
    items[2]->trigger(); // alone it toggles
    EXPECT_FALSE(controller.FindAction(22)->Checked);
    EXPECT_FALSE(items[2]->isChecked());
}

// ---- menus ----

TEST(Menus, TablesBuildItemsAndTheRightButtonCopiesTheLongHint) {
    TVAQActionBinding binding;
    TActionList list;
    int opens = 0, recents = 0;
    TCustomAction* open = AddAction(list, 1, u"&Open...", opens);
    TCustomAction* recent = AddAction(list, 2, u"1 a b.na10", recents);
    recent->Hint = u"r|/x/a b.na10";
    TCustomAction* hidden = AddAction(list, 3, u"Hidden", opens);
    const std::vector<TVAQMenuItemDef> table = {
        {u"mnFile",
         u"&File",
         nullptr,
         {{u"mnOpen", {}, open, {}, true},
          {u"mnOpenAgain", u"Open &again", open, {}, true},
          {u"mnSep", u"-", nullptr, {}, true},
          {u"mnRecent", {}, recent, {}, true},
          {u"mnHidden", {}, hidden, {}, false}},
         true},
    };
    QMenu root;
    BuildMenu(&root, table, binding);
    auto* file = root.findChild<QMenu*>(QStringLiteral("mnFile"));
    ASSERT_NE(file, nullptr);
    auto item = [&](const char* name) -> QAction* {
        for (QAction* a : file->actions())
            if (a->objectName() == QLatin1String(name))
                return a;
        return nullptr;
    };
    QAction* openItem = item("mnOpen");
    QAction* againItem = item("mnOpenAgain");
    QAction* recentItem = item("mnRecent");
    QAction* hiddenItem = item("mnHidden");
    ASSERT_TRUE(openItem && againItem && recentItem && hiddenItem);
    EXPECT_EQ(openItem, binding.Peer(open)) << "the action's own QAction, shared with tool bars";
    EXPECT_NE(againItem, openItem);
    EXPECT_EQ(openItem->text(), QStringLiteral("&Open..."));
    EXPECT_EQ(againItem->text(), QStringLiteral("Open &again"));
    EXPECT_TRUE(item("mnSep")->isSeparator());
    open->Caption = u"&Open project...";
    hidden->Visible = true;
    binding.SyncItems();
    EXPECT_EQ(openItem->text(), QStringLiteral("&Open project..."));
    EXPECT_EQ(againItem->text(), QStringLiteral("Open &again")) << "the item's own caption stays";
    EXPECT_FALSE(hiddenItem->isVisible()) << "the table hides it";

    Platform::SetClipboardText(u"before");
    file->popup(QPoint(30, 30));
    ASSERT_TRUE(qttest::ProcessUntil([&] { return file->isVisible(); }));
    const QPoint at = file->actionGeometry(recentItem).center();
    QTest::mouseMove(file, at);
    QTest::mousePress(file, Qt::RightButton, Qt::NoModifier, at);
    QTest::mouseRelease(file, Qt::RightButton, Qt::NoModifier, at);
    EXPECT_EQ(Platform::GetClipboardText(), u"/x/a b.na10");
    EXPECT_EQ(recents, 0) << "a right-button release runs nothing";
    EXPECT_TRUE(file->isVisible());
    QTest::mouseClick(file, Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_EQ(recents, 1);
    againItem->trigger();
    EXPECT_EQ(opens, 1) << "the item with its own caption runs the action";
}

TEST(Menus, AShortCutShownInMenuAndToolBarRunsItsActionOnce) {
    TVAQActionBinding binding;
    TActionList list;
    int saves = 0;
    TCustomAction* save = AddAction(list, 1, u"&Save", saves);
    save->ShortCut = 0x4053; // Ctrl+S
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* bar = new QMenuBar(&window);
    layout->setMenuBar(bar);
    BuildMenu(bar,
              {{u"mnFile",
                u"&File",
                nullptr,
                {{u"mnSave", {}, save, {}, true}, {u"mnSaveToo", u"Save &too", save, {}, true}},
                true}},
              binding);
    auto* tools = new QToolBar(&window);
    layout->addWidget(tools);
    tools->addAction(binding.Peer(save));
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, 1000));
    QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(saves, 1) << "one key, one run: no ambiguous shortcut";
}

// ---- message dialog ----

struct TMsgFixture : ::testing::Test {
    vaqtest::TWatchdog watchdog;
    TVAQQtMsgFormHost host;

    static QPushButton* Button(QDialog& d, char letter) {
        return d.findChild<QPushButton*>(QStringLiteral("Button") + QChar(letter));
    }
};

TEST_F(TMsgFixture, ButtonsSitAtTheFormsBoxesAndKeysAnswer) {
    constexpr uint32_t kId = 0x60020001;
    int checked = 0;
    Vaqinfo_ns::TVAQMsgForm form(host);
    host.OnShown = [&](QDialog& d) {
        EXPECT_EQ(d.size(), QSize(form.ClientWidth(), form.ClientHeight()));
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Confirmation"));
        for (const auto& b : form.Buttons()) {
            QPushButton* button = Button(d, static_cast<char>(b.letter));
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->geometry(), QRect(b.left, b.top, b.width, b.height));
            EXPECT_EQ(button->text(), QString::fromUtf16(b.caption.data(), b.caption.size()));
            EXPECT_EQ(button->isDefault(), b.isDefault);
            ++checked;
        }
        auto* label = d.findChild<QLabel*>(QStringLiteral("Label"));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), QStringLiteral("Save the project?"));
        const QImage icon = d.findChild<QLabel*>(QStringLiteral("Image"))->pixmap().toImage();
        EXPECT_EQ(icon, d.style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32).toImage());
        qttest::SaveScreenshot(d, QStringLiteral("MessageYesNoCancel"));
        // Pixels: the form's background in its corner, something drawn in the middle of the icon's box.
        const QImage shot = d.grab().toImage();
        const QColor background = d.palette().color(QPalette::Window);
        EXPECT_EQ(shot.pixelColor(2, 2), background);
        const Vaqinfo_ns::TVAQControlBox& box = form.Image();
        EXPECT_NE(shot.pixelColor(box.left + box.width / 2, box.top + box.height / 2), background);
        QTest::keyClick(&d, Qt::Key_Escape);
    };
    EXPECT_EQ(form.Execute(kId >> 29, u"Save the project?", kId, u"YNC"), 2);
    EXPECT_EQ(checked, 3);

    host.OnShown = [&](QDialog& d) { QTest::keyClick(&d, Qt::Key_Return); };
    EXPECT_EQ(form.Execute(kId >> 29, u"Save?", kId, u"Y!NC"), 7) << "Return answers the default";
    host.OnShown = [&](QDialog& d) {
        QTest::keyClick(&d, Qt::Key_C, Qt::ControlModifier);
        QTest::mouseClick(Button(d, 'Y'), Qt::LeftButton);
    };
    EXPECT_EQ(form.Execute(kId >> 29, u"Copied text", kId, u"YN"), 6);
    EXPECT_EQ(Platform::GetClipboardText(), u"Copied text");
    // Without a default button Enter presses the button that has the focus: the first one as the form shows, the
    // one the user moved to after. A button the countdown keeps off is not pressed.
    struct TFocusCase {
        const char16_t* Buttons;
        int Tabs;
        int Expected;
    };
    for (const TFocusCase& c : {TFocusCase{u"YNC", 0, 6}, TFocusCase{u"YNC", 1, 7}, TFocusCase{u"ON", 0, 1}}) {
        host.OnShown = [&](QDialog& d) {
            QApplication::setActiveWindow(&d);
            if (d.focusWidget() == nullptr) {
                ADD_FAILURE() << "no button has the focus";
                QTest::keyClick(&d, Qt::Key_Escape);
                return;
            }
            for (int i = 0; i < c.Tabs; ++i)
                QTest::keyClick(d.focusWidget(), Qt::Key_Tab);
            QTest::keyClick(d.focusWidget(), Qt::Key_Return);
            if (d.isVisible())
                QTest::keyClick(&d, Qt::Key_Escape);
        };
        EXPECT_EQ(form.Execute(kId >> 29, u"Save?", kId, c.Buttons), c.Expected) << c.Tabs;
    }
    host.OnShown = [&](QDialog& d) {
        QTest::keyClick(&d, Qt::Key_Return);
        EXPECT_TRUE(d.isVisible()) << "a waiting form takes no Enter";
        QTest::keyClick(&d, Qt::Key_Escape);
    };
    EXPECT_EQ(form.Execute(kId >> 29, u"Wait", kId, u"T5YN"), 2);
}

TEST_F(TMsgFixture, TheKindChoosesTheIcon) {
    const std::pair<uint32_t, QStyle::StandardPixmap> kinds[] = {{1, QStyle::SP_MessageBoxWarning},
                                                                 {3, QStyle::SP_MessageBoxQuestion},
                                                                 {4, QStyle::SP_MessageBoxInformation},
                                                                 {5, QStyle::SP_MessageBoxCritical}};
    for (const auto& [kind, pixmap] : kinds) {
        Vaqinfo_ns::TVAQMsgForm form(host);
        QImage shown;
        host.OnShown = [&](QDialog& d) {
            shown = d.findChild<QLabel*>(QStringLiteral("Image"))->pixmap().toImage();
            d.reject();
        };
        const uint32_t id = kind << 29 | 1;
        form.Execute(id >> 29, u"Kind", id, u"O");
        EXPECT_EQ(shown, QApplication::style()->standardIcon(pixmap).pixmap(32, 32).toImage()) << kind;
    }
    Vaqinfo_ns::TVAQMsgForm form(host);
    bool empty = false;
    host.OnShown = [&](QDialog& d) {
        empty = d.findChild<QLabel*>(QStringLiteral("Image"))->pixmap().isNull();
        d.reject();
    };
    form.Execute(0, u"No kind", 1, u"O");
    EXPECT_TRUE(empty);
}

TEST_F(TMsgFixture, TheCountdownFollowsTheMessageClock) {
    std::atomic<int64_t> now{1000000};
    Platform::SetMessageClock([&] { return now.load(); });
    host.CountdownIntervalMs = 1;
    Vaqinfo_ns::TVAQMsgForm form(host);
    bool enabledAt3s = true, enabledAt5s = false;
    QString line;
    host.OnShown = [&](QDialog& d) {
        QPushButton* ok = Button(d, 'O');
        auto* label1 = d.findChild<QLabel*>(QStringLiteral("Label1"));
        EXPECT_FALSE(ok->isEnabled());
        EXPECT_TRUE(label1->isVisible());
        QTest::mouseClick(ok, Qt::LeftButton); // disabled: nothing
        EXPECT_TRUE(d.isVisible());
        now += 3000;
        qttest::ProcessUntil([&] { return label1->text().contains(QStringLiteral("in 1 s")); });
        enabledAt3s = ok->isEnabled();
        now += 2000; // the form's own rule: the buttons come on two seconds after the deadline
        qttest::ProcessUntil([&] { return ok->isEnabled(); });
        enabledAt5s = ok->isEnabled();
        line = label1->text();
        EXPECT_FALSE(label1->isVisible());
        QTest::mouseClick(ok, Qt::LeftButton);
    };
    EXPECT_EQ(form.Execute(4, u"Wait", 1, u"T3O"), 1);
    Platform::SetMessageClock(nullptr);
    EXPECT_FALSE(enabledAt3s);
    EXPECT_TRUE(enabledAt5s);
}

// Two messages asked while one shows, one from a call posted inside its loop and one from a worker: each shows after
// the one before it closed, never two at once. The click that answers the first one is posted behind the call that
// asks the nested one, so the nested one's wait must deliver events queued before it began; the case without the
// worker has no later event to wake the loop.
TEST_F(TMsgFixture, TwoMessagesShowOneAfterTheOther) {
    for (const bool withWorker : {false, true}) {
        SCOPED_TRACE(withWorker ? "nested and worker" : "nested");
        std::vector<QString> order;
        int shownAtOnce = 0;
        int nestedResult = -1, workerResult = -1;
        std::thread worker;
        host.OnShown = [&](QDialog& d) {
            const QString text = d.findChild<QLabel*>(QStringLiteral("Label"))->text();
            order.push_back(text);
            int visible = 0;
            for (QWidget* w : QApplication::topLevelWidgets())
                visible += w->objectName() == QStringLiteral("VAQMsgForm") && w->isVisible();
            shownAtOnce = std::max(shownAtOnce, visible);
            if (text == QStringLiteral("first")) {
                // Asked from inside the first one's loop (and from a worker); then the first one is answered.
                QTimer::singleShot(0, &d, [&] {
                    Vaqinfo_ns::TVAQMsgForm nested(host);
                    nestedResult = nested.Execute(4, u"nested", 1, u"YN");
                });
                if (withWorker)
                    worker = std::thread([&] {
                        Platform::Synchronize([&] {
                            Vaqinfo_ns::TVAQMsgForm fromWorker(host);
                            workerResult = fromWorker.Execute(4, u"worker", 1, u"OC");
                        });
                    });
                QTimer::singleShot(0, &d, [&d] { QTest::mouseClick(Button(d, 'O'), Qt::LeftButton); });
            } else {
                QTest::mouseClick(Button(d, text == QStringLiteral("nested") ? 'N' : 'C'), Qt::LeftButton);
            }
        };
        Vaqinfo_ns::TVAQMsgForm first(host);
        EXPECT_EQ(first.Execute(4, u"first", 1, u"O"), 1);
        if (withWorker) {
            qttest::ProcessUntil([&] { return workerResult != -1; });
            worker.join();
            EXPECT_EQ(workerResult, 2);
        }
        EXPECT_EQ(nestedResult, 7);
        ASSERT_EQ(order.size(), withWorker ? 3u : 2u);
        EXPECT_EQ(order[0], QStringLiteral("first"));
        EXPECT_EQ(shownAtOnce, 1);
        EXPECT_EQ(TVAQQtMsgFormHost::ShownDialog(), nullptr);
    }
}

TEST_F(TMsgFixture, OddTextsAndLettersShowAndAnswer) {
    const UnicodeString big(64 * 1024, u'x');
    struct Case {
        UnicodeString text;
        const char16_t* letters;
        int result;
    };
    const Case cases[] = {{big, u"O", 1},  {u"a\x01\tb", u"", 1}, {u"q", u"QZ", 1},
                          {u"t", u"T", 1}, {u"w", u"T99", 1},     {u"e", u"!", 1}};
    for (const Case& c : cases) {
        Vaqinfo_ns::TVAQMsgForm form(host);
        host.OnShown = [&](QDialog& d) {
            QPushButton* ok = Button(d, 'O');
            ASSERT_NE(ok, nullptr);
            EXPECT_EQ(d.findChildren<QPushButton*>().size(), 1);
            if (ok->isEnabled())
                QTest::mouseClick(ok, Qt::LeftButton);
            else
                d.reject();
        };
        const int result = form.Execute(4, c.text, 1, c.letters);
        EXPECT_TRUE(result == c.result || result == 2) << UnicodeString(c.letters).ToUtf8();
    }
}

TEST_F(TMsgFixture, TheWindowServicesInstallTheHostAndTheDialogs) {
    StartWindowServices();
    EXPECT_EQ(&Vaqinfo_ns::GetMsgFormHost(), WindowMessageHost());
    auto script = std::make_shared<TVAQScriptedFileDialog::TScript>();
    script->FileName = u"/x/loaded.dll";
    script->FilterIndex = 1;
    const TFileDialogFactory before = SetFileDialogFactory(
        [script](TFileDialogKind kind) { return std::make_unique<TVAQScriptedFileDialog>(kind, script); });
    Vaqsvc_dialogs::TVAQServiceDialogs service(nullptr);
    UnicodeString name = u"/x/start.dll";
    EXPECT_TRUE(service.OpenFileDialog(name, u"Modules|*.dll", 0x200, u"Load", 1));
    EXPECT_EQ(name, u"/x/loaded.dll");
    ASSERT_EQ(script->Given.size(), 1u);
    EXPECT_EQ(script->Given[0].Kind, TFileDialogKind::Open);
    EXPECT_EQ(script->Given[0].Filter, u"Modules|*.dll");
    EXPECT_EQ(script->Given[0].Title, u"Load");
    EXPECT_EQ(script->Given[0].DefaultExt, u".dll");
    SetFileDialogFactory(before);
    StopWindowServices();
    EXPECT_EQ(WindowMessageHost(), nullptr);
    EXPECT_NE(&Vaqinfo_ns::GetMsgFormHost(), static_cast<Vaqinfo_ns::IVAQMsgFormHost*>(&host));
}

// ---- file dialog and screens ----

TEST(QtFileDialog, ListsTheKindsNameFiltersAndAnswersTheChosenIndex) {
    vaqtest::TWatchdog watchdog;
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString target = folder.filePath(QStringLiteral("ids-export"));
    QStringList listed;
    QString suffix;
    TVAQQtFileDialog::SetShownHook([&](QFileDialog& d) {
        listed = d.nameFilters();
        suffix = d.defaultSuffix();
        d.selectNameFilter(listed.value(1));
        d.selectFile(target);
        static_cast<QDialog&>(d).accept(); // QFileDialog::accept takes the typed name
    });
    TVAQQtFileDialog save(TFileDialogKind::Save);
    save.InitialDir = FromQString(folder.path());
    PrepareFileDialog(save, 6, u"ids");
    save.Options = SaveDialogOptions;
    ASSERT_TRUE(save.Execute());
    ASSERT_GE(listed.size(), 2);
    EXPECT_EQ(listed[0], QStringLiteral("Ext. VAQ AudioID/LogicID Export (*.vpx)"));
    EXPECT_EQ(save.FilterIndex, 2);
    EXPECT_EQ(suffix, QStringLiteral("vpx"));
    EXPECT_TRUE(save.FileName.starts_with(FromQString(target))) << save.FileName.ToUtf8();

    TVAQQtFileDialog open(TFileDialogKind::Open);
    open.InitialDir = FromQString(folder.path());
    PrepareFileDialog(open, 0, u"any");
    TVAQQtFileDialog::SetShownHook([&](QFileDialog& d) {
        listed = d.nameFilters();
        suffix = d.defaultSuffix();
        d.reject();
    });
    EXPECT_FALSE(open.Execute());
    EXPECT_EQ(listed, QStringList{QStringLiteral("All files (*.*)")});
    EXPECT_TRUE(suffix.isEmpty());
    TVAQQtFileDialog::SetShownHook(nullptr);
}

TEST(QtScreens, ThePrimaryScreenIsThere) {
    const TVAQQtScreens screens;
    ASSERT_GE(screens.Count(), 1);
    EXPECT_FALSE(screens.Rect(screens.PrimaryIndex()).IsEmpty());
    EXPECT_TRUE(screens.Rect(screens.Count()).IsEmpty());
    EXPECT_EQ(screens.PixelsPerInch(), 96);
}

} // namespace

} // namespace windowservicestests
