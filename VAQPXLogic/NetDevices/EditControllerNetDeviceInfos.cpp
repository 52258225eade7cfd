// The network device list controller: the copied device map and its rows, the cells, hints and pictures, the add
// action, the address selection and the refresh on discovery's change message.
#include "VAQPXLogic/NetDevices/EditControllerNetDeviceInfos.h"

#include "Platform/DebugOutput.h"
#include "Platform/Format.h"
#include "Shared/Services/VAQApp.h"
#include "VAQCSLib/CANBlock.h"
#include "VAQCSLib/DeviceAddr.h"
#include "VAQClientComponent/DeviceUrls.h"
#include "VAQPXData/IO/UnitItemIdent.h"
#include "VAQPXLogic/Framework/ECAppLink.h"
#include "VAQPXLogic/Framework/ECDragObject.h"
#include "VAQUtil/VAQInfoFormatter.h"
#include "VAQUtil/VAQTextCodes.h"

#include <map>
#include <vector>

namespace Pxd_ns {

using VaqNetDevice_ns::TDeviceInfoMap;
using VaqNetDevice_ns::TVAQDeviceInfo;

struct TEditControllerNetDeviceInfosData {
    TDeviceInfoMap Devices;
    TVAQNetDeviceInfosBO Context;
    // The row objects by device key. A device keeps its row object from one reload to the next, so that the
    // selection follows the device.
    std::map<UnicodeString, std::unique_ptr<TBUnitItemIdent>> Rows;
    bool WebServiceAvailable = false;
    UnicodeString WebServiceText = u"CHECK OUTSTANDING";
    bool FilterOn = false;
    std::set<int32_t> FilterTypes;
    VaqNetDevice_ns::TVAQNet_DeviceInfosAppClient DiscoveryClient;
};

// ---- the discovery source

VaqNetDevice_ns::TVAQNet_DeviceInfos* TNetDeviceDiscoverySource::Discovery() const {
    return FDiscovery != nullptr ? FDiscovery : VaqNetDevice_ns::NetDeviceInfos(false);
}

int32_t TNetDeviceDiscoverySource::GetDeviceInfos(TDeviceInfoMap& Out) {
    auto* Devices = Discovery();
    return Devices != nullptr ? Devices->GetDeviceInfos(Out) : 0;
}

bool TNetDeviceDiscoverySource::IsWebServiceAvailable() {
    auto* Devices = Discovery();
    return Devices != nullptr && Devices->IsWebServiceAvailable();
}

UnicodeString TNetDeviceDiscoverySource::GetWebServiceStatusText() {
    auto* Devices = Discovery();
    return Devices != nullptr ? Devices->GetWebServiceStatusText() : UnicodeString();
}

bool TNetDeviceDiscoverySource::SetUserAddedDeviceInfo(const TVAQDeviceInfo& Info) {
    auto* Devices = Discovery();
    return Devices != nullptr && Devices->SetUserAddedDeviceInfo(Info);
}

// ---- helpers

bool NetDeviceMatchesAddress(const TVAQDeviceInfo& Device, const Vaqcslib_ns::TDeviceAddr& Address) {
    switch (Address.CK) {
    case Vaqcslib_ns::dckBroadcast:
    case Vaqcslib_ns::dckMDNS:
        return uint32_t(Device.GetProjectID()) == Address.PID && uint32_t(Device.GetDeviceID()) == Address.DID;
    case Vaqcslib_ns::dckFixedIP:
        return Device.GetIPAddress() == Vaqutil_ns::IP4ToStr(Address.IP);
    default:
        return false;
    }
}

namespace {

const char16_t* NetDevYesNo(bool Value) {
    return Value ? u"true" : u"false";
}

// The port of the add action: an integer, or a text holding only one, in 1..65535; -1 otherwise.
int32_t NetDevPortOf(EC_ns::TVAQEditCtrlDragObject& Parameters) {
    Bo_ns::TVAQPropertyData Value;
    if (!Parameters.GetParameterData(u"Port", Value))
        return -1;
    int64_t Port = -1;
    switch (Value.GetKind()) {
    case Bo_ns::pdkString:
    case Bo_ns::pdkText: {
        const UnicodeString Text = Value.AsString();
        if (Text.empty() || Text.size() > 5)
            return -1;
        Port = 0;
        for (char16_t C : Text) {
            if (C < u'0' || C > u'9')
                return -1;
            Port = Port * 10 + (C - u'0');
        }
        break;
    }
    case Bo_ns::pdkInt8:
    case Bo_ns::pdkInt16:
    case Bo_ns::pdkInt32:
        Port = Value.AsInt32();
        break;
    case Bo_ns::pdkUInt8:
    case Bo_ns::pdkUInt16:
    case Bo_ns::pdkUInt32:
        Port = Value.AsUInt32();
        break;
    default:
        return -1;
    }
    return Port >= 1 && Port <= 65535 ? int32_t(Port) : -1;
}

} // namespace

// ---- the controller

const std::array<const char16_t*, 8>& TEditControllerNetDeviceInfos::ImageNames() {
    static const std::array<const char16_t*, 8> Names = {
        u"ICON_HTTPS_ON",   u"ICON_HTTPS_OFF",   u"ICON_HTTPS_NOT_AVLBL",   u"ICON_NO_DEVICE_INFO",
        u"ICON_HTTPS_ON_F", u"ICON_HTTPS_OFF_F", u"ICON_HTTPS_NOT_AVLBL_F", u"ICON_NO_DEVICE_INFO_F"};
    return Names;
}

const std::array<std::pair<const char16_t*, int32_t>, 8>& TEditControllerNetDeviceInfos::Columns() {
    static const std::array<std::pair<const char16_t*, int32_t>, 8> List = {{{u"Project ID", 60},
                                                                             {u"Hardware Name", 90},
                                                                             {u"Device Name", 75},
                                                                             {u"Serialnumber", 80},
                                                                             {u"Device Type", 85},
                                                                             {u"FW-Version", 90},
                                                                             {u"HTTP/S", 55},
                                                                             {u"Address", 90}}};
    return List;
}

TEditControllerNetDeviceInfos::TEditControllerNetDeviceInfos(EC_ns::IVAQEC_Container* Container,
                                                             EC_ns::TVAQEditCtrlBaseInit* Init)
    : EC_ns::TVAQEditControllerBase(Container, Init), FData(std::make_unique<TEditControllerNetDeviceInfosData>()) {
    SetName(u"TEditControllerNetDeviceInfos");
    SetCaption(u"Network Devices");
    SetActionSet(EnabledActions(), {EC_ns::ecaAdd});
    SetOption(EC_ns::ecoAutoSelect);
    if (Vaqapp::IVAQApp* App = EC_ns::GetECApplication())
        App->SetMessageDispatching(VAQ_WM_NETDEVICES_CHANGED, GetMessageWindow(), true, true);
}

TEditControllerNetDeviceInfos::~TEditControllerNetDeviceInfos() {
    if (Vaqapp::IVAQApp* App = EC_ns::GetECApplication())
        App->SetMessageDispatching(VAQ_WM_NETDEVICES_CHANGED, GetMessageWindow(), false, true);
    // The discovery request goes with the data record.
    FData.reset();
}

void TEditControllerNetDeviceInfos::DoInitOptions() {
    SetOption(EC_ns::ecoOwnReferences);
    SetOption(EC_ns::ecoDropRow);
    SetOption(EC_ns::ecoAutoSelect, false);
}

void TEditControllerNetDeviceInfos::GetDefaultContext(Bo_ns::IBlockObject*& Context) {
    Context = &FData->Context;
}

UnicodeString TEditControllerNetDeviceInfos::GetActionTypeName(int32_t ActionID) {
    if (ActionID == EC_ns::ecaAdd)
        return u"Add Device";
    return EC_ns::TVAQEditControllerBase::GetActionTypeName(ActionID);
}

void TEditControllerNetDeviceInfos::OnEditModeChange(int8_t NewMode, int8_t OldMode) {
    // Discovery runs while the list is shown.
    if (NewMode == EC_ns::cmEdit)
        FData->DiscoveryClient.Register();
    else
        FData->DiscoveryClient.Unregister();
}

INetDeviceSource* TEditControllerNetDeviceInfos::Source() {
    return FSource != nullptr ? FSource : &FProcessSource;
}

const TDeviceInfoMap& TEditControllerNetDeviceInfos::Devices() const {
    return FData->Devices;
}

bool TEditControllerNetDeviceInfos::IsWebServiceAvailable() const {
    return FData->WebServiceAvailable;
}

void TEditControllerNetDeviceInfos::FillObjectList(Bo_ns::TObjectsList& List, const Bo_ns::TListObject*,
                                                   uint16_t Level) {
    if (Level != 0)
        return;
    // New row objects are made while the old ones still exist, so no new one takes the address of an old one that
    // the framework still holds as a selection key.
    std::map<UnicodeString, std::unique_ptr<TBUnitItemIdent>> Rows;
    for (const auto& [Key, Device] : FData->Devices) {
        auto Found = FData->Rows.find(Key);
        std::unique_ptr<TBUnitItemIdent> Row =
            Found != FData->Rows.end() ? std::move(Found->second) : std::make_unique<TBUnitItemIdent>();
        TUnitItemKey RowKey;
        RowKey.UnitID = uint16_t(Device.GetChangeSignature() & 0xFFFF);
        RowKey.PortOrItem = uint16_t(Device.GetChangeSignature() >> 16);
        Row->SetKey(RowKey);
        Row->SetTravelText(Key);
        List.push_back(Bo_ns::TListObject(static_cast<Bo_ns::IVAQEditObject*>(Row.get())));
        Rows.emplace(Key, std::move(Row));
    }
    FData->Rows.swap(Rows);
}

const TVAQDeviceInfo* TEditControllerNetDeviceInfos::DeviceOf(Bo_ns::IVAQEditObject* Row) const {
    auto* Ident = dynamic_cast<TBUnitItemIdent*>(Row);
    if (Ident == nullptr)
        return nullptr;
    auto Found = FData->Devices.find(Ident->GetTravelText());
    return Found != FData->Devices.end() ? &Found->second : nullptr;
}

std::optional<TVAQDeviceInfo> TEditControllerNetDeviceInfos::GetDeviceOfRow(int32_t Row) {
    if (const TVAQDeviceInfo* Device = DeviceOf(GetObjectAt(Row)))
        return *Device;
    return std::nullopt;
}

UnicodeString TEditControllerNetDeviceInfos::GetCellText(Bo_ns::IVAQEditObject* Row, int32_t Column) {
    if (Column > 7)
        return u"COL UNKNOWN";
    if (Row != nullptr && IsObjectHidden(IndexOfObject(Row)))
        return Column == 0 ? UnicodeString(AddRowText) : UnicodeString();
    const TVAQDeviceInfo* Device = DeviceOf(Row);
    if (Device == nullptr)
        return u"NODATA";
    switch (Column) {
    case 0:
        return Device->GetProjectIDText();
    case 1:
        return Device->GetHardwareName();
    case 2:
        return Device->GetDeviceName();
    case 3:
        return Device->IsHttpErrorLimitReached() ? UnicodeString(u"ERROR") : Device->GetSerialNumber();
    case 4:
        return Device->IsHttpErrorLimitReached() ? UnicodeString(u"(LOCAL DISABLED)") : Device->GetDeviceTypeName();
    case 5: {
        UnicodeString Version = Device->GetVersionsItemValue(u"firmware.image_version");
        if (!Version.empty())
            return Version;
        const uint32_t V = Device->GetFirmwareVersion();
        return Platform::Format(u"%u.%u.%u.%u", unsigned(V >> 24), unsigned((V >> 16) & 0xFF),
                                unsigned((V >> 8) & 0xFF), unsigned(V & 0xFF));
    }
    case 6:
        return {};
    default:
        return Device->GetIPAddress();
    }
}

UnicodeString TEditControllerNetDeviceInfos::GetHintText(Bo_ns::IVAQEditObject* Row, int32_t Column) {
    if (Column > 7)
        return u"COL UNKNOWN";
    if (Row != nullptr && IsObjectHidden(IndexOfObject(Row)))
        return {};
    const TVAQDeviceInfo* Device = DeviceOf(Row);
    if (Device == nullptr)
        return u"NODATA";
    if (Column == 6) {
        UnicodeString Hint;
        if (Device->FindService(VaqNetDevice_ns::dsHttps) && !FData->WebServiceAvailable)
            Hint = FData->WebServiceText;
        if (Device->GetUserAdded())
            Hint += Hint.empty() ? UnicodeString(u"User Added Device") : UnicodeString(u"\nUser Added Device");
        return Hint;
    }
    if (Column == 7) {
        UnicodeString Url;
        VaqNetDevice_ns::GetDeviceURL(*Device, Url);
        return Url;
    }
    return {};
}

int32_t TEditControllerNetDeviceInfos::GetIndexHook(Bo_ns::IVAQEditObject* Row, int32_t Column) {
    if (Column != 6)
        return -1;
    const TVAQDeviceInfo* Device = DeviceOf(Row);
    if (Device == nullptr)
        return -1;
    int32_t Index = 3;
    if (Device->FindService(VaqNetDevice_ns::dsHttps) && FData->WebServiceAvailable)
        Index = 0;
    else if (Device->FindService(VaqNetDevice_ns::dsHttp))
        Index = 1;
    return Device->GetUserAdded() ? Index + 4 : Index;
}

void TEditControllerNetDeviceInfos::DoRowDblClick(int32_t Row, int32_t Column) {
    if (Row < 0 || !OnDeviceDblClick)
        return;
    if (IsObjectHidden(Row)) {
        EC_ns::TVAQEditCtrlDragObject* Parameters = GetDragObject(EC_ns::ecaAdd);
        if (IsActionEnabled(EC_ns::ecaAdd, Parameters))
            ExecuteAction(EC_ns::ecaAdd, Parameters);
        return;
    }
    OnDeviceDblClick(this, Row, Column);
}

bool TEditControllerNetDeviceInfos::DoOnAction(int32_t ActionID, EC_ns::TVAQEditCtrlDragObject* Parameters,
                                               bool& Handled, bool& UpdateView) {
    if (ActionID != EC_ns::ecaAdd)
        return EC_ns::TVAQEditControllerBase::DoOnAction(ActionID, Parameters, Handled, UpdateView);
    Handled = true;
    UpdateView = false;
    return AddDevice(Parameters);
}

bool TEditControllerNetDeviceInfos::AddDevice(EC_ns::TVAQEditCtrlDragObject* Parameters) {
    FLastAddError.clear();
    if (Parameters == nullptr) {
        FLastAddError = u"No device parameters given.";
        VAQLog(0x102, u"TEditControllerNetDeviceInfos::AddDevice - %s", FLastAddError);
        return false;
    }
    const UnicodeString Address = Parameters->GetParameter<UnicodeString>(u"Address");
    const int32_t Port = NetDevPortOf(*Parameters);
    if (Port < 0) {
        FLastAddError = Platform::Format(u"Invalid port for device \"%s\": %s", Address,
                                         Parameters->GetParameter<UnicodeString>(u"Port"));
        VAQLog(0x102, u"TEditControllerNetDeviceInfos::AddDevice - %s", FLastAddError);
        return false;
    }
    TVAQDeviceInfo Info;
    Info.SetUserAdded(true);
    Info.SetConnectionKind(Vaqcslib_ns::dckFixedIP);
    Info.SetIPAddress(Address);
    Info.SetService(Parameters->GetParameter<bool>(u"HttpsOn") ? VaqNetDevice_ns::dsHttps : VaqNetDevice_ns::dsHttp,
                    Port, true);
    Info.SetSslVerifyPeer(Parameters->GetParameter<bool>(u"SslVerifyOn"));
    if (!Source()->SetUserAddedDeviceInfo(Info)) {
        FLastAddError = Platform::Format(u"The device \"%s\" was not added: it is listed already, its address is no "
                                         u"IPv4 address or the list is full.",
                                         Address);
        VAQLog(0x102, u"TEditControllerNetDeviceInfos::AddDevice - %s", FLastAddError);
        return false;
    }
    return true;
}

bool TEditControllerNetDeviceInfos::SetDeviceTypeFilter(bool On, const std::set<int32_t>* Types) {
    std::set<int32_t> New = Types != nullptr ? *Types : std::set<int32_t>();
    const bool Changed = On != FData->FilterOn || New != FData->FilterTypes;
    FData->FilterOn = On;
    FData->FilterTypes = std::move(New);
    return Changed;
}

void TEditControllerNetDeviceInfos::DoHandleECMsg(EC_ns::TECMessage& Message) {
    if (Message.Msg != VAQ_WM_NETDEVICES_CHANGED) {
        EC_ns::TVAQEditControllerBase::DoHandleECMsg(Message);
        return;
    }
    Refresh(Message.WParam);
}

void TEditControllerNetDeviceInfos::Refresh(WPARAM Discovery) {
    // One refresh stands for every change reported meanwhile.
    Platform::RemovePostedMessages(GetMessageWindow(), VAQ_WM_NETDEVICES_CHANGED);
    if ((GetStatesIntern() & (EC_ns::ecsSettingContext | EC_ns::ecsUpdatingLists)) != 0)
        return;
    if (Discovery != 0) {
        INetDeviceSource* Devices = Source();
        FData->WebServiceAvailable = Devices->IsWebServiceAvailable();
        FData->WebServiceText = Devices->GetWebServiceStatusText();
        FData->Devices.clear();
        Devices->GetDeviceInfos(FData->Devices);
        if (FData->FilterOn)
            std::erase_if(FData->Devices, [this](const auto& Entry) {
                return !FData->FilterTypes.contains(Entry.second.GetDeviceType());
            });
        ++FReloads;
    }
    if (GetEditMode() != EC_ns::cmEdit)
        return;
    UpdateObjectsList();
    if (OnDevicesUpdated)
        OnDevicesUpdated(this);
}

const TVAQDeviceInfo* TEditControllerNetDeviceInfos::FirstSelectedDevice() {
    Bo_ns::TListObject* Entry = GetFirstSelectedEntry();
    return Entry != nullptr ? DeviceOf(Entry->GetEditObject()) : nullptr;
}

std::optional<TVAQDeviceInfo> TEditControllerNetDeviceInfos::GetSelectedDeviceInfo() {
    if (const TVAQDeviceInfo* Device = FirstSelectedDevice())
        return *Device;
    return std::nullopt;
}

bool TEditControllerNetDeviceInfos::GetSelectedAddress(Vaqcslib_ns::TDeviceAddr& Address) {
    const TVAQDeviceInfo* Device = FirstSelectedDevice();
    if (Device == nullptr)
        return false;
    Address.CK = Device->GetConnectionKind();
    Address.PID = uint32_t(Device->GetProjectID());
    Address.DID = uint32_t(Device->GetDeviceID());
    Address.Server().SetText(Device->GetHostName());
    uint32_t IP = 0;
    const bool Parsed = Vaqutil_ns::StrToIP4(std::u16string_view(Device->GetIPAddress()), IP);
    Address.IP = Parsed ? IP : 0;
    return Parsed;
}

bool TEditControllerNetDeviceInfos::SelectedMatches(const Vaqcslib_ns::TDeviceAddr& Address) {
    const TVAQDeviceInfo* Device = FirstSelectedDevice();
    return Device != nullptr && NetDeviceMatchesAddress(*Device, Address);
}

bool TEditControllerNetDeviceInfos::SelectAddress(const Vaqcslib_ns::TDeviceAddr& Address) {
    bool Found = SelectedMatches(Address);
    bool Changed = false;
    const bool Visible = IsViewVisible();
    if (!Found && Visible) {
        std::vector<int32_t> Matches;
        for (int32_t Row = 0; Row < GetObjectCount(); ++Row)
            if (const TVAQDeviceInfo* Device = DeviceOf(GetObjectAt(Row)))
                if (NetDeviceMatchesAddress(*Device, Address))
                    Matches.push_back(Row);
        if (!Matches.empty()) {
            std::vector<int32_t> Old;
            GetSelectionIndices(Old);
            Changed = SetSelectionIndices(Matches, Old, true);
        }
        Found = SelectedMatches(Address);
    }
    Platform::OutputDebugString(std::u16string_view(Platform::Format(
        u"TEditControllerNetDeviceInfos::SelectAddress(%s/%s) - Count(%u) Found(%s) Changed(%s) ControllerMode(%i) "
        u"Visible(%s)",
        Vaqcslib_ns::PIDToText(Address.PID), Vaqutil_ns::IP4ToStr(Address.IP), unsigned(FData->Devices.size()),
        NetDevYesNo(Found), NetDevYesNo(Changed), int(GetEditMode()), NetDevYesNo(Visible))));
    if (Changed && Visible)
        RefreshGUI(true);
    return Found;
}

} // namespace Pxd_ns
