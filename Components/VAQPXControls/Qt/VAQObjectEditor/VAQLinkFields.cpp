#include "Components/VAQPXControls/Qt/VAQObjectEditor/VAQLinkFields.h"

#include "Components/Controls/Core/BaseControl/VAQDragTracker.h"
#include "Components/Controls/Qt/BaseControl/VAQDragManager.h"
#include "Components/Controls/Qt/Forms/VAQQtText.h"
#include "Components/Controls/VAQObjectEditor/Qt/VAQPXControlsCommon.h"
#include "Platform/Graphics.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQData/Values/CharFilters.h"
#include "VAQPXData/Ids/AudioID.h"
#include "VAQPXData/Ids/LogicID.h"
#include "VAQPXData/Ids/PotID.h"
#include "VAQPXData/Ids/StreamNameID.h"
#include "VAQPXData/Logic/LogicSourcePattern.h"
#include "VAQPXLogic/Framework/ECDragObject.h"

#include <QKeyEvent>

namespace Vaqobjecteditor_ns {

Bo_ns::IVAQEditObject* LinkSingleDraggedObject(const Basecontrol::TVAQDragData& Data,
                                               EC_ns::TVAQEditCtrlDragObject** DragObject) {
    if (Data.Kind != Basecontrol::dkEditCtrlDragObject || !Data.Object)
        return nullptr;
    auto* drag = static_cast<EC_ns::TVAQEditCtrlDragObject*>(Data.Object);
    if (DragObject)
        *DragObject = drag;
    Bo_ns::TObjectsList& sources = drag->GetDragSrcObjs();
    if (sources.size() != 1)
        return nullptr;
    return sources[0].GetEditObject();
}

// ---- TVAQLinkFieldBase ----

TVAQLinkFieldBase::TVAQLinkFieldBase(QWidget* Parent) : QLineEdit(Parent) {
    setReadOnly(true);
    setFocusPolicy(Qt::ClickFocus);
    setText(Vaqforms_ns::ToQString(LinkNotAssignedText));
    setFrame(false);
    MakeFlat(this);
    Basecontrol::TVAQDragHooks hooks;
    hooks.Over = [this](const Basecontrol::TVAQDragData& Data, int32_t, int32_t, Basecontrol::TDragState,
                        bool& Accept) { DragOver(Data, Accept); };
    hooks.Drop = [this](const Basecontrol::TVAQDragData& Data, int32_t, int32_t) { DragDrop(Data); };
    Basecontrol::TVAQDragManager::Instance().SetHooks(this, std::move(hooks));
}

TVAQLinkFieldBase::~TVAQLinkFieldBase() {
    Basecontrol::TVAQDragManager::Instance().RemoveHooks(this);
}

void TVAQLinkFieldBase::Loaded() {
    MakeFlat(this);
}

// ---- TVAQLogicLink ----

TVAQLogicLink::TVAQLogicLink(QWidget* Parent)
    : TVAQLinkFieldBase(Parent),
      FLogicID(std::make_unique<Pxd_ns::TLogicID>(0u, 0u)),
      FReceivedID(std::make_unique<Pxd_ns::TLogicID>(0u, 0u)) {}

TVAQLogicLink::~TVAQLogicLink() = default;

void TVAQLogicLink::SetLogicID(const Pxd_ns::TLogicID* ID) {
    FLogicID = ID ? std::make_unique<Pxd_ns::TLogicID>(*ID) : std::make_unique<Pxd_ns::TLogicID>(0u, 0u);
    FShowsEmpty = ID == nullptr;
    UpdateText();
}

void TVAQLogicLink::AssignLogicID(const Pxd_ns::TLogicID* ID, bool Notify) {
    if (ID && (Notify || FLogicID->GetValue() != ID->GetValue())) {
        FReceivedID = std::make_unique<Pxd_ns::TLogicID>(*ID);
        if (!FShowsEmpty && Notify && OnIDChange) {
            OnIDChange(this);
            // The received id is only valid while the owner hears of it.
            FReceivedID = std::make_unique<Pxd_ns::TLogicID>(0u, 0u);
        }
        UpdateText();
    }
    if (FLogicFrame)
        FLogicFrame->LinkFieldAssigned(this);
}

void TVAQLogicLink::UpdateText() {
    Pxd_ns::IBaseDevice* owner = FLogicID->GetOwnerDevice();
    Pxd_ns::IBaseDevice* source = FLogicID->GetDevice();
    const bool withDevice = owner != nullptr && source != nullptr && owner != source;
    setText(Vaqforms_ns::ToQString(FLogicID->GetText(withDevice, false, nullptr)));
}

void TVAQLogicLink::DragOver(const Basecontrol::TVAQDragData& Data, bool& Accept) {
    Accept = false;
    auto* dragged = dynamic_cast<Pxd_ns::TLogicID*>(LinkSingleDraggedObject(Data));
    if (!dragged)
        return;
    const Pxd_ns::TLogicSourcePattern pattern(dragged);
    Accept = Pxd_ns::MatchPattern(pattern, Pxd_ns::BuildAcceptSpec(FLogicID.get(), false));
}

void TVAQLogicLink::DragDrop(const Basecontrol::TVAQDragData& Data) {
    if (auto* dragged = dynamic_cast<Pxd_ns::TLogicID*>(LinkSingleDraggedObject(Data)))
        AssignLogicID(dragged, true);
}

// ---- TVAQPotLink ----

TVAQPotLink::TVAQPotLink(QWidget* Parent)
    : TVAQLinkFieldBase(Parent),
      FPotID(std::make_unique<Pxd_ns::TPotID>(0u)),
      FReceivedID(std::make_unique<Pxd_ns::TPotID>(0u)) {}

TVAQPotLink::~TVAQPotLink() = default;

void TVAQPotLink::SetPotID(const Pxd_ns::TPotID* ID) {
    FPotID = ID ? std::make_unique<Pxd_ns::TPotID>(*ID) : std::make_unique<Pxd_ns::TPotID>(0u);
    UpdateText();
}

void TVAQPotLink::AssignPotID(const Pxd_ns::TPotID* ID, bool Notify) {
    if (!ID || (!Notify && FPotID->GetValue() == ID->GetValue()))
        return;
    FReceivedID = std::make_unique<Pxd_ns::TPotID>(*ID);
    if (Notify && OnIDChange)
        OnIDChange(this);
    // The received id is only valid while the owner hears of it.
    FReceivedID = std::make_unique<Pxd_ns::TPotID>(0u);
    UpdateText();
}

void TVAQPotLink::SetShowStereo(bool Value) {
    FShowStereo = Value;
    UpdateText();
}

void TVAQPotLink::SetShowDevice(bool Value) {
    FShowDevice = Value;
    UpdateText();
}

void TVAQPotLink::UpdateText() {
    // A pot whose provider is gone no longer names a pot: the field shows it as unassigned.
    if (FPotID->IsSet() && !FPotID->HasProvider())
        FPotID->TakeValue(0);
    setText(FPotID->IsSet() ? Vaqforms_ns::ToQString(FPotID->GetText(FShowStereo, FShowDevice))
                            : Vaqforms_ns::ToQString(LinkNotAssignedText));
}

void TVAQPotLink::DragOver(const Basecontrol::TVAQDragData& Data, bool& Accept) {
    auto* dragged = dynamic_cast<Pxd_ns::TPotID*>(LinkSingleDraggedObject(Data));
    Accept = dragged != nullptr && FPotID->IsAcceptedPotID(dragged);
}

void TVAQPotLink::DragDrop(const Basecontrol::TVAQDragData& Data) {
    EC_ns::TVAQEditCtrlDragObject* drag = nullptr;
    auto* dragged = dynamic_cast<Pxd_ns::TPotID*>(LinkSingleDraggedObject(Data, &drag));
    if (!dragged)
        return;
    // Clearing the drag object releases its objects: the field works on its own copy.
    const Pxd_ns::TPotID copy(*dragged);
    drag->ClearDragSrcObjs();
    drag->ClearDragHitObjs();
    AssignPotID(&copy, true);
}

// ---- TVAQAudioLink ----

TVAQAudioLink::TVAQAudioLink(QWidget* Parent)
    : TVAQLinkFieldBase(Parent),
      FAudioID(std::make_unique<Pxd_ns::TAudioID>(0u, 0u)),
      FReceivedID(std::make_unique<Pxd_ns::TAudioID>(0u, 0u)) {
    SetBackground(Platform::clBtnFace);
    QObject::connect(this, &QLineEdit::textEdited, this, [this] {
        if (FModified)
            MarkModified();
    });
}

TVAQAudioLink::~TVAQAudioLink() = default;

void TVAQAudioLink::SetLink(Pxd_ns::IAudioID* Link) {
    auto* audio = dynamic_cast<Pxd_ns::TAudioID*>(Link);
    auto* stream = dynamic_cast<Pxd_ns::TStreamNameID*>(Link);
    FAudioID = audio ? std::make_unique<Pxd_ns::TAudioID>(*audio) : std::make_unique<Pxd_ns::TAudioID>(0u, 0u);
    FReceivedID = std::make_unique<Pxd_ns::TAudioID>(0u, 0u);
    FHasSource = false;
    FModified = false;
    FStreamName = stream != nullptr;
    FStreamText = stream ? stream->GetStreamText() : UnicodeString();
    FValidator = stream ? stream->GetFilter() : nullptr;
    setReadOnly(!FStreamName);
    setFocusPolicy(FStreamName ? Qt::StrongFocus : Qt::ClickFocus);
    if (!FStreamName) {
        FLongText = false;
        FTextOption = 0;
    }
    SetBackground(FStreamName ? Platform::clWindow : Platform::clBtnFace);
    UpdateText();
}

void TVAQAudioLink::SetSource(Pxd_ns::IAudioID* ID, bool Dropped) {
    auto* audio = dynamic_cast<Pxd_ns::TAudioID*>(ID);
    if (audio && (Dropped || audio->GetValue() != FAudioID->GetValue())) {
        FReceivedID = std::make_unique<Pxd_ns::TAudioID>(*audio);
        FHasSource = true;
        if (Dropped) {
            if (OnIDChange)
                OnIDChange(this);
            if (FAudioIDChange)
                FAudioIDChange(this, FReceivedID.get());
        }
        // The text change is told once, also when the shown text stays the same.
        if (!UpdateText() && OnTextChange)
            OnTextChange(this);
    }
    // A picker that went away is no longer the process's: it is not called.
    if (FPicker && FPicker == EC_ns::GetAudioPickerFrame())
        FPicker->SetLinkField(this);
}

void TVAQAudioLink::SetTextOption(uint32_t Value) {
    FTextOption = Value;
    UpdateText();
}

void TVAQAudioLink::SetLongText(bool Value) {
    FLongText = Value;
    UpdateText();
}

void TVAQAudioLink::SetShowDevice(bool Value) {
    SetTextOption(Value ? FTextOption | TextOptionDevice : FTextOption & ~TextOptionDevice);
}

void TVAQAudioLink::SetShowStereo(bool Value) {
    SetTextOption(Value ? FTextOption | TextOptionStereo : FTextOption & ~TextOptionStereo);
}

bool TVAQAudioLink::UpdateText() {
    if (FStreamName) {
        setText(Vaqforms_ns::ToQString(FStreamText));
        return false;
    }
    Pxd_ns::TAudioID* shown = FHasSource ? FReceivedID.get() : FAudioID.get();
    const bool device = (FTextOption & TextOptionDevice) != 0;
    const bool stereo = (FTextOption & TextOptionStereo) != 0;
    QString text;
    if (shown->GetValue() == 0)
        text = Vaqforms_ns::ToQString(LinkNotAssignedText);
    else if (!FLongText)
        text = Vaqforms_ns::ToQString(shown->GetText(true, !stereo, device, false));
    else
        text = Vaqforms_ns::ToQString(shown->GetText(true, true, device, true));
    if (text == this->text())
        return false;
    setText(text);
    if (OnTextChange)
        OnTextChange(this);
    return true;
}

void TVAQAudioLink::DragOver(const Basecontrol::TVAQDragData& Data, bool& Accept) {
    auto* dragged = dynamic_cast<Pxd_ns::TAudioID*>(LinkSingleDraggedObject(Data));
    Accept = dragged != nullptr && FAudioID->IsAcceptedHere(dragged);
}

void TVAQAudioLink::DragDrop(const Basecontrol::TVAQDragData& Data) {
    if (auto* dragged = dynamic_cast<Pxd_ns::TAudioID*>(LinkSingleDraggedObject(Data))) {
        // The drag object may let go of its sources meanwhile: the field works on its own copy.
        Pxd_ns::TAudioID copy(*dragged);
        SetSource(&copy, true);
    }
}

void TVAQAudioLink::keyPressEvent(QKeyEvent* Event) {
    if (!FStreamName || isReadOnly()) {
        TVAQLinkFieldBase::keyPressEvent(Event);
        return;
    }
    const int key = Event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        ApplyText();
        return;
    }
    if (key == Qt::Key_Backspace || key == Qt::Key_Escape || key == Qt::Key_Delete) {
        MarkModified();
        if (key != Qt::Key_Escape)
            TVAQLinkFieldBase::keyPressEvent(Event);
        return;
    }
    if (Event->modifiers() & Qt::ControlModifier) {
        if (key == Qt::Key_V) {
            TVAQLinkFieldBase::keyPressEvent(Event);
            if (FValidator && !FValidator->IsValidText(text().toStdU16String(), Bo_ns::cfmAll))
                clear();
            MarkModified();
            return;
        }
        if (key == Qt::Key_X) {
            TVAQLinkFieldBase::keyPressEvent(Event);
            MarkModified();
            return;
        }
        if (key == Qt::Key_C) {
            TVAQLinkFieldBase::keyPressEvent(Event);
            return;
        }
    }
    const QString typed = Event->text();
    if (typed.isEmpty()) {
        TVAQLinkFieldBase::keyPressEvent(Event);
        return;
    }
    for (const QChar character : typed)
        if (FValidator && !FValidator->IsValidChar(character.unicode(), Bo_ns::cfmAll))
            return; // a refused character is dropped
    MarkModified();
    insert(typed);
}

void TVAQAudioLink::focusInEvent(QFocusEvent* Event) {
    TVAQLinkFieldBase::focusInEvent(Event);
    if (!FStreamName)
        return;
    FModified = false;
    SetBackground(Platform::clWindow);
}

void TVAQAudioLink::focusOutEvent(QFocusEvent* Event) {
    TVAQLinkFieldBase::focusOutEvent(Event);
    if (FStreamName && FModified)
        ApplyText();
}

void TVAQAudioLink::MarkModified() {
    FModified = true;
    SetBackground(ModifiedColor);
}

void TVAQAudioLink::ApplyText() {
    if (FApplyLock)
        return;
    FStreamText = text().toStdU16String();
    if (OnTextChange)
        OnTextChange(this);
    SetBackground(Platform::clWindow);
    FModified = false;
}

void TVAQAudioLink::SetBackground(int32_t Color) {
    const uint32_t rgb = Platform::ColorToRGB(Color);
    QPalette palette = this->palette();
    const QColor colour(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
    palette.setColor(QPalette::Base, colour);
    palette.setColor(QPalette::Window, colour);
    setPalette(palette);
}

} // namespace Vaqobjecteditor_ns
