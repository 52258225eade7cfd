// Start and stop of the block-object core: class registration, the instance registry and the global block message.
#pragma once

#include "VAQUtil/VAQSync.h"

#include <cstdint>
#include <set>

namespace Bo_ns {

class IBlockObject;
class TBlockMsg;

// The instance registry: block objects that callers entered, for the report at shut-down. Exists
// between InitVAQData and DeinitVAQData (null otherwise); read and changed under
// AllInstancesLock(). The core itself enters no object.
extern std::set<IBlockObject*>* AllInstances;
// The lock of the instance registry; lives as long as the process.
Vaqutil_ns::TSRWLock& AllInstancesLock();
// The number of entries in the instance registry; 0 when it does not exist.
uint32_t GetInstancesCount();

// Starts the core once: creates the class broker (without running its init hook), marks the core
// initialised, creates the instance registry and the global block message, registers the core's
// classes with the broker and builds the item-id presentations. A second call before
// DeinitVAQData does nothing. It also becomes the broker's init hook, so the first GetClassBroker
// (also after a DeinitVAQData) starts the core.
void InitVAQData();
// Stops the core when it is initialised: deletes the global block message and the item-id
// presentations, reports block objects still in the instance registry, deletes the registry and
// destroys the class broker. In every case it logs the parameter-list statistics as the "VPTypes"
// line.
void DeinitVAQData();
// Whether the core is initialised.
bool IsVAQDataInitialized() noexcept;
// The global block message (IOState 0, no parent) while the core is initialised, else null.
TBlockMsg* GetGlobalBlockMsg() noexcept;

} // namespace Bo_ns
