// TCtrlPXProjectTree: the controller of the project tree: the project and its devices as rows, the selection that
// follows the application's navigation, and the actions that add, duplicate, clone and remove devices.
#pragma once

#include "VAQPXLogic/PX/EditControllerPXBOBase.h"

#include <functional>

namespace Pxd_ns {

class IBaseDevice;
class IPXProject;

inline constexpr uint32_t CtrlPXProjectTreeKind = 0x01120065;

// The controller's actions.
enum : int32_t {
    ecaProjectTreeDeleteDevice = 7,
    ecaAddDummyDevice = 100,
    ecaAddNAConfig = 103,
    ecaCopyDevice = 107,
    ecaAddCloneDevice = 108,
    ecaAddNFConfig = 110,
    ecaAddNJConfig = 111,
    ecaAddKC3Device = 112,
    ecaAddKB3Device = 113,
    ecaAddNBConfig = 114,
    ecaAddKA3Device = 115,
    ecaAddNA2WizConfig = 116,
    ecaAddNB2WizConfig = 117,
    ecaAdd8338Device = 118,
};

class TCtrlPXProjectTree : public TEditControllerPXBOBase {
public:
    // Makes a device of the kind in the active project; the project manager's NewDevice unless a test sets one.
    using TDeviceMaker = std::function<IBaseDevice*(int32_t Kind)>;

    TCtrlPXProjectTree(EC_ns::IVAQEC_Container* Container, EC_ns::TVAQEditCtrlBaseInit* Init);

    // The device kind an add action makes; -1 for other actions.
    static int32_t DeviceKindOf(int32_t ActionID);
    void SetDeviceMaker(TDeviceMaker Maker) { FMaker = std::move(Maker); }

    // 7 needs a selected device; the adds need room below the project's device limit ("MAX_PROJECT_DEVS", 0: none),
    // the base and wizard configurations also fewer than 70 consoles; duplicate and clone need a selected console.
    bool IsActionEnabled(int32_t ActionID, EC_ns::TVAQEditCtrlDragObject* DragObject = nullptr) override;
    UnicodeString GetActionTypeName(int32_t ActionID) override;
    UnicodeString GetCellText(Bo_ns::IVAQEditObject* Row, int32_t Column) override;
    // Selects the row of the object's device (the project's row for an object outside every device); whether a row
    // was selected.
    bool SelectObjectOf(Bo_ns::IBlockObject* Object, bool Notify = true);
    // The device selected, or the first device above the selected object; null.
    IBaseDevice* GetSelectedDevice();
    // The devices of the context's project, in its order, and how many of them are consoles.
    std::vector<IBaseDevice*> GetDevices();
    int32_t GetDeviceLimit();

protected:
    uint32_t GetOwnKind() override { return CtrlPXProjectTreeKind; }
    void RegisterActions() override;
    void FillObjectList(Bo_ns::TObjectsList& List, const Bo_ns::TListObject* Parent, uint16_t Level) override;
    bool HasChildren(const Bo_ns::TListObject& Row) override;
    bool FillsNestedLists() override { return true; }
    bool DoOnAction(int32_t ActionID, EC_ns::TVAQEditCtrlDragObject* Parameters, bool& Handled,
                    bool& UpdateView) override;

private:
    IPXProject* Project();
    bool DeleteSelectedDevice(EC_ns::TVAQEditCtrlDragObject* Parameters);
    bool CloneDevices(EC_ns::TVAQEditCtrlDragObject* Parameters);
    void ListAndSelect(IBaseDevice* Device);

    TDeviceMaker FMaker;
};

} // namespace Pxd_ns
