// The rows of the audio and logic IDs view and the relocation of a logic-provider range.
#include "Plexor/EditorFrames/Core/IDsViewRows.h"

#include "Platform/Format.h"
#include "VAQData/Core/BlockContainerIntf.h"
#include "VAQData/Edit/UndoManager.h"
#include "VAQPXData/Base/KindNames.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Ids/AudioID.h"
#include "VAQPXData/Ids/ProviderIDTables.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/ModelPorts.h"
#include "VAQPXData/Intf/PXProjectIntf.h"

namespace Editorframes_ns {

using namespace Pxd_ns;

namespace {

constexpr const char16_t* GlobalDevice = u"(global)";

UnicodeString LogicTypeText(ILogicProviderID* Provider) {
    return UnicodeString(GetLogicProviderKindName(Provider->GetLogicKind(), Provider));
}

UnicodeString PotTypeText(IPotProviderID* Provider) {
    int32_t Kind = -1;
    return Provider->GetPotKind(Kind) ? UnicodeString(GetPotKindName(Kind)) : Provider->GetKindName();
}

} // namespace

UnicodeString IDsDeviceName(IBaseDevice* Device) {
    auto* Object = dynamic_cast<IPXObject*>(Device);
    return Object != nullptr ? Object->GetName() : UnicodeString();
}

void TRangeRowsFilter::AddRange(const UnicodeString& Device, const UnicodeString& Type, uint16_t Base, uint16_t Count,
                                Bo_ns::IVAQClass* Provider) {
    TTreeText Row;
    Row.Text[0] = Device;
    if (Base > FExpected + 1) {
        TTreeText Gap = Row;
        Gap.Text[1] = FGapType;
        Gap.Text[2] = Platform::Format(FUnsigned ? u"%u" : u"%d", uint32_t{FExpected});
        Gap.Text[3] = Platform::Format(u"%d", int32_t{Base} - int32_t{FExpected});
        FRows.push_back(std::move(Gap));
    }
    Row.Text[1] = Type;
    Row.Text[2] = Platform::Format(FUnsigned ? u"%u" : u"%d", uint32_t{Base});
    Row.Text[3] = Platform::Format(FUnsigned ? u"%u" : u"%d", uint32_t{Count});
    Row.Provider = Provider;
    FRows.push_back(std::move(Row));
    FExpected = static_cast<uint16_t>(Base + Count);
}

bool TFilterDevLIDRanges::Test(ILogicProviderID* Provider) {
    if (Provider != nullptr)
        AddRange(IDsDeviceName(Provider->GetDevice()), LogicTypeText(Provider), Provider->GetLogicBase(),
                 Provider->GetLogicCount(), dynamic_cast<Bo_ns::IVAQClass*>(Provider));
    return false;
}

bool TFilterGLobalLPIDRanges::Test(ILogicProviderID* Provider) {
    if (Provider != nullptr)
        AddRange(GlobalDevice, LogicTypeText(Provider), Provider->GetLogicBase(), Provider->GetLogicCount(), nullptr);
    return false;
}

bool TFilterDevPPIDRanges::Test(IPotProviderID* Provider) {
    if (Provider != nullptr)
        AddRange(IDsDeviceName(Provider->GetDevice()), PotTypeText(Provider), Provider->GetPotBase(),
                 Provider->GetPotCount(), nullptr);
    return false;
}

bool TFilterDevLIDs::Test(ILogicProviderID* Provider) {
    if (Provider == nullptr)
        return false;
    TTreeText Row;
    Row.Text[0] = FGlobal ? UnicodeString(GlobalDevice) : IDsDeviceName(Provider->GetDevice());
    Row.Text[1] = LogicTypeText(Provider);
    Row.Text[2] = Platform::Format(u"%u", uint32_t{Provider->GetLogicBase()});
    Row.Text[3] = Platform::Format(u"%u", uint32_t{Provider->GetLogicOffset()});
    Row.Text[4] = Platform::Format(u"%u", uint32_t{Provider->GetAddress()});
    Row.Text[5] = FGlobal ? Row.Text[4] : Platform::Format(u"%08X", Provider->GetLogicID());
    Row.Text[6] = Provider->GetProviderText();
    FRows.push_back(std::move(Row));
    return false;
}

bool TFilterDevPIDs::Test(IPotProviderID* Provider) {
    if (Provider == nullptr)
        return false;
    TTreeText Row;
    Row.Text[0] = IDsDeviceName(Provider->GetDevice());
    Row.Text[1] = PotTypeText(Provider);
    Row.Text[2] = Platform::Format(u"%d", int32_t{Provider->GetPotBase()});
    Row.Text[3] = Platform::Format(u"%d", int32_t{Provider->GetOffset()});
    Row.Text[4] = Platform::Format(u"%d", int32_t{Provider->GetPotAddr()});
    Row.Text[5] = Platform::Format(u"0x%08x", Provider->GetPotID());
    Row.Text[6] = Provider->GetText(false, false);
    FRows.push_back(std::move(Row));
    return false;
}

bool TFilterDevAPIDRanges::Test(IAudioIDProvider* Provider) {
    if (Provider == nullptr)
        return false;
    IAudioProviderIDs* Nested = Provider->GetSubRegisterIntf();
    auto* NestedList = dynamic_cast<TAudioList*>(Nested);
    const bool HasNested = Provider->GetChildCount() != 0 || (NestedList != nullptr && NestedList->size() != 0);
    if (!HasNested && (Provider->IsOutput() ? 1 : 0) == FDirection)
        FTarget.push_back(Provider);
    return false;
}

void TFilterDevAPIDRanges::Walk(TAudioList& Register) {
    // The walk holds the register's lock; appending to it from inside would wait on that lock for ever.
    if (&Register == &FTarget)
        throw Platform::Exception(u"TFilterDevAPIDRanges: the target list is the walked register");
    Register.Filter(*this);
}

namespace {

UnicodeString UnassignedText() {
    IPXHWDBPort* Port = GetHWDBPort();
    return Port != nullptr ? Port->GetTextSetting(u"STR_UNASSIGNED") : UnicodeString();
}

UnicodeString AudioTypeName(uint32_t Type) {
    return UnicodeString(GetSignalKindLongName(static_cast<int32_t>(Type)));
}

} // namespace

TTreeText AudioIDRow(IPXProject* Project, IAudioIDProvider* Provider, int32_t Child) {
    TTreeText Row;
    IAudioID* ID = Provider != nullptr ? Provider->GetAudioIDAt(Child < 0 ? 0 : static_cast<uint32_t>(Child)) : nullptr;
    const uint32_t Value = ID != nullptr ? ID->GetAudioIDValue() : 0u;
    IBaseDevice* Device = Project != nullptr && (Value >> 24) != 0 ? Project->GetDeviceByID(Value >> 24) : nullptr;
    Row.Text[0] = Device != nullptr ? IDsDeviceName(Device) : UnassignedText();
    Row.Text[1] = Provider != nullptr ? AudioTypeName(Provider->GetType()) : UnicodeString(u"---");
    Row.Text[2] = Platform::Format(u"%08x", Value);
    if (auto* Own = dynamic_cast<TAudioID*>(ID))
        Row.Text[3] = Own->GetText(false, Child >= 0, false, false);
    else if (ID != nullptr)
        Row.Text[3] = ID->GetAudioIDText();
    return Row;
}

uint32_t AudioIDChildCount(IAudioIDProvider* Provider) {
    if (Provider == nullptr)
        return 0;
    const uint32_t Count = GetAudioFormatChannels(Provider->GetFormat(), Provider->GetSize());
    return Count > 1 ? Count : 0;
}

TTreeText AudioRangeRow(const TAPIDRangeNodeData& Range) {
    TTreeText Row;
    Row.Text[0] = Range.Device != nullptr ? IDsDeviceName(Range.Device) : UnicodeString(u"(unknown)");
    Row.Text[1] = Range.Type == 0 ? UnicodeString(u"---") : AudioTypeName(Range.Type);
    Row.Text[2] = Platform::Format(u"%08x", Range.Start);
    Row.Text[3] = Platform::Format(u"%d", static_cast<int32_t>(Range.Size));
    return Row;
}

std::vector<IBaseDevice*> IDsViewDevices(IPXProject* Project) {
    std::vector<IBaseDevice*> Devices;
    Bo_ns::IBOBaseVector* All = Project != nullptr ? Project->GetAllDeviceList() : nullptr;
    if (All == nullptr)
        return Devices;
    for (uint32_t Index = 0; Index < All->Size(); ++Index)
        if (auto* Device = dynamic_cast<IBaseDevice*>(All->GetByIndex(Index)))
            Devices.push_back(Device);
    return Devices;
}

namespace {

IAllocProvider* AllocOf(IBaseDevice* Device) {
    auto* Object = dynamic_cast<IPXObject*>(Device);
    return Object != nullptr ? Object->GetAllocProvider() : nullptr;
}

} // namespace

void TIDsViewLists::Clear() {
    LogicRanges.clear();
    LogicIDs.clear();
    PotRanges.clear();
    PotIDs.clear();
    for (TAudioList& List : Providers)
        List.clear();
    for (auto& List : AudioRanges)
        List.clear();
}

void TIDsViewLists::RebuildLogic(IPXProject* Project, uint32_t Level) {
    LogicRanges.clear();
    LogicIDs.clear();
    IPXObject* Root = Project != nullptr ? Project->AsPXO() : nullptr;
    IAllocProvider* Global = Root != nullptr ? Root->GetAllocProvider() : nullptr;
    if (TLogicProviderIDs* List = Global != nullptr ? Global->GetLogicAllocIDs() : nullptr) {
        if (Level >= 1) {
            TFilterGLobalLPIDRanges Ranges(LogicRanges);
            WalkReleased(*List, Ranges);
        }
        List->DoSort(&TLogicProviderIDs::Before);
        TFilterGLobalLIDs IDs(LogicIDs);
        WalkReleased(*List, IDs);
    }
    for (IBaseDevice* Device : IDsViewDevices(Project)) {
        IAllocProvider* Alloc = AllocOf(Device);
        if (Alloc == nullptr)
            continue;
        if (TLogicProviderIDs* Ranges = Alloc->GetLogicAllocIDs()) {
            Ranges->DoSort(&TLogicProviderIDs::Before);
            TFilterDevLIDRanges Filter(LogicRanges);
            WalkReleased(*Ranges, Filter);
        }
        if (TLogicProviderIDs* IDs = Alloc->GetLogicProviderIDs()) {
            IDs->DoSort(&TLogicProviderIDs::Before);
            TFilterDevLIDs Filter(LogicIDs);
            WalkReleased(*IDs, Filter);
        }
    }
}

void TIDsViewLists::RebuildPot(IPXProject* Project, uint32_t Level) {
    PotRanges.clear();
    PotIDs.clear();
    for (IBaseDevice* Device : IDsViewDevices(Project)) {
        IAllocProvider* Alloc = AllocOf(Device);
        if (Alloc == nullptr)
            continue;
        if (TPotProviderIDs* Ranges = Level >= 1 ? Alloc->GetPotAllocIDs() : nullptr) {
            Ranges->DoSort(&TPotProviderIDs::Before);
            TFilterDevPPIDRanges Filter(PotRanges);
            WalkReleased(*Ranges, Filter);
        }
        if (TPotProviderIDs* IDs = Alloc->GetPotProviderIDs()) {
            IDs->DoSort(&TPotProviderIDs::Before);
            TFilterDevPIDs Filter(PotIDs);
            WalkReleased(*IDs, Filter);
        }
    }
}

void TIDsViewLists::RebuildAudio(IPXProject* Project, uint32_t Level) {
    const std::vector<IBaseDevice*> Devices = IDsViewDevices(Project);
    for (int32_t Direction = 0; Direction < 2; ++Direction) {
        AudioRanges[Direction].clear();
        if (Level < 1)
            continue;
        for (IBaseDevice* Device : Devices)
            if (auto* Register = dynamic_cast<TAPIDRegister*>(Device->GetAudioIDRegister())) {
                Register->SortForPlacement();
                Register->GetRanges(Direction == 1, AudioRanges[Direction]);
            }
    }
    for (int32_t Direction = 0; Direction < 2; ++Direction) {
        Providers[Direction].clear();
        for (IBaseDevice* Device : Devices)
            if (auto* Register = dynamic_cast<TAPIDRegister*>(Device->GetAudioIDRegister())) {
                TFilterDevAPIDRanges Filter(Providers[Direction], Direction);
                Filter.Walk(*Register);
            }
    }
}

UnicodeString RelocateMessage(TRelocateResult Result) {
    switch (Result) {
    case TRelocateResult::NotDevice:
        return u"This is not a device logic!";
    case TRelocateResult::OutOfRange:
        return u"Address is out of Range!";
    case TRelocateResult::InUse:
        return u"Address already in use!";
    default:
        return {};
    }
}

int64_t RelocateAnswerValue(const UnicodeString& Text) {
    return StrToIntDef(std::u16string_view(Text), -1);
}

TRelocateResult RelocateLogicProvider(ILogicProviderID* Provider, const TRelocateAsk& Ask) {
    if (Provider == nullptr)
        return TRelocateResult::NoProvider;
    IBaseDevice* Device = Provider->GetDevice();
    IAllocProvider* Alloc = AllocOf(Device);
    if (Device == nullptr || Alloc == nullptr)
        return TRelocateResult::NotDevice;
    const uint16_t Base = Provider->GetLogicBase();
    const UnicodeString Prompt =
        Platform::Format(u"%s Type = %s Range = %d Current Base = %d dec (%x hex)", Provider->GetText(true),
                         LogicTypeText(Provider), int32_t{Provider->GetLogicCount()}, int32_t{Base}, uint32_t{Base});
    UnicodeString Answer = Platform::Format(u"%d", int32_t{Base});
    if (!Ask || !Ask(u"Change LogicProvider Address", Prompt, Answer))
        return TRelocateResult::Cancelled;
    const uint32_t NewBase = static_cast<uint16_t>(static_cast<uint64_t>(RelocateAnswerValue(Answer)) & 0xFFFFu);
    const uint32_t Limit = Alloc->GetMaxLogicProviderIDs();
    if (NewBase == 0 || NewBase >= Limit)
        return TRelocateResult::OutOfRange;
    TLogicProviderIDs* Registry = Alloc->GetLogicAllocIDs();
    if (Registry == nullptr)
        return TRelocateResult::InUse;
    uint32_t Start = NewBase;
    {
        const std::lock_guard<std::mutex> Placement(Registry->GetPlacementLock());
        if (!Registry->FindFreeAddr(Start, Provider->GetLogicCount(), Limit, nullptr) || Start > 0xFFFFu)
            return TRelocateResult::InUse;
    }
    IPXObject* Owner = Provider->GetOwner();
    auto* Object = dynamic_cast<TPXObject*>(Owner);
    Bo_ns::IUndoManager* Undo = Object != nullptr ? Object->GetUndoManager() : nullptr;
    constexpr const char16_t* StepName = u"Change LogicProvider Address";
    if (Undo != nullptr) {
        Undo->BeginEdit();
        Undo->SaveObject(Owner->AsBlockObject(), StepName, u"", u"");
    }
    try {
        Provider->SetBase(static_cast<uint16_t>(Start), false, true);
        Provider->NotifyReferences();
    } catch (...) {
        if (Undo != nullptr)
            Undo->EndEdit(StepName);
        throw;
    }
    if (Undo != nullptr)
        Undo->EndEdit(StepName);
    return TRelocateResult::Moved;
}

} // namespace Editorframes_ns
