// TAboutForm and TAboutDlg: the about window with the program's title, version, build time, support link and the
// installed companion components.
#pragma once

#include "Platform/UnicodeString.h"

#include <QDialog>

#include <cstdint>
#include <functional>

class QLabel;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class QUrl;

namespace Vaqapp {
class IVAQAppService;
}

namespace Vaqdialogs_ns {

// The maker's support page the about window links to.
constexpr char16_t kAboutSupportAddress[] = u"https://www.example.com/vaq/support";

class TAboutForm : public QDialog {
public:
    // Opens an address outside the program; answers whether it did.
    using TUrlOpener = std::function<bool(const QUrl& url)>;

    // Reads the program's version and asks the installer service (started if needed) for the components; the service
    // is given back when the window closes.
    TAboutForm(QWidget* owner, const UnicodeString& buildDate, const UnicodeString& buildTime,
               const UnicodeString& info, uint32_t dataSpecVersion);
    ~TAboutForm() override;

    QTabWidget* PageControl1() const { return FPageControl1; }
    QWidget* TabSheet1() const { return FTabSheet1; }
    QWidget* TabSheet3() const { return FTabSheet3; }
    bool ComponentsTabVisible() const;
    QLabel* ImgMainIcon() const { return FImgMainIcon; }
    QLabel* LabelTitle() const { return FLabelTitle; }
    QLabel* LabelVersion() const { return FLabelVersion; }
    QLabel* LabelInfo() const { return FLabelInfo; }
    QLabel* LabelTimestamp() const { return FLabelTimestamp; }
    QLabel* Label1() const { return FLabel1; }
    QTreeWidget* LvComponents() const { return FLvComponents; }
    QPushButton* Button1() const { return FButton1; }
    bool HoldsInstallerService() const { return FInstaller != nullptr; }

    // The support link: opened only as an https address.
    void Label1Click();
    // Opens the folder of the selected component's location when it is an existing folder; nothing is run.
    void LvComponentsDblClick();

    // Replaces the opener (tests); the default hands the address to the desktop.
    TUrlOpener UrlOpener;

    void done(int result) override;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void FillComponents();
    void ReleaseInstaller();

    QTabWidget* FPageControl1;
    QWidget* FTabSheet1;
    QWidget* FTabSheet3;
    QLabel* FImgMainIcon;
    QLabel* FLabelTitle;
    QLabel* FLabelVersion;
    QLabel* FLabelInfo;
    QLabel* FLabelTimestamp;
    QLabel* FLabel1;
    QTreeWidget* FLvComponents;
    QPushButton* FButton1;
    Vaqapp::IVAQAppService* FInstaller = nullptr;
    UnicodeString FBuildDate;
    UnicodeString FBuildTime;
    UnicodeString FInfo;
};

// Shows the about window modally.
class TAboutDlg {
public:
    explicit TAboutDlg(QWidget* owner = nullptr) : FOwner(owner) {}
    // The window's result: 1 for Close.
    int Execute(const UnicodeString& buildDate, const UnicodeString& buildTime, const UnicodeString& info,
                uint32_t dataSpecVersion);

private:
    QWidget* FOwner;
};

} // namespace Vaqdialogs_ns
