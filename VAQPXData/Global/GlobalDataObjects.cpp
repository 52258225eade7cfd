// The global data node's numbered global objects: global logics, pots and labels found or made by number, checked and
// deleted with undo, and the search for a free subscriber id over all global resources.
#include "VAQPXData/Global/GlobalData.h"

#include "VAQData/Core/BlockObject.h"
#include "VAQPXData/Base/PXObjectVec.h"
#include "VAQPXData/Global/GlobalLabel.h"
#include "VAQPXData/Global/GlobalLogic.h"
#include "VAQPXData/Global/GlobalNumbers.h"
#include "VAQPXData/Global/GlobalPot.h"
#include "VAQPXData/Global/GlobalResource.h"
#include "VAQPXData/Ids/LogicID.h"
#include "VAQPXData/Ids/PotID.h"
#include "VAQPXData/Intf/PXProjectIntf.h"

#include <algorithm>
#include <vector>

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

bool HasNoGlobalTag(IBlockObject* Object) {
    auto* Taggable = dynamic_cast<IVAQTaggableObject*>(Object);
    return Taggable == nullptr || !Taggable->HasTag();
}

bool HasEmptyGlobalLabel(IBlockObject* Object) {
    auto* PXObject = dynamic_cast<TPXObject*>(Object);
    return PXObject != nullptr && PXObject->GetOwnLabel().GetText().empty();
}

bool HasEmptyGlobalText(TPXObject& Object, std::u16string_view Name) {
    return !Object.HasProperty(Name) || Object.GetPropText(Name, nullptr, u"").empty();
}

// Whether the item-id reference property is set: its value when it is a reference, else its number.
bool IsGlobalRefAssigned(TPXObject& Object, std::u16string_view Name) {
    if (!Object.HasProperty(Name))
        return false;
    if (IItemIDProvider* Target = Object.GetItemIDRef(Name))
        return Target->GetID() != 0;
    TVAQPropertyRef Ref = Object.FindProperty(Name, false);
    TVAQPropertyData Value;
    if (!Ref.IsValid() || !Ref.Get()->GetValue(Value))
        return false;
    if (auto* Reference = Value.AsObject() != nullptr ? dynamic_cast<IItemIDRefBase*>(Value.AsObject()) : nullptr)
        return Reference->GetValue() != 0;
    return Value.AsUInt32() != 0;
}

} // namespace

void TGlobalData::RecordListStep(TPXObjectVec* List, const char16_t* Caption) {
    if (IPXProject* Owner = GetProject())
        Owner->RecordUndoStep(List, Caption);
}

IBlockObject* TGlobalData::GetOrAddNumbered(TPXObjectVec* List, uint32_t Number, const char16_t* Caption, bool Sort) {
    if (IBlockObject* Found = List->GetByID(Number))
        return Found;
    RecordListStep(List, Caption);
    IBlockObject* Made = List->Add(InvalidIndex);
    if (Made == nullptr)
        return nullptr;
    Made->SetID(Number, 0);
    if (Sort)
        List->Sort(1);
    return Made;
}

bool TGlobalData::DeleteNumbered(TPXObjectVec* List, uint32_t Number, bool (TGlobalData::*Check)(uint32_t),
                                 const char16_t* Caption) {
    if (!(this->*Check)(Number))
        return false;
    IBlockObject* Found = List->GetByID(Number);
    RecordListStep(List, Caption);
    List->Delete(Found);
    return true;
}

// ---- global logics

IGlobalLogic* TGlobalData::GetOrAddGlobalLogic(uint32_t Number) {
    if (!IsGlobalNumber(Number, MaxGlobalLogicNumber))
        return nullptr;
    IBlockObject* Found = GetOrAddNumbered(FGlobalLogics.get(), Number, u"Add Global Logic", true);
    return Found != nullptr ? dynamic_cast<IGlobalLogic*>(Found) : nullptr;
}

bool TGlobalData::CanDeleteGlobalLogic(uint32_t Number) {
    IBlockObject* Found = FGlobalLogics->GetByID(Number);
    auto* Logic = Found != nullptr ? dynamic_cast<TGlobalLogicBase*>(Found) : nullptr;
    return Logic != nullptr && HasEmptyGlobalLabel(Found) && !Logic->GetSource().IsAssigned() && HasNoGlobalTag(Found);
}

bool TGlobalData::DeleteGlobalLogic(uint32_t Number) {
    return DeleteNumbered(FGlobalLogics.get(), Number, &TGlobalData::CanDeleteGlobalLogic, u"Delete Global Logic");
}

// ---- global pots

IEncoder* TGlobalData::GetOrAddGlobalPot(uint32_t Number) {
    if (!IsGlobalNumber(Number, MaxGlobalPotNumber))
        return nullptr;
    IBlockObject* Found = GetOrAddNumbered(FGlobalPots.get(), Number, u"Add Global Potentiometer", false);
    if (Found == nullptr)
        return nullptr;
    Found->SetID(Number, 0);
    return dynamic_cast<IEncoder*>(Found);
}

bool TGlobalData::CanDeleteGlobalPot(uint32_t Number) {
    IBlockObject* Found = FGlobalPots->GetByID(Number);
    auto* Pot = Found != nullptr ? dynamic_cast<TGlobalPotBase*>(Found) : nullptr;
    return Pot != nullptr && HasEmptyGlobalLabel(Found) && Pot->GetSourcePot().GetValue() == 0 && HasNoGlobalTag(Found);
}

bool TGlobalData::DeleteGlobalPot(uint32_t Number) {
    return DeleteNumbered(FGlobalPots.get(), Number, &TGlobalData::CanDeleteGlobalPot, u"Delete Global Pot");
}

// ---- global labels

IGlobalLabel* TGlobalData::GetOrAddGlobalLabel(uint32_t Number) {
    if (!IsGlobalNumber(Number, MaxGlobalLabelNumber))
        return nullptr;
    IBlockObject* Found = GetOrAddNumbered(FGlobalLabels.get(), Number, u"Add Label", false);
    if (Found == nullptr)
        return nullptr;
    Found->SetID(Number, 0);
    return dynamic_cast<IGlobalLabel*>(Found);
}

bool TGlobalData::CanDeleteGlobalLabel(uint32_t Number) {
    IBlockObject* Found = FGlobalLabels->GetByID(Number);
    auto* Label = Found != nullptr ? dynamic_cast<TPXObject*>(Found) : nullptr;
    return Label != nullptr && HasEmptyGlobalLabel(Found) && !IsGlobalRefAssigned(*Label, u"MasterDevice") &&
           HasEmptyGlobalText(*Label, u"Value") && HasEmptyGlobalText(*Label, u"Name") && HasNoGlobalTag(Found);
}

bool TGlobalData::DeleteGlobalLabel(uint32_t Number) {
    return DeleteNumbered(FGlobalLabels.get(), Number, &TGlobalData::CanDeleteGlobalLabel, u"Delete Label");
}

// ---- subscribers

uint32_t TGlobalData::FindFreeSubscriberID(uint32_t Lowest, uint32_t Highest) {
    const uint32_t Resources = FGlobalResources->Size();
    if (Resources == 0)
        return 0;
    uint32_t Top = Lowest;
    std::vector<uint32_t> Used;
    for (uint32_t Index = 0; Index < Resources; ++Index) {
        auto* Resource = dynamic_cast<TGlobalResource*>(FGlobalResources->GetByIndex(Index));
        if (Resource == nullptr)
            continue;
        TPXObjectVec& Subscribers = Resource->GetSubscriberList();
        for (uint32_t Each = 0; Each < Subscribers.Size(); ++Each) {
            const uint32_t ID = Subscribers.GetByIndex(Each)->GetID();
            Used.push_back(ID);
            if (ID > Top)
                Top = ID;
        }
    }
    if (Lowest < Top && Top < Highest)
        return Top + 1;
    std::sort(Used.begin(), Used.end());
    // Counted in 64 bits: a range that ends at 0xFFFFFFFF ends the walk too.
    for (uint64_t Candidate = Lowest; Candidate <= Highest; ++Candidate) {
        const auto ID = static_cast<uint32_t>(Candidate);
        if (!std::binary_search(Used.begin(), Used.end(), ID))
            return ID;
    }
    return 0xFFFFFFFF;
}

} // namespace Pxd_ns
