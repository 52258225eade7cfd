// Tests of the database file: writing and loading HWInfo.vhi and the compiled-in image, and malformed files that leave
// the database as it was.
#include "HWDB/tests/HWDBTestSupport.h"

#include "Platform/Streams.h"
#include "VAQData/Filters/Binary32Filter.h"
#include "VAQData/Filters/StreamHeader.h"

#include <sys/stat.h>

#include <fstream>
#include <iterator>

// This file's own names, apart from those of the other test files built with it.
namespace databasefiletests {

using namespace hwdbtest;

namespace {

std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The bytes without the write time of the header and without the trailer that covers it.
std::vector<uint8_t> WithoutWriteTime(std::vector<uint8_t> bytes) {
    if (bytes.size() < 24)
        return bytes;
    std::fill(bytes.begin() + 8, bytes.begin() + 12, 0);
    bytes.resize(bytes.size() - 4);
    return bytes;
}

// The tree of a database file with any number of data sets, as a foreign writer could make it.
class TForeignDatabase : public Bo_ns::TBlockObject {
public:
    explicit TForeignDatabase(uint32_t count) : TBlockObject(nullptr) {
        sets = new THWDBObjectVector(&THWInfoRoot::ClassID, this, 2, u"DataSet", 0);
        lists = new THWDBObjectVector(&THWStringList::ClassID, this, 5, u"StringList", 0);
        for (uint32_t v = 1; v <= count; ++v)
            sets->Add(Bo_ns::InvalidIndex)->SetID(v, Bo_ns::sidNotify);
    }
    ~TForeignDatabase() override {
        delete lists;
        delete sets;
    }
    int16_t DoIOObject(Bo_ns::TBlockFilter* filter) override {
        AttachIOJob(filter, GetValuesName(), 1, 0, 0, false);
        filter->DoIO(u"FActiveRoot", active);
        FinishIOJob(filter);
        Bo_ns::IBlockObject* s = sets;
        Bo_ns::IBlockObject* l = lists;
        filter->DoIONamedBO(u"&DBRoots", s, 2);
        return filter->DoIONamedBO(u"&StringList", l, 5);
    }
    std::vector<uint8_t> Bytes(const char16_t* tag) {
        Platform::TMemoryStream stream;
        Bo_ns::TBinaryFilter32 filter(&stream, Bo_ns::bffCRC, &Bo_ns::HWInfoFileVersion);
        EXPECT_LE(filter.Write(tag, this), 0);
        const auto* data = static_cast<const uint8_t*>(stream.Memory());
        return std::vector<uint8_t>(data, data + stream.Size());
    }
    THWDBObjectVector* sets;
    THWDBObjectVector* lists;
    uint32_t active = 0;
};

class DatabaseFileTest : public THWDBTest {
protected:
    // Two data sets with defines and two string lists.
    void FillSynthetic() {
        THWInfoRoot* older = AddSet(0x07300000, hdsXMLImport, u"older");
        older->AddDefine(u"PanelDisplayType", u"PDTDotMatrix", 1);
        older->AddDefine(u"", u"$Gain", -20);
        THWInfoRoot* newer = AddSet(0x08000102, hdsXMLImport, u"newer");
        newer->AddDefine(u"PartType", u"Core", 0x11);
        newer->AddDefine(u"PartType", u"Fader", 0x12);
        newer->AddDefine(u"", u"Unset", HWUndefined);
        db->AddStringList(u"ENGLISH")->SetString(u"Fader", u"Fader");
        db->AddStringList(u"DEUTSCH")->SetString(u"Fader", u"Regler");
        ASSERT_TRUE(db->SelectDataSet(0x08000102));
    }
    // Whether the database still holds what FillSynthetic put in.
    void ExpectSynthetic(uint32_t source) {
        ASSERT_EQ(db->GetDataSets()->Size(), 2u);
        EXPECT_EQ(db->GetActiveVersion(), 0x08000102u);
        for (uint32_t v : {0x07300000u, 0x08000102u}) {
            IHWInfoRoot* root = db->GetDataSet(&v);
            ASSERT_NE(root, nullptr);
            EXPECT_EQ(root->GetRootInfo()->DataSource, source);
        }
        EXPECT_EQ(db->GetDefineByName(u"PARTTYPE.fader"), (TKindedValue{0x12, hkvFixed}));
        EXPECT_FALSE(db->IsDefined(u"Unset"));
        // The namespace index is built when the defines are loaded.
        if (source != hdsXMLImport) {
            EXPECT_EQ(db->GetValueName(u"parttype", 0x11), u"PARTTYPE.CORE");
        }
        uint32_t older = 0x07300000;
        EXPECT_EQ(db->GetDataSet(&older)->GetHWInfo()->GetDisplayName(), u"V48.0.0 (older)");
        EXPECT_EQ(db->GetDataSet(&older)->GetDefines()->GetConstValue(u"$$gain"), -20);
        ASSERT_EQ(db->GetStringLists()->Size(), 2u);
        ASSERT_TRUE(db->SwitchLanguage(u"Deutsch"));
        EXPECT_EQ(db->GetLangString(u"fader"), u"Regler");
    }
};

} // namespace

TEST_F(DatabaseFileTest, WrittenDatabaseLoadsBackCompressedAndPlainWithTheSameBytes) {
    FillSynthetic();
    for (bool compress : {false, true}) {
        SCOPED_TRACE(compress ? "compressed" : "plain");
        ASSERT_TRUE(db->WriteHWI(u"HWInfo.vhi", compress));
        const std::vector<uint8_t> first = ReadBytes(PathOf("HWInfo.vhi"));
        ASSERT_GT(first.size(), 36u);
        EXPECT_EQ(std::string(first.begin(), first.begin() + 3), "HWI");
        ASSERT_TRUE(db->LoadExternal(u"HWInfo.vhi"));
        ExpectSynthetic(hdsExternalFile);
        // Loading marks every data set as read from the file; from then on each write gives the same bytes.
        ASSERT_TRUE(db->WriteHWI(UnicodeString::FromUtf8(PathOf("second.vhi")), compress));
        ASSERT_TRUE(db->WriteHWI(u"third.vhi", compress));
        const std::vector<uint8_t> second = ReadBytes(PathOf("second.vhi"));
        EXPECT_EQ(WithoutWriteTime(ReadBytes(PathOf("third.vhi"))), WithoutWriteTime(second));
        EXPECT_EQ(second.size(), first.size());
    }
    EXPECT_EQ(LogCount(u"HWDB Switching Language to '(Default)', Result: 'ENGLISH' Success(0)"), 2u);
}

TEST_F(DatabaseFileTest, CompiledInImageLoadsWithSourceOne) {
    FillSynthetic();
    ASSERT_TRUE(db->WriteHWI(u"image.vhi", true));
    const std::vector<uint8_t> image = ReadBytes(PathOf("image.vhi"));
    SetCompiledInHWImageForTesting(image.data(), image.size());
    ASSERT_TRUE(db->InitInternal());
    ExpectSynthetic(hdsCompiledIn);
    EXPECT_TRUE(db->Init({1}));
    EXPECT_EQ(db->CountDataSetsOfSource(hdsCompiledIn), 2u);
}

TEST_F(DatabaseFileTest, BadFilesAreRefusedAndTheDatabaseStaysAsItWas) {
    FillSynthetic();
    ASSERT_TRUE(db->WriteHWI(u"good.vhi", true));
    const std::vector<uint8_t> good = ReadBytes(PathOf("good.vhi"));
    std::vector<uint8_t> badCRC = good;
    badCRC[good.size() / 2] ^= 0x5A;
    TForeignDatabase tooMany(40);
    TForeignDatabase allowed(32);
    TForeignDatabase none(0);
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"broken checksum", badCRC},
        {"another type tag", none.Bytes(u"PRJ")},
        {"40 data sets", tooMany.Bytes(u"HWI")},
        {"empty", {}},
        {"header only", std::vector<uint8_t>(good.begin(), good.begin() + 20)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(PathOf("bad.vhi"), c.bytes);
        EXPECT_FALSE(db->LoadExternal(u"bad.vhi"));
        ExpectSynthetic(hdsXMLImport);
    }
    EXPECT_EQ(LogCount(u"Error reading external HWDB: "), std::size(cases));
    EXPECT_EQ(LogCount(u"40 data sets, at most 32 are allowed"), 1u);

    // Every truncation of a good file fails cleanly.
    for (size_t length = 0; length < good.size(); ++length) {
        const std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(length));
        static const uint8_t NoByte = 0; // an empty image, not the program's own
        SetCompiledInHWImageForTesting(cut.empty() ? &NoByte : cut.data(), cut.size());
        ASSERT_FALSE(db->InitInternal()) << "length " << length;
    }
    ExpectSynthetic(hdsXMLImport);

    // 32 data sets are allowed.
    WriteBytes(PathOf("full.vhi"), allowed.Bytes(u"HWI"));
    EXPECT_TRUE(db->LoadExternal(u"full.vhi"));
    EXPECT_EQ(db->GetDataSets()->Size(), 32u);
}

TEST_F(DatabaseFileTest, OnlyRegularFilesAreRead) {
    FillSynthetic();
    EXPECT_FALSE(db->LoadExternal(u"missing.vhi"));
    EXPECT_EQ(
        LogCount(u"Error locating external HWDB: File not found: " + UnicodeString::FromUtf8(PathOf("missing.vhi"))),
        1u);
    ASSERT_EQ(::mkdir(PathOf("folder.vhi").c_str(), 0700), 0);
    EXPECT_FALSE(db->LoadExternal(u"folder.vhi"));
    ASSERT_EQ(::mkfifo(PathOf("fifo.vhi").c_str(), 0600), 0);
    EXPECT_FALSE(db->LoadExternal(UnicodeString::FromUtf8(PathOf("fifo.vhi"))));
    EXPECT_EQ(LogCount(u"not a regular file"), 2u);
    ExpectSynthetic(hdsXMLImport);
}

TEST_F(DatabaseFileTest, WritingReplacesAPlantedLinkAndFailsCleanly) {
    FillSynthetic();
    WriteBytes(PathOf("victim"), {1, 2, 3});
    ASSERT_EQ(::symlink(PathOf("victim").c_str(), PathOf("HWInfo.vhi").c_str()), 0);
    ASSERT_TRUE(db->WriteHWI(u"HWInfo.vhi", true));
    EXPECT_EQ(ReadBytes(PathOf("victim")), (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_FALSE(std::filesystem::is_symlink(PathOf("HWInfo.vhi")));
    // A target below a file cannot be written: false with the reason.
    EXPECT_FALSE(db->WriteHWI(u"victim/HWInfo.vhi", true));
    EXPECT_EQ(LogCount(u"Error writing HWDB: "), 1u);
    // The XML form through the XML block filter: a UTF-16 document under "HWI".
    EXPECT_TRUE(db->WriteXML(u"HWInfo.xml"));
    const std::vector<uint8_t> xml = ReadBytes(PathOf("HWInfo.xml"));
    ASSERT_GT(xml.size(), 2u);
    EXPECT_EQ(xml[0], 0xFF);
    EXPECT_EQ(xml[1], 0xFE);
    const std::u16string text(reinterpret_cast<const char16_t*>(xml.data() + 2), (xml.size() - 2) / 2);
    EXPECT_NE(text.find(u"HWI"), std::u16string::npos);
}

TEST_F(DatabaseFileTest, WriteXMLHandsTheDatabaseToTheXMLFilterUnderHWI) {
    FillSynthetic();
    uint32_t flagsSeen = 0;
    // A stand-in for the XML filter: any block filter over the file name writes the tree.
    SetHWXMLFilterFactory([&](const UnicodeString& name, uint32_t flags, const Bo_ns::TBlockFilterVersion* version) {
        flagsSeen = flags;
        return new Bo_ns::TBinaryFilter32(name, flags, version);
    });
    EXPECT_TRUE(db->WriteXML(u"HWInfo.xml"));
    SetHWXMLFilterFactory(nullptr);
    EXPECT_EQ(flagsSeen, Bo_ns::bffCRC);
    const std::vector<uint8_t> bytes = ReadBytes(PathOf("HWInfo.xml"));
    ASSERT_GT(bytes.size(), 3u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 3), "HWI");
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << entry.path();
}

} // namespace databasefiletests
