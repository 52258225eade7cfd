// The read-only text editor: caption, tab and the value of the first selected object's property.
#include "Components/Controls/VAQObjectEditor/Qt/VAQEditSimple.h"

#include "VAQPXLogic/Framework/EditControllerBase.h"
#include "VAQUtil/VAQMsgForm.h"

#include <QFontMetrics>

namespace Vaqobjecteditor_ns {

TVAQEdit_Simple::TVAQEdit_Simple(TVAQEditorGUIFrame* Frame, QWidget* ParentControl,
                                 EC_ns::TVAQEditControllerBase* DataSource, const UnicodeString& Property)
    : TVAQEditorBase(Frame, ParentControl, DataSource, Property) {
    InitFactoryInfo();
}

void TVAQEdit_Simple::DoBeginUpdate() {
    GetPanel();
    TStaticText* label = GetLabel();
    label->resize(ScaleSize(150), label->height());
}

void TVAQEdit_Simple::DoClear() {
    if (FLabel)
        FLabel->setText(QString());
}

void TVAQEdit_Simple::DoUpdateEdLabel() {
    if (!FLabel)
        return;
    UnicodeString caption = FLabelText;
    if (!caption.empty())
        caption += u'\t';
    if (FDataSource && !FProperty.empty() && !FDataSource->IsGUILocked()) {
        UnicodeString value = EC_ns::GetSelectedPropertyText(FDataSource, FProperty);
        if (value.empty())
            value = u"<EMPTY \"" + FProperty + u"\">";
        caption += value;
    }
    FLabel->setText(QString::fromStdU16String(caption));
}

UnicodeString TVAQEdit_Simple::GetDescription() {
    auto yesNo = [](bool on) { return on ? u"YES" : u"NO"; };
    return TVAQEditorBase::GetDescription() + u", GUI-Init(" + yesNo(FFlags & edfGUIInit) + u") Visible(" +
           yesNo(FPanel && FPanel->isVisibleTo(FPanel->parentWidget())) + u") Enabled(" +
           yesNo(FPanel && FPanel->isEnabled()) + u")";
}

UnicodeString TVAQEdit_Simple::GetDebugText() {
    return UnicodeString(FLabel ? FLabel->text().toStdU16String() : std::u16string()) + u"\n" +
           TVAQEditorBase::GetDebugText();
}

bool TVAQEdit_Simple::InitFactoryInfo() {
    SetFactoryInfo(GetEditorFactoryInfo(ClassID_SimpleRO));
    return true;
}

void TVAQEdit_Simple::CalcSize() {
    TStaticText* label = GetLabel();
    // Each layout run sizes the editor again: the caption is measured only when it changed.
    if (!FCaptionMeasured || label->text() != FMeasuredCaption) {
        Vaqinfo_ns::IVAQTextMeasure* measure = FGUIFrame ? FGUIFrame->GetTextMeasure() : nullptr;
        FMeasuredCaption = label->text();
        FMeasuredWidth = measure ? measure->TextWidth(FMeasuredCaption.toStdU16String())
                                 : label->fontMetrics().horizontalAdvance(FMeasuredCaption);
        FCaptionMeasured = true;
    }
    const int32_t width = FMeasuredWidth;
    const QMargins margins = GetPanel()->contentsMargins();
    label->resize(width + margins.left() + margins.right() + ScaleSize(50), label->height());
    SetSizeFromControl(label, 0, 0);
}

TVAQEditorBase* CreateEditSimple(TVAQEditorGUIFrame* Frame, QWidget* Parent, EC_ns::TVAQEditControllerBase* DataSource,
                                 const UnicodeString& PropertyName) {
    return new TVAQEdit_Simple(Frame, Parent, DataSource, PropertyName);
}

const TVAQClassDocInfo* EditSimpleDocInfo() {
    static const TVAQClassDocInfo dataTypes[] = {
        {u"String", u"Property vom typ [String] (@ref StringTypes)", 0, nullptr}};
    static const TVAQClassDocInfo children[] = {
        {u"data", u"Folgende Typen werden unterstützt", 1, dataTypes},
        {u"options", u"Zur Zeit nicht unterstützt", 0, nullptr},
        {u"enabled", u"Siehe ...", 0, nullptr},
        {u"visible", u"Siehe ...", 0, nullptr},
        {u"align", u"Siehe ...", 0, nullptr},
        {u"margins", u"Siehe ...", 0, nullptr},
    };
    static const TVAQClassDocInfo record{
        u"StringRO",
        u"Entspricht einem einfachen Label, welches nur lesend auf den wert der property aus \"data\" zugreift.", 6,
        children};
    return &record;
}

} // namespace Vaqobjecteditor_ns
