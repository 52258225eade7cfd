// Tests of the fitter: the run with its rounds, cap, result collection and order, the callback, the command line, the
// lists, and the fitter as a record of the hardware database.
#include "VAQPXData/Fitter/tests/FitterTestSupport.h"

#include "VAQData/Core/ObjectList.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

namespace fittertest {

namespace {

using Pxd_ns::THWConfigConnect;

struct TEvent {
    void* Sender;
    int32_t Event;
    int32_t Value;
    bool operator==(const TEvent&) const = default;
};

TEST_F(FitterTest, AnEmptyFitRunsOneRoundAndFits) {
    THWFitter* Fitter = NewFitter();
    ASSERT_NE(Fitter, nullptr);
    std::vector<TEvent> Events;
    int Key = 0;
    const Pxd_ns::THWFitCallback Callback = [&](void* Sender, int32_t Event, int32_t Value) {
        Events.push_back({Sender, Event, Value});
    };
    EXPECT_TRUE(Fitter->SetFitCallback(Callback, &Key));
    EXPECT_FALSE(Fitter->SetFitCallback(Callback, &Key));
    EXPECT_TRUE(Events.empty());

    EXPECT_EQ(Fitter->DoFit(false), 4u);
    EXPECT_EQ(Fitter->GetRoundCount(), 1);
    EXPECT_EQ(Log->With(u"Fitting Round 0 got 0 Updates").size(), 1u);
    void* Sender = static_cast<Pxd_ns::IHWFitter*>(Fitter);
    EXPECT_EQ(Events, (std::vector<TEvent>{{Sender, 3, -1}, {Sender, 4, 4}}));
    EXPECT_EQ(Fitter->GetFirstResultText(), UnicodeString());
    Bo_ns::TObjectsList Listed;
    Fitter->ListResultParts(Listed);
    EXPECT_TRUE(Listed.empty());
    // A scenario check without redundancy pairs is a plain run.
    EXPECT_EQ(Fitter->DoFit(true), 4u);
    EXPECT_EQ(Fitter->GetScenarioMask(), -1);
}

TEST_F(FitterTest, ResultsSortByCoreDistanceThenKindAndListOnePerPart) {
    THWFitter* Fitter = NewFitter();
    ASSERT_NE(Fitter, nullptr);
    TScriptPart* One = ScriptPart(Fitter, 1, u"One");
    TScriptPart* Two = ScriptPart(Fitter, 2, u"Two");
    TScriptPart* Three = ScriptPart(Fitter, 3, u"Three");
    One->OnCollect = [](THWFitResults& Results) { Results.push_back(Result(10, 1, 2, u"far")); };
    Two->OnCollect = [](THWFitResults& Results) {
        Results.push_back(Result(13, 2, 0));
        Results.push_back(Result(11, 2, 0, u"rule"));
    };
    Three->OnCollect = [](THWFitResults& Results) {
        Results.push_back(Result(1, 3, 0x80000000u, u"info"));
        Results.push_back(Result(-1, 99, 0x80000001u, u"nobody"));
        Results.push_back(Result(12, 98, 0x80000002u));
    };
    EXPECT_EQ(Fitter->DoFit(false), 3u);
    EXPECT_EQ(Fitter->GetFirstResultText(), UnicodeString(u"Module Two : rule"));
    const THWFitResults& Sorted = Fitter->GetResults();
    ASSERT_EQ(Sorted.size(), 6u);
    std::vector<int32_t> Kinds;
    for (const TIOUnitFitResult& Each : Sorted)
        Kinds.push_back(Each.Kind);
    EXPECT_EQ(Kinds, (std::vector<int32_t>{11, 13, 10, 1, -1, 12}));

    Bo_ns::TObjectsList Listed;
    Fitter->ListResultParts(Listed);
    ASSERT_EQ(Listed.size(), 4u);
    EXPECT_EQ(Listed[0].GetObject<IHWInfo>(), static_cast<IHWInfo*>(Two));
    EXPECT_EQ(Listed[0].id, 11u);
    EXPECT_EQ(Listed[0].name, UnicodeString(u"E000B Module Two : rule"));
    EXPECT_EQ(Listed[1].GetObject<IHWInfo>(), static_cast<IHWInfo*>(One));
    EXPECT_EQ(Listed[1].name, UnicodeString(u"E000A Module One : far"));
    EXPECT_EQ(Listed[2].name, UnicodeString(u"W0001 info"));
    // The first record whose reference is no part's id gives one entry without an object.
    EXPECT_EQ(Listed[3].GetObject<IHWInfo>(), nullptr);
    EXPECT_EQ(Listed[3].name,
              UnicodeString(u"Reference 99 Resource Unknown String Hash: 00000000 Value 0 (Text: nobody)"));
}

TEST_F(FitterTest, CollectionStopsAskingOnceOverAHundredRecords) {
    THWFitter* Fitter = NewFitter();
    ASSERT_NE(Fitter, nullptr);
    std::vector<TScriptPart*> Scripts;
    for (uint32_t ID = 1; ID <= 4; ++ID) {
        TScriptPart* Script = ScriptPart(Fitter, ID, u"P");
        Script->OnCollect = [ID](THWFitResults& Results) {
            for (int Each = 0; Each < 60; ++Each)
                Results.push_back(Result(12, ID, 0));
        };
        Scripts.push_back(Script);
    }
    EXPECT_EQ(Fitter->DoFit(false), 3u);
    // 60, then 120: the parts after the second one asked are not asked; the second one's records stay.
    EXPECT_EQ(Fitter->GetResults().size(), 120u);
    int Asked = 0;
    for (TScriptPart* Script : Scripts)
        Asked += Script->Collected;
    EXPECT_EQ(Asked, 2);
}

TEST_F(FitterTest, PartsFeedingEachOtherStopAtTheRoundCap) {
    THWFitter* Fitter = NewFitter();
    ASSERT_NE(Fitter, nullptr);
    int64_t A = 0;
    int64_t B = 0;
    TScriptPart* First = ScriptPart(Fitter, 1, u"A");
    TScriptPart* Second = ScriptPart(Fitter, 2, u"B");
    First->OnEvaluate = [&] {
        A = B + 1;
        return 1;
    };
    Second->OnEvaluate = [&] {
        B = A + 1;
        return 1;
    };
    EXPECT_EQ(Fitter->DoFit(false), 3u);
    EXPECT_EQ(Fitter->GetRoundCount(), kMaxFitRounds);
    EXPECT_EQ(A + B, 2 * static_cast<int64_t>(kMaxFitRounds) * 2 - 1);
    ASSERT_EQ(Fitter->GetResults().size(), 1u);
    const TIOUnitFitResult& Record = Fitter->GetResults().front();
    EXPECT_EQ(Record.Kind, 10);
    EXPECT_EQ(Record.Reference, 0u);
    EXPECT_EQ(Record.Text, UnicodeString(u"Fitting did not converge after 10000 rounds"));
    EXPECT_EQ(Log->With(u"Fitting did not converge after 10000 rounds").size(), 1u);
}

TEST_F(FitterTest, CommandLineFiltersAndAnimation) {
    struct TCase {
        std::vector<UnicodeString> Arguments;
        std::vector<uint32_t> Logged;
        std::vector<uint32_t> NotLogged;
        bool Animate;
    };
    const TCase Cases[] = {
        {{u"-unitfilter=3,7"}, {3, 7}, {1, 4}, false},
        {{u"-UNITFILTER=1,2", u"-ANIMATEFIT", u"-UnitFilter=3,7"}, {3, 7}, {1, 2}, true},
        {{u"-UNITFILTER="}, {1, 3, 9999}, {}, false},
        {{u"-UNITFILTER=x,,7,-1,;"}, {7}, {3}, false},
        {{u"-ANIMATEFITNOW", u"unitfilter=3"}, {1, 3}, {}, true},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Arguments.front().ToUtf8());
        Vaqsvc_threads::SetServiceCommandLine(Case.Arguments);
        THWFitter* Fitter = NewFitter();
        ASSERT_NE(Fitter, nullptr);
        for (uint32_t ID : Case.Logged)
            EXPECT_TRUE(Fitter->IsUnitLogged(ID)) << ID;
        for (uint32_t ID : Case.NotLogged)
            EXPECT_FALSE(Fitter->IsUnitLogged(ID)) << ID;
        EXPECT_EQ(Fitter->IsAnimated(), Case.Animate);
        // Animation only writes what the graph writer gives: the run still ends.
        EXPECT_EQ(Fitter->DoFit(false), 4u);
    }

    Vaqsvc_threads::SetServiceCommandLine(
        std::vector<UnicodeString>{u"-RESFILTER=resource.power", u"-RESFILTER=resource.vcc,resource.dain"});
    THWFitter* Fitter = NewFitter();
    ASSERT_NE(Fitter, nullptr);
    EXPECT_TRUE(Fitter->IsResourceLogged(THWFitter::ResourceHash(u"RESOURCE.VCC")));
    EXPECT_TRUE(Fitter->IsResourceLogged(0x13E33DE9u));
    EXPECT_FALSE(Fitter->IsResourceLogged(THWFitter::ResourceHash(u"RESOURCE.POWER")));
    EXPECT_TRUE(Fitter->IsUnitLogged(42)) << "the unit filter stays empty";

    UnicodeString Many = u"-UNITFILTER=";
    for (int Each = 0; Each < 10000; ++Each)
        Many += UnicodeString::FromUtf8(std::to_string(Each) + ",");
    Vaqsvc_threads::SetServiceCommandLine(std::vector<UnicodeString>{Many});
    Fitter = NewFitter();
    ASSERT_NE(Fitter, nullptr);
    EXPECT_TRUE(Fitter->IsUnitLogged(9999));
    EXPECT_FALSE(Fitter->IsUnitLogged(10000));
}

TEST_F(FitterTest, IgnoredResourcesAndErrorRanking) {
    THWFitter* Fitter = NewFitter();
    ASSERT_NE(Fitter, nullptr);
    EXPECT_EQ(Fitter->GetErrorRank(7101), -1) << "no ranking list: every rank is -1";
    std::vector<UnicodeString> Names{u"RESOURCE.DAin", u"resource.Power"};
    Fitter->SetIgnoredResources(Names);
    Names.clear();
    EXPECT_TRUE(Fitter->IsResourceIgnored(0x13E33DE9u));
    EXPECT_TRUE(Fitter->IsResourceIgnored(THWFitter::ResourceHash(u"RESOURCE.POWER")));
    EXPECT_FALSE(Fitter->IsResourceIgnored(0x199BAE7Bu));
    Fitter->SetIgnoredResources({});
    EXPECT_FALSE(Fitter->IsResourceIgnored(0x13E33DE9u));

    ASSERT_TRUE(Hardware->Import(
        {{"master.xml", "<HARDWARE><INFO Version=\"0x0A020000\"/><include>rank.xml</include></HARDWARE>"},
         {"rank.xml", "<HARDWARE><RELATIONS><RELATION key=\"FIT_ERROR_RANK\" terms=\"7102, 7101, junk, 7102\"/>"
                      "</RELATIONS></HARDWARE>"}}));
    THWFitter* Ranked = NewFitter();
    ASSERT_NE(Ranked, nullptr);
    EXPECT_EQ(Ranked->GetErrorRank(7102), 0);
    EXPECT_EQ(Ranked->GetErrorRank(7101), 1);
    EXPECT_EQ(Ranked->GetErrorRank(9999), -1);
}

TEST_F(FitterTest, ConnectionsJoinTheirPartsOnceAndClearEmptiesTheFit) {
    ASSERT_TRUE(Hardware->Import(FitHardware()));
    THWFitter* Fitter = NewFitter();
    ASSERT_NE(Fitter, nullptr);
    TFakePart* A = Part(1, u"A", 0, ftProbeA);
    TFakePart* B = Part(2, u"B", 0, ftProbeB);
    TFakePart* Missing = Part(3, u"Missing", 0, ftProbeB);
    Fitter->AddFitPart(A);
    Fitter->AddFitPart(B);
    Fitter->AddFitPart(nullptr);
    Fitter->AddConnection(THWConfigConnect{A, 3, B, 3});
    Fitter->AddConnection(THWConfigConnect{B, 3, A, 3});
    Fitter->AddConnection(THWConfigConnect{A, 4, Missing, 4});
    Fitter->AddConnection(THWConfigConnect{});
    ASSERT_EQ(Fitter->GetParts().size(), 2u);
    const std::vector<THWFitConnect*> Connections = Fitter->GetConnections();
    ASSERT_EQ(Connections.size(), 2u);
    EXPECT_EQ(Connections[0]->GetID(), 1u);
    EXPECT_EQ(Connections[1]->GetID(), 2u);
    THWFitPart* FitA = Fitter->FindPart(1);
    ASSERT_NE(FitA, nullptr);
    EXPECT_EQ(FitA->CountConnections(), 1u);
    EXPECT_EQ(FitA->FindConnectionAt(3), Connections[0]);
    EXPECT_EQ(FitA->FindConnectionAt(4), nullptr) << "a wire to a part without a fit part joins no part";
    // The queries answer the unset value for what is missing.
    EXPECT_TRUE(Fitter->GetConnectionCapacity(1, 9, u"RESOURCE.DAin").IsUnset());
    EXPECT_TRUE(Fitter->GetConnectionDeliveredValue(7, 3, u"RESOURCE.DAin").IsUnset());
    EXPECT_TRUE(Fitter->GetPartValue(7, u"RESOURCE.DAin", 0).IsUnset());
    EXPECT_EQ(Fitter->GetPartValue(2, u"OBJECTID", 0).Value, 2);
    EXPECT_FALSE(Fitter->PartKnowsResource(7, u"RESOURCE.DAin"));
    EXPECT_FALSE(Fitter->PartProvidesResource(7, u"RESOURCE.DAin"));

    EXPECT_EQ(Fitter->DoFit(false), 4u);
    Fitter->Clear();
    EXPECT_TRUE(Fitter->GetResults().empty());
    EXPECT_TRUE(Fitter->GetParts().empty());
    EXPECT_TRUE(Fitter->GetConnections().empty());
    EXPECT_EQ(Fitter->DoFit(false), 4u);
}

TEST_F(FitterTest, TheDatabaseMakesAndDeletesFittersAndNeverWritesThem) {
    ASSERT_TRUE(Hardware->Import(
        {{"master.xml", "<HARDWARE><INFO Version=\"0x0A020000\"/><include>p.xml</include></HARDWARE>"},
         {"p.xml",
          "<HARDWARE><DEFINES><DEFINE type=\"resource\" Name=\"LIMIT\" Value=\"12\"/></DEFINES></HARDWARE>"}}));
    const uint32_t ID = DB->CreateFitter(u"HWFtr_Desk");
    ASSERT_NE(ID, 0u);
    auto* Fitter = dynamic_cast<THWFitter*>(DB->GetFitter(ID));
    ASSERT_NE(Fitter, nullptr);
    EXPECT_EQ(Fitter->GetDSRoot(), DB->GetActiveDataSet());
    EXPECT_EQ(Fitter->GetLabel(), UnicodeString(u"HWFtr_Desk"));
    EXPECT_EQ(Fitter->GetDisplayName(), UnicodeString(u"Fitter"));
    EXPECT_NE(Fitter->GetItemIDProvider(), nullptr);
    EXPECT_EQ(Fitter->GetDataSetDefine(u"RESOURCE.LIMIT").Value, 12);
    EXPECT_EQ(Fitter->GetDataSetDefine(u"RESOURCE.LIMIT").Kind, 4);
    EXPECT_TRUE(Fitter->GetDataSetDefine(u"RESOURCE.NONE").IsUnset());
    EXPECT_TRUE(Fitter->SetLabel(u"HWFtr_Other"));
    EXPECT_EQ(DB->ListFitterNames(), (std::vector<UnicodeString>{u"HWFtr_Other"}));

    const std::filesystem::path Folder = Hardware->Folder();
    ASSERT_TRUE(DB->WriteHWI(UnicodeString::FromUtf8((Folder / "out.vhi").string()), false));
    ASSERT_TRUE(DB->WriteXML(UnicodeString::FromUtf8((Folder / "out.xml").string())));
    for (const char* Name : {"out.vhi", "out.xml"}) {
        std::ifstream In(Folder / Name, std::ios::binary);
        const std::string Bytes((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
        EXPECT_FALSE(Bytes.empty()) << Name;
        EXPECT_EQ(Bytes.find("HWFtr_Other"), std::string::npos) << Name;
        const std::string Wide("H\0W\0F\0t\0r\0_\0O\0t\0h\0e\0r\0", 22);
        EXPECT_EQ(Bytes.find(Wide), std::string::npos) << Name;
    }

    EXPECT_TRUE(DB->DeleteFitter(ID));
    EXPECT_EQ(DB->GetFitter(ID), nullptr);
    EXPECT_FALSE(DB->DeleteFitter(ID));
}

TEST_F(FitterTest, FitsOnSeveralThreadsLoseNoFitter) {
    constexpr int PerThread = 20;
    std::vector<std::thread> Threads;
    std::atomic<int> Fitted{0};
    for (int Thread = 0; Thread < 2; ++Thread)
        Threads.emplace_back([&, Thread] {
            for (int Each = 0; Each < PerThread; ++Each) {
                const uint32_t ID = DB->CreateFitter(UnicodeString::FromUtf8("HWFtr_" + std::to_string(Thread)));
                auto* Fitter = ID != 0 ? dynamic_cast<THWFitter*>(DB->GetFitter(ID)) : nullptr;
                if (Fitter != nullptr && Fitter->DoFit(false) == 4)
                    ++Fitted;
            }
        });
    for (std::thread& Thread : Threads)
        Thread.join();
    EXPECT_EQ(Fitted.load(), 2 * PerThread);
    EXPECT_EQ(DB->ListFitterNames().size(), static_cast<size_t>(2 * PerThread));
}

} // namespace

} // namespace fittertest
