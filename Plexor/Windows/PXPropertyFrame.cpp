// The property frame: group boxes of check boxes and drop-down lists over the bit fields of an object's words.
#include "Plexor/Windows/PXPropertyFrame.h"

#include "Components/Controls/Qt/VAQConfigControls.h"
#include "HWDB/Core/HWDBQueriesIntf.h"
#include "HWDB/Core/HWInfoIntf.h"
#include "HWDB/Records/HWProperty.h"
#include "Plexor/PX5AppIntf.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQData/Values/BVVector.h"
#include "VAQPXData/Intf/PXProjectManagerIntf.h"
#include "VAQUtil/VAQInfoFormatter.h"
#include "VAQUtil/VAQSync.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace Plexor_ns {

namespace {

constexpr uint32_t PropFrameLogWarning = Vaqinfo_ns::VAQ_CAT_GUI | 2;
constexpr int PropGroupBaseHeight = 20;
constexpr int PropPanelHeight = 35;
constexpr uint32_t PropMaxWordIndex = 255;

UnicodeString PropTextOf(Hwinfo_ns::THWProperty& Record, std::u16string_view Name) {
    return Record.GetPropText(Name, nullptr, u"");
}

// A record's panel (no frame, no bevel): its one control at (10, 10), as wide as the panel's client area less 20 and
// as high as it asks, following the panel's width. Placed by hand: a layout per panel costs about as much again as
// the panel, and a frame widget's style look-ups as much again.
class TPropPanel final : public QWidget {
public:
    explicit TPropPanel(QWidget* Parent) : QWidget(Parent) {}
    // The control is placed when the panel gets its size (at the latest when it is shown).
    void SetControl(QWidget* Control) {
        FControl = Control;
        if (!testAttribute(Qt::WA_PendingResizeEvent))
            PlaceControl();
    }

protected:
    void resizeEvent(QResizeEvent* Event) override {
        QWidget::resizeEvent(Event);
        PlaceControl();
    }

private:
    void PlaceControl() {
        if (FControl != nullptr)
            FControl->setGeometry(10, 10, std::max(0, contentsRect().width() - 20), FControl->sizeHint().height());
    }

    QWidget* FControl = nullptr;
};

// A group's box: its panels stacked from the top below the title, in the order they were added, each as wide as
// the box and 35 high.
class TPropGroupBox final : public QGroupBox {
public:
    explicit TPropGroupBox(QWidget* Parent) : QGroupBox(Parent) {}
    void AddPanel(QWidget* Panel) {
        FPanels.push_back(Panel);
        PlacePanel(FPanels.size() - 1);
        if (isVisible())
            Panel->show();
    }
    // The box's height for its panels.
    int PanelsHeight() const { return PropGroupBaseHeight + static_cast<int>(FPanels.size()) * PropPanelHeight; }

protected:
    void resizeEvent(QResizeEvent* Event) override {
        QGroupBox::resizeEvent(Event);
        for (size_t I = 0; I < FPanels.size(); ++I)
            PlacePanel(I);
    }

private:
    void PlacePanel(size_t Index) {
        const QRect Client = contentsRect();
        FPanels[Index]->setGeometry(Client.left(), PropGroupBaseHeight - 2 + static_cast<int>(Index) * PropPanelHeight,
                                    Client.width(), PropPanelHeight);
    }

    std::vector<QWidget*> FPanels; // children of the box
};

} // namespace

TPropertyFrm::TPropertyFrm(QWidget* Owner) : TBaseFrame(Owner, u"TPropertyFrm") {
    FLayout = new QVBoxLayout(this);
    FLayout->setContentsMargins(0, 0, 0, 0);
    FLayout->setSpacing(0);
    FLayout->addStretch(1);
}

TPropertyFrm::~TPropertyFrm() {
    ClearGroups();
}

Hwinfo_ns::THWProperty* TPropertyFrm::RecordOf(const QObject* Control) const {
    const auto Found = FTags.find(Control);
    return Found != FTags.end() ? Found->second : nullptr;
}

TPropertyFrm::TField TPropertyFrm::FieldOf(Hwinfo_ns::THWProperty& Record) {
    TField Field;
    const int64_t Index = Record.GetPropValue<int32_t>(u"DWIndex");
    const int64_t Offset = Record.GetPropValue<int32_t>(u"BitOfs");
    const int64_t Width = Record.GetBitSize();
    if (Index < 0 || Index > PropMaxWordIndex || Offset < 0 || Offset > 31 || Width < 1 || Width > 32 ||
        Offset + Width > 32)
        return Field;
    Field.Index = static_cast<uint32_t>(Index);
    Field.Offset = static_cast<uint32_t>(Offset);
    Field.Mask = (uint64_t(1) << Width) - 1;
    Field.Valid = true;
    return Field;
}

void TPropertyFrm::ClearGroups() {
    FTags.clear();
    FGrown.clear();
    for (auto& [Name, Group] : FGroups) {
        delete Group.GroupBox;
        Group.GroupBox = nullptr;
    }
    FGroups.clear();
}

void TPropertyFrm::SetData(Bo_ns::TBVVector<unsigned int>* Values, Bo_ns::TObjectsList* Properties) {
    FValues = Values;
    ClearGroups();
    if (Properties == nullptr)
        return;
    FTags.reserve(Properties->size());
    for (const Bo_ns::TListObject& Entry : *Properties) {
        // Entries are stored as records; anything else (or nothing) is no option to show.
        Hwinfo_ns::IHWInfo* Info =
            Entry.IsType(typeid(Hwinfo_ns::IHWInfo)) ? Entry.GetObject<Hwinfo_ns::IHWInfo>() : nullptr;
        auto* Record = Info != nullptr ? dynamic_cast<Hwinfo_ns::THWProperty*>(Info) : nullptr;
        if (Record == nullptr) {
            VAQLog(PropFrameLogWarning, u"TPropertyFrm::SetData - entry %s is no hardware property, skipped",
                   Entry.name);
            continue;
        }
        AppendProperty(*Record);
    }
    // Each box grows once, by 35 for every panel it got.
    for (QGroupBox* Box : FGrown)
        Box->setFixedHeight(static_cast<TPropGroupBox*>(Box)->PanelsHeight());
    FGrown.clear();
    int Height = 10;
    for (const auto& [Name, Group] : FGroups)
        if (Group.GroupBox != nullptr)
            Height += Group.GroupBox->height();
    FRequiredHeight = Height;
}

void TPropertyFrm::AppendProperty(Hwinfo_ns::THWProperty& Record) {
    const UnicodeString GroupName = PropTextOf(Record, u"GroupName");
    TGUIPropGroup& Group = FGroups[GroupName];
    if (Group.GroupBox == nullptr) {
        // Boxes stack in the order their groups first appear.
        Group.GroupBox = new TPropGroupBox(this);
        Group.GroupBox->setFixedHeight(PropGroupBaseHeight);
        FLayout->insertWidget(FLayout->count() - 1, Group.GroupBox);
    }
    const UnicodeString GroupText = PropTextOf(Record, u"GroupText");
    if (!GroupText.empty())
        Group.GroupBox->setTitle(QString::fromStdU16String(GroupText));

    const TField Field = FieldOf(Record);
    if (!Field.Valid) {
        VAQLog(
            PropFrameLogWarning,
            u"TPropertyFrm::AppendProperty - property %s has no usable bit field (DWIndex %d, BitOfs %d, BitSize %d)",
            PropTextOf(Record, u"PropText"), Record.GetPropValue<int32_t>(u"DWIndex"),
            Record.GetPropValue<int32_t>(u"BitOfs"), Record.GetBitSize());
        Group.Props.push_back({Record.GetID(), {}});
        return;
    }
    if (FValues != nullptr && Field.Index >= FValues->Size())
        FValues->Resize(Field.Index + 1, 0u);
    CreatePropertyControl(Record, Field, Group);
}

void TPropertyFrm::CreatePropertyControl(Hwinfo_ns::THWProperty& Record, const TField& Field, TGUIPropGroup& Group) {
    TGUIProp Prop{Record.GetID(), {}};
    const int32_t Kind = Record.GetPropValue<int32_t>(u"Type");
    if (Kind == 1 || Kind == 2) {
        auto* Panel = new TPropPanel(Group.GroupBox);
        QWidget* Control = nullptr;
        if (Kind == 1) {
            auto* Box = new QCheckBox(QString::fromStdU16String(PropTextOf(Record, u"PropText")), Panel);
            FTags[Box] = &Record;
            Box->setChecked(ReadField(Field) != 0);
            connect(Box, &QCheckBox::clicked, this, [this, Box] { CheckBoxClick(Box); });
            Control = Box;
        } else {
            auto* Combo = new Vaqconfig_ns::TVAQComboBox(Panel);
            Combo->setEditable(false);
            Combo->SetActionLinkName(PropTextOf(Record, u"LinkCaName"));
            Combo->SetActionProperty(PropTextOf(Record, u"PropText"));
            FTags[Combo] = &Record;
            connect(Combo, &QComboBox::activated, this, [this, Combo] { ComboBoxSelect(Combo); });
            Hwinfo_ns::IHWInfoDB* DB = Record.GetHWInfoDB();
            Hwinfo_ns::IHWDBQueries* Queries = DB != nullptr ? DB->GetQueries() : nullptr;
            if (Queries != nullptr && Queries->LinkConfigControl(static_cast<IVAQConfigurableControl*>(Combo),
                                                                 static_cast<Bo_ns::IVAQClass*>(&Record)))
                Combo->RefreshFromAction();
            Control = Combo;
        }
        Panel->SetControl(Control);
        static_cast<TPropGroupBox*>(Group.GroupBox)->AddPanel(Panel);
        Prop.Controls.insert(Panel);
        Prop.Controls.insert(Control);
        // Grown by the panel's height once all records are in (SetData).
        FGrown.insert(Group.GroupBox);
    }
    Group.Props.push_back(std::move(Prop));
}

uint32_t TPropertyFrm::GetBits(Hwinfo_ns::THWProperty* Record) {
    if (Record == nullptr)
        return 0;
    return ReadField(FieldOf(*Record));
}

uint32_t TPropertyFrm::ReadField(const TField& Field) {
    if (FValues == nullptr || !Field.Valid)
        return 0;
    Vaqutil_ns::TBAutoLock Lock(FValues, 0, "TPropertyFrm::GetBits");
    if (Field.Index >= FValues->SizeNoLock())
        return 0;
    const uint64_t Word = *(FValues->Begin() + Field.Index);
    return static_cast<uint32_t>((Word >> Field.Offset) & Field.Mask);
}

bool TPropertyFrm::SetBits(Hwinfo_ns::THWProperty* Record, uint32_t Value) {
    if (Record == nullptr || FValues == nullptr)
        return false;
    const TField Field = FieldOf(*Record);
    if (!Field.Valid)
        return false;
    {
        // Read, change and write the word in one go: other writers of the vector wait.
        Vaqutil_ns::TBAutoLock Lock(FValues, 1, "TPropertyFrm::SetBits");
        if (Field.Index >= FValues->SizeNoLock())
            return false;
        unsigned int& Word = *(FValues->Begin() + Field.Index);
        uint64_t Changed = Word;
        Changed &= ~(Field.Mask << Field.Offset);
        Changed |= (uint64_t(Value) & Field.Mask) << Field.Offset;
        Word = static_cast<unsigned int>(Changed);
    }
    Bo_ns::IBlockObject* Owner = FValues->GetParent();
    NotifyModified(Owner != nullptr ? Owner : static_cast<Bo_ns::IBlockObject*>(FValues), true);
    IVaqPX5App* App = Container().GetApplication();
    if (auto* Manager = App != nullptr ? dynamic_cast<Pxd_ns::IPXProjectManager*>(App->GetProjectManager()) : nullptr)
        Manager->MarkModified();
    return true;
}

void TPropertyFrm::CheckBoxClick(QObject* Sender) {
    auto* Box = qobject_cast<QCheckBox*>(Sender);
    Hwinfo_ns::THWProperty* Record = RecordOf(Sender);
    if (Box == nullptr || Record == nullptr)
        return;
    SetBits(Record, Box->isChecked() ? 1u : 0u);
}

void TPropertyFrm::ComboBoxSelect(QObject* Sender) {
    auto* Combo = dynamic_cast<Vaqconfig_ns::TVAQComboBox*>(Sender);
    Hwinfo_ns::THWProperty* Record = RecordOf(Sender);
    if (Combo == nullptr || Record == nullptr)
        return;
    bool Number = false;
    const int Value = Combo->currentText().toInt(&Number);
    SetBits(Record, Number ? static_cast<uint32_t>(Value) : 0u);
}

} // namespace Plexor_ns
