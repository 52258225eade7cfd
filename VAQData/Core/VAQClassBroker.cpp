// The class broker: class table, data-type and alias tables, and the process-wide broker created once.
#include "VAQData/Core/VAQClassBroker.h"

#include "Platform/Encoding.h"
#include "Platform/Exception.h"
#include "Platform/Format.h"

#include <cstring>
#include <set>

namespace Bo_ns {

namespace {

// One unit in upper case; ASCII without the table.
inline char16_t FoldUnit(char16_t unit) noexcept {
    if (unit < 0x80)
        return unit >= u'a' && unit <= u'z' ? static_cast<char16_t>(unit - (u'a' - u'A')) : unit;
    return Platform::ToUpperChar(unit);
}

[[noreturn]] void ThrowNeverRegistered(const TVAQClassID* classID) {
    throw Platform::Exception(Platform::Format(u"\n\nVAQClass type '%s' was never registered!\n\n",
                                               ClassIDToString(classID ? *classID : EmptyClassID)));
}

} // namespace

// ---- TVAQClassBrokerImpl ----

TVAQClassBrokerImpl::~TVAQClassBrokerImpl() {
    // A definition registered under several names is deleted once.
    std::set<const TBaseVAQDataTypeDef*> done;
    for (auto& [name, definition] : dataTypes_)
        if (done.insert(definition).second)
            delete definition;
    typeIndex_.clear();
    dataTypes_.clear();
    aliases_.clear();
    classes_.clear();
}

const TVAQClassRegister* TVAQClassBrokerImpl::Find(const TVAQClassID* classID) const {
    if (!classID)
        return nullptr;
    auto it = classes_.find(classID->Data1);
    return it == classes_.end() ? nullptr : &it->second;
}

void TVAQClassBrokerImpl::Register(const TVAQClassID* classID, TVAQClassCreateFunc create, const char* className,
                                   TVAQClassTypeHook typeHook) {
    const char* name = className ? className : "";
    if (Find(classID))
        throw Platform::Exception(
            Platform::Format(u"\n\nVAQClass '%S' (or class with same GUID) is already registered!\n\n", name));
    // A null id stands for no class, as the empty class id does.
    if (!classID || classID == &EmptyClassID)
        throw Platform::Exception(Platform::Format(u"\n\nVAQClass '%S' is registered with EMPTY-classID!\n\n", name));
    if (!create)
        throw Platform::Exception(Platform::Format(u"\n\nVAQClass '%S' provides no Create() function!\n\n", name));
    classes_.emplace(classID->Data1, TVAQClassRegister{create, typeHook, className});
}

bool TVAQClassBrokerImpl::Unregister(const TVAQClassID* classID) {
    if (!classID)
        return false;
    return classes_.erase(classID->Data1) != 0;
}

bool TVAQClassBrokerImpl::IsRegistered(const TVAQClassID* classID) const {
    return Find(classID) != nullptr;
}

const char* TVAQClassBrokerImpl::GetClassName(const TVAQClassID* classID) const {
    const TVAQClassRegister* entry = Find(classID);
    return entry ? entry->ClassName : nullptr;
}

IVAQClass* TVAQClassBrokerImpl::Create(const TVAQClassID* classID, IBlockObject* parent, TVAQClassInfo*& classInfo,
                                       uint8_t share) const {
    const TVAQClassRegister* entry = Find(classID);
    if (!entry)
        ThrowNeverRegistered(classID);
    if (classInfo && share != 0 && !classInfo->IsConstant()) {
        // Flags become their bits other than the shared bit, or the share flag. A constant class
        // info is shared for good already.
        classInfo->SetFlag(cifShared, false);
        classInfo->SetFlag(share, true);
    }
    return entry->Create(parent, classInfo);
}

bool TVAQClassBrokerImpl::PrepareClassInfo(const TBaseVAQDataTypeDef* definition, IBlockObject* owner,
                                           IVAQPropertyManager* source, TVAQClassInfo* classInfo) const {
    const TVAQClassID* classID = definition ? definition->GetClassID() : nullptr;
    const TVAQClassRegister* entry = Find(classID);
    if (!entry)
        ThrowNeverRegistered(classID);
    if (!entry->TypeHook)
        return true;
    return entry->TypeHook(definition, owner, source, classInfo);
}

bool TVAQClassBrokerImpl::RegisterDataType(const UnicodeString& name, TBaseVAQDataTypeDef* definition) {
    if (!definition)
        return false;
    auto [it, stored] = dataTypes_.emplace(name.UpperCase(), definition);
    if (stored) {
        typeIndex_.emplace(std::u16string_view(it->first), definition);
        return true;
    }
    // The name is taken: the first definition stays. The broker took the refused one over, so it
    // frees it here, unless that very definition is already in the table (under any name).
    for (const auto& entry : dataTypes_)
        if (entry.second == definition)
            return false;
    delete definition;
    return false;
}

void TVAQClassBrokerImpl::RegisterAlias(const UnicodeString& name, const UnicodeString& target) {
    aliases_[name.UpperCase()] = target.UpperCase();
}

const TBaseVAQDataTypeDef* TVAQClassBrokerImpl::FindClassByName(const UnicodeString& name) const {
    if (auto it = typeIndex_.find(std::u16string_view(name)); it != typeIndex_.end())
        return it->second;
    if (aliases_.empty())
        return nullptr;
    // Follow the alias chain of the upper-case name; stop when it ends or comes back to a name.
    UnicodeString current = name.UpperCase();
    std::set<UnicodeString> visited{current};
    for (;;) {
        auto alias = aliases_.find(current);
        if (alias == aliases_.end())
            return nullptr;
        const UnicodeString& target = alias->second;
        if (auto it = dataTypes_.find(target); it != dataTypes_.end())
            return it->second;
        if (!visited.insert(target).second)
            return nullptr;
        current = target;
    }
}

namespace {

// Four units at a time: ASCII units are folded in one word, others one by one.
constexpr uint64_t LaneHigh = 0xFF80FF80FF80FF80ull; // a unit of 0x80 or above
constexpr uint64_t Lanes(uint16_t value) noexcept {
    return 0x0001000100010001ull * value;
}

inline uint64_t FoldWord(const char16_t* units) noexcept {
    uint64_t word;
    std::memcpy(&word, units, sizeof word);
    if ((word & LaneHigh) != 0) {
        char16_t folded[4];
        for (int i = 0; i < 4; ++i)
            folded[i] = FoldUnit(units[i]);
        std::memcpy(&word, folded, sizeof word);
        return word;
    }
    // Every unit is below 0x80: bit 7 of a lane tells whether the unit reaches 'a', and whether
    // it passes 'z'; the lanes between lose 0x20.
    const uint64_t fromA = word + Lanes(0x80 - u'a');
    const uint64_t pastZ = word + Lanes(0x80 - (u'z' + 1));
    const uint64_t lower = fromA & ~pastZ & Lanes(0x80);
    return word - (lower >> 2);
}

} // namespace

size_t TCaseFoldHash::operator()(std::u16string_view text) const noexcept {
    uint64_t hash = 14695981039346656037ull ^ text.size();
    size_t i = 0;
    for (; i + 4 <= text.size(); i += 4) {
        hash ^= FoldWord(text.data() + i);
        hash *= 1099511628211ull;
        hash ^= hash >> 29;
    }
    for (; i < text.size(); ++i) {
        hash ^= FoldUnit(text[i]);
        hash *= 1099511628211ull;
    }
    return static_cast<size_t>(hash ^ (hash >> 32));
}

bool TCaseFoldEqual::operator()(std::u16string_view a, std::u16string_view b) const noexcept {
    if (a.size() != b.size())
        return false;
    size_t i = 0;
    for (; i + 4 <= a.size(); i += 4)
        if (FoldWord(a.data() + i) != FoldWord(b.data() + i))
            return false;
    for (; i < a.size(); ++i)
        if (a[i] != b[i] && FoldUnit(a[i]) != FoldUnit(b[i]))
            return false;
    return true;
}

// ---- TVAQClassBroker ----

TVAQClassBroker::TVAQClassBroker() : impl_(std::make_unique<TVAQClassBrokerImpl>()) {}

TVAQClassBroker::~TVAQClassBroker() = default;

// ---- TClassBrokerHolder ----

TClassBrokerHolder::~TClassBrokerHolder() {
    delete broker_.exchange(nullptr);
}

TVAQClassBroker* TClassBrokerHolder::Make(bool runHook) {
    std::unique_lock lock(mutex_);
    if (TVAQClassBroker* broker = broker_.load(std::memory_order_acquire))
        return broker;
    // Only the thread that runs the hook can get here while a broker is being built (the mutex is
    // re-entrant): the hook's own calls get the new broker.
    if (building_)
        return building_;
    auto broker = std::make_unique<TVAQClassBroker>();
    TClassBrokerInitHook hook = runHook ? hook_ : nullptr;
    if (hook) {
        building_ = broker.get();
        try {
            hook();
        } catch (...) {
            building_ = nullptr;
            broker_.store(broker.release(), std::memory_order_release);
            throw;
        }
        building_ = nullptr;
    }
    TVAQClassBroker* result = broker.release();
    broker_.store(result, std::memory_order_release);
    return result;
}

TVAQClassBroker* TClassBrokerHolder::Get() {
    if (TVAQClassBroker* broker = broker_.load(std::memory_order_acquire))
        return broker;
    return Make(true);
}

TVAQClassBroker* TClassBrokerHolder::Create() {
    if (TVAQClassBroker* broker = broker_.load(std::memory_order_acquire))
        return broker;
    return Make(false);
}

void TClassBrokerHolder::Destroy() {
    std::unique_lock lock(mutex_);
    delete broker_.exchange(nullptr, std::memory_order_acq_rel);
}

void TClassBrokerHolder::SetInitHook(TClassBrokerInitHook hook) {
    std::unique_lock lock(mutex_);
    hook_ = hook;
}

// ---- the process's broker ----

namespace {

TClassBrokerHolder& ProcessBroker() {
    // Built on first use (thread-safe), never destroyed: the broker it holds is freed by the
    // data-layer shut-down, and nothing may run into a destroyed holder at process exit.
    static TClassBrokerHolder* holder = new TClassBrokerHolder;
    return *holder;
}

} // namespace

TVAQClassBroker* GetClassBroker() {
    return ProcessBroker().Get();
}

TVAQClassBroker* CreateClassBroker() {
    return ProcessBroker().Create();
}

void DestroyClassBroker() {
    ProcessBroker().Destroy();
}

void SetClassBrokerInitHook(TClassBrokerInitHook hook) {
    ProcessBroker().SetInitHook(hook);
}

} // namespace Bo_ns
