// The key-function catalogue over a synthetic tree of 2,000 functions in 100 groups with filters: its build against
// the work the build must do anyway (the list parser and the item register's resolution over the same texts), and
// the allowance of all 2,000 functions for one carrier against the same look-ups in a plain std::unordered_map and
// std::set made from the catalogue. Targets: within 1.5x and 3x; both ratios are printed with the machine's load.
#include "Alternate.h"
#include "HWDB/Core/HWDBQueriesIntf.h"
#include "HWDB/DataSet/HWInfoRoot.h"
#include "HWDB/Database/HWInfoDB.h"
#include "HWDB/Expr/StringParser.h"
#include "HWDB/XMLParser/HWXMLImport.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQData/Identifiers/ItemIDIntf.h"
#include "VAQData/Identifiers/ItemRegisterIntf.h"
#include "VAQData/Properties/VAQPropertyInfo.h"
#include "VAQData/VAQDataInit.h"
#include "VAQPXData/Base/XMLDefined.h"
#include "VAQPXData/Intf/KeyIntf.h"
#include "VAQPXData/Intf/ModelPorts.h"
#include "VAQPXData/Keys/KFCatalogue.h"
#include "VAQPXData/Project/PXClassCreators.h"
#include "VAQPXData/Project/PXHWDBPort.h"
#include "VAQPXData/Project/PXProject.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>

namespace {

using namespace Pxd_ns;
using namespace Keyfunctions_ns;

constexpr int Functions = 2000;
constexpr int Groups = 100;
constexpr int PerGroup = Functions / Groups;

std::string Define(const std::string& Type, const std::string& Name, int Value) {
    return "<DEFINE type=\"" + Type + "\" Name=\"" + Name + "\" Value=\"" + std::to_string(Value) + "\"/>";
}

std::string Entry(const std::string& Name, const std::string& Properties) {
    return "<XMLCLASS classname=\"" + Name + "\"><SUBBLOCK ID=\"0\" name=\"Entry\">" + Properties +
           "</SUBBLOCK></XMLCLASS>";
}

std::string Text(const std::string& Name, const std::string& Value) {
    return "<PROPERTY name=\"" + Name + "\" type=\"PX5_XMLSTRING\" Value=\"" + Value + "\"/>";
}

// The filter texts of function I: three module types of eight and a carrier type, every fifth also denied one.
std::string ModuleText(int I) {
    return "M" + std::to_string(I % 8) + ", M" + std::to_string((I + 3) % 8) + ", M" + std::to_string((I + 5) % 8);
}
std::string ModeText(int I) {
    return I % 2 == 0 ? "C1" : "C1, C2";
}

// The group texts and filter texts the build reads, for the baseline.
struct TTexts {
    std::vector<std::string> Members;
    std::vector<std::string> Modules;
    std::vector<std::string> Modes;
} Texts;

std::string Definitions() {
    std::string XML = "<HARDWARE><INFO Version=\"0x0A000000\"/><DEFINES>";
    for (int M = 0; M < 8; ++M)
        XML += Define("PartType", "M" + std::to_string(M), 100 + M);
    XML += Define("KeyCarrierType", "C1", 1) + Define("KeyCarrierType", "C2", 2);
    for (int I = 0; I < Functions; ++I)
        XML += Define("KEYFUNCTION", "F" + std::to_string(I), I + 1) +
               Define("KeyFctsAll", "KF_F" + std::to_string(I), I + 1);
    std::string Root;
    for (int G = 0; G < Groups; ++G) {
        XML += Define("KEYFUNCTIONGROUP", "G" + std::to_string(G), G + 1) +
               Define("KeyFunctionGroupsAll", "KG_G" + std::to_string(G), G + 1);
        Root += (G == 0 ? "" : ", ") + std::string("KEYFUNCTIONGROUP.G") + std::to_string(G);
    }
    XML += "</DEFINES><RELATIONS><RELATION key=\"KFTreeRoot\" terms=\"" + Root + "\"/></RELATIONS>";
    for (int G = 0; G < Groups; ++G) {
        std::string Members;
        for (int I = G * PerGroup; I < (G + 1) * PerGroup; ++I)
            Members += (I == G * PerGroup ? "" : ", ") + std::string("F") + std::to_string(I);
        Texts.Members.push_back(Members);
        XML += Entry("KG_G" + std::to_string(G), Text("Functions", Members));
    }
    for (int I = 0; I < Functions; ++I) {
        std::string Properties = Text("ModuleAllowed", ModuleText(I)) + Text("ModeFilter", ModeText(I));
        Texts.Modules.push_back(ModuleText(I));
        Texts.Modes.push_back(ModeText(I));
        if (I % 5 == 0) {
            Properties += Text("ModuleDenied", "M" + std::to_string(I % 8));
            Texts.Modules.push_back("M" + std::to_string(I % 8));
        }
        XML += Entry("KF_F" + std::to_string(I), Properties);
    }
    return XML + "</HARDWARE>";
}

// A carrier of part 101 whose keys filter as type 1.
class TBenchCarrier : public IKeyCarrier {
public:
    uint32_t GetKeyCount() override { return 0; }
    int32_t GetCarrierMode() override { return 1; }
    uint32_t GetCarrierPartID() override { return 101; }
};

struct TWorld {
    std::unique_ptr<TPXProject> Root;
    std::unique_ptr<TKFCatalogue> Catalogue;
};

TWorld& World() {
    static TWorld Made = [] {
        TWorld W;
        const std::filesystem::path Folder = std::filesystem::temp_directory_path() / "bench_keyfunctions";
        std::filesystem::create_directories(Folder / "set");
        ::setenv("VAQ_DATA_DIR", Folder.c_str(), 1);
        std::ofstream(Folder / "set" / "master.xml", std::ios::binary) << Definitions();
        Bo_ns::InitVAQData();
        Bo_ns::InitPropertyInfo();
        // The named data types the definitions' classes name.
        RegisterProjectClasses();
        Hwinfo_ns::IHWInfoDB* Db = Hwinfo_ns::CreateHWDB(u"HWInfo.vhi");
        auto* Impl = dynamic_cast<Hwinfo_ns::THWInfoDBImpl*>(Db);
        auto* Set = Impl != nullptr ? dynamic_cast<Hwinfo_ns::THWInfoRoot*>(Impl->AddDataSet()) : nullptr;
        Hwinfo_ns::TXMLImport Importer(UnicodeString::FromUtf8((Folder / "set").string() + "/"));
        if (Set == nullptr || Importer.Import(Set) != Hwinfo_ns::hisOk || Impl->GetActiveDataSet() != Set)
            std::fprintf(stderr, "the synthetic definitions did not import\n");
        SetHWDBPort(GetProcessHWDBPort());
        // The items of the value lists carry the properties of their classes.
        SetXMLDefinedFactory(&MakeVAQXMLDefined);
        W.Root = std::make_unique<TPXProject>(nullptr, 2, nullptr);
        W.Root->UpdateGlobalIDProviders();
        W.Catalogue = std::make_unique<TKFCatalogue>(nullptr, W.Root->AsIR());
        if (!W.Catalogue->LoadKeyFunctionsConfig(false) || W.Catalogue->GetInfoCount() != Functions)
            std::fprintf(stderr, "the catalogue holds %d functions: %s\n", W.Catalogue->GetInfoCount(),
                         W.Catalogue->GetMessages().ToUtf8().c_str());
        return W;
    }();
    return Made;
}

// What the build must do anyway: each text parsed into its list and each entry resolved in the item register.
size_t ParseAndResolve() {
    Bo_ns::IVAQClass* Context = nullptr;
    if (Hwinfo_ns::IHWInfoRoot* Set = GetHWDBQueries().GetActiveSet())
        if (auto* Record = dynamic_cast<Hwinfo_ns::IHWInfo*>(Set))
            Context = Record->GetSelf();
    Bo_ns::IItemRegister* Register = World().Root->AsIR();
    size_t Found = 0;
    for (const std::string& Members : Texts.Members) {
        Bo_ns::TObjectsList List(nullptr, u"BenchMembers");
        Hwinfo_ns::TStringParser::BuildValueList(UnicodeString::FromUtf8(Members), &List, Context, u',', u"KEYFUNCTION",
                                                 false);
        for (const Bo_ns::TListObject& Entry : List) {
            const unsigned Value = Entry.id;
            Found += Register->FindProviderIDByType(u"PX5_KEY_FUNCTION", &Value) != nullptr ? 1 : 0;
        }
    }
    for (const auto* Filters : {&Texts.Modules, &Texts.Modes})
        for (const std::string& Filter : *Filters) {
            Bo_ns::TObjectsList List(nullptr, u"BenchFilter");
            Hwinfo_ns::TStringParser::BuildValueList(UnicodeString::FromUtf8(Filter), &List, Context, u',',
                                                     Filters == &Texts.Modules ? u"PartType" : u"KeyCarrierType", true);
            Found += List.size();
        }
    return Found;
}

void BM_BuildAgainstParseAndResolve(benchmark::State& State) {
    TWorld& W = World();
    // Both sides see every entry: 2,000 members resolved and the filter entries parsed.
    std::printf("baseline entries: %zu\n", ParseAndResolve());
    BenchAlternate::Run(
        State, "build / parse and resolve",
        [&] {
            W.Catalogue->ClearKeyFunctionsConfig();
            benchmark::DoNotOptimize(W.Catalogue->LoadKeyFunctionsConfig(false));
        },
        [&] { benchmark::DoNotOptimize(ParseAndResolve()); });
}
BENCHMARK(BM_BuildAgainstParseAndResolve)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

// The same answers from plain containers made from the catalogue: each function's filter sets by id.
void BM_AllowanceAgainstPlainLookups(benchmark::State& State) {
    TWorld& W = World();
    TKFCatalogue& Catalogue = *W.Catalogue;
    Catalogue.LoadKeyFunctionsConfig(false);
    std::unordered_map<uint16_t, std::tuple<std::set<uint16_t>, std::set<uint16_t>, std::set<int32_t>>> Plain;
    for (int I = 1; I <= Functions; ++I) {
        const TKFInfo& Info = Catalogue.KF_GetKFInfo(I, false);
        if (Info.StructIndices.empty())
            continue;
        const TKFStructInfo& Node = Catalogue.KF_GetStructInfo(*Info.StructIndices.begin());
        auto& Sets = Plain[static_cast<uint16_t>(I)];
        if (const auto* Set = Catalogue.GetModuleTypeSet(Node.ModuleAllowedSet))
            std::get<0>(Sets) = *Set;
        if (const auto* Set = Catalogue.GetModuleTypeSet(Node.ModuleDeniedSet))
            std::get<1>(Sets) = *Set;
        if (const auto* Set = Catalogue.GetCarrierTypeSet(Node.ModeFilterSet))
            std::get<2>(Sets) = *Set;
    }
    TBenchCarrier Carrier;
    BenchAlternate::Run(
        State, "allowance / plain look-ups",
        [&] {
            int Allowed = 0;
            for (int I = 1; I <= Functions; ++I)
                Allowed += IsKeyFunctionAllowedFor(&Catalogue, static_cast<uint16_t>(I), &Carrier, nullptr, 0) ? 1 : 0;
            benchmark::DoNotOptimize(Allowed);
        },
        [&] {
            int Allowed = 0;
            const uint16_t Module = static_cast<uint16_t>(Carrier.GetCarrierPartID());
            const int32_t Mode = Carrier.GetCarrierMode();
            for (int I = 1; I <= Functions; ++I) {
                const auto Found = Plain.find(static_cast<uint16_t>(I));
                if (Found == Plain.end())
                    continue;
                const auto& [Allow, Deny, Modes] = Found->second;
                const bool ModuleOK = (Allow.empty() || Allow.count(Module) != 0) && Deny.count(Module) == 0;
                Allowed += ModuleOK && (Modes.empty() || Modes.count(Mode) != 0) ? 1 : 0;
            }
            benchmark::DoNotOptimize(Allowed);
        });
}
BENCHMARK(BM_AllowanceAgainstPlainLookups)->UseManualTime()->Iterations(2000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    BenchAlternate::PrintRatios("Key-function catalogue (targets: build 1.5x, allowance 3x)");
    benchmark::Shutdown();
    return 0;
}
