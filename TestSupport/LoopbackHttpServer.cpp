// Test support: the loopback HTTP(S) server: sockets on an address of 127.0.0.0/8, a self-signed certificate through
// OpenSSL, one connection at a time.
#include "TestSupport/LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstring>
#include <stdexcept>

namespace vaqtest {

namespace {

constexpr size_t kMaxRequestHead = 1024 * 1024;
constexpr size_t kMaxRequestBody = 80 * 1024 * 1024;

std::string Lower(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

} // namespace

THttpTestReply THttpTestReply::Make(int status, const std::string& reason, const std::string& body,
                                    const std::string& contentType, const std::string& extraHeaders) {
    THttpTestReply reply;
    reply.Raw = "HTTP/1.1 " + std::to_string(status) + " " + reason + "\r\nContent-Type: " + contentType +
                "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n" + extraHeaders +
                "Connection: close\r\n\r\n";
    reply.Raw += body;
    return reply;
}

struct TLoopbackHttpServer::TTls {
    SSL_CTX* Context = nullptr;
    ~TTls() {
        if (Context)
            SSL_CTX_free(Context);
    }
};

TLoopbackHttpServer::TLoopbackHttpServer(bool tls) : TLoopbackHttpServer(tls, "127.0.0.1") {}

TLoopbackHttpServer::TLoopbackHttpServer(bool tls, const std::string& address, const std::string& certificateHost,
                                         const std::string& keyPem)
    : tlsOn_(tls), address_(address) {
    in_addr bindAddress{};
    if (::inet_pton(AF_INET, address.c_str(), &bindAddress) != 1 || (ntohl(bindAddress.s_addr) >> 24) != 127)
        throw std::runtime_error("test server: not a loopback address: " + address);
    // A client that hangs up while TLS data is written must not end the test program.
    ::signal(SIGPIPE, SIG_IGN);
    if (tls) {
        tls_ = std::make_unique<TTls>();
        EVP_PKEY* key = nullptr;
        if (keyPem.empty()) {
            key = EVP_EC_gen("P-256");
        } else {
            BIO* in = BIO_new_mem_buf(keyPem.data(), static_cast<int>(keyPem.size()));
            key = PEM_read_bio_PrivateKey(in, nullptr, nullptr, nullptr);
            BIO_free(in);
        }
        X509* cert = X509_new();
        if (!key || !cert)
            throw std::runtime_error("test server: no key or certificate");
        X509_set_version(cert, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(cert),
                         static_cast<long>(std::chrono::steady_clock::now().time_since_epoch().count() & 0x7FFFFFFF));
        X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
        X509_gmtime_adj(X509_getm_notAfter(cert), 24 * 3600);
        X509_set_pubkey(cert, key);
        X509_NAME* name = X509_get_subject_name(cert);
        const std::string commonName = certificateHost.empty() ? address : certificateHost;
        const std::string altNames =
            (certificateHost.empty() ? std::string() : "DNS:" + certificateHost + ",") + "IP:" + address;
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName.c_str()),
                                   -1, -1, 0);
        X509_set_issuer_name(cert, name);
        X509V3_CTX ctx;
        X509V3_set_ctx_nodb(&ctx);
        X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
        for (auto [nid, value] : {std::pair<int, const char*>{NID_subject_alt_name, altNames.c_str()},
                                  {NID_basic_constraints, "critical,CA:TRUE"},
                                  {NID_subject_key_identifier, "hash"}}) {
            X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
            if (ext) {
                X509_add_ext(cert, ext, -1);
                X509_EXTENSION_free(ext);
            }
        }
        X509_sign(cert, key, EVP_sha256());
        BIO* bio = BIO_new(BIO_s_mem());
        PEM_write_bio_X509(bio, cert);
        char* data = nullptr;
        const long length = BIO_get_mem_data(bio, &data);
        certPem_.assign(data, static_cast<size_t>(length));
        BIO_free(bio);
        bio = BIO_new(BIO_s_mem());
        PEM_write_bio_PrivateKey(bio, key, nullptr, nullptr, 0, nullptr, nullptr);
        data = nullptr;
        const long keyLength = BIO_get_mem_data(bio, &data);
        keyPem_.assign(data, static_cast<size_t>(keyLength));
        BIO_free(bio);
        tls_->Context = SSL_CTX_new(TLS_server_method());
        SSL_CTX_use_certificate(tls_->Context, cert);
        SSL_CTX_use_PrivateKey(tls_->Context, key);
        X509_free(cert);
        EVP_PKEY_free(key);
    }
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listenFd_ < 0)
        throw std::runtime_error("test server: no socket");
    sockaddr_in socketAddress{};
    socketAddress.sin_family = AF_INET;
    socketAddress.sin_addr = bindAddress;
    socketAddress.sin_port = 0;
    if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&socketAddress), sizeof socketAddress) != 0 ||
        ::listen(listenFd_, 16) != 0) {
        ::close(listenFd_);
        throw std::runtime_error("test server: cannot listen on " + address_);
    }
    socklen_t size = sizeof socketAddress;
    ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&socketAddress), &size);
    port_ = ntohs(socketAddress.sin_port);
    thread_ = std::thread([this] { Serve(); });
    // The constructor returns once the thread runs its loop, which allocates nothing while it waits: a test that forks
    // the program right after starting its server must not copy a thread caught halfway through its start, holding
    // the allocator's lock that nothing in the child would ever release.
    std::unique_lock<std::mutex> g(lock_);
    stopped_.wait(g, [this] { return serving_; });
}

TLoopbackHttpServer::~TLoopbackHttpServer() {
    {
        std::lock_guard<std::mutex> g(lock_);
        stop_ = true;
    }
    stopped_.notify_all();
    ::shutdown(listenFd_, SHUT_RDWR);
    thread_.join();
    ::close(listenFd_);
}

void TLoopbackHttpServer::Handle(const std::string& path, THttpTestHandler handler) {
    std::lock_guard<std::mutex> g(lock_);
    handlers_[path] = std::move(handler);
}

std::string TLoopbackHttpServer::Url(const std::string& path) const {
    return std::string(tlsOn_ ? "https" : "http") + "://" + address_ + ":" + std::to_string(port_) + path;
}

std::u16string TLoopbackHttpServer::Url16(const std::string& path) const {
    const std::string url = Url(path);
    return std::u16string(url.begin(), url.end());
}

std::vector<THttpTestRequest> TLoopbackHttpServer::Requests() {
    std::lock_guard<std::mutex> g(lock_);
    return requests_;
}

void TLoopbackHttpServer::Serve() {
    {
        std::lock_guard<std::mutex> g(lock_);
        serving_ = true;
    }
    stopped_.notify_all();
    int connections = 0;
    while (connections < MaxConnections) {
        {
            std::lock_guard<std::mutex> g(lock_);
            if (stop_)
                return;
        }
        pollfd p{listenFd_, POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0)
            continue;
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        ++connections;
        ServeConnection(fd);
        ::close(fd);
    }
}

THttpTestReply TLoopbackHttpServer::Answer(const THttpTestRequest& request) {
    const std::string path = request.Target.substr(0, request.Target.find('?'));
    THttpTestHandler handler;
    {
        std::lock_guard<std::mutex> g(lock_);
        requests_.push_back(request);
        const auto it = handlers_.find(path);
        if (it != handlers_.end())
            handler = it->second;
    }
    if (!handler)
        return THttpTestReply::Make(404, "Not Found", "no handler");
    return handler(request);
}

void TLoopbackHttpServer::ServeConnection(int fd) {
    timeval timeout{5, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    SSL* ssl = nullptr;
    if (tlsOn_) {
        ssl = SSL_new(tls_->Context);
        SSL_set_fd(ssl, fd);
        if (SSL_accept(ssl) <= 0) {
            // The client refused the certificate (or gave up): nothing to serve.
            SSL_free(ssl);
            ERR_clear_error();
            return;
        }
    }
    auto receive = [&](char* buffer, size_t size) -> long {
        if (ssl)
            return SSL_read(ssl, buffer, static_cast<int>(size));
        return ::recv(fd, buffer, size, 0);
    };
    auto send = [&](const std::string& bytes) {
        size_t done = 0;
        while (done < bytes.size()) {
            const size_t chunk = std::min<size_t>(bytes.size() - done, 1 << 20);
            const long n = ssl ? SSL_write(ssl, bytes.data() + done, static_cast<int>(chunk))
                               : ::send(fd, bytes.data() + done, chunk, MSG_NOSIGNAL);
            if (n <= 0)
                return false;
            done += static_cast<size_t>(n);
        }
        return true;
    };
    std::string data;
    char buffer[16384];
    size_t headEnd = std::string::npos;
    while ((headEnd = data.find("\r\n\r\n")) == std::string::npos && data.size() < kMaxRequestHead) {
        const long n = receive(buffer, sizeof buffer);
        if (n <= 0)
            break;
        data.append(buffer, static_cast<size_t>(n));
    }
    if (headEnd != std::string::npos) {
        THttpTestRequest request;
        const std::string head = data.substr(0, headEnd);
        size_t lineEnd = head.find("\r\n");
        const std::string requestLine = head.substr(0, lineEnd);
        const size_t space1 = requestLine.find(' ');
        const size_t space2 = requestLine.find(' ', space1 + 1);
        request.Method = requestLine.substr(0, space1);
        request.Target = requestLine.substr(space1 + 1, space2 - space1 - 1);
        while (lineEnd != std::string::npos) {
            const size_t start = lineEnd + 2;
            lineEnd = head.find("\r\n", start);
            const std::string line =
                head.substr(start, lineEnd == std::string::npos ? std::string::npos : lineEnd - start);
            const size_t colon = line.find(':');
            if (colon == std::string::npos)
                continue;
            std::string value = line.substr(colon + 1);
            while (!value.empty() && value.front() == ' ')
                value.erase(0, 1);
            request.Headers[Lower(line.substr(0, colon))] = value;
        }
        request.Body = data.substr(headEnd + 4);
        size_t length = 0;
        if (auto it = request.Headers.find("content-length"); it != request.Headers.end())
            length = std::min<size_t>(std::stoull(it->second), kMaxRequestBody);
        if (auto it = request.Headers.find("expect");
            it != request.Headers.end() && Lower(it->second) == "100-continue")
            send("HTTP/1.1 100 Continue\r\n\r\n");
        while (request.Body.size() < length) {
            const long n = receive(buffer, sizeof buffer);
            if (n <= 0)
                break;
            request.Body.append(buffer, static_cast<size_t>(n));
        }
        const THttpTestReply reply = Answer(request);
        if (send(reply.Raw) && reply.Tail)
            send(*reply.Tail);
        if (reply.HoldOpen) {
            // Until the client gives up (closes), the server stops, or 30 s have passed.
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            while (std::chrono::steady_clock::now() < deadline) {
                {
                    std::lock_guard<std::mutex> g(lock_);
                    if (stop_)
                        break;
                }
                pollfd p{fd, POLLIN, 0};
                const int ready = ::poll(&p, 1, 50);
                if (ready < 0)
                    break;
                if (ready > 0 && receive(buffer, sizeof buffer) <= 0)
                    break;
            }
        }
    }
    if (ssl) {
        SSL_shutdown(ssl);
        SSL_free(ssl);
    }
    ERR_clear_error();
}

} // namespace vaqtest
