// The datagram handlers: every received datagram is one message, with or without the interface it arrived on.
#pragma once

#include "VAQNetLib/ProtocolBase.h"

namespace Vaqnetlib_ns {

class TVAQProtoRaw : public TVAQProtocolBase {
public:
    static constexpr size_t MaxDatagram = 32768;

    explicit TVAQProtoRaw(TVAQCommBase* Comm);
    UnicodeString GetName() override { return u"VAQProto_Raw"; }
    // One datagram (an empty one too) into the current item with its sender; one over 32768 bytes is dropped.
    int32_t ReceiveData(int Socket) override;
    int32_t GetSocketOption(int32_t Option) override;

protected:
    const char16_t* ClassName() const override { return u"Vaqnetlib_ns::TVAQProtoRaw"; }
};

// Also records the index of the interface each datagram arrived on.
class TVAQProtoRawEx : public TVAQProtoRaw {
public:
    explicit TVAQProtoRawEx(TVAQCommBase* Comm);
    UnicodeString GetName() override { return u"VAQProto_RawEx"; }
    int32_t ReceiveData(int Socket) override;
    // Packet information on: the arrival interface comes with it.
    int32_t GetSocketOption(int32_t Option) override;

protected:
    const char16_t* ClassName() const override { return u"Vaqnetlib_ns::TVAQProtoRawEx"; }
};

// The socket options of the device handlers, alike but for TCP no-delay; an unknown option logs with the caller's
// names and answers 0.
int32_t DeviceSocketOption(TVAQProtocolBase& Handler, int32_t Option, int32_t NoDelay, const char16_t* Caller,
                           const char16_t* ClassName);

} // namespace Vaqnetlib_ns
