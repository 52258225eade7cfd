// TWizPXIOConfigFrm: the wizard's I/O settings page over the embedded I/O configuration frame.
#include "Plexor/WizardFrms/Qt/WizPXIOConfig.h"

#include "Plexor/EditorFrames/Qt/IOConfigFrm.h"
#include "Plexor/PX5AppIntf.h"
#include "Shared/Services/VAQApp.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/IO/UnitItemIdent.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/IOIntf.h"
#include "VAQPXLogic/Framework/ECAppLink.h"
#include "VAQPXLogic/IOUnits/EditCtrlIOUnitBrowse.h"

#include <QVBoxLayout>

namespace Wizardfrms_ns {

TWizPXIOConfigFrm::TWizPXIOConfigFrm(QWidget* Owner) : TBaseFrame(Owner, IOConfigPageClassName) {
    setObjectName("WizPXIOConfigFrm");
    auto* Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    FIOConfig = Plexor_ns::TIOConfigFrm::Create(this, u"TWizPXIOIOCfg");
    Layout->addWidget(FIOConfig);
}

TWizPXIOConfigFrm::~TWizPXIOConfigFrm() {
    BeforeDestruction();
    delete FIOConfig;
}

TWizPXIOConfigFrm* TWizPXIOConfigFrm::Create(QWidget* Owner) {
    auto* Page = new TWizPXIOConfigFrm(Owner);
    Page->AfterConstruction();
    return Page;
}

void TWizPXIOConfigFrm::DoEnable() {
    FIOConfig->EnableFrame();
    FIOConfig->ShowDeviceUnits();
    // The page shows the wizard device's units also while the current object names no device.
    if (FIOConfig->GetBrowseController()->GetContextDevice() == nullptr)
        if (auto* App = dynamic_cast<Plexor_ns::IVaqPX5App*>(EC_ns::GetECApplication()))
            FIOConfig->SetDevice(App->GetWizardDevice());
}

void TWizPXIOConfigFrm::DoDisable() {
    FIOConfig->DisableFrame();
}

Plexor_ns::TIOConfigFrm* MakeUnitIOConfig(QWidget* Owner, Pxd_ns::IBaseDevice* Device, Pxd_ns::IIOUnit* Unit) {
    if (Device == nullptr || Unit == nullptr)
        return nullptr;
    auto* Frame = Plexor_ns::TIOConfigFrm::Create(Owner, u"TWizHWDefIOCfg");
    Pxd_ns::TBUnitItemIdent Item(Unit->GetUnitBlockID(), 0, Pxd_ns::TBUnitItemIdent::KindPort, nullptr,
                                 Device->GetDeviceID(), false);
    Frame->ShowUnitItem(dynamic_cast<Pxd_ns::IPXObject*>(Device), Item);
    return Frame;
}

} // namespace Wizardfrms_ns
