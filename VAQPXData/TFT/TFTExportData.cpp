// The TFT view export data: its file, the analysis and the import of its pages into a device, the reference fixing,
// and the carrier of view data between devices.
#include "VAQPXData/TFT/TFTExportData.h"

#include "Platform/FileIO.h"
#include "Platform/Format.h"
#include "Platform/Streams.h"
#include "VAQData/Core/BlockContainerIntf.h"
#include "VAQData/Filters/Binary32Filter.h"
#include "VAQData/Filters/BlockFilter.h"
#include "VAQData/Identifiers/ItemIDIntf.h"
#include "VAQData/Identifiers/ItemRegisterIntf.h"
#include "VAQData/Identifiers/ValueRegister.h"
#include "VAQPXData/Base/IDSchemes.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Base/PXValuesBlock.h"
#include "VAQPXData/Global/GlobalData.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/GlobalIntf.h"
#include "VAQPXData/Intf/LogicIntf.h"
#include "VAQPXData/Intf/ModelPorts.h"
#include "VAQPXData/Intf/PXProjectIntf.h"
#include "VAQPXData/TFT/TFTControl.h"
#include "VAQPXData/TFT/TFTView.h"
#include "VAQUtil/VAQFileKinds.h"
#include "VAQUtil/VAQInfoFormatter.h"
#include "VAQUtil/VAQProgress.h"

#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <unordered_set>

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

constexpr uint32_t TransferLog = Vaqinfo_ns::VAQ_CAT_MSGGEN | Vaqinfo_ns::VAQ_LVL_DEBUG;
constexpr uint32_t FileKindVV10 = 21;

std::mutex ReportLock;
TTFTExportData::TLoadErrorReport& LoadErrorReport() {
    static TTFTExportData::TLoadErrorReport Report;
    return Report;
}

bool TransferLogging() {
    return Vaqinfo_ns::InfoFormatter().GetMessageLevel() >= Vaqinfo_ns::VAQ_LVL_DEBUG;
}

// Keeps the project's item register from rebuilding its cache until the outermost bracket closes.
class TNoIDCheckBracket {
public:
    explicit TNoIDCheckBracket(IPXProject* Project) : FRegister(Project != nullptr ? Project->AsIR() : nullptr) {
        if (FRegister != nullptr)
            FRegister->SetNoIDCheck(true);
    }
    ~TNoIDCheckBracket() {
        if (FRegister != nullptr)
            FRegister->SetNoIDCheck(false);
    }
    TNoIDCheckBracket(const TNoIDCheckBracket&) = delete;
    TNoIDCheckBracket& operator=(const TNoIDCheckBracket&) = delete;

private:
    IItemRegister* FRegister;
};

// Sets both "shift on read" flags of the device's allocation provider while it lives, on every exit.
class TShiftOnRead {
public:
    explicit TShiftOnRead(IAllocProvider* Provider) : FProvider(Provider) { Set(true); }
    ~TShiftOnRead() { Set(false); }
    TShiftOnRead(const TShiftOnRead&) = delete;
    TShiftOnRead& operator=(const TShiftOnRead&) = delete;

private:
    void Set(bool On) {
        if (FProvider != nullptr) {
            FProvider->SetShiftLogicIDsOnRead(On);
            FProvider->SetShiftPotIDsOnRead(On);
        }
    }
    IAllocProvider* FProvider;
};

// The project's load-state word is 2 while the export data stream or copy; the word it had comes back on every exit
// (another value would leave a project that was not loading as "loading").
class TStreamingState {
public:
    explicit TStreamingState(IPXProject* Project)
        : FProject(Project), FOld(Project != nullptr ? Project->GetLoadStateWord() : 0) {
        if (FProject != nullptr)
            FProject->SetLoadStateWord(2);
    }
    ~TStreamingState() {
        if (FProject != nullptr)
            FProject->SetLoadStateWord(FOld);
    }
    TStreamingState(const TStreamingState&) = delete;
    TStreamingState& operator=(const TStreamingState&) = delete;

private:
    IPXProject* FProject;
    uint16_t FOld;
};

// A progress task of the transfer: its steps only where a monitor can show them; finished as failed when left early.
class TTransferTask {
public:
    TTransferTask(const char16_t* Title, uint32_t Steps) {
        FTask.Start(Title, Vaqinfo_ns::OPMCheckAvailable() ? Steps : 0);
    }
    ~TTransferTask() {
        if (!FDone)
            FTask.Finish(false);
    }
    TTransferTask(const TTransferTask&) = delete;
    TTransferTask& operator=(const TTransferTask&) = delete;
    void Step() { FTask.Step(1); }
    void Finish() {
        FDone = true;
        FTask.Finish(true);
    }

private:
    Vaqinfo_ns::TOPMRunable FTask;
    bool FDone = false;
};

IPXObject* DeviceObject(IBaseDevice* Device) {
    return Device != nullptr ? dynamic_cast<IPXObject*>(Device) : nullptr;
}

TGlobalData* GlobalDataOf(IPXProject* Project) {
    IPXObject* Global = Project != nullptr ? Project->GetGlobalData() : nullptr;
    return Global != nullptr ? dynamic_cast<TGlobalData*>(Global) : nullptr;
}

TPXFileManager* FileManagerOf(IPXProject* Project) {
    IExtraData* Extra = Project != nullptr ? Project->GetProjectExtraData() : nullptr;
    if (Extra == nullptr)
        return nullptr;
    // The project's store of resource files; the file manager's id-providing side only where it is one.
    if (auto* Store = dynamic_cast<TPXFileManager*>(Extra->GetResourceFileStore()))
        return Store;
    IItemIDProviding* Files = Extra->GetFileManager();
    return Files != nullptr ? dynamic_cast<TPXFileManager*>(Files) : nullptr;
}

TColorPalettes* PalettesOf(IPXProject* Project) {
    TGlobalData* Global = GlobalDataOf(Project);
    IColorPalettes* Palettes = Global != nullptr ? Global->GetColorPalettes() : nullptr;
    return Palettes != nullptr ? dynamic_cast<TColorPalettes*>(Palettes) : nullptr;
}

TPXObjectVec* FontsOf(IPXProject* Project) {
    TGlobalData* Global = GlobalDataOf(Project);
    IBOBaseVector* Fonts = Global != nullptr ? Global->GetFonts() : nullptr;
    return Fonts != nullptr ? dynamic_cast<TPXObjectVec*>(Fonts) : nullptr;
}

uint32_t SizeOf(IBOBaseVector* Vector) {
    return Vector != nullptr ? Vector->Size() : 0;
}

UnicodeString OwnerName(IBlockObject* Owner) {
    auto* Object = Owner != nullptr ? dynamic_cast<TPXObject*>(Owner) : nullptr;
    return Object != nullptr ? Object->GetDisplayName() : UnicodeString(u"(noPXO");
}

// Whether the block object is the view or lies inside it.
bool InsideView(IBlockObject* Object, IBlockObject* View) {
    for (IBlockObject* Up = Object; Up != nullptr; Up = Up->GetParent())
        if (Up == View)
            return true;
    return false;
}

struct TFoundReference {
    IItemIDRefBase* Reference;
    IBlockObject* Owner;
};

// The item-id references the register holds for the schema, taken out before any of them changes.
std::vector<TFoundReference> ReferencesOf(IItemRegister* Register, const TObjectIDSchema* Schema) {
    std::vector<TFoundReference> Found;
    TValueRegister* Values = Register != nullptr && Schema != nullptr ? Register->GetValueRegister(Schema) : nullptr;
    if (Values == nullptr)
        return Found;
    for (IRegisteredValue* Value : *Values)
        if (auto* Reference = Value != nullptr ? dynamic_cast<IItemIDRefBase*>(Value) : nullptr)
            Found.push_back({Reference, Value->GetOwner()});
    return Found;
}

} // namespace

uint32_t GetImportResultMessageID(int32_t Kind) {
    switch (Kind) {
    case tftiOK:
        return 0x8102001E;
    case tftiViews:
        return 0xA1020036;
    case tftiButtons:
        return 0xA102003A;
    case tftiEncoders:
        return 0xA102003B;
    case tftiColors:
        return 0xA1020037;
    case tftiFiles:
        return 0xA1020038;
    case tftiPictureData:
        return 0xA1020039;
    case tftiFonts:
        return 0xA1020050;
    case tftiPalettes:
        return 0xA1020049;
    case tftiViewTypes:
        return 0xA102004E;
    default:
        return 0xA102002C;
    }
}

void TTFTExportData::SetLoadErrorReport(TLoadErrorReport Report) {
    std::lock_guard<std::mutex> Guard(ReportLock);
    LoadErrorReport() = std::move(Report);
}

TTFTExportData::TTFTExportData(IBaseDevice* Device)
    : TPXObject(DeviceObject(Device) != nullptr ? DeviceObject(Device)->AsBlockObject() : nullptr, 2, false, 2),
      FDevice(Device),
      FHWInfo(this, 2),
      FFiles(this, 3),
      FScheme(this, 4),
      FPalettes(this, 5),
      FFonts(FindPXClassID("TFontInfo"), this, 6, u"Font", 0) {
    const uint16_t Param = static_cast<uint16_t>(*GetIOParamPtr() | 2);
    SetIOParam(&Param);
    SetElemName(u"TFTEXPORT");
    ResetChildIDs();
}

TTFTExportData::~TTFTExportData() {
    if (IPXProject* Project = GetProject())
        Project->RemoveObjectAfterLoadProc(0x80000000u, &AfterLoadHWDBUpdate, static_cast<TPXObject*>(this));
    FFonts.DeleteAll();
    if (IBlockObject* Parent = GetParent())
        Parent->RemoveChild(this);
}

void TTFTExportData::ResetChildIDs() {
    FHWInfo.SetID(2, sidQuiet);
    FFiles.SetID(3, sidQuiet);
    FScheme.SetID(4, sidQuiet);
    FPalettes.SetID(5, sidQuiet);
    FFonts.SetID(6, sidQuiet);
}

TTFTScheme* TTFTExportData::TargetScheme() {
    IPXObject* Device = DeviceObject(FDevice);
    IBlockObject* Scheme = Device != nullptr ? Device->AsBlockObject()->GetChildByID(15) : nullptr;
    return Scheme != nullptr ? dynamic_cast<TTFTScheme*>(Scheme) : nullptr;
}

int16_t TTFTExportData::DoIOObject(TBlockFilter* Filter) {
    {
        TStreamingState State(GetProject());
        TNoIDCheckBracket Bracket(GetProject());
        StreamChildren(Filter);
    }
    if (Filter->GetState() == bfsReading)
        if (IPXProject* Project = GetProject())
            Project->AddObjectAfterLoadProc(0x80000000u, &AfterLoadHWDBUpdate, static_cast<TPXObject*>(this));
    return Filter->GetResult();
}

void TTFTExportData::StreamChildren(TBlockFilter* Filter) {
    StreamValuesBlock(Filter, [](TBlockFilter*) {});
    if ((Filter->GetFlags() & 0x800) == 0) {
        const std::pair<const char16_t*, IBlockObject*> Children[] = {{u"HWInfoData", &FHWInfo},
                                                                      {u"ExportFiles", &FFiles},
                                                                      {u"ExportColors", &FPalettes},
                                                                      {u"ExportViews", &FScheme},
                                                                      {u"ExportFonts", &FFonts}};
        IBlockObject* const Sources[] = {
            FWriteFrom != nullptr ? FWriteFrom->HWInfo : nullptr, FWriteFrom != nullptr ? FWriteFrom->Files : nullptr,
            FWriteFrom != nullptr ? FWriteFrom->Palettes : nullptr,
            FWriteFrom != nullptr ? FWriteFrom->Scheme : nullptr, FWriteFrom != nullptr ? FWriteFrom->Fonts : nullptr};
        for (size_t Index = 0; Index < std::size(Children); ++Index) {
            if (Filter->GetResult() >= bfrFirstError)
                break;
            auto [Name, Child] = Children[Index];
            const auto ID = static_cast<int32_t>(Child->GetID());
            if (Sources[Index] != nullptr && Filter->GetState() != bfsReading)
                Child = Sources[Index];
            Filter->DoIONamedBO(Name, Child, ID);
        }
    }
}

void TTFTExportData::AfterLoadHWDBUpdate(void* Object, TPXProject*) {
    auto* Self = dynamic_cast<TTFTExportData*>(static_cast<TPXObject*>(Object));
    if (Self == nullptr)
        return;
    const uint32_t Old = Self->FHWInfo.GetProjectHWInfoVersion();
    TGlobalData* Global = GlobalDataOf(Self->GetProject());
    IPXDataHWInfo* Current = Global != nullptr ? Global->GetDataHWInfo() : nullptr;
    const uint32_t Cur = Current != nullptr ? Current->GetProjectHWInfoVersion() : 0;
    if (Old == 0 || Cur <= Old)
        return;
    TTransferTask Task(u"TFT Import Data Update", Self->CountChildUnits());
    Self->HWInfoUpdateChilds(static_cast<int32_t>(Old), static_cast<int32_t>(Cur));
    if (IPXProject* Project = Self->GetProject())
        Project->AddHistoryMessage(
            Platform::Format(u"Updated TFT Import Data HWDB from %d.%d.%d to %d.%d.%d", static_cast<int32_t>(Old >> 24),
                             static_cast<int32_t>((Old >> 16) & 0xFF), static_cast<int32_t>(Old & 0xFFFF),
                             static_cast<int32_t>(Cur >> 24), static_cast<int32_t>((Cur >> 16) & 0xFF),
                             static_cast<int32_t>(Cur & 0xFFFF)),
            true);
    Task.Finish();
}

bool TTFTExportData::Export(ITFTImportExportControl*) {
    IPXObject* Device = DeviceObject(FDevice);
    if (Device == nullptr)
        return true;
    IPXProject* Project = GetProject();
    TNoIDCheckBracket Bracket(Project);
    TStreamingState State(Project);
    TTransferTask Task(u"TFT Export", 5);
    InitProjectFileVersion();
    TBlockFilterVersion Version = ProjectFileVersion;
    if (TGlobalData* Global = GlobalDataOf(Project))
        if (IPXDataHWInfo* Info = Global->GetDataHWInfo())
            FHWInfo.CopyFrom(Info->AsPXObject()->AsBlockObject(), &Version);
    Task.Step();
    if (TTFTScheme* Scheme = TargetScheme())
        FScheme.CopyFrom(Scheme, &Version);
    Task.Step();
    if (TPXFileManager* Files = FileManagerOf(Project))
        FFiles.CopyFrom(Files, &Version);
    Task.Step();
    if (TColorPalettes* Palettes = PalettesOf(Project))
        FPalettes.CopyFrom(Palettes, &Version);
    Task.Step();
    if (TPXObjectVec* Fonts = FontsOf(Project))
        FFonts.CopyFrom(Fonts, &Version);
    Task.Step();
    ResetChildIDs();
    Task.Finish();
    return true;
}

int16_t TTFTExportData::CopyFromExport(TTFTExportData& Source) {
    const int16_t Result = CopyFromObject(&Source, nullptr);
    ResetChildIDs();
    return Result;
}

int16_t TTFTExportData::CopyFromExportOf(TTFTExportData& Source) {
    TWriteSources From;
    // The export's progress task, begun as Export begins it (the source's project streaming).
    std::optional<TTransferTask> Task;
    if (DeviceObject(Source.FDevice) != nullptr) {
        IPXProject* Project = Source.GetProject();
        {
            TStreamingState State(Project);
            Task.emplace(u"TFT Export", 5);
        }
        if (TGlobalData* Global = GlobalDataOf(Project))
            if (IPXDataHWInfo* Info = Global->GetDataHWInfo())
                From.HWInfo = Info->AsPXObject()->AsBlockObject();
        From.Scheme = Source.TargetScheme();
        From.Files = FileManagerOf(Project);
        From.Palettes = PalettesOf(Project);
        From.Fonts = FontsOf(Project);
    }
    struct TWriteFromScope {
        TTFTExportData& Source;
        ~TWriteFromScope() { Source.FWriteFrom = nullptr; }
    } Scope{Source};
    Source.FWriteFrom = &From;
    const int16_t Result = CopyFromExport(Source);
    if (Task) {
        for (int Step = 0; Step < 5; ++Step)
            Task->Step();
        Task->Finish();
    }
    return Result;
}

bool TTFTExportData::SaveToFile(const UnicodeString& FileName) {
    int16_t Result = bfrFirstError;
    try {
        InitProjectFileVersion();
        TBlockFilterVersion Version = ProjectFileVersion;
        Platform::TMemoryStream Stream;
        {
            TBinaryFilter32 Filter(&Stream, 0x42, &Version);
            Result = Filter.Write(Vaqutil_ns::Vaqfiletypes[FileKindVV10], this);
        }
        // Written beside the target and renamed over it: a failed write leaves the old file as it was.
        if (Result == 0)
            Stream.SaveToFile(FileName);
    } catch (...) {
        VAQLog(Vaqinfo_ns::VAQ_CAT_MSGGEN | Vaqinfo_ns::VAQ_LVL_WARN, u"TFT export: %s",
               Platform::ExceptionText(std::current_exception()));
        Result = bfrFirstError;
    }
    if (Result >= bfrFirstError)
        Vaqinfo_ns::InfoFormatter().ShowMessageID(0xA1020009, u"", u"");
    return Result == 0;
}

bool TTFTExportData::LoadFromFile(const UnicodeString& FileName) {
    std::string Bytes;
    Platform::TFileReadError Error;
    if (!Platform::ReadRegularFile(FileName.ToUtf8(), MaxFileSize, Bytes, Error)) {
        VAQLog(Vaqinfo_ns::VAQ_CAT_MSGGEN | Vaqinfo_ns::VAQ_LVL_WARN, u"TFT import: %s: %s", FileName,
               UnicodeString::FromUtf8(Error.reason));
        // Said as any refused file is (a folder, a device, a file that cannot be opened or is too large).
        ReportRefused(bfrFirstError, 0, 0, FileName);
        return false;
    }
    IPXProject* Project = GetProject();
    IPXObject* Device = DeviceObject(FDevice);
    int16_t Result = bfrFirstError;
    uint32_t FileVersion = 0;
    uint32_t LowestSoftware = 0;
    {
        TNoIDCheckBracket Bracket(Project);
        TShiftOnRead Shift(Device != nullptr ? Device->GetAllocProvider() : nullptr);
        try {
            Platform::TMemoryStream Stream;
            Stream.Write(Bytes.data(), static_cast<int64_t>(Bytes.size()));
            Stream.SetPosition(0);
            InitProjectFileVersion();
            TBlockFilterVersion Version = ProjectFileVersion;
            TBinaryFilter32 Filter(&Stream, 0x10042, &Version);
            Result = Filter.Read(Vaqutil_ns::Vaqfiletypes[FileKindVV10], this, false);
            if (const TBlockFilterVersion* Read = Filter.GetVersion()) {
                FileVersion = Read->FileVersionRead.GetValue();
                LowestSoftware = Read->LowestSoftwareVersionRead.GetValue();
            }
        } catch (...) {
            VAQLog(Vaqinfo_ns::VAQ_CAT_MSGGEN | Vaqinfo_ns::VAQ_LVL_WARN, u"TFT import: %s",
                   Platform::ExceptionText(std::current_exception()));
            Result = bfrFirstError;
        }
        ResetChildIDs();
        // The file's data are brought to the hardware database of the project at once (the procedure the read
        // registered is not left for a later run of the project's procedures).
        if (Project != nullptr)
            Project->RemoveObjectAfterLoadProc(0x80000000u, &AfterLoadHWDBUpdate, static_cast<TPXObject*>(this));
        if (Result < bfrFirstError)
            AfterLoadHWDBUpdate(static_cast<TPXObject*>(this), nullptr);
    }
    if (Result >= bfrFirstError) {
        ReportRefused(Result, FileVersion, LowestSoftware, FileName);
        return false;
    }
    return true;
}

// The project manager shows a refused file as it shows a refused project file; without one, the report set for the
// process (tools and tests) is told.
void TTFTExportData::ReportRefused(int16_t Result, uint32_t FileVersion, uint32_t LowestSoftware,
                                   const UnicodeString& FileName) {
    IPXProject* Project = GetProject();
    if (IPXProjectManager* Manager = Project != nullptr ? Project->GetProjectManager() : nullptr) {
        Manager->ReportLoadError(Result, FileVersion, LowestSoftware, FileName);
        return;
    }
    std::lock_guard<std::mutex> Guard(ReportLock);
    if (LoadErrorReport())
        LoadErrorReport()(Result, FileName);
}

void TTFTExportData::InitControl(uint32_t Mode, ITFTImportExportControl* Control) {
    if (Control == nullptr || Mode > 2)
        return;
    const uint32_t ViewState = Mode == 0 ? tftpImport : tftpKeep;
    const auto Register = [Control](IBOBaseVector* Vector, uint32_t RefType, uint32_t State) {
        for (uint32_t Index = 0, Count = SizeOf(Vector); Index < Count; ++Index)
            if (IBlockObject* Element = Vector->GetByIndex(Index))
                Control->SetElem(RefType, Element->GetID(), State);
    };
    Filedb::IVAQFileDBManager* FileDB = FFiles.GetFileDB();
    Register(FileDB != nullptr ? FileDB->GetFiles() : nullptr, tftrFile, tftpMerge);
    Register(&FPalettes, tftrPalette, tftpMerge);
    Register(FScheme.GetViews(), tftrView, ViewState);
    Register(FScheme.GetContainerTypes(), tftrViewType, ViewState);
    Control->SetElem(tftrViewType, TFTNoViewType, tftpKeep);
    Register(&FFonts, tftrFont, tftpMerge);
}

void TTFTExportData::RunImporters(TTFTScheme& Scheme, ITFTImportExportControl* Control,
                                  const std::function<void()>& Step) {
    IPXProject* Project = GetProject();
    auto* Table = dynamic_cast<TTFTImportExportControl*>(Control);
    if (Table != nullptr)
        if (TPXFileManager* Files = FileManagerOf(Project))
            Files->ImportFiles(&FFiles, &Table->AsFileDecisions());
    Step();
    if (Table != nullptr)
        if (TColorPalettes* Palettes = PalettesOf(Project))
            Palettes->ImportPalettes(&FPalettes, &Table->AsPaletteDecisions());
    Step();
    if (Table != nullptr)
        if (TGlobalData* Global = GlobalDataOf(Project))
            Global->ImportFonts(&FFonts, &Table->AsFontDecisions());
    Step();
    Scheme.ImportViews(&FScheme, Control);
    Step();
}

int32_t TTFTExportData::Analyse(ITFTImportExportControl* Control, int32_t* Excess) {
    IPXObject* Device = DeviceObject(FDevice);
    TTFTScheme* Scheme = TargetScheme();
    if (Device == nullptr || Control == nullptr || Scheme == nullptr)
        return tftiNoLogic;
    IPXProject* Project = GetProject();
    TTransferTask Task(u"TFT Analyzing...", 4);
    Control->SetMode(0);
    RunImporters(*Scheme, Control, [&Task] { Task.Step(); });

    int32_t Kind = tftiOK;
    const auto Fail = [&Kind, Excess](int32_t Result, int64_t Over) {
        Kind = Result;
        if (Excess != nullptr)
            *Excess = static_cast<int32_t>(Over);
    };
    const auto N = [Control](uint32_t RefType) {
        return static_cast<int64_t>(Control->CountElems(RefType, tftpImport));
    };
    const int64_t Views = SizeOf(Scheme->GetViews()) + N(tftrView);
    const int64_t ViewLimit = Device->GetConst(u"RESOURCE.MAX_TFT_VIEWS", nullptr, 0, 0);
    if (Views > ViewLimit)
        Fail(tftiViews, Views - ViewLimit);
    const int64_t Types = SizeOf(Scheme->GetContainerTypes()) + N(tftrViewType);
    if (Kind == tftiOK && Types > MaxViewTypes)
        Fail(tftiViewTypes, Types - MaxViewTypes);
    IAllocProvider* Alloc = Device->GetAllocProvider();
    if (N(tftrLogic) != 0 &&
        (Alloc == nullptr || !Alloc->CanAllocLogicProviderIDs(static_cast<uint16_t>(N(tftrLogic)), 1)))
        Fail(tftiButtons, 0);
    if (N(tftrEncoder) != 0 &&
        (Alloc == nullptr || !Alloc->CanAllocPotProviderIDs(static_cast<uint16_t>(N(tftrEncoder)), 1)))
        Fail(tftiEncoders, 0);
    TColorPalettes* Palettes = PalettesOf(Project);
    if (Kind == tftiOK && Palettes != nullptr && Palettes->Size() != 0)
        if (auto* First = dynamic_cast<TColorPalette*>(Palettes->GetByIndex(0)))
            if (static_cast<int64_t>(First->FreeUserCodes()) < N(tftrColor))
                Fail(tftiColors, N(tftrColor) - First->FreeUserCodes());
    if (Kind == tftiOK) {
        const int64_t Count = SizeOf(Palettes) + N(tftrPalette);
        const int64_t Limit = GetConst(u"MAX_COLOR_PALETTES", nullptr, 0, 0);
        if (Count > Limit)
            Fail(tftiPalettes, Count - Limit);
    }
    TPXFileManager* Files = FileManagerOf(Project);
    if (Kind == tftiOK) {
        const int64_t Count = (Files != nullptr ? Files->CountFiles() : 0) + N(tftrFile);
        if (Count > MaxFiles)
            Fail(tftiFiles, Count - MaxFiles);
    }
    if (Kind == tftiOK) {
        const uint64_t Data = static_cast<uint64_t>(FFiles.EstimateContainerSize()) +
                              (Files != nullptr ? Files->EstimateContainerSize() : 0);
        if (Data > MaxPictureData)
            Fail(tftiPictureData, 0);
    }
    if (Kind == tftiOK) {
        const int64_t Count = SizeOf(FontsOf(Project)) + N(tftrFont);
        const int64_t Limit = GetConst(u"$MAX_FONT_TYPES", nullptr, 0, 0);
        if (Count > Limit)
            Fail(tftiFonts, Count - Limit);
    }
    Task.Finish();
    return Kind;
}

int32_t TTFTExportData::Import(ITFTImportExportControl* Control) {
    IPXObject* Device = DeviceObject(FDevice);
    TTFTScheme* Scheme = TargetScheme();
    if (Device == nullptr || Control == nullptr || Scheme == nullptr)
        return 1;
    IPXProject* Project = GetProject();
    TTransferTask Task(u"TFT Importing ...", 5);
    {
        TNoIDCheckBracket Bracket(Project);
        Control->SetMode(1);
        RunImporters(*Scheme, Control, [&Task] { Task.Step(); });
        FixReferences(Control);
        Task.Step();
        ResolveReferencesOf(Device);
        FixContainerProviders(Control);
        FixButtonLogics(Control);
    }
    Device->ValidData();
    Task.Finish();
    return 0;
}

// The model's reference pass over the whole device, as after a project is read: the providers of the new pages
// announce themselves to the item register and the id-path references below the device look their objects up again,
// without a save and a reopen. A pass that ends early takes nothing back: the pages are in, the pass only re-activates.
void TTFTExportData::ResolveReferencesOf(IPXObject* Device) {
    IPXModelPasses* Passes = GetModelPasses();
    if (Passes == nullptr)
        return;
    const int16_t Result = Passes->ResolveReferences(u"Project", Device->AsBlockObject());
    if (Result < bfrFirstError)
        return;
    IVAQEditObject* Edit = Device->AsEditObject();
    VAQLog(Vaqinfo_ns::VAQ_CAT_MSGGEN | Vaqinfo_ns::VAQ_LVL_WARN,
           u"TFT import into %s: the reference pass ended with %d (%s)",
           Edit != nullptr ? Edit->GetLabel() : UnicodeString(), static_cast<int32_t>(Result),
           GetBlockFilterResultText(Result));
}

void TTFTExportData::FixReferences(ITFTImportExportControl* Control) {
    IPXProject* Project = GetProject();
    IItemRegister* Register = Project != nullptr ? Project->AsIR() : nullptr;
    if (Register == nullptr || Control == nullptr)
        return;
    struct TSchema {
        const char16_t* Name;
        uint32_t RefType;
        uint32_t NoneValue;
    };
    static constexpr TSchema Schemas[] = {
        {u"TFT View Type", tftrViewType, 0},  {u"TFT View", tftrView, 0},    {u"FileItem", tftrFile, 0},
        {u"Color Palette", tftrPalette, 255}, {u"Color Code", tftrColor, 0}, {u"Font Type", tftrFont, 0},
    };
    // The imported views in the target: only references inside them are looked at, each once.
    std::vector<IBlockObject*> Imported;
    for (uint32_t Index = 0, Count = SizeOf(FScheme.GetViews()); Index < Count; ++Index) {
        IBlockObject* View = FScheme.GetViews()->GetByIndex(Index);
        uint32_t State = 0;
        IPXObject* Made = nullptr;
        if (View == nullptr)
            continue;
        if (!Control->GetResult(tftrView, View->GetID(), State, Made)) {
            if (TransferLogging())
                VAQLog(TransferLog, u"TFTImport::FixReferences No result for View %d in Obj %s",
                       static_cast<int32_t>(View->GetID()), OwnerName(View));
            continue;
        }
        if (Made != nullptr && State == tftpImport)
            Imported.push_back(Made->AsBlockObject());
    }
    // Pages do not nest: the owner's nearest imported page up its parents is the one.
    const std::unordered_set<IBlockObject*> ImportedViews(Imported.begin(), Imported.end());
    const auto OwningView = [&ImportedViews](IBlockObject* Owner) -> IBlockObject* {
        for (IBlockObject* Up = Owner; Up != nullptr; Up = Up->GetParent())
            if (ImportedViews.count(Up) != 0)
                return Up;
        return nullptr;
    };
    for (const TSchema& Schema : Schemas) {
        const TObjectIDSchema* IDSchema = FindNamedIDScheme(Schema.Name);
        if (IDSchema == nullptr)
            continue;
        if (TransferLogging())
            VAQLog(TransferLog, u"TFTImport::FixReferences Processing ItemIDs of Type %s", Schema.Name);
        for (const auto& [Reference, Owner] : ReferencesOf(Register, IDSchema)) {
            IBlockObject* View = OwningView(Owner);
            if (View == nullptr)
                continue;
            const uint32_t Value = Reference->GetValue();
            const UnicodeString ViewName = TransferLogging() ? OwnerName(View) : UnicodeString();
            if (TransferLogging())
                VAQLog(TransferLog, u"TFTImport::FixReferences ItemID %s:%u In Obj %s",
                       TFTRefTypeName(Schema.RefType == tftrViewType ? 99 : Schema.RefType), Value, OwnerName(Owner));
            uint32_t State = 0;
            IPXObject* Made = nullptr;
            if (Value == Schema.NoneValue || !Control->GetResult(Schema.RefType, Value, State, Made)) {
                if (TransferLogging())
                    VAQLog(TransferLog, u"TFTImport::FixReferences ItemID in View %s : No result", ViewName);
                continue;
            }
            switch (State) {
            case tftpImport:
            case tftpMerge:
                if (Made != nullptr) {
                    const uint32_t NewID = Made->AsBlockObject()->GetID();
                    Reference->SetValue(NewID, State == tftpMerge);
                    if (TransferLogging()) {
                        const UnicodeString Class = Made->GetTypeTag();
                        VAQLog(TransferLog,
                               u"TFTImport::FixReferences ItemID in View %s referred to %s(%d), fixed to %s(%d)",
                               ViewName, Class, static_cast<int32_t>(Value), Class, static_cast<int32_t>(NewID));
                    }
                }
                break;
            case tftpNone:
                Reference->SetValue(0, false);
                if (TransferLogging())
                    VAQLog(TransferLog,
                           u"TFTImport::FixReferences ItemID in View %s referred to (%d), cleared (referred view was "
                           u"not imported)",
                           ViewName, static_cast<int32_t>(Value));
                break;
            case tftpKeep:
                if (TransferLogging())
                    VAQLog(TransferLog, u"TFTImport::FixReferences ItemID in View %s referred to (%d), untouched",
                           ViewName, static_cast<int32_t>(Value));
                break;
            default:
                break;
            }
        }
    }
}

void TTFTExportData::FixContainerProviders(ITFTImportExportControl* Control) {
    IPXProject* Project = GetProject();
    IItemRegister* Register = Project != nullptr ? Project->AsIR() : nullptr;
    const TObjectIDSchema* Containers = FindNamedIDScheme(u"Device TFT Container");
    for (uint32_t Index = 0, Count = SizeOf(FScheme.GetViews()); Index < Count; ++Index) {
        auto* Exported = dynamic_cast<TTFTView*>(FScheme.GetViews()->GetByIndex(Index));
        uint32_t State = 0;
        IPXObject* Made = nullptr;
        if (Exported == nullptr || !Control->GetResult(tftrView, Exported->GetID(), State, Made) ||
            State != tftpImport || Made == nullptr)
            continue;
        auto* NewView = dynamic_cast<TTFTView*>(Made);
        if (NewView == nullptr)
            continue;
        IBOBaseVector* NewControls = NewView->GetControls();
        IBOBaseVector* OldControls = Exported->GetControls();
        for (uint32_t At = 0, Size = NewControls->Size(); At < Size; ++At) {
            auto* Control28 = dynamic_cast<TTFTControl*>(NewControls->GetByIndex(At));
            if (Control28 == nullptr || Control28->GetElemType() != tfteContainer || At >= OldControls->Size())
                continue;
            IBlockObject* Origin = OldControls->GetByIndex(At);
            if (Origin == nullptr)
                continue;
            const uint32_t NewKey = (NewView->GetID() << 16) | Control28->GetID();
            const uint32_t OldKey = (Exported->GetID() << 16) | Origin->GetID();
            if (Control28->HasProperty(u"ContainerIDProvider", false))
                if (auto* Range =
                        dynamic_cast<IItemIDProvider*>(Control28->GetPropValue<IVAQClass*>(u"ContainerIDProvider")))
                    Range->SetIDEx(NewKey, true);
            if (Register == nullptr || Containers == nullptr)
                continue;
            for (const auto& [Reference, Owner] : ReferencesOf(Register, Containers))
                if (Reference->GetValue() == OldKey && InsideView(Owner, NewView))
                    Reference->SetValue(NewKey, false);
        }
    }
}

void TTFTExportData::FixButtonLogics(ITFTImportExportControl* Control) {
    for (uint32_t Index = 0, Count = SizeOf(FScheme.GetViews()); Index < Count; ++Index) {
        IBlockObject* Exported = FScheme.GetViews()->GetByIndex(Index);
        uint32_t State = 0;
        IPXObject* Made = nullptr;
        if (Exported == nullptr || !Control->GetResult(tftrView, Exported->GetID(), State, Made) ||
            State != tftpImport || Made == nullptr)
            continue;
        auto* NewView = dynamic_cast<TTFTView*>(Made);
        IBOBaseVector* Controls = NewView != nullptr ? NewView->GetControls() : nullptr;
        for (uint32_t At = 0, Size = SizeOf(Controls); At < Size; ++At) {
            auto* Button = dynamic_cast<TTFTControl*>(Controls->GetByIndex(At));
            IKey* Key = Button != nullptr && Button->GetElemType() == tfteButton ? Button->GetKey() : nullptr;
            if (Key == nullptr)
                continue;
            uint32_t Logic = 0;
            for (uint32_t Entry = 0; Key->GetLogicEntry(Entry, Logic); ++Entry) {
                uint32_t LogicState = 0;
                IPXObject* Target = nullptr;
                if (!Control->GetResult(tftrLogic, Logic & 0xFFFF, LogicState, Target) || LogicState != tftpImport ||
                    Target == nullptr)
                    continue;
                auto* TargetKey = dynamic_cast<IKey*>(Target);
                ILogicIDProviding* Providing = TargetKey != nullptr ? TargetKey->AsLogicIDProviding() : nullptr;
                ILogicProviderID* Provider = Providing != nullptr && Providing->GetLogicProviderCount(0) != 0
                                                 ? Providing->GetLogicProvider(0, 0)
                                                 : nullptr;
                if (Provider == nullptr)
                    continue;
                uint32_t Renewed = Provider->GetLogicID();
                Key->SwapLogicEntry(Entry, Renewed);
            }
        }
    }
}

// ---- the project manager's importer

int32_t TTFTExportData::Check(void* Source, int32_t& Count) {
    Count = 0;
    return Analyse(static_cast<ITFTImportExportControl*>(Source), &Count);
}

int32_t TTFTExportData::Import(void* Source, IPXManagedProject* Project) {
    // Only into the project of the device the data were made for.
    if (Project == nullptr || Project->AsProject() != GetProject())
        return 1;
    return Import(static_cast<ITFTImportExportControl*>(Source));
}

// ---- the carrier between devices

std::unique_ptr<ITFTDeviceTransfer> MakeTFTDeviceTransfer() {
    return std::make_unique<TTFTDeviceTransfer>();
}

TTFTDeviceTransfer::TTFTDeviceTransfer() = default;
TTFTDeviceTransfer::~TTFTDeviceTransfer() {
    FTarget.reset();
    FSource.reset();
}

void TTFTDeviceTransfer::ExportViews(IBaseDevice* Source) {
    FSource = std::make_unique<TTFTExportData>(Source);
    FSource->Export(&FControl);
}

void TTFTDeviceTransfer::CopyVersion(IBaseDevice* Target, const TBlockFilterVersion&) {
    FTarget = std::make_unique<TTFTExportData>(Target);
    if (FSource)
        FTarget->CopyFromExport(*FSource);
}

void TTFTDeviceTransfer::CopyViews(IBaseDevice* Source, IBaseDevice* Target, const TBlockFilterVersion&) {
    FSource = std::make_unique<TTFTExportData>(Source);
    FTarget = std::make_unique<TTFTExportData>(Target);
    FTarget->CopyFromExportOf(*FSource);
}

int32_t TTFTDeviceTransfer::Check(IBaseDevice* Target, int32_t Mode, int32_t& Count) {
    Count = 0;
    if (!FTarget || FTarget->GetExportDevice() != Target)
        CopyVersion(Target, TBlockFilterVersion());
    FTarget->InitControl(static_cast<uint32_t>(Mode), &FControl);
    return FTarget->Analyse(&FControl, &Count);
}

void TTFTDeviceTransfer::ImportViews(IBaseDevice* Target) {
    if (FTarget && FTarget->GetExportDevice() == Target)
        FTarget->Import(&FControl);
}

bool TTFTDeviceTransfer::FindPalette(int32_t Value, uint32_t& PaletteID) {
    uint32_t State = 0;
    IPXObject* Palette = nullptr;
    if (!FControl.GetResult(tftrPalette, static_cast<uint32_t>(Value), State, Palette) || Palette == nullptr)
        return false;
    PaletteID = Palette->AsBlockObject()->GetID();
    return true;
}

} // namespace Pxd_ns
