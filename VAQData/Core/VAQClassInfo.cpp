// Class info and class identity: who holds, shares and frees a class info.
#include "VAQData/Core/VAQClassInfo.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace Bo_ns {

// ---- Constant class infos ----

namespace {

// An open-addressing table keyed by the class-id pointer. Entries are only ever added (under the
// mutex) and never removed, so a reader that meets an empty slot knows the key is absent and a
// reader that finds its key has a complete class info (published with release, read with acquire).
constexpr size_t ConstantSlots = 4096;              // a power of two
constexpr size_t ConstantLimit = ConstantSlots / 2; // beyond that, objects make their own class infos

struct TConstantClassInfos {
    std::atomic<TVAQClassInfo*> Slots[ConstantSlots]{};
    std::mutex Mutex;
    size_t Count = 0;
};

// Constant-initialised, so it is usable from any static constructor; its entries are never freed.
constinit TConstantClassInfos ConstantInfos;

size_t SlotOf(const TVAQClassID* classID) noexcept {
    const auto key = reinterpret_cast<uintptr_t>(classID);
    return size_t((uint64_t(key) * 0x9E3779B97F4A7C15ull) >> 32) & (ConstantSlots - 1);
}

TVAQClassInfo* AddConstantClassInfo(const TVAQClassID* classID) {
    std::lock_guard lock(ConstantInfos.Mutex);
    size_t slot = SlotOf(classID);
    for (;; slot = (slot + 1) & (ConstantSlots - 1)) {
        TVAQClassInfo* info = ConstantInfos.Slots[slot].load(std::memory_order_relaxed);
        if (!info)
            break;
        if (info->GetClassID() == classID)
            return info; // another thread added it meanwhile
    }
    if (ConstantInfos.Count >= ConstantLimit)
        return nullptr;
    auto* info = new TVAQClassInfo(classID, TVAQVarParam(), cifShared | cifConstant);
    ConstantInfos.Slots[slot].store(info, std::memory_order_release);
    ++ConstantInfos.Count;
    return info;
}

// A class info of the object's own with the class id and no parameters (table full).
TVAQClassInfo* ConstantOrOwnClassInfo(const TVAQClassID* classID) {
    if (TVAQClassInfo* info = GetConstantClassInfo(classID))
        return info;
    return new TVAQClassInfo(classID, TVAQVarParam(), cifOwned);
}

} // namespace

TVAQClassInfo* GetConstantClassInfo(const TVAQClassID* classID) {
    if (!classID)
        classID = &EmptyClassID;
    // The table is never full (see ConstantLimit), so the walk ends at the key or an empty slot.
    for (size_t slot = SlotOf(classID);; slot = (slot + 1) & (ConstantSlots - 1)) {
        TVAQClassInfo* info = ConstantInfos.Slots[slot].load(std::memory_order_acquire);
        if (!info)
            return AddConstantClassInfo(classID);
        if (info->GetClassID() == classID)
            return info;
    }
}

// ---- TVAQClassInfo ----

TVAQClassInfo::TVAQClassInfo(const TVAQClassInfo& other) : TVAQVarParam(other), classID_(other.classID_), flags_(0) {}

TVAQClassInfo::TVAQClassInfo(const TVAQClassID* classID, const TVAQVarParam& params, uint8_t flags)
    : TVAQVarParam(params), classID_(classID ? classID : &EmptyClassID), flags_(flags) {}

TVAQClassInfo::~TVAQClassInfo() = default;

void TVAQClassInfo::Assign(const TVAQClassInfo& other) {
    if (&other == this)
        return;
    CheckChangeable("Assign");
    SetParams(other);
    classID_ = other.classID_;
}

void TVAQClassInfo::SetParams(const TVAQVarParam& params) {
    CheckChangeable("SetParams");
    TVAQVarParam::operator=(params);
}

bool TVAQClassInfo::operator==(const TVAQClassInfo& other) const noexcept {
    if (!IsSameClassID(*classID_, *other.classID_))
        return false;
    if (Count() != other.Count())
        return false;
    // Parameters after the fourth take no part.
    for (unsigned i = 0; i < Count() && i < 4; ++i)
        if (Get(i) != other.Get(i))
            return false;
    return true;
}

void TVAQClassInfo::ConstantChanged(const char* operation) const noexcept {
    const std::string id = ClassIDToString(*classID_).ToUtf8();
    std::fprintf(stderr,
                 "TVAQClassInfo::%s: the constant class info of class %s is shared by every object of that "
                 "class and must not change; change the object's own class info (IVAQClass::OwnClassInfo, "
                 "SetClassID, SetClassInfo) instead\n",
                 operation, id.c_str());
    std::fflush(stderr);
    std::abort();
}

// ---- IVAQClass ----

IVAQClass::IVAQClass(const TVAQClassID* classID) : classInfo_(ConstantOrOwnClassInfo(classID)) {}

IVAQClass::IVAQClass(TVAQClassInfo* classInfo) {
    Adopt(classInfo);
}

IVAQClass::IVAQClass(const IVAQClass& other) {
    TVAQClassInfo* info = other.classInfo_;
    if ((info->GetFlags() & (cifShared | cifOwned)) == cifShared)
        Adopt(info);
    else
        Adopt(new TVAQClassInfo(*info));
}

void IVAQClass::Adopt(TVAQClassInfo* classInfo) {
    if (!classInfo) {
        // Nothing given: a class info of its own with the empty class id.
        classInfo_ = new TVAQClassInfo(&EmptyClassID, TVAQVarParam(), cifOwned);
        return;
    }
    // A class info that another identity owns is copied, never shared.
    if ((classInfo->GetFlags() & (cifShared | cifOwned)) == cifOwned)
        classInfo = new TVAQClassInfo(*classInfo);
    // Owned unless shared; a just-marked shared one (kind 3) becomes plain shared.
    // A shared one is left untouched once it is plain shared: other threads adopt it at the same time.
    const bool owned = !classInfo->TestFlag(cifShared);
    if (classInfo->TestFlag(cifOwned) != owned)
        classInfo->SetFlag(cifOwned, owned);
    classInfo_ = classInfo;
}

IVAQClass& IVAQClass::operator=(const IVAQClass& other) {
    const TVAQClassInfo* source = other.classInfo_;
    if (source == classInfo_)
        return *this;
    if (!classInfo_->IsConstant())
        classInfo_->Assign(*source);
    else if (source->IsConstant())
        classInfo_ = other.classInfo_;
    else
        SetClassInfo(source->GetClassID(), source->GetParams());
    return *this;
}

IVAQClass::~IVAQClass() {
    if (classInfo_ && !classInfo_->TestFlag(cifShared | cifConstant))
        delete classInfo_;
    classInfo_ = nullptr;
}

void IVAQClass::SetClassInfo(const TVAQClassID* classID, const TVAQVarParam& params) {
    if (!classInfo_->IsConstant()) {
        classInfo_->SetParams(params);
        classInfo_->SetClassID(classID);
        return;
    }
    // A constant class info is left as it is (it is never freed, so nothing to release).
    if (params.Count() == 0)
        classInfo_ = ConstantOrOwnClassInfo(classID);
    else
        classInfo_ = new TVAQClassInfo(classID, params, cifOwned);
}

void IVAQClass::SetClassID(const TVAQClassID* classID) {
    if (classInfo_->IsConstant())
        classInfo_ = ConstantOrOwnClassInfo(classID); // a constant one has no parameters to keep
    else
        classInfo_->SetClassID(classID);
}

TVAQClassInfo* IVAQClass::OwnClassInfo() {
    if (classInfo_->IsConstant())
        classInfo_ = new TVAQClassInfo(classInfo_->GetClassID(), classInfo_->GetParams(), cifOwned);
    return classInfo_;
}

} // namespace Bo_ns
