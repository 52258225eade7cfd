// The main window's commands that move one device, its TFT pages or the id lists between the project and a file:
// export a device, replace a device from a file (inside a project change, so that no view keeps the device that
// goes), export and import a device's TFT pages, and the id export in its two forms.
#include "PXMainForm.h"
#include "PXTreeFrame.h"

#include "Components/Controls/Core/Forms/FileDialogs.h"
#include "Plexor/PX5App.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Core/VAQEditObject.h"
#include "VAQData/Edit/UndoManager.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Project/PXProjectManager.h"
#include "VAQPXData/TFT/TFTExportData.h"
#include "VAQPXData/TFT/TFTImportControl.h"
#include "VAQUtil/VAQCursors.h"
#include "VAQUtil/VAQDbgHelp.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <filesystem>

namespace Plexor_ns {

namespace {

constexpr uint32_t MsgDeviceWriteFailed = 0xa1020009;
constexpr uint32_t MsgNoExportType = 0xa0020061;
constexpr int32_t DeviceConsoleKind = 7;
constexpr int32_t DeviceFileKind = 23;
constexpr int32_t IDsFileKind = 6;
constexpr int32_t TFTFileKind = 21;

const Vaqinfo_ns::TVAQMessageRow DeviceFileMessages[] = {
    {MsgNoExportType, u"No Export type selected. Operation aborted."},
};

template <class... A>
void ShowDeviceMessage(uint32_t ID, const A&... Args) {
    Vaqinfo_ns::InfoFormatter().RegisterMessages(DeviceFileMessages, static_cast<int>(std::size(DeviceFileMessages)));
    Pxd_ns::RegisterProjectManagerMessages();
    Vaqinfo_ns::InfoFormatter().ShowMessageID(ID, u"", Args...);
}

UnicodeString DeviceLabel(Pxd_ns::IBaseDevice* Device) {
    auto* PX = dynamic_cast<Pxd_ns::IPXObject*>(Device);
    Bo_ns::IVAQEditObject* Edit = PX != nullptr ? PX->AsEditObject() : nullptr;
    return Edit != nullptr ? Edit->GetLabel() : UnicodeString();
}

// The open dialog for files of the kind: its open filter, its extension as the default and in "*" as the name.
std::unique_ptr<Vaqforms_ns::IVAQFileDialog> OpenDialogOf(int32_t Kind) {
    std::unique_ptr<Vaqforms_ns::IVAQFileDialog> Dialog =
        Vaqforms_ns::MakeFileDialog(Vaqforms_ns::TFileDialogKind::Open);
    const Vaqforms_ns::TFileDialogRow& Row = Vaqforms_ns::FileDialogRow(Kind);
    Dialog->Options = Vaqforms_ns::OpenDialogOptions;
    Dialog->Filter = Row.OpenFilter;
    Dialog->DefaultExt = Row.DefaultExt;
    Dialog->FileName = UnicodeString(u"*") + Row.DefaultExt;
    return Dialog;
}

} // namespace

UnicodeString DeviceFileTitle(Pxd_ns::IBaseDevice* Device) {
    UnicodeString Name = DeviceLabel(Device);
    for (char16_t& C : Name)
        if (C == u'/' || C == u'\0')
            C = u'_';
    return Name;
}

Pxd_ns::TPXProjectManager* TPXMainForm::DeviceManager() {
    return FApp != nullptr ? dynamic_cast<Pxd_ns::TPXProjectManager*>(FApp->GetProjManager()) : nullptr;
}

void TPXMainForm::FileExportDeviceExecute() {
    if (FHooks.CanLeaveFrame)
        FHooks.CanLeaveFrame();
    Pxd_ns::IBaseDevice* Device = FApp != nullptr ? FApp->GetActiveDevice() : nullptr;
    Pxd_ns::TPXProjectManager* Manager = DeviceManager();
    if (Device == nullptr || Manager == nullptr)
        return;
    const int32_t Kind = Device->GetDeviceKind() == DeviceConsoleKind ? DeviceFileKind : 0;
    std::unique_ptr<Vaqforms_ns::IVAQFileDialog> Dialog =
        Vaqforms_ns::MakeFileDialog(Vaqforms_ns::TFileDialogKind::Save);
    Dialog->Options = Vaqforms_ns::SaveDialogOptions;
    Vaqforms_ns::PrepareFileDialog(*Dialog, Kind, DeviceFileTitle(Device));
    if (!Dialog->Execute())
        return;
    if (!Manager->ExportDevice(Device, Dialog->FileName))
        ShowDeviceMessage(MsgDeviceWriteFailed);
}

void TPXMainForm::FileReplaceDeviceExecute() {
    Pxd_ns::IBaseDevice* Device = FApp != nullptr ? FApp->GetActiveDevice() : nullptr;
    Pxd_ns::TPXProjectManager* Manager = DeviceManager();
    if (Device == nullptr || Manager == nullptr)
        return;
    if (FHooks.CanLeaveFrame)
        FHooks.CanLeaveFrame();
    if (Device->GetDeviceKind() != DeviceConsoleKind)
        return;
    const Vaqutil_ns::TWaitCursor Hourglass;
    std::unique_ptr<Vaqforms_ns::IVAQFileDialog> Dialog = OpenDialogOf(DeviceFileKind);
    if (!Dialog->Execute())
        return;
    bool Replaced = false;
    {
        // The views and tool windows let go of the device before it is replaced and are built again after.
        const TProjectChangeScope Change(FApp->GetHandle());
        Replaced = Manager->ImportDevice(Device, Dialog->FileName);
    }
    // A replaced device is a change of the project that the next save writes.
    if (Replaced) {
        Manager->MarkModified();
        UpdateStatus();
    }
    if (IPXToolWindow* Tree = ToolWindow(TreeFrameName))
        if (auto* Frame = dynamic_cast<TTreeFrm*>(Tree->Window()))
            Frame->RefreshObject(dynamic_cast<Bo_ns::IBlockObject*>(FApp->GetCurrentProject()));
}

void TPXMainForm::FileTFTExportExecute() {
    if (FHooks.CanLeaveFrame)
        FHooks.CanLeaveFrame();
    Pxd_ns::IBaseDevice* Device = FApp != nullptr ? FApp->GetActiveDevice() : nullptr;
    if (Device == nullptr)
        return;
    std::unique_ptr<Vaqforms_ns::IVAQFileDialog> Dialog =
        Vaqforms_ns::MakeFileDialog(Vaqforms_ns::TFileDialogKind::Save);
    Dialog->Options = Vaqforms_ns::SaveDialogOptions;
    Vaqforms_ns::PrepareFileDialog(*Dialog, TFTFileKind, DeviceFileTitle(Device));
    if (!Dialog->Execute())
        return;
    Pxd_ns::TTFTImportExportControl Control;
    Pxd_ns::TTFTExportData Data(Device);
    // The writer says a failed write itself (beside the target, renamed over it: an old file stays whole).
    if (!Data.Export(&Control))
        ShowDeviceMessage(MsgDeviceWriteFailed);
    else
        Data.SaveToFile(Dialog->FileName);
}

void TPXMainForm::FileTFTImportExecute() {
    Pxd_ns::IBaseDevice* Device = FApp != nullptr ? FApp->GetActiveDevice() : nullptr;
    Pxd_ns::TPXProjectManager* Manager = DeviceManager();
    auto* DevicePX = dynamic_cast<Pxd_ns::TPXObject*>(Device);
    if (Device == nullptr || Manager == nullptr || DevicePX == nullptr)
        return;
    if (FHooks.CanLeaveFrame)
        FHooks.CanLeaveFrame();
    const Vaqutil_ns::TWaitCursor Hourglass;
    std::unique_ptr<Vaqforms_ns::IVAQFileDialog> Dialog = OpenDialogOf(TFTFileKind);
    if (!Dialog->Execute())
        return;
    const UnicodeString FileName = Dialog->FileName;
    const UnicodeString Shown = UnicodeString::FromUtf8(std::filesystem::path(FileName.ToUtf8()).filename().string());
    BeginProgress(u"Import TFT Config \"" + Shown + u"\"", false);
    Bo_ns::IUndoManager* Undo = DevicePX->GetUndoManager();
    bool Open = false;
    bool Imported = false;
    const UnicodeString StepName =
        Platform::Format(u"Import TFT Config to device(%s/%u) ", DeviceLabel(Device), DevicePX->GetID());
    // The group is closed on every path: named after a finished import; otherwise whatever a failed one changed is
    // rolled back, so that the project stays as it was (an empty group simply goes).
    const auto Close = [&] {
        if (!Open)
            return;
        Open = false;
        if (Imported || Undo->CountSavedObjects(false) == 0)
            Undo->EndEdit(StepName);
        else
            Undo->UndoCurrent(StepName);
    };
    try {
        Pxd_ns::TTFTImportExportControl Control;
        Pxd_ns::TTFTExportData Data(Device);
        // The reader takes only TFT view files and says why it refuses one. The file is read, and the transfer
        // prepared, before the group opens: the read data hang below the device only while the command runs, and a
        // step that recorded them could not be undone once they are gone.
        if (Data.LoadFromFile(FileName)) {
            Data.InitControl(0, &Control);
            if (Undo != nullptr) {
                Undo->BeginEdit();
                Open = true;
            }
            Imported = Manager->RunImport(&Control, &Data);
        }
    } catch (...) {
        Imported = false;
        Close();
        EndProgress();
        throw;
    }
    Close();
    EndProgress();
}

void TPXMainForm::ExportIDsActnExecute() {
    Pxd_ns::TPXProjectManager* Manager = DeviceManager();
    if (Manager == nullptr)
        return;
    std::unique_ptr<Vaqforms_ns::IVAQFileDialog> Dialog =
        Vaqforms_ns::MakeFileDialog(Vaqforms_ns::TFileDialogKind::Save);
    Dialog->Options = Vaqforms_ns::SaveDialogOptions;
    Vaqforms_ns::PrepareFileDialog(*Dialog, IDsFileKind, u"Export");
    if (!Dialog->Execute())
        return;
    // The save filter lists the extended form first, then the plain one.
    if (Dialog->FilterIndex != 1 && Dialog->FilterIndex != 2) {
        ShowDeviceMessage(MsgNoExportType);
        return;
    }
    if (!Manager->ExportDeviceIDs(Dialog->FileName, Dialog->FilterIndex == 1))
        ShowDeviceMessage(MsgDeviceWriteFailed);
}

void TPXMainForm::WireDeviceCommands() {
    SetProjectCommand(u"FileExportDevice", [this] { FileExportDeviceExecute(); });
    SetProjectCommand(u"FileReplaceDevice", [this] { FileReplaceDeviceExecute(); });
    SetProjectCommand(u"FileTFTExport", [this] { FileTFTExportExecute(); });
    SetProjectCommand(u"FileTFTImport", [this] { FileTFTImportExecute(); });
    SetProjectCommand(u"ExportIDsActn", [this] { ExportIDsActnExecute(); });
}

} // namespace Plexor_ns
