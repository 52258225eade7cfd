#include "Components/VAQPXControls/Qt/VAQObjectEditor/XMLObjectEditor.h"

#include "Components/Controls/VAQObjectEditor/Qt/VAQEditorContainer.h"
#include "Components/Controls/VAQObjectEditor/Qt/VAQItemFill.h"
#include "Components/VAQPXControls/Qt/VAQObjectEditor/KeyPropsEditor.h"
#include "VAQData/Identifiers/UID.h"
#include "VAQData/Properties/VAQPropertyManager.h"
#include "VAQPXLogic/Framework/EditControllerBase.h"
#include "VAQPXLogic/Framework/EditControllerIntf.h"
#include "VAQPXLogic/PX/EditControllerPropMan.h"

#include <functional>

namespace Vaqobjecteditor_ns {

// The automatic reference of the held object. The data objects' provider tells it, by letting go of its resolved
// objects, when an object on its path is deleted: that is reported once as the loss of the object. The reference's
// own steps (pointing, clearing) report nothing.
class TXMLObjectUID : public Bo_ns::TUIDAuto {
public:
    std::function<void()> OnLost;

    void Point(Bo_ns::IBlockObject* Object) {
        FOwnStep = true;
        if (Object)
            SetObject(Object);
        else
            Clear();
        FOwnStep = false;
    }
    void Unresolve() override {
        const bool Held = !GetResolvedObjects()->empty();
        TUIDAuto::Unresolve();
        if (Held && !FOwnStep && OnLost)
            OnLost();
    }

private:
    bool FOwnStep = false;
};

TVAQEdit_GenericXMLObject::TVAQEdit_GenericXMLObject(TVAQEditorGUIFrame* Frame, QWidget* ParentControl,
                                                     EC_ns::TVAQEditControllerBase* DataSource,
                                                     const UnicodeString& Property)
    : TVAQEditorBase(Frame, ParentControl, DataSource, Property), FObjectUID(std::make_unique<TXMLObjectUID>()) {
    InitFactoryInfo();
    FNested = std::make_unique<TVAQEditorContainer>(
        EditorContainerControllerKind, GetPanel(), nullptr, AppEditorContainerProvider(),
        [this](TVAQEditorContainer*, QWidget*& FrameControl) { FrameControl = GetClientControl(); });
    FObjectUID->OnLost = [this] { HeldObjectLost(); };
    FNested->SetOuterContainer(FGUIFrame ? FGUIFrame->GetContainer() : nullptr);
    GetPanel()->resize(GetPanel()->width(), 800);
    EC_ns::IVAQEC_Container* Container = FDataSource ? FDataSource->GetECContainer() : nullptr;
    auto* Controller = new Pxd_ns::TEditControllerPropMan(Container, nullptr);
    Controller->Initialize();
    if (Container)
        Container->RegisterController(Controller);
    FPropController = Controller;
    FNested->SetMaster(FPropController);
    FNested->OnAfterUpdate = [this](TVAQEditorContainer*) { NestedUpdated(); };
}

TVAQEdit_GenericXMLObject::~TVAQEdit_GenericXMLObject() {
    FNested->OnAfterUpdate = nullptr;
    FNested->SetActive(false);
    FNested->Deactivate();
    ReleaseController();
    FObjectUID->OnLost = nullptr;
    FObjectUID->Point(nullptr);
    FObjectUID.reset();
    FNested.reset();
}

void TVAQEdit_GenericXMLObject::ReleaseController() {
    if (!FPropController)
        return;
    EC_ns::TVAQEditControllerBase* Controller = FPropController;
    FPropController = nullptr;
    if (EC_ns::IVAQEC_Container* Container = Controller->GetECContainer())
        Container->ForgetController(Controller);
    FNested->SetMaster(nullptr);
    delete Controller;
}

Bo_ns::IBlockObject* TVAQEdit_GenericXMLObject::GetHeldObject() const {
    return FObjectUID->GetObject();
}

void TVAQEdit_GenericXMLObject::DoBeginUpdate() {
    const UnicodeString Name = GetControlOptions()->GetPropText(XMLEditFrameNameOption, nullptr, u"");
    if (!Name.empty())
        FNested->SetGUIFrameName(Name);
}

void TVAQEdit_GenericXMLObject::DoUpdate() {
    if (!FPropController)
        return;
    FPropController->SetEditMode(EC_ns::cmEdit);
    // While the data source writes a property, its own notifications must not re-point the nested editors.
    if (!FDataSource || FDataSource->IsExecutingAction(EC_ns::ecaSetProperty))
        return;
    Bo_ns::IVAQPropertyManager* Manager = FirstSelectedManager(FDataSource);
    if (!Manager)
        return;
    Bo_ns::IBlockObject* Object = nullptr;
    if (Bo_ns::TVAQPropertyRef Ref = Manager->FindProperty(FProperty); Ref.IsValid()) {
        Bo_ns::TVAQPropertyData Value;
        if (Ref->GetValue(Value))
            Object = dynamic_cast<Bo_ns::IBlockObject*>(Value.AsObject());
    }
    if (Object != FObjectUID->GetObject())
        FObjectUID->Point(Object);
    if (Object != FPropController->GetContext())
        FPropController->SetContext(Object, Object ? 0 : 1, nullptr);
}

void TVAQEdit_GenericXMLObject::HeldObjectLost() {
    if (FPropController)
        FPropController->SetContext(nullptr, 1, nullptr);
}

void TVAQEdit_GenericXMLObject::DoClear() {
    if (FPropController)
        FPropController->SetEditMode(EC_ns::cmOff);
}

void TVAQEdit_GenericXMLObject::Activate() {
    if (FPropController)
        FPropController->SetEditMode(FActive ? EC_ns::cmEdit : EC_ns::cmOff);
    FNested->SetActive(FActive);
    TVAQEditorBase::Activate();
}

bool TVAQEdit_GenericXMLObject::InitFactoryInfo() {
    SetFactoryInfo(GetEditorFactoryInfo(ClassID_GenericXMLObject));
    return true;
}

void TVAQEdit_GenericXMLObject::DeclareOptions() {
    TVAQEditorBase::DeclareOptions();
    GetControlOptions()->DeclareText(XMLEditFrameNameOption, u"");
}

void TVAQEdit_GenericXMLObject::CalcSize() {
    SetSizeFromControl(nullptr, FNested->GetContentWidth(), FNested->GetContentHeight());
}

void TVAQEdit_GenericXMLObject::NestedUpdated() {
    if (FNested && FNested->IsActive() && FGUIFrame)
        FGUIFrame->UpdateBounds();
}

TVAQEditorBase* CreateEditGenericXMLObject(TVAQEditorGUIFrame* Frame, QWidget* Parent,
                                           EC_ns::TVAQEditControllerBase* DataSource,
                                           const UnicodeString& PropertyName) {
    return new TVAQEdit_GenericXMLObject(Frame, Parent, DataSource, PropertyName);
}

const TVAQClassDocInfo* EditGenericXMLObjectDocInfo() {
    static const TVAQClassDocInfo Record{u"XMLObjectEdit", u"", 0, nullptr};
    return &Record;
}

} // namespace Vaqobjecteditor_ns
