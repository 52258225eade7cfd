// TDisplay and TDisplayLine: their properties, hardware defaults, lines, texts, copies and stored form.
#include "VAQPXData/Keys/Display.h"

#include "HWDB/Core/HWDBQueriesIntf.h"
#include "HWDB/Core/HWInfoIntf.h"
#include "Platform/Format.h"
#include "VAQData/Core/BlockFilterIntf.h"
#include "VAQData/Properties/VAQPropertyDecl.h"
#include "VAQPXData/Base/PXValuesBlock.h"
#include "VAQPXData/Base/ValuePresentations.h"
#include "VAQPXData/Intf/IOIntf.h"
#include "VAQPXData/Intf/ModelPorts.h"

#include <span>

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

constexpr const char16_t* DisplayStreamed[] = {u"DisplayMode", u"FollowsMenu", u"DisplayWidth"};
constexpr const char16_t* LineStreamed[] = {u"LineMode", u"LineParm", u"LineLayer"};

// The record's value of the name; false without record, property or value.
bool DisplayRecordValue(Hwinfo_ns::IHWInfo* Record, std::u16string_view Name, int32_t& Value) {
    IVAQPropertyManager* Values = Record != nullptr ? Record->GetPropertyManagerIntf() : nullptr;
    if (Values == nullptr || !Values->HasProperty(Name, false))
        return false;
    Value = Values->GetPropValue<int32_t>(Name);
    // An attribute the definition left out is no value.
    return Value != Hwinfo_ns::HWAttrAbsent;
}

void StreamPanelNamed(TPXObject& Object, TBlockFilter* Filter, std::span<const char16_t* const> Names) {
    StreamValuesBlock(Filter, [&Object, Names](TBlockFilter* Values) {
        IPropertyIOFilter* PropertyIO = Values->GetPropertyIO();
        if (PropertyIO == nullptr)
            return;
        for (const char16_t* Name : Names) {
            TVAQPropertyRef Ref = Object.FindProperty(Name, false);
            if (Ref.IsValid())
                PropertyIO->DoIOProperty(Ref.Get());
        }
    });
}

// Every registered property of the other manager's values, copied into the object's.
void CopyPanelProperties(TPXObject& Object, TPXObject& Other) {
    TObjectsList Names(nullptr, u"PANEL_COPY_L");
    Object.ListProperties(Names, false);
    Object.CopyListedProperties(Other.AsPropertyManager(), Names, false, false);
}

} // namespace

// ---- TDisplay

TDisplay::TDisplay(IBlockObject* Parent) : TPXObject(Parent, 0, true, 2) {
    SetClassInfo(&ClassID_TDisplay);
    SetElemName(u"DISPLAY");
    FLines = new TPXObjectVec(&ClassID_TDisplayLine, this, LinesID, u"DisplayLine", 0);
    TVAQPropertyInfoTypesEx Props[] = {
        PropHeld(u"DisplayMode", ttypUInt8),
        PropBits<0, 1>(u"FollowsMenu", FOptions, ttypBits1),
        PropHeld(u"DisplayWidth", ttypUInt8),
    };
    AddProperties(Props);
    SetPropValue(u"DisplayMode", uint8_t{1});
}

TDisplay::~TDisplay() {
    delete FLines;
}

IVAQClass* TDisplay::Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
    auto* Made = new TDisplay(Parent);
    ClassInfo = Made->GetClassInfo();
    return static_cast<TPXObject*>(Made);
}

int16_t TDisplay::DoIOObject(TBlockFilter* Filter) {
    StreamPanelNamed(*this, Filter, DisplayStreamed);
    if ((Filter->GetFlags() & bffValuesOnly) != 0 || Filter->GetResult() >= bfrFirstError)
        return Filter->GetResult();
    IBlockObject* Lines = FLines;
    Filter->DoIONamedBO(u"&DisplayLines", Lines, static_cast<int32_t>(LinesID));
    return Filter->GetResult();
}

IIOUnit* TDisplay::GetUnit() {
    IBlockObject* List = GetParent();
    IBlockObject* Unit = List != nullptr ? List->GetParent() : nullptr;
    return Unit != nullptr ? dynamic_cast<IIOUnit*>(Unit) : nullptr;
}

Hwinfo_ns::IHWInfo* TDisplay::GetDefinition() {
    IIOUnit* Unit = GetUnit();
    Hwinfo_ns::IHWInfo* Part = Unit != nullptr ? Unit->GetUnitPartInfo() : nullptr;
    if (Part == nullptr || GetID() > 0x7FFFFFFF)
        return nullptr;
    return GetHWDBQueries().GetDisplay(Part, static_cast<int32_t>(GetID()), Unit->GetPartMode());
}

UnicodeString TDisplay::GetDisplayName(bool WithUnit) {
    UnicodeString Text;
    if (WithUnit)
        if (IIOUnit* Unit = GetUnit())
            Text = Unit->GetUnitLongName(true);
    return Text + Platform::Format(u"Display %d", static_cast<int32_t>(GetID() + 1));
}

int32_t TDisplay::CopyPropertiesFrom(IVAQEditObject* Source) {
    auto* Other = Source != nullptr ? dynamic_cast<TDisplay*>(Source) : nullptr;
    if (Other == nullptr || Other == this)
        return 0;
    CopyPanelProperties(*this, *Other);
    FLines->CopyFrom(Other->FLines, nullptr);
    return 1;
}

bool TDisplay::ListSearchProps(TObjectsList& List) {
    List.Clear();
    return false;
}

void TDisplay::InitDefaults() {
    Hwinfo_ns::IHWInfo* Definition = GetDefinition();
    int32_t Value = 0;
    if (DisplayRecordValue(Definition, u"DefaultMode", Value))
        SetPropValue(u"DisplayMode", static_cast<uint8_t>(Value));
    if (DisplayRecordValue(Definition, u"DefaultOptions", Value))
        FOptions = static_cast<uint8_t>(Value);
}

void TDisplay::InitFromHardware() {
    IBlockObject* Parent = GetParent();
    IBBaseContainer* Container = Parent != nullptr ? Parent->GetBlockContainer() : nullptr;
    auto* List = Container != nullptr ? dynamic_cast<IBOBaseVector*>(Container) : nullptr;
    const int32_t Index = List != nullptr ? List->GetIndexOf(this) : -1;
    if (Index >= 0 && GetID() != static_cast<uint32_t>(Index))
        SetID(static_cast<uint32_t>(Index), sidNotify);
    InitDefaults();
    int32_t Width = 0;
    if (DisplayRecordValue(GetDefinition(), u"Width", Width))
        SetPropValue(u"DisplayWidth", static_cast<uint8_t>(Width));
    RebuildLines();
}

void TDisplay::RebuildLines() {
    IIOUnit* Unit = GetUnit();
    if (Unit == nullptr)
        return;
    const uint32_t UnitID = Unit->GetUnitBlockID();
    const bool DefaultUnit = UnitID >= 0xFF00 && UnitID <= 0xFFFF;
    IKeyCarrier* Carrier = Unit->GetUnitKeyCarrier();
    if (!DefaultUnit && (Carrier == nullptr || Carrier->GetCarrierMode() != 2)) {
        FLines->Resize(0);
        return;
    }
    Hwinfo_ns::IHWInfo* Definition = GetDefinition();
    if (Definition == nullptr)
        return;
    TObjectsList Lines(nullptr, u"PANEL_LINES_L");
    GetHWDBQueries().ListDisplayLines(Definition, &Lines);
    if (Lines.empty())
        return;
    FLines->Resize(static_cast<uint32_t>(Lines.size()));
    FLines->RecalcIDs(0);
    for (uint32_t Index = 0, Count = FLines->Size(); Index < Count && Index < Lines.size(); ++Index) {
        IBlockObject* Element = FLines->GetByIndex(Index);
        auto* Line = Element != nullptr ? dynamic_cast<TPXObject*>(Element) : nullptr;
        auto* Record = Lines[Index].GetObject<Hwinfo_ns::IHWInfo>();
        if (Line == nullptr || Record == nullptr)
            continue;
        int32_t Value = 0;
        if (DisplayRecordValue(Record, u"DefaultMode", Value))
            Line->SetPropValue(u"LineMode", static_cast<uint8_t>(Value));
        if (DisplayRecordValue(Record, u"DefaultParams", Value))
            Line->SetPropValue(u"LineParm", static_cast<uint16_t>(Value));
    }
}

uint8_t TDisplay::GetHeight() {
    int32_t Height = 0;
    if (DisplayRecordValue(GetDefinition(), u"Height", Height))
        return static_cast<uint8_t>(Height);
    return static_cast<uint8_t>(FLines->Size());
}

UnicodeString TDisplay::GetDescription() {
    UnicodeString Text =
        Platform::Format(u"Display: %d Lines: %d", static_cast<int32_t>(GetID()), static_cast<int32_t>(FLines->Size()));
    for (uint32_t Index = 0, Count = FLines->Size(); Index < Count; ++Index) {
        IBlockObject* Element = FLines->GetByIndex(Index);
        auto* Line = Element != nullptr ? dynamic_cast<TPXObject*>(Element) : nullptr;
        if (Line == nullptr)
            continue;
        Text += Platform::Format(u"|L%d: %d,%d", static_cast<int32_t>(Element->GetID()),
                                 static_cast<int32_t>(Line->GetPropValue<uint8_t>(u"LineMode")),
                                 static_cast<int32_t>(Line->GetPropValue<uint16_t>(u"LineParm")));
    }
    return Text;
}

// ---- TDisplayLine

TDisplayLine::TDisplayLine(IBlockObject* Parent) : TPXObject(Parent, 0, true, 2) {
    SetClassInfo(&ClassID_TDisplayLine);
    SetElemName(u"LINE");
    const TVAQPropEvent NoEvent;
    TVAQPropertyInfoTypesEx Props[] = {
        PropHeld(u"LineMode", ttypUInt8,
                 tacc(tamDirect, tamDirect, NoEvent, PropEvent<&TDisplayLine::LineModeChanged>(this)),
                 PresDisplayLineModesEnc()),
        PropHeld(u"LineParm", ttypUInt16, taccReadWrite, PresDisplayEncoders()),
        PropBits<0, 1>(u"LineLayer", FLayer, ttypBits1, taccReadWrite, PresDisplayLayerTextList()),
    };
    AddProperties(Props);
}

IVAQClass* TDisplayLine::Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
    auto* Made = new TDisplayLine(Parent);
    ClassInfo = Made->GetClassInfo();
    return static_cast<TPXObject*>(Made);
}

int16_t TDisplayLine::DoIOObject(TBlockFilter* Filter) {
    StreamPanelNamed(*this, Filter, LineStreamed);
    return Filter->GetResult();
}

void TDisplayLine::LineModeChanged(IVAQProperty*, const TVAQPropertyData& Old, const TVAQPropertyData& New,
                                   int32_t Event) {
    if (Event != tevAfterChange || Old.AsUInt8() == New.AsUInt8())
        return;
    SetPropValue(u"LineParm", uint16_t{0});
}

int32_t TDisplayLine::CopyPropertiesFrom(IVAQEditObject* Source) {
    auto* Other = Source != nullptr ? dynamic_cast<TDisplayLine*>(Source) : nullptr;
    if (Other == nullptr || Other == this)
        return 0;
    CopyPanelProperties(*this, *Other);
    return 1;
}

bool TDisplayLine::ListSearchProps(TObjectsList& List) {
    List.Clear();
    return false;
}

IDisplay* TDisplayLine::GetDisplay() {
    IBlockObject* List = GetParent();
    IBlockObject* Display = List != nullptr ? List->GetParent() : nullptr;
    return Display != nullptr ? dynamic_cast<IDisplay*>(Display) : nullptr;
}

} // namespace Pxd_ns
