// TCloneStartFrm: the "Add cloned devices" dialog: the draft device and the number of clones, edited on a temporary
// clone configuration that records no undo steps, handed to the project tree's add action on "Continue".
#pragma once

#include "Plexor/Windows/PXTreeFrame.h"

#include <QDialog>

#include <cstdint>
#include <memory>

class QLabel;
class QPushButton;

namespace EC_ns {
class TVAQEditCtrlDragObject;
}
namespace Pxd_ns {
class IPXProject;
class TCloneConfigHelper;
class TEditControllerPropMan;
} // namespace Pxd_ns
namespace Plexor_ns {
class TVAQECContainerPX5;
}
namespace Vaqobjecteditor_ns {
class TVAQEditorContainer;
}

namespace Editorframes_ns {

// The editor definition the dialog shows.
inline constexpr const char16_t* CloneEditorDefinition = u"GUI_ADDCLONEDEVICES";

class TCloneStartFrm : public QDialog {
public:
    // The clone configuration is made for the project (none: the application's current one).
    explicit TCloneStartFrm(QWidget* Owner, Pxd_ns::IPXProject* Project = nullptr);
    ~TCloneStartFrm() override;
    TCloneStartFrm(const TCloneStartFrm&) = delete;
    TCloneStartFrm& operator=(const TCloneStartFrm&) = delete;

    Pxd_ns::TCloneConfigHelper* GetCloneConfig() const noexcept { return FCloneConfig.get(); }
    // Presets "Draft" to the device (none: no draft), outside any undo history.
    void SetDraft(Bo_ns::IBlockObject* Device);
    // "NumberOfDevices" (1 when it cannot be read) and the draft device.
    int32_t NumberOfDevices() const;
    Bo_ns::IBlockObject* Draft() const;
    // Sets "NumberOfDevices" and "Draft" in the action's parameters.
    void FillCloneParameters(EC_ns::TVAQEditCtrlDragObject& Parameters) const;

    Pxd_ns::TEditControllerPropMan* GetController() const noexcept { return FController; }
    Vaqobjecteditor_ns::TVAQEditorContainer* GetEditors() const noexcept { return FEditors.get(); }
    // Escape and "Cancel" end the dialog with 2.
    void reject() override;

    QWidget* Panel1 = nullptr;
    QWidget* Panel2 = nullptr;
    QWidget* Panel3 = nullptr;
    QWidget* Panel4 = nullptr;
    QLabel* Image1 = nullptr;
    QPushButton* btnContinue = nullptr;
    QPushButton* btnCancel = nullptr;

protected:
    void showEvent(QShowEvent* Event) override;

private:
    void FormShow();

    std::unique_ptr<Plexor_ns::TVAQECContainerPX5> FECContainer;
    Pxd_ns::TEditControllerPropMan* FController = nullptr;
    std::unique_ptr<Vaqobjecteditor_ns::TVAQEditorContainer> FEditors;
    std::unique_ptr<Pxd_ns::TCloneConfigHelper> FCloneConfig;
    uint32_t FKeptCount = 0;
};

// The "TCloneStartFrm" entry: the dialog as the tree frame drives it.
std::unique_ptr<Plexor_ns::IPXToolWindow> MakeCloneDialog(QWidget* Owner, Pxd_ns::IPXProject* Project = nullptr);

} // namespace Editorframes_ns
