// Benchmarks of the DSP fitting view over a console of 64 DSPs and 4,000 processings: building every row of the tree
// and the CSV text against summing the same figures with the shared use and formatting the same lines in a plain loop
// (target: within 1.5x); drawing the graph into an image against drawing the same bars, frames and texts with a bare
// painter (target: within 1.5x). Qt runs off-screen.
#include "Alternate.h"
#include "Platform/Encoding.h"
#include "Plexor/EditorFrames/Core/tests/FittingTestSource.h"
#include "Plexor/EditorFrames/Qt/FittingTreeFrm.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>

namespace {

using namespace Editorframes_ns;
using namespace fittingtest;

// 8 modules of 8 DSPs; 4,000 processings spread over them, every tenth with two sub-processings.
void MakeLargeConsole(TTestFitSource& Source) {
    for (int D = 0; D < 64; ++D)
        Source.AddDSP(u"Card DSP", Res(200, 200000, 100000, 50000, 50000, 64, 64));
    for (int P = 0; P < 4000; ++P) {
        TTestBlock* Block = Source.AddProc(Source.DSPs[static_cast<size_t>(P % 64)], u"Proc", P, u"EQ 4-band", P % 7,
                                           Res(1, 40, 20, 10, 10, 1, 1));
        if (P % 10 == 0)
            for (int S = 0; S < 2; ++S)
                Source.AddProc(Block, u"Sub", S, u"Line", 0, Res(0, 5, 0, 1, 1, 0, 0));
    }
    Source.Modules = std::vector<int32_t>(8, 8);
}

// The plain loop: per DSP its capacity, free and used figures, per processing its (shared) use, one line each.
std::string PlainCSV(TTestFitSource& Source) {
    std::string Text = "Hierarchy;Name;OrderID;Count;Cycles;SDRAM;PMEM;DMEM;Ch In; Ch Out;\n";
    const auto Line = [&Text](int Level, const UnicodeString& Label, const UnicodeString& Name, int Order,
                              const TDSPResource& R) {
        Text += "'" + std::string(static_cast<size_t>(Level), '+') + " " + Platform::Utf16ToCp1252(Label) + ";" +
                Platform::Utf16ToCp1252(Name) + ";" + std::to_string(Order) + ";";
        for (int C : {4, 3, 2, 0, 1, 6, 7})
            Text += std::to_string(R.GetValue(C)) + ";";
        Text += "\n";
    };
    for (int D = 0; D < Source.DSPCount(); ++D) {
        TFitBlock DSP = Source.DSP(D);
        Line(0, Source.DSPLabel(D), Source.BlockName(DSP), 0, Source.Capacity(DSP));
        Line(1, u"Available", Source.BlockName(DSP), 0, Source.Available(DSP));
        Line(1, u"Processings", Source.BlockName(DSP), 0, Source.Used(DSP));
        Pxd_ns::TDSPChargedTypes Charged;
        for (int K = 0; K < Source.SubCount(DSP); ++K) {
            TFitBlock Block = Source.Sub(DSP, K);
            const bool Parent = Source.SubCount(Block) > 0;
            Line(2, Source.FunctionLabel(Block), Source.BlockName(Block), Source.OrderID(Block),
                 Parent ? Source.Used(Block) : Source.UsedShared(Block, Charged));
            for (int S = 0; S < Source.SubCount(Block); ++S) {
                TFitBlock Sub = Source.Sub(Block, S);
                Line(3, Source.FunctionLabel(Sub), Source.BlockName(Sub), Source.OrderID(Sub),
                     Source.UsedShared(Sub, Charged));
            }
        }
    }
    return Text;
}

void BM_RowsAndCSV(benchmark::State& State) {
    TTestFitSource Source;
    MakeLargeConsole(Source);
    size_t Bytes = 0;
    BenchAlternate::Run(
        State, "rows and CSV of 64 DSPs, 4,000 processings / plain loop",
        [&] { Bytes = FitCSVText(FitCaptions(7), BuildFitRows(Source)).size(); },
        [&] { benchmark::DoNotOptimize(PlainCSV(Source).size()); });
    State.counters["bytes"] = static_cast<double>(Bytes);
}
BENCHMARK(BM_RowsAndCSV)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_Graph(benchmark::State& State) {
    TTestFitSource Source;
    MakeLargeConsole(Source);
    const std::vector<TProcDrawInfo> Records = BuildDrawRecords(Source);
    const int Width = 800;
    BenchAlternate::Run(
        State, "graph of 64 DSPs, 4,000 processings / bare painter",
        [&] {
            TFitGraphStyle Style;
            Style.Width = Width;
            const TFitPicture Picture = BuildFitPicture(&Source, Records, {}, Style);
            QImage Image(Width, Picture.Height, QImage::Format_RGB32);
            QPainter Painter(&Image);
            for (const TFitDrawOp& Op : Picture.Ops) {
                Painter.setPen(QColor::fromRgb(Op.Colour));
                if (Op.Kind == TFitDrawOp::Fill)
                    Painter.fillRect(QRect(QPoint(Op.X1, Op.Y1), QPoint(Op.X2 - 1, Op.Y2 - 1)),
                                     QColor::fromRgb(Op.Colour));
                else if (Op.Kind == TFitDrawOp::Line)
                    Painter.drawLine(Op.X1, Op.Y1, Op.X2 - 1, Op.Y2);
                else if (Op.Kind == TFitDrawOp::Frame)
                    Painter.drawRect(QRect(QPoint(Op.X1, Op.Y1), QPoint(Op.X2 - 1, Op.Y2 - 1)));
                else
                    Painter.drawText(Op.X1, Op.Y1 + 12, QString::fromStdU16String(Op.Caption));
            }
        },
        [&] {
            const int Height = 15 * 8 * (3 + 6 * 8);
            QImage Image(Width, Height, QImage::Format_RGB32);
            QPainter Painter(&Image);
            Painter.fillRect(0, 0, Width, Height, QColor(240, 240, 240));
            const double Full = Width - 220;
            const int Counters[5] = {0, 1, 2, 3, 4};
            for (size_t K = 0; K < Records.size(); ++K) {
                const TProcDrawInfo& R = Records[K];
                const int First = static_cast<int>(R.ModuleIndex) * 51 + 3 + 6 * static_cast<int>(R.DSPInModule);
                for (int I = 0; I < 5; ++I) {
                    const double Scale = Full / R.Capacity.GetValue(Counters[I]);
                    const double XS = 150 + Scale * R.Start.GetValue(Counters[I]);
                    const int X1 = static_cast<int>(std::lround(XS));
                    const int X2 = static_cast<int>(std::lround(XS + Scale * R.Used.GetValue(Counters[I])));
                    for (int L = 0; L < 14; ++L) {
                        Painter.setPen(
                            QColor::fromRgb(FitScaleRGB(K % 2 ? 0x40C440 : 0x84B0F8, FitGradientOffset(L, 14))));
                        Painter.drawLine(X1, 15 * (First + I) + L, X2 - 1, 15 * (First + I) + L);
                    }
                }
            }
            static const char* const Captions[5] = {"PM", "DM", "SD-RAM", "Ticks", "Count"};
            for (int M = 0; M < 8; ++M) {
                const int Top = 15 * 51 * M;
                Painter.fillRect(10, Top, 130, 15 * 50, QColor(192, 192, 192));
                Painter.setPen(Qt::black);
                Painter.drawText(15, Top + 17, QStringLiteral("Slot 3"));
                for (int Row = 0; Row < 2 + 8 * 5; ++Row) {
                    const int Y = Top + 15 * (Row < 2 ? Row : 3 + (Row - 2) / 5 * 6 + (Row - 2) % 5);
                    Painter.setPen(Qt::black);
                    Painter.drawText(155, Y + 12,
                                     Row < 2 ? QStringLiteral("Channels In")
                                             : QString::fromLatin1(Captions[(Row - 2) % 5]));
                    Painter.setPen(QColor(192, 192, 192));
                    Painter.drawRect(150, Y, static_cast<int>(Full) - 1, 13);
                }
            }
        });
}
BENCHMARK(BM_Graph)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication App(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    BenchAlternate::PrintRatios("DSP fitting view, measured over baseline");
    return 0;
}
