// Which editors the selection activates: the property list, the "Visible" condition for every selected object, and
// properties that are kept away while several objects are selected.
#include "Components/Controls/VAQObjectEditor/Qt/VAQEditSimple.h"
#include "Components/Controls/VAQObjectEditor/Qt/VAQEditorBase.h"
#include "Shared/Services/VAQEditorContainerProvider.h"
#include "VAQPXLogic/Framework/ECFactory.h"
#include "VAQPXLogic/Framework/tests/ECTestSupport.h"
#include "VAQUtil/VAQMsgForm.h"

#include <QCheckBox>
#include <QLabel>
#include <QWidget>
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace ectest;
using namespace Vaqobjecteditor_ns;

// Channels that are class identities, as the program's objects are, so that conditions see them as their context.
class TClassChannel : public TChannel, public Bo_ns::IVAQClass {
public:
    explicit TClassChannel(IBlockObject* Parent) : TChannel(Parent), IVAQClass(static_cast<TVAQClassInfo*>(nullptr)) {}
};

class TClassChannelVector : public TChannelVector {
public:
    using TChannelVector::TChannelVector;
    IBlockObject* CreateElement() override { return new TClassChannel(this); }
};

// A root with the channels "Ch1" to "Ch3" and its undo manager.
class TClassRoot : public TBlockObject {
public:
    TClassRoot() : TBlockObject(nullptr, 0x1234) {
        Vector = new TClassChannelVector(this, 2);
        for (uint32_t index = 0; index < 3; ++index) {
            auto* channel = static_cast<TChannel*>(Vector->Add(InvalidIndex));
            channel->SetID(index + 1, 0);
            channel->Label = u"Ch" + UnicodeString(std::u16string(1, char16_t(u'1' + index)));
        }
        Undo = std::make_unique<TUndoManager>(this);
    }
    ~TClassRoot() override { Undo.reset(); }
    int16_t DoIOObject(TBlockFilter* Filter) override {
        IBlockObject* child = Vector;
        Filter->DoIONamedBO(u"Channels", child, 0);
        return Filter->GetResult();
    }
    TChannel* At(uint32_t Index) { return static_cast<TChannel*>(Vector->GetByIndex(Index)); }
    TChannelVector* Vector;
    std::unique_ptr<TUndoManager> Undo;
};

// A controller that records the picks its editors report.
class TPickController : public TTestController {
public:
    int32_t SetPickedProperty(uint32_t PropertyID, const UnicodeString& Caption) override {
        Picks.push_back(std::to_string(PropertyID) + ":" + Caption.ToUtf8());
        return 1;
    }
    std::vector<std::string> Picks;
};

// The controller factory: makes test controllers of any kind and counts what it made and destroyed.
class TTestFactory : public EC_ns::IVAQEditControllerFactory {
public:
    EC_ns::IVAQEditController* Create(EC_ns::IVAQEC_Container*, uint32_t Kind, EC_ns::TVAQEditCtrlBaseInit*) override {
        ++Created;
        auto* controller = new TTestController(nullptr, nullptr, Kind);
        controller->Initialize();
        return controller;
    }
    bool Destroy(EC_ns::IVAQEC_Container*, EC_ns::IVAQEditController* Controller) override {
        ++Destroyed;
        delete dynamic_cast<TTestController*>(Controller);
        return true;
    }
    EC_ns::IVAQEC_Container* CreateECContainer(EC_ns::TVAQViewControl*) override { return nullptr; }
    void DestroyECContainer(EC_ns::IVAQEC_Container*) override {}
    int Created = 0;
    int Destroyed = 0;
};

// The container's provider as far as the editors use it: conditions hold for every channel but "Ch2".
class TTestProvider : public IVAQEditorContainerProvider {
public:
    EC_ns::IVAQEditControllerFactory* GetControllerFactory() override { return &Factory; }
    Bo_ns::IBlockObject* CreateTempObject(const UnicodeString&) override { return nullptr; }
    void ReleaseTempObject(Bo_ns::IBlockObject*) override {}
    Bo_ns::IVAQXMLDefinitionProvider* GetGUIDefinitions() override { return nullptr; }
    Bo_ns::IItemRegister* GetItemRegister() override { return nullptr; }
    UnicodeString GetCaption(const UnicodeString& Name, const UnicodeString& Default) override {
        return Name == u"Known" ? UnicodeString(u"Shown") : Default;
    }
    EC_ns::IVAQEC_Container* CreateECContainer(void*) override { return nullptr; }
    void ReleaseECContainer(EC_ns::IVAQEC_Container*) override {}
    int32_t EvaluateCondition(Bo_ns::IVAQClass* Object, const UnicodeString& Text) override {
        auto* channel = dynamic_cast<TChannel*>(Object);
        Evaluated.push_back(channel ? channel->Label : UnicodeString(u"?"));
        return channel && channel->Label == u"Ch2" ? 0 : 1;
    }
    std::vector<UnicodeString> Evaluated;
    TTestFactory Factory;
};

class ActivationTest : public ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        Frame.SetProvider(&Provider);
        Root = std::make_unique<TClassRoot>();
        Controller = std::make_unique<TPickController>();
        Controller->Initialize();
        Controller->SetUndoManager(Root->Undo.get());
        Controller->SetEditMode(cmEdit);
        Controller->SetContext(Root->Vector);
    }
    void TearDown() override {
        Controller.reset();
        Defs.clear();
        Root.reset();
        ControllerTest::TearDown();
    }
    // An editor of the property with a definition, holding the condition when one is given.
    std::unique_ptr<TVAQEditorBase> Editor(const char16_t* Property, const char16_t* Visible = nullptr) {
        Defs.push_back(std::make_unique<Vaq_ctrls::TControlOptions>());
        if (Visible)
            Defs.back()->DeclareText(u"Visible", Visible);
        auto editor = std::make_unique<TVAQEditorBase>(&Frame, &Host, Controller.get(), Property);
        editor->SetDefinition(Defs.back().get());
        return editor;
    }
    void SelectChannels(const std::vector<int32_t>& Indices) {
        Controller->ClearSelection(false);
        Controller->SetSelectionIndices(Indices, {}, false);
        ASSERT_EQ(Controller->GetSelectedList().size(), Indices.size());
    }

    QWidget Host;
    TVAQEditorGUIFrame Frame;
    TTestProvider Provider;
    std::unique_ptr<TClassRoot> Root;
    std::unique_ptr<TPickController> Controller;
    std::vector<std::unique_ptr<Vaq_ctrls::TControlOptions>> Defs;
};

TEST_F(ActivationTest, PropertyNameListedInUpperCase) {
    SelectChannels({0});
    auto editor = Editor(u"Gain");
    EXPECT_TRUE(editor->IsActivationAllowed({u"GAIN", u"LEVEL"}));
    EXPECT_FALSE(editor->IsActivationAllowed({u"Gain"}));
    EXPECT_FALSE(editor->IsActivationAllowed({}));
    editor.reset();
}

TEST_F(ActivationTest, VisibleHoldsForEverySelectedObject) {
    SelectChannels({0, 2});
    auto editor = Editor(u"Gain", u"IsShown");
    EXPECT_TRUE(editor->IsActivationAllowed({u"GAIN"}));
    EXPECT_EQ(Provider.Evaluated, (std::vector<UnicodeString>{u"Ch1", u"Ch3"}));
    // One object that fails keeps the editor inactive; the walk stops there.
    SelectChannels({1, 2});
    Provider.Evaluated.clear();
    EXPECT_FALSE(editor->IsActivationAllowed({u"GAIN"}));
    EXPECT_EQ(Provider.Evaluated, (std::vector<UnicodeString>{u"Ch2"}));
    // An empty condition holds without asking.
    auto plain = Editor(u"Gain", u"");
    Provider.Evaluated.clear();
    EXPECT_TRUE(plain->IsActivationAllowed({u"GAIN"}));
    EXPECT_TRUE(Provider.Evaluated.empty());
}

TEST_F(ActivationTest, SingleSelectionPropertiesWithSeveralObjects) {
    Root->At(0)->FindProperty(u"Gain")->SetPropFlags(PropFlagSingleSelection);
    auto gain = Editor(u"Gain");
    SelectChannels({0});
    EXPECT_TRUE(gain->IsActivationAllowed({u"GAIN"}));
    SelectChannels({0, 1});
    EXPECT_FALSE(gain->IsActivationAllowed({u"GAIN"}));
    auto level = Editor(u"Level");
    EXPECT_TRUE(level->IsActivationAllowed({u"LEVEL"}));
    // A name beginning with '$' is exempt.
    auto special = Editor(u"$Gain");
    EXPECT_TRUE(special->IsActivationAllowed({u"$GAIN"}));
}

TEST_F(ActivationTest, PickGestureReportsByIdAndCtrlKey) {
    bool ctrl = false;
    SetCtrlKeyQuery([&ctrl] { return ctrl; });
    auto editor = Editor(u"Gain");
    QLabel label(QStringLiteral("Caption"));
    QCheckBox check(QStringLiteral("Check"));
    QWidget other;
    Vaq_ctrls::TControlOptions* options = editor->GetControlOptions();
    const struct {
        uint32_t Id;
        bool Ctrl;
        QObject* Sender;
        const char* Reported; // "" when nothing
    } cases[] = {
        {0xFFFFFFFF, true, &label, ""}, {0, false, &label, "0:Caption"}, {42, false, &label, ""},
        {42, true, &check, "42:Check"}, {0, false, &other, "0:unknown"},
    };
    for (const auto& c : cases) {
        options->SetPropValue(Vaq_ctrls::OptPickProperty, c.Id);
        ctrl = c.Ctrl;
        Controller->Picks.clear();
        editor->OnControlClick(c.Sender);
        EXPECT_EQ(Controller->Picks, c.Reported[0] ? std::vector<std::string>{c.Reported} : std::vector<std::string>{})
            << c.Id << " " << c.Ctrl;
    }
    SetCtrlKeyQuery({});
}

TEST_F(ActivationTest, OwnControllerFoundOrMadeAndReleasedOnce) {
    constexpr uint32_t OtherKind = 0x01120077;
    auto editor = Editor(u"Gain");
    // The data source of the kind is used directly.
    EXPECT_TRUE(editor->SetOwnController(Controller->GetKind(), 0));
    EXPECT_EQ(editor->GetOwnController(), Controller.get());
    EXPECT_FALSE(editor->OwnsController());
    EXPECT_EQ(Controller->GetRmtEC(), nullptr);

    // A related controller of the kind is found.
    TTestController related(nullptr, nullptr, OtherKind);
    related.Initialize();
    related.SetRmtEC(Controller.get());
    EXPECT_TRUE(editor->SetOwnController(OtherKind, 0));
    EXPECT_EQ(editor->GetOwnController(), &related);
    EXPECT_EQ(Provider.Factory.Created, 0);
    editor->SetOwnController(0, 0);
    related.SetRmtEC(nullptr);

    // Otherwise one is made through the factory, follows the data source and is destroyed once.
    EXPECT_TRUE(editor->SetOwnController(0x01120099, 0));
    EXPECT_TRUE(editor->OwnsController());
    EXPECT_EQ(Provider.Factory.Created, 1);
    EXPECT_EQ(editor->GetOwnController()->GetRmtEC(), Controller.get());
    editor->SetActive(true);
    EXPECT_EQ(editor->GetOwnController()->GetEditMode(), EC_ns::cmEdit);
    editor->SetActive(false);
    editor.reset();
    EXPECT_EQ(Provider.Factory.Destroyed, 1);
}

// Measures every character 7 pixels wide.
class TFixedMeasure : public Vaqinfo_ns::IVAQTextMeasure {
public:
    int TextWidth(std::u16string_view line) override { return 7 * static_cast<int>(line.size()); }
    int LineHeight() override { return 13; }
};

TEST_F(ActivationTest, ReadOnlyTextShowsCaptionTabAndValue) {
    RegisterStandardEditors();
    Root->At(0)->Gain = 5;
    std::unique_ptr<TVAQEditorBase> made(CreateEditor(u"stringro", &Frame, &Host, Controller.get(), u"Gain"));
    auto* editor = dynamic_cast<TVAQEdit_Simple*>(made.get());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->GetFactoryInfo().KindName.ToUtf8(), "ED_SimpleRO");
    TStaticText* label = editor->GetLabel();
    auto caption = [&] { return label->text().toStdString(); };

    SelectChannels({0});
    editor->SetLabelText(u"Name");
    EXPECT_EQ(caption(), "Name\t5");
    editor->SetLabelText(u"");
    EXPECT_EQ(caption(), "5");
    editor->SetLabelText(u"Name");
    Controller->LockGUI();
    editor->DoUpdateEdLabel();
    EXPECT_EQ(caption(), "Name\t");
    Controller->UnlockGUI();
    editor->SetProperty(u"Nope");
    editor->DoUpdateEdLabel();
    EXPECT_EQ(label->text().toStdU16String(), u"Name\t" + EC_ns::GetSelectedPropertyText(Controller.get(), u"Nope"));
    editor->SetProperty(u"Gain");
    Controller->ClearSelection(false);
    editor->DoUpdateEdLabel();
    EXPECT_EQ(caption(), "Name\t<EMPTY \"Gain\">");
    editor->DoClear();
    EXPECT_EQ(caption(), "");
    editor->SetDataSource(nullptr);
    editor->DoUpdateEdLabel();
    EXPECT_EQ(caption(), "Name\t");

    // The default width: the caption's width, the panel's margins and 50.
    TFixedMeasure measure;
    Frame.SetTextMeasure(&measure);
    editor->CalcSize();
    EXPECT_EQ(label->width(), 7 * 5 + 50);
    EXPECT_EQ(editor->GetWidth(), 15 + 7 * 5 + 50);
    Frame.SetTextMeasure(nullptr);
    EXPECT_NE(editor->GetDescription().ToUtf8().find(", GUI-Init(NO) Visible(NO) Enabled(YES)"), std::string::npos);
}

TEST_F(ActivationTest, CaptionThroughTheTextSourceAndLabelData) {
    SelectChannels({0, 1});
    Root->At(0)->Gain = 3;
    auto editor = Editor(u"Gain");
    TStaticText* label = editor->GetLabel();
    editor->SetLabelText(u"Known");
    EXPECT_EQ(label->text(), QString("Shown"));
    editor->SetLabelText(u"Unknown");
    EXPECT_EQ(label->text(), QString("Unknown"));
    // "UseLabelData": the selected objects' property as caption, marked when they differ; a missing one is harmless.
    editor->GetControlOptions()->SetPropValue(Vaq_ctrls::OptUseLabelData, UnicodeString(u"Gain"));
    editor->DoUpdateEdLabel();
    EXPECT_EQ(label->text().toStdU16String(), Controller->GetPropertyLabelText(u"Gain", true));
    EXPECT_NE(label->text().toStdString().find("Not unique"), std::string::npos);
    editor->GetControlOptions()->SetPropValue(Vaq_ctrls::OptUseLabelData, UnicodeString(u"Missing"));
    editor->DoUpdateEdLabel();
    // A negative "LabelSize" keeps the width.
    editor->GetControlOptions()->SetPropValue(Vaq_ctrls::OptLabelSize, int32_t{INT32_MIN});
    editor->DoUpdateEdLabel();
    EXPECT_EQ(label->width(), 150);
}

TEST(EditSimpleDoc, GermanRecordAsGiven) {
    const TVAQClassDocInfo* doc = EditSimpleDocInfo();
    EXPECT_EQ(doc->Name.ToUtf8(), "StringRO");
    EXPECT_EQ(doc->Description.ToUtf8(),
              "Entspricht einem einfachen Label, welches nur lesend auf den wert der property aus \"data\" zugreift.");
    ASSERT_EQ(doc->ChildCount, 6u);
    const char* names[] = {"data", "options", "enabled", "visible", "align", "margins"};
    const char* texts[] = {"Folgende Typen werden unterst\xC3\xBCtzt",
                           "Zur Zeit nicht unterst\xC3\xBCtzt",
                           "Siehe ...",
                           "Siehe ...",
                           "Siehe ...",
                           "Siehe ..."};
    for (uint32_t index = 0; index < 6; ++index) {
        EXPECT_EQ(doc->Children[index].Name.ToUtf8(), names[index]);
        EXPECT_EQ(doc->Children[index].Description.ToUtf8(), texts[index]);
    }
    ASSERT_EQ(doc->Children[0].ChildCount, 1u);
    EXPECT_EQ(doc->Children[0].Children[0].Name.ToUtf8(), "String");
    EXPECT_EQ(doc->Children[0].Children[0].Description.ToUtf8(), "Property vom typ [String] (@ref StringTypes)");
    RegisterStandardEditors();
    const Bo_ns::TVAQClassID* id = FindEditorClassID(u"StringRO");
    ASSERT_NE(id, nullptr);
    ASSERT_TRUE(GetEditorFactoryInfo(*id).Doc);
    EXPECT_EQ(GetEditorFactoryInfo(*id).Doc(), doc);
}

} // namespace
