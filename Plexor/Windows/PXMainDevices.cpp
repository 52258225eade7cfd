// The main window's commands that move one device or the id lists between the project and a file: export a device,
// replace a device from a file (inside a project change, so that no view keeps the device that goes) and the id
// export in its two forms.
#include "PXMainForm.h"
#include "PXTreeFrame.h"

#include "Components/Controls/Core/Forms/FileDialogs.h"
#include "Plexor/PX5App.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Core/VAQEditObject.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Project/PXProjectManager.h"
#include "VAQUtil/VAQCursors.h"
#include "VAQUtil/VAQDbgHelp.h"
#include "VAQUtil/VAQInfoFormatter.h"

namespace Plexor_ns {

namespace {

constexpr uint32_t MsgDeviceWriteFailed = 0xa1020009;
constexpr uint32_t MsgNoExportType = 0xa0020061;
constexpr int32_t DeviceConsoleKind = 7;
constexpr int32_t DeviceFileKind = 23;
constexpr int32_t IDsFileKind = 6;

const Vaqinfo_ns::TVAQMessageRow DeviceFileMessages[] = {
    {MsgNoExportType, u"No Export type selected. Operation aborted."},
};

template <class... A>
void ShowDeviceMessage(uint32_t ID, const A&... Args) {
    Vaqinfo_ns::InfoFormatter().RegisterMessages(DeviceFileMessages, static_cast<int>(std::size(DeviceFileMessages)));
    Pxd_ns::RegisterProjectManagerMessages();
    Vaqinfo_ns::InfoFormatter().ShowMessageID(ID, u"", Args...);
}

// The device's label as a file name: '/' and NUL become '_'.
UnicodeString SuggestedName(Pxd_ns::IBaseDevice* Device) {
    auto* PX = dynamic_cast<Pxd_ns::IPXObject*>(Device);
    Bo_ns::IVAQEditObject* Edit = PX != nullptr ? PX->AsEditObject() : nullptr;
    UnicodeString Name = Edit != nullptr ? Edit->GetLabel() : UnicodeString();
    for (char16_t& C : Name)
        if (C == u'/' || C == u'\0')
            C = u'_';
    return Name;
}

} // namespace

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
    Vaqforms_ns::PrepareFileDialog(*Dialog, Kind, SuggestedName(Device));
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
    std::unique_ptr<Vaqforms_ns::IVAQFileDialog> Dialog =
        Vaqforms_ns::MakeFileDialog(Vaqforms_ns::TFileDialogKind::Open);
    Dialog->Options = Vaqforms_ns::OpenDialogOptions;
    Dialog->Filter = Vaqforms_ns::FileDialogRow(DeviceFileKind).OpenFilter;
    Dialog->DefaultExt = u".vx10";
    Dialog->FileName = u"*.vx10";
    if (!Dialog->Execute())
        return;
    {
        // The views and tool windows let go of the device before it is replaced and are built again after.
        const TProjectChangeScope Change(FApp->GetHandle());
        Manager->ImportDevice(Device, Dialog->FileName);
    }
    if (IPXToolWindow* Tree = ToolWindow(TreeFrameName))
        if (auto* Frame = dynamic_cast<TPXTreeFrame*>(Tree->Window()))
            Frame->RefreshObject(dynamic_cast<Bo_ns::IBlockObject*>(FApp->GetCurrentProject()));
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
    SetProjectCommand(u"ExportIDsActn", [this] { ExportIDsActnExecute(); });
    // The TFT view exchange waits for the views' file reader and import: off until then.
    for (const char16_t* Name : {u"FileTFTExport", u"FileTFTImport"})
        if (Platform::TCustomAction* Command = Action(Name))
            Command->Enabled = false;
}

} // namespace Plexor_ns
