// The program's printers on Qt: the PDF printer (a file per job), the system printers, the image printer (pages as
// pictures) and the provider that lists the system's printers and "PDF file".
#pragma once

#include "Components/Controls/Qt/Printers/VAQQtPrintCanvas.h"

#include <QImage>
#include <QPageLayout>
#include <QPainter>

#include <filesystem>
#include <memory>
#include <vector>

class QBuffer;
class QPdfWriter;
class QPrinter;

namespace Vaqprint_ns {

// The provider's name of the PDF printer.
inline constexpr const char16_t* PdfPrinterName = u"PDF file";

// A job title as a file name: '/', '\' and control characters become '_', and the name is cut (at a character) to
// at most MaxBytes bytes of UTF-8.
std::string JobFileName(const UnicodeString& Title, size_t MaxBytes = 200);
// "<folder>/<stem><suffix>", or with " (2)", " (3)" … after the stem when a file of the name exists (a link
// counts); throws std::runtime_error when none of the first 9999 is free.
std::filesystem::path FreeFileName(const std::filesystem::path& Folder, const std::string& Stem,
                                   const std::string& Suffix);

// The state and the job steps that every Qt printer shares: the device comes from the printer kind.
class TVAQQtPrinterBase : public IVAQPrinter {
public:
    TVAQQtPrinterBase();
    ~TVAQQtPrinterBase() override;

    UnicodeString Title() const override { return FTitle; }
    void SetTitle(const UnicodeString& Title) override { FTitle = Title; }
    TPrintOrientation Orientation() const override { return FOrientation; }
    bool CanSetOrientation() const override { return true; }
    void SetOrientation(TPrintOrientation Orientation) override;
    void BeginDoc() override;
    void EndDoc() override;
    void NewPage() override;
    void Abort() override;
    bool Printing() const override { return FPrinting; }
    int32_t PageWidth() const override { return Metrics().HorzRes; }
    int32_t PageHeight() const override { return Metrics().VertRes; }
    TPrinterMetrics Metrics() const override;
    int32_t Copies() const override { return FCopies; }
    void SetCopies(int32_t Copies) override { FCopies = std::max(1, Copies); }
    bool Collate() const override { return FCollate; }
    void SetCollate(bool Collate) override { FCollate = Collate; }
    IVAQPrintCanvas& Canvas() override { return FCanvas; }

protected:
    // The page in the current orientation, and the device's dots per inch.
    virtual QPageLayout Layout() const = 0;
    virtual int Resolution() const = 0;
    // The device of a new job (the painter begins on it); the next page; the end; the abort.
    virtual QPaintDevice* StartJob() = 0;
    virtual void NextPage() = 0;
    virtual void FinishJob() = 0;
    virtual void AbortJob() = 0;
    QPageLayout A4Layout() const;

    QPainter FPainter;

private:
    UnicodeString FTitle;
    TPrintOrientation FOrientation = TPrintOrientation::Portrait;
    bool FPrinting = false;
    int32_t FCopies = 1;
    bool FCollate = false;
    TVAQQtPrintCanvas FCanvas;
};

// Writes each job at its end as "<job title>.pdf" into the folder (empty: the user's documents folder), through the
// safe writer: A4 at 600 dpi, no margins, one copy. An aborted job writes nothing.
class TVAQPdfPrinter : public TVAQQtPrinterBase {
public:
    TVAQPdfPrinter();
    ~TVAQPdfPrinter() override;
    void SetFolder(const std::filesystem::path& Folder) { FFolder = Folder; }
    // The file the last finished job wrote.
    const std::filesystem::path& LastFile() const noexcept { return FLastFile; }

protected:
    QPageLayout Layout() const override { return A4Layout(); }
    int Resolution() const override { return 600; }
    QPaintDevice* StartJob() override;
    void NextPage() override;
    void FinishJob() override;
    void AbortJob() override;

private:
    std::filesystem::path FFolder;
    std::filesystem::path FLastFile;
    std::unique_ptr<QBuffer> FBuffer;
    std::unique_ptr<QPdfWriter> FWriter;
};

// Renders each page as a white picture of A4 at the given dots per inch.
class TVAQImagePrinter : public TVAQQtPrinterBase {
public:
    explicit TVAQImagePrinter(int Dpi) : FDpi(Dpi) {}
    // The pages of the finished jobs, in order.
    const std::vector<QImage>& Pages() const noexcept { return FPages; }

protected:
    QPageLayout Layout() const override { return A4Layout(); }
    int Resolution() const override { return FDpi; }
    QPaintDevice* StartJob() override;
    void NextPage() override;
    void FinishJob() override {}
    void AbortJob() override;

private:
    int FDpi;
    size_t FJobStart = 0;
    std::vector<QImage> FPages;
};

// A printer of the system; copies and collation reach it.
class TVAQSystemPrinter : public TVAQQtPrinterBase {
public:
    explicit TVAQSystemPrinter(const UnicodeString& Name);
    ~TVAQSystemPrinter() override;

protected:
    QPageLayout Layout() const override;
    int Resolution() const override;
    QPaintDevice* StartJob() override;
    void NextPage() override;
    void FinishJob() override {}
    void AbortJob() override;

private:
    std::unique_ptr<QPrinter> FPrinter;
};

// The system's printers, then "PDF file"; the current one is the system's default, else "PDF file".
class TVAQQtPrinterProvider : public IVAQPrinterProvider {
public:
    TVAQQtPrinterProvider();
    ~TVAQQtPrinterProvider() override;
    std::vector<UnicodeString> PrinterNames() override { return FNames; }
    int32_t PrinterIndex() override { return FIndex; }
    void SetPrinterIndex(int32_t Index) override;
    IVAQPrinter& Printer() override;
    void SetOutputFolder(const UnicodeString& Folder) override;

private:
    std::vector<UnicodeString> FNames;
    int32_t FIndex = 0;
    int32_t FMadeFor = -1;
    std::unique_ptr<TVAQQtPrinterBase> FPrinter;
    std::filesystem::path FFolder;
};

} // namespace Vaqprint_ns
