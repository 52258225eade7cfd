// The TFT configuration control: one frame at zoom 1 after a selection change on a page of 200 controls (the
// control's render with the drawer's steps, the scene's painting and the copy into the layer) against the same
// page's DrawView and RenderScene alone, target 1.2x. The ratio is printed.
#include "Alternate.h"
#include "Components/Controls/Core/BaseControl/VAQBaseControlIntf.h"
#include "Components/VAQPXControls/Core/VAQTFTGui/TFTControlGLDrawer.h"
#include "Components/VAQPXControls/Qt/VAQTFTGui/TFTConfigCtrl.h"
#include "Components/VAQPXControls/Qt/VAQTFTGui/TFTSceneSurface.h"
#include "Platform/Threads.h"
#include "Shared/Services/VAQAppBase.h"
#include "Shared/Services/VAQServiceOpenGL.h"
#include "VAQData/Containers/ContainerInstances.h"
#include "VAQData/VAQDataInit.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Intf/TFTIntf.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

namespace {

constexpr Bo_ns::TVAQClassID kBenchClass{0x7F7D0B94, 0x0001, 0x4B94, {0x80, 0, 0, 0, 0, 0, 0x0B, 0x94}};

class TBenchControl : public Pxd_ns::TPXObject, public Pxd_ns::ITFTControl {
public:
    TBenchControl(uint32_t ID, Platform::TRect Rect) : TPXObject(nullptr, ID, false, 0), Rect(Rect) {
        SetClassInfo(&kBenchClass);
    }
    uint16_t GetElemType() override { return 1; }
    Pxd_ns::IPXObject* AsPXObject() override { return this; }
    UnicodeString GetName() override { return u"Control"; }
    Platform::TRect GetRect(int32_t) override { return Rect; }
    Platform::TRect Rect;
};

class TBenchView : public Pxd_ns::TPXObject, public Pxd_ns::ITFTView {
public:
    TBenchView() : TPXObject(nullptr, 3, false, 0), Controls(&kBenchClass, nullptr, 7, u"Controls") {
        SetClassInfo(&kBenchClass);
    }
    ~TBenchView() override {
        while (Controls.Size() > 0)
            Controls.Remove(0u);
    }
    Bo_ns::IBOBaseVector* GetControls() override { return &Controls; }
    Pxd_ns::IPXObject* GetObject() override { return this; }
    int32_t GetWidth() override { return 500; }
    int32_t GetHeight() override { return 500; }
    Bo_ns::TBaseObjectVector<Bo_ns::IBlockObject> Controls;
};

class TBenchApp : public Vaqapp::TVAQAppBase {
public:
    TBenchApp() : TVAQAppBase(0) {
        Vaqsvc_ogl::SetTFTRendererProvider(&Vaqpxgl::SceneTFTRendererProvider());
        Service = Vaqsvc_ogl::IVAQServiceOpenGL::Create(this);
        AddService({u"VAQSvcOpenGL", Service, Vaqsvc_ogl::IVAQServiceOpenGL::GetServiceID()});
    }
    ~TBenchApp() override {
        ShutDown();
        Vaqsvc_ogl::IVAQServiceOpenGL::Delete(Service);
    }
    Vaqapp::IVAQAppService* Service = nullptr;
};

void BM_FrameAfterSelection(benchmark::State& State) {
    TBenchApp App;
    std::vector<std::unique_ptr<TBenchControl>> Controls;
    TBenchView View;
    std::mt19937 Random(7);
    std::uniform_int_distribution<int32_t> Place(0, 440), Size(10, 60);
    for (uint32_t I = 0; I < 200; ++I) {
        const int32_t X = Place(Random), Y = Place(Random);
        Controls.push_back(
            std::make_unique<TBenchControl>(10 + I, Platform::TRect{X, Y, X + Size(Random), Y + Size(Random)}));
        View.Controls.InsertElem(Bo_ns::InvalidIndex, Controls.back().get(), false);
    }
    {
        Pxd_ns::TTFTConfigCtrl Control;
        Control.SetTFTView(&View);
        Control.show();
        Basecontrol::IVAQBaseControlRender* Renderer = Control.GetRenderer();
        auto* Surface = dynamic_cast<Vaqpxgl::TTFTSceneSurface*>(Control.GetTFTRenderer());
        auto* Drawer = dynamic_cast<Vaqpxgl::TTFTControlDrawerBase*>(Control.GetDrawer());
        if (Renderer == nullptr || Surface == nullptr || Drawer == nullptr) {
            State.SkipWithError("no scene surface");
            return;
        }
        Renderer->SetRenderEvent(); // the page's elements made once
        size_t Next = 0;
        auto Select = [&] {
            Control.Select(Controls[Next++ % Controls.size()].get(), false, true);
            Renderer->SetFlags(Pxd_ns::TTFTConfigCtrl::kRenderFlagSelection, true);
        };
        auto Measured = [&] {
            Select();
            Renderer->SetRenderEvent();
        };
        auto Baseline = [&] {
            Select();
            Drawer->DrawView(&View);
            Surface->RenderScene();
        };
        BenchAlternate::Run(State, "frame after a selection change / DrawView + RenderScene", Measured, Baseline);
        Control.SetTFTView(nullptr);
    }
}
BENCHMARK(BM_FrameAfterSelection)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    Platform::SetMainThread();
    QApplication App(argc, argv);
    Bo_ns::InitVAQData();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    BenchAlternate::PrintRatios("TFT configuration control: frame / DrawView + RenderScene, target 1.2x");
    benchmark::Shutdown();
    return 0;
}
