// The drawing of one whole TFT page by the OpenGL drawer: the frame (DrawView), the walk over the page's controls
// with their selection and drag states (DrawItems), the background picture and the hints.
#include "Components/VAQPXControls/Core/VAQTFTGui/TFTControlGLDrawer.h"

#include "Components/Controls/Core/BaseControl/VAQBaseControlIntf.h"
#include "Components/VAQPXControls/Core/VAQTFTGui/GLElemManager.h"
#include "Components/VAQPXControls/Core/VAQTFTGui/TFTGLIntf.h"
#include "VAQData/Core/BBaseContainer.h"
#include "VAQData/Core/BlockContainerIntf.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Core/VAQMemoryStream.h"
#include "VAQData/Identifiers/IDScheme.h"
#include "VAQData/Identifiers/ItemIDIntf.h"
#include "VAQData/Properties/VAQPropertyManager.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Intf/LogicIntf.h"
#include "VAQPXData/Intf/ResFileIntf.h"
#include "VAQPXData/Intf/TFTIntf.h"
#include "VAQPXData/Keys/KFCatalogue.h"
#include "VAQPXLogic/TFT/TFTCtrlDragObject.h"
#include "VAQUtil/VAQDbgHelp.h"
#include "VAQUtil/VAQFunctionProf.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <algorithm>
#include <exception>
#include <limits>

namespace Vaqpxgl {

using Pxd_ns::IPXObject;
using Pxd_ns::ITFTControl;
using Pxd_ns::ITFTView;

namespace {

constexpr uint32_t kViewLogCode = 0x402;
constexpr uint32_t kRenderFlagRebuild = 1;
constexpr uint32_t kRenderFlagSelectionChanged = 8;
constexpr float kViewScaleUnit = 1800.0f;
constexpr uint32_t kDragModeMarks = 0x280;
constexpr uint32_t kJustSelectedMode = 0x282;
constexpr uint32_t kLabelType = 1;
constexpr uint32_t kButtonType = 2;

// Block ids of the view's own elements that DrawItems leaves to others.
uint32_t BlockID(IPXObject* object) {
    Bo_ns::IBlockObject* block = object != nullptr ? object->AsBlockObject() : nullptr;
    return block != nullptr ? block->GetID() : 0;
}

// A 64-bit value held to the 32-bit range.
int32_t Clamp32(int64_t value) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// Whether the drag object's source list holds the control (as block object or as edit object).
bool IsDragged(EC_ns::TVAQTFTCtrlDragObject& drag, ITFTControl* Ctrl) {
    IPXObject* object = Ctrl->AsPXObject();
    Bo_ns::IBlockObject* block = object != nullptr ? object->AsBlockObject() : nullptr;
    Bo_ns::IVAQEditObject* edit = object != nullptr ? object->AsEditObject() : nullptr;
    for (const Bo_ns::TListObject& entry : drag.GetDragSrcObjs()) {
        if (block != nullptr && entry.IsType(typeid(Bo_ns::IBlockObject)) &&
            entry.GetObject<Bo_ns::IBlockObject>() == block)
            return true;
        if (edit != nullptr && entry.IsType(typeid(Bo_ns::IVAQEditObject)) &&
            entry.GetObject<Bo_ns::IVAQEditObject>() == edit)
            return true;
    }
    return false;
}

// The control type a drop previews, and whether the drop lands on a control: the element type of a new element
// dragged in; else, for a single object from another view, a Button for a key function and a Label for a logic id.
struct TInsert {
    uint32_t Type = 0;
    bool OntoControl = false;
};

TInsert InsertOf(EC_ns::TVAQEditCtrlDragObject& dragged, EC_ns::TVAQTFTCtrlDragObject* drag) {
    TInsert insert;
    if (drag != nullptr && drag->DragKind == EC_ns::tdkNewElement) {
        if (drag->NewElementType != nullptr)
            insert.Type = drag->NewElementType->GetID();
        return insert;
    }
    const Bo_ns::TObjectsList& sources = dragged.GetDragSrcObjs();
    if (sources.size() != 1)
        return insert;
    const Bo_ns::TListObject& entry = sources[0];
    if (entry.IsType(typeid(Bo_ns::IItemIDProvider))) {
        auto* provider = entry.GetObject<Bo_ns::IItemIDProvider>();
        const Bo_ns::TObjectIDSchema* schema = provider != nullptr ? provider->GetSchema() : nullptr;
        insert.Type =
            schema != nullptr && schema->SchemaID == Keyfunctions_ns::KeyFunctionProviderType ? kButtonType : 0;
        insert.OntoControl = true;
    } else if (Bo_ns::IVAQEditObject* edit = entry.GetEditObject();
               edit != nullptr && dynamic_cast<Pxd_ns::ILogicID*>(edit) != nullptr) {
        insert.Type = kLabelType;
        insert.OntoControl = true;
    }
    return insert;
}

} // namespace

bool TTFTControlGLDrawer::DrawView(ITFTView* view) {
    Vaqinfo_ns::TFunctionProf profile(u"TTFTControlGLDrawer::DrawView");
    if (ElemManager == nullptr)
        return true;
    ElemManager->ResetRedrawPending();
    ClickOrderView = Owner != nullptr && (Owner->GetEditMode() & 6) != 0;
    if (IGLRenderer* renderer = GetTFTRenderer()) {
        try {
            renderer->SetViewScale(static_cast<float>(ViewWidth) / kViewScaleUnit,
                                   static_cast<float>(ViewHeight) / kViewScaleUnit);
            renderer->SetViewRange(0, 500, 0, 500);
            if (Renderer != nullptr && Renderer->HasFlags(kRenderFlagRebuild)) {
                Renderer->SetFlags(kRenderFlagRebuild, false);
                ElemManager->Clear();
                ForgetSubViews();
            }
            GetViewArea(view);
            DrawBackground(view);
            DrawItems(view);
        } catch (const std::exception& error) {
            const UnicodeString label = view != nullptr && view->GetObject() != nullptr
                                            ? view->GetObject()->GetLabelText()
                                            : UnicodeString(u"(none)");
            VAQLog(kViewLogCode, u"Exception drawing view '%s': %s", label, UnicodeString::FromUtf8(error.what()));
        }
    }
    return !ElemManager->IsRedrawPending();
}

void TTFTControlGLDrawer::DrawBackground(ITFTView* view) {
    Bo_ns::IBOBaseVector* controls = view != nullptr ? view->GetControls() : nullptr;
    const bool hasControls = controls != nullptr && controls->Size() > 0;
    if (hasControls)
        ElemManager->DeleteElem(TFTElemID(kTFTHintTextBase, 0, 0));
    if (view == nullptr) {
        DrawHintText(u"No TFT View selected. Please add or select one using the list control on the left side.");
        return;
    }
    const uint32_t pictureID = TFTElemID(kTFTBackgroundPictureBase, 0, 0);
    IPXObject* object = view->GetObject();
    IPXObject* file = object != nullptr ? object->GetReferencedObject(u"BGImage") : nullptr;
    auto* info = file != nullptr ? dynamic_cast<Pxd_ns::IPXFileRessourceInfo*>(file) : nullptr;
    Bo_ns::TBlockStream* content = info != nullptr ? info->GetContentStream() : nullptr;
    Bo_ns::TVAQMemoryStream* stream = content != nullptr ? content->GetStream() : nullptr;
    bool shown = false;
    if (stream != nullptr && stream->Size() > 0) {
        TGLElemInfo* area = ElemManager->FindElem(TFTElemID(kTFTViewAreaBase, 0, 0));
        TGLElemInfo* picture = area != nullptr && area->GetElem() != nullptr
                                   ? ElemManager->GetOrCreateElem(pictureID, area->GetElem(), kGLElemPicture, 0)
                                   : nullptr;
        IGLElem* elem = picture != nullptr ? picture->GetElem() : nullptr;
        if (IGLPicture* part = elem != nullptr ? elem->Picture() : nullptr) {
            const auto* bytes = static_cast<const uint8_t*>(stream->Memory());
            elem->SetPosition(0, 0);
            part->SetImage(std::make_shared<const std::vector<uint8_t>>(bytes, bytes + stream->Size()));
            elem->SetSize(static_cast<float>(view->GetWidth()), static_cast<float>(view->GetHeight()));
            shown = part->HasPicture();
        }
    }
    if (!shown)
        ElemManager->DeleteElem(pictureID);
    if (!hasControls)
        DrawHintText(u"This TFT View is empty. Drag elements from the List on the right side and place them here.");
}

void TTFTControlGLDrawer::DeleteControlElems(uint32_t baseID) {
    // The main element takes its frames, badge, cover and read-out along; the cross-hair lines hang under the area.
    ElemManager->DeleteElem(TFTElemID(baseID, 0, kTFTSubMain));
    for (uint32_t sub = kTFTSubMarkFirst; sub <= kTFTSubMarkLast; ++sub)
        ElemManager->DeleteElem(TFTElemID(baseID, 0, sub));
}

void TTFTControlGLDrawer::DrawItems(ITFTView* view) {
    if (view == nullptr || ElemManager == nullptr)
        return;
    const uint32_t viewID = BlockID(view->GetObject());
    if (!ViewsDrawn.insert(viewID).second)
        return;
    const bool topView = !SubViewContext.IsSet();
    struct TLeave {
        std::set<uint32_t>& Views;
        uint32_t ID;
        Pxd_ns::ITFTView*& Top;
        bool TopView;
        ~TLeave() {
            Views.erase(ID);
            if (TopView)
                Top = nullptr;
        }
    } leave{ViewsDrawn, viewID, TopView, topView};
    if (topView)
        TopView = view;
    Vaqinfo_ns::TFunctionProf profile(u"TTFTControlGLDrawer::DrawItems");
    const uint32_t filter = GroupMask;
    const uint32_t subView = topView ? 0 : SubViewContext.SubView;

    bool selectionChanged = false;
    if (Renderer != nullptr && Renderer->HasFlags(kRenderFlagSelectionChanged)) {
        selectionChanged = true;
        Renderer->SetFlags(kRenderFlagSelectionChanged, false);
    }
    EC_ns::TVAQEditCtrlDragObject* dragged = Owner != nullptr ? Owner->GetCurrentDragObject() : nullptr;
    auto* drag = dragged != nullptr ? dynamic_cast<EC_ns::TVAQTFTCtrlDragObject*>(dragged) : nullptr;
    const bool clickOrder = Owner != nullptr && (Owner->GetEditMode() & 6) != 0;

    std::set<uint32_t> drawn;
    Bo_ns::IBOBaseVector* controls = view->GetControls();
    const uint32_t count = controls != nullptr ? controls->Size() : 0;
    for (uint32_t index = 0; index < count; ++index) {
        Bo_ns::IBlockObject* element = controls->GetByIndex(index);
        auto* Ctrl = element != nullptr ? dynamic_cast<ITFTControl*>(element) : nullptr;
        if (Ctrl == nullptr)
            continue;
        const uint32_t baseID = GetBaseID(Ctrl);
        IPXObject* object = Ctrl->AsPXObject();
        Bo_ns::IVAQPropertyManager* props = object != nullptr ? object->AsPropertyManager() : nullptr;
        // A control without a group filter is shown in every group.
        const uint32_t group = props != nullptr && props->HasProperty(u"DisplayGroupFilter")
                                   ? props->GetPropValue<uint32_t>(u"DisplayGroupFilter")
                                   : 0;
        if ((group & filter) != 0) {
            ElemManager->DeleteElem(TFTElemID(baseID, subView, kTFTSubMain));
            continue;
        }
        Platform::TRect DrawRect = Ctrl->GetRect(0);
        uint32_t DM = 0;
        // The selection is the top view's: a control of a sub-view is never shown selected, whatever its id.
        if (topView && !clickOrder && Owner != nullptr && Owner->IsSelected(Ctrl))
            DM = selectionChanged ? kJustSelectedMode : kTFTModeSelected;
        if (drag != nullptr && IsDragged(*drag, Ctrl)) {
            if (drag->DragKind == EC_ns::tdkMove) {
                DM |= kDragModeMarks;
            } else if (drag->DragKind == EC_ns::tdkResize) {
                DrawRect.right = Clamp32(int64_t{DrawRect.right} + drag->GetParameter<uint32_t>(u"DROPRECT_W"));
                DrawRect.bottom = Clamp32(int64_t{DrawRect.bottom} + drag->GetParameter<uint32_t>(u"DROPRECT_H"));
                DM |= kDragModeMarks;
            }
        }
        if (topView)
            CheckSubViewNumber(baseID);
        drawn.insert(baseID);
        Vaqinfo_ns::TVAQExceptionStruct("TFTControlGLDrawer", "TTFTControlGLDrawer::DrawItems", __LINE__,
                                        "DrawControl(DrawRect, Ctrl->GetType(), Ctrl, DM)")
            .Call([&] { DrawControl(DrawRect, Ctrl->GetElemType(), Ctrl, DM); });
    }
    if (!topView) {
        // Controls gone from the sub-view's page since it was last drawn here leave nothing behind.
        std::set<uint32_t>& last = SubViewDrawn[subView];
        for (uint32_t baseID : last)
            if (drawn.count(baseID) == 0)
                ElemManager->DeleteElem(TFTElemID(baseID, subView, kTFTSubMain));
        last = std::move(drawn);
        return;
    }

    // Controls drawn in the last frame and gone since leave nothing behind.
    for (uint32_t baseID : DrawnIDs)
        if (drawn.count(baseID) == 0)
            DeleteControlElems(baseID);
    DrawnIDs = std::move(drawn);

    const uint32_t previewIDs = TFTElemID(kTFTInsertPreviewBase, 0, 0);
    TInsert insert = dragged != nullptr ? InsertOf(*dragged, drag) : TInsert{};
    if (insert.Type != 0 && insert.OntoControl) {
        // Dropped onto a control of the type itself: the drop fills that control, no new one appears.
        ITFTControl* under = view->GetControlAt(Platform::TPoint{dragged->DropX, dragged->DropY});
        if (under != nullptr && (under->GetElemType() & 0xFFFFu) == insert.Type)
            insert.Type = 0;
    }
    if (insert.Type != 0) {
        const uint32_t InsertType = insert.Type;
        const int64_t x = dragged->GetParameter<uint32_t>(u"DROPRECT_X");
        const int64_t y = dragged->GetParameter<uint32_t>(u"DROPRECT_Y");
        const Platform::TRect DropRect{Clamp32(x), Clamp32(y),
                                       Clamp32(x + dragged->GetParameter<uint32_t>(u"DROPRECT_W")),
                                       Clamp32(y + dragged->GetParameter<uint32_t>(u"DROPRECT_H"))};
        const uint32_t DM = kDragModeMarks;
        Vaqinfo_ns::TVAQExceptionStruct("TFTControlGLDrawer", "TTFTControlGLDrawer::DrawItems", __LINE__,
                                        "DrawControl(DropRect, InsertType, NULL, DM)")
            .Call([&] { DrawControl(DropRect, InsertType, nullptr, DM); });
    } else {
        for (uint32_t sub = 0; sub <= 4; ++sub)
            ElemManager->DeleteElem(previewIDs + sub);
    }

    Platform::TRect band;
    if (Owner != nullptr && Owner->GetRubberBand(band)) {
        const Platform::TRect normal{std::min(band.left, band.right), std::min(band.top, band.bottom),
                                     std::max(band.left, band.right), std::max(band.top, band.bottom)};
        DrawSelectRect(normal);
    } else {
        for (uint32_t sub = 0; sub <= 4; ++sub)
            ElemManager->DeleteElem(TFTElemID(kTFTSelectRectBase, 0, sub));
    }
}

} // namespace Vaqpxgl
