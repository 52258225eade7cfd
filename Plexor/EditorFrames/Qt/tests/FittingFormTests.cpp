// The "Fitting" window over a fitting laid out by hand: captions, tree, strategy box, graph pixels, reorder keys and
// the CSV export through the file dialog.
#include "Components/Controls/Core/Forms/FileDialogs.h"
#include "Components/Controls/Qt/TestSupport/QtTestSupport.h"
#include "Components/Controls/Qt/VAQTree/VTFilterableStringTree.h"
#include "Plexor/EditorFrames/Core/tests/FittingTestSource.h"
#include "Plexor/EditorFrames/Qt/FittingTreeFrm.h"
#include "VAQUtil/tests/TestTempDir.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using namespace Editorframes_ns;
using namespace fittingtest;

QString Caption(TFittingTreeFrm& Frame, int Column) {
    return Frame.Tree()->model()->headerData(Column, Qt::Horizontal).toString();
}

// A window over the example console, shown at its size; the source stays reachable.
struct TShownForm {
    explicit TShownForm(int32_t Special, int32_t Kind = 7) : Form(nullptr, Special) {
        auto Made = std::make_unique<TTestFitSource>();
        Source = Made.get();
        Source->Kind = Kind;
        MakeExampleConsole(*Source);
        Form.show();
        Form.Frame()->SetSource(std::move(Made));
    }
    TFittingTreeFrm& Frame() { return *Form.Frame(); }
    TFittingForm Form;
    TTestFitSource* Source = nullptr;
};

TEST(FittingForm, WindowCaptionsAndPagesBeforeAndAfterTheFirstRefresh) {
    TFittingForm Form(nullptr, 0);
    EXPECT_EQ(Form.windowTitle(), QStringLiteral("Fitting"));
    EXPECT_TRUE(Form.windowFlags().testFlag(Qt::Tool));
    EXPECT_EQ(Form.size(), QSize(623, 502));
    TFittingTreeFrm& Frame = *Form.Frame();
    EXPECT_EQ(Caption(Frame, 0), QStringLiteral("Hierarchie"));
    EXPECT_EQ(Caption(Frame, 9), QStringLiteral("Channels Out"));
    EXPECT_EQ(Frame.Pages()->currentIndex(), 0);
    EXPECT_EQ(Frame.Pages()->tabText(0), QStringLiteral("Fitting Result Graph"));
    EXPECT_EQ(Frame.Pages()->tabText(1), QStringLiteral("Fitting Result Tree"));
    // Refresh without a fitting leaves the tree empty.
    Frame.RefreshActnExecute();
    EXPECT_EQ(Frame.Tree()->model()->rowCount(), 0);
    for (const auto& [Kind, Column5] :
         std::vector<std::pair<int32_t, const char*>>{{3, "SDRAM"}, {7, "SDRAM"}, {1, "Mem Plugin"}}) {
        TShownForm Shown(0, Kind);
        EXPECT_EQ(Caption(Shown.Frame(), 5), QString::fromLatin1(Column5)) << Kind;
        EXPECT_EQ(Caption(Shown.Frame(), 9), QStringLiteral(" Ch Out"));
    }
}

TEST(FittingForm, TreeShowsLevelsZeroAndOneOpenBelowAVisibleHeader) {
    TShownForm Shown(0);
    TFittingTreeFrm& Frame = Shown.Frame();
    Frame.Pages()->setCurrentIndex(1);
    QApplication::processEvents();
    auto* Tree = Frame.Tree();
    QAbstractItemModel* Model = Tree->model();
    ASSERT_EQ(Model->rowCount(), 3); // "Over All" and the two DSPs
    EXPECT_EQ(Model->index(0, 0).data().toString(), QStringLiteral("Over All"));
    const QModelIndex DSP = Model->index(1, 0);
    EXPECT_EQ(DSP.data().toString(), QStringLiteral("Card 3 DSP"));
    EXPECT_TRUE(Tree->isExpanded(DSP));
    const QModelIndex Processings = Model->index(1, 0, DSP);
    EXPECT_EQ(Processings.data().toString(), QStringLiteral("Processings"));
    EXPECT_TRUE(Tree->isExpanded(Processings));
    EXPECT_EQ(Model->index(0, 0, Processings).data().toString(), QStringLiteral("EQ 4-band"));
    // The header stands above the first row: the first row starts at the viewport's top, below the header.
    EXPECT_TRUE(Tree->header()->isVisible());
    EXPECT_GT(Tree->header()->height(), 0);
    EXPECT_EQ(Tree->visualRect(Model->index(0, 0)).top(), 0);
    EXPECT_GE(Tree->viewport()->geometry().top(), Tree->header()->geometry().bottom());
    qttest::SaveScreenshot(Shown.Form, QStringLiteral("fitting-tree"));
}

TEST(FittingForm, StrategyBoxOnlyInTheSpecialModeAndUsedStrategyText) {
    TShownForm Normal(0);
    EXPECT_FALSE(Normal.Frame().StrategyPanel()->isVisible());
    EXPECT_EQ(Normal.Source->Forced, -1);

    TShownForm Special(1);
    EXPECT_TRUE(Special.Frame().StrategyPanel()->isVisible());
    EXPECT_EQ(Special.Frame().StrategyBox()->currentIndex(), -1);
    EXPECT_EQ(Special.Frame().UsedStrategyLabel()->text(), QStringLiteral("Used: Spread"));
    const int FitsBefore = Special.Source->Fits;
    Special.Frame().cbStrategySelect(3);
    EXPECT_EQ(Special.Source->Forced, 3);
    EXPECT_EQ(Special.Source->Fits, FitsBefore + 1);
    Special.Source->Strategy = 9;
    Special.Frame().RefreshActnExecute();
    EXPECT_EQ(Special.Frame().UsedStrategyLabel()->text(), QStringLiteral("Used: unknown"));
    // Activation refreshes: one more fitting run.
    Special.Form.FormActivate();
    EXPECT_EQ(Special.Source->Fits, FitsBefore + 3);
}

TEST(FittingForm, GraphPixelsOfBarsSelectionAndHeight) {
    TShownForm Shown(0);
    TFittingTreeFrm& Frame = Shown.Frame();
    const QImage& Picture = Frame.Picture();
    EXPECT_EQ(Picture.height(), 15 * (3 + 12));
    EXPECT_EQ(Picture.width(), Frame.findChild<QWidget*>(QStringLiteral("ScrollBox1"))->width());
    // The ticks row of the first DSP (graph row 6): the first processing's stretch starts at x 150, its lines follow
    // the gradient (the row's frame covers the top and bottom line); the second starts where the first ended.
    const int Top = 15 * 6;
    const int Offsets[14] = {-100, -35, -15, 10, 17, 26, 29, 30, 26, 23, 10, 0, -35, -55};
    EXPECT_EQ(Picture.pixel(152, Top) & 0xFFFFFF, 0xC0C0C0u);
    for (int Line = 1; Line < 13; ++Line)
        EXPECT_EQ(Picture.pixel(152, Top + Line) & 0xFFFFFF, FitScaleRGB(0x84B0F8, Offsets[Line])) << Line;
    const int Full = Picture.width() - 150 - 70;
    const int FirstEnd = static_cast<int>(std::lround(150 + Full * 400.0 / 2000));
    EXPECT_EQ(Picture.pixel(FirstEnd + 1, Top + 11) & 0xFFFFFF, FitScaleRGB(0x40C440, 0));
    EXPECT_EQ(Picture.pixel(FirstEnd - 2, Top + 11) & 0xFFFFFF, FitScaleRGB(0x84B0F8, 0));

    Frame.ProcList()->item(0)->setSelected(true);
    Frame.ProcList()->item(1)->setSelected(true);
    EXPECT_EQ(Frame.Picture().pixel(152, Top + 11) & 0xFFFFFF, FitScaleRGB(0xC82020, 0));
    const QColor Highlight = Frame.palette().color(QPalette::Highlight);
    const TFitRGB HighlightRGB = (static_cast<TFitRGB>(Highlight.red()) << 16) |
                                 (static_cast<TFitRGB>(Highlight.green()) << 8) |
                                 static_cast<TFitRGB>(Highlight.blue());
    EXPECT_EQ(Frame.Picture().pixel(FirstEnd + 1, Top + 11) & 0xFFFFFF, FitScaleRGB(HighlightRGB, 0));
    qttest::SaveScreenshot(Shown.Form, QStringLiteral("fitting-graph"));

    // Modules of 2 and 3 DSPs: 540 pixels; none: 20 pixels of background.
    Shown.Source->Modules = {2, 3};
    Frame.UpdateView();
    EXPECT_EQ(Frame.Picture().height(), 540);
    Shown.Source->Modules.clear();
    Frame.UpdateView();
    EXPECT_EQ(Frame.Picture().height(), 20);
    const QRgb Background = Frame.Picture().pixel(0, 0);
    for (int X = 0; X < Frame.Picture().width(); X += 37)
        EXPECT_EQ(Frame.Picture().pixel(X, 10), Background);
}

TEST(FittingForm, ReorderKeysMoveInTheSpecialModeOnly) {
    TShownForm Special(1);
    QListWidget* List = Special.Frame().ProcList();
    List->setFocus();
    List->setCurrentRow(1, QItemSelectionModel::NoUpdate);
    const int Fits = Special.Source->Fits;
    QTest::keyClick(List, Qt::Key_E);
    EXPECT_EQ(Special.Source->Moves, std::vector<std::string>{"1>0"});
    EXPECT_EQ(List->item(0)->text(), QStringLiteral("EQ2"));
    EXPECT_EQ(List->currentRow(), 0);
    EXPECT_EQ(Special.Source->Fits, Fits); // no re-fit
    // At the ends nothing is asked of the DSP.
    QTest::keyClick(List, Qt::Key_E);
    List->setCurrentRow(1, QItemSelectionModel::NoUpdate);
    QTest::keyClick(List, Qt::Key_D);
    EXPECT_EQ(Special.Source->Moves.size(), 1u);

    TShownForm Normal(0);
    Normal.Frame().ProcList()->setCurrentRow(1, QItemSelectionModel::NoUpdate);
    QTest::keyClick(Normal.Frame().ProcList(), Qt::Key_E);
    EXPECT_TRUE(Normal.Source->Moves.empty());
}

TEST(FittingForm, ExportAsksForACSVFileAndCancelWritesNothing) {
    vaqtest::TTempDir Dir;
    auto Script = std::make_shared<Vaqforms_ns::TVAQScriptedFileDialog::TScript>();
    const auto Previous = Vaqforms_ns::SetFileDialogFactory([Script](Vaqforms_ns::TFileDialogKind Kind) {
        return std::make_unique<Vaqforms_ns::TVAQScriptedFileDialog>(Kind, Script);
    });
    TShownForm Shown(0);
    const std::filesystem::path Target = Dir / "fit.csv";
    Script->Confirm = false;
    EXPECT_FALSE(Shown.Frame().ExportCSVExecute());
    ASSERT_EQ(Script->Given.size(), 1u);
    EXPECT_EQ(Script->Given[0].DefaultExt, u"csv");
    EXPECT_EQ(Script->Given[0].Filter, u"Comma seperated values|*.csv");
    EXPECT_EQ(Script->Given[0].Kind, Vaqforms_ns::TFileDialogKind::Save);
    EXPECT_FALSE(std::filesystem::exists(Target));

    Script->Confirm = true;
    Script->FileName = UnicodeString(Target.u16string());
    Shown.Frame().ExportAction()->trigger();
    EXPECT_EQ(vaqtest::ReadFile(Target.string()), FitCSVText(FitCaptions(7), BuildFitRows(*Shown.Source)));
    Vaqforms_ns::SetFileDialogFactory(Previous);
}

} // namespace
