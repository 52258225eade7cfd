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

    QLabel* ScreenImageMain() const { return screenImageMain_; }
    QLabel* LblVersion() const { return lblVersion_; }
    QLabel* LblDbgInfo() const { return lblDbgInfo_; }
    QLabel* LblAppVariant() const { return lblAppVariant_; }
    Vaqinfo_ns::TProgressMonTreeFrm* ProgMon() const { return progMon_; }
    bool PictureLoaded() const { return pictureLoaded_; }

    void FormShow();
    void FormDeactivate();

protected:
    void showEvent(QShowEvent* e) override;
    bool event(QEvent* e) override;

private:
    QLabel* screenImageMain_;
    QLabel* lblVersion_;
    QLabel* lblDbgInfo_;
    QLabel* lblAppVariant_;
    Vaqinfo_ns::TProgressMonTreeFrm* progMon_;
    bool pictureLoaded_ = false;
};

} // namespace Vaqdialogs_ns
