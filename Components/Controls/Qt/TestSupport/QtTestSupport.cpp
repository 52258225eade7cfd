// The Qt tests' pinned look and screenshots.
#include "Components/Controls/Qt/TestSupport/QtTestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QPixmap>
#include <QWidget>

namespace qttest {

void PinTestLook() {
    QApplication::setStyle(QStringLiteral("Fusion"));
    QFont Font(QStringLiteral("DejaVu Sans"));
    Font.setPixelSize(FormFontPixelSize);
    Font.setStyleHint(QFont::SansSerif);
    QApplication::setFont(Font);
}

QString ScreenshotFolder() {
    return QStringLiteral(VAQ_SCREENSHOT_DIR);
}

QString SaveScreenshot(QWidget& Widget, const QString& Name) {
    QDir Folder(ScreenshotFolder());
    if (!Folder.mkpath(QStringLiteral(".")))
        return QString();
    const QString Path = Folder.filePath(Name + QStringLiteral(".png"));
    return Widget.grab().save(Path, "PNG") ? Path : QString();
}

} // namespace qttest
