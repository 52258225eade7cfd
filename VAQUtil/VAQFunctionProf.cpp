// Timing record of an operation, reported on the log engine under the profiling category.
#include "VAQUtil/VAQFunctionProf.h"

#include "Platform/DebugOutput.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <malloc.h>

namespace Vaqinfo_ns {

namespace {

int64_t HeapKilobytes() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<int64_t>((info.uordblks + info.hblkhd) / 1024);
}

} // namespace

TFunctionProf::TFunctionProf(const char16_t* name, uint32_t data, uint32_t value, bool enabled)
    : start_(InfoFormatter().GetTimeStampUs()),
      name_(name ? name : u""),
      data_(data),
      value_(value),
      enabled_(enabled) {}

void TFunctionProf::AddMark(const char16_t* text, bool heapWanted) {
    if (!enabled_)
        return;
    const int64_t now = InfoFormatter().GetTimeStampUs();
    if (count_ + 1 < 32) {
        marks_[count_] = {now, heapWanted ? HeapKilobytes() : 0, text ? text : u""};
        ++count_;
    }
}

TFunctionProf::~TFunctionProf() {
    TVAQInfoFormatter& log = InfoFormatter();
    if (!enabled_ || !(log.GetMessageFilter() & VAQ_CAT_PROFILING))
        return;
    const int64_t now = log.GetTimeStampUs();
    if (now < start_)
        return;
    try {
        UnicodeString line =
            value_ != 0 ? Platform::Format(u"%s(0x%08x -> 0x%08x):%6lldus|", name_, data_, value_, now - start_)
                        : Platform::Format(u"%s:%6lldus|", name_, now - start_);
        int64_t previous = start_;
        for (uint32_t i = 0; i < count_; ++i) {
            const TMark& m = marks_[i];
            if (m.heapKB != 0)
                line += Platform::Format(u" %s:%6lldus %lldK Heap,", m.text, m.time - previous, m.heapKB);
            else
                line += Platform::Format(u" %s:%6lldus,", m.text, m.time - previous);
            previous = m.time;
        }
        log.Output(VAQ_CAT_PROFILING | VAQ_LVL_INFO, line);
    } catch (...) {
        // A destructor must not throw: say that the report is lost.
        Platform::OutputDebugString(u"TFunctionProf:: Error while writing the report!");
    }
}

} // namespace Vaqinfo_ns
