// Value filters of the TFT views that a TFT container may show, by the device's wizard mode and the hardware
// database's view types and excluded views.
#pragma once

#include "VAQPXData/ValueFilters.h"

#include <memory>
#include <shared_mutex>

namespace Pxd_ns {

// One wizard mode's keys: the define of the mode's view type and the key-term list of its excluded views.
struct TFilterWizardXML {
    int32_t Mode = 0;
    std::u16string ViewTypeKey;
    std::u16string ListKey;
};

// Views of the container type of the wizard mode, without the mode's excluded views.
class TFilterContainerTFTViews : public TDeviceObjFilter {
public:
    explicit TFilterContainerTFTViews(const std::vector<TFilterWizardXML>& Entries);
    bool Accept(Bo_ns::IBlockObject* Owner, Bo_ns::IItemIDProvider* Candidate, const Bo_ns::TObjectIDSchema* Schema,
                Bo_ns::TIDFilterResult* Result) const override;
    UnicodeString Describe() const override;
    // Forgets the excluded lists and the resolved view types; the next check reads the then current database.
    void Reset();
    // The resolved view type of the mode: -2 not yet resolved, -1 none.
    int32_t GetResolvedViewType(int32_t Mode) const;

private:
    struct TData {
        std::shared_mutex Lock;
        bool Loaded = false;
        std::u16string ViewTypeKey;
        int32_t ViewType = -2;
        std::unordered_set<uint32_t> Excluded;
        std::u16string ListKey;
    };
    TData& DataFor(int32_t Mode) const;
    // Fills the excluded list once (one filler; the others wait for it) and resolves the view type.
    void Load(TData& Data) const;

    mutable std::mutex FMapLock;
    mutable std::map<int32_t, std::unique_ptr<TData>> FData;
};

TFilterContainerTFTViews& ContainerTFTViewsCentral();
TFilterContainerTFTViews& ContainerTFTViewsFaderModules();
TFilterContainerTFTViews& ContainerTFTViewsPlain();
TFilterContainerTFTViews& ContainerTFTViewsFaders();
// Resets the four container-view filters.
void ResetContainerViewFilters();
// The hardware-database client that resets them when the database changes.
IHWDBClient& ViewListsClient();

} // namespace Pxd_ns
