// What expressions reach beyond their text: identifiers read the context object's properties and special names, the
// resources of a hardware record and the constants of a project object, print as their values or as written, and the
// assignment ":" sets properties and logs its errors.
#include "VAQPXData/Logic/VAQParser.h"
#include "VAQPXData/Logic/VAQParserElements.h"

#include "TestSupport/ExpressionContexts.h"
#include "TestSupport/HWDBFixture.h"
#include "TestSupport/LogCapture.h"
#include "TestSupport/PXTestDoubles.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Core/VAQClassBroker.h"
#include "VAQData/Core/VAQEditObject.h"
#include "VAQData/Properties/VAQPropertyDecl.h"
#include "VAQData/Properties/VAQPropertyManager.h"
#include "VAQData/Values/BVarString2.h"
#include "VAQPXData/Ids/Constants.h"
#include "VAQPXData/Intf/ModelPorts.h"
#include "VAQPXData/Project/PXHWDBPort.h"
#include "VAQUtil/VAQInfoFormatter.h"
#include "VAQUtil/VAQStringIniFile.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vaqparsernamestests {

using namespace Vaqparser;
using namespace Bo_ns;

// An object "Obj" with block ID 7: X = 4, A, B, Label (at most 16 characters), Gain 0..255 and a read-only Mode; the
// same as a control action that records what it is handed.
using TObj = vaqtest::TExprObject;
using TAction = vaqtest::TExprAction;

// A property manager that is no editable object, so it has no name.
class TNameless : public IVAQClass, public TVAQPropertyManager {
public:
    TNameless() : IVAQClass(&TObj::ClassID), TVAQPropertyManager(nullptr) {
        TVAQPropertyInfoTypesEx Props[] = {PropMember(u"A", A, ttypInt32)};
        AddProperties(Props);
    }
    int32_t A = 0;
};

// A context that is nothing but a class.
class TPlain : public IVAQClass {
public:
    TPlain() : IVAQClass(static_cast<TVAQClassInfo*>(nullptr)) {}
};

class VAQParserNames : public ::testing::Test {
protected:
    void SetUp() override {
        vaqtest::RegisterExpressionContextClasses();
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

    TNameless Nameless;
    EXPECT_EQ(Assign(u"$Nope: 1", &Nameless), vprSuccess);
    EXPECT_EQ(Logged(u"ERROR: 'NOPE' IS NOT A FIELD OF '(NONAME)'. FIELDS ARE: A"), 1u);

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

TEST_F(VAQParserNames, HardwareRecordsGiveTheirResources) {
    Hwinfo_ns::RegisterHWInfoTypes();
    vaqtest::THWDBSandbox Hardware;
    ASSERT_TRUE(Hardware.Import({{"master.xml", "<HARDWARE><INFO Version=\"0x08010000\"/><constants>"
                                                "<define Name=\"RESOURCE.MAX_FADER_CHS\" Value=\"24\"/>"
                                                "<define Name=\"PLAIN\" Value=\"3\"/></constants>"
                                                "<DEFINE type=\"PartType\" Name=\"Desk\" Value=\"5\"/>"
                                                "<PART typeid=\"$Desk\" name=\"P\"><FUNCTIONBLOCK ID=\"0\" "
                                                "NAME=\"B0\"/></PART></HARDWARE>"}}));
    auto* Record = dynamic_cast<IVAQClass*>(Hardware.DataSet()->GetPartInfo(5));
    ASSERT_NE(Record, nullptr);
    Hardware.Database()->StrToHash(u"FADER");

    struct TCase {
        const char16_t* Text;
        uint32_t Flags;
        uint8_t Code;
        int32_t Number; // for a code of success without string mode, and for every failure
        const char16_t* Resource;
    };
    const TCase Cases[] = {
        {u"$RESOURCE.MAX_FADER_CHS", 0, vprSuccess, 24, u"RESOURCE.MAX_FADER_CHS"},
        {u"$MAX_FADER_CHS", 0, vprSuccess, 24, u"RESOURCE.MAX_FADER_CHS"},
        {u"$PLAIN", 0, vprSuccess, 3, u"PLAIN"}, // the data set has the plain name
        {u"$MAX_FADER_CHS", vpfStringMode, vprSuccess, 24, u"RESOURCE.MAX_FADER_CHS"},
        {u"$NO_SUCH", 0, vprUnresolved, 0x7FFFFFFF, u"RESOURCE.NO_SUCH"},
        {u"$NO_SUCH", vpfStringMode, vprUnresolved, 0x7FFFFFFF, u"RESOURCE.NO_SUCH"},
        {u"$FADER", 0, vprUnresolved, 0x7FFFFFFF, u"RESOURCE.FADER"},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(UnicodeString(Case.Text).ToUtf8() + (Case.Flags != 0 ? " (string mode)" : ""));
        TVAQPropertyData Value;
        EXPECT_EQ(Run(Case.Text, Value, Record, {}, Case.Flags), Case.Code);
        EXPECT_EQ(Value.GetKind(), pdkInt32);
        EXPECT_EQ(Value.AsInt32(), Case.Number);
        EXPECT_GE(Logged(Platform::Format(u"Get: Object Resource = %d (0x%08x) (Resource: %s)", Case.Number,
                                          static_cast<uint32_t>(Case.Number), Case.Resource)),
                  1u);
    }
    // A name the database remembered before gives its text in string mode.
    TVAQPropertyData Value;
    EXPECT_EQ(Run(u"$FADER", Value, Record, {}, vpfStringMode), vprSuccess);
    EXPECT_EQ(Value.GetKind(), pdkText);
    EXPECT_EQ(Value.AsString(), u"FADER");
    EXPECT_EQ(PrintExpression(u"max $MAX_FADER_CHS, $NO_SUCH, $FADER", Record), u"max 24, $NO_SUCH, FADER");
}

// A project object answers its constants, here from the built-in table for the device's controller.
class VAQParserConstants : public pxtest::PXTest {};

class TController : public pxtest::TFakeDevice {
public:
    using TFakeDevice::TFakeDevice;
    uint32_t GetControllerType() override { return 501; }
};

TEST_F(VAQParserConstants, ProjectObjectsGiveTheirConstants) {
    Pxd_ns::IPXHWDBPort* Port = Pxd_ns::GetHWDBPort();
    Pxd_ns::SetHWDBPort(nullptr);
    Pxd_ns::TConstants Table(Vaqutil_ns::TStringIniFile(Pxd_ns::TConstants::GetBuiltInText().data(),
                                                        static_cast<int>(Pxd_ns::TConstants::GetBuiltInText().size()),
                                                        false));
    Pxd_ns::IConstantsTable* Previous = Pxd_ns::GetConstantsTable();
    Pxd_ns::SetConstantsTable(&Table);
    {
        vaqtest::TLogCapture Capture(0x08002006);
        pxtest::TTestProject Root;
        TController Device(&Root);
        Device.Kind = 1;
        pxtest::TCat Object(&Device, 3);
        for (const char16_t* Text : {u"$RESOURCE.MAX_FADERS", u"$MAX_FADERS"}) {
            TVAQPropertyData Value;
            const std::u16string Parsed(Text);
            TVAQParser Parser(Parsed.c_str());
            EXPECT_EQ(Parser.Evaluate(Value, &Object, {}, 0), vprSuccess);
            EXPECT_EQ(Value.AsInt32(), 24);
        }
        EXPECT_EQ(Capture.With(u"Get: PartInfo Const = 24 (0x00000018) (Resource: RESOURCE.MAX_FADERS)").size(), 1u);
        EXPECT_EQ(Capture.With(u"Get: PartInfo Const = 24 (0x00000018) (Resource: MAX_FADERS)").size(), 1u);
    }
    Pxd_ns::SetConstantsTable(Previous);
    Pxd_ns::SetHWDBPort(Port);
}

} // namespace vaqparsernamestests
