// The TFT view element controller: the neighbour step with nothing in the key's direction on a page of 400 elements
// against the same number of hit tests in a plain loop (target: within 1.5x), and the drag-over of a move of 100
// selected elements against 100 placement tests of the same rectangles (target: within 2x); the median ratios of the
// rounds are printed with the machine's load.
#include "Alternate.h"
#include "Shared/Services/VAQApp.h"
#include "VAQData/Core/VAQClassBroker.h"
#include "VAQData/Properties/VAQPropertyDecl.h"
#include "VAQData/Properties/VAQPropertyInfo.h"
#include "VAQData/VAQDataInit.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Project/PXClassCreators.h"
#include "VAQPXData/TFT/TFTView.h"
#include "VAQPXData/TFT/TFTViewGeometry.h"
#include "VAQPXLogic/Framework/ECAppLink.h"
#include "VAQPXLogic/TFT/EditControllerTFTViewElems.h"
#include "VAQPXLogic/TFT/TFTCtrlDragObject.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using namespace Pxd_ns;
using namespace Bo_ns;

// An element with a plain rectangle and its drag rectangle.
class TBenchControl : public TPXObject, public ITFTControl {
public:
    explicit TBenchControl(IBlockObject* Parent) : TPXObject(Parent, 0, false, 0) {
        TVAQPropertyInfoTypesEx Props[] = {PropMember(u"ZLevel", Level, ttypUInt32)};
        AddProperties(Props);
    }
    static IVAQClass* Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
        auto* Made = new TBenchControl(Parent);
        ClassInfo = Made->GetClassInfo();
        return static_cast<TPXObject*>(Made);
    }
    uint16_t GetElemType() override { return 1; }
    IPXObject* AsPXObject() override { return this; }
    Platform::TRect GetRect(int32_t Mode) override { return Mode != 2 && Dragged ? Drag : Rect; }
    bool SetRect(const Platform::TRect& New) override {
        const bool Changed = !(New == Rect);
        Rect = New;
        return Changed;
    }
    void SetStoredRect(int32_t Left, int32_t Top, int32_t Right, int32_t Bottom) override {
        Drag = {Left, Top, Right, Bottom};
        Dragged = true;
    }
    void ClearStoredRect() override { Dragged = false; }
    ITFTView* GetView() override {
        IBlockObject* Vector = GetParent();
        IBlockObject* View = Vector != nullptr ? Vector->GetParent() : nullptr;
        return View != nullptr ? dynamic_cast<ITFTView*>(View) : nullptr;
    }
    uint32_t Level = 0;
    Platform::TRect Rect, Drag;
    bool Dragged = false;
};

// The running application the controllers ask for (they take a context only while it runs).
class TBenchApp : public Vaqapp::IVAQApp {
public:
    TBenchApp() : FWnd(::AllocateHWnd([](HWND, UINT, WPARAM, LPARAM) -> LRESULT { return 0; })) {}
    ~TBenchApp() { ::DeallocateHWnd(FWnd); }
    bool StartUp() override { return true; }
    bool StartUpComponent(const UnicodeString&) override { return true; }
    void ShutDown() override {}
    bool IsStopped() override { return false; }
    bool AddService(const Vaqapp::TVAQAppServiceInfo&) override { return false; }
    Vaqapp::IVAQAppService* QueryService(const TVAQClassID*, bool) override { return nullptr; }
    bool ReleaseService(Vaqapp::IVAQAppService*, const TVAQClassID*) override { return false; }
    HWND GetHandle() override { return FWnd; }
    LRESULT ProcessMessage() override { return 0; }
    bool SetMessageDispatching(uint32_t, HWND, bool, bool) override { return true; }
    IVAQEditorContainerProvider* GetEditorContainerProvider() override { return nullptr; }
    TObjectTagManager* GetObjectTagManager() override { return nullptr; }
    long double GetDisplayScale() override { return 1; }
    uint32_t GetVersion() override { return 0; }
    UnicodeString GetLockFileName() override { return {}; }
    bool SetVAQMode(uint32_t) override { return true; }
    uint32_t GetVAQMode() override { return 0; }
    bool SetVersionProvider(Vaqapp::TVAQVersionProvider) override { return false; }
    int32_t GetCreateParam() override { return 0; }

private:
    HWND FWnd;
};

// Made once and left to the end of the process: a page of 400 elements of 20 x 20 cells in a grid of 25-cell steps,
// the first element of each row a strip 3 cells wide against the page's right edge, with the controller on it.
struct TPageWorld {
    std::unique_ptr<TTFTView> View;
    std::vector<TBenchControl*> Controls;
    std::unique_ptr<TEditControllerTFTViewElems> Controller;
};

TPageWorld& PageWorld() {
    static TPageWorld Made = [] {
        InitVAQData();
        InitPropertyInfo();
        RegisterProjectClasses();
        GetClassBroker()->Unregister(FindPXClassID("TTFTControl"));
        GetClassBroker()->Register(FindPXClassID("TTFTControl"), &TBenchControl::Create, "bench::TBenchControl");
        EC_ns::SetECApplication(new TBenchApp);
        TPageWorld World;
        World.View = std::make_unique<TTFTView>(nullptr);
        for (uint32_t Index = 0; Index < 400; ++Index) {
            auto* Control = dynamic_cast<TBenchControl*>(World.View->GetControls()->Add(InvalidIndex));
            if (Control == nullptr)
                return World;
            Control->SetID(Index + 1, sidQuiet);
            const int32_t X = 480 - int32_t(Index % 20) * 25, Y = int32_t(Index / 20) * 25;
            Control->Rect =
                Index % 20 == 0 ? Platform::TRect{497, Y, 500, Y + 20} : Platform::TRect{X, Y, X + 20, Y + 20};
            World.Controls.push_back(Control);
        }
        World.View->RebuildHitMap();
        World.Controller = std::make_unique<TEditControllerTFTViewElems>(nullptr, nullptr);
        World.Controller->Initialize();
        World.Controller->SetEditMode(EC_ns::cmEdit);
        World.Controller->SetContext(World.View->GetObject()->AsBlockObject());
        return World;
    }();
    return Made;
}

// The neighbour to the right of an element in the right-most column: nothing is there, so every ray is walked; against
// as many hit tests in a plain loop over the page.
void BM_NeighbourWithNothingInTheWay(benchmark::State& State) {
    TPageWorld& World = PageWorld();
    TEditControllerTFTViewElems* Controller = World.Controller.get();
    if (World.Controls.size() != 400 || Controller->GetObjectCount() != 400) {
        State.SkipWithError("no page of 400 elements");
        return;
    }
    // 999 rays of 499 probes each.
    constexpr int32_t Probes = 999 * 499;
    bool Moved = false;
    BenchAlternate::Run(
        State, "tft elements: neighbour, nothing in the way / hit tests", 0,
        [&] { Moved = Controller->SelectNeighbourElement(VK_TFT_RIGHT) || Moved; },
        [&] {
            uintptr_t Sum = 0;
            for (int32_t Index = 0; Index < Probes; ++Index)
                Sum += reinterpret_cast<uintptr_t>(World.View->GetControlAt({Index % 500, (Index / 500) % 500}));
            benchmark::DoNotOptimize(Sum);
        },
        [&] {
            Controller->ClearSelection(false);
            Controller->SelectIndex(0, false); // the first element lies in the right-most column
        });
    if (Moved)
        State.SkipWithError("something was found to the right");
}
BENCHMARK(BM_NeighbourWithNothingInTheWay)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

// The drag-over of 100 selected elements moved 2 cells down against the placement test of each moved rectangle.
void BM_MoveDragOverOfAHundred(benchmark::State& State) {
    TPageWorld& World = PageWorld();
    if (World.Controls.size() != 400) {
        State.SkipWithError("no page of 400 elements");
        return;
    }
    EC_ns::TVAQTFTCtrlDragObject Drag(nullptr, nullptr);
    Drag.DragKind = EC_ns::tdkMove;
    Drag.DragControl = World.Controls[0];
    for (size_t Index = 0; Index < 100; ++Index)
        Drag.GetDragSrcObjs().push_back(TListObject(static_cast<IBlockObject*>(World.Controls[Index])));
    const Platform::TRect Grabbed = World.Controls[0]->Rect;
    Drag.DropX = Grabbed.left;
    Drag.DropY = Grabbed.top + 2;
    bool Refused = false;
    BenchAlternate::Run(
        State, "tft elements: move drag-over of 100 / placement tests", 0,
        [&] {
            World.Controller->OnDragOverTFT(&Drag);
            Refused = !Drag.Accepted || Refused;
        },
        [&] {
            bool All = true;
            for (size_t Index = 0; Index < 100; ++Index) {
                Platform::TRect Rect = World.Controls[Index]->Rect;
                Rect.top += 2;
                Rect.bottom += 2;
                All = TestAction(World.View.get(), World.Controls[Index], nullptr, 4, Rect, false) && All;
            }
            benchmark::DoNotOptimize(All);
        },
        [] {});
    for (TBenchControl* Control : World.Controls)
        Control->ClearStoredRect();
    if (Refused)
        State.SkipWithError("the move was refused");
}
BENCHMARK(BM_MoveDragOverOfAHundred)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    BenchAlternate::PrintRatios("TFT view element controller: neighbour with nothing in the way (target: within "
                                "1.5x); move drag-over of 100 elements (target: within 2x)");
    benchmark::Shutdown();
    return 0;
}
