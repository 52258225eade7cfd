// Tests of the file database: adding and finding files by id, deleting, its stream form when empty, the stream-size
// estimate, its class and its item-id provider.
#include "VAQPXData/Global/FileDB.h"

#include "Platform/Streams.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQData/Core/VAQClassBroker.h"
#include "VAQData/Filters/Binary32Filter.h"
#include "VAQData/Filters/StreamHeader.h"
#include "VAQData/Identifiers/IDScheme.h"
#include "VAQData/Identifiers/ItemIDProvider.h"
#include "VAQData/Identifiers/ItemRegister.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// This file's own names, apart from those of the other test files built with it.
namespace filedbtests {

namespace {

using namespace Filedb;
using namespace Bo_ns;

// A stored file as the tests' element class.
class TTestFile : public IVAQClass, public TBlockObject {
public:
    static constexpr TVAQClassID ClassID = ClassIDFromText("{5F1E0001-0000-4000-8000-00000000F11E}");
    static constexpr const char* ClassName = "TTestFile";
    explicit TTestFile(IBlockObject* parent) : IVAQClass(&ClassID), TBlockObject(parent, 0) {}
    int16_t DoIOObject(TBlockFilter* filter) override { return filter->GetResult(); }
    static IVAQClass* Create(IBlockObject* parent, TVAQClassInfo*&) { return new TTestFile(parent); }
};

struct FileDBTest : ::testing::Test {
    void SetUp() override {
        if (!GetClassBroker()->IsRegistered(&TTestFile::ClassID))
            GetClassBroker()->RegisterClass<TTestFile>();
    }
};

TEST_F(FileDBTest, FilesAreAddedFoundAndDeletedById) {
    TVAQFileDBManager db(nullptr, 2, nullptr, 0, &TTestFile::ClassID);
    IBlockObject* a = db.GetOrAddFile(u"a", std::nullopt);
    IBlockObject* b = db.GetOrAddFile(u"a", std::nullopt);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_NE(dynamic_cast<TTestFile*>(a), nullptr);
    EXPECT_EQ(db.GetFiles()->Size(), 2u);
    IBlockObject* c = db.GetOrAddFile(u"", 77u);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->GetID(), 77u);
    EXPECT_EQ(db.GetOrAddFile(u"other name", 77u), c);
    EXPECT_EQ(db.GetFiles()->Size(), 3u);
    EXPECT_FALSE(db.DeleteFile(12345));
    EXPECT_EQ(db.GetFiles()->Size(), 3u);
    EXPECT_TRUE(db.DeleteFile(77));
    EXPECT_EQ(db.GetFiles()->Size(), 2u);
    EXPECT_FALSE(db.DeleteFile(77));
    EXPECT_EQ(db.GetBlockObject(), static_cast<IBlockObject*>(&db));
}

TEST_F(FileDBTest, EmptyDatabaseStreamsValuesAndAnEmptyVector) {
    TVAQFileDBManager db(nullptr, 2, nullptr, 0, &TTestFile::ClassID);
    Platform::TMemoryStream stream;
    const TBlockFilterVersion version(0x01000000, 0x01000000, 0, 0x01000000);
    {
        TBinaryFilter32 filter(&stream, bffNoStreamHeader, const_cast<TBlockFilterVersion*>(&version));
        ASSERT_LT(filter.Write(u"FILEDB", &db), bfrFirstError);
    }
    const auto* p = static_cast<const uint8_t*>(stream.Memory());
    const std::vector<uint8_t> bytes(p, p + stream.Size());
    // Root block 2, then "Values" (block 1: LastChange, 4 bytes), then "&Files" (block 2, empty).
    const std::vector<uint8_t> want = {0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 28,             // root
                                       0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 4,  0, 0, 0, 0, // Values
                                       0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0};             // &Files
    EXPECT_EQ(bytes, want);

    // And reads back.
    TVAQFileDBManager other(nullptr, 2, nullptr, 0, &TTestFile::ClassID);
    other.GetOrAddFile(u"x", 5u);
    stream.SetPosition(0);
    TBinaryFilter32 reader(&stream, bffNoStreamHeader, const_cast<TBlockFilterVersion*>(&version));
    EXPECT_LT(reader.Read(u"FILEDB", &other, true), bfrFirstError);
    EXPECT_EQ(other.GetLastChange(), 0u);
}

TEST_F(FileDBTest, StreamSizeFollowsTheAnalysisCounts) {
    TVAQFileDBManager db(nullptr, 2, nullptr, 0, &TTestFile::ClassID);
    const TStreamAnalysis before = SetStreamAnalysis(nullptr);
    EXPECT_EQ(db.GetStreamSize(), 0u);
    SetStreamAnalysis([](IBlockObject*, const char16_t* rootName, TFileDBStreamCounts& counts) {
        if (std::u16string(rootName) != u"FILEDB")
            return false;
        counts.blocks = 3;
        counts.oneByteValues = 5;
        counts.fourByteValues = 7;
        counts.streamBytes = 100;
        counts.otherBytes = 11;
        return true;
    });
    EXPECT_EQ(db.GetStreamSize(), 20u + 6 * 3 + 5 + 4 * 7 + 100 + 11);
    SetStreamAnalysis([](IBlockObject*, const char16_t*, TFileDBStreamCounts&) { return false; });
    EXPECT_EQ(db.GetStreamSize(), 0u);
    SetStreamAnalysis(before);
}

TEST_F(FileDBTest, RegisteredUnderItsClassId) {
    RegisterFileDBClass(true);
    RegisterFileDBClass(true); // a second start registers nothing twice
    ASSERT_TRUE(GetClassBroker()->IsRegistered(&TVAQFileDBManager::ClassID));
    TVAQClassInfo* info = nullptr;
    std::unique_ptr<IVAQClass> made(GetClassBroker()->Create(&TVAQFileDBManager::ClassID, nullptr, info, 0));
    auto* db = dynamic_cast<TVAQFileDBManager*>(made.get());
    ASSERT_NE(db, nullptr);
    EXPECT_EQ(db->GetID(), 0u);
    EXPECT_EQ(db->GetItemRegister(), nullptr);
    EXPECT_EQ(std::string(TVAQFileDBManager::ClassName), "Filedb::TVAQFileDBManager");
    made.reset();
    RegisterFileDBClass(false);
    EXPECT_FALSE(GetClassBroker()->IsRegistered(&TVAQFileDBManager::ClassID));
}

// The provider numbers of file databases, as the program's start sets them; set for one test.
struct FileDBProvider : FileDBTest {
    const TObjectIDSchema schema{u"FileDB", 0x81, 2, 4, 0, u"(None)", 0xFFFE, iamKeep, &WordIDConverter(), nullptr};
    void SetUp() override {
        FileDBTest::SetUp();
        SetFileDBSchema(&schema);
    }
    void TearDown() override { SetFileDBSchema(nullptr); }
    static bool Registered(IItemIDProvider* p) { return p->GetStateFlags().test(ipsRegistered); }
};

TEST_F(FileDBProvider, ProvidesItsNumberInTheRegisterWhileItLives) {
    TItemRegister reg;
    TObjectsList listed;
    {
        TVAQFileDBManager db(nullptr, 3, &reg, 0, &TTestFile::ClassID);
        ASSERT_EQ(db.GetItemIDProviding(), static_cast<IItemIDProviding*>(&db));
        IItemIDProvider* p = db.GetItemIDProviding()->GetItemIDProvider();
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->GetSchema(), &schema);
        EXPECT_EQ(p->GetOwner(), static_cast<IBlockObject*>(&db));
        EXPECT_FALSE(Registered(p)); // the container's add hook starts it
        db.AfterAdd();
        EXPECT_TRUE(Registered(p));
        EXPECT_EQ(p->GetID(), 3u); // allocation mode 0 keeps the block id
        EXPECT_EQ(reg.ListProviderIDs(&schema, &listed), 1u);
        // The hook before deletion updates the references; the provider stays.
        ASSERT_NE(db.GetOrAddFile(u"", 9u), nullptr);
        db.Clear();
        EXPECT_EQ(db.GetFiles()->Size(), 0u);
        EXPECT_TRUE(Registered(p));
        EXPECT_EQ(p->GetID(), 3u);
    }
    TObjectsList after;
    EXPECT_EQ(reg.ListProviderIDs(&schema, &after), 0u);
}

TEST_F(FileDBProvider, AVectorsAddAndDeleteRunTheHooks) {
    RegisterFileDBClass(true);
    {
        TBaseObjectVector<IBlockObject> dbs(&TVAQFileDBManager::ClassID);
        auto* db = dynamic_cast<TVAQFileDBManager*>(dbs.Add(InvalidIndex));
        ASSERT_NE(db, nullptr);
        ASSERT_NE(db->GetItemIDProvider(), nullptr);
        EXPECT_TRUE(Registered(db->GetItemIDProvider()));
        EXPECT_EQ(db->GetItemIDProvider()->GetID(), db->GetID());
        dbs.Delete(0u);
        EXPECT_EQ(dbs.Size(), 0u);
    }
    RegisterFileDBClass(false);
}

TEST_F(FileDBTest, WithoutTheSchemeThereIsNoProviderAndTheHooksDoNothing) {
    // Another test may have registered the named data types, which give the file database its scheme.
    const Bo_ns::TObjectIDSchema* const previous = SetFileDBSchema(nullptr);
    struct TRestore {
        const Bo_ns::TObjectIDSchema* schema;
        ~TRestore() { SetFileDBSchema(schema); }
    } restore{previous};
    TVAQFileDBManager db(nullptr, 3, nullptr, 0, &TTestFile::ClassID);
    EXPECT_EQ(db.GetItemIDProvider(), nullptr);
    db.AfterAdd();
    db.Clear();
    EXPECT_EQ(db.GetID(), 3u);
}

} // namespace

namespace {

// A stored file that provides its id, as the project's file items do: the provider keeps the
// item's block id and is registered from the start.
const TObjectIDSchema& FileItemScheme() {
    static const TObjectIDSchema scheme{u"FileItem",        0x82,   1, 0xFFF0, 0, u"(None)", 0xFFFE, iamKeep,
                                        &WordIDConverter(), nullptr};
    return scheme;
}
TItemRegister* fileItemRegister = nullptr;

class TProvidingFile : public IVAQClass, public TBlockObject, public IItemIDProviding {
public:
    static constexpr TVAQClassID ClassID = ClassIDFromText("{5F1E0002-0000-4000-8000-00000000F11E}");
    static constexpr const char* ClassName = "TProvidingFile";
    explicit TProvidingFile(IBlockObject* parent)
        : IVAQClass(&ClassID),
          TBlockObject(parent, 0),
          provider_(std::make_unique<TItemIDProvider>(this, nullptr, fileItemRegister, &FileItemScheme(), nullptr)) {
        provider_->Register();
    }
    ~TProvidingFile() override { provider_->Unregister(); }
    int16_t DoIOObject(TBlockFilter* filter) override { return filter->GetResult(); }
    IItemIDProvider* GetItemIDProvider() override { return provider_.get(); }
    static IVAQClass* Create(IBlockObject* parent, TVAQClassInfo*&) { return new TProvidingFile(parent); }

private:
    std::unique_ptr<TItemIDProvider> provider_;
};

TEST_F(FileDBTest, ANewFileTakesTheIdThroughItsOwnProvider) {
    if (!GetClassBroker()->IsRegistered(&TProvidingFile::ClassID))
        GetClassBroker()->RegisterClass<TProvidingFile>();
    TItemRegister reg;
    fileItemRegister = &reg;
    {
        TVAQFileDBManager db(nullptr, 2, &reg, 0, &TProvidingFile::ClassID);
        IBlockObject* item = db.GetOrAddFile(u"", 42u);
        ASSERT_NE(item, nullptr);
        IItemIDProvider* provider = dynamic_cast<IItemIDProviding*>(item)->GetItemIDProvider();
        EXPECT_EQ(provider->GetID(), 42u);
        EXPECT_EQ(item->GetID(), 42u);
        // The register finds the file by its new number.
        TObjectsList listed;
        ASSERT_EQ(reg.ListProviderIDs(&FileItemScheme(), &listed), 1u);
        EXPECT_EQ(listed[0].id, 42u);
        // Found again by the id; nothing is added.
        EXPECT_EQ(db.GetOrAddFile(u"x", 42u), item);
        EXPECT_EQ(db.GetFiles()->Size(), 1u);
    }
    fileItemRegister = nullptr;
    GetClassBroker()->Unregister(&TProvidingFile::ClassID);
}

} // namespace

} // namespace filedbtests
