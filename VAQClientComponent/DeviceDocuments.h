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

// The largest state summary the checked reading takes.
constexpr size_t MaxDeviceCfgInfoBytes = 64 * 1024;

// Reads a device's state summary as the transfers need it: every key of the summary ("CtrlType", "FWVersion", the
// three checksums, "TSConfig", "ProjectID", "DeviceID", "TSResources", "DeviceType" as 32-bit integers, "TSConfig"
// also -1; "HardwareName", "DeviceName" as texts) that is missing or of another type appends a line
// "\nJSON-Data invalid, missing \"<key>\" integer or invalid type(<JSON type>)" ("string" for the texts) to
// Invalid. The checksums read are marked reported. False with a line 0x102 for a text over 64 KiB or no JSON
// object.
bool ReadDeviceCfgInfo(TVAQDeviceInfo& Info, std::string_view Text, UnicodeString& Invalid);

// Reads the data of a device's reply to the configuration-state request (big-endian): the controller type (bytes
// 0-1), the firmware version (2-5), "TSResources" (10-13, else -1) and the three checksums (14-17, 18-21, 22-25),
// each marked reported only when the reply carries it. False for fewer than 6 bytes (the record unchanged).
bool ApplyDeviceCfgReply(TVAQDeviceInfo& Info, const uint8_t* Data, size_t Count);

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

// The data text of a request made with a login's token, the token escaped as a JSON string.
std::string BuildTokenBody(const UnicodeString& Token);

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
