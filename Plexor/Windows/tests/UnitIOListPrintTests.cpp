// The unit I/O lists printed from the started program's model: the window start enters their routines, the audio
// list of a device's sample units becomes a PDF of two pages with the continuation texts, and its first page drawn
// at 100 dpi is kept as a screenshot.
#include "Components/Controls/Qt/Printers/VAQQtPrinters.h"
#include "Components/Controls/Qt/TestSupport/QtTestSupport.h"
#include "Plexor/PX5App.h"
#include "Plexor/PlexorStart.h"
#include "Plexor/Printout/Printout.h"
#include "Plexor/Printout/UnitIOLists.h"
#include "Plexor/Windows/PXFrameHost.h"
#include "Plexor/Windows/PXMainForm.h"
#include "Plexor/Windows/PlexorWindowMode.h"
#include "Plexor/Windows/tests/MainWindowTestSupport.h"
#include "Plexor/Windows/tests/PopplerSupport.h"
#include "Shared/Services/tests/AppTestSupport.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/IOIntf.h"
#include "VAQPXData/Project/PXProjectManager.h"

#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <filesystem>

namespace unitiolistprinttests {

namespace {

namespace fs = std::filesystem;
using namespace Plexor_ns;

using printtest::Poppler;

struct UnitIOListPrint : apptest::TAppFixture {
    apptest::TWatchdog Watchdog;

    void TearDown() override {
        for (int32_t Kind : {1, 2, 3, 4})
            SetPrintoutRoutine(Kind, nullptr);
        apptest::TAppFixture::TearDown();
    }
    // Runs the body with a new console device of the sample definitions that holds the units.
    template <class F>
    void Run(int32_t MicUnits, F&& Body) {
        TPXMainForm Form;
        TPXFrameHost Host(Form);
        const int Code = mainwindowtest::WithStartedForm(Form, [&](TPX5App& App) {
            Form.FinishStart();
            auto* Manager = dynamic_cast<Pxd_ns::TPXProjectManager*>(App.GetProjManager());
            Pxd_ns::IBaseDevice* Device = Manager != nullptr ? Manager->NewDevice(7) : nullptr;
            if (Device == nullptr) {
                ADD_FAILURE() << "no device";
                return 1;
            }
            // The sample's mic card (part type 401): its channels are listed for the audio list.
            for (int32_t Index = 0; Index < MicUnits; ++Index)
                if (Device->AddUnit(401) == nullptr) {
                    ADD_FAILURE() << "no unit";
                    return 1;
                }
            RegisterUnitIOLists();
            Body(App, *Device);
            return 0;
        });
        EXPECT_EQ(Code, 0);
    }
    static TPrintoutDef Audio() { return PrintoutList().Children[0].Children[2]; }
};

TEST_F(UnitIOListPrint, TheWindowStartEntersTheRoutinesOfTheFourLists) {
    for (int32_t Kind : {1, 2, 3, 4})
        SetPrintoutRoutine(Kind, nullptr);
    TApplicationHooks Hooks;
    AddWindowRegistrations(Hooks);
    for (int32_t Kind : {1, 2, 3, 4})
        EXPECT_TRUE(HasPrintoutRoutine(Kind)) << Kind;
    EXPECT_FALSE(HasPrintoutRoutine(5));
}

TEST_F(UnitIOListPrint, TheAudioListOfTheSampleUnitsIsATwoPagePdf) {
    Run(12, [&](TPX5App& App, Pxd_ns::IBaseDevice& Device) {
        ASSERT_EQ(std::u16string(Audio().Name), u"Audio Configuration");
        Vaqprint_ns::TVAQPdfPrinter Printer;
        const fs::path Folder = fs::path(dir.path) / "pdf";
        fs::create_directories(Folder);
        Printer.SetFolder(Folder);
        std::vector<Bo_ns::IBlockObject*> Devices{dynamic_cast<Bo_ns::IBlockObject*>(&Device)};
        TPrintout Job(Printer, App.GetCurrentProject(), &Devices, {Audio()});
        Job.SetScaleOffset(1);
        Job.Print();
        const fs::path File = Printer.LastFile();
        ASSERT_TRUE(fs::is_regular_file(File)) << File;
        const QString Info = Poppler(QStringLiteral("pdfinfo"), {QString::fromStdString(File.string())});
        EXPECT_TRUE(Info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n")))) << Info.toStdString();
        auto PageText = [&](int Page) {
            return Poppler(QStringLiteral("pdftotext"),
                           {QStringLiteral("-f"), QString::number(Page), QStringLiteral("-l"), QString::number(Page),
                            QString::fromStdString(File.string()), QStringLiteral("-")});
        };
        const QString First = PageText(1);
        const QString Second = PageText(2);
        EXPECT_TRUE(First.contains(QStringLiteral("Continued on next page..."))) << First.toStdString();
        EXPECT_TRUE(First.contains(QStringLiteral("Level Adjust"))) << First.toStdString();
        EXPECT_TRUE(Second.contains(QStringLiteral("Continued: Module"))) << Second.toStdString();
    });
}

TEST_F(UnitIOListPrint, FirstPageOfTheAudioListAt100Dpi) {
    Run(3, [&](TPX5App& App, Pxd_ns::IBaseDevice& Device) {
        Vaqprint_ns::TVAQImagePrinter Printer(100);
        std::vector<Bo_ns::IBlockObject*> Devices{dynamic_cast<Bo_ns::IBlockObject*>(&Device)};
        TPrintout Job(Printer, App.GetCurrentProject(), &Devices, {Audio()});
        Job.SetScaleOffset(1);
        Job.Print();
        ASSERT_EQ(Printer.Pages().size(), 1u);
        const QImage& Page = Printer.Pages()[0];
        Page.save(qttest::ScreenshotFolder() + QStringLiteral("/printout-audio-list.png"), "PNG");
        // Some cell of the table holds a grey output row; the table's origin lies 3 mm inside the frame.
        int Grey = 0;
        for (int Y = 40; Y < 1000; Y += 2)
            for (int X = 100; X < 700; X += 4)
                Grey += Page.pixel(X, Y) == qRgb(0xEE, 0xEE, 0xEE) ? 1 : 0;
        EXPECT_GT(Grey, 100);
    });
}

} // namespace

} // namespace unitiolistprinttests
