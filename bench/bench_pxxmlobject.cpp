// 10,000 project objects of an XML class of 50 properties made through the class broker, against 10,000 project objects
// that declare 50 properties in code (the baseline), alternated in one run; the ratios are printed as counters, also
// against the baseline plus one class-definition lookup per object.
#include "Platform/Format.h"
#include "VAQData/Core/VAQClassBroker.h"
#include "VAQData/Properties/VAQPropertyDecl.h"
#include "VAQData/Properties/VAQPropertyManager.h"
#include "VAQData/Properties/XMLClassDef.h"
#include "VAQPXData/Base/NamedTypeDefs.h"
#include "VAQPXData/Base/PXXMLObject.h"
#include "VAQPXData/Intf/ModelPorts.h"
#include "VAQPXData/Project/PXClassCreators.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

namespace {

using namespace Bo_ns;
using namespace Pxd_ns;

constexpr int PropertyCount = 50;
constexpr int ObjectCount = 10000;

class TInt32Def : public TBaseVAQDataTypeDef, public IVAQNativeTypeDef {
public:
    TInt32Def() : TBaseVAQDataTypeDef(&EmptyClassID, pdkInt32) {}
    int32_t GetMinimum() const override { return INT32_MIN; }
    int32_t GetMaximum() const override { return INT32_MAX; }
    IVAQPropertyUpgrade* GetUpgradeHandler() const override { return nullptr; }
};

// The property names, kept for the process as the names of a source text are.
const std::vector<UnicodeString>& Names() {
    static const std::vector<UnicodeString> List = [] {
        std::vector<UnicodeString> Made;
        for (int I = 0; I < PropertyCount; ++I)
            Made.push_back(Platform::Format(u"PROP%d", I));
        return Made;
    }();
    return List;
}

// The class "BENCH50": 50 int32 properties in group 1, and the port that hands it out.
class TBenchPort : public IPXHWDBPort, public IVAQXMLDefinitionProvider {
public:
    TBenchPort() {
        GetClassBroker()->RegisterDataType(u"BENCH_PX_INT32", new TInt32Def());
        FSource = std::make_unique<TVAQPropertyManager>(nullptr);
        TVAQPropertyInfoTypesEx Props[] = {PropHeld(u"Value", ttypUInt32)};
        FSource->AddProperties(Props);
        auto Group = std::make_shared<TXMLPropGroup>();
        Group->Id = 1;
        Group->Name = u"PROPGROUP_1";
        for (int I = 0; I < PropertyCount; ++I) {
            auto Def = std::make_unique<TXMLPropDef>();
            Def->Name = Names()[static_cast<size_t>(I)];
            Def->Record = FSource.get();
            Def->ClassInfo = GetClassBroker()->FindClassByName(u"BENCH_PX_INT32");
            Def->UniqueID = 2000u + static_cast<uint32_t>(I);
            Def->Index = static_cast<uint16_t>(I);
            Def->SetDerivedFlags(0);
            Group->Definitions.push_back(std::move(Def));
        }
        FBuffer.GetOrAdd(u"BENCH50").AddGroup(1, Group);
    }
    TGlobalDefBuffer* GetClassDefBuffer() override { return &FBuffer; }
    uint32_t StrToHash(std::u16string_view) override { return 0; }
    TKindedValue GetDefine(std::u16string_view) override { return {}; }
    TKindedValue GetPartDefine(uint32_t, uint32_t, std::u16string_view) override { return {}; }
    UnicodeString GetTextSetting(std::u16string_view) override { return {}; }
    Bo_ns::IVAQXMLDefinitionProvider* GetXMLClassRegistry() override { return this; }
    void AddClient(IHWDBClient*) override {}
    void RemoveClient(IHWDBClient*) override {}
    Hwinfo_ns::IHWInfoDB* GetInfoDB() override { return nullptr; }

private:
    std::unique_ptr<TVAQPropertyManager> FSource;
    TGlobalDefBuffer FBuffer;
};

// The baseline: a project object that declares the same 50 properties in code.
class TCodeObject : public TPXObject {
public:
    static constexpr TVAQClassID ClassID{0xBE7C0050, 0x0001, 0x4000, {0x80, 0, 0, 0, 0, 0, 0, 50}};
    TCodeObject(IBlockObject* Parent, TVAQClassInfo* ClassInfo) : TPXObject(Parent, ClassInfo) {
        std::vector<TVAQPropertyInfoTypesEx> Props;
        Props.reserve(PropertyCount);
        for (int I = 0; I < PropertyCount; ++I)
            Props.push_back(PropHeld(Names()[static_cast<size_t>(I)].c_str(), ttypInt32));
        AddProperties(Props.data(), Props.size(), FixedPropGroup);
    }
    static IVAQClass* Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
        auto* Object = new TCodeObject(Parent, ClassInfo);
        ClassInfo = Object->GetClassInfo();
        return static_cast<IVAQClass*>(static_cast<TPXObject*>(Object));
    }
};

struct TSetup {
    TSetup() {
        RegisterProjectClasses();
        Port = std::make_unique<TBenchPort>();
        SetHWDBPort(Port.get());
        GetClassBroker()->Register(&TCodeObject::ClassID, &TCodeObject::Create, "Pxd_ns::TCodeObject");
    }
    std::unique_ptr<TBenchPort> Port;
    TVAQXMLObjectDef Type{&ClassID_TPXXMLObject, u"BENCH50"};
};

TSetup& Setup() {
    static TSetup S;
    return S;
}

double MakeAll(const TVAQClassID* ID, const TBaseVAQDataTypeDef* Type) {
    const auto Start = std::chrono::steady_clock::now();
    for (int I = 0; I < ObjectCount; ++I) {
        TVAQClassInfo* Info =
            Type != nullptr
                ? new TVAQClassInfo(
                      ID, TVAQVarParam(TVAQPropertyData(static_cast<void*>(const_cast<TBaseVAQDataTypeDef*>(Type)))), 0)
                : nullptr;
        std::unique_ptr<IVAQClass> Made(GetClassBroker()->Create(ID, nullptr, Info, 0));
        benchmark::DoNotOptimize(Made.get());
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
}

double LookUpAll(TBenchPort& Port) {
    const auto Start = std::chrono::steady_clock::now();
    for (int I = 0; I < ObjectCount; ++I)
        benchmark::DoNotOptimize(Port.GetClassDefBuffer()->Find(UnicodeString(u"BENCH50")));
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
}

void BM_XMLObjectsAgainstCodeObjects(benchmark::State& State) {
    TSetup& S = Setup();
    double Base = 0, XML = 0, Lookup = 0;
    for (auto _ : State) {
        Base += MakeAll(&TCodeObject::ClassID, nullptr);
        XML += MakeAll(&ClassID_TPXXMLObject, &S.Type);
        Lookup += LookUpAll(*S.Port);
    }
    State.counters["BaseMs"] = Base * 1000 / static_cast<double>(State.iterations());
    State.counters["XMLMs"] = XML * 1000 / static_cast<double>(State.iterations());
    State.counters["RatioToBase"] = XML / Base;
    // The goal: within 1.5 of the baseline plus one class lookup per object.
    State.counters["RatioToBasePlusLookup"] = XML / (1.5 * Base + Lookup) * 1.5;
}
BENCHMARK(BM_XMLObjectsAgainstCodeObjects)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
