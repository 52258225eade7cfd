// The paint command: construction from hardware records, the per-kind initialisation, geometry, state bits, copying
// and the release of its caches.
#include "Components/VAQPXControls/Core/VAQUnitPainter/UPPaintCmd.h"

#include "Components/VAQPXControls/Core/VAQUnitPainter/UPCmdFormatters.h"
#include "HWDB/Records/HWChannel.h"
#include "HWDB/Records/HWDisplay.h"
#include "HWDB/Records/HWKeyLogic.h"
#include "HWDB/Views/HWDrawing.h"
#include "VAQData/Properties/VAQPropertyManager.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <atomic>

namespace Pxd_ns {

namespace {

uint32_t NextSerial() noexcept {
    static std::atomic<uint32_t> Counter{0};
    return ++Counter;
}

Bo_ns::IVAQPropertyManager* PropertiesOf(Hwinfo_ns::IHWInfo* Record) {
    return Record != nullptr ? Record->GetPropertyManagerIntf() : nullptr;
}

// Coordinates are integers of the record, kept as floats.
float ReadCoordinate(Bo_ns::IVAQPropertyManager* Record, std::u16string_view Name) {
    return static_cast<float>(Record->GetPropValue<int32_t>(Name));
}

uint32_t RecordID(Hwinfo_ns::IHWInfo* Record) {
    Bo_ns::IBlockObject* Block = Record != nullptr ? Record->GetBlockObjectIntf() : nullptr;
    return Block != nullptr ? Block->GetID() : 0;
}

} // namespace

UnicodeString PaintCmdKindText(uint32_t Kind) {
    return UnicodeString(Hwinfo_ns::PaintCmdKindName(Kind));
}

const TPaintCmd* EmptyPaintCmd() {
    static const TPaintCmd Empty(ipaEmptyArea);
    return &Empty;
}

// ---- construction

TPaintCmd::TPaintCmd(uint32_t AIAType) : IAType(AIAType), Serial(NextSerial()) {}

void TPaintCmd::InitRecordDefaults() {
    PaintOrder = 0xFFFFFFFF;
    PenColor = 0xFF000000;
    BrushColor = 0xFF000000;
}

void TPaintCmd::SetItemFromBase(int32_t ItemBase, uint32_t ID) {
    const int64_t Item = int64_t{ItemBase} + int64_t{ID};
    if (Item < 0 || Item > 0xFFFF)
        VAQLog(0x402, u"TPaintCmd - item number %lld out of range, kept as %u", static_cast<long long>(Item),
               static_cast<uint32_t>(Item & 0xFFFF));
    PortInfo = TUnitItemAddr(0, 0, static_cast<uint16_t>(Item & 0xFFFF));
}

TPaintCmd::TPaintCmd(Hwinfo_ns::THWKeyInfo* Key, int32_t ItemBase) : Serial(NextSerial()) {
    InitRecordDefaults();
    CmdType = upcKey;
    BColor = 0xFF656565;
    IAType = ipaKey;
    KeyDrawInfo = std::make_unique<TKeyDrawInfo>();
    if (Bo_ns::IVAQPropertyManager* Record = Key != nullptr ? PropertiesOf(Key->GetHWInfo()) : nullptr) {
        SetItemFromBase(ItemBase, RecordID(Key->GetHWInfo()));
        X1 = ReadCoordinate(Record, u"X");
        Y1 = ReadCoordinate(Record, u"Y");
        OptionsAll = (OptionsAll & ~0xFFu) | (Record->GetPropValue<uint32_t>(u"Type") & 0xFFu);
        Text = Record->GetPropText(u"DefaultText", nullptr, u"");
        ReadKeyTypeShape(Key->GetHWInfo(), *KeyDrawInfo);
    }
    InitByKind();
}

TPaintCmd::TPaintCmd(Hwinfo_ns::IHWDisplay* Display, int32_t ItemBase) : Serial(NextSerial()) {
    InitRecordDefaults();
    CmdType = upcDisplay;
    PColor = 0xFF00FF00;
    BColor = 0xFF000000;
    IAType = ipaDisplay;
    Text = u"Display";
    if (Bo_ns::IVAQPropertyManager* Record = Display != nullptr ? PropertiesOf(Display->GetHWInfo()) : nullptr) {
        SetItemFromBase(ItemBase, RecordID(Display->GetHWInfo()));
        X1 = ReadCoordinate(Record, u"X");
        Y1 = ReadCoordinate(Record, u"Y");
        OptionsAll = (OptionsAll & ~0xFFu) | (Record->GetPropValue<uint32_t>(u"Type") & 0xFFu);
    }
    InitByKind();
}

TPaintCmd::TPaintCmd(Hwinfo_ns::IHWEncoder* Encoder, int32_t ItemBase) : Serial(NextSerial()) {
    InitRecordDefaults();
    CmdType = upcEncoder;
    PColor = 0xFFFFFFFF;
    BColor = 0xFF101010;
    IAType = ipaEncoder;
    if (Bo_ns::IVAQPropertyManager* Record = Encoder != nullptr ? PropertiesOf(Encoder->GetHWInfo()) : nullptr) {
        SetItemFromBase(ItemBase, RecordID(Encoder->GetHWInfo()));
        X1 = ReadCoordinate(Record, u"X");
        Y1 = ReadCoordinate(Record, u"Y");
        OptionsAll = (OptionsAll & ~0xFFFFu) | (Record->GetPropValue<uint32_t>(u"Style") & 0xFFu) |
                     (Record->GetPropValue<uint32_t>(u"IDOfType") & 0xFFu) << 8;
    }
    InitByKind();
}

TPaintCmd::TPaintCmd(Hwinfo_ns::IHWPaintCmd* Record) : Source(Record), Serial(NextSerial()) {
    InitRecordDefaults();
    if (Bo_ns::IVAQPropertyManager* Props = Record != nullptr ? PropertiesOf(Record->GetHWInfo()) : nullptr) {
        CmdType = Props->GetPropValue<uint32_t>(u"Command");
        const uint32_t Port = Props->GetPropValue<uint32_t>(u"PortInfo");
        PortInfo = TUnitItemAddr(0, static_cast<uint16_t>(Port >> 16), static_cast<uint16_t>(Port & 0xFFFF));
        PColor = Props->GetPropValue<uint32_t>(u"PColor");
        BColor = Props->GetPropValue<uint32_t>(u"BColor");
        X1 = ReadCoordinate(Props, u"X1");
        Y1 = ReadCoordinate(Props, u"Y1");
        X2 = ReadCoordinate(Props, u"X2");
        Y2 = ReadCoordinate(Props, u"Y2");
        OptionsAll = Props->GetPropValue<uint32_t>(u"OptionsAll");
        Text = Props->GetPropText(u"Text", nullptr, u"");
        Hash = Props->GetPropValue<uint32_t>(u"Hash");
        Facing = Props->GetPropValue<bool>(u"Facing") ? 1 : 0;
    }
    InitByKind();
}

TPaintCmd::TPaintCmd(const TPaintCmd& Other) : Serial(NextSerial()) {
    *this = Other;
}

TPaintCmd& TPaintCmd::operator=(const TPaintCmd& Other) {
    if (this == &Other)
        return *this;
    // Caches are never shared or copied.
    ReleaseCaches();
    CmdType = Other.CmdType;
    Scaled = Other.Scaled;
    if (Other.KeyDrawInfo) {
        if (KeyDrawInfo)
            *KeyDrawInfo = *Other.KeyDrawInfo;
        else
            KeyDrawInfo = std::make_unique<TKeyDrawInfo>(*Other.KeyDrawInfo);
    }
    BrushColor = Other.BrushColor;
    PenColor = Other.PenColor;
    Source = Other.Source;
    RefAddr = Other.RefAddr;
    PortInfo = Other.PortInfo;
    UnitAddr = Other.UnitAddr;
    EmbedAddr = Other.EmbedAddr;
    EmbedItem = Other.EmbedItem;
    Flags = Other.Flags;
    ChangeFlags = Other.ChangeFlags;
    PaintOrder = Other.PaintOrder;
    PColor = Other.PColor;
    BColor = Other.BColor;
    X1 = Other.X1;
    Y1 = Other.Y1;
    X2 = Other.X2;
    Y2 = Other.Y2;
    OptionsAll = Other.OptionsAll;
    Text = Other.Text;
    IAType = Other.IAType;
    ViewTypeID = Other.ViewTypeID;
    Hash = Other.Hash;
    PaintOffset = Other.PaintOffset;
    Angle = Other.Angle;
    RotationCenter = Other.RotationCenter;
    ConnPoints = Other.ConnPoints;
    FormatterIndex = Other.FormatterIndex;
    Facing = Other.Facing;
    LinkedNode = Other.LinkedNode;
    BuilderWord1 = Other.BuilderWord1;
    BuilderWord2 = Other.BuilderWord2;
    Resolved = Other.Resolved;
    return *this;
}

TPaintCmd::~TPaintCmd() {
    ReleaseCaches();
}

void TPaintCmd::ReleaseCaches() {
    Brush.reset();
    Pen.reset();
    if (OwnsBitmap) {
        UnicodeString From = u"NO CMDSOURCE";
        if (Source != nullptr)
            if (Bo_ns::IVAQPropertyManager* Props = PropertiesOf(Source->GetHWInfo()))
                From = Props->GetPropText(u"MFName", nullptr, u"");
        VAQLog(0x405, u"UPCmd: Delete Bitmap(0x%08X) (not cached) from WMF %s:", Serial, From);
    } else if (Bitmap && Source != nullptr) {
        // The hold on the source's cached picture goes back to the source; the picture itself stays the source's.
        Source->ReleaseImageRef();
    }
    Bitmap.reset();
    OwnsBitmap = false;
}

void TPaintCmd::SetCaches(std::unique_ptr<TUPPen> NewPen, std::unique_ptr<TUPBrush> NewBrush) {
    Pen = std::move(NewPen);
    Brush = std::move(NewBrush);
    ++CacheBuilds;
}

void TPaintCmd::Reset() {
    ReleaseCaches();
    CmdType = upcNoCmd;
    Source = nullptr;
    RefAddr = TUnitItemAddr(RefAddr.DeviceID, 0, 0);
    PortInfo = TUnitItemAddr(PortInfo.DeviceID, 0, 0);
    UnitAddr = TUnitItemAddr();
    EmbedAddr = TUnitItemAddr(EmbedAddr.DeviceID, 0, 0);
    EmbedItem = 0;
    Flags = 0;
    PaintOrder = 0xFFFFFFFF;
    PColor = 0;
    BColor = 0;
    X1 = Y1 = X2 = Y2 = 0;
    OptionsAll = 0;
    IAType = ipaNone;
    ViewTypeID = 0;
    Hash = 0;
    Angle = 0;
    RotationCenter = {};
    FormatterIndex = -2;
    LinkedNode = -1;
    BuilderWord1 = 0;
    BuilderWord2 = 0;
}

// ---- kinds

void TPaintCmd::SetCmdType(uint32_t Kind) {
    if (Kind == CmdType)
        return;
    CmdType = Kind;
    InitByKind();
}

void TPaintCmd::InitByKind() {
    ReleaseCaches();
    switch (CmdType) {
    case 0:
        break;
    case 1:
    case 2:
    case 4:
    case 5:
    case 8:
    case 9:
    case 10:
    case 13:
    case 16:
    case 17:
    case 19:
    case 23:
    case 100:
        IAType = ipaLink;
        break;
    case 3:
    case 6:
    case 7:
    case 14:
    case 20:
    case 21:
    case 24:
    case 25:
    case 26:
    case 27:
    case 28:
        PaintOrder = 0;
        break;
    case 11:
    case 12:
    case 15:
        PaintOrder = 1000;
        break;
    case 18:
        ConnPoints.assign(1, TUPConnectionPoint{});
        IAType = ipaConnector;
        break;
    case 22:
        IAType = ipaConnection;
        Flags |= upfNetConnection;
        break;
    default:
        VAQLog(0x402, u"TPaintCmd - cmd-type(%s) not handled with this constructor!", PaintCmdKindText(CmdType));
        break;
    }
}

void TPaintCmd::InitPaintData() {
    if (CmdType == upcNetConnection) {
        ConnPoints.assign(2, TUPConnectionPoint{});
        return;
    }
    if ((CmdType >= 1 && CmdType <= 21) || CmdType == 23 || CmdType == upcMetafile)
        return;
    VAQLog(0x402, u"TPaintCmd - cmd-type(%s) not handled for paintdata init!", PaintCmdKindText(CmdType));
}

// ---- geometry

void TPaintCmd::Offset(int32_t Dx, int32_t Dy) {
    X1 += static_cast<float>(Dx);
    Y1 += static_cast<float>(Dy);
    if (CmdType == upcLine) {
        X2 += static_cast<float>(Dx);
        Y2 += static_cast<float>(Dy);
    }
}

void TPaintCmd::Scale(float Sx, float Sy) {
    const uint32_t Kind = CmdType;
    if ((Kind >= 1 && Kind <= 8) || Kind == 13 || Kind == 19 || Kind > 22) {
        X1 *= Sx;
        X2 *= Sx;
        Y1 *= Sy;
        Y2 *= Sy;
    } else if (Kind == upcConnector) {
        X1 *= Sx;
        Y1 *= Sy;
    }
    Scaled = true;
}

float TPaintCmd::GetPenWidth() const {
    const bool Highlighted = (Flags & upfHighlighted) != 0;
    const bool CallerState = (Flags & (upfCallerState1 | upfCallerState2)) != 0;
    if (CmdType == upcConnector)
        return Highlighted ? 5.0f : CallerState ? 3.0f : 1.0f;
    if (CmdType == upcNetConnection)
        return Highlighted || CallerState ? 2.0f : 1.0f;
    return Highlighted || CallerState ? 10.0f : 1.0f;
}

// ---- state

void TPaintCmd::SetBlink(bool On) {
    const bool IsOn = (Flags & upfBlink) != 0;
    if (On == IsOn)
        return;
    Flags ^= upfBlink;
    ChangeFlags |= upcfBlink;
}

void TPaintCmd::ToggleBlink() {
    Flags ^= upfBlink;
    ChangeFlags |= upcfBlink;
}

void TPaintCmd::SetMarked(bool On) {
    Flags = On ? Flags | upfMarked : Flags & ~upfMarked;
    ChangeFlags |= On ? upcfSwitchedOn : upcfSwitchedOff;
}

void TPaintCmd::SetHighlighted(bool On) {
    Flags = On ? Flags | upfHighlighted : Flags & ~upfHighlighted;
    ChangeFlags |= On ? upcfSwitchedOn : upcfSwitchedOff;
}

void TPaintCmd::SetFormatterIndex(int16_t Index) {
    if (Index == FormatterIndex)
        return;
    FormatterIndex = Index;
    Flags |= upfOwnFormatter;
    ChangeFlags |= upcfFormatter;
}

void TPaintCmd::ClearFormatterIndex() {
    if (FormatterIndex == -2)
        return;
    FormatterIndex = -2;
    Flags &= ~upfOwnFormatter;
    ChangeFlags |= upcfFormatter;
}

// ---- formatters

void TPaintCmd::ApplyFormatter(int K, const TUPCmdFormatters* Formatters) {
    if (Formatters == nullptr || K < 0 || K > 4)
        return;
    int Entry = K;
    if (K >= 1 && K <= 3 && (CmdType == upcConnector || CmdType == upcNetConnection))
        return;
    if (K != 0 && (Flags & upfBlink) != 0)
        Entry = 0;
    PenColor = Formatters->GetPen(Entry);
    BrushColor = Formatters->GetBrush(Entry);
}

void TPaintCmd::ApplyOwnFormatter(const TUPCmdFormatters* Formatters) {
    // An index outside the table (a stored or stale one) selects nothing.
    if (Formatters == nullptr || FormatterIndex < 0 || !Formatters->IsValidIndex(FormatterIndex))
        return;
    PenColor = Formatters->GetPen(FormatterIndex);
    BrushColor = Formatters->GetBrush(FormatterIndex);
}

int TPaintCmd::SelectFormatter() const noexcept {
    if ((Flags & upfCallerState2) != 0)
        return 4;
    if ((Flags & upfHighlighted) != 0)
        return 2;
    if ((Flags & upfMarked) != 0)
        return 1;
    if ((Flags & upfCallerState1) != 0)
        return 3;
    if ((Flags & upfBlink) != 0)
        return 0;
    if ((Flags & upfOwnFormatter) != 0)
        return -1;
    return -2;
}

void TPaintCmd::ApplyStateFormatter(const TUPCmdFormatters* Formatters) {
    const int Selected = SelectFormatter();
    if (Selected >= 0) {
        ApplyFormatter(Selected, Formatters);
    } else if (Selected == -1) {
        ApplyOwnFormatter(Formatters);
    } else {
        PenColor = PColor;
        BrushColor = BColor;
    }
}

} // namespace Pxd_ns
