// The batch mode: the DSP report of a project's consoles (/dsp-dump), written as text to a file or standard output.
#pragma once

#include "CommandLine.h"

#include "VAQPXData/Intf/FitterIntf.h"

#include <string>

namespace Plexor_ns {

// The source of the consoles and their reports; null (the default): a project has none.
void SetDSPFittingReport(Pxd_ns::IDSPFittingReport* Report) noexcept;
Pxd_ns::IDSPFittingReport* GetDSPFittingReport() noexcept;

// The report text of one console: "[<device label>]", the snapshot's fields ("name<TAB>value"), then
// each table: its name, its column names and its rows, tab-separated, one line each. Tabs and line
// breaks inside a text become blanks.
std::string FormatDSPReport(const UnicodeString& DeviceLabel, const Pxd_ns::TDSPReportSnapshot& Snapshot);

// Checks the batch command before anything starts: empty when it can run, else the message.
UnicodeString CheckBatchCommand(const TStartCommand& Command);

// Runs the batch command (after CheckBatchCommand): opens the project without a window, brings
// the DSP fitting of each console up to date and writes the reports. Answers the exit code: 0, or
// 1 with a message on standard error.
int RunBatch(const TStartCommand& Command);

} // namespace Plexor_ns
