// TPGMRoutingRule: construction with its deny words and item id, the stream, the deny mask and the mixer it belongs
// to.
#include "VAQPXData/Mixer/PGMRoutingRule.h"

#include "Platform/Format.h"
#include "VAQData/Core/BlockFilterIntf.h"
#include "VAQData/Core/CastMemo.h"
#include "VAQData/Edit/UndoManager.h"
#include "VAQData/Values/BVarString2.h"
#include "VAQPXData/Base/IDSchemes.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Base/PXValuesBlock.h"
#include "VAQPXData/Intf/PXProjectIntf.h"
#include "VAQUtil/VAQInfoFormatter.h"

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

constexpr uint32_t RuleLogCode = 0x2003;
constexpr uint32_t DenyWords = 2;

// The parent of the list that holds the rule, when it is a virtual mixer; null otherwise.
IBlockObject* RuleMixerOf(IBlockObject* Parent) {
    IBlockObject* Mixer = Parent != nullptr ? Parent->GetParent() : nullptr;
    return Mixer != nullptr && dynamic_cast<IVirtualMixer*>(Mixer) != nullptr ? Mixer : nullptr;
}

} // namespace

TPGMRoutingRule::TPGMRoutingRule(IBlockObject* Parent)
    : TPXObject(Parent, 0, false, 0), FDenyList(this, DenyListID, u"PGMRule") {
    if (const TVAQClassID* ID = FindPXClassID("TPGMRoutingRule"))
        SetClassInfo(ID);
    SetElemName(u"PGMRules");
    FDenyList.Resize(DenyWords, 0u);
    // The mixer's own provider is the scope of the rule's id; the list is the space it is chosen in.
    const TObjectIDSchema* Schema = FindNamedIDScheme(u"PGMRouting");
    if (IBlockObject* Mixer = RuleMixerOf(Parent); Mixer != nullptr && Schema != nullptr) {
        IPXProject* Project = GetProject();
        auto* Providing = dynamic_cast<IItemIDProviding*>(Mixer);
        FRuleID.emplace(this, Providing != nullptr ? Providing->GetItemIDProvider() : nullptr,
                        Project != nullptr ? Project->AsIR() : nullptr, Schema, CachedCast<IIDSpace>(Parent), true);
        FRuleID->Register();
    }
}

TPGMRoutingRule::~TPGMRoutingRule() {
    if (FRuleID)
        FRuleID->Withdraw();
    FRuleID.reset();
}

IVAQClass* TPGMRoutingRule::Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
    auto* Made = new TPGMRoutingRule(Parent);
    ClassInfo = Made->GetClassInfo();
    return static_cast<TPXObject*>(Made);
}

int16_t TPGMRoutingRule::DoIOObject(TBlockFilter* Filter) {
    StreamValuesBlock(Filter, [this](TBlockFilter* Sub) { Sub->DoIO(u"ObjectLabel", GetOwnLabel(), nullptr); });
    if ((Filter->GetFlags() & bffValuesOnly) == 0 && Filter->GetResult() < bfrFirstError) {
        IBlockObject* Child = &FDenyList;
        Filter->DoIONamedBO(u"&PGMDeny", Child, static_cast<int32_t>(DenyListID));
    }
    if (Filter->GetState() == bfsReading && Filter->GetResult() < bfrFirstError)
        PadDenyList();
    return Filter->GetResult();
}

void TPGMRoutingRule::InitValues() {
    TPXObject::InitValues();
    FDenyList.Resize(DenyWords, 0u);
}

void TPGMRoutingRule::PadDenyList() {
    const uint32_t Read = FDenyList.Size();
    if (Read >= DenyWords)
        return;
    VAQLog(RuleLogCode, u"TPGMRoutingRule %s: %u deny words read, padded to %u", GetLabel(), Read, DenyWords);
    FDenyList.Resize(DenyWords, 0u);
}

int32_t TPGMRoutingRule::CopyPropertiesFrom(IVAQEditObject* Source) {
    auto* Other = Source != nullptr ? dynamic_cast<TPGMRoutingRule*>(Source) : nullptr;
    if (Other == nullptr || Other == this)
        return 0;
    GetOwnLabel().AssignFrom(&Other->GetOwnLabel());
    const uint32_t Count = Other->FDenyList.Size();
    FDenyList.Resize(Count, 0u);
    for (uint32_t Index = 0; Index < Count; ++Index)
        FDenyList.Update(Index, Other->FDenyList[Index]);
    PadDenyList();
    return 1;
}

void TPGMRoutingRule::UpdateRuleID() {
    if (FRuleID && RuleMixerOf(GetParent()) != nullptr)
        FRuleID->AssignNewID();
}

void TPGMRoutingRule::ClearRuleID() {
    if (FRuleID)
        FRuleID->Release(nullptr);
}

uint64_t TPGMRoutingRule::GetDenyMask() {
    const unsigned int None = 0;
    const uint64_t Low = FDenyList.Get(0, None);
    const uint64_t High = FDenyList.Get(1, None);
    return (High << 32) | Low;
}

bool TPGMRoutingRule::SetDenyMask(uint64_t Mask) {
    if (Mask == GetDenyMask())
        return false;
    const auto Low = static_cast<unsigned int>(Mask & 0xFFFFFFFFu);
    const auto High = static_cast<unsigned int>(Mask >> 32);
    if (IUndoManager* Undo = GetUndoManager())
        Undo->SaveObject(this, u"Set", u"Talk attenuation", Platform::Format(u"%u", Low));
    PadDenyList();
    FDenyList.Update(0, Low);
    FDenyList.Update(1, High);
    return true;
}

uint8_t TPGMRoutingRule::GetMixerID() {
    IBlockObject* Mixer = RuleMixerOf(GetParent());
    return Mixer != nullptr ? static_cast<uint8_t>(Mixer->GetID()) : NoMixer;
}

IVirtualMixer* TPGMRoutingRule::GetVirtualMixer() {
    IBlockObject* Mixer = RuleMixerOf(GetParent());
    return Mixer != nullptr ? dynamic_cast<IVirtualMixer*>(Mixer) : nullptr;
}

IItemIDProvider* TPGMRoutingRule::GetItemIDProvider() {
    return FRuleID ? &*FRuleID : nullptr;
}

} // namespace Pxd_ns
