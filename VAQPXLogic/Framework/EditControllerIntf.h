// The edit-controller interfaces and their shared values: edit modes, action states, update reasons, framework
// action ids, the controllers' window messages, slaves, containers, the factory, visualizers and view controls.
#pragma once

#include "Platform/Messages.h"
#include "Platform/UnicodeString.h"
#include "VAQData/Core/VAQClassID.h"

#include <cstdint>

namespace Bo_ns {
class IBlockObject;
class IVAQEditObject;
class TObjectsList;
} // namespace Bo_ns

namespace Pxd_ns {
class ILogicID;
} // namespace Pxd_ns

namespace EC_ns {

// ---- Edit modes ----
enum TEditMode : int8_t {
    cmUnknown = -1,
    cmEdit = 0,
    cmOff = 1,
    cmRestore = 2,
    cmHibernate = 3,
    cmSleep = 4,
    cmWakeUp = 5,
};
// "unknown" for -1, the mode's name for 0 to 5, "INVALID" for any other value.
const char16_t* EditModeName(int Mode) noexcept;

// ---- Action states, announced while an action runs, in this order ----
enum TEditActionState : uint8_t {
    eatInvalid = 0,
    eatActionBegin = 1,
    eatActionEnter = 2,
    eatActionSucceded = 3,
    eatActionNotHandled = 4,
    eatActionFailed = 5,
    eatActionDone = 6,
    eatActionStopped = 7,
};

// ---- Update reasons: the bits a slave asks for and the reason of OnUpdate ----
enum TSlaveUpdateReason : uint32_t {
    surComplete = 0,
    surContext = 0x1,
    surSelection = 0x2,
    surGUIUpdate = 0x4,
    surContextFMS = 0x8,
    surExecActions = 0x10,   // the slave takes actions its master leaves unhandled
    surModeChangeFMM = 0x20, // the slave follows its master's edit mode
    surBeginAction = 0x40,
    surStopedAction = 0x80,
    surDoneAction = 0x100,
    surDoDragOver = 0x200, // the slave handles drops on its master's view
    surGUIUpdateBE = 0x400,
};
// The reason's name; "<UNKNOWN UpdtReason>" for any other value.
const char16_t* UpdateReasonName(uint32_t Reason) noexcept;

// ---- Action ids of the framework (controllers use ids from 100 up) ----
enum TECActionID : uint16_t {
    ecaAdd = 1,
    ecaInsert = 2,
    ecaCopy = 3,
    ecaPaste = 4,
    ecaCut = 5,
    ecaReplace = 6,
    ecaDelete = 7,
    ecaRename = 8,
    ecaDelKey = 50,        // the Delete key runs action 7
    ecaEscKey = 51,        // the Escape key clears a selection
    ecaMultiSelect = 52,   // a click adds to the selection; a drag carries all selected rows
    ecaMoveByDrag = 53,    // own drags move the dragged rows
    ecaDragOut = 54,       // rows may be dragged out of the view
    ecaAcceptForeign = 55, // drags of other controllers are accepted
    ecaSortAscending = 56,
    ecaSortDescending = 57,
    ecaSetProperty = 58,
    ecaPropertyAction = 59,
    ecaSetAuthGroup = 201,
    ecaSetLoadable = 226,
};
// Action ids form sets of this size; larger ids are refused.
inline constexpr int ECActionSetSize = 256;

// ---- Window messages ----
inline constexpr UINT VAQ_WM_EC_OBJECT_RELEASE = WM_USER + 0x34; // wParam 5: lParam (IBlockObject*) goes away
inline constexpr UINT VAQ_WM_NAVIGATE_OBJECT = WM_USER + 0x36;   // wParam controller, lParam block object
inline constexpr UINT VAQ_WM_EC_REFRESH = WM_USER + 0xC8;        // refresh the views
inline constexpr UINT VAQ_WM_EC_ANNOUNCE = WM_USER + 0xCA;       // a controller without container was made
inline constexpr UINT VAQ_WM_EC_WITHDRAW = WM_USER + 0xCB;       // a controller leaves the application
inline constexpr UINT VAQ_WM_EC_UPDATE_LIST = WM_USER + 0xCF;    // refill the rows
inline constexpr UINT VAQ_WM_EC_CHECK_CLICK = WM_USER + 0xD0;    // wParam row, lParam new check state
inline constexpr UINT VAQ_WM_EC_DATA_CHANGED = WM_USER + 0xD1;   // wParam controller
inline constexpr UINT VAQ_WM_EC_REPORT_CHANGES = WM_USER + 0xD2; // wParam != 0 sets state 14, 0 clears it
inline constexpr UINT VAQ_WM_EC_UPDATE_CONTEXT = WM_USER + 0xD3; // take the context again
inline constexpr UINT VAQ_WM_EC_ACTION_STATE = WM_USER + 0xD4;   // wParam action id, lParam state
inline constexpr UINT VAQ_WM_EC_ACTION_DONE = WM_USER + 0x12E;   // wParam controller, lParam parameters
// wParam of VAQ_WM_EC_OBJECT_RELEASE that announces an object going away.
inline constexpr WPARAM ECObjectReleaseCode = 5;

class IVAQEditController;
class IVAQEC_Container;
class TVAQEditCtrlBaseInit;
class TVAQEditCtrlDragObject;

// A slave of a controller: a view, an editor container or another controller.
class IVAQEditControllerSlave {
public:
    // The update reasons the slave wants (surExecActions, surModeChangeFMM, surDoDragOver ...).
    virtual uint32_t GetSlaveFlags() = 0;
    virtual void OnUpdate(IVAQEditController* Master, uint32_t Reason) = 0;
    // The master goes away: forget it.
    virtual void ReleaseMaster(IVAQEditController* Master) = 0;

protected:
    ~IVAQEditControllerSlave() = default;
};

// What other parts of the program see of a controller.
class IVAQEditController {
public:
    virtual uint32_t GetKind() = 0;
    virtual UnicodeString GetName() = 0;
    virtual UnicodeString GetCaption() = 0;
    virtual int8_t GetEditMode() = 0;
    virtual bool SetEditMode(int8_t Mode) = 0;
    virtual bool ExecuteAction(int32_t ActionID, TVAQEditCtrlDragObject* Parameters) = 0;
    virtual bool IsActionEnabled(int32_t ActionID, TVAQEditCtrlDragObject* DragObject = nullptr) = 0;
    virtual Bo_ns::TObjectsList& GetSelectedList() = 0;
    virtual Bo_ns::IBlockObject* GetContext() = 0;
    virtual bool AddSlave(IVAQEditControllerSlave* Slave) = 0;
    virtual bool RemoveSlave(IVAQEditControllerSlave* Slave) = 0;
    // An additional interface by id, or null.
    virtual void* GetInterface(const Bo_ns::TVAQClassID& InterfaceID) = 0;
    virtual ~IVAQEditController() = default;
};

// A container of controllers (a frame's or a window's); the factory registers and withdraws controllers here.
class IVAQEC_Container {
public:
    virtual void RegisterController(IVAQEditController* Controller) = 0;
    // Takes the controller out: false when it was not registered.
    virtual bool ForgetController(IVAQEditController* Controller) = 0;
    // For the controller, or for all when null, that is announced to the application: withdraws it.
    virtual void AnnounceRemoval(IVAQEditController* Controller) = 0;
    virtual void RemoveAllControllers() = 0;
    // Called after the owning frame is built and before it goes away.
    virtual void Start() = 0;
    virtual void Stop() = 0;
    virtual ~IVAQEC_Container() = default;
};

// A view control that a visualizer can wrap; the window layer derives its controls' wrappers from it.
class TVAQViewControl {
public:
    virtual ~TVAQViewControl() = default;
};

// What a controller asks of the visualizer that binds it to its view.
class IVisualizer {
public:
    virtual void BeginUpdateView() = 0;
    virtual void EndUpdateView() = 0;
    virtual void UpdateView() = 0;
    virtual void DetachController() = 0;
    virtual TVAQViewControl* GetViewControl() = 0;
    virtual ~IVisualizer() = default;
};

// The text interface of a controller that a rich-edit visualizer reads and writes.
class IVAQEC_Text {
public:
    // {0BAA7C3E-CF56-4A11-A30E-B9A751628A0B}
    static constexpr Bo_ns::TVAQClassID InterfaceID = {
        0x0BAA7C3E, 0xCF56, 0x4A11, {0xA3, 0x0E, 0xB9, 0xA7, 0x51, 0x62, 0x8A, 0x0B}};
    virtual UnicodeString GetText(int32_t Index) = 0;
    // Whether the text counts as modified.
    virtual bool SetText(const UnicodeString& Text, int32_t Index) = 0;
    virtual ~IVAQEC_Text() = default;
};

// The drop target of the logic sources tree: the logic id the controller wants a source for.
class IVAQLogicTreeDest {
public:
    // {28F98E58-5CD6-433E-90F4-ED40B37A1BC5}
    static constexpr Bo_ns::TVAQClassID InterfaceID = {
        0x28F98E58, 0x5CD6, 0x433E, {0x90, 0xF4, 0xED, 0x40, 0xB3, 0x7A, 0x1B, 0xC5}};
    // The destination's logic id, or null.
    virtual Pxd_ns::ILogicID* GetLogicIDDest() = 0;
    virtual ~IVAQLogicTreeDest() = default;
};

} // namespace EC_ns
