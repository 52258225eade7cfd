// An id scheme for the tests, in a unit of its own: the scheme header and the id-path header cannot share one.
#include "VAQData/Identifiers/IDScheme.h"

namespace pxtest {

const Bo_ns::TObjectIDSchema* ConsoleSchema() {
    static const Bo_ns::TObjectIDSchema Schema(u"Console", 7, 1, 250, 0, u"(None)", 255, Bo_ns::iamKeep,
                                               &Bo_ns::ByteIDConverter(), nullptr);
    return &Schema;
}

} // namespace pxtest
