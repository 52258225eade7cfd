// TEditControllerOverrides: the limit overrides of a device (the values that replace constants of the hardware
// description for this device), at most 100.
#pragma once

#include "VAQPXLogic/PX/EditControllerPXBOBase.h"

namespace Pxd_ns {

class IBaseDevice;

class TEditControllerOverrides : public TEditControllerPXBOBase {
public:
    static constexpr uint32_t Kind = 0x01120085;
    // The most overrides a device keeps.
    static constexpr uint32_t MaxOverrides = 100;
    // The base value of a constant the device does not have.
    static constexpr int32_t NoValue = 0x7FFFFFFA;

    TEditControllerOverrides(EC_ns::IVAQEC_Container* Container, EC_ns::TVAQEditCtrlBaseInit* Init);
    ~TEditControllerOverrides() override;

    UnicodeString GetTypeCaption() override { return u"Overrides"; }
    UnicodeString GetElementName() override { return u"Override Value"; }
    // 1 below 100 overrides; 7 with a selection; 50, 52, 53, 54; every other id the framework's (no cut, copy or
    // paste).
    bool IsActionEnabled(int32_t ActionID, EC_ns::TVAQEditCtrlDragObject* DragObject = nullptr) override;
    // 0 the position from 1, 1 "Label", 2 "BaseValue" ("(unknown)" for the no-value marker), 3 "Value".
    UnicodeString GetCellText(Bo_ns::IVAQEditObject* Row, int32_t Column) override;
    IBaseDevice* GetDevice() const noexcept { return FDevice; }

protected:
    uint32_t GetOwnKind() override { return Kind; }
    // The override list and its device; whether the device changed (nothing when the list did not).
    bool InitContext(EC_ns::TVAQEditControllerBase* Remote) override;
    // Add, Remove and the separator, with the framework's handlers.
    void RegisterActions() override;

private:
    Bo_ns::IBOBaseVector* FVector = nullptr; // not owned
    IBaseDevice* FDevice = nullptr;          // not owned
};

} // namespace Pxd_ns
