// The fuzz target of project objects: reads any bytes through ReadFromStream into a tree of project objects and into an
// object of an XML class, which must either take the data or stay exactly as they were, into a tree of audio
// objects, which must stay sound, into a device's chains, pools, inserts and overrides, which must stay writable, into
// an I/O unit, which must end in a code or take the data without a crash, into a console's logic, whose level
// detectors must keep as many sources as their formats name, into a console's fader channels, which keep six
// multichannel sources or none, into a console's audio section, which must stay writable, and into a control link,
// a mixer timer, an automix group and a snapshot logic, which must stay writable, and into a sum bus, a clean feed, a
// selector and a selector source list, which must stay writable too, and into an output function, a super output
// function and an output routing, which must stay writable and name their parts.
#include "Platform/Streams.h"
#include "VAQPXData/Audio/Layer.h"
#include "VAQPXData/Base/PXXMLObject.h"
#include "VAQPXData/Devices/AudioSection.h"
#include "VAQPXData/Devices/ControlLink.h"
#include "VAQPXData/Ids/LogicID.h"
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

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

std::vector<uint8_t> BytesOf(Pxd_ns::TPXObject& Root) {
    Platform::TMemoryStream Stream;
    Root.WriteToStream(&Stream, nullptr);
    const auto* Data = static_cast<const uint8_t*>(Stream.Memory());
    return std::vector<uint8_t>(Data, Data + Stream.Size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    const pxfuzz::TPXFuzzParts Parts;
    pxfuzz::TFuzzRoot Root; // goes before the parts
    Root.Fill();
    const std::vector<uint8_t> Before = BytesOf(Root);
    Platform::TMemoryStream Stream;
    if (Size > 0)
        Stream.Write(Data, static_cast<int64_t>(Size));
    const int16_t Code = Root.ReadFromStream(&Stream, nullptr);
    if (Code >= Bo_ns::bfrFirstError && BytesOf(Root) != Before) {
        std::fprintf(stderr, "a failed read (%d) changed the tree\n", Code);
        std::abort();
    }
    if ((Root.GetBlockFlags() & 0x140) != 0) {
        std::fprintf(stderr, "the copy flags stayed set\n");
        std::abort();
    }
    Pxd_ns::TPXXMLObject XML(nullptr, 1, u"TEST_A", false, 0);
    const std::vector<uint8_t> XMLBefore = BytesOf(XML);
    Stream.SetPosition(0);
    const int16_t XMLCode = XML.ReadFromStream(&Stream, nullptr);
    if (XMLCode >= Bo_ns::bfrFirstError && BytesOf(XML) != XMLBefore) {
        std::fprintf(stderr, "a failed read (%d) changed the XML object\n", XMLCode);
        std::abort();
    }
    // The audio objects take what they can and must stay sound.
    pxfuzz::RegisterPXAudioFuzzClasses();
    pxfuzz::TAudioFuzzRoot Audio;
    Stream.SetPosition(0);
    Audio.ReadFromStream(&Stream, nullptr);
    (void)BytesOf(Audio);
    // A device's chains, pools, inserts and overrides take what they can and stay writable.
    {
        pxfuzz::TAudioObjectFuzzDevice Device;
        Stream.SetPosition(0);
        Device.ReadFromStream(&Stream, nullptr);
        (void)BytesOf(Device);
    }
    {
        pxfuzz::TSnapshotFuzzRoot Snapshots;
        Stream.SetPosition(0);
        Snapshots.ReadFromStream(&Stream, nullptr);
        (void)BytesOf(Snapshots);
    }
    pxfuzz::StartIOUnitFuzz();
    {
        Pxd_ns::TIOUnit Unit(nullptr);
        Stream.SetPosition(0);
        (void)Unit.ReadFromStream(&Stream, nullptr);
    }
    // A console's logic: whatever it takes, every level detector's sources follow its format.
    {
        pxfuzz::TLogicFuzzConsole Console;
        Stream.SetPosition(0);
        (void)Console.ReadFromStream(&Stream, nullptr);
        if (!Console.SourcesFollowFormats()) {
            std::fprintf(stderr, "a level detector's sources do not follow its format\n");
            std::abort();
        }
    }
    // A console's fader channels: whatever they take, each holds six multichannel sources or none.
    {
        pxfuzz::TFaderChFuzzConsole Console;
        Stream.SetPosition(0);
        (void)Console.ReadFromStream(&Stream, nullptr);
        if (!Console.SourcesFollowMultiChannel()) {
            std::fprintf(stderr, "a fader channel's multichannel sources do not follow its flag\n");
            std::abort();
        }
        (void)BytesOf(Console);
    }
    // A console's audio section outside a device takes what it can and can be written again.
    {
        Pxd_ns::TAudio Section(nullptr, 8);
        Stream.SetPosition(0);
        (void)Section.ReadFromStream(&Stream, nullptr);
        Section.RepairPotsAfterLoad();
        Section.RemoveFaderLayersWithoutChannel();
        (void)BytesOf(Section);
    }
    // A control link with its conditions, a timer and an automix group take what they can.
    {
        Pxd_ns::TControlLink Link(nullptr);
        Stream.SetPosition(0);
        (void)Link.ReadFromStream(&Stream, nullptr);
        (void)BytesOf(Link);
        Pxd_ns::TMixerTimer Timer(nullptr);
        Stream.SetPosition(0);
        (void)Timer.ReadFromStream(&Stream, nullptr);
        (void)BytesOf(Timer);
        Pxd_ns::TAutomixGroup Group(nullptr);
        Stream.SetPosition(0);
        (void)Group.ReadFromStream(&Stream, nullptr);
        (void)BytesOf(Group);
        // A snapshot logic also answers whether it may name the source it read.
        Pxd_ns::TSnapshotLogic Snapshot(nullptr);
        Stream.SetPosition(0);
        (void)Snapshot.ReadFromStream(&Stream, nullptr);
        (void)Snapshot.CanReference(Snapshot.GetSource(), Snapshot.GetSource());
        (void)BytesOf(Snapshot);
    }
    // A sum bus, a clean feed, a selector and a source list take what they can and can be written again.
    {
        Pxd_ns::TSumBus Bus(nullptr);
        Pxd_ns::TCleanFeedBus Feed(nullptr);
        Pxd_ns::TSelector Selector(nullptr);
        Pxd_ns::TSelSourceList List(nullptr);
        for (Pxd_ns::TPXObject* Object :
             {static_cast<Pxd_ns::TPXObject*>(&Bus), static_cast<Pxd_ns::TPXObject*>(&Feed),
              static_cast<Pxd_ns::TPXObject*>(&Selector), static_cast<Pxd_ns::TPXObject*>(&List)}) {
            Stream.SetPosition(0);
            (void)Object->ReadFromStream(&Stream, nullptr);
            (void)BytesOf(*Object);
        }
        (void)Bus.GetDisplayName();
        (void)Feed.GetSourceLabel();
        (void)Selector.GetDisplayName();
    }
    // An output function, a super output function and an output routing take what they can, name their parts and can
    // be written again.
    {
        Pxd_ns::TOutputFct Function(nullptr);
        Pxd_ns::TSuperOutputFct Super(nullptr);
        Pxd_ns::TOutputRouting Routing(nullptr);
        for (Pxd_ns::TPXObject* Object :
             {static_cast<Pxd_ns::TPXObject*>(&Function), static_cast<Pxd_ns::TPXObject*>(&Super),
              static_cast<Pxd_ns::TPXObject*>(&Routing)}) {
            Stream.SetPosition(0);
            (void)Object->ReadFromStream(&Stream, nullptr);
            (void)BytesOf(*Object);
            (void)Object->GetDisplayName();
        }
        for (uint32_t Index = 0; Index < Function.Conditions().Size(); ++Index)
            if (auto* Condition = dynamic_cast<Pxd_ns::TOFCondition*>(Function.Conditions().GetByIndex(Index)))
                (void)Condition->GetDisplayName();
        for (uint32_t Input = 0; Input < Super.Inputs().Size(); ++Input)
            if (Pxd_ns::TSOFSources* Sources = Super.Inputs().InputAt(Input))
                for (uint32_t Index = 0; Index < Sources->Size(); ++Index)
                    if (Pxd_ns::TSOFSource* Source = Sources->SourceAt(Index)) {
                        (void)Source->GetDisplayName();
                        (void)Source->GetLevelText();
                    }
    }
    // A fader layer, a pot, a soft pot and a pot description take what they can, answer their texts and can be
    // written again.
    {
        Pxd_ns::TLayer Layer(nullptr);
        Pxd_ns::TPot Pot(nullptr);
        Pxd_ns::TSoftPot Soft(nullptr);
        Pxd_ns::TExtPotInfo Info(nullptr);
        for (Pxd_ns::TPXObject* Object :
             {static_cast<Pxd_ns::TPXObject*>(&Layer), static_cast<Pxd_ns::TPXObject*>(&Pot),
              static_cast<Pxd_ns::TPXObject*>(&Soft), static_cast<Pxd_ns::TPXObject*>(&Info)}) {
            Stream.SetPosition(0);
            (void)Object->ReadFromStream(&Stream, nullptr);
            (void)BytesOf(*Object);
        }
        (void)Layer.GetLabel();
        (void)Layer.CountDSPPlugins(10);
        (void)Pot.GetText(true);
        (void)Soft.GetLabel();
    }
    // A device's virtual keys take what they can; the collector finds every key it counts and the list stays writable.
    {
        pxfuzz::TKeysFuzzDevice Keys;
        Stream.SetPosition(0);
        (void)Keys.ReadFromStream(&Stream, nullptr);
        if (!Keys.CollectorAgrees()) {
            std::fprintf(stderr, "the key-carrier collector counts a key it does not find\n");
            std::abort();
        }
        (void)BytesOf(Keys);
    }
    // A mixer, a snapshot channel and a PGM routing rule take what they can; a rule read whole has its two deny
    // words.
    {
        Pxd_ns::TVirtualMixer Mixer(nullptr);
        Stream.SetPosition(0);
        (void)Mixer.ReadFromStream(&Stream, nullptr);
        (void)Mixer.GetSnapshotOptionWord();
        (void)Mixer.GetDisplayName();
        (void)BytesOf(Mixer);
        Pxd_ns::TMixerSnapshotChannel Channel(nullptr);
        Stream.SetPosition(0);
        (void)Channel.ReadFromStream(&Stream, nullptr);
        (void)Channel.HasOtherChannelID(3);
        (void)BytesOf(Channel);
        Pxd_ns::TPGMRoutingRule Rule(nullptr);
        Stream.SetPosition(0);
        if (Rule.ReadFromStream(&Stream, nullptr) < Bo_ns::bfrFirstError && Rule.GetDenyWordCount() < 2) {
            std::fprintf(stderr, "a PGM rule read with fewer than two deny words\n");
            std::abort();
        }
        (void)Rule.GetDenyMask();
        (void)BytesOf(Rule);
    }
    return 0;
}
