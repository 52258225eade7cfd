// The text editor and the drop label: the field cycle (modified flag, colours, store on Enter and on leaving), the
// limits and filter of the bound string, and the drop label's drag hooks.
#include "Components/Controls/VAQObjectEditor/Qt/VAQEditLabel.h"

#include "Components/Controls/Qt/BaseControl/VAQDragManager.h"
#include "Components/Controls/Qt/BaseControl/VAQQtCanvas.h"
#include "Components/Controls/VAQObjectEditor/Core/EditTextRules.h"
#include "Platform/DebugOutput.h"
#include "Platform/Format.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Properties/VAQPropertyInfo.h"
#include "VAQData/Properties/VAQPropertyManager.h"
#include "VAQData/Values/BVarString2.h"
#include "VAQPXLogic/Framework/ECDragObject.h"
#include "VAQPXLogic/Framework/EditControllerBase.h"
#include "VAQUtil/VAQMsgForm.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>

namespace Vaqobjecteditor_ns {

namespace {

constexpr int32_t Unlimited = 0x7FFFFFFF;
// The controller's state bit that copies objects with their children.
constexpr uint32_t StateCopyWithChildren = 1u << 5;
// The drag object's flag that mirrors it.
constexpr uint32_t DragFlagWithChildren = 0x2;

QString ToQ(const UnicodeString& Text) {
    return QString::fromStdU16String(Text);
}

UnicodeString FromQ(const QString& Text) {
    return UnicodeString(Text.toStdU16String());
}

// Clears a re-entry flag on every way out.
struct TClearOnExit {
    bool& Flag;
    ~TClearOnExit() { Flag = false; }
};

// A width option read as unsigned 32-bit, held to what a widget can be.
int32_t OptionWidth(Vaq_ctrls::TControlOptions* Options, std::u16string_view Name) {
    const uint32_t width = Options->GetPropValue<uint32_t>(Name);
    return int32_t(std::min<uint32_t>(width, 10000));
}

} // namespace

void SetFieldColor(QWidget* Field, const Platform::TColor* Color) {
    if (!Field)
        return;
    QPalette palette = Field->palette();
    palette.setColor(QPalette::Base,
                     Color ? Vaqpaint_ns::QtColor(*Color) : QApplication::palette(Field).color(QPalette::Base));
    Field->setPalette(palette);
}

void ShowInfoMessage(const UnicodeString& Text) {
    Vaqinfo_ns::TVAQMsgForm form(Vaqinfo_ns::GetMsgFormHost());
    form.SetCaptionOverride(u"Info");
    form.Execute(4, Text, 0, u"O");
}

void ColorByConversion(QLineEdit* Field, EC_ns::TVAQEditControllerBase* DataSource, const UnicodeString& Property,
                       Bo_ns::ICharFilter* Filter) {
    Bo_ns::IVAQPropertyManager* manager = FirstSelectedManager(DataSource);
    if (!manager || !Field)
        return;
    Bo_ns::TVAQPropertyRef ref = manager->FindProperty(Property);
    if (!ref.IsValid())
        return;
    const std::u16string text = Field->text().toStdU16String();
    const Bo_ns::tpres* presentation = ref->GetDescription().GetPresentation();
    Bo_ns::TVAQPropertyData converted;
    const bool converts = !presentation || presentation->ConvertInput(
                                               manager, Bo_ns::TVAQPropertyData(std::u16string_view(text)), converted);
    Platform::TColor color = converts ? FieldColorConvertible : FieldColorNotConvertible;
    if (Filter && !Filter->IsValidText(text, Bo_ns::cfmAll))
        color = FieldColorRefused;
    SetFieldColor(Field, &color);
}

TEventHook::TEventHook(QObject* Watched, std::function<bool(QEvent*)> Handler)
    : QObject(Watched), FHandler(std::move(Handler)) {
    Watched->installEventFilter(this);
}

bool TEventHook::eventFilter(QObject* Watched, QEvent* Event) {
    if (FHandler && FHandler(Event))
        return true;
    return QObject::eventFilter(Watched, Event);
}

// ---- TVAQEdit_Label ----

TVAQEdit_Label::TVAQEdit_Label(TVAQEditorGUIFrame* Frame, QWidget* ParentControl,
                               EC_ns::TVAQEditControllerBase* DataSource, const UnicodeString& Property)
    : TVAQEditorBase(Frame, ParentControl, DataSource, Property) {
    InitFactoryInfo();
}

TVAQEdit_Label::~TVAQEdit_Label() {
    delete FEditHook;
}

void TVAQEdit_Label::RestoreFocus() {
    if (FEdit && FEdit->text().isEmpty() && FEdit->isEnabled() && FEdit->isVisible())
        FEdit->setFocus();
}

void TVAQEdit_Label::DoBeginUpdate() {
    if (FEdit)
        return;
    GetLabel();
    FEdit = new QLineEdit(GetPanel());
    FEdit->setGeometry(ScaleSize(150), ScaleSize(5), ScaleSize(150), FEdit->sizeHint().height());
    FEdit->show();
    QObject::connect(FEdit, &QLineEdit::textChanged, FEdit, [this] { OnEditChange(); });
    FEditHook = new TEventHook(FEdit, [this](QEvent* Event) {
        switch (Event->type()) {
        case QEvent::KeyPress:
            return OnKeyPress(Event);
        case QEvent::FocusIn:
            OnEditEnter();
            return false;
        case QEvent::FocusOut:
            // Leaving the field stores it before the field itself hears of it.
            OnEditExit();
            return false;
        default:
            return false;
        }
    });
}

void TVAQEdit_Label::DoUpdate() {
    Bo_ns::IVAQPropertyManager* manager = FirstSelectedManager(FDataSource);
    if (!manager || !FEdit)
        return;
    FEdit->resize(FWidthGiven ? OptionWidth(GetControlOptions(), u"Width") : ScaleSize(150), FEdit->height());
    // The style sheet only carries the mask character; it changes only with the echo mode.
    const QLineEdit::EchoMode echo = FPasswordGiven ? QLineEdit::Password : QLineEdit::Normal;
    if (FEdit->echoMode() != echo) {
        FEdit->setEchoMode(echo);
        FEdit->setStyleSheet(FPasswordGiven ? QStringLiteral("QLineEdit { lineedit-password-character: 42; }")
                                            : QString());
    }
    Bo_ns::TVAQPropertyRef ref = manager->FindProperty(FProperty);
    if (!ref.IsValid())
        return;
    const Bo_ns::ttyp* type = ref->GetDescription().GetType();
    const int32_t kind = type ? type->GetKind() : 0;
    Bo_ns::TVAQPropertyData value;
    auto* string = kind == Bo_ns::dtkObject && ref->GetValue(value)
                       ? dynamic_cast<Bo_ns::TBVarString2*>(value.AsObject())
                       : nullptr;
    if (!string) {
        // Limits and filter of a string bound before do not hold for this property.
        FFilter = nullptr;
        FMaxChars = Unlimited;
        FMaxBytes = Unlimited;
    }
    UnicodeString text;
    UnicodeString first;
    if (string) {
        FFilter = string->GetFilter() ? string->GetFilter() : Bo_ns::CharFilterAllValid;
        FMaxChars = string->GetMaxLength();
        FMaxBytes = (string->GetFlags() & Bo_ns::vsfUTF8) ? int32_t(string->GetByteLimit(false)) : Unlimited;
        text = FDataSource->GetPropertyLabelText(FProperty, true);
        first = FDataSource->GetPropertyLabelText(FProperty, false);
        if (text.empty())
            if (auto* own = dynamic_cast<Bo_ns::IVAQEditObject*>(string); own && own == FDataSource->GetFirstSelected())
                text = first = own->GetLabel();
    } else if (kind == Bo_ns::dtkObject) {
        return; // another value object: the field keeps its text
    } else {
        ref->GetText(text);
        first = text;
    }
    FShowsNotUnique = text != first;
    FFirstText = first;
    FSettingText = true;
    FEdit->setText(ToQ(text));
    FSettingText = false;
}

void TVAQEdit_Label::DoClear() {
    if (!FEdit)
        return;
    FSettingText = true;
    FEdit->clear();
    FSettingText = false;
    FShowsNotUnique = false;
}

bool TVAQEdit_Label::InitFactoryInfo() {
    SetFactoryInfo(GetEditorFactoryInfo(ClassID_LabelEdit));
    return true;
}

void TVAQEdit_Label::DeclareOptions() {
    TVAQEditorBase::DeclareOptions();
    GetControlOptions()->DeclareInt32(u"Width", 150);
    GetControlOptions()->DeclareText(u"PwdChar", u"");
}

void TVAQEdit_Label::ReadOptions(const std::vector<UnicodeString>& AssignedNames) {
    const auto has = [&](const char16_t* Name) {
        return std::find(AssignedNames.begin(), AssignedNames.end(), UnicodeString(Name)) != AssignedNames.end();
    };
    FWidthGiven = has(u"Width");
    FPasswordGiven = has(u"PwdChar");
}

void TVAQEdit_Label::CalcSize() {
    SetSizeFromControl(FEdit, 0, 0);
}

void TVAQEdit_Label::MarkModified() {
    FModified = true;
    UpdateConversionState();
}

bool TVAQEdit_Label::OnKeyPress(QEvent* Event) {
    auto* key = static_cast<QKeyEvent*>(Event);
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (FModified)
            StoreText(FromQ(FEdit->text()));
        return true;
    case Qt::Key_Backspace:
    case Qt::Key_Escape:
    case Qt::Key_Delete:
        MarkModified();
        return false;
    default:
        break;
    }
    if (key->matches(QKeySequence::Paste)) {
        // A paste into a text the filter refuses starts from an empty field.
        if (FFilter && !FFilter->IsValidText(FEdit->text().toStdU16String(), Bo_ns::cfmMask1)) {
            FSettingText = true;
            FEdit->clear();
            FSettingText = false;
        }
        MarkModified();
        return false;
    }
    if (key->matches(QKeySequence::Cut)) {
        MarkModified();
        return false;
    }
    if (key->matches(QKeySequence::Copy))
        return false;
    const std::u16string typed = key->text().toStdU16String();
    if (typed.empty() || typed[0] < 0x20 || typed[0] == 0x7F)
        return false;
    const int64_t kept = int64_t(FEdit->text().size()) - FEdit->selectedText().size();
    if (kept + int64_t(typed.size()) > FMaxChars) {
        Platform::OutputDebugString(Platform::Format(u"TVAQEdit_Label::OnKeyPress - omit key(%s) due to MaxChars(%d)",
                                                     UnicodeString(typed), FMaxChars));
        return true;
    }
    if (FFilter)
        for (const char16_t c : typed)
            if (!FFilter->IsValidChar(c, Bo_ns::cfmMask1)) {
                Platform::OutputDebugString(
                    Platform::Format(u"TVAQEdit_Label::OnKeyPress - omit key(%s) due CharValid", UnicodeString(typed)));
                return true;
            }
    MarkModified();
    return false;
}

void TVAQEdit_Label::OnEditEnter() {
    FModified = false;
    SetFieldColor(FEdit, nullptr);
    // The marker of differing texts is no text to store: the field shows the first object's text while edited.
    if (FShowsNotUnique) {
        FShowsNotUnique = false;
        FSettingText = true;
        FEdit->setText(ToQ(FFirstText));
        FSettingText = false;
    }
}

void TVAQEdit_Label::OnEditExit() {
    if (FModified)
        StoreText(FromQ(FEdit->text()));
}

void TVAQEdit_Label::OnEditChange() {
    if (FModified && !FSettingText)
        UpdateConversionState();
}

void TVAQEdit_Label::UpdateConversionState() {
    ColorByConversion(FEdit, FDataSource, FProperty, FFilter);
}

void TVAQEdit_Label::StoreText(const UnicodeString& Text) {
    if (FStoring)
        return;
    FStoring = true;
    const TClearOnExit done{FStoring};
    if (!FDataSource || FDataSource->IsGUILocked() || FDataSource->IsExecutingAction(EC_ns::ecaSetProperty))
        return;
    if (FFilter && !FFilter->IsValidText(Text, Bo_ns::cfmAll)) {
        ShowInfoMessage(u"Text not valid! Could not use. Please change to valid format.");
        return;
    }
    SetFieldColor(FEdit, nullptr);
    FModified = false;
    UnicodeString stored = Text;
    const bool cut = Vaq_ctrls::CutToLimits(stored, FMaxChars, FMaxBytes);
    EC_ns::TVAQEditControllerBase::SetProperty<UnicodeString>(FDataSource, stored, FProperty, nullptr, u"");
    if (cut)
        ShowInfoMessage(u"Text was cut due to data layer specifications");
}

// ---- TVAQEdit_LabelDrop ----

TVAQEdit_LabelDrop::TVAQEdit_LabelDrop(TVAQEditorGUIFrame* Frame, QWidget* ParentControl,
                                       EC_ns::TVAQEditControllerBase* DataSource, const UnicodeString& Property)
    : TVAQEditorBase(Frame, ParentControl, DataSource, Property) {
    InitFactoryInfo();
}

TVAQEdit_LabelDrop::~TVAQEdit_LabelDrop() {
    if (FDropLabel)
        Basecontrol::TVAQDragManager::Instance().RemoveHooks(FDropLabel);
}

void TVAQEdit_LabelDrop::DoBeginUpdate() {
    if (FDropLabel)
        return;
    if (!FLabelText.empty()) {
        GetLabel();
        DoUpdateEdLabel();
    }
    FDropLabel = new QLabel(GetPanel());
    FDropLabel->setGeometry(ScaleSize(150), ScaleSize(8), ScaleSize(150), ScaleSize(22));
    FDropLabel->show();
    Basecontrol::TVAQDragHooks hooks;
    hooks.Over = [this](const Basecontrol::TVAQDragData& Data, int32_t, int32_t, Basecontrol::TDragState State,
                        bool& Accept) { OnDragOver(Data, State, Accept); };
    hooks.Drop = [this](const Basecontrol::TVAQDragData& Data, int32_t, int32_t) { OnDragDrop(Data); };
    Basecontrol::TVAQDragManager::Instance().SetHooks(FDropLabel, std::move(hooks));
}

void TVAQEdit_LabelDrop::DoUpdate() {
    if (!FDropLabel || !FirstSelectedManager(FDataSource))
        return;
    FDropLabel->setText(ToQ(FDataSource->GetPropertyLabelText(FProperty, true)));
    FDropLabel->resize(std::max(ScaleSize(150), FDropLabel->sizeHint().width()), FDropLabel->height());
}

void TVAQEdit_LabelDrop::DoClear() {
    if (FDropLabel)
        FDropLabel->clear();
}

void TVAQEdit_LabelDrop::DoUpdateEdLabel() {
    if (FLabel)
        FLabel->setText(FLabelText.empty() ? QStringLiteral("No name") : ToQ(FLabelText));
}

bool TVAQEdit_LabelDrop::InitFactoryInfo() {
    SetFactoryInfo(GetEditorFactoryInfo(ClassID_LabelDrop));
    return true;
}

void TVAQEdit_LabelDrop::CalcSize() {
    if (!FDropLabel)
        return;
    FDropLabel->move(FLabel && !FLabel->text().isEmpty() ? ScaleSize(150) : 0, FDropLabel->y());
    SetSizeFromControl(FDropLabel, 0, 0);
}

void TVAQEdit_LabelDrop::OnDragOver(const Basecontrol::TVAQDragData& Data, Basecontrol::TDragState State,
                                    bool& Accept) {
    if (!FDataSource || Data.Kind != Basecontrol::dkEditCtrlDragObject || !Data.Object)
        return;
    auto* dragObject = static_cast<EC_ns::TVAQEditCtrlDragObject*>(Data.Object);
    if (State == Basecontrol::TDragState::dsDragEnter) {
        dragObject->ClearDragHitObjs();
        dragObject->SetFlags(DragFlagWithChildren, (FDataSource->GetStatesIntern() & StateCopyWithChildren) != 0);
        FDataSource->CopyObjectList(FDataSource->GetSelectedList(), dragObject->GetDragHitObjs());
        FDataSource->InitDragObject(dragObject);
        Accept = dragObject->Accepted;
    } else if (State == Basecontrol::TDragState::dsDragMove) {
        Accept = dragObject->Accepted;
    }
}

void TVAQEdit_LabelDrop::OnDragDrop(const Basecontrol::TVAQDragData& Data) {
    if (!FDataSource || Data.Kind != Basecontrol::dkEditCtrlDragObject || !Data.Object)
        return;
    FDataSource->DoDrop(static_cast<EC_ns::TVAQEditCtrlDragObject*>(Data.Object));
}

// ---- Factory ----

TVAQEditorBase* CreateEditLabel(TVAQEditorGUIFrame* Frame, QWidget* Parent, EC_ns::TVAQEditControllerBase* DataSource,
                                const UnicodeString& PropertyName) {
    return new TVAQEdit_Label(Frame, Parent, DataSource, PropertyName);
}

TVAQEditorBase* CreateEditLabelDrop(TVAQEditorGUIFrame* Frame, QWidget* Parent,
                                    EC_ns::TVAQEditControllerBase* DataSource, const UnicodeString& PropertyName) {
    return new TVAQEdit_LabelDrop(Frame, Parent, DataSource, PropertyName);
}

const TVAQClassDocInfo* EditLabelDocInfo() {
    static const TVAQClassDocInfo dataTypes[] = {
        {u"String", u"Property vom typ [String] (@ref StringTypes)", 0, nullptr}};
    static const TVAQClassDocInfo options[] = {
        {u"PickProperty", u"Siehe ...", 0, nullptr},
        {u"Width", u"Definiert die Länge des Textfeldes in Pixeln", 0, nullptr},
    };
    static const TVAQClassDocInfo children[] = {
        {u"data", u"Folgende Typen werden unterstützt", 1, dataTypes},
        {u"options", u"Unterstüte Options", 2, options},
        {u"enabled", u"Siehe ...", 0, nullptr},
        {u"visible", u"Siehe ...", 0, nullptr},
        {u"align", u"Siehe ...", 0, nullptr},
        {u"margins", u"Siehe ...", 0, nullptr},
    };
    static const TVAQClassDocInfo record{
        u"LabelEdit",
        u"Ist ein Textfeld mit dem der Inhalt einer Property (Variable) dargestellt oder verändert werden kann.", 6,
        children};
    return &record;
}

const TVAQClassDocInfo* EditLabelDropDocInfo() {
    static const TVAQClassDocInfo dataTypes[] = {
        {u"ItemID",
         u"Property vom typ [ItemID] (@ref UserdefinedTypes) umfasst beliebige referenzen die mit ItemID abgebildet "
         u"werden.",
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
        u"LabelDrop",
        u"Dieses Control entspricht einem Label control, welches jedoch zusätzlich Drag&Drop unterstützt.", 6,
        children};
    return &record;
}

} // namespace Vaqobjecteditor_ns
