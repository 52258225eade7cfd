// The program's start-up after the log engine: the application object with its services, the project manager, the
// project of the command line, and the shutdown.
#include "PlexorStart.h"

#include "PX5App.h"
#include "PXDeviceDiscovery.h"
#include "PlexorPorts.h"

#include "HWDB/Core/HWFiles.h"
#include "HWDB/Database/HWInfoDB.h"
#include "Platform/Format.h"
#include "VAQData/Core/VAQClassBroker.h"
#include "VAQData/Edit/ObjectTags.h"
#include "VAQData/Properties/VAQPropertyInfo.h"
#include "VAQData/Values/BVarString2.h"
#include "VAQPXData/Intf/GlobalIntf.h"
#include "VAQPXData/Intf/PXProjectIntf.h"
#include "VAQPXData/Project/PXAppBase.h"
#include "VAQPXData/Project/PXClassCreators.h"
#include "VAQPXData/Project/PXManagedRoot.h"
#include "VAQPXData/Project/PXProjectManager.h"
#include "VAQPXLogic/Audio/AudioControllerClasses.h"
#include "VAQPXLogic/Consoles/ConsolesControllerClasses.h"
#include "VAQPXLogic/Devices/DevicesControllerClasses.h"
#include "VAQPXLogic/Global/GlobalControllerClasses.h"
#include "VAQPXLogic/IOUnits/IOUnitsControllerClasses.h"
#include "VAQPXLogic/Ids/IdsControllerClasses.h"
#include "VAQPXLogic/Keys/KeysControllerClasses.h"
#include "VAQPXLogic/Logic/LogicControllerClasses.h"
#include "VAQPXLogic/Mixer/MixerControllerClasses.h"
#include "VAQPXLogic/NetDevices/NetDevicesControllerClasses.h"
#include "VAQPXLogic/Nodes/ControllerNodeClasses.h"
#include "VAQPXLogic/Nodes/FlexKeyPosButtonInfoNode.h"
#include "VAQPXLogic/Outputs/OutputsControllerClasses.h"
#include "VAQPXLogic/PX/PXControllerClasses.h"
#include "VAQPXLogic/Pots/PotsControllerClasses.h"
#include "VAQPXLogic/Scripts/ScriptsControllerClasses.h"
#include "VAQPXLogic/TFT/TFTControllerClasses.h"
#include "VAQPXLogic/Wizard/WizardControllerClasses.h"
#include "VAQUtil/VAQFileKinds.h"
#include "VAQUtil/VAQInfoFormatter.h"
#include "VAQUtil/VAQMsgForm.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <sys/stat.h>

namespace Plexor_ns {

namespace {

constexpr uint32_t LogInfo = Vaqinfo_ns::VAQ_CAT_MSGGEN | Vaqinfo_ns::VAQ_LVL_INFO;

// Shows messages on the terminal and answers at once, as a message shown nowhere would: the
// program never waits for a key.
class TTerminalHost final : public Vaqinfo_ns::IVAQMsgFormHost {
public:
    Vaqinfo_ns::IVAQTextMeasure& Measure() override { return FMeasure; }
    Vaqinfo_ns::TVAQScreenMetrics Screen() override { return {}; }
    int ShowModal(Vaqinfo_ns::TVAQMsgForm& Form) override {
        UnicodeString Letters;
        for (const auto& Button : Form.Buttons())
            Letters.push_back(Button.letter);
        const std::string Text = UnicodeString(Form.Caption() + u": " + Form.LabelText()).ToUtf8() + "\n";
        if (FHeld)
            FHeldText += Text;
        else
            Write(Text);
        return Vaqinfo_ns::QuietMessageResult(Letters);
    }
    // While held, messages wait; Release shows them, or drops them when a line of its own tells the
    // outcome (the log has every message).
    void Hold() { FHeld = true; }
    void Release(bool Show) {
        FHeld = false;
        if (Show && !FHeldText.empty())
            Write(FHeldText);
        FHeldText.clear();
    }

private:
    static void Write(const std::string& Text) {
        std::fwrite(Text.data(), 1, Text.size(), stderr);
        std::fflush(stderr);
    }
    bool FHeld = false;
    std::string FHeldText;
    class TMeasure final : public Vaqinfo_ns::IVAQTextMeasure {
    public:
        int TextWidth(std::u16string_view Line) override { return static_cast<int>(Line.size()) * 6; }
        int LineHeight() override { return 13; }
    } FMeasure;
};

// Keeps the property parts of the data layer for the program's run.
struct TPropertyParts {
    TPropertyParts() { Bo_ns::InitPropertyInfo(); }
    ~TPropertyParts() { Bo_ns::DeinitPropertyInfo(); }
};

// The data set the open project asks for; 0 when it names none.
uint32_t ProjectDataSet(TPX5App& App) {
    Pxd_ns::IPXProject* Project = App.GetCurrentProject();
    auto* Global = Project != nullptr ? dynamic_cast<Pxd_ns::IGlobalData*>(Project->GetGlobalData()) : nullptr;
    Pxd_ns::IPXDataHWInfo* Record = Global != nullptr ? Global->GetDataHWInfo() : nullptr;
    return Record != nullptr ? Record->GetProjectHWInfoVersion() : 0;
}

// Says which hardware database was loaded, with its version; a file of the data folder that failed to
// load, or could not be reached, is named with the reason on standard error. A project that asks for
// another data set than the one loaded is told with the one in use.
void ReportHWDB(TPX5App& App) {
    auto* Database = Hwinfo_ns::GetHWInfoDBPtr();
    auto* Impl = Database != nullptr ? dynamic_cast<Hwinfo_ns::THWInfoDBImpl*>(Database->AsHWInfo()) : nullptr;
    if (Impl == nullptr)
        return;
    const std::string Path = Hwinfo_ns::ResolveHWDataFile(Impl->GetExternalFile());
    UnicodeString Failure = Impl->GetLastExternalError();
    while (!Failure.empty() && (Failure.back() == u'.' || Failure.back() == u' '))
        Failure.pop_back();
    // A missing file is no failure; one there, or one behind a folder that may not be entered, is.
    struct stat St {};
    const bool Reached = ::lstat(Path.c_str(), &St) == 0 || (errno != ENOENT && errno != ENOTDIR);
    if (!Failure.empty() && Reached) {
        std::fflush(stdout);
        std::fprintf(stderr, "The hardware database could not be loaded: %s; the program's own is used\n",
                     Failure.ToUtf8().c_str());
    }
    const auto Text = [](uint32_t Version) { return Pxd_ns::PXVersionText(Version).ToUtf8(); };
    const auto VersionOf = [](Hwinfo_ns::IHWInfoRoot* DataSet) {
        return DataSet != nullptr && DataSet->GetRootInfo() != nullptr ? DataSet->GetRootInfo()->Version : 0u;
    };
    const uint32_t Active = Database->GetActiveVersion();
    uint32_t Loaded = VersionOf(Database->GetNewestDataSetOfSource(Hwinfo_ns::hdsExternalFile));
    if (Loaded != 0) {
        std::printf("Hardware database: %s (data set %s)\n", Path.c_str(), Text(Loaded).c_str());
    } else {
        Loaded = VersionOf(Database->GetNewestDataSetOfSource(Hwinfo_ns::hdsCompiledIn));
        if (Loaded == 0)
            Loaded = Active;
        if (Loaded != 0)
            std::printf("Hardware database: the program's own (data set %s)\n", Text(Loaded).c_str());
        else
            std::printf("Hardware database: none\n");
    }
    const uint32_t Asked = ProjectDataSet(App);
    if (Asked == 0 || (Asked == Loaded && Active == Loaded))
        return;
    Hwinfo_ns::THWInfoRootInfo Info;
    const bool Carried = Active != Loaded && Database->HasDataSet(Active, &Info) &&
                         Info.DataSource != Hwinfo_ns::hdsCompiledIn && Info.DataSource != Hwinfo_ns::hdsExternalFile;
    std::printf("The project asks for data set %s; data set %s is in use%s\n", Text(Asked).c_str(),
                Text(Active).c_str(), Carried ? ", carried by the project" : "");
}

// Says on standard error, in one line, where a recovery file waits that the start did not open: one written after the
// project of the command line, or, without a project, one of a project that was never saved.
void ReportRecoveryFile(TPX5App& App, const UnicodeString& ProjectPath) {
    auto* Manager = dynamic_cast<Pxd_ns::TPXProjectManager*>(App.GetProjManager());
    if (Manager == nullptr)
        return;
    // Recovery files lie in the backup folder the user chose.
    if (TPXConfig* Settings = App.GetSettings(); Settings != nullptr && !Settings->GetBackupDir().empty())
        Manager->SetBackupFolder(Settings->GetBackupDir());
    UnicodeString Line;
    if (!ProjectPath.empty()) {
        if (const UnicodeString Found = Manager->FindNewerRecoveryFile(ProjectPath); !Found.empty())
            Line = Platform::Format(u"A recovery file newer than \"%s\" exists and was not opened: \"%s\"", ProjectPath,
                                    Found);
    } else if (const UnicodeString Found = Manager->FindUnsavedProjectRecovery(); !Found.empty()) {
        Line = Platform::Format(u"A recovery file of a project that was never saved exists and was not opened: \"%s\"",
                                Found);
    }
    if (Line.empty())
        return;
    std::fflush(stdout);
    std::fprintf(stderr, "%s\n", Line.ToUtf8().c_str());
    VAQLog(LogInfo, u"%s", Line);
}

} // namespace

int WithApplication(const UnicodeString& ProjectPath, const std::function<int(TPX5App& App)>& Run, bool ReportDatabase,
                    const TApplicationHooks& Hooks) {
    TPropertyParts Parts;
    // The string values and the object tags of the documentation data.
    Bo_ns::TVAQClassBroker& Broker = *Bo_ns::GetClassBroker();
    if (!Broker.IsRegistered(&Bo_ns::ClassID_TBVarString2))
        Broker.Register(&Bo_ns::ClassID_TBVarString2, &Bo_ns::TBVarString2::Create, "Bo_ns::TBVarString2",
                        &Bo_ns::TBVarString2::TypeHook);
    if (!Broker.IsRegistered(&Bo_ns::ClassID_TObjectTag))
        Bo_ns::RegisterObjectTagClasses(Broker);
    // The project-data service registers the project classes while it runs.
    const Vaqsvc_pxd::TClassRegistration PreviousRegistration =
        Vaqsvc_pxd::SetProjectClassesRegistration(&Pxd_ns::PXClassesRegistration);
    // The model's ports that the program owns, before the start project is read; the others are set
    // by their owners while the application starts, and the table is checked after it.
    SetModelPorts();
    Pxd_ns::TPXAppParts AppParts;
    AppParts.createProjectManager = []() -> std::unique_ptr<Pxd_ns::IPXAppProjectManager> {
        auto Manager = std::make_unique<Pxd_ns::TPXProjectManager>(Pxd_ns::TPXManagedRoot::Factory());
        Manager->SetHWDB(Pxd_ns::GetProcessManagerHWDB());
        return Manager;
    };
    int ExitCode = 0;
    {
        // The controller classes of the project model go into the program's controller factory while it starts.
        TPX5AppRegistrations Registrations;
        Registrations.RegisterControllerClasses = [] {
            Pxd_ns::RegisterPXControllerClasses();
            Pxd_ns::RegisterLogicControllerClasses();
            Pxd_ns::RegisterMixerControllerClasses();
            Pxd_ns::RegisterAudioControllerClasses();
            Pxd_ns::RegisterNetDevicesControllerClasses();
            Pxd_ns::RegisterKeysControllerClasses();
            Pxd_ns::RegisterIOUnitsControllerClasses();
            Pxd_ns::RegisterTFTControllerClasses();
            Pxd_ns::RegisterPotsControllerClasses();
            Pxd_ns::RegisterDevicesControllerClasses();
            Pxd_ns::RegisterOutputsControllerClasses();
            Pxd_ns::RegisterScriptsControllerClasses();
            Pxd_ns::RegisterConsolesControllerClasses();
            Pxd_ns::RegisterGlobalControllerClasses();
            Pxd_ns::RegisterWizardControllerClasses();
            Pxd_ns::RegisterIdsControllerClasses();
        };
        Registrations.RegisterStandardEditorKinds = Hooks.RegisterStandardEditorKinds;
        // The row classes of the controller trees and the flexible key position node, made by class id; the
        // service's shutdown releases what the rows' registration built.
        Registrations.RegisterFlexKeyPosButtonInfoNode = [] { Px_ctrls::RegisterFlexKeyPosButtonInfoNode(); };
        Registrations.RegisterControllerNodeClasses = [] { Px_ctrls::RegisterControllerNodeClasses(); };
        Registrations.UnregisterControllerNodeData = [] { Px_ctrls::UnregisterControllerNodeData(); };
        Registrations.RegisterProjectEditorKinds = Hooks.RegisterProjectEditorKinds;
        TPX5App App(std::move(AppParts), std::move(Registrations));
        // The windows hear of the process's key-function catalogue, which is cleared before a project changes.
        App.SetKeyFunctionCatalogue(&GetProcessKeyFunctionCatalogue());
        // Device discovery is made on the first window's request and found by the device dialogs.
        InstallDeviceDiscovery(App);
        // The hardware database: the file "HWInfo.vhi" of the data folder when there is one, else the one
        // the program carries; there are no XML definitions to read without the window.
        App.SetHWDBStartOption(Hwinfo_ns::hisXML, false);
        // Messages are shown on the terminal; those of an open that fails give way to one line.
        static TTerminalHost Host;
        if (Hooks.TerminalMessages) {
            Vaqinfo_ns::SetMsgFormHost(&Host);
            Host.Hold();
        }
        App.SetStartProject(ProjectPath);
        if (Hooks.BeforeStart)
            Hooks.BeforeStart(App);
        App.StartUp();
        if (Hooks.TerminalMessages)
            Host.Release(App.GetStartProjectState() != TStartProject::Failed);
        CheckModelPorts(Hooks.WindowPorts);
        if (ReportDatabase)
            ReportHWDB(App);
        if (Hooks.TerminalMessages)
            ReportRecoveryFile(App, ProjectPath);
        if (App.GetProjManager() == nullptr) {
            std::fprintf(stderr, "The project manager could not be started\n");
            ExitCode = 1;
        } else {
            ExitCode = Run(App);
        }
        std::fflush(stdout);
        Vaqinfo_ns::InfoFormatter().SetMessageDisplay(false);
        if (Hooks.BeforeShutdown)
            Hooks.BeforeShutdown(App);
        App.ShutDown();
        UninstallDeviceDiscovery(App);
        if (Hooks.TerminalMessages)
            Vaqinfo_ns::SetMsgFormHost(nullptr);
    }
    ClearModelPorts();
    Vaqsvc_pxd::SetProjectClassesRegistration(PreviousRegistration);
    return ExitCode;
}

void ReportOpenFailure(TPX5App& App, const UnicodeString& ProjectPath) {
    // One line for the user with the reason in a few words; the log has the detail.
    const UnicodeString Line = Platform::Format(u"Could not open \"%s\": %s", ProjectPath, App.GetStartProjectReason());
    std::fflush(stdout);
    std::fprintf(stderr, "%s\n", Line.ToUtf8().c_str());
    // At every level, in the category that "-file:" turns on and in that of the messages: the log
    // has the detail.
    VAQLog(Vaqinfo_ns::VAQ_CAT_GENERAL | Vaqinfo_ns::VAQ_CAT_MSGGEN | Vaqinfo_ns::VAQ_LVL_COMMON, u"%s (%s)", Line,
           App.GetStartProjectError());
}

int RunProgram(const UnicodeString& ProjectPath) {
    return WithApplication(ProjectPath, [&ProjectPath](TPX5App& App) { return ReportStartProject(App, ProjectPath); });
}

int ReportStartProject(TPX5App& App, const UnicodeString& ProjectPath) {
    auto* Manager = dynamic_cast<Pxd_ns::TPXProjectManager*>(App.GetProjManager());
    switch (App.GetStartProjectState()) {
    case TStartProject::None:
        std::printf("Created a new project\n");
        VAQLog(LogInfo, u"Created a new project");
        return 0;
    case TStartProject::Opened: {
        const int32_t Kind = Manager != nullptr ? Manager->GetProjectFileKind() : 0;
        const UnicodeString Line =
            Platform::Format(u"Opened \"%s\" (%s, data version %s)", ProjectPath,
                             Vaqutil_ns::Vaqfiletypes[Kind >= 0 && Kind < Vaqutil_ns::kFileKindCount ? Kind : 0],
                             Pxd_ns::PXVersionText(Manager != nullptr ? Manager->GetFileDataVersion() : 0));
        std::printf("%s\n", Line.ToUtf8().c_str());
        VAQLog(LogInfo, u"%s", Line);
        return 0;
    }
    case TStartProject::Failed:
        break;
    }
    ReportOpenFailure(App, ProjectPath);
    return 1;
}

} // namespace Plexor_ns
