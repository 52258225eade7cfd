// GetStream of 50 MiB over loopback HTTP, without and with a user caller, against a bare libcurl transfer of the same
// body into memory in the same run.
#include "Shared/Web/VAQServiceWeb.h"
#include "TestSupport/LoopbackHttpServer.h"

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <random>
#include <string>

namespace {

constexpr size_t kBodyBytes = 50u << 20;

// The server and the body (pseudo-random bytes, as a downloaded file is), made once.
struct TSetup {
    std::shared_ptr<const std::string> body;
    vaqtest::TLoopbackHttpServer server{false};
    std::u16string url;
    std::string url8;

    TSetup() {
        auto bytes = std::make_shared<std::string>(kBodyBytes, '\0');
        std::mt19937_64 random(20240315);
        for (size_t i = 0; i < bytes->size(); i += 8) {
            const uint64_t v = random();
            for (size_t k = 0; k < 8 && i + k < bytes->size(); ++k)
                (*bytes)[i + k] = static_cast<char>(v >> (8 * k));
        }
        body = bytes;
        server.Handle("/file", [this](const vaqtest::THttpTestRequest&) {
            vaqtest::THttpTestReply reply;
            reply.Raw = "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: " +
                        std::to_string(body->size()) + "\r\nConnection: close\r\n\r\n";
            reply.Tail = body;
            return reply;
        });
        url = server.Url16("/file");
        url8 = server.Url("/file");
    }
};

TSetup& Setup() {
    static TSetup setup;
    return setup;
}

size_t Append(char* data, size_t size, size_t count, void* user) {
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}

// The baseline: one easy handle, the body appended to a string.
size_t BareCurl(const std::string& url) {
    std::string content;
    CURL* easy = curl_easy_init();
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_NOPROXY, "*");
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Append);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &content);
    curl_easy_perform(easy);
    curl_easy_cleanup(easy);
    return content.size();
}

void RunGetStream(benchmark::State& state, bool withCaller) {
    TSetup& setup = Setup();
    Vaqsvc_web::TVAQServiceWeb service(nullptr);
    double oursSeconds = 0;
    double curlSeconds = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        Bo_ns::TVAQMemoryStream stream;
        http_ns::TVAQHttpRequestCallerBase caller;
        const uint32_t code = service.GetStream(setup.url, &stream, withCaller ? &caller : nullptr);
        const auto t1 = std::chrono::steady_clock::now();
        state.PauseTiming();
        const auto c0 = std::chrono::steady_clock::now();
        const size_t bare = BareCurl(setup.url8);
        const auto c1 = std::chrono::steady_clock::now();
        state.ResumeTiming();
        if (code != 0 || stream.Size() != static_cast<int64_t>(kBodyBytes) || bare != kBodyBytes) {
            state.SkipWithError("transfer incomplete");
            break;
        }
        oursSeconds += std::chrono::duration<double>(t1 - t0).count();
        curlSeconds += std::chrono::duration<double>(c1 - c0).count();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kBodyBytes));
    if (curlSeconds > 0)
        state.counters["ratio_to_curl"] = oursSeconds / curlSeconds;
}

// Target: ratio at most 1.2.
void BM_GetStream(benchmark::State& state) {
    RunGetStream(state, false);
}
BENCHMARK(BM_GetStream)->Unit(benchmark::kMillisecond)->Iterations(8);

// Target: ratio at most 2 (the caller's record takes the answer over from the finished request).
void BM_GetStreamWithCaller(benchmark::State& state) {
    RunGetStream(state, true);
}
BENCHMARK(BM_GetStreamWithCaller)->Unit(benchmark::kMillisecond)->Iterations(8);

} // namespace

BENCHMARK_MAIN();
