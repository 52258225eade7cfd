// Menus of object and part lists (separators, missing records, enabled states, captions, the entry copies the items
// own) and the flat look of a control.
#include "Components/Controls/VAQObjectEditor/Qt/VAQPXControlsCommon.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQPXLogic/Framework/tests/ECTestSupport.h"

#include <QAction>
#include <QFrame>
#include <QMenu>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace ectest;
using namespace Vaqobjecteditor_ns;

std::vector<std::string> Captions(QMenu& Menu) {
    std::vector<std::string> out;
    for (QAction* item : Menu.actions())
        out.push_back(item->isSeparator() ? "-" : item->text().toStdString() + (item->isEnabled() ? "" : "(off)"));
    return out;
}

TEST_F(ControllerTest, ObjectMenuCaptionsAndEnabledEntries) {
    TProjectRoot Root;
    QMenu menu;
    menu.setObjectName("Sources");
    TObjectsList list(nullptr, u"L");
    list.push_back(TListObject(static_cast<IVAQEditObject*>(Root.At(0))));
    list.push_back(TListObject(7, u"Named", 0));
    list.push_back(TListObject(9, u"", 0));
    int clicks = 0;
    const auto disableNamed = [](TListObject& Entry, uint32_t, UnicodeString&, int32_t&, bool& Enabled) {
        Enabled = Entry.name != u"Named";
    };
    FillObjectMenu(
        &menu, [&](QAction*) { ++clicks; }, disableNamed, list, false);
    const std::vector<std::string> captions = Captions(menu);
    ASSERT_EQ(captions.size(), 3u);
    EXPECT_EQ(captions[0], "Ch1"); // the object's name
    EXPECT_EQ(captions[1], "Named(off)");
    EXPECT_EQ(captions[2].substr(captions[2].size() - 2), "-9"); // the stored type's name and the id
    EXPECT_EQ(menu.actions()[0]->objectName(), QString("Sources_00000000"));
    ASSERT_NE(GetMenuItemEntry(menu.actions()[1]), nullptr);
    EXPECT_EQ(GetMenuItemEntry(menu.actions()[1])->id, 7u);
    menu.actions()[0]->trigger();
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(menu.isEnabled());

    FillObjectMenu(&menu, {}, disableNamed, list, true);
    EXPECT_EQ(Captions(menu).size(), 2u);
    FillObjectMenu(&menu, {}, {}, TObjectsList(nullptr, u"Empty"), false);
    EXPECT_TRUE(menu.actions().isEmpty());
    EXPECT_FALSE(menu.isEnabled());
}

TEST_F(ControllerTest, PartsMenuSeparatorsAndMissingRecords) {
    QMenu menu;
    TObjectsList list(nullptr, u"Parts");
    list.push_back(TListObject(0x10, u"", 1));
    list.push_back(TListObject(PartsMenuSeparator, u"", 0));
    list.push_back(TListObject(0x99, u"", 0)); // no record
    list.push_back(TListObject(0x20, u"", 2));
    const auto lookup = [](uint32_t ID, uint32_t Second, UnicodeString& A, UnicodeString& B, IVAQClass*& Record,
                           uint32_t& Bits) {
        if (ID == 0x99)
            return false;
        A = ID == 0x10 ? u"Stagebox" : u"Fader";
        B = Second == 1 ? u"Mk1" : u"Mk2";
        Record = nullptr;
        Bits = ID == 0x10 ? 0x3u : 0xFFFFFFFFu;
        return true;
    };
    std::vector<uint32_t> bits;
    FillPartsMenu(
        &menu, {},
        [&](TListObject&, uint32_t Value, UnicodeString&, int32_t&, bool& Enabled) {
            bits.push_back(Value);
            Enabled = false; // only the state: the entry stays
        },
        list, lookup);
    EXPECT_EQ(Captions(menu), (std::vector<std::string>{"Stagebox Mk1(off)", "-", "Fader Mk2(off)"}));
    EXPECT_EQ(bits, (std::vector<uint32_t>{0x3u, 0xFFFFFFFFu}));
    EXPECT_EQ(menu.actions()[2]->objectName().right(8), QString("00000020"));
}

TEST_F(ControllerTest, MenuItemsOwnTheirEntryCopies) {
    TProjectRoot Root;
    // Entries of property references are copies; a copy left behind keeps its property alive, which the fixture's
    // count of property objects sees.
    TObjectsList list(nullptr, u"Props");
    Root.At(0)->ListProperties(list, false);
    ASSERT_FALSE(list.empty());
    {
        auto menu = std::make_unique<QMenu>();
        FillObjectMenu(menu.get(), {}, {}, list, false);
        FillObjectMenu(menu.get(), {}, {}, list, false); // the first items are cleared
        EXPECT_EQ(menu->actions().size(), static_cast<qsizetype>(list.size()));
        // Destroyed without ClearMenuItems.
    }
    QMenu cleared;
    FillObjectMenu(&cleared, {}, {}, list, false);
    ClearMenuItems(&cleared);
    EXPECT_TRUE(cleared.actions().isEmpty());
    list.Clear();
}

TEST(ControlsCommon, MakeFlatTakesTheButtonFace) {
    QFrame frame;
    frame.setFrameShape(QFrame::Box);
    MakeFlat(&frame);
    EXPECT_EQ(frame.frameShape(), QFrame::NoFrame);
    EXPECT_EQ(frame.palette().color(QPalette::Window), frame.palette().color(QPalette::Button));
    EXPECT_TRUE(frame.autoFillBackground());
}

} // namespace
