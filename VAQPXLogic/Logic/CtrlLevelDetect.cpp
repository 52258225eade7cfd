// The level-detect list controller.
#include "VAQPXLogic/Logic/CtrlLevelDetect.h"

#include "VAQData/Core/BlockContainerIntf.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Intf/AudioIntf.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/FitterIntf.h"
#include "VAQPXData/Intf/IOIntf.h"
#include "VAQPXData/Intf/LogicIntf.h"
#include "VAQPXData/Intf/ModelPorts.h"
#include "VAQPXLogic/PX/ListControllerShape.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <algorithm>

namespace Pxd_ns {

using namespace EC_ns;

namespace {

// Debug output of the controller.
constexpr uint32_t LevelDetectDebugLog = 0x10000005;
// The fitter's question for a part's own resource.
constexpr uint32_t PartResourceOption = 0x10000000;

const TECActionSet& LevelDetectActions() {
    static const TECActionSet Set = MakeActionSet(
        {ecaAdd, ecaCopy, ecaPaste, ecaCut, ecaDelete, ecaDelKey, ecaMultiSelect, ecaMoveByDrag, ecaDragOut,
         TEditControllerLevelDetect::ActionLoudness, TEditControllerLevelDetect::ActionSelected});
    return Set;
}

// The ROUTER part's own value of the resource: the fitted part's resource, else the part's define. False when the
// device has no ROUTER or the part names no such value.
bool RouterResource(IBaseDevice& Device, std::u16string_view Key, int32_t& Value) {
    IIOUnit* Router = Device.GetUnitForResource(u"ROUTER");
    if (Router == nullptr)
        return false;
    IHWFitter* Fitter = Device.GetCurrentFitter();
    if (Fitter != nullptr && !Router->IsInitialising() && Device.GetFittingState() == 4) {
        const TKindedValue Part = Fitter->GetPartValue(Router->GetUnitBlockID(), Key, PartResourceOption);
        if (Part.IsValid()) {
            Value = Part.Value;
            return true;
        }
    }
    if (IPXHWDBPort* Port = GetHWDBPort()) {
        const TKindedValue Define = Port->GetPartDefine(Router->GetPartNumber(), Router->GetPartMode(), Key);
        if (Define.HasFixedValue() && Define.Value != UndefinedConstValue) {
            Value = Define.Value;
            return true;
        }
    }
    return false;
}

} // namespace

TEditControllerLevelDetect::TEditControllerLevelDetect(IVAQEC_Container* Container, TVAQEditCtrlBaseInit* Init)
    : TEditControllerPXBOBase(Container, Init) {
    EnabledActions() |= LevelDetectActions();
    SetActionSet(UndoActions(), {ecaAdd, ecaDelete});
}

TEditControllerLevelDetect::~TEditControllerLevelDetect() = default;

bool TEditControllerLevelDetect::InitContext(TVAQEditControllerBase*) {
    TListContext Next = ReadListContext(GetContext(), u"RESOURCE.MAX_LEVEL_DETECTS");
    auto* Logic = dynamic_cast<ILogic*>(Next.Owner);
    if (Logic == nullptr)
        Next = TListContext{Next.Vector, nullptr, 0};
    IBaseDevice* Device = Logic != nullptr ? Logic->AsPXObject()->GetDevice() : nullptr;
    if (Device != nullptr) {
        IFittingProcessor* Fitter = Device->GetDSPFitter();
        const int32_t Mask = Fitter != nullptr ? Fitter->GetDSPPluginMask() : 0;
        // A device without the function keeps no entry of an earlier device.
        if (!Dspfunctions_ns::TDSPFunctionsInfo::GetFunction(LoudnessFunction, Mask, FFunction))
            FFunction.Reset();
        int32_t RouterLimit = 0;
        if (RouterResource(*Device, u"RESOURCE.MAX_LEVEL_DETECTS", RouterLimit))
            Next.Limit = static_cast<uint32_t>(RouterLimit);
    }
    const bool Changed = Next.Vector != FVector || Logic != FLogic || Device != FDevice || Next.Limit != FLimit;
    FVector = Next.Vector;
    FLogic = Logic;
    FDevice = Device;
    FLimit = Next.Limit;
    return Changed;
}

bool TEditControllerLevelDetect::IsActionEnabled(int32_t ActionID, TVAQEditCtrlDragObject* DragObject) {
    bool Enabled;
    switch (ActionID) {
    case ecaAdd:
        Enabled = BelowLimit(FVector, FLimit);
        break;
    case ecaPaste:
        Enabled = BelowLimit(FVector, FLimit) && SyncAppLink() && !ClipboardHoldsCutOf(GetContext());
        break;
    case ecaCopy:
    case ecaCut:
    case ecaDelete:
        Enabled = !GetSelectedList().empty();
        break;
    case ecaDelKey:
    case ecaMultiSelect:
    case ecaMoveByDrag:
    case ecaDragOut:
        Enabled = true;
        break;
    case ActionLoudness: {
        Enabled = false;
        const auto MaxPerDevice = static_cast<uint32_t>(FFunction.MaxPerDevice);
        if (GetSelectedList().size() != 1 || FDevice == nullptr || MaxPerDevice == 0)
            break;
        Bo_ns::IBlockObject* Selected = ToBlockObject(GetFirstSelectedEntry());
        if (Selected == nullptr || dynamic_cast<ILevelDetect*>(Selected) == nullptr)
            break;
        IFittingProcessor* Fitter = FDevice->GetDSPFitter();
        if (Fitter == nullptr)
            break;
        const auto InUse = static_cast<uint32_t>(Fitter->CountFunctionUse(LoudnessFunction));
        Enabled = Selected->GetID() <= MaxPerDevice && InUse < MaxPerDevice;
        break;
    }
    case ActionSelected:
        Enabled = FVector != nullptr && !GetSelectedList().empty();
        break;
    default:
        return TEditControllerPXBOBase::IsActionEnabled(ActionID, DragObject);
    }
    return OnIsActionEnabled ? OnIsActionEnabled(this, ActionID, Enabled) : Enabled;
}

bool TEditControllerLevelDetect::DoOnAction(int32_t ActionID, TVAQEditCtrlDragObject* Parameters, bool& Handled,
                                            bool& UpdateView) {
    if (ActionID == ActionLoudness || ActionID == ActionSelected) {
        Vaqinfo_ns::InfoFormatter().Print(LevelDetectDebugLog, u"Level detects: action %d is left to the view",
                                          ActionID);
        Handled = false;
        return false;
    }
    return TEditControllerPXBOBase::DoOnAction(ActionID, Parameters, Handled, UpdateView);
}

UnicodeString TEditControllerLevelDetect::GetCellText(Bo_ns::IVAQEditObject* Row, int32_t Column) {
    return ListCellText(*this, Row, Column);
}

UnicodeString TEditControllerLevelDetect::GetTypeCaption() {
    return ListTypeCaption(FLogic != nullptr ? FLogic->AsPXObject() : nullptr, u"Level Detects");
}

bool TEditControllerLevelDetect::CanPaste() {
    static const Bo_ns::TVAQClassID* const LevelDetectClass = FindPXClassID("TLevelDetect");
    return ClipboardHoldsClass(LevelDetectClass);
}

void TEditControllerLevelDetect::RegisterActions() {
    RegisterStandardEditActions(*this, [this](Platform::TCustomAction* Sender) { OnAddExecute(Sender); });
}

void TEditControllerLevelDetect::OnAddExecute(Platform::TCustomAction*) {
    IPXObject* Owner = FLogic != nullptr ? FLogic->AsPXObject() : nullptr;
    IAllocProvider* Provider = Owner != nullptr ? Owner->GetAllocProvider() : nullptr;
    const int32_t Count =
        Owner != nullptr ? Owner->GetConst(u"RESOURCE.LEVEL_DETECT_PROVIDERID_COUNT", nullptr, 0, 0) : 0;
    // A level detect takes at least one address; no block beyond the 16-bit space fits.
    const auto Block = static_cast<uint16_t>(std::clamp(Count, 1, 0xFFFF));
    if (Provider == nullptr || !Provider->CanAllocLogicProviderIDs(Block, 1)) {
        Vaqinfo_ns::InfoFormatter().ShowMessageID(MsgNoLogicAddress, u"O");
        return;
    }
    if (BelowLimit(FVector, FLimit)) {
        ExecuteAction(ecaAdd, nullptr);
        return;
    }
    Vaqinfo_ns::InfoFormatter().ShowMessageID(MsgLimitReached, u"");
}

} // namespace Pxd_ns
