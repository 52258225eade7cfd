#include "Components/VAQPXControls/Qt/VAQObjectEditor/VAQEditPotLink.h"

#include "Components/Controls/VAQObjectEditor/Qt/VAQItemFill.h"
#include "Components/VAQPXControls/Qt/VAQObjectEditor/VAQLinkEditorSupport.h"
#include "Components/VAQPXControls/Qt/VAQObjectEditor/VAQLinkFields.h"
#include "Components/VAQPXControls/Qt/VAQObjectEditor/VAQLinkMessages.h"
#include "Shared/Services/PX5AppMessages.h"
#include "VAQPXData/Ids/PotID.h"
#include "VAQPXLogic/Framework/EditControllerBase.h"

#include <QLabel>
#include <QPushButton>

namespace Vaqobjecteditor_ns {

namespace {

TPotDisplayOnlyTest& PotDisplayOnlyTest() {
    static TPotDisplayOnlyTest test;
    return test;
}

} // namespace

void SetPotDisplayOnlyTest(TPotDisplayOnlyTest Test) {
    PotDisplayOnlyTest() = std::move(Test);
}

bool IsDisplayOnlyPot(Pxd_ns::TPotID& ID) {
    const TPotDisplayOnlyTest& test = PotDisplayOnlyTest();
    return ID.IsSet() && test && test(ID);
}

TVAQEdit_PotLink::TVAQEdit_PotLink(TVAQEditorGUIFrame* Frame, QWidget* ParentControl,
                                   EC_ns::TVAQEditControllerBase* DataSource, const UnicodeString& Property)
    : TVAQEditorBase(Frame, ParentControl, DataSource, Property) {
    InitFactoryInfo();
}

TVAQEdit_PotLink::~TVAQEdit_PotLink() {
    if (FLink)
        SendLinkReleased(TLinkPicker::Pot, this, FLink);
}

void TVAQEdit_PotLink::DoBeginUpdate() {
    if (FLink)
        return;
    GetLabel();
    FLink = new TVAQPotLink(GetPanel());
    FLink->setGeometry(ScaleSize(150), ScaleSize(5), ScaleSize(150), FLink->sizeHint().height());
    FLink->OnIDChange = [this](TVAQPotLink*) { OnLinkIDChange(); };
    FLink->show();
    FDisplayOnlyText = new TStaticText(QStringLiteral("The selected potentiometer is Display-Only!"), GetPanel());
    FDisplayOnlyText->move(ScaleSize(150), FLink->y() + FLink->height() + ScaleSize(5));
    FDisplayOnlyText->resize(std::max(ScaleSize(100), FDisplayOnlyText->sizeHint().width()),
                             FDisplayOnlyText->sizeHint().height());
    FDisplayOnlyText->setVisible(false);
    FSelectButton = MakeLinkSelectButton(GetPanel(), FLink, [this] { Select(); });
}

Pxd_ns::TPotID* TVAQEdit_PotLink::EditedPotID(bool& HasProperty) {
    return dynamic_cast<Pxd_ns::TPotID*>(LinkEditedValue(FDataSource, FProperty, HasProperty));
}

void TVAQEdit_PotLink::DoUpdate() {
    if (!FDataSource || !FLink)
        return;
    bool hasProperty = false;
    Pxd_ns::TPotID* id = EditedPotID(hasProperty);
    if (!hasProperty)
        return;
    FLink->SetPotID(id);
    // The field keeps its own copy, resolved before it built its text: the flags read that copy.
    Pxd_ns::TPotID* shown = FLink->GetPotID();
    Pxd_ns::IBaseDevice* source = shown->IsSet() ? shown->GetDevice() : nullptr;
    Pxd_ns::IBaseDevice* owner = id ? id->GetOwnerDevice() : nullptr;
    FLink->SetShowDevice(source != nullptr && owner != nullptr && source != owner);
    FLink->SetShowStereo(FShowStereo && GetControlOptions()->GetPropValue<int32_t>(u"ShowStereo") != 0);
    const bool warn =
        FShowReadOnly && GetControlOptions()->GetPropValue<int32_t>(u"ShowReadOnly") != 0 && IsDisplayOnlyPot(*shown);
    if (warn != FDisplayOnlyText->isVisibleTo(GetPanel())) {
        FDisplayOnlyText->setVisible(warn);
        CalcSize();
    }
}

void TVAQEdit_PotLink::DoClear() {
    if (FLink)
        FLink->SetPotID(nullptr);
}

bool TVAQEdit_PotLink::InitFactoryInfo() {
    SetFactoryInfo(GetEditorFactoryInfo(ClassID_PotLink));
    return true;
}

void TVAQEdit_PotLink::DeclareOptions() {
    TVAQEditorBase::DeclareOptions();
    Vaq_ctrls::TControlOptions* options = GetControlOptions();
    options->DeclareInt32(u"ShowStereo", 0);
    options->DeclareInt32(u"ShowReadOnly", 0);
    FShowStereo = FShowReadOnly = false;
}

void TVAQEdit_PotLink::ReadOptions(const std::vector<UnicodeString>&) {
    // Read only for a non-empty "Options" text: it allows both, the values it assigns decide.
    FShowStereo = true;
    FShowReadOnly = true;
}

void TVAQEdit_PotLink::CalcSize() {
    if (!FSelectButton)
        return;
    const int32_t warning =
        FDisplayOnlyText->isVisibleTo(GetPanel())
            ? FDisplayOnlyText->y() + FDisplayOnlyText->height() - FSelectButton->y() - FSelectButton->height()
            : 0;
    SetSizeFromControl(FSelectButton, 0, std::max(0, warning) + ScaleSize(4));
}

void TVAQEdit_PotLink::SendPicker(uint32_t Message) {
    bool hasProperty = false;
    Pxd_ns::TPotID* id = EditedPotID(hasProperty);
    if (hasProperty && FLink)
        SendLinkMessage(Message, FLink, id ? static_cast<Pxd_ns::IPotID*>(id) : nullptr);
}

void TVAQEdit_PotLink::Select() {
    SendPicker(Vaqapp::VAQ_WM_LINK_POT_PICKER);
}

void TVAQEdit_PotLink::EditorHook() {
    if (FSelectButton && FSelectButton->isVisibleTo(GetPanel()) && FSelectButton->isEnabled())
        SendPicker(Vaqapp::VAQ_WM_RESET_POT_PICKER);
}

void TVAQEdit_PotLink::OnLinkIDChange() {
    if (Pxd_ns::TPotID* received = FLink ? FLink->GetReceivedID() : nullptr)
        EC_ns::TVAQEditControllerBase::SetProperty<const Pxd_ns::TPotID*>(FDataSource, received, FProperty);
}

TVAQEditorBase* CreateEditPotLink(TVAQEditorGUIFrame* Frame, QWidget* Parent, EC_ns::TVAQEditControllerBase* DataSource,
                                  const UnicodeString& PropertyName) {
    return new TVAQEdit_PotLink(Frame, Parent, DataSource, PropertyName);
}

const TVAQClassDocInfo* EditPotLinkDocInfo() {
    static const TVAQClassDocInfo dataTypes[] = {
        {u"TPotID", u"Property vom typ [PX5_POT_CONTROLLABLE] (@ref UserdefinedTypes)", 0, nullptr},
        {u"TPotID", u"Property vom typ [PX5_ENCODER] (@ref UserdefinedTypes)", 0, nullptr},
        {u"TPotID", u"Property vom typ [PX5_OB_ENCODER] (@ref UserdefinedTypes)", 0, nullptr},
        {u"TPotID", u"Property vom typ [PX5_POTENTIOMETER] (@ref UserdefinedTypes)", 0, nullptr},
    };
    static const TVAQClassDocInfo options[] = {{u"PickProperty", u"Siehe ...", 0, nullptr}};
    static const TVAQClassDocInfo children[] = {
        {u"data", u"Folgende Typen werden unterstützt", 4, dataTypes},
        {u"options", u"Unterstüte Options", 1, options},
        {u"enabled", u"Siehe ...", 0, nullptr},
        {u"visible", u"Siehe ...", 0, nullptr},
        {u"align", u"Siehe ...", 0, nullptr},
        {u"margins", u"Siehe ...", 0, nullptr},
    };
    static const TVAQClassDocInfo record{
        u"PotLink",
        u"Control um die mit \"data\" angegebenen ItemID zu editieren. Mit dem Button \"Select..\" werden alle "
        u"zuweisbaren PotIDs im PotTree eingeblendet.",
        6, children};
    return &record;
}

} // namespace Vaqobjecteditor_ns
