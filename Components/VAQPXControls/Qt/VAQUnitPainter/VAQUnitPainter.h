// TVAQUnitPainter: the drawn control that shows one hardware part or I/O unit from its part view, rendered off the GUI
// thread into its layer, printable at any resolution through PaintTo; and the bracket of a deletion of units.
#pragma once

#include "Components/Controls/Qt/BaseControl/VAQBaseControl.h"
#include "Components/VAQPXControls/Core/VAQUnitPainter/UPDataNodes.h"
#include "Components/VAQPXControls/Core/VAQUnitPainter/UPDrawing.h"
#include "Components/VAQPXControls/Core/VAQUnitPainter/UPListContext.h"
#include "Components/VAQPXControls/Core/VAQUnitPainter/UPPartViewBuilder.h"
#include "VAQUtil/VAQSync.h"

#include <QString>

#include <map>
#include <memory>
#include <set>
#include <vector>

class QPainter;

namespace Pxd_ns {

// One entry of the painter's group formatters: the commands of the item group of the address whose type is in the
// mask get the formatter after each rebuild.
struct TUPGroupFormatter {
    TUnitItemAddr Addr;
    uint32_t TypeMask = 0;
    int16_t Index = -2;
};

class TVAQUnitPainter : public Basecontrol::TVAQBaseControl, private IUPTFTCache {
public:
    // The message the render pass posts to the control's own window when a pass ended (wParam: the renderer).
    static constexpr UINT kPassEndedMessage = 0x5803;
    // The broadcast message of the application object that switches the mode 0x10000 (codes 3 off and 4 on).
    static constexpr UINT kModeBroadcastMessage = 1034;
    static constexpr uint32_t kBroadcastMode = 0x10000;

    explicit TVAQUnitPainter(QWidget* Parent = nullptr, bool Threaded = true);
    ~TVAQUnitPainter() override;

    // The one-time initialisation; a second call does nothing.
    void InitPainter();
    bool Initialised() const noexcept { return FViewState != 0; }

    void SetDataBase(Hwinfo_ns::IHWInfoDB* DataBase);
    // Builds the commands of the part view of the unit (or of the part without one) for the view type; true when
    // the part has a drawing for it. The zoom is kept within [0.01, 3.0].
    bool SetPartView(IIOUnit* Unit, Hwinfo_ns::IHWInfo* PartInfo, bool Fit, Platform::TPoint ViewPos, double Zoom,
                     int32_t ViewTypeID);
    void ClearPainter();
    // With a unit shown: the view rebuilt for it.
    void UpdateView();
    // A deletion of units: the lock held over the bracket; the end rebuilds once unless UpdateView ran between.
    void BeginDeleteUnit();
    void EndDeleteUnit();

    IIOUnit* GetDrawUnit();
    Hwinfo_ns::IHWInfo* GetDrawPartInfo();
    int32_t GetViewTypeID();
    uint32_t GetViewState() const noexcept { return FViewState; }
    // (unit id, port) of the selected command; the port 0 unless it is an embed place, a key, display or encoder.
    TUnitItemAddr GetSelectedID();
    TUnitItemAddr GetSelectedIdent();
    uint32_t GetSelectedType();
    // The selected and the highlighted command (the empty command for none).
    void SetSelectedCmd(const TPaintCmd* Cmd);
    void SetHighlightedCmd(const TPaintCmd* Cmd);

    // Draws the view at (x, y) of the painter's device; outRect gets the diagram in pixels.
    void PaintTo(QPainter& Painter, int32_t X, int32_t Y, QRect* OutRect = nullptr);

    void AddGroupFormatter(const TUnitItemAddr& Addr, uint32_t TypeMask, int16_t Index);
    void ClearGroupFormatters();

    void SetBackgroundColor(Platform::TColor Color);
    void SetTransparentMode(bool On);
    void SetCacheWMFBitmaps(bool On);
    void SetFontFamily(const QString& Family);
    void SetIFTypeFilter(const UnicodeString& Filter);
    void SetSelectableTypes(uint32_t Types);
    double GetZoom();
    double GetScreenScale();
    uint32_t GetActivePainterModes();
    void SetActivePainterModes(uint32_t Modes);

    UnicodeString GetName() override;
    Basecontrol::IVAQBaseControlRender* CreateRenderer() override;
    bool DoHandleMessage(Basecontrol::TVAQControlMessage& Message) override;

    // For the owner and the tests: the store, the clickable areas of the last pass, the TFT picture of a view.
    TPaintCmdStorage& Store() noexcept { return FPaintCmds; }
    std::vector<TUPCellAction> CellActions();
    Hwinfo_ns::THWPictureRef TFTPicture(ITFTView* View);
    TUPCmdsClient& CommandsClient() noexcept { return FCmdsClient; }
    // How often a request for a TFT picture was queued, and how often the rebuild of the view ran.
    uint32_t TFTRequests() const noexcept { return FTFTRequests.load(); }
    uint32_t Rebuilds() const noexcept { return FRebuilds; }

protected:
    void DoRender(Basecontrol::IVAQBaseControlRender* Renderer) override;

private:
    // IUPTFTCache
    Hwinfo_ns::THWPictureRef CachedTFTPicture(ITFTView* View) override;
    void RequestTFTViewCaching(ITFTView* View) override;
    void MakeTFTPictures();

    void SetDispatching(bool On);
    void PrepareContext(TPaintCmdListContext& C);
    void GroupFormatterStep(TPaintCmdListContext& C);
    void ResolveProjectData();
    void PaintGroups(TPaintCmdListContext& C, IUPCanvas& Canvas);

    mutable Vaqutil_ns::TVAQSyncObject FLock{nullptr, 0};
    const bool FThreaded;
    uint32_t FViewState = 0;
    Hwinfo_ns::IHWInfoDB* FDataBase = nullptr;
    int32_t FViewTypeID = 0;
    UnicodeString FIFTypeFilter;
    const TPaintCmd* FSelectedCmd = EmptyPaintCmd();
    const TPaintCmd* FHighlightedCmd = EmptyPaintCmd();
    const TPaintCmd* FMovingCmd = EmptyPaintCmd();
    const TPaintCmd* FDestDraggedCmd = EmptyPaintCmd();
    double FScreenScale = 0;
    double FZoom = 1.0;
    Platform::TPoint FViewPos;
    Platform::TRect FDiagramRect;
    TPaintCmdStorage FPaintCmds;
    std::unique_ptr<std::vector<TUPCellAction>> FCellActions;
    TEmbedViewContext FEmbedView;
    TPaintCmdListContext FPaintContext{nullptr, nullptr, &FPaintCmds, nullptr};
    TUPCmdsClient FCmdsClient{this};
    int32_t FConCircleWidth = 200;
    int32_t FConSensOffset = 0;
    uint32_t FSelectableTypes = 127;
    uint32_t FActivePainterModes = 0x30;
    Platform::TColor FBackgroundColor = 0;
    bool FTransparentMode = false;
    bool FCacheWMFBitmaps = true;
    bool FUpdatePending = false;
    // Open deletion brackets (each holds the lock once); changed only under the lock.
    int32_t FDeleteBrackets = 0;
    bool FRegisterAction = false;
    bool FDispatchRegistered = false;
    QString FFontFamily = QStringLiteral("DejaVu Sans");
    std::vector<TUPGroupFormatter> FGroupFormatters;
    TUPCmdFormatters FFormatter;
    // TFT pictures by view, made on the main thread; the views asked for and not yet made, and those that failed.
    std::map<ITFTView*, Hwinfo_ns::THWPictureRef> FTFTPictures;
    std::set<ITFTView*> FTFTPending;
    std::set<ITFTView*> FTFTFailed;
    std::atomic<uint32_t> FTFTRequests{0};
    uint32_t FRebuilds = 0;
};

// Holds a deletion bracket of the painter for its scope: ends it on every path, also when the deletion throws.
class TUPDeleteUnitBracket {
public:
    explicit TUPDeleteUnitBracket(TVAQUnitPainter& Painter) : FPainter(Painter) { FPainter.BeginDeleteUnit(); }
    ~TUPDeleteUnitBracket() { FPainter.EndDeleteUnit(); }
    TUPDeleteUnitBracket(const TUPDeleteUnitBracket&) = delete;
    TUPDeleteUnitBracket& operator=(const TUPDeleteUnitBracket&) = delete;

private:
    TVAQUnitPainter& FPainter;
};

} // namespace Pxd_ns
