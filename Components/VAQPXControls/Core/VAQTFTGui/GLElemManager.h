// The GL element manager: the TFT elements of one page by element id (TVAQPXGLElemManager), each in a record
// (TGLElemInfo) with its selection state and colour transitions.
#pragma once

#include "Components/VAQPXControls/Core/VAQTFTGui/TFTGLIntf.h"
#include "Components/VAQPXControls/Core/VAQTFTGui/VaqSignalSlot.h"

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>

namespace Vaqpxgl {

class TGLElemInfo;
class TVAQPXGLElemManager;

// Element id: an index in the upper 28 bits, a sub-element number 0 to 15 in the low 4.
constexpr uint32_t MakeElemID(uint32_t index, uint32_t sub) {
    return index * 16 + sub;
}

// State bits of a record.
enum : uint32_t {
    kGLStateSelected = 0x02,
    kGLStateChanged = 0x80,
};

class IVAQPXGLElemManager {
public:
    virtual ~IVAQPXGLElemManager() = default;
    virtual void Clear() = 0;
    virtual TGLElemInfo* InsertElem(uint32_t id, TGLElemInfo* info) = 0;
    virtual TGLElemInfo* GetOrCreateElem(uint32_t id, IGLElem* parent, int32_t kind, uint32_t state) = 0;
    virtual TGLElemInfo* FindElem(uint32_t id) = 0;
    virtual void DeleteElem(uint32_t id) = 0;
    virtual bool SetRenderer(IGLRenderer* renderer) = 0;
    virtual void SetRedrawPending() = 0;
    virtual void ResetRedrawPending() = 0;
    virtual bool IsRedrawPending() = 0;
    virtual void QueuePendingSlot(Vaq::Signalslot::ISlot* slot) = 0;
};

// One element of the manager. Its slot "OnElemDestroy" hears the element's destroy signal.
class TGLElemInfo {
public:
    // One colour transition; a duration of 0 means none (the to value holds).
    struct TAnim {
        uint32_t From = 0;
        uint32_t To = 0;
        uint32_t Start = 0;
        uint32_t Duration = 0;
    };
    static constexpr uint32_t kAnimChannels = 5;

    // Fills the record, makes its slot and logs it; the manager inserts it and then connects the slot
    // (ConnectSlot), so that a record the map refuses is never connected.
    TGLElemInfo(TVAQPXGLElemManager* manager, uint32_t id, int32_t kind, IGLElem* elem, uint32_t state);
    // Destroys the slot first, then releases the element if it is still there.
    ~TGLElemInfo();
    TGLElemInfo(const TGLElemInfo&) = delete;
    TGLElemInfo& operator=(const TGLElemInfo&) = delete;

    void ConnectSlot();

    // Null once the element is gone.
    IGLElem* GetElem() const { return Elem; }
    uint32_t GetElemID() const { return ElemID; }
    int32_t GetKind() const { return Kind; }
    uint32_t GetState() const { return State; }
    const TAnim& GetAnim(uint32_t channel) const { return Anims.at(channel); }
    Vaq::Signalslot::TSlot<TGLElemInfo>* GetSlot() const { return Slot.get(); }

    // The element's destroy signal: forgets the element, queues the slot (it is running) and has the manager
    // delete this record.
    void OnElemDestroy(uint32_t a, uint32_t b);
    // Stores the state; a change of the selected or changed bit starts the fades of channels 0 to 2.
    void SetState(uint32_t state);
    // The channel's value at the tick; asks for another frame while the transition waits or runs. A channel
    // above 4 answers 0.
    uint32_t GetAnimValue(uint32_t channel, uint32_t now);
    // Starts the channel's transition at the manager's tick plus the delay; a channel above 4 does nothing.
    void StartAnim(uint32_t channel, uint32_t from, uint32_t to, uint32_t delay, uint32_t duration);

private:
    TVAQPXGLElemManager* Manager;
    std::unique_ptr<Vaq::Signalslot::TSlot<TGLElemInfo>> Slot;
    uint32_t ElemID;
    IGLElem* Elem;
    uint32_t State;
    std::array<TAnim, kAnimChannels> Anims{};
    int32_t Kind;
};

struct TVAQPXGLElemManagerData {
    std::map<uint32_t, TGLElemInfo*> Elements;
    std::deque<Vaq::Signalslot::ISlot*> PendingSlots;
};

// Keeps the elements of a page between frames. Every operation runs on the drawing thread; no locks.
class TVAQPXGLElemManager : public IVAQPXGLElemManager {
public:
    // A monotonic millisecond counter of 32 bits; it may wrap.
    using TTickSource = std::function<uint32_t()>;

    explicit TVAQPXGLElemManager(IGLRenderer* renderer);
    // Destroys the pending slots, clears the scene and deletes every record left.
    ~TVAQPXGLElemManager() override;
    TVAQPXGLElemManager(const TVAQPXGLElemManager&) = delete;
    TVAQPXGLElemManager& operator=(const TVAQPXGLElemManager&) = delete;

    // Deletes the view background (element 65536) and with it the page.
    void Clear() override;
    // Inserts the record when the id is free and answers it. When the id is taken the new record is deleted
    // (its element released) and the record already there answered.
    TGLElemInfo* InsertElem(uint32_t id, TGLElemInfo* info) override;
    // The record of the id; missing, a new element of the kind under the parent (the root without one) at
    // (0, 0) with size (0, 0). Null when there is no renderer or the factory makes nothing.
    TGLElemInfo* GetOrCreateElem(uint32_t id, IGLElem* parent, int32_t kind, uint32_t state) override;
    TGLElemInfo* FindElem(uint32_t id) override;
    // Removes the entry, then deletes the record; an unknown id does nothing.
    void DeleteElem(uint32_t id) override;
    // A new renderer is stored and the scene cleared; answers whether it changed.
    bool SetRenderer(IGLRenderer* renderer) override;
    void SetRedrawPending() override { Flags |= 1; }
    void ResetRedrawPending() override { Flags = 0; }
    bool IsRedrawPending() override { return (Flags & 1) != 0; }
    void QueuePendingSlot(Vaq::Signalslot::ISlot* slot) override;

    IGLRenderer* GetRenderer() const { return Renderer; }
    size_t GetElemCount() const { return Data->Elements.size(); }
    size_t GetPendingSlotCount() const { return Data->PendingSlots.size(); }
    // The tick the fades start from; the system's steady clock unless one is given.
    uint32_t GetTickCount() const;
    void SetTickSource(TTickSource source);

private:
    void DestroyPendingSlots();

    uint8_t Flags = 0;
    std::unique_ptr<TVAQPXGLElemManagerData> Data;
    IGLRenderer* Renderer;
    TTickSource Ticks;
};

} // namespace Vaqpxgl
