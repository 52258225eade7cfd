// The information and picture editors: the icon from the program's bitmaps beside its caption (and a missing one),
// the text from a property or the text source and where it is placed; the guarded picture decoder and its cache, and
// the picture view of a byte-stream property.
#include "Components/Controls/VAQObjectEditor/Qt/VAQEditInfo.h"
#include "Components/Controls/VAQObjectEditor/Qt/VAQEditPictureSelect.h"
#include "Components/Controls/VAQObjectEditor/Qt/VAQEditPictures.h"
#include "Shared/Services/VAQEditorContainerProvider.h"
#include "VAQData/Core/BBaseContainer.h"
#include "VAQData/Core/VAQMemoryStream.h"
#include "VAQData/Identifiers/ItemIDProvider.h"
#include "VAQPXData/Base/IDSchemes.h"
#include "VAQPXData/Global/FileDB.h"
#include "VAQPXLogic/Framework/tests/ECTestSupport.h"

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QWidget>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace ectest;
using namespace Vaqobjecteditor_ns;

// Channels with a text property "Title" (a string value object, as the program's texts are) and a byte-stream
// property "Picture".
class TTitledChannel : public TChannel {
public:
    explicit TTitledChannel(IBlockObject* Parent) : TChannel(Parent) {
        TVAQPropertyInfoTypesEx Props[] = {PropHeld(u"Title", ttypText127), PropObject(u"Picture", &Picture)};
        AddProperties(Props);
    }
    Bo_ns::TBlockStream Picture{nullptr};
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

class InfoAndPictureEditorsTest : public ControllerTest {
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

TEST_F(InfoAndPictureEditorsTest, IconShowsTheBitmapWithItsCaptionCentredBeside) {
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

TEST_F(InfoAndPictureEditorsTest, TextComesFromThePropertyOrTheTextSource) {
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

TEST_F(InfoAndPictureEditorsTest, TextStartsBesideTheCaptionAndHasItsDefaultSize) {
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

std::string Encode(const QImage& Image, const char* Format) {
    QBuffer Buffer;
    Buffer.open(QIODevice::WriteOnly);
    Image.save(&Buffer, Format);
    return Buffer.data().toStdString();
}

uint32_t Crc32(const std::string& Bytes, size_t From, size_t Count) {
    uint32_t Crc = 0xFFFFFFFF;
    for (size_t I = From; I < From + Count; ++I) {
        Crc ^= static_cast<unsigned char>(Bytes[I]);
        for (int K = 0; K < 8; ++K)
            Crc = (Crc >> 1) ^ (0xEDB88320u & (0u - (Crc & 1u)));
    }
    return ~Crc;
}

void PutBE(std::string& Bytes, size_t At, uint32_t Value) {
    for (int I = 0; I < 4; ++I)
        Bytes[At + I] = static_cast<char>(Value >> (24 - 8 * I));
}

QImage Solid(int Width, int Height, QImage::Format Format = QImage::Format_RGB32) {
    QImage Image(Width, Height, QImage::Format_RGB32);
    Image.fill(QColor(10, 200, 30));
    return Image.convertToFormat(Format);
}

TEST(EditorPictures, DecodesWithinTheLimitsAndRefusesDamage) {
    const std::string Png = Encode(Solid(20, 10, QImage::Format_Indexed8), "PNG");
    std::string Huge = Png;
    // IHDR: width and height at 16 and 20, its CRC over type and data at 29.
    PutBE(Huge, 16, 100000);
    PutBE(Huge, 20, 100000);
    PutBE(Huge, 29, Crc32(Huge, 12, 17));
    std::string TopDown = Encode(Solid(8, 6), "BMP");
    const int32_t Negative = -6;
    std::memcpy(&TopDown[22], &Negative, 4);
    const std::string Jpeg = Encode(Solid(32, 32), "JPEG");
    const struct {
        const char* Name;
        std::string Bytes;
        bool Decodes;
        int32_t Depth;
    } Cases[] = {
        {"8-bit PNG", Png, true, 8},
        {"24-bit BMP upside down", TopDown, true, 24},
        {"JPEG", Jpeg, true, 24},
        {"empty", "", false, 0},
        {"PNG cut", Png.substr(0, Png.size() / 2), false, 0},
        {"JPEG cut", Jpeg.substr(0, 40), false, 0},
        {"PNG of 100000 x 100000", Huge, false, 0},
        {"text", "hello, no picture", false, 0},
    };
    for (const auto& Case : Cases) {
        TEditorPicture Picture;
        UnicodeString Why;
        EXPECT_EQ(DecodeEditorPicture(Case.Bytes.data(), Case.Bytes.size(), Picture, &Why), Case.Decodes)
            << Case.Name << ": " << Why.ToUtf8();
        EXPECT_EQ(Picture.Image.isNull(), !Case.Decodes) << Case.Name;
        if (Case.Decodes)
            EXPECT_EQ(Picture.SourceDepth, Case.Depth) << Case.Name;
        else
            EXPECT_FALSE(Why.empty()) << Case.Name;
    }
    EXPECT_EQ(PixelFormatName(1), u"Monochrome");
    EXPECT_EQ(PixelFormatName(15), u"15 bit Depth");
    EXPECT_EQ(PixelFormatName(48), u"(custom pixel format)");
}

TEST(EditorPictures, DecodedOncePerStreamAndContents) {
    ClearEditorPictureCache();
    Bo_ns::TBlockStream Stream(nullptr);
    const std::string Png = Encode(Solid(4, 4), "PNG");
    Stream.GetStream()->WriteBuffer(Png.data(), static_cast<int64_t>(Png.size()));
    const TEditorPicture* First = CachedEditorPicture(&Stream);
    ASSERT_NE(First, nullptr);
    EXPECT_EQ(CachedEditorPicture(&Stream), First);
    const std::string Other = Encode(Solid(5, 3), "PNG");
    Stream.GetStream()->SetSize(0);
    Stream.GetStream()->WriteBuffer(Other.data(), static_cast<int64_t>(Other.size()));
    const TEditorPicture* Second = CachedEditorPicture(&Stream);
    ASSERT_NE(Second, nullptr);
    EXPECT_EQ(Second->Image.size(), QSize(5, 3));
    Stream.GetStream()->SetSize(10);
    EXPECT_EQ(CachedEditorPicture(&Stream), nullptr);
    ClearEditorPictureCache();
}

TEST_F(InfoAndPictureEditorsTest, PictureViewFitsThePictureAndNamesItsFormat) {
    auto* Channel = static_cast<TTitledChannel*>(Root->Vector->GetByIndex(0));
    const auto Store = [&](const std::string& Bytes) {
        Channel->Picture.GetStream()->SetSize(0);
        Channel->Picture.GetStream()->WriteBuffer(Bytes.data(), static_cast<int64_t>(Bytes.size()));
    };
    Select({0});
    std::unique_ptr<TVAQEditorBase> Made(CreateEditor(u"PictureView", &Frame, &Host, Controller.get(), u"Picture"));
    auto* View = dynamic_cast<TVAQEdit_PictureView*>(Made.get());
    ASSERT_NE(View, nullptr);
    ASSERT_TRUE(Show(*View, {u"PICTURE"}));

    Store(Encode(Solid(300, 50), "PNG"));
    View->Update();
    EXPECT_EQ(View->ImageControl()->size(), QSize(150, 50));
    EXPECT_TRUE(View->Stretched());
    EXPECT_EQ(View->ImageControl()->pixmap().size(), QSize(150, 25));
    EXPECT_EQ(View->InfoLabel()->text().toStdString(), "300 x 50 Pixels, 24 bit Depth");

    Store(Encode(Solid(16, 16, QImage::Format_Indexed8), "PNG"));
    View->Update();
    EXPECT_EQ(View->ImageControl()->size(), QSize(16, 16));
    EXPECT_TRUE(View->Centred());
    EXPECT_FALSE(View->Stretched());
    EXPECT_EQ(View->InfoLabel()->text().toStdString(), "16 x 16 Pixels, 8 bit Depth");

    // A property that is no byte stream keeps what is shown; damaged bytes show nothing.
    View->SetProperty(u"Gain");
    View->Update();
    EXPECT_EQ(View->InfoLabel()->text().toStdString(), "16 x 16 Pixels, 8 bit Depth");
    View->SetProperty(u"Picture");
    Store("\x89PNG broken");
    View->Update();
    EXPECT_TRUE(View->ImageControl()->pixmap().isNull());

    View->BackgroundButton(1)->click();
    EXPECT_EQ(View->PreviewPanel()->palette().color(QPalette::Window), QColor(0, 0, 0));
    EXPECT_EQ(View->BackgroundButton(0)->geometry(), QRect(120, 40, 25, 25));
    EXPECT_EQ(View->PreviewPanel()->geometry(), QRect(150, 40, 150, 50));
}

// A stored file: its bytes in a block stream, provided under an item id.
class TStoredFile : public TBlockObject, public Filedb::IVAQFileDBItem {
public:
    TStoredFile() : TBlockObject(nullptr, 0) {}
    int16_t DoIOObject(TBlockFilter*) override { return 0; }
    Bo_ns::TBlockStream* GetContentStream() override { return &Stream; }
    Bo_ns::IItemIDProviding* AsItemIDProviding() override { return nullptr; }
    Bo_ns::TBlockStream Stream{nullptr};
};

TEST_F(InfoAndPictureEditorsTest, PictureSelectDrawsItemsWithTheirPicturesOnTheChosenBackground) {
    Select({0});
    std::unique_ptr<TVAQEditorBase> Made(CreateEditor(u"PictureSelect", &Frame, &Host, Controller.get(), u"Gain"));
    auto* Picker = dynamic_cast<TVAQEdit_PictureSelect*>(Made.get());
    ASSERT_NE(Picker, nullptr);
    Vaq_ctrls::TControlOptions* Options = Picker->GetControlOptions();
    Picker->DeclareOptions();
    Options->SetPropValue(u"PreviewWidth", 32u);
    Options->SetPropValue(u"PreviewHeight", 16u);
    Picker->ReadOptions({u"PreviewWidth", u"PreviewHeight"});
    ASSERT_TRUE(Show(*Picker, Names));
    EXPECT_TRUE(Picker->FreeBackground());
    const int TextHeight = QFontMetrics(Picker->Combo()->font()).height();
    EXPECT_EQ(Picker->ItemHeight(), TextHeight + 16 + 3 * 2);
    const struct {
        int Button, Left;
        QRgb Colour;
    } Buttons[] = {{0, 120, 0xFFFFFF}, {2, 95, 0x808080}, {1, 70, 0x000000}};
    for (const auto& B : Buttons) {
        EXPECT_TRUE(Picker->BackgroundButton(B.Button)->isVisibleTo(Picker->GetPanel()));
        EXPECT_EQ(Picker->BackgroundButton(B.Button)->geometry(), QRect(B.Left, Picker->Combo()->y(), 25, 25));
        Picker->BackgroundButton(B.Button)->click();
        EXPECT_EQ(static_cast<QRgb>(Picker->ImageBackground()), B.Colour);
    }
    // On black the texts are white.
    EXPECT_EQ(Picker->ItemTextColor(), QColor(Qt::white));

    // A file item draws its picture (100 x 50 as 64 x 16) under its text; another item only background and text.
    TStoredFile File;
    const std::string Png = Encode(Solid(100, 50), "PNG");
    File.Stream.GetStream()->WriteBuffer(Png.data(), static_cast<int64_t>(Png.size()));
    const Bo_ns::TObjectIDSchema* Scheme = Pxd_ns::FindNamedIDScheme(u"FileItem", 130);
    ASSERT_NE(Scheme, nullptr);
    Bo_ns::TItemIDProvider Item(&File, nullptr, nullptr, Scheme, nullptr);
    Bo_ns::TItemIDProvider Plain(Root.get(), nullptr, nullptr, Scheme, nullptr);
    Picker->AddItem(u"Logo", &Item);
    Picker->AddItem(u"Plain", &Plain);
    QImage Canvas(200, 60, QImage::Format_RGB32);
    QPainter Painter(&Canvas);
    const QRect Drawn = Picker->OnDrawItem(Painter, 0, QRect(0, 0, 200, Picker->ItemHeight()), false);
    EXPECT_EQ(Drawn, QRect(2, 2 + TextHeight + 2, 64, 16));
    EXPECT_EQ(Picker->OnDrawItem(Painter, 1, QRect(0, 0, 200, Picker->ItemHeight()), false), QRect());
    Painter.end();
    EXPECT_EQ(QColor(Canvas.pixel(1, 1)), QColor(0, 0, 0));

    // Choosing an entry writes its item through the set-property action.
    std::vector<std::string> Written;
    Controller->Handler = [&](int32_t Action, EC_ns::TVAQEditCtrlDragObject* Parameters, bool& Handled) {
        if (Action == 58) {
            Written.push_back(Parameters->GetParameter<UnicodeString>(u"PropertyName").ToUtf8());
            Handled = true;
        }
        return true;
    };
    Picker->Combo()->setCurrentIndex(1);
    EXPECT_EQ(Written, std::vector<std::string>{"Gain"});
    Controller->Handler = nullptr;

    // "ImgBGColor" assigned: the buttons stay hidden.
    TVAQEdit_PictureSelect Fixed(&Frame, &Host, Controller.get(), u"Gain");
    Fixed.DeclareOptions();
    Fixed.GetControlOptions()->SetPropValue(u"ImgBGColor", 0xFFFFFFu);
    Fixed.ReadOptions({u"ImgBGColor"});
    ASSERT_TRUE(Show(Fixed, Names));
    EXPECT_FALSE(Fixed.BackgroundButton(0)->isVisibleTo(Fixed.GetPanel()));
    EXPECT_NE(Fixed.ItemTextColor(), QColor(Qt::white));
}

} // namespace
