// The mixer snapshot list controller.
#include "VAQPXLogic/Mixer/CtrlMxSnap.h"

#include "VAQData/Core/BlockContainerIntf.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Properties/VAQPropertyManager.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/MixerIntf.h"
#include "VAQPXLogic/Mixer/DeviceLists.h"
#include "VAQPXLogic/PX/ListControllerShape.h"

namespace Pxd_ns {

using namespace EC_ns;

namespace {

const TECActionSet& MxSnapActions() {
    static const TECActionSet Set = MakeActionSet({ecaMultiSelect, ecaSetAuthGroup, ecaSetLoadable});
    return Set;
}

// The device the object is, or whose mixer snapshot it is; null otherwise.
IBaseDevice* SnapshotDeviceOf(Bo_ns::IBlockObject* Object) {
    if (auto* Device = dynamic_cast<IBaseDevice*>(Object))
        return Device;
    auto* Snapshot = dynamic_cast<IMixerSnapshot*>(Object);
    IPXObject* Owner = Snapshot != nullptr ? Snapshot->AsPXObject() : nullptr;
    return Owner != nullptr ? Owner->GetDevice() : nullptr;
}

} // namespace

TEditControllerMxSnap::TEditControllerMxSnap(IVAQEC_Container* Container, TVAQEditCtrlBaseInit* Init)
    : TEditControllerPXBOBase(Container, Init) {
    // 201 and 226 record one undo step per snapshot themselves: the action is no step of its own around them.
    EnabledActions() |= MxSnapActions();
}

bool TEditControllerMxSnap::CheckContext(Bo_ns::IBlockObject*& Context) {
    if (!TEditControllerPXBOBase::CheckContext(Context))
        return false;
    if (Context == nullptr)
        return true;
    IBaseDevice* Device = SnapshotDeviceOf(Context);
    return OfferDeviceList(Context, Device != nullptr ? Device->GetMixerSnapshotVector() : nullptr);
}

bool TEditControllerMxSnap::InitContext(TVAQEditControllerBase*) {
    auto* Vector = dynamic_cast<Bo_ns::IBOBaseVector*>(GetContext());
    const bool Changed = Vector != FVector;
    FVector = Vector;
    return Changed;
}

UnicodeString TEditControllerMxSnap::GetCellText(Bo_ns::IVAQEditObject* Row, int32_t Column) {
    if (Column != 2 && Column != 3)
        return ListCellText(*this, Row, Column);
    auto* Properties = dynamic_cast<Bo_ns::IVAQPropertyManager*>(Row);
    if (Properties == nullptr)
        return {};
    return Properties->GetPropText(Column == 2 ? u"AuthGroup" : u"LoadableTo", nullptr, u"");
}

} // namespace Pxd_ns
