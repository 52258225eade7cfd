// The devices' JSON documents: the state summary read into a device record, the identity a device announces in its
// mDNS TXT entries, the login body sent to a device and the login reply read into a login record. Every value is taken
// only with its expected type.
#pragma once

#include "Platform/UnicodeString.h"
#include "VAQClientComponent/DeviceInfo.h"
#include "VAQClientComponent/DeviceLogins.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace VaqNetDevice_ns {

// Seconds until a device releases a login token: normal runs and runs in a special mode.
constexpr int32_t TokenReleaseTimeNormal = 1800;
constexpr int32_t TokenReleaseTimeSpecialMode = 14400;

// Documents nested deeper than this are refused as unreadable.
constexpr int MaxDeviceDocumentDepth = 64;

// Copies the keys of a device's state summary that have their type into the record ("TSConfig" also takes -1 from
// any number whose low 32 bits are all ones). False with a line when the text is no JSON object.
bool ApplyDeviceCfgInfo(TVAQDeviceInfo& Info, std::string_view Text);

// Reads the identity a device announces in its mDNS TXT entries (key -> value, in key order). The first entry whose
// text (the value under the key "DATA", else the key itself) is a JSON object gives "TYP", "PID", "DID" (32-bit
// integers), "S_HWN", "S_FWV", "S_DCN", "S_SN" (strings) and "CTS" (anything convertible to a 32-bit integer; none
// gives 0); each entry before it is logged as unreadable. False when no entry is.
bool ApplyMdnsTxt(TVAQDeviceInfo& Info, const std::map<UnicodeString, UnicodeString>& Txt);

// The "Error" text of a JSON object, empty for anything else.
UnicodeString ReadErrorMember(std::string_view Text);
// Whether the text is a JSON document; a line when it is not.
bool CheckJsonDocument(std::string_view Text);

// The login request body with both texts escaped as JSON strings.
std::string BuildLoginBody(const UnicodeString& UserName, const UnicodeString& Password, int32_t TokenReleaseTime);

// How a login reply was read.
enum class TLoginReply {
    NotJson,  // status -1, the error text says why
    NoBody,   // no "Body" object: status -3
    Accepted, // the keys with their type were taken; a missing or mistyped key leaves status -3 and a line
};

// Reads a login reply into the record (user name, token, user groups, object id, error text and status).
// ContentLength is the reply's "content-length" header for the log line (0 when absent).
TLoginReply ReadLoginReply(std::string_view Body, int32_t ContentLength, TVAQNet_AuthInfo& Info);

} // namespace VaqNetDevice_ns
