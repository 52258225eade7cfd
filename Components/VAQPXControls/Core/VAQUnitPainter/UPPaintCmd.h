// One drawing instruction of the unit painter (TPaintCmd): kind, geometry, colours, item addresses, state bits and the
// drawing's cached pen, brush and picture; its connection points and the kind and interaction-type constants.
#pragma once

#include "Components/VAQPXControls/Core/VAQTFTGui/KeyDrawInfo.h"
#include "HWDB/Views/HWMetafiles.h"
#include "Platform/Graphics.h"
#include "Platform/UnicodeString.h"
#include "VAQPXData/Intf/IOIntf.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Hwinfo_ns {
class IHWPaintCmd;
class IHWDisplay;
class IHWEncoder;
class THWKeyInfo;
} // namespace Hwinfo_ns

namespace Pxd_ns {

class ITFTView;

class TUPCmdFormatters;

// Drawing kinds (the hardware "Command" values) that the painter treats on its own.
enum : uint32_t {
    upcNoCmd = 0,
    upcLine = 3,
    upcKey = 11,
    upcDisplay = 12,
    upcEncoder = 15,
    upcConnector = 18,
    upcNetConnection = 22,
    upcMetafile = 100,
};

// Interaction-area types: a command carries one of these bits; the painter picks only commands whose bit is in its
// selectable types.
enum : uint32_t {
    ipaNone = 0,
    ipaLink = 1,
    ipaKey = 2,
    ipaDisplay = 4,
    ipaEncoder = 8,
    ipaFader = 16,
    ipaEmptyArea = 32,
    ipaConnector = 64,
    ipaConnection = 128,
};

// State bits of a command (Flags) and which formatter they select when the command is painted.
enum : uint32_t {
    upfOwnFormatter = 0x00400000,
    upfBlink = 0x00800000,
    upfMarked = 0x01000000,
    upfNetConnection = 0x02000000,
    upfHighlighted = 0x08000000,
    upfCallerState1 = 0x10000000,
    upfCallerState2 = 0x20000000,
};

// Change bits since the last preparation for painting (ChangeFlags); any of them drops the cached pen and brush.
enum : uint32_t {
    upcfFormatter = 0x10000000,
    upcfBlink = 0x20000000,
    upcfSwitchedOn = 0x40000000,
    upcfSwitchedOff = 0x80000000,
};

// The group key of an item address: unit id high, item low.
constexpr uint32_t UnitItemKey(const TUnitItemAddr& Addr) noexcept {
    return Addr.UnitAndPort();
}

// A connection point of a Connector (one) or NetConnection (two); the drawing and hit test fill it.
struct TUPConnectionPoint {
    Platform::TPoint Pos;
    float PointAngle = 0;
    Platform::TPointF DevicePoint;
    Platform::TPointF ModelPoint;
};

// How the drawing outlines a command: a description that the drawing turns into its canvas's pen.
struct TUPPen {
    uint32_t Color = 0; // ARGB
    float Width = 1;
};

// How the drawing fills a command: solid, a linear gradient between two colours along an angle, or a hatch.
struct TUPBrush {
    enum TKind : uint8_t { ubSolid, ubLinearGradient, ubHatch };
    TKind Kind = ubSolid;
    uint32_t Color = 0;  // ARGB; the gradient's start and the hatch's fore colour
    uint32_t Color2 = 0; // the gradient's end and the hatch's back colour
    float Angle = 0;     // the gradient's direction in degrees
    Platform::TRect Box; // the gradient's rectangle
    int32_t HatchStyle = 0;
    bool AngleScaled = false; // the gradient's angle follows the box's aspect
    bool SigmaBell = false;   // the gradient's colours blend as a bell (focus 0.5, scale 0.5)
};

// What the part-view builder resolves of the project for a command on the main thread, so that a render pass reads no
// project object: the text with its variables expanded, the key object's state, the TFT view of an embedded unit.
struct TUPResolved {
    bool HasText = false;
    UnicodeString Text;
    bool HasKeyObject = false;
    bool KeyNoActions = false; // the key object's first flag bit: the face registers no action
    bool KeyAuthorised = false;
    bool TFTUnitFound = false;
    ITFTView* TFTView = nullptr; // not owned
    // A value outside the drawing's tables or a picture that could not be drawn was logged (once per command).
    bool RangeLogged = false;
};

// One drawing instruction. A plain value: copies never share or copy the caches (pen, brush, picture).
class TPaintCmd {
public:
    // An empty command with the interaction type (the painter's shared empty command carries ipaEmptyArea).
    explicit TPaintCmd(uint32_t IAType = ipaNone);
    // A Key command (kind 11) from a key record: item itemBase + the record's id, key draw info of its key type.
    TPaintCmd(Hwinfo_ns::THWKeyInfo* Key, int32_t ItemBase);
    // A Display command (kind 12) from a display record.
    TPaintCmd(Hwinfo_ns::IHWDisplay* Display, int32_t ItemBase);
    // An Encoder command (kind 15) from an encoder record.
    TPaintCmd(Hwinfo_ns::IHWEncoder* Encoder, int32_t ItemBase);
    // A command of the record's kind read from a drawing record; the record is its source (not owned).
    explicit TPaintCmd(Hwinfo_ns::IHWPaintCmd* Record);
    TPaintCmd(const TPaintCmd& Other);
    TPaintCmd& operator=(const TPaintCmd& Other);
    ~TPaintCmd();

    // Every field to its reset value; the caches are released first.
    void Reset();
    // Stores another kind and runs the per-kind initialisation; the current kind changes nothing.
    void SetCmdType(uint32_t Kind);
    // Sizes the connection points of the store's copy (two for a NetConnection).
    void InitPaintData();
    void Offset(int32_t Dx, int32_t Dy);
    void Scale(float Sx, float Sy);
    float GetPenWidth() const;

    void SetBlink(bool On);
    void ToggleBlink();
    void SetMarked(bool On);
    void SetHighlighted(bool On);
    void SetFormatterIndex(int16_t Index);
    void ClearFormatterIndex();
    // Formatter k (0 to 4) of the table into PenColor and BrushColor (1 to 3 skip connectors and connections,
    // the blink phase takes 0); nothing without a table.
    void ApplyFormatter(int K, const TUPCmdFormatters* Formatters);
    void ApplyOwnFormatter(const TUPCmdFormatters* Formatters);
    // The formatter that painting applies for the current state: 0 to 4, -1 the own one, -2 none.
    int SelectFormatter() const noexcept;
    // Applies the formatter of the current state; without one, PenColor and BrushColor become PColor and BColor.
    void ApplyStateFormatter(const TUPCmdFormatters* Formatters);

    TKeyDrawInfo* GetKeyDrawInfo() const noexcept { return KeyDrawInfo.get(); }
    void SetOwnsBitmap(bool Owns) noexcept { OwnsBitmap = Owns; }
    // Takes a pen and a brush built for the current state (the drawing's cache rebuild) and counts the rebuild.
    void SetCaches(std::unique_ptr<TUPPen> NewPen, std::unique_ptr<TUPBrush> NewBrush);
    // Drops pen, brush and picture: an owned picture is freed (logged), a picture of the source is given back.
    void ReleaseCaches();

    static bool PaintOrderLess(const TPaintCmd* A, const TPaintCmd* B) noexcept {
        return A->PaintOrder < B->PaintOrder;
    }

    uint32_t CmdType = upcNoCmd;
    bool Scaled = false;
    bool OwnsBitmap = false;
    std::unique_ptr<TKeyDrawInfo> KeyDrawInfo;
    uint32_t BrushColor = 0;
    uint32_t PenColor = 0;
    std::unique_ptr<TUPPen> Pen;
    std::unique_ptr<TUPBrush> Brush;
    // The picture of an Image or Metafile command: owned, or the source's cached one, held shared so that it
    // outlives the source's record.
    Hwinfo_ns::THWPictureRef Bitmap;
    Hwinfo_ns::IHWPaintCmd* Source = nullptr;
    TUnitItemAddr RefAddr;
    TUnitItemAddr PortInfo;
    TUnitItemAddr UnitAddr;
    TUnitItemAddr EmbedAddr;
    int16_t EmbedItem = 0;
    uint32_t Flags = 0;
    uint32_t ChangeFlags = 0;
    uint32_t PaintOrder = 0xFFFFFFFF;
    uint32_t PColor = 0;
    uint32_t BColor = 0;
    float X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    uint32_t OptionsAll = 0;
    UnicodeString Text;
    uint32_t IAType = ipaNone;
    uint32_t ViewTypeID = 0;
    uint32_t Hash = 0;
    Platform::TPoint PaintOffset;
    float Angle = 0;
    Platform::TPointF RotationCenter;
    std::vector<TUPConnectionPoint> ConnPoints;
    int16_t FormatterIndex = -2;
    uint32_t Facing = 0;
    int32_t LinkedNode = -1;
    // The two words the part-view builder fills from its context.
    uint32_t BuilderWord1 = 0;
    uint32_t BuilderWord2 = 0;
    TUPResolved Resolved;
    // How often SetCaches ran on this command (not copied).
    uint32_t CacheBuilds = 0;
    // A number of this object for log lines that name it (not copied).
    const uint32_t Serial;

private:
    void InitRecordDefaults();
    void InitByKind();
    void SetItemFromBase(int32_t ItemBase, uint32_t ID);
};

// The command that lookups answer when nothing matches: built on first use, never written; compare by address.
const TPaintCmd* EmptyPaintCmd();

// The name of a kind as the log lines print it ("UNKNOWN" outside 0 to 100).
UnicodeString PaintCmdKindText(uint32_t Kind);

} // namespace Pxd_ns
