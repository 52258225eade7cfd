// The id schemes of the named data types, the texts of their special ids and the generators of new ids.
#include "VAQPXData/Base/IDSchemes.h"

#include "Platform/Format.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQData/Core/VAQEditObject.h"
#include "VAQData/Identifiers/ItemIDIntf.h"
#include "VAQData/Identifiers/ItemRegisterIntf.h"
#include "VAQData/Properties/VAQPropertyManager.h"
#include "VAQPXData/Base/OldDataConverters.h"
#include "VAQPXData/Base/PXCast.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Intf/KeyIntf.h"
#include "VAQPXData/Intf/MixerIntf.h"
#include "VAQPXData/Intf/TFTIntf.h"

#include <algorithm>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Pxd_ns {

using Bo_ns::IBlockObject;
using Bo_ns::IItemIDProvider;
using Bo_ns::TObjectIDSchema;

// ---- Texts of special ids ----

UnicodeString TGetDeviceText::GetText(uint32_t ID, IItemIDProvider* Item, IBlockObject* Context) const {
    return ID == 254 ? UnicodeString(u"(Local)") : TGetObjectIDText::GetText(ID, Item, Context);
}
bool TGetDeviceText::HasText(uint32_t ID, IItemIDProvider*, IBlockObject*) const {
    return ID == 254;
}

UnicodeString TGetMixerText::GetText(uint32_t ID, IItemIDProvider* Item, IBlockObject* Context) const {
    if (ID == 255)
        return u"(None)";
    if (ID == 250)
        return u"(Self)";
    return TGetObjectIDText::GetText(ID, Item, Context);
}
bool TGetMixerText::HasText(uint32_t ID, IItemIDProvider*, IBlockObject*) const {
    return ID == 255 || ID == 250;
}

UnicodeString TGetPFaderText::GetText(uint32_t ID, IItemIDProvider* Item, IBlockObject* Context) const {
    switch (ID) {
    case 252:
        return u"(None)";
    case 253:
        return u"(Swap Value)";
    case 254:
        return u"(not yet set)";
    case 255:
        return u"(Control)";
    default:
        return TGetObjectIDText::GetText(ID, Item, Context);
    }
}
bool TGetPFaderText::HasText(uint32_t ID, IItemIDProvider*, IBlockObject*) const {
    return ID > 251;
}

UnicodeString TGetTFTViewTypeText::GetText(uint32_t ID, IItemIDProvider* Item, IBlockObject* Context) const {
    return ID == 255 ? UnicodeString(u"Central View") : TGetObjectIDText::GetText(ID, Item, Context);
}
bool TGetTFTViewTypeText::HasText(uint32_t ID, IItemIDProvider*, IBlockObject*) const {
    return ID == 255;
}

UnicodeString TGetTFTIntentionText::GetText(uint32_t ID, IItemIDProvider* Item, IBlockObject* Context) const {
    if (ID == 0)
        return u"Fader View";
    if (ID == 1)
        return u"Central View";
    return TGetObjectIDText::GetText(ID, Item, Context);
}
bool TGetTFTIntentionText::HasText(uint32_t ID, IItemIDProvider*, IBlockObject*) const {
    return ID <= 1;
}

UnicodeString TGetTFTContainerText::GetText(uint32_t ID, IItemIDProvider* Item, IBlockObject* Context) const {
    return ID == 0xFFFEFFFEu ? UnicodeString(u"(Self)") : TGetObjectIDText::GetText(ID, Item, Context);
}
bool TGetTFTContainerText::HasText(uint32_t ID, IItemIDProvider*, IBlockObject*) const {
    return ID == 0xFFFEFFFEu;
}

UnicodeString TGetTFTControlText::GetText(uint32_t ID, IItemIDProvider* Item, IBlockObject* Context) const {
    if (ID != 0 && Item != nullptr) {
        if (auto* Edit = dynamic_cast<Bo_ns::IVAQEditObject*>(Item->GetOwner()))
            return Platform::Format(u"%s.%d", Edit->GetLabel(), static_cast<int32_t>(ID));
    }
    return TGetObjectIDText::GetText(ID, Item, Context);
}
bool TGetTFTControlText::HasText(uint32_t ID, IItemIDProvider*, IBlockObject* Context) const {
    return ID != 0 && dynamic_cast<ITFTFlexKeyPosInfo*>(Context) != nullptr;
}

UnicodeString TGetViewText::GetText(uint32_t ID, IItemIDProvider* Item, IBlockObject* Context) const {
    if (ID == 0) {
        if (IKey* Key = CachedCast<IKey>(Context)) {
            switch (Key->GetFunctionID()) {
            case 0xA003:
            case 0xA001:
            case 0xA005:
            case 0x2801:
            case 0xA007:
                return u"(Default)";
            default:
                break;
            }
        } else if (CachedCast<IFaderCh>(Context) != nullptr) {
            return u"(Default)";
        }
    }
    return TGetObjectIDText::GetText(ID, Item, Context);
}

// ---- Generators ----

uint32_t TSubscriberIDGen::Choose(std::span<const uint32_t> Used, uint32_t Min, uint32_t Max, uint32_t Default,
                                  uint8_t& Valid) noexcept {
    Valid = 0;
    if (Min > Max)
        return Default;
    // 64 bits: the highest id plus one may lie beyond the 32-bit range.
    uint64_t Candidate = Used.empty() ? Min : uint64_t{Used.back()} + 1u;
    if (Candidate < Min)
        Candidate = Min;
    if (Candidate > Max) {
        // The lowest id of the range that is not in use; the walk over the sorted ids ends at Max.
        Candidate = uint64_t{Max} + 1u;
        uint64_t Next = Min;
        for (uint32_t ID : Used) {
            if (ID < Next)
                continue;
            if (ID > Next)
                break;
            ++Next;
            if (Next > Max)
                break;
        }
        if (Next <= Max)
            Candidate = Next;
    }
    if (Candidate < Min || Candidate > Max)
        return Default;
    Valid = 1;
    return static_cast<uint32_t>(Candidate);
}

uint32_t TSubscriberIDGen::GenerateID(IBlockObject* Owner, uint8_t& Valid) {
    const TObjectIDSchema* Schema = FindNamedIDScheme(u"Subscriber");
    Valid = 0;
    auto* Object = CachedCast<IPXObject>(Owner);
    IPXProject* Project = Object != nullptr ? Object->GetProject() : nullptr;
    Bo_ns::IItemRegister* Register = Project != nullptr ? Project->AsIR() : nullptr;
    if (Register == nullptr)
        return Schema->DefaultID;
    Bo_ns::TObjectsList List;
    Register->ListProviderIDs(Schema, &List);
    std::vector<uint32_t> Used;
    Used.reserve(List.size());
    for (const Bo_ns::TListObject& Entry : List)
        Used.push_back(Entry.id);
    std::sort(Used.begin(), Used.end());
    return Choose(Used, Schema->MinID, Schema->MaxID, Schema->DefaultID, Valid);
}

uint32_t TIDGenColors::GenerateID(IBlockObject* Owner, uint8_t& Valid) {
    const TObjectIDSchema* Schema = FindNamedIDScheme(u"Color Code");
    uint32_t ID = Schema->MinID;
    if (auto* Palette = dynamic_cast<IColorPalette*>(Owner)) {
        bool Found = false;
        ID = Palette->GetNextFreeColorCode(FLowest, FHighest, Found);
    }
    Valid = ID >= Schema->MinID && ID <= FHighest ? 1 : 0;
    return ID;
}

// ---- Sort order of fonts ----

int32_t TObjectIDSortFont::Compare(IItemIDProvider* A, IItemIDProvider* B, IBlockObject* Context) const {
    Bo_ns::IVAQPropertyManager* OwnerA = A->GetOwnerPropertyManager();
    Bo_ns::IVAQPropertyManager* OwnerB = B->GetOwnerPropertyManager();
    if (OwnerA != nullptr && OwnerB != nullptr) {
        Bo_ns::TVAQPropertyData PointsA;
        Bo_ns::TVAQPropertyData PointsB;
        OwnerA->GetPropData(u"Points", PointsA);
        OwnerB->GetPropData(u"Points", PointsB);
        const uint32_t SizeA = PointsA.AsUInt32();
        const uint32_t SizeB = PointsB.AsUInt32();
        return SizeA == SizeB ? 0 : (SizeA > SizeB ? 1 : -1);
    }
    const TObjectIDSchema* Schema = A->GetSchema();
    const uint32_t Default = Schema != nullptr ? Schema->DefaultID : 0;
    const uint32_t IDA = A->GetID();
    const uint32_t IDB = B->GetID();
    if (IDA != Default && IDB != Default)
        return TObjectIDSortBase::Compare(A, B, Context);
    if (IDA == IDB)
        return 0;
    return IDA == Default ? -1 : 1;
}

// ---- The table ----

namespace {

enum TTextKind : uint8_t {
    tpFixed,
    tpDevice,
    tpMixer,
    tpPFader,
    tpTFTViewType,
    tpTFTIntention,
    tpTFTContainer,
    tpTFTControl,
    tpView,
};

enum TGenKind : uint8_t { gnNone, gnSubscriber, gnColors };

// Converters: the plain widths as negative numbers, else a rule of older data.
constexpr int16_t C1 = -1;
constexpr int16_t C2 = -2;
constexpr int16_t C4 = -4;
#define R(Rule) static_cast<int16_t>(TOldDataRule::Rule)

struct TSchemeRow {
    const char16_t* Name;
    int32_t No;
    uint32_t Min;
    uint32_t Max;
    uint32_t Default;
    const char16_t* Text; // null for the shared providers
    TTextKind TextKind;
    uint32_t Swap;
    int32_t AllocMode;
    int16_t Converter;
    TGenKind Generator;
};

constexpr TSchemeRow SchemeRows[] = {
    {u"BYTE", 0, 0, 255, 0, u"(None)", tpFixed, 0, 0, C1, gnNone},
    {u"WORD", 0, 0, 65535, 0, u"(None)", tpFixed, 0, 0, C2, gnNone},
    {u"UINT", 0, 0, 0xFFFFFFFF, 0, u"(None)", tpFixed, 0, 0, C4, gnNone},
    {u"BF8", 0, 0, 255, 0, u"(None)", tpFixed, 0, 0, C1, gnNone},
    {u"NONE", 0, 0, 0, 0, u"(None)", tpFixed, 0, 0, C1, gnNone},
    {u"ONOFF", 1, 0, 1, 0, u"", tpFixed, 255, 0, C1, gnNone},
    {u"Key type", 87, 0, 250, 0, u"(None)", tpFixed, 255, 0, C1, gnNone},
    {u"Dim level", 2, 0, 3, 0, u"", tpFixed, 255, 0, C1, gnNone},
    {u"OF Prio", 8, 0, 1, 0, u"", tpFixed, 255, 0, C1, gnNone},
    {u"Dim level (Default)", 3, 1, 3, 2, u"", tpFixed, 255, 0, R(DefaultDimLevel), gnNone},
    {u"Dim level Lowest", 4, 0, 3, 0, u"", tpFixed, 255, 0, C1, gnNone},
    {u"Dim level Lowest Wizard", 5, 0, 3, 0, u"", tpFixed, 255, 0, C1, gnNone},
    {u"Dimming start delay", 6, 0, 250, 0, u"", tpFixed, 255, 0, C1, gnNone},
    {u"Dimming delay", 7, 0, 250, 0, u"", tpFixed, 255, 0, C1, gnNone},
    {u"Protocol", 101, 0, 250, 0, u"", tpFixed, 255, 0, C4, gnNone},
    {u"User", 103, 32769, 33024, 0, u"(none)", tpFixed, 65535, 4, C2, gnNone},
    {u"Auth group", 104, 0, 7, 255, u"Anyone", tpFixed, 254, 2, C1, gnNone},
    {u"AUTHGROUPANY", 119, 15, 15, 255, u"Anyone", tpFixed, 254, 0, C1, gnNone},
    {u"AutoLockTime", 105, 0, 6, 0, u"", tpFixed, 255, 0, C1, gnNone},
    {u"Location", 118, 1, 65533, 0, u"(unassigned)", tpFixed, 65534, 4, C2, gnNone},
    {u"Device", 9, 64, 254, 0, nullptr, tpDevice, 255, 4, R(DeviceIDToByte), gnNone},
    {u"Ch Snapshot type", 98, 1, 20, 0, u"(none)", tpFixed, 255, 4, C1, gnNone},
    {u"Resource", 90, 1, 30, 0, u"(None)", tpFixed, 255, 4, R(ResourceToWord), gnNone},
    {u"Subscriber", 91, 1, 250, 0, u"(None)", tpFixed, 255, 5, R(SubscriberToWord), gnSubscriber},
    {u"Access Group", 21, 0, 3, 0, u"", tpFixed, 255, 0, C1, gnNone},
    {u"Audio Format", 20, 0, 3, 0, u"", tpFixed, 255, 0, C1, gnNone},
    {u"Bus signal type", 22, 0, 10, 0, u"", tpFixed, 255, 0, C1, gnNone},
    {u"Bus type", 23, 0, 10, 0, u"", tpFixed, 255, 0, C1, gnNone},
    {u"Bus Number", 24, 0, 64, 0, u"", tpFixed, 255, 0, R(BusNumberToByte), gnNone},
    {u"Meter point", 52, 0, 255, 0, u"", tpFixed, 255, 0, R(MeterPointsToByte), gnNone},
    {u"Fixed Processing", 125, 0, 199, 65535, u"(None)", tpFixed, 65534, 4, R(ConvertFixedProc), gnNone},
    {u"Pool", 94, 1, 15, 0, u"(No Pool)", tpFixed, 255, 2, C1, gnNone},
    {u"PGMRouting", 95, 1, 20, 0, u"(None)", tpFixed, 255, 4, C1, gnNone},
    {u"AutomixGrp", 96, 0, 2, 3, u"(None)", tpFixed, 255, 4, R(InitAutomixGroup), gnNone},
    {u"AutomixGrpDummy", 97, 0, 2, 3, u"(Auto)", tpFixed, 255, 0, C1, gnNone},
    {u"PFader", 100, 0, 252, 255, nullptr, tpPFader, 253, 2, C1, gnNone},
    {u"PFader", 100, 0, 251, 252, nullptr, tpPFader, 253, 2, C1, gnNone},
    {u"PFaderRange", 121, 0, 95, 255, u"(None)", tpFixed, 254, 0, R(PFaderRange), gnNone},
    {u"Layer", 102, 0, 3, 6, u"(None)", tpFixed, 7, 0, C1, gnNone},
    {u"Fader Channel", 10, 1, 250, 0, u"(None)", tpFixed, 255, 4, R(FaderChToWord), gnNone},
    {u"Selector", 11, 1, 300, 0, u"(None)", tpFixed, 65535, 4, R(SelectorToWord), gnNone},
    {u"Selector Source List", 92, 1, 20, 0, u"(None)", tpFixed, 255, 4, R(SelSrcListOffset), gnNone},
    {u"Headroom", 154, 0, 254, 0, u"", tpFixed, 255, 0, C1, gnNone},
    {u"Headroom", 155, 0, 254, 0, u"", tpFixed, 255, 0, C1, gnNone},
    {u"Level Detect", 12, 1, 250, 0, u"(None)", tpFixed, 255, 3, R(LevelDetectToWord), gnNone},
    {u"LV Mode", 13, 0, 3, 0, u"", tpFixed, 3, 0, C1, gnNone},
    {u"Potentiometer Type", 14, 1, 255, 0, u"", tpFixed, 65535, 0, C1, gnNone},
    {u"Fader encoder", 16, 0, 15, 65535, u"(Touch)", tpFixed, 65534, 0, C2, gnNone},
    {u"Main Encoder Fct", 17, 1, 254, 0, u"(None)", tpFixed, 255, 0, C1, gnNone},
    {u"Fader Encoder Fct", 18, 0, 255, 0, u"(None)", tpFixed, 255, 0, C1, gnNone},
    {u"Blend mode", 19, 0, 16, 0, u"", tpFixed, 254, 0, C1, gnNone},
    {u"Key Function", 88, 0, 65535, 0, u"(None)", tpFixed, 65535, 0, R(KeyFunctions), gnNone},
    {u"Key Toggle mode", 99, 0, 3, 0, u"", tpFixed, 255, 0, C1, gnNone},
    {u"Key Function Group", 89, 0, 65535, 0, u"(None)", tpFixed, 65535, 0, C2, gnNone},
    {u"DSP_MENU", 51, 0, 255, 0, u"", tpFixed, 255, 0, C1, gnNone},
    {u"DSP_MENU_NONE", 53, 0, 255, 0, u"", tpFixed, 255, 0, C1, gnNone},
    {u"DSP_MENU_EQ", 54, 0, 255, 0, u"", tpFixed, 255, 0, C1, gnNone},
    {u"DSP_MENU_SUBS", 55, 0, 255, 0, u"", tpFixed, 255, 0, C1, gnNone},
    {u"DSP_MENU_LIM", 56, 0, 255, 0, u"", tpFixed, 255, 0, C1, gnNone},
    {u"DSP_MENU_NGATE", 57, 0, 255, 0, u"", tpFixed, 255, 0, C1, gnNone},
    {u"DSP_MENU_COMP", 58, 0, 255, 0, u"", tpFixed, 255, 0, C1, gnNone},
    {u"DSP_MENU_LCOMP", 59, 0, 255, 0, u"", tpFixed, 255, 0, C1, gnNone},
    {u"DSP_MENU_EXP", 60, 0, 255, 0, u"", tpFixed, 255, 0, C1, gnNone},
    {u"DSP_MENU_DEES", 61, 0, 255, 0, u"", tpFixed, 255, 0, C1, gnNone},
    {u"DSP_MENU_DEES2", 62, 0, 255, 0, u"", tpFixed, 255, 0, C1, gnNone},
    {u"DSP_MENU_AGC", 63, 0, 255, 0, u"", tpFixed, 255, 0, C1, gnNone},
    {u"DSP_MENU_VARLPHP", 64, 0, 255, 0, u"", tpFixed, 255, 0, C1, gnNone},
    {u"DSP_MENU_GAIN", 65, 0, 255, 0, u"", tpFixed, 255, 0, C1, gnNone},
    {u"DSP_MENU_PANBAL", 66, 0, 255, 0, u"", tpFixed, 255, 0, C1, gnNone},
    {u"DSP_MENU_DELAY", 67, 0, 255, 0, u"", tpFixed, 255, 0, C1, gnNone},
    {u"DSP_MENU_SWC", 68, 0, 255, 0, u"", tpFixed, 255, 0, C1, gnNone},
    {u"DSP_MENU_R128AGC", 69, 0, 255, 0, u"", tpFixed, 255, 0, C1, gnNone},
    {u"DSP_MENU_AUTOMIX", 70, 0, 255, 0, u"", tpFixed, 255, 0, C1, gnNone},
    {u"DSP_MENU_PANBAL51", 71, 0, 255, 0, u"", tpFixed, 255, 0, C1, gnNone},
    {u"DSP_MENU_SURROUND51", 72, 2, 255, 2, u"", tpFixed, 255, 0, C1, gnNone},
    {u"DSP_MENU_MISC51", 73, 3, 255, 3, u"", tpFixed, 255, 0, C1, gnNone},
    {u"DSP_MENU_CFOUT", 74, 0, 255, 0, u"", tpFixed, 255, 0, C1, gnNone},
    {u"DSP_MENU_CFIN", 75, 0, 255, 0, u"", tpFixed, 255, 0, C1, gnNone},
    {u"DSP_MENU_AUX", 76, 0, 255, 0, u"", tpFixed, 255, 0, C1, gnNone},
    {u"DSP_MENU_SINE", 77, 0, 255, 0, u"", tpFixed, 255, 0, C1, gnNone},
    {u"DSP_MENU_TLIM", 78, 0, 255, 0, u"", tpFixed, 255, 0, C1, gnNone},
    {u"DSP_MENU_ENHANCER", 79, 0, 255, 0, u"", tpFixed, 255, 0, C1, gnNone},
    {u"DSP_MENU_DGAIN", 80, 0, 255, 0, u"", tpFixed, 255, 0, C1, gnNone},
    {u"DSP_MENU_PDELAY", 81, 0, 255, 0, u"", tpFixed, 255, 0, C1, gnNone},
    {u"DSP_MENU_PDELAY2", 82, 0, 255, 0, u"", tpFixed, 255, 0, C1, gnNone},
    {u"DSP_MENU_PDELAY2", 83, 0, 255, 0, u"", tpFixed, 255, 0, C1, gnNone},
    {u"DSP_MENU_ECHO", 84, 0, 255, 0, u"", tpFixed, 255, 0, C1, gnNone},
    {u"DSP_MENU_REVERB", 85, 0, 255, 0, u"", tpFixed, 255, 0, C1, gnNone},
    {u"DSP_MENU_ALIEN", 86, 0, 255, 0, u"", tpFixed, 255, 0, C1, gnNone},
    {u"DSP_MENU_BITFIELD", 116, 0, 0xFFFFFFFF, 0, u"", tpFixed, 0, 0, C1, gnNone},
    {u"DSP_DEVICE_NR", 122, 0, 3, 255, u"All", tpFixed, 254, 0, R(DSPDeviceNr), gnNone},
    {u"Mixer", 93, 0, 3, 255, nullptr, tpMixer, 254, 2, C1, gnNone},
    {u"Timer", 33, 0, 5, 0, u"", tpFixed, 255, 0, R(TimerToByte), gnNone},
    {u"Mute Logic", 34, 0, 7, 255, u"(none)", tpFixed, 254, 2, C1, gnNone},
    {u"Mixer Timer Mode", 143, 0, 5, 7, u"(none)", tpFixed, 6, 0, C4, gnNone},
    {u"MIXER_MENU", 146, 0, 255, 0, u"", tpFixed, 255, 0, C1, gnNone},
    {u"MIXER_MENU_AMX", 147, 0, 255, 0, u"", tpFixed, 255, 0, C1, gnNone},
    {u"Combined Logic", 35, 0, 7, 255, u"(None)", tpFixed, 254, 2, C1, gnNone},
    {u"Combined Logic Number", 36, 0, 7, 255, u"(All)", tpFixed, 254, 0, C1, gnNone},
    {u"Color Code", 37, 1, 63, 0, u"(Off)", tpFixed, 255, 5, C1, gnColors},
    {u"Color Palette", 38, 0, 5, 255, u"(Don't Change)", tpFixed, 254, 4, C1, gnNone},
    {u"Font Type", 39, 1, 250, 0, u"(Default)", tpFixed, 255, 4, R(FontOptions), gnNone},
    {u"Talk Member", 25, 1, 254, 0, u"(None)", tpFixed, 255, 2, R(TalkMemberToByte), gnNone},
    {u"Clock Style", 148, 0, 0x007FFFFF, 0, u"(Default)", tpFixed, 0x00FFFFFF, 0, C4, gnNone},
    {u"Clock Date Style", 149, 0, 255, 0, u"", tpFixed, 255, 0, C1, gnNone},
    {u"Clock Format", 150, 0, 255, 0, u"", tpFixed, 255, 0, C1, gnNone},
    {u"TFT View Type", 27, 1, 255, 0, nullptr, tpTFTViewType, 511, 3, C1, gnNone},
    {u"TFT View Group", 28, 0, 255, 0, u"", tpFixed, 255, 0, R(ConvertTFTViewGroups), gnNone},
    {u"TFT View Group Preview", 29, 0, 255, 0, u"", tpFixed, 255, 0, R(ConvertTFTViewGroups), gnNone},
    {u"TFT Preview Type", 26, 0, 8, 0, u"", tpFixed, 254, 0, C1, gnNone},
    {u"TFT View", 30, 1, 254, 0, nullptr, tpView, 255, 4, R(ViewToWord), gnNone},
    {u"PPM Scale", 40, 0, 255, 0, u"", tpFixed, 255, 0, C1, gnNone},
    {u"PPM LU Scale", 41, 0, 255, 0, u"", tpFixed, 255, 0, C1, gnNone},
    {u"Needle meter Scale", 42, 0, 255, 0, u"", tpFixed, 255, 0, C1, gnNone},
    {u"PPM Source Select", 43, 0, 1, 0, u"", tpFixed, 255, 0, C1, gnNone},
    {u"PPM Ch Select", 44, 0, 1, 0, u"", tpFixed, 255, 0, C1, gnNone},
    {u"PPM LU Fct Main", 45, 0, 10, 0, u"", tpFixed, 255, 0, C1, gnNone},
    {u"PPM LU Fct Triangle", 46, 0, 10, 0, u"", tpFixed, 255, 0, C1, gnNone},
    {u"Display Fct", 47, 0, 255, 0, u"", tpFixed, 255, 0, C1, gnNone},
    {u"Button List Mode", 48, 0, 255, 0, u"", tpFixed, 255, 0, C1, gnNone},
    {u"Button List Control", 49, 0, 255, 0, u"", tpFixed, 254, 0, C1, gnNone},
    {u"TFT Elements", 50, 1, 65534, 0, nullptr, tpTFTControl, 65535, 3, C2, gnNone},
    {u"TFT Element Type", 31, 0, 255, 0, u"(None)", tpFixed, 255, 0, C2, gnNone},
    {u"TFT Font Size", 32, 0, 5, 0, u"(Default)", tpFixed, 255, 0, C1, gnNone},
    {u"TFT Keyboard Mode", 108, 0, 255, 0, u"", tpFixed, 255, 0, R(KbModeToByte), gnNone},
    {u"TFT Keyboard Layout", 109, 0, 255, 0, u"", tpFixed, 255, 0, C1, gnNone},
    {u"TFT Fader Knob Tap Mode", 110, 0, 255, 0, u"", tpFixed, 255, 0, C1, gnNone},
    {u"TFT Fader Scale Tap Mode", 111, 0, 255, 0, u"", tpFixed, 255, 0, C1, gnNone},
    {u"TallyMode", 151, 0, 255, 0, u"(None)", tpFixed, 255, 0, C1, gnNone},
    {u"Layer Select", 117, 0, 4, 0, u"", tpFixed, 255, 0, R(LayerSelect), gnNone},
    {u"PFADER_MODE", 120, 0, 3, 1, u"(On Access)", tpFixed, 255, 0, C1, gnNone},
    {u"PFADER_EXT_SUBMODE", 145, 0, 2, 0, u"", tpFixed, 255, 0, C1, gnNone},
    {u"VCA Fader Number", 123, 0, 7, 0, u"", tpFixed, 255, 0, R(ConvertVCAFaderNr), gnNone},
    {u"Switchable Inserts", 124, 0, 15, 255, u"(None)", tpFixed, 254, 4, C1, gnNone},
    {u"Flexible Key Position", 127, 0, 254, 65535, u"None", tpFixed, 65535, 0, C2, gnNone},
    {u"Flexible Key Sub Position", 128, 0, 9, 65534, u"None", tpFixed, 65533, 0, C2, gnNone},
    {u"Picture vertical position", 136, 0, 3, 0, u"", tpFixed, 255, 0, C1, gnNone},
    {u"Picture horizontal position", 137, 0, 3, 0, u"", tpFixed, 255, 0, C1, gnNone},
    {u"Text vertical position", 138, 0, 3, 0, u"", tpFixed, 255, 0, C1, gnNone},
    {u"Text horizontal position", 139, 0, 3, 0, u"", tpFixed, 255, 0, C1, gnNone},
    {u"Intension TFT Container Type", 112, 0, 2, 1, nullptr, tpTFTIntention, 255, 0, C1, gnNone},
    {u"Device TFT Container", 113, 0, 0xFFFFFFFE, 0, nullptr, tpTFTContainer, 0xFFFFFFFF, 0, C4, gnNone},
    {u"MUTE_GROUP", 114, 0, 7, 255, u"(None)", tpFixed, 254, 0, C1, gnNone},
    {u"MUTE_GROUPBITS", 115, 0, 7, 255, u"(None)", tpFixed, 254, 0, C4, gnNone},
    {u"Label ID", 126, 0, 100, 0, u"(None)", tpFixed, 65535, 0, C2, gnNone},
    {u"Remote Routing List Addr", 132, 1, 100, 0, u"(None)", tpFixed, 65535, 0, C2, gnNone},
    {u"RessourceFileType", 131, 1, 100, 0, u"(None)", tpFixed, 65535, 0, C2, gnNone},
    {u"FileItem", 130, 1, 65520, 0, u"(None)", tpFixed, 65534, 4, C2, gnNone},
    {u"FaderTFTSplit", 141, 1, 10, 4, u"", tpFixed, 255, 0, C1, gnNone},
    {u"ThirdPartyUnit", 140, 1, 65520, 0, u"(None)", tpFixed, 65534, 4, C2, gnNone},
    {u"RessourceFileType", 142, 1, 16, 0, u"(None)", tpFixed, 65535, 4, C2, gnNone},
    {u"CBCopyPaste1", 152, 0, 31, 0, u"", tpFixed, 65535, 0, C4, gnNone},
    {u"CBCopyPaste2", 153, 0, 31, 0, u"", tpFixed, 65535, 0, C4, gnNone},
    {u"Wizard Part Types", 133, 0, 0xFFFFFFFF, 0, u"(None)", tpFixed, 0, 0, C4, gnNone},
    {u"Wizard Fader Numbers", 134, 0, 0xFFFFFFFF, 0, u"(None)", tpFixed, 0, 0, C1, gnNone},
    {u"Wizard IMX CUMode", 144, 0, 65534, 0, u"", tpFixed, 65535, 0, C2, gnNone},
};
#undef R

const Bo_ns::IItemIDConverter* ConverterOf(int16_t Code) {
    switch (Code) {
    case C1:
        return &Bo_ns::ByteIDConverter();
    case C2:
        return &Bo_ns::WordIDConverter();
    case C4:
        return &Bo_ns::UIntIDConverter();
    default:
        return &OldDataConverter(static_cast<TOldDataRule>(Code));
    }
}

const Bo_ns::TGetObjectIDText* SharedText(TTextKind Kind) {
    static const TGetDeviceText Device;
    static const TGetMixerText Mixer;
    static const TGetPFaderText PFader;
    static const TGetTFTViewTypeText ViewType;
    static const TGetTFTIntentionText Intention;
    static const TGetTFTContainerText Container;
    static const TGetTFTControlText Control;
    static const TGetViewText View;
    switch (Kind) {
    case tpDevice:
        return &Device;
    case tpMixer:
        return &Mixer;
    case tpPFader:
        return &PFader;
    case tpTFTViewType:
        return &ViewType;
    case tpTFTIntention:
        return &Intention;
    case tpTFTContainer:
        return &Container;
    case tpTFTControl:
        return &Control;
    case tpView:
        return &View;
    default:
        return nullptr;
    }
}

Bo_ns::ICustomIDGenerator* GeneratorOf(TGenKind Kind) {
    static TSubscriberIDGen Subscribers;
    static TIDGenColors Colors(37, 63);
    switch (Kind) {
    case gnSubscriber:
        return &Subscribers;
    case gnColors:
        return &Colors;
    default:
        return nullptr;
    }
}

struct TSchemes {
    std::vector<std::unique_ptr<TObjectIDSchema>> Owned;
    std::vector<const TObjectIDSchema*> All;

    TSchemes() {
        Owned.reserve(std::size(SchemeRows));
        for (const TSchemeRow& Row : SchemeRows) {
            if (Row.TextKind == tpFixed)
                Owned.push_back(std::make_unique<TObjectIDSchema>(
                    Row.Name, static_cast<uint32_t>(Row.No), Row.Min, Row.Max, Row.Default, Row.Text, Row.Swap,
                    Row.AllocMode, ConverterOf(Row.Converter), GeneratorOf(Row.Generator)));
            else
                Owned.push_back(std::make_unique<TObjectIDSchema>(
                    Row.Name, static_cast<uint32_t>(Row.No), Row.Min, Row.Max, Row.Default, SharedText(Row.TextKind),
                    Row.Swap, Row.AllocMode, ConverterOf(Row.Converter), GeneratorOf(Row.Generator)));
            All.push_back(Owned.back().get());
        }
        // Every new object looks its scheme up by name: an index instead of comparing the names in turn.
        for (const TObjectIDSchema* Schema : All)
            ByName[Schema->Name].push_back(Schema);
    }

    // The schemes of each name, in the order of All.
    std::unordered_map<std::u16string_view, std::vector<const TObjectIDSchema*>> ByName;
};

const TSchemes& Schemes() {
    static const TSchemes Built;
    return Built;
}

const TObjectIDSchema* Find(const TSchemes& Set, std::u16string_view Name, int32_t No, int64_t MaxID) noexcept {
    const auto Named = Set.ByName.find(Name);
    if (Named == Set.ByName.end())
        return nullptr;
    for (const TObjectIDSchema* Schema : Named->second) {
        if (No >= 0 && Schema->SchemaID != static_cast<uint32_t>(No))
            continue;
        if (MaxID >= 0 && Schema->MaxID != static_cast<uint64_t>(MaxID))
            continue;
        return Schema;
    }
    return nullptr;
}

// The schemes exist from program start; the converters of older data learn theirs before any
// stream is read.
[[maybe_unused]] const bool SchemesBuilt = [] {
    const TSchemes& Set = Schemes();
    SetOldDataDefaultScheme(TOldDataRule::DefaultDimLevel, Find(Set, u"Dim level (Default)", -1, -1));
    SetOldDataDefaultScheme(TOldDataRule::ConvertFixedProc, Find(Set, u"Fixed Processing", -1, -1));
    return true;
}();

} // namespace

std::span<const TObjectIDSchema* const> GetNamedIDSchemes() {
    const TSchemes& Set = Schemes();
    return {Set.All.data(), Set.All.size()};
}

const TObjectIDSchema* FindNamedIDScheme(std::u16string_view Name, int32_t No, int64_t MaxID) noexcept {
    return Find(Schemes(), Name, No, MaxID);
}

const TObjectIDSchema* GetFileDBIDScheme() noexcept {
    static const TObjectIDSchema Scheme = [] {
        const TObjectIDSchema* FileItem = Find(Schemes(), u"FileItem", -1, -1);
        return TObjectIDSchema(u"FileDB", 129, 2, 4, 0, u"(None)", 0xFFFE, 0,
                               FileItem != nullptr ? FileItem->Converter : &Bo_ns::WordIDConverter(), nullptr);
    }();
    return &Scheme;
}

} // namespace Pxd_ns
