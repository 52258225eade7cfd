// The binary32 fuzz target's root with a DSP fitting processor: the root with plug-ins followed by a processor whose
// strategies come from the stream (its DSP list is written, never read back).
#pragma once

#include "VAQData/Properties/VAQPropertyInfo.h"
#include "VAQPXData/Audio/FittingProcessor.h"
#include "fuzz/DSPFuzzTree.h"

#include <cstdint>

namespace fuzztree {

// Inputs whose selector has this bit read into the root with the processor.
inline bool SelectsFitter(uint8_t Selector) {
    return (Selector & 0x10) != 0;
}

class TFuzzFitterRoot : public TFuzzPluginRoot {
public:
    explicit TFuzzFitterRoot(IBlockObject* Parent = nullptr, uint32_t ID = 0x1234)
        : TFuzzPluginRoot(Parent, ID), Fitter((PropertiesOnce(), this)) {}
    int16_t DoIOObject(TBlockFilter* Filter) override {
        TFuzzPluginRoot::DoIOObject(Filter);
        IBlockObject* Child = &Fitter;
        Filter->DoIONamedBO(u"Fitter", Child, 0);
        return Filter->GetResult();
    }
    // A group run forced, the spread one used.
    void FillFitter() {
        Fitter.SetForcedStrategy(Pxd_ns::TFittingProcessor::stGroup);
        Fitter.SetUsedStrategy(Pxd_ns::TFittingProcessor::stSpread);
    }

    Pxd_ns::TFittingProcessor Fitter;

private:
    static void PropertiesOnce() {
        static const bool Done = (InitPropertyInfo(), true);
        (void)Done;
    }
};

} // namespace fuzztree
