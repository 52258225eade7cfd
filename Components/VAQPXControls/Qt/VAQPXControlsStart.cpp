// Starting and stopping the library's drawers and visualizers.
#include "Components/VAQPXControls/Qt/VAQPXControlsStart.h"

#include "Components/VAQPXControls/Qt/VAQTFTGui/TFTSceneSurface.h"
#include "Components/VAQPXControls/Qt/VAQTFTGui/TFTViewControl.h"
#include "Components/VAQPXControls/Qt/VAQTFTGui/TFTViewVisualizer.h"
#include "Components/VAQPXControls/Qt/VAQTFTGui/VAQKeyFaceDrawer.h"
#include "Components/VAQPXControls/Qt/VAQUnitPainter/UPPartPictureMaker.h"
#include "Components/VAQPXControls/Qt/VAQUnitPainter/UPVisualizer.h"
#include "Components/VAQPXControls/Qt/VAQUnitPainter/VAQUnitPainter.h"

#include <memory>

namespace Pxd_ns {

namespace {

std::unique_ptr<TVAQKeyFaceDrawer> StartedDrawer; // main thread only
std::unique_ptr<TVAQTFTPageDrawer> StartedPageDrawer;
const Vaqsvc_ogl::TTFTRendererProvider* PreviousTFTProvider = nullptr;

} // namespace

void StartPXControls() {
    if (StartedDrawer)
        return;
    StartedDrawer = std::make_unique<TVAQKeyFaceDrawer>();
    SetKeyFaceDrawer(StartedDrawer.get());
    // TFT pages off screen (pictures of the unit painter) are painted by hidden configuration controls.
    StartedPageDrawer = std::make_unique<TVAQTFTPageDrawer>();
    SetTFTViewDrawer(StartedPageDrawer.get());
    RegisterUnitPainterVisualizer(true);
    RegisterTFTViewVisualizer(true);
    // The parts tree's pictures are drawn by off-screen unit painters.
    SetPartPictureMaker(&TUPPartPictureMaker::Make);
    // TFT pages render through the scene surface; the window layer keeps a provider found set.
    PreviousTFTProvider = Vaqsvc_ogl::SetTFTRendererProvider(&Vaqpxgl::SceneTFTRendererProvider());
}

void StopPXControls() {
    if (!StartedDrawer)
        return;
    RegisterUnitPainterVisualizer(false);
    RegisterTFTViewVisualizer(false);
    if (GetPartPictureMaker() == &TUPPartPictureMaker::Make)
        SetPartPictureMaker(nullptr);
    const Vaqsvc_ogl::TTFTRendererProvider* CurrentTFT = Vaqsvc_ogl::SetTFTRendererProvider(PreviousTFTProvider);
    if (CurrentTFT != &Vaqpxgl::SceneTFTRendererProvider())
        Vaqsvc_ogl::SetTFTRendererProvider(CurrentTFT);
    PreviousTFTProvider = nullptr;
    // Only our own drawer is taken out: one installed over it stays.
    IVAQKeyFaceDrawer* Current = SetKeyFaceDrawer(nullptr);
    if (Current != StartedDrawer.get())
        SetKeyFaceDrawer(Current);
    StartedDrawer.reset();
    IVAQTFTViewDrawer* CurrentPage = SetTFTViewDrawer(nullptr);
    if (CurrentPage != StartedPageDrawer.get())
        SetTFTViewDrawer(CurrentPage);
    StartedPageDrawer.reset();
}

bool PXControlsStarted() {
    return StartedDrawer != nullptr;
}

} // namespace Pxd_ns
