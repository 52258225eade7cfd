// Tests of the variable-length string value: limits, cutting, numbers, announcement, stored forms and malformed fields.
#include "VAQData/Values/BVarString2.h"

#include "Platform/Encoding.h"
#include "Platform/Exception.h"
#include "Platform/Messages.h"
#include "TestSupport/RecordingFilter.h"
#include "TestSupport/TestWatchdog.h"
#include "VAQData/Core/VAQClassBroker.h"
#include "VAQData/Core/VAQPropertyData.h"
#include "VAQUtil/VAQInfoFormatter.h"
#include "VAQUtil/tests/LogTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

// This file's own names, apart from those of the other test files built with it.
namespace varstring2tests {

using namespace Bo_ns;

namespace {

using Bytes = std::vector<uint8_t>;

std::string Utf8(std::u16string_view s) {
    return Platform::Utf16ToUtf8(s);
}

// The bytes a binary filter writes: the fixed field, or the length field and the bytes it counts.
Bytes WriteField(TBVarString2& value, bool wide, uint8_t* scratch = nullptr, uint32_t scratchSize = 0) {
    vaqtest::TRecordingFilter writer(bfsWriting);
    uint8_t status = 0xEE;
    uint8_t* buffer = value.LockIOBuffer(&writer, wide, &status, scratch, scratchSize);
    size_t size;
    if (value.GetIOSize(&writer, wide) >= 0)
        size = static_cast<size_t>(value.GetIOSize(&writer, wide));
    else if (value.HasWordLength())
        size = 2 + (size_t(buffer[0]) << 8 | buffer[1]);
    else
        size = 1 + size_t(buffer[0]);
    Bytes out(buffer, buffer + size);
    value.UnlockIOBuffer(&writer, wide, status, false, buffer);
    return out;
}

// What a binary filter does when it reads: it places the stored bytes into the value's buffer.
void ReadField(TBVarString2& value, bool wide, const Bytes& field) {
    vaqtest::TRecordingFilter reader(bfsReading);
    uint8_t status = 0;
    uint8_t* buffer = value.LockIOBuffer(&reader, wide, &status, nullptr, 0);
    if (!field.empty())
        std::memcpy(buffer, field.data(), field.size());
    value.UnlockIOBuffer(&reader, wide, status, true, buffer);
}

Bytes Concat(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(VarString2, LimitsComeFromTheClassInfo) {
    int filterMarker = 0;
    auto* filter = reinterpret_cast<ICharFilter*>(&filterMarker);
    TVAQClassInfo* info =
        new TVAQClassInfo(&ClassID_TBVarString2, TVAQVarParam(TVAQPropertyData(u"start"), TVAQPropertyData(12),
                                                              TVAQPropertyData(int(vsfBigSize | vsfUTF8)),
                                                              TVAQPropertyData(static_cast<void*>(filter))));
    std::unique_ptr<IVAQClass> made(TBVarString2::Create(nullptr, info));
    auto* value = dynamic_cast<TBVarString2*>(made.get());
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->GetText(), u"start");
    EXPECT_EQ(value->GetMaxLength(), 12);
    EXPECT_EQ(value->GetFlags(), vsfBigSize | vsfUTF8);
    EXPECT_EQ(value->GetFilter(), filter);
    EXPECT_EQ(value->GetTypeName(), u"TBVarString2[12]");
    EXPECT_TRUE(value->IsBigSize());
    EXPECT_TRUE(value->HasWordLength());

    // Missing parameters take their defaults; a missing class info too.
    TVAQClassInfo* empty = new TVAQClassInfo(&ClassID_TBVarString2);
    std::unique_ptr<IVAQClass> plain(TBVarString2::Create(nullptr, empty));
    auto* defaults = dynamic_cast<TBVarString2*>(plain.get());
    EXPECT_EQ(defaults->GetMaxLength(), 255);
    EXPECT_EQ(defaults->GetFlags(), 0);
    EXPECT_EQ(defaults->GetFilter(), nullptr);
    TVAQClassInfo* none = nullptr;
    std::unique_ptr<IVAQClass> bare(TBVarString2::Create(nullptr, none));
    EXPECT_TRUE(IsSameClassID(*bare->GetClassInfo()->GetClassID(), ClassID_TBVarString2));
}

TEST(VarString2, TypeHookFillsTheParametersFromTheDefinition) {
    InitCharFilters();
    TVAQVarStringDef def(40, vsfUTF8 | vsfNotifyOnChange, CharFilterNumbers);
    TVAQClassInfo info(&ClassID_TBVarString2, TVAQVarParam(TVAQPropertyData(u"kept")));
    EXPECT_TRUE(TBVarString2::TypeHook(&def, nullptr, nullptr, &info));
    ASSERT_EQ(info.Count(), 4);
    EXPECT_EQ(info[0].AsString(), u"kept");
    EXPECT_EQ(info[1].AsInt32(), 40);
    EXPECT_EQ(info[2].AsInt32(), vsfUTF8 | vsfNotifyOnChange);
    TVAQClassInfo* given = new TVAQClassInfo(info);
    std::unique_ptr<IVAQClass> made(TBVarString2::Create(nullptr, given));
    EXPECT_EQ(dynamic_cast<TBVarString2*>(made.get())->GetFilter(), CharFilterNumbers);

    TVAQObjectTypeDef other(&ClassID_TBVarString2);
    TVAQClassInfo plain(&ClassID_TBVarString2, TVAQVarParam(TVAQPropertyData(u"dropped")));
    EXPECT_TRUE(TBVarString2::TypeHook(&other, nullptr, nullptr, &plain));
    EXPECT_EQ(plain[0].AsString(), u"");
    EXPECT_EQ(plain[1].AsInt32(), 255);
    EXPECT_EQ(plain[2].AsInt32(), 0);
    EXPECT_EQ(plain[3].AsPointer(), nullptr);
    DeinitCharFilters();
}

TEST(VarString2, SetTextCutsToTheMaximumLength) {
    TBVarString2 value(u"", 10, 0);
    EXPECT_TRUE(value.SetText(u"abcdefghijklmnop"));
    EXPECT_EQ(value.GetText(), u"abcdefghij");
    EXPECT_FALSE(value.SetText(u"abcdefghij"));               // the current text
    EXPECT_FALSE(value.SetText(u"abcdefghijXYZ"));            // cut, it equals the text before
    EXPECT_TRUE(value.SetText(std::u16string(u"ab\0cd", 5))); // cut before the embedded zero
    EXPECT_EQ(value.GetText(), u"ab");
    // A surrogate pair at the limit is dropped whole.
    EXPECT_TRUE(value.SetText(u"123456789\U0001F600"));
    EXPECT_EQ(value.GetText(), u"123456789");
    EXPECT_EQ(value.SetTextAndGet(u"0123456789012"), u"0123456789");
    UnicodeString inOut = u"zzzzzzzzzzzz";
    EXPECT_TRUE(value.SetTextInOut(inOut));
    EXPECT_EQ(inOut, u"zzzzzzzzzz");
}

// Mended: with UTF-8 the text keeps the same limits as Cut: characters within the maximum length
// and bytes within the byte limit (a maximum of 32 no longer keeps 128 characters).
TEST(VarString2, Utf8SetTextKeepsCharacterAndByteLimits) {
    TBVarString2 value(u"", 32, vsfUTF8);
    EXPECT_TRUE(value.SetText(std::u16string(200, u'x')));
    EXPECT_EQ(value.Length(), 32);
    EXPECT_FALSE(value.Cut());

    // Counted in bytes: ten bytes hold five two-byte characters, never half a character.
    TBVarString2 bytes(u"", 10, vsfUTF8 | vsfUTF8ByteLimit);
    EXPECT_TRUE(bytes.SetText(u"\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9"));
    EXPECT_EQ(bytes.GetText(), u"\u00E9\u00E9\u00E9\u00E9\u00E9");
    EXPECT_TRUE(bytes.SetText(u"123456789\u00E9"));
    EXPECT_EQ(bytes.GetText(), u"123456789");
    // Dropping characters answers true even when the result equals the text before.
    EXPECT_TRUE(bytes.SetText(u"123456789\u20AC"));
    EXPECT_EQ(bytes.GetText(), u"123456789");
    EXPECT_TRUE(bytes.SetText(u"12345678\U0001F600")); // 8 + 4 bytes: the pair goes whole
    EXPECT_EQ(bytes.GetText(), u"12345678");
}

TEST(VarString2, PrintfStoresUncutAndCutReduces) {
    TBVarString2 value(u"", 5, 0);
    value.printf(u"%s-%d", u"abcdef", 42);
    EXPECT_EQ(value.GetText(), u"abcdef-42");
    EXPECT_TRUE(value.Cut());
    EXPECT_EQ(value.GetText(), u"abcde");
    EXPECT_FALSE(value.Cut());

    TBVarString2 utf8(u"", 3, vsfUTF8);
    utf8.printf(u"%s", u"\U0001F600\U0001F600");
    EXPECT_TRUE(utf8.Cut()); // 4 units > 3: one pair goes
    EXPECT_EQ(utf8.GetText(), u"\U0001F600");
}

TEST(VarString2, WritersOfValuesThatShareALockWordRunOnSeveralThreads) {
    // Values whose addresses map to one word of the striped lock table: one that every thread
    // formats and cuts, and one of each thread's own that it sets and clears.
    constexpr int Threads = 4;
    std::vector<std::unique_ptr<TBVarString2>> Pool;
    std::vector<TBVarString2*> OnOneWord;
    for (int i = 0; i < 4096 && OnOneWord.size() < Threads + 1; ++i) {
        Pool.push_back(std::make_unique<TBVarString2>(u"", 8, 0));
        if (OnOneWord.empty() || Vaqutil_ns::TStripedLockGuard::StripeOf(Pool.back().get()) ==
                                     Vaqutil_ns::TStripedLockGuard::StripeOf(OnOneWord.front()))
            OnOneWord.push_back(Pool.back().get());
    }
    ASSERT_EQ(OnOneWord.size(), size_t{Threads + 1});
    TBVarString2& Shared = *OnOneWord[0];

    vaqtest::TWatchdog Watchdog;
    constexpr int Iterations = 2000;
    std::vector<std::thread> Workers;
    for (int t = 0; t < Threads; ++t)
        Workers.emplace_back([&, t] {
            TBVarString2& Own = *OnOneWord[t + 1];
            for (int i = 0; i < Iterations; ++i) {
                Shared.printf(u"thread %d pass %d", t, i);
                Shared.Cut();
                Own.SetText(Platform::Format(u"%d:%d", t, i));
                if (i % 7 == 0)
                    Own.Clear();
            }
        });
    for (std::thread& Worker : Workers)
        Worker.join();
    for (int t = 0; t < Threads; ++t)
        EXPECT_EQ(OnOneWord[t + 1]->GetText(), Platform::Format(u"%d:%d", t, Iterations - 1));
    // The last writer's text, cut to the maximum length.
    EXPECT_EQ(Shared.GetText().substr(0, 7), u"thread ");
    EXPECT_EQ(Shared.Length(), 8);
}

TEST(VarString2, NumbersFromTheText) {
    struct Case {
        std::u16string_view text;
        int32_t asInt;
        bool isInt;
        int32_t asNumber;
    };
    const Case cases[] = {
        {u"42", 42, true, 42},
        {u"-2147483648", INT32_MIN, true, INT32_MIN},
        {u"2147483647", INT32_MAX, true, INT32_MAX},
        {u"2147483648", INT32_MIN, false, 0},
        {u"+7", 7, true, 7},
        {u"0x10", INT32_MIN, false, 16},
        {u" 5", INT32_MIN, false, 0},
        {u"", INT32_MIN, false, 0},
        {u"-", INT32_MIN, false, 0},
        {u"12a", INT32_MIN, false, 0},
    };
    for (const Case& c : cases) {
        TBVarString2 value(UnicodeString(c.text), 255, 0);
        EXPECT_EQ(value.GetAsInt(), c.asInt) << Utf8(c.text);
        EXPECT_EQ(value.AsInteger(), c.asInt) << Utf8(c.text);
        int32_t out = 99;
        EXPECT_EQ(value.GetInt(out), c.isInt) << Utf8(c.text);
        EXPECT_EQ(out, c.isInt ? c.asInt : 99) << Utf8(c.text);
        EXPECT_EQ(value.GetAsNumber(), c.asNumber) << Utf8(c.text);
    }

    // With an expression engine, the engine decides.
    SetVarStringEvaluator([](IVAQClass*, const UnicodeString& text, TVAQPropertyData& result) {
        if (text != u"1+1")
            return false;
        result = 2;
        return true;
    });
    EXPECT_EQ(TBVarString2(u"1+1", 255, 0).GetAsNumber(), 2);
    EXPECT_EQ(TBVarString2(u"7", 255, 0).GetAsNumber(), 0);
    SetVarStringEvaluator(nullptr);
}

class TOwnerObject : public IVAQClass, public TBlockObject {
public:
    TOwnerObject() : IVAQClass(&ClassID_TBVarString2), TBlockObject(nullptr) {}
    ~TOwnerObject() override = default;
    int16_t DoIOObject(TBlockFilter*) override { return bfrOK; }
};

TEST(VarString2, ChangesAreAnnouncedToTheApplicationWindow) {
    static std::vector<LPARAM> seen;
    static HWND window = 0;
    seen.clear();
    window = AllocateHWnd([](HWND, UINT msg, WPARAM wParam, LPARAM lParam) -> LRESULT {
        if (msg == WM_VAQ_STRINGCHANGED && wParam == 0)
            seen.push_back(lParam);
        return 0;
    });
    SetVarStringNotifyWindow([] { return window; });
    TOwnerObject owner;
    TBVarString2 value(&owner, 8, u"", vsfNotifyOnChange, nullptr);
    EXPECT_TRUE(value.SetText(u"one"));
    EXPECT_FALSE(value.SetText(u"one"));
    value.printf(u"%s", u"much too long");
    value.Cut();
    value.Clear();
    ASSERT_EQ(seen.size(), 2u); // SetText and Clear; printf and Cut never announce
    EXPECT_EQ(seen[0], reinterpret_cast<LPARAM>(static_cast<IVAQClass*>(&owner)));

    TBVarString2 quiet(&owner, 8, u"", 0, nullptr);
    quiet.SetText(u"two");
    EXPECT_EQ(seen.size(), 2u);
    TBVarString2 noOwner(nullptr, 8, u"", vsfNotifyOnChange, nullptr);
    noOwner.SetText(u"three");
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[2], 0);

    SetVarStringNotifyWindow(nullptr);
    value.SetText(u"four"); // no application: nothing to tell
    EXPECT_EQ(seen.size(), 3u);
    DeallocateHWnd(window);
}

TEST(VarString2, ByteLimits) {
    struct Case {
        uint16_t max;
        uint16_t flags;
        uint32_t narrow, wide;
    };
    const Case cases[] = {
        {10, 0, 10, 20},
        {200, 0, 200, 255},
        {1000, 0, 255, 255},
        {1000, vsfBigSize, 1000, 2000},
        {40000, vsfBigSize, 40000, 65535},
        {32, vsfUTF8, 128, 64},
        {100, vsfUTF8, 255, 200},
        {32, vsfUTF8 | vsfUTF8ByteLimit, 32, 64},
    };
    for (const Case& c : cases) {
        TBVarString2 value(u"", c.max, c.flags);
        EXPECT_EQ(value.GetByteLimit(false), c.narrow) << c.max << " " << c.flags;
        EXPECT_EQ(value.GetByteLimit(true), c.wide) << c.max << " " << c.flags;
    }
}

TEST(VarString2, StoredFormsByteExact) {
    struct Case {
        uint16_t flags;
        uint16_t max;
        bool wide;
        std::u16string_view text;
        Bytes field;
    };
    const Case cases[] = {
        {0, 255, false, u"abc", {3, 'a', 'b', 'c'}},
        {0, 255, true, u"abc", {6, 'a', 0, 'b', 0, 'c', 0}},
        {vsfBigSize, 255, false, u"abc", {0, 3, 'a', 'b', 'c'}},
        {vsfBigSize, 255, true, u"abc", {0, 6, 'a', 0, 'b', 0, 'c', 0}},
        {vsfFixedSize, 5, false, u"abc", {'a', 'b', 'c', 0, 0}},
        {vsfFixedSize, 4, true, u"abc", {'a', 0, 'b', 0, 'c', 0, 0, 0}},
        {vsfFixedSize | vsfBigSize, 3, false, u"abc", {'a', 'b', 'c'}},
        {0, 255, false, u"\u00E9\u20AC", {2, 0xE9, 0x80}},
        {vsfUTF8, 255, false, u"\u00E9\u20AC", {5, 0xC3, 0xA9, 0xE2, 0x82, 0xAC}},
        {vsfUTF8 | vsfBigSize, 255, false, u"\u00E9", {0, 2, 0xC3, 0xA9}},
        {0, 255, true, u"\u00E9", {2, 0xE9, 0}},
        {0, 255, false, u"\U0001F600", {1, '?'}}, // the length byte counts the bytes written
        {0, 255, false, u"", {0}},
        {vsfBigSize, 255, true, u"", {0, 0}},
    };
    for (const Case& c : cases) {
        TBVarString2 value(UnicodeString(c.text), c.max, c.flags);
        EXPECT_EQ(WriteField(value, c.wide), c.field) << Utf8(c.text) << " flags " << c.flags << " wide " << c.wide;
        TBVarString2 back(u"old", c.max, c.flags);
        ReadField(back, c.wide, c.field);
        // A character that code page 1252 lacks comes back as "?".
        if (c.text != u"\U0001F600") {
            EXPECT_EQ(back.GetText(), c.text) << Utf8(c.text) << " flags " << c.flags << " wide " << c.wide;
        }
    }
}

TEST(VarString2, LongTextsInTheWideForms) {
    TBVarString2 oneByte(std::u16string(200, u'w'), 255, 0);
    Bytes field = WriteField(oneByte, true);
    EXPECT_EQ(field.size(), 1u + 254u);
    EXPECT_EQ(field[0], 254);
    TBVarString2 back(u"", 255, 0);
    ReadField(back, true, field);
    EXPECT_EQ(back.Length(), 127);

    TBVarString2 fixed(std::u16string(200, u'f'), 255, vsfFixedSize);
    EXPECT_EQ(fixed.GetFixedIOSize(true), 510);
    field = WriteField(fixed, true);
    ASSERT_EQ(field.size(), 510u);
    EXPECT_EQ(field[255], 0); // character 128 is the first left out
    EXPECT_EQ(field[254], 'f');
    EXPECT_EQ(field[256], 0);
    // The cut at 127 keeps surrogate pairs whole.
    TBVarString2 pairs(std::u16string(126, u'a') + u"\U0001F600", 255, 0);
    field = WriteField(pairs, true);
    EXPECT_EQ(field[0], 252);
    EXPECT_EQ(oneByte.GetText(), std::u16string(200, u'w')); // writing does not change the value
}

// Mended: the buffer has exactly the size of the chosen form's field, so the largest wide text with
// a two-byte length (32767 characters, 65536 bytes) fits; a scratch buffer large enough is used.
TEST(VarString2, BufferHoldsTheWholeFieldOfTheForm) {
    TBVarString2 big(std::u16string(32767, u'\u0416'), 32767, vsfBigSize);
    Bytes field = WriteField(big, true);
    ASSERT_EQ(field.size(), 65536u);
    EXPECT_EQ(field[0], 0xFF);
    EXPECT_EQ(field[1], 0xFE);
    EXPECT_EQ(field[65534], 0x16);
    EXPECT_EQ(field[65535], 0x04);
    TBVarString2 back(u"", 32767, vsfBigSize);
    ReadField(back, true, field);
    EXPECT_EQ(back.GetText(), big.GetText());

    // A large enough scratch buffer is used; a smaller one is replaced.
    vaqtest::TRecordingFilter writer(bfsWriting);
    TBVarString2 small(u"abc", 255, 0);
    std::vector<uint8_t> scratch(256, 0xCC);
    uint8_t status = 0;
    uint8_t* used = small.LockIOBuffer(&writer, false, &status, scratch.data(), 256);
    EXPECT_EQ(used, scratch.data());
    EXPECT_EQ(status, 0);
    small.UnlockIOBuffer(&writer, false, status, false, used);
    used = small.LockIOBuffer(&writer, false, &status, scratch.data(), 255);
    EXPECT_NE(used, scratch.data());
    EXPECT_EQ(status, 1);
    small.UnlockIOBuffer(&writer, false, status, false, used);
}

TEST(VarString2, PassStateStaysSmallAndItsOwnBufferIsFreed) {
    // Every project object holds a label value: the pin keeps the value from growing.
    EXPECT_EQ(sizeof(TBVarString2), 96u);
    // A value's own buffer is freed when a new pass starts and when the value ends with a pass
    // still open (the leak check of the sanitised build sees a lost one).
    vaqtest::TRecordingFilter writer(bfsWriting);
    uint8_t status = 0;
    {
        TBVarString2 value(u"abc", 255, 0);
        uint8_t* first = value.LockIOBuffer(&writer, false, &status, nullptr, 0);
        ASSERT_EQ(status, 1);
        EXPECT_EQ(first[0], 3);
        uint8_t* second = value.LockIOBuffer(&writer, true, &status, nullptr, 0);
        ASSERT_EQ(status, 1);
        EXPECT_EQ(second[0], 6);
    }
    // After an open pass the value still streams byte for byte.
    TBVarString2 value(u"abc", 255, 0);
    value.LockIOBuffer(&writer, false, &status, nullptr, 0);
    EXPECT_EQ(WriteField(value, false), (Bytes{3, 'a', 'b', 'c'}));
}

// Mended: a UTF-8 field is cut at a character boundary, never inside a character.
TEST(VarString2, Utf8FieldsEndAtCharacterBoundaries) {
    TBVarString2 fixed(u"\u00E9\u00E9\u00E9", 5, vsfUTF8 | vsfFixedSize);
    const Bytes field = WriteField(fixed, false);
    EXPECT_EQ(field, (Bytes{0xC3, 0xA9, 0xC3, 0xA9, 0}));
    TBVarString2 back(u"", 5, vsfUTF8 | vsfFixedSize);
    ReadField(back, false, field);
    EXPECT_EQ(back.GetText(), u"\u00E9\u00E9");

    // 100 three-byte characters in a one-byte length: 85 whole characters (255 bytes).
    TBVarString2 many(std::u16string(100, u'\u20AC'), 100, vsfUTF8);
    const Bytes counted = WriteField(many, false);
    EXPECT_EQ(counted[0], 255);
    TBVarString2 readBack(u"", 100, vsfUTF8);
    ReadField(readBack, false, counted);
    EXPECT_EQ(readBack.GetText(), std::u16string(85, u'\u20AC'));
}

TEST(VarString2, CharacterFilterCleansOnlyTheNarrowForm) {
    InitCharFilters();
    TBVarString2 value(nullptr, 20, u"a b!", 0, CharFilterHostName);
    EXPECT_EQ(WriteField(value, false), (Bytes{4, 'a', '_', 'b', '_'}));
    EXPECT_EQ(value.GetText(), u"a b!"); // the value keeps its text
    EXPECT_EQ(WriteField(value, true), (Bytes{8, 'a', 0, ' ', 0, 'b', 0, '!', 0}));
    DeinitCharFilters();
}

TEST(VarString2, LogsTheFilterAndRefusedUtf8) {
    vaqtest::TDebugCapture capture;
    vaqtest::TFakeClock clock;
    Vaqinfo_ns::TVAQInfoSettings settings;
    settings.filter = Vaqinfo_ns::VAQ_CAT_MSGGEN | Vaqinfo_ns::VAQ_LVL_INFO;
    settings.clock = &clock;
    Vaqinfo_ns::InfoFormatter().Start(settings);
    InitCharFilters();
    TBVarString2 value(nullptr, 20, u"a b", 0, CharFilterHostName);
    WriteField(value, false);
    TBVarString2 utf8(u"", 20, vsfUTF8);
    ReadField(utf8, false, Bytes{2, 0xC3, 0x28});
    DeinitCharFilters();
    Vaqinfo_ns::InfoFormatter().Stop();
    std::u16string all;
    for (const auto& line : capture.Lines())
        all += line + u"\n";
    EXPECT_NE(all.find(u"Character Filter 'CharsHostName' applied to String(a_b), Original(a b)"), std::u16string::npos)
        << Utf8(all);
    EXPECT_NE(all.find(u"TBVarString2::UnlockIOBuffer - MultiByteToWideChar : Error(0x00000459)"), std::u16string::npos)
        << Utf8(all);
}

// A text is cut only with a warning: when set, when cut, and when its stored field holds less of it.
TEST(VarString2, CutsAreLogged) {
    vaqtest::TDebugCapture capture;
    vaqtest::TFakeClock clock;
    Vaqinfo_ns::TVAQInfoSettings settings;
    settings.filter = Vaqinfo_ns::VAQ_CAT_MSGGEN | Vaqinfo_ns::VAQ_LVL_WARN;
    settings.clock = &clock;
    Vaqinfo_ns::InfoFormatter().Start(settings);
    TBVarString2 fits(u"", 10, 0);
    EXPECT_TRUE(fits.SetText(u"abcdefghij"));
    WriteField(fits, true);
    TBVarString2 cut(u"", 10, 0);
    EXPECT_TRUE(cut.SetText(u"abcdefghijklmnop"));
    TBVarString2 printed(std::u16string(12, u'p'), 10, 0);
    EXPECT_TRUE(printed.Cut());
    TBVarString2 wide(std::u16string(200, u'w'), 255, 0);
    WriteField(wide, true);
    TBVarString2 narrow(std::u16string(200, u'n'), 255, 0);
    WriteField(narrow, false);
    Vaqinfo_ns::InfoFormatter().Stop();
    std::vector<std::u16string> cuts;
    for (const auto& line : capture.Lines())
        if (line.find(u"text cut from") != std::u16string::npos)
            cuts.push_back(line);
    ASSERT_EQ(cuts.size(), 3u);
    EXPECT_NE(cuts[0].find(u"TBVarString2::SetText - text cut from 16 to 10 (limit 10)"), std::u16string::npos);
    EXPECT_NE(cuts[1].find(u"TBVarString2::Cut - text cut from 12 to 10 (limit 10)"), std::u16string::npos);
    EXPECT_NE(cuts[2].find(u"TBVarString2::Write - text cut from 200 to 127 (limit 127)"), std::u16string::npos);
}

// Every field a reader may meet, however malformed, gives a clear text or an empty one.
TEST(VarString2, MalformedFieldsNeverCrash) {
    struct Case {
        const char* what;
        uint16_t flags;
        uint16_t max;
        bool wide;
        Bytes field;
        std::u16string_view text;
    };
    const Case cases[] = {
        {"empty length byte", 0, 255, false, {0, 'x', 'y'}, u""},
        {"invalid UTF-8", vsfUTF8, 255, false, {2, 0xC3, 0x28}, u""},
        {"overlong UTF-8", vsfUTF8, 255, false, {2, 0xC0, 0xAF}, u""},
        {"encoded surrogate", vsfUTF8, 255, false, {3, 0xED, 0xA0, 0x80}, u""},
        {"truncated sequence", vsfUTF8, 255, false, {2, 0xE2, 0x82}, u""},
        {"above U+10FFFF", vsfUTF8, 255, false, {4, 0xF4, 0x90, 0x80, 0x80}, u""},
        {"odd wide length", 0, 255, true, {3, 'a', 0, 'b'}, u"a"},
        {"wide length 255", 0, 255, true, Concat({255}, Bytes(254, 'q')), u""},
        {"longer than the maximum", 0, 3, false, {6, 'a', 'b', 'c', 'd', 'e', 'f'}, u"abc"},
        {"wide longer than the maximum", 0, 2, true, {6, 'a', 0, 'b', 0, 'c', 0}, u"ab"},
        {"UTF-8 beyond the byte limit",
         vsfUTF8 | vsfUTF8ByteLimit,
         4,
         false,
         {7, 0xC3, 0xA9, 0xC3, 0xA9, 0xE2, 0x82, 0xAC},
         u"\u00E9\u00E9"},
        {"fixed without zero", vsfFixedSize, 3, false, {'a', 'b', 'c'}, u"abc"},
        {"fixed wide without zero", vsfFixedSize, 2, true, {'a', 0, 'b', 0}, u"ab"},
        {"fixed, zero first", vsfFixedSize, 3, false, {0, 'b', 'c'}, u""},
        {"fixed, maximum 0", vsfFixedSize, 0, true, {}, u""},
        {"big length beyond the bytes", vsfBigSize, 255, false, {0xFF, 0xFF, 'a'}, u""},
        {"wide lone surrogate", 0, 255, true, {2, 0x00, 0xD8}, u"\xD800"},
        {"1252 undefined byte", 0, 255, false, {1, 0x81}, u"\u0081"},
    };
    for (const Case& c : cases) {
        TBVarString2 value(u"before", c.max, c.flags);
        ReadField(value, c.wide, c.field);
        if (std::string_view(c.what) == "wide length 255")
            EXPECT_EQ(value.Length(), 127) << c.what;
        else if (std::string_view(c.what) == "big length beyond the bytes")
            EXPECT_EQ(value.Length(), 255) << c.what; // bounded by the maximum, never past the buffer
        else
            EXPECT_EQ(value.GetText(), c.text) << c.what;
    }

    // The protocol is kept: no UnlockIOBuffer without LockIOBuffer, nor with a foreign buffer.
    vaqtest::TRecordingFilter reader(bfsReading);
    TBVarString2 value(u"x", 255, 0);
    uint8_t foreign[256] = {};
    EXPECT_THROW(value.UnlockIOBuffer(&reader, false, 0, true, foreign), Platform::Exception);
    uint8_t status = 0;
    value.LockIOBuffer(&reader, false, &status, nullptr, 0);
    EXPECT_THROW(value.UnlockIOBuffer(&reader, false, status, true, foreign), Platform::Exception);
    EXPECT_EQ(value.GetText(), u"x");
}

// A read text keeps the limits of the value in every form, also when the units fit and only the
// UTF-8 bytes do not; a fixed wide field ends at its first zero character.
TEST(VarString2, ReadTextsKeepBothLimits) {
    struct Case {
        const char* what;
        uint16_t flags;
        uint16_t max;
        bool wide;
        Bytes field;
        std::u16string_view text;
    };
    const Case cases[] = {
        {"wide, units fit, bytes do not",
         vsfUTF8 | vsfUTF8ByteLimit,
         4,
         true,
         {6, 0xE9, 0, 0xE9, 0, 0xAC, 0x20},
         u"\u00E9\u00E9"},
        {"wide, pair across the maximum", vsfUTF8 | vsfBigSize, 2, true, {0, 6, 'a', 0, 0x3D, 0xD8, 0x00, 0xDE}, u"a"},
        {"wide, pair within the maximum",
         vsfUTF8 | vsfBigSize,
         3,
         true,
         {0, 6, 'a', 0, 0x3D, 0xD8, 0x00, 0xDE},
         u"a\U0001F600"},
        {"fixed wide, zero inside", vsfFixedSize, 3, true, {'a', 0, 0, 0, 'b', 0}, u"a"},
        {"UTF-8 plain text above the maximum", vsfUTF8, 3, false, {5, 'a', 'b', 'c', 'd', 'e'}, u"abc"},
        {"UTF-8 plain text, long", vsfUTF8 | vsfBigSize, 1000, false, Concat({0x01, 0x2C}, Bytes(300, 'z')),
         std::u16string_view()},
        {"UTF-8 mixed text", vsfUTF8, 255, false, {9, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 0xC3, 0xA9}, u"abcdefg\u00E9"},
        {"1252 mixed text", 0, 255, false, {9, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 0x80}, u"abcdefgh\u20AC"},
    };
    for (const Case& c : cases) {
        TBVarString2 value(u"before", c.max, c.flags);
        ReadField(value, c.wide, c.field);
        if (c.text.data() == nullptr)
            EXPECT_EQ(value.GetText(), std::u16string(300, u'z')) << c.what;
        else
            EXPECT_EQ(value.GetText(), c.text) << c.what;
    }
}

TEST(VarString2, CopiesAssignsAndClones) {
    TBVarString2 original(nullptr, 20, u"source", vsfUTF8, nullptr);
    TBVarString2 copy(original);
    EXPECT_EQ(copy.GetText(), u"source");
    EXPECT_EQ(copy.GetMaxLength(), 20);
    EXPECT_EQ(copy.GetFlags(), vsfUTF8);
    // Never a class info that the original owns: both hold the class's constant one.
    EXPECT_TRUE(copy.GetClassInfo() != original.GetClassInfo() || copy.GetClassInfo()->IsConstant());

    TBVarString2 target(u"", 3, 0);
    EXPECT_TRUE(target.Assign(&original));
    EXPECT_EQ(target.GetText(), u"sou"); // within the target's own limits
    EXPECT_FALSE(target.Assign(&original));
    TOwnerObject notAString;
    EXPECT_FALSE(target.Assign(&notAString));
    EXPECT_FALSE(target.AssignFrom(nullptr));
    EXPECT_TRUE(target.IsEqual(target));
    EXPECT_FALSE(target.IsEqual(original));

    TVAQClassBroker* broker = GetClassBroker();
    if (!broker->IsRegistered(&ClassID_TBVarString2))
        broker->Register(&ClassID_TBVarString2, &TBVarString2::Create, "Bo_ns::TBVarString2", &TBVarString2::TypeHook);
    std::unique_ptr<IVAQClass> clone(original.Clone(0));
    auto* cloned = dynamic_cast<TBVarString2*>(clone.get());
    ASSERT_NE(cloned, nullptr);
    EXPECT_NE(cloned, &original);
    EXPECT_EQ(cloned->GetText(), u"source");
    EXPECT_EQ(cloned->GetMaxLength(), 20);
    EXPECT_EQ(cloned->GetFlags(), vsfUTF8);
    EXPECT_TRUE(original.IsCloneable());
}

TEST(VarString2, DefaultStringLivesBetweenStartAndEnd) {
    EXPECT_EQ(GetDefaultVarString(), nullptr);
    InitVarStrings();
    TBBaseStringIntf* shared = GetDefaultVarString();
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared->GetMaxLength(), 255);
    EXPECT_EQ(shared->GetText(), u"");
    DeinitVarStrings();
    EXPECT_EQ(GetDefaultVarString(), nullptr);
}

} // namespace

} // namespace varstring2tests
