// The wizard's "Authorisation" page.
#include "Plexor/WizardFrms/Qt/WizPXAuth.h"

#include "Plexor/EditorFrames/Qt/MixerRestrictionsFrm.h"
#include "Plexor/WizardFrms/Qt/WizardBase.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/MixerIntf.h"
#include "VAQPXLogic/Mixer/CtrlMixerRestriction.h"

#include <QVBoxLayout>

namespace Wizardfrms_ns {

TWizPXAuthFrm::TWizPXAuthFrm(QWidget* Owner) : TBaseFrame(Owner, AuthPageClassName) {
    setObjectName(QStringLiteral("WizPXAuthFrm"));
    auto* Outer = new QVBoxLayout(this);
    Outer->setContentsMargins(0, 0, 0, 0);
    auto* Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Outer->addWidget(Panel1);
    auto* Layout = new QVBoxLayout(Panel1);
    Layout->setContentsMargins(5, 5, 5, 5);
    FRestrictions = Plexor_ns::TMixerRestrictionsFrm::Create(Panel1);
    Layout->addWidget(FRestrictions);
    FRestrictions->GetRestrictionController()->OnGetContext = [this](EC_ns::TVAQEditControllerBase*,
                                                                     Bo_ns::IBlockObject*, Bo_ns::IBlockObject*& Out) {
        return AuthContext(Out);
    };
    FRestrictions->SetRestrictionKey(AuthRestrictionKey);
}

TWizPXAuthFrm::~TWizPXAuthFrm() {
    BeforeDestruction();
    // The embedded frame goes first, while the page its context hook asks still exists.
    FRestrictions->GetRestrictionController()->OnGetContext = nullptr;
    Plexor_ns::TBaseFrame::FreeFrame(FRestrictions);
    FRestrictions = nullptr;
}

TWizPXAuthFrm* TWizPXAuthFrm::Create(QWidget* Owner) {
    auto* Page = new TWizPXAuthFrm(Owner);
    Page->AfterConstruction();
    return Page;
}

bool TWizPXAuthFrm::AuthContext(Bo_ns::IBlockObject*& Object) {
    Pxd_ns::IBaseDevice* Device = ApplicationWizardDevice();
    Pxd_ns::IVirtualMixer* Mixer = Device != nullptr ? Device->GetVirtualMixerAt(0) : nullptr;
    Object = Mixer != nullptr ? dynamic_cast<Bo_ns::IBlockObject*>(Mixer) : nullptr;
    return true;
}

void TWizPXAuthFrm::DoEnable() {
    FRestrictions->EnableFrame();
}

void TWizPXAuthFrm::DoDisable() {
    FRestrictions->DisableFrame();
}

} // namespace Wizardfrms_ns
