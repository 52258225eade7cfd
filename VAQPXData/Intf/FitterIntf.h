// The fitter of a device, the view of a project object that the fitter and the hardware database use, and the answer
// of their constant lookups.
#pragma once

#include "Platform/UnicodeString.h"
#include "VAQPXData/Intf/DeviceIntf.h"

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

namespace Bo_ns {
class IVAQClass;
class TObjectsList;
} // namespace Bo_ns

namespace Pxd_ns {

class IIOUnit;

// One wire as the fitter is given it: from a port of a unit's part to a port of another unit's part.
struct THWConfigConnect {
    IIOUnit* FromUnit = nullptr;
    uint16_t FromPort = 0;
    IIOUnit* ToUnit = nullptr;
    uint16_t ToPort = 0;
};

// The fitter of a device.
class IHWFitter {
public:
    // A resource of a unit (by its block ID) with the key; option 0x10000000.
    virtual TKindedValue GetUnitResource(uint32_t UnitID, std::u16string_view Key, uint32_t Option) = 0;
    // A global constant by the hash of its name.
    virtual TKindedValue GetGlobalConst(uint32_t NameHash, uint32_t Option) = 0;
    // ---- what a device hands its fitter for a run, and what it asks afterwards
    // The resources the run leaves out (the names of the key terms of "IGNORE_RESOURCES").
    virtual void SetIgnoreResources(const std::vector<UnicodeString>& Names) {}
    // A unit whose part takes part in the run; a wire between two such parts.
    virtual void AddUnitPart(IIOUnit* Unit) {}
    virtual void AddConnection(const THWConfigConnect& Connect) {}
    // Runs the fitting with the flags; the state it ends in (4: everything fits).
    virtual uint32_t Run(uint8_t Flags) { return 0; }
    // The amount of the resource a unit's port offers, and the port's fitting condition (kind 1
    // adds to the amount); unset when the fitter knows none.
    virtual TKindedValue GetPortValue(uint32_t UnitID, uint32_t Port, std::u16string_view Resource) { return {}; }
    virtual TKindedValue GetPortCondition(uint32_t UnitID, uint32_t Port, std::u16string_view Resource) { return {}; }
    // Appends the messages of the last run, one entry each named by its text.
    virtual void ListMessages(Bo_ns::TObjectsList& List) {}

protected:
    ~IHWFitter() = default;
};

// The view of a project object that the hardware database and the fitter use.
class IHWConfigPart {
public:
    virtual int32_t GetConst(std::u16string_view Key, Bo_ns::IVAQClass* Context, int32_t Default, uint32_t Flags) = 0;
    virtual UnicodeString GetName() = 0;
    virtual uint32_t GetHWNumber() = 0;
    virtual void* GetHWInfoDB() = 0;
    virtual uint32_t GetHWConfigValueA() = 0;
    virtual uint32_t GetHWConfigValueB() = 0;
    virtual uint32_t GetBlockID() = 0;
    virtual UnicodeString GetInterfaceText() = 0;

protected:
    ~IHWConfigPart() = default;
};

class IPXProject;

// ---- The DSP fitting's report of one console, as the batch mode writes it
// One table of the report: its name, its column names and its rows of texts.
struct TDSPReportTable {
    UnicodeString Name;
    std::vector<UnicodeString> Columns;
    std::vector<std::vector<UnicodeString>> Rows;
};
// The report snapshot: named fields, then tables, each in their order.
struct TDSPReportSnapshot {
    std::vector<std::pair<UnicodeString, UnicodeString>> Fields;
    std::vector<TDSPReportTable> Tables;
};
// A console whose DSP fitting the report covers.
class IDSPFittingConsole {
public:
    virtual UnicodeString GetDeviceLabel() = 0;
    // Brings the DSP fitting up to date; throws with a message when it cannot.
    virtual void UpdateFitting() = 0;
    virtual TDSPReportSnapshot GetReportSnapshot() = 0;

protected:
    ~IDSPFittingConsole() = default;
};
// The consoles of a project, in the project's order.
class IDSPFittingReport {
public:
    virtual std::vector<IDSPFittingConsole*> ListConsoles(IPXProject* Project) = 0;
    // The devices the last listing left out, each with its label and the reason in a few words.
    virtual std::vector<std::pair<UnicodeString, UnicodeString>> GetLeftOut() { return {}; }

protected:
    ~IDSPFittingReport() = default;
};

} // namespace Pxd_ns
