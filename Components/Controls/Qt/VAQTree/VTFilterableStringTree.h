// TVTFilterableStringTree: the string tree every list of the program uses, with the incremental text filter (a
// search panel at its bottom or an edit of the form), filter slots, the selected text's colours and the search keys.
#pragma once

#include "Components/Controls/Core/VAQTree/VTTextFilter.h"
#include "Components/Controls/Qt/VAQTree/VAQStringTree.h"
#include "Platform/Graphics.h"

#include <QLineEdit>
#include <QPointer>

#include <array>

class QFrame;
class QLabel;
class QToolButton;

namespace Vaqtree_ns {

class TVTFilterableStringTree;

// The edit of the search panel: Escape does not reach the default handling after its own.
class TVTSearchEdit : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    void keyPressEvent(QKeyEvent* Event) override;
};

// The tree's text colours by index: 0 selected text with focus, 1 selected text without, 2 the search edit's colour,
// 3 the contrast colour of 2, 4 the search text, 5 the mark of a colour not remembered.
class TVTAdditionalColors {
public:
    explicit TVTAdditionalColors(TVTFilterableStringTree* Owner);
    Platform::TColor Color(size_t Index) const { return Index < FColors.size() ? FColors[Index] : 0; }
    void SetColor(size_t Index, Platform::TColor Value);
    // Copies the colours of another set.
    void Assign(const TVTAdditionalColors& Source);

    Platform::TColor FocusedSelectionTextColor() const { return FColors[0]; }
    Platform::TColor UnFocusedSelectionTextColor() const { return FColors[1]; }
    Platform::TColor DefaultSearchEditColor() const { return FColors[2]; }
    Platform::TColor SearchTextColor() const { return FColors[4]; }

private:
    TVTFilterableStringTree* FOwner;
    std::array<Platform::TColor, 6> FColors;
};

// A Platform colour as Qt's.
QColor ToQColor(Platform::TColor Color);

class TVTFilterableStringTree : public TVAQStringTree {
public:
    explicit TVTFilterableStringTree(QWidget* Parent = nullptr, size_t DataSize = 0);
    ~TVTFilterableStringTree() override;

    // ---- events
    std::function<void(TVTNode* Node, int32_t Column, bool& Allowed)> OnTextFilter;
    std::function<void(TVTNode* Node, int32_t Column, TVTTextType Type, UnicodeString& Text)>
        OnGetUserdefinedTextFilter;
    std::function<void(TVTNode* Node, bool& Allowed)> OnNodeFilter;
    std::function<void(TVTFilterableStringTree* Tree, TVTNode* Node, int32_t Column, QWidget* Editor)> OnEditChanged;
    std::function<void(bool& Allowed)> OnPaintAllowed;

    // ---- filter
    // Filters the visible nodes (all with WithHiddenNodes) by the active filter text.
    void ApplyTextFilter(bool WithHiddenNodes = false);
    UnicodeString TextFilter() const { return FTexts.Text(); }
    void SetTextFilter(const UnicodeString& Text);
    uint8_t IdxActiveFT() const noexcept { return FTexts.Active(); }
    void SetIdxActiveFT(uint8_t Slot);
    uint32_t FilterStartDelay() const noexcept { return FFilterStartDelay; }
    void SetFilterStartDelay(uint32_t Milliseconds) noexcept { FFilterStartDelay = Milliseconds; }
    bool IsProcessFiltering() const noexcept { return Nodes().Filtering; }

    // ---- search mode and edits
    bool IsSearchModeActive() const noexcept { return FSearchMode; }
    void EnterSearchMode();
    // Leaves search mode, clears the search text and shows every node again.
    bool StopSearchMode();
    bool IsInternalEditVisible() const noexcept { return FShowInternalEdit; }
    void SetInternalEditVisible(bool On);
    QLineEdit* SearchEdit() const { return FExternalSearchEdit.data(); }
    // An edit of the form used instead of the panel (null: the panel again).
    void SetSearchEdit(QLineEdit* Edit);
    // The search panel and its controls, made on the first ask.
    QLineEdit* InternalSearchEdit() const;
    QFrame* SearchPanel() const;
    QToolButton* CloseButton() const;

    // ---- nodes and colours
    // Selects and focuses the node; without one the first selected node again.
    void SelectNode(TVTNode* Node);
    TVTAdditionalColors& AdditionalColor() noexcept { return FAdditionalColors; }
    void SetAdditionalColor(const TVTAdditionalColors& Colors) { FAdditionalColors.Assign(Colors); }

    bool PaintAllowed() override;

protected:
    void keyPressEvent(QKeyEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    LRESULT WindowProc(UINT Msg, WPARAM WParam, LPARAM LParam) override;
    void Updating(bool Begin) override;
    QColor CellTextColor(TVTNode* Node, int32_t Column, const QColor& Default) const override;

private:
    QLineEdit* EditInUse() const;
    void LeaveSearchModeQuietly();
    void RestartTimer(uint32_t Milliseconds);
    void StopTimer();
    // Makes the search panel, hidden, when it is not made yet: most trees never show it.
    void MakePanel();
    void PlacePanel();
    void LayoutPanel();
    void ShowPanel(bool Show);
    void FocusEdit(QLineEdit* Edit);
    void InternalEditChanged(const QString& Text);
    void ExternalEditChanged(const QString& Text);
    void BindExternal(QLineEdit* Edit, bool Bind);

    QFrame* FSearchPanel = nullptr;
    TVTSearchEdit* FSearchEdit = nullptr;
    QLabel* FSearchLabel = nullptr;
    QToolButton* FBtnClose = nullptr;
    QPointer<QLineEdit> FExternalSearchEdit;
    QPointer<QObject> FExternalObject;
    QMetaObject::Connection FExternalChange;
    QMetaObject::Connection FExternalGone;
    // The external edit's own colour while it holds text (the mark colour: not remembered).
    QColor FExternalOwnColor;
    bool FExternalColorKept = false;
    TVTAdditionalColors FAdditionalColors;
    bool FShowInternalEdit = true;
    bool FSearchMode = false;
    uint32_t FFilterStartDelay = 500;
    TVTFilterTexts FTexts;
};

} // namespace Vaqtree_ns
