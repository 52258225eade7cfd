// TLogicID: construction, copies and the edit-object label of a logic id.
#include "VAQPXData/Ids/LogicID.h"

#include "VAQPXData/Base/PXClassIDs.h"

namespace Pxd_ns {

TLogicID::TLogicID(Bo_ns::IBlockObject* Parent, Bo_ns::TValueRegister* Register, const UnicodeString& Name,
                   uint32_t Flags)
    : THexNumRegistered<unsigned int>(0, Parent, Register), IVAQClass(&ClassID_TLogicID), FName(Name), FFlags(Flags) {}

TLogicID::TLogicID(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo* ClassInfo)
    : THexNumRegistered<unsigned int>(0, Parent, nullptr), IVAQClass(ClassInfo), FFlags(0) {
    if (ClassInfo == nullptr)
        SetClassInfo(&ClassID_TLogicID);
}

Bo_ns::IVAQClass* TLogicID::Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo) {
    auto* Value = new TLogicID(Parent, ClassInfo);
    ClassInfo = Value->GetClassInfo();
    return static_cast<Bo_ns::IVAQClass*>(Value);
}

TLogicID::TLogicID(const TLogicID& Other)
    : THexNumRegistered<unsigned int>(Other),
      IVAQClass(Other),
      TVAQEditObject(Other),
      FName(Other.FName),
      FFlags(Other.FFlags) {}

TLogicID& TLogicID::operator=(const TLogicID& Other) {
    Bo_ns::THexNum<unsigned int>::operator=(Other);
    FName = Other.FName;
    FFlags = Other.FFlags;
    return *this;
}

TLogicID::~TLogicID() = default;

UnicodeString TLogicID::GetLabel() {
    UnicodeString Text;
    GetAsText(Text, false);
    return Text;
}

} // namespace Pxd_ns
