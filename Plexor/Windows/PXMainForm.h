// TPXMainForm: the program's main window on Qt: its actions, main menu, tool bar, status bar, panels and the docked
// tool-window pane, the start of the application object and the window's placement.
#pragma once

#include "Plexor/PX5AppIntf.h"
#include "Plexor/PXConfig.h"

#include "Platform/CustomAction.h"

#include <QMainWindow>
#include <QTabBar>

#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QTabWidget;
class QTimer;
class QToolBar;
class QWidget;

namespace Vaqforms_ns {
class IVAQScreens;
}

namespace Vaqapp {
class IVAQAppService;
}

namespace Plexor_ns {

class TPX5App;

// The tab bar of the tool-window pane: each tab carries a grey badge with "0" at its right end.
class TPXBadgeTabBar : public QTabBar {
public:
    using QTabBar::QTabBar;
    // The badge's rectangle of the tab: its right end, as wide as the tab is high less 5.
    QRect BadgeRect(int Index) const;

protected:
    void paintEvent(QPaintEvent* Event) override;
};

// The main window. Made hidden; StartPlexor wires the application to it before the application starts, FinishStart
// applies the settings after, FormShow places and shows it.
class TPXMainForm : public QMainWindow, public IPXMainWindow, public IPXPlacedForm {
public:
    explicit TPXMainForm(QWidget* Parent = nullptr);
    ~TPXMainForm() override;

    // ---- IPXMainWindow
    HWND GetHandle() override { return FHandle; }
    int32_t GetPixelsPerInch() override;

    // ---- IPXPlacedForm: the rectangle of the normal state and the state (0 normal, 1 minimised, 2 maximised).
    // A placement whose top 100 x 30 pixels lie on no screen takes the default placement.
    UnicodeString GetFormName() override { return u"PXMainForm"; }
    TPXFormPlacement GetPlacement() override;
    void SetPlacement(const TPXFormPlacement& Placement) override;

    // The screens the window is placed on and logged with (the desktop's unless a test sets others; not owned).
    void SetScreens(Vaqforms_ns::IVAQScreens* Screens);
    // The first steps of the start: the application's events and its main window; the application starts after.
    void StartPlexor(TPX5App& App);
    // The application's start event: the frame information, the visibility of the start and the screens logged.
    void HandleStartup();
    // The start after the application started: the settings loaded and applied.
    void FinishStart();
    // Applies the settings: the auto-save timer, the backup levels and folder, the renderer option.
    void OnOptionsChanged();
    // The marks of the start, in order.
    const std::vector<UnicodeString>& StartMarks() const noexcept { return FMarks; }
    QTimer* AutoSaveTimer() const noexcept { return FAutoSave; }
    // The visibility rules of the start at the application's mode (0 normal, above 0 the developer modes).
    void ApplyStartVisibility(int32_t Mode);
    // The default placement on the screens, the stored placement restored, the window shown and brought to front.
    void FormShow();
    // The default placement: 1100 x 750, centred on one screen, at (100, 100) on several.
    TPXFormPlacement DefaultPlacement() const;

    Platform::TActionList& Actions() noexcept { return FActions; }
    Platform::TCustomAction* Action(const UnicodeString& Name) const;
    QToolBar* ToolBar() const noexcept { return FToolBar; }
    // The item of the main menu with the object name; null.
    QAction* MenuItem(const char* Name) const;
    TPX5App* App() const noexcept { return FApp; }

private:
    void BuildLayout();
    void BuildToolBar();
    QWidget* Panel(const char* Name, QWidget* Parent);
    LRESULT WindowProc(UINT Msg, WPARAM WParam, LPARAM LParam);
    void Mark(const UnicodeString& Text);
    bool OnSomeScreen(const TPXFormPlacement& Placement) const;

    Platform::TActionList FActions;
    HWND FHandle = 0;
    TPX5App* FApp = nullptr;
    QToolBar* FToolBar = nullptr;
    QLabel* FStatusModified = nullptr;
    QLabel* FStatusHardware = nullptr;
    QLabel* FTopicLabel = nullptr;
    QTabWidget* FToolPages = nullptr;
    QTimer* FAutoSave = nullptr;
    std::unique_ptr<Vaqforms_ns::IVAQScreens> FDesktop;
    Vaqforms_ns::IVAQScreens* FScreens = nullptr;
    std::vector<UnicodeString> FMarks;
    double FScale = 1.0;
    Vaqapp::IVAQAppService* FOpenGLService = nullptr;
    bool FOpenGLQueried = false;
};

} // namespace Plexor_ns
