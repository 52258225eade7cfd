// The wizard filters: wizard parts by mode, multi-I/O modules, fader numbers, TFT view groups and container types, and
// the wizard's hardware-database clients.
#include "VAQPXData/Wizard/WizardFilters.h"

#include "Platform/Registry.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Core/VAQPropertyData.h"
#include "VAQData/Identifiers/ItemIDIntf.h"
#include "VAQData/Properties/VAQPropertyManager.h"
#include "VAQPXData/Base/IDFilterHelpers.h"
#include "VAQPXData/Base/PXCast.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Intf/FitterIntf.h"
#include "VAQPXData/Intf/KeyIntf.h"
#include "VAQPXData/Intf/WizardIntf.h"

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

using IDFilterHelp::CandidateID;
using IDFilterHelp::ReadNumber;
using IDFilterHelp::Safely;

// The program's settings key.
constexpr std::u16string_view ProgramSettingsKey = u"Software\\VAQ\\QL6100";

bool ReadItemFilterFromSettings(int32_t& Mask) {
    try {
        Platform::TRegistry Settings(Platform::TRegAccess::Read);
        Settings.SetRootKey(Platform::TRegRoot::CurrentUser);
        if (!Settings.OpenKeyReadOnly(ProgramSettingsKey) || !Settings.ValueExists(u"ItemFilter") ||
            Settings.GetDataType(u"ItemFilter") != Platform::rdInteger)
            return false;
        Mask = Settings.ReadInteger(u"ItemFilter");
        return true;
    } catch (...) {
        return false;
    }
}

std::mutex ReaderLock;
TItemFilterReader& Reader() {
    static TItemFilterReader R = ReadItemFilterFromSettings;
    return R;
}

bool ReadItemFilter(int32_t& Mask) {
    TItemFilterReader Copy;
    {
        std::lock_guard<std::mutex> Lock(ReaderLock);
        Copy = Reader();
    }
    return Copy ? Copy(Mask) : false;
}

} // namespace

void SetItemFilterReader(TItemFilterReader NewReader) {
    std::lock_guard<std::mutex> Lock(ReaderLock);
    Reader() = NewReader ? std::move(NewReader) : TItemFilterReader(ReadItemFilterFromSettings);
}

// ---- wizard

bool TWizardProxyObjFilter::Accept(IBlockObject* Owner, IItemIDProvider* Candidate, const TObjectIDSchema*,
                                   TIDFilterResult*) const {
    return Safely([&] { return Candidate != nullptr && CachedCast<IWizardData>(Owner) != nullptr; });
}
UnicodeString TWizardProxyObjFilter::Describe() const {
    return u"Filter for Wizard Config Data.";
}

TWizardModePartsFilter::TWizardModePartsFilter(std::u16string_view ListNames)
    : FData(std::make_unique<TWizardModePartsFilterData>()) {
    size_t Start = 0;
    while (true) {
        const size_t End = ListNames.find(u';', Start);
        TWizardModePartsFilterData::TModeList List;
        List.Name = std::u16string(ListNames.substr(Start, End == std::u16string_view::npos ? End : End - Start));
        FData->Lists.push_back(std::move(List));
        if (End == std::u16string_view::npos)
            break;
        Start = End + 1;
    }
}

bool TWizardModePartsFilter::Accept(IBlockObject* Owner, IItemIDProvider* Candidate, const TObjectIDSchema*,
                                    TIDFilterResult*) const {
    return Safely([&] {
        IWizardData* Wizard = CachedCast<IWizardData>(Owner);
        if (Wizard == nullptr || Candidate == nullptr)
            return false;
        int32_t Mode = 0;
        if (!ReadNumber(Owner, u"WizMode", Mode))
            return false;
        Mode &= 0xFF;
        if (Mode == 0 || size_t(Mode) > FData->Lists.size())
            return false;
        const uint32_t Part = Candidate->GetID();
        IPXHWDBPort* Port = GetHWDBPort();
        {
            std::lock_guard<std::mutex> Lock(FLock);
            TWizardModePartsFilterData::TModeList& List = FData->Lists[size_t(Mode) - 1];
            if (!List.Loaded) {
                List.IDs.clear();
                std::vector<uint32_t> Terms;
                if (Port != nullptr && !List.Name.empty() && Port->GetKeyTerms(List.Name, Terms))
                    List.IDs.insert(Terms.begin(), Terms.end());
                List.Loaded = true;
            }
            if (List.IDs.count(Part) == 0)
                return false;
        }
        if (Port == nullptr || !Port->HasPart(Part))
            return true;
        const TKindedValue Status = Port->GetPartDefine(Part, 0, u"RESOURCE.ITEMSTATUS");
        if (Status.Kind == 0 || Status.Value == UndefinedConstValue)
            return true;
        int32_t Mask = 0;
        if (!ReadItemFilter(Mask))
            return true;
        const int32_t Bit = ((Status.Value % 32) + 32) % 32;
        if ((uint32_t(Mask) >> Bit) & 1u)
            return true;
        return Wizard->IsPartTypeInUse(Part);
    });
}
UnicodeString TWizardModePartsFilter::Describe() const {
    return u"Filter wizard parts by xml defined partlist, related to a wizard mode.";
}
void TWizardModePartsFilter::Reset() {
    std::lock_guard<std::mutex> Lock(FLock);
    for (TWizardModePartsFilterData::TModeList& List : FData->Lists) {
        List.IDs.clear();
        List.Loaded = false;
    }
}

bool TWizardMultiIOModFilter::Accept(IBlockObject* Owner, IItemIDProvider* Candidate, const TObjectIDSchema* Schema,
                                     TIDFilterResult* Result) const {
    return Safely([&] {
        if (!TWizardModePartsFilter::Accept(Owner, Candidate, Schema, Result))
            return false;
        if (CandidateID(Candidate) != 0)
            return true;
        IWizardData* Wizard = CachedCast<IWizardData>(Owner);
        if (FModule >= Wizard->GetMultiIOModuleCount() || Wizard->GetMultiIOModulePart(FModule) == 0)
            return true;
        return Wizard->GetMultiIOModulePart(FModule + 1) == 0;
    });
}
UnicodeString TWizardMultiIOModFilter::Describe() const {
    return u"Filter wizard parts for a MultiIO-module, related to MultiIO-module number of; from xml defined partlist, "
           u"related to a wizard mode.";
}

bool TWizardFaderNumberFilter::Accept(IBlockObject*, IItemIDProvider* Candidate, const TObjectIDSchema*,
                                      TIDFilterResult*) const {
    return Safely([&] { return Candidate != nullptr && Candidate->GetID() != 0; });
}
UnicodeString TWizardFaderNumberFilter::Describe() const {
    return u"Filter wizard fader numbers.";
}

// ---- view groups and container types

bool TFilterTFTViewGroups::Accept(IBlockObject* Owner, IItemIDProvider* Candidate, const TObjectIDSchema*,
                                  TIDFilterResult*) const {
    return Safely([&] {
        if (Candidate == nullptr)
            return false;
        const uint32_t ID = Candidate->GetID();
        const bool Key = CachedCast<IKey>(Owner) != nullptr;
        if (ID == 255)
            return !Key;
        if (ID == 254)
            return Key;
        return true;
    });
}
bool TFilterTFTViewGroupsPreview::Accept(IBlockObject*, IItemIDProvider* Candidate, const TObjectIDSchema*,
                                         TIDFilterResult*) const {
    return Safely([&] { return Candidate != nullptr && (Candidate->GetID() == 255 || Candidate->GetID() <= 30); });
}
bool TFilterTFTViewGroupBits::Accept(IBlockObject*, IItemIDProvider* Candidate, const TObjectIDSchema*,
                                     TIDFilterResult*) const {
    return Safely([&] { return Candidate != nullptr && Candidate->GetID() <= 29; });
}

namespace {
// Default entry or same device, then the test of the candidate's providing object.
template <class F>
bool ContainerTypeCheck(IBlockObject* Owner, IItemIDProvider* Candidate, const TObjectIDSchema* Schema, F&& Test) {
    return Safely([&] {
        if (IsDefaultEntry(Candidate, Schema))
            return true;
        if (!IsSameDevice(Owner, Candidate))
            return false;
        return Test(Candidate->GetOwner());
    });
}
bool HasIntention(IBlockObject* Type, int32_t Intention) {
    int32_t Value = 0;
    return ReadNumber(Type, u"Intention", Value) && Value == Intention;
}
} // namespace

bool TFilterContainerTFTViewTypes::Accept(IBlockObject* Owner, IItemIDProvider* Candidate,
                                          const TObjectIDSchema* Schema, TIDFilterResult*) const {
    return ContainerTypeCheck(Owner, Candidate, Schema, [&](IBlockObject*) { return Candidate->GetID() != 255; });
}
UnicodeString TFilterContainerTFTViewTypes::Describe() const {
    return u"Filtering tft container types for the a TFT container element.";
}
bool TFilterFaderTFTViewTypes::Accept(IBlockObject* Owner, IItemIDProvider* Candidate, const TObjectIDSchema* Schema,
                                      TIDFilterResult*) const {
    return ContainerTypeCheck(Owner, Candidate, Schema, [](IBlockObject* Type) { return HasIntention(Type, 0); });
}
UnicodeString TFilterFaderTFTViewTypes::Describe() const {
    return u"Filtering tft container types, include fader intended types only.";
}
bool TFilterCentralTFTViewTypes::Accept(IBlockObject* Owner, IItemIDProvider* Candidate, const TObjectIDSchema* Schema,
                                        TIDFilterResult*) const {
    return ContainerTypeCheck(Owner, Candidate, Schema, [](IBlockObject* Type) { return HasIntention(Type, 1); });
}
UnicodeString TFilterCentralTFTViewTypes::Describe() const {
    return u"Filtering tft container types, include central intended types only.";
}

// ---- the instances

TWizardModePartsFilter& WizardFaderPartFilter() {
    static TWizardModePartsFilter F(u"WizMode_1_2_ModFaderList;WizMode_1_2_ModFaderList;WizMode_3_ModFaderList");
    return F;
}
TWizardModePartsFilter& WizardConsoleTypeFilter() {
    static TWizardModePartsFilter F(u";;WizMode_3_ModNBList");
    return F;
}
TWizardModePartsFilter& WizardDSPControllerFilter() {
    static TWizardModePartsFilter F(u"WizMode_1_2_DSPCtrlList;WizMode_1_2_DSPCtrlList;WizMode_3_DSPCtrlList");
    return F;
}
TWizardMultiIOModFilter& WizardMultiIOFilter(int32_t Module) {
    static constexpr std::u16string_view Lists =
        u"WizMode_IOModulesList;WizMode_IOModulesList;WizMode_IOModulesList;WizMode_IOModulesList;"
        u"WizMode_IOModulesList;WizMode_IOModulesList;WizMode7_ModulesIO";
    static TWizardMultiIOModFilter Filters[6] = {{Lists, 1}, {Lists, 2}, {Lists, 3},
                                                 {Lists, 4}, {Lists, 5}, {Lists, 6}};
    if (Module < 1 || Module > 6)
        throw Platform::Exception(u"WizardMultiIOFilter: the module number must be 1 to 6");
    return Filters[Module - 1];
}
TWizardFaderNumberFilter& WizardFaderNumberFilter() {
    static TWizardFaderNumberFilter F;
    return F;
}

TFilterClients WizardFilterClients() {
    TFilterClients Clients;
    Clients.WizardParts[0] = &WizardFaderPartFilter();
    Clients.WizardParts[1] = &WizardConsoleTypeFilter();
    Clients.WizardParts[2] = &WizardDSPControllerFilter();
    Clients.ViewLists = GetViewListFilters().Client;
    Clients.ResetViewFilters = [] {
        if (const TViewListFilters Views = GetViewListFilters(); Views.Reset != nullptr)
            Views.Reset();
        WizardFaderPartFilter().Reset();
        WizardConsoleTypeFilter().Reset();
        WizardDSPControllerFilter().Reset();
        for (int32_t Module = 1; Module <= 6; ++Module)
            WizardMultiIOFilter(Module).Reset();
    };
    return Clients;
}

} // namespace Pxd_ns
