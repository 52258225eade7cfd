#include "Components/VAQPXControls/Qt/VAQObjectEditor/KeyPropsEditor.h"

#include "Components/Controls/VAQObjectEditor/Qt/VAQEditorContainer.h"
#include "Shared/Services/VAQApp.h"
#include "Shared/Services/VAQEditorContainerProvider.h"
#include "VAQPXLogic/Framework/ECAppLink.h"
#include "VAQPXLogic/Framework/ECFactory.h"
#include "VAQPXLogic/Framework/EditControllerBase.h"

namespace Vaqobjecteditor_ns {

IVAQEditorContainerProvider* AppEditorContainerProvider() {
    Vaqapp::IVAQApp* App = EC_ns::GetECApplication();
    return App != nullptr ? App->GetEditorContainerProvider() : nullptr;
}

TVAQEdit_Keys::TVAQEdit_Keys(TVAQEditorGUIFrame* Frame, QWidget* ParentControl,
                             EC_ns::TVAQEditControllerBase* DataSource, const UnicodeString& Property)
    : TVAQEditorBase(Frame, ParentControl, DataSource, Property) {
    InitFactoryInfo();
    IVAQEditorContainerProvider* Provider = AppEditorContainerProvider();
    FNested = std::make_unique<TVAQEditorContainer>(
        EditorContainerControllerKind, GetPanel(), nullptr, Provider,
        [this](TVAQEditorContainer*, QWidget*& FrameControl) { FrameControl = GetClientControl(); });
    FNested->SetOuterContainer(FGUIFrame ? FGUIFrame->GetContainer() : nullptr);
    GetPanel()->resize(GetPanel()->width(), 800);
    if (FDataSource) {
        if (FDataSource->GetKind() == KeysControllerKind)
            FKeyController = FDataSource;
        else
            FKeyController = FDataSource->FindRelatedController(KeysControllerKind);
        EC_ns::IVAQEditControllerFactory* Factory = Provider ? Provider->GetControllerFactory() : nullptr;
        if (!FKeyController && Factory) {
            // The factory registers the new controller with the data source's container.
            FKeyController = dynamic_cast<EC_ns::TVAQEditControllerBase*>(
                Factory->Create(FDataSource->GetECContainer(), KeysControllerKind, nullptr));
            FOwnsKeyController = FKeyController != nullptr;
        }
    }
    FNested->SetMaster(FKeyController);
    FNested->OnAfterUpdate = [this](TVAQEditorContainer*) { NestedUpdated(); };
}

TVAQEdit_Keys::~TVAQEdit_Keys() {
    FNested->OnAfterUpdate = nullptr;
    // The container leaves its master before an owned master goes.
    FNested->SetMaster(nullptr);
    ReleaseKeyController();
    FNested->SetActive(false);
    FNested->Deactivate();
    FNested.reset();
}

void TVAQEdit_Keys::ReleaseKeyController() {
    if (!FOwnsKeyController || !FKeyController)
        return;
    FOwnsKeyController = false;
    EC_ns::TVAQEditControllerBase* Controller = FKeyController;
    FKeyController = nullptr;
    IVAQEditorContainerProvider* Provider = AppEditorContainerProvider();
    EC_ns::IVAQEditControllerFactory* Factory = Provider ? Provider->GetControllerFactory() : nullptr;
    EC_ns::IVAQEC_Container* Container = Controller->GetECContainer();
    if (Factory)
        Factory->Destroy(Container, Controller);
}

void TVAQEdit_Keys::DoEndUpdate() {
    TVAQEditorBase::DoEndUpdate();
    FNested->OnUpdate(FDataSource, EC_ns::surGUIUpdate);
}

void TVAQEdit_Keys::DoUpdate() {
    if (FDataSource && FNested->GetProvider() && FOwnsKeyController && FKeyController)
        FKeyController->SetRmtEC(FDataSource);
}

void TVAQEdit_Keys::DoClear() {
    if (!FOwnsKeyController || !FKeyController)
        return;
    FKeyController->SetRmtEC(nullptr);
    FKeyController->SetEditMode(EC_ns::cmOff);
}

bool TVAQEdit_Keys::InitFactoryInfo() {
    SetFactoryInfo(GetEditorFactoryInfo(ClassID_Keys));
    return true;
}

void TVAQEdit_Keys::CalcSize() {
    SetSizeFromControl(nullptr, FNested->GetContentWidth(), FNested->GetContentHeight());
}

void TVAQEdit_Keys::Activate() {
    FNested->SetActive(FActive);
    TVAQEditorBase::Activate();
}

void TVAQEdit_Keys::NestedUpdated() {
    if (FNested && FNested->IsActive() && FGUIFrame)
        FGUIFrame->UpdateBounds();
}

TVAQEditorBase* CreateEditKeys(TVAQEditorGUIFrame* Frame, QWidget* Parent, EC_ns::TVAQEditControllerBase* DataSource,
                               const UnicodeString& PropertyName) {
    return new TVAQEdit_Keys(Frame, Parent, DataSource, PropertyName);
}

const TVAQClassDocInfo* EditKeysDocInfo() {
    static const TVAQClassDocInfo Record{u"KeyEdit", u"", 0, nullptr};
    return &Record;
}

} // namespace Vaqobjecteditor_ns
