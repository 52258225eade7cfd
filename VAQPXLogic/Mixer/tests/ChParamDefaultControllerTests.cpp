// Tests of the channel parameter defaults controller of a virtual mixer: its rows and their texts, the program-bus
// ranges by the mixer's bus count, and setting and resetting defaults through the plug-in editor interface.
#include "TestSupport/ControllerFixture.h"
#include "VAQDSPData/DSPParamInfo.h"
#include "VAQPXData/Intf/AudioIntf.h"
#include "VAQPXData/Intf/MixerIntf.h"
#include "VAQPXLogic/Mixer/CtrlChParamDefault.h"
#include "VAQPXLogic/Mixer/MixerControllerClasses.h"
#include "VAQPXLogic/PX/PXControllerClasses.h"

namespace chparamdefaulttests {

using namespace ctrltest;

namespace {

constexpr const char16_t* NotProvided = u"(not provided, using device defaults)";
// Rows of the table: EQ1 first, "Compressor" tenth, the program buses after "Loudness AGC".
constexpr int32_t EQ2Row = 1;
constexpr int32_t CompressorRow = 9;
constexpr int32_t FirstProgramRow = 17;

// A value of the parameter other than its default, inside its range.
int32_t OtherValue(uint32_t Type, uint32_t Index) {
    const Vaqdspinfo_ns::TDSPPluginInfo* Info = Vaqdspinfo_ns::GetDSPPluginInfo(Type);
    EXPECT_NE(Info, nullptr);
    EXPECT_LT(Index, Info->ParamCount);
    const Vaqdspinfo_ns::TDSPParamInfo& Param = Info->Params[Index];
    return Param.Default != Param.Min ? Param.Min : Param.Min + 1;
}

class ChParamDefaultTest : public ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        RegisterPXControllerClasses();
        RegisterMixerControllerClasses();
        Mixer = Console->GetVirtualMixerAt(0);
        ASSERT_NE(Mixer, nullptr);
        Defaults = Mixer->GetChannelDefaults();
        ASSERT_NE(Defaults, nullptr);
        Defaults->Clear();
        Controller = Make<TEditControllerChParamDefault>(TEditControllerChParamDefault::Kind);
        ASSERT_NE(Controller, nullptr);
        Controller->SetContext(Mixer->AsMixerBlockObject());
        ASSERT_EQ(Controller->GetObjectCount(), 145);
    }
    void TearDown() override {
        Controller.reset();
        ControllerTest::TearDown();
    }
    UnicodeString Cell(int32_t Row, int32_t Column) {
        return Controller->GetCellText(Controller->GetObjectAt(Row), Column);
    }
    IDSPPlugin* Entry(uint32_t Key) {
        IBlockObject* Found = Defaults->GetByID(Key);
        return Found != nullptr ? dynamic_cast<IDSPPlugin*>(Found) : nullptr;
    }
    // Sets the parameter of the rows' instances through the editor interface, as a parameter editor does.
    bool SetParam(std::initializer_list<int32_t> Rows, uint8_t Index, int32_t Value) {
        SelectRows(*Controller, Rows);
        auto* Editor = dynamic_cast<IVAQDSPPluginEditor*>(static_cast<TVAQEditControllerBase*>(Controller.get()));
        return Editor != nullptr && Editor->SetParamForSelection(Index, Value);
    }
    IVirtualMixer* Mixer = nullptr;
    IBOBaseVector* Defaults = nullptr;
    std::unique_ptr<TEditControllerChParamDefault> Controller;
};

} // namespace

// A mixer without defaults of its own lists every instance in table order, each falling back to the device.
TEST_F(ChParamDefaultTest, AnEmptyMixerListsEveryInstanceOnTheDeviceDefaults) {
    EXPECT_EQ(Controller->GetKind(), 0x01120047u);
    EXPECT_EQ(Controller->GetMixer(), Mixer);
    EXPECT_EQ(Controller->GetActionList().Count(), 0u);
    EXPECT_TRUE(Controller->IsActionEnabled(EC_ns::ecaMultiSelect));
    EXPECT_TRUE(Controller->IsActionEnabled(100));
    const std::vector<UnicodeString> Head = {u"EQ1",        u"EQ2",         u"EQ3",      u"EQ4",       u"VarFilter1",
                                             u"VarFilter2", u"SubSonic",    u"Lim",      u"NoiseGate", u"Compressor",
                                             u"Expander",   u"Deesser",     u"Deesser2", u"AGC",       u"Delay 1s",
                                             u"Delay 10s",  u"Loudness AGC"};
    for (size_t Row = 0; Row < Head.size(); ++Row)
        EXPECT_EQ(Cell(int32_t(Row), 0), Head[Row]) << Row;
    EXPECT_EQ(Cell(FirstProgramRow + 2, 0), u"Aux Control1");
    EXPECT_EQ(Cell(FirstProgramRow + 13, 0), u"Aux Control12");
    EXPECT_EQ(Cell(144, 0), u"Aux Control126");
    for (int32_t Row : {0, CompressorRow, FirstProgramRow, 144}) {
        EXPECT_EQ(Cell(Row, 1), NotProvided) << Row;
        EXPECT_EQ(Cell(Row, 2), u"") << Row;
    }
}

// The second program-bus row shows its range only while its first bus lies within the mixer's buses.
TEST_F(ChParamDefaultTest, ProgramBusRowsFollowTheMixersBusCount) {
    struct Case {
        int32_t Buses;
        const char16_t* First;
        const char16_t* Second;
    };
    const Case Cases[] = {
        {48, u"Program Buses 1 - 32", u"Program Buses 33 - 48"},
        {20, u"Program Buses 1 - 20", u"Program Bus"},
        {32, u"Program Buses 1 - 32", u"Program Bus"},
        {33, u"Program Buses 1 - 32", u"Program Buses 33 - 33"},
        {0, u"Program Bus", u"Program Bus"},
        {0x7FFFFFFA, u"Program Buses 1 - 32", u"Program Buses 33 - 64"},
    };
    for (const Case& Each : Cases) {
        SetDeviceLimit(*Console, u"RESOURCE.MAX_PGM_BUSES", Each.Buses);
        Controller->UpdateObjectsList();
        EXPECT_EQ(Cell(FirstProgramRow, 0), Each.First) << Each.Buses;
        EXPECT_EQ(Cell(FirstProgramRow + 1, 0), Each.Second) << Each.Buses;
    }
}

// A channel default of the mixer gives its mixer; other objects are refused; a default no row stands for stays
// in the mixer without a row, one of an unknown type too.
TEST_F(ChParamDefaultTest, AChannelDefaultGivesItsMixerAndForeignKeysAreKeptUnlisted) {
    for (uint32_t Key : {uint32_t(14u << 8 | 1u), uint32_t(14u << 8 | 7u), uint32_t(255u << 8 | 1u)}) {
        auto* Plugin = dynamic_cast<IDSPPlugin*>(Defaults->Add(Bo_ns::InvalidIndex));
        ASSERT_NE(Plugin, nullptr);
        Plugin->SetPluginType(uint16_t(Key >> 8), uint8_t(Key & 0xFF));
    }
    Entry(14u << 8 | 1u)->SetParm(2, OtherValue(14, 2), false);
    Controller->SetContext(nullptr);
    Controller->SetContext(Defaults->GetByIndex(0));
    EXPECT_EQ(Controller->GetContext(), Mixer->AsMixerBlockObject());
    ASSERT_EQ(Controller->GetObjectCount(), 145);
    EXPECT_EQ(Controller->GetObjectAt(CompressorRow), Entry(14u << 8 | 1u)->AsEditObject());
    EXPECT_EQ(Cell(CompressorRow, 1), Entry(14u << 8 | 1u)->GetParmsText());
    EXPECT_EQ(Defaults->Size(), 3u);
    // A fader channel is no mixer: refused, the mixer stays.
    IBOBaseVector* Channels = Console->GetDeviceAudio()->GetFaderChs();
    ASSERT_GT(Channels->Size(), 0u);
    Controller->SetContext(Channels->GetByIndex(0));
    EXPECT_EQ(Controller->GetMixer(), Mixer);
}

// A set parameter makes the instance's entry in one undo step; undo takes it away again.
TEST_F(ChParamDefaultTest, ASetParameterMakesTheEntryInOneUndoStep) {
    const size_t Steps = UndoSteps();
    const int32_t Value = OtherValue(14, 2);
    ASSERT_TRUE(SetParam({CompressorRow}, 2, Value));
    IDSPPlugin* Made = Entry(14u << 8 | 1u);
    ASSERT_NE(Made, nullptr);
    EXPECT_EQ(Made->GetParm(2), Value);
    EXPECT_EQ(Defaults->Size(), 1u);
    EXPECT_EQ(Cell(CompressorRow, 1), Made->GetParmsText());
    EXPECT_NE(Cell(CompressorRow, 1), NotProvided);
    EXPECT_EQ(UndoSteps(), Steps + 1);
    EXPECT_EQ(LastUndoCaption(), u"Set FaderCh Default Parameter");
    std::vector<int32_t> Selected;
    Controller->GetSelectionIndices(Selected);
    EXPECT_EQ(Selected, std::vector<int32_t>{CompressorRow});
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Defaults->Size(), 0u);
}

// Parameter 0 of any EQ goes to all four; another EQ parameter only to the row's instance.
TEST_F(ChParamDefaultTest, TheFirstEQParameterGoesToAllFourEQs) {
    ASSERT_TRUE(SetParam({EQ2Row}, 0, OtherValue(10, 0)));
    for (uint32_t Instance = 1; Instance <= 4; ++Instance)
        EXPECT_NE(Entry(10u << 8 | Instance), nullptr) << Instance;
    EXPECT_EQ(Defaults->Size(), 4u);
    Defaults->Clear();
    Controller->UpdateObjectsList();
    const Vaqdspinfo_ns::TDSPPluginInfo* Info = Vaqdspinfo_ns::GetDSPPluginInfo(10);
    ASSERT_GT(Info->ParamCount, 1u);
    ASSERT_TRUE(SetParam({EQ2Row}, 1, OtherValue(10, 1)));
    EXPECT_EQ(Defaults->Size(), 1u);
    EXPECT_NE(Entry(10u << 8 | 2u), nullptr);
}

// A value set back to the firmware default removes the entry: the row falls back to the device defaults.
TEST_F(ChParamDefaultTest, AValueBackAtTheFirmwareDefaultRemovesTheEntry) {
    const int32_t Default = Vaqdspinfo_ns::GetDSPPluginInfo(14)->Params[2].Default;
    ASSERT_TRUE(SetParam({CompressorRow}, 2, OtherValue(14, 2)));
    ASSERT_NE(Entry(14u << 8 | 1u), nullptr);
    EXPECT_TRUE(SetParam({CompressorRow}, 2, Default));
    EXPECT_EQ(Entry(14u << 8 | 1u), nullptr);
    EXPECT_EQ(Defaults->Size(), 0u);
    EXPECT_EQ(Cell(CompressorRow, 1), NotProvided);
    // Undo brings the changed value back.
    ASSERT_TRUE(Undo());
    ASSERT_NE(Entry(14u << 8 | 1u), nullptr);
    EXPECT_EQ(Entry(14u << 8 | 1u)->GetParm(2), OtherValue(14, 2));
    // A parameter index no plug-in has leaves no entry behind.
    Defaults->Clear();
    Controller->UpdateObjectsList();
    SetParam({CompressorRow, 144}, 255, 5);
    EXPECT_EQ(Defaults->Size(), 0u);
    EXPECT_EQ(Controller->GetObjectCount(), 145);
}

// Reset removes the selected rows' entries in one step and keeps the selection; the interface answers the buses.
TEST_F(ChParamDefaultTest, ResetRemovesTheSelectedEntriesInOneStep) {
    const std::vector<int32_t> Rows = {CompressorRow, CompressorRow + 1, FirstProgramRow + 2};
    const std::vector<uint32_t> Types = {14, 16, 4};
    for (size_t I = 0; I < Rows.size(); ++I)
        ASSERT_TRUE(SetParam({Rows[I]}, 1, OtherValue(Types[I], 1))) << I;
    ASSERT_TRUE(SetParam({CompressorRow + 2}, 1, OtherValue(17, 1)));
    ASSERT_EQ(Defaults->Size(), 4u);
    const size_t Steps = UndoSteps();
    SelectRows(*Controller, {CompressorRow, CompressorRow + 1, FirstProgramRow + 2});
    auto* Editor = dynamic_cast<IVAQDSPPluginEditor*>(static_cast<TVAQEditControllerBase*>(Controller.get()));
    ASSERT_NE(Editor, nullptr);
    ASSERT_TRUE(Editor->ResetSelection());
    EXPECT_EQ(Defaults->Size(), 1u);
    EXPECT_NE(Entry(17u << 8 | 1u), nullptr);
    EXPECT_EQ(Cell(CompressorRow, 1), NotProvided);
    EXPECT_EQ(UndoSteps(), Steps + 1);
    EXPECT_EQ(LastUndoCaption(), u"Reset Ch Param to FW Default");
    std::vector<int32_t> Selected;
    Controller->GetSelectionIndices(Selected);
    EXPECT_EQ(Selected, Rows);
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Defaults->Size(), 4u);

    // Nothing selected: nothing set, no step.
    SelectRows(*Controller, {});
    EXPECT_FALSE(Editor->SetParamForSelection(1, 1));
    EXPECT_FALSE(Editor->ResetSelection());
    EXPECT_EQ(Defaults->Size(), 4u);

    SetDeviceLimit(*Console, u"RESOURCE.MAX_BUSES", 40);
    EXPECT_EQ(Editor->GetMaxBuses(), 40u);
    Controller->SetContext(nullptr);
    EXPECT_EQ(Editor->GetMaxBuses(), 0u);
}

} // namespace chparamdefaulttests
