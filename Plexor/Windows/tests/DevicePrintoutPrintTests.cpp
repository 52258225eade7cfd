// The device printouts from the started program's model: the window start enters their routines and the form
// TUnitPrintViewFrm; the key labels, the consoles layout and the talkback matrix of a console device of the sample
// definitions become PDF files with their pages, sizes and texts, and their pages at 100 dpi are kept as screenshots;
// the printout painter renders a view and the key-label drawer centres its lines.
#include "Components/Controls/Qt/Printers/VAQQtPrinters.h"
#include "Components/Controls/Qt/TestSupport/QtTestSupport.h"
#include "Components/VAQPXControls/Core/VAQTFTGui/KeyDrawInfo.h"
#include "Components/VAQPXControls/Qt/VAQUnitPainter/VAQUnitPainter.h"
#include "Plexor/PX5App.h"
#include "Plexor/PlexorStart.h"
#include "Plexor/Printout/DevicePrintouts.h"
#include "Plexor/Printout/Printout.h"
#include "Plexor/Windows/PXFrameHost.h"
#include "Plexor/Windows/PXMainForm.h"
#include "Plexor/Windows/PXPrintoutPainters.h"
#include "Plexor/Windows/PXWindowRegistry.h"
#include "Plexor/Windows/PlexorWindowMode.h"
#include "Plexor/Windows/tests/MainWindowTestSupport.h"
#include "Plexor/Windows/tests/PopplerSupport.h"
#include "Shared/Services/PX5AppMessages.h"
#include "Shared/Services/tests/AppTestSupport.h"
#include "VAQData/Core/BlockContainerIntf.h"
#include "VAQData/Core/VAQEditObject.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/GlobalIntf.h"
#include "VAQPXData/Intf/IOIntf.h"
#include "VAQPXData/Intf/KeyIntf.h"
#include "VAQPXData/Project/PXProjectManager.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <filesystem>

namespace deviceprintoutprinttests {

namespace {

namespace fs = std::filesystem;
using namespace Plexor_ns;

using printtest::Poppler;

TPrintoutDef EntryOf(int32_t Kind) {
    const TPrintoutDef& All = PrintoutList();
    for (int32_t Group = 0; Group < All.Kind; ++Group)
        for (int32_t Leaf = 0; Leaf < All.Children[Group].Kind; ++Leaf)
            if (All.Children[Group].Children[Leaf].Kind == Kind)
                return All.Children[Group].Children[Leaf];
    return {};
}

struct DevicePrintoutPrint : apptest::TAppFixture {
    apptest::TWatchdog Watchdog;

    void TearDown() override {
        for (int32_t Kind : {6, 7, 8, 9, 12})
            SetPrintoutRoutine(Kind, nullptr);
        UninstallDevicePrintouts();
        apptest::TAppFixture::TearDown();
    }
    // Runs the body with a new console device of the sample definitions: a console, a frame with its modules and a
    // key panel, and the project's talkback matrix of three members on it.
    template <class F>
    void Run(F&& Body) {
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
            for (uint32_t Type : {900u, 200u, 203u})
                if (Device->AddUnit(Type) == nullptr) {
                    ADD_FAILURE() << "no unit " << Type;
                    return 1;
                }
            MakeTalkback(App.GetCurrentProject(), *Device);
            // The key panel's keys as a user sets them up: three talkback keys and a service key.
            Pxd_ns::IIOUnit* Panel = Device->GetIOUnitAt(Device->GetIOUnitCount() - 1);
            Pxd_ns::IKeyCarrier* Keys = Panel != nullptr ? Panel->GetUnitKeyCarrier() : nullptr;
            // Keys belong to the unit's mixer.
            if (Panel != nullptr)
                Panel->GetUnitPXObject()->AsPropertyManager()->SetPropValue<uint8_t>(u"MixerID", 0);
            const char16_t* Labels[] = {u"TALK\\STUDIO 1", u"TALK\\STUDIO 2", u"TALK\\CONTROL", u"SERVICE"};
            for (uint32_t Number = 1; Keys != nullptr && Number <= 4; ++Number)
                if (Pxd_ns::IKey* Key = Keys->GetOrInsertKey(Number, 1))
                    Key->AsPXObject()->AsPropertyManager()->SetPropValue(u"Label", UnicodeString(Labels[Number - 1]));
            TApplicationHooks Hooks;
            AddWindowRegistrations(Hooks);
            InstallDevicePrintouts(Form);
            Body(App, *Device);
            return 0;
        });
        EXPECT_EQ(Code, 0);
    }
    static void MakeTalkback(Pxd_ns::IPXProject* Project, Pxd_ns::IBaseDevice& Device) {
        Pxd_ns::IPXObject* GlobalObject = Project != nullptr ? Project->GetGlobalData() : nullptr;
        auto* Global = dynamic_cast<Pxd_ns::IGlobalData*>(GlobalObject);
        Pxd_ns::ITalkbackSystem* System = Global != nullptr ? Global->GetTalkbackSystem() : nullptr;
        Pxd_ns::ITalkbackMatrix* Matrix = System != nullptr ? System->GetMatrix() : nullptr;
        ASSERT_NE(Matrix, nullptr);
        for (const char16_t* Name : {u"Studio 1", u"Studio 2", u"Control Room"})
            if (auto* Member = dynamic_cast<Bo_ns::IVAQEditObject*>(Matrix->GetMembers()->Add(Bo_ns::InvalidIndex)))
                Member->SetLabel(Name);
        auto* DeviceObject = dynamic_cast<Bo_ns::IBlockObject*>(&Device);
        ASSERT_NE(DeviceObject, nullptr);
        System->AsPXObject()->AsPropertyManager()->SetPropValue<uint32_t>(u"MatrixDeviceID", DeviceObject->GetID());
        ASSERT_EQ(System->GetMatrixDevice(), &Device);
        Matrix->ToggleConnection(0, 1);
        Matrix->TogglePriority(0, 1);
        Matrix->ToggleConnection(1, 2);
    }
    // Prints the kind to a PDF file; its path (empty without one).
    fs::path PrintPdf(TPX5App& App, Pxd_ns::IBaseDevice& Device, int32_t Kind) {
        Vaqprint_ns::TVAQPdfPrinter Printer;
        const fs::path Folder = fs::path(dir.path) / ("pdf" + std::to_string(Kind));
        fs::create_directories(Folder);
        Printer.SetFolder(Folder);
        std::vector<Bo_ns::IBlockObject*> Devices{dynamic_cast<Bo_ns::IBlockObject*>(&Device)};
        TPrintout Job(Printer, App.GetCurrentProject(), &Devices, {EntryOf(Kind)});
        Job.SetScaleOffset(1);
        Job.Print();
        return Printer.LastFile();
    }
};

TEST_F(DevicePrintoutPrint, TheWindowStartEntersTheRoutinesAndTheEmptyForm) {
    for (int32_t Kind : {6, 7, 8, 9, 12})
        SetPrintoutRoutine(Kind, nullptr);
    TApplicationHooks Hooks;
    AddWindowRegistrations(Hooks);
    for (int32_t Kind : {6, 7, 8, 9, 12})
        EXPECT_TRUE(HasPrintoutRoutine(Kind)) << Kind;
    TPXMainForm Form;
    InstallDevicePrintouts(Form);
    std::unique_ptr<IPXToolWindow> Window = WindowRegistry().Create(UnitPrintViewWindowName, &Form);
    ASSERT_NE(Window, nullptr);
    EXPECT_EQ(Window->Window()->objectName(), QStringLiteral("UnitPrintViewFrm"));
    EXPECT_TRUE(Window->Window()->children().isEmpty());
    EXPECT_FALSE(Window->Window()->isVisible());
    // The main window answers the notices: 2 asks for the print flag.
    const LRESULT Flag = SendPrintoutNotice(2);
    EXPECT_TRUE(Flag == 100 || Flag == 101) << Flag;
    UninstallDevicePrintouts();
    EXPECT_EQ(SendPrintoutNotice(2), 101);
}

TEST_F(DevicePrintoutPrint, KeyLabelsConsolesLayoutAndTalkbackBecomePdfFiles) {
    Run([&](TPX5App& App, Pxd_ns::IBaseDevice& Device) {
        struct TCase {
            int32_t Kind;
            const char* Size;
            const char* Text;
        };
        const TCase Cases[] = {
            {8, "595 x 842 pts", "STUDIO 1"}, {6, "842 x 595 pts", "Layout"}, {12, "842 x 595 pts", "Talkback Matrix"}};
        for (const TCase& Case : Cases) {
            const fs::path File = PrintPdf(App, Device, Case.Kind);
            ASSERT_TRUE(fs::is_regular_file(File)) << Case.Kind << " " << File;
            const QString Info = Poppler(QStringLiteral("pdfinfo"), {QString::fromStdString(File.string())});
            EXPECT_TRUE(Info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n")))) << Info.toStdString();
            EXPECT_TRUE(Info.contains(QLatin1String(Case.Size))) << Info.toStdString();
            const QString Text =
                Poppler(QStringLiteral("pdftotext"), {QString::fromStdString(File.string()), QStringLiteral("-")});
            EXPECT_TRUE(Text.contains(QLatin1String(Case.Text))) << Case.Kind << ": " << Text.toStdString();
            if (Case.Kind == 12) {
                EXPECT_TRUE(Text.contains(QStringLiteral("Studio 2"))) << Text.toStdString();
                EXPECT_TRUE(Text.contains(QStringLiteral("PRIO"))) << Text.toStdString();
            }
        }
    });
}

TEST_F(DevicePrintoutPrint, PagesAt100DpiAreKeptAsScreenshots) {
    Run([&](TPX5App& App, Pxd_ns::IBaseDevice& Device) {
        const std::pair<int32_t, const char*> Shots[] = {
            {8, "printout-key-labels.png"}, {6, "printout-console-layout.png"}, {12, "printout-talkback.png"}};
        for (const auto& [Kind, Name] : Shots) {
            Vaqprint_ns::TVAQImagePrinter Printer(100);
            std::vector<Bo_ns::IBlockObject*> Devices{dynamic_cast<Bo_ns::IBlockObject*>(&Device)};
            TPrintout Job(Printer, App.GetCurrentProject(), &Devices, {EntryOf(Kind)});
            Job.SetScaleOffset(1);
            Job.Print();
            ASSERT_FALSE(Printer.Pages().empty()) << Kind;
            const QImage& Page = Printer.Pages()[0];
            QDir().mkpath(qttest::ScreenshotFolder());
            Page.save(qttest::ScreenshotFolder() + QStringLiteral("/") + QLatin1String(Name), "PNG");
            // Something dark is drawn in the page's upper half, below the title line.
            int Dark = 0;
            for (int Y = 40; Y < Page.height() / 2; ++Y)
                for (int X = 30; X < Page.width() - 30; ++X)
                    Dark += qGray(Page.pixel(X, Y)) < 100 ? 1 : 0;
            EXPECT_GT(Dark, 50) << Name;
        }
    });
}

TEST_F(DevicePrintoutPrint, ThePrintoutPainterRendersTheSampleFaderModuleWithItsPrintFlag) {
    Run([&](TPX5App&, Pxd_ns::IBaseDevice& Device) {
        Pxd_ns::IIOUnit* Module = Device.AddUnit(201);
        ASSERT_NE(Module, nullptr);
        TPXPrintUnitPainter Painter;
        Painter.Prepare(true);
        EXPECT_TRUE(Painter.Painter().GetPrintFlag());
        EXPECT_TRUE(Painter.Painter().GetTransparentMode());
        Painter.SetBounds(3330, 1889);
        Painter.SetPartView(Module, 1);
        const Platform::TRect View = Painter.GetViewPaintRect();
        Platform::TBitmap Picture;
        ASSERT_TRUE(Painter.RenderView(Picture));
        EXPECT_EQ(Picture.Width(), View.Width());
        EXPECT_EQ(Picture.Height(), View.Height());
        // The module's view keeps its own aspect (980 x 760).
        EXPECT_NEAR(double(View.Width()) / View.Height(), 980.0 / 760.0, 0.02);
        int Drawn = 0;
        for (int32_t Y = 0; Y < Picture.Height(); Y += 8)
            for (int32_t X = 0; X < Picture.Width(); X += 8)
                Drawn += (Picture.Pixel(X, Y) >> 24) != 0 ? 1 : 0;
        EXPECT_GT(Drawn, 1000);
        const QImage Shot(reinterpret_cast<const uchar*>(Picture.ScanLine(0)), Picture.Width(), Picture.Height(),
                          static_cast<qsizetype>(Picture.Width()) * 4, QImage::Format_ARGB32);
        QDir().mkpath(qttest::ScreenshotFolder());
        Shot.scaledToWidth(800).save(qttest::ScreenshotFolder() + QStringLiteral("/printout-fader-module.png"), "PNG");
        Painter.Prepare(false);
        EXPECT_FALSE(Painter.Painter().GetPrintFlag());
    });
}

TEST_F(DevicePrintoutPrint, TheKeyLabelDrawerCentresItsLinesFirstAbove) {
    QImage Image(400, 400, QImage::Format_ARGB32);
    Image.fill(Qt::white);
    Pxd_ns::TKeyDrawInfo Info;
    Info.Text.Assign(u"WWW\\W", u'\\');
    Info.FontSize = 12;
    {
        QPainter Painter(&Image);
        DrawPrintKeyLabel(&Painter, {50, 50, 300, 300, &Info, 300, 1.0f, 0x2F});
    }
    // The ink of the first line lies above the middle, the second's below, both centred around x 200.
    auto InkRows = [&](int From, int To, int& Left, int& Right) {
        int Count = 0;
        Left = 400;
        Right = 0;
        for (int Y = From; Y < To; ++Y)
            for (int X = 0; X < 400; ++X)
                if (qGray(Image.pixel(X, Y)) < 128) {
                    ++Count;
                    Left = std::min(Left, X);
                    Right = std::max(Right, X);
                }
        return Count;
    };
    int L1 = 0, R1 = 0, L2 = 0, R2 = 0;
    EXPECT_GT(InkRows(50, 200, L1, R1), 0);
    EXPECT_GT(InkRows(200, 350, L2, R2), 0);
    EXPECT_NEAR((L1 + R1) / 2.0, 200, 4);
    EXPECT_NEAR((L2 + R2) / 2.0, 200, 4);
    EXPECT_GT(R1 - L1, R2 - L2);
}

} // namespace

} // namespace deviceprintoutprinttests
