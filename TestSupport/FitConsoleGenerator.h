// Consoles for the DSP fitting made from a shape and a source of choices (a seeded generator or a fuzz input), the
// checks every finished run must pass, and a text of a run's whole result for comparing two runs.
#pragma once

#include "TestSupport/FitConsoleDoubles.h"

#include "Platform/Format.h"
#include "VAQPXData/Audio/DSP.h"
#include "VAQPXData/Audio/FittingReport.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>

namespace fittingtest {

// What a generated console holds; the plug-ins of a layer and the functions of a fixed processing are
// chosen between PluginsMin and PluginsMax.
struct TFitShape {
    int32_t Modules = 1;
    int32_t DSPsPerModule = 4;
    int32_t Faders = 0;
    int32_t Layers = 1;
    int32_t PluginsMin = 0;
    int32_t PluginsMax = 0;
    int32_t FixedProcs = 0;
    int32_t LevelDetectors = 0;
    int32_t Mixers = 0;
    int32_t BusesPerMixer = 0;
    int32_t CleanFeedsPerMixer = 0;
    int32_t OutputFcts = 0;
    int32_t SuperOutputFcts = 0;
    int32_t Downmixes = 0;
    int32_t TalkbackMembers = 0;
    int32_t MultiChannels = 0;
    // The DSP limits: code, data, plug-in memory, ticks, count, cache-miss, inputs, outputs.
    int32_t Limits[8] = {8192, 65536, 4000000, 2000, 64, 0, 128, 128};
    // The constants of the device.
    int32_t Mask = 4;
    int32_t MaxSumLines = 64;
    int32_t SumDivider = 1;
    int32_t SOFDivider = 1;
    int32_t BlockSize = 60;
    int32_t MaxFaders = 48;
    int32_t MinOF = 0;
    int32_t MinSOF = 0;
};

// The benchmark's consoles: M a large console (96 faders with 4 layers of 3 to 5 plug-ins, 256 fixed processings, 192
// level detectors, 4 mixers with 64 buses and 16 clean feeds, 130 + 32 output functions, 16 downmixes, 32 talkback
// members) on 4 modules of 16 DSPs; S a quarter of it on one module, L four times it on 16.
inline TFitShape FitBenchShape(char Size) {
    TFitShape Shape;
    const int32_t Scale = Size == 'S' ? 1 : Size == 'M' ? 4 : 16;
    Shape.Modules = Size == 'S' ? 1 : Scale;
    Shape.DSPsPerModule = 16;
    Shape.Faders = 24 * Scale;
    Shape.Layers = 4;
    Shape.PluginsMin = 3;
    Shape.PluginsMax = 5;
    Shape.FixedProcs = 64 * Scale;
    Shape.LevelDetectors = 48 * Scale;
    Shape.Mixers = Scale;
    Shape.BusesPerMixer = 64;
    Shape.CleanFeedsPerMixer = 16;
    Shape.OutputFcts = Size == 'S' ? 40 : 130 * Scale / 4;
    Shape.SuperOutputFcts = 8 * Scale;
    Shape.Downmixes = 4 * Scale;
    Shape.TalkbackMembers = 8 * Scale;
    Shape.MultiChannels = 2 * Scale;
    Shape.Limits[3] = 6000;
    Shape.Limits[4] = 256;
    Shape.MaxFaders = 4096;
    Shape.Limits[6] = 1024;
    Shape.Limits[7] = 1024;
    return Shape;
}

// Answers a number below the bound (0 for a bound of 0 or 1).
using TFitPick = std::function<uint32_t(uint32_t Bound)>;

// A pick from a seeded generator.
inline TFitPick SeededPick(uint32_t Seed) {
    auto Engine = std::make_shared<std::mt19937>(Seed);
    return [Engine](uint32_t Bound) { return Bound <= 1 ? 0u : static_cast<uint32_t>((*Engine)() % Bound); };
}

// A pick from bytes: one byte for a bound up to 256, two above; 0 once the bytes are used up.
class TFitBytes {
public:
    TFitBytes(const uint8_t* Data, size_t Size) : FData(Data), FSize(Size) {}
    uint32_t Next(uint32_t Bound) {
        if (Bound <= 1)
            return 0;
        uint32_t Value = Take();
        if (Bound > 256)
            Value = Value << 8 | Take();
        return Value % Bound;
    }
    TFitPick AsPick() {
        return [this](uint32_t Bound) { return Next(Bound); };
    }

private:
    uint32_t Take() {
        if (FAt >= FSize)
            return 0;
        return FData[FAt++];
    }
    const uint8_t* FData;
    size_t FSize;
    size_t FAt = 0;
};

// Plug-in function ids both DSP generations of the built-in table know.
inline const int32_t FitPluginTypes[] = {10, 11, 12, 13, 14, 16, 17, 18, 19, 20, 21, 22, 23, 31, 33};

// The device constants of the shape; the macro types are the built-in table's 0x12nn (first generation)
// or 0x13nn (generation 21) rows.
inline void SetFitConsts(TFitConsole& Console, const TFitShape& Shape) {
    const int32_t Base = (Shape.Mask & 0x08) != 0 ? 0x1300 : 0x1200;
    const struct {
        const char16_t* Key;
        int32_t Low;
    } Macros[] = {
        {u"RESOURCE.FIT_MACRO_PROC_FIXED_PROC", 0x00},     {u"RESOURCE.FIT_MACRO_PROC_FADER_PROC", 0x01},
        {u"RESOURCE.FIT_MACRO_PROC_LEVELDETECT", 0x02},    {u"RESOURCE.FIT_MACRO_PROC_LEVELDETECT_TP", 0x21},
        {u"RESOURCE.FIT_MACRO_PROC_LEVELDETECT_VU", 0x22}, {u"RESOURCE.FIT_MACRO_PROC_LOUDNESS", 0x18},
        {u"RESOURCE.FIT_MACRO_PROC_MC_FADER_PROC", 0x19},  {u"RESOURCE.FIT_MACRO_PROC_DOWNMIX", 0x20},
        {u"RESOURCE.FIT_MACRO_PROC_OFBLOCK", 0x05},        {u"RESOURCE.FIT_MACRO_PROC_OFLINE", 0x06},
        {u"RESOURCE.FIT_MACRO_PROC_SOFBLOCK", 0x07},       {u"RESOURCE.FIT_MACRO_PROC_SOFLINE", 0x08},
        {u"RESOURCE.FIT_MACRO_PROC_CFLINE", 0x10},         {u"RESOURCE.FIT_MACRO_PROC_SUMBLOCK", 0x14},
        {u"RESOURCE.FIT_MACRO_PROC_SUMLINE", 0x15},        {u"RESOURCE.FIT_MACRO_PROC_TALKBACKBLOCK", 0x16},
        {u"RESOURCE.FIT_MACRO_PROC_TALKBACKLINE", 0x17},
    };
    for (const auto& Macro : Macros)
        Console.Const(Macro.Key, Base + Macro.Low);
    Console.Const(u"RESOURCE.DSP_PLUGIN_MASK", Shape.Mask);
    Console.Const(u"RESOURCE.MAX_SUM_LINES", Shape.MaxSumLines);
    Console.Const(u"RESOURCE.SUM_INPUTS_DIVIDER", Shape.SumDivider);
    Console.Const(u"RESOURCE.SOF_INPUTS_DIVIDER", Shape.SOFDivider);
    Console.Const(u"RESOURCE.MAX_OUTPUT_FCT_BLOCKSIZE", Shape.BlockSize);
    Console.Const(u"RESOURCE.MAX_FADERS", Shape.MaxFaders);
    Console.Const(u"RESOURCE.MIN_OF_COUNT", Shape.MinOF);
    Console.Const(u"RESOURCE.MIN_SOF_COUNT", Shape.MinSOF);
}

// Fills an empty console with the shape's modules, processing and constants.
inline void GenerateFitConsole(TFitConsole& Console, const TFitShape& Shape, const TFitPick& Pick) {
    SetFitConsts(Console, Shape);
    TDSPResource Limits;
    for (int32_t K = 0; K < 8; ++K)
        Limits.SetValue(K, Shape.Limits[K]);
    for (int32_t M = 0; M < Shape.Modules; ++M)
        Console.AddModule(static_cast<uint32_t>(M + 1), Shape.DSPsPerModule, Limits);
    // The functions the table allows a device only so often (the delays, the loudness meters) are used
    // below their limits; past them an EQ or a plain level detector takes their place.
    // The key LoudnessKey counts the level detectors in the loudness mode.
    constexpr int32_t LoudnessKey = -1;
    std::map<int32_t, int32_t> Left = {{22, 64}, {23, 64}, {52, 16}, {LoudnessKey, 8}};
    auto Take = [&Left](int32_t Type, int32_t Instead) {
        auto It = Left.find(Type);
        if (It == Left.end())
            return Type;
        return It->second-- > 0 ? Type : Instead;
    };
    auto Plugins = [&] {
        const int32_t Span = std::max(Shape.PluginsMax - Shape.PluginsMin, 0);
        const int32_t Count = Shape.PluginsMin + static_cast<int32_t>(Pick(static_cast<uint32_t>(Span + 1)));
        std::vector<int32_t> Types;
        for (int32_t I = 0; I < Count; ++I)
            Types.push_back(Take(FitPluginTypes[Pick(std::size(FitPluginTypes))], 10));
        return Types;
    };
    for (int32_t I = 0; I < Shape.LevelDetectors; ++I) {
        int32_t Mode = static_cast<int32_t>(Pick(4));
        if (Mode == 2 && Take(LoudnessKey, 0) == 0)
            Mode = 0;
        Console.Add<TFitLevelDetect>(Console.Logic.Detectors.get(), static_cast<uint32_t>(I + 1), Mode,
                                     static_cast<int32_t>(Pick(3)));
    }
    for (int32_t I = 0; I < Shape.FixedProcs; ++I)
        Console.Add<TFitFixedProc>(Console.Audio.FixedProcs.get(), static_cast<uint32_t>(I), Plugins());
    for (int32_t I = 0; I < Shape.Downmixes; ++I)
        Console.Add<TFitDownmix>(Console.Audio.Downmixes.get(), static_cast<uint32_t>(I + 1),
                                 std::vector<uint16_t>{58, static_cast<uint16_t>(Pick(2) != 0 ? Take(52, 58) : 58)});
    std::vector<TFitFader*> Faders;
    for (int32_t I = 0; I < Shape.Faders; ++I) {
        TFitFader* Fader = Console.Add<TFitFader>(Console.Audio.Faders.get(), static_cast<uint32_t>(I + 1));
        for (int32_t Layer = 0; Layer < std::min(Shape.Layers, 4); ++Layer) {
            auto* Channel =
                Console.Add<TFitFaderCh>(Console.Audio.FaderChs.get(), static_cast<uint32_t>(I * 4 + Layer + 1), false);
            Fader->Use(static_cast<uint32_t>(Layer), Channel, Plugins());
        }
        Faders.push_back(Fader);
    }
    for (int32_t I = 0; I < Shape.MultiChannels; ++I)
        Console.Add<TFitFaderCh>(Console.Audio.FaderChs.get(), static_cast<uint32_t>(0x8000 + I), true);
    for (int32_t M = 0; M < Shape.Mixers; ++M) {
        TFitMixer& Mixer = Console.AddMixer(static_cast<uint32_t>(M + 1));
        for (size_t F = static_cast<size_t>(M); F < Faders.size(); F += static_cast<size_t>(Shape.Mixers))
            Mixer.Faders.push_back(Faders[F]);
        for (int32_t B = 0; B < Shape.BusesPerMixer; ++B)
            Mixer.SumBuses.push_back(std::make_unique<TFitBus>(static_cast<uint32_t>(M * 256 + B)));
        for (int32_t B = 0; B < Shape.CleanFeedsPerMixer; ++B)
            Mixer.CleanFeeds.push_back(std::make_unique<TFitBus>(static_cast<uint32_t>(M * 256 + 128 + B)));
        Mixer.Layers = static_cast<int32_t>(Mixer.Faders.size()) * std::min(Shape.Layers, 4) / 8;
        Mixer.Surround = static_cast<int32_t>(Pick(3));
        Mixer.MultiCh = static_cast<int32_t>(Pick(3));
    }
    for (int32_t I = 0; I < Shape.OutputFcts; ++I)
        Console.Add<TFitPropObject>(Console.Audio.OutputFcts.get(), static_cast<uint32_t>(I + 1));
    for (int32_t I = 0; I < Shape.SuperOutputFcts; ++I)
        Console.Add<TFitSuperOutput>(Console.Audio.SuperOutputFcts.get(), static_cast<uint32_t>(I + 1), 2u + Pick(6));
    Console.HostsTalkback = Shape.TalkbackMembers > 0;
    for (int32_t I = 0; I < Shape.TalkbackMembers; ++I)
        Console.Talkback.Members.push_back(static_cast<uint32_t>(I + 1));
}

// The checks of a finished run: every block is in one list once (a DSP's or the unplaced one) and its
// parent is that list's owner, no DSP is over its counters 0 to 4, no module over its channels, and the
// load is 101.0 exactly when the run failed. Empty when all hold, else what failed.
inline std::string CheckFitting(TFittingProcessor& Proc) {
    std::set<TDSPProcessBlock*> Seen;
    auto Own = [&](TDSPProcessBlock* Block, IBlockObject* Owner) -> std::string {
        if (Block == nullptr)
            return "a null block";
        if (!Seen.insert(Block).second)
            return "a block owned twice";
        IBlockObject* Parent = Block->GetParent();
        if (Parent == nullptr || Parent->GetParent() != Owner)
            return "a block whose parent is not its list's owner";
        return {};
    };
    for (uint32_t D = 0; D < Proc.GetDSPCount(); ++D) {
        TDSP* DSP = Proc.GetDSPAt(D);
        if (DSP == nullptr)
            return "a null DSP";
        for (uint32_t I = 0; I < DSP->GetSubProcCount(); ++I)
            if (std::string Fault = Own(DSP->GetSubProcAt(I), DSP); !Fault.empty())
                return Fault;
        const TDSPResource Used = DSP->GetUsedResources();
        const TDSPResource Capacity = DSP->GetCapacity();
        for (int32_t K = 0; K <= TDSPResource::rcCount; ++K)
            if (DSP->GetSubProcCount() != 0 && Used.GetValue(K) > Capacity.GetValue(K))
                return "DSP " + std::to_string(DSP->GetID()) + " over counter " + std::to_string(K);
        const auto Free = DSP->GetFreeChannels();
        if (Free.Values[0] < 0 || Free.Values[1] < 0)
            return "module of DSP " + std::to_string(DSP->GetID()) + " over its channels";
    }
    for (uint32_t I = 0; I < Proc.GetUnassignedCount(); ++I)
        if (std::string Fault = Own(Proc.GetUnassignedAt(I), &Proc); !Fault.empty())
            return Fault;
    if ((Proc.GetLoad() == TFittingProcessor::FailedLoad) == Proc.WasFitted())
        return "load " + std::to_string(Proc.GetLoad()) + (Proc.WasFitted() ? " of a fitted run" : " of a failed run");
    return {};
}

// A run's whole result as text: the report's fields and every row of its tables.
inline std::u16string FittingText(TFittingProcessor& Proc) {
    const TDSPReportSnapshot Report = MakeFittingReport(Proc);
    std::u16string Text;
    for (const auto& Field : Report.Fields)
        Text += Field.first + u"=" + Field.second + u"\n";
    for (const auto& Table : Report.Tables)
        for (const auto& Row : Table.Rows) {
            for (const auto& Cell : Row)
                Text += Cell + u"|";
            Text += u"\n";
        }
    return Text;
}

} // namespace fittingtest
