// GetHostVAQApp: the program's application object as code loaded into the process reaches it through the program's
// export.
#include "Shared/Services/VAQApp.h"

#include "VAQUtil/VaqInfoFmtrShared.h"

#include <atomic>

namespace Vaqapp {

IVAQApp* GetHostVAQApp() {
    // The export's address is kept once found; while it is missing it is looked up at each call.
    static std::atomic<void*> cache{nullptr};
    void* found = cache.load(std::memory_order_acquire);
    if (!found) {
        found = Vaqinfo_ns::FindMainProgramExport("GetProcessVAQApp");
        if (!found)
            return nullptr;
        cache.store(found, std::memory_order_release);
    }
    return reinterpret_cast<IVAQApp* (*)()>(found)();
}

} // namespace Vaqapp
