// The drag object of a TFT page: its cursor, its reset and the size limits of an element type dragged in.
#include "VAQPXLogic/TFT/TFTCtrlDragObject.h"

#include "VAQData/Core/BlockObject.h"
#include "VAQData/Properties/VAQPropertyManager.h"
#include "VAQPXData/Intf/TFTIntf.h"

namespace EC_ns {

namespace {

constexpr int32_t kMissingWidth = 4;
constexpr int32_t kMissingHeight = 2;

int32_t ReadLimit(Bo_ns::IVAQPropertyManager* Props, std::u16string_view Name, int32_t Missing) {
    if (Props == nullptr || !Props->HasProperty(Name))
        return Missing;
    return Props->GetPropValue<int32_t>(Name);
}

} // namespace

TVAQTFTCtrlDragObject::TVAQTFTCtrlDragObject(TVAQViewControl* Control, TVAQEditControllerBase* Source)
    : TVAQEditCtrlDragObject(Control, Source) {}

TVAQTFTCtrlDragObject::~TVAQTFTCtrlDragObject() = default;

int32_t TVAQTFTCtrlDragObject::GetDragCursor(bool Accepted) const noexcept {
    return Accepted ? TFTDragCursorAccepted : TFTDragCursorDenied;
}

void TVAQTFTCtrlDragObject::Reset() {
    for (const Bo_ns::TListObject& Entry : GetDragSrcObjs()) {
        if (!Entry.IsType(typeid(Bo_ns::IBlockObject)))
            continue;
        auto* Block = Entry.GetObject<Bo_ns::IBlockObject>();
        if (auto* Control = Block != nullptr ? dynamic_cast<Pxd_ns::ITFTControl*>(Block) : nullptr)
            Control->ClearStoredRect();
    }
    TVAQEditCtrlDragObject::Reset();
    DragControl = nullptr;
    DragOffset = {};
    DragKind = tdkNone;
    NewElementType = nullptr;
}

void TVAQTFTCtrlDragObject::SetSizeLimits(Bo_ns::IBlockObject* ElementType) {
    NewElementType = ElementType;
    auto* Props = ElementType != nullptr ? dynamic_cast<Bo_ns::IVAQPropertyManager*>(ElementType) : nullptr;
    DefaultWidth = ReadLimit(Props, u"DefaultWidth", kMissingWidth);
    DefaultHeight = ReadLimit(Props, u"DefaultHeight", kMissingHeight);
    MinWidth = ReadLimit(Props, u"MinWidth", kMissingWidth);
    MinHeight = ReadLimit(Props, u"MinHeight", kMissingHeight);
    MaxWidth = ReadLimit(Props, u"MaxWidth", kMissingWidth);
    MaxHeight = ReadLimit(Props, u"MaxHeight", kMissingHeight);
}

} // namespace EC_ns
