// The login records, the host records and their store: ordering logins by time, the current user, proxies checked
// to be an address or a host name.
#include "VAQClientComponent/DeviceLogins.h"

#include "Platform/Format.h"
#include "VAQUtil/VAQGenericHelpers.h"
#include "VAQUtil/VAQInfoFormatter.h"
#include "VAQUtil/VAQTextCodes.h"

#include <algorithm>

namespace VaqNetDevice_ns {

using Vaqutil_ns::SetIfChanged;

bool TVAQNet_AuthInfo::SetToken(const UnicodeString& Value) {
    return SetIfChanged(FToken, Value);
}
bool TVAQNet_AuthInfo::SetUserName(const UnicodeString& Value) {
    return SetIfChanged(FUserName, Value);
}
bool TVAQNet_AuthInfo::SetUserGroups(int32_t Value) {
    return SetIfChanged(FUserGroups, Value);
}
bool TVAQNet_AuthInfo::SetObjectID(int32_t Value) {
    return SetIfChanged(FObjectID, Value);
}
bool TVAQNet_AuthInfo::SetLoginTime(uint32_t Value) {
    return SetIfChanged(FLoginTime, Value);
}
bool TVAQNet_AuthInfo::SetErrorText(const UnicodeString& Value) {
    return SetIfChanged(FErrorText, Value);
}
bool TVAQNet_AuthInfo::SetStatus(int32_t Value) {
    return SetIfChanged(FStatus, Value);
}
bool TVAQNet_AuthInfo::SetSslVerifyOn(bool Value) {
    return SetIfChanged(FSslVerifyOn, Value);
}

bool TVAQNet_AuthInfo::SetPeerCertificate(const std::string& Value) {
    return SetIfChanged(FPeerCertificate, Value);
}

bool TVAQNet_AuthInfo::SetPeerFingerprint(const std::string& Value) {
    return SetIfChanged(FPeerFingerprint, Value);
}

bool TVAQNet_AuthInfo::SetTrustedKey(const std::string& Value) {
    return SetIfChanged(FTrustedKey, Value);
}

bool IsDottedIPv4(const UnicodeString& Text) {
    uint32_t Address = 0;
    return Text.size() <= 15 && Vaqutil_ns::StrToIP4(Text, Address) && Vaqutil_ns::IP4ToStr(Address) == Text;
}

bool IsDeviceHostName(const UnicodeString& Text) {
    if (Text.empty() || Text.size() > 253)
        return false;
    size_t Start = 0;
    while (Start <= Text.size()) {
        size_t Dot = Text.find(u'.', Start);
        if (Dot == UnicodeString::npos)
            Dot = Text.size();
        const size_t Length = Dot - Start;
        if (Length == 0 || Length > 63 || Text[Start] == u'-' || Text[Dot - 1] == u'-')
            return false;
        for (size_t I = Start; I < Dot; ++I) {
            const char16_t C = Text[I];
            if (!((C >= u'a' && C <= u'z') || (C >= u'A' && C <= u'Z') || (C >= u'0' && C <= u'9') || C == u'-'))
                return false;
        }
        Start = Dot + 1;
    }
    return true;
}

bool TVAQHostLogins::GetHostAuthInfo(const UnicodeString& Host, TVAQHostAuthInfo& Info) const {
    const auto Found = FHosts.find(Host);
    if (Found == FHosts.end())
        return false;
    Info = Found->second;
    return true;
}

bool TVAQHostLogins::GetAuthInfos(const UnicodeString& Host, std::list<TVAQNet_AuthInfo>& List,
                                  const UnicodeString& UserName) {
    const auto Found = FHosts.find(Host);
    if (Found == FHosts.end() || Found->second.AuthInfos.empty())
        return false;
    auto& Logins = Found->second.AuthInfos;
    std::stable_sort(Logins.begin(), Logins.end(), [](const TVAQNet_AuthInfo& A, const TVAQNet_AuthInfo& B) {
        return A.GetLoginTime() > B.GetLoginTime();
    });
    if (UserName.empty()) {
        List.assign(Logins.begin(), Logins.end());
        return true;
    }
    TVAQNet_AuthInfo Key;
    Key.SetUserName(UserName);
    const auto Login = std::find_if(Logins.begin(), Logins.end(), FindAuthInfoUser(Key));
    if (Login == Logins.end())
        return false;
    List.push_back(*Login);
    return true;
}

bool TVAQHostLogins::GetAuthInfo(const UnicodeString& Host, TVAQNet_AuthInfo& Info) {
    const auto Found = FHosts.find(Host);
    if (Found == FHosts.end() || Found->second.CurrentUser.empty())
        return false;
    std::list<TVAQNet_AuthInfo> List;
    if (!GetAuthInfos(Host, List, Found->second.CurrentUser))
        return false;
    Info = List.front();
    Info.SetSslVerifyOn(Found->second.SslVerifyOn);
    Info.SetTrustedKey(Found->second.TrustedKey);
    return true;
}

bool TVAQHostLogins::SetCurrentUser(const UnicodeString& Host, const UnicodeString& UserName) {
    const auto Found = FHosts.find(Host);
    if (Found == FHosts.end())
        return false;
    TVAQNet_AuthInfo Key;
    Key.SetUserName(UserName);
    auto& Logins = Found->second.AuthInfos;
    if (std::find_if(Logins.begin(), Logins.end(), FindAuthInfoUser(Key)) == Logins.end())
        return false;
    Found->second.CurrentUser = UserName;
    return true;
}

void TVAQHostLogins::RemoveAuthInfo(const UnicodeString& Host, const UnicodeString& UserName) {
    const auto Found = FHosts.find(Host);
    if (Found == FHosts.end())
        return;
    TVAQNet_AuthInfo Key;
    Key.SetUserName(UserName);
    auto& Logins = Found->second.AuthInfos;
    const auto Login = std::find_if(Logins.begin(), Logins.end(), FindAuthInfoUser(Key));
    if (Login != Logins.end())
        Logins.erase(Login);
}

bool TVAQHostLogins::SetDeviceProxy(const UnicodeString& Host, const UnicodeString& Proxy, bool Set) {
    if (Set && !IsDottedIPv4(Proxy) && !IsDeviceHostName(Proxy)) {
        VAQLog(0x102, u"%s - refused proxy for host(%s): neither an IPv4 address nor a host name",
               u"TVAQNet_DeviceInfos::SetDeviceProxy", Host);
        return false;
    }
    FHosts[Host].Proxy = Set ? Proxy : UnicodeString();
    return true;
}

UnicodeString TVAQHostLogins::GetDeviceProxy(const UnicodeString& Host) const {
    const auto Found = FHosts.find(Host);
    return Found == FHosts.end() ? UnicodeString() : Found->second.Proxy;
}

void TVAQHostLogins::StoreAuthInfo(const UnicodeString& Host, const TVAQNet_AuthInfo& Info, uint32_t Tick) {
    auto& Entry = FHosts[Host];
    Entry.SslVerifyOn = Info.GetSslVerifyOn();
    auto Login = std::find_if(Entry.AuthInfos.begin(), Entry.AuthInfos.end(), FindAuthInfoUser(Info));
    if (Login == Entry.AuthInfos.end())
        Login = Entry.AuthInfos.insert(Entry.AuthInfos.end(), Info);
    else
        *Login = Info;
    Login->SetLoginTime(Tick);
}

void TVAQHostLogins::TrustHostCertificate(const UnicodeString& Host, const std::string& Pem) {
    FHosts[Host].TrustedKey = Pem;
}

std::string TVAQHostLogins::GetTrustedKey(const UnicodeString& Host) const {
    const auto Found = FHosts.find(Host);
    return Found == FHosts.end() ? std::string() : Found->second.TrustedKey;
}

} // namespace VaqNetDevice_ns
