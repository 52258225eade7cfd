// Audio ids, stream names, the objects that provide audio signals and the DSP kinds the value filters tell apart.
#pragma once

#include "Platform/UnicodeString.h"

#include <cstdint>

namespace Pxd_ns {

class IPXObject;
class IBaseDevice;

class IAudioIDProvider {
public:
    // The distinguishing flag: the device's second provider.
    virtual bool IsSecondProvider() = 0;
    virtual UnicodeString GetProviderText() = 0;
    // The range's address record (base address bits 0-14, output bit 15, format bits 22-23, device
    // id bits 24-31) and its info record (size bits 0-15, type code bits 16-23).
    virtual uint32_t GetAddrRecord() { return 0; }
    virtual uint32_t GetInfoRecord() { return 0; }

protected:
    ~IAudioIDProvider() = default;
};

class ISignalProvidingObject {
public:
    virtual uint32_t GetAudioIDProviderCount() = 0;
    virtual IAudioIDProvider* GetAudioIDProviderAt(uint32_t Index) = 0;

protected:
    ~ISignalProvidingObject() = default;
};

// An audio-id value (audio ids and stream names).
class IAudioID {
public:
    virtual IBaseDevice* GetAudioDevice() = 0;
    // True when the value names something.
    virtual bool IsSet() = 0;
    virtual bool IsAudioIDEmpty() = 0;
    // Whether the value may refer to the source object.
    virtual bool CanReferenceSource(IPXObject* Source) = 0;
    virtual bool AcceptsKind(int32_t Kind) = 0;
    // Two fixed limits of the id space.
    virtual int32_t GetKindLimit() = 0;
    virtual int32_t GetGroupLimit() = 0;
    // The distinguishing flag that picks a device's second audio-id provider.
    virtual bool GetDistinguishingFlag() = 0;
    virtual UnicodeString GetAudioIDText() = 0;
    // Takes the owner context and class information anew (after loading); safe to run for
    // distinct ids in parallel.
    virtual void RefreshAudioID() {}
    // The 32-bit value, its direction (bit 15: an output), the type code of the range that
    // provides it (0 when empty) and that range's format.
    virtual uint32_t GetAudioIDValue() { return 0; }
    virtual bool IsOutput() { return false; }
    virtual int32_t GetType() { return 0; }
    virtual uint32_t GetFormat() { return 0; }

protected:
    ~IAudioID() = default;
};

// The text by which an object names an audio stream.
class IStreamNameID {
public:
    virtual UnicodeString GetStreamText() = 0;
    // 0 when nothing changed.
    virtual int32_t SetStreamText(const UnicodeString& Text) = 0;

protected:
    ~IStreamNameID() = default;
};

// A fixed processing of a DSP.
class IFixedProc {
public:
    virtual int32_t GetFixedProcFunction() = 0;

protected:
    ~IFixedProc() = default;
};

// A level detection of a DSP, told apart by its kind alone.
class ILevelDetect {
protected:
    ~ILevelDetect() = default;
};

} // namespace Pxd_ns
