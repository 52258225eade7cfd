// The fuzz target of the DSP function table: any text as "DSPResource.ini" gives a table whose records sit under their
// own keys with at most 32 default processings.
#include "VAQDSPData/DSPFunctions.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    using Dspfunctions_ns::TDSPFunctionsInfo;
    TDSPFunctionsInfo::ReadIniText(std::string_view(reinterpret_cast<const char*>(Data), Size));
    for (const Dspfunctions_ns::TDSPFunctionPtr& Function : TDSPFunctionsInfo::GetFunctions()) {
        const uint32_t Key =
            (static_cast<uint32_t>(Function->DSPMask) << 16) + static_cast<uint32_t>(Function->FunctionID);
        if (TDSPFunctionsInfo::FindFunction(Function->FunctionID, Function->DSPMask) != Function ||
            Function->GetKey() != Key || Function->DefaultProcCount < 0 || Function->DefaultProcCount > 32) {
            std::abort();
        }
        TDSPFunctionsInfo::GetFunctionLabel(Function->FunctionID, Function->DSPMask);
        TDSPFunctionsInfo::FindFunctionID(Function->Name, Function->DSPMask);
    }
    TDSPFunctionsInfo::Clear();
    return 0;
}
