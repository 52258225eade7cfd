// Tests of the pot source tree over a real project: its levels by target, the pots of each group, what may be
// selected, the assignment to a link or a requesting controller, following the target's pot, the target's release,
// hibernation and bad input.
#include "VAQPXLogic/Pots/tests/PotsTestSupport.h"

#include "Shared/Services/PX5AppMessages.h"
#include "VAQPXLogic/Pots/CtrlPotSourceTree.h"
#include "VAQPXLogic/Pots/EditControllerGlobalPot.h"

#include <algorithm>
#include <set>
#include <string>

namespace potsourcetreetests {

namespace {

using namespace potstest;
using Pxd_ns::TCtrlPotSourceTree;
using Pxd_ns::TPotNodeInfo;

constexpr TVAQClassID OutputFctCondition = Bo_ns::ClassIDFromText("{E6DD2E0B-A118-441D-BA92-AD9834E11843}");
constexpr TVAQClassID SuperOutputFctSource = Bo_ns::ClassIDFromText("{2B04C8EF-A873-44C4-BBD5-D29E4B8CF3EC}");

// A link that records what it is offered and dropped.
class TLink : public Pxd_ns::IVAQPotDropTarget {
public:
    bool DragOver(EC_ns::TVAQEditCtrlDragObject* Drag) override {
        ++Offered;
        return Accepts && Drag != nullptr && Drag->GetDragSrcObjs().size() == 1;
    }
    void Drop(EC_ns::TVAQEditCtrlDragObject* Drag) override {
        ++Dropped;
        auto* ID = dynamic_cast<Pxd_ns::TPotID*>(Drag->GetDragSrcObjs()[0].GetEditObject());
        Value = ID != nullptr ? ID->GetValue() : 0xDEAD;
    }
    bool Accepts = true;
    int Offered = 0;
    int Dropped = 0;
    uint32_t Value = 0xFFFFFFFF;
};

class PotSourceTree : public PotsTest {
protected:
    void SetUp() override {
        PotsTest::SetUp();
        AddEveryPot();
        Tree = std::make_unique<TCtrlPotSourceTree>(nullptr, nullptr);
        Tree->Initialize();
        Tree->SetEditMode(EC_ns::cmEdit);
    }
    void TearDown() override {
        Tree.reset();
        Current.reset();
        PotsTest::TearDown();
    }
    // The rows, each indented by two spaces per level.
    std::vector<std::string> Rows() {
        std::vector<std::string> Texts;
        for (int32_t Row = 0; Row < Tree->GetObjectCount(); ++Row)
            Texts.push_back(std::string(2u * Tree->GetRow(Row)->Level, ' ') +
                            Tree->GetCellText(Tree->GetObjectAt(Row), 0).ToUtf8());
        return Texts;
    }
    // The texts of the rows directly under the first row with the text (the roots for none).
    std::vector<std::string> Under(const char* Text) {
        int32_t Parent = -1;
        for (int32_t Row = 0; Text != nullptr && Row < Tree->GetObjectCount() && Parent < 0; ++Row)
            if (Tree->GetCellText(Tree->GetObjectAt(Row), 0).ToUtf8() == Text)
                Parent = Row;
        std::vector<std::string> Texts;
        for (int32_t Row = 0; Row < Tree->GetObjectCount(); ++Row)
            if (Tree->GetRow(Row)->Parent == Parent)
                Texts.push_back(Tree->GetCellText(Tree->GetObjectAt(Row), 0).ToUtf8());
        return Texts;
    }
    // The pot id values of the leaves under the row with the text, the n-th such row.
    std::vector<uint32_t> Leaves(const char* Text, int Nth = 0) {
        int32_t Parent = -1;
        for (int32_t Row = 0; Row < Tree->GetObjectCount() && Parent < 0; ++Row)
            if (Tree->GetCellText(Tree->GetObjectAt(Row), 0).ToUtf8() == Text && Nth-- == 0)
                Parent = Row;
        std::vector<uint32_t> Values;
        for (int32_t Row = 0; Row < Tree->GetObjectCount(); ++Row)
            if (Parent >= 0 && Tree->GetRow(Row)->Parent == Parent)
                Values.push_back(Tree->NodeAt(Row)->GetPotIDValue());
        return Values;
    }
    // The pot types of the leaves under the row with the text.
    std::set<int32_t> Kinds(const char* Text) {
        const int32_t Parent = RowOf(Text);
        std::set<int32_t> Found;
        for (int32_t Row = 0; Row < Tree->GetObjectCount(); ++Row)
            if (Parent >= 0 && Tree->GetRow(Row)->Parent == Parent)
                Found.insert(Tree->NodeAt(Row)->GetKind());
        return Found;
    }
    static bool Holds(const std::vector<uint32_t>& Values, uint32_t Value) {
        return std::find(Values.begin(), Values.end(), Value) != Values.end();
    }
    int32_t RowOf(uint32_t Value) {
        for (int32_t Row = 0; Row < Tree->GetObjectCount(); ++Row)
            if (TPotNodeInfo* Node = Tree->NodeAt(Row); Node->IsLeaf() && Node->GetPotIDValue() == Value)
                return Row;
        return -1;
    }
    int32_t RowOf(const char* Text) {
        for (int32_t Row = 0; Row < Tree->GetObjectCount(); ++Row)
            if (Tree->GetCellText(Tree->GetObjectAt(Row), 0).ToUtf8() == Text)
                return Row;
        return -1;
    }
    // A current pot id of the target that accepts every type.
    Pxd_ns::TPotID* CurrentOf(IPXObject* On, uint32_t Value = 0) {
        Current = std::make_unique<Pxd_ns::TPotID>(Block(On), static_cast<Bo_ns::TValueRegister*>(nullptr));
        Current->SetAcceptedKinds(0x03FFFFFF);
        Current->TakeValue(Value);
        return Current.get();
    }

    std::unique_ptr<TCtrlPotSourceTree> Tree;
    std::unique_ptr<Pxd_ns::TPotID> Current;
    TLink Link;
};

} // namespace

// ---- the levels

TEST_F(PotSourceTree, TheRootsFollowTheTargetsDeviceAndItsMixers) {
    const std::vector<std::string> Groups = {"System", "ACIs", "Soft Pot.", "UpDown Elements"};
    // Without a target only the first two.
    Tree->UpdateObjectsList();
    EXPECT_EQ(Under(nullptr), (std::vector<std::string>{"(None)", "Global Potentiometers"}));

    // A device with one mixer: its four groups directly under the root.
    Tree->SetLinkTarget(MixerOf(One, 0), &Link, nullptr);
    std::vector<std::string> Expected = {"(None)", "Global Potentiometers"};
    Expected.insert(Expected.end(), Groups.begin(), Groups.end());
    for (const char* Group : {"Modules", "Channels", "CleanFeeds", "Faders"})
        Expected.push_back(Group);
    EXPECT_EQ(Under(nullptr), Expected);
    EXPECT_EQ(Tree->GetTypeCaption(), u"Potentiometers/Encoders");

    // Two mixers: one node per mixer named as the mixer, with the four groups below.
    Tree->SetLinkTarget(MixerOf(Two, 1), &Link, nullptr);
    const std::string First = MixerOf(Two, 0)->GetName().ToUtf8();
    const std::string Second = MixerOf(Two, 1)->GetName().ToUtf8();
    Expected = {"(None)", "Global Potentiometers"};
    Expected.insert(Expected.end(), Groups.begin(), Groups.end());
    Expected.push_back(First);
    Expected.push_back(Second);
    EXPECT_EQ(Under(nullptr), Expected);
    EXPECT_EQ(Under(Second.c_str()), (std::vector<std::string>{"Modules", "Channels", "CleanFeeds", "Faders"}));
    EXPECT_EQ(Leaves("Channels", 0), (std::vector<uint32_t>{SecondChannels[0]}));
    EXPECT_EQ(Leaves("Channels", 1), (std::vector<uint32_t>{SecondChannels[1]}));

    // No device: one node per device at the root, each with its groups; no "Devices" node.
    Tree->SetLinkTarget(Target(Root.get()), &Link, nullptr);
    const std::string NameOne = One->GetName().ToUtf8();
    const std::string NameTwo = Two->GetName().ToUtf8();
    EXPECT_EQ(Under(nullptr), (std::vector<std::string>{"(None)", "Global Potentiometers", NameOne, NameTwo}));
    Expected = Groups;
    for (const char* Group : {"Modules", "Channels", "CleanFeeds", "Faders"})
        Expected.push_back(Group);
    EXPECT_EQ(Under(NameOne.c_str()), Expected);
    Expected = Groups;
    Expected.push_back(First);
    Expected.push_back(Second);
    EXPECT_EQ(Under(NameTwo.c_str()), Expected);
}

TEST_F(PotSourceTree, EachGroupListsItsTypesOfItsDeviceOrMixer) {
    ASSERT_NE(Global()->GetOrAddGlobalPot(2), nullptr);
    const uint32_t GlobalValue =
        dynamic_cast<Pxd_ns::TGlobalPot*>(Global()->GetGlobalPots()->GetByID(2))->GetProvider().GetPotID();
    Tree->SetLinkTarget(MixerOf(One, 0), &Link, nullptr);
    // The device's own system pots are listed with the ones added here.
    EXPECT_EQ(Kinds("System"), (std::set<int32_t>{ptSystemLeft, ptSystemRight}));
    EXPECT_TRUE(Holds(Leaves("System"), Values[ptSystemLeft]) && Holds(Leaves("System"), Values[ptSystemRight]));
    EXPECT_EQ(Leaves("Modules"), (std::vector<uint32_t>{Values[ptModule], Values[ptMainEncoder], Values[ptOBEncoder]}));
    EXPECT_EQ(Leaves("Channels"), (std::vector<uint32_t>{Values[ptChannel]}));
    EXPECT_EQ(Leaves("CleanFeeds"), (std::vector<uint32_t>{Values[ptCleanFeed]}));
    EXPECT_EQ(Leaves("Faders"), (std::vector<uint32_t>{Values[ptLFader]}));
    EXPECT_EQ(Leaves("ACIs"), (std::vector<uint32_t>{Values[ptACI]}));
    EXPECT_EQ(Leaves("Soft Pot."), (std::vector<uint32_t>{Values[ptSoftware]}));
    EXPECT_EQ(Leaves("UpDown Elements"), (std::vector<uint32_t>{Values[ptUpDown]}));
    EXPECT_EQ(Leaves("Global Potentiometers"), (std::vector<uint32_t>{GlobalValue}));
    // A leaf is labelled with its pot's text and carries a copy of its id.
    const int32_t Row = RowOf(Values[ptACI]);
    ASSERT_GE(Row, 0);
    Pxd_ns::TPotID Same(Block(One), static_cast<Bo_ns::TValueRegister*>(nullptr));
    Same.TakeValue(Values[ptACI]);
    EXPECT_EQ(Tree->GetCellText(Tree->GetObjectAt(Row), 0), Same.GetText(false, false));
    EXPECT_EQ(Tree->NodeAt(Row)->GetKind(), ptACI);

    // The balance pots join "System" only for an output function's condition or a super output function's source.
    for (const TVAQClassID* Class : {&OutputFctCondition, &SuperOutputFctSource}) {
        Tree->SetLinkTarget(Target(Block(MixerOf(One, 0)), Class), &Link, nullptr);
        EXPECT_EQ(Kinds("System"), (std::set<int32_t>{ptSystemLeft, ptSystemRight, ptBalanceLeft, ptBalanceRight}));
        EXPECT_TRUE(Holds(Leaves("System"), Values[ptBalanceRight]));
    }
    // Without a device the groups of the root's device nodes use their device; the global pots the first device's.
    Tree->SetLinkTarget(Target(Root.get()), &Link, nullptr);
    EXPECT_EQ(Leaves("Global Potentiometers"), (std::vector<uint32_t>{GlobalValue}));
    EXPECT_EQ(Leaves("ACIs"), (std::vector<uint32_t>{Values[ptACI]}));
}

// ---- selecting and assigning

TEST_F(PotSourceTree, GroupsWithChildrenAndAcceptedLeavesAreSelectable) {
    Tree->SetLinkTarget(MixerOf(One, 0), &Link, nullptr);
    // Without a current pot id no leaf, so nothing to assign.
    EXPECT_FALSE(Tree->IsObjectSelectable(RowOf(Values[ptACI])));
    EXPECT_TRUE(Tree->IsObjectSelectable(RowOf("ACIs")));
    EXPECT_FALSE(Tree->IsActionEnabled(Pxd_ns::PotSourceAssignAction));
    // A group without pots is not.
    Providers.clear();
    Tree->UpdateObjectsList();
    EXPECT_FALSE(Tree->IsObjectSelectable(RowOf("ACIs")));
    AddEveryPot();
    // A current pot id takes the leaves it accepts.
    Pxd_ns::TPotID* Pot = CurrentOf(MixerOf(One, 0));
    Pot->SetAcceptedKinds(1u << ptACI);
    Tree->SetLinkTarget(MixerOf(One, 0), &Link, Pot);
    EXPECT_TRUE(Tree->IsObjectSelectable(RowOf(Values[ptACI])));
    EXPECT_FALSE(Tree->IsObjectSelectable(RowOf(Values[ptSoftware])));
    EXPECT_TRUE(Tree->SelectIndex(RowOf(Values[ptACI])));
    EXPECT_TRUE(Tree->IsActionEnabled(Pxd_ns::PotSourceAssignAction));
    // 54 asks for a leaf as the first element.
    EC_ns::TVAQEditCtrlDragObject Drag(nullptr, Tree.get());
    Drag.GetDragSrcObjs().push_back(Tree->GetRow(RowOf("ACIs"))->Entry);
    EXPECT_FALSE(Tree->IsActionEnabled(EC_ns::ecaDragOut, &Drag));
    Drag.GetDragSrcObjs().Clear();
    Drag.GetDragSrcObjs().push_back(Tree->GetRow(RowOf(Values[ptACI]))->Entry);
    EXPECT_TRUE(Tree->IsActionEnabled(EC_ns::ecaDragOut, &Drag));
    // A drag from the tree carries the pot id of the first selected leaf.
    Tree->PrepareDragObjects(&Drag);
    ASSERT_EQ(Drag.GetDragSrcObjs().size(), 1u);
    EXPECT_EQ(dynamic_cast<Pxd_ns::TPotID*>(Drag.GetDragSrcObjs()[0].GetEditObject())->GetValue(), Values[ptACI]);
}

TEST_F(PotSourceTree, AssignDropsTheChosenPotOnALinkThatTakesIt) {
    Tree->SetLinkTarget(MixerOf(One, 0), &Link, CurrentOf(MixerOf(One, 0), Values[ptSoftware]));
    ASSERT_TRUE(Tree->SelectIndex(RowOf(Values[ptACI])));
    EXPECT_TRUE(Tree->ExecuteAction(Pxd_ns::PotSourceAssignAction, nullptr));
    EXPECT_EQ(Link.Dropped, 1);
    EXPECT_EQ(Link.Value, Values[ptACI]);
    // "(None)" assigns the empty pot id.
    ASSERT_TRUE(Tree->SelectIndex(RowOf("(None)")));
    Tree->DoRowDblClick(RowOf("(None)"), 0);
    EXPECT_EQ(Link.Dropped, 2);
    EXPECT_EQ(Link.Value, 0u);
    // A double click without a position does nothing; a link that refuses gets nothing.
    Tree->DoRowDblClick(-1, 0);
    EXPECT_EQ(Link.Dropped, 2);
    Link.Accepts = false;
    EXPECT_FALSE(Tree->Assign());
    EXPECT_EQ(Link.Offered, 3);
    EXPECT_EQ(Link.Dropped, 2);
    // A group is not assigned.
    Link.Accepts = true;
    Tree->ClearSelection();
    ASSERT_TRUE(Tree->SelectIndex(RowOf("ACIs")));
    EXPECT_FALSE(Tree->IsActionEnabled(Pxd_ns::PotSourceAssignAction));
    EXPECT_FALSE(Tree->Assign());
    EXPECT_EQ(Link.Offered, 3);
}

TEST_F(PotSourceTree, ARequestingControllerGetsTheDropWithItsPropertyWhenItAcceptsIt) {
    Pxd_ns::TEditControllerGlobalPot Pots(nullptr, nullptr);
    Pots.Initialize();
    Pots.SetEditMode(EC_ns::cmEdit);
    Pots.SetContext(Global()->AsPXObject()->AsBlockObject());
    ASSERT_TRUE(Pots.SelectIndex(1));
    ASSERT_TRUE(Pots.IsStoredPot(1));
    auto* Stored = dynamic_cast<Pxd_ns::TGlobalPotBase*>(Global()->GetGlobalPots()->GetByID(2));
    ASSERT_NE(Stored, nullptr);

    EC_ns::TVAQEditCtrlDragObject Request(nullptr, &Pots);
    Request.SetParameter(u"DropProperty", u"SourcePot");
    Tree->SetLinkTarget(Stored, &Request, &Stored->GetSourcePot());
    EXPECT_EQ(Tree->GetRequestingController(), &Pots);
    EXPECT_EQ(Tree->GetDropProperty(), u"SourcePot");
    // The source of a global pot takes another global pot.
    ASSERT_NE(Global()->GetOrAddGlobalPot(1), nullptr);
    const uint32_t Other =
        dynamic_cast<Pxd_ns::TGlobalPot*>(Global()->GetGlobalPots()->GetByID(1))->GetProvider().GetPotID();
    Stored->GetSourcePot().SetAcceptedKinds(0x03FFFFFF);
    Tree->SetLinkTarget(Stored, &Request, &Stored->GetSourcePot());
    ASSERT_TRUE(Tree->SelectIndex(RowOf(Other)));
    EXPECT_TRUE(Tree->ExecuteAction(Pxd_ns::PotSourceAssignAction, nullptr));
    EXPECT_EQ(Stored->GetSourcePot().GetValue(), Other);
    // A requesting controller that refuses gets nothing: a placeholder row is no direct target.
    Pots.ClearSelection();
    EXPECT_FALSE(Tree->Assign());
    Tree->ResetLinkTarget();
    EXPECT_EQ(Tree->GetRequestingController(), nullptr);
}

TEST_F(PotSourceTree, ItsOwnSuccessfulPropertyActionEmptiesTheParameterLists) {
    ASSERT_NE(Global()->GetOrAddGlobalPot(1), nullptr);
    auto* Stored = dynamic_cast<Pxd_ns::TGlobalPotBase*>(Global()->GetGlobalPots()->GetByID(1));
    EC_ns::TVAQEditCtrlDragObject Parameters(nullptr, Tree.get());
    Parameters.GetDragSrcObjs().push_back(TListObject(static_cast<IBlockObject*>(Stored)));
    Parameters.GetDragHitObjs().push_back(TListObject(static_cast<IBlockObject*>(Stored)));
    Parameters.SetParameter(u"PropertyName", UnicodeString(u"Label"));
    Parameters.SetParameter(u"PropertyValue", UnicodeString(u"Fader Pot"));
    EXPECT_TRUE(Tree->ExecuteAction(EC_ns::ecaSetProperty, &Parameters));
    EXPECT_TRUE(Parameters.GetDragSrcObjs().empty());
    EXPECT_TRUE(Parameters.GetDragHitObjs().empty());
}

// ---- following and the target's life

TEST_F(PotSourceTree, ANewTargetsPotIsSelectedWhileAutoFollowIsOn) {
    Tree->SetLinkTarget(MixerOf(One, 0), &Link, CurrentOf(MixerOf(One, 0), Values[ptSoftware]));
    EXPECT_EQ(Tree->GetSelectedIndex(), RowOf(Values[ptSoftware]));
    // Unchecked, a new target leaves the selection.
    Platform::TCustomAction* Follow = Tree->FindAction(Pxd_ns::PotSourceFollowAction);
    ASSERT_NE(Follow, nullptr);
    EXPECT_TRUE(Follow->Execute());
    EXPECT_FALSE(Tree->GetAutoFollow());
    Tree->SetLinkTarget(MixerOf(One, 0), &Link, CurrentOf(MixerOf(One, 0), Values[ptACI]));
    EXPECT_EQ(Tree->GetSelectedIndex(), RowOf(Values[ptSoftware]));
    EXPECT_TRUE(Follow->Execute());
    EXPECT_TRUE(Tree->GetAutoFollow());
    // Outside cmEdit and cmOff a target is ignored.
    ASSERT_TRUE(Tree->Hibernate());
    Tree->SetLinkTarget(MixerOf(Two, 0), &Link, nullptr);
    EXPECT_EQ(Tree->GetTarget(), MixerOf(One, 0));
}

TEST_F(PotSourceTree, ATargetThatGoesIsForgottenWithItsLinkAndPot) {
    TTestTarget* Asking = Target(Block(MixerOf(One, 0)));
    Tree->SetLinkTarget(Asking, &Link, CurrentOf(Asking, Values[ptACI]));
    ASSERT_EQ(Tree->GetTarget(), Asking);
    // Another object going changes nothing.
    ::SendMessage(Tree->GetMessageWindow(), Vaqapp::VAQ_WM_EC_OBJECT_RELEASE, EC_ns::ECObjectReleaseCode,
                  reinterpret_cast<LPARAM>(Block(MixerOf(Two, 0))));
    EXPECT_EQ(Tree->GetTarget(), Asking);
    // An object above the target: target, link and pot id are forgotten, and nothing is assigned afterwards.
    ::SendMessage(Tree->GetMessageWindow(), Vaqapp::VAQ_WM_EC_OBJECT_RELEASE, EC_ns::ECObjectReleaseCode,
                  reinterpret_cast<LPARAM>(Block(MixerOf(One, 0))));
    EXPECT_EQ(Tree->GetTarget(), nullptr);
    EXPECT_EQ(Tree->GetLink(), nullptr);
    EXPECT_EQ(Tree->GetCurrentPotID(), nullptr);
    Targets.clear();
    Current.reset();
    EXPECT_FALSE(Tree->Assign());
    Tree->UpdateObjectsList();
    EXPECT_EQ(Under(nullptr), (std::vector<std::string>{"(None)", "Global Potentiometers"}));
    EXPECT_EQ(Link.Offered, 0);
}

TEST_F(PotSourceTree, ReleaseRecordsNameTheTargetOrTheLink) {
    TTestTarget* Asking = Target(Block(MixerOf(One, 0)));
    Tree->SetLinkTarget(Asking, &Link, nullptr);
    const Vaqapp::TPX5UnlinkRecord Other{&Link + 1, nullptr};
    EXPECT_FALSE(Tree->ReleaseLinkTarget(&Other));
    EXPECT_EQ(Tree->GetTarget(), Asking);
    const Vaqapp::TPX5UnlinkRecord ByLink{nullptr, static_cast<Pxd_ns::IVAQPotDropTarget*>(&Link)};
    EXPECT_FALSE(Tree->ReleaseLinkTarget(&ByLink));
    EXPECT_EQ(Tree->GetLink(), nullptr);
    Tree->SetLinkTarget(Asking, &Link, nullptr);
    const Vaqapp::TPX5UnlinkRecord ByTarget{static_cast<IPXObject*>(Asking), nullptr};
    EXPECT_TRUE(Tree->ReleaseLinkTarget(&ByTarget));
    EXPECT_EQ(Tree->GetTarget(), nullptr);
}

TEST_F(PotSourceTree, TheApplicationsHibernationPutsItToSleepAndWakesItWhileItLives) {
    ASSERT_EQ(App->Dispatched[Vaqapp::VAQ_WM_PX5APP_HIBERNATE], (std::vector<HWND>{Tree->GetMessageWindow()}));
    ::SendMessage(App->GetHandle(), Vaqapp::VAQ_WM_PX5APP_HIBERNATE, 2, 0);
    EXPECT_EQ(Tree->GetEditMode(), EC_ns::cmSleep);
    ::SendMessage(App->GetHandle(), Vaqapp::VAQ_WM_PX5APP_HIBERNATE, 6, 0);
    EXPECT_EQ(Tree->GetEditMode(), EC_ns::cmEdit);
    Tree.reset();
    EXPECT_TRUE(App->Dispatched[Vaqapp::VAQ_WM_PX5APP_HIBERNATE].empty());
}

TEST_F(PotSourceTree, ClearingTheRowsFreesTheNodesAndTheirPotIDs) {
    Tree->ClearObjectLists();
    const uint32_t NodesBefore = Pxd_ns::CountLivePotNodes();
    const uint32_t IDsBefore = Pxd_ns::CountLivePotIDs();
    Tree->SetLinkTarget(MixerOf(One, 0), &Link, nullptr);
    EXPECT_GT(Pxd_ns::CountLivePotNodes(), NodesBefore);
    Tree->ResetLinkTarget();
    Tree->ClearObjectLists();
    EXPECT_EQ(Pxd_ns::CountLivePotNodes(), NodesBefore);
    EXPECT_EQ(Pxd_ns::CountLivePotIDs(), IDsBefore);
}

// ---- bad input

TEST_F(PotSourceTree, BadTargetsLinksAndPotsChangeNothingAndCrashNothing) {
    // A target without object but with a pot id; a pot id whose provider is gone.
    Tree->SetLinkTarget(static_cast<IPXObject*>(nullptr), &Link, CurrentOf(MixerOf(One, 0), Values[ptACI]));
    EXPECT_EQ(Under(nullptr), (std::vector<std::string>{"(None)", "Global Potentiometers"}));
    Tree->SetLinkTarget(MixerOf(One, 0), &Link, CurrentOf(MixerOf(One, 0), Values[ptACI]));
    Providers.clear();
    EXPECT_EQ(Tree->GetSelectedIndex(), RowOf(Values[ptACI]));
    Tree->SetLinkTarget(MixerOf(One, 0), &Link, Current.get());
    EXPECT_EQ(RowOf(Values[ptACI]), -1);
    EXPECT_FALSE(Tree->Assign());
    // A link that takes the drag over but does nothing with the drop.
    class TDeaf : public Pxd_ns::IVAQPotDropTarget {
    public:
        bool DragOver(EC_ns::TVAQEditCtrlDragObject*) override { return true; }
        void Drop(EC_ns::TVAQEditCtrlDragObject*) override {}
    } Deaf;
    Tree->SetLinkTarget(MixerOf(One, 0), &Deaf, CurrentOf(MixerOf(One, 0)));
    ASSERT_TRUE(Tree->SelectIndex(RowOf("(None)")));
    EXPECT_TRUE(Tree->Assign());
}

TEST_F(PotSourceTree, AHundredDevicesOfAThousandPotsAreListed) {
    // Each device gives as many of its thousand pots addresses as its address space holds; the target's device
    // lists all of its own, the device nodes of the others are there.
    size_t Offered = 0;
    TBaseDevice* Last = nullptr;
    for (uint32_t Index = 0; Index < 100; ++Index) {
        Last = AddDevice(13, 100 + Index);
        Offered = 0;
        for (int Pot = 0; Pot < 1000; ++Pot)
            Offered += (AddPot(Last, Last, ptSoftware) & 0xFFFF) != 0 ? 1 : 0;
    }
    Tree->SetLinkTarget(Target(Block(Last)), &Link, nullptr);
    EXPECT_EQ(Leaves("Soft Pot.").size(), Offered);
    EXPECT_GT(Offered, 0u);
}

} // namespace potsourcetreetests
