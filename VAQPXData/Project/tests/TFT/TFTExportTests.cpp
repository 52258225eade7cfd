// Tests of the TFT view export and import between two consoles of a project: the ".vv10" file, the analysis against
// the target's limits (a refused import changes nothing), the import with new ids and matched or created view types,
// the reference fixing inside imported pages only, and the carrier between devices.
#include "VAQPXData/Project/tests/TFT/TFTControlTestSupport.h"

#include "Platform/Threads.h"
#include "TestSupport/LogCapture.h"
#include "VAQPXData/TFT/TFTExportData.h"
#include "VAQUtil/VAQFileKinds.h"
#include "VAQUtil/VAQProgress.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace tftexporttests {

namespace {

using namespace tfttest;
using Platform::TRect;
namespace fs = std::filesystem;

class TFTExport : public TFTControlTest {
protected:
    void SetUp() override {
        TFTControlTest::SetUp();
        char Template[] = "/tmp/vaq-tftexport-XXXXXX";
        ASSERT_NE(::mkdtemp(Template), nullptr);
        Dir = Template;
        Table.Values[u"RESOURCE.MAX_TFT_VIEWS"] = 64;
        Table.Values[u"MAX_COLOR_PALETTES"] = 16;
        Table.Values[u"$MAX_FONT_TYPES"] = 32;
        Target = AddDevice(13, 6);
        if (Target->GetTFTSchemeObject() == nullptr)
            Target->CreateConsoleChildren();
        TargetScheme = dynamic_cast<TTFTScheme*>(Target->GetTFTSchemeObject());
        ASSERT_NE(TargetScheme, nullptr);
        TTFTExportData::SetLoadErrorReport([this](int16_t Result, const UnicodeString&) { Reported = Result; });
    }
    void TearDown() override {
        TTFTExportData::SetLoadErrorReport(nullptr);
        std::error_code Ec;
        fs::remove_all(Dir, Ec);
        TFTControlTest::TearDown();
    }
    // Two source pages: "A1" with a label and a picture, "A2" with a button; the target has its page "B1".
    void FillSource() {
        TTFTView& First = AddView(u"A1");
        AddControl(First, 1, {10, 10, 50, 30});
        AddControl(First, 27, {100, 100, 120, 110});
        TTFTView& Second = AddView(u"A2");
        AddControl(Second, 2, {0, 0, 40, 40});
        auto* Own = dynamic_cast<TTFTView*>(TargetScheme->AddView());
        ASSERT_NE(Own, nullptr);
        Own->SetLabel(u"B1");
    }
    // The target's scheme (pages, view types, weekday names), the project's palettes and files as written to a stream:
    // what a refused import must leave alone.
    std::string TargetBytes() {
        std::string Bytes;
        IPXObject* Palettes = dynamic_cast<IPXObject*>(Root->GetGlobalDataObject()->GetColorPalettes());
        IExtraData* Extra = Root->GetProjectExtraData();
        IPXObject* Files = Extra != nullptr ? dynamic_cast<IPXObject*>(Extra->GetFileManager()) : nullptr;
        for (IPXObject* Object : {static_cast<IPXObject*>(TargetScheme), Palettes, Files}) {
            if (Object == nullptr) {
                Bytes += "(none)";
                continue;
            }
            Platform::TMemoryStream Stream;
            Object->WriteToStream(&Stream, nullptr);
            Bytes.append(static_cast<const char*>(Stream.Memory()), static_cast<size_t>(Stream.Size()));
        }
        return Bytes;
    }
    std::string Path(const char* Name) const { return (Dir / Name).string(); }
    // The source console's pages carried into the export data on the target (mode 0) and analysed there.
    int32_t CarryAndAnalyse(TTFTExportData& Data, TTFTImportExportControl& Control, int32_t* Excess = nullptr) {
        TTFTExportData Source(Console);
        Source.Export(nullptr);
        Data.CopyFromExport(Source);
        Data.InitControl(0, &Control);
        return Data.Analyse(&Control, Excess);
    }

    fs::path Dir;
    TBaseDevice* Target = nullptr;
    TTFTScheme* TargetScheme = nullptr;
    int16_t Reported = 0;
};

TEST_F(TFTExport, FileRoundTripAndRefusedFiles) {
    FillSource();
    TTFTExportData Out(Console);
    ASSERT_TRUE(Out.Export(nullptr));
    EXPECT_EQ(Out.GetScheme().GetViews()->Size(), 2u);
    const std::string File = Path("pages.vv10");
    ASSERT_TRUE(Out.SaveToFile(UnicodeString::FromUtf8(File)));
    std::ifstream Stream(File, std::ios::binary);
    const std::string Bytes((std::istreambuf_iterator<char>(Stream)), std::istreambuf_iterator<char>());
    {
        Platform::TMemoryStream Read;
        Read.LoadFromFile(File);
        EXPECT_EQ(Vaqutil_ns::GetFileKindOfStream(Read), 21); // "VV10"
    }

    TTFTExportData In(Target);
    ASSERT_TRUE(In.LoadFromFile(UnicodeString::FromUtf8(File)));
    ASSERT_EQ(In.GetScheme().GetViews()->Size(), 2u);
    EXPECT_EQ(In.GetHWInfo().GetID(), 2u);
    EXPECT_EQ(In.GetFiles().GetID(), 3u);
    EXPECT_EQ(In.GetScheme().GetID(), 4u);
    EXPECT_EQ(In.GetPalettes().GetID(), 5u);
    EXPECT_EQ(In.GetFonts().GetID(), 6u);
    auto* First = dynamic_cast<TTFTView*>(In.GetScheme().GetViews()->GetByIndex(0));
    ASSERT_NE(First, nullptr);
    EXPECT_EQ(First->GetLabel(), u"A1");
    EXPECT_EQ(First->GetControls()->Size(), 2u);

    // A file of another kind is refused through the load-error report; so are truncated and oversized files.
    TTFTExportData Other(Target);
    const std::string Wrong = Path("wrong.vv10");
    {
        Platform::TMemoryStream Written;
        InitProjectFileVersion();
        TBlockFilterVersion Version = ProjectFileVersion;
        TBinaryFilter32 Filter(&Written, 0x42, &Version);
        ASSERT_EQ(Filter.Write(u"VP10", &Out), 0);
        Written.SaveToFile(Wrong);
    }
    EXPECT_FALSE(Other.LoadFromFile(UnicodeString::FromUtf8(Wrong)));
    EXPECT_EQ(Reported, 1007);
    // Cut at every offset: refused, and the target keeps its page.
    const std::string Short = Path("short.vv10");
    for (size_t Cut = 0; Cut < Bytes.size(); ++Cut) {
        std::ofstream(Short, std::ios::binary | std::ios::trunc).write(Bytes.data(), static_cast<std::streamsize>(Cut));
        TTFTExportData Truncated(Target);
        ASSERT_FALSE(Truncated.LoadFromFile(UnicodeString::FromUtf8(Short))) << Cut;
    }
    const std::string Huge = Path("huge.vv10");
    std::ofstream(Huge).close();
    ASSERT_EQ(::truncate(Huge.c_str(), 300ll * 1024 * 1024), 0); // sparse
    TTFTExportData Big(Target);
    EXPECT_FALSE(Big.LoadFromFile(UnicodeString::FromUtf8(Huge)));
    EXPECT_FALSE(Big.LoadFromFile(UnicodeString::FromUtf8(Dir.string()))); // a folder
    EXPECT_EQ(TargetScheme->GetViews()->Size(), 1u);
}

TEST_F(TFTExport, AnalyseRefusesTooManyViewsAndChangesNothing) {
    FillSource();
    Table.Values[u"RESOURCE.MAX_TFT_VIEWS"] = 2;
    const std::string Before = TargetBytes();
    TTFTImportExportControl Control;
    TTFTExportData Data(Target);
    int32_t Excess = -1;
    EXPECT_EQ(CarryAndAnalyse(Data, Control, &Excess), tftiViews);
    EXPECT_EQ(Excess, 1); // 1 own + 2 imported - 2
    EXPECT_EQ(Data.Analyse(&Control, nullptr), tftiViews);
    EXPECT_EQ(TargetBytes(), Before);
    EXPECT_EQ(GetImportResultMessageID(tftiViews), 0xA1020036u);
    EXPECT_EQ(GetImportResultMessageID(1), 0xA102002Cu);
    EXPECT_EQ(GetImportResultMessageID(42), 0xA102002Cu);
    EXPECT_EQ(GetImportResultMessageID(tftiViewTypes), 0xA102004Eu);
}

// The project's own palettes and fonts count against their limits (the exported ones merge into them): one over
// gives the limit's kind with excess 1, at the limit the import may go ahead.
TEST_F(TFTExport, PalettesAndFontsCountAgainstTheirLimits) {
    FillSource();
    const auto Count = [](IBOBaseVector* Vector) {
        return static_cast<int32_t>(Vector != nullptr ? Vector->Size() : 0);
    };
    TGlobalData* Global = Root->GetGlobalDataObject();
    const int32_t Palettes = Count(dynamic_cast<IBOBaseVector*>(Global->GetColorPalettes()));
    const int32_t Fonts = Count(Global->GetFonts());
    ASSERT_GT(Palettes, 0);
    ASSERT_GT(Fonts, 0);
    struct {
        int32_t PaletteLimit;
        int32_t FontLimit;
        int32_t Kind;
        int32_t Excess;
    } Cases[] = {{Palettes, Fonts, tftiOK, -1},
                 {Palettes - 1, Fonts, tftiPalettes, 1},
                 {Palettes, Fonts - 1, tftiFonts, 1},
                 {Palettes - 1, Fonts - 1, tftiPalettes, 1}};
    for (const auto& Case : Cases) {
        Table.Values[u"MAX_COLOR_PALETTES"] = Case.PaletteLimit;
        Table.Values[u"$MAX_FONT_TYPES"] = Case.FontLimit;
        TTFTImportExportControl Control;
        TTFTExportData Data(Target);
        int32_t Excess = -1;
        EXPECT_EQ(CarryAndAnalyse(Data, Control, &Excess), Case.Kind) << Case.PaletteLimit << "/" << Case.FontLimit;
        EXPECT_EQ(Excess, Case.Excess) << Case.PaletteLimit << "/" << Case.FontLimit;
    }
}

TEST_F(TFTExport, WeekdayNamesChangeInTheImportPassOnly) {
    FillSource();
    Scheme->SetPropValue(u"sun", UnicodeString(u"Son"));
    TTFTImportExportControl Control;
    TTFTExportData Data(Target);
    ASSERT_EQ(CarryAndAnalyse(Data, Control), tftiOK);
    EXPECT_EQ(TargetScheme->GetPropText(u"sun", nullptr, u""), u"Sun");
    ASSERT_EQ(Data.Import(&Control), 0);
    EXPECT_EQ(TargetScheme->GetPropText(u"sun", nullptr, u""), u"Son");
}

TEST_F(TFTExport, AFailedWriteIsShownOnceAndLeavesTheOldFile) {
    FillSource();
    TTFTExportData Out(Console);
    ASSERT_TRUE(Out.Export(nullptr));
    EXPECT_FALSE(Out.SaveToFile(UnicodeString::FromUtf8(Path("missing/pages.vv10"))));
    EXPECT_EQ(Host.Shown, 1);
    // A file in the way of the temporary one's rename keeps its bytes.
    const std::string Old = Path("old.vv10");
    std::ofstream(Old) << "old";
    ASSERT_EQ(::chmod(Dir.c_str(), 0500), 0);
    const bool Written = Out.SaveToFile(UnicodeString::FromUtf8(Old));
    ::chmod(Dir.c_str(), 0700);
    if (::geteuid() != 0) {
        EXPECT_FALSE(Written);
        std::ifstream In(Old);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>()), "old");
    }
}

TEST_F(TFTExport, ImportedPagesReferToTheCreatedViewTypeAndTheTargetsOwnPageKeepsItsType) {
    FillSource();
    ITFTContainerType* Made = Scheme->FindOrAddContainerType(0, 0, true);
    auto* SourceType = Made != nullptr ? dynamic_cast<TTFTContainerType*>(Made) : nullptr;
    ASSERT_NE(SourceType, nullptr);
    SourceType->SetPropData(u"Label", TVAQPropertyData(std::u16string_view(u"Wide")));
    for (uint32_t Index = 0; Index < Scheme->GetViews()->Size(); ++Index)
        dynamic_cast<TTFTView*>(Scheme->GetViews()->GetByIndex(Index))
            ->SetPropValue<uint8_t>(u"viewtype", static_cast<uint8_t>(SourceType->GetID()));
    // The target has a type of its own under the source type's id.
    ASSERT_NE(TargetScheme->FindOrAddContainerType(11, 1, true), nullptr);
    auto* Own = dynamic_cast<TTFTView*>(TargetScheme->GetViews()->GetByIndex(0));
    ASSERT_NE(Own, nullptr);
    const uint8_t OwnType = Own->GetViewType();
    const uint32_t TypesBefore = TargetScheme->GetContainerTypes()->Size();
    TTFTImportExportControl Control;
    TTFTExportData Data(Target);
    ASSERT_EQ(CarryAndAnalyse(Data, Control), tftiOK);
    {
        vaqtest::TLogCapture Log(0x2005);
        ASSERT_EQ(Data.Import(&Control), 0);
        EXPECT_EQ(Log.With(u"TFTImport::FixReferences Processing ItemIDs of Type TFT View Type").size(), 1u);
        EXPECT_FALSE(Log.With(u"TFTImport::FixReferences ItemID None:").empty());
        EXPECT_FALSE(Log.With(u"), fixed to ").empty());
    }
    ASSERT_EQ(TargetScheme->GetContainerTypes()->Size(), TypesBefore + 1);
    IBlockObject* Created = TargetScheme->GetContainerTypes()->GetByIndex(TypesBefore);
    ASSERT_NE(Created->GetID(), SourceType->GetID());
    auto* Imported = dynamic_cast<TTFTView*>(TargetScheme->GetViews()->GetByIndex(1));
    ASSERT_NE(Imported, nullptr);
    EXPECT_EQ(Imported->GetViewType(), Created->GetID());
    EXPECT_EQ(Own->GetViewType(), OwnType);
}

TEST_F(TFTExport, DataOfAnOlderHardwareDatabaseAreUpdatedAndTheHistorySaysSo) {
    FillSource();
    IPXDataHWInfo* Current = Root->GetGlobalDataObject()->GetDataHWInfo();
    ASSERT_NE(Current, nullptr);
    Current->SetProjectHWInfoVersion(0x0A020000);
    TTFTExportData Source(Console);
    Source.Export(nullptr);
    const auto Updates = [this] {
        int Count = 0;
        TPXHistory* History = Root->GetHistory();
        for (uint32_t Index = 0; Index < History->Size(); ++Index)
            if (auto* Entry = dynamic_cast<IVAQPropertyManager*>(History->GetByIndex(Index)))
                Count += Entry->GetPropText(u"Message", nullptr, u"") ==
                         u"Updated TFT Import Data HWDB from 10.1.515 to 10.2.0";
        return Count;
    };
    struct {
        uint32_t Old;
        int Messages;
    } Cases[] = {{0, 0}, {0x0A020000, 0}, {0x0A010203, 1}};
    for (const auto& Case : Cases) {
        Source.GetHWInfo().SetProjectHWInfoVersion(Case.Old);
        TTFTExportData Data(Target);
        Data.CopyFromExport(Source);
        const int Before = Updates();
        Root->RunAfterLoadProcs(plsFixing);
        EXPECT_EQ(Updates() - Before, Case.Messages) << std::hex << Case.Old;
    }
}

// Records each progress task with its step count and the project's load-state word when it begins.
class TTaskRecorder : public Vaqinfo_ns::IOPMProgressMonitor {
public:
    explicit TTaskRecorder(TPXProject& Project) : FProject(Project) {}
    void BeginTask(const UnicodeString& Title, uint32_t Steps) override {
        Lines.push_back(Title.ToUtf8() + " " + std::to_string(Steps) + " state " +
                        std::to_string(FProject.GetLoadState()));
    }
    void SetStepCount(uint32_t) override {}
    void SetPosition(uint32_t Position) override { Last = Position; }
    void SetTaskText(const UnicodeString&) override {}
    void SetTaskNote(const UnicodeString&) override {}
    void EndTask(bool Success) override {
        Lines.push_back(std::string(Success ? "ok " : "failed ") + std::to_string(Last));
    }
    void Deactivate() override {}
    void Activate() override {}
    bool SetNotifyHandler(TNotifyHandler) override { return true; }
    void StepWithText(const UnicodeString&, uint32_t) override {}
    void AddInfo(const UnicodeString&) override {}
    void AddWarning(const UnicodeString&) override {}
    void AddError(const UnicodeString&) override {}
    void Hide() override {}
    void Show() override {}
    std::vector<std::string> Lines;
    uint32_t Last = 0;

private:
    TPXProject& FProject;
};

// Export, analysis and import each run as one progress task with all its steps; the load-state word is 2 while the
// data are copied out and comes back as it was (a project that was not loading does not look as if it were).
TEST_F(TFTExport, ProgressTasksAndTheLoadStateWord) {
    FillSource();
    Platform::SetMainThread();
    TTaskRecorder Recorder(*Root);
    Vaqinfo_ns::OPMSetMonitor(&Recorder);
    Vaqinfo_ns::OPMEnable();
    struct TMonitorBack {
        ~TMonitorBack() {
            Vaqinfo_ns::OPMDisable();
            Vaqinfo_ns::OPMSetMonitor(nullptr);
        }
    } Back;
    TTFTImportExportControl Control;
    TTFTExportData Data(Target);
    ASSERT_EQ(CarryAndAnalyse(Data, Control), tftiOK);
    ASSERT_EQ(Data.Import(&Control), 0);
    EXPECT_EQ(Recorder.Lines, (std::vector<std::string>{"TFT Export 5 state 2", "ok 5", "TFT Analyzing... 4 state 0",
                                                        "ok 4", "TFT Importing ... 5 state 0", "ok 5"}));
    EXPECT_EQ(Root->GetLoadState(), 0);
    Root->GetLoadState() = 1;
    TTFTExportData Loading(Console);
    Loading.Export(nullptr);
    EXPECT_EQ(Root->GetLoadState(), 1);
    Root->GetLoadState() = 0;
}

TEST_F(TFTExport, InitControlByMode) {
    FillSource();
    TTFTExportData Data(Console);
    Data.Export(nullptr);
    struct {
        uint32_t Mode;
        uint32_t ViewState;
    } Cases[] = {{0, tftpImport}, {1, tftpKeep}, {2, tftpKeep}};
    for (const auto& Case : Cases) {
        TTFTImportExportControl Control;
        Data.InitControl(Case.Mode, &Control);
        EXPECT_EQ(Control.CountElems(tftrView, Case.ViewState), 2u) << Case.Mode;
        uint32_t State = 0;
        ASSERT_TRUE(Control.GetElem(tftrViewType, TFTNoViewType, State));
        EXPECT_EQ(State, tftpKeep);
    }
    TTFTImportExportControl None;
    Data.InitControl(3, &None);
    EXPECT_TRUE(None.GetEntries().empty());
}

TEST_F(TFTExport, ImportBringsNewPagesAndLeavesTheTargetsOwnAlone) {
    FillSource();
    const uint32_t OwnID = TargetScheme->GetViews()->GetByIndex(0)->GetID();
    TTFTImportExportControl Control;
    TTFTExportData Data(Target);
    ASSERT_EQ(CarryAndAnalyse(Data, Control), tftiOK);
    EXPECT_EQ(TargetScheme->GetViews()->Size(), 1u); // the analysis adds nothing
    ASSERT_EQ(Data.Import(&Control), 0);
    IBOBaseVector* Views = TargetScheme->GetViews();
    ASSERT_EQ(Views->Size(), 3u);
    EXPECT_EQ(Views->GetByIndex(0)->GetID(), OwnID);
    auto* First = dynamic_cast<TTFTView*>(Views->GetByIndex(1));
    ASSERT_NE(First, nullptr);
    EXPECT_EQ(First->GetLabel(), u"A1");
    EXPECT_NE(First->GetID(), OwnID);
    ASSERT_EQ(First->GetControls()->Size(), 2u);
    auto* Picture = dynamic_cast<TTFTControl*>(First->GetControls()->GetByIndex(1));
    ASSERT_NE(Picture, nullptr);
    EXPECT_EQ(Picture->GetElemType(), 27);
    EXPECT_EQ(Picture->GetRect(2), (TRect{100, 100, 120, 110}));
    // Each imported page's result names the new page.
    uint32_t State = 0;
    IPXObject* Made = nullptr;
    ASSERT_TRUE(Control.GetResult(tftrView, Data.GetScheme().GetViews()->GetByIndex(0)->GetID(), State, Made));
    EXPECT_EQ(State, tftpImport);
    EXPECT_EQ(Made, static_cast<IPXObject*>(First));
    // Imported pages refer to a view type of the target.
    const uint8_t Type = First->GetViewType();
    EXPECT_TRUE(Type == TFTNoViewType || TargetScheme->GetContainerTypes()->GetByID(Type) != nullptr);
}

// The carrier on the target filled straight from the source's project holds, byte for byte, what it holds when filled
// from the source's own export data; the source's carrier stays empty, and the export's progress task is the same.
TEST_F(TFTExport, ACarrierFilledStraightFromTheSourceHoldsWhatTheExportWouldHold) {
    FillSource();
    const auto Bytes = [](TTFTExportData& Data) {
        Platform::TMemoryStream Stream;
        Data.WriteToStream(&Stream, nullptr);
        return std::string(static_cast<const char*>(Stream.Memory()), static_cast<size_t>(Stream.Size()));
    };
    std::string Empty, Through, Straight, Left;
    {
        TTFTExportData Unfilled(Console);
        Empty = Bytes(Unfilled);
    }
    {
        TTFTExportData Exported(Console);
        Exported.Export(nullptr);
        TTFTExportData Carrier(Target);
        ASSERT_LT(Carrier.CopyFromExport(Exported), bfrFirstError);
        Through = Bytes(Carrier);
    }
    Platform::SetMainThread();
    TTaskRecorder Recorder(*Root);
    Vaqinfo_ns::OPMSetMonitor(&Recorder);
    Vaqinfo_ns::OPMEnable();
    {
        TTFTExportData Pending(Console);
        TTFTExportData Carrier(Target);
        ASSERT_LT(Carrier.CopyFromExportOf(Pending), bfrFirstError);
        Straight = Bytes(Carrier);
        Left = Bytes(Pending);
    }
    Vaqinfo_ns::OPMDisable();
    Vaqinfo_ns::OPMSetMonitor(nullptr);
    EXPECT_GT(Through.size(), Empty.size());
    EXPECT_EQ(Straight, Through);
    EXPECT_EQ(Left, Empty);
    EXPECT_EQ(Recorder.Lines, (std::vector<std::string>{"TFT Export 5 state 2", "ok 5"}));
    EXPECT_EQ(Root->GetLoadState(), 0);
}

TEST_F(TFTExport, TheCarrierKeepsPagesWhenADeviceIsReplaced) {
    FillSource();
    TTFTDeviceTransfer Transfer;
    Transfer.ExportViews(Console);
    Transfer.CopyVersion(Target, TBlockFilterVersion());
    int32_t Count = -1;
    EXPECT_EQ(Transfer.Check(Target, 2, Count), 0);
    Transfer.ImportViews(Target);
    EXPECT_EQ(TargetScheme->GetViews()->Size(), 1u); // kept, not added
    uint32_t Palette = 0;
    EXPECT_FALSE(Transfer.FindPalette(77, Palette));
}

} // namespace

} // namespace tftexporttests
