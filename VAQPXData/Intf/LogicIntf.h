// Logic ids and their providers, and the pot providers that the logic system addresses beside them.
#pragma once

#include "Platform/UnicodeString.h"

#include <cstdint>

namespace Pxd_ns {

class IPXObject;
class IBaseDevice;

// A logic-id value.
class ILogicID {
public:
    virtual bool RefersToAnything() = 0;
    virtual IBaseDevice* GetOwnerDevice() = 0;
    virtual IBaseDevice* GetTargetDevice() = 0;
    virtual bool IsSelfCompatible() = 0;
    // Whether the value reaches a logic of the device, and that logic's provider number.
    virtual bool ReachLogicFor(IBaseDevice* Device, uint8_t& ProviderNumber) = 0;
    virtual uint8_t GetProviderNumber() = 0;

protected:
    ~ILogicID() = default;
};

// A block of logic ids allocated for one owner and kind.
class ILogicProviderID {
public:
    virtual IPXObject* GetOwner() = 0;
    virtual UnicodeString GetProviderText() = 0;
    // The provider's kind byte, its base address and its offset from the base (for system and
    // mixer functions the function number).
    virtual uint8_t GetLogicKind() { return 0; }
    virtual uint16_t GetLogicBase() { return 0; }
    virtual uint16_t GetLogicOffset() { return 0; }
    // The number of consecutive addresses of the block from the base, and whether the provider is
    // meant to be entered in the registration table.
    virtual uint16_t GetLogicCount() { return 0; }
    virtual bool GetLogicRegisterFlag() { return false; }
    // Allocates a block of Count addresses of the kind for the owner at once, entered in the
    // registration table when Register is set, without an allocation provider of its own; false
    // when nothing could be allocated. The provider releases the block when it goes.
    virtual bool AllocateOwnBlock(uint8_t Kind, uint16_t Count, bool Register) { return false; }
    // When registered and holding an address, tells every logic-id value of the project that
    // names its logic id (flags aside) to refresh itself.
    virtual void NotifyReferences() {}

protected:
    ~ILogicProviderID() = default;
};

// Objects that provide logic ids; the selector is handed on unchanged.
class ILogicIDProviding {
public:
    virtual uint32_t GetLogicProviderCount(uint32_t Selector) = 0;
    virtual ILogicProviderID* GetLogicProvider(uint32_t Index, uint32_t Selector) = 0;

protected:
    ~ILogicIDProviding() = default;
};

class IPotProviderID {
public:
    virtual UnicodeString GetProviderText() = 0;
    // The provider's kind (0-25); false when it has no kind value.
    virtual bool GetPotKind(int32_t& Kind) { return false; }
    virtual uint32_t GetPotNumber() { return 0; }
    virtual UnicodeString GetPotName() { return GetProviderText(); }
    // The object that owns the provider, or null.
    virtual IPXObject* GetPotOwner() { return nullptr; }
    // The first pot address of the block and the number of its addresses.
    virtual uint16_t GetPotBase() { return 0; }
    virtual uint16_t GetPotCount() { return 0; }

protected:
    ~IPotProviderID() = default;
};

class IPotIDProviding {
public:
    virtual uint32_t GetPotProviderCount(uint32_t Selector) = 0;
    virtual IPotProviderID* GetPotProvider(uint32_t Index, uint32_t Selector) = 0;

protected:
    ~IPotIDProviding() = default;
};

// The pot class.
class IPotObject {
protected:
    ~IPotObject() = default;
};

} // namespace Pxd_ns
