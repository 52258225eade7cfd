// Result messages: TVAQResultInfo, one finding about one object (operation code, severity, text, time), and its interface.
#pragma once

#include "Platform/UnicodeString.h"
#include "VAQData/Core/VAQClassInfo.h"

#include <cstdint>
#include <functional>

namespace Bo_ns {

inline constexpr TVAQClassID ClassID_TVAQResultInfo{0x885DBAE8, 0x8A24, 0x4FDB,
                                                    {0x88, 0x49, 0xCD, 0xAE, 0x08, 0x0C, 0x2F, 0xEF}};

// Operation codes of a finding (SetDataOpType). Other values are free for new producers.
enum : int32_t {
    rioNotSet = -1,
    rioDataFix = 0,          // a correction of the data-fix pass
    rioDeviceData = 1,       // a correction made while device data are verified
    rioUpgradeNote = 2,      // a note of a data upgrade (data moved)
    rioUpgradeProblem = 4,   // a problem of a data upgrade that the user must resolve
};

// Severities on the scale of the log engine's levels; these are the ones producers use.
enum : uint8_t {
    risError = 2,    // a problem the user must resolve
    risWarning = 3,  // an automatic correction or a correction that failed
    risInfo = 4,     // a note
};

class IVAQResultInfo;

// Computes the display text of a message once (see GetText).
using TResultTextCallback = std::function<UnicodeString(IVAQResultInfo*)>;

// One finding about one object.
class IVAQResultInfo {
public:
    // True when the code differs from the stored one.
    virtual bool SetDataOpType(int32_t Code) = 0;
    virtual int32_t GetDataOpType() = 0;
    // Stores severity and text (cut to the message's capacity); always true.
    virtual bool SetMessage(uint8_t Severity, const UnicodeString& Text) = 0;
    // Without a callback the message text. With one: while the kept description is empty, the
    // callback computes it; the description is answered.
    virtual UnicodeString GetText(const TResultTextCallback* Callback) = 0;
    virtual uint8_t& GetSeverity() = 0;
    // Seconds since 1970-01-01 00:00 UTC.
    virtual uint32_t& GetTimeStamp() = 0;

protected:
    ~IVAQResultInfo() = default;
};

// A result message. A fresh one has no operation code (-1), severity 0, the placeholder text and
// the time of its construction.
class TVAQResultInfo : public IVAQClass, public IVAQResultInfo {
public:
    // Capacity of the message text in characters.
    static constexpr size_t MaxMessageLength = 1024;

    TVAQResultInfo();
    ~TVAQResultInfo() override;
    TVAQResultInfo(const TVAQResultInfo&) = delete;
    TVAQResultInfo& operator=(const TVAQResultInfo&) = delete;

    bool SetDataOpType(int32_t Code) override;
    int32_t GetDataOpType() override { return FDataOpType; }
    bool SetMessage(uint8_t Severity, const UnicodeString& Text) override;
    UnicodeString GetText(const TResultTextCallback* Callback) override;
    uint8_t& GetSeverity() override { return FSeverity; }
    uint32_t& GetTimeStamp() override { return FTimeStamp; }

private:
    int32_t FDataOpType = rioNotSet;
    UnicodeString FMessage;
    UnicodeString FDescription;  // computed by a caller's callback, kept
    uint32_t FTimeStamp;
    uint8_t FSeverity = 0;
};

} // namespace Bo_ns
