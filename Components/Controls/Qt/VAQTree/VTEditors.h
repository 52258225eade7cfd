// TCustomEditLink: any control as the in-place editor of a cell of the filterable string tree: placed over the
// cell, the new text written back when it changed, Enter, Escape and the arrow keys routed between control and tree.
#pragma once

#include "Components/Controls/Qt/VAQTree/VTFilterableStringTree.h"

#include <QObject>
#include <QPointer>

namespace Vaqtree_ns {

class TCustomEditLink : public QObject, public IVTEditLink {
public:
    // The link edits with the control (it goes to the tree, which deletes it after the link).
    explicit TCustomEditLink(QWidget* Control);
    ~TCustomEditLink() override;

    bool PrepareEdit(TVAQStringTree* Tree, TVTNode* Node, int32_t Column) override;
    bool BeginEdit() override;
    bool EndEdit() override;
    bool CancelEdit() override;
    QRect GetBounds() const override;
    void SetBounds(const QRect& Bounds) override;
    void ProcessMessage(QKeyEvent* Event) override;

    QWidget* Control() const { return FEdit.data(); }

protected:
    // The control's key-down handler: whether the key was consumed.
    virtual bool EditKeyDown(QKeyEvent* Event);
    virtual bool IsEditChanged() const;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    QPointer<QWidget> FEdit;
    QPointer<TVTFilterableStringTree> FTree;
    TVTNode* FNode = nullptr;
    int32_t FColumn = -1;
    QString FOldEditText;
    bool FStopping = false;
};

// The text a control shows (edit, combo box, spin box; empty for others).
QString ControlText(const QWidget* Control);

} // namespace Vaqtree_ns
