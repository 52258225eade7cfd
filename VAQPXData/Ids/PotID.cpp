// TPotID: construction, copies and the edit-object label of a pot id.
#include "VAQPXData/Ids/PotID.h"

#include "VAQPXData/Base/PXClassIDs.h"

namespace Pxd_ns {

TPotID::TPotID(Bo_ns::IBlockObject* Parent, Bo_ns::TValueRegister* Register)
    : THexNumRegistered<unsigned int>(0, Parent, Register), IVAQClass(&ClassID_TPotID) {}

TPotID::TPotID(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo* ClassInfo)
    : THexNumRegistered<unsigned int>(0, Parent, nullptr), IVAQClass(ClassInfo) {
    if (ClassInfo == nullptr)
        SetClassInfo(&ClassID_TPotID);
}

Bo_ns::IVAQClass* TPotID::Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo) {
    auto* Value = new TPotID(Parent, ClassInfo);
    ClassInfo = Value->GetClassInfo();
    return static_cast<Bo_ns::IVAQClass*>(Value);
}

TPotID::TPotID(const TPotID& Other) : THexNumRegistered<unsigned int>(Other), IVAQClass(Other), TVAQEditObject(Other) {}

TPotID& TPotID::operator=(const TPotID& Other) {
    Bo_ns::THexNum<unsigned int>::operator=(Other);
    return *this;
}

TPotID::~TPotID() = default;

UnicodeString TPotID::GetLabel() {
    UnicodeString Text;
    GetAsText(Text, false);
    return Text;
}

} // namespace Pxd_ns
