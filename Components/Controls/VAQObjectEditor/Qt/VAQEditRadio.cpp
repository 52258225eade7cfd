// The radio group and radio button editors: one value of a property chosen among items or fixed values.
#include "Components/Controls/VAQObjectEditor/Qt/VAQEditRadio.h"

#include "Components/Controls/VAQObjectEditor/Qt/VAQItemFill.h"
#include "Shared/Services/VAQEditorContainerProvider.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQData/Core/VAQClassBroker.h"
#include "VAQData/Core/VAQDataTypes.h"
#include "VAQData/Identifiers/ItemIDIntf.h"
#include "VAQData/Identifiers/ItemRegisterIntf.h"
#include "VAQData/Properties/VAQProperty.h"
#include "VAQData/Properties/VAQPropertyManager.h"
#include "VAQPXLogic/Framework/EditControllerBase.h"
#include "VAQUtil/VAQMsgForm.h"
#include "VAQUtil/VAQStringHelpers.h"

#include <QFontMetrics>
#include <QRadioButton>
#include <QStyle>

#include <algorithm>

namespace Vaqobjecteditor_ns {

namespace {

constexpr char16_t OptRadioColumns[] = u"Columns";
constexpr char16_t OptRadioWidth[] = u"Width";

UnicodeString FirstPart(const UnicodeString& Text) {
    UnicodeString part;
    Vaqutil_ns::GetToken(u',', Text, 0, part);
    return part;
}

UnicodeString SecondPart(const UnicodeString& Text) {
    UnicodeString part;
    Vaqutil_ns::GetToken(u',', Text, 1, part);
    return part;
}

// " <label> ", or " No name " without one.
QString RadioCaption(TVAQEditorGUIFrame* Frame, const UnicodeString& LabelText) {
    const QString text = LabelText.empty() ? QStringLiteral("No name") : EditorCaption(Frame, LabelText);
    return QLatin1Char(' ') + text + QLatin1Char(' ');
}

int32_t MeasureText(TVAQEditorGUIFrame* Frame, const QWidget* Control, const QString& Text) {
    Vaqinfo_ns::IVAQTextMeasure* measure = Frame ? Frame->GetTextMeasure() : nullptr;
    return measure ? measure->TextWidth(Text.toStdU16String()) : Control->fontMetrics().horizontalAdvance(Text);
}

bool AcceptsFirstPart(EC_ns::TVAQEditControllerBase* DataSource, const UnicodeString& Name,
                      const std::vector<UnicodeString>& PropertyNames) {
    if (!DataSource)
        return false;
    const UnicodeString first = FirstPart(Name);
    return std::find(PropertyNames.begin(), PropertyNames.end(), first) != PropertyNames.end();
}

} // namespace

// ---- Radio group ----

TVAQEdit_RadioGroup::TVAQEdit_RadioGroup(TVAQEditorGUIFrame* Frame, QWidget* ParentControl,
                                         EC_ns::TVAQEditControllerBase* DataSource, const UnicodeString& Property)
    : TVAQEditorBase(Frame, ParentControl, DataSource, Property) {
    InitFactoryInfo();
}

bool TVAQEdit_RadioGroup::IsPropertyAccepted(const UnicodeString& Name,
                                             const std::vector<UnicodeString>& PropertyNames) {
    return AcceptsFirstPart(FDataSource, Name, PropertyNames);
}

void TVAQEdit_RadioGroup::DoBeginUpdate() {
    FRadioGroup = new TVAQRadioGroup(GetPanel());
    FRadioGroup->setGeometry(0, 5, 250, 20);
    FRadioGroup->setTitle(RadioCaption(FGUIFrame, FLabelText));
    FRadioGroup->SetOnClick([this] { OnGroupClick(); });
    FRadioGroup->show();
    SetSizeFromControl(FRadioGroup, 0, 0);
}

void TVAQEdit_RadioGroup::DoUpdate() {
    Bo_ns::IVAQPropertyManager* object = FirstSelectedManager(FDataSource);
    if (!object || !FRadioGroup)
        return;
    FTargetProperty = FirstPart(FProperty);
    const UnicodeString definitionName = SecondPart(FProperty);
    const Bo_ns::IVAQItemIDDef* definition = nullptr;
    if (!definitionName.empty()) {
        if (Bo_ns::TVAQClassBroker* broker = Bo_ns::GetClassBroker())
            definition = dynamic_cast<const Bo_ns::IVAQItemIDDef*>(broker->FindClassByName(definitionName));
    } else {
        Bo_ns::TVAQPropertyRef ref = object->FindProperty(FTargetProperty);
        Bo_ns::TVAQPropertyData value;
        if (ref.IsValid() && ref->GetValue(value))
            if (auto* reference = dynamic_cast<Bo_ns::IItemIDRefBase*>(value.AsObject()))
                definition = reference->GetItemIDDef();
    }
    if (!definition || !definition->GetSchema() || !definition->GetFilter())
        return;
    IVAQEditorContainerProvider* provider = FGUIFrame ? FGUIFrame->GetProvider() : nullptr;
    Bo_ns::IItemRegister* items = provider ? provider->GetItemRegister() : nullptr;
    Bo_ns::TObjectsList list;
    if (items)
        items->FilterObjectProviderIDs(dynamic_cast<Bo_ns::IBlockObject*>(object), definition, &list);
    const uint32_t count = static_cast<uint32_t>(list.size());
    FillItemIDRadioGroup(FRadioGroup, object, provider, FTargetProperty);
    const uint32_t rows = count / FColumns + 1;
    FRadioGroup->resize(FRadioGroup->width(), static_cast<int>(std::min<uint32_t>(rows, 100000) * 20));
    // More columns than items lay out nothing more.
    FRadioGroup->SetColumns(static_cast<int32_t>(std::clamp<uint32_t>(FColumns, 1, std::max<uint32_t>(count, 1))));
    AdjustWidth();
}

void TVAQEdit_RadioGroup::AdjustWidth() {
    if (!FRadioGroup)
        return;
    const int32_t captionWidth = MeasureText(FGUIFrame, FRadioGroup, FRadioGroup->title()) + 25;
    QString longest;
    for (int32_t index = 0; index < FRadioGroup->Count(); ++index)
        if (FRadioGroup->ItemText(index).size() > longest.size())
            longest = FRadioGroup->ItemText(index);
    // Per item the radio mark with its room.
    const int32_t check =
        FRadioGroup->Count() > 0
            ? ButtonMarkWidth(FRadioGroup->Button(0))
            : FRadioGroup->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, FRadioGroup);
    const int64_t itemsWidth =
        int64_t{MeasureText(FGUIFrame, FRadioGroup, longest)} * FRadioGroup->Columns() + 2 * check + 2 * 4;
    int64_t width = FGroupWidth != 0 ? int64_t{FGroupWidth} : std::max<int64_t>(captionWidth, itemsWidth);
    FRadioGroup->resize(static_cast<int>(std::min<int64_t>(width, QWIDGETSIZE_MAX)), FRadioGroup->height());
}

void TVAQEdit_RadioGroup::OnGroupClick() {
    if (FInUpdate || !FDataSource || !FRadioGroup)
        return;
    Bo_ns::IVAQClass* object = FRadioGroup->ItemObject(FRadioGroup->ItemIndex());
    // The stand-in of a value without object has nothing to write.
    if (object)
        EC_ns::TVAQEditControllerBase::SetProperty<Bo_ns::IVAQClass*>(FDataSource, object, FTargetProperty);
}

bool TVAQEdit_RadioGroup::InitFactoryInfo() {
    SetFactoryInfo(GetEditorFactoryInfo(ClassID_RadioGroup));
    return true;
}

void TVAQEdit_RadioGroup::DeclareOptions() {
    TVAQEditorBase::DeclareOptions();
    GetControlOptions()->DeclareInt32(OptRadioColumns, 1);
    GetControlOptions()->DeclareInt32(OptRadioWidth, 0);
}

void TVAQEdit_RadioGroup::ReadOptions(const std::vector<UnicodeString>& AssignedNames) {
    Vaq_ctrls::TControlOptions* options = GetControlOptions();
    // An assigned 0 keeps the value before.
    if (IsOptionAssigned(AssignedNames, OptRadioColumns))
        if (const auto columns = static_cast<uint32_t>(options->GetPropValue<int32_t>(OptRadioColumns)))
            FColumns = columns;
    if (IsOptionAssigned(AssignedNames, OptRadioWidth))
        if (const auto width = static_cast<uint32_t>(options->GetPropValue<int32_t>(OptRadioWidth)))
            FGroupWidth = width;
}

void TVAQEdit_RadioGroup::CalcSize() {
    SetSizeFromControl(FRadioGroup, 0, 0);
}

// ---- Radio button ----

TVAQEdit_RadioButton::TVAQEdit_RadioButton(TVAQEditorGUIFrame* Frame, QWidget* ParentControl,
                                           EC_ns::TVAQEditControllerBase* DataSource, const UnicodeString& Property)
    : TVAQEditorBase(Frame, ParentControl, DataSource, Property) {
    InitFactoryInfo();
}

bool TVAQEdit_RadioButton::IsPropertyAccepted(const UnicodeString& Name,
                                              const std::vector<UnicodeString>& PropertyNames) {
    return AcceptsFirstPart(FDataSource, Name, PropertyNames);
}

void TVAQEdit_RadioButton::DoBeginUpdate() {
    FRadioButton = new QRadioButton(GetPanel());
    FRadioButton->setGeometry(15, 4, 150, 22);
    FRadioButton->setText(RadioCaption(FGUIFrame, FLabelText));
    FRadioButton->show();
    QObject::connect(FRadioButton, &QRadioButton::clicked, FRadioButton, [this] { OnClick(); });
    AdjustWidth();
}

void TVAQEdit_RadioButton::AdjustWidth() {
    if (!FRadioButton)
        return;
    // The caption, the radio mark with its room, and 4.
    int32_t width = MeasureText(FGUIFrame, FRadioButton, FRadioButton->text()) + ButtonMarkWidth(FRadioButton) + 4;
    Vaq_ctrls::TControlOptions* options = GetControlOptions();
    const int32_t labelSize = options->GetPropValue<int32_t>(Vaq_ctrls::OptLabelSize);
    if (options->HasProperty(Vaq_ctrls::OptLabelSize, false) && labelSize > width)
        width = labelSize;
    FRadioButton->resize(std::min(width, QWIDGETSIZE_MAX), FRadioButton->height());
}

void TVAQEdit_RadioButton::DoUpdate() {
    Bo_ns::IVAQPropertyManager* object = FirstSelectedManager(FDataSource);
    if (!object || !FRadioButton)
        return;
    FTargetProperty = FirstPart(FProperty);
    // The value is taken again whenever the property text changed (one editor may be given another choice).
    if (!FValueParsed || FParsedProperty != FProperty) {
        FValueParsed = true;
        FParsedProperty = FProperty;
        FButtonValue = StrToIntDef(SecondPart(FProperty), 0);
    }
    Bo_ns::TVAQPropertyRef ref = object->FindProperty(FTargetProperty);
    Bo_ns::TVAQPropertyData value;
    const bool read = ref.IsValid() && ref->GetValue(value);
    FRadioButton->setChecked(read && value.AsUInt32() == static_cast<uint32_t>(FButtonValue));
    FRadioButton->update();
}

void TVAQEdit_RadioButton::DoUpdateEdLabel() {
    if (!FRadioButton)
        return;
    FRadioButton->setText(EditorCaption(FGUIFrame, FLabelText));
    AdjustWidth();
}

bool TVAQEdit_RadioButton::InitFactoryInfo() {
    SetFactoryInfo(GetEditorFactoryInfo(ClassID_RadioButton));
    return true;
}

void TVAQEdit_RadioButton::CalcSize() {
    SetSizeFromControl(FRadioButton, 0, 0);
}

void TVAQEdit_RadioButton::OnClick() {
    if (FInUpdate || !FDataSource)
        return;
    Bo_ns::IVAQPropertyManager* object = FirstSelectedManager(FDataSource);
    if (!object)
        return;
    Bo_ns::TVAQPropertyRef ref = object->FindProperty(FTargetProperty);
    if (!ref.IsValid())
        return;
    if (PropertyValueKind(ref) == Bo_ns::dtkObject) {
        // An item-id reference: the item of the number, when there is one.
        Bo_ns::IVAQClass* item =
            FindReferenceItem(FGUIFrame ? FGUIFrame->GetProvider() : nullptr, ref, static_cast<uint32_t>(FButtonValue));
        if (!item)
            return;
        TGUILockScope lock(FDataSource);
        EC_ns::TVAQEditControllerBase::SetProperty<Bo_ns::IVAQClass*>(FDataSource, item, FTargetProperty);
        return;
    }
    TGUILockScope lock(FDataSource);
    EC_ns::TVAQEditControllerBase::SetProperty<uint32_t>(FDataSource, static_cast<uint32_t>(FButtonValue),
                                                         FTargetProperty);
}

// ---- Factory ----

TVAQEditorBase* CreateEditRadioGroup(TVAQEditorGUIFrame* Frame, QWidget* Parent,
                                     EC_ns::TVAQEditControllerBase* DataSource, const UnicodeString& PropertyName) {
    return new TVAQEdit_RadioGroup(Frame, Parent, DataSource, PropertyName);
}

TVAQEditorBase* CreateEditRadioButton(TVAQEditorGUIFrame* Frame, QWidget* Parent,
                                      EC_ns::TVAQEditControllerBase* DataSource, const UnicodeString& PropertyName) {
    return new TVAQEdit_RadioButton(Frame, Parent, DataSource, PropertyName);
}

namespace {

const TVAQClassDocInfo RadioItemIDDoc{u"ItemID",
                                      u"Property vom typ [ItemID] (@ref UserdefinedTypes) umfasst beliebige referenzen "
                                      u"die mit ItemID abgebildet werden.",
                                      0, nullptr};

} // namespace

const TVAQClassDocInfo* EditRadioGroupDocInfo() {
    static const TVAQClassDocInfo data[] = {
        RadioItemIDDoc,
        {u"ItemTypeDef",
         u"Property vom typ [ItemID] (@ref UserdefinedTypes) beschreibt die ItemIDs die gebildet werden können.", 0,
         nullptr}};
    static const TVAQClassDocInfo options[] = {
        {u"Columns", u"Anzahl der Spalten für die Darstellung der verfürbaren Werte", 0, nullptr},
        {u"Width", u"Breite in Pixel. 0 = Auto (Default)", 0, nullptr},
    };
    static const TVAQClassDocInfo children[] = {
        {u"data", u"Folgende Typen werden unterstützt", 2, data},
        {u"options", u"Unterstüte Options", 2, options},
    };
    static const TVAQClassDocInfo record{
        u"RadioGroup", u"Ist eine Gruppe von RadioButtons in der immer nur einer ausgewählt werden kann.", 2, children};
    return &record;
}

const TVAQClassDocInfo* EditRadioButtonDocInfo() {
    static const TVAQClassDocInfo data[] = {
        RadioItemIDDoc,
        {u"byte", u"Der zweite Parameter vom Typ [BOOL](/ref StaticTypes) gibt an, wann der RadioButton gesetzt wird.",
         0, nullptr}};
    static const TVAQClassDocInfo options[] = {
        {u"LabelSize", u"Definiert die Größe in Pixeln des Textes vor dem UpDown control.", 0, nullptr},
    };
    static const TVAQClassDocInfo children[] = {
        {u"data", u"Folgende Typen werden unterstützt", 2, data},
        {u"options", u"Unterstüte Options", 1, options},
    };
    static const TVAQClassDocInfo record{u"RadioButton", u"Ist ein RadioButton.", 2, children};
    return &record;
}

} // namespace Vaqobjecteditor_ns
