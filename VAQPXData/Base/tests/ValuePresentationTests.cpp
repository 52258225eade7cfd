// The shared value presentations: time stamps, scaled numbers, text tables, value lists of the hardware database,
// id texts and IPv4 addresses, shown and read back through the presentation parts.
#include "TestSupport/PXTestDoubles.h"

#include "VAQData/Properties/VAQPropertyInfo.h"
#include "VAQData/Values/BVarString2.h"
#include "VAQPXData/Base/ValuePresentations.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

// This file's own names, apart from those of the other test files built with it.
namespace valuepresentationtests {

using namespace pxtest;

namespace {

UnicodeString Show(tpres* Presentation, int32_t Value, IVAQPropertyManager* Owner = nullptr) {
    UnicodeString Text = u"<untouched>";
    EXPECT_TRUE(Presentation->FormatValue(Owner, TVAQPropertyData(Value), Text));
    return Text;
}

std::string Narrow(const UnicodeString& Text) {
    return Text.ToUtf8();
}

// Sets TZ for the test and restores it after.
class TZone {
public:
    explicit TZone(const char* Zone) {
        if (const char* Old = std::getenv("TZ"))
            Saved = Old;
        Had = std::getenv("TZ") != nullptr;
        setenv("TZ", Zone, 1);
        tzset();
    }
    ~TZone() {
        if (Had)
            setenv("TZ", Saved.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    std::string Saved;
    bool Had = false;
};

class Presentations : public PXTest {};

TEST_F(Presentations, TimeStamps) {
    TZone UTC("UTC");
    EXPECT_EQ(Show(PresTimestamp(), 0), u"(no timestamp)");
    EXPECT_EQ(Show(PresTimestamp(), 86400), u"Fri Jan  2 00:00:00 1970\n");
    EXPECT_EQ(Show(PresTimestamp(), 0x7FFFFFFF), u"Tue Jan 19 03:14:07 2038\n");
    EXPECT_EQ(Show(PresTimestamp(), -1), u"Wed Dec 31 23:59:59 1969\n");
    // The same text as the C library's.
    const std::time_t Some = 1700000000;
    char Buffer[64];
    ASSERT_NE(ctime_r(&Some, Buffer), nullptr);
    EXPECT_EQ(FormatCTime(Some), UnicodeString::FromUtf8(Buffer));

    const std::pair<const char16_t*, const char16_t*> History[] = {
        {u"20240131235959", u"2024-01-31 23:59:59"}, {u"2024013123595", u"2024013123595"}, // 13 digits
        {u"202401312359590", u"202401312359590"},                                          // 15 digits
        {u"2024-01-31 23:5", u"2024-01-31 23:5"},    {u"2024013123595x", u"2024013123595x"}, {u"", u""},
    };
    for (const auto& [Stored, Shown] : History)
        EXPECT_EQ(FormatHistoryTime(Stored), Shown) << Narrow(Stored);
}

TEST_F(Presentations, ScaledNumbers) {
    EXPECT_EQ(Show(PresHalfDB(), -7), u"-3.5 dB");
    EXPECT_EQ(Show(PresTenthSeconds(), 15), u"1.5 s");
    EXPECT_EQ(Show(PresTenthSeconds2(), 15), u"1.5 s");
    EXPECT_EQ(Show(PresTenth(), 123), u"12.3");
    EXPECT_EQ(Show(PresHundredthSeconds(), 5), u"0.05 s");
    EXPECT_EQ(Show(PresMilliseconds(), 40), u" 40 ms");
    EXPECT_EQ(Show(PresHalfDB(), INT32_MIN), u"-1073741824.0 dB");

    TCat Detector(nullptr);
    Detector.Mode = 2;
    EXPECT_EQ(Show(PresLevelDetectThreshold(), 22, &Detector), u"-18 LU");
    Detector.Mode = 1;
    EXPECT_EQ(Show(PresLevelDetectThreshold(), 22, &Detector), u"-18 dB int");
    EXPECT_EQ(Show(PresLevelDetectThreshold(), 22), u"-18 dB int"); // no owner
}

TEST_F(Presentations, TextTablesShowNumbersOutsideTheTable) {
    struct TCase {
        tpres* Presentation;
        int32_t Value;
        const char16_t* Text;
    } const Cases[] = {
        {PresOffOn(), 0, u"Off"},
        {PresOffOn(), 1, u"On"},
        {PresOffOn(), 2, u"2"},
        {PresOffOn(), -1, u"-1"},
        {PresLowHigh(), 0, u"Low"},
        {PresLowHigh(), 7, u"High"},
        {PresLowHigh(), 15, u"High"},
        {PresLowHigh(), 16, u"16"},
        {PresDimLevel(), 0, u"Off"},
        {PresDimLevel(), 6, u"-10 dB"},
        {PresDimLevel(), 1, u"-60 dB"},
        {PresDimLevel(), 7, u"7"},
        {PresDimLevel(), INT32_MIN, u"-2147483648"},
    };
    for (const TCase& Case : Cases)
        EXPECT_EQ(Show(Case.Presentation, Case.Value), Case.Text) << Case.Value;
    EXPECT_EQ(Show(PresUnitDB(), -3), u"-3dB");
}

TEST_F(Presentations, IPv4Addresses) {
    EXPECT_EQ(Show(PresIPAddress(), static_cast<int32_t>(0xC0A8000A)), u"192.168.0.10");
    EXPECT_EQ(Show(PresIPAddressEdit(), -1), u"255.255.255.255");
    EXPECT_EQ(Show(PresIPAddressEdit(), 0), u"0.0.0.0");

    const std::pair<const char16_t*, std::optional<uint32_t>> Cases[] = {
        {u"192.168.0.10", 0xC0A8000A},
        {u"0.0.0.0", 0},
        {u"255.255.255.255", 0xFFFFFFFF},
        {u"001.002.003.004", 0x01020304},
        {u"192.168.0.256", {}},
        {u"1.2.3", {}},
        {u"1.2.3.4.5", {}},
        {u" 1.2.3.4", {}},
        {u"+1.2.3.4", {}},
        {u"1.2.3.4x", {}},
        {u"999.0.0.1", {}},
        {u"", {}},
        {u"1..2.3", {}},
        {u"0001.2.3.4", {}},
        {u"1.2.3.4 ", {}},
        {u"-1.2.3.4", {}},
        {u"1.2.3.\uff14", {}},
        {u"4294967297.0.0.1", {}},
    };
    for (const auto& [Text, Expected] : Cases)
        EXPECT_EQ(ParseIPv4(Text), Expected) << Narrow(Text);

    // Through the presentation: text and string values are read, any other kind refused.
    tpres* Edit = PresIPAddressEdit();
    TVAQPropertyData Out(7);
    EXPECT_TRUE(Edit->ConvertInput(nullptr, TVAQPropertyData(u"192.168.0.10"), Out));
    EXPECT_EQ(Out.AsUInt32(), 0xC0A8000Au);
    TVAQPropertyData Kept(7);
    EXPECT_FALSE(Edit->ConvertInput(nullptr, TVAQPropertyData(u"192.168.0.256"), Kept));
    EXPECT_EQ(Kept.AsInt32(), 7);
    EXPECT_FALSE(Edit->ConvertInput(nullptr, TVAQPropertyData(0x01020304), Kept));
    TBVarString2 Value(u"10.0.0.1", 32, 0);
    EXPECT_TRUE(Edit->ConvertInput(nullptr, TVAQPropertyData(static_cast<IVAQClass*>(&Value)), Out));
    EXPECT_EQ(Out.AsUInt32(), 0x0A000001u);
}

// List texts of the hardware database.
class TListDB : public TFakeHWDB {
public:
    bool GetListText(std::u16string_view ListName, int32_t Value, UnicodeString& Text) override {
        Asked = ListName;
        if (Value != 3)
            return false;
        Text = u"three";
        return true;
    }
    bool GetListItems(std::u16string_view ListName, uint32_t PartNumber, uint32_t,
                      std::vector<TPXListItem>& Items) override {
        Asked = ListName;
        AskedPart = PartNumber;
        if (ListName == u"Empty")
            return false;
        Items = {{1, u"one"}, {5, u"five"}};
        return true;
    }
    UnicodeString GetDisplayText(const UnicodeString& Text) override { return u"[" + Text + u"]"; }
    std::u16string Asked;
    uint32_t AskedPart = 0;
};

TEST_F(Presentations, ValueListsOfTheHardwareDatabase) {
    EXPECT_EQ(Show(PresIOPGPI(), 3), u"3"); // the fake of the fixture has no lists
    TListDB DB;
    SetHWDBPort(&DB);
    EXPECT_EQ(Show(PresIOPGPI(), 3), u"[three]");
    EXPECT_EQ(DB.Asked, u"IOP_GPI");
    EXPECT_EQ(Show(PresSyncFreq(), 4), u"4");
    EXPECT_EQ(DB.Asked, u"SYNC_FREQ");
    EXPECT_EQ(Show(PresDisplayLineModesEnc(), 5), u"[five]");
    EXPECT_EQ(DB.Asked, u"DisplayLineModesEnc");
    EXPECT_EQ(Show(PresDisplayLayerTextList(), 2), u"2");
    // The controller's list needs an object of a device with a controller.
    EXPECT_EQ(Show(PresSyncSource0(), 5), u"5");
    SetHWDBPort(nullptr);
}

class TTexts : public IIDValueTexts {
public:
    bool GetLogicIDText(IPXObject*, uint32_t Value, UnicodeString& Text) override {
        return Answer(u"logic", Value, Text);
    }
    bool GetAudioIDText(IPXObject*, uint32_t Value, UnicodeString& Text) override {
        return Answer(u"audio", Value, Text);
    }
    bool GetPotIDText(IPXObject*, uint32_t Value, UnicodeString& Text) override { return Answer(u"pot", Value, Text); }
    bool Answer(const char16_t* What, uint32_t Value, UnicodeString& Text) {
        if (Value == 0)
            return false;
        Text = Platform::Format(u"%s %u", What, Value);
        return true;
    }
};

TEST_F(Presentations, IDTextsAndPlugInFunctions) {
    EXPECT_EQ(Show(PresLogicID(), 12), u"12");
    TTexts Texts;
    SetIDValueTexts(&Texts);
    EXPECT_EQ(Show(PresLogicID(), 12), u"logic 12");
    EXPECT_EQ(Show(PresAudioID(), 3), u"audio 3");
    EXPECT_EQ(Show(PresPotID(), 4), u"pot 4");
    EXPECT_EQ(Show(PresLogicIDDefault(), 0), u"Default");
    EXPECT_EQ(Show(PresLogicIDDefault(), 9), u"logic 9");
    EXPECT_EQ(Show(PresLogicID(), 0), u"");
    SetIDValueTexts(nullptr);

    EXPECT_EQ(Show(PresDSPPluginFunction(), 1), u"(unknown)"); // no object
    TCat Loose(nullptr);
    EXPECT_EQ(Show(PresDSPPluginFunction(), 1, &Loose), u"(unknown)"); // no device
}

TEST_F(Presentations, EveryPresentationOverTheEdgesOfTheRange) {
    tpres* const All[] = {
        PresTimestamp(),
        PresLogicID(),
        PresLogicIDDefault(),
        PresAudioID(),
        PresPotID(),
        PresIOPDither(),
        PresIOPGPI(),
        PresIOPDM(),
        PresIOPOM(),
        PresSyncFreq(),
        PresSyncSource0(),
        PresSyncSource1(),
        PresDisplayLineModesEnc(),
        PresDisplayLayerTextList(),
        PresDisplayEncoders(),
        PresHistoryTime(),
        PresTenthSeconds(),
        PresTenthSeconds2(),
        PresHalfDB(),
        PresTenth(),
        PresHundredthSeconds(),
        PresMilliseconds(),
        PresLevelDetectThreshold(),
        PresDSPPluginFunction(),
        PresOffOn(),
        PresLowHigh(),
        PresDimLevel(),
        PresIPAddress(),
        PresIPAddressEdit(),
        PresUnitDB(),
    };
    TListDB DB;
    SetHWDBPort(&DB);
    TCat Owner(nullptr);
    for (tpres* Presentation : All) {
        ASSERT_NE(Presentation, nullptr);
        for (int32_t Value : {0, -1, INT32_MAX, INT32_MIN}) {
            UnicodeString Text;
            EXPECT_TRUE(Presentation->FormatValue(&Owner, TVAQPropertyData(Value), Text));
            EXPECT_TRUE(Presentation->FormatValue(nullptr, TVAQPropertyData(Value), Text));
        }
    }
    SetHWDBPort(nullptr);
}

} // namespace

} // namespace valuepresentationtests
