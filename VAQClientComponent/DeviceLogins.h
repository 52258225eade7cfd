// The login records of device users, the per-host record of logins, current user, proxy and certificate flag, and
// the store of these host records that lives for the run.
#pragma once

#include "Platform/UnicodeString.h"

#include <cstdint>
#include <deque>
#include <list>
#include <map>
#include <string>

namespace VaqNetDevice_ns {

// Results of the last login of a login record.
enum : int32_t {
    asNone = 0,
    asReplyNotJson = -1,
    asRequestFailed = -2,
    asReplyKeyMissing = -3,
    asCertificateFailed = -4,
};

// One user's login at one device host. It never holds the password: the password is given to the login call only.
class TVAQNet_AuthInfo {
public:
    // Every setter stores only a changed value and answers whether it changed it.
    const UnicodeString& GetToken() const noexcept { return FToken; }
    bool SetToken(const UnicodeString& Value);
    const UnicodeString& GetUserName() const noexcept { return FUserName; }
    bool SetUserName(const UnicodeString& Value);
    int32_t GetUserGroups() const noexcept { return FUserGroups; }
    bool SetUserGroups(int32_t Value);
    int32_t GetObjectID() const noexcept { return FObjectID; }
    bool SetObjectID(int32_t Value);
    uint32_t GetLoginTime() const noexcept { return FLoginTime; }
    bool SetLoginTime(uint32_t Value);
    const UnicodeString& GetErrorText() const noexcept { return FErrorText; }
    bool SetErrorText(const UnicodeString& Value);
    int32_t GetStatus() const noexcept { return FStatus; }
    bool SetStatus(int32_t Value);
    bool GetSslVerifyOn() const noexcept { return FSslVerifyOn; }
    bool SetSslVerifyOn(bool Value);
    // The certificate (PEM) a device presented when its check failed, and its SHA-256 fingerprint ("AB:CD:...").
    const std::string& GetPeerCertificate() const noexcept { return FPeerCertificate; }
    bool SetPeerCertificate(const std::string& Value);
    const std::string& GetPeerFingerprint() const noexcept { return FPeerFingerprint; }
    bool SetPeerFingerprint(const std::string& Value);
    // The certificate (PEM) the user trusts for the host: requests with this login pass only with its key.
    const std::string& GetTrustedKey() const noexcept { return FTrustedKey; }
    bool SetTrustedKey(const std::string& Value);

private:
    UnicodeString FToken;
    UnicodeString FUserName;
    int32_t FUserGroups = 0;
    int32_t FObjectID = 0;
    uint32_t FLoginTime = 0; // millisecond tick of the last successful login
    UnicodeString FErrorText;
    int32_t FStatus = asNone;
    bool FSslVerifyOn = true;
    std::string FPeerCertificate;
    std::string FPeerFingerprint;
    std::string FTrustedKey;
};

// Matches the login records of one user name (exact comparison).
struct FindAuthInfoUser {
    explicit FindAuthInfoUser(const TVAQNet_AuthInfo& Info) : UserName(Info.GetUserName()) {}
    bool operator()(const TVAQNet_AuthInfo& Info) const { return Info.GetUserName() == UserName; }
    UnicodeString UserName;
};

// What is known of the logins at one device host. A copy leaves the proxy address behind.
struct TVAQHostAuthInfo {
    TVAQHostAuthInfo() = default;
    TVAQHostAuthInfo(const TVAQHostAuthInfo& Other)
        : AuthInfos(Other.AuthInfos),
          CurrentUser(Other.CurrentUser),
          SslVerifyOn(Other.SslVerifyOn),
          TrustedKey(Other.TrustedKey) {}
    TVAQHostAuthInfo& operator=(const TVAQHostAuthInfo& Other) {
        AuthInfos = Other.AuthInfos;
        CurrentUser = Other.CurrentUser;
        SslVerifyOn = Other.SslVerifyOn;
        TrustedKey = Other.TrustedKey;
        return *this;
    }
    std::deque<TVAQNet_AuthInfo> AuthInfos; // one per user name
    UnicodeString CurrentUser;
    UnicodeString Proxy; // when set, requests to the host go to this address
    bool SslVerifyOn = true;
    std::string TrustedKey; // the certificate (PEM) the user trusts for the host, for the run
};

// True for a dotted IPv4 address "a.b.c.d" and nothing after it.
bool IsDottedIPv4(const UnicodeString& Text);
// True for a DNS host name: dot-separated labels of letters, digits and '-', none empty or over 63 characters and
// none starting or ending with '-', at most 253 characters in all.
bool IsDeviceHostName(const UnicodeString& Text);

// The host records by the host text the caller knows a device by. Not stored anywhere; no lock of its own (its users
// run on the main thread).
class TVAQHostLogins {
public:
    // Copies the host's entry when there is one.
    bool GetHostAuthInfo(const UnicodeString& Host, TVAQHostAuthInfo& Info) const;
    // Sorts the host's logins newest first. With a user name appends that user's login to List (false when there is
    // none); without one replaces List with all of them. False for a host without logins.
    bool GetAuthInfos(const UnicodeString& Host, std::list<TVAQNet_AuthInfo>& List, const UnicodeString& UserName);
    // The login of the host's current user, with the host's certificate flag and trusted key.
    bool GetAuthInfo(const UnicodeString& Host, TVAQNet_AuthInfo& Info);
    // Makes a user with a stored login the host's current user.
    bool SetCurrentUser(const UnicodeString& Host, const UnicodeString& UserName);
    void RemoveAuthInfo(const UnicodeString& Host, const UnicodeString& UserName);
    // Sets (or with Set false clears) the host's proxy; the entry is created when missing. A proxy that is neither
    // a dotted IPv4 address nor a host name is refused (false, a line).
    bool SetDeviceProxy(const UnicodeString& Host, const UnicodeString& Proxy, bool Set);
    UnicodeString GetDeviceProxy(const UnicodeString& Host) const;
    // Keeps a successful login: the host's certificate flag follows the record, the record replaces the login of
    // the same user name or is appended, and its login time becomes Tick.
    void StoreAuthInfo(const UnicodeString& Host, const TVAQNet_AuthInfo& Info, uint32_t Tick);
    // Trusts the certificate's key for the host (the entry is created when missing); empty forgets it.
    void TrustHostCertificate(const UnicodeString& Host, const std::string& Pem);
    std::string GetTrustedKey(const UnicodeString& Host) const;

private:
    std::map<UnicodeString, TVAQHostAuthInfo> FHosts;
};

} // namespace VaqNetDevice_ns
