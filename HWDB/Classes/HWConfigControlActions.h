// Configuration control actions of a data set: THWConfigControlActions (the list), THWConfigControlAction (one action,
// keyed by its link name) and THWConfigControlActionBehavior (one behaviour).
#pragma once

#include "HWDB/Core/HWConfigControlActionIntf.h"
#include "HWDB/Core/HWInfoObject.h"
#include "VAQData/Values/BVarString2.h"

namespace Platform {
class TComponent;
class TXmlNode;
} // namespace Platform

namespace Hwinfo_ns {

// The class id of the elements (THWConfigControlAction).
inline constexpr TVAQClassID THWConfigControlActionClassID{
    0x65B2B560, 0xECE3, 0x4EC2, {0xB0, 0x4E, 0xFD, 0x48, 0xD6, 0xC0, 0x71, 0x70}};
// The class id of an action's behaviours (THWConfigControlActionBehavior).
inline constexpr TVAQClassID THWConfigControlActionBehaviorClassID{
    0x3832BFA6, 0x448B, 0x4709, {0x93, 0x58, 0x55, 0x0B, 0xDB, 0xE5, 0xBA, 0x51}};

// The key of a link name: the CRC-32 of the UTF-16LE code units of the upper-cased name. Leading
// '$' characters are kept.
uint32_t ConfigActionKey(const UnicodeString& LinkName);

// Evaluates an expression of a behaviour against a context (the expression evaluator of the
// hardware definitions unless a test puts another in place; null restores it).
using THWActionEvaluator = int32_t (*)(IVAQClass* Context, const UnicodeString& Expression);
void SetConfigActionEvaluatorForTesting(THWActionEvaluator Evaluator) noexcept;

// One behaviour: for an event, a condition, an action statement and a data source, all three
// stored upper-cased. It streams "FEventType", "FConditionStr", "FActionStatement" and
// "FDataSourceStr" inside "Values".
class THWConfigControlActionBehavior : public THWInfo {
public:
    static constexpr TVAQClassID ClassID = THWConfigControlActionBehaviorClassID;

    explicit THWConfigControlActionBehavior(IBlockObject* Parent);

    // "ConfigControlActionBehavior" followed by the id in decimal.
    UnicodeString GetDisplayName() override;
    int16_t DoIOObject(TBlockFilter* Filter) override;

    uint8_t GetEventType() const noexcept { return static_cast<uint8_t>(FEventType); }
    UnicodeString GetCondition() { return FCondition.GetText(); }
    UnicodeString GetActionStatement() { return FActionStatement.GetText(); }
    UnicodeString GetDataSource() { return FDataSource.GetText(); }
    // Takes the event type and the three texts upper-cased.
    void Set(uint32_t EventType, const UnicodeString& Condition, const UnicodeString& Statement,
             const UnicodeString& DataSource);

private:
    uint32_t FEventType = 0;
    Bo_ns::TBVarString2 FCondition;
    Bo_ns::TBVarString2 FActionStatement;
    Bo_ns::TBVarString2 FDataSource;
};

// One action: its link name, its behaviours in definition order, and while an editor control is
// linked to it, that control and the object the control edits (neither owned nor streamed).
// Its block id is the key of its link name.
class THWConfigControlAction : public THWInfo, public IHWConfigControlAction {
public:
    static constexpr TVAQClassID ClassID = THWConfigControlActionClassID;

    explicit THWConfigControlAction(IBlockObject* Parent);
    ~THWConfigControlAction() override;

    // "ConfigAction with %s" with the link name.
    UnicodeString GetDisplayName() override;
    // The name of the hash is read as a published property of the linked control: kind 4 with its
    // value (-1 when the control lacks it or no control is linked).
    TKindedValue GetDefineByHash2(const uint32_t& Hash) override;
    // "FActionLinkName" inside "Values", then, unless the flags hold 0x800, "&CCABs" (id 2).
    int16_t DoIOObject(TBlockFilter* Filter) override;
    // The qualified name, so that the unique name keeps the namespace.
    UnicodeString GetClassName() override { return GetTypeName(); }
    UnicodeString GetTypeName() { return u"Hwinfo_ns::THWConfigControlAction"; }

    // IHWConfigControlAction
    bool FireEvent(uint8_t EventType) override;
    bool FindBehaviour(uint8_t EventType, int32_t& Position) override;
    bool DoAction(int32_t Position) override;
    void SetContext(IVAQClass* Context) override { FContext = Context; }
    IVAQClass* GetContext() override { return FContext; }
    void SetActionLinkName(const UnicodeString& Name) override { FActionLinkName.SetText(Name); }
    UnicodeString GetActionLinkName() override { return FActionLinkName.GetText(); }
    void FillControl(IVAQConfigurableControl* Control) override;
    void SetControl(IVAQConfigurableControl* Control) override;
    void ReleaseControl() override;
    IVAQConfigurableControl* GetControl() override { return FControl; }
    int32_t ListDataSource(const UnicodeString& DataSource, TObjectsList* List) override;
    int32_t ListDataSourceForEvent(uint8_t EventType, TObjectsList* List, IVAQClass* Context) override;
    UnicodeString GetDataSource() override;
    int32_t SetControlProperty(const UnicodeString& Name, const int32_t* Value) override;
    IHWInfo* GetHWInfo() override { return this; }

    // Appends a behaviour (no id of its own).
    THWConfigControlActionBehavior* AppendBehaviour(uint32_t EventType, const UnicodeString& Condition,
                                                    const UnicodeString& Statement, const UnicodeString& DataSource);
    THWDBObjectVector* GetBehaviours() noexcept { return FBehaviours; }
    // A published property of the linked control's component read as a number: the integer, or
    // an enumeration's value name looked up as a define; -1 for no control, no such property or
    // another kind.
    int32_t GetControlProperty(const UnicodeString& Name);

    // The expression as evaluated: each "$CONTROL" loses the 8 characters after its '$' (fewer at
    // the end of the text). True when it held one, so that the action is the context.
    static bool ReduceControlReferences(UnicodeString& Expression);

private:
    // The behaviour at the position, or null.
    THWConfigControlActionBehavior* BehaviourAt(int32_t Position);
    // Reduces the expression and evaluates it against the context or, with "$CONTROL", the action.
    int32_t EvaluateReduced(const UnicodeString& Expression);
    Platform::TComponent* ControlComponent();

    IVAQConfigurableControl* FControl = nullptr;
    IVAQClass* FContext = nullptr;
    Bo_ns::TBVarString2 FActionLinkName;
    THWDBObjectVector* FBehaviours;
};

// What the list of actions offers besides its vector side.
class IHWConfigControlActions {
public:
    virtual Bo_ns::IBaseObjectVector* GetBaseObjectVector() = 0;
    virtual Bo_ns::IBaseObjectVector* GetBaseObjectVector2() = 0;
    // Finds or creates the action of the link name and appends one behaviour to it.
    virtual IHWConfigControlAction* AddAction(const UnicodeString& LinkName, const UnicodeString& EventName,
                                              const UnicodeString& Condition, const UnicodeString& Statement,
                                              const UnicodeString& DataSource) = 0;
    virtual IHWConfigControlAction* FindAction(const UnicodeString& LinkName) = 0;
    virtual bool HasAction(const UnicodeString& LinkName) = 0;

protected:
    ~IHWConfigControlActions() = default;
};

// The configuration control actions of a data set, keyed by the key of their link names.
class THWConfigControlActions : public THWDBObjectVector, public IHWConfigControlActions {
public:
    THWConfigControlActions(IBlockObject* Parent, uint32_t ID, const char16_t* Name, uint16_t BlockFlags = 0)
        : THWDBObjectVector(&THWConfigControlActionClassID, Parent, ID, Name, BlockFlags) {}

    Bo_ns::IBaseObjectVector* GetBaseObjectVector() override { return this; }
    Bo_ns::IBaseObjectVector* GetBaseObjectVector2() override { return this; }
    // The event type is the low 8 bits of the define "ConfigActionEvent.<event name>" of the data
    // set (0 without one); the link text passed in replaces the action's stored one.
    IHWConfigControlAction* AddAction(const UnicodeString& LinkName, const UnicodeString& EventName,
                                      const UnicodeString& Condition, const UnicodeString& Statement,
                                      const UnicodeString& DataSource) override;
    IHWConfigControlAction* FindAction(const UnicodeString& LinkName) override;
    bool HasAction(const UnicodeString& LinkName) override { return FindAction(LinkName) != nullptr; }
    // A CONFIGACTION element: its texts "link", "event", "condition", "datasource" and "action";
    // the link without leading '$' and upper-cased, the condition upper-cased ("1" when empty), an
    // event given as "/" (2147483642) read as "0". Logged with "OK" or "FAILED".
    IHWConfigControlAction* AddAction(const Platform::TXmlNode& Node);

    // Links the control to the action of its link name and gives the action the context; false
    // (logged) when there is no such action.
    bool LinkControl(IVAQConfigurableControl* Control, IVAQClass* Context);
    // ListDataSourceForEvent of the action of the link name (with a null context the action's
    // own); 1 when the action exists, else 0.
    int32_t ListDataSourceOf(const UnicodeString& LinkName, uint8_t EventType, TObjectsList* List, IVAQClass* Context);
};

} // namespace Hwinfo_ns
