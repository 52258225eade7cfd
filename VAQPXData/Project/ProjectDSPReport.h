// The DSP fitting report over the consoles of a project, as the batch mode writes it.
#pragma once

#include "VAQPXData/Intf/FitterIntf.h"

#include <memory>
#include <vector>

namespace Pxd_ns {

class TBaseDevice;

// Lists the project's consoles that carry a DSP fitting processor, in the project's order, and keeps the
// devices it left out (consoles without a processor, clones, devices of other makers) with the reason. The
// consoles it hands out stay valid until the next listing.
class TProjectDSPReport final : public IDSPFittingReport {
public:
    TProjectDSPReport();
    ~TProjectDSPReport();
    std::vector<IDSPFittingConsole*> ListConsoles(IPXProject* Project) override;
    std::vector<std::pair<UnicodeString, UnicodeString>> GetLeftOut() override { return FLeftOut; }

private:
    class TConsole;
    std::vector<std::unique_ptr<TConsole>> FConsoles;
    std::vector<std::pair<UnicodeString, UnicodeString>> FLeftOut;
};

} // namespace Pxd_ns
