// Tests of reading a key face from a project key (shape of its key type, font options, label) and of the display key
// pictures held through the part picture store.
#include "Components/VAQPXControls/Core/VAQTFTGui/KeyBitmapStore.h"
#include "Components/VAQPXControls/Core/VAQTFTGui/KeyDrawInfo.h"
#include "Components/VAQPXControls/Core/tests/KeyFaceTestSupport.h"
#include "HWDB/Database/HWInfoDBQueries.h"
#include "HWDB/Views/HWMetafiles.h"
#include "TestSupport/HWDBFixture.h"
#include "TestSupport/LogCapture.h"
#include "TestSupport/PictureSamples.h"
#include "VAQData/Core/VAQMemoryStream.h"
#include "VAQData/Identifiers/ItemIDIntf.h"
#include "VAQPXData/Global/FontInfo.h"

#include <gtest/gtest.h>

#include <limits>

namespace keyfacereaderstests {

using namespace Pxd_ns;

using KeyFaceReaders = keyfacetest::TKeyFaceTest;

TEST_F(KeyFaceReaders, AKeysShapeComesFromItsKeyTypeWhicheverWayFlagsIsSpelled) {
    for (uint32_t id : {1u, 2u}) {
        TKey* key = Unit->Side->AddKey(id);
        ASSERT_NE(key, nullptr);
        TKeyDrawInfo info;
        ASSERT_TRUE(ReadKeyTypeShape(static_cast<IKey*>(key), info)) << id;
        EXPECT_EQ(info.Width, 190.0f);
        EXPECT_EQ(info.Height, 100.0f);
        EXPECT_EQ(info.InnerWidth, 161.0f);
        EXPECT_EQ(info.InnerHeight, 80.0f);
        EXPECT_EQ(info.Flags, 4u) << id;
        EXPECT_EQ(info.BorderSize, 8.0f);
        EXPECT_EQ(info.Extra, 8u);
    }
    // No record of the key type: false, nothing changed.
    TKey* bare = Unit->Side->AddKey(3);
    ASSERT_NE(bare, nullptr);
    TKeyDrawInfo info;
    info.Width = 5;
    EXPECT_FALSE(ReadKeyTypeShape(static_cast<IKey*>(bare), info));
    EXPECT_EQ(info.Width, 5.0f);
    EXPECT_EQ(info.Extra, 0u);
    EXPECT_FALSE(ReadKeyTypeShape(static_cast<IKey*>(nullptr), info));
}

TEST_F(KeyFaceReaders, AHardwareKeyRecordGivesTheShapeItsKeyTypesClassDeclares) {
    // The hardware database keeps no key type records of its own: the values come from the key type's class.
    Hwinfo_ns::IHWInfo* part = Hardware->DataSet()->GetPartInfo(7101);
    ASSERT_NE(part, nullptr);
    Hwinfo_ns::THWInfoDBQueries queries(part->GetHWInfoDB());
    for (int32_t id : {1, 2}) {
        TKeyDrawInfo info;
        ASSERT_TRUE(ReadKeyTypeShape(queries.GetKey(part, id, 0xFFFFFFFF), info)) << id;
        EXPECT_EQ(info.Width, 190.0f);
        EXPECT_EQ(info.Height, 100.0f);
        EXPECT_EQ(info.InnerWidth, 161.0f);
        EXPECT_EQ(info.InnerHeight, 80.0f);
        EXPECT_EQ(info.Flags, 4u) << id;
        EXPECT_EQ(info.Extra, 0u);
    }
    TKeyDrawInfo info;
    EXPECT_FALSE(ReadKeyTypeShape(queries.GetKey(part, 3, 0xFFFFFFFF), info));
    EXPECT_EQ(info.Width, 190.0f);
    EXPECT_EQ(info.Height, 190.0f);
}

TEST_F(KeyFaceReaders, AKeysFontOptionsAndLabel) {
    TKey* key = Unit->Side->AddKey(1);
    ASSERT_NE(key, nullptr);
    TKeyDrawInfo info;
    // Without a font record: false, the defaults stay.
    EXPECT_FALSE(ReadKeyFontOptions(key, info, u"FontOptions"));
    EXPECT_FALSE(ReadKeyFontOptions(key, info, u"NoSuchOptions"));
    EXPECT_FALSE(ReadKeyFontOptions(nullptr, info, u"FontOptions"));
    EXPECT_EQ(info.FontSize, 8u);
    auto* fonts = dynamic_cast<TPXObjectVec*>(Root->GetGlobalDataObject()->GetFonts());
    ASSERT_NE(fonts, nullptr);
    InitFontList(fonts, 0);
    auto* font = dynamic_cast<TFontInfo*>(fonts->GetByID(1));
    ASSERT_NE(font, nullptr);
    font->SetPropValue(u"Points", uint32_t{12});
    font->SetPropValue(u"fontbold", uint32_t{1});
    Bo_ns::TVAQPropertyData value;
    ASSERT_TRUE(key->GetPropData(u"FontOptions", value));
    auto* ref = value.AsObject() != nullptr ? dynamic_cast<Bo_ns::IItemIDRefBase*>(value.AsObject()) : nullptr;
    ASSERT_NE(ref, nullptr);
    ref->SetValue(1, true);
    ASSERT_TRUE(ReadKeyFontOptions(key, info, u"FontOptions"));
    EXPECT_EQ(info.FontSize, 12u);
    EXPECT_EQ(info.FontStyle, 1u);

    key->SetPropValue(u"Label", UnicodeString(u"Ch 1\\Mute"));
    ReadKeyLabel(key, info.Text);
    ASSERT_EQ(info.Text.Count(), 2u);
    EXPECT_EQ(info.Text.Line(0), u"Ch 1");
    EXPECT_EQ(info.Text.Line(1), u"Mute");
    ReadKeyLabel(nullptr, info.Text);
    EXPECT_EQ(info.Text.Count(), 0u);
}

TEST(KeyFaceRounding, HalfAwayFromZeroWithinThirtyTwoBits) {
    const struct {
        double Value;
        int32_t Rounded;
    } cases[] = {{54.5454, 55},
                 {0.5, 1},
                 {-0.5, -1},
                 {2.4999, 2},
                 {-2.5, -3},
                 {std::numeric_limits<double>::quiet_NaN(), 0},
                 {1e12, std::numeric_limits<int32_t>::max()},
                 {-1e12, std::numeric_limits<int32_t>::min()}};
    for (const auto& c : cases)
        EXPECT_EQ(KeyRound(c.Value), c.Rounded) << c.Value;
}

namespace {

// The key test's data set with the part pictures of the test: a 4 x 4 PNG, a damaged PNG and a metafile.
class KeyBitmapStoreTest : public keyfacetest::TKeyFaceTest {
protected:
    void SetUp() override {
        TKeyFaceTest::SetUp();
        if (HasFatalFailure())
            return;
        Pictures = Hardware->DataSet()->GetMetafiles();
        ASSERT_NE(Pictures, nullptr);
        Add(u"face.png", picturesamples::EncodePng(4, 4));
        Add(u"broken.png", {0x89, 'P', 'N', 'G', 1, 2, 3});
        Add(u"panel.emf", {1, 0, 0, 0, 0x6C, 0, 0, 0});
    }
    void TearDown() override {
        Pictures = nullptr;
        TKeyFaceTest::TearDown();
    }
    void Add(const UnicodeString& name, const picturesamples::TBytes& bytes) {
        auto* record = dynamic_cast<Hwinfo_ns::THWMetafile*>(Pictures->Add(Bo_ns::InvalidIndex));
        ASSERT_NE(record, nullptr);
        record->SetID(Hwinfo_ns::PictureID(name), Bo_ns::sidNotify);
        record->SetFilename(name);
        record->GetStream()->WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    }
    Hwinfo_ns::THWMetafiles* Pictures = nullptr;
};

} // namespace

TEST_F(KeyBitmapStoreTest, EachCopyOfARecordHoldsOneUseOfTheStoresPicture) {
    TKeyBitmapStore store(Pictures);
    Hwinfo_ns::THWMetafile* record = Pictures->FindMetafile(u"face.png");
    ASSERT_NE(record, nullptr);
    {
        TKeyDrawInfo info;
        ASSERT_TRUE(store.LoadPicture(info.Bitmaps, u"face.png", 8, 8));
        ASSERT_NE(info.Bitmaps.Picture(), nullptr);
        EXPECT_EQ(info.Bitmaps.Picture()->Width(), 8);
        EXPECT_FALSE(info.Bitmaps.Owned());
        EXPECT_EQ(record->GetUseCount(), 1);
        {
            const TKeyDrawInfo copy = info;
            TKeyDrawInfo assigned;
            assigned = copy;
            EXPECT_EQ(record->GetUseCount(), 3);
            EXPECT_EQ(assigned.Bitmaps.Picture(), info.Bitmaps.Picture());
        }
        EXPECT_EQ(record->GetUseCount(), 1);
        // Another picture for the same record gives the first one back.
        EXPECT_FALSE(store.LoadPicture(info.Bitmaps, u"missing.png", 8, 8));
        EXPECT_EQ(record->GetUseCount(), 0);
        ASSERT_TRUE(store.LoadPicture(info.Bitmaps, u"face.png", 8, 8));
        EXPECT_EQ(record->GetUseCount(), 1);
    }
    EXPECT_EQ(record->GetUseCount(), 0);
}

TEST_F(KeyBitmapStoreTest, NamesWithoutAReadablePictureGiveNoneAndAMetafileOneLine) {
    vaqtest::TLogCapture log(0x0406);
    TKeyBitmapStore store(Pictures);
    for (const char16_t* name : {u"missing.png", u"broken.png", u"panel.emf", u"PANEL.EMF", u"panel.emf", u""}) {
        TKeyDrawInfo info;
        EXPECT_FALSE(store.LoadPicture(info.Bitmaps, name, 8, 8)) << std::u16string_view(name).size();
        EXPECT_EQ(info.Bitmaps.Picture(), nullptr);
        EXPECT_EQ(info.Bitmaps.Source.Kind, 0u);
    }
    // Once per name, whatever its case.
    EXPECT_EQ(log.With(u"is not drawn on key faces").size(), 1u);
    TKeyBitmapStore none(nullptr);
    TKeyDrawInfo info;
    EXPECT_FALSE(none.LoadPicture(info.Bitmaps, u"face.png", 8, 8));
}

} // namespace keyfacereaderstests
