// The DSP frame, combined logics and channel snapshot types and positions of the project-object fuzz target and its
// seed writer, made outside any project, device or mixer.
#pragma once

#include "VAQPXData/Audio/CombinedLogic.h"
#include "VAQPXData/Audio/DSPFrame.h"
#include "VAQPXData/Audio/SnapshotPosition.h"
#include "VAQPXData/Audio/SnapshotType.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Base/PXObjectVec.h"

#include <cstdint>

namespace pxfuzz {

// Holds a frame, a list of snapshot types (child 11), a list of positions (child 21) and a list of
// combined logics (child 19); the classes must be registered (RegisterPXAudioFuzzClasses).
class TSnapshotFuzzRoot : public Pxd_ns::TPXObject {
public:
    TSnapshotFuzzRoot() : TPXObject(nullptr, 1, false, 0) {
        Frame = new Pxd_ns::TDSPFrame(this, 6);
        Types =
            new Pxd_ns::TPXObjectVec(Pxd_ns::FindPXClassID("TSnapshotType"), this, 11, u"ChannelSnapshotType", 0x80);
        Positions =
            new Pxd_ns::TPXObjectVec(Pxd_ns::FindPXClassID("TSnapshotPosition"), this, 21, u"SnapshotChannelPos", 0);
        Logics = new Pxd_ns::TPXObjectVec(Pxd_ns::FindPXClassID("TCombinedLogic"), this, 19, u"COMBINEDLOGIC", 0);
    }
    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override {
        Bo_ns::IBlockObject* Child = Frame;
        Filter->DoIONamedBO(u"DSPFrame", Child, 6);
        Child = Types;
        Filter->DoIONamedBO(u"&SnapshotTypes", Child, 11);
        Child = Positions;
        Filter->DoIONamedBO(u"&SnapshotChannelPos", Child, 21);
        Child = Logics;
        Filter->DoIONamedBO(u"&CombinedLogics", Child, 19);
        return Filter->GetResult();
    }
    // A frame with every setting used, three types, a position allowing some numbers and one allowing
    // all, and two labelled combined logics.
    void Fill() {
        Frame->GetValues() = {3, 0xA5, 2, 17, 4, -1, 0x1F, 2, 0x80};
        for (const char16_t* Label : {u"(default)", u"Drums", u""})
            if (Pxd_ns::TSnapshotType* Type = Pxd_ns::AddSnapshotType(Types))
                Type->SetLabel(Label);
        for (uint32_t ID : {1u, 2u}) {
            auto* Position = dynamic_cast<Pxd_ns::TSnapshotPosition*>(Positions->Add(Bo_ns::InvalidIndex));
            if (Position == nullptr)
                continue;
            Position->SetID(ID, 0);
            Position->SetSetupAllowed(5, true);
            Position->SetSetupAllowed(255, true);
        }
        for (const char16_t* Label : {u"Red light", u"Mute"})
            if (Bo_ns::IBlockObject* Logic = Logics->Add(Bo_ns::InvalidIndex))
                dynamic_cast<Pxd_ns::TPXObject*>(Logic)->SetLabel(Label);
    }

    Pxd_ns::TDSPFrame* Frame;
    Pxd_ns::TPXObjectVec* Types;
    Pxd_ns::TPXObjectVec* Positions;
    Pxd_ns::TPXObjectVec* Logics;
};

} // namespace pxfuzz
