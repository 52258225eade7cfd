// Writes the seeds of the device-protocol fuzz target: datagrams of every kind, an IO-state payload from the
// project's own writer, a three-message list and broadcast arrays. Run by hand: fuzz_udpmsgv6_seeds <folder>.
#include "Platform/Streams.h"
#include "VAQCSLib/BCDevice.h"
#include "VAQCSLib/CSTypesReg.h"
#include "VAQCSLib/UDPMsgV6.h"
#include "VAQData/Filters/StreamHeader.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace Vaqcslib_ns;
using TBytes = std::vector<uint8_t>;

namespace {

TBytes StreamBytes(Platform::TMemoryStream& Stream) {
    TBytes Bytes(size_t(Stream.Size()));
    Stream.SetPosition(0);
    if (!Bytes.empty())
        Stream.ReadBuffer(Bytes.data(), int64_t(Bytes.size()));
    return Bytes;
}

void Save(const std::filesystem::path& Folder, const std::string& Name, uint8_t Mode, const TBytes& Bytes) {
    std::ofstream Out(Folder / Name, std::ios::binary);
    Out.put(char(Mode));
    Out.write(reinterpret_cast<const char*>(Bytes.data()), std::streamsize(Bytes.size()));
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_udpmsgv6_seeds <folder>\n");
        return 2;
    }
    RegisterCSTypes();
    const std::filesystem::path Folder = argv[1];
    std::filesystem::create_directories(Folder);
    const TBytes Announcement = {0x06, 0x06, 0x19, 0x99, 0x00, 0x0A, 0x0B, 0x0C, 0x00, 0x00, 0x00, 0x05, 0x41, 0x43,
                                 0x00, 0x44, 0x00, 0x00, 0x00, 0x10, 'D',  'E',  'S',  'K',  '1',  0,    0,    0,
                                 0,    0,    0x00, 0x02, 0x00, 0x01, 0x02, 0x03, 0x00, 0x04, 0x05, 0x06};
    const TBytes Routing = {0xFE, 0x10, 0x01, 0x00, 0x00, 0x00, 0x41, 0x43, 0x07, 0x02, 0x00, 0x00, 0x00,
                            0x01, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x04};
    const TBytes Logic = {0xFE, 0x06, 0x20, 0x24, 0x00, 0x00, 0x41, 0x43, 0x03, 0x0A, 0xFF};
    const TBytes Status = {0xFE, 0x00, 0x00, 0x02, 0x00, 0x02, 0x00, 0x00, 0x01, 0x2C};
    const TBytes Other = {0x12, 0x34, 0x56, 0x78, 0x00, 0x00, 0x00, 0x01, 0x08, 0x09,
                          0xAA, 0xBB, 0xCC, 0xDD, 0x0E, 0x0F, 0x10, 0x11, 0x12, 0x13};
    Save(Folder, "announcement", 0, Announcement);
    Save(Folder, "routing", 0, Routing);
    Save(Folder, "logic", 0, Logic);
    Save(Folder, "status", 0, Status);
    Save(Folder, "other", 0, Other);
    Save(Folder, "short", 0, {0xFE, 0x00, 0x00});

    TBCDevice Device(nullptr);
    Device.MAC = 0xABCDEF;
    Device.DID = 9;
    Device.PID = 0x41424344;
    Device.DeviceName().SetText(u"IO");
    Platform::TMemoryStream DeviceStream;
    Device.ToBinaryStream(&DeviceStream, false, &Bo_ns::DeviceDataVersion);
    TBytes IOState = {0xFE, 0x06, 0x20, 0x05};
    const TBytes Payload = StreamBytes(DeviceStream);
    IOState.insert(IOState.end(), Payload.begin(), Payload.end());
    Save(Folder, "iostate", 0, IOState);

    TUDPMsgsV6 List;
    for (const TBytes* Bytes : {&Announcement, &Routing, &Logic}) {
        TUDPMsgV6* Msg = List.AddTyped();
        Msg->SetDatagram(Bytes->data(), Bytes->size());
        Msg->FromIP = 0x0A000001;
        Msg->FromPort = 2009;
    }
    Platform::TMemoryStream ListStream;
    List.ToBinaryStream(&ListStream, false, &Bo_ns::DeviceDataVersion);
    Save(Folder, "list", 1, StreamBytes(ListStream));

    TBytes Broadcast = {0x00, 0x14, 0x00, 0x00};
    for (int i = 0; i < 43; ++i)
        Broadcast.push_back(uint8_t(i));
    Save(Folder, "broadcast", 2, Broadcast);
    Save(Folder, "broadcast_zero", 2, {0x00, 0x00, 0x00, 0x00, 1, 2, 3});
    return 0;
}
