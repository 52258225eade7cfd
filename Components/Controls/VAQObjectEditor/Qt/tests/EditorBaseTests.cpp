// The editor base on a small test frame: the editor tree and activation, the layout of the panels, the update cycle
// under exceptions and re-entry, definitions and the caption label.
#include "Components/Controls/VAQObjectEditor/Qt/VAQEditorBase.h"
#include "Shared/Services/VAQAppBase.h"
#include "TestSupport/PropertyTestSupport.h"
#include "VAQPXData/Intf/XMLDefinedIntf.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include "Components/Controls/Qt/TestSupport/QtTestSupport.h"

#include <QApplication>
#include <QLineEdit>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

using namespace Vaqobjecteditor_ns;

// How often the layout asked an editor for its width or height.
int SizeAsks = 0;

// An editor kind that counts its steps and throws on request.
class TTestEditor : public TVAQEditorBase {
public:
    TTestEditor(TVAQEditorGUIFrame* Frame, QWidget* Parent, const UnicodeString& Property, bool Root = false)
        : TVAQEditorBase(Frame, Parent, nullptr, Property), FRoot(Root) {}

    bool IsRoot() const override { return FRoot; }
    void DoUpdate() override {
        ++Updates;
        if (OnUpdate)
            OnUpdate();
        if (UpdateFromInside)
            Update();
        if (ThrowInUpdate)
            throw std::runtime_error("update");
    }
    void DoClear() override { ++Clears; }
    void Activate() override {
        if (ThrowInActivate)
            throw std::runtime_error("activate");
        TVAQEditorBase::Activate();
    }
    void DoBeginUpdate() override { GetPanel(); }
    int32_t GetWidth() override {
        ++SizeAsks;
        return TVAQEditorBase::GetWidth();
    }
    int32_t GetHeight() override {
        ++SizeAsks;
        return TVAQEditorBase::GetHeight();
    }

    int Updates = 0;
    int Clears = 0;
    std::function<void()> OnUpdate;
    bool UpdateFromInside = false;
    bool ThrowInUpdate = false;
    bool ThrowInActivate = false;

private:
    bool FRoot;
};

// The logic system's engine as far as "Options" needs it: "name:value" assignments separated by ';', a quoted value
// written as text, any other as a number; each written to the context's property of that name.
class TTestEngine : public Pxd_ns::IPXExpressionEngine {
public:
    TTestEngine() { FPrevious = Pxd_ns::SetXMLExpressionEngine(this); }
    ~TTestEngine() { Pxd_ns::SetXMLExpressionEngine(FPrevious); }
    void RunExpression(const UnicodeString&, Pxd_ns::IPXXMLDefinedOwner*) override {}
    uint8_t Evaluate(const UnicodeString& Text, Bo_ns::IVAQClass* Context, Bo_ns::TVAQPropertyData&) override {
        auto* properties = dynamic_cast<Bo_ns::IVAQPropertyManager*>(Context);
        size_t start = 0;
        while (properties && start < Text.size()) {
            size_t end = Text.find(u';', start);
            if (end == UnicodeString::npos)
                end = Text.size();
            const UnicodeString part = Text.substr(start, end - start);
            const size_t colon = part.find(u':');
            if (colon != UnicodeString::npos) {
                const UnicodeString name = part.substr(0, colon);
                const UnicodeString value = part.substr(colon + 1);
                if (value.size() >= 2 && value.front() == u'\'' && value.back() == u'\'')
                    properties->SetPropValue(name, UnicodeString(value.substr(1, value.size() - 2)));
                else
                    properties->SetPropValue(name, int32_t{StrToIntDef(value, 0)});
            }
            start = end + 1;
        }
        return 1;
    }

private:
    Pxd_ns::IPXExpressionEngine* FPrevious;
};

// A GUI definition element: "Align", "Margins" and "UniqueID" when given.
std::unique_ptr<Vaq_ctrls::TControlOptions> Definition(uint8_t Align, std::u16string_view Margins = u"",
                                                       uint32_t UniqueID = 0) {
    auto def = std::make_unique<Vaq_ctrls::TControlOptions>();
    def->DeclareUInt8(u"Align", Align);
    if (!Margins.empty())
        def->DeclareText(u"Margins", Margins);
    if (UniqueID)
        def->DeclareUInt32(u"UniqueID", UniqueID);
    return def;
}

// A test frame on a 500 x 300 host with a root editor; editors are made and destroyed by the test.
class EditorBaseTest : public proptest::TPropertyPartsTest {
protected:
    EditorBaseTest() : TPropertyPartsTest(&Bo_ns::GetPropertyObjectCount, "the editors left properties behind") {}

    void SetUp() override {
        TPropertyPartsTest::SetUp();
        Host = std::make_unique<QWidget>();
        Host->resize(500, 300);
        Frame.SetHostControl(Host.get());
        Root = std::make_unique<TTestEditor>(&Frame, Host.get(), u"", true);
        Frame.SetRootEditor(Root.get());
    }
    void TearDown() override {
        Root.reset();
        Defs.clear();
        Host.reset();
        TPropertyPartsTest::TearDown();
    }

    TTestEditor* Add(TVAQEditorBase* Parent, uint8_t Align, std::u16string_view Margins = u"",
                     const char16_t* Property = u"P") {
        auto* editor =
            new TTestEditor(&Frame, Parent->GetClientControl() ? Parent->GetClientControl() : Host.get(), Property);
        Parent->AddChild(editor);
        Defs.push_back(Definition(Align, Margins, static_cast<uint32_t>(Defs.size() + 1)));
        editor->SetDefinition(Defs.back().get());
        return editor;
    }
    // The frame's layout run.
    void LayOut() {
        DisableAlign(Host.get());
        Root->ResetLayout();
        Root->Update();
        Root->EndUpdate();
        EnableAlign(Host.get());
    }

    std::unique_ptr<QWidget> Host;
    TVAQEditorGUIFrame Frame;
    std::unique_ptr<TTestEditor> Root;
    std::vector<std::unique_ptr<Vaq_ctrls::TControlOptions>> Defs;
};

TEST_F(EditorBaseTest, DeactivationWalksTheSubtreeActivationDoesNot) {
    TTestEditor* parent = Add(Root.get(), edaTop);
    TTestEditor* child = Add(parent, edaTop);
    TTestEditor* grandChild = Add(child, edaTop);
    EXPECT_TRUE(parent->SetActive(true));
    EXPECT_FALSE(parent->SetActive(true));
    EXPECT_FALSE(child->IsActive());
    child->SetActive(true);
    grandChild->SetActive(true);
    EXPECT_EQ(Frame.GetActiveCount(), 3u);
    EXPECT_EQ(Frame.FindActive(child->GetUniqueID()), child);

    parent->SetActive(false);
    EXPECT_FALSE(child->IsActive());
    EXPECT_FALSE(grandChild->IsActive());
    EXPECT_EQ(Frame.GetActiveCount(), 0u);
    EXPECT_EQ(grandChild->Clears, 1);
    EXPECT_EQ(GetAlignDisabledCount(Host.get()), 0);
}

// A destroyed editor leaves no entry under any id it was entered under, also ids its definition no longer gives, and
// takes no entry that another editor holds now.
TEST_F(EditorBaseTest, ADestroyedEditorLeavesNoActiveEntryBehind) {
    TTestEditor* moved = Add(Root.get(), edaTop);
    TTestEditor* other = Add(Root.get(), edaTop);
    const uint32_t firstID = moved->GetUniqueID();
    moved->SetActive(true);
    for (const uint32_t id : {100u, 101u}) {
        Defs.push_back(Definition(edaTop, u"", id));
        moved->SetDefinition(Defs.back().get());
        Frame.RegisterActive(moved);
    }
    ASSERT_EQ(Frame.FindActive(firstID), moved);
    ASSERT_EQ(Frame.FindActive(100), moved);
    // The other editor takes id 100 over.
    Defs.push_back(Definition(edaTop, u"", 100));
    other->SetDefinition(Defs.back().get());
    other->SetActive(true);
    ASSERT_EQ(Frame.FindActive(100), other);

    Root->RemoveChild(moved);
    EXPECT_EQ(Frame.FindActive(firstID), nullptr);
    EXPECT_EQ(Frame.FindActive(101), nullptr);
    EXPECT_EQ(Frame.FindActive(100), other);
    EXPECT_EQ(Frame.GetActiveCount(), 1u);
    Root->RemoveChild(other);
    EXPECT_EQ(Frame.GetActiveCount(), 0u);
}

TEST_F(EditorBaseTest, RemoveChildSearchesDepthFirstAndSparesNotOwned) {
    TTestEditor* parent = Add(Root.get(), edaTop);
    TTestEditor* kept = Add(parent, edaTop);
    TTestEditor* removed = Add(parent, edaTop);
    TTestEditor* last = Add(parent, edaTop);
    kept->SetNotOwned(true);
    Root->RemoveChild(kept);
    Root->RemoveChild(removed);
    ASSERT_EQ(parent->GetChildren().size(), 2u);
    EXPECT_EQ(parent->GetChildren()[0], kept);
    EXPECT_EQ(last->GetIndex(), 1);
    // The parent never deletes a child it does not own.
    std::unique_ptr<TTestEditor> owner(kept);
    Root->DeleteChildren();
}

// Bounds of two siblings laid out under the root by their alignments.
TEST_F(EditorBaseTest, SiblingsPlacedByAlignment) {
    const struct {
        uint8_t First, Second;
        TEditorBounds Bounds;
    } cases[] = {
        {edaTop, edaTop, {0, 22, 400, 44}},    // top under top
        {edaLeft, edaLeft, {400, 0, 800, 22}}, // left after left: same top
        {edaTop, edaLeft, {0, 22, 400, 44}},   // left after top: below
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.First) + "/" + std::to_string(c.Second));
        Root->SetActive(false);
        Root->DeleteChildren();
        TTestEditor* first = Add(Root.get(), c.First);
        TTestEditor* second = Add(Root.get(), c.Second);
        Root->SetActive(true);
        first->SetActive(true);
        second->SetActive(true);
        LayOut();
        EXPECT_EQ(second->GetBounds().Top, c.Bounds.Top);
        EXPECT_EQ(second->GetBounds().Left, c.Bounds.Left);
        EXPECT_EQ(second->GetBounds().Bottom, c.Bounds.Bottom);
    }
}

TEST_F(EditorBaseTest, ClientTakesTheAlignmentOfItsNeighbour) {
    TTestEditor* client = Add(Root.get(), edaClient);
    TTestEditor* next = Add(Root.get(), 6);
    Root->SetActive(true);
    client->SetActive(true);
    next->SetActive(true);
    LayOut();
    EXPECT_EQ(client->GetAlign(), 6); // no previous sibling: the next one's

    Root->SetActive(false);
    Root->DeleteChildren();
    TTestEditor* top = Add(Root.get(), edaTop);
    TTestEditor* second = Add(Root.get(), edaClient);
    Root->SetActive(true);
    top->SetActive(true);
    second->SetActive(true);
    LayOut();
    EXPECT_EQ(second->GetAlign(), edaTop); // the previous one's
    EXPECT_EQ(second->GetBounds().Top, 22);
}

// A layout of 1,000 siblings asks each of them for its size a few times, not once per sibling: the full pass takes
// its parent's client width and height once. A top-aligned editor reaches across the parent's client width, a
// left-aligned one down its height.
TEST_F(EditorBaseTest, ALayoutOfAThousandSiblingsAsksEachForItsSizeAFewTimes) {
    constexpr int Count = 1000;
    for (uint8_t Align : {edaTop, edaLeft}) {
        SCOPED_TRACE(int{Align});
        Root->SetActive(false);
        Root->DeleteChildren();
        Defs.clear();
        std::vector<TTestEditor*> Editors;
        for (int Index = 0; Index < Count; ++Index)
            Editors.push_back(Add(Root.get(), Align));
        Root->SetActive(true);
        for (TTestEditor* Editor : Editors)
            Editor->SetActive(true);
        SizeAsks = 0;
        LayOut();
        EXPECT_LT(SizeAsks, 20 * Count);
        const int32_t Width = Root->GetClientWidth();
        const int32_t Height = Root->GetHeight();
        ASSERT_GT(Width, 0);
        for (TTestEditor* Editor : {Editors.front(), Editors[Count / 2], Editors.back()}) {
            if (Align == edaTop)
                EXPECT_EQ(Editor->GetBounds().Right, Width);
            else
                EXPECT_EQ(Editor->GetBounds().Bottom, Height);
        }
    }
}

TEST_F(EditorBaseTest, PanelsPlacedOnTheHost) {
    TTestEditor* top = Add(Root.get(), edaTop, u"4,2");
    TTestEditor* left = Add(Root.get(), edaLeft);
    TTestEditor* parent = Add(Root.get(), edaLeft, u"3,5,7,9");
    TTestEditor* hidden = Add(parent, edaTop);
    Root->SetActive(true);
    for (TTestEditor* editor : {top, left, parent})
        editor->SetActive(true);
    LayOut();
    // Level 1, top-aligned: as wide as the host's client width minus the margins.
    EXPECT_EQ(top->GetPanel()->geometry(), QRect(4, 2, 500 - 4, 22 + 2));
    EXPECT_TRUE(top->GetPanel()->isVisible() || !Host->isVisible());
    EXPECT_EQ(left->GetPanel()->geometry(), QRect(0, 24, 400, 22));
    EXPECT_FALSE(hidden->IsActive());
    // Children all inactive: no span, the margins only.
    EXPECT_EQ(parent->GetHeight(), 5 + 9);
    EXPECT_EQ(parent->GetWidth(), 3 + 7);
    EXPECT_EQ(GetAlignDisabledCount(Host.get()), 0);
}

TEST_F(EditorBaseTest, UpdateCycleUnderExceptionsAndReentry) {
    TTestEditor* editor = Add(Root.get(), edaTop);
    Root->SetActive(true);
    editor->SetActive(true);
    LayOut();
    editor->UpdateFromInside = true;
    const int before = editor->Updates;
    editor->Update();
    EXPECT_EQ(editor->Updates, before + 1); // the update from inside returned at once

    editor->UpdateFromInside = false;
    editor->ThrowInUpdate = true;
    editor->ResetLayout();
    EXPECT_THROW(editor->Update(), std::runtime_error);
    EXPECT_FALSE(editor->IsInUpdate());
    editor->ThrowInUpdate = false;

    TTestEditor* failing = Add(Root.get(), edaTop);
    failing->ThrowInActivate = true;
    EXPECT_THROW(failing->SetActive(true), std::runtime_error);
    EXPECT_EQ(GetAlignDisabledCount(failing->GetParentControl()), 0);
}

TEST_F(EditorBaseTest, FullPassRunsAfterAnExceptionInUpdate) {
    TTestEditor* editor = Add(Root.get(), edaTop);
    Root->SetActive(true);
    editor->SetActive(true);
    editor->ResetLayout();
    // The base pass is done before the kind's value is shown on the next run: make it so, then fail.
    editor->SetFlag(edfBasePos, true);
    editor->ThrowInUpdate = true;
    EXPECT_THROW(editor->Update(), std::runtime_error);
    EXPECT_TRUE(editor->GetFlags() & edfFullPos);
    EXPECT_FALSE(editor->IsInUpdate());
}

TEST_F(EditorBaseTest, DefinitionsPropertyAndLabel) {
    TTestEditor* editor = Add(Root.get(), edaLeft, u"1,2,3,4,5");
    EXPECT_EQ(editor->GetAlign(), edaLeft);
    EXPECT_EQ(editor->GetMargins(), (std::array<int32_t, 4>{1, 2, 3, 4}));
    EXPECT_EQ(editor->GetUniqueID(), 1u);
    TTestEditor bare(&Frame, Host.get(), u"Name");
    EXPECT_EQ(bare.GetUniqueID(), NoUniqueID);

    // The property: an exact compare; another case clears the shown value.
    EXPECT_FALSE(editor->SetProperty(u"P"));
    EXPECT_EQ(editor->Clears, 0);
    EXPECT_TRUE(editor->SetProperty(u"p"));
    EXPECT_EQ(editor->Clears, 1);

    TStaticText* label = editor->GetLabel();
    EXPECT_EQ(label->geometry().topLeft(), QPoint(15, 8));
    EXPECT_EQ(label->width(), 150);
    editor->GetControlOptions()->SetPropValue(Vaq_ctrls::OptLabelSize, int32_t{200});
    editor->SetLabelText(u"Caption");
    EXPECT_EQ(label->width(), 200);
    EXPECT_EQ(label->text(), QString("Caption"));
}

TEST_F(EditorBaseTest, EnteringAPanelMakesTheCurrentEditor) {
    TTestEditor* first = Add(Root.get(), edaTop);
    TTestEditor* second = Add(Root.get(), edaTop);
    TTestEditor* inner = Add(second, edaTop); // its panel lies in the second's
    Root->SetActive(true);
    first->SetActive(true);
    second->SetActive(true);
    inner->SetActive(true);
    LayOut();
    auto* edit = new QLineEdit(second->GetPanel());
    auto* other = new QLineEdit(second->GetPanel());
    auto* innerEdit = new QLineEdit(inner->GetPanel());
    Host->show();
    QApplication::setActiveWindow(Host.get());
    edit->setFocus();
    ASSERT_TRUE(qttest::ProcessUntil([&] { return edit->hasFocus(); }));
    EXPECT_EQ(Frame.GetCurrentEditor(), second->GetUniqueID());
    Frame.SetCurrentEditor(0);
    other->setFocus(); // moving inside the panel enters nothing
    ASSERT_TRUE(qttest::ProcessUntil([&] { return other->hasFocus(); }));
    EXPECT_EQ(Frame.GetCurrentEditor(), 0u);
    // Of nested panels the innermost one entered decides; going back out into the outer one enters nothing.
    innerEdit->setFocus();
    ASSERT_TRUE(qttest::ProcessUntil([&] { return innerEdit->hasFocus(); }));
    EXPECT_EQ(Frame.GetCurrentEditor(), inner->GetUniqueID());
    Frame.SetCurrentEditor(0);
    edit->setFocus();
    ASSERT_TRUE(qttest::ProcessUntil([&] { return edit->hasFocus(); }));
    EXPECT_EQ(Frame.GetCurrentEditor(), 0u);
}

TEST_F(EditorBaseTest, BadDefinitionsRefusedWithoutHarm) {
    TTestEditor* top = Add(Root.get(), edaTop);
    TTestEditor* odd = Add(Root.get(), 255, u"9999999999,-5,,,,x");
    EXPECT_EQ(odd->GetMargins(), (std::array<int32_t, 4>{0, -5, 0, 0}));
    Root->SetActive(true);
    top->SetActive(true);
    odd->SetActive(true);
    LayOut();
    // An alignment of no placement rule keeps its place: below nothing, beside nothing.
    EXPECT_EQ(odd->GetBounds().Top, 0);
    EXPECT_EQ(odd->GetBounds().Left, 0);
    // Without "UniqueID" the property system's invalid value is the key.
    auto def = std::make_unique<Vaq_ctrls::TControlOptions>();
    def->DeclareUInt8(u"Align", edaTop);
    TTestEditor bare(&Frame, Host.get(), u"P");
    bare.SetDefinition(def.get());
    EXPECT_EQ(bare.GetUniqueID(), 0x7FFFFFFFu);
    // A long "Options" text with assignments to undeclared names changes no option.
    TTestEngine engine;
    UnicodeString options;
    while (options.size() < 64 * 1024)
        options += u"Undeclared:1;";
    def->DeclareText(u"Options", options);
    TTestEditor optioned(&Frame, Host.get(), u"P");
    optioned.SetDefinition(def.get());
    EXPECT_EQ(optioned.GetControlOptions()->GetDynaPropCount(Vaq_ctrls::CtrlOptionsGroupNumber), 6);
    bare.SetDefinition(nullptr);
    optioned.SetDefinition(nullptr);
}

TEST_F(EditorBaseTest, SizeFromAControlNeverNegative) {
    TTestEditor* editor = Add(Root.get(), edaTop);
    QWidget control;
    control.setGeometry(-50, -40, 10, 10); // a hidden control never sized
    EXPECT_TRUE(editor->SetSizeFromControl(&control, 5, 6));
    editor->CalcSize();
    EXPECT_TRUE(editor->SetSizeFromControl(&control, 5, 6));
    EXPECT_FALSE(editor->SetSizeFromControl(&control, 5, 6));
    EXPECT_EQ(editor->GetHeight(), 6);
    EXPECT_EQ(editor->GetWidth(), 5);
    EXPECT_TRUE(editor->SetSizeFromControl(nullptr, 1, 1));
    EXPECT_EQ(editor->GetWidth(), 1);
}

class TOptionsEditor : public TTestEditor {
public:
    using TTestEditor::TTestEditor;
    void ReadOptions(const std::vector<UnicodeString>& AssignedNames) override { Assigned = AssignedNames; }
    std::vector<UnicodeString> Assigned;
};

TEST_F(EditorBaseTest, OptionsAssignedThroughTheEngine) {
    auto def = Definition(edaTop);
    def->DeclareText(u"Options", u"LabelSize:200;LabelAlign:'JFRIGHT';Nope:3;PickProperty:42");
    TOptionsEditor editor(&Frame, Host.get(), u"P");
    {
        // Without an engine the options keep their defaults.
        editor.SetDefinition(def.get());
        EXPECT_EQ(editor.GetControlOptions()->GetPropValue<int32_t>(Vaq_ctrls::OptLabelSize), -1);
        EXPECT_TRUE(editor.Assigned.empty());
        editor.SetDefinition(nullptr);
    }
    TTestEngine engine;
    editor.SetDefinition(def.get());
    Vaq_ctrls::TControlOptions* options = editor.GetControlOptions();
    EXPECT_EQ(options->GetPropValue<int32_t>(Vaq_ctrls::OptLabelSize), 200);
    EXPECT_EQ(options->GetPropValue<uint32_t>(Vaq_ctrls::OptPickProperty), 42u);
    EXPECT_EQ(editor.GetLabelAlign(), TLabelAlign::Right);
    // Only the declared options that were written; the undeclared name is ignored.
    EXPECT_EQ(editor.Assigned, (std::vector<UnicodeString>{u"LabelSize", u"LabelAlign", u"PickProperty"}));
    EXPECT_FALSE(options->HasProperty(u"Nope"));

    // Another definition declares the defaults afresh.
    auto plain = Definition(edaTop);
    editor.SetDefinition(plain.get());
    EXPECT_EQ(options->GetPropValue<int32_t>(Vaq_ctrls::OptLabelSize), -1);
    EXPECT_EQ(options->GetPropValue<uint32_t>(Vaq_ctrls::OptPickProperty), 0xFFFFFFFFu);
    editor.SetDefinition(nullptr);
}

} // namespace

// An application object with a display scale of 1.25 (120 pixels per inch).
class TScaledApp : public Vaqapp::TVAQAppBase {
public:
    TScaledApp() : TVAQAppBase(0) {}
    long double GetDisplayScale() override { return 1.25L; }
};

TEST_F(EditorBaseTest, DefaultSizesFollowTheDisplayScale) {
    TTestEditor* plain = Add(Root.get(), edaTop);
    EXPECT_EQ(plain->GetLabel()->geometry().topLeft(), QPoint(15, 8));
    EXPECT_EQ(plain->GetLabel()->width(), 150);
    TScaledApp app;
    TTestEditor* scaled = Add(Root.get(), edaTop);
    // trunc(15 x 1.25), trunc(8 x 1.25), trunc(150 x 1.25); the panel trunc(400 x 1.25) x trunc(22 x 1.25).
    EXPECT_EQ(scaled->GetLabel()->geometry().topLeft(), QPoint(18, 10));
    EXPECT_EQ(scaled->GetLabel()->width(), 187);
    EXPECT_EQ(scaled->GetPanel()->size(), QSize(500, 27));
}

TEST_F(EditorBaseTest, DebugTexts) {
    TTestEditor* editor = Add(Root.get(), edaTop);
    editor->SetLabelText(u"Gain");
    const std::string description = editor->GetDescription().ToUtf8();
    EXPECT_EQ(description,
              "ED_NULL(#" + std::to_string(editor->GetSerial()) + "/Gain) - DS(<NO DataSource>) Prop(P) Active(NO)");
    const std::string text = editor->GetDebugText().ToUtf8();
    // A missing "ChildID" reads as the invalid value; the size is the one computed so far.
    EXPECT_EQ(
        text.rfind("Editor Definition ID/ChildID(1/2147483647) IsRoot(NO) Height/Width(0/0):\n\tAlign=1, UniqueID=1\n",
                   0),
        0u)
        << text;
    EXPECT_NE(text.find("\nControl(QWidget) Control-Width(400)\n\nData Element Props:\n\t<NO Data>"), std::string::npos)
        << text;
    TTestEditor bare(&Frame, Host.get(), u"P");
    EXPECT_NE(bare.GetDebugText().ToUtf8().find("(2147483642/0) IsRoot(NO)"), std::string::npos)
        << bare.GetDebugText().ToUtf8();
    EXPECT_NE(bare.GetDebugText().ToUtf8().find(":\n\t<NO Definition>\n"), std::string::npos);
}

TEST_F(EditorBaseTest, TraceGuardsCloseAfterAnException) {
    Vaqinfo_ns::TVAQInfoSettings settings;
    settings.filter = Vaqinfo_ns::VAQ_CAT_CALLSTACK | Vaqinfo_ns::VAQ_CAT_PROFILING | 1;
    Vaqinfo_ns::InfoFormatter().Start(settings);
    TTestEditor* editor = Add(Root.get(), edaTop);
    Root->SetActive(true);
    int32_t depthInUpdate = -1;
    editor->OnUpdate = [&] { depthInUpdate = Vaqinfo_ns::InfoFormatter().StackDepth(); };
    editor->SetActive(true);
    EXPECT_EQ(depthInUpdate, 2); // SetActive, then Update
    editor->ThrowInUpdate = true;
    EXPECT_THROW(editor->Update(), std::runtime_error);
    EXPECT_EQ(Vaqinfo_ns::InfoFormatter().StackDepth(), 0);
    Vaqinfo_ns::InfoFormatter().Stop();
}
