// The setting of the TFT drawer tests: the owner as the drawer reads it, a scene that counts palette and font calls,
// project objects with named properties, a control, a drawer reading a palette and font file the test gives, and
// the fixture with the property parts in place.
#pragma once

#include "Components/Controls/Core/BaseControl/VAQBaseControlIntf.h"
#include "Components/VAQPXControls/Core/VAQTFTGui/GLElemManager.h"
#include "Components/VAQPXControls/Core/VAQTFTGui/TFTControlGLDrawer.h"
#include "Components/VAQPXControls/Core/VAQTFTGui/TFTGLScene.h"
#include "TestSupport/PXTestDoubles.h"
#include "VAQData/Containers/ContainerInstances.h"
#include "VAQData/Properties/VAQPropertyDecl.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Intf/TFTIntf.h"
#include "VAQUtil/VAQChecksum.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace tftdrawertest {

using namespace Vaqpxgl;
using Bo_ns::PropMember;
using Bo_ns::TVAQPropertyInfoTypesEx;

constexpr uint32_t kBackground = 65536;
constexpr uint32_t kArea = 65552;

// The render flags of the control's render object; nothing else is used.
class TRender : public Basecontrol::IVAQBaseControlRender {
public:
    void Init() override {}
    void Done() override {}
    UnicodeString GetName() override { return u"render"; }
    Platform::TWaitResult WaitForRenderEvent() override { return {}; }
    void SetRenderEvent() override {}
    void Show(const Basecontrol::TLayerCopy&, const Platform::TRect*) override {}
    void DoRender() override {}
    Vaqpaint_ns::IVAQCanvas* GetCanvas() override { return nullptr; }
    Vaqpaint_ns::TPaintBufferInfo* GetPaintBuffer() override { return nullptr; }
    int32_t GetDrawLayer() override { return 0; }
    void StopPainter() override {}
    void SetFlags(uint32_t mask, bool on) override { Flags = on ? Flags | mask : Flags & ~mask; }
    void ClearFlags() override { Flags = 0; }
    bool HasFlags(uint32_t mask) override { return (Flags & mask) != 0; }
    std::unique_ptr<Platform::TBitmap> DoInitPaintBuffer(Vaqpaint_ns::TPaintBufferInfo&, int32_t, int32_t) override {
        return nullptr;
    }
    void PreparePaint() override {}
    bool BeforePaint() override { return true; }
    void AfterPaint() override {}
    uint32_t Flags = 0;
};

// The owner as the drawer reads it.
class TOwner : public ITFTDrawOwner {
public:
    explicit TOwner(IGLRenderer* renderer) : Renderer(renderer) {}
    uint32_t GetEditMode() override { return EditMode; }
    bool IsSelected(Pxd_ns::ITFTControl* control) override { return Selected.count(control) != 0; }
    bool GetRubberBand(Platform::TRect& rect) override {
        if (Band)
            rect = *Band;
        return Band.has_value();
    }
    EC_ns::TVAQEditCtrlDragObject* GetCurrentDragObject() override { return Drag; }
    bool HasGLRender() override { return GL; }
    IGLRenderer* GetTFTRenderer() override { return GL ? Renderer : nullptr; }

    IGLRenderer* Renderer;
    uint32_t EditMode = 0;
    bool GL = true;
    std::set<Pxd_ns::ITFTControl*> Selected;
    std::optional<Platform::TRect> Band;
    EC_ns::TVAQEditCtrlDragObject* Drag = nullptr;
};

// The scene with the palette and font calls counted; it refuses fonts on request.
class TScene : public TGLScene {
public:
    void SetPaletteColor(uint32_t argb, uint32_t index) override {
        Sent.push_back({index, argb});
        TGLScene::SetPaletteColor(argb, index);
    }
    void ApplyPalette() override {
        ++Applied;
        TGLScene::ApplyPalette();
    }
    uint32_t AddFont(const uint8_t* data, size_t size) override {
        ++Adds;
        return Refuse ? 0 : TGLScene::AddFont(data, size);
    }
    void RemoveFont(uint32_t handle) override {
        Removed.push_back(handle);
        TGLScene::RemoveFont(handle);
    }
    std::vector<std::pair<uint32_t, uint32_t>> Sent;
    int Applied = 0;
    int Adds = 0;
    std::vector<uint32_t> Removed;
    bool Refuse = false;
};

// A project object with named 32-bit properties.
class TObject : public Pxd_ns::TPXObject {
public:
    static constexpr Bo_ns::TVAQClassID ClassID{0x7F7D0001, 0x0001, 0x4000, {0x80, 0, 0, 0, 0, 0, 0, 2}};
    explicit TObject(uint32_t id = 0) : TPXObject(nullptr, id, false, 0) { SetClassInfo(&ClassID); }
    // The values live in the object; names must stay unique.
    int32_t& Add(const char16_t* name, int32_t value) {
        auto& slot = Values[name];
        TVAQPropertyInfoTypesEx props[] = {PropMember(name, slot, Bo_ns::ttypInt32)};
        AddProperties(props);
        slot = value; // a new property starts at its default
        return slot;
    }
    std::map<std::u16string, int32_t> Values;
};

// A TFT control: block id, element type, stack index, name, colour indexes by name and optional properties.
class TControl : public TObject, public Pxd_ns::ITFTControl {
public:
    TControl(uint32_t id, uint16_t type) : TObject(id), Type(type) {}
    uint16_t GetElemType() override { return Type; }
    Pxd_ns::IPXObject* AsPXObject() override { return this; }
    UnicodeString GetName() override { return Name; }
    int32_t GetColorIndex(const UnicodeString& name) override {
        auto found = Colors.find(std::u16string(name.c_str()));
        return found != Colors.end() ? found->second : 1;
    }
    int32_t GetStackIndex() override { return Stack; }
    Platform::TRect GetRect(int32_t) override { return Rect; }
    Bo_ns::IBlockObject* GetElemTypeRecord() override { return Record; }
    Pxd_ns::IPXObject* GetReferencedObject(std::u16string_view name) override {
        return name == u"FontOptions" ? Font : TObject::GetReferencedObject(name);
    }
    // A text in place of a property's own, when one is given.
    using TObject::GetPropText;
    UnicodeString GetPropText(std::u16string_view name, const Bo_ns::TVAQPropertyData* value,
                              std::u16string_view fallback) override {
        auto found = Texts.find(std::u16string(name));
        return found != Texts.end() ? UnicodeString(found->second) : TObject::GetPropText(name, value, fallback);
    }

    uint16_t Type;
    UnicodeString Name = u"Ctl";
    std::map<std::u16string, int32_t> Colors;
    int32_t Stack = 0;
    Bo_ns::IBlockObject* Record = nullptr;
    Pxd_ns::IPXObject* Font = nullptr;
    std::map<std::u16string, std::u16string> Texts;
    Platform::TRect Rect{10, 10, 50, 30};
};

// The drawer with the project's palette and font file given by the test.
class TDrawer : public TTFTControlGLDrawer {
public:
    using TTFTControlGLDrawer::TTFTControlGLDrawer;
    std::optional<std::vector<TTFTPaletteCode>> ReadPalette(Pxd_ns::IPXObject*, int32_t) override { return Palette; }
    std::optional<TTFTFontFile> ReadFontFile(Pxd_ns::IPXObject*) override {
        if (!FontFile)
            return std::nullopt;
        return TTFTFontFile{FontFile->data(), FontFile->size(),
                            FontFile->empty() ? 0 : Vaqutil_ns::Crc32Buffer(FontFile->data(), FontFile->size())};
    }
    std::optional<std::vector<TTFTPaletteCode>> Palette;
    std::optional<std::vector<uint8_t>> FontFile;
};

inline std::vector<TTFTPaletteCode> Codes(uint32_t count, uint32_t base) {
    std::vector<TTFTPaletteCode> codes;
    for (uint32_t n = 0; n < count; ++n)
        codes.push_back({n, base + n});
    return codes;
}

// The property parts and model ports are in place for the controls of a test.
struct TDrawerTest : pxtest::PXTest {
    TDrawerTest() { Drawer = std::make_unique<TDrawer>(&Owner, nullptr); }
    TGLSceneElem* Elem(uint32_t id) {
        TGLElemInfo* info = Drawer->GetElemManager()->FindElem(id);
        return info != nullptr ? Scene.AsSceneElem(info->GetElem()) : nullptr;
    }
    static uint32_t Main(const TGLSceneElem* elem) { return elem->GetColors().Get(kGLColorMain).value_or(1); }
    static uint32_t Second(const TGLSceneElem* elem) { return elem->GetColors().Get(kGLColorSecond).value_or(1); }
    // Installs a drawer for the type that draws a label through the common steps with the control's colour
    // "Color" as main colour, and keeps what the steps gave.
    void UseCommonSteps(uint32_t type) {
        Drawer->SetDispatchEntry(
            type, {[this](TTFTControlGLDrawer& d, Pxd_ns::ITFTControl* c, const Platform::TRect& r, uint32_t& m) {
                       Common = d.BeginControl(c, r, m, kGLElemLabel);
                       if (Common.Elem != nullptr)
                           Common.Elem->Colors()->Set(d.GetControlColor(c, u"Color", Common), kGLColorMain);
                       Modes.push_back(m);
                       return Common.Info;
                   },
                   "common"});
    }

    TScene Scene;
    TOwner Owner{&Scene};
    std::unique_ptr<TDrawer> Drawer;
    TTFTCommonDraw Common;
    std::vector<uint32_t> Modes;
};

// A page with its controls (not owned: they must outlive the page) and a label.
class TView : public TObject, public Pxd_ns::ITFTView {
public:
    explicit TView(uint32_t id = 3) : TObject(id), Controls(&TObject::ClassID, nullptr, 7, u"Controls") {}
    ~TView() override {
        while (Controls.Size() > 0)
            Controls.Remove(0u);
    }
    void Add(TControl& control) { Controls.InsertElem(Bo_ns::InvalidIndex, &control, false); }
    void Take(TControl& control) { Controls.Remove(static_cast<uint32_t>(Controls.GetIndexOf(&control))); }
    Bo_ns::IBOBaseVector* GetControls() override { return &Controls; }
    Pxd_ns::IPXObject* GetObject() override { return this; }
    Pxd_ns::IPXObject* GetReferencedObject(std::u16string_view name) override {
        return name == u"BGImage" ? Background : TObject::GetReferencedObject(name);
    }
    UnicodeString GetLabelText() override { return u"Page 1"; }
    int32_t GetWidth() override { return 500; }
    int32_t GetHeight() override { return 500; }
    Bo_ns::TBaseObjectVector<Bo_ns::IBlockObject> Controls;
    Pxd_ns::IPXObject* Background = nullptr; // "BGImage"
};

} // namespace tftdrawertest
