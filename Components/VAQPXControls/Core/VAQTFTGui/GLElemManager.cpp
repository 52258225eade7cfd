// The GL element manager: creating, finding and deleting elements by id, the records' destroy handling and
// their selection fades.
#include "Components/VAQPXControls/Core/VAQTFTGui/GLElemManager.h"

#include "VAQUtil/VAQColors.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <chrono>

namespace Vaqpxgl {

using Vaq::Signalslot::ISlot;
using Vaq::Signalslot::TBaseSlot;
using Vaq::Signalslot::TSlot;

namespace {

constexpr uint32_t kLogCode = 0x406;
constexpr uint32_t kViewBackground = 65536;

// The fades of the selection marks on channels 0 to 2: their faded-out and faded-in values.
constexpr std::array<uint32_t, 3> kFadedOut = {0x000000FF, 0x00FFFFFF, 0x000000FF};
constexpr std::array<uint32_t, 3> kFadedIn = {0x800000FF, 0xFFFFFFFF, 0x800000FF};
constexpr uint32_t kFadeTime = 150;
constexpr uint32_t kSlowFadeDelay = 4000;
constexpr uint32_t kSlowFadeTime = 2500;

IGLElem* CreateOfKind(IGLElemFactory& factory, int32_t kind, IGLElem* parent) {
    switch (kind) {
    case 2:
        return factory.CreateButton(parent);
    case 3:
        return factory.CreateAnalogClock(parent);
    case 4:
        return factory.CreatePPM(parent);
    case 8:
    case 32:
        return factory.CreateFilterGraph(parent);
    case 9:
    case 33:
        return factory.CreateDynGraph(parent);
    case 10:
    case 16:
        return factory.CreateParamDisplay(parent);
    case 12:
        return factory.CreateAux(parent);
    case 13:
        return factory.CreateCompressor(parent);
    case 14:
        return factory.CreateUpDown(parent);
    case 17:
        return factory.CreateEncoderTouch(parent);
    case 21:
        return factory.CreateDisplayButton(parent);
    case 22:
        return factory.CreatePPMLU(parent);
    case 23:
        return factory.CreatePPM51(parent);
    case 24:
        return factory.CreateButtonList(parent);
    case 25:
        return factory.CreateFader(parent);
    case 26:
        return factory.CreateSlider(parent);
    case 27:
        return factory.CreatePicture(parent);
    case 29:
        return factory.CreateVUMeter(parent);
    case 1000:
        return factory.CreateRectangle(parent);
    case 0x3E9:
        return factory.CreateText(parent);
    case 2000:
        return factory.CreateAuxNewStyle(parent);
    case 2001:
        return factory.CreateAuxOldStyle(parent);
    default:
        return factory.CreateLabel(parent);
    }
}

uint64_t SlotSerial(const ISlot* slot) {
    const auto* base = dynamic_cast<const TBaseSlot*>(slot);
    return base ? base->GetSerial() : 0;
}

} // namespace

// ---- records ----

TGLElemInfo::TGLElemInfo(TVAQPXGLElemManager* manager, uint32_t id, int32_t kind, IGLElem* elem, uint32_t state)
    : Manager(manager),
      Slot(std::make_unique<TSlot<TGLElemInfo>>(this, &TGLElemInfo::OnElemDestroy, 0, 0, u"OnElemDestroy")),
      ElemID(id),
      Elem(elem),
      State(state),
      Kind(kind) {
    VAQLog(kLogCode, u"GLRender: Added elem %x/%x (%p), slot(0x%p)", id >> 4, id & 0xF,
           elem ? elem->GetSerial() : uint64_t(0), Slot->GetSerial());
}

TGLElemInfo::~TGLElemInfo() {
    if (Vaqinfo_ns::InfoFormatter().GetMessageLevel() > 5)
        VAQLog(kLogCode, u"GLRender: Deleting elem %x/%x (%p), slot(0x%p)", ElemID >> 4, ElemID & 0xF,
               Elem ? Elem->GetSerial() : uint64_t(0), Slot ? Slot->GetSerial() : uint64_t(0));
    // The slot goes first, so releasing the element does not call back into this record.
    Slot.reset();
    if (IGLElem* elem = Elem) {
        Elem = nullptr;
        elem->Release();
    }
}

void TGLElemInfo::ConnectSlot() {
    if (Slot && Elem)
        Slot->Connect(Elem->GetDestroySignal());
}

void TGLElemInfo::OnElemDestroy(uint32_t, uint32_t) {
    IGLElem* elem = Elem;
    Elem = nullptr;
    // The slot is running inside the signal: it leaves the record and is destroyed later.
    if (Slot) {
        if (elem)
            Slot->Disconnect(elem->GetDestroySignal());
        Manager->QueuePendingSlot(Slot.release());
    }
    // Only a record in the map is connected, so the entry of the id is this record.
    Manager->DeleteElem(ElemID);
}

void TGLElemInfo::SetState(uint32_t state) {
    const uint32_t old = State;
    if ((state ^ old) & kGLStateSelected) {
        if (state & kGLStateSelected) {
            state |= kGLStateChanged;
        } else {
            state &= ~kGLStateChanged;
            for (uint32_t c = 0; c < 3; ++c)
                StartAnim(c, kFadedIn[c], kFadedOut[c], 0, kFadeTime);
        }
    }
    if ((state ^ old) & kGLStateChanged) {
        if (state & kGLStateChanged) {
            for (uint32_t c = 0; c < 3; ++c)
                StartAnim(c, kFadedOut[c], kFadedIn[c], 0, kFadeTime);
        } else if (state & kGLStateSelected) {
            for (uint32_t c = 0; c < 3; ++c)
                StartAnim(c, kFadedIn[c], kFadedOut[c], kSlowFadeDelay, kSlowFadeTime);
        }
    }
    State = state;
}

uint32_t TGLElemInfo::GetAnimValue(uint32_t channel, uint32_t now) {
    if (channel >= kAnimChannels)
        return 0;
    const TAnim& anim = Anims[channel];
    if (anim.Duration == 0)
        return anim.To;
    // The tick counter wraps: the signed difference tells before from after.
    const uint32_t elapsed = now - anim.Start;
    if (static_cast<int32_t>(elapsed) < 0) {
        Manager->SetRedrawPending();
        return anim.From;
    }
    if (elapsed >= anim.Duration)
        return anim.To;
    Manager->SetRedrawPending();
    return Vaqpaint_ns::BlendColor(anim.From, anim.To, static_cast<int32_t>((uint64_t(elapsed) * 256) / anim.Duration));
}

void TGLElemInfo::StartAnim(uint32_t channel, uint32_t from, uint32_t to, uint32_t delay, uint32_t duration) {
    if (channel >= kAnimChannels)
        return;
    Anims[channel] = {from, to, Manager->GetTickCount() + delay, duration};
}

// ---- the manager ----

TVAQPXGLElemManager::TVAQPXGLElemManager(IGLRenderer* renderer)
    : Data(std::make_unique<TVAQPXGLElemManagerData>()), Renderer(renderer) {
    Clear();
}

TVAQPXGLElemManager::~TVAQPXGLElemManager() {
    DestroyPendingSlots();
    Clear();
    // Records of elements that did not hang below the view background.
    while (!Data->Elements.empty())
        DeleteElem(Data->Elements.begin()->first);
    // Children that died with them queued their slots.
    DestroyPendingSlots();
}

void TVAQPXGLElemManager::Clear() {
    Vaqinfo_ns::TVAQFI trace(u"TVAQPXGLElemManager::Clear");
    DeleteElem(kViewBackground);
}

TGLElemInfo* TVAQPXGLElemManager::InsertElem(uint32_t id, TGLElemInfo* info) {
    const auto [at, inserted] = Data->Elements.emplace(id, info);
    if (inserted || at->second == info)
        return at->second;
    VAQLog(kLogCode, u"GLElemMngr::InsertElem -> STILL in list, ElemID: 0x%08x", id);
    // The newcomer would stay connected to its element, and its element's death would delete the record
    // that is in the map.
    delete info;
    return at->second;
}

TGLElemInfo* TVAQPXGLElemManager::GetOrCreateElem(uint32_t id, IGLElem* parent, int32_t kind, uint32_t state) {
    DestroyPendingSlots();
    const auto found = Data->Elements.find(id);
    if (found != Data->Elements.end())
        return found->second;
    if (!Renderer)
        return nullptr;
    IGLElem* owner = parent ? parent : Renderer->GetRootElem();
    IGLElemFactory* factory = Renderer->GetElemFactory();
    if (!owner || !factory)
        return nullptr;
    IGLElem* elem = CreateOfKind(*factory, kind, owner);
    if (!elem)
        return nullptr;
    elem->SetPosition(0, 0);
    elem->SetSize(0, 0);
    auto* info = new TGLElemInfo(this, id, kind, elem, state);
    // The record in the map: the new one, or the one already there (the new one is gone then).
    TGLElemInfo* kept = InsertElem(id, info);
    if (kept == info)
        info->ConnectSlot();
    return kept;
}

TGLElemInfo* TVAQPXGLElemManager::FindElem(uint32_t id) {
    const auto at = Data->Elements.find(id);
    return at == Data->Elements.end() ? nullptr : at->second;
}

void TVAQPXGLElemManager::DeleteElem(uint32_t id) {
    const auto at = Data->Elements.find(id);
    if (at == Data->Elements.end())
        return;
    TGLElemInfo* info = at->second;
    Data->Elements.erase(at);
    delete info;
}

bool TVAQPXGLElemManager::SetRenderer(IGLRenderer* renderer) {
    if (renderer == Renderer)
        return false;
    Renderer = renderer;
    Clear();
    return true;
}

void TVAQPXGLElemManager::QueuePendingSlot(ISlot* slot) {
    if (slot)
        Data->PendingSlots.push_back(slot);
}

void TVAQPXGLElemManager::DestroyPendingSlots() {
    auto& pending = Data->PendingSlots;
    if (pending.empty())
        return;
    while (!pending.empty()) {
        ISlot* slot = pending.back();
        VAQLog(kLogCode, u"GLElemMngrr: destroy Slot(0x%p)", SlotSerial(slot));
        pending.pop_back();
        slot->Destroy();
    }
}

uint32_t TVAQPXGLElemManager::GetTickCount() const {
    if (Ticks)
        return Ticks();
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

void TVAQPXGLElemManager::SetTickSource(TTickSource source) {
    Ticks = std::move(source);
}

} // namespace Vaqpxgl
