// Tests of the controllers' actions: states seen by master and slave, forwarding, undo steps and their titles,
// property writes, parameters, enabling and the action list, and the faults of throwing or self-destroying handlers.
#include "Platform/Format.h"
#include "TestSupport/LogCapture.h"
#include "TestSupport/TestWatchdog.h"
#include "VAQPXLogic/Framework/ActionParamTypes.h"
#include "VAQPXLogic/Framework/ECFactory.h"
#include "VAQPXLogic/Framework/tests/ECTestSupport.h"

#include <thread>

namespace Pxd_ns {
class TAudioID;
class TLogicID;
} // namespace Pxd_ns

namespace ecactiontests {

using namespace ectest;

TEST_F(ControllerTest, ActionStatesAreSeenByMasterAndSlaveInOrder) {
    struct TCase {
        const char* Name;
        int32_t ActionID;
        int Behaviour; // 0 handled and succeeds, 1 handled and fails, 2 refused by the hook, 3 nobody handles it
        bool Result;
        std::vector<uint8_t> States;
    };
    const TCase Cases[] = {
        {"handled", 100, 0, true, {1, 2, 3, 6}},
        {"failed", 100, 1, false, {1, 2, 5, 6}},
        {"refused", 100, 2, false, {1, 7, 6}},
        {"unknown", 120, 3, false, {1, 2, 4, 6}},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        TTestController Master;
        TTestController Slave;
        ASSERT_TRUE(TVAQEditControllerBase::SetSlaveFlags(&Master, &Slave, true, surSelection));
        Master.Handler = [&](int32_t ID, TVAQEditCtrlDragObject*, bool& Handled) {
            Handled = ID == 100;
            return Case.Behaviour == 0;
        };
        if (Case.Behaviour == 2)
            Master.OnBeginAction = [](TVAQEditControllerBase*, int32_t, TVAQEditCtrlDragObject*) { return false; };
        // The parameters carry the answer from the outcome on (a stale one is overwritten); Done sees it too.
        TVAQEditCtrlDragObject* Params = Master.GetDragObject(Case.ActionID);
        Params->Result = !Case.Result;
        std::vector<std::pair<uint8_t, bool>> Seen;
        Master.OnActionState = [&](TVAQEditControllerBase*, TVAQEditCtrlDragObject* Parameters, uint8_t State,
                                   int32_t) { Seen.emplace_back(State, Parameters->Result); };
        EXPECT_EQ(Master.ExecuteAction(Case.ActionID, Params), Case.Result);
        ASSERT_GE(Seen.size(), 2u);
        EXPECT_EQ(Seen.back(), std::make_pair(uint8_t(eatActionDone), Case.Result));
        EXPECT_EQ(Seen[Seen.size() - 2].second, Case.Result) << "the outcome (or the stop) already carries it";
        EXPECT_EQ(Master.States(Case.ActionID, &Master), Case.States);
        EXPECT_EQ(Slave.States(Case.ActionID, &Master), Case.States) << "the slave hears the master's states";
        EXPECT_FALSE(Master.IsExecutingAction(0));
    }
}

TEST_F(ControllerTest, UnhandledActionsGoToASlaveTakingForwardedActionsWithTheSameParameters) {
    TTestController Master, Plain, Inner, Taker;
    TVAQEditControllerBase::SetSlaveFlags(&Master, &Plain, true, surSelection);
    TVAQEditControllerBase::SetSlaveFlags(&Plain, &Taker, true, surExecActions); // a slave of a slave
    TVAQEditControllerBase::SetSlaveFlags(&Master, &Inner, true, surSelection);
    TVAQEditCtrlDragObject* Params = Master.GetDragObject(130);
    Params->SetParameter(u"Value", int32_t(7));
    TVAQEditCtrlDragObject* Seen = nullptr;
    Taker.Handler = [&](int32_t ID, TVAQEditCtrlDragObject* P, bool& Handled) {
        Handled = ID == 130;
        Seen = P;
        return true;
    };
    EXPECT_TRUE(Master.ExecuteAction(130, Params));
    EXPECT_EQ(Seen, Params);
    EXPECT_EQ(Seen->GetParameter<int32_t>(u"value"), 7);
    EXPECT_EQ(Master.States(130, &Master), (std::vector<uint8_t>{1, 2, 3, 6}));
    EXPECT_EQ(Taker.States(130, &Taker), (std::vector<uint8_t>{1, 2, 3, 6}));
    // A slave without the flag does not take it.
    TTestController Lone, NoTaker;
    TVAQEditControllerBase::SetSlaveFlags(&Lone, &NoTaker, true, surSelection);
    NoTaker.Handler = Taker.Handler;
    EXPECT_FALSE(Lone.ExecuteAction(130, nullptr));
}

TEST_F(ControllerTest, IdsOutsideTheSetAreRefusedAndRunningActionsAreKnown) {
    TTestController C;
    for (int32_t ID : {-1, 256, 1000})
        EXPECT_FALSE(C.ExecuteAction(ID, nullptr)) << ID;
    EXPECT_TRUE(C.Notices.empty());
    bool During = false, DuringAny = false, Other = true;
    C.Handler = [&](int32_t, TVAQEditCtrlDragObject*, bool& Handled) {
        Handled = true;
        During = C.IsExecutingAction(140);
        DuringAny = C.IsExecutingAction(0);
        Other = C.IsExecutingAction(141);
        return true;
    };
    EXPECT_TRUE(C.ExecuteAction(140, nullptr));
    EXPECT_TRUE(During);
    EXPECT_TRUE(DuringAny);
    EXPECT_FALSE(Other);
    EXPECT_FALSE(C.IsExecutingAction(140));
    TTestController Typed(nullptr, nullptr, 0x01120065);
    EXPECT_EQ(Typed.GetUniqueActionID(7), 0x00650007u);
}

TEST_F(ControllerTest, UndoSetActionsMakeOneStepTitledByTheirTypeName) {
    TProjectRoot Root;
    auto C = MakeController(Root);
    const std::pair<int32_t, const char16_t*> Titles[] = {{1, u"Add"},
                                                          {2, u"Insert"},
                                                          {4, u"Copy/Paste"},
                                                          {6, u"Replace"},
                                                          {7, u"Delete"},
                                                          {8, u"Rename"},
                                                          {58, u"Change Property"},
                                                          {59, u"Change Property"},
                                                          {100, u"Unkown ActionType(100) from TestCtrl"}};
    for (const auto& [ID, Title] : Titles)
        EXPECT_EQ(C->GetActionTypeName(ID), UnicodeString(Title)) << ID;

    C->Handler = [&](int32_t ID, TVAQEditCtrlDragObject*, bool& Handled) {
        Handled = true;
        Root.Undo->SaveObject(Root.At(0), u"Set", u"Gain", u"5");
        Root.Undo->SaveObject(Root.At(1), u"Set", u"Gain", u"5");
        Root.At(0)->Gain = 5;
        Root.At(1)->Gain = 5;
        return true;
    };
    EXPECT_TRUE(C->ExecuteAction(100, nullptr));
    EXPECT_EQ(StepCount(Root), 1u);
    EXPECT_EQ(LastStepName(Root), u"Unkown ActionType(100) from TestCtrl");
    EXPECT_EQ(C->AfterUndoSteps, std::vector<int32_t>{100});
    EXPECT_TRUE(Root.Undo->Undo());
    EXPECT_EQ(Root.At(0)->Gain, 0);
    EXPECT_EQ(Root.At(1)->Gain, 0);
    // An action outside the undo set opens no step.
    EXPECT_TRUE(C->ExecuteAction(110, nullptr));
    EXPECT_TRUE(Root.Undo->IsIdle());
    EXPECT_EQ(StepCount(Root), 0u);
}

TEST_F(ControllerTest, SetPropertyWritesTheSelectedObjectsAsOneUndoStep) {
    TProjectRoot Root;
    auto C = MakeController(Root);
    ASSERT_EQ(C->GetObjectCount(), 3);
    C->SetSelectionIndices({0, 2}, {}, true);
    EXPECT_TRUE(TVAQEditControllerBase::SetProperty<int32_t>(C.get(), -12, u"Gain", nullptr, u"-12"));
    EXPECT_EQ(Root.At(0)->Gain, -12);
    EXPECT_EQ(Root.At(1)->Gain, 0);
    EXPECT_EQ(Root.At(2)->Gain, -12);
    EXPECT_EQ(StepCount(Root), 1u);
    EXPECT_EQ(LastStepName(Root), u"Change Property");
    TVAQEditCtrlDragObject* Params = C->GetDragObject(ecaSetProperty);
    (void)Params;

    EXPECT_TRUE(TVAQEditControllerBase::SetProperty<uint8_t>(C.get(), 200, u"Level"));
    EXPECT_TRUE(TVAQEditControllerBase::SetProperty<uint16_t>(C.get(), 60000, u"Word"));
    EXPECT_TRUE(TVAQEditControllerBase::SetProperty<uint32_t>(C.get(), 0xDEADBEEF, u"Mask"));
    EXPECT_TRUE(TVAQEditControllerBase::SetProperty<char>(C.get(), 'A', u"Sign"));
    EXPECT_TRUE(TVAQEditControllerBase::SetProperty<bool>(C.get(), true, u"Level"));
    EXPECT_EQ(Root.At(2)->Level, 1);
    EXPECT_EQ(Root.At(2)->Word, 60000);
    EXPECT_EQ(Root.At(2)->Mask, 0xDEADBEEFu);
    EXPECT_EQ(Root.At(2)->Sign, 'A');
    EXPECT_EQ(StepCount(Root), 6u);
    // The last step is undone byte for byte.
    EXPECT_TRUE(Root.Undo->Undo());
    EXPECT_EQ(Root.At(2)->Level, 200);

    // Refused while the option flag is set: nothing written, no step.
    C->SetOptionFlag(1);
    EXPECT_FALSE(TVAQEditControllerBase::SetProperty<int32_t>(C.get(), 99, u"Gain"));
    C->SetOptionFlag(0);
    EXPECT_EQ(Root.At(0)->Gain, -12);
    // A missing property, action 58 without parameters, no controller: false and no step.
    EXPECT_FALSE(TVAQEditControllerBase::SetProperty<int32_t>(C.get(), 1, u"NoSuchProperty"));
    EXPECT_FALSE(C->ExecuteAction(ecaSetProperty, nullptr));
    EXPECT_FALSE(TVAQEditControllerBase::SetProperty<int32_t>(nullptr, 1, u"Gain"));
    EXPECT_EQ(StepCount(Root), 5u);
    EXPECT_TRUE(Root.Undo->IsIdle());
}

TEST_F(ControllerTest, PropertyTextsOfTheSelection) {
    TProjectRoot Root;
    auto C = MakeController(Root);
    EXPECT_EQ(C->GetPropertyLabelText(u"Gain", true), u"");
    EXPECT_EQ(GetSelectedPropertyText(C.get(), u"Gain"), u"");
    Root.At(0)->Gain = 4;
    Root.At(1)->Gain = 4;
    Root.At(2)->Gain = 9;
    C->SetSelectionIndices({0, 1}, {}, false);
    EXPECT_EQ(C->GetPropertyLabelText(u"Gain", true), u"4");
    C->SetSelectionIndices({0, 1, 2}, {0, 1}, false);
    EXPECT_EQ(C->GetPropertyLabelText(u"Gain", true), u"4(Not unique!)");
    EXPECT_EQ(C->GetPropertyLabelText(u"Gain", false), u"4");
    EXPECT_EQ(GetSelectedPropertyText(C.get(), u"Gain"), u"4");
    EXPECT_EQ(GetSelectedPropertyText(C.get(), u"Missing"), u"2147483647");
    EXPECT_EQ(GetSelectedPropertyObject(C.get(), u"Missing"), nullptr);
}

TEST_F(ControllerTest, AThrowingHandlerLeavesNothingOpen) {
    vaqtest::TLogCapture Log(0x10000006);
    TProjectRoot Root;
    auto C = MakeController(Root);
    TTestController Slave;
    TVAQEditControllerBase::SetSlaveFlags(C.get(), &Slave, true, surSelection);
    C->Handler = [&](int32_t, TVAQEditCtrlDragObject*, bool& Handled) -> bool {
        Handled = true;
        Root.Undo->SaveObject(Root.At(0), u"Set", u"Gain", u"3");
        Root.At(0)->Gain = 3;
        C->LockGUI();
        C->LockGUI();
        throw std::runtime_error("handler broke");
    };
    EXPECT_FALSE(C->ExecuteAction(100, nullptr));
    EXPECT_EQ(C->States(100, C.get()), (std::vector<uint8_t>{1, 2, 5, 6}));
    EXPECT_EQ(Slave.States(100, C.get()), (std::vector<uint8_t>{1, 2, 5, 6}));
    EXPECT_EQ(Root.At(0)->Gain, 0) << "the open step was undone";
    EXPECT_TRUE(Root.Undo->IsIdle());
    EXPECT_EQ(StepCount(Root), 0u);
    EXPECT_FALSE(C->IsGUILocked());
    EXPECT_FALSE(C->IsExecutingAction(0));
    EXPECT_FALSE(Log.With(u"handler broke").empty());
}

TEST_F(ControllerTest, DestroyFromAStateHookWaitsForTheOutermostAction) {
    TVAQECFactory Factory;
    Factory.RegisterKind(0x01120001, [](IVAQEC_Container* Container, TVAQEditCtrlBaseInit* Init) {
        return new TTestController(Container, Init);
    });
    TVAQECContainerBase Container;
    auto* C = dynamic_cast<TTestController*>(Factory.Create(&Container, 0x01120001, nullptr));
    ASSERT_NE(C, nullptr);
    bool Destroyed = false;
    std::vector<uint8_t> SeenBeforeEnd;
    C->OnDestroyed = [&] { Destroyed = true; };
    C->Handler = [&](int32_t ID, TVAQEditCtrlDragObject*, bool& Handled) {
        Handled = true;
        if (ID == 150)
            C->ExecuteAction(151, nullptr); // nested
        return true;
    };
    C->OnState = [&](int32_t ID, uint8_t State) {
        if (ID == 151 && State == eatActionSucceded)
            Factory.Destroy(&Container, C);
        if (ID == 150)
            SeenBeforeEnd.push_back(State);
    };
    EXPECT_TRUE(C->ExecuteAction(150, nullptr));
    EXPECT_TRUE(Destroyed);
    EXPECT_EQ(SeenBeforeEnd, (std::vector<uint8_t>{1, 2, 3, 6})) << "the outer action ran to its end";
    EXPECT_TRUE(Container.GetControllers().empty());
}

TEST_F(ControllerTest, ParametersAreTypedAndStoredUnderTheUpperCasedName) {
    TTestController C;
    TVAQEditCtrlDragObject* P = C.GetDragObject(ecaSetProperty);
    TVAQEditObjectDummy Dummy(u"Target", 0, 0);
    IVAQClass* Object = &Dummy;
    EXPECT_TRUE(P->SetParameter(u"Byte", uint8_t(250)));
    EXPECT_TRUE(P->SetParameter(u"Small", int8_t(-5)));
    EXPECT_TRUE(P->SetParameter(u"Int", int32_t(-70000)));
    EXPECT_TRUE(P->SetParameter(u"UInt", uint32_t(70000)));
    EXPECT_TRUE(P->SetParameter(u"Flag", true));
    EXPECT_TRUE(P->SetParameter(u"Text", UnicodeString(u"Fader \u00E9")));
    EXPECT_TRUE(P->SetParameter(u"Empty", UnicodeString()));
    EXPECT_TRUE(P->SetParameter(u"Object", Object));
    EXPECT_TRUE(P->SetParameter(u"ConstObject", static_cast<const IVAQClass*>(Object)));
    EXPECT_EQ(P->GetParameter<int>(u"byte"), 250);
    EXPECT_EQ(P->GetParameter<int>(u"SMALL"), -5);
    EXPECT_EQ(P->GetParameter<int>(u"Int"), -70000);
    EXPECT_EQ(P->GetParameter<int>(u"UInt"), 70000);
    EXPECT_TRUE(P->GetParameter<bool>(u"Flag"));
    EXPECT_EQ(P->GetParameter<UnicodeString>(u"Text"), u"Fader \u00E9");
    EXPECT_TRUE(P->HasProperty(u"EMPTY"));
    EXPECT_EQ(P->GetParameter<UnicodeString>(u"Empty"), u"");
    EXPECT_EQ(P->GetParameter<IVAQClass*>(u"object"), Object);
    EXPECT_EQ(P->GetParameter<IVAQClass*>(u"ConstObject"), Object);
    EXPECT_EQ(P->GetParameters()->FindProperty(u"byte", false)->GetDescription().GetName(), u"BYTE")
        << "names are upper-cased";
    // Another type replaces the parameter.
    EXPECT_TRUE(P->SetParameter(u"Int", UnicodeString(u"now text")));
    EXPECT_EQ(P->GetParameter<UnicodeString>(u"Int"), u"now text");
    // Bad names.
    EXPECT_FALSE(P->SetParameter(u"", int32_t(1)));
    const UnicodeString Long(10000, u'n');
    EXPECT_TRUE(P->SetParameter(Long, int32_t(3)));
    EXPECT_EQ(P->GetParameter<int>(Long), 3);
    EXPECT_EQ(P->GetParameter<int>(u"Missing"), 0);
    EXPECT_EQ(P->GetParameter<UnicodeString>(u"Missing"), u"");
    // Reset empties the parameters.
    P->Reset();
    EXPECT_EQ(P->GetParameterCount(), 0u);
    EXPECT_FALSE(P->HasProperty(u"Byte"));
    EXPECT_FALSE(P->HasProperty(u"Object"));
}

TEST_F(ControllerTest, OwnedSourcesAndTheEndOfADrag) {
    TProjectRoot Root;
    auto C = MakeController(Root);
    C->SelectAll(false);
    TVAQEditCtrlDragObject* P = C->GetDragObject(54);
    EXPECT_EQ(P->GetDragSrcObjs().size(), 3u);
    EXPECT_EQ(P->SourceController, C.get());
    P->SetParameter(u"Value", int32_t(1));
    P->SetFlags(edfClearSourcesOnly, true);
    P->Finished();
    EXPECT_TRUE(P->GetDragSrcObjs().empty());
    EXPECT_TRUE(P->HasProperty(u"Value")) << "flag 8 clears only the sources";
    P->SetFlags(edfClearSourcesOnly, false);
    P->Finished();
    EXPECT_FALSE(P->HasProperty(u"Value"));
    // Flag 1: sources are private copies; a dummy can be copied.
    if (!GetClassBroker()->IsRegistered(&ClassID_TVAQEditObjectDummy))
        GetClassBroker()->Register(&ClassID_TVAQEditObjectDummy, &TVAQEditObjectDummy::Create,
                                   TVAQEditObjectDummy::ClassName, nullptr);
    TVAQEditObjectDummy Dummy(u"Row", 1, 2);
    P->SetFlags(edfOwnSources, true);
    P->AddDragSrcObj(&Dummy);
    ASSERT_EQ(P->GetDragSrcObjs().size(), 1u);
    EXPECT_NE(P->GetDragSrcObjs()[0].GetEditObject(), &Dummy);
    EXPECT_EQ(P->GetDragSrcObjs()[0].GetEditObject()->GetLabel(), u"Row");
    P->ClearDragSrcObjs();
    EXPECT_TRUE(P->GetDragSrcObjs().empty());
}

TEST(ActionParamTypes, RegisteredOnceFromSeveralThreadsFirstEntryKept) {
    vaqtest::TWatchdog Watchdog;
    std::vector<std::thread> Threads;
    for (int I = 0; I < 4; ++I)
        Threads.emplace_back([] { RegisterActionParamTypes(); });
    for (std::thread& T : Threads)
        T.join();
    RegisterActionParamTypes();
    EXPECT_EQ(GetActionParamTypeNameCount(), 15u);
    const TParamDesc4Type* Const = FindActionParamType(typeid(const IVAQClass*));
    ASSERT_NE(Const, nullptr);
    EXPECT_EQ(std::u16string(Const->Name), u"VAQClassPtr");
    EXPECT_EQ(std::u16string(FindActionParamType(typeid(UnicodeString))->Name), u"String");
    EXPECT_EQ(FindActionParamType(typeid(long double)), nullptr);
}

TEST_F(ControllerTest, EnablingTheActionListAndItsHandlers) {
    TProjectRoot Root;
    auto C = MakeController(Root);
    for (int32_t ID : {8, 58, 59})
        EXPECT_FALSE(C->IsActionEnabled(ID)) << "needs a selection: " << ID;
    EXPECT_TRUE(C->IsActionEnabled(ecaAdd));
    EXPECT_FALSE(C->IsActionEnabled(ecaPaste));
    EXPECT_FALSE(C->IsActionEnabled(300));
    C->SelectIndex(1);
    for (int32_t ID : {8, 58, 59})
        EXPECT_TRUE(C->IsActionEnabled(ID)) << ID;
    C->OnIsActionEnabled = [](TVAQEditControllerBase*, int32_t ID, bool Enabled) { return ID == 58 ? false : Enabled; };
    EXPECT_FALSE(C->IsActionEnabled(58)) << "the user hook has the last word";
    C->OnIsActionEnabled = nullptr;

    bool LockedInside = false;
    C->Handler = [&](int32_t ID, TVAQEditCtrlDragObject*, bool& Handled) {
        Handled = ID == 160;
        LockedInside = C->IsGUILocked();
        return true;
    };
    Platform::TCustomAction* Action = C->AddAction(160, u"ECA_TEST", u"Test");
    ASSERT_NE(Action, nullptr);
    EXPECT_EQ(Action->Tag, 160);
    C->SetActionSet(C->EnabledActions(), {160});
    Platform::TCustomAction* Paste = C->AddAction(ecaPaste, u"ECA_PASTE", u"Paste");
    Platform::TCustomAction* Nav =
        C->AddAction(161, u"ECA_NAV", u"Navigate", [&](Platform::TCustomAction* S) { C->OnActionExecuteNavigate(S); });
    C->SetActionSet(C->EnabledActions(), {161});
    C->UpdateActions();
    EXPECT_TRUE(Action->Enabled);
    EXPECT_FALSE(Paste->Enabled);
    EXPECT_TRUE(Action->Execute());
    EXPECT_TRUE(LockedInside) << "the default handler locks the GUI around the action";
    EXPECT_FALSE(C->IsGUILocked());
    EXPECT_EQ(C->States(160, C.get()), (std::vector<uint8_t>{1, 2, 3, 6}));

    // Paste shows what the clipboard holds.
    C->ExecuteAction(ecaCopy, nullptr);
    C->SetActionSet(C->EnabledActions(), {ecaPaste});
    C->UpdateActions();
    EXPECT_EQ(Paste->Caption, u"Paste \"Ch2\"");

    const size_t Before = App->Count(VAQ_WM_NAVIGATE_OBJECT);
    EXPECT_TRUE(Nav->Execute());
    ASSERT_EQ(App->Count(VAQ_WM_NAVIGATE_OBJECT), Before + 1);
    EXPECT_EQ(App->Last(VAQ_WM_NAVIGATE_OBJECT)->LParam, LPARAM(static_cast<IBlockObject*>(Root.At(1))));

    // Hints only in a hidden mode.
    EXPECT_FALSE(C->SetActionHint(160, u"hint"));
    App->HiddenMode = 1;
    EXPECT_TRUE(C->SetActionHint(160, u"hint"));
    EXPECT_EQ(Action->Hint, u"hint");
}

// The typed writes of an audio id and a logic id: what the action is handed, when the list is refreshed, and the
// carrier emptied afterwards.
TEST_F(ControllerTest, TypedSetPropertyOfIdentifiers) {
    TProjectRoot Root;
    auto C = MakeController(Root);
    C->SetSelectionIndices({0}, {}, true);
    int32_t answer = 0;
    int runs = 0;
    const void* value = nullptr;
    bool textPresent = false;
    UnicodeString text = u"?";
    C->Handler = [&](int32_t ActionID, TVAQEditCtrlDragObject* Params, bool& Handled) {
        if (ActionID != ecaSetProperty)
            return false;
        ++runs;
        const void* audioValue = Params->GetParameter<const Pxd_ns::TAudioID*>(u"PropertyValue");
        const void* logicValue = Params->GetParameter<const Pxd_ns::TLogicID*>(u"PropertyValue");
        value = audioValue ? audioValue : logicValue;
        textPresent = Params->HasProperty(u"PropertyValueStr");
        text = Params->GetParameter<UnicodeString>(u"PropertyValueStr");
        Params->SetParameter<int32_t>(u"ResProperty", answer);
        Handled = true;
        return true;
    };
    // Only the identity of the objects is handed on.
    int audioMarker = 0;
    int logicMarker = 0;
    const auto* audio = reinterpret_cast<const Pxd_ns::TAudioID*>(&audioMarker);
    const auto* logic = reinterpret_cast<const Pxd_ns::TLogicID*>(&logicMarker);
    // A channel the controller lists only once its object list is refreshed.
    Root.Vector->Add(InvalidIndex);

    C->SetOptionFlag(1);
    EXPECT_FALSE(TVAQEditControllerBase::SetProperty<const Pxd_ns::TAudioID*>(C.get(), audio, u"Source"));
    EXPECT_EQ(runs, 0);
    C->SetOptionFlag(0);

    answer = 0;
    EXPECT_FALSE(TVAQEditControllerBase::SetProperty<const Pxd_ns::TAudioID*>(C.get(), audio, u"Source"));
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(value, static_cast<const void*>(audio));
    EXPECT_TRUE(textPresent);
    EXPECT_EQ(text, u"");
    EXPECT_EQ(C->GetObjectCount(), 3); // not refreshed

    answer = 1;
    EXPECT_TRUE(TVAQEditControllerBase::SetProperty<const Pxd_ns::TLogicID*>(C.get(), logic, u"Logic", nullptr, u"L1"));
    EXPECT_EQ(value, static_cast<const void*>(logic));
    EXPECT_EQ(text, u"L1");
    EXPECT_EQ(C->GetObjectCount(), 4); // refreshed once
    EXPECT_EQ(C->GetDragObject(ecaSetProperty)->GetParameterCount(), 0u);
    EXPECT_FALSE(C->GetDragObject(ecaSetProperty)->HasProperty(u"PropertyName"));
}

} // namespace ecactiontests
