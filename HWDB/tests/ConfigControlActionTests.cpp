// Tests of the configuration control actions: keys and behaviours, events, "$CONTROL" expressions, linked controls,
// data sources, control properties and streaming.
#include "HWDB/tests/HWDBTestSupport.h"

#include "HWDB/Classes/HWConfigControlActions.h"
#include "HWDB/Records/HWPartInfo.h"
#include "HWDB/Records/HWRelations.h"
#include "Platform/PublishedProps.h"
#include "Platform/XmlDocument.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQUtil/VAQChecksum.h"

#include <functional>
#include <string>
#include <vector>

// This file's own names, apart from those of the other test files built with it.
namespace configcontrolactiontests {

using namespace hwdbtest;
using Bo_ns::TListObject;
using Bo_ns::TObjectsList;

namespace {

// The expression evaluator as these tests see it: every call is recorded, the answer comes from
// the test's table (undefined for an unknown text).
struct TEvalCall {
    IVAQClass* context;
    UnicodeString text;
};
std::vector<TEvalCall> evalCalls;
std::function<int32_t(IVAQClass*, const UnicodeString&)> evalAnswer;

int32_t FakeEvaluate(IVAQClass* context, const UnicodeString& text) {
    evalCalls.push_back({context, text});
    return evalAnswer ? evalAnswer(context, text) : HWUndefined;
}

// A control component with a Boolean, an integer and a text property.
class TFakeComponent : public Platform::TComponent {
public:
    const Platform::TPublishedClass& GetPublishedClass() const override {
        static const Platform::TPublishedClass cls = [] {
            Platform::TPublishedClass c(u"TFakeComponent");
            c.AddBoolean(
                 u"Enabled", [](const TComponent& o) { return static_cast<const TFakeComponent&>(o).enabled; },
                 [](TComponent& o, bool v) { static_cast<TFakeComponent&>(o).enabled = v; })
                .AddInteger(
                    u"Tag", [](const TComponent& o) { return static_cast<const TFakeComponent&>(o).tag; },
                    [](TComponent& o, int32_t v) { static_cast<TFakeComponent&>(o).tag = v; })
                .AddOther(u"Caption");
            return c;
        }();
        return cls;
    }
    bool enabled = false;
    int32_t tag = 0;
};

class TFakeControl : public IVAQConfigurableControl {
public:
    explicit TFakeControl(const char16_t* link, const char16_t* name = u"Ctrl") : link(link) { component.Name = name; }
    ~TFakeControl() { ReleaseConfigAction(); }
    void SetConfigAction(IHWConfigControlAction* a) override { action = a; }
    void ReleaseConfigAction() override {
        ++releases;
        if (action != nullptr)
            action->ReleaseControl();
        action = nullptr;
    }
    void RefreshFromAction() override {
        if (action != nullptr)
            action->FillControl(this);
    }
    void SetActionItems(TObjectsList* list) override {
        items.clear();
        for (const TListObject& e : *list)
            items.push_back({e.id, e.name});
        ++itemCalls;
    }
    Platform::TComponent* GetControlObject() override { return &component; }
    void SetActionLinkName(const UnicodeString& n) override { link = n; }
    UnicodeString GetActionLinkName() override { return link; }
    void SetActionProperty(const UnicodeString&) override {}
    UnicodeString GetActionProperty() override { return {}; }
    int32_t GetControlValue() override { return 0; }
    void SetControlValue(int32_t) override {}

    UnicodeString link;
    TFakeComponent component;
    IHWConfigControlAction* action = nullptr;
    int releases = 0;
    int itemCalls = 0;
    std::vector<std::pair<uint32_t, UnicodeString>> items;
};

class TActionTest : public THWDBTest {
protected:
    void SetUp() override {
        THWDBTest::SetUp();
        log.reset();
        log = std::make_unique<vaqtest::TLogCapture>(0x23107);
        evalCalls.clear();
        evalAnswer = nullptr;
        SetConfigActionEvaluatorForTesting(&FakeEvaluate);
        set = AddSet(1);
        ASSERT_TRUE(db->SelectDataSet(1));
        set->AddDefine(u"ConfigActionEvent", u"CACLICK", 1);
        set->AddDefine(u"ConfigActionEvent", u"CACHANGE", 2);
        set->AddDefine(u"ConfigActionEvent", u"CAINIT", 4);
        actions = set->GetConfCtrlActions();
    }
    void TearDown() override {
        SetConfigActionEvaluatorForTesting(nullptr);
        THWDBTest::TearDown();
    }
    THWConfigControlAction* Add(const char16_t* link, const char16_t* event, const char16_t* cond,
                                const char16_t* stmt = u"", const char16_t* source = u"") {
        return dynamic_cast<THWConfigControlAction*>(actions->AddAction(link, event, cond, stmt, source));
    }
    void AddTerms(const char16_t* key, std::initializer_list<const char16_t*> terms) {
        for (const char16_t* term : terms)
            set->GetRelations()->AddTerm(key, term);
    }
    // The statements evaluated, in order.
    std::vector<UnicodeString> Texts() {
        std::vector<UnicodeString> out;
        for (const auto& c : evalCalls)
            out.push_back(c.text);
        return out;
    }

    THWInfoRoot* set = nullptr;
    THWConfigControlActions* actions = nullptr;
};

uint32_t Utf16Crc(std::u16string_view s) {
    std::vector<uint8_t> bytes;
    for (char16_t c : s)
        bytes.push_back(uint8_t(c & 0xFF)), bytes.push_back(uint8_t(c >> 8));
    return Vaqutil_ns::Crc32Buffer(bytes.data(), bytes.size());
}

} // namespace

TEST_F(TActionTest, LinkNamesEqualButForCaseShareOneActionWithTheLaterText) {
    THWConfigControlAction* first = Add(u"MyLink", u"CAINIT", u"1", u"a", u"src");
    THWConfigControlAction* second = Add(u"MYLINK", u"cachange", u"$x", u"b");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_EQ(actions->Size(), 1u);
    EXPECT_EQ(first->GetID(), Utf16Crc(u"MYLINK"));
    EXPECT_EQ(first->GetActionLinkName(), u"MYLINK");
    EXPECT_EQ(first->GetDisplayName(), u"ConfigAction with MYLINK");
    ASSERT_EQ(first->GetBehaviours()->Size(), 2u);
    auto* b0 = dynamic_cast<THWConfigControlActionBehavior*>(first->GetBehaviours()->GetByIndex(0));
    auto* b1 = dynamic_cast<THWConfigControlActionBehavior*>(first->GetBehaviours()->GetByIndex(1));
    EXPECT_EQ(b0->GetEventType(), 4);
    EXPECT_EQ(b1->GetEventType(), 2);     // the event name is looked up upper-cased
    EXPECT_EQ(b1->GetCondition(), u"$X"); // stored upper-cased
    EXPECT_EQ(b0->GetDataSource(), u"SRC");
    EXPECT_EQ(b0->GetDisplayName(), u"ConfigControlActionBehavior0");

    // '$' is part of the key; an unknown event name gives event 0.
    THWConfigControlAction* dollar = Add(u"$MyLink", u"NOSUCH", u"1");
    EXPECT_NE(dollar, first);
    EXPECT_EQ(dollar->GetID(), Utf16Crc(u"$MYLINK"));
    EXPECT_EQ(dynamic_cast<THWConfigControlActionBehavior*>(dollar->GetBehaviours()->GetByIndex(0))->GetEventType(), 0);
    EXPECT_TRUE(actions->HasAction(u"mylink"));
    EXPECT_EQ(actions->FindAction(u"other"), nullptr);
}

TEST_F(TActionTest, AnEventRunsTheFirstBehaviourOfThatEventWhoseConditionIsOne) {
    THWConfigControlAction* action = Add(u"L", u"CAINIT", u"C4", u"S4");
    Add(u"L", u"CACHANGE", u"C2", u"S2");
    Add(u"L", u"CACHANGE", u"C2B", u"S2B");
    evalAnswer = [](IVAQClass*, const UnicodeString& t) -> int32_t {
        if (t == u"C2B")
            return 2; // true for data sources, never selects a behaviour
        if (t == u"S2" || t == u"S4")
            return 7;
        if (t.substr(0, 1) == u"C")
            return 1;
        return HWUndefined;
    };
    EXPECT_TRUE(action->FireEvent(2));
    EXPECT_EQ(Texts(), (std::vector<UnicodeString>{u"C2", u"S2"}));
    evalCalls.clear();
    EXPECT_TRUE(action->FireEvent(4));
    EXPECT_EQ(Texts(), (std::vector<UnicodeString>{u"C4", u"S4"}));

    // A condition of 2 is never selected; an undefined statement counts as true.
    evalAnswer = [](IVAQClass*, const UnicodeString& t) -> int32_t {
        return t == u"C2B" ? 2 : t == u"C2" ? 0 : HWUndefined;
    };
    int32_t position = -5;
    EXPECT_FALSE(action->FindBehaviour(2, position));
    EXPECT_EQ(position, -5);
    EXPECT_TRUE(action->DoAction(1));
    EXPECT_FALSE(action->DoAction(3));
    EXPECT_FALSE(action->DoAction(-1));

    // An event without behaviours evaluates nothing.
    evalCalls.clear();
    EXPECT_FALSE(action->FireEvent(1));
    EXPECT_TRUE(evalCalls.empty());
}

TEST_F(TActionTest, ConditionOfTwoIsOfferedAsDataSourceButNeverSelected) {
    THWConfigControlAction* action = Add(u"L", u"CAINIT", u"C0", u"", u"ZERO");
    Add(u"L", u"CAINIT", u"C2", u"", u"TWO");
    AddTerms(u"TWO", {u"A"});
    evalAnswer = [](IVAQClass*, const UnicodeString& t) -> int32_t { return t == u"C2" ? 2 : 0; };
    int context = 0;
    action->SetContext(reinterpret_cast<IVAQClass*>(&context));
    EXPECT_EQ(action->GetDataSource(), u"TWO");
    TObjectsList list;
    EXPECT_EQ(action->ListDataSourceForEvent(4, &list, reinterpret_cast<IVAQClass*>(&context)), 1);
    int32_t position = 0;
    EXPECT_FALSE(action->FindBehaviour(4, position));
    // Without a context the conditions do not hold; the list stays as it was.
    list.push_back(TListObject(1, u"kept", 0));
    EXPECT_EQ(action->ListDataSourceForEvent(4, &list, nullptr), 0);
    EXPECT_EQ(list.size(), 2u);
}

TEST_F(TActionTest, ControlReferencesAreReducedAndSwitchTheContextOfThatExpressionOnly) {
    const struct {
        std::u16string in, out;
        bool found;
    } cases[] = {
        {u"$CONTROL.ENABLED", u"$ENABLED", true},
        {u"$CONTROL.A+$CONTROL.B", u"$A+$B", true},
        {u"1+$CONTROL", u"1+$", true},
        {u"$CONTROL.", u"$", true},
        {u"$X", u"$X", false},
    };
    for (const auto& c : cases) {
        UnicodeString text(c.in);
        EXPECT_EQ(THWConfigControlAction::ReduceControlReferences(text), c.found) << UnicodeString(c.in).ToUtf8();
        EXPECT_EQ(text, c.out) << UnicodeString(c.in).ToUtf8();
    }

    THWConfigControlAction* action = Add(u"L", u"CACLICK", u"$control.enabled", u"S");
    Add(u"L", u"CACLICK", u"$X", u"T");
    int context = 0;
    auto* ctx = reinterpret_cast<IVAQClass*>(&context);
    action->SetContext(ctx);
    evalAnswer = [](IVAQClass*, const UnicodeString& t) -> int32_t { return t == u"$X" || t == u"T" ? 1 : 0; };
    EXPECT_TRUE(action->FireEvent(1));
    ASSERT_EQ(evalCalls.size(), 3u);
    EXPECT_EQ(evalCalls[0].text, u"$ENABLED");
    EXPECT_EQ(evalCalls[0].context, static_cast<IVAQClass*>(action));
    EXPECT_EQ(evalCalls[1].text, u"$X");
    EXPECT_EQ(evalCalls[1].context, ctx);
    EXPECT_EQ(evalCalls[2].context, ctx);
}

TEST_F(TActionTest, LinkingReleasesTheEarlierControlAndLogs) {
    THWConfigControlAction* action = Add(u"LINK", u"CACLICK", u"1");
    TFakeControl first(u"link", u"First"), second(u"LINK", u"Second"), none(u"nothing");
    int context = 0;
    EXPECT_FALSE(actions->LinkControl(&none, nullptr));
    EXPECT_EQ(LogCount(u"Can't link, because no config control found!)"), 1u);

    ASSERT_TRUE(actions->LinkControl(&first, reinterpret_cast<IVAQClass*>(&context)));
    EXPECT_EQ(first.action, action);
    EXPECT_EQ(action->GetControl(), &first);
    EXPECT_EQ(action->GetContext(), reinterpret_cast<IVAQClass*>(&context));
    EXPECT_EQ(LogCount(u"Try to link ConfigControl with ConfigControlAction (ActionLinkName: link)"), 1u);

    ASSERT_TRUE(actions->LinkControl(&second, nullptr));
    EXPECT_EQ(first.action, nullptr);
    EXPECT_EQ(first.releases, 1);
    EXPECT_EQ(action->GetControl(), &second);
    EXPECT_EQ(second.action, action);

    // Either side ends the link; a second release does nothing.
    second.ReleaseConfigAction();
    EXPECT_EQ(action->GetControl(), nullptr);
    EXPECT_EQ(second.action, nullptr);
    const int releases = second.releases;
    action->ReleaseControl();
    EXPECT_EQ(second.releases, releases);

    // The firing line names the linked control's component.
    ASSERT_TRUE(actions->LinkControl(&first, nullptr));
    EXPECT_FALSE(action->FireEvent(3));
    EXPECT_EQ(LogCount(u"Control First fired event= 3"), 1u);
}

TEST_F(TActionTest, FillControlListsTheDataSourceAndRaisesEventFour) {
    THWConfigControlAction* action = Add(u"L", u"CACLICK", u"1", u"S");
    TFakeControl control(u"L");
    ASSERT_TRUE(actions->LinkControl(&control, nullptr));
    evalAnswer = [](IVAQClass*, const UnicodeString&) -> int32_t { return 1; };
    control.RefreshFromAction();
    EXPECT_EQ(control.itemCalls, 1);
    EXPECT_TRUE(control.items.empty());
    EXPECT_TRUE(evalCalls.empty()); // no event-4 behaviour: nothing evaluated

    set->AddDefine(u"", u"OPT_A", 10);
    db->HashStrRegister(HWStringHash(u"OPT_B"), u"OPT_B");
    AddTerms(u"OPTIONS", {u"OPT_A", u"OPT_B"});
    Add(u"L", u"CAINIT", u"1", u"SINIT", u"options");
    control.RefreshFromAction();
    ASSERT_EQ(control.items.size(), 2u);
    EXPECT_EQ(control.items[0].first, 10u);
    EXPECT_EQ(control.items[0].second, u"OPT_A");
    // No define: the undefined id and the language text of the name.
    EXPECT_EQ(control.items[1].first, uint32_t(HWUndefined));
    EXPECT_EQ(control.items[1].second, db->GetLangString(u"OPT_B"));
    EXPECT_EQ(Texts().back(), u"SINIT");
    (void)action;
}

TEST_F(TActionTest, DataSourcesFromRelationsVectorsAndPartTypes) {
    THWConfigControlAction* action = Add(u"L", u"CAINIT", u"1");
    TObjectsList list;
    list.push_back(TListObject(1, u"old", 0));
    EXPECT_EQ(action->ListDataSource(u"", &list), 0);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(action->ListDataSource(u"$$$", &list), 0);
    EXPECT_EQ(action->ListDataSource(u"NO_SUCH_KEY_OR_VECTOR", &list), 0);
    EXPECT_EQ(action->ListDataSource(u"X", nullptr), 0);

    // A term naming a part type is labelled with the part's name.
    auto* part = dynamic_cast<THWPartInfo*>(set->GetParts()->Add(Bo_ns::InvalidIndex));
    part->SetID(77, Bo_ns::sidNotify);
    part->SetName(u"Fader Unit");
    set->AddDefine(u"", u"PARTTYPE_FADER", 77);
    set->AddDefine(u"", u"PARTTYPE_NONE", 0);
    AddTerms(u"PARTS", {u"PARTTYPE_FADER", u"PARTTYPE_NONE"});
    ASSERT_EQ(action->ListDataSource(u"Parts", &list), 2);
    EXPECT_EQ(list[0].id, 77u);
    EXPECT_EQ(list[0].name, u"Fader Unit");
    EXPECT_EQ(list[1].id, 0u);
    EXPECT_EQ(list[1].name, db->GetLangString(u"PARTTYPE_NONE"));
}

TEST_F(TActionTest, ControlPropertiesReadAndWrite) {
    THWConfigControlAction* action = Add(u"L", u"CACLICK", u"1");
    // Without a linked control: reads -1, writes nothing.
    int32_t five = 5;
    EXPECT_EQ(action->GetControlProperty(u"Tag"), -1);
    EXPECT_EQ(action->SetControlProperty(u"Tag", &five), 1);

    TFakeControl control(u"L");
    ASSERT_TRUE(actions->LinkControl(&control, nullptr));
    EXPECT_EQ(action->SetControlProperty(u"$CONTROL.Enabled", &five), 1);
    EXPECT_TRUE(control.component.enabled);
    EXPECT_EQ(action->SetControlProperty(u"tag", &five), 1);
    EXPECT_EQ(control.component.tag, 5);
    int32_t zero = 0;
    action->SetControlProperty(u"ENABLED", &zero);
    EXPECT_FALSE(control.component.enabled);
    EXPECT_EQ(action->SetControlProperty(u"Caption", &five), 1); // another kind: nothing
    EXPECT_EQ(action->SetControlProperty(u"Missing", &five), 1);

    // Reading: integers as they are, enumerations through the define of their value name.
    EXPECT_EQ(action->GetControlProperty(u"$a.b.Tag"), 5);
    EXPECT_EQ(action->GetControlProperty(u"Enabled"), HWUndefined);
    set->AddDefine(u"", u"False", 0);
    EXPECT_EQ(action->GetControlProperty(u"Enabled"), 0);
    EXPECT_EQ(action->GetControlProperty(u"Caption"), -1);

    const uint32_t tagHash = db->StrToHash(u"TAG");
    EXPECT_EQ(action->GetDefineByHash2(tagHash), (TKindedValue{5, hkvFixed}));
    const uint32_t missing = db->StrToHash(u"NOPROPERTY");
    EXPECT_EQ(action->GetDefineByHash2(missing), (TKindedValue{-1, hkvFixed}));
}

TEST_F(TActionTest, ActionsOfADataSetRoundTripAndBehavioursStayOutWithValuesOnly) {
    Add(u"Link1", u"CAINIT", u"C", u"S", u"D");
    Add(u"Link1", u"CACHANGE", u"C2");
    Add(u"Link2", u"CACLICK", u"1");

    THWInfoRoot copy(nullptr);
    ASSERT_LT(RoundTrip(*set, copy), Bo_ns::bfrFirstError);
    THWConfigControlActions* read = copy.GetConfCtrlActions();
    ASSERT_EQ(read->Size(), 2u);
    auto* a = dynamic_cast<THWConfigControlAction*>(read->FindAction(u"LINK1"));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetActionLinkName(), u"Link1");
    EXPECT_EQ(a->GetControl(), nullptr);
    ASSERT_EQ(a->GetBehaviours()->Size(), 2u);
    auto* b = dynamic_cast<THWConfigControlActionBehavior*>(a->GetBehaviours()->GetByIndex(0));
    EXPECT_EQ(b->GetEventType(), 4);
    EXPECT_EQ(b->GetCondition(), u"C");
    EXPECT_EQ(b->GetActionStatement(), u"S");
    EXPECT_EQ(b->GetDataSource(), u"D");

    // With 0x800 an action streams its values only.
    auto* original = dynamic_cast<THWConfigControlAction*>(actions->FindAction(u"Link1"));
    THWConfigControlAction alone(nullptr);
    ASSERT_LT(RoundTrip(*original, alone, Bo_ns::bffValuesOnly), Bo_ns::bfrFirstError);
    EXPECT_EQ(alone.GetActionLinkName(), u"Link1");
    EXPECT_EQ(alone.GetBehaviours()->Size(), 0u);
}

TEST_F(TActionTest, ControlExpressionsReadAndWriteTheLinkedControlThroughTheEvaluator) {
    SetConfigActionEvaluatorForTesting(nullptr); // the expression evaluator itself
    THWConfigControlAction* action = Add(u"L", u"CACLICK", u"$CONTROL.TAG EQ 5", u"$CONTROL.ENABLED:1");
    Add(u"L", u"CACHANGE", u"1", u"$CONTROL.TAG:$CONTROL.TAG+1");
    TFakeControl control(u"L");
    ASSERT_TRUE(actions->LinkControl(&control, nullptr));
    control.component.tag = 4;
    EXPECT_FALSE(action->FireEvent(1));
    EXPECT_FALSE(control.component.enabled);
    control.component.tag = 5;
    EXPECT_TRUE(action->FireEvent(1));
    EXPECT_TRUE(control.component.enabled);
    EXPECT_EQ(LogCount(u"Control Ctrl DoAction $CONTROL.ENABLED:1"), 1u);
    action->FireEvent(2);
    EXPECT_EQ(control.component.tag, 6);
}

TEST_F(TActionTest, ConfigActionElementsArePreparedBeforeTheyAreAdded) {
    Platform::TXmlDocument doc;
    ASSERT_TRUE(doc.LoadXml(u"<ROOT><CONFIGACTION link='$$MyLink' event='CAINIT' datasource='src' action='a'/>"
                            u"<CONFIGACTION link='mylink' event='2147483642' condition='$x eq 1'/></ROOT>"));
    Platform::TXmlNode first = doc.DocumentElement().FirstChild();
    IHWConfigControlAction* a = actions->AddAction(first);
    IHWConfigControlAction* b = actions->AddAction(first.NextSibling());
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->GetActionLinkName(), u"MYLINK");
    auto* action = dynamic_cast<THWConfigControlAction*>(a);
    ASSERT_EQ(action->GetBehaviours()->Size(), 2u);
    auto* b0 = dynamic_cast<THWConfigControlActionBehavior*>(action->GetBehaviours()->GetByIndex(0));
    auto* b1 = dynamic_cast<THWConfigControlActionBehavior*>(action->GetBehaviours()->GetByIndex(1));
    EXPECT_EQ(b0->GetCondition(), u"1");
    EXPECT_EQ(b0->GetEventType(), 4);
    EXPECT_EQ(b0->GetDataSource(), u"SRC");
    EXPECT_EQ(b1->GetCondition(), u"$X EQ 1");
    EXPECT_EQ(b1->GetEventType(), 0);
    EXPECT_EQ(LogCount(u"HWInfo: new ConfigControl in xml found! add-cfgctrlatcion(OK)"), 2u);
}

} // namespace configcontrolactiontests
