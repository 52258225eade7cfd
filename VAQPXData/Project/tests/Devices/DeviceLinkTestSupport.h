// The setting of the device-link and audio-id text tests: a MADI unit whose two modes list 32 and 28 channels per
// direction, an Interlink unit with modes of 8 and 4 channels, a plain card, two consoles of one project whose units
// are real I/O units, and the project's list of links.
#pragma once

#include "VAQPXData/Project/tests/IO/IOUnitAudioTestSupport.h"

#include "VAQPXData/Devices/DeviceLinks.h"

#include <map>
#include <string>

namespace devicelinktest {

using namespace iounitaudiotest;

inline constexpr uint32_t LinkMadiType = 5201;
inline constexpr uint32_t LinkInterlinkType = 5202;
// A card with inputs of a plain I/O type and stream-sender outputs (I/O type 37).
inline constexpr uint32_t LinkStreamType = 5203;

// Channel records of one signal: Count channels of the I/O type, named by the prefix.
inline std::string LinkChannelRecords(const char* Prefix, int Count, int IOType) {
    std::string Text;
    for (int Index = 0; Index < Count; ++Index)
        Text += "<CHANNEL Name=\"" + std::string(Prefix) + std::to_string(Index + 1) + "\" Offset=\"" +
                std::to_string(Index) + "\" Range=\"1\" Type=\"" + std::to_string(IOType) +
                "\" Format=\"$Mono\" Assoc=\"1\"/>";
    return Text;
}

// A part with two modes (blocks 1 and 2) whose unit I/O signals (the same two in both modes, so that a mode switch
// keeps the channels both list) hold Wide and Narrow channels per direction.
inline std::string LinkPart(uint32_t Type, const char* Name, int Wide, int Narrow, int InType, int OutType) {
    auto Block = [&](int ID, int Count) {
        return "<FUNCTIONBLOCK ID=\"" + std::to_string(ID) + "\" NAME=\"B" + std::to_string(ID) +
               "\"><SIGNAL SignalID=\"" + std::string("1") + "\" Type=\"$UnitIO\" Output=\"$Input\">" +
               LinkChannelRecords("In ", Count, InType) + "</SIGNAL><SIGNAL SignalID=\"" + std::string("2") +
               "\" Type=\"$UnitIO\" Output=\"$Output\">" + LinkChannelRecords("Out ", Count, OutType) +
               "</SIGNAL></FUNCTIONBLOCK>";
    };
    return "<PART typeid=\"" + std::to_string(Type) + "\" name=\"" + Name + "\" defaultlabel=\"" + Name +
           "\" class=\"$IOCard\"><DEFAULTMODE> 0 </DEFAULTMODE>"
           "<PARTMODE ID=\"0\" NAME=\"Wide\" ACTIVEFCTBLOCKS=\"1\"/><PARTMODE ID=\"1\" NAME=\"Narrow\" "
           "ACTIVEFCTBLOCKS=\"2\"/>" +
           Block(1, Wide) + Block(2, Narrow) + "</PART>";
}

inline std::string LinkParts() {
    return "<HARDWARE><DEFINES><DEFINE type=\"PartType\" Name=\"LinkMadi\" Value=\"5201\"/>"
           "<DEFINE type=\"PartType\" Name=\"LinkIlk\" Value=\"5202\"/>"
           "<DEFINE type=\"PartType\" Name=\"LinkStx\" Value=\"5203\"/>"
           "<DEFINE type=\"IOType\" Name=\"MadiOut\" Value=\"13\"/><DEFINE type=\"IOType\" Name=\"MadiPort\" "
           "Value=\"14\"/><DEFINE type=\"IOType\" Name=\"IlkIn\" "
           "Value=\"15\"/><DEFINE type=\"IOType\" Name=\"IlkOut\" Value=\"16\"/></DEFINES><RELATIONS><RELATION "
           "key=\"DEVICELINK_PARTTYPES\" terms=\"5201, 5202\"/>"
           "<RELATION key=\"AUDIO_NETWORK_PARTS\" terms=\"5202\"/></RELATIONS>"
           "<STRINGLIST NAME=\"English\"><STRING NAME=\"STR_UNASSIGNED\">(not assigned)</STRING></STRINGLIST>"
           "<PARTLIST>" +
           LinkPart(LinkMadiType, "MADI", 32, 28, 14, 13) + LinkPart(LinkInterlinkType, "ILK", 8, 4, 15, 16) +
           LinkPart(LinkStreamType, "STX", 2, 1, 3, 37) + "</PARTLIST></HARDWARE>";
}

// The whole test hardware of the links: the I/O parts the link parts build on, the link parts, and the extra file
// when one is given.
inline vaqtest::THWDefinitions LinkDefinitions(const std::string& Extra = {}) {
    vaqtest::THWDefinitions Files = {
        {"master.xml", "<HARDWARE><INFO Version=\"0x0A020000\"/><include>io.xml</include>"
                       "<include>iochan.xml</include><include>iounitaudio.xml</include>"
                       "<include>links.xml</include>" +
                           std::string(Extra.empty() ? "" : "<include>extra.xml</include>") + "</HARDWARE>"},
        {"io.xml", iotest::IOParts},
        {"iochan.xml", ChannelParts},
        {"iounitaudio.xml", AudioParts},
        {"links.xml", LinkParts()}};
    if (!Extra.empty())
        Files["extra.xml"] = Extra;
    return Files;
}

// The object written through the filter (no stream header) and read back into another.
template <class TFilter>
std::vector<uint8_t> LinkWrite(IBlockObject& Object, uint32_t Flags = 0) {
    Platform::TMemoryStream Stream;
    TFilter Filter(&Stream, bffNoStreamHeader | bffNoJobs | Flags, nullptr);
    EXPECT_LT(Filter.Write(u"BO", &Object), bfrFirstError);
    const auto* Data = static_cast<const uint8_t*>(Stream.Memory());
    return std::vector<uint8_t>(Data, Data + Stream.Size());
}

template <class TFilter>
int16_t LinkRead(IBlockObject& Object, const std::vector<uint8_t>& Bytes, uint32_t Flags = 0) {
    Platform::TMemoryStream Stream;
    if (!Bytes.empty())
        Stream.Write(Bytes.data(), static_cast<int64_t>(Bytes.size()));
    Stream.SetPosition(0);
    TFilter Filter(&Stream, bffNoStreamHeader | bffNoJobs | Flags, nullptr);
    return Filter.Read(u"BO", &Object, false);
}

// A console whose id is its block id.
class TLinkDevice : public TAudioDevice {
public:
    TLinkDevice(IBlockObject* Parent, uint32_t ID) : TAudioDevice(Parent) { SetID(ID, 0); }
    uint8_t GetDeviceID() override { return static_cast<uint8_t>(GetID()); }
    UnicodeString GetName() override { return Name; }
    int32_t GetDeviceKind() override { return Kind; }
    uint32_t GetVirtualMixerCount() override { return MixerCount; }
    UnicodeString Name = u"Dev";
    int32_t Kind = 7;
    uint32_t MixerCount = 0;
};

class TLinkProject : public TAudioTestProject {
public:
    IBaseDevice* GetDeviceByID(uint32_t ID) override {
        auto Found = Devices.find(ID);
        return Found != Devices.end() ? Found->second : nullptr;
    }
    std::map<uint32_t, IBaseDevice*> Devices;
};

class DeviceLinkTest : public IOUnitAudioTest {
protected:
    void SetUp() override {
        IOUnitAudioTest::SetUp();
        delete Device;
        Device = nullptr;
        Project.reset();
        Hardware.reset();
        Hardware = std::make_unique<vaqtest::THWDBSandbox>();
        ASSERT_TRUE(Hardware->Import(LinkDefinitions()));
        SetHWDBPort(GetProcessHWDBPort());
        Project = std::make_unique<TLinkProject>();
        auto* Near = new TLinkDevice(Project.get(), 1);
        Near->Name = u"Truck";
        Device = Near;
        Far = new TLinkDevice(Project.get(), 2);
        Far->Name = u"Studio";
        LinkProj().Devices = {{1, Near}, {2, Far}};
        Links = std::make_unique<TDeviceLinks>(Project.get());
    }
    void TearDown() override {
        Prepared.clear();
        Links.reset();
        delete Far;
        Far = nullptr;
        IOUnitAudioTest::TearDown();
    }
    TLinkProject& LinkProj() { return static_cast<TLinkProject&>(*Project); }

    // The mode bits of the part's mode with the id.
    static uint32_t ModeBitsOf(uint32_t Part, uint32_t ModeID) {
        std::vector<TPXPartMode> Modes;
        GetHWDBPort()->ListPartModes(Part, Modes);
        for (const TPXPartMode& Mode : Modes)
            if (Mode.ID == ModeID)
                return Mode.ActiveFctBlockBits;
        return 0;
    }
    // A unit of the part in the mode (0 wide, 1 narrow) with its channels built.
    static TIOUnit* AddLinkUnit(TAudioDevice& Owner, uint32_t ID, uint32_t Part, uint32_t ModeID) {
        TIOUnit* Unit = Owner.AddUnit(ID, Part);
        Unit->SetModeBitsRaw(ModeBitsOf(Part, ModeID));
        Unit->InitAudio(Unit->GetPartInfo(), 0, 0);
        return Unit;
    }
    static TIOChannel* Nth(TIOUnit* Unit, uint32_t Index, bool Output) {
        const uint32_t Filter = Output ? TDeviceLinks::OutputsFilter : TDeviceLinks::InputsFilter;
        if (Index >= Unit->BuildChannelList(Filter))
            return nullptr;
        return dynamic_cast<TIOChannel*>(Unit->GetChannels()->GetByIndex(Unit->GetChannelListEntry(Index, Filter)));
    }
    static TAudioID* FirstID(TIOChannel* Channel) {
        return Channel != nullptr ? dynamic_cast<TAudioID*>(Channel->GetAudioID(0)) : nullptr;
    }
    // A prepared link (not in the list) from the unit's output port to the other's input port.
    TDeviceLink* Prepare(TIOUnit* From, TIOUnit* To, int32_t Type) {
        auto* Link = new TDeviceLink(Links.get());
        Prepared.emplace_back(Link);
        if (From != nullptr)
            Link->GetSource().SetValue(FirstID(Nth(From, 0, true))->GetValue());
        if (To != nullptr)
            Link->GetTarget().SetValue(FirstID(Nth(To, 0, false))->GetValue());
        Link->SetLinkType(Type);
        return Link;
    }

    TLinkDevice* Far = nullptr;
    std::unique_ptr<TDeviceLinks> Links;
    std::vector<std::unique_ptr<TDeviceLink>> Prepared;
};

} // namespace devicelinktest
