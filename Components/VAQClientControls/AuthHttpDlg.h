// The device login dialog: the user picks or types a user name, types the password and logs in at one device; the
// reply's user groups, object id and token are shown and the user becomes the device's current user.
#pragma once

#include "Platform/UnicodeString.h"

#include <QDialog>

#include <cstdint>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QShowEvent;

namespace Vaqapp {
class IVAQApp;
}
namespace VaqNetDevice_ns {
class TVAQNet_DeviceInfos;
}

namespace VaqNetForms_ns {

// The host the dialog logs in at and the last successful login (the password is never kept).
struct TVAQAuthHttpDlgData {
    UnicodeString Host;
    UnicodeString UserName;
    int32_t UserGroups = 0;
    int32_t ObjectID = 0;
    UnicodeString Token;
};

// Logs a user in at one device through the discovery object's login. The password edit is emptied after every
// attempt; a certificate that fails its check is trusted only when the user says so, and the login is then repeated
// with the check on (at most once per press of OK). In the special modes the result group shows below the
// credentials, inside the dialog.
class TVAQAuthHttpDlg : public QDialog {
public:
    static constexpr int ModalResultOK = 1;
    static constexpr int ModalResultCancel = 2;
    static constexpr int ClientWidth = 464;
    static constexpr int ClientHeight = 225;
    static constexpr int ResultGroupHeight = 108;

    // App gives the run's mode (none: mode 0).
    TVAQAuthHttpDlg(QWidget* Owner, VaqNetDevice_ns::TVAQNet_DeviceInfos& Discovery, Vaqapp::IVAQApp* App);
    ~TVAQAuthHttpDlg() override;

    void SetHostAndUser(const UnicodeString& Host, const UnicodeString& UserName);
    // The token of the last successful login; empty after a failed one.
    UnicodeString GetToken() const { return FData.Token; }
    const TVAQAuthHttpDlgData& GetData() const noexcept { return FData; }
    // Logs in with the typed name and password; true on success.
    bool Authenticate();

    void reject() override;

protected:
    void showEvent(QShowEvent* Event) override;

private:
    void BuildForm(bool SpecialMode);
    void LoadStoredUsers();
    void EdUserChange();
    void EdPasswordChange();
    void OkBtnClick();
    void ClearResult();
    void SetBusy(bool Busy);

    VaqNetDevice_ns::TVAQNet_DeviceInfos& FDiscovery;
    TVAQAuthHttpDlgData FData;
    QPushButton* FOkBtn = nullptr;
    QPushButton* FCancelBtn = nullptr;
    QPushButton* FAuthBtn = nullptr;
    QComboBox* FEdUser = nullptr;
    QLineEdit* FEdPassword = nullptr;
    QLabel* FImgWarnSsl = nullptr;
    QLabel* FTxtSslVerifyPeerOffHint = nullptr;
    QLabel* FTxtPwdTransportInsecureHint = nullptr;
    QLabel* FStaticText3 = nullptr;
    QGroupBox* FGrpAuthResult = nullptr;
    QLabel* FTxtUserGroups = nullptr;
    QLabel* FTxtObjectID = nullptr;
    QLineEdit* FTxtToken = nullptr;
};

} // namespace VaqNetForms_ns
