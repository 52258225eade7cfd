// Build step: imports an installer configuration and writes it as an install container file.
#include "VAQInstaller/InstallerDB.h"

#include <cstdio>
#include <exception>

namespace Inst_ns {
// The tool itself carries nothing.
TCarriedContainer BuiltInContainer() noexcept {
    return {};
}
} // namespace Inst_ns

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <configuration.xml> <container.ist>\n", argv[0]);
        return 2;
    }
    try {
        Inst_ns::TVAQInstallerDB db;
        db.ImportConfig(UnicodeString::FromUtf8(argv[1]));
        Platform::TMemoryStream stream;
        db.SaveToStream(stream, true);
        stream.SaveToFile(std::string(argv[2]));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
