// The communication server's byte arrays and strings taken apart: record lists, single records, strings.
#include "VAQCSLib/ServerBytes.h"

#include "VAQCSLib/CANBlock.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <algorithm>
#include <cstring>

namespace Vaqcslib_ns {

bool VariantToUDPMsgs(std::span<const uint8_t> Bytes, std::vector<TUDPMsg>& List) {
    List.clear();
    if (Bytes.size() < 4) {
        VAQLog(0x8003, u"VariantToUDPMsgs - array too short(%u)", unsigned(Bytes.size()));
        return false;
    }
    const size_t RecordSize = ReadBE16(Bytes.data());
    if (RecordSize == 0) {
        VAQLog(0x8003, u"VariantToUDPMsgs - record size 0, array size(%u)", unsigned(Bytes.size()));
        return false;
    }
    const size_t Count = (Bytes.size() - 4) / RecordSize;
    List.resize(Count);
    const size_t Copied = std::min(RecordSize, TUDPMsg::Size);
    for (size_t i = 0; i < Count; ++i)
        std::memcpy(List[i].Data, Bytes.data() + 4 + i * RecordSize, Copied);
    return true;
}

bool VariantToUDPMsg(std::span<const uint8_t> Bytes, TUDPMsg& Record) {
    Record = TUDPMsg{};
    if (!Bytes.empty())
        std::memcpy(Record.Data, Bytes.data(), std::min(Bytes.size(), TUDPMsg::Size));
    return true;
}

bool GetVariantString(char16_t* Buffer, int32_t& Length, const UnicodeString* Text) {
    if (Text == nullptr)
        return false;
    const int64_t TextLength = int64_t(Text->size());
    if (Buffer == nullptr) {
        Length = int32_t(std::min<int64_t>(TextLength, INT32_MAX));
        return true;
    }
    const int64_t Copied = std::min<int64_t>(int64_t(Length) - 1, TextLength);
    if (Copied < 0)
        return false;
    std::copy_n(Text->data(), size_t(Copied), Buffer);
    Buffer[Copied] = 0;
    return true;
}

bool ClearVariantString(UnicodeString* Text) {
    if (Text == nullptr)
        return false;
    Text->clear();
    return true;
}

} // namespace Vaqcslib_ns
