// Tests of the unit I/O lists on the recording printer with test hardware definitions: the selection and order of the
// units and its log line, the captions, the cells and row colours of the audio, MADI, GPIO and network tables, and
// outsized or broken hardware and project data.
#include "Components/Controls/Core/Printers/VAQRecordingPrinter.h"
#include "HWDB/Core/HWUnitPortManager.h"
#include "Plexor/Printout/Printout.h"
#include "Plexor/Printout/UnitIOLists.h"
#include "Plexor/Printout/tests/PrintTestSupport.h"
#include "TestSupport/HWDBFixture.h"
#include "TestSupport/LogCapture.h"
#include "TestSupport/PXTestDoubles.h"
#include "VAQData/Values/BVarString2.h"
#include "VAQPXData/Base/PXObjectVec.h"
#include "VAQPXData/Project/PXHWDBPort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace unitiolisttests {

namespace {

UnicodeString Num(int64_t N) {
    return UnicodeString::FromUtf8(std::to_string(N));
}

using namespace pxtest;
using Plexor_ns::TPrintout;
using Plexor_ns::TPrintoutDef;
using Vaqprint_ns::TPrintCall;
using Vaqprint_ns::TPrintCallKind;
using Vaqprint_ns::TVAQRecordingPrinter;

// Part types 11-15, I/O types (Mic 1, AesEbu 3, Odd 5 without option list), the option texts and the lists.
std::string Definitions(const std::string& Extra = {}) {
    return "<HARDWARE><DEFINES>"
           "<DEFINE type=\"PartType\" Name=\"TA\" Value=\"11\"/><DEFINE type=\"PartType\" Name=\"TB\" Value=\"12\"/>"
           "<DEFINE type=\"PartType\" Name=\"TC\" Value=\"13\"/><DEFINE type=\"PartType\" Name=\"TD\" Value=\"14\"/>"
           "<DEFINE type=\"PartType\" Name=\"TE\" Value=\"15\"/>"
           "<DEFINE type=\"IOType\" Name=\"Mic\" Value=\"1\"/><DEFINE type=\"IOType\" Name=\"AesEbu\" Value=\"3\"/>"
           "<DEFINE type=\"IOType\" Name=\"Odd\" Value=\"5\"/>"
           "<DEFINE type=\"IOP_SRC\" Name=\"Off\" Value=\"0\"/><DEFINE type=\"IOP_SRC\" Name=\"On\" Value=\"1\"/>"
           "<DEFINE type=\"IOP_Dither\" Name=\"Dither20\" Value=\"2\"/>"
           "<DEFINE type=\"IOP_OM\" Name=\"Consumer\" Value=\"1\"/>"
           "</DEFINES><RELATIONS>"
           "<RELATION key=\"PRINT_UNITS_AUDIO\" namespace=\"PartType\" terms=\"TA, TB, TC, TE\"/>"
           "<RELATION key=\"PRINT_UNITS_MADI\" namespace=\"PartType\" terms=\"TA\"/>"
           "<RELATION key=\"PRINT_UNITS_GPIO\" namespace=\"PartType\" terms=\"TA\"/>"
           "<RELATION key=\"PRINT_UNITS_NETWORK\" namespace=\"PartType\" terms=\"TA\"/>"
           "<RELATION key=\"PRINT_UNITS_PINS\" namespace=\"PartType\" terms=\"TZ, 99999\"/>"
           "<RELATION key=\"SortIOPrint\" namespace=\"PartType\" terms=\"TD, TB, TE, TA\"/>"
           "<RELATION key=\"AesEbu\" namespace=\"IO_OPTIONS\" "
           "terms=\"IOP_SRC, IOP_DITHER, IOP_DIGIOUTMODE, IOP_MUTELOGIC\"/>"
           "<RELATION key=\"Mic\" namespace=\"IO_OPTIONS\" terms=\"IOP_MUTELOGIC\"/>" +
           Extra +
           "</RELATIONS><STRINGLIST NAME=\"English\"><STRING NAME=\"ON\">On</STRING>"
           "<STRING NAME=\"DITHER20\">20 bit</STRING></STRINGLIST></HARDWARE>";
}

class TProvider : public IAudioIDProvider {
public:
    explicit TProvider(uint32_t Addr) : Addr(Addr) {}
    bool IsSecondProvider() override { return false; }
    UnicodeString GetProviderText() override { return {}; }
    uint32_t GetAddrRecord() override { return Addr; }
    uint32_t Addr;
};

// A channel: hardware label, I/O type, mute logics, its first provider and the properties the tables read.
class TChannel : public TPXObject, public IPXChannel, public ISignalProvidingObject {
public:
    TChannel(IBlockObject* Parent, UnicodeString HWLabel, int32_t IOType, uint32_t Addr = 0)
        : TPXObject(Parent, 0, false, 0), HW(std::move(HWLabel)), Type(IOType), Provider(Addr) {
        TVAQPropertyInfoTypesEx Props[] = {
            PropObject(u"Label", &GetOwnLabel()),
            PropObject(u"Format", &Format),
            PropObject(u"Source", &Source),
            PropMember(u"Headroom", Headroom, ttypUInt8),
            PropMember(u"SRC", SRC, ttypUInt8),
            PropMember(u"Dither", Dither, ttypUInt8),
            PropMember(u"OutputMode", Mode, ttypUInt8),
        };
        AddProperties(Props);
    }
    int32_t GetIOType() override { return Type; }
    UnicodeString GetHWLabelText() override { return HW; }
    UnicodeString GetLabelText() override { return HW; }
    uint32_t HasMuteLogic() override { return Mutes; }
    uint32_t GetAudioIDProviderCount() override { return 1; }
    IAudioIDProvider* GetAudioIDProviderAt(uint32_t Index) override { return Index == 0 ? &Provider : nullptr; }
    UnicodeString HW;
    int32_t Type;
    TProvider Provider;
    Bo_ns::TBVarString2 Format{this};
    Bo_ns::TBVarString2 Source{this};
    uint8_t Headroom = 0, SRC = 0, Dither = 0, Mode = 0;
    uint32_t Mutes = 0;
};

// A GPI or GPO; "Source" only when asked for.
class TLogic : public TPXObject, public IIOLogic {
public:
    TLogic(UnicodeString HWLabel, bool WithSource) : TPXObject(nullptr, 0, false, 0), HW(std::move(HWLabel)) {
        TVAQPropertyInfoTypesEx Props[] = {PropObject(u"Label", &GetOwnLabel()), PropObject(u"Source", &Source)};
        AddProperties(Props, WithSource ? 2 : 1, Bo_ns::FixedPropGroup);
    }
    IPXObject* AsPXObject() override { return this; }
    Hwinfo_ns::IHWInfo* GetHWLogicInfo() override { return nullptr; }
    UnicodeString GetLabelText() override { return HW; }
    UnicodeString HW;
    Bo_ns::TBVarString2 Source{this};
};

// A port connection: its block id is the local port.
class TConnect : public TPXObject, public IIOUnitPortConnect {
public:
    explicit TConnect(uint32_t Port) : TPXObject(nullptr, Port, false, 0) {}
    IPXObject* AsPXObject() override { return this; }
    uint16_t GetRemoteUnitID() override { return 0; }
    TUnitItemAddr GetRemoteAddress() override { return {}; }
    void SetConnection(uint16_t, uint16_t, uint16_t) override {}
};

class TUnit : public TPXObject, public IIOUnit, public printtest::TPortManagerStub {
public:
    TUnit(IBlockObject* Parent, uint32_t ID, int32_t PartType, const UnicodeString& Name)
        : TPXObject(Parent, ID, false, 0),
          TPortManagerStub(PartType),
          Connections(&TCat::ClassID, this, 5, u"C", 0),
          GPIs(&TCat::ClassID, this, 6, u"I", 0),
          GPOs(&TCat::ClassID, this, 7, u"O", 0) {
        TVAQPropertyInfoTypesEx Props[] = {PropObject(u"Label", &GetOwnLabel()),
                                           PropMember(u"LocationID", Location, ttypUInt16)};
        AddProperties(Props);
        SetLabel(Name);
    }
    ~TUnit() override {
        for (TChannel* Channel : Channels)
            delete Channel;
    }
    UnicodeString GetName() override { return GetLabel(); }
    // IIOUnit
    uint32_t GetUnitBlockID() override { return GetID(); }
    uint32_t GetPartNumber() override { return uint32_t(Type); }
    uint32_t GetPartMode() override { return 0; }
    bool IsInitialising() override { return false; }
    IPXObject* GetUnitPXObject() override { return this; }
    Hwinfo_ns::IUnitPortManager* GetUnitPortManager() override { return this; }
    IIOUnit* GetParentUnit() override { return Parent; }
    IPXChannel* GetFilteredChannel(uint32_t Index, uint32_t Filter) override {
        EXPECT_EQ(Filter, 0x0Cu);
        if (Index < Channels.size())
            return Channels[Index];
        return Index < Repeat ? Channels.back() : nullptr;
    }
    UnicodeString GetLevelAdjustText(IPXChannel* Channel, bool Headroom) override {
        return static_cast<TChannel*>(Channel)->HW + (Headroom ? u" with" : u" without");
    }
    Bo_ns::IBOBaseVector* GetPortConnections() override { return &Connections; }
    Bo_ns::IBOBaseVector* GetGPIs() override { return &GPIs; }
    Bo_ns::IBOBaseVector* GetGPOs() override { return &GPOs; }
    UnicodeString GetPortName(uint16_t Port) override { return u"P" + Num(Port); }
    IIOUnit* GetConnectedUnit(uint16_t Port) override {
        auto Found = Wires.find(Port);
        return Found != Wires.end() ? Found->second : nullptr;
    }
    IBlockObject* GetBlockObjectPart() override { return this; }

    TChannel& AddChannel(const UnicodeString& HWLabel, int32_t IOType, uint32_t Addr = 0) {
        Channels.push_back(new TChannel(nullptr, HWLabel, IOType, Addr));
        return *Channels.back();
    }
    void AddLogic(bool Output, const UnicodeString& HWLabel, const UnicodeString& Label, bool WithSource) {
        auto* Logic = new TLogic(HWLabel, WithSource);
        Logic->SetLabel(Label);
        Logic->Source.SetText(u"src " + HWLabel);
        (Output ? GPOs : GPIs).InsertElem(Bo_ns::InvalidIndex, static_cast<TPXObject*>(Logic), true);
    }
    void AddConnection(uint16_t Port, IIOUnit* To) {
        Connections.InsertElem(Bo_ns::InvalidIndex, static_cast<TPXObject*>(new TConnect(Port)), true);
        if (To != nullptr)
            Wires[Port] = To;
    }
    uint16_t Location = 0;
    // Up to this many channels, the last one stands for those beyond the list.
    uint32_t Repeat = 0;
    IIOUnit* Parent = nullptr;
    std::vector<TChannel*> Channels;
    TPXObjectVec Connections, GPIs, GPOs;
    std::map<uint16_t, IIOUnit*> Wires;
};

// A printer that keeps the cell texts of its first two pages and counts the rest: big printouts stay quick.
class TCountingPrinter : public Vaqprint_ns::IVAQPrinter, public Vaqprint_ns::IVAQPrintCanvas {
public:
    struct TText {
        std::u16string Text;
        int32_t Right;
    };
    std::vector<size_t> Cells; // TextRect calls per page
    std::vector<std::vector<TText>> Kept;
    bool Open = false;
    int32_t Jobs = 0;
    UnicodeString Title() const override { return FTitle; }
    void SetTitle(const UnicodeString& Title) override { FTitle = Title; }
    Vaqprint_ns::TPrintOrientation Orientation() const override { return Vaqprint_ns::TPrintOrientation::Portrait; }
    bool CanSetOrientation() const override { return false; }
    void SetOrientation(Vaqprint_ns::TPrintOrientation) override {}
    void BeginDoc() override {
        Open = true;
        ++Jobs;
        NewPage();
    }
    void EndDoc() override { Open = false; }
    void NewPage() override {
        Cells.push_back(0);
        if (Kept.size() < 2)
            Kept.emplace_back();
    }
    void Abort() override { Open = false; }
    bool Printing() const override { return Open; }
    int32_t PageWidth() const override { return Metrics().HorzRes; }
    int32_t PageHeight() const override { return Metrics().VertRes; }
    Vaqprint_ns::TPrinterMetrics Metrics() const override { return Vaqprint_ns::A4Metrics600(); }
    int32_t Copies() const override { return 1; }
    void SetCopies(int32_t) override {}
    bool Collate() const override { return false; }
    void SetCollate(bool) override {}
    Vaqprint_ns::IVAQPrintCanvas& Canvas() override { return *this; }
    void SetPen(Platform::TColor, int32_t) override {}
    void SetBrush(Platform::TColor, bool) override {}
    void SetFont(const Vaqprint_ns::TPrintFont& Font) override { FFont = Font; }
    Vaqprint_ns::TPrintFont Font() const override { return FFont; }
    void SetBackgroundMode(Vaqprint_ns::TBackgroundMode) override {}
    void Rectangle(int32_t, int32_t, int32_t, int32_t) override {}
    void MoveTo(int32_t, int32_t) override {}
    void LineTo(int32_t, int32_t) override {}
    void TextOut(int32_t, int32_t, const UnicodeString&) override {}
    void TextRect(const Platform::TRect& Clip, int32_t, int32_t, const UnicodeString& Text) override {
        ++Cells.back();
        if (Cells.size() <= 2)
            Kept[Cells.size() - 1].push_back({Text, Clip.right});
    }
    Platform::TPoint TextExtent(const UnicodeString&) override { return {}; }
    bool StretchImage(const Platform::TBitmap&, const Platform::TRect&, const Platform::TRect&) override {
        return false;
    }
    void FrameRectF(float, float, float, float) override {}
    void HandOff(std::u16string_view, const std::function<void(void*)>&) override {}

private:
    UnicodeString FTitle;
    Vaqprint_ns::TPrintFont FFont;
};

class TUnitDevice : public TFakeDevice {
public:
    using TFakeDevice::TFakeDevice;
    uint32_t GetIOUnitCount() override { return uint32_t(Units.size()); }
    IIOUnit* GetIOUnitAt(uint32_t Index) override { return Index < Units.size() ? Units[Index] : nullptr; }
    std::vector<IIOUnit*> Units;
};

// The printout entry of a list kind as the print dialog hands it over.
TPrintoutDef Entry(int32_t Kind) {
    const TPrintoutDef* Core = Plexor_ns::PrintoutList().Children[0].Children;
    for (int32_t Index = 0; Index < 6; ++Index)
        if (Core[Index].Kind == Kind)
            return Core[Index];
    return {};
}

std::vector<TPrintCall> Of(const std::vector<TPrintCall>& Page, TPrintCallKind Kind) {
    std::vector<TPrintCall> Found;
    for (const TPrintCall& Call : Page)
        if (Call.Kind == Kind)
            Found.push_back(Call);
    return Found;
}

// The table's texts of a page (cells and captions: the TextRect calls), row by row from the caption on.
std::vector<std::u16string> Cells(const std::vector<TPrintCall>& Page) {
    std::vector<std::u16string> Found;
    for (const TPrintCall& Call : Of(Page, TPrintCallKind::TextRect))
        Found.push_back(Call.Text);
    return Found;
}

class UnitIOLists : public PXTest {
protected:
    void SetUp() override {
        PXTest::SetUp();
        Hwinfo_ns::RegisterHWInfoTypes();
        Plexor_ns::RegisterUnitIOLists();
        Hardware = std::make_unique<vaqtest::THWDBSandbox>();
        Import(Definitions());
        SetHWDBPort(GetProcessHWDBPort());
        Owner = std::make_unique<TTestProject>();
        Project = Owner.get();
        Project->SetLabel(u"Studio");
        Device = new TUnitDevice(Project, 1);
        Device->SetLabel(u"Core");
    }
    void TearDown() override {
        SetHWDBPort(&HWDB);
        Units.clear();
        delete Device;
        Owner.reset();
        Hardware.reset();
        for (int32_t Kind : {1, 2, 3, 4})
            Plexor_ns::SetPrintoutRoutine(Kind, nullptr);
        PXTest::TearDown();
    }
    void Import(const std::string& Text, const std::string& Version = "0x08010000") {
        ASSERT_TRUE(Hardware->Import(
            {{"master.xml", "<HARDWARE><INFO Version=\"" + Version + "\"/><include>d.xml</include></HARDWARE>"},
             {"d.xml", Text}}));
    }
    TUnit& AddUnit(int32_t PartType, const UnicodeString& Name) {
        Units.push_back(std::make_unique<TUnit>(nullptr, uint32_t(Units.size() + 10), PartType, Name));
        Device->Units.push_back(Units.back().get());
        return *Units.back();
    }
    // Prints the kind for the device (or none); the jobs made.
    const std::vector<Vaqprint_ns::TRecordedJob>& Print(int32_t Kind, bool WithDevice = true) {
        PrintOn(Printer, Kind, WithDevice);
        return Printer.Jobs();
    }
    void PrintOn(Vaqprint_ns::IVAQPrinter& On, int32_t Kind, bool WithDevice = true) {
        std::vector<IBlockObject*> Devices{Device};
        std::vector<IBlockObject*> None;
        TPrintout Job(On, Project, WithDevice ? &Devices : &None, {Entry(Kind)});
        Job.SetScaleOffset(1);
        Job.Print();
    }
    // The captions (the first TextRect of each table) of every page.
    std::vector<std::u16string> Captions() {
        std::vector<std::u16string> Found;
        for (const auto& Page : Printer.Jobs().at(0).Pages)
            for (const TPrintCall& Call : Of(Page, TPrintCallKind::TextRect))
                if (Call.Text.rfind(u"Module", 0) == 0 || Call.Text.rfind(u"Continued: ", 0) == 0)
                    Found.push_back(Call.Text);
        return Found;
    }
    std::unique_ptr<TTestProject> Owner;
    TTestProject* Project = nullptr;
    TUnitDevice* Device = nullptr;
    std::vector<std::unique_ptr<TUnit>> Units;
    std::unique_ptr<vaqtest::THWDBSandbox> Hardware;
    TVAQRecordingPrinter Printer;
};

TEST_F(UnitIOLists, UnitsPrintInTheirListedOrderAndTheListIsLogged) {
    vaqtest::TLogCapture Log(0x405);
    AddUnit(13, u"Unlisted");    // in the unit list, not in "SortIOPrint": last
    AddUnit(11, u"Third");       // position 3
    AddUnit(14, u"Not printed"); // not in the unit list
    AddUnit(12, u"First");       // position 1
    AddUnit(11, u"Third again"); // position 3 again: after the first of its position
    AddUnit(12, u"First").Location = 5;
    const auto& Jobs = Print(2);
    ASSERT_EQ(Jobs.size(), 1u);
    EXPECT_EQ(Jobs[0].Title, u"Studio - " + TPrintout::DeviceName(Device) + u" - Audio Configuration");
    EXPECT_TRUE(Jobs[0].Ended);
    EXPECT_EQ(Captions(),
              (std::vector<std::u16string>{u"Module \"First\"", u"Module \"First\", located at 5", u"Module \"Third\"",
                                           u"Module \"Third again\"", u"Module \"Unlisted\""}));
    const auto Lines = Log.With(u"PrintNetDevIO Units: ");
    ASSERT_EQ(Lines.size(), 1u);
    EXPECT_NE(Lines[0].find(u"PrintNetDevIO Units: 11:PARTTYPE.TA, 12:PARTTYPE.TB, 13:PARTTYPE.TC, 15:PARTTYPE.TE, "),
              std::u16string::npos)
        << UnicodeString(Lines[0]).ToUtf8();
    // The origin and the frame: the caption at (543, 189), the page frame first.
    const auto& Page = Jobs[0].Pages.at(0);
    EXPECT_EQ(Of(Page, TPrintCallKind::Rectangle).size(), 1u);
    EXPECT_EQ(Of(Page, TPrintCallKind::TextRect).at(0).A, 543);
    EXPECT_EQ(Of(Page, TPrintCallKind::TextRect).at(0).B, 189);
}

TEST_F(UnitIOLists, NothingToPrintOpensNoJob) {
    vaqtest::TLogCapture Log(0x405);
    AddUnit(14, u"Not listed");
    EXPECT_TRUE(Print(2, false).empty()); // no device
    EXPECT_TRUE(Log.With(u"PrintNetDevIO").empty());
    EXPECT_TRUE(Print(2).empty()); // no listed unit
    EXPECT_EQ(Log.With(u"PrintNetDevIO Units: ").size(), 1u);
    EXPECT_TRUE(Print(9).empty()); // a list of unknown types: no routine for the pin descriptions yet either
}

TEST_F(UnitIOLists, AudioCellsOptionsMuteAndRowColours) {
    TUnit& Parent = AddUnit(14, u"Rack");
    TUnit& Unit = AddUnit(11, u"Card");
    Unit.Parent = &Parent;
    TChannel& Aes = Unit.AddChannel(u"AES 1", 3, 0x8005); // output bit set: grey
    Aes.SetLabel(u"Main L");
    Aes.Format.SetText(u"Stereo");
    Aes.Source.SetText(u"Bus 1");
    Aes.Headroom = 1;
    Aes.SRC = 1;
    Aes.Dither = 2;
    Aes.Mode = 1;
    Aes.Mutes = 4;
    TChannel& Mic = Unit.AddChannel(u"Mic 1", 1, 0x0005); // white
    Mic.SRC = 1;                                          // no SRC option for the type: empty
    Mic.Mutes = 0;
    TChannel& Odd = Unit.AddChannel(u"Odd", 5); // a type without option list
    Odd.SRC = 1;
    Odd.Mutes = 1;
    Unit.AddChannel(u"No info", 0);       // no channel information: no type
    Unit.AddChannel(u"Unknown type", 77); // "IOTYPE" lacks the entry

    ASSERT_EQ(Print(2).size(), 1u);
    const auto& Page = Printer.Jobs()[0].Pages.at(0);
    const auto Texts = Cells(Page);
    ASSERT_EQ(Texts.size(), 1u + 10u + 5u * 10u);
    EXPECT_EQ(Texts[0], u"Module \"Rack.Card\"");
    const std::vector<std::u16string> Heads(Texts.begin() + 1, Texts.begin() + 11);
    EXPECT_EQ(Heads, (std::vector<std::u16string>{u"#", u"Original Label", u"Label", u"Format", u"Level Adjust", u"SRC",
                                                  u"Dither", u"Mode", u"Mute", u"Source"}));
    auto Row = [&](size_t N) {
        return std::vector<std::u16string>(Texts.begin() + 11 + N * 10, Texts.begin() + 21 + N * 10);
    };
    EXPECT_EQ(Row(0), (std::vector<std::u16string>{u"1", u"AES 1", u"Main L", u"Stereo", u"AES 1 with", u"On",
                                                   u"20 bit", u"CONSUMER", u"X", u"Bus 1"}));
    EXPECT_EQ(Row(1),
              (std::vector<std::u16string>{u"2", u"Mic 1", u"", u"", u"Mic 1 without", u"", u"", u"", u"", u""}));
    EXPECT_EQ(Row(2)[5], u"");
    EXPECT_EQ(Row(2)[8], u"");
    EXPECT_EQ(Row(3)[0], u"4");
    EXPECT_EQ(Row(4)[1], u"Unknown type");

    // Each cell filled with its row's colour, the brush put back after it.
    std::vector<int32_t> Brushes;
    for (const TPrintCall& Call : Of(Page, TPrintCallKind::Brush))
        Brushes.push_back(Call.A);
    ASSERT_GE(Brushes.size(), 1u + 4u);
    const std::vector<int32_t> Rows(Brushes.end() - 5 * 20, Brushes.end());
    EXPECT_EQ(Rows[0], 0xEEEEEE);
    EXPECT_EQ(Rows[1], Platform::clWhite);
    EXPECT_EQ(Rows[20], Platform::clWhite);
}

TEST_F(UnitIOLists, MadiGpioAndNetworkTables) {
    TUnit& Far = AddUnit(14, u"Stagebox");
    Far.Location = 7;
    TUnit& Unit = AddUnit(11, u"Card");
    Unit.Parent = &Far; // only the audio table names the parent
    Unit.AddChannel(u"MADI 1", 3).Mutes = 1;
    Unit.AddLogic(true, u"Out 1", u"Lamp", true);
    Unit.AddLogic(false, u"In 1", u"Door", false);
    Unit.AddLogic(false, u"In 2", u"", true);
    Unit.AddConnection(9, nullptr);
    Unit.AddConnection(2, &Far);

    ASSERT_EQ(Print(3).size(), 1u);
    auto Texts = Cells(Printer.Jobs()[0].Pages.at(0));
    ASSERT_EQ(Texts.size(), 1u + 7u + 7u);
    EXPECT_EQ(Texts[0], u"Module \"Card\"");
    EXPECT_EQ(std::vector<std::u16string>(Texts.begin() + 8, Texts.end()),
              (std::vector<std::u16string>{u"1", u"MADI 1", u"", u"", u"MADI 1 without", u"X", u""}));

    ASSERT_EQ(Print(4).size(), 2u);
    const auto& Gpio = Printer.Jobs()[1].Pages.at(0);
    Texts = Cells(Gpio);
    ASSERT_EQ(Texts.size(), 1u + 4u + 3u * 4u);
    EXPECT_EQ(std::vector<std::u16string>(Texts.begin() + 5, Texts.end()),
              (std::vector<std::u16string>{u"1", u"In 1", u"Door", u"", u"2", u"In 2", u"", u"src In 2", u"3", u"Out 1",
                                           u"Lamp", u"src Out 1"}));
    std::vector<int32_t> Fills;
    for (const TPrintCall& Call : Of(Gpio, TPrintCallKind::Brush))
        Fills.push_back(Call.A);
    // Per cell its colour and the white put back: GPI rows white, the GPO row grey.
    ASSERT_GE(Fills.size(), 24u);
    EXPECT_EQ(Fills[Fills.size() - 24], Platform::clWhite);
    EXPECT_EQ(Fills[Fills.size() - 8], 0xEEEEEE);

    ASSERT_EQ(Print(1).size(), 3u);
    Texts = Cells(Printer.Jobs()[2].Pages.at(0));
    ASSERT_EQ(Texts.size(), 1u + 3u + 2u * 3u);
    EXPECT_EQ(std::vector<std::u16string>(Texts.begin() + 4, Texts.end()),
              (std::vector<std::u16string>{u"P2", u"Stagebox", u"7", u"P9", u"-", u"-"}));
    // The unit keeps its stored order.
    EXPECT_EQ(Unit.Connections.GetByIndex(0)->GetID(), 9u);
    EXPECT_EQ(Unit.Connections.GetByIndex(1)->GetID(), 2u);
}

TEST_F(UnitIOLists, AHundredChannelsOnTwoPagesAndTheContinuationCaption) {
    TUnit& Unit = AddUnit(11, u"U");
    for (int32_t Index = 0; Index < 100; ++Index)
        Unit.AddChannel(u"Ch " + Num(Index + 1), 1);
    ASSERT_EQ(Print(2).size(), 1u);
    const auto& Pages = Printer.Jobs()[0].Pages;
    ASSERT_EQ(Pages.size(), 2u);
    // The second page starts with its frame, then the continuation caption, heads and rows 90-100.
    EXPECT_EQ(Pages[1].front().Kind, TPrintCallKind::Pen);
    EXPECT_EQ(Of(Pages[1], TPrintCallKind::Rectangle).size(), 1u);
    const auto Texts = Cells(Pages[1]);
    EXPECT_EQ(Texts.at(0), u"Continued: Module \"U\"");
    EXPECT_EQ(Texts.at(11), u"90");
    EXPECT_EQ(Texts.size(), 1u + 10u + 11u * 10u);
    EXPECT_EQ(Of(Pages[0], TPrintCallKind::TextOut).back().Text, u"Continued on next page...");
    EXPECT_EQ(Of(Pages[1], TPrintCallKind::LineTo).size(),
              7u + 1u + 1u); // the frame's lines, the punch mark, the end line
}

TEST_F(UnitIOLists, LongHardwareListsAndALostConnection) {
    // "SortIOPrint" of 10,000 terms with duplicates, an option list of 1,000 terms.
    std::string Sort = "<RELATION key=\"SortIOPrint\" terms=\"";
    for (int32_t Index = 0; Index < 10000; ++Index)
        Sort += std::to_string(Index % 20) + ", ";
    Sort += "12\"/><RELATION key=\"Odd\" namespace=\"IO_OPTIONS\" terms=\"";
    for (int32_t Index = 0; Index < 1000; ++Index)
        Sort += "IOP_X" + std::to_string(Index) + ", ";
    Sort += "IOP_MUTELOGIC\"/>";
    Import(Definitions(Sort), "0x08010001");

    TUnit& Unit = AddUnit(11, u"Card");
    Unit.AddChannel(u"c", 5).Mutes = 1;
    TUnit& Gone = AddUnit(13, u"Gone");
    Unit.AddConnection(3, &Gone);
    ASSERT_EQ(Print(2).size(), 1u);
    // A type's first position counts (11 at 3, 13 at 17 among the numbers); the type's long option list holds the mute
    // option.
    EXPECT_EQ(Captions(), (std::vector<std::u16string>{u"Module \"Card\"", u"Module \"Gone\""}));
    EXPECT_EQ(Cells(Printer.Jobs()[0].Pages.at(0)).at(11 + 8), u"X");

    // A connection whose far unit is gone from the device answers "-".
    Device->Units.pop_back();
    Unit.Wires.clear();
    ASSERT_EQ(Print(1).size(), 2u);
    EXPECT_EQ(Cells(Printer.Jobs()[1].Pages.at(0)).back(), u"-");
}

TEST_F(UnitIOLists, TwentyThousandChannelsOutsizedTextsAndLocations) {
    TUnit& Big = AddUnit(11, UnicodeString(64 * 1024, u'n'));
    Big.Location = 0xFFFF;
    UnicodeString Wild = u"\x01\t\r\n";
    Wild += UnicodeString(64 * 1024, u'w');
    for (int32_t Index = 0; Index < 9; ++Index)
        Big.AddChannel(Index == 7 ? Wild : u"c", Index % 2 == 0 ? 5 : 0).Mutes = 1;
    Big.Repeat = 20000;
    AddUnit(11, u"Gone");
    TCountingPrinter Counter;
    PrintOn(Counter, 2);
    EXPECT_EQ(Counter.Jobs, 1);
    EXPECT_FALSE(Counter.Open);
    // Every row whole on one page: 89 below the (continuation) caption and the heads of each; then the unit "Gone".
    ASSERT_EQ(Counter.Cells.size(), 225u);
    EXPECT_EQ(Counter.Cells[1], 1u + 10u + 89u * 10u);
    EXPECT_EQ(Counter.Cells[224], 1u + 10u + (20000u - 224u * 89u) * 10u + 1u + 10u);
    const auto& First = Counter.Kept[0];
    EXPECT_EQ(First[0].Text.substr(0, 9), u"Module \"n");
    EXPECT_NE(First[0].Text.find(u", located at 65535"), std::u16string::npos);
    EXPECT_EQ(First[0].Right, 543 + 3901); // the caption clipped to the table
    EXPECT_EQ(First[11 + 7 * 10 + 1].Text, Wild);
    EXPECT_EQ(First[11 + 7 * 10 + 1].Right,
              543 + static_cast<int32_t>(260.0f * static_cast<float>(4960.0 / 2100.0 * 1.001)));
    EXPECT_EQ(First[11].Text, u"1");
    EXPECT_EQ(First[11 + 8].Text, u""); // a type without option list: no mute mark
    EXPECT_EQ(First[11 + 10 + 4].Text, u"c without");
    EXPECT_EQ(Counter.Kept[1][0].Text.substr(0, 20), u"Continued: Module \"n");
}

} // namespace

} // namespace unitiolisttests
