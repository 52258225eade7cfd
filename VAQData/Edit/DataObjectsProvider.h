// The process-wide data-objects provider: roots by ID, automatic id-path references by object, lookups by id path.
#pragma once

#include "Platform/Messages.h"
#include "VAQData/Core/DataObjectsIntf.h"
#include "VAQUtil/VAQSingleton.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>

namespace Bo_ns {

// The two registries, guarded by one mutex. No call into an object or a reference is made while
// the mutex is held.
struct TVAQDataObjectsProviderData {
    std::mutex Lock;
    // Block object -> the automatic references that resolve through it.
    std::map<IBlockObject*, std::set<IUIDAuto*>> References;
    // Root ID -> root object.
    std::map<uint32_t, IBlockObject*> Roots;
};

// The single provider of the process. Its hidden window belongs to the thread that creates it
// (the main thread) and answers WM_VAQ_GETOBJECTBYUID.
class TVAQDataObjectsProvider final : public Vaqutil_ns::CSingletonT<TVAQDataObjectsProvider>, public IVAQDataObjects {
    friend class Vaqutil_ns::CSingletonT<TVAQDataObjectsProvider>;

public:
    ~TVAQDataObjectsProvider();
    TVAQDataObjectsProvider(const TVAQDataObjectsProvider&) = delete;
    TVAQDataObjectsProvider& operator=(const TVAQDataObjectsProvider&) = delete;

    bool OnObjectDestroyed(IBlockObject* Object) override;
    bool OnObjectDeleted(IBlockObject* Object) override;
    void OnObjectIDChanged(IBlockObject* Object, uint32_t OldID, uint32_t NewID) override;
    bool UpdateAutoReferences(IUIDAuto* Reference, bool Add) override;
    bool RegisterRoot(IBlockObject* Object, bool Add) override;
    bool FindObject(const TVAQClassID* ClassID, IBlockObject* Object, IBlockObject** Found, int32_t ID) override;
    IBlockObject* FindByUID(TUID* UID) override;

    HWND GetWindow() const noexcept { return FWindow; }
    HWND GetLookupWindow() override { return FWindow; }
    // The root under the ID, or null.
    IBlockObject* GetRoot(uint32_t ID);
    // Whether any reference is registered for the object.
    bool HasReferences(IBlockObject* Object);

private:
    TVAQDataObjectsProvider();
    LRESULT WindowProc(UINT Message, WPARAM WParam, LPARAM LParam);
    // Tells the references of the object to update, then drops its entry and its flag; false when
    // it had no entry.
    bool NotifyReferences(IBlockObject* Object);

    std::unique_ptr<TVAQDataObjectsProviderData> FData;
    HWND FWindow = 0;
};

// Creates the provider when there is none and enters it as the process's provider; answers whether
// there is one. The application's start-up calls it after the block classes are registered.
bool CreateDataObjects();
// Clears the process's provider and destroys it; answers whether none is left. The application's
// shutdown calls it.
bool ReleaseDataObjects();

} // namespace Bo_ns
