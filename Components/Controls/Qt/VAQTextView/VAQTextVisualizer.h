// TVAQTextVisualizer: a controller's texts (its IVAQEC_Text) shown in plain-text edits, one per tag, the edit of tag 0
// handing each change back to the controller, and the view-control wrapper of the edits it is registered for.
#pragma once

#include "VAQPXLogic/Framework/Visualizer.h"

#include <QMetaObject>
#include <QPlainTextEdit>
#include <QPointer>

#include <cstdint>
#include <vector>

namespace Vaqtextview_ns {

// The edits of one text view, each with its tag: the index of the controller's text it shows. The edit of tag 0 edits
// that text; the others show theirs read-only.
class TVAQTextViewControl : public EC_ns::TVAQViewControl {
public:
    struct TEdit {
        QPointer<QPlainTextEdit> Edit;
        int32_t Tag = 0;
    };
    TVAQTextViewControl() = default;
    TVAQTextViewControl(QPlainTextEdit* Edit, int32_t Tag) { AddEdit(Edit, Tag); }
    // Set before the controller gets the control: the visualizer binds the edits it finds when it is made.
    void AddEdit(QPlainTextEdit* Edit, int32_t Tag) { FEdits.push_back({Edit, Tag}); }
    const std::vector<TEdit>& Edits() const noexcept { return FEdits; }

private:
    std::vector<TEdit> FEdits;
};

// Shows the controller's text of each edit's tag when it is made and on every refresh; a change the user makes in the
// edit of tag 0 goes to the controller's SetText. A controller without the text interface leaves the edits alone.
class TVAQTextVisualizer : public EC_ns::TVisualizerBase {
public:
    TVAQTextVisualizer(EC_ns::TVAQEditControllerBase* Controller, TVAQTextViewControl* Control);
    ~TVAQTextVisualizer() override;

protected:
    void DoEndUpdateView() override;

private:
    struct TBound {
        QPointer<QPlainTextEdit> Edit;
        int32_t Tag;
        bool Known;
        // The text last shown or handed over: a refresh writes the edit only when the controller's text differs
        // from it, so the cursor and the edit's undo stay while the user types.
        UnicodeString Shown;
        QMetaObject::Connection Changed;
    };
    void Refresh();
    void EditChanged(size_t Index);
    EC_ns::IVAQEC_Text* Texts() const;

    std::vector<TBound> FBound;
    bool FShowing = false;
};

// Registers the visualizer for the text view's wrapper (at the window layer's start), or withdraws it.
void RegisterTextVisualizer(bool Register);

} // namespace Vaqtextview_ns
