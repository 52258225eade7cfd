// Tests of the container drawer against the recording scene: the frame's colours and captions, the page a container
// shows, the page's controls under the container's element with the sub-view number in their ids, never selected or
// marked, the recursion caption, nested containers in sub-views of their own, controls gone from a shown page, and
// deep nesting, many containers and a failure inside a sub-view.
#include "Components/VAQPXControls/Core/VAQTFTGui/TFTContainerDrawer.h"
#include "Components/VAQPXControls/Core/tests/TFTDrawerTestSupport.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

namespace tftcontainerdrawertests {

using namespace tftdrawertest;

constexpr uint32_t kPalette = 0xFF102000; // palette index n is kPalette + n
constexpr uint32_t kPreview = 65632;      // the main element drawn without a control
constexpr uint32_t kFrame = ((kPalette + 7) & 0x00FFFFFF) | 0x1E000000;

// A container type with its "Intention" (none when not given) and the first page using it.
class TContainerType : public TObject, public Pxd_ns::ITFTContainerType {
public:
    Pxd_ns::IPXObject* GetObject() override { return this; }
    Pxd_ns::ITFTView* GetFirstUsingView() override { return View; }
    Pxd_ns::ITFTView* View = nullptr;
};

// A container whose item references lead to the objects given (null: a reference to something deleted).
class TContainer : public TControl {
public:
    explicit TContainer(uint32_t id) : TControl(id, 28) { Rect = {100, 100, 300, 300}; }
    Pxd_ns::IPXObject* GetReferencedObject(std::u16string_view name) override {
        auto found = Refs.find(std::u16string(name));
        return found != Refs.end() ? found->second : TControl::GetReferencedObject(name);
    }
    void Refer(const char16_t* name, Pxd_ns::IPXObject* object) {
        if (Values.count(name) == 0)
            Add(name, 0);
        Refs[name] = object;
    }
    void Show(TView& page) { Refer(u"ViewID", &page); }
    std::map<std::u16string, Pxd_ns::IPXObject*> Refs;
};

struct TContainerTest : TDrawerTest {
    TContainerTest() {
        Drawer = std::make_unique<TDrawer>(&Owner, &Render);
        Drawer->EnterPaletteCodes(Codes(64, kPalette));
    }
    // The element of the control in the sub-view of the number (0: the top view).
    TGLSceneElem* In(uint32_t baseID, uint32_t subView, uint32_t sub = 0) {
        return Elem(TFTElemID(baseID, subView, sub));
    }
    TRender Render;
};

TEST_F(TContainerTest, FrameIsColour7At30OpaqueWithTheCaption) {
    Drawer->DrawControl({10, 10, 110, 90}, 28, nullptr, 0);
    TGLSceneElem* preview = Elem(kPreview);
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->GetKind(), kGLElemLabel);
    EXPECT_EQ(preview->GetText().GetText(), "TFT View Container");
    EXPECT_EQ(Main(preview), kFrame);
    EXPECT_EQ(Second(preview), 0xFF000000u);

    // The level's alpha never shows, also with ShowZ; the click order greys both colours.
    TContainer box(5);
    box.Add(u"ZLevel", 2);
    box.GetOwnLabel().SetText(u"Box");
    Drawer->SetShowZ(1);
    Drawer->DrawControl(box.Rect, 28, &box, 0);
    EXPECT_EQ(Main(In(5, 0)), kFrame);
    EXPECT_EQ(In(5, 0)->GetText().GetText(), "Box");
    Drawer->SetClickOrderView(true);
    Drawer->DrawControl(box.Rect, 28, &box, 0);
    EXPECT_EQ(Main(In(5, 0)), ToGrey(kFrame));
    EXPECT_EQ(Second(In(5, 0)), ToGrey(0xFF000000));
}

TEST_F(TContainerTest, TheTypesIntentionChoosesBetweenItsPageAndTheViewID) {
    TView typePage(20), chosenPage(21);
    TContainerType type;
    type.View = &typePage;
    struct TCase {
        const char* Name;
        int32_t Intention; // -1: the type lacks it
        bool HasType;      // "ContainerTypeID" leads to the type (else to nothing)
        bool HasViewID;    // "ViewID" leads to the chosen page
        Pxd_ns::ITFTView* UsingView;
        Pxd_ns::ITFTView* Expected;
    } cases[] = {
        {"intention 0", 0, true, true, &typePage, &typePage},
        {"intention 0 without using view", 0, true, true, nullptr, nullptr},
        {"intention 1", 1, true, true, &typePage, &chosenPage},
        {"no intention", -1, true, true, &typePage, &chosenPage},
        {"type deleted", 0, false, true, &typePage, &chosenPage},
        {"view deleted", 1, true, false, &typePage, nullptr},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TContainerType caseType;
        caseType.View = c.UsingView;
        if (c.Intention >= 0)
            caseType.Add(u"Intention", c.Intention);
        TContainer box(5);
        box.Refer(u"ContainerTypeID", c.HasType ? &caseType : nullptr);
        box.Refer(u"ViewID", c.HasViewID ? &chosenPage : nullptr);
        EXPECT_EQ(GetContainerSubView(&box), c.Expected);
    }
    // Without either reference there is no page: the caption shows.
    TContainer bare(5);
    bare.GetOwnLabel().SetText(u"Empty box");
    EXPECT_EQ(GetContainerSubView(&bare), nullptr);
    EXPECT_EQ(GetContainerSubView(nullptr), nullptr);
    Drawer->DrawControl(bare.Rect, 28, &bare, 0);
    EXPECT_EQ(In(5, 0)->GetText().GetText(), "Empty box");
    // Without a label of its own, its default label.
    TContainer unnamed(6);
    Drawer->DrawControl(unnamed.Rect, 28, &unnamed, 0);
    EXPECT_FALSE(unnamed.GetDefaultLabel().empty());
    EXPECT_EQ(In(6, 0)->GetText().GetText(), unnamed.GetDefaultLabel().ToUtf8());
}

TEST_F(TContainerTest, ThePageHangsUnderTheContainerNeverSelectedOrMarked) {
    TContainer box(9);
    TControl inner(5, 1);
    TView top(1), page(2);
    box.GetOwnLabel().SetText(u"Box");
    box.Show(page);
    inner.Rect = {10, 20, 50, 40};
    page.Add(inner);
    top.Add(box);
    // Its id is selected (and the selection just changed), and a rubber band is dragged.
    Owner.Selected = {&inner};
    Render.Flags = 8;
    Owner.Band = Platform::TRect{0, 0, 20, 20};
    Drawer->DrawView(&top);

    TGLSceneElem* frame = In(9, 0);
    TGLSceneElem* shown = In(5, 9);
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(TFTElemID(5, 9, 0), 9437264u);
    EXPECT_EQ(shown->GetParent(), frame);
    EXPECT_EQ(frame->GetText().GetText(), "");
    EXPECT_EQ(Drawer->GetElemManager()->FindElem(TFTElemID(5, 9, 0))->GetState(), 0u);
    for (uint32_t sub : {1u, 2u, 3u, 4u, 5u, 6u, 8u, 9u, 10u}) {
        EXPECT_EQ(In(5, 0, sub), nullptr) << sub;
        EXPECT_EQ(In(5, 9, sub), nullptr) << sub;
    }
    EXPECT_EQ(In(5, 0), nullptr);
    EXPECT_NE(In(kTFTSelectRectBase, 0), nullptr);
    EXPECT_EQ(In(kTFTSelectRectBase, 9), nullptr);
    EXPECT_EQ(In(kTFTInsertPreviewBase, 9), nullptr);

    // Moving the container moves the page with it.
    box.Rect = {150, 120, 350, 320};
    Drawer->DrawView(&top);
    EXPECT_EQ(frame->GetLeft(), 150.0f);
    EXPECT_EQ(In(5, 9), shown);
    EXPECT_EQ(shown->GetLeft(), 10.0f);
    EXPECT_EQ(shown->GetTop(), 20.0f);
    EXPECT_FALSE(Drawer->GetSubViewContext().IsSet());
}

TEST_F(TContainerTest, APageThatIsBeingDrawnShowsTheRecursionCaption) {
    vaqtest::TLogCapture log(0x406);
    TContainer self(9), outer(4), inner(3);
    TView a(1), b(2);
    a.GetOwnLabel().SetText(u"Page A");
    self.Show(a);
    a.Add(self);
    Drawer->DrawView(&a);
    EXPECT_EQ(In(9, 0)->GetText().GetText(), "!!! Can NOT RECURSIVE render SubView/Page A");
    EXPECT_EQ(In(9, 9), nullptr);

    // A shows B, which shows A: the inner container shows the caption.
    a.Take(self);
    outer.Show(b);
    inner.Show(a);
    a.Add(outer);
    b.Add(inner);
    Drawer->DrawView(&a);
    EXPECT_EQ(In(4, 0)->GetText().GetText(), "");
    ASSERT_NE(In(3, 4), nullptr);
    EXPECT_EQ(In(3, 4)->GetText().GetText(), "!!! Can NOT RECURSIVE render SubView/Page A");
    EXPECT_EQ(In(4, 4095), nullptr);
    EXPECT_TRUE(log.With(u"SubView").empty());
    EXPECT_TRUE(log.With(u"Exception").empty());
}

TEST_F(TContainerTest, NestedContainersDrawInSubViewsOfTheirOwn) {
    TContainer outer(9), inner(3), direct(4);
    TControl after(7, 1), deep(5, 1), taker(4095, 1);
    TView top(1), p(2), q(3);
    outer.Show(p);
    inner.Show(q);
    direct.Show(q);
    p.Add(inner);
    p.Add(after);
    q.Add(deep);
    top.Add(outer);
    top.Add(direct);
    Owner.Selected = {&after};
    Drawer->DrawView(&top);

    // The control after the inner container is still drawn in P's sub-view, unselected.
    ASSERT_NE(In(7, 9), nullptr);
    EXPECT_EQ(In(7, 9)->GetParent(), In(9, 0));
    EXPECT_EQ(In(7, 0), nullptr);
    EXPECT_EQ(In(7, 9, kTFTSubSelection), nullptr);
    EXPECT_EQ(Drawer->GetElemManager()->FindElem(TFTElemID(7, 9, 0))->GetState(), 0u);
    // Q inside P inside the top view has the number 4095; Q in the top view its container's id.
    ASSERT_NE(In(3, 9), nullptr);
    ASSERT_NE(In(5, 4095), nullptr);
    EXPECT_EQ(In(5, 4095)->GetParent(), In(3, 9));
    ASSERT_NE(In(5, 4), nullptr);
    EXPECT_EQ(In(5, 4)->GetParent(), In(4, 0));
    const size_t elements = Drawer->GetElemManager()->GetElemCount();
    Drawer->DrawView(&top);
    EXPECT_EQ(Drawer->GetElemManager()->GetElemCount(), elements);

    // A top-view control that takes the number: the next frame is a new scene with new numbers.
    top.Add(taker);
    Drawer->DrawView(&top);
    EXPECT_TRUE(Render.HasFlags(1));
    Drawer->DrawView(&top);
    EXPECT_FALSE(Render.HasFlags(1));
    ASSERT_NE(In(5, 4094), nullptr);
    EXPECT_EQ(In(5, 4094)->GetParent(), In(3, 9));
    EXPECT_EQ(In(4095, 0)->GetParent(), In(kTFTViewAreaBase, 0));
}

TEST_F(TContainerTest, ControlsGoneFromAShownPageLeaveNothingBehind) {
    TContainer box(9);
    TControl kept(5, 1), gone(6, 1);
    TView top(1), page(2);
    box.GetOwnLabel().SetText(u"Box");
    box.Show(page);
    page.Add(kept);
    page.Add(gone);
    top.Add(box);
    Drawer->DrawView(&top);
    ASSERT_NE(In(6, 9), nullptr);
    page.Take(gone);
    Drawer->DrawView(&top);
    EXPECT_EQ(In(6, 9), nullptr);
    EXPECT_NE(In(5, 9), nullptr);
    // The page is deleted: the caption shows and the page's controls go.
    box.Refer(u"ViewID", nullptr);
    Drawer->DrawView(&top);
    EXPECT_EQ(In(5, 9), nullptr);
    EXPECT_EQ(In(9, 0)->GetText().GetText(), "Box");
}

TEST_F(TContainerTest, DeepNestingManyContainersAndAFailureInside) {
    // Twenty containers deep, each page showing the next. The controls outlive their pages.
    TControl deepest(5, 1), shown(5, 1), plain(8, 1);
    std::vector<std::unique_ptr<TContainer>> boxes, many;
    std::vector<std::unique_ptr<TView>> pages;
    for (uint32_t level = 0; level <= 20; ++level)
        pages.push_back(std::make_unique<TView>(100 + level));
    for (uint32_t level = 0; level < 20; ++level) {
        boxes.push_back(std::make_unique<TContainer>(200 + level));
        boxes.back()->Show(*pages[level + 1]);
        pages[level]->Add(*boxes.back());
    }
    pages[20]->Add(deepest);
    Drawer->DrawView(pages[0].get());
    // The first container has its id, the next ones 4095 down.
    EXPECT_NE(In(201, 200), nullptr);
    ASSERT_NE(In(5, 4096 - 19), nullptr);
    EXPECT_EQ(In(5, 4096 - 19)->GetParent(), In(219, 4096 - 18));

    // A hundred containers showing one page.
    TView top(1), page(2);
    page.Add(shown);
    for (uint32_t id = 10; id < 110; ++id) {
        many.push_back(std::make_unique<TContainer>(id));
        many.back()->Show(page);
        top.Add(*many.back());
    }
    Drawer->DrawView(&top);
    for (uint32_t id = 10; id < 110; ++id)
        EXPECT_EQ(In(5, id)->GetParent(), In(id, 0)) << id;

    // A failure inside a sub-view ends the frame and leaves the top view's context behind it.
    vaqtest::TLogCapture log(0x406);
    const TTFTDispatchEntry label = Drawer->GetDispatchEntry(1);
    Drawer->SetDispatchEntry(1, {[](TTFTControlGLDrawer&, Pxd_ns::ITFTControl*, const Platform::TRect&,
                                    uint32_t&) -> TGLElemInfo* { throw std::runtime_error("broken"); },
                                 "broken"});
    Drawer->DrawView(&top);
    EXPECT_EQ(log.With(u"broken").empty(), false);
    EXPECT_FALSE(Drawer->GetSubViewContext().IsSet());
    Drawer->SetDispatchEntry(1, label);
    top.Add(plain);
    Drawer->DrawView(&top);
    EXPECT_EQ(In(8, 0)->GetParent(), In(kTFTViewAreaBase, 0));
}

} // namespace tftcontainerdrawertests
