// TPotProviderIDs: the pot section of a device's id export texts.
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Ids/PotID.h"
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
    IPotProviderID* Provider;
    uint16_t Address;
};

// The providers in address order: read under the registry's shared lock; a provider that moved with a
// shared block is put in its place in the copy.
std::vector<TPotExportEntry> PotExportEntries(TPotProviderIDs& Registry) {
    std::vector<TPotExportEntry> Entries;
    for (IPotProviderID* Provider : Registry.Snapshot())
        Entries.push_back({Provider, Provider->GetPotAddr()});
    const auto ByAddress = [](const TPotExportEntry& A, const TPotExportEntry& B) { return A.Address < B.Address; };
    if (!std::is_sorted(Entries.begin(), Entries.end(), ByAddress))
        std::stable_sort(Entries.begin(), Entries.end(), ByAddress);
    return Entries;
}

UnicodeString PotExportHeader(IPXObject* Device) {
    const bool IsDevice = Device != nullptr && dynamic_cast<IBaseDevice*>(Device) != nullptr;
    return u"[Potentiometer." + (IsDevice ? PotExportSingleLine(Device->GetName()) : UnicodeString(u"unknown")) + u"]";
}

// The provider's pot id, where its owner sits, for the unit text.
UnicodeString PotExportUnitText(IPotProviderID* Provider, uint32_t Value) {
    IPXObject* Owner = Provider->GetPotOwner();
    TPotID ID(Owner != nullptr ? Owner->AsBlockObject() : nullptr, static_cast<Bo_ns::TValueRegister*>(nullptr));
    static_cast<Bo_ns::THexNum<unsigned int>&>(ID).SetValue(Value);
    return ID.GetUnitText();
}

} // namespace

void TPotProviderIDs::ExportIDs(std::vector<UnicodeString>& Lines, IPXObject* Device) {
    Lines.push_back(PotExportHeader(Device));
    // The walk gate keeps the providers alive while their texts are asked without the lock.
    TLogicWalkGate::TWalk Gate;
    for (const TPotExportEntry& Entry : PotExportEntries(*this))
        Lines.push_back(Platform::Format(u"0x%08x=%s", Entry.Provider->GetPotID(),
                                         PotExportSingleLine(Entry.Provider->GetText(false, false))));
}

void TPotProviderIDs::ExportIDs2(std::vector<UnicodeString>& Lines, IPXObject* Device) {
    Lines.push_back(PotExportHeader(Device));
    Lines.push_back(u";ID = Name;Type;IOUnit");
    TLogicWalkGate::TWalk Gate;
    for (const TPotExportEntry& Entry : PotExportEntries(*this)) {
        const uint32_t Value = Entry.Provider->GetPotID();
        Lines.push_back(Platform::Format(u"0x%08x=%s;%s", Value,
                                         PotExportSingleLine(Entry.Provider->GetText(false, false)),
                                         PotExportSingleLine(PotExportUnitText(Entry.Provider, Value))));
    }
}

} // namespace Pxd_ns
