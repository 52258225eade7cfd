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

#include <filesystem>
#include <fstream>
#include <sstream>

namespace displaycontrollertests {

namespace {

using namespace devicetest;
using Pxd_ns::IDisplay;
using Pxd_ns::TEditControllerDisplay;
using Pxd_ns::TEditControllerDisplayLine;

constexpr uint32_t StripType = 7301;       // the tests' strip unit: two strips, one display each
constexpr uint32_t SampleFaderType = 201;  // the sample fader module: a panel whose display is its own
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
    TIOUnit* AddUnit(uint32_t Type, uint32_t ID) {
        TIOUnit* Unit = TIOUnit::AsIOUnit(Console->InsertIOUnit(Type, ID, 0, 0, nullptr, nullptr, nullptr));
        if (Unit != nullptr) {
            Unit->SetMixerIDRaw(0);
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
    Bo_ns::IUndoManager* Undo = nullptr;
    std::unique_ptr<TUnitMaster> Master;
    std::unique_ptr<TEditControllerDisplay> Ctl;
    std::unique_ptr<TEditControllerDisplayLine> Lines;
};

TEST_F(DisplayControllers, TheSetting) {
    EXPECT_TRUE(Strips->HasIndependentDefaults());
    ASSERT_NE(Strips->GetDisplay(1), nullptr);
    IDisplay* Display = DisplayOf(Strips->GetDisplay(1));
    ASSERT_NE(Display, nullptr);
    EXPECT_EQ(LinesOf(Display)->Size(), 4u);
    EXPECT_FALSE(Template->HasIndependentDefaults());
}

} // namespace
} // namespace displaycontrollertests
