// The binary32 fuzz target's root with DSP plug-ins: the shared fuzz root followed by three plug-ins whose ids and
// parameter words come from the stream.
#pragma once

#include "VAQDSPData/BaseDSPPlugin.h"
#include "fuzz/FuzzTree.h"

#include <cstdint>

namespace fuzztree {

// Inputs whose selector has this bit read into the root with plug-ins.
inline bool SelectsPlugins(uint8_t Selector) {
    return (Selector & 0x8) != 0;
}

class TFuzzPluginRoot : public TFuzzRoot {
public:
    static constexpr int PluginCount = 3;

    explicit TFuzzPluginRoot(IBlockObject* Parent = nullptr, uint32_t ID = 0x1234) : TFuzzRoot(Parent, ID) {
        for (auto*& Plugin : Plugins)
            Plugin = new Vaqdspinfo_ns::TBaseDSPPlugin(this);
    }
    int16_t DoIOObject(TBlockFilter* Filter) override {
        TFuzzRoot::DoIOObject(Filter);
        for (auto* Plugin : Plugins) {
            IBlockObject* Child = Plugin;
            Filter->DoIONamedBO(u"Plugin", Child, 0);
        }
        return Filter->GetResult();
    }
    // An EQ with a changed gain, a program bus of the second group and a four-word unit.
    void FillPlugins() {
        Plugins[0]->SetPluginType(10, 1);
        Plugins[0]->SetParm(4, -7);
        Plugins[1]->SetPluginType(3, 2);
        Plugins[1]->SetParm(0, 0x00A5);
        Plugins[2]->SetPluginType(35, 0);
        Plugins[2]->SetParm(2, -10, true);
    }
    // Every text of every plug-in: what a stream left must read only inside the words and the catalogue.
    size_t TextLength() {
        size_t Length = 0;
        for (auto* Plugin : Plugins) {
            Length += Plugin->GetText().size() + Plugin->GetParmsText().size();
            for (uint32_t I = 0; I < Plugin->GetParamCount(); ++I)
                Length += Plugin->GetParmText(I, true).size() + Plugin->GetBusMaskText(I).size();
        }
        return Length;
    }

    Vaqdspinfo_ns::TBaseDSPPlugin* Plugins[PluginCount];
};

} // namespace fuzztree
