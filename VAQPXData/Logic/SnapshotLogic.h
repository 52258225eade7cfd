// TSnapshotLogic: the logic object of a virtual mixer that names the logic source by which a snapshot is recalled, and
// which logic sources it may name.
#pragma once

#include "VAQData/Values/BVarString2.h"
#include "VAQPXData/Base/PXXMLObject.h"
#include "VAQPXData/Intf/LogicIntf.h"

#include <cstdint>

namespace Pxd_ns {

class TLogicID;

// It provides no ids of its own. "SourceID" may name an unassigned id, a fader function of a channel or
// a fader (kinds 4, 8, 23) and a key whose function is "UserDefined"; nothing else.
class TSnapshotLogic : public TPXXMLObject, public ISnapshotLogic {
public:
    static constexpr const char* ClassName = "Pxd_ns::TSnapshotLogic";

    explicit TSnapshotLogic(Bo_ns::IBlockObject* Parent);
    static Bo_ns::IVAQClass* Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo);

    // "Values" with "SourceID" (when the object has it) and then the label as "ObjectLabel".
    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override;
    // The accepted kinds above, and the rule of every project object on top.
    bool CanReference(ILogicID* Asking, ILogicID* Candidate) override;
    UnicodeString GetTypeTag() override { return u"SLX"; }
    // From another snapshot logic only: "SourceID" by value, then the label.
    int32_t CopyPropertiesFrom(Bo_ns::IVAQEditObject* Source) override;
    // The label of at most 16 characters.
    const Bo_ns::TBBaseStringIntf* GetLabelObjectConst() override { return &FLabel; }
    Bo_ns::TBBaseStringIntf* GetLabelObject() override { return &FLabel; }

    // ---- ISnapshotLogic
    IPXObject* AsPXObject() override { return this; }

    // The property's logic id, or null.
    TLogicID* GetSource();

private:
    Bo_ns::TBVarString2 FLabel;
};

} // namespace Pxd_ns
