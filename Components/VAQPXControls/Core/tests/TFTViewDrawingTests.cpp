// Tests of the drawing of a whole TFT page: the frame and its profile records, the hints, the display groups, the
// selection and drag states, the insert previews of a new element and of a single object from another view, the
// rubber band, the guard against drawing a page inside itself, failures, the ghosts of deleted controls, and bad
// drag parameters and page sizes.
#include "Components/Controls/Core/BaseControl/VAQBaseControlIntf.h"
#include "Components/VAQPXControls/Core/tests/TFTDrawerTestSupport.h"
#include "TestSupport/ItemRegisterFakes.h"
#include "TestSupport/LogCapture.h"
#include "TestSupport/PictureSamples.h"
#include "VAQData/Core/BBaseContainer.h"
#include "VAQData/Core/VAQEditObject.h"
#include "VAQData/Core/VAQMemoryStream.h"
#include "VAQPXData/Intf/LogicIntf.h"
#include "VAQPXData/Intf/ResFileIntf.h"
#include "VAQPXLogic/TFT/TFTCtrlDragObject.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace tftviewdrawingtests {

using namespace tftdrawertest;

constexpr uint32_t kHint = 65584;
constexpr uint32_t kPreview = 65632;

// A stored file with its bytes.
class TStoredFile : public TObject, public Pxd_ns::IPXFileRessourceInfo {
public:
    explicit TStoredFile(const std::vector<uint8_t>& bytes) : TObject(900), Content(nullptr) {
        if (!bytes.empty())
            Content.GetStream()->Write(bytes.data(), static_cast<int64_t>(bytes.size()));
    }
    Pxd_ns::IPXObject* AsPXObject() override { return this; }
    Bo_ns::IItemIDProviding* AsItemIDProviding() override { return nullptr; }
    Pxd_ns::IPXFileManager* GetFileManager() override { return nullptr; }
    UnicodeString GetExportFilePath() override { return {}; }
    bool LoadContentFromFile(const UnicodeString&) override { return false; }
    bool LoadContentFromStream(Platform::TStream*) override { return false; }
    bool UpdateTypeAndHash() override { return false; }
    bool LoadFromFile(const UnicodeString&) override { return false; }
    bool LoadFromStream(Platform::TStream*) override { return false; }
    bool ReloadFromExportFile() override { return false; }
    bool ExportToFile(bool) override { return false; }
    Bo_ns::TBlockStream* GetContentStream() override { return &Content; }
    std::shared_ptr<Platform::TStream> GetStreamAdapter() override { return nullptr; }
    UnicodeString GetFileLabel() override { return u"bg"; }
    uint32_t GetFileType() override { return 0; }
    uint32_t GetHash() override { return 0; }
    Bo_ns::TBlockStream Content;
};

// A page that finds the topmost control under a point.
class THitView : public TView {
public:
    Pxd_ns::ITFTControl* GetControlAt(const Platform::TPoint& point) override {
        Pxd_ns::ITFTControl* found = nullptr;
        for (uint32_t index = 0; index < Controls.Size(); ++index) {
            auto* control = dynamic_cast<TControl*>(Controls.GetByIndex(index));
            if (control != nullptr && point.x >= control->Rect.left && point.x < control->Rect.right &&
                point.y >= control->Rect.top && point.y < control->Rect.bottom)
                found = control;
        }
        return found;
    }
};

// A logic id as the logic tree hands it on: an edit object.
class TLogic : public Bo_ns::TVAQEditObjectDummy, public Pxd_ns::ILogicID {
public:
    bool RefersToAnything() override { return true; }
    Pxd_ns::IBaseDevice* GetOwnerDevice() override { return nullptr; }
    Pxd_ns::IBaseDevice* GetTargetDevice() override { return nullptr; }
    bool IsSelfCompatible() override { return true; }
    bool ReachLogicFor(Pxd_ns::IBaseDevice*, uint8_t&) override { return false; }
    uint8_t GetProviderNumber() override { return 0; }
};

struct TViewTest : TDrawerTest {
    TViewTest() {
        Drawer = std::make_unique<TDrawer>(&Owner, &Render);
        Drawer->GetElemManager()->SetTickSource([this] { return Now; });
        Drawer->SetViewSize(900, 450);
    }
    // Records the rectangle, type and mode every control of the type is drawn with.
    void Record(uint32_t type) {
        Drawer->SetDispatchEntry(
            type, {[this, type](TTFTControlGLDrawer& d, Pxd_ns::ITFTControl* c, const Platform::TRect& r, uint32_t& m) {
                       Drawn.push_back({c, r, m});
                       Types.push_back(type);
                       return d.DrawUnknownControl(c, r, m);
                   },
                   "record"});
    }
    struct TDrawn {
        Pxd_ns::ITFTControl* Control;
        Platform::TRect Rect;
        uint32_t Mode;
    };
    TRender Render;
    uint32_t Now = 1000;
    std::vector<TDrawn> Drawn;
    std::vector<uint32_t> Types; // the type each recorded drawing was dispatched as
};

TEST_F(TViewTest, FrameScalesTheViewAndAnswersByTheTransitions) {
    TControl control(5, 1);
    TView view;
    view.Add(control);
    EXPECT_TRUE(Drawer->DrawView(&view));
    EXPECT_EQ(Scene.GetViewScale(), (std::array<float, 2>{0.5f, 0.25f}));
    EXPECT_EQ(Scene.GetViewRange(), (std::array<float, 4>{0, 500, 0, 500}));
    // A selection starts a fade: frames are asked for until it ends.
    Owner.Selected.insert(&control);
    EXPECT_FALSE(Drawer->DrawView(&view));
    Now += 75;
    EXPECT_FALSE(Drawer->DrawView(&view));
    Now += 5000;
    EXPECT_FALSE(Drawer->DrawView(&view)); // the slow fade out of the changed mark
    Now += 5000;
    EXPECT_TRUE(Drawer->DrawView(&view));
    // Deselected: the marks fade out in 150 ms.
    Owner.Selected.clear();
    EXPECT_FALSE(Drawer->DrawView(&view));
    Now += 75;
    EXPECT_FALSE(Drawer->DrawView(&view));
    Now += 75;
    EXPECT_TRUE(Drawer->DrawView(&view));
    // Render flag 1 rebuilds the scene.
    const size_t count = Scene.GetElemCount();
    Render.Flags = 1;
    const uint64_t releases = Scene.GetReleaseCount();
    Drawer->DrawView(&view);
    EXPECT_EQ(Render.Flags, 0u);
    EXPECT_GT(Scene.GetReleaseCount(), releases);
    EXPECT_EQ(Scene.GetElemCount(), count);
    // Without a manager: true and nothing else.
    Owner.GL = false;
    TDrawer plain(&Owner, &Render);
    Render.Flags = 1;
    EXPECT_TRUE(plain.DrawView(&view));
    EXPECT_EQ(Render.Flags, 1u);
}

TEST_F(TViewTest, FramesAndWalksAreTimedUnderTheirNames) {
    vaqtest::TLogCapture log(Vaqinfo_ns::VAQ_CAT_PROFILING | Vaqinfo_ns::VAQ_LVL_INFO);
    TControl control(5, 1);
    TView view;
    view.Add(control);
    Drawer->DrawView(&view);
    Drawer->DrawView(nullptr); // no page: no walk over its controls
    EXPECT_EQ(log.With(u"TTFTControlGLDrawer::DrawView:").size(), 2u);
    EXPECT_EQ(log.With(u"TTFTControlGLDrawer::DrawItems:").size(), 1u);
}

TEST_F(TViewTest, HintsForNoPageAndAnEmptyPage) {
    Drawer->DrawView(nullptr);
    EXPECT_EQ(Drawer->GetElemManager()->GetElemCount(), 3u);
    ASSERT_NE(Elem(kHint), nullptr);
    EXPECT_EQ(Elem(kHint)->GetText().GetText(),
              "No TFT View selected. Please add or select one using the list control on the left side.");
    TControl control(5, 1);
    TView view;
    Drawer->DrawView(&view);
    EXPECT_EQ(Elem(kHint)->GetText().GetText(),
              "This TFT View is empty. Drag elements from the List on the right side and place them here.");
    view.Add(control);
    Drawer->DrawView(&view);
    EXPECT_EQ(Elem(kHint), nullptr);
    EXPECT_NE(Elem(80), nullptr);
}

TEST_F(TViewTest, BackgroundPictureOfAStoredFile) {
    TStoredFile picture(picturesamples::EncodePng(2, 2));
    TStoredFile text(std::vector<uint8_t>{'n', 'o', 't', 'e'});
    TStoredFile empty(std::vector<uint8_t>{});
    TStoredFile huge(picturesamples::PngClaiming(picturesamples::EncodePng(2, 2), 100000, 100000));
    std::vector<uint8_t> cut = picturesamples::EncodePng(2, 2);
    cut.resize(cut.size() / 2);
    TStoredFile corrupt(cut);
    TView view;
    view.Background = &picture;
    Drawer->DrawView(&view);
    TGLSceneElem* elem = Elem(65568);
    ASSERT_NE(elem, nullptr);
    EXPECT_EQ(elem->GetKind(), kGLElemPicture);
    EXPECT_EQ(elem->GetParent(), Elem(kArea));
    EXPECT_EQ(elem->GetLeft(), 0.0f);
    EXPECT_EQ(elem->GetWidth(), 500.0f);
    EXPECT_EQ(elem->GetHeight(), 500.0f);
    ASSERT_NE(elem->GetPicture(), nullptr);
    EXPECT_TRUE(elem->GetPicture()->HasPicture());
    // No picture in the file, or no file: no background element.
    for (TStoredFile* file : {&text, &empty, &huge, &corrupt, static_cast<TStoredFile*>(nullptr)}) {
        view.Background = &picture;
        Drawer->DrawView(&view);
        ASSERT_NE(Elem(65568), nullptr);
        view.Background = file;
        Drawer->DrawView(&view);
        EXPECT_EQ(Elem(65568), nullptr);
    }
}

TEST_F(TViewTest, DisplayGroupsHideControls) {
    TControl hidden(5, 1), shown(6, 1), unfiltered(7, 1);
    TView view;
    hidden.Add(u"DisplayGroupFilter", 0x8);
    shown.Add(u"DisplayGroupFilter", 0x4);
    for (TControl* c : {&hidden, &shown, &unfiltered})
        view.Add(*c);
    Drawer->DrawView(&view);
    EXPECT_NE(Elem(80), nullptr);
    Drawer->SetPreviewGroup(3);
    Drawer->DrawView(&view);
    EXPECT_EQ(Elem(80), nullptr);
    EXPECT_NE(Elem(96), nullptr);
    EXPECT_NE(Elem(112), nullptr);
    // Inside a container, under the element id that carries the sub-view number.
    TControl container(9, 28);
    const uint32_t inSubView = TFTElemID(5, 2, 0);
    Drawer->SetSubViewContext({&container, Drawer->GetViewArea(nullptr), 0, 2});
    Drawer->SetPreviewGroup(255);
    Drawer->DrawItems(&view);
    EXPECT_NE(Elem(inSubView), nullptr);
    Drawer->SetPreviewGroup(3);
    Drawer->DrawItems(&view);
    EXPECT_EQ(Elem(inSubView), nullptr);
    EXPECT_NE(Elem(TFTElemID(6, 2, 0)), nullptr);
    Drawer->SetSubViewContext({});
}

TEST_F(TViewTest, SelectionAndDragStates) {
    Record(1);
    TControl first(5, 1), second(6, 1);
    TView view;
    first.Rect = {10, 10, 50, 30};
    second.Rect = {100, 100, 150, 120};
    view.Add(first);
    view.Add(second);
    Owner.Selected = {&first};
    Drawer->DrawView(&view);
    ASSERT_EQ(Drawn.size(), 2u);
    EXPECT_EQ(Drawn[0].Mode, 0x2u);
    EXPECT_EQ(Drawn[1].Mode, 0u);
    Drawn.clear();
    Render.Flags = 8;
    Drawer->DrawView(&view);
    EXPECT_EQ(Drawn[0].Mode, 0x282u);
    EXPECT_EQ(Render.Flags, 0u);
    Drawn.clear();
    Owner.EditMode = 4;
    Drawer->DrawView(&view);
    EXPECT_EQ(Drawn[0].Mode, 0u);
    Owner.EditMode = 0;
    // Moving: the dragged controls transparent and changed; resizing also grows them.
    EC_ns::TVAQTFTCtrlDragObject drag(nullptr, nullptr);
    drag.GetDragSrcObjs().push_back(Bo_ns::TListObject(static_cast<Bo_ns::IBlockObject*>(&first)));
    drag.DragKind = EC_ns::tdkMove;
    Owner.Drag = &drag;
    Drawn.clear();
    Drawer->DrawView(&view);
    EXPECT_EQ(Drawn[0].Mode, 0x282u);
    EXPECT_EQ(Drawn[1].Mode, 0u);
    drag.DragKind = EC_ns::tdkResize;
    drag.SetParameter<uint32_t>(u"DROPRECT_W", 20);
    drag.SetParameter<uint32_t>(u"DROPRECT_H", 10);
    Drawn.clear();
    Drawer->DrawView(&view);
    EXPECT_EQ(Drawn[0].Rect, (Platform::TRect{10, 10, 70, 40}));
    EXPECT_EQ(Drawn[0].Mode, 0x282u);
    EXPECT_EQ(Drawn[1].Rect, second.Rect);
    // The dragged control found behind 10,000 other entries.
    drag.GetDragSrcObjs().Clear();
    for (uint32_t n = 0; n < 10000; ++n)
        drag.GetDragSrcObjs().push_back(Bo_ns::TListObject(n, u"entry", 0));
    drag.GetDragSrcObjs().push_back(Bo_ns::TListObject(static_cast<Bo_ns::IBlockObject*>(&first)));
    Drawn.clear();
    Drawer->DrawView(&view);
    EXPECT_EQ(Drawn[0].Rect, (Platform::TRect{10, 10, 70, 40}));
    EXPECT_EQ(Drawn[1].Rect, second.Rect);
    // Parameters at the ends of their range hold the rectangle to 32 bits.
    drag.SetParameter<uint32_t>(u"DROPRECT_W", 0xFFFFFFFFu);
    Drawn.clear();
    Drawer->DrawView(&view);
    EXPECT_EQ(Drawn[0].Rect.right, INT32_MAX);
    Owner.Drag = nullptr;
}

TEST_F(TViewTest, InsertPreviewOfANewElement) {
    std::vector<uint32_t> types;
    for (uint32_t type : {1u, 14u})
        Drawer->SetDispatchEntry(
            type, {[&, type](TTFTControlGLDrawer& d, Pxd_ns::ITFTControl* c, const Platform::TRect& r, uint32_t& m) {
                       Drawn.push_back({c, r, m});
                       types.push_back(type);
                       return d.DrawUnknownControl(c, r, m);
                   },
                   "record"});
    TControl control(5, 1);
    TView view;
    view.Add(control);
    TObject type(14);
    EC_ns::TVAQTFTCtrlDragObject drag(nullptr, nullptr);
    drag.DragKind = EC_ns::tdkNewElement;
    drag.SetSizeLimits(&type);
    drag.SetParameter<uint32_t>(u"DROPRECT_X", 100);
    drag.SetParameter<uint32_t>(u"DROPRECT_Y", 50);
    drag.SetParameter<uint32_t>(u"DROPRECT_W", 60);
    drag.SetParameter<uint32_t>(u"DROPRECT_H", 30);
    Owner.Drag = &drag;
    Drawer->DrawView(&view);
    ASSERT_EQ(Drawn.size(), 2u);
    EXPECT_EQ(types[1], 14u);
    EXPECT_EQ(Drawn[1].Control, nullptr);
    EXPECT_EQ(Drawn[1].Rect, (Platform::TRect{100, 50, 160, 80}));
    EXPECT_EQ(Drawn[1].Mode, 0x280u);
    ASSERT_NE(Elem(kPreview), nullptr);
    EXPECT_EQ(Elem(kPreview)->GetZ(), 999.0f);
    // Far out parameters are held to 32 bits.
    drag.SetParameter<uint32_t>(u"DROPRECT_X", 0x80000000u);
    drag.SetParameter<uint32_t>(u"DROPRECT_W", 0xFFFFFFFFu);
    Drawn.clear();
    Drawer->DrawView(&view);
    EXPECT_EQ(Drawn[1].Rect.left, INT32_MAX);
    EXPECT_EQ(Drawn[1].Rect.right, INT32_MAX);
    Owner.Drag = nullptr;
    Drawer->DrawView(&view);
    EXPECT_EQ(Elem(kPreview), nullptr);
}

// One object dragged in from another view: a logic id previews a Label, a key function a Button, unless the drop
// point lies on a control of that very type (the drop then fills it); anything else previews nothing.
TEST_F(TViewTest, InsertPreviewOfASingleObjectFromAnotherView) {
    Record(1);
    Record(2);
    TControl label(5, 1), button(6, 2);
    label.Rect = {0, 0, 50, 50};
    button.Rect = {100, 0, 150, 50};
    THitView view;
    view.Add(label);
    view.Add(button);
    TLogic logic;
    Bo_ns::TVAQEditObjectDummy other;
    Bo_ns::TObjectIDSchema functions{u"Key functions", 88, 0, 0xFFFF, 0, u"(None)", 0, 0, nullptr, nullptr};
    Bo_ns::TObjectIDSchema groups{u"Key function groups", 89, 0, 0xFFFF, 0, u"(None)", 0, 0, nullptr, nullptr};
    idregtest::TFakeProvider function(&functions, 7), group(&groups, 8);
    const Bo_ns::TListObject logicEntry(static_cast<Bo_ns::IVAQEditObject*>(&logic));
    const Bo_ns::TListObject functionEntry(static_cast<Bo_ns::IItemIDProvider*>(&function));
    const Platform::TPoint free{300, 300}, onLabel{10, 10}, onButton{110, 10};
    struct TCase {
        const char* Name;
        std::vector<Bo_ns::TListObject> Sources;
        Platform::TPoint Drop;
        uint32_t Preview; // 0: none
    } cases[] = {
        {"logic id on free space", {logicEntry}, free, 1},
        {"logic id onto a Label", {logicEntry}, onLabel, 0},
        {"logic id onto a Button", {logicEntry}, onButton, 1},
        {"key function on free space", {functionEntry}, free, 2},
        {"key function onto a Button", {functionEntry}, onButton, 0},
        {"key function onto a Label", {functionEntry}, onLabel, 2},
        {"key function group", {Bo_ns::TListObject(static_cast<Bo_ns::IItemIDProvider*>(&group))}, free, 0},
        {"logic id and key function", {logicEntry, functionEntry}, free, 0},
        {"another edit object", {Bo_ns::TListObject(static_cast<Bo_ns::IVAQEditObject*>(&other))}, free, 0},
        {"an entry without object", {Bo_ns::TListObject(u"empty")}, free, 0},
    };
    // A plain drag object, as a drag from another view brings it.
    EC_ns::TVAQEditCtrlDragObject drag(nullptr, nullptr);
    drag.SetParameter<uint32_t>(u"DROPRECT_X", 300);
    drag.SetParameter<uint32_t>(u"DROPRECT_Y", 290);
    drag.SetParameter<uint32_t>(u"DROPRECT_W", 40);
    drag.SetParameter<uint32_t>(u"DROPRECT_H", 20);
    Owner.Drag = &drag;
    for (const TCase& c : cases) {
        // Each case starts with a preview in place, so a case without one shows that it goes.
        drag.ClearDragSrcObjs();
        drag.GetDragSrcObjs().push_back(logicEntry);
        drag.DropX = free.x;
        drag.DropY = free.y;
        Drawer->DrawView(&view);
        ASSERT_NE(Elem(kPreview), nullptr) << c.Name;

        drag.ClearDragSrcObjs();
        for (const Bo_ns::TListObject& entry : c.Sources)
            drag.GetDragSrcObjs().push_back(entry);
        drag.DropX = c.Drop.x;
        drag.DropY = c.Drop.y;
        Drawn.clear();
        Types.clear();
        Drawer->DrawView(&view);
        if (c.Preview == 0) {
            EXPECT_EQ(Drawn.size(), 2u) << c.Name;
            EXPECT_EQ(Elem(kPreview), nullptr) << c.Name;
            continue;
        }
        ASSERT_EQ(Drawn.size(), 3u) << c.Name;
        EXPECT_EQ(Drawn[2].Control, nullptr) << c.Name;
        EXPECT_EQ(Types[2], c.Preview) << c.Name;
        EXPECT_EQ(Drawn[2].Rect, (Platform::TRect{300, 290, 340, 310})) << c.Name;
        EXPECT_EQ(Drawn[2].Mode, 0x280u) << c.Name;
        EXPECT_NE(Elem(kPreview), nullptr) << c.Name;
    }
    Owner.Drag = nullptr;
}

TEST_F(TViewTest, RubberBandWhileActive) {
    TView view;
    Owner.Band = Platform::TRect{60, 40, 10, 10};
    Drawer->DrawView(&view);
    ASSERT_NE(Elem(65648), nullptr);
    EXPECT_EQ(Elem(65648)->GetLeft(), 10.0f);
    EXPECT_EQ(Elem(65648)->GetWidth(), 50.0f);
    EXPECT_EQ(Elem(65648)->GetHeight(), 30.0f);
    Owner.Band.reset();
    Drawer->DrawView(&view);
    for (uint32_t id = 65648; id <= 65652; ++id)
        EXPECT_EQ(Elem(id), nullptr) << id;
}

TEST_F(TViewTest, APageInsideItselfIsNotDrawnAgain) {
    TControl container(5, 28), inner(6, 1);
    TView view;
    view.Add(container);
    view.Add(inner);
    int calls = 0;
    Drawer->SetDispatchEntry(
        28, {[&](TTFTControlGLDrawer& d, Pxd_ns::ITFTControl* c, const Platform::TRect& r, uint32_t& m) {
                 ++calls;
                 d.DrawItems(&view); // the container shows its own page
                 return d.DrawUnknownControl(c, r, m);
             },
             "container"});
    Drawer->DrawView(&view);
    EXPECT_EQ(calls, 1);
    Drawer->DrawView(&view);
    EXPECT_EQ(calls, 2);
}

TEST_F(TViewTest, AFailureEndsTheFrameAndIsLogged) {
    vaqtest::TLogCapture log(0x406);
    TControl control(5, 1);
    TView view;
    view.Add(control);
    Drawer->SetDispatchEntry(1, {[](TTFTControlGLDrawer&, Pxd_ns::ITFTControl*, const Platform::TRect&,
                                    uint32_t&) -> TGLElemInfo* { throw std::runtime_error("broken"); },
                                 "broken"});
    EXPECT_TRUE(Drawer->DrawView(&view));
    EXPECT_EQ(log.With(u"Exception drawing view 'Page 1': broken").size(), 1u);
    // A failure without a page names "(none)".
    struct TFailingScene : TScene {
        void SetViewRange(float, float, float, float) override { throw std::runtime_error("no range"); }
    } failing;
    Owner.Renderer = &failing;
    EXPECT_TRUE(Drawer->DrawView(nullptr));
    Owner.Renderer = &Scene;
    EXPECT_EQ(log.With(u"Exception drawing view '(none)': no range").size(), 1u);
}

TEST_F(TViewTest, DeletedControlsLeaveNoGhosts) {
    TControl kept(6, 1), gone(5, 1);
    TView view;
    TObject allowed;
    allowed.Add(u"ClickOrderAllowed", 1);
    gone.Record = &allowed;
    view.Add(kept);
    view.Add(gone);
    Owner.Selected = {&gone};
    Drawer->DrawView(&view);
    Owner.EditMode = 2;
    Drawer->DrawView(&view);
    Owner.EditMode = 0;
    Drawer->DrawView(&view);
    for (uint32_t id : {80u, 81u, 82u, 83u, 84u, 86u, 88u, 89u, 90u, 91u})
        EXPECT_NE(Elem(id), nullptr) << id;
    view.Take(gone);
    Drawer->DrawView(&view);
    for (uint32_t id : {80u, 81u, 82u, 83u, 84u, 85u, 86u, 88u, 89u, 90u, 91u})
        EXPECT_EQ(Elem(id), nullptr) << id;
    EXPECT_NE(Elem(96), nullptr);
}

TEST_F(TViewTest, AThousandOverlappingControls) {
    std::vector<std::unique_ptr<TControl>> controls;
    TView view;
    for (uint32_t id = 1; id <= 1000; ++id) {
        controls.push_back(std::make_unique<TControl>(id, static_cast<uint16_t>(id % 45)));
        controls.back()->Rect = {static_cast<int32_t>(id % 50), 0, 400, 300};
        view.Add(*controls.back());
    }
    Drawer->DrawView(&view);
    Drawer->DrawView(&view);
    EXPECT_NE(Elem(TFTElemID(1000, 0, 0)), nullptr);
    while (view.Controls.Size() > 0)
        view.Controls.Remove(0u);
    controls.clear();
    Drawer->DrawView(&view);
    EXPECT_EQ(Drawer->GetElemManager()->GetElemCount(), 3u); // background, area, the empty page's hint
}

// Pages of no size and of the largest size a page can have, with everything at its far edge: a selected control
// being resized by the largest growth, the background picture and a rubber band over the whole page.
TEST_F(TViewTest, PagesOfNoSizeAndOfTheLargestSize) {
    Record(1);
    TStoredFile picture(picturesamples::EncodePng(2, 2));
    for (int32_t size : {65535, 0}) {
        SCOPED_TRACE(size);
        TControl control(5, 1); // it outlives the page
        class TSizedView : public TView {
        public:
            explicit TSizedView(int32_t size) : Size(size) {}
            int32_t GetWidth() override { return Size; }
            int32_t GetHeight() override { return Size; }
            int32_t Size;
        } view(size);
        control.Rect = {std::max(size - 100, 0), std::max(size - 40, 0), size, size};
        view.Add(control);
        view.Background = &picture;
        Owner.Selected = {&control};
        Owner.Band = Platform::TRect{size, size, 0, 0};
        EC_ns::TVAQTFTCtrlDragObject drag(nullptr, nullptr);
        drag.GetDragSrcObjs().push_back(Bo_ns::TListObject(static_cast<Bo_ns::IBlockObject*>(&control)));
        drag.DragKind = EC_ns::tdkResize;
        drag.SetParameter<uint32_t>(u"DROPRECT_W", 0xFFFFFFFFu);
        drag.SetParameter<uint32_t>(u"DROPRECT_H", static_cast<uint32_t>(size));
        Owner.Drag = &drag;
        Drawer->SetViewSize(size, size);
        Drawn.clear();
        Drawer->DrawView(&view);
        Drawer->DrawView(&view);
        EXPECT_EQ(Scene.GetViewScale(), (std::array<float, 2>{size / 1800.0f, size / 1800.0f}));
        ASSERT_EQ(Drawn.size(), 2u);
        EXPECT_EQ(Drawn[1].Rect, (Platform::TRect{control.Rect.left, control.Rect.top, INT32_MAX, 2 * size}));
        ASSERT_NE(Elem(65568), nullptr);
        EXPECT_EQ(Elem(65568)->GetWidth(), static_cast<float>(size));
        ASSERT_NE(Elem(81), nullptr);
        EXPECT_EQ(Elem(81)->GetWidth(), static_cast<float>(size));
        ASSERT_NE(Elem(65648), nullptr);
        EXPECT_EQ(Elem(65648)->GetWidth(), static_cast<float>(size));
        Owner.Drag = nullptr;
        Owner.Selected.clear();
        Owner.Band.reset();
    }
}

} // namespace tftviewdrawingtests
