// The DSP fitting report over the consoles of a project, as the batch mode writes it.
#pragma once

#include "VAQPXData/Intf/FitterIntf.h"

#include <memory>
#include <vector>

namespace Pxd_ns {

class TBaseDevice;

// Lists the project's consoles that carry a DSP fitting processor, in the project's order. The consoles it
// hands out stay valid until the next listing.
class TProjectDSPReport final : public IDSPFittingReport {
public:
    TProjectDSPReport();
    ~TProjectDSPReport();
    std::vector<IDSPFittingConsole*> ListConsoles(IPXProject* Project) override;

private:
    class TConsole;
    std::vector<std::unique_ptr<TConsole>> FConsoles;
};

} // namespace Pxd_ns
