// The printout job's page frame: 200 frames with their title blocks drawn by the job on the recording printer, against
// recording the same primitives directly; and into a PDF file at 600 dpi through the PDF printer (its file written
// through the safe writer at the job's end), against a bare QPdfWriter writing a file with the same primitives. Both
// on the thread's CPU clock, the sides in turn in every round (Qt off-screen).
#include "Alternate.h"

#include "Components/Controls/Core/Printers/VAQRecordingPrinter.h"
#include "Components/Controls/Qt/Forms/VAQQtText.h"
#include "Components/Controls/Qt/Printers/VAQQtPrinters.h"
#include "Platform/Messages.h"
#include "Platform/Threads.h"
#include "Plexor/Printout/Printout.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <QApplication>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

namespace {

using namespace Vaqprint_ns;

constexpr int Pages = 200;

// The title block's address and date.
Plexor_ns::TPrintoutTitleInfo TitleInfo() {
    Plexor_ns::TPrintoutTitleInfo Info;
    Info.Address = {u"VAQ Audio", u"Street 1", u"12345 Town", u"", u"Phone", u"Mail"};
    Info.Clock = [] { return Platform::EncodeDateTime({2026, 1, 2}); };
    return Info;
}

// Frames on the printer, one job of 200 pages.
void PrintFrames(IVAQPrinter& Printer) {
    Plexor_ns::TPrintout Job(Printer, nullptr, {Plexor_ns::TestPageDef()});
    Job.SetTitleInfo(TitleInfo());
    Job.BeginDoc(false, u"Frames");
    for (int Page = 0; Page < Pages; ++Page) {
        if (Page > 0)
            Printer.NewPage();
        Job.PrintPageFrame(u"DSP Core");
    }
    Job.EndDoc();
}

// One frame's calls as the recording printer keeps them.
std::vector<TPrintCall> OneFrame() {
    TVAQRecordingPrinter Printer;
    Plexor_ns::TPrintout Job(Printer, nullptr, {Plexor_ns::TestPageDef()});
    Job.SetTitleInfo(TitleInfo());
    Job.BeginDoc(false, u"Frames");
    Job.PrintPageFrame(u"DSP Core");
    Job.EndDoc();
    return Printer.Jobs()[0].Pages[0];
}

// The calls made again on a canvas.
void Replay(IVAQPrintCanvas& Canvas, const std::vector<TPrintCall>& Calls) {
    for (const TPrintCall& C : Calls)
        switch (C.Kind) {
        case TPrintCallKind::Pen:
            Canvas.SetPen(C.A, C.B);
            break;
        case TPrintCallKind::Brush:
            Canvas.SetBrush(C.A, C.B != 0);
            break;
        case TPrintCallKind::Font:
            Canvas.SetFont(C.Font);
            break;
        case TPrintCallKind::Background:
            Canvas.SetBackgroundMode(C.A != 0 ? TBackgroundMode::Transparent : TBackgroundMode::Opaque);
            break;
        case TPrintCallKind::Rectangle:
            Canvas.Rectangle(C.A, C.B, C.C, C.D);
            break;
        case TPrintCallKind::MoveTo:
            Canvas.MoveTo(C.A, C.B);
            break;
        case TPrintCallKind::LineTo:
            Canvas.LineTo(C.A, C.B);
            break;
        case TPrintCallKind::TextOut:
            Canvas.TextOut(C.A, C.B, C.Text);
            break;
        default:
            break;
        }
}

void BM_FrameRecording(benchmark::State& State) {
    const std::vector<TPrintCall> Calls = OneFrame();
    BenchAlternate::Run(
        State, "200 frames, recording printer",
        [] {
            TVAQRecordingPrinter Printer;
            PrintFrames(Printer);
            benchmark::DoNotOptimize(Printer.Jobs().size());
        },
        [&] {
            TVAQRecordingPrinter Printer;
            Printer.BeginDoc();
            for (int Page = 0; Page < Pages; ++Page) {
                if (Page > 0)
                    Printer.NewPage();
                Replay(Printer.Canvas(), Calls);
            }
            Printer.EndDoc();
            benchmark::DoNotOptimize(Printer.Jobs().size());
        });
}
BENCHMARK(BM_FrameRecording)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);

void BM_FramePdf(benchmark::State& State) {
    const std::vector<TPrintCall> Calls = OneFrame();
    QTemporaryDir Folder;
    const std::filesystem::path Out = Folder.path().toStdString();
    // The fonts as the canvas makes them, ready before the rounds as the canvas keeps them.
    std::vector<std::pair<TPrintFont, QFont>> Fonts;
    for (const TPrintCall& C : Calls)
        if (C.Kind == TPrintCallKind::Font)
            Fonts.emplace_back(C.Font, CellHeightFont(C.Font));
    BenchAlternate::Run(
        State, "200 frames, PDF at 600 dpi",
        [&] {
            TVAQPdfPrinter Printer;
            Printer.SetFolder(Out);
            PrintFrames(Printer);
            std::filesystem::remove(Printer.LastFile());
        },
        [&] {
            const QString File = QString::fromStdString((Out / "bare.pdf").string());
            QPdfWriter Writer(File);
            Writer.setResolution(600);
            Writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
            QPainter Painter(&Writer);
            Painter.setPen(QPen(Qt::black, 1));
            Painter.setBrush(Qt::white);
            QPoint At;
            QFont Font = Fonts.empty() ? QFont() : Fonts[0].second;
            int Ascent = QFontMetrics(Font, &Writer).ascent();
            for (int Page = 0; Page < Pages; ++Page) {
                if (Page > 0)
                    Writer.newPage();
                for (const TPrintCall& C : Calls)
                    switch (C.Kind) {
                    case TPrintCallKind::Font:
                        for (const auto& [Key, Made] : Fonts)
                            if (Key == C.Font)
                                Font = Made;
                        Painter.setFont(Font);
                        Ascent = QFontMetrics(Font, &Writer).ascent();
                        break;
                    case TPrintCallKind::Rectangle:
                        Painter.drawRect(QRect(C.A, C.B, C.C - C.A - 1, C.D - C.B - 1));
                        break;
                    case TPrintCallKind::MoveTo:
                        At = QPoint(C.A, C.B);
                        break;
                    case TPrintCallKind::LineTo:
                        Painter.drawLine(At, QPoint(C.A, C.B));
                        At = QPoint(C.A, C.B);
                        break;
                    case TPrintCallKind::TextOut:
                        Painter.drawText(QPoint(C.A, C.B + Ascent), Vaqforms_ns::ToQString(C.Text));
                        break;
                    default:
                        break;
                    }
            }
            Painter.end();
            std::filesystem::remove(Out / "bare.pdf");
        });
}
BENCHMARK(BM_FramePdf)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    Platform::SetMainThread();
    Vaqinfo_ns::TVAQInfoSettings Settings;
    Settings.filter = 0;
    Vaqinfo_ns::InfoFormatter().Start(Settings);
    QApplication App(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    BenchAlternate::PrintRatios("The printout's page frame");
    Vaqinfo_ns::InfoFormatter().Stop();
    return 0;
}
