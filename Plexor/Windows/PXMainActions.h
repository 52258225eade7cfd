// The main window's commands as tables without a toolkit: its 56 actions, its main menu and its tool bar.
#pragma once

#include "Components/Controls/Core/Forms/MenuTable.h"
#include "Platform/CustomAction.h"
#include "Platform/UnicodeString.h"

#include <cstdint>
#include <vector>

namespace Plexor_ns {

// One action of the main window: its component name, category, caption, hint and shortcut code.
struct TPXMainActionDef {
    const char16_t* Name;
    const char16_t* Category;
    const char16_t* Caption;
    const char16_t* Hint;
    uint32_t ShortCut;
};

// The actions in the order of the action list, with the captions the start-up gives them.
const std::vector<TPXMainActionDef>& MainActionTable();

// Fills the list with the table's actions (enabled, visible, without handlers); the tag of each is its row.
void AddMainActions(Platform::TActionList& List);
// The action of the list with the component name; null.
Platform::TCustomAction* FindAction(const Platform::TActionList& List, const UnicodeString& Name);

// The main menu over the list's actions; items hidden at creation have Visible false.
std::vector<Vaqforms_ns::TVAQMenuItemDef> MainMenuTable(const Platform::TActionList& List);

// What the idle rules of the main window's actions look at, gathered once per pass.
struct TPXMenuState {
    // The project may not be changed or saved.
    bool Restricted = false;
    // The device of the application's selection: whether there is one, its kind, fitting state and "WizType".
    bool HasDevice = false;
    int32_t DeviceKind = 0;
    int32_t FittingState = 0;
    uint8_t WizType = 0;
    // The program's network-device dialog is there.
    bool NetDevices = false;
    // The windows of the commands that show them through the window registry.
    bool FittingWindow = false;
    bool PrintDialog = false;
    bool LogicForm = false;
};

// The idle rules: an action without handler is off; the project commands follow the restriction, the transfer over
// HTTP(S) also the selected device's complete hardware design and the network-device dialog; the commands on the
// selected device follow its kind and state; the id export is always on. Other actions keep their state.
void ApplyMenuRules(Platform::TActionList& List, const TPXMenuState& State);

// The about box's texts: the build time in UTC as "Mmm dd yyyy" and "hh:mm:ss" (seconds since 1970), and the
// revision: "Revision B" to "Revision Z" for 1 to 25, "Revision <n>" above, nothing for 0.
UnicodeString BuildDateText(int64_t Epoch);
UnicodeString BuildTimeText(int64_t Epoch);
UnicodeString RevisionText(uint32_t Revision);
// The program's build time: the source date the build was given, else the time it was configured.
int64_t ProgramBuildEpoch();

// What the logic-space compression of a device says: the base addresses moved, none, or an invalid one.
UnicodeString CompressResultText(int32_t Moved, const UnicodeString& Device);

// The undo command's caption: "Undo: " and the step's name, its '&' doubled so that none marks a mnemonic.
UnicodeString UndoCaption(const UnicodeString& StepName);

// One button of the tool bar: its name and action; an empty action name is a separator.
struct TPXToolButtonDef {
    const char16_t* Name;
    const char16_t* Action;
};
const std::vector<TPXToolButtonDef>& ToolBarTable();

} // namespace Plexor_ns
