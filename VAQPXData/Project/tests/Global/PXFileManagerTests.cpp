// Tests of the resource files kept in a project: the container's stream form and id, content loads, entries, the
// manager's adding, limits, deleting, importing, container stream, fill level, and the confined export and reload.
#include "HWDB/DataSet/HWRecordClasses.h"
#include "Platform/Streams.h"
#include "TestSupport/HWDBFixture.h"
#include "TestSupport/LogCapture.h"
#include "TestSupport/PXTestDoubles.h"
#include "VAQData/Core/VAQMemoryStream.h"
#include "VAQData/Filters/Binary32Filter.h"
#include "VAQData/Filters/StreamHeader.h"
#include "VAQData/Identifiers/IDScheme.h"
#include "VAQData/Identifiers/ItemIDProvider.h"
#include "VAQData/Identifiers/ResultInfo.h"
#include "VAQPXData/Base/IDSchemes.h"
#include "VAQPXData/Base/PXSharedTypes.h"
#include "VAQPXData/Global/PXFileManager.h"
#include "VAQPXData/Global/PXFileRessource.h"
#include "VAQPXData/Global/PXFileRessourceInfo.h"
#include "VAQPXData/Global/PXModelClock.h"
#include "VAQPXData/Project/PXClassCreators.h"
#include "VAQPXData/Project/PXHWDBPort.h"
#include "VAQUtil/VAQChecksum.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace pxfilemanagertests {

namespace {

using namespace pxtest;
namespace fs = std::filesystem;

const char* const ResFilesMaster = "<HARDWARE><INFO Version=\"0x08010000\"/><include>files.xml</include></HARDWARE>";
// The generic class, and a PNG class that holds the same properties in another group beside one of its own, so that
// a switch between them must carry the values over. GIF (3) has no class of its own.
const char* const ResFilesClasses = R"(<HARDWARE>
  <DEFINES>
    <DEFINE type="FILEITEM_TYPE" Name="GENERIC" Value="0"/>
    <DEFINE type="FILEITEM_TYPE" Name="PNG" Value="1"/>
    <DEFINE type="FILEITEM_TYPE" Name="GIF" Value="3"/>
  </DEFINES>
  <XMLCLASS classname="FILEITEM_TYPE.GENERIC"><SUBBLOCK ID="1" name="File">
    <PROPERTY name="Label" type="PX_GLABEL_NAME" Value=""/>
    <PROPERTY name="FileType" type="UINT" Value="0"/>
    <PROPERTY name="Hash" type="UINT" Value="0"/>
  </SUBBLOCK></XMLCLASS>
  <XMLCLASS classname="FILEITEM_TYPE.PNG"><SUBBLOCK ID="2" name="Picture">
    <PROPERTY name="Hash" type="UINT" Value="0"/>
    <PROPERTY name="Note" type="UINT" Value="7"/>
    <PROPERTY name="FileType" type="UINT" Value="1"/>
    <PROPERTY name="Label" type="PX_GLABEL_NAME" Value=""/>
  </SUBBLOCK></XMLCLASS>
</HARDWARE>)";

constexpr int64_t ResFilesNow = 1700000000;
int64_t ResFilesClock() {
    return ResFilesNow;
}

std::vector<uint8_t> Png(uint32_t Width, uint32_t Height, uint8_t Interlace = 0, uint8_t Tail = 0) {
    std::vector<uint8_t> Bytes{0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (uint32_t Value : {Width, Height})
        for (int Shift = 24; Shift >= 0; Shift -= 8)
            Bytes.push_back(static_cast<uint8_t>(Value >> Shift));
    Bytes.insert(Bytes.end(), {8, 6, 0, 0, Interlace, 0x11, 0x22, 0x33, 0x44, Tail});
    return Bytes;
}

struct TBytesStream : Platform::TMemoryStream {
    explicit TBytesStream(const std::vector<uint8_t>& Bytes) {
        if (!Bytes.empty())
            Write(Bytes.data(), static_cast<int64_t>(Bytes.size()));
        SetPosition(0);
    }
    std::vector<uint8_t> Bytes() {
        const auto* P = static_cast<const uint8_t*>(Memory());
        return {P, P + Size()};
    }
};

std::vector<uint8_t> BytesOf(Platform::TStream* Stream) {
    std::vector<uint8_t> Bytes(static_cast<size_t>(Stream->Size()));
    Stream->SetPosition(0);
    if (!Bytes.empty())
        Stream->ReadBuffer(Bytes.data(), static_cast<int64_t>(Bytes.size()));
    return Bytes;
}

void WriteFile(const fs::path& Path, const std::vector<uint8_t>& Bytes) {
    std::ofstream Out(Path, std::ios::binary | std::ios::trunc);
    Out.write(reinterpret_cast<const char*>(Bytes.data()), static_cast<std::streamsize>(Bytes.size()));
}

std::vector<uint8_t> ReadFile(const fs::path& Path) {
    std::ifstream In(Path, std::ios::binary);
    return {std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>()};
}

uint32_t Crc(const std::vector<uint8_t>& Bytes) {
    return Vaqutil_ns::Crc32Buffer(Bytes.data(), Bytes.size());
}

// A file type as the hardware definitions give one: a provider of the scheme of file types whose
// owner carries the type's properties.
class TResFileTypeDouble : public TPXObject {
public:
    TResFileTypeDouble(IItemRegister* Register, uint32_t ID, const char16_t* Header, const char16_t* Extension,
                       uint32_t Width, uint32_t Height)
        : TPXObject(nullptr, ID, false, 0) {
        const TPXSharedTypes& Types = PXSharedTypes();
        TVAQPropertyInfoTypesEx Props[] = {
            PropHeld(u"FileHeaderID", Types.Text100),
            PropHeld(u"FileExtenstion", Types.Text100),
            PropHeld(u"ImageMaxWidth", ttypUInt32),
            PropHeld(u"ImageMaxHeight", ttypUInt32),
        };
        AddProperties(Props, std::size(Props), FixedPropGroup);
        SetPropValue(u"FileHeaderID", UnicodeString(Header));
        SetPropValue(u"FileExtenstion", UnicodeString(Extension));
        SetPropValue(u"ImageMaxWidth", Width);
        SetPropValue(u"ImageMaxHeight", Height);
        FProvider = std::make_unique<TItemIDProvider>(this, nullptr, Register,
                                                      FindNamedIDScheme(u"RessourceFileType", 131), nullptr);
        FProvider->Register();
    }
    ~TResFileTypeDouble() override { FProvider->Unregister(); }

private:
    std::unique_ptr<TItemIDProvider> FProvider;
};

class TResFilesPort : public TFakeHWDB {
public:
    Bo_ns::IVAQXMLDefinitionProvider* GetXMLClassRegistry() override {
        return GetProcessHWDBPort()->GetXMLClassRegistry();
    }
    bool GetListText(std::u16string_view ListName, int32_t Value, UnicodeString& Text) override {
        return GetProcessHWDBPort()->GetListText(ListName, Value, Text);
    }
};

class TRecordingDecision : public IPXFileImportDecision {
public:
    explicit TRecordingDecision(int32_t Mode) : FMode(Mode) {}
    bool Ask(int32_t What, IPXFileRessourceInfo*, int32_t& Decision) override { return What == 2 && Decision == 3; }
    int32_t GetMode() override { return FMode; }
    void Report(int32_t, IPXFileRessourceInfo* Entry, int32_t Decision, IPXObject* Result) override {
        Reports.push_back({Entry, Decision, Result});
    }
    struct TReport {
        IPXFileRessourceInfo* Entry;
        int32_t Decision;
        IPXObject* Result;
    };
    std::vector<TReport> Reports;

private:
    int32_t FMode;
};

class ResFiles : public PXTest {
protected:
    void SetUp() override {
        PXTest::SetUp();
        GetClassBroker()->Unregister(&ClassID_TPXObject);
        RegisterProjectClasses();
        Hwinfo_ns::RegisterHWInfoTypes();
        Hardware = std::make_unique<vaqtest::THWDBSandbox>();
        ASSERT_TRUE(Hardware->Import({{"master.xml", ResFilesMaster}, {"files.xml", ResFilesClasses}}));
        SetHWDBPort(&Port);
        PreviousClock = SetPXModelClock(&ResFilesClock);
        Root = std::make_unique<TTestProject>();
        Manager = new TPXFileManager(Root.get(), 7);
        AddTypes(Root->Register);
        Folder = fs::temp_directory_path() / ("resfiles-" + std::to_string(::getpid()));
        fs::remove_all(Folder);
        fs::create_directories(Folder / "export");
    }
    void TearDown() override {
        fs::remove_all(Folder);
        // The managers go before the registers of their projects.
        for (TPXFileManager* Made : Managers)
            delete Made;
        delete Manager;
        Types.clear();
        Others.clear();
        Root.reset();
        SetPXModelClock(PreviousClock);
        SetHWDBPort(&HWDB);
        Hardware.reset();
        UnregisterProjectClasses();
        if (!GetClassBroker()->IsRegistered(&ClassID_TPXObject))
            GetClassBroker()->Register(&ClassID_TPXObject, &TPXObject::Create, TPXObject::ClassName);
        PXTest::TearDown();
    }
    // A PNG type with small limits, one for other pictures and one with an empty header.
    void AddTypes(IItemRegister& Register) {
        Types.push_back(std::make_unique<TResFileTypeDouble>(&Register, 1, u"89504e470d0a1a0a", u".png", 64, 48));
        Types.push_back(std::make_unique<TResFileTypeDouble>(&Register, 3, u"474946", u".gif", 0, 0));
        Types.push_back(std::make_unique<TResFileTypeDouble>(&Register, 5, u"", u".any", 0, 0));
    }
    TPXFileManager* NewManager() {
        Others.push_back(std::make_unique<TTestProject>());
        AddTypes(Others.back()->Register);
        Managers.push_back(new TPXFileManager(Others.back().get(), 7));
        return Managers.back();
    }
    IPXFileRessourceInfo* Add(TPXFileManager& Into, const std::vector<uint8_t>& Bytes, const char16_t* Label,
                              std::optional<uint32_t> ID = std::nullopt) {
        TBytesStream Stream(Bytes);
        IPXFileRessourceInfo* Entry = nullptr;
        if (Into.AddFileFromStream(&Stream, Label, Entry, ID))
            return Entry;
        Refusal = Into.GetLastRefusal();
        return nullptr;
    }
    fs::path FileWith(const std::string& Name, const std::vector<uint8_t>& Bytes) {
        const fs::path Path = Folder / Name;
        WriteFile(Path, Bytes);
        return Path;
    }
    UnicodeString Text(const fs::path& Path) { return UnicodeString::FromUtf8(Path.string()); }

    TResFilesPort Port;
    std::unique_ptr<vaqtest::THWDBSandbox> Hardware;
    TPXClock PreviousClock = nullptr;
    std::unique_ptr<TTestProject> Root;
    std::vector<std::unique_ptr<TTestProject>> Others;
    TPXFileManager* Manager = nullptr;
    int32_t Refusal = 1;
    std::vector<TPXFileManager*> Managers;
    std::vector<std::unique_ptr<TResFileTypeDouble>> Types;
    fs::path Folder;
};

// ---- container

TEST_F(ResFiles, ContainerIDHashesTheContentIDsOnly) {
    TPXFileRessourceContainer A(nullptr);
    TPXFileRessourceContainer B(nullptr);
    EXPECT_EQ(A.ComputeContainerID(), 0u);
    for (uint32_t ID : {1u, 12u, 3u}) {
        const std::vector<uint8_t> Bytes(ID, static_cast<uint8_t>(ID));
        TBytesStream Stream(Bytes);
        ASSERT_TRUE(A.GetFileSet0()->GetOrAddContent(ID)->LoadFromStream(&Stream));
        B.GetFileSet0()->GetOrAddContent(ID);
    }
    EXPECT_EQ(A.ComputeContainerID(), 0x4D2A0D98u);
    EXPECT_EQ(B.ComputeContainerID(), 0x4D2A0D98u);
    B.GetFileSet0()->GetOrAddContent(4);
    EXPECT_NE(B.ComputeContainerID(), 0x4D2A0D98u);
    EXPECT_TRUE(B.GetFileSet0()->RemoveContent(4));
    EXPECT_TRUE(B.GetFileSet0()->RemoveContent(12));
    EXPECT_NE(B.ComputeContainerID(), 0x4D2A0D98u);
    // The id is computed afresh for every write.
    Platform::TMemoryStream Stream;
    ASSERT_TRUE(A.WriteToStream(&Stream, 0));
    EXPECT_EQ(A.GetContainerID(), 0x4D2A0D98u);
}

TEST_F(ResFiles, ContainerTreeAndStreamForm) {
    TPXFileRessourceContainer Empty(nullptr);
    EXPECT_EQ(Empty.ListFileSets(nullptr), 1u);
    ASSERT_NE(Empty.GetFileSet(0), nullptr);
    EXPECT_EQ(Empty.GetFileSet(1), nullptr);
    TBytesStream EmptyStream({});
    ASSERT_TRUE(Empty.WriteToStream(&EmptyStream, 0x5F000001));
    const std::vector<uint8_t> EmptyBytes = EmptyStream.Bytes();
    // The header: the kind, the version words and the write time as given; the trailer's CRC holds.
    ASSERT_GE(EmptyBytes.size(), 20u);
    EXPECT_EQ(std::string(EmptyBytes.begin(), EmptyBytes.begin() + 4), "VRC8");
    TBigBinStreamHeader Header;
    ASSERT_TRUE(ReadStreamHeader(Header, &EmptyStream, true));
    EXPECT_EQ(Header.FileVersion, 0x01000000u);
    EXPECT_EQ(Header.WriteTime, 0x5F000001u);
    EXPECT_EQ(Header.LowestSoftwareVersion, 0x01000000u);
    EXPECT_EQ(Header.LowestFirmwareVersion, 0x08000000u);

    TPXFileRessourceContainer One(nullptr);
    TBytesStream Three({1, 2, 3});
    ASSERT_TRUE(One.GetFileSet0()->GetOrAddContent(1)->LoadFromStream(&Three));
    TBytesStream OneStream({});
    ASSERT_TRUE(One.WriteToStream(&OneStream, 0x5F000001));
    const std::vector<uint8_t> OneBytes = OneStream.Bytes();
    EXPECT_GT(OneBytes.size(), EmptyBytes.size());
    // The same header in both, and the bytes of the file inside.
    EXPECT_TRUE(std::equal(EmptyBytes.begin(), EmptyBytes.begin() + 20, OneBytes.begin()));
    const std::vector<uint8_t> Stored{1, 2, 3};
    EXPECT_NE(std::search(OneBytes.begin(), OneBytes.end(), Stored.begin(), Stored.end()), OneBytes.end());

    TPXFileRessourceContainer Back(nullptr);
    OneStream.SetPosition(0);
    ASSERT_TRUE(Back.ReadFromStream(&OneStream));
    TPXFileRessourceStream* Content = Back.GetFileSet0()->FindContent(1);
    ASSERT_NE(Content, nullptr);
    EXPECT_EQ(BytesOf(Content->GetBlockStream()->GetStream()), (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(Back.GetContainerID(), One.ComputeContainerID());
    TBytesStream Again({});
    ASSERT_TRUE(Back.WriteToStream(&Again, 0x5F000001));
    EXPECT_EQ(Again.Bytes(), OneBytes);
}

TEST_F(ResFiles, ContainerReadOfBadStreamsKeepsTheStoredFiles) {
    TPXFileRessourceContainer Source(nullptr);
    TBytesStream Bytes(Png(4, 4));
    ASSERT_TRUE(Source.GetFileSet0()->GetOrAddContent(1)->LoadFromStream(&Bytes));
    TBytesStream Written({});
    ASSERT_TRUE(Source.WriteToStream(&Written, 1));
    const std::vector<uint8_t> Good = Written.Bytes();

    TPXFileRessourceContainer Target(nullptr);
    TBytesStream Own({9, 9, 9, 9});
    ASSERT_TRUE(Target.GetFileSet0()->GetOrAddContent(2)->LoadFromStream(&Own));
    vaqtest::TLogCapture Log(0x2003);
    for (size_t Length = 0; Length < Good.size(); Length += 3) {
        TBytesStream Cut(std::vector<uint8_t>(Good.begin(), Good.begin() + static_cast<std::ptrdiff_t>(Length)));
        EXPECT_FALSE(Target.ReadFromStream(&Cut)) << Length;
        TPXFileRessourceStream* Kept = Target.GetFileSet0()->FindContent(2);
        ASSERT_NE(Kept, nullptr) << Length;
        EXPECT_EQ(BytesOf(Kept->GetBlockStream()->GetStream()), (std::vector<uint8_t>{9, 9, 9, 9}));
    }
}

TEST_F(ResFiles, ContentLoadsAndTheirCRC) {
    TPXFileRessourceContainer Container(nullptr);
    TPXFileRessourceStream* Content = Container.GetFileSet0()->GetOrAddContent(1);
    const std::vector<uint8_t> Bytes = Png(8, 8);
    TBytesStream Source(Bytes);
    Source.SetPosition(7);
    ASSERT_TRUE(Content->LoadFromStream(&Source));
    EXPECT_EQ(Content->GetContentCRC(), Crc(Bytes));
    EXPECT_EQ(Content->GetContentSize(), static_cast<int64_t>(Bytes.size()));
    // Loads never throw; a failed one leaves the content empty.
    EXPECT_FALSE(Content->LoadFromFile(Text(Folder / "missing.png")));
    EXPECT_EQ(Content->GetContentSize(), 0);
    EXPECT_EQ(Content->GetContentCRC(), 0u);
    ASSERT_TRUE(Content->LoadFromFile(Text(FileWith("a.png", Bytes))));
    EXPECT_EQ(Content->GetContentCRC(), Crc(Bytes));
    EXPECT_FALSE(Content->LoadFromFile(Text(Folder)));
    EXPECT_FALSE(Content->LoadFromStream(nullptr));
    EXPECT_EQ(Content->GetContentSize(), 0);
}

// ---- entries

// The manager is what the project hands out as the provider above its file items' ids: its file database's.
TEST_F(ResFiles, TheManagerProvidesThroughItsFileDatabase) {
    auto* Providing = dynamic_cast<IItemIDProviding*>(static_cast<IPXFileManager*>(Manager));
    ASSERT_NE(Providing, nullptr);
    IItemIDProvider* Provider = Providing->GetItemIDProvider();
    ASSERT_NE(Provider, nullptr);
    ASSERT_NE(Manager->GetFileDB(), nullptr);
    EXPECT_EQ(Provider, Manager->GetFileDB()->GetItemIDProviding()->GetItemIDProvider());
    ASSERT_NE(Provider->GetSchema(), nullptr);
    EXPECT_EQ(UnicodeString(Provider->GetSchema()->Name), u"FileDB");
}

// Writing or copying the manager leaves the id of the file database whose provider it hands out: the same manager
// writes the same bytes every time, and a copy keeps its own database's id.
TEST_F(ResFiles, WritingAndCopyingTheManagerLeaveItsFileDatabasesID) {
    ASSERT_NE(Add(*Manager, Png(8, 8), u"Logo", std::nullopt), nullptr) << Refusal;
    Bo_ns::IBlockObject* Database = Manager->GetFileDB()->GetItemIDProviding()->GetItemIDProvider()->GetOwner();
    ASSERT_NE(Database, nullptr);
    const uint32_t DatabaseID = Database->GetID();
    ASSERT_NE(DatabaseID, Manager->GetID());
    const auto Bytes = [this] {
        Platform::TMemoryStream Stream;
        EXPECT_LT(Manager->WriteToStream(&Stream, nullptr), Bo_ns::bfrFirstError);
        return std::string(static_cast<const char*>(Stream.Memory()), static_cast<size_t>(Stream.Size()));
    };
    const std::string First = Bytes();
    EXPECT_EQ(Database->GetID(), DatabaseID);
    EXPECT_EQ(Bytes(), First);

    TPXFileManager Copy(Root.get(), 9);
    Copy.CopyFrom(Manager, nullptr);
    EXPECT_EQ(Copy.GetID(), 9u);
    EXPECT_EQ(Copy.GetFileDB()->GetItemIDProviding()->GetItemIDProvider()->GetOwner()->GetID(), DatabaseID);
    EXPECT_EQ(Copy.CountFiles(), 1u);
    EXPECT_EQ(Database->GetID(), DatabaseID);
}

TEST_F(ResFiles, EntryLabelsStreamViewAndDelete) {
    IPXFileRessourceInfo* Entry = Add(*Manager, Png(8, 8), u"", 5u);
    ASSERT_NE(Entry, nullptr) << Refusal;
    auto* Object = dynamic_cast<TPXFileRessourceInfo*>(Entry);
    EXPECT_EQ(Object->GetID(), 5u);
    EXPECT_EQ(Object->GetLabel(), u"(File 5)");
    EXPECT_EQ(Object->GetXMLClassLabel(), u"FILEITEM_TYPE.PNG");
    EXPECT_EQ(Entry->GetFileManager(), Manager);
    EXPECT_EQ(Entry->GetFileType(), 1u);
    EXPECT_EQ(Entry->GetHash(), Crc(Png(8, 8)));
    EXPECT_EQ(Object->CopyPropertiesFrom(Object), 0);

    std::shared_ptr<Platform::TStream> View = Entry->GetStreamAdapter();
    EXPECT_EQ(Entry->GetStreamAdapter(), View);
    EXPECT_EQ(BytesOf(View.get()), Png(8, 8));

    ASSERT_NE(Manager->GetContainer()->GetFileSet0()->FindContent(5), nullptr);
    EXPECT_TRUE(Manager->DeleteFile(5));
    EXPECT_EQ(Manager->GetContainer()->GetFileSet0()->FindContent(5), nullptr);
    // The view outlives the entry and reads nothing.
    EXPECT_EQ(View->Size(), 0);
}

TEST_F(ResFiles, AnEntryTakesTheClassOfItsTypeAndKeepsItsValues) {
    // A new entry and one of a type without a class of its own have the generic class.
    IBlockObject* Item = Manager->GetFileDB()->GetOrAddFile(UnicodeString(), std::nullopt);
    auto* Object = Item != nullptr ? dynamic_cast<TPXFileRessourceInfo*>(Item) : nullptr;
    ASSERT_NE(Object, nullptr);
    IPXFileRessourceInfo* Entry = Object;
    EXPECT_EQ(Object->GetXMLClassLabel(), u"FILEITEM_TYPE.GENERIC");
    TBytesStream First({'G', 'I', 'F', '8', '9', 'a', 1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    ASSERT_TRUE(Entry->LoadFromStream(&First));
    EXPECT_EQ(Object->GetXMLClassLabel(), u"FILEITEM_TYPE.GENERIC");
    EXPECT_EQ(Entry->GetFileType(), 3u);
    ASSERT_GE(Object->SetPropValue(u"Label", UnicodeString(u"Shown")), 0);
    EXPECT_FALSE(Object->HasProperty(u"Note", false));

    // A picture switches to the PNG class: type, hash and label carried over, its own property at its default.
    TBytesStream Picture(Png(8, 8));
    ASSERT_TRUE(Entry->LoadFromStream(&Picture));
    EXPECT_EQ(Object->GetXMLClassLabel(), u"FILEITEM_TYPE.PNG");
    EXPECT_EQ(Entry->GetFileType(), 1u);
    EXPECT_EQ(Entry->GetHash(), Crc(Png(8, 8)));
    EXPECT_EQ(Object->GetPropText(u"Label", nullptr, u""), u"Shown");
    EXPECT_EQ(Object->GetPropValue<uint32_t>(u"Note"), 7u);

    // Written and read back, the entry keeps its class and values.
    TBytesStream Stream({});
    {
        TBlockFilterVersion Version(0x01000000, 0x01000000, 0, 0x01000000);
        TBinaryFilter32 Filter(&Stream, 0x46, &Version);
        ASSERT_LT(Filter.Write(u"FM", Manager), bfrFirstError);
    }
    TPXFileManager* Back = NewManager();
    Stream.SetPosition(0);
    {
        TBlockFilterVersion Version(0x01000000, 0x01000000, 0, 0x01000000);
        TBinaryFilter32 Filter(&Stream, 0x46, &Version);
        ASSERT_LT(Filter.Read(u"FM", Back, false), bfrFirstError);
    }
    ASSERT_EQ(Back->CountFiles(), 1u);
    auto* Read = dynamic_cast<TPXFileRessourceInfo*>(Back->GetFileDB()->GetFiles()->GetByIndex(0));
    ASSERT_NE(Read, nullptr);
    EXPECT_EQ(Read->GetXMLClassLabel(), u"FILEITEM_TYPE.PNG");
    EXPECT_EQ(Read->GetHash(), Crc(Png(8, 8)));
    EXPECT_EQ(Read->GetFileType(), 1u);
    EXPECT_EQ(Read->GetPropText(u"Label", nullptr, u""), u"Shown");

    // Back to a type without class: the class stays, and so do the values.
    TBytesStream Gif({'G', 'I', 'F', '8', '9', 'a', 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    ASSERT_TRUE(Entry->LoadFromStream(&Gif));
    EXPECT_EQ(Object->GetXMLClassLabel(), u"FILEITEM_TYPE.PNG");
    EXPECT_EQ(Entry->GetFileType(), 3u);
    EXPECT_EQ(Object->GetPropText(u"Label", nullptr, u""), u"Shown");
    // A database that names no type leaves the class as well.
    SetHWDBPort(&HWDB);
    TBytesStream Short({1, 2, 3});
    ASSERT_TRUE(Entry->LoadFromStream(&Short));
    EXPECT_EQ(Entry->GetFileType(), 0u);
    EXPECT_EQ(Object->GetXMLClassLabel(), u"FILEITEM_TYPE.PNG");
    SetHWDBPort(&Port);
}

TEST_F(ResFiles, ResultMessagesAlsoGoToTheProjectsList) {
    struct TResultProject : TTestProject {
        TVAQResultInfos* GetResultInfoList() override { return &Results; }
        TVAQResultInfos Results;
    };
    auto Project = std::make_unique<TResultProject>();
    auto* Own = new TPXFileManager(Project.get(), 7);
    Own->AddResultMessage(u"too many files");
    ASSERT_EQ(Project->Results.Size(), 1u);
    IVAQResultInfo* Message = Project->Results.GetMessage(0);
    EXPECT_EQ(Message->GetText(nullptr), u"too many files");
    EXPECT_EQ(Message->GetSeverity(), risWarning);
    EXPECT_EQ(Own->GetResultMessages(), (std::vector<UnicodeString>{u"too many files"}));
    delete Own;
}

// ---- adding and deleting

TEST_F(ResFiles, AddFileTakesTheFileNameAndStampsTheVersion) {
    const fs::path Path = FileWith("logo.png", Png(64, 48, 1));
    IPXFileRessourceInfo* Entry = nullptr;
    ASSERT_TRUE(Manager->AddFile(Text(Path), Entry));
    ASSERT_NE(Entry, nullptr);
    EXPECT_EQ(Entry->GetFileLabel(), u"logo.png");
    EXPECT_EQ(Entry->GetHash(), Crc(Png(64, 48, 1)));
    EXPECT_EQ(Manager->GetContainerVersion(), static_cast<uint32_t>(ResFilesNow));
    EXPECT_EQ(Manager->CountFiles(), 1u);
    EXPECT_TRUE(HasHash(Entry, Crc(Png(64, 48, 1))));
    EXPECT_FALSE(HasHash(Entry, 1));
    EXPECT_FALSE(HasHash(nullptr, 0));
}

TEST_F(ResFiles, RefusedFilesLeaveNothingBehind) {
    std::vector<uint8_t> Gif{'G', 'I', 'F', '8', '9', 'a'};
    Gif.resize(40, 0);
    const struct {
        fs::path Path;
        int32_t Code;
    } Cases[] = {
        {Folder / "missing.png", -999},
        {FileWith("wide.png", Png(65, 48)), -995},
        {FileWith("laced.png", Png(8, 8, 2)), -994},
        {FileWith("a.gif", Gif), -1000},
        {FileWith("empty.png", {}), -1000},
        {Folder, -999},
    };
    for (const auto& Case : Cases) {
        IPXFileRessourceInfo* Entry = nullptr;
        EXPECT_FALSE(Manager->AddFile(Text(Case.Path), Entry)) << Case.Path;
        EXPECT_EQ(Entry, nullptr);
        EXPECT_EQ(Manager->GetLastRefusal(), Case.Code) << Case.Path;
        EXPECT_EQ(Manager->CheckFile(Text(Case.Path)), Case.Code) << Case.Path;
    }
    EXPECT_EQ(Manager->CountFiles(), 0u);
    EXPECT_EQ(Manager->GetContainerVersion(), 0u);
    EXPECT_EQ(Manager->GetContainer()->GetFileSet0()->GetContent()->Size(), 0u);
    EXPECT_FALSE(Manager->DeleteFile(42));
    EXPECT_EQ(Manager->GetContainerVersion(), 0u);
}

TEST_F(ResFiles, LimitsOfCountAndSize) {
    for (uint8_t Index = 0; Index < 70; ++Index)
        ASSERT_NE(Add(*Manager, Png(8, 8, 0, Index), u"f"), nullptr) << int(Index);
    EXPECT_EQ(Add(*Manager, Png(8, 8, 0, 200), u"f"), nullptr);
    EXPECT_EQ(Manager->GetLastRefusal(), -996);
    EXPECT_EQ(Manager->CountFiles(), 70u);
    // Replacing the content of a stored file adds no entry.
    EXPECT_NE(Add(*Manager, Png(8, 8, 0, 201), u"g", 1u), nullptr);
    EXPECT_EQ(Manager->CountFiles(), 70u);
}

TEST_F(ResFiles, AddFromStreamWithAnIDReplacesOnlyAfterALoad) {
    IPXFileRessourceInfo* First = Add(*Manager, Png(8, 8, 0, 1), u"first", 9u);
    ASSERT_NE(First, nullptr);
    const uint32_t Hash = First->GetHash();
    // A refused stream changes nothing of the stored entry.
    EXPECT_EQ(Add(*Manager, Png(99, 8), u"second", 9u), nullptr);
    EXPECT_EQ(First->GetHash(), Hash);
    EXPECT_EQ(First->GetFileLabel(), u"first");
    EXPECT_EQ(BytesOf(First->GetContentStream()->GetStream()), Png(8, 8, 0, 1));
    // An accepted one replaces the content of the same entry.
    EXPECT_EQ(Add(*Manager, Png(8, 8, 0, 2), u"second", 9u), First);
    EXPECT_EQ(First->GetHash(), Crc(Png(8, 8, 0, 2)));
    EXPECT_EQ(First->GetFileLabel(), u"second");
    EXPECT_EQ(Manager->CountFiles(), 1u);
    EXPECT_EQ(Manager->GetContainer()->GetFileSet0()->GetContent()->Size(), 1u);
}

TEST_F(ResFiles, FillLevelText) {
    class TFullManager : public TPXFileManager {
    public:
        using TPXFileManager::TPXFileManager;
        uint32_t EstimateContainerSize() override { return 36700160; }
    };
    auto* Full = new TFullManager(Root.get(), 8);
    Managers.push_back(Full);
    for (uint8_t Index = 0; Index < 70; ++Index)
        ASSERT_NE(Add(*Full, Png(8, 8, 0, Index), u"f"), nullptr);
    EXPECT_EQ(Full->GetRessourceInfoText(), u"70 of max. 70 Files, Ressource memory usage: 50.0%");
}

TEST_F(ResFiles, EstimateFollowsTheAnalysisCounts) {
    const uint32_t Empty = Manager->EstimateContainerSize();
    ASSERT_NE(Add(*Manager, Png(8, 8), u"a"), nullptr);
    const uint32_t One = Manager->EstimateContainerSize();
    // The bytes of the file and the blocks that hold it.
    EXPECT_GE(One - Empty, Png(8, 8).size());
    EXPECT_LT(One - Empty, Png(8, 8).size() + 64);
}

// ---- import

TEST_F(ResFiles, ImportAddsOnlyNewFiles) {
    ASSERT_NE(Add(*Manager, Png(8, 8, 0, 1), u"a"), nullptr);
    ASSERT_NE(Add(*Manager, Png(8, 8, 0, 2), u"b"), nullptr);
    TPXFileManager* Same = NewManager();
    ASSERT_NE(Add(*Same, Png(8, 8, 0, 2), u"b2"), nullptr);
    ASSERT_NE(Add(*Same, Png(8, 8, 0, 1), u"a2"), nullptr);
    TRecordingDecision Known(1);
    EXPECT_EQ(Manager->ImportFiles(Same, &Known), 1);
    EXPECT_EQ(Manager->CountFiles(), 2u);
    ASSERT_EQ(Known.Reports.size(), 2u);
    for (const auto& Report : Known.Reports) {
        EXPECT_EQ(Report.Decision, 3);
        auto* Result = Report.Result != nullptr ? dynamic_cast<IPXFileRessourceInfo*>(Report.Result) : nullptr;
        ASSERT_NE(Result, nullptr);
        EXPECT_EQ(Result->GetHash(), Report.Entry->GetHash());
        EXPECT_EQ(Result->GetFileManager(), Manager);
    }

    TPXFileManager* New = NewManager();
    ASSERT_NE(Add(*New, Png(8, 8, 0, 3), u"c"), nullptr);
    TRecordingDecision NoAdd(0);
    Manager->ImportFiles(New, &NoAdd);
    EXPECT_EQ(Manager->CountFiles(), 2u);
    ASSERT_EQ(NoAdd.Reports.size(), 1u);
    EXPECT_EQ(NoAdd.Reports[0].Decision, 2);
    EXPECT_EQ(NoAdd.Reports[0].Result, nullptr);
    TRecordingDecision DoAdd(1);
    Manager->ImportFiles(New, &DoAdd);
    Manager->ImportFiles(New, &DoAdd);
    EXPECT_EQ(Manager->CountFiles(), 3u);
    ASSERT_EQ(DoAdd.Reports.size(), 2u);
    EXPECT_EQ(DoAdd.Reports[0].Decision, 2);
    EXPECT_EQ(DoAdd.Reports[1].Decision, 3);
    EXPECT_EQ(DoAdd.Reports[0].Result, DoAdd.Reports[1].Result);
}

// ---- container stream of the manager and the free functions

TEST_F(ResFiles, ManagerContainerStreamAndHelpers) {
    vaqtest::TLogCapture Log(0x2006);
    EXPECT_FALSE(Manager->WriteContainer(nullptr, nullptr));
    EXPECT_FALSE(Manager->ReadContainer(Manager->GetContainer(), nullptr));
    ASSERT_NE(Add(*Manager, Png(8, 8), u"a"), nullptr);
    TBytesStream Stream({});
    ASSERT_TRUE(Manager->WriteContainer(nullptr, &Stream));
    EXPECT_EQ(Log.With(u"(internal) to stream").size(), 1u);
    TPXFileRessourceContainer Other(nullptr);
    Stream.SetPosition(0);
    ASSERT_TRUE(Manager->ReadContainer(&Other, &Stream));
    ASSERT_TRUE(Manager->WriteContainer(&Other, &Stream));
    EXPECT_EQ(Log.With(u"(given) to stream").size(), 1u);
    ASSERT_NE(Other.GetFileSet0()->FindContent(Manager->GetFileDB()->GetFiles()->GetByIndex(0)->GetID()), nullptr);

    EXPECT_EQ(Crc32OfFile(Text(Folder / "missing")), 0u);
    EXPECT_EQ(Crc32OfFile(Text(FileWith("x", Png(3, 3)))), Crc(Png(3, 3)));
    TBytesStream Bytes(Png(3, 3));
    Bytes.SetPosition(10);
    EXPECT_EQ(Crc32OfStream(&Bytes), Crc(Png(3, 3)));
    EXPECT_EQ(Crc32OfStream(nullptr), 0u);
}

TEST_F(ResFiles, ManagerStreamKeepsFilesAndDistrustsTheStoredFolder) {
    Manager->SetRessourcePath(Text(Folder / "export"));
    ASSERT_NE(Add(*Manager, Png(8, 8, 0, 1), u"a"), nullptr);
    TBytesStream Stream({});
    {
        TBlockFilterVersion Version(0x01000000, 0x01000000, 0, 0x01000000);
        TBinaryFilter32 Filter(&Stream, 0x46, &Version);
        ASSERT_LT(Filter.Write(u"FM", Manager), bfrFirstError);
    }
    TPXFileManager* Back = NewManager();
    Stream.SetPosition(0);
    {
        TBlockFilterVersion Version(0x01000000, 0x01000000, 0, 0x01000000);
        TBinaryFilter32 Filter(&Stream, 0x46, &Version);
        ASSERT_LT(Filter.Read(u"FM", Back, false), bfrFirstError);
    }
    EXPECT_EQ(Back->GetContainerVersion(), static_cast<uint32_t>(ResFilesNow));
    EXPECT_EQ(Back->GetRessourcePath(), Text(Folder / "export"));
    EXPECT_TRUE(Back->GetTrustedRessourcePath().empty());
    ASSERT_EQ(Back->CountFiles(), 1u);
    auto* Entry = dynamic_cast<IPXFileRessourceInfo*>(Back->GetFileDB()->GetFiles()->GetByIndex(0));
    ASSERT_NE(Entry, nullptr);
    EXPECT_EQ(Entry->GetFileLabel(), u"a");
    EXPECT_EQ(BytesOf(Entry->GetContentStream()->GetStream()), Png(8, 8, 0, 1));
    // Exports wait until the folder is set in this run.
    EXPECT_FALSE(Entry->ExportToFile(true));
    EXPECT_FALSE(fs::exists(Folder / "export" / "a.png"));
    Back->SetRessourcePath(Back->GetRessourcePath());
    EXPECT_TRUE(Entry->ExportToFile(true));
    EXPECT_TRUE(fs::exists(Folder / "export" / "a.png"));
}

// ---- export and reload

TEST_F(ResFiles, ExportWritesInsideTheFolderAndEmptiesOnlyAfterACheck) {
    Manager->SetRessourcePath(Text(Folder / "export"));
    IPXFileRessourceInfo* Entry = Add(*Manager, Png(8, 8), u"..\\..\\x");
    ASSERT_NE(Entry, nullptr);
    EXPECT_EQ(Entry->GetExportFilePath(), Text(fs::weakly_canonical(Folder / "export") / ".._.._x.png"));
    ASSERT_TRUE(Entry->ExportToFile(true));
    EXPECT_EQ(ReadFile(Folder / "export" / ".._.._x.png"), Png(8, 8));
    EXPECT_EQ(Entry->GetContentStream()->GetStream()->Size(), 0);
    // Nothing asked: true, nothing written.
    EXPECT_TRUE(Entry->ExportToFile(false));
    // The export file comes back as it was.
    EXPECT_TRUE(Entry->ReloadFromExportFile());
    EXPECT_EQ(BytesOf(Entry->GetContentStream()->GetStream()), Png(8, 8));
    EXPECT_EQ(std::distance(fs::directory_iterator(Folder), fs::directory_iterator()), 1);
}

TEST_F(ResFiles, ExportIntoAFolderThatCannotBeWrittenKeepsTheContent) {
    Manager->SetRessourcePath(Text(Folder / "no" / "such" / "folder"));
    IPXFileRessourceInfo* Entry = Add(*Manager, Png(8, 8), u"a");
    ASSERT_NE(Entry, nullptr);
    EXPECT_FALSE(Entry->ExportToFile(true));
    EXPECT_EQ(BytesOf(Entry->GetContentStream()->GetStream()), Png(8, 8));
}

TEST_F(ResFiles, ReloadChecksAChangedFile) {
    Manager->SetRessourcePath(Text(Folder / "export"));
    IPXFileRessourceInfo* Entry = Add(*Manager, Png(8, 8), u"a");
    ASSERT_NE(Entry, nullptr);
    const fs::path File = Folder / "export" / "a.png";
    // A changed file that could not be added is refused; the memory stays.
    WriteFile(File, Png(800, 8));
    EXPECT_FALSE(Entry->ReloadFromExportFile());
    EXPECT_EQ(BytesOf(Entry->GetContentStream()->GetStream()), Png(8, 8));
    // A changed picture that passes is taken, with its hash and a new version.
    Manager->TouchContainerVersion();
    WriteFile(File, Png(16, 16));
    EXPECT_TRUE(Entry->ReloadFromExportFile());
    EXPECT_EQ(Entry->GetHash(), Crc(Png(16, 16)));
    EXPECT_EQ(BytesOf(Entry->GetContentStream()->GetStream()), Png(16, 16));
    // A link at the export file is not followed.
    fs::remove(File);
    WriteFile(Folder / "target.png", Png(4, 4));
    fs::create_symlink(Folder / "target.png", File);
    EXPECT_FALSE(Entry->ReloadFromExportFile());
    EXPECT_EQ(Entry->GetHash(), Crc(Png(16, 16)));
    // Exporting replaces the link with a file; the link's target stays as it was.
    EXPECT_TRUE(Entry->ExportToFile(true));
    EXPECT_FALSE(fs::is_symlink(File));
    EXPECT_EQ(ReadFile(Folder / "target.png"), Png(4, 4));
    EXPECT_EQ(ReadFile(File), Png(16, 16));
}

TEST_F(ResFiles, WithContentReloadsBeforeAWriteAndNotesAMissingContent) {
    Manager->SetRessourcePath(Text(Folder / "export"));
    Manager->SetWithContent(true);
    IPXFileRessourceInfo* Entry = Add(*Manager, Png(8, 8), u"a");
    ASSERT_NE(Entry, nullptr);
    ASSERT_TRUE(Entry->ExportToFile(true));
    TBytesStream Stream({});
    {
        TBlockFilterVersion Version(0x01000000, 0x01000000, 0, 0x01000000);
        TBinaryFilter32 Filter(&Stream, 0x46, &Version);
        ASSERT_LT(Filter.Write(u"FM", Manager), bfrFirstError);
    }
    EXPECT_EQ(BytesOf(Entry->GetContentStream()->GetStream()), Png(8, 8));
    // Its file gone and the memory empty: a result message, no content.
    fs::remove(Folder / "export" / "a.png");
    ASSERT_TRUE(Entry->ExportToFile(true));
    EXPECT_EQ(Entry->GetContentStream()->GetStream()->Size(), 0);
    fs::remove(Folder / "export" / "a.png");
    EXPECT_FALSE(Entry->ReloadFromExportFile());
    EXPECT_EQ(Manager->GetResultMessages().size(), 1u);
}

// ---- bad files

TEST_F(ResFiles, FilesThatAreNoPlainFilesAreRefusedAtOnce) {
    const fs::path Fifo = Folder / "fifo";
    ASSERT_EQ(::mkfifo(Fifo.c_str(), 0600), 0);
    const fs::path Zero = Folder / "zero";
    fs::create_symlink("/dev/zero", Zero);
    const fs::path Big = Folder / "big.png";
    WriteFile(Big, Png(8, 8));
    fs::resize_file(Big, 80u * 1024 * 1024);
    const std::vector<uint8_t> Picture = Png(8, 8);
    const fs::path Short = FileWith("short.png", std::vector<uint8_t>(Picture.begin(), Picture.begin() + 15));
    const struct {
        fs::path Path;
        int32_t Code;
    } Cases[] = {{Fifo, -999}, {Zero, -999}, {Folder, -999}, {Big, -998}, {Short, -1000}};
    for (const auto& Case : Cases) {
        EXPECT_EQ(Manager->CheckFile(Text(Case.Path)), Case.Code) << Case.Path;
        EXPECT_EQ(Manager->DetectFileTypeOfFile(Text(Case.Path)), 0u) << Case.Path;
    }
    EXPECT_EQ(Manager->DetectFileTypeOfFile(Text(FileWith("ok.png", Png(8, 8)))), 1u);
    EXPECT_EQ(Manager->GetFileExtension(1), u".png");
    EXPECT_EQ(Manager->GetFileExtension(2), u"");
}

} // namespace

} // namespace pxfilemanagertests
