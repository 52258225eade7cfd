// The XML GUI frame: an editor container filling the frame.
#include "Plexor/Windows/PXXMLGUIFrame.h"

#include "Components/Controls/VAQObjectEditor/Qt/VAQEditorContainer.h"
#include "Shared/Services/VAQApp.h"
#include "VAQPXLogic/Framework/ECAppLink.h"
#include "VAQPXLogic/Framework/EditControllerBase.h"

#include <QVBoxLayout>

namespace Plexor_ns {

TXMLGUIFrm::TXMLGUIFrm(QWidget* Owner, const UnicodeString&, EC_ns::TVAQEditControllerBase* DataSource)
    : TBaseFrame(Owner, u"TXMLGUIFrm") {
    auto* Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(3, 3, 3, 3);
    FPanel6 = new QWidget(this);
    FPanel6->setObjectName(QStringLiteral("Panel6"));
    Layout->addWidget(FPanel6);
    auto* PanelLayout = new QVBoxLayout(FPanel6);
    PanelLayout->setContentsMargins(0, 0, 0, 0);
    Vaqapp::IVAQApp* App = EC_ns::GetECApplication();
    FContainer = std::make_unique<Vaqobjecteditor_ns::TVAQEditorContainer>(
        Vaqobjecteditor_ns::EditorContainerControllerKind, FPanel6, DataSource,
        App != nullptr ? App->GetEditorContainerProvider() : nullptr);
    if (QWidget* Frame = FContainer->GetFrameControl())
        PanelLayout->addWidget(Frame);
}

TXMLGUIFrm::~TXMLGUIFrm() {
    BeforeDestruction();
    FContainer.reset();
}

void TXMLGUIFrm::SetGUIFrameName(const UnicodeString& Name) {
    FContainer->SetGUIFrameName(Name);
}

EC_ns::TVAQEditControllerBase* TXMLGUIFrm::GetDataSource() const {
    return FContainer->GetMaster();
}

void TXMLGUIFrm::DoEnable() {
    // Without a data source there is no edit mode to follow: the container stays inactive.
    EC_ns::TVAQEditControllerBase* Source = FContainer->GetMaster();
    FContainer->SetActive(Source != nullptr && Source->GetEditMode() == EC_ns::cmEdit);
}

void TXMLGUIFrm::DoDisable() {
    FContainer->Deactivate();
}

} // namespace Plexor_ns
