// IPXRedirector, a virtual mixer's filtered view of a device list, and TVAQEditObjectIPXRD, the edit-object part of a
// redirector, which only names the redirector; all editing goes to the redirected object.
#pragma once

#include "VAQData/Core/BlockContainerIntf.h"
#include "VAQData/Core/VAQEditObject.h"

#include <cstdint>

namespace Bo_ns {
class IBlockObject;
class TObjectsList;
} // namespace Bo_ns

namespace Pxd_ns {

class IVirtualMixerVirtualChild;

// A redirector: presents a device list (or a single object of a device) as if it held only the members of one
// virtual mixer. Indexes count members only, from 0, in the order of the real list. The container object of the
// sortable-container part (GetBlockObjectIntf3) is the redirected object; Move and Sort act on the real list.
class IPXRedirector : public Bo_ns::ISortableContainer {
public:
    // The redirected object, or null (none, or its device is gone).
    virtual Bo_ns::IBlockObject* GetRedirectedObject() = 0;
    // The number of members; 0 when the redirected object is no list.
    virtual uint32_t Count() = 0;
    // The member at the filtered index; null past the end. Of an object that is no list, that object for any index.
    virtual Bo_ns::IVAQEditObject* GetAt(int32_t Index) = 0;
    virtual Bo_ns::IVAQEditObject* GetEditObjectAt(int32_t Index) = 0;
    // The filtered index of the member; -1 for anything that is no member and when there is no list.
    virtual int32_t IndexOf(Bo_ns::IVAQEditObject* Object) = 0;
    // Appends one entry per member: its edit object, its block id, an empty name and tag 0.
    virtual void ListObjects(Bo_ns::TObjectsList* List) = 0;
    // The index in the real list of the member at the filtered index; -1 past the end, 0 when there is no list.
    virtual int32_t GetUnderlyingIndex(int32_t Index) = 0;
    virtual IVirtualMixerVirtualChild* AsVirtualMixerVirtualChild() = 0;
    virtual Bo_ns::IBlockObject* AsBlockObject() = 0;
    virtual IPXRedirector* AsRedirector() = 0;

    // The redirected object, as the sortable container names it.
    Bo_ns::IBlockObject* GetContainerObject() { return GetBlockObjectIntf3(); }

protected:
    ~IPXRedirector() = default;
};

class TVAQEditObjectIPXRD : public Bo_ns::TVAQEditObject {
public:
    // The redirector is not owned; it creates and frees this part.
    explicit TVAQEditObjectIPXRD(IPXRedirector* Redirector) : FRedirector(Redirector) {}

    // "const TVAQEditObjectIPXRD * - " and the redirected object's class name in double quotes, or
    // "NO Mapped BO" without a redirected object.
    UnicodeString GetLabel() override;
    bool SetLabel(const UnicodeString&) override { return false; }
    int32_t CopyPropertiesFrom(Bo_ns::IVAQEditObject*) override { return 0; }

private:
    IPXRedirector* const FRedirector;
};

} // namespace Pxd_ns
