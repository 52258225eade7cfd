// TEditControllerValidation: the controller of the hardware-database coverage view: groups of the definitions the
// project could use ("Classes", "TFT Elements", "Key Functions"), each with how many of them the project uses, and
// one row per definition with its count.
#pragma once

#include "VAQPXLogic/PX/EditControllerPXBOBase.h"

#include "VAQData/Core/VAQEditObject.h"

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace Pxd_ns {

inline constexpr uint32_t EditControllerValidationKind = 0x01120074;

// One definition and how many objects of the project use it.
struct TCoverageEntry {
    UnicodeString Name;
    int32_t Count = 0;
};

struct TCoverageGroup {
    UnicodeString Name;
    std::vector<TCoverageEntry> Entries;
};

class TEditControllerValidation : public TEditControllerPXBOBase {
public:
    // The names of the definitions of one group that the active data set offers.
    using TNameLister = std::function<std::vector<UnicodeString>()>;

    TEditControllerValidation(EC_ns::IVAQEC_Container* Container, EC_ns::TVAQEditCtrlBaseInit* Init);
    ~TEditControllerValidation() override;

    static const std::vector<std::pair<UnicodeString, int32_t>>& Columns();
    // The lister of the data set's XML class names (set where the hardware database is at hand; none: the group
    // "Classes" has no entries).
    static void SetClassLister(TNameLister Lister);

    // The groups counted from the context (the project root) when the rows were last filled.
    const std::vector<TCoverageGroup>& Groups() const noexcept { return FGroups; }
    // How often the rows were filled from the context.
    int32_t RebuildCount() const noexcept { return FRebuilds; }

    UnicodeString GetCellText(Bo_ns::IVAQEditObject* Row, int32_t Column) override;

protected:
    uint32_t GetOwnKind() override { return EditControllerValidationKind; }
    void FillObjectList(Bo_ns::TObjectsList& List, const Bo_ns::TListObject* Parent, uint16_t Level) override;
    bool HasChildren(const Bo_ns::TListObject& Row) override;
    bool FillsNestedLists() override { return true; }

private:
    struct TRow {
        std::unique_ptr<Bo_ns::TVAQEditObjectDummy> Object;
        int32_t Group = -1;
        int32_t Entry = -1; // -1: the group's own row
    };
    void Count();
    const TRow* RowOf(Bo_ns::IVAQEditObject* Object) const;

    std::vector<TCoverageGroup> FGroups;
    std::vector<TRow> FRows;
    std::unordered_map<const Bo_ns::IVAQEditObject*, size_t> FRowIndex; // row object -> its place in FRows
    int32_t FRebuilds = 0;
};

// "used/total" and "%d %%" (rounded down; 0 without entries) of a group.
UnicodeString CoverageValueText(const TCoverageGroup& Group);
UnicodeString CoveragePercentText(const TCoverageGroup& Group);

} // namespace Pxd_ns
