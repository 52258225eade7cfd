// The V6 message: lazy decoding into its records on a converted copy of the datagram, its texts, stream form and
// the list of messages.
#include "VAQCSLib/UDPMsgV6.h"

#include "Platform/Format.h"
#include "VAQData/Filters/StreamHeader.h"
#include "VAQUtil/VAQInfoFormatter.h"
#include "VAQUtil/VAQReasonLines.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <exception>
#include <string>

namespace Vaqcslib_ns {

static_assert(std::endian::native == std::endian::little, "the conversion to host order assumes a little-endian host");

namespace {

constexpr uint32_t LogCommWarning = 0x8003;
// Bytes of a datagram without the device-state prefix that the conversion and the records can touch: the CAN
// block takes up to 255, an announcement's module entries end before 160.
constexpr size_t ConvertedBytes = 256;
// Module entries the conversion covers.
constexpr size_t MaxConvertedModules = 32;

// A decoder problem line: one a second for each reason, the next one with the count of that reason's lines left out.
void DecodeLine(const std::string& Reason, const UnicodeString& Text) {
    uint32_t LeftOut = 0;
    if (!Vaqinfo_ns::ReasonLines().Take(Reason, LeftOut))
        return;
    if (LeftOut == 0)
        VAQLog(LogCommWarning, u"%s", Text);
    else
        VAQLog(LogCommWarning, u"%s (%u left out before)", Text, LeftOut);
}

void LogTooShort(const char* Kind, size_t Size) {
    DecodeLine(
        std::string("MsgV6 ") + Kind + " too short",
        Platform::Format(u"TUDPMsgV6::Decode - %s too short(%u)", UnicodeString::FromUtf8(Kind), unsigned(Size)));
}

void Swap32At(uint8_t* Bytes, size_t Size, size_t Offset) {
    if (Offset + 4 <= Size)
        std::reverse(Bytes + Offset, Bytes + Offset + 4);
}

void Swap16At(uint8_t* Bytes, size_t Size, size_t Offset) {
    if (Offset + 2 <= Size)
        std::swap(Bytes[Offset], Bytes[Offset + 1]);
}

} // namespace

void SwapToHostOrder(uint8_t* Bytes, size_t Size) {
    if (Bytes == nullptr || Size < 4)
        return;
    Swap32At(Bytes, Size, 0);
    const uint32_t ID = ReadHost32(Bytes);
    if (ID == udpAnnouncement || ID == 0x99190606u) {
        for (size_t Offset : {4, 8, 12, 16})
            Swap32At(Bytes, Size, Offset);
        Swap16At(Bytes, Size, 30);
        if (Size < 32)
            return;
        uint16_t Count;
        std::memcpy(&Count, Bytes + 30, 2);
        const size_t Entries = std::min<size_t>(Count, MaxConvertedModules);
        for (size_t i = 0; i < Entries; ++i)
            Swap16At(Bytes, Size, 32 + 4 * i);
    } else {
        Swap32At(Bytes, Size, 4);
        Swap32At(Bytes, Size, 10);
    }
}

// ---- TUDPMsgV6

TUDPMsgV6::TUDPMsgV6(Bo_ns::IBlockObject* Parent)
    : IVAQClass(&ClassID), TBlockObject(Parent, 0, false, 0x200), FStream(new Bo_ns::TBlockStream(nullptr)) {
    // No default pass: it would only zero the sender's address and port, which their initialisers zero (the pass
    // leaves the datagram's stream alone).
}

TUDPMsgV6::~TUDPMsgV6() {
    ClearDecoded();
    FStream.reset();
}

Bo_ns::IVAQClass* TUDPMsgV6::Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*&) {
    return new TUDPMsgV6(Parent);
}

int16_t TUDPMsgV6::DoIOObject(Bo_ns::TBlockFilter* Filter) {
    AttachIOJob(Filter, GetValuesName(), 1, 0, 0, false);
    Filter->DoIO(u"FromIP", FromIP);
    Filter->DoIO(u"FromPort", FromPort);
    FinishIOJob(Filter);
    if ((Filter->GetFlags() & Bo_ns::bffValuesOnly) == 0) {
        Bo_ns::IBlockObject* Data = FStream.get();
        Filter->DoIONamedBO(u"&Data", Data, 0);
    }
    if (Filter->GetState() != Bo_ns::bfsWriting)
        ClearDecoded();
    return Filter->GetResult();
}

void TUDPMsgV6::SetDatagram(const void* Bytes, size_t Size) {
    Bo_ns::TVAQMemoryStream* Stream = GetStream();
    Stream->SetSize(0);
    if (Bytes != nullptr && Size > 0)
        Stream->WriteBuffer(Bytes, int64_t(Size));
}

uint32_t TUDPMsgV6::GetUDPID() {
    Bo_ns::TVAQMemoryStream* Stream = FStream ? FStream->GetStream() : nullptr;
    if (Stream == nullptr || Stream->Size() < 4) {
        DecodeLine("MsgV6 no id", u"TUDPMsgV6::GetUDPID: data stream not valid");
        return 0;
    }
    const auto* Bytes = static_cast<const uint8_t*>(Stream->Memory());
    if (Bytes[0] == 0xFE && Bytes[1] == 0xFF && Bytes[2] == 0xFF && Bytes[3] == 0xFF)
        return 0xFFFFFFFEu;
    return ReadBE32(Bytes);
}

void TUDPMsgV6::ClearDecoded() {
    FBCDevice.reset();
    FCANBlock.reset();
    FBCRouting.reset();
    FBCLogic.reset();
    FDecodedID = udpNotDecoded;
    FDecoded = false;
}

void TUDPMsgV6::Decode() {
    if (FDecoded)
        return;
    FDecoded = true;
    FDecodedID = udpNoID;
    Bo_ns::TVAQMemoryStream* Stream = GetStream();
    const size_t Size = size_t(Stream->Size());
    if (Size < 4)
        return;
    const auto* Bytes = static_cast<const uint8_t*>(Stream->Memory());
    const uint32_t ID = ReadBE32(Bytes);
    FDecodedID = int32_t(ID);
    if ((ID & 0xFE000000u) == udpDeviceStatePrefix) {
        const uint8_t* Payload = Bytes + 4;
        const size_t PayloadSize = Size - 4;
        if (ID == udpIOState) {
            FBCDevice.reset();
            FBCDevice = std::make_unique<TBCDevice>(this);
            try {
                FIOState = FBCDevice->FromBinaryBuffer(Payload, uint32_t(PayloadSize), &Bo_ns::DeviceDataVersion);
            } catch (const std::exception& Error) {
                DecodeLine("MsgV6 IO state error", Platform::Format(u"TUDPMsgV6::Decode - IO state: %s",
                                                                    UnicodeString::FromUtf8(Error.what())));
                FIOState = Bo_ns::bfrFirstError;
            }
            if (FIOState >= Bo_ns::bfrFirstError) {
                DecodeLine("MsgV6 IO state not read",
                           Platform::Format(u"TUDPMsgV6::Decode - IO state not read(%d), payload size(%u)",
                                            int(FIOState), unsigned(PayloadSize)));
                ClearDecoded();
            }
        } else if (ID >= udpRoutingFirst && ID <= udpRoutingLast) {
            FBCRouting.reset();
            if (PayloadSize < TBCRouting::HeaderSize) {
                LogTooShort("routing", PayloadSize);
                return;
            }
            FBCRouting = std::make_unique<TBCRouting>(this);
            if (!FBCRouting->FillFromPayload(Payload, PayloadSize))
                LogTooShort("routing", PayloadSize);
        } else if (ID == udpLogicFirstRange || ID == udpLogicSecondRange) {
            FBCLogic.reset();
            if (PayloadSize < TBCLogic::HeaderSize) {
                LogTooShort("logic", PayloadSize);
                return;
            }
            FBCLogic = std::make_unique<TBCLogic>(this, ID == udpLogicFirstRange ? 0 : 2000);
            FBCLogic->FillFromPayload(Payload, PayloadSize);
        } else {
            FCANBlock = std::make_unique<VAQCANBlock>();
            FCANBlock->ID = ID;
            FCANBlock->Len = uint8_t(std::min<size_t>(PayloadSize, 255));
            std::memcpy(FCANBlock->Data, Payload, FCANBlock->Len);
        }
        return;
    }
    // The conversion works on a copy: the stored datagram stays as received.
    uint8_t Converted[ConvertedBytes];
    const size_t CopySize = std::min(Size, ConvertedBytes);
    std::memcpy(Converted, Bytes, CopySize);
    SwapToHostOrder(Converted, CopySize);
    if (ID == udpAnnouncement) {
        FBCDevice.reset();
        if (Size < TBCDevice::AnnouncementSize) {
            LogTooShort("announcement", Size);
            return;
        }
        FBCDevice = std::make_unique<TBCDevice>(this);
        FBCDevice->FillFromAnnouncement(Converted, CopySize);
        return;
    }
    if (Size < 14)
        LogTooShort("message", Size);
    FCANBlock = std::make_unique<VAQCANBlock>();
    FCANBlock->ID = ID;
    FCANBlock->Len = uint8_t(std::min<size_t>(Size, 255));
    std::memcpy(FCANBlock->Data, Converted, FCANBlock->Len);
}

IBCLogic* TUDPMsgV6::GetBCLogic() {
    Decode();
    return FBCLogic.get();
}

IBCDevice* TUDPMsgV6::GetBCDevice() {
    if (!FBCDevice)
        Decode();
    if (FBCDevice && FromPort == MarkedPort) {
        FBCDevice->SetPortFlag(1);
        FBCDevice->SetPortValue(-1);
    }
    return FBCDevice.get();
}

TBCRouting* TUDPMsgV6::GetBCRouting() {
    Decode();
    return FBCRouting.get();
}

TVAQCANBlock* TUDPMsgV6::GetCANBlock() {
    Decode();
    return FCANBlock.get();
}

UnicodeString TUDPMsgV6::GetText(bool WithData) {
    Bo_ns::TVAQMemoryStream* Stream = GetStream();
    const int64_t Size = Stream->Size();
    UnicodeString Text = Platform::Format(u"0x%08X %3d ", GetUDPID(), int(Size - 4));
    if (!WithData || Size <= 4)
        return WithData ? Text + u"{}" : Text;
    const auto* Bytes = static_cast<const uint8_t*>(Stream->Memory());
    Text.reserve(Text.size() + size_t(Size - 4) * 4 + 2);
    for (int64_t i = 4; i < Size; ++i) {
        AppendHexByte(Text, Bytes[i]);
        Text.push_back(u' ');
    }
    Text.push_back(u'{');
    for (int64_t i = 4; i < Size; ++i)
        Text.push_back(ShownChar(Bytes[i]));
    Text.push_back(u'}');
    return Text;
}

UnicodeString TUDPMsgV6::Describe() {
    UnicodeString Text = GetText(false) + Platform::Format(u", IOState(%i)", int(FIOState));
    for (int Round = 0; Round < 2; ++Round) {
        if (FBCDevice)
            return Text + Platform::Format(u", BCDevice: %s", FBCDevice->GetDescription());
        if (FCANBlock)
            return Text + Platform::Format(u", CANBlock: %s", CANBlockToText(*FCANBlock));
        if (FBCRouting)
            return Text + Platform::Format(u", BCRouting-PID(%s)", PIDToText(FBCRouting->PID));
        if (FBCLogic)
            return Text + Platform::Format(u", BCRouting-PID(%s)", PIDToText(FBCLogic->PID));
        if (Round == 0)
            Decode();
    }
    return Text + u", UDPID-Unknown!";
}

// ---- TUDPMsgsV6

TUDPMsgsV6::TUDPMsgsV6(Bo_ns::IBlockObject* Parent, uint32_t ID, const char16_t* ContainerName, uint16_t BlockFlags)
    : TBaseObjectVector<TUDPMsgV6>(&TUDPMsgV6::ClassID, Parent, ID, ContainerName, BlockFlags) {}

TUDPMsgsV6::~TUDPMsgsV6() = default;

} // namespace Vaqcslib_ns
