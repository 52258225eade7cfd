// The item-id provider tree: the definitions of the model, the project's provider of each and its properties.
#include "VAQPXLogic/Ids/CtrlItemIDProviderTree.h"

#include "Platform/Format.h"
#include "VAQData/Identifiers/IDScheme.h"
#include "VAQData/Identifiers/ItemIDIntf.h"
#include "VAQPXData/Base/IDSchemes.h"
#include "VAQPXData/Intf/PXProjectIntf.h"

namespace Pxd_ns {

bool TItemIDProviderRow::IsSame(Bo_ns::IVAQEditObject* Other) {
    auto* Row = dynamic_cast<TItemIDProviderRow*>(Other);
    return Row != nullptr && Row->Key == Key && Row->Level == Level && Row->Scheme == Scheme;
}

TCtrlItemIDProviderTree::TCtrlItemIDProviderTree(EC_ns::IVAQEC_Container* Container, EC_ns::TVAQEditCtrlBaseInit* Init)
    : TVAQEditControllerBase(Container, Init) {}

TCtrlItemIDProviderTree::~TCtrlItemIDProviderTree() = default;

void TCtrlItemIDProviderTree::SetHooks(TProjectHook Active, TProjectOfHook ProjectOf) {
    FActive = std::move(Active);
    FProjectOf = std::move(ProjectOf);
}

IPXProject* TCtrlItemIDProviderTree::GetProject() {
    if (Bo_ns::IBlockObject* Context = GetContext(); Context != nullptr && FProjectOf)
        if (IPXProject* Project = FProjectOf(Context))
            return Project;
    return FActive ? FActive() : nullptr;
}

bool TCtrlItemIDProviderTree::InitContext(EC_ns::TVAQEditControllerBase* Remote) {
    return TVAQEditControllerBase::InitContext(Remote);
}

UnicodeString TCtrlItemIDProviderTree::GetCellText(Bo_ns::IVAQEditObject* Row, int32_t Column) {
    auto* Own = dynamic_cast<TItemIDProviderRow*>(Row);
    if (Own == nullptr)
        return {};
    if (Column == 0)
        return UnicodeString(size_t(Own->Level) * 2, u' ') + Own->Key;
    return Column == 1 ? Own->Value : UnicodeString();
}

TItemIDProviderRow* TCtrlItemIDProviderTree::AddRow(Bo_ns::TObjectsList& List, UnicodeString Key, UnicodeString Value,
                                                    uint16_t Level, uint32_t Scheme) {
    FRows.push_back(std::make_unique<TItemIDProviderRow>(std::move(Key), std::move(Value), Level, Scheme));
    TItemIDProviderRow* Row = FRows.back().get();
    List.push_back(Bo_ns::TListObject(static_cast<Bo_ns::IVAQEditObject*>(Row)));
    return Row;
}

void TCtrlItemIDProviderTree::FillObjectList(Bo_ns::TObjectsList& List, const Bo_ns::TListObject* Parent,
                                             uint16_t Level) {
    if (Parent != nullptr || Level != 0)
        return;
    // The rows the list showed until now stay alive until the next fill.
    FOldRows = std::move(FRows);
    FRows.clear();
    IPXProject* Project = GetProject();
    for (const Bo_ns::TObjectIDSchema* Scheme : GetNamedIDSchemes()) {
        if (Scheme == nullptr)
            continue;
        AddRow(List, Scheme->Name != nullptr ? UnicodeString(Scheme->Name) : UnicodeString(),
               Platform::Format(u"Schema %u: %u - %u", Scheme->SchemaID, Scheme->MinID, Scheme->MaxID), 0,
               Scheme->SchemaID);
        Bo_ns::IItemIDProvider* Provider = Project != nullptr ? Project->GetGlobalIDItem(Scheme->SchemaID) : nullptr;
        if (Provider == nullptr) {
            AddRow(List, u"Provider", u"(none)", 1, Scheme->SchemaID);
            continue;
        }
        AddRow(List, u"Provider", Platform::Format(u"0x%08x", Provider->GetID()), 1, Scheme->SchemaID);
        AddRow(List, u"ID", Platform::Format(u"%u", Provider->GetID()), 2, Scheme->SchemaID);
        AddRow(List, u"PreviousID", Platform::Format(u"%u", Provider->GetPreviousID()), 2, Scheme->SchemaID);
        AddRow(List, u"SortKey", Platform::Format(u"%d", Provider->GetSortKey()), 2, Scheme->SchemaID);
        AddRow(List, u"Changing", Provider->IsChanging() ? u"true" : u"false", 2, Scheme->SchemaID);
    }
}

} // namespace Pxd_ns
