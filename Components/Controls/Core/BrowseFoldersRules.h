// The folder browser's options, roots and their tables without a toolkit: the flag word of the chosen options and
// the place each root opens at.
#pragma once

#include <cstdint>
#include <initializer_list>

namespace Vaqdialogs_ns {

enum tagTBrowseFoldersRoot : uint8_t {
    bfrRecycleBin = 0,
    bfrControlPanel = 1,
    bfrDesktop = 2,
    bfrDesktopDir = 3,
    bfrDrives = 4,
    bfrFonts = 5,
    bfrNetHood = 6,
    bfrNetwork = 7,
    bfrPersonal = 8,
    bfrPrinters = 9,
    bfrPrograms = 10,
    bfrRecent = 11,
    bfrSendTo = 12,
    bfrStartMenu = 13,
    bfrStartUp = 14,
    bfrTemplates = 15,
};
constexpr int kBrowseRootCount = 16;

enum tagTBrowseFoldersFlag : uint8_t {
    bffBrowseForComputer = 0,
    bffBrowseForPrinter = 1,
    bffDontGoBelowDomain = 2,
    bffReturnsAncestors = 3,
    bffReturnOnlyDirs = 4,
    bffEditBox = 5,
    bffStatusText = 6,
    bffNewDialogStyle = 7,
};
constexpr int kBrowseFlagCount = 8;

// A set of options: bit n stands for the option of value n.
using TBrowseFoldersOptions = uint8_t;
constexpr TBrowseFoldersOptions BrowseOptions(std::initializer_list<tagTBrowseFoldersFlag> flags) {
    TBrowseFoldersOptions set = 0;
    for (tagTBrowseFoldersFlag f : flags)
        set = static_cast<TBrowseFoldersOptions>(set | (1u << f));
    return set;
}

// The shell's browse flag of one option, and the flags of a set combined.
uint32_t BrowseFlag(tagTBrowseFoldersFlag flag);
uint32_t BrowseFlags(TBrowseFoldersOptions options);
// The shell folder number a root names.
int32_t RootFolderId(tagTBrowseFoldersRoot root);

// Where the browser opens for a root on this system; rpNone for the shell's virtual folders, which have no place here.
enum class TBrowseRootPlace : uint8_t { rpFileSystem, rpDesktop, rpDocuments, rpApplications, rpFonts, rpHome, rpNone };
TBrowseRootPlace RootPlace(tagTBrowseFoldersRoot root);
// The root's name as the source names it ("bfrRecycleBin"); "?" outside the table.
const char16_t* RootName(tagTBrowseFoldersRoot root);

} // namespace Vaqdialogs_ns
