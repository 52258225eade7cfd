// Tests of the printout job on the recording printer: the page frame in both orientations, the scale and its offset,
// the test page, the jobs per device and printout with the talkback rule and a failing routine, the log line of a
// job's start and a printer without a page size.
#include "Components/Controls/Core/Printers/VAQRecordingPrinter.h"
#include "Plexor/Printout/Printout.h"
#include "Plexor/Printout/tests/PrintTestSupport.h"
#include "TestSupport/LogCapture.h"
#include "TestSupport/PXTestDoubles.h"
#include "VAQPXData/Intf/GlobalIntf.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

namespace printouttests {

namespace {

using namespace pxtest;
using Plexor_ns::TPrintout;
using Plexor_ns::TPrintoutDef;
using Vaqprint_ns::TPrintCall;
using Vaqprint_ns::TPrintCallKind;
using Vaqprint_ns::TPrintOrientation;
using Vaqprint_ns::TVAQRecordingPrinter;

// The project's global data as far as the job asks: its talkback system and the device that hosts the matrix.
class TGlobalDouble : public printtest::TGlobalDataStub, public ITalkbackSystem {
public:
    explicit TGlobalDouble(IBlockObject* Parent) : TGlobalDataStub(Parent) {}
    IPXObject* AsPXObject() override { return this; }
    ITalkbackSystem* GetTalkbackSystem() override { return this; }
    IBaseDevice* GetMatrixDevice() override { return Matrix; }
    IBaseDevice* Matrix = nullptr;
};

class TPrintProject : public TTestProject {
public:
    IPXObject* GetGlobalData() override { return &Global; }
    UnicodeString GetProjectFileName() override { return File; }
    TGlobalDouble Global{this};
    UnicodeString File = u"/work/projects/Studio A.vp10";
};

// The recorded calls of a kind on a page.
std::vector<TPrintCall> CallsOf(const std::vector<TPrintCall>& Page, TPrintCallKind Kind) {
    std::vector<TPrintCall> Found;
    for (const TPrintCall& Call : Page)
        if (Call.Kind == Kind)
            Found.push_back(Call);
    return Found;
}

struct TSegment {
    int32_t X1, Y1, X2, Y2;
    bool operator==(const TSegment&) const = default;
};

// The lines drawn on a page: each move followed by a line to.
std::vector<TSegment> Segments(const std::vector<TPrintCall>& Page) {
    std::vector<TSegment> Lines;
    for (size_t I = 0; I + 1 < Page.size(); ++I)
        if (Page[I].Kind == TPrintCallKind::MoveTo && Page[I + 1].Kind == TPrintCallKind::LineTo)
            Lines.push_back({Page[I].A, Page[I].B, Page[I + 1].A, Page[I + 1].B});
    return Lines;
}

class Printout : public PXTest {
protected:
    void SetUp() override {
        PXTest::SetUp();
        Project = std::make_unique<TPrintProject>();
        Project->SetLabel(u"Studio");
        D1 = new TFakeDevice(Project.get(), 1);
        D2 = new TFakeDevice(Project.get(), 2);
        D1->SetLabel(u"Left");
        D2->SetLabel(u"Right");
    }
    void TearDown() override {
        for (int32_t Kind : {1, 2, 3, 12, 13})
            Plexor_ns::SetPrintoutRoutine(Kind, nullptr);
        delete D1;
        delete D2;
        Project.reset();
        PXTest::TearDown();
    }
    // A routine that opens a job, draws the frame titled by the printout and closes the job.
    static void FramePage(TPrintout& Job) {
        Job.BeginDoc(Job.Printout()->Landscape, UnicodeString());
        Job.PrintPageFrame(Job.Printout()->Name);
        Job.EndDoc();
    }
    // The frame of one printout at the offset on the printer; the recorded page.
    std::vector<TPrintCall> Frame(TVAQRecordingPrinter& Printer, int32_t Offset, bool Landscape,
                                  const Plexor_ns::TPrintoutTitleInfo& Info = {}) {
        Plexor_ns::SetPrintoutRoutine(1, &FramePage);
        std::vector<IBlockObject*> Devices{D1};
        TPrintout Job(Printer, Project.get(), &Devices, {{u"DSP Core", 1, true, nullptr, Landscape}});
        Job.SetScaleOffset(Offset);
        Job.SetTitleInfo(Info);
        Job.Print();
        EXPECT_EQ(Printer.Jobs().size(), 1u);
        return Printer.Jobs().empty() ? std::vector<TPrintCall>{} : Printer.Jobs().back().Pages.at(0);
    }
    TVAQRecordingPrinter& Printer() { return FPrinter; }
    TVAQRecordingPrinter FPrinter;
    std::unique_ptr<TPrintProject> Project;
    TFakeDevice* D1 = nullptr;
    TFakeDevice* D2 = nullptr;
};

TEST_F(Printout, PortraitFrameAndTitleBlockOnA4At600Dpi) {
    TVAQRecordingPrinter Printer;
    Plexor_ns::TPrintoutTitleInfo Info;
    Info.Address = {u"A1", u"A2", u"A3", u"", u"A5", u"A6"};
    Info.Clock = [] { return Platform::EncodeDateTime({2026, 3, 4}); };
    const std::vector<TPrintCall> Page = Frame(Printer, 1, false, Info);

    const auto Pens = CallsOf(Page, TPrintCallKind::Pen);
    ASSERT_FALSE(Pens.empty());
    EXPECT_EQ(Pens[0].A, Platform::clBlack);
    EXPECT_EQ(Pens[0].B, 1);
    const auto Brushes = CallsOf(Page, TPrintCallKind::Brush);
    ASSERT_FALSE(Brushes.empty());
    EXPECT_EQ(Brushes[0].A, Platform::clWhite);
    EXPECT_EQ(Brushes[0].B, 0);
    const auto Rects = CallsOf(Page, TPrintCallKind::Rectangle);
    ASSERT_EQ(Rects.size(), 1u);
    EXPECT_EQ((TSegment{Rects[0].A, Rects[0].B, Rects[0].C, Rects[0].D}), (TSegment{472, 118, 4842, 6898}));
    const std::vector<TSegment> Expected = {
        {2596, 6898, 2596, 6544}, {2596, 6544, 4842, 6544}, {3731, 6544, 3731, 6898},
        {3731, 6662, 4842, 6662}, {2596, 6780, 4842, 6780}, {2596, 6839, 3731, 6839},
        {3164, 6839, 3164, 6780}, {118, 3508, 354, 3508}, // the punch mark
    };
    EXPECT_EQ(Segments(Page), Expected);

    struct TText {
        int32_t X, Y, Height;
        std::u16string Text;
        bool operator==(const TText&) const = default;
    };
    std::vector<TText> Texts;
    for (const TPrintCall& Call : CallsOf(Page, TPrintCallKind::TextOut))
        Texts.push_back({Call.A, Call.B, Call.Font.Height, Call.Text});
    const std::vector<TText> Want = {
        {2620, 6546, 42, u"A1"},
        {2620, 6581, 42, u"A2"},
        {2620, 6617, 42, u"A3"},
        {2620, 6697, 42, u"A5"},
        {2620, 6733, 42, u"A6"},
        {2620, 6792, 42, u"Name:   "},
        {3187, 6792, 42, u"Date:   2026-03-04"},
        {2620, 6851, 42, u"File:   Studio A.vp10"},
        {3755, 6567, 82, u"Studio"},
        {3755, 6686, 82, TPrintout::DeviceName(D1)},
        {3755, 6804, 82, u"DSP Core"},
        {3187, 6567, 82, u"VAQ Plexor 5"},
    };
    EXPECT_EQ(Texts, Want);
    // The frame keeps the canvas's font family.
    EXPECT_EQ(CallsOf(Page, TPrintCallKind::TextOut)[0].Font.Family, u"DejaVu Sans");
}

TEST_F(Printout, LandscapeFrameHasTheBindingMarginOnTopAndAVerticalPunchMark) {
    TVAQRecordingPrinter Printer;
    const std::vector<TPrintCall> Page = Frame(Printer, 1, true);
    EXPECT_EQ(Printer.Jobs()[0].Orientation, TPrintOrientation::Landscape);
    const auto Rects = CallsOf(Page, TPrintCallKind::Rectangle);
    ASSERT_EQ(Rects.size(), 1u);
    EXPECT_EQ((TSegment{Rects[0].A, Rects[0].B, Rects[0].C, Rects[0].D}), (TSegment{118, 472, 6898, 4842}));
    ASSERT_FALSE(Segments(Page).empty());
    EXPECT_EQ(Segments(Page).back(), (TSegment{3508, 118, 3508, 354}));
}

TEST_F(Printout, ScaleFollowsTheOffsetAndTheShorterPageSide) {
    // Offset 0 on a shorter side of 4960: 4960 / 2100 per unit; +20 per mille makes every frame length 2 % larger.
    const double S0 = 4960.0 / 2100.0;
    TVAQRecordingPrinter Plain, Larger;
    const auto Frame0 = CallsOf(Frame(Plain, 0, false), TPrintCallKind::Rectangle).at(0);
    const auto Frame20 = CallsOf(Frame(Larger, 20, false), TPrintCallKind::Rectangle).at(0);
    struct TLength {
        int32_t Units, At0, At20;
    };
    const TLength Lengths[] = {
        {200, Frame0.A, Frame20.A},
        {50, Frame0.B, Frame20.B},
        {50, 4960 - Frame0.C, 4960 - Frame20.C},
        {50, 7016 - Frame0.D, 7016 - Frame20.D},
    };
    for (const TLength& L : Lengths) {
        EXPECT_EQ(L.At0, static_cast<int32_t>(std::trunc(L.Units * S0))) << L.Units;
        EXPECT_EQ(L.At20, static_cast<int32_t>(std::trunc(L.Units * S0 * 1.02))) << L.Units;
    }
    const auto Text0 = CallsOf(Plain.Jobs()[0].Pages[0], TPrintCallKind::TextOut);
    const auto Text20 = CallsOf(Larger.Jobs()[0].Pages[0], TPrintCallKind::TextOut);
    EXPECT_EQ(Text0.back().Font.Height, static_cast<int32_t>(std::trunc(35 * S0)));
    EXPECT_EQ(Text20.back().Font.Height, static_cast<int32_t>(std::trunc(35 * S0 * 1.02)));

    // The shorter side counts, whichever it is.
    Vaqprint_ns::TPrinterMetrics Wide = Vaqprint_ns::A4Metrics600();
    Wide.PhysicalWidth = 9000;
    Wide.PhysicalHeight = 4960;
    TVAQRecordingPrinter WidePrinter(Wide);
    TPrintout Job(WidePrinter, Project.get(), {Plexor_ns::TestPageDef()});
    Job.BeginDoc(false, u"x");
    EXPECT_DOUBLE_EQ(Job.PrintScale(), S0);
    EXPECT_DOUBLE_EQ(Job.PrinterDpi(), 600.0);
    Job.EndDoc();
}

TEST_F(Printout, TestPageIsOnePortraitJobWithItsTitleLine) {
    TVAQRecordingPrinter Printer;
    TPrintout Job(Printer, Project.get(), {Plexor_ns::TestPageDef()});
    Job.SetScaleOffset(1);
    Job.Print();
    ASSERT_EQ(Printer.Jobs().size(), 1u);
    const Vaqprint_ns::TRecordedJob& Page = Printer.Jobs()[0];
    EXPECT_EQ(Page.Title, u"Studio - TestPage");
    EXPECT_EQ(Page.Orientation, TPrintOrientation::Portrait);
    EXPECT_TRUE(Page.Ended);
    const auto Texts = CallsOf(Page.Pages.at(0), TPrintCallKind::TextOut);
    ASSERT_EQ(Texts.size(), 1u);
    EXPECT_EQ(Texts[0].A, 83);
    EXPECT_EQ(Texts[0].B, 62);
    EXPECT_EQ(Texts[0].Font.Height, 72);
    EXPECT_EQ(Texts[0].Font.Family, Plexor_ns::PrintTitleFont);
    EXPECT_EQ(Texts[0].Text, u"Studio - TestPage");
    EXPECT_EQ(Job.ScaleOffset(), 1); // the lowering was for the page only

    // At offset 120 the test page has the scale of any printout at offset 0.
    TVAQRecordingPrinter At120;
    TPrintout Test(At120, Project.get(), {Plexor_ns::TestPageDef()});
    Test.SetScaleOffset(120);
    Test.Print();
    TVAQRecordingPrinter At0;
    Frame(At0, 0, false);
    EXPECT_EQ(CallsOf(At120.Jobs()[0].Pages[0], TPrintCallKind::TextOut)[0].Font.Height,
              CallsOf(At0.Jobs()[0].Pages[0], TPrintCallKind::TextOut).back().Font.Height);

    // A printer that cannot set its orientation keeps its own.
    TVAQRecordingPrinter Fixed(Vaqprint_ns::A4Metrics600(), false, TPrintOrientation::Landscape);
    TPrintout Kept(Fixed, Project.get(), {Plexor_ns::TestPageDef()});
    Kept.Print();
    ASSERT_EQ(Fixed.Jobs().size(), 1u);
    EXPECT_EQ(Fixed.Jobs()[0].Orientation, TPrintOrientation::Landscape);
}

TEST_F(Printout, OneJobPerDeviceAndPrintoutWithTheTalkbackMatrixOnlyForItsDevice) {
    Project->Global.Matrix = D2;
    for (int32_t Kind : {1, 2, 12})
        Plexor_ns::SetPrintoutRoutine(Kind, &FramePage);
    TPrintProject Other;
    auto* Stranger = new TCat(&Other, 5); // no device: skipped
    std::vector<IBlockObject*> Devices{D1, Stranger, D2};
    const std::vector<TPrintoutDef> Printouts = {
        {u"DSP Core", 1, true},
        {u"Talkback Matrix", 12, false},
        {u"Audio Configuration", 2, true},
        {u"Missing 5", 5},
        {u"Missing 10", 10},
        {u"Missing 11", 11},
        {u"Missing 13", 13},
    };
    TPrintout Job(Printer(), Project.get(), &Devices, Printouts);
    Job.Print();
    std::vector<std::u16string> Titles;
    for (const auto& Made : FPrinter.Jobs()) {
        Titles.push_back(Made.Title);
        EXPECT_TRUE(Made.Ended);
    }
    const UnicodeString N1 = TPrintout::DeviceName(D1), N2 = TPrintout::DeviceName(D2);
    EXPECT_EQ(Titles, (std::vector<std::u16string>{
                          u"Studio - " + N1 + u" - DSP Core", u"Studio - " + N1 + u" - Audio Configuration",
                          u"Studio - " + N2 + u" - DSP Core", u"Studio - " + N2 + u" - Talkback Matrix",
                          u"Studio - " + N2 + u" - Audio Configuration"}));
    delete Stranger;
}

TEST_F(Printout, AThrowingRoutineAbortsItsJobAndEndsTheRun) {
    Plexor_ns::SetPrintoutRoutine(1, &FramePage);
    Plexor_ns::SetPrintoutRoutine(2, [](TPrintout& Job) {
        Job.BeginDoc(false, UnicodeString());
        Job.PrintPageFrame(u"half");
        throw std::runtime_error("out of paper");
    });
    std::vector<IBlockObject*> Devices{D1, D2};
    TPrintout Job(Printer(), Project.get(), &Devices, {{u"DSP Core", 1}, {u"Audio", 2}, {u"GPIO", 1}});
    EXPECT_THROW(
        try { Job.Print(); } catch (const std::runtime_error& Error) {
            EXPECT_STREQ(Error.what(), "out of paper");
            throw;
        },
        std::runtime_error);
    ASSERT_EQ(FPrinter.Jobs().size(), 2u);
    EXPECT_TRUE(FPrinter.Jobs()[0].Ended);
    EXPECT_TRUE(FPrinter.Jobs()[1].Aborted);
    EXPECT_FALSE(FPrinter.Printing());
}

TEST_F(Printout, StartLogsTheDeviceValuesAndAPageWithoutSizeIsRefused) {
    vaqtest::TLogCapture Log(0x405);
    Vaqprint_ns::TPrinterMetrics M = Vaqprint_ns::A4Metrics600();
    M.PhysicalOffsetX = 30;
    M.PhysicalOffsetY = 40;
    M.HorzRes = 4900;
    M.VertRes = 6936;
    TVAQRecordingPrinter Offsets(M);
    TPrintout Job(Offsets, Project.get(), {Plexor_ns::TestPageDef()});
    Job.Print();
    const auto Lines = Log.With(u"TPrintout::BeginDoc printer values from devicecontext");
    ASSERT_EQ(Lines.size(), 1u);
    EXPECT_NE(Lines[0].find(u"pyh-total-H/W = 7016/4960, phy-res-H/W = 6936/4900, phy-ofst-Y/X = 40/30, "
                            u"phy-H/W-calc = 7016/4960; Printer-page-H/W = 6936/4900; size in mm H/W(297,210)"),
              std::u16string::npos)
        << UnicodeString(Lines[0]).ToUtf8();

    // A kind without routine: one line, nothing printed.
    std::vector<IBlockObject*> Devices{D1};
    TPrintout None(Printer(), Project.get(), &Devices, {{u"Nothing yet", 3}});
    None.Print();
    EXPECT_TRUE(FPrinter.Jobs().empty());
    EXPECT_EQ(Log.With(u"TPrintout::Print - kind 3 not available").size(), 1u);

    // The dots per inch are the device's own, also where it reports no size in millimetres.
    Vaqprint_ns::TPrinterMetrics NoMillimetres = M;
    NoMillimetres.VertSize = 0;
    NoMillimetres.HorzSize = 0;
    NoMillimetres.DpiY = 300;
    TVAQRecordingPrinter Sizeless(NoMillimetres);
    TPrintout Dpi(Sizeless, Project.get(), {Plexor_ns::TestPageDef()});
    Dpi.BeginDoc(false, u"dpi");
    EXPECT_DOUBLE_EQ(Dpi.PrinterDpi(), 300.0);
    Dpi.EndDoc();

    // Pages of no or negative size: refused before a job opens, also with the largest offsets.
    for (int32_t Size : {0, -4960}) {
        for (int32_t Offset : {INT_MIN, 0, INT_MAX}) {
            Vaqprint_ns::TPrinterMetrics Bad = Vaqprint_ns::A4Metrics600();
            Bad.PhysicalWidth = Size;
            Bad.HorzRes = Size;
            TVAQRecordingPrinter Empty(Bad);
            TPrintout Refused(Empty, Project.get(), {Plexor_ns::TestPageDef()});
            Refused.SetScaleOffset(Offset);
            try {
                Refused.Print();
                ADD_FAILURE() << "a page of " << Size << " was printed";
            } catch (const std::runtime_error& Error) {
                EXPECT_STREQ(Error.what(), "The printer reports no page size");
            }
            EXPECT_TRUE(Empty.Jobs().empty());
        }
    }
}

TEST_F(Printout, OddTitlesAndNamesAreDrawnAsTheyAre) {
    UnicodeString Odd = u"../a/b\\c\x01..";
    Odd.push_back(char16_t(0xDC00)); // a lone surrogate
    Odd += UnicodeString(64 * 1024, u'z');
    Project->SetLabel(Odd);
    D1->SetLabel(Odd);
    Plexor_ns::SetPrintoutRoutine(1, &FramePage);
    Plexor_ns::TPrintoutTitleInfo Info;
    Info.Address[0] = UnicodeString(64 * 1024, u'a');
    Info.Address[1] = UnicodeString(u"with\0nul", 8);
    std::vector<IBlockObject*> Devices{D1};
    TPrintout Job(FPrinter, Project.get(), &Devices, {{u"DSP Core", 1, true}});
    Job.SetTitleInfo(Info);
    Job.Print();
    ASSERT_EQ(FPrinter.Jobs().size(), 1u);
    // The title holds whatever the project's and the device's labels keep.
    const UnicodeString Title = FPrinter.Jobs()[0].Title;
    EXPECT_EQ(Title, Job.ProjectTitle() + u" - " + TPrintout::DeviceName(D1) + u" - DSP Core");
    const auto Texts = CallsOf(FPrinter.Jobs()[0].Pages[0], TPrintCallKind::TextOut);
    ASSERT_GE(Texts.size(), 2u);
    EXPECT_EQ(Texts[0].Text.size(), 64u * 1024u);
    EXPECT_EQ(Texts[1].Text, UnicodeString(u"with\0nul", 8));
}

} // namespace

} // namespace printouttests
