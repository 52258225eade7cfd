// Pot controls: a new control, its properties and copies, and the stream with the pot's description that only a
// written file carries.
#include "LogicTestSupport.h"

#include "VAQData/Passes/ValidationPass.h"
#include "VAQPXData/Ids/PotID.h"
#include "VAQPXData/Logic/PotControl.h"

#include <thread>

namespace potcontroltests {

using namespace logictest;

// The pot's description as the mixer part will make it: counts what it made and what still lives, and
// streams the pot's value and a few bytes of its own.
class TPotDescriptionDouble : public TPXObject {
public:
    TPotDescriptionDouble(IBlockObject* Parent, uint32_t ID, uint32_t Pot) : TPXObject(Parent, ID, false, 0), Pot(Pot) {
        ++Made;
        ++Live;
    }
    ~TPotDescriptionDouble() override { --Live; }
    int16_t DoIOObject(TBlockFilter* Filter) override {
        if (Filter->GetState() == bfsReading)
            ++ReadBack;
        Filter->DoIO(u"Pot", Pot);
        Filter->DoIO(u"Extra", Extra);
        return Filter->GetResult();
    }
    static IBlockObject* Make(IBlockObject* Parent, uint32_t ID, TPotID* Pot) {
        return new TPotDescriptionDouble(Parent, ID, Pot != nullptr ? Pot->GetValue() : 0xDEAD);
    }
    uint32_t Pot;
    uint32_t Extra = 0x12345678;
    static inline int Made = 0;
    static inline int Live = 0;
    static inline int ReadBack = 0;
};

class PotControl : public LogicTest {
protected:
    void SetUp() override {
        LogicTest::SetUp();
        TPotDescriptionDouble::Made = TPotDescriptionDouble::Live = TPotDescriptionDouble::ReadBack = 0;
        SetExtPotInfoCreator(nullptr);
    }
    void TearDown() override {
        SetExtPotInfoCreator(nullptr);
        LogicTest::TearDown();
    }
    TPotControl& AddControl(TLogic& Logic) {
        auto* Made = dynamic_cast<TPotControl*>(Logic.GetPotControls()->Add(InvalidIndex));
        if (Made == nullptr)
            throw std::runtime_error("no pot control made");
        return *Made;
    }
    // A control with every value away from its default.
    TPotControl& AddFilledControl(TLogic& Logic) {
        TPotControl& Control = AddControl(Logic);
        Control.SetLabel(u"Fade");
        Control.GetStartCondition(false)->SetValue(AddFunction(Logic).GetProvider().GetLogicID());
        Control.GetStartCondition(true)->SetValue(AddFunction(Logic).GetProvider().GetLogicID());
        Control.GetPot()->SetValue(0x40030007);
        Control.SetPropValue(u"BlendTime", uint16_t{65535});
        Control.SetPropValue(u"TargetLevel", int8_t{-128});
        Control.SetPropValue(u"BlendTime2", uint16_t{0});
        Control.SetPropValue(u"TargetLevel2", int8_t{127});
        return Control;
    }
    static void ExpectSameValues(TPotControl& A, TPotControl& B) {
        EXPECT_EQ(A.GetLabel(), B.GetLabel());
        EXPECT_EQ(A.GetStartCondition(false)->GetValue(), B.GetStartCondition(false)->GetValue());
        EXPECT_EQ(A.GetStartCondition(true)->GetValue(), B.GetStartCondition(true)->GetValue());
        EXPECT_EQ(A.GetPot()->GetValue(), B.GetPot()->GetValue());
        for (const char16_t* Name : {u"BlendTime", u"BlendMode", u"BlendTime2", u"BlendMode2"})
            EXPECT_EQ(A.GetPropValue<uint32_t>(Name), B.GetPropValue<uint32_t>(Name)) << UnicodeString(Name).ToUtf8();
        for (const char16_t* Name : {u"TargetLevel", u"TargetLevel2"})
            EXPECT_EQ(A.GetPropValue<int8_t>(Name), B.GetPropValue<int8_t>(Name)) << UnicodeString(Name).ToUtf8();
    }
};

TEST_F(PotControl, NewControl) {
    TPotControl& Control = AddControl(LogicOf(*AddDevice()));
    for (const char16_t* Name : {u"BlendTime", u"BlendTime2"}) {
        EXPECT_EQ(Control.GetPropValue<uint32_t>(Name), 50u);
        EXPECT_EQ(Control.GetPropText(Name, nullptr, UnicodeString()), u"5.0 s");
    }
    EXPECT_EQ(Control.GetPropValue<int8_t>(u"TargetLevel"), 0);
    EXPECT_EQ(Control.GetPropValue<int8_t>(u"TargetLevel2"), 0);
    for (bool Second : {false, true}) {
        ASSERT_NE(Control.GetStartCondition(Second), nullptr);
        EXPECT_FALSE(Control.GetStartCondition(Second)->IsAssigned());
        EXPECT_EQ(Control.GetStartCondition(Second)->GetName(), u"Start Condition");
    }
    ASSERT_NE(Control.GetPot(), nullptr);
    EXPECT_EQ(Control.GetPot()->GetValue(), 0u);
    EXPECT_EQ(Control.GetTypeTag(), u"PC");
    EXPECT_EQ(Control.GetEditFlags(), 1u);
    // No address of its own.
    EXPECT_EQ(dynamic_cast<ILogicIDProviding*>(static_cast<TPXObject*>(&Control)), nullptr);
}

TEST_F(PotControl, CopyTakesConditionsPotAndBlendSettings) {
    TLogic& Logic = LogicOf(*AddDevice());
    TPotControl& From = AddFilledControl(Logic);
    From.SetPropValue(u"BlendMode", uint32_t{2});
    From.SetPropValue(u"BlendMode2", uint32_t{3});
    TPotControl& To = AddControl(Logic);
    EXPECT_EQ(To.CopyPropertiesFrom(&From), 1);
    ExpectSameValues(From, To);
    EXPECT_EQ(To.GetPropValue<uint32_t>(u"BlendMode2"), 3u);
    EXPECT_EQ(To.CopyPropertiesFrom(&AddFunction(Logic)), 0);
}

// The values, then the description with id 2 when a maker is registered; it is read back never.
TEST_F(PotControl, WrittenStreamCarriesTheDescriptionAfterTheValues) {
    TLogic& Logic = LogicOf(*AddDevice());
    TPotControl& From = AddFilledControl(Logic);
    const std::vector<uint8_t> Plain = WriteObject<TBinaryFilter32>(From);
    SetExtPotInfoCreator(&TPotDescriptionDouble::Make);
    const std::vector<uint8_t> WithDescription = WriteObject<TBinaryFilter32>(From);
    EXPECT_EQ(TPotDescriptionDouble::Made, 1);
    EXPECT_EQ(TPotDescriptionDouble::Live, 0);
    ASSERT_GT(WithDescription.size(), Plain.size());

    const std::u16string Text = XMLTextOf(WriteObject<TXMLFilter>(From));
    const size_t Values = Text.find(u"<Values");
    const size_t Description = Text.find(u"EPI");
    ASSERT_NE(Values, std::u16string::npos);
    ASSERT_NE(Description, std::u16string::npos);
    EXPECT_LT(Values, Description);
    EXPECT_NE(Text.find(u"0x40030007"), std::u16string::npos); // the pot the description names
    EXPECT_EQ(TPotDescriptionDouble::Made, 2);

    // Both streams read the same control, and reading makes no description.
    for (const std::vector<uint8_t>* Image : {&Plain, &WithDescription}) {
        TPotControl& To = AddControl(Logic);
        ASSERT_LT(ReadObject<TBinaryFilter32>(To, *Image), bfrFirstError);
        ExpectSameValues(From, To);
        EXPECT_EQ(TPotDescriptionDouble::Made, 2);
        EXPECT_EQ(TPotDescriptionDouble::ReadBack, 0);
        SetExtPotInfoCreator(nullptr);
        EXPECT_EQ(WriteObject<TBinaryFilter32>(To), Plain);
        SetExtPotInfoCreator(&TPotDescriptionDouble::Make);
    }
    TPotControl& FromText = AddControl(Logic);
    ASSERT_LT(ReadObject<TXMLFilter>(FromText, WriteObject<TXMLFilter>(From)), bfrFirstError);
    ExpectSameValues(From, FromText);
    TPotControl& FromJSON = AddControl(Logic);
    ASSERT_LT(ReadObject<TJSONFilter>(FromJSON, WriteObject<TJSONFilter>(From)), bfrFirstError);
    ExpectSameValues(From, FromJSON);
    EXPECT_EQ(TPotDescriptionDouble::ReadBack, 0);
}

// Only a written file gets the description: not the values-only form, not a pass over the project,
// not a write on another thread.
TEST_F(PotControl, NoDescriptionOutsideAWrittenStream) {
    TLogic& Logic = LogicOf(*AddDevice());
    TPotControl& Control = AddFilledControl(Logic);
    SetExtPotInfoCreator(&TPotDescriptionDouble::Make);
    const std::u16string ValuesOnly = XMLTextOf(WriteObject<TXMLFilter>(Control, bffValuesOnly));
    EXPECT_EQ(ValuesOnly.find(u"EPI"), std::u16string::npos);
    EXPECT_NE(ValuesOnly.find(u"<Values"), std::u16string::npos);

    TBlockFilterDataValidator Validation(bfsWriting, bffNoJobs);
    Validation.Write(u"Project", &Control);
    EXPECT_EQ(TPotDescriptionDouble::Made, 0);

    std::vector<uint8_t> Elsewhere;
    std::thread Worker([&] { Elsewhere = WriteObject<TBinaryFilter32>(Control); });
    Worker.join();
    EXPECT_EQ(TPotDescriptionDouble::Made, 0);
    SetExtPotInfoCreator(nullptr);
    EXPECT_EQ(Elsewhere, WriteObject<TBinaryFilter32>(Control));
}

TEST_F(PotControl, ExtraPropertyOfTheHardwareClassIsNotStreamed) {
    vaqtest::THWDBSandbox HW;
    ASSERT_TRUE(HW.ImportUnchangedFolder(VAQ_HWDB_SAMPLE_DIR "/"));
    SetHWDBPort(GetProcessHWDBPort());
    TLogic& Logic = LogicOf(*AddDevice());
    TPotControl& From = AddControl(Logic);
    ASSERT_TRUE(From.HasProperty(u"DisplayGroup", false));
    From.SetPropValue(u"DisplayGroup", uint32_t{4});
    const std::vector<uint8_t> Image = WriteObject<TXMLFilter>(From);
    EXPECT_EQ(XMLTextOf(Image).find(u"DisplayGroup"), std::u16string::npos);
    TPotControl& To = AddControl(Logic);
    ASSERT_LT(ReadObject<TXMLFilter>(To, Image), bfrFirstError);
    EXPECT_EQ(To.GetPropValue<uint32_t>(u"DisplayGroup"), 0u);
    SetHWDBPort(nullptr);
}

} // namespace potcontroltests
