// The outside communication server as the client reaches it: its two interfaces, the factory that makes them
// (locally or on a named computer), and the factory of this system, on which no such server is registered.
#pragma once

#include "Platform/UnicodeString.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace VaqNetDevice_ns {

// Result values of the server's calls and of the factory (negative: failed).
enum : int32_t {
    csOK = 0,
    csClassNotRegistered = int32_t(0x80040154u),
    csAccessDenied = int32_t(0x80070005u),
    csInvalidArg = int32_t(0x80070057u),
    csFail = int32_t(0x80004005u),
};

// Creation contexts of a local server object: in-process, local and remote server; in-process and local server.
enum : uint32_t {
    csContextAll = 0x15,
    csContextLocal = 5,
};

// State of a read that found nothing new; 0 is success.
constexpr int32_t csNoNewMessages = 7;
// Command of CSCommand that asks for the server's location text.
constexpr uint32_t csLocationRequest = 0x80000001u;

// What one server call answers: the call's result, the server's state, and its data as bytes or as text.
struct TCSReply {
    int32_t Result = csOK;
    int32_t State = 0;
    std::vector<uint8_t> Bytes;
    bool HasText = false;
    UnicodeString Text;
};

// The older interface: only the version is read through it.
class ICSServerV4 {
public:
    virtual ~ICSServerV4() = default;
    // The server's version; 0 while the server is not ready.
    virtual int32_t GetVersion(uint32_t& Version) = 0;
};

// The interface the client reads devices through.
class ICSServerV5 {
public:
    virtual ~ICSServerV5() = default;
    // One older-generation message as bytes.
    virtual TCSReply ReadUDPMsg(uint32_t Handle) = 0;
    // The current older-generation broadcasts as one array (record size, then the records).
    virtual TCSReply ReadUDPBroadCasts(uint32_t Zero) = 0;
    // One V6 message in its block-stream form.
    virtual TCSReply ReadUDPMsgV6(uint32_t Handle) = 0;
    // A V6 message list in its block-stream form.
    virtual TCSReply ReadUDPBroadCastsV6(uint32_t Zero) = 0;
    // A server command; the location request answers a text.
    virtual TCSReply CSCommand(uint32_t Command, uint32_t Handle) = 0;
};

// Makes the server's objects. Each call answers its result; the object only on success.
class ICSServerFactory {
public:
    virtual ~ICSServerFactory() = default;
    virtual int32_t CreateLocalV4(uint32_t Context, std::shared_ptr<ICSServerV4>& Server) = 0;
    virtual int32_t CreateLocalV5(uint32_t Context, std::shared_ptr<ICSServerV5>& Server) = 0;
    virtual int32_t CreateRemoteV5(const UnicodeString& ServerName, std::shared_ptr<ICSServerV5>& Server) = 0;
};

// The factory of this system: no server class is registered, every creation answers csClassNotRegistered.
class TCSUnavailableFactory : public ICSServerFactory {
public:
    int32_t CreateLocalV4(uint32_t, std::shared_ptr<ICSServerV4>& Server) override {
        Server.reset();
        return csClassNotRegistered;
    }
    int32_t CreateLocalV5(uint32_t, std::shared_ptr<ICSServerV5>& Server) override {
        Server.reset();
        return csClassNotRegistered;
    }
    int32_t CreateRemoteV5(const UnicodeString&, std::shared_ptr<ICSServerV5>& Server) override {
        Server.reset();
        return csClassNotRegistered;
    }
};

} // namespace VaqNetDevice_ns
