// The generic pages frame: a controller's rows as tabs over the XML GUI frame that edits the chosen one.
#include "Plexor/Windows/PXGenericPages.h"

#include "Components/Controls/Qt/Forms/VAQQtText.h"
#include "Components/Controls/Qt/VAQTabs/VAQTabVisualizer.h"
#include "Plexor/Windows/PXSubFrames.h"
#include "Plexor/Windows/PXXMLGUIFrame.h"
#include "Shared/Services/VAQApp.h"
#include "Shared/Services/VAQEditorContainerProvider.h"
#include "VAQPXLogic/Framework/ECAppLink.h"
#include "VAQPXLogic/Framework/ECFactory.h"
#include "VAQPXLogic/Framework/EditControllerBase.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <QVBoxLayout>

namespace Plexor_ns {

namespace {

constexpr uint32_t GenericPagesLogWarning = Vaqinfo_ns::VAQ_CAT_GUI | 2;
// The margins of a panel aligned with margins.
constexpr int GenericPagesMargin = 3;

QWidget* MakeGenericPagesPanel(const char* Name, QWidget* Parent, QWidget* Into) {
    auto* Panel = new QWidget(Parent);
    Panel->setObjectName(QString::fromLatin1(Name));
    Into->layout()->addWidget(Panel);
    auto* Layout = new QVBoxLayout(Panel);
    Layout->setContentsMargins(0, 0, 0, 0);
    return Panel;
}

} // namespace

TGenericPagesFrame::TGenericPagesFrame(QWidget* Owner, const UnicodeString& Caption, uint32_t Kind)
    : TBaseFrame(Owner, u"TGenericPagesFrame"), FCaption(Caption) {
    setObjectName(QStringLiteral("GenericPagesFrame"));
    auto* Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(GenericPagesMargin, GenericPagesMargin, GenericPagesMargin, GenericPagesMargin);
    FPanelBase = MakeGenericPagesPanel("PanelBase", this, this);
    FTabControl = new TPXTabControl(FPanelBase);
    FTabControl->setObjectName(QStringLiteral("TabControl"));
    FPanelBase->layout()->addWidget(FTabControl);
    FTabControl->OnChanging = [this] { TabControlChanging(); };
    QWidget* Client = FTabControl->Client();
    auto* ClientLayout = new QVBoxLayout(Client);
    ClientLayout->setContentsMargins(GenericPagesMargin, GenericPagesMargin, GenericPagesMargin, GenericPagesMargin);
    FPanelEdit = MakeGenericPagesPanel("PanelEdit", Client, Client);

    // The controller shows its rows as the tab control's tabs; a switch it asks for is announced like the user's.
    FViewControl = std::make_unique<Vaqtabs_ns::TVAQTabViewControl>(FTabControl->TabBar());
    FViewControl->OnChanging = [this] { TabControlChanging(); };
    FInit.ViewControl = FViewControl.get();
    Vaqapp::IVAQApp* App = EC_ns::GetECApplication();
    IVAQEditorContainerProvider* Provider = App != nullptr ? App->GetEditorContainerProvider() : nullptr;
    FFactory = Provider != nullptr ? Provider->GetControllerFactory() : nullptr;
    EC_ns::IVAQEditController* Made = FFactory != nullptr ? FFactory->Create(&Container(), Kind, &FInit) : nullptr;
    FController = dynamic_cast<EC_ns::TVAQEditControllerBase*>(Made);
    if (Made != nullptr && FController == nullptr)
        FFactory->Destroy(&Container(), Made);
    if (FController == nullptr)
        VAQLog(GenericPagesLogWarning, u"TGenericPagesFrame - no controller of kind 0x%08x for \"%s\"", Kind, Caption);
    else
        FController->SetEditMode(EC_ns::cmEdit);

    // Owned through its parent, which the frame owns.
    FXMLGUIFrame = new TXMLGUIFrm(FPanelEdit, Caption, FController);
    FPanelEdit->layout()->addWidget(FXMLGUIFrame);
    FXMLGUIFrame->DoEnable();
}

TGenericPagesFrame::~TGenericPagesFrame() {
    ReleasePages();
    BeforeDestruction();
}

TGenericPagesFrame* TGenericPagesFrame::Create(QWidget* Owner, const UnicodeString& Caption, uint32_t Kind) {
    auto* Frame = new TGenericPagesFrame(Owner, Caption, Kind);
    Frame->AfterConstruction();
    return Frame;
}

void TGenericPagesFrame::ReleasePages() {
    if (FController != nullptr)
        FController->SetEditMode(EC_ns::cmOff);
    if (TXMLGUIFrm* Frame = FXMLGUIFrame) {
        FXMLGUIFrame = nullptr;
        Frame->DoDisable();
        TBaseFrame::FreeFrame(Frame);
    }
    if (EC_ns::TVAQEditControllerBase* Controller = FController) {
        FController = nullptr;
        // The tab wrapper goes with the frame: the controller may outlive it while an action of its own runs.
        Controller->SetViewControl(nullptr);
        FFactory->Destroy(&Container(), Controller);
    }
}

void TGenericPagesFrame::TabControlChanging() {
    FTabControl->TabBar()->setFocus(Qt::TabFocusReason);
}

void TGenericPagesFrame::GetPopupResults(std::set<int32_t>& Results) {
    Results.insert(Vaqpopup_ns::mrOk);
}

void TGenericPagesFrame::GetPopupCaption(QString& Caption) {
    Caption = Vaqforms_ns::ToQString(FCaption);
}

} // namespace Plexor_ns
