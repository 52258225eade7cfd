// The drawer that previews a TFT page through the TFT graphics library (TTFTControlGLDrawer): palette and font
// loading, the dispatch of one control to its per-type drawer, the steps every per-type drawer shares, the
// selection and highlight frames and the click-order badge.
#pragma once

#include "Components/VAQPXControls/Core/VAQTFTGui/TFTControlDrawer.h"

#include "Platform/UnicodeString.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace Bo_ns {
class IItemIDRefBase;
class IVAQPropertyManager;
} // namespace Bo_ns

namespace Pxd_ns {
class IPotID;
}

namespace Vaqpxgl {

class IGLElem;
class TGLElemInfo;
class TVAQPXGLElemManager;

// Base ids of the view's own elements and of an insert preview drawn without a control. A control's block id
// must stay below the first.
inline constexpr uint32_t kTFTViewBackgroundBase = 4096;
inline constexpr uint32_t kTFTViewAreaBase = 4097;
inline constexpr uint32_t kTFTBackgroundPictureBase = 4098;
inline constexpr uint32_t kTFTHintTextBase = 4099;
inline constexpr uint32_t kTFTInsertPreviewBase = 4102;
inline constexpr uint32_t kTFTSelectRectBase = 4103;

// Sub-elements the drawer itself keeps under a control's main element (0).
enum : uint32_t {
    kTFTSubMain = 0,
    kTFTSubMarkFirst = 1, // the four cross-hair lines 1 to 4, under the view area
    kTFTSubMarkLast = 4,
    kTFTSubHighlight = 5,
    kTFTSubSelection = 6,
    kTFTSubCover = 8,
    kTFTSubReadOut = 9,
    kTFTSubBadge = 10,
    kTFTSubBadgeText = 11,
};

// Drawing mode bits.
enum : uint32_t {
    kTFTModeSelected = 0x2,
    kTFTModeHighlight = 0x20,
    kTFTModeChanged = 0x80,
    kTFTModeClickOrder = 0x400,
};

// The alpha of a control by its "ZLevel" 0 to 4.
inline constexpr std::array<uint8_t, 5> LevelAlpha = {255, 125, 62, 31, 20};

// (base id + sub-view number * 65536) * 16 + sub-element, in 32 bits.
constexpr uint32_t TFTElemID(uint32_t baseID, uint32_t subView, uint32_t sub) {
    return (baseID + subView * 65536u) * 16u + sub;
}

// Half the alpha, and the lightness (max + min) / 2 of the three colour bytes in each of them; both truncated.
uint32_t ToGrey(uint32_t argb);

// The value object of the named property as a pot id, respectively as an item reference; null when the property
// is missing or holds an object of another class.
Pxd_ns::IPotID* GetPropPotID(Bo_ns::IVAQPropertyManager* props, std::u16string_view name);
Bo_ns::IItemIDRefBase* GetPropItemIDRef(Bo_ns::IVAQPropertyManager* props, std::u16string_view name);

// While a container's sub-view is drawn: the container, the element its sub-view's elements hang under, the
// container's drawing mode when the sub-view started and the sub-view number. Empty (no container) for the top view.
struct TTFTSubViewContext {
    Pxd_ns::ITFTControl* Container = nullptr;
    TGLElemInfo* Parent = nullptr;
    uint32_t Mode = 0;
    uint32_t SubView = 0;
    bool IsSet() const { return Container != nullptr; }
};

// A local date and time: month 1 to 12, day 1 to 31, weekday 0 (Sunday) to 6.
struct TTFTLocalTime {
    int32_t Year = 0;
    int32_t Month = 1;
    int32_t Day = 1;
    int32_t Weekday = 0;
    int32_t Hour = 0;
    int32_t Minute = 0;
    int32_t Second = 0;
};
using TTFTClockSource = std::function<TTFTLocalTime()>;

class TTFTControlGLDrawer;

// A per-type drawer: (drawer, control or null, rectangle, mode that it may extend) → the control's main element.
using TTFTTypeDrawer =
    std::function<TGLElemInfo*(TTFTControlGLDrawer&, Pxd_ns::ITFTControl*, const Platform::TRect&, uint32_t&)>;

// One row of the dispatch table: the drawer (none: nothing is drawn) and the text its guard reports.
struct TTFTDispatchEntry {
    TTFTTypeDrawer Drawer;
    const char* Expression = "";
};

// What the common steps prepared for a per-type drawer.
struct TTFTCommonDraw {
    TGLElemInfo* Info = nullptr; // the control's main element; null: draw nothing
    IGLElem* Elem = nullptr;
    uint32_t BaseID = 0;
    uint8_t Alpha = 255; // level alpha of the control's palette colours
    bool Grey = false;   // colours go through ToGrey
    int32_t FontSize = 9;
};

class TTFTControlGLDrawer : public TTFTControlDrawerBase {
public:
    static constexpr uint32_t kDispatchRows = 41;
    static constexpr uint32_t kFontFileID = 1000;
    static constexpr int32_t kDefaultFontSize = 9;

    // With the owner's OpenGL renderer an element manager is made over its TFT renderer (which may still be
    // missing); without one nothing is ever drawn.
    TTFTControlGLDrawer(ITFTDrawOwner* owner, Basecontrol::IVAQBaseControlRender* renderer);
    // Removes a registered font, then the element manager.
    ~TTFTControlGLDrawer() override;

    // Event 1: the OpenGL renderer is ready; its current TFT renderer goes to the manager (a new one clears the
    // scene).
    void OnRendererEvent(uint32_t event, intptr_t value) override;
    // The base's palette, then each code to the TFT renderer and the font of the project.
    void LoadPalette(Pxd_ns::IPXObject* project, int32_t index) override;
    // One frame of the page: view scale and range, a rebuild on render flag 1, the view area, background and
    // controls. False while a transition asks for another frame. An exception is logged and ends the frame.
    bool DrawView(Pxd_ns::ITFTView* view) override;
    // The page's controls in their drag states, and in their selection in the top view only; the elements of
    // controls gone since the page was last drawn there go; for the top view also the insert preview and the
    // rubber band. A page being drawn is not drawn again inside.
    void DrawItems(Pxd_ns::ITFTView* view);
    // The hint of a missing or empty page and the background picture of "BGImage".
    void DrawBackground(Pxd_ns::ITFTView* view);

    // Draws one control (or, without one, an insert preview of the type) in view pixels. An exception of its
    // per-type drawer is reported and passed on.
    void DrawControl(const Platform::TRect& aRect, uint32_t aType, Pxd_ns::ITFTControl* Ctrl, uint32_t aMode);

    // The drawer of unknown types: a label with the control's name.
    TGLElemInfo* DrawUnknownControl(Pxd_ns::ITFTControl* Ctrl, const Platform::TRect& aRect, uint32_t& aMode);

    // The view area (element 65552), made with the view background (65536) when missing.
    TGLElemInfo* GetViewArea(Pxd_ns::ITFTView* view);
    void UpdateSelectionFrames(uint32_t baseID, uint32_t aMode);
    void DrawClickOrderBadge(Pxd_ns::ITFTControl* Ctrl, const Platform::TRect& aRect, uint32_t aMode);
    // The hint text of the page, centred on the view area; black on a light area, else light grey.
    void DrawHintText(const UnicodeString& text);
    // The selection rectangle being dragged (normalized), with its four edges.
    void DrawSelectRect(const Platform::TRect& rect);
    // The cross-hair lines, cover and position read-out of a control of the top view, in the colours of its
    // element's transitions (channels 0 to 2); the mode is not used.
    void DrawSelectionMarks(uint32_t baseID, uint32_t aMode);
    // Sets 0x80 in the mode when an element that has a size departs from the rectangle.
    static void CheckGeometryChange(TGLElemInfo* info, const Platform::TRect& aRect, uint32_t& aMode);

    // ---- the common steps of every per-type drawer
    // Level alpha, grey flag, the main element (of the kind, flags the mode) with its geometry, and the font size
    // of the control's "FontOptions".
    TTFTCommonDraw BeginControl(Pxd_ns::ITFTControl* Ctrl, const Platform::TRect& aRect, uint32_t& aMode, int32_t kind);
    // The element of a sub-element of the base id (sub-view ids applied), made under the parent when missing.
    TGLElemInfo* GetControlElem(uint32_t baseID, uint32_t sub, IGLElem* parent, int32_t kind, uint32_t flags);
    // The parent of a control's main element: the sub-view's parent element, or the view area.
    IGLElem* GetControlParent();
    // The base id of a control: its block id, or the insert preview's without one.
    static uint32_t GetBaseID(Pxd_ns::ITFTControl* Ctrl);
    // The level alpha of "ZLevel" (0 without a control), the level clamped to 0..4.
    static uint8_t GetLevelAlpha(Pxd_ns::ITFTControl* Ctrl);
    // The palette colour of the control's named colour with the alpha, greyed when asked.
    uint32_t GetControlColor(Pxd_ns::ITFTControl* Ctrl, const UnicodeString& name, const TTFTCommonDraw& common);
    // The colour as it goes to the library: greyed while the click order is shown and the mode lacks 0x400.
    uint32_t PassColor(uint32_t argb, uint32_t aMode) const;
    // "Points" of the font type that the object's "FontOptions" designates (1 to 200), else 9.
    static int32_t GetFontSize(Pxd_ns::IPXObject* object);
    static std::string ToUtf8(const UnicodeString& text);

    // ---- state
    TVAQPXGLElemManager* GetElemManager() const { return ElemManager.get(); }
    ITFTDrawOwner* GetOwner() const { return Owner; }
    bool GetClickOrderView() const { return ClickOrderView; }
    void SetClickOrderView(bool on) { ClickOrderView = on; }
    const TTFTSubViewContext& GetSubViewContext() const { return SubViewContext; }
    void SetSubViewContext(const TTFTSubViewContext& context) { SubViewContext = context; }
    // The sub-view number of a container drawn in the current context: a container of the top view has its block
    // id; one inside a sub-view the number kept for its path (the containers from the top view down), the first
    // free number from 4095 down that is no block id of a top-view control. 0: no number is free, or (without
    // allocate) none was given yet.
    uint32_t GetSubViewNumber(Pxd_ns::ITFTControl* container, bool allocate = true);
    // Whether the page of the block id is being drawn (a container showing it would show itself).
    bool IsViewBeingDrawn(uint32_t viewID) const { return ViewsDrawn.count(viewID) != 0; }
    // The elements of the controls drawn last in the sub-view of the number, and what the drawer knows of it.
    void DeleteSubViewElems(uint32_t subView);
    // The computer's local date and time unless a source is given.
    TTFTLocalTime GetLocalTime() const;
    void SetClockSource(TTFTClockSource source) { ClockSource = std::move(source); }
    uint32_t GetFontHandle() const { return FontHandle; }
    uint32_t GetFontSource() const { return FontSource; }

    // The elements of a control of the top view: the main element with what hangs under it, and its cross-hair.
    void DeleteControlElems(uint32_t baseID);

    // The dispatch row of a type (types above 40 use row 0's drawer with the unknown type's text); per-type
    // drawers replace their rows as they come.
    const TTFTDispatchEntry& GetDispatchEntry(uint32_t type) const;
    void SetDispatchEntry(uint32_t type, TTFTDispatchEntry entry);
    // The rows of the table as built: every type's expression, DrawUnknownControl where no drawer exists yet.
    static const std::array<TTFTDispatchEntry, kDispatchRows>& DefaultDispatch();

protected:
    // How the drawer reads the project's font file; the model's reading unless a derived class reads otherwise.
    virtual std::optional<TTFTFontFile> ReadFontFile(Pxd_ns::IPXObject* project);

private:
    void LoadFont(Pxd_ns::IPXObject* project, IGLRenderer* renderer);
    IGLRenderer* GetTFTRenderer() const;

    std::unique_ptr<TVAQPXGLElemManager> ElemManager;
    ITFTDrawOwner* Owner;
    bool ClickOrderView = false;
    TTFTSubViewContext SubViewContext;
    uint32_t FontHandle = 0;
    uint32_t FontSource = 0;
    // The renderer that gave FontHandle.
    IGLRenderer* FontRenderer = nullptr;
    // The checksum of a font file the renderer refused: not offered again until the file changes.
    std::optional<uint32_t> RefusedFont;
    // The pages being drawn (block ids), against a container that shows its own page.
    std::set<uint32_t> ViewsDrawn;
    // Forgets the numbers of nested sub-views and their drawn controls (the scene is cleared).
    void ForgetSubViews();
    // A top-view control whose block id is a nested sub-view's number: the numbers are given anew in a new scene.
    void CheckSubViewNumber(uint32_t baseID);

    // The page drawn as the top view, while it is drawn.
    Pxd_ns::ITFTView* TopView = nullptr;
    // The numbers of nested sub-views by (sub-view number of the context, container block id), and the numbers
    // given; they live as long as the scene.
    std::map<std::pair<uint32_t, uint32_t>, uint32_t> SubViewNumbers;
    std::set<uint32_t> NestedNumbers;
    // The highest number that may still be free; numbers are given counting down.
    uint32_t NextNestedNumber = 4095;
    // The block ids of the controls drawn in each sub-view the last time.
    std::map<uint32_t, std::set<uint32_t>> SubViewDrawn;
    TTFTClockSource ClockSource;
    // Block ids at or above the view's own base that were reported.
    std::set<uint32_t> ReservedIDsLogged;
    std::array<TTFTDispatchEntry, kDispatchRows> Dispatch;
};

// Reading a control's properties and colours, shared by the per-type drawers.
// The control's property manager (null without one), and whether it has the named property.
Bo_ns::IVAQPropertyManager* GetControlProps(Pxd_ns::ITFTControl* Ctrl);
bool ControlHasProp(Bo_ns::IVAQPropertyManager* props, std::u16string_view name);

// The palette colour of the control's named colour (the index without a control: the default), with the level
// alpha and greyed when the common steps ask for it.
uint32_t GetNamedColor(TTFTControlGLDrawer& drawer, Pxd_ns::ITFTControl* Ctrl, const UnicodeString& name,
                       int32_t defaultIndex, const TTFTCommonDraw& common);

} // namespace Vaqpxgl
