// Tests of the configurable control wrappers and the draw grid on Qt (off-screen): events to the action, items and
// the bound property, the edit's integer, enabling a tree, the real action's "$CONTROL" writes and its going away,
// and the grid's scroll bars, highlighted headers and deferred painting.
#include "Components/Controls/Qt/TestSupport/QtTestSupport.h"
#include "Components/Controls/Qt/VAQConfigControls.h"
#include "Components/Controls/Qt/VAQGrid.h"
#include "HWDB/Classes/HWConfigControlActions.h"
#include "Platform/CustomAction.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQData/Properties/VAQPropertyDecl.h"
#include "VAQData/Properties/VAQPropertyManager.h"

#include <QImage>
#include <QScrollBar>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <vector>

namespace configcontrolstests {

namespace {

using namespace Vaqconfig_ns;

inline constexpr Bo_ns::TVAQClassID kContextID{0x5A11C0DE, 0x0001, 0x0002, {1, 2, 3, 4, 5, 6, 7, 8}};

// The object an action edits: one integer property "Sel".
class TContext : public Bo_ns::IVAQClass, public Bo_ns::TVAQPropertyManager {
public:
    TContext() : Bo_ns::IVAQClass(&kContextID), Bo_ns::TVAQPropertyManager(nullptr) {
        Bo_ns::TVAQPropertyInfoTypesEx info = Bo_ns::PropHeld(u"Sel", Bo_ns::ttypInt32);
        AddDynaProp(info, uint16_t{1});
    }
};

// The property descriptions exist while a test uses them.
class TPropertyParts {
public:
    TPropertyParts() { Bo_ns::InitPropertyInfo(); }
    ~TPropertyParts() { Bo_ns::DeinitPropertyInfo(); }
};

// Records the events; as the real action, it lets a still linked control go when it goes away.
class TFakeAction : public IHWConfigControlAction {
public:
    TFakeAction() = default;
    TFakeAction(const TFakeAction&) = delete;
    TFakeAction& operator=(const TFakeAction&) = delete;
    ~TFakeAction() { ReleaseControl(); }
    bool FireEvent(uint8_t e) override {
        events.push_back(e);
        if (onEvent)
            onEvent(e);
        return true;
    }
    bool FindBehaviour(uint8_t, int32_t&) override { return false; }
    bool DoAction(int32_t) override { return false; }
    void SetContext(Bo_ns::IVAQClass* c) override { context = c; }
    Bo_ns::IVAQClass* GetContext() override { return context; }
    void SetActionLinkName(const UnicodeString&) override {}
    UnicodeString GetActionLinkName() override { return u"LINK"; }
    void FillControl(IVAQConfigurableControl* c) override {
        Bo_ns::TObjectsList items;
        items.push_back(Bo_ns::TListObject(5, u"A", 0));
        items.push_back(Bo_ns::TListObject(9, u"B", 0));
        c->SetActionItems(&items);
    }
    void SetControl(IVAQConfigurableControl* c) override {
        control = c;
        if (c)
            c->SetConfigAction(this);
    }
    void ReleaseControl() override {
        ++releases;
        if (IVAQConfigurableControl* c = control) {
            control = nullptr;
            c->ReleaseConfigAction();
        }
    }
    IVAQConfigurableControl* GetControl() override { return control; }
    int32_t ListDataSource(const UnicodeString&, Bo_ns::TObjectsList*) override { return 0; }
    int32_t ListDataSourceForEvent(uint8_t, Bo_ns::TObjectsList*, Bo_ns::IVAQClass*) override { return 0; }
    UnicodeString GetDataSource() override { return {}; }
    int32_t SetControlProperty(const UnicodeString&, const int32_t*) override { return 1; }
    Hwinfo_ns::IHWInfo* GetHWInfo() override { return nullptr; }

    std::vector<uint8_t> events;
    std::function<void(uint8_t)> onEvent;
    Bo_ns::IVAQClass* context = nullptr;
    IVAQConfigurableControl* control = nullptr;
    int releases = 0;
};

TEST(ConfigControls, CheckBoxReportsClicksOnlyWhenLinked) {
    TVAQCheckBox box;
    box.click();
    EXPECT_EQ(box.GetControlValue(), 1);
    TFakeAction action;
    action.SetControl(&box);
    box.click();
    EXPECT_EQ(box.GetControlValue(), 0);
    EXPECT_EQ(action.events, std::vector<uint8_t>{ccaEventClick});
    box.SetControlValue(7);
    EXPECT_TRUE(box.isChecked());
    EXPECT_EQ(action.events.size(), 1u);
    box.ReleaseConfigAction();
    EXPECT_EQ(action.releases, 1);
    EXPECT_EQ(box.GetConfigAction(), nullptr);
}

TEST(ConfigControls, ComboTakesItemsAndWritesSelectionBeforeChange) {
    TPropertyParts parts;
    TContext context;
    ASSERT_NE(context.SetPropValue<int32_t>(u"Sel", 9), -1);
    TFakeAction action;
    action.SetContext(&context);
    TVAQComboBox combo;
    combo.SetActionProperty(u"Sel");
    EXPECT_EQ(combo.GetControlValue(), 0);
    action.SetControl(&combo);
    combo.RefreshFromAction();
    ASSERT_EQ(combo.count(), 2);
    EXPECT_EQ(combo.currentText(), QStringLiteral("B"));
    EXPECT_EQ(combo.GetControlValue(), 9);

    int32_t seenAtChange = 0;
    action.onEvent = [&](uint8_t e) {
        if (e == ccaEventChange)
            seenAtChange = context.GetPropValue<int32_t>(u"Sel");
    };
    combo.setCurrentIndex(0);
    emit combo.activated(0);
    EXPECT_EQ(seenAtChange, 5);
    EXPECT_EQ(action.events, (std::vector<uint8_t>{ccaEventClick, ccaEventChange}));

    combo.SetControlValue(0x7FFFFFFF);
    EXPECT_EQ(combo.currentIndex(), -1);
    EXPECT_EQ(combo.GetControlValue(), 0);
    combo.SetActionItems(nullptr);
    EXPECT_EQ(combo.count(), 0);

    // Duplicate ids: the first wins; many entries fit.
    Bo_ns::TObjectsList many;
    for (uint32_t i = 0; i < 100000; ++i)
        many.push_back(Bo_ns::TListObject(i % 1000, u"x", 0));
    combo.SetActionItems(&many);
    combo.SetControlValue(7);
    EXPECT_EQ(combo.currentIndex(), 7);
}

TEST(ConfigControls, EditReadsIntegerAndWritesDecimal) {
    TVAQEdit edit;
    const std::pair<const char*, int32_t> cases[] = {{"12a", 12}, {"abc", 0}, {"$1F", 31}, {"0x1F", 31},
                                                     {" -7", -7}, {"", 0},    {"0x", 0},   {"--5", 0}};
    for (const auto& [text, value] : cases) {
        edit.setText(QString::fromLatin1(text));
        EXPECT_EQ(edit.GetControlValue(), value) << text;
    }
    edit.setText(QString(64 * 1024, QLatin1Char('7')));
    EXPECT_EQ(edit.GetControlValue(), 777777777);
    edit.SetControlValue(37);
    EXPECT_EQ(edit.text(), QStringLiteral("37"));
    TFakeAction action;
    action.SetControl(&edit);
    edit.SetControlValue(38);
    EXPECT_EQ(action.events, std::vector<uint8_t>{ccaEventChange});
}

TEST(ConfigControls, SetControlsEnabledSkipsActionManagedControls) {
    QWidget panel;
    auto* layout = new QVBoxLayout(&panel);
    auto* plain = new TVAQEdit(&panel);
    auto* managed = new TVAQCheckBox(&panel);
    auto* inner = new QWidget(&panel);
    auto* deep = new TVAQComboBox(inner);
    layout->addWidget(plain);
    layout->addWidget(managed);
    layout->addWidget(inner);
    Platform::TActionList list;
    list.OnUpdate = [](Platform::TCustomAction*) {};
    Platform::TCustomAction* action = list.Add(std::make_unique<Platform::TCustomAction>());
    SetControlAction(managed, action);
    SetControlsEnabled(&panel, false);
    EXPECT_FALSE(panel.isEnabled());
    EXPECT_TRUE(plain->testAttribute(Qt::WA_ForceDisabled));
    EXPECT_TRUE(deep->testAttribute(Qt::WA_ForceDisabled));
    EXPECT_FALSE(managed->testAttribute(Qt::WA_ForceDisabled));
    list.OnUpdate = nullptr; // no update handler: the action no longer manages its control
    SetControlsEnabled(&panel, true);
    SetControlsEnabled(&panel, false);
    EXPECT_TRUE(managed->testAttribute(Qt::WA_ForceDisabled));
}

TEST(ConfigControls, RealActionWritesControlPropertiesAndUnlinksWhenGone) {
    TVAQCheckBox box;
    box.setObjectName(QStringLiteral("Box"));
    TVAQIntCtrl carrier;
    auto* action = new Hwinfo_ns::THWConfigControlAction(nullptr);
    action->SetControl(&box);
    ASSERT_EQ(box.GetConfigAction(), action);
    const int32_t zero = 0, one = 1;
    action->SetControlProperty(u"$CONTROL.Enabled", &zero);
    EXPECT_FALSE(box.isEnabled());
    action->SetControlProperty(u"$CONTROL.Checked", &one);
    EXPECT_TRUE(box.isChecked());
    EXPECT_EQ(action->GetControlProperty(u"$CONTROL.Value"), 1);
    EXPECT_EQ(box.Name, u"Box");
    delete action; // the data set goes away under the linked control
    EXPECT_EQ(box.GetConfigAction(), nullptr);
    box.click(); // no action to call any more

    auto* second = new Hwinfo_ns::THWConfigControlAction(nullptr);
    second->SetControl(&carrier);
    second->SetControlProperty(u"$CONTROL.Value", &one);
    EXPECT_EQ(carrier.GetControlValue(), 1);
    carrier.ReleaseConfigAction();
    EXPECT_EQ(second->GetControl(), nullptr);
    delete second;
}

// A grid of 11 rows of 20 pixels, one fixed, no grid lines.
class GridTest : public ::testing::Test {
protected:
    GridTest() {
        grid.SetColCount(3);
        grid.SetRowCount(11);
        grid.SetDefaultRowHeight(20);
        grid.SetDefaultColWidth(40);
        grid.SetGridLineWidth(0);
        grid.OnDrawCell = [this](Vaqgrid_ns::TVAQGrid*, int32_t, int32_t, const QRect&, uint8_t) { ++cells; };
    }
    Vaqgrid_ns::TVAQGrid grid;
    int cells = 0;
};

TEST_F(GridTest, ScrollBarThumbShowsTheVisibleShare) {
    grid.resize(500, 120);
    grid.UpdateScrollBars();
    const auto v = grid.LastVerticalScroll();
    ASSERT_TRUE(v.has_value());
    EXPECT_EQ(v->Max, 255);
    EXPECT_EQ(v->Page, 129);
    EXPECT_EQ(grid.verticalScrollBar()->pageStep(), 129);
    EXPECT_EQ(grid.verticalScrollBar()->maximum(), 255 - 129 + 1);

    Vaqgrid_ns::TVAQGrid all;
    all.SetRowCount(3);
    all.SetColCount(2);
    all.resize(800, 600);
    all.verticalScrollBar()->setRange(0, 17);
    all.UpdateScrollBars();
    EXPECT_FALSE(all.LastVerticalScroll().has_value());
    EXPECT_EQ(all.verticalScrollBar()->maximum(), 17);
}

TEST_F(GridTest, TheHorizontalBarShowsOnlyWhileColumnsDoNotFit) {
    grid.resize(500, 120);
    grid.show();
    grid.UpdateScrollBars();
    EXPECT_FALSE(grid.horizontalScrollBar()->isVisible());
    EXPECT_TRUE(grid.verticalScrollBar()->isVisible());
    grid.SetColCount(30);
    grid.UpdateScrollBars();
    EXPECT_TRUE(grid.horizontalScrollBar()->isVisible());
    qttest::SaveScreenshot(grid, QStringLiteral("GridColumnsDoNotFit"));
    grid.SetColCount(3);
    grid.UpdateScrollBars();
    EXPECT_FALSE(grid.horizontalScrollBar()->isVisible());
    qttest::SaveScreenshot(grid, QStringLiteral("GridColumnsFit"));
}

TEST_F(GridTest, HighlightedRowHeaderFollowsCurrentRow) {
    grid.SetOption(Vaqgrid_ns::dgoHighlightFixedRow, true);
    grid.resize(300, 300);
    const QColor highlight = grid.palette().color(QPalette::Highlight);
    auto headerColour = [&](int32_t row) {
        const QImage image = grid.viewport()->grab().toImage();
        const QRect cell = grid.CellRect(0, row);
        return QColor(image.pixel(cell.center()));
    };
    ASSERT_TRUE(grid.SelectCell(1, 3));
    EXPECT_EQ(headerColour(3), highlight);
    EXPECT_NE(headerColour(2), highlight);
    ASSERT_TRUE(grid.SelectCell(1, 2));
    EXPECT_EQ(headerColour(2), highlight);
    EXPECT_NE(headerColour(3), highlight);
}

TEST_F(GridTest, NoPaintingWhileUpdating) {
    grid.resize(300, 300);
    grid.BeginUpdate();
    grid.viewport()->grab();
    EXPECT_EQ(cells, 0);
    grid.EndUpdate();
    grid.viewport()->grab();
    EXPECT_GT(cells, 0);
}

TEST(GridCells, LongTextsStayInsideTheirCellWithPadding) {
    Vaqgrid_ns::TVAQGrid grid;
    grid.SetColCount(3);
    grid.SetRowCount(3);
    grid.SetDefaultColWidth(60);
    grid.SetDefaultRowHeight(20);
    grid.SetColor(Qt::white);
    grid.SetFixedColor(Qt::lightGray);
    grid.resize(300, 120);
    grid.OnGetCellText = [](Vaqgrid_ns::TVAQGrid*, int32_t Col, int32_t Row, UnicodeString& Text) {
        if (Col == 1 && Row == 2)
            Text = u"A text far too long for its column";
    };
    const QImage image = grid.viewport()->grab().toImage();
    qttest::SaveScreenshot(*grid.viewport(), QStringLiteral("GridLongCellText"));
    const QRect cell = grid.CellRect(1, 2);
    const QRect next = grid.CellRect(2, 2);
    ASSERT_FALSE(cell.isEmpty());
    const auto inked = [&](int x0, int x1, int y0, int y1) {
        for (int x = x0; x <= x1; ++x)
            for (int y = y0; y <= y1; ++y)
                if (QColor(image.pixel(x, y)) != QColor(Qt::white))
                    return true;
        return false;
    };
    // The text is drawn, ends 2 px before the cell's grid line, and the next cell holds no ink inside its lines.
    EXPECT_TRUE(inked(cell.left() + 2, cell.left() + 20, cell.top() + 2, cell.bottom() - 1));
    EXPECT_FALSE(inked(cell.right() - 2, cell.right() - 1, cell.top(), cell.bottom() - 1));
    EXPECT_FALSE(inked(next.left(), next.right() - 1, next.top(), next.bottom() - 1));
}

} // namespace

} // namespace configcontrolstests
