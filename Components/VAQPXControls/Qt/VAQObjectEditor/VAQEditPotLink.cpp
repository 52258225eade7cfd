#include "Components/VAQPXControls/Qt/VAQObjectEditor/VAQEditPotLink.h"

#include "Components/VAQPXControls/Qt/VAQObjectEditor/VAQLinkFields.h"
#include "Shared/Services/PX5AppMessages.h"
#include "VAQPXData/Ids/PotID.h"
#include "VAQPXLogic/Framework/EditControllerBase.h"

#include <QLabel>
#include <QPushButton>

#include <algorithm>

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
    : TVAQLinkEditor(Frame, ParentControl, DataSource, Property, ClassID_PotLink, TLinkPicker::Pot,
                     Vaqapp::VAQ_WM_LINK_POT_PICKER, Vaqapp::VAQ_WM_RESET_POT_PICKER) {}

TVAQPotLink* TVAQEdit_PotLink::GetLink() const {
    return static_cast<TVAQPotLink*>(GetLinkControl());
}

QWidget* TVAQEdit_PotLink::CreateLink(QWidget* Panel) {
    auto* link = new TVAQPotLink(Panel);
    link->OnIDChange = [this](TVAQPotLink* Sender) { WriteReceived(Sender->GetReceivedID()); };
    return link;
}

void TVAQEdit_PotLink::AddLinkControls() {
    TVAQPotLink* link = GetLink();
    FDisplayOnlyText = new TStaticText(QStringLiteral("The selected potentiometer is Display-Only!"), GetPanel());
    FDisplayOnlyText->move(ScaleSize(150), link->y() + link->height() + ScaleSize(5));
    FDisplayOnlyText->resize(std::max(ScaleSize(100), FDisplayOnlyText->sizeHint().width()),
                             FDisplayOnlyText->sizeHint().height());
    FDisplayOnlyText->setVisible(false);
}

void TVAQEdit_PotLink::ShowValue(Bo_ns::IVAQClass* Value) {
    auto* id = dynamic_cast<Pxd_ns::TPotID*>(Value);
    TVAQPotLink* link = GetLink();
    link->SetPotID(id);
    // The field keeps its own copy, resolved before it built its text: the flags read that copy.
    Pxd_ns::TPotID* shown = link->GetPotID();
    Pxd_ns::IBaseDevice* source = shown->IsSet() ? shown->GetDevice() : nullptr;
    Pxd_ns::IBaseDevice* owner = id ? id->GetOwnerDevice() : nullptr;
    link->SetShowDevice(source != nullptr && owner != nullptr && source != owner);
    link->SetShowStereo(FShowStereo && GetControlOptions()->GetPropValue<int32_t>(u"ShowStereo") != 0);
    const bool warn =
        FShowReadOnly && GetControlOptions()->GetPropValue<int32_t>(u"ShowReadOnly") != 0 && IsDisplayOnlyPot(*shown);
    if (warn != FDisplayOnlyText->isVisibleTo(GetPanel())) {
        FDisplayOnlyText->setVisible(warn);
        CalcSize();
    }
}

void TVAQEdit_PotLink::DoClear() {
    if (TVAQPotLink* link = GetLink())
        link->SetPotID(nullptr);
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
    QPushButton* button = GetSelectButton();
    if (!button)
        return;
    const int32_t warning = FDisplayOnlyText->isVisibleTo(GetPanel())
                                ? FDisplayOnlyText->y() + FDisplayOnlyText->height() - button->y() - button->height()
                                : 0;
    SetSizeFromControl(button, 0, std::max(0, warning) + ScaleSize(4));
}

const void* TVAQEdit_PotLink::PickerID(Bo_ns::IVAQClass* Value) const {
    return static_cast<const Pxd_ns::IPotID*>(dynamic_cast<Pxd_ns::TPotID*>(Value));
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
