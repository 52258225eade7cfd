// TEditControllerScriptLUA: the text of one Lua script of a console's logic, its unsaved edits parked in the script,
// its saving (the script parses its trigger table again) and its sending to a console over HTTP(S).
#pragma once

#include "VAQPXLogic/Framework/EditControllerIntf.h"
#include "VAQPXLogic/PX/EditControllerPXBOBase.h"

#include <cstdint>
#include <string>

namespace Pxd_ns {

class IPXProject;
class IPXProjectManager;
class IScriptLUA;

class TEditControllerScriptLUA : public TEditControllerPXBOBase, public EC_ns::IVAQEC_Text {
public:
    static constexpr uint32_t Kind = 0x01120081;
    static constexpr int32_t ActionSave = 100;
    static constexpr int32_t ActionSend = 101;
    // The error box of a send that failed or was refused, and of a save refused; its text is "%s".
    static constexpr uint32_t MsgSendFailed = 0xa0020032;
    // A send's request limits.
    static constexpr uint32_t SendConnectTimeoutMs = 3000;
    static constexpr uint32_t SendTotalTimeoutMs = 60000;
    static constexpr uint64_t SendMaxReplyBytes = 64 * 1024;

    TEditControllerScriptLUA(EC_ns::IVAQEC_Container* Container, EC_ns::TVAQEditCtrlBaseInit* Init);
    // Parks the unsaved text in the script first.
    ~TEditControllerScriptLUA() override;

    void* GetInterface(const Bo_ns::TVAQClassID& InterfaceID) override;
    UnicodeString GetTypeCaption() override { return u"VAQ Script"; }
    bool IsActionEnabled(int32_t ActionID, EC_ns::TVAQEditCtrlDragObject* DragObject = nullptr) override;

    // ---- IVAQEC_Text: 0 the edited text, 1 the script's parse error
    UnicodeString GetText(int32_t Index) override;
    bool SetText(const UnicodeString& Text, int32_t Index) override;

    // Sends the edited text to the console the user chooses; an error box tells a failure.
    void Send();
    bool IsModified() const noexcept { return FModified; }
    IScriptLUA* GetScript() const noexcept { return FScript; }
    // The request limits of a send (tests lower them).
    void SetSendLimits(uint32_t ConnectTimeoutMs, uint32_t TotalTimeoutMs) noexcept {
        FConnectTimeoutMs = ConnectTimeoutMs;
        FTotalTimeoutMs = TotalTimeoutMs;
    }

    // The text as code page 1252 bytes; false with the reason when a character is outside the code page.
    static bool ToCodePage(const UnicodeString& Text, std::string& Bytes, UnicodeString& Reason);

protected:
    uint32_t GetOwnKind() override { return Kind; }
    UnicodeString GetElementName() override { return u"ScriptLUA"; }
    UnicodeString GetActionTypeName(int32_t ActionID) override;
    void DoOnNotifyActionState(EC_ns::TVAQEditControllerBase* Sender, int32_t ActionID, uint8_t State,
                               EC_ns::TVAQEditCtrlDragObject* Parameters) override;
    void RegisterActions() override;
    void OnEditModeChange(int8_t NewMode, int8_t OldMode) override;
    bool DoOnAction(int32_t ActionID, EC_ns::TVAQEditCtrlDragObject* Parameters, bool& Handled,
                    bool& UpdateView) override;
    void DoInitOptions() override;
    bool InitContext(EC_ns::TVAQEditControllerBase* Remote) override;
    void FillObjectList(Bo_ns::TObjectsList& List, const Bo_ns::TListObject* Parent, uint16_t Level) override;

private:
    bool Save();
    // Writes the unsaved text into "ScriptTmp" (no undo step; the project counts as modified).
    void Park();
    UnicodeString ScriptText(const char16_t* Name) const;
    // The edited text checked for the send: its bytes, or the reason it cannot be sent.
    bool PrepareText(std::string& Bytes, UnicodeString& Reason) const;

    // Where the script sits, to find it again before it is written on leaving.
    void RememberPlace();
    bool StillThere();

    IScriptLUA* FScript = nullptr;
    IPXProjectManager* FManager = nullptr;
    IPXProject* FProject = nullptr;
    uint32_t FDeviceID = 0;
    bool FModified = false;
    UnicodeString FText;
    uint32_t FConnectTimeoutMs = SendConnectTimeoutMs;
    uint32_t FTotalTimeoutMs = SendTotalTimeoutMs;
};

} // namespace Pxd_ns
