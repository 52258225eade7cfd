// The value filters of the TFT views by wizard mode, view type and excluded views, and the view lists' resetter.
#include "VAQPXData/TFT/TFTViewFilters.h"

#include "Platform/Format.h"
#include "Shared/Services/VAQApp.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Core/VAQPropertyData.h"
#include "VAQData/Identifiers/ItemIDIntf.h"
#include "VAQData/Properties/VAQPropertyManager.h"
#include "VAQPXData/Base/IDFilterHelpers.h"
#include "VAQPXData/Base/PXCast.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/FitterIntf.h"
#include "VAQPXData/Intf/IOIntf.h"
#include "VAQPXData/Intf/KeyIntf.h"
#include "VAQPXData/Intf/MixerIntf.h"
#include "VAQPXData/Intf/TFTIntf.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <algorithm>
#include <mutex>

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

using IDFilterHelp::AsBO;
using IDFilterHelp::AsPX;
using IDFilterHelp::DeviceOf;
using IDFilterHelp::HasProperty;
using IDFilterHelp::ReadNumber;
using IDFilterHelp::Safely;

constexpr uint32_t LogDebug = 0x2005;
// The candidate view looked up in the owner's device.
IPXObject* ViewOf(IBlockObject* Owner, uint32_t ID) {
    IBaseDevice* Device = DeviceOf(Owner);
    return Device != nullptr ? Device->GetTFTView(ID) : nullptr;
}

// The view holding the control, as project object; null without one.
IPXObject* ViewObject(ITFTControl* Control) {
    ITFTView* View = Control != nullptr ? Control->GetView() : nullptr;
    return View != nullptr ? View->GetObject() : nullptr;
}

bool ViewTypeOf(IPXObject* View, int32_t& Type) {
    if (!ReadNumber(View, u"ViewType", Type))
        return false;
    Type &= 0xFF;
    return true;
}

// The "Intention" of the view's container type; false without one.
bool ContainerIntention(IPXObject* View, int32_t& Intention) {
    ITFTView* TFTView = CachedCast<ITFTView>(AsBO(View));
    ITFTContainerType* Type = TFTView != nullptr ? TFTView->GetContainerType() : nullptr;
    return Type != nullptr && ReadNumber(Type->GetObject(), u"Intention", Intention);
}

void LogInclude(const char16_t* Where, uint32_t ID, IPXObject* View, bool Included) {
    if (Vaqinfo_ns::InfoFormatter().GetMessageLevel() >= 5)
        VAQLog(LogDebug, u"%s View %d %s Include %d", Where, int(ID),
               View != nullptr ? View->GetLabelText() : UnicodeString(), int(Included));
}

uint32_t ReadAppModeFromApp() {
    Vaqapp::IVAQApp* App = GetProcessVAQApp();
    return App != nullptr ? App->GetVAQMode() : 0;
}
std::mutex AppModeLock;
TAppModeReader& AppModeReader() {
    static TAppModeReader R = ReadAppModeFromApp;
    return R;
}
uint32_t AppMode() {
    TAppModeReader Copy;
    {
        std::lock_guard<std::mutex> Lock(AppModeLock);
        Copy = AppModeReader();
    }
    return Copy ? Copy() : 0;
}

constexpr uint32_t SelfID = 0xFFFEFFFE;

} // namespace

void SetAppModeReader(TAppModeReader Reader) {
    std::lock_guard<std::mutex> Lock(AppModeLock);
    AppModeReader() = Reader ? std::move(Reader) : TAppModeReader(ReadAppModeFromApp);
}

// ---- master and assistant views

bool TFilterMasterTFTViews::Accept(IBlockObject* Owner, IItemIDProvider* Candidate, const TObjectIDSchema* Schema,
                                   TIDFilterResult*) const {
    return Safely([&] {
        if (IsDefaultEntry(Candidate, Schema))
            return true;
        if (!IsSameDevice(Owner, Candidate))
            return false;
        const uint32_t ID = Candidate->GetID();
        IPXObject* View = ViewOf(Owner, ID);
        if (View == nullptr)
            return true;
        int32_t Type = 0;
        bool Included = ViewTypeOf(View, Type) && Type == 255;
        if (Included && DeviceOf(Owner)->IsTFTViewUsedByAssistant(ID) && AppMode() == 0)
            Included = false;
        LogInclude(u"TFilterMasterTFTViews::Include", ID, View, Included);
        return Included;
    });
}
UnicodeString TFilterMasterTFTViews::Describe() const {
    return u"Filtering tft views for master views.";
}

namespace {
IKeyCarrierAssistant* AssistantOf(IBlockObject* Owner) {
    IIOUnit* Unit = CachedCast<IIOUnit>(Owner);
    return Unit != nullptr ? Unit->GetKeyCarrierAssistant() : nullptr;
}
} // namespace

bool TFilterAssistantTFTViews::Accept(IBlockObject* Owner, IItemIDProvider* Candidate, const TObjectIDSchema* Schema,
                                      TIDFilterResult*) const {
    return Safely([&] {
        if (Candidate == nullptr)
            return false;
        const uint32_t ID = Candidate->GetID();
        bool Included = false;
        if (IKeyCarrierAssistant* Assistant = AssistantOf(Owner)) {
            if (IsDefaultEntry(Candidate, Schema))
                Included = Assistant->IsAssistantEmpty();
            else
                Included = IsSameDevice(Owner, Candidate) && Assistant->UsesTFTView(ID);
        } else {
            Included = IsDefaultEntry(Candidate, Schema) || IsSameDevice(Owner, Candidate);
        }
        LogInclude(u"TFilterAssistantTFTViews::Include", ID, ViewOf(Owner, ID), Included);
        return Included;
    });
}
UnicodeString TFilterAssistantTFTViews::Describe() const {
    return u"Filtering tft views for those of related to the assistant";
}

bool TFilterMasterDfltTFTViews::Accept(IBlockObject* Owner, IItemIDProvider* Candidate, const TObjectIDSchema* Schema,
                                       TIDFilterResult* Result) const {
    return Safely([&] {
        if (AssistantOf(Owner) != nullptr) {
            static const TFilterAssistantTFTViews Assistant;
            return Assistant.Accept(Owner, Candidate, Schema, Result);
        }
        if (IsDefaultEntry(Candidate, Schema))
            return true;
        if (!TFilterMasterTFTViews::Accept(Owner, Candidate, Schema, Result))
            return false;
        const uint32_t ID = Candidate->GetID();
        IBaseDevice* Device = DeviceOf(Owner);
        int32_t WizType = 0;
        bool Included = true;
        if (Device != nullptr && ReadNumber(Device->GetWizardData(), u"WizType", WizType) && WizType != 0) {
            Included = InList(ID);
        }
        LogInclude(u"TFilterMasterDfltTFTViews::Include", ID, ViewOf(Owner, ID), Included);
        return Included;
    });
}
UnicodeString TFilterMasterDfltTFTViews::Describe() const {
    return u"Filtering tft views for master default views. Do extra view filtering for wizard devices";
}
bool TFilterMasterDfltTFTViews::InList(uint32_t ID) const {
    {
        std::shared_lock<std::shared_mutex> Read(FData->Lock);
        if (FData->Loaded)
            return FData->IDs.count(ID) != 0;
    }
    std::unique_lock<std::shared_mutex> Write(FData->Lock);
    if (!FData->Loaded) {
        FData->IDs.clear();
        std::vector<uint32_t> Terms;
        IPXHWDBPort* Port = GetHWDBPort();
        if (Port != nullptr && Port->GetKeyTerms(u"WIZARD_MASTERVIEWS", Terms))
            FData->IDs.insert(Terms.begin(), Terms.end());
        FData->Loaded = true;
    }
    return FData->IDs.count(ID) != 0;
}
void TFilterMasterDfltTFTViews::Reset() {
    std::unique_lock<std::shared_mutex> Write(FData->Lock);
    FData->IDs.clear();
    FData->Loaded = false;
}

// ---- fader views

bool TFilterFaderTFTViews::Accept(IBlockObject* Owner, IItemIDProvider* Candidate, const TObjectIDSchema* Schema,
                                  TIDFilterResult*) const {
    return Safely([&] {
        if (IsDefaultEntry(Candidate, Schema))
            return true;
        if (!IsSameDevice(Owner, Candidate))
            return false;
        int32_t Intention = -1;
        return ContainerIntention(ViewOf(Owner, Candidate->GetID()), Intention) && Intention == 0;
    });
}
UnicodeString TFilterFaderTFTViews::Describe() const {
    return u"Filtering tft views for fader views.";
}

bool TFilterFaderChDfltTFTViews::Accept(IBlockObject* Owner, IItemIDProvider* Candidate, const TObjectIDSchema* Schema,
                                        TIDFilterResult*) const {
    return Safely([&] {
        if (IsDefaultEntry(Candidate, Schema))
            return true;
        if (!IsSameDevice(Owner, Candidate))
            return false;
        IPXObject* View = ViewOf(Owner, Candidate->GetID());
        int32_t Intention = -1;
        if (!ContainerIntention(View, Intention) || Intention != 0)
            return false;
        IVirtualMixer* Mixer = nullptr;
        int Guard = 0;
        for (IBlockObject* Up = Owner; Up != nullptr && Mixer == nullptr && Guard < 1000; ++Guard) {
            Mixer = CachedCast<IVirtualMixer>(Up);
            IPXObject* PXO = AsPX(Up);
            Up = PXO != nullptr ? PXO->GetTreeParent() : nullptr;
        }
        int32_t Wanted = 0;
        if (Mixer == nullptr || !ReadNumber(AsPX(Mixer->AsMixerBlockObject()), u"DefaultFaderViewType", Wanted) ||
            Wanted == 0)
            return true;
        int32_t Type = 0;
        return ViewTypeOf(View, Type) && Type == (Wanted & 0xFF);
    });
}
UnicodeString TFilterFaderChDfltTFTViews::Describe() const {
    return u"Filtering tft views for fader views used as channel default views.";
}

// ---- key functions

bool TFilterKeyFuncMasterShowTFTViews::Accept(IBlockObject* Owner, IItemIDProvider* Candidate,
                                              const TObjectIDSchema* Schema, TIDFilterResult*) const {
    return Safely([&] {
        if (IsDefaultEntry(Candidate, Schema))
            return true;
        if (!IsSameDevice(Owner, Candidate))
            return false;
        IPXObject* View = ViewOf(Owner, Candidate->GetID());
        if (View == nullptr)
            return true;
        int32_t Type = 0;
        if (!ViewTypeOf(View, Type))
            return false;
        int32_t Container = 0;
        if (!ReadNumber(AsPX(Owner), u"ViewContainer", Container) || Container == 0)
            return Type == 255;
        IKey* Key = CachedCast<IKey>(Owner);
        int32_t Wanted = -1;
        if (uint32_t(Container) == SelfID) {
            IPXObject* Carrier = Key != nullptr ? Key->GetCarrierTFTControl() : nullptr;
            ITFTControl* Control = CachedCast<ITFTControl>(AsBO(Carrier));
            if (Control == nullptr || Control->GetCarrierKind() != 1 || !ViewTypeOf(ViewObject(Control), Wanted))
                return false;
        } else {
            IPXObject* Element = Key != nullptr ? Key->GetViewContainerElement() : nullptr;
            if (!ReadNumber(Element, u"ContainerTypeID", Wanted))
                return false;
            Wanted &= 0xFF;
        }
        return Type == Wanted;
    });
}
UnicodeString TFilterKeyFuncMasterShowTFTViews::Describe() const {
    return u"Filtering tft views for the \"Show View\" central key function (0xa001).";
}

bool TFilterKeyFuncTFTContainerElem::Accept(IBlockObject* Owner, IItemIDProvider* Candidate, const TObjectIDSchema*,
                                            TIDFilterResult*) const {
    return Safely([&] {
        if (Candidate == nullptr)
            return false;
        const bool Self = Candidate->GetID() == SelfID;
        if (!Self && !IsSameDevice(Owner, Candidate))
            return false;
        int32_t Intention = 0;
        if (ReadNumber(AsPX(Candidate->GetOwner()), u"ContainerTypeIntention", Intention) && Intention == 1)
            return true;
        int32_t ViewType = 0;
        return Self && ReadNumber(AsPX(Owner), u"viewtype", ViewType) && ViewType != 255;
    });
}
UnicodeString TFilterKeyFuncTFTContainerElem::Describe() const {
    return u"Filtering tft container elements for the \"Show View\" central key function (0xa001) in a key-carrier "
           u"context.";
}

// ---- previews, control and element types

bool TFilterTFTPreviews::Accept(IBlockObject* Owner, IItemIDProvider* Candidate, const TObjectIDSchema*,
                                TIDFilterResult*) const {
    return Safely([&] {
        if (Candidate == nullptr)
            return false;
        int32_t AppliesTo = 0;
        if (!ReadNumber(AsPX(Candidate->GetOwner()), u"IntentionApplTo", AppliesTo))
            return true;
        int32_t Intention = -1;
        if (ITFTView* View = CachedCast<ITFTView>(Owner)) {
            ITFTContainerType* Type = View->GetContainerType();
            if (Type == nullptr || !ReadNumber(Type->GetObject(), u"Intention", Intention))
                Intention = 1;
        } else if (!ReadNumber(AsPX(Owner), u"Intention", Intention)) {
            return false;
        }
        return (Intention == 0 && AppliesTo == 0) || (Intention == 1 && AppliesTo == 255);
    });
}

bool TFilterTFTControlTypes::Accept(IBlockObject* Owner, IItemIDProvider* Candidate, const TObjectIDSchema*,
                                    TIDFilterResult*) const {
    return Safely([&] {
        if (Candidate == nullptr)
            return false;
        IPXHWDBPort* Port = GetHWDBPort();
        if (CachedCast<ITFTView>(Owner) == nullptr || Port == nullptr)
            return true;
        UnicodeString Expression;
        if (!Port->GetTFTElementTypeText(Candidate->GetID(), u"ViewTypes", Expression))
            return true;
        int32_t Value = 0;
        return Port->Evaluate(Expression, AsPX(Owner), Value) && Value == 1;
    });
}
UnicodeString TFilterTFTControlTypes::Describe() const {
    return u"Filtering tft control types for those of being allowed for the view context.";
}

namespace {
// The owner's own view when it is a TFT control, else the nearest TFT view above it.
IPXObject* ViewAround(IBlockObject* Owner) {
    if (ITFTControl* Control = CachedCast<ITFTControl>(Owner))
        return ViewObject(Control);
    int Guard = 0;
    for (IBlockObject* Up = Owner; Up != nullptr && Guard < 1000; ++Guard) {
        if (CachedCast<ITFTView>(Up) != nullptr)
            return AsPX(Up);
        IPXObject* PXO = AsPX(Up);
        Up = PXO != nullptr ? PXO->GetTreeParent() : nullptr;
    }
    return nullptr;
}
} // namespace

bool TFilterTFTElemType::Accept(IBlockObject* Owner, IItemIDProvider* Candidate, const TObjectIDSchema* Schema,
                                TIDFilterResult*) const {
    return Safely([&] {
        if (IsDefaultEntry(Candidate, Schema))
            return true;
        if (!IsSameDevice(Owner, Candidate))
            return false;
        ITFTControl* Control = CachedCast<ITFTControl>(Candidate->GetOwner());
        if (Control == nullptr)
            return false;
        IPXObject* View = ViewAround(Owner);
        if (View == nullptr || ViewObject(Control) != View)
            return false;
        const TTFTElementType Type = Control->GetElemType();
        return std::find(FTypes.begin(), FTypes.end(), Type) != FTypes.end();
    });
}
UnicodeString TFilterTFTElemType::Describe() const {
    return Platform::Format(u"Filtering TFT elements for those of having element type-count %d", int(FTypes.size()));
}

TFilterMasterTFTViews& MasterTFTViewsFilter() {
    static TFilterMasterTFTViews F;
    return F;
}
TFilterMasterDfltTFTViews& MasterDfltTFTViewsFilter() {
    static TFilterMasterDfltTFTViews F;
    return F;
}

TFilterContainerTFTViews::TFilterContainerTFTViews(const std::vector<TFilterWizardXML>& Entries) {
    for (const TFilterWizardXML& Entry : Entries) {
        auto Data = std::make_unique<TFilterContainerTFTViewsData>();
        Data->ViewTypeKey = Entry.ViewTypeKey;
        Data->ListKey = Entry.ListKey;
        FData[Entry.Mode] = std::move(Data);
    }
}

TFilterContainerTFTViewsData& TFilterContainerTFTViews::DataFor(TWizardMode Mode) const {
    std::lock_guard<std::mutex> Lock(FMapLock);
    std::unique_ptr<TFilterContainerTFTViewsData>& Data = FData[Mode];
    if (!Data)
        Data = std::make_unique<TFilterContainerTFTViewsData>();
    return *Data;
}

void TFilterContainerTFTViews::Load(TFilterContainerTFTViewsData& Data) const {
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
        TWizardMode Mode = 0;
        if (Device != nullptr && ReadNumber(Device->GetWizardData(), u"WizMode", Mode))
            Mode &= 0xFF;
        else
            Mode = 0;
        TFilterContainerTFTViewsData& Data = DataFor(Mode);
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

int32_t TFilterContainerTFTViews::GetResolvedViewType(TWizardMode Mode) const {
    TFilterContainerTFTViewsData& Data = DataFor(Mode);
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
    MasterDfltTFTViewsFilter().Reset();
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

namespace {
// The wizard's filter clients carry the view-list resetter from program start.
[[maybe_unused]] const bool ViewListFiltersSet =
    (SetViewListFilters({&ViewListsClient(), &ResetContainerViewFilters}), true);
} // namespace

} // namespace Pxd_ns
