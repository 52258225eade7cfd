// TMixerTimer: a timer of a virtual mixer, started, stopped and reset by three logic ids, with its mode and its
// stop-at-zero flag kept in one options word.
#pragma once

#include "VAQPXData/Base/PXXMLObject.h"
#include "VAQPXData/Intf/MixerIntf.h"

#include <cstdint>

namespace Pxd_ns {

// "TimerMode" is bits 0-2 of the options word, "StopAtZero" bit 3; the other bits are kept as set and
// stored with the word, which is all the stream carries of the two.
class TMixerTimer : public TPXXMLObject, public IMixerTimer {
public:
    static constexpr const char* ClassName = "Pxd_ns::TMixerTimer";
    static constexpr const char16_t* XMLClassKey = u"MixerTimer";

    explicit TMixerTimer(Bo_ns::IBlockObject* Parent);
    ~TMixerTimer() override;
    static Bo_ns::IVAQClass* Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo);

    // "Values": "Start", "Stop", "Reset", "Label" and "Options"; the XML class's properties are not streamed.
    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override;
    UnicodeString GetTypeTag() override { return u"Timer"; }

    IPXObject* AsPXObject() override { return this; }
    uint32_t GetOptions() const noexcept { return FOptions; }

private:
    uint32_t FOptions = 0;
};

} // namespace Pxd_ns
