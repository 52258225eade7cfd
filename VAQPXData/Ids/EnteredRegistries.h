// TEnteredRegistries<TRegistry>: the allocation and registration registries a logic or pot provider entered, so that
// it leaves exactly those.
#pragma once

namespace Pxd_ns {

// A provider enters its block in an allocation registry and itself in a registration registry of its space; it
// remembers both and leaves those, also when its owner has moved meanwhile. Entering another registry of a kind
// leaves the one entered before. A registry that goes first tells the provider (ForgetRegistry).
template <class TRegistry>
class TEnteredRegistries {
public:
    // The registries the provider is in (null when it is in none).
    TRegistry* GetEnteredAllocIDs() const noexcept { return FAllocEntered; }
    TRegistry* GetEnteredRegIDs() const noexcept { return FRegEntered; }
    // The registry is going away before the provider: it is no longer one to leave.
    void ForgetRegistry(TRegistry* Registry) noexcept {
        if (FAllocEntered == Registry)
            FAllocEntered = nullptr;
        if (FRegEntered == Registry)
            FRegEntered = nullptr;
    }

protected:
    // Enters the provider's block in the allocation registry.
    template <class TProvider>
    void EnterAllocOf(TProvider* Provider, TRegistry* Registry) {
        if (FAllocEntered != nullptr && FAllocEntered != Registry)
            LeaveAllocOf(Provider);
        Registry->RegisterAlloc(Provider);
        FAllocEntered = Registry;
    }
    template <class TProvider>
    void LeaveAllocOf(TProvider* Provider) {
        if (FAllocEntered == nullptr)
            return;
        TRegistry* Registry = FAllocEntered;
        FAllocEntered = nullptr;
        Registry->UnregisterAlloc(Provider);
    }
    // Enters the provider in the registration registry; it counts as entered when the registry holds it.
    template <class TProvider>
    void EnterRegOf(TProvider* Provider, TRegistry* Registry) {
        if (FRegEntered != nullptr && FRegEntered != Registry)
            LeaveRegOf(Provider);
        if (Registry->Register(Provider))
            FRegEntered = Registry;
    }
    template <class TProvider>
    void LeaveRegOf(TProvider* Provider) {
        if (FRegEntered == nullptr)
            return;
        TRegistry* Registry = FRegEntered;
        FRegEntered = nullptr;
        Registry->Unregister(Provider);
    }

    TRegistry* FAllocEntered = nullptr;
    TRegistry* FRegEntered = nullptr;
};

} // namespace Pxd_ns
