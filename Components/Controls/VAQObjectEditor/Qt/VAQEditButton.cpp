// The button and colour editors: a message or a fixed number on click, and a colour as six hexadecimal digits.
#include "Components/Controls/VAQObjectEditor/Qt/VAQEditButton.h"

#include "Components/Controls/VAQObjectEditor/Qt/VAQItemFill.h"
#include "Platform/Messages.h"
#include "VAQPXLogic/Framework/ECDragObject.h"
#include "VAQPXLogic/Framework/EditControllerBase.h"
#include "VAQUtil/VAQColors.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <QColorDialog>
#include <QEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QWidget>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

namespace Vaqobjecteditor_ns {

namespace {

constexpr uint32_t ButtonLogWarning = 0x2003;
constexpr char16_t OptWParam[] = u"WPARAM";
constexpr char16_t OptLParam[] = u"LPARAM";
constexpr char16_t OptWidthBtn[] = u"WidthBtn";
constexpr char16_t ColorProperty[] = u"RGBValue";
constexpr const char* HexDigits = "ABCDEFabcdef0123456789";

TColorDialogProvider& ColorDialogProvider() {
    static TColorDialogProvider provider;
    return provider;
}

bool IsHexText(const QString& Text) {
    return std::all_of(Text.begin(), Text.end(),
                       [](QChar C) { return C.unicode() < 128 && std::strchr(HexDigits, C.toLatin1()); });
}

// A platform colour (0x00BBGGRR) as a Qt colour.
QColor ToQColor(Platform::TColor Colour) {
    const auto value = static_cast<uint32_t>(Colour);
    return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                  static_cast<int>((value >> 16) & 0xFF));
}

} // namespace

bool IsButtonMessageAllowed(uint32_t Message) {
    return Message >= 0x400 && Message <= 0x7FFF && !(Message >= 0x5800 && Message <= 0x59FF);
}

// ---- Button ----

TVAQEdit_Button::TVAQEdit_Button(TVAQEditorGUIFrame* Frame, QWidget* ParentControl,
                                 EC_ns::TVAQEditControllerBase* DataSource, const UnicodeString& Property)
    : TVAQEditorBase(Frame, ParentControl, DataSource, Property) {
    InitFactoryInfo();
}

void TVAQEdit_Button::DoBeginUpdate() {
    const double scale = EditorDisplayScale();
    const int32_t widthOption = GetControlOptions()->GetPropValue<int32_t>(OptWidthBtn);
    int64_t width = widthOption >= 0 ? widthOption : static_cast<int64_t>(std::trunc(75 * scale));
    // A width from a definition never goes past the host.
    const int32_t hostWidth = FGUIFrame ? FGUIFrame->GetHostClientWidth() : 0;
    if (hostWidth > 0)
        width = std::min<int64_t>(width, hostWidth);
    width = std::min<int64_t>(width, QWIDGETSIZE_MAX);
    FButton = new QPushButton(GetClientControl());
    FButton->setGeometry(0, 3, static_cast<int>(width), static_cast<int>(std::trunc(25 * scale)));
    FButton->setText(EditorCaption(FGUIFrame, FLabelText));
    FButton->show();
    QObject::connect(FButton, &QPushButton::clicked, FButton, [this] { OnClick(); });
}

bool TVAQEdit_Button::InitFactoryInfo() {
    SetFactoryInfo(GetEditorFactoryInfo(ClassID_Button));
    return true;
}

void TVAQEdit_Button::DeclareOptions() {
    TVAQEditorBase::DeclareOptions();
    Vaq_ctrls::TControlOptions* options = GetControlOptions();
    options->DeclareUInt32(OptWParam, 0);
    options->DeclareUInt32(OptLParam, 0);
    options->DeclareInt32(OptWidthBtn, -1);
}

void TVAQEdit_Button::CalcSize() {
    SetSizeFromControl(FButton, 0, 0);
}

void TVAQEdit_Button::OnClick() {
    if (!FDataSource)
        return;
    Vaq_ctrls::TControlOptions* options = GetControlOptions();
    const uint32_t message = options->GetPropValue<uint32_t>(Vaq_ctrls::OptMsgID);
    const uint32_t wParam = options->GetPropValue<uint32_t>(OptWParam);
    const uint32_t lParam = options->GetPropValue<uint32_t>(OptLParam);
    if (message == 0) {
        EC_ns::TVAQEditControllerBase::SetProperty<uint32_t>(FDataSource, lParam, FProperty);
        return;
    }
    // The numbers come from a data file: only the user range reaches the controller's window.
    if (!IsButtonMessageAllowed(message)) {
        VAQLog(ButtonLogWarning,
               u"TVAQEdit_Button::OnClick - message 0x%x of \"%s\" is not sent (outside 0x400-0x7FFF "
               u"or a control's own)",
               message, FLabelText);
        return;
    }
    TGUILockScope lock(FDataSource);
    ::SendMessage(FDataSource->GetMessageWindow(), message, static_cast<WPARAM>(wParam), static_cast<LPARAM>(lParam));
}

// ---- Colour ----

void SetColorDialogProvider(TColorDialogProvider Provider) {
    ColorDialogProvider() = std::move(Provider);
}

bool RunColorDialog(QWidget* Parent, const QColor& Initial, QColor& Chosen) {
    bool confirmed = false;
    if (const TColorDialogProvider& provider = ColorDialogProvider()) {
        confirmed = provider(Parent, Initial, Chosen);
    } else {
        QColorDialog dialog(Initial, Parent);
        confirmed = dialog.exec() == QDialog::Accepted;
        Chosen = dialog.selectedColor();
    }
    return confirmed && Chosen.isValid();
}

// The colour field's events: entering, leaving and the keys.
class TVAQEdit_ColorDialog::TKeyFilter : public QObject {
public:
    explicit TKeyFilter(TVAQEdit_ColorDialog& Editor) : FEditor(Editor) {}

    bool eventFilter(QObject* Watched, QEvent* Event) override {
        switch (Event->type()) {
        case QEvent::FocusIn:
            FEditor.FModified = false;
            return false;
        case QEvent::FocusOut:
            if (FEditor.FModified)
                FEditor.WriteText(FEditor.FEdit->text());
            return false;
        case QEvent::KeyPress:
            return KeyPress(*static_cast<QKeyEvent*>(Event));
        default:
            return QObject::eventFilter(Watched, Event);
        }
    }

private:
    // True swallows the key.
    bool KeyPress(QKeyEvent& Key) {
        switch (Key.key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (FEditor.FModified)
                FEditor.WriteText(FEditor.FEdit->text());
            return true;
        case Qt::Key_Delete:
        case Qt::Key_Backspace:
        case Qt::Key_Escape:
            FEditor.FModified = true;
            return false;
        default:
            break;
        }
        if (Key.modifiers() & Qt::ControlModifier) {
            if (Key.key() == Qt::Key_V) {
                if (!IsHexText(FEditor.FEdit->text()))
                    FEditor.FEdit->clear();
                FEditor.FModified = true;
                return false;
            }
            if (Key.key() == Qt::Key_X) {
                FEditor.FModified = true;
                return false;
            }
            if (Key.key() == Qt::Key_C)
                return false;
        }
        const QString text = Key.text();
        if (text.isEmpty() || !text[0].isPrint())
            return false; // moving keys
        if (!IsHexText(text))
            return true;
        FEditor.FModified = true;
        return false;
    }

    TVAQEdit_ColorDialog& FEditor;
};

TVAQEdit_ColorDialog::TVAQEdit_ColorDialog(TVAQEditorGUIFrame* Frame, QWidget* ParentControl,
                                           EC_ns::TVAQEditControllerBase* DataSource, const UnicodeString& Property)
    : TVAQEditorBase(Frame, ParentControl, DataSource, Property) {
    InitFactoryInfo();
}

TVAQEdit_ColorDialog::~TVAQEdit_ColorDialog() {
    if (FEdit)
        FEdit->removeEventFilter(FKeyFilter);
    delete FKeyFilter;
}

void TVAQEdit_ColorDialog::DoBeginUpdate() {
    QWidget* panel = GetPanel();
    if (!FEdit) {
        FEdit = new QLineEdit(panel);
        // The control column less the button, the field's margins of 3 on each side and 6.
        FEdit->setGeometry(150, 5, 150 - 75 - 3 - 3 - 6, FEdit->sizeHint().height());
        FEdit->setMaxLength(6);
        FEdit->setAlignment(Qt::AlignCenter);
        FEdit->show();
        FKeyFilter = new TKeyFilter(*this);
        FEdit->installEventFilter(FKeyFilter);
    }
    if (FSwatch.isNull()) {
        FSwatch = QPixmap(16, 16);
        FSwatch.fill(Qt::magenta);
    }
    if (!FButton) {
        FButton = new QPushButton(QStringLiteral("Select..."), panel);
        FButton->setGeometry(FEdit->x() + FEdit->width() + 10, 5, 75, 25);
        FButton->setIconSize(QSize(16, 16));
        FButton->setIcon(QIcon(FSwatch));
        FButton->show();
        QObject::connect(FButton, &QPushButton::clicked, FButton, [this] { OnSelectClick(); });
    }
    TStaticText* label = GetLabel();
    label->move(label->x(), 8);
}

void TVAQEdit_ColorDialog::DoUpdate() {
    Bo_ns::IVAQPropertyManager* object = FirstSelectedManager(FDataSource);
    if (!object || !FEdit)
        return;
    FRGBValue = static_cast<uint32_t>(object->GetPropValue<int32_t>(ColorProperty));
    FEdit->setText(QString::asprintf("%08X", FRGBValue).right(6));
    DrawSwatch();
}

void TVAQEdit_ColorDialog::DrawSwatch() {
    const Platform::TColor colour = Vaqpaint_ns::ARGBToColor(FRGBValue);
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(QColor(Qt::magenta));
    {
        QPainter painter(&image);
        painter.fillRect(QRect(1, 1, 14, 14), ToQColor(Vaqpaint_ns::ScaleColor(colour, -10)));
        painter.setPen(ToQColor(Vaqpaint_ns::ScaleColor(colour, -30)));
        painter.drawLine(15, 1, 15, 15);
        painter.drawLine(1, 15, 15, 15);
        painter.setPen(ToQColor(Vaqpaint_ns::ScaleColor(colour, 20)));
        painter.drawLine(1, 1, 15, 1);
        painter.drawLine(1, 1, 1, 15);
    }
    FSwatch = QPixmap::fromImage(image);
    // Magenta is the transparent key of the swatch.
    FSwatch.setMask(FSwatch.createMaskFromColor(QColor(Qt::magenta)));
    if (FButton) {
        FButton->setIcon(QIcon(FSwatch));
        FButton->update();
    }
}

void TVAQEdit_ColorDialog::DoClear() {
    if (FLabel)
        FLabel->setText(QStringLiteral("<empty>"));
}

bool TVAQEdit_ColorDialog::InitFactoryInfo() {
    SetFactoryInfo(GetEditorFactoryInfo(ClassID_ColorDialog));
    return true;
}

void TVAQEdit_ColorDialog::CalcSize() {
    SetSizeFromControl(FButton, 0, 0);
}

void TVAQEdit_ColorDialog::WriteText(const QString& Text) {
    if (FInUpdate || !FDataSource || FDataSource->IsGUILocked() ||
        FDataSource->IsExecutingAction(EC_ns::ecaSetProperty))
        return;
    // Fewer than six digits stand for the low digits: padded in front, the alpha byte stays FF.
    const QString digits = Text.trimmed().rightJustified(6, QLatin1Char('0'));
    bool ok = digits.size() == 6 && IsHexText(digits);
    const uint32_t rgb = ok ? digits.toUInt(&ok, 16) : 0;
    WriteColor(ok ? 0xFF000000u | rgb : 0);
    FModified = false;
}

void TVAQEdit_ColorDialog::WriteColor(uint32_t Value) {
    if (!FDataSource)
        return;
    EC_ns::TVAQEditCtrlDragObject* parameters = FDataSource->GetDragObject(EC_ns::ecaSetProperty);
    if (!parameters)
        return;
    parameters->SetParameter(u"PropertyValue", static_cast<int32_t>(Value));
    parameters->SetParameter(u"PropertyName", UnicodeString(ColorProperty));
    parameters->SetParameter(u"PropertyValueStr", UnicodeString(u"Set new Color"));
    FDataSource->ExecuteAction(EC_ns::ecaSetProperty, parameters);
    parameters->Reset();
}

void TVAQEdit_ColorDialog::OnSelectClick() {
    if (FInUpdate)
        return;
    const Platform::TColor colour = Vaqpaint_ns::ARGBToColor(FRGBValue);
    QColor chosen;
    if (RunColorDialog(GetPanel(), ToQColor(colour), chosen))
        WriteColor(0xFF000000u | (chosen.rgb() & 0xFFFFFFu));
}

// ---- Factory ----

TVAQEditorBase* CreateEditButton(TVAQEditorGUIFrame* Frame, QWidget* Parent, EC_ns::TVAQEditControllerBase* DataSource,
                                 const UnicodeString& PropertyName) {
    return new TVAQEdit_Button(Frame, Parent, DataSource, PropertyName);
}

TVAQEditorBase* CreateEditColorDialog(TVAQEditorGUIFrame* Frame, QWidget* Parent,
                                      EC_ns::TVAQEditControllerBase* DataSource, const UnicodeString& PropertyName) {
    return new TVAQEdit_ColorDialog(Frame, Parent, DataSource, PropertyName);
}

const TVAQClassDocInfo* EditButtonDocInfo() {
    static const TVAQClassDocInfo data[] = {
        {u"ItemID",
         u"Property vom typ [ItemID] (@ref UserdefinedTypes) umfasst beliebige referenzen die mit ItemID abgebildet "
         u"werden.",
         0, nullptr}};
    static const TVAQClassDocInfo options[] = {
        {u"MSGID",
         u"Sendet die angegebene MessageID mit LPARAM/WPARAM  an die allgemeine Botschaftsverarbeitung der "
         u"Anwendung.Ist MSGID = 0 wird die Property direkt mit dem LPARAM-wert gesetzt",
         0, nullptr},
        {u"LPARAM", u"L-Param wert für die Botschaft", 0, nullptr},
        {u"WLPARAM", u"W-Param wert für die Botschaft", 0, nullptr},
    };
    static const TVAQClassDocInfo children[] = {
        {u"data", u"Folgende Typen werden unterstützt", 1, data},
        {u"options", u"Unterstüte Options", 3, options},
        {u"enabled", u"Siehe ...", 0, nullptr},
        {u"visible", u"Siehe ...", 0, nullptr},
        {u"align", u"Siehe ...", 0, nullptr},
        {u"margins", u"Siehe ...", 0, nullptr},
    };
    static const TVAQClassDocInfo record{
        u"Button", u"Entspricht einem Button-Control um die mit \"data\" angegebenen ItemID zu editieren.", 6,
        children};
    return &record;
}

const TVAQClassDocInfo* EditColorDialogDocInfo() {
    static const TVAQClassDocInfo children[] = {
        {u"enabled", u"Siehe ...", 0, nullptr},
        {u"visible", u"Siehe ...", 0, nullptr},
        {u"align", u"Siehe ...", 0, nullptr},
        {u"margins", u"Siehe ...", 0, nullptr},
    };
    static const TVAQClassDocInfo record{
        u"ColorDialog", u"Zeigt eine Farbe als sechs Hexadezimalziffern und wählt sie mit dem Farbdialog.", 4,
        children};
    return &record;
}

} // namespace Vaqobjecteditor_ns
