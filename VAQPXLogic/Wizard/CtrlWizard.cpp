// The wizard controller: the status elements, element, bus and source commands of the wizard pages, the mirroring
// of fader keys onto their mapped keys and the wizard-object query.
#include "VAQPXLogic/Wizard/CtrlWizard.h"

#include "Platform/Encoding.h"
#include "Platform/Format.h"
#include "VAQData/Core/BlockContainerIntf.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Core/UniqueNames.h"
#include "VAQData/Edit/UndoManager.h"
#include "VAQData/Identifiers/UID.h"
#include "VAQData/Properties/VAQPropertyManager.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Intf/AudioIntf.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/IOIntf.h"
#include "VAQPXData/Intf/KeyIntf.h"
#include "VAQPXData/Intf/LogicIntf.h"
#include "VAQPXData/Intf/MixerIntf.h"
#include "VAQPXData/Intf/ModelPorts.h"
#include "VAQPXData/Intf/TFTIntf.h"
#include "VAQPXData/Intf/WizardIntf.h"
#include "VAQPXLogic/PX/AppCurrentObject.h"
#include "VAQPXLogic/PX/ListControllerShape.h"
#include "VAQUtil/VAQStringHelpers.h"

#include <algorithm>
#include <vector>

namespace Pxd_ns {

using namespace EC_ns;

namespace {

const TECActionSet& WizardActions() {
    static const TECActionSet Set =
        MakeActionSet({ecaAdd, ecaCopy, ecaPaste, ecaCut, ecaDelete, ecaDelKey, ecaMultiSelect, 100, 101, 102, 103, 104,
                       105, 106, 107, 108, 109, 110});
    return Set;
}

// The ids of the key's terms; none without the database's port.
std::vector<uint32_t> TermIDs(const UnicodeString& Key) {
    std::vector<uint32_t> IDs;
    if (IPXHWDBPort* Port = GetHWDBPort())
        Port->GetKeyTerms(Key, IDs);
    return IDs;
}

std::vector<UnicodeString> TermNames(const UnicodeString& Key) {
    std::vector<UnicodeString> Names;
    if (IPXHWDBPort* Port = GetHWDBPort())
        Port->GetKeyTermNames(Key, Names);
    return Names;
}

bool ListsName(const std::vector<UnicodeString>& Names, std::u16string_view Name) {
    return std::any_of(Names.begin(), Names.end(),
                       [&](const UnicodeString& Each) { return Platform::SameTextInvariant(Each, Name); });
}

// A "WIZARDTYPE" define of the hardware database; 0 when it has none.
int32_t WizardDefine(const UnicodeString& Name) {
    IPXHWDBPort* Port = GetHWDBPort();
    const TKindedValue Value = Port != nullptr ? Port->GetDefine(u"WIZARDTYPE." + Name) : TKindedValue{};
    return Value.Kind != 0 && Value.Value != UndefinedConstValue ? Value.Value : 0;
}

uint32_t LogicValueOf(Bo_ns::IVAQClass* Object) {
    auto* ID = Object != nullptr ? dynamic_cast<ILogicID*>(Object) : nullptr;
    return ID != nullptr ? ID->GetValue() : 0;
}

uint32_t AudioValueOf(Bo_ns::IVAQClass* Object) {
    auto* ID = Object != nullptr ? dynamic_cast<IAudioID*>(Object) : nullptr;
    return ID != nullptr ? ID->GetAudioIDValue() : 0;
}

// The device's TFT scheme: its first child that is one.
ITFTScheme* SchemeOf(IBaseDevice* Device) {
    auto* Block = Device != nullptr ? dynamic_cast<Bo_ns::IBlockObject*>(Device) : nullptr;
    Bo_ns::TBlockObjectList* Children = Block != nullptr ? Block->GetChildList() : nullptr;
    if (Children == nullptr)
        return nullptr;
    for (Bo_ns::IBlockObject* Child : *Children)
        if (auto* Scheme = Child != nullptr ? dynamic_cast<ITFTScheme*>(Child) : nullptr)
            return Scheme;
    return nullptr;
}

} // namespace

TEditControllerWizard::TEditControllerWizard(IVAQEC_Container* Container, TVAQEditCtrlBaseInit* Init)
    : TEditControllerPXBOBase(Container, Init) {
    EnabledActions() |= WizardActions();
    // Every command of a page is one step of the project's undo (a property write is one too, see DoOnAction).
    SetActionSet(UndoActions(), {CmdStatusLabel, CmdStatusColour, CmdStatusLogic, CmdSwitchElement, CmdElementAudio,
                                 CmdElementLogic, CmdBusStereo, CmdBusLogic, CmdBusValue, CmdBusObject, CmdSourceList});
}

TEditControllerWizard::~TEditControllerWizard() = default;

bool TEditControllerWizard::CheckContext(Bo_ns::IBlockObject*& Context) {
    if (Context != nullptr && dynamic_cast<IBaseDevice*>(Context) != nullptr)
        return true;
    if (TEditControllerPXBOBase::CheckContext(Context))
        Context = GetAppCurrentObject(0);
    return Context != nullptr && dynamic_cast<IBaseDevice*>(Context) != nullptr;
}

bool TEditControllerWizard::InitContext(TVAQEditControllerBase*) {
    Bo_ns::IBlockObject* Context = GetContext();
    auto* Device = Context != nullptr ? dynamic_cast<IBaseDevice*>(Context) : nullptr;
    const bool Changed = Device != FDevice;
    FDevice = Device;
    return Changed;
}

IWizardData* TEditControllerWizard::GetWizardData() {
    IPXObject* Data = FDevice != nullptr ? FDevice->GetWizardData() : nullptr;
    return Data != nullptr ? dynamic_cast<IWizardData*>(Data) : nullptr;
}

void TEditControllerWizard::FillObjectList(Bo_ns::TObjectsList& List, const Bo_ns::TListObject*, uint16_t Level) {
    IPXObject* Data = Level == 0 && FDevice != nullptr ? FDevice->GetWizardData() : nullptr;
    Bo_ns::IBlockObject* Block = Data != nullptr ? Data->AsBlockObject() : nullptr;
    if (Block == nullptr)
        return;
    List.push_back(Bo_ns::TListObject(Data->AsEditObject(), Block->GetID(), UnicodeString()));
}

bool TEditControllerWizard::DoOnAction(int32_t ActionID, TVAQEditCtrlDragObject* Parameters, bool& Handled,
                                       bool& UpdateView) {
    if (ActionID == ecaSetProperty)
        return SetPropertyStep(Parameters, Handled, UpdateView);
    if (ActionID < CmdStatusLabel || ActionID > CmdSourceList)
        return TEditControllerPXBOBase::DoOnAction(ActionID, Parameters, Handled, UpdateView);
    Handled = true;
    if (Parameters == nullptr || FDevice == nullptr)
        return true;
    if (ActionID <= CmdStatusLogic)
        SetStatusElements(ActionID, *Parameters);
    else if (ActionID <= CmdElementLogic)
        RunElementCommand(ActionID, *Parameters);
    else
        RunBusCommand(ActionID, *Parameters);
    // The pages do not hear what a command changed: it counts as run.
    return true;
}

bool TEditControllerWizard::SetPropertyStep(TVAQEditCtrlDragObject* Parameters, bool& Handled, bool& UpdateView) {
    // A write of the wizard data is one undo step; one that changed nothing leaves none (the empty step is dropped,
    // not rolled back, so nobody hears of an undo).
    Bo_ns::IUndoManager* Undo = GetUndoManager();
    if (Undo != nullptr)
        Undo->BeginEdit();
    bool Result = false;
    try {
        Result = DoOnActionBase(ecaSetProperty, Parameters, Handled, UpdateView);
    } catch (...) {
        if (Undo != nullptr)
            Undo->UndoCurrent(GetActionTypeName(ecaSetProperty));
        throw;
    }
    if (Undo != nullptr)
        Undo->EndEdit(GetActionTypeName(ecaSetProperty));
    return Result;
}

void TEditControllerWizard::SetStatusElements(int32_t Command, TVAQEditCtrlDragObject& Parameters) {
    IWizardData* Data = GetWizardData();
    if (Data == nullptr)
        return;
    const uint32_t ElemIndex = Parameters.GetParameter<uint32_t>(u"ElemIndex");
    const int32_t Mode = Data->GetWizMode();
    std::vector<uint32_t> Views;
    Data->ListMainViewIDs(Views);
    for (uint32_t ViewID : Views) {
        IPXObject* ViewObject = FDevice->GetTFTView(ViewID);
        auto* View = ViewObject != nullptr ? dynamic_cast<ITFTView*>(ViewObject) : nullptr;
        if (View == nullptr)
            continue;
        const std::vector<uint32_t> Terms =
            TermIDs(Platform::Format(u"WizMode%d_Wizard_MainView%d_Status", Mode, static_cast<int32_t>(ViewID)));
        if (ElemIndex >= Terms.size())
            continue;
        ITFTControl* Control = View->GetControlByID(Terms[ElemIndex]);
        IPXObject* Element = Control != nullptr ? Control->AsPXObject() : nullptr;
        if (Element == nullptr || Control->GetElemType() != LabelElement)
            continue;
        bool Changed = false;
        switch (Command) {
        case CmdStatusLabel:
            Changed = Element->AsEditObject()->SetLabel(Parameters.GetParameter<UnicodeString>(u"Value"));
            break;
        case CmdStatusColour: {
            const auto Index = static_cast<uint8_t>(Parameters.GetParameter<uint32_t>(u"Value") & 0xFF);
            Changed = Element->AsPropertyManager()->SetPropData(u"BACKCOLOR.__color_idx",
                                                                Bo_ns::TVAQPropertyData(Index)) == Bo_ns::prTaken;
            break;
        }
        default:
            Element->AsPropertyManager()->SetPropData(
                u"logic1", Bo_ns::TVAQPropertyData(LogicValueOf(Parameters.GetParameter<Bo_ns::IVAQClass*>(u"Value"))));
            break;
        }
        if (Changed && Command != CmdStatusLogic)
            View->InvalidatePreview();
    }
}

void TEditControllerWizard::RunElementCommand(int32_t Command, TVAQEditCtrlDragObject& Parameters) {
    IWizardData* Data = GetWizardData();
    if (Data == nullptr)
        return;
    const UnicodeString Element = Parameters.GetParameter<UnicodeString>(u"ElementID");
    switch (Command) {
    case CmdSwitchElement:
        Data->AssignConditions(Element, Parameters.GetParameter<bool>(u"Value"));
        break;
    case CmdElementAudio:
        Data->SetConditionSource(Element, AudioValueOf(Parameters.GetParameter<Bo_ns::IVAQClass*>(u"Value")));
        break;
    default:
        Data->SetConditionLogicID(Element, LogicValueOf(Parameters.GetParameter<Bo_ns::IVAQClass*>(u"Value")));
        break;
    }
}

ISumBus* TEditControllerWizard::BusOfText(const UnicodeString& Text) {
    Bo_ns::TUID Path;
    if (Text.empty() || !Path.FromString(Text) || Path.Size() == 0)
        return nullptr;
    Bo_ns::IBlockObject* Object = Bo_ns::IBlockObject::GetObjectByUID(&Path);
    auto* Bus = Object != nullptr ? dynamic_cast<ISumBus*>(Object) : nullptr;
    // Only a bus of this wizard's device: a path of another project or device names none of its buses.
    IPXObject* BusObject = Bus != nullptr ? Bus->GetBusPXObject() : nullptr;
    return BusObject != nullptr && BusObject->GetDevice() == FDevice ? Bus : nullptr;
}

void TEditControllerWizard::RunBusCommand(int32_t Command, TVAQEditCtrlDragObject& Parameters) {
    IWizardData* Data = GetWizardData();
    if (Data == nullptr)
        return;
    if (Command == CmdSourceList) {
        Data->SetSelectorSourceMember(AudioValueOf(Parameters.GetParameter<Bo_ns::IVAQClass*>(u"AudioID")),
                                      Parameters.GetParameter<uint32_t>(u"IdxSrcList"),
                                      Parameters.GetParameter<bool>(u"Add"));
        return;
    }
    ISumBus* Bus = BusOfText(Parameters.GetParameter<UnicodeString>(u"StrBusUID"));
    IPXObject* BusObject = Bus != nullptr ? Bus->GetBusPXObject() : nullptr;
    const UnicodeString Name = Parameters.GetParameter<UnicodeString>(u"PName");
    switch (Command) {
    case CmdBusStereo:
        // The bus's audio format; its membership of the mixer stays.
        Data->SetSelSourceStereo(Bus, Parameters.GetParameter<uint8_t>(u"Value"));
        break;
    case CmdBusLogic: {
        const uint32_t Logic = LogicValueOf(Parameters.GetParameter<Bo_ns::IVAQClass*>(u"LogicID"));
        if (Data->SetBusLogic(Bus, Name, Logic))
            Data->SetConditionLogicID(
                Platform::Format(u"WIZARD_BUSES_%s_BUS%u_LF", Name, Parameters.GetParameter<uint32_t>(u"PTagID")),
                Logic);
        break;
    }
    case CmdBusValue:
        Data->SetObjectPropertyUInt(BusObject, Name, Parameters.GetParameter<uint32_t>(u"Value"));
        break;
    default: {
        Bo_ns::IVAQClass* Value = Parameters.GetParameter<Bo_ns::IVAQClass*>(u"Value");
        Data->SetObjectPropertyObject(BusObject, Name, Value != nullptr ? dynamic_cast<IPXObject*>(Value) : nullptr);
        break;
    }
    }
}

void TEditControllerWizard::DoOnNotifyActionState(TVAQEditControllerBase* Sender, int32_t ActionID, uint8_t State,
                                                  TVAQEditCtrlDragObject* Parameters) {
    if (Sender == nullptr || Sender->GetControllerKind() != KeysKind)
        return;
    TEditControllerPXBOBase::DoOnNotifyActionState(Sender, ActionID, State, Parameters);
    if (State == eatActionSucceded && Parameters != nullptr)
        MirrorFaderKeys(ActionID, *Parameters);
}

void TEditControllerWizard::MirrorFaderKeys(int32_t ActionID, TVAQEditCtrlDragObject& Parameters) {
    IWizardData* Data = GetWizardData();
    auto* DeviceBlock = FDevice != nullptr ? dynamic_cast<Bo_ns::IBlockObject*>(FDevice) : nullptr;
    if (Data == nullptr || DeviceBlock == nullptr)
        return;
    std::vector<UnicodeString> Props = TermNames(u"WIZARD_FADER_KEY_MAP_PROPS");
    UnicodeString Property;
    Bo_ns::TObjectsList* Keys = nullptr;
    switch (ActionID) {
    case 100:
        Property = u"FunctionID";
        Keys = &Parameters.GetDragHitObjs();
        break;
    case ecaSetProperty: {
        Property = Parameters.GetParameter<UnicodeString>(u"PropertyName");
        UnicodeString Tail;
        if (Vaqutil_ns::GetToken(u'.', Property, 1, Tail) && !Tail.empty() && ListsName(Props, Tail))
            Props.push_back(Property);
        Keys = &Parameters.GetDragSrcObjs();
        break;
    }
    case ecaRename:
        Property = u"Label";
        Keys = &Parameters.GetDragSrcObjs();
        break;
    default:
        return;
    }
    if (Property.empty() || !ListsName(Props, Property))
        return;
    Bo_ns::TObjectsList Copied(nullptr, u"WizFaderKeyTFTSync_Props");
    for (const UnicodeString& Name : Props)
        Copied.push_back(Bo_ns::TListObject(Name));
    const int32_t Mode = Data->GetWizMode();
    const UnicodeString Prefix = DeviceBlock->GetFullUniqueName(nullptr, nullptr) + u".";
    bool Found = false;
    for (const Bo_ns::TListObject& Entry : *Keys) {
        Bo_ns::IBlockObject* Object = ToBlockObject(&Entry);
        auto* Source = Object != nullptr ? dynamic_cast<IKey*>(Object) : nullptr;
        IPXObject* SourceObject = Source != nullptr ? Source->AsPXObject() : nullptr;
        if (SourceObject == nullptr)
            continue;
        const std::vector<UnicodeString> Terms =
            TermNames(Platform::Format(u"WizMode%d_WIZARD_FADER_KEY_%u", Mode, Object->GetID()));
        for (const UnicodeString& Term : Terms) {
            Bo_ns::IBlockObject* Target = Bo_ns::GetBlockObjectByUniqueName(Prefix + Term);
            auto* Key = Target != nullptr ? dynamic_cast<IKey*>(Target) : nullptr;
            IPXObject* KeyObject = Key != nullptr ? Key->AsPXObject() : nullptr;
            if (KeyObject == nullptr || KeyObject == SourceObject)
                continue;
            Found = true;
            KeyObject->AsPropertyManager()->CopyListedProperties(SourceObject->AsPropertyManager(), Copied, true,
                                                                 false);
        }
    }
    if (!Found)
        return;
    UpdateViewsOfType(static_cast<uint8_t>(WizardDefine(Platform::Format(u"WizMode%d_VIEWTYPE_FADERS", Mode))));
    UpdateViewsOfType(255);
}

void TEditControllerWizard::UpdateViewsOfType(uint8_t Type) {
    ITFTScheme* Scheme = SchemeOf(FDevice);
    std::vector<ITFTView*> Views;
    for (uint32_t Index = 0, Count = Scheme != nullptr ? Scheme->GetViewCount() : 0; Index < Count; ++Index)
        if (ITFTView* View = Scheme->GetView(Index); View != nullptr && View->GetViewType() == Type)
            Views.push_back(View);
    for (ITFTView* View : Views)
        RebuildLayout(View);
}

void TEditControllerWizard::RebuildLayout(ITFTView* View) {
    View->UpdateLayout();
}

IIOUnit* TEditControllerWizard::FindWizardObject(uint32_t Which) {
    IWizardData* Data = GetWizardData();
    if (Data == nullptr)
        return nullptr;
    if (Which == 17) {
        const uint8_t Mode = Data->GetWizMode();
        const uint8_t Module = 1;
        const int32_t Part = WizardDefine(Platform::Format(u"WizMode%hhu_ModIO_Intern_%hhu", Mode, Module));
        return Part > 0 ? Data->GetUnitOfPartType(static_cast<uint32_t>(Part)) : nullptr;
    }
    return Data->GetModuleUnit(Which);
}

uint32_t TEditControllerWizard::WizardObjectNumberOf(uint16_t UnitID) {
    if (UnitID == 0 || FDevice == nullptr)
        return 0;
    for (uint32_t Which : WizardObjectNumbers)
        if (IIOUnit* Unit = FindWizardObject(Which);
            Unit != nullptr && static_cast<uint16_t>(Unit->GetUnitBlockID() & 0xFFFF) == UnitID)
            return Which;
    return 0;
}

void TEditControllerWizard::DoHandleECMsg(TECMessage& Message) {
    if (Message.Msg != MsgWizardObject) {
        TEditControllerPXBOBase::DoHandleECMsg(Message);
        return;
    }
    Message.Result = 0;
    if (FDevice == nullptr)
        return;
    IIOUnit* Found = FindWizardObject(static_cast<uint32_t>(Message.WParam));
    if (Found != nullptr && FObjectQuery)
        Message.Result = FObjectQuery(Found);
    else
        Message.Result = reinterpret_cast<LRESULT>(Found);
}

} // namespace Pxd_ns
