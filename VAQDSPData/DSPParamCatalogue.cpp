// The DSP plug-in catalogue: the frequency table, the text lists and the parameter layout of every plug-in type.
#include "VAQDSPData/DSPParamInfo.h"

#include <iterator>

namespace Vaqdspinfo_ns {

namespace {

// The frequencies in Hz that an index of a frequency parameter stands for (2350 between 2240 and 2500, as the
// consoles store it).
constexpr int32_t FrequencyTable[] = {
    22,   25,   28,   32,   36,   40,   45,    50,    56,    63,    71,    80,    90,   100,  112,  125,
    140,  160,  180,  200,  224,  250,  280,   315,   355,   400,   450,   500,   560,  630,  710,  800,
    900,  1000, 1120, 1250, 1400, 1600, 1800,  2000,  2240,  2350,  2500,  2800,  3150, 3550, 4000, 4500,
    5000, 5600, 6300, 7100, 8000, 9000, 10000, 11200, 12500, 14000, 16000, 18000, 20000};

constexpr const char16_t* ListQ[] = {u"0",   u"0.1", u"0.2", u"0.3", u"0.4",  u"0.5",  u"0.6", u"0.7",
                                     u"0.8", u"0.9", u"1.0", u"1.5", u"2.0",  u"2.5",  u"3.0", u"3.5",
                                     u"4.0", u"4.5", u"5.0", u"5.5", u"6.0",  u"6.5",  u"7.0", u"7.5",
                                     u"8.0", u"8.5", u"9.0", u"9.5", u"10.0", u"10.5", u"11.0"};
constexpr const char16_t* ListHiCutEcho[] = {u"1k",   u"1.4k", u"1.8k", u"2.5k", u"3.4k", u"4.7k",
                                             u"6.3k", u"8.6k", u"12k",  u"16k",  u"Off"};
constexpr const char16_t* ListLoCutEcho[] = {u"0",   u"20",  u"30",  u"50",  u"73",  u"112",
                                             u"175", u"270", u"420", u"650", u"1000"};
constexpr const char16_t* ListEchoMode[] = {u"Standard", u"Pong"};
constexpr const char16_t* ListReverbPreset[] = {u"Large", u"Small", u"Plate"};
constexpr const char16_t* ListReverbHiCut[] = {u"500Hz", u"750Hz", u"1kHz", u"1.5kHz", u"2kHz",  u"3kHz",
                                               u"4kHz",  u"6kHz",  u"8kHz", u"12kHz",  u"16kHz", u"24kHz"};
constexpr const char16_t* ListDecay1[] = {u"0.10", u"0.12", u"0.15", u"0.18", u"0.22", u"0.27",
                                          u"0.33", u"0.41", u"0.50", u"0.61", u"0.75"};
constexpr const char16_t* ListDecay2[] = {u"0.10", u"0.12", u"0.15", u"0.19", u"0.23", u"0.28",
                                          u"0.35", u"0.43", u"0.53", u"0.65", u"0.80"};
constexpr const char16_t* ListDecay3[] = {u"0.15", u"0.18", u"0.21", u"0.25", u"0.30", u"0.36",
                                          u"0.42", u"0.50", u"0.60", u"0.71", u"0.85"};
constexpr const char16_t* ListPreEmph[] = {u"Off", u"50µs", u"75µs"};
constexpr const char16_t* ListTiming[] = {u"50µs", u"75µs"};
constexpr const char16_t* ListEQType[] = {u"Bell", u"Notch", u"Shelving High", u"Shelving Low"};
constexpr const char16_t* ListOffOn[] = {u"Off", u"On"};
constexpr const char16_t* ListN1N[] = {u"N-1", u"N"};
constexpr const char16_t* ListAttackComp[] = {u"0.2 ms", u"0.5 ms", u"1.0 ms", u"2.0 ms",
                                              u"5.0 ms", u"10  ms", u"20  ms", u"50  ms"};
constexpr const char16_t* ListReleaseComp[] = {u"0.05 s", u"0.1 s", u"0.2 s", u"0.5 s",
                                               u"1.0 s",  u"2.0 s", u"5.0 s", u"10 s"};
constexpr const char16_t* ListAttackGate[] = {u"1 ms",  u"2 ms",  u"5 ms",    u"10 ms",
                                              u"20 ms", u"50 ms", u"100  ms", u"200  ms"};
constexpr const char16_t* ListReleaseGate[] = {u"0.01 s", u"0.02 s", u"0.05 s", u"0.1 s",
                                               u"0.2 s",  u"0.5 s",  u"1.0 s",  u"2.0 s"};
constexpr const char16_t* ListReleaseSteel[] = {u"fast3", u"fast2", u"fast1", u"fast",
                                                u"slow",  u"slow1", u"slow2", u"slow3"};
constexpr const char16_t* ListLPHP[] = {u"Lowpass", u"Highpass"};
constexpr const char16_t* ListAuxType[] = {u"PreSwitch", u"PreFader", u"PostFader"};
constexpr const char16_t* ListPanMode[] = {u"L>L R>R", u"L>R R>L",  u"L>L L>R", u"R>L R>R",
                                           u"Mono",    u"Mono-3dB", u"Mono-6dB"};
constexpr const char16_t* ListDGainMode[] = {u"Stereo", u"Mono-3dB", u"Mono-6dB", u"L>L L>R", u"R>L R>R"};
constexpr const char16_t* ListBalance[] = {u"L 10", u"L 9", u"L 8", u"L 7", u"L 6", u"L 5", u"L 4",
                                           u"L 3",  u"L 2", u"L 1", u"0",   u"1 R", u"2 R", u"3 R",
                                           u"4 R",  u"5 R", u"6 R", u"7 R", u"8 R", u"9 R", u"10 R"};
constexpr const char16_t* ListFrontRear[] = {u"F 10", u"F 9", u"F 8", u"F 7", u"F 6", u"F 5", u"F 4",
                                             u"F 3",  u"F 2", u"F 1", u"0",   u"1 R", u"2 R", u"3 R",
                                             u"4 R",  u"5 R", u"6 R", u"7 R", u"8 R", u"9 R", u"10 R"};
constexpr const char16_t* ListDirection[] = {u"L 7", u"L 6", u"L 5", u"L 4", u"L 3", u"L 2", u"L 1", u"M",
                                             u"1 R", u"2 R", u"3 R", u"4 R", u"5 R", u"6 R", u"7 R"};
constexpr const char16_t* ListDump[] = {u"1 (full)", u"1/2 (half)", u"1/3 (third)"};
constexpr const char16_t* ListBandwidth[] = {u"wide [-------] narrow", u"wide [-------] narrow",
                                             u"wide [+------] narrow", u"wide [--+----] narrow",
                                             u"wide [----+--] narrow", u"wide [------+] narrow"};
constexpr const char16_t* ListAMXRatio[] = {u"1.0", u"1.25", u"1.5", u"1.75"};
constexpr const char16_t* ListGroup[] = {u"Group A", u"Group B", u"Group C"};

constexpr TDSPParamInfo ParamsEQ[] = {
    {u"State", u"", nullptr, 2, nullptr, 0, nullptr, 0, 0, 1, 1, 0.0f, 1.0f, 1, 0, 28, 1, true},
    {u"Type", u"", nullptr, 3, nullptr, 0, ListEQType, static_cast<uint32_t>(std::size(ListEQType)), 0, 4, 1, 0.0f,
     1.0f, 0, 0, 29, 2, true},
    {u"Frequency", u"Hz", nullptr, 1, FrequencyTable, static_cast<uint32_t>(std::size(FrequencyTable)), nullptr, 0, 0,
     61, 1, 0.0f, 1.0f, 33, 0, 0, 15, true},
    {u"Quality", u"", nullptr, 1, nullptr, 0, ListQ, static_cast<uint32_t>(std::size(ListQ)), 0, 31, 1, 0.0f, 1.0f, 9,
     0, 15, 5, true},
    {u"Gain", u"dB", nullptr, 1, nullptr, 0, nullptr, 0, -60, 60, 1, 0.0f, 4.0f, 0, 0, 20, 8, true},
};
constexpr TDSPParamInfo ParamsSubSonic[] = {
    {u"State", u"", nullptr, 2, nullptr, 0, nullptr, 0, 0, 1, 1, 0.0f, 1.0f, 0, 0, 28, 1, true},
    {u"Frequency", u"Hz", nullptr, 1, FrequencyTable, static_cast<uint32_t>(std::size(FrequencyTable)), nullptr, 0, 3,
     20, 1, 0.0f, 1.0f, 7, 0, 0, 16, true},
};
constexpr TDSPParamInfo ParamsLim[] = {
    {u"State", u"", nullptr, 2, nullptr, 0, nullptr, 0, 0, 1, 1, 0.0f, 1.0f, 0, 0, 28, 1, true},
    {u"Threshold", u"dB", nullptr, 1, nullptr, 0, nullptr, 0, -20, 20, 1, 0.0f, 1.0f, 20, 0, 0, 8, true},
    {u"Release", u"dB/s", nullptr, 1, nullptr, 0, nullptr, 0, 3, 50, 1, 0.0f, 1.0f, 20, 0, 8, 8, true},
};
constexpr TDSPParamInfo ParamsNoiseGate[] = {
    {u"State", u"", nullptr, 2, nullptr, 0, nullptr, 0, 0, 1, 1, 0.0f, 1.0f, 0, 0, 28, 1, true},
    {u"Attenuation", u"dB", nullptr, 1, nullptr, 0, nullptr, 0, 0, 30, 1, 0.0f, 1.0f, 0, 0, 22, 5, true},
    {u"Threshold", u"dB", nullptr, 1, nullptr, 0, nullptr, 0, -50, -10, 1, 0.0f, 1.0f, -10, 0, 0, 8, true},
    {u"Attack", u"", nullptr, 1, nullptr, 0, ListAttackGate, static_cast<uint32_t>(std::size(ListAttackGate)), 0, 8, 1,
     0.0f, 1.0f, 0, 0, 16, 3, true},
    {u"Release", u"", nullptr, 1, nullptr, 0, ListReleaseGate, static_cast<uint32_t>(std::size(ListReleaseGate)), 0, 8,
     1, 0.0f, 1.0f, 0, 0, 19, 3, true},
};
constexpr TDSPParamInfo ParamsCompressor[] = {
    {u"State", u"", nullptr, 2, nullptr, 0, nullptr, 0, 0, 1, 1, 0.0f, 1.0f, 0, 0, 28, 1, true},
    {u"Gain", u"dB", nullptr, 1, nullptr, 0, nullptr, 0, 0, 30, 1, 0.0f, 1.0f, 0, 0, 22, 5, true},
    {u"Threshold", u"dB", nullptr, 1, nullptr, 0, nullptr, 0, -50, 10, 1, 0.0f, 1.0f, 0, 0, 0, 8, true},
    {u"Ratio", u"", u"%3.1f:1", 1, nullptr, 0, nullptr, 0, 10, 50, 1, 0.0f, 10.0f, 10, 0, 8, 8, true},
    {u"Release", u"", nullptr, 1, nullptr, 0, ListReleaseComp, static_cast<uint32_t>(std::size(ListReleaseComp)), 0, 8,
     1, 0.0f, 1.0f, 0, 0, 16, 3, true},
    {u"Attack", u"", nullptr, 1, nullptr, 0, ListAttackComp, static_cast<uint32_t>(std::size(ListAttackComp)), 0, 8, 1,
     0.0f, 1.0f, 0, 0, 19, 3, true},
};
constexpr TDSPParamInfo ParamsExpander[] = {
    {u"State", u"", nullptr, 2, nullptr, 0, nullptr, 0, 0, 1, 1, 0.0f, 1.0f, 0, 0, 28, 1, true},
    {u"Gain", u"dB", nullptr, 1, nullptr, 0, nullptr, 0, 0, 30, 1, 0.0f, 1.0f, 0, 0, 22, 5, true},
    {u"Threshold", u"dB", nullptr, 1, nullptr, 0, nullptr, 0, -50, 10, 1, 0.0f, 1.0f, 0, 0, 0, 8, true},
    {u"Ratio", u"", u"1:%3.1f", 1, nullptr, 0, nullptr, 0, -50, -10, 1, 0.0f, -10.0f, -10, 0, 8, 8, true},
    {u"Release", u"", nullptr, 1, nullptr, 0, ListReleaseComp, static_cast<uint32_t>(std::size(ListReleaseComp)), 0, 8,
     1, 0.0f, 1.0f, 0, 0, 16, 3, true},
    {u"Attack", u"", nullptr, 1, nullptr, 0, ListAttackComp, static_cast<uint32_t>(std::size(ListAttackComp)), 0, 8, 1,
     0.0f, 1.0f, 0, 0, 19, 3, true},
};
constexpr TDSPParamInfo ParamsDeesser[] = {
    {u"State", u"", nullptr, 2, nullptr, 0, nullptr, 0, 0, 1, 1, 0.0f, 1.0f, 0, 0, 28, 1, true},
    {u"Ratio", u"", u"%3.1f:1", 1, nullptr, 0, nullptr, 0, 10, 40, 1, 0.0f, 10.0f, 10, 0, 0, 8, true},
    {u"Sharpness Threshold", u"acum", nullptr, 1, nullptr, 0, nullptr, 0, 10, 18, 1, 0.0f, 10.0f, 10, 0, 8, 8, true},
    {u"Bandwidth", u"", nullptr, 1, nullptr, 0, ListBandwidth, static_cast<uint32_t>(std::size(ListBandwidth)), 2, 6, 1,
     0.0f, 10.0f, 2, 0, 16, 8, true},
};
constexpr TDSPParamInfo ParamsDeesser2[] = {
    {u"State", u"", nullptr, 2, nullptr, 0, nullptr, 0, 0, 1, 1, 0.0f, 1.0f, 0, 0, 28, 1, true},
    {u"Frequency", u"Hz", nullptr, 1, FrequencyTable, static_cast<uint32_t>(std::size(FrequencyTable)), nullptr, 0, 33,
     61, 1, 0.0f, 1.0f, 46, 0, 0, 16, true},
    {u"Threshold", u"dB", nullptr, 1, nullptr, 0, nullptr, 0, -40, 10, 1, 0.0f, 1.0f, 0, 0, 16, 8, true},
};
constexpr TDSPParamInfo ParamsAGC[] = {
    {u"State", u"", nullptr, 2, nullptr, 0, nullptr, 0, 0, 1, 1, 0.0f, 1.0f, 0, 0, 28, 1, true},
    {u"Threshold", u"dB", nullptr, 1, nullptr, 0, nullptr, 0, -60, 0, 1, 0.0f, 1.0f, -20, 0, 0, 8, true},
    {u"Level", u"dB", nullptr, 1, nullptr, 0, nullptr, 0, -20, 20, 1, 0.0f, 1.0f, 0, 0, 8, 8, true},
    {u"Gain", u"dB", nullptr, 1, nullptr, 0, nullptr, 0, 0, 30, 1, 0.0f, 1.0f, 20, 0, 16, 6, true},
    {u"Velocity", u"dB/s", nullptr, 1, nullptr, 0, nullptr, 0, 1, 60, 1, 0.0f, 10.0f, 15, 0, 22, 6, true},
    {u"Freeze", u"", nullptr, 2, nullptr, 0, nullptr, 0, 0, 1, 1, 0.0f, 1.0f, 0, 0, 29, 1, true},
};
constexpr TDSPParamInfo ParamsVarFilter[] = {
    {u"State", u"", nullptr, 2, nullptr, 0, nullptr, 0, 0, 1, 1, 0.0f, 1.0f, 0, 0, 28, 1, true},
    {u"Filter Type", u"", nullptr, 3, nullptr, 0, ListLPHP, static_cast<uint32_t>(std::size(ListLPHP)), 0, 2, 1, 0.0f,
     1.0f, 0, 0, 20, 1, true},
    {u"Frequency", u"Hz", nullptr, 1, FrequencyTable, static_cast<uint32_t>(std::size(FrequencyTable)), nullptr, 0, 0,
     61, 1, 0.0f, 1.0f, 46, 0, 0, 15, true},
    {u"Order", u"", nullptr, 1, nullptr, 0, nullptr, 0, 1, 10, 1, 0.0f, 1.0f, 1, 0, 16, 4, true},
};
constexpr TDSPParamInfo ParamsPanBal[] = {
    {u"LL/LR/RL/RR", u"", nullptr, 3, nullptr, 0, ListPanMode, static_cast<uint32_t>(std::size(ListPanMode)), 0, 7, 1,
     0.0f, 1.0f, 0, 0, 0, 3, true},
    {u"Balance", u"", nullptr, 1, nullptr, 0, ListBalance, static_cast<uint32_t>(std::size(ListBalance)), -10, 11, 1,
     10.0f, 1.0f, 0, 0, 3, 5, true},
    {u"Divergency", u"", nullptr, 1, nullptr, 0, nullptr, 0, 0, 10, 1, 0.0f, 1.0f, 0, 0, 8, 4, true},
    {u"LFE Only", u"", nullptr, 2, nullptr, 0, nullptr, 0, 0, 1, 1, 0.0f, 1.0f, 0, 0, 12, 1, true},
    {u"Front/Rear", u"", nullptr, 1, nullptr, 0, ListFrontRear, static_cast<uint32_t>(std::size(ListFrontRear)), 0, 21,
     1, 0.0f, 1.0f, 0, 0, 13, 5, true},
    {u"LFE Send", u"dB", nullptr, 1, nullptr, 0, nullptr, 0, 0, 76, 1, -61.0f, 1.0f, 0, 0, 19, 8, true},
};
constexpr TDSPParamInfo ParamsGain[] = {
    {u"Gain", u"dB", nullptr, 1, nullptr, 0, nullptr, 0, -20, 20, 1, 0.0f, 1.0f, 0, 0, 0, 8, true},
    {u"Phase", u"", nullptr, 2, nullptr, 0, nullptr, 0, 0, 1, 1, 0.0f, 1.0f, 0, 0, 8, 1, true},
    {u"Mic. Avail.", u"", nullptr, 2, nullptr, 0, nullptr, 0, 0, 1, 1, 0.0f, 1.0f, 0, 0, 9, 1, false},
    {u"48V Phantompower", u"", nullptr, 2, nullptr, 0, nullptr, 0, 0, 1, 1, 0.0f, 1.0f, 0, 0, 10, 1, true},
    {u"Analog Gain", u"dB", nullptr, 1, nullptr, 0, nullptr, 0, -30, 70, 1, 0.0f, 1.0f, 0, 0, 12, 8, true},
};
constexpr TDSPParamInfo ParamsProgramBus[] = {
    {u"Bus  1-32", u"", nullptr, 4, nullptr, 0, nullptr, 0, 0, -1, 1, 0.0f, 1.0f, -1, 0, 0, 32, true},
};
constexpr TDSPParamInfo ParamsAuxControl[] = {
    {u"State", u"", nullptr, 2, nullptr, 0, nullptr, 0, 0, 1, 1, 0.0f, 1.0f, 1, 0, 28, 1, true},
    {u"Gain", u"dB", nullptr, 1, nullptr, 0, nullptr, 0, -101, 15, 1, 0.0f, 1.0f, 0, 0, 0, 8, true},
    {u"Type", u"", nullptr, 3, nullptr, 0, ListAuxType, static_cast<uint32_t>(std::size(ListAuxType)), 0, 3, 1, 0.0f,
     1.0f, 2, 0, 8, 2, true},
};
constexpr TDSPParamInfo ParamsSine[] = {
    {u"Frequency", u"Hz", nullptr, 1, FrequencyTable, static_cast<uint32_t>(std::size(FrequencyTable)), nullptr, 0, 0,
     61, 1, 0.0f, 1.0f, 33, 0, 0, 16, true},
    {u"Level", u"dB", u"%3.0f", 1, nullptr, 0, nullptr, 0, -800, 150, 10, 0.0f, 10.0f, 0, 0, 16, 13, true},
};
constexpr TDSPParamInfo ParamsStereoWidthControl[] = {
    {u"Direction", u"", nullptr, 1, nullptr, 0, ListDirection, static_cast<uint32_t>(std::size(ListDirection)), 0, 15,
     1, 7.0f, 1.0f, 0, 0, 0, 4, true},
    {u"Width", u"", nullptr, 1, nullptr, 0, nullptr, 0, 0, 18, 1, 0.0f, 9.0f, 0, 0, 8, 5, true},
    {u"Exchange", u"", nullptr, 2, nullptr, 0, nullptr, 0, 0, 1, 1, 0.0f, 1.0f, 0, 0, 13, 1, true},
    {u"LR/MS", u"", nullptr, 1, nullptr, 0, nullptr, 0, 0, 1, 1, 0.0f, 1.0f, 0, 0, 16, 1, true},
};
constexpr TDSPParamInfo ParamsTLimiter[] = {
    {u"State", u"", nullptr, 2, nullptr, 0, nullptr, 0, 0, 1, 1, 0.0f, 1.0f, 0, 0, 28, 1, true},
    {u"PreEmph", u"", nullptr, 3, nullptr, 0, ListPreEmph, static_cast<uint32_t>(std::size(ListPreEmph)), 0, 3, 1, 0.0f,
     1.0f, 0, 0, 16, 8, true},
    {u"Threshold", u"dB", nullptr, 1, nullptr, 0, nullptr, 0, -20, 20, 1, 0.0f, 1.0f, 20, 0, 0, 8, true},
    {u"Release", u"dB/s", nullptr, 1, nullptr, 0, nullptr, 0, 3, 50, 1, 0.0f, 1.0f, 20, 0, 8, 8, true},
};
constexpr TDSPParamInfo ParamsStereoEnhancer[] = {
    {u"Widening", u"", nullptr, 1, nullptr, 0, nullptr, 0, 0, 100, 1, 0.0f, 1.0f, 0, 0, 0, 8, true},
    {u"3D Effect", u"", nullptr, 1, nullptr, 0, nullptr, 0, 0, 100, 1, 0.0f, 1.0f, 0, 0, 8, 8, true},
    {u"3D Mix", u"", nullptr, 1, nullptr, 0, nullptr, 0, 0, 100, 1, 0.0f, 1.0f, 0, 0, 16, 8, true},
    {u"Release", u"", nullptr, 1, nullptr, 0, nullptr, 0, 0, 100, 1, 0.0f, 1.0f, 0, 0, 24, 7, true},
};
constexpr TDSPParamInfo ParamsSteelUnit3[] = {
    {u"State", u"", nullptr, 2, nullptr, 0, nullptr, 0, 0, 1, 1, 0.0f, 1.0f, 0, 0, 28, 1, true},
    {u"Input Gain", u"dB", nullptr, 1, nullptr, 0, nullptr, 0, 0, 100, 1, 0.0f, 5.0f, 0, 0, 0, 8, true},
    {u"Output Gain", u"dB", nullptr, 1, nullptr, 0, nullptr, 0, -100, 0, 1, 0.0f, 5.0f, 0, 0, 8, 8, true},
    {u"Release", u"", nullptr, 1, nullptr, 0, ListReleaseSteel, static_cast<uint32_t>(std::size(ListReleaseSteel)), 0,
     8, 1, 0.0f, 1.0f, 0, 0, 16, 3, true},
    {u"Comp", u"dB", nullptr, 1, nullptr, 0, nullptr, 0, 0, 15, 1, 0.0f, 1.0f, 0, 0, 20, 4, true},
    {u"Channel", u"", nullptr, 1, nullptr, 0, nullptr, 0, 0, 3, 1, 0.0f, 1.0f, 0, 0, 24, 4, false},
    {u"State", u"", nullptr, 2, nullptr, 0, nullptr, 0, 0, 1, 1, 0.0f, 1.0f, 0, 1, 28, 1, true},
    {u"Input Gain", u"dB", nullptr, 1, nullptr, 0, nullptr, 0, 0, 100, 1, 0.0f, 5.0f, 0, 1, 0, 8, true},
    {u"Output Gain", u"dB", nullptr, 1, nullptr, 0, nullptr, 0, -100, 0, 1, 0.0f, 5.0f, 0, 1, 8, 8, true},
    {u"Release", u"", nullptr, 1, nullptr, 0, ListReleaseSteel, static_cast<uint32_t>(std::size(ListReleaseSteel)), 0,
     8, 1, 0.0f, 1.0f, 0, 1, 16, 3, true},
    {u"Comp", u"dB", nullptr, 1, nullptr, 0, nullptr, 0, 0, 15, 1, 0.0f, 1.0f, 0, 1, 20, 4, true},
    {u"Channel", u"", nullptr, 1, nullptr, 0, nullptr, 0, 0, 3, 1, 0.0f, 1.0f, 1, 1, 24, 4, false},
    {u"State", u"", nullptr, 2, nullptr, 0, nullptr, 0, 0, 1, 1, 0.0f, 1.0f, 0, 2, 28, 1, true},
    {u"Input Gain", u"dB", nullptr, 1, nullptr, 0, nullptr, 0, 0, 100, 1, 0.0f, 5.0f, 0, 2, 0, 8, true},
    {u"Output Gain", u"dB", nullptr, 1, nullptr, 0, nullptr, 0, -100, 0, 1, 0.0f, 5.0f, 0, 2, 8, 8, true},
    {u"Release", u"", nullptr, 1, nullptr, 0, ListReleaseSteel, static_cast<uint32_t>(std::size(ListReleaseSteel)), 0,
     8, 1, 0.0f, 1.0f, 0, 2, 16, 3, true},
    {u"Comp", u"dB", nullptr, 1, nullptr, 0, nullptr, 0, 0, 15, 1, 0.0f, 1.0f, 0, 2, 20, 4, true},
    {u"Channel", u"", nullptr, 1, nullptr, 0, nullptr, 0, 0, 3, 1, 0.0f, 1.0f, 2, 2, 24, 4, false},
};
constexpr TDSPParamInfo ParamsSteelUnit4[] = {
    {u"State", u"", nullptr, 2, nullptr, 0, nullptr, 0, 0, 1, 1, 0.0f, 1.0f, 0, 0, 28, 1, true},
    {u"Input Gain", u"dB", nullptr, 1, nullptr, 0, nullptr, 0, 0, 100, 1, 0.0f, 5.0f, 0, 0, 0, 8, true},
    {u"Output Gain", u"dB", nullptr, 1, nullptr, 0, nullptr, 0, -100, 0, 1, 0.0f, 5.0f, 0, 0, 8, 8, true},
    {u"Release", u"", nullptr, 1, nullptr, 0, ListReleaseSteel, static_cast<uint32_t>(std::size(ListReleaseSteel)), 0,
     8, 1, 0.0f, 1.0f, 0, 0, 16, 3, true},
    {u"Comp", u"dB", nullptr, 1, nullptr, 0, nullptr, 0, 0, 15, 1, 0.0f, 1.0f, 0, 0, 20, 4, true},
    {u"Channel", u"", nullptr, 1, nullptr, 0, nullptr, 0, 0, 3, 1, 0.0f, 1.0f, 0, 0, 24, 4, false},
    {u"State", u"", nullptr, 2, nullptr, 0, nullptr, 0, 0, 1, 1, 0.0f, 1.0f, 0, 1, 28, 1, true},
    {u"Input Gain", u"dB", nullptr, 1, nullptr, 0, nullptr, 0, 0, 100, 1, 0.0f, 5.0f, 0, 1, 0, 8, true},
    {u"Output Gain", u"dB", nullptr, 1, nullptr, 0, nullptr, 0, -100, 0, 1, 0.0f, 5.0f, 0, 1, 8, 8, true},
    {u"Release", u"", nullptr, 1, nullptr, 0, ListReleaseSteel, static_cast<uint32_t>(std::size(ListReleaseSteel)), 0,
     8, 1, 0.0f, 1.0f, 0, 1, 16, 3, true},
    {u"Comp", u"dB", nullptr, 1, nullptr, 0, nullptr, 0, 0, 15, 1, 0.0f, 1.0f, 0, 1, 20, 4, true},
    {u"Channel", u"", nullptr, 1, nullptr, 0, nullptr, 0, 0, 3, 1, 0.0f, 1.0f, 1, 1, 24, 4, false},
    {u"State", u"", nullptr, 2, nullptr, 0, nullptr, 0, 0, 1, 1, 0.0f, 1.0f, 0, 2, 28, 1, true},
    {u"Input Gain", u"dB", nullptr, 1, nullptr, 0, nullptr, 0, 0, 100, 1, 0.0f, 5.0f, 0, 2, 0, 8, true},
    {u"Output Gain", u"dB", nullptr, 1, nullptr, 0, nullptr, 0, -100, 0, 1, 0.0f, 5.0f, 0, 2, 8, 8, true},
    {u"Release", u"", nullptr, 1, nullptr, 0, ListReleaseSteel, static_cast<uint32_t>(std::size(ListReleaseSteel)), 0,
     8, 1, 0.0f, 1.0f, 0, 2, 16, 3, true},
    {u"Comp", u"dB", nullptr, 1, nullptr, 0, nullptr, 0, 0, 15, 1, 0.0f, 1.0f, 0, 2, 20, 4, true},
    {u"Channel", u"", nullptr, 1, nullptr, 0, nullptr, 0, 0, 3, 1, 0.0f, 1.0f, 2, 2, 24, 4, false},
    {u"State", u"", nullptr, 2, nullptr, 0, nullptr, 0, 0, 1, 1, 0.0f, 1.0f, 0, 3, 28, 1, true},
    {u"Input Gain", u"dB", nullptr, 1, nullptr, 0, nullptr, 0, 0, 100, 1, 0.0f, 5.0f, 0, 3, 0, 8, true},
    {u"Output Gain", u"dB", nullptr, 1, nullptr, 0, nullptr, 0, -100, 0, 1, 0.0f, 5.0f, 0, 3, 8, 8, true},
    {u"Release", u"", nullptr, 1, nullptr, 0, ListReleaseSteel, static_cast<uint32_t>(std::size(ListReleaseSteel)), 0,
     8, 1, 0.0f, 1.0f, 0, 3, 16, 3, true},
    {u"Comp", u"dB", nullptr, 1, nullptr, 0, nullptr, 0, 0, 15, 1, 0.0f, 1.0f, 0, 3, 20, 4, true},
    {u"Channel", u"", nullptr, 1, nullptr, 0, nullptr, 0, 0, 3, 1, 0.0f, 1.0f, 3, 3, 24, 4, false},
};
constexpr TDSPParamInfo ParamsSoftClipper[] = {
    {u"State", u"", nullptr, 2, nullptr, 0, nullptr, 0, 0, 1, 1, 0.0f, 1.0f, 0, 0, 28, 1, true},
    {u"Max. Output Level", u"dB", nullptr, 1, nullptr, 0, nullptr, 0, -20, 20, 1, 0.0f, 1.0f, 0, 0, 0, 8, true},
};
constexpr TDSPParamInfo ParamsAdaptivePreemphasis[] = {
    {u"Limiter", u"", nullptr, 2, nullptr, 0, nullptr, 0, 0, 1, 1, 0.0f, 1.0f, 0, 0, 28, 1, true},
    {u"Timing", u"dB", nullptr, 1, nullptr, 0, ListTiming, static_cast<uint32_t>(std::size(ListTiming)), 0, 2, 1, 0.0f,
     1.0f, 0, 0, 0, 8, true},
    {u"Deemphasis", u"", nullptr, 2, nullptr, 0, nullptr, 0, 0, 1, 1, 0.0f, 1.0f, 0, 0, 8, 8, true},
};
constexpr TDSPParamInfo ParamsProfanityDelay[] = {
    {u"State", u"", nullptr, 2, nullptr, 0, nullptr, 0, 1, 1, 1, 0.0f, 1.0f, 1, 0, 28, 1, true},
    {u"Dump Amount", u"", nullptr, 3, nullptr, 0, ListDump, static_cast<uint32_t>(std::size(ListDump)), 0, 3, 1, 0.0f,
     1.0f, 0, 0, 20, 2, true},
    {u"Min. Pitch", u"", nullptr, 1, nullptr, 0, nullptr, 0, 0, 15, 1, 0.0f, 1.0f, 0, 0, 16, 4, true},
    {u"Delay", u"s", nullptr, 1, nullptr, 0, nullptr, 0, 1000, 30000, 1000, 0.0f, 1000.0f, 5000, 0, 0, 15, true},
};
constexpr TDSPParamInfo ParamsProfanityDelay2[] = {
    {u"P1", u"", nullptr, 0, nullptr, 0, nullptr, 0, 1, 1, 1, 0.0f, 1.0f, 1, 0, 29, 1, true},
    {u"State", u"", nullptr, 2, nullptr, 0, nullptr, 0, 1, 1, 1, 0.0f, 1.0f, 1, 0, 28, 1, true},
    {u"Min. Pitch", u"", nullptr, 1, nullptr, 0, nullptr, 0, 0, 15, 1, 0.0f, 1.0f, 0, 0, 24, 4, true},
    {u"D2", u"", nullptr, 0, nullptr, 0, nullptr, 0, 0, 0, 1, 0.0f, 1.0f, 0, 0, 23, 1, true},
    {u"Dump Amount", u"s", nullptr, 1, nullptr, 0, nullptr, 0, 0, 1000, 1, 0.0f, 1.0f, 50, 0, 12, 11, true},
    {u"D1", u"", nullptr, 0, nullptr, 0, nullptr, 0, 0, 0, 1, 0.0f, 1.0f, 0, 0, 11, 1, true},
    {u"Delay", u"s", nullptr, 1, nullptr, 0, nullptr, 0, 0, 1000, 1, 0.0f, 1.0f, 50, 0, 0, 11, true},
};
constexpr TDSPParamInfo ParamsDelay1s[] = {
    {u"Enabled", u"", nullptr, 2, nullptr, 0, nullptr, 0, 0, 1, 1, 0.0f, 1.0f, 1, 0, 28, 1, true},
    {u"Delay", u"ms", nullptr, 1, nullptr, 0, nullptr, 0, 0, 1000, 1, 0.0f, 1.0f, 0, 0, 0, 28, true},
};
constexpr TDSPParamInfo ParamsDelay10s[] = {
    {u"Enabled", u"", nullptr, 2, nullptr, 0, nullptr, 0, 0, 1, 1, 0.0f, 1.0f, 1, 0, 28, 1, true},
    {u"Delay", u"ms", nullptr, 1, nullptr, 0, nullptr, 0, 0, 10000, 1, 0.0f, 1.0f, 0, 0, 0, 28, true},
};
constexpr TDSPParamInfo ParamsCFOut[] = {
    {u"Gain", u"dB", nullptr, 1, nullptr, 0, nullptr, 0, -30, 10, 1, 0.0f, 1.0f, 0, 0, 0, 8, true},
    {u"Src", u"", nullptr, 0, nullptr, 0, nullptr, 0, 0, 0, 1, 0.0f, 1.0f, 0, 0, 8, 8, true},
    {u"Cut", u"", nullptr, 3, nullptr, 0, ListOffOn, static_cast<uint32_t>(std::size(ListOffOn)), 0, 2, 1, 0.0f, 1.0f,
     0, 0, 16, 1, true},
    {u"OutSel", u"ms", nullptr, 3, nullptr, 0, ListOffOn, static_cast<uint32_t>(std::size(ListOffOn)), 0, 2, 1, 0.0f,
     1.0f, 0, 0, 17, 1, true},
    {u"Mod", u"", nullptr, 3, nullptr, 0, ListN1N, static_cast<uint32_t>(std::size(ListN1N)), 0, 2, 1, 0.0f, 1.0f, 0, 0,
     18, 1, true},
};
constexpr TDSPParamInfo ParamsLoudnessAGC[] = {
    {u"State", u"", nullptr, 2, nullptr, 0, nullptr, 0, 0, 1, 1, 0.0f, 1.0f, 0, 0, 28, 1, true},
    {u"Threshold", u"LU", nullptr, 1, nullptr, 0, nullptr, 0, -83, -23, 1, -23.0f, 1.0f, -60, 0, 0, 8, true},
    {u"Level", u"LU", nullptr, 1, nullptr, 0, nullptr, 0, -43, -3, 1, -23.0f, 1.0f, -23, 0, 8, 8, true},
    {u"Gain", u"dB", nullptr, 1, nullptr, 0, nullptr, 0, 0, 30, 1, 0.0f, 1.0f, 20, 0, 16, 6, true},
    {u"Velocity", u"LU/s", nullptr, 1, nullptr, 0, nullptr, 0, 1, 60, 1, 0.0f, 10.0f, 3, 0, 22, 6, true},
    {u"Freeze", u"", nullptr, 2, nullptr, 0, nullptr, 0, 0, 1, 1, 0.0f, 1.0f, 0, 0, 29, 1, true},
};
constexpr TDSPParamInfo ParamsReverb[] = {
    {u"Mix", u"", nullptr, 1, nullptr, 0, nullptr, 0, 0, 100, 1, 0.0f, 1.0f, 50, 0, 0, 7, true},
    {u"Density", u"", nullptr, 1, nullptr, 0, nullptr, 0, 0, 99, 1, 0.0f, 1.0f, 60, 0, 7, 7, true},
    {u"Decay", u"", nullptr, 1, nullptr, 0, ListDecay1, static_cast<uint32_t>(std::size(ListDecay1)), 0, 10, 1, 0.0f,
     1.0f, 8, 0, 14, 4, true},
    {u"HiCut", u"", nullptr, 1, nullptr, 0, ListReverbHiCut, static_cast<uint32_t>(std::size(ListReverbHiCut)), 0, 11,
     1, 0.0f, 1.0f, 6, 0, 18, 4, true},
    {u"Pre Delay", u"ms", nullptr, 1, nullptr, 0, nullptr, 0, 0, 127, 1, 0.0f, 1.0f, 10, 0, 22, 7, true},
    {u"Preset", u"", nullptr, 1, nullptr, 0, ListReverbPreset, static_cast<uint32_t>(std::size(ListReverbPreset)), 0, 2,
     1, 0.0f, 1.0f, 0, 0, 29, 3, true},
    {u"Mix", u"", nullptr, 1, nullptr, 0, nullptr, 0, 0, 100, 1, 0.0f, 1.0f, 50, 0, 0, 7, true},
    {u"Density", u"", nullptr, 1, nullptr, 0, nullptr, 0, 0, 99, 1, 0.0f, 1.0f, 60, 0, 7, 7, true},
    {u"Decay", u"", nullptr, 1, nullptr, 0, ListDecay2, static_cast<uint32_t>(std::size(ListDecay2)), 0, 10, 1, 0.0f,
     1.0f, 9, 0, 14, 4, true},
    {u"HiCut", u"", nullptr, 1, nullptr, 0, ListReverbHiCut, static_cast<uint32_t>(std::size(ListReverbHiCut)), 0, 11,
     1, 0.0f, 1.0f, 8, 0, 18, 4, true},
    {u"Pre Delay", u"ms", nullptr, 1, nullptr, 0, nullptr, 0, 0, 127, 1, 0.0f, 1.0f, 10, 0, 22, 7, true},
    {u"Preset", u"", nullptr, 1, nullptr, 0, ListReverbPreset, static_cast<uint32_t>(std::size(ListReverbPreset)), 0, 2,
     1, 0.0f, 1.0f, 2, 0, 29, 3, true},
    {u"Mix", u"", nullptr, 1, nullptr, 0, nullptr, 0, 0, 100, 1, 0.0f, 1.0f, 50, 0, 0, 7, true},
    {u"Density", u"", nullptr, 1, nullptr, 0, nullptr, 0, 0, 99, 1, 0.0f, 1.0f, 20, 0, 7, 7, true},
    {u"Decay", u"", nullptr, 1, nullptr, 0, ListDecay3, static_cast<uint32_t>(std::size(ListDecay3)), 0, 10, 1, 0.0f,
     1.0f, 8, 0, 14, 4, true},
    {u"HiCut", u"", nullptr, 1, nullptr, 0, ListReverbHiCut, static_cast<uint32_t>(std::size(ListReverbHiCut)), 0, 11,
     1, 0.0f, 1.0f, 9, 0, 18, 4, true},
    {u"Pre Delay", u"ms", nullptr, 1, nullptr, 0, nullptr, 0, 0, 127, 1, 0.0f, 1.0f, 10, 0, 22, 7, true},
    {u"Preset", u"", nullptr, 1, nullptr, 0, ListReverbPreset, static_cast<uint32_t>(std::size(ListReverbPreset)), 0, 2,
     1, 0.0f, 1.0f, 2, 0, 29, 3, true},
};
constexpr TDSPParamInfo ParamsDownmix[] = {
    {u"TotalMix", u"", nullptr, 1, nullptr, 0, nullptr, 0, 0, 1, 1, 0.0f, 1.0f, 0, 0, 30, 1, true},
    {u"Surround", u"dB", nullptr, 1, nullptr, 0, nullptr, 0, 0, 251, 1, 0.0f, -10.0f, 30, 0, 22, 8, true},
    {u"LFE", u"dB", nullptr, 1, nullptr, 0, nullptr, 0, 0, 501, 1, 0.0f, -10.0f, 501, 0, 13, 9, true},
    {u"Center", u"dB", nullptr, 1, nullptr, 0, nullptr, 0, 0, 121, 1, 0.0f, -10.0f, 30, 0, 6, 7, true},
    {u"LR", u"dB", nullptr, 1, nullptr, 0, nullptr, 0, 0, 61, 1, 0.0f, -10.0f, 0, 0, 0, 6, true},
};
constexpr TDSPParamInfo ParamsEcho[] = {
    {u"On/Off", u"", nullptr, 2, nullptr, 0, nullptr, 0, 0, 1, 1, 0.0f, 1.0f, 0, 0, 31, 1, true},
    {u"Mode", u"", nullptr, 1, nullptr, 0, ListEchoMode, static_cast<uint32_t>(std::size(ListEchoMode)), 0, 1, 1, 0.0f,
     1.0f, 0, 0, 15, 1, true},
    {u"Mix", u"", nullptr, 1, nullptr, 0, nullptr, 0, 0, 99, 1, 0.0f, 1.0f, 50, 0, 24, 7, true},
    {u"Delay", u"ms", nullptr, 1, nullptr, 0, nullptr, 0, 0, 255, 1, 0.0f, 1.0f, 100, 0, 0, 8, true},
    {u"Feedback", u"", nullptr, 1, nullptr, 0, nullptr, 0, 0, 99, 1, 0.0f, 1.0f, 40, 0, 8, 7, true},
    {u"LoCut", u"Hz", nullptr, 1, nullptr, 0, ListLoCutEcho, static_cast<uint32_t>(std::size(ListLoCutEcho)), 0, 10, 1,
     0.0f, 1.0f, 3, 0, 20, 4, true},
    {u"HiCut", u"Hz", nullptr, 1, nullptr, 0, ListHiCutEcho, static_cast<uint32_t>(std::size(ListHiCutEcho)), 0, 10, 1,
     0.0f, 1.0f, 8, 0, 16, 4, true},
};
constexpr TDSPParamInfo ParamsDGain[] = {
    {u"Phase", u"", nullptr, 2, nullptr, 0, nullptr, 0, 0, 1, 1, 0.0f, 1.0f, 0, 0, 13, 1, true},
    {u"Mode", u"", nullptr, 3, nullptr, 0, ListDGainMode, static_cast<uint32_t>(std::size(ListDGainMode)), 0, 5, 1,
     0.0f, 1.0f, 0, 0, 10, 3, true},
    {u"Gain", u"dB", nullptr, 1, nullptr, 0, nullptr, 0, -500, 500, 1, 0.0f, 10.0f, 0, 0, 0, 10, true},
};
constexpr TDSPParamInfo ParamsAutomixSum[] = {
    {u"Release", u"dB/s", nullptr, 1, nullptr, 0, nullptr, 0, 0, 120, 1, -0.5f, 2.0f, 16, 0, 0, 8, true},
    {u"Hold", u"", u"%4.0f ms", 1, nullptr, 0, nullptr, 0, 0, 127, 1, 0.0f, 0.05f, 13, 0, 8, 7, true},
    {u"Ratio", u"", nullptr, 1, nullptr, 0, ListAMXRatio, static_cast<uint32_t>(std::size(ListAMXRatio)), 0, 4, 1, 0.0f,
     1.0f, 2, 0, 15, 2, true},
    {u"Max. Attenuation", u"dB", nullptr, 1, nullptr, 0, nullptr, 0, 0, 63, 1, 0.0f, 1.0f, 12, 0, 17, 6, true},
    {u"Att. (Passive)", u"dB", nullptr, 1, nullptr, 0, nullptr, 0, 0, 31, 1, 0.0f, 1.0f, 15, 0, 23, 5, true},
    {u"Group", u"", nullptr, 0, nullptr, 0, ListGroup, static_cast<uint32_t>(std::size(ListGroup)), 0, 3, 1, 0.0f, 1.0f,
     0, 0, 29, 2, false},
};
constexpr TDSPParamInfo ParamsVoiceScrambler[] = {
    {u"Trapez", u"", nullptr, 1, nullptr, 0, nullptr, 0, 1, 10, 1, 0.0f, 10.0f, 7, 0, 0, 7, true},
    {u"Pitchdown", u"", nullptr, 2, nullptr, 0, nullptr, 0, 0, 1, 1, 0.0f, 1.0f, 1, 0, 7, 1, true},
    {u"On/Off", u"", nullptr, 2, nullptr, 0, nullptr, 0, 0, 1, 1, 0.0f, 1.0f, 1, 0, 28, 1, true},
};

// The rows in lookup order: the first row of a type wins, so the parameter-less "Delay" row is never found.
constexpr TDSPPluginInfo PluginTable[] = {
    {u"EQ", 10, 10, 1, ParamsEQ, static_cast<uint32_t>(std::size(ParamsEQ)), u"", 0},
    {u"SubSonic", 11, 11, 1, ParamsSubSonic, static_cast<uint32_t>(std::size(ParamsSubSonic)), u"", 0},
    {u"Lim", 12, 12, 1, ParamsLim, static_cast<uint32_t>(std::size(ParamsLim)), u"", 0},
    {u"NoiseGate", 13, 13, 1, ParamsNoiseGate, static_cast<uint32_t>(std::size(ParamsNoiseGate)), u"", 0},
    {u"Compressor", 14, 14, 1, ParamsCompressor, static_cast<uint32_t>(std::size(ParamsCompressor)), u"", 0},
    {u"Expander", 16, 16, 1, ParamsExpander, static_cast<uint32_t>(std::size(ParamsExpander)), u"", 0},
    {u"Deesser", 17, 17, 1, ParamsDeesser, static_cast<uint32_t>(std::size(ParamsDeesser)), u"", 0},
    {u"Deesser2", 18, 18, 1, ParamsDeesser2, static_cast<uint32_t>(std::size(ParamsDeesser2)), u"", 0},
    {u"AGC", 19, 19, 1, ParamsAGC, static_cast<uint32_t>(std::size(ParamsAGC)), u"", 0},
    {u"VarFilter", 21, 21, 1, ParamsVarFilter, static_cast<uint32_t>(std::size(ParamsVarFilter)), u"", 0},
    {u"Pan/Bal", 32, 32, 1, ParamsPanBal, static_cast<uint32_t>(std::size(ParamsPanBal)), u"", -1},
    {u"Gain", 30, 30, 1, ParamsGain, static_cast<uint32_t>(std::size(ParamsGain)), u"", -1},
    {u"Program Bus", 3, 3, 1, ParamsProgramBus, static_cast<uint32_t>(std::size(ParamsProgramBus)), u"", -1},
    {u"Aux Control", 4, 4, 1, ParamsAuxControl, static_cast<uint32_t>(std::size(ParamsAuxControl)), u"", 0},
    {u"Sine", 31, 31, 1, ParamsSine, static_cast<uint32_t>(std::size(ParamsSine)), u"", -1},
    {u"Stereo Width Control", 9, 9, 1, ParamsStereoWidthControl,
     static_cast<uint32_t>(std::size(ParamsStereoWidthControl)), u"", -1},
    {u"T-Limiter", 20, 20, 1, ParamsTLimiter, static_cast<uint32_t>(std::size(ParamsTLimiter)), u"", 0},
    {u"Hinz", 39, 39, 0, nullptr, 0, u"", -1},
    {u"Stereo Enhancer", 33, 33, 1, ParamsStereoEnhancer, static_cast<uint32_t>(std::size(ParamsStereoEnhancer)), u"",
     -1},
    {u"Steel Unit 3", 34, 34, 3, ParamsSteelUnit3, static_cast<uint32_t>(std::size(ParamsSteelUnit3)), u"", 0},
    {u"Steel Unit 4", 35, 35, 4, ParamsSteelUnit4, static_cast<uint32_t>(std::size(ParamsSteelUnit4)), u"", 0},
    {u"90° Filter", 40, 40, 0, nullptr, 0, u"", -1},
    {u"Soft Clipper", 42, 42, 1, ParamsSoftClipper, static_cast<uint32_t>(std::size(ParamsSoftClipper)), u"", 0},
    {u"Adaptive Preemphasis", 43, 43, 1, ParamsAdaptivePreemphasis,
     static_cast<uint32_t>(std::size(ParamsAdaptivePreemphasis)), u"", -1},
    {u"Profanity Delay", 44, 44, 1, ParamsProfanityDelay, static_cast<uint32_t>(std::size(ParamsProfanityDelay)), u"",
     -1},
    {u"Profanity Delay 2", 66, 66, 1, ParamsProfanityDelay2, static_cast<uint32_t>(std::size(ParamsProfanityDelay2)),
     u"", -1},
    {u"Delay 1s", 22, 22, 1, ParamsDelay1s, static_cast<uint32_t>(std::size(ParamsDelay1s)), u"", -1},
    {u"Delay 10s", 23, 23, 1, ParamsDelay10s, static_cast<uint32_t>(std::size(ParamsDelay10s)), u"", -1},
    {u"PinkNoise", 51, 51, 0, nullptr, 0, u"", -1},
    {u"Delay", 0, 22, 0, nullptr, 0, u"", -1},
    {u"CF In", 0, 36, 0, nullptr, 0, u"", -1},
    {u"CF Out", 37, 37, 1, ParamsCFOut, static_cast<uint32_t>(std::size(ParamsCFOut)), u"", -1},
    {u"Loudness AGC", 47, 47, 1, ParamsLoudnessAGC, static_cast<uint32_t>(std::size(ParamsLoudnessAGC)), u"", 0},
    {u"Reverb", 57, 57, 1, ParamsReverb, static_cast<uint32_t>(std::size(ParamsReverb)), u"", -1},
    {u"Downmix", 58, 58, 1, ParamsDownmix, static_cast<uint32_t>(std::size(ParamsDownmix)), u"", -1},
    {u"Echo", 59, 59, 1, ParamsEcho, static_cast<uint32_t>(std::size(ParamsEcho)), u"", -1},
    {u"DGain", 60, 60, 1, ParamsDGain, static_cast<uint32_t>(std::size(ParamsDGain)), u"", -1},
    {u"Automix Sum", 61, 61, 1, ParamsAutomixSum, static_cast<uint32_t>(std::size(ParamsAutomixSum)), u"", -1},
    {u"Voice Scrambler", 68, 68, 1, ParamsVoiceScrambler, static_cast<uint32_t>(std::size(ParamsVoiceScrambler)), u"",
     -1},
};

static_assert(std::size(PluginTable) == DSPPluginInfoCount);

} // namespace

const TDSPPluginInfo* GetDSPPluginInfo(uint32_t PluginType) noexcept {
    for (const TDSPPluginInfo& Row : PluginTable) {
        if (Row.PluginType == PluginType)
            return &Row;
    }
    return nullptr;
}

const TDSPPluginInfo& GetDSPPluginInfoRow(uint32_t Row) noexcept {
    return PluginTable[Row < DSPPluginInfoCount ? Row : 0];
}

std::span<const int32_t> GetDSPFrequencyTable() noexcept {
    return FrequencyTable;
}

} // namespace Vaqdspinfo_ns
