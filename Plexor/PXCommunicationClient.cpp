// The program's port to the communication-server client: each operation handed to the client under its name.
#include "Plexor/PXCommunicationClient.h"

#include "VAQCSLib/UDPMsgV6.h"
#include "VAQClientComponent/CSClient.h"

#include <utility>

namespace Plexor_ns {

void TPXCommunicationClient::SetDialogCaption(const UnicodeString& Caption) {
    FClient.DialogCaption = Caption;
}

int32_t TPXCommunicationClient::SelectDevice(Vaqcslib_ns::TDeviceAddr& Address, int32_t Flags) {
    return FClient.ShowConnectionDialog(Address, Flags != 0);
}

void TPXCommunicationClient::SetEnabled(bool Enabled) {
    FClient.Enabled = Enabled;
}

void TPXCommunicationClient::CloseConnection() {
    FClient.CloseConnection();
}

bool TPXCommunicationClient::ReadDeviceAnnouncement(int32_t& DeviceID, UnicodeString& ProjectID, int32_t& DeviceType) {
    Vaqcslib_ns::TUDPMsgV6 Msg;
    if (!FClient.ReadDeviceAnnouncement(Msg))
        return false;
    Vaqcslib_ns::IBCDevice* Device = Msg.GetBCDevice();
    if (Device == nullptr)
        return false;
    DeviceID = Device->GetDID();
    ProjectID = Device->GetPIDText();
    DeviceType = Device->GetDeviceType();
    return true;
}

bool TPXCommunicationClient::RequestBlock(const Vaqcslib_ns::TVAQCANBlock& Request, Vaqcslib_ns::TVAQCANBlock& Reply,
                                          uint32_t IDMask, int32_t TimeoutMs, uint32_t Flags) {
    return FClient.RequestBlock(Request, Reply, int32_t(IDMask), 0, 0, 0, TimeoutMs, Flags);
}

uint32_t TPXCommunicationClient::SendNamedData(Platform::TStream& Stream, const UnicodeString& Name) {
    return FClient.SendNamedData(Stream, Name);
}

uint32_t TPXCommunicationClient::ReceiveNamedData(Platform::TStream& Stream, const UnicodeString& Name) {
    return FClient.ReceiveNamedData(Stream, Name);
}

void TPXCommunicationClient::SetTransferActive(bool Active) {
    FClient.TransferActive = Active;
}

bool TPXCommunicationClient::IsTransferActive() {
    return FClient.TransferActive;
}

void TPXCommunicationClient::SetStatus(uint32_t Status) {
    FClient.StatusWord = Status;
}

UnicodeString TPXCommunicationClient::GetLastErrorText() {
    return FClient.LastErrorText;
}

uint32_t TPXCommunicationClient::GetMACAddress() {
    return FClient.DeviceMAC;
}

void TPXCommunicationClient::SetProgressHandler(std::function<void(int32_t A, int32_t B, int32_t C)> Handler) {
    FClient.DCCProgress = std::move(Handler);
}

} // namespace Plexor_ns
