// What expressions reach beyond their text: identifiers read the context object's properties and special names,
// print as their values or as written, and the assignment ":" sets properties and logs its errors.
#include "VAQPXData/Logic/VAQParser.h"
#include "VAQPXData/Logic/VAQParserElements.h"

#include "HWDB/Core/HWConfigControlActionIntf.h"
#include "TestSupport/HWDBFixture.h"
#include "TestSupport/LogCapture.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Core/VAQClassBroker.h"
#include "VAQData/Core/VAQEditObject.h"
#include "VAQData/Properties/VAQPropertyDecl.h"
#include "VAQData/Properties/VAQPropertyManager.h"
#include "VAQData/Values/BVarString2.h"
#include "VAQPXData/Intf/ModelPorts.h"
#include "VAQPXData/Project/PXHWDBPort.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vaqparsernamestests {

using namespace Vaqparser;
using namespace Bo_ns;

// An object "Obj" with block ID 7: X = 4, A, B, Label (at most 16 characters), Gain 0..255 and a read-only Mode.
class TObj : public IVAQClass, public TBlockObject, public TVAQPropertyManager, public TVAQEditObject {
public:
    static constexpr TVAQClassID ClassID{0x9A550107, 0x0001, 0x4000, {0x80, 0, 0, 0, 0, 0, 0, 7}};

    explicit TObj(std::u16string_view Name = u"Obj")
        : IVAQClass(&ClassID),
          TBlockObject(nullptr, 7, false, 0),
          TVAQPropertyManager(nullptr),
          Label(this, 16, u"", 0, nullptr),
          FName(Name) {
        TVAQPropertyInfoTypesEx Props[] = {
            PropMember(u"X", X, ttypInt32),       PropMember(u"A", A, ttypInt32),
            PropMember(u"B", B, ttypInt32),       PropObject(u"Label", &Label),
            PropMember(u"Gain", Gain, ttypUInt8), PropMember(u"Mode", Mode, ttypInt32, tacc(tamDirect, tamNone)),
        };
        AddProperties(Props);
        X = 4; // the properties start their members at their defaults
    }

    UnicodeString GetLabel() override { return FName; }
    bool SetLabel(const UnicodeString&) override { return false; }
    int32_t CopyPropertiesFrom(IVAQEditObject*) override { return 0; }
    int16_t DoIOObject(TBlockFilter* Filter) override { return IOProperties(Filter, -1, false); }

    int32_t X = 0;
    int32_t A = 0;
    int32_t B = 0;
    TBVarString2 Label;
    uint8_t Gain = 0;
    int32_t Mode = 0;

private:
    UnicodeString FName;
};

// The object as a control action: it records what it is handed.
class TAction : public TObj, public IHWConfigControlAction {
public:
    int32_t SetControlProperty(const UnicodeString& Name, const int32_t* Value) override {
        Calls.emplace_back(Name, *Value);
        return 1;
    }
    bool FireEvent(uint8_t) override { return false; }
    bool FindBehaviour(uint8_t, int32_t&) override { return false; }
    bool DoAction(int32_t) override { return false; }
    void SetContext(IVAQClass*) override {}
    IVAQClass* GetContext() override { return nullptr; }
    void SetActionLinkName(const UnicodeString&) override {}
    UnicodeString GetActionLinkName() override { return {}; }
    void FillControl(IVAQConfigurableControl*) override {}
    void SetControl(IVAQConfigurableControl*) override {}
    void ReleaseControl() override {}
    IVAQConfigurableControl* GetControl() override { return nullptr; }
    int32_t ListDataSource(const UnicodeString&, TObjectsList*) override { return 0; }
    int32_t ListDataSourceForEvent(uint8_t, TObjectsList*, IVAQClass*) override { return 0; }
    UnicodeString GetDataSource() override { return {}; }
    Hwinfo_ns::IHWInfo* GetHWInfo() override { return nullptr; }

    std::vector<std::pair<UnicodeString, int32_t>> Calls;
};

// A context that is nothing but a class.
class TPlain : public IVAQClass {
public:
    TPlain() : IVAQClass(static_cast<TVAQClassInfo*>(nullptr)) {}
};

class VAQParserNames : public ::testing::Test {
protected:
    void SetUp() override {
        if (!GetClassBroker()->IsRegistered(&ClassID_TBVarString2))
            GetClassBroker()->Register(&ClassID_TBVarString2, &TBVarString2::Create, "Bo_ns::TBVarString2",
                                       &TBVarString2::TypeHook);
        InitPropertyInfo();
        Made = std::make_unique<TObj>();
        Obj = Made.get();
        Vaqinfo_ns::InfoFormatter().SetMessageDisplay(false);
        Capture = std::make_unique<vaqtest::TLogCapture>(0x08002006);
    }
    void TearDown() override {
        Capture.reset();
        Made.reset();
        DeinitPropertyInfo();
    }

    uint8_t Run(std::u16string_view Text, TVAQPropertyData& Value, IVAQClass* Context, std::u16string_view Object = {},
                uint32_t Flags = 0) {
        Parsed.assign(Text);
        TVAQParser Parser(Parsed.c_str());
        return Parser.Evaluate(Value, Context, Object, Flags);
    }
    uint8_t Assign(std::u16string_view Text, IVAQClass* Context) {
        Parsed.assign(Text);
        TVAQParser Parser;
        return Parser.ParseAndEvaluate(Parsed.c_str(), Context);
    }
    size_t Logged(std::u16string_view Part) { return Capture->With(Part).size(); }

    std::unique_ptr<vaqtest::TLogCapture> Capture;
    std::u16string Parsed;
    std::unique_ptr<TObj> Made;
    TObj* Obj = nullptr;
};

TEST_F(VAQParserNames, SpecialNamesAndPropertiesGiveTheirValues) {
    TVAQPropertyData Value;
    EXPECT_EQ(Run(u"$OBJECTID", Value, Obj), vprSuccess);
    EXPECT_EQ(Value.GetKind(), pdkUInt32);
    EXPECT_EQ(Value.AsUInt32(), 7u);
    EXPECT_EQ(Logged(u"Get: ObjectID = 7 (0x00000007)"), 1u);

    EXPECT_EQ(Run(u"$OBJECTEXISTS", Value, Obj), vprSuccess);
    EXPECT_EQ(Value.GetKind(), pdkUInt32);
    EXPECT_EQ(Value.AsUInt32(), 1u);
    EXPECT_EQ(Run(u"$OBJECTEXISTS", Value, nullptr), vprSuccess);
    EXPECT_EQ(Value.AsUInt32(), 0u);
    EXPECT_EQ(Run(u"$OBJECTEXISTS", Value, Obj, u"$CONTEXT"), vprSuccess);
    EXPECT_EQ(Value.GetKind(), pdkUInt32);
    EXPECT_EQ(Value.AsUInt32(), 0u);
    EXPECT_EQ(Run(u"$X", Value, Obj, u"$CONTEXT.Sub"), vprUnresolved);

    EXPECT_EQ(Run(u"$X", Value, Obj), vprSuccess);
    EXPECT_EQ(Value.GetKind(), pdkInt32);
    EXPECT_EQ(Value.AsInt32(), 4);
    EXPECT_EQ(Logged(u"Get: Property Value = 4 (0x00000004) (Property: X)"), 1u);
    EXPECT_EQ(Run(u"$x", Value, Obj), vprSuccess) << "names match without regard to case";
    EXPECT_EQ(Run(u"$X", Value, Obj, {}, vpfStringMode), vprSuccess);
    EXPECT_EQ(Value.GetKind(), pdkText);
    EXPECT_EQ(Value.AsString(), u"4");

    EXPECT_EQ(Run(u"$Y", Value, Obj), vprUnresolved);
    EXPECT_EQ(Value.GetKind(), pdkInt32);
    EXPECT_EQ(Value.AsInt32(), 0x7FFFFFFF);
    TPlain Plain;
    EXPECT_EQ(Run(u"$X", Value, &Plain), vprUnresolved);
    EXPECT_EQ(Run(u"$X", Value, nullptr), vprUnresolved);
}

TEST_F(VAQParserNames, PropertyLinesAreWrittenAtLevelSixOnly) {
    Capture.reset();
    Capture = std::make_unique<vaqtest::TLogCapture>(0x08002005);
    TVAQPropertyData Value;
    EXPECT_EQ(Run(u"$X", Value, Obj), vprSuccess);
    EXPECT_EQ(Logged(u"Get: Property Value"), 0u);
}

TEST_F(VAQParserNames, IdentifiersPrintTheirValuesOrAsWritten) {
    struct TCase {
        const char16_t* Text;
        uint32_t Flags;
        const char16_t* Printed;
    };
    const TCase Cases[] = {
        {u"a ${X} b", 0, u"a 4 b"},
        {u"Gain=$X dB", 0, u"Gain=4 dB"},
        {u"${Y}", 0, u"$Y"},
        {u"$Y", 0, u"$Y"},
        {u"$A:1", vpfPrintNames, u"$A:1"},
        {u"${X}:1", vpfPrintNames, u"${X}:1"},
        {u"$O.X", vpfPrintNames, u"$O.X"},
    };
    for (const TCase& Case : Cases)
        EXPECT_EQ(PrintExpression(Case.Text, Obj, {}, Case.Flags), Case.Printed) << std::u16string(Case.Text).size();
}

TEST_F(VAQParserNames, AssignmentsSetPropertiesOneAfterTheOther) {
    EXPECT_EQ(Assign(u"$A: 1, $B: 2", Obj), vprSuccess);
    EXPECT_EQ(Obj->A, 1);
    EXPECT_EQ(Obj->B, 2);
    EXPECT_EQ(Assign(u"$A: 3; $B:4", Obj), vprSuccess);
    EXPECT_EQ(Obj->A, 3);
    EXPECT_EQ(Obj->B, 4);
    EXPECT_EQ(Assign(u"$A:2+3", Obj), vprSuccess);
    EXPECT_EQ(Obj->A, 5);
    // The right side runs in string mode: the property gets the text, which a number property does not take.
    EXPECT_EQ(Assign(u"$Label:$X", Obj), vprSuccess);
    EXPECT_EQ(Obj->Label.GetText(), u"4");
    EXPECT_EQ(Logged(u"Set: Value = 4 (0x00000004) (Identifier: Label)"), 1u);
    EXPECT_EQ(Assign(u"$A:$X", Obj), vprSuccess);
    EXPECT_EQ(Obj->A, 5);

    const std::pair<const char16_t*, const char16_t*> Labels[] = {
        {u"$Label:Fader1", u"Fader1"},
        {u"$Label: Fader1", u" "},
        {u"$Label:'A B'", u"'A B'"},
    };
    for (const auto& [Text, Expected] : Labels) {
        EXPECT_EQ(Assign(Text, Obj), vprSuccess);
        EXPECT_EQ(Obj->Label.GetText(), Expected);
    }
}

TEST_F(VAQParserNames, AssignmentErrorsAreLoggedAndTheExpressionSucceeds) {
    EXPECT_EQ(Assign(u"$Gain: 300", Obj), vprSuccess);
    EXPECT_EQ(Obj->Gain, 0);
    EXPECT_EQ(Logged(u"Error: 300 is out of range for 'Gain' in 'Obj'"), 1u);
    EXPECT_EQ(Logged(u"Set: Value = 300 (0x0000012c) (Identifier: Gain)"), 1u);

    EXPECT_EQ(Assign(u"$Mode: 1", Obj), vprSuccess);
    EXPECT_EQ(Obj->Mode, 0);
    EXPECT_EQ(Logged(u"Error: Cannot assign (1) to (Obj.Mode). Property is read only!"), 1u);

    EXPECT_EQ(Assign(u"$Nope: 1", Obj), vprSuccess);
    EXPECT_EQ(Logged(u"ERROR: 'NOPE' IS NOT A FIELD OF 'OBJ'. FIELDS ARE: X, A, B, LABEL, GAIN, MODE"), 1u);

    auto Long = std::make_unique<TObj>(std::u16string(1000, u'n'));
    EXPECT_EQ(Assign(u"$Mode: 1", Long.get()), vprSuccess);
    EXPECT_EQ(Logged(u"to (" + std::u16string(1000, u'n') + u".Mode)"), 1u);
}

TEST_F(VAQParserNames, AssignmentsWithoutTargetOrRightSideChangeNothing) {
    for (const char16_t* Text : {u"$A:", u"5:3", u":3"}) {
        EXPECT_EQ(Assign(Text, Obj), vprSuccess) << std::u16string(Text).size();
        EXPECT_EQ(Obj->A, 0);
        EXPECT_EQ(Logged(u"Set:"), 0u) << std::u16string(Text).size();
    }
    EXPECT_EQ(Assign(u"$A: 1", nullptr), vprSuccess);
    EXPECT_EQ(Logged(u"Set:"), 0u);
}

TEST_F(VAQParserNames, CalcEvaluatesItsArgumentWhenPrinted) {
    EXPECT_EQ(PrintExpression(u"$CALC(2*3)", Obj), u"6");
    EXPECT_EQ(PrintExpression(u"$CALC($X+1)", Obj), u"5");
    EXPECT_EQ(PrintExpression(u"$CALC(1+2)", Obj, {}, vpfPrintCalls), u"$CALC(1+2)");
    TVAQPropertyData Value;
    EXPECT_EQ(Run(u"$CALC(1+2)", Value, Obj), vprSuccess);
    EXPECT_EQ(Value.GetKind(), pdkEmpty);
    // A caller's kind-8 value is evaluated.
    Value.AssignString(u"4*5", 3);
    EXPECT_EQ(Run(u"$CALC(x)", Value, Obj), vprSuccess);
    EXPECT_EQ(Value.AsInt32(), 20);
}

TEST_F(VAQParserNames, HashFunctionsAnswerEmptyWithoutDatabase) {
    Pxd_ns::SetHWDBPort(nullptr);
    TVAQPropertyData Value;
    Value.AssignString(u"FADER", 5);
    EXPECT_EQ(Run(u"$STRTOID(x)", Value, Obj), vprSuccess);
    EXPECT_EQ(Value.GetKind(), pdkEmpty);
    Value.AssignString(u"1", 1);
    EXPECT_EQ(Run(u"$IDTOSTR(x)", Value, Obj), vprSuccess);
    EXPECT_EQ(Value.GetKind(), pdkString);
    EXPECT_EQ(Value.AsText(), nullptr);
}

TEST_F(VAQParserNames, HashFunctionsAskTheDatabase) {
    Hwinfo_ns::RegisterHWInfoTypes();
    vaqtest::THWDBSandbox Hardware;
    Pxd_ns::SetHWDBPort(Pxd_ns::GetProcessHWDBPort());
    const uint32_t Hash = Hardware.Database()->StrToHash(u"FADER");

    TVAQPropertyData Value;
    Value.AssignString(u"FADER", 5);
    EXPECT_EQ(Run(u"$STRTOID(x)", Value, Obj), vprSuccess);
    EXPECT_EQ(Value.GetKind(), pdkInt32);
    EXPECT_EQ(Value.AsUInt32(), Hash);

    // In string mode every result keeps a text of its own.
    TVAQPropertyData First;
    TVAQPropertyData Second;
    First.AssignString(u"FADER", 5);
    Second.AssignString(u"OTHER", 5);
    EXPECT_EQ(Run(u"$STRTOID(x)", First, Obj, {}, vpfStringMode), vprSuccess);
    EXPECT_EQ(Run(u"$STRTOID(x)", Second, Obj, {}, vpfStringMode), vprSuccess);
    EXPECT_EQ(First.GetKind(), pdkString);
    EXPECT_EQ(First.AsString(), Platform::Format(u"0X%08X", Hash));
    EXPECT_EQ(Second.AsString(), Platform::Format(u"0X%08X", Hardware.Database()->StrToHash(u"OTHER")));

    Value.AssignString(Platform::Format(u"%u", Hash).c_str(), Platform::Format(u"%u", Hash).size());
    EXPECT_EQ(Run(u"$IDTOSTR(x)", Value, Obj), vprSuccess);
    EXPECT_EQ(Value.GetKind(), pdkString);
    EXPECT_EQ(Value.AsString(), u"FADER");
    Value.AssignString(u"0x12", 4);
    EXPECT_EQ(Run(u"$IDTOSTR(x)", Value, Obj), vprSuccess);
    EXPECT_EQ(Value.AsString(), u"Unknown String Hash: 00000012");
    Pxd_ns::SetHWDBPort(nullptr);
}

TEST_F(VAQParserNames, HostileNamesAndValuesAreHandledSafely) {
    const std::u16string LongName = u"$" + std::u16string(65534, u'N');
    const std::u16string Dots = u"$" + std::u16string(1000, u'.');
    const std::u16string Braces = u"$" + std::u16string(2000, u'{');
    std::u16string Nested = u"1";
    for (int Level = 0; Level < 100; ++Level)
        Nested = u"$CALC(" + Nested + u")";
    for (const std::u16string& Text :
         {LongName, Dots, Braces, std::u16string(u"$."), std::u16string(u"$a."), std::u16string(u"$.b"),
          std::u16string(u"$CONTEXT"), std::u16string(u"$CONTEXT.X"), std::u16string(u"$CONTEXTX"), Nested}) {
        TVAQPropertyData Value;
        Run(Text, Value, Obj);
        Run(Text, Value, Obj, {}, vpfStringMode);
        PrintExpression(Text, Obj);
    }
    // A value far longer than the text property takes is refused by the property; nothing else changes.
    EXPECT_EQ(Assign(u"$Label:" + std::u16string(10000, u'x'), Obj), vprSuccess);
    EXPECT_LE(Obj->Label.GetText().size(), 16u);
    EXPECT_EQ(Obj->A, 0);
}

TEST_F(VAQParserNames, ControlActionsAreHandedNumbersOnly) {
    TAction Action;
    EXPECT_EQ(Assign(u"$Gain: 3", &Action), vprSuccess);
    EXPECT_EQ(Assign(u"$Gain:$X", &Action), vprSuccess);
    EXPECT_EQ(Assign(u"$Gain:abc", &Action), vprSuccess);
    const std::vector<std::pair<UnicodeString, int32_t>> Expected = {{u"Gain", 3}, {u"Gain", 4}};
    EXPECT_EQ(Action.Calls, Expected);
    EXPECT_EQ(Action.Gain, 0) << "the property manager is not written";
    EXPECT_EQ(Logged(u"Error: 'abc' is no number for 'Gain'"), 1u);
    EXPECT_EQ(Logged(u"Set: Value = 0 (0x00000000) (Identifier: Gain)"), 1u);
}

} // namespace vaqparsernamestests
