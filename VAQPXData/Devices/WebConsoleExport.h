// The web console's description of a console unit: its modules reached over ports, their ports and keys, as the JSON
// text the device's web interface reads.
#pragma once

#include "Platform/UnicodeString.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Pxd_ns {

class IIOUnit;

// A unit connected at a port of another, as the walk follows it.
struct TWebExportLink {
    uint16_t Port = 0;
    IIOUnit* Unit = nullptr;
};

// A key of a unit that the description lists: its number and label.
struct TWebExportKey {
    uint32_t Number = 0;
    UnicodeString Label;
};

// What the description reads of a unit. The device's units answer through TDeviceWebExportSource.
class IWebExportSource {
public:
    virtual uint32_t GetUnitID(IIOUnit* Unit) = 0;
    virtual uint32_t GetTypeID(IIOUnit* Unit) = 0;
    // The label, or the default label when it is empty.
    virtual UnicodeString GetLabel(IIOUnit* Unit) = 0;
    // 255: the unit belongs to no mixer.
    virtual uint8_t GetMixerNumber(IIOUnit* Unit) = 0;
    // The keys that have a key description, by ascending number.
    virtual void ListKeys(IIOUnit* Unit, std::vector<TWebExportKey>& Keys) = 0;
    // The units connected through the unit's ports, in port order, without ports of the ignored names.
    virtual void ListConnected(IIOUnit* Unit, const std::vector<UnicodeString>& IgnoredPorts,
                               std::vector<TWebExportLink>& Links) = 0;

protected:
    ~IWebExportSource() = default;
};

// The units of a device: labels, mixers, keys and wiring of the project's I/O units.
class TDeviceWebExportSource final : public IWebExportSource {
public:
    uint32_t GetUnitID(IIOUnit* Unit) override;
    uint32_t GetTypeID(IIOUnit* Unit) override;
    UnicodeString GetLabel(IIOUnit* Unit) override;
    uint8_t GetMixerNumber(IIOUnit* Unit) override;
    void ListKeys(IIOUnit* Unit, std::vector<TWebExportKey>& Keys) override;
    void ListConnected(IIOUnit* Unit, const std::vector<UnicodeString>& IgnoredPorts,
                       std::vector<TWebExportLink>& Links) override;
};

// The most characters the stored description may have.
inline constexpr size_t WebExportMaxLength = 32768;

// The outcome of building a description.
enum class TWebExportResult {
    Built,   // the text is complete
    NoUnit,  // there is no console unit
    TooLong, // the text would exceed WebExportMaxLength characters: nothing is given
};

// Describes the console unit and, depth first, every unit reached over its ports (each once, walked
// without recursion), keeping the subtrees of units whose type is enabled (an empty list enables
// all). The text is styled JSON with the members sorted by name, decoded from its UTF-8 into UTF-16.
TWebExportResult BuildWebConsoleExport(IIOUnit* Console, const std::vector<uint32_t>& EnabledTypes,
                                       const std::vector<UnicodeString>& IgnoredPorts, IWebExportSource& Source,
                                       UnicodeString& Text);

} // namespace Pxd_ns
