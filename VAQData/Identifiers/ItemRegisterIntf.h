// IItemRegister: the directory of item-id providers by scheme, with the two-way cache between references and providers.
#pragma once

#include "Platform/UnicodeString.h"

#include <cstdint>

namespace Bo_ns {

class IBlockObject;
class IItemIDProvider;
class IItemIDRefBase;
class IItemRegister;
class IVAQItemIDDef;
class TObjectIDSchema;
class TObjectsList;
class TValueRegister;

// Events of the change handler.
enum TItemRegisterEvent : int32_t {
    ireRegistered = 1, // a provider was registered
    ireChanged = 2,    // NotifyProviderChanged
    ireRemoving = 3,   // a provider is about to leave its scheme (schema lock held)
    ireRemoved = 4,    // a provider left its scheme (schema lock held)
    ireInstalled = 5,  // this handler was just installed (no provider)
    ireReplaced = 6,   // this handler is being replaced (no provider)
};

// Operations of UpdateIDPCacheLock (0, 1) and UpdateIIDCacheLock (2 to 5); a reference passes
// 2 when made, 3 when destroyed, 4 before its value changes and 5 after.
enum TItemCacheOperation : int32_t {
    icoRegisterProvider = 0,
    icoUnregisterProvider = 1,
    icoRegisterReference = 2,
    icoUnregisterReference = 3,
    icoResetReference = 4,
    icoResolveReference = 5,
};

// The change handler: a function with its context. Provider is null for events 5 and 6.
using TItemRegisterChangeFunc = void (*)(void* Context, IItemRegister* Register, IItemIDProvider* Provider,
                                         int32_t Event);
struct TItemRegisterChangeHandler {
    TItemRegisterChangeFunc Func = nullptr;
    void* Context = nullptr;

    explicit operator bool() const noexcept { return Func != nullptr; }
    bool operator==(const TItemRegisterChangeHandler&) const noexcept = default;
};

class IItemRegister {
public:
    // Appends the providers of the definition's scheme that its filter accepts for the context
    // object, then sorts the whole list by the definition's sort order.
    virtual void FilterObjectProviderIDs(IBlockObject* Context, const IVAQItemIDDef* Definition,
                                         TObjectsList* List) = 0;
    // Removes the provider from its cache entry and from the scheme.
    virtual void UnregisterObjectProvider(const unsigned& SchemaID, IItemIDProvider* Provider) = 0;
    // Adds the provider to the scheme and gives it a cache entry.
    virtual void RegisterObjectProvider(const unsigned& SchemaID, IItemIDProvider* Provider) = 0;
    // The provider of the scheme that owns the value (and, with a reference, matches its id path).
    virtual IItemIDProvider* FindProviderID(const TObjectIDSchema* Schema, IItemIDRefBase* Reference,
                                            const unsigned* Value) = 0;
    // FindProviderID on the scheme of a named item-id data type; null for any other name.
    virtual IItemIDProvider* FindProviderIDByType(const UnicodeString& TypeName, const unsigned* Value) = 0;
    // The scheme's value register, created empty on first request; lives as long as this register.
    virtual TValueRegister* GetValueRegister(const TObjectIDSchema* Schema) = 0;
    // One entry per item-id data type whose scheme has providers (per scheme with Unique); 0.
    virtual int ListProviderIDTypes(TObjectsList* List, bool Unique) = 0;
    // Appends the scheme's registered providers; answers the size of the scheme's whole set.
    virtual unsigned ListProviderIDs(const TObjectIDSchema* Schema, TObjectsList* List) = 0;
    virtual void SetOnChange(const TItemRegisterChangeHandler& Handler) = 0;
    virtual void NotifyProviderChanged(IItemIDProvider* Provider) = 0;
    // Suspends (true) or resumes (false) the linking of references; the return of the counter
    // to 0 rebuilds the whole cache.
    virtual void SetNoIDCheck(bool Suspend) = 0;
    virtual bool IsNoIDCheck() = 0;
    // Counted switch around the copying of a stored configuration out of the project.
    virtual void SetExportMode(bool On) {}
    virtual bool IsExportMode() { return false; }
    // Adds the registered values of the references cached for the provider to Out; answers the
    // number of values in Out.
    virtual unsigned GetReferencedValues(IItemIDProvider* Provider, TValueRegister* Out) = 0;
    // The provider cached for the reference; null when it has none or its entry is dirty.
    virtual IItemIDProvider* GetCachedProvider(IItemIDRefBase* Reference) = 0;
    virtual void UpdateIDPCacheLock(IItemIDProvider* Provider, int Operation) = 0;
    virtual void UpdateIIDCacheLock(IItemIDRefBase* Reference, int Operation) = 0;
    // The provider's id, or its change in progress, changed: the register finds it under its new
    // value from now on. Null: ids may have changed without a word (a container renumbered its
    // elements); the register checks every provider before its next lookup. Registers that keep
    // no index by value ignore it.
    virtual void ProviderIDChanged(IItemIDProvider* Provider) {}
    // The scheme's edit mark (1 / 0).
    virtual void BeginEditSchema(unsigned SchemaID) = 0;
    virtual void EndEditSchema(unsigned SchemaID) = 0;

protected:
    ~IItemRegister() = default;
};

} // namespace Bo_ns
