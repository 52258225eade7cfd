// The process-wide registry of block objects by their full unique name.
#pragma once

#include "Platform/UnicodeString.h"
#include "VAQUtil/VAQSync.h"

#include <cstddef>
#include <map>

namespace Bo_ns {

class IBlockObject;
class TBlockObject;

// Maps full unique names (upper-case, dot-separated) to block objects, not owned. A key names at
// most one object and an object holds at most one key: entering a key again hands it to the new
// object, and an object that enters a new key gives up its old one. Each object leaves with exactly
// the key it holds, so a key that another object took over is never erased by the former holder.
// Exists from first use to the end of the process.
class TUniqueNameRegistry {
public:
    static TUniqueNameRegistry& Instance();

    // Enters the key for the object. An empty key or a null object enters nothing.
    void Register(const UnicodeString& Key, TBlockObject* Object);
    // Erases the key the object holds; true if the object held one.
    bool Unregister(const TBlockObject* Object);
    // The object registered under the key, or null.
    TBlockObject* Find(const UnicodeString& Key);
    // The key the object holds, or empty.
    UnicodeString KeyOf(const TBlockObject* Object);
    size_t Count();

    TUniqueNameRegistry(const TUniqueNameRegistry&) = delete;
    TUniqueNameRegistry& operator=(const TUniqueNameRegistry&) = delete;

private:
    TUniqueNameRegistry() = default;
    ~TUniqueNameRegistry() = default;

    using TByName = std::map<UnicodeString, TBlockObject*>;

    Vaqutil_ns::TSRWLock FLock;
    TByName FByName;
    std::map<const TBlockObject*, TByName::iterator> FByObject;
};

// The object registered under the name: leading "$" are dropped and the rest upper-cased before
// the look-up. Null when no object holds the name.
IBlockObject* GetBlockObjectByUniqueName(const UnicodeString& Name);

} // namespace Bo_ns
