#include "VAQPXData/TFTViewFilters.h"

#include "VAQData/Core/BlockObject.h"
#include "VAQData/Core/VAQPropertyData.h"
#include "VAQData/Identifiers/ItemIDIntf.h"
#include "VAQData/Properties/VAQPropertyManager.h"
#include "VAQPXData/Intf/PXIntf.h"
#include "VAQPXData/PXCast.h"
#include "VAQPXData/PXObject.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <mutex>

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

constexpr uint32_t LogDebug = 0x2005;

bool ReadNumber(IPXObject* PXO, std::u16string_view Name, int32_t& Value) {
    IVAQPropertyManager* Manager = PXO != nullptr ? PXO->AsPropertyManager() : nullptr;
    TVAQPropertyData Data;
    if (Manager == nullptr || !Manager->GetPropData(Name, Data) || Data.GetKind() == pdkEmpty)
        return false;
    Value = Data.AsInt32();
    return true;
}

bool HasProperty(IPXObject* PXO, std::u16string_view Name) {
    IVAQPropertyManager* Manager = PXO != nullptr ? PXO->AsPropertyManager() : nullptr;
    return Manager != nullptr && Manager->HasProperty(Name, true);
}

} // namespace

TFilterContainerTFTViews::TFilterContainerTFTViews(const std::vector<TFilterWizardXML>& Entries) {
    for (const TFilterWizardXML& Entry : Entries) {
        auto Data = std::make_unique<TData>();
        Data->ViewTypeKey = Entry.ViewTypeKey;
        Data->ListKey = Entry.ListKey;
        FData[Entry.Mode] = std::move(Data);
    }
}

TFilterContainerTFTViews::TData& TFilterContainerTFTViews::DataFor(int32_t Mode) const {
    std::lock_guard<std::mutex> Lock(FMapLock);
    std::unique_ptr<TData>& Data = FData[Mode];
    if (!Data)
        Data = std::make_unique<TData>();
    return *Data;
}

void TFilterContainerTFTViews::Load(TData& Data) const {
    {
        std::shared_lock<std::shared_mutex> Read(Data.Lock);
        if (Data.Loaded && Data.ViewType != -2)
            return;
    }
    std::unique_lock<std::shared_mutex> Write(Data.Lock);
    IPXHWDBPort* Port = GetHWDBPort();
    if (!Data.Loaded) {
        Data.Excluded.clear();
        std::vector<uint32_t> Terms;
        if (Port != nullptr && !Data.ListKey.empty() && Port->GetKeyTerms(Data.ListKey, Terms))
            Data.Excluded.insert(Terms.begin(), Terms.end());
        Data.Loaded = true;
    }
    if (Data.ViewType == -2) {
        int32_t Type = -1;
        if (Port != nullptr && !Data.ViewTypeKey.empty()) {
            const TKindedValue Value = Port->GetDefine(Data.ViewTypeKey);
            if (Value.Kind != 0 && Value.Value != UndefinedConstValue)
                Type = Value.Value;
        }
        Data.ViewType = Type;
    }
}

bool TFilterContainerTFTViews::Accept(IBlockObject* Owner, IItemIDProvider* Candidate, const TObjectIDSchema* Schema,
                                      TIDFilterResult*) const {
    try {
        if (Candidate == nullptr)
            return false;
        const uint32_t ID = Candidate->GetID();
        IPXObject* PXO = CachedCast<IPXObject>(Owner);
        IBaseDevice* Device = PXO != nullptr ? PXO->GetDevice() : nullptr;
        int32_t Mode = 0;
        if (Device != nullptr && ReadNumber(Device->GetWizardData(), u"WizMode", Mode))
            Mode &= 0xFF;
        else
            Mode = 0;
        TData& Data = DataFor(Mode);
        Load(Data);
        std::shared_lock<std::shared_mutex> Read(Data.Lock);
        if (IsDefaultEntry(Candidate, Schema))
            return Data.Excluded.count(ID) == 0;
        if (!IsSameDevice(Owner, Candidate))
            return false;
        const bool HasContainerType = HasProperty(PXO, u"ContainerTypeID");
        if (Data.ViewType < 0 && !HasContainerType)
            return true;
        IPXObject* View = Device->GetTFTView(ID);
        bool Included = false;
        if (View != nullptr && Data.Excluded.count(ID) == 0) {
            int32_t Wanted = Data.ViewType;
            if (Wanted < 0 && !ReadNumber(PXO, u"ContainerTypeID", Wanted))
                Wanted = 0;
            int32_t ViewType = -1;
            Included = ReadNumber(View, u"ViewType", ViewType) && (ViewType & 0xFF) == Wanted;
        }
        if (Vaqinfo_ns::InfoFormatter().GetMessageLevel() >= 5)
            VAQLog(LogDebug, u"%s View %d %s Include %d", u"TFilterContainerTFTViews::Include", int(ID),
                   View != nullptr ? View->GetLabelText() : UnicodeString(), int(Included));
        return Included;
    } catch (...) {
        return false;
    }
}

UnicodeString TFilterContainerTFTViews::Describe() const {
    return u"Filtering tft views for the container type of a TFT container element.";
}

void TFilterContainerTFTViews::Reset() {
    std::lock_guard<std::mutex> Lock(FMapLock);
    for (auto& [Mode, Data] : FData) {
        std::unique_lock<std::shared_mutex> Write(Data->Lock);
        Data->Loaded = false;
        Data->Excluded.clear();
        Data->ViewType = -2;
    }
}

int32_t TFilterContainerTFTViews::GetResolvedViewType(int32_t Mode) const {
    TData& Data = DataFor(Mode);
    std::shared_lock<std::shared_mutex> Read(Data.Lock);
    return Data.ViewType;
}

TFilterContainerTFTViews& ContainerTFTViewsCentral() {
    static TFilterContainerTFTViews F({
        {1, u"WIZARDTYPE.WizMode1_VIEWTYPE_UPPERCONAINER_CENTRALMOD", u"WizMode1_MASTERVIEWS_CENTRAL_BL"},
        {3, u"WIZARDTYPE.WizMode3_VIEWTYPE_UPPERCONAINER_CENTRALMOD", u"WizMode3_MASTERVIEWS_CENTRAL_BL"},
    });
    return F;
}
TFilterContainerTFTViews& ContainerTFTViewsFaderModules() {
    static TFilterContainerTFTViews F({
        {1, u"WIZARDTYPE.WizMode1_VIEWTYPE_UPPERCONAINER_FADERMODS", u"WizMode1_SUBVIEWS_UPPERCONAINER_FADERMODS_BL"},
        {3, u"WIZARDTYPE.WizMode3_VIEWTYPE_UPPERCONAINER_FADERMODS", u"WizMode3_SUBVIEWS_UPPERCONAINER_FADERMODS_BL"},
    });
    return F;
}
TFilterContainerTFTViews& ContainerTFTViewsPlain() {
    static TFilterContainerTFTViews F({});
    return F;
}
TFilterContainerTFTViews& ContainerTFTViewsFaders() {
    static TFilterContainerTFTViews F({
        {1, u"WIZARDTYPE.WizMode1_VIEWTYPE_FADERS", u"WizMode1_SUBVIEWS_FADER_DEFAULT_BL"},
        {3, u"WIZARDTYPE.WizMode3_VIEWTYPE_FADERS", u"WizMode3_SUBVIEWS_FADER_DEFAULT_BL"},
    });
    return F;
}

void ResetContainerViewFilters() {
    ContainerTFTViewsCentral().Reset();
    ContainerTFTViewsFaderModules().Reset();
    ContainerTFTViewsPlain().Reset();
    ContainerTFTViewsFaders().Reset();
}

namespace {
class TViewListsClient : public IHWDBClient {
public:
    void HWDBChanging() override { ResetContainerViewFilters(); }
    void HWDBChanged() override { ResetContainerViewFilters(); }
};
} // namespace

IHWDBClient& ViewListsClient() {
    static TViewListsClient Client;
    return Client;
}

} // namespace Pxd_ns
