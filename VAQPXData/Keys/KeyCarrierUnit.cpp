// TKeyCarrierUnit: the unit's key vector and the key operations its unit forwards.
#include "VAQPXData/Keys/KeyCarrierUnit.h"

#include "VAQData/Core/BlockFilterIntf.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Intf/KeyIntf.h"

#include <algorithm>

namespace Pxd_ns {

using namespace Bo_ns;

TKeyCarrierUnit::TKeyCarrierUnit(IBlockObject* Parent) : TPXObject(Parent, BlockID, false, 2) {
    SetClassInfo(&ClassID_TKeyCarrierUnit);
    SetElemName(u"TIOUnit");
    FKeys = new TPXObjectVec(&ClassID_TKey, this, 2, u"Key", 0);
}

TKeyCarrierUnit::~TKeyCarrierUnit() {
    delete FKeys;
}

IVAQClass* TKeyCarrierUnit::Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
    auto* Made = new TKeyCarrierUnit(Parent);
    ClassInfo = Made->GetClassInfo();
    return static_cast<TPXObject*>(Made);
}

namespace {

IKey* AsKey(IPXObject* Object) {
    return Object != nullptr ? dynamic_cast<IKey*>(Object) : nullptr;
}

} // namespace

IPXObject* TKeyCarrierUnit::FindKey(uint32_t Number) {
    IBlockObject* Key = FKeys->GetByID(Number);
    return Key != nullptr ? dynamic_cast<IPXObject*>(Key) : nullptr;
}

int32_t TKeyCarrierUnit::FindKeyPosition(uint32_t Number) {
    return FKeys->GetIndexByID(Number);
}

IPXObject* TKeyCarrierUnit::MakeKey(uint32_t Number, uint32_t Position) {
    if (IPXObject* Key = FindKey(Number))
        return Key;
    IBlockObject* Made = FKeys->Add(std::min(Position, FKeys->Size()));
    if (Made == nullptr)
        return nullptr;
    Made->SetID(Number, 0);
    return dynamic_cast<IPXObject*>(Made);
}

bool TKeyCarrierUnit::KeyHasFunction(uint32_t Number) {
    IKey* Key = AsKey(FindKey(Number));
    return Key != nullptr && Key->GetFunctionID() != 0;
}

bool TKeyCarrierUnit::SetKeyFunction(uint32_t Number, int32_t Function) {
    IKey* Key = AsKey(FindKey(Number));
    return Key != nullptr && Key->SetFunction(Function);
}

bool TKeyCarrierUnit::DeleteKey(uint32_t Number) {
    if (FKeys->GetByID(Number) == nullptr)
        return false;
    FKeys->DeleteByID(Number);
    return true;
}

void TKeyCarrierUnit::ClearKeys() {
    FKeys->DeleteAll();
}

uint32_t TKeyCarrierUnit::GetKeyConfigLockState(uint32_t Number) {
    IKey* Key = AsKey(FindKey(Number));
    return Key != nullptr ? Key->GetConfigLockState() : 0;
}

bool TKeyCarrierUnit::ApplyKeyConfig(uint32_t Number, const UnicodeString& Text) {
    IKey* Key = AsKey(FindKey(Number));
    return Key != nullptr && Key->ApplyKeyConfig(Text);
}

void TKeyCarrierUnit::CopyKeysFrom(TKeyCarrierUnit* Other) {
    if (Other == nullptr || Other == this)
        return;
    TPXObjectVec* From = Other->GetKeys();
    for (uint32_t Index = 0, Count = From->Size(); Index < Count; ++Index) {
        IBlockObject* Source = From->GetByIndex(Index);
        if (Source == nullptr)
            continue;
        const uint32_t Number = Source->GetID();
        MakeKey(Number, Index);
        if (IKey* Key = AsKey(dynamic_cast<IPXObject*>(Source)))
            SetKeyFunction(Number, Key->GetFunctionID());
    }
}

} // namespace Pxd_ns
