// Property references (TVAQPropertyRef), the inline reference vector TStackVector and the data-upgrade record
// TDataUpgradeInfo.
#pragma once

#include "Platform/UnicodeString.h"

#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>

namespace Bo_ns {

class IVAQProperty;
class IVAQPropertyIntern;

// Whatever holds on to properties: the references and the property managers. The name tells who
// holds them, for diagnostics.
class IVAQPropertyRef {
public:
    virtual ~IVAQPropertyRef() = default;
    virtual UnicodeString GetRefName() = 0;
};

// A handle to one property, announced to the property when attached and when dropped. It neither
// keeps the property alive nor is tracked by it: the property's manager decides its lifetime, and
// a handle is kept only while the property exists. No lock: one thread uses a handle.
class TVAQPropertyRef : public IVAQPropertyRef {
public:
    TVAQPropertyRef() noexcept = default;
    // The owner text names the taker for diagnostics; the handle does not keep it.
    explicit TVAQPropertyRef(const char16_t* /*Owner*/) noexcept {}
    TVAQPropertyRef(const TVAQPropertyRef& Other) { Attach(Other.FTarget); }
    TVAQPropertyRef(const TVAQPropertyRef& Other, const char16_t* /*Owner*/) { Attach(Other.FTarget); }
    explicit TVAQPropertyRef(IVAQPropertyIntern* Property, const char16_t* /*Owner*/ = nullptr) { Attach(Property); }
    ~TVAQPropertyRef() override;

    TVAQPropertyRef& operator=(const TVAQPropertyRef& Other) {
        Attach(Other.FTarget);
        return *this;
    }
    // Attaches to the internal interface of the property; a property without one leaves the
    // handle empty (after the previous target was dropped).
    TVAQPropertyRef& operator=(IVAQProperty* Property);
    TVAQPropertyRef& operator=(IVAQPropertyIntern* Property) {
        Attach(Property);
        return *this;
    }

    // Drops the current target (its DetachRef), then takes the property (its AttachRef).
    // Attaching the property already held therefore drops and adds it again. Returns the
    // previous target.
    IVAQPropertyIntern* Attach(IVAQPropertyIntern* Property);
    IVAQPropertyIntern* Detach() { return Attach(nullptr); }

    IVAQProperty* GetProperty() const noexcept;
    IVAQPropertyIntern* Get() const noexcept { return FTarget; }
    IVAQPropertyIntern* operator->() const noexcept { return FTarget; }
    bool IsValid() const noexcept { return FTarget != nullptr; }

    // A plain handle names no referencing party.
    UnicodeString GetRefName() override { return {}; }

private:
    IVAQPropertyIntern* FTarget = nullptr;
};

// Up to N values held in place with a count, for walks that must not allocate. Add ignores values
// past the capacity.
template <class T, size_t N>
class TStackVector {
public:
    TStackVector() noexcept = default;
    TStackVector(const TStackVector&) = delete;
    TStackVector& operator=(const TStackVector&) = delete;
    ~TStackVector() { Clear(); }

    // Stores a copy unless the vector is full; true when stored.
    bool Add(const T& Value) {
        if (FCount >= N)
            return false;
        new (Slot(FCount)) T(Value);
        ++FCount;
        return true;
    }
    // Destroys the values from the last to the first.
    void Clear() noexcept {
        while (FCount > 0)
            std::launder(reinterpret_cast<T*>(Slot(--FCount)))->~T();
    }
    size_t Count() const noexcept { return FCount; }
    static constexpr size_t Capacity() noexcept { return N; }
    bool Empty() const noexcept { return FCount == 0; }

    T* Begin() noexcept { return Data(); }
    T* End() noexcept { return Data() + FCount; }
    const T* Begin() const noexcept { return Data(); }
    const T* End() const noexcept { return Data() + FCount; }
    T* begin() noexcept { return Begin(); }
    T* end() noexcept { return End(); }
    const T* begin() const noexcept { return Begin(); }
    const T* end() const noexcept { return End(); }
    T& operator[](size_t Index) noexcept { return Data()[Index]; }
    const T& operator[](size_t Index) const noexcept { return Data()[Index]; }

private:
    void* Slot(size_t Index) noexcept { return FStorage + Index * sizeof(T); }
    T* Data() noexcept { return std::launder(reinterpret_cast<T*>(FStorage)); }
    const T* Data() const noexcept { return std::launder(reinterpret_cast<const T*>(FStorage)); }

    alignas(T) unsigned char FStorage[N * sizeof(T)];
    size_t FCount = 0;
};

// The property references of the listings and walks of a property manager.
using TPropertyRefVector = TStackVector<TVAQPropertyRef, 1024>;

// Kinds of a data-upgrade record.
enum : int32_t {
    duiAfterRead = 0,       // read through a block filter: file version, lowest software version read
    duiHardwareChanged = 1, // the object's hardware information changed: old value, new value
};

// What a property's upgrade handler is told about an upgrade of its object's data.
class IDataUpgradeInfo {
public:
    virtual int32_t GetKind() const = 0;
    virtual int32_t GetVersionA() const = 0;
    virtual int32_t GetVersionB() const = 0;
    virtual ~IDataUpgradeInfo() = default;
};

// An upgrade record of three values, made on the stack for one upgrade of an object's properties.
class TDataUpgradeInfo : public IDataUpgradeInfo {
public:
    TDataUpgradeInfo(int32_t Kind, int32_t VersionA, int32_t VersionB) noexcept
        : FKind(Kind), FVersionA(VersionA), FVersionB(VersionB) {}
    int32_t GetKind() const override { return FKind; }
    int32_t GetVersionA() const override { return FVersionA; }
    int32_t GetVersionB() const override { return FVersionB; }

private:
    int32_t FKind;
    int32_t FVersionA;
    int32_t FVersionB;
};

} // namespace Bo_ns
