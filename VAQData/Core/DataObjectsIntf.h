// The process-wide data-objects provider's interface, its lookup message and the pointer through which block objects
// reach it.
#pragma once

#include "Platform/Messages.h"
#include "Platform/Threads.h"

#include <cstdint>

namespace Bo_ns {

class IBlockObject;
class IUIDAuto;
class TUID;
struct TVAQClassID;

// The request of an object by id path that the application's window passes to the provider's
// window: wParam points at this record, lParam is 0. The answer is non-zero only when an object
// was found; it is then in Result.
constexpr UINT WM_VAQ_GETOBJECTBYUID = WM_USER + 1;
struct TVAQObjectByUIDRequest {
    IBlockObject* Result = nullptr;
    TUID* UID = nullptr;
};

// The registry of the application's root objects and of the automatic id-path references that
// resolve through objects. Block objects tell it about destroyed, deleted and renumbered objects,
// and only while it exists. A null object is answered with false and registers nothing. Every
// operation may be called from any thread. The operations after the three notices answer false
// or null unless a provider overrides them.
class IVAQDataObjects {
public:
    // An object is being destroyed (its destructor, or a vector emptied without notification): its
    // references are told to update, and a root leaves the roots.
    virtual bool OnObjectDestroyed(IBlockObject* Object) = 0;
    // An object is deleted from a vector: its references are told to update.
    virtual bool OnObjectDeleted(IBlockObject* Object) = 0;
    // An object changed its ID outside the quiet mode of SetID: a root moves to its new ID.
    virtual void OnObjectIDChanged(IBlockObject* Object, uint32_t OldID, uint32_t NewID) = 0;
    // Enters (Add) or removes the reference for every block object along its resolved path; true
    // when a registration was added, or when an object's last reference left.
    virtual bool UpdateAutoReferences(IUIDAuto* Reference, bool Add) { return false; }
    // Enters the root under its ID (replacing another root of that ID), or removes it when it is
    // the root under its ID.
    virtual bool RegisterRoot(IBlockObject* Object, bool Add) { return false; }
    // The first object from the root down to the object itself whose class id is ClassID and,
    // unless ID is -1, whose ID is ID.
    virtual bool FindObject(const TVAQClassID* ClassID, IBlockObject* Object, IBlockObject** Found, int32_t ID) {
        return false;
    }
    // The object at the id path below the root registered under its first ID, or null.
    virtual IBlockObject* FindByUID(TUID* UID) { return nullptr; }
    // The provider's own window that lookups from other threads may be sent to; 0 without one.
    virtual HWND GetLookupWindow() { return 0; }

protected:
    ~IVAQDataObjects() = default;
};

// The provider of the process, or null before the application's own service starts and after it
// stops. The provider sets itself when it starts and clears itself when it stops.
IVAQDataObjects* GetVAQDataObjects() noexcept;
void SetVAQDataObjects(IVAQDataObjects* Provider) noexcept;

// The application's window that other threads send their lookups to; set by the application object
// while it runs. Without it, other threads send them to the provider's own window.
using TVAQAppWindowFunc = HWND (*)();
void SetDataObjectsAppWindow(TVAQAppWindowFunc Window) noexcept;
HWND GetDataObjectsAppWindow() noexcept;

// The hidden window of the process's provider, 0 without one.
HWND GetDataObjectsWindow();

// How long a lookup from another thread than the main thread waits for the main thread to take it
// (milliseconds); answers the previous time-out.
constexpr uint32_t DefaultObjectLookupTimeout = 10000;
uint32_t SetObjectLookupTimeout(uint32_t Milliseconds) noexcept;
uint32_t GetObjectLookupTimeout() noexcept;

} // namespace Bo_ns
