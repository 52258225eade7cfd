// THWFitPart: one configured part of a device during a fit: its resource values with their conditions, resolved round
// by round, and its shortages and broken rules.
#pragma once

#include "VAQData/Core/ObjectList.h"
#include "VAQPXData/Fitter/HWFitCondition.h"

#include <array>
#include <map>
#include <memory>
#include <vector>

namespace Hwinfo_ns {

class THWFitConnect;
using Pxd_ns::IHWConfigPart;
using Pxd_ns::IHWFitConnect;
using Pxd_ns::THWFitResults;

// Resource ids to values, ascending.
using THWValueMap = std::map<uint32_t, TResourceValue>;

// Flags of GetResourceValue.
enum : uint32_t {
    frvStartUndefined = 0x02000000, // start from 0x7FFFFFFF instead of 0x7FFFFFFA
    frvAcceptNegative = 0x04000000,
    frvAcceptPositive = 0x08000000,
    frvLocalOnly = 0x10000000, // no data-set define, no property of the configured part
};

// The part's id is the block id of its configured part. The fitter owns its parts and connections;
// a part lists the connections that end at it without owning them.
class THWFitPart : public THWInfo, public THWInfoFitObj, public Pxd_ns::IHWFitPart {
public:
    static constexpr TVAQClassID ClassID{0x4A71644E, 0x0F89, 0x42EB, {0xB0, 0x3F, 0xD1, 0x23, 0x5C, 0xDB, 0x69, 0x52}};

    explicit THWFitPart(IBlockObject* Parent);
    ~THWFitPart() override;

    // IHWFitPart and IHWInfoFitObj
    IHWInfo* GetHWInfo() override { return this; }
    uint32_t GetComplexity() override { return FComplexity; }
    int32_t GetErrorRankValue() override { return FErrorRank; }
    bool IsForConfigPart(IHWConfigPart* Part) override { return Part != nullptr && Part == FConfigPart; }
    IHWConfigPart* GetConfigPart() override { return FConfigPart; }
    IHWPartInfo* GetPartInfo() override { return FDefinition; }
    uint32_t GetFctBlockMask() override { return FFctBlockMask; }
    bool AddConnection(IHWFitConnect* Connect) override;

    // A part is no container of its conditions (they are asked without the cast of the default).
    Bo_ns::IBBaseContainer* GetBlockContainer() override { return nullptr; }
    // The configured part's name, empty before AssignConfigPart.
    UnicodeString GetInfoName();
    // "<id> <name> (D=<core distance>)", empty before AssignConfigPart.
    UnicodeString GetDebugText();
    // The configured part's hardware number; 0 when it has none.
    uint32_t GetHWNumber() const noexcept { return FHWNumber; }
    // The data-set define lookup of the expression evaluator reads the part's resource values.
    TKindedValue GetDefineByHash2(const uint32_t& Hash) override;

    // Takes over the configured part: its id, hardware number and distance from the core, and, when it is a unit
    // with a port manager, its part definition's resources, rules and constants in the selected function blocks.
    void AssignConfigPart(IHWConfigPart* Part);
    // Rebuilds the conditions from the definition's elements and the configured part's audio demand, and computes
    // the complexity key.
    virtual void Reset();
    // One pass; the number of updates.
    virtual int32_t Evaluate();
    TResourceValue GetResourceValue(uint32_t ResourceID, uint32_t Flags);
    // Appends the part's broken rule and shortage (at most one of each); the number counted.
    virtual int32_t CollectFitResults(bool NoCount, THWFitResults& Results);
    void ListResourceIds(THWValueMap& Map);
    void CollectResolvedValues(THWValueMap& Map);
    bool DeliversResource(uint32_t ResourceID);
    bool ProvidesResource(std::u16string_view Name);
    THWFitConnect* FindConnectionAt(uint32_t Port);
    // Appends a condition, or accumulates the value into the one of that id.
    void AddCondition(uint32_t ResourceID, const TResourceValue& Value, const UnicodeString& Condition);
    THWFitCondition* FindCondition(uint32_t ResourceID);
    size_t CountConditions() const noexcept { return FConditions.size(); }
    // Forgets the connections without telling them.
    void ClearConnections() noexcept { FConnections.clear(); }
    size_t CountConnections() const noexcept { return FConnections.size(); }
    // CORE_DISTANCE, as taken from the configured part.
    uint32_t GetCoreDistance() const noexcept { return FCoreDistance; }

private:
    int32_t UpdateResourceValues(uint32_t& Known);
    int32_t DistributeResource(uint32_t ResourceID, const TResourceValue& Value);
    bool IsLogged();

    IHWConfigPart* FConfigPart = nullptr;
    IHWPartInfo* FDefinition = nullptr;
    uint32_t FFctBlockMask = 0;
    uint32_t FHWNumber = 0;
    uint32_t FCoreDistance = 0;
    uint32_t FKnownCount = 0;
    uint32_t FComplexity = 0;
    int32_t FErrorRank = -1;
    // The definition's elements of types 13 (resources), 14 (rules) and 15 (constants).
    std::array<TObjectsList, 3> FElements;
    std::vector<THWFitConnect*> FConnections;
    std::vector<std::unique_ptr<THWFitCondition>> FConditions;
    // Resource id to index into the conditions, by id.
    std::vector<std::pair<uint32_t, uint32_t>> FConditionIndex;
    // The ids a pass goes through, kept for their storage.
    std::vector<uint32_t> FPassIDs;
};

} // namespace Hwinfo_ns
