// The coverage controller: the groups counted from the project, their rows and cell texts.
#include "VAQPXLogic/PX/EditControllerValidation.h"

#include "Platform/Format.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQPXData/Intf/XMLDefinedIntf.h"

#include <cwctype>
#include <map>

namespace Pxd_ns {

namespace {

TEditControllerValidation::TNameLister& ClassLister() {
    static TEditControllerValidation::TNameLister Lister;
    return Lister;
}

UnicodeString Upper(const UnicodeString& Text) {
    UnicodeString Result = Text;
    for (char16_t& C : Result)
        if (C < 0x80)
            C = static_cast<char16_t>(std::towupper(C));
    return Result;
}

int32_t UsedCount(const TCoverageGroup& Group) {
    int32_t Used = 0;
    for (const TCoverageEntry& Entry : Group.Entries)
        Used += Entry.Count > 0 ? 1 : 0;
    return Used;
}

} // namespace

UnicodeString CoverageValueText(const TCoverageGroup& Group) {
    return Platform::Format(u"%d/%d", UsedCount(Group), static_cast<int32_t>(Group.Entries.size()));
}

UnicodeString CoveragePercentText(const TCoverageGroup& Group) {
    const int64_t Total = static_cast<int64_t>(Group.Entries.size());
    const int64_t Percent = Total > 0 ? int64_t(UsedCount(Group)) * 100 / Total : 0;
    return Platform::Format(u"%d %%", static_cast<int32_t>(Percent));
}

TEditControllerValidation::TEditControllerValidation(EC_ns::IVAQEC_Container* Container,
                                                     EC_ns::TVAQEditCtrlBaseInit* Init)
    : TEditControllerPXBOBase(Container, Init) {
    SetName(u"TEditControllerValidation");
    SetCaption(u"HWDB Test coverage");
}

TEditControllerValidation::~TEditControllerValidation() = default;

const std::vector<std::pair<UnicodeString, int32_t>>& TEditControllerValidation::Columns() {
    static const std::vector<std::pair<UnicodeString, int32_t>> List = {
        {u"Key", 500}, {u"Value", 100}, {u"Coverage", 250}};
    return List;
}

void TEditControllerValidation::SetClassLister(TNameLister Lister) {
    ClassLister() = std::move(Lister);
}

void TEditControllerValidation::Count() {
    FGroups.clear();
    Bo_ns::IBlockObject* Root = GetContext();
    if (Root == nullptr)
        return;
    // The project's objects by their XML class (upper case, as the data set keys them).
    std::map<UnicodeString, int32_t> Used;
    Bo_ns::TObjectsList All;
    Root->ListChilds(&All, true, nullptr);
    for (const Bo_ns::TListObject& Entry : All) {
        auto* Defined = dynamic_cast<IPXXMLDefined*>(ToBlockObject(&Entry));
        if (Defined == nullptr)
            continue;
        const UnicodeString Name = Defined->GetXMLClassName(false);
        if (!Name.empty())
            ++Used[Upper(Name)];
    }
    TCoverageGroup Classes{u"Classes", {}};
    if (ClassLister())
        for (const UnicodeString& Name : ClassLister()()) {
            const auto Found = Used.find(Upper(Name));
            Classes.Entries.push_back({Name, Found != Used.end() ? Found->second : 0});
        }
    FGroups.push_back(std::move(Classes));
    // The TFT element types and the key functions have no source the project answers yet: no entries.
    FGroups.push_back({u"TFT Elements", {}});
    FGroups.push_back({u"Key Functions", {}});
}

void TEditControllerValidation::FillObjectList(Bo_ns::TObjectsList& List, const Bo_ns::TListObject* Parent,
                                               uint16_t Level) {
    if (Level == 0) {
        ++FRebuilds;
        FRows.clear();
        FRowIndex.clear();
        Count();
        for (size_t G = 0; G < FGroups.size(); ++G) {
            TRow Row;
            Row.Object = std::make_unique<Bo_ns::TVAQEditObjectDummy>(FGroups[G].Name, int32_t(G), -1);
            Row.Group = int32_t(G);
            List.push_back(Bo_ns::TListObject(static_cast<Bo_ns::IVAQEditObject*>(Row.Object.get()), uint32_t(G)));
            FRowIndex[Row.Object.get()] = FRows.size();
            FRows.push_back(std::move(Row));
        }
        return;
    }
    const TRow* Group =
        Parent != nullptr ? RowOf(static_cast<Bo_ns::IVAQEditObject*>(Parent->GetEditObject())) : nullptr;
    if (Level != 1 || Group == nullptr || Group->Entry >= 0)
        return;
    // Rows are appended below: the group's row is not used after this.
    const int32_t GroupIndex = Group->Group;
    const std::vector<TCoverageEntry>& Entries = FGroups[size_t(GroupIndex)].Entries;
    for (size_t E = 0; E < Entries.size(); ++E) {
        TRow Row;
        Row.Object = std::make_unique<Bo_ns::TVAQEditObjectDummy>(Entries[E].Name, GroupIndex, int32_t(E));
        Row.Group = GroupIndex;
        Row.Entry = int32_t(E);
        List.push_back(Bo_ns::TListObject(static_cast<Bo_ns::IVAQEditObject*>(Row.Object.get()), uint32_t(E)));
        FRowIndex[Row.Object.get()] = FRows.size();
        FRows.push_back(std::move(Row));
    }
}

bool TEditControllerValidation::HasChildren(const Bo_ns::TListObject& Row) {
    const TRow* Found = RowOf(static_cast<Bo_ns::IVAQEditObject*>(Row.GetEditObject()));
    return Found != nullptr && Found->Entry < 0 && !FGroups[size_t(Found->Group)].Entries.empty();
}

const TEditControllerValidation::TRow* TEditControllerValidation::RowOf(Bo_ns::IVAQEditObject* Object) const {
    const auto Found = FRowIndex.find(Object);
    return Found != FRowIndex.end() ? &FRows[Found->second] : nullptr;
}

UnicodeString TEditControllerValidation::GetCellText(Bo_ns::IVAQEditObject* Object, int32_t Column) {
    const TRow* Row = RowOf(Object);
    if (Row == nullptr || Row->Group < 0 || size_t(Row->Group) >= FGroups.size())
        return {};
    const TCoverageGroup& Group = FGroups[size_t(Row->Group)];
    if (Row->Entry < 0) {
        switch (Column) {
        case 0:
            return Group.Name;
        case 1:
            return CoverageValueText(Group);
        case 2:
            return CoveragePercentText(Group);
        default:
            return {};
        }
    }
    const TCoverageEntry& Entry = Group.Entries[size_t(Row->Entry)];
    switch (Column) {
    case 0:
        return Entry.Name;
    case 1:
        return Platform::Format(u"%d", Entry.Count);
    default:
        return {};
    }
}

} // namespace Pxd_ns
