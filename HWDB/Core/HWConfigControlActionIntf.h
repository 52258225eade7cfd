// The interfaces between editor controls and the configuration control actions of the hardware definitions:
// IHWConfigControlAction and IVAQConfigurableControl.
#pragma once

#include "HWDB/Core/HWInfoIntf.h"
#include "Platform/UnicodeString.h"

#include <cstdint>

namespace Bo_ns {
class IVAQClass;
class TObjectsList;
} // namespace Bo_ns

namespace Platform {
class TComponent;
} // namespace Platform

class IVAQConfigurableControl;

// Event types that the editor controls raise.
enum : uint8_t {
    ccaEventClick = 1,  // the user clicked the control
    ccaEventChange = 2, // the control's value changed
    ccaEventSelect = 3, // raised by nothing
    ccaEventInit = 4,   // the control asks for its list entries
};

// One configuration control action (the expression evaluator reaches an action through its value
// setter and its record): the behaviours that the hardware definitions attach to a link
// name, run against the object an editor control edits (its context) or, for expressions that
// name "$CONTROL", against the published properties of the linked control.
class IHWConfigControlAction {
public:
    // Runs the statement of the first behaviour of the event whose condition is 1; false when
    // there is none, otherwise DoAction's answer.
    virtual bool FireEvent(uint8_t EventType) = 0;
    // The position of the first behaviour of the event whose condition evaluates to exactly 1;
    // false (Position untouched) when there is none.
    virtual bool FindBehaviour(uint8_t EventType, int32_t& Position) = 0;
    // Evaluates the statement of the behaviour at the position: true when the result is not 0.
    virtual bool DoAction(int32_t Position) = 0;
    virtual void SetContext(Bo_ns::IVAQClass* Context) = 0;
    virtual Bo_ns::IVAQClass* GetContext() = 0;
    virtual void SetActionLinkName(const UnicodeString& Name) = 0;
    virtual UnicodeString GetActionLinkName() = 0;
    // Gives the control the entries of the action's list data source and raises event 4.
    virtual void FillControl(IVAQConfigurableControl* Control) = 0;
    virtual void SetControl(IVAQConfigurableControl* Control) = 0;
    virtual void ReleaseControl() = 0;
    virtual IVAQConfigurableControl* GetControl() = 0;
    // Fills the list with (id, label) entries of a data source; answers their count.
    virtual int32_t ListDataSource(const UnicodeString& DataSource, Bo_ns::TObjectsList* List) = 0;
    // ListDataSource of the first behaviour of the event with a data source whose condition holds
    // for the context; 0 and the list untouched when there is none.
    virtual int32_t ListDataSourceForEvent(uint8_t EventType, Bo_ns::TObjectsList* List, Bo_ns::IVAQClass* Context) = 0;
    // The data source of the first event-4 behaviour whose condition holds, or the empty text.
    virtual UnicodeString GetDataSource() = 0;
    // Writes a published property of the linked control (the name without leading '$' and without
    // anything up to its last '.'). Answers 1.
    virtual int32_t SetControlProperty(const UnicodeString& Name, const int32_t* Value) = 0;
    virtual Hwinfo_ns::IHWInfo* GetHWInfo() = 0;

protected:
    ~IHWConfigControlAction() = default;
};

// An editor control (check box, combo box, edit field, integer control, a frame or a key) that a
// configuration control action can be linked to.
class IVAQConfigurableControl {
public:
    virtual void SetConfigAction(IHWConfigControlAction* Action) = 0;
    // Calls the stored action's ReleaseControl, then forgets the action.
    virtual void ReleaseConfigAction() = 0;
    // Calls the stored action's FillControl with the control itself.
    virtual void RefreshFromAction() = 0;
    // Takes the (id, name) entries of a list data source; the control copies what it keeps.
    virtual void SetActionItems(Bo_ns::TObjectsList* Items) = 0;
    // The control's component (its Name and published properties), or null.
    virtual Platform::TComponent* GetControlObject() = 0;
    virtual void SetActionLinkName(const UnicodeString& Name) = 0;
    virtual UnicodeString GetActionLinkName() = 0;
    virtual void SetActionProperty(const UnicodeString& Name) = 0;
    virtual UnicodeString GetActionProperty() = 0;
    virtual int32_t GetControlValue() = 0;
    virtual void SetControlValue(int32_t Value) = 0;

protected:
    ~IVAQConfigurableControl() = default;
};
