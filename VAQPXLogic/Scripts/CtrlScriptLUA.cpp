// The Lua script controller: the edited text and its parking, Save as one undo step, and the send to a console.
#include "VAQPXLogic/Scripts/CtrlScriptLUA.h"

#include "Platform/Encoding.h"
#include "Platform/Format.h"
#include "Shared/Services/VAQApp.h"
#include "Shared/Web/UrlText.h"
#include "Shared/Web/VAQHttpRecords.h"
#include "Shared/Web/VAQServiceWeb.h"
#include "VAQCSLib/DeviceAddr.h"
#include "VAQClientComponent/DeviceDocuments.h"
#include "VAQClientComponent/DeviceInfo.h"
#include "VAQClientComponent/DeviceInfos.h"
#include "VAQClientComponent/DeviceLogins.h"
#include "VAQData/Core/VAQMemoryStream.h"
#include "VAQData/Edit/UndoManager.h"
#include "VAQData/Properties/VAQPropertyManager.h"
#include "VAQData/Values/BVarString2.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Devices/BaseDevice.h"
#include "VAQPXData/Intf/LogicIntf.h"
#include "VAQPXData/Intf/PXProjectIntf.h"
#include "VAQPXData/Intf/PXProjectManagerIntf.h"
#include "VAQPXData/Logic/Logic.h"
#include "VAQPXData/Logic/LuaExecEnv.h"
#include "VAQPXData/Logic/ScriptLUA.h"
#include "VAQPXData/Project/PXProject.h"
#include "VAQPXLogic/Framework/ECAppLink.h"
#include "VAQPXLogic/Scripts/ECDeviceDialogs.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <atomic>

namespace Pxd_ns {

using namespace EC_ns;
using Bo_ns::IBlockObject;
using Bo_ns::TListObject;
using Bo_ns::TObjectsList;
using VaqNetDevice_ns::TVAQDeviceInfo;
using VaqNetDevice_ns::TVAQDeviceServiceInfo;
using VaqNetDevice_ns::TVAQNet_AuthInfo;

namespace {

constexpr uint32_t LogScriptSend = Vaqinfo_ns::VAQ_CAT_COMM | Vaqinfo_ns::VAQ_LVL_WARN;
constexpr const char16_t* PrepareFailed = u"Could not prepare script for transfer!";
constexpr const char16_t* SaveFailed = u"Could not save the script!";

std::atomic<IECDeviceDialogs*> DeviceDialogs{nullptr};

IPXObject* ObjectOf(IScriptLUA* Script) {
    return Script != nullptr ? Script->AsPXObject() : nullptr;
}

// The host with the port of the record's web service, unless that is the scheme's own or the host names one.
UnicodeString HostWithPort(const UnicodeString& Host, const TVAQDeviceInfo& Info, bool Https) {
    TVAQDeviceServiceInfo Service;
    if (Host.find(u':') != UnicodeString::npos ||
        !Info.FindService(Https ? VaqNetDevice_ns::dsHttps : VaqNetDevice_ns::dsHttp, &Service) || Service.Port <= 0 ||
        Service.Port > 65535 || Service.Port == (Https ? 443 : 80))
        return Host;
    return Platform::Format(u"%s:%d", Host, int32_t(Service.Port));
}

// Whether the script's "Script" keeps the text whole (its value cuts a longer text, and a text at a NUL); else the
// reason.
bool ScriptHolds(Bo_ns::IVAQPropertyManager& Properties, const UnicodeString& Text, UnicodeString& Reason) {
    Bo_ns::TVAQPropertyData Value;
    auto* Stored = Properties.GetPropData(u"Script", Value) && Value.GetKind() == Bo_ns::pdkObject
                       ? dynamic_cast<Bo_ns::TBVarString2*>(Value.AsObject())
                       : nullptr;
    if (Stored == nullptr || Stored->Holds(Text))
        return true;
    const size_t Nul = Text.find(u'\0');
    if (Nul != UnicodeString::npos && Nul < Stored->GetMaxLength())
        Reason = Platform::Format(u"The script cannot hold the NUL character at position %u.", uint32_t(Nul + 1));
    else
        Reason = Platform::Format(u"The script has %u characters; it holds at most %u.", uint32_t(Text.size()),
                                  uint32_t(Stored->GetMaxLength()));
    return false;
}

// The reason text of a reply as a line: control characters become blanks, at most 200 characters.
UnicodeString ReplyLine(const UnicodeString& Text) {
    UnicodeString Line = Text.substr(0, 200);
    for (char16_t& C : Line)
        if (C < 0x20 || C == 0x7F)
            C = u' ';
    return Line;
}

} // namespace

IECDeviceDialogs* GetECDeviceDialogs() noexcept {
    return DeviceDialogs.load();
}

IECDeviceDialogs* SetECDeviceDialogs(IECDeviceDialogs* Dialogs) noexcept {
    return DeviceDialogs.exchange(Dialogs);
}

TEditControllerScriptLUA::TEditControllerScriptLUA(IVAQEC_Container* Container, TVAQEditCtrlBaseInit* Init)
    : TEditControllerPXBOBase(Container, Init) {
    SetActionSet(EnabledActions(), {ActionSave, ActionSend});
    // Save writes the text and the parse's triggers as one step.
    SetActionSet(UndoActions(), {ActionSave});
    // The one entry, the trigger table, is selected after each context change.
    SetAutoSelect(std::make_unique<TAutoSelectFirst>());
}

TEditControllerScriptLUA::~TEditControllerScriptLUA() {
    try {
        if (StillThere())
            Park();
    } catch (...) {
        VAQLog(LogScriptSend, u"TEditControllerScriptLUA - the unsaved script text could not be kept");
    }
}

void* TEditControllerScriptLUA::GetInterface(const Bo_ns::TVAQClassID& InterfaceID) {
    if (Bo_ns::IsSameClassID(InterfaceID, IVAQEC_Text::InterfaceID))
        return static_cast<IVAQEC_Text*>(this);
    return TEditControllerPXBOBase::GetInterface(InterfaceID);
}

bool TEditControllerScriptLUA::IsActionEnabled(int32_t ActionID, TVAQEditCtrlDragObject* DragObject) {
    switch (ActionID) {
    case ActionSave:
        return FScript != nullptr && FModified;
    case ActionSend:
        return FScript != nullptr && !GetText(0).empty();
    default:
        return TEditControllerPXBOBase::IsActionEnabled(ActionID, DragObject);
    }
}

UnicodeString TEditControllerScriptLUA::ScriptText(const char16_t* Name) const {
    IPXObject* Object = ObjectOf(FScript);
    Bo_ns::IVAQPropertyManager* Properties = Object != nullptr ? Object->AsPropertyManager() : nullptr;
    return Properties != nullptr ? Properties->GetPropText(Name, nullptr, UnicodeString()) : UnicodeString();
}

UnicodeString TEditControllerScriptLUA::GetText(int32_t Index) {
    switch (Index) {
    case 0:
        // A clean view shows the script as it stands, so a trigger change written into it shows and is kept.
        return FScript != nullptr && !FModified ? ScriptText(u"Script") : FText;
    case 1:
        return FScript != nullptr ? ScriptText(u"ErrorMsg") : UnicodeString(u"0");
    default:
        return {};
    }
}

bool TEditControllerScriptLUA::SetText(const UnicodeString& Text, int32_t Index) {
    if (FScript == nullptr)
        return false;
    if (Index == 0) {
        if (!FModified)
            FModified = Text != ScriptText(u"Script");
        FText = Text;
    }
    return FModified;
}

UnicodeString TEditControllerScriptLUA::GetActionTypeName(int32_t ActionID) {
    if (ActionID == ActionSave)
        return u"Change Property";
    return TEditControllerPXBOBase::GetActionTypeName(ActionID);
}

void TEditControllerScriptLUA::DoOnNotifyActionState(TVAQEditControllerBase* Sender, int32_t ActionID, uint8_t State,
                                                     TVAQEditCtrlDragObject* Parameters) {
    if (ActionID == ecaSetProperty && State == eatActionSucceded)
        RefreshGUI(true);
    TEditControllerPXBOBase::DoOnNotifyActionState(Sender, ActionID, State, Parameters);
}

void TEditControllerScriptLUA::RegisterActions() {
    AddAction(ActionSave, u"ECA_SCRIPTLUA_SAVE", u"Save");
    AddAction(ActionSend, u"ECA_SCRIPTLUA_SEND", u"Send", [this](Platform::TCustomAction*) { Send(); });
}

void TEditControllerScriptLUA::OnEditModeChange(int8_t NewMode, int8_t OldMode) {
    // Leaving the edit mode keeps the unsaved text in the script.
    if (NewMode == cmOff && OldMode == cmEdit)
        Park();
    TEditControllerPXBOBase::OnEditModeChange(NewMode, OldMode);
}

bool TEditControllerScriptLUA::DoOnAction(int32_t ActionID, TVAQEditCtrlDragObject* Parameters, bool& Handled,
                                          bool& UpdateView) {
    if (ActionID != ActionSave || FScript == nullptr)
        return TEditControllerPXBOBase::DoOnAction(ActionID, Parameters, Handled, UpdateView);
    Handled = true;
    return Save();
}

void TEditControllerScriptLUA::DoInitOptions() {
    SetOption(3);
}

bool TEditControllerScriptLUA::InitContext(TVAQEditControllerBase*) {
    IBlockObject* Context = GetContext();
    auto* Script = Context != nullptr ? dynamic_cast<IScriptLUA*>(Context) : nullptr;
    const bool Changed = Script != FScript;
    if (Changed && FScript != nullptr && StillThere())
        Park();
    FScript = Script;
    RememberPlace();
    if (FScript != nullptr) {
        FText = ScriptText(u"ScriptTmp");
        FModified = !FText.empty();
        if (FText.empty())
            FText = ScriptText(u"Script");
    }
    return Changed;
}

void TEditControllerScriptLUA::FillObjectList(TObjectsList& List, const TListObject* Parent, uint16_t Level) {
    if (FScript == nullptr || Parent != nullptr || Level != 0)
        return;
    FScript->ParseTriggers();
    if (Bo_ns::IVAQEditObject* Triggers = FScript->GetTriggersEditObject())
        List.push_back(TListObject(Triggers, TScriptLUA::TriggersID));
}

bool TEditControllerScriptLUA::Save() {
    IPXObject* Object = ObjectOf(FScript);
    Bo_ns::IVAQPropertyManager* Properties = Object != nullptr ? Object->AsPropertyManager() : nullptr;
    if (Properties == nullptr)
        return false;
    // A text the script would keep cut is not saved: the edits stay.
    UnicodeString Reason;
    if (!ScriptHolds(*Properties, FText, Reason)) {
        Vaqinfo_ns::InfoFormatter().DisplayMessage(MsgSendFailed, UnicodeString(SaveFailed) + u"\n" + Reason, u"O");
        return false;
    }
    Bo_ns::IVAQEditObject* Triggers = FScript->GetTriggersEditObject();
    const int32_t Row = IndexOfObject(Triggers);
    if (Row >= 0)
        Deselect(Row, true);
    // The step holds the triggers and the script as they were: undo gives back both. The script's image leaves its
    // triggers out (they are rebuilt from the text), so the list is registered with an image of its own first.
    if (Bo_ns::IUndoManager* Undo = GetUndoManager()) {
        Undo->SaveObject(dynamic_cast<IBlockObject*>(Triggers), GetActionTypeName(ActionSave), u"", u"");
        Undo->SaveObject(Object->AsBlockObject(), GetActionTypeName(ActionSave), u"Script", UnicodeString());
    }
    const UnicodeString Text = FText;
    Properties->SetPropData(u"Script", Bo_ns::TVAQPropertyData(std::u16string_view(Text)));
    Properties->SetPropData(u"ScriptTmp", Bo_ns::TVAQPropertyData(std::u16string_view()));
    FScript->ParseTriggers();
    if (Triggers != nullptr)
        Select(Triggers, true);
    FModified = false;
    return true;
}

void TEditControllerScriptLUA::Park() {
    IPXObject* Object = ObjectOf(FScript);
    if (Object == nullptr || !FModified)
        return;
    Bo_ns::IVAQPropertyManager* Properties = Object->AsPropertyManager();
    if (Properties == nullptr)
        return;
    Properties->SetPropData(u"ScriptTmp", Bo_ns::TVAQPropertyData(std::u16string_view(FText)));
    if (IPXProject* Project = Object->GetProject())
        if (IPXProjectManager* Manager = Project->GetProjectManager())
            Manager->MarkModified();
}

void TEditControllerScriptLUA::RememberPlace() {
    FManager = nullptr;
    FProject = nullptr;
    FDeviceID = 0;
    IPXObject* Object = ObjectOf(FScript);
    if (Object == nullptr)
        return;
    FProject = Object->GetProject();
    FManager = FProject != nullptr ? FProject->GetProjectManager() : nullptr;
    if (IBaseDevice* Device = Object->GetDevice())
        if (auto* Block = dynamic_cast<IBlockObject*>(Device))
            FDeviceID = Block->GetID();
}

bool TEditControllerScriptLUA::StillThere() {
    // The script is looked up again from the program's projects, never through the kept pointer.
    if (FScript == nullptr || FManager == nullptr)
        return false;
    IPXManagedProject* Active = FManager->GetActiveProject();
    if (Active == nullptr || Active->AsProject() != FProject || FProject->IsProjectTearingDown())
        return false;
    auto* Device = dynamic_cast<TBaseDevice*>(FProject->GetDeviceByID(FDeviceID));
    auto* Logic = Device != nullptr ? dynamic_cast<TLogic*>(Device->GetLogic()) : nullptr;
    return Logic != nullptr && static_cast<IScriptLUA*>(&Logic->GetScript()) == FScript;
}

bool TEditControllerScriptLUA::ToCodePage(const UnicodeString& Text, std::string& Bytes, UnicodeString& Reason) {
    for (size_t Index = 0; Index < Text.size(); ++Index) {
        const char16_t C = Text[Index];
        if (C < 0x80 || Platform::CharToCp1252(C) >= 0)
            continue;
        uint32_t Code = C;
        if (C >= 0xD800 && C <= 0xDBFF && Index + 1 < Text.size() && Text[Index + 1] >= 0xDC00 &&
            Text[Index + 1] <= 0xDFFF)
            Code = 0x10000 + ((uint32_t(C) - 0xD800) << 10) + (uint32_t(Text[Index + 1]) - 0xDC00);
        Reason = Platform::Format(u"Character U+%04X at position %u cannot be sent.", Code, uint32_t(Index + 1));
        return false;
    }
    Platform::Utf16ToCp1252(Text, Bytes);
    return true;
}

bool TEditControllerScriptLUA::PrepareText(std::string& Bytes, UnicodeString& Reason) const {
    if (!ToCodePage(FText, Bytes, Reason))
        return false;
    // Compiled as the console's loader would take it, never run.
    std::string Error;
    if (!TLUAExecEnv::Compile(Bytes, Error)) {
        Reason = UnicodeString::FromUtf8(Error);
        return false;
    }
    return true;
}

void TEditControllerScriptLUA::Send() {
    if (FScript == nullptr)
        return;
    const UnicodeString Text = GetText(0);
    if (Text.empty())
        return;
    FText = Text;
    auto ShowFailure = [](const UnicodeString& Error) {
        Vaqinfo_ns::InfoFormatter().DisplayMessage(MsgSendFailed, Error, u"O");
    };
    std::string Bytes;
    UnicodeString Reason;
    if (!PrepareText(Bytes, Reason)) {
        ShowFailure(UnicodeString(PrepareFailed) + u"\n" + Reason);
        return;
    }
    IECDeviceDialogs* Dialogs = GetECDeviceDialogs();
    VaqNetDevice_ns::TVAQNet_DeviceInfos* Devices = VaqNetDevice_ns::NetDeviceInfos(false);
    if (Dialogs == nullptr || Devices == nullptr) {
        VAQLog(LogScriptSend, u"TEditControllerScriptLUA - no device dialogs or device list: the script is not sent");
        return;
    }
    IPXObject* Object = ObjectOf(FScript);
    Vaqcslib_ns::TDeviceAddr Address;
    if (IBaseDevice* Device = Object->GetDevice())
        Address.DID = Device->GetDeviceID();
    if (auto* Project = dynamic_cast<TPXProject*>(Object->GetProject()))
        Address.PID = Project->GetProjectIDNumber();
    if (Dialogs->SelectNetDevice(u"VAQ Connection Dialog", Address, 0, 0) != 1)
        return;
    // The key of discovery's records and logins: the dotted address of a network device, else its name.
    const UnicodeString Key = Address.IP != 0
                                  ? Platform::Format(u"%u.%u.%u.%u", Address.IP >> 24, (Address.IP >> 16) & 0xFF,
                                                     (Address.IP >> 8) & 0xFF, Address.IP & 0xFF)
                                  : Address.Name().GetText();
    const UnicodeString Proxy = Devices->GetDeviceProxy(Key);
    TVAQNet_AuthInfo Login;
    UnicodeString Token;
    bool Stored = Devices->GetAuthInfo(Key, Login);
    if (Stored) {
        Token = Login.GetToken();
    } else {
        if (Dialogs->Authenticate(Key, UnicodeString(), Token) != 1)
            return;
        Login = TVAQNet_AuthInfo();
        Stored = Devices->GetAuthInfo(Key, Login);
    }
    TVAQDeviceInfo Info;
    const bool Listed = Devices->GetDeviceInfo(Key, Info);
    const bool Https = Listed && Info.FindService(VaqNetDevice_ns::dsHttps) && Devices->IsWebServiceAvailable();
    const UnicodeString Named = Https && !Info.GetHostName().empty() ? Info.GetHostName() : Key;
    // A proxy takes the host's place; the record's service port stays, as discovery's own requests keep it.
    const UnicodeString Host = HostWithPort(!Proxy.empty() ? Proxy : Named, Info, Https);
    if (!Vaqsvc_web::IsUrlHost(Host)) {
        ShowFailure(u"Invalid device address: " + ReplyLine(Host));
        return;
    }
    const UnicodeString Url = Platform::Format(u"http%s://%s/action/luascript", Https ? u"s" : u"", Host);
    Vaqapp::IVAQApp* App = GetECApplication();
    Vaqapp::IVAQAppService* Service =
        App != nullptr ? App->QueryService(Vaqsvc_web::IVAQServiceWeb::GetServiceID(), true) : nullptr;
    auto* Web = dynamic_cast<Vaqsvc_web::IVAQServiceWeb*>(Service);
    UnicodeString Error;
    if (Web == nullptr) {
        Error = u"The web service is not available.";
    } else {
        http_ns::TVAQHttpRequestCallerBase Caller;
        Caller.SetSslVerifyOn(!Stored || Login.GetSslVerifyOn());
        Caller.SetLimits({FConnectTimeoutMs, FTotalTimeoutMs, SendMaxReplyBytes, true});
        if (!Login.GetTrustedKey().empty())
            Caller.SetTrustedDeviceKey(Login.GetTrustedKey());
        // A host name of the record is reached at the record's address, without a resolver.
        if (Proxy.empty() && Https && Named != Key && !Info.GetIPAddress().empty()) {
            TVAQDeviceServiceInfo Port;
            const int32_t Number = Info.FindService(VaqNetDevice_ns::dsHttps, &Port) && Port.Port > 0 ? Port.Port : 443;
            Caller.SetResolveEntries(
                {Named.ToUtf8() + ":" + std::to_string(Number) + ":" + Info.GetIPAddress().ToUtf8()});
        }
        Bo_ns::TVAQMemoryStream Body(1 << 16);
        Body.Write(Bytes.data(), int64_t(Bytes.size()));
        const UnicodeString Data = UnicodeString::FromUtf8(VaqNetDevice_ns::BuildTokenBody(Token));
        uint32_t Code = Vaqsvc_web::VAQHTTP_GENERAL_FAILURE;
        try {
            Code = Web->PostMultiVaq(Url, &Body, u"LUA_SCRIPT", Data, &Caller);
        } catch (const std::exception& Failure) {
            Error = UnicodeString::FromUtf8(Failure.what());
        }
        const http_ns::TVAQHttpResponseData* Response = Caller.GetRequestData()->GetResponseData();
        if (Code == Vaqsvc_web::VAQHTTP_SUCCESS) {
            if (Response->GetResCode() < 200 || Response->GetResCode() > 299)
                Error = Platform::Format(u"HTTP %u %s", Response->GetResCode(), ReplyLine(Response->GetResText()));
        } else if (Error.empty()) {
            Error = ReplyLine(Caller.GetRequestData()->GetErrorText());
            if (Error.empty())
                Error = Platform::Format(u"The request failed (%u).", Code);
        }
        App->ReleaseService(Service, Vaqsvc_web::IVAQServiceWeb::GetServiceID());
    }
    if (!Error.empty()) {
        VAQLog(LogScriptSend, u"TEditControllerScriptLUA - sending the script to %s failed: %s", Url, Error);
        ShowFailure(Error);
    }
}

} // namespace Pxd_ns
