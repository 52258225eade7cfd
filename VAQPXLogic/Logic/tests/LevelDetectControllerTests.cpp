// Tests of the level-detect list controller: the block of logic addresses a level detect takes, the limit of the
// device's ROUTER part, and the loudness action against the device's instances of the loudness function.
#include "TestSupport/ControllerFixture.h"
#include "VAQDSPData/DSPFunctions.h"
#include "VAQPXData/Intf/IOIntf.h"
#include "VAQPXLogic/Logic/CtrlLevelDetect.h"
#include "VAQPXLogic/Logic/LogicControllerClasses.h"
#include "VAQPXLogic/PX/PXControllerClasses.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace leveldetectcontrollertests {

using namespace ctrltest;
using EC_ns::ecaAdd;

namespace {

// A block of the device's logic space taken while it lives.
class TTakenLogicBlock : public ILogicProviderID {
public:
    TTakenLogicBlock(TBaseDevice& Device, uint16_t Base, uint16_t Count) : FDevice(Device), FBase(Base), FCount(Count) {
        if (TLogicProviderIDs* Table = Device.GetLogicAllocIDs())
            Table->RegisterAlloc(this);
    }
    ~TTakenLogicBlock() {
        if (TLogicProviderIDs* Table = FDevice.GetLogicAllocIDs())
            Table->UnregisterAlloc(this);
    }
    IPXObject* GetOwner() override { return &FDevice; }
    UnicodeString GetProviderText() override { return u"taken"; }
    uint16_t GetLogicBase() override { return FBase; }
    uint16_t GetLogicCount() override { return FCount; }

private:
    TBaseDevice& FDevice;
    uint16_t FBase;
    uint16_t FCount;
};

class LevelDetectTest : public ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        RegisterPXControllerClasses();
        RegisterLogicControllerClasses();
        ASSERT_NE(Logic(), nullptr);
        Detects = Logic()->GetLevelDetects();
        Controller = Make<TEditControllerLevelDetect>(TEditControllerLevelDetect::Kind);
        ASSERT_NE(Controller, nullptr);
    }
    void TearDown() override {
        Controller.reset();
        Dspfunctions_ns::TDSPFunctionsInfo::Clear();
        ControllerTest::TearDown();
    }
    // n level detects under the limit, listed anew (the limit and the function entry are read again).
    void ListDetects(uint32_t Count, int32_t Limit) {
        SetDeviceLimit(*Console, u"RESOURCE.MAX_LEVEL_DETECTS", Limit);
        Detects->Clear();
        Fill(*Detects, Count, u"Detect");
        Relist();
    }
    void Relist() {
        Controller->SetContext(nullptr);
        Controller->SetContext(dynamic_cast<IBlockObject*>(Detects));
    }
    // The device's loudness function with at most Max instances per device.
    static void SetLoudnessMax(int32_t Max) {
        Dspfunctions_ns::TDSPFunctionsInfo::ReadIniText("[EBUMeterNet]\r\nLabel=EBU Meter\r\nFunctionID=52\r\n"
                                                        "DSPMask=4\r\nMaxPerDevice=" +
                                                        std::to_string(Max) + "\r\n");
    }
    // The level detects of the rows in loudness mode, the others in another mode.
    void SetLoudness(std::initializer_list<uint32_t> Rows) {
        for (uint32_t I = 0; I < Detects->Size(); ++I) {
            const bool Loud = std::find(Rows.begin(), Rows.end(), I) != Rows.end();
            dynamic_cast<Bo_ns::IVAQPropertyManager*>(Detects->GetByIndex(I))
                ->SetPropValue(u"Mode", uint8_t(Loud ? 2 : 1));
        }
    }

    IBOBaseVector* Detects = nullptr;
    std::unique_ptr<TEditControllerLevelDetect> Controller;
};

} // namespace

// A level detect takes a block of "RESOURCE.LEVEL_DETECT_PROVIDERID_COUNT" addresses in a row: with three free in a
// row, a count of 4 gives the warning below the limit and a count of 3 adds.
TEST_F(LevelDetectTest, AddAsksForTheWholeBlockOfLogicAddresses) {
    ListDetects(1, 5);
    Controller->GetActionList();
    const auto Max = static_cast<uint16_t>(Console->GetMaxLogicProviderIDs());
    const uint16_t Hole = Max - 10;
    TTakenLogicBlock Below(*Console, 1, Hole - 1);
    TTakenLogicBlock Above(*Console, Hole + 3, Max - Hole - 2);
    ASSERT_TRUE(Console->CanAllocLogicProviderIDs(3, 1));
    ASSERT_FALSE(Console->CanAllocLogicProviderIDs(4, 1));

    SetDeviceLimit(*Console, u"RESOURCE.LEVEL_DETECT_PROVIDERID_COUNT", 4);
    EXPECT_TRUE(ActionEnabled(*Controller, ecaAdd));
    RunAction(*Controller, ecaAdd);
    ASSERT_EQ(Host.Shown.size(), 1u);
    EXPECT_EQ(Host.Shown[0].ID, 0x21020025u);
    EXPECT_EQ(Host.Shown[0].Letters, u"O");
    EXPECT_EQ(Detects->Size(), 1u);

    SetDeviceLimit(*Console, u"RESOURCE.LEVEL_DETECT_PROVIDERID_COUNT", 3);
    RunAction(*Controller, ecaAdd);
    EXPECT_EQ(Host.Shown.size(), 1u);
    EXPECT_EQ(Detects->Size(), 2u);
    EXPECT_EQ(LastUndoCaption(), u"Add");
}

// 100 (loudness) needs one selected level detect whose ID does not exceed the function's instances per device, of
// which fewer are in use; 101 a selection. Nobody here handles either.
TEST_F(LevelDetectTest, TheLoudnessActionFollowsTheFunctionsInstances) {
    IFittingProcessor* Fitter = Console->GetDSPFitter();
    ASSERT_NE(Fitter, nullptr);
    const struct {
        int32_t Max;
        std::initializer_list<uint32_t> Loud;
        std::initializer_list<int32_t> Selected;
        bool Enabled;
    } Cases[] = {
        {2, {0}, {1}, true},     // ID 2 of 2, one in use
        {2, {}, {0}, true},      // ID 1, none in use
        {2, {0}, {2}, false},    // ID 3 beyond 2
        {2, {0, 1}, {0}, false}, // both instances in use
        {2, {}, {0, 1}, false},  // two selected
        {0, {}, {0}, false},     // no instance allowed
        {2, {}, {}, false},      // nothing selected
    };
    for (const auto& Case : Cases) {
        SetLoudnessMax(Case.Max);
        ListDetects(3, 5);
        SetLoudness(Case.Loud);
        ASSERT_EQ(Fitter->CountFunctionUse(52), int32_t(Case.Loud.size()));
        Relist();
        SelectRows(*Controller, Case.Selected);
        EXPECT_EQ(Controller->IsActionEnabled(100), Case.Enabled)
            << Case.Max << " in use " << Case.Loud.size() << " selected " << Case.Selected.size();
        EXPECT_EQ(Controller->IsActionEnabled(101), Case.Selected.size() != 0);
    }
    // The views' actions change nothing here.
    SetLoudnessMax(2);
    ListDetects(1, 5);
    SelectRows(*Controller, {0});
    const size_t Steps = UndoSteps();
    Controller->ExecuteAction(100, nullptr);
    Controller->ExecuteAction(101, nullptr);
    EXPECT_EQ(UndoSteps(), Steps);
    EXPECT_EQ(Detects->Size(), 1u);

    // A list without device.
    ectest::TProjectRoot Foreign;
    Controller->SetContext(Foreign.Vector);
    SelectRows(*Controller, {0});
    EXPECT_EQ(Controller->GetDevice(), nullptr);
    EXPECT_FALSE(Controller->IsActionEnabled(100));
    EXPECT_EQ(Controller->GetTypeCaption(), u"(no context) Level Detects");
}

// The ROUTER part's own "RESOURCE.MAX_LEVEL_DETECTS" decides over the device's override; a part without it and a
// device without ROUTER keep the override.
TEST_F(LevelDetectTest, TheRoutersResourceDecidesTheLimit) {
    ListDetects(0, 5);
    EXPECT_EQ(Controller->GetLimit(), 5u) << "a ROUTER that names no such resource";

    // The sample definitions again as a newer data set, the core (the console's ROUTER) naming 2.
    const std::filesystem::path Copy = Dir / "hwdb";
    std::filesystem::copy(VAQ_HWDB_SAMPLE_DIR, Copy, std::filesystem::copy_options::recursive);
    auto Patch = [&](const char* File, const std::string& From, const std::string& To) {
        std::ifstream In(Copy / File);
        std::stringstream Text;
        Text << In.rdbuf();
        std::string Body = Text.str();
        const size_t At = Body.find(From);
        ASSERT_NE(At, std::string::npos) << File;
        Body.replace(At, From.size(), To);
        std::ofstream(Copy / File, std::ios::trunc) << Body;
    };
    const std::string SumLines = "<DEFINE type=\"resource\" Name=\"MAX_SUM_LINES\"/>";
    Patch("defines.xml", SumLines, SumLines + "<DEFINE type=\"resource\" Name=\"MAX_LEVEL_DETECTS\"/>");
    const std::string SumLinesValue = "<RESOURCE Name=\"MAX_SUM_LINES\" Value=\"64\"/>";
    Patch("wizard_core_block.xml", SumLinesValue, SumLinesValue + "<RESOURCE Name=\"MAX_LEVEL_DETECTS\" Value=\"2\"/>");
    Patch("master.xml", "<INFO Version=\"0x01000000\">", "<INFO Version=\"0x01000001\">");
    const vaqtest::THWImportRun Run = Hardware->Run(Copy.string() + "/");
    ASSERT_TRUE(Run.Clean()) << Run.State << " " << Run.Text();
    Relist();
    EXPECT_EQ(Controller->GetLimit(), 2u);
    Fill(*Detects, 2, u"Detect");
    Controller->UpdateObjectsList();
    EXPECT_FALSE(ActionEnabled(*Controller, ecaAdd));

    // Without ROUTER.
    IIOUnit* Router = Console->GetUnitForResource(u"ROUTER");
    ASSERT_NE(Router, nullptr);
    ASSERT_TRUE(Console->DeleteIOUnit(Router));
    ASSERT_EQ(Console->GetUnitForResource(u"ROUTER"), nullptr);
    Relist();
    EXPECT_EQ(Controller->GetLimit(), 5u);
}

} // namespace leveldetectcontrollertests
