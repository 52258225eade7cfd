// Tests of the property editors in the program: the window mode's start registers the standard editor kinds, and the
// application's editor-container provider feeds a container that shows a sample strip's editor page.
#include "Plexor/PX5App.h"
#include "Plexor/PlexorStart.h"
#include "Plexor/Windows/PlexorWindowMode.h"

#include "Components/Controls/Qt/TestSupport/QtTestSupport.h"
#include "Components/Controls/VAQObjectEditor/Qt/VAQEditorContainer.h"
#include "Components/Controls/VAQObjectEditor/Qt/VAQEditorFactory.h"
#include "Shared/Services/tests/AppTestSupport.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQData/Properties/XMLClassDef.h"
#include "VAQPXLogic/Framework/EditControllerBase.h"

#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QScrollArea>
#include <gtest/gtest.h>

#include <memory>

namespace editorpagetests {

namespace {

using namespace Plexor_ns;
using namespace Vaqobjecteditor_ns;

// The master of the container: it lists the one object it is given.
class TOneObjectController final : public EC_ns::TVAQEditControllerBase {
public:
    TOneObjectController() : TVAQEditControllerBase(nullptr, nullptr) {}
    uint32_t GetControllerKind() override { return 0x01120001; }
    Bo_ns::IBlockObject* Object = nullptr;

protected:
    void FillObjectList(Bo_ns::TObjectsList& List, const Bo_ns::TListObject*, uint16_t Level) override {
        if (Level == 0 && Object != nullptr)
            List.push_back(Bo_ns::TListObject(Object, Object->GetID(), u"Strip"));
    }
};

// Runs the step on the application started as the window mode starts it (its registrations, no terminal messages).
int WithWindowStart(const std::function<int(TPX5App&)>& Step) {
    TApplicationHooks Hooks;
    Hooks.TerminalMessages = false;
    AddWindowRegistrations(Hooks);
    return WithApplication(UnicodeString(), Step, false, Hooks);
}

struct EditorPage : apptest::TAppFixture {
    apptest::TWatchdog Watchdog;
};

TEST_F(EditorPage, TheWindowStartRegistersTheStandardKinds) {
    const int Code = WithWindowStart([](TPX5App&) {
        // The standard kinds, then the product's own: the group, the audio, logic and pot links, the colour editors,
        // the nested and preview editors and more as they come.
        EXPECT_GE(GetEditorCount(), 32u);
        EXPECT_EQ(GetEditorAliasCount(), GetEditorCount());
        for (const char16_t* Alias :
             {u"StringRO", u"comboBox", u"CheckBox", u"LabelEdit", u"PictureSelect", u"EDGroup", u"AudioLink",
              u"LogicLink", u"AudioLinkMulti", u"LogicLinkMulti", u"PotLink", u"ColorList", u"KeyColorList",
              u"ConditionalLabelList", u"KeyEdit", u"EncoderFctnSet", u"KeyPreview", u"TFTPreview", u"XMLEdit"})
            EXPECT_NE(FindEditorClassID(Alias), nullptr) << UnicodeString(Alias).ToUtf8();
        return 0;
    });
    EXPECT_EQ(Code, 0);
}

// The provider of the application makes the information object and the strip of the sample definitions and lists
// their frames; the strip's "EditorPage" shows its group with the editors inside.
TEST_F(EditorPage, TheProviderFeedsAContainerWithTheSampleStripsPage) {
    const int Code = WithWindowStart([](TPX5App& App) {
        IVAQEditorContainerProvider* Provider = App.GetEditorContainerProvider();
        Bo_ns::IBlockObject* Strip = Provider->CreateTempObject(u"CLASS_SAMPLE_STRIP");
        if (Strip == nullptr) {
            ADD_FAILURE() << "no sample strip";
            return 1;
        }
        QWidget Host;
        Host.resize(420, 320);
        Host.show();
        auto Master = std::make_unique<TOneObjectController>();
        Master->Initialize();
        Master->SetEditMode(EC_ns::cmEdit);
        auto Container =
            std::make_unique<TVAQEditorContainer>(EditorContainerControllerKind, &Host, Master.get(), Provider);
        QWidget* Frame = Container->GetFrameControl();
        Frame->resize(400, 300);
        Container->SetGUIFrameName(u"EditorPage");
        EXPECT_TRUE(Container->SetActive(true));
        // No object yet: the hint of the sample's information frame.
        EXPECT_NE(Container->GetCurrentFrameID(), 0u);
        auto* Info = dynamic_cast<Bo_ns::IVAQPropertyManager*>(Container->GetInfoObject());
        EXPECT_EQ(Info != nullptr ? Info->GetPropText(u"STR_INFO_001", nullptr, u"") : UnicodeString(),
                  u"Please add an element");
        const uint32_t InfoFrame = Container->GetCurrentFrameID();

        Master->Object = Strip;
        Master->UpdateObjectsList();
        Master->SetSelectionIndices({0}, {}, false);
        Container->OnUpdate(Master.get(), EC_ns::surSelection);
        EXPECT_NE(Container->GetCurrentFrameID(), 0u);
        EXPECT_NE(Container->GetCurrentFrameID(), InfoFrame);

        QWidget* Group = nullptr;
        QLabel* Mode = nullptr;
        for (QWidget* Child : Frame->findChildren<QWidget*>()) {
            if (Child->objectName().startsWith(QStringLiteral("ED_GrpBox_")) && Child->isVisible())
                Group = Child;
            if (auto* Label = qobject_cast<QLabel*>(Child); Label && Label->text().startsWith(QStringLiteral("Mode\t")))
                Mode = Label;
        }
        EXPECT_NE(Group, nullptr);
        EXPECT_NE(Mode, nullptr);
        if (Group == nullptr || Mode == nullptr)
            return 1;
        EXPECT_TRUE(Group->isAncestorOf(Mode));
        EXPECT_EQ(Group->property("title").toString().trimmed(), QStringLiteral("Strip"));
        qttest::ProcessUntil([&] { return Frame->isVisible(); });
        const QImage Picture = Frame->grab().toImage();
        const QPoint GroupAt = Group->mapTo(Frame, QPoint(0, 0));
        const QPoint ModeAt = Mode->mapTo(Frame, QPoint(0, 0));
        // The pinned look: the group's frame line one pixel inside its left edge, the caption "Mode" at its place
        // with dark text pixels in its first 30 columns.
        EXPECT_EQ(GroupAt, QPoint(1, 1));
        EXPECT_EQ(Picture.pixel(GroupAt.x() + 1, GroupAt.y() + Group->height() / 2), 0xFFD7D7D7u);
        EXPECT_NE(Picture.pixel(GroupAt.x() + 1, GroupAt.y() + Group->height() / 2),
                  Frame->palette().color(QPalette::Window).rgb());
        EXPECT_EQ(ModeAt, QPoint(16, 28));
        int Dark = 0;
        for (int y = ModeAt.y(); y < ModeAt.y() + Mode->height(); ++y)
            for (int x = ModeAt.x(); x < ModeAt.x() + 30; ++x)
                Dark += qGray(Picture.pixel(x, y)) < 100 ? 1 : 0;
        EXPECT_GT(Dark, 10);
        // The value of the strip's "Mode" beside its caption; the kinds without editor yet say so.
        EXPECT_EQ(Mode->text(), QStringLiteral("Mode\t0"));
        qttest::SaveScreenshot(*Frame, QStringLiteral("editor-page"));
        Container.reset();
        Master.reset();
        Provider->ReleaseTempObject(Strip);
        return 0;
    });
    EXPECT_EQ(Code, 0);
}

} // namespace

} // namespace editorpagetests
