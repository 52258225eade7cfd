// Test support of the Qt tests: running Qt's loop until a condition holds.
#pragma once

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace qttest {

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
