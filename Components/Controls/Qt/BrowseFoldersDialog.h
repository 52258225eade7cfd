// TBrowseFoldersDialog: lets the user pick a folder, opened at the current one; the chosen path and its display name
// come back.
#pragma once

#include "Components/Controls/Core/BrowseFoldersRules.h"
#include "Platform/UnicodeString.h"

#include <functional>
#include <optional>

class QWidget;

namespace Vaqdialogs_ns {

// What the browser is asked to show.
struct TBrowseRequest {
    UnicodeString Folder; // where it opens (the preselection)
    UnicodeString Title;
    UnicodeString RootPath;
    uint32_t Flags = 0;
    bool OnlyDirs = true;
    QWidget* Parent = nullptr;
};

class TBrowseFoldersDialog {
public:
    // Answers the chosen path, or none when the user cancels. The default shows a directory dialog.
    using TChooser = std::function<std::optional<UnicodeString>(const TBrowseRequest& request)>;

    const UnicodeString& Folder() const { return FFolder; }
    // Stores the text without blanks around it.
    void SetFolder(const UnicodeString& folder);
    const UnicodeString& DisplayName() const { return FDisplayName; }
    tagTBrowseFoldersRoot Root() const { return FRoot; }
    void SetRoot(tagTBrowseFoldersRoot root) { FRoot = root; }
    TBrowseFoldersOptions Options() const { return FOptions; }
    void SetOptions(TBrowseFoldersOptions options) { FOptions = options; }
    const UnicodeString& Title() const { return FTitle; }
    void SetTitle(const UnicodeString& title) { FTitle = title; }

    // True when a folder was chosen: Folder and DisplayName then hold it. False when the user cancels or the root
    // has no folder on this system (logged); Folder stays as it was.
    bool Execute();
    bool Execute(QWidget* parent);

    // Replaces the dialog (tests); none restores it.
    TChooser Chooser;

private:
    UnicodeString FFolder;
    UnicodeString FDisplayName;
    tagTBrowseFoldersRoot FRoot = bfrDesktop;
    TBrowseFoldersOptions FOptions = BrowseOptions({bffReturnOnlyDirs});
    UnicodeString FTitle;
};

} // namespace Vaqdialogs_ns
