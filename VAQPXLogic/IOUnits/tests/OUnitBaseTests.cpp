// Tests of the I/O unit controllers' base over real units: the context of device, unit and port, following a master,
// the link with the unit edit control, the element names, the kind and the logic destination.
#include "VAQPXLogic/IOUnits/tests/OUnitTestSupport.h"

#include "VAQPXLogic/IOUnits/IOUnitsControllerClasses.h"
#include "VAQPXLogic/Keys/EditControllerKeys.h"

namespace ounitbasetests {

namespace {

using namespace ounittest;
using Bo_ns::TListObject;

std::vector<uint32_t> Tags(TTestOUnitController& Ctrl) {
    std::vector<uint32_t> Out;
    for (int32_t Row = 0; Row < Ctrl.GetObjectCount(); ++Row)
        Out.push_back(Ctrl.GetRow(Row)->Entry.tag);
    return Out;
}

TEST_F(OUnitTest, ContextListsTheDevicesUnitsTheUnitOrNothing) {
    Ctrl->SetContext(DeviceA);
    EXPECT_EQ(Tags(*Ctrl), (std::vector<uint32_t>{3, 1}));
    EXPECT_EQ(Ctrl->GetRow(0)->Entry.name, U(DeviceA, 3)->GetUnitName());
    EXPECT_EQ(Ctrl->GetObjectAt(0), static_cast<Bo_ns::IVAQEditObject*>(U(DeviceA, 3)));
    EXPECT_EQ(Ctrl->GetContextUnit(), nullptr);

    Ctrl->SetContext(Block(U(DeviceA, 1)));
    EXPECT_EQ(Tags(*Ctrl), (std::vector<uint32_t>{1}));
    EXPECT_EQ(Ctrl->GetContextDevice(), static_cast<IBaseDevice*>(DeviceA));

    // A unit of another device: that unit and its device.
    Ctrl->SetContext(Block(U(DeviceB, 5)));
    EXPECT_EQ(Ctrl->GetContextUnit(), static_cast<IIOUnit*>(U(DeviceB, 5)));
    EXPECT_EQ(Ctrl->GetContextDevice(), static_cast<IBaseDevice*>(DeviceB));
    EXPECT_EQ(Tags(*Ctrl), (std::vector<uint32_t>{5}));
    EXPECT_EQ(Fake().Device, static_cast<IBaseDevice*>(DeviceB));

    Ctrl->SetContext(nullptr);
    EXPECT_EQ(Ctrl->GetObjectCount(), 0);
    EXPECT_EQ(Ctrl->GetContextDevice(), nullptr);
}

TEST_F(OUnitTest, ContextIdentHasZeroForWhatIsMissing) {
    struct TCase {
        Bo_ns::IBlockObject* Context;
        uint8_t Device;
        uint16_t Unit;
    };
    for (const TCase& Case : {TCase{nullptr, 0, 0}, TCase{DeviceA, 0, 0}, TCase{Block(U(DeviceA, 3)), 64, 3}}) {
        Ctrl->SetContext(Case.Context);
        const TUnitItemKey Key = Ctrl->GetContextIdent()->GetKey();
        EXPECT_EQ(Key.DeviceID, Case.Device);
        EXPECT_EQ(Key.UnitID, Case.Unit);
        EXPECT_EQ(Key.PortOrItem, 0);
        // The edit control is aimed at the same identifier.
        EXPECT_EQ(Fake().Addr.UnitID, Case.Unit);
    }
    Ctrl->SetContextPort(1, false);
    EXPECT_EQ(Ctrl->GetContextIdent()->GetKey().PortOrItem, 1);
}

TEST_F(OUnitTest, SameContextAgainChangesNothingAndKeepsTheIdents) {
    Ctrl->SetContext(Block(U(DeviceA, 3)));
    ASSERT_EQ(Ctrl->GetUnitCtxtIdents().size(), 1u);
    const void* Kept = Ctrl->GetUnitCtxtIdents()[0].GetEditObject();
    const size_t Sent = Fake().Sent.size();
    EXPECT_FALSE(Ctrl->InitContext(nullptr));
    EXPECT_EQ(Ctrl->GetUnitCtxtIdents()[0].GetEditObject(), Kept);
    EXPECT_EQ(Fake().Sent.size(), Sent);
}

TEST_F(OUnitTest, RemotePortSetsThePortAndCountsAsChangeOnlyWhenNew) {
    Ctrl->SetContext(Block(U(DeviceA, 3)));
    // The master's rows: one port identifier, selected.
    TTestOUnitController MasterCtrl(nullptr, nullptr);
    MasterCtrl.Initialize();
    MasterCtrl.SetEditMode(EC_ns::cmEdit);
    MasterCtrl.UnitRows = false;
    MasterCtrl.AddIdent(64, 3, 1, 1);
    MasterCtrl.SetContext(DeviceA);
    MasterCtrl.SelectIndex(0);
    // Against the remote's selection the context is the unit, the port the remote's, and the change is new.
    EXPECT_TRUE(Ctrl->InitContext(&MasterCtrl));
    EXPECT_EQ(Ctrl->GetContextPort(), 1);
    ASSERT_EQ(Ctrl->GetUnitCtxtIdents().size(), 1u);
    // Now held: no change.
    EXPECT_FALSE(Ctrl->InitContext(&MasterCtrl));
}

TEST_F(OUnitTest, FromMasterByRowsAndIdentifiers) {
    TTestOUnitController Master(nullptr, nullptr);
    Master.Initialize();
    Master.SetEditMode(EC_ns::cmEdit);
    Master.AddIdent(64, 3, 0, 1);
    Master.AddIdent(64, 0, 0, 1);
    Master.SetContext(DeviceA);
    Ctrl->SetRmtEC(&Master);
    Ctrl->SetContext(nullptr);
    Bo_ns::IBlockObject* Out = reinterpret_cast<Bo_ns::IBlockObject*>(1);

    Master.ClearSelection();
    EXPECT_TRUE(Ctrl->GetContextFromMaster(&Master, Out));
    EXPECT_EQ(Out, nullptr);

    Master.SelectAll();
    EXPECT_FALSE(Ctrl->GetContextFromMaster(&Master, Out)) << "two rows";

    // A unit row: that unit.
    Master.ClearSelection();
    Master.SelectIndex(0);
    EXPECT_TRUE(Ctrl->GetContextFromMaster(&Master, Out));
    EXPECT_EQ(Out, Block(U(DeviceA, 3)));

    // Following the master: an identifier with a unit id gives the unit under its address, one with only a device
    // id the device; asked again, an identifier the context now holds gives nothing.
    Master.ClearSelection();
    Master.SelectIndex(2);
    EXPECT_EQ(Ctrl->GetContext(), Block(U(DeviceA, 3)));
    EXPECT_FALSE(Ctrl->GetContextFromMaster(&Master, Out));
    Master.ClearSelection();
    Master.SelectIndex(3);
    EXPECT_EQ(Ctrl->GetContext(), static_cast<Bo_ns::IBlockObject*>(DeviceA));
    EXPECT_EQ(Ctrl->GetContextDevice(), static_cast<IBaseDevice*>(DeviceA));
    EXPECT_FALSE(Ctrl->GetContextFromMaster(&Master, Out));

    // Another controller than the remote.
    TTestOUnitController Other(nullptr, nullptr);
    EXPECT_FALSE(Ctrl->GetContextFromMaster(&Other, Out));
    Ctrl->SetRmtEC(nullptr);
}

TEST_F(OUnitTest, SelectionGoesToThePainterAndPicksComeBack) {
    Ctrl->AddIdent(64, 3, 1, 1);
    Ctrl->AddIdent(64, 1, 0, 1);
    ShowIdents(DeviceA);
    TFakeEditControl& Control = Fake();
    Ctrl->ClearSelection();
    const size_t Before = Control.Sent.size();
    Ctrl->SelectIndex(0);
    ASSERT_EQ(Control.Sent.size(), Before + 1);
    EXPECT_EQ(Control.Addr.UnitID, 3);
    EXPECT_EQ(Control.Addr.PortOrItem, 1);
    // The same identifier again is not sent again.
    Ctrl->UpdateObjectGUI();
    EXPECT_EQ(Control.Sent.size(), Before + 1);
    Ctrl->ClearSelection();
    EXPECT_EQ(Control.Addr.UnitID, 0) << "an empty selection sends the empty identifier";

    // A pick in the painter selects its row; a pick without row selects nothing.
    Control.Picked(TUnitItemAddr(64, 1, 0), 1);
    EXPECT_EQ(Ctrl->GetSelectedIndex(), 1);
    Ctrl->ClearSelection();
    Control.Picked(TUnitItemAddr(64, 9, 0), 1);
    EXPECT_EQ(Ctrl->GetSelectedCount(), 0);
}

TEST_F(OUnitTest, OffOrSleepFreesTheEditControlAndTheNextRequestMakesAnother) {
    for (int8_t Mode : {EC_ns::cmOff, EC_ns::cmSleep}) {
        Ctrl->SetEditMode(EC_ns::cmEdit);
        Fake();
        const int Freed = TFakeEditControl::Freed;
        const int Detached = TFakeEditControl::DetachedTotal;
        ASSERT_TRUE(Ctrl->SetEditMode(Mode));
        EXPECT_EQ(TFakeEditControl::Freed, Freed + 1);
        EXPECT_EQ(TFakeEditControl::DetachedTotal, Detached + 1) << "detached before it goes";
        EXPECT_EQ(Ctrl->GetUnitEditCtrl(false), nullptr);
        const int Made = TFakeEditControl::Made;
        EXPECT_NE(Ctrl->GetUnitEditCtrl(true), nullptr);
        EXPECT_EQ(TFakeEditControl::Made, Made + 1);
    }
}

TEST_F(OUnitTest, ElementNames) {
    auto* Key = Ctrl->AddIdent(64, 3, 4, 2);
    Key->SetTravelText(u"K4");
    struct TCase {
        uint16_t Unit, Item, Kind;
        const char16_t* Type;
    };
    const TCase Cases[] = {
        {3, 1, 1, u"IOUnit Port("},         {3, 0, 1, u"IOUnit("},
        {3, 2, 4, u"IOUnit Display("},      {3, 2, 8, u"IOUnit Encoder("},
        {3, 2, 6, u"IOUnit Item UNKNOWN("}, {0, 0, 0, u"Empty IOUnitIdent"},
    };
    for (const TCase& Case : Cases)
        Ctrl->AddIdent(64, Case.Unit, Case.Item, Case.Kind);
    ShowIdents(DeviceA);
    Ctrl->ClearSelection();
    EXPECT_EQ(Ctrl->GetElementName(), u"Empty IOUnitIdent") << "no selection";
    Ctrl->SelectIndex(0);
    EXPECT_EQ(Ctrl->GetElementName(), u"IOUnit Key(" + Key->GetLabel() + u")")
        << "an unresolved key shows the identifier's own label";
    for (size_t Index = 0; Index < std::size(Cases); ++Index) {
        Ctrl->ClearSelection();
        Ctrl->SelectIndex(int32_t(Index) + 1);
        EXPECT_EQ(Ctrl->GetElementName().substr(0, std::u16string_view(Cases[Index].Type).size()),
                  UnicodeString(Cases[Index].Type));
    }
    // A port with its port object resolved shows that object's label.
    auto* Port = Ctrl->AddIdent(64, 3, 1, 1, static_cast<Bo_ns::IVAQEditObject*>(U(DeviceA, 3)));
    (void)Port;
    ShowIdents(DeviceA, int32_t(Ctrl->Idents.size()) - 1);
    EXPECT_EQ(Ctrl->GetElementName(), u"IOUnit Port(" + U(DeviceA, 3)->GetLabel() + u")");
}

TEST_F(OUnitTest, FamilyKindAndRegistration) {
    TTestOUnitController Member(nullptr, nullptr);
    EXPECT_TRUE(Member.IsControllerKind(EditCtrlOUnitBaseKind));
    EXPECT_EQ(Member.GetControllerKind(), EditCtrlOUnitBaseKind);
    ectest::TTestController Other(nullptr, nullptr, 0x0112006A);
    EXPECT_FALSE(Other.IsControllerKind(EditCtrlOUnitBaseKind));
    // The kind the key controller tests when units change.
    EXPECT_EQ(EditCtrlOUnitBaseKind, IOUnitControllerBaseKind);
    RegisterIOUnitsControllerClasses();
}

TEST_F(OUnitTest, LogicDestinationFollowsTheDevice) {
    EXPECT_EQ(Ctrl->GetDestLogicID(), nullptr);
    Ctrl->SetContext(DeviceA);
    ILogicID* First = Ctrl->GetDestLogicID();
    ASSERT_NE(First, nullptr);
    EXPECT_EQ(Ctrl->GetDestLogicID(), First);
    auto* Dest = static_cast<EC_ns::IVAQLogicTreeDest*>(Ctrl->GetInterface(EC_ns::IVAQLogicTreeDest::InterfaceID));
    ASSERT_NE(Dest, nullptr);
    EXPECT_EQ(Dest->GetLogicIDDest(), First);
    auto* Value = dynamic_cast<TLogicID*>(First);
    ASSERT_NE(Value, nullptr);
    EXPECT_EQ(Value->GetParent(), static_cast<Bo_ns::IBlockObject*>(DeviceA));
    Ctrl->SetContext(Block(U(DeviceA, 3)));
    EXPECT_NE(Ctrl->GetDestLogicID(), nullptr);
    Ctrl->SetContext(nullptr);
    EXPECT_EQ(Ctrl->GetDestLogicID(), nullptr);
}

} // namespace

} // namespace ounitbasetests
