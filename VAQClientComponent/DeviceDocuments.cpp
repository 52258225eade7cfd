// Reading a device's state summary and login reply with a bounded nesting depth and checked types, and building the
// login body with escaped strings.
#include "VAQClientComponent/DeviceDocuments.h"

#include "Platform/Encoding.h"
#include "Platform/Format.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <json/json.h>

#include <cmath>
#include <cstdio>
#include <memory>

namespace VaqNetDevice_ns {

namespace {

bool ParseDocument(std::string_view Text, Json::Value& Root, std::string& Errors) {
    Json::CharReaderBuilder Builder;
    Builder["stackLimit"] = MaxDeviceDocumentDepth;
    Builder["collectComments"] = true;
    const std::unique_ptr<Json::CharReader> Reader(Builder.newCharReader());
    try {
        return Reader->parse(Text.data(), Text.data() + Text.size(), &Root, &Errors);
    } catch (const std::exception& Error) {
        Errors = Error.what();
        return false;
    }
}

// A member of an object, null for anything else.
const Json::Value& Member(const Json::Value& Object, const char* Name) {
    if (!Object.isObject())
        return Json::Value::nullSingleton();
    const Json::Value* Found = Object.find(Name, Name + std::char_traits<char>::length(Name));
    return Found ? *Found : Json::Value::nullSingleton();
}

// A string value that is valid UTF-8; devices' strings are not trusted to be.
bool TextOf(const Json::Value& Value, UnicodeString& Text) {
    if (!Value.isString())
        return false;
    std::u16string Converted;
    if (!Platform::Utf8ToUtf16(Value.asString(), Converted))
        return false;
    Text = UnicodeString(std::move(Converted));
    return true;
}

// Reader messages for the log: UTF-8 when they are, else byte by byte.
UnicodeString MessageText(const std::string& Text) {
    std::u16string Converted;
    return Platform::Utf8ToUtf16(Text, Converted) ? UnicodeString(std::move(Converted)) : UnicodeString::FromAnsi(Text);
}

// A JSON integer that fits 32 signed bits; reals do not count.
bool IsInt32(const Json::Value& Value) {
    return (Value.type() == Json::intValue || Value.type() == Json::uintValue) && Value.isInt();
}

void TakeInt(const Json::Value& Root, const char* Name, TVAQDeviceInfo& Info, bool (TVAQDeviceInfo::*Set)(int32_t)) {
    const Json::Value& Value = Member(Root, Name);
    if (IsInt32(Value))
        (Info.*Set)(Value.asInt());
}

void TakeText(const Json::Value& Root, const char* Name, TVAQDeviceInfo& Info,
              bool (TVAQDeviceInfo::*Set)(const UnicodeString&)) {
    UnicodeString Text;
    if (TextOf(Member(Root, Name), Text))
        (Info.*Set)(Text);
}

// Whether a number other than a 32-bit integer reads as -1: its 64-bit integer value has all ones in its low 32
// bits. Reals outside the 64-bit range (and not finite) do not.
bool IsMinusOneOtherwise(const Json::Value& Value) {
    uint64_t Bits = 0;
    if (Value.type() == Json::uintValue) {
        Bits = Value.asUInt64();
    } else if (Value.type() == Json::intValue) {
        Bits = uint64_t(Value.asInt64());
    } else if (Value.type() == Json::realValue) {
        const double Real = Value.asDouble();
        if (!std::isfinite(Real) || Real < -9.2e18 || Real > 9.2e18)
            return false;
        Bits = uint64_t(int64_t(Real));
    } else {
        return false;
    }
    return (Bits & 0xFFFFFFFFu) == 0xFFFFFFFFu;
}

void AppendJsonString(std::string& Out, const std::string& Text) {
    Out += '"';
    for (const char C : Text) {
        const auto Byte = static_cast<unsigned char>(C);
        if (C == '"' || C == '\\') {
            Out += '\\';
            Out += C;
        } else if (Byte < 0x20) {
            char Escaped[8];
            std::snprintf(Escaped, sizeof Escaped, "\\u%04x", unsigned(Byte));
            Out += Escaped;
        } else {
            Out += C;
        }
    }
    Out += '"';
}

} // namespace

bool ApplyDeviceCfgInfo(TVAQDeviceInfo& Info, std::string_view Text) {
    Json::Value Root;
    std::string Errors;
    if (!ParseDocument(Text, Root, Errors) || !Root.isObject()) {
        if (Errors.empty())
            Errors = "not a JSON object";
        VAQLog(0x102, u"Parse error for DeviceInfo-Json, streamlen(%u), err-msg(%s)", unsigned(Text.size()),
               MessageText(Errors));
        return false;
    }
    TakeInt(Root, "CtrlType", Info, &TVAQDeviceInfo::SetCtrlType);
    TakeInt(Root, "CRC1", Info, &TVAQDeviceInfo::SetCRC1);
    TakeInt(Root, "CRC2", Info, &TVAQDeviceInfo::SetCRC2);
    TakeInt(Root, "CRC3", Info, &TVAQDeviceInfo::SetCRC3);
    const Json::Value& TSConfig = Member(Root, "TSConfig");
    if (IsInt32(TSConfig))
        Info.SetTSConfig(TSConfig.asInt());
    else if (IsMinusOneOtherwise(TSConfig))
        Info.SetTSConfig(-1);
    TakeInt(Root, "ProjectID", Info, &TVAQDeviceInfo::SetProjectID);
    TakeInt(Root, "DeviceID", Info, &TVAQDeviceInfo::SetDeviceID);
    TakeInt(Root, "TSResources", Info, &TVAQDeviceInfo::SetTSResources);
    TakeInt(Root, "DeviceType", Info, &TVAQDeviceInfo::SetDeviceType);
    TakeText(Root, "HardwareName", Info, &TVAQDeviceInfo::SetHardwareName);
    TakeText(Root, "DeviceName", Info, &TVAQDeviceInfo::SetDeviceName);
    TakeText(Root, "SNDevice", Info, &TVAQDeviceInfo::SetSerialNumber);
    return true;
}

UnicodeString ReadErrorMember(std::string_view Text) {
    Json::Value Root;
    std::string Errors;
    UnicodeString Error;
    if (!Text.empty() && ParseDocument(Text, Root, Errors))
        TextOf(Member(Root, "Error"), Error);
    return Error;
}

bool CheckJsonDocument(std::string_view Text) {
    Json::Value Root;
    std::string Errors;
    if (Text.empty())
        Errors = "empty document";
    if (Text.empty() || !ParseDocument(Text, Root, Errors)) {
        VAQLog(0x102, u"Parse error for DeviceInfo-Json, streamlen(%u), err-msg(%s)", unsigned(Text.size()),
               MessageText(Errors));
        return false;
    }
    return true;
}

bool ApplyMdnsTxt(TVAQDeviceInfo& Info, const std::map<UnicodeString, UnicodeString>& Txt) {
    uint32_t Index = 0;
    for (const auto& [Key, Value] : Txt) {
        const std::string Text = (Key == u"DATA" ? Value : Key).ToUtf8();
        Json::Value Root;
        std::string Errors;
        if (!ParseDocument(Text, Root, Errors) || !Root.isObject()) {
            VAQLog(0x102, u"%s IP(%s) - JSON parse failed for key-%u-(%s)",
                   u"TVAQNet_DeviceInfos::SetMdnsJsonTXT_ToDeviceInfo", Info.GetIPAddress(), Index, Key);
            ++Index;
            continue;
        }
        TakeInt(Root, "TYP", Info, &TVAQDeviceInfo::SetDeviceType);
        TakeInt(Root, "PID", Info, &TVAQDeviceInfo::SetProjectID);
        TakeInt(Root, "DID", Info, &TVAQDeviceInfo::SetDeviceID);
        TakeText(Root, "S_HWN", Info, &TVAQDeviceInfo::SetHardwareName);
        TakeText(Root, "S_FWV", Info, &TVAQDeviceInfo::SetFirmwareVersionText);
        TakeText(Root, "S_DCN", Info, &TVAQDeviceInfo::SetDeviceName);
        TakeText(Root, "S_SN", Info, &TVAQDeviceInfo::SetSerialNumber);
        const Json::Value& Cts = Member(Root, "CTS");
        if (Cts.isConvertibleTo(Json::intValue))
            Info.SetTSConfig(Cts.asInt());
        return true;
    }
    return false;
}

std::string BuildLoginBody(const UnicodeString& UserName, const UnicodeString& Password, int32_t TokenReleaseTime) {
    std::string Body = "{  \"Header\" : { \"FctID\" : 1}, \"Body\" : { \"UserName\" : ";
    AppendJsonString(Body, UserName.ToUtf8());
    Body += ", \"Password\" : ";
    std::string Secret = Password.ToUtf8();
    AppendJsonString(Body, Secret);
    std::fill(Secret.begin(), Secret.end(), '\0');
    Body += ", \"TokenReleaseTime\" : " + std::to_string(TokenReleaseTime) + " }}";
    return Body;
}

TLoginReply ReadLoginReply(std::string_view Body, int32_t ContentLength, TVAQNet_AuthInfo& Info) {
    Json::Value Root;
    std::string Errors;
    if (Body.empty())
        Errors = "Got empty JSON content";
    if (Body.empty() || !ParseDocument(Body, Root, Errors)) {
        Info.SetErrorText(MessageText(Errors));
        Info.SetStatus(asReplyNotJson);
        VAQLog(0x102, u"Parse error for Authentication-Response-Json, streamlen(%i), err-msg(%s)", ContentLength,
               MessageText(Errors));
        return TLoginReply::NotJson;
    }
    const Json::Value& Reply = Member(Root, "Body");
    std::string Lines;
    TLoginReply Result = TLoginReply::Accepted;
    if (!Reply.isObject()) {
        Lines = "JSON-Data invalid, missing \"Body\" object!";
        Result = TLoginReply::NoBody;
    } else {
        const auto Line = [&Lines](const char* Key, const char* Kind, const Json::Value& Value) {
            Lines += "\nJSON-Data invalid, missing \"" + std::string(Key) + "\" " + Kind + " or invalid type(" +
                     std::to_string(int(Value.type())) + ")";
        };
        UnicodeString Text;
        const Json::Value& UserName = Member(Reply, "UserName");
        if (TextOf(UserName, Text))
            Info.SetUserName(Text);
        else
            Line("UserName", "string", UserName);
        const Json::Value& Token = Member(Reply, "Token");
        if (TextOf(Token, Text))
            Info.SetToken(Text);
        else
            Line("Token", "string", Token);
        const Json::Value& UserGroups = Member(Reply, "UserGroups");
        if (UserGroups.isConvertibleTo(Json::intValue))
            Info.SetUserGroups(UserGroups.asInt());
        else
            Line("UserGroups", "integer", UserGroups);
        const Json::Value& ObjectID = Member(Reply, "ObjectID");
        if (ObjectID.isConvertibleTo(Json::intValue))
            Info.SetObjectID(ObjectID.asInt());
        else
            Line("ObjectID", "integer", ObjectID);
    }
    if (!Lines.empty()) {
        Info.SetErrorText(MessageText(Lines));
        Info.SetStatus(asReplyKeyMissing);
    }
    return Result;
}

} // namespace VaqNetDevice_ns
