// The preview editors: the TFT view held in a property drawn in the TFT control, and the selected key's face with its
// label in the key draw control.
#include "Components/VAQPXControls/Core/VAQUnitPainter/UPPartViewBuilder.h"
#include "Components/VAQPXControls/Qt/VAQObjectEditor/KeyPreviewEditor.h"
#include "Components/VAQPXControls/Qt/VAQObjectEditor/TFTPreviewEditor.h"
#include "Components/VAQPXControls/Qt/VAQTFTGui/VAQPreviewControls.h"
#include "Components/VAQPXControls/Qt/tests/NestedEditorTestSupport.h"
#include "Components/VAQPXControls/Qt/tests/TFTConfigTestSupport.h"
#include "Platform/Graphics.h"
#include "TestSupport/HWDBFixture.h"
#include "VAQPXData/Intf/KeyIntf.h"
#include "VAQPXData/Intf/TFTIntf.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace previeweditortests {

using namespace nestedtest;
using namespace Vaqobjecteditor_ns;

namespace {

inline constexpr TVAQClassID ClassID_TestView{0x5E1D0153, 0x0002, 0x4153, {1, 5, 3, 0, 0, 0, 0, 2}};

// A TFT view whose preview picture is one colour, or none.
class TTestView : public IVAQClass, public TBlockObject, public Pxd_ns::ITFTView {
public:
    explicit TTestView(Platform::ARGB Colour) : IVAQClass(&ClassID_TestView), TBlockObject(nullptr, 0) {
        if (Colour != 0) {
            auto picture = std::make_shared<Platform::TBitmap>();
            picture->SetSize(30, 20);
            for (int32_t y = 0; y < 20; ++y)
                for (int32_t x = 0; x < 30; ++x)
                    picture->ScanLine(y)[x] = Colour;
            Picture = picture;
        }
    }
    int16_t DoIOObject(TBlockFilter*) override { return 0; }
    std::shared_ptr<const Platform::TBitmap> GetPreviewBitmap() override { return Picture; }
    std::shared_ptr<const Platform::TBitmap> Picture;
};

class TFTPreviewTest : public NestedEditorTest {
protected:
    // A point of the page's area above its hint.
    QRgb Area(TVAQEdit_TFTPreview& Editor) {
        tftconfigtest::Settle();
        return Editor.GetPreview()->grab().toImage().pixel(150, 60);
    }
};

} // namespace

TEST_F(TFTPreviewTest, TheHeldViewIsDrawnAndEverythingElseLeavesThePreviewEmpty) {
    tftconfigtest::TGLProcessApp app; // the OpenGL service of the page control
    TTestView red(0xFFFF0000);
    TTestView plain(0);
    Vaq_ctrls::TControlOptions noView;
    Root->Add(u"E")->Hold(u"View", &red);
    Root->Add(u"E")->Hold(u"View", &plain);
    Root->Add(u"E")->Hold(u"View", &noView);
    Root->Add(u"E");
    MakeSource();
    TVAQEdit_TFTPreview editor(Frame.get(), Host.get(), Source.get(), u"View");
    Show(&editor);
    ASSERT_NE(editor.GetPreview(), nullptr);
    // The whole page, 300 pixels wide, drawn by the page control: its area in the drawer's own colour 16 (no
    // project palette here), whatever picture the view keeps.
    EXPECT_EQ(Area(editor), qRgb(0x80, 0x80, 0x80));
    EXPECT_EQ(editor.GetPreview()->geometry(), QRect(0, 0, 300, 300));
    EXPECT_EQ(editor.GetPreview()->GetTFTView(), static_cast<Pxd_ns::ITFTView*>(&red));
    editor.CalcSize();
    EXPECT_EQ(editor.GetWidth(), 304);
    EXPECT_EQ(editor.GetHeight(), 300);
    // Another view, no view, no property.
    struct TCase {
        int32_t Row;
        Pxd_ns::ITFTView* View;
    };
    for (const TCase& c : {TCase{1, &plain}, TCase{2, nullptr}, TCase{3, nullptr}, TCase{0, &red}}) {
        Source->ClearSelection(false);
        Source->SetSelectionIndices({c.Row}, {}, false);
        editor.Update();
        EXPECT_EQ(editor.GetPreview()->GetTFTView(), c.View) << c.Row;
    }
    Source->ClearSelection(false);
    Source->SetSelectionIndices({1}, {}, false);
    editor.Update();
    EXPECT_EQ(Area(editor), qRgb(0x80, 0x80, 0x80));
    // Deactivated: empty.
    editor.SetActive(false);
    EXPECT_EQ(editor.GetPreview()->GetTFTView(), nullptr);
    // Without data source nothing is shown.
    TVAQEdit_TFTPreview alone(Frame.get(), Host.get(), nullptr, u"View");
    Show(&alone);
    EXPECT_EQ(alone.GetPreview()->GetTFTView(), nullptr);
}

TEST(TFTPlaceholderDrawer, APictureIsScaledIntoTheRectangleAndAnEmptyOneGivesGrey) {
    TTestView view(0xFF00FF00);
    QImage drawn(300, 200, QImage::Format_ARGB32);
    Pxd_ns::TVAQPlaceholderTFTViewDrawer drawer;
    {
        QPainter painter(&drawn);
        drawer.DrawView(painter, &view, drawn.rect());
    }
    EXPECT_EQ(drawn.pixel(299, 199), qRgb(0, 255, 0));
    // The view lets its picture go for an empty one: the placeholder's grey.
    view.Picture = std::make_shared<Platform::TBitmap>();
    {
        QPainter painter(&drawn);
        drawer.DrawView(painter, &view, drawn.rect());
    }
    EXPECT_EQ(drawn.pixel(10, 10), qRgb(0x80, 0x80, 0x80));
}

namespace {

// A key: a channel with a label and the number under which its part lists it, on the part given (none at first).
// Its own number is another: the preview asks for the part's.
class TTestKey : public TXChannel, public Pxd_ns::IKey {
public:
    TTestKey(IBlockObject* Parent) : TXChannel(Parent) {}
    void SetUp(int32_t Number, const char16_t* LabelText) {
        FNumber = Number;
        TVAQPropertyInfoTypesEx info = PropHeld(u"Label", ttypText127);
        AddDynaProp(info, AddDynaPropGroup(u"K", 22), true);
        SetPropValue(u"Label", UnicodeString(LabelText));
    }
    int32_t GetKeyNumber() override { return FNumber + 100; }
    Pxd_ns::IKeyCarrier* GetKeyCarrier() override { return Carrier; }
    uint16_t GetFunctionID() override { return 0; }
    uint32_t GetKeyType() override { return 1; }
    UnicodeString GetPanelKeyTypeName() override { return {}; }
    int32_t GetUnitType() override { return 0; }
    Hwinfo_ns::IHWInfo* GetUnitPart() override { return Part; }
    int32_t GetPartKeyIndex() override { return FNumber; }
    void SetNumber(int32_t Number) { FNumber = Number; }

    Hwinfo_ns::IHWInfo* Part = nullptr;

    Pxd_ns::IKeyCarrier* Carrier = nullptr;

private:
    int32_t FNumber = 0;
};

class TKeyVector : public TChannelVector {
public:
    using TChannelVector::TChannelVector;
    IBlockObject* CreateElement() override { return new TTestKey(this); }
};

// The keys of the vector as the carrier of a unit.
class TUnitCarrier : public Pxd_ns::IKeyCarrier, public Pxd_ns::IKeyCarrierImpl {
public:
    explicit TUnitCarrier(TKeyVector* Keys) : FKeys(Keys) {}
    uint32_t GetKeyCount() override { return FKeys->Size(); }
    Pxd_ns::IKey* GetKeyByIndex(uint32_t Index) override {
        return Index < FKeys->Size() ? dynamic_cast<Pxd_ns::IKey*>(FKeys->GetByIndex(Index)) : nullptr;
    }
    int32_t GetIndexOfKey(Pxd_ns::IKey* Key) override {
        for (uint32_t Index = 0; Index < FKeys->Size(); ++Index)
            if (GetKeyByIndex(Index) == Key)
                return static_cast<int32_t>(Index);
        return -1;
    }
    Pxd_ns::IKeyCarrier* AsKeyCarrier() override { return this; }
    Pxd_ns::IIOUnit* GetIOUnit() override { return &FUnit; }

private:
    struct TUnit : Pxd_ns::IIOUnit {
        uint32_t GetUnitBlockID() override { return 1; }
        uint32_t GetPartNumber() override { return 0; }
        uint32_t GetPartMode() override { return 0; }
        bool IsInitialising() override { return false; }
    } FUnit;
    TKeyVector* FKeys;
};

class KeyPreviewTest : public NestedEditorTest {
protected:
    void SetUp() override {
        NestedEditorTest::SetUp();
        Keys = std::make_unique<TKeyVector>(nullptr, 5);
        for (auto [number, label] : {std::pair{3, u"GO"}, std::pair{5, u""}}) {
            auto* key = static_cast<TTestKey*>(Keys->Add(InvalidIndex));
            key->SetID(static_cast<uint32_t>(number), 0);
            key->SetUp(number, label);
        }
        MakeSource();
        Source->SetContext(Keys.get());
        Source->ClearSelection(false);
    }
    void TearDown() override {
        Source.reset();
        Keys.reset();
        NestedEditorTest::TearDown();
    }
    void Select(int32_t Row) {
        Source->ClearSelection(false);
        if (Row >= 0)
            Source->SetSelectionIndices({Row}, {}, false);
    }
    std::unique_ptr<TKeyVector> Keys;
};

} // namespace

TEST_F(KeyPreviewTest, TheSelectedKeysFaceAndLabelOrTheDefaultFaceWithTheNotice) {
    TVAQEdit_KeyPreview editor(Frame.get(), Host.get(), Source.get(), u"");
    Show(&editor);
    Pxd_ns::TVAQKeyDrawCtrl* face = editor.GetKeyDrawCtrl();
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->geometry(), QRect(0, 0, 84, 84));
    EXPECT_EQ(face->GetKeyBorderColor(), 0u);
    editor.CalcSize();
    EXPECT_EQ(editor.GetWidth(), 88);
    EXPECT_EQ(editor.GetHeight(), 84);
    // Nothing selected: the default face with the notice.
    EXPECT_EQ(face->GetKeyText(), u"NO Key provided!");
    EXPECT_EQ(face->GetPartSource(), nullptr);
    EXPECT_EQ(face->GetKeyIndex(), 0);
    EXPECT_EQ(face->GetDrawInfo().Width, Pxd_ns::TKeyDrawInfo().Width);
    // A key, then another of the same part: only the index and the text change.
    Select(0);
    editor.Update();
    EXPECT_EQ(face->GetKeyIndex(), 3);
    EXPECT_EQ(face->GetKeyText(), u"GO");
    ASSERT_EQ(face->GetDrawInfo().Text.Count(), 1u);
    EXPECT_EQ(face->GetDrawInfo().Text.Line(0), u"GO");
    const Pxd_ns::TKeyDrawInfo before = face->GetDrawInfo();
    Select(1);
    editor.Update();
    EXPECT_EQ(face->GetKeyIndex(), 5);
    // An empty label: a face without text.
    EXPECT_EQ(face->GetKeyText(), u"");
    EXPECT_EQ(face->GetDrawInfo().Text.Count(), 0u);
    EXPECT_EQ(face->GetDrawInfo().Width, before.Width);
    EXPECT_EQ(face->GetDrawInfo().Height, before.Height);
    EXPECT_FALSE(face->grab().isNull());
    editor.SetActive(false);
    EXPECT_EQ(face->GetKeyIndex(), 0);
}

TEST_F(KeyPreviewTest, AKeyOfAUnitIsShownThroughItsCarrier) {
    TUnitCarrier carrier(Keys.get());
    for (uint32_t index = 0; index < Keys->Size(); ++index)
        static_cast<TTestKey*>(Keys->GetByIndex(index))->Carrier = &carrier;
    TVAQEdit_KeyPreview editor(Frame.get(), Host.get(), Source.get(), u"");
    Show(&editor);
    Pxd_ns::TVAQKeyDrawCtrl* face = editor.GetKeyDrawCtrl();
    ASSERT_NE(face, nullptr);
    Select(1);
    editor.Update();
    EXPECT_EQ(face->GetKeyCarrier(), static_cast<Pxd_ns::IKeyCarrier*>(&carrier));
    EXPECT_EQ(face->GetKeyIndex(), 1);
    EXPECT_EQ(face->GetKey(), carrier.GetKeyByIndex(1));
    EXPECT_EQ(face->GetPartSource(), nullptr);
    // Cleared: no source at all.
    editor.SetActive(false);
    EXPECT_EQ(face->GetKeyCarrier(), nullptr);
    EXPECT_EQ(face->GetKey(), nullptr);
}

// A key on a unit of the sample fader module: the face has the shape of the part's entry for the key's number there
// (its key type's record), another key of the part another.
TEST_F(KeyPreviewTest, TheFaceIsTheKeysEntryInThePartOfItsUnit) {
    vaqtest::THWDBSandbox hw;
    ASSERT_TRUE(hw.ImportUnchangedFolder(VAQ_HWDB_SAMPLE_DIR "/"));
    Hwinfo_ns::IHWInfo* part = Pxd_ns::UPPartRecord(hw.Database(), 201);
    ASSERT_NE(part, nullptr);
    auto* sel = static_cast<TTestKey*>(Keys->GetByIndex(0));
    auto* other = static_cast<TTestKey*>(Keys->GetByIndex(1));
    sel->SetNumber(16);
    other->SetNumber(22);
    sel->Part = part;
    other->Part = part;
    TVAQEdit_KeyPreview editor(Frame.get(), Host.get(), Source.get(), u"");
    Show(&editor);
    Pxd_ns::TVAQKeyDrawCtrl* face = editor.GetKeyDrawCtrl();
    ASSERT_NE(face, nullptr);
    const struct {
        int32_t Row;
        int32_t Index;
        float Width;
        float Height;
    } rows[] = {{0, 16, 150, 150}, {1, 22, 150, 120}};
    for (const auto& row : rows) {
        Select(row.Row);
        editor.Update();
        EXPECT_EQ(face->GetPartSource(), part);
        EXPECT_EQ(face->GetKeyIndex(), row.Index);
        EXPECT_EQ(face->GetDrawInfo().Width, row.Width) << row.Index;
        EXPECT_EQ(face->GetDrawInfo().Height, row.Height) << row.Index;
    }
    EXPECT_EQ(face->GetKeyText(), u"");
    editor.SetActive(false);
    EXPECT_EQ(face->GetPartSource(), nullptr);
}

TEST(PreviewEditorDocs, RecordsOfThePreviewKinds) {
    const char16_t* names[] = {u"data", u"options", u"enabled", u"visible", u"align", u"margins"};
    struct TCase {
        const TVAQClassDocInfo* Record;
        const char16_t* Name;
        const char16_t* Description;
    };
    for (const TCase& c :
         {TCase{EditKeyPreviewDocInfo(), u"KeyPreview",
                u"Control um eine Taste inklusive Beschriftung zu visualisiseren."},
          TCase{EditTFTPreviewDocInfo(), u"TFTPreview", u"Control um einen TFT View zu visualisiseren."}}) {
        EXPECT_EQ(c.Record->Name, c.Name);
        EXPECT_EQ(c.Record->Description, c.Description);
        ASSERT_EQ(c.Record->ChildCount, 6u);
        for (uint32_t i = 0; i < 6; ++i) {
            EXPECT_EQ(c.Record->Children[i].Name, names[i]);
            EXPECT_EQ(c.Record->Children[i].Description, i < 2 ? u"Zur Zeit nicht unterstützt" : u"Siehe ...");
            EXPECT_EQ(c.Record->Children[i].ChildCount, 0u);
        }
    }
}

} // namespace previeweditortests
