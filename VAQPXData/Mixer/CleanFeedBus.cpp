// TCleanFeedBus: construction with its six provider ids, the stream, the insert and delete hooks, the source the
// fader channels set and the provided logic and pot addresses.
#include "VAQPXData/Mixer/SumBus.h"

#include "VAQData/Core/BlockFilterIntf.h"
#include "VAQData/Identifiers/ItemIDIntf.h"
#include "VAQData/Properties/VAQPropertyDecl.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Base/PXValuesBlock.h"
#include "VAQPXData/Ids/LogicProviderID.h"
#include "VAQPXData/Ids/PotProviderID.h"
#include "VAQUtil/VAQInfoFormatter.h"

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

constexpr uint16_t CleanFeedLogicCount = 4;
constexpr uint16_t CleanFeedPotCount = 1;
constexpr uint32_t CleanFeedWarning = 0x2003;

// A provider on the base block stays entered where it was when the base moves under it; taken out
// and entered again it sits at its present address.
void CleanFeedFollowBase(TLogicProviderID& Provider) {
    const uint16_t Offset = Provider.GetLogicOffset();
    Provider.SetOffset(TLogicProviderID::Unplaced, false);
    Provider.SetOffset(Offset, false);
}

} // namespace

TCleanFeedBus::TCleanFeedBus(IBlockObject* Parent)
    : TSumBus(Parent),
      FBase(std::make_unique<TLogicProviderID>(this, BaseKind, CleanFeedLogicCount, 0, nullptr)),
      FPrepare(std::make_unique<TLogicProviderID>(this, PrepareKind, FBase->GetBaseStorage(), 0)),
      FTalkProvider(std::make_unique<TLogicProviderID>(this, TalkKind, FBase->GetBaseStorage(), 1)),
      FOff(std::make_unique<TLogicProviderID>(this, OffKind, FBase->GetBaseStorage(), 2)),
      FOutputSel(std::make_unique<TLogicProviderID>(this, OutputSelKind, FBase->GetBaseStorage(), 3)),
      FPot(std::make_unique<TPotProviderID>(this, PotKind, CleanFeedPotCount, true, GetAllocProvider())) {
    SetClassInfo(FindPXClassID("TCleanFeedBus"));
    SetElemName(u"CFBUS");
    const tacc ReadOnly(1, 0);
    TVAQPropertyInfoTypesEx Props[] = {
        PropObject(u"CFBaseLogicProviderID", FBase.get(), ReadOnly),
        PropObject(u"CFPrepProviderID", FPrepare.get(), ReadOnly),
        PropObject(u"CFTalkProviderID", FTalkProvider.get(), ReadOnly),
        PropObject(u"CFOffProviderID", FOff.get(), ReadOnly),
        PropObject(u"CFOutputSelProviderID", FOutputSel.get(), ReadOnly),
        PropObject(u"CFPotProviderID", FPot.get(), ReadOnly),
    };
    AddProperties(Props);
    // A device without room leaves the addresses unset: they are never entered anywhere, and the
    // caller's limit check is what prevents it.
    if (!HasLogicBlock())
        ::VAQLog(CleanFeedWarning, u"%s: no block of %u logic addresses was left; the clean feed has none",
                 GetClassName(), static_cast<uint32_t>(CleanFeedLogicCount));
    if (!HasPotAddress())
        ::VAQLog(CleanFeedWarning, u"%s: no pot address was left; the clean feed has none", GetClassName());
}

TCleanFeedBus::~TCleanFeedBus() {
    FPot.reset();
    FOutputSel.reset();
    FOff.reset();
    FTalkProvider.reset();
    FPrepare.reset();
    FBase.reset();
}

IVAQClass* TCleanFeedBus::Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
    auto* Made = new TCleanFeedBus(Parent);
    ClassInfo = Made->GetClassInfo();
    return static_cast<TPXObject*>(Made);
}

bool TCleanFeedBus::HasLogicBlock() {
    return FBase->GetLogicBase() != 0 && FBase->IsAllocated();
}

bool TCleanFeedBus::HasPotAddress() {
    return FPot->GetPotBase() != 0 && FPot->IsAllocated();
}

// ---- stream

int16_t TCleanFeedBus::DoIOObject(TBlockFilter* Filter) {
    const bool Reading = Filter->GetState() == bfsReading;
    const uint16_t OldBase = FBase->GetLogicBase();
    StreamValuesBlock(Filter, [this](TBlockFilter* Values) {
        StreamProperty(Values, u"MixerID");
        Values->DoIO(u"ObjectLabel", GetOwnLabel(), nullptr);
        StreamProperty(Values, u"CFBaseLogicProviderID");
        Values->DoIO(u"Options", OptionsByte());
        for (const char16_t* Name :
             {u"Threshold", u"Release", u"CFSource", u"SelectorList", u"Talk1", u"Talk2", u"CFPotProviderID",
              u"BusFormat", u"SignalType", u"Master_Pot", u"Talk3", u"Talk4"})
            StreamProperty(Values, Name);
    });
    if (Reading && FBase->GetLogicBase() != OldBase)
        for (TLogicProviderID* Provider : {FPrepare.get(), FTalkProvider.get(), FOff.get(), FOutputSel.get()})
            CleanFeedFollowBase(*Provider);
    if ((Filter->GetFlags() & bffValuesOnly) == 0 && Filter->GetResult() < bfrFirstError) {
        IBlockObject* Child = GetProviderList();
        Filter->DoIONamedBO(u"&APIDs", Child, static_cast<int32_t>(ProvidersID));
    }
    return Filter->GetResult();
}

void TCleanFeedBus::AfterReadHook(TBlockFilter* Filter) {
    TSumBus::AfterReadHook(Filter);
    SetListValue(u"BusType", u"PX5_BUS_TYPE", static_cast<uint32_t>(BusTypes::CleanFeed));
}

// ---- the list's hooks

void TCleanFeedBus::AttachBusResources() {
    SetListValue(u"BusType", u"PX5_BUS_TYPE", static_cast<uint32_t>(BusTypes::CleanFeed));
    if (HasPotAddress())
        FPot->GetOrInsertEncoder(GetDisplayName(), false);
}

void TCleanFeedBus::ReleaseBusResources() {
    const bool Pot = HasPotAddress();
    if (Pot)
        FPot->RemoveEncoder();
    if (HasLogicBlock())
        for (TLogicProviderID* Provider : {FPrepare.get(), FTalkProvider.get(), FOff.get(), FOutputSel.get()})
            Provider->NotifyReferences();
    if (Pot)
        FPot->RemoveFromPotIDs();
    TSumBus::ReleaseBusResources();
}

// ---- the source the fader channels set

bool TCleanFeedBus::IsCFSourceOf(IItemIDProvider* Provider) {
    return Provider != nullptr && !IsCFSourceEmpty() && GetItemIDRef(u"CFSource") == Provider;
}

bool TCleanFeedBus::IsCFSourceEmpty() {
    return PropertyNumber(u"CFSource") == 0;
}

void TCleanFeedBus::SetCFSource(IItemIDProvider* Provider) {
    SetPropValue<uint32_t>(u"CFSource", Provider != nullptr ? Provider->GetID() : 0u);
}

void TCleanFeedBus::SetCleanFeedBusType(int32_t Type) {
    if (Type >= 0)
        SetListValue(u"BusType", u"PX5_BUS_TYPE", static_cast<uint32_t>(Type));
}

// ---- provided ids

ILogicProviderID* TCleanFeedBus::GetLogicProvider(uint32_t Index, uint32_t Selector) {
    if (Selector != 0)
        return FBase.get();
    switch (Index) {
    case 0:
        return FPrepare.get();
    case 1:
        return FTalkProvider.get();
    case 2:
        return FOff.get();
    case 3:
        return FOutputSel.get();
    default:
        return nullptr;
    }
}

IPotProviderID* TCleanFeedBus::GetPotProvider(uint32_t Index, uint32_t) {
    return Index == 0 ? FPot.get() : nullptr;
}

} // namespace Pxd_ns
