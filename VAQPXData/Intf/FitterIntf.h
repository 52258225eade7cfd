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
}

namespace Pxd_ns {

// The fitter of a device.
class IHWFitter {
public:
    // A resource of a unit (by its block ID) with the key; option 0x10000000.
    virtual TKindedValue GetUnitResource(uint32_t UnitID, std::u16string_view Key, uint32_t Option) = 0;
    // A global constant by the hash of its name.
    virtual TKindedValue GetGlobalConst(uint32_t NameHash, uint32_t Option) = 0;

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

protected:
    ~IDSPFittingReport() = default;
};

} // namespace Pxd_ns
