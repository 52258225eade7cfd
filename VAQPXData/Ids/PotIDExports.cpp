// TPotProviderIDs: the pot section of a device's id export texts.
#include "VAQPXData/Base/KindNames.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Ids/ProviderIDTables.h"

#include "Platform/Format.h"

#include <algorithm>

namespace Pxd_ns {

namespace {

UnicodeString PotExportSingleLine(UnicodeString Text) {
    for (char16_t& C : Text)
        if (C == u'\r' || C == u'\n')
            C = u' ';
    return Text;
}

struct TPotExportEntry {
    uint32_t Value;
    UnicodeString Name;
    int32_t Kind;
};

// The providers with their values and texts, by base address; read under the table's lock and texts
// asked after it.
std::vector<TPotExportEntry> PotExportEntries(TPotProviderIDs& Table, IPXObject* Owner) {
    auto* Device = Owner != nullptr ? dynamic_cast<IBaseDevice*>(Owner) : nullptr;
    const uint32_t DeviceBits = Device != nullptr ? uint32_t{Device->GetDeviceID()} << 24 : 0;
    std::vector<IPotProviderID*> Providers;
    Providers.reserve(Table.size());
    struct TCollect : TPXProviderIDs<IPotProviderID*>::IListFilter {
        std::vector<IPotProviderID*>& Out;
        explicit TCollect(std::vector<IPotProviderID*>& Out) : Out(Out) {}
        bool Test(IPotProviderID* Provider) override {
            if (Provider != nullptr)
                Out.push_back(Provider);
            return false;
        }
    } Collect(Providers);
    Table.Filter(Collect);
    std::vector<TPotExportEntry> Entries;
    Entries.reserve(Providers.size());
    for (IPotProviderID* Provider : Providers) {
        int32_t Kind = 0;
        if (!Provider->GetPotKind(Kind))
            Kind = -1;
        Entries.push_back({DeviceBits | Provider->GetPotBase(), PotExportSingleLine(Provider->GetPotName()), Kind});
    }
    std::stable_sort(Entries.begin(), Entries.end(),
                     [](const TPotExportEntry& A, const TPotExportEntry& B) { return A.Value < B.Value; });
    return Entries;
}

UnicodeString PotExportHeader(IPXObject* Owner) {
    return u"\n[Potentiometer." + PotExportSingleLine(Owner != nullptr ? Owner->GetName() : UnicodeString()) + u"]";
}

} // namespace

void TPotProviderIDs::ExportIDs(std::vector<UnicodeString>& Lines, IPXObject* Owner) {
    Lines.push_back(PotExportHeader(Owner));
    for (const TPotExportEntry& Entry : PotExportEntries(*this, Owner))
        Lines.push_back(Platform::Format(u"0x%08x=%s", Entry.Value, Entry.Name));
}

void TPotProviderIDs::ExportIDs2(std::vector<UnicodeString>& Lines, IPXObject* Owner) {
    Lines.push_back(PotExportHeader(Owner));
    Lines.push_back(u"; ID = Name;Kind");
    for (const TPotExportEntry& Entry : PotExportEntries(*this, Owner))
        Lines.push_back(
            Platform::Format(u"0x%08x=%s;%s", Entry.Value, Entry.Name,
                             Entry.Kind >= 0 ? UnicodeString(GetPotKindName(Entry.Kind)) : UnicodeString()));
}

} // namespace Pxd_ns
