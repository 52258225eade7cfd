// The part-view builder: drawing records with their conditions, embed places expanded recursively, then the part's
// keys, displays and encoders, each as a paint command in the store.
#include "Components/VAQPXControls/Core/VAQUnitPainter/UPPartViewBuilder.h"

#include "HWDB/Core/HWUnitPortManager.h"
#include "HWDB/Database/HWInfoDBQueries.h"
#include "HWDB/Expr/StringParser.h"
#include "HWDB/Records/HWChannel.h"
#include "HWDB/Records/HWDisplay.h"
#include "HWDB/Records/HWKeyLogic.h"
#include "HWDB/Records/HWPartInfo.h"
#include "HWDB/Views/HWDrawing.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQData/Properties/VAQPropertyManager.h"
#include "VAQPXData/Intf/IOIntf.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <cmath>
#include <vector>

namespace Pxd_ns {

using Hwinfo_ns::IHWInfo;

namespace {

constexpr uint32_t AllBlocks = 0xFFFFFFFF;

template <class T>
std::vector<T*> RecordsOf(Bo_ns::TObjectsList& List) {
    std::vector<T*> Out;
    for (const Bo_ns::TListObject& Entry : List)
        if (auto* Record = dynamic_cast<T*>(Entry.GetObject<IHWInfo>()))
            Out.push_back(Record);
    return Out;
}

uint16_t UnitIDOf(IIOUnit* Unit) {
    return Unit != nullptr ? static_cast<uint16_t>(Unit->GetUnitBlockID() & 0xFFFF) : 0;
}

// The numbering record of the part combination of the parent part that holds the child type, or none.
bool ReadNumbering(Hwinfo_ns::IHWInfoDB* DataBase, IHWInfo* ParentPart, int32_t ChildType, TUPNumbering& Out) {
    Hwinfo_ns::THWInfoDBQueries Queries(DataBase);
    Bo_ns::TObjectsList SubParts;
    Queries.ListSubParts(ParentPart, AllBlocks, &SubParts);
    for (const Bo_ns::TListObject& Entry : SubParts) {
        IHWInfo* Combination = Entry.GetObject<IHWInfo>();
        if (Combination == nullptr || UPIntProp(Combination, u"TypeID", -1) != ChildType)
            continue;
        Out.KeyOffset = UPIntProp(Combination, u"KeyOffset", 1);
        Out.DisplayOffset = UPIntProp(Combination, u"DisplayOffset", 1);
        Out.EncoderOffset = UPIntProp(Combination, u"EncoderOffset", 1);
        return true;
    }
    return false;
}

int32_t PartTypeOf(IHWInfo* Part) {
    auto* Record = dynamic_cast<Hwinfo_ns::THWPartInfo*>(Part);
    return Record != nullptr ? Record->GetTypeID() : 0;
}

bool ViewHides(Hwinfo_ns::IHWInfoDB* DataBase, IHWInfo* Part, uint32_t ViewTypeID, int32_t ChildType) {
    auto* View = dynamic_cast<Hwinfo_ns::IHWPartView*>(UPPartView(DataBase, Part, ViewTypeID));
    return View != nullptr && View->IsSubpartHidden(ChildType);
}

} // namespace

IHWInfo* UPPartRecord(Hwinfo_ns::IHWInfoDB* DataBase, int32_t PartType) {
    if (DataBase == nullptr)
        return nullptr;
    return Hwinfo_ns::THWInfoDBQueries(DataBase).GetPartInfo(PartType);
}

IHWInfo* UPPartView(Hwinfo_ns::IHWInfoDB* DataBase, IHWInfo* Part, uint32_t ViewTypeID) {
    if (DataBase == nullptr || Part == nullptr)
        return nullptr;
    return Hwinfo_ns::THWInfoDBQueries(DataBase).GetPartView(Part, static_cast<int32_t>(ViewTypeID));
}

int32_t UPIntProp(IHWInfo* Record, std::u16string_view Name, int32_t Default) {
    Bo_ns::IVAQPropertyManager* Props = Record != nullptr ? Record->GetPropertyManagerIntf() : nullptr;
    if (Props == nullptr || !Props->HasProperty(Name))
        return Default;
    return Props->GetPropValue<int32_t>(Name);
}

void TEmbedViewContext::Reset() {
    if (Store != nullptr)
        Store->Clear();
    RootAddr = TUnitItemAddr();
    CmdCount = 0;
    BuildScale = 1.0;
    Units.clear();
}

void TEmbedViewContext::Stamp(TPaintCmd& Cmd, const TUnitItemAddr& EmbedAddr, const TUnitItemAddr& UnitAddr,
                              Platform::TPoint Offset) {
    Cmd.Offset(Offset.x, Offset.y);
    Cmd.UnitAddr = RootAddr;
    Cmd.ViewTypeID = ViewTypeID;
    Cmd.EmbedAddr = EmbedAddr;
    Cmd.EmbedItem = static_cast<int16_t>(UnitAddr.PortOrItem);
    Cmd.Scale(static_cast<float>(BuildScale), static_cast<float>(BuildScale));
}

void TEmbedViewContext::EmbedView(IIOUnit* Unit, IHWInfo* Part, const TUPNumbering* Numbering,
                                  const TUnitItemAddr& EmbedAddr, const TUnitItemAddr& UnitAddr,
                                  Platform::TPoint Offset, int Depth) {
    if (Store == nullptr)
        return;
    const uint32_t SavedViewType = ViewTypeID;
    if (Unit != nullptr) {
        Part = UPPartRecord(DataBase, static_cast<int32_t>(Unit->GetPartNumber()));
        Units[UnitIDOf(Unit)] = Unit;
    }
    IHWInfo* View = UPPartView(DataBase, Part, ViewTypeID);
    bool ShowControls = true;
    if (View == nullptr) {
        VAQLog(0x402, u"EmbedView - got NO view(%u) for this part-type(%u) name(%s)", ViewTypeID,
               Unit != nullptr ? Unit->GetPartNumber() : static_cast<uint32_t>(PartTypeOf(Part)),
               Part != nullptr ? Part->GetDisplayName() : UnicodeString());
    } else {
        ShowControls = UPIntProp(View, u"ShowControls", 1) != 0;
        auto* PartView = dynamic_cast<Hwinfo_ns::THWPartView*>(View);
        Hwinfo_ns::THWInfoRoot* Set = Hwinfo_ns::THWInfoDBQueries(DataBase).GetActiveSet();
        std::vector<uint32_t> IDs;
        if (PartView != nullptr)
            for (uint32_t I = 0, N = PartView->GetCmdList()->Size(); I < N; ++I)
                IDs.push_back((*PartView->GetCmdList())[I]);
        Bo_ns::IVAQClass* Context = dynamic_cast<Bo_ns::IVAQClass*>(Unit);
        for (uint32_t ID : IDs) {
            auto* Record =
                Set != nullptr ? dynamic_cast<Hwinfo_ns::THWPaintCmd*>(Set->GetPaintCmds()->GetRecord(ID)) : nullptr;
            if (Record == nullptr)
                continue;
            const UnicodeString Condition = Record->GetPropText(u"Condition", nullptr, u"");
            if (!Condition.IsEmpty()) {
                const int32_t Value = Hwinfo_ns::TStringParser::Evaluate(Context, Condition);
                if (Value == 0 || Value == UPImportedMarker)
                    continue;
            }
            TPaintCmd Cmd(static_cast<Hwinfo_ns::IHWPaintCmd*>(Record));
            Stamp(Cmd, EmbedAddr, UnitAddr, Offset);
            const bool EmbedPlace = Cmd.PortInfo.PortOrItem != 0 && (Cmd.OptionsAll & 0x80000000u) != 0;
            if (EmbedPlace) {
                if (Unit != nullptr && !AcceptsEmbedChild(Cmd.PortInfo.PortOrItem, Unit))
                    continue;
                if (Depth >= MaxDepth) {
                    VAQLog(0x402, u"EmbedView - embedding deeper than %i levels cut at port(%u)", MaxDepth,
                           static_cast<uint32_t>(Cmd.PortInfo.PortOrItem));
                } else if (EmbedChild(Cmd, Part, Unit, Depth)) {
                    if (Cmd.CmdType != 1)
                        continue;
                } else if (Cmd.CmdType == upcNoCmd) {
                    continue;
                }
            }
            Cmd.PaintOrder = ++CmdCount;
            Cmd.PortInfo.UnitID = UnitIDOf(Unit);
            Cmd.PortInfo.DeviceID = 0;
            if (Cmd.PortInfo.PortOrItem == 0)
                Cmd.PortInfo.PortOrItem = UnitAddr.PortOrItem;
            Store->StorePaintCmd(UnitItemKey(UnitAddr), Cmd, true);
        }
    }
    if (ShowControls) {
        AddStaticKeys(Unit, Part, Numbering, EmbedAddr, UnitAddr, Offset);
        AddStaticDisplays(Unit, Part, Numbering, EmbedAddr, UnitAddr, Offset);
        AddStaticEncoders(Unit, Part, Numbering, EmbedAddr, UnitAddr, Offset);
    }
    ViewTypeID = SavedViewType;
}

bool TEmbedViewContext::EmbedChild(TPaintCmd& Place, IHWInfo* ParentPart, IIOUnit* Unit, int Depth) {
    const Platform::TPoint At{static_cast<int32_t>(std::lround(Place.X1)), static_cast<int32_t>(std::lround(Place.Y1))};
    TUPNumbering Numbering;
    if (Unit != nullptr) {
        Place.PortInfo.UnitID = UnitIDOf(Unit);
        IIOUnit* Child = Unit->GetConnectedUnit(Place.PortInfo.PortOrItem);
        if (Child == nullptr || Child == Unit || Child->GetConnectedUnit(Child->GetPortOf(Unit)) != Unit)
            return false;
        const int32_t ChildType = static_cast<int32_t>(Child->GetPartNumber());
        if (ViewHides(DataBase, ParentPart, ViewTypeID, ChildType))
            return false;
        const bool HasNumbering = ReadNumbering(DataBase, ParentPart, ChildType, Numbering);
        Place.RefAddr = TUnitItemAddr(UnitIDOf(Child), Child->GetPortOf(Unit));
        Place.BuilderWord1 = static_cast<uint32_t>(ChildType);
        EmbedView(Child, nullptr, HasNumbering ? &Numbering : nullptr, Place.PortInfo,
                  TUnitItemAddr(UnitIDOf(Child), 0), At, Depth + 1);
        return true;
    }
    Hwinfo_ns::THWInfoDBQueries Queries(DataBase);
    IHWInfo* Combination = Queries.FindSubPartByPort(ParentPart, Place.PortInfo.PortOrItem, AllBlocks);
    if (Combination == nullptr)
        return false;
    const int32_t ChildType = UPIntProp(Combination, u"TypeID", 0);
    IHWInfo* ChildPart = UPPartRecord(DataBase, ChildType);
    if (ChildPart == nullptr || ViewHides(DataBase, ParentPart, ViewTypeID, ChildType))
        return false;
    const bool HasNumbering = ReadNumbering(DataBase, ParentPart, ChildType, Numbering);
    EmbedView(nullptr, ChildPart, HasNumbering ? &Numbering : nullptr, Place.PortInfo, TUnitItemAddr(), At, Depth + 1);
    return true;
}

bool TEmbedViewContext::AcceptsEmbedChild(uint16_t Port, IIOUnit* Unit) {
    if (IFTypeFilter.IsEmpty())
        return true;
    Hwinfo_ns::IUnitPortManager* Ports = Unit != nullptr ? Unit->GetUnitPortManager() : nullptr;
    return Ports != nullptr && Ports->GetPortIFType(Port).UpperCase() == IFTypeFilter.UpperCase();
}

void TEmbedViewContext::StoreControl(TPaintCmd& Cmd, IIOUnit* Unit, const TUPNumbering* Numbering,
                                     const TUnitItemAddr& EmbedAddr, const TUnitItemAddr& UnitAddr,
                                     Platform::TPoint Offset) {
    Stamp(Cmd, EmbedAddr, UnitAddr, Offset);
    Cmd.PaintOrder += CmdCount;
    if (Cmd.PortInfo.PortOrItem != 0) {
        const TUnitItemAddr& From = Numbering != nullptr ? EmbedAddr : UnitAddr;
        Cmd.PortInfo.UnitID = From.UnitID;
        Cmd.PortInfo.DeviceID = From.DeviceID;
    }
    Store->StorePaintCmd(UnitItemKey(UnitAddr), Cmd, true);
}

void TEmbedViewContext::AddStaticKeys(IIOUnit* Unit, IHWInfo* Part, const TUPNumbering* Numbering,
                                      const TUnitItemAddr& EmbedAddr, const TUnitItemAddr& UnitAddr,
                                      Platform::TPoint Offset) {
    Bo_ns::TObjectsList List;
    Hwinfo_ns::THWInfoDBQueries(DataBase).ListKeys(Part, AllBlocks, &List);
    for (Hwinfo_ns::THWKeyInfo* Key : RecordsOf<Hwinfo_ns::THWKeyInfo>(List)) {
        ++CmdCount;
        TPaintCmd Cmd(Key, Numbering != nullptr ? Numbering->KeyOffset : 0);
        if (TKeyDrawInfo* Info = Cmd.GetKeyDrawInfo(); Info != nullptr && (Info->Flags & 1) != 0)
            Info->FaceColor = 0xFF404040;
        StoreControl(Cmd, Unit, Numbering, EmbedAddr, UnitAddr, Offset);
    }
}

void TEmbedViewContext::AddStaticDisplays(IIOUnit* Unit, IHWInfo* Part, const TUPNumbering* Numbering,
                                          const TUnitItemAddr& EmbedAddr, const TUnitItemAddr& UnitAddr,
                                          Platform::TPoint Offset) {
    Bo_ns::TObjectsList List;
    Hwinfo_ns::THWInfoDBQueries(DataBase).ListDisplays(Part, AllBlocks, &List);
    for (Hwinfo_ns::IHWDisplay* Display : RecordsOf<Hwinfo_ns::IHWDisplay>(List)) {
        ++CmdCount;
        TPaintCmd Cmd(Display, (Numbering != nullptr ? Numbering->DisplayOffset : 0) + 1);
        StoreControl(Cmd, Unit, Numbering, EmbedAddr, UnitAddr, Offset);
    }
}

void TEmbedViewContext::AddStaticEncoders(IIOUnit* Unit, IHWInfo* Part, const TUPNumbering* Numbering,
                                          const TUnitItemAddr& EmbedAddr, const TUnitItemAddr& UnitAddr,
                                          Platform::TPoint Offset) {
    Bo_ns::TObjectsList List;
    Hwinfo_ns::THWInfoDBQueries(DataBase).ListEncoders(Part, AllBlocks, &List);
    for (Hwinfo_ns::IHWEncoder* Encoder : RecordsOf<Hwinfo_ns::IHWEncoder>(List)) {
        if (UPIntProp(Encoder->GetHWInfo(), u"Style", 0) == 100)
            continue;
        ++CmdCount;
        TPaintCmd Cmd(Encoder, (Numbering != nullptr ? Numbering->EncoderOffset : 0) + 1);
        StoreControl(Cmd, Unit, Numbering, EmbedAddr, UnitAddr, Offset);
    }
}

TPaintCmd* TEmbedViewContext::AddRectCmd(TPaintCmdStorage& Store, const Platform::TRect& Rect, uint32_t PColor,
                                         uint32_t BColor, const TUnitItemAddr& PortInfo, int Mode) {
    TPaintCmd Cmd;
    Cmd.SetCmdType(2);
    Cmd.IAType = ipaNone;
    Cmd.X1 = static_cast<float>(Rect.left);
    Cmd.Y1 = static_cast<float>(Rect.top);
    Cmd.X2 = static_cast<float>(Rect.Width());
    Cmd.Y2 = static_cast<float>(Rect.Height());
    Cmd.RotationCenter = {Cmd.X1 + Cmd.X2 / 2, Cmd.Y1 + Cmd.Y2 / 2};
    Cmd.PColor = PColor;
    Cmd.BColor = BColor;
    Cmd.PortInfo = PortInfo;
    return Mode == 2 ? Store.StoreToolCmd(Cmd) : Store.StorePaintCmd(UnitItemKey(Cmd.UnitAddr), Cmd, true);
}

} // namespace Pxd_ns
