// Tests of the fitter's outputs: result texts with the database's shortage formats, and the device graph: its DOT text,
// its file, the layout tool's run and the viewer.
#include "VAQPXData/Fitter/tests/FitterTestSupport.h"

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace fittertest {

namespace {

using Pxd_ns::THWConfigConnect;

const char* const ReportStrings = R"(<STRING NAME="RESOURCE.VCC_FORMAT">%.1f dB</STRING>
<STRING NAME="RESOURCE.VCC_FORMAT_FACTOR">10</STRING>
<STRING NAME="RESOURCE.PWR_NAME">Power</STRING>
<STRING NAME="RESOURCE.PWR_UNITS">ch</STRING>
<STRING NAME="RESOURCE.PWR_FORMAT"></STRING>
<STRING NAME="RESOURCE.H1_FORMAT">%s%s%n</STRING>
<STRING NAME="RESOURCE.H2_FORMAT">%d</STRING>
<STRING NAME="RESOURCE.H3_FORMAT">%.1f %f</STRING>
<STRING NAME="RESOURCE.H4_FORMAT">%*.1f</STRING>
<STRING NAME="RESOURCE.F1_FORMAT">%.1f</STRING>
<STRING NAME="RESOURCE.F1_FORMAT_FACTOR">1e400</STRING>
<STRING NAME="RESOURCE.F2_FORMAT">%.1f</STRING>
<STRING NAME="RESOURCE.F2_FORMAT_FACTOR">-0</STRING>
<STRING NAME="RESOURCE.F3_FORMAT">%.1f</STRING>
<STRING NAME="RESOURCE.F3_FORMAT_FACTOR">abc</STRING>
<STRING NAME="RESOURCE.F4_FORMAT">%%%08.2e left</STRING>
<STRING NAME="RESOURCE.F4_FORMAT_FACTOR">0.5</STRING>
<STRING NAME="RESOURCE.X_NAME">Faders</STRING>)";

// The graph of a core (1) and a fader module (2) joined from the core's port 3 to the module's port 1.
const char* const GoldenGraph = "digraph { headlabel=\"Connection and resource distribution chart\"\n"
                                "splines=\"ortho\"\n"
                                "remincross=\"true\"\n"
                                "overlap=vpsc\n"
                                "ranksep=\"2.5\"\n"
                                "subgraph cluster1 { color=lightgrey; style=filled; label=\"1 Core (D=0)\"\n"
                                "1 [label=\"\\nUnit1\\n1 Core (D=0)\\n\" shape=\"box\"];\n"
                                "}\n"
                                "subgraph cluster2 { color=lightgrey; style=filled; label=\"2 FaderModule-1 (D=1)\"\n"
                                "2 [label=\"\\nUnit2\\n2 FaderModule-1 (D=1)\\n\" shape=\"box\"];\n"
                                "}\n"
                                "\n"
                                "  1 -> 2 [taillabel=\"FaderBus (3)\" headlabel=\"FaderBus (1)\"\n"
                                " label=\"1 -> 2\n"
                                "--\n"
                                "\" color=\"#000000\" dir=\"none\" style=\"solid\"];\n"
                                "}\n";

std::string ReadBytes(const std::string& Path) {
    std::ifstream In(Path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
}

bool Contains(const UnicodeString& Text, std::u16string_view Part) {
    return Text.find(Part) != UnicodeString::npos;
}

// What the graph's starter was asked to start.
struct TStart {
    std::vector<std::string> Argv;
    std::string Directory;
};

class FitReport : public FitterTest {
protected:
    void SetUp() override {
        FitterTest::SetUp();
        ASSERT_TRUE(Hardware->Import(FitHardware(ReportStrings)));
        Folder = Hardware->PathOf("graph");
    }
    // The core and the fader module, joined, in a fitter whose graph goes to the test's folder through the
    // recording starter.
    THWFitter* CoreAndModule() {
        THWFitter* Fitter = NewFitter();
        if (Fitter == nullptr)
            return nullptr;
        TFakePart* Core = Part(1, u"Core", 0, ftCore);
        TFakePart* Module = Part(2, u"FaderModule-1", 1, ftModule);
        Fitter->AddFitPart(Core);
        Fitter->AddFitPart(Module);
        Fitter->AddConnection(THWConfigConnect{Core, 3, Module, 1});
        Record(Fitter);
        return Fitter;
    }
    // The layout tool is "/usr/bin/dot"; what is started runs Program instead, and a start of the tool makes its
    // picture when MakePicture is set.
    void Record(THWFitter* Fitter) {
        TDeviceGraphSettings& Settings = Fitter->GraphSettings();
        Settings.Folder = Folder;
        Settings.Dot = "/usr/bin/dot";
        Settings.Starter = [this](const std::vector<std::string>& Argv, const std::string& Directory, uint32_t& Pid) {
            Starts.push_back({Argv, Directory});
            if (MakePicture && Argv.size() > 4 && Argv[0] == "/usr/bin/dot")
                std::ofstream(Directory + "/" + Argv[4].substr(2)) << "<svg/>";
            return Platform::StartProcess(Program, Pid);
        };
    }
    TIOUnitFitResult Record(int32_t Kind, uint32_t Reference, const char16_t* Resource, int32_t Value,
                            const UnicodeString& Text = {}) {
        TIOUnitFitResult Result;
        Result.Kind = Kind;
        Result.Reference = Reference;
        Result.Resource = Resource != nullptr ? THWFitter::ResourceHash(Resource) : 0;
        Result.Value = Value;
        Result.Text = Text;
        return Result;
    }

    std::string Folder;
    std::vector<TStart> Starts;
    std::vector<std::string> Program{"/bin/true"};
    bool MakePicture = true;
};

TEST_F(FitReport, ResultTexts) {
    THWFitter* Fitter = CoreAndModule();
    ASSERT_NE(Fitter, nullptr);
    struct TCase {
        TIOUnitFitResult Result;
        const char16_t* Text;
    };
    const TCase Cases[] = {
        {Record(0, 1, nullptr, 0), u"OK"},
        {Record(1, 0, nullptr, 0, u"The redundancy scenario was computed as the following:"),
         u"W0001 The redundancy scenario was computed as the following:"},
        {Record(10, 1, nullptr, 0, u"Too much redundancy ports"), u"E000A Module Core : Too much redundancy ports"},
        {Record(10, 99, nullptr, 0, u"Too much redundancy ports"),
         u"E000A Module (unknown) : Too much redundancy ports"},
        {Record(12, 2, u"RESOURCE.VCC", -35), u"E000C Module FaderModule-1 : 3.5 dB"},
        {Record(12, 2, u"RESOURCE.PWR", -3), u"E000C Module FaderModule-1 : shortage in Power (3 ch)"},
        {Record(12, 2, u"RESOURCE.PWR", INT32_MIN), u"E000C Module FaderModule-1 : shortage in Power (2147483648 ch)"},
        {Record(12, 2, u"RESOURCE.NOFMT", -3), u"E000C Module FaderModule-1 : RESOURCE.NOFMT_FORMAT"},
        {Record(12, 2, u"RESOURCE.F4", -3), u"E000C Module FaderModule-1 : %6.00e+00 left"},
        {Record(13, 2, u"RESOURCE.X", 5), u"E000D Module FaderModule-1 : RESOURCE.X"},
        {Record(15, 1u << 16 | 3, u"RESOURCE.X", -10),
         u"E000F Connection Core.FaderBus <-> (unknown).(unknown) does not provide enough Faders"},
        {Record(14, 4, u"RESOURCE.X", -1, u"t"), u"Reference 4 Resource RESOURCE.X Value -1 (Text: t)"},
        {Record(-1, 4, u"RESOURCE.X", 0), u"Reference 4 Resource RESOURCE.X Value 0 (Text: )"},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(UnicodeString(Case.Text).ToUtf8());
        EXPECT_EQ(Fitter->GetResultText(Case.Result, true), UnicodeString(Case.Text));
    }
    TIOUnitFitResult Connection = Record(15, 1u << 16 | 3, u"RESOURCE.X", -10);
    Connection.Reference2 = 2u << 16 | 1;
    EXPECT_EQ(
        Fitter->GetResultText(Connection, true),
        UnicodeString(u"E000F Connection Core.FaderBus <-> FaderModule-1.FaderBus does not provide enough Faders"));
    EXPECT_EQ(Fitter->GetResultText(Record(12, 2, u"RESOURCE.VCC", -35), false),
              UnicodeString(u"Module FaderModule-1 : 3.5 dB"));

    Hwinfo_ns::SetHWInfoDBPtr(nullptr);
    const UnicodeString Lost = Fitter->GetResultText(Record(12, 2, u"RESOURCE.VCC", -35), true);
    Hwinfo_ns::SetHWInfoDBPtr(DB);
    EXPECT_EQ(Lost, UnicodeString(u"Error in database. Please restart application!"));
}

TEST_F(FitReport, AFormatOfTheDatabaseIsNeverMoreThanOneAmount) {
    THWFitter* Fitter = CoreAndModule();
    ASSERT_NE(Fitter, nullptr);
    // Anything but one plain floating conversion prints the fallback line.
    for (const char16_t* Hostile : {u"RESOURCE.H1", u"RESOURCE.H2", u"RESOURCE.H3", u"RESOURCE.H4"}) {
        const UnicodeString Name(Hostile);
        EXPECT_EQ(Fitter->GetResultText(Record(12, 2, Hostile, -3), false),
                  u"Module FaderModule-1 : shortage in " + Name + u"_NAME (3 " + Name + u"_UNITS)");
    }
    // A factor that is 0 or no finite number counts as 1.
    for (const char16_t* Factor : {u"RESOURCE.F1", u"RESOURCE.F2", u"RESOURCE.F3"})
        EXPECT_EQ(Fitter->GetResultText(Record(12, 2, Factor, -35), false),
                  UnicodeString(u"Module FaderModule-1 : 35.0"));
}

TEST_F(FitReport, TheGraphOfACoreAndAModule) {
    THWFitter* Fitter = CoreAndModule();
    ASSERT_NE(Fitter, nullptr);
    EXPECT_EQ(Fitter->BuildDeviceGraph(false).ToUtf8(), GoldenGraph);
    EXPECT_TRUE(Fitter->WriteDeviceGraph(false, 0, false));
    EXPECT_EQ(ReadBytes(Folder + "/DeviceTree.txt"), GoldenGraph);
    ASSERT_EQ(Starts.size(), 1u) << "no viewer without the show flag";
    EXPECT_EQ(Starts[0].Argv,
              (std::vector<std::string>{"/usr/bin/dot", "DeviceTree.txt", "-Gcharset=latin1", "-Tsvg", "-otree0.svg"}));
    EXPECT_EQ(Starts[0].Directory, Folder);
    struct stat Info {};
    ASSERT_EQ(::stat(Folder.c_str(), &Info), 0);
    EXPECT_EQ(Info.st_mode & 0777, 0700u);

    // Detailed after the fit: the resolved values per node, delivered/capacity per edge.
    ASSERT_EQ(Fitter->DoFit(false), 4u);
    const UnicodeString Detailed = Fitter->BuildDeviceGraph(true);
    EXPECT_TRUE(Contains(Detailed, u"\\n------\\nRESOURCE.")) << Detailed.ToUtf8();
    EXPECT_TRUE(Contains(Detailed, u"RESOURCE.X=56\\n"));
    EXPECT_TRUE(Contains(Detailed, u"RESOURCE.X=-8\\n"));
    EXPECT_TRUE(Contains(Detailed, u"--\nRESOURCE.X=-8/16\\n"));
    EXPECT_TRUE(Contains(Detailed, u"RESOURCE.*=?/*\\n"));

    // Filtered units and resources are left out.
    Bo_ns::TObjectsList Units;
    Units.push_back(Bo_ns::TListObject(2u, u"2", 0));
    Bo_ns::TObjectsList Resources;
    Resources.push_back(Bo_ns::TListObject(0u, u"RESOURCE.*", 0));
    Fitter->SetLogFilters(&Resources, &Units);
    const UnicodeString Filtered = Fitter->BuildDeviceGraph(true);
    EXPECT_FALSE(Contains(Filtered, u"1 [label")) << Filtered.ToUtf8();
    EXPECT_TRUE(Contains(Filtered, u"2 [label"));
    EXPECT_FALSE(Contains(Filtered, u"RESOURCE.X="));
    EXPECT_TRUE(Contains(Filtered, u"1 -> 2 [")) << "a connection to a logged unit stays";
}

TEST_F(FitReport, ClustersFollowHardwareNumbersAndStandbyIsDotted) {
    THWFitter* Fitter = NewFitter();
    ASSERT_NE(Fitter, nullptr);
    Record(Fitter);
    TFakePart* Core = Part(1, u"Triple", 0, ftTriple);
    TFakePart* Near = Part(2, u"Supply-A", 1, ftSupply);
    TFakePart* Far = Part(3, u"Supply-B", 1, ftSupply);
    Near->HWNumber = 1;
    Far->HWNumber = 77;
    for (TFakePart* Each : {Core, Near, Far})
        Fitter->AddFitPart(Each);
    Fitter->AddConnection(THWConfigConnect{Near, 1, Core, 11});
    Fitter->AddConnection(THWConfigConnect{Far, 1, Core, 12});
    Fitter->DoFit(false);
    const UnicodeString Graph = Fitter->BuildDeviceGraph(false);
    // In the parts' order: the supply, farther from the core, first.
    EXPECT_TRUE(Contains(Graph, u"subgraph cluster1 { color=lightgrey; style=filled; label=\"1 Triple (D=0)\"\n"
                                u"2 [label=\"\\nUnit2\\n2 Supply-A (D=1)\\n\" shape=\"box\"];\n"
                                u"1 [label=\"\\nUnit1\\n1 Triple (D=0)\\n\" shape=\"box\"];\n}\n"))
        << Graph.ToUtf8();
    EXPECT_FALSE(Contains(Graph, u"3 [label")) << "a hardware number naming no part: no cluster";
    EXPECT_TRUE(Contains(Graph, u"  2 -> 1 [taillabel=\"PowerOut (1)\" headlabel=\"KelvoPowerIn (11)\""));
    EXPECT_TRUE(Contains(Graph, u"  3 -> 1 ["));
    EXPECT_TRUE(Contains(Graph, u"style=\"dotted\"];\n}\n")) << "the pair's second connection is on standby";
}

TEST_F(FitReport, LabelsAreEscapedAndWrittenInLatin1) {
    THWFitter* Fitter = NewFitter();
    ASSERT_NE(Fitter, nullptr);
    Record(Fitter);
    TFakePart* Odd = Part(1, u"A\"B\\C", 0, ftCore);
    TFakePart* Broken = Part(2, u"Line\nTwo\t\u00E9\u20AC\U0001F600", 1, ftModule);
    Fitter->AddFitPart(Odd);
    Fitter->AddFitPart(Broken);
    Fitter->AddConnection(THWConfigConnect{Odd, 3, Broken, 1});
    const UnicodeString Graph = Fitter->BuildDeviceGraph(false);
    EXPECT_TRUE(Contains(Graph, u"label=\"1 A\\\"B\\\\C (D=0)\"\n")) << Graph.ToUtf8();
    EXPECT_TRUE(Contains(Graph, u"2 Line Two \u00E9\u20AC\U0001F600 (D=1)"));
    EXPECT_TRUE(Fitter->WriteDeviceGraph(false, 0, false));
    const std::string Bytes = ReadBytes(Folder + "/DeviceTree.txt");
    EXPECT_NE(Bytes.find("2 Line Two \xE9?? (D=1)"), std::string::npos);
}

TEST_F(FitReport, TheViewerOpensOnlyARenderedPicture) {
    struct TCase {
        const char* Name;
        std::vector<std::string> Program;
        bool MakePicture;
        bool Show;
        bool Written;
        size_t Starts;
    };
    const TCase Cases[] = {
        {"shown", {"/bin/true"}, true, true, true, 2},
        {"not asked to show", {"/bin/true"}, true, false, true, 1},
        {"no picture", {"/bin/true"}, false, true, false, 1},
        {"tool failed", {"/bin/false"}, false, true, false, 1},
        {"tool hangs", {"/bin/sleep", "30"}, false, true, false, 1},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        THWFitter* Fitter = CoreAndModule();
        ASSERT_NE(Fitter, nullptr);
        Fitter->GraphSettings().TimeOutMs = 300;
        Starts.clear();
        Program = Case.Program;
        MakePicture = Case.MakePicture;
        // A picture of an earlier call is never shown.
        std::ofstream(Folder + "/tree0.svg") << "stale";
        EXPECT_EQ(Fitter->WriteDeviceGraph(false, 0, Case.Show), Case.Written);
        EXPECT_EQ(Starts.size(), Case.Starts);
        if (Case.Starts == 2) {
            EXPECT_EQ(Starts[1].Argv, (std::vector<std::string>{"/usr/bin/xdg-open", Folder + "/tree0.svg"}));
        }
        if (!Case.MakePicture) {
            EXPECT_FALSE(std::filesystem::exists(Folder + "/tree0.svg"));
        }
    }
}

TEST_F(FitReport, AMissingToolOrAnUnusableFolderRendersNothing) {
    THWFitter* Fitter = CoreAndModule();
    ASSERT_NE(Fitter, nullptr);
    // No tool in PATH.
    const char* OldPath = std::getenv("PATH");
    const std::string Saved = OldPath != nullptr ? OldPath : "";
    std::filesystem::create_directories(Hardware->PathOf("empty"));
    ::setenv("PATH", (Hardware->PathOf("empty") + ":relative").c_str(), 1);
    Fitter->GraphSettings().Dot.clear();
    const bool Found = Fitter->WriteDeviceGraph(false, 0, true);
    ::setenv("PATH", Saved.c_str(), 1);
    EXPECT_FALSE(Found);
    EXPECT_TRUE(Starts.empty());

    // A planted link in place of the graph file is not followed.
    const std::string Target = Hardware->PathOf("target.txt");
    std::ofstream(Target) << "keep";
    std::filesystem::remove(Folder + "/DeviceTree.txt");
    std::filesystem::create_symlink(Target, Folder + "/DeviceTree.txt");
    EXPECT_FALSE(Fitter->WriteDeviceGraph(false, 0, false));
    EXPECT_EQ(ReadBytes(Target), "keep");

    // A folder that is a link is refused.
    std::filesystem::create_symlink(Hardware->Folder(), Hardware->PathOf("linked"));
    Fitter->GraphSettings().Folder = Hardware->PathOf("linked");
    EXPECT_FALSE(Fitter->WriteDeviceGraph(false, 0, false));
    EXPECT_TRUE(Starts.empty());
}

TEST_F(FitReport, TheGraphGoesToTheUsersCacheFolder) {
    THWFitter* Fitter = CoreAndModule();
    ASSERT_NE(Fitter, nullptr);
    Fitter->GraphSettings().Folder.clear();
    // The fixture's cache folder is the sandbox's "cache".
    EXPECT_TRUE(Fitter->WriteDeviceGraph(false, 0, false));
    EXPECT_EQ(ReadBytes(Hardware->PathOf("cache/vaq/graph/DeviceTree.txt")), GoldenGraph);
    ASSERT_EQ(Starts.size(), 1u);
    EXPECT_EQ(Starts[0].Directory, Hardware->PathOf("cache/vaq/graph"));
}

TEST_F(FitReport, TheLayoutToolRendersTheGraph) {
    THWFitter* Fitter = NewFitter();
    ASSERT_NE(Fitter, nullptr);
    Fitter->GraphSettings().Folder = Folder;
    Fitter->GraphSettings().Dot.clear();
    TFakePart* Odd = Part(1, u"A\"B\\C", 0, ftCore);
    TFakePart* Broken = Part(2, u"Line\nTwo\u00E9", 1, ftModule);
    Fitter->AddFitPart(Odd);
    Fitter->AddFitPart(Broken);
    Fitter->AddConnection(THWConfigConnect{Odd, 3, Broken, 1});
    ASSERT_EQ(Fitter->DoFit(false), 4u);
    bool Found = false;
    const char* Path = std::getenv("PATH");
    for (std::string_view Rest = Path != nullptr ? Path : ""; !Rest.empty() && !Found;) {
        const size_t Colon = Rest.find(':');
        const std::string Folder(Rest.substr(0, Colon));
        Rest = Colon == std::string_view::npos ? std::string_view() : Rest.substr(Colon + 1);
        Found = !Folder.empty() && Folder[0] == '/' && std::filesystem::exists(Folder + "/dot");
    }
    if (!Found)
        GTEST_SKIP() << "the layout tool dot (graphviz) is not installed";
    EXPECT_TRUE(Fitter->WriteDeviceGraph(true, 0, false));
    EXPECT_TRUE(std::filesystem::exists(Folder + "/tree0.svg"));
}

} // namespace

} // namespace fittertest
