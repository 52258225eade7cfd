// The communication-server client: server selection, status with the one automatic reconnect, the reads of
// messages and broadcasts, the location, the category filter, the announcement request and the dialog's frame.
#include "VAQClientComponent/CSClient.h"

#include "Platform/DateTime.h"
#include "Platform/Format.h"
#include "Platform/Streams.h"
#include "VAQCSLib/UDPMsgV6.h"
#include "VAQClientComponent/DeviceInfos.h"
#include "VAQData/Filters/StreamHeader.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <atomic>
#include <exception>
#include <utility>

namespace VaqNetDevice_ns {

using namespace Vaqcslib_ns;

namespace {

// Whether the not-responding warning is on screen, for every client of the process.
std::atomic<bool> CSWarningOnScreen{false};

constexpr const char16_t* CSNotAvailableText = u"Communication server not available";

} // namespace

TVAQCommunicationClient::TVAQCommunicationClient(std::shared_ptr<ICSServerFactory> Factory,
                                                 std::shared_ptr<ICSProvisioner> Provisioner)
    : FFactory(Factory ? std::move(Factory) : std::make_shared<TCSUnavailableFactory>()),
      FProvisioner(Provisioner ? std::move(Provisioner) : std::make_shared<TCSUnsupportedProvisioner>()) {
    RegisterDeviceMessages();
    FStatusTexts = {
        {dcsCOMInitializationFailed, u"COM initialization failed"},
        {dcsDisconnected, u"Disconnected"},
        {dcsConnected, u"Connected"},
        {dcsReconnect, u"Reconnect"},
        {dcsInvalidCANBlock, u"Invalid CAN block"},
        {dcsCOMInterfaceBroken, u"COM interface broken"},
    };
}

TVAQCommunicationClient::~TVAQCommunicationClient() {
    FV5.reset();
    FV4.reset();
}

bool TVAQCommunicationClient::WarningShown() {
    return CSWarningOnScreen.load();
}

uint32_t TVAQCommunicationClient::Ticks() const {
    return FTicks ? FTicks() : uint32_t(Platform::GetTickCount64());
}

UnicodeString TVAQCommunicationClient::StatusName(int32_t Status) {
    switch (Status) {
    case dcsCOMInitializationFailed:
        return u"dcsCOMInitializationFailed";
    case dcsDisconnected:
        return u"dcsDisconnected";
    case dcsConnected:
        return u"dcsConnected";
    case dcsReconnect:
        return u"dcsReconnect";
    case dcsInvalidCANBlock:
        return u"dcsInvalidCANBlock";
    case dcsCOMInterfaceBroken:
        return u"dcsCOMInterfaceBroken";
    default:
        return Platform::Format(u"UNKONWN VAQClientStatus(%i)", Status);
    }
}

UnicodeString TVAQCommunicationClient::GetStatusText() const {
    const auto Found = FStatusTexts.find(FStatus);
    return Found != FStatusTexts.end() ? Found->second : UnicodeString();
}

int32_t TVAQCommunicationClient::CreateV4() {
    FV4.reset();
    int32_t Result = FFactory->CreateLocalV4(csContextAll, FV4);
    if (Result == csInvalidArg) {
        FV4.reset();
        Result = FFactory->CreateLocalV4(csContextLocal, FV4);
    }
    if (Result < 0)
        FV4.reset();
    return Result;
}

int32_t TVAQCommunicationClient::CreateV5() {
    FV5.reset();
    int32_t Result = FFactory->CreateLocalV5(csContextAll, FV5);
    if (Result == csInvalidArg) {
        FV5.reset();
        Result = FFactory->CreateLocalV5(csContextLocal, FV5);
    }
    if (Result < 0)
        FV5.reset();
    return Result;
}

void TVAQCommunicationClient::SetServerName(const UnicodeString& Name) {
    if (Name == FServerName)
        return;
    FServerName = Name;
    if (Name.empty() || Options.count(dcoRemoteServerAllowed) == 0) {
        DisconnectServer();
        if (CreateV5() < 0) {
            FV5.reset();
            SetStatus(dcsCOMInitializationFailed);
        }
        return;
    }
    DisconnectServer();
    const int32_t Result = FFactory->CreateRemoteV5(Name, FV5);
    if (Result < 0 || FV5 == nullptr) {
        VAQLog(0x8003, u"VAQCC(0x%08x)::SetServerName - remote server(%s) not reached, result(0x%08x)", uintptr_t(this),
               Name, uint32_t(Result));
        DisconnectServer();
        SetStatus(dcsCOMInitializationFailed);
        SetServerName(UnicodeString());
    }
}

void TVAQCommunicationClient::DisconnectServer() {
    Vaqinfo_ns::TVAQFI Trace(u"TVAQCommunicationClient::DisconnectServer");
    if (FV5 != nullptr) {
        BeforeReleaseServer();
        FV5.reset();
    }
    FV4.reset();
}

void TVAQCommunicationClient::SetStatus(TVAQClientStatus Status) {
    Vaqinfo_ns::TVAQFI Trace(u"TVAQCommunicationClient::SetStatus");
    if (Status != dcsCOMInterfaceBroken) {
        if (Status != FStatus) {
            FStatus = Status;
            if (OnStatusChange)
                OnStatusChange(*this);
        }
        return;
    }
    // A server that keeps failing must not make every call reconnect: one automatic reconnect per spacing.
    const uint32_t Now = Ticks();
    const bool Spaced = !FReconnected || uint32_t(Now - FLastReconnect) >= CSReconnectSpacingMs;
    if (FReconnectCount <= 0 && Spaced) {
        FReconnectCount = 1;
        FReconnected = true;
        FLastReconnect = Now;
        DisconnectServer();
        VAQLog(0x8005, u"VAQCC(0x%08x)::SetStatus - retry to connect server.", uintptr_t(this));
        ConnectServer();
        return;
    }
    FReconnectCount = 1;
    FStatus = Status;
    if (OnStatusChange)
        OnStatusChange(*this);
    if (NotRespondingInterval != 0 && uint32_t(Now - FLastWarning) > NotRespondingInterval)
        ShowNotResponding();
}

void TVAQCommunicationClient::ShowNotResponding() {
    bool Expected = false;
    if (!CSWarningOnScreen.compare_exchange_strong(Expected, true))
        return;
    try {
        Vaqinfo_ns::InfoFormatter().ShowMessageID(0xA1010003, u"O");
    } catch (...) {
        CSWarningOnScreen.store(false);
        throw;
    }
    CSWarningOnScreen.store(false);
    FLastWarning = Ticks();
}

bool TVAQCommunicationClient::CanCall() const noexcept {
    return FStatus != dcsCOMInitializationFailed && FV5 != nullptr;
}

bool TVAQCommunicationClient::Accept(const TCSReply& Reply) {
    if (Reply.Result < 0)
        SetStatus(dcsCOMInterfaceBroken);
    return Reply.Result == csOK && Reply.State == 0;
}

bool TVAQCommunicationClient::ReadUDPMsg(TUDPMsg& Msg) {
    if (!CanCall())
        return false;
    std::shared_ptr<ICSServerV5> Server = FV5;
    const TCSReply Reply = Server->ReadUDPMsg(FHandle);
    if (!Accept(Reply))
        return false;
    return VariantToUDPMsg(Reply.Bytes, Msg);
}

bool TVAQCommunicationClient::ReadUDPBroadCasts(std::vector<TUDPMsg>& List) {
    if (!CanCall())
        return false;
    std::shared_ptr<ICSServerV5> Server = FV5;
    const TCSReply Reply = Server->ReadUDPBroadCasts(0);
    if (!Accept(Reply))
        return false;
    // An array too short for its header, or a record size of 0, gives an empty list.
    return VariantToUDPMsgs(Reply.Bytes, List);
}

namespace {

// Reads a block object from the bytes of a server reply; false when they do not read.
bool CSReadBlockObject(Bo_ns::TBlockObject& Object, const std::vector<uint8_t>& Bytes) {
    try {
        Platform::TMemoryStream Stream;
        if (!Bytes.empty())
            Stream.WriteBuffer(Bytes.data(), int64_t(Bytes.size()));
        Stream.SetPosition(0);
        return Object.DoStreamIO(&Stream, false, &Bo_ns::DeviceDataVersion, 0);
    } catch (const std::exception& Error) {
        VAQLog(0x8003, u"VAQCC: server data do not read: %s", UnicodeString::FromUtf8(Error.what()));
        return false;
    }
}

} // namespace

bool TVAQCommunicationClient::ReadUDPMsgV6(TUDPMsgV6& Msg) {
    if (!CanCall())
        return false;
    std::shared_ptr<ICSServerV5> Server = FV5;
    const TCSReply Reply = Server->ReadUDPMsgV6(FHandle);
    if (Reply.Result < 0)
        Vaqinfo_ns::InfoFormatter().PrintWin32ErrorText(0x102, uint32_t(Reply.Result));
    if (!Accept(Reply))
        return false;
    return CSReadBlockObject(Msg, Reply.Bytes);
}

bool TVAQCommunicationClient::ReadUDPBroadCastsV6(TUDPMsgsV6& List) {
    if (!CanCall())
        return false;
    std::shared_ptr<ICSServerV5> Server = FV5;
    const TCSReply Reply = Server->ReadUDPBroadCastsV6(0);
    if (!Accept(Reply)) {
        const UnicodeString StateName = Reply.State >= 0 && Reply.State < CSStatusNameCount
                                            ? UnicodeString(GetCSStatusName(Reply.State))
                                            : StatusName(Reply.State);
        VAQLog(0x8002,
               u"VAQCC(0x%08x)::ReadUDPBroadCastsV6 - failed, state-result(%s), result(%s), device connection "
               u"state(%s)!",
               uintptr_t(this), StateName, Reply.Result < 0 ? u"ERR" : u"OK", StatusName(FStatus));
        return false;
    }
    return CSReadBlockObject(List, Reply.Bytes);
}

bool TVAQCommunicationClient::GetServerLocation(UnicodeString& Location) {
    Vaqinfo_ns::TVAQFI Trace(u"TVAQCommunicationClient::GetServerLocation");
    if (!CanCall())
        return false;
    try {
        std::shared_ptr<ICSServerV5> Server = FV5;
        const TCSReply Reply = Server->CSCommand(csLocationRequest, FHandle);
        if (Reply.Result < 0)
            SetStatus(dcsCOMInterfaceBroken);
        if (Reply.Result != csOK || Reply.State != 0 || !Reply.HasText)
            return false;
        int32_t Length = 0;
        GetVariantString(nullptr, Length, &Reply.Text);
        std::u16string Buffer(size_t(Length) + 1, u'\0');
        Length += 1;
        if (!GetVariantString(Buffer.data(), Length, &Reply.Text))
            return false;
        Buffer.resize(Buffer.size() - 1);
        Location = UnicodeString(Buffer);
        return true;
    } catch (const std::exception& Error) {
        VAQLog(0x8002, u"VAQCC: location request failed: %s", UnicodeString::FromUtf8(Error.what()));
        return false;
    }
}

void TVAQCommunicationClient::SetCategoryDeviceTypes(TVAQConnectionCategory Category, std::set<TBCDeviceType> Types) {
    FCategoryDeviceTypes[Category] = std::move(Types);
}

bool TVAQCommunicationClient::IsDeviceTypeExcluded(TBCDeviceType Type) const {
    const auto Found = FCategoryDeviceTypes.find(FCategory);
    if (Found == FCategoryDeviceTypes.end() || Found->second.empty())
        return false;
    return Found->second.count(Type) == 0;
}

bool TVAQCommunicationClient::RequestAnnouncementV6(TUDPMsgV6& Msg) {
    VAQCANBlock Request;
    Request.Len = 0;
    Request.ID = 0x9A000004u;
    VAQCANBlock Answer;
    Answer.ID = 0x9A000004u;
    if (!RequestBlock(Request, Answer, -1, 0, 0, 0, -1, 0x30000))
        return false;
    Bo_ns::TVAQMemoryStream* Stream = Msg.GetStream();
    const int64_t Length = Answer.Len;
    Stream->SetSize(Length);
    Stream->SetPosition(0);
    const int64_t Written = Length > 0 ? Stream->Write(Answer.Data, Length) : 0;
    Msg.ClearDecoded();
    return Written == Length;
}

int32_t TVAQCommunicationClient::ShowConnectionDialog(TDeviceAddr& Address, bool TryLast) {
    if (FStatus == dcsCOMInitializationFailed)
        return 7;
    if (!FDialogFactory) {
        VAQLog(0x8003, u"VAQCC(0x%08x)::ShowConnectionDialog - no connection dialog available", uintptr_t(this));
        return 2;
    }
    std::unique_ptr<ICSConnectionDialog> Dialog = FDialogFactory(*this, ProtocolGeneration == 1);
    if (Dialog == nullptr)
        return 2;
    if (!DialogCaption.empty())
        Dialog->SetCaption(DialogCaption);
    if (!Dialog->SetDeviceAddr(Address) && TryLast)
        Dialog->SetDeviceAddr(LastDeviceAddr);
    const int32_t Result = Dialog->Execute();
    if (Result == 1) {
        Dialog->GetDeviceAddr(Address);
        LastDeviceAddr.Assign(Address);
    }
    return Result;
}

void TVAQCommunicationClient::CloseConnection() {}

bool TVAQCommunicationClient::ReadDeviceAnnouncement(TUDPMsgV6& Msg) {
    return RequestAnnouncementV6(Msg) && Msg.GetBCDevice() != nullptr;
}

bool TVAQCommunicationClient::RequestBlock(const TVAQCANBlock&, TVAQCANBlock&, int32_t, int32_t, int32_t, int32_t,
                                           int32_t, uint32_t) {
    LastErrorText = CSNotAvailableText;
    return false;
}

uint32_t TVAQCommunicationClient::SendNamedData(Platform::TStream&, const UnicodeString&) {
    LastErrorText = CSNotAvailableText;
    return CSNotAvailableMessage;
}

uint32_t TVAQCommunicationClient::ReceiveNamedData(Platform::TStream&, const UnicodeString&) {
    LastErrorText = CSNotAvailableText;
    return CSNotAvailableMessage;
}

} // namespace VaqNetDevice_ns
