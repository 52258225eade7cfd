// The folder browser's option and root tables.
#include "Components/Controls/Core/BrowseFoldersRules.h"

namespace Vaqdialogs_ns {

namespace {

constexpr uint32_t kBrowseFlagBits[kBrowseFlagCount] = {0x1000, 0x2000, 0x2, 0x8, 0x1, 0x10, 0x4, 0x40};

struct TBrowseRootRow {
    const char16_t* Name;
    int32_t FolderId;
    TBrowseRootPlace Place;
};

constexpr TBrowseRootRow kBrowseRoots[kBrowseRootCount] = {
    {u"bfrRecycleBin", 10, TBrowseRootPlace::rpNone},      {u"bfrControlPanel", 3, TBrowseRootPlace::rpNone},
    {u"bfrDesktop", 0, TBrowseRootPlace::rpFileSystem},    {u"bfrDesktopDir", 16, TBrowseRootPlace::rpDesktop},
    {u"bfrDrives", 17, TBrowseRootPlace::rpFileSystem},    {u"bfrFonts", 20, TBrowseRootPlace::rpFonts},
    {u"bfrNetHood", 19, TBrowseRootPlace::rpNone},         {u"bfrNetwork", 18, TBrowseRootPlace::rpNone},
    {u"bfrPersonal", 5, TBrowseRootPlace::rpDocuments},    {u"bfrPrinters", 4, TBrowseRootPlace::rpNone},
    {u"bfrPrograms", 2, TBrowseRootPlace::rpApplications}, {u"bfrRecent", 8, TBrowseRootPlace::rpHome},
    {u"bfrSendTo", 9, TBrowseRootPlace::rpNone},           {u"bfrStartMenu", 11, TBrowseRootPlace::rpNone},
    {u"bfrStartUp", 7, TBrowseRootPlace::rpNone},          {u"bfrTemplates", 21, TBrowseRootPlace::rpHome},
};

} // namespace

uint32_t BrowseFlag(tagTBrowseFoldersFlag flag) {
    return flag < kBrowseFlagCount ? kBrowseFlagBits[flag] : 0;
}

uint32_t BrowseFlags(TBrowseFoldersOptions options) {
    uint32_t flags = 0;
    for (int i = 0; i < kBrowseFlagCount; ++i)
        if (options & (1u << i))
            flags |= kBrowseFlagBits[i];
    return flags;
}

int32_t RootFolderId(tagTBrowseFoldersRoot root) {
    return root < kBrowseRootCount ? kBrowseRoots[root].FolderId : -1;
}

TBrowseRootPlace RootPlace(tagTBrowseFoldersRoot root) {
    return root < kBrowseRootCount ? kBrowseRoots[root].Place : TBrowseRootPlace::rpNone;
}

const char16_t* RootName(tagTBrowseFoldersRoot root) {
    return root < kBrowseRootCount ? kBrowseRoots[root].Name : u"?";
}

} // namespace Vaqdialogs_ns
