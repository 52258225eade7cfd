// Tests of the project's hardware-database record against a database of the test's own: the read that selects or
// takes the carried data set, refuses broken, forged or surplus sets and reports a missing version, and the write
// that carries the database's set only while the project is saved; the data set the user chose, kept by the project
// through a save and an open.
#include "PXRootTestSupport.h"

#include "HWDB/Database/HWInfoDB.h"
#include "TestSupport/HWDBFixture.h"
#include "TestSupport/LogCapture.h"
#include "TestSupport/RecordingFilter.h"
#include "VAQData/Core/BBaseContainer.h"
#include "VAQPXData/Project/PXHWDBPort.h"
#include "VAQPXData/Project/PXManagedRoot.h"
#include "VAQPXData/Project/PXProjectManager.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

// This file's own names, apart from those of the other test files built with it.
namespace pxdatahwinfotests {

namespace {

using namespace pxtest;

constexpr uint32_t V1 = 0x08010000;
constexpr uint32_t V2 = 0x08020000;

std::vector<uint8_t> BytesOf(Platform::TStream& Stream) {
    std::vector<uint8_t> Bytes(static_cast<size_t>(Stream.Size()));
    Stream.SetPosition(0);
    if (!Bytes.empty())
        Stream.Read(Bytes.data(), static_cast<int64_t>(Bytes.size()));
    Stream.SetPosition(0);
    return Bytes;
}

void Fill(Platform::TStream& Stream, const std::vector<uint8_t>& Bytes) {
    Stream.SetSize(0);
    Stream.SetPosition(0);
    if (!Bytes.empty())
        Stream.Write(Bytes.data(), static_cast<int64_t>(Bytes.size()));
    Stream.SetPosition(0);
}

// A database of two data sets, V1 and V2, imported from definitions and read back from their HWI
// file, so that each set has the bytes it was read from; the model's port is the process's.
class HWInfoRecord : public PXRootTest {
protected:
    void SetUp() override {
        PXRootTest::SetUp();
        Hwinfo_ns::RegisterHWInfoTypes();
        Log = std::make_unique<vaqtest::TLogCapture>(Vaqinfo_ns::VAQ_CAT_GUI | Vaqinfo_ns::VAQ_CAT_MSGGEN | 6);
        WasShowing = Vaqinfo_ns::InfoFormatter().MessageDisplay();
        Vaqinfo_ns::InfoFormatter().SetMessageDisplay(false);
        HW = std::make_unique<vaqtest::THWDBSandbox>();
        DB = HW->Database();
        ASSERT_NE(DB, nullptr);
        for (uint32_t Version : {V1, V2})
            ASSERT_TRUE(HW->Import({{"master.xml", "<HARDWARE><INFO Version=\"" + Hex(Version) +
                                                       "\"/><include>parts.xml</include></HARDWARE>"},
                                    {"parts.xml", "<PART typeid=\"5\" name=\"P\"/>"}}));
        ASSERT_TRUE(DB->WriteHWI(u"Sets.vhi", false));
        ASSERT_TRUE(DB->LoadExternal(u"Sets.vhi"));
        SetHWDBPort(GetProcessHWDBPort());
        Port = GetHWDBPort();
        Platform::TMemoryStream Stream;
        ASSERT_TRUE(Port->GetDataSetBytes(V2, Stream));
        SetV2 = BytesOf(Stream);
        ASSERT_TRUE(Port->GetDataSetBytes(V1, Stream));
        SetV1 = BytesOf(Stream);
    }
    void TearDown() override {
        RemoveProcessHWDBPort();
        SetHWDBPort(&HWDB);
        HW.reset();
        Vaqinfo_ns::InfoFormatter().SetMessageDisplay(WasShowing);
        Log.reset();
        PXRootTest::TearDown();
    }
    static std::string Hex(uint32_t Version) {
        char Text[16];
        std::snprintf(Text, sizeof Text, "0x%08X", Version);
        return Text;
    }
    static TPXDataHWInfo& Record(TPXProject& Root) { return *Root.GetGlobalDataObject()->GetHWInfo(); }

    // A project of version V2 saved as a project (purpose 2) while the database holds V2; the
    // record's carried copy set before the save when Carried is given.
    std::vector<uint8_t> SavedProject(uint16_t Purpose = 2, const std::vector<uint8_t>* Carried = nullptr) {
        TPXProject Root(nullptr, 2, nullptr);
        Record(Root).FVersion = V2;
        if (Carried != nullptr)
            Fill(*Record(Root).GetDataSetStream()->GetStream(), *Carried);
        Root.SetStreamPurpose(Purpose);
        return WriteRoot(Root);
    }
    // The database without V2, with V1 selected.
    void DropV2() {
        ASSERT_TRUE(Port->DeleteDataSet(V2));
        ASSERT_TRUE(Port->SelectVersion(V1));
    }
    size_t Messages() { return Log->With(u"from project config could not be loaded!").size(); }

    std::unique_ptr<vaqtest::TLogCapture> Log;
    bool WasShowing = false;
    std::unique_ptr<vaqtest::THWDBSandbox> HW;
    Hwinfo_ns::THWInfoDBImpl* DB = nullptr;
    IPXHWDBPort* Port = nullptr;
    std::vector<uint8_t> SetV1;
    std::vector<uint8_t> SetV2;
};

// ---- reading

TEST_F(HWInfoRecord, AHeldVersionIsSelectedWhetherOrNotTheFileCarriesIt) {
    for (uint16_t Purpose : {uint16_t{0}, uint16_t{2}}) {
        SCOPED_TRACE(Purpose);
        const std::vector<uint8_t> Bytes = SavedProject(Purpose);
        ASSERT_TRUE(Port->SelectVersion(V1));
        const size_t Sets = DB->GetDataSets()->Size();
        TPXProject Copy(nullptr, 2, nullptr);
        ASSERT_LT(ReadRoot(Copy, Bytes), bfrFirstError);
        EXPECT_EQ(Port->GetSelectedVersion(), V2);
        EXPECT_EQ(DB->GetDataSets()->Size(), Sets);
        EXPECT_FALSE(Record(Copy).IsChanged());
        // Only a project save carries the set.
        EXPECT_EQ(Record(Copy).GetDataSetStream()->GetStream()->Size() != 0, Purpose == 2);
    }
}

TEST_F(HWInfoRecord, AMissingVersionIsTakenFromTheFileThatCarriesIt) {
    const std::vector<uint8_t> Bytes = SavedProject();
    DropV2();
    TPXProject Copy(nullptr, 2, nullptr);
    Record(Copy).SetProjectHWInfoVersion(V1 + 5);
    ASSERT_LT(ReadRoot(Copy, Bytes), bfrFirstError); // no 1010
    EXPECT_TRUE(Port->HasVersion(V2));
    EXPECT_EQ(Port->GetSelectedVersion(), V2);
    auto* Taken = dynamic_cast<Hwinfo_ns::THWInfoRoot*>(DB->GetDataSet(&V2));
    ASSERT_NE(Taken, nullptr);
    EXPECT_EQ(Taken->GetDataSource(), 4u);
    EXPECT_FALSE(Record(Copy).IsChanged());
    EXPECT_EQ(Messages(), 0u);
    EXPECT_EQ(Log->With(u"into the database").size(), 1u);
    // The set taken carries the same bytes on the next save; the stream header's write time
    // (bytes 8-11) is the moment the set was read, so it is left out of the comparison.
    Platform::TMemoryStream Again;
    ASSERT_TRUE(Port->GetDataSetBytes(V2, Again));
    auto WithoutWriteTime = [](std::vector<uint8_t> Bytes) {
        if (Bytes.size() >= 12)
            std::fill(Bytes.begin() + 8, Bytes.begin() + 12, uint8_t{0});
        return Bytes;
    };
    EXPECT_EQ(WithoutWriteTime(BytesOf(Again)), WithoutWriteTime(SetV2));
}

TEST_F(HWInfoRecord, AMissingVersionWithoutACarriedSetReports1010) {
    const std::vector<uint8_t> Bytes = SavedProject(0);
    DropV2();
    TPXProject Copy(nullptr, 2, nullptr);
    EXPECT_EQ(ReadRoot(Copy, Bytes), bfrHWDBIncompatible);
    EXPECT_EQ(Record(Copy).FVersion, V2);
    EXPECT_EQ(Port->GetSelectedVersion(), V1);
    EXPECT_EQ(Messages(), 0u);
}

// A carried set that is broken, of another version, or does not fit: the message, nothing added,
// the selection kept, and the 1010 of the missing version.
TEST_F(HWInfoRecord, ACarriedSetThatCannotBeTakenLeavesTheDatabaseAsItWas) {
    std::vector<uint8_t> Flipped = SetV2;
    Flipped[Flipped.size() / 2] ^= 0x5A;
    struct TCase {
        const char* What;
        std::vector<uint8_t> Carried;
    };
    const TCase Cases[] = {
        {"truncated", std::vector<uint8_t>(SetV2.begin(), SetV2.begin() + SetV2.size() / 2)},
        {"another version", SetV1},
        {"bit flip", Flipped},
        {"zeros", std::vector<uint8_t>(4096, 0)},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.What);
        if (!Port->HasVersion(V2)) {
            ASSERT_TRUE(DB->LoadExternal(u"Sets.vhi"));
        }
        const std::vector<uint8_t> Bytes = SavedProject(2, &Case.Carried);
        DropV2();
        const size_t Sets = DB->GetDataSets()->Size();
        const size_t Before = Messages();
        TPXProject Copy(nullptr, 2, nullptr);
        EXPECT_EQ(ReadRoot(Copy, Bytes), bfrHWDBIncompatible);
        EXPECT_FALSE(Port->HasVersion(V2));
        EXPECT_EQ(DB->GetDataSets()->Size(), Sets);
        EXPECT_EQ(Port->GetSelectedVersion(), V1);
        EXPECT_EQ(Messages(), Before + 1);
    }
    EXPECT_EQ(Log->With(u"HWINFO-DB V08020000 from project config could not be loaded!").size(), std::size(Cases));
}

TEST_F(HWInfoRecord, AFullDatabaseTakesNoCarriedSet) {
    const std::vector<uint8_t> Bytes = SavedProject();
    DropV2();
    for (uint32_t Version = 0x07000000; DB->GetDataSets()->Size() < Hwinfo_ns::MaxDataSets; ++Version) {
        auto* Set = dynamic_cast<Hwinfo_ns::THWInfoRoot*>(DB->AddDataSet());
        ASSERT_NE(Set, nullptr);
        Hwinfo_ns::THWInfoRootInfo Info;
        Info.Version = Version;
        Set->SetRootInfo(Info);
    }
    Platform::TMemoryStream Carried;
    Fill(Carried, SetV2);
    EXPECT_EQ(Port->AddDataSetFromBytes(Carried, V2), bfrNoInstance);
    TPXProject Copy(nullptr, 2, nullptr);
    EXPECT_EQ(ReadRoot(Copy, Bytes), bfrHWDBIncompatible);
    EXPECT_EQ(DB->GetDataSets()->Size(), Hwinfo_ns::MaxDataSets);
    EXPECT_FALSE(Port->HasVersion(V2));
    EXPECT_EQ(Messages(), 1u);
}

TEST_F(HWInfoRecord, ACarriedSetTruncatedAnywhereIsRefused) {
    Platform::TMemoryStream Carried;
    const size_t Sets = DB->GetDataSets()->Size() - 1;
    DropV2();
    // Every offset of a small set; a stride that still meets every block header of a larger one.
    const size_t Step = SetV2.size() > 4096 ? SetV2.size() / 1024 : 1;
    for (size_t Length = 0; Length < SetV2.size(); Length += Step) {
        Fill(Carried, std::vector<uint8_t>(SetV2.begin(), SetV2.begin() + Length));
        ASSERT_GE(Port->AddDataSetFromBytes(Carried, V2), bfrFirstError) << Length;
        ASSERT_EQ(DB->GetDataSets()->Size(), Sets) << Length;
    }
    EXPECT_EQ(Port->GetSelectedVersion(), V1);
    Fill(Carried, std::vector<uint8_t>(size_t{64} << 20, 0));
    EXPECT_GE(Port->AddDataSetFromBytes(Carried, V2), bfrFirstError);
    EXPECT_EQ(DB->GetDataSets()->Size(), Sets);
    Fill(Carried, SetV2);
    EXPECT_LT(Port->AddDataSetFromBytes(Carried, V2), bfrFirstError);
    // A held version is never taken again.
    EXPECT_GE(Port->AddDataSetFromBytes(Carried, V2), bfrFirstError);
    EXPECT_EQ(DB->GetDataSets()->Size(), Sets + 1);
}

// ---- writing

TEST_F(HWInfoRecord, OnlyAProjectSaveOfAHeldVersionCarriesTheSet) {
    TPXProject Root(nullptr, 2, nullptr);
    TPXDataHWInfo& Node = Record(Root);
    auto Written = [&](uint16_t Purpose, uint32_t Flags) {
        Root.SetStreamPurpose(Purpose);
        vaqtest::TRecordingFilter Filter(bfsWriting, Flags);
        Node.DoIOObject(&Filter);
        std::vector<std::u16string> Children;
        for (const std::u16string& Call : Filter.calls)
            if (Call.rfind(u"BO ", 0) == 0)
                Children.push_back(Call.substr(3));
        return Children;
    };
    const std::vector<std::u16string> None;
    const std::vector<std::u16string> Carried = {u"&DataSet id=2 {"};
    Node.FVersion = 0x08990000; // not in the database
    EXPECT_EQ(Written(2, 0), None);
    Node.FVersion = V1;
    EXPECT_TRUE(Node.SetProjectHWInfoVersion(V2));
    for (uint16_t Purpose : {uint16_t{0}, uint16_t{1}, uint16_t{4}, uint16_t{5}})
        EXPECT_EQ(Written(Purpose, 0), None) << Purpose;
    EXPECT_EQ(Written(2, 0x800), None);
    // The analysis writes the database's data set object itself.
    const std::vector<std::u16string> Analyzed = Written(2, 0x400);
    ASSERT_FALSE(Analyzed.empty());
    EXPECT_EQ(Analyzed.front(), u"HWDB Project, analyzed id=0 {");
    EXPECT_EQ(std::count(Analyzed.begin(), Analyzed.end(), u"&DataSet id=2 {"), 0);
    EXPECT_EQ(Written(2, 0), Carried);
}

TEST_F(HWInfoRecord, ASaveRefreshesAChangedOrEmptyCarriedCopy) {
    TPXProject Root(nullptr, 2, nullptr);
    TPXDataHWInfo& Node = Record(Root);
    Root.SetStreamPurpose(2);
    Platform::TStream& Carried = *Node.GetDataSetStream()->GetStream();
    auto Save = [&] {
        vaqtest::TRecordingFilter Filter(bfsWriting, 0);
        Node.DoIOObject(&Filter);
        return BytesOf(Carried);
    };
    // Read from a file without a carried set: the save carries the database's.
    Node.FVersion = V2;
    EXPECT_EQ(Save(), SetV2);
    // Unchanged: the carried copy stays as it is.
    const std::vector<uint8_t> Other = {1, 2, 3};
    Fill(Carried, Other);
    EXPECT_EQ(Save(), Other);
    // A new version: the database's set replaces the copy.
    Node.FVersion = V1;
    ASSERT_TRUE(Node.SetProjectHWInfoVersion(V2));
    EXPECT_EQ(Save(), SetV2);
}

// ---- the data set the user chose

// The project keeps the chosen set as its version (the one it held becomes the declined one) and is modified only by
// a change; saved, and opened while the database has another set active, it selects its set again. A project without
// a manager keeps the set too.
TEST_F(HWInfoRecord, TheChosenDataSetIsKeptThroughASaveAndAnOpen) {
    char Template[] = "/tmp/vaq-chosenset-XXXXXX";
    ASSERT_NE(::mkdtemp(Template), nullptr);
    const std::filesystem::path Dir = Template;
    struct TRemove {
        std::filesystem::path Dir;
        ~TRemove() {
            std::error_code Ignored;
            std::filesystem::remove_all(Dir, Ignored);
        }
    } Remove{Dir};
    const UnicodeString File = UnicodeString::FromUtf8((Dir / "chosen.vp10").string());
    TPXProjectManager Manager(TPXManagedRoot::Factory());
    Manager.SetWriteDataVersion(0x0A020300);
    Manager.SetModeProvider([] { return 0u; });
    Manager.SetRecoveryFolder(UnicodeString::FromUtf8(Dir.string()));
    Manager.SetMessageHandler([](uint32_t, const UnicodeString&, std::u16string_view) { return 6; });
    ASSERT_TRUE(Manager.NewProject(0));
    const auto Root = [&Manager] { return dynamic_cast<TPXManagedRoot*>(Manager.GetActiveProject())->Root(); };
    ASSERT_TRUE(Manager.SaveProject(File, false, true, false, nullptr));
    ASSERT_FALSE(Manager.IsModified());
    const uint32_t Held = Record(*Root()).FVersion;
    const uint32_t Other = Held == V1 ? V2 : V1;

    Root()->HWInfoDataSetChanged(Other);
    EXPECT_EQ(Record(*Root()).GetProjectHWInfoVersion(), Other);
    EXPECT_EQ(Record(*Root()).FDeclinedVersion, Held);
    EXPECT_TRUE(Manager.IsModified());
    Root()->HWInfoDataSetChanged(V2);
    ASSERT_TRUE(Manager.SaveProject(File, false, false, false, nullptr));
    Root()->HWInfoDataSetChanged(V2);
    EXPECT_FALSE(Manager.IsModified()) << "the same set again";

    ASSERT_TRUE(Port->SelectVersion(V1));
    ASSERT_TRUE(Manager.BeginOpenProject(File, nullptr)) << Manager.GetLastError().ToUtf8();
    Manager.FinishOpenProject(0);
    EXPECT_EQ(Record(*Root()).GetProjectHWInfoVersion(), V2);
    EXPECT_EQ(Port->GetSelectedVersion(), V2);

    TPXProject Alone(nullptr, 2, nullptr);
    Alone.HWInfoDataSetChanged(V1);
    EXPECT_EQ(Record(Alone).GetProjectHWInfoVersion(), V1);
}

} // namespace

} // namespace pxdatahwinfotests
