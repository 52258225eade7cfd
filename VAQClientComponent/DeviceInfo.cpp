// The device record's operations: services, the firmware version text, items of the versions document read with a
// bounded nesting depth, and the change signature of its identity fields.
#include "VAQClientComponent/DeviceInfo.h"

#include "Platform/Encoding.h"
#include "Platform/Format.h"
#include "VAQCSLib/BCDevice.h"
#include "VAQCSLib/CANBlock.h"
#include "VAQUtil/VAQChecksum.h"
#include "VAQUtil/VAQGenericHelpers.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <json/json.h>

#include <cstdio>
#include <memory>
#include <sstream>

namespace VaqNetDevice_ns {

using Vaqutil_ns::SetIfChanged;

namespace {

// Documents nested deeper than this are refused.
constexpr int MaxVersionsDepth = 64;

} // namespace

bool TVAQDeviceInfo::SetConnectionKind(int32_t Value) {
    return SetIfChanged(FConnectionKind, Value);
}
bool TVAQDeviceInfo::SetHostName(const UnicodeString& Value) {
    return SetIfChanged(FHostName, Value);
}
bool TVAQDeviceInfo::SetIPAddress(const UnicodeString& Value) {
    const bool Changed = SetIfChanged(FIPAddress, Value);
    if (Changed && FHostName.empty())
        FHostName = Value;
    return Changed;
}
bool TVAQDeviceInfo::SetHardwareName(const UnicodeString& Value) {
    return SetIfChanged(FHardwareName, Value);
}
bool TVAQDeviceInfo::SetDeviceName(const UnicodeString& Value) {
    return SetIfChanged(FDeviceName, Value);
}
bool TVAQDeviceInfo::SetProjectID(int32_t Value) {
    return SetIfChanged(FProjectID, Value);
}
bool TVAQDeviceInfo::SetCtrlType(int32_t Value) {
    return SetIfChanged(FCtrlType, Value);
}
bool TVAQDeviceInfo::SetDeviceType(int32_t Value) {
    return SetIfChanged(FDeviceType, Value);
}
bool TVAQDeviceInfo::SetFirmwareVersion(uint32_t Value) {
    return SetIfChanged(FFirmwareVersion, Value);
}
bool TVAQDeviceInfo::SetFirmwareVersionText(const UnicodeString& Value) {
    return SetIfChanged(FFirmwareVersionText, Value);
}
bool TVAQDeviceInfo::SetTSResources(int32_t Value) {
    return SetIfChanged(FTSResources, Value);
}
bool TVAQDeviceInfo::SetTSConfig(int32_t Value) {
    return SetIfChanged(FTSConfig, Value);
}
bool TVAQDeviceInfo::SetDeviceID(int32_t Value) {
    return SetIfChanged(FDeviceID, Value);
}
bool TVAQDeviceInfo::SetCRC1(int32_t Value) {
    return SetIfChanged(FCRC1, Value);
}
bool TVAQDeviceInfo::SetCRC2(int32_t Value) {
    return SetIfChanged(FCRC2, Value);
}
bool TVAQDeviceInfo::SetCRC3(int32_t Value) {
    return SetIfChanged(FCRC3, Value);
}
bool TVAQDeviceInfo::SetMACAddress(uint32_t Value) {
    return SetIfChanged(FMACAddress, Value);
}
bool TVAQDeviceInfo::SetSerialNumber(const UnicodeString& Value) {
    return SetIfChanged(FSerialNumber, Value);
}
bool TVAQDeviceInfo::SetUserAdded(bool Value) {
    return SetIfChanged(FUserAdded, Value);
}
bool TVAQDeviceInfo::SetSslVerifyPeer(bool Value) {
    return SetIfChanged(FSslVerifyPeer, Value);
}
bool TVAQDeviceInfo::SetVersionsDocument(const std::string& Value) {
    return SetIfChanged(FVersions, Value);
}
bool TVAQDeviceInfo::SetHttpErrorCount(uint32_t Value) {
    return SetIfChanged(FHttpErrorCount, Value);
}

bool TVAQDeviceInfo::FindService(int32_t Kind, TVAQDeviceServiceInfo* Service) const {
    for (const TVAQDeviceServiceInfo& S : FServices)
        if (S.Kind == Kind) {
            if (Service != nullptr)
                *Service = S;
            return true;
        }
    return false;
}

bool TVAQDeviceInfo::SetService(int32_t Kind, int32_t Port, bool Add) {
    for (auto It = FServices.begin(); It != FServices.end(); ++It)
        if (It->Kind == Kind) {
            if (Add)
                return false;
            FServices.erase(It);
            return true;
        }
    if (!Add)
        return false;
    FServices.emplace_back(Kind, Port);
    return true;
}

UnicodeString TVAQDeviceInfo::GetFirmwareVersionStr() const {
    char Packed[20];
    std::snprintf(Packed, sizeof Packed, "%u.%u.%u.%u", (FFirmwareVersion >> 24) & 0xFF,
                  (FFirmwareVersion >> 16) & 0xFF, (FFirmwareVersion >> 8) & 0xFF, FFirmwareVersion & 0xFF);
    const UnicodeString PackedText = UnicodeString::FromUtf8(Packed);
    if (FFirmwareVersionText.empty())
        return PackedText;
    if (FFirmwareVersion != 0 && FFirmwareVersionText != PackedText)
        VAQLog(0x102, u"%s IP(%s) - Found different Version-MDNS/JSON(%s/%s)", u"TVAQDeviceInfo::GetFirmwareVersionStr",
               FIPAddress, FFirmwareVersionText, PackedText);
    return FFirmwareVersionText;
}

UnicodeString TVAQDeviceInfo::GetVersionsItemValue(const UnicodeString& Path) const {
    if (FVersions.empty())
        return UnicodeString();
    Json::CharReaderBuilder Builder;
    Builder["stackLimit"] = MaxVersionsDepth;
    const std::unique_ptr<Json::CharReader> Reader(Builder.newCharReader());
    Json::Value Root;
    std::string Errors;
    bool Parsed = false;
    try {
        Parsed = Reader->parse(FVersions.data(), FVersions.data() + FVersions.size(), &Root, &Errors);
    } catch (const std::exception& Error) {
        Errors = Error.what();
    }
    if (!Parsed) {
        std::u16string Message;
        if (!Platform::Utf8ToUtf16(Errors, Message))
            Message = UnicodeString::FromAnsi(Errors);
        VAQLog(0x102, u"Parse error for DeviceVersions-Json, streamlen(%u), err-msg(%s)", unsigned(FVersions.size()),
               UnicodeString(Message));
        return UnicodeString();
    }
    UnicodeString Result;
    const Json::Value* Current = &Root;
    const std::string Whole = Path.ToUtf8();
    size_t Start = 0;
    for (bool First = true; Result.empty() && Start <= Whole.size(); First = false) {
        const size_t Dot = Whole.find('.', Start);
        const std::string Part = Whole.substr(Start, Dot == std::string::npos ? std::string::npos : Dot - Start);
        Start = Dot == std::string::npos ? Whole.size() + 1 : Dot + 1;
        if (Part.empty()) {
            VAQLog(0x102, u"%s - got length == 0, INVALID ItemName(%s)", u"TVAQDeviceInfo::GetVersionsItemValue", Path);
            break;
        }
        if (First || Current->isObject())
            Current = Current->isObject() ? &(*Current)[Part] : &Json::Value::nullSingleton();
        if (Current->isInt64() && (Current->type() == Json::intValue || Current->type() == Json::uintValue)) {
            Result = UnicodeString::FromUtf8(std::to_string(Current->asInt64()));
        } else if (Current->isUInt64() && Current->type() == Json::uintValue) {
            Result = UnicodeString::FromUtf8(std::to_string(Current->asUInt64()));
        } else if (std::u16string Text; Current->isString() && Platform::Utf8ToUtf16(Current->asString(), Text)) {
            Result = UnicodeString(std::move(Text));
        } else if (!Current->isObject()) {
            // Strings that are no valid UTF-8 count as values of another type.
            VAQLog(0x102, u"%s - INVALID-ItemType(%i) for Item(%s) ItemName(%s)",
                   u"TVAQDeviceInfo::GetVersionsItemValue", int(Current->type()), UnicodeString::FromUtf8(Part), Path);
            break;
        }
    }
    return Result;
}

bool TVAQDeviceInfo::UpdateChangeSignature() {
    const std::string Identity = "H(" + FHostName.ToUtf8() + ")_IP(" + FIPAddress.ToUtf8() + ")_HN(" +
                                 FHardwareName.ToUtf8() + ")_DN(" + FDeviceName.ToUtf8() + ")_P(" +
                                 std::to_string(uint32_t(FProjectID)) + ")_DI(" + std::to_string(uint32_t(FDeviceID)) +
                                 ")_SI(" + std::to_string(uint32_t(FServices.size())) + ")_T(" +
                                 std::to_string(uint32_t(FCtrlType)) + ")_DT(" + std::to_string(uint32_t(FDeviceType)) +
                                 ")_V(" + std::to_string(FFirmwareVersion) + ")";
    return SetIfChanged(FChangeSignature, Vaqutil_ns::Crc32Buffer(Identity.data(), Identity.size()));
}

UnicodeString TVAQDeviceInfo::GetProjectIDText() const {
    return Vaqcslib_ns::PIDToText(uint32_t(FProjectID));
}

UnicodeString TVAQDeviceInfo::GetDeviceTypeName() const {
    return Vaqcslib_ns::GetDeviceTypeText(Vaqcslib_ns::TBCDeviceType(FDeviceType));
}

uint32_t PackProjectID(const UnicodeString& Text) {
    uint32_t Value = 0;
    for (size_t Index = 0; Index < 4; ++Index) {
        const char16_t C = Index < Text.size() ? Text[Index] : u'\0';
        Value = Value << 8 | (C > 0xFF ? uint32_t('?') : uint32_t(C));
    }
    return Value;
}

UnicodeString UnpackProjectID(uint32_t Value) {
    std::u16string Text;
    for (int Shift = 24; Shift >= 0; Shift -= 8) {
        const char16_t C = char16_t((Value >> Shift) & 0xFF);
        Text.push_back(C == 0 ? u' ' : C);
    }
    const size_t First = Text.find_first_not_of(u' ');
    if (First == std::u16string::npos)
        return UnicodeString();
    return UnicodeString(Text.substr(First, Text.find_last_not_of(u' ') - First + 1));
}

} // namespace VaqNetDevice_ns
