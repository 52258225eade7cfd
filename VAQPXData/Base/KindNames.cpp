// The constant tables of signal-kind and logic-provider-kind names.
#include "VAQPXData/Base/KindNames.h"

#include "VAQPXData/Base/PXObject.h"

#include <array>

namespace Pxd_ns {

namespace {

constexpr std::array<const char16_t*, 21> SignalKinds = {
    u"",           u"PFL",      u"PGM", u"AUX",  u"(obsolete)", u"(obsolete)", u"(obsolete)",
    u"OF",         u"CF",       u"SOF", u"MIDI", u"Master Pgm", u"Master Aux", u"FP",
    u"(obsolete)", u"PreFader", u"SEL", u"TALK", u"SI",         u"VCA",        u"DMX"};

// The 21 rows of codes 0-20 and the row of the card I/O kind, which the lookups never answer.
constexpr std::array<const char16_t*, 22> SignalKindLongNames = {
    u"Unassigned",      u"PFL",       u"PgmBus",     u"AuxBus",         u"MonitorBus", u"RotMonSel",
    u"SingleRotMonSel", u"OutputFct", u"CleanFeed",  u"SuperOutputFct", u"MIDI",       u"Master Pgm",
    u"Master Aux",      u"FixedProc", u"GlobalPool", u"PreFader",       u"Selector",   u"Talkback Output",
    u"SwitchInsert",    u"VCAFader",  u"Downmix",    u"CardIO"};

constexpr std::array<const char16_t*, 4> AudioFormatNames = {u"Mono", u"Stereo", u"Surround 5.1", u"BaseAddrRange"};

struct TChannelName {
    const char16_t* Short;
    const char16_t* Long;
};

constexpr std::array<TChannelName, 8> AudioChannelNames = {{
    {u"L", u"Left"},
    {u"R", u"Right"},
    {u"C", u"Center"},
    {u"LFE", u"LFE"},
    {u"Ls", u"Left Surround"},
    {u"Rs", u"Right Surround"},
    {u"Lc", u"Left center"},
    {u"Rc", u"Right center"},
}};

struct TLogicKindName {
    const char16_t* Long;
    const char16_t* Short;
};

constexpr std::array<TLogicKindName, 32> LogicKinds = {{
    {u"Unassigned", u"Unassigned"},
    {u"Key", u"Key"},
    {u"Card GPI", u"GPI"},
    {u"FaderStart (Ch)", u"FS (Ch)"},
    {u"FaderFct (Ch)", u"FF (Ch)"},
    {u"PFL (Ch)", u"PFL (Ch)"},
    {u"LogicFct", u"LF"},
    {u"PFL (Fader)", u"PFL (Fader)"},
    {u"FaderFct (Fader)", u"FF (Fader)"},
    {u"SystemFct", u"Sys Fct"},
    {u"MixerFct", u"MX Fct"},
    {u"CorrelDetect", u"LC"},
    {u"LogicDelay", u"LD"},
    {u"LevelDetect", u"LV"},
    {u"CFPrep", u"CFPrep"},
    {u"CFTalk", u"CFTalk"},
    {u"CFOff", u"CFOff"},
    {u"CFOutputSel", u"CF Out Sel"},
    {u"RotSelSource", u"RotSelSource"},
    {u"FaderStart (Fader)", u"FS (Fader)"},
    {u"TalkbackSrc", u"TB Src"},
    {u"TalkbackDest", u"TB Dest"},
    {u"GlobalResourceSubscriber", u"GR Sub"},
    {u"FaderFct2 (Ch)", u"FF2 (Ch)"},
    {u"GlobalLogic", u"GL"},
    {u"FaderChOff", u"FaderChOff"},
    {u"Selector", u"SL "},
    {u"Module GPI", u"GPI"},
    {u"Clock Logic", u"CL"},
    {u"State Logic", u"State"},
    {u"Logic Port", u"(unknown)"},
    {u"(unknown)", u"?"},
}};

constexpr TLogicKindName UnknownKind{u"Unknown", u"?"};
constexpr uint8_t CorrelDetectKind = 11;
constexpr uint8_t LevelDetectKind = 13;

// Whether the provider's owner has "LRMode" 1.
bool IsSideMode(ILogicProviderID* Provider) {
    if (Provider == nullptr)
        return false;
    IPXObject* Owner = Provider->GetOwner();
    Bo_ns::IVAQPropertyManager* Properties = Owner != nullptr ? Owner->AsPropertyManager() : nullptr;
    if (Properties == nullptr || !Properties->HasProperty(u"LRMode"))
        return false;
    return Properties->GetPropValue<int32_t>(u"LRMode") == 1;
}

TLogicKindName NameOf(uint8_t Kind, ILogicProviderID* Provider) {
    if (Kind == LevelDetectKind && IsSideMode(Provider))
        return {u"Left", u"LV L"};
    if (Kind == CorrelDetectKind && IsSideMode(Provider))
        return {u"Right", u"LV R"};
    return Kind < LogicKinds.size() ? LogicKinds[Kind] : UnknownKind;
}

} // namespace

const char16_t* GetSignalKindShortName(int32_t Kind) noexcept {
    if (Kind == 63)
        return u"CIO";
    if (Kind < 0 || Kind >= static_cast<int32_t>(SignalKinds.size()))
        return SignalKinds[0];
    return SignalKinds[static_cast<size_t>(Kind)];
}

const char16_t* GetSignalKindLongName(int32_t Kind) noexcept {
    if (Kind == 63)
        return u"Unit I/O";
    if (Kind < 0 || Kind >= 21)
        return u"(unknown)";
    return SignalKindLongNames[static_cast<size_t>(Kind)];
}

uint32_t GetSignalKindFixedBase(int32_t Kind) noexcept {
    switch (Kind) {
    case 10:
        return 0x7F00;
    case 11:
        return 0x7E00;
    case 12:
        return 0x7D00;
    case 19:
        return 0x7C00;
    default:
        return 0;
    }
}

const char16_t* GetAudioFormatName(uint32_t Format) noexcept {
    return Format < AudioFormatNames.size() ? AudioFormatNames[Format] : u"";
}

uint32_t GetAudioFormatChannels(uint32_t Format, uint32_t Size) noexcept {
    switch (Format) {
    case 0:
        return 1;
    case 1:
        return 2;
    case 2:
        return 6;
    case 3:
        return Size;
    default:
        return 0;
    }
}

const char16_t* GetAudioChannelName(uint32_t Position, bool Long) noexcept {
    if (Position >= AudioChannelNames.size())
        return u"";
    return Long ? AudioChannelNames[Position].Long : AudioChannelNames[Position].Short;
}

const char16_t* GetLogicProviderKindName(uint8_t Kind, ILogicProviderID* Provider) {
    return NameOf(Kind, Provider).Long;
}

const char16_t* GetLogicProviderKindShortName(uint8_t Kind, ILogicProviderID* Provider) {
    return NameOf(Kind, Provider).Short;
}

const char16_t* GetPotKindName(int32_t Kind) noexcept {
    static constexpr std::array<const char16_t*, 26> PotKinds = {u"(None)",
                                                                 u"Module",
                                                                 u"ACI",
                                                                 u"Channel",
                                                                 u"Clean Feed",
                                                                 u"Global",
                                                                 u"Software",
                                                                 u"",
                                                                 u"",
                                                                 u"",
                                                                 u"",
                                                                 u"",
                                                                 u"",
                                                                 u"",
                                                                 u"",
                                                                 u"",
                                                                 u"Balance 1",
                                                                 u"Balance 2",
                                                                 u"Balance 1",
                                                                 u"Balance 2",
                                                                 u"Main Encoder",
                                                                 u"OB Encoder",
                                                                 u"Fader Encoder",
                                                                 u"TFT Up Down Element",
                                                                 u"Fader",
                                                                 u"Fader"};
    if (Kind < 0 || Kind >= static_cast<int32_t>(PotKinds.size()))
        return u"(unknown)";
    return PotKinds[static_cast<size_t>(Kind)];
}

int32_t GetKindRank(int32_t Kind) noexcept {
    static constexpr std::array<int32_t, 26> Ranks = {0, 10, 11, 12, 13, 14, 45, 0,  0,  0,  0,  0,  0,
                                                      0, 0,  0,  1,  2,  3,  4,  16, 17, 18, 19, 20, 21};
    if (Kind < 0 || Kind >= static_cast<int32_t>(Ranks.size()))
        return 0;
    return Ranks[static_cast<size_t>(Kind)];
}

} // namespace Pxd_ns
