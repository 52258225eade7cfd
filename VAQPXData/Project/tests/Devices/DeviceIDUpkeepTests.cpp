// Tests of the upkeep of the ids that refer to a device: a new device number, audio ids removed, renumbered and
// updated, the queries over ids, the wizard's lists of logic ids, the report of duplicate logic provider ids and the
// repairs after loading.
#include "VAQPXData/Project/tests/Devices/DeviceIDTestSupport.h"

#include "VAQData/Identifiers/ResultInfo.h"
#include "VAQPXData/Intf/PXProjectManagerIntf.h"
#include "VAQPXData/Project/PXHistory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// This file's own names, apart from those of the other test files built with it.
namespace deviceidupkeeptests {

namespace {

using namespace deviceidtest;

using DeviceIDUpkeep = DeviceIDTest;

size_t CountOf(const std::u16string& Text, std::u16string_view Part) {
    size_t Count = 0;
    for (size_t At = Text.find(Part); At != std::u16string::npos; At = Text.find(Part, At + 1))
        ++Count;
    return Count;
}

// ---- a new device number

TEST_F(DeviceIDUpkeep, DeviceNumberChangeMovesEveryIdButTheKeptOnes) {
    // A device without a logic section of its own: its first block starts at 1.
    Device = AddDevice(10, 3);
    TIdOwner* Own = Owner(Device);
    TLogicProviderID* Block = Own->Block(6, 2);
    ASSERT_EQ(Block->GetLogicBase(), 1);
    TLogicID* Provided = Own->Logic(0x03000001);
    TLogicID* Lost = Own->Logic(0x03000999); // no provider answers: kind 31
    TLogicID* Global = Own->Logic(0x00000005);
    TPotID* Pot = Own->Pot(0x03000010);
    TPotID* GlobalPot = Own->Pot(0x00000010);
    TAudioIDProvider* Range = Own->Range(2, 0, 1, 0x30);
    TIdOwner* Elsewhere = Owner(AddDevice(13, 7));
    TAudioID* Reference = Elsewhere->Audio(Range->GetAudioID(0)->GetValue());
    ASSERT_EQ(Lost->GetKind(), 31);
    ASSERT_NE(Provided->GetKind(), 31);

    Device->PrepareDeviceNumberChange(3);
    EXPECT_TRUE(Device->HasKeptLogicIDs());
    IUndoManager* Undo = Root->GetUndoManager();
    Undo->BeginEdit();
    Device->SetID(4, sidNotify);
    Device->ChangeDeviceNumber(3, 4);
    const std::u16string Captions = LastStepCaptions();
    Undo->EndEdit(u"Renumber");
    EXPECT_FALSE(Device->HasKeptLogicIDs());
    EXPECT_EQ(Provided->GetValue(), 0x04000001u);
    EXPECT_EQ(Lost->GetValue(), 0x03000999u);
    EXPECT_EQ(Global->GetValue(), 0x00000005u);
    EXPECT_EQ(Pot->GetValue(), 0x04000010u);
    EXPECT_EQ(GlobalPot->GetValue(), 0x00000010u);
    EXPECT_EQ(Range->GetAudioID(0)->GetDeviceID(), 4);
    EXPECT_EQ(Reference->GetDeviceID(), 4);
    EXPECT_EQ(dynamic_cast<TExtraData*>(Root->GetExtraData())->GetNewDeviceNumber(), 4u);
    EXPECT_EQ(CountOf(Captions, u"Change Device Number"), 2u) << UnicodeString(Captions).ToUtf8();
    // Without a kept set every id of the number moves.
    Device->SetID(5, sidNotify);
    Device->ChangeDeviceNumber(4, 5);
    EXPECT_EQ(Provided->GetValue(), 0x05000001u);
    Device->ChangeDeviceNumber(3, 5);
    EXPECT_EQ(Lost->GetValue(), 0x05000999u);
    // Device number 0 is never moved.
    Device->ChangeDeviceNumber(0, 6);
    EXPECT_EQ(Global->GetValue(), 0x00000005u);
    EXPECT_EQ(GlobalPot->GetValue(), 0x00000010u);
}

// An owner whose label cannot be read: an undo record of it throws.
class TBrokenOwner : public TIdOwner {
public:
    using TIdOwner::TIdOwner;
    UnicodeString GetLabel() override {
        if (Broken)
            throw Platform::Exception(u"no label");
        return TIdOwner::GetLabel();
    }
    bool Broken = false;
};

TEST_F(DeviceIDUpkeep, KeptSetGoesAlsoWhenAnUndoRecordThrows) {
    AddConsole(3);
    TBrokenOwner Broken(Device, 950);
    Broken.Block(6, 2);
    Broken.Logic(0x03000001);
    Broken.Logic(0x03000999);
    Device->PrepareDeviceNumberChange(3);
    Broken.Broken = true;
    IUndoManager* Undo = Root->GetUndoManager();
    Undo->BeginEdit();
    EXPECT_THROW(Device->ChangeDeviceNumber(3, 4), Platform::Exception);
    Undo->EndEdit(u"Renumber");
    Broken.Broken = false;
    EXPECT_FALSE(Device->HasKeptLogicIDs());
}

// ---- audio ids

TEST_F(DeviceIDUpkeep, RemoveAudioIDClearsTheReferencesOfTheSameSource) {
    AddConsole(5);
    TIdOwner* Signals = Owner(Device);
    TAudioIDProvider* Stereo = Signals->Range(2, 1, 2, 0x10);
    TAudioIDProvider* Mono = Signals->Range(2, 0, 1, 0x30);
    TIdOwner* Refs = Owner(Device);
    TAudioID* Left = Refs->Audio(Stereo->GetAudioID(0)->GetValue());
    TAudioID* Right = Refs->Audio(Stereo->GetAudioID(1)->GetValue());
    TAudioID* Other = Refs->Audio(Mono->GetAudioID(0)->GetValue());
    TAudioID* Missing = Refs->Audio(0x09000010); // a device the project lacks
    ASSERT_EQ(Left->GetType(), 2);
    TAudioID Removed(Root.get(), Left->GetValue());
    IUndoManager* Undo = Root->GetUndoManager();
    Undo->BeginEdit();
    Device->RemoveAudioID(Removed);
    const std::u16string Captions = LastStepCaptions();
    Undo->EndEdit(u"Remove");
    EXPECT_EQ(Left->GetValue(), 0u);
    EXPECT_EQ(Right->GetValue(), 0u);
    EXPECT_EQ(Other->GetValue(), Mono->GetAudioID(0)->GetValue());
    EXPECT_EQ(Missing->GetValue(), 0x09000010u);
    EXPECT_GE(CountOf(Captions, u"Remove AudioID"), 1u);
}

// A channel that goes takes its signals with it: every reference to them is cleared, with one undo step each.
TEST_F(DeviceIDUpkeep, ReleasedSignalsLeaveNoReferenceBehind) {
    AddConsole(5);
    TIdOwner* Signals = Owner(Device);
    TAudioIDProvider* Stereo = Signals->Range(2, 1, 2, 0x10);
    TIdOwner* Kept = Owner(Device);
    TAudioIDProvider* Mono = Kept->Range(2, 0, 1, 0x30);
    TIdOwner* Refs = Owner(Device);
    TAudioID* Left = Refs->Audio(Stereo->GetAudioID(0)->GetValue());
    TAudioID* Right = Refs->Audio(Stereo->GetAudioID(1)->GetValue());
    TAudioID* Other = Refs->Audio(Mono->GetAudioID(0)->GetValue());
    const uint32_t OtherValue = Other->GetValue();
    ASSERT_NE(Left->GetValue(), 0u);
    IUndoManager* Undo = Root->GetUndoManager();
    Undo->BeginEdit();
    Signals->Providers->ClearAll();
    const std::u16string Captions = LastStepCaptions();
    Undo->EndEdit(u"Delete");
    EXPECT_EQ(Left->GetValue(), 0u);
    EXPECT_EQ(Right->GetValue(), 0u);
    EXPECT_EQ(Other->GetValue(), OtherValue);
    EXPECT_GE(CountOf(Captions, u"Remove AudioID"), 2u);
}

TEST_F(DeviceIDUpkeep, RenumberAudioIDsClearsTheRemovedNumbersAndMovesTheOnesAbove) {
    AddConsole(5);
    TIdOwner* Signals = Owner(Device);
    TAudioIDProvider* Range = Signals->Range(2, 3, 32, 10);
    TAudioIDProvider* Beside = Signals->Range(2, 0, 1, 0x40);
    ASSERT_EQ(Range->GetAddr(), 10u);
    TIdOwner* Refs = Owner(Device);
    const uint32_t Device5 = 0x05000000 | Range->GetFormat() << 22;
    std::vector<TAudioID*> Cleared;
    for (uint32_t Number : {10u, 12u, 14u})
        Cleared.push_back(Refs->Audio(Device5 | Number));
    TAudioID* Above = Refs->Audio(Device5 | 20);
    TAudioID* Below = Refs->Audio(0x05000009);
    TAudioID* Other = Refs->Audio(Beside->GetAudioID(0)->GetValue());
    ASSERT_EQ(Above->GetProvider(), static_cast<IAudioIDProvider*>(Range));
    const uint32_t BelowValue = Below->GetValue();
    const uint32_t OtherValue = Other->GetValue();
    IUndoManager* Undo = Root->GetUndoManager();
    // A count of 0 changes nothing and records nothing.
    Undo->BeginEdit();
    Device->RenumberAudioIDs(Range, 0);
    EXPECT_EQ(Undo->CountSavedObjects(false), 0u);
    Undo->EndEdit(u"Nothing");
    EXPECT_EQ(Above->GetAddr(), 20u);
    Undo->BeginEdit();
    Device->RenumberAudioIDs(Range, 5);
    const std::u16string Captions = LastStepCaptions();
    Undo->EndEdit(u"Renumber");
    for (TAudioID* ID : Cleared)
        EXPECT_EQ(ID->GetValue(), 0u);
    EXPECT_EQ(Above->GetAddr(), 15u);
    EXPECT_EQ(Above->GetDeviceID(), 5);
    EXPECT_EQ(Below->GetValue(), BelowValue);
    EXPECT_EQ(Other->GetValue(), OtherValue);
    EXPECT_GE(CountOf(Captions, u"Renumber AudioID"), 1u);
    Device->RenumberAudioIDs(nullptr, 5);
}

TEST_F(DeviceIDUpkeep, UpdateAudioIDKeepsStereoReferencesOnTheirChannel) {
    AddConsole(5);
    TIdOwner* Signals = Owner(Device);
    TAudioIDProvider* Stereo = Signals->Range(2, 1, 2, 0x10);
    TAudioIDProvider* Moved = Signals->Range(2, 1, 2, 0x20);
    TAudioIDProvider* Mono = Signals->Range(2, 0, 1, 0x30);
    TAudioIDProvider* MonoTarget = Signals->Range(2, 0, 1, 0x38);
    TIdOwner* Refs = Owner(Device);
    TAudioID* Left = Refs->Audio(Stereo->GetAudioID(0)->GetValue());
    TAudioID* Right = Refs->Audio(Stereo->GetAudioID(1)->GetValue());
    TAudioID* Other = Refs->Audio(Mono->GetAudioID(0)->GetValue());
    const uint32_t OtherValue = Other->GetValue();
    TAudioID Old(Root.get(), Left->GetValue());
    TAudioID New(Root.get(), Moved->GetAudioID(0)->GetValue());
    // The same value: nothing happens.
    TAudioID Same(Root.get(), Left->GetValue());
    Device->UpdateAudioID(Old, Same);
    EXPECT_EQ(Right->GetValue(), Stereo->GetAudioID(1)->GetValue());

    IUndoManager* Undo = Root->GetUndoManager();
    Undo->BeginEdit();
    Device->UpdateAudioID(Old, New);
    const std::u16string Captions = LastStepCaptions();
    Undo->EndEdit(u"Update");
    EXPECT_EQ(Left->GetValue(), Moved->GetAudioID(0)->GetValue());
    EXPECT_EQ(Right->GetValue(), Moved->GetAudioID(1)->GetValue());
    EXPECT_EQ(Other->GetValue(), OtherValue);
    EXPECT_GE(CountOf(Captions, u"Update AudioID"), 2u);
    // A new id of one channel leaves both references as assigned.
    TAudioID Again(Root.get(), Left->GetValue());
    TAudioID ToMono(Root.get(), MonoTarget->GetAudioID(0)->GetValue());
    Device->UpdateAudioID(Again, ToMono);
    EXPECT_EQ(Left->GetValue(), ToMono.GetValue());
    EXPECT_EQ(Right->GetValue(), ToMono.GetValue());
}

// ---- queries

TEST_F(DeviceIDUpkeep, HighestUsedNumberOfGlobalLogicIds) {
    AddConsole(5);
    EXPECT_EQ(Device->GetHighestUsedNumber(false), 0u);
    EXPECT_EQ(Device->GetHighestUsedNumber(true), 0u);
    ILogicProviderID* Globals = Root->GetGlobalDataIntf()->GetGlobalLogicProvider();
    ASSERT_NE(Globals, nullptr);
    const uint32_t Base = Globals->GetLogicBase();
    ASSERT_NE(Base, 0u);
    TIdOwner* Mine = Owner(Device);
    Mine->Logic(Base + 2);
    Mine->Logic(Base + 4);
    Mine->Logic(0x05000000 | 0x7F00);         // no global logic
    Owner(AddDevice(13, 6))->Logic(Base + 9); // held by another device
    EXPECT_EQ(Device->GetHighestUsedNumber(false), Base + 4);
    EXPECT_EQ(Device->GetHighestUsedNumber(true), 0u);
}

TEST_F(DeviceIDUpkeep, ForeignReferencesInAndOut) {
    AddConsole(5);
    TBaseDevice* Other = AddDevice(13, 6);
    struct TCase {
        const char* Name;
        std::function<void(TIdOwner& Mine, TIdOwner& Theirs)> Make;
        bool Incoming;
        bool Outgoing;
    };
    const TCase Cases[] = {
        {"none", [](TIdOwner&, TIdOwner&) {}, false, false},
        {"own ids", [](TIdOwner& Mine, TIdOwner&) { Mine.Logic(0x05000001), Mine.Pot(0x05000003); }, false, false},
        {"logic in", [](TIdOwner&, TIdOwner& Theirs) { Theirs.Logic(0x05000001); }, true, false},
        {"audio in", [](TIdOwner&, TIdOwner& Theirs) { Theirs.Audio(0x05000010); }, true, false},
        {"pot in", [](TIdOwner&, TIdOwner& Theirs) { Theirs.Pot(0x05000003); }, true, false},
        {"logic out", [](TIdOwner& Mine, TIdOwner&) { Mine.Logic(0x06000001); }, false, true},
        {"audio out", [](TIdOwner& Mine, TIdOwner&) { Mine.Audio(0x06000010); }, false, true},
        {"global logic", [](TIdOwner& Mine, TIdOwner&) { Mine.Logic(0x00000001); }, false, false},
    };
    for (const TCase& Case : Cases) {
        TIdOwner Mine(Device, 960);
        TIdOwner Theirs(Other, 961);
        Case.Make(Mine, Theirs);
        EXPECT_EQ(Device->HasForeignReferences(true), Case.Incoming) << Case.Name;
        EXPECT_EQ(Device->HasForeignReferences(false), Case.Outgoing) << Case.Name;
    }
    // An id without a holding object is counted and never followed.
    TLogicID Loose(nullptr, Root->GetValueRegister(1), u"", 0);
    static_cast<THexNum<unsigned int>&>(Loose).SetValue(0x05000001);
    EXPECT_TRUE(Device->HasForeignReferences(true));
    EXPECT_FALSE(Device->HasForeignReferences(false));
}

// ---- the wizard's lists

vaqtest::THWDefinitions IdUpkeepKeyTerms() {
    return {{"master.xml", "<HARDWARE><INFO Version=\"0x0A020000\"/><RELATIONS>"
                           "<RELATION key=\"WIZARD_NANB_HIDE_LOGICIDS\" terms=\"7,9\"/>"
                           "<RELATION key=\"WIZARD_NANB_ALLOW_TFTKEYLOGICS\" terms=\"3\"/>"
                           "</RELATIONS></HARDWARE>"}};
}

TEST_F(DeviceIDUpkeep, WizardListsFollowTheWizardType) {
    vaqtest::THWDBSandbox Sandbox;
    ASSERT_TRUE(Sandbox.Import(IdUpkeepKeyTerms()));
    SetHWDBPort(GetProcessHWDBPort());
    AddConsole(5);
    Device->RebuildWizardLogicLists();
    EXPECT_TRUE(Device->GetHiddenLogicIDs().empty());
    EXPECT_TRUE(Device->IsLogicIDVisible(7));
    EXPECT_TRUE(Device->IsTFTKeyLogicAllowed(4, 4));
    Device->SetWizType(1);
    Device->RebuildWizardLogicLists();
    EXPECT_EQ(Device->GetHiddenLogicIDs().size(), 2u);
    EXPECT_EQ(Device->GetAllowedTFTKeyLogics().size(), 1u);
    EXPECT_FALSE(Device->IsLogicIDVisible(7));
    EXPECT_FALSE(Device->IsLogicFree(9));
    EXPECT_TRUE(Device->IsLogicIDVisible(8));
    EXPECT_TRUE(Device->IsTFTKeyLogicAllowed(3, 3));
    EXPECT_TRUE(Device->AcceptsTFTEntry(3));
    EXPECT_FALSE(Device->IsTFTKeyLogicAllowed(4, 4));
    EXPECT_FALSE(Device->IsTFTKeyLogicAllowed(3, 4));
    Device->SetWizType(0);
    Device->RebuildWizardLogicLists();
    EXPECT_TRUE(Device->GetHiddenLogicIDs().empty());
    EXPECT_TRUE(Device->GetAllowedTFTKeyLogics().empty());
    EXPECT_TRUE(Device->IsTFTKeyLogicAllowed(4, 4));
    SetHWDBPort(&HWDB);
}

// ---- the report of duplicate logic provider ids

// A project manager that knows only the project's file name.
class TFileNameManager : public IPXProjectManager {
public:
    IPXManagedProject* GetActiveProject() override { return nullptr; }
    bool IsProjectActive() override { return false; }
    bool IsProjectReady() override { return false; }
    bool IsOpenInProgress() override { return false; }
    bool BeginOpenProject(const UnicodeString&, TPXProgressCallback) override { return false; }
    IPXManagedProject* OpenSubProject(Platform::TStream*, TPXProgressCallback) override { return nullptr; }
    void DiscardOpenSubProject(IPXManagedProject*&) override {}
    void DiscardOpenProject() override {}
    void DeleteRecoveryFile(const UnicodeString&) override {}
    const TBlockFilterVersion& GetFilterVersion() override { return Version; }
    UnicodeString GetProjectFileName() override { return FileName; }
    void SetProjectFileName(const UnicodeString& Name) override { FileName = Name; }
    UnicodeString GetRecoverFileName(const UnicodeString&) override { return {}; }
    void LoadMasterConfigs() override {}
    bool NewProject(int32_t) override { return false; }
    bool FinishOpenProject(int32_t) override { return false; }
    void CloseProjects() override {}
    void SetWriteDataVersion(uint32_t) override {}
    uint32_t GetWriteDataVersion() override { return 0; }
    int32_t GetProjectFileKind() override { return 0; }
    void SetBackupCount(uint32_t) override {}
    void SetBackupFolder(const UnicodeString&) override {}
    bool HasProjectFolder() override { return !FileName.empty(); }
    bool IsModified() override { return false; }
    bool ConfirmFileKindForSave() override { return false; }
    bool SaveProject(const UnicodeString&, bool, bool, bool, TPXProgressCallback) override { return false; }
    bool SaveProjectJSON(const UnicodeString&, bool, bool, bool, TPXProgressCallback) override { return false; }
    void MarkModified() override {}
    bool AutoSave(uint8_t) override { return false; }
    bool Archive(const UnicodeString&, TPXProgressCallback) override { return false; }
    bool IsUnrestricted() override { return true; }
    bool RunImport(void*, IPXImporter*) override { return false; }
    uint32_t GetFileDataVersion() override { return 0; }
    void SetCallerFlag(bool) override {}
    bool GetCallerFlag() override { return false; }
    void SetOnProjectChange(const TPXProjectChangeHandler&) override {}
    void SetRestricted(bool) override {}
    bool IsRestricted() override { return false; }
    void SetFittingCallback(const TPXFittingHandler&) override {}
    TPXFittingHandler GetFittingCallback() override { return {}; }

    UnicodeString FileName;
    TBlockFilterVersion Version{};
};

class DeviceIDReport : public DeviceIDUpkeep {
protected:
    void SetUp() override {
        DeviceIDUpkeep::SetUp();
        char Template[] = "/tmp/idupkeep-XXXXXX";
        ASSERT_NE(::mkdtemp(Template), nullptr);
        Folder = Template;
        Root = std::make_unique<TPXProject>(nullptr, 2, &Manager);
    }
    void TearDown() override {
        DeviceIDUpkeep::TearDown();
        std::error_code Ignored;
        std::filesystem::remove_all(Folder, Ignored);
    }
    // A console with two providers of one address.
    void AddDuplicates(const UnicodeString& Label) {
        AddConsole(5);
        Device->SetPropValue(u"Name", Label);
        TIdOwner* Own = Owner(Device);
        Own->Block(6, 2);
        TLogicProviderID* Second = Own->Block(6, 2);
        Second->SetBase(1, false, false);
    }
    std::vector<std::filesystem::path> FilesInFolder() {
        std::vector<std::filesystem::path> Files;
        for (const auto& Entry : std::filesystem::directory_iterator(Folder))
            Files.push_back(Entry.path().filename());
        return Files;
    }

    TFileNameManager Manager;
    std::filesystem::path Folder;
};

TEST_F(DeviceIDReport, ReportNameKeepsTheLabelsLettersAndDigits) {
    struct TCase {
        const char16_t* Label;
        const char* File;
    };
    for (const TCase& Case :
         {TCase{u"Studio 1/A", "LOGIC_DEDUPLICATE_Studio1A.txt"}, TCase{u"St\u00FCdio", "LOGIC_DEDUPLICATE_Stdio.txt"},
          TCase{u"../..", "LOGIC_DEDUPLICATE_.txt"}}) {
        Manager.FileName = UnicodeString::FromUtf8((Folder / "project.vx").string());
        Device = nullptr;
        AddDuplicates(Case.Label);
        UnicodeString Path;
        EXPECT_EQ(Device->WriteLogicDeduplicateFile(false, &Path), 1) << Case.File;
        EXPECT_EQ(Path, UnicodeString::FromUtf8((Folder / Case.File).string()));
        EXPECT_TRUE(std::filesystem::is_regular_file(Folder / Case.File)) << Case.File;
        Owners.clear();
        Root->GetNetDevices()->DeleteAll();
    }
}

TEST_F(DeviceIDReport, NoReportWithoutAProjectFileOrIntoAPlantedLink) {
    AddDuplicates(u"Desk");
    UnicodeString Path = u"unchanged";
    EXPECT_EQ(Device->WriteLogicDeduplicateFile(false, &Path), 0);
    EXPECT_EQ(Path, u"");
    // No folder or a relative one: never below the working folder.
    for (const char16_t* Relative : {u"project.vx", u"sub/project.vx"}) {
        Manager.FileName = Relative;
        EXPECT_EQ(Device->WriteLogicDeduplicateFile(false, &Path), 0);
    }
    EXPECT_TRUE(FilesInFolder().empty());
    // A link planted under the report's name is replaced, its target left as it was.
    Manager.FileName = UnicodeString::FromUtf8((Folder / "project.vx").string());
    const std::filesystem::path Target = Folder / "target.txt";
    std::ofstream(Target) << "keep";
    std::filesystem::create_symlink(Target, Folder / "LOGIC_DEDUPLICATE_Desk.txt");
    EXPECT_EQ(Device->WriteLogicDeduplicateFile(false, nullptr), 1);
    EXPECT_FALSE(std::filesystem::is_symlink(Folder / "LOGIC_DEDUPLICATE_Desk.txt"));
    std::ifstream Kept(Target);
    std::string Text;
    Kept >> Text;
    EXPECT_EQ(Text, "keep");
}

// ---- repairs after loading

TEST_F(DeviceIDUpkeep, CorrectedLogicBaseAddressesAreReported) {
    TVAQResultInfos* Results = Root->GetResultInfoList();
    ASSERT_NE(Results, nullptr);
    const uint32_t Before = Results->Size();
    // Nothing to correct: no message.
    AddConsole(4);
    Device->CorrectLogicBaseAddresses();
    EXPECT_EQ(Results->Size(), Before);
    // One block above the limit moves below it.
    AddConsole(5);
    Device->SetPropValue(u"Name", UnicodeString(u"Studio"));
    TIdOwner* Own = Owner(Device);
    Own->Block(6, 3);
    Own->Block(6, 2)->SetBase(3100, false, false);
    // The devices' spaces are made with the built-in 4000; the correction reads the limit anew.
    Constants.Values[u"MAX_LOGIC_PROVIDER_IDS_PER_DEVICE"] = 3000;
    Device->CorrectLogicBaseAddresses();
    ASSERT_EQ(Results->Size(), Before + 1);
    EXPECT_EQ(Results->GetMessage(Before)->GetSeverity(), 3);
    EXPECT_EQ(Results->GetMessage(Before)->GetText(nullptr),
              u"Corrected 1 logic base address(es) in device Studio  (see Ticket #2948)");
    // A block that finds no room a second time fails the correction (a device whose blocks start at 1).
    Constants.Values.clear();
    Device = AddDevice(10, 6);
    Device->SetPropValue(u"Name", UnicodeString(u"Studio2"));
    TIdOwner* Full = Owner(Device);
    TLogicProviderID* Gap = Full->Block(6, 1);
    Full->Block(6, 2997);
    Full->Block(6, 5);
    Full->Block(6, 1);
    Gap->SetCount(0, true, false);
    Constants.Values[u"MAX_LOGIC_PROVIDER_IDS_PER_DEVICE"] = 3000;
    Device->CorrectLogicBaseAddresses();
    ASSERT_EQ(Results->Size(), Before + 2);
    EXPECT_EQ(Results->GetMessage(Before + 1)->GetText(nullptr),
              u"Logic address correction failed in device Studio2. Please contact VAQ Support. (see Ticket #2947)");
}

TEST_F(DeviceIDUpkeep, OutputRoutingsWithoutAPhysicalOutputAreRemoved) {
    AddConsole(5);
    Device->SetPropValue(u"Name", UnicodeString(u"Studio"));
    TIdOwner* Signals = Owner(Device);
    Signals->Range(63, 0, 8, 0x100, true);
    TPXHistory* History = Root->GetHistory();
    const uint32_t Entries = History->Size();
    IBOBaseVector* Routings = Audio->GetOutputRoutings();
    Append(Routings)->Source.Value = 0x05008103;
    // Nothing invalid: nothing removed, no message.
    Device->RemoveInvalidOutputRoutings();
    EXPECT_EQ(Routings->Size(), 1u);
    EXPECT_EQ(History->Size(), Entries);
    Append(Routings)->Source.Value = 0x05008200;
    Append(Routings)->Source.Value = 0x05008107;
    Append(Routings)->Source.Value = 0x05008108;
    Device->RemoveInvalidOutputRoutings();
    ASSERT_EQ(Routings->Size(), 2u);
    EXPECT_EQ(Element(Routings, 0)->Source.Value, 0x05008103u);
    EXPECT_EQ(Element(Routings, 1)->Source.Value, 0x05008107u);
    ASSERT_EQ(History->Size(), Entries + 1);
    auto* Entry = dynamic_cast<IPXObject*>(History->GetByIndex(History->Size() - 1));
    ASSERT_NE(Entry, nullptr);
    EXPECT_EQ(Entry->AsPropertyManager()->GetPropText(u"Message", nullptr, u""),
              u"Device Studio Removing OutputRouting with ID 05008200 - no CardIO AudioID registration found\n"
              u"Device Studio Removing OutputRouting with ID 05008108 - no CardIO AudioID registration found\n"
              u"Device Studio Removed 2 invalid OutputRoutings");
}

} // namespace

} // namespace deviceidupkeeptests
