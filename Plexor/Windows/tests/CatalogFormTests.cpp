// The catalogue window over a fake web service: caption, type filter, rows made when first shown, pictures, the
// delayed Select state, the choice by button, double click and Escape, error rows, painted pixels, and the host.
#include "Plexor/Windows/CatalogForm.h"

#include "Components/Controls/Qt/TestSupport/QtTestSupport.h"
#include "Components/Controls/Qt/VAQTree/VTFilterableStringTree.h"
#include "Platform/Messages.h"
#include "Shared/Web/VAQHttpClient.h"
#include "TestSupport/PictureSamples.h"
#include "TestSupport/TestWatchdog.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

namespace catalogformtests {

using namespace Vaqsvc_web;
using Plexor_ns::TCatalogFrm;
using Vaqtree_ns::TVTNode;

// Serves pictures by URL and counts the requests.
class TFakeWeb : public IVAQServiceWeb {
public:
    IVAQAppService* GetAppService() override { return nullptr; }
    uint32_t GetText(const UnicodeString&, UnicodeString&, IVAQHttRequestCB*) override { return VAQHTTP_NOT_READY; }
    uint32_t GetStream(const UnicodeString& url, Platform::TStream* stream, IVAQHttRequestCB*) override {
        ++asked[url];
        const auto found = pictures.find(url);
        if (found == pictures.end())
            return VAQHTTP_NOT_READY;
        stream->WriteBuffer(found->second.data(), static_cast<int64_t>(found->second.size()));
        return VAQHTTP_SUCCESS;
    }
    uint32_t ShowCatalogue(const UnicodeString&, TCatalogueItem&, const UnicodeString&) override {
        return VAQHTTP_CANCELED;
    }
    uint32_t PostStream(const UnicodeString&, TVAQMemoryStream*, const UnicodeString&, IVAQHttRequestCB*) override {
        return VAQHTTP_NOT_READY;
    }
    uint32_t Post2(const UnicodeString&, TVAQMemoryStream*, const UnicodeString&, IVAQHttRequestCB*) override {
        return VAQHTTP_NOT_READY;
    }
    uint32_t PostMultiVaq(const UnicodeString&, TVAQMemoryStream*, const UnicodeString&, const UnicodeString&,
                          IVAQHttRequestCB*) override {
        return VAQHTTP_NOT_READY;
    }
    bool IsHttpsAvailable(UnicodeString&) override { return true; }

    std::map<UnicodeString, std::vector<uint8_t>> pictures;
    std::map<UnicodeString, int> asked;
};

std::vector<uint8_t> RedPng(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(QColor(255, 0, 0));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return {bytes.begin(), bytes.end()};
}

const char16_t* const Base = u"https://cdn.test";

// The message clock stepped by the test; restored at the end.
struct TStepClock {
    static inline std::atomic<int64_t> now{1000};
    TStepClock() {
        Platform::SetMessageClock([] { return now.load(); });
    }
    ~TStepClock() { Platform::SetMessageClock({}); }
    void Step(int64_t ms) {
        now += ms;
        Platform::ProcessMessages();
    }
};

struct CatalogFormTest : ::testing::Test {
    vaqtest::TWatchdog watchdog{std::chrono::seconds(60)};
    TFakeWeb web;
    TCatalogueModel model{&web};

    // Loads the index and shows the window until the list painted.
    std::unique_ptr<TCatalogFrm> Open(const UnicodeString& index, const UnicodeString& filter = {}) {
        model.LoadCatalogue(index);
        model.SetTypeFilter(filter);
        auto form = std::make_unique<TCatalogFrm>(nullptr, model);
        form->show();
        form->VSTItems->viewport()->repaint();
        QCoreApplication::processEvents();
        form->VSTItems->viewport()->repaint();
        return form;
    }
    TVTNode* Node(TCatalogFrm& form, uint32_t row) {
        return form.VSTItems->Nodes().Child(form.VSTItems->Nodes().Root(), row);
    }
    bool RowHidden(TCatalogFrm& form, int row) { return form.VSTItems->isRowHidden(row, QModelIndex()); }
};

TEST_F(CatalogFormTest, CaptionFilterTitlesAndPictureRequests) {
    web.pictures[UnicodeString(Base) + u"/p.png"] = RedPng(40, 40);
    auto form = Open(u"{\"meta\":{\"catalogName\":\"Fonts\",\"baseURL\":\"https://cdn.test\"},\"items\":["
                     u"{\"type\":\"tftfont\",\"name\":\"A\",\"image\":\"/p.png\",\"url\":\"/a.bin\","
                     u"\"description\":\"Latin and Greek, 12 to 24 points\",\"license\":\"Free for our consoles\"},"
                     u"{\"type\":\"font\",\"url\":\"/b.bin\"},"
                     u"{\"type\":\"TFTFONT\",\"name\":\"C\",\"image\":\"/c.png\"},"
                     u"{\"type\":\"firmware\",\"name\":\"D\"},{\"name\":\"E\"}]}",
                     u"tftfont");
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Fonts"));
    EXPECT_EQ(form->size(), QSize(645, 346));
    EXPECT_EQ(form->btnSelect->geometry(), QRect(471, 6, 75, 25));
    EXPECT_EQ(form->btnCancel->geometry(), QRect(558, 6, 75, 25));
    qttest::ProcessUntil([&] { return RowHidden(*form, 2) && RowHidden(*form, 3) && RowHidden(*form, 4); });
    EXPECT_FALSE(RowHidden(*form, 0));
    EXPECT_FALSE(RowHidden(*form, 1));
    // The picture was fetched once, as the base URL followed by its path, however often the row is painted.
    form->VSTItems->viewport()->repaint();
    EXPECT_EQ(web.asked[UnicodeString(Base) + u"/p.png"], 1);
    ASSERT_NE(form->PictureOf(Node(*form, 0)), nullptr);
    EXPECT_EQ(form->PictureOf(Node(*form, 0))->size(), QSize(40, 40));
    // A row without name shows the base URL followed by its file's URL.
    EXPECT_EQ(form->VSTItems->CellText(Node(*form, 1), -1), UnicodeString(Base) + u"/b.bin");
    qttest::SaveScreenshot(*form, QStringLiteral("catalogue-window"));
    // The window frees every picture with its rows.
    EXPECT_EQ(form->LivePictures(), 1u);
    form->VSTItems->Nodes().Clear();
    EXPECT_EQ(form->LivePictures(), 0u);
}

TEST_F(CatalogFormTest, SelectFollowsTheSelectionAfterTheChangeDelay) {
    TStepClock clock;
    auto form = Open(u"{\"meta\":{\"baseURL\":\"https://cdn.test\"},\"items\":["
                     u"{\"type\":\"tftfont\",\"name\":\"A\",\"url\":\"/a.bin\"},"
                     u"{\"type\":\"tftfont\",\"name\":\"B\",\"url\":\".evil.test/b.bin\"},"
                     u"{\"type\":\"tftfont\",\"name\":\"C\",\"url\":\"x\"}]}");
    EXPECT_FALSE(form->btnSelect->isEnabled());
    form->VSTItems->SetSelected(Node(*form, 0), true);
    clock.Step(49);
    EXPECT_FALSE(form->btnSelect->isEnabled());
    clock.Step(1);
    EXPECT_TRUE(form->btnSelect->isEnabled());
    // Rows whose file is not https on the catalogue's host never enable it.
    for (uint32_t row : {1u, 2u}) {
        form->VSTItems->SelectNode(Node(*form, row));
        clock.Step(1000);
        EXPECT_FALSE(form->btnSelect->isEnabled()) << row;
    }
    form->VSTItems->SelectNode(Node(*form, 0));
    clock.Step(50);
    QTest::mouseClick(form->btnSelect, Qt::LeftButton);
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_EQ(model.GetSelectedItem().Name, u"A");
    EXPECT_EQ(model.GetSelectedItem().URL, UnicodeString(Base) + u"/a.bin");
}

TEST_F(CatalogFormTest, DoubleClickTakesTheRowAndEscapeCancels) {
    const UnicodeString index = u"{\"meta\":{\"baseURL\":\"https://cdn.test\"},\"items\":["
                                u"{\"type\":\"t\",\"name\":\"A\",\"url\":\"/a.bin\"},"
                                u"{\"type\":\"t\",\"name\":\"B\",\"url\":\"/b.bin\",\"filesize\":7}]}";
    {
        auto form = Open(index);
        const QRect cell = form->VSTItems->CellRect(Node(*form, 1), -1);
        QTest::mouseDClick(form->VSTItems->viewport(), Qt::LeftButton, {}, cell.center());
        EXPECT_EQ(form->result(), QDialog::Accepted);
        EXPECT_EQ(model.GetSelectedItem().Name, u"B");
        EXPECT_EQ(model.GetSelectedItem().FileSize, 7u);
    }
    TCatalogueModel fresh(&web);
    fresh.LoadCatalogue(index);
    TCatalogFrm form(nullptr, fresh);
    form.show();
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_FALSE(fresh.HasSelection());
}

// Error rows: one row "Catalogue Error" with the message, never choosable, hidden under a filter without its type.
TEST_F(CatalogFormTest, CatalogueErrorsShowOneRowThatCannotBeTaken) {
    TStepClock clock;
    struct TCase {
        const char16_t* index;
        const char16_t* filter;
        const char16_t* description;
        bool hidden;
    };
    for (const TCase& c : {TCase{u"{nope", u"", u"Data Error. Could not parse catalogue.", false},
                           TCase{u"{}", u"", u"Catalogue contains no data.", false},
                           TCase{u"{nope", u"tftfont", u"Data Error. Could not parse catalogue.", true}}) {
        TCatalogueModel errorModel(&web);
        errorModel.LoadCatalogue(c.index);
        errorModel.SetTypeFilter(c.filter);
        TCatalogFrm form(nullptr, errorModel);
        form.show();
        form.VSTItems->viewport()->repaint();
        EXPECT_EQ(form.windowTitle(), QStringLiteral("VAQ CDN File Catalog"));
        ASSERT_EQ(form.VSTItems->Nodes().ChildCount(form.VSTItems->Nodes().Root()), 1u);
        TVTNode* row = Node(form, 0);
        EXPECT_EQ(form.VSTItems->CellText(row, -1), u"Catalogue Error");
        EXPECT_EQ(errorModel.GetRowDescription(0), c.description);
        qttest::ProcessUntil([&] { return RowHidden(form, 0) == c.hidden; });
        form.VSTItems->SetSelected(row, true);
        clock.Step(100);
        EXPECT_FALSE(form.btnSelect->isEnabled());
        QTest::mouseDClick(form.VSTItems->viewport(), Qt::LeftButton, {}, form.VSTItems->CellRect(row, -1).center());
        EXPECT_NE(form.result(), QDialog::Accepted);
    }
}

TEST_F(CatalogFormTest, RowPaintingPutsTitleAndPictureInTheCell) {
    web.pictures[u"https://cdn.test/red.png"] = RedPng(2, 2);
    web.pictures[u"https://cdn.test/bad.png"] = {0x89, 'P', 'N', 'G', 1, 2, 3};
    // 30,000 x 30,000 pixels declared in a few bytes: refused by the allocation limit.
    web.pictures[u"https://cdn.test/huge.png"] =
        picturesamples::PngClaiming(picturesamples::EncodePng(2, 2), 30000, 30000);
    web.pictures[u"https://cdn.test/big.png"] = RedPng(200, 200);
    auto form = Open(u"{\"meta\":{\"baseURL\":\"https://cdn.test\"},\"items\":["
                     u"{\"name\":\"WWWWWWWW\",\"description\":\"d\",\"license\":\"l\",\"image\":\"/red.png\"},"
                     u"{\"name\":\"B\",\"image\":\"/bad.png\"},{\"name\":\"H\",\"image\":\"/huge.png\"},"
                     u"{\"name\":\"G\",\"image\":\"/big.png\"}]}");
    EXPECT_EQ(form->PictureOf(Node(*form, 1)), nullptr);
    EXPECT_EQ(form->PictureOf(Node(*form, 2)), nullptr);
    const QRect cell(0, 0, 400, 64);
    QImage image(cell.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        form->PaintRow(painter, Node(*form, 0), cell);
    }
    EXPECT_EQ(image.pixelColor(cell.right() - 1, 2 + 1), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(cell.right() - 3, 2 + 1), QColor(Qt::white));
    int darkest = 255;
    for (int y = 2; y < 18; ++y)
        for (int x = 1; x < 60; ++x)
            darkest = std::min(darkest, qGray(image.pixel(x, y)));
    EXPECT_LT(darkest, 128);
    // A picture taller than the row stays inside its cell.
    QImage twoRows(400, 128, QImage::Format_RGB32);
    twoRows.fill(Qt::white);
    {
        QPainter painter(&twoRows);
        form->PaintRow(painter, Node(*form, 3), QRect(0, 0, 400, 64));
    }
    EXPECT_EQ(twoRows.pixelColor(399, 63 - 2), QColor(255, 0, 0));
    EXPECT_EQ(twoRows.pixelColor(399, 100), QColor(Qt::white));
}

// Many rows: only the rows the list shows are made and fetch their pictures.
TEST_F(CatalogFormTest, OnlyShownRowsAreMade) {
    std::u16string index = u"{\"meta\":{\"baseURL\":\"https://cdn.test\"},\"items\":[";
    for (int i = 0; i < 20000; ++i) {
        if (i > 0)
            index += u",";
        index += u"{\"name\":\"N\",\"image\":\"/p.png\"}";
    }
    index += u"]}";
    web.pictures[u"https://cdn.test/p.png"] = RedPng(4, 4);
    auto form = Open(UnicodeString(index));
    EXPECT_GT(web.asked[u"https://cdn.test/p.png"], 0);
    EXPECT_LT(web.asked[u"https://cdn.test/p.png"], 20);
}

// Every seed of the catalogue reader's corpus loads into the window, and every row paints without failing.
TEST_F(CatalogFormTest, EveryCorpusSeedPaintsEachRow) {
    web.pictures[u"https://cdn.test/p.png"] = RedPng(4, 4);
    size_t seeds = 0;
    for (const auto& entry : std::filesystem::directory_iterator(VAQ_CATALOGUE_CORPUS)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        TCatalogueModel seedModel(&web);
        seedModel.LoadCatalogue(UnicodeString::FromUtf8(bytes));
        TCatalogFrm form(nullptr, seedModel);
        QImage image(645, 64, QImage::Format_RGB32);
        QPainter painter(&image);
        auto& nodes = form.VSTItems->Nodes();
        for (uint32_t row = 0, count = std::min<uint32_t>(nodes.ChildCount(nodes.Root()), 200); row < count; ++row)
            form.PaintRow(painter, nodes.Child(nodes.Root(), row), QRect(0, 0, 645, 64));
        ++seeds;
    }
    EXPECT_GT(seeds, 0u);
}

TEST_F(CatalogFormTest, TheServiceShowsTheWindowThroughTheInstalledHost) {
    const UnicodeString index = u"{\"meta\":{\"baseURL\":\"https://cdn.test\"},\"items\":["
                                u"{\"type\":\"tftfont\",\"name\":\"Font A\",\"url\":\"/a.bin\"}]}";
    TVAQServiceWeb service(nullptr);
    TCatalogueItem item;
    item.Name = u"unchanged";
    EXPECT_EQ(service.ShowCatalogue(index, item, u"tftfont"), VAQHTTP_CANCELED);
    Plexor_ns::InstallCatalogueWindowHost();
    TCatalogFrm::SetShownHook([](TCatalogFrm& form) {
        form.VSTItems->SetSelected(form.VSTItems->Nodes().Child(form.VSTItems->Nodes().Root(), 0), true);
        QTest::keyClick(&form, Qt::Key_Escape);
    });
    EXPECT_EQ(service.ShowCatalogue(index, item, u"tftfont"), VAQHTTP_CANCELED);
    EXPECT_EQ(item.Name, u"unchanged");
    TCatalogFrm::SetShownHook([](TCatalogFrm& form) {
        TVTNode* row = form.VSTItems->Nodes().Child(form.VSTItems->Nodes().Root(), 0);
        QTest::mouseDClick(form.VSTItems->viewport(), Qt::LeftButton, {}, form.VSTItems->CellRect(row, -1).center());
    });
    EXPECT_EQ(service.ShowCatalogue(index, item, u"tftfont"), VAQHTTP_SUCCESS);
    EXPECT_EQ(item.Name, u"Font A");
    TCatalogFrm::SetShownHook({});
    Plexor_ns::RemoveCatalogueWindowHost();
    EXPECT_EQ(service.ShowCatalogue(index, item, u"tftfont"), VAQHTTP_CANCELED);
}

} // namespace catalogformtests
