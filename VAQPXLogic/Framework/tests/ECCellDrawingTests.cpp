// Tests of the framework's cell drawing hand-over (option 6 and the view options), the action caption that describes
// an undo step, and the picked property a controller keeps.
#include "VAQPXLogic/Framework/Visualizer.h"
#include "VAQPXLogic/Framework/tests/ECTestSupport.h"

namespace ectest {

namespace {

class TCellControl : public TVAQViewControl {};

// A controller that hands its cells' drawing to itself (option 6) and describes action 100 by its parameter.
class TDrawingController : public TTestController {
public:
    UnicodeString GetActionCaption(int32_t ActionID, TVAQEditCtrlDragObject* Parameters) override {
        if (ActionID == 100 && Parameters != nullptr)
            return u"Set " + Parameters->GetParameter<UnicodeString>(u"What");
        return TTestController::GetActionCaption(ActionID, Parameters);
    }

protected:
    void DoInitOptions() override { SetOption(ecoDrawCellText); }
};

struct TCellVisualizerRegistration {
    TCellVisualizerRegistration() {
        RegisterVisualizerCreator(typeid(TCellControl), [](TVAQEditControllerBase* C, TVAQViewControl* V) {
            return new TVisualizerBase(C, V);
        });
    }
    ~TCellVisualizerRegistration() { UnregisterVisualizerCreator(typeid(TCellControl)); }
};

} // namespace

// Option 6 sets the view options 0x4 and 0x8 of a bound view; without it the view draws its texts unless its own
// option 0x4 is set.
TEST_F(ControllerTest, OptionSixHandsTheCellsToTheController) {
    TCellVisualizerRegistration Registration;
    TCellControl Control;
    TDrawingController Drawing;
    Drawing.Initialize();
    EXPECT_TRUE(Drawing.DrawsCellText());
    Drawing.SetViewControl(&Control);
    ASSERT_NE(Drawing.GetVisualizer(), nullptr);
    EXPECT_EQ(Drawing.GetVisualizer()->ViewOptions, evoDrawCellText | evoRowHeights);

    TTestController Plain;
    Plain.Initialize();
    Plain.SetViewControl(&Control);
    EXPECT_FALSE(Plain.DrawsCellText());
    EXPECT_EQ(Plain.GetVisualizer()->ViewOptions, 0u);
    Plain.GetVisualizer()->ViewOptions |= evoDrawCellText;
    EXPECT_TRUE(Plain.DrawsCellText()) << "the view option alone hands the cells over";
}

// The undo step of an action is described by the action's caption for its parameters (the first description of a
// nested step stays); its title stays the type name. A pick is kept with its caption.
TEST_F(ControllerTest, TheActionCaptionDescribesTheUndoStep) {
    TProjectRoot Root;
    TDrawingController C;
    C.Initialize();
    C.SetUndoManager(Root.Undo.get());
    C.SetEditMode(cmEdit);
    C.SetContext(Root.Vector);
    C.AddAction(101, u"ECA_101", u"Do 101");
    C.Handler = [&](int32_t ID, TVAQEditCtrlDragObject*, bool& Handled) {
        Handled = true;
        Root.Undo->SaveObject(Root.At(0), u"Set", u"Gain", u"5");
        // A nested action of the same controller describes nothing of its own.
        if (ID == 100)
            C.ExecuteAction(101, nullptr);
        return true;
    };
    TVAQEditCtrlDragObject* Parameters = C.GetDragObject(100);
    Parameters->SetParameter(u"What", u"Gain");
    ASSERT_TRUE(C.ExecuteAction(100, Parameters));
    auto* Step = static_cast<Bo_ns::TUndoStep*>(Root.Undo->GetLastStep());
    ASSERT_NE(Step, nullptr);
    EXPECT_EQ(Step->Description, u"Set Gain");
    EXPECT_EQ(Step->Name, C.GetActionTypeName(100));
    ASSERT_TRUE(C.ExecuteAction(101, nullptr));
    EXPECT_EQ(static_cast<Bo_ns::TUndoStep*>(Root.Undo->GetLastStep())->Description, u"Do 101");

    EXPECT_EQ(C.GetPickedProperty(), 0u);
    EXPECT_EQ(C.SetPickedProperty(7, u"Gain"), 1);
    EXPECT_EQ(C.GetPickedProperty(), 7u);
    EXPECT_EQ(C.GetPickedCaption(), u"Gain");
}

} // namespace ectest
