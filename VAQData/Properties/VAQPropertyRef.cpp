// Property references: attaching and dropping the referenced property.
#include "VAQData/Properties/VAQPropertyRef.h"

#include "VAQData/Properties/VAQProperty.h"

namespace Bo_ns {

TVAQPropertyRef::~TVAQPropertyRef() {
    Attach(nullptr);
}

IVAQPropertyIntern* TVAQPropertyRef::Attach(IVAQPropertyIntern* Property) {
    IVAQPropertyIntern* Previous = FTarget;
    if (FTarget != nullptr) {
        FTarget->DetachRef(this);
        FTarget = nullptr;
    }
    if (Property != nullptr) {
        FTarget = Property;
        FTarget->AttachRef(this);
    }
    return Previous;
}

TVAQPropertyRef& TVAQPropertyRef::operator=(IVAQProperty* Property) {
    Attach(dynamic_cast<IVAQPropertyIntern*>(Property));
    return *this;
}

IVAQProperty* TVAQPropertyRef::GetProperty() const noexcept {
    return FTarget;
}

} // namespace Bo_ns
