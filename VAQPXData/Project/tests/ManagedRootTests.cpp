// Tests of the project manager with the project root: a new project saved and opened again gives the same bytes,
// the load stages reach the root's runner, and the declined data-set version lives in the root's hardware record.
#include "PXRootTestSupport.h"

#include "VAQPXData/Project/LocationName.h"
#include "VAQPXData/Project/PXManagedRoot.h"
#include "VAQPXData/Project/PXProjectManager.h"

#include <filesystem>
#include <fstream>

// This file's own names, apart from those of the other test files built with it.
namespace managedroottests {

namespace {

using namespace pxtest;
namespace fs = std::filesystem;

class ManagedRoot : public PXRootTest {
protected:
    void SetUp() override {
        PXRootTest::SetUp();
        char Template[] = "/tmp/vaq-managedroot-XXXXXX";
        ASSERT_NE(::mkdtemp(Template), nullptr);
        Dir = Template;
        Manager = std::make_unique<TPXProjectManager>(
            TPXManagedRoot::Factory([this](TPXProject*, uint32_t Stage) { Stages.push_back(Stage); }));
        Manager->SetWriteDataVersion(0x0A020300);
        Manager->SetWriteTimeSource([] { return 0x5F000000u; });
        Manager->SetModeProvider([] { return 0u; });
        Manager->SetRecoveryFolder(UnicodeString::FromUtf8((Dir / "state").string()));
        Manager->SetMessageHandler([this](uint32_t ID, const UnicodeString&, std::u16string_view) {
            Shown.push_back(ID);
            return 6;
        });
    }
    void TearDown() override {
        Manager.reset();
        std::error_code Ec;
        fs::remove_all(Dir, Ec);
        PXRootTest::TearDown();
    }
    TPXProject* Root() { return dynamic_cast<TPXManagedRoot*>(Manager->GetActiveProject())->Root(); }
    UnicodeString Path(const char* Name) { return UnicodeString::FromUtf8((Dir / Name).string()); }
    static std::string Bytes(const fs::path& Path) {
        std::ifstream In(Path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
    }

    fs::path Dir;
    std::unique_ptr<TPXProjectManager> Manager;
    std::vector<uint32_t> Stages;
    std::vector<uint32_t> Shown;
};

TEST_F(ManagedRoot, NewProjectSavedAndOpenedWritesTheSameBytes) {
    ASSERT_TRUE(Manager->NewProject(0));
    EXPECT_EQ(static_cast<TPXObject*>(Root())->GetID(), 2u);
    Root()->SetPropValue(u"Title", UnicodeString(u"Studio Build"));
    for (const char16_t* Name : {u"Studio A", u"Rack 2"})
        dynamic_cast<TLocationName*>(Root()->GetLocationNames()->Add(InvalidIndex))->SetLabel(Name);
    Root()->AddHistoryMessage(u"Added two locations", false);
    // Without recorded edits the save entry names only the program and the file, so saving the
    // reopened project under the same name repeats it.
    Root()->GetUndoManager()->DeleteHistory();
    ASSERT_TRUE(Manager->SaveProject(Path("a.vp10"), false, true, false, nullptr));
    // The first save names the file the project had before it; the second names this one.
    ASSERT_TRUE(Manager->SaveProject(Path("a.vp10"), false, false, false, nullptr));
    const std::string First = Bytes(Dir / "a.vp10");
    EXPECT_EQ(First.substr(0, 4), std::string("VP9\0", 4));

    ASSERT_TRUE(Manager->BeginOpenProject(Path("a.vp10"), nullptr));
    Manager->FinishOpenProject(0);
    EXPECT_TRUE(Manager->GetLastError().empty());
    EXPECT_EQ(Stages, (std::vector<uint32_t>{1, 2}));
    EXPECT_EQ(Root()->GetLocationNames()->Size(), 2u);
    EXPECT_EQ(Root()->GetLoadState(), 0);
    Root()->GetUndoManager()->DeleteHistory();
    ASSERT_TRUE(Manager->SaveProject(Path("a.vp10"), false, true, false, nullptr));
    EXPECT_EQ(Bytes(Dir / "a.vp10"), First);
    EXPECT_TRUE(Shown.empty());
}

TEST_F(ManagedRoot, DeclinedDataSetIsKeptInTheRootsRecord) {
    ASSERT_TRUE(Manager->NewProject(0));
    IPXManagedProject* Project = Manager->GetActiveProject();
    EXPECT_TRUE(Project->SetDeclinedHWInfoVersion(0x09020000));
    EXPECT_FALSE(Project->SetDeclinedHWInfoVersion(0x09020000));
    EXPECT_EQ(Project->GetDeclinedHWInfoVersion(), 0x09020000u);
    EXPECT_EQ(Root()->GetGlobalDataIntf()->GetDeclinedHWInfoVersion(), 0x09020000u);
}

} // namespace

} // namespace managedroottests
