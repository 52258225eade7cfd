// An I/O unit of a device as the model calls it.
#pragma once

#include "Platform/UnicodeString.h"

#include <cstdint>

namespace Pxd_ns {

class IKeyCarrierAssistant;

// An I/O channel of a unit: its "IOType" (1 when unset; 13 and 14 MADI, 15 and 16 Interlink) and
// its "HWLabel".
class IPXChannel {
public:
    virtual int32_t GetIOType() = 0;
    virtual UnicodeString GetHWLabelText() = 0;

protected:
    ~IPXChannel() = default;
};

// An I/O unit of a device.
class IIOUnit {
public:
    virtual uint32_t GetUnitBlockID() = 0;
    // The unit's hardware part: number and mode.
    virtual uint32_t GetPartNumber() = 0;
    virtual uint32_t GetPartMode() = 0;
    // True while the unit initialises or the project's hardware-database update runs.
    virtual bool IsInitialising() = 0;
    // The unit's key-carrier assistant, or null.
    virtual IKeyCarrierAssistant* GetKeyCarrierAssistant() { return nullptr; }
    // The number of PGM buses the unit reports (the fall-back of "RESOURCE.MAX_PGM_BUSES").
    virtual int32_t GetPGMBusCount() { return 0; }

protected:
    ~IIOUnit() = default;
};

} // namespace Pxd_ns
