// The picture select editor: an owner-drawn list of the items an item-id property may take, each with the picture
// of the stored file it provides, decoded once through the editors' picture cache.
#include "Components/Controls/VAQObjectEditor/Qt/VAQEditPictureSelect.h"

#include "Components/Controls/Qt/Forms/VAQQtText.h"
#include "Components/Controls/VAQObjectEditor/Qt/VAQEditPictures.h"
#include "Components/Controls/VAQObjectEditor/Qt/VAQItemFill.h"
#include "Shared/Services/VAQEditorContainerProvider.h"
#include "VAQData/Core/BBaseContainer.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQData/Identifiers/ItemIDIntf.h"
#include "VAQData/Identifiers/ItemRegisterIntf.h"
#include "VAQData/Properties/VAQProperty.h"
#include "VAQData/Properties/VAQPropertyManager.h"
#include "VAQPXData/Global/FileDB.h"
#include "VAQPXLogic/Framework/EditControllerBase.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>

#include <algorithm>
#include <cmath>

namespace Vaqobjecteditor_ns {

namespace {

constexpr int32_t kSetPropertyAction = 58;

// trunc(0.31 red + 0.59 green + 0.1 blue) above 136, system colours resolved first.
bool IsLightBackground(Platform::TColor Color) {
    const uint32_t Rgb = Platform::ColorToRGB(Color);
    const double Red = Rgb & 0xFF, Green = (Rgb >> 8) & 0xFF, Blue = (Rgb >> 16) & 0xFF;
    return std::trunc(0.31 * Red + 0.59 * Green + 0.1 * Blue) > 136;
}

QColor SelectQtColor(Platform::TColor Color) {
    const uint32_t Rgb = Platform::ColorToRGB(Color);
    return QColor(Rgb & 0xFF, (Rgb >> 8) & 0xFF, (Rgb >> 16) & 0xFF);
}

// The picture of the stored file an item provides, or null.
const TEditorPicture* StoredItemPicture(Bo_ns::IItemIDProvider* Provider) {
    auto* File = Provider ? dynamic_cast<Filedb::IVAQFileDBItem*>(Provider->GetOwner()) : nullptr;
    return File ? CachedEditorPicture(File->GetContentStream()) : nullptr;
}

// Draws the list's entries through the editor.
class TPictureDelegate : public QStyledItemDelegate {
public:
    TPictureDelegate(TVAQEdit_PictureSelect& Editor, QObject* Parent) : QStyledItemDelegate(Parent), FEditor(Editor) {}
    void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override {
        Painter->save();
        FEditor.OnDrawItem(*Painter, Index.row(), Option.rect, (Option.state & QStyle::State_Selected) != 0);
        Painter->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const override {
        return QSize(QStyledItemDelegate::sizeHint(Option, Index).width(), FEditor.ItemHeight());
    }

private:
    TVAQEdit_PictureSelect& FEditor;
};

} // namespace

TVAQEdit_PictureSelect::TVAQEdit_PictureSelect(TVAQEditorGUIFrame* Frame, QWidget* ParentControl,
                                               EC_ns::TVAQEditControllerBase* DataSource, const UnicodeString& Property)
    : TVAQEditorBase(Frame, ParentControl, DataSource, Property) {
    InitFactoryInfo();
}

void TVAQEdit_PictureSelect::DoBeginUpdate() {
    if (FCombo)
        return;
    TStaticText* Caption = GetLabel();
    Caption->move(Caption->x(), 8);
    TVAQPanel* Panel = GetPanel();
    FCombo = new QComboBox(Panel);
    FCombo->setGeometry(Caption->width(), 5, 150, FCombo->sizeHint().height());
    FCombo->setItemDelegate(new TPictureDelegate(*this, FCombo));
    QPalette Palette = FCombo->palette();
    Palette.setColor(QPalette::Base, SelectQtColor(FImageBackground));
    FCombo->setPalette(Palette);
    FCombo->show();
    QObject::connect(FCombo, &QComboBox::currentIndexChanged, FCombo, [this](int Index) { OnComboChange(Index); });
    MakeBackgroundButtons(Panel, FCombo->y(), FButtons, [this](QPushButton* Button) { OnBackgroundClick(Button); });
    for (QPushButton* Button : FButtons)
        Button->setVisible(FFreeBackground);
    FTextHeight = FShowText ? QFontMetrics(FCombo->font()).height() : 0;
    if (FLabelSize >= 0) {
        Caption->resize(FLabelSize, Caption->height());
        FCombo->move(FLabelSize, FCombo->y());
    }
}

int32_t TVAQEdit_PictureSelect::ItemHeight() const {
    const int32_t Text = FShowText && FCombo ? QFontMetrics(FCombo->font()).height() : 0;
    return Text + static_cast<int32_t>(FPreviewHeight) + 3 * FItemMargin;
}

QColor TVAQEdit_PictureSelect::ItemTextColor() const {
    return IsLightBackground(FImageBackground) ? SelectQtColor(Platform::clWindowText) : QColor(Qt::white);
}

void TVAQEdit_PictureSelect::AddItem(const UnicodeString& Text, Bo_ns::IItemIDProvider* Item) {
    if (!FCombo)
        return;
    FItems.push_back(Item);
    const bool Filling = FFilling;
    FFilling = true;
    FCombo->addItem(Vaqforms_ns::ToQString(Text));
    FFilling = Filling;
}

void TVAQEdit_PictureSelect::DoUpdate() {
    if (!FCombo || !FEnabled || !FDataSource)
        return;
    Bo_ns::IBlockObject* Object = EC_ns::TVAQEditControllerBase::ToBlockObject(FDataSource->GetFirstSelectedEntry());
    auto* Properties = dynamic_cast<Bo_ns::IVAQPropertyManager*>(Object);
    if (!Properties)
        return;
    QPalette Palette = FCombo->palette();
    Palette.setColor(QPalette::Text, ItemTextColor());
    Palette.setColor(QPalette::Base, SelectQtColor(FImageBackground));
    FCombo->setPalette(Palette);
    // The items the reference may take, from the item register, the current one chosen.
    FFilling = true;
    FCombo->clear();
    FItems.clear();
    const Bo_ns::TVAQPropertyData Value = Properties->ReadPropValue(FProperty, false);
    auto* Reference = dynamic_cast<Bo_ns::IItemIDRefBase*>(Value.AsObject());
    IVAQEditorContainerProvider* Provider = FGUIFrame ? FGUIFrame->GetProvider() : nullptr;
    Bo_ns::IItemRegister* Register = Reference ? Reference->GetItemRegister() : nullptr;
    if (!Register && Provider)
        Register = Provider->GetItemRegister();
    int Current = -1;
    if (Reference && Register) {
        Bo_ns::TObjectsList List;
        Register->FilterObjectProviderIDs(Object, Reference->GetItemIDDef(), &List);
        for (Bo_ns::TListObject& Entry : List) {
            auto* Item =
                Entry.IsType(typeid(Bo_ns::IItemIDProvider)) ? Entry.GetObject<Bo_ns::IItemIDProvider>() : nullptr;
            if (!Item)
                continue;
            if (Reference->IsSet() && Item->GetID() == Reference->GetValue())
                Current = FCombo->count();
            AddItem(Item->GetName(Object), Item);
        }
    }
    FCombo->setCurrentIndex(Current);
    FFilling = false;
}

QRect TVAQEdit_PictureSelect::OnDrawItem(QPainter& Painter, int Index, const QRect& Rect, bool Selected) {
    const QColor Back = Selected ? SelectQtColor(Platform::clHighlight) : SelectQtColor(FImageBackground);
    Painter.fillRect(Rect, Back);
    const QRect Inner = Rect.adjusted(FItemMargin, FItemMargin, -FItemMargin, -FItemMargin);
    if (FShowText && FCombo && Index >= 0 && Index < FCombo->count()) {
        Painter.setPen(Selected ? SelectQtColor(Platform::clHighlightText) : ItemTextColor());
        Painter.setClipRect(Inner);
        Painter.drawText(Inner, Qt::AlignLeft | Qt::AlignTop, FCombo->itemText(Index));
        Painter.setClipping(false);
    }
    const TEditorPicture* Picture =
        Index >= 0 && static_cast<size_t>(Index) < FItems.size() ? StoredItemPicture(FItems[Index]) : nullptr;
    if (Picture == nullptr)
        return {};
    const double Ratio =
        Picture->Image.height() == 0 ? 1.0 : static_cast<double>(Picture->Image.width()) / Picture->Image.height();
    const int Top = Inner.top() + FTextHeight + FItemMargin;
    const QRect Target(Inner.left(), Top, static_cast<int>(std::trunc(FPreviewWidth * Ratio)),
                       static_cast<int>(FPreviewHeight));
    Painter.drawImage(Target, Picture->Image);
    return Target;
}

void TVAQEdit_PictureSelect::OnComboChange(int Index) {
    if (FFilling || !FDataSource || FDataSource->IsExecutingAction(kSetPropertyAction))
        return;
    if (Index < 0 || static_cast<size_t>(Index) >= FItems.size())
        return;
    Bo_ns::IVAQClass* Item =
        FItems[static_cast<size_t>(Index)] ? FItems[static_cast<size_t>(Index)]->AsClass() : nullptr;
    EC_ns::TVAQEditControllerBase::SetProperty<Bo_ns::IVAQClass*>(FDataSource, Item, FProperty, nullptr, u"");
}

void TVAQEdit_PictureSelect::OnBackgroundClick(QPushButton* Button) {
    if (!Button)
        return;
    FImageBackground = static_cast<Platform::TColor>(Button->property("Tag").toUInt() & 0xFFFFFF);
    // The colour's bytes are the platform's (red lowest): grey, white and black read the same either way.
    DoUpdate();
    if (FCombo)
        FCombo->update();
}

void TVAQEdit_PictureSelect::DoClear() {
    GetLabel()->setText(QStringLiteral("<empty>"));
    if (FCombo)
        FCombo->clear();
    FItems.clear();
}

UnicodeString TVAQEdit_PictureSelect::GetDescription() {
    const auto YesNo = [](bool On) { return UnicodeString(On ? u"YES" : u"NO"); };
    return TVAQEditorBase::GetDescription() + u", GUI-Init(" + YesNo(FCombo != nullptr) + u") Visible(" +
           YesNo(FCombo && FCombo->isVisibleTo(FCombo->parentWidget())) + u") Enabled(" +
           YesNo(FCombo && FCombo->isEnabled()) + u"/Panel(" + YesNo(FPanel && FPanel->isEnabled()) + u"))";
}

bool TVAQEdit_PictureSelect::InitFactoryInfo() {
    SetFactoryInfo(GetEditorFactoryInfo(ClassID_PictureSelect));
    return true;
}

void TVAQEdit_PictureSelect::DeclareOptions() {
    TVAQEditorBase::DeclareOptions();
    Vaq_ctrls::TControlOptions* Options = GetControlOptions();
    Options->DeclareUInt32(u"PreviewWidth", 16);
    Options->DeclareUInt32(u"PreviewHeight", 16);
    Options->DeclareUInt8(u"ShowText", 1);
    Options->DeclareUInt32(u"Margins", 2);
    Options->DeclareInt32(Vaq_ctrls::OptLabelSize, -1);
    Options->DeclareUInt32(u"ImgBGColor", 0);
}

void TVAQEdit_PictureSelect::ReadOptions(const std::vector<UnicodeString>& AssignedNames) {
    Vaq_ctrls::TControlOptions* Options = GetControlOptions();
    if (IsOptionAssigned(AssignedNames, u"PreviewWidth"))
        if (const uint32_t Value = Options->GetPropValue<uint32_t>(u"PreviewWidth"))
            FPreviewWidth = Value;
    if (IsOptionAssigned(AssignedNames, u"PreviewHeight"))
        if (const uint32_t Value = Options->GetPropValue<uint32_t>(u"PreviewHeight"))
            FPreviewHeight = Value;
    if (IsOptionAssigned(AssignedNames, u"ShowText"))
        FShowText = Options->GetPropValue<uint8_t>(u"ShowText") != 0;
    if (IsOptionAssigned(AssignedNames, u"Margins"))
        FItemMargin = Options->GetPropValue<int32_t>(u"Margins");
    if (IsOptionAssigned(AssignedNames, Vaq_ctrls::OptLabelSize))
        FLabelSize = static_cast<int32_t>(Options->GetPropValue<uint32_t>(Vaq_ctrls::OptLabelSize));
    FFreeBackground = !IsOptionAssigned(AssignedNames, u"ImgBGColor");
    if (!FFreeBackground)
        FImageBackground = static_cast<Platform::TColor>(Options->GetPropValue<uint32_t>(u"ImgBGColor"));
}

void TVAQEdit_PictureSelect::CalcSize() {
    SetSizeFromControl(FCombo, 0, 4);
}

TVAQEditorBase* CreateEditPictureSelect(TVAQEditorGUIFrame* Frame, QWidget* Parent,
                                        EC_ns::TVAQEditControllerBase* DataSource, const UnicodeString& PropertyName) {
    return new TVAQEdit_PictureSelect(Frame, Parent, DataSource, PropertyName);
}

const TVAQClassDocInfo* EditPictureSelectDocInfo() {
    static const TVAQClassDocInfo dataTypes[] = {
        {u"ItemID",
         u"Property vom typ [ItemID] (@ref UserdefinedTypes) umfasst beliebige referenzen die mit ItemID abgebildet "
         u"werden.",
         0, nullptr}};
    static const TVAQClassDocInfo options[] = {
        {u"PickProperty", u"Siehe ...", 0, nullptr},
        {u"LabelSize", u"Definiert die Größe in Pixeln des Textes vor dem ComboBox control.", 0, nullptr}};
    static const TVAQClassDocInfo children[] = {
        {u"data", u"Folgende Typen werden unterstützt", 1, dataTypes},
        {u"options", u"Unterstüte Options", 2, options},
    };
    static const TVAQClassDocInfo record{
        u"PictureSelect",
        u"Ist eine ComboBox mit dem der Inhalt einer Property (Variable) dargestellt oder verändert werden kann.", 2,
        children};
    return &record;
}

} // namespace Vaqobjecteditor_ns
