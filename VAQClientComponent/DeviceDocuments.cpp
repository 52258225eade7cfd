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

bool SetFirmwareInt(TVAQDeviceInfo& Info, int32_t Value) {
    return Info.SetFirmwareVersion(static_cast<uint32_t>(Value));
}

// The state summary's keys in the order the transfers report them: the integers (with the checksum number they
// mark reported), "TSConfig", then the texts.
struct TCfgIntKey {
    const char* Name;
    bool (*Set)(TVAQDeviceInfo&, int32_t);
    int32_t CRC;
};
const TCfgIntKey CfgIntKeys[] = {
    {"CtrlType", [](TVAQDeviceInfo& I, int32_t V) { return I.SetCtrlType(V); }, 0},
    {"FWVersion", SetFirmwareInt, 0},
    {"CRC1", [](TVAQDeviceInfo& I, int32_t V) { return I.SetCRC1(V); }, 1},
    {"CRC2", [](TVAQDeviceInfo& I, int32_t V) { return I.SetCRC2(V); }, 2},
    {"CRC3", [](TVAQDeviceInfo& I, int32_t V) { return I.SetCRC3(V); }, 3},
};
const TCfgIntKey CfgIntKeysAfterTSConfig[] = {
    {"ProjectID", [](TVAQDeviceInfo& I, int32_t V) { return I.SetProjectID(V); }, 0},
    {"DeviceID", [](TVAQDeviceInfo& I, int32_t V) { return I.SetDeviceID(V); }, 0},
    {"TSResources", [](TVAQDeviceInfo& I, int32_t V) { return I.SetTSResources(V); }, 0},
    {"DeviceType", [](TVAQDeviceInfo& I, int32_t V) { return I.SetDeviceType(V); }, 0},
};

void InvalidLine(UnicodeString* Invalid, const char* Name, const char16_t* Kind, const Json::Value& Value) {
    if (Invalid != nullptr)
        *Invalid += Platform::Format(u"\nJSON-Data invalid, missing \"%s\" %s or invalid type(%i)",
                                     UnicodeString::FromAnsi(Name), Kind, int32_t(Value.type()));
}

void ReadIntKey(const Json::Value& Root, const TCfgIntKey& Key, TVAQDeviceInfo& Info, UnicodeString* Invalid) {
    const Json::Value& Value = Member(Root, Key.Name);
    if (!IsInt32(Value)) {
        InvalidLine(Invalid, Key.Name, u"integer", Value);
        return;
    }
    Key.Set(Info, Value.asInt());
    if (Key.CRC != 0)
        Info.SetCRCReported(Key.CRC, true);
}

void ReadTextKey(const Json::Value& Root, const char* Name, TVAQDeviceInfo& Info,
                 bool (TVAQDeviceInfo::*Set)(const UnicodeString&), UnicodeString* Invalid) {
    const Json::Value& Value = Member(Root, Name);
    UnicodeString Text;
    if (TextOf(Value, Text))
        (Info.*Set)(Text);
    else
        InvalidLine(Invalid, Name, u"string", Value);
}

// The one walk over the state summary's keys; lines for missing or mistyped keys only when Invalid is given.
bool ReadCfgInfo(TVAQDeviceInfo& Info, std::string_view Text, UnicodeString* Invalid) {
    Json::Value Root;
    std::string Errors;
    if (Text.empty())
        Errors = "empty document";
    else if (Text.size() > MaxDeviceCfgInfoBytes)
        Errors = "document too large";
    else if (!ParseDocument(Text, Root, Errors) || !Root.isObject()) {
        if (Errors.empty())
            Errors = "not a JSON object";
    }
    if (!Errors.empty()) {
        VAQLog(0x102, u"Parse error for DeviceInfo-Json, streamlen(%u), err-msg(%s)", unsigned(Text.size()),
               MessageText(Errors));
        return false;
    }
    for (const TCfgIntKey& Key : CfgIntKeys)
        ReadIntKey(Root, Key, Info, Invalid);
    const Json::Value& TSConfig = Member(Root, "TSConfig");
    if (IsInt32(TSConfig))
        Info.SetTSConfig(TSConfig.asInt());
    else if (IsMinusOneOtherwise(TSConfig))
        Info.SetTSConfig(-1);
    else
        InvalidLine(Invalid, "TSConfig", u"integer", TSConfig);
    for (const TCfgIntKey& Key : CfgIntKeysAfterTSConfig)
        ReadIntKey(Root, Key, Info, Invalid);
    ReadTextKey(Root, "HardwareName", Info, &TVAQDeviceInfo::SetHardwareName, Invalid);
    ReadTextKey(Root, "DeviceName", Info, &TVAQDeviceInfo::SetDeviceName, Invalid);
    TakeText(Root, "SNDevice", Info, &TVAQDeviceInfo::SetSerialNumber);
    return true;
}

uint32_t BigEndian32(const uint8_t* Bytes) {
    return uint32_t(Bytes[0]) << 24 | uint32_t(Bytes[1]) << 16 | uint32_t(Bytes[2]) << 8 | uint32_t(Bytes[3]);
}

} // namespace

bool ApplyDeviceCfgInfo(TVAQDeviceInfo& Info, std::string_view Text) {
    return ReadCfgInfo(Info, Text, nullptr);
}

bool ReadDeviceCfgInfo(TVAQDeviceInfo& Info, std::string_view Text, UnicodeString& Invalid) {
    return ReadCfgInfo(Info, Text, &Invalid);
}

bool ApplyDeviceCfgReply(TVAQDeviceInfo& Info, const uint8_t* Data, size_t Count) {
    if (Data == nullptr || Count < 6)
        return false;
    Info.SetCtrlType(int32_t(Data[0]) * 256 + Data[1]);
    Info.SetFirmwareVersion(BigEndian32(Data + 2));
    Info.SetTSResources(Count >= 14 ? int32_t(BigEndian32(Data + 10)) : -1);
    for (int32_t Which = 1; Which <= 3; ++Which) {
        const size_t Offset = 14 + size_t(Which - 1) * 4;
        const bool Carried = Count >= Offset + 4;
        if (Carried) {
            const int32_t Value = int32_t(BigEndian32(Data + Offset));
            if (Which == 1)
                Info.SetCRC1(Value);
            else if (Which == 2)
                Info.SetCRC2(Value);
            else
                Info.SetCRC3(Value);
        }
        Info.SetCRCReported(Which, Carried);
    }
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

std::string BuildTokenBody(const UnicodeString& Token) {
    std::string Body = "{  \"Header\" : {}, \"Body\" : { \"Token\" : ";
    AppendJsonString(Body, Token.ToUtf8());
    Body += "  }}";
    return Body;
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
