// The state the unit I/O lists keep in their job while one printout draws: the table, the hardware texts read once,
// and the unit and row that the table drawer asks cell after cell.
#pragma once

#include "Plexor/Printout/Printout.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Pxd_ns {
class IIOLogic;
class IIOUnit;
class IIOUnitPortConnect;
class IPXChannel;
class IPXObject;
} // namespace Pxd_ns

namespace Plexor_ns {

namespace iotable_ns {

enum class TTable { None, Network, Audio, Madi, Gpio };

// What a column of a table shows.
enum class TCell {
    Number,
    OriginalLabel,
    Label,
    Format,
    LevelAdjust,
    SRC,
    Dither,
    Mode,
    Mute,
    Source,
    Port,
    Unit,
    Location
};

} // namespace iotable_ns

// The state of one printout's tables: the table, the texts of the hardware database read once, and the row that the
// drawer asks cell after cell.
struct TPrintout::TIOTableState {
    using TTable = iotable_ns::TTable;
    using TCell = iotable_ns::TCell;
    TTable Table = TTable::None;
    const TCell* Cells = nullptr;
    int32_t CellCount = 0;
    // Per I/O type: its options.
    struct TOptions {
        bool SRC = false, Dither = false, Mode = false, Mute = false;
    };
    std::map<int32_t, TOptions> Options;
    std::map<std::pair<std::u16string, uint32_t>, UnicodeString> ListTexts;
    // The unit being drawn, its connections in port order and its GPIO objects.
    Pxd_ns::IPXObject* UnitObject = nullptr;
    Pxd_ns::IIOUnit* Unit = nullptr;
    std::vector<Pxd_ns::IIOUnitPortConnect*> Connections;
    std::vector<Pxd_ns::IIOLogic*> GPIOs;
    size_t GPICount = 0;
    // The row asked last: its channel with its project object and options.
    int32_t Row = -1;
    Pxd_ns::IPXChannel* Channel = nullptr;
    Pxd_ns::IPXObject* ChannelObject = nullptr;
    TOptions RowOptions;
};

} // namespace Plexor_ns
