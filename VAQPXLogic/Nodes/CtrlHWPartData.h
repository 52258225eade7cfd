// TCtrlHWPartData: one row of the hardware parts tree (a part or a group of parts), compared by what it shows.
#pragma once

#include "Platform/UnicodeString.h"
#include "VAQData/Core/VAQClassInfo.h"
#include "VAQData/Core/VAQEditObject.h"
#include "VAQData/Values/BVarString.h"

#include <cstdint>

namespace Bo_ns {
class IBlockObject;
}
namespace Hwinfo_ns {
class IHWPartInfo;
}

namespace Px_ctrls {

inline constexpr Bo_ns::TVAQClassID ClassID_CtrlHWPartData{
    0x401E3105, 0x36B3, 0x4E19, {0xA6, 0xE3, 0x9A, 0x7C, 0xCF, 0x8C, 0x0B, 0x22}};

class TCtrlHWPartData : public Bo_ns::IVAQClass, public Bo_ns::TVAQEditObject {
public:
    static constexpr const Bo_ns::TVAQClassID& ClassID = ClassID_CtrlHWPartData;
    static constexpr const char* ClassName = "Px_ctrls::TCtrlHWPartData";

    // Every field empty or zero.
    TCtrlHWPartData();
    TCtrlHWPartData(const TCtrlHWPartData&) = delete;
    TCtrlHWPartData& operator=(const TCtrlHWPartData&) = delete;
    ~TCtrlHWPartData() override = default;

    // The class broker's create function: an empty row; the parent is not kept.
    static Bo_ns::IVAQClass* Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo);

    // Another row of this class: its fields (true); any other object changes nothing (false).
    bool Assign(Bo_ns::IVAQClass* Source) override;
    // A row of this class made through the class broker, with this row's fields.
    Bo_ns::IVAQClass* Clone(uint8_t DeepCopy = 0) override;
    bool IsCloneable() const override { return true; }

    UnicodeString GetLabel() override { return Caption; }
    // Rows are not renamed.
    bool SetLabel(const UnicodeString&) override { return false; }
    // Every field of another row of this class (1); 0 for any other object.
    int32_t CopyPropertiesFrom(Bo_ns::IVAQEditObject* Source) override;
    Bo_ns::TBBaseStringIntf* GetLabelObject() override { return &LabelValue; }
    // Another row under the same parent path: a group (the other has no part record) with the same part key in any
    // letter case, or a part with the same record, mode and status icon.
    bool IsSame(Bo_ns::IVAQEditObject* Other) override;

    // The numbers and the record come first, beside the object's class pointers: the tree reads them for every row it
    // checks, and the texts behind them only for the rows it draws.
    uint32_t PartID = 0;
    uint32_t ModeID = 0;
    uint32_t StatusIcon = 0;
    // The checksum of the parent row's position path.
    uint32_t PathKey = 0;
    // The database's part record, not owned; null for a group row.
    Hwinfo_ns::IHWPartInfo* PartInfo = nullptr;
    // The tree's last answer whether the part is among its compatible parts, and the number of the set of compatible
    // parts it was given for (0: none). A copy of another row's fields starts without an answer.
    uint64_t CompatibleStamp = 0;
    bool Compatible = false;
    UnicodeString Caption;
    // The name under which the part is listed in the tree's source list.
    UnicodeString PartKey;
    Bo_ns::TBVarString<255> LabelValue;
};

} // namespace Px_ctrls
