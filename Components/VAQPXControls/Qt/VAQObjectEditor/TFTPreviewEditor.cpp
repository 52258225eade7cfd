#include "Components/VAQPXControls/Qt/VAQObjectEditor/TFTPreviewEditor.h"

#include "Components/VAQPXControls/Qt/VAQObjectEditor/KeyPreviewEditor.h"
#include "Components/VAQPXControls/Qt/VAQObjectEditor/VAQLinkEditorSupport.h"
#include "Components/VAQPXControls/Qt/VAQTFTGui/VAQPreviewControls.h"
#include "VAQData/Core/VAQClassInfo.h"
#include "VAQPXData/Intf/TFTIntf.h"

namespace Vaqobjecteditor_ns {

TVAQEdit_TFTPreview::TVAQEdit_TFTPreview(TVAQEditorGUIFrame* Frame, QWidget* ParentControl,
                                         EC_ns::TVAQEditControllerBase* DataSource, const UnicodeString& Property)
    : TVAQEditorBase(Frame, ParentControl, DataSource, Property) {
    InitFactoryInfo();
}

TVAQEdit_TFTPreview::~TVAQEdit_TFTPreview() {
    delete FPreview;
}

void TVAQEdit_TFTPreview::DoBeginUpdate() {
    if (FPreview)
        return;
    // The whole page, 300 pixels wide.
    FPreview = new Pxd_ns::TTFTConfigCtrl;
    FPreview->SetZoom(300.0 / FPreview->GetOriginalWidth());
    FPreview->setGeometry(0, 0, 300, 300);
    FPreview->setParent(GetPanel());
    FPreview->show();
}

void TVAQEdit_TFTPreview::DoUpdate() {
    if (!FDataSource || !FPreview)
        return;
    bool HasProperty = false;
    Bo_ns::IVAQClass* Value = LinkEditedValue(FDataSource, FProperty, HasProperty);
    FPreview->SetTFTView(HasProperty ? dynamic_cast<Pxd_ns::ITFTView*>(Value) : nullptr);
    GetPanel()->repaint();
}

void TVAQEdit_TFTPreview::DoClear() {
    if (FPreview)
        FPreview->SetTFTView(nullptr);
}

bool TVAQEdit_TFTPreview::InitFactoryInfo() {
    SetFactoryInfo(GetEditorFactoryInfo(ClassID_TFTPreview));
    return true;
}

void TVAQEdit_TFTPreview::CalcSize() {
    SetSizeFromControl(FPreview, 4, 0);
}

TVAQEditorBase* CreateEditTFTPreview(TVAQEditorGUIFrame* Frame, QWidget* Parent,
                                     EC_ns::TVAQEditControllerBase* DataSource, const UnicodeString& PropertyName) {
    return new TVAQEdit_TFTPreview(Frame, Parent, DataSource, PropertyName);
}

const TVAQClassDocInfo* EditTFTPreviewDocInfo() {
    static const TVAQClassDocInfo Record{u"TFTPreview", u"Control um einen TFT View zu visualisiseren.", 6,
                                         UnsupportedDataDocChildren()};
    return &Record;
}

} // namespace Vaqobjecteditor_ns
