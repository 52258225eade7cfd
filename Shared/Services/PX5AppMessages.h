// The program's window messages to and from the application window, with their names: what controllers, editors and
// windows send the application, and what the application dispatches to the windows registered for it.
#pragma once

#include "Platform/Messages.h"

#include <cstdint>

namespace Vaqapp {

// ---- Sent to the application window ----
// wParam 1: one discovery client more (the device list starts its cycle); 0: one fewer (it stops).
inline constexpr UINT VAQ_WM_PX5APP_DISCOVERY = WM_USER + 0x0C;
// wParam a TUID*: find the object and navigate to it; lParam not 0: the application frees the TUID.
inline constexpr UINT VAQ_WM_PX5APP_NAVIGATE_UID = WM_USER + 0x38;
// Picker links, sent (never posted): wParam the link field, lParam the edited id; the reset forms point an open
// picker at the field without showing it, the link forms also show it.
inline constexpr UINT VAQ_WM_RESET_LOGIC_PICKER = WM_USER + 0x67;
inline constexpr UINT VAQ_WM_LINK_LOGIC_PICKER = WM_USER + 0x68;
inline constexpr UINT VAQ_WM_RESET_AUDIO_PICKER = WM_USER + 0x71;
inline constexpr UINT VAQ_WM_LINK_AUDIO_PICKER = WM_USER + 0x72;
inline constexpr UINT VAQ_WM_RESET_POT_PICKER = WM_USER + 0x73;
inline constexpr UINT VAQ_WM_LINK_POT_PICKER = WM_USER + 0x74;
// wParam a TPX5UnlinkRecord* (sent, never posted), lParam the picker kind 1 audio, 2 logic, 3 pots.
inline constexpr UINT VAQ_WM_UNLINK_PICKER = WM_USER + 0x75;
// A controller announces itself to the application (wParam the IVAQEditController*) or leaves it.
inline constexpr UINT VAQ_WM_EC_ANNOUNCE = WM_USER + 0xCA;
inline constexpr UINT VAQ_WM_EC_WITHDRAW = WM_USER + 0xCB;
// wParam a controller, lParam the object to show in it.
inline constexpr UINT VAQ_WM_PX5APP_SHOW_OBJECT = WM_USER + 0xCD;
// Asked of the main window: wParam and lParam point to the two out values (objects).
inline constexpr UINT VAQ_WM_PX5MAIN_CURRENT_OBJECT = WM_USER + 0xCE;
// wParam action id, lParam action state, while a controller's action runs.
inline constexpr UINT VAQ_WM_EC_ACTION_STATE = WM_USER + 0xD4;
// wParam above 0xFFFF with lParam a text (sent, never posted): the busy indication starts, with a
// determinate progress when the low word is not 0; wParam 0 and lParam 0 end it.
inline constexpr UINT VAQ_WM_PX5APP_BUSY = WM_USER + 0x12D;
// Printout notices to the main window: wParam 1 before and 3 after a layout printout (the project-change bracket), 2
// asks for the unit painter's print flag (100 on, 101 off).
inline constexpr UINT VAQ_WM_PX5MAIN_PRINTOUT = WM_USER + 0x6F;
// wParam 1 begins a project change, 3 ends it; the answer of the begin is 50 (go on), 102 or 103.
inline constexpr UINT VAQ_WM_PX5APP_PROJECT_CHANGE_CTRL = WM_USER + 0x12F;

// ---- Dispatched to the windows registered for them ----
// wParam 5: the object in lParam and everything below it go away.
inline constexpr UINT VAQ_WM_EC_OBJECT_RELEASE = WM_USER + 0x34;
// wParam the controller, lParam the block object of its first selected object.
inline constexpr UINT VAQ_WM_EC_NAVIGATE = WM_USER + 0x36;
// wParam 2 hibernate, 6 wake up.
inline constexpr UINT VAQ_WM_PX5APP_HIBERNATE = WM_USER + 0x76;
// wParam the controller whose data changed.
inline constexpr UINT VAQ_WM_EC_DATA_CHANGED = WM_USER + 0xD1;
// wParam the controller, lParam the action parameters, after an undo-recorded action.
inline constexpr UINT VAQ_WM_EC_ACTION_DONE = WM_USER + 0x12E;
// wParam the code of the key-function catalogue's notifier.
inline constexpr UINT VAQ_WM_PX5APP_KEYFUNCTIONS = WM_USER + 0x130;
// wParam 1 key editing started, 2 stopped; lParam the key controller.
inline constexpr UINT VAQ_WM_PX5APP_KEY_EC_EDIT_EVENT = WM_USER + 0x131;
// Asks the windows registered for it to create a window (wParam which).
inline constexpr UINT VAQ_WM_PX5APP_CREATE_WINDOW = WM_USER + 0x13B;
// wParam the device list: discovery reported a change.
inline constexpr UINT VAQ_WM_PX5APP_DEVICES_CHANGED = WM_USER + 0x13F;
// wParam the whole percentage of a picker's background build (posted to the picker's own window).
inline constexpr UINT VAQ_WM_TREE_PROGRESS = WM_USER + 0x14D;
// wParam points to a record of three integers about the hardware fitting.
inline constexpr UINT VAQ_WM_PX5APP_FITTING_NOTIFY = WM_USER + 0x190;

// The ids the application registers for dispatching when it starts.
inline constexpr UINT PX5AppDispatchedMessages[] = {
    VAQ_WM_EC_OBJECT_RELEASE,     VAQ_WM_EC_NAVIGATE,
    VAQ_WM_PX5APP_HIBERNATE,      VAQ_WM_EC_DATA_CHANGED,
    VAQ_WM_EC_ACTION_DONE,        VAQ_WM_PX5APP_PROJECT_CHANGE_CTRL,
    VAQ_WM_PX5APP_KEYFUNCTIONS,   VAQ_WM_PX5APP_KEY_EC_EDIT_EVENT,
    VAQ_WM_PX5APP_CREATE_WINDOW,  VAQ_WM_PX5APP_DEVICES_CHANGED,
    VAQ_WM_PX5APP_FITTING_NOTIFY,
};

// The record of VAQ_WM_UNLINK_PICKER: the target going away (a controller or a control) and the link field of it
// that the picker is to forget.
struct TPX5UnlinkRecord {
    void* Target = nullptr;
    void* LinkField = nullptr;
};

// Answers of the project-change begin.
inline constexpr LRESULT ProjectChangeGoOn = 50;

} // namespace Vaqapp
