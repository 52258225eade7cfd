// TVAQEditObjectIPXRD: the label that names a redirector by its mapped object's class.
#include "VAQPXData/Base/PXRedirEdit.h"

#include "VAQData/Core/BlockObject.h"

namespace Pxd_ns {

UnicodeString TVAQEditObjectIPXRD::GetLabel() {
    Bo_ns::IBlockObject* Mapped = FRedirector != nullptr ? FRedirector->GetRedirectedObject() : nullptr;
    UnicodeString Text = u"const TVAQEditObjectIPXRD * - ";
    if (Mapped == nullptr)
        return Text + u"NO Mapped BO";
    return Text + u"\"" + Mapped->GetClassName() + u"\"";
}

} // namespace Pxd_ns
