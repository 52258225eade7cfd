// TScriptLUA: the Lua script object of a console's logic, with its triggers (TLUAScriptTrigger), kept in step with the
// table "trigger" in the script text.
#pragma once

#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Base/PXObjectVec.h"
#include "VAQPXData/Intf/LogicIntf.h"

#include <cstdint>

namespace Pxd_ns {

class TLogicID;
struct TLUATriggerRecord;

// The list of a script's triggers; it has no class of its own.
using TLUAScriptTriggers = TPXObjectVec;

// "Options" (bit 0 "Enabled"), "Script" (the text, at most 32,767 characters), "ScriptTmp" and
// "ErrorMsg" (the message of the last parse), streamed in "Values". The trigger list (child 2,
// elements "trigger") is written only into XML, as "&Triggers.AsBO()"; every form rebuilds it from
// the script by ParseTriggers, nothing when read.
//
// ParseTriggers runs the script (ParseTimeoutMs) and replaces the list, as one undo step; a
// generate during a parse is refused and a parse during a generate answers false. GenerateTriggers
// rewrites the table constructor after the script's assignment "trigger =" from the list; it refuses
// (script unchanged, false, logged) when a function is no Lua name, the assignment has no table or
// the result would not fit into "Script".
class TScriptLUA : public IScriptLUA, public TPXObject {
public:
    static constexpr const char* ClassName = "Pxd_ns::TScriptLUA";
    static constexpr uint32_t TriggersID = 2;
    static constexpr uint32_t DefaultParseTimeoutMs = 1000;
    static constexpr const char16_t* DefaultScript = u"-- type your script here:\n";

    TScriptLUA(Bo_ns::IBlockObject* Parent, uint32_t ID);
    ~TScriptLUA() override;
    static Bo_ns::IVAQClass* Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo);

    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override;
    bool IsTaggableClass() override { return false; }
    UnicodeString GetLabel() override { return u"VAQ Script"; }
    bool ListSearchProps(Bo_ns::TObjectsList& List) override;

    // ---- IScriptLUA
    IPXObject* AsPXObject() override { return this; }
    bool ParseTriggers() override;
    bool GenerateTriggers() override;
    Bo_ns::IVAQEditObject* GetTriggersEditObject() override { return FTriggers.GetEditObject(); }

    UnicodeString GetScript();
    void SetScript(const UnicodeString& Text);
    TLUAScriptTriggers& Triggers() noexcept { return FTriggers; }

    // Fills the list from the script; false with the status text when the run failed. What the run
    // found stays in the list also then.
    static bool ParseTriggerTable(TLUAScriptTriggers& List, const UnicodeString& Script, UnicodeString& Error);
    // Replaces the table in the script by the list's; see the class.
    static bool GenerateTriggerTable(TLUAScriptTriggers& List, UnicodeString& Script);

    // The run's time limit of ParseTriggers; tests lower it. Process-wide.
    static void SetParseTimeoutMs(uint32_t Milliseconds) noexcept;
    static uint32_t GetParseTimeoutMs() noexcept;

protected:
    TLUAScriptTriggers FTriggers;
    uint32_t FOptions = 0;
    uint8_t FParsing = 0;
    uint8_t FGenerating = 0;
};

// One trigger: "logicid" (a logic id of the project's register), "function" (the Lua function's
// name), "comment" and "param" (Lua code handed to the function), at most 127 characters each. A set
// "logicid" asks the script to write its table again.
class TLUAScriptTrigger : public TPXObject, public ILUAScriptTrigger {
public:
    static constexpr const char* ClassName = "Pxd_ns::TLUAScriptTrigger";

    explicit TLUAScriptTrigger(Bo_ns::IBlockObject* Parent);
    ~TLUAScriptTrigger() override;
    static Bo_ns::IVAQClass* Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo);

    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override;
    UnicodeString GetTypeTag() override { return u"Custom Function"; }
    // The comment, else the function.
    UnicodeString GetLabel() override;
    bool ListSearchProps(Bo_ns::TObjectsList& List) override;

    // The "logicid" property's logic id, or null.
    TLogicID* GetLogicID();
    // Takes the fields of a record the script's run found.
    void Fill(const TLUATriggerRecord& Record);

private:
    void LogicIDChanged(Bo_ns::IVAQProperty* Property, const Bo_ns::TVAQPropertyData& OldValue,
                        const Bo_ns::TVAQPropertyData& NewValue, int32_t Event);
};

} // namespace Pxd_ns
