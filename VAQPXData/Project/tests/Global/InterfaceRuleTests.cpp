// Tests of the project's interface rules: the constant table, the check by name, the NA2/NF2 rule step by step over
// doubles of units, parts, mixers and consoles, the units' port set by the project's start, and checks on threads.
#include "HWDB/Core/HWUnitPortManager.h"
#include "TestSupport/PXTestDoubles.h"
#include "TestSupport/TestWatchdog.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQPXData/Global/InterfaceRules.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/IOIntf.h"
#include "VAQPXData/Intf/MixerIntf.h"
#include "VAQPXData/Project/PXClassCreators.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace interfaceruletests {

namespace {

using namespace pxtest;

constexpr uint32_t RuleOtherType = 512;

class TRuleMixer;
class TRuleConsole;

// A unit of a device as the rule sees it: its type, its constants (each read recorded with its flags), its mixer and
// its console. It is also its own port manager, as the project's I/O units are.
class TRuleUnit : public TPXObject, public IIOUnit, public Hwinfo_ns::IUnitPortManager {
public:
    TRuleUnit(uint32_t ID, uint32_t Type) : TPXObject(nullptr, ID, false, 0), Type(Type) {}

    // IIOUnit
    uint32_t GetUnitBlockID() override { return GetID(); }
    uint32_t GetPartNumber() override { return Type; }
    uint32_t GetPartMode() override { return 1; }
    bool IsInitialising() override { return false; }
    IPXObject* GetUnitPXObject() override { return this; }
    Hwinfo_ns::IUnitPortManager* GetUnitPortManager() override { return this; }
    IVirtualMixer* GetUnitVirtualMixer() override;
    IConsoleNet* GetConsoleNet() override;

    // IUnitPortManager
    UnicodeString GetPortIFType(uint32_t) override { return {}; }
    UnicodeString GetConnectedIFType(uint32_t) override { return {}; }
    bool HasGaps() override { return false; }
    int32_t GetConstValue(const UnicodeString& Name, uint32_t Flags) override {
        if (Recording)
            ConstFlags.push_back(Flags);
        const auto It = Consts.find(Name);
        return It != Consts.end() ? It->second : 0;
    }
    int32_t GetUnitTypeID() override { return static_cast<int32_t>(Type); }
    uint32_t GetUnitModeBits() override { return 1; }
    int32_t GetModeID() override { return 0; }
    Bo_ns::IBlockObject* GetBlockObjectPart() override { return this; }
    Hwinfo_ns::IHWInterface* MapInterface(Hwinfo_ns::IHWInterface* Interface) override { return Interface; }
    Hwinfo_ns::IUnitPortManager* GetSubUnitPortManager(int32_t) override { return nullptr; }
    int64_t ListInterfacesOfType(const UnicodeString&, int32_t, int32_t) override { return 0; }
    const void* GetDeviceUnit() override { return nullptr; }
    bool CheckSpecialRule(const UnicodeString&, Hwinfo_ns::IUnitPortManager*, uint32_t) override { return true; }

    uint32_t Type;
    std::map<UnicodeString, int32_t> Consts;
    std::vector<uint32_t> ConstFlags;
    bool Recording = true;
    TRuleMixer* Mixer = nullptr;
    TRuleConsole* Console = nullptr;
};

// A part placed nowhere: constants and a type, but no unit behind it.
class TRulePart : public Hwinfo_ns::IUnitPortManager {
public:
    UnicodeString GetPortIFType(uint32_t) override { return {}; }
    UnicodeString GetConnectedIFType(uint32_t) override { return {}; }
    bool HasGaps() override { return false; }
    int32_t GetConstValue(const UnicodeString& Name, uint32_t) override {
        const auto It = Consts.find(Name);
        return It != Consts.end() ? It->second : 0;
    }
    int32_t GetUnitTypeID() override { return static_cast<int32_t>(Type); }
    uint32_t GetUnitModeBits() override { return 1; }
    int32_t GetModeID() override { return 0; }
    Bo_ns::IBlockObject* GetBlockObjectPart() override { return nullptr; }
    Hwinfo_ns::IHWInterface* MapInterface(Hwinfo_ns::IHWInterface* Interface) override { return Interface; }
    Hwinfo_ns::IUnitPortManager* GetSubUnitPortManager(int32_t) override { return nullptr; }
    int64_t ListInterfacesOfType(const UnicodeString&, int32_t, int32_t) override { return 0; }
    const void* GetDeviceUnit() override { return nullptr; }
    bool CheckSpecialRule(const UnicodeString&, Hwinfo_ns::IUnitPortManager*, uint32_t) override { return true; }

    uint32_t Type = RuleOtherType;
    std::map<UnicodeString, int32_t> Consts;
};

// A console: its own unit and the units mounted on it; counts how often its units were listed.
class TRuleConsole : public IConsoleNet {
public:
    IIOUnit* GetConsoleUnit() override { return Unit; }
    uint32_t CollectMountedUnits(IIOUnit* Asked, Bo_ns::TObjectsList& List, bool Include) override {
        if (Recording) {
            ++Listings;
            AskedUnit = Asked;
            AskedInclude = Include;
            ListNames.push_back(List.GetName());
        }
        for (TRuleUnit* Mounted : Mounted)
            List.push_back(Bo_ns::TListObject(static_cast<Bo_ns::IVAQEditObject*>(Mounted), Mounted->GetID()));
        return static_cast<uint32_t>(Mounted.size());
    }

    TRuleUnit* Unit = nullptr;
    std::vector<TRuleUnit*> Mounted;
    int Listings = 0;
    IIOUnit* AskedUnit = nullptr;
    bool AskedInclude = true;
    std::vector<UnicodeString> ListNames;
    bool Recording = true;
};

class TRuleMixer : public IVirtualMixer {
public:
    uint8_t GetMixerNumber() override { return 1; }
    Bo_ns::IBlockObject* GetContainerNode(Bo_ns::IBlockObject*) override { return nullptr; }
    Bo_ns::IBlockObject* GetUnitNode() override { return nullptr; }
    Bo_ns::IBlockObject* AsMixerBlockObject() override { return nullptr; }
    uint32_t GetConsoleCount() override { return static_cast<uint32_t>(Consoles.size()); }
    IConsoleNet* GetConsole(uint32_t Index) override {
        if (Recording)
            ++ConsoleReads;
        return Index < Consoles.size() ? Consoles[Index] : nullptr;
    }

    std::vector<TRuleConsole*> Consoles;
    int ConsoleReads = 0;
    bool Recording = true;
};

IVirtualMixer* TRuleUnit::GetUnitVirtualMixer() {
    return Mixer;
}
IConsoleNet* TRuleUnit::GetConsoleNet() {
    return Console;
}

enum class TOtherSide { SameMixer, OtherMixer, Part, None };

// One case of the rule: the unit U on console 1 of a mixer, the other side, and console 2, which may carry NA2 or
// NF2, with the units mounted on both consoles.
struct TRuleCase {
    const char* Step = "";
    bool WithUnit = true;
    std::optional<int> Consoles = 2; // no value: U has no mixer
    TOtherSide Other = TOtherSide::SameMixer;
    int OtherNF2 = 0;
    int OtherNA2 = 0;
    uint32_t UnitType = RuleOtherType;
    uint32_t OtherType = RuleOtherType;
    int ConsoleNA2 = 0;
    int ConsoleNF2 = 0;
    std::vector<uint32_t> ConsoleMods;
    std::vector<uint32_t> OwnMods;
    bool Expected = true;
    bool ConsolesRead = true;
};

// The mixer, its consoles and units of one case.
struct TRuleWorld {
    explicit TRuleWorld(const TRuleCase& Case) {
        Unit = Keep(10, Case.UnitType);
        OtherUnit = Keep(20, Case.OtherType);
        const int Consoles = Case.Consoles.value_or(0);
        for (int Index = 0; Index < Consoles; ++Index) {
            ConsoleList.push_back(std::make_unique<TRuleConsole>());
            ConsoleList.back()->Unit = Keep(100 + static_cast<uint32_t>(Index), RuleOtherType);
            Mixer.Consoles.push_back(ConsoleList.back().get());
        }
        if (Case.Consoles)
            Unit->Mixer = &Mixer;
        if (Consoles >= 1) {
            Unit->Console = ConsoleList[0].get();
            for (uint32_t Type : Case.OwnMods)
                ConsoleList[0]->Mounted.push_back(Keep(200 + static_cast<uint32_t>(Units.size()), Type));
        }
        if (Consoles >= 2) {
            TRuleUnit* Base = ConsoleList[1]->Unit;
            Base->Consts[NA2MountedKey] = Case.ConsoleNA2;
            Base->Consts[NF2MountedKey] = Case.ConsoleNF2;
            for (uint32_t Type : Case.ConsoleMods)
                ConsoleList[1]->Mounted.push_back(Keep(300 + static_cast<uint32_t>(Units.size()), Type));
        }
        OtherUnit->Mixer = Case.Other == TOtherSide::OtherMixer ? &Elsewhere : &Mixer;
        for (auto* Consts : {&OtherUnit->Consts, &Part.Consts}) {
            (*Consts)[NF2MountedKey] = Case.OtherNF2;
            (*Consts)[NA2MountedKey] = Case.OtherNA2;
        }
        Part.Type = Case.OtherType;
        switch (Case.Other) {
        case TOtherSide::SameMixer:
        case TOtherSide::OtherMixer:
            Other = OtherUnit;
            break;
        case TOtherSide::Part:
            Other = &Part;
            break;
        case TOtherSide::None:
            break;
        }
    }
    TRuleUnit* Keep(uint32_t ID, uint32_t Type) {
        Units.push_back(std::make_unique<TRuleUnit>(ID, Type));
        return Units.back().get();
    }
    // The doubles stop recording, so that threads may share them.
    void StopRecording() {
        for (const auto& Made : Units)
            Made->Recording = false;
        for (const auto& Console : ConsoleList)
            Console->Recording = false;
        Mixer.Recording = Elsewhere.Recording = false;
    }
    int Listings() const {
        int Count = 0;
        for (const auto& Console : ConsoleList)
            Count += Console->Listings;
        return Count;
    }

    std::vector<std::unique_ptr<TRuleUnit>> Units;
    std::vector<std::unique_ptr<TRuleConsole>> ConsoleList;
    TRuleMixer Mixer;
    TRuleMixer Elsewhere;
    TRulePart Part;
    TRuleUnit* Unit = nullptr;
    TRuleUnit* OtherUnit = nullptr;
    Hwinfo_ns::IUnitPortManager* Other = nullptr;
};

constexpr uint32_t M789 = RuleModuleType0789;

// A case that the rule refuses: NF2 on the other side, console 2 carries NA2 with a module of another type.
TRuleCase Refused(const char* Step) {
    TRuleCase Case;
    Case.Step = Step;
    Case.OtherNF2 = 1;
    Case.ConsoleNA2 = 1;
    Case.ConsoleMods = {M789, RuleOtherType};
    Case.Expected = false;
    return Case;
}

std::vector<TRuleCase> RuleCases() {
    std::vector<TRuleCase> Cases;
    auto Add = [&](TRuleCase Case) { Cases.push_back(std::move(Case)); };
    TRuleCase C = Refused("no unit");
    C.WithUnit = false, C.Expected = true, C.ConsolesRead = false;
    Add(C);
    C = Refused("unit without mixer"), C.Consoles.reset(), C.Expected = true, C.ConsolesRead = false;
    Add(C);
    C = Refused("mixer of no console"), C.Consoles = 0, C.Expected = true, C.ConsolesRead = false;
    Add(C);
    C = Refused("mixer of one console"), C.Consoles = 1, C.Expected = true, C.ConsolesRead = false;
    Add(C);
    C = Refused("other unit on another mixer"), C.Other = TOtherSide::OtherMixer, C.Expected = true;
    C.ConsolesRead = false;
    Add(C);
    Add(Refused("a part on the other side goes on past the mixer test"));
    Cases.back().Other = TOtherSide::Part;
    C = Refused("no port manager on the other side"), C.Other = TOtherSide::None, C.Expected = true;
    C.ConsolesRead = false;
    Add(C);
    C = Refused("neither NF2 nor NA2 on the other side"), C.OtherNF2 = 0, C.Expected = true, C.ConsolesRead = false;
    Add(C);
    C = Refused("NF2 of 2 is not mounted"), C.OtherNF2 = 2, C.Expected = true, C.ConsolesRead = false;
    Add(C);
    C = Refused("NF2 and no console with NA2"), C.ConsoleNA2 = 0, C.Expected = true;
    Add(C);
    C = Refused("NF2 and an NA2 console of 2 is none"), C.ConsoleNA2 = 2, C.Expected = true;
    Add(C);
    Add(Refused("NF2 and an NA2 console with a module of another type"));
    C = Refused("NF2 and an NA2 console of 0789 modules only"), C.ConsoleMods = {M789, M789}, C.Expected = true;
    Add(C);
    C = Refused("NF2 and an NA2 console with nothing connected"), C.ConsoleMods = {}, C.Expected = true;
    Add(C);
    C = Refused("NF2 and NA2 both: the NA2 consoles are looked for"), C.OtherNA2 = 1;
    Add(C);

    TRuleCase NA2;
    NA2.Step = "NA2, an NF2 console, neither side 0789";
    NA2.OtherNA2 = 1, NA2.ConsoleNF2 = 1, NA2.OwnMods = {M789}, NA2.Expected = false;
    Add(NA2);
    C = NA2, C.Step = "NA2, an NF2 console, U 0789 and its console all 0789", C.UnitType = M789, C.Expected = true;
    Add(C);
    C = NA2, C.Step = "NA2, an NF2 console, the other 0789 and nothing on U's console", C.OtherType = M789;
    C.OwnMods = {}, C.Expected = true;
    Add(C);
    C = NA2, C.Step = "NA2, an NF2 console, U 0789 but another module on its console", C.UnitType = M789;
    C.OwnMods = {M789, RuleOtherType};
    Add(C);
    C = NA2, C.Step = "NA2 and no console with NF2", C.ConsoleNF2 = 0, C.Expected = true;
    Add(C);
    return Cases;
}

using InterfaceRules = PXTest;

TEST_F(InterfaceRules, TheNA2NF2RuleAnswersEachStepAsSpecified) {
    for (const TRuleCase& Case : RuleCases()) {
        SCOPED_TRACE(Case.Step);
        TRuleWorld World(Case);
        IIOUnit* Unit = Case.WithUnit ? World.Unit : nullptr;
        EXPECT_EQ(CheckInterfaceRule(NA2NF2NoMixOnMixerRule, Unit, World.Other, 0), Case.Expected);
        EXPECT_EQ(World.Mixer.ConsoleReads > 0 || World.Listings() > 0, Case.ConsolesRead);
        // Constants are read with the device's own values consulted.
        for (const auto& Made : World.Units)
            for (uint32_t Flags : Made->ConstFlags)
                EXPECT_EQ(Flags, 0u);
    }
}

TEST_F(InterfaceRules, ConnectedUnitsAreListedUnderTheirNamesFromTheConsolesOwnUnit) {
    TRuleCase Case = Refused("listing");
    TRuleWorld World(Case);
    EXPECT_FALSE(CheckNA2NF2NoMixOnMixer(World.Unit, World.Other, 0));
    TRuleConsole& Console = *World.ConsoleList[1];
    EXPECT_EQ(Console.ListNames, (std::vector<UnicodeString>{u"IFRL_NF2_0789_Mods"}));
    EXPECT_EQ(Console.AskedUnit, static_cast<IIOUnit*>(Console.Unit));
    EXPECT_FALSE(Console.AskedInclude);

    TRuleCase NA2;
    NA2.Step = "own console";
    NA2.OtherNA2 = 1, NA2.ConsoleNF2 = 1, NA2.UnitType = M789, NA2.OwnMods = {M789};
    TRuleWorld Own(NA2);
    EXPECT_TRUE(CheckNA2NF2NoMixOnMixer(Own.Unit, Own.Other, 0));
    EXPECT_EQ(Own.ConsoleList[0]->ListNames, (std::vector<UnicodeString>{u"IFRL_NA2_0789_Mods"}));
}

TEST_F(InterfaceRules, TheTableHoldsOneRuleByItsExactNameAndUnknownNamesAllow) {
    RegisterInterfaceRules();
    RegisterInterfaceRules();
    const auto Rules = GetInterfaceRules();
    ASSERT_EQ(Rules.size(), 1u);
    EXPECT_EQ(Rules[0].Name, u"IFRULE_NA2_NF2_NOMIX_ONMIXER");

    TRuleWorld World(Refused("names"));
    // The value is handed to the rule, which does not read it.
    for (uint32_t Value : {0u, 7u, 0xFFFFFFFFu})
        EXPECT_FALSE(CheckInterfaceRule(u"IFRULE_NA2_NF2_NOMIX_ONMIXER", World.Unit, World.Other, Value));
    const std::u16string Long(4096, u'R');
    for (std::u16string_view Name :
         {std::u16string_view(u"ifrule_na2_nf2_nomix_onmixer"), std::u16string_view(), std::u16string_view(Long),
          std::u16string_view(u"IFRULE_NA2_NF2_NOMIX_ONMIXER "), std::u16string_view(u"IFRULE_NA2_NF2_NOMIX_ONMIXÉR")})
        EXPECT_TRUE(CheckInterfaceRule(Name, World.Unit, World.Other, 3));
    EXPECT_TRUE(CheckInterfaceRule(u"IFRULE_NA2_NF2_NOMIX_ONMIXER", nullptr, nullptr, 0));
}

TEST_F(InterfaceRules, AConsoleOfTenThousandConnectedUnitsIsWalkedToTheEnd) {
    TRuleCase Case = Refused("many");
    Case.ConsoleMods.assign(10000, M789);
    TRuleWorld World(Case);
    EXPECT_TRUE(CheckNA2NF2NoMixOnMixer(World.Unit, World.Other, 0));
    World.ConsoleList[1]->Mounted.back()->Type = RuleOtherType;
    EXPECT_FALSE(CheckNA2NF2NoMixOnMixer(World.Unit, World.Other, 0));
}

// The project's start sets the port the I/O units ask; the classes' end takes it away again.
class InterfaceRulesPort : public PXTest {
protected:
    void SetUp() override {
        PXTest::SetUp();
        Previous = GetUnitProjectServices();
        SetUnitProjectServices(nullptr);
        GetClassBroker()->Unregister(&ClassID_TPXObject);
    }
    void TearDown() override {
        if (!GetClassBroker()->IsRegistered(&ClassID_TPXObject))
            GetClassBroker()->Register(&ClassID_TPXObject, &TPXObject::Create, TPXObject::ClassName);
        SetUnitProjectServices(Previous);
        PXTest::TearDown();
    }
    IUnitProjectServices* Previous = nullptr;
};

TEST_F(InterfaceRulesPort, TheProjectsStartSetsTheUnitsPortToItsRules) {
    TRuleWorld World(Refused("port"));
    RegisterProjectClasses();
    IUnitProjectServices* Services = GetUnitProjectServices();
    ASSERT_NE(Services, nullptr);
    EXPECT_FALSE(Services->CheckInterfaceRule(u"IFRULE_NA2_NF2_NOMIX_ONMIXER", World.Unit, World.Other, 1));
    EXPECT_TRUE(Services->CheckInterfaceRule(u"NO_SUCH_RULE", World.Unit, World.Other, 1));
    EXPECT_FALSE(Services->RemoveUnitLinks(World.Unit));
    UnregisterProjectClasses();
    EXPECT_EQ(GetUnitProjectServices(), nullptr);
}

// Checks on four threads while the project classes are registered, unregistered and registered again: the table is
// read without a lock and never seen half built.
TEST_F(InterfaceRulesPort, InterfaceRuleThreadsCheckWhileTheClassesRegister) {
    vaqtest::TWatchdog Watchdog;
    TRuleWorld Refusing(Refused("threads"));
    TRuleCase Allowed = Refused("threads allowed");
    Allowed.ConsoleMods = {M789};
    TRuleWorld Allowing(Allowed);
    Refusing.StopRecording();
    Allowing.StopRecording();
    std::atomic<bool> Go{false};
    std::atomic<int> Wrong{0};
    std::vector<std::thread> Threads;
    for (int Index = 0; Index < 4; ++Index)
        Threads.emplace_back([&, Index] {
            while (!Go.load(std::memory_order_acquire))
                std::this_thread::yield();
            for (int Round = 0; Round < 400; ++Round) {
                const bool Refuse = (Round + Index) % 2 == 0;
                TRuleWorld& World = Refuse ? Refusing : Allowing;
                bool Answer = CheckInterfaceRule(NA2NF2NoMixOnMixerRule, World.Unit, World.Other, 0);
                if (IUnitProjectServices* Services = GetUnitProjectServices())
                    Answer = Answer && Services->CheckInterfaceRule(NA2NF2NoMixOnMixerRule, World.Unit, World.Other, 0);
                if (Answer == Refuse || !CheckInterfaceRule(u"UNKNOWN", World.Unit, World.Other, 0))
                    ++Wrong;
            }
        });
    Go.store(true, std::memory_order_release);
    RegisterProjectClasses();
    UnregisterProjectClasses();
    RegisterInterfaceRules();
    RegisterProjectClasses();
    for (std::thread& Thread : Threads)
        Thread.join();
    UnregisterProjectClasses();
    EXPECT_EQ(Wrong.load(), 0);
}

} // namespace

} // namespace interfaceruletests
