#include "Components/VAQPXControls/Qt/VAQObjectEditor/VAQEditKeyColors.h"

#include "Components/Controls/Qt/BaseControl/VAQDragManager.h"
#include "Components/Controls/Qt/Forms/VAQQtText.h"
#include "Components/Controls/Qt/VAQTree/VTEditors.h"
#include "Components/Controls/Qt/VAQTree/VTFilterableStringTree.h"
#include "Components/Controls/VAQObjectEditor/Qt/VAQItemFill.h"
#include "Components/VAQPXControls/Qt/VAQObjectEditor/VAQEditColors.h"
#include "Components/VAQPXControls/Qt/VAQObjectEditor/VAQLinkMessages.h"
#include "Platform/Format.h"
#include "Shared/Services/PX5AppMessages.h"
#include "Shared/Services/VAQEditorContainerProvider.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQData/Core/VAQClassBroker.h"
#include "VAQData/Identifiers/ItemIDIntf.h"
#include "VAQData/Identifiers/ItemRegisterIntf.h"
#include "VAQData/Properties/VAQPropertyManager.h"
#include "VAQData/Values/BVarString2.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Base/PXXMLObject.h"
#include "VAQPXData/Ids/LogicID.h"
#include "VAQPXData/Intf/KeyIntf.h"
#include "VAQPXData/Intf/LogicIntf.h"
#include "VAQPXData/Intf/PXProjectIntf.h"
#include "VAQPXLogic/Framework/ECDragObject.h"
#include "VAQPXLogic/Framework/EditControllerBase.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include <algorithm>
#include <cmath>

namespace Vaqobjecteditor_ns {

namespace {

constexpr int32_t KeyColorsNodeHeight = 20;
constexpr int32_t KeyColorsTreeWidth = 420;
constexpr int32_t KeyColorsButtonWidth = 80;
// The vector groups of a key's entries: the conditional labels and the logic sources.
constexpr uint16_t KeyLabelGroup = 5;
constexpr uint16_t KeyLogicGroup = 7;
// What a key's device is asked for as lamp source (the pair its provider operation takes).
constexpr uint32_t KeyDeviceLampKind = 3;
constexpr uint32_t KeyDeviceLampIndex = 0;
// The light green of a label edit that holds typed, uncommitted text (0x00BBGGRR).
constexpr QRgb KeyLabelEditedColor = qRgb(0xC2, 0xFF, 0xDD);

// Sends the events of the editor's controls to its handler.
class TKeyColorsEventFilter : public QObject {
public:
    explicit TKeyColorsEventFilter(std::function<bool(QObject*, QEvent*)> Handler) : FHandler(std::move(Handler)) {}

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override { return FHandler(Watched, Event); }

private:
    std::function<bool(QObject*, QEvent*)> FHandler;
};

QPushButton* KeyColorsButton(const char* Caption, QWidget* Parent, std::function<void()> OnClick) {
    auto* Button = new QPushButton(QString::fromUtf8(Caption), Parent);
    QObject::connect(Button, &QPushButton::clicked, Button, std::move(OnClick));
    return Button;
}

} // namespace

TVAQEdit_KeyColors::TVAQEdit_KeyColors(TVAQEditorGUIFrame* Frame, QWidget* ParentControl,
                                       EC_ns::TVAQEditControllerBase* DataSource, const UnicodeString& Property,
                                       bool LabelMode)
    : TVAQEditorBase(Frame, ParentControl, DataSource, Property), FLabelMode(LabelMode) {
    InitFactoryInfo();
}

TVAQEdit_KeyColors::~TVAQEdit_KeyColors() {
    if (FTree) {
        // The logic source picker drops the list as its target.
        SendLinkReleased(TLinkPicker::Logic, nullptr, FTree);
        FTree->CancelEditNode();
        Basecontrol::TVAQDragManager::Instance().RemoveHooks(FTree);
        FTree->Nodes().OnGetText = nullptr;
        FTree->OnAfterCellPaint = nullptr;
        FTree->OnCreateEditor = nullptr;
        FTree->OnSelectionChange = nullptr;
        FTree->OnDblClick = nullptr;
        FTree->viewport()->removeEventFilter(FFilter.get());
    }
    if (FLabelEdit)
        FLabelEdit->removeEventFilter(FFilter.get());
}

Pxd_ns::IKey* TVAQEdit_KeyColors::Key() const {
    return FLastObject != nullptr ? dynamic_cast<Pxd_ns::IKey*>(FLastObject->AsBlockObject()) : nullptr;
}

Bo_ns::IVAQPropertyManager* TVAQEdit_KeyColors::KeyProperties() const {
    return FLastObject != nullptr ? FLastObject->AsPropertyManager() : nullptr;
}

bool TVAQEdit_KeyColors::IsActivationAllowed(const std::vector<UnicodeString>& PropertyNames) {
    if (!TVAQEditorBase::IsActivationAllowed(PropertyNames))
        return false;
    if (!FDataSource || !FGUIFrame || !FGUIFrame->GetProvider())
        return true;
    auto* Object = dynamic_cast<Pxd_ns::IPXObject*>(
        EC_ns::TVAQEditControllerBase::ToBlockObject(FDataSource->GetFirstSelectedEntry()));
    if (Object == nullptr)
        return false;
    // The register's filter alone decides (the preview palette and the pictures do not).
    std::set<uint32_t> Supported;
    FilterSupportedColors(Object, ColorItemRegister(FGUIFrame, Object), Supported);
    return Supported.size() > 1;
}

void TVAQEdit_KeyColors::DoBeginUpdate() {
    if (FTree)
        return;
    FScale = EditorDisplayScale();
    QWidget* Panel = GetPanel();
    FFilter = std::make_unique<TKeyColorsEventFilter>(
        [this](QObject* Watched, QEvent* Event) { return eventFilterHook(Watched, Event); });
    FTree = new Vaqtree_ns::TVTFilterableStringTree(Panel);
    FTree->SetInternalEditVisible(false);
    FTree->setRootIsDecorated(false);
    FTree->setIndentation(0);
    FTree->setGeometry(ScaleSize(15), ScaleSize(5), KeyColorsTreeWidth, 90);
    FTree->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FTree->SetFullRowSelect(true);
    FTree->OnGetRowHeight = [](Vaqtree_ns::TVTNode*, int32_t& Height) { Height = KeyColorsNodeHeight; };
    FTree->Nodes().OnGetText = [this](Vaqtree_ns::TVTNode* Node, int32_t Column, Vaqtree_ns::TVTTextType,
                                      UnicodeString& Text) {
        Text.clear();
        if (Node == nullptr || Node->Index() >= FRows.size())
            return;
        const TColorNodeData& Row = FRows[Node->Index()];
        if (Column == 0)
            Text = Row.Number;
        else if (FLabelMode && Column == 1)
            Text = Row.Label;
        else if (Column == FSourceColumn)
            Text = Row.Source;
    };
    FTree->OnSelectionChange = [this] { SelectionChanged(); };
    FTree->OnDblClick = [this](Vaqtree_ns::TVTNode* Node, int32_t Column) {
        if (Node != nullptr && Column == FSourceColumn)
            SelectSource();
    };
    if (!FLabelMode) {
        FTree->OnAfterCellPaint = [this](QPainter& Painter, Vaqtree_ns::TVTNode* Node, int32_t Column,
                                         const QRect& Cell) { PaintCell(Painter, Node, Column, Cell); };
        FTree->OnCreateEditor = [this](Vaqtree_ns::TVTNode* Node,
                                       int32_t Column) -> std::shared_ptr<Vaqtree_ns::IVTEditLink> {
            if (Node == nullptr || Column != FComboColumn || FComboColumn < 0)
                return nullptr;
            FTree->setColumnWidth(Column, std::max(FTree->columnWidth(Column), 60));
            const auto Row = static_cast<int32_t>(Node->Index());
            const TColorNodeData& Data = FRows[static_cast<size_t>(Row)];
            return MakeColorComboLink(FOffer.DropDown, FImages, Data.HasColor ? Data.ColorID : 0xFFFFFFFFu,
                                      [this](uint32_t ID) {
                                          // The selected row, else the first.
                                          const int32_t Target = std::max(SelectedRow(), 0);
                                          for (const TOfferedColor& Color : FOffer.DropDown)
                                              if (Color.ID == ID) {
                                                  WriteColor(Target, Color.Provider);
                                                  break;
                                              }
                                      });
        };
    }
    FTree->viewport()->installEventFilter(FFilter.get());
    FTree->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(FTree, &QWidget::customContextMenuRequested, FTree, [this](const QPoint& Point) {
        if (QMenu* Menu = BuildPopupMenu())
            Menu->popup(FTree->viewport()->mapToGlobal(Point));
    });
    Basecontrol::TVAQDragHooks Hooks;
    // The list as a whole is the target (its viewport, header and search panel alike); points go to the viewport.
    Hooks.Over = [this](const Basecontrol::TVAQDragData& Data, int32_t X, int32_t Y, Basecontrol::TDragState,
                        bool& Accept) { Accept = AcceptsDrag(Data, FTree->viewport()->mapFrom(FTree, QPoint(X, Y))); };
    Hooks.Drop = [this](const Basecontrol::TVAQDragData& Data, int32_t X, int32_t Y) {
        Drop(Data, FTree->viewport()->mapFrom(FTree, QPoint(X, Y)));
    };
    Basecontrol::TVAQDragManager::Instance().SetHooks(FTree, std::move(Hooks));
    FTree->show();
    GetLabel()->hide();
    FRowDrag = std::make_unique<EC_ns::TVAQEditCtrlDragObject>(nullptr, FDataSource);

    // The buttons right of the list: Up and Down in a row, Add, Remove, "Source...".
    FButtonPanel = new QWidget(Panel);
    FButtonPanel->setGeometry(FTree->x() + FTree->width() + 2, 2, KeyColorsButtonWidth, 120);
    FUpDownPanel = new QWidget(FButtonPanel);
    FUpDownPanel->setGeometry(0, 0, KeyColorsButtonWidth, 27);
    FUp = KeyColorsButton("Up", FUpDownPanel, [this] { Move(-1); });
    FUp->setGeometry(0, 2, 34, 23);
    FDown = KeyColorsButton("Down", FUpDownPanel, [this] { Move(1); });
    FDown->setGeometry(36, 2, KeyColorsButtonWidth - 36, 23);
    FAdd = KeyColorsButton("Add", FButtonPanel, [this] { Add(); });
    FAdd->setGeometry(0, 27, KeyColorsButtonWidth, 23);
    FRemove = KeyColorsButton("Remove", FButtonPanel, [this] { Remove(); });
    FRemove->setGeometry(0, 50, KeyColorsButtonWidth, 23);
    FSource = KeyColorsButton("Source...", FButtonPanel, [this] { SelectSource(); });
    FSource->setGeometry(0, 75, KeyColorsButtonWidth, 23);
    FButtonPanel->hide();

    if (FLabelMode) {
        FLabelPanel = new QWidget(Panel);
        auto* Caption = new QLabel(QStringLiteral("Conditional Label"), FLabelPanel);
        Caption->adjustSize();
        Caption->move(FTree->x(), 5);
        FLabelCaption = Caption;
        FLabelEdit = new QLineEdit(FLabelPanel);
        FLabelEdit->setGeometry(Caption->x() + Caption->width() + 10, 2, 130, 23);
        FLabelEdit->installEventFilter(FFilter.get());
        FLabelPanel->setGeometry(0, FTree->y() + FTree->height(), FTree->x() + KeyColorsTreeWidth, 27);
        FLabelPanel->show();
    }
    SelectionChanged();
}

void TVAQEdit_KeyColors::DoUpdate() {
    if (!FDataSource || !FTree || !FGUIFrame || !FGUIFrame->GetProvider())
        return;
    FTree->BeginUpdate();
    auto* Object = dynamic_cast<Pxd_ns::IPXObject*>(
        EC_ns::TVAQEditControllerBase::ToBlockObject(FDataSource->GetFirstSelectedEntry()));
    Bo_ns::IVAQPropertyManager* Properties = Object != nullptr ? Object->AsPropertyManager() : nullptr;
    const uint32_t Change = ObjectLastChange(Object);
    auto* KeyObject = Object != nullptr ? dynamic_cast<Pxd_ns::IKey*>(Object->AsBlockObject()) : nullptr;
    if (KeyObject != nullptr && Properties != nullptr && (Object != FLastObject || Change != FLastChange)) {
        FLastObject = Object;
        FLastChange = Change;
        Vaq_ctrls::TControlOptions* Options = GetControlOptions();
        FEnableAddRemove = Options->GetPropValue<int32_t>(u"EnableAddRemove") != 0;
        FEnableLogic = Options->GetPropValue<int32_t>(u"EnableLogic") != 0;
        Bo_ns::IBlockObject* TypeRecord = KeyObject->GetKeyTypeRecord();
        if (auto* TypeProperties =
                TypeRecord != nullptr ? dynamic_cast<Bo_ns::IVAQPropertyManager*>(TypeRecord) : nullptr)
            FAllowUserdef = TypeProperties->HasProperty(u"AllowUserdefColors")
                                ? TypeProperties->GetPropValue<int32_t>(u"AllowUserdefColors") != 0
                                : KeyObject->GetKeyType() == 8;
        FLogicOffset = FLabelMode ? KeyObject->GetColorCount() : 0;
        FColorItems.clear();
        for (const UnicodeString& Name : SplitItemNames(FProperty))
            if (Properties->HasProperty(Name))
                FColorItems.push_back(Name);
        FMinHeight = 0;
        if (FEnableAddRemove)
            FMinHeight += 4 * 23 + 8;
        if (FLabelMode && FLabelPanel)
            FMinHeight += FLabelPanel->height();
        InitColumns(KeyObject);
        InitRows(KeyObject);
        FTree->clearSelection();
        if (FRowToReselect >= 0 && static_cast<size_t>(FRowToReselect) < FRows.size())
            SelectRow(FRowToReselect);
        FRowToReselect = -1;
        SelectionChanged();
    }
    UpdateLayout();
    FTree->EndUpdate();
}

void TVAQEdit_KeyColors::InitColumns(Pxd_ns::IKey* KeyObject) {
    FTree->CancelEditNode();
    FFlashColumn = FSourceColumn = FComboColumn = FLastDirectColumn = FNoSelImage = FSelImage = -1;
    FImages.clear();
    FOffer = {};
    std::vector<Vaqtree_ns::TVTColumn> Columns;
    Columns.push_back({u"Prio.", static_cast<int>(35 * FScale)});
    if (FLabelMode) {
        Columns.push_back({u"Label", static_cast<int>(100 * FScale)});
    } else {
        TColorOfferRules Rules;
        Rules.MaxDirect = 4;
        Rules.TakeOutsidePalette = FAllowUserdef;
        Rules.ColorOn = KeyObject->GetKeyType() == 11;
        FOffer = BuildColorOffer(FLastObject, ColorItemRegister(FGUIFrame, FLastObject), Rules, FImages);
        for (size_t Index = 0; Index < FOffer.Direct.size(); ++Index) {
            Columns.push_back({u"", 20});
            FLastDirectColumn = static_cast<int32_t>(Columns.size()) - 1;
        }
        if (!FOffer.DropDown.empty()) {
            Columns.push_back({u"", 60});
            FComboColumn = static_cast<int32_t>(Columns.size()) - 1;
        }
        FNoSelImage = AddSelectionImages(FImages);
        FSelImage = FNoSelImage + 2;
        if (!FOffer.Direct.empty()) {
            Columns.push_back({u"", 20});
            FFlashColumn = static_cast<int32_t>(Columns.size()) - 1;
            LoadBlinkImages(FImages);
        }
    }
    Columns.push_back({FLabelMode ? u"Condition Source" : u"Lamp Source", 50});
    FSourceColumn = static_cast<int32_t>(Columns.size()) - 1;
    FTree->SetColumns(Columns);
    QHeaderView* Header = FTree->header();
    FTree->setHeaderHidden(false);
    Header->setMinimumSectionSize(1);
    Header->setSectionsClickable(false);
    Header->setSectionsMovable(false);
    Header->setStretchLastSection(true);
    for (size_t Column = 0; Column < Columns.size(); ++Column) {
        const auto Index = static_cast<int>(Column);
        const bool Resizable = Index == FSourceColumn || (FLabelMode && Index == 1);
        Header->setSectionResizeMode(Index, Resizable ? QHeaderView::Interactive : QHeaderView::Fixed);
        FTree->setColumnWidth(Index, Columns[Column].Width);
    }
}

Pxd_ns::TLogicID* TVAQEdit_KeyColors::LogicEntry(uint32_t Index, UnicodeString* Name) const {
    Bo_ns::IVAQPropertyManager* Properties = KeyProperties();
    if (Properties == nullptr)
        return nullptr;
    Bo_ns::TVAQPropertyRef Ref = Properties->GetDynaPropByOrder(Index, KeyLogicGroup);
    Bo_ns::TVAQPropertyData Value;
    if (!Ref.IsValid() || !Ref->GetValue(Value))
        return nullptr;
    if (Name != nullptr)
        *Name = Ref->GetDescription().GetName();
    return dynamic_cast<Pxd_ns::TLogicID*>(Value.AsObject());
}

void TVAQEdit_KeyColors::InitRows(Pxd_ns::IKey* KeyObject) {
    FRows.clear();
    Bo_ns::IVAQPropertyManager* Properties = KeyProperties();
    IVAQEditorContainerProvider* Provider = FGUIFrame ? FGUIFrame->GetProvider() : nullptr;
    auto* XML = dynamic_cast<Pxd_ns::TPXXMLObject*>(FLastObject->AsBlockObject());
    const UnicodeString ClassLabel = XML != nullptr ? XML->GetXMLClassLabel() : UnicodeString();
    Pxd_ns::ILogicIDProviding* Providing = KeyObject->AsLogicIDProviding();
    if (Providing != nullptr && Providing->GetLogicProviderCount(0) > 0)
        FOwnLamp = true;
    if (FEnableLogic) {
        Pxd_ns::IBaseDevice* Device = FLastObject->GetDevice();
        auto* DeviceProviding = Device != nullptr ? dynamic_cast<Pxd_ns::ILogicIDProviding*>(Device) : nullptr;
        if (DeviceProviding != nullptr)
            if (const uint32_t Lamp = DeviceProviding->GetProvidedLogicID(KeyDeviceLampKind, KeyDeviceLampIndex))
                FDeviceLamp = Lamp;
    }
    for (size_t Index = 0; Index < FColorItems.size(); ++Index) {
        TColorNodeData Row;
        Row.Property = FColorItems[Index];
        Row.Number = Platform::Format(u"%d", static_cast<int32_t>(Index) + 1);
        Row.Source = u"Source...";
        Bo_ns::TVAQPropertyRef Ref = Properties->FindProperty(Row.Property);
        Bo_ns::TVAQPropertyData Value;
        const bool HasValue = Ref.IsValid() && Ref->ReadValue(Value, false);
        if (FLabelMode) {
            if (auto* Text = HasValue ? dynamic_cast<Bo_ns::TBVarString2*>(Value.AsObject()) : nullptr) {
                Row.Label = Text->GetText();
                Row.LabelMax = Text->GetMaxLength();
            } else if (HasValue) {
                Row.Label = Value.AsString();
            }
        } else {
            Row.Item = HasValue ? dynamic_cast<Bo_ns::IVAQPropertyManager*>(Value.AsObject()) : nullptr;
            if (Row.Item != nullptr && Row.Item->HasProperty(u"__color_idx")) {
                Row.HasColor = true;
                Row.ColorID = Row.Item->GetPropValue<uint32_t>(u"__color_idx");
                Row.Flash = Row.Item->HasProperty(u"flash") && Row.Item->GetPropValue<int32_t>(u"flash") == 1;
            }
        }
        if (FEnableLogic) {
            if (Pxd_ns::TLogicID* Logic = LogicEntry(static_cast<uint32_t>(Index) + FLogicOffset))
                Row.Source = Logic->GetLabel();
        } else {
            const UnicodeString Qualified = Bo_ns::MakeQualifiedName(FLastObject->AsBlockObject(), Row.Property);
            Row.Source = Provider != nullptr ? Provider->GetCaption(Qualified, ClassLabel) : Row.Property;
        }
        FRows.push_back(Row);
    }
    Vaqtree_ns::TVTNodeStore& Nodes = FTree->Nodes();
    Nodes.BeginUpdate();
    Nodes.SetChildCount(Nodes.Root(), 0);
    Nodes.SetChildCount(Nodes.Root(), static_cast<uint32_t>(FRows.size()));
    Nodes.EndUpdate();
}

void TVAQEdit_KeyColors::UpdateLayout() {
    const int32_t Header = FTree->isHeaderHidden() ? 0 : FTree->header()->sizeHint().height();
    const int32_t Margins = 2 * FTree->frameWidth();
    const int32_t Height =
        std::max(static_cast<int32_t>(FRows.size()) * KeyColorsNodeHeight + Header + Margins, FMinHeight);
    const int32_t Width = KeyColorsTreeWidth - (FEnableAddRemove ? KeyColorsButtonWidth : 0);
    FTree->setGeometry(FTree->x(), FTree->y(), Width, Height + Header);
    FButtonPanel->setGeometry(FTree->x() + Width + 2, 2, KeyColorsButtonWidth, FTree->height());
    FButtonPanel->setVisible(FEnableAddRemove);
    FSource->setVisible(FEnableLogic);
    if (FLabelPanel) {
        FLabelPanel->move(0, FTree->y() + FTree->height());
        FLabelPanel->setVisible(FLabelMode);
    }
}

void TVAQEdit_KeyColors::DoClear() {
    FLastObject = nullptr;
    FLastChange = 0;
    FRowToReselect = FTree ? SelectedRow() : -1;
    if (!FTree)
        return;
    FTree->CancelEditNode();
    Vaqtree_ns::TVTNodeStore& Nodes = FTree->Nodes();
    Nodes.SetChildCount(Nodes.Root(), 0);
    FRows.clear();
    FImages.clear();
    FOffer = {};
}

bool TVAQEdit_KeyColors::InitFactoryInfo() {
    // A label editor shows the colour editor's entry: its state texts name that kind.
    SetFactoryInfo(GetEditorFactoryInfo(ClassID_KeyColorList));
    return true;
}

void TVAQEdit_KeyColors::DeclareOptions() {
    TVAQEditorBase::DeclareOptions();
    GetControlOptions()->DeclareInt32(u"EnableAddRemove", 0);
    GetControlOptions()->DeclareInt32(u"EnableLogic", 0);
}

void TVAQEdit_KeyColors::CalcSize() {
    if (!FTree)
        return;
    const int32_t Extra = (FLabelMode && FLabelPanel ? FLabelPanel->height() : 0) + 2 * 4;
    SetSizeFromControl(FEnableAddRemove ? FButtonPanel : static_cast<QWidget*>(FTree), 0, Extra);
}

int32_t TVAQEdit_KeyColors::SelectedRow() const {
    if (!FTree)
        return -1;
    const std::vector<Vaqtree_ns::TVTNode*> Selected = FTree->SelectedNodes();
    return Selected.empty() || Selected.front() == nullptr ? -1 : static_cast<int32_t>(Selected.front()->Index());
}

void TVAQEdit_KeyColors::SelectRow(int32_t Row) {
    if (!FTree)
        return;
    Vaqtree_ns::TVTNodeStore& Nodes = FTree->Nodes();
    if (Row < 0 || static_cast<size_t>(Row) >= FRows.size()) {
        FTree->clearSelection();
        return;
    }
    if (Vaqtree_ns::TVTNode* Node = Nodes.Child(Nodes.Root(), static_cast<uint32_t>(Row)))
        FTree->SelectNode(Node);
}

UnicodeString TVAQEdit_KeyColors::RowProperty(int32_t Row) const {
    return Row >= 0 && static_cast<size_t>(Row) < FRows.size() ? FRows[static_cast<size_t>(Row)].Property
                                                               : UnicodeString();
}

void TVAQEdit_KeyColors::SelectionChanged() {
    const int32_t Row = SelectedRow();
    // Without a selected row nothing may be removed or moved.
    for (QPushButton* Button : {FRemove, FUp, FDown})
        if (Button)
            Button->setEnabled(Row >= 0);
    if (FLabelMode && FLabelPanel) {
        FLabelPanel->setEnabled(Row >= 0);
        const QSignalBlocker Quiet(FLabelEdit);
        FLabelEdit->setMaxLength(Row >= 0 ? FRows[static_cast<size_t>(Row)].LabelMax : 255);
        FLabelEdit->setText(Row >= 0 ? Vaqforms_ns::ToQString(FRows[static_cast<size_t>(Row)].Label) : QString());
        FLabelEdited = false;
    }
}

bool TVAQEdit_KeyColors::RunKeyAction(int32_t ActionID, int32_t Index, int32_t Offset, Pxd_ns::TLogicID* Logic) {
    if (!FDataSource)
        return false;
    // The key's entry parameters are bytes: a row or an offset beyond them would address another entry. An
    // action without a row (adding) passes -1.
    const bool Narrow = ActionID != kcaKeyColorLogic && Index != -1;
    if (Narrow && (Index < 0 || Index > 255 || Offset < -128 || Offset > 127)) {
        VAQLog(Vaqinfo_ns::VAQ_CAT_GUI | Vaqinfo_ns::VAQ_LVL_WARN,
               u"TVAQEdit_KeyColors: action %d refused, row %d or offset %d outside the key's entries", ActionID, Index,
               Offset);
        return false;
    }
    EC_ns::TVAQEditCtrlDragObject* Parameters = FDataSource->GetDragObject(ActionID);
    if (!Parameters)
        return false;
    if (ActionID == kcaKeyColorLogic) {
        Parameters->SetParameter(u"Index", static_cast<int32_t>(Index));
        Parameters->SetParameter(u"NewLogicIDRef", static_cast<Bo_ns::IVAQClass*>(Logic));
    } else if (Index >= 0) {
        Parameters->SetParameter(u"Index", static_cast<uint8_t>(Index));
        if (ActionID == kcaColorPrio || ActionID == kcaLabelPrio)
            Parameters->SetParameter(u"NewPrioOffset", static_cast<int8_t>(Offset));
    }
    bool Done = false;
    if (ActionID == kcaDeleteColor || ActionID == kcaDeleteLabel) {
        TGUILockScope Lock(FDataSource);
        Done = FDataSource->ExecuteAction(ActionID, Parameters);
    } else {
        Done = FDataSource->ExecuteAction(ActionID, Parameters);
    }
    Parameters->Reset();
    return Done;
}

void TVAQEdit_KeyColors::Add() {
    if (!FEnableAddRemove || !FDataSource)
        return;
    if (RunKeyAction(FLabelMode ? kcaAddLabel : kcaAddColor, -1, 0, nullptr)) {
        Update();
        SelectRow(static_cast<int32_t>(FRows.size()) - 1);
    }
}

void TVAQEdit_KeyColors::Remove() {
    const int32_t Row = SelectedRow();
    if (!FEnableAddRemove || !FDataSource || Row < 0)
        return;
    if (RunKeyAction(FLabelMode ? kcaDeleteLabel : kcaDeleteColor, Row, 0, nullptr))
        Update();
}

void TVAQEdit_KeyColors::Move(int32_t Direction) {
    const int32_t Row = SelectedRow();
    if (!FEnableAddRemove || !FDataSource || Row < 0)
        return;
    RunKeyAction(FLabelMode ? kcaLabelPrio : kcaColorPrio, Row, Direction, nullptr);
    Update();
    const int32_t Next = Row + Direction;
    SelectRow(Next >= 0 && static_cast<size_t>(Next) < FRows.size() ? Next : Row);
}

bool TVAQEdit_KeyColors::SetLogicSource(int32_t Row, Pxd_ns::TLogicID* ID) {
    if (Row < 0 || ID == nullptr)
        return false;
    return RunKeyAction(kcaKeyColorLogic, Row + static_cast<int32_t>(FLogicOffset), 0, ID);
}

void TVAQEdit_KeyColors::SelectSource() {
    const int32_t Row = SelectedRow();
    if (!FEnableLogic || !FDataSource || Row < 0 || Key() == nullptr)
        return;
    UnicodeString Name;
    Pxd_ns::TLogicID* Logic = LogicEntry(static_cast<uint32_t>(Row) + FLogicOffset, &Name);
    Bo_ns::IVAQPropertyManager* Properties = KeyProperties();
    if (Logic != nullptr && Properties != nullptr && Properties->HasProperty(Name))
        SendLinkMessage(Vaqapp::VAQ_WM_LINK_LOGIC_PICKER, FTree, Logic);
}

void TVAQEdit_KeyColors::SetSelfSource() {
    // The key itself as a free logic-id value: every address bit set, flagged as the key's own.
    Pxd_ns::TLogicID Self(0xFFFFFFFFu, 0x31u);
    SetLogicSource(SelectedRow(), &Self);
}

void TVAQEdit_KeyColors::FillDeviceLamp(Pxd_ns::TLogicID& ID) const {
    ID = Pxd_ns::TLogicID(FDeviceLamp, Pxd_ns::TLogicID::FlagTemporary);
}

void TVAQEdit_KeyColors::SetDeviceSource() {
    if (FDeviceLamp == 0 || FLastObject == nullptr)
        return;
    Pxd_ns::TLogicID Copy(FLastObject->AsBlockObject());
    FillDeviceLamp(Copy);
    SetLogicSource(SelectedRow(), &Copy);
}

QMenu* TVAQEdit_KeyColors::BuildPopupMenu() {
    if (!FTree)
        return nullptr;
    delete FPopup.data();
    auto* Menu = new QMenu(FTree);
    FPopup = Menu;
    if (FEnableLogic) {
        QObject::connect(Menu->addAction(QStringLiteral("Source...")), &QAction::triggered, Menu,
                         [this] { SelectSource(); });
        if (FOwnLamp)
            QObject::connect(Menu->addAction(QStringLiteral("Set lamp source = (Self)")), &QAction::triggered, Menu,
                             [this] { SetSelfSource(); });
        if (FDeviceLamp != 0 && FLastObject != nullptr) {
            Pxd_ns::TLogicID Lamp(FLastObject->AsBlockObject());
            FillDeviceLamp(Lamp);
            const UnicodeString Caption = Platform::Format(u"Set lamp source = %s", Lamp.GetLabel());
            QObject::connect(Menu->addAction(Vaqforms_ns::ToQString(Caption)), &QAction::triggered, Menu,
                             [this] { SetDeviceSource(); });
        }
        Menu->addSeparator();
    }
    if (FEnableAddRemove) {
        QObject::connect(Menu->addAction(QStringLiteral("Add")), &QAction::triggered, Menu, [this] { Add(); });
        QAction* RemoveEntry = Menu->addAction(QStringLiteral("Remove"));
        RemoveEntry->setEnabled(SelectedRow() >= 0);
        QObject::connect(RemoveEntry, &QAction::triggered, Menu, [this] { Remove(); });
    }
    return Menu;
}

Basecontrol::TVAQDragData TVAQEdit_KeyColors::RowDragData() const {
    return {Basecontrol::dkEditCtrlDragObject, FRowDrag.get()};
}

int32_t TVAQEdit_KeyColors::RowAt(QPoint Point) const {
    if (!FTree)
        return -1;
    if (Point == QPoint(-1, -1))
        return SelectedRow();
    Vaqtree_ns::TVTNode* Node = FTree->NodeAt(Point);
    return Node != nullptr ? static_cast<int32_t>(Node->Index()) : -1;
}

bool TVAQEdit_KeyColors::AcceptsDrag(const Basecontrol::TVAQDragData& Data, QPoint Point) {
    if (Data.Kind != Basecontrol::dkEditCtrlDragObject || Data.Object == nullptr)
        return false;
    if (Data.Object == FRowDrag.get())
        return FEnableAddRemove;
    auto* Drag = static_cast<EC_ns::TVAQEditCtrlDragObject*>(Data.Object);
    Bo_ns::TObjectsList& Sources = Drag->GetDragSrcObjs();
    if (Sources.size() != 1)
        return false;
    auto* Dragged = dynamic_cast<Pxd_ns::TLogicID*>(Sources[0].GetEditObject());
    const int32_t Row = RowAt(Point);
    if (Dragged == nullptr || Row < 0 || Key() == nullptr)
        return false;
    Pxd_ns::TLogicID* Target = LogicEntry(static_cast<uint32_t>(Row) + FLogicOffset);
    return Target != nullptr && Target->IsAccepted(Dragged, false);
}

void TVAQEdit_KeyColors::Drop(const Basecontrol::TVAQDragData& Data, QPoint Point) {
    if (!FEnableLogic || Data.Kind != Basecontrol::dkEditCtrlDragObject || Data.Object == nullptr)
        return;
    const int32_t Target = RowAt(Point);
    if (Data.Object == FRowDrag.get()) {
        const int32_t Source = SelectedRow();
        if (Source >= 0 && Target >= 0) {
            RunKeyAction(FLabelMode ? kcaLabelPrio : kcaColorPrio, Source, Target - Source, nullptr);
            Update();
        }
        return;
    }
    auto* Drag = static_cast<EC_ns::TVAQEditCtrlDragObject*>(Data.Object);
    Bo_ns::TObjectsList& Sources = Drag->GetDragSrcObjs();
    auto* Dragged = Sources.size() == 1 ? dynamic_cast<Pxd_ns::TLogicID*>(Sources[0].GetEditObject()) : nullptr;
    if (Dragged == nullptr || Target < 0 || Key() == nullptr)
        return;
    // The drag object may let its sources go while the action runs: the action gets a copy.
    Pxd_ns::TLogicID Copy(*Dragged);
    SetLogicSource(Target, &Copy);
    Update();
}

bool TVAQEdit_KeyColors::IsDirectColumn(int32_t Column) const {
    return Column >= 1 && Column <= FLastDirectColumn;
}

void TVAQEdit_KeyColors::WriteColor(int32_t Row, Bo_ns::IItemIDProvider* Provider) {
    if (Row < 0 || static_cast<size_t>(Row) >= FRows.size() || Provider == nullptr || Provider->AsClass() == nullptr)
        return;
    EC_ns::TVAQEditControllerBase::SetProperty<Bo_ns::IVAQClass*>(
        FDataSource, Provider->AsClass(), FRows[static_cast<size_t>(Row)].Property + u".__color_idx");
}

void TVAQEdit_KeyColors::WriteFlash(int32_t Row, bool On) {
    if (Row < 0 || static_cast<size_t>(Row) >= FRows.size())
        return;
    WriteTypedValue(FDataSource, ColorItemRegister(FGUIFrame, FLastObject), u"ONOFF", On ? 1 : 0,
                    FRows[static_cast<size_t>(Row)].Property + u".flash");
}

void TVAQEdit_KeyColors::CellPressed(int32_t Row, int32_t Column) {
    if (FLabelMode || Row < 0 || static_cast<size_t>(Row) >= FRows.size() || Column <= 0)
        return;
    const TColorNodeData& Data = FRows[static_cast<size_t>(Row)];
    const uint32_t Current = Data.HasColor ? Data.ColorID : 0;
    if (IsDirectColumn(Column)) {
        // The first write may refill the list: what the second needs is taken before.
        const TOfferedColor Color = FOffer.Direct[static_cast<size_t>(Column - 1)];
        // No colour does not flash: the flash goes off first.
        if (Color.ID == 0 && Data.Flash)
            WriteFlash(Row, false);
        WriteColor(Row, Color.Provider);
    } else if (Column == FFlashColumn) {
        if (Current >= 1)
            WriteFlash(Row, !Data.Flash);
    } else if (Column == FComboColumn) {
        SelectRow(Row);
        Vaqtree_ns::TVTNodeStore& Nodes = FTree->Nodes();
        if (Vaqtree_ns::TVTNode* Node = Nodes.Child(Nodes.Root(), static_cast<uint32_t>(Row)))
            FTree->EditNode(Node, Column);
    }
}

void TVAQEdit_KeyColors::PaintCell(QPainter& Painter, Vaqtree_ns::TVTNode* Node, int32_t Column, const QRect& Cell) {
    if (Node == nullptr || Node->Index() >= FRows.size() || Column < 1 || Column > FFlashColumn)
        return;
    const TColorNodeData& Row = FRows[Node->Index()];
    const QRect Inner = Cell.adjusted(0, 1, 0, -1);
    const auto Draw = [&](int32_t Image, int32_t X) {
        if (Image >= 0 && static_cast<size_t>(Image) < FImages.size())
            Painter.drawPixmap(X, Inner.top() + 1, FImages[static_cast<size_t>(Image)]);
    };
    if (IsDirectColumn(Column)) {
        const TOfferedColor& Color = FOffer.Direct[static_cast<size_t>(Column - 1)];
        Draw(Color.Image, Inner.left() + 1);
        if (Row.HasColor && Row.ColorID == Color.ID)
            Draw(FSelImage, Inner.left() + 1);
    } else if (Column == FComboColumn) {
        const TOfferedColor* Shown = nullptr;
        for (const TOfferedColor& Color : FOffer.DropDown)
            if (Row.HasColor && Color.ID == Row.ColorID)
                Shown = &Color;
        if (Shown != nullptr) {
            Draw(Shown->Image, Inner.left() + 4);
            Draw(FSelImage, Inner.left() + 4);
        } else {
            Draw(FNoSelImage, Inner.left() + 4);
        }
        Draw(FNoSelImage + 1, Inner.right() - ColorImageSize - 1);
    } else if (Column == FFlashColumn) {
        Draw(FNoSelImage + 3 + (Row.Flash ? 1 : 0), Inner.left() + 1);
    }
}

void TVAQEdit_KeyColors::CommitLabel() {
    const int32_t Row = SelectedRow();
    Bo_ns::IVAQPropertyManager* Properties = KeyProperties();
    if (Row < 0 || Properties == nullptr || FLabelEdit == nullptr || Key() == nullptr)
        return;
    Bo_ns::TVAQPropertyRef Ref = Properties->GetDynaPropByOrder(static_cast<uint32_t>(Row), KeyLabelGroup);
    if (Ref.IsValid()) {
        const QString Typed = FLabelEdit->text();
        UnicodeString Text(
            std::u16string(reinterpret_cast<const char16_t*>(Typed.utf16()), static_cast<size_t>(Typed.size())));
        // The label's own limit holds whatever reached the edit.
        Text = Text.substr(0, FRows[static_cast<size_t>(Row)].LabelMax);
        EC_ns::TVAQEditControllerBase::SetProperty<UnicodeString>(FDataSource, Text, Ref->GetDescription().GetName());
    }
    FLabelEdit->setPalette(QPalette());
    FLabelEdited = false;
}

bool TVAQEdit_KeyColors::eventFilterHook(QObject* Watched, QEvent* Event) {
    if (FTree && Watched == FTree->viewport() && Event->type() == QEvent::MouseButtonPress) {
        auto* Mouse = static_cast<QMouseEvent*>(Event);
        if (Mouse->button() == Qt::LeftButton) {
            const QPoint Point = Mouse->position().toPoint();
            const QModelIndex Index = FTree->indexAt(Point);
            Vaqtree_ns::TVTNode* Node = FTree->NodeOf(Index);
            if (Node != nullptr) {
                SelectRow(static_cast<int32_t>(Node->Index()));
                if (FEnableAddRemove)
                    Basecontrol::TVAQDragManager::Instance().BeginDragAt(FTree->viewport(), RowDragData(), false, 5,
                                                                         FTree->viewport()->mapToGlobal(Point));
                CellPressed(static_cast<int32_t>(Node->Index()), Index.column());
            }
        }
        return false;
    }
    if (FLabelEdit && Watched == FLabelEdit) {
        switch (Event->type()) {
        case QEvent::FocusIn:
            FLabelEdited = false;
            FLabelEdit->setPalette(QPalette());
            break;
        case QEvent::FocusOut:
            if (FLabelEdited)
                CommitLabel();
            break;
        case QEvent::KeyPress: {
            auto* Key = static_cast<QKeyEvent*>(Event);
            if (Key->key() == Qt::Key_Return || Key->key() == Qt::Key_Enter) {
                if (FLabelEdited)
                    CommitLabel();
                return true;
            }
            if (!FLabelEdited) {
                FLabelEdited = true;
                QPalette Edited = FLabelEdit->palette();
                Edited.setColor(QPalette::Base, QColor(KeyLabelEditedColor));
                FLabelEdit->setPalette(Edited);
            }
            break;
        }
        default:
            break;
        }
    }
    return false;
}

TVAQEditorBase* CreateEditKeyColors(TVAQEditorGUIFrame* Frame, QWidget* Parent,
                                    EC_ns::TVAQEditControllerBase* DataSource, const UnicodeString& PropertyName) {
    return new TVAQEdit_KeyColors(Frame, Parent, DataSource, PropertyName, false);
}

TVAQEditorBase* CreateEditKeyLabels(TVAQEditorGUIFrame* Frame, QWidget* Parent,
                                    EC_ns::TVAQEditControllerBase* DataSource, const UnicodeString& PropertyName) {
    return new TVAQEdit_KeyLabels(Frame, Parent, DataSource, PropertyName);
}

const TVAQClassDocInfo* EditKeyColorsDocInfo() {
    static const TVAQClassDocInfo dataTypes[] = {
        {u"TColor", u"Propertyvom typ [PX5_COLOR] (@ref XMLClassTypes)", 0, nullptr}};
    static const TVAQClassDocInfo options[] = {
        {u"EnableAddRemove", u"En-/Disable Buttons at right side (Add, Remove, Up/Down Priority)", 0, nullptr},
        {u"EnableLogic", u"En-/Disable Button at the right side (Select...)", 0, nullptr}};
    static const TVAQClassDocInfo children[] = {
        {u"data", u"Eine Liste (kommasepariert) mit folgenden Typen werden unterstützt", 1, dataTypes},
        {u"options", u"Unterstüte Options", 2, options},
        {u"enabled", u"Siehe ...", 0, nullptr},
        {u"visible", u"Siehe ...", 0, nullptr},
        {u"align", u"Siehe ...", 0, nullptr},
        {u"margins", u"Siehe ...", 0, nullptr},
    };
    static const TVAQClassDocInfo record{
        u"KeyColorList",
        u"Control zu Hinzufügen oder Entfernen von zusätzlichen Farben in Abhängigkeit zu deren zugerdneten Logic "
        u"Sourcen und/oder das Ändern deren Prioritäten. Unterstützt Drag&Drop für LogicSource und "
        u"Prioritätsänderung (TODO)",
        6, children};
    return &record;
}

const TVAQClassDocInfo* EditKeyLabelsDocInfo() {
    static const TVAQClassDocInfo dataTypes[] = {
        {u"KeyLabel", u"Property vom typ [PX5_KEYLABEL] (@ref StringTypes)", 0, nullptr}};
    static const TVAQClassDocInfo options[] = {
        {u"EnableAddRemove", u"En-/Disable Buttons at right side (Add, Remove, Up/Down Priority)", 0, nullptr},
        {u"EnableLogic", u"En-/Disable Button at the right side (Select...)", 0, nullptr}};
    static const TVAQClassDocInfo children[] = {
        {u"data", u"Folgende Typen werden unterstützt", 1, dataTypes},
        {u"options", u"Unterstüte Options", 2, options},
        {u"enabled", u"Siehe ...", 0, nullptr},
        {u"visible", u"Siehe ...", 0, nullptr},
        {u"align", u"Siehe ...", 0, nullptr},
        {u"margins", u"Siehe ...", 0, nullptr},
    };
    static const TVAQClassDocInfo record{
        u"ConditionalLabelList",
        u"Control zu Hinzufügen oder Entfernen von Conditional Labels (Label und Logic Source), oder zum Ändern deren "
        u"Priorität. Unterstützt Drag&Drop für LogicSource und Prioritätsänerung (TODO)",
        6, children};
    return &record;
}

} // namespace Vaqobjecteditor_ns
