// Tests of the project's reference export: the item providers by data type, the audio ids of the project and of each
// device with the signal they name, and the listing file.
#include "PXRootTestSupport.h"

#include "TestSupport/ItemRegisterFakes.h"
#include "VAQData/Identifiers/IDScheme.h"
#include "VAQData/Identifiers/ItemIDProvider.h"
#include "VAQData/Passes/RefExport.h"
#include "VAQPXData/Ids/APIDRegister.h"
#include "VAQPXData/Ids/AudioID.h"
#include "VAQPXData/Ids/PXIDProvider.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

// This file's own names, apart from those of the other test files built with it.
namespace pxrefexporttests {

namespace {

using namespace pxtest;

// A providing range with its two records.
class TRange : public IAudioIDProvider {
public:
    TRange(uint32_t Addr, uint32_t Info) : Addr(Addr), Info(Info) {}
    bool IsSecondProvider() override { return false; }
    UnicodeString GetProviderText() override { return u"range"; }
    uint32_t GetAddrRecord() override { return Addr; }
    uint32_t GetInfoRecord() override { return Info; }
    uint32_t GetAddr() override { return Addr & 0x7FFF; }
    uint32_t GetSize() override { return Info & 0xFFFF; }
    uint32_t GetFormat() override { return (Addr >> 22) & 0x3; }
    bool IsOutput() override { return (Addr & 0x8000) != 0; }
    uint32_t Addr;
    uint32_t Info;
};

// A device whose register answers the range that holds an id's address and direction.
class TSignalDevice : public TFakeDevice {
public:
    TSignalDevice(uint32_t ID, const char16_t* Label) : TFakeDevice(nullptr, ID), Label(Label) {}
    UnicodeString GetName() override { return Label; }
    IAudioProviderIDs* GetAudioIDRegister() override { return &Register; }
    void SetRanges(std::vector<TRange*> List) {
        Register.clear();
        for (TRange* Range : List)
            Register.Register(Range);
    }
    TAPIDRegister Register{nullptr};
    UnicodeString Label;
};

// A project object with a label and, when asked, an item-id provider of its block id.
class TOwner : public TPXObject {
public:
    TOwner(IBlockObject* Parent, uint32_t ID, const char16_t* Label) : TPXObject(Parent, ID, false, 0) {
        GetOwnLabel().SetText(Label);
    }
    UnicodeString GetLabel() override { return GetOwnLabel().GetText(); }
};

// The lines of one section of a listing, sorted.
std::vector<std::u16string> SectionLines(const std::u16string& Listing, const std::u16string& Name) {
    std::vector<std::u16string> Lines;
    const std::u16string Head = u"[" + Name + u"]\n";
    size_t At = Listing.find(Head);
    if (At == std::u16string::npos)
        return Lines;
    At += Head.size();
    while (At < Listing.size() && Listing[At] != u'\n') {
        const size_t End = Listing.find(u'\n', At);
        Lines.push_back(Listing.substr(At, End - At));
        At = End + 1;
    }
    std::sort(Lines.begin(), Lines.end());
    return Lines;
}

using TLines = std::vector<std::u16string>;

class PXRefExport : public PXRootTest {
protected:
    static const TObjectIDSchema& Scheme() {
        static TObjectIDSchema Value(u"Refx", 0x7E57E001, 1, 1000, 0, u"(None)", 0xFFFF, iamKeep, &ByteIDConverter(),
                                     nullptr);
        return Value;
    }
    void SetUp() override {
        PXRootTest::SetUp();
        static TNoFilter Filter;
        TVAQClassBroker* Broker = GetClassBroker();
        if (Broker->FindClassByName(u"REFX_TEST_ITEMS") == nullptr) {
            Broker->RegisterDataType(u"REFX_TEST_ITEMS", new idregtest::TFakeItemIDDef(&Scheme(), &Filter));
            Broker->RegisterDataType(u"REFX_TEST_ALIAS", new idregtest::TFakeItemIDDef(&Scheme(), &Filter));
        }
    }
};

// ---- a small project, exported

TEST_F(PXRefExport, ItemProvidersAreListedByTypeWithValueScopeAndStaticMark) {
    TPXProject Root(nullptr, 2, nullptr);
    // A provider of a configured object, one inside its scope with no name, and a static entry.
    auto Bus = std::make_unique<TOwner>(&Root, 40, u"Bus 1");
    TItemIDProvider BusID(Bus.get(), nullptr, &Root, &Scheme(), nullptr);
    BusID.Register();
    auto Slot = std::make_unique<TOwner>(Bus.get(), 41, u"");
    TItemIDProvider SlotID(Slot.get(), &BusID, &Root, &Scheme(), nullptr);
    SlotID.Register();
    auto Static = std::make_unique<TPXIDProvider>(&Root, 7, &Scheme(), nullptr, u"");
    Static->GetLabelObject()->SetText(u"Static Seven");

    TBlockFilterRefExport Export(u"");
    Root.ExportReferences(Export);
    const std::u16string Listing = Export.MakeListing();

    TUID SlotPath;
    Slot->FillUID(&SlotPath);
    const TLines Expected = {
        u"BUS_1 = Value(40, 0x00000028)",
        u"NONAME_REFX_TEST_ITEMS_2_ = Value(41, 0x00000029) By UID " + std::u16string(SlotPath.ToString()),
        u"STATIC_SEVEN = Value(7, 0x00000007) STATIC ITEM",
    };
    EXPECT_EQ(SectionLines(Listing, u"ItemProviders.REFX_TEST_ITEMS"), Expected);
    // Every data type over the scheme has a section of its own.
    EXPECT_EQ(SectionLines(Listing, u"ItemProviders.REFX_TEST_ALIAS").size(), 3u);
    // The root's values follow under the section of the written root.
    EXPECT_NE(Listing.find(u"[]\n"), std::u16string::npos);
}

TEST_F(PXRefExport, AudioIdsAreListedForTheProjectAndEachDeviceWithDirectionKindAndFormat) {
    TPXProject Root(nullptr, 2, nullptr);
    Root.GetLabelObject()->SetText(u"Show");
    auto* Desk = new TSignalDevice(3, u"Desk");
    Root.GetAllDevices()->InsertElem(InvalidIndex, Desk, true);
    auto* Quiet = new TSignalDevice(4, u"Quiet");
    Root.GetAllDevices()->InsertElem(InvalidIndex, Quiet, true);
    // A stereo PGM output at 0x10, a unit-I/O base-address range (format 3) at 0x20, a mono input.
    TRange Pgm(0x03408010, (2u << 16) | 2), Units(0x03C00020, (63u << 16) | 64), Mic(0x03000070, (1u << 16) | 1);
    Desk->SetRanges({&Pgm, &Units, &Mic});

    auto MakeID = [&](IBlockObject* Owner, uint32_t Value) {
        auto ID = std::make_unique<TAudioID>(Owner, Root.GetAudioIDRegister(), u"Source");
        ID->SetValue(Value);
        return ID;
    };
    auto* Global = dynamic_cast<IBlockObject*>(Root.GetGlobalData());
    ASSERT_NE(Global, nullptr);
    const auto LinkSource = MakeID(Global, 0x03408011); // channel 1 of the PGM output
    const auto DeskPgm = MakeID(Desk, 0x03408010);
    const auto DeskUnit = MakeID(Desk, 0x03C00025);
    const auto DeskMic = MakeID(Desk, 0x03000070);
    const auto DeskEmpty = MakeID(Desk, 0);
    Root.InitAudioIDs();

    EXPECT_TRUE(DeskPgm->IsOutput());
    EXPECT_EQ(DeskPgm->GetType(), 2);
    EXPECT_EQ(DeskPgm->GetFormat(), 1u);
    EXPECT_EQ(DeskPgm->GetSourceDeviceKind(), 7);
    EXPECT_EQ(DeskEmpty->GetType(), 0);

    TBlockFilterRefExport Export(u"");
    Root.ExportReferences(Export);
    const std::u16string Listing = Export.MakeListing();
    EXPECT_EQ(SectionLines(Listing, u"Global.AudioProviders"),
              (TLines{u"0X03408011 = Type: OUT Name:Show PGM Format: Stereo"}));
    // A base-address range has no channel format of the table: "(unknown)", not a read past it.
    EXPECT_EQ(SectionLines(Listing, u"Desk.AudioProviders"),
              (TLines{
                  u"0X03000070 = Type: IN Name:Desk PFL Format: Mono",
                  u"0X03408010 = Type: OUT Name:Desk PGM Format: Stereo",
                  u"0X03C00025 = Type: IN Name:Desk CIO Format: (unknown)",
              }));
    // A device without audio ids has no section.
    EXPECT_EQ(Listing.find(u"[Quiet.AudioProviders]"), std::u16string::npos);
}

TEST_F(PXRefExport, AnIdWhoseRangeIsGoneLosesItsKindAndFormatOnRefresh) {
    TPXProject Root(nullptr, 2, nullptr);
    auto* Desk = new TSignalDevice(3, u"Desk");
    Root.GetAllDevices()->InsertElem(InvalidIndex, Desk, true);
    TRange Pgm(0x03408010, (2u << 16) | 2);
    Desk->SetRanges({&Pgm});
    TAudioID ID(Desk, Root.GetAudioIDRegister(), u"In");
    ID.SetValue(0x03408010);
    ID.RefreshAudioID();
    EXPECT_EQ(ID.GetType(), 2);
    Desk->SetRanges({});
    ID.RefreshAudioID();
    EXPECT_EQ(ID.GetType(), 0);
    EXPECT_EQ(ID.GetFormat(), 0u);
    // A value that names no device of the project: no source device, nothing cached.
    ID.Reattach(nullptr, 0x09408010);
    EXPECT_EQ(ID.GetValue(), 0x09408010u);
    EXPECT_EQ(ID.GetSourceDevice(), nullptr);
    EXPECT_EQ(ID.GetSourceDeviceKind(), 0);
    // The given provider wins over the search.
    ID.Reattach(&Pgm, 0);
    EXPECT_EQ(ID.GetValue(), 0x09408010u);
    EXPECT_EQ(ID.GetType(), 2);
}

// ---- bad input and the file

TEST_F(PXRefExport, NamesWithLineBreaksAndBracketsKeepTheSectionsReadable) {
    TPXProject Root(nullptr, 2, nullptr);
    auto* Desk = new TSignalDevice(3, u"De[s]k=1\nnext");
    Root.GetAllDevices()->InsertElem(InvalidIndex, Desk, true);
    TRange Pgm(0x03408010, (2u << 16) | 2);
    Desk->SetRanges({&Pgm});
    TAudioID ID(Desk, Root.GetAudioIDRegister(), u"Out");
    ID.SetValue(0x03408010);
    ID.RefreshAudioID();
    auto Bus = std::make_unique<TOwner>(&Root, 40, u"Bus\r\n[1]=x");
    TItemIDProvider BusID(Bus.get(), nullptr, &Root, &Scheme(), nullptr);
    BusID.Register();

    TBlockFilterRefExport Export(u"");
    Root.ExportReferences(Export);
    const std::u16string Listing = Export.MakeListing();
    EXPECT_EQ(SectionLines(Listing, u"De\\[s\\]k\\=1\\nnext.AudioProviders"),
              (TLines{u"0X03408010 = Type: OUT Name:De[s]k=1\\nnext PGM Format: Stereo"}));
    EXPECT_EQ(SectionLines(Listing, u"ItemProviders.REFX_TEST_ITEMS"), (TLines{u"BUS___1__X = Value(40, 0x00000028)"}));
    // Every line of the listing is a section head, an entry or empty.
    std::u16string::size_type At = 0;
    while (At < Listing.size()) {
        const size_t End = Listing.find(u'\n', At);
        const std::u16string Line = Listing.substr(At, End - At);
        EXPECT_TRUE(Line.empty() || Line.front() == u'[' || Line.find(u" = ") != std::u16string::npos)
            << std::string(Line.begin(), Line.end());
        At = End + 1;
    }
}

TEST_F(PXRefExport, TheListingIsWrittenToTheFileAndAFailureIsReported) {
    char Folder[] = "/tmp/refx-XXXXXX";
    ASSERT_NE(::mkdtemp(Folder), nullptr);
    const std::string Path = std::string(Folder) + "/refs.txt";
    TPXProject Root(nullptr, 2, nullptr);
    EXPECT_EQ(Root.ExportReferences(UnicodeString::FromUtf8(Path)), 0);
    std::ifstream File(Path);
    std::stringstream Text;
    Text << File.rdbuf();
    EXPECT_EQ(Text.str().rfind("[__STATS__]\n", 0), 0u);
    EXPECT_NE(Text.str().find("\n[]\n"), std::string::npos);
    ::unlink(Path.c_str());
    // A folder that does not exist: the error number, not success.
    EXPECT_EQ(Root.ExportReferences(UnicodeString::FromUtf8(std::string(Folder) + "/missing/refs.txt")), ENOENT);
    ::rmdir(Folder);
}

} // namespace

} // namespace pxrefexporttests
