// The tree edit link: preparing, beginning, ending and cancelling an in-place edit of a cell, and its keys.
#include "Components/Controls/Qt/VAQTree/VTEditors.h"

#include "VAQUtil/VAQInfoFormatter.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSpinBox>

namespace Vaqtree_ns {

namespace {

// Set while the edit ends or is cancelled, also when that fails part way.
struct TStopping {
    bool& Flag;
    explicit TStopping(bool& F) : Flag(F) { Flag = true; }
    ~TStopping() { Flag = false; }
    TStopping(const TStopping&) = delete;
    TStopping& operator=(const TStopping&) = delete;
};

} // namespace

QString ControlText(const QWidget* Control) {
    if (const auto* Edit = qobject_cast<const QLineEdit*>(Control))
        return Edit->text();
    if (const auto* Combo = qobject_cast<const QComboBox*>(Control))
        return Combo->currentText();
    if (const auto* Spin = qobject_cast<const QAbstractSpinBox*>(Control))
        return Spin->text();
    return {};
}

TCustomEditLink::TCustomEditLink(QWidget* Control) : FEdit(Control) {}

TCustomEditLink::~TCustomEditLink() {
    // The tree deletes the control once it handles the release; the message names a control it was handed.
    if (FEdit && FTree)
        ::PostMessage(FTree->MessageWindow(), VT_WM_RELEASE_EDIT_CONTROL, reinterpret_cast<WPARAM>(FEdit.data()), 0);
}

bool TCustomEditLink::PrepareEdit(TVAQStringTree* Tree, TVTNode* Node, int32_t Column) {
    if (FStopping)
        return false;
    auto* Filterable = dynamic_cast<TVTFilterableStringTree*>(Tree);
    if (Filterable == nullptr) {
        Vaqinfo_ns::InfoFormatter().Output(Vaqinfo_ns::VAQ_CAT_GUI | Vaqinfo_ns::VAQ_LVL_ERROR,
                                           u"TCustomEditLink::PrepareEdit: the tree is not a filterable string tree");
        return false;
    }
    FTree = Filterable;
    FNode = Node;
    FColumn = Column;
    QWidget* Control = FEdit.data();
    if (Control == nullptr)
        return false;
    Control->installEventFilter(this);
    FOldEditText = ControlText(Control);
    Control->setParent(Filterable->viewport());
    Control->setGeometry(Filterable->CellRect(Node, Column));
    Filterable->AdoptEditControl(Control);
    const UnicodeString Cell = Filterable->CellText(Node, Column);
    const QString CellText = QString::fromUtf16(Cell.data(), static_cast<qsizetype>(Cell.size()));
    if (auto* Combo = qobject_cast<QComboBox*>(Control)) {
        Combo->setCurrentIndex(Combo->findText(CellText, Qt::MatchExactly));
        QObject::connect(Combo, &QComboBox::activated, this, [this] {
            if (FTree)
                FTree->EndEditNode();
        });
    } else if (auto* Spin = qobject_cast<QSpinBox*>(Control)) {
        bool Number = false;
        const int Value = CellText.trimmed().toInt(&Number);
        Spin->setValue(Number ? Value : 0);
    }
    return true;
}

bool TCustomEditLink::BeginEdit() {
    if (FStopping)
        return false;
    if (QWidget* Control = FEdit.data()) {
        Control->show();
        Control->setFocus();
        Control->update();
        if (auto* Combo = qobject_cast<QComboBox*>(Control))
            Combo->showPopup();
    }
    return true;
}

bool TCustomEditLink::IsEditChanged() const {
    return ControlText(FEdit.data()) != FOldEditText;
}

bool TCustomEditLink::EndEdit() {
    if (FStopping)
        return false;
    const TStopping Stopping(FStopping);
    QWidget* Control = FEdit.data();
    if (Control != nullptr && FTree && IsEditChanged()) {
        QString Text = ControlText(Control);
        if (auto* Spin = qobject_cast<QSpinBox*>(Control))
            Text = QString::number(Spin->value());
        FTree->SetCellText(FNode, FColumn,
                           UnicodeString(std::u16string(reinterpret_cast<const char16_t*>(Text.utf16()),
                                                        static_cast<size_t>(Text.size()))));
        if (FTree && FTree->OnEditChanged)
            FTree->OnEditChanged(FTree.data(), FNode, FColumn, Control);
    }
    if (FEdit)
        FEdit->hide();
    if (FTree)
        FTree->EndEditNode();
    return true;
}

bool TCustomEditLink::CancelEdit() {
    if (FStopping)
        return false;
    const TStopping Stopping(FStopping);
    if (FEdit)
        FEdit->hide();
    if (FTree)
        FTree->CancelEditNode();
    return true;
}

QRect TCustomEditLink::GetBounds() const {
    return FEdit ? FEdit->geometry() : QRect();
}

void TCustomEditLink::SetBounds(const QRect& Bounds) {
    if (!FEdit)
        return;
    QRect Placed = Bounds;
    if (FTree) {
        const QRect Column = FTree->CellRect(FNode, FColumn);
        Placed.setLeft(Column.left());
        Placed.setRight(Column.right());
    }
    FEdit->setGeometry(Placed);
}

void TCustomEditLink::ProcessMessage(QKeyEvent* Event) {
    if (FEdit && Event != nullptr)
        QCoreApplication::sendEvent(FEdit.data(), Event);
}

bool TCustomEditLink::eventFilter(QObject* Watched, QEvent* Event) {
    if (Watched == FEdit.data() && Event->type() == QEvent::KeyPress)
        return EditKeyDown(static_cast<QKeyEvent*>(Event));
    return QObject::eventFilter(Watched, Event);
}

bool TCustomEditLink::EditKeyDown(QKeyEvent* Event) {
    if (!FTree)
        return false;
    switch (Event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        FTree->EndEditNode();
        return true;
    case Qt::Key_Escape:
        FTree->CancelEditNode();
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down: {
        const bool Plain = (Event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == 0;
        auto* Combo = qobject_cast<QComboBox*>(FEdit.data());
        const bool ListOpen = Combo != nullptr && Combo->view() != nullptr && Combo->view()->isVisible();
        if (!Plain || ListOpen)
            return false;
        QCoreApplication::postEvent(FTree.data(), new QKeyEvent(QEvent::KeyPress, Event->key(), Qt::NoModifier));
        return true;
    }
    default:
        return false;
    }
}

} // namespace Vaqtree_ns
