// What one render pass of the unit painter works with (TPaintCmdListContext): placement, state, its own formatter
// table and world matrix, and the store it reads.
#pragma once

#include "Components/VAQPXControls/Core/VAQUnitPainter/UPCmdFormatters.h"
#include "Components/VAQPXControls/Core/VAQUnitPainter/UPCmdStorage.h"
#include "Components/VAQPXControls/Core/VAQUnitPainter/UPMatrix.h"

#include <memory>
#include <vector>

namespace Vaqpaint_ns {
class IVAQCanvas;
}

namespace Hwinfo_ns {
class IHWInfo;
}

namespace Pxd_ns {

class ITFTView;

struct TUPCellAction;

// The painter's cache of TFT view pictures as a render pass sees it: the picture made for a view, or none yet, in
// which case the pass asks for one (made later on the main thread).
class IUPTFTCache {
public:
    virtual Hwinfo_ns::THWPictureRef CachedTFTPicture(ITFTView* View) = 0;
    virtual void RequestTFTViewCaching(ITFTView* View) = 0;

protected:
    ~IUPTFTCache() = default;
};

// Change bits of a list context (ChangeFlags).
enum : uint32_t {
    ulcBlinkRestart = 0x02000000,
    ulcCompatibleIdents = 0x04000000,
    ulcRebuilt = 0x08000000,
    ulcDiagramRect = 0x10000000,
    ulcViewArea = 0x20000000,
    ulcViewPos = 0x40000000,
    ulcZoom = 0x80000000,
};

struct TPaintCmdListContext {
    TPaintCmdListContext(IIOUnit* AUnit, TVAQUnitPainter* APainter, TPaintCmdStorage* AStore,
                         std::vector<TUPCellAction>* ACellActions)
        : Unit(AUnit), Painter(APainter), Store(AStore), CellActions(ACellActions) {}
    TPaintCmdListContext(const TPaintCmdListContext&) = delete;
    TPaintCmdListContext& operator=(const TPaintCmdListContext&) = delete;

    // A new identity matrix (the one held is freed first).
    void CreateMatrix() { Matrix = std::make_unique<TUPMatrix>(); }
    void FreeMatrix() noexcept { Matrix.reset(); }

    IIOUnit* Unit;
    TVAQUnitPainter* Painter;
    TPaintCmdStorage* Store;
    TPaintCmdPtrSet Selection;
    std::vector<TUPCellAction>* CellActions;
    TUnitItemAddr SelectedItem;
    TUnitItemAddr DestItem;
    TUnitItemAddr MovingUnit;
    uint32_t SelectedType = 0;
    uint32_t DestType = 0;
    float Scale = 0;
    int32_t ViewWidth = 0;
    int32_t ViewHeight = 0;
    Platform::TPoint ViewPos;
    Platform::TRect DiagramRect;
    Platform::TRect GroupRect;
    float Zoom = 0;
    int32_t ConCircleWidth = 0;
    Vaqpaint_ns::IVAQCanvas* Canvas = nullptr;
    uint32_t SelectableTypes = 0;
    uint32_t ChangeFlags = 0;
    uint32_t ContextWord = 0;
    uint32_t DragFlags = 0;
    std::vector<TUnitItemAddr> CompatibleIdents;
    std::unique_ptr<TUPMatrix> Matrix;
    bool HighQuality = false;
    bool HorzOverflow = false;
    bool VertOverflow = false;
    bool CacheWMFBitmaps = false;
    Hwinfo_ns::IHWInfo* PartInfo = nullptr;
    // The pass's own copy of the painter's table: changes of the painter's table do not reach a pass in progress.
    TUPCmdFormatters Formatters;
    uint32_t ActiveModes = 0;
    // What the drawing needs of the painter besides: the least half-height of a connector's strip, the screen scale,
    // whether authorised keys are shown, and the TFT picture cache.
    int32_t ConSensOffset = 0;
    float ScreenScale = 1;
    bool ShowAuthorisedKeys = false;
    IUPTFTCache* TFTCache = nullptr;
    // A pass for a printout: no selection, highlight, drop target or tool is drawn.
    bool PrintFlag = false;
};

} // namespace Pxd_ns
