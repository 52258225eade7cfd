// The unit painter's store: 100,000 commands stored with indexing into 20,000 item groups, then 100,000 lookups,
// against pushing the same commands into a std::deque and looking the same keys up in a std::map, in the same run.
// Its drawing: one full redraw of a unit of 2,000 ports (RJ45, XLR3, connectors, keys, texts) into 1920 x 1080 at
// zoom 0.5 and 0.3, caches warm, against drawing the same primitives with a bare QPainter on a QImage; the first pass
// and a PaintTo-sized redraw into 4960 x 3508 are printed too.
// Its hit test: the best cell action under the pointer for 2,000 mouse moves over a view of 10,000 actions, against a
// plain reverse loop over the same rectangles doing the same inclusive test; the cost per move is printed.
#include "Alternate.h"

#include "Components/VAQPXControls/Core/VAQUnitPainter/UPCmdStorage.h"
#include "Components/VAQPXControls/Core/VAQUnitPainter/UPDrawing.h"
#include "Components/VAQPXControls/Core/VAQUnitPainter/UPHitTest.h"
#include "Components/VAQPXControls/Qt/VAQUnitPainter/UPQtCanvas.h"

#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPolygonF>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <deque>
#include <map>
#include <memory>
#include <vector>

namespace {

using namespace Pxd_ns;

constexpr uint32_t kCommands = 100000;
constexpr uint32_t kItems = 20000;

const std::vector<TPaintCmd>& Commands() {
    static const std::vector<TPaintCmd> List = [] {
        std::vector<TPaintCmd> Out;
        Out.reserve(kCommands);
        for (uint32_t I = 0; I < kCommands; ++I) {
            TPaintCmd& Cmd = Out.emplace_back();
            Cmd.SetCmdType(2);
            Cmd.UnitAddr = TUnitItemAddr(7, 0);
            Cmd.PortInfo = TUnitItemAddr(7, static_cast<uint16_t>(I % kItems + 1));
            Cmd.X2 = 10;
            Cmd.Y2 = 10;
        }
        return Out;
    }();
    return List;
}

void BM_StoreAndFind(benchmark::State& State) {
    const std::vector<TPaintCmd>& Source = Commands();
    std::unique_ptr<TPaintCmdStorage> Store;
    std::unique_ptr<std::deque<TPaintCmd>> Plain;
    std::unique_ptr<std::map<uint32_t, TPaintCmd*>> Index;
    size_t Found = 0;
    auto Measured = [&] {
        Store = std::make_unique<TPaintCmdStorage>();
        for (const TPaintCmd& Cmd : Source)
            Store->StorePaintCmd(UnitItemKey(Cmd.PortInfo), Cmd, true);
        for (const TPaintCmd& Cmd : Source)
            Found += Store->FindCmd(UnitItemKey(Cmd.PortInfo), ipaLink, Cmd.RefAddr, Cmd.EmbedAddr) != EmptyPaintCmd();
    };
    auto Baseline = [&] {
        Plain = std::make_unique<std::deque<TPaintCmd>>();
        Index = std::make_unique<std::map<uint32_t, TPaintCmd*>>();
        for (const TPaintCmd& Cmd : Source)
            Index->try_emplace(UnitItemKey(Cmd.PortInfo), &Plain->emplace_back(Cmd));
        for (const TPaintCmd& Cmd : Source)
            Found += Index->find(UnitItemKey(Cmd.PortInfo)) != Index->end();
    };
    // The containers of the last round go before the next, untimed.
    auto Prepare = [&] {
        Store.reset();
        Plain.reset();
        Index.reset();
    };
    BenchAlternate::Run(State, "store 100k + find 100k", 0, Measured, Baseline, Prepare);
    Prepare();
    if (Found != size_t{2} * kCommands * State.iterations())
        State.SkipWithError("a lookup missed");
}
BENCHMARK(BM_StoreAndFind)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);

// ---- drawing

constexpr int kPorts = 2000;
constexpr double kScreenScale = 96.0 / 254.0;

// 2,000 ports in a grid of 50 columns: RJ45, XLR3, connector, key and text in turn.
TPaintCmdStorage& UnitStore() {
    static TPaintCmdStorage Store;
    static bool Filled = false;
    if (Filled)
        return Store;
    Filled = true;
    const TUnitItemAddr Unit(1, 0);
    for (int I = 0; I < kPorts; ++I) {
        TPaintCmd Cmd;
        const uint32_t Kinds[] = {9, 16, 18, 11, 14};
        const uint32_t Kind = Kinds[I % 5];
        Cmd.SetCmdType(Kind);
        Cmd.X1 = 120.0f + 200.0f * static_cast<float>(I % 50);
        Cmd.Y1 = 100.0f + 140.0f * static_cast<float>(I / 50);
        Cmd.PColor = 0xFF202020;
        Cmd.BColor = 0xFF20A020 + static_cast<uint32_t>(I % 7) * 0x10;
        Cmd.UnitAddr = Unit;
        Cmd.PortInfo = TUnitItemAddr(1, static_cast<uint16_t>(I + 1));
        Cmd.PaintOrder = static_cast<uint32_t>(I + 1);
        if (Kind == 16)
            Cmd.X2 = 180;
        if (Kind == 18)
            Cmd.X2 = 80;
        if (Kind == 11) {
            Cmd.KeyDrawInfo = std::make_unique<TKeyDrawInfo>();
            Cmd.KeyDrawInfo->Width = 160;
            Cmd.KeyDrawInfo->Height = 100;
            Cmd.KeyDrawInfo->Text.Assign(u"K", u'|');
        }
        if (Kind == 14) {
            Cmd.Text = UnicodeString::FromUtf8("Port " + std::to_string(I));
            Cmd.X2 = 180;
            Cmd.Y2 = 40;
        }
        Store.StorePaintCmd(UnitItemKey(Unit), Cmd, true);
    }
    Store.SetUnitGroup(UnitItemKey(Unit), nullptr);
    return Store;
}

// The painter's drawing of the store into the image at the zoom.
void PainterPass(QImage& Image, double Zoom, TPaintCmdListContext& C) {
    C.Scale = static_cast<float>(kScreenScale * Zoom);
    C.Zoom = static_cast<float>(Zoom);
    C.HighQuality = Zoom >= 0.4;
    C.ViewWidth = Image.width();
    C.ViewHeight = Image.height();
    QPainter Painter(&Image);
    TUPQtCanvas Canvas(Painter, QStringLiteral("DejaVu Sans"), C.HighQuality);
    Canvas.Clear(0xFFFFFFFF);
    Canvas.Scale(C.Scale, C.Scale);
    PaintCmdList(C, UnitItemKey(TUnitItemAddr(1, 0)), Canvas, 0, 0);
}

QColor Q(uint32_t Argb) {
    return QColor::fromRgba(Argb);
}

QPen BarePen(uint32_t Argb, double Width, double Scale) {
    QPen Pen(Q(Argb));
    if (Width * Scale < 1) {
        Pen.setWidth(0);
        Pen.setCosmetic(true);
    } else {
        Pen.setWidthF(Width);
    }
    return Pen;
}

// The same primitives with a bare QPainter: shapes, colours, pens, gradients and texts.
void BarePass(QImage& Image, double Zoom) {
    const double S = kScreenScale * Zoom;
    const bool Detail = Zoom >= 0.4;
    QPainter P(&Image);
    P.setRenderHint(QPainter::Antialiasing, Detail);
    P.setRenderHint(QPainter::TextAntialiasing, true);
    P.fillRect(Image.rect(), Qt::white);
    P.scale(S, S);
    QFont Font(QStringLiteral("DejaVu Sans"));
    for (const TPaintCmd& Cmd : UnitStore().GetCommands()) {
        const double X = Cmd.X1, Y = Cmd.Y1;
        const QBrush Fill(Q(Cmd.BColor));
        const QPen Outline = BarePen(Cmd.PColor, 1, S);
        switch (Cmd.CmdType) {
        case 9: {
            P.setPen(BarePen(0xFF000000, 1, S));
            P.setBrush(Fill);
            P.drawRect(QRectF(X - 80, Y - 65, 160, 130));
            P.setPen(Qt::NoPen);
            P.setBrush(Q(0xFF404040));
            P.drawPolygon(QPolygonF({{X - 27, Y + 50},
                                     {X - 27, Y + 35},
                                     {X - 65, Y + 35},
                                     {X - 65, Y - 45},
                                     {X + 65, Y - 45},
                                     {X + 65, Y + 35},
                                     {X + 27, Y + 35},
                                     {X + 27, Y + 50}}));
            P.setBrush(Q(0xFF004000));
            P.drawRect(QRectF(X - 75, Y + 40, 40, 20));
            P.drawRect(QRectF(X + 35, Y + 40, 40, 20));
            P.setPen(BarePen(0xFFF0E01E, 1, S));
            for (int I = 0; I < 8; ++I)
                P.drawLine(QPointF(X - 33 + 10 * I, Y - 45), QPointF(X - 33 + 10 * I, Y - 35));
            break;
        }
        case 16: {
            P.setPen(Qt::NoPen);
            P.setBrush(Fill);
            P.drawEllipse(QPointF(X, Y), Cmd.X2 / 2, Cmd.X2 / 2);
            QLinearGradient G(QPointF(X - 200, Y - 200), QPointF(X + 200, Y + 200));
            G.setColorAt(0, Q(0xFF262626));
            G.setColorAt(1, Q(0xFF191919));
            P.setBrush(G);
            P.drawEllipse(QPointF(X, Y), 200, 200);
            P.setBrush(Fill);
            P.drawEllipse(QPointF(X, Y), 192, 192);
            break;
        }
        case 18:
            P.setPen(Outline);
            P.drawLine(QPointF(X, Y), QPointF(X + Cmd.X2, Y));
            P.setBrush(Fill);
            P.drawEllipse(QPointF(X + Cmd.X2 + 100, Y), 100, 100);
            break;
        case 11:
            P.fillRect(QRectF(X - 80, Y - 50, 160, 100), Q(Cmd.BColor));
            Font.setPixelSize(16);
            P.setFont(Font);
            P.setPen(Q(0xFF000000));
            P.drawText(QRectF(X - 80, Y - 50, 160, 100), Qt::AlignCenter, QStringLiteral("K"));
            P.setPen(Outline);
            P.setBrush(Qt::NoBrush);
            P.drawRect(QRectF(X - 80, Y - 50, 160, 100));
            break;
        case 14: {
            P.save();
            P.resetTransform();
            Font.setPixelSize(std::max(1, static_cast<int>(std::lround(Cmd.Y2 * S))));
            P.setFont(Font);
            P.setPen(Q(Cmd.BColor));
            P.drawText(QRectF(X * S, Y * S, Cmd.X2 * S, 1.5 * Cmd.Y2 * S),
                       Qt::AlignCenter | Qt::TextSingleLine | Qt::TextDontClip,
                       QString::fromUtf16(Cmd.Text.data(), Cmd.Text.Length()));
            P.restore();
            break;
        }
        default:
            break;
        }
    }
}

void BM_Redraw(benchmark::State& State, double Zoom, const char* Name) {
    QImage Painted(1920, 1080, QImage::Format_RGB32), Bare(1920, 1080, QImage::Format_RGB32);
    std::vector<TUPCellAction> Actions;
    TPaintCmdListContext C(nullptr, nullptr, &UnitStore(), nullptr);
    C.SelectableTypes = 0xFF;
    C.ConCircleWidth = 200;
    C.ChangeFlags = ulcZoom;
    PainterPass(Painted, Zoom, C); // the first pass builds the caches
    C.ChangeFlags = 0;
    BenchAlternate::Run(
        State, Name, [&] { PainterPass(Painted, Zoom, C); }, [&] { BarePass(Bare, Zoom); });
}
BENCHMARK_CAPTURE(BM_Redraw, z050, 0.5, "redraw 2,000 ports 1920x1080 z0.5")
    ->UseManualTime()
    ->Iterations(15)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Redraw, z030, 0.3, "redraw 2,000 ports 1920x1080 z0.3")
    ->UseManualTime()
    ->Iterations(15)
    ->Unit(benchmark::kMillisecond);

// ---- hit test

constexpr int kActions = 10000;
constexpr int kMoves = 2000;

// 10,000 click areas of 18 x 18 pixels in a grid of 100 columns over 2,000 x 2,000 pixels (every 20 pixels), each
// with its own command; the moves cross the view on a diagonal path, most of them on an area.
struct TBenchHitView {
    std::vector<TPaintCmd> Cmds = std::vector<TPaintCmd>(kActions);
    std::vector<TUPCellAction> Actions;
    std::vector<Platform::TPoint> Moves;
    TBenchHitView() {
        Actions.reserve(kActions);
        for (int I = 0; I < kActions; ++I) {
            TPaintCmd& Cmd = Cmds[static_cast<size_t>(I)];
            Cmd.SetCmdType(9);
            Cmd.IAType = ipaLink;
            TUPCellAction& Action = Actions.emplace_back();
            const int32_t Left = 20 * (I % 100), Top = 20 * (I / 100);
            Action.Area = {Left, Top, Left + 17, Top + 17};
            Action.ActionType = caClick;
            Action.Cmd = &Cmd;
            Action.TurnedHit = 0; // as the drawing registers a plain area
        }
        for (int I = 0; I < kMoves; ++I)
            Moves.push_back({(I * 7) % 2000, (I * 13) % 2000});
    }
};

void BM_FindBestAction(benchmark::State& State) {
    TBenchHitView View;
    size_t Hits = 0, PlainHits = 0;
    TUPCellAction Found;
    auto Measured = [&] {
        for (const Platform::TPoint& P : View.Moves)
            Hits += UPFindBestAction(View.Actions, P.x, P.y, caClick, 0xFF, Found) ? 1 : 0;
    };
    auto Baseline = [&] {
        for (const Platform::TPoint& P : View.Moves)
            for (auto It = View.Actions.rbegin(); It != View.Actions.rend(); ++It) {
                const Platform::TRect& R = It->Area;
                if (P.x >= R.left && P.x <= R.right && P.y >= R.top && P.y <= R.bottom) {
                    ++PlainHits;
                    break;
                }
            }
    };
    BenchAlternate::Run(State, "FindBestAction 10k actions", Measured, Baseline);
    if (Hits != PlainHits)
        State.SkipWithError("the two searches found different actions");
    const BenchAlternate::TPair& Pair = BenchAlternate::Pairs()["FindBestAction 10k actions"];
    State.counters["us_per_move"] = BenchAlternate::Median(Pair.MeasuredRounds) * 1e6 / kMoves;
}
BENCHMARK(BM_FindBestAction)->UseManualTime()->Iterations(21)->Unit(benchmark::kMillisecond);

// The first pass (caches cold) and a print-sized redraw, each timed once.
void PrintFirstPassAndPrint() {
    QImage Image(1920, 1080, QImage::Format_RGB32);
    TPaintCmdListContext C(nullptr, nullptr, &UnitStore(), nullptr);
    C.SelectableTypes = 0xFF;
    C.ConCircleWidth = 200;
    C.ChangeFlags = ulcZoom;
    const double First = BenchAlternate::Seconds([&] { PainterPass(Image, 0.5, C); });
    QImage Page(4960, 3508, QImage::Format_RGB32);
    C.ChangeFlags = ulcViewArea;
    const double Print = BenchAlternate::Seconds([&] { PainterPass(Page, 1.6, C); });
    std::printf("  first pass (caches cold) 1920x1080 z0.5: %.2f ms; print 4960x3508: %.2f ms\n", First * 1e3,
                Print * 1e3);
}

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication App(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    BenchAlternate::PrintRatios("store + FindCmd / (std::deque + std::map), target 2x; painter / bare QPainter, "
                                "target 1.3x; FindBestAction / reverse loop, target 1.5x");
    if (const auto Found = BenchAlternate::Pairs().find("FindBestAction 10k actions");
        Found != BenchAlternate::Pairs().end())
        std::printf("  FindBestAction per mouse move over 10,000 actions: %.2f us\n",
                    BenchAlternate::Median(Found->second.MeasuredRounds) * 1e6 / kMoves);
    PrintFirstPassAndPrint();
    benchmark::Shutdown();
    return 0;
}
