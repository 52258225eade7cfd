// The container drawer: the sub-view a container shows, its frame and caption, and the numbers and drawn controls
// of the sub-views, nested ones included.
#include "Components/VAQPXControls/Core/VAQTFTGui/TFTContainerDrawer.h"

#include "Components/Controls/Core/BaseControl/VAQBaseControlIntf.h"
#include "Components/VAQPXControls/Core/VAQTFTGui/GLElemManager.h"
#include "Components/VAQPXControls/Core/VAQTFTGui/TFTGLIntf.h"
#include "Platform/Format.h"
#include "VAQData/Core/BBaseContainer.h"
#include "VAQData/Core/BlockContainerIntf.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Core/BlockValue.h"
#include "VAQData/Core/VAQEditObject.h"
#include "VAQData/Properties/VAQPropertyManager.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Intf/TFTIntf.h"
#include "VAQUtil/VAQColors.h"

namespace Vaqpxgl {

using Pxd_ns::IPXObject;
using Pxd_ns::ITFTControl;
using Pxd_ns::ITFTView;

namespace containerdraw {

constexpr uint32_t kTypeContainer = 28;
constexpr int32_t kFrameColorIndex = 7;
constexpr uint8_t kFrameAlpha = 0x1E;
constexpr uint32_t kSecondColor = 0xFF000000;
constexpr uint32_t kHighestNestedNumber = 4095;
constexpr uint32_t kRenderFlagRebuild = 1;

uint32_t BlockID(IPXObject* object) {
    Bo_ns::IBlockObject* block = object != nullptr ? object->AsBlockObject() : nullptr;
    return block != nullptr ? block->GetID() : 0;
}

// A page's label.
UnicodeString LabelOf(IPXObject* object) {
    Bo_ns::IVAQEditObject* edit = object != nullptr ? object->AsEditObject() : nullptr;
    return edit != nullptr ? edit->GetLabel() : UnicodeString();
}

// A control's label text: its own label (the label object it answers), else its default label.
UnicodeString LabelText(ITFTControl* Ctrl) {
    IPXObject* object = Ctrl->AsPXObject();
    Bo_ns::IVAQEditObject* edit = object != nullptr ? object->AsEditObject() : nullptr;
    if (edit == nullptr)
        return Ctrl->GetName();
    Bo_ns::TBBaseStringIntf* label = edit->GetLabelObject();
    UnicodeString text = label != nullptr ? label->GetText() : UnicodeString();
    return text.empty() ? edit->GetDefaultLabel() : text;
}

// Puts the context back when the sub-view is done, also when drawing it failed.
class TContextGuard {
public:
    TContextGuard(TTFTControlGLDrawer& drawer, const TTFTSubViewContext& inner)
        : Drawer(drawer), Outer(drawer.GetSubViewContext()) {
        Drawer.SetSubViewContext(inner);
    }
    ~TContextGuard() { Drawer.SetSubViewContext(Outer); }
    TContextGuard(const TContextGuard&) = delete;
    TContextGuard& operator=(const TContextGuard&) = delete;

private:
    TTFTControlGLDrawer& Drawer;
    TTFTSubViewContext Outer;
};

} // namespace containerdraw

ITFTView* GetContainerSubView(ITFTControl* Ctrl) {
    IPXObject* object = Ctrl != nullptr ? Ctrl->AsPXObject() : nullptr;
    Bo_ns::IVAQPropertyManager* props = GetControlProps(Ctrl);
    if (props == nullptr)
        return nullptr;
    if (props->HasProperty(u"ContainerTypeID")) {
        IPXObject* typeObject = object->GetReferencedObject(u"ContainerTypeID");
        auto* type = typeObject != nullptr ? dynamic_cast<Pxd_ns::ITFTContainerType*>(typeObject) : nullptr;
        IPXObject* own = type != nullptr ? type->GetObject() : nullptr;
        Bo_ns::IVAQPropertyManager* typeProps = own != nullptr ? own->AsPropertyManager() : nullptr;
        // A type lacking "Intention" reads the 8-bit missing-value marker.
        if (typeProps != nullptr && typeProps->GetPropValue<uint8_t>(u"Intention") == 0)
            return type->GetFirstUsingView();
    }
    if (props->HasProperty(u"ViewID")) {
        IPXObject* viewObject = object->GetReferencedObject(u"ViewID");
        return viewObject != nullptr ? dynamic_cast<ITFTView*>(viewObject) : nullptr;
    }
    return nullptr;
}

TGLElemInfo* DrawCtrlContainer(TTFTControlGLDrawer& drawer, ITFTControl* Ctrl, const Platform::TRect& aRect,
                               uint32_t& aMode) {
    UnicodeString caption = Ctrl != nullptr ? containerdraw::LabelText(Ctrl) : UnicodeString(u"TFT View Container");
    ITFTView* subView = GetContainerSubView(Ctrl);
    if (subView != nullptr && drawer.IsViewBeingDrawn(containerdraw::BlockID(subView->GetObject()))) {
        caption =
            Platform::Format(u"!!! Can NOT RECURSIVE render SubView/%s", containerdraw::LabelOf(subView->GetObject()));
        subView = nullptr;
    }

    const TTFTCommonDraw common = drawer.BeginControl(Ctrl, aRect, aMode, kGLElemLabel);
    if (common.Elem == nullptr)
        return nullptr;
    // The frame is always 30 of 255 opaque, whatever the level.
    const uint32_t colour = Vaqpaint_ns::SetAlpha(drawer.GetPaletteColor(containerdraw::kFrameColorIndex, common.Alpha),
                                                  containerdraw::kFrameAlpha);
    if (IGLColors* colors = common.Elem->Colors()) {
        colors->Set(common.Grey ? ToGrey(colour) : colour, kGLColorMain);
        colors->Set(common.Grey ? ToGrey(containerdraw::kSecondColor) : containerdraw::kSecondColor, kGLColorSecond);
    }

    const uint32_t number = subView != nullptr ? drawer.GetSubViewNumber(Ctrl) : 0;
    IGLText* text = common.Elem->Text();
    if (number == 0) {
        // What the container showed before goes with the page it no longer shows.
        if (uint32_t shown = drawer.GetSubViewNumber(Ctrl, false); shown != 0)
            drawer.DeleteSubViewElems(shown);
        if (text != nullptr)
            text->SetText(TTFTControlGLDrawer::ToUtf8(caption));
        return common.Info;
    }
    // No caption over the page (a caption shown before would stay).
    if (text != nullptr)
        text->SetText({});
    containerdraw::TContextGuard guard(drawer, {Ctrl, common.Info, aMode, number});
    drawer.DrawItems(subView);
    aMode = drawer.GetSubViewContext().Mode;
    return common.Info;
}

void AddContainerDrawer(std::array<TTFTDispatchEntry, TTFTControlGLDrawer::kDispatchRows>& rows) {
    rows[containerdraw::kTypeContainer].Drawer = &DrawCtrlContainer;
}

// ---- sub-view numbers and the controls drawn in sub-views

uint32_t TTFTControlGLDrawer::GetSubViewNumber(ITFTControl* container, bool allocate) {
    const uint32_t id = GetBaseID(container);
    if (!SubViewContext.IsSet() && id != 0)
        return id;
    const std::pair<uint32_t, uint32_t> path{SubViewContext.IsSet() ? SubViewContext.SubView : 0, id};
    if (const auto found = SubViewNumbers.find(path); found != SubViewNumbers.end())
        return found->second;
    if (!allocate || NextNestedNumber == 0)
        return 0;
    std::set<uint32_t> topIDs;
    Bo_ns::IBOBaseVector* controls = TopView != nullptr ? TopView->GetControls() : nullptr;
    for (uint32_t index = 0, count = controls != nullptr ? controls->Size() : 0; index < count; ++index) {
        Bo_ns::IBlockObject* element = controls->GetByIndex(index);
        if (auto* control = element != nullptr ? dynamic_cast<ITFTControl*>(element) : nullptr)
            topIDs.insert(GetBaseID(control));
    }
    while (NextNestedNumber != 0 && topIDs.count(NextNestedNumber) != 0)
        --NextNestedNumber;
    if (NextNestedNumber == 0)
        return 0;
    const uint32_t number = NextNestedNumber--;
    SubViewNumbers.emplace(path, number);
    NestedNumbers.insert(number);
    return number;
}

void TTFTControlGLDrawer::DeleteSubViewElems(uint32_t subView) {
    const auto found = SubViewDrawn.find(subView);
    if (found == SubViewDrawn.end())
        return;
    if (ElemManager != nullptr)
        for (uint32_t baseID : found->second)
            ElemManager->DeleteElem(TFTElemID(baseID, subView, kTFTSubMain));
    SubViewDrawn.erase(found);
}

void TTFTControlGLDrawer::ForgetSubViews() {
    SubViewNumbers.clear();
    NestedNumbers.clear();
    NextNestedNumber = containerdraw::kHighestNestedNumber;
    SubViewDrawn.clear();
}

void TTFTControlGLDrawer::CheckSubViewNumber(uint32_t baseID) {
    if (NestedNumbers.count(baseID) == 0)
        return;
    // Its elements would meet those of the nested sub-view: the next frame starts a new scene.
    ForgetSubViews();
    if (Renderer != nullptr)
        Renderer->SetFlags(containerdraw::kRenderFlagRebuild, true);
}

} // namespace Vaqpxgl
