// TDisplay and TDisplayLine: a text display of a unit's panel and the lines it shows, with the defaults they take from
// the display definition of the unit's hardware part.
#pragma once

#include "VAQData/Core/VAQClassID.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Base/PXObjectVec.h"
#include "VAQPXData/Intf/KeyIntf.h"

#include <cstdint>

namespace Pxd_ns {

class IIOUnit;

// {337EE1C0-2E4D-4063-ABAF-C401B0B74BB4}
inline constexpr Bo_ns::TVAQClassID ClassID_TDisplay{
    0x337EE1C0, 0x2E4D, 0x4063, {0xAB, 0xAF, 0xC4, 0x01, 0xB0, 0xB7, 0x4B, 0xB4}};
// {D7453C90-3032-447D-A884-EC4475EC2B7B}
inline constexpr Bo_ns::TVAQClassID ClassID_TDisplayLine{
    0xD7453C90, 0x3032, 0x447D, {0xA8, 0x84, 0xEC, 0x44, 0x75, 0xEC, 0x2B, 0x7B}};

// Element "DISPLAY" in the unit's list "Display"; its ID (from 0) is its index there. "DisplayMode" (default 1),
// "FollowsMenu" (bit 0 of the options byte the hardware's "DefaultOptions" writes whole), "DisplayWidth"; its lines
// in the child "&DisplayLines", left out of streams whose flags carry 0x800.
class TDisplay : public TPXObject, public IDisplay {
public:
    static constexpr const char* ClassName = "Pxd_ns::TDisplay";
    static constexpr uint32_t LinesID = 2;

    explicit TDisplay(Bo_ns::IBlockObject* Parent);
    ~TDisplay() override;
    TDisplay(const TDisplay&) = delete;
    TDisplay& operator=(const TDisplay&) = delete;
    static Bo_ns::IVAQClass* Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo);

    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override;
    // "Display %d" with the ID plus 1; with the flag the unit's name stands directly in front.
    UnicodeString GetDisplayName() override { return GetDisplayName(false); }
    UnicodeString GetDisplayName(bool WithUnit);
    // From another display only: the property values and the lines.
    int32_t CopyPropertiesFrom(Bo_ns::IVAQEditObject* Source) override;
    bool ListSearchProps(Bo_ns::TObjectsList& List) override;

    // The ID becomes the index in the list; mode, options and width come from the definition; the lines are
    // rebuilt.
    void InitFromHardware();
    // "Display: %d Lines: %d" followed by "|L%d: %d,%d" for each line (ID, mode, parameter).
    UnicodeString GetDescription();

    // ---- IDisplay
    IPXObject* AsPXObject() override { return this; }
    IPXObjectVec* GetLines() override { return FLines; }
    void InitDefaults() override;
    // An ordinary unit whose carrier mode is not 2 shows no lines; otherwise the lines follow the definition.
    void RebuildLines() override;
    // The definition's "Height", else the number of lines.
    uint8_t GetHeight() override;

    TPXObjectVec* GetLineList() noexcept { return FLines; }

private:
    IIOUnit* GetUnit();
    // The display definition of the unit's part for the display's ID, or null.
    Hwinfo_ns::IHWInfo* GetDefinition();

    uint8_t FOptions = 0;
    TPXObjectVec* FLines = nullptr; // owned
};

// Element "LINE"; its ID is its line number within the display. "LineMode" (a change sets "LineParm" to 0),
// "LineParm", "LineLayer" (bit 0 of a 32-bit member).
class TDisplayLine : public TPXObject, public IDisplayLine {
public:
    static constexpr const char* ClassName = "Pxd_ns::TDisplayLine";

    explicit TDisplayLine(Bo_ns::IBlockObject* Parent);
    static Bo_ns::IVAQClass* Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo);

    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override;
    int32_t CopyPropertiesFrom(Bo_ns::IVAQEditObject* Source) override;
    bool ListSearchProps(Bo_ns::TObjectsList& List) override;

    // ---- IDisplayLine
    IDisplay* GetDisplay() override;
    IPXObject* AsPXObject() override { return this; }

private:
    void LineModeChanged(Bo_ns::IVAQProperty* Property, const Bo_ns::TVAQPropertyData& Old,
                         const Bo_ns::TVAQPropertyData& New, int32_t Event);

    uint32_t FLayer = 0;
};

} // namespace Pxd_ns
