// TEditControllerSelLogic: the list controller of a console's selector logics, whose left and right sources are
// picked in the audio picker frame of the hosting view.
#pragma once

#include "VAQPXLogic/PX/EditControllerPXBOBase.h"

namespace EC_ns {
class IVAQAudioPickerFrame;
class IVAQAudioLinkField;
} // namespace EC_ns

namespace Pxd_ns {

class ILogic;
class IBaseDevice;

class TEditControllerSelLogic : public TEditControllerPXBOBase {
public:
    static constexpr uint32_t Kind = 0x0112002B;
    static constexpr uint32_t MsgNoLogicAddress = 0x21020025;
    static constexpr uint32_t MsgLimitReached = 0xa0020036;
    static constexpr uint32_t MsgNoSelectors = 0xa0020037;
    // Pick the left and the right source of the first selected selector logic.
    static constexpr int32_t ActionLeftSource = 100;
    static constexpr int32_t ActionRightSource = 101;

    // A selector-logic init object gives the audio picker frame and the left and right link fields; without one the
    // source actions do nothing.
    TEditControllerSelLogic(EC_ns::IVAQEC_Container* Container, EC_ns::TVAQEditCtrlBaseInit* Init);
    ~TEditControllerSelLogic() override;

    // `<type name> "<display name>", Selector Logics`; "(no context) Selector Logics" without logic container.
    UnicodeString GetTypeCaption() override;
    UnicodeString GetElementName() override { return u"Selector Logic"; }
    // The common list shape, and 100, 101: a vector and a selection.
    bool IsActionEnabled(int32_t ActionID, EC_ns::TVAQEditCtrlDragObject* DragObject = nullptr) override;
    UnicodeString GetCellText(Bo_ns::IVAQEditObject* Row, int32_t Column) override;
    // The Add action's handler: a free logic address, then selectors on the device, then the limit; else action 1.
    void OnAddExecute(Platform::TCustomAction* Sender);
    // The source actions' handler: the picker is pointed at the first selected selector logic's "Left" (100) or
    // "Right" (101) with its link field, and shown.
    void OnSourceExecute(Platform::TCustomAction* Sender);
    void PickSource(int32_t ActionID);

    ILogic* GetLogic() const noexcept { return FLogic; }
    IBaseDevice* GetDevice() const noexcept { return FDevice; }
    uint32_t GetLimit() const noexcept { return FLimit; }

protected:
    uint32_t GetOwnKind() override { return Kind; }
    // A selector logic offered as context is replaced by the vector that holds it.
    bool CheckContext(Bo_ns::IBlockObject*& Context) override;
    // The vector, its logic container, the device and the limit "RESOURCE.MAX_SELECTOR_LOGICS"; whether any changed.
    bool InitContext(EC_ns::TVAQEditControllerBase* Remote) override;
    void DoInitOptions() override;
    // The standard edit actions, then 100 "ECA_SOURCE_LSEL" and 101 "ECA_SOURCE_RSEL".
    void RegisterActions() override;
    bool CanPaste() override;

private:
    ILogic* FLogic = nullptr;
    Bo_ns::IBOBaseVector* FVector = nullptr;
    IBaseDevice* FDevice = nullptr;
    uint32_t FLimit = 0;
    EC_ns::IVAQAudioPickerFrame* FPicker = nullptr; // none of the three owned
    EC_ns::IVAQAudioLinkField* FLeft = nullptr;
    EC_ns::IVAQAudioLinkField* FRight = nullptr;
};

} // namespace Pxd_ns
