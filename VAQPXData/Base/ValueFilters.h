// Value filters of item-id properties: which candidate ids a property of an object may hold, by device, mixer, fader,
// bus, DSP setting, palette and colour code. Filters never throw: a check that cannot be made refuses the candidate.
#pragma once

#include "VAQData/Identifiers/IDScheme.h"
#include "VAQPXData/Intf/ModelPorts.h"
#include "VAQUtil/VAQSync.h"

#include <atomic>
#include <bitset>
#include <map>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace Pxd_ns {

// The common tests.
// The candidate has no providing object and holds the scheme's default.
bool IsDefaultEntry(Bo_ns::IItemIDProvider* Candidate, const Bo_ns::TObjectIDSchema* Schema);
// Owner and the candidate's providing object are project objects of the same device.
bool IsSameDevice(Bo_ns::IBlockObject* Owner, Bo_ns::IItemIDProvider* Candidate);
// Same device, and the virtual mixers or virtual-mixer children met walking up from each side match.
bool IsSameMixer(Bo_ns::IBlockObject* Owner, Bo_ns::IItemIDProvider* Candidate);

// Default entry or same device.
class TDeviceObjFilter : public Bo_ns::TObjectIDFilter {
public:
    bool Accept(Bo_ns::IBlockObject* Owner, Bo_ns::IItemIDProvider* Candidate, const Bo_ns::TObjectIDSchema* Schema,
                Bo_ns::TIDFilterResult* Result) const override;
    UnicodeString Describe() const override;
};

// Default entry; 250 only for a key of function 2310; otherwise same mixer.
class TMixerObjFilter : public TDeviceObjFilter {
public:
    bool Accept(Bo_ns::IBlockObject* Owner, Bo_ns::IItemIDProvider* Candidate, const Bo_ns::TObjectIDSchema* Schema,
                Bo_ns::TIDFilterResult* Result) const override;
    UnicodeString Describe() const override;
};

class TMixerSelect : public TDeviceObjFilter {
public:
    bool Accept(Bo_ns::IBlockObject* Owner, Bo_ns::IItemIDProvider* Candidate, const Bo_ns::TObjectIDSchema* Schema,
                Bo_ns::TIDFilterResult* Result) const override;
    UnicodeString Describe() const override;
};

class TAMXGroupFilter : public TMixerObjFilter {
public:
    bool Accept(Bo_ns::IBlockObject* Owner, Bo_ns::IItemIDProvider* Candidate, const Bo_ns::TObjectIDSchema* Schema,
                Bo_ns::TIDFilterResult* Result) const override;
    UnicodeString Describe() const override;
};

class TFaderChsOfDevice : public TDeviceObjFilter {
public:
    UnicodeString Describe() const override;
};

class TFaderChsOfMixer : public TDeviceObjFilter {
public:
    bool Accept(Bo_ns::IBlockObject* Owner, Bo_ns::IItemIDProvider* Candidate, const Bo_ns::TObjectIDSchema* Schema,
                Bo_ns::TIDFilterResult* Result) const override;
    UnicodeString Describe() const override;
};

class TFaderSelect : public TDeviceObjFilter {
public:
    bool Accept(Bo_ns::IBlockObject* Owner, Bo_ns::IItemIDProvider* Candidate, const Bo_ns::TObjectIDSchema* Schema,
                Bo_ns::TIDFilterResult* Result) const override;
    UnicodeString Describe() const override;
};

class TUnitPFaderSelect : public TDeviceObjFilter {
public:
    bool Accept(Bo_ns::IBlockObject* Owner, Bo_ns::IItemIDProvider* Candidate, const Bo_ns::TObjectIDSchema* Schema,
                Bo_ns::TIDFilterResult* Result) const override;
    UnicodeString Describe() const override;
};

class TFilterBusType : public Bo_ns::TObjectIDFilter {
public:
    bool Accept(Bo_ns::IBlockObject* Owner, Bo_ns::IItemIDProvider* Candidate, const Bo_ns::TObjectIDSchema* Schema,
                Bo_ns::TIDFilterResult* Result) const override;
    UnicodeString Describe() const override;
};

class TFilterBusTypeNoPGM : public TFilterBusType {
public:
    bool Accept(Bo_ns::IBlockObject* Owner, Bo_ns::IItemIDProvider* Candidate, const Bo_ns::TObjectIDSchema* Schema,
                Bo_ns::TIDFilterResult* Result) const override;
    UnicodeString Describe() const override;
};

class TFilterBusNr : public Bo_ns::TObjectIDFilter {
public:
    bool Accept(Bo_ns::IBlockObject* Owner, Bo_ns::IItemIDProvider* Candidate, const Bo_ns::TObjectIDSchema* Schema,
                Bo_ns::TIDFilterResult* Result) const override;
    UnicodeString Describe() const override;
};

class TLevelDetectFilter : public TDeviceObjFilter {};
class TLoudnessFilter : public TDeviceObjFilter {};

class TFilterDSPDelay : public TDeviceObjFilter {
public:
    bool Accept(Bo_ns::IBlockObject* Owner, Bo_ns::IItemIDProvider* Candidate, const Bo_ns::TObjectIDSchema* Schema,
                Bo_ns::TIDFilterResult* Result) const override;
    UnicodeString Describe() const override;
};

// Filters by the id alone (and the owner's kind).
class TFilterDSPDeviceNr : public Bo_ns::TObjectIDFilter {
public:
    bool Accept(Bo_ns::IBlockObject* Owner, Bo_ns::IItemIDProvider* Candidate, const Bo_ns::TObjectIDSchema* Schema,
                Bo_ns::TIDFilterResult* Result) const override;
    UnicodeString Describe() const override;
};
class TFilterDSPEQNr : public Bo_ns::TObjectIDFilter {
public:
    bool Accept(Bo_ns::IBlockObject* Owner, Bo_ns::IItemIDProvider* Candidate, const Bo_ns::TObjectIDSchema* Schema,
                Bo_ns::TIDFilterResult* Result) const override;
    UnicodeString Describe() const override;
};
class TFilterVCAAll : public Bo_ns::TObjectIDFilter {
public:
    bool Accept(Bo_ns::IBlockObject* Owner, Bo_ns::IItemIDProvider* Candidate, const Bo_ns::TObjectIDSchema* Schema,
                Bo_ns::TIDFilterResult* Result) const override;
    UnicodeString Describe() const override;
};
class TFilterPNGResource : public Bo_ns::TObjectIDFilter {
public:
    bool Accept(Bo_ns::IBlockObject* Owner, Bo_ns::IItemIDProvider* Candidate, const Bo_ns::TObjectIDSchema* Schema,
                Bo_ns::TIDFilterResult* Result) const override;
    UnicodeString Describe() const override;
};
class TFilterLVFormat : public Bo_ns::TObjectIDFilter {
public:
    bool Accept(Bo_ns::IBlockObject* Owner, Bo_ns::IItemIDProvider* Candidate, const Bo_ns::TObjectIDSchema* Schema,
                Bo_ns::TIDFilterResult* Result) const override;
    UnicodeString Describe() const override;
};

// Devices that may act as talkback matrix controller or global resource controller: the device's
// constant, or its console-network ("_VAV") form in a console network, is not 0.
class TDevicesTalkMatrixCapable : public Bo_ns::TObjectIDFilter {
public:
    bool Accept(Bo_ns::IBlockObject* Owner, Bo_ns::IItemIDProvider* Candidate, const Bo_ns::TObjectIDSchema* Schema,
                Bo_ns::TIDFilterResult* Result) const override;
    UnicodeString Describe() const override;

protected:
    virtual const char16_t* ConstantName() const { return u"RESOURCE.ALLOW_TALKBACK_MATRIX"; }
    virtual bool AllowsInNetwork(IBaseDevice* Device) const;
};
class TDevicesGlobalResMasterCapable : public TDevicesTalkMatrixCapable {
public:
    UnicodeString Describe() const override;

protected:
    const char16_t* ConstantName() const override { return u"RESOURCE.ALLOW_RESOURCE"; }
    bool AllowsInNetwork(IBaseDevice* Device) const override;
};

// Devices with at least one mixer unit.
class TDevicesGlobalLabelEmberSrc : public Bo_ns::TObjectIDFilter {
public:
    bool Accept(Bo_ns::IBlockObject* Owner, Bo_ns::IItemIDProvider* Candidate, const Bo_ns::TObjectIDSchema* Schema,
                Bo_ns::TIDFilterResult* Result) const override;
    UnicodeString Describe() const override;
};

// The local entry and devices with room for a further global label.
class TDevicesGlobalLabelCapable : public Bo_ns::TObjectIDFilter {
public:
    bool Accept(Bo_ns::IBlockObject* Owner, Bo_ns::IItemIDProvider* Candidate, const Bo_ns::TObjectIDSchema* Schema,
                Bo_ns::TIDFilterResult* Result) const override;
    UnicodeString Describe() const override;
};

// Subscribers of the owner's global resource.
class TFilterSubscriberOwner : public Bo_ns::TObjectIDFilter {
public:
    bool Accept(Bo_ns::IBlockObject* Owner, Bo_ns::IItemIDProvider* Candidate, const Bo_ns::TObjectIDSchema* Schema,
                Bo_ns::TIDFilterResult* Result) const override;
    UnicodeString Describe() const override;
};

// Fader channels that the bus's mixer admits as clean-feed source, or the bus's current one.
class TFaderChsCFCapable : public TDeviceObjFilter {
public:
    bool Accept(Bo_ns::IBlockObject* Owner, Bo_ns::IItemIDProvider* Candidate, const Bo_ns::TObjectIDSchema* Schema,
                Bo_ns::TIDFilterResult* Result) const override;
    UnicodeString Describe() const override;
};

// Signal types that the bus's device allows, or the bus's current one.
class TBusSignalTypesAllowed : public Bo_ns::TObjectIDFilter {
public:
    bool Accept(Bo_ns::IBlockObject* Owner, Bo_ns::IItemIDProvider* Candidate, const Bo_ns::TObjectIDSchema* Schema,
                Bo_ns::TIDFilterResult* Result) const override;
    UnicodeString Describe() const override;
};

// PGM bus numbers below the owner's "RESOURCE.MAX_PGM_BUSES".
class TFilterPgmBusNr : public Bo_ns::TObjectIDFilter {
public:
    bool Accept(Bo_ns::IBlockObject* Owner, Bo_ns::IItemIDProvider* Candidate, const Bo_ns::TObjectIDSchema* Schema,
                Bo_ns::TIDFilterResult* Result) const override;
    UnicodeString Describe() const override;
};

// Bus formats that the bus's device allows for the bus type.
class TFilterBusFormat : public Bo_ns::TObjectIDFilter {
public:
    bool Accept(Bo_ns::IBlockObject* Owner, Bo_ns::IItemIDProvider* Candidate, const Bo_ns::TObjectIDSchema* Schema,
                Bo_ns::TIDFilterResult* Result) const override;
    UnicodeString Describe() const override;
};

// DSP variable-filter numbers of XML-declared key functions.
class TFilterDSPVarNr : public Bo_ns::TObjectIDFilter {
public:
    bool Accept(Bo_ns::IBlockObject* Owner, Bo_ns::IItemIDProvider* Candidate, const Bo_ns::TObjectIDSchema* Schema,
                Bo_ns::TIDFilterResult* Result) const override;
    UnicodeString Describe() const override;
};

// Fonts by the owner's kind and the font's "Intention".
class TFilterFontTypes : public Bo_ns::TObjectIDFilter {
public:
    bool Accept(Bo_ns::IBlockObject* Owner, Bo_ns::IItemIDProvider* Candidate, const Bo_ns::TObjectIDSchema* Schema,
                Bo_ns::TIDFilterResult* Result) const override;
    UnicodeString Describe() const override;
};

// Combined logic numbers below the providing object's "MAX_COMBINED_LOGICS".
class TFilterCombinedLogicNr : public Bo_ns::TObjectIDFilter {
public:
    bool Accept(Bo_ns::IBlockObject* Owner, Bo_ns::IItemIDProvider* Candidate, const Bo_ns::TObjectIDSchema* Schema,
                Bo_ns::TIDFilterResult* Result) const override;
    UnicodeString Describe() const override;
};

// Devices of kind 7 (consoles); never the static entry 254.
class TDevicesCloneDraftCapable : public Bo_ns::TObjectIDFilter {
public:
    bool Accept(Bo_ns::IBlockObject* Owner, Bo_ns::IItemIDProvider* Candidate, const Bo_ns::TObjectIDSchema* Schema,
                Bo_ns::TIDFilterResult* Result) const override;
    UnicodeString Describe() const override;
};

// Four TFT fader strips always; other counts for an I/O unit whose device's "CONTROLLER" unit enables them.
class TFilterTFTViewStrips : public Bo_ns::TObjectIDFilter {
public:
    bool Accept(Bo_ns::IBlockObject* Owner, Bo_ns::IItemIDProvider* Candidate, const Bo_ns::TObjectIDSchema* Schema,
                Bo_ns::TIDFilterResult* Result) const override;
    UnicodeString Describe() const override;
};

// Act-on choices of keys and TFT controls by the buses of their device.
class TFilterActOn : public Bo_ns::TObjectIDFilter {
public:
    bool Accept(Bo_ns::IBlockObject* Owner, Bo_ns::IItemIDProvider* Candidate, const Bo_ns::TObjectIDSchema* Schema,
                Bo_ns::TIDFilterResult* Result) const override;
    UnicodeString Describe() const override;
};

// Every id but the scheme's default: result code 1, or -6 when it refuses.
class TPaletteFilter : public Bo_ns::TObjectIDFilter {
public:
    bool Accept(Bo_ns::IBlockObject* Owner, Bo_ns::IItemIDProvider* Candidate, const Bo_ns::TObjectIDSchema* Schema,
                Bo_ns::TIDFilterResult* Result) const override;
    UnicodeString Describe() const override;
};

// The ids of one key-term list of the hardware database, loaded on first use and kept until the
// database changes.
class TFilterDSPMenu : public Bo_ns::TObjectIDFilter, public IHWDBClient {
public:
    explicit TFilterDSPMenu(const char16_t* ListName) : FListName(ListName) {}
    virtual ~TFilterDSPMenu() = default;
    bool Accept(Bo_ns::IBlockObject* Owner, Bo_ns::IItemIDProvider* Candidate, const Bo_ns::TObjectIDSchema* Schema,
                Bo_ns::TIDFilterResult* Result) const override;
    UnicodeString Describe() const override;
    void HWDBChanging() override { Reset(); }
    void HWDBChanged() override { Reset(); }
    void Reset();

private:
    const char16_t* FListName;
    mutable Vaqutil_ns::TSRWLock FLock;
    mutable bool FLoaded = false;
    mutable std::unordered_set<uint32_t> FIDs;
};

// TFT element types of the "TFT_ASSISTANT_ENC_TYPE" list, loaded on first use.
class TFilterAssistantTFTEncControls : public TFilterDSPMenu {
public:
    TFilterAssistantTFTEncControls() : TFilterDSPMenu(u"TFT_ASSISTANT_ENC_TYPE") {}
    UnicodeString Describe() const override;
};

// Colour codes by the owner's kind and the hardware database's colour lists.
class TColorCodeFilter : public Bo_ns::TObjectIDFilter, public IHWDBClient {
public:
    virtual ~TColorCodeFilter() = default;
    bool Accept(Bo_ns::IBlockObject* Owner, Bo_ns::IItemIDProvider* Candidate, const Bo_ns::TObjectIDSchema* Schema,
                Bo_ns::TIDFilterResult* Result) const override;
    UnicodeString Describe() const override;
    // For a TFT control holder the value of "$KeyColorCode.kcYellow"; else the scheme's default.
    uint32_t GetDefaultID(Bo_ns::IItemIDRefBase* Reference) const override;
    void HWDBChanging() override { Reset(); }
    void HWDBChanged() override { Reset(); }
    void Reset();

    // The ids of one list: a bit per id below 256, a set for the others.
    struct TCodeList {
        std::bitset<256> Low;
        std::unordered_set<uint32_t> High;
        bool Has(uint32_t ID) const { return ID < 256 ? Low.test(ID) : High.count(ID) != 0; }
    };

private:
    // Whether the id is in the list of the name; loads the list on first use.
    bool InList(std::u16string_view ListName, uint32_t ID) const;
    // The same for the lists of fixed names, through their remembered list without a lock.
    bool InList(std::atomic<const TCodeList*>& Fixed, std::u16string_view ListName, uint32_t ID) const;
    const TCodeList* FindList(std::u16string_view ListName) const;

    mutable Vaqutil_ns::TSRWLock FLock;
    mutable std::map<std::u16string, const TCodeList*, std::less<>> FLists;
    // Every list ever loaded. A reset only forgets the lists, so a check that took one just before
    // still reads valid memory; a change of the database is rare and the lists are small.
    mutable std::vector<std::unique_ptr<TCodeList>> FLoaded;
    mutable std::atomic<const TCodeList*> FColorCodes{nullptr};
    mutable std::atomic<const TCodeList*> FKeyColors{nullptr};
};

// The process-wide filters of the registry.
TDeviceObjFilter& DeviceObjFilter();
TMixerObjFilter& MixerObjFilter();
TMixerSelect& MixerSelectFilter();
TAMXGroupFilter& AMXGroupFilter();
TFaderSelect& FaderSelectFilter();
TUnitPFaderSelect& UnitPFaderSelectFilter();
TPaletteFilter& PaletteFilter();
TColorCodeFilter& ColorCodeFilter();
TFilterDSPMenu& DSPMenuFaderFilter();
TFilterDSPMenu& DSPMenuFaderPanelFilter();
TFilterDSPMenu& DSPMenuAuxFilter();

// Further hardware-database clients that are removed together with the value filters: the wizard
// part filters (removed first) and the resetter of the view lists (removed last). Their owner sets
// them once at start.
struct TFilterClients {
    IHWDBClient* WizardParts[3] = {nullptr, nullptr, nullptr};
    IHWDBClient* ViewLists = nullptr;
    // Empties the caches of the view and wizard filters.
    void (*ResetViewFilters)() = nullptr;
};
void SetFurtherFilterClients(const TFilterClients& Clients) noexcept;
TFilterClients GetFurtherFilterClients() noexcept;

// The view-list resetter of the TFT view filters and the emptying of their caches, which the wizard's filter clients
// carry along; the TFT view filters set them when the program loads (null before, and in a program without them).
struct TViewListFilters {
    IHWDBClient* Client = nullptr;
    void (*Reset)() = nullptr;
};
void SetViewListFilters(const TViewListFilters& Filters) noexcept;
TViewListFilters GetViewListFilters() noexcept;

// Registers the hardware-database clients with the port (wizard part filters, colour codes, DSP menus,
// then the view-list resetter).
void ConnectFiltersToHWDB();
// Removes them again in the order: the three wizard part filters, the colour-code filter, the three
// DSP-menu filters, the view-list resetter; then empties the view filters' caches, with or without a
// hardware database.
void DisconnectFiltersFromHWDB();

} // namespace Pxd_ns
