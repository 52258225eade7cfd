// The main window's menu commands beyond the project files: the idle rules of the action list, the about box, the
// diary, print, maintenance and watches, the expert tools (wizard mode, logic-space compression, P-fader check,
// device graph, image cache), the 10.3 repairs and readiness check, and the undo state of the active project.
#include "PXHistoryForms.h"
#include "PXMainForm.h"

#include "Components/Controls/Core/AboutTexts.h"
#include "Components/Controls/Qt/AboutForm.h"
#include "Components/Controls/Qt/Forms/VAQActionBinding.h"
#include "HWDB/Core/HWInfoIntf.h"
#include "Platform/Format.h"
#include "Platform/Messages.h"
#include "Plexor/PX5App.h"
#include "Shared/Services/PX5AppMessages.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Edit/UndoManager.h"
#include "VAQData/Properties/VAQPropertyManager.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Devices/BaseDevice.h"
#include "VAQPXData/Devices/Upgrade103.h"
#include "VAQPXData/Fitter/HWFitter.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/FitterIntf.h"
#include "VAQPXData/Intf/PXProjectIntf.h"
#include "VAQPXData/Intf/PXProjectManagerIntf.h"
#include "VAQPXLogic/Framework/EditControllerBase.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <QAction>
#include <QDialog>
#include <QGuiApplication>

#include <cstdlib>
#include <memory>
#include <string>

namespace Plexor_ns {

namespace {

constexpr uint32_t ExpertLog = 0x105;
constexpr uint32_t MsgExpertInfo = 0x8002002a;
constexpr uint32_t MsgExpertWarning = 0x20020000;
constexpr uint32_t MsgCompressWarning = 0x20020060;
constexpr uint32_t MsgConvertReady = 0x81020053;
constexpr uint32_t MsgConvertNotReady = 0xa1020052;
constexpr int ExpertAnswerYes = 6;
constexpr int32_t ExpertConsoleKind = 7;
constexpr uint32_t MessagesControllerKind = 0x01120072;
constexpr uint32_t MaintenanceFlags = 1;
constexpr const char16_t* NoDeviceText = u"no device selected!";
constexpr const char16_t* CompressWarningText =
    u"Warnung!\n\nMit benutzen dieser Funktion k\u00f6nnen Drittabieter-Produkte die \u00fcber Logikfunktionen "
    u"abgebunden sind ausser Betrieb gesetzt werden!\n\nDiese Funktion ist experimental. Fortsetzen?";

int ShowExpertMessage(uint32_t ID, const UnicodeString& Text, std::u16string_view Buttons) {
    return Vaqinfo_ns::InfoFormatter().DisplayMessage(ID, Text, Buttons);
}

// The picture of the device graph the fitter writes (round 0): in its own folder when one is set, else in "vaq/graph"
// of the user's cache folder.
std::string DeviceGraphPicture(Pxd_ns::IHWFitter* Fitter) {
    std::string Folder;
    if (auto* Own = dynamic_cast<Hwinfo_ns::THWFitter*>(Fitter))
        Folder = Own->GraphSettings().Folder;
    if (Folder.empty()) {
        const char* Cache = std::getenv("XDG_CACHE_HOME");
        const char* Home = std::getenv("HOME");
        if (Cache != nullptr && Cache[0] == '/')
            Folder = std::string(Cache) + "/vaq/graph";
        else if (Home != nullptr && Home[0] == '/')
            Folder = std::string(Home) + "/.cache/vaq/graph";
    }
    return Folder + "/tree0.svg";
}

// The first device at or above the object; null.
Pxd_ns::IBaseDevice* DeviceAtOrAbove(Bo_ns::IBlockObject* Object) {
    for (; Object != nullptr; Object = Object->GetParent())
        if (auto* Device = dynamic_cast<Pxd_ns::IBaseDevice*>(Object))
            return Device;
    return nullptr;
}

UnicodeString DeviceName(Pxd_ns::IBaseDevice* Device) {
    auto* Object = dynamic_cast<Pxd_ns::IPXObject*>(Device);
    return Object != nullptr ? Object->GetName() : UnicodeString();
}

Bo_ns::IVAQPropertyManager* ProjectProperties(Pxd_ns::IPXProject* Project) {
    return Project != nullptr ? dynamic_cast<Bo_ns::IVAQPropertyManager*>(Project->AsPXO()) : nullptr;
}

bool ProjectReady10_3(Pxd_ns::IPXProject* Project) {
    Bo_ns::IVAQPropertyManager* Properties = ProjectProperties(Project);
    return Properties != nullptr && Properties->HasProperty(u"Ready_10_3") &&
           Properties->GetPropValue<uint8_t>(u"Ready_10_3") != 0;
}

} // namespace

void TPXMainForm::WireMenuCommands() {
    // The commands without a handler stay off (the idle rules keep them so).
    for (const char16_t* Name : {u"FileSaveXMLAs", u"FileLinkVDP", u"FileImportPX4", u"DebugView", u"GLProtoAction"})
        if (Platform::TCustomAction* Inert = Action(Name)) {
            Inert->OnExecute = nullptr;
            Inert->Enabled = false;
        }
    // These keep handlers that do nothing; their items stay hidden, so that their keys are not taken.
    for (const char16_t* Name : {u"ActnSearch", u"ActnUndo", u"ActnUndoHistory"})
        if (Platform::TCustomAction* Hidden = Action(Name)) {
            Hidden->OnExecute = [](Platform::TCustomAction*) {};
            Hidden->Visible = false;
        }
    const auto Bind = [this](const char16_t* Name, std::function<void()> Handler) {
        if (Platform::TCustomAction* Command = Action(Name))
            Command->OnExecute = [Handler = std::move(Handler)](Platform::TCustomAction*) { Handler(); };
    };
    Bind(u"HelpAbout", [this] { HelpAboutExecute(); });
    // The open dialog of project files, as the open command shows it.
    Bind(u"FileOpenXML", [this] {
        Platform::TCustomAction* Open = Action(u"FileOpen");
        if (Open != nullptr && Open->OnExecute)
            Open->OnExecute(Open);
    });
    Bind(u"FilePrint", [this] { FilePrintExecute(); });
    // The options dialog opens on its first page.
    Bind(u"OptionsConfiguration", [this] { ShowOptions(0); });
    Bind(u"ViewMaintenance", [this] { ViewMaintenanceExecute(); });
    Bind(u"LogicWatches", [this] { LogicWatchesExecute(); });
    SetProjectCommand(u"actnStartWizardMode", [this] { actnStartWizardModeExecute(); });
    SetProjectCommand(u"CompressLogicSpace", [this] { CompressLogicSpaceExecute(); });
    SetProjectCommand(u"RebuildPFaders", [this] { RebuildPFadersExecute(); });
    SetProjectCommand(u"ActnGraphViz", [this] {
        ActnGraphVizExecute((QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier) != 0);
    });
    SetProjectCommand(u"ActnHWDBClearImgCache", [this] { ActnHWDBClearImgCacheExecute(); });
    for (const char16_t* Name :
         {u"AuxBusNrIncrement", u"PoolsReduce2One", u"PX103_Chl_PGM1Logic", u"PX103_Ch_MoveDfltParams"}) {
        const UnicodeString Upgrade = Name;
        SetProjectCommand(Name, [this, Upgrade] { Upgrade10_3Execute(Upgrade); });
    }
    SetProjectCommand(u"FileConvertPX10_3", [this] { FileConvertPX10_3Execute(); });
    SetProjectCommand(u"FileExportNAConfig", [this] { FileExportNAConfigExecute(); });
    SetProjectCommand(u"FileExportDidadiruze", [this] { FileExportDidadiruzeExecute(); });
    SetProjectCommand(u"FileExportNBConfig", [this] { FileExportNBConfigExecute(); });
    SetProjectCommand(u"ExportAsJSON", [this] { ExportAsJSONExecute(); });
    SetProjectCommand(u"FileExportDoubleLogics", [this] { FileExportDoubleLogicsExecute(); });
    // "Flush Log" is a menu item without an action.
    if (QAction* Flush = MenuItem("FlushLog"))
        connect(Flush, &QAction::triggered, this, [] { Vaqinfo_ns::InfoFormatter().Flush(); });

    FHooks.RegisterUndoHandler = [this] { RegisterUndoHandler(); };
    FHooks.ClearImageCache = [] {
        Hwinfo_ns::IHWInfoDB* Database = Hwinfo_ns::GetHWInfoDBPtr();
        return Database != nullptr && Database->ClearImageCache();
    };
    // One pass over the list per idle turn: the rules run with its first action.
    FActions.OnUpdate = [this](Platform::TCustomAction* Item) {
        if (FActions.Count() > 0 && Item == FActions.At(0))
            PXMainActionListUpdate();
    };
}

// ---- idle rules

TPXMenuState TPXMainForm::MenuState() {
    TPXMenuState State;
    auto* Manager = FApp != nullptr ? dynamic_cast<Pxd_ns::IPXProjectManager*>(FApp->GetProjManager()) : nullptr;
    State.Restricted = Manager != nullptr && Manager->IsRestricted();
    Pxd_ns::IBaseDevice* Device = FApp != nullptr ? FApp->GetActiveDevice() : nullptr;
    State.HasDevice = Device != nullptr;
    if (Device != nullptr) {
        State.DeviceKind = Device->GetDeviceKind();
        State.FittingState = Device->GetFittingState();
        auto* Object = dynamic_cast<Pxd_ns::IPXObject*>(Device);
        Bo_ns::IVAQPropertyManager* Properties = Object != nullptr ? Object->AsPropertyManager() : nullptr;
        if (Properties != nullptr && Properties->HasProperty(u"WizType"))
            State.WizType = Properties->GetPropValue<uint8_t>(u"WizType");
    }
    // The network-device dialog: the main window's own hook or the program's device-list port.
    State.NetDevices =
        static_cast<bool>(FHooks.SelectNetDevice) || (App() != nullptr && App()->GetNetDevices() != nullptr);
    State.FittingWindow = ToolWindow(FittingWindowName) != nullptr;
    State.PrintDialog = ToolWindow(PrintoutDialogName) != nullptr || WindowRegistry().Has(PrintoutDialogName);
    State.LogicForm = ToolWindow(LogicFormName) != nullptr || WindowRegistry().Has(LogicFormName);
    return State;
}

void TPXMainForm::PXMainActionListUpdate() {
    // While a long operation runs the commands keep the state its start gave them.
    if (IsBusy())
        return;
    ApplyMenuRules(FActions, MenuState());
}

// ---- small commands

void TPXMainForm::HelpAboutExecute() {
    const int64_t Built = ProgramBuildEpoch();
    const uint32_t Packed = Vaqdialogs_ns::ReadProgramVersionFacts(Vaqdialogs_ns::DialogVersionData()).Packed;
    Vaqdialogs_ns::TAboutDlg(this).Execute(BuildDateText(Built), BuildTimeText(Built), RevisionText(Packed & 0xFF), 0);
}

void TPXMainForm::EditProjectDiary() {
    Pxd_ns::IPXProject* Project = FApp != nullptr ? FApp->GetCurrentProject() : nullptr;
    std::unique_ptr<QDialog> Window;
    if (FDiaryMaker)
        Window = FDiaryMaker(this, Project);
    else {
        auto History = std::make_unique<THistoryFrm>(this);
        History->SetProject(Project);
        Window = std::move(History);
    }
    if (!Window)
        return;
    Bo_ns::IUndoManager* Undo = Project != nullptr ? Project->GetProjectUndoManager() : nullptr;
    if (Undo != nullptr)
        Undo->BeginEdit();
    try {
        Window->exec();
    } catch (...) {
        if (Undo != nullptr)
            Undo->EndEdit(u"Edit project diary");
        throw;
    }
    if (Undo != nullptr)
        Undo->EndEdit(u"Edit project diary");
}

void InstallDiaryCommand(TPXMainForm& Form) {
    TPXMainForm* Main = &Form;
    if (Platform::TCustomAction* History = Form.Action(u"ActnShowHistory"))
        History->OnExecute = [Main](Platform::TCustomAction*) { Main->EditProjectDiary(); };
}

IPXToolWindow* TPXMainForm::RegistryWindow(const UnicodeString& Name) {
    if (IPXToolWindow* Kept = ToolWindow(Name))
        return Kept;
    AdoptWindow(Name, WindowRegistry().Create(Name, this));
    return ToolWindow(Name);
}

void TPXMainForm::FilePrintExecute() {
    IPXToolWindow* Print = RegistryWindow(PrintoutDialogName);
    if (Print == nullptr)
        return;
    if (auto* Dialog = qobject_cast<QDialog*>(Print->Window()))
        Dialog->exec();
    else {
        Print->Window()->setWindowModality(Qt::ApplicationModal);
        Print->Window()->show();
    }
}

void TPXMainForm::ViewMaintenanceExecute() {
    if (!FHooks.SelectNetDevice)
        return;
    UnicodeString Address;
    FHooks.SelectNetDevice(u"Available VAQ Devices", Address, 0, MaintenanceFlags);
}

void TPXMainForm::LogicWatchesExecute() {
    if (IPXToolWindow* Watches = RegistryWindow(LogicFormName))
        ShowToolWindow(*Watches);
}

// ---- expert tools

void TPXMainForm::actnStartWizardModeExecute() {
    Pxd_ns::IBaseDevice* Device = FApp != nullptr ? FApp->GetActiveDevice() : nullptr;
    if (Device == nullptr || Device->GetDeviceKind() != ExpertConsoleKind)
        return;
    auto* Object = dynamic_cast<Pxd_ns::IPXObject*>(Device);
    Bo_ns::IVAQPropertyManager* Properties = Object != nullptr ? Object->AsPropertyManager() : nullptr;
    // The end of the change is sent also when the write fails or throws.
    const TProjectChangeScope Change(FApp->GetHandle());
    if (Properties != nullptr && Properties->SetPropValue(u"WizType", uint8_t{0}) < 0)
        VAQLog(ExpertLog, u"TPXMainForm - the wizard mode of device %s could not be left", DeviceName(Device));
}

Pxd_ns::IBaseDevice* TPXMainForm::TreeSelectedDevice() {
    return DeviceAtOrAbove(FHooks.SelectedObject ? FHooks.SelectedObject() : nullptr);
}

void TPXMainForm::CompressLogicSpaceExecute() {
    if (ShowExpertMessage(MsgCompressWarning, CompressWarningText, u"YN") != ExpertAnswerYes)
        return;
    Pxd_ns::IBaseDevice* Device = TreeSelectedDevice();
    auto* Compressing = dynamic_cast<Pxd_ns::TBaseDevice*>(Device);
    UnicodeString Result = NoDeviceText;
    if (Compressing != nullptr)
        Result = CompressResultText(Compressing->CompressLogicIDs(true), DeviceName(Device));
    ShowExpertMessage(MsgExpertInfo, Result, u"O");
}

void TPXMainForm::RebuildPFadersExecute() {
    auto* Device = dynamic_cast<Pxd_ns::TBaseDevice*>(TreeSelectedDevice());
    if (Device == nullptr) {
        ShowExpertMessage(MsgExpertInfo, NoDeviceText, u"O");
        return;
    }
    Device->CheckPFaderObjects();
}

void TPXMainForm::ActnGraphVizExecute(bool Shift) {
    if (FHooks.CanLeaveFrame)
        FHooks.CanLeaveFrame();
    Pxd_ns::IBaseDevice* Device = FApp != nullptr ? FApp->GetActiveDevice() : nullptr;
    if (Device == nullptr)
        return;
    Device->DoUpdateHWFitting(0);
    Pxd_ns::IHWFitter* Fitter = Device->GetCurrentFitter();
    if (Fitter == nullptr)
        return;
    const bool Made = Fitter->WriteDeviceGraph(false, 0, Shift);
    // The picture goes into a folder of the user's: the user is told where, unless the viewer shows it.
    if (!Made)
        ShowExpertMessage(MsgExpertWarning,
                          u"The device network view could not be made (it needs the graphViz DOT tool); the log "
                          u"says why.",
                          u"O");
    else if (!Shift)
        ShowExpertMessage(MsgExpertInfo,
                          Platform::Format(u"The device network view was written to \"%s\".",
                                           UnicodeString::FromUtf8(DeviceGraphPicture(Fitter))),
                          u"O");
}

void TPXMainForm::ActnHWDBClearImgCacheExecute() {
    const TProjectChangeScope Change(FApp != nullptr ? FApp->GetHandle() : 0);
    if (!FHooks.ClearImageCache || !FHooks.ClearImageCache())
        ShowExpertMessage(MsgExpertWarning,
                          u"Could not clear image cache.\nPlease close all console forms and try again.", u"O");
}

// ---- 10.3

void TPXMainForm::RefreshMessagesController() {
    auto* Messages =
        FApp != nullptr
            ? dynamic_cast<EC_ns::TVAQEditControllerBase*>(FApp->GetControllerContainer(MessagesControllerKind))
            : nullptr;
    if (Messages != nullptr)
        Messages->UpdateObjectsList();
}

void TPXMainForm::Upgrade10_3Execute(const UnicodeString& Name) {
    Pxd_ns::IBaseDevice* Device = FApp != nullptr ? FApp->GetActiveDevice() : nullptr;
    if (Device == nullptr)
        return;
    if (Name == u"AuxBusNrIncrement") {
        uint32_t Offset = 0;
        Pxd_ns::Upgrade_10_3::AuxBusNrIncrement(Device, Offset);
    } else if (Name == u"PoolsReduce2One") {
        Pxd_ns::Upgrade_10_3::CheckInputPools(Device, nullptr);
        RefreshMessagesController();
    } else if (Name == u"PX103_Chl_PGM1Logic") {
        Pxd_ns::Upgrade_10_3::DeactivatePGM1Logic(Device);
    } else if (Name == u"PX103_Ch_MoveDfltParams") {
        Pxd_ns::Upgrade_10_3::MoveChannelDefaultParams(Device);
        RefreshMessagesController();
    }
}

bool TPXMainForm::Check10_3() {
    Pxd_ns::IPXProject* Project = FApp != nullptr ? FApp->GetCurrentProject() : nullptr;
    if (Project == nullptr)
        return false;
    const bool Ready = Pxd_ns::Upgrade_10_3::RunProjectCheck(Project);
    RefreshMessagesController();
    // The program has no messages view: without its controller the notice names none.
    EC_ns::IVAQEditController* Messages = FApp->GetControllerContainer(MessagesControllerKind);
    ::SendMessage(FApp->GetHandle(), Vaqapp::VAQ_WM_PX5APP_SHOW_OBJECT, reinterpret_cast<WPARAM>(Messages),
                  reinterpret_cast<LPARAM>(dynamic_cast<Bo_ns::IBlockObject*>(Project)));
    return Ready;
}

void TPXMainForm::Recheck10_3() {
    if (ProjectReady10_3(FApp != nullptr ? FApp->GetCurrentProject() : nullptr))
        Check10_3();
}

void TPXMainForm::FileConvertPX10_3Execute() {
    Pxd_ns::IPXProject* Project = FApp != nullptr ? FApp->GetCurrentProject() : nullptr;
    if (Project == nullptr)
        return;
    Bo_ns::IUndoManager* Undo = Project->GetProjectUndoManager();
    if (Undo != nullptr)
        Undo->BeginEdit();
    try {
        Check10_3();
    } catch (...) {
        if (Undo != nullptr)
            Undo->EndEdit(u"Convert/Check 10.3");
        throw;
    }
    if (Undo != nullptr)
        Undo->EndEdit(u"Convert/Check 10.3");
    if (ProjectReady10_3(Project))
        ShowExpertMessage(MsgConvertReady, u"Validation succeeded.\nProject configration is ready for Plexor 10.3.",
                          u"O");
    else
        ShowExpertMessage(MsgConvertNotReady,
                          u"Validation failed.\nProject configration needs adaptions to be ready for Plexor "
                          u"10.3.\nPlease check validation messages.",
                          u"O");
}

// ---- undo state

void TPXMainForm::RegisterUndoHandler() {
    UnregisterUndoHandler();
    Pxd_ns::IPXProject* Project = FApp != nullptr ? FApp->GetCurrentProject() : nullptr;
    Bo_ns::IUndoManager* Undo = Project != nullptr ? Project->GetProjectUndoManager() : nullptr;
    if (Undo == nullptr)
        return;
    FUndoSource = Undo;
    Undo->SetOnNotify([this](Bo_ns::IUndoManager* Source, const UnicodeString& Text, uint16_t Code) {
        OnUndoChange(Source, Text, Code);
    });
}

void TPXMainForm::UnregisterUndoHandler() {
    if (FUndoSource != nullptr)
        FUndoSource->SetOnNotify({});
    FUndoSource = nullptr;
}

void TPXMainForm::OnUndoChange(Bo_ns::IUndoManager* Source, const UnicodeString& StepName, uint16_t Kind) {
    // Only the manager it is registered with reaches the handler.
    if (Source == nullptr || Source != FUndoSource)
        return;
    if (Kind == 0 || Kind == 1 || Kind == 5 || Kind == 8) {
        if (Kind == 5 && FHooks.UpdateToolWindowsProject)
            FHooks.UpdateToolWindowsProject();
        if (Kind == 1) {
            if (auto* Manager =
                    FApp != nullptr ? dynamic_cast<Pxd_ns::IPXProjectManager*>(FApp->GetProjManager()) : nullptr)
                Manager->MarkModified();
            // The status bar says so at once, whatever made the step.
            UpdateStatus();
            Recheck10_3();
        }
        if (Platform::TCustomAction* Undo = Action(u"ActnUndo")) {
            auto* Step = dynamic_cast<Bo_ns::TUndoStep*>(Source->GetLastStep());
            if (Step != nullptr) {
                Undo->ShortCut = 0x4000 | 'Z';
                Undo->Caption = UndoCaption(Step->Name);
                Undo->Enabled = true;
            } else {
                Undo->Caption = u"Undo: (not available)";
                Undo->Enabled = false;
            }
            Vaqforms_ns::WindowActionBinding().SyncItems();
        }
    } else if (Kind == 6) {
        ShowExpertMessage(MsgExpertWarning, Platform::Format(u"Undo operation failed for:\n%s", StepName), u"O");
        if (FHooks.UpdateToolWindowsProject)
            FHooks.UpdateToolWindowsProject();
    } else if ((Kind == 3 || Kind == 4) && FHooks.DeinitNoneControllerGUIControls) {
        FHooks.DeinitNoneControllerGUIControls();
    }
    if (Kind != 0 && FApp != nullptr)
        FApp->OnUndoChange(Source, Kind);
}

} // namespace Plexor_ns
