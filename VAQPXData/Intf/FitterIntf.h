// The fitter of a device with its parts and wires, the records they hand each other, the view of a project object
// that the fitter and the hardware database use, and the DSP fitting's report.
#pragma once

#include "Platform/UnicodeString.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/IOIntf.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

namespace Bo_ns {
class IItemIDProvider;
class IVAQClass;
class TObjectsList;
class TVAQEditObject;
} // namespace Bo_ns

namespace Hwinfo_ns {
class IHWInfo;
class IHWInfoDB;
class IHWInfoRoot;
class IHWPartInfo;
} // namespace Hwinfo_ns

namespace Pxd_ns {

class IHWConfigPart;
class IHWFitPart;
class IHWFitConnect;

// ---- the records the fitter's objects hand each other

// A resource value: the amount (negative a demand, positive a supply, or a marker) and its kind
// (0 unset, 1 additive, 2 rule, 3 connection capacity, 4 fixed).
using TResourceValue = TKindedValue;
// Markers that travel inside resource values.
inline constexpr int32_t ResourceNoValueYet = 0x7FFFFFFA;
inline constexpr int32_t ResourceUnlimited = 0x7FFFFFFE;
inline constexpr int32_t ResourceUndefined = 0x7FFFFFFF;
// The two audio demands of a part, by the hash of "RESOURCE.DAin" and "RESOURCE.DAout".
inline constexpr uint32_t ResourceIDDAin = 0x13E33DE9;
inline constexpr uint32_t ResourceIDDAout = 0x199BAE7B;

// The fit status: everything fits, or something does not.
inline constexpr uint32_t FitStatusFits = 4;
inline constexpr uint32_t FitStatusFails = 3;

// One result of a fit. Kinds below 10 are warnings (0 fits, 1 a line of a failing scenario), 10 and
// above errors: 10 too much redundancy, 11 a rule that cannot be evaluated, 12 a shortage in a part,
// 13 a broken rule, 14 a delivery without capacity, 15 a connection that does not carry enough.
struct TIOUnitFitResult {
    int32_t Kind = -1;
    // Part id (10, 11, 13), hardware number or id (12), connection id (14), or the first end packed
    // as part id << 16 | port (15).
    uint32_t Reference = 0;
    // The second end of kind 15, packed like the first.
    uint32_t Reference2 = 0;
    uint32_t Resource = 0;
    int32_t Value = 0;
    UnicodeString Text;
    uint32_t CoreDistance = 0;
};
using THWFitResults = std::deque<TIOUnitFitResult>;

// The closure a fitter reports its start (3, -1) and end (4, status) to: (sender fitter, event,
// value). The key tells two closures apart.
using THWFitCallback = std::function<void(void* Sender, int32_t Event, int32_t Value)>;

// One wire as the fitter is given it: from a port of a unit's part to a port of another unit's part.
// The device makes it on its stack; the fitter keeps nothing of it.
struct THWConfigConnect {
    IIOUnit* FromUnit = nullptr;
    uint16_t FromPort = 0;
    IIOUnit* ToUnit = nullptr;
    uint16_t ToPort = 0;

    // The configured part at end 0 or 1 (the end's unit), or null.
    IHWConfigPart* GetPart(uint32_t End) const;
    uint32_t GetPortID(uint32_t End) const noexcept { return End == 0 ? FromPort : ToPort; }
    // The same two ends, in either orientation.
    bool IsSameWire(const THWConfigConnect& Other) const noexcept {
        return (FromUnit == Other.FromUnit && FromPort == Other.FromPort && ToUnit == Other.ToUnit &&
                ToPort == Other.ToPort) ||
               (FromUnit == Other.ToUnit && FromPort == Other.ToPort && ToUnit == Other.FromUnit &&
                ToPort == Other.FromPort);
    }
};

// The fitter of a device: filled with the device's parts and wires, run, and read afterwards.
class IHWFitter {
public:
    virtual Hwinfo_ns::IHWInfo* GetHWInfo() { return nullptr; }
    virtual Bo_ns::TVAQEditObject* GetEditObject() { return nullptr; }
    // ---- what a device hands its fitter for a run
    // A configured part that takes part in the run (none: nothing); a wire between two such parts.
    virtual void AddFitPart(IHWConfigPart* Part) {}
    virtual void AddConnection(const THWConfigConnect& Connect) {}
    // ---- the value queries: the capacity of the active connection at a part's port and the value
    // delivered on it, and a part's own value; unset when the fitter knows none.
    virtual TResourceValue GetConnectionCapacity(uint32_t PartID, uint32_t Port, std::u16string_view Resource) {
        return {};
    }
    virtual TResourceValue GetConnectionDeliveredValue(uint32_t PartID, uint32_t Port, std::u16string_view Resource) {
        return {};
    }
    virtual TResourceValue GetPartValue(uint32_t PartID, std::u16string_view Resource, uint32_t Flags) = 0;
    // Runs the fitting (ScenarioCheck: play the redundancy scenarios through); the status, 4 when
    // everything fits, else 3.
    virtual uint32_t DoFit(bool ScenarioCheck) { return 0; }
    // Appends one entry per part of the last run's results, named by its result's text.
    virtual void ListResultParts(Bo_ns::TObjectsList& List) {}
    virtual UnicodeString GetFirstResultText() { return {}; }
    // Writes the device's graph for the round and lets the outside layout tool render it; with Show the
    // picture is opened when it was rendered. False when the graph could not be written or rendered.
    virtual bool WriteDeviceGraph(bool Detailed, int32_t Round, bool Show) { return false; }
    // The resources the run leaves out, by name (none: the list is emptied).
    virtual void SetIgnoredResources(const std::vector<UnicodeString>& Names) {}
    // The resources and part ids the logs and the graph show (each may be none).
    virtual void SetLogFilters(const Bo_ns::TObjectsList* Resources, const Bo_ns::TObjectsList* Units) {}
    virtual UnicodeString GetResultText(const TIOUnitFitResult& Result, bool WithCode) { return {}; }
    virtual bool PartKnowsResource(uint32_t PartID, std::u16string_view Resource) { return false; }
    virtual bool PartProvidesResource(uint32_t PartID, std::u16string_view Resource) { return false; }
    virtual bool IsResourceIgnored(uint32_t ResourceID) { return false; }
    virtual void SetDataSetRoot(Hwinfo_ns::IHWInfoRoot* Root) {}
    // True when the label changed.
    virtual bool SetLabel(const UnicodeString& Label) { return false; }
    virtual UnicodeString GetLabel() { return {}; }
    // The data set's define of the key, fixed; unset when there is none.
    virtual TResourceValue GetDataSetDefine(std::u16string_view Key) = 0;
    virtual int32_t GetErrorRank(uint32_t PartCode) { return -1; }
    virtual bool IsUnitLogged(uint32_t PartID) { return true; }
    virtual bool IsResourceLogged(uint32_t ResourceID) { return true; }
    virtual IHWFitPart* FindFitPart(IHWConfigPart* Part) { return nullptr; }
    virtual Bo_ns::IItemIDProvider* GetItemIDProvider() { return nullptr; }
    // False when the closure with the key is the one held; else keeps it (no event is sent).
    virtual bool SetFitCallback(const THWFitCallback& Callback, const void* Key) { return false; }
    // Empties the results and deletes the parts and connections.
    virtual void Clear() {}

protected:
    ~IHWFitter() = default;
};

// What a fit part and a fit connection are beside their own operations: members of a fitter.
class IHWInfoFitObj {
public:
    virtual IHWFitter* GetFitter() = 0;
    virtual Hwinfo_ns::IHWInfo* GetHWInfo() = 0;

protected:
    ~IHWInfoFitObj() = default;
};

// One configured part of a device during a fit.
class IHWFitPart {
public:
    virtual Hwinfo_ns::IHWInfo* GetHWInfo() = 0;
    virtual uint32_t GetComplexity() = 0;
    virtual int32_t GetErrorRankValue() = 0;
    virtual bool IsForConfigPart(IHWConfigPart* Part) = 0;
    virtual IHWConfigPart* GetConfigPart() = 0;
    virtual Hwinfo_ns::IHWPartInfo* GetPartInfo() = 0;
    virtual uint32_t GetFctBlockMask() = 0;
    // False when an equal connection is there already.
    virtual bool AddConnection(IHWFitConnect* Connect) = 0;

protected:
    ~IHWFitPart() = default;
};

// One wire between two fit parts during a fit.
class IHWFitConnect {
public:
    virtual Hwinfo_ns::IHWInfo* GetHWInfo() = 0;
    virtual bool IsStandby() = 0;
    virtual bool IsEndpoint(IHWFitPart* Part, uint32_t Port) = 0;
    virtual bool IsSameConfigConnect(const THWConfigConnect& Connect) = 0;
    virtual bool IsSameConnection(IHWFitConnect* Other) = 0;
    virtual IHWFitPart* GetCoreSide() = 0;

protected:
    ~IHWFitConnect() = default;
};

// The view of a project object that the hardware database and the fitter use.
class IHWConfigPart {
public:
    virtual int32_t GetConst(std::u16string_view Key, Bo_ns::IVAQClass* Context, int32_t Default, uint32_t Flags) = 0;
    virtual UnicodeString GetName() = 0;
    virtual uint32_t GetHWNumber() = 0;
    // The database the object's parts are read from; null without one.
    virtual Hwinfo_ns::IHWInfoDB* GetHWInfoDB() = 0;
    virtual uint32_t GetHWConfigValueA() = 0;
    // The part's own audio demand of a direction (false inputs, true outputs): negative, the channels
    // it needs; positive, what it offers.
    virtual int32_t GetHWConfigValueB(bool Output) = 0;
    virtual uint32_t GetBlockID() = 0;
    virtual UnicodeString GetInterfaceText() = 0;

protected:
    ~IHWConfigPart() = default;
};

inline IHWConfigPart* THWConfigConnect::GetPart(uint32_t End) const {
    IIOUnit* Unit = End == 0 ? FromUnit : ToUnit;
    return Unit != nullptr ? dynamic_cast<IHWConfigPart*>(Unit) : nullptr;
}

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
