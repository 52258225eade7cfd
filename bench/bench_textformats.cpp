// The XML and JSON block forms over the tree of the binary32 benchmark (a tenth of its objects): reading against
// pugixml's and JsonCpp's own parse of the same bytes, writing JSON against JsonCpp's styled writer.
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

template <class TFilter>
void ReadForm(benchmark::State& state) {
    const std::string& bytes = Document<TFilter>();
    Platform::TMemoryStream stream;
    stream.Write(bytes.data(), static_cast<int64_t>(bytes.size()));
    for (auto _ : state) {
        state.PauseTiming();
        auto root = std::make_unique<TRoot>();
        stream.SetPosition(0);
        state.ResumeTiming();
        TFilter filter(&stream, 0, &kVersion);
        if (filter.Read(u"TST", root.get(), true) != 0)
            state.SkipWithError("read failed");
        state.PauseTiming();
        root.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}

void BM_XMLFilterRead(benchmark::State& state) {
    ReadForm<TXMLFilter>(state);
}
void BM_JSONFilterRead(benchmark::State& state) {
    ReadForm<TJSONFilter>(state);
}
// The same tree read from binary32: what the objects themselves cost.
void BM_Binary32Read(benchmark::State& state) {
    ReadForm<TBinaryFilter32>(state);
}

void BM_PugixmlParse(benchmark::State& state) {
    const std::string& bytes = Document<TXMLFilter>();
    for (auto _ : state) {
        pugi::xml_document document;
        if (!document.load_buffer(bytes.data(), bytes.size()))
            state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(document.first_child());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}

void BM_JsonCppParse(benchmark::State& state) {
    const std::string& bytes = Document<TJSONFilter>();
    Json::CharReaderBuilder builder;
    builder["collectComments"] = false;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    for (auto _ : state) {
        Json::Value root;
        std::string errors;
        if (!reader->parse(bytes.data(), bytes.data() + bytes.size(), &root, &errors))
            state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(root);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}

void BM_JSONFilterWrite(benchmark::State& state) {
    TRoot root;
    root.Fill();
    Platform::TMemoryStream stream;
    for (auto _ : state) {
        stream.SetSize(0);
        TJSONFilter filter(&stream, bffKeepWriteTime, &kVersion);
        if (filter.Write(u"TST", &root) != 0)
            state.SkipWithError("write failed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * stream.Size());
}

// JsonCpp's styled writer printing a value tree equal to the one the filter writes.
void BM_JsonCppStyledWrite(benchmark::State& state) {
    const std::string& bytes = Document<TJSONFilter>();
    Json::CharReaderBuilder builder;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value root;
    std::string errors;
    reader->parse(bytes.data(), bytes.data() + bytes.size(), &root, &errors);
    size_t written = 0;
    for (auto _ : state) {
        Json::StyledWriter writer;
        const std::string text = writer.write(root);
        written = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * written));
}

} // namespace

BENCHMARK(BM_Binary32Read)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_XMLFilterRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PugixmlParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JSONFilterRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JsonCppParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JSONFilterWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JsonCppStyledWrite)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
