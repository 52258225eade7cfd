// The text visualizer: a controller's texts in plain-text edits by tag, the edited one handed back on each change,
// and its registration.
#include "Components/Controls/Qt/VAQTextView/VAQTextVisualizer.h"

#include "Components/Controls/Qt/Forms/VAQQtText.h"
#include "Platform/Messages.h"
#include "VAQPXLogic/Framework/EditControllerBase.h"

#include <exception>

namespace Vaqtextview_ns {

TVAQTextVisualizer::TVAQTextVisualizer(EC_ns::TVAQEditControllerBase* Controller, TVAQTextViewControl* Control)
    : TVisualizerBase(Controller, Control) {
    if (Control == nullptr)
        return;
    FBound.reserve(Control->Edits().size());
    for (const TVAQTextViewControl::TEdit& Each : Control->Edits())
        if (Each.Edit != nullptr)
            FBound.push_back({Each.Edit, Each.Tag, false, UnicodeString(), {}});
    for (size_t Index = 0; Index < FBound.size(); ++Index) {
        QPlainTextEdit* Edit = FBound[Index].Edit.data();
        Edit->setReadOnly(FBound[Index].Tag != 0);
        if (FBound[Index].Tag == 0)
            FBound[Index].Changed =
                QObject::connect(Edit, &QPlainTextEdit::textChanged, Edit, [this, Index] { EditChanged(Index); });
    }
    Refresh();
}

TVAQTextVisualizer::~TVAQTextVisualizer() {
    for (TBound& Each : FBound)
        QObject::disconnect(Each.Changed);
}

EC_ns::IVAQEC_Text* TVAQTextVisualizer::Texts() const {
    EC_ns::TVAQEditControllerBase* Controller = GetController();
    return Controller != nullptr
               ? static_cast<EC_ns::IVAQEC_Text*>(Controller->GetInterface(EC_ns::IVAQEC_Text::InterfaceID))
               : nullptr;
}

void TVAQTextVisualizer::DoEndUpdateView() {
    Refresh();
}

void TVAQTextVisualizer::Refresh() {
    EC_ns::IVAQEC_Text* Text = Texts();
    if (Text == nullptr || FShowing)
        return;
    for (TBound& Each : FBound) {
        QPlainTextEdit* Edit = Each.Edit.data();
        if (Edit == nullptr)
            continue;
        UnicodeString Wanted = Text->GetText(Each.Tag);
        if (Each.Known && Wanted == Each.Shown)
            continue;
        // Shown without telling the controller back.
        FShowing = true;
        Edit->setPlainText(Vaqforms_ns::ToQString(Wanted));
        FShowing = false;
        Each.Shown = std::move(Wanted);
        Each.Known = true;
    }
}

void TVAQTextVisualizer::EditChanged(size_t Index) {
    EC_ns::IVAQEC_Text* Text = Texts();
    if (FShowing || Text == nullptr || Index >= FBound.size() || FBound[Index].Edit == nullptr)
        return;
    TBound& Each = FBound[Index];
    Each.Shown = Vaqforms_ns::FromQString(Each.Edit->toPlainText());
    Each.Known = true;
    FShowing = true;
    try {
        Text->SetText(Each.Shown, Each.Tag);
    } catch (...) {
        // A failure never crosses Qt's event handling: it goes to the program's handler from the main-thread queue.
        const std::exception_ptr Error = std::current_exception();
        Platform::QueueToMainThread([Error] { std::rethrow_exception(Error); });
    }
    FShowing = false;
}

void RegisterTextVisualizer(bool Register) {
    if (!Register) {
        EC_ns::UnregisterVisualizerCreator(typeid(TVAQTextViewControl));
        return;
    }
    EC_ns::RegisterVisualizerCreator(
        typeid(TVAQTextViewControl),
        [](EC_ns::TVAQEditControllerBase* Controller, EC_ns::TVAQViewControl* Control) -> EC_ns::TVisualizerBase* {
            auto* Texts = dynamic_cast<TVAQTextViewControl*>(Control);
            return Texts != nullptr ? new TVAQTextVisualizer(Controller, Texts) : nullptr;
        });
}

} // namespace Vaqtextview_ns
