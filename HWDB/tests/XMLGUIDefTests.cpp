// Tests of the GUI frames and controls of XML-declared classes: ids, child positions, alignment, hashes, lookups and
// bad input.
#include "HWDB/tests/HWDBTestSupport.h"

#include "HWDB/Classes/HWXMLClass.h"
#include "HWDB/Classes/HWXMLGUIDef.h"
#include "Platform/Format.h"
#include "Platform/XmlDocument.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQUtil/VAQChecksum.h"

// This file's own names, apart from those of the other test files built with it.
namespace xmlguideftests {

using namespace hwdbtest;

namespace {

class TXMLGUITest : public THWDBTest {
protected:
    void SetUp() override {
        THWDBTest::SetUp();
        root = AddSet(0x07400000);
        ASSERT_TRUE(doc.LoadXml(u"<XMLCLASS classname='Class_GUI'><GUIFRAME name='Main' label='Main page'/>"
                                u"<EDITOR Label='Name' Control='Edit' Data='Label'/>"
                                u"<EDITOR Label='a' Visible='$mode eq 1' Enabled='yes' Align='ALCLIENT'/>"
                                u"<EDITOR Align='center'/><EDITOR/></XMLCLASS>"));
        cls = AddXMLClassToRoot(root, doc.DocumentElement());
        ASSERT_NE(cls, nullptr);
        for (Platform::TXmlNode n = doc.DocumentElement().FirstChild(); n; n = n.NextSibling())
            nodes.push_back(n);
        frame = cls->AddXMLGUIFrame(nodes[0]);
        ASSERT_NE(frame, nullptr);
    }
    static TXMLGUIControlDef* At(TXMLGUIFrameDef* f, size_t i) {
        auto it = f->GetControls()->GetCBegin();
        std::advance(it, static_cast<std::ptrdiff_t>(i));
        return dynamic_cast<TXMLGUIControlDef*>(*it);
    }
    static uint32_t U(TXMLGUIControlDef* c, const char16_t* name) { return c->GetPropValue<uint32_t>(name); }

    Platform::TXmlDocument doc;
    std::vector<Platform::TXmlNode> nodes;
    THWInfoRoot* root = nullptr;
    TXMLClass* cls = nullptr;
    TXMLGUIFrameDef* frame = nullptr;
};

TEST_F(TXMLGUITest, ControlsGetIdsChildPositionsAndAlignment) {
    EXPECT_EQ(frame->GetID(), 0x9B58A4A0u);
    TXMLGUIControlDef* first = frame->AddXMLControl(nodes[1], nullptr);
    TXMLGUIControlDef* second = frame->AddXMLControl(nodes[2], nullptr);
    TXMLGUIControlDef* third = frame->AddXMLControl(nodes[3], nullptr);
    TXMLGUIControlDef* nested = frame->AddXMLControl(nodes[4], second);
    ASSERT_NE(nested, nullptr);
    const uint32_t ids[][3] = {{1, 0, 1}, {2, 0, 2}, {3, 0, 3}, {4, 2, 2}};
    TXMLGUIControlDef* controls[] = {first, second, third, nested};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(controls[i]->GetID(), ids[i][0]);
        EXPECT_EQ(U(controls[i], u"Parent"), ids[i][1]);
        EXPECT_EQ(U(controls[i], u"ChildID"), ids[i][2]);
    }
    EXPECT_EQ(first->GetPropValue<int8_t>(u"Align"), 1);
    EXPECT_EQ(second->GetPropValue<int8_t>(u"Align"), 5);
    EXPECT_EQ(third->GetPropValue<int8_t>(u"Align"), 1);
    EXPECT_EQ(XMLAlignCode(u"alnone"), 0);
    EXPECT_EQ(XMLAlignCode(u"alRight"), 4);

    EXPECT_EQ(U(first, u"EDHash"), 0x768B75DDu);
    EXPECT_EQ(U(first, u"UniqueID"), 0x514E1AEFu);
    EXPECT_EQ(first->GetPropText(u"Property", nullptr, u""), u"Label");
    EXPECT_EQ(second->GetPropText(u"Visible", nullptr, u""), u"$MODE EQ 1");
    EXPECT_EQ(U(second, u"EDHash"), MakeXMLControlHash(u"a", u"", u"", u"$MODE EQ 1", u"YES", u""));
    EXPECT_NE(U(second, u"EDHash"), MakeXMLControlHash(u"a", u"", u"", u"$mode eq 1", u"yes", u""));
}

TEST_F(TXMLGUITest, FramesAreFoundByNameIgnoringCaseAndHashTheirLayout) {
    EXPECT_EQ(cls->GetGUIFrameHash(u"main"), 0u); // no control yet: no layout
    frame->AddXMLControl(nodes[1], nullptr);
    frame->AddXMLControl(nodes[2], nullptr);
    EXPECT_EQ(cls->GetGUIFrameLabel(u"main"), u"Main page");
    const uint32_t hash = cls->GetGUIFrameHash(u"MAIN");
    EXPECT_NE(hash, 0u);
    std::string text = "CLASS_GUI_";
    for (size_t i = 0; i < 2; ++i)
        text += "_" + std::to_string(At(frame, i)->GetPropertiesHash(2)) + "_";
    EXPECT_EQ(hash, Vaqutil_ns::Crc32Buffer(text.data(), text.size()));
    EXPECT_EQ(frame->GetPropertiesHash(0), hash);

    EXPECT_EQ(cls->GetGUIFrameLabel(u"Other"), u"0");
    EXPECT_EQ(cls->GetGUIFrameHash(u"Other"), 0u);
    Bo_ns::TObjectsList list;
    cls->ListGUIControls(u"main", &list);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1].id, 2u);
    cls->ListGUIControls(u"Other", &list);
    EXPECT_EQ(list.size(), 2u);
}

TEST_F(TXMLGUITest, FramesAndControlsRoundTripWithTheirClass) {
    frame->AddXMLControl(nodes[1], nullptr);
    TXMLGUIControlDef* second = frame->AddXMLControl(nodes[2], nullptr);
    frame->AddXMLControl(nodes[3], second);
    TXMLClass copy(nullptr);
    ASSERT_LE(RoundTrip(*cls, copy), 0);
    ASSERT_EQ(copy.GetGUIFrames()->Size(), 1u);
    auto* read = dynamic_cast<TXMLGUIFrameDef*>(*copy.GetGUIFrames()->GetCBegin());
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->GetControls()->Size(), 3u);
    for (size_t i = 0; i < 3; ++i)
        for (const char16_t* name : {u"Parent", u"EDHash", u"ChildID", u"UniqueID"})
            EXPECT_EQ(U(At(read, i), name), U(At(frame, i), name));
    EXPECT_EQ(copy.GetGUIFrameHash(u"main"), cls->GetGUIFrameHash(u"main"));
}

TEST_F(TXMLGUITest, SeventyThousandEditorsTakeTheLowestFreeIdThenReportAFullFrame) {
    Platform::TXmlDocument one;
    ASSERT_TRUE(one.LoadXml(u"<EDITOR Label='x'/>"));
    const Platform::TXmlNode editor = one.DocumentElement();
    // The frame's answers are checked, not the log: without the fixture's heavy-debug level the 70,000 adds do
    // not each log their property writes (which took nine tenths of the test's time).
    log.reset();
    log = std::make_unique<vaqtest::TLogCapture>(0x3105);
    for (uint32_t i = 0; i < XMLMaxControlID; ++i)
        ASSERT_NE(frame->AddXMLControl(editor, nullptr), nullptr);
    EXPECT_EQ(At(frame, XMLMaxControlID - 1)->GetID(), XMLMaxControlID);
    frame->GetControls()->Delete(static_cast<uint32_t>(9)); // id 10 becomes free
    TXMLGUIControlDef* refill = frame->AddXMLControl(editor, nullptr);
    ASSERT_NE(refill, nullptr);
    EXPECT_EQ(refill->GetID(), 10u);
    size_t refused = 0;
    for (uint32_t i = XMLMaxControlID; i < 70000; ++i)
        refused += frame->AddXMLControl(editor, nullptr) == nullptr;
    EXPECT_EQ(refused, 70000u - XMLMaxControlID);
    EXPECT_EQ(frame->GetControls()->Size(), XMLMaxControlID);
    Bo_ns::TObjectsList messages;
    db->GetMessages(&messages);
    size_t full = 0;
    for (const auto& m : messages)
        full += m.name.find(u"no free control id left") != std::u16string::npos;
    EXPECT_EQ(full, refused);
}

} // namespace

} // namespace xmlguideftests
