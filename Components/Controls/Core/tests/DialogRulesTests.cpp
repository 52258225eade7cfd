// Tests of the common dialogs' rules: the about window's version lines and revision letter, the program facts read
// from version data, and the folder browser's flag word and roots.
#include "Components/Controls/Core/AboutTexts.h"
#include "Components/Controls/Core/BrowseFoldersRules.h"
#include "VAQUtil/VAQVersionData.h"

#include <gtest/gtest.h>

#include <vector>

namespace dialogrulestests {

namespace {

using namespace Vaqdialogs_ns;

constexpr uint32_t Packed(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    return a << 24 | b << 16 | c << 8 | d;
}

TEST(AboutTexts, VersionLinesAndRevisionLetters) {
    EXPECT_EQ(AboutVersionLine(Packed(10, 2, 0, 0), 0), u"Version: 10.2.0 ");
    EXPECT_EQ(AboutVersionLine(Packed(10, 2, 0, 0), Packed(1, 2, 3, 9)), u"Version: 10.2.0   (data spec. 1.2.3)");
    EXPECT_EQ(AboutVersionLine(0xFFFFFFFF, 0xFFFFFFFF), u"Version: 255.255.255   (data spec. 255.255.255)");
    EXPECT_EQ(SplashVersionLine(Packed(10, 2, 3, 7)), u"Version: 10.2.3");
    struct Case {
        uint32_t build;
        const char16_t* text;
    };
    const Case cases[] = {{0, u""}, {1, u"Rev. B"}, {3, u"Rev. D"}, {25, u"Rev. Z"}, {26, u""}, {255, u""}};
    for (const Case& c : cases)
        EXPECT_EQ(AboutRevisionText(Packed(10, 2, 0, c.build)), c.text) << c.build;
}

TEST(AboutTexts, FactsComeFromTheVersionData) {
    static constexpr Vaqutil_ns::TVersionString strings[] = {{u"ProductName", u"Console Editor"}};
    Vaqutil_ns::TVersionDataContent content;
    content.fileVersion = {10, 2, 3, 4};
    content.language = 0x0409;
    content.codePage = 0x04B0;
    content.strings = strings;
    std::vector<uint8_t> data(Vaqutil_ns::WriteVersionData(content, nullptr));
    Vaqutil_ns::WriteVersionData(content, data.data());
    const TProgramVersionFacts facts = ReadProgramVersionFacts(data);
    EXPECT_EQ(facts.Packed, Packed(10, 2, 3, 4));
    EXPECT_EQ(facts.ProductName, u"Console Editor");
    // Damaged or missing data: version 0 and no name, never a read outside.
    for (size_t cut : {size_t{0}, size_t{7}, data.size() / 2}) {
        const std::vector<uint8_t> part(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(cut));
        const TProgramVersionFacts none = ReadProgramVersionFacts(part);
        EXPECT_EQ(none.Packed, 0u) << cut;
    }
}

TEST(BrowseFoldersRules, OptionsGiveTheShellFlags) {
    EXPECT_EQ(BrowseFlags(BrowseOptions({bffReturnOnlyDirs, bffEditBox})), 0x11u);
    const uint32_t expected[kBrowseFlagCount] = {0x1000, 0x2000, 0x2, 0x8, 0x1, 0x10, 0x4, 0x40};
    uint32_t all = 0;
    for (int i = 0; i < kBrowseFlagCount; ++i) {
        const auto flag = static_cast<tagTBrowseFoldersFlag>(i);
        EXPECT_EQ(BrowseFlag(flag), expected[i]) << i;
        EXPECT_EQ(BrowseFlags(BrowseOptions({flag})), expected[i]) << i;
        all |= expected[i];
    }
    EXPECT_EQ(BrowseFlags(0xFF), all);
    EXPECT_EQ(BrowseFlags(0), 0u);
}

TEST(BrowseFoldersRules, RootsNameTheirShellFolderAndPlace) {
    using P = TBrowseRootPlace;
    struct Case {
        tagTBrowseFoldersRoot root;
        int32_t folderId;
        P place;
    };
    const Case cases[] = {
        {bfrRecycleBin, 10, P::rpNone},    {bfrControlPanel, 3, P::rpNone},     {bfrDesktop, 0, P::rpFileSystem},
        {bfrDesktopDir, 16, P::rpDesktop}, {bfrDrives, 17, P::rpFileSystem},    {bfrFonts, 20, P::rpFonts},
        {bfrNetHood, 19, P::rpNone},       {bfrNetwork, 18, P::rpNone},         {bfrPersonal, 5, P::rpDocuments},
        {bfrPrinters, 4, P::rpNone},       {bfrPrograms, 2, P::rpApplications}, {bfrRecent, 8, P::rpHome},
        {bfrSendTo, 9, P::rpNone},         {bfrStartMenu, 11, P::rpNone},       {bfrStartUp, 7, P::rpNone},
        {bfrTemplates, 21, P::rpHome}};
    for (const Case& c : cases) {
        EXPECT_EQ(RootFolderId(c.root), c.folderId) << int(c.root);
        EXPECT_EQ(RootPlace(c.root), c.place) << int(c.root);
    }
    EXPECT_EQ(RootPlace(static_cast<tagTBrowseFoldersRoot>(16)), P::rpNone);
    EXPECT_EQ(UnicodeString(RootName(bfrStartUp)), u"bfrStartUp");
}

} // namespace

} // namespace dialogrulestests
