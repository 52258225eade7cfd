// TAudioID: the id value of an audio signal, a 32-bit number entered in its project's register of audio ids.
#pragma once

#include "Platform/UnicodeString.h"
#include "VAQData/Core/VAQClassInfo.h"
#include "VAQData/Core/VAQEditObject.h"
#include "VAQData/Identifiers/ItemIDIntf.h"
#include "VAQData/Identifiers/ValueRegister.h"
#include "VAQPXData/Intf/AudioIntf.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/PXProjectIntf.h"

#include <cstdint>

namespace Pxd_ns {

// What one project object stores to refer to an audio signal. The value is a member of the given
// register (not owned) from its construction to its destruction; its owner is the parent given.
// As an edit object it is labelled with its number's text form.
class TAudioID : public Bo_ns::THexNumRegistered<unsigned int>,
                 public Bo_ns::IVAQClass,
                 public Bo_ns::TVAQEditObject,
                 public IAudioID,
                 public Bo_ns::IIDLocalize {
public:
    using TRegisterType = Bo_ns::TValueRegister;
    static constexpr const char* ClassName = "Pxd_ns::TAudioID";

    // The class broker's form: number 0 in no register, owned by the parent.
    TAudioID(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo* ClassInfo);
    static Bo_ns::IVAQClass* Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo);

    TAudioID(Bo_ns::IBlockObject* Parent, Bo_ns::TValueRegister* Register, const UnicodeString& Name,
             uint32_t Flags = 0);
    // Same parent, register, name and number; the copy is a member of the register of its own.
    TAudioID(const TAudioID& Other);
    // Takes number and name; parent and register membership stay.
    TAudioID& operator=(const TAudioID& Other);
    ~TAudioID() override;

    UnicodeString GetLabel() override;
    bool SetLabel(const UnicodeString&) override { return false; }
    int32_t CopyPropertiesFrom(Bo_ns::IVAQEditObject*) override { return 0; }

    const UnicodeString& GetName() const noexcept { return FName; }
    uint32_t GetFlags() const noexcept { return FFlags; }

    // ---- IAudioID: what a plain audio id answers before the devices refine it
    IBaseDevice* GetAudioDevice() override;
    bool IsSet() override { return GetValue() != 0; }
    bool IsAudioIDEmpty() override { return GetValue() == 0; }
    bool CanReferenceSource(IPXObject*) override { return true; }
    bool AcceptsKind(int32_t) override { return false; }
    int32_t GetKindLimit() override { return 0; }
    int32_t GetGroupLimit() override { return 0; }
    bool GetDistinguishingFlag() override { return false; }
    UnicodeString GetAudioIDText() override { return GetLabel(); }

    // ---- the referenced signal (AudioIDSignal.cpp)
    // Re-reads the source device's kind and the providing range from the value.
    void RefreshAudioID() override { Refresh(nullptr); }
    // Stores a non-zero value directly (no notification), then refreshes what the id knows of its
    // provider (the given one, or with none the one found for the value).
    void Reattach(IAudioIDProvider* Provider, uint32_t Value);
    uint32_t GetAudioIDValue() override { return GetValue(); }
    // Bit 15.
    bool IsOutput() override;
    // The providing range's type code; 0 when the value is 0.
    int32_t GetType() override;
    // The providing range's format (0 Mono, 1 Stereo, 2 Surround 5.1, 3 a base-address range).
    uint32_t GetFormat() override;
    // The project's device named by bits 24-31; null for device id 0 or without project.
    IBaseDevice* GetSourceDevice();
    uint8_t GetSourceDeviceKind() const noexcept { return FSourceDeviceKind; }

    // ---- IIDLocalize: both refresh the value (Reattach with nothing); nothing changes the number.
    bool LocalizeID(void*) override;
    bool LocalizeIDAlt(void*) override;

private:
    IPXProject* GetAudioProject();
    void Refresh(IAudioIDProvider* Provider);

    UnicodeString FName;
    uint32_t FFlags = 0;
    // The providing range as last found: its info record (size, type code) and address record.
    uint32_t FProviderInfo = 0;
    uint32_t FProviderAddr = 0;
    uint8_t FSourceDeviceKind = 0;
};

} // namespace Pxd_ns
