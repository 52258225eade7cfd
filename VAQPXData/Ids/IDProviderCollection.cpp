// TIDProviderCollection: loading the providers of a value list into its vector.
#include "VAQPXData/Ids/IDProviderCollection.h"

#include "VAQData/Core/VAQClassBroker.h"
#include "VAQData/Identifiers/IDScheme.h"
#include "VAQData/Identifiers/ItemIDIntf.h"
#include "VAQData/Identifiers/ItemRegisterIntf.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Ids/PXIDProvider.h"
#include "VAQPXData/Intf/ModelPorts.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

constexpr uint32_t CollectionWarnLog = 0x2003;

// The largest id the scheme stores without cutting it: one or two bytes, else the full 32 bits.
uint64_t LargestStoredID(const TObjectIDSchema& Schema) {
    if (Schema.Converter == nullptr)
        return 0xFFFFFFFFull;
    switch (Schema.Converter->GetStorageSize(nullptr, nullptr)) {
    case 1:
        return 0xFF;
    case 2:
        return 0xFFFF;
    default:
        return 0xFFFFFFFFull;
    }
}

struct TEntry {
    uint32_t ID;
    UnicodeString Name;
    IPXObject* Owner;
    // The provider's label: the name given, or for a database entry the database's text of its name.
    UnicodeString Label;
};

} // namespace

TIDProviderCollection::TIDProviderCollection(IBlockObject* Parent, uint32_t ID) : TPXObject(Parent, ID, false, 0) {}

TIDProviderCollection::~TIDProviderCollection() {
    while (!FVectors.empty()) {
        delete FVectors.begin()->second;
        FVectors.erase(FVectors.begin());
    }
}

int16_t TIDProviderCollection::DoIOObject(TBlockFilter* Filter) {
    return TPXObject::DoIOObject(Filter);
}

TPXObjectVec* TIDProviderCollection::GetProviderVector(uint32_t ListKey) const {
    const auto Found = FVectors.find(ListKey);
    return Found != FVectors.end() ? Found->second : nullptr;
}

void TIDProviderCollection::LoadProviders(const UnicodeString& ListName, const UnicodeString& TypeName,
                                          const TObjectsList* Entries) {
    TVAQClassBroker* Broker = GetClassBroker();
    const TBaseVAQDataTypeDef* Type = Broker != nullptr ? Broker->FindClassByName(TypeName) : nullptr;
    const auto* ItemType = Type != nullptr ? dynamic_cast<const IVAQItemIDDef*>(Type) : nullptr;
    const TObjectIDSchema* Schema = ItemType != nullptr ? ItemType->GetSchema() : nullptr;
    if (Schema == nullptr)
        return;
    IPXHWDBPort* Port = GetHWDBPort();
    uint32_t ListKey = Schema->SchemaID;
    if (ListKey == 0)
        ListKey = Port != nullptr ? Port->StrToHash(ListName) : 0;

    // The entries read, in order.
    std::vector<TEntry> Read;
    const bool FromDatabase = Entries == nullptr;
    if (FromDatabase) {
        std::vector<TPXListItem> Items;
        if (Port != nullptr)
            Port->GetListItems(ListName, 0, 0, Items);
        Read.reserve(Items.size());
        // A list entry's name is the key of its text ("LIST.NAME"), the text the user reads.
        for (TPXListItem& Item : Items) {
            UnicodeString Label = Port->GetDisplayText(Item.Name);
            Read.push_back({static_cast<uint32_t>(Item.ID), std::move(Item.Name), nullptr, std::move(Label)});
        }
    } else {
        Read.reserve(Entries->size());
        for (const TListObject& Entry : *Entries) {
            IVAQEditObject* Edit = Entry.GetEditObject();
            Read.push_back({Entry.id, Entry.GetName(), Edit != nullptr ? dynamic_cast<IPXObject*>(Edit) : nullptr,
                            Entry.GetName()});
        }
    }

    // Whether a provider is registered under the schema with the id: this vector's providers are
    // (each registers itself), and the register answers for the others.
    IPXProject* Project = GetProject();
    IItemRegister* Register = Project != nullptr ? Project->AsIR() : nullptr;
    const auto RegisteredElsewhere = [&](uint32_t ID) {
        const unsigned Value = ID;
        return Register != nullptr && Register->FindProviderID(Schema, nullptr, &Value) != nullptr;
    };

    TPXObjectVec*& Vector = FVectors[ListKey];
    if (Vector == nullptr)
        Vector = new TPXObjectVec(&ClassID_TPXIDProvider, this, ListKey, u"Vector", 0);
    std::unordered_map<uint32_t, TPXIDProvider*> Held;
    for (uint32_t Index = 0; Index < Vector->Size(); ++Index)
        if (auto* Provider = dynamic_cast<TPXIDProvider*>(Vector->GetByIndex(Index)))
            Held.try_emplace(Provider->GetID(), Provider);

    const uint64_t Largest = LargestStoredID(*Schema);
    std::unordered_set<uint32_t> Seen;
    for (TEntry& Entry : Read) {
        if (!Seen.insert(Entry.ID).second) {
            VAQLog(CollectionWarnLog,
                   u"TIDProviderCollection: list %s holds id %u more than once; the entry is skipped", ListName,
                   Entry.ID);
            continue;
        }
        if (Entry.ID > Largest) {
            VAQLog(CollectionWarnLog, u"TIDProviderCollection: list %s holds id %u outside the range of schema %s",
                   ListName, Entry.ID, UnicodeString(Schema->Name));
            continue;
        }
        if (const auto Found = Held.find(Entry.ID); Found != Held.end()) {
            TakeUpXMLClass(Found->second);
            continue;
        }
        if (RegisteredElsewhere(Entry.ID))
            continue;
        auto* Provider = new TPXIDProvider(Vector, Entry.ID, Schema, Entry.Owner, Entry.Label);
        if (FromDatabase)
            Provider->TakeEntryClass(ListName, Entry.Name);
        Vector->InsertElem(InvalidIndex, Provider, false);
        Held.try_emplace(Entry.ID, Provider);
    }

    // Providers of this vector whose ids no entry holds any more.
    std::vector<TPXIDProvider*> Gone;
    for (uint32_t Index = 0; Index < Vector->Size(); ++Index)
        if (auto* Provider = dynamic_cast<TPXIDProvider*>(Vector->GetByIndex(Index)))
            if (Seen.count(Provider->GetID()) == 0)
                Gone.push_back(Provider);
    if (!Gone.empty() && Gone.size() == Vector->Size()) {
        Vector->DeleteAll();
    } else {
        for (TPXIDProvider* Provider : Gone)
            Vector->Delete(static_cast<IBlockObject*>(Provider));
    }
}

} // namespace Pxd_ns
