// The flow driver: a user's hands on the program's main window.
#include "FlowDriver.h"

#include "Platform/Streams.h"
#include "Plexor/PX5App.h"
#include "Plexor/Windows/PXMainForm.h"
#include "VAQData/Filters/StreamHeader.h"
#include "VAQPXData/Intf/PXProjectManagerIntf.h"

#include <QAbstractEventDispatcher>
#include <QAbstractItemModel>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDialog>
#include <QEventLoop>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <system_error>

namespace flows {

namespace {

// The text a dialog shows: a message form's label, else every label's text, with the window title first.
QString DialogText(QWidget& Dialog) {
    QString Text = Dialog.windowTitle();
    if (auto* Label = Dialog.findChild<QLabel*>(QStringLiteral("Label")))
        return Text + QStringLiteral(": ") + Label->text();
    for (QLabel* Label : Dialog.findChildren<QLabel*>())
        if (!Label->text().isEmpty())
            Text += QStringLiteral(" | ") + Label->text();
    return Text;
}

// Closes a dialog nobody expected as a careful user would: Cancel, No, else OK, else Escape.
void CloseUnexpected(QWidget& Dialog) {
    for (const char* Name : {"ButtonC", "ButtonN", "ButtonO"})
        if (auto* Button = Dialog.findChild<QPushButton*>(QString::fromLatin1(Name))) {
            Button->click();
            return;
        }
    if (auto* Plain = qobject_cast<QDialog*>(&Dialog))
        Plain->reject();
    else
        Dialog.close();
}

// Each move of the flow on the program's standard error, so that a run that ends badly says where it was.
void Step(const std::string& What) {
    std::fprintf(stderr, "flow: %s\n", What.c_str());
    std::fflush(stderr);
}

bool IsProgress(const QWidget& Widget) {
    return Widget.objectName() == QStringLiteral("ProgressFrm") ||
           Widget.objectName().contains(QStringLiteral("Splash"));
}

} // namespace

// The visible items of a menu, as a user reads them, for a failure's text.
std::string Offered(const QList<QAction*>& Actions) {
    QStringList Items;
    for (QAction* Item : Actions)
        if (!Item->isSeparator() && Item->isVisible())
            Items << PlainCaption(Item->text()) + (Item->isEnabled() ? QString() : QStringLiteral(" (greyed)"));
    return " (it offers: " + Items.join(QStringLiteral(", ")).toStdString() + ")";
}

QStringList ShownTopRows(QTreeView& View) {
    QStringList Rows;
    for (int Row = 0; View.model() != nullptr && Row < View.model()->rowCount(); ++Row)
        if (!View.isRowHidden(Row, QModelIndex()))
            Rows << View.model()->index(Row, 0).data().toString();
    return Rows;
}

QString PlainCaption(const QString& Caption) {
    QString Plain;
    for (int I = 0; I < Caption.size(); ++I) {
        if (Caption[I] == QLatin1Char('&')) {
            if (I + 1 < Caption.size() && Caption[I + 1] == QLatin1Char('&'))
                Plain += QLatin1Char('&'), ++I;
            continue;
        }
        Plain += Caption[I];
    }
    if (const int Tab = Plain.indexOf(QLatin1Char('\t')); Tab >= 0)
        Plain.truncate(Tab);
    while (!Plain.isEmpty() &&
           (Plain.endsWith(QLatin1Char('.')) || Plain.endsWith(QLatin1Char(' ')) || Plain.endsWith(QChar(0x2026))))
        Plain.chop(1);
    return Plain.trimmed();
}

TDialogAnswer TDialogAnswer::Message(char Button, QString Holds) {
    TDialogAnswer Answer;
    Answer.What = QStringLiteral("the message box answered %1").arg(QLatin1Char(Button));
    if (!Holds.isEmpty())
        Answer.What += QStringLiteral(" (\"%1\")").arg(Holds);
    Answer.Step = [Button, Holds, What = Answer.What](QWidget& Dialog) {
        if (Dialog.objectName() != QStringLiteral("VAQMsgForm"))
            throw std::runtime_error("expected " + What.toStdString() + ", the program showed " +
                                     DialogText(Dialog).toStdString());
        const QString Text = DialogText(Dialog);
        if (!Holds.isEmpty() && !Text.contains(Holds))
            throw std::runtime_error("expected a message holding \"" + Holds.toStdString() + "\", the program said " +
                                     Text.toStdString());
        auto* Pushed = Dialog.findChild<QPushButton*>(QStringLiteral("Button") + QLatin1Char(Button));
        if (Pushed == nullptr)
            throw std::runtime_error("the message \"" + Text.toStdString() + "\" has no button " +
                                     std::string(1, Button));
        Pushed->click();
    };
    return Answer;
}

TDialogAnswer TDialogAnswer::File(const std::filesystem::path& Name) {
    TDialogAnswer Answer;
    Answer.What = QStringLiteral("the file dialog answered with \"%1\"").arg(QString::fromStdString(Name.string()));
    Answer.Step = [Name](QWidget& Dialog) {
        auto* Files = qobject_cast<QFileDialog*>(&Dialog);
        if (Files == nullptr)
            throw std::runtime_error("expected a file dialog, the program showed " + DialogText(Dialog).toStdString());
        if (Name.empty()) {
            Files->reject();
            return;
        }
        const QString FileName = QString::fromStdString(Name.filename().string());
        Files->setDirectory(QString::fromStdString(Name.parent_path().string()));
        Files->selectFile(FileName);
        // The name is typed into the dialog's name field as a user does: the dialog leaves a focused field alone
        // and selects only what its folder view has already listed, which it fills on a thread of its own, so a
        // selection alone could leave the dialog taking the folder instead of the file.
        if (auto* Edit = Files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            Edit->setText(FileName);
        QMetaObject::invokeMethod(Files, "accept");
        if (Files->isVisible())
            throw std::runtime_error("the file dialog did not take \"" + Name.string() + "\"");
    };
    return Answer;
}

TDialogAnswer TDialogAnswer::With(QString WhatFor, std::function<void(QWidget& Dialog)> Step) {
    TDialogAnswer Answer;
    Answer.What = std::move(WhatFor);
    Answer.Step = std::move(Step);
    return Answer;
}

TFlowDriver::TFlowDriver(QMainWindow& Window, std::string Name, std::filesystem::path Shots)
    : FWindow(Window), FName(std::move(Name)), FShots(std::move(Shots)) {
    FWatch = new QTimer(&FWindow);
    FWatch->setInterval(10);
    QObject::connect(FWatch, &QTimer::timeout, FWatch, [this] { WatchDialogs(); });
    FWatch->start();
}

TFlowDriver::~TFlowDriver() {
    delete FWatch;
}

void TFlowDriver::Fail(const std::string& What) {
    FFailures.push_back(What);
}

void TFlowDriver::Keep(const std::string& Name, const QString& Value) {
    FKept.emplace_back(Name, Value.toStdString());
}

void TFlowDriver::Keep(const std::string& Name, const QStringList& Values) {
    Keep(Name, Values.join(QLatin1Char('\x1f')));
}

void TFlowDriver::Expect(TDialogAnswer Answer) {
    FAnswers.push_back(std::move(Answer));
}

bool TFlowDriver::AllDialogsCame(const std::string& Where) {
    bool All = true;
    for (const TDialogAnswer& Left : FAnswers) {
        Fail(Where + ": the program never showed " + Left.What.toStdString());
        All = false;
    }
    FAnswers.clear();
    return All;
}

void TFlowDriver::WatchDialogs() {
    if (FInStep)
        return;
    QWidget* Modal = QApplication::activeModalWidget();
    if (Modal == nullptr || IsProgress(*Modal)) {
        FHandled = nullptr;
        return;
    }
    if (Modal == FHandled)
        return;
    FHandled = Modal;
    const QPointer<QWidget> Guard(Modal);
    const QString Text = DialogText(*Modal);
    FMessages << Text;
    Step("dialog " + Text.toStdString());
    FInStep = true;
    if (FAnswers.empty()) {
        Fail("the program showed a dialog nobody expected: " + Text.toStdString());
        CloseUnexpected(*Modal);
    } else {
        TDialogAnswer Answer = std::move(FAnswers.front());
        FAnswers.pop_front();
        try {
            Answer.Step(*Modal);
        } catch (const std::exception& Error) {
            Fail(Error.what());
            if (!Guard.isNull() && Guard->isVisible())
                CloseUnexpected(*Guard);
        }
    }
    // A dialog that was closed may come again (a program keeps some dialogs and shows them again): it is new then.
    if (Guard.isNull() || !Guard->isVisible())
        FHandled = nullptr;
    FInStep = false;
}

QAction* TFlowDriver::FindIn(const QList<QAction*>& Actions, const QString& Caption) const {
    const QString Wanted = PlainCaption(Caption);
    for (QAction* Item : Actions)
        if (!Item->isSeparator() && PlainCaption(Item->text()) == Wanted)
            return Item;
    return nullptr;
}

QAction* TFlowDriver::MenuItem(const QStringList& Path) {
    QList<QAction*> Level = FWindow.menuBar()->actions();
    QAction* Found = nullptr;
    QStringList Walked;
    for (const QString& Caption : Path) {
        Found = FindIn(Level, Caption);
        Walked << Caption;
        if (Found == nullptr) {
            Fail("the menu has no item \"" + Path.join(QStringLiteral(" > ")).toStdString() + "\"");
            return nullptr;
        }
        // A user opens every menu on the way: a hidden or greyed one ends the path there.
        if (Walked.size() < Path.size() && (!Found->isVisible() || !Found->isEnabled())) {
            Fail("the menu \"" + Walked.join(QStringLiteral(" > ")).toStdString() + "\" is " +
                 (Found->isVisible() ? "greyed" : "hidden") + ": \"" + Path.join(QStringLiteral(" > ")).toStdString() +
                 "\" cannot be reached");
            return nullptr;
        }
        if (QMenu* Sub = Found->menu()) {
            // Opening a menu is what lets it bring its items up to date.
            QMetaObject::invokeMethod(Sub, "aboutToShow");
            Level = Sub->actions();
        }
    }
    return Found;
}

bool TFlowDriver::Choose(const QStringList& Path) {
    Step("menu " + Path.join(QStringLiteral(" > ")).toStdString());
    Settle();
    QAction* Item = MenuItem(Path);
    const std::string Name = Path.join(QStringLiteral(" > ")).toStdString();
    if (Item == nullptr)
        return false;
    if (!Item->isVisible())
        return Check(false, "the menu item \"" + Name + "\" is hidden");
    if (!Item->isEnabled())
        return Check(false, "the menu item \"" + Name + "\" is greyed");
    Item->trigger();
    Settle();
    return true;
}

QAction* TFlowDriver::ToolButton(const QString& Caption) {
    for (QToolBar* Bar : FWindow.findChildren<QToolBar*>())
        for (QAction* Item : Bar->actions())
            if (!Item->isSeparator() && (PlainCaption(Item->text()) == PlainCaption(Caption) ||
                                         PlainCaption(Item->toolTip()) == PlainCaption(Caption)))
                return Item;
    Fail("the tool bar has no button \"" + Caption.toStdString() + "\"");
    return nullptr;
}

bool TFlowDriver::Click(const QString& ToolCaption) {
    Step("tool button " + ToolCaption.toStdString());
    Settle();
    QAction* Item = ToolButton(ToolCaption);
    if (Item == nullptr)
        return false;
    if (!Item->isVisible() || !Item->isEnabled())
        return Check(false, "the tool button \"" + ToolCaption.toStdString() + "\" is hidden or greyed");
    Item->trigger();
    Settle();
    return true;
}

bool TFlowDriver::PopupChoose(const QString& Button, const QString& Item) {
    Step("button " + Button.toStdString() + " > " + Item.toStdString());
    Settle();
    QPushButton* Pushed = nullptr;
    for (QPushButton* Candidate : FWindow.findChildren<QPushButton*>())
        if (Candidate->isVisible() && PlainCaption(Candidate->text()) == PlainCaption(Button))
            Pushed = Candidate;
    if (Pushed == nullptr)
        return Check(false, "the window shows no button \"" + Button.toStdString() + "\"");
    if (!Pushed->isEnabled())
        return Check(false, "the button \"" + Button.toStdString() + "\" is greyed");
    QTest::mouseClick(Pushed, Qt::LeftButton);
    auto* Menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (Menu == nullptr)
        return Check(false, "the button \"" + Button.toStdString() + "\" popped up no menu");
    QAction* Action = FindIn(Menu->actions(), Item);
    const std::string Items = Offered(Menu->actions());
    Menu->close();
    if (Action == nullptr || !Action->isVisible())
        return Check(false,
                     "the menu of \"" + Button.toStdString() + "\" has no item \"" + Item.toStdString() + "\"" + Items);
    if (!Action->isEnabled())
        return Check(false, "the item \"" + Item.toStdString() + "\" of \"" + Button.toStdString() + "\" is greyed");
    Action->trigger();
    Settle();
    return true;
}

bool TFlowDriver::ContextChoose(const QString& Item) {
    Step("context menu > " + Item.toStdString());
    Settle();
    QTreeView* View = Tree();
    if (View == nullptr)
        return false;
    const QRect Row = View->visualRect(View->currentIndex());
    const QPoint At = Row.isValid() ? Row.center() : QPoint(5, 5);
    QContextMenuEvent Event(QContextMenuEvent::Mouse, At, View->viewport()->mapToGlobal(At));
    QApplication::sendEvent(View->viewport(), &Event);
    auto* Menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (Menu == nullptr)
        return Check(false, "the tree's context menu did not open");
    QAction* Action = FindIn(Menu->actions(), Item);
    const std::string Items = Offered(Menu->actions());
    Menu->close();
    if (Action == nullptr || !Action->isVisible())
        return Check(false, "the tree's context menu has no item \"" + Item.toStdString() + "\"" + Items);
    if (!Action->isEnabled())
        return Check(false, "the tree's context menu item \"" + Item.toStdString() + "\" is greyed");
    Action->trigger();
    Settle();
    return true;
}

void TFlowDriver::CloseWindow() {
    Step("close the window");
    Settle();
    FWindow.close();
}

QTreeView* TFlowDriver::Tree() {
    auto* View = FWindow.findChild<QTreeView*>(QStringLiteral("VST_ProjectNav"));
    if (View == nullptr)
        Fail("the window shows no project tree");
    return View;
}

QString TFlowDriver::TreeRoot() {
    QTreeView* View = Tree();
    if (View == nullptr || View->model() == nullptr || View->model()->rowCount() == 0)
        return {};
    return View->model()->index(0, 0).data().toString();
}

QStringList TFlowDriver::TreeRows() {
    QStringList Rows;
    QTreeView* View = Tree();
    if (View == nullptr || View->model() == nullptr || View->model()->rowCount() == 0)
        return Rows;
    QAbstractItemModel* Model = View->model();
    const QModelIndex Root = Model->index(0, 0);
    for (int Row = 0; Row < Model->rowCount(Root); ++Row)
        Rows << Model->index(Row, 0, Root).data().toString();
    return Rows;
}

bool TFlowDriver::ClickRow(const QString& Caption) {
    QTreeView* View = Tree();
    if (View == nullptr || View->model() == nullptr)
        return false;
    const QModelIndexList Found = View->model()->match(View->model()->index(0, 0), Qt::DisplayRole, Caption, 1,
                                                       Qt::MatchExactly | Qt::MatchRecursive);
    if (Found.isEmpty())
        return Check(false, "the tree has no row \"" + Caption.toStdString() + "\"");
    View->scrollTo(Found.front());
    const QRect Row = View->visualRect(Found.front());
    QTest::mouseClick(View->viewport(), Qt::LeftButton, {}, Row.center());
    Settle();
    return Check(View->currentIndex() == Found.front(),
                 "a click on the row \"" + Caption.toStdString() + "\" did not select it");
}

void TFlowDriver::TreeKey(int Key) {
    if (QTreeView* View = Tree()) {
        View->setFocus();
        QTest::keyClick(View, static_cast<Qt::Key>(Key));
        Settle();
    }
}

QString TFlowDriver::Title() const {
    if (const auto* Main = dynamic_cast<const Plexor_ns::TPXMainForm*>(&FWindow))
        return QString::fromStdU16String(Main->GetTitle());
    return FWindow.windowTitle();
}

QString TFlowDriver::Status(int Panel) const {
    if (auto* Main = dynamic_cast<Plexor_ns::TPXMainForm*>(&FWindow))
        return Main->StatusText(Panel);
    return {};
}

bool TFlowDriver::WaitFor(const std::function<bool()>& Condition, int Ms, const std::string& What) {
    if (Condition())
        return true;
    QEventLoop Loop;
    QTimer Poll;
    Poll.setInterval(10);
    QObject::connect(&Poll, &QTimer::timeout, &Loop, [&] {
        if (Condition())
            Loop.quit();
    });
    QTimer Deadline;
    Deadline.setSingleShot(true);
    QObject::connect(&Deadline, &QTimer::timeout, &Loop, &QEventLoop::quit);
    Poll.start();
    Deadline.start(Ms);
    Loop.exec();
    return Check(Condition(), What);
}

void TFlowDriver::Settle() {
    // The program brings its commands up to date when its loop has nothing left to do, as between two moves of a
    // user: the loop runs until it is about to wait (at most a second).
    QEventLoop Loop;
    const QMetaObject::Connection Idle = QObject::connect(
        QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &Loop, [&Loop] { Loop.quit(); });
    QTimer Limit;
    Limit.setSingleShot(true);
    QObject::connect(&Limit, &QTimer::timeout, &Loop, &QEventLoop::quit);
    Limit.start(1000);
    QTimer::singleShot(0, &Loop, [] {});
    Loop.exec();
    QObject::disconnect(Idle);
}

QString TFlowDriver::RecoveryFileOf(const QString& ProjectFile) {
    auto* Main = dynamic_cast<Plexor_ns::TPXMainForm*>(&FWindow);
    Plexor_ns::TPX5App* App = Main != nullptr ? Main->App() : nullptr;
    auto* Manager = App != nullptr ? dynamic_cast<Pxd_ns::IPXProjectManager*>(App->GetProjManager()) : nullptr;
    if (Manager == nullptr) {
        Fail("the program has no project manager");
        return {};
    }
    return QString::fromStdString(
        Manager->GetRecoverFileName(UnicodeString::FromUtf8(ProjectFile.toStdString())).ToUtf8());
}

bool ShiftWriteTime(const std::filesystem::path& File, int Seconds) {
    std::ifstream In(File, std::ios::binary);
    const std::string Bytes((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
    In.close();
    Platform::TMemoryStream Stream;
    Stream.WriteBuffer(Bytes.data(), static_cast<int64_t>(Bytes.size()));
    Bo_ns::TBigBinStreamHeader Header;
    if (Bytes.empty() || !Bo_ns::ReadStreamHeader(Header, &Stream, false))
        return false;
    Header.WriteTime += static_cast<uint32_t>(Seconds);
    if (!Bo_ns::WriteStreamHeader(Header, &Stream))
        return false;
    std::ofstream Out(File, std::ios::binary | std::ios::trunc);
    Out.write(static_cast<const char*>(Stream.Memory()), static_cast<std::streamsize>(Stream.Size()));
    return static_cast<bool>(Out);
}

void TFlowDriver::Screenshot(const QString& Suffix) {
    Screenshot(FWindow, Suffix);
}

void TFlowDriver::Screenshot(QWidget& Window, const QString& Suffix) {
    std::error_code Ignored;
    std::filesystem::create_directories(FShots, Ignored);
    const std::string File = FName + (Suffix.isEmpty() ? std::string() : "-" + Suffix.toStdString()) + ".png";
    if (!Window.grab().save(QString::fromStdString((FShots / File).string())))
        Fail("the screenshot " + File + " could not be written");
}

QWidget* TFlowDriver::ShownWindow(const QString& ObjectName) const {
    for (QWidget* Top : QApplication::topLevelWidgets())
        if (Top->objectName() == ObjectName && Top->isVisible())
            return Top;
    return nullptr;
}

} // namespace flows
