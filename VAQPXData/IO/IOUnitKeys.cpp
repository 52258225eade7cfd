// The I/O unit's key carrier: its mode (plain carrier or TFT assistant), the assistant's view and group, the key
// descriptions of the part and the unit's key list.
#include "HWDB/Core/HWDBQueriesIntf.h"
#include "HWDB/Core/HWPartInfoIntf.h"
#include "HWDB/Core/HWViewAssistantIntf.h"
#include "Platform/Format.h"
#include "VAQData/Core/VAQClassBroker.h"
#include "VAQData/Edit/UndoManager.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/IO/IOUnit.h"
#include "VAQPXData/Intf/TFTIntf.h"
#include "VAQPXData/Keys/KeyCarrierUnit.h"

#include <algorithm>

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

constexpr uint32_t KeyCarrierFlagCopyKeys = 0x1;
constexpr uint32_t KeyCarrierFlagApply = 0x2;
constexpr uint32_t KeyCarrierFlagPrepare = 0x4;

IKey* KeyOfObject(IBlockObject* Object) {
    return Object != nullptr ? dynamic_cast<IKey*>(Object) : nullptr;
}

} // namespace

TKeyCarrierUnit* TIOUnit::MakeKeyCarrier(const char* ClassName) {
    const TVAQClassID* ID = FindPXClassID(ClassName);
    if (ID == nullptr || !GetClassBroker()->IsRegistered(ID))
        return nullptr;
    TVAQClassInfo* Info = nullptr;
    IVAQClass* Made = GetClassBroker()->Create(ID, this, Info);
    auto* Carrier = Made != nullptr ? dynamic_cast<TKeyCarrierUnit*>(Made) : nullptr;
    if (Carrier == nullptr) {
        delete Made;
        return nullptr;
    }
    Carrier->SetID(TKeyCarrierUnit::BlockID, 0);
    return Carrier;
}

void TIOUnit::MatchKeyCarrierToMode() {
    const bool Assisted = FKeyCarrierMode == 1;
    if (FKeyCarrier != nullptr && FKeyCarrier->IsAssistant() == Assisted)
        return;
    TKeyCarrierUnit* Made = MakeKeyCarrier(Assisted ? "TKeyCarrierAssistant" : "TKeyCarrier");
    if (Made == nullptr && !Assisted)
        Made = new TKeyCarrierUnit(this);
    if (Made == nullptr)
        return;
    if (FKeyCarrier != nullptr)
        FKeyCarrier->Detach();
    delete FKeyCarrier;
    FKeyCarrier = Made;
}

bool TIOUnit::SetKeyCarrierMode(uint8_t Mode, uint32_t Flags) {
    TKeyCarrierUnit* Made = nullptr;
    Hwinfo_ns::IHWViewAssistant* Definition = nullptr;
    if (Mode == 0) {
        if (FKeyCarrier != nullptr && !FKeyCarrier->IsAssistant())
            return false;
        Made = MakeKeyCarrier("TKeyCarrier");
        if (Made == nullptr)
            Made = new TKeyCarrierUnit(this);
    } else if (Mode == 1) {
        const int32_t Number = GetConst(u"RESOURCE.DefaultAssistant", nullptr, UndefinedConstant, 0);
        if (Number == UndefinedConstant)
            return false;
        Hwinfo_ns::IHWDBQueries& Queries = GetHWDBQueries();
        Definition = Queries.GetViewAssistant(Number);
        if (Definition == nullptr)
            return false;
        Made = MakeKeyCarrier("TKeyCarrierAssistant");
        if (Made == nullptr)
            return false;
    } else {
        return false;
    }
    // Only a change that will be made touches the keys, recorded first so that it is undone as a whole.
    if (IUndoManager* Undo = GetUndoManager())
        Undo->SaveObject(this, u"Set", u"KeyCarrierMode", Platform::Format(u"%u", static_cast<uint32_t>(Mode)));
    if ((Flags & KeyCarrierFlagPrepare) != 0 && FKeyCarrier != nullptr)
        FKeyCarrier->ClearAssistedKeys();
    if (Definition != nullptr && (Flags & KeyCarrierFlagApply) != 0)
        if (auto* Assistant = dynamic_cast<IKeyCarrierAssistant*>(Made))
            Assistant->SetupFromViewAssistant(Definition);
    // The carrier replaced leaves the unit; the new one sizes its keys provider and, on request, takes the keys
    // and the provider's value over.
    if (FKeyCarrier != nullptr)
        FKeyCarrier->Detach();
    Made->UpdateKeysProvider();
    if ((Flags & KeyCarrierFlagCopyKeys) != 0 && FKeyCarrier != nullptr)
        Made->TakeOverKeys(FKeyCarrier);
    TKeyCarrierUnit* Old = FKeyCarrier;
    FKeyCarrier = Made;
    FKeyCarrierMode = Mode;
    delete Old;
    if ((Flags & KeyCarrierFlagApply) != 0)
        InitKeys();
    return true;
}

void TIOUnit::KeyCarrierModeChanged(IVAQProperty*, const TVAQPropertyData&, const TVAQPropertyData& New,
                                    int32_t Event) {
    if (Event != tevAfterChange)
        return;
    if (!SetKeyCarrierMode(New.AsUInt8(), KeyCarrierFlagCopyKeys) && FKeyCarrier != nullptr) {
        // A mode that was refused (or unknown) leaves the carrier; the mode says what it is.
        FKeyCarrierMode = FKeyCarrier->IsAssistant() ? 1 : 0;
    }
}

bool TIOUnit::InitDefaultAssistant() {
    const int32_t Number = GetConst(u"RESOURCE.DefaultAssistant", nullptr, UndefinedConstant, 0);
    if (Number == UndefinedConstant || Number < 1)
        return false;
    return SetKeyCarrierMode(1, KeyCarrierFlagApply);
}

IKeyCarrierAssistant* TIOUnit::GetAssistant() {
    return FKeyCarrier != nullptr ? dynamic_cast<IKeyCarrierAssistant*>(FKeyCarrier) : nullptr;
}

ITFTView* TIOUnit::GetDefaultView() {
    if (IKeyCarrierAssistant* Assistant = GetAssistant())
        return Assistant->GetActiveView();
    IBaseDevice* Device = GetDevice();
    IPXObject* View = Device != nullptr ? Device->GetTFTView(GetPropValue<uint32_t>(u"DefaultView")) : nullptr;
    return View != nullptr ? dynamic_cast<ITFTView*>(View) : nullptr;
}

void TIOUnit::TFTGroupChanged(IVAQProperty*, const TVAQPropertyData&, const TVAQPropertyData& New, int32_t Event) {
    if (Event != tevAfterChange)
        return;
    if (IKeyCarrierAssistant* Assistant = GetAssistant())
        Assistant->SetTFTGroup(New.AsUInt32());
}

int32_t TIOUnit::GetKeyCarrierKind() {
    return FKeyCarrier != nullptr ? (FKeyCarrier->IsAssistant() ? 1 : 0) : -1;
}

uint32_t TIOUnit::GetKeyCarrierType() {
    return FKeyCarrier != nullptr ? static_cast<uint32_t>(FKeyCarrier->GetCarrierMode()) : 0;
}

IKeyCarrier* TIOUnit::GetUnitKeyCarrier() {
    return FKeyCarrier;
}

// ---- key descriptions of the part

uint32_t TIOUnit::GetKeyDescriptionCount() {
    auto* Part = Hwinfo_ns::AsPartInfo(GetPartInfo());
    return Part != nullptr ? static_cast<uint32_t>(std::max(Part->GetKeyCount(), 0)) : 0;
}

IPXObject* TIOUnit::GetKeyByNumber(uint32_t Number) {
    return FKeyCarrier != nullptr ? FKeyCarrier->FindKey(Number) : nullptr;
}

bool TIOUnit::HasKeyDescription(uint32_t Number) {
    Hwinfo_ns::IHWInfo* Part = GetPartInfo();
    if (Part == nullptr || Number > 0x7FFFFFFF)
        return false;
    Hwinfo_ns::IHWDBQueries& Queries = GetHWDBQueries();
    return Queries.GetKey(Part, static_cast<int32_t>(Number), FModeBits) != nullptr;
}

bool TIOUnit::HasIndependentDefaults() {
    auto* Part = Hwinfo_ns::AsPartInfo(GetPartInfo());
    if (Part == nullptr || IsReservedID())
        return false;
    if (Part->GetMetaKeyCount() == 0 && Part->GetMetaDisplayCount() == 0 && Part->GetMetaEncCount() == 0)
        return false;
    return GetUnitKind() == 1;
}

int32_t TIOUnit::GetMaxFaderLayers() {
    return GetConst(u"RESOURCE.MAX_DEVICE_FADER_LAYERS", nullptr, 4, 0);
}

void TIOUnit::ListKeys(std::vector<IKey*>& Keys) {
    Keys.clear();
    auto* Part = Hwinfo_ns::AsPartInfo(GetPartInfo());
    if (Part == nullptr || FKeyCarrier == nullptr)
        return;
    // Only the keys the carrier holds are walked, whatever total the definition claims.
    const int64_t Total = static_cast<int64_t>(std::max(Part->GetStripCount(), 0)) *
                          static_cast<int64_t>(std::max(Part->GetMetaKeyCount(), 0));
    std::vector<std::pair<uint32_t, IKey*>> Held;
    TPXObjectVec* Vector = FKeyCarrier->GetKeys();
    for (uint32_t Index = 0, Count = Vector->Size(); Index < Count; ++Index) {
        IBlockObject* Element = Vector->GetByIndex(Index);
        IKey* Key = KeyOfObject(Element);
        if (Key != nullptr && Element->GetID() >= 1 && static_cast<int64_t>(Element->GetID()) <= Total)
            Held.emplace_back(Element->GetID(), Key);
    }
    std::stable_sort(Held.begin(), Held.end(), [](const auto& A, const auto& B) { return A.first < B.first; });
    Keys.reserve(Held.size());
    for (const auto& Entry : Held)
        Keys.push_back(Entry.second);
    std::stable_sort(Keys.begin(), Keys.end(), [](IKey* A, IKey* B) {
        return static_cast<int32_t>(A->GetKeyType()) < static_cast<int32_t>(B->GetKeyType());
    });
}

} // namespace Pxd_ns
