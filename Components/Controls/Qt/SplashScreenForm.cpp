// The start-up window on Qt: picture, version line and the progress monitor it registers.
#include "Components/Controls/Qt/SplashScreenForm.h"

#include "Components/Controls/Core/AboutTexts.h"
#include "Components/Controls/Qt/ProgressMonTreeFrm.h"
#include "HWDB/Views/HWPictureDecoder.h"
#include "Platform/Exception.h"
#include "VAQUtil/VAQInfoFormatter.h"
#include "VAQUtil/VAQProgress.h"

#include <QEvent>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

#include <atomic>
#include <utility>

namespace Vaqdialogs_ns {

extern const uint8_t SplashScreenPicture[];
extern const size_t SplashScreenPictureSize;

namespace {

std::atomic<TSplashPictureSource> splashPictureSource{nullptr};

std::optional<std::span<const uint8_t>> SplashPictureBytes() {
    const TSplashPictureSource source = splashPictureSource.load();
    if (source)
        return source();
    return std::span<const uint8_t>(SplashScreenPicture, SplashScreenPictureSize);
}

QString SplashQString(const UnicodeString& s) {
    return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size()));
}

QLabel* SplashLabel(const char* text, int pixels, bool bold, QWidget* parent) {
    auto* label = new QLabel(QString::fromLatin1(text), parent);
    QFont arial(QStringLiteral("Arial"));
    arial.setPixelSize(pixels);
    arial.setBold(bold);
    label->setFont(arial);
    label->setAlignment(Qt::AlignHCenter);
    return label;
}

} // namespace

TSplashPictureSource SetSplashPictureSource(TSplashPictureSource source) {
    return splashPictureSource.exchange(source);
}

TSplashScreenForm::TSplashScreenForm(QWidget* owner)
    : QWidget(owner, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    resize(553, 354);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(92, 99, 103));
    // White text on the dark grey: a contrast of about 6:1.
    colours.setColor(QPalette::WindowText, Qt::white);
    setPalette(colours);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* panel1 = new QWidget(this);
    auto* panelLayout = new QVBoxLayout(panel1);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    FScreenImageMain = new QLabel(panel1);
    FScreenImageMain->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    FLblVersion = SplashLabel("version", 11, false, panel1);
    FLblDbgInfo = SplashLabel("dbginfos", 11, false, panel1);
    FLblAppVariant = SplashLabel("Series 74", 24, true, panel1);
    FLblAppVariant->setWordWrap(true);
    FLblAppVariant->hide();
    panelLayout->addWidget(FScreenImageMain);
    panelLayout->addWidget(FLblVersion);
    panelLayout->addWidget(FLblDbgInfo);
    panelLayout->addWidget(FLblAppVariant);
    layout->addWidget(panel1);
    layout->addStretch(1);
    auto* monitorRow = new QVBoxLayout;
    monitorRow->setContentsMargins(10, 0, 10, 15);
    FProgMon = new Vaqinfo_ns::TProgressMonTreeFrm(this);
    FProgMon->setFixedHeight(35);
    monitorRow->addWidget(FProgMon);
    layout->addLayout(monitorRow);

    const std::optional<std::span<const uint8_t>> bytes = SplashPictureBytes();
    if (!bytes)
        throw Platform::Exception(u"Resource \"Bitmap_SplashScreen\" not found");
    Platform::TBitmap picture;
    UnicodeString error;
    if (Hwinfo_ns::DecodePicture(bytes->data(), bytes->size(), picture, &error) && !picture.Empty()) {
        QImage image(picture.Width(), picture.Height(), QImage::Format_ARGB32);
        for (int32_t y = 0; y < picture.Height(); ++y)
            std::copy_n(picture.ScanLine(y), picture.Width(), reinterpret_cast<uint32_t*>(image.scanLine(y)));
        // Handed over: the pixmap converts the image in place instead of a copy of it.
        FScreenImageMain->setPixmap(QPixmap::fromImage(std::move(image)));
        FPictureLoaded = true;
    } else {
        VAQLog(Vaqinfo_ns::VAQ_CAT_MSGGEN | Vaqinfo_ns::VAQ_LVL_DEBUG,
               u"ERROR: Could not load SplashScreen image from RCDATA resource \"Bitmap_SplashScreen\"!");
    }
    Vaqinfo_ns::OPMSetMonitor(&FProgMon->Monitor());
}

TSplashScreenForm::~TSplashScreenForm() {
    if (Vaqinfo_ns::OPMGetMonitor() == &FProgMon->Monitor())
        Vaqinfo_ns::OPMSetMonitor(nullptr);
}

void TSplashScreenForm::FormShow() {
    const TProgramVersionFacts facts = ReadProgramVersionFacts(DialogVersionData());
    FLblDbgInfo->setText(QString());
    FLblAppVariant->setText(SplashQString(Vaqinfo_ns::OPMApplicationVariant));
    Vaqinfo_ns::OPMEnable();
    FLblVersion->setText(SplashQString(SplashVersionLine(facts.Packed)));
    update();
}

void TSplashScreenForm::FormDeactivate() {
    Vaqinfo_ns::OPMDisable();
}

void TSplashScreenForm::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    FormShow();
}

bool TSplashScreenForm::event(QEvent* e) {
    if (e->type() == QEvent::WindowDeactivate)
        FormDeactivate();
    return QWidget::event(e);
}

} // namespace Vaqdialogs_ns
