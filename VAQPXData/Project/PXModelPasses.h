// The model's passes over the data layer's own: validation, data fix, reference system and id localising, the one
// object of the process that the program's start sets as the model's passes; the file databases' stream analysis.
#pragma once

#include "VAQPXData/Global/FileDB.h"
#include "VAQPXData/Intf/ModelPorts.h"

namespace Pxd_ns {

// Runs each pass of the data layer over the object in the write state: validation
// (TBlockFilterDataValidator: the number of invalid values found, one more when the walk itself
// failed, with their report lines), data fix (TBlockFilterDataFix: every correction as a message
// with the class of the object that held the value), id localising (TBlockFilterIDLocalizer) and
// the reference system (TBlockFilterRefSystem with the pass flag: providers announce themselves
// again and id-path references resolve again).
class TPXModelPasses final : public IPXModelPasses {
public:
    uint32_t Validate(const char16_t* RootName, Bo_ns::IBlockObject* Object, UnicodeString& Text) override;
    uint32_t FixData(const char16_t* RootName, Bo_ns::IBlockObject* Object, bool& Ran,
                     std::vector<TPXResultMessage>& Messages, UnicodeString& Text) override;
    void LocalizeIDs(const char16_t* RootName, Bo_ns::IBlockObject* Object, bool Flag) override;
    int16_t ResolveReferences(const char16_t* RootName, Bo_ns::IBlockObject* Object) override;
};

// The process's passes, for the program's start to set.
IPXModelPasses* GetProcessModelPasses() noexcept;

// The file databases' stream analysis over the data layer's analysis pass (TAnalyseFilter): the
// blocks, the 8-bit and 32-bit values, the bytes of streams and of the other value objects.
bool AnalyseFileDBStream(Bo_ns::IBlockObject* Root, const char16_t* RootName, Filedb::TFileDBStreamCounts& Counts);

} // namespace Pxd_ns
