// TVAQEditObjectIPXRD: the edit-object part of a redirector, which only names the redirector; all editing goes to the
// mapped object.
#pragma once

#include "VAQData/Core/VAQEditObject.h"

namespace Bo_ns {
class IBlockObject;
}

namespace Pxd_ns {

// A redirector: presents a real object of a device as a child of a virtual mixer.
class IPXRedirector {
public:
    // The mapped object, or null.
    virtual Bo_ns::IBlockObject* GetRedirectedObject() = 0;

protected:
    ~IPXRedirector() = default;
};

class TVAQEditObjectIPXRD : public Bo_ns::TVAQEditObject {
public:
    // The redirector is not owned; it creates and frees this part.
    explicit TVAQEditObjectIPXRD(IPXRedirector* Redirector) : FRedirector(Redirector) {}

    // "const TVAQEditObjectIPXRD * - " and the mapped object's class name in double quotes, or
    // "NO Mapped BO" without a mapped object.
    UnicodeString GetLabel() override;
    bool SetLabel(const UnicodeString&) override { return false; }
    int32_t CopyPropertiesFrom(Bo_ns::IVAQEditObject*) override { return 0; }

private:
    IPXRedirector* const FRedirector;
};

} // namespace Pxd_ns
