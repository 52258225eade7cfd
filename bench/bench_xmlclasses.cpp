// Objects with 200 XML-declared properties against objects that declare the same 200 statically: building the
// properties, and binary32 writing and reading of 10,000 objects.
#include "Platform/Format.h"
#include "Platform/Streams.h"
#include "VAQData/Core/VAQClassBroker.h"
#include "VAQData/Filters/Binary32Filter.h"
#include "VAQData/Filters/StreamHeader.h"
#include "VAQData/Properties/VAQPropertyDecl.h"
#include "VAQData/Properties/VAQPropertyManager.h"
#include "VAQPXData/Base/XMLDefined.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using namespace Bo_ns;
using namespace Pxd_ns;

constexpr int PropertyCount = 200;
const TBlockFilterVersion BenchVersion(0x01020300, 0x01000000, 0, 0x01000000);

class TInt32Def : public TBaseVAQDataTypeDef, public IVAQNativeTypeDef {
public:
    TInt32Def() : TBaseVAQDataTypeDef(&EmptyClassID, pdkInt32) {}
    int32_t GetMinimum() const override { return INT32_MIN; }
    int32_t GetMaximum() const override { return INT32_MAX; }
    IVAQPropertyUpgrade* GetUpgradeHandler() const override { return nullptr; }
};

// One class "BENCH" of 200 int32 properties in group 1, made once.
class TBenchRegistry : public IVAQXMLDefinitionProvider {
public:
    TBenchRegistry() {
        InitPropertyInfo();
        GetClassBroker()->RegisterDataType(u"BENCH_INT32", new TInt32Def());
        FSource = std::make_unique<TVAQPropertyManager>(nullptr);
        TVAQPropertyInfoTypesEx Props[] = {PropHeld(u"Value", ttypUInt32)};
        FSource->AddProperties(Props);
        auto Group = std::make_shared<TXMLPropGroup>();
        Group->Id = 1;
        Group->Name = u"Main";
        for (int I = 0; I < PropertyCount; ++I) {
            auto Def = std::make_unique<TXMLPropDef>();
            Def->Name = Platform::Format(u"PROP%d", I);
            Def->Record = FSource.get();
            Def->ClassInfo = GetClassBroker()->FindClassByName(u"BENCH_INT32");
            Def->UniqueID = 1000u + static_cast<uint32_t>(I);
            Def->Index = static_cast<uint16_t>(I);
            Def->SetDerivedFlags(0);
            Group->Definitions.push_back(std::move(Def));
        }
        FBuffer.GetOrAdd(u"BENCH").AddGroup(1, Group);
    }
    TGlobalDefBuffer* GetClassDefBuffer() override { return &FBuffer; }

private:
    std::unique_ptr<TVAQPropertyManager> FSource;
    TGlobalDefBuffer FBuffer;
};

TBenchRegistry& Registry() {
    static TBenchRegistry R;
    return R;
}

class TXMLObject : public IVAQClass, public TBlockObject, public TVAQPropertyManager, public IPXXMLDefinedOwner {
public:
    static constexpr TVAQClassID ClassID{0xBE7C0001, 0x0001, 0x4000, {0x80, 0, 0, 0, 0, 0, 0, 1}};
    explicit TXMLObject(IBlockObject* Parent)
        : IVAQClass(&ClassID),
          TBlockObject(Parent, 1, false, 0),
          TVAQPropertyManager(nullptr),
          Part(std::make_unique<TVAQXMLDefined>(this)) {
        Part->SetXMLClass(u"BENCH");
    }
    ~TXMLObject() override { Part.reset(); }
    int16_t DoIOObject(TBlockFilter* Filter) override { return Part->DoIOObject(Filter, this); }
    void* GetXMLClassRegistry() override { return static_cast<IVAQXMLDefinitionProvider*>(&Registry()); }
    bool EvaluateCondition(const UnicodeString&) override { return true; }
    IVAQPropertyManager* GetPropertyManager() override { return this; }
    void* GetProjectService() override { return nullptr; }
    std::unique_ptr<TVAQXMLDefined> Part;
};

class TStaticObject : public IVAQClass, public TBlockObject, public TVAQPropertyManager {
public:
    static constexpr TVAQClassID ClassID{0xBE7C0002, 0x0001, 0x4000, {0x80, 0, 0, 0, 0, 0, 0, 2}};
    explicit TStaticObject(IBlockObject* Parent)
        : IVAQClass(&ClassID), TBlockObject(Parent, 1, false, 0), TVAQPropertyManager(nullptr) {
        std::vector<TVAQPropertyInfoTypesEx> Props;
        Props.reserve(PropertyCount);
        for (int I = 0; I < PropertyCount; ++I)
            Props.push_back(PropHeld(Platform::Format(u"PROP%d", I), ttypInt32));
        AddProperties(Props.data(), Props.size(), FixedPropGroup);
    }
    int16_t DoIOObject(TBlockFilter* Filter) override {
        AttachIOJob(Filter, u"Main", 1, 0, 0, false);
        IOProperties(Filter, -1, true);
        FinishIOJob(Filter);
        return Filter->GetResult();
    }
};

// A root holding Count objects of one kind, streamed as "Obj" blocks.
template <class T>
class TRoot : public TBlockObject {
public:
    explicit TRoot(int Count) : TBlockObject(nullptr, 1, false, 0) {
        for (int I = 0; I < Count; ++I)
            Objects.push_back(std::make_unique<T>(nullptr));
    }
    int16_t DoIOObject(TBlockFilter* Filter) override {
        for (auto& Object : Objects) {
            IBlockObject* Block = Object.get();
            Filter->DoIONamedBO(u"Obj", Block, 0);
        }
        return Filter->GetResult();
    }
    std::vector<std::unique_ptr<T>> Objects;
};

template <class T>
void BM_Build(benchmark::State& State) {
    Registry();
    for (auto _ : State) {
        T Object(nullptr);
        benchmark::DoNotOptimize(&Object);
    }
    State.SetItemsProcessed(State.iterations() * PropertyCount);
}
BENCHMARK_TEMPLATE(BM_Build, TStaticObject)->Name("Build200/Static");
BENCHMARK_TEMPLATE(BM_Build, TXMLObject)->Name("Build200/XMLDefined");

template <class T>
void BM_Write(benchmark::State& State) {
    Registry();
    TRoot<T> Root(static_cast<int>(State.range(0)));
    for (auto _ : State) {
        Platform::TMemoryStream Stream;
        TBinaryFilter32 Filter(&Stream, bffKeepWriteTime, const_cast<TBlockFilterVersion*>(&BenchVersion));
        benchmark::DoNotOptimize(Filter.Write(u"BX", &Root));
    }
}
BENCHMARK_TEMPLATE(BM_Write, TStaticObject)->Name("Binary32Write/Static")->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Write, TXMLObject)->Name("Binary32Write/XMLDefined")->Arg(10000)->Unit(benchmark::kMillisecond);

template <class T>
void BM_Read(benchmark::State& State) {
    Registry();
    TRoot<T> Root(static_cast<int>(State.range(0)));
    Platform::TMemoryStream Stream;
    {
        TBinaryFilter32 Filter(&Stream, bffKeepWriteTime, const_cast<TBlockFilterVersion*>(&BenchVersion));
        Filter.Write(u"BX", &Root);
    }
    for (auto _ : State) {
        Stream.SetPosition(0);
        TBinaryFilter32 Filter(&Stream, bffNoJobs, const_cast<TBlockFilterVersion*>(&BenchVersion));
        benchmark::DoNotOptimize(Filter.Read(u"BX", &Root, true));
    }
}
BENCHMARK_TEMPLATE(BM_Read, TStaticObject)->Name("Binary32Read/Static")->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Read, TXMLObject)->Name("Binary32Read/XMLDefined")->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
