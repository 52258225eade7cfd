// Tests of the web console's description: the tree of modules, ports and keys, the enabled types, units reached twice,
// loops and long chains, the text's encoding and its length limit.
#include "DeviceTestSupport.h"

#include "TestSupport/TestWatchdog.h"
#include "VAQData/Identifiers/ResultInfo.h"
#include "VAQPXData/Devices/WebConfig.h"
#include "VAQPXData/Devices/WebConsoleExport.h"
#include "VAQPXData/Devices/WebUnitConfig.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

// This file's own names, apart from those of the other test files built with it.
namespace webconsoleexporttests {

namespace {

using namespace devicetest;

// A unit of the walk: id, type, label, mixer, keys and the units at its named ports.
struct TExportNode : IIOUnit {
    uint32_t ID = 0;
    uint32_t Type = 0;
    UnicodeString Label;
    uint8_t Mixer = 255;
    std::vector<TWebExportKey> Keys;
    struct TPortLink {
        uint16_t Port;
        UnicodeString Name;
        TExportNode* Unit;
    };
    std::vector<TPortLink> Ports;

    uint32_t GetUnitBlockID() override { return ID; }
    uint32_t GetPartNumber() override { return Type; }
    uint32_t GetPartMode() override { return 0; }
    bool IsInitialising() override { return false; }
};

class TExportGraph : public IWebExportSource {
public:
    TExportNode* Add(uint32_t ID, uint32_t Type, const UnicodeString& Label) {
        TExportNode& Node = Nodes.emplace_back();
        Node.ID = ID;
        Node.Type = Type;
        Node.Label = Label;
        return &Node;
    }
    static void Wire(TExportNode* From, uint16_t Port, TExportNode* To, const UnicodeString& Name = u"P") {
        From->Ports.push_back({Port, Name, To});
    }
    // Another object (a device's unit) answers as the node.
    void Alias(IIOUnit* Unit, TExportNode* Node) { Aliases[Unit] = Node; }

    uint32_t GetUnitID(IIOUnit* Unit) override { return Of(Unit)->ID; }
    uint32_t GetTypeID(IIOUnit* Unit) override { return Of(Unit)->Type; }
    UnicodeString GetLabel(IIOUnit* Unit) override { return Of(Unit)->Label; }
    uint8_t GetMixerNumber(IIOUnit* Unit) override { return Of(Unit)->Mixer; }
    void ListKeys(IIOUnit* Unit, std::vector<TWebExportKey>& Keys) override { Keys = Of(Unit)->Keys; }
    void ListConnected(IIOUnit* Unit, const std::vector<UnicodeString>& Ignored,
                       std::vector<TWebExportLink>& Links) override {
        for (const TExportNode::TPortLink& Link : Of(Unit)->Ports)
            if (std::find(Ignored.begin(), Ignored.end(), Link.Name) == Ignored.end())
                Links.push_back({Link.Port, Link.Unit});
    }

    std::deque<TExportNode> Nodes;
    std::map<IIOUnit*, TExportNode*> Aliases;

private:
    TExportNode* Of(IIOUnit* Unit) {
        auto It = Aliases.find(Unit);
        return It != Aliases.end() ? It->second : static_cast<TExportNode*>(Unit);
    }
};

Json::Value Parse(const UnicodeString& Text) {
    Json::CharReaderBuilder Builder;
    std::unique_ptr<Json::CharReader> Reader(Builder.newCharReader());
    const std::string Utf8 = Text.ToUtf8();
    Json::Value Root;
    std::string Errors;
    EXPECT_TRUE(Reader->parse(Utf8.data(), Utf8.data() + Utf8.size(), &Root, &Errors)) << Errors << Utf8;
    return Root;
}

Json::Value Unit(uint32_t ID, uint32_t Type, const char* Name) {
    Json::Value Object(Json::objectValue);
    Object["ID"] = ID;
    Object["TypeID"] = Type;
    Object["Name"] = Name;
    return Object;
}

void AddModule(Json::Value& Holder, uint16_t Port, Json::Value Module) {
    Json::Value PortEntry(Json::objectValue);
    PortEntry["PortID"] = Port;
    PortEntry["ModuleID"] = Module["ID"];
    Holder["Modules"].append(std::move(Module));
    Holder["Ports"].append(std::move(PortEntry));
}

// A console (type 100) with a fader module (200, two keys) at port 3, which carries a sub module
// (300) at port 1, and a second fader module without keys at port 4.
struct TExportConsole {
    TExportGraph Graph;
    TExportNode* Console = Graph.Add(1, 100, u"Desk");
    TExportNode* Fader = Graph.Add(2, 200, u"Fader");
    TExportNode* Sub = Graph.Add(4, 300, u"Sub");
    TExportNode* Fader2 = Graph.Add(3, 200, u"Fader2");
    TExportConsole() {
        Console->Mixer = 2;
        Fader->Mixer = 7;
        Fader->Keys = {{1, u"Go"}, {2, u"Stop"}};
        TExportGraph::Wire(Console, 3, Fader);
        TExportGraph::Wire(Fader, 1, Sub);
        TExportGraph::Wire(Console, 4, Fader2);
    }
    UnicodeString Build(const std::vector<uint32_t>& Enabled = {}, const std::vector<UnicodeString>& Ignored = {}) {
        UnicodeString Text;
        EXPECT_EQ(BuildWebConsoleExport(Console, Enabled, Ignored, Graph, Text), TWebExportResult::Built);
        return Text;
    }
};

TEST(WebConsoleExport, DescribesModulesPortsAndKeysWithSortedMembers) {
    TExportConsole C;
    const UnicodeString Text = C.Build();
    Json::Value Expected = Unit(1, 100, "Desk");
    Json::Value Fader = Unit(2, 200, "Fader");
    for (auto [Number, Label] : {std::pair{1, "Go"}, std::pair{2, "Stop"}}) {
        Json::Value Key(Json::objectValue);
        Key["ID"] = Number;
        Key["Label"] = Label;
        Fader["Keys"].append(Key);
    }
    AddModule(Fader, 1, Unit(4, 300, "Sub"));
    AddModule(Expected, 3, Fader);
    AddModule(Expected, 4, Unit(3, 200, "Fader2"));
    Expected["MixerID"] = 2;
    // Compared as parsed, so that the number kinds match.
    EXPECT_EQ(Parse(Text), Parse(UnicodeString::FromUtf8(Json::writeString(Json::StreamWriterBuilder(), Expected))))
        << Text.ToUtf8();
    // The members of an object appear sorted by name.
    const std::string Utf8 = Text.ToUtf8();
    size_t Last = 0;
    for (const char* Member : {"\"ID\"", "\"MixerID\"", "\"Modules\"", "\"Name\" : \"Desk\"", "\"Ports\""}) {
        const size_t At = Utf8.find(Member, Last);
        ASSERT_NE(At, std::string::npos) << Member;
        Last = At;
    }
}

TEST(WebConsoleExport, EnabledTypesKeepTheirSubtreesOnly) {
    TExportConsole C;
    // An empty list describes every unit; a type not listed drops its subtree.
    EXPECT_EQ(Parse(C.Build())["Modules"][0]["Modules"].size(), 1u);
    const Json::Value Without300 = Parse(C.Build({100, 200}));
    EXPECT_EQ(Without300["Modules"].size(), 2u);
    EXPECT_FALSE(Without300["Modules"][0].isMember("Modules"));
    const Json::Value Without200 = Parse(C.Build({100, 300}));
    EXPECT_FALSE(Without200.isMember("Modules"));
    EXPECT_FALSE(Without200.isMember("Ports"));
    EXPECT_EQ(Without200["MixerID"], 2);
    // A console of a type not listed still carries its mixer number.
    const Json::Value NoConsole = Parse(C.Build({200}));
    EXPECT_EQ(NoConsole.getMemberNames(), std::vector<std::string>{"MixerID"});
}

TEST(WebConsoleExport, UnitsAreDescribedOnceAndIgnoredPortsNotFollowed) {
    TExportConsole C;
    TExportGraph::Wire(C.Console, 5, C.Fader);       // reached again over a second port
    TExportGraph::Wire(C.Sub, 2, C.Console);         // a loop back to the console
    TExportGraph::Wire(C.Fader2, 9, C.Sub, u"LINK"); // the sub module reached once more
    const Json::Value Tree = Parse(C.Build());
    ASSERT_EQ(Tree["Modules"].size(), 2u);
    ASSERT_EQ(Tree["Ports"].size(), 2u);
    EXPECT_EQ(Tree["Ports"][1]["PortID"], 4);
    EXPECT_FALSE(Tree["Modules"][1].isMember("Modules"));
    EXPECT_FALSE(Tree["Modules"][0]["Modules"][0].isMember("Modules"));
    EXPECT_FALSE(Tree["Modules"][1].isMember("Keys"));
    EXPECT_FALSE(Tree["Modules"][0].isMember("MixerID"));

    // The ignored port names cut the walk there.
    TExportConsole D;
    TExportGraph::Wire(D.Console, 6, D.Graph.Add(9, 200, u"Far"), u"CASCADE");
    EXPECT_EQ(Parse(D.Build({}, {u"CASCADE"}))["Modules"].size(), 2u);
    EXPECT_EQ(Parse(D.Build())["Modules"].size(), 3u);
}

TEST(WebConsoleExport, LabelsAreEncodedOnceAndLoneSurrogatesBecomeReplacements) {
    TExportConsole C;
    C.Console->Label = u"B\u00FCro";
    C.Fader->Label = std::u16string(u"x\xD800y");
    const UnicodeString Text = C.Build();
    EXPECT_NE(Text.find(u"B\u00FCro"), UnicodeString::npos);
    const std::string Utf8 = Text.ToUtf8();
    EXPECT_NE(Utf8.find("B\xC3\xBCro"), std::string::npos);
    EXPECT_EQ(Utf8.find("\xC3\x83"), std::string::npos);
    const Json::Value Tree = Parse(Text);
    EXPECT_EQ(Tree["Name"].asString(), "B\xC3\xBCro");
    EXPECT_EQ(Tree["Modules"][0]["Name"].asString(), "x\xEF\xBF\xBDy");
}

TEST(WebConsoleExport, LongChainsEndAsTooLongWithoutDeepRecursion) {
    vaqtest::TWatchdog Watchdog(std::chrono::seconds(120));
    TExportGraph Graph;
    TExportNode* Previous = Graph.Add(0, 100, u"Desk");
    TExportNode* Console = Previous;
    for (uint32_t ID = 1; ID < 100000; ++ID) {
        TExportNode* Next = Graph.Add(ID, 200, u"M");
        TExportGraph::Wire(Previous, 1, Next);
        Previous = Next;
    }
    TExportGraph::Wire(Previous, 2, Console); // and a loop back
    UnicodeString Text = u"kept";
    EXPECT_EQ(BuildWebConsoleExport(Console, {}, {}, Graph, Text), TWebExportResult::TooLong);
    EXPECT_EQ(Text, u"kept");
    // The same chain of a type not enabled ends at the console.
    EXPECT_EQ(BuildWebConsoleExport(Console, {100}, {}, Graph, Text), TWebExportResult::Built);
    EXPECT_EQ(BuildWebConsoleExport(nullptr, {}, {}, Graph, Text), TWebExportResult::NoUnit);
}

// The web console configuration rebuilds its description before it is written; a description
// that does not fit keeps the previous one and reports a warning.
class WebConsoleConfigExport : public DeviceTest {};

TEST_F(WebConsoleConfigExport, ATooLongDescriptionKeepsThePreviousOne) {
    TBaseDevice* Device = AddDevice(13, 64);
    auto* Web = dynamic_cast<TWebConfig*>(Device->GetWebConfig());
    ASSERT_NE(Web, nullptr);
    AddUnits(*Device, {{1, 100}});
    auto* Config = dynamic_cast<TWebConsoleConfig*>(Web->GetWebConsoleConfig(1));
    ASSERT_NE(Config, nullptr);
    TExportConsole C;
    C.Graph.Alias(Device->GetIOUnit(1), C.Console);
    ASSERT_TRUE(Config->BuildExport(C.Graph));
    const UnicodeString First = Config->GetPropText(u"Export", nullptr, u"?");
    EXPECT_EQ(Parse(First)["Name"], "Desk");

    for (uint32_t ID = 10; ID < 1200; ++ID)
        TExportGraph::Wire(C.Fader2, static_cast<uint16_t>(ID), C.Graph.Add(ID, 200, u"Module with a long label"));
    TVAQResultInfos* Results = Root->GetResultInfoList();
    ASSERT_NE(Results, nullptr);
    const uint32_t Before = Results->Size();
    EXPECT_FALSE(Config->BuildExport(C.Graph));
    EXPECT_EQ(Config->GetPropText(u"Export", nullptr, u"?"), First);
    EXPECT_EQ(Results->Size(), Before + 1);
}

} // namespace

} // namespace webconsoleexporttests
