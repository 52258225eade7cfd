// The I/O unit's kind and texts: kind by part and key carrier, type tag, fader and long text, display name, the
// user's interface names, the owner and mount units and the search properties.
#include "HWDB/Core/HWDBQueriesIntf.h"
#include "HWDB/Core/HWInterfaceIntf.h"
#include "HWDB/Core/HWPartInfoIntf.h"
#include "Platform/Format.h"
#include "VAQPXData/IO/IOUnit.h"
#include "VAQPXData/IO/IOUnitRecords.h"

#include <algorithm>

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

constexpr size_t UnitInterfaceNameLength = 16;

UnicodeString UnitKindInterfaceName(Hwinfo_ns::IHWInterface* Interface) {
    return Hwinfo_ns::GetInterfaceName(Interface);
}

} // namespace

int32_t TIOUnit::GetUnitKind() {
    auto* Part = Hwinfo_ns::AsPartInfo(GetPartInfo());
    if (Part == nullptr)
        return 0;
    const int32_t Kind = Part->GetClass();
    if (Kind != 1 && Kind != 2)
        return Kind;
    // Fader and key modules are told apart per unit: by the fixed carrier type, else by PFader.
    const int32_t Fixed = GetConst(u"RESOURCE.FIXED_KEYCARRIER_TYPE", nullptr, UndefinedConstant, 0);
    if (Fixed != UndefinedConstant)
        return Fixed == 1 ? 2 : 1;
    return GetPFaderByte() == NoPFader ? 2 : 1;
}

uint8_t TIOUnit::GetPFaderByte() {
    return FPFaderOffset;
}

void TIOUnit::SetPFaderByte(uint8_t Value) {
    SetPropData(u"PFADER", TVAQPropertyData(Value));
}

bool TIOUnit::GetHasFaderFlag() {
    TVAQPropertyData Value;
    return GetPropData(u"HASFADER", Value) && Value.AsBool();
}

// ---- owner and mount units

TIOUnit* TIOUnit::GetOwnerUnit() {
    TIOUnit* Owner = nullptr;
    if (FChildId != 0)
        Owner = GetMetaUnit();
    else if (FComponentID != 0)
        Owner = GetPackageUnit();
    return Owner != nullptr ? Owner : this;
}

TIOUnit* TIOUnit::FindMountUnit() {
    for (uint32_t Index = 0, Count = FConnections.Size(); Index < Count; ++Index) {
        auto* Connect = dynamic_cast<IIOUnitPortConnect*>(FConnections.GetByIndex(Index));
        if (Connect == nullptr)
            continue;
        const auto Port = static_cast<uint16_t>(FConnections.GetByIndex(Index)->GetID());
        Hwinfo_ns::IHWInterface* Interface = GetPortInterface(Port);
        if (Interface == nullptr || !Interface->HasResourceNamed(u"RESOURCE.MOUNT"))
            continue;
        TIOUnit* Remote = FindDeviceUnit(Connect->GetRemoteUnitID());
        if (Remote != nullptr && Remote != this)
            return Remote;
    }
    return nullptr;
}

// ---- type tag

UnicodeString TIOUnit::GetTypeTag() {
    return GetTypeTagAt(0);
}

UnicodeString TIOUnit::GetTypeTagAt(int Depth) {
    switch (GetUnitKind()) {
    case 3:
    case 8:
        return u"Core";
    case 4:
        return u"I/O";
    case 5:
        return u"Console";
    case 7: {
        // Owners that lead back to a unit already asked (stored ids in a cycle) end the walk.
        TIOUnit* Owner = GetOwnerUnit();
        if (Owner == this || Depth >= MaxTextNesting)
            return u"Module";
        return Owner->GetTypeTagAt(Depth + 1);
    }
    default:
        return u"Module";
    }
}

// ---- fader and long text

UnicodeString TIOUnit::GetFaderText() {
    if (IsReservedID())
        return {};
    const int32_t Kind = GetUnitKind();
    if (Kind == 2)
        return u"#C";
    if (Kind != 1 && Kind != 14)
        return {};
    UnicodeString Text = GetFaderIDText();
    if (FMixerID != NoMixer && Kind == 1 && !GetHasFaderFlag())
        Text += u"OB";
    return Text;
}

UnicodeString TIOUnit::GetFaderIDText() {
    if (FMixerID == NoMixer)
        return u"(no mixer)";
    auto* Part = Hwinfo_ns::AsPartInfo(GetPartInfo());
    const int32_t Strips = Part != nullptr ? Part->GetStripCount() : 0;
    const int32_t First = static_cast<int32_t>(GetPFaderByte()) + 1;
    const char16_t* Prefix = GetUnitKind() == 14 ? u"#C + " : u"";
    return Strips < 2 ? Platform::Format(u"%s#F%d", Prefix, First)
                      : Platform::Format(u"%s#F%d..%d", Prefix, First, First + Strips - 1);
}

UnicodeString TIOUnit::GetLongText() {
    if (IsReservedID())
        return {};
    return GetOwnLabel().GetText() + u" " + GetFaderText();
}

// ---- display name

UnicodeString TIOUnit::GetDisplayName(bool Flag) {
    return GetDisplayNameAt(Flag, 0);
}

UnicodeString TIOUnit::GetDisplayNameAt(bool Flag, int Depth) {
    const UnicodeString Name = GetName(false);
    // A chain of mount or owner units deeper than this (a cycle of stored ids) shows the label alone.
    if (Depth >= MaxTextNesting)
        return Name;
    switch (GetUnitKind()) {
    case 1:
    case 2:
    case 5:
    case 14: {
        UnicodeString Prefix = GetFaderText() + u" ";
        if (TIOUnit* Mount = FindMountUnit(); Mount != nullptr && Mount != this)
            Prefix += Mount->GetDisplayNameAt(Flag, Depth + 1) + u".";
        return Prefix + Name;
    }
    case 3:
    case 8:
        return u"Core " + Name;
    case 4:
        return u"I/O " + Name;
    case 7: {
        TIOUnit* Owner = GetOwnerUnit();
        if (Owner == this)
            return Name;
        return Owner->GetDisplayNameAt(Flag, Depth + 1) + u" " + Name;
    }
    default:
        return Name;
    }
}

// ---- interface names

UnicodeString TIOUnit::GetInterfaceText(uint32_t Number) {
    if (Number == 0)
        return {};
    for (uint32_t Index = 0, Count = FInterfaceNames.Size(); Index < Count; ++Index)
        if (FInterfaceNames[Index].GetIdx() == Number)
            return FInterfaceNames[Index].GetText();
    if (Number <= 0xFFFF)
        if (Hwinfo_ns::IHWInterface* Interface = GetPortInterface(static_cast<uint16_t>(Number)))
            return UnitKindInterfaceName(Interface);
    return u"(unknown ifc)";
}

bool TIOUnit::SetInterfaceLabel(uint32_t Number, const UnicodeString& Text) {
    RecordUndo(&FInterfaceNames, u"Set interface label");
    UnicodeString Label = Text;
    if (Number <= 0xFFFF)
        if (Hwinfo_ns::IHWInterface* Interface = GetPortInterface(static_cast<uint16_t>(Number));
            Interface != nullptr && UnitKindInterfaceName(Interface) == Label)
            Label = UnicodeString();
    if (static_cast<size_t>(Label.Length()) > UnitInterfaceNameLength)
        Label = UnicodeString(std::u16string_view(Label.c_str(), UnitInterfaceNameLength));
    int32_t Found = -1;
    for (uint32_t Index = 0, Count = FInterfaceNames.Size(); Index < Count; ++Index)
        if (FInterfaceNames[Index].GetIdx() == Number) {
            Found = static_cast<int32_t>(Index);
            break;
        }
    if (Label.IsEmpty()) {
        if (Found < 0)
            return false;
        FInterfaceNames.Delete(static_cast<uint32_t>(Found));
        return true;
    }
    if (Found < 0) {
        TInterfaceName Entry(Label);
        Entry.SetIndex(static_cast<uint16_t>(Number));
        FInterfaceNames.Insert(InvalidIndex, Entry);
        return true;
    }
    TInterfaceName& Entry = FInterfaceNames[static_cast<uint32_t>(Found)];
    if (Entry.GetText() == Label)
        return false;
    Entry.SetText(Label);
    return true;
}

// ---- search properties

bool TIOUnit::ListSearchProps(TObjectsList& List) {
    if (IsReservedID())
        return false;
    List.push_back(TListObject(UnicodeString(u"Type")));
    List.push_back(TListObject(UnicodeString(u"LocationID")));
    return true;
}

} // namespace Pxd_ns
