// Tests of the logic source tree's node model and builder: the roots and categories read of a console world, the key
// texts, the filter walk with its acceptance cache and its cancel, and runs of the builder on an asynchronous service
// with a test clock while the main thread edits the project's logic sources.
#include "Components/Controls/Core/VAQAsynch/VAQAsyncService.h"
#include "Platform/Messages.h"
#include "Plexor/EditorFrames/Core/LogicTreeBuilder.h"
#include "TestSupport/LogicSourceWorld.h"
#include "TestSupport/TestWatchdog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

namespace logictreetests {

using namespace Editorframes_ns;
using namespace lstest;

constexpr int64_t kWaitMs = 240000;

std::vector<UnicodeString> Texts(const std::vector<TLSNode>& Nodes) {
    std::vector<UnicodeString> Result;
    for (const TLSNode& Node : Nodes)
        Result.push_back(Node.Text);
    return Result;
}

const TLSNode* Find(const std::vector<TLSNode>& Nodes, const UnicodeString& Text, size_t Skip = 0) {
    for (const TLSNode& Node : Nodes)
        if (Node.Text == Text && Skip-- == 0)
            return &Node;
    return nullptr;
}

class LogicTree : public LogicWorldTest {
protected:
    std::vector<TLSNode> Extract(uint32_t Device, uint32_t Flags = LogicFrmTargeted) {
        TLogicTargetRecord Target;
        Target.DeviceNumber = Device;
        Target.Flags = Flags;
        return ExtractLogicSources(Project.get(), Target);
    }
    TDevice& Desk() { return *Project->Devices.at(1); }
};

TEST_F(LogicTree, TheRootsOfAConsoleOfAnotherDeviceAndOfAllDevices) {
    MakeConsoles();
    const std::vector<TLSNode> Roots = Extract(1);
    // Fixed entries, the carrier of no mixer, the 24 categories, the two mixer nodes.
    ASSERT_EQ(Roots.size(), 3u + 1u + 24u + 2u);
    std::vector<UnicodeString> Expected = {u"(none)", u"Global Logics", u"Global Resources", u"Panel A"};
    for (const UnicodeString& Text : LSDeviceCategoryTexts())
        Expected.push_back(Text);
    Expected.push_back(u"Main");
    Expected.push_back(u"Sub");
    EXPECT_EQ(Texts(Roots), Expected);
    EXPECT_TRUE(Roots[0].IsLeaf());
    EXPECT_EQ(Roots[0].LogicValue, 0u);
    EXPECT_EQ(Roots[1].Children.size(), 1u) << "the global logic";
    ASSERT_EQ(Roots[2].Children.size(), 1u) << "one node per resource";
    EXPECT_EQ(Roots[2].Children[0].Text, u"Studio Light");
    EXPECT_EQ(Roots[2].Children[0].Children.size(), 1u) << "its subscriber";
    // A mixer node: its carriers, then the nine mixer categories with only its own sources.
    const TLSNode& Main = Roots[28];
    ASSERT_EQ(Main.Children.size(), 1u + 9u);
    EXPECT_EQ(Main.Children[0].Text, u"View 1");
    EXPECT_EQ(Main.Children[1].Text, u"Mixer Functions");
    EXPECT_EQ(Main.Children[1].Children.size(), 1u);
    EXPECT_EQ(Find(Main.Children, u"Fader Starts (Fader)")->Children.size(), 1u);
    EXPECT_EQ(Roots[29].Children[0].Text, u"Virtual Keys");
    EXPECT_EQ(Roots[29].Children.size(), 1u + 9u);
    // With two mixers the device-level mixer categories stay empty.
    EXPECT_TRUE(Find(Roots, u"Mixer Functions")->Children.empty());
    EXPECT_EQ(Find(Roots, u"GPIs")->Children.size(), 1u);
    EXPECT_EQ(Find(Roots, u"Logic Functions")->Children.size(), 2u);
    EXPECT_EQ(Find(Roots, u"Talkback Sources")->Children.size(), 1u);

    EXPECT_TRUE(Extract(2).empty()) << "a device that is no console: not even the fixed entries";
    EXPECT_TRUE(Extract(0).empty());
    EXPECT_TRUE(Extract(1, 0).empty()) << "not targeted yet";

    const std::vector<TLSNode> All = Extract(2, LogicFrmTargeted | LogicFrmAllDevices);
    EXPECT_EQ(Texts(All),
              (std::vector<UnicodeString>{u"(none)", u"Global Logics", u"Global Resources", u"Desk", u"Router"}));
    EXPECT_EQ(All[3].NodeType, LSDeviceNode);
    EXPECT_EQ(All[3].Children.size(), 1u + 24u + 2u);
    EXPECT_TRUE(All[4].Children.empty()) << "a non-console's node has no children";
}

TEST_F(LogicTree, BuiltInsChannelOffAndOneMixersCategories) {
    TDevice& One = Project->AddDevice(3, u"Small");
    TMixer& Mixer = One.AddMixer(1, u"Only");
    One.AddSource(10, u"Fct", &Mixer);
    One.AddSource(14, u"CF Prep", &Mixer);
    One.AddSource(15, u"CF Talk", &Mixer);
    One.AddSource(16, u"CF Off", &Mixer);
    One.AddSource(17, u"CF Out", &Mixer);
    const std::vector<TLSNode> Roots = Extract(3);
    ASSERT_EQ(Roots.size(), 3u + 24u) << "one mixer: no mixer node";
    const uint32_t Base = One.SystemBlock->GetLogicBase();
    ASSERT_NE(Base, 0u);
    const auto Values = [&](const TLSNode& Node) {
        std::vector<uint32_t> Result;
        for (const TLSNode& Leaf : Node.Children)
            Result.push_back(Leaf.LogicValue - (3u << 24) - Base);
        return Result;
    };
    EXPECT_EQ(Values(*Find(Roots, u"System Functions")), LSSystemFunctionNumbers());
    EXPECT_EQ(LSSystemFunctionNumbers().size(), 17u);
    EXPECT_EQ(Values(*Find(Roots, u"Generic for TFT")), LSGenericTFTNumbers());
    EXPECT_EQ(LSGenericTFTNumbers().size(), 12u);
    const TLSNode* Off = Find(Roots, u"Channel OFF");
    ASSERT_NE(Off, nullptr);
    EXPECT_TRUE(Off->IsLeaf());
    EXPECT_EQ(Off->LogicValue, (3u << 24) + Base + 29u);
    EXPECT_EQ(Find(Roots, u"Mixer Functions")->Children.size(), 1u);
    EXPECT_EQ(Find(Roots, u"Clean Feeds")->Children.size(), 4u) << "four signals of the clean feed";
    EXPECT_EQ(Find(Roots, u"GPIs", 1)->Children.size(), 0u);
}

TEST_F(LogicTree, KeyTexts) {
    struct TCase {
        uint32_t Type, Index;
        int32_t Number;
        const char16_t* Label;
        bool Function;
        const char16_t* Text;
        bool Labelled;
    } Cases[] = {
        {11, 2, 9, u"", false, u"V3", false},
        {8, 0, 4, u"", false, u"Soft 1", false},
        {2, 3, 4, u"Talk", false, u"Key 4: Talk", true},
        {5, 0, 6, u"", true, u"Key 6: ?", true},
        {5, 0, 6, u"", false, u"Key 6", false},
        {2, 0, 1, u"", true, u"Key 1", false},
    };
    for (const TCase& Case : Cases) {
        bool Labelled = !Case.Labelled;
        EXPECT_EQ(LSKeyText(Case.Type, Case.Index, Case.Number, u"Soft 1", Case.Label, Case.Function, Labelled),
                  Case.Text);
        EXPECT_EQ(Labelled, Case.Labelled) << std::string(UnicodeString(Case.Text).ToUtf8());
    }
    // The world's carriers: a label makes a labelled leaf, a type-5 key with a function counts as labelled.
    MakeConsoles();
    const std::vector<TLSNode> Roots = Extract(1);
    const TLSNode& Panel = Roots[3];
    ASSERT_EQ(Panel.Children.size(), 3u);
    EXPECT_EQ(Texts(Panel.Children), (std::vector<UnicodeString>{u"Key 1: Talk", u"Key 2", u"Key 3: ?"}));
    EXPECT_TRUE(Panel.Children[0].Labelled);
    EXPECT_FALSE(Panel.Children[1].Labelled);
    EXPECT_EQ(Roots[28].Children[0].Children[0].Text, u"View 1");
    EXPECT_EQ(Roots[29].Children[0].Children[0].Text, u"V1: Go");
    EXPECT_NE(Panel.Children[0].LogicValue, 0u);
}

// A plain tree: leaves of two patterns under groups, one unlabelled.
std::vector<TLSNode> PlainTree(size_t Leaves) {
    std::vector<TLSNode> Roots(2);
    Roots[0].NodeType = LSCategoryNode;
    Roots[1].NodeType = LSCategoryNode;
    for (size_t Index = 0; Index < Leaves; ++Index) {
        TLSNode Leaf;
        Leaf.NodeType = 6;
        Leaf.Pattern.Kind = 6;
        Leaf.Pattern.Pattern = Index % 2 == 0 ? u"T06_" : u"T06_!";
        Leaf.Pattern.Flags = Index % 2 == 0 ? 0 : Pxd_ns::TLogicSourcePattern::NotOffered;
        Leaf.Labelled = Index != 0;
        Roots[Index % 2].Children.push_back(Leaf);
    }
    return Roots;
}

TEST_F(LogicTree, TheWalkTestsEachPatternOnceHidesUnlabelledAndStopsWhenCancelled) {
    std::vector<TLSNode> Roots = PlainTree(1000);
    Pxd_ns::TLogicSourceRequirement Requirement = Pxd_ns::GetSourceRequirement(nullptr, false);
    TLogicAcceptCache Cache;
    std::vector<uint32_t> Progress;
    ASSERT_TRUE(FilterLogicTree(Roots, Requirement, true, Cache, nullptr,
                                [&](uint32_t Percent) { Progress.push_back(Percent); }));
    EXPECT_EQ(Cache.Tests(), 2u) << "one test per pattern and requirement";
    const bool Offered = Requirement.Accepts(Roots[1].Children[0].Pattern);
    EXPECT_TRUE(Roots[0].Visible);
    EXPECT_FALSE(Roots[0].Children[0].Visible) << "unlabelled";
    EXPECT_TRUE(Roots[0].Children[1].Visible);
    EXPECT_EQ(Roots[1].Visible, Offered) << "a group shows when a child shows";
    EXPECT_EQ(Progress, std::vector<uint32_t>{50});
    // Without hiding the unlabelled leaf shows; a cancel stops the walk.
    ASSERT_TRUE(FilterLogicTree(Roots, Requirement, false, Cache, nullptr, nullptr));
    EXPECT_TRUE(Roots[0].Children[0].Visible);
    int Calls = 0;
    EXPECT_FALSE(FilterLogicTree(
        Roots, Requirement, false, Cache, [&] { return ++Calls > 10; }, nullptr));
    EXPECT_EQ(Calls, 11);
    // A requirement of another text is tested anew.
    Requirement.AllDevices = true;
    ASSERT_TRUE(FilterLogicTree(Roots, Requirement, false, Cache, nullptr, nullptr));
    EXPECT_EQ(Cache.Tests(), 4u);
}

TEST_F(LogicTree, HugeCategoriesAndLabelsAreWalkedWithoutHarm) {
    std::vector<TLSNode> Roots = PlainTree(100000);
    Roots[0].Children[2].Text = UnicodeString(std::u16string(32768, u'\xD800'));
    Roots[0].Children[2].Pattern.Pattern = UnicodeString(std::u16string(32768, u'\xDC00'));
    TLogicAcceptCache Cache;
    Pxd_ns::TLogicSourceRequirement Requirement;
    ASSERT_TRUE(FilterLogicTree(Roots, Requirement, true, Cache, nullptr, nullptr));
    EXPECT_EQ(Cache.Tests(), 3u);
}

// ---- the builder on a service

class TRecordingHost : public ILogicTreeHost {
public:
    TLogicTargetRecord& LogicTarget() override { return Target; }
    Pxd_ns::IPXProject* LogicProject() override { return Project; }
    void BeginTreeRebuild() override {
        EXPECT_EQ(std::this_thread::get_id(), Main);
        ++Begins;
        Captions.push_back(u"Updating ...");
    }
    void EndTreeRebuild(std::vector<TLSNode>* Roots) override {
        EXPECT_EQ(std::this_thread::get_id(), Main);
        ++Ends;
        if (Roots != nullptr) {
            Shown = *Roots;
            ++Applied;
        }
    }
    void FinishDisplay() override {
        EXPECT_EQ(std::this_thread::get_id(), Main);
        ++Finished;
    }
    void PostProgress(uint32_t Percent) override {
        std::lock_guard<std::mutex> Guard(Lock);
        Progress.push_back(Percent);
    }

    std::thread::id Main = std::this_thread::get_id();
    TLogicTargetRecord Target;
    Pxd_ns::IPXProject* Project = nullptr;
    int Begins = 0, Ends = 0, Applied = 0, Finished = 0;
    std::vector<UnicodeString> Captions;
    std::vector<TLSNode> Shown;
    std::mutex Lock;
    std::vector<uint32_t> Progress;
};

std::atomic<int64_t> g_now{0};

class LogicBuilder : public LogicTree {
protected:
    void SetUp() override {
        LogicTree::SetUp();
        Platform::SetMainThread();
        g_now = 0;
        Vaqasync_ns::SetAsyncClock({[] { return g_now.load(); },
                                    [](int64_t ms) {
                                        g_now += ms;
                                        std::this_thread::yield();
                                    }});
        MakeConsoles();
        Host.Project = Project.get();
        Host.Target.DeviceNumber = 1;
        Host.Target.Flags = LogicFrmTargeted;
        Host.Target.Stale = true;
        Host.Target.HideUnlabeled = false;
        Builder = std::make_unique<TVAQLogicTreeBuilder>(Host);
        Builder->SetService(&Service);
    }
    void TearDown() override {
        Builder->Cancel();
        Builder->Detach();
        Builder.reset();
        Vaqasync_ns::SetAsyncClock({});
        LogicTree::TearDown();
    }
    void PumpUntilFinished(int Count) {
        while (Host.Finished < Count) {
            ASSERT_TRUE(Platform::WaitMessage(kWaitMs));
            Platform::ProcessMessages();
        }
    }

    vaqtest::TWatchdog Watchdog;
    Vaqasync_ns::TVAQAsynchServiceBase Service;
    TRecordingHost Host;
    std::unique_ptr<TVAQLogicTreeBuilder> Builder;
};

TEST_F(LogicBuilder, StartsTwoHundredMillisecondsAfterTheRequestAndHandsTheWholeTreeOver) {
    ASSERT_TRUE(Builder->Start(false));
    EXPECT_EQ(Builder->GetDueTime(), 200);
    g_now = 199;
    Service.Cycle();
    EXPECT_EQ(Host.Begins, 0);
    g_now = 200;
    PumpUntilFinished(1);
    EXPECT_EQ(Host.Begins, 1);
    EXPECT_EQ(Host.Applied, 1);
    EXPECT_FALSE(Host.Target.Stale);
    EXPECT_EQ(Host.Shown.size(), 30u);
    EXPECT_EQ(Host.Captions, std::vector<UnicodeString>{u"Updating ..."});
    {
        std::lock_guard<std::mutex> Guard(Host.Lock);
        ASSERT_FALSE(Host.Progress.empty());
        EXPECT_TRUE(std::is_sorted(Host.Progress.begin(), Host.Progress.end()));
        EXPECT_LT(Host.Progress.back(), 100u);
    }
    // Not stale: the next run only refreshes the display.
    ASSERT_TRUE(Builder->Start(false));
    g_now += 200;
    PumpUntilFinished(2);
    EXPECT_EQ(Host.Begins, 1);
    EXPECT_EQ(Host.Applied, 1);
}

TEST_F(LogicBuilder, ACancelledRunLeavesTheShownTreeAndTheTargetStale) {
    Builder->SetInterval(0);
    Host.Shown.resize(1);
    Host.Shown[0].Text = u"before";
    // Cancelled before its result is taken: the tree stays and the next run builds anew.
    Builder->Start(false);
    Builder->Cancel();
    EXPECT_EQ(Host.Applied, 0);
    EXPECT_EQ(Host.Begins, Host.Ends);
    while (Platform::ProcessMessages()) {
    }
    EXPECT_EQ(Host.Applied, 0);
    EXPECT_EQ(Host.Shown[0].Text, u"before");
    EXPECT_TRUE(Host.Target.Stale);
    Builder->Start(false);
    PumpUntilFinished(1);
    EXPECT_EQ(Host.Applied, 1);
    EXPECT_EQ(Host.Shown[0].Text, u"(none)");
}

// The worker reads only its snapshot: the main thread renames, adds and deletes logic sources while runs go on.
TEST_F(LogicBuilder, BuildsWhileTheMainThreadEditsTheLogicSources) {
    Builder->SetInterval(0);
    TDevice& Device = Desk();
    for (int Round = 0; Round < 200; ++Round) {
        Host.Target.Stale = true;
        Builder->Start(false);
        TOwner& Added = Device.AddSource(6, u"LF new");
        Added.Name = u"LF renamed";
        Device.Objects.pop_back();
        delete &Added;
        if (Round % 20 == 0)
            Platform::ProcessMessages();
    }
    const int Before = Host.Applied;
    Host.Target.Stale = true;
    Builder->Start(false);
    while (Host.Applied == Before) {
        ASSERT_TRUE(Platform::WaitMessage(kWaitMs));
        Platform::ProcessMessages();
    }
    EXPECT_EQ(Find(Host.Shown, u"Logic Functions")->Children.size(), 2u);
    EXPECT_EQ(Host.Begins, Host.Ends);
}

} // namespace logictreetests
