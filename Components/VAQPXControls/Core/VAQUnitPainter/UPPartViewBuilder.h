// The unit painter's part-view builder (TEmbedViewContext): turns the part view of a hardware part, with the parts
// plugged into its embed places and its keys, displays and encoders, into paint commands in the painter's store.
#pragma once

#include "Components/VAQPXControls/Core/VAQUnitPainter/UPCmdStorage.h"
#include "Platform/Graphics.h"
#include "Platform/UnicodeString.h"

#include <cstdint>
#include <map>

namespace Hwinfo_ns {
class IHWInfo;
class IHWInfoDB;
} // namespace Hwinfo_ns

namespace Pxd_ns {

// How an embedded part numbers its keys, displays and encoders (from the part combination of its place).
struct TUPNumbering {
    int32_t KeyOffset = 1;
    int32_t EncoderOffset = 1;
    int32_t DisplayOffset = 1;
};

// The condition value that marks a record as imported: such a record is never drawn.
constexpr int32_t UPImportedMarker = static_cast<int32_t>(0x80000000u);

class TEmbedViewContext {
public:
    // Embedded views nest at most this deep; a deeper place is drawn as it is and logged.
    static constexpr int MaxDepth = 16;

    TPaintCmdStorage* Store = nullptr;
    Hwinfo_ns::IHWInfoDB* DataBase = nullptr;
    uint32_t ViewTypeID = 0;
    UnicodeString IFTypeFilter;
    TUnitItemAddr RootAddr;
    uint32_t CmdCount = 0;
    double BuildScale = 1.0;
    // The units drawn in the last build by unit id (the drawn unit and those plugged into it), not owned.
    std::map<uint16_t, IIOUnit*> Units;

    // A new build: the store cleared, the root address and the counter zeroed, the scale 1.
    void Reset();

    // Builds one part view into the store (see the class comment); the unit's own part replaces the part given.
    void EmbedView(IIOUnit* Unit, Hwinfo_ns::IHWInfo* Part, const TUPNumbering* Numbering,
                   const TUnitItemAddr& EmbedAddr, const TUnitItemAddr& UnitAddr, Platform::TPoint Offset,
                   int Depth = 0);
    // Expands one embed place; true when a nested view was built.
    bool EmbedChild(TPaintCmd& Place, Hwinfo_ns::IHWInfo* ParentPart, IIOUnit* Unit, int Depth);
    // The interface-type filter: true without a filter, else when the unit's port has that interface type.
    bool AcceptsEmbedChild(uint16_t Port, IIOUnit* Unit);

    void AddStaticKeys(IIOUnit* Unit, Hwinfo_ns::IHWInfo* Part, const TUPNumbering* Numbering,
                       const TUnitItemAddr& EmbedAddr, const TUnitItemAddr& UnitAddr, Platform::TPoint Offset);
    void AddStaticDisplays(IIOUnit* Unit, Hwinfo_ns::IHWInfo* Part, const TUPNumbering* Numbering,
                           const TUnitItemAddr& EmbedAddr, const TUnitItemAddr& UnitAddr, Platform::TPoint Offset);
    void AddStaticEncoders(IIOUnit* Unit, Hwinfo_ns::IHWInfo* Part, const TUPNumbering* Numbering,
                           const TUnitItemAddr& EmbedAddr, const TUnitItemAddr& UnitAddr, Platform::TPoint Offset);

    // A Rect command of the rectangle and colours, into the commands (mode 1) or the tool commands (mode 2).
    static TPaintCmd* AddRectCmd(TPaintCmdStorage& Store, const Platform::TRect& Rect, uint32_t PColor, uint32_t BColor,
                                 const TUnitItemAddr& PortInfo, int Mode);

private:
    // Moves, addresses and stores a key, display or encoder command.
    void StoreControl(TPaintCmd& Cmd, IIOUnit* Unit, const TUPNumbering* Numbering, const TUnitItemAddr& EmbedAddr,
                      const TUnitItemAddr& UnitAddr, Platform::TPoint Offset);
    void Stamp(TPaintCmd& Cmd, const TUnitItemAddr& EmbedAddr, const TUnitItemAddr& UnitAddr, Platform::TPoint Offset);
};

// The hardware part record of a type, or null.
Hwinfo_ns::IHWInfo* UPPartRecord(Hwinfo_ns::IHWInfoDB* DataBase, int32_t PartType);
// The part's view of the type, or null.
Hwinfo_ns::IHWInfo* UPPartView(Hwinfo_ns::IHWInfoDB* DataBase, Hwinfo_ns::IHWInfo* Part, uint32_t ViewTypeID);
// An integer property of a record, or the default when the record has none of that name.
int32_t UPIntProp(Hwinfo_ns::IHWInfo* Record, std::u16string_view Name, int32_t Default);

} // namespace Pxd_ns
