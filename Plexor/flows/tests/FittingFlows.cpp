// The "Fitting" window a user reaches from the program's start in a special mode: a wizard console added and chosen in
// the tree, View > Fitting Report shows the window with its graph and tree; activating it again changes nothing.
#include "Components/Controls/Qt/VAQTree/VTFilterableStringTree.h"
#include "FlowDriver.h"
#include "FlowRun.h"
#include "Plexor/EditorFrames/Qt/FittingTreeFrm.h"
#include "Plexor/PX5App.h"
#include "Plexor/Windows/PXMainForm.h"
#include "VAQData/Edit/UndoManager.h"
#include "VAQPXData/Intf/PXProjectIntf.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <filesystem>

namespace fittingflows {

using flows::TDialogAnswer;
using flows::TFlowDriver;
using flows::TFlowResult;
using flows::TFlowSession;

TEST(FittingFlows, FittingReportOnAConsoleShowsItsGraphAndTreeAndActivationsChangeNothing) {
    TFlowSession Session("fitting-window");
    ASSERT_TRUE(Session.UseFirstSpecialMode()) << "the mode's settings could not be written";
    const TFlowResult Run = Session.Run({}, [&](TFlowDriver& Driver) {
        Driver.PopupChoose(QStringLiteral("Add"), QStringLiteral("Add NA2 Wizard Config"));
        if (!Driver.WaitFor([&] { return !Driver.TreeRows().isEmpty(); }, 20000, "no console was added")) {
            Driver.CloseWindow();
            return;
        }
        Driver.ClickRow(Driver.TreeRows().front());
        Driver.Choose({QStringLiteral("View"), QStringLiteral("Fitting Report")});
        QWidget* Window = nullptr;
        if (!Driver.WaitFor([&] { return (Window = Driver.ShownWindow(QStringLiteral("TFittingForm"))) != nullptr; },
                            20000, "View > Fitting Report showed no window")) {
            Driver.CloseWindow();
            return;
        }
        auto* Form = dynamic_cast<Editorframes_ns::TFittingForm*>(Window);
        if (!Driver.Check(Form != nullptr, "the window is no fitting window")) {
            Driver.CloseWindow();
            return;
        }
        Editorframes_ns::TFittingTreeFrm* Frame = Form->Frame();
        Driver.Keep("title", Window->windowTitle());
        Driver.Keep("pages", QStringList{Frame->Pages()->tabText(0), Frame->Pages()->tabText(1)});
        QStringList Captions;
        for (int C = 0; C < Editorframes_ns::FitColumnCount; ++C)
            Captions << Frame->Tree()->model()->headerData(C, Qt::Horizontal).toString();
        Driver.Keep("captions", Captions);
        QStringList Rows;
        for (const Editorframes_ns::TFitRow& Row : Frame->Rows())
            if (Row.Level == 0)
                Rows << QString::fromStdU16String(Row.Cells[0]);
        Driver.Keep("top-rows", Rows);
        Driver.Keep("used", Frame->UsedStrategyLabel()->text());
        Driver.Keep("strategy-shown", Frame->StrategyPanel()->isVisibleTo(Window) ? "yes" : "no");
        Driver.Keep("picture-height", QString::number(Frame->Picture().height()));
        Driver.Keep("processings", QString::number(Frame->ProcList()->count()));
        Driver.Keep("rows", QString::number(Frame->Rows().size()));

        // Two activations of the unchanged project: neither the modified mark nor the history moves.
        auto* Main = dynamic_cast<Plexor_ns::TPXMainForm*>(&Driver.Window());
        Plexor_ns::TPX5App* App = Main != nullptr ? Main->App() : nullptr;
        Pxd_ns::IPXProject* Project = App != nullptr ? App->GetCurrentProject() : nullptr;
        Bo_ns::IUndoManager* Undo = Project != nullptr ? Project->GetProjectUndoManager() : nullptr;
        if (Driver.Check(Undo != nullptr, "the project has no undo history")) {
            const auto Steps = [&] {
                std::vector<Bo_ns::TUndoHistoryLine> Lines;
                Undo->ListHistory(Lines, 0);
                return Lines.size();
            };
            const size_t StepsBefore = Steps();
            const QString ModifiedBefore = Driver.Status(1);
            Form->FormActivate();
            Form->FormActivate();
            Driver.Settle();
            Driver.Keep("steps-added", QString::number(Steps() - StepsBefore));
            Driver.Keep("modified-same", Driver.Status(1) == ModifiedBefore ? "yes" : "no");
        }
        std::filesystem::create_directories(flows::ScreenshotFolder());
        Window->grab().save(QString::fromStdString((flows::ScreenshotFolder() / "fitting-graph.png").string()));
        Frame->Pages()->setCurrentIndex(1);
        Driver.Settle();
        Window->grab().save(QString::fromStdString((flows::ScreenshotFolder() / "fitting-tree.png").string()));
        Window->close();
        Driver.Expect(TDialogAnswer::Message('N', QStringLiteral("Save changes")));
        Driver.CloseWindow();
    });
    ASSERT_TRUE(Run.Failures.empty() && Run.ExitCode == 0) << Run.Describe();
    EXPECT_EQ(Run.Value("title"), "Fitting");
    EXPECT_EQ(Run.List("pages"), (std::vector<std::string>{"Fitting Result Graph", "Fitting Result Tree"}));
    EXPECT_EQ(Run.List("captions"), (std::vector<std::string>{"Hierarchy", "Name", "OrderID", "Count", "Cycles",
                                                              "SDRAM", "PMEM", "DMEM", "Ch In", " Ch Out"}));
    const std::vector<std::string> Top = Run.List("top-rows");
    ASSERT_FALSE(Top.empty());
    EXPECT_EQ(Top.front(), "Over All");
    EXPECT_EQ(Run.Value("used").rfind("Used: ", 0), 0u) << Run.Value("used");
    EXPECT_EQ(Run.Value("strategy-shown"), "yes");
    // The wizard console's processing sits on its DSPs: the list names it and the graph draws its module.
    EXPECT_GT(std::stoi(Run.Value("processings")), 0);
    EXPECT_GT(std::stoi(Run.Value("picture-height")), 20);
    EXPECT_GT(Top.size(), 1u);
    EXPECT_EQ(Run.Value("steps-added"), "0");
    EXPECT_EQ(Run.Value("modified-same"), "yes");
}

} // namespace fittingflows
