// The editors' pictures: a decoder with allocation and size limits, a cache by stream and contents, the pixel-format
// names, and the picture view editor over a byte-stream property.
#include "Components/Controls/VAQObjectEditor/Qt/VAQEditPictures.h"

#include "Components/Controls/Qt/Forms/VAQQtText.h"
#include "Platform/Format.h"
#include "VAQData/Core/BBaseContainer.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Core/VAQMemoryStream.h"
#include "VAQData/Properties/VAQProperty.h"
#include "VAQData/Properties/VAQPropertyManager.h"
#include "VAQPXLogic/Framework/EditControllerBase.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

#include <climits>
#include <map>
#include <optional>
#include <tuple>

namespace Vaqobjecteditor_ns {

namespace {

uint32_t ReadPictureLE(const unsigned char* P, int Bytes) {
    uint32_t Value = 0;
    for (int I = Bytes - 1; I >= 0; --I)
        Value = (Value << 8) | P[I];
    return Value;
}

// The bits per pixel the file itself declares (PNG and BMP), else what the decoded format tells.
int32_t SourceDepthOf(const unsigned char* P, size_t Size, const QImage& Image) {
    static const unsigned char PngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (Size >= 26 && std::equal(PngSignature, PngSignature + 8, P)) {
        const int32_t BitDepth = P[24];
        switch (P[25]) {
        case 0:
        case 3:
            return BitDepth;
        case 2:
            return 3 * BitDepth;
        case 4:
            return 2 * BitDepth;
        case 6:
            return 4 * BitDepth;
        default:
            return 0;
        }
    }
    if (Size >= 30 && P[0] == 'B' && P[1] == 'M')
        return static_cast<int32_t>(ReadPictureLE(P + 28, 2));
    switch (Image.format()) {
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
        return 1;
    case QImage::Format_Indexed8:
    case QImage::Format_Grayscale8:
    case QImage::Format_Alpha8:
        return 8;
    case QImage::Format_RGB555:
        return 15;
    case QImage::Format_RGB16:
        return 16;
    case QImage::Format_RGB888:
    case QImage::Format_BGR888:
    case QImage::Format_RGB32:
        return 24;
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
    case QImage::Format_RGBA8888:
    case QImage::Format_RGBA8888_Premultiplied:
        return 32;
    default:
        return 0;
    }
}

uint64_t ContentHash(const void* Data, size_t Size) {
    uint64_t Hash = 1469598103934665603ull;
    const auto* P = static_cast<const unsigned char*>(Data);
    for (size_t I = 0; I < Size; ++I)
        Hash = (Hash ^ P[I]) * 1099511628211ull;
    return Hash;
}

using TPictureCacheKey = std::tuple<const void*, int64_t, uint64_t>;
constexpr size_t kPictureCacheEntries = 32;

std::map<TPictureCacheKey, std::optional<TEditorPicture>>& PictureCache() {
    static std::map<TPictureCacheKey, std::optional<TEditorPicture>> Cache;
    return Cache;
}

Bo_ns::IVAQPropertyManager* PictureFirstProperties(EC_ns::TVAQEditControllerBase* DataSource) {
    return DataSource ? dynamic_cast<Bo_ns::IVAQPropertyManager*>(
                            EC_ns::TVAQEditControllerBase::ToBlockObject(DataSource->GetFirstSelectedEntry()))
                      : nullptr;
}

void SetPreviewBackground(QWidget* Widget, QRgb Colour) {
    QPalette Palette = Widget->palette();
    Palette.setColor(QPalette::Window, QColor(Colour));
    Widget->setPalette(Palette);
    Widget->setAutoFillBackground(true);
}

} // namespace

bool DecodeEditorPicture(const void* Data, size_t Size, TEditorPicture& Out, UnicodeString* Error) {
    Out = {};
    const auto Fail = [Error](const UnicodeString& Why) {
        if (Error != nullptr)
            *Error = Why;
        return false;
    };
    if (Data == nullptr || Size == 0)
        return Fail(u"No picture data.");
    if (Size > static_cast<size_t>(INT_MAX))
        return Fail(u"The picture data are too large.");
    const QByteArray Bytes = QByteArray::fromRawData(static_cast<const char*>(Data), static_cast<qsizetype>(Size));
    QBuffer Buffer;
    Buffer.setData(Bytes);
    Buffer.open(QIODevice::ReadOnly);
    QImageReader Reader(&Buffer);
    Reader.setDecideFormatFromContent(true);
    const QByteArray Format = Reader.format().toLower();
    if (Format.isEmpty())
        return Fail(u"The data are no picture of a known format.");
    // Metafiles and vector drawings are not drawn.
    if (Format == "svg" || Format == "svgz" || Format == "pdf" || Format == "wmf" || Format == "emf")
        return Fail(u"Metafiles are not shown.");
    QImageReader::setAllocationLimit(kPictureAllocationLimitMB);
    const QSize Declared = Reader.size();
    if (Declared.isValid() && (Declared.width() > kPictureMaxSide || Declared.height() > kPictureMaxSide))
        return Fail(
            Platform::Format(u"The picture is too large (%d x %d pixels).", Declared.width(), Declared.height()));
    QImage Image;
    if (!Reader.read(&Image) || Image.isNull())
        return Fail(u"The picture cannot be read: " + Vaqforms_ns::FromQString(Reader.errorString()));
    if (Image.width() > kPictureMaxSide || Image.height() > kPictureMaxSide)
        return Fail(u"The picture is too large.");
    Out.SourceDepth = SourceDepthOf(static_cast<const unsigned char*>(Data), Size, Image);
    Out.Image = std::move(Image);
    return true;
}

const TEditorPicture* CachedEditorPicture(const Bo_ns::TBlockStream* Stream) {
    const Bo_ns::TVAQMemoryStream* Bytes = Stream ? Stream->GetStream() : nullptr;
    if (Bytes == nullptr || Bytes->Size() <= 0)
        return nullptr;
    const auto Size = static_cast<size_t>(Bytes->Size());
    const TPictureCacheKey Key{Stream, Bytes->Size(), ContentHash(Bytes->Memory(), Size)};
    auto& Cache = PictureCache();
    auto Found = Cache.find(Key);
    if (Found == Cache.end()) {
        if (Cache.size() >= kPictureCacheEntries)
            Cache.clear();
        TEditorPicture Picture;
        std::optional<TEditorPicture> Entry;
        if (DecodeEditorPicture(Bytes->Memory(), Size, Picture))
            Entry = std::move(Picture);
        Found = Cache.emplace(Key, std::move(Entry)).first;
    }
    return Found->second ? &*Found->second : nullptr;
}

void ClearEditorPictureCache() {
    PictureCache().clear();
}

UnicodeString PixelFormatName(int32_t SourceDepth) {
    switch (SourceDepth) {
    case 1:
        return u"Monochrome";
    case 4:
    case 8:
    case 15:
    case 16:
    case 24:
    case 32:
        return Platform::Format(u"%d bit Depth", SourceDepth);
    default:
        return u"(custom pixel format)";
    }
}

void MakeBackgroundButtons(QWidget* Panel, int Top, QPushButton* Buttons[3],
                           const std::function<void(QPushButton*)>& Click) {
    const struct {
        QRgb Colour;
        int Left;
    } Kinds[3] = {{0xFFFFFF, 120}, {0x000000, 70}, {0x808080, 95}};
    for (int I = 0; I < 3; ++I) {
        auto* Button = new QPushButton(Panel);
        Button->setGeometry(Kinds[I].Left, Top, 25, 25);
        QPixmap Glyph(15, 15);
        Glyph.fill(QColor(Kinds[I].Colour));
        QPainter Painter(&Glyph);
        Painter.setPen(Qt::black);
        Painter.drawRect(0, 0, 14, 14);
        Painter.end();
        Button->setIcon(Glyph);
        Button->setProperty("Tag", static_cast<uint32_t>(Kinds[I].Colour));
        QObject::connect(Button, &QPushButton::clicked, Button, [Button, Click] { Click(Button); });
        Buttons[I] = Button;
    }
}

// ---- the picture view

TVAQEdit_PictureView::TVAQEdit_PictureView(TVAQEditorGUIFrame* Frame, QWidget* ParentControl,
                                           EC_ns::TVAQEditControllerBase* DataSource, const UnicodeString& Property)
    : TVAQEditorBase(Frame, ParentControl, DataSource, Property) {
    InitFactoryInfo();
}

void TVAQEdit_PictureView::DoBeginUpdate() {
    if (FImage)
        return;
    TVAQPanel* Panel = GetPanel();
    FInfoLabel = new QLabel(Panel);
    FInfoLabel->move(150, 5);
    FInfoLabel->show();
    FPreviewPanel = new QWidget(Panel);
    FPreviewPanel->setGeometry(150, FInfoLabel->y() + 35, 150, 50);
    SetPreviewBackground(FPreviewPanel, 0x808080);
    FPreviewPanel->show();
    FImage = new QLabel(FPreviewPanel);
    FImage->setAttribute(Qt::WA_TranslucentBackground);
    FImage->setGeometry(0, 0, 150, 50);
    FImage->show();
    MakeBackgroundButtons(Panel, FInfoLabel->y() + 35, FButtons, [this](QPushButton* B) { OnBackgroundClick(B); });
}

void TVAQEdit_PictureView::DoUpdate() {
    Bo_ns::IVAQPropertyManager* Properties = PictureFirstProperties(FDataSource);
    if (!FImage || !Properties)
        return;
    const Bo_ns::TVAQPropertyData Value = Properties->ReadPropValue(FProperty, false);
    auto* Stream = dynamic_cast<Bo_ns::TBlockStream*>(Value.AsObject());
    // A property that holds no byte stream leaves the picture and the text as they were.
    if (Stream == nullptr)
        return;
    const TEditorPicture* Picture = CachedEditorPicture(Stream);
    if (Picture == nullptr) {
        FImage->clear();
        FInfoLabel->clear();
        return;
    }
    const int32_t Width = Picture->Image.width();
    const int32_t Height = Picture->Image.height();
    FStretched = Width > 150 || Height > 100;
    FCentred = Width < 25 && Height < 25;
    FImage->setGeometry(0, 0, std::min(Width, 150), std::min(Height, 100));
    const QPixmap Pixmap = QPixmap::fromImage(Picture->Image);
    // Stretched pictures keep their proportions.
    FImage->setPixmap(FStretched ? Pixmap.scaled(FImage->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)
                                 : Pixmap);
    FImage->setAlignment(FCentred ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignTop);
    FInfoLabel->setText(
        Vaqforms_ns::ToQString(Platform::Format(u"%u x %u Pixels, %s", static_cast<uint32_t>(Width),
                                                static_cast<uint32_t>(Height), PixelFormatName(Picture->SourceDepth))));
    FInfoLabel->adjustSize();
}

void TVAQEdit_PictureView::DoClear() {
    GetLabel()->setText(QStringLiteral("<empty>"));
}

bool TVAQEdit_PictureView::InitFactoryInfo() {
    SetFactoryInfo(GetEditorFactoryInfo(ClassID_PictureView));
    return true;
}

void TVAQEdit_PictureView::CalcSize() {
    SetSizeFromControl(FPreviewPanel, 0, 0);
}

void TVAQEdit_PictureView::OnBackgroundClick(QPushButton* Button) {
    if (FPreviewPanel && Button)
        SetPreviewBackground(FPreviewPanel, Button->property("Tag").toUInt());
}

TVAQEditorBase* CreateEditPictureView(TVAQEditorGUIFrame* Frame, QWidget* Parent,
                                      EC_ns::TVAQEditControllerBase* DataSource, const UnicodeString& PropertyName) {
    return new TVAQEdit_PictureView(Frame, Parent, DataSource, PropertyName);
}

const TVAQClassDocInfo* EditPictureViewDocInfo() {
    static const TVAQClassDocInfo dataTypes[] = {
        {u"ItemID",
         u"Property vom typ [ItemID] (@ref UserdefinedTypes) umfasst beliebige referenzen die mit ItemID abgebildet "
         u"werden.",
         0, nullptr},
        {u"byte", u"Property vom typ [BYTE] (@ref StaticTypes)", 0, nullptr},
        {u"char", u"Property vom typ [CHAR] (@ref StaticTypes)", 0, nullptr},
        {u"word", u"Property vom typ [WORD] (@ref StaticTypes)", 0, nullptr},
        {u"short", u"Property vom typ [SHORT] (@ref StaticTypes)", 0, nullptr},
        {u"uint", u"Property vom typ [UINT] (@ref StaticTypes)", 0, nullptr},
        {u"int", u"Property vom typ [INT] (@ref StaticTypes)", 0, nullptr},
    };
    static const TVAQClassDocInfo options[] = {{u"PickProperty", u"Siehe ...", 0, nullptr}};
    static const TVAQClassDocInfo children[] = {
        {u"data", u"Folgende Typen werden unterstützt", 7, dataTypes},
        {u"options", u"Unterstüte Options", 1, options},
    };
    static const TVAQClassDocInfo record{u"PictureView", u"(TODO)", 2, children};
    return &record;
}

} // namespace Vaqobjecteditor_ns
