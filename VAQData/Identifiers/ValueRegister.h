// Value registers: the locked set of value objects of one number space, and the values that enter and leave it with
// their lives.
#pragma once

#include "VAQData/Core/BlockObject.h"
#include "VAQData/Values/HexNum.h"
#include "VAQUtil/VAQSync.h"

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace Bo_ns {

class TValueRegister;

// A value object as a member of a value register.
class IRegisteredValue {
public:
    virtual ~IRegisteredValue() = default;
    // The object that owns the value (its parent), or null.
    virtual IBlockObject* GetOwner() = 0;
    // The value's position among the members of the same owner, see TValueRegister::GetIDOf.
    virtual int32_t GetIDInRegister() = 0;
    virtual void Register() = 0;
    virtual void Unregister() = 0;
    virtual TValueRegister* GetRegister() = 0;
    virtual IBlockObject* GetParent() = 0;
    virtual bool SetParent(IBlockObject* NewParent) = 0;
};

// Visitor of TValueRegister::List.
class IValueLister {
public:
    // One member; true to go on, false to stop.
    virtual bool ListValue(IRegisteredValue* Value) = 0;

protected:
    ~IValueLister() = default;
};

// The set of values that take part in one space of numbers. Members are identified by their
// address; the register never owns, compares or renumbers them. Iteration runs in the order the
// members joined, except that erasing a member moves the last member into its place; so the order
// is the same on every run of the same operations and does not change between insert and erase.
class TValueRegister {
public:
    using container = std::vector<IRegisteredValue*>;
    using iterator = container::iterator;
    using const_iterator = container::const_iterator;

    TValueRegister() = default;
    ~TValueRegister() = default;
    TValueRegister(const TValueRegister&) = delete;
    TValueRegister& operator=(const TValueRegister&) = delete;

    // Adds the value; a member stays once. Exclusive lock.
    void insert(IRegisteredValue* Value);
    // Removes the value; a non-member changes nothing. Exclusive lock.
    void erase(IRegisteredValue* Value);
    // The number of members of the value's owner that come before it in iteration order, minus
    // one (-1 for the first); for a non-member the number of members of that owner minus one.
    // Values without owner count as one owner. Shared lock.
    int32_t GetIDOf(IRegisteredValue* Value);
    // Calls the lister with each member in iteration order until it answers false. Shared lock
    // held while the lister runs: it must not add to or remove from this register.
    void List(IValueLister& Lister);

    // Unlocked: the caller keeps other threads out.
    size_t size() const noexcept { return FMembers.size(); }
    bool empty() const noexcept { return FMembers.empty(); }
    iterator begin() noexcept { return FMembers.begin(); }
    iterator end() noexcept { return FMembers.end(); }
    const_iterator begin() const noexcept { return FMembers.begin(); }
    const_iterator end() const noexcept { return FMembers.end(); }
    // Removes every member without telling it.
    void clear() noexcept;
    // Whether the value is a member (shared lock).
    bool contains(IRegisteredValue* Value);

private:
    container FMembers;
    std::unordered_map<IRegisteredValue*, size_t> FIndex; // member -> position in FMembers
    Vaqutil_ns::TSRWLock FLock;
};

// The part of a value object that knows its owner and its register and is a member of that
// register from the end of its construction to the start of its destruction. The register must
// outlive the value.
class TRegisteredValue : public IBlockObjectChild, public IRegisteredValue {
public:
    // Either may be null: a value of no object, a value in no register.
    TRegisteredValue(IBlockObject* Parent, TValueRegister* Register);
    // A copy has the same parent and joins the same register.
    TRegisteredValue(const TRegisteredValue& Other);
    ~TRegisteredValue() override;
    TRegisteredValue& operator=(const TRegisteredValue&) = delete;

    IBlockObject* GetParent() override { return FParent; }
    // True when the parent changed; the register membership stays.
    bool SetParent(IBlockObject* NewParent) override;
    IBlockObject* GetOwner() override { return GetParent(); }
    // -1 when the value is in no register.
    int32_t GetIDInRegister() override;
    void Register() override;
    void Unregister() override;
    TValueRegister* GetRegister() override { return FRegister; }

private:
    IBlockObject* FParent;
    TValueRegister* FRegister;
};

// A number value that is also a registered value: it joins its register before the number part
// is made and leaves it after the number part is gone.
template <class T>
class THexNumRegistered : public TRegisteredValue, public THexNum<T> {
public:
    THexNumRegistered(T Value, IBlockObject* Parent, TValueRegister* Register)
        : TRegisteredValue(Parent, Register), THexNum<T>(Value) {}
    THexNumRegistered(const THexNumRegistered&) = default;
    THexNumRegistered& operator=(const THexNumRegistered&) = delete;
    ~THexNumRegistered() override = default;
};

extern template class THexNumRegistered<unsigned int>;

} // namespace Bo_ns
