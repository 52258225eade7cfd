// The fuzz target of the project root: reads any bytes as a whole binary32 project file into a new root. The reader
// answers with a code and never throws; a root that took the data passes the model's own passes and then writes a
// file that reads back to the same bytes.
#include "fuzz/PXRootFuzz.h"

#include "VAQPXData/Project/PXModelPasses.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>

namespace {

// The project classes once per process: registering and dropping them for every input cost more than most reads.
const pxrootfuzz::TRootClasses& Classes() {
    static const pxrootfuzz::TRootClasses Kept;
    return Kept;
}

} // namespace

// libFuzzer sets up before the first input, so that its leak check of an input sees none of the set-up.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    (void)Classes();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    (void)Classes();
    Pxd_ns::TPXProject Root(nullptr, 3, nullptr);
    int16_t Code = Bo_ns::bfrFirstError;
    try {
        Code = pxrootfuzz::ReadFile(Root, Data, Size);
    } catch (const std::exception& Error) {
        std::fprintf(stderr, "the reader threw: %s\n", Error.what());
        std::abort();
    }
    if (Code < Bo_ns::bfrFirstError) {
        // What an open runs over a root that was read: references, validation and, when it finds
        // something, the data fix, then id localising.
        Pxd_ns::IPXModelPasses& Passes = *Pxd_ns::GetProcessModelPasses();
        Bo_ns::IBlockObject* Tree = static_cast<Pxd_ns::TPXObject*>(&Root);
        Passes.ResolveReferences(u"Project", Tree);
        UnicodeString Text;
        if (Passes.Validate(u"Project", Tree, Text) != 0) {
            bool Ran = false;
            std::vector<Pxd_ns::TPXResultMessage> Messages;
            Passes.FixData(u"Project", Tree, Ran, Messages, Text);
        }
        Passes.LocalizeIDs(u"PXObject", Tree, false);
        const std::vector<uint8_t> Written = pxrootfuzz::WriteFile(Root);
        Pxd_ns::TPXProject Again(nullptr, 3, nullptr);
        if (pxrootfuzz::ReadFile(Again, Written.data(), Written.size()) >= Bo_ns::bfrFirstError ||
            pxrootfuzz::WriteFile(Again) != Written) {
            std::fprintf(stderr, "a root that was read does not round-trip\n");
            std::abort();
        }
    }
    return 0;
}
