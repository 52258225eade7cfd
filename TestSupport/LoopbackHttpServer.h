// Test support: a small HTTP/1.1 server on a loopback address (optionally TLS with a self-signed certificate made at
// start), with handlers per path.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vaqtest {

// A request as the server read it. Header names are lower case.
struct THttpTestRequest {
    std::string Method;
    std::string Target; // path and query
    std::map<std::string, std::string> Headers;
    std::string Body;
};

// What a handler sends: the raw bytes of the answer (status line, headers and body as written),
// and whether the connection then stays open without a further byte until the server stops.
struct THttpTestReply {
    std::string Raw;
    // Sent after Raw when set, so that large bodies are not copied for every request.
    std::shared_ptr<const std::string> Tail;
    bool HoldOpen = false;

    // A complete answer with content-length and "connection: close".
    static THttpTestReply Make(int status, const std::string& reason, const std::string& body,
                               const std::string& contentType = "text/plain", const std::string& extraHeaders = "");
};

using THttpTestHandler = std::function<THttpTestReply(const THttpTestRequest&)>;

// Serves one connection at a time on a thread of its own, on one address of 127.0.0.0/8 (127.0.0.1
// unless given; one address per fake device) and on a port the system chooses. Bounded: at most MaxConnections
// connections, each read or write waits at most a few seconds, a held-open answer at most 30 s; everything ends when
// the object goes.
class TLoopbackHttpServer {
public:
    static constexpr int MaxConnections = 200;

    explicit TLoopbackHttpServer(bool tls);
    // Bound to the address (127.0.0.0/8 only); the certificate names the host when one is given, else the
    // address. A key of an earlier server (its PrivateKeyPem) makes a certificate of the same key.
    TLoopbackHttpServer(bool tls, const std::string& address, const std::string& certificateHost = "",
                        const std::string& keyPem = "");
    ~TLoopbackHttpServer();
    TLoopbackHttpServer(const TLoopbackHttpServer&) = delete;
    TLoopbackHttpServer& operator=(const TLoopbackHttpServer&) = delete;

    // Handlers by path (the target without its query). Set before the requests come.
    void Handle(const std::string& path, THttpTestHandler handler);
    // "http://<address>:<port>" or "https://...", followed by the path.
    std::string Url(const std::string& path) const;
    std::u16string Url16(const std::string& path) const;
    uint16_t Port() const noexcept { return port_; }
    // The server's certificate (PEM), empty without TLS.
    const std::string& CertificatePem() const noexcept { return certPem_; }
    const std::string& PrivateKeyPem() const noexcept { return keyPem_; }
    const std::string& Address() const noexcept { return address_; }
    // The requests read so far.
    std::vector<THttpTestRequest> Requests();

private:
    struct TTls;
    void Serve();
    void ServeConnection(int fd);
    THttpTestReply Answer(const THttpTestRequest& request);

    bool tlsOn_;
    std::string address_;
    int listenFd_ = -1;
    uint16_t port_ = 0;
    std::string certPem_;
    std::string keyPem_;
    std::unique_ptr<TTls> tls_;
    std::mutex lock_;
    std::condition_variable stopped_;
    bool stop_ = false;
    bool serving_ = false;
    std::map<std::string, THttpTestHandler> handlers_;
    std::vector<THttpTestRequest> requests_;
    std::thread thread_;
};

} // namespace vaqtest
