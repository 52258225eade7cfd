// Tests of a monitor set's sampled history and its graph: samples with and without the sampling timer, the bound of
// a history, a restart, and the points, colours and cursor line drawn into a cell.
#include "VAQPXLogic/Logic/tests/LogicMonitorTestSupport.h"

#include "Platform/Messages.h"
#include "TestSupport/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <atomic>

namespace logicmonitortest {

namespace {

// Records the polygons' points and the brush colours beside the calls.
class TGraphCanvas : public vaqtest::TRecordingCanvas {
public:
    void SetBrush(Vaqpaint_ns::TColor Colour, bool Clear = false) override {
        Brushes.push_back(Colour);
        TRecordingCanvas::SetBrush(Colour, Clear);
    }
    void Polygon(const std::vector<Vaqpaint_ns::TPoint>& Points) override {
        Polygons.push_back(Points);
        TRecordingCanvas::Polygon(Points);
    }
    std::vector<Vaqpaint_ns::TColor> Brushes;
    std::vector<std::vector<Vaqpaint_ns::TPoint>> Polygons;
};

// A report from device 2 for its logic 0x0101.
Vaqcslib_ns::VAQCANBlock Report(uint8_t Low, uint8_t State) {
    Vaqcslib_ns::VAQCANBlock Block;
    Block.ID = LogicStateBlockID;
    Block.Len = 3;
    Block.Data[0] = 0x01;
    Block.Data[1] = Low;
    Block.Data[2] = State;
    return Block;
}

std::vector<std::pair<int32_t, int32_t>> PointsOf(const std::vector<Vaqpaint_ns::TPoint>& Points) {
    std::vector<std::pair<int32_t, int32_t>> Out;
    for (const auto& P : Points)
        Out.emplace_back(P.x, P.y);
    return Out;
}

} // namespace

class LogicMonitorHistory : public LogicMonitorTest {
protected:
    const TEditControllerLogicMonitorSetData::TSamples& Samples(uint32_t Value) {
        return MonitorSet->GetData().History.at(Value);
    }
    std::vector<double> Times(uint32_t Value) {
        std::vector<double> Out;
        for (const auto& [Time, State] : Samples(Value))
            Out.push_back(Time);
        return Out;
    }
};

TEST_F(LogicMonitorHistory, WithoutTheTimerEachChangeMovesTheGraphBy80Ms) {
    ShowSet({0x02000101});
    MonitorSet->OnStateReport(2, Report(0x01, 1));
    EXPECT_EQ(Times(0x02000101), (std::vector<double>{0.0})) << "the first report is no change";
    MonitorSet->OnStateReport(2, Report(0x01, 0));
    MonitorSet->OnStateReport(2, Report(0x01, 1));
    EXPECT_EQ(Times(0x02000101), (std::vector<double>{0.0, 80.0, 160.0}));
    EXPECT_EQ(Samples(0x02000101).at(80.0), 0);
    EXPECT_EQ(Samples(0x02000101).at(0.0), 1);
    EXPECT_EQ(MonitorSet->GetLastSampleTime(), 160.0);
}

TEST_F(LogicMonitorHistory, TheTimerSamplesEvery20MsOfTheMessageClock) {
    std::atomic<int64_t> Clock{5000};
    Platform::SetMessageClock([&] { return Clock.load(); });
    ShowSet({0x02000101});
    MonitorSet->SetScrollByTime(true);
    EXPECT_TRUE(MonitorSet->GetScrollByTime());
    for (int Step = 0; Step < 5; ++Step) {
        Clock += 20;
        Platform::ProcessMessages();
    }
    EXPECT_EQ(Times(0x02000101), (std::vector<double>{0.0, 5020, 5040, 5060, 5080, 5100}));
    // With the timer on a change adds no sample of its own.
    MonitorSet->OnStateReport(2, Report(0x01, 1));
    MonitorSet->OnStateReport(2, Report(0x01, 0));
    EXPECT_EQ(Samples(0x02000101).size(), 6u);
    MonitorSet->SetScrollByTime(false);
    Clock += 100;
    Platform::ProcessMessages();
    EXPECT_EQ(Samples(0x02000101).size(), 6u);
    MonitorSet.reset();
    Platform::SetMessageClock({});
}

TEST_F(LogicMonitorHistory, ALongHistoryIsCutAndARestartKeepsOnlyTheStates) {
    ShowSet({0x02000101, 0x02000102});
    for (int I = 1; I <= 1000; ++I)
        MonitorSet->AddSample(double(I));
    ASSERT_EQ(Samples(0x02000101).size(), 1001u);
    MonitorSet->AddSample(2000.0);
    EXPECT_EQ(Samples(0x02000101).size(), 902u);
    EXPECT_EQ(Samples(0x02000101).begin()->first, 0.0);
    EXPECT_EQ(std::next(Samples(0x02000101).begin())->first, 101.0) << "the oldest went first";

    MonitorSet->OnStateReport(2, Report(0x02, 1));
    MonitorSet->UpdateObjectsList();
    EXPECT_EQ(Samples(0x02000102).size(), 1u);
    EXPECT_EQ(Samples(0x02000102).at(0.0), LogicStateUnknown);
    EXPECT_EQ(MonitorSet->GetCellText(MonitorSet->GetObjectAt(1), 2), u"1");
    // The first report after the restart is compared with the kept state.
    MonitorSet->OnStateReport(2, Report(0x02, 0));
    EXPECT_EQ(Samples(0x02000102).size(), 2u);
}

TEST_F(LogicMonitorHistory, TheGraphWalksTheSamplesOfTheCell) {
    ShowSet({0x02000101, 0x02000102});
    MonitorSet->OnStateReport(2, Report(0x01, 1));
    MonitorSet->OnStateReport(2, Report(0x01, 0)); // sample at 80: off
    MonitorSet->OnStateReport(2, Report(0x01, 1)); // sample at 160: on
    const Platform::TRect Cell{10, 5, 210, 25};
    TGraphCanvas Canvas;
    bool DefaultDraw = true;
    MonitorSet->DrawCellText(MonitorSet->GetObjectAt(0), Canvas, 3, u"1", Cell, DefaultDraw);
    EXPECT_FALSE(DefaultDraw);
    ASSERT_EQ(Canvas.Polygons.size(), 1u);
    // Start = 160 - 199 x 20; x = left + 0.5 + (t - start) / 20; on at 80 % of the height.
    EXPECT_EQ(PointsOf(Canvas.Polygons[0]),
              (std::vector<std::pair<int32_t, int32_t>>{
                  {10, 25}, {205, 25}, {205, 25}, {209, 25}, {209, 9}, {210, 9}, {210, 25}, {10, 25}}));
    EXPECT_EQ(Canvas.Brushes, (std::vector<Vaqpaint_ns::TColor>{Platform::clWindowText}));
    EXPECT_EQ(Platform::clWindowText, Vaqpaint_ns::TColor(0xFF000008));
    EXPECT_EQ(Canvas.Calls, (std::vector<std::string>{"SetPen(FF000008,1)", "SetBrush(solid)", "SetPenStyle(clear)",
                                                      "Polygon(8)", "SetPenStyle(solid)"}));

    // Never reported: sampled as unknown, flat at the bottom, in silver.
    TGraphCanvas Unknown;
    MonitorSet->DrawCellText(MonitorSet->GetObjectAt(1), Unknown, 3, u"?", Cell, DefaultDraw);
    EXPECT_EQ(Unknown.Brushes, (std::vector<Vaqpaint_ns::TColor>{Platform::clSilver}));
    EXPECT_EQ(PointsOf(Unknown.Polygons[0]),
              (std::vector<std::pair<int32_t, int32_t>>{
                  {10, 25}, {205, 25}, {205, 25}, {209, 25}, {209, 25}, {210, 25}, {210, 25}, {10, 25}}));

    // Other columns are the view's.
    TGraphCanvas Text;
    bool Kept = true;
    MonitorSet->DrawCellText(MonitorSet->GetObjectAt(0), Text, 2, u"1", Cell, Kept);
    EXPECT_TRUE(Kept);
    EXPECT_TRUE(Text.Calls.empty());
}

TEST_F(LogicMonitorHistory, TheCursorLineIsDrawnOnlyInsideTheCell) {
    ShowSet({0x02000101});
    const Platform::TRect Cell{10, 5, 210, 25};
    const int32_t Before = MonitorSet->GetRefreshCount();
    MonitorSet->SetCursorX(100);
    EXPECT_EQ(MonitorSet->GetRefreshCount(), Before + 1);
    MonitorSet->SetCursorX(100);
    EXPECT_EQ(MonitorSet->GetRefreshCount(), Before + 1) << "the same x";
    TGraphCanvas Inside;
    bool DefaultDraw = true;
    MonitorSet->DrawCellText(MonitorSet->GetObjectAt(0), Inside, 3, u"?", Cell, DefaultDraw);
    const std::vector<std::string> Line = {"SetPenStyle(dotted)", "SetPenMode(xor)", "Line(100,25,100,5)",
                                           "SetPenMode(copy)", "SetPenStyle(solid)"};
    ASSERT_GE(Inside.Calls.size(), Line.size());
    EXPECT_EQ(std::vector<std::string>(Inside.Calls.end() - 5, Inside.Calls.end()), Line);

    MonitorSet->SetCursorX(300);
    TGraphCanvas Outside;
    MonitorSet->DrawCellText(MonitorSet->GetObjectAt(0), Outside, 3, u"?", Cell, DefaultDraw);
    for (const std::string& Call : Outside.Calls)
        EXPECT_EQ(Call.find("Line"), std::string::npos);

    // While the window is closed a move repaints nothing.
    ASSERT_TRUE(MonitorSet->SetEditMode(EC_ns::cmOff));
    const int32_t Closed = MonitorSet->GetRefreshCount();
    MonitorSet->SetCursorX(120);
    EXPECT_EQ(MonitorSet->GetRefreshCount(), Closed);
}

TEST_F(LogicMonitorHistory, AWideCellNeverWalksPastThePointBuffer) {
    ShowSet({0x02000101});
    MonitorSet->OnStateReport(2, Report(0x01, 1));
    for (int I = 0; I < 1000; ++I)
        MonitorSet->OnStateReport(2, Report(0x01, uint8_t(I & 1)));
    ASSERT_EQ(Samples(0x02000101).size(), 1001u);
    TGraphCanvas Canvas;
    bool DefaultDraw = true;
    MonitorSet->DrawCellText(MonitorSet->GetObjectAt(0), Canvas, 3, u"", Platform::TRect{0, 0, 100000, 20},
                             DefaultDraw);
    ASSERT_EQ(Canvas.Polygons.size(), 1u);
    EXPECT_LE(Canvas.Polygons[0].size(), TEditControllerLogicMonitorSetData::MaxGraphPoints + 2);
    EXPECT_EQ(Canvas.Polygons[0].back().x, 0);
}

} // namespace logicmonitortest
