// The project's interface rules: the check of a name the table does not hold against one std::map lookup of the
// same name (ratio printed, target within 2x), and the NA2/NF2 rule over a mixer of 14 consoles of 50 units each.
#include "Alternate.h"

#include "HWDB/Core/HWUnitPortManager.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQData/Core/VAQEditObject.h"
#include "VAQPXData/Global/InterfaceRules.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/IOIntf.h"
#include "VAQPXData/Intf/MixerIntf.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <vector>

namespace {

using namespace Pxd_ns;

constexpr int LookupsPerRound = 1000;

// A unit with its type and the two mounting constants; it is its own port manager.
class TBenchRuleUnit : public Bo_ns::TVAQEditObject, public IIOUnit, public Hwinfo_ns::IUnitPortManager {
public:
    TBenchRuleUnit(uint32_t ID, uint32_t Type) : ID(ID), Type(Type) {}
    UnicodeString GetLabel() override { return u"Unit"; }
    bool SetLabel(const UnicodeString&) override { return false; }
    int32_t CopyPropertiesFrom(Bo_ns::IVAQEditObject*) override { return 0; }

    uint32_t GetUnitBlockID() override { return ID; }
    uint32_t GetPartNumber() override { return Type; }
    uint32_t GetPartMode() override { return 1; }
    bool IsInitialising() override { return false; }
    Hwinfo_ns::IUnitPortManager* GetUnitPortManager() override { return this; }
    IVirtualMixer* GetUnitVirtualMixer() override { return Mixer; }
    IConsoleNet* GetConsoleNet() override { return Console; }

    UnicodeString GetPortIFType(uint32_t) override { return {}; }
    UnicodeString GetConnectedIFType(uint32_t) override { return {}; }
    bool HasGaps() override { return false; }
    int32_t GetConstValue(const UnicodeString& Name, uint32_t) override {
        if (Name == NF2MountedKey)
            return NF2;
        return Name == NA2MountedKey ? NA2 : 0;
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

    uint32_t ID;
    uint32_t Type;
    int32_t NF2 = 0;
    int32_t NA2 = 0;
    IVirtualMixer* Mixer = nullptr;
    IConsoleNet* Console = nullptr;
};

class TBenchConsole : public IConsoleNet {
public:
    IIOUnit* GetConsoleUnit() override { return Unit; }
    uint32_t CollectMountedUnits(IIOUnit*, Bo_ns::TObjectsList& List, bool) override {
        for (TBenchRuleUnit* Mounted : Mounted)
            List.push_back(Bo_ns::TListObject(static_cast<Bo_ns::IVAQEditObject*>(Mounted), Mounted->ID));
        return static_cast<uint32_t>(Mounted.size());
    }
    TBenchRuleUnit* Unit = nullptr;
    std::vector<TBenchRuleUnit*> Mounted;
};

class TBenchMixer : public IVirtualMixer {
public:
    uint8_t GetMixerNumber() override { return 1; }
    Bo_ns::IBlockObject* GetContainerNode(Bo_ns::IBlockObject*) override { return nullptr; }
    Bo_ns::IBlockObject* GetUnitNode() override { return nullptr; }
    Bo_ns::IBlockObject* AsMixerBlockObject() override { return nullptr; }
    uint32_t GetConsoleCount() override { return static_cast<uint32_t>(Consoles.size()); }
    IConsoleNet* GetConsole(uint32_t Index) override { return Index < Consoles.size() ? &Consoles[Index] : nullptr; }
    std::vector<TBenchConsole> Consoles;
};

// A mixer of 14 consoles, each carrying NA2 with 50 mounted 0789 modules, and a unit on console 1 asked against a
// part carrying NF2: the rule reads every console and walks every unit, and allows the connection.
struct TBenchRuleWorld {
    TBenchRuleWorld() {
        Mixer.Consoles.resize(14);
        uint32_t Next = 1;
        for (TBenchConsole& Console : Mixer.Consoles) {
            Console.Unit = Make(Next++, 5);
            Console.Unit->NA2 = 1;
            for (int Index = 0; Index < 50; ++Index)
                Console.Mounted.push_back(Make(Next++, RuleModuleType0789));
        }
        Unit = Make(Next++, 5);
        Unit->Mixer = &Mixer;
        Unit->Console = &Mixer.Consoles[0];
        Other = Make(Next++, 5);
        Other->NF2 = 1;
    }
    TBenchRuleUnit* Make(uint32_t ID, uint32_t Type) {
        Units.push_back(std::make_unique<TBenchRuleUnit>(ID, Type));
        return Units.back().get();
    }
    std::vector<std::unique_ptr<TBenchRuleUnit>> Units;
    TBenchMixer Mixer;
    TBenchRuleUnit* Unit = nullptr;
    TBenchRuleUnit* Other = nullptr;
};

void BM_UnknownRuleNameAgainstMapLookup(benchmark::State& State) {
    RegisterInterfaceRules();
    std::map<UnicodeString, TInterfaceRuleFunc> Map;
    for (const TInterfaceRule& Rule : GetInterfaceRules())
        Map.emplace(UnicodeString(Rule.Name), Rule.Rule);
    const UnicodeString Name = u"IFRULE_NA2_NF2_NOMIX_ONMIXER_UNKNOWN";
    bool Sink = false;
    BenchAlternate::Run(
        State, "unknown name / map find",
        [&] {
            for (int Index = 0; Index < LookupsPerRound; ++Index) {
                benchmark::DoNotOptimize(Name.data());
                Sink ^= CheckInterfaceRule(Name, nullptr, nullptr, 0);
            }
        },
        [&] {
            for (int Index = 0; Index < LookupsPerRound; ++Index) {
                benchmark::DoNotOptimize(Name.data());
                Sink ^= Map.find(Name) == Map.end();
            }
        });
    benchmark::DoNotOptimize(Sink);
}
BENCHMARK(BM_UnknownRuleNameAgainstMapLookup)->UseManualTime()->Iterations(2000);

void BM_RuleOverFourteenConsolesOfFiftyUnits(benchmark::State& State) {
    TBenchRuleWorld World;
    bool Answer = true;
    for (auto _ : State) {
        Answer = CheckInterfaceRule(NA2NF2NoMixOnMixerRule, World.Unit, World.Other, 0);
        benchmark::DoNotOptimize(Answer);
    }
    if (!Answer)
        State.SkipWithError("the rule refused a mixer of 0789 modules");
}
BENCHMARK(BM_RuleOverFourteenConsolesOfFiftyUnits);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    BenchAlternate::PrintRatios("Interface rules, measured over baseline");
    benchmark::Shutdown();
    return 0;
}
