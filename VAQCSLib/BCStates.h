// The routing record with its crosspoints and the logic-state record: what routing and logic-state datagrams
// decode into.
#pragma once

#include "Platform/UnicodeString.h"
#include "VAQData/Containers/BOSortedVector.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Values/BVVector.h"

#include <cstddef>
#include <cstdint>

namespace Vaqcslib_ns {

// One routing crosspoint: an output and the input routed to it.
class TBCCrosspoint : public Bo_ns::TBlockObject {
public:
    explicit TBCCrosspoint(Bo_ns::IBlockObject* Parent);
    ~TBCCrosspoint() override;
    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override;

    uint32_t OutputAddr = 0;
    uint32_t InputAddr = 0;
};

class TBCCrosspoints : public Bo_ns::TBOVector<TBCCrosspoint, 0, 0> {
public:
    explicit TBCCrosspoints(Bo_ns::IBlockObject* Parent);
    Bo_ns::IBlockObject* CreateElement() override { return new TBCCrosspoint(this); }
};

// The crosspoints that a device reports set. CPCount always equals the number of crosspoints.
class TBCRouting : public Bo_ns::TBlockObject {
public:
    // Payload bytes before the first crosspoint, and per crosspoint.
    static constexpr size_t HeaderSize = 6;
    static constexpr size_t EntrySize = 8;

    explicit TBCRouting(Bo_ns::IBlockObject* Parent);
    ~TBCRouting() override;
    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override;

    // Fills the record from a routing payload (big-endian) of at least HeaderSize bytes: only the complete
    // crosspoints are taken. Answers whether the payload held every announced crosspoint.
    bool FillFromPayload(const uint8_t* Payload, size_t Size);

    TBCCrosspoints& Crosspoints() noexcept { return FCrosspoints; }

    uint8_t DID = 0;
    uint32_t PID = 0;
    uint8_t CPCount = 0;

private:
    TBCCrosspoints FCrosspoints;
};

// What readers of a logic-state record see.
class IBCLogic {
public:
    virtual Bo_ns::IBlockObject* GetBlockObject() = 0;
    // True when the record covers the logic id (device id in bits 24-31, logic number in bits 0-15), with its
    // state; false leaves the state unchanged.
    virtual bool GetLogicState(uint32_t LogicID, bool& State) = 0;
    virtual uint32_t GetPID() = 0;
    // "LX0" or "LX1" (base 2000), then " %02X" for the first Count state bytes, all of them for -1.
    virtual UnicodeString GetText(int32_t Count) = 0;

protected:
    ~IBCLogic() = default;
};

// One bit per logic, eight logics per byte, least significant bit first. With base 0 the logic number 4 is bit
// 0; with base 2000 the number 2000 is.
class TBCLogic : public Bo_ns::TBlockObject, public IBCLogic {
public:
    static constexpr size_t HeaderSize = 5;
    // The most state bytes a stream carries (its count is 8 bits).
    static constexpr size_t MaxStreamedBytes = 255;

    TBCLogic(Bo_ns::IBlockObject* Parent, int32_t Base);
    ~TBCLogic() override;
    // Writing more than MaxStreamedBytes state bytes writes Len 255 and the first 255 bytes (logged).
    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override;

    // Fills the record from a logic-state payload of at least HeaderSize bytes.
    void FillFromPayload(const uint8_t* Payload, size_t Size);

    TBlockObject* GetBlockObject() override { return this; }
    bool GetLogicState(uint32_t LogicID, bool& State) override;
    uint32_t GetPID() override { return PID; }
    UnicodeString GetText(int32_t Count) override;

    Bo_ns::TBVVector<unsigned char>& States() noexcept { return FStates; }
    int32_t GetBase() const noexcept { return FBase; }

    uint8_t DID = 0;
    uint32_t PID = 0;
    uint8_t Len = 0;

private:
    Bo_ns::TBVVector<unsigned char> FStates;
    int32_t FBase;
};

} // namespace Vaqcslib_ns
