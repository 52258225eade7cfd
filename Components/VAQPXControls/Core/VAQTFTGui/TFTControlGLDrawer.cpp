// The drawer that previews a TFT page through the TFT graphics library: construction, palette and font loading, the
// dispatch of a control to its per-type drawer, the common steps, frames, badge and the unknown-control drawer.
#include "Components/VAQPXControls/Core/VAQTFTGui/TFTControlGLDrawer.h"

#include "Components/VAQPXControls/Core/VAQTFTGui/GLElemManager.h"
#include "Components/VAQPXControls/Core/VAQTFTGui/TFTContainerDrawer.h"
#include "Components/VAQPXControls/Core/VAQTFTGui/TFTGLIntf.h"
#include "Components/VAQPXControls/Core/VAQTFTGui/TFTGraphDrawers.h"
#include "Components/VAQPXControls/Core/VAQTFTGui/TFTLabelDrawers.h"
#include "Components/VAQPXControls/Core/VAQTFTGui/TFTListFaderDrawers.h"
#include "Components/VAQPXControls/Core/VAQTFTGui/TFTMeterDrawers.h"
#include "Components/VAQPXControls/Core/VAQTFTGui/TFTParamDrawers.h"
#include "Platform/Format.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Identifiers/ItemIDIntf.h"
#include "VAQData/Properties/VAQPropertyManager.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Intf/LogicIntf.h"
#include "VAQPXData/Intf/TFTIntf.h"
#include "VAQUtil/VAQColors.h"
#include "VAQUtil/VAQDbgHelp.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <ctime>

namespace Vaqpxgl {

using Pxd_ns::IPXObject;
using Pxd_ns::ITFTControl;
using Pxd_ns::ITFTView;

namespace {

constexpr uint32_t kFontLogCode = 0x405;
constexpr uint32_t kControlLogCode = 0x402;
constexpr uint32_t kViewBackgroundID = TFTElemID(kTFTViewBackgroundBase, 0, 0);
constexpr uint32_t kViewAreaID = TFTElemID(kTFTViewAreaBase, 0, 0);
constexpr int32_t kViewSize = 500;
constexpr int32_t kMinFontSize = 1;
constexpr int32_t kMaxFontSize = 200;
constexpr uint32_t kLastUnknownRow = TTFTControlGLDrawer::kDispatchRows - 1;

Bo_ns::IVAQPropertyManager* PropsOf(IPXObject* object) {
    return object != nullptr ? object->AsPropertyManager() : nullptr;
}

Bo_ns::IVAQPropertyManager* PropsOf(ITFTControl* Ctrl) {
    return Ctrl != nullptr ? PropsOf(Ctrl->AsPXObject()) : nullptr;
}

float Width(const Platform::TRect& rect) {
    return static_cast<float>(static_cast<int64_t>(rect.right) - rect.left);
}

float Height(const Platform::TRect& rect) {
    return static_cast<float>(static_cast<int64_t>(rect.bottom) - rect.top);
}

// A coordinate as a whole number of the read-out, cut toward zero and held to 32 bits.
int32_t Whole(float value) {
    if (!(value > -2147483648.0f))
        return value != value ? 0 : INT32_MIN;
    if (value >= 2147483648.0f)
        return INT32_MAX;
    return static_cast<int32_t>(value);
}

TGLElemInfo* Unknown(TTFTControlGLDrawer& drawer, ITFTControl* Ctrl, const Platform::TRect& aRect, uint32_t& aMode) {
    return drawer.DrawUnknownControl(Ctrl, aRect, aMode);
}

} // namespace

uint32_t ToGrey(uint32_t argb) {
    const uint32_t r = (argb >> 16) & 0xFF;
    const uint32_t g = (argb >> 8) & 0xFF;
    const uint32_t b = argb & 0xFF;
    const uint32_t lightness = (std::max({r, g, b}) + std::min({r, g, b})) / 2;
    return ((argb >> 24) / 2) << 24 | lightness * 0x010101u;
}

Pxd_ns::IPotID* GetPropPotID(Bo_ns::IVAQPropertyManager* props, std::u16string_view name) {
    if (props == nullptr || !props->HasProperty(name))
        return nullptr;
    Bo_ns::IVAQClass* value = props->GetPropValue<Bo_ns::IVAQClass*>(name);
    return value != nullptr ? dynamic_cast<Pxd_ns::IPotID*>(value) : nullptr;
}

Bo_ns::IItemIDRefBase* GetPropItemIDRef(Bo_ns::IVAQPropertyManager* props, std::u16string_view name) {
    if (props == nullptr || !props->HasProperty(name))
        return nullptr;
    Bo_ns::IVAQClass* value = props->GetPropValue<Bo_ns::IVAQClass*>(name);
    return value != nullptr ? dynamic_cast<Bo_ns::IItemIDRefBase*>(value) : nullptr;
}

// ---- construction

TTFTControlGLDrawer::TTFTControlGLDrawer(ITFTDrawOwner* owner, Basecontrol::IVAQBaseControlRender* renderer)
    : TTFTControlDrawerBase(owner, renderer), Owner(owner), Dispatch(DefaultDispatch()) {
    if (Owner != nullptr && Owner->HasGLRender())
        ElemManager = std::make_unique<TVAQPXGLElemManager>(Owner->GetTFTRenderer());
}

TTFTControlGLDrawer::~TTFTControlGLDrawer() {
    if (FontHandle != 0) {
        // A handle belongs to the renderer that gave it; a renderer that has changed since took its fonts along.
        if (IGLRenderer* renderer = GetTFTRenderer(); renderer != nullptr && renderer == FontRenderer)
            renderer->RemoveFont(FontHandle);
        FontHandle = 0;
        FontSource = 0;
    }
    ElemManager.reset();
}

IGLRenderer* TTFTControlGLDrawer::GetTFTRenderer() const {
    return Owner != nullptr && Owner->HasGLRender() ? Owner->GetTFTRenderer() : nullptr;
}

void TTFTControlGLDrawer::OnRendererEvent(uint32_t event, intptr_t value) {
    if (event == 1 && ElemManager != nullptr && Owner != nullptr && Owner->HasGLRender()) {
        IGLRenderer* renderer = Owner->GetTFTRenderer();
        const bool changed = ElemManager->SetRenderer(renderer);
        if (changed)
            ForgetSubViews();
        if (changed && FontRenderer != renderer) {
            // The font was the old renderer's: the next palette load offers it to the new one.
            FontHandle = 0;
            FontSource = 0;
            FontRenderer = nullptr;
            RefusedFont.reset();
        }
    }
    TTFTControlDrawerBase::OnRendererEvent(event, value);
}

TTFTLocalTime TTFTControlGLDrawer::GetLocalTime() const {
    if (ClockSource)
        return ClockSource();
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local) == nullptr)
        return {};
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_wday,
            local.tm_hour,        local.tm_min,     local.tm_sec};
}

// ---- palette and font

std::optional<TTFTFontFile> TTFTControlGLDrawer::ReadFontFile(IPXObject* project) {
    return ReadProjectStoredFile(project, kFontFileID);
}

void TTFTControlGLDrawer::LoadPalette(IPXObject* project, int32_t index) {
    const std::optional<std::vector<TTFTPaletteCode>> codes = ReadPalette(project, index);
    if (codes)
        EnterPaletteCodes(*codes);
    IGLRenderer* renderer = GetTFTRenderer();
    if (renderer == nullptr || !codes)
        return;
    const bool grey = Owner != nullptr && (Owner->GetEditMode() & 6) != 0;
    for (const TTFTPaletteCode& code : *codes)
        renderer->SetPaletteColor(grey ? ToGrey(code.RGB) : code.RGB, code.Number);
    renderer->ApplyPalette();
    LoadFont(project, renderer);
}

void TTFTControlGLDrawer::LoadFont(IPXObject* project, IGLRenderer* renderer) {
    const std::optional<TTFTFontFile> file = ReadFontFile(project);
    if (FontHandle == 0) {
        if (!file || file->Size == 0 || file->Data == nullptr)
            return;
        // A file the renderer refused waits for new content.
        if (RefusedFont && *RefusedFont == file->CRC)
            return;
        const uint32_t handle = renderer->AddFont(file->Data, file->Size);
        if (handle != 0) {
            FontHandle = handle;
            FontSource = file->CRC;
            FontRenderer = renderer;
            RefusedFont.reset();
            VAQLog(kFontLogCode, u"Font added to OGL Renderer");
        } else {
            RefusedFont = file->CRC;
            VAQLog(kFontLogCode, u"Font could not be added to OGL Renderer");
        }
        return;
    }
    if (file && file->Size > 0 && file->CRC == FontSource)
        return;
    renderer->RemoveFont(FontHandle);
    VAQLog(kFontLogCode, u"Font removed from OGL Renderer");
    FontHandle = 0;
    FontSource = 0;
    FontRenderer = nullptr;
}

// ---- dispatch

const std::array<TTFTDispatchEntry, TTFTControlGLDrawer::kDispatchRows>& TTFTControlGLDrawer::DefaultDispatch() {
    static const std::array<TTFTDispatchEntry, kDispatchRows> table = [] {
        std::array<TTFTDispatchEntry, kDispatchRows> rows;
        const char* const texts[kDispatchRows] = {
            "NewElem = DrawUnknownControl(Ctrl, aRect, aMode)",
            "NewElem = DrawCtrlLabel(Ctrl, aRect, aMode)",
            "NewElem = DrawCtrlButton(Ctrl, aRect, aMode, L\"Button\")",
            "NewElem = DrawCtrlAnalogClock(Ctrl, aRect, aMode)",
            "NewElem = DrawCtrlPPM(Ctrl, aRect, aMode)",
            "NewElem = DrawCtrlTimer6100(Ctrl, aRect, aMode)",
            "",
            "NewElem = DrawCtrlDisplayAuto(Ctrl, aRect, aMode)",
            "NewElem = DrawCtrlFilterGraph(Ctrl, aRect, aMode)",
            "NewElem = DrawCtrlDynGraph(Ctrl, aRect, aMode)",
            "NewElem = DrawCtrlParamDisplay(Ctrl, aRect, aMode)",
            "NewElem = DrawCtrlEncoder(Ctrl, aRect, aMode)",
            "NewElem = DrawCtrlAux(Ctrl, aRect, aMode)",
            "NewElem = DrawCtrlCompressor(Ctrl, aRect, aMode)",
            "NewElem = DrawCtrlUpDown(Ctrl, aRect, aMode)",
            "NewElem = DrawUnknownControl(Ctrl, aRect, aMode)",
            "NewElem = DrawCtrlParamDisplayTouch(Ctrl, aRect, aMode)",
            "NewElem = DrawCtrlEncoderTouch(Ctrl, aRect, aMode)",
            "NewElem = DrawCtrlAuxTouch(Ctrl, aRect, aMode)",
            "NewElem = DrawCtrlBtnList(Ctrl, aRect, aMode)",
            "NewElem = DrawCtrlBtnListBtn(Ctrl, aRect, aMode)",
            "NewElem = DrawCtrlDisplayBtn(Ctrl, aRect, aMode)",
            "NewElem = DrawCtrlPPMLU(Ctrl, aRect, aMode)",
            "NewElem = DrawCtrlPPM51(Ctrl, aRect, aMode)",
            "NewElem = DrawCtrlBtnList2(Ctrl, aRect, aMode)",
            "NewElem = DrawCtrlFader(Ctrl, aRect, aMode)",
            "NewElem = DrawCtrlSlider(Ctrl, aRect, aMode)",
            "NewElem = DrawCtrlPicture(Ctrl, aRect, aMode)",
            "NewElem = DrawCtrlContainer(Ctrl, aRect, aMode)",
            "NewElem = DrawCtrlVUMeter(Ctrl, aRect, aMode)",
            "NewElem = DrawCtrlEncoder(Ctrl, aRect, aMode)",
            "NewElem = DrawCtrlEncoder(Ctrl, aRect, aMode)",
            "NewElem = DrawCtrlFilterGraph(Ctrl, aRect, aMode)",
            "NewElem = DrawCtrlDynGraph(Ctrl, aRect, aMode)",
        };
        for (uint32_t type = 0; type < kDispatchRows; ++type) {
            // Types 34 and above are unknown.
            rows[type].Expression = texts[type] != nullptr ? texts[type] : texts[0];
            // Until its per-type drawer replaces the row, every type draws the unknown control.
            if (type != 6)
                rows[type].Drawer = &Unknown;
        }
        // The per-type drawers built so far.
        AddLabelDrawers(rows);
        AddMeterDrawers(rows);
        rows[20].Drawer = &DrawCtrlBtnListBtn;
        rows[21].Drawer = &DrawCtrlDisplayBtn;
        rows[24].Drawer = &DrawCtrlBtnList2;
        rows[25].Drawer = &DrawCtrlFader;
        rows[26].Drawer = &DrawCtrlSlider;
        rows[27].Drawer = &DrawCtrlPicture;
        AddParamDrawers(rows);
        AddGraphDrawers(rows);
        AddContainerDrawer(rows);
        return rows;
    }();
    return table;
}

const TTFTDispatchEntry& TTFTControlGLDrawer::GetDispatchEntry(uint32_t type) const {
    return Dispatch[std::min(type, kLastUnknownRow)];
}

void TTFTControlGLDrawer::SetDispatchEntry(uint32_t type, TTFTDispatchEntry entry) {
    if (type < kDispatchRows)
        Dispatch[type] = std::move(entry);
}

void TTFTControlGLDrawer::DrawControl(const Platform::TRect& aRect, uint32_t aType, ITFTControl* Ctrl, uint32_t aMode) {
    if (ElemManager == nullptr)
        return;
    const uint32_t baseID = GetBaseID(Ctrl);
    if (Ctrl != nullptr && baseID >= kTFTViewBackgroundBase) {
        // Its elements would be the view's own (or another sub-view's).
        if (ReservedIDsLogged.insert(baseID).second)
            VAQLog(kControlLogCode,
                   u"TTFTControlGLDrawer::DrawControl - control %u not drawn: ids from %u are the view's", baseID,
                   kTFTViewBackgroundBase);
        return;
    }
    uint32_t type = aType & 0xFFFF;
    if (Ctrl != nullptr && Owner != nullptr) {
        type = Ctrl->GetElemType() & 0xFFFFu;
        if ((Owner->GetEditMode() & 6) != 0) {
            Bo_ns::IBlockObject* record = Ctrl->GetElemTypeRecord();
            auto* props = record != nullptr ? dynamic_cast<Bo_ns::IVAQPropertyManager*>(record) : nullptr;
            if (props != nullptr && props->HasProperty(u"ClickOrderAllowed"))
                aMode |= kTFTModeClickOrder;
        }
    }
    if (SubViewContext.IsSet())
        aMode &= ~kTFTModeSelected;
    SetDrawColors(aMode, static_cast<int32_t>(type));

    TGLElemInfo* NewElem = nullptr;
    const TTFTDispatchEntry& entry = GetDispatchEntry(type);
    if (entry.Drawer) {
        // Only C++ exceptions are caught, reported and passed on; a processor fault is the crash handler's.
        NewElem = Vaqinfo_ns::TVAQExceptionStruct("TFTControlGLDrawer", "TTFTControlGLDrawer::DrawControl", __LINE__,
                                                  entry.Expression)
                      .Call([&] { return entry.Drawer(*this, Ctrl, aRect, aMode); });
    }

    const float z = Ctrl != nullptr ? static_cast<float>(Ctrl->GetStackIndex()) + 100.0f : 999.0f;
    if (NewElem != nullptr) {
        NewElem->SetState(aMode);
        if (IGLElem* elem = NewElem->GetElem())
            elem->SetZ(z);
    }
    if (SubViewContext.IsSet())
        return;
    UpdateSelectionFrames(baseID, aMode);
    DrawSelectionMarks(baseID, aMode);
    if ((aMode & kTFTModeClickOrder) != 0)
        DrawClickOrderBadge(Ctrl, aRect, aMode);
}

// ---- common steps

uint32_t TTFTControlGLDrawer::GetBaseID(ITFTControl* Ctrl) {
    if (Ctrl == nullptr)
        return kTFTInsertPreviewBase;
    IPXObject* object = Ctrl->AsPXObject();
    Bo_ns::IBlockObject* block = object != nullptr ? object->AsBlockObject() : nullptr;
    return block != nullptr ? block->GetID() : 0;
}

uint8_t TTFTControlGLDrawer::GetLevelAlpha(ITFTControl* Ctrl) {
    int32_t level = 0;
    if (Ctrl != nullptr) {
        Bo_ns::IVAQPropertyManager* props = PropsOf(Ctrl);
        level = props != nullptr ? props->GetPropValue<int32_t>(u"ZLevel") : 0x7FFFFFFF;
    }
    return LevelAlpha[static_cast<size_t>(std::clamp<int32_t>(level, 0, 4))];
}

uint32_t TTFTControlGLDrawer::PassColor(uint32_t argb, uint32_t aMode) const {
    return ClickOrderView && (aMode & kTFTModeClickOrder) == 0 ? ToGrey(argb) : argb;
}

uint32_t TTFTControlGLDrawer::GetControlColor(ITFTControl* Ctrl, const UnicodeString& name,
                                              const TTFTCommonDraw& common) {
    const int32_t index = Ctrl != nullptr ? Ctrl->GetColorIndex(name) : 1;
    const uint32_t colour = GetPaletteColor(index, common.Alpha);
    return common.Grey ? ToGrey(colour) : colour;
}

int32_t TTFTControlGLDrawer::GetFontSize(IPXObject* object) {
    Bo_ns::IVAQPropertyManager* props = PropsOf(object);
    if (props == nullptr || !props->HasProperty(u"FontOptions"))
        return kDefaultFontSize;
    IPXObject* font = object->GetReferencedObject(u"FontOptions");
    Bo_ns::IVAQPropertyManager* fontProps = PropsOf(font);
    if (fontProps == nullptr || !fontProps->HasProperty(u"Points"))
        return kDefaultFontSize;
    return std::clamp(fontProps->GetPropValue<int32_t>(u"Points"), kMinFontSize, kMaxFontSize);
}

std::string TTFTControlGLDrawer::ToUtf8(const UnicodeString& text) {
    return text.ToUtf8();
}

TGLElemInfo* TTFTControlGLDrawer::GetControlElem(uint32_t baseID, uint32_t sub, IGLElem* parent, int32_t kind,
                                                 uint32_t flags) {
    if (ElemManager == nullptr)
        return nullptr;
    const uint32_t subView = SubViewContext.IsSet() ? SubViewContext.SubView : 0;
    TGLElemInfo* info = ElemManager->GetOrCreateElem(TFTElemID(baseID, subView, sub), parent, kind, flags);
    return info != nullptr && info->GetElem() != nullptr ? info : nullptr;
}

IGLElem* TTFTControlGLDrawer::GetControlParent() {
    if (SubViewContext.IsSet())
        return SubViewContext.Parent != nullptr ? SubViewContext.Parent->GetElem() : nullptr;
    TGLElemInfo* area = GetViewArea(nullptr);
    return area != nullptr ? area->GetElem() : nullptr;
}

TTFTCommonDraw TTFTControlGLDrawer::BeginControl(ITFTControl* Ctrl, const Platform::TRect& aRect, uint32_t& aMode,
                                                 int32_t kind) {
    TTFTCommonDraw common;
    common.BaseID = GetBaseID(Ctrl);
    common.Alpha = GetLevelAlpha(Ctrl);
    common.Grey = ClickOrderView && (aMode & kTFTModeClickOrder) == 0;
    IGLElem* parent = GetControlParent();
    if (parent == nullptr)
        return common;
    common.Info = GetControlElem(common.BaseID, kTFTSubMain, parent, kind, aMode);
    if (common.Info == nullptr)
        return common;
    common.Elem = common.Info->GetElem();
    CheckGeometryChange(common.Info, aRect, aMode);
    common.Elem->SetPosition(static_cast<float>(aRect.left), static_cast<float>(aRect.top));
    common.Elem->SetSize(Width(aRect), Height(aRect));
    common.FontSize = GetFontSize(Ctrl != nullptr ? Ctrl->AsPXObject() : nullptr);
    return common;
}

void TTFTControlGLDrawer::CheckGeometryChange(TGLElemInfo* info, const Platform::TRect& aRect, uint32_t& aMode) {
    IGLElem* elem = info != nullptr ? info->GetElem() : nullptr;
    if (elem == nullptr || elem->GetWidth() <= 0 || elem->GetHeight() <= 0)
        return;
    if (elem->GetLeft() != static_cast<float>(aRect.left) || elem->GetTop() != static_cast<float>(aRect.top) ||
        elem->GetWidth() != Width(aRect) || elem->GetHeight() != Height(aRect))
        aMode |= kTFTModeChanged;
}

// ---- the view's own elements, frames and badge

TGLElemInfo* TTFTControlGLDrawer::GetViewArea(ITFTView* view) {
    if (ElemManager == nullptr)
        return nullptr;
    TGLElemInfo* background = ElemManager->FindElem(kViewBackgroundID);
    if (background == nullptr) {
        background = ElemManager->GetOrCreateElem(kViewBackgroundID, nullptr, kGLElemRectangle, 0);
        if (background == nullptr || background->GetElem() == nullptr)
            return nullptr;
        IGLElem* elem = background->GetElem();
        elem->SetPosition(0, 0);
        elem->SetZ(0);
        elem->SetSize(kViewSize, kViewSize);
        if (IGLColors* colors = elem->Colors())
            colors->Set(Vaqpaint_ns::ColorToARGB(0x808080), kGLColorMain);
    }
    IGLElem* backgroundElem = background->GetElem();
    if (backgroundElem == nullptr)
        return nullptr;
    float width = backgroundElem->GetWidth();
    float height = backgroundElem->GetHeight();
    if (view != nullptr) {
        width = static_cast<float>(view->GetWidth());
        height = static_cast<float>(view->GetHeight());
    }
    TGLElemInfo* area = ElemManager->FindElem(kViewAreaID);
    if (area == nullptr) {
        area = ElemManager->GetOrCreateElem(kViewAreaID, backgroundElem, kGLElemRectangle, 0);
        if (area == nullptr || area->GetElem() == nullptr)
            return nullptr;
        area->GetElem()->SetPosition(0, 0);
        area->GetElem()->SetZ(1);
        area->GetElem()->SetSize(width, height);
    }
    if (area->GetElem() == nullptr)
        return nullptr;
    if (IGLColors* colors = area->GetElem()->Colors())
        colors->Set(GetPaletteColor(16, 255), kGLColorMain);
    return area;
}

void TTFTControlGLDrawer::UpdateSelectionFrames(uint32_t baseID, uint32_t aMode) {
    if (ElemManager == nullptr)
        return;
    const uint32_t subView = SubViewContext.IsSet() ? SubViewContext.SubView : 0;
    TGLElemInfo* main = ElemManager->FindElem(TFTElemID(baseID, subView, kTFTSubMain));
    IGLElem* mainElem = main != nullptr ? main->GetElem() : nullptr;
    if (mainElem == nullptr)
        return;
    const float width = mainElem->GetWidth();
    const float height = mainElem->GetHeight();

    const uint32_t selectionID = TFTElemID(baseID, subView, kTFTSubSelection);
    if ((aMode & kTFTModeSelected) == 0) {
        ElemManager->DeleteElem(selectionID);
    } else if (TGLElemInfo* frame = ElemManager->GetOrCreateElem(selectionID, mainElem, kGLElemRectangle, 0);
               frame != nullptr && frame->GetElem() != nullptr) {
        uint32_t colour = Vaqpaint_ns::ColorToARGB(DrawSettings.ColorSelect);
        if (GetShowZ() != 0)
            colour = Vaqpaint_ns::SetAlpha(colour, 0x80);
        IGLElem* elem = frame->GetElem();
        elem->SetPosition(-1, -1);
        elem->SetSize(width + 2, height + 2);
        if (IGLColors* colors = elem->Colors())
            colors->Set(colour, kGLColorMain);
        elem->SetZ(-1);
    }

    const uint32_t highlightID = TFTElemID(baseID, subView, kTFTSubHighlight);
    if ((aMode & kTFTModeHighlight) == 0) {
        ElemManager->DeleteElem(highlightID);
    } else if (TGLElemInfo* frame = ElemManager->GetOrCreateElem(highlightID, mainElem, kGLElemRectangle, 0);
               frame != nullptr && frame->GetElem() != nullptr) {
        IGLElem* elem = frame->GetElem();
        elem->SetPosition(1, 1);
        elem->SetSize(width - 2, height - 2);
        if (IGLColors* colors = elem->Colors())
            colors->Set(0x40FF0000, kGLColorMain);
        elem->SetZ(2);
    }
}

void TTFTControlGLDrawer::DrawClickOrderBadge(ITFTControl* Ctrl, const Platform::TRect&, uint32_t) {
    if (Ctrl == nullptr || ElemManager == nullptr)
        return;
    const uint32_t baseID = GetBaseID(Ctrl);
    const uint32_t subView = SubViewContext.IsSet() ? SubViewContext.SubView : 0;
    TGLElemInfo* main = ElemManager->FindElem(TFTElemID(baseID, subView, kTFTSubMain));
    IGLElem* mainElem = main != nullptr ? main->GetElem() : nullptr;
    if (mainElem == nullptr)
        return;
    const float width = mainElem->GetWidth();
    const float size = std::max(4.0f, std::trunc(std::min(width, mainElem->GetHeight())));
    const float stack = static_cast<float>(Ctrl->GetStackIndex());

    TGLElemInfo* badge =
        ElemManager->GetOrCreateElem(TFTElemID(baseID, subView, kTFTSubBadge), mainElem, kGLElemRectangle, 0);
    if (badge != nullptr && badge->GetElem() != nullptr) {
        IGLElem* elem = badge->GetElem();
        elem->SetPosition(width - size, 0);
        elem->SetSize(size, size);
        if (IGLColors* colors = elem->Colors())
            colors->Set(Vaqpaint_ns::ColorToARGB(0x0000FF), kGLColorMain);
        if (IGLShape* shape = elem->Shape())
            shape->Set(size * 0.5f);
        elem->SetZ(stack + 4);
    }

    TGLElemInfo* number =
        ElemManager->GetOrCreateElem(TFTElemID(baseID, subView, kTFTSubBadgeText), mainElem, kGLElemText, 0);
    if (number != nullptr && number->GetElem() != nullptr) {
        IGLElem* elem = number->GetElem();
        elem->SetPosition(width - size + size * 0.5f, size * 0.5f);
        elem->SetAlignment(4);
        elem->SetFontSize(13);
        elem->SetZ(stack + 5);
        if (IGLText* text = elem->Text()) {
            Bo_ns::IVAQPropertyManager* props = PropsOf(Ctrl);
            const UnicodeString caption = props != nullptr && props->HasProperty(u"ClickOrderID")
                                              ? props->GetPropText(u"ClickOrderID", nullptr, u"")
                                              : UnicodeString(u"-");
            text->SetText(ToUtf8(caption));
        }
        if (IGLColors* colors = elem->Colors())
            colors->Set(Vaqpaint_ns::ColorToARGB(0), kGLColorAll);
    }
}

// ---- hint, selection rectangle and marks

void TTFTControlGLDrawer::DrawHintText(const UnicodeString& text) {
    IGLElem* parent = GetControlParent();
    if (parent == nullptr)
        return;
    TGLElemInfo* hint = GetControlElem(kTFTHintTextBase, kTFTSubMain, parent, kGLElemText, 0);
    if (hint == nullptr)
        return;
    TGLElemInfo* area = ElemManager->FindElem(kViewAreaID);
    IGLElem* areaElem = area != nullptr ? area->GetElem() : nullptr;
    IGLElem* elem = hint->GetElem();
    if (areaElem != nullptr)
        elem->SetPosition(areaElem->GetWidth() / 2, areaElem->GetHeight() / 2);
    elem->SetAlignment(4);
    elem->SetFontSize(9);
    if (IGLText* part = elem->Text())
        part->SetText(ToUtf8(text));
    // The area's main colour is palette colour 16 (GetViewArea).
    const bool dark = areaElem != nullptr && !Vaqpaint_ns::IsLightARGB(GetPaletteColor(16, 255));
    if (IGLColors* colors = elem->Colors())
        colors->Set(dark ? 0xFFDDDDDD : 0xFF000000, kGLColorSecond);
}

void TTFTControlGLDrawer::DrawSelectRect(const Platform::TRect& rect) {
    IGLElem* parent = GetControlParent();
    if (parent == nullptr)
        return;
    TGLElemInfo* band = GetControlElem(kTFTSelectRectBase, kTFTSubMain, parent, kGLElemLabel, 0);
    if (band == nullptr)
        return;
    IGLElem* elem = band->GetElem();
    elem->SetZ(999.0f);
    uint32_t mode = 0;
    CheckGeometryChange(band, rect, mode);
    const float width = Width(rect);
    const float height = Height(rect);
    elem->SetPosition(static_cast<float>(rect.left), static_cast<float>(rect.top));
    elem->SetSize(width, height);
    elem->SetFontSize(9);
    if (IGLText* text = elem->Text())
        text->SetLayout(0);
    if (IGLColors* colors = elem->Colors()) {
        colors->Set(PassColor(0x806FC0FF, 0), kGLColorMain);
        colors->Set(PassColor(0xFF000000, 0), kGLColorSecond);
    }
    if (IGLShape* shape = elem->Shape())
        shape->Set(0);
    elem->SetExtra(1);
    const float edges[4][4] = {
        {0, 0, width, 0.3f}, {width - 0.3f, 0, 0.3f, height}, {0, 0, 0.3f, height}, {0, height - 0.3f, width, 0.3f}};
    for (uint32_t sub = 1; sub <= 4; ++sub) {
        TGLElemInfo* edge = GetControlElem(kTFTSelectRectBase, sub, elem, kGLElemRectangle, 0);
        if (edge == nullptr)
            continue;
        const float* e = edges[sub - 1];
        edge->GetElem()->SetPosition(e[0], e[1]);
        edge->GetElem()->SetSize(e[2], e[3]);
        if (IGLColors* colors = edge->GetElem()->Colors())
            colors->Set(0xC04080FF, kGLColorMain);
        edge->GetElem()->SetZ(1000.0f);
    }
}

void TTFTControlGLDrawer::DrawSelectionMarks(uint32_t baseID, uint32_t) {
    if (ElemManager == nullptr)
        return;
    TGLElemInfo* info = ElemManager->FindElem(TFTElemID(baseID, 0, kTFTSubMain));
    IGLElem* control = info != nullptr ? info->GetElem() : nullptr;
    if (control == nullptr)
        return;
    const uint32_t now = ElemManager->GetTickCount();
    const uint32_t c0 = info->GetAnimValue(0, now);
    const uint32_t c1 = info->GetAnimValue(1, now);
    const uint32_t c2 = info->GetAnimValue(2, now);
    const float left = control->GetLeft();
    const float top = control->GetTop();
    const float width = control->GetWidth();
    const float height = control->GetHeight();
    const float paintWidth = static_cast<float>(ViewWidth);
    const float paintHeight = static_cast<float>(ViewHeight);

    TGLElemInfo* area = GetViewArea(nullptr);
    if (area != nullptr) {
        const float lines[4][4] = {{0, top, paintWidth, 0.3f},
                                   {0, top + height - 0.3f, paintWidth, 0.3f},
                                   {left, 0, 0.3f, paintHeight},
                                   {left + width - 0.3f, 0, 0.3f, paintHeight}};
        for (uint32_t sub = kTFTSubMarkFirst; sub <= kTFTSubMarkLast; ++sub) {
            TGLElemInfo* line =
                ElemManager->GetOrCreateElem(TFTElemID(baseID, 0, sub), area->GetElem(), kGLElemRectangle, 0);
            if (line == nullptr || line->GetElem() == nullptr)
                continue;
            const float* l = lines[sub - kTFTSubMarkFirst];
            line->GetElem()->SetPosition(l[0], l[1]);
            line->GetElem()->SetSize(l[2], l[3]);
            if (IGLColors* colors = line->GetElem()->Colors())
                colors->Set(c0, kGLColorMain);
            line->GetElem()->SetZ(1000.0f);
        }
    }

    TGLElemInfo* cover = ElemManager->GetOrCreateElem(TFTElemID(baseID, 0, kTFTSubCover), control, kGLElemRectangle, 0);
    if (cover == nullptr || cover->GetElem() == nullptr)
        return;
    IGLElem* coverElem = cover->GetElem();
    coverElem->SetPosition(0, 0);
    coverElem->SetSize(width, height);
    coverElem->SetZ(1000.0f);
    if (IGLColors* colors = coverElem->Colors())
        colors->Set(c2, kGLColorMain);

    TGLElemInfo* readOut =
        ElemManager->GetOrCreateElem(TFTElemID(baseID, 0, kTFTSubReadOut), coverElem, kGLElemText, 0);
    if (readOut == nullptr || readOut->GetElem() == nullptr)
        return;
    IGLElem* elem = readOut->GetElem();
    elem->SetAlignment(4);
    elem->SetPosition(width / 2, height / 2);
    elem->SetSize(width, height);
    elem->SetFontSize(9);
    if (IGLColors* colors = elem->Colors())
        colors->Set(c1, kGLColorSecond);
    elem->SetVisible((c1 >> 24) != 0);
    if (IGLText* text = elem->Text())
        text->SetText(ToUtf8(
            Platform::Format(u"Pos.: %d x %d\\Size: %d x %d", Whole(left), Whole(top), Whole(width), Whole(height))));
}

// ---- the unknown control

TGLElemInfo* TTFTControlGLDrawer::DrawUnknownControl(ITFTControl* Ctrl, const Platform::TRect& aRect, uint32_t& aMode) {
    const UnicodeString caption = Ctrl != nullptr ? Ctrl->GetName() : UnicodeString(u"TFT Element");
    IGLElem* parent = GetControlParent();
    if (parent == nullptr)
        return nullptr;
    TGLElemInfo* info = GetControlElem(GetBaseID(Ctrl), kTFTSubMain, parent, kGLElemLabel, aMode);
    if (info == nullptr)
        return nullptr;
    IGLElem* elem = info->GetElem();
    CheckGeometryChange(info, aRect, aMode);
    elem->SetPosition(static_cast<float>(aRect.left), static_cast<float>(aRect.top));
    elem->SetSize(Width(aRect), Height(aRect));
    if (IGLColors* colors = elem->Colors()) {
        colors->Set(PassColor(0xFFFFFFFF, aMode), kGLColorMain);
        colors->Set(PassColor(0xFF000000, aMode), kGLColorSecond);
    }
    if (IGLText* text = elem->Text())
        text->SetText(ToUtf8(caption));
    return info;
}

Bo_ns::IVAQPropertyManager* GetControlProps(ITFTControl* Ctrl) {
    Pxd_ns::IPXObject* object = Ctrl != nullptr ? Ctrl->AsPXObject() : nullptr;
    return object != nullptr ? object->AsPropertyManager() : nullptr;
}

bool ControlHasProp(Bo_ns::IVAQPropertyManager* props, std::u16string_view name) {
    return props != nullptr && props->HasProperty(name);
}

uint32_t GetNamedColor(TTFTControlGLDrawer& drawer, ITFTControl* Ctrl, const UnicodeString& name, int32_t defaultIndex,
                       const TTFTCommonDraw& common) {
    const int32_t index = Ctrl != nullptr ? Ctrl->GetColorIndex(name) : defaultIndex;
    const uint32_t colour = drawer.GetPaletteColor(index, common.Alpha);
    return common.Grey ? ToGrey(colour) : colour;
}

} // namespace Vaqpxgl
