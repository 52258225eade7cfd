// File dialogs without a toolkit: the dialog's interface, the table of file kinds, PrepareFileDialog, the conversion
// of a "label|pattern|..." filter into name filters, the factory the window layer installs and a scripted double.
#pragma once

#include "Platform/UnicodeString.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Vaqforms_ns {

enum class TFileDialogKind : uint8_t { Open, Save, Folder };

// Options of a file dialog: the bits of the window layer's option set, as the dialogs service passes them on.
enum : uint32_t {
    fdoOverwritePrompt = 1u << 1,
    fdoHideReadOnly = 1u << 2,
    fdoPathMustExist = 1u << 8,
    fdoFileMustExist = 1u << 9,
    fdoNoReadOnlyReturn = 1u << 12,
    fdoEnableSizing = 1u << 19,
};
// The main window's open and save dialogs.
constexpr uint32_t OpenDialogOptions = fdoHideReadOnly | fdoPathMustExist | fdoFileMustExist | fdoEnableSizing;
constexpr uint32_t SaveDialogOptions =
    fdoOverwritePrompt | fdoHideReadOnly | fdoPathMustExist | fdoNoReadOnlyReturn | fdoEnableSizing;

// A file dialog: what it shows and, after Execute answered true, the chosen name and filter.
class IVAQFileDialog {
public:
    explicit IVAQFileDialog(TFileDialogKind Kind) : FKind(Kind) {}
    virtual ~IVAQFileDialog() = default;
    IVAQFileDialog(const IVAQFileDialog&) = delete;
    IVAQFileDialog& operator=(const IVAQFileDialog&) = delete;

    TFileDialogKind Kind() const noexcept { return FKind; }

    UnicodeString Filter;     // "label|pattern|label|pattern..."
    int32_t FilterIndex = 1;  // 1-based pair of the filter
    UnicodeString DefaultExt; // with or without its period; "" or ".*" adds none
    UnicodeString FileName;
    UnicodeString InitialDir;
    UnicodeString Title;
    uint32_t Options = 0;

    // Shows the dialog modally; true when the user confirmed, then FileName and FilterIndex hold the choice.
    virtual bool Execute() = 0;

private:
    TFileDialogKind FKind;
};

// One row of the file-dialog table: the filters of an open and of a save dialog, the default extension, and the
// four-character tag of the file kind.
struct TFileDialogRow {
    const char16_t* Tag;
    const char16_t* OpenFilter;
    const char16_t* SaveFilter;
    const char16_t* DefaultExt;
};

constexpr int FileKindCount = 25;
// The row of the file kind; a kind outside 0-24 takes row 0 and logs a line.
const TFileDialogRow& FileDialogRow(int32_t FileKind);

// True when the last path component of the name holds a '.' after its first character.
bool HasExtension(const UnicodeString& Name);

// Sets filter, default extension and file name of the dialog from the file kind's row: a name without extension
// gets the default extension; an open dialog takes the open filter, any other the save filter.
void PrepareFileDialog(IVAQFileDialog& Dialog, int32_t FileKind, const UnicodeString& Name);

// One label and its pattern; a lone trailing label has an empty pattern.
struct TFilterPair {
    UnicodeString Label;
    UnicodeString Pattern;
};
// The pairs of a "label|pattern|..." filter, taken from the left; an empty filter has none.
std::vector<TFilterPair> SplitFilter(const UnicodeString& Filter);
// The name filters a dialog lists, one per pair: "label" when the label already ends in "(pattern)", else
// "label (pattern)", a label without pattern "label (*)". Patterns separated by ';' stay as they are.
std::vector<UnicodeString> NameFilters(const UnicodeString& Filter);
// The 1-based index of the name filter in the list, 0 when it is not there.
int32_t NameFilterIndex(const std::vector<UnicodeString>& Filters, const UnicodeString& Chosen);
// The suffix a dialog appends to a name typed without one: the default extension without its period; none for ""
// and ".*" (nor for any extension holding a wildcard).
UnicodeString DefaultSuffix(const UnicodeString& DefaultExt);

// Makes the file dialogs; the window layer installs its own, tests a scripted one. Without one, MakeFileDialog
// answers a dialog that never confirms.
using TFileDialogFactory = std::function<std::unique_ptr<IVAQFileDialog>(TFileDialogKind Kind)>;
TFileDialogFactory SetFileDialogFactory(TFileDialogFactory Factory);
std::unique_ptr<IVAQFileDialog> MakeFileDialog(TFileDialogKind Kind);

// A file dialog for tests: records what it was given at each Execute and answers the name and index it is told.
class TVAQScriptedFileDialog : public IVAQFileDialog {
public:
    struct TGiven {
        TFileDialogKind Kind;
        UnicodeString Filter;
        int32_t FilterIndex;
        UnicodeString DefaultExt;
        UnicodeString FileName;
        UnicodeString InitialDir;
        UnicodeString Title;
        uint32_t Options;
    };
    struct TScript {
        bool Confirm = true;
        UnicodeString FileName;
        int32_t FilterIndex = 1;
        std::vector<TGiven> Given;
    };

    TVAQScriptedFileDialog(TFileDialogKind Kind, std::shared_ptr<TScript> Script)
        : IVAQFileDialog(Kind), FScript(std::move(Script)) {}
    bool Execute() override;

private:
    std::shared_ptr<TScript> FScript;
};

} // namespace Vaqforms_ns
