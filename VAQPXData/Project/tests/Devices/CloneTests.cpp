// Tests of cloning: the clone settings with their stream and reset, the helper of the dialog that adds clones, the
// clone finalizer's runs, and the clone's device file.
#include "VAQPXData/Project/tests/Devices/DeviceKindTestSupport.h"

#include "VAQData/Identifiers/ItemRegisterIntf.h"
#include "VAQPXData/Project/ProjectData.h"
#include "VAQUtil/VAQProgress.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace clonetests {

namespace {

using namespace devkindtest;

bool HasText(const std::vector<uint8_t>& Bytes, const std::u16string& Text) {
    const std::u16string Wide(reinterpret_cast<const char16_t*>(Bytes.data()), Bytes.size() / 2);
    const std::string Narrow(Bytes.begin(), Bytes.end());
    const std::string Utf8 = UnicodeString(Text).ToUtf8();
    if (Narrow.find(Utf8) != std::string::npos || Wide.find(Text) != std::u16string::npos)
        return true;
    // UTF-16 at an odd offset.
    const std::u16string Shifted(reinterpret_cast<const char16_t*>(Bytes.data() + 1), (Bytes.size() - 1) / 2);
    return Shifted.find(Text) != std::u16string::npos;
}

std::vector<uint8_t> BytesOfStream(Platform::TStream& Stream) {
    std::vector<uint8_t> Bytes(static_cast<size_t>(Stream.Size()));
    Stream.SetPosition(0);
    if (!Bytes.empty())
        Stream.ReadBuffer(Bytes.data(), static_cast<int64_t>(Bytes.size()));
    return Bytes;
}

// Records the progress texts of the runs.
class TCloneProgress : public Vaqinfo_ns::IOPMProgressMonitor {
public:
    void BeginTask(const UnicodeString& Title, uint32_t Steps) override {
        Lines.push_back("Begin " + Title.ToUtf8() + " " + std::to_string(Steps));
    }
    void SetStepCount(uint32_t) override {}
    void SetPosition(uint32_t) override {}
    void SetTaskText(const UnicodeString& Text) override { Lines.push_back("Text " + Text.ToUtf8()); }
    void SetTaskNote(const UnicodeString&) override {}
    void EndTask(bool Success) override { Lines.push_back(Success ? "End ok" : "End failed"); }
    void Deactivate() override {}
    void Activate() override {}
    bool SetNotifyHandler(TNotifyHandler) override { return true; }
    void StepWithText(const UnicodeString&, uint32_t) override {}
    void AddInfo(const UnicodeString& Text) override { Lines.push_back("Info " + Text.ToUtf8()); }
    void AddWarning(const UnicodeString&) override {}
    void AddError(const UnicodeString&) override {}
    void Hide() override {}
    void Show() override {}
    std::vector<std::string> Lines;
};

// Counts the drafts serialised, looks at the working device before its export, and can fail the read.
class TCountingFinalizer : public TCloneDeviceFinalizer {
public:
    using TCloneDeviceFinalizer::TCloneDeviceFinalizer;
    void SerializeDraft(TBaseDevice& Draft, Platform::TMemoryStream& Stream) override {
        ++Serialised[Draft.GetID()];
        TCloneDeviceFinalizer::SerializeDraft(Draft, Stream);
    }
    int16_t ReadDraftInto(TBaseDevice& Working, Platform::TMemoryStream& Stream) override {
        if (ThrowOnRead)
            throw std::runtime_error("read failed");
        return TCloneDeviceFinalizer::ReadDraftInto(Working, Stream);
    }
    bool ExportWorking(TBaseDevice& Working, Platform::TStream& Target, bool Rewrite) override {
        const uint32_t Counter = Working.GetPropValue<uint32_t>(u"ForceLoadCounter");
        const bool Written = TCloneDeviceFinalizer::ExportWorking(Working, Target, Rewrite);
        Exports.push_back({Working.GetLabel().ToUtf8(), Working.GetItemIDProvider()->GetID(),
                           Working.GetPropValue<uint32_t>(u"SendLogicControl"),
                           Working.GetPropValue<uint32_t>(u"ForceLoadCounter") - Counter});
        return Written;
    }
    struct TExport {
        std::string Label;
        uint32_t ProviderID;
        uint32_t SendLogicControl;
        uint32_t CounterRaise;
    };
    std::map<uint32_t, int> Serialised;
    std::vector<TExport> Exports;
    bool ThrowOnRead = false;
};

// A network device whose routing update succeeds: the drafts and working devices here have no hardware to route.
class TRoutedNetDevice : public TNetDevice {
public:
    using TNetDevice::TNetDevice;
    static IVAQClass* Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
        auto* Made = new TRoutedNetDevice(Parent);
        ClassInfo = Made->GetClassInfo();
        return static_cast<TPXObject*>(Made);
    }
    bool UpdateSignalRouting(TObjectsList*) override { return true; }
};

class Clones : public DeviceKindTest {
protected:
    void SetUp() override {
        DeviceKindTest::SetUp();
        NetClass = FindPXClassID("TNetDevice");
        GetClassBroker()->Unregister(NetClass);
        GetClassBroker()->Register(NetClass, &TRoutedNetDevice::Create, "clonetests::TRoutedNetDevice");
        Platform::SetMainThread();
        Vaqinfo_ns::OPMSetMonitor(&Progress);
        Vaqinfo_ns::OPMEnable();
        Draft = AddKind<TNetDevice>(13, 64);
        Draft->SetPropValue(u"Name", UnicodeString(u"Studio"));
        Draft->SetPropValue(u"SendLogicControl", 1u);
        Draft->SetPropValue(u"ForceLoadCounter", 4u);
        Draft->SetPropValue(u"LastChange", 1000u);
        Finalizer = std::make_unique<TCountingFinalizer>(Root.get());
    }
    void TearDown() override {
        Finalizer.reset();
        Root.reset();
        Vaqinfo_ns::OPMDisable();
        Vaqinfo_ns::OPMSetMonitor(nullptr);
        GetClassBroker()->Unregister(NetClass);
        GetClassBroker()->Register(NetClass, &TNetDevice::Create, TNetDevice::ClassName);
        DeviceKindTest::TearDown();
    }
    TCloneDevice* AddClone(uint32_t ID, uint32_t DraftID, const char16_t* Name) {
        auto* Clone = AddKind<TCloneDevice>(17, ID);
        Clone->SetPropValue(u"Name", UnicodeString(Name));
        Clone->GetCloneSettings()->SetPropValue(u"Draft", DraftID);
        return Clone;
    }
    static uint32_t TimeOf(TCloneDevice& Clone) {
        return Clone.GetCloneSettings()->GetPropValue<uint32_t>(u"DraftChangeTime");
    }
    static int64_t StoredSize(TCloneDevice& Clone) { return Clone.GetCloneSettings()->GetConfigData()->Size(); }

    TCloneProgress Progress;
    const TVAQClassID* NetClass = nullptr;
    TNetDevice* Draft = nullptr;
    std::unique_ptr<TCountingFinalizer> Finalizer;
};

// ---- clone settings

TEST_F(Clones, SettingsStreamTheirValuesAndTheStoredFileUnlessValuesOnly) {
    TCloneDevice* Clone = AddClone(65, 64, u"A");
    TCloneDeviceConfig& Settings = *Clone->GetCloneSettings();
    EXPECT_EQ(Settings.GetDraftDevice(), Draft);
    const std::u16string Full = KindXMLText(WriteKind<TXMLFilter>(Settings));
    EXPECT_NE(Full.find(u"Draft"), std::u16string::npos);
    EXPECT_NE(Full.find(u"DraftChangeTime"), std::u16string::npos);
    EXPECT_NE(Full.find(u"ConfigStream"), std::u16string::npos);
    const std::u16string Values = KindXMLText(WriteKind<TXMLFilter>(Settings, bffValuesOnly));
    EXPECT_NE(Values.find(u"DraftChangeTime"), std::u16string::npos);
    EXPECT_EQ(Values.find(u"ConfigStream"), std::u16string::npos);

    // The stored file and its time come back with the settings.
    Settings.GetConfigData()->Write("abc", 3);
    Settings.SetPropValue(u"DraftChangeTime", 77u);
    TCloneDevice* Other = AddClone(66, 0, u"B");
    ASSERT_LT(ReadKind<TBinaryFilter32>(*Other, WriteKind<TBinaryFilter32>(*Clone)), bfrFirstError);
    EXPECT_EQ(TimeOf(*Other), 77u);
    EXPECT_EQ(BytesOfStream(*Other->GetCloneSettings()->GetConfigData()), (std::vector<uint8_t>{'a', 'b', 'c'}));
    EXPECT_EQ(Other->GetCloneSettings()->GetDraftDevice(), Draft);
}

TEST_F(Clones, AnotherOrNoDraftDropsTheStoredFile) {
    TNetDevice* Second = AddKind<TNetDevice>(13, 70);
    TCloneDevice* Clone = AddClone(65, 64, u"A");
    TCloneDeviceConfig& Settings = *Clone->GetCloneSettings();
    for (uint32_t NewDraft : {70u, 0u, 64u}) {
        SCOPED_TRACE(NewDraft);
        Settings.GetConfigData()->Write("abc", 3);
        Settings.SetPropValue(u"DraftChangeTime", 9u);
        Settings.SetPropValue(u"Draft", NewDraft);
        EXPECT_EQ(TimeOf(*Clone), 0u);
        EXPECT_EQ(StoredSize(*Clone), 0);
    }
    EXPECT_EQ(Settings.GetDraftDevice(), Draft);
    (void)Second;
}

TEST_F(Clones, SettingsLabelRenamesTheCloneUnlessTheNameIsTaken) {
    TCloneDevice* Clone = AddClone(65, 64, u"A");
    EXPECT_TRUE(Clone->GetCloneSettings()->SetLabel(u"Remote"));
    EXPECT_EQ(Clone->GetName(), UnicodeString(u"Remote"));
    EXPECT_FALSE(Clone->GetCloneSettings()->SetLabel(u"Studio"));
    EXPECT_EQ(Clone->GetName(), UnicodeString(u"Remote"));
}

TEST_F(Clones, HelperAllowsAsManyClonesAsTheProjectHasRoomFor) {
    AddKind<TNetDevice>(13, 65);
    AddKind<TNetDevice>(13, 66); // three devices with the draft
    struct TCase {
        int32_t Limit;
        uint32_t Maximum;
        uint32_t Start;
    };
    for (const TCase& Case : {TCase{10, 7, 1}, TCase{0, 0, 0}, TCase{3, 0, 0}, TCase{4, 1, 1}}) {
        SCOPED_TRACE(Case.Limit);
        Table.Values[u"MAX_PROJECT_DEVS"] = Case.Limit;
        TCloneConfigHelper Helper(Root.get());
        EXPECT_EQ(Helper.GetMaxNumberOfDevices(), Case.Maximum);
        EXPECT_EQ(Helper.GetPropValue<uint32_t>(u"NumberOfDevices"), Case.Start);
    }
}

// ---- finalizer

TEST_F(Clones, EmptyRunDoesNothingAndSucceeds) {
    const uint32_t Devices = Root->GetNetDevices()->Size();
    EXPECT_EQ(Finalizer->FinalizeClones(false), 0u);
    EXPECT_EQ(Root->GetNetDevices()->Size(), Devices);
    EXPECT_EQ(Progress.Lines,
              (std::vector<std::string>{"Begin Cloning devices... 0", "Text Nothing todo...", "End ok"}));
}

TEST_F(Clones, PendingSetTakesOnlyClonesOfTheProject) {
    AddClone(65, 64, u"A");
    EXPECT_FALSE(Finalizer->SetPending(64, true)) << "a console is no clone";
    EXPECT_FALSE(Finalizer->SetPending(99, true));
    EXPECT_TRUE(Finalizer->GetData().Pending.empty());
    EXPECT_FALSE(Finalizer->SetPending(65, false));
    EXPECT_TRUE(Finalizer->SetPending(65, true));
    EXPECT_TRUE(Finalizer->SetPending(65, true));
    EXPECT_EQ(Finalizer->GetData().Pending.size(), 1u);
    EXPECT_TRUE(Finalizer->SetPending(65, false));
    EXPECT_TRUE(Finalizer->GetData().Pending.empty());
}

TEST_F(Clones, RunsRebuildOnlyWhatChanged) {
    TCloneDevice* A = AddClone(65, 64, u"A");
    TCloneDevice* B = AddClone(66, 64, u"B");
    TCloneDevice* Orphan = AddClone(67, 0, u"C");
    const uint32_t Devices = Root->GetNetDevices()->Size();
    ASSERT_TRUE(Finalizer->SetPending(65, true));
    ASSERT_TRUE(Finalizer->SetPending(66, true));

    // First run: the draft is serialised once, both clones are rebuilt from it.
    EXPECT_EQ(Finalizer->FinalizeClones(true), 2u);
    EXPECT_EQ(Finalizer->Serialised[64], 1);
    ASSERT_EQ(Finalizer->Exports.size(), 2u);
    EXPECT_EQ(Finalizer->Exports[0].Label, "A");
    EXPECT_EQ(Finalizer->Exports[0].ProviderID, 65u);
    EXPECT_EQ(Finalizer->Exports[0].SendLogicControl, 0u);
    EXPECT_EQ(Finalizer->Exports[0].CounterRaise, 1u);
    EXPECT_EQ(Finalizer->Exports[1].Label, "B");
    EXPECT_EQ(TimeOf(*A), 1000u);
    EXPECT_GT(StoredSize(*A), 0);
    const std::vector<uint8_t> Stored = BytesOfStream(*A->GetCloneSettings()->GetConfigData());

    // Second run without a change: nothing serialised or rebuilt, both counted.
    Progress.Lines.clear();
    EXPECT_EQ(Finalizer->FinalizeClones(true), 2u);
    EXPECT_EQ(Finalizer->Serialised[64], 1);
    EXPECT_EQ(Finalizer->Exports.size(), 2u);
    EXPECT_EQ(BytesOfStream(*A->GetCloneSettings()->GetConfigData()), Stored);
    EXPECT_NE(std::find(Progress.Lines.begin(), Progress.Lines.end(), "Info Clone 'A' is up to date"),
              Progress.Lines.end());

    // The draft edited again within the same second: its time stamp stays, its configuration does not.
    Draft->SetPropValue(u"LastChange", 1000u);
    EXPECT_EQ(Finalizer->FinalizeClones(true), 2u);
    EXPECT_EQ(Finalizer->Serialised[64], 2);
    EXPECT_EQ(Finalizer->Exports.size(), 4u);

    // One clone alone gets rebuilt; the other, still made from the older state, is rebuilt when its turn comes.
    Draft->SetPropValue(u"LastChange", 1001u);
    Finalizer->Clear();
    Finalizer->SetPending(65, true);
    EXPECT_EQ(Finalizer->FinalizeClones(false), 1u);
    Finalizer->Clear();
    Finalizer->SetPending(66, true);
    EXPECT_EQ(Finalizer->FinalizeClones(false), 1u);
    EXPECT_EQ(Finalizer->Exports.size(), 6u);
    EXPECT_EQ(Finalizer->Serialised[64], 3);
    EXPECT_EQ(TimeOf(*B), 1001u);

    // A clone without a draft is skipped and not counted.
    Finalizer->SetPending(67, true);
    Progress.Lines.clear();
    EXPECT_EQ(Finalizer->FinalizeClones(false), 1u);
    EXPECT_EQ(StoredSize(*Orphan), 0);
    EXPECT_EQ(Progress.Lines.back(), "End failed");

    // After every run: the same network devices, every clone with its own provider id.
    EXPECT_EQ(Root->GetNetDevices()->Size(), Devices);
    for (TCloneDevice* Clone : {A, B, Orphan})
        EXPECT_EQ(Clone->GetItemIDProvider()->GetID(), Clone->GetID());
}

TEST_F(Clones, DraftWithoutTimeStampIsStillProduced) {
    Draft->SetPropValue(u"LastChange", 0u);
    TCloneDevice* A = AddClone(65, 64, u"A");
    Finalizer->SetPending(65, true);
    EXPECT_EQ(Finalizer->FinalizeClones(false), 1u);
    EXPECT_EQ(Finalizer->Exports.size(), 1u);
    EXPECT_GT(StoredSize(*A), 0);
}

TEST_F(Clones, ManyClonesOfTwoDraftsSerialiseEachDraftOncePerChange) {
    TNetDevice* Second = AddKind<TNetDevice>(13, 90);
    Second->SetPropValue(u"Name", UnicodeString(u"Second"));
    for (uint32_t Index = 0; Index < 10; ++Index) {
        AddClone(65 + Index, Index % 2 == 0 ? 64 : 90, Platform::Format(u"C%u", Index).c_str());
        Finalizer->SetPending(65 + Index, true);
    }
    for (int Run = 0; Run < 3; ++Run)
        EXPECT_EQ(Finalizer->FinalizeClones(false), 10u);
    EXPECT_EQ(Finalizer->Serialised[64], 1);
    EXPECT_EQ(Finalizer->Serialised[90], 1);
    EXPECT_EQ(Finalizer->Exports.size(), 10u);
    Second->SetPropValue(u"LastChange", 5u);
    EXPECT_EQ(Finalizer->FinalizeClones(false), 10u);
    EXPECT_EQ(Finalizer->Serialised[64], 1);
    EXPECT_EQ(Finalizer->Serialised[90], 2);
    EXPECT_EQ(Finalizer->Exports.size(), 15u);
}

TEST_F(Clones, FailedRebuildRestoresIdsAndTheRegisterAndRemovesTheWorkingDevice) {
    TCloneDevice* A = AddClone(65, 64, u"A");
    Finalizer->SetPending(65, true);
    Finalizer->ThrowOnRead = true;
    const uint32_t Devices = Root->GetNetDevices()->Size();
    const bool NoCheck = Root->AsIR()->IsNoIDCheck();
    EXPECT_THROW(Finalizer->FinalizeClones(false), std::runtime_error);
    EXPECT_EQ(A->GetItemIDProvider()->GetID(), 65u);
    EXPECT_EQ(Root->AsIR()->IsNoIDCheck(), NoCheck);
    EXPECT_EQ(Root->GetNetDevices()->Size(), Devices);
    EXPECT_EQ(Progress.Lines.back(), "End failed");
    // The next run works again.
    Finalizer->ThrowOnRead = false;
    EXPECT_EQ(Finalizer->FinalizeClones(false), 1u);
}

// ---- the clone's device file

TEST_F(Clones, CloneFileIsTheProducedConfiguration) {
    TCloneDevice* A = AddClone(65, 64, u"Remote");
    auto* Project = Root.get();
    ICloneDeviceFinalizer* Own = Project->GetCloneFinalizer();
    ASSERT_NE(Own, nullptr);
    Platform::TMemoryStream Target;
    ASSERT_TRUE(A->WriteDeviceStream(&Target, 0, 0, 0, true));
    const std::vector<uint8_t> Bytes = BytesOfStream(Target);
    ASSERT_GT(Bytes.size(), 3u);
    EXPECT_EQ(std::string(Bytes.begin(), Bytes.begin() + 3), "VG6");
    EXPECT_TRUE(HasText(Bytes, u"Remote"));
    EXPECT_EQ(Bytes, BytesOfStream(*A->GetCloneSettings()->GetConfigData()));
    EXPECT_EQ(static_cast<TCloneDeviceFinalizer*>(Own)->GetData().Pending, std::set<uint32_t>{65});
    EXPECT_FALSE(Project->AsIR()->IsExportMode());

    // Nothing produced: false, the target as it was.
    TCloneDevice* Orphan = AddClone(66, 0, u"Lost");
    Platform::TMemoryStream Kept;
    Kept.Write("xyz", 3);
    EXPECT_FALSE(Orphan->WriteDeviceStream(&Kept, 0, 0, 0, true));
    EXPECT_EQ(BytesOfStream(Kept), (std::vector<uint8_t>{'x', 'y', 'z'}));
}

// A target that fails every write.
class TFailingTarget : public Platform::TMemoryStream {
public:
    int64_t Write(const void*, int64_t) override { throw Platform::EWriteError("disk full"); }
};

TEST_F(Clones, ExportModeEndsWhenTheCopyFails) {
    TCloneDevice* A = AddClone(65, 64, u"Remote");
    TFailingTarget Target;
    EXPECT_THROW(A->WriteDeviceStream(&Target, 0, 0, 0, false), Platform::EWriteError);
    EXPECT_FALSE(Root->AsIR()->IsExportMode());
}

} // namespace

} // namespace clonetests
