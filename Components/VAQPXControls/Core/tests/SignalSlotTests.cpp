// Tests of signal and slot connections: the connect and disconnect exchange from the slot side against a
// recording signal, the slot's destruction, and firing our signal while handlers disconnect and delete slots.
#include "Components/VAQPXControls/Core/VAQTFTGui/VaqSignalSlot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace signalslottests {

using namespace Vaq::Signalslot;

// A signal of the outside library as the slot side expects it: it records its partners and tells them back.
struct TRecordingSignal : ISignal {
    void Connect(ISlot* slot) override {
        ++Connects;
        if (std::find(Held.begin(), Held.end(), slot) != Held.end())
            return;
        Held.push_back(slot);
        slot->Connect(this);
    }
    void Disconnect(ISlot* slot) override {
        ++Disconnects;
        if (Order)
            Order->push_back(this);
        const auto at = std::find(Held.begin(), Held.end(), slot);
        if (at == Held.end())
            return;
        Held.erase(at);
        slot->Disconnect(this);
    }
    int Connects = 0;
    int Disconnects = 0;
    std::vector<ISlot*> Held;
    std::vector<TRecordingSignal*>* Order = nullptr;
};

struct TTarget {
    void Handle(uint32_t a, uint32_t b) { Calls.emplace_back(a, b); }
    std::vector<std::pair<uint32_t, uint32_t>> Calls;
};

using TTargetSlot = TSlot<TTarget>;

TEST(SignalSlot, ConnectAndDisconnectTellTheSignalOnce) {
    // The signals outlive the slot, whose end disconnects them.
    TRecordingSignal signal, other, stranger;
    TTarget target;
    TTargetSlot slot(&target, &TTarget::Handle, 7, 8, u"OnTest");

    slot.Connect(&signal);
    slot.Connect(&signal);
    EXPECT_EQ(signal.Connects, 1); // the signal's answer finds itself present and the exchange stops
    EXPECT_EQ(slot.GetSignals(), std::vector<ISignal*>{&signal});
    EXPECT_EQ(signal.Held, std::vector<ISlot*>{&slot});

    // Started from the signal's side, the same exchange.
    other.Connect(&slot);
    EXPECT_EQ(other.Connects, 2); // its own call and the slot's answer, which stops the exchange
    EXPECT_EQ(other.Held.size(), 1u);
    EXPECT_EQ(slot.GetSignals().size(), 2u);

    slot.Disconnect(&stranger);
    EXPECT_EQ(stranger.Disconnects, 0);

    slot.Connect(nullptr);
    slot.Disconnect(nullptr);
    EXPECT_EQ(slot.GetSignals().size(), 2u);

    slot.Disconnect(&signal);
    EXPECT_EQ(signal.Disconnects, 1);
    EXPECT_TRUE(signal.Held.empty());
    slot.Disconnect(&signal);
    EXPECT_EQ(signal.Disconnects, 1);

    EXPECT_EQ(slot.GetName(), u"OnTest");
    EXPECT_EQ(slot.GetValue1(), 7u);
    EXPECT_EQ(slot.GetValue2(), 8u);
}

TEST(SignalSlot, DestroyedSlotDisconnectsEachSignalOnceLowestAddressFirst) {
    TRecordingSignal signals[3];
    std::vector<TRecordingSignal*> order;
    for (auto& signal : signals)
        signal.Order = &order;
    TTarget target;
    auto* slot = new TTargetSlot(&target, &TTarget::Handle, 0, 0, u"OnTest");
    for (int i = 2; i >= 0; --i)
        slot->Connect(&signals[i]);

    static_cast<ISlot*>(slot)->Destroy();

    const std::vector<TRecordingSignal*> expected = {&signals[0], &signals[1], &signals[2]};
    EXPECT_EQ(order, expected);
    for (const auto& signal : signals) {
        EXPECT_EQ(signal.Disconnects, 1);
        EXPECT_TRUE(signal.Held.empty());
    }
}

TEST(SignalSlot, InvokeCallsTheHandlerWithBothValues) {
    TTarget target;
    TTargetSlot slot(&target, &TTarget::Handle, 0, 0, u"OnTest");
    slot.Invoke(3, 0xFFFFFFFF);
    ASSERT_EQ(target.Calls.size(), 1u);
    EXPECT_EQ(target.Calls[0], std::make_pair(3u, 0xFFFFFFFFu));
}

// A record that owns its slot, as the element records do.
struct TRecord {
    explicit TRecord(std::vector<int>* log, int number) : Log(log), Number(number) {
        Slot = std::make_unique<TSlot<TRecord>>(this, &TRecord::OnFire, 0, 0, u"OnFire");
    }
    void OnFire(uint32_t, uint32_t) {
        Log->push_back(Number);
        if (Action)
            Action();
    }
    std::vector<int>* Log;
    int Number;
    std::function<void()> Action;
    std::unique_ptr<TSlot<TRecord>> Slot;
};

TEST(Signal, FiringSkipsSlotsDisconnectedMeanwhile) {
    std::vector<int> log;
    TRecord first(&log, 1), second(&log, 2), third(&log, 3);
    TSignal signal;
    for (TRecord* record : {&first, &second, &third})
        signal.Connect(record->Slot.get());
    EXPECT_EQ(signal.SlotCount(), 3u);
    EXPECT_EQ(first.Slot->GetSignals().size(), 1u);
    first.Action = [&] { second.Slot->Disconnect(&signal); };

    signal.Fire(1, 2);

    EXPECT_EQ(log, (std::vector<int>{1, 3}));
    EXPECT_EQ(signal.SlotCount(), 2u);
}

TEST(Signal, HandlerMayDeleteItsOwnRecordAndTheSignalOutlivesNoSlot) {
    std::vector<int> log;
    auto* doomed = new TRecord(&log, 1);
    doomed->Action = [doomed] { delete doomed; };
    TRecord after(&log, 2);
    {
        TSignal signal;
        signal.Connect(doomed->Slot.get());
        signal.Connect(after.Slot.get());

        signal.Fire(0, 0);

        EXPECT_EQ(log, (std::vector<int>{1, 2}));
        EXPECT_EQ(signal.SlotCount(), 1u);
    }
    // The signal's end disconnected the slot still connected.
    EXPECT_TRUE(after.Slot->GetSignals().empty());
}

} // namespace signalslottests
