// The audio objects of the project-object fuzz target and its seed writer: a root that holds a plug-in, channel
// defaults, faders with layers and downmixes, made outside any device.
#pragma once

#include "VAQDSPData/DSPPluginIDs.h"
#include "VAQPXData/Audio/DSPPlugin.h"
#include "VAQPXData/Audio/Downmix.h"
#include "VAQPXData/Audio/Fader.h"
#include "VAQPXData/Audio/Layer.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Base/PXObjectVec.h"
#include "VAQPXData/Project/PXClassCreators.h"

#include <cstdint>

namespace pxfuzz {

using namespace Bo_ns;
using namespace Pxd_ns;

// Registers the project classes once for the run (their creators make the layers and plug-ins) and takes them
// out again when the run ends.
inline void RegisterPXAudioFuzzClasses() {
    struct TRegistration {
        TRegistration() { RegisterProjectClasses(); }
        ~TRegistration() { UnregisterProjectClasses(); }
        TRegistration(const TRegistration&) = delete;
        TRegistration& operator=(const TRegistration&) = delete;
    };
    static TRegistration Registration;
}

class TAudioFuzzRoot : public TPXObject {
public:
    TAudioFuzzRoot() : TPXObject(nullptr, 1, false, 0) {
        Plugin = new TDSPPlugin(this);
        Defaults = new TDSPPluginVec(&DSPPluginChannelDefaultClassID(), this, 15, u"Vector", 0);
        Faders = new TPXObjectVec(FindPXClassID("TFader"), this, 8, u"Fader", 0);
        Downmixes = new TPXObjectVec(FindPXClassID("TDownmix"), this, 23, u"Downmix", 0x80);
    }
    int16_t DoIOObject(TBlockFilter* Filter) override {
        IBlockObject* Child = Plugin;
        Filter->DoIONamedBO(u"Plugin", Child, 0);
        Child = Defaults;
        Filter->DoIONamedBO(u"&Defaults", Child, 15);
        Child = Faders;
        Filter->DoIONamedBO(u"&Faders", Child, 8);
        Child = Downmixes;
        Filter->DoIONamedBO(u"&Downmixes", Child, 23);
        return Filter->GetResult();
    }
    // An EQ, two channel defaults, a fader with three layers and a downmix.
    void Fill() {
        Plugin->SetPluginType(10, 1);
        Plugin->SetParmWord(0, 0x1FE483E8);
        for (uint16_t Type : {3, 10})
            if (auto* Default = dynamic_cast<IDSPPlugin*>(Defaults->Add(InvalidIndex)))
                Default->SetPluginType(Type, 2);
        if (auto* Fader = dynamic_cast<TFader*>(Faders->Add(InvalidIndex))) {
            Fader->SetLabel(u"F1");
            Fader->SetMixer(1);
            for (uint32_t ID : {0u, 2u, 3u}) {
                IBlockObject* Layer = Fader->GetLayers()->Add(InvalidIndex);
                Layer->SetID(ID, 0);
                if (auto* Layered = dynamic_cast<ILayer*>(Layer))
                    for (unsigned char Type : {10, 22})
                        Layered->GetDSPPluginIDs()->Insert(InvalidIndex, Vaqdspinfo_ns::TDSPPluginID(Type));
            }
        }
        if (auto* Downmix = dynamic_cast<TDownmix*>(Downmixes->Add(InvalidIndex)))
            Downmix->SetLabel(u"DM");
    }

    TDSPPlugin* Plugin;
    TDSPPluginVec* Defaults;
    TPXObjectVec* Faders;
    TPXObjectVec* Downmixes;
};

} // namespace pxfuzz
