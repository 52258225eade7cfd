// The shared presentations of project properties: how a stored number is shown as text (time stamps, ids by their
// names, scaled numbers with units, fixed text tables, hardware value lists, IPv4 addresses) and how an IPv4 address
// is read back.
#pragma once

#include "Platform/UnicodeString.h"

#include <cstdint>
#include <ctime>
#include <optional>
#include <string_view>

namespace Bo_ns {
class tpres;
class TVAQPropertyData;
} // namespace Bo_ns

namespace Pxd_ns {

class IPXObject;

// The number a property value stands for: an integer, an item-id reference's number or an id value; 0 for
// another object.
uint32_t PropertyNumberOf(const Bo_ns::TVAQPropertyData& Value);

// The display texts of id values, given by the subsystems that own those ids. Each answers false
// when the value refers to no object.
class IIDValueTexts {
public:
    virtual bool GetLogicIDText(IPXObject* Owner, uint32_t Value, UnicodeString& Text) = 0;
    virtual bool GetAudioIDText(IPXObject* Owner, uint32_t Value, UnicodeString& Text) = 0;
    virtual bool GetPotIDText(IPXObject* Owner, uint32_t Value, UnicodeString& Text) = 0;

protected:
    ~IIDValueTexts() = default;
};
// Set once by their owner; null (the default) shows id values as decimal numbers.
void SetIDValueTexts(IIDValueTexts* Texts) noexcept;
IIDValueTexts* GetIDValueTexts() noexcept;

// The presentations: process-wide, built at program start and never changed.
Bo_ns::tpres* PresTimestamp();
Bo_ns::tpres* PresLogicID();
Bo_ns::tpres* PresLogicIDDefault();
Bo_ns::tpres* PresAudioID();
Bo_ns::tpres* PresPotID();
Bo_ns::tpres* PresIOPDither();
Bo_ns::tpres* PresIOPGPI();
Bo_ns::tpres* PresIOPDM();
Bo_ns::tpres* PresIOPOM();
Bo_ns::tpres* PresSyncFreq();
Bo_ns::tpres* PresSyncSource0();
Bo_ns::tpres* PresSyncSource1();
Bo_ns::tpres* PresDisplayLineModesEnc();
Bo_ns::tpres* PresDisplayLayerTextList();
Bo_ns::tpres* PresDisplayEncoders();
Bo_ns::tpres* PresHistoryTime();
Bo_ns::tpres* PresTenthSeconds();
// The equal one of the level detectors.
Bo_ns::tpres* PresTenthSeconds2();
Bo_ns::tpres* PresHalfDB();
Bo_ns::tpres* PresTenth();
Bo_ns::tpres* PresHundredthSeconds();
Bo_ns::tpres* PresMilliseconds();
Bo_ns::tpres* PresLevelDetectThreshold();
Bo_ns::tpres* PresDSPPluginFunction();
Bo_ns::tpres* PresOffOn();
Bo_ns::tpres* PresLowHigh();
Bo_ns::tpres* PresDimLevel();
Bo_ns::tpres* PresIPAddress();
Bo_ns::tpres* PresIPAddressEdit();
Bo_ns::tpres* PresUnitDB();

// The text of seconds since 1970 in local time, in the C library's fixed English form
// ("Fri Jan  2 00:00:00 1970\n"); empty when the time cannot be shown.
UnicodeString FormatCTime(std::time_t Seconds);
// "YYYYMMDDhhmmss" as "YYYY-MM-DD hh:mm:ss"; any other text as it is.
UnicodeString FormatHistoryTime(std::u16string_view Stored);
// Exactly four decimal parts of one to three digits, each below 256, joined by points and nothing
// else; the first part is the high byte.
std::optional<uint32_t> ParseIPv4(std::u16string_view Text);

} // namespace Pxd_ns
