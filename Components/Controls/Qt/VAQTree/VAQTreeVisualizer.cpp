// The tree visualizer: a controller's rows shown and selected in the filterable string tree, and its registration.
#include "Components/Controls/Qt/VAQTree/VAQTreeVisualizer.h"

#include "Components/Controls/Qt/Forms/VAQQtText.h"
#include "Components/Controls/Qt/VAQTree/VTEditors.h"
#include "VAQPXLogic/Framework/EditControllerBase.h"

#include "Platform/Format.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <QBitmap>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>

namespace Vaqtree_ns {

namespace {

uint16_t ShiftState(const QKeyEvent* Event) {
    uint16_t Shift = 0;
    if (Event->modifiers() & Qt::ShiftModifier)
        Shift |= 1;
    if (Event->modifiers() & Qt::AltModifier)
        Shift |= 2;
    if (Event->modifiers() & Qt::ControlModifier)
        Shift |= 4;
    return Shift;
}

// The link of a controller's in-place editor: a list opens on the entry the controller chose, and the edit counts as
// changed when another entry (or, in a text, another text) was taken.
class TInplaceEditLink : public TCustomEditLink {
public:
    TInplaceEditLink(QWidget* Control, int32_t Selected) : TCustomEditLink(Control), FSelected(Selected) {}

    bool PrepareEdit(TVAQStringTree* Tree, TVTNode* Node, int32_t Column) override {
        if (!TCustomEditLink::PrepareEdit(Tree, Node, Column))
            return false;
        if (auto* Combo = qobject_cast<QComboBox*>(Control()))
            Combo->setCurrentIndex(FSelected);
        return true;
    }

protected:
    bool IsEditChanged() const override {
        if (auto* Combo = qobject_cast<QComboBox*>(Control()))
            return Combo->currentIndex() != FSelected;
        return TCustomEditLink::IsEditChanged();
    }

private:
    int32_t FSelected;
};

} // namespace

TVAQTreeVisualizer::TVAQTreeVisualizer(EC_ns::TVAQEditControllerBase* Controller, TVAQTreeViewControl* Control)
    : TVisualizerBase(Controller, Control), FTree(Control != nullptr ? Control->Tree() : nullptr) {
    Bind(true);
    Refresh();
}

TVAQTreeVisualizer::~TVAQTreeVisualizer() {
    Bind(false);
}

void TVAQTreeVisualizer::Bind(bool On) {
    TVTFilterableStringTree* Tree = FTree.data();
    if (Tree == nullptr)
        return;
    if (!On) {
        Tree->Nodes().OnGetText = nullptr;
        Tree->OnGetHint = nullptr;
        Tree->OnGetCheckState = nullptr;
        Tree->OnChecked = nullptr;
        Tree->OnGetRowHeight = nullptr;
        Tree->OnDblClick = nullptr;
        Tree->OnSelectionChange = nullptr;
        Tree->OnKeyDown = nullptr;
        Tree->OnCreateEditor = nullptr;
        Tree->OnNewText = nullptr;
        Tree->OnEditChanged = nullptr;
        Tree->OnCanSelect = nullptr;
        Tree->OnGetImageIndex = nullptr;
        return;
    }
    Tree->SetMultiSelect(true);
    Tree->SetFullRowSelect(true);
    Tree->SetVariableRowHeights(true);
    Tree->Nodes().OnGetText = [this](TVTNode* Node, int32_t Column, TVTTextType, UnicodeString& Text) {
        const int32_t Row = RowOfNode(Node);
        if (GetController() != nullptr && Row >= 0) {
            Text = GetController()->GetCellText(GetController()->GetObjectAt(Row), std::max(0, Column));
            return;
        }
        // An empty view's texts stand in the first column.
        const auto Empty = std::find(FEmptyNodes.begin(), FEmptyNodes.end(), Node);
        if (Empty != FEmptyNodes.end() && Column <= 0)
            Text = FEmptyTexts[size_t(Empty - FEmptyNodes.begin())];
    };
    Tree->OnCanSelect = [this](TVTNode* Node) { return RowOfNode(Node) >= 0; };
    Tree->OnGetImageIndex = [this](TVTNode* Node, TVTImageKind, int32_t Column, int32_t& Index) {
        const int32_t Row = RowOfNode(Node);
        if (GetController() != nullptr && Row >= 0)
            Index = GetController()->GetIndexHook(GetController()->GetObjectAt(Row), std::max(0, Column));
    };
    Tree->OnGetHint = [this](TVTNode* Node, int32_t Column, UnicodeString& Hint) {
        const int32_t Row = RowOfNode(Node);
        if (GetController() != nullptr && Row >= 0)
            Hint = GetController()->GetHintText(GetController()->GetObjectAt(Row), std::max(0, Column));
    };
    Tree->OnGetCheckState = [this](TVTNode* Node) -> int32_t {
        const int32_t Row = RowOfNode(Node);
        if (GetController() == nullptr || Row < 0 || GetController()->GetCheckType(Row) == 0)
            return -1;
        return GetController()->GetCheckState(Row);
    };
    Tree->OnChecked = [this](TVTNode* Node, int32_t State) {
        const int32_t Row = RowOfNode(Node);
        if (GetController() != nullptr && Row >= 0)
            GetController()->OnCheckStateChanged(Row, State);
    };
    Tree->OnGetRowHeight = [this](TVTNode* Node, int32_t& Height) {
        const int32_t Row = RowOfNode(Node);
        if (GetController() != nullptr && Row >= 0)
            Height = GetController()->GetRowHeight(Row, Height);
    };
    Tree->OnDblClick = [this](TVTNode* Node, int32_t Column) {
        const int32_t Row = RowOfNode(Node);
        if (GetController() != nullptr && Row >= 0)
            GetController()->DoRowDblClick(Row, std::max(0, Column));
    };
    Tree->OnSelectionChange = [this] { TreeSelectionChanged(); };
    Tree->OnKeyDown = [this](QKeyEvent* Event) { return KeyDown(Event); };
    Tree->OnCreateEditor = [this](TVTNode* Node, int32_t Column) { return CreateEditor(Node, Column); };
    // A label edit goes to the controller's label hook; the in-place editors report through their own hook.
    Tree->OnNewText = [this](TVTNode* Node, int32_t, const UnicodeString& Text) {
        const int32_t Row = RowOfNode(Node);
        if (GetController() != nullptr && Row >= 0 && InplaceEdit() == nullptr)
            GetController()->DoLabelEdit(GetController()->GetObjectAt(Row), Text, nullptr);
    };
    Tree->OnEditChanged = [this](TVTFilterableStringTree*, TVTNode* Node, int32_t Column, QWidget* Editor) {
        InplaceEditChanged(Node, Column, Editor);
    };
}

EC_ns::IVSTInplaceEdit* TVAQTreeVisualizer::InplaceEdit() const {
    EC_ns::TVAQEditControllerBase* Controller = GetController();
    return Controller != nullptr
               ? static_cast<EC_ns::IVSTInplaceEdit*>(Controller->GetInterface(EC_ns::IVSTInplaceEdit::InterfaceID))
               : nullptr;
}

std::shared_ptr<IVTEditLink> TVAQTreeVisualizer::CreateEditor(TVTNode* Node, int32_t Column) {
    const int32_t Row = RowOfNode(Node);
    if (FTree.isNull() || !FEditable || Row < 0)
        return nullptr;
    EC_ns::IVSTInplaceEdit* Edit = InplaceEdit();
    if (Edit == nullptr)
        return std::make_shared<TCustomEditLink>(new QLineEdit(Vaqforms_ns::ToQString(FTree->CellText(Node, Column))));
    const int32_t Cell = std::max(0, Column);
    if (!Edit->DoEditing(Row, Cell))
        return nullptr;
    const EC_ns::TECInplaceEditor Editor = Edit->DoCreateEditor(Row, Cell);
    switch (Editor.Kind) {
    case EC_ns::TECInplaceEditor::iekText: {
        auto* Line = new QLineEdit(Vaqforms_ns::ToQString(Editor.Initial));
        if (Editor.MaxLength > 0)
            Line->setMaxLength(Editor.MaxLength);
        return std::make_shared<TInplaceEditLink>(Line, -1);
    }
    case EC_ns::TECInplaceEditor::iekList: {
        auto* Combo = new QComboBox;
        for (const EC_ns::TECInplaceItem& Item : Editor.Items)
            Combo->addItem(Vaqforms_ns::ToQString(Item.Text), QVariant(Item.Value));
        const int32_t Count = int32_t(Editor.Items.size());
        return std::make_shared<TInplaceEditLink>(
            Combo, Editor.Selected >= 0 && Editor.Selected < Count ? Editor.Selected : -1);
    }
    default:
        return nullptr;
    }
}

void TVAQTreeVisualizer::InplaceEditChanged(TVTNode* Node, int32_t Column, QWidget* Editor) {
    EC_ns::IVSTInplaceEdit* Edit = InplaceEdit();
    const int32_t Row = RowOfNode(Node);
    // A row that went (or a list filled again behind the view) gets nothing.
    if (Edit == nullptr || Editor == nullptr || Row < 0 || Row >= GetController()->GetObjectCount())
        return;
    EC_ns::TECInplaceResult Result;
    const QString Text = ControlText(Editor);
    Result.Text = UnicodeString(
        std::u16string(reinterpret_cast<const char16_t*>(Text.utf16()), static_cast<size_t>(Text.size())));
    if (auto* Combo = qobject_cast<QComboBox*>(Editor)) {
        Result.Index = Combo->currentIndex();
        Result.Value = Combo->currentData().toInt();
    }
    Edit->DoEditChanged(Row, std::max(0, Column), Result);
}

void* TVAQTreeVisualizer::GetViewInterface(const Bo_ns::TVAQClassID& InterfaceID) {
    if (Bo_ns::IsSameClassID(InterfaceID, EC_ns::IVAQTreeViewLayout::InterfaceID))
        return static_cast<EC_ns::IVAQTreeViewLayout*>(this);
    return nullptr;
}

void TVAQTreeVisualizer::ApplyLayout(const EC_ns::TECTreeLayout& Layout) {
    TVTFilterableStringTree* Tree = FTree.data();
    if (Tree == nullptr)
        return;
    // Pictures first: one that cannot be read stays an empty picture in its place.
    std::vector<QPixmap> Pictures;
    Pictures.reserve(Layout.Pictures.size());
    for (const EC_ns::TECTreePicture& Picture : Layout.Pictures) {
        QPixmap Pixmap;
        if (Picture.PNG.empty() ||
            !Pixmap.loadFromData(Picture.PNG.data(),
                                 static_cast<uint>(std::min<size_t>(Picture.PNG.size(), UINT32_MAX)), "PNG")) {
            Vaqinfo_ns::InfoFormatter().Output(
                Vaqinfo_ns::VAQ_CAT_GUI | Vaqinfo_ns::VAQ_LVL_ERROR,
                Platform::Format(u"TVAQTreeVisualizer::ApplyLayout: the picture \"%s\" is no PNG", Picture.Name));
            Pixmap = QPixmap();
        } else if (Picture.TransparentColor != Platform::clNone) {
            Pixmap.setMask(Pixmap.createMaskFromColor(ToQColor(Picture.TransparentColor), Qt::MaskInColor));
        }
        Pictures.push_back(std::move(Pixmap));
    }
    Tree->setUpdatesEnabled(false);
    Tree->BeginUpdate();
    std::vector<TVTColumn> Columns;
    Columns.reserve(Layout.Columns.size());
    for (const EC_ns::TECTreeColumn& Column : Layout.Columns)
        Columns.push_back({Column.Caption, Column.Width});
    Tree->SetColumns(Columns);
    QHeaderView* Header = Tree->header();
    // The columns keep the widths given; a single column fills the tree.
    Header->setStretchLastSection(Layout.Columns.size() <= 1);
    bool Clickable = false;
    bool Movable = false;
    for (size_t I = 0; I < Layout.Columns.size(); ++I) {
        const EC_ns::TECTreeColumn& Column = Layout.Columns[I];
        const int Section = static_cast<int>(I);
        Header->setSectionResizeMode(Section, Column.Resizable ? QHeaderView::Interactive : QHeaderView::Fixed);
        Header->resizeSection(Section, std::clamp(Column.Width, 0, 1 << 16));
        Header->setSectionHidden(Section, !Column.Visible);
        Clickable |= Column.Visible && Column.AllowClick;
        Movable |= Column.Draggable;
    }
    Header->setSectionsClickable(Clickable);
    Header->setSectionsMovable(Movable);
    Tree->setHeaderHidden(!Layout.HeaderVisible || Layout.Columns.empty());
    Tree->SetHeaderHeight(Layout.HeaderHeight);
    Tree->setRootIsDecorated(Layout.ShowRoot);
    Tree->SetFullRowSelect(Layout.FullRowSelect);
    Tree->RightClickSelect = Layout.RightClickSelect;
    FEditable = Layout.Editable;
    if (Layout.Color != Platform::clDefault && Layout.Color != Platform::clNone) {
        QPalette Palette = Tree->palette();
        Palette.setColor(QPalette::Base, ToQColor(Layout.Color));
        Tree->setPalette(Palette);
    }
    Tree->SetImages(std::move(Pictures));
    Tree->EndUpdate();
    Tree->setUpdatesEnabled(true);
    Tree->viewport()->update();
}

void TVAQTreeVisualizer::UpdateRows(const std::vector<int32_t>& Rows) {
    if (FTree.isNull() || FShowing)
        return;
    for (int32_t Row : Rows)
        if (TVTNode* Node = NodeOfRow(Row)) {
            const QRect Cell = FTree->visualRect(FTree->IndexOf(Node));
            FTree->viewport()->update(QRect(0, Cell.top(), FTree->viewport()->width(), Cell.height()));
        }
}

TVTNode* TVAQTreeVisualizer::NodeOfRow(int32_t Row) const {
    return Row >= 0 && static_cast<size_t>(Row) < FRowNodes.size() ? FRowNodes[static_cast<size_t>(Row)] : nullptr;
}

int32_t TVAQTreeVisualizer::RowOfNode(TVTNode* Node) const {
    const auto Found = FNodeRows.find(Node);
    return Found != FNodeRows.end() ? Found->second : -1;
}

void TVAQTreeVisualizer::DoEndUpdateView() {
    Refresh();
}

void TVAQTreeVisualizer::Refresh() {
    EC_ns::TVAQEditControllerBase* Controller = GetController();
    if (FTree.isNull() || Controller == nullptr || FShowing)
        return;
    std::vector<std::pair<const void*, int32_t>> Rows;
    Rows.reserve(static_cast<size_t>(Controller->GetObjectCount()));
    for (int32_t Row = 0; Row < Controller->GetObjectCount(); ++Row) {
        const EC_ns::TECRow* Each = Controller->GetRow(Row);
        const void* Key = Controller->GetObjectAt(Row);
        Rows.emplace_back(Key != nullptr ? Key : reinterpret_cast<const void*>(uintptr_t(Each->Entry.id)),
                          Each->Parent);
    }
    // A view without rows shows the controller's texts for it.
    std::vector<UnicodeString> EmptyTexts;
    if (Rows.empty())
        Controller->GetEmptyTreeTexts(EmptyTexts);
    if (Rows != FShownRows || EmptyTexts != FEmptyTexts) {
        FEmptyTexts = std::move(EmptyTexts);
        // The focused row is kept by its object.
        const int32_t FocusedRow = RowOfNode(FTree->FocusedNode());
        const void* FocusedKey = FocusedRow >= 0 && static_cast<size_t>(FocusedRow) < FShownRows.size()
                                     ? FShownRows[static_cast<size_t>(FocusedRow)].first
                                     : nullptr;
        FShownRows = std::move(Rows);
        Fill(FocusedKey);
    }
    ShowSelection();
    FTree->viewport()->update();
}

void TVAQTreeVisualizer::Fill(const void* FocusedKey) {
    TVTFilterableStringTree* Tree = FTree.data();
    FShowing = true;
    Tree->BeginUpdate();
    FNodeRows.clear();
    FEmptyNodes.clear();
    FRowNodes.assign(FShownRows.size(), nullptr);
    Tree->Nodes().Clear();
    for (size_t Text = 0; FShownRows.empty() && Text < FEmptyTexts.size(); ++Text)
        FEmptyNodes.push_back(Tree->Nodes().AddChild(nullptr));
    TVTNode* Focus = nullptr;
    for (size_t Row = 0; Row < FShownRows.size(); ++Row) {
        const int32_t Parent = FShownRows[Row].second;
        // A row nests under an earlier row; any other parent puts it at the top.
        TVTNode* Under =
            Parent >= 0 && static_cast<size_t>(Parent) < Row ? FRowNodes[static_cast<size_t>(Parent)] : nullptr;
        TVTNode* Node = Tree->Nodes().AddChild(Under);
        FRowNodes[Row] = Node;
        FNodeRows.emplace(Node, static_cast<int32_t>(Row));
        if (Under != nullptr)
            Tree->Nodes().SetExpanded(Under, true);
        if (FocusedKey != nullptr && FShownRows[Row].first == FocusedKey && Focus == nullptr)
            Focus = Node;
    }
    Tree->EndUpdate();
    if (Focus != nullptr)
        Tree->selectionModel()->setCurrentIndex(Tree->IndexOf(Focus), QItemSelectionModel::NoUpdate);
    FShowing = false;
}

void TVAQTreeVisualizer::ShowSelection() {
    EC_ns::TVAQEditControllerBase* Controller = GetController();
    TVTFilterableStringTree* Tree = FTree.data();
    std::vector<int32_t> Selected;
    Controller->GetSelectionIndices(Selected);
    // The tree shows the controller's selection without telling it back.
    FShowing = true;
    QItemSelection Wanted;
    for (int32_t Row : Selected)
        if (TVTNode* Node = NodeOfRow(Row)) {
            const QModelIndex Index = Tree->IndexOf(Node);
            Wanted.select(Index, Index);
        }
    Tree->selectionModel()->select(Wanted, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    FShowing = false;
}

void TVAQTreeVisualizer::TreeSelectionChanged() {
    EC_ns::TVAQEditControllerBase* Controller = GetController();
    if (FShowing || Controller == nullptr || FTree.isNull())
        return;
    std::vector<int32_t> New;
    for (TVTNode* Node : FTree->SelectedNodes())
        if (const int32_t Row = RowOfNode(Node); Row >= 0)
            New.push_back(Row);
    std::sort(New.begin(), New.end());
    std::vector<int32_t> Old;
    Controller->GetSelectionIndices(Old);
    FShowing = true;
    Controller->SetSelectionIndices(New, Old, true);
    FShowing = false;
}

bool TVAQTreeVisualizer::KeyDown(QKeyEvent* Event) {
    switch (Event->key()) {
    case Qt::Key_Delete:
        return HandleKeyDown(FTree.data(), EC_ns::VK_DELETE_KEY, ShiftState(Event));
    case Qt::Key_Escape:
        // In search mode Escape ends the search first.
        if (!FTree.isNull() && FTree->IsSearchModeActive())
            return false;
        return HandleKeyDown(FTree.data(), EC_ns::VK_ESCAPE_KEY, ShiftState(Event));
    case Qt::Key_Return:
    case Qt::Key_Enter:
        HandleEnter(FTree.data());
        return true;
    default:
        return false;
    }
}

void RegisterTreeVisualizer(bool Register) {
    if (!Register) {
        EC_ns::UnregisterVisualizerCreator(typeid(TVAQTreeViewControl));
        return;
    }
    EC_ns::RegisterVisualizerCreator(
        typeid(TVAQTreeViewControl),
        [](EC_ns::TVAQEditControllerBase* Controller, EC_ns::TVAQViewControl* Control) -> EC_ns::TVisualizerBase* {
            auto* Tree = dynamic_cast<TVAQTreeViewControl*>(Control);
            return Tree != nullptr ? new TVAQTreeVisualizer(Controller, Tree) : nullptr;
        });
}

} // namespace Vaqtree_ns
