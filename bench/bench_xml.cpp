// Parsing a 10 MB XML document through the platform's XML document against pugixml's own parse of the same bytes.
#include "Platform/Encoding.h"
#include "Platform/XmlDocument.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <chrono>
#include <cstdint>
#include <random>
#include <string>

namespace {

constexpr size_t kDocumentBytes = 10u << 20;

// A document shaped like the block files: nested elements with attributes, short value texts with
// an escaped character now and then, non-ASCII names, a CDATA section here and there, indented.
const std::u16string& DocumentText() {
    static const std::u16string text = [] {
        std::mt19937 random(20240611);
        std::u16string t = u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<VAQ>\n";
        const char16_t* names[] = {u"Fader",         u"Channel",    u"Bus \u00C4",
                                   u"Logic & Timer", u"Preset <A>", u"Ausgang \u20AC"};
        for (uint32_t block = 0; t.size() < kDocumentBytes; ++block) {
            t += u"    <Block id=\"0x" + U(std::to_string(block)) + u"\" kind=\"" + U(std::to_string(random() % 64)) +
                 u"\">\n";
            t += u"        <BlockInfo><ID>0x0000" + U(std::to_string(random() % 10000)) +
                 u"</ID><BlockOption>0x00000000</BlockOption></BlockInfo>\n";
            for (int v = 0; v < 6; ++v) {
                const char16_t* name = names[random() % 6];
                std::u16string value(name);
                for (size_t k = 0; k < value.size(); ++k) {
                    if (value[k] == u'&')
                        value.replace(k, 1, u"&amp;"), k += 4;
                    else if (value[k] == u'<')
                        value.replace(k, 1, u"&lt;"), k += 3;
                    else if (value[k] == u'>')
                        value.replace(k, 1, u"&gt;"), k += 3;
                }
                t += u"        <Value" + U(std::to_string(v)) + u" type=\"string\">" + value + u"</Value" +
                     U(std::to_string(v)) + u">\n";
            }
            if (block % 16 == 0)
                t += u"        <Script><![CDATA[if a < b && c then x = 1 end]]></Script>\n";
            t += u"    </Block>\n";
        }
        t += u"</VAQ>\n";
        return t;
    }();
    return text;
}

const std::string& Utf8Bytes() {
    static const std::string bytes = "\xEF\xBB\xBF" + Platform::Utf16ToUtf8(DocumentText());
    return bytes;
}

const std::string& Utf16Bytes() {
    static const std::string bytes = [] {
        std::string b = "\xFF\xFE";
        for (char16_t c : DocumentText()) {
            b += static_cast<char>(c & 0xFF);
            b += static_cast<char>(c >> 8);
        }
        return b;
    }();
    return bytes;
}

// Each iteration parses the bytes through the facade and through pugixml; only the facade is
// timed by the framework, pugixml's time is summed alongside and reported as the ratio.
void ParseBoth(benchmark::State& state, const std::string& bytes) {
    double oursSeconds = 0;
    double pugiSeconds = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        {
            Platform::TXmlDocument doc;
            const bool ok = doc.LoadFromMemory(bytes);
            benchmark::DoNotOptimize(ok);
            if (!ok) {
                state.SkipWithError("the facade did not read the document");
                break;
            }
        }
        const auto t1 = std::chrono::steady_clock::now();
        state.PauseTiming();
        const auto p0 = std::chrono::steady_clock::now();
        {
            pugi::xml_document doc;
            const pugi::xml_parse_result result = doc.load_buffer(bytes.data(), bytes.size());
            benchmark::DoNotOptimize(result.status);
            if (!result) {
                state.SkipWithError("pugixml did not read the document");
                break;
            }
        }
        const auto p1 = std::chrono::steady_clock::now();
        state.ResumeTiming();
        oursSeconds += std::chrono::duration<double>(t1 - t0).count();
        pugiSeconds += std::chrono::duration<double>(p1 - p0).count();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
    if (pugiSeconds > 0)
        state.counters["ratio_to_pugixml"] = oursSeconds / pugiSeconds;
}

void BM_XmlParseUtf8(benchmark::State& state) {
    ParseBoth(state, Utf8Bytes());
}
BENCHMARK(BM_XmlParseUtf8)->Unit(benchmark::kMillisecond);

// The form the program writes its own documents in.
void BM_XmlParseUtf16(benchmark::State& state) {
    ParseBoth(state, Utf16Bytes());
}
BENCHMARK(BM_XmlParseUtf16)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
