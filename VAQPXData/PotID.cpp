// TPotID: construction, copies and the edit-object label of a pot id.
#include "VAQPXData/PotID.h"

namespace Pxd_ns {

TPotID::TPotID(Bo_ns::IBlockObject* Parent, Bo_ns::TValueRegister* Register)
    : THexNumRegistered<unsigned int>(0, Parent, Register) {}

TPotID::TPotID(const TPotID& Other) : THexNumRegistered<unsigned int>(Other), TVAQEditObject(Other) {}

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
