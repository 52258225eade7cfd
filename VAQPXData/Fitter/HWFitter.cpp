// THWFitter: construction from the database and the command line, the fit run with its rounds and result collection,
// the results' order and texts, and the queries the device and the fit objects ask.
#include "VAQPXData/Fitter/HWFitter.h"

#include "HWDB/Core/HWDBQueriesIntf.h"
#include "HWDB/Core/HWFitterSchema.h"
#include "HWDB/Core/HWInterfaceIntf.h"
#include "Platform/Format.h"
#include "Shared/Services/VAQServiceThreadsCount.h"
#include "VAQData/Identifiers/ItemRegister.h"
#include "VAQData/Properties/VAQPropertyDecl.h"
#include "VAQUtil/VAQInfoFormatter.h"
#include "VAQUtil/VAQProgress.h"

#include <algorithm>

namespace Hwinfo_ns {

using namespace Bo_ns;
using Pxd_ns::FitStatusFails;
using Pxd_ns::FitStatusFits;

namespace {

constexpr uint32_t FitterWarnCode = 0x08000004;
constexpr uint32_t FitterTraceCode = 0x08000005;
constexpr int32_t FitEventStart = 3;
constexpr int32_t FitEventEnd = 4;
constexpr int32_t FitResultNoConvergence = 10;

// The database the record lives in: the nearest ancestor that is one, else the process-wide one.
IHWInfoDB* FitterDatabaseOf(IBlockObject* Parent) {
    for (IBlockObject* Each = Parent; Each != nullptr; Each = Each->GetParent())
        if (auto* Database = dynamic_cast<IHWInfoDB*>(Each))
            return Database;
    return GetHWInfoDBPtr();
}

// Upper-cases the ASCII letters of a command-line argument.
UnicodeString UpperArgument(const UnicodeString& Text) {
    UnicodeString Upper = Text;
    for (char16_t& C : Upper)
        if (C >= u'a' && C <= u'z')
            C = static_cast<char16_t>(C - u'a' + u'A');
    return Upper;
}

// Replaces the list by a copy of the source whose ids are the hashes of its names.
void CopyHashedNames(TObjectsList& Target, const TObjectsList& Source) {
    Target.Clear();
    for (const TListObject& Entry : Source) {
        TListObject Copy(Entry);
        Copy.id = THWFitter::ResourceHash(Entry.name);
        Target.push_back(std::move(Copy));
    }
}

} // namespace

uint32_t THWFitter::ResourceHash(std::u16string_view Name) {
    IHWInfoDB* Database = GetHWInfoDBPtr();
    return Database != nullptr ? Database->StrToHash(UnicodeString(Name)) : HWStringHash(Name);
}

THWFitter::THWFitter(IBlockObject* Parent)
    : THWInfo(Parent),
      FParts(new THWDBObjectVector(&THWFitPart::ClassID, this, 1, u"HWFitPart")),
      FConnections(new THWDBObjectVector(&THWFitConnect::ClassID, this, 2, u"HWFiterConnect")),
      FIgnored(nullptr, u"HWFitIgnoreRes"),
      FErrorRanking(nullptr, u"HWFitErrorRanking"),
      FResourceFilter(nullptr, u"HWFitLogResFilter"),
      FUnitFilter(nullptr, u"HWFitLogUnitFilter") {
    SetClassID(&ClassID);
    TVAQPropertyInfoTypesEx Props[] = {
        PropHeld(u"Name", ttypText127),
    };
    AddProperties(Props);

    IHWInfoDB* Database = FitterDatabaseOf(Parent);
    if (Database != nullptr) {
        if (IHWInfo* Record = Database->AsHWInfo())
            SetDataSetRoot(Record->GetDSRoot());
        if (TItemRegister* Register = Database->GetItemRegister()) {
            FProvider = std::make_unique<TItemIDProvider>(this, nullptr, Register, &HWFitterSchema, nullptr);
            FProvider->Register();
        }
        if (IHWFittingProvider* Provider = Database->AsFittingProvider()) {
            THWProgressHandler Handler;
            const void* Key = nullptr;
            Provider->GetProgressHandler(Handler, Key);
            SetFitCallback(Handler, Key);
        }
    }
    ReadErrorRanking();
    ReadCommandLine();
}

THWFitter::~THWFitter() {
    for (THWFitPart* Part : FOrder)
        Part->ClearConnections();
    FProvider.reset();
    delete FConnections;
    delete FParts;
}

void THWFitter::ReadErrorRanking() {
    IHWInfoDB* Database = FitterDatabaseOf(GetParent());
    IHWDBQueries* Queries = Database != nullptr ? Database->GetQueries() : nullptr;
    if (Queries == nullptr)
        return;
    Queries->KeyTerms(u"FIT_ERROR_RANK", &FErrorRanking, GetDSRoot());
}

void THWFitter::ReadCommandLine() {
    TObjectsList Resources;
    TObjectsList Units;
    for (const UnicodeString& Argument : Vaqsvc_threads::ServiceCommandLine()) {
        const UnicodeString Upper = UpperArgument(Argument);
        const std::u16string_view Text = Upper;
        if (Text.starts_with(u"-UNITFILTER="))
            Units.FromCommaText(Text.substr(12));
        else if (Text.starts_with(u"-RESFILTER="))
            Resources.FromCommaText(Text.substr(11));
        else if (Text.starts_with(u"-ANIMATEFIT"))
            FAnimate = true;
    }
    if (!Resources.empty() || !Units.empty())
        SetLogFilters(&Resources, &Units);
}

// ---- the record

UnicodeString THWFitter::GetLabel() {
    return GetPropText(u"Name", nullptr, u"");
}

bool THWFitter::SetLabel(const UnicodeString& Label) {
    return SetPropValue(u"Name", Label) > 0;
}

// ---- filling

void THWFitter::InsertFitPart(THWFitPart* Part) {
    FParts->InsertElem(InvalidIndex, Part, true);
    Part->SetFitter(this);
    FOrder.push_back(Part);
}

void THWFitter::AddFitPart(IHWConfigPart* Part) {
    if (Part == nullptr)
        return;
    auto* FitPart = new THWFitPart(FParts);
    FitPart->SetClassID(&THWFitPart::ClassID);
    InsertFitPart(FitPart);
    FitPart->AssignConfigPart(Part);
}

void THWFitter::AddConnection(const THWConfigConnect& Connect) {
    if (Connect.FromUnit == nullptr && Connect.ToUnit == nullptr)
        return;
    // The same wire in either orientation has one key.
    std::array<uintptr_t, 2> Ends[2] = {{reinterpret_cast<uintptr_t>(Connect.GetPart(0)), Connect.GetPortID(0)},
                                        {reinterpret_cast<uintptr_t>(Connect.GetPart(1)), Connect.GetPortID(1)}};
    if (Ends[1] < Ends[0])
        std::swap(Ends[0], Ends[1]);
    if (!FConnectKeys.insert({Ends[0][0], Ends[0][1], Ends[1][0], Ends[1][1]}).second)
        return;
    auto* Fit = new THWFitConnect(FConnections);
    Fit->SetClassID(&THWFitConnect::ClassID);
    FConnections->InsertElem(InvalidIndex, Fit, true);
    Fit->SetFitter(this);
    FConnectOrder.push_back(Fit);
    Fit->AssignConfigConnect(Connect);
    Fit->SetID(static_cast<uint32_t>(FConnectOrder.size()), sidQuiet);
}

THWFitPart* THWFitter::FindPart(uint32_t PartID) {
    for (THWFitPart* Part : FOrder)
        if (Part->GetID() == PartID)
            return Part;
    return nullptr;
}

Pxd_ns::IHWFitPart* THWFitter::FindFitPart(IHWConfigPart* Part) {
    for (THWFitPart* Each : FOrder)
        if (Each->IsForConfigPart(Part))
            return Each;
    return nullptr;
}

void THWFitter::Clear() {
    FResults.clear();
    for (THWFitConnect* Connect : GetConnections())
        Connect->Reset();
    for (THWFitPart* Part : FOrder)
        Part->ClearConnections();
    FOrder.clear();
    FConnectOrder.clear();
    FConnectKeys.clear();
    FParts->DeleteAll();
    FConnections->DeleteAll();
}

// ---- lists and filters

void THWFitter::SetIgnoredResources(const std::vector<UnicodeString>& Names) {
    FIgnored.Clear();
    for (const UnicodeString& Name : Names)
        FIgnored.push_back(TListObject(ResourceHash(Name), Name, 0));
}

void THWFitter::SetLogFilters(const TObjectsList* Resources, const TObjectsList* Units) {
    FResourceFilter.Clear();
    if (Resources != nullptr)
        CopyHashedNames(FResourceFilter, *Resources);
    if (Units != nullptr) {
        FUnitFilter.Clear();
        for (const TListObject& Entry : *Units)
            FUnitFilter.push_back(Entry);
    }
}

bool THWFitter::SetFitCallback(const THWFitCallback& Callback, const void* Key) {
    if (Key == FCallbackKey && static_cast<bool>(Callback) == static_cast<bool>(FCallback))
        return false;
    FCallback = Callback;
    FCallbackKey = Key;
    return true;
}

void THWFitter::Notify(int32_t Event, int32_t Value) {
    // A copy: the closure runs without any of the fitter's state held.
    const THWFitCallback Callback = FCallback;
    if (Callback)
        Callback(static_cast<Pxd_ns::IHWFitter*>(this), Event, Value);
}

// ---- the queries

THWFitConnect* THWFitter::ConnectionAt(uint32_t PartID, uint32_t Port) {
    THWFitPart* Part = FindPart(PartID);
    return Part != nullptr ? Part->FindConnectionAt(Port) : nullptr;
}

TResourceValue THWFitter::GetConnectionCapacity(uint32_t PartID, uint32_t Port, std::u16string_view Resource) {
    THWFitConnect* Connect = ConnectionAt(PartID, Port);
    return Connect != nullptr ? Connect->GetCapacity(ResourceHash(Resource)) : TResourceValue{};
}

TResourceValue THWFitter::GetConnectionDeliveredValue(uint32_t PartID, uint32_t Port, std::u16string_view Resource) {
    THWFitConnect* Connect = ConnectionAt(PartID, Port);
    if (Connect == nullptr)
        return {};
    const TResourceValue Value = Connect->GetDeliveredValue(ResourceHash(Resource), nullptr);
    return Value.IsValid() ? Value : TResourceValue{};
}

TResourceValue THWFitter::GetPartValue(uint32_t PartID, std::u16string_view Resource, uint32_t Flags) {
    THWFitPart* Part = FindPart(PartID);
    return Part != nullptr ? Part->GetResourceValue(ResourceHash(Resource), Flags) : TResourceValue{};
}

bool THWFitter::PartKnowsResource(uint32_t PartID, std::u16string_view Resource) {
    THWFitPart* Part = FindPart(PartID);
    if (Part == nullptr)
        return false;
    const uint32_t ID = ResourceHash(Resource);
    THWValueMap Known;
    Part->ListResourceIds(Known);
    return Known.count(ID) != 0 && !Part->DeliversResource(ID);
}

bool THWFitter::PartProvidesResource(uint32_t PartID, std::u16string_view Resource) {
    THWFitPart* Part = FindPart(PartID);
    return Part != nullptr && Part->ProvidesResource(Resource);
}

TResourceValue THWFitter::GetDataSetDefine(std::u16string_view Key) {
    const TKindedValue Define = GetDefineByName(UnicodeString(Key));
    return Define.Kind != hkvNone ? TResourceValue{Define.Value, Define.Kind} : TResourceValue{};
}

// ---- the run

void THWFitter::Reset() {
    for (THWFitConnect* Connect : GetConnections())
        Connect->Reset();
    for (THWFitPart* Part : FOrder)
        Part->Reset();
    std::stable_sort(FOrder.begin(), FOrder.end(),
                     [](THWFitPart* A, THWFitPart* B) { return A->GetComplexity() < B->GetComplexity(); });
    auto& Log = Vaqinfo_ns::InfoFormatter();
    if (Log.GetMessageLevel() < 5)
        return;
    Log.Print(FitterTraceCode, u"%s Part Evaluation order:", u"THWFitter::Reset");
    for (THWFitPart* Part : FOrder)
        if (IsUnitLogged(Part->GetID()))
            Log.Print(FitterTraceCode, u"%s PartComplexity Part %s (ID %u) = %08x", u"THWFitter::Reset",
                      Part->GetInfoName(), Part->GetID(), Part->GetComplexity());
}

uint32_t THWFitter::CollectRedundancyPairs() {
    if (FPairsCollected)
        return FScenarioCount;
    FPairsCollected = true;
    auto& Log = Vaqinfo_ns::InfoFormatter();
    for (THWFitConnect* Connect : FConnectOrder) {
        for (uint32_t End = 0; End < 2; ++End) {
            THWFitPart* Part = Connect->GetEnd(End);
            IHWInterface* Interface = Part != nullptr ? Connect->GetEndInterface(End) : nullptr;
            IHWInfo* Record = Interface != nullptr ? Interface->GetHWInfo() : nullptr;
            IVAQPropertyManager* Properties = Record != nullptr ? Record->GetPropertyManagerIntf() : nullptr;
            const uint32_t Group = Properties != nullptr ? Properties->GetPropValue<uint32_t>(u"Group") : 0;
            if (Group == 0)
                continue;
            std::vector<uint32_t>& IDs = FPairs[(Part->GetID() << 16) + Group];
            IDs.push_back(Connect->GetID());
            if (IDs.size() > 2) {
                TIOUnitFitResult Record10;
                Record10.Kind = 10;
                Record10.Reference = Part->GetID();
                Record10.Text = u"Too much redundancy ports";
                Record10.CoreDistance = Part->GetCoreDistance();
                FResults.push_back(std::move(Record10));
            }
        }
    }
    for (auto It = FPairs.begin(); It != FPairs.end();) {
        if (It->second.size() != 2) {
            It = FPairs.erase(It);
            continue;
        }
        for (uint32_t ID : It->second)
            if (ID >= 1 && ID <= FConnectOrder.size())
                FConnectOrder[ID - 1]->SetRedundancyGroup(It->first);
        ++It;
    }
    if (FPairs.empty())
        return FScenarioCount = 0;
    Log.Print(FitterWarnCode, u"Several Power scenarios will be checked. Use MsgLevel5 for detailed output");
    int32_t Running = 0;
    for (const auto& [Key, IDs] : FPairs)
        for (uint32_t ID : IDs)
            Log.Print(FitterTraceCode, u"Scene%03d Part %u Group %u ConID %08X", Running++, Key >> 16, Key & 0xFFFFu,
                      ID);
    const size_t Pairs = FPairs.size();
    if (Pairs <= kMaxFullScenarioPairs) {
        FScenarioCount = 1u << Pairs;
    } else {
        // Every single feed lost, and all or none switched over.
        FScenarioCount = static_cast<uint32_t>(Pairs + 2);
        const unsigned long long All = Pairs < 64 ? 1ull << Pairs : ~0ull;
        Log.Print(FitterWarnCode, u"Power scenarios limited to %d of %llu combinations",
                  static_cast<int32_t>(FScenarioCount), All);
    }
    return FScenarioCount;
}

void THWFitter::SelectScenario(uint32_t Scenario) {
    const size_t Pairs = FPairs.size();
    FScenarioBits.assign(Pairs, false);
    if (Pairs <= kMaxFullScenarioPairs) {
        for (size_t Pair = 0; Pair < Pairs; ++Pair)
            FScenarioBits[Pair] = ((Scenario >> Pair) & 1u) != 0;
    } else if (Scenario == 1) {
        FScenarioBits.assign(Pairs, true);
    } else if (Scenario >= 2 && Scenario - 2 < Pairs) {
        FScenarioBits[Scenario - 2] = true;
    }
}

bool THWFitter::IsStandbyInScenario(uint32_t Group, uint32_t ConnectionID) {
    size_t Pair = 0;
    for (const auto& [Key, IDs] : FPairs) {
        if (Key == Group) {
            const bool Bit = FScenarioMask == -1 || (Pair < FScenarioBits.size() && FScenarioBits[Pair]);
            return IDs[Bit ? 1 : 0] == ConnectionID;
        }
        ++Pair;
    }
    return false;
}

void THWFitter::AddRedundancyReport(bool Errors) {
    auto& Log = Vaqinfo_ns::InfoFormatter();
    if (Errors && !FPairs.empty()) {
        TIOUnitFitResult Header;
        Header.Kind = 1;
        Header.Text = u"The redundancy scenario was computed as the following:";
        FResults.push_back(std::move(Header));
    }
    // The lines are composed only when they are kept or logged.
    if (!Errors && Log.GetMessageLevel() < 5)
        return;
    size_t Pair = 0;
    for (const auto& [Key, IDs] : FPairs) {
        const bool Bit = Pair < FScenarioBits.size() && FScenarioBits[Pair];
        ++Pair;
        const uint32_t UsedID = IDs[Bit ? 0 : 1];
        const uint32_t StandbyID = IDs[Bit ? 1 : 0];
        if (UsedID == 0 || UsedID > FConnectOrder.size() || StandbyID == 0 || StandbyID > FConnectOrder.size())
            continue;
        THWFitConnect* Used = FConnectOrder[UsedID - 1];
        THWFitConnect* Standby = FConnectOrder[StandbyID - 1];
        UnicodeString Line =
            Platform::Format(u"Connection %s<->%s used instead %s<->%s", Used->GetEndName(0, true),
                             Used->GetEndName(1, true), Standby->GetEndName(0, true), Standby->GetEndName(1, true));
        Log.Print(FitterTraceCode, u"%s", Line);
        if (Errors) {
            TIOUnitFitResult Record;
            Record.Kind = 1;
            Record.Text = std::move(Line);
            FResults.push_back(std::move(Record));
        }
    }
}

bool THWFitter::DoFitRound(int32_t Mask) {
    FScenarioMask = Mask;
    const std::vector<THWFitConnect*>& Connections = FConnectOrder;
    if (Mask != -1)
        SelectScenario(static_cast<uint32_t>(Mask));
    if (FResults.empty())
        for (THWFitConnect* Connect : Connections)
            Connect->SetStandby(IsStandbyInScenario(Connect->GetRedundancyGroup(), Connect->GetID()));
    Reset();
    auto& Log = Vaqinfo_ns::InfoFormatter();
    int32_t Round = 0;
    bool Converged = false;
    while (Round < kMaxFitRounds) {
        if (FAnimate)
            WriteDeviceGraph(false, Round, false);
        int64_t Updates = 0;
        for (THWFitPart* Part : FOrder)
            Updates += Part->Evaluate();
        Log.Print(FitterTraceCode, u"Fitting Round %d got %d Updates", Round,
                  static_cast<int32_t>(std::clamp<int64_t>(Updates, INT32_MIN, INT32_MAX)));
        ++Round;
        if (Updates == 0) {
            Converged = true;
            break;
        }
    }
    FRounds = Round;
    if (FAnimate)
        WriteDeviceGraph(false, Round, false);
    if (!Converged) {
        Log.Print(FitterWarnCode, u"Fitting did not converge after %d rounds", Round);
        TIOUnitFitResult Record;
        Record.Kind = FitResultNoConvergence;
        Record.Text = Platform::Format(u"Fitting did not converge after %d rounds", Round);
        FResults.push_back(std::move(Record));
    }
    std::stable_sort(FOrder.begin(), FOrder.end(), [](THWFitPart* A, THWFitPart* B) {
        return static_cast<uint32_t>(A->GetErrorRankValue()) < static_cast<uint32_t>(B->GetErrorRankValue());
    });
    for (THWFitPart* Part : FOrder) {
        if (FResults.size() > kFitResultLimit)
            break;
        Part->CollectFitResults(false, FResults);
    }
    for (THWFitConnect* Connect : Connections) {
        if (FResults.size() > kFitResultLimit)
            break;
        if (!Connect->IsStandby())
            Connect->CollectFitResults(FResults);
    }
    const bool Fits = FResults.empty();
    if (Mask != -1)
        AddRedundancyReport(!Fits);
    return Fits;
}

uint32_t THWFitter::DoFit(bool ScenarioCheck) {
    Vaqinfo_ns::TVAQFI Trace(u"THWFitter::DoFit");
    Notify(FitEventStart, -1);
    bool Fits = true;
    const uint32_t Scenarios = CollectRedundancyPairs();
    if (!ScenarioCheck || Scenarios == 0) {
        Fits = DoFitRound(-1) && Fits;
        for (const TIOUnitFitResult& Result : FResults)
            Vaqinfo_ns::OPMAddError(GetResultText(Result, true));
    } else {
        for (uint32_t Scenario = 0; Scenario < Scenarios; ++Scenario) {
            FResults.clear();
            Fits = DoFitRound(static_cast<int32_t>(Scenario)) && Fits;
            for (const TIOUnitFitResult& Result : FResults) {
                if (Result.Kind == 0)
                    continue;
                if (Result.Kind == 1)
                    Vaqinfo_ns::OPMAddInfo(GetResultText(Result, true));
                else
                    Vaqinfo_ns::OPMAddError(GetResultText(Result, true));
            }
        }
    }
    const uint32_t Status = Fits ? FitStatusFits : FitStatusFails;
    Notify(FitEventEnd, static_cast<int32_t>(Status));
    return Status;
}

// ---- results

void THWFitter::SortResults() {
    std::stable_sort(FResults.begin(), FResults.end(), [](const TIOUnitFitResult& A, const TIOUnitFitResult& B) {
        if (A.CoreDistance != B.CoreDistance)
            return A.CoreDistance < B.CoreDistance;
        return A.Kind < B.Kind;
    });
}

void THWFitter::ListResultParts(TObjectsList& List) {
    SortResults();
    bool Orphan = false;
    for (const TIOUnitFitResult& Result : FResults) {
        THWFitPart* Part = FindPart(Result.Reference);
        if (Part == nullptr) {
            if (Orphan)
                continue;
            Orphan = true;
            List.push_back(TListObject(static_cast<uint32_t>(Result.Kind), GetResultText(Result, true),
                                       static_cast<uint32_t>(Result.Value)));
            continue;
        }
        IHWInfo* Record = Part;
        if (List.FindObject(Record))
            continue;
        List.push_back(TListObject(Record, static_cast<uint32_t>(Result.Kind), GetResultText(Result, true),
                                   static_cast<uint32_t>(Result.Value)));
    }
}

UnicodeString THWFitter::GetFirstResultText() {
    if (FResults.empty())
        return {};
    SortResults();
    return GetResultText(FResults.front(), false);
}

} // namespace Hwinfo_ns
