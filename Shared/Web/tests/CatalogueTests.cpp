// Tests of the catalogue model: version and date rules, the type filter, URLs, error rows, the select rule, pictures
// and documents of any shape.
#include "Shared/Web/tests/WebTestSupport.h"

#include "Platform/Streams.h"
#include "Shared/Web/VAQServiceWeb.h"

#include <string>
#include <vector>

namespace webtest {
namespace {

using namespace Vaqsvc_web;

// A web service double for the pictures: answers GetStream with the bytes set per URL and
// records the URLs and the caller's limits.
class TPictureWeb : public IVAQServiceWeb {
public:
    IVAQAppService* GetAppService() override { return nullptr; }
    uint32_t GetText(const UnicodeString&, UnicodeString&, IVAQHttRequestCB*) override { return VAQHTTP_NOT_READY; }
    uint32_t GetStream(const UnicodeString& url, Platform::TStream* stream, IVAQHttRequestCB* caller) override {
        urls.push_back(url);
        limits.push_back(caller ? caller->GetLimits().MaxResponseBytes : 0);
        bool verify = false;
        if (caller)
            caller->GetSslVerifyOn(&verify);
        verified.push_back(verify);
        stream->WriteBuffer(picture.data(), static_cast<int64_t>(picture.size()));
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

    std::string picture = "PNG";
    std::vector<UnicodeString> urls;
    std::vector<uint64_t> limits;
    std::vector<bool> verified;
};

using CatalogueTest = WebTest;

TEST_F(CatalogueTest, CatalogueVersionAndDateRules) {
    const std::pair<const char16_t*, uint32_t> versions[] = {
        {u"2.5.7.9", 0x02050709},
        {u"10.2", 0x0A020000},
        {u"300.1.1.1", 0x2C010101},
        {u"", 0},
        {u"1.x.3", 0x01000000},
        {u"1.2.3.4.5", 0x01020304},
        {u"99999999999999999999.1", 0xFF010000},
    };
    for (const auto& [text, value] : versions)
        EXPECT_EQ(TCatalogueModel::ParseCatalogVersion(text), value) << Utf8(text);
    const std::pair<const char16_t*, uint32_t> dates[] = {
        {u"20240315", 0x20240315},
        {u"2024-03-15", 0x15},
        {u"0a1B", 0xA1B},
        {u"", 0},
        {u"123456789A", 0x3456789A},
        {u"zz", 0},
    };
    for (const auto& [text, value] : dates)
        EXPECT_EQ(TCatalogueModel::ParseHexVersion(text), value) << Utf8(text);

    TCatalogueModel model(nullptr);
    model.LoadCatalogue(u"{\"meta\":{\"catalogVersion\":\"2.5.7.9\"},\"items\":[{\"date\":\"20240315\"},{}]}");
    TCatalogueItem item;
    model.FillCatalogueItem(*model.GetRow(0), item);
    EXPECT_EQ(item.CatalogVersion, 0x02050709u);
    EXPECT_EQ(item.Version, 0x20240315u);
    model.LoadCatalogue(u"{\"items\":[{}]}");
    model.FillCatalogueItem(*model.GetRow(0), item);
    EXPECT_EQ(item.CatalogVersion, 0u);
    EXPECT_EQ(item.Version, 0u);
}

TEST_F(CatalogueTest, TypeFilterIsASubstringSearch) {
    const UnicodeString index =
        u"{\"meta\":{},\"items\":[{\"type\":\"tftfont\"},{\"type\":\"font\"},{\"type\":\"TFTFONT\"},"
        u"{\"type\":\"firmware\"},{\"name\":\"no type\"}]}";
    TCatalogueModel model(nullptr);
    model.LoadCatalogue(index);
    model.SetTypeFilter(u"tftfont");
    const bool expected[] = {true, true, false, false, false};
    ASSERT_EQ(model.GetRowCount(), 5u);
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(model.GetRow(i)->Visible, expected[i]) << i;

    TCatalogueModel all(nullptr);
    all.LoadCatalogue(index);
    for (size_t i = 0; i < 5; ++i)
        EXPECT_TRUE(all.GetRow(i)->Visible) << i;
}

TEST_F(CatalogueTest, UrlsAreJoinedToTheBaseUrlAsWritten) {
    TCatalogueModel model(nullptr);
    model.LoadCatalogue(u"{\"meta\":{\"baseURL\":\"B\",\"catalogName\":\"Fonts\"},\"items\":["
                        u"{\"name\":\"One\",\"image\":\"/p.png\",\"url\":\"/f.zip\"},"
                        u"{\"image\":\"p.png\",\"url\":\"f.zip\",\"description\":\"d\",\"license\":\"l\"}]}");
    EXPECT_EQ(model.GetCaption(), u"Fonts");
    EXPECT_EQ(model.GetRow(0)->ImageURL, u"B/p.png");
    EXPECT_EQ(model.GetRow(1)->ImageURL, u"p.png");
    TCatalogueItem item;
    model.FillCatalogueItem(*model.GetRow(0), item);
    EXPECT_EQ(item.URL, u"B/f.zip");
    model.FillCatalogueItem(*model.GetRow(1), item);
    EXPECT_EQ(item.URL, u"Bf.zip");
    EXPECT_EQ(model.GetRowTitle(0), u"One");
    EXPECT_EQ(model.GetRowTitle(1), u"Bf.zip");
    EXPECT_EQ(model.GetRowDescription(1), u"d");
    EXPECT_EQ(model.GetRowLicense(1), u"l");
}

TEST_F(CatalogueTest, UnusableIndexesShowOneErrorRow) {
    struct TCase {
        const char* name;
        UnicodeString text;
        const char16_t* message;
    } cases[] = {
        {"not JSON", u"{\"items\":[", u"Data Error. Could not parse catalogue."},
        {"deep nesting", UnicodeString(100000, u'[') + UnicodeString(100000, u']'),
         u"Data Error. Could not parse catalogue."},
        {"empty text", u"", u"Data Error. Could not parse catalogue."},
        {"empty object", u"{}", u"Catalogue contains no data."},
        {"empty array", u"[]", u"Catalogue contains no data."},
        {"null", u"null", u"Catalogue contains no data."},
        {"number", u"5", u"Catalogue contains no data."},
        {"array", u"[{\"items\":[]}]", u"Catalogue contains no data."},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TCatalogueModel model(nullptr);
        model.LoadCatalogue(c.text);
        EXPECT_EQ(model.GetState(), TCatalogueModel::csFailed);
        EXPECT_EQ(model.GetCaption(), u"VAQ CDN File Catalog");
        ASSERT_EQ(model.GetRowCount(), 1u);
        EXPECT_EQ(model.GetRowTitle(0), u"Catalogue Error");
        EXPECT_EQ(model.GetRowDescription(0), c.message);
        EXPECT_TRUE(model.GetRow(0)->Visible);
        EXPECT_FALSE(model.CanSelect(0));
        EXPECT_FALSE(model.SelectRow(0));

        TCatalogueModel filtered(nullptr);
        filtered.LoadCatalogue(c.text);
        filtered.SetTypeFilter(u"tftfont");
        EXPECT_FALSE(filtered.GetRow(0)->Visible);
    }
}

TEST_F(CatalogueTest, OnlyShownRowsOnTheCataloguesHttpsHostCanBeChosen) {
    TCatalogueModel model(nullptr);
    model.LoadCatalogue(u"{\"meta\":{\"baseURL\":\"https://cdn.example\"},\"items\":["
                        u"{\"type\":\"font\",\"name\":\"ok\",\"url\":\"/a.zip\"},"
                        u"{\"type\":\"font\",\"url\":\".evil.test/a.zip\"},"
                        u"{\"type\":\"font\",\"url\":\"@evil.test/a.zip\"},"
                        u"{\"type\":\"firmware\",\"url\":\"/b.zip\"}]}");
    model.SetTypeFilter(u"font");
    EXPECT_TRUE(model.CanSelect(0));
    EXPECT_FALSE(model.CanSelect(1));
    EXPECT_FALSE(model.CanSelect(2));
    EXPECT_FALSE(model.CanSelect(3)); // hidden by the filter
    EXPECT_FALSE(model.CanSelect(4)); // no such row
    EXPECT_FALSE(model.HasSelection());
    EXPECT_TRUE(model.SelectRow(0));
    EXPECT_EQ(model.GetSelectedItem().Name, u"ok");

    TCatalogueModel plain(nullptr);
    plain.LoadCatalogue(u"{\"meta\":{\"baseURL\":\"http://cdn.example\"},\"items\":[{\"url\":\"/a.zip\"}]}");
    EXPECT_FALSE(plain.CanSelect(0));
}

TEST_F(CatalogueTest, PicturesComeOnlyFromTheCataloguesHttpsHostWithinTheirCap) {
    TPictureWeb web;
    TCatalogueModel model(&web);
    model.LoadCatalogue(u"{\"meta\":{\"baseURL\":\"https://cdn.example\"},\"items\":["
                        u"{\"image\":\"/p.png\"},{\"image\":\"http://cdn.example/p.png\"},"
                        u"{\"image\":\"https://other.test/p.png\"},{\"image\":\"file:///etc/passwd\"},{}]}");
    ASSERT_EQ(model.GetRowCount(), 5u);
    EXPECT_EQ(model.GetRow(0)->Picture, std::vector<uint8_t>({'P', 'N', 'G'}));
    model.GetRow(0); // fetched once
    for (size_t i = 1; i < 5; ++i)
        EXPECT_TRUE(model.GetRow(i)->Picture.empty()) << i;
    ASSERT_EQ(web.urls.size(), 1u);
    EXPECT_EQ(web.urls[0], u"https://cdn.example/p.png");
    EXPECT_EQ(web.limits[0], TCatalogueModel::kMaxPictureBytes);
    EXPECT_TRUE(web.verified[0]);

    web.picture.assign(TCatalogueModel::kMaxPictureBytes + 1, 'x');
    TCatalogueModel big(&web);
    big.LoadCatalogue(u"{\"meta\":{\"baseURL\":\"https://cdn.example\"},\"items\":[{\"image\":\"/big.png\"}]}");
    EXPECT_TRUE(big.GetRow(0)->Picture.empty());
}

TEST_F(CatalogueTest, DocumentsOfOtherShapesLoadWithoutFailing) {
    const std::string hugeText(17 * 1024 * 1024, 'd');
    struct TCase {
        const char* name;
        UnicodeString text;
        size_t rows;
    } cases[] = {
        {"items not an array", u"{\"meta\":{},\"items\":{\"a\":1}}", 0},
        {"meta not an object", u"{\"meta\":5,\"items\":[{}]}", 1},
        {"entries of other kinds", u"{\"items\":[1,\"s\",null,[1],true]}", 5},
        {"values of other kinds",
         u"{\"meta\":{\"baseURL\":7,\"catalogVersion\":[1]},\"items\":[{\"type\":1,\"name\":{},"
         u"\"url\":[],\"date\":5,\"image\":false}]}",
         1},
        {"filesizes",
         u"{\"items\":[{\"filesize\":-1},{\"filesize\":\"12\"},{\"filesize\":8589934592},{\"filesize\":1.5},"
         u"{\"filesize\":4294967295}]}",
         5},
        {"text over 16 MiB", U("{\"items\":[{\"description\":\"" + hugeText + "\"}]}"), 1},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TCatalogueModel model(nullptr);
        model.LoadCatalogue(c.text);
        EXPECT_EQ(model.GetState(), TCatalogueModel::csLoaded);
        ASSERT_EQ(model.GetRowCount(), c.rows);
        for (size_t i = 0; i < c.rows; ++i) {
            TCatalogueItem item;
            model.FillCatalogueItem(*model.GetRow(i), item);
            model.GetRowTitle(i);
            model.CanSelect(i);
            EXPECT_EQ(item.Type, u"");
            EXPECT_EQ(item.Version, 0u);
            EXPECT_EQ(item.FileSize, std::string(c.name) == "filesizes" && i == 4 ? 4294967295u : 0u);
        }
    }
}

} // namespace
} // namespace webtest
