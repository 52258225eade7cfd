// The item lists of item-id properties in combo boxes and radio groups, and the steps the choice editors share.
#include "Components/Controls/VAQObjectEditor/Qt/VAQItemFill.h"

#include "Components/Controls/Core/Forms/GCItems.h"
#include "Components/Controls/VAQObjectEditor/Qt/VAQEditorBase.h"
#include "Shared/Services/VAQApp.h"

#include "Platform/Format.h"
#include "Shared/Services/VAQEditorContainerProvider.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQData/Core/VAQClassBroker.h"
#include "VAQData/Core/VAQPropertyData.h"
#include "VAQData/Identifiers/ItemIDIntf.h"
#include "VAQData/Identifiers/ItemRegisterIntf.h"
#include "VAQData/Properties/VAQProperty.h"
#include "VAQData/Properties/VAQPropertyManager.h"
#include "VAQPXLogic/Framework/EditControllerBase.h"
#include "VAQUtil/VAQMsgForm.h"

#include <QAbstractItemView>
#include <QButtonGroup>
#include <QComboBox>
#include <QFontMetrics>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QVariant>

#include <algorithm>

namespace Vaqobjecteditor_ns {

Bo_ns::IVAQPropertyManager* FirstSelectedManager(EC_ns::TVAQEditControllerBase* DataSource) {
    if (!DataSource)
        return nullptr;
    Bo_ns::TListObject* entry = DataSource->GetFirstSelectedEntry();
    if (!entry)
        return nullptr;
    if (Bo_ns::IBlockObject* block = EC_ns::TVAQEditControllerBase::ToBlockObject(entry))
        if (auto* manager = dynamic_cast<Bo_ns::IVAQPropertyManager*>(block))
            return manager;
    return dynamic_cast<Bo_ns::IVAQPropertyManager*>(entry->GetEditObject());
}

UnicodeString ValueKindName(int32_t Kind) {
    switch (Kind) {
    case Bo_ns::pdkEmpty:
        return u"Empty";
    case Bo_ns::pdkInt16:
        return u"Int16";
    case Bo_ns::pdkFloat:
        return u"Float";
    case Bo_ns::pdkDouble:
        return u"Double";
    case Bo_ns::pdkString:
        return u"String";
    case Bo_ns::pdkPointer:
        return u"Pointer";
    case Bo_ns::pdkText:
        return u"Text";
    default:
        return Platform::Format(u"Kind%d", Kind);
    }
}

bool IsOptionAssigned(const std::vector<UnicodeString>& Assigned, const char16_t* Name) {
    const UnicodeString wanted = UnicodeString(Name).UpperCase();
    for (const UnicodeString& name : Assigned)
        if (name.UpperCase() == wanted)
            return true;
    return false;
}

double EditorDisplayScale() {
    Vaqapp::IVAQApp* app = GetProcessVAQApp();
    return app ? static_cast<double>(app->GetDisplayScale()) : 1.0;
}

int32_t PropertyValueKind(const Bo_ns::TVAQPropertyRef& Ref) {
    const Bo_ns::ttyp* type = Ref.IsValid() ? Ref->GetDescription().GetType() : nullptr;
    return type ? type->GetKind() : 0;
}

UnicodeString ControlStateText(TVAQEditorBase& Editor, QWidget* Control, QWidget* Panel) {
    const auto yesNo = [](bool On) { return On ? u"YES" : u"NO"; };
    return Platform::Format(u", GUI-Init(%s) Visible(%s) Enabled(%s/Panel(%s))", yesNo(Editor.GetFlags() & edfGUIInit),
                            yesNo(Control && Control->isVisibleTo(Control->parentWidget())),
                            yesNo(Control && Control->isEnabled()), yesNo(Panel && Panel->isEnabled()));
}

int32_t ButtonMarkWidth(const QAbstractButton* Button) {
    const bool radio = qobject_cast<const QRadioButton*>(Button) != nullptr;
    QStyleOptionButton option;
    option.initFrom(Button);
    option.text = Button->text();
    const QSize around = Button->style()->sizeFromContents(radio ? QStyle::CT_RadioButton : QStyle::CT_CheckBox,
                                                           &option, QSize(0, 0), Button);
    const int32_t mark = Button->style()->pixelMetric(
        radio ? QStyle::PM_ExclusiveIndicatorWidth : QStyle::PM_IndicatorWidth, nullptr, Button);
    return std::max<int32_t>(around.width(), mark);
}

QString EditorCaption(TVAQEditorGUIFrame* Frame, const UnicodeString& LabelText) {
    IVAQEditorContainerProvider* provider = Frame ? Frame->GetProvider() : nullptr;
    UnicodeString caption = provider ? provider->GetCaption(LabelText, u"") : UnicodeString();
    return QString::fromStdU16String(caption.empty() ? LabelText : caption);
}

TGUILockScope::TGUILockScope(EC_ns::TVAQEditControllerBase* DataSource) : FDataSource(DataSource) {
    FDataSource->LockGUI();
}

TGUILockScope::~TGUILockScope() {
    FDataSource->UnlockGUI();
}

namespace {

QString FillToQ(const UnicodeString& Text) {
    return QString::fromStdU16String(Text);
}

} // namespace

void ListItemChoices(Bo_ns::IVAQPropertyManager* Object, IVAQEditorContainerProvider* Provider,
                     const UnicodeString& PropertyName, std::vector<TChoiceItem>& Items, int32_t& Current) {
    Items.clear();
    std::vector<Vaqforms_ns::TGCItem> Listed;
    Current = Vaqforms_ns::ListGCReferenceItems(
        Object, Provider ? Provider->GetItemRegister() : nullptr,
        [Provider](const UnicodeString& Name) { return Provider ? Provider->GetCaption(Name, Name) : Name; },
        PropertyName, Listed);
    Items.reserve(Listed.size());
    for (const Vaqforms_ns::TGCItem& Item : Listed)
        Items.push_back({FillToQ(Item.Text), Item.Object});
}

Bo_ns::IVAQClass* FindReferenceItem(IVAQEditorContainerProvider* Provider, const Bo_ns::TVAQPropertyRef& Ref,
                                    uint32_t Number) {
    Bo_ns::TVAQPropertyData value;
    auto* reference =
        Ref.IsValid() && Ref->GetValue(value) ? dynamic_cast<Bo_ns::IItemIDRefBase*>(value.AsObject()) : nullptr;
    const Bo_ns::IVAQItemIDDef* definition = reference ? reference->GetItemIDDef() : nullptr;
    Bo_ns::IItemRegister* items = Provider ? Provider->GetItemRegister() : nullptr;
    if (!definition || !definition->GetSchema() || !items)
        return nullptr;
    const unsigned number = Number;
    Bo_ns::IItemIDProvider* item = items->FindProviderID(definition->GetSchema(), reference, &number);
    return item ? item->AsClass() : nullptr;
}

// ---- Radio group ----

TVAQRadioGroup::TVAQRadioGroup(QWidget* Parent) : QGroupBox(Parent), FGroup(new QButtonGroup(this)) {
    FGroup->setExclusive(true);
    QObject::connect(FGroup, &QButtonGroup::idClicked, this, [this](int) {
        if (FOnClick)
            FOnClick();
    });
}

void TVAQRadioGroup::SetItems(const std::vector<TChoiceItem>& Items) {
    // An exclusive group keeps one button checked: without exclusivity every button can be cleared.
    FGroup->setExclusive(false);
    for (size_t index = 0; index < Items.size(); ++index) {
        if (index == FButtons.size()) {
            auto* button = new QRadioButton(this);
            FGroup->addButton(button, static_cast<int>(index));
            button->show();
            FButtons.push_back(button);
        }
        FButtons[index]->setText(Items[index].Text);
        FButtons[index]->setChecked(false);
    }
    while (FButtons.size() > Items.size()) {
        QRadioButton* surplus = FButtons.back();
        FButtons.pop_back();
        FGroup->removeButton(surplus);
        delete surplus;
    }
    FGroup->setExclusive(true);
    FObjects.clear();
    for (const TChoiceItem& item : Items)
        FObjects.push_back(item.Object);
    Arrange();
}

QString TVAQRadioGroup::ItemText(int32_t Index) const {
    return Index >= 0 && Index < Count() ? FButtons[static_cast<size_t>(Index)]->text() : QString();
}

Bo_ns::IVAQClass* TVAQRadioGroup::ItemObject(int32_t Index) const {
    return Index >= 0 && Index < Count() ? FObjects[static_cast<size_t>(Index)] : nullptr;
}

QRadioButton* TVAQRadioGroup::Button(int32_t Index) const {
    return Index >= 0 && Index < Count() ? FButtons[static_cast<size_t>(Index)] : nullptr;
}

void TVAQRadioGroup::SetItemIndex(int32_t Index) {
    if (QRadioButton* button = Button(Index)) {
        button->setChecked(true);
        return;
    }
    FGroup->setExclusive(false);
    for (QRadioButton* button : FButtons)
        button->setChecked(false);
    FGroup->setExclusive(true);
}

int32_t TVAQRadioGroup::ItemIndex() const {
    return FGroup->checkedId();
}

void TVAQRadioGroup::SetColumns(int32_t Columns) {
    if (Columns < 1 || Columns == FColumns)
        return;
    FColumns = Columns;
    Arrange();
}

void TVAQRadioGroup::resizeEvent(QResizeEvent* Event) {
    QGroupBox::resizeEvent(Event);
    Arrange();
}

void TVAQRadioGroup::Arrange() {
    if (FButtons.empty())
        return;
    const QRect area = contentsRect();
    const int32_t rows = (Count() + FColumns - 1) / FColumns;
    const int32_t columnWidth = std::max(1, area.width() / FColumns);
    const int32_t rowHeight = std::max(1, area.height() / std::max(1, rows));
    for (int32_t index = 0; index < Count(); ++index) {
        const int32_t row = index / FColumns;
        const int32_t column = index % FColumns;
        FButtons[static_cast<size_t>(index)]->setGeometry(area.left() + column * columnWidth,
                                                          area.top() + row * rowHeight, columnWidth, rowHeight);
    }
}

// ---- Combo box ----

Bo_ns::IVAQClass* ComboItemObject(const QComboBox* Combo, int32_t Index) {
    if (!Combo || Index < 0 || Index >= Combo->count())
        return nullptr;
    return reinterpret_cast<Bo_ns::IVAQClass*>(Combo->itemData(Index).value<quintptr>());
}

void FillGUIControl(QComboBox* Combo, Bo_ns::IVAQPropertyManager* Object, IVAQEditorContainerProvider* Provider,
                    const UnicodeString& PropertyName, Vaqinfo_ns::IVAQTextMeasure* Measure) {
    if (!Combo)
        return;
    std::vector<TChoiceItem> items;
    int32_t current = -1;
    ListItemChoices(Object, Provider, PropertyName, items, current);
    for (size_t index = 0; index < items.size(); ++index) {
        const QVariant data = QVariant::fromValue(reinterpret_cast<quintptr>(items[index].Object));
        const int position = static_cast<int>(index);
        if (position < Combo->count()) {
            Combo->setItemText(position, items[index].Text);
            Combo->setItemData(position, data);
        } else {
            Combo->addItem(items[index].Text, data);
        }
    }
    while (Combo->count() > static_cast<int>(items.size()))
        Combo->removeItem(Combo->count() - 1);
    Combo->setCurrentIndex(current);
    AdjustDropDownWidth(Combo, Measure);
}

void FillItemIDCombo(QComboBox* Combo, Bo_ns::IVAQPropertyManager* Object, IVAQEditorContainerProvider* Provider,
                     const UnicodeString& PropertyName) {
    FillGUIControl(Combo, Object, Provider, PropertyName);
}

void FillItemIDRadioGroup(TVAQRadioGroup* Group, Bo_ns::IVAQPropertyManager* Object,
                          IVAQEditorContainerProvider* Provider, const UnicodeString& PropertyName) {
    if (!Group)
        return;
    std::vector<TChoiceItem> items;
    int32_t current = -1;
    ListItemChoices(Object, Provider, PropertyName, items, current);
    Group->SetItems(items);
    Group->SetItemIndex(current);
}

void AdjustDropDownWidth(QComboBox* Combo, Vaqinfo_ns::IVAQTextMeasure* Measure) {
    if (!Combo)
        return;
    int32_t widest = 0;
    const QFontMetrics metrics(Combo->view()->font());
    for (int index = 0; index < Combo->count(); ++index) {
        const QString text = Combo->itemText(index);
        widest = std::max<int32_t>(widest, Measure ? Measure->TextWidth(text.toStdU16String())
                                                   : metrics.horizontalAdvance(text));
    }
    // The text, the item's margins on both sides and room for the list's scroll bar.
    const int32_t margins = 2 * Combo->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, Combo) + 8;
    const int32_t scrollBar = Combo->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, Combo);
    Combo->view()->setMinimumWidth(std::max(Combo->width(), widest + margins + scrollBar));
}

} // namespace Vaqobjecteditor_ns
