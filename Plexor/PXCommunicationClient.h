// TPXCommunicationClient: the program's port to the client of the outside communication server, over the client
// itself. Nothing in the program makes one: the application's slot stays empty.
#pragma once

#include "Plexor/PX5AppIntf.h"

namespace VaqNetDevice_ns {
class TVAQCommunicationClient;
}

namespace Plexor_ns {

class TPXCommunicationClient : public IPXCommunicationClient {
public:
    // The client stays the caller's and outlives the port.
    explicit TPXCommunicationClient(VaqNetDevice_ns::TVAQCommunicationClient& Client) : FClient(Client) {}
    virtual ~TPXCommunicationClient() = default;

    void SetDialogCaption(const UnicodeString& Caption) override;
    int32_t SelectDevice(Vaqcslib_ns::TDeviceAddr& Address, int32_t Flags) override;
    void SetEnabled(bool Enabled) override;
    void CloseConnection() override;
    bool ReadDeviceAnnouncement(int32_t& DeviceID, UnicodeString& ProjectID, int32_t& DeviceType) override;
    bool RequestBlock(const Vaqcslib_ns::TVAQCANBlock& Request, Vaqcslib_ns::TVAQCANBlock& Reply, uint32_t IDMask,
                      int32_t TimeoutMs, uint32_t Flags) override;
    uint32_t SendNamedData(Platform::TStream& Stream, const UnicodeString& Name) override;
    uint32_t ReceiveNamedData(Platform::TStream& Stream, const UnicodeString& Name) override;
    void SetTransferActive(bool Active) override;
    bool IsTransferActive() override;
    void SetStatus(uint32_t Status) override;
    UnicodeString GetLastErrorText() override;
    uint32_t GetMACAddress() override;
    void SetProgressHandler(std::function<void(int32_t A, int32_t B, int32_t C)> Handler) override;

private:
    VaqNetDevice_ns::TVAQCommunicationClient& FClient;
};

} // namespace Plexor_ns
