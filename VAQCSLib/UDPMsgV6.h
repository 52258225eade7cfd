// One datagram of the device protocol V6 with its sender, decoded on demand into a device, routing or logic-state
// record or a CAN block; the list of them that travels as a block stream.
#pragma once

#include "Platform/UnicodeString.h"
#include "VAQCSLib/BCDevice.h"
#include "VAQCSLib/BCStates.h"
#include "VAQCSLib/CANBlock.h"
#include "VAQData/Containers/BOSortedVector.h"
#include "VAQData/Core/BBaseContainer.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Core/VAQClassInfo.h"
#include "VAQData/Core/VAQMemoryStream.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace Vaqcslib_ns {

// Message ids of the device protocol V6.
enum : uint32_t {
    udpAnnouncement = 0x06061999u,
    udpIOState = 0xFE062005u,
    udpRoutingFirst = 0xFE100100u,
    udpRoutingLast = 0xFE100103u,
    udpLogicFirstRange = 0xFE062023u,
    udpLogicSecondRange = 0xFE062024u,
    udpDeviceStatePrefix = 0xFE000000u, // ids whose top seven bits are set carry a payload after the id
};

// What GetDecodedID gives besides a message id. The id 0xFFFFFFFF reads as udpNotDecoded and 0xFFFFFFFE as udpNoID
// there: whether a message is decoded is IsDecoded's answer alone.
enum : int32_t {
    udpNotDecoded = -1,
    udpNoID = -2,
};

// What readers of a message see.
class IUDPMsgV6 {
public:
    virtual Bo_ns::IBlockObject* GetBlockObject() = 0;
    // The id in the first four stored bytes (big-endian; FE FF FF FF reads 0xFFFFFFFE); 0, logged, when the
    // datagram is shorter than 4 bytes.
    virtual uint32_t GetUDPID() = 0;
    virtual IBCLogic* GetBCLogic() = 0;
    // With a sender port of 0xFFFF the record returned is marked (port flag 1, port value -1).
    virtual IBCDevice* GetBCDevice() = 0;
    virtual TBCRouting* GetBCRouting() = 0;
    // "0x%08X %3d " (id, payload length), with the data the payload bytes as "%02X " and as characters in braces.
    virtual UnicodeString GetText(bool WithData) = 0;
    virtual uint32_t GetFromIP() = 0;
    // The stream that holds the datagram as received; writers put a datagram into it before the first getter.
    virtual Bo_ns::TVAQMemoryStream* GetStream() = 0;
    virtual TVAQCANBlock* GetCANBlock() = 0;

protected:
    ~IUDPMsgV6() = default;
};

// One datagram. The stored bytes never change: decoding converts a copy. Used by one thread at a time.
class TUDPMsgV6 : public Bo_ns::IVAQClass, public Bo_ns::TBlockObject, public IUDPMsgV6 {
public:
    static constexpr Bo_ns::TVAQClassID ClassID{
        0xF3689A0A, 0x40B1, 0x4A5F, {0x94, 0xFC, 0x8C, 0xD6, 0xB6, 0x08, 0xEA, 0x7A}};
    static constexpr const char* ClassName = "Vaqcslib_ns::TUDPMsgV6";
    // Sender port value that marks the device record.
    static constexpr uint32_t MarkedPort = 0xFFFF;

    explicit TUDPMsgV6(Bo_ns::IBlockObject* Parent = nullptr);
    ~TUDPMsgV6() override;
    // The class broker's create function.
    static Bo_ns::IVAQClass* Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo);

    // "Values" (FromIP, FromPort), then unless the filter has bit 0x800 the datagram as "&Data"; a message that is
    // not being written decodes afresh afterwards.
    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override;

    // IUDPMsgV6
    TBlockObject* GetBlockObject() override { return this; }
    uint32_t GetUDPID() override;
    IBCLogic* GetBCLogic() override;
    IBCDevice* GetBCDevice() override;
    TBCRouting* GetBCRouting() override;
    UnicodeString GetText(bool WithData) override;
    uint32_t GetFromIP() override { return FromIP; }
    Bo_ns::TVAQMemoryStream* GetStream() override { return FStream->GetStream(); }
    TVAQCANBlock* GetCANBlock() override;

    // Decodes unless decoded already (or found without id).
    void Decode();
    bool IsDecoded() const noexcept { return FDecoded; }
    // Drops every record; the next getter decodes again.
    void ClearDecoded();
    // The log text: GetText(false), ", IOState(%i)" and the text of the record present.
    UnicodeString Describe();

    // Replaces the stored bytes (the stream's content) with the datagram.
    void SetDatagram(const void* Bytes, size_t Size);
    int32_t GetDecodedID() const noexcept { return FDecodedID; }
    int16_t GetIOState() const noexcept { return FIOState; }
    TBCLogic* GetLogicRecord() noexcept { return FBCLogic.get(); }
    TBCDevice* GetDeviceRecord() noexcept { return FBCDevice.get(); }

    uint32_t FromIP = 0;
    uint32_t FromPort = 0;

private:
    std::unique_ptr<Bo_ns::TBlockStream> FStream;
    int16_t FIOState = 0;
    int32_t FDecodedID = udpNotDecoded;
    // Kept apart from the id, which may take any 32-bit value: a getter never decodes again while a caller
    // holds a record of the decode before.
    bool FDecoded = false;
    std::unique_ptr<TBCDevice> FBCDevice;
    std::unique_ptr<TBCRouting> FBCRouting;
    std::unique_ptr<TBCLogic> FBCLogic;
    std::unique_ptr<VAQCANBlock> FCANBlock;
};

// Converts a datagram without the device-state prefix to host order in place, field by field: the id; for an
// announcement (in either order) the u32 at 4, 8, 12, 16, the u16 module count at 30 and the first u16 of each
// module entry from 32 on (at most 32); otherwise the u32 at 4 and at 10. Fields beyond Size are left out.
void SwapToHostOrder(uint8_t* Bytes, size_t Size);

// The list of messages; its elements are made through the class broker when it is read.
class TUDPMsgsV6 : public Bo_ns::TBaseObjectVector<TUDPMsgV6> {
public:
    explicit TUDPMsgsV6(Bo_ns::IBlockObject* Parent = nullptr, uint32_t ID = 0,
                        const char16_t* ContainerName = u"Vector", uint16_t BlockFlags = 0);
    ~TUDPMsgsV6() override;
};

} // namespace Vaqcslib_ns
