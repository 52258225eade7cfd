#include "Components/VAQPXControls/Qt/VAQObjectEditor/VAQLinkEditorSupport.h"

#include "Components/Controls/VAQObjectEditor/Qt/VAQEditorBase.h"
#include "Components/Controls/VAQObjectEditor/Qt/VAQItemFill.h"
#include "VAQData/Properties/VAQPropertyManager.h"
#include "VAQPXLogic/Framework/EditControllerBase.h"

#include <QPushButton>

namespace Vaqobjecteditor_ns {

Bo_ns::IVAQClass* LinkEditedValue(EC_ns::TVAQEditControllerBase* DataSource, const UnicodeString& Property,
                                  bool& HasProperty) {
    HasProperty = false;
    Bo_ns::IVAQPropertyManager* manager = FirstSelectedManager(DataSource);
    if (!manager)
        return nullptr;
    Bo_ns::TVAQPropertyRef ref = manager->FindProperty(Property);
    if (!ref.IsValid())
        return nullptr;
    HasProperty = true;
    Bo_ns::TVAQPropertyData value;
    return ref->GetValue(value) ? value.AsObject() : nullptr;
}

QPushButton* MakeLinkSelectButton(QWidget* Panel, QWidget* Field, std::function<void()> OnClick) {
    auto* button = new QPushButton(QStringLiteral("Select..."), Panel);
    button->setGeometry(Field->x() + Field->width() + ScaleSize(10), ScaleSize(3), button->sizeHint().width(),
                        ScaleSize(25));
    QObject::connect(button, &QPushButton::clicked, button, std::move(OnClick));
    button->show();
    return button;
}

// ---- TVAQLinkEditor ----

TVAQLinkEditor::TVAQLinkEditor(TVAQEditorGUIFrame* Frame, QWidget* ParentControl,
                               EC_ns::TVAQEditControllerBase* DataSource, const UnicodeString& Property,
                               const Bo_ns::TVAQClassID& ClassID, TLinkPicker Picker, uint32_t PickMessage,
                               uint32_t ResetMessage)
    : TVAQEditorBase(Frame, ParentControl, DataSource, Property),
      FClassID(&ClassID),
      FPicker(Picker),
      FPickMessage(PickMessage),
      FResetMessage(ResetMessage) {
    InitFactoryInfo();
}

TVAQLinkEditor::~TVAQLinkEditor() {
    if (FLinkControl)
        SendLinkReleased(FPicker, this, FLinkControl);
}

void TVAQLinkEditor::DoBeginUpdate() {
    if (FLinkControl)
        return;
    GetLabel();
    FLinkControl = CreateLink(GetPanel());
    FLinkControl->setGeometry(ScaleSize(150), ScaleSize(5), ScaleSize(150), FLinkControl->sizeHint().height());
    FLinkControl->show();
    FSelectButton = MakeLinkSelectButton(GetPanel(), FLinkControl, [this] { Select(); });
    AddLinkControls();
}

void TVAQLinkEditor::DoUpdate() {
    if (!FDataSource || !FLinkControl)
        return;
    bool hasProperty = false;
    Bo_ns::IVAQClass* value = LinkEditedValue(FDataSource, FProperty, hasProperty);
    if (hasProperty)
        ShowValue(value);
}

void TVAQLinkEditor::WriteReceived(Bo_ns::IVAQClass* Received) {
    if (Received != nullptr &&
        !EC_ns::TVAQEditControllerBase::SetProperty<Bo_ns::IVAQClass*>(FDataSource, Received, FProperty))
        DoUpdate();
}

bool TVAQLinkEditor::InitFactoryInfo() {
    SetFactoryInfo(GetEditorFactoryInfo(*FClassID));
    return true;
}

void TVAQLinkEditor::CalcSize() {
    if (FSelectButton)
        SetSizeFromControl(FSelectButton, 0, ScaleSize(4));
}

void TVAQLinkEditor::SendPicker(uint32_t Message) {
    bool hasProperty = false;
    Bo_ns::IVAQClass* value = LinkEditedValue(FDataSource, FProperty, hasProperty);
    if (hasProperty && FLinkControl)
        SendLinkMessage(Message, FLinkControl, PickerID(value));
}

void TVAQLinkEditor::Select() {
    SendPicker(FPickMessage);
}

void TVAQLinkEditor::EditorHook() {
    if (FSelectButton && FSelectButton->isVisibleTo(GetPanel()) && FSelectButton->isEnabled())
        SendPicker(FResetMessage);
}

} // namespace Vaqobjecteditor_ns
