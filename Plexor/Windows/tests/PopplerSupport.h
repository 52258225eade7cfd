// The output of a poppler tool ("pdfinfo", "pdftotext") run on a PDF file; empty when it fails or takes over 20 s.
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace printtest {

inline QString Poppler(const QString& Program, const QStringList& Arguments) {
    QProcess Run;
    Run.start(Program, Arguments);
    if (!Run.waitForFinished(20000) || Run.exitCode() != 0)
        return {};
    return QString::fromUtf8(Run.readAllStandardOutput());
}

} // namespace printtest
