// The Qt printers: the shared job steps, the PDF, image and system printers, the provider and the job's file names.
#include "Components/Controls/Qt/Printers/VAQQtPrinters.h"

#include "Components/Controls/Qt/Forms/VAQQtText.h"
#include "VAQUtil/VAQSafeFile.h"

#include <QBuffer>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>

#include <stdexcept>
#include <system_error>

namespace Vaqprint_ns {

namespace fs = std::filesystem;

std::string JobFileName(const UnicodeString& Title, size_t MaxBytes) {
    UnicodeString Safe;
    Safe.reserve(Title.size());
    for (char16_t C : Title)
        Safe.push_back(C == u'/' || C == u'\\' || C < 0x20 || C == 0x7F ? u'_' : C);
    std::string Name;
    for (size_t At = 0; At < Safe.size();) {
        // One character: a surrogate pair stays whole.
        const size_t Count = (Safe[At] >= 0xD800 && Safe[At] < 0xDC00 && At + 1 < Safe.size() &&
                              Safe[At + 1] >= 0xDC00 && Safe[At + 1] < 0xE000)
                                 ? 2
                                 : 1;
        const std::string Bytes = UnicodeString(Safe.substr(At, Count)).ToUtf8();
        if (Name.size() + Bytes.size() > MaxBytes)
            break;
        Name += Bytes;
        At += Count;
    }
    // "." and ".." name folders.
    if (Name.empty() || Name == "." || Name == "..")
        Name = "_" + Name;
    return Name;
}

fs::path FreeFileName(const fs::path& Folder, const std::string& Stem, const std::string& Suffix) {
    for (int Number = 1; Number <= 9999; ++Number) {
        const std::string Name = Number == 1 ? Stem + Suffix : Stem + " (" + std::to_string(Number) + ")" + Suffix;
        const fs::path Path = Folder / Name;
        std::error_code Error;
        if (!fs::exists(fs::symlink_status(Path, Error)))
            return Path;
    }
    throw std::runtime_error("No free file name for \"" + Stem + Suffix + "\"");
}

// ---- the shared steps

TVAQQtPrinterBase::TVAQQtPrinterBase() = default;

TVAQQtPrinterBase::~TVAQQtPrinterBase() {
    if (FPainter.isActive())
        FPainter.end();
}

void TVAQQtPrinterBase::SetOrientation(TPrintOrientation Orientation) {
    if (!FPrinting)
        FOrientation = Orientation;
}

QPageLayout TVAQQtPrinterBase::A4Layout() const {
    return QPageLayout(QPageSize(QPageSize::A4),
                       FOrientation == TPrintOrientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0));
}

TPrinterMetrics TVAQQtPrinterBase::Metrics() const {
    const QPageLayout Page = Layout();
    const int Dpi = Resolution();
    const QRect Full = Page.fullRectPixels(Dpi);
    const QRect Paint = Page.paintRectPixels(Dpi);
    const QRectF Millimetres = Page.paintRect(QPageLayout::Millimeter);
    TPrinterMetrics M;
    M.PhysicalWidth = Full.width();
    M.PhysicalHeight = Full.height();
    M.PhysicalOffsetX = Paint.left() - Full.left();
    M.PhysicalOffsetY = Paint.top() - Full.top();
    M.HorzRes = Paint.width();
    M.VertRes = Paint.height();
    M.HorzSize = qRound(Millimetres.width());
    M.VertSize = qRound(Millimetres.height());
    M.DpiY = Dpi;
    return M;
}

void TVAQQtPrinterBase::BeginDoc() {
    if (FPrinting)
        throw std::logic_error("The printer is printing already");
    QPaintDevice* Device = StartJob();
    if (Device == nullptr || !FPainter.begin(Device)) {
        AbortJob();
        throw std::runtime_error("The printer could not start the job \"" + FTitle.ToUtf8() + "\"");
    }
    FPrinting = true;
    FCanvas.Attach(&FPainter);
}

void TVAQQtPrinterBase::NewPage() {
    if (!FPrinting)
        throw std::logic_error("The printer is not printing");
    NextPage();
    FCanvas.Attach(&FPainter);
}

void TVAQQtPrinterBase::EndDoc() {
    if (!FPrinting)
        throw std::logic_error("The printer is not printing");
    FCanvas.Attach(nullptr);
    FPrinting = false;
    FPainter.end();
    FinishJob();
}

void TVAQQtPrinterBase::Abort() {
    if (!FPrinting)
        return;
    FCanvas.Attach(nullptr);
    FPrinting = false;
    AbortJob();
    if (FPainter.isActive())
        FPainter.end();
}

// ---- PDF

TVAQPdfPrinter::TVAQPdfPrinter() = default;

TVAQPdfPrinter::~TVAQPdfPrinter() {
    if (FPainter.isActive())
        FPainter.end();
}

QPaintDevice* TVAQPdfPrinter::StartJob() {
    FBuffer = std::make_unique<QBuffer>();
    FBuffer->open(QIODevice::WriteOnly);
    FWriter = std::make_unique<QPdfWriter>(FBuffer.get());
    FWriter->setResolution(Resolution());
    FWriter->setPageLayout(Layout());
    FWriter->setTitle(Vaqforms_ns::ToQString(Title()));
    FWriter->setCreator(QStringLiteral("VAQ Plexor 5"));
    return FWriter.get();
}

void TVAQPdfPrinter::NextPage() {
    FWriter->newPage();
}

void TVAQPdfPrinter::FinishJob() {
    FWriter.reset();
    const QByteArray Bytes = FBuffer->data();
    FBuffer.reset();
    fs::path Folder = FFolder;
    if (Folder.empty()) {
        Folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation).toStdString();
        std::error_code Ignored;
        fs::create_directories(Folder, Ignored);
    }
    const fs::path Target = FreeFileName(Folder, JobFileName(Title()), ".pdf");
    std::string Error;
    if (!Vaqutil_ns::WriteOutputFile(Target.string(), Bytes.constData(), static_cast<size_t>(Bytes.size()), {}, Error))
        throw std::runtime_error("The PDF file \"" + Target.string() + "\" could not be written: " + Error);
    FLastFile = Target;
}

void TVAQPdfPrinter::AbortJob() {
    if (FPainter.isActive())
        FPainter.end();
    FWriter.reset();
    FBuffer.reset();
}

// ---- pictures

QPaintDevice* TVAQImagePrinter::StartJob() {
    FJobStart = FPages.size();
    NextPage();
    return &FPages.back();
}

void TVAQImagePrinter::NextPage() {
    const bool Began = FPainter.isActive();
    if (Began)
        FPainter.end();
    const QRect Full = Layout().fullRectPixels(FDpi);
    QImage Page(Full.size(), QImage::Format_RGB32);
    Page.fill(Qt::white);
    const int DotsPerMetre = qRound(FDpi / 0.0254);
    Page.setDotsPerMeterX(DotsPerMetre);
    Page.setDotsPerMeterY(DotsPerMetre);
    FPages.push_back(std::move(Page));
    if (Began)
        FPainter.begin(&FPages.back());
}

void TVAQImagePrinter::AbortJob() {
    if (FPainter.isActive())
        FPainter.end();
    FPages.resize(FJobStart);
}

// ---- the system's printers

TVAQSystemPrinter::TVAQSystemPrinter(const UnicodeString& Name)
    : FPrinter(std::make_unique<QPrinter>(QPrinterInfo::printerInfo(Vaqforms_ns::ToQString(Name)),
                                          QPrinter::HighResolution)) {}

TVAQSystemPrinter::~TVAQSystemPrinter() {
    if (FPainter.isActive())
        FPainter.end();
}

QPageLayout TVAQSystemPrinter::Layout() const {
    QPageLayout Page = FPrinter->pageLayout();
    Page.setOrientation(Orientation() == TPrintOrientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    return Page;
}

int TVAQSystemPrinter::Resolution() const {
    return FPrinter->resolution();
}

QPaintDevice* TVAQSystemPrinter::StartJob() {
    FPrinter->setDocName(Vaqforms_ns::ToQString(Title()));
    FPrinter->setPageOrientation(Orientation() == TPrintOrientation::Landscape ? QPageLayout::Landscape
                                                                               : QPageLayout::Portrait);
    FPrinter->setCopyCount(Copies());
    FPrinter->setCollateCopies(Collate());
    return FPrinter.get();
}

void TVAQSystemPrinter::NextPage() {
    FPrinter->newPage();
}

void TVAQSystemPrinter::AbortJob() {
    FPrinter->abort();
}

// ---- the provider

TVAQQtPrinterProvider::TVAQQtPrinterProvider() {
    const QString Default = QPrinterInfo::defaultPrinterName();
    for (const QString& Name : QPrinterInfo::availablePrinterNames()) {
        if (Name == Default)
            FIndex = static_cast<int32_t>(FNames.size());
        FNames.push_back(Vaqforms_ns::FromQString(Name));
    }
    if (Default.isEmpty())
        FIndex = static_cast<int32_t>(FNames.size());
    FNames.emplace_back(PdfPrinterName);
}

TVAQQtPrinterProvider::~TVAQQtPrinterProvider() = default;

void TVAQQtPrinterProvider::SetPrinterIndex(int32_t Index) {
    if (Index >= 0 && Index < static_cast<int32_t>(FNames.size()))
        FIndex = Index;
}

IVAQPrinter& TVAQQtPrinterProvider::Printer() {
    if (FIndex < 0 || FIndex >= static_cast<int32_t>(FNames.size()))
        throw std::runtime_error("No printer installed.");
    if (FPrinter == nullptr || FMadeFor != FIndex) {
        const int32_t Copies = FPrinter != nullptr ? FPrinter->Copies() : 1;
        const bool Collate = FPrinter != nullptr && FPrinter->Collate();
        if (FPrinter != nullptr && FPrinter->Printing())
            FPrinter->Abort();
        if (FNames[static_cast<size_t>(FIndex)] == PdfPrinterName) {
            auto Pdf = std::make_unique<TVAQPdfPrinter>();
            Pdf->SetFolder(FFolder);
            FPrinter = std::move(Pdf);
        } else
            FPrinter = std::make_unique<TVAQSystemPrinter>(FNames[static_cast<size_t>(FIndex)]);
        FPrinter->SetCopies(Copies);
        FPrinter->SetCollate(Collate);
        FMadeFor = FIndex;
    }
    return *FPrinter;
}

void TVAQQtPrinterProvider::SetOutputFolder(const UnicodeString& Folder) {
    FFolder = Folder.ToUtf8();
    if (auto* Pdf = dynamic_cast<TVAQPdfPrinter*>(FPrinter.get()))
        Pdf->SetFolder(FFolder);
}

} // namespace Vaqprint_ns
