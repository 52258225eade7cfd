// TCtrlIOUnitBrowseData: one row of the I/O unit browser: the identifier of a device, unit, port or item with the
// project object it shows, its kind, address, browse words and column texts.
#pragma once

#include "Platform/UnicodeString.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/IO/UnitItemIdent.h"
#include "VAQPXData/Intf/IOIntf.h"

#include <array>
#include <cstdint>

namespace Px_ctrls {

inline constexpr Bo_ns::TVAQClassID ClassID_CtrlIOUnitBrowseData{
    0x3E3DEC33, 0x62D1, 0x498F, {0xA1, 0x9D, 0x52, 0xAE, 0x67, 0x2C, 0x78, 0x29}};

class TCtrlIOUnitBrowseData;

// The browser's data callback, kept and copied with the row.
using TIOUnitBrowseDataEvent = void (*)(TCtrlIOUnitBrowseData& Row, uint32_t CallbackData);

class TCtrlIOUnitBrowseData : public Pxd_ns::TBUnitItemIdent, public Pxd_ns::IVAQTaggableObject {
public:
    static constexpr const Bo_ns::TVAQClassID& ClassID = ClassID_CtrlIOUnitBrowseData;
    static constexpr const char* ClassName = "Px_ctrls::TCtrlIOUnitBrowseData";
    static constexpr size_t BrowseWordCount = 6;
    static constexpr size_t TextCount = 10;

    // An empty identifier, no object, kind and address zero, empty texts, no callback.
    TCtrlIOUnitBrowseData();
    TCtrlIOUnitBrowseData(const TCtrlIOUnitBrowseData&) = delete;
    TCtrlIOUnitBrowseData& operator=(const TCtrlIOUnitBrowseData&) = delete;
    // Lets go of the shown object first.
    ~TCtrlIOUnitBrowseData() override;

    // The class broker's create function: an empty row; the parent is not kept.
    static Bo_ns::IVAQClass* Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo);

    // Another row of this class: everything it holds (true); any other object changes nothing (false).
    bool Assign(Bo_ns::IVAQClass* Source) override;
    Bo_ns::IVAQClass* Clone(uint8_t DeepCopy = 0) override;
    bool IsCloneable() const override { return true; }

    // Identifier, callback, kind, address, browse words, texts and shown object of another row of this class (1);
    // 0 for any other object.
    int32_t CopyPropertiesFrom(Bo_ns::IVAQEditObject* Source) override;
    Bo_ns::TBBaseStringIntf* GetLabelObject() override { return &GetNameObject(); }
    // Another row: the same packed identifier address and item address, and its kind 0 or this row's kind. A plain
    // identifier: the same packed address, but a port identifier never matches a row of kind 4. Else false.
    bool IsSame(Bo_ns::IVAQEditObject* Other) override;
    // Releases the identifier's reference and empties the shown object.
    bool ReleaseRef() override;
    // Back to the state of a new row (see the constructor), keeping the texts' storage for the next use.
    void Recycle();

    // ---- the tag of the shown object, when it has one (0 or false otherwise)
    Bo_ns::IObjectTag* GetObjectTag(bool Create) override;
    bool DeleteTagIfEmpty() override;
    bool IsTaggableClass() override;
    bool HasTag() override;
    bool ClearTag() override;

    // ---- the shown project object (not owned); it hides the identifier's own reference setter, which stays
    // reachable as TBUnitItemIdent::SetRefObject
    void SetRefObject(Pxd_ns::IPXObject* Object);
    Bo_ns::IVAQEditObject* GetShownObject() const;
    const Bo_ns::TListObject& GetRefEntry() const noexcept { return RefObject; }

    // The kind of row (0 to 4), set by the browser.
    int32_t RowKind = 0;
    Pxd_ns::TUnitItemAddr ItemAddr;
    std::array<uint32_t, BrowseWordCount> BrowseData{};
    std::array<UnicodeString, TextCount> Texts;
    TIOUnitBrowseDataEvent OnGetData = nullptr;
    uint32_t CallbackData = 0;

private:
    Pxd_ns::IVAQTaggableObject* ShownTaggable() const;

    Bo_ns::TListObject RefObject;
};

} // namespace Px_ctrls
