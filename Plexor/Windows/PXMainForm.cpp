// The main window on Qt: its panels with the sizes of its layout, the tool bar and menu over the action table, the
// start of the application object and the placement on the screens.
#include "PXMainForm.h"

#include "PXMainActions.h"
#include "PXNetDevicesFrame.h"

#include "Components/Controls/Core/Forms/Screens.h"
#include "Components/Controls/Qt/Forms/VAQActionBinding.h"
#include "Components/Controls/Qt/Forms/VAQMenus.h"
#include "Components/Controls/Qt/Forms/VAQQtScreens.h"
#include "Components/Controls/Qt/Forms/VAQQtText.h"
#include "Platform/Graphics.h"
#include "Plexor/PX5App.h"
#include "Shared/Services/PX5AppMessages.h"
#include "Shared/Services/VAQServiceOpenGL.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/PXProjectManagerIntf.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include <QAction>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QStyleOptionTab>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWindow>

namespace Plexor_ns {

namespace {

constexpr uint32_t LogWindow = 0x105;
constexpr int DefaultWidth = 1100;
constexpr int DefaultHeight = 750;
// The class id under which the devices frame is registered.
constexpr const char16_t* DevicesFrameKey = u"{2AD7C9CD-18FA-42EC-90CF-E6597C94A803}";
// The commands that show a tool window, and the window each shows.
constexpr std::pair<const char16_t*, const char16_t*> ShowCommands[] = {
    {u"ShowLogicSources", LogicSourcesWindowName}, {u"ShowAudioSources", AudioSourcesWindowName},
    {u"ShowPotSources", PotSourcesWindowName},     {u"ShowKeyFunctions", KeyFunctionsWindowName},
    {u"ShowLogicIDs", IDsViewWindowName},          {u"FittingReportActn", FittingWindowName}};

QColor FixedColor(Platform::TColor Colour) {
    const uint32_t Rgb = Platform::ColorToRGB(Colour);
    return QColor(static_cast<int>(Rgb & 0xFF), static_cast<int>((Rgb >> 8) & 0xFF),
                  static_cast<int>((Rgb >> 16) & 0xFF));
}

// A tab widget whose bar is the badge bar.
class TPXToolPages : public QTabWidget {
public:
    explicit TPXToolPages(QWidget* Parent) : QTabWidget(Parent) { setTabBar(new TPXBadgeTabBar(this)); }
};

} // namespace

QRect TPXBadgeTabBar::BadgeRect(int Index) const {
    QRect Tab = tabRect(Index);
    Tab.setLeft(Tab.right() + 1 - Tab.height() + 5);
    return Tab;
}

int TPXBadgeTabBar::BadgeWidth() const {
    return std::max(0, QTabBar::tabSizeHint(0).height() - 5);
}

QSize TPXBadgeTabBar::tabSizeHint(int Index) const {
    // The caption's room as the style gives it, and the badge beside it.
    QSize Size = QTabBar::tabSizeHint(Index);
    Size.rwidth() += BadgeWidth() + BadgeGap;
    return Size;
}

QSize TPXBadgeTabBar::minimumTabSizeHint(int Index) const {
    return tabSizeHint(Index);
}

void TPXBadgeTabBar::initStyleOption(QStyleOptionTab* Option, int Index) const {
    QTabBar::initStyleOption(Option, Index);
    // The style lays the caption out beside the badge as beside a button of the tab, never under it.
    const int Badge = BadgeWidth();
    Option->rightButtonSize = QSize(Badge, Badge);
}

void TPXBadgeTabBar::paintEvent(QPaintEvent* Event) {
    QTabBar::paintEvent(Event);
    QPainter Painter(this);
    Painter.setRenderHint(QPainter::Antialiasing, false);
    for (int I = 0; I < count(); ++I) {
        const QRect Badge = BadgeRect(I);
        Painter.save();
        Painter.setClipRect(Badge);
        Painter.setPen(QColor(0x80, 0x80, 0x80));
        Painter.setBrush(QColor(0x80, 0x80, 0x80));
        Painter.drawEllipse(Badge.adjusted(0, 0, -1, -1));
        Painter.setPen(palette().color(QPalette::WindowText));
        Painter.drawText(Badge, Qt::AlignCenter, QStringLiteral("0"));
        Painter.restore();
    }
}

TPXMainForm::TPXMainForm(QWidget* Parent) : QMainWindow(Parent) {
    setObjectName(QStringLiteral("PXMainForm"));
    SetTitleFile(UnicodeString());
    setMinimumSize(780, 580);
    resize(1201, 906);
    QFont Font = font();
    Font.setPixelSize(11);
    setFont(Font);
    FHandle = ::AllocateHWnd(
        [this](HWND, UINT Msg, WPARAM WParam, LPARAM LParam) { return WindowProc(Msg, WParam, LParam); });

    FDesktop = std::make_unique<Vaqforms_ns::TVAQQtScreens>();
    FScreens = FDesktop.get();

    AddMainActions(FActions);
    auto& Binding = Vaqforms_ns::WindowActionBinding();
    Binding.RegisterList(&FActions);
    menuBar()->setObjectName(QStringLiteral("MainMenu"));
    Vaqforms_ns::BuildMenu(menuBar(), MainMenuTable(FActions), Binding);
    BuildToolBar();
    BuildLayout();
    // Exit: a frame that refuses to be left keeps the window; otherwise it closes through the close query.
    SetProjectCommand(u"FileExit", [this] {
        if (FHooks.CanLeaveFrame && !FHooks.CanLeaveFrame())
            return;
        close();
    });
    WireFileCommands();
    WireDeviceCommands();
    WireMenuCommands();

    // A show command shows its window, restored when minimised: the IDs view refreshed, the fitting window pointed
    // at the selected console. Off until the window exists.
    for (const auto& [Name, Window] : ShowCommands) {
        Platform::TCustomAction* Command = Action(Name);
        if (Command == nullptr)
            continue;
        Command->Enabled = false;
        const UnicodeString WindowName = Window;
        Command->OnExecute = [this, WindowName](Platform::TCustomAction*) {
            IPXToolWindow* Tool = ToolWindow(WindowName);
            if (Tool == nullptr)
                return;
            if (WindowName == FittingWindowName) {
                Pxd_ns::IBaseDevice* Device = FApp != nullptr ? FApp->GetActiveDevice() : nullptr;
                if (Device == nullptr || Device->GetDeviceKind() != 7)
                    return;
                ShowToolWindow(*Tool);
                Tool->PointAt(dynamic_cast<Bo_ns::IBlockObject*>(Device));
                return;
            }
            ShowToolWindow(*Tool);
            if (WindowName == IDsViewWindowName)
                Tool->Refresh();
        };
    }

    // Filled by the start: the tool-window pane and the edit menu stay hidden until then.
    findChild<QWidget*>(QStringLiteral("DockPanel"))->hide();
    findChild<QWidget*>(QStringLiteral("DockSplitter"))->hide();
}

void TPXMainForm::SetScreens(Vaqforms_ns::IVAQScreens* Screens) {
    FScreens = Screens != nullptr ? Screens : FDesktop.get();
}

void TPXMainForm::Mark(const UnicodeString& Text) {
    FMarks.push_back(Text);
    VAQLog(LogWindow, u"TPXMainForm::StartPlexor - %s", Text);
}

TPXMainForm::~TPXMainForm() {
    CleanUp();
    Vaqforms_ns::WindowActionBinding().UnregisterList(&FActions);
    ::DeallocateHWnd(FHandle);
}

Platform::TCustomAction* TPXMainForm::Action(const UnicodeString& Name) const {
    return FindAction(FActions, Name);
}

int32_t TPXMainForm::GetPixelsPerInch() {
    // A shown window knows its screen. One not yet shown lies on the screen under its geometry, which Qt finds by
    // searching the screens: the answer is kept while the geometry stays and the screen exists.
    const QScreen* Screen = nullptr;
    if (const QWindow* Handle = windowHandle())
        Screen = Handle->screen();
    else {
        if (FPlacedScreen.isNull() || FPlacedGeometry != geometry()) {
            FPlacedScreen = screen();
            FPlacedGeometry = geometry();
        }
        Screen = FPlacedScreen.data();
    }
    return Screen != nullptr ? static_cast<int32_t>(Screen->logicalDotsPerInch()) : 96;
}

void TPXMainForm::BuildToolBar() {
    FToolBar = new QToolBar(QStringLiteral("ToolBar"), this);
    FToolBar->setObjectName(QStringLiteral("ToolBar"));
    FToolBar->setMovable(false);
    addToolBar(Qt::TopToolBarArea, FToolBar);
    auto& Binding = Vaqforms_ns::WindowActionBinding();
    for (const TPXToolButtonDef& Button : ToolBarTable()) {
        const UnicodeString Name = Button.Name;
        QAction* Item = nullptr;
        if (UnicodeString(Button.Action).empty()) {
            Item = FToolBar->addSeparator();
            Item->setObjectName(Vaqforms_ns::ToQString(Name));
        } else if (Name == u"tbGraphViz") {
            // The graph button stays off the tool bar whatever its action says.
            Platform::TCustomAction* Graph = Action(Button.Action);
            Item = new QAction(FToolBar);
            Item->setObjectName(Vaqforms_ns::ToQString(Name));
            Binding.Attach(Graph, Item, Vaqforms_ns::ToQString(Graph->Caption), false);
            FToolBar->addAction(Item);
        } else {
            Item = Binding.Peer(Action(Button.Action));
            FToolBar->addAction(Item);
        }
        if (QWidget* Widget = FToolBar->widgetForAction(Item))
            Widget->setObjectName(Vaqforms_ns::ToQString(Name));
    }
}

QAction* TPXMainForm::MenuItem(const char* Name) const {
    const QString Wanted = QString::fromLatin1(Name);
    for (QMenu* Menu : menuBar()->findChildren<QMenu*>())
        for (QAction* Item : Menu->actions())
            if (Item->objectName() == Wanted)
                return Item;
    return nullptr;
}

QWidget* TPXMainForm::Panel(const char* Name, QWidget* Parent) {
    auto* Widget = new QWidget(Parent);
    Widget->setObjectName(QString::fromLatin1(Name));
    return Widget;
}

void TPXMainForm::BuildLayout() {
    auto* Central = Panel("PanelMainHost", this);
    auto* CentralLayout = new QVBoxLayout(Central);
    CentralLayout->setContentsMargins(0, 0, 0, 0);
    CentralLayout->setSpacing(0);
    auto* Border = new QFrame(Central);
    Border->setObjectName(QStringLiteral("PanelBorder"));
    Border->setFrameShape(QFrame::HLine);
    Border->setFrameShadow(QFrame::Sunken);
    Border->setFixedHeight(1);
    CentralLayout->addWidget(Border);

    auto* Main = new QSplitter(Qt::Horizontal, Central);
    Main->setObjectName(QStringLiteral("Splitter"));
    Main->setHandleWidth(5);
    Main->setChildrenCollapsible(false);
    CentralLayout->addWidget(Main, 1);

    // The project side: the tree frame's place in the "Project" group, the fitting resources below.
    QWidget* Left = Panel("PanelLeft", Main);
    Left->setFixedWidth(241);
    auto* LeftLayout = new QVBoxLayout(Left);
    LeftLayout->setContentsMargins(3, 3, 3, 3);
    auto* Group = new QGroupBox(QStringLiteral("Project"), Left);
    Group->setObjectName(QStringLiteral("GroupBoxProject"));
    auto* GroupLayout = new QVBoxLayout(Group);
    QWidget* Project = Panel("PanelProject", Group);
    auto* ProjectLayout = new QVBoxLayout(Project);
    ProjectLayout->setContentsMargins(0, 0, 0, 0);
    QWidget* Tree = Panel("PanelTree", Project);
    new QVBoxLayout(Tree);
    ProjectLayout->addWidget(Tree);
    GroupLayout->addWidget(Project);
    LeftLayout->addWidget(Group, 1);
    QWidget* Resources = Panel("PanelResources", Left);
    Resources->setFixedHeight(144);
    Resources->hide();
    LeftLayout->addWidget(Resources);
    Main->addWidget(Left);

    QWidget* RightBase = Panel("PanelRightBase", Main);
    auto* RightBaseLayout = new QVBoxLayout(RightBase);
    RightBaseLayout->setContentsMargins(0, 0, 0, 0);
    RightBaseLayout->setSpacing(0);
    QWidget* Panel1 = Panel("Panel1", RightBase);
    auto* Panel1Layout = new QVBoxLayout(Panel1);
    Panel1Layout->setContentsMargins(0, 0, 0, 0);
    Panel1Layout->setSpacing(0);

    // The topic bar: the active frame's topic on the left, its tools on the right.
    QWidget* Panel2 = Panel("Panel2", Panel1);
    Panel2->setFixedHeight(30);
    Panel2->setAutoFillBackground(true);
    QPalette TopicPalette = Panel2->palette();
    TopicPalette.setColor(QPalette::Window, FixedColor(Platform::clBtnShadow));
    TopicPalette.setColor(QPalette::WindowText, Qt::white);
    Panel2->setPalette(TopicPalette);
    auto* Panel2Layout = new QHBoxLayout(Panel2);
    Panel2Layout->setContentsMargins(5, 0, 5, 0);
    FTopicLabel = new QLabel(QStringLiteral("NO EDIT"), Panel2);
    FTopicLabel->setObjectName(QStringLiteral("DeviceTopicLabel"));
    QFont TopicFont = FTopicLabel->font();
    TopicFont.setPixelSize(21);
    FTopicLabel->setFont(TopicFont);
    FTopicLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Panel2Layout->addWidget(FTopicLabel);
    Panel2Layout->addStretch(1);
    QWidget* FrameTools = Panel("pnFrameTools", Panel2);
    new QHBoxLayout(FrameTools);
    FrameTools->layout()->setContentsMargins(5, 5, 5, 5);
    Panel2Layout->addWidget(FrameTools);
    Panel2->hide();
    Panel1Layout->addWidget(Panel2);

    QWidget* Right = Panel("PanelRight", Panel1);
    new QVBoxLayout(Right);
    Right->layout()->setContentsMargins(0, 0, 0, 0);
    Panel1Layout->addWidget(Right, 1);
    RightBaseLayout->addWidget(Panel1, 1);

    QWidget* DockSplitter = Panel("DockSplitter", RightBase);
    DockSplitter->setFixedHeight(7);
    DockSplitter->setAutoFillBackground(true);
    QPalette SplitterPalette = DockSplitter->palette();
    SplitterPalette.setColor(QPalette::Window, FixedColor(Platform::clBtnShadow));
    DockSplitter->setPalette(SplitterPalette);
    RightBaseLayout->addWidget(DockSplitter);

    // The docked tool-window pane: the tool pages, and the panel on its right.
    QWidget* Dock = Panel("DockPanel", RightBase);
    Dock->setFixedHeight(216);
    auto* DockLayout = new QHBoxLayout(Dock);
    DockLayout->setContentsMargins(0, 0, 0, 0);
    DockLayout->setSpacing(0);
    FToolPages = new TPXToolPages(Dock);
    FToolPages->setObjectName(QStringLiteral("ToolWndPageCtrl"));
    const std::pair<const char*, const char*> Pages[] = {
        {"TabSheet1", "Navigator"}, {"TabSheet4", "Search"}, {"TabSheet2", "Documentation"}, {"TabSheet5", "Messages"}};
    for (const auto& [Name, Caption] : Pages)
        FToolPages->addTab(Panel(Name, FToolPages), QString::fromLatin1(Caption));
    FToolPages->setCurrentIndex(3);
    DockLayout->addWidget(FToolPages, 1);
    QWidget* DockSplit = Panel("Splitter1", Dock);
    DockSplit->setFixedWidth(3);
    DockLayout->addWidget(DockSplit);
    QWidget* Panel3 = Panel("Panel3", Dock);
    Panel3->setFixedWidth(523);
    DockLayout->addWidget(Panel3);
    RightBaseLayout->addWidget(Dock);
    Main->addWidget(RightBase);
    Main->setStretchFactor(1, 1);
    Central->setObjectName(QStringLiteral("PanelMain"));
    setCentralWidget(Central);

    auto* Status = new QStatusBar(this);
    Status->setObjectName(QStringLiteral("StatusBar"));
    FStatusModified = new QLabel(Status);
    FStatusModified->setObjectName(QStringLiteral("StatusPanel1"));
    FStatusHardware = new QLabel(Status);
    FStatusHardware->setObjectName(QStringLiteral("StatusPanel2"));
    Status->addWidget(FStatusModified);
    Status->addWidget(FStatusHardware, 1);
    setStatusBar(Status);
}

void TPXMainForm::ApplyStartVisibility(int32_t Mode) {
    const auto Show = [this](const char16_t* Name, bool Visible) {
        if (Platform::TCustomAction* Item = Action(Name))
            Item->Visible = Visible;
    };
    const auto ShowMenu = [this](const char* Name, bool Visible) {
        if (auto* Menu = menuBar()->findChild<QMenu*>(QString::fromLatin1(Name)))
            Menu->menuAction()->setVisible(Visible);
    };
    Show(u"FileSaveCopyAs", false);
    Show(u"ActnSearch", false);
    Show(u"actnStartWizardMode", false);
    ShowMenu("Import1", false);
    ShowMenu("Export1", false);
    if (QAction* Item = MenuItem("GlobalLogicMonitor1"))
        Item->setVisible(false);
    Show(u"ShowLogicIDs", true);
    Show(u"ExportIDsActn", true);
    ShowMenu("Convert1", Mode > 0);
    ShowMenu("ExpertTools1", Mode > 0);
    Show(u"FittingReportActn", Mode > 0);
    Show(u"ShowXML", Mode > 0);
    Show(u"FileExportDoubleLogics", Mode >= 3);
    // The separator before the graph button goes with it.
    for (QAction* Item : FToolBar->actions())
        if (Item->objectName() == QStringLiteral("tbSplitter2"))
            Item->setVisible(false);
    Vaqforms_ns::WindowActionBinding().SyncItems();
}

void TPXMainForm::StartPlexor(TPX5App& App) {
    FMarks.clear();
    FApp = &App;
    App.SetMainWindow(this);
    Mark(u"TPX5App::Start()");
    WireEvents();
    // A project replaced outside a project change takes the undo-state handler with it.
    App.SetOnProjectReleasing([this] { UnregisterUndoHandler(); });
    App.SetMessageDispatching(Vaqapp::VAQ_WM_PX5APP_FITTING_NOTIFY, FHandle, true, true);
}

void TPXMainForm::HandleStartup() {
    // A reset of the views asked for in the options takes effect now, before any window reads its layout.
    if (TPXConfig* Settings = FApp != nullptr ? FApp->GetSettings() : nullptr;
        Settings != nullptr && Settings->GetSettings(u"ResetViews", 0) != 0)
        Settings->ClearViewSettings();
    if (FApp != nullptr)
        FApp->RegisterFrameInfo(DevicesFrameKey, TVAQNetDevicesFrame::FrameClass(), UnicodeString());
    FScale = FScreens->PixelsPerInch() / 96.0;
    ApplyStartVisibility(FApp != nullptr ? static_cast<int32_t>(FApp->GetVAQMode()) : 0);
    const int Primary = FScreens->PrimaryIndex();
    const Platform::TRect Main = FScreens->Rect(Primary);
    VAQLog(LogWindow, u"Screen size: %dx%d", Main.right - Main.left, Main.bottom - Main.top);
    for (int I = 0; I < FScreens->Count(); ++I) {
        const Platform::TRect Rect = FScreens->Rect(I);
        VAQLog(LogWindow, u"Monitor %d %s, Rect = (%d, %d):(%d, %d)", I, I == Primary ? u"(prim.)" : u"", Rect.left,
               Rect.top, Rect.right, Rect.bottom);
    }
}

void TPXMainForm::FinishStart() {
    Mark(u"FPX5App->StartUp()");
    findChild<QWidget*>(QStringLiteral("Panel2"))->show();
    if (Platform::TCustomAction* Options = Action(u"OptionsConfiguration"))
        Options->Visible = true;
    if (QMenu* Options = menuBar()->findChild<QMenu*>(QStringLiteral("Options2")))
        Options->menuAction()->setVisible(true);
    if (FApp != nullptr && FApp->GetSettings() != nullptr)
        FApp->GetSettings()->Load();
    Mark(u"FPX5App->GetConfig().Load()");
    OnOptionsChanged();
    Mark(u"OnOptionsChanged(NULL)");
    // The project the start opened had no project change that reached the window.
    RegisterUndoHandler();
    Vaqforms_ns::WindowActionBinding().SyncItems();
}

void TPXMainForm::OnOptionsChanged() {
    TPXConfig* Settings = FApp != nullptr ? FApp->GetSettings() : nullptr;
    if (Settings == nullptr)
        return;
    // An interval of 0 or less saved continuously: it is kept to 1 to 100 minutes.
    const int32_t Minutes = std::clamp(Settings->GetSettings(u"AutoSaveInterval", 5), 1, 100);
    FAutoSaveMs = static_cast<uint32_t>(Minutes) * 60000u;
    ArmAutoSave();
    if (auto* Manager = dynamic_cast<Pxd_ns::IPXProjectManager*>(FApp->GetProjManager())) {
        Manager->SetBackupCount(static_cast<uint32_t>(std::max(0, Settings->GetSettings(u"BackupLevels", 0))));
        Manager->SetBackupFolder(Settings->GetBackupDir());
    }
    if (FHooks.RebuildRecentMenu)
        FHooks.RebuildRecentMenu();
    // The source windows that exist take the hide-unlabeled switch (those made later take it when they pick).
    for (const char16_t* Name : {AudioSourcesWindowName, LogicSourcesWindowName})
        if (IPXToolWindow* Sources = ToolWindow(Name)) {
            Sources->SetHideUnlabeled(Settings->GetSettings(u"HideUnlabeled", 0) != 0);
            Sources->Refresh();
        }
    // The renderer's service is asked for once and kept until the clean-up releases it.
    if (!FOpenGLQueried) {
        FOpenGLQueried = true;
        FOpenGLService = FApp->QueryService(Vaqsvc_ogl::IVAQServiceOpenGL::GetServiceID(), false);
    }
    if (auto* OpenGL = dynamic_cast<Vaqsvc_ogl::IVAQServiceOpenGL*>(FOpenGLService))
        OpenGL->SetOptions(1u, Settings->GetSettings(u"RenderSoftware", 0) != 0 ? 1u : 0u);
    if (FHooks.FreeViews)
        FHooks.FreeViews(false);
    if (FHooks.ShowFrame)
        FHooks.ShowFrame(FApp->GetSelectedObject());
}

void TPXMainForm::CreateToolWindows() {
    for (const UnicodeString& Name : StartToolWindows()) {
        if (ToolWindow(Name) != nullptr)
            continue;
        std::unique_ptr<IPXToolWindow> Window = WindowRegistry().Create(Name, this);
        if (!Window)
            continue;
        VAQLog(LogWindow, u"TPXMainForm - tool window %s made", Name);
        AdoptWindow(Name, std::move(Window));
    }
    EnableShowCommands();
}

void TPXMainForm::EnableShowCommands() {
    for (const auto& [Name, Window] : ShowCommands)
        if (Platform::TCustomAction* Command = Action(Name))
            Command->Enabled = ToolWindow(Window) != nullptr;
    Vaqforms_ns::WindowActionBinding().SyncItems();
}

IPXToolWindow* TPXMainForm::ToolWindow(const UnicodeString& Name) const {
    for (const auto& [Kept, Window] : FWindows)
        if (Kept == Name)
            return Window.get();
    return nullptr;
}

void TPXMainForm::AdoptWindow(const UnicodeString& Name, std::unique_ptr<IPXToolWindow> Window) {
    if (!Window || Window->Window() == nullptr)
        return;
    std::unique_ptr<IPXToolWindow> Old = TakeWindow(Name);
    FWindows.emplace_back(Name, std::move(Window));
    Old.reset();
}

std::unique_ptr<IPXToolWindow> TPXMainForm::TakeWindow(const UnicodeString& Name) {
    for (auto Entry = FWindows.begin(); Entry != FWindows.end(); ++Entry)
        if (Entry->first == Name) {
            std::unique_ptr<IPXToolWindow> Window = std::move(Entry->second);
            FWindows.erase(Entry);
            return Window;
        }
    return nullptr;
}

void TPXMainForm::PlaceToolWindow(QWidget& Window) const {
    // Once, before the window first shows: over the middle of the main window, kept on the main window's screen. A
    // window the user moved afterwards stays where it was put.
    if (Window.property("PXPlaced").toBool() || !Window.isWindow())
        return;
    Window.setProperty("PXPlaced", true);
    const QRect Main = frameGeometry();
    // The size it shows with: a window nobody sized takes its natural size now, as its show would.
    if (!Window.testAttribute(Qt::WA_Resized))
        Window.adjustSize();
    const QSize Size = Window.size();
    QPoint TopLeft = Main.center() - QPoint(Size.width() / 2, Size.height() / 2);
    if (const QScreen* Screen = screen()) {
        const QRect Room = Screen->availableGeometry();
        TopLeft.setX(std::clamp(TopLeft.x(), Room.left(), std::max(Room.left(), Room.right() + 1 - Size.width())));
        TopLeft.setY(std::clamp(TopLeft.y(), Room.top(), std::max(Room.top(), Room.bottom() + 1 - Size.height())));
    }
    Window.move(TopLeft);
}

void TPXMainForm::ShowToolWindow(IPXToolWindow& Tool) {
    QWidget* Window = Tool.Window();
    PlaceToolWindow(*Window);
    if (Window->isMinimized())
        Window->showNormal();
    else
        Window->show();
    Window->raise();
    Window->activateWindow();
}

void TPXMainForm::PickerEvent(const char16_t* Name, void* Link, void* Requester, bool Show, bool TakesSettings) {
    IPXToolWindow* Picker = ToolWindow(Name);
    if (Picker == nullptr)
        return;
    Picker->SetLinkTarget(Link, Requester);
    TPXConfig* Settings = FApp != nullptr ? FApp->GetSettings() : nullptr;
    if (TakesSettings && Settings != nullptr) {
        Picker->SetAutoSelectNext(Settings->GetSettings(u"AutoSelectNext", 1));
        Picker->SetHideUnlabeled(Settings->GetSettings(u"HideUnlabeled", 0) != 0);
    }
    if (Show)
        ShowToolWindow(*Picker);
}

TPXFormPlacement TPXMainForm::DefaultPlacement() const {
    int Left = 100;
    int Top = 100;
    if (FScreens->Count() == 1) {
        const Platform::TRect Screen = FScreens->Rect(0);
        Left = (Screen.right - Screen.left) / 2 - DefaultWidth / 2;
        Top = (Screen.bottom - Screen.top) / 2 - DefaultHeight / 2;
    }
    return {Left, Top, Left + DefaultWidth, Top + DefaultHeight, 0};
}

bool TPXMainForm::OnSomeScreen(const TPXFormPlacement& Placement) const {
    // The top 100 x 30 pixels, in 64 bits: stored values may be anything.
    const int64_t Left = Placement.Left;
    const int64_t Top = Placement.Top;
    for (int I = 0; I < FScreens->Count(); ++I) {
        const Platform::TRect Screen = FScreens->Rect(I);
        if (Left < Screen.right && Left + 100 > Screen.left && Top < Screen.bottom && Top + 30 > Screen.top)
            return true;
    }
    return false;
}

TPXFormPlacement TPXMainForm::GetPlacement() {
    const QRect Normal = isMaximized() || isMinimized() ? normalGeometry() : geometry();
    const int32_t State = isMinimized() ? 1 : isMaximized() ? 2 : 0;
    return {Normal.left(), Normal.top(), Normal.left() + Normal.width(), Normal.top() + Normal.height(), State};
}

void TPXMainForm::SetPlacement(const TPXFormPlacement& Stored) {
    TPXFormPlacement Placement = Stored;
    const int64_t Width = int64_t{Placement.Right} - Placement.Left;
    const int64_t Height = int64_t{Placement.Bottom} - Placement.Top;
    if (Width <= 0 || Height <= 0 || Width > 100000 || Height > 100000 || !OnSomeScreen(Placement))
        Placement = DefaultPlacement();
    setGeometry(Placement.Left, Placement.Top, Placement.Right - Placement.Left, Placement.Bottom - Placement.Top);
    if (Placement.State == 2)
        setWindowState(windowState() | Qt::WindowMaximized);
}

void TPXMainForm::FormShow() {
    const TPXFormPlacement Default = DefaultPlacement();
    if (FApp != nullptr && FApp->GetSettings() != nullptr)
        FApp->GetSettings()->RestoreFormPlacement(*this, DefaultWidth, DefaultHeight, Default.Left, Default.Top);
    else
        SetPlacement(Default);
    show();
    raise();
    activateWindow();
    VAQLog(LogWindow, u"TPXMainForm::FormShow - Bring to front done.");
}

} // namespace Plexor_ns
