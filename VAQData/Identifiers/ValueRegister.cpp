// Value registers and the registered values that join and leave them.
#include "VAQData/Identifiers/ValueRegister.h"

namespace Bo_ns {

void TValueRegister::insert(IRegisteredValue* Value) {
    Vaqutil_ns::TBAutoLock Guard(&FLock, 1, "TValueRegister::insert");
    if (FIndex.emplace(Value, FMembers.size()).second)
        FMembers.push_back(Value);
}

void TValueRegister::erase(IRegisteredValue* Value) {
    Vaqutil_ns::TBAutoLock Guard(&FLock, 1, "TValueRegister::erase");
    auto Found = FIndex.find(Value);
    if (Found == FIndex.end())
        return;
    const size_t Position = Found->second;
    FIndex.erase(Found);
    IRegisteredValue* Last = FMembers.back();
    FMembers.pop_back();
    if (Position < FMembers.size()) {
        FMembers[Position] = Last;
        FIndex[Last] = Position;
    }
}

int32_t TValueRegister::GetIDOf(IRegisteredValue* Value) {
    Vaqutil_ns::TBAutoLock Guard(&FLock, 0, "TValueRegister::GetIDOf");
    int32_t Result = -1;
    IBlockObject* Owner = Value->GetOwner();
    for (IRegisteredValue* Member : FMembers) {
        if (Member->GetOwner() != Owner)
            continue;
        if (Member == Value)
            break;
        ++Result;
    }
    return Result;
}

void TValueRegister::List(IValueLister& Lister) {
    Vaqutil_ns::TBAutoLock Guard(&FLock, 0, "TValueRegister::List");
    for (IRegisteredValue* Member : FMembers)
        if (!Lister.ListValue(Member))
            break;
}

void TValueRegister::clear() noexcept {
    FMembers.clear();
    FIndex.clear();
}

bool TValueRegister::contains(IRegisteredValue* Value) {
    Vaqutil_ns::TBAutoLock Guard(&FLock, 0, "TValueRegister::contains");
    return FIndex.count(Value) != 0;
}

TRegisteredValue::TRegisteredValue(IBlockObject* Parent, TValueRegister* Register)
    : FParent(Parent), FRegister(Register) {
    TRegisteredValue::Register();
}

TRegisteredValue::TRegisteredValue(const TRegisteredValue& Other)
    : IBlockObjectChild(), IRegisteredValue(), FParent(Other.FParent), FRegister(Other.FRegister) {
    TRegisteredValue::Register();
}

TRegisteredValue::~TRegisteredValue() {
    TRegisteredValue::Unregister();
}

bool TRegisteredValue::SetParent(IBlockObject* NewParent) {
    if (NewParent == FParent)
        return false;
    FParent = NewParent;
    return true;
}

int32_t TRegisteredValue::GetIDInRegister() {
    return FRegister != nullptr ? FRegister->GetIDOf(this) : -1;
}

void TRegisteredValue::Register() {
    if (FRegister != nullptr)
        FRegister->insert(this);
}

void TRegisteredValue::Unregister() {
    if (FRegister != nullptr)
        FRegister->erase(this);
}

template class THexNumRegistered<unsigned int>;

} // namespace Bo_ns
