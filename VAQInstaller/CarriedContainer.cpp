// The container the program carries: the bytes generated at build time from the installer configuration in the source
// tree.
#include "VAQInstaller/InstallerDB.h"

#include "VAQInstaller/CarriedContainerData.h"

namespace Inst_ns {

TCarriedContainer BuiltInContainer() noexcept {
    return {kCarriedContainer, sizeof kCarriedContainer};
}

} // namespace Inst_ns
