// Starting and stopping the window layer on Qt.
#include "Components/Controls/Qt/BaseControl/VAQControlsStart.h"

#include "Components/Controls/Core/BaseControl/VAQBaseControlRenderer.h"
#include "Components/Controls/Qt/BaseControl/VAQQtCanvas.h"
#include "Components/Controls/Qt/BaseControl/VAQQtCursorHost.h"
#include "Components/Controls/Qt/BaseControl/VAQQtDispatcher.h"
#include "Components/Controls/Qt/BaseControl/VAQSoftwareTFTSurface.h"
#include "Components/Controls/Qt/VAQTabs/VAQTabVisualizer.h"
#include "Components/Controls/Qt/VAQTextView/VAQTextVisualizer.h"
#include "Components/Controls/Qt/VAQTree/VAQTreeVisualizer.h"
#include "Platform/Beep.h"
#include "Platform/Clipboard.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>

#include <memory>

namespace Basecontrol {

namespace {

struct TWindowLayer {
    std::unique_ptr<TVAQQtDispatcherBridge> bridge;
    std::unique_ptr<TVAQQtCursorHost> cursorHost;
    bool ownProvider = false;
};

std::unique_ptr<TWindowLayer> g_layer; // main thread only

} // namespace

void StartWindowLayer(uint32_t processorCount) {
    if (g_layer)
        return;
    g_layer = std::make_unique<TWindowLayer>();
    SetRenderProcessorCount(processorCount);
    g_layer->bridge = std::make_unique<TVAQQtDispatcherBridge>();
    g_layer->cursorHost = std::make_unique<TVAQQtCursorHost>();
    Vaqutil_ns::SetCursorHost(g_layer->cursorHost.get());
    Platform::SetClipboardBackend(
        [](const UnicodeString& text) {
            QGuiApplication::clipboard()->setText(QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())));
        },
        [] {
            const QString text = QGuiApplication::clipboard()->text();
            return UnicodeString(
                std::u16string(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size())));
        });
    Vaqpaint_ns::SetCanvasFactory([] { return std::make_unique<Vaqpaint_ns::TVAQQtCanvas>(); });
    Platform::SetBeepBackend([](uint32_t) { QApplication::beep(); });
    // The software surfaces only where no renderer is installed.
    const Vaqsvc_ogl::TTFTRendererProvider* previous =
        Vaqsvc_ogl::SetTFTRendererProvider(&SoftwareTFTRendererProvider());
    if (previous)
        Vaqsvc_ogl::SetTFTRendererProvider(previous);
    else
        g_layer->ownProvider = true;
    Vaqtree_ns::RegisterTreeVisualizer(true);
    Vaqtabs_ns::RegisterTabVisualizer(true);
    Vaqtextview_ns::RegisterTextVisualizer(true);
}

void StopWindowLayer() {
    if (!g_layer)
        return;
    Vaqtree_ns::RegisterTreeVisualizer(false);
    Vaqtabs_ns::RegisterTabVisualizer(false);
    Vaqtextview_ns::RegisterTextVisualizer(false);
    if (g_layer->ownProvider) {
        const Vaqsvc_ogl::TTFTRendererProvider* current = Vaqsvc_ogl::SetTFTRendererProvider(nullptr);
        if (current != &SoftwareTFTRendererProvider())
            Vaqsvc_ogl::SetTFTRendererProvider(current);
    }
    Vaqpaint_ns::SetCanvasFactory({});
    Platform::SetBeepBackend({});
    Platform::SetClipboardBackend({}, {});
    Vaqutil_ns::SetCursorHost(nullptr);
    g_layer->cursorHost.reset();
    g_layer->bridge.reset();
    SetRenderProcessorCount(0);
    g_layer.reset();
}

TVAQQtDispatcherBridge* DispatcherBridge() {
    return g_layer ? g_layer->bridge.get() : nullptr;
}

} // namespace Basecontrol
