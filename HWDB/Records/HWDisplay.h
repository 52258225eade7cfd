// Panel displays of hardware parts and their lines: THWDisplay and THWDisplayLine.
#pragma once

#include "HWDB/Core/HWInfoObject.h"
#include "Platform/XmlDocument.h"

namespace Hwinfo_ns {

class IHWDisplay {
public:
    virtual IHWInfo* GetHWInfo() = 0;

protected:
    ~IHWDisplay() = default;
};

class IHWDisplayLine {
public:
    virtual IHWInfo* GetHWInfo() = 0;

protected:
    ~IHWDisplayLine() = default;
};

// One line of a display: "DefaultMode", "DefaultParams", "DefaultOptions"; its block id is the
// line number.
class THWDisplayLine : public THWInfo, public IHWDisplayLine {
public:
    static constexpr TVAQClassID ClassID{0x2CA42CCC, 0x7D3B, 0x4E0E, {0x86, 0x98, 0x7F, 0x82, 0x92, 0x86, 0xF1, 0xAA}};

    explicit THWDisplayLine(IBlockObject* Parent);

    // "Line%d:  Mode= %d, Param= %d".
    UnicodeString GetDisplayName() override;
    int16_t DoIOObject(TBlockFilter* Filter) override;
    IHWInfo* GetHWInfo() override { return this; }
};

// One display of a function block: kind, position, size, default mode and options, and its lines
// in the order they were added. Its block id is the display number.
class THWDisplay : public THWInfo, public IHWDisplay {
public:
    static constexpr TVAQClassID ClassID{0xBF3DE040, 0x3727, 0x4DAE, {0x89, 0x39, 0x44, 0x0D, 0xF8, 0x25, 0x43, 0x22}};

    explicit THWDisplay(IBlockObject* Parent);
    ~THWDisplay() override;

    // "Display %d (Type=%d, Lines= %d)".
    UnicodeString GetDisplayName() override;
    // The block "Values", then, unless the filter's flags hold 0x800, the lines as "&LineInfos" (id 2).
    int16_t DoIOObject(TBlockFilter* Filter) override;
    IHWInfo* GetHWInfo() override { return this; }

    // A "LINE" element: a new line with "ID" (default 0) as its id, "mode" (namespace
    // "DisplayLineMode"), "params" and "options". Null when no line could be made.
    THWDisplayLine* AddLine(const Platform::TXmlNode& Node);
    THWDBObjectVector* GetLines() noexcept { return FLines; }

private:
    THWDBObjectVector* FLines;
};

} // namespace Hwinfo_ns
