// The class broker: the process-wide registry and factory of classes by class id, with named data types and aliases.
#pragma once

#include "VAQData/Core/VAQClassInfo.h"
#include "VAQData/Core/VAQDataTypes.h"

#include "Platform/UnicodeString.h"

#include <atomic>
#include <concepts>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string_view>
#include <type_traits>
#include <unordered_map>

namespace Bo_ns {

// One registered class.
struct TVAQClassRegister {
    TVAQClassCreateFunc Create; // never null
    TVAQClassTypeHook TypeHook; // null when the class has none
    const char* ClassName;      // static narrow text such as "Bo_ns::TBVarString2", for messages
};

// Registered classes by the first 32-bit field of their class id alone, so ids that share it are
// one key. Asked for every object a read makes: hashed, not searched.
using TVAQClassMap = std::unordered_map<uint32_t, TVAQClassRegister>;
// Upper-case type name (ordinal order of the UTF-16 units) to its definition, owned by the broker.
using TVAQDataTypeMap = std::map<UnicodeString, const TBaseVAQDataTypeDef*>;
// Upper-case name to the upper-case name it falls back to.
using TVAQAliasMap = std::map<UnicodeString, UnicodeString>;

// Hash and equality of names without regard to letter case (the invariant casing table).
struct TCaseFoldHash {
    size_t operator()(std::u16string_view text) const noexcept;
};
struct TCaseFoldEqual {
    bool operator()(std::u16string_view a, std::u16string_view b) const noexcept;
};
// The names of the type table in any letter case; the keys are views of the table's own keys.
using TVAQDataTypeIndex =
    std::unordered_map<std::u16string_view, const TBaseVAQDataTypeDef*, TCaseFoldHash, TCaseFoldEqual>;

// The registry behind the broker. It takes no lock: registration belongs to start-up and
// shut-down; between them the tables are only read, from any thread.
class TVAQClassBrokerImpl {
public:
    TVAQClassBrokerImpl() = default;
    TVAQClassBrokerImpl(const TVAQClassBrokerImpl&) = delete;
    TVAQClassBrokerImpl& operator=(const TVAQClassBrokerImpl&) = delete;
    // Destroys every registered data-type definition, then the tables.
    ~TVAQClassBrokerImpl();

    // Throws Platform::Exception when the id (or one with the same first 32 bits) is registered,
    // when it is the empty class id, or when there is no create function.
    void Register(const TVAQClassID* classID, TVAQClassCreateFunc create, const char* className,
                  TVAQClassTypeHook typeHook = nullptr);
    // Removes the class; true when it was registered.
    bool Unregister(const TVAQClassID* classID);
    bool IsRegistered(const TVAQClassID* classID) const;
    // The class text the class was registered with, or null when it is not registered.
    const char* GetClassName(const TVAQClassID* classID) const;
    // Creates an object of a registered class; the caller owns it. A nonzero share flag marks
    // the caller's class info shared first, so the new object uses it without freeing it.
    // Throws Platform::Exception for an unregistered class id.
    IVAQClass* Create(const TVAQClassID* classID, IBlockObject* parent, TVAQClassInfo*& classInfo,
                      uint8_t share = 0) const;
    // Runs the type hook of the definition's class; true when it has none.
    // Throws Platform::Exception when the class is not registered.
    bool PrepareClassInfo(const TBaseVAQDataTypeDef* definition, IBlockObject* owner, IVAQPropertyManager* source,
                          TVAQClassInfo* classInfo) const;
    // Takes the definition over in every case. When the upper-case name is free it is stored and
    // the answer is true; when the name is taken the first definition stays, the new one is
    // deleted at once (unless it is that very definition) and the answer is false.
    bool RegisterDataType(const UnicodeString& name, TBaseVAQDataTypeDef* definition);
    // Makes the upper-case name an alias of the upper-case target (replacing an earlier alias).
    void RegisterAlias(const UnicodeString& name, const UnicodeString& target);
    // The definition of the name in any letter case, else of the end of its upper-case alias chain;
    // null when there is none or the chain comes back to a name it has visited. A name that is
    // registered is found without allocating.
    const TBaseVAQDataTypeDef* FindClassByName(const UnicodeString& name) const;

    const TVAQDataTypeMap& GetDataTypes() const noexcept { return dataTypes_; }

private:
    const TVAQClassRegister* Find(const TVAQClassID* classID) const;

    TVAQClassMap classes_;
    TVAQDataTypeMap dataTypes_;
    TVAQDataTypeIndex typeIndex_;
    TVAQAliasMap aliases_;
};

// A class the broker can create by its class id: it names its id and class text and has a create
// function of the broker's form.
template <class T>
concept VAQRegistrableClass = std::derived_from<T, IVAQClass> && requires {
    { T::ClassID } -> std::convertible_to<const TVAQClassID&>;
    { T::ClassName } -> std::convertible_to<const char*>;
    { &T::Create } -> std::convertible_to<TVAQClassCreateFunc>;
};

// The process-wide front of the registry; each operation forwards to it.
class TVAQClassBroker {
public:
    TVAQClassBroker();
    TVAQClassBroker(const TVAQClassBroker&) = delete;
    TVAQClassBroker& operator=(const TVAQClassBroker&) = delete;
    ~TVAQClassBroker();

    void Register(const TVAQClassID* classID, TVAQClassCreateFunc create, const char* className,
                  TVAQClassTypeHook typeHook = nullptr) {
        impl_->Register(classID, create, className, typeHook);
    }
    // Registers T under its own class id and class text; Create replaces T's create function where
    // the caller wraps it.
    template <VAQRegistrableClass T, TVAQClassCreateFunc Create = &T::Create>
    void RegisterClass(TVAQClassTypeHook typeHook = nullptr) {
        impl_->Register(&T::ClassID, Create, T::ClassName, typeHook);
    }
    bool Unregister(const TVAQClassID* classID) { return impl_->Unregister(classID); }
    bool IsRegistered(const TVAQClassID* classID) const { return impl_->IsRegistered(classID); }
    const char* GetClassName(const TVAQClassID* classID) const { return impl_->GetClassName(classID); }
    IVAQClass* Create(const TVAQClassID* classID, IBlockObject* parent, TVAQClassInfo*& classInfo,
                      uint8_t share = 0) const {
        return impl_->Create(classID, parent, classInfo, share);
    }
    bool PrepareClassInfo(const TBaseVAQDataTypeDef* definition, IBlockObject* owner, IVAQPropertyManager* source,
                          TVAQClassInfo* classInfo) const {
        return impl_->PrepareClassInfo(definition, owner, source, classInfo);
    }
    bool InitClassInfo(const TBaseVAQDataTypeDef* definition, IBlockObject* owner, IVAQPropertyManager* source,
                       TVAQClassInfo* classInfo) const {
        return impl_->PrepareClassInfo(definition, owner, source, classInfo);
    }
    bool RegisterDataType(const UnicodeString& name, TBaseVAQDataTypeDef* definition) {
        return impl_->RegisterDataType(name, definition);
    }
    void RegisterAlias(const UnicodeString& name, const UnicodeString& target) { impl_->RegisterAlias(name, target); }
    void AddAlias(const UnicodeString& name, const UnicodeString& target) { impl_->RegisterAlias(name, target); }
    const TBaseVAQDataTypeDef* FindClassByName(const UnicodeString& name) const { return impl_->FindClassByName(name); }
    const TVAQDataTypeMap& GetDataTypes() const noexcept { return impl_->GetDataTypes(); }
    TVAQClassBrokerImpl* GetImpl() const noexcept { return impl_.get(); }

private:
    std::unique_ptr<TVAQClassBrokerImpl> impl_;
};

// Run once after the broker is created on first use, to register the core's classes.
using TClassBrokerInitHook = void (*)();

// Where a broker lives: created on first use, once, also when several threads ask at the same
// time. The process has one (behind GetClassBroker); tests may make their own.
class TClassBrokerHolder {
public:
    TClassBrokerHolder() = default;
    TClassBrokerHolder(const TClassBrokerHolder&) = delete;
    TClassBrokerHolder& operator=(const TClassBrokerHolder&) = delete;
    ~TClassBrokerHolder();

    // The broker. The first call creates it and runs the init hook on the calling thread; calls
    // from the hook itself get the new broker at once, calls from other threads wait until the
    // hook has finished. When the hook throws, the broker stays and the exception goes to the caller.
    TVAQClassBroker* Get();
    // The broker, created without running the init hook when there is none (for the core's own
    // initialisation when it starts before anybody asked for the broker).
    TVAQClassBroker* Create();
    // Destroys the broker; a later Get creates a new one and runs the hook again. Only while no
    // other thread uses the broker.
    void Destroy();
    // True while a broker exists.
    bool Exists() const noexcept { return broker_.load(std::memory_order_acquire) != nullptr; }

    void SetInitHook(TClassBrokerInitHook hook);

private:
    TVAQClassBroker* Make(bool runHook);

    std::atomic<TVAQClassBroker*> broker_{nullptr};
    std::recursive_mutex mutex_;
    TVAQClassBroker* building_ = nullptr; // the broker while its init hook runs (under mutex_)
    TClassBrokerInitHook hook_ = nullptr;
};

// The process-wide broker, created on first use (see TClassBrokerHolder::Get).
TVAQClassBroker* GetClassBroker();
// Creates the process-wide broker without the init hook when there is none; answers it.
TVAQClassBroker* CreateClassBroker();
// Destroys the process-wide broker (data-layer shut-down).
void DestroyClassBroker();
// Sets the function that the first GetClassBroker runs after creating the broker: the
// block-object core's initialisation, which registers the core's classes.
void SetClassBrokerInitHook(TClassBrokerInitHook hook);

// Element type texts of the plain number value types.
template <class T>
constexpr const char16_t* GetValueTypeName() noexcept {
    static_assert(std::is_integral_v<T> && !std::is_same_v<T, bool>, "no value type name for this type");
    if constexpr (std::is_unsigned_v<T> && sizeof(T) == 1)
        return u"byte";
    else if constexpr (std::is_unsigned_v<T> && sizeof(T) == 2)
        return u"word";
    else if constexpr (std::is_unsigned_v<T> && sizeof(T) == 4)
        return u"uint";
    else if constexpr (std::is_signed_v<T> && sizeof(T) == 8)
        return u"__int64";
    else
        static_assert(sizeof(T) == 0, "no value type name for this type");
}

// The one process-wide empty text that operations return or compare with as their default text.
inline const UnicodeString EmptyText{};

} // namespace Bo_ns
