// The notices that block objects give the process-wide data-objects provider, and the pointer through which they reach it.
#pragma once

#include <cstdint>

namespace Bo_ns {

class IBlockObject;

// The registry of the application's root objects and of the references between objects. The
// block-object core only tells it about destroyed, deleted and renumbered objects, and only while
// it exists. A null object is ignored by every notice.
class IVAQDataObjects {
public:
    // An object is being destroyed (its destructor, or a vector emptied without notification).
    virtual bool OnObjectDestroyed(IBlockObject* Object) = 0;
    // An object is deleted from a vector.
    virtual bool OnObjectDeleted(IBlockObject* Object) = 0;
    // An object changed its ID outside the quiet mode of SetID.
    virtual void OnObjectIDChanged(IBlockObject* Object, uint32_t OldID, uint32_t NewID) = 0;

protected:
    ~IVAQDataObjects() = default;
};

// The provider of the process, or null before the application's own service starts and after it
// stops. The provider sets itself when it starts and clears itself when it stops.
IVAQDataObjects* GetVAQDataObjects() noexcept;
void SetVAQDataObjects(IVAQDataObjects* Provider) noexcept;

} // namespace Bo_ns
