#include "Components/VAQPXControls/Qt/VAQObjectEditor/VAQEditLogicLink.h"

#include "Components/VAQPXControls/Qt/VAQObjectEditor/VAQLinkFields.h"
#include "Shared/Services/PX5AppMessages.h"
#include "VAQPXData/Ids/LogicID.h"
#include "VAQPXLogic/Framework/EditControllerBase.h"

namespace Vaqobjecteditor_ns {

TVAQEdit_LogicLink::TVAQEdit_LogicLink(TVAQEditorGUIFrame* Frame, QWidget* ParentControl,
                                       EC_ns::TVAQEditControllerBase* DataSource, const UnicodeString& Property)
    : TVAQLinkEditor(Frame, ParentControl, DataSource, Property, ClassID_LogicLink, TLinkPicker::Logic,
                     Vaqapp::VAQ_WM_LINK_LOGIC_PICKER, Vaqapp::VAQ_WM_RESET_LOGIC_PICKER) {}

TVAQLogicLink* TVAQEdit_LogicLink::GetLink() const {
    return static_cast<TVAQLogicLink*>(GetLinkControl());
}

QWidget* TVAQEdit_LogicLink::CreateLink(QWidget* Panel) {
    auto* link = new TVAQLogicLink(Panel);
    link->OnIDChange = [this](TVAQLogicLink* Sender) { WriteReceived(Sender->GetReceivedID()); };
    return link;
}

void TVAQEdit_LogicLink::ShowValue(Bo_ns::IVAQClass* Value) {
    GetLink()->SetLogicID(dynamic_cast<Pxd_ns::TLogicID*>(Value));
}

void TVAQEdit_LogicLink::DoClear() {
    if (TVAQLogicLink* link = GetLink())
        link->SetLogicID(nullptr);
}

const void* TVAQEdit_LogicLink::PickerID(Bo_ns::IVAQClass* Value) const {
    return dynamic_cast<Pxd_ns::TLogicID*>(Value);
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
