// The OpenGL renderer of the drawn controls (TVAQBaseControlRenderGL): frames drawn on an off-screen TFT surface.
#pragma once

#include "Components/Controls/Core/BaseControl/VAQBaseControlRenderer.h"
#include "Shared/Services/VAQServiceOpenGL.h"

namespace Vaqapp {
class IVAQApp;
}

namespace Basecontrol {

// Holds the OpenGL service and one off-screen surface of it; each frame sizes the surface to the
// layer, and after the control drew, the surface's pixels are read into the layer.
class TVAQBaseControlRenderGL : public TVAQBaseControlRenderer {
public:
    // app: where the service is asked for; null means the process's application object.
    TVAQBaseControlRenderGL(IVAQBaseControl* control, bool threaded, Vaqapp::IVAQApp* app = nullptr);
    ~TVAQBaseControlRenderGL() override;

    void Init() override;
    void Done() override;
    bool BeforePaint() override;
    void AfterPaint() override;

    Vaqsvc_ogl::ITFTOffscreenSurface* CreateGLTarget(uint32_t first, uint32_t second);
    // The surface, for the TFT drawers.
    Vaqsvc_ogl::ITFTOffscreenSurface* GetGLTarget() const { return FSurface; }

private:
    Vaqapp::IVAQApp* App() const;

    Vaqapp::IVAQApp* const FApp;
    Vaqsvc_ogl::ITFTOffscreenSurface* FSurface = nullptr;
    Vaqsvc_ogl::IVAQServiceOpenGL* FService = nullptr;
};

} // namespace Basecontrol
