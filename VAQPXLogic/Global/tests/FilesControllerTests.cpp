// Tests of the stored-files controller: the file-info text, the font file from a download, a picture from disk into
// a stored file, the cleared font file, the store's limits and the one undo step of each action.
#include "TestSupport/ControllerFixture.h"
#include "TestSupport/FontSamples.h"
#include "TestSupport/PictureSamples.h"
#include "VAQPXData/Global/PXFileManager.h"
#include "VAQPXData/Global/PXFileRessource.h"
#include "VAQPXData/Intf/GlobalIntf.h"
#include "VAQPXLogic/Global/CtrlFiles.h"
#include "VAQPXLogic/Global/GlobalControllerClasses.h"
#include "VAQPXLogic/PX/PXControllerClasses.h"
#include "VAQUtil/VAQChecksum.h"

#include <fstream>

namespace filescontrollertests {

using namespace ctrltest;

namespace {

std::shared_ptr<const std::vector<uint8_t>> SharedBytes(std::vector<uint8_t> Data) {
    return std::make_shared<const std::vector<uint8_t>>(std::move(Data));
}

class FilesControllerTest : public ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        RegisterPXControllerClasses();
        RegisterGlobalControllerClasses();
        Controller = Make<TEditControllerFiles>(TEditControllerFiles::Kind);
        ASSERT_NE(Controller, nullptr);
        Controller->SetContext(Console);
        Store = Controller->GetFileManager();
        ASSERT_NE(Store, nullptr);
        Font = dynamic_cast<Bo_ns::IVAQPropertyManager*>(Store->GetFontInfo());
        ASSERT_NE(Font, nullptr);
        // The new project's own pictures.
        Base = Store->CountFiles();
        // The begin hook hands the controller the prepared list.
        Controller->OnBeginAction = [this](EC_ns::TVAQEditControllerBase*, int32_t, EC_ns::TVAQEditCtrlDragObject*) {
            Controller->ActionFiles() = Files;
            return Answer;
        };
    }
    void TearDown() override {
        Controller.reset();
        ControllerTest::TearDown();
    }
    std::string WriteFile(const char* Name, const std::vector<uint8_t>& Data, size_t Padding = 0) {
        const std::string Path = (Dir / Name).string();
        std::ofstream Out(Path, std::ios::binary);
        Out.write(reinterpret_cast<const char*>(Data.data()), static_cast<std::streamsize>(Data.size()));
        const std::vector<char> Zeros(1 << 20, 0);
        for (size_t Left = Padding; Left > 0; Left -= std::min(Left, Zeros.size()))
            Out.write(Zeros.data(), static_cast<std::streamsize>(std::min(Left, Zeros.size())));
        return Path;
    }
    UnicodeString FontText(const char16_t* Name) { return Font->ReadPropValue(Name, false).AsString(); }
    uint32_t FontNumber(const char16_t* Name) { return Font->GetPropValue<uint32_t>(Name); }

    std::unique_ptr<TEditControllerFiles> Controller;
    TPXFileManager* Store = nullptr;
    Bo_ns::IVAQPropertyManager* Font = nullptr;
    std::vector<TFilesActionElement> Files;
    bool Answer = true;
    uint32_t Base = 0;
};

} // namespace

TEST(FileInfoText, ReadsExactlyItsOwnFormat) {
    TFileInfoText Info;
    ASSERT_TRUE(ParseFileInfoText(u"$Name:'Font1'; $URL:'u', $Version:0x305, $Filesize:5000", Info));
    EXPECT_EQ(Info.Name, u"Font1");
    EXPECT_EQ(Info.URL, u"u");
    EXPECT_EQ(Info.Version, 0x305u);
    EXPECT_EQ(Info.Filesize, 5000u);
    for (const char16_t* Bad :
         {u"$Name:'Font1; $URL:'u', $Version:0x305, $Filesize:5000",        // a missing quote
          u"$Name:'Font1'; $URL:'u', $Version:0x, $Filesize:5000",          // 0x without digits
          u"$Name:'Font1'; $URL:'u', $Version:0x305, $Filesize:4294967296", // beyond 32 bits
          u"$Name:'Font1'; $URL:'u', $Version:0x100000000, $Filesize:1",    // beyond 32 bits
          u"$Name:'a';$URL:'x'; $URL:'u', $Version:0x1, $Filesize:1",       // a name that sets another value
          u"$Name:'F'; $URL:'u', $Version:0x1, $Filesize:1; $Label:'x'",    // anything after the size
          u"$URL:'u'; $Name:'F', $Version:0x1, $Filesize:1",                // another order
          u"$Name:'F\u0001'; $URL:'u', $Version:0x1, $Filesize:1",          // a control character
          u""}) {
        EXPECT_FALSE(ParseFileInfoText(Bad, Info)) << UnicodeString(Bad).ToUtf8();
    }
    for (const char16_t* Unsafe : {u"a'b", u"a;b", u"$x", u"a,b", u"a\nb"})
        EXPECT_FALSE(IsFileInfoSafe(Unsafe));
    EXPECT_TRUE(IsFileInfoSafe(u"Latin 12 pt (v2)"));
}

// The downloaded file is stored as the user font file with the text's values, in one undo step that restores it; a
// second download takes the first one's place.
TEST_F(FilesControllerTest, TheCatalogueFontIsStoredInOneUndoStep) {
    EXPECT_EQ(Controller->GetContext(), static_cast<IBlockObject*>(Store));
    EXPECT_EQ(Controller->FindAction(101)->Name, u"ECA_SELECT_FONT");
    EXPECT_EQ(Controller->FindAction(102)->Caption, u"Select ...");
    EXPECT_EQ(Controller->FindAction(103)->Caption, u"Clear");
    const std::vector<uint8_t> Ttf = fontsamples::TrueType();
    const size_t StepsBefore = UndoSteps();
    const UnicodeString Text = Platform::Format(u"$Name:'Font1'; $URL:'https://cdn.test/f.ttf', $Version:0x305, "
                                                u"$Filesize:%u",
                                                static_cast<uint32_t>(Ttf.size()));
    Files = {{Text, SharedBytes(Ttf)}};
    ASSERT_TRUE(Controller->ExecuteAction(101, nullptr));
    EXPECT_EQ(Controller->GetLastResult(), 1);
    EXPECT_EQ(Store->CountFiles(), Base + 1);
    EXPECT_EQ(FontText(u"FontFileName"), u"Font1");
    EXPECT_EQ(FontText(u"URL"), u"https://cdn.test/f.ttf");
    EXPECT_EQ(FontNumber(u"Version"), 0x305u);
    EXPECT_EQ(FontNumber(u"Filesize"), Ttf.size());
    EXPECT_EQ(UndoSteps(), StepsBefore + 1);
    // Stored as a font, byte for byte.
    IPXFileRessourceInfo* Stored = nullptr;
    for (IPXFileRessourceInfo* Entry : Store->FindFilesByHash(Vaqutil_ns::Crc32Buffer(Ttf.data(), Ttf.size())))
        Stored = Entry;
    ASSERT_NE(Stored, nullptr);
    EXPECT_EQ(Stored->GetFileLabel(), u"User Font File");
    EXPECT_EQ(Store->GetFileExtension(Stored->GetFileType()), u".ttf");
    // Where the TFT views look for it: the stored file 1000; a second font takes its place.
    auto* Set = dynamic_cast<TPXFileSet*>(Store->GetFileSet(0));
    ASSERT_NE(Set, nullptr);
    ASSERT_NE(Set->FindContent(1000), nullptr);
    EXPECT_EQ(Set->FindContent(1000)->GetContentSize(), static_cast<int64_t>(Ttf.size()));
    auto Bigger = fontsamples::TrueTypeTables();
    Bigger["post"].resize(64, 0);
    const std::vector<uint8_t> Second = fontsamples::MakeTrueType(Bigger);
    Files = {{u"$Name:'Font2'; $URL:'u', $Version:0x1, $Filesize:0", SharedBytes(Second)}};
    ASSERT_TRUE(Controller->ExecuteAction(101, nullptr));
    EXPECT_EQ(Store->CountFiles(), Base + 1);
    EXPECT_EQ(Set->FindContent(1000)->GetContentSize(), static_cast<int64_t>(Second.size()));
    EXPECT_EQ(FontText(u"FontFileName"), u"Font2");
    ASSERT_TRUE(Undo());
    Store =
        dynamic_cast<TPXFileManager*>(dynamic_cast<IExtraData*>(Root()->GetProjectExtraData())->GetResourceFileStore());
    Font = dynamic_cast<Bo_ns::IVAQPropertyManager*>(Store->GetFontInfo());
    EXPECT_EQ(FontText(u"FontFileName"), u"Font1");
    ASSERT_TRUE(Undo());
    Store =
        dynamic_cast<TPXFileManager*>(dynamic_cast<IExtraData*>(Root()->GetProjectExtraData())->GetResourceFileStore());
    ASSERT_NE(Store, nullptr);
    EXPECT_EQ(Store->CountFiles(), Base);
    Font = dynamic_cast<Bo_ns::IVAQPropertyManager*>(Store->GetFontInfo());
    EXPECT_EQ(FontText(u"FontFileName"), u"");
}

// Refused downloads store nothing: a refusing hook, a text the reader refuses, a size that differs from the text's,
// a picture or a damaged font in place of a font.
TEST_F(FilesControllerTest, RefusedDownloadsStoreNothing) {
    const std::vector<uint8_t> Ttf = fontsamples::TrueType();
    auto Tables = fontsamples::TrueTypeTables();
    Tables.erase("glyf");
    auto Sized = [](const std::vector<uint8_t>& Bytes) {
        return Platform::Format(u"$Name:'F'; $URL:'u', $Version:0x1, $Filesize:%u",
                                static_cast<uint32_t>(Bytes.size()));
    };
    struct TCase {
        UnicodeString Text;
        std::vector<uint8_t> Bytes;
        bool Answer;
        int32_t Code;
    };
    const TCase Cases[] = {
        {Sized(Ttf), Ttf, false, 1},
        {u"$Name:'a';$URL:'x'; $URL:'u', $Version:0x1, $Filesize:0", Ttf, true, -999},
        {Platform::Format(u"$Name:'F'; $URL:'u', $Version:0x1, $Filesize:%u", static_cast<uint32_t>(Ttf.size() + 1)),
         Ttf, true, -999},
        {u"$Name:'F'; $URL:'u', $Version:0x1, $Filesize:0", picturesamples::EncodePng(2, 2), true, -1000},
        {u"$Name:'F'; $URL:'u', $Version:0x1, $Filesize:0", fontsamples::MakeTrueType(Tables), true, -999},
    };
    for (const TCase& Case : Cases) {
        Files = {{Case.Text, SharedBytes(Case.Bytes)}};
        Answer = Case.Answer;
        EXPECT_FALSE(Controller->ExecuteAction(101, nullptr)) << Case.Text.ToUtf8();
        EXPECT_EQ(Controller->GetLastResult(), Case.Code) << Case.Text.ToUtf8();
        EXPECT_EQ(Store->CountFiles(), Base);
        EXPECT_EQ(FontText(u"FontFileName"), u"");
    }
    // An empty list does nothing and succeeds.
    Files.clear();
    Answer = true;
    EXPECT_TRUE(Controller->ExecuteAction(101, nullptr));
    EXPECT_EQ(Store->CountFiles(), Base);
}

TEST_F(FilesControllerTest, PicturesFromDiskUpToTheStoresCount) {
    const std::vector<uint8_t> Png = picturesamples::EncodePng(2, 2);
    Files = {{UnicodeString::FromUtf8(WriteFile("a.png", Png)), nullptr}};
    ASSERT_TRUE(Controller->ExecuteAction(102, nullptr));
    EXPECT_EQ(Store->CountFiles(), Base + 1);
    // A file that is not a picture is refused with the check's code.
    Files = {{UnicodeString::FromUtf8(WriteFile("a.txt", {'t', 'e', 'x', 't'})), nullptr}};
    EXPECT_FALSE(Controller->ExecuteAction(102, nullptr));
    EXPECT_LT(Controller->GetLastResult(), 0);
    EXPECT_EQ(Store->CountFiles(), Base + 1);
    // Up to 70 files; the 71st is refused.
    Files = {{UnicodeString::FromUtf8(WriteFile("b.png", Png)), nullptr}};
    while (Store->CountFiles() < 70)
        ASSERT_TRUE(Controller->ExecuteAction(102, nullptr));
    EXPECT_FALSE(Controller->ExecuteAction(102, nullptr));
    EXPECT_EQ(Controller->GetLastResult(), -996);
    EXPECT_EQ(Store->CountFiles(), 70u);
}

// 40 MB stored, 40 MB more pass the container's size; a selected stored file takes a new picture in its place.
TEST_F(FilesControllerTest, TheContainersSizeLimitsNewPictures) {
    const std::vector<uint8_t> Png = picturesamples::EncodePng(2, 2);
    Files = {{UnicodeString::FromUtf8(WriteFile("big1.png", Png, 40u << 20)), nullptr}};
    ASSERT_TRUE(Controller->ExecuteAction(102, nullptr));
    Files = {{UnicodeString::FromUtf8(WriteFile("big2.png", Png, 40u << 20)), nullptr}};
    EXPECT_FALSE(Controller->ExecuteAction(102, nullptr));
    EXPECT_EQ(Controller->GetLastResult(), -997);
    EXPECT_EQ(Store->CountFiles(), Base + 1);
}

TEST_F(FilesControllerTest, ClearingTheFontResetsItsValues) {
    Font->SetPropValue(u"FontFileName", UnicodeString(u"Font1"));
    Font->SetPropValue(u"Version", uint32_t{0x305});
    Font->SetPropValue(u"Filesize", uint32_t{5000});
    ASSERT_TRUE(Controller->ExecuteAction(103, nullptr));
    EXPECT_EQ(FontText(u"FontFileName"), u"(None)");
    EXPECT_EQ(FontNumber(u"Version"), 0u);
    EXPECT_EQ(FontNumber(u"Filesize"), 0u);
}

} // namespace filescontrollertests
