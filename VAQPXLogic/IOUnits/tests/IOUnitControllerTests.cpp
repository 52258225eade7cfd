// Tests of the I/O unit controller over real units: the item rows of a unit and its sub-units with the carrier
// offsets, the objects of the rows, the located objects, the key authorisation display and the view set-up, the
// highlight, the drag check of parts and ports, drops, the end of edits, the actions and the kind.
#include "VAQPXLogic/IOUnits/tests/IOUnitCtrlTestSupport.h"

#include "HWDB/Core/HWDBQueriesIntf.h"
#include "Platform/CustomAction.h"
#include "TestSupport/LogCapture.h"
#include "VAQData/Properties/VAQPropertyManager.h"
#include "VAQPXLogic/IOUnits/EditControllerPXIOUnit.h"
#include "VAQPXLogic/IOUnits/IOUnitsControllerClasses.h"
#include "VAQPXLogic/Nodes/CtrlHWPartData.h"
#include "VAQPXLogic/PX/PXCtrlFactory.h"

#include <tuple>

namespace iounitcontrollertests {

namespace {

using namespace iounitctrltest;
using EC_ns::TVAQUnitDragCtrlObj;

// A row as (kind, unit id, item, tag).
using TRow = std::tuple<uint16_t, uint16_t, uint16_t, uint32_t>;

class IOUnitController : public IOUnitCtrlTest {
protected:
    void SetUp() override {
        IOUnitCtrlTest::SetUp();
        if (HasFatalFailure())
            return;
        Ctrl = Make(nullptr);
    }
    void TearDown() override {
        Ctrl.reset();
        IOUnitCtrlTest::TearDown();
    }
    std::unique_ptr<TEditControllerPXIOUnit> Make(EC_ns::TVAQEditCtrlBaseInit* Init) {
        auto Made = std::make_unique<TEditControllerPXIOUnit>(nullptr, Init);
        Made->Initialize();
        Made->SetEditMode(EC_ns::cmEdit);
        return Made;
    }
    std::vector<TRow> Rows() {
        std::vector<TRow> Out;
        for (int32_t Row = 0; Row < Ctrl->GetObjectCount(); ++Row) {
            auto* Ident = dynamic_cast<TBUnitItemIdent*>(Ctrl->GetObjectAt(Row));
            if (Ident == nullptr) {
                ADD_FAILURE() << "row " << Row << " is no identifier";
                continue;
            }
            Out.emplace_back(Ident->GetKind(), Ident->GetUnitID(), Ident->GetKey().PortOrItem,
                             Ctrl->GetRow(Row)->Entry.tag);
        }
        return Out;
    }
    TScriptedEditControl& Fake() {
        Ctrl->GetUnitEditCtrl(true);
        return *TScriptedEditControl::Current();
    }
    uint16_t FrameID() const { return static_cast<uint16_t>(Frame->GetUnitBlockID()); }

    std::unique_ptr<TEditControllerPXIOUnit> Ctrl;
};

std::vector<TRow> Items(uint16_t Kind, uint16_t Unit, std::initializer_list<uint16_t> Numbers) {
    std::vector<TRow> Out;
    for (uint16_t Number : Numbers)
        Out.emplace_back(Kind, Unit, Number, Number);
    return Out;
}

std::vector<TRow> Join(std::initializer_list<std::vector<TRow>> Parts) {
    std::vector<TRow> Out;
    for (const std::vector<TRow>& Part : Parts)
        Out.insert(Out.end(), Part.begin(), Part.end());
    return Out;
}

TEST_F(IOUnitController, RowsAreTheItemsOfTheUnitAndItsModulesOnTheCarrierShiftedByTheirPositions) {
    int Told = 0;
    Ctrl->OnItemTypesChanged = [&Told] { ++Told; };
    Ctrl->SetContext(Block(Frame));
    EXPECT_EQ(Ctrl->GetObjectCount(), 0) << "item types 0 list nothing";

    // Keys, then displays, then encoders: module 1's at their own numbers (displays and encoders 1 above them),
    // module 2's after them, all on the frame.
    Ctrl->SetItemTypes(IOUnitItemKeys | IOUnitItemDisplays | IOUnitItemEncoders);
    EXPECT_EQ(Told, 1);
    EXPECT_EQ(Rows(), Join({Items(2, 20, {1, 2, 3, 4, 5, 6}), Items(4, 20, {2, 3, 4, 5}), Items(8, 20, {2, 3, 4, 5})}));
    EXPECT_EQ(dynamic_cast<TBUnitItemIdent*>(Ctrl->GetObjectAt(0))->GetDeviceID(), 64);
    // The same mask again: no rebuild, no notice.
    const Bo_ns::IVAQEditObject* First = Ctrl->GetObjectAt(0);
    Ctrl->SetItemTypes(14);
    EXPECT_EQ(Told, 1);
    EXPECT_EQ(Ctrl->GetObjectAt(0), First);

    // A module shown on its own lists its items on its carrier, shifted.
    Ctrl->SetItemTypes(IOUnitItemKeys);
    Ctrl->SetContext(Block(Module(2)));
    EXPECT_EQ(Rows(), Items(2, 20, {4, 5, 6}));

    // A device without unit lists nothing (unlike the family's base); counting lists no rows.
    Ctrl->SetContext(Device);
    EXPECT_EQ(Ctrl->GetObjectCount(), 0);
    Bo_ns::TObjectsList Counted;
    Ctrl->SetItemTypes(14);
    EXPECT_EQ(Ctrl->FillIdentObjectsList(&Counted, Frame, true), 14u);
    EXPECT_TRUE(Counted.empty());
    // Into a list of the caller's: the list holds its identifiers, past the controller's next rebuild.
    EXPECT_EQ(Ctrl->FillIdentObjectsList(&Counted, Frame, false), 14u);
    ASSERT_EQ(Counted.size(), 14u);
    Ctrl->SetContext(Block(Frame));
    auto* Last = dynamic_cast<TBUnitItemIdent*>(Counted[13].GetEditObject());
    ASSERT_NE(Last, nullptr);
    EXPECT_EQ(Last->ToUnitAddr(), TUnitItemAddr(64, 20, 5));
}

TEST_F(IOUnitController, ItemNumbersOutsideTheItemRangeAreLeftOutNeverWrapped) {
    Hwinfo_ns::IHWInfo* Position = GetHWDBQueries().GetSubPart(Frame->GetPartInfo(), 2, Frame->GetModeBits());
    auto* Record = dynamic_cast<Bo_ns::TVAQPropertyManager*>(Position);
    ASSERT_NE(Record, nullptr);
    Ctrl->SetItemTypes(IOUnitItemKeys);
    struct TCase {
        int32_t Offset;
        std::vector<TRow> Expected;
        size_t LogLines;
    } Cases[] = {
        {-5, Items(2, 20, {1, 2, 3}), 1},
        {-1, Items(2, 20, {1, 2, 3, 1, 2}), 1},
        {65533, Items(2, 20, {1, 2, 3, 65534, 65535}), 1},
        {70000, Items(2, 20, {1, 2, 3}), 1},
        {3, Items(2, 20, {1, 2, 3, 4, 5, 6}), 0},
    };
    for (const TCase& Case : Cases) {
        Record->SetPropValue(u"KeyOffset", Case.Offset);
        vaqtest::TLogCapture Log(0x20F);
        Ctrl->SetContext(nullptr);
        Ctrl->SetContext(Block(Frame));
        EXPECT_EQ(Rows(), Case.Expected) << Case.Offset;
        EXPECT_EQ(Log.With(u"lie outside 1..65535").size(), Case.LogLines) << Case.Offset;
    }
    // A carrier position the frame's part has no record of: offset 0.
    Module(2)->SetComposition(9, 0, 20, 0);
    Ctrl->SetContext(nullptr);
    Ctrl->SetContext(Block(Frame));
    EXPECT_EQ(Rows(), Items(2, 20, {1, 2, 3, 1, 2, 3}));
}

TEST_F(IOUnitController, SubUnitListNamingMissingUnitsOrTheUnitItselfListsEachUnitOnce) {
    for (uint32_t ID : {20u, 99u, 21u, 0xFFFFu, 0x10000u})
        Frame->AddSubUnitID(ID);
    Ctrl->SetItemTypes(IOUnitItemKeys);
    Ctrl->SetContext(Block(Frame));
    EXPECT_EQ(Rows(), Items(2, 20, {1, 2, 3, 4, 5, 6}));
}

TEST_F(IOUnitController, RowObjectsWithoutItemGiveTheFamilysAnswer) {
    TIOUnit* Solo = AddUnit(ModuleType, 30);
    ASSERT_NE(Solo, nullptr);
    Ctrl->SetItemTypes(14);
    Ctrl->SetContext(Block(Solo));
    ASSERT_EQ(Ctrl->GetObjectCount(), 7);
    // The test module has no displays, encoders or keys of its own to show: every row resolves to nothing, and a
    // unit identifier still resolves to its unit.
    for (int32_t Row = 0; Row < Ctrl->GetObjectCount(); ++Row)
        EXPECT_EQ(Ctrl->EditObjectToPXObject(Ctrl->GetObjectAt(Row)), nullptr) << Row;
    TBUnitItemIdent UnitIdent(30, 0, TBUnitItemIdent::KindPort, nullptr, 64, false);
    EXPECT_EQ(Ctrl->EditObjectToPXObject(&UnitIdent), static_cast<IPXObject*>(Solo));
}

TEST_F(IOUnitController, LocateTakesKeysAndUnitsAndTheUnitAboveAChild) {
    Bo_ns::IVAQEditObject* Object = static_cast<Bo_ns::IVAQEditObject*>(Card);
    EXPECT_TRUE(Ctrl->LocateObject(Object));
    EXPECT_EQ(Object, static_cast<Bo_ns::IVAQEditObject*>(Card));
    // A child of a unit: its channel list.
    auto* Child = dynamic_cast<Bo_ns::IVAQEditObject*>(Card->GetChannels());
    ASSERT_NE(Child, nullptr);
    Object = Child;
    EXPECT_TRUE(Ctrl->LocateObject(Object));
    EXPECT_EQ(Object, static_cast<Bo_ns::IVAQEditObject*>(Card));
    // Anything else: the device.
    Object = static_cast<Bo_ns::IVAQEditObject*>(Device);
    EXPECT_FALSE(Ctrl->LocateObject(Object));
    EXPECT_EQ(Object, static_cast<Bo_ns::IVAQEditObject*>(Device));
}

TEST_F(IOUnitController, TheInitObjectSetsUpThePainterAndKeyAuthorisationTogglesItsModeBit) {
    TPainterViewControl View;
    TVAQEditCtrlInitIOUnit Init(&View, nullptr, 14);
    Init.PainterModes = 0x5;
    Ctrl = Make(&Init);
    Ctrl->SetViewControl(&View);
    EXPECT_EQ(Ctrl->GetItemTypes(), 14u);
    EXPECT_EQ(View.View.Selectable, 14u);
    EXPECT_EQ(View.View.Enabled, 0x835u);
    EXPECT_EQ(View.View.Active, 0x5u);
    EXPECT_EQ(View.View.Brush, std::make_pair(0x1000000u, 0xFF99CC66u));
    EXPECT_EQ(View.View.Pen, std::make_pair(0x1000000u, 0xFF999966u));
    EXPECT_EQ(View.View.EditMode, 1u);

    // The menu's check action: auto-check, its tick is the flag; the mode bit follows, the other bits stay.
    Platform::TCustomAction* Check = Ctrl->FindAction(120);
    ASSERT_NE(Check, nullptr);
    EXPECT_EQ(Check->Name, u"ECA_CHK_KEY_AUTH_STATE");
    EXPECT_EQ(Check->Caption, u"Show Key authorization");
    EXPECT_TRUE(Check->AutoCheck);
    EXPECT_FALSE(Check->Checked);
    Check->Execute();
    EXPECT_TRUE(Ctrl->GetKeyAuthShown());
    EXPECT_EQ(View.View.Active, 0x805u);
    Check->Execute();
    EXPECT_FALSE(Ctrl->GetKeyAuthShown());
    EXPECT_EQ(View.View.Active, 0x5u);
    // Without a sender action the action is not handled; without a view only the flag changes.
    EXPECT_FALSE(Ctrl->ExecuteAction(120, Ctrl->GetDragObject(120)));
    Ctrl->SetViewControl(nullptr);
    Ctrl->SetKeyAuthShown(true);
    EXPECT_TRUE(Ctrl->GetKeyAuthShown());
    EXPECT_EQ(View.View.Active, 0x5u);
    EXPECT_EQ(Ctrl->GetActionTypeName(120), u"Show Key authorization");
}

TEST_F(IOUnitController, HighlightsFireOnceAndEmptyAfterThePartDrops) {
    int Told = 0;
    Ctrl->OnHighlightChanged = [&Told] { ++Told; };
    Fake().Mount = {TUnitItemAddr(64, 3, 0), TUnitItemAddr(64, 1, 0)};
    Fake().Compatible = {TUnitItemAddr(64, 1, 2)};
    Ctrl->HighlightMountTargets(ModuleType, 0, u"MOUNT");
    EXPECT_EQ(Told, 1);
    EXPECT_EQ(Ctrl->GetHighlightUnits(), Fake().Mount);
    EXPECT_EQ(Fake().MountAsked, std::vector<uint32_t>{ModuleType});
    Ctrl->HighlightCompatibleUnits(TUnitItemAddr(64, 3, 1));
    EXPECT_EQ(Told, 2);
    EXPECT_EQ(Ctrl->GetHighlightUnits(), Fake().Compatible);
    for (int32_t Action : {101, 102}) {
        Ctrl->HighlightCompatibleUnits(TUnitItemAddr(64, 3, 1));
        const int Before = Told;
        Ctrl->ExecuteAction(Action, Ctrl->GetDragObject(Action));
        EXPECT_TRUE(Ctrl->GetHighlightUnits().empty()) << Action;
        EXPECT_EQ(Told, Before + 1) << Action;
    }
}

// A unit drag object of the controller with the sources and hit given.
class IOUnitDragCheck : public IOUnitController {
protected:
    void SetUp() override {
        IOUnitController::SetUp();
        if (HasFatalFailure())
            return;
        Part.PartID = ModuleType;
        Part.ModeID = 0;
        Drag = std::make_unique<TVAQUnitDragCtrlObj>(nullptr, Ctrl.get());
    }
    void Prepare(std::initializer_list<Bo_ns::IVAQEditObject*> Sources, Bo_ns::IVAQEditObject* Hit) {
        Drag->Reset();
        for (Bo_ns::IVAQEditObject* Source : Sources)
            Drag->AddDragSrcObj(Source);
        if (Hit != nullptr)
            Drag->GetDragHitObjs().push_back(Bo_ns::TListObject(Hit));
        Fake().Kinds.clear();
        Fake().Answers.clear();
        Fake().MountAsked.clear();
        Fake().CompatibleAsked.clear();
    }

    Px_ctrls::TCtrlHWPartData Part;
    TBUnitItemIdent PortA{3, 1, TBUnitItemIdent::KindPort, nullptr, 64, false};
    TBUnitItemIdent PortB{1, 2, TBUnitItemIdent::KindPort, nullptr, 64, false};
    TBUnitItemIdent UnitB{1, 0, TBUnitItemIdent::KindPort, nullptr, 64, false};
    std::unique_ptr<TVAQUnitDragCtrlObj> Drag;
};

TEST_F(IOUnitDragCheck, APartOverAHitAddsAndConnectsOnlyWhenTheEditControlAgrees) {
    for (const int32_t Answer : {EC_ns::uer_Accepted, EC_ns::uer_NotAccepted}) {
        Prepare({&Part}, &PortB);
        Drag->SetSrcAddr(TUnitItemAddr(64, 9, 9));
        Fake().Answers = {{EC_ns::uet_AddConnectPartAccept, Answer}};
        EXPECT_TRUE(Ctrl->CheckUnitDrag(*Drag));
        EXPECT_EQ(Fake().Kinds, std::vector<int32_t>{EC_ns::uet_AddConnectPartAccept});
        EXPECT_EQ(Drag->GetSrcAddr(), TUnitItemAddr());
        EXPECT_EQ(Drag->GetDstAddr(), PortB.ToUnitAddr());
        EXPECT_EQ(Drag->DstKind, 1);
        const bool Yes = Answer == EC_ns::uer_Accepted;
        EXPECT_EQ(Drag->EditType, Yes ? EC_ns::uet_AddConnectPart : EC_ns::uet_AddConnectPartAccept);
        EXPECT_EQ(Drag->ActionID, Yes ? 106 : 105);
        EXPECT_EQ(Drag->Accepted, Yes);
        EXPECT_EQ(Fake().MountAsked, std::vector<uint32_t>{ModuleType});
    }
    // Without a hit only the mount targets are shown.
    Prepare({&Part}, nullptr);
    EXPECT_TRUE(Ctrl->CheckUnitDrag(*Drag));
    EXPECT_TRUE(Fake().Kinds.empty());
    EXPECT_EQ(Fake().MountAsked, std::vector<uint32_t>{ModuleType});
    EXPECT_FALSE(Drag->Accepted);
}

TEST_F(IOUnitDragCheck, AConnectedPortOverAPortReconnectsAndOverAUnitDisconnects) {
    using namespace EC_ns;
    struct TCase {
        TBUnitItemIdent* Hit;
        int32_t SecondAnswer;
        std::vector<int32_t> Kinds;
        int32_t EditType, Action;
        bool Accepted;
        size_t CompatibleAsked;
    } Cases[] = {
        {&PortB, uer_Accepted, {uet_IsPortConnected, uet_ReConnectUnitAccept}, uet_ReConnectUnit, 107, true, 1},
        {&PortB, uer_NotAccepted, {uet_IsPortConnected, uet_ReConnectUnitAccept}, uet_ConnectUnitAccept, 105, false, 1},
        {&UnitB, uer_Accepted, {uet_IsPortConnected, uet_DisconnectUnitAccept}, uet_DisconnectUnit, 108, true, 2},
        {&UnitB,
         uer_NotAccepted,
         {uet_IsPortConnected, uet_DisconnectUnitAccept},
         uet_DisconnectUnitAccept,
         105,
         false,
         1},
    };
    for (const TCase& Case : Cases) {
        Prepare({&PortA}, Case.Hit);
        const bool ToPort = Case.Hit->IsPort();
        Fake().Answers = {{uet_IsPortConnected, uer_PortConnected},
                          {ToPort ? uet_ReConnectUnitAccept : uet_DisconnectUnitAccept, Case.SecondAnswer}};
        EXPECT_TRUE(Ctrl->CheckUnitDrag(*Drag));
        EXPECT_EQ(Fake().Kinds, Case.Kinds);
        EXPECT_EQ(Fake().Sources.back(), PortA.ToUnitAddr());
        EXPECT_EQ(Fake().Targets.back(), Case.Hit->ToUnitAddr());
        EXPECT_EQ(Drag->EditType, Case.EditType);
        EXPECT_EQ(Drag->ActionID, Case.Action);
        EXPECT_EQ(Drag->Accepted, Case.Accepted);
        EXPECT_EQ(Fake().CompatibleAsked.size(), Case.CompatibleAsked);
    }
    // A thousand hit objects: the first decides.
    Prepare({&PortA}, &PortB);
    for (int Hit = 0; Hit < 999; ++Hit)
        Drag->GetDragHitObjs().push_back(Bo_ns::TListObject(static_cast<Bo_ns::IVAQEditObject*>(&UnitB)));
    Fake().Answers = {{uet_IsPortConnected, uer_PortConnected}, {uet_ReConnectUnitAccept, uer_Accepted}};
    EXPECT_TRUE(Ctrl->CheckUnitDrag(*Drag));
    EXPECT_EQ(Drag->ActionID, 107);
    // A port without connection: asked once, not accepted.
    Prepare({&PortA}, &PortB);
    Fake().Answers = {{uet_IsPortConnected, uer_PortNotConnected}};
    EXPECT_TRUE(Ctrl->CheckUnitDrag(*Drag));
    EXPECT_EQ(Fake().Kinds, std::vector<int32_t>{uet_IsPortConnected});
    EXPECT_FALSE(Drag->Accepted);
}

TEST_F(IOUnitDragCheck, ManyOrNoSourcesAndOtherDragsAreLeftAsTheyAre) {
    Prepare({&PortA, &PortB}, &PortB);
    Drag->Accepted = true;
    Drag->EditResult = EC_ns::uer_Accepted;
    EXPECT_TRUE(Ctrl->CheckUnitDrag(*Drag));
    EXPECT_FALSE(Drag->Accepted);
    EXPECT_TRUE(Fake().Kinds.empty());
    Prepare({}, &PortB);
    EXPECT_FALSE(Ctrl->CheckUnitDrag(*Drag));
    // A port without a hit: no check.
    Prepare({&PortA}, nullptr);
    EXPECT_FALSE(Ctrl->CheckUnitDrag(*Drag));
    EXPECT_TRUE(Fake().Kinds.empty());
    // A plain drag object goes to the family's check: never accepted without sources.
    EC_ns::TVAQEditCtrlDragObject Plain(nullptr, Ctrl.get());
    Plain.Accepted = true;
    Ctrl->AcceptDrop(&Plain);
    EXPECT_FALSE(Plain.Accepted);
}

TEST_F(IOUnitDragCheck, ADropOnItsViewRunsTheDragObjectsActionForOneObjectOnly) {
    Prepare({&PortA}, nullptr);
    Drag->ActionID = 108;
    Fake().Answers = {{EC_ns::uet_DisconnectUnit, EC_ns::uer_Success}};
    Drag->EditType = EC_ns::uet_DisconnectUnit;
    Drag->TargetController = Ctrl.get();
    Ctrl->DoDrop(Drag.get());
    EXPECT_EQ(Fake().Kinds, std::vector<int32_t>{EC_ns::uet_DisconnectUnit});
    Prepare({&PortA, &PortB}, nullptr);
    Drag->ActionID = 108;
    Drag->TargetController = Ctrl.get();
    Ctrl->DoDrop(Drag.get());
    EXPECT_TRUE(Fake().Kinds.empty());
}

TEST_F(IOUnitController, AnEditThatChangedTheUnitsRebuildsTheRows) {
    Ctrl->SetItemTypes(IOUnitItemKeys);
    Ctrl->SetContext(Block(Frame));
    ASSERT_TRUE(Fake().EditStop);
    struct TCase {
        int32_t Kind, Result;
        bool Rebuilt;
    } Cases[] = {{4, 3, true},  {12, 3, true},  {16, 3, true}, {21, 3, true},
                 {24, 3, true}, {18, 3, false}, {4, 4, false}, {12, 1, false}};
    for (const TCase& Case : Cases) {
        const Bo_ns::IVAQEditObject* Before = Ctrl->GetObjectAt(0);
        Fake().EditStop(Case.Kind, Case.Result);
        EXPECT_EQ(Ctrl->GetObjectAt(0) != Before, Case.Rebuilt) << Case.Kind << "/" << Case.Result;
    }
    // A handler installed before stays.
    EXPECT_FALSE(Fake().InstallEditStopHandler([](int32_t, int32_t) {}));
}

TEST_F(IOUnitController, ActionsOptionsKindAndRegistration) {
    EXPECT_EQ(Ctrl->GetControllerKind(), 0x0112004Du);
    EXPECT_TRUE(Ctrl->IsControllerKind(EditCtrlOUnitBaseKind));
    EXPECT_EQ(Ctrl->GetPartViewKind(), 1);
    EXPECT_TRUE(Ctrl->GetOption(EC_ns::ecoOwnReferences));
    EXPECT_TRUE(Ctrl->IsActionOffered(100));
    EXPECT_TRUE(Ctrl->IsActionOffered(105));
    Platform::TCustomAction* Delete = Ctrl->FindAction(7);
    ASSERT_NE(Delete, nullptr);
    EXPECT_EQ(Delete->Name, u"ECA_IOUNIT_DELETE");
    EXPECT_EQ(Delete->Caption, u"Delete selected IOUnit");
    RegisterIOUnitsControllerClasses();
    std::unique_ptr<EC_ns::IVAQEditController> Made(
        TPXCtrlFactory::Instance().Create(nullptr, EditControllerPXIOUnitKind, nullptr));
    EXPECT_NE(dynamic_cast<TEditControllerPXIOUnit*>(Made.get()), nullptr);
}

TEST_F(IOUnitController, TheRemoteGoingAsSlaveIsForgotten) {
    auto Master = Make(nullptr);
    Ctrl->SetRmtEC(Master.get());
    ASSERT_EQ(Ctrl->GetRmtEC(), Master.get());
    // A slave that goes is forgotten as remote only when it is the remote.
    auto Other = Make(nullptr);
    Ctrl->AddSlave(Other.get());
    Ctrl->RemoveSlave(Other.get());
    EXPECT_EQ(Ctrl->GetRmtEC(), Master.get());
    Ctrl->AddSlave(Master.get());
    Ctrl->RemoveSlave(Master.get());
    EXPECT_EQ(Ctrl->GetRmtEC(), nullptr);
}

} // namespace

} // namespace iounitcontrollertests
