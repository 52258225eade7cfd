#include "Components/VAQPXControls/Qt/VAQObjectEditor/KeyPreviewEditor.h"

#include "Components/VAQPXControls/Qt/VAQTFTGui/VAQPreviewControls.h"
#include "VAQData/Properties/VAQPropertyManager.h"
#include "VAQPXData/Intf/KeyIntf.h"
#include "VAQPXLogic/Framework/EditControllerBase.h"

namespace Vaqobjecteditor_ns {

TVAQEdit_KeyPreview::TVAQEdit_KeyPreview(TVAQEditorGUIFrame* Frame, QWidget* ParentControl,
                                         EC_ns::TVAQEditControllerBase* DataSource, const UnicodeString& Property)
    : TVAQEditorBase(Frame, ParentControl, DataSource, Property) {
    InitFactoryInfo();
}

TVAQEdit_KeyPreview::~TVAQEdit_KeyPreview() {
    delete FKeyDraw;
}

void TVAQEdit_KeyPreview::DoBeginUpdate() {
    if (FKeyDraw)
        return;
    FKeyDraw = new Pxd_ns::TVAQKeyDrawCtrl;
    FKeyDraw->SetKeyBorderColor(0);
    FKeyDraw->setGeometry(0, 0, 84, 84);
    FKeyDraw->setParent(GetPanel());
    FKeyDraw->show();
}

void TVAQEdit_KeyPreview::DoUpdate() {
    if (!FDataSource || !FKeyDraw)
        return;
    Bo_ns::IBlockObject* Object = EC_ns::TVAQEditControllerBase::ToBlockObject(FDataSource->GetFirstSelectedEntry());
    auto* Key = dynamic_cast<Pxd_ns::IKey*>(Object);
    // A key of a unit is drawn from the key itself, through its carrier; another from the part record of its unit
    // and its number there.
    Pxd_ns::IKeyCarrier* Carrier = Key != nullptr ? Key->GetKeyCarrier() : nullptr;
    auto* OnUnit = Carrier != nullptr ? dynamic_cast<Pxd_ns::IKeyCarrierImpl*>(Carrier) : nullptr;
    if (OnUnit != nullptr && OnUnit->GetIOUnit() != nullptr) {
        FKeyDraw->SetKeyCarrier(Carrier);
        FKeyDraw->SetKeyIndex(Carrier->GetIndexOfKey(Key));
    } else {
        FKeyDraw->SetPartSource(Key ? Key->GetUnitPart() : nullptr);
        FKeyDraw->SetKeyIndex(Key ? Key->GetPartKeyIndex() : 0);
    }
    UnicodeString Text = NoKeyProvidedText;
    if (Key) {
        auto* Properties = dynamic_cast<Bo_ns::IVAQPropertyManager*>(Object);
        Text = Properties ? Properties->GetPropText(u"Label", nullptr, u"") : UnicodeString();
    }
    FKeyDraw->SetKeyText(Text);
    GetPanel()->update();
}

void TVAQEdit_KeyPreview::DoClear() {
    if (!FKeyDraw)
        return;
    FKeyDraw->SetPartSource(nullptr);
    FKeyDraw->SetKeyIndex(0);
}

bool TVAQEdit_KeyPreview::InitFactoryInfo() {
    SetFactoryInfo(GetEditorFactoryInfo(ClassID_KeyPreview));
    return true;
}

void TVAQEdit_KeyPreview::CalcSize() {
    SetSizeFromControl(FKeyDraw, 4, 0);
}

TVAQEditorBase* CreateEditKeyPreview(TVAQEditorGUIFrame* Frame, QWidget* Parent,
                                     EC_ns::TVAQEditControllerBase* DataSource, const UnicodeString& PropertyName) {
    return new TVAQEdit_KeyPreview(Frame, Parent, DataSource, PropertyName);
}

const TVAQClassDocInfo* UnsupportedDataDocChildren() {
    static const TVAQClassDocInfo Children[] = {
        {u"data", u"Zur Zeit nicht unterstützt", 0, nullptr},
        {u"options", u"Zur Zeit nicht unterstützt", 0, nullptr},
        {u"enabled", u"Siehe ...", 0, nullptr},
        {u"visible", u"Siehe ...", 0, nullptr},
        {u"align", u"Siehe ...", 0, nullptr},
        {u"margins", u"Siehe ...", 0, nullptr},
    };
    return Children;
}

const TVAQClassDocInfo* EditKeyPreviewDocInfo() {
    static const TVAQClassDocInfo Record{u"KeyPreview",
                                         u"Control um eine Taste inklusive Beschriftung zu visualisiseren.", 6,
                                         UnsupportedDataDocChildren()};
    return &Record;
}

} // namespace Vaqobjecteditor_ns
