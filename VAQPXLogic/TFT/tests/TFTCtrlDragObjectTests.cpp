// Tests of the TFT page's drag object: its cursors, the size limits of an element type and its reset.
#include "VAQPXLogic/TFT/TFTCtrlDragObject.h"

#include "TestSupport/PXTestDoubles.h"
#include "VAQData/Properties/VAQPropertyDecl.h"
#include "VAQPXData/Intf/TFTIntf.h"

#include <gtest/gtest.h>

#include <array>

namespace tftctrldragobjecttests {

using namespace EC_ns;

// An element type with the size properties asked for, each of the given width.
class TElementType : public Pxd_ns::TPXObject {
public:
    static constexpr Bo_ns::TVAQClassID ClassID{0x7F7D0002, 0x0001, 0x4000, {0x80, 0, 0, 0, 0, 0, 0, 3}};
    explicit TElementType(bool withDefaults) : TPXObject(nullptr, 14, false, 0) {
        SetClassInfo(&ClassID);
        Bo_ns::TVAQPropertyInfoTypesEx limits[] = {
            Bo_ns::PropMember(u"MinWidth", Values[0], Bo_ns::ttypInt32),
            Bo_ns::PropMember(u"MinHeight", Values[1], Bo_ns::ttypInt32),
            Bo_ns::PropMember(u"MaxWidth", Values[2], Bo_ns::ttypInt32),
            Bo_ns::PropMember(u"MaxHeight", Values[3], Bo_ns::ttypInt32),
        };
        AddProperties(limits);
        if (withDefaults) {
            Bo_ns::TVAQPropertyInfoTypesEx defaults[] = {
                Bo_ns::PropMember(u"DefaultWidth", Small[0], Bo_ns::ttypUInt8),
                Bo_ns::PropMember(u"DefaultHeight", Small[1], Bo_ns::ttypUInt8),
            };
            AddProperties(defaults);
        }
        Values = {10, 5, 300, 200};
        Small = {40, 20};
    }
    std::array<int32_t, 4> Values{};
    std::array<uint8_t, 2> Small{};
};

// A dragged control that counts the drops of its stored rectangle.
class TControl : public Pxd_ns::TPXObject, public Pxd_ns::ITFTControl {
public:
    TControl() : TPXObject(nullptr, 5, false, 0) {}
    uint16_t GetElemType() override { return 1; }
    Pxd_ns::IPXObject* AsPXObject() override { return this; }
    UnicodeString GetName() override { return u"Ctl"; }
    void ClearStoredRect() override { ++Cleared; }
    int Cleared = 0;
};

using TTFTDragObject = pxtest::PXTest;
using TLimits = std::array<int32_t, 6>;

// Default width and height, minimum width and height, maximum width and height.
TLimits LimitsOf(const TVAQTFTCtrlDragObject& drag) {
    return {drag.DefaultWidth, drag.DefaultHeight, drag.MinWidth, drag.MinHeight, drag.MaxWidth, drag.MaxHeight};
}

TEST_F(TTFTDragObject, CursorsAndSizeLimits) {
    TVAQTFTCtrlDragObject drag(nullptr, nullptr);
    EXPECT_EQ(drag.GetDragCursor(true), 12);
    EXPECT_EQ(drag.GetDragCursor(false), 13);

    TElementType full(true);
    drag.SetSizeLimits(&full);
    EXPECT_EQ(drag.NewElementType, &full);
    EXPECT_EQ(LimitsOf(drag), (TLimits{40, 20, 10, 5, 300, 200}));
    TElementType bare(false);
    drag.SetSizeLimits(&bare);
    EXPECT_EQ(drag.DefaultWidth, 4);
    EXPECT_EQ(drag.DefaultHeight, 2);
    EXPECT_EQ(drag.MaxWidth, 300);
    drag.SetSizeLimits(nullptr);
    EXPECT_EQ(drag.NewElementType, nullptr);
    EXPECT_EQ(LimitsOf(drag), (TLimits{4, 2, 4, 2, 4, 2}));
}

TEST_F(TTFTDragObject, ResetDropsThePreviewRectanglesAndTheDrag) {
    TVAQTFTCtrlDragObject drag(nullptr, nullptr);
    TControl first, second;
    TElementType type(true);
    drag.GetDragSrcObjs().push_back(Bo_ns::TListObject(static_cast<Bo_ns::IBlockObject*>(&first)));
    drag.GetDragSrcObjs().push_back(Bo_ns::TListObject(static_cast<Bo_ns::IBlockObject*>(&second)));
    drag.GetDragSrcObjs().push_back(Bo_ns::TListObject(static_cast<Bo_ns::IBlockObject*>(&type)));
    drag.GetDragSrcObjs().push_back(Bo_ns::TListObject(u"no object"));
    drag.DragControl = &first;
    drag.DragKind = tdkMove;
    drag.DragOffset = {3, 4};
    drag.SetSizeLimits(&type);
    drag.SetParameter<int32_t>(u"DROPRECT_X", 7);
    drag.Reset();
    EXPECT_EQ(first.Cleared, 1);
    EXPECT_EQ(second.Cleared, 1);
    EXPECT_EQ(drag.DragControl, nullptr);
    EXPECT_EQ(drag.DragKind, tdkNone);
    EXPECT_EQ(drag.DragOffset.x, 0);
    EXPECT_EQ(drag.DragOffset.y, 0);
    EXPECT_EQ(drag.NewElementType, nullptr);
    EXPECT_EQ(drag.GetDragSrcObjs().size(), 0u);
    EXPECT_FALSE(drag.HasProperty(u"DROPRECT_X"));
    // The limits stay for the next drag of the type.
    EXPECT_EQ(drag.DefaultWidth, 40);
}

} // namespace tftctrldragobjecttests
