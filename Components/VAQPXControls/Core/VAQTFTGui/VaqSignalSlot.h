// Signal and slot connections: the slot side (ISlot, TBaseSlot, TSlot<T>) and the scene's signal side (TSignal).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace Vaq::Signalslot {

class ISlot;

// An event source. The slot side calls these; a signal that records a partner tells it back, so that
// each side holds the other once.
class ISignal {
public:
    virtual void Connect(ISlot* slot) = 0;
    virtual void Disconnect(ISlot* slot) = 0;

protected:
    ~ISignal() = default;
};

// A receiver. The order of the operations is part of the contract with the signal side.
class ISlot {
public:
    virtual void Connect(ISignal* signal) = 0;
    virtual void Disconnect(ISignal* signal) = 0;
    virtual void Invoke(uint32_t a, uint32_t b) = 0;
    // Deletes the slot; for holders that keep slots only through this interface.
    virtual void Destroy() = 0;

protected:
    ~ISlot() = default;
};

// A short list of pointers kept in place up to N entries; only longer lists take memory of their own. A slot is
// mostly connected to one signal and a signal to one slot, and an element is made and ended once per id.
template <class T, size_t N>
class TPtrList {
public:
    TPtrList() = default;
    ~TPtrList() {
        if (data_ != inline_)
            delete[] data_;
    }
    TPtrList(const TPtrList&) = delete;
    TPtrList& operator=(const TPtrList&) = delete;

    T* begin() { return data_; }
    T* end() { return data_ + size_; }
    const T* begin() const { return data_; }
    const T* end() const { return data_ + size_; }
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    T front() const { return data_[0]; }
    T operator[](size_t i) const { return data_[i]; }

    void insert(T* at, T value) {
        const size_t index = static_cast<size_t>(at - data_);
        if (size_ == capacity_) {
            T* grown = new T[capacity_ * 2];
            std::copy(data_, data_ + size_, grown);
            if (data_ != inline_)
                delete[] data_;
            data_ = grown;
            capacity_ *= 2;
        }
        std::copy_backward(data_ + index, data_ + size_, data_ + size_ + 1);
        data_[index] = value;
        ++size_;
    }
    void push_back(T value) { insert(end(), value); }
    void erase(T* at) {
        std::copy(at + 1, end(), at);
        --size_;
    }

private:
    T inline_[N] = {};
    T* data_ = inline_;
    size_t size_ = 0;
    size_t capacity_ = N;
};

// What a slot holds: the signals it is connected to, ordered by address, and its name.
struct TSlotData {
    TPtrList<ISignal*, 2> Signals; // ascending, no duplicates
    // A text that lives as long as the slot (a literal), kept and not interpreted.
    std::u16string_view Name;
    uint64_t Serial = 0; // printed in logs in place of the slot's address
};

// Connect and Disconnect of a slot; Invoke and Destroy are the derived class's. Destroying the slot
// disconnects it from every signal it still holds, lowest address first.
class TBaseSlot : public ISlot {
public:
    explicit TBaseSlot(std::u16string_view name);
    TBaseSlot(const TBaseSlot&) = delete;
    TBaseSlot& operator=(const TBaseSlot&) = delete;

    // Nothing for a null signal; tells the signal only when it was not yet held.
    void Connect(ISignal* signal) override;
    // Nothing for a null signal; tells the signal only when it was held.
    void Disconnect(ISignal* signal) override;
    virtual ~TBaseSlot();

    std::u16string_view GetName() const { return Data->Name; }
    std::vector<ISignal*> GetSignals() const { return {Data->Signals.begin(), Data->Signals.end()}; }
    uint64_t GetSerial() const { return Data->Serial; }

private:
    TSlotData* Data;
};

// A slot that calls a member function of its target (not owned) with the two values of Invoke. The two
// further values given at construction are kept with the handler.
template <class T>
class TSlot final : public TBaseSlot {
public:
    using THandler = void (T::*)(uint32_t a, uint32_t b);

    TSlot(T* object, THandler handler, uint32_t value1, uint32_t value2, std::u16string_view name)
        : TBaseSlot(name), Object(object), Handler(handler), Value1(value1), Value2(value2) {}

    // The handler may delete the slot (through its owner): nothing of the slot is touched after the call.
    void Invoke(uint32_t a, uint32_t b) override {
        T* target = Object;
        THandler handler = Handler;
        if (target && handler)
            (target->*handler)(a, b);
    }
    void Destroy() override { delete this; }

    T* GetObject() const { return Object; }
    uint32_t GetValue1() const { return Value1; }
    uint32_t GetValue2() const { return Value2; }

private:
    T* Object;
    THandler Handler;
    uint32_t Value1;
    uint32_t Value2;
};

// The signal side of the scene's elements. Slots are invoked in the order they connected; firing walks a
// copy of the slots and skips any that disconnected meanwhile, so a handler may disconnect or destroy
// slots (its own included). Destroying the signal disconnects every slot still connected.
class TSignal final : public ISignal {
public:
    TSignal() = default;
    ~TSignal();
    TSignal(const TSignal&) = delete;
    TSignal& operator=(const TSignal&) = delete;

    void Connect(ISlot* slot) override;
    void Disconnect(ISlot* slot) override;
    void Fire(uint32_t a, uint32_t b);

    size_t SlotCount() const { return Slots.size(); }
    bool IsConnected(const ISlot* slot) const;

private:
    TPtrList<ISlot*, 2> Slots;
};

} // namespace Vaq::Signalslot
