// The file database: the block object that keeps a project's stored files as a vector of file items addressed by id.
#pragma once

#include "Shared/Services/VAQAppService.h"
#include "VAQData/Containers/BOSortedVector.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Core/VAQClassInfo.h"
#include "VAQData/Identifiers/ItemIDIntf.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace Bo_ns {
class IItemRegister;
class TBlockStream;
class TItemIDProvider;
class TObjectIDSchema;
} // namespace Bo_ns

namespace Filedb {

using Bo_ns::IBlockObject;
using Bo_ns::TVAQClassID;

// A file item of the database: the block stream that holds its bytes, and its item-id part.
class IVAQFileDBItem {
public:
    virtual ~IVAQFileDBItem() = default;
    // Null when the item has no stored bytes.
    virtual Bo_ns::TBlockStream* GetContentStream() = 0;
    virtual Bo_ns::IItemIDProviding* AsItemIDProviding() = 0;
};

class IVAQFileDBManager {
public:
    virtual ~IVAQFileDBManager() = default;
    virtual Bo_ns::TBlockObject* GetBlockObject() = 0;
    virtual Bo_ns::IItemIDProviding* GetItemIDProviding() = 0;
    virtual Bo_ns::IItemRegister* GetItemRegister() = 0;
    virtual Bo_ns::IBOBaseVector* GetFiles() = 0;
    // The bytes the database takes in a block stream, estimated from the analysis of its tree.
    virtual uint32_t GetStreamSize() = 0;
    // The file item with the id, or a new one; a new item gets the id (through its own item-id
    // provider when it has one). The name is not used.
    virtual IBlockObject* GetOrAddFile(const UnicodeString& name, std::optional<uint32_t> id) = 0;
    // False when no item has the id.
    virtual bool DeleteFile(uint32_t id) = 0;
};

// What the analysis of a tree counts, as far as the stream size needs it.
struct TFileDBStreamCounts {
    uint64_t blocks = 0;
    uint64_t oneByteValues = 0;
    uint64_t fourByteValues = 0;
    uint64_t streamBytes = 0;
    uint64_t otherBytes = 0;
};
// Runs the analysis over the tree under the root name; false when it could not.
using TStreamAnalysis = bool (*)(IBlockObject* root, const char16_t* rootName, TFileDBStreamCounts& counts);
// The analysis the data layer's passes offer (null: none, the size is then 0). Answers the one before.
TStreamAnalysis SetStreamAnalysis(TStreamAnalysis analysis) noexcept;
TStreamAnalysis GetStreamAnalysis() noexcept;

// The id scheme "FileDB" of the databases' provider numbers, set once by the program's start (null:
// none; a database made then has no provider). Answers the one before.
const Bo_ns::TObjectIDSchema* SetFileDBSchema(const Bo_ns::TObjectIDSchema* schema) noexcept;
const Bo_ns::TObjectIDSchema* GetFileDBSchema() noexcept;

class TVAQFileDBManager : public Bo_ns::IVAQClass,
                          public Bo_ns::TBlockObject,
                          public Bo_ns::IItemIDProviding,
                          public IVAQFileDBManager {
public:
    static constexpr TVAQClassID ClassID = Bo_ns::ClassIDFromText("{99AE2E8A-8172-4EC0-856C-F4697978D1D1}");
    static constexpr const char* ClassName = "Filedb::TVAQFileDBManager";

    // The files are made by the class broker from the element class id (null: no files can be made).
    TVAQFileDBManager(IBlockObject* parent, uint32_t id, Bo_ns::IItemRegister* itemRegister, uint32_t providerValue,
                      const TVAQClassID* elementClassID);
    ~TVAQFileDBManager() override;
    // The class broker's create function: under the parent, block id 0, nothing else.
    static Bo_ns::IVAQClass* Create(IBlockObject* parent, Bo_ns::TVAQClassInfo*& classInfo);

    int16_t DoIOObject(Bo_ns::TBlockFilter* filter) override;

    // Added to a vector: the provider draws its number by the scheme's allocation mode.
    void AfterAdd() override;
    // Before the database is deleted from its vector (or its values are reset): the provider
    // updates the ids that refer to it, then the values are reset.
    void Clear() override;

    Bo_ns::TBlockObject* GetBlockObject() override { return this; }
    Bo_ns::IItemIDProviding* GetItemIDProviding() override { return this; }
    // Null when no "FileDB" scheme was set when the database was made.
    Bo_ns::IItemIDProvider* GetItemIDProvider() override;
    Bo_ns::IItemRegister* GetItemRegister() override { return itemRegister_; }
    Bo_ns::IBOBaseVector* GetFiles() override { return files_; }
    uint32_t GetStreamSize() override;
    IBlockObject* GetOrAddFile(const UnicodeString& name, std::optional<uint32_t> id) override;
    bool DeleteFile(uint32_t id) override;
    uint32_t GetProviderValue() const noexcept { return providerValue_; }
    uint32_t GetLastChange() const noexcept { return lastChange_; }

private:
    Bo_ns::IItemRegister* itemRegister_;
    uint32_t providerValue_;
    std::unique_ptr<Bo_ns::TItemIDProvider> provider_;
    Bo_ns::TBaseObjectVector<Bo_ns::TBlockObject>* files_;
    uint32_t lastChange_ = 0;
};

// Registers (true) or removes (false) the file database's class with the class broker.
void RegisterFileDBClass(bool add);

} // namespace Filedb
