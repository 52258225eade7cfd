// What a flow's script does in the program's window, as a user would: menus, tool bar and pop-up menus through their
// items, the project tree by clicks and keys, dialogs answered in the order they come, screenshots; each thing that
// is not as the user expects is kept as a failure of the flow.
#pragma once

#include <QString>
#include <QStringList>

#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class QAction;
class QMainWindow;
class QMenu;
class QTimer;
class QTreeView;
class QWidget;

namespace flows {

// The answer to one dialog the program will show.
struct TDialogAnswer {
    // A message box: the button whose letter the program gives it (Y yes, N no, C cancel, O OK, ...); the text the
    // message must hold (empty: any).
    static TDialogAnswer Message(char Button, QString Holds = {});
    // A file dialog: the file name typed into it, then accepted (an empty name: the dialog is cancelled).
    static TDialogAnswer File(const std::filesystem::path& Name);
    // Any other dialog: the step works it (and closes it).
    static TDialogAnswer With(QString WhatFor, std::function<void(QWidget& Dialog)> Step);

    QString What;
    std::function<void(QWidget& Dialog)> Step;
};

class TFlowDriver {
public:
    TFlowDriver(QMainWindow& Window, std::string Name, std::filesystem::path Shots);
    ~TFlowDriver();

    QMainWindow& Window() const noexcept { return FWindow; }

    // ---- what went wrong
    void Fail(const std::string& What);
    bool Check(bool Condition, const std::string& What) {
        if (!Condition)
            Fail(What);
        return Condition;
    }
    const std::vector<std::string>& Failures() const noexcept { return FFailures; }
    // Hands a value to the test that started the program (the script runs in the program's process).
    void Keep(const std::string& Name, const QString& Value);
    void Keep(const std::string& Name, const QStringList& Values);
    const std::vector<std::pair<std::string, std::string>>& Kept() const noexcept { return FKept; }

    // ---- dialogs: answered in the order they come; one that comes without an answer waiting is a failure and is
    // closed (Escape, else its Cancel, No or OK button). The texts of every message shown are kept.
    void Expect(TDialogAnswer Answer);
    const QStringList& MessagesShown() const noexcept { return FMessages; }
    // True when every expected dialog came.
    bool AllDialogsCame(const std::string& Where);
    // The dialog last answered is forgotten: the next one is answered also when it comes at the same address (a
    // second message box of the same call, before the watch saw the first one gone).
    void ForgetAnsweredDialog() { FHandled = nullptr; }

    // ---- menus and the tool bar
    // The main menu's item on the path of captions (accelerator marks and trailing "..." ignored), e.g.
    // {"Project", "Save Device as"}; null, and a failure, when it is not there.
    QAction* MenuItem(const QStringList& Path);
    // Chooses the item: a failure when it is missing, hidden or greyed.
    bool Choose(const QStringList& Path);
    // The tool bar's button with the caption or hint.
    QAction* ToolButton(const QString& Caption);
    bool Click(const QString& ToolCaption);
    // Presses the push button of the window (or of the widget) with the caption and chooses the item of the menu
    // it pops up, as a user does with the "Add ..." button.
    bool PopupChoose(const QString& Button, const QString& Item);
    // Opens the tree's context menu on its current row and chooses the item.
    bool ContextChoose(const QString& Item);
    // Closes the main window as the window's close box does.
    void CloseWindow();

    // ---- the project tree
    QTreeView* Tree();
    // The captions of the tree's rows below the project's own row (the devices), in their order.
    QStringList TreeRows();
    // The project's own row's caption.
    QString TreeRoot();
    // Clicks the row with the caption (a failure when there is none).
    bool ClickRow(const QString& Caption);
    // Presses a key in the tree.
    void TreeKey(int Key);

    // ---- the window
    QString Title() const;
    QString Status(int Panel) const;
    // Lets the program work until the condition holds, at most Ms milliseconds of its message loop; false (and a
    // failure named by What) when it never did.
    bool WaitFor(const std::function<bool()>& Condition, int Ms, const std::string& What);
    // Lets the program handle what is pending.
    void Settle();
    // Writes the main window's picture as screenshots/flows/<flow>[-<suffix>].png.
    void Screenshot(const QString& Suffix = {});
    // The same for another window of the program.
    void Screenshot(QWidget& Window, const QString& Suffix);
    // The program's shown top-level window with the object name (a tool window), or null.
    QWidget* ShownWindow(const QString& ObjectName) const;
    // The name the program gives the recovery file of the project file (where a crashed run leaves it).
    QString RecoveryFileOf(const QString& ProjectFile);

private:
    void WatchDialogs();
    QAction* FindIn(const QList<QAction*>& Actions, const QString& Caption) const;

    QMainWindow& FWindow;
    std::string FName;
    std::filesystem::path FShots;
    std::vector<std::string> FFailures;
    std::vector<std::pair<std::string, std::string>> FKept;
    std::deque<TDialogAnswer> FAnswers;
    QStringList FMessages;
    QTimer* FWatch = nullptr;
    QWidget* FHandled = nullptr;
    bool FInStep = false;
};

// A menu caption as a user reads it: no accelerator marks, no trailing dots or blanks.
QString PlainCaption(const QString& Caption);

// The texts of a tree view's shown top-level rows, as a user reads them.
QStringList ShownTopRows(QTreeView& View);

// Moves the write time that a project file's header records by the seconds (its check sum renewed), as if the file
// had been written that much later; false when the file is no project file the program wrote.
bool ShiftWriteTime(const std::filesystem::path& File, int Seconds);

} // namespace flows
