// TSnapshotLogic: construction, the stream, the logic sources it accepts and copies.
#include "VAQPXData/Logic/SnapshotLogic.h"

#include "VAQData/Core/BlockFilterIntf.h"
#include "VAQData/Properties/VAQPropertyDecl.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Base/PXValuesBlock.h"
#include "VAQPXData/Base/ValuePresentations.h"
#include "VAQPXData/Ids/LogicID.h"
#include "VAQPXData/Intf/KeyIntf.h"
#include "VAQPXData/Logic/LogicObjectParts.h"

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

// The logic kinds: unassigned, a key, the fader functions of a channel, of a fader and the second one
// of a channel.
constexpr uint8_t KindUnassigned = 0;
constexpr uint8_t KindKey = 1;
constexpr uint8_t KindChannelFct = 4;
constexpr uint8_t KindFaderFct = 8;
constexpr uint8_t KindChannelFct2 = 23;

// Whether the id names a key whose function is "UserDefined"; an id without a providing object, or
// one whose object is no key, names none.
bool NamesUserDefinedKey(ILogicID* Candidate) {
    IPXObject* Source = Candidate->GetSourceObject(nullptr);
    auto* Key = Source != nullptr ? dynamic_cast<IKey*>(Source) : nullptr;
    return Key != nullptr && Key->HasFunction(u"UserDefined");
}

} // namespace

TSnapshotLogic::TSnapshotLogic(IBlockObject* Parent)
    : TPXXMLObject(Parent, 0, u"TSnapshotLogic", false, 0),
      FLabel(this, ShortLabelLength, UnicodeString(), ShortLabelFlags, nullptr) {
    SetClassInfo(FindPXClassID("TSnapshotLogic"));
    TVAQPropertyInfoTypesEx Props[] = {
        PropObject(u"Label", &FLabel),
        PropHeld(u"SourceID", LogicSourceType(this, u"Source"), taccReadWrite, PresLogicID()),
    };
    AddProperties(Props);
    if (TLogicID* Source = GetSource())
        Source->SetName(u"Source");
}

IVAQClass* TSnapshotLogic::Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
    auto* Made = new TSnapshotLogic(Parent);
    ClassInfo = Made->GetClassInfo();
    return static_cast<TPXObject*>(Made);
}

TLogicID* TSnapshotLogic::GetSource() {
    return TLogicID::GetLogicIDProperty(this, u"SourceID");
}

int16_t TSnapshotLogic::DoIOObject(TBlockFilter* Filter) {
    return StreamValuesBlock(Filter, [this](TBlockFilter* Sub) {
        if (IPropertyIOFilter* PropertyIO = Sub->GetPropertyIO()) {
            TVAQPropertyRef Ref = FindProperty(u"SourceID", false, "TSnapshotLogic::DoIOObject");
            if (Ref.IsValid())
                PropertyIO->DoIOProperty(Ref.Get());
        }
        Sub->DoIO(u"ObjectLabel", FLabel, nullptr);
    });
}

bool TSnapshotLogic::CanReference(ILogicID* Asking, ILogicID* Candidate) {
    if (Candidate == nullptr)
        return false;
    bool Accepted = false;
    switch (Candidate->GetKind()) {
    case KindUnassigned:
    case KindChannelFct:
    case KindFaderFct:
    case KindChannelFct2:
        Accepted = true;
        break;
    case KindKey:
        Accepted = NamesUserDefinedKey(Candidate);
        break;
    default:
        return false;
    }
    return Accepted && TPXObject::CanReference(Asking, Candidate);
}

int32_t TSnapshotLogic::CopyPropertiesFrom(IVAQEditObject* Source) {
    auto* Other = Source != nullptr ? dynamic_cast<TSnapshotLogic*>(Source) : nullptr;
    if (Other == nullptr || Other == this)
        return 0;
    CopyLogicSource(GetSource(), Other->GetSource());
    FLabel.AssignFrom(&Other->FLabel);
    UpdateProperties();
    return 1;
}

} // namespace Pxd_ns
