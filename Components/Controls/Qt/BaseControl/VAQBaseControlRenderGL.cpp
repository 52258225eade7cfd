// The OpenGL renderer: the service and its surface, sizing the surface per frame and reading it into the layer.
#include "Components/Controls/Qt/BaseControl/VAQBaseControlRenderGL.h"

#include "Shared/Services/VAQApp.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <algorithm>

namespace Basecontrol {

TVAQBaseControlRenderGL::TVAQBaseControlRenderGL(IVAQBaseControl* control, bool threaded, Vaqapp::IVAQApp* app)
    : TVAQBaseControlRenderer(control, threaded), app_(app) {}

TVAQBaseControlRenderGL::~TVAQBaseControlRenderGL() {
    TVAQBaseControlRenderGL::Done();
}

Vaqapp::IVAQApp* TVAQBaseControlRenderGL::App() const {
    return app_ ? app_ : GetProcessVAQApp();
}

void TVAQBaseControlRenderGL::Init() {
    if (!service_) {
        if (Vaqapp::IVAQApp* app = App()) {
            const auto* id = Vaqsvc_ogl::IVAQServiceOpenGL::GetServiceID();
            if (Vaqapp::IVAQAppService* answer = app->QueryService(id, true)) {
                service_ = dynamic_cast<Vaqsvc_ogl::IVAQServiceOpenGL*>(answer);
                if (service_)
                    CreateGLTarget(1, 1);
                else
                    app->ReleaseService(answer, id); // not the service asked for: its use goes back
            }
        }
    }
    TVAQBaseControlRenderer::Init();
}

Vaqsvc_ogl::ITFTOffscreenSurface* TVAQBaseControlRenderGL::CreateGLTarget(uint32_t first, uint32_t second) {
    if (!surface_ && service_) {
        surface_ = service_->CreateTFTOffscreen(first, second);
        if (surface_)
            VAQLog(0x404, u"OpenGL Renderer: %S", surface_->GetRendererName());
    }
    return surface_;
}

void TVAQBaseControlRenderGL::Done() {
    TVAQBaseControlRenderer::Done();
    if (service_) {
        if (surface_)
            service_->DestroyTFTWindow(surface_);
        surface_ = nullptr;
        if (Vaqapp::IVAQApp* app = App())
            app->ReleaseService(service_->GetAppService(), Vaqsvc_ogl::IVAQServiceOpenGL::GetServiceID());
        service_ = nullptr;
    }
    surface_ = nullptr;
}

bool TVAQBaseControlRenderGL::BeforePaint() {
    // Without a layer there is nothing to read the surface into.
    if (!TVAQBaseControlRenderer::BeforePaint())
        return false;
    Vaqpaint_ns::TPaintBufferInfo* layer = GetPaintBuffer();
    if (!surface_) {
        if (GetCanvas() && GetCanvas()->Active())
            GetCanvas()->End();
        return false;
    }
    if (surface_->GetWidth() != layer->Width() || surface_->GetHeight() != layer->Height())
        VAQLog(0x405, u"TVAQBaseControlRenderGL::BeforePaint -> Buffer Size changed, set to GL-Window ...");
    surface_->SetSize(layer->Width(), layer->Height());
    return true;
}

void TVAQBaseControlRenderGL::AfterPaint() {
    if (GetCanvas() && GetCanvas()->Active())
        GetCanvas()->End();
    Vaqpaint_ns::TPaintBufferInfo* layer = GetPaintBuffer();
    if (surface_ && layer) {
        const uint32_t size = static_cast<uint32_t>(layer->Width()) * static_cast<uint32_t>(layer->Height()) * 4;
        uint32_t value = 0;
        uint32_t state = surface_->ReadPixels(nullptr, &value);
        if (state != 0) {
            VAQLog(0x402, u"TVAQBaseControlRenderGL::AfterPaint !!!! ERROR-State(%u). Buffer-ID(%i) Size(%u)", state,
                   layer->ID, size);
        } else if (layer->Bitmap && surface_->GetWidth() == layer->Width() &&
                   surface_->GetHeight() == layer->Height()) {
            // The surface hands its rows out bottom-up; the layer holds them top down.
            Platform::TBitmap& bitmap = *layer->Bitmap;
            state = surface_->ReadPixels(bitmap.ScanLine(0), &value);
            if (state != 0) {
                VAQLog(0x402, u"TVAQBaseControlRenderGL::AfterPaint -> Got invalid State(%u). Buffer-ID(%i) Size(%u)",
                       state, layer->ID, size);
            } else {
                const int32_t h = bitmap.Height();
                for (int32_t top = 0, bottom = h - 1; top < bottom; ++top, --bottom)
                    std::swap_ranges(bitmap.ScanLine(top), bitmap.ScanLine(top) + bitmap.Width(),
                                     bitmap.ScanLine(bottom));
            }
        } else {
            VAQLog(0x402, u"TVAQBaseControlRenderGL::AfterPaint -> Got invalid State(%u). Buffer-ID(%i) Size(%u)",
                   state, layer->ID, size);
        }
    }
    TVAQBaseControlRenderer::AfterPaint();
}

} // namespace Basecontrol
