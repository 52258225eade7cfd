// The logic source picker: targeting (device, all devices, the edge panel, captions), assigning to a link field, a
// drop controller and a tree control, the project messages and navigation, and the "Logic Sources" window.
#include "Components/Controls/Core/VAQAsynch/VAQAsyncService.h"
#include "Components/Controls/Qt/BaseControl/VAQDragManager.h"
#include "Components/Controls/Qt/TestSupport/QtTestSupport.h"
#include "Components/Controls/Qt/VAQTree/VTFilterableStringTree.h"
#include "Components/VAQPXControls/Qt/VAQObjectEditor/VAQLinkFields.h"
#include "Platform/Messages.h"
#include "Plexor/EditorFrames/Qt/VAQLogicFrame.h"
#include "Plexor/EditorFrames/Qt/VAQLogicSources.h"
#include "Shared/Services/PX5AppMessages.h"
#include "TestSupport/LogicSourceWorld.h"
#include "VAQPXLogic/Framework/ECDragObject.h"
#include "VAQPXLogic/Framework/ECPickerSeams.h"
#include "VAQPXLogic/Framework/EditControllerBase.h"
#include "VAQPXLogic/Framework/EditControllerIntf.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace logicframetests {

using namespace Editorframes_ns;
using namespace lstest;
using Vaqtree_ns::TVTNode;

namespace {

// A controller that takes drops while it accepts them, records them and may name a logic id as its destination.
class TDropController final : public EC_ns::TVAQEditControllerBase, public EC_ns::IVAQLogicTreeDest {
public:
    TDropController() : TVAQEditControllerBase(nullptr, nullptr) {}
    uint32_t GetControllerKind() override { return 0x01129997; }
    void* GetInterface(const Bo_ns::TVAQClassID& ID) override {
        return Bo_ns::IsSameClassID(ID, EC_ns::IVAQLogicTreeDest::InterfaceID)
                   ? static_cast<EC_ns::IVAQLogicTreeDest*>(this)
                   : nullptr;
    }
    Pxd_ns::ILogicID* GetLogicIDDest() override { return Dest; }
    void AcceptDrop(EC_ns::TVAQEditCtrlDragObject* Drag) override {
        Drag->Accepted = true;
        Seen.push_back(Drag->GetParameter<UnicodeString>(u"DropProperty") + u"/" +
                       UnicodeString(Drag->GetParameter<int32_t>(u"AssignDirect") == 1 ? u"1" : u"0"));
        Hits = Drag->GetDragHitObjs().size();
    }
    bool DropObjects(EC_ns::TVAQEditCtrlDragObject* Drag) override {
        auto* ID = dynamic_cast<Pxd_ns::TLogicID*>(Drag->GetDragSrcObjs()[0].GetEditObject());
        Dropped.push_back(ID != nullptr ? ID->GetValue() : 0u);
        return true;
    }
    Pxd_ns::ILogicID* Dest = nullptr;
    std::vector<UnicodeString> Seen;
    std::vector<uint32_t> Dropped;
    size_t Hits = 0;
};

struct LogicFrame : LogicWorldTest {
    QWidget Host;
    TVAQLogicFrame* Frame = nullptr;
    void SetUp() override {
        LogicWorldTest::SetUp();
        MakeConsoles();
        Frame = new TVAQLogicFrame(&Host);
        Frame->ProjectSource = [this] { return static_cast<Pxd_ns::IPXProject*>(Project.get()); };
        Frame->SetHideUnlabeled(false);
        Host.resize(259, 438);
    }
    void TearDown() override {
        delete Frame;
        IDs.clear();
        LogicWorldTest::TearDown();
    }
    // Runs the builder on this thread.
    void Build() { Frame->GetBuilder().Start(true); }
    QString Caption() const { return Host.windowTitle(); }
    // The shown child of the node (null: the root) with the text.
    TVTNode* Find(const QString& Text, TVTNode* Parent = nullptr) {
        Vaqtree_ns::TVTNodeStore& Store = Frame->GetTree()->Nodes();
        if (Parent == nullptr)
            Parent = Store.Root();
        for (uint32_t Index = 0; Index < Store.ChildCount(Parent); ++Index) {
            TVTNode* Node = Store.Child(Parent, Index);
            if (Store.IsVisible(Node) && QString::fromStdU16String(Frame->NodeOf(Node)->Text) == Text)
                return Node;
        }
        return nullptr;
    }
    // A logic id held by an object of the console, with the flags.
    Pxd_ns::TLogicID& Dest(uint32_t Flags = 0) {
        TDevice& Desk = *Project->Devices.at(1);
        TOwner* Place = Desk.Own(new TOwner(&Desk, u"Place"));
        IDs.push_back(std::make_unique<Pxd_ns::TLogicID>(Place));
        IDs.back()->SetFlags(Flags);
        return *IDs.back();
    }
    std::vector<std::unique_ptr<Pxd_ns::TLogicID>> IDs;
    uint32_t RootCount() { return Frame->GetTree()->Nodes().ChildCount(Frame->GetTree()->Nodes().Root()); }
};

} // namespace

TEST_F(LogicFrame, TargetingBuildsTheDevicesTreeWithCaptionPanelsAndEdges) {
    Frame->SetLinkTarget(1, TLogicLinkObject{}, false, &Dest());
    EXPECT_TRUE(Frame->GetTarget().Stale);
    Build();
    EXPECT_FALSE(Frame->GetTarget().Stale);
    EXPECT_EQ(RootCount(), 30u);
    EXPECT_EQ(Caption(), QStringLiteral("Logic - Desk"));
    // The walk's progress that is still queued when its result is shown is past: it leaves the device's caption.
    Platform::ProcessMessages();
    EXPECT_EQ(Caption(), QStringLiteral("Logic - Desk"));
    // An empty category is no row of the view; a category with sources is.
    EXPECT_TRUE(Frame->GetTree()->isRowHidden(3 + 1 + 11, QModelIndex())) << "Clean Feeds";
    EXPECT_FALSE(Frame->GetTree()->isRowHidden(3 + 1 + 3, QModelIndex())) << "Logic Functions";
    EXPECT_TRUE(Frame->GetFlankPanel()->isHidden());
    EXPECT_TRUE(Frame->GetShowAllPanel()->isHidden());

    // A destination that takes an edge: the panel shows the edge of the value to select.
    Frame->SetLinkTarget(1, TLogicLinkObject{}, false, &Dest(4));
    const uint32_t Key = Frame->NodeOf(Frame->GetTree()->Nodes().Child(Find("Panel A"), 0))->LogicValue;
    const uint32_t WithOff = Key | 1u << 22;
    Frame->Rebuild(&WithOff);
    Build();
    EXPECT_FALSE(Frame->GetFlankPanel()->isHidden());
    EXPECT_EQ(Frame->GetFlankType(), 1);
    uint32_t Selected = 0;
    ASSERT_TRUE(Frame->SelectedValue(Selected)) << "the value's leaf is selected";
    EXPECT_EQ(Selected, WithOff);
    Frame->SetFlankType(3);
    ASSERT_TRUE(Frame->SelectedValue(Selected));
    EXPECT_EQ(Selected, Key | 3u << 22) << "the chosen source carries the checked edge";

    // Flag 8: all devices, checked; a device switch then does not rebuild.
    Pxd_ns::TLogicID& All = Dest(8);
    Frame->SetLinkTarget(1, TLogicLinkObject{}, false, &All);
    Build();
    EXPECT_TRUE(Frame->GetShowAllDevsBox()->isChecked());
    EXPECT_FALSE(Frame->GetShowAllPanel()->isHidden());
    EXPECT_EQ(Caption(), QStringLiteral("Logic - All Devices"));
    EXPECT_EQ(RootCount(), 5u);
    Frame->SetLinkTarget(2, TLogicLinkObject{}, false, &All);
    EXPECT_FALSE(Frame->GetTarget().Stale);
    // Unchecking the box leaves all devices for the device alone (a router: empty).
    Frame->GetShowAllDevsBox()->click();
    EXPECT_TRUE(Frame->GetTarget().Stale);
    Build();
    EXPECT_EQ(RootCount(), 0u);
    EXPECT_EQ(Caption(), QStringLiteral("Logic - Router"));

    // Flag 2 offers the option only when the device exchanges logic.
    Pxd_ns::TLogicID& Other = Dest(2);
    Frame->SetLinkTarget(1, TLogicLinkObject{}, false, &Other);
    EXPECT_EQ(Frame->GetTarget().Flags & LogicFrmShowAllPanel, 0u);
    Project->Devices.at(1)->Exchange = true;
    Frame->SetLinkTarget(1, TLogicLinkObject{}, false, &Other);
    EXPECT_NE(Frame->GetTarget().Flags & LogicFrmShowAllPanel, 0u);
    EXPECT_EQ(Frame->GetTarget().Flags & LogicFrmAllDevices, 0u);
}

TEST_F(LogicFrame, AssignGoesToTheLinkFieldTheDropControllerOrATreeAndMovesOn) {
    QWidget Fields;
    Vaqobjecteditor_ns::TVAQLogicLink Field(&Fields);
    Pxd_ns::TLogicID& Shown = Dest();
    Field.SetLogicID(&Shown);
    std::vector<uint32_t> Seen;
    Field.OnIDChange = [&](Vaqobjecteditor_ns::TVAQLogicLink* Sender) {
        Seen.push_back(Sender->GetReceivedID()->GetValue());
    };
    Frame->SetAutoSelectNext(true);
    Frame->SetLinkTarget(1, TLogicLinkObject{&Field, nullptr, nullptr}, false, &Shown);
    EXPECT_EQ(Field.GetLogicFrame(), Frame);
    Build();
    Vaqtree_ns::TVTNodeStore& Store = Frame->GetTree()->Nodes();
    TVTNode* Functions = Find("Logic Functions");
    ASSERT_NE(Functions, nullptr);
    Frame->GetTree()->SelectNode(Functions);
    EXPECT_FALSE(Frame->GetAssignButton()->isEnabled()) << "a group";
    Frame->GetTree()->SelectNode(Store.Child(Functions, 0));
    ASSERT_TRUE(Frame->GetAssignButton()->isEnabled());
    Frame->GetAssignButton()->click();
    ASSERT_EQ(Seen.size(), 1u);
    EXPECT_EQ(Seen[0], Frame->NodeOf(Store.Child(Functions, 0))->LogicValue);
    EXPECT_EQ(Frame->SelectedNode(), Store.Child(Functions, 1)) << "auto select next";

    // A drop controller's drag object: its parameters and its selection go with the drop.
    TDropController Controller;
    EC_ns::TVAQEditCtrlDragObject Drag(nullptr, &Controller);
    Drag.SetParameter(u"DropProperty", u"Source");
    Frame->SetLinkTarget(1, TLogicLinkObject{nullptr, &Drag, nullptr}, false, nullptr);
    EXPECT_EQ(Frame->GetDropController(), &Controller);
    Frame->GetTree()->SelectNode(Store.Child(Functions, 1));
    Frame->AssignClick();
    EXPECT_EQ(Controller.Seen, std::vector<UnicodeString>{u"Source/1"});
    EXPECT_EQ(Controller.Dropped, std::vector<uint32_t>{Frame->NodeOf(Store.Child(Functions, 1))->LogicValue});
    EXPECT_EQ(Seen.size(), 1u);

    // A tree control with drag hooks takes the drop at (-1, -1).
    Vaqtree_ns::TVTFilterableStringTree Tree;
    std::vector<std::pair<int32_t, int32_t>> Points;
    Basecontrol::TVAQDragHooks Hooks;
    Hooks.Over = [&](const Basecontrol::TVAQDragData&, int32_t, int32_t, Basecontrol::TDragState, bool& Accept) {
        Accept = true;
    };
    Hooks.Drop = [&](const Basecontrol::TVAQDragData&, int32_t X, int32_t Y) { Points.emplace_back(X, Y); };
    Basecontrol::TVAQDragManager::Instance().SetHooks(&Tree, std::move(Hooks));
    Frame->SetLinkTarget(1, TLogicLinkObject{nullptr, nullptr, &Tree}, false, nullptr);
    Frame->GetTree()->SelectNode(Store.Child(Functions, 0));
    Frame->AssignClick();
    EXPECT_EQ(Points, (std::vector<std::pair<int32_t, int32_t>>{{-1, -1}}));
    Basecontrol::TVAQDragManager::Instance().RemoveHooks(&Tree);
    // A field that goes first is never called.
    Frame->SetLinkTarget(1, TLogicLinkObject{&Field, nullptr, nullptr}, false, nullptr);
    {
        Vaqobjecteditor_ns::TVAQLogicLink Gone(&Fields);
        Frame->SetLinkTarget(1, TLogicLinkObject{&Gone, nullptr, nullptr}, false, nullptr);
    }
    Frame->GetTree()->SelectNode(Store.Child(Functions, 0));
    EXPECT_FALSE(Frame->GetAssignButton()->isEnabled());
    Frame->AssignClick();
}

TEST_F(LogicFrame, ProjectMessagesAndNavigation) {
    Pxd_ns::TLogicID& Destination = Dest();
    Frame->SetLinkTarget(1, TLogicLinkObject{}, false, &Destination);
    Build();
    const HWND Window = Frame->GetMessageWindow();
    // A logic id that goes: only the destination is replaced.
    Pxd_ns::TLogicID Other(0u, 0u);
    ::SendMessage(Window, Vaqapp::VAQ_WM_EC_OBJECT_RELEASE, 1,
                  reinterpret_cast<LPARAM>(static_cast<Pxd_ns::ILogicID*>(&Other)));
    EXPECT_EQ(Frame->GetTarget().Destination, &Destination);
    ::SendMessage(Window, Vaqapp::VAQ_WM_EC_OBJECT_RELEASE, 1,
                  reinterpret_cast<LPARAM>(static_cast<Pxd_ns::ILogicID*>(&Destination)));
    EXPECT_EQ(Frame->GetTarget().Destination, &SharedEmptyLogicID());
    for (WPARAM Code : {0, 2, 11}) {
        Build();
        ::SendMessage(Window, Vaqapp::VAQ_WM_EC_OBJECT_RELEASE, Code, 0);
        EXPECT_TRUE(Frame->GetTarget().Stale) << Code;
        EXPECT_NE(Frame->GetBuilder().GetDueTime(), 0) << "started again";
    }
    Build();
    ::SendMessage(Window, Vaqapp::VAQ_WM_EC_OBJECT_RELEASE, 3, 0);
    EXPECT_TRUE(Frame->GetTarget().Stale);
    EXPECT_EQ(Frame->GetBuilder().GetDueTime(), 0) << "stale, not started";
    // Progress, even beyond 100.
    ::SendMessage(Window, Vaqapp::VAQ_WM_TREE_PROGRESS, 42, 0);
    EXPECT_EQ(Caption(), QStringLiteral("Updating (42%)"));
    ::SendMessage(Window, Vaqapp::VAQ_WM_TREE_PROGRESS, 1000, 0);
    EXPECT_EQ(Caption(), QStringLiteral("Updating (100%)"));

    // Navigation: the controller becomes the drop controller; its destination is what it reports, else the
    // device's "MasterALogicID" (none here); an object without device gives device 0.
    TDropController Controller;
    Pxd_ns::TLogicID& Reported = Dest(4);
    Controller.Dest = &Reported;
    TOwner& Source = Project->Devices.at(1)->AddSource(6, u"Nav");
    auto Navigate = [&] {
        ::SendMessage(Window, Vaqapp::VAQ_WM_EC_NAVIGATE,
                      reinterpret_cast<WPARAM>(static_cast<EC_ns::IVAQEditController*>(&Controller)),
                      reinterpret_cast<LPARAM>(static_cast<Bo_ns::IBlockObject*>(&Source)));
    };
    // A hidden window follows no navigation: an action in progress (a device being deleted) may be taking the
    // objects away.
    Navigate();
    EXPECT_NE(Frame->GetTarget().Destination, &Reported);
    EXPECT_NE(Frame->GetDropController(), &Controller);
    Host.show();
    Navigate();
    EXPECT_EQ(Frame->GetTarget().DeviceNumber, 1u);
    EXPECT_EQ(Frame->GetTarget().Destination, &Reported);
    EXPECT_EQ(Frame->GetDropController(), &Controller);
    EXPECT_NE(Frame->GetTarget().Flags & LogicFrmEdges, 0u);
    auto* Loose = Project->Own(new TOwner(nullptr, u"loose"));
    Controller.Dest = nullptr;
    ::SendMessage(Window, Vaqapp::VAQ_WM_EC_NAVIGATE,
                  reinterpret_cast<WPARAM>(static_cast<EC_ns::IVAQEditController*>(&Controller)),
                  reinterpret_cast<LPARAM>(static_cast<Bo_ns::IBlockObject*>(Loose)));
    EXPECT_EQ(Frame->GetTarget().DeviceNumber, 0u);
    EXPECT_EQ(Frame->GetTarget().Destination, &SharedEmptyLogicID());
    // The begin of any action stops a pending run, which is due again after the delay; with none nothing starts.
    Frame->Rebuild();
    const int64_t Due = Frame->GetBuilder().GetDueTime();
    ::SendMessage(Window, Vaqapp::VAQ_WM_EC_ACTION_STATE, 42, EC_ns::eatActionBegin);
    EXPECT_GE(Frame->GetBuilder().GetDueTime(), Due);
    Build();
    ::SendMessage(Window, Vaqapp::VAQ_WM_EC_ACTION_STATE, 42, EC_ns::eatActionBegin);
    EXPECT_EQ(Frame->GetBuilder().GetDueTime(), 0);
}

TEST_F(LogicFrame, TheWindowHidesOnEscapeAfterASearchClearsOnCloseAndTakesTheMainWindowsCalls) {
    std::unique_ptr<Plexor_ns::IPXToolWindow> Tool = MakeLogicSourcesToolWindow(nullptr);
    auto* Window = static_cast<TVAQLogicSources*>(Tool->Window());
    TVAQLogicFrame* WindowFrame = Window->GetFrame();
    WindowFrame->ProjectSource = Frame->ProjectSource;
    EXPECT_EQ(Window->windowTitle(), QStringLiteral("Logic Sources"));
    EXPECT_TRUE(Window->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(EC_ns::GetLogicPickerFrame(), WindowFrame);

    // The main window's call: the field of an editor and the id it edits, on an object of the console.
    QWidget Fields;
    Vaqobjecteditor_ns::TVAQLogicLink Field(&Fields);
    TOwner& Owner = Project->Devices.at(1)->AddSource(6, u"Edited");
    Pxd_ns::TLogicID Edited(&Owner);
    Tool->SetLinkTarget(static_cast<QWidget*>(&Field), &Edited);
    EXPECT_EQ(WindowFrame->GetTarget().DeviceNumber, 1u);
    EXPECT_EQ(WindowFrame->GetLink().Field, &Field);
    Window->show();
    WindowFrame->GetBuilder().Start(true);
    WindowFrame->GetTree()->expandAll();
    qttest::SaveScreenshot(*Window, QStringLiteral("logic-sources"));
    EXPECT_EQ(Window->windowTitle(), QStringLiteral("Logic - Desk"));

    WindowFrame->GetTree()->EnterSearchMode();
    ASSERT_TRUE(WindowFrame->GetTree()->IsSearchModeActive());
    QTest::keyClick(Window, Qt::Key_Escape);
    EXPECT_FALSE(WindowFrame->GetTree()->IsSearchModeActive());
    EXPECT_TRUE(Window->isVisible());
    QTest::keyClick(Window, Qt::Key_Escape);
    EXPECT_FALSE(Window->isVisible());

    // Another editor's release leaves the target, the field's resets it; closing clears it and frees the drag
    // object.
    int OtherEditor = 0;
    Tool->ReleaseLinkTarget(&OtherEditor, &OtherEditor);
    EXPECT_EQ(WindowFrame->GetLink().Field, &Field);
    Tool->ReleaseLinkTarget(&OtherEditor, static_cast<QWidget*>(&Field));
    EXPECT_EQ(WindowFrame->GetLink().Field, nullptr);
    Tool->SetLinkTarget(static_cast<QWidget*>(&Field), &Edited);
    WindowFrame->GetBuilder().Start(true);
    WindowFrame->GetTree()->SelectNode(WindowFrame->GetTree()->Nodes().Child(
        WindowFrame->GetTree()->Nodes().Child(WindowFrame->GetTree()->Nodes().Root(), 3), 0));
    WindowFrame->AssignClick();
    EXPECT_NE(WindowFrame->GetOwnDragObject(), nullptr);
    Window->show();
    Window->close();
    EXPECT_EQ(WindowFrame->GetTarget().DeviceNumber, 0u);
    EXPECT_EQ(WindowFrame->GetTarget().Flags, 0u);
    EXPECT_EQ(WindowFrame->GetLink().Field, nullptr);
    EXPECT_EQ(WindowFrame->GetOwnDragObject(), nullptr);
    WindowFrame->GetBuilder().Cancel();
    Tool.reset();
    EXPECT_EQ(EC_ns::GetLogicPickerFrame(), nullptr);
}

} // namespace logicframetests
