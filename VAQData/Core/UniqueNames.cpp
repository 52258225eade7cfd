// The process-wide registry of block objects by their full unique name.
#include "VAQData/Core/UniqueNames.h"

#include "VAQData/Core/BlockObject.h"

namespace Bo_ns {

using Vaqutil_ns::TBAutoLock;

TUniqueNameRegistry& TUniqueNameRegistry::Instance() {
    // Never destroyed: block objects that outlive the static objects of the program still leave it.
    static TUniqueNameRegistry* Registry = new TUniqueNameRegistry();
    return *Registry;
}

void TUniqueNameRegistry::Register(const UnicodeString& Key, TBlockObject* Object) {
    if (Key.empty() || Object == nullptr)
        return;
    TBAutoLock Lock(&FLock, 1, "TUniqueNameRegistry::Register");
    // The object gives up the key it held so far.
    auto Own = FByObject.find(Object);
    if (Own != FByObject.end()) {
        if (Own->second->first == Key)
            return;
        FByName.erase(Own->second);
        FByObject.erase(Own);
    }
    auto [Entry, Inserted] = FByName.try_emplace(Key, Object);
    if (!Inserted) {
        // The former holder of the key loses it.
        FByObject.erase(Entry->second);
        Entry->second = Object;
    }
    FByObject.emplace(Object, Entry);
}

bool TUniqueNameRegistry::Unregister(const TBlockObject* Object) {
    TBAutoLock Lock(&FLock, 1, "TUniqueNameRegistry::Unregister");
    auto Own = FByObject.find(Object);
    if (Own == FByObject.end())
        return false;
    FByName.erase(Own->second);
    FByObject.erase(Own);
    return true;
}

TBlockObject* TUniqueNameRegistry::Find(const UnicodeString& Key) {
    TBAutoLock Lock(&FLock, 0, "TUniqueNameRegistry::Find");
    auto Entry = FByName.find(Key);
    return Entry != FByName.end() ? Entry->second : nullptr;
}

UnicodeString TUniqueNameRegistry::KeyOf(const TBlockObject* Object) {
    TBAutoLock Lock(&FLock, 0, "TUniqueNameRegistry::KeyOf");
    auto Own = FByObject.find(Object);
    return Own != FByObject.end() ? Own->second->first : UnicodeString();
}

size_t TUniqueNameRegistry::Count() {
    TBAutoLock Lock(&FLock, 0, "TUniqueNameRegistry::Count");
    return FByName.size();
}

IBlockObject* GetBlockObjectByUniqueName(const UnicodeString& Name) {
    size_t First = 0;
    while (First < Name.size() && Name[First] == u'$')
        ++First;
    const UnicodeString Key = UnicodeString(std::u16string_view(Name).substr(First)).UpperCase();
    TBlockObject* Object = TUniqueNameRegistry::Instance().Find(Key);
    return Object;
}

} // namespace Bo_ns
