// Test support of the Qt tests: the pinned look, screenshots for people, and running Qt's loop until a condition
// holds.
#pragma once

#include <QCoreApplication>
#include <QEventLoop>
#include <QString>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

class QWidget;

namespace qttest {

// The look every Qt test runs with, set by the tests' main: Qt's Fusion style, 96 dots per inch and the sans font
// of fonts-dejavu-core at pixel size 11 (LargeLabelPixelSize for large labels), so that pixels and text widths are
// the same on every machine. The program itself keeps Qt's default style.
constexpr int FormFontPixelSize = 11;
constexpr int LargeLabelPixelSize = 21;
void PinTestLook();

// Writes the widget as "<name>.png" into the screenshot folder of the build ("screenshots/" beside the tests'
// build output), made when missing; answers the file's path, empty when it could not be written. Screenshots are for
// people: tests compare pixels of known colour at known places, never whole images.
QString SaveScreenshot(QWidget& Widget, const QString& Name);
QString ScreenshotFolder();

// Handles Qt's events, waiting for more, until the condition holds; fails the test when 10 s pass
// without it.
inline bool ProcessUntil(const std::function<bool()>& done) {
    bool timedOut = false;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, [&] { timedOut = true; });
    limit.start(10000);
    while (!done()) {
        if (timedOut) {
            ADD_FAILURE() << "condition not reached in time";
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

} // namespace qttest
