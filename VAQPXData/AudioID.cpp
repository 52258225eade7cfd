// TAudioID: construction, copies and the edit-object label of an audio id.
#include "VAQPXData/AudioID.h"

namespace Pxd_ns {

TAudioID::TAudioID(Bo_ns::IBlockObject* Parent, Bo_ns::TValueRegister* Register, const UnicodeString& Name)
    : THexNumRegistered<unsigned int>(0, Parent, Register), FName(Name) {}

TAudioID::TAudioID(const TAudioID& Other)
    : THexNumRegistered<unsigned int>(Other), TVAQEditObject(Other), FName(Other.FName) {}

TAudioID& TAudioID::operator=(const TAudioID& Other) {
    Bo_ns::THexNum<unsigned int>::operator=(Other);
    FName = Other.FName;
    return *this;
}

TAudioID::~TAudioID() = default;

UnicodeString TAudioID::GetLabel() {
    UnicodeString Text;
    GetAsText(Text, false);
    return Text;
}

} // namespace Pxd_ns
