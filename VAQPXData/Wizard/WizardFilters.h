// Value filters of the console wizard: which hardware parts each wizard choice may take in the device's wizard mode,
// and the fader counts; and the stateless filters of TFT view groups and container types.
#pragma once

#include "VAQPXData/Base/ValueFilters.h"

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

namespace Pxd_ns {

// Includes a candidate only for wizard-data owners.
class TWizardProxyObjFilter : public Bo_ns::TObjectIDFilter {
public:
    bool Accept(Bo_ns::IBlockObject* Owner, Bo_ns::IItemIDProvider* Candidate, const Bo_ns::TObjectIDSchema* Schema,
                Bo_ns::TIDFilterResult* Result) const override;
    UnicodeString Describe() const override;
};

// The key-term lists of the wizard modes: entry m-1 serves wizard mode m.
struct TWizardModePartsFilterData {
    struct TModeList {
        std::u16string Name;
        bool Loaded = false;
        std::unordered_set<uint32_t> IDs;
    };
    std::vector<TModeList> Lists;
};

// The parts of the key-term list of the wizard mode (list names split at ';', entry m-1 for mode m),
// loaded once between two resets, and restricted by the part's item status and the "ItemFilter" setting.
class TWizardModePartsFilter : public TWizardProxyObjFilter, public IHWDBClient {
public:
    explicit TWizardModePartsFilter(std::u16string_view ListNames);
    virtual ~TWizardModePartsFilter() = default;
    bool Accept(Bo_ns::IBlockObject* Owner, Bo_ns::IItemIDProvider* Candidate, const Bo_ns::TObjectIDSchema* Schema,
                Bo_ns::TIDFilterResult* Result) const override;
    UnicodeString Describe() const override;
    void HWDBChanging() override { Reset(); }
    void HWDBChanged() override { Reset(); }
    // Empties every list; the next check loads the lists of the then current database.
    void Reset();
    size_t GetListCount() const noexcept { return FData->Lists.size(); }

private:
    // The whole check runs under the lock, so one caller loads a list and the others wait for it
    // on the lock itself; nothing in a load waits for another thread.
    mutable std::mutex FLock;
    std::unique_ptr<TWizardModePartsFilterData> FData;
};

// The parts of a Multi-IO module; the empty choice of module n is offered only while module n+1 is empty.
class TWizardMultiIOModFilter : public TWizardModePartsFilter {
public:
    TWizardMultiIOModFilter(std::u16string_view ListNames, int32_t Module)
        : TWizardModePartsFilter(ListNames), FModule(Module) {}
    bool Accept(Bo_ns::IBlockObject* Owner, Bo_ns::IItemIDProvider* Candidate, const Bo_ns::TObjectIDSchema* Schema,
                Bo_ns::TIDFilterResult* Result) const override;
    UnicodeString Describe() const override;

private:
    const int32_t FModule;
};

// Every non-zero fader count.
class TWizardFaderNumberFilter : public Bo_ns::TObjectIDFilter {
public:
    bool Accept(Bo_ns::IBlockObject* Owner, Bo_ns::IItemIDProvider* Candidate, const Bo_ns::TObjectIDSchema* Schema,
                Bo_ns::TIDFilterResult* Result) const override;
    UnicodeString Describe() const override;
};

// View groups: 255 for every owner but keys, 254 only for keys, every other group.
class TFilterTFTViewGroups : public Bo_ns::TObjectIDFilter {
public:
    bool Accept(Bo_ns::IBlockObject* Owner, Bo_ns::IItemIDProvider* Candidate, const Bo_ns::TObjectIDSchema* Schema,
                Bo_ns::TIDFilterResult* Result) const override;
    UnicodeString Describe() const override { return UnicodeString(); }
};
// Preview groups: 255 and 0 to 30.
class TFilterTFTViewGroupsPreview : public Bo_ns::TObjectIDFilter {
public:
    bool Accept(Bo_ns::IBlockObject* Owner, Bo_ns::IItemIDProvider* Candidate, const Bo_ns::TObjectIDSchema* Schema,
                Bo_ns::TIDFilterResult* Result) const override;
    UnicodeString Describe() const override { return UnicodeString(); }
};
// Group bits 0 to 29.
class TFilterTFTViewGroupBits : public Bo_ns::TObjectIDFilter {
public:
    bool Accept(Bo_ns::IBlockObject* Owner, Bo_ns::IItemIDProvider* Candidate, const Bo_ns::TObjectIDSchema* Schema,
                Bo_ns::TIDFilterResult* Result) const override;
    UnicodeString Describe() const override { return UnicodeString(); }
};

// Container types by their "Intention" (default entry and same device first): all but 255, fader
// (0) or central (1) types.
class TFilterContainerTFTViewTypes : public TDeviceObjFilter {
public:
    bool Accept(Bo_ns::IBlockObject* Owner, Bo_ns::IItemIDProvider* Candidate, const Bo_ns::TObjectIDSchema* Schema,
                Bo_ns::TIDFilterResult* Result) const override;
    UnicodeString Describe() const override;
};
class TFilterFaderTFTViewTypes : public TDeviceObjFilter {
public:
    bool Accept(Bo_ns::IBlockObject* Owner, Bo_ns::IItemIDProvider* Candidate, const Bo_ns::TObjectIDSchema* Schema,
                Bo_ns::TIDFilterResult* Result) const override;
    UnicodeString Describe() const override;
};
class TFilterCentralTFTViewTypes : public TDeviceObjFilter {
public:
    bool Accept(Bo_ns::IBlockObject* Owner, Bo_ns::IItemIDProvider* Candidate, const Bo_ns::TObjectIDSchema* Schema,
                Bo_ns::TIDFilterResult* Result) const override;
    UnicodeString Describe() const override;
};

// The wizard filters of the registry.
TWizardModePartsFilter& WizardFaderPartFilter();
TWizardModePartsFilter& WizardConsoleTypeFilter();
TWizardModePartsFilter& WizardDSPControllerFilter();
// Module 1 to 6.
TWizardMultiIOModFilter& WizardMultiIOFilter(int32_t Module);
TWizardFaderNumberFilter& WizardFaderNumberFilter();
// The wizard part filters and the resetter of the container-view lists as further hardware-database
// clients, with the reset of the view and wizard lists.
TFilterClients WizardFilterClients();

// Reads the "ItemFilter" mask; false when the settings cannot be reached or hold no number. By
// default it reads the current user's settings under the program's key.
using TItemFilterReader = std::function<bool(int32_t& Mask)>;
void SetItemFilterReader(TItemFilterReader Reader);

} // namespace Pxd_ns
