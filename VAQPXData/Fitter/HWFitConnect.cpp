// THWFitConnect: taking over a configured connection and its shared interface resources, capacities, deliveries,
// standby, the comparison of ends and the connection's results.
#include "VAQPXData/Fitter/HWFitConnect.h"

#include "HWDB/Core/HWDBQueriesIntf.h"
#include "HWDB/Core/HWInterfaceIntf.h"
#include "HWDB/Core/HWPartInfoIntf.h"
#include "HWDB/Core/HWResourceIntf.h"
#include "Platform/Format.h"
#include "VAQData/Core/CastMemo.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <algorithm>
#include <map>

namespace Hwinfo_ns {

namespace {

constexpr uint32_t ConnectLogCode = 0x08000005;

// The resource records of an interface, in their order.
template <class F>
void ForEachResource(IHWInterface* Interface, F&& Each) {
    Bo_ns::IBOBaseVector* Resources = Interface != nullptr ? Interface->GetResources() : nullptr;
    if (Resources == nullptr)
        return;
    for (auto It = Resources->GetCBegin(); It != Resources->GetCEnd(); ++It)
        if (auto* Resource = Bo_ns::MemoCast<IHWResource>(*It))
            Each(Resource);
}

int32_t CapacityMagnitude(int32_t Value) {
    return Value == INT32_MIN ? INT32_MAX : (Value < 0 ? -Value : Value);
}

} // namespace

THWFitConnect::THWFitConnect(IBlockObject* Parent) : THWInfo(Parent) {}

THWFitConnect::~THWFitConnect() = default;

UnicodeString THWFitConnect::GetInfoName() {
    return Platform::Format(u"%d -> %d", FEnds[0] != nullptr ? static_cast<int32_t>(FEnds[0]->GetID()) : 0,
                            FEnds[1] != nullptr ? static_cast<int32_t>(FEnds[1]->GetID()) : 0);
}

IHWInterface* THWFitConnect::GetEndInterface(uint32_t End) {
    THWFitPart* Part = GetEnd(End);
    IHWPartInfo* Definition = Part != nullptr ? Part->GetPartInfo() : nullptr;
    IHWInfoDB* Database = GetHWInfoDBPtr();
    IHWDBQueries* Queries = Database != nullptr ? Database->GetQueries() : nullptr;
    if (Definition == nullptr || Queries == nullptr)
        return nullptr;
    IHWInfo* Record =
        Queries->GetInterface(Definition->GetPartRecord(), static_cast<int32_t>(FPorts[End]), Part->GetFctBlockMask());
    return Record != nullptr ? dynamic_cast<IHWInterface*>(Record) : nullptr;
}

UnicodeString THWFitConnect::GetEndName(uint32_t End, bool WithPart) {
    const UnicodeString Name = GetInterfaceName(GetEndInterface(End));
    if (!WithPart)
        return Name;
    THWFitPart* Part = GetEnd(End);
    return (Part != nullptr ? Part->GetInfoName() : UnicodeString()) + u"." + Name;
}

bool THWFitConnect::AssignConfigConnect(const THWConfigConnect& Connect) {
    IHWFitter* Fitter = GetFitter();
    FPorts[0] = Connect.GetPortID(0);
    FPorts[1] = Connect.GetPortID(1);
    // Both ends' fit parts first: a wire to a part outside the fit joins neither end.
    for (uint32_t End = 0; End < 2; ++End) {
        IHWConfigPart* Configured = Connect.GetPart(End);
        IHWFitPart* Part = Configured != nullptr && Fitter != nullptr ? Fitter->FindFitPart(Configured) : nullptr;
        FEnds[End] = Part != nullptr ? dynamic_cast<THWFitPart*>(Part) : nullptr;
        if (FEnds[End] == nullptr)
            return false;
    }
    std::map<UnicodeString, int32_t> Counts;
    for (int Pass = 0; Pass < 2; ++Pass) {
        for (uint32_t End = 0; End < 2; ++End) {
            IHWInterface* Interface = GetEndInterface(End);
            if (Interface == nullptr)
                return false;
            FEnds[End]->AddConnection(this);
            ForEachResource(Interface, [&](IHWResource* Resource) {
                const UnicodeString Name = ResourceTextOf(Resource, u"Name");
                if (Pass == 0) {
                    if (!Fitter->IsResourceIgnored(Resource->GetHash()))
                        ++Counts[Name];
                } else if (Name == u"RESOURCE.*" || Counts[Name] >= 2) {
                    AddInterfaceResource(Resource);
                }
            });
        }
    }
    return true;
}

void THWFitConnect::AddInterfaceResource(IHWResource* Resource) {
    const TResourceValue Value{ResourceValueOf(Resource), 3};
    FInterface.push_back(std::make_unique<THWFitCondition>(this, Resource->GetHash(), Value,
                                                           ResourceTextOf(Resource, u"Condition"), nullptr));
    FInterfaceValues.push_back(Value);
}

void THWFitConnect::Reset() {
    // A condition that was false in the last fit zeroed its value: each fit starts from the interfaces' own.
    for (size_t Index = 0; Index < FInterface.size(); ++Index) {
        FInterface[Index]->ResetEvaluation();
        FInterface[Index]->GetValue() = FInterfaceValues[Index];
    }
    FDelivered.clear();
    FCapacities.clear();
}

void THWFitConnect::SetStandby(bool Standby) {
    if (!FGrouped)
        return;
    if (Vaqinfo_ns::InfoFormatter().GetMessageLevel() >= 5)
        Vaqinfo_ns::InfoFormatter().Print(ConnectLogCode, u"Connection %d %s <-> %s Redundancy: %d",
                                          static_cast<int32_t>(GetID()), GetEndName(0, false), GetEndName(1, false),
                                          static_cast<int32_t>(Standby));
    FStandby = Standby;
}

int32_t THWFitConnect::Evaluate(THWFitPart* Part) {
    int32_t Count = 0;
    for (const auto& Condition : FInterface) {
        if (Condition->IsEvaluated())
            continue;
        Condition->Evaluate(Part);
        if (Condition->IsEvaluated()) {
            RecordCapacity(*Condition);
            ++Count;
        }
    }
    return Count;
}

void THWFitConnect::RecordCapacity(THWFitCondition& Condition) {
    const TResourceValue Value = Condition.GetValue();
    auto [It, Inserted] = FCapacities.try_emplace(Condition.GetID(), Value);
    if (Inserted)
        return;
    const int32_t Present = It->second.Value;
    if (Present == Pxd_ns::ResourceUnlimited || Present == Pxd_ns::ResourceNoValueYet)
        return;
    if (Value.Value < Present)
        It->second = Value;
}

TResourceValue THWFitConnect::GetCapacity(uint32_t ResourceID) {
    auto It = FCapacities.find(ResourceID);
    return It != FCapacities.end() ? It->second : TResourceValue{};
}

THWFitCondition* THWFitConnect::FindDelivered(uint32_t ResourceID) {
    for (const auto& Condition : FDelivered)
        if (Condition->GetID() == ResourceID)
            return Condition.get();
    return nullptr;
}

TResourceValue THWFitConnect::GetDeliveredValue(uint32_t ResourceID, IHWInfo* LeaveOut) {
    THWFitCondition* Condition = FindDelivered(ResourceID);
    if (Condition == nullptr || (LeaveOut != nullptr && Condition->IsOwner(LeaveOut)) || !Condition->IsEvaluated())
        return {};
    const TResourceValue& Value = Condition->GetValue();
    return Value.HasFixedValue() || Value.IsAdditive() ? Value : TResourceValue{};
}

bool THWFitConnect::Deliver(uint32_t ResourceID, const TResourceValue& Value, IHWInfo* Part) {
    const TResourceValue Capacity = GetCapacity(ResourceID);
    if (!Capacity.IsConnectionValue())
        return false;
    if (Value.IsAdditive() && Value.Value >= 1 && Capacity.Value < 0)
        return false;
    if (!GetDeliveredValue(ResourceID, Part).IsUnset())
        return false;
    if (!Value.HasFixedValue() && !Value.IsAdditive())
        return false;
    if (FindDelivered(ResourceID) != nullptr)
        return false;
    TResourceValue Taken = Value;
    // A supply is cut to what the connection carries; a demand is taken whole.
    if (Value.IsAdditive() && Capacity.Value != Pxd_ns::ResourceUnlimited &&
        CapacityMagnitude(Capacity.Value) < Value.Value)
        Taken.Value = Capacity.Value;
    FDelivered.push_back(std::make_unique<THWFitCondition>(this, ResourceID, Taken, UnicodeString(), Part));
    FDelivered.back()->Evaluate(dynamic_cast<IVAQClass*>(Part));
    return true;
}

void THWFitConnect::ListDeliveredIds(THWValueMap& Map) {
    for (const auto& Condition : FDelivered) {
        const TResourceValue& Value = Condition->GetValue();
        if (!Value.IsValid())
            continue;
        auto [It, Inserted] = Map.try_emplace(Condition->GetID(), TResourceValue{});
        It->second.Assign(TResourceValue{Pxd_ns::ResourceNoValueYet, Value.Kind});
    }
}

void THWFitConnect::SumDelivered(THWValueMap& Map, IHWInfo* LeaveOut) {
    for (const auto& Condition : FDelivered) {
        const TResourceValue& Value = Condition->GetValue();
        if (!Value.IsValid() || (LeaveOut != nullptr && Condition->IsOwner(LeaveOut)))
            continue;
        auto [It, Inserted] = Map.try_emplace(Condition->GetID(), Value);
        if (!Inserted)
            It->second.Accumulate(Value);
    }
}

void THWFitConnect::CollectCapacities(THWValueMap& Map) {
    for (const auto& Condition : FInterface) {
        const TResourceValue& Value = Condition->GetValue();
        if (!Value.IsConnectionValue())
            continue;
        auto [It, Inserted] = Map.try_emplace(Condition->GetID(), Value);
        if (!Inserted)
            It->second.Accumulate(Value);
    }
}

std::vector<uint32_t> THWFitConnect::ListInterfaceIds() const {
    std::vector<uint32_t> IDs;
    for (const auto& Condition : FInterface)
        IDs.push_back(Condition->GetID());
    std::sort(IDs.begin(), IDs.end());
    IDs.erase(std::unique(IDs.begin(), IDs.end()), IDs.end());
    return IDs;
}

bool THWFitConnect::IsDeliveredBy(uint32_t ResourceID, IHWInfo* Part) {
    THWFitCondition* Condition = FindDelivered(ResourceID);
    return Condition != nullptr && Condition->GetValue().IsValid() && Condition->IsOwner(Part);
}

bool THWFitConnect::IsDeliveredByOther(uint32_t ResourceID, IHWInfo* Part) {
    THWFitCondition* Condition = FindDelivered(ResourceID);
    return Condition != nullptr && Condition->GetValue().IsValid() && !Condition->IsOwner(Part);
}

bool THWFitConnect::IsEndpoint(IHWFitPart* Part, uint32_t Port) {
    for (uint32_t End = 0; End < 2; ++End)
        if (FEnds[End] != nullptr && static_cast<IHWFitPart*>(FEnds[End]) == Part && FPorts[End] == Port)
            return true;
    return false;
}

bool THWFitConnect::IsSameConfigConnect(const THWConfigConnect& Connect) {
    IHWConfigPart* A = Connect.GetPart(0);
    IHWConfigPart* B = Connect.GetPart(1);
    if (FEnds[0] == nullptr || FEnds[1] == nullptr || A == nullptr || B == nullptr)
        return false;
    const uint32_t PortA = Connect.GetPortID(0);
    const uint32_t PortB = Connect.GetPortID(1);
    const uint32_t ID0 = FEnds[0]->GetID();
    const uint32_t ID1 = FEnds[1]->GetID();
    return (ID0 == A->GetBlockID() && ID1 == B->GetBlockID() && FPorts[0] == PortA && FPorts[1] == PortB) ||
           (ID1 == A->GetBlockID() && ID0 == B->GetBlockID() && FPorts[1] == PortA && FPorts[0] == PortB);
}

bool THWFitConnect::IsSameConnection(IHWFitConnect* Other) {
    auto* Connect = Other != nullptr ? dynamic_cast<THWFitConnect*>(Other) : nullptr;
    if (Connect == nullptr)
        return false;
    if (Connect == this)
        return true;
    if (FEnds[0] == nullptr || FEnds[1] == nullptr || Connect->FEnds[0] == nullptr || Connect->FEnds[1] == nullptr)
        return false;
    const auto ID = [](THWFitPart* Part) { return Part->GetID(); };
    return (ID(FEnds[0]) == ID(Connect->FEnds[0]) && FPorts[0] == Connect->FPorts[0] &&
            ID(FEnds[1]) == ID(Connect->FEnds[1]) && FPorts[1] == Connect->FPorts[1]) ||
           (ID(FEnds[0]) == ID(Connect->FEnds[1]) && FPorts[0] == Connect->FPorts[1] &&
            ID(FEnds[1]) == ID(Connect->FEnds[0]) && FPorts[1] == Connect->FPorts[0]);
}

IHWFitPart* THWFitConnect::GetCoreSide() {
    if (FEnds[0] == nullptr || FEnds[0]->GetConfigPart() == nullptr)
        return nullptr;
    if (FEnds[1] != nullptr && FEnds[1]->GetConfigPart() != nullptr &&
        FEnds[1]->GetConfigPart()->GetHWConfigValueA() < FEnds[0]->GetConfigPart()->GetHWConfigValueA())
        return FEnds[1];
    return FEnds[0];
}

uint32_t THWFitConnect::GetCoreDistance() {
    IHWFitPart* Side = GetCoreSide();
    return Side != nullptr ? Side->GetConfigPart()->GetHWConfigValueA() : 0;
}

uint32_t THWFitConnect::EndReference(uint32_t End) const {
    return (FEnds[End] != nullptr ? FEnds[End]->GetID() << 16 : 0u) | (FPorts[End] & 0xFFFFu);
}

int32_t THWFitConnect::CollectFitResults(THWFitResults& Results) {
    THWValueMap Sums;
    SumDelivered(Sums, nullptr);
    int32_t Count = 0;
    for (const auto& [ID, Sum] : Sums) {
        const TResourceValue Capacity = GetCapacity(ID);
        Pxd_ns::TIOUnitFitResult Record;
        Record.Resource = ID;
        Record.CoreDistance = GetCoreDistance();
        if (!Capacity.IsConnectionValue()) {
            Record.Kind = 14;
            Record.Reference = GetID();
        } else if (Capacity.Value != Pxd_ns::ResourceUnlimited && GetDeliveredValue(ID, nullptr).IsAdditive() &&
                   CapacityMagnitude(Capacity.Value) < CapacityMagnitude(Sum.Value)) {
            Record.Kind = 15;
            Record.Reference = EndReference(0);
            Record.Reference2 = EndReference(1);
            Record.Value = Sum.Value;
        } else {
            continue;
        }
        Results.push_back(std::move(Record));
        ++Count;
    }
    return Count;
}

} // namespace Hwinfo_ns
