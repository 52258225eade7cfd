// Class info and class identity: who holds, shares and frees a class info.
#include "VAQData/Core/VAQClassInfo.h"

#include <cstring>

namespace Bo_ns {

// ---- TVAQClassInfo ----

TVAQClassInfo::TVAQClassInfo(const TVAQClassInfo& other)
    : TVAQVarParam(other), classID_(other.classID_), flags_(0) {}

TVAQClassInfo::TVAQClassInfo(const TVAQClassID* classID, const TVAQVarParam& params, uint8_t flags)
    : TVAQVarParam(params), classID_(classID ? classID : &EmptyClassID), flags_(flags) {}

TVAQClassInfo::~TVAQClassInfo() = default;

void TVAQClassInfo::Assign(const TVAQClassInfo& other) {
    if (&other == this)
        return;
    SetParams(other);
    classID_ = other.classID_;
}

void TVAQClassInfo::SetParams(const TVAQVarParam& params) {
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

// ---- IVAQClass ----

IVAQClass::IVAQClass(const TVAQClassID* classID)
    : classInfo_(new TVAQClassInfo(classID, TVAQVarParam(), cifOwned)) {}

IVAQClass::IVAQClass(TVAQClassInfo* classInfo) { Adopt(classInfo); }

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
    if (other.classInfo_ != classInfo_)
        classInfo_->Assign(*other.classInfo_);
    return *this;
}

IVAQClass::~IVAQClass() {
    if (classInfo_ && !classInfo_->TestFlag(cifShared))
        delete classInfo_;
    classInfo_ = nullptr;
}

void IVAQClass::SetClassInfo(const TVAQClassID* classID, const TVAQVarParam& params) {
    classInfo_->SetParams(params);
    classInfo_->SetClassID(classID);
}

} // namespace Bo_ns
