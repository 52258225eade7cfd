#include "Components/VAQPXControls/Qt/VAQObjectEditor/VAQEditLogicLink.h"

#include "Components/Controls/VAQObjectEditor/Qt/VAQItemFill.h"
#include "Components/VAQPXControls/Qt/VAQObjectEditor/VAQLinkEditorSupport.h"
#include "Components/VAQPXControls/Qt/VAQObjectEditor/VAQLinkFields.h"
#include "Components/VAQPXControls/Qt/VAQObjectEditor/VAQLinkMessages.h"
#include "Shared/Services/PX5AppMessages.h"
#include "VAQData/Properties/VAQPropertyManager.h"
#include "VAQPXData/Ids/LogicID.h"
#include "VAQPXLogic/Framework/EditControllerBase.h"

#include <QPushButton>

namespace Vaqobjecteditor_ns {

TVAQEdit_LogicLink::TVAQEdit_LogicLink(TVAQEditorGUIFrame* Frame, QWidget* ParentControl,
                                       EC_ns::TVAQEditControllerBase* DataSource, const UnicodeString& Property)
    : TVAQEditorBase(Frame, ParentControl, DataSource, Property) {
    InitFactoryInfo();
}

TVAQEdit_LogicLink::~TVAQEdit_LogicLink() {
    if (FLink)
        SendLinkReleased(TLinkPicker::Logic, this, FLink);
}

void TVAQEdit_LogicLink::DoBeginUpdate() {
    if (FLink)
        return;
    GetLabel();
    FLink = new TVAQLogicLink(GetPanel());
    FLink->setGeometry(ScaleSize(150), ScaleSize(5), ScaleSize(150), FLink->sizeHint().height());
    FLink->OnIDChange = [this](TVAQLogicLink*) { OnLinkIDChange(); };
    FLink->show();
    FSelectButton = MakeLinkSelectButton(GetPanel(), FLink, [this] { Select(); });
}

Pxd_ns::TLogicID* TVAQEdit_LogicLink::EditedLogicID(bool& HasProperty) {
    return dynamic_cast<Pxd_ns::TLogicID*>(LinkEditedValue(FDataSource, FProperty, HasProperty));
}

void TVAQEdit_LogicLink::DoUpdate() {
    if (!FDataSource || !FLink)
        return;
    bool hasProperty = false;
    Pxd_ns::TLogicID* id = EditedLogicID(hasProperty);
    if (hasProperty)
        FLink->SetLogicID(id);
}

void TVAQEdit_LogicLink::DoClear() {
    if (FLink)
        FLink->SetLogicID(nullptr);
}

bool TVAQEdit_LogicLink::InitFactoryInfo() {
    SetFactoryInfo(GetEditorFactoryInfo(ClassID_LogicLink));
    return true;
}

void TVAQEdit_LogicLink::CalcSize() {
    if (FSelectButton)
        SetSizeFromControl(FSelectButton, 0, ScaleSize(4));
}

void TVAQEdit_LogicLink::SendPicker(uint32_t Message) {
    bool hasProperty = false;
    Pxd_ns::TLogicID* id = EditedLogicID(hasProperty);
    if (hasProperty && FLink)
        SendLinkMessage(Message, FLink, id);
}

void TVAQEdit_LogicLink::Select() {
    SendPicker(Vaqapp::VAQ_WM_LINK_LOGIC_PICKER);
}

void TVAQEdit_LogicLink::EditorHook() {
    if (FSelectButton && FSelectButton->isVisibleTo(GetPanel()) && FSelectButton->isEnabled())
        SendPicker(Vaqapp::VAQ_WM_RESET_LOGIC_PICKER);
}

void TVAQEdit_LogicLink::OnLinkIDChange() {
    if (Pxd_ns::TLogicID* received = FLink ? FLink->GetReceivedID() : nullptr)
        EC_ns::TVAQEditControllerBase::SetProperty<const Pxd_ns::TLogicID*>(FDataSource, received, FProperty);
}

TVAQEditorBase* CreateEditLogicLink(TVAQEditorGUIFrame* Frame, QWidget* Parent,
                                    EC_ns::TVAQEditControllerBase* DataSource, const UnicodeString& PropertyName) {
    return new TVAQEdit_LogicLink(Frame, Parent, DataSource, PropertyName);
}

const TVAQClassDocInfo* EditLogicLinkDocInfo() {
    static const TVAQClassDocInfo dataTypes[] = {
        {u"TLogicID", u"Property vom typ [PX5_LOGICID] (@ref SpecialTypes)", 0, nullptr}};
    static const TVAQClassDocInfo options[] = {{u"PickProperty", u"Siehe ...", 0, nullptr}};
    static const TVAQClassDocInfo children[] = {
        {u"data", u"Folgende Typen werden unterstützt", 1, dataTypes},
        {u"options", u"Unterstüte Options", 1, options},
        {u"enabled", u"Siehe ...", 0, nullptr},
        {u"visible", u"Siehe ...", 0, nullptr},
        {u"align", u"Siehe ...", 0, nullptr},
        {u"margins", u"Siehe ...", 0, nullptr},
    };
    static const TVAQClassDocInfo record{
        u"LogicLink",
        u"Control um die mit \"data\" angegebenen LogicID zu editieren. Mit dem Button \"Select..\" werden alle "
        u"zuweisbaren LogicIDs im LogicTree eingeblendet.",
        6, children};
    return &record;
}

} // namespace Vaqobjecteditor_ns
