// Tests of the model's ports as the program's own start sets them: every port not left for later is set while the
// program runs and those of the run are cleared after it; a port left unset is named in one ERROR line; the expression
// seams run on the engine while the program runs and on their defaults after it.
#include "Plexor/PX5App.h"
#include "Plexor/PlexorPorts.h"
#include "Plexor/PlexorStart.h"

#include "HWDB/Expr/HWExpressionNames.h"
#include "Shared/Services/tests/AppTestSupport.h"
#include "VAQData/Values/BVarString2.h"
#include "VAQPXData/Intf/ModelPorts.h"
#include "VAQPXData/Intf/XMLDefinedIntf.h"
#include "VAQPXData/Project/PXModelPasses.h"
#include "VAQPXLogic/IOUnits/PartPictureMaker.h"

#include <algorithm>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace plexorportstests {

namespace {

using namespace Plexor_ns;

// The application tests' setting, with the log's filter opened to every category.
struct PlexorPortsTest : apptest::TAppFixture {
    void SetUp() override {
        TAppFixture::SetUp();
        setenv("VAQ_DATA_DIR", dir.path.c_str(), 1);
        Vaqinfo_ns::TVAQInfoSettings Settings;
        Settings.filter = 0xFFFFFF00u | Vaqinfo_ns::VAQ_LVL_DEBUG;
        Vaqinfo_ns::InfoFormatter().Start(Settings);
    }
    void TearDown() override {
        unsetenv("VAQ_DATA_DIR");
        TAppFixture::TearDown();
    }
    // The ports the check expects after the start, by name.
    static std::vector<std::string> Unset(bool OnlyOfTheRun) {
        std::vector<std::string> Names;
        for (const TModelPort& Port : GetModelPorts()) {
            const bool Run = Port.Life == TPortLife::Run || Port.Life == TPortLife::Service;
            const bool Checked = Run || (!OnlyOfTheRun && Port.Life == TPortLife::Process);
            if (Checked && Port.IsSet != nullptr && !Port.IsSet())
                Names.emplace_back(Port.Name);
        }
        return Names;
    }
    static std::vector<std::string> SetNow() {
        std::vector<std::string> Names;
        for (const TModelPort& Port : GetModelPorts())
            if ((Port.Life == TPortLife::Run || Port.Life == TPortLife::Service) && Port.IsSet != nullptr &&
                Port.IsSet())
                Names.emplace_back(Port.Name);
        return Names;
    }
};

TEST_F(PlexorPortsTest, EveryPortHasAnOwnerAndWhatTheCheckNeeds) {
    ASSERT_FALSE(GetModelPorts().empty());
    for (const TModelPort& Port : GetModelPorts()) {
        SCOPED_TRACE(Port.Name);
        EXPECT_NE(std::string(Port.Owner), "");
        EXPECT_EQ(Port.Later != nullptr, Port.Life == TPortLife::Later);
        const bool Checked = Port.Life == TPortLife::Run || Port.Life == TPortLife::Service ||
                             Port.Life == TPortLife::Process || Port.Life == TPortLife::Window;
        EXPECT_EQ(Port.IsSet != nullptr, Checked);
        EXPECT_EQ(Port.Set != nullptr && Port.Clear != nullptr, Port.Life == TPortLife::Run);
    }
}

TEST_F(PlexorPortsTest, TheRealStartSetsEveryPortNotLeftForLaterAndTheStopClearsThoseOfTheRun) {
    apptest::TWatchdog watchdog;
    ASSERT_EQ(SetNow(), std::vector<std::string>()) << "a port of the run was set before the start";
    std::vector<std::string> UnsetWhileRunning{"(not asked)"};
    Pxd_ns::IPXModelPasses* Passes = nullptr;
    ASSERT_EQ(WithApplication(
                  UnicodeString(),
                  [&](TPX5App&) {
                      UnsetWhileRunning = Unset(false);
                      Passes = Pxd_ns::GetModelPasses();
                      return 0;
                  },
                  false),
              0);
    EXPECT_EQ(UnsetWhileRunning, std::vector<std::string>());
    // The passes are the model's own, not a stand-in.
    EXPECT_EQ(Passes, Pxd_ns::GetProcessModelPasses());
    EXPECT_EQ(SetNow(), std::vector<std::string>()) << "a port of the run was left set after the stop";
    EXPECT_FALSE(log.Contains(u"is not set (its owner")) << UnicodeString(log.Text()).ToUtf8();
}

TEST_F(PlexorPortsTest, TheWindowLayersPortsAreAskedForInTheWindowModeOnly) {
    const Pxd_ns::TPartPictureMakerFn Before = Pxd_ns::GetPartPictureMaker();
    Pxd_ns::SetPartPictureMaker(nullptr);
    const std::vector<std::string> Batch = CheckModelPorts(false);
    const std::vector<std::string> Window = CheckModelPorts(true);
    Pxd_ns::SetPartPictureMaker(Before);
    EXPECT_EQ(std::count(Batch.begin(), Batch.end(), "SetPartPictureMaker"), 0);
    EXPECT_EQ(std::count(Window.begin(), Window.end(), "SetPartPictureMaker"), 1);
}

TEST_F(PlexorPortsTest, APortLeftUnsetIsNamedInOneErrorLine) {
    apptest::TWatchdog watchdog;
    std::vector<std::string> Missing;
    std::u16string Lines;
    ASSERT_EQ(WithApplication(
                  UnicodeString(),
                  [&](TPX5App&) {
                      log.Clear();
                      Pxd_ns::SetModelPasses(nullptr);
                      Missing = CheckModelPorts();
                      Lines = log.Text();
                      SetModelPorts();
                      return 0;
                  },
                  false),
              0);
    EXPECT_EQ(Missing, std::vector<std::string>{"SetModelPasses"});
    size_t ErrorLines = 0;
    size_t Start = 0;
    while (Start < Lines.size()) {
        size_t End = Lines.find(u'\n', Start);
        if (End == std::u16string::npos)
            End = Lines.size();
        const std::u16string_view Line(Lines.data() + Start, End - Start);
        if (Line.find(u"ERROR") != std::u16string_view::npos) {
            ++ErrorLines;
            EXPECT_NE(Line.find(u"SetModelPasses"), std::u16string_view::npos) << UnicodeString(Line).ToUtf8();
        }
        Start = End + 1;
    }
    EXPECT_EQ(ErrorLines, 1u);
}

// What the three expression seams answer now: a variable text's number, the names of a condition, and an evaluation
// through the model's engine port (code and number; 0 and 0 without an engine).
struct TSeamAnswers {
    int32_t VarStringNumber = -1;
    std::vector<UnicodeString> Names;
    uint8_t Code = 0;
    int32_t Number = 0;

    static TSeamAnswers Ask() {
        TSeamAnswers Answers;
        Answers.VarStringNumber = Bo_ns::TBVarString2(u"1+1", 255, 0).GetAsNumber();
        Hwinfo_ns::GetExpressionNameLister()->ListNames(u"$MODE EQ 1 AND $DEFINED", Answers.Names);
        if (Pxd_ns::IPXExpressionEngine* Engine = Pxd_ns::GetXMLExpressionEngine()) {
            Bo_ns::TVAQPropertyData Value;
            Answers.Code = Engine->Evaluate(u"2*3", nullptr, Value);
            Answers.Number = Value.AsInt32();
        }
        return Answers;
    }
};

TEST_F(PlexorPortsTest, TheExpressionSeamsRunOnTheEngineWhileTheProgramRuns) {
    apptest::TWatchdog watchdog;
    TSeamAnswers Running;
    ASSERT_EQ(WithApplication(
                  UnicodeString(),
                  [&](TPX5App&) {
                      Running = TSeamAnswers::Ask();
                      return 0;
                  },
                  false),
              0);
    EXPECT_EQ(Running.VarStringNumber, 2);
    EXPECT_EQ(Running.Names, std::vector<UnicodeString>{u"$MODE"}) << "a named constant is no name";
    EXPECT_EQ(Running.Code, 1);
    EXPECT_EQ(Running.Number, 6);

    // After the stop: the text is no plain number, the least lister lists every "$" run, and there is no engine.
    const TSeamAnswers Stopped = TSeamAnswers::Ask();
    EXPECT_EQ(Stopped.VarStringNumber, 0);
    EXPECT_EQ(Stopped.Names, (std::vector<UnicodeString>{u"$MODE", u"$DEFINED"}));
    EXPECT_EQ(Pxd_ns::GetXMLExpressionEngine(), nullptr);
    EXPECT_EQ(Bo_ns::GetVarStringEvaluator(), nullptr);
}

} // namespace

} // namespace plexorportstests
