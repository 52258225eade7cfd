// THWFitter: the fitter of one device's configuration: its fit parts and connections, the rounds that resolve their
// resource values, the results, the filters of the command line and the closure it reports to.
#pragma once

#include "VAQData/Core/ObjectList.h"
#include "VAQData/Core/VAQEditObject.h"
#include "VAQData/Identifiers/ItemIDProvider.h"
#include "VAQPXData/Fitter/HWFitConnect.h"
#include "VAQUtil/VAQShellExecute.h"

#include <array>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace Hwinfo_ns {

using Pxd_ns::THWFitCallback;
using Pxd_ns::TIOUnitFitResult;

// The most rounds one fit of a scenario runs; a fit that still updates then reports that it did not
// converge.
inline constexpr int32_t kMaxFitRounds = 10000;
// Result collection takes no further part or connection once the list holds more records.
inline constexpr size_t kFitResultLimit = 100;

// Where the device graph goes and how the layout tool runs.
struct TDeviceGraphSettings {
    // The folder of the graph files; empty: "vaq/graph" in the user's cache folder.
    std::string Folder;
    // The layout tool; empty: "dot" found in PATH.
    std::string Dot;
    // How the tool and the viewer are started; empty: the platform's start.
    Vaqutil_ns::TProcessStarter Starter;
    int32_t TimeOutMs = 30000;
};

// A record of the hardware database's fitter list; its label is the property "Name".
class THWFitter : public THWInfo, public Bo_ns::TVAQEditObject, public Pxd_ns::IHWFitter {
public:
    static constexpr TVAQClassID ClassID{0x078C821E, 0x23A2, 0x434A, {0x86, 0x32, 0xCA, 0x85, 0x8C, 0xF3, 0x72, 0x01}};

    // Parent: the database's fitter list. Takes the database's data set, closure and error ranking,
    // and the filters of the program's arguments.
    explicit THWFitter(IBlockObject* Parent);
    ~THWFitter() override;

    // ---- the record
    UnicodeString GetDisplayName() override { return u"Fitter"; }
    // The label as the edit object's label.
    UnicodeString GetLabel() override;
    bool SetLabel(const UnicodeString& Label) override;
    int32_t CopyPropertiesFrom(Bo_ns::IVAQEditObject*) override { return 0; }

    // ---- IHWFitter
    IHWInfo* GetHWInfo() override { return this; }
    Bo_ns::TVAQEditObject* GetEditObject() override { return this; }
    void AddFitPart(IHWConfigPart* Part) override;
    void AddConnection(const THWConfigConnect& Connect) override;
    TResourceValue GetConnectionCapacity(uint32_t PartID, uint32_t Port, std::u16string_view Resource) override;
    TResourceValue GetConnectionDeliveredValue(uint32_t PartID, uint32_t Port, std::u16string_view Resource) override;
    TResourceValue GetPartValue(uint32_t PartID, std::u16string_view Resource, uint32_t Flags) override;
    uint32_t DoFit(bool ScenarioCheck) override;
    void ListResultParts(Bo_ns::TObjectsList& List) override;
    UnicodeString GetFirstResultText() override;
    bool WriteDeviceGraph(bool Detailed, int32_t Round, bool Show) override;
    void SetIgnoredResources(const std::vector<UnicodeString>& Names) override;
    void SetLogFilters(const Bo_ns::TObjectsList* Resources, const Bo_ns::TObjectsList* Units) override;
    UnicodeString GetResultText(const TIOUnitFitResult& Result, bool WithCode) override;
    bool PartKnowsResource(uint32_t PartID, std::u16string_view Resource) override;
    bool PartProvidesResource(uint32_t PartID, std::u16string_view Resource) override;
    bool IsResourceIgnored(uint32_t ResourceID) override { return FIgnored.HasID(ResourceID); }
    void SetDataSetRoot(IHWInfoRoot* Root) override { SetCachedRoot(Root); }
    TResourceValue GetDataSetDefine(std::u16string_view Key) override;
    int32_t GetErrorRank(uint32_t PartCode) override { return FErrorRanking.IndexOfID(PartCode); }
    bool IsUnitLogged(uint32_t PartID) override { return FUnitFilter.empty() || FUnitFilter.HasID(PartID); }
    bool IsResourceLogged(uint32_t ResourceID) override {
        return FResourceFilter.empty() || FResourceFilter.HasID(ResourceID);
    }
    Pxd_ns::IHWFitPart* FindFitPart(IHWConfigPart* Part) override;
    Bo_ns::IItemIDProvider* GetItemIDProvider() override { return FProvider.get(); }
    bool SetFitCallback(const THWFitCallback& Callback, const void* Key) override;
    void Clear() override;

    // ---- what the parts, connections and reports read
    // The hash of a resource name as the database forms it (upper case, leading '$' removed).
    static uint32_t ResourceHash(std::u16string_view Name);
    // The parts in evaluation order, the connections in the order of addition.
    const std::vector<THWFitPart*>& GetParts() const noexcept { return FOrder; }
    const std::vector<THWFitConnect*>& GetConnections() const noexcept { return FConnectOrder; }
    THWFitPart* FindPart(uint32_t PartID);
    const THWFitResults& GetResults() const noexcept { return FResults; }
    bool IsAnimated() const noexcept { return FAnimate; }
    // The scenario being fitted (its number), -1 in a plain run.
    int32_t GetScenarioMask() const noexcept { return FScenarioMask; }
    // Whether the connection is on standby in the current scenario (in a plain run, the second of each pair).
    bool IsStandbyInScenario(uint32_t Group, uint32_t ConnectionID);
    // The pair table: key (part id << 16 | group) to its two connection ids.
    const std::map<uint32_t, std::vector<uint32_t>>& GetRedundancyPairs() const noexcept { return FPairs; }
    // The scenarios a scenario check plays through: every combination up to kMaxFullScenarioPairs pairs.
    static constexpr uint32_t kMaxFullScenarioPairs = 10;
    // The DOT text of the device graph.
    UnicodeString BuildDeviceGraph(bool Detailed);
    TDeviceGraphSettings& GraphSettings() noexcept { return FGraph; }
    // The rounds of the last fit of a scenario.
    int32_t GetRoundCount() const noexcept { return FRounds; }
    // Appends a part that is made elsewhere (the parts' vector owns it afterwards).
    void InsertFitPart(THWFitPart* Part);
    // Sorts the results: core distance ascending (unsigned), then kind (signed).
    void SortResults();

private:
    void ReadCommandLine();
    void ReadErrorRanking();
    void Reset();
    bool DoFitRound(int32_t Mask);
    // Builds the pair table once; the number of scenarios, 0 without pairs.
    uint32_t CollectRedundancyPairs();
    // Sets which connection of each pair is on standby in the scenario.
    void SelectScenario(uint32_t Scenario);
    void AddRedundancyReport(bool Errors);
    UnicodeString ShortageText(const TIOUnitFitResult& Result, IHWInfoDB* Database);
    UnicodeString PortName(uint32_t PartID, uint32_t Port);
    // The folder of the graph files, made when missing; empty (logged) when it cannot be used.
    std::string GraphFolder();
    // Renders the graph file into tree<Round>.svg; true when the tool ended with 0 and the file is there.
    bool RenderGraph(const std::string& Folder, int32_t Round);
    void Notify(int32_t Event, int32_t Value);
    THWFitConnect* ConnectionAt(uint32_t PartID, uint32_t Port);

    THWDBObjectVector* FParts;
    THWDBObjectVector* FConnections;
    std::vector<THWFitPart*> FOrder;
    // The connections in the order of addition, and their ends (the lesser end first) to find a duplicate.
    std::vector<THWFitConnect*> FConnectOrder;
    std::set<std::array<uintptr_t, 4>> FConnectKeys;
    TObjectsList FIgnored;
    TObjectsList FErrorRanking;
    TObjectsList FResourceFilter;
    TObjectsList FUnitFilter;
    std::map<uint32_t, std::vector<uint32_t>> FPairs;
    bool FPairsCollected = false;
    uint32_t FScenarioCount = 0;
    int32_t FScenarioMask = -1;
    // Per pair in key order, the scenario's bit: set, the pair's second connection is on standby; clear, its
    // first.
    std::vector<bool> FScenarioBits;
    TDeviceGraphSettings FGraph;
    THWFitResults FResults;
    bool FAnimate = false;
    int32_t FRounds = 0;
    std::unique_ptr<Bo_ns::TItemIDProvider> FProvider;
    THWFitCallback FCallback;
    const void* FCallbackKey = nullptr;
};

} // namespace Hwinfo_ns
