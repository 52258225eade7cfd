// The information editors: the icon from the program's bitmaps beside its caption (and a missing one), the text from
// a property of the selected objects or from the text source, and where and how large the text is placed.
#include "Components/Controls/VAQObjectEditor/Qt/VAQEditInfo.h"
#include "Shared/Services/VAQEditorContainerProvider.h"
#include "VAQPXLogic/Framework/tests/ECTestSupport.h"

#include <QApplication>
#include <QFontInfo>
#include <QImage>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace ectest;
using namespace Vaqobjecteditor_ns;

// Channels with a text property "Title" (a string value object, as the program's texts are).
class TTitledChannel : public TChannel {
public:
    explicit TTitledChannel(IBlockObject* Parent) : TChannel(Parent) {
        TVAQPropertyInfoTypesEx Props[] = {PropHeld(u"Title", ttypText127)};
        AddProperties(Props);
    }
};

class TTitledVector : public TChannelVector {
public:
    using TChannelVector::TChannelVector;
    IBlockObject* CreateElement() override { return new TTitledChannel(this); }
};

class TTitledRoot : public TBlockObject {
public:
    TTitledRoot() : TBlockObject(nullptr, 0x1234) {
        Vector = new TTitledVector(this, 2);
        for (const char16_t* Title : {u"A", u"B"}) {
            auto* Channel = static_cast<TChannel*>(Vector->Add(InvalidIndex));
            Channel->SetPropValue(u"Title", UnicodeString(Title));
        }
        Undo = std::make_unique<TUndoManager>(this);
    }
    ~TTitledRoot() override { Undo.reset(); }
    int16_t DoIOObject(TBlockFilter* Filter) override {
        IBlockObject* Child = Vector;
        Filter->DoIONamedBO(u"Channels", Child, 0);
        return Filter->GetResult();
    }
    TChannelVector* Vector;
    std::unique_ptr<TUndoManager> Undo;
};

// The text source knows "STR_HELLO".
class TTextProvider : public IVAQEditorContainerProvider {
public:
    EC_ns::IVAQEditControllerFactory* GetControllerFactory() override { return nullptr; }
    Bo_ns::IBlockObject* CreateTempObject(const UnicodeString&) override { return nullptr; }
    void ReleaseTempObject(Bo_ns::IBlockObject*) override {}
    Bo_ns::IVAQXMLDefinitionProvider* GetGUIDefinitions() override { return nullptr; }
    Bo_ns::IItemRegister* GetItemRegister() override { return nullptr; }
    UnicodeString GetCaption(const UnicodeString& Name, const UnicodeString& Default) override {
        return Name == u"STR_HELLO" ? UnicodeString(u"Hello there") : Default;
    }
    EC_ns::IVAQEC_Container* CreateECContainer(void*) override { return nullptr; }
    void ReleaseECContainer(EC_ns::IVAQEC_Container*) override {}
    int32_t EvaluateCondition(Bo_ns::IVAQClass*, const UnicodeString&) override { return 1; }
};

class InfoEditorsTest : public ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        RegisterStandardEditors();
        Frame.SetProvider(&Provider);
        Host.resize(500, 300);
        Root = std::make_unique<TTitledRoot>();
        Controller = std::make_unique<TTestController>();
        Controller->Initialize();
        Controller->SetUndoManager(Root->Undo.get());
        Controller->SetEditMode(cmEdit);
        Controller->SetContext(Root->Vector);
    }
    void TearDown() override {
        Controller.reset();
        Root.reset();
        ControllerTest::TearDown();
    }
    void Select(const std::vector<int32_t>& Indices) {
        Controller->ClearSelection(false);
        Controller->SetSelectionIndices(Indices, {}, false);
    }
    // Activates the editor for the selection's property names and updates it.
    static bool Show(TVAQEditorBase& Editor, const std::vector<UnicodeString>& Names) {
        if (!Editor.IsActivationAllowed(Names))
            return false;
        Editor.SetActive(true);
        Editor.Update();
        return true;
    }
    std::vector<UnicodeString> Names{u"GAIN", u"TITLE"};

    QWidget Host;
    TVAQEditorGUIFrame Frame;
    TTextProvider Provider;
    std::unique_ptr<TTitledRoot> Root;
    std::unique_ptr<TTestController> Controller;
};

TEST_F(InfoEditorsTest, IconShowsTheBitmapWithItsCaptionCentredBeside) {
    Select({0});
    std::unique_ptr<TVAQEditorBase> Made(CreateEditor(u"Icon", &Frame, &Host, Controller.get(), u"info"));
    auto* Icon = dynamic_cast<TVAQEdit_InfoIcon*>(Made.get());
    ASSERT_NE(Icon, nullptr);
    Icon->SetLabelText(u"Note");
    ASSERT_TRUE(Show(*Icon, Names));
    EXPECT_EQ(Icon->IconName(), u"INFO");
    QLabel* Image = Icon->Image();
    EXPECT_EQ(Image->geometry(), QRect(10, 10, 32, 32));
    TStaticText* Caption = Icon->GetLabel();
    EXPECT_EQ(Caption->x(), 32 + 15);
    EXPECT_EQ(Caption->y(), 10 + 16 - Caption->height() / 2);
    EXPECT_EQ(Icon->GetPanel()->height(), 10 + 32 + 10);
    // The picture's pixels: blue inside, magenta made transparent in the corner.
    const QImage Shot = Icon->GetPanel()->grab().toImage();
    EXPECT_EQ(QColor(Shot.pixel(10 + 8, 10 + 16)), QColor(30, 90, 200));
    EXPECT_NE(QColor(Shot.pixel(10, 10)), QColor(255, 0, 255));
    EXPECT_EQ(QColor(Shot.pixel(10, 10)), QColor(Shot.pixel(5, 5)));

    // No name: never active; an unknown name: no picture, the page still built.
    TVAQEdit_InfoIcon Unnamed(&Frame, &Host, Controller.get(), u"");
    EXPECT_FALSE(Unnamed.IsActivationAllowed(Names));
    TVAQEdit_InfoIcon Unknown(&Frame, &Host, Controller.get(), u"no_such_bitmap");
    ASSERT_TRUE(Show(Unknown, Names));
    EXPECT_TRUE(Unknown.Image()->pixmap().isNull());
    EXPECT_EQ(Unknown.GetPanel()->height(), 10 + 0 + 10);
}

TEST_F(InfoEditorsTest, TextComesFromThePropertyOrTheTextSource) {
    Select({0});
    TVAQEdit_InfoText Title(&Frame, &Host, Controller.get(), u"Title");
    ASSERT_TRUE(Show(Title, Names));
    EXPECT_EQ(Title.DataProperty(), u"TITLE");
    EXPECT_EQ(Title.TextLabel()->text().toStdString(), "A");
    Select({0, 1});
    Title.Update();
    EXPECT_EQ(Title.TextLabel()->text().toStdString(), "A(Not unique!)");
    TVAQEdit_InfoText Gain(&Frame, &Host, Controller.get(), u"Gain");
    static_cast<TChannel*>(Root->Vector->GetByIndex(0))->Gain = 7;
    ASSERT_TRUE(Show(Gain, Names));
    EXPECT_EQ(Gain.TextLabel()->text().toStdString(), "7");

    TVAQEdit_InfoText Hello(&Frame, &Host, Controller.get(), u"str_hello");
    ASSERT_TRUE(Show(Hello, Names));
    EXPECT_EQ(Hello.StringID(), u"STR_HELLO");
    EXPECT_EQ(Hello.TextLabel()->text().toStdString(), "Hello there");

    TVAQEdit_InfoText Empty(&Frame, &Host, Controller.get(), u"");
    EXPECT_FALSE(Empty.IsActivationAllowed(Names));
    TVAQEdit_InfoText Unbound(&Frame, &Host, nullptr, u"str_hello");
    EXPECT_FALSE(Unbound.IsActivationAllowed(Names));
}

TEST_F(InfoEditorsTest, TextStartsBesideTheCaptionAndHasItsDefaultSize) {
    Select({0});
    TVAQEdit_InfoText Text(&Frame, &Host, Controller.get(), u"str_hello");
    ASSERT_TRUE(Show(Text, Names));
    TStaticText* Caption = Text.GetLabel();
    const struct { int Left, Width, Start; } Cases[] = {{15, 0, 15}, {15, 40, 150}, {15, 200, 235}, {30, 0, 30}};
    for (const auto& Case : Cases) {
        Caption->setGeometry(Case.Left, Caption->y(), Case.Width, Caption->height());
        Text.DoUpdate();
        EXPECT_EQ(Text.TextLabel()->x(), Case.Start) << Case.Left << " " << Case.Width;
        EXPECT_EQ(Text.TextLabel()->y(), Caption->y());
    }
    EXPECT_EQ(Text.TextLabel()->width(), 250);
    EXPECT_EQ(Text.TextLabel()->height(), 5 * QFontInfo(Text.TextLabel()->font()).pixelSize());
    EXPECT_EQ(Text.GetPanel()->height(), Caption->y() + Text.TextLabel()->height());
    EXPECT_TRUE(Text.TextLabel()->wordWrap());
}

} // namespace
