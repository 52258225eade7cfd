// The folder browser on Qt: a directory dialog opened at the current folder.
#include "Components/Controls/Qt/BrowseFoldersDialog.h"

#include "VAQUtil/VAQInfoFormatter.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

namespace Vaqdialogs_ns {

namespace {

QString BrowseQString(const UnicodeString& s) {
    return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size()));
}

UnicodeString BrowseUString(const QString& s) {
    return UnicodeString(std::u16string_view(reinterpret_cast<const char16_t*>(s.utf16()), s.size()));
}

bool IsBrowseBlank(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

std::optional<QString> BrowseRootPath(TBrowseRootPlace place) {
    switch (place) {
    case TBrowseRootPlace::rpFileSystem:
        return QStringLiteral("/");
    case TBrowseRootPlace::rpDesktop:
        return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    case TBrowseRootPlace::rpDocuments:
        return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    case TBrowseRootPlace::rpApplications:
        return QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation);
    case TBrowseRootPlace::rpFonts:
        return QStandardPaths::writableLocation(QStandardPaths::FontsLocation);
    case TBrowseRootPlace::rpHome:
        return QDir::homePath();
    case TBrowseRootPlace::rpNone:
        break;
    }
    return std::nullopt;
}

std::optional<UnicodeString> BrowseWithDialog(const TBrowseRequest& request) {
    const QString folder = BrowseQString(request.Folder);
    const QString start = !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : BrowseQString(request.RootPath);
    QFileDialog dialog(request.Parent, BrowseQString(request.Title), start);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    if (request.OnlyDirs)
        dialog.setOption(QFileDialog::ShowDirsOnly, true);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return BrowseUString(dialog.selectedFiles().front());
}

} // namespace

void TBrowseFoldersDialog::SetFolder(const UnicodeString& folder) {
    size_t first = 0, last = folder.size();
    while (first < last && IsBrowseBlank(folder[first]))
        ++first;
    while (last > first && IsBrowseBlank(folder[last - 1]))
        --last;
    FFolder = UnicodeString(std::u16string_view(folder).substr(first, last - first));
}

bool TBrowseFoldersDialog::Execute() {
    return Execute(QApplication::activeWindow());
}

bool TBrowseFoldersDialog::Execute(QWidget* parent) {
    const std::optional<QString> rootPath = BrowseRootPath(RootPlace(FRoot));
    if (!rootPath) {
        VAQLog(Vaqinfo_ns::VAQ_CAT_GENERAL | Vaqinfo_ns::VAQ_LVL_WARN,
               u"TBrowseFoldersDialog::Execute - root %s has no folder on this system!",
               UnicodeString(RootName(FRoot)));
        return false;
    }
    TBrowseRequest request;
    request.Folder = FFolder;
    request.Title = FTitle;
    request.RootPath = BrowseUString(*rootPath);
    request.Flags = BrowseFlags(FOptions);
    request.OnlyDirs = (FOptions & (1u << bffReturnOnlyDirs)) != 0;
    request.Parent = parent;
    const std::optional<UnicodeString> chosen = Chooser ? Chooser(request) : BrowseWithDialog(request);
    if (!chosen || chosen->empty())
        return false;
    FFolder = *chosen;
    const QString path = QDir::cleanPath(BrowseQString(*chosen));
    const QString name = QFileInfo(path).fileName();
    FDisplayName = BrowseUString(name.isEmpty() ? path : name);
    return true;
}

} // namespace Vaqdialogs_ns
