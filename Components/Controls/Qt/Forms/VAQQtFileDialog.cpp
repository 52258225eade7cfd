// The file dialog on Qt and the dialogs service's open dialog through the window layer's file dialogs.
#include "Components/Controls/Qt/Forms/VAQQtFileDialog.h"

#include "Components/Controls/Qt/Forms/VAQQtText.h"
#include "Shared/Services/VAQServiceDialogs.h"

#include <QFileDialog>
#include <QTimer>

namespace Vaqforms_ns {

namespace {

std::function<void(QFileDialog&)>& ShownHook() {
    static std::function<void(QFileDialog&)> Hook; // main thread only
    return Hook;
}

} // namespace

void TVAQQtFileDialog::SetShownHook(std::function<void(QFileDialog& Dialog)> Hook) {
    ShownHook() = std::move(Hook);
}

bool TVAQQtFileDialog::Execute() {
    QFileDialog Dialog;
    Dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    if (!Title.empty())
        Dialog.setWindowTitle(ToQString(Title));
    switch (Kind()) {
    case TFileDialogKind::Open:
        Dialog.setAcceptMode(QFileDialog::AcceptOpen);
        Dialog.setFileMode((Options & fdoFileMustExist) ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
        break;
    case TFileDialogKind::Save:
        Dialog.setAcceptMode(QFileDialog::AcceptSave);
        Dialog.setFileMode(QFileDialog::AnyFile);
        Dialog.setOption(QFileDialog::DontConfirmOverwrite, !(Options & fdoOverwritePrompt));
        break;
    case TFileDialogKind::Folder:
        Dialog.setAcceptMode(QFileDialog::AcceptOpen);
        Dialog.setFileMode(QFileDialog::Directory);
        Dialog.setOption(QFileDialog::ShowDirsOnly, true);
        break;
    }
    Dialog.setOption(QFileDialog::ReadOnly, false);
    const std::vector<UnicodeString> Filters = NameFilters(Filter);
    if (Kind() != TFileDialogKind::Folder && !Filters.empty()) {
        QStringList List;
        for (const UnicodeString& F : Filters)
            List << ToQString(F);
        Dialog.setNameFilters(List);
        const int32_t Index = FilterIndex >= 1 && FilterIndex <= static_cast<int32_t>(List.size()) ? FilterIndex : 1;
        Dialog.selectNameFilter(List[Index - 1]);
    }
    Dialog.setDefaultSuffix(ToQString(DefaultSuffix(DefaultExt)));
    if (!InitialDir.empty())
        Dialog.setDirectory(ToQString(InitialDir));
    if (!FileName.empty())
        Dialog.selectFile(ToQString(FileName));
    if (const std::function<void(QFileDialog&)> Hook = ShownHook())
        QTimer::singleShot(0, &Dialog, [Hook, &Dialog] { Hook(Dialog); });
    if (Dialog.exec() != QDialog::Accepted)
        return false;
    const QStringList Chosen = Dialog.selectedFiles();
    if (Chosen.isEmpty())
        return false;
    FileName = FromQString(Chosen.first());
    if (!Filters.empty())
        FilterIndex = std::max<int32_t>(NameFilterIndex(Filters, FromQString(Dialog.selectedNameFilter())), 1);
    return true;
}

TFileDialogFactory QtFileDialogFactory() {
    return [](TFileDialogKind Kind) { return std::make_unique<TVAQQtFileDialog>(Kind); };
}

bool RunOpenDialogRequest(Vaqsvc_dialogs::TOpenDialogRequest& Request) {
    std::unique_ptr<IVAQFileDialog> Dialog = MakeFileDialog(TFileDialogKind::Open);
    Dialog->Filter = Request.filter;
    Dialog->FilterIndex = Request.filterIndex;
    Dialog->FileName = Request.fileName;
    Dialog->DefaultExt = Request.defaultExtension;
    Dialog->Title = Request.title;
    Dialog->Options = Request.options;
    if (!Dialog->Execute())
        return false;
    Request.fileName = Dialog->FileName;
    Request.filterIndex = Dialog->FilterIndex;
    return true;
}

} // namespace Vaqforms_ns
