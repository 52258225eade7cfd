// Value filters of the TFT views that a TFT container may show, by the device's wizard mode and the hardware
// database's view types and excluded views.
#pragma once

#include "VAQPXData/Base/ValueFilters.h"
#include "VAQPXData/Intf/TFTIntf.h"
#include "VAQPXData/Intf/WizardIntf.h"

#include <functional>
#include <initializer_list>
#include <memory>
#include <shared_mutex>

namespace Pxd_ns {

// One wizard mode's keys: the define of the mode's view type and the key-term list of its excluded views.
struct TFilterWizardXML {
    TWizardMode Mode = 0;
    std::u16string ViewTypeKey;
    std::u16string ListKey;
};

// One wizard mode's excluded views and view type, loaded on first use.
struct TFilterContainerTFTViewsData {
    std::shared_mutex Lock;
    bool Loaded = false;
    std::u16string ViewTypeKey;
    // -2 not yet resolved, -1 none.
    int32_t ViewType = -2;
    std::unordered_set<uint32_t> Excluded;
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
    int32_t GetResolvedViewType(TWizardMode Mode) const;

private:
    TFilterContainerTFTViewsData& DataFor(TWizardMode Mode) const;
    // Fills the excluded list once (one filler; the others wait for it) and resolves the view type.
    void Load(TFilterContainerTFTViewsData& Data) const;

    mutable std::mutex FMapLock;
    mutable std::map<TWizardMode, std::unique_ptr<TFilterContainerTFTViewsData>> FData;
};

// Central views (view type 255); a view that a key-carrier assistant uses only while the program runs
// in one of its hidden modes.
class TFilterMasterTFTViews : public TDeviceObjFilter {
public:
    bool Accept(Bo_ns::IBlockObject* Owner, Bo_ns::IItemIDProvider* Candidate, const Bo_ns::TObjectIDSchema* Schema,
                Bo_ns::TIDFilterResult* Result) const override;
    UnicodeString Describe() const override;
};

// Views related to an I/O unit's key-carrier assistant; for other owners every view of the device.
class TFilterAssistantTFTViews : public TDeviceObjFilter {
public:
    bool Accept(Bo_ns::IBlockObject* Owner, Bo_ns::IItemIDProvider* Candidate, const Bo_ns::TObjectIDSchema* Schema,
                Bo_ns::TIDFilterResult* Result) const override;
    UnicodeString Describe() const override;
};

// The "WIZARD_MASTERVIEWS" list of the master-default filter, loaded on first use.
struct TFilterMasterDfltTFTViewsData {
    std::shared_mutex Lock;
    bool Loaded = false;
    std::unordered_set<uint32_t> IDs;
};

// Master views; for a wizard device only those of the "WIZARD_MASTERVIEWS" list, loaded on first use
// and kept until the database changes.
class TFilterMasterDfltTFTViews : public TFilterMasterTFTViews {
public:
    TFilterMasterDfltTFTViews() : FData(std::make_unique<TFilterMasterDfltTFTViewsData>()) {}
    bool Accept(Bo_ns::IBlockObject* Owner, Bo_ns::IItemIDProvider* Candidate, const Bo_ns::TObjectIDSchema* Schema,
                Bo_ns::TIDFilterResult* Result) const override;
    UnicodeString Describe() const override;
    void Reset();

private:
    bool InList(uint32_t ID) const;

    std::unique_ptr<TFilterMasterDfltTFTViewsData> FData;
};

// Views whose container type is meant for faders ("Intention" 0).
class TFilterFaderTFTViews : public TDeviceObjFilter {
public:
    bool Accept(Bo_ns::IBlockObject* Owner, Bo_ns::IItemIDProvider* Candidate, const Bo_ns::TObjectIDSchema* Schema,
                Bo_ns::TIDFilterResult* Result) const override;
    UnicodeString Describe() const override;
};

// Fader views as the default view of a fader channel, of the mixer's default type when it has one.
class TFilterFaderChDfltTFTViews : public TDeviceObjFilter {
public:
    bool Accept(Bo_ns::IBlockObject* Owner, Bo_ns::IItemIDProvider* Candidate, const Bo_ns::TObjectIDSchema* Schema,
                Bo_ns::TIDFilterResult* Result) const override;
    UnicodeString Describe() const override;
};

// Views of the type of the container that the key's "ViewContainer" names.
class TFilterKeyFuncMasterShowTFTViews : public TDeviceObjFilter {
public:
    bool Accept(Bo_ns::IBlockObject* Owner, Bo_ns::IItemIDProvider* Candidate, const Bo_ns::TObjectIDSchema* Schema,
                Bo_ns::TIDFilterResult* Result) const override;
    UnicodeString Describe() const override;
};

// Container elements for the "Show View" key function: "(Self)" or elements of the device.
class TFilterKeyFuncTFTContainerElem : public TDeviceObjFilter {
public:
    bool Accept(Bo_ns::IBlockObject* Owner, Bo_ns::IItemIDProvider* Candidate, const Bo_ns::TObjectIDSchema* Schema,
                Bo_ns::TIDFilterResult* Result) const override;
    UnicodeString Describe() const override;
};

// Preview types by what they apply to.
class TFilterTFTPreviews : public Bo_ns::TObjectIDFilter {
public:
    bool Accept(Bo_ns::IBlockObject* Owner, Bo_ns::IItemIDProvider* Candidate, const Bo_ns::TObjectIDSchema* Schema,
                Bo_ns::TIDFilterResult* Result) const override;
    UnicodeString Describe() const override { return UnicodeString(); }
};

// Element types that a view's "ViewTypes" expression admits.
class TFilterTFTControlTypes : public Bo_ns::TObjectIDFilter {
public:
    bool Accept(Bo_ns::IBlockObject* Owner, Bo_ns::IItemIDProvider* Candidate, const Bo_ns::TObjectIDSchema* Schema,
                Bo_ns::TIDFilterResult* Result) const override;
    UnicodeString Describe() const override;
};

// TFT controls on the owner's view whose element type is in the set.
class TFilterTFTElemType : public TDeviceObjFilter {
public:
    explicit TFilterTFTElemType(std::initializer_list<TTFTElementType> Types) : FTypes(Types) {}
    bool Accept(Bo_ns::IBlockObject* Owner, Bo_ns::IItemIDProvider* Candidate, const Bo_ns::TObjectIDSchema* Schema,
                Bo_ns::TIDFilterResult* Result) const override;
    UnicodeString Describe() const override;

private:
    std::vector<TTFTElementType> FTypes;
};

TFilterMasterTFTViews& MasterTFTViewsFilter();
TFilterMasterDfltTFTViews& MasterDfltTFTViewsFilter();

// The application object's mode (0 normal, 1 to 3 hidden modes); by default the process's
// application object answers, 0 without one.
using TAppModeReader = std::function<uint32_t()>;
void SetAppModeReader(TAppModeReader Reader);

TFilterContainerTFTViews& ContainerTFTViewsCentral();
TFilterContainerTFTViews& ContainerTFTViewsFaderModules();
TFilterContainerTFTViews& ContainerTFTViewsPlain();
TFilterContainerTFTViews& ContainerTFTViewsFaders();
// Resets the four container-view filters and the master-default list.
void ResetContainerViewFilters();
// The hardware-database client that resets them when the database changes.
IHWDBClient& ViewListsClient();

} // namespace Pxd_ns
