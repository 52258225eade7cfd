// The screens of QGuiApplication.
#include "Components/Controls/Qt/Forms/VAQQtScreens.h"

#include <QGuiApplication>
#include <QScreen>

namespace Vaqforms_ns {

int TVAQQtScreens::Count() const {
    return static_cast<int>(QGuiApplication::screens().size());
}

Platform::TRect TVAQQtScreens::Rect(int Index) const {
    const QList<QScreen*> Screens = QGuiApplication::screens();
    if (Index < 0 || Index >= Screens.size())
        return {};
    const QRect R = Screens[Index]->geometry();
    return Platform::TRect{R.left(), R.top(), R.left() + R.width(), R.top() + R.height()};
}

int TVAQQtScreens::PrimaryIndex() const {
    const int Index = static_cast<int>(QGuiApplication::screens().indexOf(QGuiApplication::primaryScreen()));
    return Index < 0 ? 0 : Index;
}

int TVAQQtScreens::PixelsPerInch() const {
    const QScreen* Primary = QGuiApplication::primaryScreen();
    return Primary ? qRound(Primary->logicalDotsPerInch()) : 96;
}

} // namespace Vaqforms_ns
