// TLogicID: construction, copies and the edit-object label of a logic id.
#include "VAQPXData/LogicID.h"

namespace Pxd_ns {

TLogicID::TLogicID(Bo_ns::IBlockObject* Parent, Bo_ns::TValueRegister* Register, const UnicodeString& Name,
                   uint32_t Flags)
    : THexNumRegistered<unsigned int>(0, Parent, Register), FName(Name), FFlags(Flags) {}

TLogicID::TLogicID(const TLogicID& Other)
    : THexNumRegistered<unsigned int>(Other), TVAQEditObject(Other), FName(Other.FName), FFlags(Other.FFlags) {}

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
