// The property types of action parameters.
#include "VAQPXLogic/Framework/ActionParamTypes.h"

#include "Platform/UnicodeString.h"
#include "VAQData/Properties/VAQPropertyInfo.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <set>
#include <string_view>
#include <vector>

namespace Bo_ns {
class IUID;
class IVAQClass;
} // namespace Bo_ns
namespace Pxd_ns {
class ILogicID;
class IAudioID;
class IPotID;
class TAudioID;
class TLogicID;
} // namespace Pxd_ns

namespace EC_ns {

namespace {

// The table, built by the first registration after the start or after a release; readers take it without the lock
// (registration and release belong to start-up and shut-down).
std::mutex gParamTypesLock;
std::atomic<std::vector<TParamDesc4Type>*> gParamTypes{nullptr};

void AddParamType(std::vector<TParamDesc4Type>& List, std::type_index Type, const char16_t* Name,
                  Bo_ns::ttyp* (*PropertyType)()) {
    for (const TParamDesc4Type& Entry : List)
        if (Entry.Type == Type)
            return; // the first entry stands
    List.push_back({Type, Name, PropertyType});
}

std::unique_ptr<std::vector<TParamDesc4Type>> BuildParamTypes() {
    auto List = std::make_unique<std::vector<TParamDesc4Type>>();
    using namespace Bo_ns;
    AddParamType(*List, typeid(IVAQClass*), u"VAQClassPtr", nullptr);
    AddParamType(*List, typeid(const IVAQClass*), u"VAQClassPtr", nullptr);
    AddParamType(*List, typeid(uint8_t), u"Byte", [] { return static_cast<ttyp*>(ttypUInt8); });
    AddParamType(*List, typeid(bool), u"Bool", [] { return static_cast<ttyp*>(ttypBool); });
    AddParamType(*List, typeid(char), u"Char", [] { return static_cast<ttyp*>(ttypInt8); });
    AddParamType(*List, typeid(int8_t), u"Char", [] { return static_cast<ttyp*>(ttypInt8); });
    AddParamType(*List, typeid(uint16_t), u"Word", [] { return static_cast<ttyp*>(ttypUInt16); });
    AddParamType(*List, typeid(int16_t), u"Short", [] { return static_cast<ttyp*>(ttypInt16); });
    AddParamType(*List, typeid(uint32_t), u"UInt", [] { return static_cast<ttyp*>(ttypUInt32); });
    AddParamType(*List, typeid(int32_t), u"Int", [] { return static_cast<ttyp*>(ttypInt32); });
    AddParamType(*List, typeid(float), u"Float", [] { return static_cast<ttyp*>(ttypFloat); });
    AddParamType(*List, typeid(double), u"Double", [] { return static_cast<ttyp*>(ttypDouble); });
    AddParamType(*List, typeid(UnicodeString), u"String", [] { return static_cast<ttyp*>(ttypText32767); });
    AddParamType(*List, typeid(char16_t*), u"String", [] { return static_cast<ttyp*>(ttypText32767); });
    AddParamType(*List, typeid(const char16_t*), u"String", [] { return static_cast<ttyp*>(ttypText32767); });
    AddParamType(*List, typeid(IUID*), u"UID", nullptr);
    AddParamType(*List, typeid(Pxd_ns::ILogicID*), u"LogicIDPtr", nullptr);
    AddParamType(*List, typeid(Pxd_ns::IAudioID*), u"AudioIDPtr", nullptr);
    AddParamType(*List, typeid(Pxd_ns::IPotID*), u"PotIDPtr", nullptr);
    // The identifier objects the link editors write.
    AddParamType(*List, typeid(const Pxd_ns::TLogicID*), u"LogicIDPtr", nullptr);
    AddParamType(*List, typeid(const Pxd_ns::TAudioID*), u"AudioIDPtr", nullptr);
    return List;
}

} // namespace

void RegisterActionParamTypes() {
    if (gParamTypes.load(std::memory_order_acquire))
        return; // every drag object asks: built already, no lock
    std::lock_guard<std::mutex> Guard(gParamTypesLock);
    if (gParamTypes.load(std::memory_order_acquire))
        return;
    gParamTypes.store(BuildParamTypes().release(), std::memory_order_release);
}

void ReleaseActionParamTypes() {
    std::lock_guard<std::mutex> Guard(gParamTypesLock);
    delete gParamTypes.exchange(nullptr, std::memory_order_acq_rel);
}

const TParamDesc4Type* FindActionParamType(std::type_index Type) noexcept {
    const std::vector<TParamDesc4Type>* Types = gParamTypes.load(std::memory_order_acquire);
    if (!Types)
        return nullptr;
    for (const TParamDesc4Type& Entry : *Types)
        if (Entry.Type == Type)
            return &Entry;
    return nullptr;
}

size_t GetActionParamTypeCount() noexcept {
    const std::vector<TParamDesc4Type>* Types = gParamTypes.load(std::memory_order_acquire);
    return Types ? Types->size() : 0;
}

size_t GetActionParamTypeNameCount() noexcept {
    const std::vector<TParamDesc4Type>* Types = gParamTypes.load(std::memory_order_acquire);
    if (!Types)
        return 0;
    std::set<std::u16string_view> Names;
    for (const TParamDesc4Type& Entry : *Types)
        Names.insert(Entry.Name);
    return Names.size();
}

} // namespace EC_ns
