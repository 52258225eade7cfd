// Tests of the TFT view assistants: their XML readers with ids, limits and reports, the searches and streaming.
#include "HWDB/tests/HWDBTestSupport.h"

#include "HWDB/Views/HWViewAssistant.h"
#include "Platform/XmlDocument.h"
#include "VAQData/Core/ObjectList.h"

// This file's own names, apart from those of the other test files built with it.
namespace viewassistanttests {

using namespace hwdbtest;

namespace {

class TViewAssistantTest : public THWDBTest {
protected:
    void SetUp() override {
        THWDBTest::SetUp();
        root = AddSet(1);
    }
    // The element of the XML text handed to the reader with the parent.
    IHWInfo* Read(IHWInfo* (*reader)(IHWInfo*, const Platform::TXmlNode&), IHWInfo* parent, std::u16string_view xml) {
        Platform::TXmlDocument doc;
        EXPECT_TRUE(doc.LoadXml(xml));
        return reader(parent, doc.DocumentElement());
    }
    size_t Messages(std::u16string_view text) {
        Bo_ns::TObjectsList list(nullptr, u"messages");
        db->GetMessages(&list);
        size_t n = 0;
        for (const auto& entry : list)
            if (UnicodeString(entry.name).find(text) != UnicodeString::npos)
                ++n;
        return n;
    }
    THWViewAssistant*
    Assistant(std::u16string_view xml = u"<VIEWASSISTANT id=\"4\" name=\"Mixer Pages\" replaces=\"2\"/>") {
        return dynamic_cast<THWViewAssistant*>(Read(&THWViewAssistant::Add, root, xml));
    }
    THWInfoRoot* root = nullptr;
};

} // namespace

TEST_F(TViewAssistantTest, AssistantsNeedAnIdAndJoinARepeatedOne) {
    EXPECT_EQ(Assistant(u"<VIEWASSISTANT name=\"NoId\"/>"), nullptr);
    EXPECT_EQ(Messages(u"ViewAssistant Name(NoId): ID attribute(UINT) is mandatory!"), 1u);
    EXPECT_EQ(root->GetViewAssistants()->Size(), 0u);

    THWViewAssistant* first = Assistant();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetID(), 4u);
    EXPECT_EQ(first->GetPropText(u"Name", nullptr, u""), u"MIXER PAGES");
    EXPECT_EQ(first->GetPropValue<uint32_t>(u"Replaces"), 2u);
    EXPECT_EQ(first->GetDisplayName(), u"");
    Read(&THWViewTemplate::Add, first, u"<VIEWTEMPLATE viewtype=\"1\"/>");
    // The repeated id answers the first assistant, and what follows joins it.
    THWViewAssistant* again = Assistant(u"<VIEWASSISTANT id=\"4\" name=\"Other\"/>");
    EXPECT_EQ(again, first);
    EXPECT_EQ(Messages(u"ViewAssistant of ID(4) does already exist!"), 1u);
    Read(&THWViewTemplate::Add, again, u"<VIEWTEMPLATE viewtype=\"2\"/>");
    Read(&THWAssistedKey::Add, again, u"<KEY ID=\"9\" linkid=\"3\"/>");
    EXPECT_EQ(root->GetViewAssistants()->Size(), 1u);
    EXPECT_EQ(first->GetViewTemplates()->Size(), 2u);
    EXPECT_EQ(first->GetKeys()->Size(), 1u);
    // A reader under a parent of another class creates nothing.
    EXPECT_EQ(Read(&THWViewTemplate::Add, root, u"<VIEWTEMPLATE viewtype=\"1\"/>"), nullptr);
    EXPECT_EQ(Read(&THWViewElem::Add, first, u"<VIEWELEMENT type=\"1\"/>"), nullptr);
    EXPECT_EQ(Read(&THWAssistedKey::Add, root, u"<KEY ID=\"1\"/>"), nullptr);
}

TEST_F(TViewAssistantTest, TemplatesAndElementsAreNumberedAndLimited) {
    THWViewAssistant* assistant = Assistant();
    auto* first = dynamic_cast<THWViewTemplate*>(Read(
        &THWViewTemplate::Add, assistant, u"<VIEWTEMPLATE viewname=\"Main View\" viewtype=\"5\" CenterView=\"1\"/>"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetID(), 1u);
    EXPECT_EQ(first->GetPropText(u"viewname", nullptr, u""), u"Main View");
    EXPECT_EQ(first->GetPropValue<uint32_t>(u"viewtype"), 5u);
    EXPECT_EQ(first->GetPropValue<uint32_t>(u"designtype"), 0x7FFFFFFAu);
    EXPECT_EQ(first->GetPropValue<uint32_t>(u"centerview"), 1u);
    EXPECT_EQ(Read(&THWViewTemplate::Add, assistant, u"<VIEWTEMPLATE viewname=\"x\"/>"), nullptr);
    EXPECT_EQ(Messages(u"Invalid TFT View Assistant view type in Assistant(MIXER PAGES)!"), 1u);
    for (uint32_t id = 2; id <= MaxViewTemplates; ++id)
        ASSERT_EQ(
            Read(&THWViewTemplate::Add, assistant, u"<VIEWTEMPLATE viewtype=\"1\"/>")->GetBlockObjectIntf()->GetID(),
            id);
    EXPECT_EQ(Read(&THWViewTemplate::Add, assistant, u"<VIEWTEMPLATE viewtype=\"1\"/>"), nullptr);
    EXPECT_EQ(Messages(u"Max number of view templates reached in Assistant(MIXER PAGES)!"), 1u);

    for (uint32_t id = 1; id <= MaxViewElements; ++id)
        ASSERT_EQ(
            Read(&THWViewElem::Add, first, u"<VIEWELEMENT type=\"2\" linkid=\"1\"/>")->GetBlockObjectIntf()->GetID(),
            id);
    EXPECT_EQ(Read(&THWViewElem::Add, first, u"<VIEWELEMENT type=\"2\"/>"), nullptr);
    EXPECT_EQ(Messages(u"ViewTemplate of ID(1) has max number of elements (400) reached!"), 1u);
    auto* other = dynamic_cast<THWViewTemplate*>(assistant->GetTemplateVector()->GetByIndex(1));
    EXPECT_EQ(Read(&THWViewElem::Add, other, u"<VIEWELEMENT linkid=\"1\"/>"), nullptr);
    EXPECT_EQ(Messages(u"ViewTemplate invalid element type for ID1!"), 1u);
    IHWInfo* element = Read(&THWViewElem::Add, other, u"<VIEWELEMENT type=\"3\" config=\"Gain=1\" autoadd=\"1\"/>");
    ASSERT_NE(element, nullptr);
    auto* props = element->GetPropertyManagerIntf();
    EXPECT_EQ(props->GetPropValue<uint32_t>(u"elemtype"), 3u);
    EXPECT_EQ(props->GetPropValue<uint32_t>(u"linkid"), 0x7FFFFFFAu);
    EXPECT_EQ(props->GetPropValue<uint32_t>(u"options"), 1u);
    EXPECT_EQ(props->GetPropText(u"configstr", nullptr, u""), u"Gain=1");
}

TEST_F(TViewAssistantTest, SearchesAnswerTheFirstMatch) {
    THWViewAssistant* assistant = Assistant();
    auto* page =
        dynamic_cast<THWViewTemplate*>(Read(&THWViewTemplate::Add, assistant, u"<VIEWTEMPLATE viewtype=\"1\"/>"));
    Read(&THWViewElem::Add, page, u"<VIEWELEMENT type=\"2\" linkid=\"8\" config=\"first\"/>");
    Read(&THWViewElem::Add, page, u"<VIEWELEMENT type=\"1\" linkid=\"8\" config=\"other type\"/>");
    Read(&THWViewElem::Add, page, u"<VIEWELEMENT type=\"2\" linkid=\"8\" config=\"second\"/>");
    IHWViewElem* found = page->GetElemByLinkID(2, 8);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->GetHWInfo()->GetBlockObjectIntf()->GetID(), 1u);
    EXPECT_EQ(page->GetElemByLinkID(1, 8)->GetHWInfo()->GetBlockObjectIntf()->GetID(), 2u);
    EXPECT_EQ(page->GetElemByLinkID(2, 9), nullptr);

    Read(&THWAssistedKey::Add, assistant, u"<KEY ID=\"20\" linkid=\"5\" config=\"A\" configlocked=\"1\"/>");
    Read(&THWAssistedKey::Add, assistant, u"<KEY ID=\"10\" linkid=\"5\" config=\"B\"/>");
    EXPECT_EQ(Read(&THWAssistedKey::Add, assistant, u"<KEY ID=\"10\" linkid=\"6\"/>")->GetBlockObjectIntf()->GetID(),
              10u);
    EXPECT_EQ(Messages(u"AssistedKey of ID(10) does already exist in Assistant (MIXER PAGES)!"), 1u);
    IHWAssistedKey* key = assistant->GetKeyByLinkID(5);
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->GetHWInfo()->GetBlockObjectIntf()->GetID(), 20u);
    EXPECT_EQ(key->GetHWInfo()->GetPropertyManagerIntf()->GetPropText(u"keydata", nullptr, u""), u"A");
    EXPECT_EQ(key->GetHWInfo()->GetPropertyManagerIntf()->GetPropValue<uint32_t>(u"ConfigLocked"), 1u);
    EXPECT_EQ(assistant->GetKeyByLinkID(6), nullptr);
    // A key without an id takes the marker as its id.
    EXPECT_EQ(Read(&THWAssistedKey::Add, assistant, u"<KEY linkid=\"7\"/>")->GetBlockObjectIntf()->GetID(),
              0x7FFFFFFAu);
    TObjectsList terms(nullptr, u"terms");
    EXPECT_EQ(assistant->GetListTerms(u"NONE", &terms), 0);
    Platform::TXmlDocument doc;
    ASSERT_TRUE(doc.LoadXml(u"<RELATION key=\"Sources\" terms=\"Mic, Line\"/>"));
    assistant->AddList(doc.DocumentElement());
    EXPECT_EQ(assistant->GetListTerms(u"SOURCES", &terms), 2);
    ASSERT_EQ(terms.size(), 2u);
    EXPECT_EQ(UnicodeString(terms[0].name), u"MIC");
    // A list of assignments keeps the '$' that marks each property name.
    ASSERT_TRUE(doc.LoadXml(u"<RELATION key=\"Sizes\" terms=\"$Width: 250, $$Height: 200\"/>"));
    assistant->AddList(doc.DocumentElement());
    terms.Clear();
    EXPECT_EQ(assistant->GetListTerms(u"SIZES", &terms), 2);
    ASSERT_EQ(terms.size(), 2u);
    EXPECT_EQ(UnicodeString(terms[0].name), u"$WIDTH: 250");
    EXPECT_EQ(UnicodeString(terms[1].name), u"$$HEIGHT: 200");
}

TEST_F(TViewAssistantTest, StreamsItsChildrenUnlessValuesOnly) {
    THWViewAssistant* assistant = Assistant();
    auto* page = dynamic_cast<THWViewTemplate*>(
        Read(&THWViewTemplate::Add, assistant, u"<VIEWTEMPLATE viewname=\"P\" viewtype=\"1\" color=\"3\"/>"));
    Read(&THWViewElem::Add, page, u"<VIEWELEMENT type=\"2\" linkid=\"8\" config=\"c\"/>");
    Read(&THWAssistedKey::Add, assistant, u"<KEY ID=\"1\" linkid=\"5\" config=\"k\"/>");

    THWViewAssistant copy(nullptr);
    EXPECT_LT(RoundTrip(*assistant, copy), Bo_ns::bfrFirstError);
    EXPECT_EQ(copy.GetPropText(u"Name", nullptr, u""), u"MIXER PAGES");
    ASSERT_EQ(copy.GetViewTemplates()->Size(), 1u);
    auto* copiedPage = dynamic_cast<THWViewTemplate*>(copy.GetTemplateVector()->GetByIndex(0));
    EXPECT_EQ(copiedPage->GetPropValue<uint32_t>(u"color"), 3u);
    EXPECT_EQ(copiedPage->GetElemByLinkID(2, 8)->GetHWInfo()->GetPropertyManagerIntf()->GetPropText(u"configstr",
                                                                                                    nullptr, u""),
              u"c");
    EXPECT_NE(copy.GetKeyByLinkID(5), nullptr);

    THWViewAssistant valuesOnly(nullptr);
    EXPECT_LT(RoundTrip(*assistant, valuesOnly, Bo_ns::bffValuesOnly), Bo_ns::bfrFirstError);
    EXPECT_EQ(valuesOnly.GetPropValue<uint32_t>(u"Replaces"), 2u);
    EXPECT_EQ(valuesOnly.GetViewTemplates()->Size(), 0u);
    EXPECT_EQ(valuesOnly.GetKeys()->Size(), 0u);
    EXPECT_EQ(valuesOnly.GetLists()->Size(), 0u);
}

} // namespace viewassistanttests
