// The locks of property objects: a table of lock records made while a property is locked, so that a property
// carries no lock word of its own.
#pragma once

namespace Bo_ns::PropertyLocks {

// Shared and exclusive holds of the object at Key. A record exists only while the object is held
// or waited for; each object has its own, so holding one object's lock never blocks another
// object's. Re-entrant for the thread that holds the lock exclusively (in either mode) and for
// shared holds among themselves; a shared holder that asks for the exclusive hold waits for
// itself, as with a slim lock.
void LockShared(const void* Key);
void UnlockShared(const void* Key);
void LockExclusive(const void* Key);
void UnlockExclusive(const void* Key);

} // namespace Bo_ns::PropertyLocks
