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

    QTabWidget* PageControl1() const { return pageControl1_; }
    QWidget* TabSheet1() const { return tabSheet1_; }
    QWidget* TabSheet3() const { return tabSheet3_; }
    bool ComponentsTabVisible() const;
    QLabel* ImgMainIcon() const { return imgMainIcon_; }
    QLabel* LabelTitle() const { return labelTitle_; }
    QLabel* LabelVersion() const { return labelVersion_; }
    QLabel* LabelInfo() const { return labelInfo_; }
    QLabel* LabelTimestamp() const { return labelTimestamp_; }
    QLabel* Label1() const { return label1_; }
    QTreeWidget* LvComponents() const { return lvComponents_; }
    QPushButton* Button1() const { return button1_; }
    bool HoldsInstallerService() const { return installer_ != nullptr; }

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

    QTabWidget* pageControl1_;
    QWidget* tabSheet1_;
    QWidget* tabSheet3_;
    QLabel* imgMainIcon_;
    QLabel* labelTitle_;
    QLabel* labelVersion_;
    QLabel* labelInfo_;
    QLabel* labelTimestamp_;
    QLabel* label1_;
    QTreeWidget* lvComponents_;
    QPushButton* button1_;
    Vaqapp::IVAQAppService* installer_ = nullptr;
    UnicodeString buildDate_;
    UnicodeString buildTime_;
    UnicodeString info_;
};

// Shows the about window modally.
class TAboutDlg {
public:
    explicit TAboutDlg(QWidget* owner = nullptr) : owner_(owner) {}
    // The window's result: 1 for Close.
    int Execute(const UnicodeString& buildDate, const UnicodeString& buildTime, const UnicodeString& info,
                uint32_t dataSpecVersion);

private:
    QWidget* owner_;
};

} // namespace Vaqdialogs_ns
