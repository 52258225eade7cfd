#include "Components/VAQPXControls/Qt/VAQObjectEditor/EncoderFunctionsEditor.h"

#include "Components/Controls/Qt/VAQTree/VAQTreeVisualizer.h"
#include "Components/Controls/Qt/VAQTree/VTFilterableStringTree.h"
#include "Components/Controls/VAQObjectEditor/Qt/VAQEditorContainer.h"
#include "Components/VAQPXControls/Qt/VAQObjectEditor/KeyPropsEditor.h"
#include "VAQPXLogic/Framework/EditControllerBase.h"

namespace Vaqobjecteditor_ns {

namespace {

constexpr int EncoderFunctionsNodeHeight = 20;
constexpr int EncoderFunctionsListWidth = 400;

} // namespace

TVAQEdit_EncoderFunctions::TVAQEdit_EncoderFunctions(TVAQEditorGUIFrame* Frame, QWidget* ParentControl,
                                                     EC_ns::TVAQEditControllerBase* DataSource,
                                                     const UnicodeString& Property)
    : TVAQEditorBase(Frame, ParentControl, DataSource, Property) {
    InitFactoryInfo();
}

TVAQEdit_EncoderFunctions::~TVAQEdit_EncoderFunctions() {
    BindList(false);
    if (FNested) {
        FNested->OnAfterUpdate = nullptr;
        FNested->SetMaster(nullptr);
        FNested->Deactivate();
        FNested.reset();
    }
    delete FTree;
    FTree = nullptr;
    FTreeView.reset();
    delete FHostPanel;
    FHostPanel = nullptr;
}

QWidget* TVAQEdit_EncoderFunctions::GetTree() const {
    return FTree;
}

void TVAQEdit_EncoderFunctions::BindList(bool On) {
    if (!FOwnController)
        return;
    FOwnController->SetViewControl(On && FTreeView ? FTreeView.get() : nullptr);
}

void TVAQEdit_EncoderFunctions::DoBeginUpdate() {
    CreateNestedContainer();
    CreateControls();
}

void TVAQEdit_EncoderFunctions::CreateControls() {
    if (FTree)
        return;
    FTree = new Vaqtree_ns::TVTFilterableStringTree(GetPanel());
    FTree->setGeometry(0, 0, EncoderFunctionsListWidth, 10 * EncoderFunctionsNodeHeight);
    FTree->show();
    FTreeView = std::make_unique<Vaqtree_ns::TVAQTreeViewControl>(FTree);
    FHostPanel = new QWidget(GetPanel());
    FHostPanel->setGeometry(0, FTree->y() + FTree->height() + 2, EncoderFunctionsListWidth, 0);
    FHostPanel->show();
    if (FOwnController && FActive)
        BindList(true);
}

void TVAQEdit_EncoderFunctions::CreateNestedContainer() {
    if (FNested)
        return;
    // The container's frames go on the host panel, made on demand when the container asks for it first.
    FNested = std::make_unique<TVAQEditorContainer>(EditorContainerControllerKind, GetPanel(), nullptr,
                                                    AppEditorContainerProvider(),
                                                    [this](TVAQEditorContainer*, QWidget*& FrameControl) {
                                                        CreateControls();
                                                        FrameControl = FHostPanel;
                                                    });
    FNested->SetOuterContainer(FGUIFrame ? FGUIFrame->GetContainer() : nullptr);
    if (!SetOwnController(FunctionSetControllerKind, KeysControllerKind))
        return;
    if (FTree)
        BindList(FActive);
    FNested->SetMaster(FOwnController);
    FNested->SetActive(FActive);
    FNested->OnAfterUpdate = [this](TVAQEditorContainer*) { SubControllerUpdated(); };
}

void TVAQEdit_EncoderFunctions::SubControllerUpdated() {
    if (!GetParentEditor() || !FActive || !FOwnController || FOwnController->GetEditMode() != EC_ns::cmEdit)
        return;
    if (TVAQEditorContainer* Outer = FGUIFrame ? FGUIFrame->GetContainer() : nullptr)
        Outer->PropagateBoundsUpdate(FNested.get());
}

bool TVAQEdit_EncoderFunctions::InitFactoryInfo() {
    SetFactoryInfo(GetEditorFactoryInfo(ClassID_EncoderFunctions));
    return true;
}

void TVAQEdit_EncoderFunctions::CalcSize() {
    if (FHostPanel)
        FHostPanel->resize(FHostPanel->width(), FNested ? FNested->GetContentHeight() : 0);
    SetSizeFromControl(FHostPanel, 0, 0);
}

void TVAQEdit_EncoderFunctions::OnVisibilityChanged() {
    TVAQEditorBase::OnVisibilityChanged();
    if (FNested)
        FNested->SetActive(FActive);
}

void TVAQEdit_EncoderFunctions::Activate() {
    BindList(FActive);
    TVAQEditorBase::Activate();
    if (FNested)
        FNested->SetActive(FActive);
}

TVAQEditorBase* CreateEditEncoderFunctions(TVAQEditorGUIFrame* Frame, QWidget* Parent,
                                           EC_ns::TVAQEditControllerBase* DataSource,
                                           const UnicodeString& PropertyName) {
    return new TVAQEdit_EncoderFunctions(Frame, Parent, DataSource, PropertyName);
}

const TVAQClassDocInfo* EditEncoderFunctionsDocInfo() {
    static const TVAQClassDocInfo Children[] = {
        {u"data", u"Zur Zeit nicht unterstützt", 0, nullptr},
        {u"options", u"Zur Zeit nicht unterstützt", 0, nullptr},
        {u"enabled", u"Siehe ...", 0, nullptr},
        {u"visible", u"Siehe ...", 0, nullptr},
        {u"align", u"Siehe ...", 0, nullptr},
        {u"margins", u"Siehe ...", 0, nullptr},
    };
    static const TVAQClassDocInfo Record{u"EncoderFctnSet", u"Control .", 6, Children};
    return &Record;
}

} // namespace Vaqobjecteditor_ns
