// The pot and up-down editors: range, read and write by the property's kind, the pot's item-id positions, and the
// number field's cycle (valid characters, store on Enter, leaving or a button click, the range held).
#include "Components/Controls/VAQObjectEditor/Qt/VAQEditNumber.h"

#include "Components/Controls/Qt/VAQPotCtrl/VAQPotCtrl.h"
#include "Components/Controls/VAQObjectEditor/Core/EditTextRules.h"
#include "Components/Controls/VAQObjectEditor/Qt/VAQEditLabel.h"
#include "Shared/Services/VAQEditorContainerProvider.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Identifiers/IDScheme.h"
#include "VAQData/Identifiers/ItemIDIntf.h"
#include "VAQData/Identifiers/ItemRegisterIntf.h"
#include "VAQData/Properties/VAQPropertyInfo.h"
#include "VAQData/Properties/VAQPropertyManager.h"
#include "VAQPXLogic/Framework/EditControllerBase.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

#include <algorithm>
#include <climits>

namespace Vaqobjecteditor_ns {

namespace {

constexpr int32_t PotSizeDefault = 20;
// A larger knob fits no editor panel.
constexpr int32_t PotSizeLimit = 400;

bool IsAssigned(const std::vector<UnicodeString>& Names, const char16_t* Name) {
    return std::find(Names.begin(), Names.end(), UnicodeString(Name)) != Names.end();
}

int32_t KindOf(const Bo_ns::TVAQPropertyRef& Ref) {
    const Bo_ns::ttyp* type = Ref.IsValid() ? Ref->GetDescription().GetType() : nullptr;
    return type ? type->GetKind() : 0;
}

bool IsUnsignedKind(int32_t Kind) {
    return Kind == Bo_ns::dtkUInt8 || Kind == Bo_ns::dtkUInt16 || Kind == Bo_ns::dtkUInt32;
}

Bo_ns::IItemIDRefBase* ItemRef(const Bo_ns::TVAQPropertyRef& Ref) {
    Bo_ns::TVAQPropertyData value;
    if (!Ref.IsValid() || !Ref->ReadValue(value, false))
        return nullptr;
    return dynamic_cast<Bo_ns::IItemIDRefBase*>(value.AsObject());
}

const Bo_ns::TObjectIDSchema* SchemaOf(Bo_ns::IItemIDRefBase* Reference) {
    Bo_ns::IVAQItemIDDef* definition = Reference ? Reference->GetItemIDDef() : nullptr;
    return definition ? definition->GetSchema() : nullptr;
}

int32_t ToInt32(int64_t Value) {
    return int32_t(std::clamp<int64_t>(Value, INT32_MIN, INT32_MAX));
}

QString DecimalText(int64_t Value) {
    return QString::number(qlonglong(Value));
}

} // namespace

bool IsNumberKind(int32_t Kind) {
    switch (Kind) {
    case Bo_ns::dtkInt8:
    case Bo_ns::dtkUInt8:
    case Bo_ns::dtkInt16:
    case Bo_ns::dtkUInt16:
    case Bo_ns::dtkInt32:
    case Bo_ns::dtkUInt32:
        return true;
    default:
        return false;
    }
}

int64_t NumberKindBound(const Bo_ns::TVAQPropertyRef& Ref, int32_t Kind, bool Upper) {
    const Bo_ns::ttyp* type = Ref.IsValid() ? Ref->GetDescription().GetType() : nullptr;
    if (!type)
        return 0;
    const int32_t bound = Upper ? type->GetMax() : type->GetMin();
    switch (Kind) {
    case Bo_ns::dtkInt8:
        return int8_t(bound);
    case Bo_ns::dtkInt16:
        return int16_t(bound);
    default:
        return IsUnsignedKind(Kind) ? int64_t(uint32_t(bound)) : int64_t(bound);
    }
}

std::optional<int64_t> ReadNumber(const Bo_ns::TVAQPropertyRef& Ref, int32_t Kind) {
    if (Kind == Bo_ns::dtkObject) {
        Bo_ns::IItemIDRefBase* reference = ItemRef(Ref);
        return reference ? std::optional<int64_t>(reference->GetValue()) : std::nullopt;
    }
    Bo_ns::TVAQPropertyData value;
    if (!IsNumberKind(Kind) || !Ref.IsValid() || !Ref->ReadValue(value, false))
        return std::nullopt;
    switch (Kind) {
    case Bo_ns::dtkInt8:
        return value.AsInt8();
    case Bo_ns::dtkUInt8:
        return value.AsUInt8();
    case Bo_ns::dtkInt16:
        return value.AsInt16();
    case Bo_ns::dtkUInt16:
        return value.AsUInt16();
    case Bo_ns::dtkInt32:
        return value.AsInt32();
    default:
        return value.AsUInt32();
    }
}

bool WriteNumber(EC_ns::TVAQEditControllerBase* DataSource, const UnicodeString& Property, int32_t Kind,
                 int64_t Value) {
    using EC_ns::TVAQEditControllerBase;
    switch (Kind) {
    case Bo_ns::dtkInt8:
        return TVAQEditControllerBase::SetProperty<int8_t>(DataSource, int8_t(Value), Property, nullptr, u"");
    case Bo_ns::dtkUInt8:
        return TVAQEditControllerBase::SetProperty<uint8_t>(DataSource, uint8_t(Value), Property, nullptr, u"");
    case Bo_ns::dtkInt16:
        return TVAQEditControllerBase::SetProperty<int16_t>(DataSource, int16_t(Value), Property, nullptr, u"");
    case Bo_ns::dtkUInt16:
        return TVAQEditControllerBase::SetProperty<uint16_t>(DataSource, uint16_t(Value), Property, nullptr, u"");
    case Bo_ns::dtkInt32:
        return TVAQEditControllerBase::SetProperty<int32_t>(DataSource, int32_t(Value), Property, nullptr, u"");
    case Bo_ns::dtkUInt32:
        return TVAQEditControllerBase::SetProperty<uint32_t>(DataSource, uint32_t(Value), Property, nullptr, u"");
    default:
        return false;
    }
}

bool WriteItemID(EC_ns::TVAQEditControllerBase* DataSource, const UnicodeString& Property,
                 const Bo_ns::TVAQPropertyRef& Ref, uint32_t ID) {
    Bo_ns::IItemIDRefBase* reference = ItemRef(Ref);
    const Bo_ns::TObjectIDSchema* schema = SchemaOf(reference);
    Bo_ns::IItemRegister* items = reference ? reference->GetItemRegister() : nullptr;
    if (!schema || !items)
        return false;
    Bo_ns::IItemIDProvider* provider = items->FindProviderID(schema, reference, &ID);
    Bo_ns::IVAQClass* object = provider ? provider->AsClass() : nullptr;
    return object &&
           EC_ns::TVAQEditControllerBase::SetProperty<Bo_ns::IVAQClass*>(DataSource, object, Property, nullptr, u"");
}

std::optional<uint32_t> ItemIDForPosition(const std::vector<uint32_t>& SortedIDs, int64_t Position) {
    const auto above = std::upper_bound(SortedIDs.begin(), SortedIDs.end(), Position,
                                        [](int64_t P, uint32_t ID) { return P < int64_t(ID); });
    if (above == SortedIDs.begin())
        return std::nullopt;
    return *std::prev(above);
}

// ---- TVAQUpDown ----

TVAQUpDown::TVAQUpDown(QWidget* Parent) : QWidget(Parent), FUp(new QToolButton(this)), FDown(new QToolButton(this)) {
    FUp->setArrowType(Qt::UpArrow);
    FDown->setArrowType(Qt::DownArrow);
    setFocusPolicy(Qt::StrongFocus);
    const int32_t half = 11;
    FUp->setGeometry(0, 0, 17, half);
    FDown->setGeometry(0, half, 17, half);
    resize(17, 2 * half);
    QObject::connect(FUp, &QToolButton::clicked, this, [this] { Click(true); });
    QObject::connect(FDown, &QToolButton::clicked, this, [this] { Click(false); });
}

void TVAQUpDown::Click(bool Up) {
    if (OnChanging && !OnChanging())
        return;
    if (Up)
        FPosition = FPosition >= FMax ? FMax : FPosition + 1;
    else
        FPosition = FPosition <= FMin ? FMin : FPosition - 1;
    if (OnClick)
        OnClick();
}

void TVAQUpDown::focusInEvent(QFocusEvent* Event) {
    QWidget::focusInEvent(Event);
    if (OnEnter)
        OnEnter();
}

// ---- TVAQEdit_Pot ----

TVAQEdit_Pot::TVAQEdit_Pot(TVAQEditorGUIFrame* Frame, QWidget* ParentControl, EC_ns::TVAQEditControllerBase* DataSource,
                           const UnicodeString& Property)
    : TVAQEditorBase(Frame, ParentControl, DataSource, Property) {
    InitFactoryInfo();
}

TVAQEdit_Pot::~TVAQEdit_Pot() {
    if (FPot) {
        FPot->OnChange = nullptr;
        FPot->OnGetValueStr = nullptr;
        FPot->OnEnter = nullptr;
    }
}

void TVAQEdit_Pot::DoBeginUpdate() {
    if (FPot)
        return;
    FPot = new Vaqpot_ns::TVAQPotCtrl(GetPanel());
    int32_t size = GetControlOptions()->GetPropValue<int32_t>(u"Size");
    if (size < 1)
        size = PotSizeDefault;
    size = std::min(size, PotSizeLimit);
    FPot->SetPotSize(size);
    FPot->SetScalaSize(int32_t(size * 1.2));
    FPot->SetPotX(100);
    FPot->SetPotY(int32_t(size * 1.3));
    FPot->setGeometry(0, 5, 300, int32_t(size * 2.5));
    FPot->SetValueFieldLength(100);
    FPot->OnChange = [this](Vaqpot_ns::TVAQPotCtrl*) { PotChange(); };
    FPot->OnGetValueStr = [this](Vaqpot_ns::TVAQPotCtrl*, UnicodeString& Text) { GetValueStr(Text); };
    FPot->OnEnter = [this](Vaqpot_ns::TVAQPotCtrl* Sender) { OnControlClick(Sender); };
    FPot->show();
    GetPanel()->resize(GetPanel()->width(), FPot->height() + 5);
}

void TVAQEdit_Pot::DoUpdate() {
    if (!FDataSource || !FPot)
        return;
    if (Bo_ns::IVAQPropertyManager* manager = FirstSelectedManager(FDataSource)) {
        Bo_ns::TVAQPropertyRef ref = manager->FindProperty(FProperty);
        const int32_t kind = KindOf(ref);
        int64_t low = 0;
        int64_t high = 0;
        bool shown = false;
        if (IsNumberKind(kind)) {
            low = NumberKindBound(ref, kind, false);
            high = NumberKindBound(ref, kind, true);
            FPotItems.clear();
            shown = true;
        } else if (kind == Bo_ns::dtkObject) {
            FPotItems.clear();
            Bo_ns::IItemIDRefBase* reference = ItemRef(ref);
            IVAQEditorContainerProvider* provider = FGUIFrame ? FGUIFrame->GetProvider() : nullptr;
            Bo_ns::IItemRegister* items = provider ? provider->GetItemRegister() : nullptr;
            Bo_ns::IVAQItemIDDef* definition = reference ? reference->GetItemIDDef() : nullptr;
            if (items && definition) {
                Bo_ns::TObjectsList list;
                try {
                    items->FilterObjectProviderIDs(
                        EC_ns::TVAQEditControllerBase::ToBlockObject(FDataSource->GetFirstSelectedEntry()), definition,
                        &list);
                } catch (const std::exception&) {
                    list.Clear(); // a definition without scheme or filter lists nothing
                }
                for (const Bo_ns::TListObject& entry : list)
                    FPotItems.push_back(entry.id);
                std::sort(FPotItems.begin(), FPotItems.end());
            }
            if (!FPotItems.empty()) {
                low = FPotItems.front();
                high = FPotItems.back();
                shown = true;
            } else if (const Bo_ns::TObjectIDSchema* schema = SchemaOf(reference)) {
                low = schema->MinID;
                high = schema->MaxID;
                shown = true;
            }
        }
        if (shown) {
            // The options apply only as a range: a minimum above the maximum leaves the type's.
            Vaq_ctrls::TControlOptions* options = GetControlOptions();
            const int64_t optionLow = FPotMinGiven ? options->GetPropValue<int32_t>(u"PotMin") : low;
            const int64_t optionHigh = FPotMaxGiven ? options->GetPropValue<int32_t>(u"PotMax") : high;
            if (optionLow <= optionHigh) {
                low = optionLow;
                high = optionHigh;
            }
            FPot->SetMin(ToInt32(low));
            FPot->SetMax(ToInt32(high));
            if (const std::optional<int64_t> value = ReadNumber(ref, kind))
                FPot->SetPosition(ToInt32(*value));
        }
    }
    Vaq_ctrls::TControlOptions* options = GetControlOptions();
    FPot->SetUnits(FUnitsGiven ? options->GetPropText(u"Units", nullptr, u"") : UnicodeString());
    FPot->SetMinStr(FMinStrGiven ? options->GetPropText(u"MinStr", nullptr, u"") : UnicodeString());
    FPot->SetCaption(FLabelText);
}

UnicodeString TVAQEdit_Pot::GetDescription() {
    auto yesNo = [](bool On) { return On ? u"YES" : u"NO"; };
    return TVAQEditorBase::GetDescription() + u", GUI-Init(" + yesNo(FFlags & edfGUIInit) + u") Visible(" +
           yesNo(FPot && FPot->isVisibleTo(FPot->parentWidget())) + u") Enabled(" + yesNo(FPot && FPot->isEnabled()) +
           u"/Panel(" + yesNo(FPanel && FPanel->isEnabled()) + u"))";
}

bool TVAQEdit_Pot::InitFactoryInfo() {
    SetFactoryInfo(GetEditorFactoryInfo(ClassID_Pot));
    return true;
}

void TVAQEdit_Pot::DeclareOptions() {
    TVAQEditorBase::DeclareOptions();
    Vaq_ctrls::TControlOptions* options = GetControlOptions();
    options->DeclareInt32(u"PotMin", 0);
    options->DeclareInt32(u"PotMax", 0);
    options->DeclareInt32(u"Size", 0);
    options->DeclareText(u"Units", u"");
    options->DeclareText(u"MinStr", u"");
    FPotMinGiven = FPotMaxGiven = FUnitsGiven = FMinStrGiven = false;
}

void TVAQEdit_Pot::ReadOptions(const std::vector<UnicodeString>& AssignedNames) {
    FPotMinGiven = IsAssigned(AssignedNames, u"PotMin");
    FPotMaxGiven = IsAssigned(AssignedNames, u"PotMax");
    FUnitsGiven = IsAssigned(AssignedNames, u"Units");
    FMinStrGiven = IsAssigned(AssignedNames, u"MinStr");
}

void TVAQEdit_Pot::CalcSize() {
    SetSizeFromControl(FPot, 0, 5);
}

void TVAQEdit_Pot::ShowPickMode(bool On) {
    if (FPot)
        FPot->SetFGColor(On ? Platform::clHighlight : Platform::clWindowText);
}

void TVAQEdit_Pot::PotChange() {
    if (!FPot || DoPickProperty(FPot) != 0)
        return;
    // Showing the stored value moves the pot too: that is no change of the user's.
    if (IsInUpdate() || !FDataSource || !FDataSource->GetFirstSelectedEntry() ||
        FDataSource->IsExecutingAction(EC_ns::ecaSetProperty))
        return;
    Bo_ns::IVAQPropertyManager* manager = FirstSelectedManager(FDataSource);
    if (!manager)
        return;
    Bo_ns::TVAQPropertyRef ref = manager->FindProperty(FProperty);
    const int32_t kind = KindOf(ref);
    if (kind == Bo_ns::dtkObject) {
        std::optional<uint32_t> id = ItemIDForPosition(FPotItems, FPot->Position());
        if (FPotItems.empty() && FPot->Position() >= 0)
            id = uint32_t(FPot->Position());
        if (id)
            WriteItemID(FDataSource, FProperty, ref, *id);
        return;
    }
    WriteNumber(FDataSource, FProperty, kind, FPot->Position());
}

void TVAQEdit_Pot::GetValueStr(UnicodeString& Text) {
    Bo_ns::IVAQPropertyManager* manager = FirstSelectedManager(FDataSource);
    if (!manager || !FPot)
        return;
    Bo_ns::TVAQPropertyRef ref = manager->FindProperty(FProperty);
    const Bo_ns::tpres* presentation = ref.IsValid() ? ref->GetDescription().GetPresentation() : nullptr;
    const int32_t kind = KindOf(ref);
    if (!presentation || presentation == Bo_ns::tpresDefault || !IsNumberKind(kind))
        return;
    const int32_t position = FPot->Position();
    Bo_ns::TVAQPropertyData value;
    // The position at the kind's own width and sign.
    switch (kind) {
    case Bo_ns::dtkInt8:
        value = Bo_ns::TVAQPropertyData(int8_t(position));
        break;
    case Bo_ns::dtkUInt8:
        value = Bo_ns::TVAQPropertyData(uint8_t(position));
        break;
    case Bo_ns::dtkInt16:
        value = Bo_ns::TVAQPropertyData(int16_t(position));
        break;
    case Bo_ns::dtkUInt16:
        value = Bo_ns::TVAQPropertyData(uint16_t(position));
        break;
    case Bo_ns::dtkUInt32:
        value = Bo_ns::TVAQPropertyData(uint32_t(position));
        break;
    default:
        value = Bo_ns::TVAQPropertyData(position);
        break;
    }
    UnicodeString text;
    if (!presentation->FormatValue(manager, value, text))
        return;
    IVAQEditorContainerProvider* provider = FGUIFrame ? FGUIFrame->GetProvider() : nullptr;
    const UnicodeString shown = provider ? provider->GetCaption(text, u"") : UnicodeString();
    Text = shown.empty() ? text : shown;
}

// ---- TVAQEdit_UpDown ----

TVAQEdit_UpDown::TVAQEdit_UpDown(TVAQEditorGUIFrame* Frame, QWidget* ParentControl,
                                 EC_ns::TVAQEditControllerBase* DataSource, const UnicodeString& Property)
    : TVAQEditorBase(Frame, ParentControl, DataSource, Property) {
    InitFactoryInfo();
}

TVAQEdit_UpDown::~TVAQEdit_UpDown() {
    delete FEditHook;
    delete FLabelHook;
    if (FUpDown) {
        FUpDown->OnChanging = nullptr;
        FUpDown->OnClick = nullptr;
        FUpDown->OnEnter = nullptr;
    }
}

void TVAQEdit_UpDown::DoBeginUpdate() {
    if (FEdit)
        return;
    TStaticText* label = GetLabel();
    label->move(label->x(), ScaleSize(8));
    FLabelHook = new TEventHook(label, [this, label](QEvent* Event) {
        if (Event->type() == QEvent::MouseButtonPress)
            OnControlClick(label);
        return false;
    });
    FEdit = new QLineEdit(GetPanel());
    FEdit->setGeometry(label->width(), ScaleSize(5), ScaleSize(30), FEdit->sizeHint().height());
    FEdit->show();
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
    FUpDown = new TVAQUpDown(GetPanel());
    FUpDown->move(FEdit->x() + FEdit->width(), FEdit->y());
    FUpDown->show();
    FUpDown->OnEnter = [this] {
        if (FEdit->isEnabled() && FEdit->isVisible())
            FEdit->setFocus();
    };
    // A modified field is stored by its leaving before the button changes the value.
    FUpDown->OnChanging = [this] {
        if (!IsInUpdate() && FUpDown->isEnabled() && FUpDown->isVisible())
            FUpDown->setFocus();
        return true;
    };
    FUpDown->OnClick = [this] { StoreText(UnicodeString(DecimalText(FUpDown->Position()).toStdU16String())); };
    FUnitsLabel = new QLabel(GetPanel());
    FUnitsLabel->setGeometry(0, label->y(), ScaleSize(100), label->height());
    FUnitsLabel->show();
    PlaceUnits(4);
}

void TVAQEdit_UpDown::PlaceUnits(int32_t Gap) {
    FUpDown->move(FEdit->x() + FEdit->width(), FEdit->y());
    FUnitsLabel->move(FUpDown->x() + FUpDown->width() + Gap, FUnitsLabel->y());
}

void TVAQEdit_UpDown::DoUpdate() {
    if (!FDataSource || !FEdit)
        return;
    if (Bo_ns::IVAQPropertyManager* manager = FirstSelectedManager(FDataSource)) {
        Bo_ns::TVAQPropertyRef ref = manager->FindProperty(FProperty);
        const int32_t kind = KindOf(ref);
        Vaq_ctrls::TControlOptions* options = GetControlOptions();
        const auto option = [&](const char16_t* Name, bool Given, int64_t Default) -> int64_t {
            if (!Given)
                return Default;
            return IsUnsignedKind(kind) ? int64_t(options->GetPropValue<uint32_t>(Name))
                                        : int64_t(options->GetPropValue<int32_t>(Name));
        };
        if (IsNumberKind(kind)) {
            FUpDown->SetMin(option(u"UDMin", FUDMinGiven, NumberKindBound(ref, kind, false)));
            FUpDown->SetMax(option(u"UDMax", FUDMaxGiven, NumberKindBound(ref, kind, true)));
        } else if (const Bo_ns::TObjectIDSchema* schema = SchemaOf(kind == Bo_ns::dtkObject ? ItemRef(ref) : nullptr)) {
            FUpDown->SetMin(schema->MinID);
            FUpDown->SetMax(schema->MaxID);
        }
        if (const std::optional<int64_t> value = ReadNumber(ref, kind)) {
            int64_t position = *value;
            if (position > FUpDown->Max())
                position = FUpDown->Max();
            if (position < FUpDown->Min())
                position = FUpDown->Min();
            FUpDown->SetPosition(position);
            FEdit->setText(DecimalText(position));
        }
    }
    FUnitsLabel->setText(
        FUnitsGiven ? QString::fromStdU16String(GetControlOptions()->GetPropText(u"Units", nullptr, u"")) : QString());
    PlaceUnits(3);
}

void TVAQEdit_UpDown::DoClear() {
    if (FLabel)
        FLabel->setText(QStringLiteral("<empty>"));
}

UnicodeString TVAQEdit_UpDown::GetDescription() {
    auto yesNo = [](bool On) { return On ? u"YES" : u"NO"; };
    return TVAQEditorBase::GetDescription() + u", GUI-Init(" + yesNo(FFlags & edfGUIInit) + u") Visible(" +
           yesNo(FUpDown && FUpDown->isVisibleTo(FUpDown->parentWidget())) + u") Enabled(" +
           yesNo(FUpDown && FUpDown->isEnabled()) + u"/Panel(" + yesNo(FPanel && FPanel->isEnabled()) + u"))";
}

bool TVAQEdit_UpDown::InitFactoryInfo() {
    SetFactoryInfo(GetEditorFactoryInfo(ClassID_UpDown));
    return true;
}

void TVAQEdit_UpDown::DeclareOptions() {
    TVAQEditorBase::DeclareOptions();
    Vaq_ctrls::TControlOptions* options = GetControlOptions();
    options->DeclareInt32(u"UDMin", 0);
    options->DeclareInt32(u"UDMax", 0);
    options->DeclareText(u"Units", u"");
    FUDMinGiven = FUDMaxGiven = false;
}

void TVAQEdit_UpDown::ReadOptions(const std::vector<UnicodeString>& AssignedNames) {
    FUDMinGiven = IsAssigned(AssignedNames, u"UDMin");
    FUDMaxGiven = IsAssigned(AssignedNames, u"UDMax");
    FUnitsGiven = IsAssigned(AssignedNames, u"Units");
}

void TVAQEdit_UpDown::CalcSize() {
    if (!FEdit)
        return;
    Vaq_ctrls::TControlOptions* options = GetControlOptions();
    const int32_t size = options->GetPropValue<int32_t>(Vaq_ctrls::OptLabelSize);
    if (options->HasProperty(Vaq_ctrls::OptLabelSize, false) && size >= 0) {
        FLabel->resize(size, FLabel->height());
        FEdit->move(size, FEdit->y());
        PlaceUnits(4);
    }
    SetSizeFromControl(FUpDown, 0, 0);
}

void TVAQEdit_UpDown::MarkModified() {
    if (FModified)
        return;
    FModified = true;
    const Platform::TColor color = FieldColorConvertible;
    SetFieldColor(FEdit, &color);
}

bool TVAQEdit_UpDown::OnKeyPress(QEvent* Event) {
    auto* key = static_cast<QKeyEvent*>(Event);
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (FModified)
            StoreText(UnicodeString(FEdit->text().toStdU16String()));
        return true;
    case Qt::Key_Backspace:
    case Qt::Key_Escape:
        MarkModified();
        return false;
    default:
        break;
    }
    const std::u16string typed = key->text().toStdU16String();
    if (typed.empty() || typed[0] < 0x20 || typed[0] == 0x7F)
        return false;
    const std::u16string_view valid(ValidChars);
    for (const char16_t c : typed)
        if (valid.find(c) == std::u16string_view::npos)
            return true;
    MarkModified();
    return false;
}

void TVAQEdit_UpDown::StoreText(const UnicodeString& Text) {
    if (IsInUpdate() || !FDataSource || FDataSource->IsGUILocked() || !FUpDown)
        return;
    const int64_t typed = Vaq_ctrls::NumberFieldValue(Text);
    if (typed == Vaq_ctrls::NoNumber)
        return;
    int64_t value = typed > FUpDown->Max() ? FUpDown->Max() : typed;
    if (value < FUpDown->Min())
        value = FUpDown->Min();
    StoreValue(value);
    if (value != typed)
        FEdit->setText(DecimalText(value));
}

void TVAQEdit_UpDown::StoreValue(int64_t Value) {
    Bo_ns::IVAQPropertyManager* manager = FirstSelectedManager(FDataSource);
    if (manager && !FDataSource->IsExecutingAction(EC_ns::ecaSetProperty)) {
        Bo_ns::TVAQPropertyRef ref = manager->FindProperty(FProperty);
        const int32_t kind = KindOf(ref);
        if (kind == Bo_ns::dtkObject) {
            if (Value >= 0 && Value <= int64_t(UINT32_MAX))
                WriteItemID(FDataSource, FProperty, ref, uint32_t(Value));
        } else {
            WriteNumber(FDataSource, FProperty, kind, Value);
        }
    }
    SetFieldColor(FEdit, nullptr);
    FModified = false;
}

// ---- Factory ----

TVAQEditorBase* CreateEditPot(TVAQEditorGUIFrame* Frame, QWidget* Parent, EC_ns::TVAQEditControllerBase* DataSource,
                              const UnicodeString& PropertyName) {
    return new TVAQEdit_Pot(Frame, Parent, DataSource, PropertyName);
}

TVAQEditorBase* CreateEditUpDown(TVAQEditorGUIFrame* Frame, QWidget* Parent, EC_ns::TVAQEditControllerBase* DataSource,
                                 const UnicodeString& PropertyName) {
    return new TVAQEdit_UpDown(Frame, Parent, DataSource, PropertyName);
}

namespace {

const TVAQClassDocInfo NumberTypes[] = {
    {u"ItemID",
     u"Property vom typ [ItemID] (@ref UserdefinedTypes) umfasst beliebige referenzen die mit ItemID abgebildet "
     u"werden.",
     0, nullptr},
    {u"byte", u"Property vom typ [BYTE] (@ref StaticTypes)", 0, nullptr},
    {u"char", u"Property vom typ [CHAR] (@ref StaticTypes)", 0, nullptr},
    {u"word", u"Property vom typ [WORD] (@ref StaticTypes)", 0, nullptr},
    {u"short", u"Property vom typ [SHORT] (@ref StaticTypes)", 0, nullptr},
    {u"uint", u"Property vom typ [UINT] (@ref StaticTypes)", 0, nullptr},
    {u"int", u"Property vom typ [INT] (@ref StaticTypes)", 0, nullptr},
};

} // namespace

const TVAQClassDocInfo* EditPotDocInfo() {
    static const TVAQClassDocInfo options[] = {
        {u"PickProperty", u"Siehe ...", 0, nullptr},
        {u"PotMin", u"Definiert den minimalen Wert, der editiert werden kann.", 0, nullptr},
        {u"PotMax", u"Definiert den maximalen Wert, der editiert werden kann.", 0, nullptr},
        {u"Units", u"Definiert die Einheit, die als Text hinter dem Zahlenwert auftaucht.", 0, nullptr},
        {u"MinStr", u"Definiert den Text, der anstelle des Zahlenwertes auftaucht, wenn dieser gleich PotMin ist.", 0,
         nullptr},
    };
    static const TVAQClassDocInfo children[] = {
        {u"data", u"Folgende Typen werden unterstützt", 7, NumberTypes},
        {u"options", u"Unterstüte Options", 5, options},
        {u"enabled", u"Siehe ...", 0, nullptr},
        {u"visible", u"Siehe ...", 0, nullptr},
        {u"align", u"Siehe ...", 0, nullptr},
        {u"margins", u"Siehe ...", 0, nullptr},
    };
    static const TVAQClassDocInfo record{u"Potentiometer", u"Description of Potentiometer", 6, children};
    return &record;
}

const TVAQClassDocInfo* EditUpDownDocInfo() {
    static const TVAQClassDocInfo options[] = {
        {u"PickProperty", u"Siehe ...", 0, nullptr},
        {u"UDMin", u"Definiert den minimalen Wert, der editiert werden kann.", 0, nullptr},
        {u"UDMax", u"Definiert den maximalen Wert, der editiert werden kann.", 0, nullptr},
        {u"Units", u"Einheit für den angezeigten Wert.", 0, nullptr},
        {u"LabelSize", u"Definiert die Größe in Pixeln des Textes vor dem UpDown control.", 0, nullptr},
    };
    static const TVAQClassDocInfo children[] = {
        {u"data", u"Folgende Typen werden unterstützt", 7, NumberTypes},
        {u"options", u"Unterstüte Options", 5, options},
        {u"enabled", u"Siehe ...", 0, nullptr},
        {u"visible", u"Siehe ...", 0, nullptr},
        {u"align", u"Siehe ...", 0, nullptr},
        {u"margins", u"Siehe ...", 0, nullptr},
    };
    static const TVAQClassDocInfo record{
        u"UpDown", u"Entspricht einem UpDown-Control um die mit \"data\" angegebenen ItemID zu editieren.", 6,
        children};
    return &record;
}

} // namespace Vaqobjecteditor_ns
