// The fuzz target of the DSP fitting: the bytes choose a console (modules, DSP limits, processing, level detector
// modes, strategies) and its constants; after each of two runs every block is owned once, no DSP is over its counters
// 0 to 4, no module over its channels, and the load is 101.0 exactly when the run failed.
#include "TestSupport/FitConsoleGenerator.h"
#include "VAQDSPData/DSPFunctions.h"
#include "VAQData/Properties/VAQPropertyInfo.h"
#include "VAQPXData/Base/PXSharedTypes.h"
#include "VAQPXData/Project/PXClassCreators.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>

namespace {

using namespace fittingtest;

// One of the values, by the bytes.
template <class T, size_t N>
T OneOf(TFitBytes& Bytes, const T (&Values)[N]) {
    return Values[Bytes.Next(N)];
}

void SetUpOnce() {
    static const bool Done = [] {
        Bo_ns::InitPropertyInfo();
        RegisterProjectClasses();
        // The shared property types the registration made go with the property system at exit.
        std::atexit([] {
            DeinitPXSharedTypes();
            Bo_ns::DeinitPropertyInfo();
        });
        if (Dspfunctions_ns::TDSPFunctionsInfo::GetCount() == 0)
            Dspfunctions_ns::TDSPFunctionsInfo::ReadIniText(Dspfunctions_ns::TDSPFunctionsInfo::GetBuiltInText());
        return true;
    }();
    (void)Done;
}

TFitShape ShapeOf(TFitBytes& Bytes) {
    static const int32_t Masks[] = {4, 8, 1, 5, 12, 0};
    static const int32_t Lines[] = {64, 1, 2, 0, -1, 1000, 0x7FFFFFFF};
    static const int32_t Dividers[] = {1, 2, 4, 0, -1};
    static const int32_t BlockSizes[] = {60, 1, 0, -1, 1000};
    static const int32_t Ticks[] = {2000, 100, 0, 100000};
    static const int32_t Channels[] = {128, 8, 0, 2};
    static const int32_t PluginCounts[] = {0, 1, 2, 3, 4, 5, 6, 256};
    TFitShape Shape;
    Shape.Mask = OneOf(Bytes, Masks);
    Shape.Modules = static_cast<int32_t>(Bytes.Next(4));
    Shape.DSPsPerModule = static_cast<int32_t>(Bytes.Next(7)) - 1;
    Shape.Faders = static_cast<int32_t>(Bytes.Next(9));
    Shape.Layers = 1 + static_cast<int32_t>(Bytes.Next(4));
    Shape.PluginsMin = static_cast<int32_t>(Bytes.Next(3));
    Shape.PluginsMax = OneOf(Bytes, PluginCounts);
    Shape.FixedProcs = static_cast<int32_t>(Bytes.Next(9));
    Shape.LevelDetectors = static_cast<int32_t>(Bytes.Next(9));
    Shape.Mixers = static_cast<int32_t>(Bytes.Next(4));
    Shape.BusesPerMixer = static_cast<int32_t>(Bytes.Next(21));
    Shape.CleanFeedsPerMixer = static_cast<int32_t>(Bytes.Next(5));
    Shape.OutputFcts = static_cast<int32_t>(Bytes.Next(151));
    Shape.SuperOutputFcts = static_cast<int32_t>(Bytes.Next(5));
    Shape.Downmixes = static_cast<int32_t>(Bytes.Next(4));
    Shape.TalkbackMembers = static_cast<int32_t>(Bytes.Next(41));
    Shape.MultiChannels = static_cast<int32_t>(Bytes.Next(4));
    Shape.Limits[3] = OneOf(Bytes, Ticks);
    Shape.Limits[6] = OneOf(Bytes, Channels);
    Shape.Limits[7] = OneOf(Bytes, Channels);
    Shape.MaxSumLines = OneOf(Bytes, Lines);
    Shape.SumDivider = OneOf(Bytes, Dividers);
    Shape.SOFDivider = OneOf(Bytes, Dividers);
    Shape.BlockSize = OneOf(Bytes, BlockSizes);
    Shape.MinOF = static_cast<int32_t>(Bytes.Next(3));
    Shape.MinSOF = static_cast<int32_t>(Bytes.Next(3));
    return Shape;
}

void Check(TFittingProcessor& Proc, const char* Run) {
    const std::string Fault = CheckFitting(Proc);
    if (!Fault.empty()) {
        std::fprintf(stderr, "%s run: %s\n", Run, Fault.c_str());
        std::abort();
    }
}

} // namespace

// libFuzzer sets up before the first input, so that its leak check of an input sees none of the set-up.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SetUpOnce();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    SetUpOnce();
    TFitBytes Bytes(Data, Size);
    const TFitShape Shape = ShapeOf(Bytes);
    static const int32_t Strategies[] = {0, 1, 2, 3, -1, 4, 0x7FFFFFFF};
    static const int32_t Modes[] = {0, 1, 2, 3, 7, -1, 99};
    TFitConsole Console;
    GenerateFitConsole(Console, Shape, Bytes.AsPick());
    for (uint32_t I = 0; I < Console.Logic.Detectors->Size(); ++I)
        if (auto* Detector = dynamic_cast<TFitLevelDetect*>(Console.Logic.Detectors->GetByIndex(I)))
            Detector->Mode = OneOf(Bytes, Modes);
    TFittingProcessor& Proc = *Console.Processor;
    Proc.SetForcedStrategy(OneOf(Bytes, Strategies));
    Proc.SetUsedStrategy(OneOf(Bytes, Strategies));
    Proc.UpdateFitting();
    Check(Proc, "first");
    Proc.UpdateFitting();
    Check(Proc, "second");
    return 0;
}
