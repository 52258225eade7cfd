// The fitting view's rows, CSV text and file, strategy texts, draw records, graph rows and picture operations.
#include "Plexor/EditorFrames/Core/FittingModel.h"
#include "Plexor/EditorFrames/Core/tests/FittingTestSource.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace Editorframes_ns;
using namespace fittingtest;

std::string Lines(std::initializer_list<const char*> List) {
    std::string Text;
    for (const char* Line : List)
        Text += std::string(Line) + "\n";
    return Text;
}

TEST(FittingRows, ExampleConsoleGivesTheCSVByteForByte) {
    TTestFitSource Source;
    MakeExampleConsole(Source);
    const std::vector<TFitRow> Rows = BuildFitRows(Source);
    EXPECT_EQ(FitCSVText(FitCaptions(7), Rows),
              Lines({"Hierarchy;Name;OrderID;Count;Cycles;SDRAM;PMEM;DMEM;Ch In; Ch Out;",
                     "' Over All;;;2;900;100;300;200;4;4;", "' Card 3 DSP;DSP 1 (none);0;8;2000;1000;1000;1000;16;16;",
                     "'+ Available;DSP 1 (none);0;6;1100;900;700;800;12;12;",
                     "'+ Processings;DSP 1 (none);0;2;900;100;300;200;4;4;",
                     "'++ EQ 4-band;EQ1 (Standard);5;1;400;100;150;100;2;2;",
                     "'++ EQ 4-band;EQ2 (Standard);6;1;500;0;150;100;2;2;", "",
                     "' Card 3 DSP;DSP 2 (none);0;8;2000;1000;1000;1000;16;16;",
                     "'+ Available;DSP 2 (none);0;8;2000;1000;1000;1000;16;16;",
                     "'+ Processings;DSP 2 (none);0;0;0;0;0;0;0;0;"}));
}

TEST(FittingRows, CSVCellsStayOnTheirLineAndMarkWhatCp1252Lacks) {
    std::vector<TFitRow> Rows(1);
    Rows[0].Cells[0] = u"a\nb;";
    Rows[0].Cells[1] = u"x\r\ny \u00e9 \u4e2d";
    std::array<UnicodeString, FitColumnCount> Captions = FitCaptions(7);
    const std::string Text = FitCSVText(Captions, Rows);
    const std::string Second = Text.substr(Text.find('\n') + 1);
    EXPECT_EQ(Second, "' a b;;x  y \xe9 ?;;;;;;;;;\n");
}

TEST(FittingRows, CaptionSetsByDeviceKind) {
    EXPECT_EQ(FitCaptions(3)[5], u"SDRAM");
    EXPECT_EQ(FitCaptions(3)[6], u"J-Heap");
    EXPECT_EQ(FitCaptions(3)[7], u"K-Heap");
    EXPECT_EQ(FitCaptions(7)[6], u"PMEM");
    for (int32_t Kind : {0, 1, 5, 8}) {
        EXPECT_EQ(FitCaptions(Kind)[5], u"Mem Plugin");
        EXPECT_EQ(FitCaptions(Kind)[6], u"Mem Code/Inst");
        EXPECT_EQ(FitCaptions(Kind)[7], u"Mem Data/Inst");
    }
    EXPECT_EQ(FitCaptions(7)[9], u" Ch Out");
    EXPECT_EQ(FitInitialCaptions()[0], u"Hierarchie");
    EXPECT_EQ(FitInitialCaptions()[9], u"Channels Out");
    // Without a processor the export is the caption line only.
    EXPECT_EQ(FitCSVText(FitInitialCaptions(), {}),
              "Hierarchie;Name;OrderID;Count;Cycles;PlugIn;Code/Inst.;Data/Inst.;Channels In;Channels Out;\n");
}

TEST(FittingRows, NoDSPsUnfittedProcessingsAndOverUse) {
    TTestFitSource Empty;
    std::vector<TFitRow> Rows = BuildFitRows(Empty);
    ASSERT_EQ(Rows.size(), 1u);
    EXPECT_EQ(Rows[0].Cells[0], u"Over All");
    EXPECT_FALSE(Rows[0].HasChildren);
    for (int Column = 3; Column < FitColumnCount; ++Column)
        EXPECT_EQ(Rows[0].Cells[static_cast<size_t>(Column)], u"0");

    TTestFitSource Source;
    TTestBlock* Lost = Source.AddProc(nullptr, u"Sum", 9, u"Sum Block", 0, Res(3, 30, 0, 1, 1, 0, 0));
    Source.AddProc(Lost, u"Line", 10, u"Sum Line", 0, Res(1, 10, 0, 1, 1, 0, 0));
    Source.Unfitted = {Lost};
    TTestBlock* DSP = Source.AddDSP(u"Card 1 DSP", Res(1, 100, 0, 0, 0, 0, 0));
    Source.AddProc(DSP, u"Big", 1, u"(unknown)", 0, Res(2, 150, 0, 0, 0, 0, 0));
    Rows = BuildFitRows(Source);
    ASSERT_GE(Rows.size(), 4u);
    EXPECT_TRUE(Rows[0].HasChildren);
    EXPECT_EQ(Rows[1].Cells[0], u"Unfitted processings");
    EXPECT_EQ(Rows[1].Level, 1);
    // "Over All" and "Unfitted processings" have no name and order id.
    for (int R : {0, 1}) {
        EXPECT_EQ(Rows[static_cast<size_t>(R)].Cells[1], u"");
        EXPECT_EQ(Rows[static_cast<size_t>(R)].Cells[2], u"");
    }
    EXPECT_EQ(Rows[1].Cells[3], u"4");
    EXPECT_EQ(Rows[2].Cells[0], u"Sum Block");
    EXPECT_EQ(Rows[2].Level, 2);
    EXPECT_EQ(Rows[3].Cells[0], u"Sum Line");
    EXPECT_EQ(Rows[3].Level, 3);
    const TFitRow& Available = Rows[5];
    ASSERT_EQ(Available.Cells[0], u"Available");
    EXPECT_EQ(Available.Cells[3], u"-1");
    EXPECT_EQ(Available.Cells[4], u"-50");
    EXPECT_EQ(Rows.back().Cells[0], u"(unknown)");
}

TEST(FittingRows, ExtremeFiguresAndDeepOrWideTreesStayWhole) {
    TTestFitSource Source;
    TTestBlock* DSP = Source.AddDSP(u"D", Res(INT_MAX, INT_MAX, 0, -5, 0, 0, 0));
    Source.AddProc(DSP, u"Min", 1, u"M", 0, Res(INT_MIN, INT_MIN, INT_MIN, 0, 0, 0, 0));
    TTestBlock* Parent = Source.AddProc(DSP, u"Deep", 2, u"Deep", 0, {});
    for (int Level = 0; Level < 1000; ++Level)
        Parent = Source.AddProc(Parent, u"N", Level, u"Nested", 0, {});
    TTestBlock* Wide = Source.AddDSP(u"W", Res(0, 0, 0, 0, 0, 0, 0));
    for (int K = 0; K < 10000; ++K)
        Source.AddProc(Wide, u"P", K, u"Wide", 0, Res(1, 1, 1, 1, 1, 0, 0));
    const std::vector<TFitRow> Rows = BuildFitRows(Source);
    int32_t Deepest = 0;
    for (const TFitRow& Row : Rows)
        Deepest = std::max(Deepest, Row.Level);
    EXPECT_EQ(Deepest, 2 + 1000);
    EXPECT_GT(FitCSVText(FitCaptions(7), Rows).size(), 10000u);
    Source.Modules = {2};
    const std::vector<TProcDrawInfo> Records = BuildDrawRecords(Source);
    EXPECT_EQ(Records.size(), 2u + 10000u);
    TFitGraphStyle Style;
    Style.Width = 600;
    const TFitPicture Picture = BuildFitPicture(&Source, Records, {}, Style);
    EXPECT_EQ(Picture.Height, 15 * (3 + 12));
}

TEST(FittingRows, StrategyTexts) {
    const std::vector<std::pair<int32_t, UnicodeString>> Cases{{0, u"Auto"},   {1, u"Spread"},  {2, u"Group"},
                                                               {3, u"Freeze"}, {4, u"unknown"}, {-1, u"unknown"}};
    for (const auto& [Value, Text] : Cases)
        EXPECT_EQ(FitStrategyText(Value), Text) << Value;
}

class FittingCSVFile : public ::testing::Test {
protected:
    void SetUp() override {
        Folder = std::filesystem::temp_directory_path() / ("fitcsv-" + std::to_string(::getpid()));
        std::filesystem::create_directories(Folder);
    }
    void TearDown() override {
        ::chmod(Folder.c_str(), 0700);
        std::filesystem::remove_all(Folder);
    }
    std::filesystem::path Folder;
};

TEST_F(FittingCSVFile, WritesTheBytesAndRefusesPlacesItCannotWrite) {
    TTestFitSource Source;
    MakeExampleConsole(Source);
    const std::vector<TFitRow> Rows = BuildFitRows(Source);
    std::string Error;
    const std::string Target = (Folder / "out.csv").string();
    ASSERT_TRUE(WriteFitCSV(Target, FitCaptions(7), Rows, Error)) << Error;
    std::ifstream In(Target, std::ios::binary);
    std::stringstream Read;
    Read << In.rdbuf();
    EXPECT_EQ(Read.str(), FitCSVText(FitCaptions(7), Rows));

    EXPECT_FALSE(WriteFitCSV((Folder / "missing" / "out.csv").string(), FitCaptions(7), Rows, Error));
    EXPECT_FALSE(Error.empty());
    if (::geteuid() != 0) {
        const std::filesystem::path Locked = Folder / "locked";
        std::filesystem::create_directories(Locked);
        ::chmod(Locked.c_str(), 0500);
        Error.clear();
        EXPECT_FALSE(WriteFitCSV((Locked / "out.csv").string(), FitCaptions(7), Rows, Error));
        EXPECT_FALSE(Error.empty());
        ::chmod(Locked.c_str(), 0700);
        EXPECT_TRUE(std::filesystem::is_empty(Locked));
    }
}

TEST(FittingGraph, RowsPerModuleAndDSP) {
    TFitGraphRows Rows({2, 3});
    EXPECT_EQ(Rows.Row(0, 0, 1), 0);
    EXPECT_EQ(Rows.Row(0, 0, 0), 3);
    EXPECT_EQ(Rows.Row(0, 1, 0), 9);
    EXPECT_EQ(Rows.Row(1, 0, 1), 15);
    EXPECT_EQ(Rows.Row(1, 2, 0), 30);
    EXPECT_EQ(Rows.Row(1, 9, 0), 36);
    EXPECT_EQ(Rows.Total(), 36);
    TTestFitSource Source;
    Source.Modules = {2, 3};
    TFitGraphStyle Style;
    Style.Width = 500;
    EXPECT_EQ(BuildFitPicture(&Source, {}, {}, Style).Height, 540);
    // No modules, no processor: a picture of 20 pixels with its background only.
    TTestFitSource None;
    for (IFitSource* Which : {static_cast<IFitSource*>(&None), static_cast<IFitSource*>(nullptr)}) {
        const TFitPicture Picture = BuildFitPicture(Which, {}, {}, Style);
        EXPECT_EQ(Picture.Height, 20);
        ASSERT_EQ(Picture.Ops.size(), 1u);
        EXPECT_EQ(Picture.Ops[0].Kind, TFitDrawOp::Fill);
    }
}

TEST(FittingGraph, GradientOffsetsStayInTheTable) {
    const int32_t Expected[14] = {-100, -35, -15, 10, 17, 26, 29, 30, 26, 23, 10, 0, -35, -55};
    for (int32_t I = 0; I < 14; ++I)
        EXPECT_EQ(FitGradientOffset(I, 14), Expected[I]) << I;
    for (int32_t N : {44, 100, 1000})
        for (int32_t I = 0; I < N; ++I)
            EXPECT_GE(FitGradientOffset(I, N), -100);
    EXPECT_EQ(FitScaleRGB(0x84B0F8, -100), 0u);
    EXPECT_EQ(FitScaleRGB(0x000000, 50), 0x010101u);
    EXPECT_EQ(FitScaleRGB(0x84B0F8, 30), 0xABE4FFu);
}

TEST(FittingGraph, RecordsFollowOneAnotherAndShareThePlugInMemory) {
    TTestFitSource Source;
    MakeExampleConsole(Source);
    const std::vector<TProcDrawInfo> Records = BuildDrawRecords(Source);
    ASSERT_EQ(Records.size(), 2u);
    EXPECT_EQ(Records[0].Name, u"EQ1");
    EXPECT_EQ(Records[1].Start, Records[0].Used);
    EXPECT_EQ(Records[1].Used.GetMemPlugIn(), 0);
    EXPECT_EQ(Records[1].ProcIndex, 1u);
    EXPECT_EQ(Records[1].Capacity.GetTicks(), 2000);
    // A module claiming more DSPs than there are, and modules of 0 and 255 DSPs, read only what is there.
    Source.Modules = {0, 255, 7};
    EXPECT_EQ(BuildDrawRecords(Source).size(), 2u);
    TFitGraphStyle Style;
    Style.Width = 640;
    const TFitPicture Picture = BuildFitPicture(&Source, BuildDrawRecords(Source), {}, Style);
    EXPECT_EQ(Picture.Height, 15 * (3 + 3 + 6 * 255 + 3 + 6 * 7));
}

TEST(FittingGraph, BarsScaleToTheWidthAndSkipEmptyCapacities) {
    TTestFitSource Source;
    MakeExampleConsole(Source);
    TFitGraphStyle Style;
    Style.Width = 2220; // full scale 2000 pixels: one pixel per tick
    const std::vector<TProcDrawInfo> Records = BuildDrawRecords(Source);
    const TFitPicture Picture = BuildFitPicture(&Source, Records, {}, Style);
    // The ticks bar (row 3 of the first DSP block, y = 15 * 6): the first from 150 to 550, the second on to 1050.
    std::vector<std::pair<int32_t, int32_t>> TickBars;
    for (const TFitDrawOp& Op : Picture.Ops)
        if (Op.Kind == TFitDrawOp::Line && Op.Y1 == 15 * 6)
            TickBars.push_back({Op.X1, Op.X2});
    ASSERT_EQ(TickBars.size(), 2u);
    EXPECT_EQ(TickBars[0], std::make_pair(150, 550));
    EXPECT_EQ(TickBars[1], std::make_pair(550, 1050));
    std::vector<UnicodeString> Texts;
    for (const TFitDrawOp& Op : Picture.Ops)
        if (Op.Kind == TFitDrawOp::Text)
            Texts.push_back(Op.Caption);
    const std::vector<UnicodeString> Start{u"Card 3", u"Channels In", u"Channels Out", u"PM",
                                           u"DM",     u"SD-RAM",      u"Ticks",        u"Count"};
    ASSERT_GE(Texts.size(), Start.size());
    EXPECT_EQ(std::vector<UnicodeString>(Texts.begin(), Texts.begin() + 8), Start);
    for (const TFitDrawOp& Op : Picture.Ops)
        if (Op.Kind == TFitDrawOp::Frame) {
            EXPECT_EQ(Op.X2, 2220 - 70);
        }

    // Capacities of 0 or less draw no bar.
    for (TTestBlock* DSP : Source.DSPs)
        DSP->Capacity = Res(0, -5, 0, 0, 0, 0, 0);
    Source.ChCapacity = {{0, -1}, 2};
    for (const TFitDrawOp& Op : BuildFitPicture(&Source, BuildDrawRecords(Source), {}, Style).Ops)
        EXPECT_NE(Op.Kind, TFitDrawOp::Line);
}

TEST(FittingGraph, SelectionColoursTakenInTurn) {
    TTestFitSource Source;
    TTestBlock* DSP = Source.AddDSP(u"D", Res(100, 100, 100, 100, 100, 0, 0));
    for (int K = 0; K < 8; ++K)
        Source.AddProc(DSP, u"P", K, u"L", 0, Res(1, 1, 1, 1, 1, 0, 0));
    Source.Modules = {1};
    Source.ChCapacity = {{0, 0}, 2};
    TFitGraphStyle Style;
    Style.Width = 400;
    Style.Highlight = 0x123456;
    const std::vector<TProcDrawInfo> Records = BuildDrawRecords(Source);
    // The colour of a record's bar is the colour of its middle line (offset 0 at line 11 of 14).
    const auto Colours = [&](const std::vector<bool>& Selected) {
        std::vector<TFitRGB> Found;
        const TFitPicture Picture = BuildFitPicture(&Source, Records, Selected, Style);
        for (const TFitDrawOp& Op : Picture.Ops)
            if (Op.Kind == TFitDrawOp::Line && Op.Y1 == 15 * 3 + 11)
                Found.push_back(Op.Colour);
        return Found;
    };
    // Line 11 has the offset 0, where a zero part still counts as 1.
    const auto Scaled = [](std::vector<TFitRGB> Base) {
        for (TFitRGB& Colour : Base)
            Colour = FitScaleRGB(Colour, 0);
        return Base;
    };
    EXPECT_EQ(Colours({}),
              (std::vector<TFitRGB>{0x84B0F8, 0x40C440, 0x84B0F8, 0x40C440, 0x84B0F8, 0x40C440, 0x84B0F8, 0x40C440}));
    EXPECT_EQ(Colours({true, false, true, true, true, true, true, true}),
              Scaled({0xC82020, 0x40C440, 0x123456, 0xFFFF00, 0x008000, 0x800080, 0x808000, 0xC82020}));
}

TEST(FittingGraph, ReorderKeysStayInsideTheDSPsList) {
    TTestFitSource Source;
    MakeExampleConsole(Source);
    std::vector<TProcDrawInfo> Records = BuildDrawRecords(Source);
    EXPECT_FALSE(MoveFitProcessing(Source, Records[0], 'e'));
    EXPECT_FALSE(MoveFitProcessing(Source, Records[1], 'd'));
    EXPECT_FALSE(MoveFitProcessing(Source, Records[1], 'x'));
    EXPECT_TRUE(Source.Moves.empty());
    EXPECT_TRUE(MoveFitProcessing(Source, Records[1], 'e'));
    EXPECT_EQ(Source.Moves, std::vector<std::string>{"1>0"});
    Records = BuildDrawRecords(Source);
    EXPECT_EQ(Records[0].Name, u"EQ2");
    TProcDrawInfo Gone = Records[0];
    Gone.DSPIndex = 99;
    EXPECT_FALSE(MoveFitProcessing(Source, Gone, 'd'));
}

} // namespace
