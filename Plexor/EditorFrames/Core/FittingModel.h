// The DSP fitting view without a toolkit: what it reads of a console's fitting (IFitSource, with the reader over a
// fitting processor), the rows of its tree with their cells and CSV text, and the picture of its graph page as a list
// of draw operations (the draw records of the placed processings, the graph rows, the gradient bars).
#pragma once

#include "Platform/UnicodeString.h"
#include "VAQDSPData/DSPResource.h"
#include "VAQPXData/Intf/AudioIntf.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Pxd_ns {
class IBaseDevice;
}

namespace Editorframes_ns {

using Dspfunctions_ns::TDSPChannelResource;
using Dspfunctions_ns::TDSPResource;

// A DSP, a processing or a DSP's root as the view names it; the source hands them out and they stay valid until the
// next fitting run or move.
using TFitBlock = void*;

// What the fitting view reads of a console's fitting and the few things it asks of it.
class IFitSource {
public:
    virtual ~IFitSource() = default;
    virtual int32_t DeviceKind() = 0;
    // Re-fits the device's processing onto its DSPs.
    virtual void UpdateFitting() = 0;
    virtual int32_t UsedStrategy() = 0;
    virtual void SetForcedStrategy(int32_t Strategy) = 0;
    // The DSPs in the processor's order: each as a block, its tree label and its channels.
    virtual int32_t DSPCount() = 0;
    virtual TFitBlock DSP(int32_t Index) = 0;
    virtual UnicodeString DSPLabel(int32_t Index) = 0;
    virtual TDSPChannelResource ChannelCapacity(int32_t Index) = 0;
    virtual TDSPChannelResource ChannelsUsed(int32_t Index) = 0;
    virtual int32_t UnassignedCount() = 0;
    virtual TFitBlock Unassigned(int32_t Index) = 0;
    // The DSP modules: how many DSPs each claims, and its caption (its unit's label, else "Slot %d").
    virtual int32_t ModuleCount() = 0;
    virtual int32_t ModuleDSPCount(int32_t Module) = 0;
    virtual UnicodeString ModuleCaption(int32_t Module) = 0;
    // A block: its name with its class text, its order id, its function's label.
    virtual UnicodeString BlockName(TFitBlock Block) = 0;
    virtual UnicodeString ClassText(TFitBlock Block) = 0;
    virtual int32_t OrderID(TFitBlock Block) = 0;
    virtual UnicodeString FunctionLabel(TFitBlock Block) = 0;
    virtual TDSPResource Capacity(TFitBlock Block) = 0;
    virtual TDSPResource Used(TFitBlock Block) = 0;
    // The use with the shared plug-in memory charged once per function type of the set.
    virtual TDSPResource UsedShared(TFitBlock Block, Pxd_ns::TDSPChargedTypes& Charged) = 0;
    virtual TDSPResource Available(TFitBlock Block) = 0;
    virtual int32_t SubCount(TFitBlock Block) = 0;
    virtual TFitBlock Sub(TFitBlock Block, int32_t Index) = 0;
    // Moves one sub-processing; false when nothing moved.
    virtual bool MoveSub(TFitBlock Block, int32_t From, int32_t To) = 0;
};

// The reader over a device's fitting processor; null when the device has none.
std::unique_ptr<IFitSource> MakeProcessorFitSource(Pxd_ns::IBaseDevice* Device);

// ---- the tree

enum TFitRowType : int32_t { frtOverAll = 0, frtDSP = 1, frtAvailable = 2, frtProcessings = 3, frtUnfitted = 4 };

constexpr int32_t FitColumnCount = 10;

// One row of the tree, all of its cells already as text.
struct TFitRow {
    int32_t Level = 0;
    int32_t Type = frtUnfitted;
    TFitBlock Block = nullptr;
    // The overall DSP position of the row's DSP (-1 for "Over All" and what lies below it).
    int32_t DSPIndex = -1;
    TDSPResource Resource;
    std::array<UnicodeString, FitColumnCount> Cells;
    // Rows under this one (the next rows of a deeper level up to the next row of this level or shallower).
    bool HasChildren = false;
};

// The captions of the columns before the first refresh, and the sets by device kind (3: B, 7: C, else A).
const std::array<UnicodeString, FitColumnCount>& FitInitialCaptions();
const std::array<UnicodeString, FitColumnCount>& FitCaptions(int32_t DeviceKind);

// Every row of the tree depth first: "Over All" (with "Unfitted processings" when some found no DSP), then per DSP
// its row with "Available", "Processings" and the processings below.
std::vector<TFitRow> BuildFitRows(IFitSource& Source);

// The CSV text: the caption line, then one line per row ("'" and a "+" per level, cells each followed by ";", an
// empty line before a row shallower than the one before). Cells have line breaks as blanks; code page 1252 with "?".
std::string FitCSVText(const std::array<UnicodeString, FitColumnCount>& Captions, const std::vector<TFitRow>& Rows);
// Writes it through the safe writer; false with a few words in Error (the target unchanged).
bool WriteFitCSV(const std::string& Path, const std::array<UnicodeString, FitColumnCount>& Captions,
                 const std::vector<TFitRow>& Rows, std::string& Error);

// "Auto", "Spread", "Group", "Freeze"; "unknown" for any other number.
UnicodeString FitStrategyText(int32_t Strategy);

// ---- the graph

// One placed processing in the list of the graph page.
struct TProcDrawInfo {
    uint32_t ModuleIndex = 0;
    uint32_t DSPInModule = 0;
    uint32_t DSPIndex = 0;
    uint32_t ProcIndex = 0;
    TFitBlock Processing = nullptr;
    TDSPResource Start;
    TDSPResource Used;
    TDSPResource Capacity;
    UnicodeString Name;
};

// The draw records, module by module and DSP by DSP; a module claiming more DSPs than the processor holds gets
// records for those it holds.
std::vector<TProcDrawInfo> BuildDrawRecords(IFitSource& Source);

// The graph's rows: 3 per module plus 6 per DSP, counted from the top.
class TFitGraphRows {
public:
    explicit TFitGraphRows(std::vector<int32_t> ModuleDSPCounts);
    // The first row of a module (Flag 1) or of a DSP's block (Flag 0).
    int32_t Row(int32_t Module, int32_t DSP, int32_t Flag);
    int32_t Total() { return Row(static_cast<int32_t>(FCounts.size()) - 1, FCounts.empty() ? 0 : FCounts.back(), 0); }

private:
    std::vector<int32_t> FCounts;
    std::map<uint32_t, int32_t> FCache;
};

// Colours as 0xRRGGBB.
using TFitRGB = uint32_t;

struct TFitDrawOp {
    enum TKind { Fill, Line, Frame, Text } Kind = Fill;
    int32_t X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    TFitRGB Colour = 0;
    UnicodeString Caption;
};

struct TFitGraphStyle {
    int32_t Width = 0;
    TFitRGB Background = 0xF0F0F0;
    TFitRGB Highlight = 0x0078D7;
};

constexpr int32_t FitBarHeight = 14;
constexpr int32_t FitRowStep = 15;
constexpr int32_t FitBarLeft = 150;
constexpr int32_t FitRightMargin = 70;

// The brightness offset of line I of N gradient lines (the table entry minus 30).
int32_t FitGradientOffset(int32_t Line, int32_t Lines);
// The colour scaled by the offset in percent (a zero part taken as 1, clipped at 255).
TFitRGB FitScaleRGB(TFitRGB Colour, int32_t Percent);

// The picture: its height and the operations in drawing order. Selected holds the list's selection per record.
struct TFitPicture {
    int32_t Height = 20;
    std::vector<TFitDrawOp> Ops;
};
TFitPicture BuildFitPicture(IFitSource* Source, const std::vector<TProcDrawInfo>& Records,
                            const std::vector<bool>& Selected, const TFitGraphStyle& Style);

// "e" moves the record's processing one up, "d" one down; false when the key is none of them or the move leaves the
// DSP's list.
bool MoveFitProcessing(IFitSource& Source, const TProcDrawInfo& Record, char Key);

} // namespace Editorframes_ns
