// Objects with 200 XML-declared properties against objects that declare the same 200 statically: building the
// properties, and binary32 writing and reading of 10,000 objects, the two kinds alternated in each iteration.
#include "Alternate.h"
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
#include <type_traits>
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
    Bo_ns::IVAQXMLDefinitionProvider* GetXMLClassRegistry() override { return &Registry(); }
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
        Filter->DoIOPropertyManager(this);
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

// The two kinds run alternately in each iteration (the XML-declared one is the measured side).
using BenchAlternate::Run;

// Making and destroying 100 objects of each kind (the teardown is timed on both sides).
void BM_Build200(benchmark::State& State) {
    Registry();
    auto Build = [](auto Tag) {
        using T = typename decltype(Tag)::type;
        for (int I = 0; I < 100; ++I) {
            T Object(nullptr);
            benchmark::DoNotOptimize(&Object);
        }
    };
    Run(
        State, "build 200 properties", [&] { Build(std::type_identity<TXMLObject>()); },
        [&] { Build(std::type_identity<TStaticObject>()); });
    State.SetItemsProcessed(State.iterations() * 100 * PropertyCount);
}
BENCHMARK(BM_Build200)->UseManualTime()->Unit(benchmark::kMillisecond);

template <class T>
std::unique_ptr<Platform::TMemoryStream> WriteRoot(TRoot<T>& Root) {
    auto Stream = std::make_unique<Platform::TMemoryStream>();
    TBinaryFilter32 Filter(Stream.get(), bffKeepWriteTime, const_cast<TBlockFilterVersion*>(&BenchVersion));
    benchmark::DoNotOptimize(Filter.Write(u"BX", &Root));
    return Stream;
}

template <class T>
void ReadRoot(TRoot<T>& Root, Platform::TMemoryStream& Stream) {
    Stream.SetPosition(0);
    TBinaryFilter32 Filter(&Stream, bffNoJobs, const_cast<TBlockFilterVersion*>(&BenchVersion));
    benchmark::DoNotOptimize(Filter.Read(u"BX", &Root, true));
}

// Writing 10,000 objects of each kind into a new stream (the stream's release timed on both sides).
void BM_Binary32Write(benchmark::State& State) {
    Registry();
    TRoot<TXMLObject> XMLRoot(static_cast<int>(State.range(0)));
    TRoot<TStaticObject> StaticRoot(static_cast<int>(State.range(0)));
    Run(
        State, "binary32 write", [&] { WriteRoot(XMLRoot); }, [&] { WriteRoot(StaticRoot); });
}
BENCHMARK(BM_Binary32Write)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond);

// Reading 10,000 objects of each kind into the objects that are there (no teardown on either side).
void BM_Binary32Read(benchmark::State& State) {
    Registry();
    TRoot<TXMLObject> XMLRoot(static_cast<int>(State.range(0)));
    TRoot<TStaticObject> StaticRoot(static_cast<int>(State.range(0)));
    auto XMLStream = WriteRoot(XMLRoot);
    auto StaticStream = WriteRoot(StaticRoot);
    Run(
        State, "binary32 read", [&] { ReadRoot(XMLRoot, *XMLStream); }, [&] { ReadRoot(StaticRoot, *StaticStream); });
}
BENCHMARK(BM_Binary32Read)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    BenchAlternate::PrintRatios("XML-declared over static, alternated in the same iterations");
    benchmark::Shutdown();
    return 0;
}
