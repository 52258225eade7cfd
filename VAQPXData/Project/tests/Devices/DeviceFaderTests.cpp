// Tests of a device's physical faders (numbering per mixer over its consoles, association, the check of the fader
// objects), the level settings pushed into its units' channels, and its step before a database update.
#include "VAQPXData/Project/tests/Devices/ConsoleNetTestSupport.h"

#include "VAQData/Edit/UndoManager.h"
#include "VAQData/Properties/VAQPropertyDecl.h"
#include "VAQPXData/Intf/LogicIntf.h"

#include <gtest/gtest.h>

#include <climits>

namespace devicefadertests {

namespace {

using namespace consnettest;

// Answers with a fixed button and keeps the text shown.
class TFaderMessageHost : public TDeviceMessageHost {
public:
    int ShowModal(Vaqinfo_ns::TVAQMsgForm& Form) override {
        Texts.push_back(Form.LabelText());
        return TDeviceMessageHost::ShowModal(Form);
    }
    std::vector<UnicodeString> Texts;
};

class PhysicalFaders : public ConsoleNetTest {
protected:
    void SetUp() override {
        ConsoleNetTest::SetUp();
        Vaqinfo_ns::SetMsgFormHost(&Messages);
    }
    void TearDown() override {
        Vaqinfo_ns::SetMsgFormHost(&Host);
        ConsoleNetTest::TearDown();
    }
    // Mixers 0 and 1; console 1 (mixer 0) carries 10 and 11, console 2 (mixer 1) carries 20, console 3 (mixer 0)
    // carries 30.
    void BuildConsoles(int64_t AssocDiff = 1) {
        Load(ConsNetHardware(ConsNetRouterDefines({}), true, "6307", AssocDiff));
        ASSERT_NE(Device->AddVirtualMixer(), nullptr);
        ASSERT_NE(Device->AddVirtualMixer(), nullptr);
        TIOUnit* C1 = Add(ConsoleType, 1);
        TIOUnit* C2 = Add(ConsoleType, 2);
        TIOUnit* C3 = Add(ConsoleType, 3);
        C2->SetMixerID(1);
        C1->SetMixerID(0);
        C3->SetMixerID(0);
        Mount(C1, 2, Add(Panel1Type, 10));
        Mount(C1, 3, Add(Panel2Type, 11));
        Mount(C2, 2, Add(Panel1Type, 20));
        Mount(C3, 2, Add(Panel14Type, 30));
    }
    // The byte itself: the property's reading answers the id its named type gives the number.
    uint32_t PFader(uint32_t Unit) { return TIOUnit::AsIOUnit(Device->GetIOUnit(Unit))->GetPFaderOffset(); }
    void SetPFader(uint32_t Unit, uint32_t Value) {
        ASSERT_EQ(Device->GetIOUnit(Unit)->GetUnitPXObject()->AsPropertyManager()->SetPropData(u"PFader",
                                                                                               TVAQPropertyData(Value)),
                  prTaken)
            << Unit;
    }
    TConsNetMixer* Mixer(uint8_t Number) { return dynamic_cast<TConsNetMixer*>(Device->GetVirtualMixer(Number)); }

    TFaderMessageHost Messages;
};

TEST_F(PhysicalFaders, EachMixerNumbersTheFadersOfItsConsolesInNetOrder) {
    BuildConsoles();
    Device->AssignPhysicalFaders(nullptr);
    EXPECT_EQ(PFader(10), 1u);
    EXPECT_EQ(PFader(11), 2u);
    EXPECT_EQ(PFader(30), 3u);
    EXPECT_EQ(PFader(20), 1u);
    EXPECT_EQ(Mixer(0)->Calls, 2);
    EXPECT_EQ(Mixer(1)->Calls, 1);

    // The unit left out keeps its number; the others close up.
    SetPFader(11, 200);
    Device->AssignPhysicalFaders(Device->GetIOUnit(11)->GetUnitPXObject());
    EXPECT_EQ(PFader(11), 200u);
    EXPECT_EQ(PFader(30), 2u);

    // The refresh after loading runs as one undo edit.
    Device->RefreshPFaders();
    EXPECT_EQ(PFader(11), 2u);
    auto* Step = dynamic_cast<TUndoStep*>(Root->GetUndoManager()->GetLastStep());
    ASSERT_NE(Step, nullptr);
    EXPECT_EQ(Step->Name, u"RefreshPFaders");
}

TEST_F(PhysicalFaders, AUnitOf254TakesTheNumberOfItsAssociatedUnit) {
    // Unit 4 hangs on console 1 and, at its port 4, on port 3 of unit 50; the unit at port 3 - diff of 50 gives
    // the number.
    struct TCase {
        int64_t Diff;
        bool Partner;
        uint32_t Expected; // 0: the number of the partner
    };
    const TCase Cases[] = {{1, true, 0},    {1, false, 255}, {0, true, 254},
                           {-5, true, 254}, {10, true, 255}, {INT32_MAX, true, 255}};
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Diff);
        BuildConsoles(Case.Diff);
        TIOUnit* X = Add(AssocType, 4);
        TIOUnit* Y = Add(Panel1Type, 50);
        TIOUnit* Z = Add(Panel1Type, 51);
        Mount(TIOUnit::AsIOUnit(Device->GetIOUnit(1)), 4, X);
        ASSERT_TRUE(X->ConnectPort(4, Y, 3, false));
        if (Case.Partner)
            Mount(Y, 2, Z);
        SetPFader(4, 254);
        Device->AssignPhysicalFaders(nullptr);
        EXPECT_EQ(PFader(4), Case.Expected == 0 ? PFader(51) : Case.Expected);
        if (Case.Expected == 0) {
            EXPECT_NE(PFader(51), 254u);
            // Left out, the unit keeps its 254.
            SetPFader(4, 254);
            Device->AssignPhysicalFaders(X);
            EXPECT_EQ(PFader(4), 254u);
        }
        Root.reset();
        Root = std::make_unique<TPXProject>(nullptr, 2, nullptr);
        SetHWDBPort(&HWDB);
        Hardware.reset();
    }
}

TEST_F(PhysicalFaders, AMismatchOfFaderObjectsAsksWhetherToAdjust) {
    Load();
    ASSERT_NE(Device->AddVirtualMixer(), nullptr);
    TIOUnit* Console = Add(ConsoleType, 1);
    Console->SetMixerID(0);
    uint32_t Next = 10;
    for (uint16_t Port = 2; Port <= 5; ++Port) {
        TIOUnit* Panel = Add(Panel1Type, Next++);
        Mount(Console, Port, Panel);
        for (uint16_t Below = 2; Below <= 4; ++Below)
            Mount(Panel, Below, Add(Panel2Type, Next++));
    }
    Mixer(0)->Objects = 12;
    Messages.Answer = 7;
    Device->CheckPFaderObjects();
    ASSERT_EQ(Messages.Texts.size(), 1u);
    EXPECT_EQ(Messages.Texts[0],
              u"Virtual Mixer Mixer 0 has 12 PFader Objects but 16 physical faders.\n\nAdjust number of objects?\n\n");
    EXPECT_EQ(Mixer(0)->Objects, 12u);
    Messages.Answer = 6;
    Device->CheckPFaderObjects();
    EXPECT_EQ(Mixer(0)->Objects, 16u);
    Device->CheckPFaderObjects();
    EXPECT_EQ(Messages.Texts.size(), 2u);
}

// ---- levels and the database update with units that list given channels

class TConsNetChannelOfUnit : public TPXObject {
public:
    TConsNetChannelOfUnit(int32_t Type, int8_t Max) : TPXObject(nullptr, 0, false, 0), IOType(Type), MaxLevel(Max) {
        TVAQPropertyInfoTypesEx Props[] = {
            PropMember(u"IOType", IOType, ttypInt32),
            PropMember(u"MaxLevel", MaxLevel, ttyp(dtkInt8, int8_t{0}, -128, 127)),
            PropMember(u"Headroom", Headroom, ttyp(dtkInt8, int8_t{0}, -128, 127)),
        };
        AddProperties(Props);
        // The declaration gives the members their defaults: the values are set afterwards.
        IOType = Type;
        MaxLevel = Max;
        Headroom = 0;
    }
    int32_t IOType;
    int8_t MaxLevel;
    int8_t Headroom = 0;
};

class TConsNetSignalUnit : public TPXObject, public IIOUnit {
public:
    explicit TConsNetSignalUnit(IBlockObject* Parent) : TPXObject(Parent, 0, false, 0) {
        SetClassInfo(FindPXClassID("TIOUnit"));
        for (auto [Type, Max] : {std::pair{1, 0}, std::pair{3, 24}, std::pair{17, 0}, std::pair{13, 0}})
            Channels.push_back(std::make_unique<TConsNetChannelOfUnit>(Type, static_cast<int8_t>(Max)));
    }
    static IVAQClass* Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
        auto* Made = new TConsNetSignalUnit(Parent);
        ClassInfo = Made->GetClassInfo();
        return static_cast<TPXObject*>(Made);
    }
    uint32_t GetUnitBlockID() override { return GetID(); }
    uint32_t GetPartNumber() override { return 0; }
    uint32_t GetPartMode() override { return 0; }
    bool IsInitialising() override { return false; }
    IPXObject* GetUnitPXObject() override { return this; }
    int32_t GetConst(std::u16string_view Key, IVAQClass* Context, int32_t Default, uint32_t Flags) override {
        return Key == u"RESOURCE.MAX_DBU" ? 2 : TPXObject::GetConst(Key, Context, Default, Flags);
    }
    uint32_t ListPortSignals(const TUnitItemAddr&, uint32_t Filter, TObjectsList* List, uint32_t Options) override {
        EXPECT_EQ(Filter, 0xC0000001u);
        EXPECT_EQ(Options, 2u);
        for (auto& Channel : Channels)
            List->push_back(TListObject(static_cast<IPXObject*>(Channel.get())));
        return static_cast<uint32_t>(Channels.size());
    }
    void PatchUnit(uint32_t OldVersion, uint32_t NewVersion, int32_t Phase, TObjectsList& Saved) override {
        ConsNetSteps().push_back("patch " + std::to_string(GetID()) + " " + std::to_string(Phase) + " " +
                                 std::to_string(Saved.size()) + " " + std::to_string(OldVersion) + ">" +
                                 std::to_string(NewVersion));
        Saved.push_back(TListObject(u"kept"));
    }
    std::vector<std::unique_ptr<TConsNetChannelOfUnit>> Channels;
};

class DeviceLevels : public ConsoleNetTest {
protected:
    void SetUp() override {
        ConsoleNetTest::SetUp();
        GetClassBroker()->Unregister(UnitClass);
        GetClassBroker()->Register(UnitClass, &TConsNetSignalUnit::Create, "devicefadertests::TConsNetSignalUnit");
        Device = AddDevice();
        for (uint32_t ID : {1u, 2u})
            ASSERT_NE(Device->InsertIOUnit(1, ID, 0, 0, nullptr, nullptr, nullptr), nullptr);
    }
    std::vector<int> Headrooms(uint32_t UnitID) {
        std::vector<int> Out;
        for (auto& Channel : dynamic_cast<TConsNetSignalUnit*>(Device->GetIOUnit(UnitID))->Channels)
            Out.push_back(Channel->Headroom);
        return Out;
    }
};

TEST_F(DeviceLevels, EachLevelReachesTheChannelsOfItsClassOnEveryUnit) {
    Device->SetPropValue(u"LevelDigt", int8_t{-5});
    EXPECT_EQ(Headrooms(1), (std::vector<int>{-5, 0, 0, -5}));
    EXPECT_EQ(Headrooms(2), (std::vector<int>{-5, 0, 0, -5}));
    // Analogue: 6 - 24; type 17: the unit's limit 2 less its "MaxLevelIn" (1 where it has none).
    Device->SetPropValue(u"LevelAnlg", int8_t{6});
    EXPECT_EQ(Headrooms(2), (std::vector<int>{-5, -18, 1, -5}));

    // R128 sets the correlation of the loudness detectors only.
    auto* Logic = dynamic_cast<ILogic*>(Device->GetLogic());
    ASSERT_NE(Logic, nullptr);
    IBlockObject* Loudness = Logic->GetLevelDetects()->Add(InvalidIndex);
    IBlockObject* Plain = Logic->GetLevelDetects()->Add(InvalidIndex);
    ASSERT_NE(Loudness, nullptr);
    ASSERT_NE(Plain, nullptr);
    auto* LoudnessProps = dynamic_cast<IVAQPropertyManager*>(Loudness);
    auto* PlainProps = dynamic_cast<IVAQPropertyManager*>(Plain);
    ASSERT_EQ(LoudnessProps->SetPropValue(u"Mode", uint8_t{2}), prTaken);
    ASSERT_EQ(PlainProps->SetPropValue(u"Mode", uint8_t{1}), prTaken);
    Device->SetPropValue(u"LevelR128", int8_t{-7});
    EXPECT_EQ(LoudnessProps->GetPropValue<int8_t>(u"Correlation"), -7);
    EXPECT_EQ(PlainProps->GetPropValue<int8_t>(u"Correlation"), 0);

    // The defaults of a new console.
    Device->SetDefaultLevels();
    EXPECT_EQ(Device->GetPropValue<int8_t>(u"LevelDigt"), -9);
    EXPECT_EQ(Device->GetPropValue<int8_t>(u"LevelR128"), -9);
    EXPECT_EQ(Device->GetPropValue<int8_t>(u"LevelAnlg"), 6);
    EXPECT_EQ(Headrooms(1), (std::vector<int>{-9, -18, 1, -9}));
    EXPECT_EQ(LoudnessProps->GetPropValue<int8_t>(u"Correlation"), -9);

    // A device without logic takes the R128 level alone.
    TBaseDevice* Plain5 = AddDevice(5, 65);
    ASSERT_EQ(Plain5->GetLogic(), nullptr);
    Plain5->SetPropValue(u"LevelR128", int8_t{-3});
    EXPECT_EQ(Plain5->GetPropValue<int8_t>(u"LevelR128"), -3);
}

TEST_F(DeviceLevels, ADatabaseUpdatePatchesUnitsAroundTheChildrenThenTheMixers) {
    ASSERT_NE(Device->AddVirtualMixer(), nullptr);
    Device->GetSnapshotChannels()->Add(InvalidIndex);
    ConsNetSteps().clear();
    EXPECT_TRUE(Device->BeforeHWInfoUpdate(7, 9));
    EXPECT_EQ(ConsNetSteps(), (std::vector<std::string>{"patch 1 1 0 7>9", "patch 2 1 0 7>9", "child",
                                                        "patch 1 0 1 7>9", "patch 2 0 1 7>9", "mixer 0"}));
}

} // namespace

} // namespace devicefadertests
