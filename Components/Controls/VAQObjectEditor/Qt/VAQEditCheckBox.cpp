// The check-box and bit-field editors: numbers, item-id references and bit sets edited with check marks.
#include "Components/Controls/VAQObjectEditor/Qt/VAQEditCheckBox.h"

#include "Components/Controls/Qt/VAQBitFieldEdit/VAQBitFieldEdit.h"
#include "Components/Controls/VAQObjectEditor/Qt/VAQItemFill.h"
#include "Platform/Format.h"
#include "Platform/Graphics.h"
#include "Shared/Services/VAQApp.h"
#include "Shared/Services/VAQEditorContainerProvider.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQData/Core/VAQClassBroker.h"
#include "VAQData/Core/VAQDataTypes.h"
#include "VAQData/Identifiers/ItemIDBits.h"
#include "VAQData/Identifiers/ItemIDIntf.h"
#include "VAQData/Identifiers/ItemRegisterIntf.h"
#include "VAQData/Properties/VAQProperty.h"
#include "VAQData/Properties/VAQPropertyManager.h"
#include "VAQPXLogic/Framework/EditControllerBase.h"
#include "VAQUtil/VAQInfoFormatter.h"
#include "VAQUtil/VAQMsgForm.h"
#include "VAQUtil/VAQStringHelpers.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QPalette>
#include <QStyle>

#include <algorithm>
#include <cmath>

namespace Vaqobjecteditor_ns {

namespace {

constexpr uint32_t CheckBoxLogWarning = 0x2003;
constexpr char16_t OptActID[] = u"ACTID";
constexpr char16_t OptValueOn[] = u"ValueOn";
constexpr char16_t OptValueOff[] = u"ValueOff";
constexpr char16_t OptColumns[] = u"Columns";
constexpr char16_t OptInnerMargin[] = u"InnerMargin";
constexpr char16_t OptShowLabel[] = u"ShowLabel";

} // namespace

// ---- Check box ----

TVAQEdit_CheckBox::TVAQEdit_CheckBox(TVAQEditorGUIFrame* Frame, QWidget* ParentControl,
                                     EC_ns::TVAQEditControllerBase* DataSource, const UnicodeString& Property)
    : TVAQEditorBase(Frame, ParentControl, DataSource, Property) {
    InitFactoryInfo();
}

void TVAQEdit_CheckBox::RestoreFocus() {
    if (FCheckBox && FCheckBox->isVisible() && FCheckBox->isEnabled())
        FCheckBox->setFocus();
}

void TVAQEdit_CheckBox::DoBeginUpdate() {
    FScale = EditorDisplayScale();
    FCheckBox = new QCheckBox(GetPanel());
    FCheckBox->setGeometry(static_cast<int>(std::trunc(15 * FScale)), 5, static_cast<int>(std::trunc(150 * FScale)),
                           static_cast<int>(std::trunc(22 * FScale)));
    FCheckBox->setText(EditorCaption(FGUIFrame, FLabelText));
    FCheckBox->show();
    FitWidth();
    QObject::connect(FCheckBox, &QCheckBox::clicked, FCheckBox, [this] { OnCheck(); });
}

void TVAQEdit_CheckBox::FitWidth() {
    const int32_t labelSize = GetControlOptions()->GetPropValue<int32_t>(Vaq_ctrls::OptLabelSize);
    int32_t width = 0;
    if (GetControlOptions()->HasProperty(Vaq_ctrls::OptLabelSize, false) && labelSize >= 0) {
        width = labelSize;
    } else {
        Vaqinfo_ns::IVAQTextMeasure* measure = FGUIFrame ? FGUIFrame->GetTextMeasure() : nullptr;
        const QString caption = FCheckBox->text();
        width = measure ? measure->TextWidth(caption.toStdU16String())
                        : FCheckBox->fontMetrics().horizontalAdvance(caption);
    }
    // The check mark with its room, and 4.
    width += ButtonMarkWidth(FCheckBox) + 4;
    FCheckBox->resize(static_cast<int>(std::trunc(width * FScale)), FCheckBox->height());
}

void TVAQEdit_CheckBox::DoUpdate() {
    Bo_ns::IVAQPropertyManager* object = FirstSelectedManager(FDataSource);
    if (!object || !FCheckBox)
        return;
    Bo_ns::TVAQPropertyRef ref = object->FindProperty(FProperty);
    if (!ref.IsValid())
        return;
    Bo_ns::TVAQPropertyData value;
    bool checked = false;
    if (PropertyValueKind(ref) == Bo_ns::dtkObject) {
        auto* reference = ref->GetValue(value) ? dynamic_cast<Bo_ns::IItemIDRefBase*>(value.AsObject()) : nullptr;
        checked = reference && reference->IsSet();
    } else {
        checked = ref->GetValue(value) && value.AsInt32() == FValueOn;
    }
    // Inside Update: the click guard holds, and a state set here raises no click.
    FCheckBox->setChecked(checked);
}

void TVAQEdit_CheckBox::DoUpdateEdLabel() {
    if (!FCheckBox)
        return;
    FCheckBox->setText(EditorCaption(FGUIFrame, FLabelText));
    FitWidth();
}

UnicodeString TVAQEdit_CheckBox::GetDescription() {
    return TVAQEditorBase::GetDescription() + ControlStateText(*this, FCheckBox, FPanel);
}

bool TVAQEdit_CheckBox::InitFactoryInfo() {
    SetFactoryInfo(GetEditorFactoryInfo(ClassID_CheckBox));
    return true;
}

void TVAQEdit_CheckBox::DeclareOptions() {
    TVAQEditorBase::DeclareOptions();
    Vaq_ctrls::TControlOptions* options = GetControlOptions();
    options->DeclareInt32(OptActID, 0);
    options->DeclareInt32(OptValueOn, 1);
    options->DeclareInt32(OptValueOff, 0);
    FHasActID = false;
    FActID = 0;
}

void TVAQEdit_CheckBox::ReadOptions(const std::vector<UnicodeString>& AssignedNames) {
    Vaq_ctrls::TControlOptions* options = GetControlOptions();
    if (IsOptionAssigned(AssignedNames, OptActID)) {
        FHasActID = true;
        FActID = options->GetPropValue<int32_t>(OptActID);
    }
    if (IsOptionAssigned(AssignedNames, OptValueOn))
        FValueOn = options->GetPropValue<int32_t>(OptValueOn);
    if (IsOptionAssigned(AssignedNames, OptValueOff))
        FValueOff = options->GetPropValue<int32_t>(OptValueOff);
}

void TVAQEdit_CheckBox::CalcSize() {
    SetSizeFromControl(FCheckBox, 0, 0);
}

void TVAQEdit_CheckBox::ShowPickMode(bool On) {
    if (!FCheckBox)
        return;
    QPalette palette = FCheckBox->palette();
    palette.setColor(QPalette::WindowText,
                     QApplication::palette().color(On ? QPalette::Highlight : QPalette::WindowText));
    FCheckBox->setPalette(palette);
}

void TVAQEdit_CheckBox::OnCheck() {
    if (FInUpdate || !FDataSource || !FCheckBox)
        return;
    if (FHasActID) {
        FDataSource->ExecuteAction(FActID, nullptr);
        return;
    }
    if (DoPickProperty(FCheckBox)) {
        DoUpdate();
        return;
    }
    if (FDataSource->IsExecutingAction(EC_ns::ecaSetProperty))
        return;
    Bo_ns::IVAQPropertyManager* object = FirstSelectedManager(FDataSource);
    if (!object)
        return;
    TGUILockScope lock(FDataSource);
    Bo_ns::TVAQPropertyRef ref = object->FindProperty(FProperty);
    if (!ref.IsValid())
        return;
    const bool checked = FCheckBox->isChecked();
    const int32_t kind = PropertyValueKind(ref);
    switch (kind) {
    case Bo_ns::dtkInt32:
    case Bo_ns::dtkBool:
    case Bo_ns::dtkInt8:
    case Bo_ns::dtkUInt8:
    case Bo_ns::dtkUInt16:
    case Bo_ns::dtkUInt32:
        EC_ns::TVAQEditControllerBase::SetProperty<int32_t>(FDataSource, checked ? FValueOn : FValueOff, FProperty);
        break;
    case Bo_ns::dtkObject: {
        const uint32_t number = static_cast<uint32_t>(checked ? FValueOn : FValueOff);
        if (Bo_ns::IVAQClass* item = FindReferenceItem(FGUIFrame ? FGUIFrame->GetProvider() : nullptr, ref, number))
            EC_ns::TVAQEditControllerBase::SetProperty<Bo_ns::IVAQClass*>(FDataSource, item, FProperty);
        break;
    }
    default:
        VAQLog(CheckBoxLogWarning,
               u"TVAQEdit_CheckBox::OnCheck - does not provide write support for property data type %s!",
               ValueKindName(kind));
        // The box shows the stored value again.
        DoUpdate();
        break;
    }
}

// ---- Bit field ----

TVAQEdit_Bitfield::TVAQEdit_Bitfield(TVAQEditorGUIFrame* Frame, QWidget* ParentControl,
                                     EC_ns::TVAQEditControllerBase* DataSource, const UnicodeString& Property)
    : TVAQEditorBase(Frame, ParentControl, DataSource, Property) {
    InitFactoryInfo();
}

bool TVAQEdit_Bitfield::IsPropertyAccepted(const UnicodeString& Name, const std::vector<UnicodeString>& PropertyNames) {
    if (!FDataSource)
        return false;
    UnicodeString first;
    Vaqutil_ns::GetToken(u',', Name, 0, first);
    return TVAQEditorBase::IsPropertyAccepted(first, PropertyNames);
}

bool TVAQEdit_Bitfield::IsLabelShown() const {
    return FShowLabel != 0 || !FLabelText.empty();
}

void TVAQEdit_Bitfield::DoBeginUpdate() {
    TStaticText* label = GetLabel();
    label->setGeometry(15, 8, 150, label->height());
    label->setVisible(IsLabelShown());
    FBitField = new Basecontrol::TVAQBitFieldEdit(GetPanel());
    FBitField->setGeometry(150, 5, 350, 22);
    FBitField->show();
    FBitField->Data().SetOnChange([this](int32_t Bit) { OnCheck(Bit); });
    FBitField->Data().SetColumns(1);
}

void TVAQEdit_Bitfield::DoEndUpdate() {
    TVAQEditorBase::DoEndUpdate();
    if (FBitField) {
        FBitField->Data().BeginUpdate();
        FBitField->Data().EndUpdate();
    }
}

void TVAQEdit_Bitfield::DoUpdate() {
    if (!FDataSource || !FBitField)
        return;
    Basecontrol::TVAQBitFieldEditData& data = FBitField->Data();
    Vaq_ctrls::TControlOptions* options = GetControlOptions();
    if (FHasColumns)
        data.SetColumns(options->GetPropValue<uint8_t>(OptColumns));
    if (FHasInnerMargin)
        data.SetSpacing(options->GetPropValue<uint8_t>(OptInnerMargin));
    const bool labelShown = IsLabelShown();
    FBitField->setGeometry(labelShown && FLabel ? FLabel->x() + FLabelSize : 0, FBitField->y(),
                           FLabelText.empty() ? 350 : 335, FBitField->height());
    // A caption of its own stays; without one a click shows the clicked bit's name.
    data.SetKeepText(FLabel && !FLabel->text().isEmpty());
    FValueProperty.clear();
    FItemDefName.clear();
    Vaqutil_ns::GetToken(u',', FProperty, 0, FValueProperty);
    Vaqutil_ns::GetToken(u',', FProperty, 1, FItemDefName);
    Bo_ns::IVAQPropertyManager* object = FirstSelectedManager(FDataSource);
    if (!object)
        return;
    data.BeginUpdate();
    struct TEnd {
        Basecontrol::TVAQBitFieldEditData& Data;
        ~TEnd() { Data.EndUpdate(); }
    } end{data};
    data.ClearLabels();
    Bo_ns::TVAQPropertyRef ref = object->FindProperty(FValueProperty);
    if (!ref.IsValid())
        return;
    const int32_t kind = PropertyValueKind(ref);
    Bo_ns::TVAQPropertyData value;
    ref->GetValue(value);
    // The number of one object as the bit field shows it.
    const auto bitsOf = [kind](const Bo_ns::TVAQPropertyData& Value, uint64_t& Bits) {
        switch (kind) {
        case Bo_ns::dtkUInt16:
            Bits = Value.AsUInt16();
            return true;
        case Bo_ns::dtkInt32:
            Bits = static_cast<uint64_t>(static_cast<int64_t>(Value.AsInt32()));
            return true;
        case Bo_ns::dtkUInt8:
            Bits = Value.AsUInt8();
            return true;
        case Bo_ns::dtkUInt32:
            Bits = Value.AsUInt32();
            return true;
        default:
            return false;
        }
    };
    Bo_ns::IItemIDBits* bitSet = nullptr;
    uint64_t bits = 0;
    bool shown = bitsOf(value, bits);
    FMixed = false;
    if (shown) {
        // Several selected objects with other numbers: a write of the whole word would copy the first object's
        // bits into all of them.
        for (Bo_ns::TListObject& entry : FDataSource->GetSelectedList()) {
            auto* other =
                dynamic_cast<Bo_ns::IVAQPropertyManager*>(EC_ns::TVAQEditControllerBase::ToBlockObject(&entry));
            Bo_ns::TVAQPropertyRef otherRef = other ? other->FindProperty(FValueProperty) : Bo_ns::TVAQPropertyRef();
            Bo_ns::TVAQPropertyData otherValue;
            uint64_t otherBits = 0;
            if (otherRef.IsValid() && otherRef->GetValue(otherValue) && bitsOf(otherValue, otherBits) &&
                otherBits != bits)
                FMixed = true;
        }
    } else if (kind == Bo_ns::dtkObject) {
        bitSet = dynamic_cast<Bo_ns::IItemIDBits*>(value.AsObject());
        if (bitSet) {
            bits = bitSet->AsItemIDRefBase()->GetValue();
            shown = true;
        }
    }
    FBitField->setEnabled(!FMixed);
    if (shown)
        data.SetDataBits(bits);
    Bo_ns::TVAQClassBroker* broker = FItemDefName.empty() ? nullptr : Bo_ns::GetClassBroker();
    const auto* definition =
        broker ? dynamic_cast<const Bo_ns::IVAQItemIDDef*>(broker->FindClassByName(FItemDefName)) : nullptr;
    IVAQEditorContainerProvider* provider = FGUIFrame ? FGUIFrame->GetProvider() : nullptr;
    Bo_ns::IItemRegister* items = provider ? provider->GetItemRegister() : nullptr;
    if (!definition || !items || !definition->GetSchema() || !definition->GetFilter())
        return;
    Bo_ns::TObjectsList list;
    items->FilterObjectProviderIDs(dynamic_cast<Bo_ns::IBlockObject*>(object), definition, &list);
    auto* concreteSet = bitSet ? dynamic_cast<Bo_ns::TItemIDBits*>(bitSet) : nullptr;
    int64_t used = 0;
    for (const Bo_ns::TListObject& entry : list) {
        auto* item = entry.GetObject<Bo_ns::IItemIDProvider>();
        if (!item || entry.GetName().empty())
            continue;
        uint32_t bit = item->GetID();
        // A bit set names the providers it can hold, each at its own bit.
        if (concreteSet && !concreteSet->BitOfID(item->GetID(), bit))
            continue;
        if (bit >= 64)
            continue;
        data.SetLabel(static_cast<int32_t>(bit), entry.GetName());
        used = std::max<int64_t>(used, int64_t{bit} + 1);
    }
    data.SetUsedBits(static_cast<int32_t>(used));
}

void TVAQEdit_Bitfield::DoClear() {
    if (FBitField)
        FBitField->Data().ClearLabels();
}

void TVAQEdit_Bitfield::DoUpdateEdLabel() {
    TVAQEditorBase::DoUpdateEdLabel();
    if (FLabel)
        FLabel->setVisible(IsLabelShown());
}

UnicodeString TVAQEdit_Bitfield::GetDescription() {
    return TVAQEditorBase::GetDescription() + ControlStateText(*this, FBitField, FPanel);
}

bool TVAQEdit_Bitfield::InitFactoryInfo() {
    SetFactoryInfo(GetEditorFactoryInfo(ClassID_Bitfield));
    return true;
}

void TVAQEdit_Bitfield::DeclareOptions() {
    TVAQEditorBase::DeclareOptions();
    Vaq_ctrls::TControlOptions* options = GetControlOptions();
    options->DeclareUInt8(OptColumns, 1);
    options->DeclareUInt8(OptInnerMargin, 0);
    options->DeclareUInt8(OptShowLabel, 0);
    FHasColumns = false;
    FHasInnerMargin = false;
}

void TVAQEdit_Bitfield::ReadOptions(const std::vector<UnicodeString>& AssignedNames) {
    Vaq_ctrls::TControlOptions* options = GetControlOptions();
    FHasColumns = IsOptionAssigned(AssignedNames, OptColumns);
    FHasInnerMargin = IsOptionAssigned(AssignedNames, OptInnerMargin);
    if (IsOptionAssigned(AssignedNames, OptShowLabel))
        FShowLabel = options->GetPropValue<uint8_t>(OptShowLabel);
    FLabelSize = IsOptionAssigned(AssignedNames, Vaq_ctrls::OptLabelSize)
                     ? options->GetPropValue<int32_t>(Vaq_ctrls::OptLabelSize)
                     : 150;
    if (FLabelSize < 0)
        FLabelSize = 150;
}

void TVAQEdit_Bitfield::CalcSize() {
    if (!FBitField)
        return;
    TStaticText* label = GetLabel();
    label->resize(FLabelSize, label->height());
    FBitField->move(label->isVisibleTo(GetPanel()) ? label->x() + FLabelSize : 0, FBitField->y());
    SetSizeFromControl(FBitField, 0, 0);
}

void TVAQEdit_Bitfield::ShowPickMode(bool On) {
    if (FBitField)
        FBitField->Data().SetTextColor(On ? Platform::clHighlight : Platform::clWindowText);
}

void TVAQEdit_Bitfield::OnCheck(int32_t Bit) {
    if (FInUpdate || !FDataSource || !FBitField)
        return;
    if (DoPickProperty(FBitField)) {
        DoUpdate();
        return;
    }
    if (FDataSource->IsExecutingAction(EC_ns::ecaSetProperty))
        return;
    Bo_ns::IVAQPropertyManager* object = FirstSelectedManager(FDataSource);
    if (!object)
        return;
    Bo_ns::TVAQPropertyRef ref = object->FindProperty(FValueProperty);
    if (!ref.IsValid())
        return;
    const int32_t kind = PropertyValueKind(ref);
    if (FMixed && kind != Bo_ns::dtkObject) {
        // The objects differ: nothing is written, the first object's bits are shown again.
        DoUpdate();
        return;
    }
    Basecontrol::TVAQBitFieldEditData& data = FBitField->Data();
    const bool on = (data.GetDataBits() >> Bit) & 1u;
    const UnicodeString text = Platform::Format(u"%s = %s", data.GetLabel(Bit), on ? u"On" : u"Off");
    const uint64_t bits = data.GetDataBits();
    TGUILockScope lock(FDataSource);
    using EC_ns::TVAQEditControllerBase;
    switch (kind) {
    case Bo_ns::dtkUInt16:
        TVAQEditControllerBase::SetProperty<uint16_t>(FDataSource, static_cast<uint16_t>(bits), FValueProperty, nullptr,
                                                      text);
        break;
    case Bo_ns::dtkInt32:
        TVAQEditControllerBase::SetProperty<int32_t>(FDataSource, static_cast<int32_t>(static_cast<uint32_t>(bits)),
                                                     FValueProperty, nullptr, text);
        break;
    case Bo_ns::dtkUInt8:
        TVAQEditControllerBase::SetProperty<uint8_t>(FDataSource, static_cast<uint8_t>(bits), FValueProperty, nullptr,
                                                     text);
        break;
    case Bo_ns::dtkUInt32:
        TVAQEditControllerBase::SetProperty<uint32_t>(FDataSource, static_cast<uint32_t>(bits), FValueProperty, nullptr,
                                                      text);
        break;
    case Bo_ns::dtkObject: {
        Bo_ns::TVAQPropertyData value;
        auto* bitSet = ref->GetValue(value) ? dynamic_cast<Bo_ns::IItemIDBits*>(value.AsObject()) : nullptr;
        Bo_ns::IItemIDProvider* item =
            bitSet ? bitSet->AsItemIDRefBase()->GetProvider(static_cast<uint32_t>(Bit)) : nullptr;
        if (!item || !item->AsClass())
            break;
        EC_ns::TVAQEditCtrlDragObject* parameters = FDataSource->GetDragObject(EC_ns::ecaPropertyAction);
        if (!parameters)
            break;
        parameters->SetParameter(u"Value", on);
        parameters->SetParameter(u"Property", FValueProperty);
        parameters->SetParameter(u"Provider", item->AsClass());
        FDataSource->ExecuteAction(EC_ns::ecaPropertyAction, parameters);
        parameters->Reset();
        break;
    }
    default:
        break;
    }
}

// ---- Factory ----

TVAQEditorBase* CreateEditCheckBox(TVAQEditorGUIFrame* Frame, QWidget* Parent,
                                   EC_ns::TVAQEditControllerBase* DataSource, const UnicodeString& PropertyName) {
    return new TVAQEdit_CheckBox(Frame, Parent, DataSource, PropertyName);
}

TVAQEditorBase* CreateEditBitfield(TVAQEditorGUIFrame* Frame, QWidget* Parent,
                                   EC_ns::TVAQEditControllerBase* DataSource, const UnicodeString& PropertyName) {
    return new TVAQEdit_Bitfield(Frame, Parent, DataSource, PropertyName);
}

namespace {

const TVAQClassDocInfo ItemIDDoc{u"ItemID",
                                 u"Property vom typ [ItemID] (@ref UserdefinedTypes) umfasst beliebige referenzen die "
                                 u"mit ItemID abgebildet werden.",
                                 0, nullptr};

} // namespace

const TVAQClassDocInfo* EditCheckBoxDocInfo() {
    static const TVAQClassDocInfo data[] = {ItemIDDoc};
    static const TVAQClassDocInfo options[] = {
        {u"PickProperty", u"Siehe ...", 0, nullptr},
        {u"LabelSize", u"Definiert die Länge des Textfeldes in Pixeln", 0, nullptr},
        {u"ValueOn", u"Definiert die zu schreibenden Wert wenn die Checkbox angehakt wird", 0, nullptr},
        {u"ValueOff", u"Definiert die zu schreibenden Wert wenn die Checkbox unchecked", 0, nullptr},
    };
    static const TVAQClassDocInfo children[] = {
        {u"data", u"Folgende Typen werden unterstützt", 1, data},
        {u"options", u"Unterstüte Options", 4, options},
        {u"enabled", u"Siehe ...", 0, nullptr},
        {u"visible", u"Siehe ...", 0, nullptr},
        {u"align", u"Siehe ...", 0, nullptr},
        {u"margins", u"Siehe ...", 0, nullptr},
    };
    static const TVAQClassDocInfo record{
        u"CheckBox", u"Mit der Checkbox wird der Wert der Property in Data verändert. (Check = 1, Uncheck = 0)", 6,
        children};
    return &record;
}

const TVAQClassDocInfo* EditBitfieldDocInfo() {
    static const TVAQClassDocInfo data[] = {
        ItemIDDoc,
        {u"ItemTypeDef",
         u"Property vom typ [ItemID] (@ref UserdefinedTypes) beschreibt die ItemIDs die gebildet werden können.", 0,
         nullptr}};
    static const TVAQClassDocInfo options[] = {
        {u"Columns", u"Definiert die Anzahl an Spalten.", 0, nullptr},
        {u"InnerMargin", u"Definiert den Abstand innerhalb der einzelnen Checkboxes.", 0, nullptr},
        {u"LabelSize", u"Definiert die Größe in Pixeln des Textes vor dem checkbox control.", 0, nullptr},
    };
    static const TVAQClassDocInfo children[] = {
        {u"data", u"Folgende Typen werden unterstützt", 2, data},
        {u"options", u"Unterstüte Options", 3, options},
        {u"enabled", u"Siehe ...", 0, nullptr},
        {u"visible", u"Siehe ...", 0, nullptr},
        {u"align", u"Siehe ...", 0, nullptr},
        {u"margins", u"Siehe ...", 0, nullptr},
    };
    static const TVAQClassDocInfo record{
        u"CheckBoxMulti",
        u"Mit dem Typ der Property in data wird die Anzahl der zu verwendeten Bits definiert. Der Wert eines Bits kann "
        u"mit der entprechenden CheckBox geändert werden.",
        6, children};
    return &record;
}

} // namespace Vaqobjecteditor_ns
