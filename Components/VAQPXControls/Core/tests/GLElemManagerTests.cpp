// Tests of the GL element manager over the scene model: element ids and kinds, records living exactly as long
// as their elements, the pending slots, the selection fades on an injected clock (also across its wrap), and
// the log lines.
#include "Components/VAQPXControls/Core/VAQTFTGui/GLElemManager.h"
#include "Components/VAQPXControls/Core/VAQTFTGui/TFTGLScene.h"
#include "Platform/Format.h"
#include "TestSupport/LogCapture.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace glelemmanagertests {

using namespace Vaqpxgl;
using Vaq::Signalslot::TSignal;
using Vaq::Signalslot::TSlot;

constexpr uint32_t kBackground = 65536;
constexpr uint32_t kArea = 65552;

struct TManagerFixture : ::testing::Test {
    TManagerFixture() {
        Manager = std::make_unique<TVAQPXGLElemManager>(&Scene);
        Manager->SetTickSource([this] { return Now; });
    }
    TGLSceneElem* SceneElem(TGLElemInfo* info) { return info ? Scene.AsSceneElem(info->GetElem()) : nullptr; }
    // Background, area, a control and its selection frame, as the drawer makes them.
    void MakePage() {
        TGLElemInfo* background = Manager->GetOrCreateElem(kBackground, nullptr, 1000, 0);
        TGLElemInfo* area = Manager->GetOrCreateElem(kArea, background->GetElem(), 1000, 0);
        TGLElemInfo* control = Manager->GetOrCreateElem(MakeElemID(5, 0), area->GetElem(), 2, 0);
        Manager->GetOrCreateElem(MakeElemID(5, 6), control->GetElem(), 1000, 0);
    }

    TGLScene Scene;
    std::unique_ptr<TVAQPXGLElemManager> Manager;
    uint32_t Now = 1000;
};

TEST_F(TManagerFixture, KindsCreateTheirElements) {
    EXPECT_EQ(MakeElemID(5, 6), 86u);
    struct TCase {
        int32_t Kind;
        int32_t Type;
    } cases[] = {{1, 1},       {2, 2},       {3, 3},   {4, 4},   {8, 8},   {32, 8},  {9, 9},       {33, 9},
                 {10, 10},     {16, 10},     {12, 12}, {13, 13}, {14, 14}, {17, 17}, {21, 21},     {22, 22},
                 {23, 23},     {24, 24},     {25, 25}, {26, 26}, {27, 27}, {29, 29}, {1000, 1000}, {0x3E9, 0x3E9},
                 {2000, 2000}, {2001, 2001}, {5, 1},   {6, 1},   {7, 1},   {40, 1},  {-1, 1}};
    uint32_t id = 100;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Kind);
        TGLElemInfo* info = Manager->GetOrCreateElem(++id, nullptr, c.Kind, 0x22);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(SceneElem(info)->GetKind(), c.Type);
        EXPECT_EQ(info->GetKind(), c.Kind); // the record keeps the kind as asked
        EXPECT_EQ(info->GetState(), 0x22u);
        EXPECT_EQ(info->GetElemID(), id);
        EXPECT_EQ(SceneElem(info)->GetParent(), &Scene.GetRoot());
    }
}

TEST_F(TManagerFixture, AnIdIsCreatedOnceAndStartsAtZero) {
    TGLElemInfo* parent = Manager->GetOrCreateElem(kBackground, nullptr, 1000, 0);
    TGLElemInfo* info = Manager->GetOrCreateElem(86, parent->GetElem(), 1, 0);
    IGLElem* elem = info->GetElem();
    EXPECT_EQ(elem->GetLeft(), 0.0f);
    EXPECT_EQ(elem->GetTop(), 0.0f);
    EXPECT_EQ(elem->GetWidth(), 0.0f);
    EXPECT_EQ(elem->GetHeight(), 0.0f);
    EXPECT_EQ(SceneElem(info)->GetParent(), SceneElem(parent));
    elem->SetPosition(5, 6);

    // Neither parent, kind nor state of a later call apply.
    EXPECT_EQ(Manager->GetOrCreateElem(86, nullptr, 27, 0x02), info);
    EXPECT_EQ(info->GetElem(), elem);
    EXPECT_EQ(elem->GetLeft(), 5.0f);
    EXPECT_EQ(info->GetKind(), 1);
    EXPECT_EQ(info->GetState(), 0u);
    EXPECT_EQ(Manager->FindElem(86), info);
    EXPECT_EQ(Manager->GetElemCount(), 2u);
    EXPECT_EQ(Scene.GetElemCount(), 2u);
}

// A scene whose factory makes no labels.
struct TNoLabelScene : TGLScene {
    IGLElem* CreateLabel(IGLElem*) override { return nullptr; }
};

TEST(GLElemManager, NoElementGivesNoRecord) {
    TNoLabelScene scene;
    TVAQPXGLElemManager manager(&scene);
    EXPECT_EQ(manager.GetOrCreateElem(16, nullptr, 40, 0), nullptr);
    EXPECT_EQ(manager.GetElemCount(), 0u);
    EXPECT_NE(manager.GetOrCreateElem(16, nullptr, 1000, 0), nullptr);

    TVAQPXGLElemManager bare(nullptr);
    EXPECT_EQ(bare.GetOrCreateElem(16, nullptr, 1000, 0), nullptr);
    EXPECT_EQ(bare.GetElemCount(), 0u);
}

TEST_F(TManagerFixture, ClearingThePageEmptiesTheMapAndLeavesRedrawAlone) {
    for (bool pending : {false, true}) {
        SCOPED_TRACE(pending);
        MakePage();
        ASSERT_EQ(Manager->GetElemCount(), 4u);
        if (pending)
            Manager->SetRedrawPending();
        else
            Manager->ResetRedrawPending();
        const uint64_t releases = Scene.GetReleaseCount();

        Manager->DeleteElem(kBackground);

        EXPECT_EQ(Manager->GetElemCount(), 0u);
        EXPECT_EQ(Scene.GetElemCount(), 0u);
        EXPECT_EQ(Manager->IsRedrawPending(), pending);
        // Only the background was released; its children died with it.
        EXPECT_EQ(Scene.GetReleaseCount(), releases + 1);
        // Their slots wait for the next lookup, which destroys them.
        EXPECT_EQ(Manager->GetPendingSlotCount(), 3u);
        Manager->GetOrCreateElem(kBackground, nullptr, 1000, 0);
        EXPECT_EQ(Manager->GetPendingSlotCount(), 0u);
        Manager->Clear();
    }
}

TEST_F(TManagerFixture, ChildDyingWithItsParentTakesItsRecordOnly) {
    MakePage();
    TGLElemInfo* control = Manager->FindElem(MakeElemID(5, 0));
    // Another listener on the frame's signal, after the record's slot, still hears it.
    std::vector<int> heard;
    struct TListener {
        void On(uint32_t, uint32_t) { Heard->push_back(1); }
        std::vector<int>* Heard;
    } listener{&heard};
    TSlot<TListener> slot(&listener, &TListener::On, 0, 0, u"Listener");
    slot.Connect(Manager->FindElem(MakeElemID(5, 6))->GetElem()->GetDestroySignal());
    const uint64_t releases = Scene.GetReleaseCount();

    control->GetElem()->Release();

    EXPECT_EQ(Scene.GetReleaseCount(), releases + 1);
    EXPECT_EQ(Manager->FindElem(MakeElemID(5, 0)), nullptr);
    EXPECT_EQ(Manager->FindElem(MakeElemID(5, 6)), nullptr);
    EXPECT_NE(Manager->FindElem(kArea), nullptr);
    EXPECT_EQ(heard.size(), 1u);

    // Unknown ids do nothing.
    Manager->DeleteElem(MakeElemID(5, 0));
    Manager->DeleteElem(0xFFFFFFFF);
    EXPECT_EQ(Manager->FindElem(12345), nullptr);
    EXPECT_EQ(Manager->GetElemCount(), 2u);
}

TEST_F(TManagerFixture, DeletingARecordReleasesItsElementWithoutCallingBack) {
    MakePage();
    const uint64_t releases = Scene.GetReleaseCount();
    Manager->DeleteElem(MakeElemID(5, 0));
    EXPECT_EQ(Scene.GetReleaseCount(), releases + 1);
    EXPECT_EQ(Manager->FindElem(MakeElemID(5, 6)), nullptr);
    // Only the child's slot was queued: the deleted record's own slot went with it.
    EXPECT_EQ(Manager->GetPendingSlotCount(), 1u);
    EXPECT_EQ(Scene.GetElemCount(), 2u);
}

TEST_F(TManagerFixture, ANewRendererClearsTheScene) {
    MakePage();
    EXPECT_FALSE(Manager->SetRenderer(&Scene));
    EXPECT_EQ(Manager->GetElemCount(), 4u);

    TGLScene other;
    EXPECT_TRUE(Manager->SetRenderer(&other));
    EXPECT_EQ(Manager->GetRenderer(), &other);
    EXPECT_EQ(Manager->GetElemCount(), 0u);
    EXPECT_EQ(Scene.GetElemCount(), 0u);
    TGLElemInfo* info = Manager->GetOrCreateElem(kBackground, nullptr, 1000, 0);
    EXPECT_EQ(other.AsSceneElem(info->GetElem())->GetParent(), &other.GetRoot());
    Manager->SetRenderer(&Scene);
}

TEST_F(TManagerFixture, TheManagerEndsEverythingItHolds) {
    MakePage();
    // An element outside the page, and a slot waiting in the queue.
    Manager->GetOrCreateElem(7, nullptr, 1, 0);
    struct TNobody {
        void On(uint32_t, uint32_t) {}
    } nobody;
    TSignal signal;
    auto* queued = new TSlot<TNobody>(&nobody, &TNobody::On, 0, 0, u"Queued");
    queued->Connect(&signal);
    Manager->QueuePendingSlot(queued);

    Manager.reset();

    EXPECT_EQ(signal.SlotCount(), 0u); // the queued slot was destroyed
    EXPECT_EQ(Scene.GetElemCount(), 0u);
}

TEST_F(TManagerFixture, AnIdInsertedTwiceKeepsTheFirstRecord) {
    // A manager whose insertion first lets the same id be made again, as a re-entrant drawer would.
    struct THookManager : TVAQPXGLElemManager {
        using TVAQPXGLElemManager::TVAQPXGLElemManager;
        TGLElemInfo* InsertElem(uint32_t id, TGLElemInfo* info) override {
            if (!Inside) {
                Inside = true;
                First = GetOrCreateElem(id, nullptr, 1000, 0);
                Inside = false;
            }
            return TVAQPXGLElemManager::InsertElem(id, info);
        }
        bool Inside = false;
        TGLElemInfo* First = nullptr;
    };
    vaqtest::TLogCapture log(0x406);
    Manager.reset();
    THookManager manager(&Scene);
    TGLElemInfo* parent = manager.GetOrCreateElem(kBackground, nullptr, 1000, 0);
    const uint64_t releases = Scene.GetReleaseCount();

    TGLElemInfo* info = manager.GetOrCreateElem(86, parent->GetElem(), 1, 0);

    ASSERT_NE(manager.First, nullptr);
    EXPECT_EQ(info, manager.First);
    EXPECT_EQ(manager.FindElem(86), manager.First);
    EXPECT_EQ(log.With(u"GLElemMngr::InsertElem -> STILL in list, ElemID: 0x00000056").size(), 1u);
    // The newcomer's element was released and the first record's element is the one left.
    EXPECT_EQ(Scene.GetReleaseCount(), releases + 1);
    EXPECT_EQ(Scene.AsSceneElem(parent->GetElem())->GetChildren().size(), 0u);
    EXPECT_EQ(Scene.AsSceneElem(info->GetElem())->GetKind(), 1000);
    // The first record still hears its element.
    info->GetElem()->Release();
    EXPECT_EQ(manager.FindElem(86), nullptr);
    EXPECT_EQ(manager.FindElem(kBackground), parent);
}

// ---- fades ----

struct TChannels {
    uint32_t C0, C1, C2;
};

TEST_F(TManagerFixture, SelectingAndDeselectingFadeInAndOut) {
    TGLElemInfo* info = Manager->GetOrCreateElem(80, nullptr, 2, 0);
    auto values = [&](uint32_t now) {
        return TChannels{info->GetAnimValue(0, now), info->GetAnimValue(1, now), info->GetAnimValue(2, now)};
    };
    struct TStep {
        uint32_t At;
        TChannels Expected;
        bool Pending;
    };
    auto check = [&](const std::vector<TStep>& steps) {
        for (const TStep& step : steps) {
            SCOPED_TRACE(step.At);
            Manager->ResetRedrawPending();
            const TChannels got = values(step.At);
            EXPECT_EQ(got.C0, step.Expected.C0);
            EXPECT_EQ(got.C1, step.Expected.C1);
            EXPECT_EQ(got.C2, step.Expected.C2);
            EXPECT_EQ(Manager->IsRedrawPending(), step.Pending);
        }
    };

    Now = 1000;
    info->SetState(0x02);
    EXPECT_EQ(info->GetState(), 0x82u);
    EXPECT_EQ(info->GetAnim(0).Duration, 150u);
    check({{1000, {0x000000FF, 0x00FFFFFF, 0x000000FF}, true},
           {1075, {0x400000FF, 0x7FFFFFFF, 0x400000FF}, true},
           {1150, {0x800000FF, 0xFFFFFFFF, 0x800000FF}, false},
           {5000, {0x800000FF, 0xFFFFFFFF, 0x800000FF}, false}});

    Now = 2000;
    info->SetState(0x00);
    EXPECT_EQ(info->GetState(), 0x00u);
    check({{2000, {0x800000FF, 0xFFFFFFFF, 0x800000FF}, true},
           {2075, {0x400000FF, 0x80FFFFFF, 0x400000FF}, true},
           {2150, {0x000000FF, 0x00FFFFFF, 0x000000FF}, false}});

    // Changed cleared while selected: the marks stay for 4 s, then fade out over 2.5 s.
    Now = 3000;
    info->SetState(0x02);
    Now = 3200;
    info->SetState(0x02);
    EXPECT_EQ(info->GetState(), 0x02u);
    check({{3300, {0x800000FF, 0xFFFFFFFF, 0x800000FF}, true},
           {7199, {0x800000FF, 0xFFFFFFFF, 0x800000FF}, true},
           {8450, {0x400000FF, 0x80FFFFFF, 0x400000FF}, true},
           {9700, {0x000000FF, 0x00FFFFFF, 0x000000FF}, false}});

    // Changed cleared while not selected: the channels keep what they reached.
    Now = 10000;
    info->SetState(0x100);
    Now = 11000;
    info->SetState(0x180); // changed without being selected fades in
    EXPECT_EQ(info->GetState(), 0x180u);
    EXPECT_EQ(info->GetAnim(1).Start, 11000u);
    const TGLElemInfo::TAnim before = info->GetAnim(1);
    Now = 12000;
    info->SetState(0x100);
    EXPECT_EQ(info->GetState(), 0x100u);
    EXPECT_EQ(info->GetAnim(1).Start, before.Start);
    EXPECT_EQ(info->GetAnim(1).From, before.From);
    EXPECT_EQ(info->GetAnim(1).To, before.To);

    // Channels 3 and 4 never start; channel 5 does not exist.
    for (uint32_t channel : {3u, 4u})
        EXPECT_EQ(info->GetAnim(channel).Duration, 0u);
    info->StartAnim(5, 1, 2, 0, 100);
    EXPECT_EQ(info->GetAnimValue(5, Now), 0u);
    info->StartAnim(3, 0x000000FF, 0x800000FF, 0, 100);
    EXPECT_EQ(info->GetAnimValue(3, Now + 50), 0x400000FFu);
}

TEST_F(TManagerFixture, AFadeRunsAcrossTheClocksWrap) {
    TGLElemInfo* info = Manager->GetOrCreateElem(80, nullptr, 2, 0);
    Now = 0xFFFFFFFFu - 49; // 50 ms before the wrap
    info->SetState(0x02);
    Manager->ResetRedrawPending();
    EXPECT_EQ(info->GetAnimValue(0, 25), 0x400000FFu); // 75 ms in
    EXPECT_TRUE(Manager->IsRedrawPending());
    Manager->ResetRedrawPending();
    EXPECT_EQ(info->GetAnimValue(0, 100), 0x800000FFu);
    EXPECT_FALSE(Manager->IsRedrawPending());

    // A delay that ends after the wrap runs until then, and the fade after it.
    Now = 0xFFFFFFFFu - 299;
    info->StartAnim(1, 0x000000FF, 0x800000FF, 500, 100); // starts at tick 200
    Manager->ResetRedrawPending();
    EXPECT_EQ(info->GetAnimValue(1, 0xFFFFFFFFu - 99), 0x000000FFu);
    EXPECT_TRUE(Manager->IsRedrawPending());
    EXPECT_EQ(info->GetAnimValue(1, 250), 0x400000FFu);
    EXPECT_EQ(info->GetAnimValue(1, 300), 0x800000FFu);
}

// ---- logs ----

TEST_F(TManagerFixture, LogLinesNameElementsAndSlotsBySerial) {
    using Platform::Format;
    {
        vaqtest::TLogCapture log(0x406 | Vaqinfo_ns::VAQ_CAT_CALLSTACK);
        TGLElemInfo* background = Manager->GetOrCreateElem(kBackground, nullptr, 1000, 0);
        TGLElemInfo* child = Manager->GetOrCreateElem(MakeElemID(4098, 3), background->GetElem(), 1, 0);
        const uint64_t childSerial = child->GetElem()->GetSerial();
        const uint64_t childSlot = child->GetSlot()->GetSerial();
        EXPECT_EQ(log.With(Format(u"GLRender: Added elem 1002/3 (%p), slot(0x%p)", childSerial, childSlot)).size(), 1u);
        EXPECT_EQ(log.With(Format(u"GLRender: Added elem 1000/0 (%p), slot(0x%p)", background->GetElem()->GetSerial(),
                                  background->GetSlot()->GetSerial()))
                      .size(),
                  1u);

        Manager->Clear();
        EXPECT_EQ(log.With(u"TVAQPXGLElemManager::Clear").size() >= 1, true);
        EXPECT_EQ(log.With(u"GLRender: Deleting elem 1000/0").size(), 1u);
        // The child's record was deleted after its element died: no element, no slot left to name.
        EXPECT_EQ(log.With(u"GLRender: Deleting elem 1002/3 (0000000000000000), slot(0x0000000000000000)").size(), 1u);
        Manager->GetOrCreateElem(kBackground, nullptr, 1000, 0);
        EXPECT_EQ(log.With(Format(u"GLElemMngrr: destroy Slot(0x%p)", childSlot)).size(), 1u);
    }
    {
        // At level 5 deletions are not logged.
        vaqtest::TLogCapture log(0x405);
        Manager->Clear();
        EXPECT_TRUE(log.With(u"Deleting elem").empty());
    }
}

// ---- values from projects ----

TEST_F(TManagerFixture, ExtremeIdsAndManyElements) {
    for (uint32_t id : {0u, 0xFFFFFFFFu}) {
        TGLElemInfo* info = Manager->GetOrCreateElem(id, nullptr, 1, 0);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(Manager->FindElem(id), info);
        Manager->DeleteElem(id);
        EXPECT_EQ(Manager->FindElem(id), nullptr);
    }
    // 200,000 elements below the background.
    TGLElemInfo* background = Manager->GetOrCreateElem(kBackground, nullptr, 1000, 0);
    for (uint32_t i = 0; i < 200000; ++i)
        Manager->GetOrCreateElem(MakeElemID(5000 + i, 0), background->GetElem(), 1, 0);
    EXPECT_EQ(Manager->GetElemCount(), 200001u);
    Manager->Clear();
    EXPECT_EQ(Manager->GetElemCount(), 0u);
    EXPECT_EQ(Scene.GetElemCount(), 0u);
}

} // namespace glelemmanagertests
