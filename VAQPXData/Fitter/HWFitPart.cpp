// THWFitPart: taking over a configured part, the complexity key, the passes over its conditions and connections, its
// resource values and its results.
#include "VAQPXData/Fitter/HWFitPart.h"

#include "HWDB/Core/HWDBQueriesIntf.h"
#include "HWDB/Core/HWFctBlockKinds.h"
#include "HWDB/Core/HWPartInfoIntf.h"
#include "HWDB/Core/HWResourceIntf.h"
#include "HWDB/Core/HWUnitPortManager.h"
#include "Platform/Format.h"
#include "VAQData/Properties/VAQPropertyDecl.h"
#include "VAQPXData/Fitter/HWFitConnect.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <algorithm>

namespace Hwinfo_ns {

using namespace Bo_ns;

namespace {

constexpr uint32_t FitPartLogCode = 0x08000005;

// The id of the resource that answers the configured part's block id.
uint32_t ObjectIDResource() {
    static const uint32_t Hash = HWStringHash(u"OBJECTID");
    return Hash;
}

bool IsAccepted(int32_t Value, uint32_t Flags) {
    if (Value != Pxd_ns::ResourceUndefined && (Flags & (frvAcceptNegative | frvAcceptPositive)) == 0)
        return true;
    return (Value > 0 && (Flags & frvAcceptPositive) != 0) || (Value < 0 && (Flags & frvAcceptNegative) != 0);
}

} // namespace

THWFitPart::THWFitPart(IBlockObject* Parent) : THWInfo(Parent) {
    TVAQPropertyInfoTypesEx Props[] = {
        PropHeld(u"CORE_DISTANCE", ttypUInt32),
    };
    AddProperties(Props);
}

THWFitPart::~THWFitPart() = default;

UnicodeString THWFitPart::GetInfoName() {
    return FConfigPart != nullptr ? FConfigPart->GetName() : UnicodeString();
}

bool THWFitPart::IsLogged() {
    IHWFitter* Fitter = GetFitter();
    return Vaqinfo_ns::InfoFormatter().GetMessageLevel() >= 5 && (Fitter == nullptr || Fitter->IsUnitLogged(GetID()));
}

UnicodeString THWFitPart::GetDebugText() {
    if (FConfigPart == nullptr)
        return {};
    return Platform::Format(u"%d %s (D=%d)", static_cast<int32_t>(GetID()), GetInfoName(),
                            static_cast<int32_t>(FCoreDistance));
}

void THWFitPart::AssignConfigPart(IHWConfigPart* Part) {
    FConfigPart = Part;
    FDefinition = nullptr;
    for (TObjectsList& List : FElements)
        List.Clear();
    if (Part == nullptr)
        return;
    // The part lives for one fit: its container hears of its id, nothing else does.
    SetID(Part->GetBlockID(), sidQuiet);
    FHWNumber = Part->GetHWNumber();
    FCoreDistance = Part->GetHWConfigValueA();
    SetPropValue(u"CORE_DISTANCE", FCoreDistance);
    auto* Unit = dynamic_cast<Pxd_ns::IIOUnit*>(Part);
    IUnitPortManager* Ports = Unit != nullptr ? Unit->GetUnitPortManager() : nullptr;
    if (Ports == nullptr)
        return;
    FFctBlockMask = Ports->GetUnitModeBits();
    const int32_t PartID = Ports->GetUnitTypeID();
    IHWInfoDB* Database = GetHWInfoDBPtr();
    IHWDBQueries* Queries = Database != nullptr ? Database->GetQueries() : nullptr;
    FDefinition = Queries != nullptr ? AsPartInfo(Queries->GetPartInfo(PartID)) : nullptr;
    // A part id the data set lacks: the part keeps only its audio demand.
    if (FDefinition == nullptr)
        return;
    const int32_t Types[] = {hfcResource, hfcRules, hfcConsts};
    for (size_t Index = 0; Index < FElements.size(); ++Index)
        FDefinition->GetUniqueElems(Types[Index], FFctBlockMask, &FElements[Index]);
    IHWFitter* Fitter = GetFitter();
    FErrorRank = Fitter != nullptr ? Fitter->GetErrorRank(static_cast<uint32_t>(PartID)) : -1;
}

bool THWFitPart::AddConnection(IHWFitConnect* Connect) {
    auto* Own = dynamic_cast<THWFitConnect*>(Connect);
    if (Own == nullptr)
        return false;
    for (THWFitConnect* Present : FConnections)
        if (!Present->IsStandby() && Present->IsSameConnection(Connect))
            return false;
    FConnections.push_back(Own);
    return true;
}

THWFitCondition* THWFitPart::FindCondition(uint32_t ResourceID) {
    auto It =
        std::lower_bound(FConditionIndex.begin(), FConditionIndex.end(), ResourceID,
                         [](const std::pair<uint32_t, uint32_t>& Entry, uint32_t ID) { return Entry.first < ID; });
    return It != FConditionIndex.end() && It->first == ResourceID ? FConditions[It->second].get() : nullptr;
}

void THWFitPart::AddCondition(uint32_t ResourceID, const TResourceValue& Value, const UnicodeString& Condition) {
    auto It =
        std::lower_bound(FConditionIndex.begin(), FConditionIndex.end(), ResourceID,
                         [](const std::pair<uint32_t, uint32_t>& Entry, uint32_t ID) { return Entry.first < ID; });
    if (It != FConditionIndex.end() && It->first == ResourceID) {
        FConditions[It->second]->Accumulate(Value);
        return;
    }
    FConditionIndex.insert(It, {ResourceID, static_cast<uint32_t>(FConditions.size())});
    FConditions.push_back(std::make_unique<THWFitCondition>(this, ResourceID, Value, Condition, nullptr));
}

void THWFitPart::Reset() {
    FConditions.clear();
    FConditionIndex.clear();
    IHWFitter* Fitter = GetFitter();
    const int32_t Kinds[] = {1, 2, 4};
    for (size_t Index = 0; Index < FElements.size(); ++Index) {
        for (const TListObject& Entry : FElements[Index]) {
            IHWInfo* Record = Entry.GetObject<IHWInfo>();
            auto* Resource = Record != nullptr ? dynamic_cast<IHWResource*>(Record) : nullptr;
            if (Resource == nullptr)
                continue;
            const uint32_t ID = Resource->GetHash();
            if (Fitter != nullptr && Fitter->IsResourceIgnored(ID))
                continue;
            AddCondition(ID, TResourceValue{ResourceValueOf(Resource), Kinds[Index]},
                         ResourceTextOf(Resource, u"Condition"));
        }
    }
    if (FConfigPart != nullptr) {
        AddCondition(Pxd_ns::ResourceIDDAin, TResourceValue{FConfigPart->GetHWConfigValueB(false), 1}, {});
        AddCondition(Pxd_ns::ResourceIDDAout, TResourceValue{FConfigPart->GetHWConfigValueB(true), 1}, {});
    }
    const uint32_t Distance = ~GetCoreDistance() & 0xFFu;
    const uint32_t Connections = static_cast<uint32_t>(FConnections.size());
    const uint32_t Conditions = static_cast<uint32_t>(FConditions.size());
    const uint32_t ID = ~GetID();
    FComplexity =
        ((Distance & 0x3Fu) << 26) | ((Connections & 0x3Fu) << 20) | ((Conditions & 0x3Fu) << 14) | (ID & 0x3FFFu);
    if (IsLogged())
        Vaqinfo_ns::InfoFormatter().Print(FitPartLogCode,
                                          u"%s PartComplexity Part %s = %08x Dist(%u) Con(%u) Res(%u) ID(%u)",
                                          u"THWFitPart::Reset", GetInfoName(), FComplexity, (FComplexity >> 26) & 0x3F,
                                          (FComplexity >> 20) & 0x3F, (FComplexity >> 14) & 0x3F, FComplexity & 0x3FFF);
}

TKindedValue THWFitPart::GetDefineByHash2(const uint32_t& Hash) {
    const TResourceValue Value = GetResourceValue(Hash, frvStartUndefined);
    return TKindedValue{Value.Value, Value.Kind};
}

TResourceValue THWFitPart::GetResourceValue(uint32_t ResourceID, uint32_t Flags) {
    const int32_t Start = (Flags & frvStartUndefined) != 0 ? Pxd_ns::ResourceUndefined : Pxd_ns::ResourceNoValueYet;
    const TResourceValue Unset{};
    TResourceValue Result{Start, 0};
    const bool LocalOnly = (Flags & frvLocalOnly) != 0;
    if (!LocalOnly) {
        IHWFitter* Fitter = GetFitter();
        IHWInfo* Record = Fitter != nullptr ? Fitter->GetHWInfo() : nullptr;
        const TKindedValue Define = (Record != nullptr ? Record : this)->GetDefineByHash(ResourceID);
        if (Define.Kind != hkvNone && Define.Value != HWUndefined)
            Result.Assign(TResourceValue{Define.Value, hkvFixed});
        if (Result.HasFixedValue())
            return Result;
        Result = TResourceValue{Start, 0};
    }
    if (ResourceID == ObjectIDResource())
        return FConfigPart != nullptr ? TResourceValue{static_cast<int32_t>(FConfigPart->GetBlockID()), 4} : Unset;
    if (THWFitCondition* Condition = FindCondition(ResourceID)) {
        if (!Condition->IsEvaluated())
            return Unset;
        const TResourceValue& Own = Condition->GetValue();
        if (Own.HasFixedValue()) {
            Result.Assign(Own);
            if (Own.Value != Pxd_ns::ResourceNoValueYet)
                return Result;
        } else if (Own.IsAdditive() && IsAccepted(Own.Value, Flags)) {
            Result.Assign(Own);
        }
    }
    for (THWFitConnect* Connect : FConnections) {
        if (Connect->IsStandby())
            continue;
        const TResourceValue Delivered = Connect->GetDeliveredValue(ResourceID, this);
        if (Delivered.IsUnset())
            continue;
        const bool Open = Result.IsUnset() || (Result.HasFixedValue() && Result.Value == Pxd_ns::ResourceNoValueYet);
        if (!Open) {
            if (Result.IsAdditive() && Delivered.IsAdditive() && IsAccepted(Delivered.Value, Flags))
                Result.Accumulate(Delivered);
        } else if (IsAccepted(Delivered.Value, Flags)) {
            Result.Assign(Delivered);
        }
        if (Result.HasFixedValue())
            break;
    }
    if (Result.IsUnset() && !LocalOnly && FConfigPart != nullptr) {
        if (auto* Properties = dynamic_cast<IVAQPropertyManager*>(FConfigPart)) {
            IHWInfoDB* Database = GetHWInfoDBPtr();
            const UnicodeString Name = Database != nullptr ? Database->HashToStr(ResourceID) : UnicodeString();
            if (!Name.empty() && Properties->HasProperty(Name, true))
                Result.Assign(TResourceValue{Properties->GetPropValue<int32_t>(Name), 4});
        }
    }
    return Result;
}

void THWFitPart::ListResourceIds(THWValueMap& Map) {
    const auto Enter = [&](uint32_t ID, int32_t Kind) {
        auto [It, Inserted] = Map.try_emplace(ID, TResourceValue{});
        It->second.Assign(TResourceValue{Pxd_ns::ResourceNoValueYet, Kind});
    };
    for (const auto& Condition : FConditions)
        if (Condition->GetValue().IsValid())
            Enter(Condition->GetID(), Condition->GetValue().Kind);
    for (THWFitConnect* Connect : FConnections)
        if (!Connect->IsStandby())
            Connect->ListDeliveredIds(Map);
}

void THWFitPart::CollectResolvedValues(THWValueMap& Map) {
    for (const auto& Condition : FConditions) {
        if (!Condition->GetValue().IsValid())
            continue;
        const TResourceValue Value = GetResourceValue(Condition->GetID(), frvStartUndefined);
        auto [It, Inserted] = Map.try_emplace(Condition->GetID(), Value);
        if (!Inserted)
            It->second.Accumulate(Value);
    }
}

int32_t THWFitPart::Evaluate() {
    const bool Logged = IsLogged();
    if (Logged)
        Vaqinfo_ns::InfoFormatter().Print(FitPartLogCode, u"Evaluating Part: %s (ID=%d)", GetInfoName(),
                                          static_cast<int32_t>(GetID()));
    int32_t Local = 0;
    for (const auto& Condition : FConditions)
        if (Condition->GetValue().IsValid() && !Condition->IsEvaluated()) {
            Condition->Evaluate(this);
            if (Condition->IsEvaluated())
                ++Local;
        }
    int32_t FromConnections = 0;
    for (THWFitConnect* Connect : FConnections)
        if (!Connect->IsStandby())
            FromConnections += Connect->Evaluate(this);
    uint32_t Known = 0;
    Local += UpdateResourceValues(Known);
    if (Logged)
        Vaqinfo_ns::InfoFormatter().Print(FitPartLogCode, u"Done Part: %s (%d Local, %d Conn %d Resources Known)",
                                          GetInfoName(), Local, FromConnections, static_cast<int32_t>(Known));
    return Local + FromConnections;
}

int32_t THWFitPart::UpdateResourceValues(uint32_t& Known) {
    // The ids ListResourceIds enters, in ascending order: the own ones from the sorted index, those
    // delivered on the connections merged in.
    FPassIDs.clear();
    for (const auto& [ID, Index] : FConditionIndex)
        if (FConditions[Index]->GetValue().IsValid())
            FPassIDs.push_back(ID);
    THWValueMap Delivered;
    for (THWFitConnect* Connect : FConnections)
        if (!Connect->IsStandby())
            Connect->ListDeliveredIds(Delivered);
    if (!Delivered.empty()) {
        const size_t Own = FPassIDs.size();
        for (const auto& [ID, Entry] : Delivered)
            FPassIDs.push_back(ID);
        std::inplace_merge(FPassIDs.begin(), FPassIDs.begin() + static_cast<std::ptrdiff_t>(Own), FPassIDs.end());
        FPassIDs.erase(std::unique(FPassIDs.begin(), FPassIDs.end()), FPassIDs.end());
    }
    int32_t Updates = 0;
    for (uint32_t ID : FPassIDs)
        // Only a new delivery counts: an ambiguous one (2) would count every round.
        if (DistributeResource(ID, GetResourceValue(ID, frvStartUndefined)) == 1)
            ++Updates;
    Known = static_cast<uint32_t>(FPassIDs.size());
    if (Known != FKnownCount)
        Updates += 10000000;
    FKnownCount = Known;
    return Updates;
}

int32_t THWFitPart::DistributeResource(uint32_t ResourceID, const TResourceValue& Value) {
    if (Value.HasFixedValue() && Value.Value != Pxd_ns::ResourceNoValueYet) {
        for (THWFitConnect* Connect : FConnections)
            if (!Connect->IsStandby())
                Connect->Deliver(ResourceID, Value, this);
        return 0;
    }
    if (!Value.IsAdditive())
        return 0;
    THWFitConnect* Candidate = nullptr;
    for (THWFitConnect* Connect : FConnections) {
        if (Connect->IsStandby())
            continue;
        const TResourceValue Capacity = Connect->GetCapacity(ResourceID);
        if (!Capacity.IsConnectionValue() || (Value.Value > 0 && Capacity.Value < 0) ||
            Connect->IsDeliveredByOther(ResourceID, this))
            continue;
        if (Candidate != nullptr)
            return 2;
        Candidate = Connect;
    }
    return Candidate != nullptr && Candidate->Deliver(ResourceID, Value, this) ? 1 : 0;
}

int32_t THWFitPart::CollectFitResults(bool NoCount, THWFitResults& Results) {
    THWValueMap Map;
    ListResourceIds(Map);
    int32_t Count = 0;
    const uint32_t Distance = GetCoreDistance();
    for (const auto& Condition : FConditions) {
        if (Condition->GetValue().Kind != 2)
            continue;
        Condition->Evaluate(this);
        if (Condition->GetStatus() == 0)
            continue;
        Pxd_ns::TIOUnitFitResult Record;
        Record.Reference = GetID();
        Record.CoreDistance = Distance;
        if (!Condition->IsEvaluated()) {
            Record.Kind = 11;
            Record.Text = u"Bedingung konnte nicht ausgewertet werden: " + Condition->GetConditionText();
        } else {
            Record.Kind = 13;
            Record.Resource = Condition->GetID();
            Record.Value = Condition->GetValue().Value;
        }
        Results.push_back(std::move(Record));
        ++Count;
        break;
    }
    for (const auto& [ID, Entry] : Map) {
        const TResourceValue Value = GetResourceValue(ID, frvStartUndefined);
        if (DeliversResource(ID) || Value.Value >= 0)
            continue;
        Pxd_ns::TIOUnitFitResult Record;
        Record.Kind = 12;
        Record.Reference = FHWNumber != 0 ? FHWNumber : GetID();
        Record.Resource = ID;
        Record.Value = Value.Value;
        Record.CoreDistance = Distance;
        Results.push_back(std::move(Record));
        if (!NoCount)
            ++Count;
        break;
    }
    return Count;
}

bool THWFitPart::DeliversResource(uint32_t ResourceID) {
    for (THWFitConnect* Connect : FConnections)
        if (!Connect->IsStandby() && Connect->IsDeliveredBy(ResourceID, this))
            return true;
    return false;
}

bool THWFitPart::ProvidesResource(std::u16string_view Name) {
    IHWInfoDB* Database = GetHWInfoDBPtr();
    const uint32_t ID = Database != nullptr ? Database->StrToHash(UnicodeString(Name)) : HWStringHash(Name);
    THWFitCondition* Condition = FindCondition(ID);
    return Condition != nullptr && Condition->GetValue().IsAdditive() && Condition->GetValue().Value >= 0;
}

THWFitConnect* THWFitPart::FindConnectionAt(uint32_t Port) {
    for (THWFitConnect* Connect : FConnections)
        if (!Connect->IsStandby() && Connect->IsEndpoint(this, Port))
            return Connect;
    return nullptr;
}

} // namespace Hwinfo_ns
