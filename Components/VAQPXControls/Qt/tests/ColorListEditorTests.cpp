// The colour list editor over a project's colour codes: its columns and pictures, the writes of its cells, the
// drop-down cell's combo box and when it refills; the order of the offered colours.
#include "Components/VAQPXControls/Qt/tests/ColorEditorSupport.h"

#include "Components/Controls/Qt/VAQTree/VTFilterableStringTree.h"
#include "Components/VAQPXControls/Qt/VAQObjectEditor/VAQColorImages.h"
#include "Components/VAQPXControls/Qt/VAQObjectEditor/VAQEditColors.h"
#include "Platform/Graphics.h"
#include "VAQData/Containers/ContainerInstances.h"
#include "VAQPXData/Intf/TFTIntf.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QPointer>
#include <QTest>

#include <functional>

namespace colorlisteditortests {

using namespace coloreditortest;
using namespace Vaqobjecteditor_ns;
using namespace pxtest;

namespace {

// A TFT control with two colour items ("Text", "Back") and its change counter.
class TColorControl : public TPXObject, public Pxd_ns::ITFTControl {
public:
    explicit TColorControl(IBlockObject* Parent) : TPXObject(Parent, 0, false, 0) {
        for (auto* Ref : {&Text, &Back})
            *Ref = std::make_unique<Pxd_ns::TColorRef>(nullptr, nullptr);
        TVAQPropertyInfoTypesEx Props[] = {PropObject(u"Text", static_cast<IVAQClass*>(Text.get())),
                                           PropObject(u"Back", static_cast<IVAQClass*>(Back.get())),
                                           PropMember(u"LastChange", LastChange, ttypUInt32)};
        AddProperties(Props);
    }
    uint16_t GetElemType() override { return 0; }
    std::unique_ptr<Pxd_ns::TColorRef> Text;
    std::unique_ptr<Pxd_ns::TColorRef> Back;
    uint32_t LastChange = 1;
};

class TColorControls : public TBOVector<TColorControl, 0, 0> {
public:
    explicit TColorControls(IBlockObject* Parent) : TBOVector<TColorControl, 0, 0>(Parent, 0x7701, u"Control") {}
    IBlockObject* CreateElement() override { return new TColorControl(this); }
};

class ColorListTest : public ColorEditorTest {
protected:
    void SetUp() override {
        ColorEditorTest::SetUp();
        Controls = new TColorControls(Root.get());
        Control = static_cast<TColorControl*>(Controls->Add(InvalidIndex));
        Control->SetID(1, 0);
        MakeController(Controls);
    }
    void TearDown() override {
        Editor.reset();
        ColorEditorTest::TearDown();
    }
    TVAQEdit_Colors* Make(const UnicodeString& Property, bool Flash) {
        Editor = std::make_unique<TVAQEdit_Colors>(&Frame, Host.get(), Controller.get(), Property);
        Editor->DeclareOptions();
        Editor->GetControlOptions()->SetPropValue(u"EnableFlash", int32_t(Flash ? 1 : 0));
        Editor->ReadOptions({});
        Editor->SetActive(true);
        Editor->Update();
        return Editor.get();
    }
    // The centre of the cell in the tree's viewport.
    QPoint CellCentre(int32_t Row, int32_t Column) {
        Vaqtree_ns::TVAQStringTree* Tree = Editor->GetTree();
        return Tree->visualRect(Tree->model()->index(Row, Column)).center();
    }
    void Press(int32_t Row, int32_t Column) {
        QTest::mouseClick(Editor->GetTree()->viewport(), Qt::LeftButton, {}, CellCentre(Row, Column));
    }
    static QImage ImageOf(const QPixmap& Picture) { return Picture.toImage().convertToFormat(QImage::Format_ARGB32); }

    TColorControls* Controls = nullptr;
    TColorControl* Control = nullptr;
    std::unique_ptr<TVAQEdit_Colors> Editor;
};

} // namespace

TEST_F(ColorListTest, ColumnsOfOneAndOfTwoItems) {
    TVAQEdit_Colors* Editor = Make(u"Text", false);
    Vaqtree_ns::TVTFilterableStringTree* Tree = Editor->GetTree();
    ASSERT_NE(Tree, nullptr);
    // One item: no name column; a TFT control is offered the no-colour entry and every colour code.
    EXPECT_EQ(Editor->GetFirstColorColumn(), 0);
    EXPECT_EQ(Editor->GetLastDirectColumn(), 4);
    EXPECT_EQ(Editor->GetComboColumn(), 5);
    EXPECT_EQ(Editor->GetFlashColumn(), -2);
    ASSERT_EQ(Tree->ColumnCount(), 6);
    EXPECT_TRUE(Tree->isHeaderHidden());
    for (int32_t Column = 0; Column < 5; ++Column)
        EXPECT_EQ(Tree->columnWidth(Column), 20) << Column;
    EXPECT_EQ(Tree->columnWidth(5), 60);
    EXPECT_EQ(Editor->GetRowCount(), 1u);
    const auto& Codes = Pxd_ns::BuiltInColors();
    EXPECT_EQ(Editor->GetComboBox()->count(), static_cast<int>(Codes.size()) - 4);
    // The no-colour column shows its own picture.
    EXPECT_EQ(ImageOf(Editor->GetImages()[0]), ImageOf(ColorResourceImage(u"COLORICON_NONE")));

    // Two items of three named (one the object lacks) and the flash option: the name column and the flash column.
    Editor = nullptr;
    TVAQEdit_Colors* Two = Make(u"Text, Missing ,Back", true);
    Tree = Two->GetTree();
    EXPECT_EQ(Two->GetRowCount(), 2u);
    EXPECT_EQ(Two->GetFirstColorColumn(), 1);
    EXPECT_EQ(Tree->columnWidth(0), 100);
    EXPECT_EQ(Two->GetComboColumn(), 6);
    EXPECT_EQ(Two->GetFlashColumn(), 7);
    EXPECT_EQ(Tree->columnWidth(7), 20);
    EXPECT_EQ(Tree->CellText(Tree->Nodes().Child(Tree->Nodes().Root(), 1), 0), u"Back");
}

TEST_F(ColorListTest, CellsWriteColourAndFlash) {
    TVAQEdit_Colors* Editor = Make(u"Text,Back", true);
    Actions.clear();
    // The third direct cell of the second row: its colour's id object goes to "Back.__color_idx".
    Press(1, 3);
    auto Writes = ActionsOf(EC_ns::ecaSetProperty);
    ASSERT_EQ(Writes.size(), 1u);
    EXPECT_EQ(Writes[0].Property, u"Back.__color_idx");
    EXPECT_TRUE(Writes[0].ValueText.empty());
    ASSERT_NE(Writes[0].Value, nullptr);
    EXPECT_EQ(Control->Back->GetPropValue<uint32_t>(u"__color_idx"), Editor->GetDirectColors()[2].ID);
    // The flash cell toggles whatever the colour, and opens no editor.
    Actions.clear();
    Press(0, Editor->GetFlashColumn());
    Writes = ActionsOf(EC_ns::ecaSetProperty);
    ASSERT_EQ(Writes.size(), 1u);
    EXPECT_EQ(Writes[0].Property, u"Text.flash");
    EXPECT_TRUE(Control->Text->GetFlash());
    EXPECT_FALSE(Editor->GetTree()->IsEditing());
    // The name column writes nothing.
    Actions.clear();
    Press(0, 0);
    EXPECT_TRUE(ActionsOf(EC_ns::ecaSetProperty).empty());
}

TEST_F(ColorListTest, DropDownCellOpensTheCurrentColourAndFreesItsComboBox) {
    TVAQEdit_Colors* Editor = Make(u"Text", false);
    QComboBox* Hidden = Editor->GetComboBox();
    ASSERT_GE(Hidden->count(), 2);
    // The item's colour is one of the drop-down's.
    const uint32_t Current = Hidden->itemData(1).value<uint32_t>();
    ASSERT_EQ(Control->Text->SetPropValue(u"__color_idx", static_cast<uint8_t>(Current)), 1);
    Vaqtree_ns::TVTFilterableStringTree* Tree = Editor->GetTree();
    Press(0, Editor->GetComboColumn());
    ASSERT_TRUE(Tree->IsEditing());
    auto* Combo = Tree->viewport()->findChild<QComboBox*>();
    ASSERT_NE(Combo, nullptr);
    QPointer<QComboBox> Watched(Combo);
    EXPECT_EQ(Combo->currentData().value<uint32_t>(), Current);
    // A pick writes that colour and ends the edit; the tree frees the combo box.
    Actions.clear();
    Combo->hidePopup();
    emit Combo->activated(0);
    const auto Writes = ActionsOf(EC_ns::ecaSetProperty);
    ASSERT_EQ(Writes.size(), 1u);
    EXPECT_EQ(Writes[0].Property, u"Text.__color_idx");
    EXPECT_FALSE(Tree->IsEditing());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(Watched.isNull());
    EXPECT_EQ(Tree->OwnedEditControls(), 0u);
}

TEST_F(ColorListTest, RefillsOnlyWhenTheObjectOrItsChangeMoved) {
    TVAQEdit_Colors* Editor = Make(u"Text", false);
    const uint32_t Fills = Editor->GetFillCount();
    Editor->Update();
    EXPECT_EQ(Editor->GetFillCount(), Fills);
    Control->LastChange = 2;
    Editor->Update();
    EXPECT_EQ(Editor->GetFillCount(), Fills + 1);
    // After a clear the same object fills again.
    Editor->DoClear();
    Editor->Update();
    EXPECT_EQ(Editor->GetFillCount(), Fills + 2);
}

TEST_F(ColorListTest, PicturesOfTheSelectedColourFlashAndDropDown) {
    TVAQEdit_Colors* Editor = Make(u"Text", true);
    Vaqtree_ns::TVTFilterableStringTree* Tree = Editor->GetTree();
    // The third direct colour is the item's; flashing on.
    ASSERT_GE(Editor->GetDirectColors().size(), 3u);
    const uint32_t Current = Editor->GetDirectColors()[2].ID;
    ASSERT_EQ(Control->Text->SetPropValue(u"__color_idx", static_cast<uint8_t>(Current)), 1);
    ASSERT_EQ(Control->Text->SetPropValue(u"flash", true), 1);
    Tree->viewport()->update();
    const QImage Shot = Tree->viewport()->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const auto CellOrigin = [&](int32_t Column) {
        return Tree->visualRect(Tree->model()->index(0, Column)).topLeft() + QPoint(2, 2);
    };
    // The selected marker's frame over the current colour's cell only.
    for (int32_t Column = 0; Column <= Editor->GetLastDirectColumn(); ++Column)
        EXPECT_EQ(Shot.pixel(CellOrigin(Column)) == qRgb(0, 0, 0), Column == 2) << Column;
    // The blink-on picture in the flash cell: its orange lamp.
    const QPoint Lamp = CellOrigin(Editor->GetFlashColumn()) + QPoint(7, 7);
    EXPECT_EQ(Shot.pixel(Lamp), qRgb(255, 140, 0));
    // The drop-down arrow at the drop-down cell's right end.
    const QRect Drop = Tree->visualRect(Tree->model()->index(0, Editor->GetComboColumn()));
    const QPoint Arrow(Drop.right() - 1 - 1 - ColorImageSize + 8, Drop.top() + 2 + 7);
    EXPECT_EQ(Shot.pixel(Arrow), qRgb(0, 0, 0));
}

TEST_F(ColorListTest, ColourCodeOrderPreferredFirstThenLowerBlockID) {
    Pxd_ns::TColorPalettes* Palettes = ProjectPalettes(*Root);
    ASSERT_NE(Palettes, nullptr);
    Pxd_ns::TColorPalette* Master = Palettes->GetMasterPaletteObject();
    Pxd_ns::TColorCode* Low = Master->FindCode(2);
    Pxd_ns::TColorCode* High = Master->FindCode(3);
    ASSERT_TRUE(Low != nullptr && High != nullptr);
    for (auto* Code : {Low, High}) {
        Code->SetPropValue(u"Preferred", 0u);
        ASSERT_EQ(Code->GetPropValue<uint32_t>(u"Preferred"), 0u);
    }
    EXPECT_TRUE(ColorCodeLess(Low, High));
    EXPECT_FALSE(ColorCodeLess(High, Low));
    EXPECT_FALSE(ColorCodeLess(Low, Low));
    High->SetPropValue(u"Preferred", 1u);
    ASSERT_EQ(High->GetPropValue<uint32_t>(u"Preferred"), 1u);
    EXPECT_TRUE(ColorCodeLess(High, Low));
    EXPECT_FALSE(ColorCodeLess(Low, High));
}

TEST_F(ColorListTest, PicturesOfProvidersThatAreNoColourCodeAndAMissingPreviewPalette) {
    // A provider whose owner is no colour code adds no picture; the no-colour provider its own.
    TColorImageList Images;
    const unsigned On = 1;
    Bo_ns::IItemIDProvider* Flash = Root->AsIR()->FindProviderIDByType(u"ONOFF", &On);
    ASSERT_NE(Flash, nullptr);
    EXPECT_EQ(AddColorImage(Images, Flash, false), -1);
    EXPECT_EQ(AddColorImage(Images, nullptr, false), -1);
    EXPECT_TRUE(Images.empty());
    EXPECT_EQ(AddColorImage(Images, Root->GetGlobalIDItem(37), false), 0);
    // A preview palette that names no palette: a TFT control is still offered every colour code.
    Pxd_ns::IPXObject* Global = Root->GetGlobalData();
    ASSERT_NE(Global, nullptr);
    Global->AsPropertyManager()->SetPropValue(u"TFTPreviewPalette", 200u);
    TVAQEdit_Colors* Editor = Make(u"Text", true);
    EXPECT_EQ(Editor->GetDirectColors().size(), 5u);
    EXPECT_GT(Editor->GetComboBox()->count(), 0);
    // A colour index that names no colour code shows no cell selected and writes nothing.
    ASSERT_EQ(Control->Text->SetPropValue(u"__color_idx", static_cast<uint8_t>(120)), 1);
    Actions.clear();
    const QImage Shot = Editor->GetTree()->viewport()->grab().toImage();
    for (int32_t Column = 0; Column <= Editor->GetLastDirectColumn(); ++Column)
        EXPECT_NE(Shot.pixel(Editor->GetTree()->visualRect(Editor->GetTree()->model()->index(0, Column)).topLeft() +
                             QPoint(2, 2)),
                  qRgb(0, 0, 0));
    EXPECT_TRUE(Actions.empty());
}

TEST_F(ColorListTest, PalettesWithoutColoursAndSwatchesOfNoOrOnePixel) {
    Pxd_ns::TColorPalettes* Palettes = ProjectPalettes(*Root);
    ASSERT_NE(Palettes, nullptr);
    Pxd_ns::TColorCode* Code = Palettes->GetMasterPaletteObject()->FindCode(2);
    ASSERT_NE(Code, nullptr);
    ASSERT_NE(Code->GetColorBitmap(), nullptr);
    // Each case spoils the project further; the editor fills, draws and writes nothing. Swatch: the side of the
    // code's picture, 0 when it adds none, -1 when the code is gone.
    struct TCase {
        const char* Name;
        std::function<void()> Spoil;
        int32_t Swatch;
    };
    const TCase Cases[] = {
        {"a swatch of 1 x 1", [&] { Code->GetColorBitmap()->SetSize(1, 1); }, ColorImageSize},
        {"a swatch of no pixels", [&] { Code->GetColorBitmap()->SetSize(0, 0); }, 0},
        {"a palette of no colours",
         [&] {
             for (uint32_t ID = 1; ID <= 63; ++ID)
                 Palettes->DeleteColorCode(ID);
         },
         -1},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        Case.Spoil();
        if (Case.Swatch >= 0) {
            TColorImageList Images;
            const int32_t Index = AddColorImage(Images, Code->GetItemIDProvider(), false);
            if (Case.Swatch == 0) {
                EXPECT_EQ(Index, -1);
            } else {
                ASSERT_EQ(Index, 0);
                EXPECT_EQ(Images[0].size(), QSize(Case.Swatch, Case.Swatch));
            }
        }
        Actions.clear();
        TVAQEdit_Colors* Editor = Make(u"Text", true);
        Editor->GetTree()->viewport()->grab();
        EXPECT_EQ(Editor->GetRowCount(), 1u);
        EXPECT_TRUE(Actions.empty());
        if (Case.Swatch < 0) {
            // Only the no-colour entry is left: one direct column, no drop-down.
            EXPECT_EQ(Editor->GetDirectColors().size(), 1u);
            for (const TOfferedColor& Color : Editor->GetDirectColors())
                EXPECT_EQ(Color.ID, 0u);
            EXPECT_EQ(Editor->GetComboColumn(), -1);
        }
    }
}

TEST_F(ColorListTest, ASwatchKeepsItsColoursOpaqueAndLosesItsMagenta) {
    Pxd_ns::TColorPalettes* Palettes = ProjectPalettes(*Root);
    ASSERT_NE(Palettes, nullptr);
    Pxd_ns::TColorCode* Code = Palettes->GetMasterPaletteObject()->FindCode(2);
    ASSERT_NE(Code, nullptr);
    Platform::TBitmap* Swatch = Code->GetColorBitmap();
    ASSERT_NE(Swatch, nullptr);
    // A magenta pixel, one with a stray alpha byte, and the code's own drawing elsewhere.
    Swatch->ScanLine(0)[0] = 0x00FF00FFu;
    Swatch->ScanLine(0)[1] = 0x12345678u;
    TColorImageList Images;
    ASSERT_EQ(AddColorImage(Images, Code->GetItemIDProvider(), false), 0);
    const QImage Picture = ImageOf(Images[0]);
    ASSERT_EQ(Picture.size(), QSize(ColorImageSize, ColorImageSize));
    for (int Y = 0; Y < ColorImageSize; ++Y)
        for (int X = 0; X < ColorImageSize; ++X) {
            const uint32_t Colour = Swatch->ScanLine(Y)[X] & 0xFFFFFFu;
            const QRgb Expected = Colour == 0xFF00FFu ? 0u : 0xFF000000u | Colour;
            EXPECT_EQ(Picture.pixel(X, Y), Expected) << X << "," << Y;
        }
}

} // namespace colorlisteditortests
