// TPXIDValueTexts: id values shown through a passing id of the owner's project.
#include "VAQPXData/Project/PXIDValueTexts.h"

#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Ids/AudioID.h"
#include "VAQPXData/Ids/LogicID.h"
#include "VAQPXData/Ids/PotID.h"
#include "VAQPXData/Intf/LogicIntf.h"

namespace Pxd_ns {

namespace {

Bo_ns::IBlockObject* BlockOf(IPXObject* Owner) {
    return Owner != nullptr ? Owner->AsBlockObject() : nullptr;
}

} // namespace

bool TPXIDValueTexts::GetLogicIDText(IPXObject* Owner, uint32_t Value, UnicodeString& Text) {
    // A temporary id held by the owner: it finds the owner's project, records no undo step and reports no end.
    TLogicID Passing(BlockOf(Owner));
    Passing = TLogicID(Value, TLogicID::FlagTemporary);
    Text = Passing.GetText(false, false, nullptr);
    return Passing.IsAssigned() && Passing.GetProvider() != nullptr;
}

bool TPXIDValueTexts::GetAudioIDText(IPXObject* Owner, uint32_t Value, UnicodeString& Text) {
    IPXProject* Project = Owner != nullptr ? Owner->GetProject() : nullptr;
    // A silent id: its end is not reported to the project.
    TAudioID Passing(Project, nullptr, AudioIDBits::FlagSilent);
    Passing.Reattach(nullptr, Value);
    Text = Passing.GetAudioIDText();
    return Value != 0 && Passing.GetSourceObject() != nullptr;
}

bool TPXIDValueTexts::GetPotIDText(IPXObject* Owner, uint32_t Value, UnicodeString& Text) {
    TPotID Passing(BlockOf(Owner), static_cast<Bo_ns::TValueRegister*>(nullptr));
    static_cast<Bo_ns::THexNum<unsigned int>&>(Passing).SetValue(Value);
    IPotProviderID* Provider = Passing.GetProvider();
    if (Provider == nullptr) {
        Text = Passing.GetLabel();
        return false;
    }
    Text = Provider->GetText(false, false);
    return true;
}

} // namespace Pxd_ns
