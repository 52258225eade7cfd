// The configurable control wrappers and SetControlsEnabled.
#include "Components/Controls/Qt/VAQConfigControls.h"

#include "Components/Controls/Core/ConfigValueText.h"
#include "Platform/CustomAction.h"
#include "Platform/Format.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQData/Properties/VAQPropertyManager.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <QMouseEvent>
#include <QPointer>
#include <QVariant>

namespace Vaqconfig_ns {

namespace {

QString ToQ(const UnicodeString& s) {
    return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size()));
}

UnicodeString FromQ(const QString& s) {
    return UnicodeString(reinterpret_cast<const char16_t*>(s.utf16()), static_cast<size_t>(s.size()));
}

// The published properties that "$CONTROL" expressions reach, for a wrapper over a widget.
template <class W>
void AddWidgetProperties(Platform::TPublishedClass& c) {
    c.AddInteger(
        u"Value",
        [](const Platform::TComponent& t) { return const_cast<W&>(static_cast<const W&>(t)).GetControlValue(); },
        [](Platform::TComponent& t, int32_t v) { static_cast<W&>(t).SetControlValue(v); });
    c.AddBoolean(
        u"Enabled", [](const Platform::TComponent& t) { return static_cast<const W&>(t).isEnabled(); },
        [](Platform::TComponent& t, bool v) { static_cast<W&>(t).setEnabled(v); });
    c.AddBoolean(
        u"Visible",
        [](const Platform::TComponent& t) {
            return static_cast<const W&>(t).isVisibleTo(static_cast<const W&>(t).parentWidget());
        },
        [](Platform::TComponent& t, bool v) { static_cast<W&>(t).setVisible(v); });
    c.AddOther(u"ActionLinkName");
    c.AddOther(u"ActionProperty");
    c.AddOther(u"ControlPtr");
}

Bo_ns::IVAQPropertyManager* PropertiesOf(IHWConfigControlAction* Action) {
    return Action ? dynamic_cast<Bo_ns::IVAQPropertyManager*>(Action->GetContext()) : nullptr;
}

const char* const kActionProperty = "VAQCustomAction";

} // namespace

// ---- Binding ----

void TVAQConfigLink::ReleaseConfigAction() {
    IHWConfigControlAction* Action = FAction;
    FAction = nullptr;
    if (Action)
        Action->ReleaseControl();
}

void TVAQConfigLink::RefreshFromAction() {
    if (FAction)
        FAction->FillControl(this);
}

void TVAQConfigLink::Fire(uint8_t Event) {
    if (FAction)
        FAction->FireEvent(Event);
}

// ---- Check box ----

TVAQCheckBox::TVAQCheckBox(QWidget* parent) : QCheckBox(parent) {
    connect(this, &QCheckBox::clicked, this, [this] { Fire(ccaEventClick); });
    connect(this, &QObject::objectNameChanged, this, [this](const QString& n) { Name = FromQ(n); });
}

TVAQCheckBox::~TVAQCheckBox() {
    Unlink();
}

const Platform::TPublishedClass& TVAQCheckBox::GetPublishedClass() const {
    static const Platform::TPublishedClass cls = [] {
        Platform::TPublishedClass c(u"TVAQCheckBox");
        AddWidgetProperties<TVAQCheckBox>(c);
        c.AddBoolean(
            u"Checked", [](const Platform::TComponent& t) { return static_cast<const TVAQCheckBox&>(t).isChecked(); },
            [](Platform::TComponent& t, bool v) { static_cast<TVAQCheckBox&>(t).setChecked(v); });
        return c;
    }();
    return cls;
}

// ---- Combo box ----

TVAQComboBox::TVAQComboBox(QWidget* parent) : QComboBox(parent) {
    // A selection by the user: click, then change; a selection by the program reports nothing.
    connect(this, &QComboBox::activated, this, [this] {
        Fire(ccaEventClick);
        Changed();
    });
    connect(this, &QObject::objectNameChanged, this, [this](const QString& n) { Name = FromQ(n); });
}

TVAQComboBox::~TVAQComboBox() {
    Unlink();
}

int32_t TVAQComboBox::GetControlValue() {
    const int index = currentIndex();
    return index < 0 ? 0 : itemData(index).toInt();
}

void TVAQComboBox::SetControlValue(int32_t Value) {
    int found = -1;
    for (int i = 0; i < count() && found < 0; ++i)
        if (itemData(i).toInt() == Value)
            found = i;
    setCurrentIndex(found);
}

void TVAQComboBox::SetActionItems(Bo_ns::TObjectsList* Items) {
    {
        FFilling = true;
        const QSignalBlocker block(this);
        clear();
        if (Items)
            for (const Bo_ns::TListObject& Entry : *Items) {
                addItem(ToQ(Entry.name), QVariant(static_cast<int32_t>(Entry.id)));
                VAQLog(0x20005, u"Item %s = %d", Entry.name, static_cast<int32_t>(Entry.id));
            }
        if (Bo_ns::IVAQPropertyManager* Properties = PropertiesOf(FAction); Properties && !FActionProperty.empty())
            SetControlValue(Properties->GetPropValue<int32_t>(FActionProperty));
        FFilling = false;
    }
}

void TVAQComboBox::Changed() {
    if (FFilling || !FAction)
        return;
    if (Bo_ns::IVAQPropertyManager* Properties = PropertiesOf(FAction); Properties && !FActionProperty.empty())
        Properties->SetPropValue<int32_t>(FActionProperty, GetControlValue());
    Fire(ccaEventChange);
}

const Platform::TPublishedClass& TVAQComboBox::GetPublishedClass() const {
    static const Platform::TPublishedClass cls = [] {
        Platform::TPublishedClass c(u"TVAQComboBox");
        AddWidgetProperties<TVAQComboBox>(c);
        c.AddInteger(
            u"ItemIndex",
            [](const Platform::TComponent& t) { return static_cast<const TVAQComboBox&>(t).currentIndex(); },
            [](Platform::TComponent& t, int32_t v) { static_cast<TVAQComboBox&>(t).setCurrentIndex(v); });
        return c;
    }();
    return cls;
}

// ---- Edit ----

TVAQEdit::TVAQEdit(QWidget* parent) : QLineEdit(parent) {
    connect(this, &QLineEdit::textChanged, this, [this] { Fire(ccaEventChange); });
    connect(this, &QObject::objectNameChanged, this, [this](const QString& n) { Name = FromQ(n); });
}

TVAQEdit::~TVAQEdit() {
    Unlink();
}

int32_t TVAQEdit::GetControlValue() {
    return ReadLeadingInteger(FromQ(text()));
}

void TVAQEdit::SetControlValue(int32_t Value) {
    setText(ToQ(Platform::Format(u"%d", Value)));
}

void TVAQEdit::mouseReleaseEvent(QMouseEvent* e) {
    QLineEdit::mouseReleaseEvent(e);
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        Fire(ccaEventClick);
}

const Platform::TPublishedClass& TVAQEdit::GetPublishedClass() const {
    static const Platform::TPublishedClass cls = [] {
        Platform::TPublishedClass c(u"TVAQEdit");
        AddWidgetProperties<TVAQEdit>(c);
        return c;
    }();
    return cls;
}

// ---- Integer carrier ----

TVAQIntCtrl::~TVAQIntCtrl() {
    Unlink();
}

const Platform::TPublishedClass& TVAQIntCtrl::GetPublishedClass() const {
    static const Platform::TPublishedClass cls = [] {
        Platform::TPublishedClass c(u"TVAQIntCtrl");
        c.AddInteger(
            u"Value", [](const Platform::TComponent& t) { return static_cast<const TVAQIntCtrl&>(t).FValue; },
            [](Platform::TComponent& t, int32_t v) { static_cast<TVAQIntCtrl&>(t).FValue = v; });
        c.AddBoolean(
            u"Enabled", [](const Platform::TComponent& t) { return static_cast<const TVAQIntCtrl&>(t).Enabled; },
            [](Platform::TComponent& t, bool v) { static_cast<TVAQIntCtrl&>(t).Enabled = v; });
        c.AddBoolean(
            u"Visible", [](const Platform::TComponent& t) { return static_cast<const TVAQIntCtrl&>(t).Visible; },
            [](Platform::TComponent& t, bool v) { static_cast<TVAQIntCtrl&>(t).Visible = v; });
        c.AddOther(u"ActionLinkName");
        c.AddOther(u"ActionProperty");
        c.AddOther(u"ControlPtr");
        return c;
    }();
    return cls;
}

// ---- Enabling trees ----

void SetControlAction(QWidget* Control, Platform::TCustomAction* Action) {
    if (Control)
        Control->setProperty(kActionProperty, QVariant::fromValue(static_cast<void*>(Action)));
}

Platform::TCustomAction* GetControlAction(QWidget* Control) {
    return Control ? static_cast<Platform::TCustomAction*>(Control->property(kActionProperty).value<void*>()) : nullptr;
}

void SetControlsEnabled(QWidget* Control, bool Enabled) {
    if (!Control)
        return;
    const Platform::TCustomAction* Action = GetControlAction(Control);
    const bool managed = Action && Action->GetActionList() && Action->GetActionList()->OnUpdate;
    if (!managed)
        Control->setEnabled(Enabled);
    for (QObject* child : Control->children())
        if (auto* widget = qobject_cast<QWidget*>(child); widget && !widget->isWindow())
            SetControlsEnabled(widget, Enabled);
}

} // namespace Vaqconfig_ns
