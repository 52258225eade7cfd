// The information editors: an icon of the program's bitmaps beside the caption, and a text from the text source
// (evaluated against the selected object) or from a property of the selected objects.
#include "Components/Controls/VAQObjectEditor/Qt/VAQEditInfo.h"

#include "Components/Controls/Qt/Forms/VAQQtText.h"
#include "Components/Controls/Qt/VAQResourceBitmap.h"
#include "Shared/Services/VAQEditorContainerProvider.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Properties/VAQProperty.h"
#include "VAQData/Properties/VAQPropertyManager.h"
#include "VAQData/Values/BVarString2.h"
#include "VAQPXData/Intf/XMLDefinedIntf.h"
#include "VAQPXLogic/Framework/EditControllerBase.h"

#include <QFontInfo>

#include <algorithm>
#include <cstdlib>

namespace Vaqobjecteditor_ns {

namespace {

constexpr char16_t InfoOptWidth[] = u"Width";
constexpr char16_t InfoOptHeight[] = u"Height";

bool InfoOptionAssigned(const std::vector<UnicodeString>& Names, std::u16string_view Name) {
    return std::find(Names.begin(), Names.end(), UnicodeString(Name)) != Names.end();
}

UnicodeString InfoYesNo(bool On) {
    return On ? u"YES" : u"NO";
}

// Base text + ", GUI-Init(..) Visible(..) Enabled(..)".
UnicodeString DescribeInfoEditor(const UnicodeString& Base, uint32_t Flags, const QWidget* Panel) {
    return Base + u", GUI-Init(" + InfoYesNo(Flags & edfGUIInit) + u") Visible(" +
           InfoYesNo(Panel && Panel->isVisibleTo(Panel->parentWidget())) + u") Enabled(" +
           InfoYesNo(Panel && Panel->isEnabled()) + u")";
}

Bo_ns::IBlockObject* InfoFirstObject(EC_ns::TVAQEditControllerBase* DataSource) {
    return DataSource ? EC_ns::TVAQEditControllerBase::ToBlockObject(DataSource->GetFirstSelectedEntry()) : nullptr;
}

} // namespace

// ---- the icon

TVAQEdit_InfoIcon::TVAQEdit_InfoIcon(TVAQEditorGUIFrame* Frame, QWidget* ParentControl,
                                     EC_ns::TVAQEditControllerBase* DataSource, const UnicodeString& Property)
    : TVAQEditorBase(Frame, ParentControl, DataSource, Property) {
    InitFactoryInfo();
}

bool TVAQEdit_InfoIcon::IsPropertyAccepted(const UnicodeString& Name, const std::vector<UnicodeString>&) {
    FIconName = Name;
    return !FIconName.empty();
}

void TVAQEdit_InfoIcon::Place() {
    const QPixmap Bitmap = FImage->pixmap();
    const int32_t Width = Bitmap.isNull() ? 0 : Bitmap.width();
    const int32_t Height = Bitmap.isNull() ? 0 : Bitmap.height();
    FImage->setGeometry(10, 10, Width, Height);
    TStaticText* Label = GetLabel();
    // The caption's middle meets the image's; halves rounded toward zero.
    Label->setGeometry(Width + 15, FImage->y() + Height / 2 - Label->height() / 2, Label->width(), FImage->height());
}

void TVAQEdit_InfoIcon::DoBeginUpdate() {
    if (FImage)
        return;
    TVAQPanel* Panel = GetPanel();
    FImage = new QLabel(Panel);
    FImage->setAttribute(Qt::WA_TranslucentBackground);
    // A missing bitmap shows nothing (and is logged once): the rest of the page is built as usual.
    FImage->setPixmap(Vaqforms_ns::VAQResourceBitmap(FIconName));
    FImage->show();
    Place();
    Panel->resize(Panel->width(), FImage->y() + FImage->height() + 10);
}

void TVAQEdit_InfoIcon::DoUpdate() {
    if (!FImage)
        return;
    Place();
    TStaticText* Label = GetLabel();
    if (FHeightGiven) {
        Label->resize(Label->width(), GetControlOptions()->GetPropValue<int32_t>(InfoOptHeight));
        FImage->resize(FImage->width(), Label->height());
    }
    GetPanel()->resize(GetPanel()->width(), FImage->y() + FImage->height() + 10);
}

void TVAQEdit_InfoIcon::DoClear() {
    if (FLabel)
        FLabel->setText(QString());
}

UnicodeString TVAQEdit_InfoIcon::GetDescription() {
    return DescribeInfoEditor(TVAQEditorBase::GetDescription(), FFlags, FPanel);
}

bool TVAQEdit_InfoIcon::InitFactoryInfo() {
    SetFactoryInfo(GetEditorFactoryInfo(ClassID_InfoIcon));
    return true;
}

void TVAQEdit_InfoIcon::DeclareOptions() {
    TVAQEditorBase::DeclareOptions();
    GetControlOptions()->DeclareInt32(InfoOptWidth, 0);
    GetControlOptions()->DeclareInt32(InfoOptHeight, 0);
}

void TVAQEdit_InfoIcon::ReadOptions(const std::vector<UnicodeString>& AssignedNames) {
    FWidthGiven = InfoOptionAssigned(AssignedNames, InfoOptWidth);
    FHeightGiven = InfoOptionAssigned(AssignedNames, InfoOptHeight);
}

void TVAQEdit_InfoIcon::CalcSize() {
    SetSizeFromControl(GetLabel(), 0, 0);
}

// ---- the text

TVAQEdit_InfoText::TVAQEdit_InfoText(TVAQEditorGUIFrame* Frame, QWidget* ParentControl,
                                     EC_ns::TVAQEditControllerBase* DataSource, const UnicodeString& Property)
    : TVAQEditorBase(Frame, ParentControl, DataSource, Property) {
    InitFactoryInfo();
}

bool TVAQEdit_InfoText::IsPropertyAccepted(const UnicodeString& Name, const std::vector<UnicodeString>& PropertyNames) {
    if (!FDataSource)
        return false;
    if (std::find(PropertyNames.begin(), PropertyNames.end(), Name) != PropertyNames.end()) {
        FDataProperty = Name;
        return true;
    }
    FStringID = Name;
    return !FStringID.empty();
}

void TVAQEdit_InfoText::DoBeginUpdate() {
    GetLabel();
    if (FTextLabel)
        return;
    FTextLabel = new QLabel(GetPanel());
    FTextLabel->setWordWrap(true);
    FTextLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    FTextLabel->show();
}

void TVAQEdit_InfoText::DoUpdate() {
    if (!FTextLabel)
        return;
    TStaticText* Caption = GetLabel();
    const int32_t Start =
        Caption->width() > 0 ? std::max(150, Caption->x() + Caption->width() + 20) : static_cast<int32_t>(Caption->x());
    Bo_ns::IBlockObject* Object = InfoFirstObject(FDataSource);
    Vaq_ctrls::TControlOptions* Options = GetControlOptions();
    const int32_t Width = FWidthGiven ? static_cast<int32_t>(Options->GetPropValue<uint32_t>(InfoOptWidth)) : 250;
    int32_t Height = FTextLabel->height();
    auto* Properties = dynamic_cast<Bo_ns::IVAQPropertyManager*>(Object);
    if (!FStringID.empty()) {
        IVAQEditorContainerProvider* Provider = FGUIFrame ? FGUIFrame->GetProvider() : nullptr;
        UnicodeString Text = Provider ? Provider->GetCaption(FStringID, u"") : UnicodeString();
        // The text is an expression over the selected object; a text the engine cannot evaluate is shown as it is.
        if (Pxd_ns::IPXExpressionEngine* Engine = Pxd_ns::GetXMLExpressionEngine(); Engine && !Text.empty()) {
            Bo_ns::TVAQPropertyData Value;
            const uint8_t Code = Engine->Evaluate(Text, dynamic_cast<Bo_ns::IVAQClass*>(Object), Value);
            if (Code == 1 || Code == 250)
                Text = Value.AsString();
        }
        FTextLabel->setText(Vaqforms_ns::ToQString(Text));
        Height = FHeightGiven ? static_cast<int32_t>(Options->GetPropValue<uint32_t>(InfoOptHeight))
                              : 5 * std::abs(QFontInfo(FTextLabel->font()).pixelSize());
    } else if (!FDataProperty.empty() && Properties) {
        const Bo_ns::TVAQPropertyRef Ref = Properties->FindProperty(FDataProperty);
        UnicodeString Text;
        if (!Ref.IsValid()) {
            Text = u"NO Data";
        } else {
            const Bo_ns::TVAQPropertyData Value = Properties->ReadPropValue(FDataProperty, false);
            if (dynamic_cast<Bo_ns::TBVarString2*>(Value.AsObject()))
                Text = FDataSource->GetPropertyLabelText(FDataProperty, true);
            else
                Text = Properties->GetPropText(FDataProperty, nullptr, u"");
        }
        FTextLabel->setText(Vaqforms_ns::ToQString(Text));
        if (FHeightGiven)
            Height = static_cast<int32_t>(Options->GetPropValue<uint32_t>(InfoOptHeight));
    } else {
        GetPanel()->resize(GetPanel()->width(), Caption->y() + FTextLabel->height());
        return;
    }
    FTextLabel->setGeometry(Start, Caption->y(), Width, std::max(0, Height));
    GetPanel()->resize(GetPanel()->width(), Caption->y() + FTextLabel->height());
}

void TVAQEdit_InfoText::DoClear() {
    if (FLabel)
        FLabel->setText(QString());
    if (FTextLabel)
        FTextLabel->setText(QString());
}

UnicodeString TVAQEdit_InfoText::GetDescription() {
    return DescribeInfoEditor(TVAQEditorBase::GetDescription(), FFlags, FPanel);
}

bool TVAQEdit_InfoText::InitFactoryInfo() {
    SetFactoryInfo(GetEditorFactoryInfo(ClassID_InfoText));
    return true;
}

void TVAQEdit_InfoText::DeclareOptions() {
    TVAQEditorBase::DeclareOptions();
    GetControlOptions()->DeclareInt32(InfoOptWidth, 0);
    GetControlOptions()->DeclareInt32(InfoOptHeight, 0);
}

void TVAQEdit_InfoText::ReadOptions(const std::vector<UnicodeString>& AssignedNames) {
    FWidthGiven = InfoOptionAssigned(AssignedNames, InfoOptWidth);
    FHeightGiven = InfoOptionAssigned(AssignedNames, InfoOptHeight);
}

void TVAQEdit_InfoText::CalcSize() {
    SetSizeFromControl(FTextLabel, 0, 0);
}

// ---- factory functions

TVAQEditorBase* CreateEditInfoIcon(TVAQEditorGUIFrame* Frame, QWidget* Parent,
                                   EC_ns::TVAQEditControllerBase* DataSource, const UnicodeString& PropertyName) {
    return new TVAQEdit_InfoIcon(Frame, Parent, DataSource, PropertyName);
}

TVAQEditorBase* CreateEditInfoText(TVAQEditorGUIFrame* Frame, QWidget* Parent,
                                   EC_ns::TVAQEditControllerBase* DataSource, const UnicodeString& PropertyName) {
    return new TVAQEdit_InfoText(Frame, Parent, DataSource, PropertyName);
}

const TVAQClassDocInfo* EditInfoIconDocInfo() {
    static const TVAQClassDocInfo dataTypes[] = {
        {u"String",
         u"Typ [String] (\\ref StringTypes). Dieser String entspricht dem \"resource name\" für "
         u"TBitmap::LoadFromResourceName function. Diese Resource sollte über einen eindeutigen Namen und der "
         u"Resource.rc in die Anwendung integriert werden.",
         0, nullptr}};
    static const TVAQClassDocInfo children[] = {
        {u"data", u"Folgende Typen werden unterstützt", 1, dataTypes},
        {u"options", u"Zur Zeit nicht unterstützt", 0, nullptr},
        {u"enabled", u"Siehe ...", 0, nullptr},
        {u"visible", u"Siehe ...", 0, nullptr},
        {u"align", u"Siehe ...", 0, nullptr},
        {u"margins", u"Siehe ...", 0, nullptr},
    };
    static const TVAQClassDocInfo record{
        u"Icon", u"Ist ein Icon dessen Bildinhalt über den Resourcennamen geladen werden kann.", 6, children};
    return &record;
}

const TVAQClassDocInfo* EditInfoTextDocInfo() {
    static const TVAQClassDocInfo dataTypes[] = {
        {u"StringID",
         u"Mit dieser ID kann der [Text] (@ref _strings_en_XML) aus der globalen Datenbank erzeugt werden. ", 0,
         nullptr}};
    static const TVAQClassDocInfo options[] = {{u"PickProperty", u"Siehe ...", 0, nullptr},
                                               {u"Width", u"Definiert die Länge des Textfeldes in Pixeln", 0, nullptr}};
    static const TVAQClassDocInfo children[] = {
        {u"data", u"Folgende Typen werden unterstützt", 1, dataTypes},
        {u"options", u"Unterstüte Options", 2, options},
        {u"enabled", u"Siehe ...", 0, nullptr},
        {u"visible", u"Siehe ...", 0, nullptr},
        {u"align", u"Siehe ...", 0, nullptr},
        {u"margins", u"Siehe ...", 0, nullptr},
    };
    static const TVAQClassDocInfo record{
        u"InfoText", u"Ist ein Label welches den Text aus einer globalen Text Datenbank bezieht.", 6, children};
    return &record;
}

} // namespace Vaqobjecteditor_ns
