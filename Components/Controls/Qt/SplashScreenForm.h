// TSplashScreenForm: the start-up window with the program's picture, its version and the process progress monitor.
#pragma once

#include <QWidget>

#include <cstdint>
#include <optional>
#include <span>

class QLabel;

namespace Vaqinfo_ns {
class TProgressMonTreeFrm;
}

namespace Vaqdialogs_ns {

// The bytes of the splash picture; none when the program carries none. Tests install their own source; null restores
// the picture compiled into the program. Answers the source before.
using TSplashPictureSource = std::optional<std::span<const uint8_t>> (*)();
TSplashPictureSource SetSplashPictureSource(TSplashPictureSource source);

class TSplashScreenForm : public QWidget {
public:
    // Throws Platform::Exception when there is no picture at all; a picture that does not decode is logged and the
    // window goes on without it. Registers its monitor as the process progress monitor.
    explicit TSplashScreenForm(QWidget* owner = nullptr);
    // Gives the monitor back while it is still the registered one.
    ~TSplashScreenForm() override;

    QLabel* ScreenImageMain() const { return FScreenImageMain; }
    QLabel* LblVersion() const { return FLblVersion; }
    QLabel* LblDbgInfo() const { return FLblDbgInfo; }
    QLabel* LblAppVariant() const { return FLblAppVariant; }
    Vaqinfo_ns::TProgressMonTreeFrm* ProgMon() const { return FProgMon; }
    bool PictureLoaded() const { return FPictureLoaded; }

    void FormShow();
    void FormDeactivate();

protected:
    void showEvent(QShowEvent* e) override;
    bool event(QEvent* e) override;

private:
    QLabel* FScreenImageMain;
    QLabel* FLblVersion;
    QLabel* FLblDbgInfo;
    QLabel* FLblAppVariant;
    Vaqinfo_ns::TProgressMonTreeFrm* FProgMon;
    bool FPictureLoaded = false;
};

} // namespace Vaqdialogs_ns
