// Tests of the display and display-line controllers over real I/O units on the sample hardware definitions: the
// display a master selects, the switch between default and independent display with its refusals and undo, the
// cells of the lines, the encoder question and the in-place lists with their writes.
#include "VAQPXData/Project/tests/Devices/DeviceTestSupport.h"

#include "VAQData/Edit/UndoManager.h"
#include "VAQData/VAQDataInit.h"
#include "VAQPXData/IO/IOUnit.h"
#include "VAQPXData/Intf/KeyIntf.h"
#include "VAQPXLogic/Framework/tests/ECTestSupport.h"
#include "VAQPXLogic/Keys/DisplayConfigLink.h"
#include "VAQPXLogic/Keys/EditControllerDisplay.h"
#include "VAQPXLogic/Keys/EditControllerDisplayLine.h"
#include "VAQPXLogic/Keys/EditControllerKeys.h"
#include "VAQPXLogic/Keys/KeysControllerClasses.h"
#include "VAQPXLogic/PX/PXCtrlFactory.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace displaycontrollertests {

namespace {

using namespace devicetest;
using Pxd_ns::IDisplay;
using Pxd_ns::TEditControllerDisplay;
using Pxd_ns::TEditControllerDisplayLine;

constexpr uint32_t StripType = 7301;      // the tests' strip unit: two strips, one display each
constexpr uint32_t SampleFaderType = 201; // the sample fader module: a panel whose display is its own
constexpr uint32_t TemplateID = 0xFF01;

// A strip part of unit class 1 whose displays have lines of the contents 0, 5 (parameter 2), 4 and 7.
const char* const StripPart = R"(<HARDWARE>
  <DEFINES>
    <DEFINE type="PartType" Name="TestStrips" Value="7301"/>
    <DEFINE type="DisplayLineMode" Name="Layer" Value="4"/>
    <DEFINE type="DisplayLineMode" Name="EncValue" Value="5"/>
    <DEFINE type="DisplayLineMode" Name="EncBar" Value="7"/>
  </DEFINES>
  <PARTLIST>
    <PART typeid="$TestStrips" name="Test Strips" defaultlabel="Strips" class="1">
      <CONFIG strips="2" stripwidth="40"/>
      <PARTMODE ID="0" NAME="Strips" ACTIVEFCTBLOCKS="0"/>
      <FUNCTIONBLOCK ID="0" NAME="Strips">
        <DISPLAY DisplayID="1" type="$Oled" Cols="8" Rows="4">
          <LINE ID="1" mode="$Caption"/>
          <LINE ID="2" mode="$EncValue" params="2"/>
          <LINE ID="3" mode="$Layer"/>
          <LINE ID="4" mode="$EncBar" params="3"/>
        </DISPLAY>
        <DISPLAY DisplayID="2" type="$Oled" Cols="8" Rows="4">
          <LINE ID="1" mode="$Caption"/>
        </DISPLAY>
      </FUNCTIONBLOCK>
    </PART>
  </PARTLIST>
</HARDWARE>)";

// The sample definitions as they are, with the strip part added.
vaqtest::THWDefinitions SampleWithStrips() {
    vaqtest::THWDefinitions Files;
    for (const auto& Entry : std::filesystem::directory_iterator(VAQ_HWDB_SAMPLE_DIR)) {
        if (!Entry.is_regular_file() || Entry.path().extension() != ".xml")
            continue;
        std::ifstream In(Entry.path(), std::ios::binary);
        std::stringstream Text;
        Text << In.rdbuf();
        Files[Entry.path().filename().string()] = Text.str();
    }
    std::string& Master = Files["master.xml"];
    Master.insert(Master.rfind("</HARDWARE>"), "<include>strips.xml</include>");
    Files["strips.xml"] = StripPart;
    return Files;
}

// The unit controller in the tests: its context a unit, its rows what a test gives it, and when asked for the key
// carrier of a carrier-type-0 unit, that unit's carrier.
class TUnitMaster : public ectest::TTestController {
public:
    std::vector<Bo_ns::TListObject> Rows;
    void Show(std::vector<Bo_ns::TListObject> NewRows, int32_t Selected) {
        Rows = std::move(NewRows);
        UpdateObjectsList();
        ClearSelection(false);
        if (Selected >= 0)
            SelectIndex(Selected);
    }
    void DoHandleECMsg(EC_ns::TECMessage& Message) override {
        if (Message.Msg == Pxd_ns::VAQ_WM_EC_GET_KEY_CARRIER) {
            auto* Query = reinterpret_cast<Pxd_ns::TKeyCarrierQuery*>(Message.WParam);
            Query->Carrier = Pxd_ns::KeyCarrierOfObject(GetContext());
            Message.Result = Query->Carrier != nullptr ? 1 : 0;
            return;
        }
        TTestController::DoHandleECMsg(Message);
    }

protected:
    void FillObjectList(Bo_ns::TObjectsList& List, const Bo_ns::TListObject* Parent, uint16_t) override {
        if (Parent == nullptr)
            for (const Bo_ns::TListObject& Row : Rows)
                List.push_back(Row);
    }
};

class DisplayControllers : public DeviceTest {
protected:
    void SetUp() override {
        Bo_ns::InitVAQData();
        DeviceTest::SetUp();
        Bo_ns::GetClassBroker()->Unregister(UnitClass);
        Bo_ns::GetClassBroker()->Register(UnitClass, &TIOUnit::Create, TIOUnit::ClassName);
        Hardware = std::make_unique<vaqtest::THWDBSandbox>();
        ASSERT_TRUE(Hardware->Import(SampleWithStrips()));
        SetHWDBPort(GetProcessHWDBPort());
        App = std::make_unique<ectest::TAppDouble>();
        Console = AddDevice(13, 5);
        ASSERT_NE(Console->AddVirtualMixer(), nullptr);
        Template = AddUnit(StripType, TemplateID);
        Strips = AddUnit(StripType, 3);
        // A unit of a mixer without default unit: it has no display of any id.
        Lone = AddUnit(StripType, 6, 1);
        ASSERT_NE(Lone, nullptr);
        ASSERT_NE(Template, nullptr);
        ASSERT_NE(Strips, nullptr);
        Undo = Root->GetProjectUndoManager();
        ASSERT_NE(Undo, nullptr);

        Master = std::make_unique<TUnitMaster>();
        Master->Initialize();
        Master->SetEditMode(EC_ns::cmEdit);
        Ctl = std::make_unique<TEditControllerDisplay>(nullptr, nullptr);
        Ctl->Initialize();
        Ctl->SetEditMode(EC_ns::cmEdit);
    }
    void TearDown() override {
        Lines.reset();
        Ctl.reset();
        Master.reset();
        App.reset();
        Root.reset();
        SetHWDBPort(&HWDB);
        Hardware.reset();
        DeviceTest::TearDown();
    }
    TIOUnit* AddUnit(uint32_t Type, uint32_t ID, uint8_t Mixer = 0) {
        TIOUnit* Unit = TIOUnit::AsIOUnit(Console->InsertIOUnit(Type, ID, 0, 0, nullptr, nullptr, nullptr));
        if (Unit != nullptr) {
            Unit->SetMixerIDRaw(Mixer);
            Unit->InitDisplays();
        }
        return Unit;
    }
    static Bo_ns::IVAQEditObject* EditOf(Pxd_ns::IPXObject* Object) {
        return Object != nullptr ? dynamic_cast<Bo_ns::IVAQEditObject*>(Object) : nullptr;
    }
    static IDisplay* DisplayOf(Pxd_ns::IPXObject* Object) {
        return Object != nullptr ? dynamic_cast<IDisplay*>(Object) : nullptr;
    }
    // The master on the unit with a display row of the id selected.
    void SelectDisplay(TIOUnit* Unit, uint32_t ID) {
        Master->SetContext(Unit);
        Pxd_ns::IPXObject* Display = Unit->GetDisplay(ID);
        ASSERT_NE(Display, nullptr);
        Master->Show({Bo_ns::TListObject(EditOf(Display), ID, UnicodeString(), 0)}, 0);
    }
    void Follow() { Ctl->SetRmtEC(Master.get()); }
    // The line controller on the lines of the display controller's row, as the hosting frame gives them.
    void MakeLineController() {
        Lines = std::make_unique<TEditControllerDisplayLine>(nullptr, nullptr);
        Lines->Initialize();
        Lines->SetEditMode(EC_ns::cmEdit);
        Lines->OnGetContext = [](EC_ns::TVAQEditControllerBase* Sender, Bo_ns::IBlockObject*,
                                 Bo_ns::IBlockObject*& Result) {
            EC_ns::TVAQEditControllerBase* Remote = Sender->GetRmtEC();
            auto* Display = Remote != nullptr && Remote->GetObjectCount() > 0
                                ? dynamic_cast<IDisplay*>(Remote->GetObjectAt(0))
                                : nullptr;
            Result = Display != nullptr ? dynamic_cast<Bo_ns::IBlockObject*>(Display->GetLines()) : nullptr;
            return true;
        };
        Lines->SetRmtEC(Ctl.get());
    }
    static Bo_ns::IBOBaseVector* LinesOf(IDisplay* Display) {
        return Display != nullptr ? dynamic_cast<Bo_ns::IBOBaseVector*>(Display->GetLines()) : nullptr;
    }
    size_t Steps() {
        std::vector<Bo_ns::TUndoHistoryLine> History;
        Undo->ListHistory(History, 0);
        return History.size();
    }
    // How often a controller's rows were filled: each fill tells the application.
    size_t Refilled() {
        return static_cast<size_t>(std::count_if(App->Messages.begin(), App->Messages.end(), [](const auto& Message) {
            return Message.Msg == EC_ns::VAQ_WM_EC_DATA_CHANGED;
        }));
    }
    Bo_ns::IVAQPropertyManager* LineAt(int32_t Row) {
        return dynamic_cast<Bo_ns::IVAQPropertyManager*>(Lines->GetObjectAt(Row));
    }
    std::vector<UnicodeString> Cells(int32_t Row) {
        std::vector<UnicodeString> Texts;
        for (int32_t Column = 0; Column < 5; ++Column)
            Texts.push_back(Lines->GetCellText(Lines->GetObjectAt(Row), Column));
        return Texts;
    }

    std::unique_ptr<vaqtest::THWDBSandbox> Hardware;
    std::unique_ptr<ectest::TAppDouble> App;
    TBaseDevice* Console = nullptr;
    TIOUnit* Template = nullptr;
    TIOUnit* Strips = nullptr;
    TIOUnit* Lone = nullptr;
    Bo_ns::IUndoManager* Undo = nullptr;
    std::unique_ptr<TUnitMaster> Master;
    std::unique_ptr<TEditControllerDisplay> Ctl;
    std::unique_ptr<TEditControllerDisplayLine> Lines;
};

// The controller's protected answers, as the frame and the factory see them.
class TOpenDisplay : public TEditControllerDisplay {
public:
    using TEditControllerDisplay::GetElementName;
    using TEditControllerDisplay::TEditControllerDisplay;
};
class TOpenDisplayLine : public TEditControllerDisplayLine {
public:
    using TEditControllerDisplayLine::GetElementName;
    using TEditControllerDisplayLine::TEditControllerDisplayLine;
};

TEST_F(DisplayControllers, TheDisplayRowFollowsTheMastersSelection) {
    SelectDisplay(Strips, 1);
    Follow();
    EXPECT_EQ(Ctl->GetContext(), static_cast<Bo_ns::IBlockObject*>(Strips));
    EXPECT_EQ(Ctl->GetUnit(), static_cast<Pxd_ns::IIOUnit*>(Strips));
    EXPECT_EQ(Ctl->GetDisplayID(), 1);
    ASSERT_EQ(Ctl->GetObjectCount(), 1);
    EXPECT_EQ(Ctl->GetObjectAt(0), EditOf(Strips->GetDisplay(1)));
    EXPECT_EQ(Ctl->GetRow(0)->Entry.id, 1u);
    EXPECT_EQ(Ctl->GetFirstSelected(), EditOf(Strips->GetDisplay(1))) << "the shown display is the selected one";

    // A row that is no display (here a line of it): no display.
    IDisplay* Display = DisplayOf(Strips->GetDisplay(1));
    auto* Line = dynamic_cast<Bo_ns::IVAQEditObject*>(LinesOf(Display)->GetByIndex(0));
    Master->Show({Bo_ns::TListObject(Line, 1, UnicodeString(), 0)}, 0);
    EXPECT_EQ(Ctl->GetDisplayID(), -1);
    EXPECT_EQ(Ctl->GetObjectCount(), 0);

    // Display ids the unit does not have, from the row: no row.
    Master->Show({Bo_ns::TListObject(EditOf(Strips->GetDisplay(1)), 0xFFFFFFFEu, UnicodeString(), 0)}, 0);
    EXPECT_EQ(Ctl->GetDisplayID(), -2);
    EXPECT_EQ(Ctl->GetObjectCount(), 0);
    Master->SetContext(Lone);
    Master->Show({Bo_ns::TListObject(EditOf(Strips->GetDisplay(1)), 1000, UnicodeString(), 0)}, 0);
    EXPECT_EQ(Ctl->GetContext(), static_cast<Bo_ns::IBlockObject*>(Lone));
    EXPECT_EQ(Ctl->GetDisplayID(), 1000);
    EXPECT_EQ(Ctl->GetObjectCount(), 0);

    // Without a selection, or on a master whose context is no unit, the controller keeps what it has.
    SelectDisplay(Strips, 1);
    Master->ClearSelection();
    EXPECT_EQ(Ctl->GetDisplayID(), 1);
    EXPECT_EQ(Ctl->GetObjectCount(), 1);
    Master->SetContext(Console);
    Master->Show({Bo_ns::TListObject(EditOf(Strips->GetDisplay(1)), 1, UnicodeString(), 0)}, 0);
    EXPECT_EQ(Ctl->GetContext(), static_cast<Bo_ns::IBlockObject*>(Strips));
    EXPECT_EQ(Ctl->GetObjectCount(), 1);
}

TEST_F(DisplayControllers, TakingTheSameUnitAgainRebuildsTheRow) {
    SelectDisplay(Strips, 1);
    Follow();
    // The unit changes its display behind the controller; the same context taken again shows the new one.
    Pxd_ns::IPXObject* Display = Strips->GetDisplay(1);
    ASSERT_TRUE(Strips->MakeDisplayIndependent(Display, 1));
    Ctl->SetContext(Strips, 0, Master.get());
    ASSERT_EQ(Ctl->GetObjectCount(), 1);
    EXPECT_EQ(Ctl->GetObjectAt(0), EditOf(Display));
}

TEST_F(DisplayControllers, SwitchingIsOneUndoStepAndTheLinesFollow) {
    SelectDisplay(Strips, 1);
    Follow();
    MakeLineController();
    Pxd_ns::IPXObject* Shared = Strips->GetDisplay(1);
    EXPECT_EQ(Lines->GetContext(), dynamic_cast<Bo_ns::IBlockObject*>(LinesOf(DisplayOf(Shared))));
    const size_t Before = Steps();

    struct TCase {
        bool Value;
        const char16_t* Record;
        bool Own;
    };
    for (const TCase& Case :
         {TCase{true, u"Make Display independent", true}, TCase{false, u"Make Display default", false}}) {
        SCOPED_TRACE(Case.Value);
        const size_t StepsBefore = Steps();
        const size_t Refills = Refilled();
        Ctl->SetDisplayIndependent(Case.Value);
        ASSERT_EQ(Steps(), StepsBefore + 1);
        EXPECT_GT(Refilled(), Refills);
        auto* Step = dynamic_cast<Bo_ns::TUndoStep*>(Undo->GetLastStep());
        ASSERT_NE(Step, nullptr);
        EXPECT_EQ(Step->Name, u"Switch Independante");
        ASSERT_FALSE(Step->SavedObjects.empty());
        EXPECT_EQ(Step->SavedObjects.front()->Description.rfind(Case.Record, 0), 0u)
            << Step->SavedObjects.front()->Description.ToUtf8();
        Pxd_ns::IPXObject* Now = Strips->GetDisplay(1);
        EXPECT_EQ(Strips->IsOwnDisplay(Now), Case.Own);
        EXPECT_EQ(Now != Shared, Case.Own);
        // The row and the lines shown are those of the display the unit has now.
        ASSERT_EQ(Ctl->GetObjectCount(), 1);
        EXPECT_EQ(Ctl->GetObjectAt(0), EditOf(Now));
        EXPECT_EQ(Lines->GetContext(), dynamic_cast<Bo_ns::IBlockObject*>(LinesOf(DisplayOf(Now))));
        EXPECT_EQ(Lines->GetObjectCount(), 4);
    }

    // Undo of the last step brings the own display back, undo of the first the shared one.
    ASSERT_TRUE(Undo->Undo());
    EXPECT_TRUE(Strips->IsOwnDisplay(Strips->GetDisplay(1)));
    ASSERT_TRUE(Undo->Undo());
    EXPECT_EQ(Strips->GetDisplay(1), Shared);
    EXPECT_EQ(Steps(), Before);
}

// The shown display's "FollowsMenu" set through the controller (the frame's "Display follows menu") is one step of
// the project's history, which one undo takes back.
TEST_F(DisplayControllers, FollowingTheMenuIsOneUndoStep) {
    SelectDisplay(Strips, 1);
    Follow();
    auto Follows = [&] { return Strips->GetDisplay(1)->AsPropertyManager()->GetPropValue<int32_t>(u"FollowsMenu"); };
    ASSERT_EQ(Follows(), 0);
    const size_t Before = Steps();
    EXPECT_TRUE(EC_ns::TVAQEditControllerBase::SetProperty<bool>(Ctl.get(), true, u"FollowsMenu"));
    EXPECT_EQ(Follows(), 1);
    EXPECT_EQ(Steps(), Before + 1);
    ASSERT_TRUE(Undo->Undo());
    EXPECT_EQ(Follows(), 0);
}

TEST_F(DisplayControllers, ASwitchIsIgnoredWhileTheControllerIsBusyOrWithoutUnit) {
    SelectDisplay(Strips, 1);
    Follow();
    Pxd_ns::IPXObject* Shared = Strips->GetDisplay(1);
    const size_t Before = Steps();
    for (uint32_t State : {EC_ns::ecsSettingContext, EC_ns::ecsUpdatingLists, EC_ns::ecsUpdatingGUI}) {
        Ctl->SetStatesIntern(State, true);
        Ctl->SetDisplayIndependent(true);
        Ctl->SetStatesIntern(State, false);
        EXPECT_EQ(Steps(), Before) << State;
        EXPECT_EQ(Strips->GetDisplay(1), Shared) << State;
    }

    // The frame's check box follows the display while the view is refreshed after a switch; the click that this
    // reports must not switch back.
    int Refreshed = 0;
    Ctl->OnGUIUpdated = [&](EC_ns::TVAQEditControllerBase*) {
        if (++Refreshed == 1)
            Ctl->SetDisplayIndependent(false);
    };
    Ctl->SetDisplayIndependent(true);
    Ctl->OnGUIUpdated = nullptr;
    EXPECT_GE(Refreshed, 1);
    EXPECT_EQ(Steps(), Before + 1);
    EXPECT_TRUE(Strips->IsOwnDisplay(Strips->GetDisplay(1)));
    EXPECT_EQ(Ctl->GetStatesIntern() & EC_ns::ecsUpdatingGUI, 0u);

    TEditControllerDisplay Alone(nullptr, nullptr);
    Alone.Initialize();
    Alone.SetEditMode(EC_ns::cmEdit);
    Alone.SetDisplayIndependent(true);
    EXPECT_EQ(Steps(), Before + 1);
}

TEST_F(DisplayControllers, ASwitchWithoutUnitOrDisplayOrRefusedFailsAndChangesNothing) {
    SelectDisplay(Strips, 1);
    Follow();
    Pxd_ns::IPXObject* Shared = Strips->GetDisplay(1);
    const size_t Before = Steps();
    struct TCase {
        Bo_ns::IVAQClass* Unit;
        int32_t ID;
    };
    auto* Device = static_cast<Bo_ns::IVAQClass*>(static_cast<TPXObject*>(Console));
    auto* Refusing = static_cast<Bo_ns::IVAQClass*>(static_cast<TPXObject*>(Template)); // a unit's default unit
    auto* Unit = static_cast<Bo_ns::IVAQClass*>(static_cast<TPXObject*>(Strips));
    auto* Without = static_cast<Bo_ns::IVAQClass*>(static_cast<TPXObject*>(Lone));
    for (const TCase& Case :
         {TCase{Device, 1}, TCase{nullptr, 1}, TCase{Unit, -2}, TCase{Without, 1000}, TCase{Refusing, 1}}) {
        SCOPED_TRACE(Case.ID);
        EC_ns::TVAQEditCtrlDragObject* Parameters = Ctl->GetDragObject(Pxd_ns::ecaDisplaySwitchIndependent);
        ASSERT_NE(Parameters, nullptr);
        Parameters->SetParameter(u"Value", true);
        Parameters->SetParameter(u"DisplayID", Case.ID);
        Parameters->SetParameter(u"PIOUnit", Case.Unit);
        const size_t Refills = Refilled();
        EXPECT_FALSE(Ctl->ExecuteAction(Pxd_ns::ecaDisplaySwitchIndependent, Parameters));
        Parameters->Reset();
        EXPECT_EQ(Refilled(), Refills);
        EXPECT_EQ(Steps(), Before);
        EXPECT_EQ(Strips->GetDisplay(1), Shared);
        EXPECT_EQ(Template->GetDisplays()->Size(), 2u);
    }
}

TEST_F(DisplayControllers, CaptionsKindsAndTheFactory) {
    TOpenDisplay Display(nullptr, nullptr);
    TOpenDisplayLine Line(nullptr, nullptr);
    EXPECT_EQ(Display.GetTypeCaption(), u"Display");
    EXPECT_EQ(Display.GetElementName(), u"Display");
    EXPECT_EQ(Display.GetActionTypeName(100), u"Switch Independante");
    EXPECT_EQ(Display.GetActionTypeName(58), u"Change Property");
    // Action 100 is always enabled and has no entry of its own.
    EXPECT_TRUE(Display.IsActionEnabled(100));
    EXPECT_TRUE(Display.IsActionOffered(100));
    EXPECT_EQ(Display.FindAction(100), nullptr);
    EXPECT_EQ(Display.GetControllerKind(), 0x0112005Du);
    EXPECT_EQ(Line.GetTypeCaption(), u"DisplayLine");
    EXPECT_EQ(Line.GetElementName(), u"Display");
    EXPECT_EQ(Line.GetControllerKind(), 0x0112005Eu);

    Pxd_ns::RegisterKeysControllerClasses();
    for (uint32_t Kind : {0x0112005Du, 0x0112005Eu}) {
        std::unique_ptr<EC_ns::IVAQEditController> Made(
            Pxd_ns::TPXCtrlFactory::Instance().Create(nullptr, Kind, nullptr));
        auto* Controller = dynamic_cast<EC_ns::TVAQEditControllerBase*>(Made.get());
        ASSERT_NE(Controller, nullptr) << Kind;
        EXPECT_EQ(Controller->GetControllerKind(), Kind);
    }
}

class DisplayLines : public DisplayControllers {
protected:
    void SetUp() override {
        DisplayControllers::SetUp();
        SelectDisplay(Strips, 1);
        Follow();
        MakeLineController();
        ASSERT_EQ(Lines->GetObjectCount(), 4);
    }
    void SetLine(int32_t Row, uint8_t Mode, uint16_t Parameter) {
        LineAt(Row)->SetPropValue(u"LineMode", Mode);
        LineAt(Row)->SetPropValue(u"LineParm", Parameter);
    }
    std::vector<std::pair<UnicodeString, int32_t>> Items(const EC_ns::TECInplaceEditor& Editor) {
        std::vector<std::pair<UnicodeString, int32_t>> Out;
        for (const EC_ns::TECInplaceItem& Item : Editor.Items)
            Out.emplace_back(Item.Text, Item.Value);
        return Out;
    }
};

TEST_F(DisplayLines, CellsShowTheNumberTheContentTheEncoderParameterAndTheLayer) {
    using TRow = std::vector<UnicodeString>;
    EXPECT_EQ(Cells(0), (TRow{u"1", u"Channel name", u"", u"Fixed", u""}));
    EXPECT_EQ(Cells(1), (TRow{u"2", u"Encoder value", u"Level encoder", u"Fixed", u""}));
    EXPECT_EQ(Cells(2), (TRow{u"3", u"Layer name", u"", u"Fixed", u""}));
    EXPECT_EQ(Cells(3), (TRow{u"4", u"Encoder bar", u"Gain encoder", u"Fixed", u""}));

    // Values the lists do not name show as numbers; a content that takes no encoder hides its parameter.
    SetLine(0, 6, 0xFFFF);
    LineAt(0)->SetPropValue(u"LineLayer", uint32_t{1});
    EXPECT_EQ(Cells(0), (TRow{u"1", u"Encoder function", u"65535", u"Follows layer", u""}));
    SetLine(0, 255, 2);
    EXPECT_EQ(Cells(0)[1], u"255");
    EXPECT_EQ(Cells(0)[2], u"");
    EXPECT_TRUE(Lines->UsesEncoder(Lines->GetObjectAt(1)));
    EXPECT_FALSE(Lines->UsesEncoder(Lines->GetObjectAt(2)));
    EXPECT_FALSE(Lines->UsesEncoder(nullptr));

    // A display of 200 lines and one of none.
    auto* Vector = dynamic_cast<Bo_ns::IBOBaseVector*>(Lines->GetContext());
    ASSERT_NE(Vector, nullptr);
    Vector->Resize(200);
    Lines->UpdateObjectsList();
    ASSERT_EQ(Lines->GetObjectCount(), 200);
    EXPECT_EQ(Cells(199), (TRow{u"200", u"Channel name", u"", u"Fixed", u""}));
    Vector->Resize(0);
    Lines->UpdateObjectsList();
    EXPECT_EQ(Lines->GetObjectCount(), 0);
    EXPECT_FALSE(Lines->DoEditing(0, 2));
    EXPECT_EQ(Lines->DoCreateEditor(0, 1).Kind, EC_ns::TECInplaceEditor::iekNone);
    Lines->DoEditChanged(0, 1, {u"", 1, 0});
}

TEST_F(DisplayLines, WhichCellsAreEditable) {
    SetLine(0, 6, 0);
    SetLine(2, 8, 0);
    // Rows of the contents 6, 5, 4 and 7; the parameter only with the contents 5 to 7.
    const bool Expected[4][5] = {{false, true, true, true, false},
                                 {false, true, true, true, false},
                                 {false, true, false, true, false},
                                 {false, true, true, true, false}};
    for (int32_t Row = 0; Row < 4; ++Row)
        for (int32_t Column = 0; Column < 5; ++Column)
            EXPECT_EQ(Lines->DoEditing(Row, Column), Expected[Row][Column]) << Row << "," << Column;
    SetLine(2, 4, 0);
    EXPECT_FALSE(Lines->DoEditing(2, 2));
    auto* Edit = static_cast<EC_ns::IVSTInplaceEdit*>(Lines->GetInterface(EC_ns::IVSTInplaceEdit::InterfaceID));
    EXPECT_EQ(Edit, static_cast<EC_ns::IVSTInplaceEdit*>(Lines.get()));
}

TEST_F(DisplayLines, TheListsOfferTheDefinitionsChoicesWithThePresentValueSelected) {
    const EC_ns::TECInplaceEditor Modes = Lines->DoCreateEditor(1, 1);
    EXPECT_EQ(Modes.Kind, EC_ns::TECInplaceEditor::iekList);
    ASSERT_EQ(Modes.Items.size(), 9u);
    EXPECT_EQ(Items(Modes).front(), (std::pair<UnicodeString, int32_t>{u"Channel name", 0}));
    EXPECT_EQ(Items(Modes).back(), (std::pair<UnicodeString, int32_t>{u"Clock", 8}));
    EXPECT_EQ(Modes.Selected, 5);

    const EC_ns::TECInplaceEditor Encoders = Lines->DoCreateEditor(3, 2);
    EXPECT_EQ(Items(Encoders), (std::vector<std::pair<UnicodeString, int32_t>>{
                                   {u"Pan encoder", 1}, {u"Level encoder", 2}, {u"Gain encoder", 3}}));
    EXPECT_EQ(Encoders.Selected, 2);

    const EC_ns::TECInplaceEditor Layers = Lines->DoCreateEditor(0, 3);
    EXPECT_EQ(Items(Layers), (std::vector<std::pair<UnicodeString, int32_t>>{{u"Fixed", 0}, {u"Follows layer", 1}}));
    EXPECT_EQ(Layers.Selected, 0);

    // A value the list lacks selects nothing; the number column and rows that are not there get no editor.
    SetLine(0, 200, 0);
    EXPECT_EQ(Lines->DoCreateEditor(0, 1).Selected, -1);
    EXPECT_EQ(Lines->DoCreateEditor(0, 0).Kind, EC_ns::TECInplaceEditor::iekNone);
    EXPECT_EQ(Lines->DoCreateEditor(0, 4).Kind, EC_ns::TECInplaceEditor::iekNone);
    EXPECT_EQ(Lines->DoCreateEditor(9, 1).Kind, EC_ns::TECInplaceEditor::iekNone);
}

TEST_F(DisplayLines, AChoiceIsWrittenToItsRowInOneUndoStep) {
    // Another row is selected: the edited one is written.
    Lines->SelectIndex(3);
    struct TCase {
        int32_t Row;
        int32_t Column;
        int32_t Value;
        const char16_t* Property;
    };
    for (const TCase& Case : {TCase{0, 1, 6, u"LineMode"}, TCase{1, 2, 3, u"LineParm"}, TCase{2, 3, 1, u"LineLayer"}}) {
        SCOPED_TRACE(Case.Column);
        const size_t Before = Steps();
        const int32_t Refreshes = Lines->GetRefreshCount();
        Lines->DoEditChanged(Case.Row, Case.Column, {u"chosen", Case.Value, 1});
        EXPECT_EQ(LineAt(Case.Row)->GetPropValue<int32_t>(Case.Property), Case.Value);
        EXPECT_EQ(Steps(), Before + 1);
        EXPECT_GT(Lines->GetRefreshCount(), Refreshes);
        EXPECT_EQ(LineAt(3)->GetPropValue<int32_t>(u"LineMode"), 7);
    }
    ASSERT_TRUE(Undo->Undo());
    EXPECT_EQ(LineAt(2)->GetPropValue<int32_t>(u"LineLayer"), 0);
}

TEST_F(DisplayLines, ChoicesThatDoNotFitOrWereNotMadeAreRefused) {
    const size_t Before = Steps();
    struct TCase {
        int32_t Row;
        int32_t Column;
        int32_t Value;
        int32_t Index;
    };
    for (const TCase& Case :
         {TCase{0, 1, 256, 0}, TCase{0, 1, -1, 0}, TCase{1, 2, 0x10000, 0}, TCase{1, 3, -5, 0}, TCase{1, 3, 2, 0},
          TCase{0, 1, 3, -1}, TCase{0, 2, 1, 0}, TCase{0, 0, 1, 0}, TCase{7, 1, 1, 0}}) {
        SCOPED_TRACE(testing::Message() << Case.Row << "," << Case.Column << "," << Case.Value);
        Lines->DoEditChanged(Case.Row, Case.Column, {u"", Case.Value, Case.Index});
        EXPECT_EQ(Steps(), Before);
    }
    EXPECT_EQ(Cells(0)[1], u"Channel name");
    EXPECT_EQ(Cells(1)[2], u"Level encoder");
    EXPECT_EQ(Cells(1)[3], u"Fixed");
}

TEST_F(DisplayLines, WithoutTheDefinitionsActionsTheListsAreEmptyAndNoParameterShows) {
    vaqtest::THWDefinitions Files = SampleWithStrips();
    std::string& Master = Files["master.xml"];
    const std::string Include = "<include>display_lines.xml</include>";
    Master.erase(Master.find(Include), Include.size());
    // Another version: a set of the same version counts as imported already.
    const std::string Version = "Version=\"0x01000000\"";
    Master.replace(Master.find(Version), Version.size(), "Version=\"0x01000001\"");
    // Asked once while the action is there: a link that fails afterwards must not answer what was asked before.
    EXPECT_EQ(Cells(1)[2], u"Level encoder");
    ASSERT_TRUE(Hardware->Import(Files));

    EXPECT_EQ(Cells(1)[2], u"");
    EXPECT_FALSE(Lines->UsesEncoder(Lines->GetObjectAt(1)));
    for (int32_t Column : {1, 2, 3}) {
        const EC_ns::TECInplaceEditor List = Lines->DoCreateEditor(1, Column);
        EXPECT_EQ(List.Kind, EC_ns::TECInplaceEditor::iekList) << Column;
        EXPECT_TRUE(List.Items.empty()) << Column;
        EXPECT_EQ(List.Selected, -1) << Column;
    }
}

TEST_F(DisplayLines, TheLinkControlGoesWithTheControllerAndTheActionKeepsNothing) {
    EXPECT_EQ(Cells(1)[2], u"Level encoder");
    Lines.reset();
    // The action asked last is linked again to another control: nothing of the controller is left in it.
    Pxd_ns::TDisplayConfigLink Other(u"DLM_USES_ENCODER");
    ASSERT_TRUE(Other.Load(static_cast<Bo_ns::IVAQClass*>(static_cast<TPXObject*>(Strips))));
    EXPECT_EQ(Other.GetControlValue(), 0);
    EXPECT_FALSE(Other.Load(nullptr));
    Pxd_ns::TDisplayConfigLink Missing(u"NO_SUCH_ACTION");
    EXPECT_FALSE(Missing.Load(static_cast<Bo_ns::IVAQClass*>(static_cast<TPXObject*>(Strips))));
    EXPECT_TRUE(Missing.GetItems().empty());
}

} // namespace
} // namespace displaycontrollertests
