#include "Components/VAQPXControls/Qt/VAQObjectEditor/VAQEditColors.h"

#include "Components/Controls/Qt/Forms/VAQQtText.h"
#include "Components/Controls/Qt/VAQTree/VTEditors.h"
#include "Components/Controls/Qt/VAQTree/VTFilterableStringTree.h"
#include "Components/Controls/VAQObjectEditor/Qt/VAQItemFill.h"
#include "Shared/Services/VAQEditorContainerProvider.h"
#include "VAQData/Identifiers/ItemIDIntf.h"
#include "VAQData/Identifiers/ItemRegisterIntf.h"
#include "VAQData/Properties/VAQPropertyManager.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Base/PXXMLObject.h"
#include "VAQPXData/Intf/MixerIntf.h"
#include "VAQPXData/Intf/PXProjectIntf.h"
#include "VAQPXData/Intf/TFTIntf.h"
#include "VAQPXLogic/Framework/EditControllerBase.h"
#include "VAQUtil/VAQFunctionProf.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <QComboBox>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QStandardItemModel>

namespace Vaqobjecteditor_ns {

namespace {

// The press on a cell of a colour list, seen before the tree handles it.
class TColorListPressFilter : public QObject {
public:
    TColorListPressFilter(QObject* Parent, std::function<void(QPoint)> OnPress)
        : QObject(Parent), FOnPress(std::move(OnPress)) {}

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override {
        if (Event->type() == QEvent::MouseButtonPress) {
            auto* Mouse = static_cast<QMouseEvent*>(Event);
            if (Mouse->button() == Qt::LeftButton)
                FOnPress(Mouse->position().toPoint());
        }
        return QObject::eventFilter(Watched, Event);
    }

private:
    std::function<void(QPoint)> FOnPress;
};

// The in-place combo box's link: the entry of the row's colour is selected once the link is prepared (the plain
// link selects the entry of the cell's text, which a colour cell does not have).
class TColorComboLink : public Vaqtree_ns::TCustomEditLink {
public:
    TColorComboLink(QComboBox* Combo, uint32_t CurrentID) : TCustomEditLink(Combo), FCombo(Combo), FID(CurrentID) {}
    bool PrepareEdit(Vaqtree_ns::TVAQStringTree* Tree, Vaqtree_ns::TVTNode* Node, int32_t Column) override {
        if (!TCustomEditLink::PrepareEdit(Tree, Node, Column))
            return false;
        if (FCombo) {
            const int Found = FCombo->findData(QVariant::fromValue<uint32_t>(FID));
            FCombo->setCurrentIndex(Found >= 0 ? Found : (FCombo->count() > 0 ? 0 : -1));
        }
        return true;
    }

private:
    QPointer<QComboBox> FCombo;
    uint32_t FID;
};

constexpr int32_t ColorListNodeHeight = 20;
constexpr int32_t ColorListNameWidth = 100;
constexpr int32_t ColorListCellWidth = 20;
constexpr int32_t ColorListDropDownWidth = 60;

} // namespace

void FillColorCombo(QComboBox* Combo, const std::vector<TOfferedColor>& Colors, const TColorImageList& Images) {
    if (Combo == nullptr)
        return;
    Combo->clear();
    Combo->setIconSize(QSize(ColorImageSize, ColorImageSize));
    const auto PictureOf = [&Images](const TOfferedColor& Color) {
        return Color.Image >= 0 && static_cast<size_t>(Color.Image) < Images.size()
                   ? Images[static_cast<size_t>(Color.Image)]
                   : QPixmap();
    };
    // The entries go into the combo box's own list model in one insertion, as addItem would make them one by one.
    auto* Model = qobject_cast<QStandardItemModel*>(Combo->model());
    if (Model == nullptr || Combo->modelColumn() != 0) {
        for (const TOfferedColor& Color : Colors)
            Combo->addItem(QIcon(PictureOf(Color)), Vaqforms_ns::ToQString(Color.Label),
                           QVariant::fromValue<uint32_t>(Color.ID));
        return;
    }
    QList<QStandardItem*> Items;
    Items.reserve(static_cast<qsizetype>(Colors.size()));
    for (const TOfferedColor& Color : Colors) {
        auto* Item = new QStandardItem(QIcon(PictureOf(Color)), Vaqforms_ns::ToQString(Color.Label));
        Item->setData(QVariant::fromValue<uint32_t>(Color.ID), Qt::UserRole);
        Items.append(Item);
    }
    Model->invisibleRootItem()->appendRows(Items);
}

std::shared_ptr<Vaqtree_ns::IVTEditLink> MakeColorComboLink(const std::vector<TOfferedColor>& Colors,
                                                            const TColorImageList& Images, uint32_t CurrentID,
                                                            std::function<void(uint32_t ID)> Pick) {
    auto* Combo = new QComboBox();
    Combo->setMaxVisibleItems(20);
    FillColorCombo(Combo, Colors, Images);
    AdjustDropDownWidth(Combo);
    auto Link = std::make_shared<TColorComboLink>(Combo, CurrentID);
    // The pick ends the edit first: the write refills the list, which must not meet an open editor.
    QObject::connect(Combo, &QComboBox::activated, Combo, [Combo, Pick = std::move(Pick)](int Index) {
        if (Index < 0)
            return;
        const uint32_t ID = Combo->itemData(Index).value<uint32_t>();
        if (auto* Tree = dynamic_cast<Vaqtree_ns::TVAQStringTree*>(
                Combo->parentWidget() ? Combo->parentWidget()->parentWidget() : nullptr))
            Tree->EndEditNode();
        if (Pick)
            Pick(ID);
    });
    return Link;
}

Bo_ns::IItemRegister* ColorItemRegister(TVAQEditorGUIFrame* Frame, Pxd_ns::IPXObject* Object) {
    IVAQEditorContainerProvider* Provider = Frame != nullptr ? Frame->GetProvider() : nullptr;
    if (Bo_ns::IItemRegister* Register = Provider != nullptr ? Provider->GetItemRegister() : nullptr)
        return Register;
    Pxd_ns::IPXProject* Project = Object != nullptr ? Object->GetProject() : nullptr;
    return Project != nullptr ? Project->AsIR() : nullptr;
}

bool WriteTypedValue(EC_ns::TVAQEditControllerBase* DataSource, Bo_ns::IItemRegister* Register,
                     const UnicodeString& TypeName, uint32_t Value, const UnicodeString& Property) {
    const unsigned Number = Value;
    Bo_ns::IItemIDProvider* Provider =
        Register != nullptr ? Register->FindProviderIDByType(TypeName, &Number) : nullptr;
    if (Provider == nullptr || Provider->AsClass() == nullptr)
        return false;
    return EC_ns::TVAQEditControllerBase::SetProperty<Bo_ns::IVAQClass*>(DataSource, Provider->AsClass(), Property);
}

TVAQEdit_Colors::TVAQEdit_Colors(TVAQEditorGUIFrame* Frame, QWidget* ParentControl,
                                 EC_ns::TVAQEditControllerBase* DataSource, const UnicodeString& Property)
    : TVAQEditorBase(Frame, ParentControl, DataSource, Property) {
    InitFactoryInfo();
}

TVAQEdit_Colors::~TVAQEdit_Colors() {
    if (FTree) {
        FTree->CancelEditNode();
        FTree->Nodes().OnGetText = nullptr;
        FTree->OnAfterCellPaint = nullptr;
        FTree->OnCreateEditor = nullptr;
    }
}

bool TVAQEdit_Colors::IsPropertyAccepted(const UnicodeString&, const std::vector<UnicodeString>& PropertyNames) {
    if (!FDataSource)
        return false;
    for (const UnicodeString& Name : SplitItemNames(FProperty))
        if (std::find(PropertyNames.begin(), PropertyNames.end(), Name.UpperCase()) != PropertyNames.end())
            return true;
    return false;
}

void TVAQEdit_Colors::DoBeginUpdate() {
    if (FTree)
        return;
    VAQLog(Vaqinfo_ns::VAQ_CAT_GUI | Vaqinfo_ns::VAQ_LVL_DEBUGHEAVY, u"TVAQEdit_Colors::DoBeginUpdate");
    FTree = new Vaqtree_ns::TVTFilterableStringTree(GetPanel());
    FTree->SetInternalEditVisible(false);
    FTree->setHeaderHidden(true);
    FTree->setRootIsDecorated(false);
    FTree->setIndentation(0);
    FTree->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FTree->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FTree->SetFullRowSelect(true);
    FTree->setGeometry(ScaleSize(150), 0, ScaleSize(150), ColorListNodeHeight);
    FTree->OnGetRowHeight = [](Vaqtree_ns::TVTNode*, int32_t& Height) { Height = ColorListNodeHeight; };
    FTree->Nodes().OnGetText = [this](Vaqtree_ns::TVTNode* Node, int32_t Column, Vaqtree_ns::TVTTextType,
                                      UnicodeString& Text) {
        Text.clear();
        if (Node != nullptr && Column == 0 && Node->Index() < FRows.size())
            Text = FRows[Node->Index()].Caption;
    };
    FTree->OnAfterCellPaint = [this](QPainter& Painter, Vaqtree_ns::TVTNode* Node, int32_t Column, const QRect& Cell) {
        PaintCell(Painter, Node, Column, Cell);
    };
    FTree->OnCreateEditor = [this](Vaqtree_ns::TVTNode* Node,
                                   int32_t Column) -> std::shared_ptr<Vaqtree_ns::IVTEditLink> {
        if (Node == nullptr || Column != FComboColumn || FComboColumn < 0)
            return nullptr;
        const auto Row = static_cast<int32_t>(Node->Index());
        uint32_t Current = 0;
        const bool HasColor = RowColor(Row, Current);
        return MakeColorComboLink(FOffer.DropDown, FImages, HasColor ? Current : 0xFFFFFFFFu, [this, Row](uint32_t ID) {
            for (const TOfferedColor& Color : FOffer.DropDown)
                if (Color.ID == ID) {
                    WriteColor(Row, Color.Provider);
                    break;
                }
        });
    };
    FTree->viewport()->installEventFilter(new TColorListPressFilter(FTree, [this](QPoint Point) {
        const QModelIndex Index = FTree->indexAt(Point);
        Vaqtree_ns::TVTNode* Node = FTree->NodeOf(Index);
        if (Node != nullptr)
            CellPressed(static_cast<int32_t>(Node->Index()), Index.column());
    }));
    FTree->show();
    TStaticText* Label = GetLabel();
    Label->move(ScaleSize(15), ScaleSize(8));
    Label->setVisible(true);
    FEnableFlash = GetControlOptions()->GetPropValue<int32_t>(u"EnableFlash") != 0;
}

void TVAQEdit_Colors::DoUpdate() {
    if (!FDataSource || !FTree || !FGUIFrame || !FGUIFrame->GetProvider())
        return;
    auto* Object = dynamic_cast<Pxd_ns::IPXObject*>(
        EC_ns::TVAQEditControllerBase::ToBlockObject(FDataSource->GetFirstSelectedEntry()));
    if (Object == nullptr)
        return;
    Bo_ns::IVAQPropertyManager* Properties = Object->AsPropertyManager();
    if (Properties == nullptr)
        return;
    const uint32_t Change = ObjectLastChange(Object);
    if (Object == FLastObject && Change == FLastChange)
        return;
    const UnicodeString ProfName =
        Platform::Format(u"%s - %s", u"TVAQEdit_Colors::DoUpdate", GetFactoryInfo().KindName);
    Vaqinfo_ns::TFunctionProf Prof(ProfName.c_str());
    FLastObject = Object;
    FLastChange = Change;
    ++FFillCount;
    Bo_ns::IBlockObject* Block = Object->AsBlockObject();
    FAllColors =
        dynamic_cast<Pxd_ns::ITFTControl*>(Block) != nullptr || dynamic_cast<Pxd_ns::IFaderCh*>(Block) != nullptr;
    FColorItems.clear();
    for (const UnicodeString& Name : SplitItemNames(FProperty))
        if (Properties->HasProperty(Name))
            FColorItems.push_back(Name);
    InitColumns(Object);
    InitRows(Object);
    UpdateControlHeight();
}

void TVAQEdit_Colors::InitColumns(Pxd_ns::IPXObject* Object) {
    Vaqinfo_ns::TFunctionProf Prof(u"TVAQEdit_Colors::InitColumns");
    FTree->CancelEditNode();
    FImages.clear();
    TColorOfferRules Rules;
    Rules.MaxDirect = 5;
    Rules.TakeOutsidePalette = FAllColors;
    FOffer = BuildColorOffer(Object, ColorItemRegister(FGUIFrame, Object), Rules, FImages);
    // The hidden list of the drop-down colours is made once and refilled.
    if (!FCBox) {
        FCBox = new QComboBox(GetPanel());
        FCBox->hide();
    }
    FCBox->clear();
    FFirstColorColumn = 0;
    FComboColumn = -1;
    FLastDirectColumn = -1;
    FFlashColumn = -2;
    std::vector<Vaqtree_ns::TVTColumn> Columns;
    if (FColorItems.size() > 1) {
        Columns.push_back({u"", ColorListNameWidth});
        FFirstColorColumn = 1;
    }
    for (size_t Index = 0; Index < FOffer.Direct.size(); ++Index) {
        Columns.push_back({u"", ColorListCellWidth});
        FLastDirectColumn = static_cast<int32_t>(Columns.size()) - 1;
    }
    if (!FOffer.DropDown.empty()) {
        Columns.push_back({u"", ColorListDropDownWidth});
        FComboColumn = static_cast<int32_t>(Columns.size()) - 1;
        FillColorCombo(FCBox, FOffer.DropDown, FImages);
    }
    FNoSelImage = AddSelectionImages(FImages);
    FSelImage = FNoSelImage + 2;
    if (FEnableFlash) {
        Columns.push_back({u"", ColorListCellWidth});
        FFlashColumn = static_cast<int32_t>(Columns.size()) - 1;
        LoadBlinkImages(FImages);
    }
    FTree->SetColumns(Columns);
    FTree->setHeaderHidden(true);
    QHeaderView* Header = FTree->header();
    Header->setStretchLastSection(false);
    Header->setSectionsClickable(false);
    Header->setSectionsMovable(false);
    Header->setSectionResizeMode(QHeaderView::Fixed);
    Header->setMinimumSectionSize(1);
    for (size_t Column = 0; Column < Columns.size(); ++Column)
        FTree->setColumnWidth(static_cast<int>(Column), Columns[Column].Width);
}

void TVAQEdit_Colors::InitRows(Pxd_ns::IPXObject* Object) {
    FRows.clear();
    Bo_ns::IVAQPropertyManager* Properties = Object->AsPropertyManager();
    IVAQEditorContainerProvider* Provider = FGUIFrame ? FGUIFrame->GetProvider() : nullptr;
    auto* XML = dynamic_cast<Pxd_ns::TPXXMLObject*>(Object->AsBlockObject());
    const UnicodeString ClassLabel = XML != nullptr ? XML->GetXMLClassLabel() : UnicodeString();
    for (const UnicodeString& Name : FColorItems) {
        TColorNodeData Row;
        Row.Property = Name;
        Bo_ns::TVAQPropertyRef Ref = Properties->FindProperty(Name);
        Bo_ns::TVAQPropertyData Value;
        if (Ref.IsValid() && Ref->GetValue(Value))
            Row.Item = dynamic_cast<Bo_ns::IVAQPropertyManager*>(Value.AsObject());
        const UnicodeString Qualified = Bo_ns::MakeQualifiedName(Object->AsBlockObject(), Name);
        Row.Caption = Provider != nullptr ? Provider->GetCaption(Qualified, ClassLabel) : Name;
        if (Row.Caption.empty())
            Row.Caption = Name;
        FRows.push_back(Row);
    }
    Vaqtree_ns::TVTNodeStore& Nodes = FTree->Nodes();
    Nodes.BeginUpdate();
    Nodes.SetChildCount(Nodes.Root(), 0);
    Nodes.SetChildCount(Nodes.Root(), static_cast<uint32_t>(FRows.size()));
    Nodes.EndUpdate();
}

void TVAQEdit_Colors::UpdateControlHeight() {
    TStaticText* Label = GetLabel();
    const bool HasText = !Label->text().isEmpty();
    const int32_t Margin = FTree->frameWidth();
    int32_t Width = 2 * Margin;
    for (int32_t Column = 0; Column < FTree->ColumnCount(); ++Column)
        Width += FTree->isColumnHidden(Column) ? 1 : FTree->columnWidth(Column);
    const int32_t Height = static_cast<int32_t>(FRows.size()) * ColorListNodeHeight + 2 * Margin;
    FTree->setGeometry(HasText ? ScaleSize(150) : ScaleSize(15), 3, Width, Height);
    Label->setVisible(HasText);
    FTree->viewport()->update();
}

void TVAQEdit_Colors::DoClear() {
    FLastObject = nullptr;
    FLastChange = 0;
    if (FTree) {
        FTree->CancelEditNode();
        FTree->SetColumns({});
    }
    if (FCBox)
        FCBox->clear();
    FImages.clear();
    FColorItems.clear();
    FOffer = {};
}

bool TVAQEdit_Colors::InitFactoryInfo() {
    SetFactoryInfo(GetEditorFactoryInfo(ClassID_ColorList));
    return true;
}

void TVAQEdit_Colors::DeclareOptions() {
    TVAQEditorBase::DeclareOptions();
    GetControlOptions()->DeclareInt32(u"EnableFlash", 0);
}

void TVAQEdit_Colors::ReadOptions(const std::vector<UnicodeString>&) {
    if (!FTree)
        FEnableFlash = GetControlOptions()->GetPropValue<int32_t>(u"EnableFlash") != 0;
}

void TVAQEdit_Colors::CalcSize() {
    if (FTree)
        SetSizeFromControl(FTree, 4, 0);
}

bool TVAQEdit_Colors::IsDirectColumn(int32_t Column) const {
    if (Column < FFirstColorColumn || Column == FFlashColumn)
        return false;
    return !(FComboColumn >= 0 && Column >= FComboColumn && Column > FLastDirectColumn) && Column <= FLastDirectColumn;
}

bool TVAQEdit_Colors::RowColor(int32_t Row, uint32_t& ID) const {
    if (Row < 0 || static_cast<size_t>(Row) >= FRows.size())
        return false;
    Bo_ns::IVAQPropertyManager* Item = FRows[static_cast<size_t>(Row)].Item;
    if (Item == nullptr || !Item->HasProperty(u"__color_idx"))
        return false;
    ID = Item->GetPropValue<uint32_t>(u"__color_idx");
    return true;
}

bool TVAQEdit_Colors::RowFlash(int32_t Row) const {
    if (Row < 0 || static_cast<size_t>(Row) >= FRows.size())
        return false;
    Bo_ns::IVAQPropertyManager* Item = FRows[static_cast<size_t>(Row)].Item;
    return Item != nullptr && Item->HasProperty(u"flash") && Item->GetPropValue<int32_t>(u"flash") == 1;
}

void TVAQEdit_Colors::WriteColor(int32_t Row, Bo_ns::IItemIDProvider* Provider) {
    if (Row < 0 || static_cast<size_t>(Row) >= FRows.size() || Provider == nullptr || Provider->AsClass() == nullptr)
        return;
    const UnicodeString Name = FRows[static_cast<size_t>(Row)].Property + u".__color_idx";
    EC_ns::TVAQEditControllerBase::SetProperty<Bo_ns::IVAQClass*>(FDataSource, Provider->AsClass(), Name);
}

void TVAQEdit_Colors::CellPressed(int32_t Row, int32_t Column) {
    if (Row < 0 || static_cast<size_t>(Row) >= FRows.size() || Column < FFirstColorColumn)
        return;
    if (IsDirectColumn(Column)) {
        const auto Index = static_cast<size_t>(Column - FFirstColorColumn);
        if (Index < FOffer.Direct.size())
            WriteColor(Row, FOffer.Direct[Index].Provider);
    } else if (Column == FFlashColumn && FEnableFlash) {
        const UnicodeString Name = FRows[static_cast<size_t>(Row)].Property + u".flash";
        WriteTypedValue(FDataSource, ColorItemRegister(FGUIFrame, FLastObject), u"ONOFF", RowFlash(Row) ? 0 : 1, Name);
    } else if (Column == FComboColumn) {
        OpenComboEditor(Row, Column);
    }
}

void TVAQEdit_Colors::OpenComboEditor(int32_t Row, int32_t Column) {
    Vaqtree_ns::TVTNodeStore& Nodes = FTree->Nodes();
    if (Vaqtree_ns::TVTNode* Node = Nodes.Child(Nodes.Root(), static_cast<uint32_t>(Row)))
        FTree->EditNode(Node, Column);
}

void TVAQEdit_Colors::PaintCell(QPainter& Painter, Vaqtree_ns::TVTNode* Node, int32_t Column, const QRect& Cell) {
    if (Node == nullptr || Column < FFirstColorColumn)
        return;
    const auto Row = static_cast<int32_t>(Node->Index());
    const QRect Inner = Cell.adjusted(1, 1, -1, -1);
    const auto Draw = [&](int32_t Image, int32_t X, int32_t Y) {
        if (Image >= 0 && static_cast<size_t>(Image) < FImages.size())
            Painter.drawPixmap(X, Y, FImages[static_cast<size_t>(Image)]);
    };
    uint32_t Current = 0;
    const bool HasColor = RowColor(Row, Current);
    if (IsDirectColumn(Column)) {
        const auto Index = static_cast<size_t>(Column - FFirstColorColumn);
        if (Index >= FOffer.Direct.size())
            return;
        Draw(FOffer.Direct[Index].Image, Inner.left() + 1, Inner.top() + 1);
        if (HasColor && FOffer.Direct[Index].ID == Current)
            Draw(FSelImage, Inner.left() + 1, Inner.top() + 1);
    } else if (Column == FComboColumn) {
        const TOfferedColor* Shown = nullptr;
        for (const TOfferedColor& Color : FOffer.DropDown)
            if (HasColor && Color.ID == Current)
                Shown = &Color;
        if (Shown != nullptr) {
            Draw(Shown->Image, Inner.left() + 4, Inner.top() + 1);
            Draw(FSelImage, Inner.left() + 4, Inner.top() + 1);
        } else {
            Draw(FNoSelImage, Inner.left() + 4, Inner.top() + 1);
        }
        Draw(FNoSelImage + 1, Inner.right() - ColorImageSize - 1, Inner.top() + 1);
    } else if (Column == FFlashColumn && FEnableFlash) {
        const int32_t Blink = FNoSelImage + 3;
        Draw(Blink + (RowFlash(Row) ? 1 : 0), Inner.left() + 1, Inner.top() + 1);
    }
}

TVAQEditorBase* CreateEditColors(TVAQEditorGUIFrame* Frame, QWidget* Parent, EC_ns::TVAQEditControllerBase* DataSource,
                                 const UnicodeString& PropertyName) {
    return new TVAQEdit_Colors(Frame, Parent, DataSource, PropertyName);
}

const TVAQClassDocInfo* EditColorsDocInfo() {
    static const TVAQClassDocInfo dataTypes[] = {
        {u"TColor", u"Propertyvom typ [PX5_COLOR] (@ref XMLClassTypes)", 0, nullptr}};
    static const TVAQClassDocInfo options[] = {
        {u"EnableFlash", u"Ein-/Ausblenden der Blink-Option für eine Farbe.", 0, nullptr}};
    static const TVAQClassDocInfo children[] = {
        {u"data", u"Folgende Typen werden unterstützt", 1, dataTypes},
        {u"options", u"Unterstüte Options", 1, options},
        {u"enabled", u"Siehe ...", 0, nullptr},
        {u"visible", u"Siehe ...", 0, nullptr},
        {u"align", u"Siehe ...", 0, nullptr},
        {u"margins", u"Siehe ...", 0, nullptr},
    };
    static const TVAQClassDocInfo record{u"ColorList",
                                         u"Control um jeden ItemID aus \"data\" eine Farbe zuzuordnen. Die verfügbaren "
                                         u"(\"SupportedColors\") Farben ergeben sich aus dem Kontext.",
                                         6, children};
    return &record;
}

} // namespace Vaqobjecteditor_ns
