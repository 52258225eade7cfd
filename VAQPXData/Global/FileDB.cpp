// The file database: its stream form, adding, finding and deleting file items, the stream-size estimate and its class
// registration.
#include "VAQPXData/Global/FileDB.h"

#include "VAQData/Core/BlockFilterIntf.h"
#include "VAQData/Core/VAQClassBroker.h"
#include "VAQData/Identifiers/IDScheme.h"
#include "VAQData/Identifiers/ItemIDProvider.h"

#include <atomic>

namespace Filedb {

using namespace Bo_ns;

namespace {
std::atomic<TStreamAnalysis> streamAnalysis{nullptr};
std::atomic<const TObjectIDSchema*> fileDBSchema{nullptr};
} // namespace

const TObjectIDSchema* SetFileDBSchema(const TObjectIDSchema* schema) noexcept {
    return fileDBSchema.exchange(schema);
}
const TObjectIDSchema* GetFileDBSchema() noexcept {
    return fileDBSchema.load();
}

TStreamAnalysis SetStreamAnalysis(TStreamAnalysis analysis) noexcept {
    return streamAnalysis.exchange(analysis);
}

TStreamAnalysis GetStreamAnalysis() noexcept {
    return streamAnalysis.load();
}

TVAQFileDBManager::TVAQFileDBManager(IBlockObject* parent, uint32_t id, IItemRegister* itemRegister,
                                     uint32_t providerValue, const TVAQClassID* elementClassID)
    : IVAQClass(&ClassID),
      TBlockObject(parent, id),
      itemRegister_(itemRegister),
      providerValue_(providerValue),
      files_(new TBaseObjectVector<TBlockObject>(elementClassID, this, 2, u"FileItem")) {
    if (const TObjectIDSchema* schema = GetFileDBSchema())
        provider_ = std::make_unique<TItemIDProvider>(this, nullptr, itemRegister, schema, nullptr);
}

TVAQFileDBManager::~TVAQFileDBManager() {
    if (provider_ != nullptr)
        provider_->Unregister();
    provider_.reset();
}

IItemIDProvider* TVAQFileDBManager::GetItemIDProvider() {
    return provider_.get();
}

void TVAQFileDBManager::AfterAdd() {
    if (provider_ != nullptr)
        provider_->AssignNewID();
}

// Clear is both the hook before deletion and what a parent's reset of its values runs on a named
// child: the values are still reset, so that a tree read again holds no stale files.
void TVAQFileDBManager::Clear() {
    if (provider_ != nullptr)
        provider_->ValidateReferences();
    TBlockObject::Clear();
}

IVAQClass* TVAQFileDBManager::Create(IBlockObject* parent, TVAQClassInfo*&) {
    return new TVAQFileDBManager(parent, 0, nullptr, 0, nullptr);
}

int16_t TVAQFileDBManager::DoIOObject(TBlockFilter* filter) {
    TBlockFilter* sub = nullptr;
    int32_t id = 1;
    uint32_t option = 0;
    filter->BeginSubBlock(sub, u"Values", &id, &option, filter->GetState() == bfsReading, -1, false);
    if (sub != nullptr) {
        sub->DoIO(u"LastChange", lastChange_);
        filter->EndSubBlock(sub, option);
    }
    if ((filter->GetFlags() & bffValuesOnly) == 0) {
        IBlockObject* child = files_;
        filter->DoIONamedBO(u"&Files", child, 0);
    }
    return filter->GetResult();
}

uint32_t TVAQFileDBManager::GetStreamSize() {
    const TStreamAnalysis analysis = streamAnalysis.load();
    TFileDBStreamCounts counts;
    if (analysis == nullptr || !analysis(this, u"FILEDB", counts))
        return 0;
    const uint64_t size = 20 + 6 * counts.blocks + counts.oneByteValues + 4 * counts.fourByteValues +
                          counts.streamBytes + counts.otherBytes;
    return size > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(size);
}

IBlockObject* TVAQFileDBManager::GetOrAddFile(const UnicodeString&, std::optional<uint32_t> id) {
    if (id) {
        if (IBlockObject* found = files_->GetByID(*id))
            return found;
    }
    IBlockObject* item = files_->Add(InvalidIndex);
    if (item == nullptr || !id)
        return item;
    // A file item that provides its id takes the number through its provider, which registers it
    // and moves the references; another item keeps the id as its block id.
    auto* providing = dynamic_cast<Bo_ns::IItemIDProviding*>(item);
    if (Bo_ns::IItemIDProvider* provider = providing != nullptr ? providing->GetItemIDProvider() : nullptr)
        provider->SetIDEx(*id, true);
    else
        item->SetID(*id, sidNotify);
    return item;
}

bool TVAQFileDBManager::DeleteFile(uint32_t id) {
    const int32_t index = files_->GetIndexByID(id);
    if (index < 0)
        return false;
    files_->Delete(static_cast<uint32_t>(index));
    return true;
}

void RegisterFileDBClass(bool add) {
    if (add) {
        if (!GetClassBroker()->IsRegistered(&TVAQFileDBManager::ClassID))
            GetClassBroker()->RegisterClass<TVAQFileDBManager>();
    } else {
        GetClassBroker()->Unregister(&TVAQFileDBManager::ClassID);
    }
}

} // namespace Filedb
