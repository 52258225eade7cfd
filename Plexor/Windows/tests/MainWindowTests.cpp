// Tests of the main window on Qt, off-screen: its action, menu and tool bar tables, the visibility of the start,
// its layout and its placement on the screens.
#include "Plexor/Windows/PXMainActions.h"
#include "Plexor/Windows/PXMainForm.h"

#include "Plexor/PX5App.h"
#include "Plexor/PlexorStart.h"

#include "Components/Controls/Core/Forms/Screens.h"
#include "Components/Controls/Qt/Forms/VAQQtText.h"
#include "Components/Controls/Qt/TestSupport/QtTestSupport.h"
#include "Plexor/Windows/tests/MainWindowTestSupport.h"
#include "Shared/Services/tests/AppTestSupport.h"

#include <QAction>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QSplitter>
#include <QStyle>
#include <QStyleOptionTab>
#include <QTabWidget>
#include <QToolBar>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mainwindowtests {

namespace {

using namespace Plexor_ns;

QStringList ItemNames(const QList<QAction*>& Items) {
    QStringList Names;
    for (QAction* Item : Items)
        Names << (Item->menu() != nullptr ? Item->menu()->objectName() : Item->objectName());
    return Names;
}

QMenu* MenuOf(TPXMainForm& Form, const char* Name) {
    return Form.menuBar()->findChild<QMenu*>(QString::fromLatin1(Name));
}

bool MenuShown(TPXMainForm& Form, const char* Name) {
    QMenu* Menu = MenuOf(Form, Name);
    return Menu != nullptr && Menu->menuAction()->isVisible();
}

} // namespace

TEST(MainActions, TheTableHoldsTheActionsInTheirOrderWithTextsAndKeys) {
    const auto& Table = MainActionTable();
    ASSERT_EQ(Table.size(), 56u);
    struct TRow {
        size_t Index;
        std::u16string Name, Category, Caption, Hint;
        uint32_t Key;
    };
    const TRow Rows[] = {
        {0, u"FileNew", u"File", u"&New Device", u"New Project", 0},
        {1, u"FileOpen", u"File", u"&Open Device...", u"Open Project", 0x4000 | 'O'},
        {2, u"FileSave", u"File", u"&Save Device", u"Save Project", 0x4000 | 'S'},
        {6, u"ShowPotSources", u"View", u"Potentiometer/Encoder Sources", u"", 0x78},
        {14, u"ViewMaintenance", u"View", u"&Maintenance", u"Open Maintenance Tool", 0x76},
        {21, u"ShowLogicSources", u"View", u"Logic Sources", u"", 0x74},
        {22, u"ShowAudioSources", u"View", u"Audio Sources", u"", 0x75},
        {24, u"ShowKeyFunctions", u"View", u"ShowKeyFunctions", u"", 0x77},
        {31, u"ActnSearch", u"View", u"Search... (BETA)", u"", 0x4000 | 'F'},
        {41, u"Action1", u"", u"Action1", u"", 0},
        {46, u"TransferLoadToDeviceForced", u"Transfer", u"&Force Load to Device",
         u"Save Device Configuration in Device (may disrupt audio)", 0},
        {55, u"FileConvertPX10_3", u"File", u"Convert Project to Plexor 10.3", u"", 0},
    };
    for (const TRow& Row : Rows) {
        SCOPED_TRACE(UnicodeString(Row.Name).ToUtf8());
        const TPXMainActionDef& Def = Table[Row.Index];
        EXPECT_EQ(std::u16string(Def.Name), Row.Name);
        EXPECT_EQ(std::u16string(Def.Category), Row.Category);
        EXPECT_EQ(std::u16string(Def.Caption), Row.Caption);
        EXPECT_EQ(std::u16string(Def.Hint), Row.Hint);
        EXPECT_EQ(Def.ShortCut, Row.Key);
    }
    // Names are unique: every menu row finds its one action.
    for (size_t I = 0; I < Table.size(); ++I)
        for (size_t J = I + 1; J < Table.size(); ++J)
            EXPECT_NE(std::u16string(Table[I].Name), std::u16string(Table[J].Name));
}

TEST(MainWindow, MenuAndToolBarShowTheTablesWithTheActionsBound) {
    TPXMainForm Form;
    EXPECT_EQ(Form.objectName(), QStringLiteral("PXMainForm"));
    // Before a project, the title is the application's alone.
    EXPECT_EQ(Form.GetTitle(), u"VAQ NA2 Config");
    EXPECT_EQ(Form.windowTitle(), QStringLiteral("VAQ NA2 Config"));
    EXPECT_EQ(Form.minimumSize(), QSize(780, 580));
    ASSERT_EQ(Form.Actions().Count(), 56u);

    EXPECT_EQ(ItemNames(Form.menuBar()->actions()),
              QStringList({"File1", "Edit1", "View1", "Transfer1", "Options2", "ExpertTools1", "Help1"}));
    EXPECT_FALSE(MenuShown(Form, "Edit1"));
    EXPECT_EQ(ItemNames(MenuOf(Form, "File1")->actions()),
              QStringList({"NewProject1", "", "OpenProject1", "SaveProject1", "SaveProjectAs1",
                           "SaveCopyofProjectFileCopyas1", "NANBExportIDs", "", "Import1", "Export1", "Convert1", "",
                           "History1", "", "Print1", "OldLRUList", "Exit1", "LRUList"}));
    EXPECT_EQ(ItemNames(MenuOf(Form, "View1")->actions()),
              QStringList({"MaintenanceWindow1", "", "LogicSources1", "AudioSources1", "ShowPotSources1",
                           "KeyFunctions1", "", "Watches1", "GlobalLogicMonitor1", "", "FittingReportActn1",
                           "ShowallocatedlogicIDs1", "ShowXML1"}));
    EXPECT_EQ(
        ItemNames(MenuOf(Form, "Debug1")->actions()),
        QStringList({"CreateviewdeviceinternalnetworkviewRequiresgraphVizDOTtool1", "", "FlushLog", "DebugView1",
                     "HWDBClearimagecache1", "ObjectDefinitionCoverage1", "", "OpenProjectXML1", "ExportAsJSON1"}));
    // Items with captions of their own.
    const auto Caption = [&](const char* Name) {
        for (QMenu* Menu : Form.menuBar()->findChildren<QMenu*>())
            for (QAction* Item : Menu->actions())
                if (Item->objectName() == QString::fromLatin1(Name))
                    return Item->text();
        return QString();
    };
    EXPECT_EQ(Caption("OpenProject1"), QStringLiteral("&Open ..."));
    EXPECT_EQ(Caption("KeyFunctions1"), QStringLiteral("Key Functions"));
    EXPECT_EQ(Caption("NewProject1"), QStringLiteral("&New Device"));

    // The tool bar in its order; its buttons run the actions of the list.
    QStringList Buttons;
    for (QAction* Item : Form.ToolBar()->actions())
        Buttons << Form.ToolBar()->widgetForAction(Item)->objectName();
    EXPECT_EQ(Buttons,
              QStringList({"tbFileNew", "tbFileOpen", "tbFileSave", "ToolButton1", "tbPrint", "tbSplitter2",
                           "tbSaveConfigIntoDevice", "ToolButton2", "tbOptions", "ToolButton3", "tbGraphViz"}));
    Form.ApplyStartVisibility(0);
    for (const char* Hidden : {"tbGraphViz", "tbSplitter2"}) {
        for (QAction* Item : Form.ToolBar()->actions()) {
            if (Form.ToolBar()->widgetForAction(Item)->objectName() == QString::fromLatin1(Hidden)) {
                EXPECT_FALSE(Item->isVisible()) << Hidden;
            }
        }
    }
    int Runs = 0;
    Form.Action(u"FilePrint")->OnExecute = [&Runs](Platform::TCustomAction*) { ++Runs; };
    Form.ToolBar()->actions().at(4)->trigger();
    EXPECT_EQ(Runs, 1);
}

TEST(MainWindow, TheStartShowsWhatTheModeAllows) {
    struct TCase {
        int32_t Mode;
        bool Developer;
        bool DoubleLogics;
    };
    for (const TCase Case : {TCase{0, false, false}, TCase{1, true, false}, TCase{3, true, true}}) {
        SCOPED_TRACE(Case.Mode);
        TPXMainForm Form;
        Form.ApplyStartVisibility(Case.Mode);
        EXPECT_EQ(MenuShown(Form, "Convert1"), Case.Developer);
        EXPECT_EQ(MenuShown(Form, "ExpertTools1"), Case.Developer);
        EXPECT_EQ(Form.Action(u"FittingReportActn")->Visible, Case.Developer);
        EXPECT_EQ(Form.Action(u"ShowXML")->Visible, Case.Developer);
        EXPECT_EQ(Form.Action(u"FileExportDoubleLogics")->Visible, Case.DoubleLogics);
        EXPECT_FALSE(MenuShown(Form, "Import1"));
        EXPECT_FALSE(MenuShown(Form, "Export1"));
        EXPECT_FALSE(Form.Action(u"FileSaveCopyAs")->Visible);
        EXPECT_FALSE(Form.Action(u"ActnSearch")->Visible);
        EXPECT_FALSE(Form.Action(u"actnStartWizardMode")->Visible);
        EXPECT_TRUE(Form.Action(u"ShowLogicIDs")->Visible);
    }
}

TEST(MainWindow, ShowsOffScreenCentredOnOneScreenAndAt100OnSeveral) {
    apptest::TLogCapture Log;
    Vaqforms_ns::TVAQFakeScreens One({{0, 0, 1920, 1080}});
    Vaqforms_ns::TVAQFakeScreens Two({{0, 0, 1920, 1080}, {1920, 0, 3840, 1080}});
    {
        TPXMainForm Form;
        Form.SetScreens(&One);
        Form.FormShow();
        ASSERT_TRUE(qttest::ProcessUntil([&] { return Form.isVisible(); }));
        EXPECT_EQ(Form.geometry(), QRect(410, 165, 1100, 750));
    }
    {
        TPXMainForm Form;
        Form.SetScreens(&Two);
        Form.FormShow();
        EXPECT_TRUE(Form.isVisible());
        EXPECT_EQ(Form.geometry(), QRect(100, 100, 1100, 750));
    }
    EXPECT_TRUE(Log.Contains(u"TPXMainForm::FormShow - Bring to front done."));
}

// A stored placement is taken when its top lies on a screen; one on a monitor that is gone, or out of any range,
// takes the default placement.
TEST(MainWindow, AStoredPlacementOffEveryScreenTakesTheDefault) {
    Vaqforms_ns::TVAQFakeScreens One({{0, 0, 1920, 1080}});
    TPXMainForm Form;
    Form.SetScreens(&One);
    struct TCase {
        TPXFormPlacement Stored;
        QRect Expected;
    };
    const QRect Default(410, 165, 1100, 750);
    const TCase Cases[] = {
        {{200, 120, 1200, 920, 0}, QRect(200, 120, 1000, 800)},
        {{-50, -10, 950, 790, 0}, QRect(-50, -10, 1000, 800)},
        {{5000, 5000, 6100, 5750, 0}, Default},
        {{-200, 100, 900, 850, 0}, Default},
        {{100, 1080, 1200, 1830, 0}, Default},
        {{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, 0}, Default},
        {{INT32_MAX - 10, 0, INT32_MAX, 750, 0}, Default},
        {{0, 0, 0, 0, 7}, Default},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Stored.Left);
        Form.SetPlacement(Case.Stored);
        EXPECT_EQ(Form.geometry(), Case.Expected);
    }
}

TEST(MainWindow, TheLayoutHasThePanelsWithTheirSizesAndTheToolTabsTheirBadges) {
    Vaqforms_ns::TVAQFakeScreens One({{0, 0, 1920, 1080}});
    TPXMainForm Form;
    Form.SetScreens(&One);
    Form.FinishStart();
    // The tool-window pane is shown for the look of the tabs.
    Form.findChild<QWidget*>(QStringLiteral("DockPanel"))->show();
    Form.FormShow();
    ASSERT_TRUE(qttest::ProcessUntil([&] { return Form.isVisible(); }));
    const auto Widget = [&](const char* Name) { return Form.findChild<QWidget*>(QString::fromLatin1(Name)); };
    EXPECT_TRUE(Widget("PanelLeft")->isVisible());
    EXPECT_EQ(Widget("PanelLeft")->width(), 241);
    EXPECT_EQ(Form.findChild<QSplitter*>(QStringLiteral("Splitter"))->handleWidth(), 5);
    EXPECT_EQ(Widget("Panel2")->height(), 30);
    EXPECT_EQ(Form.findChild<QLabel*>(QStringLiteral("DeviceTopicLabel"))->text(), QStringLiteral("NO EDIT"));
    EXPECT_EQ(Form.findChild<QLabel*>(QStringLiteral("DeviceTopicLabel"))->font().pixelSize(), 21);
    EXPECT_EQ(Widget("DockPanel")->height(), 216);
    EXPECT_EQ(Widget("Panel3")->width(), 523);
    EXPECT_EQ(Form.findChild<QGroupBox*>(QStringLiteral("GroupBoxProject"))->title(), QStringLiteral("Project"));
    auto* Pages = Form.findChild<QTabWidget*>(QStringLiteral("ToolWndPageCtrl"));
    ASSERT_EQ(Pages->count(), 4);
    EXPECT_EQ(Pages->tabText(0), QStringLiteral("Navigator"));
    EXPECT_EQ(Pages->tabText(1), QStringLiteral("Search"));
    EXPECT_EQ(Pages->tabText(2), QStringLiteral("Documentation"));
    EXPECT_EQ(Pages->tabText(3), QStringLiteral("Messages"));
    EXPECT_EQ(Pages->currentIndex(), 3);

    // A grey disc at the right end of each tab (each tab brought into view: the pane may be too narrow for all).
    auto* Bar = static_cast<TPXBadgeTabBar*>(Pages->tabBar());
    for (int I = 0; I < Bar->count(); ++I) {
        Pages->setCurrentIndex(I);
        const QImage Image = Bar->grab().toImage();
        const QRect Badge = Bar->BadgeRect(I);
        // Left of the centre: inside the disc, off the "0".
        const QPoint Inside(Badge.left() + Badge.width() / 4 + 1, Badge.center().y());
        EXPECT_EQ(Image.pixelColor(Inside).rgb() & 0xFFFFFF, 0x808080u) << I;
    }
}

// The tool tabs' captions as the style lays them out: whole, and clear of the badge.
TEST(MainWindow, ToolTabCaptionsStayWholeAndClearOfTheirBadges) {
    struct TOpenBar : TPXBadgeTabBar {
        QRect TextRect(int Index) const {
            QStyleOptionTab Option;
            initStyleOption(&Option, Index);
            return style()->subElementRect(QStyle::SE_TabBarTabText, &Option, this);
        }
    } Bar;
    QFont Font = Bar.font();
    Font.setPixelSize(11);
    Bar.setFont(Font);
    for (const char* Caption : {"Navigator", "Search", "Documentation", "Messages", "W"})
        Bar.addTab(QString::fromLatin1(Caption));
    Bar.resize(Bar.sizeHint());
    Bar.show();
    for (int I = 0; I < Bar.count(); ++I) {
        const QRect Text = Bar.TextRect(I);
        EXPECT_GE(Text.width(), Bar.fontMetrics().horizontalAdvance(Bar.tabText(I))) << Bar.tabText(I).toStdString();
        EXPECT_LT(Text.right(), Bar.BadgeRect(I).left()) << Bar.tabText(I).toStdString();
        EXPECT_TRUE(Bar.rect().contains(Bar.tabRect(I))) << Bar.tabText(I).toStdString();
    }
}

// Screenshots of the window with the sample project, for people: the window and its open project menu.
TEST(MainWindow, MainWindowScreens) {
    apptest::TWatchdog Watchdog;
    vaqtest::TTempDir Settings;
    setenv("VAQ_SETTINGS_DIR", Settings.path.c_str(), 1);
    Vaqforms_ns::TVAQFakeScreens One({{0, 0, 1920, 1080}});
    TPXMainForm Form;
    Form.SetScreens(&One);
    const int Code = mainwindowtest::WithStartedForm(
        Form,
        [&](TPX5App& App) {
            EXPECT_EQ(App.GetStartProjectState(), TStartProject::Opened);
            Form.FinishStart();
            Form.FormShow();
            if (!qttest::ProcessUntil([&] { return Form.isVisible(); }))
                return 1;
            const QString Window = qttest::SaveScreenshot(Form, QStringLiteral("main-window"));
            EXPECT_EQ(QImage(Window).width(), 1100);
            QMenu* Project = MenuOf(Form, "File1");
            Project->popup(Form.mapToGlobal(QPoint(0, Form.menuBar()->height())));
            if (!qttest::ProcessUntil([&] { return Project->isVisible(); }))
                return 1;
            // The window with the open menu drawn over it at its place.
            QPixmap Picture = Form.grab();
            {
                QPainter Painter(&Picture);
                Painter.drawPixmap(Form.mapFromGlobal(Project->pos()), Project->grab());
            }
            Project->hide();
            QLabel Shot;
            Shot.setPixmap(Picture);
            Shot.resize(Picture.size());
            const QString Menu = qttest::SaveScreenshot(Shot, QStringLiteral("main-window-project-menu"));
            EXPECT_EQ(QImage(Menu).width(), 1100);
            return 0;
        },
        UnicodeString::FromUtf8(PLEXOR_SAMPLE_FILE));
    unsetenv("VAQ_SETTINGS_DIR");
    EXPECT_EQ(Code, 0);
}

} // namespace mainwindowtests
