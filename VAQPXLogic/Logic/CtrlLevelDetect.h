// TEditControllerLevelDetect: the list controller of a console's level detects, with the device's DSP entry of the
// loudness function that decides whether a level detect can take the loudness action.
#pragma once

#include "VAQDSPData/DSPFunctions.h"
#include "VAQPXLogic/PX/EditControllerPXBOBase.h"

namespace Pxd_ns {

class ILogic;
class IBaseDevice;

class TEditControllerLevelDetect : public TEditControllerPXBOBase {
public:
    static constexpr uint32_t Kind = 0x01120027;
    static constexpr uint32_t MsgNoLogicAddress = 0x21020025;
    static constexpr uint32_t MsgLimitReached = 0xa0020016;
    // The DSP function a level detect in loudness mode runs.
    static constexpr int32_t LoudnessFunction = 52;
    // The views' own actions on the selected level detects.
    static constexpr int32_t ActionLoudness = 100;
    static constexpr int32_t ActionSelected = 101;

    TEditControllerLevelDetect(EC_ns::IVAQEC_Container* Container, EC_ns::TVAQEditCtrlBaseInit* Init);
    ~TEditControllerLevelDetect() override;

    // `<type name> "<display name>", Level Detects`; "(no context) Level Detects" without logic container.
    UnicodeString GetTypeCaption() override;
    UnicodeString GetElementName() override { return u"Level Detect"; }
    // The common list shape, and 100: one level detect selected whose ID does not exceed the device's largest
    // number of loudness instances, of which fewer are in use; 101: a selection.
    bool IsActionEnabled(int32_t ActionID, EC_ns::TVAQEditCtrlDragObject* DragObject = nullptr) override;
    UnicodeString GetCellText(Bo_ns::IVAQEditObject* Row, int32_t Column) override;
    // The Add action's handler: a block of "RESOURCE.LEVEL_DETECT_PROVIDERID_COUNT" free logic addresses, then the
    // limit; else action 1.
    void OnAddExecute(Platform::TCustomAction* Sender);

    ILogic* GetLogic() const noexcept { return FLogic; }
    IBaseDevice* GetDevice() const noexcept { return FDevice; }
    uint32_t GetLimit() const noexcept { return FLimit; }
    // The device's entry of the loudness function (all 0 when the table has none).
    const Dspfunctions_ns::TDSPFunction& GetLoudnessFunction() const noexcept { return FFunction; }

protected:
    uint32_t GetOwnKind() override { return Kind; }
    // The vector, its logic container, the device, the limit "RESOURCE.MAX_LEVEL_DETECTS" (the ROUTER part's
    // resource where it has one) and the device's loudness entry; whether vector, container, device or limit changed.
    bool InitContext(EC_ns::TVAQEditControllerBase* Remote) override;
    void RegisterActions() override;
    bool CanPaste() override;
    // 100 and 101 are the views' to use: nobody handles them here.
    bool DoOnAction(int32_t ActionID, EC_ns::TVAQEditCtrlDragObject* Parameters, bool& Handled,
                    bool& UpdateView) override;

private:
    ILogic* FLogic = nullptr;
    Bo_ns::IBOBaseVector* FVector = nullptr;
    IBaseDevice* FDevice = nullptr;
    uint32_t FLimit = 0;
    Dspfunctions_ns::TDSPFunction FFunction;
};

} // namespace Pxd_ns
