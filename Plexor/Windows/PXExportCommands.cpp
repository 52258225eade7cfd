// The main window's exports in forms other than the project file: a device as a new wizard configuration (NA2,
// Didadiruze, NB2), the project as JSON beside its file, and a device's list of non-unique logic ids shown in the
// desktop's viewer.
#include "PXMainForm.h"

#include "Components/Controls/Core/Forms/FileDialogs.h"
#include "Platform/Format.h"
#include "Plexor/PX5App.h"
#include "VAQPXData/Devices/BaseDevice.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Project/PXProjectManager.h"
#include "VAQUtil/VAQInfoFormatter.h"
#include "VAQUtil/VAQShellExecute.h"

#include <filesystem>

namespace Plexor_ns {

namespace {

constexpr uint32_t MsgExportWriteFailed = 0xa1020009;
constexpr uint32_t MsgExportRefused = 0xa0020032;
constexpr uint32_t MsgExportQuestion = 0x60020000;
constexpr int ExportAnswerYes = 6;
constexpr int32_t WizardConfigFileKind = 20;
constexpr const char16_t* WriteFailedText = u"Couldn't write file.";

int ShowExportMessage(uint32_t ID, const UnicodeString& Text, std::u16string_view Buttons) {
    return Vaqinfo_ns::InfoFormatter().DisplayMessage(ID, Text, Buttons);
}

} // namespace

void TPXMainForm::FileExportNAConfigExecute() {
    ExportAsNewConfig(1);
}

void TPXMainForm::FileExportNBConfigExecute() {
    ExportAsNewConfig(3);
}

void TPXMainForm::FileExportDidadiruzeExecute() {
    ExportAsNewConfig(1);
}

void TPXMainForm::ExportAsNewConfig(uint8_t Kind) {
    if (FHooks.CanLeaveFrame)
        FHooks.CanLeaveFrame();
    Pxd_ns::IBaseDevice* Device = FApp != nullptr ? FApp->GetActiveDevice() : nullptr;
    Pxd_ns::TPXProjectManager* Manager = DeviceManager();
    if (Device == nullptr || Manager == nullptr)
        return;
    std::unique_ptr<Vaqforms_ns::IVAQFileDialog> Dialog =
        Vaqforms_ns::MakeFileDialog(Vaqforms_ns::TFileDialogKind::Save);
    Dialog->Options = Vaqforms_ns::SaveDialogOptions;
    Vaqforms_ns::PrepareFileDialog(*Dialog, WizardConfigFileKind, DeviceFileTitle(Device));
    if (!Dialog->Execute())
        return;
    const bool Written = Kind == 3 ? Manager->ExportNBConfig(Device, Dialog->FileName)
                                   : Manager->ExportNAConfig(Device, Dialog->FileName, Kind);
    if (!Written)
        ShowExportMessage(MsgExportWriteFailed, WriteFailedText, u"O");
}

void TPXMainForm::ExportAsJSONExecute() {
    Pxd_ns::TPXProjectManager* Manager = DeviceManager();
    if (Manager == nullptr)
        return;
    // A project that was never saved has no folder to write beside: the working folder is not taken instead.
    if (!Manager->HasProjectFolder()) {
        ShowExportMessage(MsgExportRefused, u"Save the project first.", u"O");
        return;
    }
    std::filesystem::path Target(Manager->GetProjectFileName().ToUtf8());
    Target.replace_extension(".JP9");
    if (!Manager->SaveProjectJSON(UnicodeString::FromUtf8(Target.string()), false, true, true, {}))
        ShowExportMessage(MsgExportWriteFailed, WriteFailedText, u"O");
}

void TPXMainForm::FileExportDoubleLogicsExecute() {
    if (FHooks.CanLeaveFrame)
        FHooks.CanLeaveFrame();
    auto* Device = dynamic_cast<Pxd_ns::TBaseDevice*>(FApp != nullptr ? FApp->GetActiveDevice() : nullptr);
    Pxd_ns::TPXProjectManager* Manager = DeviceManager();
    if (Device == nullptr || Manager == nullptr)
        return;
    // The list goes into the project's folder; a project without one would look free of duplicates.
    if (!Manager->HasProjectFolder()) {
        ShowExportMessage(MsgExportRefused, u"Save the project first.", u"O");
        return;
    }
    const bool Fix = ShowExportMessage(MsgExportQuestion,
                                       u"Should i try to auto-Deduplicate?\n\nThere is no guarantee for "
                                       u"success!\nHowever, you will get a log.",
                                       u"YN") == ExportAnswerYes;
    UnicodeString FileName;
    if (Device->WriteLogicDeduplicateFile(Fix, &FileName) <= 0 || FileName.empty()) {
        ShowExportMessage(0, u"Everything is ok. All LogicIDs are unique.", u"O");
        return;
    }
    OpenInViewer(FileName);
}

bool TPXMainForm::OpenInViewer(const UnicodeString& FileName) {
    // The file is handed to the desktop's opener as its one argument, never through a shell.
    Vaqutil_ns::TVaqShellExecute Viewer(u"open", UnicodeString::FromUtf8(Vaqutil_ns::TVaqShellExecute::kUrlOpener),
                                        {FileName});
    Viewer.UseShellExecuteEx = false;
    if (FViewerStarter)
        Viewer.Starter = FViewerStarter;
    if (Viewer.Call())
        return true;
    ShowExportMessage(MsgExportRefused, Platform::Format(u"Could not open \"%s\"", FileName), u"O");
    return false;
}

} // namespace Plexor_ns
