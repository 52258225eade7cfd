#include "Components/VAQPXControls/Qt/VAQObjectEditor/VAQLinkFields.h"

#include "Components/Controls/Core/BaseControl/VAQDragTracker.h"
#include "Components/Controls/Qt/BaseControl/VAQDragManager.h"
#include "Components/Controls/Qt/Forms/VAQQtText.h"
#include "Components/Controls/VAQObjectEditor/Qt/VAQPXControlsCommon.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQPXData/Ids/AudioID.h"
#include "VAQPXData/Ids/LogicID.h"
#include "VAQPXData/Ids/PotID.h"
#include "VAQPXData/Logic/LogicSourcePattern.h"
#include "VAQPXLogic/Framework/ECDragObject.h"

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
      FReceivedID(std::make_unique<Pxd_ns::TAudioID>(0u, 0u)) {}

TVAQAudioLink::~TVAQAudioLink() = default;

void TVAQAudioLink::SetAudioID(const Pxd_ns::TAudioID* ID) {
    FAudioID = ID ? std::make_unique<Pxd_ns::TAudioID>(*ID) : std::make_unique<Pxd_ns::TAudioID>(0u, 0u);
    FReceivedID = std::make_unique<Pxd_ns::TAudioID>(0u, 0u);
    UpdateText();
}

void TVAQAudioLink::AssignAudioID(const Pxd_ns::TAudioID* ID) {
    if (!ID)
        return;
    FReceivedID = std::make_unique<Pxd_ns::TAudioID>(*ID);
    if (OnIDChange)
        OnIDChange(this);
    FReceivedID = std::make_unique<Pxd_ns::TAudioID>(0u, 0u);
}

void TVAQAudioLink::SetShowDevice(bool Value) {
    FShowDevice = Value;
    UpdateText();
}

void TVAQAudioLink::SetShowStereo(bool Value) {
    FShowStereo = Value;
    UpdateText();
}

void TVAQAudioLink::UpdateText() {
    const QString text = FAudioID->GetValue() == 0
                             ? Vaqforms_ns::ToQString(LinkNotAssignedText)
                             : Vaqforms_ns::ToQString(FAudioID->GetText(true, !FShowStereo, FShowDevice, false));
    if (text == this->text())
        return;
    setText(text);
    if (OnTextChange)
        OnTextChange(this);
}

void TVAQAudioLink::DragOver(const Basecontrol::TVAQDragData& Data, bool& Accept) {
    Accept = dynamic_cast<Pxd_ns::TAudioID*>(LinkSingleDraggedObject(Data)) != nullptr;
}

void TVAQAudioLink::DragDrop(const Basecontrol::TVAQDragData& Data) {
    if (auto* dragged = dynamic_cast<Pxd_ns::TAudioID*>(LinkSingleDraggedObject(Data)))
        AssignAudioID(dragged);
}

} // namespace Vaqobjecteditor_ns
