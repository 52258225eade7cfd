// The potentiometer controller: the listed pots of a device, soft pots added and removed with their device pots, and
// the label of a pot.
#include "VAQPXLogic/Pots/EditControllerPotentiometer.h"

#include "Platform/Format.h"
#include "VAQData/Core/BlockContainerIntf.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Core/VAQPropertyData.h"
#include "VAQData/Edit/UndoManager.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Devices/BaseDevice.h"
#include "VAQPXData/Intf/AudioIntf.h"
#include "VAQPXData/Intf/LogicIntf.h"
#include "VAQPXData/Intf/MixerIntf.h"
#include "VAQPXData/Mixer/Pot.h"
#include "VAQPXData/Project/PXPotProviders.h"

namespace Pxd_ns {

using namespace EC_ns;
using Bo_ns::IBlockObject;
using Bo_ns::IBOBaseVector;
using Bo_ns::IVAQEditObject;
using Bo_ns::TListObject;
using Bo_ns::TObjectsList;

namespace {

// The "EncoderType" kinds the list shows; 6 is the soft pot.
constexpr TPotKindSet ListedKinds{0, 1, 2, 3, 4, 6, 16, 17, 24, 25};
constexpr int32_t SoftPotKind = 6;

template <class T, class S>
T* PotAs(S* Object) {
    return Object != nullptr ? dynamic_cast<T*>(Object) : nullptr;
}

IEncoder* PotRowEncoder(IVAQEditObject* Row) {
    return PotAs<IEncoder>(Row);
}

// The pot that holds an encoder's label: a soft pot's device pot, else the encoder itself.
IBlockObject* PotLabelHolder(IEncoder* Encoder) {
    if (Encoder == nullptr)
        return nullptr;
    if (Encoder->GetEncoderKind() == SoftPotKind)
        if (IPotProviderID* Provider = Encoder->GetEncoderPotProvider())
            if (IEncoder* Pot = Provider->GetEncoder())
                Encoder = Pot;
    IPXObject* Object = Encoder->GetEncoderObject();
    return Object != nullptr ? Object->AsBlockObject() : nullptr;
}

} // namespace

TEditControllerPotentiometer::TEditControllerPotentiometer(IVAQEC_Container* Container, TVAQEditCtrlBaseInit* Init)
    : TEditControllerPXBOBase(Container, Init) {
    SetName(u"Potentiometers");
    SetActionSet(EnabledActions(), {ecaAdd, ecaDelete, ecaDelKey});
    SetActionSet(UndoActions(), {ecaAdd, ecaDelete});
}

void TEditControllerPotentiometer::RegisterActions() {
    AddAction(ecaAdd, u"ECA_ADD", u"Add");
    AddAction(ecaDelete, u"ECA_DEL", u"Remove");
}

UnicodeString TEditControllerPotentiometer::GetActionTypeName(int32_t ActionID) {
    if (ActionID == ecaAdd)
        return u"Add SoftPot";
    if (ActionID == ecaDelete)
        return u"Remove SoftPot";
    return TEditControllerPXBOBase::GetActionTypeName(ActionID);
}

// ---- context

bool TEditControllerPotentiometer::InitContext(TVAQEditControllerBase*) {
    IAudio* const OldAudio = FAudio;
    const uint32_t OldMaximum = FMaximum;
    FAudio = PotAs<IAudio>(GetContext());
    FMaximum = PotentiometerLimit;
    return FAudio != OldAudio || FMaximum != OldMaximum;
}

IBOBaseVector* TEditControllerPotentiometer::GetEditedVector() {
    if (GetContext() == nullptr)
        FAudio = nullptr;
    return FAudio != nullptr ? FAudio->GetSoftPots() : nullptr;
}

UnicodeString TEditControllerPotentiometer::GetTypeCaption() {
    IPXObject* Object = GetContext() != nullptr && FAudio != nullptr ? FAudio->GetPXObject() : nullptr;
    IBaseDevice* Device = Object != nullptr ? Object->GetDevice() : nullptr;
    auto* DeviceObject = PotAs<IPXObject>(Device);
    if (DeviceObject == nullptr)
        return u"Potentiometers";
    auto* Typed = PotAs<TBaseDevice>(Device);
    const UnicodeString Kind = Typed != nullptr ? Typed->GetTypeName() : UnicodeString();
    return Platform::Format(u"%s \"%s\", Potentiometers", Kind, DeviceObject->GetName());
}

// ---- rows

void TEditControllerPotentiometer::FillObjectList(TObjectsList& List, const TListObject* Parent, uint16_t Level) {
    if (Parent != nullptr || Level != 0 || GetEditedVector() == nullptr)
        return;
    IPXObject* Object = FAudio->GetPXObject();
    IBOBaseVector* Pots = FAudio->GetPots();
    IBOBaseVector* SoftPots = FAudio->GetSoftPots();
    if (Object == nullptr || Object->GetProject() == nullptr || Pots == nullptr)
        return;
    // The device's pots of the listed kinds; a soft pot's row is the soft pot that owns its address.
    for (uint32_t Index = 0; Index < Pots->Size(); ++Index) {
        IBlockObject* Element = Pots->GetByIndex(Index);
        IEncoder* Pot = PotAs<IEncoder>(Element);
        if (Pot == nullptr)
            continue;
        const int32_t Kind = Pot->GetEncoderKind();
        if (!ListedKinds.Contains(Kind))
            continue;
        IBlockObject* Row = Element;
        if (Kind == SoftPotKind) {
            Row = SoftPots != nullptr ? SoftPots->GetByID(Element->GetID()) : nullptr;
            if (PotAs<IEncoder>(Row) == nullptr)
                continue;
        }
        IEncoder* Shown = PotAs<IEncoder>(Row);
        List.push_back(TListObject(Row, Row->GetID(), Shown->GetText(false)));
    }
}

UnicodeString TEditControllerPotentiometer::GetCellText(IVAQEditObject* Row, int32_t Column) {
    IEncoder* Encoder = PotRowEncoder(Row);
    IPotProviderID* Provider = Encoder != nullptr ? Encoder->GetEncoderPotProvider() : nullptr;
    switch (Column) {
    case 0: {
        const int32_t Index = IndexOfObject(Row);
        return Index >= 0 ? Platform::Format(u"%d", Index + 1) : UnicodeString();
    }
    case 1:
        return Provider != nullptr ? Provider->GetKindName() : UnicodeString();
    case 2:
        return Provider != nullptr ? Provider->GetSourceText() : UnicodeString();
    case 3:
        return Provider != nullptr ? Provider->GetText(false, false) : UnicodeString();
    case 4:
        return Encoder != nullptr ? Encoder->GetText(false) : UnicodeString();
    default:
        return {};
    }
}

// ---- enabling

bool TEditControllerPotentiometer::CanAddPot() {
    if (GetEditedVector() == nullptr)
        return false;
    IBOBaseVector* Pots = FAudio->GetPots();
    IPXObject* Object = FAudio->GetPXObject();
    IAllocProvider* Allocation = Object != nullptr ? Object->GetAllocProvider() : nullptr;
    return Pots != nullptr && Pots->Size() < FMaximum && Allocation != nullptr &&
           Allocation->CanAllocPotProviderIDs(1, 1);
}

bool TEditControllerPotentiometer::IsActionEnabled(int32_t ActionID, TVAQEditCtrlDragObject* Parameters) {
    switch (ActionID) {
    case ecaAdd:
        return CanAddPot();
    case ecaDelete: {
        IEncoder* First = PotRowEncoder(GetFirstSelected());
        return GetEditedVector() != nullptr && First != nullptr && First->GetEncoderKind() == SoftPotKind;
    }
    case ecaDelKey:
        return true;
    default:
        return TEditControllerPXBOBase::IsActionEnabled(ActionID, Parameters);
    }
}

// ---- add and remove

void TEditControllerPotentiometer::SaveLists(const UnicodeString& Caption) {
    Bo_ns::IUndoManager* Undo = GetUndoManager();
    if (Undo == nullptr || FAudio == nullptr)
        return;
    for (IBOBaseVector* List : {FAudio->GetSoftPots(), FAudio->GetPots()})
        if (auto* Block = PotAs<IBlockObject>(List))
            Undo->SaveObject(Block, Caption, {}, {});
}

bool TEditControllerPotentiometer::CreateNewElement(IBlockObject*& Element, TVAQEditCtrlDragObject*) {
    Element = nullptr;
    // Tested again: the allocation may have changed since the action was offered.
    if (!CanAddPot())
        return false;
    IBOBaseVector* SoftPots = FAudio->GetSoftPots();
    SaveLists(GetActionTypeName(ecaAdd));
    const uint32_t Before = SoftPots->Size();
    FAudio->AddSoftPot();
    if (SoftPots->Size() != Before + 1)
        return false;
    IBlockObject* Made = SoftPots->GetByIndex(SoftPots->Size() - 1);
    // The new soft pot takes its address and its device pot, which the list shows.
    if (auto* Soft = PotAs<TSoftPot>(Made))
        Soft->Attach();
    Element = Made;
    return Made != nullptr;
}

bool TEditControllerPotentiometer::RemoveListObject(const TListObject& Entry) {
    IBlockObject* Block = ToBlockObject(&Entry);
    IEncoder* Encoder = PotAs<IEncoder>(Block);
    if (Encoder == nullptr || GetEditedVector() == nullptr || Encoder->GetEncoderKind() != SoftPotKind)
        return false;
    const uint32_t ID = Block->GetID();
    if (FAudio->GetSoftPots()->GetByID(ID) != Block)
        return false;
    SaveLists(GetActionTypeName(ecaDelete));
    // The soft pot's address leaves every pot id that names it, and its device pot goes.
    if (auto* Soft = PotAs<TSoftPot>(Block))
        Soft->Detach();
    return FAudio->DeleteSoftPot(ID);
}

bool TEditControllerPotentiometer::DoOnAction(int32_t ActionID, TVAQEditCtrlDragObject* Parameters, bool& Handled,
                                              bool& UpdateView) {
    if (ActionID == ecaDelete && !IsActionEnabled(ecaDelete)) {
        Handled = true;
        return false;
    }
    return TEditControllerPXBOBase::DoOnAction(ActionID, Parameters, Handled, UpdateView);
}

void TEditControllerPotentiometer::DoAfterExecuteAction(int32_t ActionID, TVAQEditCtrlDragObject* Parameters,
                                                        bool Succeeded) {
    TEditControllerPXBOBase::DoAfterExecuteAction(ActionID, Parameters, Succeeded);
    if (ActionID == ecaDelete && !Succeeded) {
        ClearObjectLists();
        UpdateObjectsList();
    }
}

// ---- the label

bool TEditControllerPotentiometer::DoLabelEdit(IVAQEditObject* Row, const UnicodeString& Text,
                                               TVAQEditCtrlDragObject*) {
    IEncoder* Encoder = PotRowEncoder(Row);
    if (Encoder == nullptr || IndexOfObject(Row) < 0)
        return false;
    Bo_ns::IUndoManager* Undo = GetUndoManager();
    IBlockObject* Holder = PotLabelHolder(Encoder);
    if (Undo != nullptr)
        Undo->BeginEdit();
    bool Changed = false;
    try {
        if (Undo != nullptr && Holder != nullptr)
            Undo->SaveObject(Holder, u"Rename", u"Label", Text);
        Changed = Row->SetLabel(Text);
    } catch (...) {
        CloseEditStep(Undo, u"Rename", false);
        throw;
    }
    CloseEditStep(Undo, u"Rename", Changed);
    return Changed;
}

IVAQEditObject* TEditControllerPotentiometer::SetOneProperty(const TListObject& Row, const UnicodeString& Name,
                                                             const Bo_ns::TVAQPropertyData& Value,
                                                             const UnicodeString& ValueText) {
    if (Name.UpperCase() != UnicodeString(u"LABEL"))
        return TEditControllerPXBOBase::SetOneProperty(Row, Name, Value, ValueText);
    auto* Edit = PotAs<IVAQEditObject>(ToBlockObject(&Row));
    UnicodeString Text = Value.AsString();
    if (Text.empty())
        Text = ValueText;
    return DoLabelEdit(Edit, Text, nullptr) ? Edit : nullptr;
}

UnicodeString TEditControllerPotentiometer::DoGetPropertyLabel(int32_t Row, const UnicodeString& PropertyName) {
    if (PropertyName.UpperCase() != UnicodeString(u"LABEL"))
        return TEditControllerPXBOBase::DoGetPropertyLabel(Row, PropertyName);
    IEncoder* Encoder = PotRowEncoder(GetObjectAt(Row));
    return Encoder != nullptr ? Encoder->GetText(false) : UnicodeString();
}

} // namespace Pxd_ns
