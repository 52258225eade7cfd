// TLogic: construction with the system-function providers, the stream, the project-tree children and the counts of
// logic functions and level-detector outputs.
#include "VAQPXData/Logic/Logic.h"

#include "Shared/Services/VAQApp.h"
#include "VAQData/Core/BlockFilterIntf.h"
#include "VAQData/Core/CastMemo.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQData/Core/VAQClassBroker.h"
#include "VAQData/Properties/VAQPropertyDecl.h"
#include "VAQPXData/Base/PXCast.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Base/PXValuesBlock.h"
#include "VAQPXData/Ids/LogicProviderID.h"
#include "VAQPXData/Logic/ProviderFollow.h"
#include "VAQPXData/Logic/ScriptLUA.h"
#include "VAQUtil/VAQInfoFormatter.h"

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

constexpr uint16_t LogicContainerFlags = 0x80;
constexpr uint32_t LogicSkipLog = 0x2003; // warning

// The order in which the system-function providers are made, the channel-off source in between.
constexpr uint32_t LogicMadeBeforeChannelOff[] = {0,  1,  2,  4,  5,  6,  7,  8,  9,  3, 17,
                                                  18, 20, 19, 10, 11, 12, 13, 14, 15, 16};
constexpr uint32_t LogicMadeAfterChannelOff[] = {21, 22, 23, 24, 25, 26, 27, 28};
// The display order of the system functions: 20 ("48 kHz") before 19 ("44.1 kHz").
constexpr uint32_t LogicDisplayOrder[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14,
                                          15, 16, 17, 18, 20, 19, 21, 22, 23, 24, 25, 26, 27, 28};
static_assert(std::size(LogicDisplayOrder) == TLogic::SystemFctCount);

struct TLogicContainerRow {
    const char16_t* StreamName;
    uint32_t ID;
};
constexpr TLogicContainerRow LogicContainerRows[] = {
    {u"&LogicFcts", 2},      {u"&LevelDetects", 3}, {u"&LogicDelays", 4}, {u"&Scripts", 5},
    {u"&SelectorLogics", 7}, {u"&ClockLogics", 8},  {u"&PotControls", 9}, {u"&ControlLinks", 10},
};

bool LogicServiceModeOn() {
    Vaqapp::IVAQApp* App = GetProcessVAQApp();
    return App != nullptr && App->GetVAQMode() > 0;
}

} // namespace

TLogic::TLogic(IBlockObject* Parent)
    : TPXObject(Parent, ChildID, false, 0),
      FLogicFcts(FindPXClassID("TLogicFct"), this, 2, u"LF", LogicContainerFlags),
      FLevelDetects(FindPXClassID("TLevelDetect"), this, 3, u"LevelDetect", LogicContainerFlags),
      FLogicDelays(FindPXClassID("TLogicDelay"), this, 4, u"LogicDelay", LogicContainerFlags),
      FScripts(FindPXClassID("TScript"), this, 5, u"Script", LogicContainerFlags),
      FSelectorLogics(FindPXClassID("TSelectorLogic"), this, 7, u"SelectorLogic", LogicContainerFlags),
      FClockLogics(FindPXClassID("TClockLogic"), this, 8, u"ClockLogic", LogicContainerFlags),
      FPotControls(FindPXClassID("TPotControl"), this, 9, u"PotControl", LogicContainerFlags),
      FControlLinks(FindPXClassID("TControlLink"), this, 10, u"ControlLink", LogicContainerFlags),
      FScript(new TScriptLUA(this, ScriptID)) {
    FSystem = std::make_unique<TLogicProviderID>(this, SystemFctKind, SystemBlockSize, 0, nullptr);
    uint16_t* Base = FSystem->GetBaseStorage();
    auto MakeFunction = [this, Base](uint32_t Number) {
        FFunctions[Number] =
            std::make_unique<TLogicProviderID>(this, SystemFctKind, Base, static_cast<uint16_t>(Number));
    };
    for (uint32_t Number : LogicMadeBeforeChannelOff)
        MakeFunction(Number);
    FChannelOff = std::make_unique<TLogicProviderID>(this, ChannelOffKind, 1, 1, nullptr);
    for (uint32_t Number : LogicMadeAfterChannelOff)
        MakeFunction(Number);
    SetClassInfo(FindPXClassID("TLogic"));
    TVAQPropertyInfoTypesEx Props[] = {
        PropObject(u"SystemFctsProviderID", FSystem.get(), tacc(1, 0)),
    };
    AddProperties(Props);
    for (uint32_t Index = 0; Index < SystemFctCount; ++Index)
        FRegistered[Index] = FFunctions[LogicDisplayOrder[Index]].get();
    FRegistered[SystemFctCount] = FChannelOff.get();
}

TLogic::~TLogic() {
    for (TLogicProviderID* Provider : FRegistered) {
        if (Provider == FChannelOff.get()) {
            FChannelOff.reset();
            continue;
        }
        for (auto& Function : FFunctions)
            if (Function.get() == Provider)
                Function.reset();
    }
    FSystem.reset();
    delete FScript;
    FScript = nullptr;
}

IVAQClass* TLogic::Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
    auto* Made = new TLogic(Parent);
    ClassInfo = Made->GetClassInfo();
    return static_cast<TPXObject*>(Made);
}

TLogicProviderID* TLogic::GetSystemFctProvider(uint32_t Number) noexcept {
    return Number < SystemFctCount ? FFunctions[Number].get() : nullptr;
}

// ---- stream

int16_t TLogic::DoIOObject(TBlockFilter* Filter) {
    const bool Reading = Filter->GetState() == bfsReading;
    const uint16_t OldBase = FSystem->GetLogicBase();
    StreamValuesBlock(Filter, [this](TBlockFilter* Sub) {
        TVAQPropertyRef Ref = FindProperty(u"SystemFctsProviderID", false);
        if (IPropertyIOFilter* PropertyIO = Sub->GetPropertyIO(); Ref.IsValid() && PropertyIO != nullptr)
            PropertyIO->DoIOProperty(Ref.Get());
    });
    if (Reading && FSystem->GetLogicBase() != OldBase)
        for (auto& Function : FFunctions)
            FollowMovedBase(*Function);
    TPXObjectVec* Containers[] = {&FLogicFcts,      &FLevelDetects, &FLogicDelays, &FScripts,
                                  &FSelectorLogics, &FClockLogics,  &FPotControls, &FControlLinks};
    for (size_t Index = 0; Index < std::size(Containers); ++Index) {
        if ((Filter->GetFlags() & bffValuesOnly) != 0 || Filter->GetResult() >= bfrFirstError)
            return Filter->GetResult();
        const auto ID = static_cast<int32_t>(LogicContainerRows[Index].ID);
        // Elements of a class that is not registered cannot be made: a stream that holds such a
        // container skips it (its block, where the form is positional), so the rest still reads.
        const TVAQClassID* ElementClass = Containers[Index]->GetClassID();
        if (Reading && (ElementClass == nullptr || !GetClassBroker()->IsRegistered(ElementClass))) {
            if (Filter->PeekNextBlockID() == ID) {
                Filter->SkipBlock(ID, false);
                VAQLog(LogicSkipLog, u"TLogic: %s skipped, its element class is not registered",
                       UnicodeString(LogicContainerRows[Index].StreamName));
            }
            continue;
        }
        IBlockObject* Child = Containers[Index];
        Filter->DoIONamedBO(LogicContainerRows[Index].StreamName, Child, ID);
    }
    if ((Filter->GetFlags() & bffValuesOnly) == 0 && Filter->GetResult() < bfrFirstError) {
        IBlockObject* Child = FScript;
        Filter->DoIONamedBO(u"ScriptLUA", Child, 0);
    }
    return Filter->GetResult();
}

bool TLogic::ListSearchProps(TObjectsList& List) {
    List.Clear();
    return false;
}

uint32_t TLogic::ClearProvidedReferences() {
    for (TLogicProviderID* Provider : FRegistered)
        Provider->ClearReferences();
    return RegisteredCount;
}

// ---- project tree

bool TLogic::IsScriptShown() {
    return LogicServiceModeOn() || !FScript->GetScript().empty();
}

uint32_t TLogic::GetTreeChildCount() {
    return 7 + (IsScriptShown() ? 1 : 0);
}

IBlockObject* TLogic::GetTreeChild(uint32_t Index) {
    switch (Index) {
    case 0:
        return &FLogicFcts;
    case 1:
        return &FLevelDetects;
    case 2:
        return &FLogicDelays;
    case 3:
        return &FClockLogics;
    case 4:
        return &FSelectorLogics;
    case 5:
        return &FPotControls;
    case 6:
        return IsScriptShown() ? static_cast<IBlockObject*>(FScript) : &FControlLinks;
    case 7:
        return IsScriptShown() ? &FControlLinks : nullptr;
    default:
        return nullptr;
    }
}

// ---- counts

IPXObject* TLogic::ElementAt(TPXObjectVec& Vector, uint32_t Index) {
    IBlockObject* Element = Vector.GetByIndex(Index);
    return Element != nullptr ? CachedCast<IPXObject>(Element) : nullptr;
}

bool TLogic::HasTwoOutputs(IPXObject* Detector) {
    IVAQPropertyManager* Properties = Detector != nullptr ? Detector->AsPropertyManager() : nullptr;
    return Properties != nullptr && Properties->HasProperty(u"LRMode", false) &&
           Properties->GetPropValue<int32_t>(u"LRMode") == 1;
}

uint32_t TLogic::CountLogicFctSources() {
    uint32_t Total = 0;
    const uint32_t Count = FLogicFcts.Size();
    for (uint32_t Index = 0; Index < Count; ++Index) {
        IPXObject* Element = ElementAt(FLogicFcts, Index);
        auto* Function = Element != nullptr ? dynamic_cast<ILogicFct*>(Element) : nullptr;
        if (Function != nullptr && Function->GetSources() != nullptr)
            Total += Function->GetSources()->Size();
    }
    return Total;
}

void TLogic::CountLogicFctSlots(uint32_t& Count, bool& PriorizationAllowed, bool& AnyPriority) {
    IBaseDevice* Device = GetDevice();
    auto* DeviceObject = Device != nullptr ? dynamic_cast<IPXObject*>(Device) : nullptr;
    IPXObject* Asked = DeviceObject != nullptr ? DeviceObject : static_cast<IPXObject*>(this);
    PriorizationAllowed = Asked->GetConst(u"RESOURCE.ALLOW_LF_PRIORIZATION", nullptr, 0, 0) != 0;
    Count = 0;
    AnyPriority = false;
    const uint32_t Functions = FLogicFcts.Size();
    for (uint32_t Index = 0; Index < Functions; ++Index) {
        IPXObject* Element = ElementAt(FLogicFcts, Index);
        if (Element == nullptr)
            continue;
        // A function without the property reads the manager's marker of a missing one, which is not 0.
        const uint8_t Priority = Element->AsPropertyManager()->GetPropValue<uint8_t>(u"Priority");
        if (Priority != 0)
            AnyPriority = true;
        Count += PriorizationAllowed && Priority == 0 ? 2 : 1;
    }
}

uint32_t TLogic::CountLevelDetectOutputs() {
    uint32_t Total = 0;
    const uint32_t Count = FLevelDetects.Size();
    for (uint32_t Index = 0; Index < Count; ++Index)
        Total += HasTwoOutputs(ElementAt(FLevelDetects, Index)) ? 2 : 1;
    return Total;
}

ILevelDetect* TLogic::GetLevelDetectByOutput(uint32_t Output, bool& SecondHalf) {
    SecondHalf = false;
    uint32_t Running = 0;
    const uint32_t Count = FLevelDetects.Size();
    for (uint32_t Index = 0; Index < Count; ++Index) {
        IPXObject* Element = ElementAt(FLevelDetects, Index);
        const bool Two = HasTwoOutputs(Element);
        auto* Detector = Element != nullptr ? dynamic_cast<ILevelDetect*>(Element) : nullptr;
        if (Output == Running)
            return Detector;
        if (Two && Output == Running + 1) {
            SecondHalf = true;
            return Detector;
        }
        Running += Two ? 2 : 1;
    }
    return nullptr;
}

uint32_t TLogic::CountSingleLevelDetects() {
    uint32_t Total = 0;
    const uint32_t Count = FLevelDetects.Size();
    for (uint32_t Index = 0; Index < Count; ++Index)
        Total += HasTwoOutputs(ElementAt(FLevelDetects, Index)) ? 0 : 1;
    return Total;
}

ILevelDetect* TLogic::GetSingleLevelDetect(uint32_t Wanted) {
    uint32_t Seen = 0;
    const uint32_t Count = FLevelDetects.Size();
    for (uint32_t Index = 0; Index < Count; ++Index) {
        IPXObject* Element = ElementAt(FLevelDetects, Index);
        if (HasTwoOutputs(Element))
            continue;
        if (Seen++ == Wanted)
            return Element != nullptr ? dynamic_cast<ILevelDetect*>(Element) : nullptr;
    }
    return nullptr;
}

// ---- provided logic sources

uint32_t TLogic::GetLogicProviderCount(uint32_t Selector) {
    return Selector != 0 ? 1 : RegisteredCount;
}

ILogicProviderID* TLogic::GetLogicProvider(uint32_t Index, uint32_t Selector) {
    if (Selector != 0)
        return FSystem.get();
    if (Index < SystemFctCount)
        return FRegistered[Index];
    if (Index == SystemFctCount)
        return FChannelOff.get();
    return nullptr;
}

} // namespace Pxd_ns
