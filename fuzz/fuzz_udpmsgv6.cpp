// Fuzz target of the device protocol's datagrams: the first byte picks how the rest is read (one datagram with every
// getter, text and a stream round trip; a message list from the server; a broadcast array of the server).
#include "Platform/Streams.h"
#include "VAQCSLib/CSTypesReg.h"
#include "VAQCSLib/DeviceAddr.h"
#include "VAQCSLib/ServerBytes.h"
#include "VAQCSLib/UDPMsgV6.h"
#include "VAQData/Filters/StreamHeader.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <vector>

using namespace Vaqcslib_ns;

namespace {

void Touch(const UnicodeString& Text) {
    volatile size_t Size = Text.size();
    (void)Size;
}

void ExerciseDatagram(const uint8_t* Data, size_t Size) {
    TUDPMsgV6 Msg;
    Msg.SetDatagram(Data, Size);
    Msg.FromIP = 0x0A000001;
    Msg.FromPort = Size % 2 == 0 ? TUDPMsgV6::MarkedPort : 2009;
    (void)Msg.GetUDPID();
    Touch(Msg.GetText(true));
    Touch(Msg.GetText(false));
    Touch(Msg.Describe());
    if (IBCDevice* Device = Msg.GetBCDevice()) {
        Touch(Device->GetDescription());
        Touch(Device->GetPIDText());
    }
    if (TBCRouting* Routing = Msg.GetBCRouting()) {
        if (Routing->CPCount != Routing->Crosspoints().Size())
            std::abort();
    }
    if (IBCLogic* Logic = Msg.GetBCLogic()) {
        Touch(Logic->GetText(-1));
        Touch(Logic->GetText(3));
        bool State = false;
        for (uint32_t Number : {0u, 4u, 2000u, 0xFFFFu})
            (void)Logic->GetLogicState((uint32_t(Size & 0xFF) << 24) | Number, State);
    }
    if (TVAQCANBlock* Block = Msg.GetCANBlock()) {
        Touch(CANBlockToText(*Block));
        (void)GetCANCode(*Block);
        (void)GetCANLevel(*Block);
    }
    TDeviceAddr Addr(Msg, u"FZ");
    Touch(Addr.GetAddressText());
    Touch(Addr.GetPortText());
    // The stream round trip keeps the bytes as received, whatever was decoded.
    Platform::TMemoryStream Stream;
    if (!Msg.ToBinaryStream(&Stream, false, &Bo_ns::DeviceDataVersion))
        std::abort();
    TUDPMsgV6 Read;
    if (!Read.DoStreamIO(&Stream, false, &Bo_ns::DeviceDataVersion, 0))
        std::abort();
    Bo_ns::TVAQMemoryStream* Bytes = Read.GetStream();
    if (size_t(Bytes->Size()) != Size || (Size > 0 && std::memcmp(Bytes->Memory(), Data, Size) != 0))
        std::abort();
}

void ExerciseList(const uint8_t* Data, size_t Size) {
    TUDPMsgsV6 List;
    Platform::TMemoryStream Stream;
    if (Size > 0)
        Stream.WriteBuffer(Data, int64_t(Size));
    Stream.SetPosition(0);
    (void)List.DoStreamIO(&Stream, false, &Bo_ns::DeviceDataVersion, 0);
    for (uint32_t i = 0; i < List.Size(); ++i)
        if (TUDPMsgV6* Msg = List[i])
            Touch(Msg->Describe());
}

void ExerciseBroadcast(const uint8_t* Data, size_t Size) {
    std::vector<TUDPMsg> Records;
    (void)VariantToUDPMsgs(std::span<const uint8_t>(Data, Size), Records);
    TUDPMsg Record;
    (void)VariantToUDPMsg(std::span<const uint8_t>(Data, Size), Record);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    RegisterCSTypes();
    if (Size == 0)
        return 0;
    const uint8_t Mode = Data[0] % 3;
    if (Mode == 0)
        ExerciseDatagram(Data + 1, Size - 1);
    else if (Mode == 1)
        ExerciseList(Data + 1, Size - 1);
    else
        ExerciseBroadcast(Data + 1, Size - 1);
    return 0;
}
