// The report of a console's DSP fitting as a plain snapshot: the run's figures, every DSP with its accounts and placed
// blocks, and the blocks left unplaced; the batch report and the fitting view lay it out.
#pragma once

#include "VAQPXData/Intf/FitterIntf.h"

namespace Pxd_ns {

class TFittingProcessor;

// Fields "Fitted", "Load", "UsedStrategy", "TotalTicks", "TotalMemory"; tables "DSPs" (per DSP its
// capacity, used and free accounts and last rating), "Placed" (the tree lines of each DSP's blocks in
// placing order with their placing numbers) and "Unplaced" (the tree lines of the blocks not placed).
TDSPReportSnapshot MakeFittingReport(TFittingProcessor& Processor);

} // namespace Pxd_ns
