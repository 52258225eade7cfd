// Tests of the controller of a fader layer's DSP plug-ins: kind, actions and columns from the DSP function table; the
// host's assignability hook; assign, unassign and moves as undo steps with their notice; dropped functions; and the
// edges of the data.
#include "TestSupport/ControllerFixture.h"
#include "VAQDSPData/DSPFunctions.h"
#include "VAQDSPData/DSPPluginIDs.h"
#include "VAQPXData/Intf/AudioIntf.h"
#include "VAQPXLogic/Mixer/CtrlDSPPluginsLayer.h"
#include "VAQPXLogic/Mixer/MixerControllerClasses.h"
#include "VAQPXLogic/PX/PXControllerClasses.h"

namespace dsppluginslayercontrollertests {

using namespace ctrltest;
using Dspfunctions_ns::TDSPFunction;
using Dspfunctions_ns::TDSPFunctionPtr;
using Dspfunctions_ns::TDSPFunctionsInfo;
using C = TEditControllerDSPPluginsLayer;

namespace {

// The console's DSP plug-in mask is 4; function 300 is no plug-in id.
const char* FunctionTable() {
    return "[EQNet]\r\nLabel=EQ\r\nFunctionID=10\r\nDSPMask=4\r\nTicks=120\r\nIcon=7\r\n"
           "[LimNet]\r\nLabel=Limiter\r\nFunctionID=12\r\nDSPMask=4\r\nGroupID=4\r\nTicks=80\r\nIcon=3\r\n"
           "[GateNet]\r\nLabel=Gate\r\nFunctionID=13\r\nDSPMask=4\r\nGroupID=8\r\nTicks=40\r\nIcon=2\r\n"
           "[WideNet]\r\nLabel=Wide\r\nFunctionID=300\r\nDSPMask=4\r\n";
}

class DSPPluginsLayerTest : public ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        RegisterPXControllerClasses();
        RegisterMixerControllerClasses();
        TDSPFunctionsInfo::ReadIniText(FunctionTable());
        // Layer A of the console's first fader, which carries its "Programme".
        auto* Fader = dynamic_cast<IFader*>(Console->GetDeviceAudio()->GetFaders()->GetByIndex(0));
        ASSERT_NE(Fader, nullptr);
        Layer = dynamic_cast<ILayer*>(Fader->GetLayers()->GetByID(0));
        ASSERT_NE(Layer, nullptr);
        Controller = Make<C>(C::Kind);
        ASSERT_NE(Controller, nullptr);
        Hook();
    }
    // The host's hook: records what it was asked and answers Allow.
    void Hook() {
        Controller->SetAssignableHook([this](const TDSPFunction& Function, bool& Assignable) {
            Asked.push_back(Function.FunctionID);
            Assignable = Allow;
        });
    }
    void TearDown() override {
        Controller.reset();
        TDSPFunctionsInfo::Clear();
        ControllerTest::TearDown();
    }
    // The layer's plug-ins set to the ids and listed.
    void Show(std::initializer_list<int> Plugins) {
        Layer->GetDSPPluginIDs()->Clear();
        for (int Plugin : Plugins)
            Layer->AppendDSPPlugin(Vaqdspinfo_ns::TDSPPluginID(uint8_t(Plugin)));
        Controller->SetContext(nullptr);
        Controller->SetContext(dynamic_cast<IBlockObject*>(Layer->GetDSPPluginIDs()));
        ASSERT_EQ(Controller->GetLayer(), Layer);
    }
    std::vector<int> Plugins() {
        std::vector<int> Out;
        for (uint32_t I = 0; I < Layer->GetDSPPluginIDs()->Size(); ++I)
            Out.push_back(Layer->GetDSPPluginIDs()->At(I).GetValue());
        return Out;
    }
    // A drag of table entries from the function palette, dropped on the row.
    bool DropFunctions(std::initializer_list<int> IDs, int32_t Row, bool* Accepted = nullptr) {
        TVAQEditCtrlDragObject Drag(nullptr, nullptr);
        std::vector<TDSPFunctionPtr> Entries;
        for (int ID : IDs) {
            Entries.push_back(TDSPFunctionsInfo::FindFunction(ID, 4));
            Drag.AddDragSrcObj(const_cast<TDSPFunction*>(Entries.back().get()));
        }
        Drag.DropRow = Row;
        Controller->InitDragObject(&Drag);
        if (Accepted != nullptr)
            *Accepted = Drag.Accepted;
        return Drag.Accepted && Controller->DoDrop(&Drag);
    }
    size_t Notices() { return App->Count(EC_ns::VAQ_WM_EC_ACTION_DONE); }

    ILayer* Layer = nullptr;
    bool Allow = true;
    std::vector<int32_t> Asked;
    std::unique_ptr<C> Controller;
};

} // namespace

// Kind, element, actions, undo captions; per row its position, the table's label ("(*)" for group bit 0x04) and
// ticks, the icon in column 0; an id the table lacks under the mask is "(unknown)", "0", no image.
TEST_F(DSPPluginsLayerTest, ValuesColumnsAndImages) {
    EXPECT_EQ(Controller->GetKind(), 0x0112004Cu);
    EXPECT_EQ(Controller->GetElementName(), u"DSPPlugin");
    std::vector<std::pair<int, UnicodeString>> Actions;
    for (size_t I = 0; I < Controller->GetActionList().Count(); ++I) {
        Platform::TCustomAction* Action = Controller->GetActionList().At(I);
        EXPECT_EQ(Action->Caption, Action->Name);
        Actions.emplace_back(int(Action->Tag), Action->Name);
    }
    EXPECT_EQ(Actions, (std::vector<std::pair<int, UnicodeString>>{{100, u"ECA_LAYER_PLUGIN_ASSIGN"},
                                                                   {101, u"ECA_LAYER_PLUGIN_UNASSIGN"}}));
    EXPECT_EQ(Controller->GetActionTypeName(100), u"Add Ch Processing");
    EXPECT_EQ(Controller->GetActionTypeName(101), u"Remove Ch Processing");
    EXPECT_EQ(Controller->GetActionTypeName(102), u"Change Ch Processing Order");

    Show({10, 12, 13, 99});
    EXPECT_EQ(Controller->GetDSPPluginMask(), 4u);
    const struct {
        const char16_t* Label;
        const char16_t* Ticks;
        int32_t Image;
    } Rows[] = {{u"EQ", u"120", 7}, {u"Limiter(*)", u"80", 3}, {u"Gate", u"40", 2}, {u"(unknown)", u"0", -1}};
    ASSERT_EQ(Controller->GetObjectCount(), 4);
    for (int32_t Row = 0; Row < 4; ++Row) {
        SCOPED_TRACE(Row);
        IVAQEditObject* Object = Controller->GetObjectAt(Row);
        EXPECT_EQ(Controller->GetCellText(Object, 0), UnicodeString::FromUtf8(std::to_string(Row + 1)));
        EXPECT_EQ(Controller->GetCellText(Object, 1), Rows[Row].Label);
        EXPECT_EQ(Controller->GetCellText(Object, 2), Rows[Row].Ticks);
        EXPECT_EQ(Controller->GetCellText(Object, 3), u"");
        EXPECT_EQ(Controller->GetIndexHook(Object, 0), Rows[Row].Image);
        EXPECT_EQ(Controller->GetIndexHook(Object, 1), -1);
    }
}

// Assign is on only with the host's hook answering yes for a pending function of the table; it inserts at the
// selected row, or after the last without a selection, as one undo step followed by the notice to the application.
TEST_F(DSPPluginsLayerTest, AssignNeedsTheHookAndAFunctionOfTheTable) {
    Show({10});
    Controller->SetPendingFunctionID(13);
    struct TCase {
        const char* Name;
        bool Hook;
        bool Allow;
        uint32_t Pending;
        bool Enabled;
    };
    const TCase Cases[] = {
        {"no hook", false, true, 13, false},         {"hook says no", true, false, 13, false},
        {"not in the table", true, true, 14, false}, {"no plug-in id", true, true, 300, false},
        {"hook says yes", true, true, 13, true},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        if (!Case.Hook)
            Controller->SetAssignableHook(nullptr);
        Allow = Case.Allow;
        Controller->SetPendingFunctionID(Case.Pending);
        EXPECT_EQ(ActionEnabled(*Controller, C::ecaAssignPlugin), Case.Enabled);
        if (!Case.Enabled) {
            RunAction(*Controller, C::ecaAssignPlugin);
            EXPECT_EQ(Plugins(), std::vector<int>{10}) << "nothing assigned while off";
        }
        if (!Case.Hook)
            Hook();
    }

    const size_t Steps = UndoSteps();
    const size_t Before = Notices();
    RunAction(*Controller, C::ecaAssignPlugin);
    EXPECT_EQ(Plugins(), (std::vector<int>{10, 13})) << "no selection: after the last";
    EXPECT_EQ(LastUndoCaption(), u"Add Ch Processing");
    EXPECT_EQ(UndoSteps(), Steps + 1);
    ASSERT_EQ(Notices(), Before + 1);
    EXPECT_EQ(App->Last(EC_ns::VAQ_WM_EC_ACTION_DONE)->WParam,
              WPARAM(static_cast<EC_ns::IVAQEditController*>(Controller.get())));
    SelectRows(*Controller, {0});
    Controller->SetPendingFunctionID(12);
    RunAction(*Controller, C::ecaAssignPlugin);
    EXPECT_EQ(Plugins(), (std::vector<int>{12, 10, 13}));
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Plugins(), (std::vector<int>{10, 13}));
}

// Unassign by the action or a double click removes the selected row; dragging an own row moves it, without a
// selection nothing moves; each a step with its caption.
TEST_F(DSPPluginsLayerTest, UnassignAndMove) {
    Show({10, 12, 13, 99, 10});
    SelectRows(*Controller, {2});
    RunAction(*Controller, C::ecaUnassignPlugin);
    EXPECT_EQ(Plugins(), (std::vector<int>{10, 12, 99, 10}));
    EXPECT_EQ(LastUndoCaption(), u"Remove Ch Processing");
    SelectRows(*Controller, {2});
    Controller->DoRowDblClick(2, 1);
    EXPECT_EQ(Plugins(), (std::vector<int>{10, 12, 10}));
    EXPECT_EQ(LastUndoCaption(), u"Remove Ch Processing");
    Controller->ClearSelection();
    RunAction(*Controller, C::ecaUnassignPlugin);
    EXPECT_EQ(Plugins(), (std::vector<int>{10, 12, 10})) << "no selected row";

    Show({10, 12, 13, 99});
    const size_t Steps = UndoSteps();
    EXPECT_TRUE(DragRows(*Controller, {1}, 3));
    EXPECT_EQ(Plugins(), (std::vector<int>{10, 13, 99, 12}));
    EXPECT_EQ(LastUndoCaption(), u"Change Ch Processing Order");
    EXPECT_EQ(UndoSteps(), Steps + 1);
    EXPECT_TRUE(DragRows(*Controller, {0}, -1)) << "empty space: after the last";
    EXPECT_EQ(Plugins(), (std::vector<int>{13, 99, 12, 10}));

    // An own drag without a selected row is no move.
    Controller->ClearSelection();
    TVAQEditCtrlDragObject* Drag = Controller->GetDragObject(0);
    Drag->AddDragSrcObj(Controller->GetObjectAt(1));
    Drag->DropRow = 3;
    Controller->InitDragObject(Drag);
    EXPECT_TRUE(Drag->Accepted);
    EXPECT_FALSE(Controller->DoDrop(Drag));
    EXPECT_EQ(Plugins(), (std::vector<int>{13, 99, 12, 10}));
}

// A dropped function is assigned at the drop row only when the host's hook lets assign it (as the menu's Assign);
// of several only the first; on empty space after the last.
TEST_F(DSPPluginsLayerTest, DroppedFunctionsAskTheHook) {
    Show({10, 12});
    bool Accepted = true;
    Allow = false;
    EXPECT_FALSE(DropFunctions({13}, 1, &Accepted));
    EXPECT_FALSE(Accepted);
    EXPECT_EQ(Asked.back(), 13);
    Controller->SetAssignableHook(nullptr);
    EXPECT_FALSE(DropFunctions({13}, 1, &Accepted));
    EXPECT_FALSE(Accepted);
    EXPECT_EQ(Plugins(), (std::vector<int>{10, 12}));

    Hook();
    Allow = true;
    EXPECT_TRUE(DropFunctions({13, 10, 12}, 1));
    EXPECT_EQ(Plugins(), (std::vector<int>{10, 13, 12}));
    EXPECT_EQ(LastUndoCaption(), u"Add Ch Processing");
    EXPECT_TRUE(DropFunctions({10}, -1));
    EXPECT_EQ(Plugins(), (std::vector<int>{10, 13, 12, 10}));
}

// Data at the edges: plug-in lists of 0 and 128 entries the table lacks, drop rows and positions beside the list, and
// a context whose parent is no layer, on which every action answers 0.
TEST_F(DSPPluginsLayerTest, EdgesOfTheData) {
    for (int Count : {0, 128}) {
        SCOPED_TRACE(Count);
        Layer->GetDSPPluginIDs()->Clear();
        for (int I = 0; I < Count; ++I)
            Layer->AppendDSPPlugin(Vaqdspinfo_ns::TDSPPluginID(uint8_t(100 + I)));
        Controller->SetContext(nullptr);
        Controller->SetContext(dynamic_cast<IBlockObject*>(Layer->GetDSPPluginIDs()));
        ASSERT_EQ(Controller->GetObjectCount(), Count);
        for (int32_t Row = 0; Row < Count; ++Row) {
            EXPECT_EQ(Controller->GetCellText(Controller->GetObjectAt(Row), 1), u"(unknown)");
            EXPECT_EQ(Controller->GetIndexHook(Controller->GetObjectAt(Row), 0), -1);
        }
    }

    Show({10, 12});
    EXPECT_FALSE(DropFunctions({13}, 5));
    EXPECT_FALSE(DragRows(*Controller, {0}, 7));
    EXPECT_EQ(Plugins(), (std::vector<int>{10, 12})) << "no position beyond the list";
    EXPECT_TRUE(DropFunctions({13}, -1));
    EXPECT_EQ(Plugins(), (std::vector<int>{10, 12, 13}));
    TVAQEditCtrlDragObject* Parameters = Controller->GetDragObject(C::ecaUnassignPlugin);
    Parameters->SetParameter(u"Index", 9);
    EXPECT_FALSE(Controller->ExecuteAction(C::ecaUnassignPlugin, Parameters));
    EXPECT_EQ(Plugins(), (std::vector<int>{10, 12, 13}));

    // A plug-in list that hangs under no layer.
    Vaqdspinfo_ns::TDSPPluginIDs Loose(nullptr, 2, u"DSPFct");
    Loose.Insert(Bo_ns::InvalidIndex, Vaqdspinfo_ns::TDSPPluginID(10));
    Controller->SetContext(&Loose);
    EXPECT_EQ(Controller->GetLayer(), nullptr);
    EXPECT_EQ(Controller->GetDSPPluginMask(), 0u);
    const std::pair<int32_t, std::vector<std::pair<const char16_t*, int32_t>>> Actions[] = {
        {C::ecaAssignPlugin, {{u"Index", -1}, {u"PluginID", 10}}},
        {C::ecaUnassignPlugin, {{u"Index", 0}}},
        {C::ecaMovePlugin, {{u"IndexFrom", 0}, {u"IndexTo", 0}}},
    };
    for (const auto& [ID, Values] : Actions) {
        Parameters = Controller->GetDragObject(ID);
        for (const auto& [Name, Value] : Values)
            Parameters->SetParameter(Name, Value);
        EXPECT_FALSE(Controller->ExecuteAction(ID, Parameters)) << ID;
        EXPECT_FALSE(Controller->ExecuteAction(ID, nullptr)) << ID;
    }
    EXPECT_EQ(Loose.Size(), 1u);
    Controller->SetContext(nullptr);
}

} // namespace dsppluginslayercontrollertests
