// The tree visualizer: a controller's rows shown and selected in the filterable string tree, and its registration.
#include "Components/Controls/Qt/VAQTree/VAQTreeVisualizer.h"

#include "Components/Controls/Qt/Forms/VAQQtText.h"
#include "Components/Controls/Qt/VAQTree/VTEditors.h"
#include "VAQPXLogic/Framework/EditControllerBase.h"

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
        return;
    }
    Tree->SetMultiSelect(true);
    Tree->SetFullRowSelect(true);
    Tree->SetVariableRowHeights(true);
    Tree->Nodes().OnGetText = [this](TVTNode* Node, int32_t Column, TVTTextType, UnicodeString& Text) {
        const int32_t Row = RowOfNode(Node);
        if (GetController() != nullptr && Row >= 0)
            Text = GetController()->GetCellText(GetController()->GetObjectAt(Row), std::max(0, Column));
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
    // A label is edited in an edit box over its cell; the controller takes the new text or not.
    Tree->OnCreateEditor = [this](TVTNode* Node, int32_t Column) -> std::shared_ptr<IVTEditLink> {
        if (FTree.isNull() || RowOfNode(Node) < 0)
            return nullptr;
        return std::make_shared<TCustomEditLink>(new QLineEdit(Vaqforms_ns::ToQString(FTree->CellText(Node, Column))));
    };
    Tree->OnNewText = [this](TVTNode* Node, int32_t, const UnicodeString& Text) {
        const int32_t Row = RowOfNode(Node);
        if (GetController() != nullptr && Row >= 0)
            GetController()->DoLabelEdit(GetController()->GetObjectAt(Row), Text, nullptr);
    };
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
    if (Rows != FShownRows) {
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
    FRowNodes.assign(FShownRows.size(), nullptr);
    Tree->Nodes().Clear();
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
