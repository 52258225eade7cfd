// The tree visualizer: a controller's rows shown, drawn, opened, selected and dragged in the filterable string tree,
// and its registration.
#include "Components/Controls/Qt/VAQTree/VAQTreeVisualizer.h"

#include "Components/Controls/Qt/BaseControl/VAQQtCanvas.h"

#include "Components/Controls/Qt/BaseControl/VAQDragManager.h"
#include "Components/Controls/Qt/Forms/VAQQtText.h"
#include "Components/Controls/Qt/VAQTree/VTEditors.h"
#include "VAQPXLogic/Framework/EditControllerBase.h"

#include "Platform/Format.h"
#include "VAQData/Values/CharFilters.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <QBitmap>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QValidator>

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

// The controller's label filter on a label editor: every character the filter refuses leaves the text, whether typed
// or pasted, and the rest stays with the cursor where it was.
class TLabelFilterValidator : public QValidator {
public:
    TLabelFilterValidator(const Bo_ns::ICharFilter* Filter, QObject* Parent) : QValidator(Parent), FFilter(Filter) {}

    State validate(QString& Input, int& Position) const override {
        QString Kept;
        Kept.reserve(Input.size());
        int Cursor = Position;
        for (qsizetype Index = 0; Index < Input.size(); ++Index) {
            if (FFilter->IsValidChar(Input[Index].unicode(), Bo_ns::cfmAll))
                Kept += Input[Index];
            else if (Index < Position)
                --Cursor;
        }
        if (Kept.size() != Input.size()) {
            Input = Kept;
            Position = Cursor;
        }
        return Acceptable;
    }

private:
    const Bo_ns::ICharFilter* FFilter;
};

// Reports the left presses of the tree's viewport; the tree handles them as usual.
class TPressFilter : public QObject {
public:
    std::function<void(const QPoint& Point, const QPoint& Global)> OnPress;

protected:
    bool eventFilter(QObject*, QEvent* Event) override {
        if (Event->type() == QEvent::MouseButtonPress && OnPress) {
            auto* Mouse = static_cast<QMouseEvent*>(Event);
            if (Mouse->button() == Qt::LeftButton)
                OnPress(Mouse->position().toPoint(), Mouse->globalPosition().toPoint());
        }
        return false;
    }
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
        BindDrags(false);
        Tree->OnOwnerDrawText = nullptr;
        Tree->OnAfterCellPaint = nullptr;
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
    Tree->OnCanSelect = [this](TVTNode* Node) {
        const int32_t Row = RowOfNode(Node);
        return Row >= 0 && GetController() != nullptr && GetController()->IsObjectSelectable(Row);
    };
    // A row the controller draws itself: its text is not drawn by the view.
    // So is every cell of a controller that draws its cells' texts: the text, when the controller leaves it to the
    // view, is drawn after the cell (PaintCellText).
    Tree->OnOwnerDrawText = [this](TVTNode* Node, int32_t Column) {
        const int32_t Row = RowOfNode(Node);
        EC_ns::TECRowPaint Paint;
        if (Row >= 0 && GetController() != nullptr && GetController()->DrawsCellText())
            return true;
        return Column <= 0 && Row >= 0 && GetController() != nullptr &&
               GetController()->GetRowPaint(Row, GetController()->IsSelected(Row), Paint);
    };
    Tree->OnAfterCellPaint = [this](QPainter& Painter, TVTNode* Node, int32_t Column, const QRect& Cell) {
        PaintRow(Painter, Node, Column, Cell);
    };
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
    BindDrags(true);
}

void TVAQTreeVisualizer::BindDrags(bool On) {
    TVTFilterableStringTree* Tree = FTree.data();
    Basecontrol::TVAQDragManager& Manager = Basecontrol::TVAQDragManager::Instance();
    if (!On) {
        if (Tree != nullptr)
            Manager.RemoveHooks(Tree->viewport());
        // A drag this tree started carries the controller's drag object, which goes with the controller.
        if (FDragObject != nullptr && Manager.IsActive())
            Manager.CancelDrag();
        FDragObject = nullptr;
        FDragStarted = false;
        FPressFilter.reset();
        return;
    }
    if (Tree == nullptr)
        return;
    auto Filter = std::make_unique<TPressFilter>();
    Filter->OnPress = [this](const QPoint& Point, const QPoint& Global) { MousePressed(Point, Global); };
    Tree->viewport()->installEventFilter(Filter.get());
    // A row the controller lists when it is opened.
    QObject::connect(Tree, &QTreeView::expanded, Filter.get(),
                     [this](const QModelIndex& Index) { RowOpened(FTree.isNull() ? nullptr : FTree->NodeOf(Index)); });
    FPressFilter = std::move(Filter);
    Basecontrol::TVAQDragHooks Hooks;
    Hooks.Over = [this](const Basecontrol::TVAQDragData& Data, int32_t X, int32_t Y, Basecontrol::TDragState,
                        bool& Accept) { DragOver(Data, X, Y, Accept); };
    Hooks.Drop = [this](const Basecontrol::TVAQDragData& Data, int32_t X, int32_t Y) { DragDropped(Data, X, Y); };
    Hooks.Start = [this](const Basecontrol::TVAQDragData&) { DragStarted(); };
    Hooks.End = [this](QWidget* Target, int32_t, int32_t) { DragEnded(Target); };
    Manager.SetHooks(Tree->viewport(), std::move(Hooks));
}

int32_t TVAQTreeVisualizer::RowAt(const QPoint& ViewportPoint) const {
    return FTree.isNull() ? -1 : RowOfNode(FTree->NodeAt(ViewportPoint));
}

void TVAQTreeVisualizer::RowOpened(TVTNode* Node) {
    EC_ns::TVAQEditControllerBase* Controller = GetController();
    const int32_t Row = RowOfNode(Node);
    if (Controller != nullptr && !FShowing && Controller->CanExpandRow(Row))
        Controller->ExpandRow(Row);
}

EC_ns::TVAQEditCtrlDragObject* TVAQTreeVisualizer::TreeDragObject(const Basecontrol::TVAQDragData& Data) {
    // Data of another kind is refused, never cast.
    return Data.Kind == TreeDragKind ? static_cast<EC_ns::TVAQEditCtrlDragObject*>(Data.Object) : nullptr;
}

void TVAQTreeVisualizer::MousePressed(const QPoint& ViewportPoint, const QPoint& GlobalPoint) {
    EC_ns::TVAQEditControllerBase* Controller = GetController();
    Basecontrol::TVAQDragManager& Manager = Basecontrol::TVAQDragManager::Instance();
    if (Controller == nullptr || FTree.isNull() || Manager.IsActive() || RowAt(ViewportPoint) < 0)
        return;
    // The object is filled when the drag starts: the press selects the row first.
    EC_ns::TVAQEditCtrlDragObject* Drag =
        Controller->GetDragObject(EC_ns::ecaDragOut, GetViewControl(), EC_ns::edfDragStarted);
    if (Drag != nullptr && Manager.BeginDragAt(FTree->viewport(), {TreeDragKind, Drag}, false, 5, GlobalPoint))
        FDragObject = Drag;
}

void TVAQTreeVisualizer::DragStarted() {
    EC_ns::TVAQEditControllerBase* Controller = GetController();
    EC_ns::TVAQEditCtrlDragObject* Drag =
        Controller != nullptr ? Controller->GetDragObject(EC_ns::ecaDragOut, GetViewControl(), EC_ns::edfDragStarted)
                              : nullptr;
    if (Drag != nullptr && Drag == FDragObject && !Drag->GetDragSrcObjs().empty()) {
        Controller->PrepareDragObjects(Drag);
        if (Controller->IsActionEnabled(EC_ns::ecaDragOut, Drag)) {
            FDragStarted = true;
            return;
        }
    }
    // Rows that may not be dragged: the drag ends before it began.
    FDragObject = nullptr;
    Basecontrol::TVAQDragManager::Instance().CancelDrag();
}

void TVAQTreeVisualizer::DragOver(const Basecontrol::TVAQDragData& Data, int32_t X, int32_t Y, bool& Accept) {
    EC_ns::TVAQEditControllerBase* Controller = GetController();
    EC_ns::TVAQEditCtrlDragObject* Drag = TreeDragObject(Data);
    Accept = false;
    if (Controller == nullptr || Drag == nullptr)
        return;
    Drag->DropRow = RowAt(QPoint(X, Y));
    Drag->TargetControl = GetViewControl();
    Controller->InitDragObject(Drag);
    Accept = Drag->Accepted;
}

void TVAQTreeVisualizer::DragDropped(const Basecontrol::TVAQDragData& Data, int32_t X, int32_t Y) {
    EC_ns::TVAQEditControllerBase* Controller = GetController();
    EC_ns::TVAQEditCtrlDragObject* Drag = TreeDragObject(Data);
    if (Controller == nullptr || Drag == nullptr)
        return;
    Drag->DropRow = RowAt(QPoint(X, Y));
    Controller->DoDrop(Drag);
}

void TVAQTreeVisualizer::DragEnded(QWidget* Target) {
    // A press that never became a drag ends nothing.
    EC_ns::TVAQEditCtrlDragObject* Drag = FDragStarted ? FDragObject : nullptr;
    FDragObject = nullptr;
    FDragStarted = false;
    if (Drag != nullptr && GetController() != nullptr)
        GetController()->DoEndDrag(Drag, Target != nullptr);
}

std::vector<QPixmap> TVAQTreeVisualizer::PixmapsOf(EC_ns::IECImageSource& Source) {
    std::vector<QPixmap> Pixmaps;
    const int32_t Count = Source.GetImageCount();
    Pixmaps.reserve(size_t(std::max(0, Count)));
    for (int32_t Index = 0; Index < Count; ++Index) {
        const Platform::TBitmap* Bitmap = Source.GetImage(Index);
        if (Bitmap == nullptr || Bitmap->Empty()) {
            Pixmaps.emplace_back();
            continue;
        }
        QImage Image(Bitmap->Width(), Bitmap->Height(), QImage::Format_ARGB32);
        for (int32_t Y = 0; Y < Bitmap->Height(); ++Y)
            std::copy_n(Bitmap->ScanLine(Y), Bitmap->Width(), reinterpret_cast<QRgb*>(Image.scanLine(Y)));
        QPixmap Pixmap = QPixmap::fromImage(Image);
        if (Source.GetTransparentColor() != Platform::clNone)
            Pixmap.setMask(Pixmap.createMaskFromColor(ToQColor(Source.GetTransparentColor()), Qt::MaskInColor));
        Pixmaps.push_back(std::move(Pixmap));
    }
    return Pixmaps;
}

void TVAQTreeVisualizer::SyncPictures() {
    EC_ns::TVAQEditControllerBase* Controller = GetController();
    if (FTree.isNull() || Controller == nullptr)
        return;
    auto* Source = static_cast<EC_ns::IECImageSource*>(Controller->GetInterface(EC_ns::IECImageSource::PicturesID));
    if (Source == nullptr) {
        if (FSourcePictures) {
            FSourcePictures = false;
            FPictureStamp = ~uint64_t(0);
            FTree->SetImages(FLayoutPictures);
        }
        return;
    }
    if (FSourcePictures && Source->GetChangeStamp() == FPictureStamp)
        return;
    FSourcePictures = true;
    FPictureStamp = Source->GetChangeStamp();
    FTree->SetImages(PixmapsOf(*Source));
}

void TVAQTreeVisualizer::PaintCellText(QPainter& Painter, int32_t Row, int32_t Column, const QRect& Cell) {
    EC_ns::TVAQEditControllerBase* Controller = GetController();
    Bo_ns::IVAQEditObject* Object = Controller->GetObjectAt(Row);
    const UnicodeString Text = Controller->GetCellText(Object, std::max(0, Column));
    bool DefaultDraw = true;
    {
        Painter.save();
        Vaqpaint_ns::TVAQQtCanvas Canvas(Painter);
        const Platform::TRect Rect{Cell.left(), Cell.top(), Cell.left() + std::max(0, Cell.width()),
                                   Cell.top() + std::max(0, Cell.height())};
        Controller->DrawCellText(Object, Canvas, std::max(0, Column), Text, Rect, DefaultDraw);
        Painter.restore();
    }
    if (!DefaultDraw || Text.empty() || FTree.isNull())
        return;
    // The view's own drawing: the text right of the cell's picture, centred in the row.
    int32_t Left = Cell.left() + 2;
    const int32_t Picture = Controller->GetIndexHook(Object, std::max(0, Column));
    if (Picture >= 0 && size_t(Picture) < FTree->Images().size())
        Left += FTree->iconSize().width() + 4;
    Painter.setPen(FTree->palette().color(Controller->IsSelected(Row) ? QPalette::HighlightedText : QPalette::Text));
    Painter.setFont(FTree->font());
    const QRect Box(Left, Cell.top(), std::max(0, Cell.right() - Left), Cell.height());
    Painter.drawText(Box, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, Vaqforms_ns::ToQString(Text));
}

void TVAQTreeVisualizer::PaintRow(QPainter& Painter, TVTNode* Node, int32_t Column, const QRect& Cell) {
    EC_ns::TVAQEditControllerBase* Controller = GetController();
    const int32_t Row = RowOfNode(Node);
    EC_ns::TECRowPaint Paint;
    // A row the controller paints whole keeps its own painting; the other cells of a controller that draws its cells'
    // texts go through DrawCellText.
    const bool PaintsRow = Column <= 0 && Row >= 0 && Controller != nullptr &&
                           Controller->GetRowPaint(Row, Controller->IsSelected(Row), Paint);
    if (!PaintsRow && Row >= 0 && Controller != nullptr && Controller->DrawsCellText()) {
        PaintCellText(Painter, Row, Column, Cell);
        return;
    }
    if (!PaintsRow || FTree.isNull())
        return;
    // The lines stand right of the cell's picture, one text line apart from the top of the row.
    int32_t Left = Cell.left() + 2;
    const int32_t Picture = Controller->GetIndexHook(Controller->GetObjectAt(Row), 0);
    if (Picture >= 0 && size_t(Picture) < FTree->Images().size())
        Left += FTree->iconSize().width() + 4;
    const int32_t LineHeight = Painter.fontMetrics().height();
    Painter.setBrush(Qt::NoBrush);
    for (size_t Line = 0; Line < Paint.Lines.size(); ++Line) {
        const EC_ns::TECRowPaintLine& Each = Paint.Lines[Line];
        QFont Font = FTree->font();
        Font.setItalic(Each.Italic);
        Painter.setFont(Font);
        Painter.setPen(ToQColor(Each.Color));
        const QRect Box(Left, Cell.top() + int32_t(Line) * LineHeight, std::max(0, Cell.right() - Left), LineHeight);
        Painter.drawText(Box, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, Vaqforms_ns::ToQString(Each.Text));
    }
    if (Paint.IconIndex < 0)
        return;
    auto* Status = static_cast<EC_ns::IECImageSource*>(Controller->GetInterface(EC_ns::IECImageSource::StatusImagesID));
    if (Status == nullptr)
        return;
    if (Status->GetChangeStamp() != FStatusStamp) {
        FStatusStamp = Status->GetChangeStamp();
        FStatusPictures = PixmapsOf(*Status);
    }
    if (size_t(Paint.IconIndex) < FStatusPictures.size())
        Painter.drawPixmap(Left, Cell.top() + Paint.IconLine * LineHeight, FStatusPictures[size_t(Paint.IconIndex)]);
}

EC_ns::IVSTInplaceEdit* TVAQTreeVisualizer::InplaceEdit() const {
    EC_ns::TVAQEditControllerBase* Controller = GetController();
    return Controller != nullptr
               ? static_cast<EC_ns::IVSTInplaceEdit*>(Controller->GetInterface(EC_ns::IVSTInplaceEdit::InterfaceID))
               : nullptr;
}

std::shared_ptr<IVTEditLink> TVAQTreeVisualizer::CreateEditor(TVTNode* Node, int32_t Column) {
    const int32_t Row = RowOfNode(Node);
    if (FTree.isNull() || !FEditable || Row < 0 || GetController() == nullptr)
        return nullptr;
    EC_ns::IVSTInplaceEdit* Edit = InplaceEdit();
    if (Edit == nullptr) {
        auto* Line = new QLineEdit(Vaqforms_ns::ToQString(FTree->CellText(Node, Column)));
        if (const Bo_ns::ICharFilter* Filter = GetController()->GetLabelFilter())
            Line->setValidator(new TLabelFilterValidator(Filter, Line));
        return std::make_shared<TCustomEditLink>(Line);
    }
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
    if (Bo_ns::IsSameClassID(InterfaceID, EC_ns::IVAQTreeViewEditor::InterfaceID))
        return static_cast<EC_ns::IVAQTreeViewEditor*>(this);
    return nullptr;
}

bool TVAQTreeVisualizer::EditCell(int32_t Row, int32_t Column) {
    TVTNode* Node = NodeOfRow(Row);
    return !FTree.isNull() && Node != nullptr && FTree->EditNode(Node, Column);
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
    // The controller's own pictures, when it makes them, stand in for the layout's while it does.
    FLayoutPictures = std::move(Pictures);
    if (!FSourcePictures)
        Tree->SetImages(FLayoutPictures);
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
    SyncPictures();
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
        // A row whose children are listed when it is opened shows that it can be.
        if (GetController()->CanExpandRow(static_cast<int32_t>(Row)))
            Tree->Nodes().SetState(Node, nsHasChildren, true);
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
