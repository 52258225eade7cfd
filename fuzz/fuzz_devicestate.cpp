// Fuzz target of the devices' documents. The first byte picks the reader: the state summary read into a device
// record (also checked key by key), an item path through a versions document, a login reply read into a login
// record, mDNS TXT entries (lines "key=value") applied to a record, or the data of a configuration-state reply
// (at most 256 bytes, as a CAN block carries); the rest is the bytes. Each gives a record, a status or a logged skip,
// never a crash or an escaping exception, and reads the same twice.
#include "VAQClientComponent/DeviceDocuments.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>

using namespace VaqNetDevice_ns;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    if (Size == 0)
        return 0;
    const std::string Bytes(reinterpret_cast<const char*>(Data) + 1, Size - 1);
    try {
        switch (Data[0] % 5) {
        case 0: {
            TVAQDeviceInfo First, Second;
            const bool Read = ApplyDeviceCfgInfo(First, Bytes);
            if (Read != ApplyDeviceCfgInfo(Second, Bytes) || First.GetTSConfig() != Second.GetTSConfig() ||
                First.GetDeviceName() != Second.GetDeviceName() || First.GetCRC1() != Second.GetCRC1())
                std::abort();
            // The checked reading takes the same values and has lines only for a document it read.
            TVAQDeviceInfo Checked;
            UnicodeString Invalid;
            if (ReadDeviceCfgInfo(Checked, Bytes, Invalid) != Read || !(Checked == First) ||
                (!Read && !Invalid.empty()))
                std::abort();
            break;
        }
        case 4: {
            const auto* Reply = reinterpret_cast<const uint8_t*>(Bytes.data());
            const size_t Count = std::min<size_t>(Bytes.size(), 256);
            TVAQDeviceInfo Info;
            Info.SetTSResources(5);
            const bool Read = ApplyDeviceCfgReply(Info, Reply, Count);
            // A reply too short to be read leaves the record; a short one gives -1, a full one the value it
            // carries in bytes 10-13 (which may be -1 too).
            const int32_t Resources = !Read        ? 5
                                      : Count < 14 ? -1
                                                   : int32_t(uint32_t(Reply[10]) << 24 | uint32_t(Reply[11]) << 16 |
                                                             uint32_t(Reply[12]) << 8 | uint32_t(Reply[13]));
            if (Read != (Count >= 6) || Info.GetTSResources() != Resources || Info.IsCRCReported(3) != (Count >= 26))
                std::abort();
            break;
        }
        case 1: {
            // The path is the text up to the first newline, the document the rest.
            const size_t Newline = Bytes.find('\n');
            const std::string Path = Bytes.substr(0, Newline);
            TVAQDeviceInfo Info;
            Info.SetVersionsDocument(Newline == std::string::npos ? std::string() : Bytes.substr(Newline + 1));
            if (Info.GetVersionsItemValue(UnicodeString::FromAnsi(Path)) !=
                Info.GetVersionsItemValue(UnicodeString::FromAnsi(Path)))
                std::abort();
            break;
        }
        case 3: {
            // One entry per line: the key up to the first '=', the value after it.
            std::map<UnicodeString, UnicodeString> Txt;
            size_t Start = 0;
            while (Start < Bytes.size()) {
                size_t End = Bytes.find('\n', Start);
                if (End == std::string::npos)
                    End = Bytes.size();
                const std::string Line = Bytes.substr(Start, End - Start);
                const size_t Equal = Line.find('=');
                Txt[UnicodeString::FromAnsi(Line.substr(0, Equal))] =
                    Equal == std::string::npos ? UnicodeString() : UnicodeString::FromAnsi(Line.substr(Equal + 1));
                Start = End + 1;
            }
            TVAQDeviceInfo First, Second;
            if (ApplyMdnsTxt(First, Txt) != ApplyMdnsTxt(Second, Txt) ||
                First.GetDeviceType() != Second.GetDeviceType() || First.GetTSConfig() != Second.GetTSConfig() ||
                First.GetProjectID() != Second.GetProjectID())
                std::abort();
            break;
        }
        default: {
            TVAQNet_AuthInfo First, Second;
            const TLoginReply Reply = ReadLoginReply(Bytes, int32_t(Bytes.size()), First);
            if (Reply != ReadLoginReply(Bytes, int32_t(Bytes.size()), Second) ||
                First.GetStatus() != Second.GetStatus() || First.GetToken() != Second.GetToken() ||
                (Reply == TLoginReply::NotJson && First.GetStatus() != asReplyNotJson))
                std::abort();
            break;
        }
        }
    } catch (...) {
        std::abort();
    }
    return 0;
}
