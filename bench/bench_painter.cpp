// The unit painter's store: 100,000 commands stored with indexing into 20,000 item groups, then 100,000 lookups,
// against pushing the same commands into a std::deque and looking the same keys up in a std::map, in the same run.
// Its drawing: one full redraw of a unit of 2,000 ports (RJ45, XLR3, connectors, keys, texts) into 1920 x 1080 at
// zoom 0.5 and 0.3, caches warm, against drawing the same primitives with a bare QPainter on a QImage; the first pass
// and a PaintTo-sized redraw into 4960 x 3508 are printed too.
// Its hit test: the best cell action under the pointer for 2,000 mouse moves over a view of 10,000 actions, against a
// plain reverse loop over the same rectangles doing the same inclusive test; the cost per move is printed.
// The unit edit controller's compatible-parts filter: a background run over a browser list of 2,000 parts, each asked
// whether it can be connected to a hub of a device of 200 units, against calling the same connectability test for
// the same parts in a plain loop, both on the process CPU clock, with a mask of every item state and with one that
// has each part's state asked for; the time from a cancel to the run's end is printed. The filter's two threads and
// the plain loop run on one processor: the machine's processors can run the same work at very different speeds from
// one another under the host's load (3.1 ms on one and 6.8 ms on another for the plain loop), which would otherwise
// decide the ratio.
#include "Alternate.h"
#include "BenchDefinitions.h"

#include "Components/Controls/Core/VAQAsynch/VAQAsyncService.h"
#include "Components/VAQPXControls/Core/VAQUnitPainter/UPCmdStorage.h"
#include "Components/VAQPXControls/Core/VAQUnitPainter/UPDrawing.h"
#include "Components/VAQPXControls/Core/VAQUnitPainter/UPHitTest.h"
#include "Components/VAQPXControls/Core/VAQUnitPainter/UnitEditController.h"
#include "Components/VAQPXControls/Qt/VAQUnitPainter/UPQtCanvas.h"

#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPolygonF>

#include "HWDB/DataSet/HWInfoRoot.h"
#include "HWDB/Database/HWInfoDB.h"
#include "HWDB/XMLParser/HWXMLImport.h"
#include "Platform/Messages.h"
#include "VAQData/Core/VAQClassBroker.h"
#include "VAQData/Properties/VAQPropertyInfo.h"
#include "VAQData/VAQDataInit.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Devices/BaseDevice.h"
#include "VAQPXData/IO/IOUnit.h"
#include "VAQPXData/Intf/ModelPorts.h"
#include "VAQPXData/Project/PXClassCreators.h"
#include "VAQPXData/Project/PXHWDBPort.h"
#include "VAQPXData/Project/PXProject.h"

#include <benchmark/benchmark.h>

#include <sched.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <deque>
#include <filesystem>
#include <fstream>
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

// ---- compatible-parts filter

constexpr uint32_t kFilterUnits = 200;
constexpr uint32_t kFilterParts = 2000;
constexpr uint32_t kFilterHubType = 6901, kFilterCardType = 6902;

double ProcessSeconds() {
    timespec Now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &Now);
    return static_cast<double>(Now.tv_sec) + static_cast<double>(Now.tv_nsec) * 1e-9;
}

// The calling thread runs on the processor the filter's benchmark chose the first time, while the object lives; a
// thread it starts meanwhile stays there.
class TOneProcessor {
public:
    TOneProcessor() {
        static const int Chosen = std::max(::sched_getcpu(), 0);
        Pinned = ::sched_getaffinity(0, sizeof(Saved), &Saved) == 0;
        cpu_set_t One;
        CPU_ZERO(&One);
        CPU_SET(Chosen, &One);
        Pinned = Pinned && ::sched_setaffinity(0, sizeof(One), &One) == 0;
    }
    ~TOneProcessor() {
        if (Pinned)
            ::sched_setaffinity(0, sizeof(Saved), &Saved);
    }
    TOneProcessor(const TOneProcessor&) = delete;
    TOneProcessor& operator=(const TOneProcessor&) = delete;

private:
    cpu_set_t Saved{};
    bool Pinned = false;
};

// A browser that offers the parts and keeps the answer.
class TBenchPartsBrowser : public TVAQPartsBrowseViewInterf {
public:
    void SetCompatibleParts(const TPartIDModeIDs& Parts) override {
        Compatible = Parts.size();
        ++Deliveries;
    }
    TPartIDModeIDs GetParts() override { return Parts; }
    void SetCallback(TVAQPartsBrowseViewCBInterf*) override {}
    void ShowError(const UnicodeString&) override {}
    TPartIDModeIDs Parts;
    size_t Compatible = 0;
    int Deliveries = 0;
};

// A project with a device of 200 hubs of four card ports, from parts imported from XML; hub 1 is selected in a unit
// edit controller whose browser offers 2,000 cards, each in a mode of its own. Made once, left to the process's end.
struct TFilterBench {
    TPXProject* Root = nullptr;
    TBaseDevice* Device = nullptr;
    Vaqasync_ns::TVAQAsynchServiceBase* Service = nullptr;
    TVAQUnitEditController* Controller = nullptr;
    TBenchPartsBrowser* Browser = nullptr;
};

TFilterBench& FilterBench() {
    static TFilterBench Made = [] {
        namespace fs = std::filesystem;
        static const std::string Folder = (fs::temp_directory_path() / "bench_painter_parts").string();
        fs::create_directories(Folder + "/defs");
        ::setenv("VAQ_DATA_DIR", Folder.c_str(), 1);
        std::ofstream(Folder + "/defs/master.xml")
            << "<HARDWARE><INFO Version=\"0x0A020000\"/><include>parts.xml</include></HARDWARE>";
        std::ofstream(Folder + "/defs/parts.xml")
            << "<HARDWARE><DEFINES><DEFINE type=\"PartType\" Name=\"FHub\" Value=\"6901\"/>"
               "<DEFINE type=\"PartType\" Name=\"FCard\" Value=\"6902\"/></DEFINES>"
               "<RELATIONS><RELATION key=\"HUBPORT\" terms=\"CARDLINK\"/></RELATIONS><PARTLIST>"
               "<PART typeid=\"6901\" name=\"H\"><PARTMODE ID=\"0\" NAME=\"M\" ACTIVEFCTBLOCKS=\"0\"/>"
               "<FUNCTIONBLOCK ID=\"0\" NAME=\"B\"><INTERFACE PortID=\"1\" Name=\"A\" Type=\"HUBPORT\"/>"
               "<INTERFACE PortID=\"2\" Name=\"B\" Type=\"HUBPORT\"/><INTERFACE PortID=\"3\" Name=\"C\" "
               "Type=\"HUBPORT\"/><INTERFACE PortID=\"4\" Name=\"D\" Type=\"HUBPORT\"/></FUNCTIONBLOCK></PART>"
               "<PART typeid=\"6902\" name=\"C\"><PARTMODE ID=\"0\" NAME=\"M\" ACTIVEFCTBLOCKS=\"0\"/>"
               "<FUNCTIONBLOCK ID=\"0\" NAME=\"B\"><INTERFACE PortID=\"1\" Name=\"L\" Type=\"CARDLINK\"/>"
               "</FUNCTIONBLOCK></PART></PARTLIST></HARDWARE>";
        BenchDefinitions::Import(Folder);
        SetHWDBPort(GetProcessHWDBPort());
        RegisterProjectClasses();
        const Bo_ns::TVAQClassID* UnitClass = FindPXClassID("TIOUnit");
        Bo_ns::GetClassBroker()->Unregister(UnitClass);
        Bo_ns::GetClassBroker()->Register(UnitClass, &TIOUnit::Create, TIOUnit::ClassName);
        TFilterBench Made;
        Made.Root = new TPXProject(nullptr, 2, nullptr);
        TPXObjectVec* List = Made.Root->GetNetDevices();
        Made.Device = new TBaseDevice(List);
        List->InsertElem(Bo_ns::InvalidIndex, Made.Device, false);
        Made.Device->SetID(64, Bo_ns::sidNotify);
        Made.Root->GetAllDevices()->InsertElem(Bo_ns::InvalidIndex, Made.Device, false);
        for (uint32_t Unit = 1; Unit <= kFilterUnits; ++Unit)
            if (Made.Device->InsertIOUnit(kFilterHubType, Unit, 0, 0, nullptr, nullptr, nullptr) == nullptr)
                std::fprintf(stderr, "unit %u was not made: the figures measure less\n", Unit);
        Platform::SetMainThread();
        Made.Service = new Vaqasync_ns::TVAQAsynchServiceBase();
        Made.Browser = new TBenchPartsBrowser();
        for (uint32_t Part = 0; Part < kFilterParts; ++Part)
            Made.Browser->Parts.push_back({kFilterCardType, 1u | Part << 8, nullptr});
        Made.Controller = new TVAQUnitEditController(u"Bench");
        Made.Controller->SetDevice(Made.Device);
        Made.Controller->SetItemStatusMask(0xFFFFFFFF);
        Made.Controller->SetPartsBrowseView(Made.Browser);
        Made.Controller->SetAsyncService(Made.Service);
        TUECSelectedIdent Hub;
        Hub.Addr = TUnitItemAddr(1, 0);
        Hub.Kind = 1;
        Made.Controller->SetSelectedUnit(Hub);
        Made.Controller->GetFilterTask()->WaitResult(-1);
        return Made;
    }();
    return Made;
}

// Mask: the item states the controller accepts; every bit accepts every state without asking for it, another mask
// has each part's state asked for.
void BM_CompatiblePartsFilter(benchmark::State& State, uint32_t Mask, const char* Title) {
    // The filter's worker is started here the first time, on the chosen processor.
    const TOneProcessor OneProcessor;
    TFilterBench& Bench = FilterBench();
    IIOUnit* Hub = Bench.Device->GetIOUnit(1);
    // A new mask starts a run; it is waited for.
    if (Bench.Controller->GetItemStatusMask() != Mask) {
        Bench.Controller->SetItemStatusMask(Mask);
        Bench.Controller->GetFilterTask()->WaitResult(-1);
    }
    size_t Plain = 0;
    const std::string Name = Title;
    BenchAlternate::TPair Pair;
    bool FilterFirst = true;
    for (auto _ : State) {
        double A = 0, C = 0;
        BenchAlternate::InTurn(
            FilterFirst,
            [&] {
                const double Start = ProcessSeconds();
                // As in the program: the main thread sleeps in its message loop until the result is handed over.
                Bench.Controller->UpdatePartsBrowse(true);
                const int Before = Bench.Browser->Deliveries;
                while (Bench.Browser->Deliveries == Before && Platform::WaitMessage(10000))
                    Platform::ProcessMessages();
                A = ProcessSeconds() - Start;
            },
            [&] {
                const double Start = ProcessSeconds();
                Plain = 0;
                for (const TPartIDModeID& Part : Bench.Browser->Parts)
                    Plain += Bench.Device->Connectable(Hub, Part.TypeID, Part.PFBs) ? 1 : 0;
                C = ProcessSeconds() - Start;
            });
        BenchAlternate::Add(Pair, A, C);
        State.SetIterationTime(A);
    }
    BenchAlternate::Keep(Name, Pair);
    if (Plain != Bench.Browser->Compatible)
        State.SkipWithError("the filter and the plain loop kept different parts");
}
BENCHMARK_CAPTURE(BM_CompatiblePartsFilter, all, 0xFFFFFFFF, "parts filter 2,000 x Connectable")
    ->UseManualTime()
    ->Iterations(21)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CompatiblePartsFilter, states, 0x7FFFFFFF, "parts filter, states asked")
    ->UseManualTime()
    ->Iterations(21)
    ->Unit(benchmark::kMillisecond);

// From a cancel to the end of the run under way (the cancel waits for it): the cancel comes a quarter of a run's
// time after the start, so that it meets the run in its loop.
void PrintFilterCancelLatency() {
    TFilterBench& Bench = FilterBench();
    const auto RunStart = std::chrono::steady_clock::now();
    Bench.Controller->UpdatePartsBrowse(true);
    Bench.Controller->GetFilterTask()->WaitResult(-1);
    const auto Quarter = (std::chrono::steady_clock::now() - RunStart) / 4;
    std::vector<double> Latencies;
    for (int Round = 0; Round < 21; ++Round) {
        Bench.Controller->UpdatePartsBrowse(true);
        const auto Due = std::chrono::steady_clock::now() + Quarter;
        while (std::chrono::steady_clock::now() < Due) {
        }
        const auto Start = std::chrono::steady_clock::now();
        Bench.Controller->CancelPartsFilter();
        Latencies.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - Start).count());
    }
    std::printf("  parts filter cancel latency (cancel to the run's end, wall clock): median %.1f us, max %.1f us\n",
                BenchAlternate::Median(Latencies), *std::max_element(Latencies.begin(), Latencies.end()));
}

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
                                "target 1.3x; FindBestAction / reverse loop, target 1.5x; parts filter / plain "
                                "Connectable loop (process CPU clock), target 1.2x");
    if (const auto Found = BenchAlternate::Pairs().find("FindBestAction 10k actions");
        Found != BenchAlternate::Pairs().end())
        std::printf("  FindBestAction per mouse move over 10,000 actions: %.2f us\n",
                    BenchAlternate::Median(Found->second.MeasuredRounds) * 1e6 / kMoves);
    PrintFirstPassAndPrint();
    PrintFilterCancelLatency();
    benchmark::Shutdown();
    return 0;
}
