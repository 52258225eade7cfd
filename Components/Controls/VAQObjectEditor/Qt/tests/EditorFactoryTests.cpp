// The editor factory: the standard kinds by class id and alias, lookups without regard to case, refused
// duplicates, the null entry and the order of the class map.
#include "Components/Controls/VAQObjectEditor/Qt/VAQEditorFactory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace Vaqobjecteditor_ns;

struct TKindRow {
    const char* Alias;
    const char* KindName;
    const char* ClassID;
};

const TKindRow StandardRows[] = {
    {"StringRO", "ED_SimpleRO", "{4B9E339A-6B13-44DB-BFA5-7F17EA8BBA3B}"},
    {"ComboBox", "ED_ComboBox", "{F5E0CD1A-6CD8-4D5B-B374-649177D57B44}"},
    {"CheckBox", "ED_CheckBox", "{D194CDE8-91DE-4B71-A501-AEB68B065247}"},
    {"LabelEdit", "ED_LabelEdit", "{090FC501-0B98-4715-A267-F5757D28A45B}"},
    {"TimeStr", "ED_TimeStr", "{31C82DC8-FCA2-46D8-A0A9-A2633A082B07}"},
    {"UpDown", "ED_UpDown", "{7F903943-2044-4926-A9F0-79FFD4E6BA58}"},
    {"CheckBoxMulti", "ED_CheckBoxMulti", "{247E6EA1-BA99-4573-953E-3650D83C6614}"},
    {"LabelDrop", "ED_LabelDrop", "{8470A7E3-EB45-4670-8457-801B770FBC1A}"},
    {"RadioGroup", "ED_RadioGroup", "{C954654C-DD80-449E-8AAD-D67848FDAB66}"},
    {"RadioButton", "ED_RadioButton", "{F800CC1E-020D-422E-990B-DA3CC43D32CD}"},
    {"InfoText", "ED_InfoText", "{9A46CE72-ECFB-4A22-A172-C8AC1028CBB1}"},
    {"Button", "ED_Button", "{61BC5305-238C-40BE-BF19-7FA66A58A09A}"},
    {"Potentiometer", "ED_Pot", "{37F4CC23-DE3F-426F-B4E4-098B87E20F73}"},
    {"Icon", "ED_Icon", "{FC664391-7FB4-44F1-B347-5C3624582C52}"},
    {"PageControl", "ED_PageControl", "{0DAB36FF-913A-4C0F-BD52-1756E3D36E92}"},
    {"ColorDialog", "ED_ColorDialog", "{259505E8-5408-42CD-A18C-CCAFB0586FC9}"},
    {"PictureView", "ED_PictureView", "{253F91B5-E8B2-4335-846E-38195EF22478}"},
    {"PictureSelect", "ED_PictureSelect", "{7396EE6B-B225-43F0-AFC4-49C7CE3A6465}"},
};

std::string Text(const UnicodeString& s) {
    return s.ToUtf8();
}

// Class ids of test kinds, apart from every registered one.
constexpr Bo_ns::TVAQClassID TestKindA{0x00C0FFEE, 0x0001, 0x0001, {1, 2, 3, 4, 5, 6, 7, 8}};
constexpr Bo_ns::TVAQClassID TestKindB{0x00C0FFEE, 0x0002, 0x0002, {1, 2, 3, 4, 5, 6, 7, 8}};
constexpr Bo_ns::TVAQClassID Unregistered{0x0BADF00D, 0x0003, 0x0003, {8, 7, 6, 5, 4, 3, 2, 1}};

TEST(EditorFactory, StandardKindsByClassIdAndAlias) {
    RegisterStandardEditors();
    // A second run refuses every entry and changes nothing.
    const size_t count = GetEditorCount();
    EXPECT_EQ(RegisterStandardEditors(), count);
    EXPECT_GE(count, std::size(StandardRows));
    for (const TKindRow& row : StandardRows) {
        SCOPED_TRACE(row.Alias);
        const Bo_ns::TVAQClassID* id = FindEditorClassID(UnicodeString::FromUtf8(row.Alias));
        ASSERT_NE(id, nullptr);
        EXPECT_EQ(Text(Bo_ns::ClassIDToString(*id)), row.ClassID);
        const TFactoryInfo& info = GetEditorFactoryInfo(*id);
        EXPECT_EQ(Text(info.KindName), row.KindName);
    }
    // The aliases the definitions use for the pot and the bit-field editors.
    EXPECT_EQ(Text(GetEditorFactoryInfo(*FindEditorClassID(u"Potentiometer")).KindName), "ED_Pot");
    EXPECT_EQ(Text(GetEditorFactoryInfo(*FindEditorClassID(u"CheckBoxMulti")).KindName), "ED_CheckBoxMulti");
}

TEST(EditorFactory, AliasesWithoutRegardToCase) {
    RegisterStandardEditors();
    const Bo_ns::TVAQClassID* id = FindEditorClassID(u"StringRO");
    ASSERT_NE(id, nullptr);
    for (const char16_t* alias : {u"stringro", u"STRINGRO", u"StringRO"})
        EXPECT_EQ(FindEditorClassID(alias), id);
    EXPECT_EQ(FindEditorClassID(u""), nullptr);
    EXPECT_EQ(FindEditorClassID(u"Nope"), nullptr);
    // A kind not built yet has no create function: no editor.
    constexpr Bo_ns::TVAQClassID unbuilt{0x5A1E0D01, 0x77AB, 0x4C2E, {0x91, 0x0F, 0x3B, 0x6D, 0x22, 0x8E, 0x41, 0x07}};
    RegisterEditor(unbuilt, {{}, {}, u"ED_Unbuilt"});
    RegisterEditorAlias(u"Unbuilt", unbuilt);
    EXPECT_EQ(CreateEditor(u"unbuilt", nullptr, nullptr, nullptr, u"Name"), nullptr);
}

// The calls of the test kinds' create functions; the factory keeps its entries for the whole process.
std::vector<std::string> Calls;

TEditorCreateFunc Creator(const char* Tag) {
    return [Tag](TVAQEditorGUIFrame* Frame, QWidget* Parent, EC_ns::TVAQEditControllerBase* DataSource,
                 const UnicodeString& PropertyName) -> TVAQEditorBase* {
        Calls.push_back(std::string(Tag) + ":" + std::to_string(reinterpret_cast<uintptr_t>(Frame)) + "," +
                        std::to_string(reinterpret_cast<uintptr_t>(Parent)) + "," +
                        std::to_string(reinterpret_cast<uintptr_t>(DataSource)) + "," + PropertyName.ToUtf8());
        return nullptr;
    };
}

TEST(EditorFactory, CreateCallsTheFirstRegisteredKindWithItsArguments) {
    Calls.clear();
    // Registered once per process; a repeated run finds them in place.
    if (Text(GetEditorFactoryInfo(TestKindA).KindName) == "ED_NULL") {
        EXPECT_TRUE(RegisterEditor(TestKindA, TFactoryInfo{Creator("A"), {}, u"ED_TestA"}));
        EXPECT_TRUE(RegisterEditor(TestKindB, TFactoryInfo{Creator("B"), {}, u"ED_TestB"}));
        EXPECT_TRUE(RegisterEditorAlias(u"TestKind", TestKindA));
    }
    EXPECT_FALSE(RegisterEditor(TestKindA, TFactoryInfo{Creator("second"), {}, u"ED_Second"}));
    EXPECT_EQ(Text(GetEditorFactoryInfo(TestKindA).KindName), "ED_TestA");
    EXPECT_FALSE(RegisterEditorAlias(u"TESTKIND", TestKindB));

    auto* frame = reinterpret_cast<TVAQEditorGUIFrame*>(uintptr_t{1});
    auto* parent = reinterpret_cast<QWidget*>(uintptr_t{2});
    auto* source = reinterpret_cast<EC_ns::TVAQEditControllerBase*>(uintptr_t{3});
    EXPECT_EQ(CreateEditor(u"testkind", frame, parent, source, u"Prop"), nullptr);
    EXPECT_EQ(CreateEditor(u"Nope", frame, parent, source, u"Prop"), nullptr);
    EXPECT_EQ(Calls, std::vector<std::string>{"A:1,2,3,Prop"});
}

TEST(EditorFactory, UnregisteredClassIdGivesTheNullEntry) {
    const TFactoryInfo& info = GetEditorFactoryInfo(Unregistered);
    EXPECT_EQ(Text(info.KindName), "ED_NULL");
    EXPECT_FALSE(info.Create);
    EXPECT_FALSE(info.Doc);
}

TEST(EditorFactory, ClassMapOrderedByTheBytesInMemory) {
    RegisterStandardEditors();
    std::vector<std::string> order;
    ForEachEditor(
        [&](const Bo_ns::TVAQClassID& id, const TFactoryInfo&) { order.push_back(Text(Bo_ns::ClassIDToString(id))); });
    const auto combo = std::find(order.begin(), order.end(), "{F5E0CD1A-6CD8-4D5B-B374-649177D57B44}");
    const auto simple = std::find(order.begin(), order.end(), "{4B9E339A-6B13-44DB-BFA5-7F17EA8BBA3B}");
    ASSERT_NE(combo, order.end());
    ASSERT_NE(simple, order.end());
    // The first byte in memory is the lowest byte of the first group: 0x1A before 0x9A.
    EXPECT_LT(combo, simple);
}

} // namespace
