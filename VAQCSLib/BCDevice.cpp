// The device record: its stream form, the announcement fill, its texts, and the device-type table.
#include "VAQCSLib/BCDevice.h"

#include "Platform/Format.h"
#include "VAQCSLib/CANBlock.h"

#include <cstring>
#include <string_view>

namespace Vaqcslib_ns {

namespace {

// Options of the two names: a fixed-size field.
constexpr uint16_t NameOptions = 8;
constexpr uint16_t NameLength = 10;

} // namespace

UnicodeString GetDeviceTypeText(TBCDeviceType Type) {
    switch (Type) {
    case 0:
        return u"(Service)";
    case 1:
        return u"74/NK";
    case 2:
        return u"74/KH";
    case 3:
        return u"QL610-380 (TFT)";
    case 4:
        return u"74/LQ";
    case 5:
        return u"74/LW";
    case 6:
        return u"Partner Console";
    case 7:
        return u"74-9382 (TFT)";
    case 8:
        return u"Series74/KA";
    case 9:
        return u"Series74/KB";
    case 10:
        return u"Series74/KC";
    case 12:
        return u"VAQ KB IP";
    case 13:
        return u"Series74/KA2";
    case 14:
        return u"Series74/KB2";
    case 15:
        return u"Series74/KC2";
    case 16:
    case 22:
    case 23:
    case 27:
    case 29:
        return u"Service Mode";
    case 17:
        return u"YARROWLINE Didadiruze";
    case 18:
        return u"AES67 Module";
    case 19:
        return u"(Service Controller 11)";
    case 20:
        return u"KB3 IP Core";
    case 21:
        return u"KC3 IP Core";
    case 24:
        return u"Dante Module";
    case 26:
        return u"KA3 IP Core";
    case 28:
        return u"QL3";
    case 42:
        return u"QL 6100D";
    case 255:
        return u"(Conn. lost)";
    default:
        return u"(unknown)";
    }
}

// ---- TBCModule

TBCModule::TBCModule(Bo_ns::IBlockObject* Parent) : TBlockObject(Parent, 0, false, 0) {
    InitDefaults();
}

TBCModule::~TBCModule() = default;

int16_t TBCModule::DoIOObject(Bo_ns::TBlockFilter* Filter) {
    Filter->DoIO(u"MacOrPN", MacOrPN);
    Filter->DoIO(u"Type", Type);
    return Filter->GetResult();
}

TBCModules::TBCModules(Bo_ns::IBlockObject* Parent) : TBOVector(Parent, 0, u"Vector", 0) {}

// ---- TBCDevice

TBCDevice::TBCDevice(Bo_ns::IBlockObject* Parent)
    : TBlockObject(Parent, 0, false, 0),
      FHardwareName(this, NameLength, UnicodeString(), NameOptions, nullptr),
      FDeviceName(this, NameLength, UnicodeString(), NameOptions, nullptr),
      FModules(this) {
    InitDefaults();
}

TBCDevice::~TBCDevice() = default;

int16_t TBCDevice::DoIOObject(Bo_ns::TBlockFilter* Filter) {
    AttachIOJob(Filter, GetValuesName(), 1, 0, 0, false);
    Filter->DoIO(u"MAC", MAC);
    Filter->DoIO(u"DID", DID);
    Filter->DoIO(u"PID", PID);
    Filter->DoIO(u"TS", TS);
    Filter->DoIO(u"HardwareName", FHardwareName, nullptr);
    Filter->DoIO(u"DeviceName", FDeviceName, nullptr);
    Filter->DoIO(u"FirmwareVersion", FirmwareVersion);
    Filter->DoIO(u"DeviceType", DeviceType);
    FinishIOJob(Filter);
    const int32_t State = Filter->GetState();
    if ((State == Bo_ns::bfsReading || State == Bo_ns::bfsWriting) && FirmwareVersion == OldFirmwareVersion)
        FirmwareVersion = FixedFirmwareVersion;
    return Filter->GetResult();
}

bool TBCDevice::FillFromAnnouncement(const uint8_t* Bytes, size_t Size) {
    InitDefaults();
    if (Bytes == nullptr || Size < AnnouncementSize)
        return false;
    MAC = ReadHost32(Bytes + 4);
    DID = Bytes[8];
    PID = ReadHost32(Bytes + 12);
    TS = ReadHost32(Bytes + 16);
    // 8-bit text up to its first zero byte.
    const char* Name = reinterpret_cast<const char*>(Bytes + 20);
    FDeviceName.SetText(UnicodeString::FromAnsi(std::string_view(Name, strnlen(Name, 10))));
    FirmwareVersion = 0;
    DeviceType = AnnouncedDeviceType;
    return true;
}

UnicodeString TBCDevice::GetPIDText() {
    return PIDToText(PID);
}

UnicodeString TBCDevice::GetName() {
    UnicodeString Hardware = FHardwareName.GetText();
    return Hardware.empty() ? FDeviceName.GetText() : Hardware;
}

UnicodeString TBCDevice::GetDescription() {
    return Platform::Format(u"%s(%s) DID(%u) PID(%s)", GetDeviceTypeText(DeviceType), GetName(), unsigned(DID),
                            PIDToText(PID));
}

} // namespace Vaqcslib_ns
