// The setting of the TFT configuration control tests: an application object with the OpenGL service on scene
// surfaces, a page with controls that answers the control's questions, and a drawer that records its calls.
#pragma once

#include "Components/Controls/Qt/TestSupport/QtTestSupport.h"
#include "Components/VAQPXControls/Core/VAQTFTGui/TFTControlDrawer.h"
#include "Components/VAQPXControls/Qt/VAQTFTGui/TFTConfigCtrl.h"
#include "Components/VAQPXControls/Qt/VAQTFTGui/TFTSceneSurface.h"
#include "Platform/Messages.h"
#include "Shared/Services/VAQAppBase.h"
#include "Shared/Services/VAQServiceOpenGL.h"
#include "TestSupport/PXTestDoubles.h"
#include "VAQData/Containers/ContainerInstances.h"
#include "VAQData/Edit/ObjectTags.h"
#include "VAQData/Properties/VAQPropertyDecl.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Intf/TFTIntf.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace tftconfigtest {

using Bo_ns::PropMember;
using Bo_ns::TVAQPropertyInfoTypesEx;

// The process's application object with the OpenGL service, whose surfaces are scene surfaces.
class TGLProcessApp : public Vaqapp::TVAQAppBase {
public:
    TGLProcessApp() : TVAQAppBase(0) {
        FPrevious = Vaqsvc_ogl::SetTFTRendererProvider(&Vaqpxgl::SceneTFTRendererProvider());
        FService = Vaqsvc_ogl::IVAQServiceOpenGL::Create(this);
        AddService({u"VAQSvcOpenGL", FService, Vaqsvc_ogl::IVAQServiceOpenGL::GetServiceID()});
    }
    ~TGLProcessApp() override {
        ShutDown();
        Vaqsvc_ogl::IVAQServiceOpenGL::Delete(FService);
        Vaqsvc_ogl::SetTFTRendererProvider(FPrevious);
    }

private:
    const Vaqsvc_ogl::TTFTRendererProvider* FPrevious = nullptr;
    Vaqapp::IVAQAppService* FService = nullptr;
};

// A project object with named 32-bit properties.
class TObject : public Pxd_ns::TPXObject {
public:
    static constexpr Bo_ns::TVAQClassID ClassID{0x7F7D0194, 0x0001, 0x4194, {0x80, 0, 0, 0, 0, 0, 1, 0x94}};
    explicit TObject(uint32_t id = 0) : TPXObject(nullptr, id, false, 0) { SetClassInfo(&ClassID); }
    int32_t& Add(const char16_t* name, int32_t value) {
        auto& slot = Values[name];
        TVAQPropertyInfoTypesEx props[] = {PropMember(name, slot, Bo_ns::ttypInt32)};
        AddProperties(props);
        slot = value;
        return slot;
    }
    std::map<std::u16string, int32_t> Values;
};

// A control of the page: block id, element type, rectangle in cells, resizable or not.
class TControl : public TObject, public Pxd_ns::ITFTControl {
public:
    TControl(uint32_t id, uint16_t type, Platform::TRect rect, bool resizable = true)
        : TObject(id), Type(type), Rect(rect), Resizable(resizable) {}
    uint16_t GetElemType() override { return Type; }
    Pxd_ns::IPXObject* AsPXObject() override { return this; }
    UnicodeString GetName() override { return Name; }
    UnicodeString GetTypeTag() override { return u"Label"; }
    int32_t GetColorIndex(const UnicodeString&) override { return 1; }
    Platform::TRect GetRect(int32_t) override { return Rect; }
    bool IsResizable() override { return Resizable; }
    Bo_ns::IBlockObject* GetElemTypeRecord() override { return Record; }
    bool IsInsideRect(const Platform::TRect& band) override {
        return Rect.left >= band.left && Rect.top >= band.top && Rect.right <= band.right && Rect.bottom <= band.bottom;
    }
    bool IntersectsRect(const Platform::TRect& band) override {
        return Rect.left < band.right && band.left < Rect.right && Rect.top < band.bottom && band.top < Rect.bottom;
    }
    bool Contains(Platform::TPoint p) const {
        return p.x >= Rect.left && p.x < Rect.right && p.y >= Rect.top && p.y < Rect.bottom;
    }

    uint16_t Type;
    Platform::TRect Rect;
    bool Resizable;
    UnicodeString Name = u"Ctl";
    Bo_ns::IBlockObject* Record = nullptr;
};

// A page of 500 x 500 cells; its controls are not owned.
class TView : public TObject, public Pxd_ns::ITFTView {
public:
    explicit TView(uint32_t id = 3) : TObject(id), Controls(&TObject::ClassID, nullptr, 7, u"Controls") {}
    ~TView() override {
        while (Controls.Size() > 0)
            Controls.Remove(0u);
    }
    void Add(TControl& control) {
        Controls.InsertElem(Bo_ns::InvalidIndex, &control, false);
        Listed.push_back(&control);
    }
    void Take(TControl& control) {
        Controls.Remove(static_cast<uint32_t>(Controls.GetIndexOf(&control)));
        std::erase(Listed, &control);
    }
    Bo_ns::IBOBaseVector* GetControls() override { return &Controls; }
    Pxd_ns::IPXObject* GetObject() override { return this; }
    int32_t GetWidth() override { return 500; }
    int32_t GetHeight() override { return 500; }
    UnicodeString GetLabelText() override { return u"Page"; }
    void ListControlsAt(const Platform::TPoint& point, Bo_ns::TObjectsList& list) override {
        for (TControl* control : Listed)
            if (control->Contains(point))
                list.push_back(Bo_ns::TListObject(static_cast<Pxd_ns::ITFTControl*>(control)));
    }
    bool SelectControlsInRect(const Platform::TRect& rect, Bo_ns::TObjectsList& list, bool enclosedOnly) override {
        const Platform::TRect band{std::min(rect.left, rect.right), std::min(rect.top, rect.bottom),
                                   std::max(rect.left, rect.right), std::max(rect.top, rect.bottom)};
        bool changed = false;
        for (TControl* control : Listed) {
            Pxd_ns::ITFTControl* c = control;
            const bool hit = enclosedOnly ? control->IsInsideRect(band) : control->IntersectsRect(band);
            const bool listed = list.FindObject(c);
            if (hit && !listed) {
                list.push_back(Bo_ns::TListObject(c));
                changed = true;
            } else if (!hit && listed) {
                list.RemoveObject(c);
                changed = true;
            }
        }
        return changed;
    }
    Pxd_ns::ITFTControl* GetControlAt(const Platform::TPoint& point) override {
        for (auto it = Listed.rbegin(); it != Listed.rend(); ++it)
            if ((*it)->Contains(point))
                return *it;
        return nullptr;
    }
    void RebuildHitMap() override { ++Rebuilds; }
    bool ToggleClickOrder(Pxd_ns::ITFTControl* control) override {
        Toggled.push_back(control);
        return true;
    }
    int32_t CountClickOrder() override {
        ++Counts;
        return 0;
    }

    Bo_ns::TBaseObjectVector<Bo_ns::IBlockObject> Controls;
    std::vector<TControl*> Listed;
    int Rebuilds = 0;
    int Counts = 0;
    std::vector<Pxd_ns::ITFTControl*> Toggled;
};

// A drawer that records its calls; DrawView answers False times false, then true, and throws while Throw is set.
class TRecordingDrawer : public Vaqpxgl::TTFTControlDrawerBase {
public:
    TRecordingDrawer() : TTFTControlDrawerBase(nullptr, nullptr) {}
    void Note(const std::string& call) { Calls.push_back(call); }
    void BeginDraw() override { Note("BeginDraw"); }
    void EndDraw() override { Note("EndDraw"); }
    bool DrawView(Pxd_ns::ITFTView* view) override {
        Note(view != nullptr ? "DrawView" : "DrawView(none)");
        if (Throw)
            throw std::runtime_error("broken page");
        if (False > 0) {
            --False;
            return false;
        }
        return true;
    }
    void SetDrawSettings(const Vaqpxgl::TTFTControlColors* settings) override {
        Note("SetDrawSettings");
        TTFTControlDrawerBase::SetDrawSettings(settings);
    }
    void LoadPalette(Pxd_ns::IPXObject*, int32_t index) override { Note("LoadPalette " + std::to_string(index)); }
    void SetPreviewGroup(uint32_t group) override { Note("SetPreviewGroup " + std::to_string(group)); }
    void SetBackground(uint32_t argb) override {
        Note("SetBackground");
        Background = argb;
    }
    void SetZoomScaled(float zoom) override { Note("SetZoomScaled " + std::to_string(zoom)); }
    void SetZoom(float zoom) override { Note("SetZoom " + std::to_string(zoom)); }
    void SetShowZ(uint8_t show) override { Note("SetShowZ " + std::to_string(show)); }
    void SetViewSize(int32_t width, int32_t height) override {
        Note("SetViewSize " + std::to_string(width) + "x" + std::to_string(height));
    }
    void SetCellSize(int32_t width, int32_t height, int32_t unit) override {
        Note("SetCellSize " + std::to_string(width) + "," + std::to_string(height) + "," + std::to_string(unit));
    }
    void OnRendererEvent(uint32_t event, intptr_t value) override {
        Note("OnRendererEvent " + std::to_string(event) + "," + std::to_string(value));
    }

    std::vector<std::string> Calls;
    int False = 0;
    bool Throw = false;
};

// The dispatcher's clock stepped by the test.
struct TTestClock {
    TTestClock() {
        Platform::SetMessageClock([this] { return Now.load(); });
    }
    ~TTestClock() { Platform::SetMessageClock({}); }
    std::atomic<int64_t> Now{1000};
};

// The property parts and model ports of the pages' objects; the object-tag and string classes the setting registered
// go again, as other tests register them themselves.
class TFTPageTest : public pxtest::PXTest {
protected:
    void SetUp() override {
        TagsBefore = Bo_ns::GetClassBroker()->IsRegistered(&Bo_ns::ClassID_TObjectTag);
        StringBefore = Bo_ns::GetClassBroker()->IsRegistered(&Bo_ns::ClassID_TBVarString2);
        pxtest::PXTest::SetUp();
    }
    void TearDown() override {
        pxtest::PXTest::TearDown();
        if (!TagsBefore) {
            Bo_ns::GetClassBroker()->Unregister(&Bo_ns::ClassID_TObjectTag);
            Bo_ns::GetClassBroker()->Unregister(&Bo_ns::ClassID_TObjectGroup);
        }
        if (!StringBefore && Bo_ns::GetClassBroker()->IsRegistered(&Bo_ns::ClassID_TBVarString2))
            Bo_ns::GetClassBroker()->Unregister(&Bo_ns::ClassID_TBVarString2);
    }

private:
    bool TagsBefore = false;
    bool StringBefore = false;
};

// Handles what is pending for the GUI thread (Qt's events and the dispatcher's messages).
inline void Settle() {
    for (int turn = 0; turn < 20; ++turn) {
        QCoreApplication::processEvents();
        if (!Platform::ProcessMessages())
            break;
    }
    QCoreApplication::processEvents();
}

} // namespace tftconfigtest
