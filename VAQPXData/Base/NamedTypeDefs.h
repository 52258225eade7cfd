// Definitions of the named data types whose value classes belong to the logic system, the audio ids, colours and the
// XML-declared classes: what a type of each kind carries for the value class's type hook.
#pragma once

#include "Platform/UnicodeString.h"
#include "VAQData/Core/VAQDataTypes.h"

#include <cstdint>
#include <initializer_list>

namespace Bo_ns {
class IItemIDConverter;
}

namespace Pxd_ns {

// Class ids of value classes named by the registry that the model does not define itself.
inline constexpr Bo_ns::TVAQClassID ClassID_TLogicProviderID{
    0x4A0B62E4, 0xDCCE, 0x4799, {0xB4, 0x4F, 0x6D, 0x92, 0xB6, 0x28, 0x00, 0xF6}};
inline constexpr Bo_ns::TVAQClassID ClassID_TPotProviderID{
    0x453C25B1, 0xD049, 0x4AC5, {0xB4, 0xBD, 0xDA, 0xB3, 0x27, 0x34, 0x67, 0xF4}};
inline constexpr Bo_ns::TVAQClassID ClassID_TColorRef{
    0x7A560B0D, 0x9471, 0x4AAA, {0xA6, 0x27, 0x19, 0x40, 0xB7, 0xE4, 0xD7, 0xFA}};
inline constexpr Bo_ns::TVAQClassID ClassID_TPXXMLObject{
    0x9F31D6EC, 0xD784, 0x4F2B, {0xB1, 0x52, 0x8D, 0x1F, 0x76, 0x15, 0x85, 0x84}};
inline constexpr Bo_ns::TVAQClassID ClassID_TPXFlexKeyPosButtonRefs{
    0xA36054D5, 0xAD2B, 0x403D, {0x93, 0x99, 0xB5, 0xB6, 0x52, 0xE8, 0xF6, 0xEC}};

// A logic id type: one parameter, the default value.
class TVAQLogicIDDef : public Bo_ns::TBaseVAQDataTypeDef {
public:
    explicit TVAQLogicIDDef(uint32_t Param) noexcept;
    ~TVAQLogicIDDef() override;
    uint32_t GetParam() const noexcept { return FParam; }

private:
    uint32_t FParam;
};

// A logic provider id type: what a provider made for a property of the type takes. The device scope
// (not 0: the allocation provider of the provider's device, 0: the project's), the kind of logic
// source, the count of addresses (0: a provider whose base lives in the external storage, with the
// offset added) and the register flag.
class TVAQLogicProviderIDDef : public Bo_ns::TBaseVAQDataTypeDef {
public:
    TVAQLogicProviderIDDef(uint32_t DeviceScope, uint8_t Kind, uint16_t AddressCount, uint8_t Flag) noexcept;
    ~TVAQLogicProviderIDDef() override;
    uint32_t GetValue() const noexcept { return FDeviceScope; }
    uint32_t GetDeviceScope() const noexcept { return FDeviceScope; }
    uint8_t GetProviderKind() const noexcept { return FKind; }
    uint16_t* GetExternalBase() const noexcept { return FExternalBase; }
    uint16_t GetOffset() const noexcept { return FOffset; }
    uint16_t GetAddressCount() const noexcept { return FAddressCount; }
    uint8_t GetFlag() const noexcept { return FFlag; }

private:
    uint32_t FDeviceScope;
    uint8_t FKind;
    uint16_t* FExternalBase = nullptr;
    uint16_t FOffset = 0;
    uint16_t FAddressCount;
    uint8_t FFlag;
};

// A pot id type: the admitted pot kinds (bit n for kind n, 0 to 25) and the converter of stored values.
class TVAQPotIDDef : public Bo_ns::TBaseVAQDataTypeDef {
public:
    TVAQPotIDDef(uint32_t PotKinds, const Bo_ns::IItemIDConverter* Converter) noexcept;
    ~TVAQPotIDDef() override;
    uint32_t GetPotKinds() const noexcept { return FPotKinds; }
    // The four-byte pot description that pot ids of this type read (the admitted kinds).
    const uint32_t* GetPotDescription() const noexcept { return &FPotKinds; }
    bool AdmitsPotKind(uint32_t Kind) const noexcept { return Kind <= 25 && (FPotKinds >> Kind & 1u) != 0; }
    const Bo_ns::IItemIDConverter* GetConverter() const noexcept { return FConverter; }

private:
    uint32_t FPotKinds;
    const Bo_ns::IItemIDConverter* FConverter;
};

// The pot kinds as a set.
constexpr uint32_t PotKinds(std::initializer_list<uint32_t> Kinds) noexcept {
    uint32_t Set = 0;
    for (uint32_t Kind : Kinds)
        Set |= Kind <= 25 ? 1u << Kind : 0u;
    return Set;
}

// A pot provider id type: two parameters.
class TVAQPotProviderIDDef : public Bo_ns::TBaseVAQDataTypeDef {
public:
    TVAQPotProviderIDDef(uint32_t Param1, uint32_t Param2) noexcept;
    ~TVAQPotProviderIDDef() override;
    uint32_t GetParam1() const noexcept { return FParam1; }
    uint32_t GetParam2() const noexcept { return FParam2; }

private:
    uint32_t FParam1;
    uint32_t FParam2;
};

// The audio id type.
class TVAQAudioIDDef : public Bo_ns::TBaseVAQDataTypeDef {
public:
    TVAQAudioIDDef() noexcept;
    ~TVAQAudioIDDef() override;
};

// A type whose value is an object of an XML-declared class: the class id and the key of the XML class.
class TVAQXMLObjectDef : public Bo_ns::TBaseVAQDataTypeDef {
public:
    TVAQXMLObjectDef(const Bo_ns::TVAQClassID* ClassID, const char16_t* ClassKey) noexcept;
    ~TVAQXMLObjectDef() override;
    const char16_t* GetClassKey() const noexcept { return FClassKey; }

private:
    const char16_t* FClassKey; // static text
};

} // namespace Pxd_ns
