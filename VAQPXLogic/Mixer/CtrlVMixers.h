// TEditControllerVMixers: the virtual mixers of one device, added within the device's mixer limit and free logic
// addresses, removed, their talkback sources handed to the audio picker, and, beside a mixer-snapshot list, ticked
// where the selected snapshot may be loaded.
#pragma once

#include "VAQPXLogic/PX/EditControllerPXBOBase.h"

#include <array>

namespace EC_ns {
class IVAQAudioPickerFrame;
class IVAQAudioLinkField;
} // namespace EC_ns

namespace Pxd_ns {

class IBaseDevice;

class TEditControllerVMixers : public TEditControllerPXBOBase {
public:
    static constexpr uint32_t Kind = 0x01120020;
    // Shown when the device has no room for one more mixer's logic addresses.
    static constexpr uint32_t MsgNoLogicAddress = 0x21020025;
    // The talk-source actions, for "TalkSource1" to "TalkSource4".
    static constexpr int32_t ActionTalk1 = 100;
    static constexpr int32_t ActionTalk4 = 103;
    // The option the hosting view sets for the check boxes.
    static constexpr uint8_t OptionCheckBoxes = 8;

    // An init object of the virtual-mixer kind gives the audio picker and the four talk-source fields.
    TEditControllerVMixers(EC_ns::IVAQEC_Container* Container, EC_ns::TVAQEditCtrlBaseInit* Init);

    UnicodeString GetElementName() override { return u"Virtual Mixer"; }
    // 1: a mixer list below the device's "RESOURCE.MAX_MIXERS" (read now); 7, 100, 101: a selection; 102, 103: a
    // device and a selection; the rest as the framework.
    bool IsActionEnabled(int32_t ActionID, EC_ns::TVAQEditCtrlDragObject* DragObject = nullptr) override;
    // Column 0 the row's position from 1, every other the mixer's label.
    UnicodeString GetCellText(Bo_ns::IVAQEditObject* Row, int32_t Column) override;
    // A check box on every row while a remote controller is set and option 8 is on.
    int32_t GetCheckType(int32_t Row) override;
    // Ticked (2) when the remote's first selected object may be loaded to the row's mixer, else 0.
    int32_t GetCheckState(int32_t Row) override;
    // Runs the remote's 226 with this list's first selected mixer as "Provider" and "Value" = (State = 2); nothing
    // without remote or option 8.
    void OnCheckStateChanged(int32_t Row, int32_t State) override;
    // The device's mixer list (null without device).
    Bo_ns::IBOBaseVector* GetEditedVector() override;
    using TEditControllerPXBOBase::IsOwnObject;
    bool IsOwnObject(Bo_ns::IVAQEditObject* Object, Bo_ns::IVAQEditObject*& Own) override;

    IBaseDevice* GetDevice() const noexcept { return FDevice; }

protected:
    uint32_t GetOwnKind() override { return Kind; }
    // A mixer, one of its buses or a device gives the device's mixer list; anything else is refused.
    bool CheckContext(Bo_ns::IBlockObject*& Context) override;
    // The mixer list and its device; whether either changed.
    bool InitContext(EC_ns::TVAQEditControllerBase* Remote) override;
    // Add, Remove and the four talk-source actions; no separator, no clipboard actions.
    void RegisterActions() override;
    bool CanPaste() override { return false; }
    bool CanSelectObject(Bo_ns::IVAQEditObject* Object) override;
    // The device adds the mixer (its own undo step "Add VMixer") once its logic addresses are free; else the warning.
    bool CreateNewElement(Bo_ns::IBlockObject*& Element, EC_ns::TVAQEditCtrlDragObject* Parameters) override;

private:
    // Points the audio picker at the talk source of the first selected mixer.
    void OnTalkSourceExecute(Platform::TCustomAction* Sender);

    IBaseDevice* FDevice = nullptr;          // not owned
    Bo_ns::IBOBaseVector* FVector = nullptr; // the context, not owned
    EC_ns::IVAQAudioPickerFrame* FPicker = nullptr;
    std::array<EC_ns::IVAQAudioLinkField*, 4> FTalkFields{};
};

} // namespace Pxd_ns
