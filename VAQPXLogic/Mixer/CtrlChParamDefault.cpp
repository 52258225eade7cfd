// The channel parameter defaults controller of a virtual mixer.
#include "VAQPXLogic/Mixer/CtrlChParamDefault.h"

#include "Platform/Format.h"
#include "VAQDSPData/DSPParamInfo.h"
#include "VAQData/Core/BlockContainerIntf.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Edit/UndoManager.h"
#include "VAQPXData/Audio/DSPPlugin.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Intf/AudioIntf.h"
#include "VAQPXData/Intf/MixerIntf.h"

#include <algorithm>
#include <iterator>

namespace Pxd_ns {

using Bo_ns::IBlockObject;
using Bo_ns::IVAQEditObject;
using Bo_ns::TListObject;
using Bo_ns::TObjectsList;
using EC_ns::IVAQEC_Container;
using EC_ns::TVAQEditControllerBase;
using EC_ns::TVAQEditCtrlBaseInit;
using EC_ns::TVAQEditCtrlDragObject;

namespace {

constexpr uint16_t ProgramBusType = 3;
constexpr uint16_t AuxType = 4;
constexpr uint16_t EQType = 10;
constexpr uint16_t VarFilterType = 21;
// The buses one program-bus instance stands for.
constexpr int64_t BusesPerInstance = 32;

// The listed instances in row order, type << 8 | instance.
const std::vector<uint32_t>& ListedKeys() {
    static const std::vector<uint32_t> Keys = [] {
        std::vector<uint32_t> List;
        for (uint32_t Instance = 1; Instance <= 4; ++Instance)
            List.push_back(EQType << 8 | Instance);
        for (uint32_t Instance = 1; Instance <= 2; ++Instance)
            List.push_back(VarFilterType << 8 | Instance);
        for (uint32_t Type : {11u, 12u, 13u, 14u, 16u, 17u, 18u, 19u, 22u, 23u, 47u})
            List.push_back(Type << 8 | 1u);
        for (uint32_t Instance = 1; Instance <= 2; ++Instance)
            List.push_back(ProgramBusType << 8 | Instance);
        for (uint32_t Instance = 1; Instance <= 126; ++Instance)
            List.push_back(AuxType << 8 | Instance);
        return List;
    }();
    return Keys;
}

uint32_t KeyOf(IDSPPlugin* Plugin) {
    IBlockObject* Block = Plugin != nullptr ? Plugin->AsBlockObject() : nullptr;
    return Block != nullptr ? Block->GetID() : 0;
}

// Whether every parameter of the plug-in holds its catalogue default, the value the firmware takes without one.
bool AtFirmwareDefaults(IDSPPlugin& Plugin) {
    const Vaqdspinfo_ns::TDSPPluginInfo* Info = Plugin.GetPluginInfo();
    if (Info == nullptr)
        return true;
    for (uint32_t Index = 0; Index < Info->ParamCount; ++Index) {
        const Vaqdspinfo_ns::TDSPParamInfo& Param = Info->Params[Index];
        if (Param.Word < 0 || Param.Bits <= 0 || Param.Bits > 32 || Param.Shift < 0 || Param.Shift >= 32)
            continue;
        const uint64_t Field = Param.Bits == 32 ? 0xFFFFFFFFull : (uint64_t(1) << Param.Bits) - 1u;
        const uint32_t Mask = uint32_t(Field << Param.Shift);
        const uint32_t* Word = Plugin.GetParmWord(uint32_t(Param.Word));
        if (Word == nullptr || (*Word & Mask) != (Vaqdspinfo_ns::DSPParamDefaultBits(Param) & Mask))
            return false;
    }
    return true;
}

} // namespace

TEditControllerChParamDefault::TEditControllerChParamDefault(IVAQEC_Container* Container, TVAQEditCtrlBaseInit* Init)
    : TEditControllerPXBOBase(Container, Init),
      FBuiltIn(std::make_unique<TDSPPluginVec>(&DSPPluginChannelDefaultClassID(), nullptr, 0, u"Vector", 0)) {
    SetActionSet(EnabledActions(), {EC_ns::ecaMultiSelect, 100});
    for (uint32_t Key : ListedKeys()) {
        IBlockObject* Element = FBuiltIn->Add(Bo_ns::InvalidIndex);
        if (auto* Plugin = Element != nullptr ? dynamic_cast<IDSPPlugin*>(Element) : nullptr)
            Plugin->SetPluginType(uint16_t(Key >> 8), uint8_t(Key & 0xFF));
    }
}

TEditControllerChParamDefault::~TEditControllerChParamDefault() = default;

bool TEditControllerChParamDefault::IsActionEnabled(int32_t ActionID, TVAQEditCtrlDragObject* DragObject) {
    if (ActionID == EC_ns::ecaMultiSelect || ActionID == 100)
        return true;
    return TEditControllerPXBOBase::IsActionEnabled(ActionID, DragObject);
}

bool TEditControllerChParamDefault::CheckContext(IBlockObject*& Context) {
    if (!TEditControllerPXBOBase::CheckContext(Context))
        return false;
    if (Context == nullptr)
        return true;
    IVirtualMixer* Mixer = dynamic_cast<IVirtualMixer*>(Context);
    if (Mixer == nullptr)
        if (auto* Default = dynamic_cast<IDSPPluginChannelDefault*>(Context))
            Mixer = Default->GetVirtualMixer();
    IBlockObject* Block = Mixer != nullptr ? Mixer->AsMixerBlockObject() : nullptr;
    if (Block == nullptr)
        return false;
    Context = Block;
    return true;
}

bool TEditControllerChParamDefault::InitContext(TVAQEditControllerBase*) {
    IBlockObject* Context = GetContext();
    auto* Mixer = Context != nullptr ? dynamic_cast<IVirtualMixer*>(Context) : nullptr;
    const bool Changed = Mixer != FMixer;
    FMixer = Mixer;
    return Changed;
}

IDSPPlugin* TEditControllerChParamDefault::MixerDefault(uint32_t Key) {
    Bo_ns::IBOBaseVector* Defaults = FMixer != nullptr ? FMixer->GetChannelDefaults() : nullptr;
    IBlockObject* Entry = Defaults != nullptr ? Defaults->GetByID(Key) : nullptr;
    return Entry != nullptr ? dynamic_cast<IDSPPlugin*>(Entry) : nullptr;
}

void TEditControllerChParamDefault::FillObjectList(TObjectsList& List, const TListObject* Parent, uint16_t Level) {
    if (Parent != nullptr || Level != 0 || FMixer == nullptr)
        return;
    IPXObject* MixerObject = FMixer->GetPXObject();
    const int32_t Buses = MixerObject != nullptr ? MixerObject->GetConst(u"RESOURCE.MAX_PGM_BUSES", nullptr, 0, 0) : 0;
    FProgramBuses = uint32_t(std::max(Buses, 0));
    const std::vector<uint32_t>& Keys = ListedKeys();
    for (uint32_t Row = 0; Row < Keys.size() && Row < FBuiltIn->Size(); ++Row) {
        IDSPPlugin* Plugin = MixerDefault(Keys[Row]);
        if (Plugin == nullptr)
            Plugin = dynamic_cast<IDSPPlugin*>(FBuiltIn->GetByIndex(Row));
        if (Plugin != nullptr)
            List.push_back(TListObject(Plugin->AsEditObject(), Row, {}, Keys[Row]));
    }
}

UnicodeString TEditControllerChParamDefault::GetCellText(IVAQEditObject* Row, int32_t Column) {
    auto* Plugin = Row != nullptr ? dynamic_cast<IDSPPlugin*>(Row) : nullptr;
    if (Plugin == nullptr || (Column != 0 && Column != 1))
        return {};
    const uint32_t Key = KeyOf(Plugin);
    if (Column == 1) {
        IDSPPlugin* Own = MixerDefault(Key);
        return Own != nullptr ? Own->GetParmsText() : UnicodeString(u"(not provided, using device defaults)");
    }
    const uint16_t Type = uint16_t(Key >> 8);
    const uint32_t Instance = Key & 0xFF;
    const Vaqdspinfo_ns::TDSPPluginInfo* Info = Vaqdspinfo_ns::GetDSPPluginInfo(Type);
    const UnicodeString Name =
        Info != nullptr && Info->Name != nullptr ? UnicodeString(Info->Name) : UnicodeString(u"(unknown Plugin)");
    if (Instance >= 255)
        return Name;
    if (Type == ProgramBusType) {
        // An instance whose first bus lies beyond the mixer's buses has no range to show.
        const int64_t First = (int64_t(Instance) - 1) * BusesPerInstance + 1;
        const int64_t Last = std::min<int64_t>(First + BusesPerInstance - 1, FProgramBuses);
        if (First > Last)
            return Name;
        return Platform::Format(u"Program Buses %d - %d", int32_t(First), int32_t(Last));
    }
    if (Type == AuxType || Type == EQType || Type == VarFilterType)
        return Name + Platform::Format(u"%u", Instance);
    return Name;
}

uint32_t TEditControllerChParamDefault::GetMaxBuses() {
    IPXObject* MixerObject = FMixer != nullptr ? FMixer->GetPXObject() : nullptr;
    const int32_t Buses = MixerObject != nullptr ? MixerObject->GetConst(u"RESOURCE.MAX_BUSES", nullptr, 0, 0) : 0;
    return uint32_t(std::max(Buses, 0));
}

std::vector<uint32_t> TEditControllerChParamDefault::SelectedKeys() {
    std::vector<int32_t> Rows;
    GetSelectionIndices(Rows);
    std::sort(Rows.begin(), Rows.end());
    std::vector<uint32_t> Keys;
    for (int32_t Row : Rows)
        if (const EC_ns::TECRow* Entry = GetRow(Row))
            Keys.push_back(Entry->Entry.tag);
    return Keys;
}

void TEditControllerChParamDefault::Relist(const std::vector<int32_t>& Selection) {
    UpdateObjectsList();
    std::vector<int32_t> Kept;
    for (int32_t Row : Selection)
        if (Row >= 0 && Row < GetObjectCount())
            Kept.push_back(Row);
    // While the view is locked the rows selected at the unlock are those of the reselection list: the same rows,
    // whose objects may have changed between an entry of the mixer and a built-in one.
    TObjectsList& Reselect = GetSelectedList();
    Reselect.Clear();
    for (int32_t Row : Kept)
        Reselect.push_back(GetRow(Row)->Entry);
}

bool TEditControllerChParamDefault::SetOneParameter(uint32_t Key, int32_t Value) {
    Bo_ns::IBOBaseVector* Defaults = FMixer != nullptr ? FMixer->GetChannelDefaults() : nullptr;
    IBlockObject* List = Defaults != nullptr ? dynamic_cast<IBlockObject*>(Defaults) : nullptr;
    if (List == nullptr)
        return false;
    const uint16_t Type = uint16_t((Key >> 16) & 0xFF);
    const uint32_t Instance = (Key >> 8) & 0xFF;
    const uint32_t Index = Key & 0xFF;
    // Parameter 0 of an EQ switches the whole equaliser: all four instances follow.
    const uint32_t FirstInstance = Type == EQType && Index == 0 ? 1 : Instance;
    const uint32_t LastInstance = Type == EQType && Index == 0 ? 4 : Instance;
    Bo_ns::IUndoManager* Undo = GetUndoManager();
    bool Changed = false;
    for (uint32_t Current = FirstInstance; Current <= LastInstance; ++Current) {
        IDSPPlugin* Entry = MixerDefault(uint32_t(Type) << 8 | Current);
        if (Entry == nullptr) {
            if (Undo != nullptr)
                Undo->SaveObject(List, u"Set", u"Ch Parameter", {});
            IBlockObject* Added = Defaults->Add(Bo_ns::InvalidIndex);
            Entry = Added != nullptr ? dynamic_cast<IDSPPlugin*>(Added) : nullptr;
            if (Entry == nullptr) {
                if (Added != nullptr)
                    Defaults->Delete(Added);
                continue;
            }
            Entry->SetPluginType(Type, uint8_t(Current));
            Changed = true;
        }
        Vaqdspinfo_ns::TDSPParamInfo Info{};
        if (Entry->GetParmInfo(Index, Info) && Undo != nullptr)
            Undo->SaveObject(Entry->AsBlockObject(), u"Set", u"Ch Parameter",
                             Platform::Format(u"%d", Entry->GetParm(Index)));
        Changed |= Entry->SetParm(Index, Value, false);
        if (AtFirmwareDefaults(*Entry)) {
            if (Undo != nullptr)
                Undo->SaveObject(List, u"Reset", u"Ch Parameter", {});
            Defaults->Delete(Entry->AsBlockObject());
            Changed = true;
        }
    }
    return Changed;
}

bool TEditControllerChParamDefault::SetParamForSelection(uint8_t Tag, int32_t Value) {
    const std::vector<uint32_t> Keys = SelectedKeys();
    if (FMixer == nullptr || Keys.empty())
        return false;
    std::vector<int32_t> Selection;
    GetSelectionIndices(Selection);
    const UnicodeString Caption = u"Set FaderCh Default Parameter";
    Bo_ns::IUndoManager* Undo = GetUndoManager();
    LockGUI();
    if (Undo != nullptr)
        Undo->BeginEdit();
    bool Changed = false;
    try {
        for (uint32_t Key : Keys)
            Changed |= SetOneParameter(Key << 8 | Tag, Value);
    } catch (...) {
        CloseEditStep(Undo, Caption, false);
        UnlockGUI();
        throw;
    }
    CloseEditStep(Undo, Caption, Changed);
    Relist(Selection);
    UnlockGUI();
    return Changed;
}

bool TEditControllerChParamDefault::ResetSelection() {
    const std::vector<uint32_t> Keys = SelectedKeys();
    Bo_ns::IBOBaseVector* Defaults = FMixer != nullptr ? FMixer->GetChannelDefaults() : nullptr;
    IBlockObject* List = Defaults != nullptr ? dynamic_cast<IBlockObject*>(Defaults) : nullptr;
    if (List == nullptr || Keys.empty())
        return false;
    std::vector<int32_t> Selection;
    GetSelectionIndices(Selection);
    const UnicodeString Caption = u"Reset Ch Param to FW Default";
    Bo_ns::IUndoManager* Undo = GetUndoManager();
    LockGUI();
    if (Undo != nullptr)
        Undo->BeginEdit();
    bool Changed = false;
    try {
        for (uint32_t Key : Keys) {
            IDSPPlugin* Entry = MixerDefault(Key);
            if (Entry == nullptr)
                continue;
            if (Undo != nullptr && !Changed)
                Undo->SaveObject(List, u"Reset", u"Ch Parameter", {});
            Defaults->Delete(Entry->AsBlockObject());
            Changed = true;
        }
    } catch (...) {
        CloseEditStep(Undo, Caption, false);
        UnlockGUI();
        throw;
    }
    CloseEditStep(Undo, Caption, Changed);
    Relist(Selection);
    UnlockGUI();
    return Changed;
}

} // namespace Pxd_ns
