// The transfers of a device's configuration between the project and a real device: the checks before a transfer,
// the send and load through the communication server's client, and the posts and the load over HTTP(S) with the
// token of a stored or new login.
#include "PXTransfer.h"

#include "PXMainForm.h"
#include "PXTreeFrame.h"

#include "Components/Controls/Qt/Forms/VAQQtText.h"
#include "Components/Controls/Qt/ProgressDlg.h"
#include "HWDB/Core/HWInfoIntf.h"
#include "Platform/Format.h"
#include "Platform/Streams.h"
#include "Plexor/PX5App.h"
#include "Shared/Web/VAQServiceWeb.h"
#include "VAQCSLib/CANBlock.h"
#include "VAQCSLib/DeviceAddr.h"
#include "VAQClientComponent/DeviceDocuments.h"
#include "VAQClientComponent/DeviceInfo.h"
#include "VAQClientComponent/DeviceLogins.h"
#include "VAQData/Core/VAQMemoryStream.h"
#include "VAQData/Filters/BigBinaryFilter.h"
#include "VAQData/Filters/StreamHeader.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Devices/BaseDevice.h"
#include "VAQPXData/Devices/CloneDevice.h"
#include "VAQPXData/Devices/CloneDeviceConfig.h"
#include "VAQPXData/Global/PXFileManager.h"
#include "VAQPXData/Intf/AudioIntf.h"
#include "VAQPXData/Intf/GlobalIntf.h"
#include "VAQPXData/Intf/IOIntf.h"
#include "VAQPXData/Intf/ModelPorts.h"
#include "VAQPXData/Intf/PXProjectIntf.h"
#include "VAQPXData/Intf/ResFileIntf.h"
#include "VAQPXData/Project/PXProjectManager.h"
#include "VAQUtil/VAQChecksum.h"
#include "VAQUtil/VAQCursors.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QThread>

#include <algorithm>
#include <exception>
#include <vector>

namespace Plexor_ns {

using VaqNetDevice_ns::TVAQDeviceInfo;
using VaqNetDevice_ns::TVAQNet_AuthInfo;

namespace {

constexpr int XferOK = 1;
constexpr int XferCancel = 2;
constexpr int XferYes = 6;
constexpr int32_t XferKindConsole = 7;
constexpr int32_t XferKindClone = 12;
constexpr uint32_t DeviceInfoRequestID = 0x40100106;
constexpr int32_t DeviceInfoTimeoutMs = 500;
constexpr uint32_t ServerRequestFlags = 0x30000;
// The largest device information the HTTP read takes in (the reader refuses more than 64 KiB itself).
constexpr uint64_t MaxDeviceInfoBytes = 1024 * 1024;
constexpr uint32_t LogTransfer = 0x2004;
// Configurations run to megabytes: their streams grow a megabyte at a time rather than copying themselves often.
constexpr int32_t ConfigGrowth = 1 << 20;

const Vaqinfo_ns::TVAQMessageRow TransferMessageRows[] = {
    {MsgNoDeviceSelected, u"No device selected!"},
    {MsgTransferText, u"%s"},
    {MsgWrongFileType, u"Wrong file type"},
    {MsgTransferQuestion, u"%s"},
    {MsgNoConfiguration, u"Couldn't generate configuration data."},
    {MsgDeviceCheckFailed, u"%s"},
    {MsgConfigTooLarge, u"The configuration exceeds the possible size for %d bytes. Try to remove unsed objects and/or "
                        u"shorten strings to solve this problem.\n\n The configuration is not sent to the device."},
    {MsgAudioReload, u"To apply the new configuration, the audio system must be reloaded.\n\nContinue?"},
    {MsgReadWarning,
     u"Attention!\n\n Reading the config out of a device is not recommended.\nYou should not use this function until "
     u"you have been advised by VAQ support to do so.\nIf you proceed some configuration data may get lost!\n\n"
     u"Basically, you should work with your last saved project file.\n\nDo you want to continue?"},
    {MsgDownloadFailed, u"Config Download Failed!\n%s"},
    {MsgNotOnNetwork, u"Device NOT available on network!"},
};

template <class... A>
int ShowTransferMessage(uint32_t ID, std::u16string_view Buttons, const A&... Args) {
    Vaqinfo_ns::InfoFormatter().RegisterMessages(TransferMessageRows, static_cast<int>(std::size(TransferMessageRows)));
    return Vaqinfo_ns::InfoFormatter().ShowMessageID(ID, Buttons, Args...);
}

// The text of a device check by its name in the hardware database, formatted with the values; without a text
// there the name with the values.
template <class... A>
UnicodeString CheckText(const char16_t* Name, const A&... Args) {
    const UnicodeString Key(Name);
    UnicodeString Text;
    if (Hwinfo_ns::IHWInfoDB* Database = Hwinfo_ns::GetHWInfoDBPtr())
        Text = Database->GetLangString(Key);
    if (!Text.empty() && Text != Key)
        return Platform::Format(Text, Args...);
    if constexpr (sizeof...(A) == 2)
        return Key + Platform::Format(u" (%d, %d)", Args...);
    else
        return Key;
}

// The draft of a clone device, the device itself otherwise (null for a clone without draft).
Pxd_ns::IBaseDevice* DraftOrSelf(Pxd_ns::IBaseDevice* Device) {
    if (Device == nullptr || Device->GetDeviceKind() != XferKindClone)
        return Device;
    auto* Clone = dynamic_cast<Pxd_ns::TCloneDevice*>(Device);
    Pxd_ns::TCloneDeviceConfig* Settings = Clone != nullptr ? Clone->GetCloneSettings() : nullptr;
    return Settings != nullptr ? static_cast<Pxd_ns::IBaseDevice*>(Settings->GetDraftDevice()) : nullptr;
}

// The kind the transfers compare: a clone's by its draft.
int32_t KindToCompare(Pxd_ns::IBaseDevice* Device) {
    if (Device == nullptr)
        return 0;
    if (Device->GetDeviceKind() != XferKindClone)
        return Device->GetDeviceKind();
    Pxd_ns::IBaseDevice* Draft = DraftOrSelf(Device);
    return Draft != nullptr ? Draft->GetDeviceKind() : XferKindClone;
}

UnicodeString ProjectIDText(IVaqPX5App* App) {
    Pxd_ns::IPXProject* Project = App != nullptr ? App->GetCurrentProject() : nullptr;
    Pxd_ns::IPXObject* Root = Project != nullptr ? Project->AsPXO() : nullptr;
    return Root != nullptr ? Root->AsPropertyManager()->GetPropText(u"ProjectID", nullptr, u"") : UnicodeString();
}

Pxd_ns::IPXFileManager* ResourceStore(IVaqPX5App* App) {
    Pxd_ns::IPXProject* Project = App != nullptr ? App->GetCurrentProject() : nullptr;
    Pxd_ns::IExtraData* Extra = Project != nullptr ? Project->GetProjectExtraData() : nullptr;
    return Extra != nullptr ? Extra->GetResourceFileStore() : nullptr;
}

int64_t ContainerVersion(IVaqPX5App* App) {
    auto* Store = dynamic_cast<Pxd_ns::TPXFileManager*>(ResourceStore(App));
    return Store != nullptr ? int64_t(Store->GetContainerVersion()) : 1;
}

int64_t MaxConfigSize(Pxd_ns::IBaseDevice* Device) {
    auto* Object = dynamic_cast<Pxd_ns::IPXObject*>(Device);
    return Object != nullptr ? Object->GetConst(u"RESOURCE.MAX_DEVICE_CONFIG_SIZE", nullptr, 0, 0) : 0;
}

// The questions about differing identities; empty when both agree.
UnicodeString IdentityWarning(const UnicodeString& ProjectID, int32_t DeviceID, const UnicodeString& DeviceProjectID,
                              int32_t DeviceDeviceID) {
    UnicodeString Text;
    if (ProjectID != DeviceProjectID)
        Text +=
            Platform::Format(u"Project ID in Plexor is %s, project ID in device is %s.\n", ProjectID, DeviceProjectID);
    if (DeviceID != DeviceDeviceID)
        Text += Platform::Format(u"Device ID in Plexor is %d, device ID in device is %d.\n", DeviceID, DeviceDeviceID);
    return Text;
}

// Asks about differing identities; true when they agree or the user said Yes.
bool ConfirmIdentity(const UnicodeString& Warning) {
    return Warning.empty() ||
           ShowTransferMessage(MsgTransferQuestion, u"YN", Warning + u"\nSave data to device?") == XferYes;
}

// The size check: true when the configuration fits the device's limit.
bool ConfigFits(Pxd_ns::IBaseDevice* Device, Platform::TStream& Config) {
    const int64_t Excess = Config.Size() - MaxConfigSize(Device);
    if (Excess < 1)
        return true;
    ShowTransferMessage(MsgConfigTooLarge, u"", int32_t(std::min<int64_t>(Excess, INT32_MAX)));
    return false;
}

UnicodeString DottedAddress(uint32_t IP) {
    return Platform::Format(u"%d.%d.%d.%d", int32_t(IP >> 24), int32_t((IP >> 16) & 0xFF), int32_t((IP >> 8) & 0xFF),
                            int32_t(IP & 0xFF));
}

// The host of a device's URLs with the port of its web service when that is not the scheme's own (a device the
// user added by address and port); a host that names its port already stays as it is.
UnicodeString HostWithPort(const UnicodeString& Host, const TVAQDeviceInfo& Info, bool Https) {
    VaqNetDevice_ns::TVAQDeviceServiceInfo Service;
    if (Host.empty() || Host.find(u':') != UnicodeString::npos ||
        !Info.FindService(Https ? VaqNetDevice_ns::dsHttps : VaqNetDevice_ns::dsHttp, &Service) || Service.Port <= 0 ||
        Service.Port > 65535 || Service.Port == (Https ? 443 : 80))
        return Host;
    return Platform::Format(u"%s:%d", Host, int32_t(Service.Port));
}

// The URL without its query, for the log.
UnicodeString LoggedUrl(const UnicodeString& Url) {
    const size_t Query = Url.find(u'?');
    return Query == UnicodeString::npos ? Url : UnicodeString(Url.substr(0, Query));
}

std::string JsonTokenBody(const UnicodeString& Token) {
    return Token.empty() ? std::string() : VaqNetDevice_ns::BuildTokenBody(Token);
}

// Replaces the device by the configuration read from the network device of that MAC address, inside one
// project-change bracket (ended on every path). A replaced device is a change of the project that the next save
// writes (the question on closing asks for it), and the tree shows the device as it is now.
void ReplaceWithReceived(TPXMainForm& Form, Pxd_ns::IBaseDevice* Device, Bo_ns::TVAQMemoryStream& Config,
                         uint32_t MAC) {
    TPX5App* App = Form.App();
    auto* Manager = dynamic_cast<Pxd_ns::TPXProjectManager*>(App->GetProjManager());
    const UnicodeString Source = Platform::Format(u"net: MAC: %06x", MAC);
    bool Replaced = false;
    {
        const TProjectChangeScope Change(App->GetHandle());
        Config.Seek(0, Platform::soBeginning);
        if (Manager != nullptr)
            Replaced = Manager->ReplaceDevice(Config, Device, true, Source, 0, true);
    }
    if (!Replaced)
        return;
    Manager->MarkModified();
    Form.UpdateStatus();
    if (IPXToolWindow* Tree = Form.ToolWindow(TreeFrameName))
        if (auto* Frame = dynamic_cast<TTreeFrm*>(Tree->Window()))
            Frame->RefreshObject(dynamic_cast<Bo_ns::IBlockObject*>(App->GetCurrentProject()));
}

} // namespace

// ---- helpers

int32_t RequiredDeviceKind(int32_t DeviceType, bool Http) {
    if (!Http && (DeviceType == 26 || DeviceType == 28))
        return 2;
    switch (DeviceType) {
    case 8:
    case 9:
    case 10:
    case 13:
    case 14:
    case 15:
    case 17:
    case 20:
    case 21:
    case 26:
    case 28:
        return XferKindConsole;
    case 2:
        return 3;
    default:
        return 2;
    }
}

bool ConfigChecksums(Pxd_ns::IBaseDevice* Device, std::array<uint32_t, 3>& CRCs) {
    auto* Base = dynamic_cast<Pxd_ns::TBaseDevice*>(Device);
    Pxd_ns::IAudio* Audio = Device != nullptr ? Device->GetDeviceAudio() : nullptr;
    Bo_ns::IBlockObject* Objects[3] = {
        Base != nullptr ? Base->GetFittingProcessor() : nullptr,
        Audio != nullptr && Audio->GetFaders() != nullptr ? Audio->GetFaders()->GetBlockObjectIntf() : nullptr,
        Audio != nullptr && Audio->GetFixedProcs() != nullptr ? Audio->GetFixedProcs()->GetBlockObjectIntf() : nullptr,
    };
    Pxd_ns::InitProjectFileVersion();
    Bo_ns::TVAQMemoryStream Stream(1 << 16);
    Stream.SetCapacity(0x800000);
    for (size_t Index = 0; Index < 3; ++Index) {
        if (Objects[Index] == nullptr)
            return false;
        Stream.SetSize(0);
        Bo_ns::TBlockFilterVersion Version = Bo_ns::ProjectFileVersion;
        {
            Bo_ns::TBigBinaryFilter Filter(&Stream, 6, &Version);
            if (Filter.Write(u"", Objects[Index]) >= Bo_ns::bfrFirstError)
                return false;
        }
        if (Stream.Size() < 6)
            return false;
        Stream.Seek(6, Platform::soBeginning);
        CRCs[Index] = Vaqutil_ns::Crc32Stream(Stream, 0);
    }
    return true;
}

// ---- the web client of one transfer

// The web service looked up once and released at the end, and the requests made through it.
struct TPXTransfers::TWeb {
    explicit TWeb(TPX5App* App) : FApp(App) {
        if (FApp != nullptr) {
            FService = FApp->QueryService(Vaqsvc_web::IVAQServiceWeb::GetServiceID(), true);
            FWeb = dynamic_cast<Vaqsvc_web::IVAQServiceWeb*>(FService);
        }
    }
    ~TWeb() {
        if (FService != nullptr)
            FApp->ReleaseService(FService, Vaqsvc_web::IVAQServiceWeb::GetServiceID());
    }
    TWeb(const TWeb&) = delete;
    TWeb& operator=(const TWeb&) = delete;

    Vaqsvc_web::IVAQServiceWeb* Service() const noexcept { return FWeb; }

    // One request: accepted only when the web client answered 0 with a 2xx status; otherwise the error text, and in
    // DeviceAnswered whether the device answered at all: a status line, or a certificate that the login's check
    // refused (a refusal a login may mend), or nothing (no connection, a time-out, a broken transfer).
    template <class Call>
    bool Run(const UnicodeString& Url, const TVAQNet_AuthInfo* Login, bool SslVerify, uint64_t MaxBody,
             const TPXTransferLimits& Limits, UnicodeString& Error, Call&& Request, bool* DeviceAnswered = nullptr) {
        http_ns::TVAQHttpRequestCallerBase Caller;
        Caller.SetSslVerifyOn(SslVerify);
        Caller.SetLimits({Limits.ConnectTimeoutMs, Limits.TotalTimeoutMs, MaxBody, true});
        if (Login != nullptr && !Login->GetTrustedKey().empty())
            Caller.SetTrustedDeviceKey(Login->GetTrustedKey());
        uint32_t Code = Vaqsvc_web::VAQHTTP_GENERAL_FAILURE;
        try {
            Code = Request(Caller);
        } catch (const std::exception& Failure) {
            Error = UnicodeString::FromUtf8(Failure.what());
        }
        http_ns::TVAQHttpRequestData* Data = Caller.GetRequestData();
        const http_ns::TVAQHttpResponseData* Response = Data->GetResponseData();
        if (DeviceAnswered != nullptr)
            *DeviceAnswered = Code == Vaqsvc_web::VAQHTTP_SSL_ERROR ||
                              (Code == Vaqsvc_web::VAQHTTP_SUCCESS && Response->GetResCode() >= 100);
        if (Code == Vaqsvc_web::VAQHTTP_SUCCESS && Response->GetResCode() >= 200 && Response->GetResCode() <= 299)
            return true;
        if (Code == Vaqsvc_web::VAQHTTP_SUCCESS) {
            Error = Platform::Format(u"HTTP %u %s", Response->GetResCode(), Response->GetResText());
            const UnicodeString DeviceError = VaqNetDevice_ns::ReadErrorMember(Response->GetResContent().ToUtf8());
            if (!DeviceError.empty())
                Error += u": " + DeviceError.substr(0, 256);
        } else if (Error.empty()) {
            Error = Data->GetErrorText();
        }
        VAQLog(LogTransfer, u"TPXMainForm - request %s failed: %s", LoggedUrl(Url), Error);
        return false;
    }

private:
    TPX5App* FApp;
    Vaqapp::IVAQAppService* FService = nullptr;
    Vaqsvc_web::IVAQServiceWeb* FWeb = nullptr;
};

// ---- the transfers

TPXTransfers::TPXTransfers(TPXMainForm& Form) : FForm(Form) {}
TPXTransfers::~TPXTransfers() = default;

void TPXTransfers::ProcessMessages() {
    try {
        QCoreApplication::processEvents();
        QThread::yieldCurrentThread();
    } catch (...) {
        VAQLog(0x4002, u"Exception caught while Application->ProcessMessages()!");
    }
}

void TPXTransfers::ShowRequestStep(const UnicodeString& Caption) {
    FForm.BeginProgress(Caption, false);
    if (Vaqinfo_ns::TProgressDlg* Progress = FForm.Progress()) {
        const QString Text = Vaqforms_ns::ToQString(Caption);
        Progress->Form()->setWindowTitle(QGuiApplication::applicationDisplayName() + QStringLiteral(" - ") + Text);
        Progress->Form()->TimeLeft()->setText(Text);
        Progress->Form()->TimeLeft()->setVisible(true);
    }
    ProcessMessages();
}

void TPXTransfers::DCCProgress(int32_t A, int32_t B, int32_t C) {
    (void)C;
    FForm.LoadProgress(false, B, A);
}

int32_t TPXTransfers::SelectConnectedDevice(const UnicodeString& Caption, Vaqcslib_ns::TDeviceAddr& Address) {
    (void)Caption;
    (void)Address;
    // The device is the one at the other end of the client's connection.
    return 1;
}

int32_t TPXTransfers::SelectNetworkDevice(const UnicodeString& Caption, Vaqcslib_ns::TDeviceAddr& Address, bool Http) {
    TPX5App* App = FForm.App();
    Pxd_ns::IBaseDevice* Device = App != nullptr ? App->GetActiveDevice() : nullptr;
    if (Device == nullptr) {
        ShowTransferMessage(MsgNoDeviceSelected, u"");
        return 0;
    }
    if (Http) {
        IPXNetDevices* Devices = App->GetNetDevices();
        if (Devices == nullptr) {
            // Without the device list (no window) the choice ends as a cancelled one.
            VAQLog(0x2003, u"TPXTransfers::SelectNetworkDevice - no network device list, nothing chosen");
            return 2;
        }
        Address.PID = PackProjectID(ProjectIDText(App));
        Address.DID = Device->GetDeviceID();
        Address.CK = Vaqcslib_ns::dckMDNS;
        return Devices->SelectNetDevice(Caption, Address, 0, IPXNetDevices::sdTransfer);
    }
    IPXCommunicationClient* Client = App->GetCommunicationClient();
    if (Client == nullptr)
        return 0;
    Address.CK = Vaqcslib_ns::dckBroadcast;
    Client->SetDialogCaption(Caption);
    return Client->SelectDevice(Address, 1);
}

void TPXTransfers::ViewMaintenance() {
    TPX5App* App = FForm.App();
    IPXNetDevices* Devices = App != nullptr ? App->GetNetDevices() : nullptr;
    if (Devices == nullptr)
        return;
    Vaqcslib_ns::TDeviceAddr Address;
    Devices->SelectNetDevice(u"Available VAQ Devices", Address, 0, IPXNetDevices::sdView);
}

bool TPXTransfers::ReadDeviceInfoHttp(TVAQDeviceInfo& Info) {
    TPX5App* App = FForm.App();
    TWeb Web(App);
    IPXNetDevices* Devices = App != nullptr ? App->GetNetDevices() : nullptr;
    if (Web.Service() == nullptr || Devices == nullptr) {
        ShowTransferMessage(MsgTransferText, u"", UnicodeString(u"Could not initialize HTTP support library"));
        return false;
    }
    const UnicodeString Address = Info.GetIPAddress();
    TVAQDeviceInfo Listed;
    const bool Found = Devices->GetDeviceInfo(Address, Listed);
    // The listed record gives the services, the host and the MAC; the device's own document the rest.
    if (Found)
        Info = Listed;
    const bool Https = Found && Listed.FindService(VaqNetDevice_ns::dsHttps) && Devices->IsWebServiceAvailable();
    const UnicodeString Host =
        HostWithPort(Found && !Listed.GetHostName().empty() ? Listed.GetHostName() : Address, Listed, Https);
    if (!IsUrlHost(Host)) {
        ShowTransferMessage(MsgTransferText, u"", u"Failed to read Data from device\nInvalid address: " + Host);
        return false;
    }
    const UnicodeString Url =
        Platform::Format(u"http%s://%s/state/devicecfginfo.json", UnicodeString(Https ? u"s" : u""), Host);
    Bo_ns::TVAQMemoryStream Body;
    UnicodeString Error;
    const bool Read = Web.Run(
        Url, nullptr, Found && Listed.GetSslVerifyPeer(), MaxDeviceInfoBytes, FLimits, Error,
        [&](http_ns::TVAQHttpRequestCallerBase& Caller) { return Web.Service()->GetStream(Url, &Body, &Caller); });
    if (!Read) {
        ShowTransferMessage(MsgTransferText, u"", u"Failed to read Data from device\n" + Error);
        return false;
    }
    UnicodeString Invalid;
    const std::string_view Text(static_cast<const char*>(Body.Memory()), size_t(Body.Size()));
    if (!VaqNetDevice_ns::ReadDeviceCfgInfo(Info, Body.Size() > 0 ? Text : std::string_view(), Invalid))
        return false;
    if (!Invalid.empty()) {
        ShowTransferMessage(MsgTransferText, u"O", Invalid);
        return false;
    }
    return true;
}

bool TPXTransfers::ReadDeviceInfoServer(TVAQDeviceInfo& Info) {
    TPX5App* App = FForm.App();
    IPXCommunicationClient* Client = App != nullptr ? App->GetCommunicationClient() : nullptr;
    if (Client == nullptr)
        return false;
    Vaqcslib_ns::VAQCANBlock Request;
    Request.ID = DeviceInfoRequestID;
    Vaqcslib_ns::VAQCANBlock Reply;
    if (!Client->RequestBlock(Request, Reply, 0xFFFFFFFF, DeviceInfoTimeoutMs, ServerRequestFlags))
        return false;
    return VaqNetDevice_ns::ApplyDeviceCfgReply(Info, Reply.Data, Reply.Len);
}

bool TPXTransfers::ReadDeviceInfo(Pxd_ns::IBaseDevice* Device, TVAQDeviceInfo& Info, bool ViaHttp) {
    (void)Device;
    return ViaHttp ? ReadDeviceInfoHttp(Info) : ReadDeviceInfoServer(Info);
}

bool TPXTransfers::CheckDeviceBeforeTransfer(Pxd_ns::IBaseDevice* Device, bool SkipFurtherChecks, bool ViaHttp,
                                             bool Forced, TVAQDeviceInfo& Info) {
    Device = DraftOrSelf(Device);
    if (!ReadDeviceInfo(Device, Info, ViaHttp)) {
        ShowTransferMessage(MsgDeviceCheckFailed, u"A", CheckText(u"MSGID_DEVICEINFO_READ_FAILED"));
        return false;
    }
    if (SkipFurtherChecks)
        return true;
    TPX5App* App = FForm.App();
    const bool WarnOnly = App != nullptr && App->GetVAQMode() != 0;
    // A failed check is told; the developer modes go on after it.
    const auto Failed = [WarnOnly](const UnicodeString& Text) {
        ShowTransferMessage(MsgDeviceCheckFailed, u"", Text);
        return !WarnOnly;
    };
    const uint32_t Firmware = Info.GetFirmwareVersion();
    const uint32_t Own = App != nullptr ? App->GetVersion() : 0;
    if ((Firmware & 0xFF) <= 1 && (Firmware >> 16) != (Own >> 16)) {
        const UnicodeString Text = Firmware == 0 ? CheckText(u"MSGID_FW_VERSION_NOTGIVEN")
                                                 : CheckText(u"MSGID_FW_VERSION_MISMATCH", int32_t(Firmware >> 24),
                                                             int32_t((Firmware >> 16) & 0xFF));
        if (Failed(Text))
            return false;
    }
    if (Info.GetCtrlType() == 0 && Failed(CheckText(u"MSGID_LOGIC_CTRL_NOTREADY")))
        return false;
    auto* Base = dynamic_cast<Pxd_ns::TBaseDevice*>(Device);
    if (Pxd_ns::IIOUnit* Router = Base != nullptr ? Base->GetPartUnit(u"ROUTER") : nullptr) {
        std::vector<Pxd_ns::TPXListItem> Loadable;
        if (Pxd_ns::IPXHWDBPort* Port = Pxd_ns::GetHWDBPort())
            Port->GetListItems(u"LoadableTo", Router->GetPartNumber(), Router->GetPartMode(), Loadable);
        const int32_t Controller = int32_t(Device->GetControllerType());
        const bool Listed = std::any_of(Loadable.begin(), Loadable.end(), [&Info](const Pxd_ns::TPXListItem& Item) {
            return Item.ID == Info.GetCtrlType();
        });
        if (Controller != Info.GetCtrlType() && !Listed &&
            Failed(CheckText(u"MSGID_LOGIC_CTRL_MISMATCH", Controller, Info.GetCtrlType())))
            return false;
    }
    std::vector<Pxd_ns::IDeviceFitting::TUnsupportedModule> Modules;
    if (Device != nullptr && Device->ListUnsupportedModules(Firmware, Modules) > 0 && !Modules.empty()) {
        UnicodeString Text;
        for (size_t Index = 0; Index < Modules.size(); ++Index) {
            const UnicodeString Separator = Index == 0 ? UnicodeString() : UnicodeString(u"\n\n");
            if (Index == 6) {
                Text += Platform::Format(u"%s...", Separator);
                break;
            }
            Pxd_ns::IIOUnit* Unit = Base != nullptr ? Base->GetIOUnit(Modules[Index].UnitID) : nullptr;
            auto* Named = dynamic_cast<Pxd_ns::IPXObject*>(Unit);
            const UnicodeString Name =
                Named != nullptr ? Named->AsPropertyManager()->GetPropText(u"Name", nullptr, u"") : UnicodeString();
            Text += Platform::Format(u"%sModule: %s, Type: %u, ID: %u ->\n%s", Separator, Name,
                                     Unit != nullptr ? Unit->GetPartNumber() : 0u, Modules[Index].UnitID,
                                     Modules[Index].Text);
        }
        if (Failed(Text))
            return false;
    }
    const bool AllZero = Info.GetCRC1() == 0 && Info.GetCRC2() == 0 && Info.GetCRC3() == 0 && Info.IsCRCReported(1) &&
                         Info.IsCRCReported(2) && Info.IsCRCReported(3);
    if (AllZero)
        return true;
    bool Reload = Forced;
    if (!Reload) {
        std::array<uint32_t, 3> CRCs{};
        const bool Computed = ConfigChecksums(Device, CRCs);
        const int32_t Reported[3] = {Info.GetCRC1(), Info.GetCRC2(), Info.GetCRC3()};
        for (int32_t Which = 1; Which <= 3 && !Reload; ++Which)
            Reload = !Computed || !Info.IsCRCReported(Which) || uint32_t(Reported[Which - 1]) != CRCs[Which - 1];
    }
    return !Reload || ShowTransferMessage(MsgAudioReload, u"CY") == XferYes;
}

bool TPXTransfers::PrepareConfig(Pxd_ns::IBaseDevice* Device, bool Forced, Platform::TStream& Config,
                                 Platform::TStream& Resources) {
    FForm.BeginProgress(u"Prepare device config", true);
    // A failed export shows what it reported, in the progress window's message list (shown: the running progress
    // keeps it hidden); an export that reported nothing gets a sentence of its own instead of an empty window.
    const auto ShowCollected = [this] {
        Vaqinfo_ns::TProgressDlg* Progress = FForm.Progress();
        bool Reported = false;
        if (Progress != nullptr)
            Progress->Form()->MonBar()->Model().ProcessProgressCommandQueue();
        if (Progress != nullptr)
            for (const Vaqinfo_ns::TOpmTreeTask& Task : Progress->Form()->MonBar()->Model().Tasks())
                Reported = Reported || !Task.Messages.empty();
        if (Reported) {
            Progress->Form()->MonBar()->setVisible(true);
            Progress->Form()->ImageClock()->setVisible(false);
            Progress->ShowMessages(0);
        }
        FForm.EndProgress();
        if (!Reported)
            ShowTransferMessage(MsgNoConfiguration, u"");
        return false;
    };
    const auto Progress = [this](int64_t Total, int64_t Position) { FForm.LoadProgress(false, Total, Position); };
    const bool Written =
        FWriter ? FWriter(Device, Config, Progress, Forced) : Device->WriteDeviceConfig(&Config, Progress, Forced);
    if (!Written)
        return ShowCollected();
    Pxd_ns::IPXFileManager* Store = ResourceStore(FForm.App());
    if (Store == nullptr || !Store->WriteContainer(nullptr, &Resources))
        return ShowCollected();
    FForm.EndProgress();
    return true;
}

void TPXTransfers::TransferToDevice(bool Forced) {
    TPX5App* App = FForm.App();
    IPXCommunicationClient* Client = App != nullptr ? App->GetCommunicationClient() : nullptr;
    if (Client == nullptr)
        return;
    // The connection is closed and the flag cleared on every path.
    struct TCloseAtEnd {
        IPXCommunicationClient* Client;
        ~TCloseAtEnd() {
            Client->CloseConnection();
            Client->SetTransferActive(false);
        }
    } CloseAtEnd{Client};
    Bo_ns::TVAQMemoryStream Config(ConfigGrowth);
    Bo_ns::TVAQMemoryStream Resources(ConfigGrowth);
    TVAQDeviceInfo Info;
    Vaqcslib_ns::TDeviceAddr Address;
    Pxd_ns::IBaseDevice* Device = App->GetActiveDevice();
    if (Device == nullptr) {
        ShowTransferMessage(MsgNoDeviceSelected, u"");
        return;
    }
    const Vaqutil_ns::TWaitCursor Hourglass;
    if (!PrepareConfig(Device, Forced, Config, Resources))
        return;
    Client->SetTransferActive(true);
    if (SelectConnectedDevice(u"Select source device", Address) == 0)
        return;
    Info.SetIPAddress(Address.GetAddressText());
    if (!CheckDeviceBeforeTransfer(Device, false, false, Forced, Info))
        return;
    ProcessMessages();
    int32_t DeviceID = 0;
    int32_t DeviceType = 0;
    UnicodeString DeviceProject;
    const bool Announced = Client->ReadDeviceAnnouncement(DeviceID, DeviceProject, DeviceType);
    if (Announced) {
        if (KindToCompare(Device) != RequiredDeviceKind(DeviceType, false)) {
            ShowTransferMessage(MsgWrongFileType, u"");
            return;
        }
        if (!ConfirmIdentity(
                IdentityWarning(ProjectIDText(App), Device->GetDeviceID(), DeviceProject, DeviceID & 0xFF)))
            return;
    } else if (ShowTransferMessage(MsgTransferQuestion, u"YN",
                                   UnicodeString(u"The identity of the device could not be read.\n\nSave data to "
                                                 u"device?")) != XferYes) {
        return;
    }
    Client->SetStatus(0);
    FForm.BeginProgress(u"Sending Data to Device", false);
    uint32_t Result = 0;
    if (Config.Size() == 0) {
        FForm.EndProgress();
        ShowTransferMessage(MsgNoConfiguration, u"");
        return;
    }
    if (!ConfigFits(Device, Config)) {
        FForm.EndProgress();
        return;
    }
    Client->SetProgressHandler([this](int32_t A, int32_t B, int32_t C) { DCCProgress(A, B, C); });
    if (ContainerVersion(App) != Info.GetTSResources()) {
        Resources.Seek(0, Platform::soBeginning);
        Result = Client->SendNamedData(Resources, u"/config/data");
    }
    if (Result == 0) {
        Config.Seek(0, Platform::soBeginning);
        Result = Client->SendNamedData(Config, u"#Config");
    }
    Client->SetProgressHandler({});
    FForm.EndProgress();
    if (Result != 0)
        Vaqinfo_ns::InfoFormatter().ShowMessageID(Result, u"", Client->GetLastErrorText());
}

void TPXTransfers::TransferLoadFromDeviceExecute() {
    TPX5App* App = FForm.App();
    IPXCommunicationClient* Client = App != nullptr ? App->GetCommunicationClient() : nullptr;
    Pxd_ns::IBaseDevice* Device = App != nullptr ? App->GetActiveDevice() : nullptr;
    if (Device == nullptr || Client == nullptr) {
        ShowTransferMessage(MsgNoDeviceSelected, u"");
        if (Client != nullptr) {
            Client->CloseConnection();
            Client->SetTransferActive(false);
        }
        return;
    }
    struct TCloseAtEnd {
        IPXCommunicationClient* Client;
        ~TCloseAtEnd() {
            Client->CloseConnection();
            Client->SetTransferActive(false);
        }
    } CloseAtEnd{Client};
    if (ShowTransferMessage(MsgReadWarning, u"YNT9") != XferYes)
        return;
    Client->SetTransferActive(true);
    Vaqcslib_ns::TDeviceAddr Address;
    SelectConnectedDevice(u"Select source device", Address);
    TVAQDeviceInfo Info;
    Info.SetIPAddress(Address.GetAddressText());
    if (!CheckDeviceBeforeTransfer(Device, true, false, false, Info))
        return;
    ProcessMessages();
    const Vaqutil_ns::TWaitCursor Hourglass;
    Client->SetStatus(0);
    FForm.BeginProgress(u"Reading Data from Device", false);
    Bo_ns::TVAQMemoryStream Config(ConfigGrowth);
    Client->SetStatus(0);
    Client->SetProgressHandler([this](int32_t A, int32_t B, int32_t C) { DCCProgress(A, B, C); });
    const uint32_t Result = Client->ReceiveNamedData(Config, u"#Config");
    Client->SetProgressHandler({});
    FForm.EndProgress();
    if (Result != 0) {
        Vaqinfo_ns::InfoFormatter().ShowMessageID(Result, u"", Client->GetLastErrorText());
        return;
    }
    ReplaceWithReceived(FForm, Device, Config, Client->GetMACAddress());
}

void TPXTransfers::TransferToDeviceHttp(bool Forced) {
    TPX5App* App = FForm.App();
    Pxd_ns::IBaseDevice* Device = App != nullptr ? App->GetActiveDevice() : nullptr;
    if (Device == nullptr) {
        ShowTransferMessage(MsgNoDeviceSelected, u"");
        return;
    }
    TWeb Web(App);
    IPXNetDevices* Devices = App->GetNetDevices();
    if (Web.Service() == nullptr || Devices == nullptr) {
        ShowTransferMessage(MsgTransferText, u"", UnicodeString(u"Could not initialize HTTP support library"));
        return;
    }
    const Vaqutil_ns::TWaitCursor Hourglass;
    Bo_ns::TVAQMemoryStream Config(ConfigGrowth);
    Bo_ns::TVAQMemoryStream Resources(ConfigGrowth);
    if (!PrepareConfig(Device, Forced, Config, Resources))
        return;
    if (Config.Size() == 0) {
        ShowTransferMessage(MsgNoConfiguration, u"");
        return;
    }
    Vaqcslib_ns::TDeviceAddr Address;
    if (SelectNetworkDevice(u"Select destination device", Address, true) != XferOK)
        return;
    const UnicodeString AddressText = Address.IP != 0 ? DottedAddress(Address.IP) : Address.Name().GetText();
    const UnicodeString Override = Devices->GetDeviceProxy(AddressText);
    TVAQNet_AuthInfo Login;
    const bool Stored = Devices->GetAuthInfo(AddressText, Login);
    std::string TokenData = Stored ? JsonTokenBody(Login.GetToken()) : std::string();
    TVAQDeviceInfo Info;
    Info.SetIPAddress(AddressText);
    if (!CheckDeviceBeforeTransfer(Device, false, true, Forced, Info))
        return;
    const bool Https = Info.FindService(VaqNetDevice_ns::dsHttps) && Devices->IsWebServiceAvailable();
    const UnicodeString Host =
        !Override.empty() ? Override : HostWithPort(Https ? Info.GetIPAddress() : AddressText, Info, Https);
    if (!IsUrlHost(Host)) {
        ShowTransferMessage(MsgTransferText, u"", u"Invalid device address: " + Host);
        return;
    }
    if (RequiredDeviceKind(Info.GetDeviceType(), true) != KindToCompare(Device)) {
        ShowTransferMessage(MsgWrongFileType, u"");
        return;
    }
    if (!ConfirmIdentity(IdentityWarning(ProjectIDText(App), Device->GetDeviceID(),
                                         UnpackProjectID(uint32_t(Info.GetProjectID())), Info.GetDeviceID())))
        return;
    if (!ConfigFits(Device, Config))
        return;
    const bool ResourcesNeeded = ContainerVersion(App) != Info.GetTSResources();
    const UnicodeString Scheme = Https ? u"s" : u"";
    const UnicodeString ResourceUrl = Platform::Format(u"http%s://%s/action/resource", Scheme, Host);
    const UnicodeString ConfigUrl = Platform::Format(u"http%s://%s/action/config", Scheme, Host);
    // Each request is given a copy: the web client puts the answer in its place.
    // DeviceAnswered: the device sent a status line (a refusal a login may cure) or not (no connection, a time-out).
    bool DeviceAnswered = true;
    const auto Post = [&](const UnicodeString& Url, Bo_ns::TVAQMemoryStream& Source, const char16_t* Part,
                          const char16_t* Caption, UnicodeString& Error) {
        ShowRequestStep(Caption);
        Bo_ns::TVAQMemoryStream Copy(1 << 16);
        Copy.SetCapacity(Source.Size());
        Copy.WriteBuffer(Source.Memory(), Source.Size());
        const UnicodeString Data = UnicodeString::FromUtf8(TokenData);
        const bool Accepted = Web.Run(
            Url, &Login, Login.GetSslVerifyOn(), FLimits.MaxConfigBytes, FLimits, Error,
            [&](http_ns::TVAQHttpRequestCallerBase& Caller) {
                return Web.Service()->PostMultiVaq(Url, &Copy, UnicodeString(Part), Data, &Caller);
            },
            &DeviceAnswered);
        FForm.EndProgress();
        return Accepted;
    };
    bool Done = false;
    bool LoginNeeded = false;
    bool FirstAttempt = true;
    while (!Done) {
        if (LoginNeeded) {
            UnicodeString Token;
            if (Devices->Authenticate(AddressText, UnicodeString(), Token) != XferOK)
                return;
            TokenData = JsonTokenBody(Token);
            Login = TVAQNet_AuthInfo();
            Devices->GetAuthInfo(AddressText, Login);
        }
        LoginNeeded = false;
        bool Refused = false;
        UnicodeString Error;
        if (ResourcesNeeded && !Post(ResourceUrl, Resources, u"BIN_RESOURCE", u"Transfer resource to device", Error)) {
            // A login cannot mend a device that did not answer: the transfer ends with the reason shown.
            if (!DeviceAnswered) {
                ShowTransferMessage(MsgTransferText, u"", u"Transfer resource to device failed:" + Error);
                return;
            }
            ShowTransferMessage(MsgTransferText, u"", Error);
            LoginNeeded = true;
            Refused = true;
        }
        if (!Refused) {
            if (Post(ConfigUrl, Config, u"CONFIG", u"Transfer config to device", Error)) {
                Done = true;
            } else if (!DeviceAnswered) {
                ShowTransferMessage(MsgTransferText, u"", u"Transfer config to device failed:" + Error);
                return;
            } else {
                if (!FirstAttempt)
                    ShowTransferMessage(MsgTransferText, u"", Error);
                LoginNeeded = true;
            }
        }
        FirstAttempt = false;
    }
}

void TPXTransfers::TransferLoadFromDeviceHttpExecute() {
    TPX5App* App = FForm.App();
    Pxd_ns::IBaseDevice* Device = App != nullptr ? App->GetActiveDevice() : nullptr;
    if (Device == nullptr) {
        ShowTransferMessage(MsgNoDeviceSelected, u"");
        return;
    }
    TWeb Web(App);
    IPXNetDevices* Devices = App->GetNetDevices();
    if (Web.Service() == nullptr || Devices == nullptr) {
        ShowTransferMessage(MsgTransferText, u"", UnicodeString(u"Could not initialize HTTP support library"));
        return;
    }
    if (ShowTransferMessage(MsgReadWarning, u"YNT9") != XferYes)
        return;
    Vaqcslib_ns::TDeviceAddr Address;
    if (SelectNetworkDevice(u"Select destination device", Address, true) != XferOK)
        return;
    // A record without IPv4 address is reached by its name; "0.0.0.0" would be this machine.
    const UnicodeString AddressText = Address.IP != 0 ? DottedAddress(Address.IP) : Address.Name().GetText();
    if (AddressText.empty()) {
        ShowTransferMessage(MsgNoDeviceSelected, u"");
        return;
    }
    TVAQDeviceInfo Info;
    Info.SetIPAddress(AddressText);
    const UnicodeString Override = Devices->GetDeviceProxy(AddressText);
    UnicodeString Query;
    TVAQNet_AuthInfo Stored;
    if (Devices->GetAuthInfo(AddressText, Stored)) {
        Query = Stored.GetToken().empty() ? UnicodeString() : u"Token=" + PercentEncode(Stored.GetToken());
    } else {
        UnicodeString Token;
        if (Devices->Authenticate(AddressText, UnicodeString(), Token) != XferOK)
            return;
        Query = Token.empty() ? UnicodeString() : u"Token=" + PercentEncode(Token);
    }
    if (!CheckDeviceBeforeTransfer(Device, true, true, false, Info))
        return;
    const bool Https = Info.FindService(VaqNetDevice_ns::dsHttps) && Devices->IsWebServiceAvailable();
    const UnicodeString Host =
        !Override.empty() ? Override : HostWithPort(Https ? Info.GetIPAddress() : AddressText, Info, Https);
    if (!IsUrlHost(Host)) {
        ShowTransferMessage(MsgTransferText, u"", u"Invalid device address: " + Host);
        return;
    }
    const Vaqutil_ns::TWaitCursor Hourglass;
    Bo_ns::TVAQMemoryStream Config(ConfigGrowth);
    TVAQNet_AuthInfo RequestLogin;
    bool Stop = false;
    bool LoginNeeded = false;
    bool Answered = false;
    bool Listed = false;
    TVAQDeviceInfo ListedInfo;
    while (!Stop) {
        if (LoginNeeded) {
            UnicodeString Token;
            if (Devices->Authenticate(AddressText, UnicodeString(), Token) != XferOK)
                return;
            Query = Token.empty() ? UnicodeString() : u"Token=" + PercentEncode(Token);
            RequestLogin = TVAQNet_AuthInfo();
            Devices->GetAuthInfo(AddressText, RequestLogin);
        }
        LoginNeeded = false;
        const UnicodeString Url =
            Platform::Format(u"http%s://%s/action/config?%s", UnicodeString(Https ? u"s" : u""), Host, Query);
        ShowRequestStep(u"Reading Data from Device");
        Config.SetSize(0);
        UnicodeString Error;
        Answered = Web.Run(Url, &RequestLogin, RequestLogin.GetSslVerifyOn(), FLimits.MaxConfigBytes, FLimits, Error,
                           [&](http_ns::TVAQHttpRequestCallerBase& Caller) {
                               return Web.Service()->GetStream(Url, &Config, &Caller);
                           });
        FForm.EndProgress();
        if (!Answered) {
            if (ShowTransferMessage(MsgDownloadFailed, u"OC", Error) == XferCancel)
                Stop = true;
            else
                LoginNeeded = true;
            continue;
        }
        Listed = Devices->GetDeviceInfo(AddressText, ListedInfo);
        if (!Listed)
            ShowTransferMessage(MsgNotOnNetwork, u"O");
        Stop = true;
    }
    if (!Answered || !Listed)
        return;
    ReplaceWithReceived(FForm, Device, Config, ListedInfo.GetMACAddress());
}

// ---- the actions

void InstallTransfers(TPXMainForm& Form) {
    auto Transfers = std::make_shared<TPXTransfers>(Form);
    Form.SetProjectCommand(u"TransferLoadToDevice", [Transfers] { Transfers->TransferLoadToDeviceExecute(); });
    Form.SetProjectCommand(u"TransferLoadToDeviceForced",
                           [Transfers] { Transfers->TransferLoadToDeviceForcedExecute(); });
    Form.SetProjectCommand(u"TransferLoadFromDevice", [Transfers] { Transfers->TransferLoadFromDeviceExecute(); });
    Form.SetProjectCommand(u"TransferToDeviceHTTP", [Transfers] { Transfers->TransferToDeviceHTTPExecute(); });
    Form.SetProjectCommand(u"TransferToDeviceHTTPForced",
                           [Transfers] { Transfers->TransferToDeviceHTTPForcedExecute(); });
    Form.SetProjectCommand(u"TransferLoadFromDeviceHttp",
                           [Transfers] { Transfers->TransferLoadFromDeviceHttpExecute(); });
    if (Platform::TCustomAction* View = Form.Action(u"ViewMaintenance"))
        View->OnExecute = [Transfers](Platform::TCustomAction*) { Transfers->ViewMaintenance(); };
    // The HTTP(S) transfers and the maintenance view need the device list.
    const bool Devices = Form.App() != nullptr && Form.App()->GetNetDevices() != nullptr;
    for (const char16_t* Name :
         {u"TransferToDeviceHTTP", u"TransferToDeviceHTTPForced", u"TransferLoadFromDeviceHttp", u"ViewMaintenance"})
        if (Platform::TCustomAction* Action = Form.Action(Name))
            Action->Enabled = Devices;
}

} // namespace Plexor_ns
