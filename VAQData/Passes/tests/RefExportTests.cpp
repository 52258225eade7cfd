// Tests of the reference export: entry names and keys, value texts, the listing's layout and escapes, and writing the
// listing file.
#include "VAQData/Passes/RefExport.h"

#include "PassTestTree.h"
#include "Platform/Streams.h"
#include "TestSupport/LogCapture.h"
#include "TestSupport/PropertyManagerSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

namespace {

using namespace Bo_ns;
namespace fs = std::filesystem;

struct TExported : TBlockObject {
    TExported()
        : TBlockObject(nullptr, 1),
          Label(this, 40, u"Fader = [1]\nx", vsfIsObjectLabel, nullptr),
          Text(this, 100, u"plain", 0, nullptr),
          Child(this) {
        const uint8_t Two = 2;
        std::memcpy(&On, &Two, 1);
        const uint8_t Bytes[3] = {1, 2, 3};
        Data.Write(Bytes, 3);
        Data.SetPosition(1);
    }
    int16_t DoIOObject(TBlockFilter* Filter) override {
        Filter->DoIO(u"Gain", Gain);
        Filter->DoIO(u"Level", Level);
        Filter->DoIO(u"Label", Label, nullptr);
        Filter->DoIO(u"Text", Text, nullptr);
        for (int32_t& Mix : MixLevels)
            Filter->DoIO(u"Mix Level", Mix);
        Filter->DoIO(u"Trim", Trim);
        Filter->DoIO(u"On", On);
        Filter->DoIO(u"Data", &Data);
        Filter->DoIO(u"Big", Big);
        IBlockObject* Object = &Child;
        Filter->DoIONamedBO(u"Child", Object, 0);
        return Filter->GetResult();
    }
    struct TChild : TBlockObject {
        explicit TChild(IBlockObject* Parent) : TBlockObject(Parent, 2) {}
        int16_t DoIOObject(TBlockFilter* Filter) override { return Filter->DoIO(u"Ü-Pegel", Pegel); }
        int32_t Pegel = 5;
    };
    double Gain = 2.5;
    uint8_t Level = 255;
    TBVarString2 Label;
    TBVarString2 Text;
    int32_t MixLevels[3] = {-3, -3, -3};
    int8_t Trim = -1;
    bool On = false;
    Platform::TMemoryStream Data;
    int64_t Big = -2;
    TChild Child;
};

TEST(RefExport, ListingOfASmallTreeIsExact) {
    TExported Tree;
    TBlockFilterRefExport Pass(u"");
    EXPECT_EQ(Pass.Write(u"Project", &Tree), bfrOK);
    EXPECT_EQ(Tree.Data.Position(), 1); // the stream is only inspected
    const std::u16string Expected = u"[__STATS__]\n"
                                    u"SectionCount = 2\n"
                                    u"ItemCount = 13\n"
                                    u"[]\n"
                                    u"GAIN = double 2.500000\n"
                                    u"LEVEL = uint8_t 255 0xff\n"
                                    u"LABEL = \"Fader \\= \\[1\\]\\nx\" Flags(0x00040028)\n"
                                    u"TEXT = \"plain\" Flags(0x00000064)\n"
                                    u"MIX_LEVEL = int32_t -3 0xfffffffd\n"
                                    u"TRIM = int8_t -1 0xffffffff\n"
                                    u"MIX_LEVEL_2 = int32_t -3 0xfffffffd (Name not unique)\n"
                                    u"ON = bool TRUE\n"
                                    u"DATA = Stream 3 Bytes, CRC32=0xeae621c7\n"
                                    u"MIX_LEVEL_1 = int32_t -3 0xfffffffd (Name not unique)\n"
                                    u"BIG = int64_t 18446744073709551614 0xfffffffffffffffe\n"
                                    u"\n"
                                    u"[UID <    1     2 >]\n"
                                    u"CLASSTYPE = TExported::TChild\n"
                                    u"Ü-PEGEL = int32_t 5 0x00000005\n"
                                    u"\n";
    EXPECT_EQ(Pass.MakeListing(), Expected);
    EXPECT_EQ(TBlockFilterRefExport::EntryKey(u"MIX_LEVEL"), 0x48AFF07Fu);
}

TEST(RefExport, NamesAreFilteredUpperCasedAndNumbered) {
    struct Case {
        const char16_t* Name;
        const char16_t* Stored;
    };
    const Case Cases[] = {{u"Mix Level", u"MIX_LEVEL"},
                          {u"Ü-Pegel", u"Ü-PEGEL"},
                          {u"a=b[c]", u"A_B_C_"},
                          {u"ä~/\\$.:#()", u"Ä~/\\$.:#()"},
                          {u"Ω\n", u"__"}};
    for (const Case& C : Cases)
        EXPECT_EQ(TBlockFilterRefExport::MakeEntryName(C.Name), C.Stored);

    TBlockFilterRefExport Pass(u"");
    UnicodeString Values[3] = {u"v", u"v", u"v"};
    UnicodeString Names[3] = {u"name", u"Name", u"NAME"};
    for (int I = 0; I < 3; ++I)
        Pass.AddEntry(u"S", Names[I], Values[I]);
    EXPECT_EQ(Names[0], u"NAME");
    EXPECT_EQ(Names[1], u"NAME_1");
    EXPECT_EQ(Names[2], u"NAME_2");
    EXPECT_EQ(Values[0], u"v");
    EXPECT_EQ(Values[2], u"v (Name not unique)");

    // A section name and a value that would break the layout are escaped.
    UnicodeString Name = u"X";
    UnicodeString Value = u"one\r\ntwo";
    Pass.AddEntry(u"A]\n[B", Name, Value);
    EXPECT_EQ(Pass.GetItemCount(), 4u);
    const UnicodeString Listing = Pass.MakeListing();
    EXPECT_NE(Listing.find(u"[A\\]\\n\\[B]\nX = one\\r\\ntwo\n"), std::u16string::npos);
}

// An id value: a named data sink of kind 1 (a single item id).
class TIdValue : public TBVarString2, public INamedDataSink {
public:
    explicit TIdValue(IBlockObject* Owner) : TBVarString2(Owner, 20, u"", 0, nullptr) {}
    void SetName(const UnicodeString&) override {}
    UnicodeString GetName() override { return u"Source"; }
    UnicodeString GetDescription() override { return u"Objects Fader 1"; }
    int32_t GetNamedDataKind() override { return 1; }
};

class RefExportIds : public proptest::PropertyTest {};

TEST_F(RefExportIds, IdValuesAreListedByKindAndName) {
    struct TOwner : passtest::TNode {
        TOwner() : TNode(nullptr, 1), Plain(this), Held(this) {
            HasProperties = true;
            TVAQPropertyInfoTypesEx Props[] = {PropObject(u"Main Out", &Held)};
            AddProperties(Props);
        }
        int16_t DoIOObject(TBlockFilter* Filter) override {
            Filter->DoIO(u"ignored", Plain, nullptr);
            return TNode::DoIOObject(Filter);
        }
        TIdValue Plain;
        TIdValue Held;
    } Owner;
    TBlockFilterRefExport Pass(u"");
    Pass.Write(u"Project", &Owner);
    const UnicodeString Listing = Pass.MakeListing();
    EXPECT_NE(Listing.find(u"\nITEM_SOURCE = Objects Fader 1\n"), std::u16string::npos) << Listing.ToUtf8();
    EXPECT_NE(Listing.find(u"\nITEM_MAIN_OUT = Objects Fader 1\n"), std::u16string::npos) << Listing.ToUtf8();
}

class RefExportFile : public ::testing::Test {
protected:
    void SetUp() override {
        Dir = fs::temp_directory_path() / ("refexport-" + std::to_string(::getpid()));
        fs::create_directories(Dir);
    }
    void TearDown() override { fs::remove_all(Dir); }
    static std::string Read(const fs::path& Path) {
        std::ifstream In(Path, std::ios::binary);
        std::stringstream Text;
        Text << In.rdbuf();
        return Text.str();
    }
    fs::path Dir;
};

TEST_F(RefExportFile, FinishWritesOnceAndTheDestructorWritesWhenNotAsked) {
    const fs::path Target = Dir / "refs.txt";
    {
        TBlockFilterRefExport Pass(UnicodeString::FromUtf8(Target.string()));
        UnicodeString Name = u"Über";
        UnicodeString Value = u"ü";
        Pass.AddEntry(u"S", Name, Value);
        EXPECT_EQ(Pass.Finish(), 0);
        EXPECT_EQ(Read(Target), "[__STATS__]\nSectionCount = 1\nItemCount = 1\n[S]\nÜBER = ü\n\n");
        fs::remove(Target);
    }
    EXPECT_FALSE(fs::exists(Target)); // not written a second time
    { TBlockFilterRefExport Pass(UnicodeString::FromUtf8(Target.string())); }
    EXPECT_EQ(Read(Target), "[__STATS__]\nSectionCount = 0\nItemCount = 0\n");
    for (const auto& Entry : fs::directory_iterator(Dir))
        EXPECT_EQ(Entry.path().filename(), "refs.txt"); // no temporary file left
}

TEST_F(RefExportFile, FailuresAreAnsweredAndLoggedAndALinkIsReplacedNotFollowed) {
    vaqtest::TLogCapture Log(0x2006);
    TBlockFilterRefExport Missing(UnicodeString::FromUtf8((Dir / "no" / "refs.txt").string()));
    EXPECT_EQ(Missing.Finish(), ENOENT);
    EXPECT_EQ(Log.With(u"RefExport: writing").size(), 1u);

    const fs::path Victim = Dir / "victim.txt";
    std::ofstream(Victim) << "keep";
    const fs::path Link = Dir / "link.txt";
    fs::create_symlink(Victim, Link);
    TBlockFilterRefExport Pass(UnicodeString::FromUtf8(Link.string()));
    EXPECT_EQ(Pass.Finish(), 0);
    EXPECT_EQ(Read(Victim), "keep");
    EXPECT_FALSE(fs::is_symlink(Link));
    EXPECT_EQ(Read(Link), "[__STATS__]\nSectionCount = 0\nItemCount = 0\n");
}

} // namespace
