// Tests of the published properties of components: lookup by name through the class chain, ordinal and named reads and
// writes.
#include "Platform/PublishedProps.h"

#include <gtest/gtest.h>

// This file's own names, apart from those of the other test files built with it.
namespace publishedpropstests {

using namespace Platform;

namespace {

class TBase : public TComponent {
public:
    static const TPublishedClass& Class() {
        static const TPublishedClass cls = [] {
            TPublishedClass c(u"TBase");
            c.AddBoolean(
                 u"Visible", [](const TComponent& o) { return static_cast<const TBase&>(o).visible; },
                 [](TComponent& o, bool v) { static_cast<TBase&>(o).visible = v; })
                .AddInteger(
                    u"Width", [](const TComponent& o) { return static_cast<const TBase&>(o).width; }, nullptr);
            return c;
        }();
        return cls;
    }
    const TPublishedClass& GetPublishedClass() const override { return Class(); }
    bool visible = false;
    int32_t width = 10;
};

class TDerived : public TBase {
public:
    const TPublishedClass& GetPublishedClass() const override {
        static const TPublishedClass cls = [] {
            TPublishedClass c(u"TDerived", &TBase::Class());
            c.AddEnumeration(
                 u"Align", {u"alNone", u"alTop", u"alClient"},
                 [](const TComponent& o) { return static_cast<const TDerived&>(o).align; },
                 [](TComponent& o, int32_t v) { static_cast<TDerived&>(o).align = v; })
                .AddOther(u"Caption");
            return c;
        }();
        return cls;
    }
    int32_t align = 0;
};

} // namespace

TEST(PublishedProps, LookupReadAndWriteByKind) {
    TDerived c;
    // Names without regard to case, through the parent class.
    const TPublishedProperty* visible = GetPropInfo(c, u"VISIBLE");
    ASSERT_NE(visible, nullptr);
    EXPECT_EQ(visible->Kind, TPropKind::Enumeration);
    EXPECT_EQ(GetPropInfo(c, u"Missing"), nullptr);
    EXPECT_EQ(GetPropInfo(TBase(), u"Align"), nullptr);

    EXPECT_EQ(GetEnumProp(c, *visible), u"False");
    EXPECT_TRUE(SetEnumProp(c, *visible, u"true"));
    EXPECT_TRUE(c.visible);
    EXPECT_FALSE(SetEnumProp(c, *visible, u"maybe"));
    EXPECT_TRUE(c.visible);

    const TPublishedProperty* align = GetPropInfo(c, u"align");
    EXPECT_TRUE(SetEnumProp(c, *align, u"ALCLIENT"));
    EXPECT_EQ(GetOrdProp(c, *align), 2);
    SetOrdProp(c, *align, 7); // outside the names: stored, but it has no name
    EXPECT_EQ(GetEnumProp(c, *align), u"");

    // A read-only integer keeps its value; another kind is neither read nor written by number.
    const TPublishedProperty* width = GetPropInfo(c, u"Width");
    SetOrdProp(c, *width, 99);
    EXPECT_EQ(GetOrdProp(c, *width), 10);
    EXPECT_FALSE(SetEnumProp(c, *width, u"True"));
    const TPublishedProperty* caption = GetPropInfo(c, u"Caption");
    EXPECT_EQ(caption->Kind, TPropKind::Other);
    EXPECT_EQ(GetOrdProp(c, *caption), 0);
}

} // namespace publishedpropstests
