// The main window's action, menu and tool bar tables.
#include "PXMainActions.h"

#include "Platform/Format.h"

#include <ctime>
#include <memory>

namespace Plexor_ns {

namespace {

constexpr uint32_t Ctrl = 0x4000;
constexpr uint32_t F5 = 0x74;
constexpr uint32_t F6 = 0x75;
constexpr uint32_t F7 = 0x76;
constexpr uint32_t F8 = 0x77;
constexpr uint32_t F9 = 0x78;
constexpr int32_t ConsoleKind = 7;
constexpr int32_t DesignComplete = 4;

// The build time's calendar fields in UTC; the epoch when the time cannot be split.
std::tm BuildCalendar(int64_t Epoch) {
    const auto Seconds = static_cast<std::time_t>(Epoch);
    std::tm Fields{};
    if (::gmtime_r(&Seconds, &Fields) == nullptr) {
        const std::time_t Zero = 0;
        ::gmtime_r(&Zero, &Fields);
    }
    return Fields;
}

} // namespace

const std::vector<TPXMainActionDef>& MainActionTable() {
    static const std::vector<TPXMainActionDef> Table = {
        {u"FileNew", u"File", u"&New Device", u"New Project", 0},
        {u"FileOpen", u"File", u"&Open Device...", u"Open Project", Ctrl | 'O'},
        {u"FileSave", u"File", u"&Save Device", u"Save Project", Ctrl | 'S'},
        {u"FileSaveCopyAs", u"File", u"Save Copy of Project File as ...", u"Save &Copy of Project File as", 0},
        {u"FileSaveAs", u"File", u"Save Device &as ...", u"Save Project as", 0},
        {u"FileExit", u"File", u"E&xit", u"Exit", 0},
        {u"ShowPotSources", u"View", u"Potentiometer/Encoder Sources", u"", F9},
        {u"HelpAbout", u"Help", u"&About ...", u"About", 0},
        {u"FileOpenXML", u"Expert Tools", u"&Open Project XML ...", u"", 0},
        {u"FileSaveXMLAs", u"File", u"Save Project as XML ...", u"", 0},
        {u"ShowXML", u"View", u"&XML View", u"", 0},
        {u"FileExportDevice", u"File", u"&Export Device to File ...", u"Export Device to File", 0},
        {u"FileReplaceDevice", u"File", u"&Replace Device from File ...", u"Replace Device from File", 0},
        {u"OptionsConfiguration", u"View", u"&Configuration ...", u"Options", 0},
        {u"ViewMaintenance", u"View", u"&Maintenance", u"Open Maintenance Tool", F7},
        {u"FilePrint", u"File", u"&Print ...", u"Print", 0},
        {u"TransferLoadToDevice", u"Transfer", u"&Load to Device", u"Save Device Configuration in Device", 0},
        {u"TransferLoadFromDevice", u"Transfer", u"&Load from Device", u"Load Device Configuration from Device", 0},
        {u"FileLinkVDP", u"File", u"Select ...", u"Link Plexor 4 VDP File", 0},
        {u"GLProtoAction", u"View", u"Global Logic Monitor", u"", 0},
        {u"FittingReportActn", u"View", u"Fitting Report", u"", 0},
        {u"ShowLogicSources", u"View", u"Logic Sources", u"", F5},
        {u"ShowAudioSources", u"View", u"Audio Sources", u"", F6},
        {u"ShowLogicIDs", u"View", u"&Audio and Logic ID View", u"", 0},
        {u"ShowKeyFunctions", u"View", u"ShowKeyFunctions", u"", F8},
        {u"FileTFTExport", u"File", u"Export TFT config to File ...", u"", 0},
        {u"FileTFTImport", u"File", u"Add TFT config from File ...", u"", 0},
        {u"FileImportPX4", u"File", u"Import Plexor4 Project...", u"", 0},
        {u"ExportIDsActn", u"File", u"Export AudioIDs/LogicsIDs ...", u"", 0},
        {u"DebugView", u"Expert Tools", u"DebugView", u"", 0},
        {u"LogicWatches", u"View", u"Watches", u"", 0},
        {u"ActnSearch", u"View", u"Search... (BETA)", u"", Ctrl | 'F'},
        {u"actnStartWizardMode", u"Expert Tools", u"Wizardmode for selected Device", u"", 0},
        {u"ActnStats", u"Expert Tools", u"Project Statistics", u"", 0},
        {u"FileExportNAConfig", u"File", u"Export as new &NA2", u"", 0},
        {u"ActnGraphViz", u"Expert Tools", u"Create device internal network view (Requires graphViz DOT tool)", u"", 0},
        {u"FileExportNBConfig", u"File", u"Export as new &NB2", u"", 0},
        {u"ActnHWDBClearImgCache", u"Expert Tools", u"Clear image cache HWDB", u"", 0},
        {u"CompressLogicSpace", u"Expert Tools", u"CompressLogicSpace", u"", 0},
        {u"ActnUndo", u"Undo", u"Undo: XXXXXXX", u"", 0},
        {u"ActnUndoHistory", u"Undo", u"Show complete history...", u"", 0},
        {u"Action1", u"", u"Action1", u"", 0},
        {u"ActnShowHistory", u"View", u"History ...", u"", 0},
        {u"FileExportDidadiruze", u"File", u"Export as new Didadiruze Wizard", u"", 0},
        {u"FileExportDoubleLogics", u"File", u"Export List of non-unique LogicIDs", u"", 0},
        {u"ExportAsJSON", u"Expert Tools", u"Export as JSON", u"", 0},
        {u"TransferLoadToDeviceForced", u"Transfer", u"&Force Load to Device",
         u"Save Device Configuration in Device (may disrupt audio)", 0},
        {u"TransferToDeviceHTTP", u"Transfer", u"Load to Device", u"", 0},
        {u"TransferLoadFromDeviceHttp", u"Transfer", u"Load from Device", u"", 0},
        {u"TransferToDeviceHTTPForced", u"Transfer", u"&Force Load to Device",
         u"Save Device Configuration in Device (may disrupt audio)", 0},
        {u"RebuildPFaders", u"Expert Tools", u"Check PFader Count", u"", 0},
        {u"AuxBusNrIncrement", u"Expert Tools", u"AUX-BusNr Increment", u"", 0},
        {u"PoolsReduce2One", u"Expert Tools", u"Pools -> Reduce to one Pool", u"", 0},
        {u"PX103_Chl_PGM1Logic", u"Expert Tools", u"PX103_Chl_PGM1Logic", u"", 0},
        {u"PX103_Ch_MoveDfltParams", u"Expert Tools", u"PX103_Ch_MoveDfltParams", u"", 0},
        {u"FileConvertPX10_3", u"File", u"Convert Project to Plexor 10.3", u"", 0},
    };
    return Table;
}

void AddMainActions(Platform::TActionList& List) {
    const auto& Table = MainActionTable();
    for (size_t Row = 0; Row < Table.size(); ++Row) {
        auto Action = std::make_unique<Platform::TCustomAction>();
        Action->Tag = static_cast<intptr_t>(Row);
        Action->Name = Table[Row].Name;
        Action->Category = Table[Row].Category;
        Action->Caption = Table[Row].Caption;
        Action->Hint = Table[Row].Hint;
        Action->ShortCut = Table[Row].ShortCut;
        List.Add(std::move(Action));
    }
}

Platform::TCustomAction* FindAction(const Platform::TActionList& List, const UnicodeString& Name) {
    for (size_t I = 0; I < List.Count(); ++I)
        if (List.At(I)->Name == Name)
            return List.At(I);
    return nullptr;
}

std::vector<Vaqforms_ns::TVAQMenuItemDef> MainMenuTable(const Platform::TActionList& List) {
    using Item = Vaqforms_ns::TVAQMenuItemDef;
    const auto A = [&List](const char16_t* Name, const char16_t* Action, const char16_t* Caption = u"",
                           bool Visible = true) {
        return Item{Name, Caption, FindAction(List, Action), {}, Visible};
    };
    const auto Sep = [](const char16_t* Name = u"") { return Item{Name, u"-", nullptr, {}, true}; };
    const auto Sub = [](const char16_t* Name, const char16_t* Caption, std::vector<Item> Children,
                        bool Visible = true) {
        return Item{Name, Caption, nullptr, std::move(Children), Visible};
    };
    return {
        Sub(u"File1", u"&Project",
            {A(u"NewProject1", u"FileNew"), Sep(), A(u"OpenProject1", u"FileOpen", u"&Open ..."),
             A(u"SaveProject1", u"FileSave", u"&Save"), A(u"SaveProjectAs1", u"FileSaveAs", u"Save &as ..."),
             A(u"SaveCopyofProjectFileCopyas1", u"FileSaveCopyAs"), A(u"NANBExportIDs", u"ExportIDsActn"), Sep(),
             Sub(u"Import1", u"Import",
                 {A(u"ReplaceDevicefromFile1", u"FileReplaceDevice"), A(u"AddTFTconfigtodevice1", u"FileTFTImport")}),
             Sub(u"Export1", u"Export",
                 {A(u"ExportDevicetoFile1", u"FileExportDevice"), A(u"ExportTFTconfigtofile1", u"FileTFTExport"), Sep(),
                  A(u"SaveProjectXMLas1", u"FileSaveXMLAs", u"", false), A(u"FileExportIDsActn", u"ExportIDsActn"),
                  A(u"ExportListofnonuniqueLogicIDs1", u"FileExportDoubleLogics")}),
             Sub(u"Convert1", u"Convert", {A(u"ConverttoPlexor1031", u"FileConvertPX10_3")}), Sep(),
             A(u"History1", u"ActnShowHistory"), Sep(), A(u"Print1", u"FilePrint"), Sep(u"OldLRUList"),
             A(u"Exit1", u"FileExit"), Sep(u"LRUList")}),
        Sub(u"Edit1", u"Edit",
            {A(u"UNDO1", u"ActnUndo"), A(u"ActnUndoHistory1", u"ActnUndoHistory", u"Session Journal...")}, false),
        Sub(u"View1", u"&View",
            {A(u"MaintenanceWindow1", u"ViewMaintenance"), Sep(), A(u"LogicSources1", u"ShowLogicSources"),
             A(u"AudioSources1", u"ShowAudioSources"), A(u"ShowPotSources1", u"ShowPotSources"),
             A(u"KeyFunctions1", u"ShowKeyFunctions", u"Key Functions"), Sep(), A(u"Watches1", u"LogicWatches"),
             A(u"GlobalLogicMonitor1", u"GLProtoAction", u"", false), Sep(),
             A(u"FittingReportActn1", u"FittingReportActn"),
             A(u"ShowallocatedlogicIDs1", u"ShowLogicIDs", u"Available Audio/Logic IDs"),
             A(u"ShowXML1", u"ShowXML", u"Project as XML Tree")}),
        Sub(u"Transfer1", u"T&ransfer",
            {A(u"SavetoDevice1", u"TransferToDeviceHTTP"), A(u"ForceLoadtoDevice1", u"TransferToDeviceHTTPForced"),
             Sep(), A(u"TransferLoadFromDevice1", u"TransferLoadFromDeviceHttp")}),
        Sub(u"Options2", u"&Options", {A(u"Options1", u"OptionsConfiguration"), Sep()}),
        Sub(u"ExpertTools1", u"&Expert Tools",
            {Sub(u"WizardOptions1", u"Wizard Options",
                 {A(u"StartWizardforselectedDevice1", u"actnStartWizardMode",
                    u"Temporary disable WizardMode for Device"),
                  Sep(), A(u"FileExportDidadiruze1", u"FileExportDidadiruze"),
                  A(u"ExportasnewNAConfig1", u"FileExportNAConfig"),
                  A(u"ExportasnewNBConfig1", u"FileExportNBConfig")}),
             Sep(),
             Sub(u"DeviceFixOptions1", u"Config Repair Options",
                 {A(u"CompressLogicSpace1", u"CompressLogicSpace", u"Compress Device Logic Space"),
                  A(u"RebuildPFaders1", u"RebuildPFaders")}),
             Sep(),
             Sub(u"Debug1", u"Debug/Test",
                 {A(u"CreateviewdeviceinternalnetworkviewRequiresgraphVizDOTtool1", u"ActnGraphViz"), Sep(),
                  Item{u"FlushLog", u"Flush Log", nullptr, {}, true}, A(u"DebugView1", u"DebugView"),
                  A(u"HWDBClearimagecache1", u"ActnHWDBClearImgCache"),
                  A(u"ObjectDefinitionCoverage1", u"Action1", u"HWDB Test coverage"), Sep(),
                  A(u"OpenProjectXML1", u"FileOpenXML"), A(u"ExportAsJSON1", u"ExportAsJSON")}),
             Sep(), A(u"ProjectStatistics1", u"ActnStats"), Sep(),
             Sub(u"B103Convert1", u"PX10.3 Convert",
                 {A(u"AUXBusNrIncrement1", u"AuxBusNrIncrement", u"AUX-BusNr Move after PGM"),
                  A(u"Poolsreducetoone1", u"PoolsReduce2One"),
                  A(u"M_PX103_Chl_PGM1Logic", u"PX103_Chl_PGM1Logic", u"Channel -> Deactivate PGM1 Logic"),
                  A(u"M_PX103_Ch_MoveDfltParams", u"PX103_Ch_MoveDfltParams")})}),
        Sub(u"Help1", u"&Help", {A(u"About1", u"HelpAbout")}),
    };
}

const std::vector<TPXToolButtonDef>& ToolBarTable() {
    static const std::vector<TPXToolButtonDef> Table = {
        {u"tbFileNew", u"FileNew"},
        {u"tbFileOpen", u"FileOpen"},
        {u"tbFileSave", u"FileSave"},
        {u"ToolButton1", u""},
        {u"tbPrint", u"FilePrint"},
        {u"tbSplitter2", u""},
        {u"tbSaveConfigIntoDevice", u"TransferToDeviceHTTP"},
        {u"ToolButton2", u""},
        {u"tbOptions", u"OptionsConfiguration"},
        {u"ToolButton3", u""},
        {u"tbGraphViz", u"ActnGraphViz"},
    };
    return Table;
}

void ApplyMenuRules(Platform::TActionList& List, const TPXMenuState& State) {
    const bool Console = State.HasDevice && State.DeviceKind == ConsoleKind;
    for (size_t Index = 0; Index < List.Count(); ++Index) {
        Platform::TCustomAction* Item = List.At(Index);
        const UnicodeString& Name = Item->Name;
        if (!Item->OnExecute)
            Item->Enabled = false;
        else if (Name == u"FileNew" || Name == u"FileOpen" || Name == u"FileSave" || Name == u"FileSaveAs" ||
                 Name == u"FileSaveCopyAs")
            Item->Enabled = !State.Restricted;
        else if (Name == u"TransferToDeviceHTTP")
            Item->Enabled =
                State.HasDevice && State.FittingState == DesignComplete && !State.Restricted && State.NetDevices;
        else if (Name == u"ExportIDsActn")
            Item->Enabled = true;
        else if (Name == u"FittingReportActn")
            Item->Enabled = Console && State.FittingWindow;
        else if (Name == u"actnStartWizardMode")
            Item->Enabled = Console && State.WizType != 0;
        else if (Name == u"AuxBusNrIncrement") {
            Item->Enabled = State.HasDevice;
            Item->Hint = State.HasDevice ? u"" : u"Requires to select any device!";
        } else if (Name == u"PoolsReduce2One" || Name == u"PX103_Chl_PGM1Logic" || Name == u"PX103_Ch_MoveDfltParams")
            Item->Enabled = State.HasDevice;
        else if (Name == u"ViewMaintenance")
            Item->Enabled = State.NetDevices;
        else if (Name == u"FilePrint")
            Item->Enabled = State.PrintDialog;
        else if (Name == u"LogicWatches")
            Item->Enabled = State.LogicForm;
    }
}

UnicodeString BuildDateText(int64_t Epoch) {
    static const char16_t* const Months[] = {u"Jan", u"Feb", u"Mar", u"Apr", u"May", u"Jun",
                                             u"Jul", u"Aug", u"Sep", u"Oct", u"Nov", u"Dec"};
    const std::tm Fields = BuildCalendar(Epoch);
    return Platform::Format(u"%s %02d %04d", Months[Fields.tm_mon % 12], Fields.tm_mday, Fields.tm_year + 1900);
}

UnicodeString BuildTimeText(int64_t Epoch) {
    const std::tm Fields = BuildCalendar(Epoch);
    return Platform::Format(u"%02d:%02d:%02d", Fields.tm_hour, Fields.tm_min, Fields.tm_sec);
}

UnicodeString RevisionText(uint32_t Revision) {
    if (Revision == 0)
        return UnicodeString();
    if (Revision <= 25) {
        UnicodeString Text = u"Revision ";
        Text += static_cast<char16_t>(u'A' + Revision);
        return Text;
    }
    return Platform::Format(u"Revision %u", Revision);
}

int64_t ProgramBuildEpoch() {
#ifdef PLEXOR_BUILD_EPOCH
    return PLEXOR_BUILD_EPOCH;
#else
    return 0;
#endif
}

UnicodeString CompressResultText(int32_t Moved, const UnicodeString& Device) {
    if (Moved > 0)
        return Platform::Format(u"Moved %d logic base address(es) in device %s", Moved, Device);
    if (Moved == 0)
        return u"No Data was changed.";
    return Platform::Format(
        u"At least one Logic base addr is invalid and could not be moved. Maybe more space is needed in device %s",
        Device);
}

UnicodeString UndoCaption(const UnicodeString& StepName) {
    UnicodeString Caption = u"Undo: ";
    for (const char16_t C : StepName) {
        if (C == u'&')
            Caption += u'&';
        Caption += C;
    }
    return Caption;
}

} // namespace Plexor_ns
