// Tests of the controller of a fixed processing's DSP functions: which function may be inserted, the insert and the
// drop of a function as one undo step, moves, the columns, the configure action and the edges of the data.
#include "VAQPXLogic/Audio/CtrlFixedProcFct.h"
#include "VAQPXLogic/Audio/tests/AudioControllerTestSupport.h"

#include <algorithm>

namespace fixedprocfctcontrollertests {

using namespace audiotest;
using Dspfunctions_ns::TDSPFunction;
using Dspfunctions_ns::TDSPFunctionPtr;
using Dspfunctions_ns::TDSPFunctionsInfo;
using EC_ns::ecaAdd;
using EC_ns::ecaInsert;

namespace {

constexpr uint8_t EQ = 10;
constexpr uint8_t Limiter = 12;
constexpr uint8_t Gate = 13;

class FixedProcFctTest : public AudioControllerTest {
protected:
    void SetUp() override {
        AudioControllerTest::SetUp();
        Port->Allowed = std::vector<int32_t>{EQ, Limiter};
        SetDeviceLimit(*Console, u"RESOURCE.MAX_FIXEDPROC_FKT", 6);
        Chains = Audio->GetFixedProcs();
        Chains->Clear();
        Fill(*Chains, 2, u"Chain");
        Chain = dynamic_cast<IFixedProc*>(Chains->GetByIndex(0));
        ASSERT_NE(Chain, nullptr);
        Functions = Chain->GetFunctions();
        Controller = Make<TEditControllerFixedProcFct>(TEditControllerFixedProcFct::Kind);
        ASSERT_NE(Controller, nullptr);
        Controller->SetContext(Block(Functions));
    }
    void TearDown() override {
        Controller.reset();
        AudioControllerTest::TearDown();
    }
    static TDSPFunctionPtr Entry(int32_t ID) { return TDSPFunctionsInfo::FindFunction(ID, 4); }
    // Appends functions of the types to the chain (the first chain when none is named), then lists them again.
    void AddFunctions(const std::vector<int>& Types, IFixedProc* Into = nullptr) {
        IBOBaseVector* Vector = (Into != nullptr ? Into : Chain)->GetFunctions();
        for (int Type : Types) {
            IBlockObject* Function = Vector->Add(Bo_ns::InvalidIndex);
            ASSERT_NE(Function, nullptr);
            dynamic_cast<Bo_ns::IVAQPropertyManager*>(Function)->SetPropValue(u"Type", static_cast<uint8_t>(Type));
        }
        Controller->UpdateObjectsList();
    }
    static std::vector<int> TypesOf(IFixedProc* Of) {
        std::vector<int> Out;
        IBOBaseVector* Vector = Of->GetFunctions();
        for (uint32_t I = 0; I < Vector->Size(); ++I)
            Out.push_back(
                dynamic_cast<Bo_ns::IVAQPropertyManager*>(Vector->GetByIndex(I))->GetPropValue<uint8_t>(u"Type"));
        return Out;
    }
    std::vector<int> Types() { return TypesOf(Chain); }
    // A drag from outside the list (the function palette) carrying the objects.
    std::unique_ptr<TVAQEditCtrlDragObject> DragOf(std::initializer_list<IVAQEditObject*> Objects, int32_t Row) {
        auto Drag = std::make_unique<TVAQEditCtrlDragObject>(nullptr, nullptr);
        for (IVAQEditObject* Object : Objects)
            Drag->AddDragSrcObj(Object);
        Drag->DropRow = Row;
        Controller->InitDragObject(Drag.get());
        return Drag;
    }
    static IVAQEditObject* AsObject(const TDSPFunctionPtr& Function) {
        return const_cast<TDSPFunction*>(Function.get());
    }

    IBOBaseVector* Chains = nullptr;
    IFixedProc* Chain = nullptr;
    IBOBaseVector* Functions = nullptr;
    std::unique_ptr<TEditControllerFixedProcFct> Controller;
};

} // namespace

// Which function may be inserted: one the device does not allow never, the function limit, the count per chain, the
// count per device (none for 0) and the exclusion by a function already in the chain; the Insert action and the drop
// acceptance answer the same.
TEST_F(FixedProcFctTest, InsertabilityFollowsTheDeviceTheChainAndTheExclusions) {
    struct TCase {
        const char* Name;
        std::vector<int> Here;  // the chain's functions
        std::vector<int> Other; // the device's other chain
        int32_t Limit;
        int32_t Function;
        bool Insertable;
    };
    const TCase Cases[] = {
        {"not allowed by the device, below every limit", {}, {}, 6, Gate, false},
        {"allowed, empty chain", {}, {}, 6, EQ, true},
        {"at the function limit", {EQ, EQ, EQ}, {}, 3, EQ, false},
        {"one below the function limit", {EQ, EQ, EQ}, {}, 4, EQ, true},
        {"fourth EQ of four per chain", {EQ, EQ, EQ}, {}, 6, EQ, true},
        {"fifth EQ of four per chain", {EQ, EQ, EQ, EQ}, {}, 6, EQ, false},
        {"no limit per device", {}, {EQ, EQ, EQ, EQ}, 6, EQ, true},
        {"three limiters in the device, three allowed", {Limiter}, {Limiter, Limiter}, 6, Limiter, false},
        {"two limiters in the device", {Limiter}, {Limiter}, 6, Limiter, true},
        {"excluded by the limiter in the chain", {Limiter}, {}, 6, EQ, false},
        {"a limiter in another chain excludes nothing here", {}, {Limiter}, 6, EQ, true},
    };
    auto* Other = dynamic_cast<IFixedProc*>(Chains->GetByIndex(1));
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        Functions->Clear();
        Other->GetFunctions()->Clear();
        SetDeviceLimit(*Console, u"RESOURCE.MAX_FIXEDPROC_FKT", Case.Limit);
        Controller->SetContext(nullptr);
        Controller->SetContext(Block(Functions));
        AddFunctions(Case.Here);
        AddFunctions(Case.Other, Other);
        TDSPFunctionPtr Function = Entry(Case.Function);
        ASSERT_TRUE(Function);
        EXPECT_EQ(Controller->IsInsertable(Function.get()), Case.Insertable);
        Controller->SetPendingFunction(Function);
        EXPECT_EQ(ActionEnabled(*Controller, ecaInsert), Case.Insertable);
        EXPECT_EQ(DragOf({AsObject(Function)}, 0)->Accepted, Case.Insertable);
    }
    Controller->SetPendingFunction(nullptr);
    EXPECT_FALSE(ActionEnabled(*Controller, ecaInsert)) << "nothing pending";
}

// Insert with nothing selected appends, with row 1 selected puts the new function at row 1, each with the pending
// function's type, the ids in the chain's order, as one undo step "Insert"; one undo takes the function and its type
// back.
TEST_F(FixedProcFctTest, InsertIsOneUndoStepAtTheSelectedRow) {
    AddFunctions({Gate, Gate});
    Controller->SetPendingFunction(Entry(EQ));
    IPXObject& ChainObject = *Chain->AsPXObject();
    const std::vector<uint8_t> Before = Bytes(ChainObject);
    const size_t Steps = UndoSteps();

    RunAction(*Controller, ecaInsert);
    EXPECT_EQ(Types(), (std::vector<int>{Gate, Gate, EQ}));
    std::vector<uint32_t> IDs;
    for (uint32_t I = 0; I < Functions->Size(); ++I)
        IDs.push_back(Functions->GetByIndex(I)->GetID());
    EXPECT_EQ(IDs, (std::vector<uint32_t>{0, 1, 2})) << "the ids in the chain's order";
    EXPECT_EQ(UndoSteps(), Steps + 1);
    EXPECT_EQ(LastUndoCaption(), u"Insert");
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Bytes(ChainObject), Before);

    Controller->UpdateObjectsList();
    SelectRows(*Controller, {1});
    RunAction(*Controller, ecaInsert);
    EXPECT_EQ(Types(), (std::vector<int>{Gate, EQ, Gate}));
    EXPECT_EQ(Controller->GetSelectedIndex(), 1) << "the new function";
    EXPECT_EQ(UndoSteps(), Steps + 1);
    EXPECT_EQ(LastUndoCaption(), u"Insert");
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Types(), (std::vector<int>{Gate, Gate}));
    EXPECT_EQ(Bytes(ChainObject), Before);
}

// The framework's Add by id stops at the function limit: at it nothing is added, below it one function in one step.
TEST_F(FixedProcFctTest, AddByIdStopsAtTheFunctionLimit) {
    SetDeviceLimit(*Console, u"RESOURCE.MAX_FIXEDPROC_FKT", 2);
    Controller->SetContext(nullptr);
    Controller->SetContext(Block(Functions));
    AddFunctions({Gate, Gate});
    EXPECT_FALSE(Controller->IsActionEnabled(ecaAdd));
    EXPECT_FALSE(Controller->ExecuteAction(ecaAdd, nullptr));
    EXPECT_EQ(Functions->Size(), 2u);
    Functions->Delete(Functions->GetByIndex(1));
    Controller->UpdateObjectsList();
    ASSERT_TRUE(Controller->IsActionEnabled(ecaAdd));
    const size_t Steps = UndoSteps();
    EXPECT_TRUE(Controller->ExecuteAction(ecaAdd, nullptr));
    EXPECT_EQ(Functions->Size(), 2u);
    EXPECT_EQ(UndoSteps(), Steps + 1);
}

// A table entry dropped on row 0 becomes the first function in one step "Insert"; an own row dragged moves; two
// entries, another object and an entry that left the table are refused and change nothing.
TEST_F(FixedProcFctTest, DropsInsertMoveOrAreRefused) {
    AddFunctions({Gate, Gate});
    const size_t Steps = UndoSteps();
    auto Drop = DragOf({AsObject(Entry(EQ))}, 0);
    ASSERT_TRUE(Drop->Accepted);
    EXPECT_TRUE(Controller->DoDrop(Drop.get()));
    EXPECT_EQ(Types(), (std::vector<int>{EQ, Gate, Gate}));
    EXPECT_EQ(UndoSteps(), Steps + 1);
    EXPECT_EQ(LastUndoCaption(), u"Insert");

    ASSERT_TRUE(DragRows(*Controller, {0}, 3));
    EXPECT_EQ(Types(), (std::vector<int>{Gate, Gate, EQ}));

    const std::vector<uint8_t> Before = Bytes(*Chain->AsPXObject());
    Bo_ns::TVAQEditObjectDummy Stranger(u"stranger", 1, 2);
    TDSPFunctionPtr Kept = Entry(Limiter);
    for (auto& Drag : {DragOf({AsObject(Entry(EQ)), AsObject(Kept)}, 0), DragOf({&Stranger}, 0), DragOf({}, 0)}) {
        EXPECT_FALSE(Drag->Accepted);
        EXPECT_FALSE(Controller->DoDrop(Drag.get()));
    }
    TDSPFunctionsInfo::Clear();
    auto Gone = DragOf({AsObject(Kept)}, 0);
    EXPECT_FALSE(Gone->Accepted);
    EXPECT_FALSE(Controller->DoDrop(Gone.get()));
    EXPECT_EQ(Bytes(*Chain->AsPXObject()), Before);
}

// The columns: the type's text, the entry's ticks ("0" unknown) and its icon (-1 unknown); another device lists its
// own allowed functions and mask.
TEST_F(FixedProcFctTest, ColumnsAndTheDevicesAllowedFunctions) {
    AddFunctions({EQ, 99});
    ASSERT_EQ(Controller->GetObjectCount(), 2);
    IVAQEditObject* Known = Controller->GetObjectAt(0);
    IVAQEditObject* Unknown = Controller->GetObjectAt(1);
    EXPECT_EQ(Controller->GetCellText(Known, 0), u"EQ");
    EXPECT_EQ(Controller->GetCellText(Known, 1), u"120");
    EXPECT_EQ(Controller->GetCellText(Known, 2), u"");
    EXPECT_EQ(Controller->GetCellText(Unknown, 1), u"0");
    EXPECT_EQ(Controller->GetIndexHook(Known, 0), 7);
    EXPECT_EQ(Controller->GetIndexHook(Known, 1), -1);
    EXPECT_EQ(Controller->GetIndexHook(Unknown, 0), -1);
    EXPECT_EQ(Controller->GetElementName(), u"Fixed Proc. Function");
    EXPECT_EQ(Controller->GetDSPPluginMask(), 4u);
    EXPECT_EQ(Controller->GetAllowedFunctions().size(), 2u);

    auto* Device = dynamic_cast<TBaseDevice*>(Manager->NewDevice(7));
    ASSERT_NE(Device, nullptr);
    IBOBaseVector* OtherChains = Device->GetDeviceAudio()->GetFixedProcs();
    Fill(*OtherChains, 1, u"Other");
    Port->Allowed = std::vector<int32_t>{Gate};
    Controller->SetContext(Block(dynamic_cast<IFixedProc*>(OtherChains->GetByIndex(0))->GetFunctions()));
    Bo_ns::TObjectsList Own;
    Device->ListAllowedFixedProcessings(Own);
    ASSERT_EQ(Controller->GetAllowedFunctions().size(), Own.size());
    for (size_t I = 0; I < Own.size(); ++I)
        EXPECT_EQ(Controller->GetAllowedFunctions()[I].tag, Own[I].tag);
    EXPECT_EQ(int32_t(Controller->GetDSPPluginMask()), Device->GetDSPFitter()->GetDSPPluginMask());
}

// Configure (by the action or a double click) on one row is handled with result 1, changes nothing and leaves no
// undo step; the host hears of it. With two rows selected it is off.
TEST_F(FixedProcFctTest, ConfigureChangesNothingAndLeavesNoStep) {
    AddFunctions({EQ, Gate});
    std::vector<uint8_t> States;
    Controller->OnActionState = [&States](TVAQEditControllerBase*, TVAQEditCtrlDragObject*, uint8_t State,
                                          int32_t ActionID) {
        if (ActionID == TEditControllerFixedProcFct::ConfigureAction)
            States.push_back(State);
    };
    const std::vector<uint8_t> Before = Bytes(*Chain->AsPXObject());
    const size_t Steps = UndoSteps();
    SelectRows(*Controller, {1});
    ASSERT_TRUE(ActionEnabled(*Controller, TEditControllerFixedProcFct::ConfigureAction));
    EXPECT_TRUE(Controller->ExecuteAction(TEditControllerFixedProcFct::ConfigureAction, nullptr));
    RunAction(*Controller, TEditControllerFixedProcFct::ConfigureAction);
    Controller->DoRowDblClick(0, 0);
    EXPECT_EQ(std::count(States.begin(), States.end(), uint8_t(EC_ns::eatActionSucceded)), 3);
    EXPECT_EQ(UndoSteps(), Steps);
    EXPECT_EQ(Bytes(*Chain->AsPXObject()), Before);
    EXPECT_EQ(Controller->GetActionTypeName(TEditControllerFixedProcFct::ConfigureAction), u"Configure ...");

    SelectRows(*Controller, {0, 1});
    EXPECT_FALSE(ActionEnabled(*Controller, TEditControllerFixedProcFct::ConfigureAction));
    States.clear();
    Controller->DoRowDblClick(0, 0);
    Controller->DoRowDblClick(-1, 0);
    EXPECT_TRUE(States.empty());
}

// The edges of the data: types 0 and 255, a mask the table has no entries for, allowed lists of 1,000 ids and of
// none, a chain of 100 functions; each gives defined rows and refusals.
TEST_F(FixedProcFctTest, EdgesOfTheDataGiveDefinedRowsAndRefusals) {
    AddFunctions({0, 255});
    for (int32_t Row : {0, 1}) {
        IVAQEditObject* Object = Controller->GetObjectAt(Row);
        EXPECT_FALSE(Controller->GetCellText(Object, 0).empty()) << Row;
        EXPECT_EQ(Controller->GetCellText(Object, 1), u"0") << Row;
        EXPECT_EQ(Controller->GetIndexHook(Object, 0), -1) << Row;
    }

    // A DSP generation the table holds nothing of: no row has an entry, nothing is insertable.
    TDSPFunctionsInfo::ReadIniText("[EQGen21]\r\nLabel=EQ\r\nFunctionID=10\r\nDSPMask=8\r\nMaxPerProc=4\r\n");
    AddFunctions({EQ});
    EXPECT_EQ(Controller->GetCellText(Controller->GetObjectAt(2), 1), u"0");
    EXPECT_EQ(Controller->GetIndexHook(Controller->GetObjectAt(2), 0), -1);
    EXPECT_FALSE(Controller->IsInsertable(TDSPFunctionsInfo::FindFunction(EQ, 8).get()));
    TDSPFunctionsInfo::ReadIniText(FunctionTableText());

    struct TAllowed {
        const char* Name;
        std::vector<int32_t> IDs;
        bool EQAllowed;
    };
    std::vector<int32_t> Thousand(1000);
    for (int32_t I = 0; I < 1000; ++I)
        Thousand[size_t(I)] = 1000 - I;
    for (const TAllowed& Case : {TAllowed{"1,000 ids", Thousand, true}, TAllowed{"none", {}, false}}) {
        SCOPED_TRACE(Case.Name);
        Functions->Clear();
        Port->Allowed = Case.IDs;
        Controller->SetContext(nullptr);
        Controller->SetContext(Block(Functions));
        EXPECT_EQ(Controller->GetAllowedFunctions().size(), Case.IDs.size());
        EXPECT_EQ(Controller->IsInsertable(Entry(EQ).get()), Case.EQAllowed);
    }

    Port->Allowed = std::vector<int32_t>{EQ, Limiter};
    SetDeviceLimit(*Console, u"RESOURCE.MAX_FIXEDPROC_FKT", 100);
    Controller->SetContext(nullptr);
    Controller->SetContext(Block(Functions));
    for (int I = 0; I < 100; ++I)
        AddFunctions({Gate});
    EXPECT_EQ(Controller->GetObjectCount(), 100);
    EXPECT_EQ(Controller->GetCellText(Controller->GetObjectAt(99), 1), u"40");
    EXPECT_FALSE(Controller->IsInsertable(Entry(EQ).get())) << "at the limit";
    EXPECT_FALSE(Controller->IsActionEnabled(ecaAdd));
}

} // namespace fixedprocfctcontrollertests
