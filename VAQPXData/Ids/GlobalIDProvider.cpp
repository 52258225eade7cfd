// TGlobalIDProvider: the fixed providers, the answer by schema number and the registration of the value lists.
#include "VAQPXData/Ids/GlobalIDProvider.h"

#include "Platform/Exception.h"
#include "VAQData/Identifiers/IDScheme.h"
#include "VAQData/Identifiers/ItemRegisterIntf.h"
#include "VAQPXData/Base/IDSchemes.h"

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

constexpr int32_t FixedOrder = -1;
constexpr int32_t SecondOrder = -2;
// The rows (0-based) whose providers order after the others: the second mixer id and the device's
// default TFT container.
constexpr size_t SecondMixerRow = 11;
constexpr size_t DefaultContainerRow = 32;
constexpr uint32_t TalkMemberSchema = 25;
constexpr uint32_t TalkMemberAlias = 15;

IBlockObject* ParentOf(IPXProject* Project) {
    IPXObject* Object = Project != nullptr ? Project->AsPXO() : nullptr;
    return Object != nullptr ? Object->AsBlockObject() : nullptr;
}

} // namespace

TGlobalIDProvider::TGlobalIDProvider(IPXProject* Project) : TIDProviderCollection(ParentOf(Project), 0) {
    IItemRegister* Register = Project != nullptr ? Project->AsIR() : nullptr;
    const auto Rows = GetFixedRows();
    FFixed.reserve(Rows.size());
    for (const TFixedRow& Row : Rows) {
        const TObjectIDSchema* Schema = FindNamedIDScheme(Row.SchemaName, static_cast<int32_t>(Row.SchemaNumber));
        if (Schema == nullptr)
            throw Platform::Exception(UnicodeString(u"TGlobalIDProvider: no id scheme ") + Row.SchemaName);
        const uint32_t ID = Row.ID == UseDefaultID ? Schema->DefaultID : Row.ID;
        FFixed.push_back(std::make_unique<TItemIDProvider>(ID, Register, Schema));
    }
    for (size_t Index = 0; Index < FFixed.size(); ++Index)
        FFixed[Index]->SetSortKey(Index == SecondMixerRow || Index == DefaultContainerRow ? SecondOrder : FixedOrder);
    HWInfoUpdate(0, 0);
}

TGlobalIDProvider::~TGlobalIDProvider() {
    while (!FFixed.empty())
        FFixed.pop_back();
}

IItemIDProvider* TGlobalIDProvider::GetGlobalProvider(uint32_t SchemaNumber) {
    if (SchemaNumber == TalkMemberAlias)
        SchemaNumber = TalkMemberSchema;
    const auto Rows = GetFixedRows();
    for (size_t Index = 0; Index < Rows.size(); ++Index)
        if (Rows[Index].Answers && Rows[Index].SchemaNumber == SchemaNumber)
            return FFixed[Index].get();
    return FFixed.front().get();
}

bool TGlobalIDProvider::BeforeHWInfoUpdate(int32_t, int32_t) {
    RegisterValueLists();
    return true;
}

void TGlobalIDProvider::RegisterValueLists() {
    for (const TValueListRow& Row : GetValueListRows())
        LoadProviders(Row.ListName, Row.TypeName, nullptr);
    IPXProject* Project = GetProject();
    IItemRegister* Register = Project != nullptr ? Project->AsIR() : nullptr;
    if (Register == nullptr)
        return;
    const unsigned PreviewID = 255;
    if (IItemIDProvider* Preview = Register->FindProviderIDByType(u"PX5_TFT_VIEWGROUP_PREVIEW", &PreviewID))
        Preview->SetSortKey(FixedOrder);
}

} // namespace Pxd_ns
