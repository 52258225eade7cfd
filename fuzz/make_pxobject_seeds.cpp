// Writes the seed inputs of the project-object fuzz target (the filled tree, an empty tree, a few broken ones, objects
// of XML classes, the audio objects, a device's chains, pools, inserts and overrides, I/O units with a child of every
// kind, a console's logic and its fader channels, a control link, a mixer timer, an automix group, a snapshot logic,
// a sum bus, a clean feed, a selector and a selector source list with entries, a virtual mixer with its children,
// a snapshot channel, a PGM routing rule, an output function, a super output function and an output routing) into
// a folder.
#include "Platform/Streams.h"
#include "VAQPXData/Audio/Layer.h"
#include "VAQPXData/Base/PXXMLObject.h"
#include "VAQPXData/Devices/AudioSection.h"
#include "VAQPXData/Devices/ControlLink.h"
#include "VAQPXData/IO/IOChannel.h"
#include "VAQPXData/Ids/AudioIDProvider.h"
#include "VAQPXData/Ids/AudioIDProviders.h"
#include "VAQPXData/Ids/LogicID.h"
#include "VAQPXData/Intf/AudioIntf.h"
#include "VAQPXData/Keys/Display.h"
#include "VAQPXData/Logic/SnapshotLogic.h"
#include "VAQPXData/Mixer/AutomixGroup.h"
#include "VAQPXData/Mixer/MixerSnapshot.h"
#include "VAQPXData/Mixer/MixerTimer.h"
#include "VAQPXData/Mixer/OutputFct.h"
#include "VAQPXData/Mixer/OutputRouting.h"
#include "VAQPXData/Mixer/PGMRoutingRule.h"
#include "VAQPXData/Mixer/Pot.h"
#include "VAQPXData/Mixer/SelSourceList.h"
#include "VAQPXData/Mixer/Selector.h"
#include "VAQPXData/Mixer/SumBus.h"
#include "VAQPXData/Mixer/SuperOutputFct.h"
#include "VAQPXData/Mixer/VirtualMixer.h"
#include "fuzz/FaderChFuzz.h"
#include "fuzz/IOUnitFuzz.h"
#include "fuzz/KeysFuzzTree.h"
#include "fuzz/LogicFuzz.h"
#include "fuzz/PXAudioFuzzTree.h"
#include "fuzz/PXAudioObjectFuzzTree.h"
#include "fuzz/PXFuzzTree.h"
#include "fuzz/PXSnapshotFuzzTree.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

std::vector<uint8_t> Write(Pxd_ns::TPXObject& Root) {
    Platform::TMemoryStream Stream;
    Root.WriteToStream(&Stream, nullptr);
    const auto* Data = static_cast<const uint8_t*>(Stream.Memory());
    return std::vector<uint8_t>(Data, Data + Stream.Size());
}

void Save(const std::filesystem::path& Folder, const char* Name, const std::vector<uint8_t>& Bytes) {
    std::ofstream Out(Folder / Name, std::ios::binary);
    Out.write(reinterpret_cast<const char*>(Bytes.data()), static_cast<std::streamsize>(Bytes.size()));
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const pxfuzz::TPXFuzzParts Parts;
    const std::filesystem::path Folder(argv[1]);
    std::filesystem::create_directories(Folder);
    pxfuzz::TFuzzRoot Filled;
    Filled.Fill();
    const std::vector<uint8_t> Valid = Write(Filled);
    Save(Folder, "valid-filled", Valid);
    pxfuzz::TFuzzRoot Empty;
    Save(Folder, "valid-empty", Write(Empty));
    Save(Folder, "bad-truncated", std::vector<uint8_t>(Valid.begin(), Valid.begin() + Valid.size() / 2));
    std::vector<uint8_t> Big = Valid;
    if (Big.size() > 8)
        Big[8] = 0x7F;
    Save(Folder, "bad-root-size", Big);
    std::vector<uint8_t> Flipped = Valid;
    for (size_t I = 12; I < Flipped.size(); I += 7)
        Flipped[I] ^= 0x5A;
    Save(Folder, "bad-flipped", Flipped);
    // Objects of the two classes of the XML-object tests and of a class no registry holds.
    const struct {
        const char* Name;
        const char16_t* Key;
    } XMLObjects[] = {{"xml-class-a", u"TEST_A"}, {"xml-class-b", u"TEST_B"}, {"xml-unknown", u"NO_SUCH_CLASS"}};
    for (const auto& Object : XMLObjects) {
        Pxd_ns::TPXXMLObject XML(nullptr, 1, Object.Key, false, Pxd_ns::TPXXMLObject::ClassKeyElemNameFlag);
        XML.GetOwnLabel().SetText(u"Object");
        Save(Folder, Object.Name, Write(XML));
    }
    // Plug-ins, channel defaults, a fader with layers and a downmix, and the same cut short.
    pxfuzz::RegisterPXAudioFuzzClasses();
    pxfuzz::TAudioFuzzRoot Audio;
    Audio.Fill();
    const std::vector<uint8_t> AudioBytes = Write(Audio);
    Save(Folder, "audio-objects", AudioBytes);
    Save(Folder, "audio-objects-truncated",
         std::vector<uint8_t>(AudioBytes.begin(), AudioBytes.begin() + AudioBytes.size() * 2 / 3));
    // A DSP frame, snapshot types, positions and combined logics, and the same cut short.
    {
        pxfuzz::TSnapshotFuzzRoot Snapshots;
        Snapshots.Fill();
        const std::vector<uint8_t> Bytes = Write(Snapshots);
        Save(Folder, "snapshot-objects", Bytes);
        Save(Folder, "snapshot-objects-truncated",
             std::vector<uint8_t>(Bytes.begin(), Bytes.begin() + Bytes.size() * 2 / 3));
    }
    // A device's chains, pools, switchable inserts and limit overrides, and the same cut short.
    {
        pxfuzz::TAudioObjectFuzzDevice Device;
        Device.Fill();
        const std::vector<uint8_t> Bytes = Write(Device);
        Save(Folder, "audio-chains-overrides", Bytes);
        Save(Folder, "audio-chains-overrides-truncated",
             std::vector<uint8_t>(Bytes.begin(), Bytes.begin() + Bytes.size() * 2 / 3));
    }
    // A console's audio section with balance pot ids, and the same cut short.
    {
        Pxd_ns::TAudio Section(nullptr, 8);
        for (uint32_t Index = 0; Index < 4; ++Index)
            Section.GetBalancePotProvider(Index).SetBase(static_cast<uint16_t>(0x40 + Index), false);
        const std::vector<uint8_t> Bytes = Write(Section);
        Save(Folder, "audio-section", Bytes);
        Save(Folder, "audio-section-truncated", std::vector<uint8_t>(Bytes.begin(), Bytes.begin() + Bytes.size() / 2));
    }
    // I/O units: one with a child of every kind, the same of a part the database does not know, and
    // the filled one cut short.
    pxfuzz::StartIOUnitFuzz();
    {
        Pxd_ns::TIOUnit Unit(nullptr);
        pxfuzz::FillIOUnit(Unit);
        const std::vector<uint8_t> Bytes = Write(Unit);
        Save(Folder, "iounit-filled", Bytes);
        Save(Folder, "iounit-truncated", std::vector<uint8_t>(Bytes.begin(), Bytes.begin() + Bytes.size() * 2 / 3));
        Unit.SetTypeIDRaw(4242);
        Save(Folder, "iounit-unknown-part", Write(Unit));
    }
    // A unit with audio channels (mono, stereo, 5.1 and an out-of-table format, words with every bit
    // set, a long label, an id outside the audio space) beside its GPIO ports.
    {
        Pxd_ns::TIOUnit Unit(nullptr);
        pxfuzz::FillIOUnit(Unit);
        for (uint32_t Index = 0; Index < 4; ++Index) {
            auto* Channel = dynamic_cast<Pxd_ns::TIOChannel*>(Unit.GetChannels()->Add(0xFFFFFFFF));
            if (Channel == nullptr)
                break;
            Pxd_ns::TAudioIDProviders* Providers = Channel->GetProviders();
            Providers->Add(0xFFFFFFFF);
            Pxd_ns::TAudioIDCreationInfo Info(1, Index, Pxd_ns::TIOChannel::SubChannelsOfFormat(Index), Index == 1,
                                              Index * 8, 0, 1);
            Providers->GetProviderAt(0)->AssignRange(Info, 1);
            Channel->SetID(Index == 3 ? 0x18000 : Index * 8, 0);
            Channel->GetOwnLabel().SetText(Index == 2 ? std::u16string(300, u'x') : std::u16string(u"Ch"));
            Channel->SetPropData(u"Headroom", Bo_ns::TVAQPropertyData(int32_t{-1}));
            Channel->SetPropData(u"AudioGroup", Bo_ns::TVAQPropertyData(int32_t{255}));
        }
        Save(Folder, "iounit-channels", Write(Unit));
    }
    // A unit with panel displays (lines with every layer bit, a mode of 255, a line count past the hardware's) and
    // fader encoders (number 0xFFFF), and the same cut short.
    {
        Pxd_ns::TIOUnit Unit(nullptr);
        pxfuzz::FillIOUnit(Unit);
        for (uint32_t Index = 0; Index < 2; ++Index) {
            auto* Display = dynamic_cast<Pxd_ns::TDisplay*>(Unit.GetDisplays()->Add(0xFFFFFFFF));
            if (Display == nullptr)
                break;
            Display->SetID(Index + 1, 0);
            Display->SetPropValue(u"DisplayMode", uint8_t{Index == 0 ? uint8_t{255} : uint8_t{2}});
            Display->GetLineList()->Resize(Index == 0 ? 3 : 40);
            if (auto* Line = dynamic_cast<Pxd_ns::TPXObject*>(Display->GetLineList()->GetByIndex(0))) {
                Line->SetPropValue(u"LineMode", uint8_t{7});
                Line->SetPropValue(u"LineParm", uint16_t{0xFFFF});
                Line->SetPropValue(u"LineLayer", 1u);
            }
        }
        for (uint32_t Index = 0; Index < 2; ++Index)
            if (auto* Encoder = dynamic_cast<Pxd_ns::TPXObject*>(Unit.GetFaderEncoders()->Add(0xFFFFFFFF))) {
                Encoder->SetID(Index == 0 ? 0xFFFF : 2, 0);
                if (Encoder->HasProperty(u"Number", false))
                    Encoder->SetPropValue(u"Number", 0xFFFFu);
            }
        const std::vector<uint8_t> Bytes = Write(Unit);
        Save(Folder, "iounit-panel", Bytes);
        Save(Folder, "iounit-panel-truncated", std::vector<uint8_t>(Bytes.begin(), Bytes.begin() + Bytes.size() / 2));
    }
    // A console's filled logic container, and the same cut short.
    {
        pxfuzz::TLogicFuzzConsole Console;
        Console.Fill();
        const std::vector<uint8_t> Bytes = Write(Console);
        Save(Folder, "logic-filled", Bytes);
        Save(Folder, "logic-truncated", std::vector<uint8_t>(Bytes.begin(), Bytes.begin() + Bytes.size() * 2 / 3));
    }
    // A control link with two conditions (one with a long host), a timer with every option bit, an automix group
    // and a snapshot logic, each also cut short.
    {
        Pxd_ns::TControlLink Link(nullptr);
        Link.SetLabel(u"Remote");
        Link.SetPropValue(u"LocalModuleID", uint32_t{0xFFFF});
        for (const char16_t* Host : {u"10.0.0.5", u"studio-b.example"})
            if (auto* Condition = dynamic_cast<Pxd_ns::TPXObject*>(Link.GetConditions()->Add(Bo_ns::InvalidIndex))) {
                Condition->SetPropValue(u"RemoteHost", UnicodeString(Host));
                Condition->SetPropValue(u"RemoteAddress", UnicodeString(u"192.168.1.30"));
            }
        Pxd_ns::TMixerTimer Timer(nullptr);
        Timer.SetPropValue(u"Options", uint32_t{0xFFFFFFFF});
        Pxd_ns::TAutomixGroup Group(nullptr);
        Group.SetLabel(u"Panel");
        Pxd_ns::TSnapshotLogic Snapshot(nullptr);
        Snapshot.SetLabel(u"Scene");
        if (Snapshot.GetSource() != nullptr)
            Snapshot.GetSource()->SetValue(0x40000021);
        const struct {
            const char* Name;
            Pxd_ns::TPXObject& Object;
        } Objects[] = {
            {"control-link", Link}, {"mixer-timer", Timer}, {"automix-group", Group}, {"snapshot-logic", Snapshot}};
        for (const auto& Entry : Objects) {
            const std::vector<uint8_t> Bytes = Write(Entry.Object);
            Save(Folder, Entry.Name, Bytes);
            Save(Folder, (std::string(Entry.Name) + "-truncated").c_str(),
                 std::vector<uint8_t>(Bytes.begin(), Bytes.begin() + Bytes.size() * 2 / 3));
        }
    }
    // A console with 250 filled fader channels, and the same cut short.
    {
        pxfuzz::TFaderChFuzzConsole Console;
        Console.Fill(250);
        const std::vector<uint8_t> Bytes = Write(Console);
        Save(Folder, "faderch-filled", Bytes);
        Save(Folder, "faderch-truncated", std::vector<uint8_t>(Bytes.begin(), Bytes.begin() + Bytes.size() / 3));
    }
    // A console's delays, clock logics and pot controls, and the same cut short.
    {
        pxfuzz::TLogicFuzzConsole Console;
        Console.FillTimed();
        const std::vector<uint8_t> Bytes = Write(Console);
        Save(Folder, "logic-timed", Bytes);
        Save(Folder, "logic-timed-truncated",
             std::vector<uint8_t>(Bytes.begin(), Bytes.begin() + Bytes.size() * 2 / 3));
    }
    // A sum bus, a clean feed, a selector with its signals and a source list with entries, each also cut short.
    {
        Pxd_ns::TSumBus Bus(nullptr);
        Bus.SetLabel(u"Aux");
        Bus.SetPropValue(u"Threshold", int32_t{-12});
        Bus.SetPropValue(u"LimiterOn", uint32_t{1});
        Bus.UpdateAudioIDProvider();
        Pxd_ns::TCleanFeedBus Feed(nullptr);
        Feed.SetLabel(u"N-1");
        Feed.UpdateAudioIDProvider();
        Pxd_ns::TSelector Selector(nullptr);
        Selector.SetLabel(u"Lines");
        Selector.InitProvidedIDs();
        Selector.GetLeftSource().SetValue(0x05000101);
        Pxd_ns::TSelSourceList List(nullptr);
        List.SetLabel(u"Sources");
        for (uint32_t Value : {0x05000101u, 0x05000203u})
            if (auto* Entry = dynamic_cast<Pxd_ns::TSelSource*>(List.GetEntries()->Add(Bo_ns::InvalidIndex))) {
                Entry->SetSelSourceValues(Value, Value + 1);
                Entry->SetLabel(u"Entry");
            }
        const struct {
            const char* Name;
            Pxd_ns::TPXObject& Object;
        } Objects[] = {{"sum-bus", Bus}, {"clean-feed", Feed}, {"selector", Selector}, {"selector-list", List}};
        for (const auto& Entry : Objects) {
            const std::vector<uint8_t> Bytes = Write(Entry.Object);
            Save(Folder, Entry.Name, Bytes);
            Save(Folder, (std::string(Entry.Name) + "-truncated").c_str(),
                 std::vector<uint8_t>(Bytes.begin(), Bytes.begin() + Bytes.size() * 2 / 3));
        }
    }
    // An output function with three conditions, a super output function with two inputs and an output routing, each
    // also cut short.
    {
        Pxd_ns::TOutputFct Function(nullptr);
        Function.SetLabel(u"PGM L");
        for (int8_t Level : {int8_t{-6}, int8_t{-101}})
            if (auto* Condition = dynamic_cast<Pxd_ns::TOFCondition*>(Function.Conditions().Add(Bo_ns::InvalidIndex)))
                Condition->SetPropValue<int8_t>(u"Level1", Level);
        Function.Conditions().RecalcIDs(0);
        Function.InitProvidedIDs();
        Pxd_ns::TSuperOutputFct Super(nullptr);
        Super.SetLabel(u"Mix");
        Super.Inputs().Resize(2);
        Super.Inputs().RecalcIDs(0);
        for (uint32_t Input = 0; Input < 2; ++Input)
            if (Pxd_ns::TSOFSources* Sources = Super.Inputs().InputAt(Input))
                Sources->EnsureOneSource();
        Super.InitProvidedIDs();
        Pxd_ns::TOutputRouting Routing(nullptr);
        Routing.SetPropValue<uint32_t>(u"MuteLogics", 3);
        const struct {
            const char* Name;
            Pxd_ns::TPXObject& Object;
        } Objects[] = {{"output-function", Function}, {"super-output-function", Super}, {"output-routing", Routing}};
        for (const auto& Entry : Objects) {
            const std::vector<uint8_t> Bytes = Write(Entry.Object);
            Save(Folder, Entry.Name, Bytes);
            Save(Folder, (std::string(Entry.Name) + "-truncated").c_str(),
                 std::vector<uint8_t>(Bytes.begin(), Bytes.begin() + Bytes.size() * 2 / 3));
        }
    }
    // A fader layer with plug-ins, a pot, a soft pot and the descriptions of a channel pot and a layer pot, each also
    // cut short.
    {
        Pxd_ns::TLayer Layer(nullptr);
        for (unsigned char Type : {10, 22, 250})
            Layer.AppendDSPPlugin(Vaqdspinfo_ns::TDSPPluginID(Type));
        Layer.InitLayer();
        Pxd_ns::TPot Pot(nullptr);
        Pot.SetLabel(u"Gain");
        Pxd_ns::TSoftPot Soft(nullptr);
        Soft.SetPropValue<uint32_t>(u"Store", 1);
        Pxd_ns::TExtPotInfo Channel(nullptr);
        Channel.SetPropValue<uint32_t>(u"Type", 3);
        Channel.SetPropValue<uint32_t>(u"ChannelID", 12);
        Pxd_ns::TExtPotInfo LayerPot(nullptr);
        LayerPot.SetPropValue<uint32_t>(u"Type", 25);
        LayerPot.SetPropValue<uint32_t>(u"LFaderID", 5);
        LayerPot.SetPropValue<uint32_t>(u"MixerID", 1);
        const struct {
            const char* Name;
            Pxd_ns::TPXObject& Object;
        } Objects[] = {{"fader-layer", Layer},
                       {"pot", Pot},
                       {"soft-pot", Soft},
                       {"pot-info-channel", Channel},
                       {"pot-info-layer", LayerPot}};
        for (const auto& Entry : Objects) {
            const std::vector<uint8_t> Bytes = Write(Entry.Object);
            Save(Folder, Entry.Name, Bytes);
            Save(Folder, (std::string(Entry.Name) + "-truncated").c_str(),
                 std::vector<uint8_t>(Bytes.begin(), Bytes.begin() + Bytes.size() * 2 / 3));
        }
    }
    // A device with virtual keys, and the same cut short.
    {
        pxfuzz::TKeysFuzzDevice Keys;
        Keys.Fill();
        const std::vector<uint8_t> Bytes = Write(Keys);
        Save(Folder, "virtual-keys", Bytes);
        Save(Folder, "virtual-keys-truncated", std::vector<uint8_t>(Bytes.begin(), Bytes.begin() + Bytes.size() / 2));
    }
    // A mixer with an element in each of its children, a snapshot channel and a PGM routing rule, each also cut short.
    {
        Pxd_ns::TVirtualMixer Mixer(nullptr);
        Mixer.SetLabel(u"Main");
        Mixer.SetPropValue(u"FaderSpeed", uint8_t{7});
        Mixer.SetPropValue(u"ssopChParamMixer", uint8_t{1});
        Mixer.UpdateMixerResources();
        for (Bo_ns::IBOBaseVector* List : {Mixer.GetTimers(), Mixer.GetPGMRoutingRules(), Mixer.GetCombinedLogics(),
                                           Mixer.GetAutomixGroups(), Mixer.GetSnapshotLogics()})
            List->Add(Bo_ns::InvalidIndex);
        if (auto* Default = dynamic_cast<Pxd_ns::IDSPPlugin*>(Mixer.GetChannelDefaults()->Add(Bo_ns::InvalidIndex)))
            Default->SetPluginType(10, 1);
        if (auto* Rule = dynamic_cast<Pxd_ns::TPGMRoutingRule*>(Mixer.GetPGMRoutingRules()->GetByIndex(0)))
            Rule->SetDenyMask(0x0000000300000001ull);
        Pxd_ns::TMixerSnapshotChannel Channel(nullptr);
        Channel.ResizeChannelIDs(4);
        Channel.SetChannelID(2, 17);
        Pxd_ns::TPGMRoutingRule Rule(nullptr);
        Rule.SetLabel(u"No PGM 2");
        Rule.SetDenyMask(0x8000000200000004ull);
        const struct {
            const char* Name;
            Pxd_ns::TPXObject& Object;
        } Objects[] = {{"virtual-mixer", Mixer}, {"snapshot-channel", Channel}, {"pgm-rule", Rule}};
        for (const auto& Entry : Objects) {
            const std::vector<uint8_t> Bytes = Write(Entry.Object);
            Save(Folder, Entry.Name, Bytes);
            Save(Folder, (std::string(Entry.Name) + "-truncated").c_str(),
                 std::vector<uint8_t>(Bytes.begin(), Bytes.begin() + Bytes.size() * 2 / 3));
        }
    }
    return 0;
}
