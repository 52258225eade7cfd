// Tests of the evaluator's look-up of constants of project objects that configure a hardware part.
#include "VAQPXData/Project/PXStringParserLink.h"

#include "HWDB/Expr/StringParser.h"
#include "VAQData/Core/VAQClassID.h"
#include "VAQData/Core/VAQClassInfo.h"
#include "VAQPXData/Intf/FitterIntf.h"

#include <gtest/gtest.h>

#include <vector>

// This file's own names, apart from those of the other test files built with it.
namespace stringparserlinktests {

namespace {

// A part-configuring object that records the keys it is asked for.
class TConfigPart : public Bo_ns::IVAQClass, public Pxd_ns::IHWConfigPart {
public:
    TConfigPart() : IVAQClass(&Bo_ns::EmptyClassID) {}
    int32_t GetConst(std::u16string_view Key, Bo_ns::IVAQClass* Context, int32_t Default, uint32_t Flags) override {
        Keys.emplace_back(Key);
        EXPECT_EQ(Context, static_cast<Bo_ns::IVAQClass*>(this));
        EXPECT_EQ(Default, 0x7FFFFFFF);
        EXPECT_EQ(Flags, 0u);
        return Key == u"Faders" ? 24 : Default;
    }
    UnicodeString GetName() override { return u"Part"; }
    uint32_t GetHWNumber() override { return 0; }
    Hwinfo_ns::IHWInfoDB* GetHWInfoDB() override { return nullptr; }
    uint32_t GetHWConfigValueA() override { return 0; }
    int32_t GetHWConfigValueB(bool) override { return 0; }
    uint32_t GetBlockID() override { return 0; }
    UnicodeString GetInterfaceText() override { return {}; }
    std::vector<UnicodeString> Keys;
};

TEST(StringParserLink, PartObjectsAnswerTheirConstants) {
    Pxd_ns::LinkStringParser();
    TConfigPart Part;
    EXPECT_EQ(Hwinfo_ns::TStringParser::Evaluate(&Part, u"$Faders + 1"), 25);
    EXPECT_EQ(Hwinfo_ns::TStringParser::Evaluate(&Part, u"$Other"), 0x7FFFFFFF);
    EXPECT_EQ(Part.Keys, (std::vector<UnicodeString>{u"Faders", u"Other"}));
    Hwinfo_ns::TStringParser::SetConfigPartLookup(nullptr);
}

} // namespace

} // namespace stringparserlinktests
