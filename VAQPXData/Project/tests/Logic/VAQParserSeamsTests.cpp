// The expression engine behind the model's seams, each set and cleared by the test: the hooks of an XML-defined class
// run on it (also a pair of hooks that set each other, which ends at the hooks' depth cap), variable texts read their
// numbers through it, and conditions list their names with it.
#include "VAQPXData/Logic/VAQParser.h"
#include "VAQPXData/Logic/VAQParserSeams.h"

#include "HWDB/DataSet/HWRecordClasses.h"
#include "HWDB/Expr/HWExpressionNames.h"
#include "TestSupport/HWDBFixture.h"
#include "TestSupport/LogCapture.h"
#include "TestSupport/TestWatchdog.h"
#include "VAQData/Values/BVarString2.h"
#include "VAQPXData/Base/PXXMLObject.h"
#include "VAQPXData/Intf/XMLDefinedIntf.h"
#include "VAQPXData/Project/PXHWDBPort.h"
#include "VAQPXData/Project/tests/PXRootTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vaqparserseamstests {

namespace {

using namespace pxtest;

const char* const Master = "<HARDWARE><INFO Version=\"0x08010000\"/><include>classes.xml</include></HARDWARE>";

const char* const Classes = "<HARDWARE>"
                            "<XMLCLASS classname=\"TEST_HOOKS\"><SUBBLOCK ID=\"1\">"
                            "<PROPERTY name=\"A\" type=\"UINT\" Value=\"0\" AfterChange=\"$B: 5\"/>"
                            "<PROPERTY name=\"B\" type=\"UINT\" Value=\"0\"/>"
                            "</SUBBLOCK></XMLCLASS>"
                            "<XMLCLASS classname=\"TEST_LOOP\"><SUBBLOCK ID=\"1\">"
                            "<PROPERTY name=\"A\" type=\"UINT\" Value=\"0\" AfterChange=\"$B:$A+1\"/>"
                            "<PROPERTY name=\"B\" type=\"UINT\" Value=\"0\" AfterChange=\"$A:$B+1\"/>"
                            "</SUBBLOCK></XMLCLASS>"
                            "</HARDWARE>";

class VAQParserSeams : public PXRootTest {
protected:
    void SetUp() override {
        PXRootTest::SetUp();
        Hwinfo_ns::RegisterHWInfoTypes();
        Log = std::make_unique<vaqtest::TLogCapture>(0x2006);
        Hardware = std::make_unique<vaqtest::THWDBSandbox>();
        ASSERT_TRUE(Hardware->Import({{"master.xml", Master}, {"classes.xml", Classes}}));
        PreviousPort = GetHWDBPort();
        SetHWDBPort(GetProcessHWDBPort());
    }
    void TearDown() override {
        SetXMLExpressionEngine(nullptr);
        Bo_ns::SetVarStringEvaluator(nullptr);
        Hwinfo_ns::SetExpressionNameLister(nullptr);
        SetHWDBPort(PreviousPort);
        Hardware.reset();
        Log.reset();
        PXRootTest::TearDown();
    }
    static std::vector<UnicodeString> Names(const UnicodeString& Condition) {
        std::vector<UnicodeString> Listed;
        Hwinfo_ns::GetExpressionNameLister()->ListNames(Condition, Listed);
        return Listed;
    }

    std::unique_ptr<vaqtest::TLogCapture> Log;
    std::unique_ptr<vaqtest::THWDBSandbox> Hardware;
    IPXHWDBPort* PreviousPort = nullptr;
};

TEST_F(VAQParserSeams, HooksOfDefinedClassesRunOnTheEngine) {
    {
        TPXXMLObject Without(nullptr, 3, u"TEST_HOOKS", false, 0);
        ASSERT_TRUE(Without.HasProperty(u"B"));
        Without.SetPropValue(u"A", uint32_t{1});
        EXPECT_EQ(Without.GetPropValue<uint32_t>(u"B"), 0u);
    }
    SetXMLExpressionEngine(Vaqparser::GetProcessExpressionEngine());
    TPXXMLObject Object(nullptr, 3, u"TEST_HOOKS", false, 0);
    Object.SetPropValue(u"A", uint32_t{1});
    EXPECT_EQ(Object.GetPropValue<uint32_t>(u"B"), 5u);

    // Callers without an XML-defined owner evaluate through the port.
    TVAQPropertyData Value;
    EXPECT_EQ(GetXMLExpressionEngine()->Evaluate(u"$A*7", &Object, Value), Vaqparser::vprSuccess);
    EXPECT_EQ(Value.AsInt32(), 7);
    EXPECT_EQ(GetXMLExpressionEngine()->Evaluate(u"$NOPE", nullptr, Value), Vaqparser::vprUnresolved);
    EXPECT_EQ(GetXMLExpressionEngine()->Evaluate(u"$IMPORTED(x)", nullptr, Value), Vaqparser::vprImported);
}

// Each assignment runs the other property's hook, which assigns again: the hooks' depth cap ends it.
TEST_F(VAQParserSeams, HooksThatSetEachOtherEndAtTheDepthCap) {
    vaqtest::TWatchdog Watchdog;
    SetXMLExpressionEngine(Vaqparser::GetProcessExpressionEngine());
    TPXXMLObject Object(nullptr, 3, u"TEST_LOOP", false, 0);
    Object.SetPropValue(u"A", uint32_t{1});
    EXPECT_EQ(Log->With(u"XMLDEFINED hooks of class TEST_LOOP nest too deep").size(), 1u);
    EXPECT_GT(Object.GetPropValue<uint32_t>(u"A"), 10u);
    EXPECT_GT(Object.GetPropValue<uint32_t>(u"B"), 10u);
}

TEST_F(VAQParserSeams, VariableTextsReadTheirNumbersThroughTheEngine) {
    EXPECT_EQ(Bo_ns::TBVarString2(u"1+1", 255, 0).GetAsNumber(), 0) << "without the engine: no number";
    EXPECT_EQ(Bo_ns::TBVarString2(u"12", 255, 0).GetAsNumber(), 12);
    Bo_ns::SetVarStringEvaluator(&Vaqparser::EvaluateVarString);
    EXPECT_EQ(Bo_ns::TBVarString2(u"1+1", 255, 0).GetAsNumber(), 2);
    EXPECT_EQ(Bo_ns::TBVarString2(u"12", 255, 0).GetAsNumber(), 12);
    // Only the code of success gives a number.
    EXPECT_EQ(Bo_ns::TBVarString2(u"0 AND 1", 255, 0).GetAsNumber(), 0);
    EXPECT_EQ(Bo_ns::TBVarString2(u"$NOPE", 255, 0).GetAsNumber(), 0);
}

TEST_F(VAQParserSeams, ConditionsListTheirIdentifiers) {
    const std::vector<UnicodeString> Mode{u"$MODE"};
    const std::vector<UnicodeString> None;
    EXPECT_EQ(Names(u"$MODE EQ 1 AND $DEFINED"), (std::vector<UnicodeString>{u"$MODE", u"$DEFINED"}));
    Hwinfo_ns::SetExpressionNameLister(Vaqparser::GetProcessNameLister());
    EXPECT_EQ(Names(u"$MODE EQ 1"), Mode);
    EXPECT_EQ(Names(u"MODE EQ 1"), None);
    EXPECT_EQ(Names(u"$MODE EQ 1 AND $DEFINED"), Mode) << "a named constant is no name";
    EXPECT_EQ(Names(u"$CALC(1) + ${A.B}"), (std::vector<UnicodeString>{u"$A.B"}));
    EXPECT_EQ(Names(u"$" + std::u16string(70000, u'M')), None) << "a text too long to parse";
}

} // namespace

} // namespace vaqparserseamstests
