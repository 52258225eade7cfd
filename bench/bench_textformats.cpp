// The XML and JSON block forms over the tree of the binary32 benchmark (a tenth of its objects): reading against
// pugixml's and JsonCpp's own parse of the same bytes, writing JSON against JsonCpp's styled writer, each pair run
// alternately in one loop with the trees made and dropped inside the time on both sides.
#include "Platform/Streams.h"
#include "VAQData/Containers/BOVector.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Filters/Binary32Filter.h"
#include "VAQData/Filters/JSON/JSONFilter.h"
#include "VAQData/Filters/XML/XMLFilter.h"
#include "VAQData/Values/BVarString.h"

#include <benchmark/benchmark.h>
#include <json/json.h>
#include <pugixml.hpp>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace Bo_ns;

constexpr uint32_t kGroups = 64;
constexpr uint32_t kPerGroup = 782; // 64 x 782 = 50,048 objects

const TBlockFilterVersion kVersion(0x01020300, 0x01000000, 0, 0x01000000);

class TLeaf : public TBlockObject {
public:
    explicit TLeaf(IBlockObject* parent, uint32_t id = 0) : TBlockObject(parent, id) {}
    int16_t DoIOObject(TBlockFilter* filter) override {
        filter->DoIO(u"Number", Number);
        filter->DoIO(u"Gain", Gain);
        filter->DoIO(u"Text", Text, nullptr);
        return filter->GetResult();
    }
    uint32_t Number = 0;
    int32_t Gain = 0;
    TBVarString<100> Text;
};

class TGroup : public TBOVector<TLeaf, 0, 0> {
public:
    explicit TGroup(IBlockObject* parent, uint32_t id) : TBOVector<TLeaf, 0, 0>(parent, id, u"Leaf") {}
    IBlockObject* CreateElement() override { return new TLeaf(this); }
};

class TRoot : public TBlockObject {
public:
    TRoot() : TBlockObject(nullptr, 1) {
        for (uint32_t g = 0; g < kGroups; ++g)
            groups.push_back(new TGroup(this, 100 + g));
    }
    int16_t DoIOObject(TBlockFilter* filter) override {
        // A list: the JSON form keeps the groups in one array (the binary bytes do not change).
        filter->AllowBlockEnd();
        for (TGroup* group : groups) {
            IBlockObject* child = group;
            filter->DoIONamedBO(u"Group", child, 0);
        }
        return filter->GetResult();
    }
    void Fill() {
        uint32_t n = 0;
        for (TGroup* group : groups)
            for (uint32_t i = 1; i <= kPerGroup; ++i, ++n) {
                TLeaf* leaf = group->AddTyped();
                leaf->SetID(i, sidNotify);
                leaf->Number = n * 2654435761u;
                leaf->Gain = static_cast<int32_t>(n % 2000) - 1000;
                leaf->Text.SetText(u"Channel " + UnicodeString::FromUtf8(std::to_string(n)));
            }
    }
    std::vector<TGroup*> groups;
};

template <class TFilter>
const std::string& Document() {
    static const std::string bytes = [] {
        TRoot root;
        root.Fill();
        Platform::TMemoryStream stream;
        TFilter filter(&stream, bffKeepWriteTime, &kVersion);
        if (filter.Write(u"TST", &root) != 0)
            throw std::runtime_error("benchmark document not written");
        return std::string(static_cast<const char*>(stream.Memory()), static_cast<size_t>(stream.Size()));
    }();
    return bytes;
}

template <class F>
double Seconds(F&& body) {
    const auto start = std::chrono::steady_clock::now();
    body();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Sums of one pair run alternately: the form and its baseline on the same bytes.
struct TPair {
    double measured = 0, baseline = 0;
    int rounds = 0;
    size_t bytes = 0;
};

std::map<std::string, TPair>& Pairs() {
    static std::map<std::string, TPair> pairs;
    return pairs;
}

// Each iteration runs the form, then its baseline; each side's time takes in making and dropping
// its tree (the filter's objects, the parser's document). The benchmark's time is the form's.
template <class M, class B>
void Alternate(benchmark::State& state, const std::string& name, size_t bytes, M&& measured, B&& baseline) {
    TPair pair;
    pair.bytes = bytes;
    for (auto _ : state) {
        const double a = Seconds(measured);
        const double b = Seconds(baseline);
        pair.measured += a;
        pair.baseline += b;
        ++pair.rounds;
        state.SetIterationTime(a);
    }
    Pairs()[name] = pair;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
}

template <class TFilter>
void ReadInto(Platform::TMemoryStream& stream, benchmark::State& state) {
    auto root = std::make_unique<TRoot>();
    stream.SetPosition(0);
    TFilter filter(&stream, 0, &kVersion);
    if (filter.Read(u"TST", root.get(), true) != 0)
        state.SkipWithError("read failed");
    root.reset();
}

template <class TFilter>
Platform::TMemoryStream& StreamOf() {
    // Kept for the program's life, as the document bytes are.
    static Platform::TMemoryStream* stream = [] {
        auto* made = new Platform::TMemoryStream();
        const std::string& bytes = Document<TFilter>();
        made->Write(bytes.data(), static_cast<int64_t>(bytes.size()));
        return made;
    }();
    return *stream;
}

void PugixmlParse(const std::string& bytes, benchmark::State& state) {
    pugi::xml_document document;
    if (!document.load_buffer(bytes.data(), bytes.size()))
        state.SkipWithError("parse failed");
    benchmark::DoNotOptimize(document.first_child());
}

void JsonCppParse(const std::string& bytes, benchmark::State& state) {
    Json::CharReaderBuilder builder;
    builder["collectComments"] = false;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value root;
    std::string errors;
    if (!reader->parse(bytes.data(), bytes.data() + bytes.size(), &root, &errors))
        state.SkipWithError("parse failed");
    benchmark::DoNotOptimize(root);
}

// The XML form's read against pugixml's parse of the same bytes.
void BM_XMLReadVsPugixml(benchmark::State& state) {
    const std::string& bytes = Document<TXMLFilter>();
    Platform::TMemoryStream& stream = StreamOf<TXMLFilter>();
    Alternate(
        state, "XML read / pugixml", bytes.size(), [&] { ReadInto<TXMLFilter>(stream, state); },
        [&] { PugixmlParse(bytes, state); });
}

// The JSON form's read against JsonCpp's parse of the same bytes.
void BM_JSONReadVsJsonCpp(benchmark::State& state) {
    const std::string& bytes = Document<TJSONFilter>();
    Platform::TMemoryStream& stream = StreamOf<TJSONFilter>();
    Alternate(
        state, "JSON read / JsonCpp", bytes.size(), [&] { ReadInto<TJSONFilter>(stream, state); },
        [&] { JsonCppParse(bytes, state); });
}

// The same tree read from binary32 against the XML form: what the objects themselves cost.
void BM_Binary32ReadVsXML(benchmark::State& state) {
    const std::string& bytes = Document<TBinaryFilter32>();
    Platform::TMemoryStream& stream = StreamOf<TBinaryFilter32>();
    Platform::TMemoryStream& xml = StreamOf<TXMLFilter>();
    Alternate(
        state, "binary32 read / XML read", bytes.size(), [&] { ReadInto<TBinaryFilter32>(stream, state); },
        [&] { ReadInto<TXMLFilter>(xml, state); });
}

// The JSON form's write against JsonCpp's styled writer printing an equal value tree.
void BM_JSONWriteVsJsonCpp(benchmark::State& state) {
    TRoot root;
    root.Fill();
    Platform::TMemoryStream stream;
    const std::string& bytes = Document<TJSONFilter>();
    Json::CharReaderBuilder builder;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value tree;
    std::string errors;
    reader->parse(bytes.data(), bytes.data() + bytes.size(), &tree, &errors);
    Alternate(
        state, "JSON write / JsonCpp", bytes.size(),
        [&] {
            stream.SetSize(0);
            TJSONFilter filter(&stream, bffKeepWriteTime, &kVersion);
            if (filter.Write(u"TST", &root) != 0)
                state.SkipWithError("write failed");
        },
        [&] {
            Json::StyledWriter writer;
            const std::string text = writer.write(tree);
            benchmark::DoNotOptimize(text.data());
        });
}

} // namespace

BENCHMARK(BM_Binary32ReadVsXML)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_XMLReadVsPugixml)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JSONReadVsJsonCpp)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JSONWriteVsJsonCpp)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    double load[3] = {0, 0, 0};
    if (FILE* file = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(file, "%lf %lf %lf", &load[0], &load[1], &load[2]) != 3)
            load[0] = load[1] = load[2] = 0;
        std::fclose(file);
    }
    std::printf("\nEach form against its baseline, run alternately, trees made and dropped on both sides (mean of the "
                "runs), load %.2f %.2f %.2f:\n",
                load[0], load[1], load[2]);
    for (const auto& [name, pair] : Pairs())
        if (pair.baseline > 0)
            std::printf("  %-26s %9zu bytes  %7.2fx over %d runs\n", name.c_str(), pair.bytes,
                        pair.measured / pair.baseline, pair.rounds);
    return 0;
}
