// Test support of the expression engine: the context objects its tests, fuzz target and benchmark evaluate against. An
// object "Obj" with block ID 7 and the properties X = 4, A, B, Label (at most 16 characters), Gain 0..255 and a
// read-only Mode, optionally behind more properties of its own; the same object as a hardware control action that
// records what it is handed.
#pragma once

#include "HWDB/Core/HWConfigControlActionIntf.h"
#include "Platform/Format.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Core/VAQClassBroker.h"
#include "VAQData/Core/VAQEditObject.h"
#include "VAQData/Properties/VAQPropertyDecl.h"
#include "VAQData/Properties/VAQPropertyManager.h"
#include "VAQData/Values/BVarString2.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace vaqtest {

// Registers what the objects' properties need once the property system is started.
inline void RegisterExpressionContextClasses() {
    Bo_ns::TVAQClassBroker* Broker = Bo_ns::GetClassBroker();
    if (!Broker->IsRegistered(&Bo_ns::ClassID_TBVarString2))
        Broker->Register(&Bo_ns::ClassID_TBVarString2, &Bo_ns::TBVarString2::Create, "Bo_ns::TBVarString2",
                         &Bo_ns::TBVarString2::TypeHook);
}

class TExprObject : public Bo_ns::IVAQClass,
                    public Bo_ns::TBlockObject,
                    public Bo_ns::TVAQPropertyManager,
                    public Bo_ns::TVAQEditObject {
public:
    static constexpr Bo_ns::TVAQClassID ClassID{0x9A550107, 0x0001, 0x4000, {0x80, 0, 0, 0, 0, 0, 0, 7}};

    // Extra: further int32 properties "P0", "P1" ... declared before the others.
    explicit TExprObject(std::u16string_view Name = u"Obj", int Extra = 0)
        : IVAQClass(&ClassID),
          TBlockObject(nullptr, 7, false, 0),
          TVAQPropertyManager(nullptr),
          Label(this, 16, u"", 0, nullptr),
          FName(Name) {
        using namespace Bo_ns;
        std::vector<TVAQPropertyInfoTypesEx> Props;
        for (int Index = 0; Index < Extra; ++Index)
            Props.push_back(PropHeld(std::u16string(Platform::Format(u"P%d", Index)), ttypInt32));
        Props.push_back(PropMember(u"X", X, ttypInt32));
        Props.push_back(PropMember(u"A", A, ttypInt32));
        Props.push_back(PropMember(u"B", B, ttypInt32));
        Props.push_back(PropObject(u"Label", &Label));
        Props.push_back(PropMember(u"Gain", Gain, ttypUInt8));
        Props.push_back(PropMember(u"Mode", Mode, ttypInt32, tacc(tamDirect, tamNone)));
        TVAQPropertyManager::AddProperties(Props.data(), Props.size(), FixedPropGroup);
        Reset();
    }

    // The values the object starts with (the properties start their members at their defaults).
    void Reset() {
        X = 4;
        A = B = Mode = 0;
        Gain = 0;
        Label.SetText(u"");
    }

    UnicodeString GetLabel() override { return FName; }
    bool SetLabel(const UnicodeString&) override { return false; }
    int32_t CopyPropertiesFrom(Bo_ns::IVAQEditObject*) override { return 0; }
    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override { return IOProperties(Filter, -1, false); }

    int32_t X = 0;
    int32_t A = 0;
    int32_t B = 0;
    Bo_ns::TBVarString2 Label;
    uint8_t Gain = 0;
    int32_t Mode = 0;

private:
    UnicodeString FName;
};

// The object as a control action: it records each name and number it is handed and answers 1.
class TExprAction : public TExprObject, public IHWConfigControlAction {
public:
    using TExprObject::TExprObject;
    int32_t SetControlProperty(const UnicodeString& Name, const int32_t* Value) override {
        Calls.emplace_back(Name, *Value);
        return 1;
    }
    bool FireEvent(uint8_t) override { return false; }
    bool FindBehaviour(uint8_t, int32_t&) override { return false; }
    bool DoAction(int32_t) override { return false; }
    void SetContext(Bo_ns::IVAQClass*) override {}
    Bo_ns::IVAQClass* GetContext() override { return nullptr; }
    void SetActionLinkName(const UnicodeString&) override {}
    UnicodeString GetActionLinkName() override { return {}; }
    void FillControl(IVAQConfigurableControl*) override {}
    void SetControl(IVAQConfigurableControl*) override {}
    void ReleaseControl() override {}
    IVAQConfigurableControl* GetControl() override { return nullptr; }
    int32_t ListDataSource(const UnicodeString&, Bo_ns::TObjectsList*) override { return 0; }
    int32_t ListDataSourceForEvent(uint8_t, Bo_ns::TObjectsList*, Bo_ns::IVAQClass*) override { return 0; }
    UnicodeString GetDataSource() override { return {}; }
    Hwinfo_ns::IHWInfo* GetHWInfo() override { return nullptr; }

    std::vector<std::pair<UnicodeString, int32_t>> Calls;
};

} // namespace vaqtest
