// The audio source picker: the tree's root and categories, the sources and their filter, targeting, assigning to a
// link field, a drop controller and another control, the project messages, and the "Audio Sources" window.
#include "Components/Controls/Qt/BaseControl/VAQDragManager.h"
#include "Components/Controls/Qt/TestSupport/QtTestSupport.h"
#include "Components/Controls/Qt/VAQTree/VTFilterableStringTree.h"
#include "Components/VAQPXControls/Qt/VAQObjectEditor/VAQLinkFields.h"
#include "Plexor/EditorFrames/Qt/VAQAudioFrm.h"
#include "Plexor/EditorFrames/Qt/VAQAudioSources.h"
#include "Shared/Services/PX5AppMessages.h"
#include "Shared/Services/VAQAppBase.h"
#include "TestSupport/AudioSourceWorld.h"
#include "VAQPXLogic/Framework/ECAppLink.h"
#include "VAQPXLogic/Framework/ECDragObject.h"
#include "VAQPXLogic/Framework/EditControllerBase.h"

#include <QAction>
#include <QCheckBox>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace audiofrmtests {

using namespace Editorframes_ns;
using astest::TDevice;
using astest::TProject;
using Vaqtree_ns::TVTNode;

namespace {

// The texts of the shown children of a node (null: the root).
QStringList Shown(TVAQAudioFrm& Frame, TVTNode* Parent = nullptr) {
    Vaqtree_ns::TVTNodeStore& Store = Frame.GetTree()->Nodes();
    if (Parent == nullptr)
        Parent = Store.Root();
    QStringList Texts;
    const uint32_t Count = Store.ChildCount(Parent);
    for (uint32_t Index = 0; Index < Count; ++Index) {
        TVTNode* Node = Store.Child(Parent, Index);
        if (Store.IsVisible(Node))
            Texts << QString::fromStdU16String(Frame.NodeData(Node)->Text);
    }
    return Texts;
}

// The shown child with the text (null: none).
TVTNode* Find(TVAQAudioFrm& Frame, const QString& Text, TVTNode* Parent = nullptr) {
    Vaqtree_ns::TVTNodeStore& Store = Frame.GetTree()->Nodes();
    if (Parent == nullptr)
        Parent = Store.Root();
    const uint32_t Count = Store.ChildCount(Parent);
    for (uint32_t Index = 0; Index < Count; ++Index) {
        TVTNode* Node = Store.Child(Parent, Index);
        if (QString::fromStdU16String(Frame.NodeData(Node)->Text) == Text && Store.IsVisible(Node))
            return Node;
    }
    return nullptr;
}

// The values of the shown leaves under a node.
std::vector<uint32_t> LeafValues(TVAQAudioFrm& Frame, TVTNode* Parent) {
    Vaqtree_ns::TVTNodeStore& Store = Frame.GetTree()->Nodes();
    std::vector<uint32_t> Values;
    const uint32_t Count = Store.ChildCount(Parent);
    for (uint32_t Index = 0; Index < Count; ++Index) {
        TVTNode* Node = Store.Child(Parent, Index);
        if (Store.IsVisible(Node))
            Values.push_back(Frame.NodeData(Node)->Value());
    }
    return Values;
}

// A controller that takes drops while it accepts them and records them.
class TDropController final : public EC_ns::TVAQEditControllerBase {
public:
    TDropController() : TVAQEditControllerBase(nullptr, nullptr) {}
    uint32_t GetControllerKind() override { return 0x01129998; }
    void AcceptDrop(EC_ns::TVAQEditCtrlDragObject* Drag) override {
        Drag->Accepted = Accepts;
        Seen.push_back(Drag->GetParameter<UnicodeString>(u"DropProperty") + u"/" +
                       UnicodeString(Drag->GetParameter<int32_t>(u"AssignDirect") == 1 ? u"1" : u"0"));
    }
    bool DropObjects(EC_ns::TVAQEditCtrlDragObject* Drag) override {
        auto* ID = dynamic_cast<Pxd_ns::TAudioID*>(Drag->GetDragSrcObjs()[0].GetEditObject());
        Dropped.push_back(ID != nullptr ? ID->GetValue() : 0u);
        return true;
    }
    bool Accepts = true;
    std::vector<UnicodeString> Seen;
    std::vector<uint32_t> Dropped;
};

struct AudioFrm : pxtest::PXTest {
    std::unique_ptr<TProject> Project;
    QWidget Host;
    TVAQAudioFrm* Frame = nullptr;
    void SetUp() override {
        PXTest::SetUp();
        Project = std::make_unique<TProject>();
        Frame = new TVAQAudioFrm(&Host);
        Frame->ProjectSource = [this] { return static_cast<Pxd_ns::IPXProject*>(Project.get()); };
        Host.resize(242, 434);
    }
    void TearDown() override {
        delete Frame;
        Project.reset();
        PXTest::TearDown();
    }
    // Points the frame at a device with the shared empty destination.
    void Target(uint32_t Device, Pxd_ns::IAudioID* Destination = nullptr, bool Force = false) {
        Frame->SetLinkTarget(Device, TAudioLinkObject{}, Force, Destination);
    }
};

const QStringList OneMixerCategories = {"(not assigned)", "Inputs",    "Mixing Functions", "Pre Fader",
                                        "Clean Feeds",    "Selectors", "Output Functions"};

} // namespace

TEST_F(AudioFrm, OneMixerShowsTheBusCategoriesAtTheRootAndTwoMixersUnderEachMixer) {
    astest::AddOneMixerConsole(*Project, 1, u"Studio");
    TDevice& two = Project->AddDevice(2, u"Twin");
    two.AddMixer(1, u"Left");
    two.AddMixer(2, u"Right");
    two.AddProvider(2, 0, 1, &two.AddSource(1));
    two.AddProvider(11, 0, 1, &two.AddSource(2));
    two.AddProvider(13, 0); // fixed processing: at the root either way

    Target(1);
    Vaqtree_ns::TVTNodeStore& Store = Frame->GetTree()->Nodes();
    // None entry, 15 categories, no mixer node; "Delays" and empty categories hidden.
    EXPECT_EQ(Store.ChildCount(Store.Root()), 16u);
    EXPECT_EQ(Shown(*Frame), OneMixerCategories);
    TVTNode* inputs = Find(*Frame, "Inputs");
    ASSERT_NE(inputs, nullptr);
    EXPECT_EQ(Shown(*Frame, inputs), QStringList{"Stage Box"});

    Target(2);
    EXPECT_EQ(Store.ChildCount(Store.Root()), 18u);
    EXPECT_EQ(Shown(*Frame), (QStringList{"(not assigned)", "Fixed Processing", "Left", "Right"}));
    TVTNode* left = Find(*Frame, "Left");
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(Store.ChildCount(left), 5u);
    EXPECT_EQ(Shown(*Frame, left), QStringList{"Mixing Functions"});
    EXPECT_EQ(Shown(*Frame, Find(*Frame, "Right")), QStringList{"Master PGM"});
    EXPECT_EQ(LeafValues(*Frame, Find(*Frame, "Mixing Functions", left)), std::vector<uint32_t>{0x02000010});

    // A device that is no console shows no inputs.
    TDevice& router = Project->AddDevice(3, u"Router", 6);
    router.AddUnit(u"Frame");
    router.AddProvider(7, 0);
    Frame->DropContents();
    Target(3);
    EXPECT_EQ(Shown(*Frame), (QStringList{"(not assigned)", "Output Functions"}));
}

TEST_F(AudioFrm, LeavesFollowTheProvidersFormatsAndTheDestinationsAcceptance) {
    TDevice& console = astest::AddOneMixerConsole(*Project, 1, u"Studio");
    console.AddProvider(17, 0);                  // talk output
    console.AddProvider(7, 0, 1, nullptr, true); // an output: no destination takes it
    Target(1);
    EXPECT_EQ(LeafValues(*Frame, Find(*Frame, "Mixing Functions")),
              (std::vector<uint32_t>{0x01000010, 0x01000011, 0x01000012}));
    EXPECT_EQ(LeafValues(*Frame, Find(*Frame, "Clean Feeds")).size(), 6u);
    EXPECT_EQ(LeafValues(*Frame, Find(*Frame, "Selectors")).size(), 4u);
    EXPECT_EQ(LeafValues(*Frame, Find(*Frame, "Output Functions")).size(), 1u);
    // The hidden VCA range and the talk outputs of a device that holds no matrix are left out.
    EXPECT_EQ(Find(*Frame, "VCA Fader"), nullptr);
    EXPECT_EQ(Find(*Frame, "Talk Outputs"), nullptr);
    Project->Global.Matrix = &console;
    Target(1, nullptr, true);
    ASSERT_NE(Find(*Frame, "Talk Outputs"), nullptr);
    // A stereo input channel's leaves are input leaves with the long text.
    TVTNode* unit = Find(*Frame, "Stage Box", Find(*Frame, "Inputs"));
    ASSERT_NE(unit, nullptr);
    Vaqtree_ns::TVTNodeStore& Store = Frame->GetTree()->Nodes();
    ASSERT_EQ(Store.ChildCount(unit), 3u);
    EXPECT_EQ(Frame->NodeData(Store.Child(unit, 2))->Kind, ASKindInputLeaf);
    // Hiding unlabelled leaves never hides the none entry.
    Frame->SetHideUnlabeled(true);
    EXPECT_EQ(Shown(*Frame).front(), "(not assigned)");
}

TEST_F(AudioFrm, TargetingSetsCaptionPanelAndDeviceAndSelectsTheDestinationsSource) {
    astest::AddOneMixerConsole(*Project, 1, u"Studio");
    astest::AddOneMixerConsole(*Project, 3, u"Remote");
    Frame->setParent(nullptr);
    QWidget window;
    Frame->setParent(&window);
    Target(1);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Audio - Studio"));
    EXPECT_EQ(Frame->GetFlags(), AudioFrmTargeted);
    EXPECT_FALSE(Frame->GetShowAllDevsBox()->isChecked());

    // A destination that may take any device's sources and defaults to all devices.
    Pxd_ns::TAudioID all(0u, 4u | 16u);
    Target(1, &all);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Audio - All Devices"));
    EXPECT_TRUE(Frame->GetShowAllPanel()->isVisibleTo(&window));
    EXPECT_TRUE(Frame->GetShowAllDevsBox()->isChecked());
    EXPECT_EQ(Shown(*Frame), (QStringList{"(not assigned)", "Studio", "Remote"}));
    // The box switches the devices off again.
    Frame->GetShowAllDevsBox()->click();
    EXPECT_EQ(Frame->GetFlags() & AudioFrmAllDevices, 0u);
    EXPECT_EQ(Shown(*Frame), OneMixerCategories);

    // A destination of device 3 asked for with device 1 keeps the device shown.
    Pxd_ns::TAudioID remote(0x03000010u, 0u);
    Target(3);
    Target(1, &remote);
    EXPECT_EQ(Frame->GetDeviceNumber(), 3u);
    // Auto Select selects the destination's source, the phase bit ignored.
    Pxd_ns::TAudioID phased(0x03010011u, 0u);
    Target(3, &phased);
    TVTNode* selected = Frame->SelectedNode();
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(Frame->NodeData(selected)->Value(), 0x03000011u);
    Frame->setParent(&Host);
}

TEST_F(AudioFrm, AssignGoesToTheLinkFieldTheDropControllerOrAnotherControlAndMovesOn) {
    astest::AddOneMixerConsole(*Project, 1, u"Studio");
    QWidget fields;
    Vaqobjecteditor_ns::TVAQAudioLink field(&fields);
    std::vector<uint32_t> seen;
    field.OnIDChange = [&](Vaqobjecteditor_ns::TVAQAudioLink* Sender) {
        seen.push_back(Sender->GetReceivedID()->GetValue());
    };
    Frame->SetAutoSelectNext(true);
    Frame->SetLinkTarget(1, &field, false, nullptr);
    EXPECT_EQ(field.GetPicker(), Frame);
    // A group selected: Assign is off and does nothing.
    // A new link rebuilds the tree: the category is found again after each.
    const auto mixing = [this] { return Find(*Frame, "Mixing Functions"); };
    Frame->GetTree()->SelectNode(mixing());
    EXPECT_FALSE(Frame->GetAssignButton()->isEnabled());
    Frame->AssignClick();
    EXPECT_TRUE(seen.empty());
    // A leaf: one OnIDChange, then the next sibling is selected.
    Vaqtree_ns::TVTNodeStore& Store = Frame->GetTree()->Nodes();
    Frame->GetTree()->SelectNode(Store.Child(mixing(), 0));
    EXPECT_TRUE(Frame->GetAssignButton()->isEnabled());
    Frame->GetAssignButton()->click();
    EXPECT_EQ(seen, std::vector<uint32_t>{0x01000010});
    EXPECT_EQ(Frame->SelectedNode(), Store.Child(mixing(), 1));

    // A drop controller's drag object: the controller decides, and drops only what it accepted.
    TDropController controller;
    EC_ns::TVAQEditCtrlDragObject drag(nullptr, &controller);
    drag.SetParameter(u"DropProperty", u"Source");
    Frame->SetLinkTarget(1, TAudioLinkObject{nullptr, &drag, nullptr}, false, nullptr);
    EXPECT_EQ(Frame->GetDropController(), &controller);
    Frame->GetTree()->SelectNode(Store.Child(mixing(), 2));
    controller.Accepts = false;
    Frame->AssignClick();
    controller.Accepts = true;
    Frame->GetTree()->SelectNode(Store.Child(mixing(), 2));
    Frame->AssignClick();
    EXPECT_EQ(controller.Seen, (std::vector<UnicodeString>{u"Source/1", u"Source/1"}));
    EXPECT_EQ(controller.Dropped, std::vector<uint32_t>{0x01000012});
    EXPECT_EQ(seen.size(), 1u);

    // Another control with drag hooks takes the drop.
    QWidget other;
    int drops = 0;
    Basecontrol::TVAQDragHooks hooks;
    hooks.Drop = [&](const Basecontrol::TVAQDragData&, int32_t X, int32_t Y) { drops += X == 0 && Y == 0; };
    Basecontrol::TVAQDragManager::Instance().SetHooks(&other, std::move(hooks));
    Frame->SetLinkTarget(1, TAudioLinkObject{nullptr, nullptr, &other}, false, nullptr);
    Frame->GetTree()->SelectNode(Store.Child(mixing(), 0));
    Frame->AssignClick();
    EXPECT_EQ(drops, 1);
}

// A leaf pressed, dragged past the threshold and released over an audio link field links the field to its source; a
// category dragged the same way starts no drag.
TEST_F(AudioFrm, ALeafDraggedOntoALinkFieldLinksItsSource) {
    astest::AddOneMixerConsole(*Project, 1, u"Studio");
    Host.resize(600, 434);
    Vaqobjecteditor_ns::TVAQAudioLink field(&Host);
    field.setGeometry(400, 20, 160, 24);
    std::vector<uint32_t> seen;
    field.OnIDChange = [&](Vaqobjecteditor_ns::TVAQAudioLink* Sender) {
        seen.push_back(Sender->GetReceivedID()->GetValue());
    };
    Frame->SetLinkTarget(1, &field, false, nullptr);
    Host.show();
    Frame->GetTree()->expandAll();
    QWidget* viewport = Frame->GetTree()->viewport();
    const auto dragTo = [&](TVTNode* Node, QWidget& Target) {
        Frame->GetTree()->ScrollIntoView(Node, false);
        const QPoint from = Frame->GetTree()->CellRect(Node, 0).center();
        const QPoint to = viewport->mapFrom(&Host, Target.geometry().center());
        QTest::mousePress(viewport, Qt::LeftButton, {}, from);
        QTest::mouseMove(viewport, from + QPoint(0, 8));
        QTest::mouseMove(viewport, to);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, to);
    };
    TVTNode* mixing = Find(*Frame, "Mixing Functions");
    ASSERT_NE(mixing, nullptr);
    dragTo(mixing, field);
    EXPECT_TRUE(seen.empty());
    EXPECT_FALSE(Basecontrol::TVAQDragManager::Instance().IsActive());
    dragTo(Frame->GetTree()->Nodes().Child(mixing, 1), field);
    EXPECT_EQ(seen, std::vector<uint32_t>{0x01000011});
    EXPECT_FALSE(Basecontrol::TVAQDragManager::Instance().IsActive());
}

TEST_F(AudioFrm, ProjectMessagesResetTheDestinationMarkTheTreeStaleAndFollowNavigation) {
    astest::AddOneMixerConsole(*Project, 1, u"Studio");
    TDevice& second = astest::AddOneMixerConsole(*Project, 2, u"Second");
    const auto secondObject = static_cast<Bo_ns::IBlockObject*>(second.Sources.front().get());
    auto destination = std::make_unique<Pxd_ns::TAudioID>(0x01000010u, 0u);
    Target(1, destination.get());
    EXPECT_EQ(Frame->GetDestination(), destination.get());
    // Another id's going changes nothing; the destination's gives the shared empty id before its memory is reused.
    Pxd_ns::TAudioID other(0x01000011u, 0u);
    Frame->WindowProc(Vaqapp::VAQ_WM_EC_OBJECT_RELEASE, 5,
                      reinterpret_cast<LPARAM>(static_cast<Pxd_ns::IAudioID*>(&other)));
    EXPECT_EQ(Frame->GetDestination(), destination.get());
    Frame->WindowProc(Vaqapp::VAQ_WM_EC_OBJECT_RELEASE, 5,
                      reinterpret_cast<LPARAM>(static_cast<Pxd_ns::IAudioID*>(destination.get())));
    destination.reset();
    EXPECT_EQ(Frame->GetDestination(), &SharedEmptyAudioID());
    for (WPARAM code : {0, 6, 7, 11}) {
        Target(1);
        EXPECT_FALSE(Frame->IsStale());
        Frame->WindowProc(Vaqapp::VAQ_WM_EC_OBJECT_RELEASE, code, 0);
        EXPECT_TRUE(Frame->IsStale()) << code;
    }
    Target(1);
    // Navigation to an object of device 2 points the picker at device 2 with a blank id that does not outlive it.
    Frame->WindowProc(Vaqapp::VAQ_WM_EC_NAVIGATE, 0, reinterpret_cast<LPARAM>(secondObject));
    EXPECT_EQ(Frame->GetDeviceNumber(), 2u);
    EXPECT_EQ(Frame->GetDestination(), &SharedEmptyAudioID());
    // An object without device, and none at all, change nothing.
    pxtest::TCat lone(nullptr);
    Frame->WindowProc(Vaqapp::VAQ_WM_EC_NAVIGATE, 0,
                      reinterpret_cast<LPARAM>(static_cast<Bo_ns::IBlockObject*>(&lone)));
    Frame->WindowProc(Vaqapp::VAQ_WM_EC_NAVIGATE, 0, 0);
    EXPECT_EQ(Frame->GetDeviceNumber(), 2u);
    // The shown device deleted with one of its leaves selected: the next navigation reads nothing of it (the
    // sanitizers watch).
    Frame->GetTree()->SelectNode(Frame->GetTree()->Nodes().Child(Find(*Frame, "Mixing Functions"), 0));
    Bo_ns::IBlockObject* first = Project->Devices[0]->Sources.front().get();
    Project->Devices.erase(Project->Devices.begin() + 1);
    Frame->WindowProc(Vaqapp::VAQ_WM_EC_NAVIGATE, 0, reinterpret_cast<LPARAM>(first));
    EXPECT_EQ(Frame->GetDeviceNumber(), 1u);
    // A project change drops the kept devices (they point into the project).
    Pxd_ns::TAudioID all(0u, 4u | 16u);
    Target(1, &all);
    EXPECT_TRUE(Frame->GetDevices().IsFetched());
    Frame->DropContents();
    EXPECT_FALSE(Frame->GetDevices().IsFetched());
    EXPECT_EQ(Frame->GetDeviceNumber(), 0u);
}

TEST_F(AudioFrm, TheFrameHearsTheProjectMessagesOnlyWhileItExists) {
    Vaqapp::TVAQAppBase app(0);
    EC_ns::SetECApplication(&app);
    auto* frame = new TVAQAudioFrm(nullptr);
    EXPECT_TRUE(app.IsMessageDispatched(Vaqapp::VAQ_WM_EC_OBJECT_RELEASE));
    EXPECT_TRUE(app.IsMessageDispatched(Vaqapp::VAQ_WM_EC_NAVIGATE));
    delete frame;
    EXPECT_FALSE(app.IsMessageDispatched(Vaqapp::VAQ_WM_EC_OBJECT_RELEASE));
    EXPECT_FALSE(app.IsMessageDispatched(Vaqapp::VAQ_WM_EC_NAVIGATE));
    EC_ns::SetECApplication(nullptr);
}

TEST_F(AudioFrm, AReleasedFieldResetsThePickerAndAFieldGoneFirstIsNeverCalled) {
    astest::AddOneMixerConsole(*Project, 1, u"Studio");
    QWidget fields;
    auto field = std::make_unique<Vaqobjecteditor_ns::TVAQAudioLink>(&fields);
    Vaqobjecteditor_ns::TVAQAudioLink another(&fields);
    Frame->SetLinkTarget(1, field.get(), false, nullptr);
    EXPECT_FALSE(Frame->ReleaseLinkTarget({nullptr, static_cast<QWidget*>(&another)}));
    EXPECT_EQ(Frame->GetLink().Field, field.get());
    EXPECT_TRUE(Frame->ReleaseLinkTarget({nullptr, static_cast<QWidget*>(field.get())}));
    EXPECT_EQ(Frame->GetLink().Field, nullptr);
    EXPECT_EQ(Frame->GetDestination(), &SharedEmptyAudioID());
    // Released, then destroyed; and destroyed, then released: an Assign between or after reaches nobody (the
    // sanitizers watch).
    // Each new link rebuilds the tree: the leaf is found again after it.
    const auto leaf = [this] { return Frame->GetTree()->Nodes().Child(Find(*Frame, "Mixing Functions"), 0); };
    Frame->SetLinkTarget(1, field.get(), false, nullptr);
    Frame->ReleaseLinkTarget({nullptr, static_cast<QWidget*>(field.get())});
    field.reset();
    Frame->GetTree()->SelectNode(leaf());
    Frame->AssignClick();
    EXPECT_FALSE(Frame->GetAssignButton()->isEnabled());
    field = std::make_unique<Vaqobjecteditor_ns::TVAQAudioLink>(&fields);
    const void* gone = static_cast<QWidget*>(field.get());
    Frame->SetLinkTarget(1, field.get(), false, nullptr);
    Frame->GetTree()->SelectNode(leaf());
    EXPECT_TRUE(Frame->GetAssignButton()->isEnabled());
    field.reset();
    Frame->AssignClick();
    EXPECT_EQ(Frame->GetLink().Field, nullptr);
    EXPECT_FALSE(Frame->GetAssignButton()->isEnabled());
    Frame->ReleaseLinkTarget({nullptr, gone});
    Frame->Refresh();
}

TEST_F(AudioFrm, TheWindowHidesOnEscapeAfterASearchClearsOnCloseAndDrivesTheFrameForTheMainWindow) {
    TDevice& console = astest::AddOneMixerConsole(*Project, 1, u"Studio");
    TDevice& twin = Project->AddDevice(2, u"Twin");
    twin.AddMixer(1, u"Left");
    twin.AddMixer(2, u"Right");
    twin.AddProvider(2, 0, 1, &twin.AddSource(1));
    twin.AddProvider(3, 1, 1, &twin.AddSource(2));
    std::unique_ptr<Plexor_ns::IPXToolWindow> tool = MakeAudioSourcesToolWindow(nullptr);
    auto* window = static_cast<TVAQAudioSources*>(tool->Window());
    TVAQAudioFrm* frame = window->GetFrame();
    frame->ProjectSource = Frame->ProjectSource;
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Audio Sources"));
    EXPECT_TRUE(window->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(EC_ns::GetAudioPickerFrame(), frame);

    // The main window's call: the field of an editor and the id it edits, on an object of the console.
    QWidget fields;
    Vaqobjecteditor_ns::TVAQAudioLink field(&fields);
    Pxd_ns::TAudioID edited(0u, 0u);
    edited.SetParent(console.Sources.front().get());
    tool->SetLinkTarget(static_cast<QWidget*>(&field), static_cast<Pxd_ns::IAudioID*>(&edited));
    EXPECT_EQ(frame->GetDeviceNumber(), 1u);
    EXPECT_EQ(frame->GetLink().Field, &field);
    window->show();
    frame->UpdateTreeContent();
    qttest::SaveScreenshot(*window, QStringLiteral("audio-sources"));
    frame->SetLinkTarget(2, &field, false, nullptr);
    frame->GetTree()->expandAll();
    qttest::SaveScreenshot(*window, QStringLiteral("audio-sources-mixers"));

    // Escape ends a search first, then hides the window.
    frame->GetTree()->EnterSearchMode();
    ASSERT_TRUE(frame->GetTree()->IsSearchModeActive());
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_FALSE(frame->GetTree()->IsSearchModeActive());
    EXPECT_TRUE(window->isVisible());
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());

    // Another editor's release leaves the target, the field's resets it; closing clears it.
    int otherEditor = 0;
    tool->ReleaseLinkTarget(&otherEditor, &otherEditor);
    EXPECT_EQ(frame->GetLink().Field, &field);
    tool->ReleaseLinkTarget(&otherEditor, static_cast<QWidget*>(&field));
    EXPECT_EQ(frame->GetLink().Field, nullptr);
    frame->SetLinkTarget(1, &field, false, nullptr);
    window->show();
    window->close();
    EXPECT_EQ(frame->GetDeviceNumber(), 0u);
    EXPECT_EQ(frame->GetLink().Field, nullptr);
    EXPECT_FALSE(frame->GetDevices().IsFetched());
    tool.reset();
    EXPECT_EQ(EC_ns::GetAudioPickerFrame(), nullptr);
}

TEST_F(AudioFrm, BadProjectDataGivesDefinedTrees) {
    TDevice& console = Project->AddDevice(1, u"Edge");
    console.AddMixer(1, u"Main");
    console.AddProvider(16, 3, 0);                         // a range of no ids
    console.AddProvider(16, 3, 2).Gives = 1;               // a range that gives less than it claims
    console.AddProvider(7, 3, 300).Gives = 3;              // more than it gives
    console.AddProvider(2, 0, 1, &console.AddSource(254)); // a mixer number no mixer has
    console.AddProvider(1, 0, 1, &console.AddSource(1)).Hidden = false;
    // Labels of 64 KiB and with lone surrogates are shown as they are.
    UnicodeString huge(65536, u'x');
    huge[100] = u'\xD800';
    TDevice& labels = Project->AddDevice(7, huge);
    labels.AddMixer(1, huge);
    labels.AddMixer(2, UnicodeString(u"\xDC00 lone"));
    labels.AddUnit(huge);
    Target(7);
    EXPECT_EQ(Shown(*Frame).size(), 1u); // the none entry: nothing of the device has sources
    EXPECT_EQ(Frame->NodeData(Frame->GetTree()->Nodes().Child(Frame->GetTree()->Nodes().Root(), 16))->Text, huge);
    Frame->DropContents();
    Target(1);
    EXPECT_EQ(LeafValues(*Frame, Find(*Frame, "Output Functions")).size(), 3u);
    EXPECT_EQ(LeafValues(*Frame, Find(*Frame, "Selectors")).size(), 1u);
    // A device number no device has shows nothing but is not refused.
    Target(200);
    EXPECT_EQ(Frame->GetDeviceNumber(), 200u);
    EXPECT_TRUE(Shown(*Frame).isEmpty());
}

TEST_F(AudioFrm, AThousandUnitsWithoutInputsLeaveInputsHidden) {
    TDevice& console = Project->AddDevice(1, u"Units");
    for (int Unit = 0; Unit < 1000; ++Unit)
        console.AddUnit(u"Unit");
    TDevice& last = Project->AddDevice(2, u"Last");
    last.AddUnit(u"Box");
    Target(1);
    EXPECT_EQ(Find(*Frame, "Inputs"), nullptr);
    EXPECT_EQ(Frame->GetTree()->Nodes().ChildCount(
                  Frame->GetTree()->Nodes().ChildRecord(Frame->GetTree()->Nodes().Root(), 1)),
              1000u);
}

} // namespace audiofrmtests
