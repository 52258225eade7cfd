// The time text editor: the field cycle of the text editor without filter and limits, '-' refused, the text read
// and shown through the fixed time formats, the countdown sign and the bounds of a stored value.
#include "Components/Controls/VAQObjectEditor/Qt/VAQEditTimeStr.h"

#include "Components/Controls/VAQObjectEditor/Core/EditTextRules.h"
#include "Components/Controls/VAQObjectEditor/Qt/VAQEditLabel.h"
#include "VAQData/Properties/VAQPropertyInfo.h"
#include "VAQData/Properties/VAQPropertyManager.h"
#include "VAQPXLogic/Framework/EditControllerBase.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>
#include <climits>

namespace Vaqobjecteditor_ns {

namespace {

struct TFlagScope {
    bool& Flag;
    explicit TFlagScope(bool& F) : Flag(F) { Flag = true; }
    ~TFlagScope() { Flag = false; }
};

bool Has(const std::vector<UnicodeString>& Names, const char16_t* Name) {
    return std::find(Names.begin(), Names.end(), UnicodeString(Name)) != Names.end();
}

} // namespace

TVAQEdit_TimeStr::TVAQEdit_TimeStr(TVAQEditorGUIFrame* Frame, QWidget* ParentControl,
                                   EC_ns::TVAQEditControllerBase* DataSource, const UnicodeString& Property)
    : TVAQEditorBase(Frame, ParentControl, DataSource, Property) {
    InitFactoryInfo();
}

TVAQEdit_TimeStr::~TVAQEdit_TimeStr() {
    delete FEditHook;
}

void TVAQEdit_TimeStr::RestoreFocus() {
    if (FEdit && FEdit->text().isEmpty() && FEdit->isEnabled() && FEdit->isVisible())
        FEdit->setFocus();
}

void TVAQEdit_TimeStr::DoBeginUpdate() {
    if (FEdit)
        return;
    TStaticText* label = GetLabel();
    FInnerPanel = new QWidget(GetPanel());
    FInnerPanel->setGeometry(0, ScaleSize(5), ScaleSize(2 * 150 + 80), ScaleSize(30));
    FInnerPanel->show();
    label->setParent(FInnerPanel);
    label->move(label->x(), ScaleSize(2));
    label->show();
    FEdit = new QLineEdit(FInnerPanel);
    FEdit->setGeometry(ScaleSize(150), label->y(), ScaleSize(150), FEdit->sizeHint().height());
    QObject::connect(FEdit, &QLineEdit::textChanged, FEdit, [this] {
        if (FModified && !FUpdating)
            UpdateConversionState();
    });
    FEditHook = new TEventHook(FEdit, [this](QEvent* Event) {
        switch (Event->type()) {
        case QEvent::KeyPress:
            return OnKeyPress(Event);
        case QEvent::FocusIn:
            FModified = false;
            SetFieldColor(FEdit, nullptr);
            return false;
        case QEvent::FocusOut:
            if (FModified)
                StoreText(UnicodeString(FEdit->text().toStdU16String()));
            return false;
        default:
            return false;
        }
    });
    FSignLabel = new QLabel(FInnerPanel);
    FSignLabel->setGeometry(ScaleSize(108), label->y(), ScaleSize(40), label->height());
    FCountdown = new QCheckBox(QStringLiteral("Countdown"), FInnerPanel);
    FCountdown->setGeometry(FEdit->x() + FEdit->width() + ScaleSize(5), label->y(), ScaleSize(100),
                            FCountdown->sizeHint().height());
    QObject::connect(FCountdown, &QCheckBox::clicked, FCountdown, [this] { OnCountdownClick(); });
}

void TVAQEdit_TimeStr::DoUpdate() {
    const TFlagScope updating(FUpdating);
    Bo_ns::IVAQPropertyManager* manager = FirstSelectedManager(FDataSource);
    if (!manager || !FEdit)
        return;
    const int32_t width =
        FWidthGiven ? int32_t(std::min<uint32_t>(GetControlOptions()->GetPropValue<uint32_t>(u"Width"), 10000))
                    : ScaleSize(150);
    FEdit->resize(width, FEdit->height());
    int64_t value = 0;
    Bo_ns::TVAQPropertyRef ref = manager->FindProperty(FProperty);
    Bo_ns::TVAQPropertyData data;
    if (ref.IsValid() && ref->ReadValue(data, false)) {
        const Bo_ns::ttyp* type = ref->GetDescription().GetType();
        if (type && type->GetKind() == Bo_ns::dtkInt32)
            value = data.AsInt32();
    }
    FSign = value < 0 ? -1 : 1;
    FCountdown->setChecked(FSign < 0);
    UpdateSignLabel();
    FEdit->setText(QString::fromStdU16String(Vaq_ctrls::FormatTimeText(FFormat, value < 0 ? -value : value)));
}

void TVAQEdit_TimeStr::DoClear() {
    if (FEdit) {
        const TFlagScope updating(FUpdating);
        FEdit->clear();
    }
}

bool TVAQEdit_TimeStr::InitFactoryInfo() {
    SetFactoryInfo(GetEditorFactoryInfo(ClassID_TimeStr));
    return true;
}

void TVAQEdit_TimeStr::DeclareOptions() {
    TVAQEditorBase::DeclareOptions();
    Vaq_ctrls::TControlOptions* options = GetControlOptions();
    options->DeclareInt32(u"Width", 150);
    options->DeclareUInt32(u"Format", 0);
    options->DeclareInt32(u"MinValue", INT32_MIN);
    options->DeclareInt32(u"MaxValue", INT32_MAX);
}

void TVAQEdit_TimeStr::ReadOptions(const std::vector<UnicodeString>& AssignedNames) {
    Vaq_ctrls::TControlOptions* options = GetControlOptions();
    FWidthGiven = Has(AssignedNames, u"Width");
    FFormat = Has(AssignedNames, u"Format")
                  ? std::min<uint32_t>(options->GetPropValue<uint32_t>(u"Format"), Vaq_ctrls::TimeFormatCount - 1)
                  : 0;
    FMinValue = Has(AssignedNames, u"MinValue") ? options->GetPropValue<int32_t>(u"MinValue") : INT32_MIN;
    FMaxValue = Has(AssignedNames, u"MaxValue") ? options->GetPropValue<int32_t>(u"MaxValue") : INT32_MAX;
}

void TVAQEdit_TimeStr::CalcSize() {
    if (!FInnerPanel)
        return;
    FEdit->move(FLabel && !FLabel->text().isEmpty() ? ScaleSize(150) : 0, FEdit->y());
    SetSizeFromControl(FInnerPanel, 0, 0);
}

void TVAQEdit_TimeStr::MarkModified() {
    FModified = true;
    UpdateConversionState();
}

bool TVAQEdit_TimeStr::OnKeyPress(QEvent* Event) {
    auto* key = static_cast<QKeyEvent*>(Event);
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (FModified)
            StoreText(UnicodeString(FEdit->text().toStdU16String()));
        return true;
    case Qt::Key_Backspace:
    case Qt::Key_Escape:
    case Qt::Key_Delete:
        MarkModified();
        return false;
    default:
        break;
    }
    if (key->matches(QKeySequence::Paste) || key->matches(QKeySequence::Cut)) {
        MarkModified();
        return false;
    }
    if (key->matches(QKeySequence::Copy))
        return false;
    const QString typed = key->text();
    if (typed.isEmpty() || typed[0].unicode() < 0x20 || typed[0].unicode() == 0x7F)
        return false;
    if (typed.contains(QLatin1Char('-')))
        return true;
    MarkModified();
    return false;
}

void TVAQEdit_TimeStr::UpdateConversionState() {
    ColorByConversion(FEdit, FDataSource, FProperty, nullptr);
}

void TVAQEdit_TimeStr::UpdateSignLabel() {
    if (FSignLabel)
        FSignLabel->setText(FSign < 0 ? QStringLiteral("[minus]") : QString());
}

void TVAQEdit_TimeStr::StoreText(const UnicodeString& Text) {
    if (FUpdating || !FDataSource || FDataSource->IsGUILocked() ||
        FDataSource->IsExecutingAction(EC_ns::ecaSetProperty))
        return;
    SetFieldColor(FEdit, nullptr);
    FModified = false;
    const std::optional<int32_t> value = Vaq_ctrls::TimeTextValue(FFormat, Text, FSign, FMinValue, FMaxValue);
    if (value)
        EC_ns::TVAQEditControllerBase::SetProperty<int>(FDataSource, *value, FProperty, nullptr, u"");
}

void TVAQEdit_TimeStr::OnCountdownClick() {
    if (FUpdating || !FCountdown)
        return;
    FSign = FCountdown->isChecked() ? -1 : 1;
    UpdateSignLabel();
    StoreText(UnicodeString(FEdit->text().toStdU16String()));
}

TVAQEditorBase* CreateEditTimeStr(TVAQEditorGUIFrame* Frame, QWidget* Parent, EC_ns::TVAQEditControllerBase* DataSource,
                                  const UnicodeString& PropertyName) {
    return new TVAQEdit_TimeStr(Frame, Parent, DataSource, PropertyName);
}

const TVAQClassDocInfo* EditTimeStrDocInfo() {
    static const TVAQClassDocInfo dataTypes[] = {
        {u"String", u"Property vom typ [String] (@ref StringTypes)", 0, nullptr}};
    static const TVAQClassDocInfo options[] = {
        {u"PickProperty", u"Siehe ...", 0, nullptr},
        {u"Width", u"Definiert die Länge des Textfeldes in Pixeln", 0, nullptr},
        {u"Format", u"Definiert das Ein/Ausgabeformat: { %d | %u, Fact} ", 0, nullptr},
        {u"MaxValue", u"Maximal field value", 0, nullptr},
        {u"MixValue", u"Minimum field value", 0, nullptr},
    };
    static const TVAQClassDocInfo children[] = {
        {u"data", u"Folgende Typen werden unterstützt", 1, dataTypes},
        {u"options", u"Unterstüte Options", 5, options},
        {u"enabled", u"Siehe ...", 0, nullptr},
        {u"visible", u"Siehe ...", 0, nullptr},
        {u"align", u"Siehe ...", 0, nullptr},
        {u"margins", u"Siehe ...", 0, nullptr},
    };
    static const TVAQClassDocInfo record{
        u"TimeStr", u"Ist ein Textfeld das eine Zeitangabe als String entgegennimmt und Sekunden umwandelt.", 6,
        children};
    return &record;
}

} // namespace Vaqobjecteditor_ns
