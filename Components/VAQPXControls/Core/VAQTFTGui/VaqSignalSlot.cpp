// Signal and slot connections: the connect and disconnect exchange of both sides and the firing of a signal.
#include "Components/VAQPXControls/Core/VAQTFTGui/VaqSignalSlot.h"

#include <algorithm>
#include <atomic>

namespace Vaq::Signalslot {

namespace {
// Slots are made on several drawing threads (one per TFT control).
std::atomic<uint64_t> NextSlotSerial{1};
} // namespace

TBaseSlot::TBaseSlot(std::u16string_view name) : Data(new TSlotData) {
    Data->Name = name;
    Data->Serial = NextSlotSerial.fetch_add(1, std::memory_order_relaxed);
}

TBaseSlot::~TBaseSlot() {
    while (!Data->Signals.empty())
        Disconnect(Data->Signals.front());
    delete Data;
}

void TBaseSlot::Connect(ISignal* signal) {
    if (!signal)
        return;
    auto& signals = Data->Signals;
    const auto at = std::lower_bound(signals.begin(), signals.end(), signal, std::less<ISignal*>());
    if (at != signals.end() && *at == signal)
        return;
    signals.insert(at, signal);
    signal->Connect(this);
}

void TBaseSlot::Disconnect(ISignal* signal) {
    if (!signal)
        return;
    auto& signals = Data->Signals;
    const auto at = std::lower_bound(signals.begin(), signals.end(), signal, std::less<ISignal*>());
    if (at == signals.end() || *at != signal)
        return;
    signals.erase(at);
    signal->Disconnect(this);
}

TSignal::~TSignal() {
    while (!Slots.empty())
        Disconnect(Slots.front());
}

bool TSignal::IsConnected(const ISlot* slot) const {
    return std::find(Slots.begin(), Slots.end(), slot) != Slots.end();
}

void TSignal::Connect(ISlot* slot) {
    if (!slot || IsConnected(slot))
        return;
    Slots.push_back(slot);
    slot->Connect(this);
}

void TSignal::Disconnect(ISlot* slot) {
    const auto at = std::find(Slots.begin(), Slots.end(), slot);
    if (at == Slots.end())
        return;
    Slots.erase(at);
    slot->Disconnect(this);
}

void TSignal::Fire(uint32_t a, uint32_t b) {
    // Over a copy: a handler may disconnect or destroy slots.
    constexpr size_t kOnStack = 8;
    ISlot* onStack[kOnStack];
    std::vector<ISlot*> onHeap;
    ISlot** slots = onStack;
    const size_t count = Slots.size();
    if (count > kOnStack) {
        onHeap.assign(Slots.begin(), Slots.end());
        slots = onHeap.data();
    } else {
        std::copy(Slots.begin(), Slots.end(), onStack);
    }
    for (size_t i = 0; i < count; ++i)
        if (IsConnected(slots[i]))
            slots[i]->Invoke(a, b);
}

} // namespace Vaq::Signalslot
