// Tests of the progress dialog and the monitor frame on Qt (off-screen): delayed show, time left, cancel, closing,
// the last progress value, the facade registration and the lazy tree.
#include "Components/Controls/Qt/ProgressDlg.h"
#include "Components/Controls/Qt/TestSupport/QtTestSupport.h"
#include "VAQUtil/VAQProgress.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeView>
#include <gtest/gtest.h>

namespace progresswidgetstests {

namespace {

using namespace Vaqinfo_ns;

class ProgressDlgTest : public ::testing::Test {
protected:
    ProgressDlgTest() : dlg(nullptr, [this] { return now; }) {}
    ~ProgressDlgTest() override { OPMSetMonitor(nullptr); }
    QString TimeLeft() const { return dlg.Form()->TimeLeft()->text(); }

    uint64_t now = 0;
    TProgressDlg dlg;
};

TEST_F(ProgressDlgTest, ShowsAfterDelayAndTracksLastValue) {
    EXPECT_EQ(dlg.LastProgressValue(), -1);
    dlg.Start(u"Load", false, true, false, false, 1000);
    EXPECT_EQ(OPMGetMonitor(), &dlg.Form()->MonBar()->Monitor());
    now = 800;
    dlg.SetProgress(100, 5);
    EXPECT_FALSE(dlg.Form()->isVisible());
    now = 1200;
    dlg.SetProgress(100, 6);
    EXPECT_TRUE(dlg.Form()->isVisible());
    EXPECT_EQ(dlg.LastProgressValue(), 6);
    dlg.Stop();
    EXPECT_FALSE(dlg.Form()->isVisible());
    EXPECT_EQ(dlg.LastProgressValue(), -1);
    EXPECT_FALSE(OPMCheckAvailable());
}

TEST_F(ProgressDlgTest, AMonitorStartedHiddenStaysHiddenWhenTheDialogRefreshes) {
    dlg.Start(u"Quiet", false, false, false, false, 0);
    TProgressMonTreeFrm* monitor = dlg.Form()->MonBar();
    ASSERT_TRUE(dlg.Form()->isVisible());
    monitor->Model().BeginTask(u"Send", 10);
    now = 500;
    monitor->Model().SetTaskPosition(5);
    ASSERT_TRUE(monitor->Model().Active()); // the refresh reached the monitor's show
    EXPECT_TRUE(dlg.Form()->isVisible());
    EXPECT_TRUE(monitor->isHidden());
    qttest::SaveScreenshot(*dlg.Form(), QStringLiteral("ProgressDlgWithoutMonitor"));
    dlg.Stop();
}

TEST_F(ProgressDlgTest, TimeLeftFollowsPercentDone) {
    dlg.Start(u"Copy", false, true, false, true, 0);
    ASSERT_TRUE(dlg.Form()->isVisible());
    now = 6000;
    dlg.SetProgress(100, 50);
    EXPECT_EQ(TimeLeft(), QStringLiteral("Time left: 6 seconds"));
    {
        // The text is centred in the window: its ink's middle column is the window's middle.
        QCoreApplication::sendPostedEvents(); // the layouts follow the shown and hidden parts
        const QImage image = dlg.Form()->grab().toImage();
        const QRgb back = image.pixel(0, 0);
        const QLabel* label = dlg.Form()->TimeLeft();
        const QRect area(label->mapTo(dlg.Form(), QPoint(0, 0)), label->size());
        int first = -1, last = -1;
        for (int x = area.left(); x <= area.right(); ++x)
            for (int y = area.top(); y <= area.bottom(); ++y)
                if (image.pixel(x, y) != back) {
                    first = first < 0 ? x : first;
                    last = x;
                    break;
                }
        ASSERT_GE(first, 0);
        EXPECT_NEAR((first + last) / 2.0, image.width() / 2.0, 4.0);
        qttest::SaveScreenshot(*dlg.Form(), QStringLiteral("ProgressDlgTimeLeft"));
    }
    now = 6900;
    dlg.SetProgress(100, 60);
    EXPECT_EQ(TimeLeft(), QStringLiteral("Time left: 6 seconds"));
    now = 14000;
    dlg.SetProgress(100, 10); // below the runnable's position: the estimate still reads it
    EXPECT_EQ(TimeLeft(), QStringLiteral("Time left: 2 minutes"));
    now = 18000;
    dlg.SetProgress(100, 20);
    EXPECT_EQ(TimeLeft(), QStringLiteral("Time left: 1 minute"));
    now = 18500;
    dlg.SetProgress(100, 0);
    EXPECT_EQ(TimeLeft(), QString());
    dlg.Stop();
}

TEST_F(ProgressDlgTest, CancelHidesOnceAndCloseIsRefusedWhileShown) {
    int cancels = 0;
    dlg.OnCancel = [&](TProgressDlg* sender) {
        EXPECT_EQ(sender, &dlg);
        ++cancels;
    };
    dlg.Start(u"Send", false, true, true, false, 0);
    TProgressFrm* form = dlg.Form();
    ASSERT_TRUE(form->isVisible());
    EXPECT_FALSE(form->close());
    EXPECT_TRUE(form->isVisible());
    form->CancelBtn()->click();
    EXPECT_TRUE(dlg.Abort());
    EXPECT_FALSE(form->isVisible());
    dlg.Stop();
    EXPECT_EQ(cancels, 1);
    EXPECT_TRUE(dlg.Abort());
}

TEST(ProgressDlg, DestroyedDialogTakesOnlyItsOwnMonitorFromTheFacade) {
    TProgressMonTreeFrm other;
    {
        TProgressDlg dlg;
        dlg.Start(u"x", false, true, false, false, 5000);
        dlg.Stop();
        OPMSetMonitor(&other.Monitor());
    }
    EXPECT_EQ(OPMGetMonitor(), &other.Monitor());
    OPMSetMonitor(nullptr);
    {
        TProgressDlg dlg;
        dlg.Start(u"y", false, true, false, false, 5000);
        dlg.Stop();
    }
    EXPECT_EQ(OPMGetMonitor(), nullptr);
}

TEST(ProgressDlg, StayOnTopAndMarquee) {
    TProgressDlg dlg;
    EXPECT_TRUE(dlg.GetStayOnTop());
    dlg.SetStayOnTop(false);
    EXPECT_FALSE(dlg.GetStayOnTop());
    dlg.Start(u"m", true, true, false, false, 5000);
    EXPECT_EQ(dlg.Form()->MonBar()->Bar()->maximum(), 0);
    dlg.Stop();
    EXPECT_EQ(dlg.Form()->MonBar()->Bar()->maximum(), 100);
    dlg.SetProgressClipboardVisible(false);
    EXPECT_FALSE(dlg.Form()->CopyBtn()->isVisibleTo(dlg.Form()));
    OPMSetMonitor(nullptr);
}

TEST(ProgressMonTreeFrm, TreeViewShowsTasksMessagesAndSpinner) {
    uint32_t tick = 100;
    TProgressMonTreeFrm frame(nullptr, [&] { return tick; });
    TProgressMonModel& model = frame.Model();
    model.SetDetailed(true);
    model.SetActive(true);
    model.BeginTask(u"Load", 10);
    model.AddTaskMessage(u"warned", opm_WarnMsg);
    model.BeginTask(u"Parse", 5);
    model.SetTaskPosition(2);
    TProgressMonItemModel* items = frame.ItemModel();
    ASSERT_EQ(items->rowCount(), 1);
    const QModelIndex load = items->index(0, 0);
    EXPECT_EQ(items->data(load).toString(), QStringLiteral("Load"));
    ASSERT_EQ(items->rowCount(load), 2);
    const QModelIndex message = items->index(0, 0, load);
    const QModelIndex parse = items->index(1, 0, load);
    EXPECT_EQ(items->data(message).toString(), QStringLiteral("warned"));
    EXPECT_FALSE(items->data(items->index(0, 1, load), Qt::DecorationRole).isNull());
    EXPECT_EQ(items->data(parse).toString(), QStringLiteral("Parse"));
    EXPECT_EQ(items->parent(parse), load);
    EXPECT_EQ(items->parent(message), load);
    EXPECT_TRUE(frame.Tree()->isExpanded(load));
    EXPECT_EQ(frame.height(), 250);
    EXPECT_FALSE(frame.Spinner()->text().isEmpty());
    EXPECT_TRUE(frame.isVisible());
    // Deactivated, the frame keeps refreshing but never shows again.
    model.SetActive(false);
    frame.hide();
    model.EndTask(true);
    EXPECT_FALSE(frame.isVisible());
    EXPECT_EQ(items->data(items->index(0, 0)).toString(), QStringLiteral("Load"));
}

} // namespace

} // namespace progresswidgetstests
