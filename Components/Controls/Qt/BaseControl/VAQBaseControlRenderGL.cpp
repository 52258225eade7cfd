// The OpenGL renderer: the service and its surface, sizing the surface per frame and reading it into the layer.
#include "Components/Controls/Qt/BaseControl/VAQBaseControlRenderGL.h"

#include "Shared/Services/VAQApp.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <algorithm>

namespace Basecontrol {

TVAQBaseControlRenderGL::TVAQBaseControlRenderGL(IVAQBaseControl* control, bool threaded, Vaqapp::IVAQApp* app)
    : TVAQBaseControlRenderer(control, threaded), FApp(app) {}

TVAQBaseControlRenderGL::~TVAQBaseControlRenderGL() {
    TVAQBaseControlRenderGL::Done();
}

Vaqapp::IVAQApp* TVAQBaseControlRenderGL::App() const {
    return FApp ? FApp : GetProcessVAQApp();
}

void TVAQBaseControlRenderGL::Init() {
    if (!FService) {
        if (Vaqapp::IVAQApp* app = App()) {
            const auto* id = Vaqsvc_ogl::IVAQServiceOpenGL::GetServiceID();
            if (Vaqapp::IVAQAppService* answer = app->QueryService(id, true)) {
                FService = dynamic_cast<Vaqsvc_ogl::IVAQServiceOpenGL*>(answer);
                if (FService)
                    CreateGLTarget(1, 1);
                else
                    app->ReleaseService(answer, id); // not the service asked for: its use goes back
            }
        }
    }
    TVAQBaseControlRenderer::Init();
}

Vaqsvc_ogl::ITFTOffscreenSurface* TVAQBaseControlRenderGL::CreateGLTarget(uint32_t first, uint32_t second) {
    if (!FSurface && FService) {
        FSurface = FService->CreateTFTOffscreen(first, second);
        if (FSurface)
            VAQLog(0x404, u"OpenGL Renderer: %S", FSurface->GetRendererName());
    }
    return FSurface;
}

void TVAQBaseControlRenderGL::Done() {
    TVAQBaseControlRenderer::Done();
    if (FService) {
        if (FSurface)
            FService->DestroyTFTWindow(FSurface);
        FSurface = nullptr;
        if (Vaqapp::IVAQApp* app = App())
            app->ReleaseService(FService->GetAppService(), Vaqsvc_ogl::IVAQServiceOpenGL::GetServiceID());
        FService = nullptr;
    }
    FSurface = nullptr;
}

bool TVAQBaseControlRenderGL::BeforePaint() {
    // Without a layer there is nothing to read the surface into.
    if (!TVAQBaseControlRenderer::BeforePaint())
        return false;
    Vaqpaint_ns::TPaintBufferInfo* layer = GetPaintBuffer();
    if (!FSurface) {
        if (GetCanvas() && GetCanvas()->Active())
            GetCanvas()->End();
        return false;
    }
    if (FSurface->GetWidth() != layer->Width() || FSurface->GetHeight() != layer->Height())
        VAQLog(0x405, u"TVAQBaseControlRenderGL::BeforePaint -> Buffer Size changed, set to GL-Window ...");
    FSurface->SetSize(layer->Width(), layer->Height());
    return true;
}

void TVAQBaseControlRenderGL::AfterPaint() {
    if (GetCanvas() && GetCanvas()->Active())
        GetCanvas()->End();
    Vaqpaint_ns::TPaintBufferInfo* layer = GetPaintBuffer();
    if (FSurface && layer) {
        const uint32_t size = static_cast<uint32_t>(layer->Width()) * static_cast<uint32_t>(layer->Height()) * 4;
        uint32_t value = 0;
        uint32_t state = FSurface->ReadPixels(nullptr, &value);
        if (state != 0) {
            VAQLog(0x402, u"TVAQBaseControlRenderGL::AfterPaint !!!! ERROR-State(%u). Buffer-ID(%i) Size(%u)", state,
                   layer->ID, size);
        } else if (layer->Bitmap && FSurface->GetWidth() == layer->Width() &&
                   FSurface->GetHeight() == layer->Height()) {
            // The layer holds its rows top down: the surface copies them in that order.
            Platform::TBitmap& bitmap = *layer->Bitmap;
            state = FSurface->ReadPixelsTopDown(bitmap.ScanLine(0), &value);
            if (state != 0)
                VAQLog(0x402, u"TVAQBaseControlRenderGL::AfterPaint -> Got invalid State(%u). Buffer-ID(%i) Size(%u)",
                       state, layer->ID, size);
        } else {
            VAQLog(0x402, u"TVAQBaseControlRenderGL::AfterPaint -> Got invalid State(%u). Buffer-ID(%i) Size(%u)",
                   state, layer->ID, size);
        }
    }
    TVAQBaseControlRenderer::AfterPaint();
}

} // namespace Basecontrol
