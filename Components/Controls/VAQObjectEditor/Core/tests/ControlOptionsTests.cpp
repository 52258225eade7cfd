// Control options of the editors: the base options with their defaults in their group, declared afresh by a new
// definition, reached from the expression context; the caption alignment and margin texts of a definition.
#include "Components/Controls/VAQObjectEditor/Core/ControlOptions.h"
#include "TestSupport/PropertyTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Vaq_ctrls;
using namespace Vaqobjecteditor_ns;

class ControlOptionsTest : public proptest::TPropertyPartsTest {
protected:
    ControlOptionsTest() : TPropertyPartsTest(&Bo_ns::GetPropertyObjectCount, "the options left properties behind") {}
};

TEST_F(ControlOptionsTest, BaseOptionsInTheirGroupWithDefaults) {
    TControlOptions options;
    options.DeclareBaseOptions();
    EXPECT_EQ(options.GetDynaPropGroup(CtrlOptionsGroupName), CtrlOptionsGroupNumber);
    ASSERT_EQ(options.GetDynaPropCount(CtrlOptionsGroupNumber), 6);
    std::vector<std::string> names;
    for (uint32_t index = 0; index < 6; ++index)
        names.push_back(options.GetDynaPropByOrder(index, CtrlOptionsGroupNumber)->GetDescription().GetName().ToUtf8());
    EXPECT_EQ(names, (std::vector<std::string>{"ForceVisible", "MSGID", "PickProperty", "LabelSize", "UseLabelData",
                                               "LabelAlign"}));
    EXPECT_EQ(options.GetPropValue<uint8_t>(OptForceVisible), 0);
    EXPECT_EQ(options.GetPropValue<uint32_t>(OptMsgID), 0u);
    EXPECT_EQ(options.GetPropValue<uint32_t>(OptPickProperty), 0xFFFFFFFFu);
    EXPECT_EQ(options.GetPropValue<int32_t>(OptLabelSize), -1);
    EXPECT_EQ(options.GetPropText(OptUseLabelData, nullptr, u"?").ToUtf8(), "");
    EXPECT_EQ(options.GetPropText(OptLabelAlign, nullptr, u"?").ToUtf8(), "jfLeft");
    // The expression context (the class identity) reaches the options' properties; its class id is empty.
    Bo_ns::IVAQClass* context = &options;
    EXPECT_EQ(dynamic_cast<Bo_ns::IVAQPropertyManager*>(context), &options);
}

TEST_F(ControlOptionsTest, NewDefinitionDeclaresTheDefaultsAfresh) {
    TControlOptions options;
    options.DeclareBaseOptions();
    EXPECT_EQ(options.SetPropValue(OptLabelSize, int32_t{200}), Bo_ns::prTaken);
    options.SetPropValue(OptLabelAlign, UnicodeString(u"jfRight"));
    options.DeclareUInt8(u"ShowHeader", 1);
    options.ClearOptions();
    EXPECT_EQ(options.GetDynaPropCount(CtrlOptionsGroupNumber), 0);
    options.DeclareBaseOptions();
    EXPECT_EQ(options.GetDynaPropCount(CtrlOptionsGroupNumber), 6);
    EXPECT_EQ(options.GetPropValue<int32_t>(OptLabelSize), -1);
    EXPECT_EQ(options.GetPropText(OptLabelAlign, nullptr, u"?").ToUtf8(), "jfLeft");
    EXPECT_FALSE(options.HasProperty(u"ShowHeader"));
}

TEST(LabelAlignText, NamesWithoutRegardToCase) {
    const struct {
        const char16_t* Text;
        TLabelAlign Align;
    } cases[] = {{u"jfRight", TLabelAlign::Right}, {u"JFRIGHT", TLabelAlign::Right}, {u"jfcenter", TLabelAlign::Center},
                 {u"jfLeft", TLabelAlign::Left},   {u"x", TLabelAlign::Left},        {u"", TLabelAlign::Left},
                 {u" jfRight", TLabelAlign::Left}};
    for (const auto& c : cases)
        EXPECT_EQ(LabelAlignFromText(c.Text), c.Align) << UnicodeString(c.Text).ToUtf8();
}

TEST(MarginsText, PartsToLeftTopRightBottom) {
    const struct {
        const char16_t* Text;
        std::array<int32_t, 4> Margins;
    } cases[] = {
        {u"", {0, 0, 0, 0}},          {u"4,2", {4, 2, 0, 0}}, {u" 1 , 2 ,3, 4 ", {1, 2, 3, 4}},
        {u"1,2,3,4,5", {1, 2, 3, 4}}, {u"a,3", {0, 3, 0, 0}}, {u"9999999999,-5,,,,x", {0, -5, 0, 0}},
        {u",,,7", {0, 0, 0, 7}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseMargins(c.Text), c.Margins) << UnicodeString(c.Text).ToUtf8();
}

} // namespace
