// TLogicFct: construction, stream, copies and the sources of a logic function.
#include "VAQPXData/Logic/LogicFct.h"

#include "VAQData/Core/BlockFilterIntf.h"
#include "VAQData/Properties/VAQPropertyDecl.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Base/PXValuesBlock.h"
#include "VAQPXData/Ids/LogicProviderID.h"

#include <vector>

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

// The project's register of logic ids.
constexpr uint32_t LogicFctIDRegister = 1;

TValueRegister* LogicFctRegisterOf(TPXObject& Object) {
    return ProjectValueRegister(Object.GetProject(), LogicFctIDRegister);
}

} // namespace

TLogicFct::TLogicFct(IBlockObject* Parent)
    : TPXObject(Parent, 0, false, 2),
      FSources(new TBVIVector<TLogicID>(this, LogicFctRegisterOf(*this), SourcesChildID, u"LogicSrcID", 0)),
      FProvider(std::make_unique<TLogicProviderID>(this, LogicFctKind, 1, 1, nullptr)) {
    SetClassInfo(FindPXClassID("TLogicFct"));
    SetElemName(u"LF");
    TVAQPropertyInfoTypesEx Props[] = {
        PropObject(u"Label", &GetOwnLabel()),
        PropObject(u"ProviderID", FProvider.get(), tacc(1, 0)),
        PropHeld(u"InterlockBus", ttyp(dtkUInt8, uint8_t{0}, uint8_t{0}, uint8_t{255})),
        PropBits<6, 1>(u"InterlockOn", FFlags, ttyp(dtkUInt8, uint8_t{0}, uint8_t{0}, uint8_t{255})),
        PropBits<7, 1>(u"And", FFlags, ttyp(dtkUInt8, uint8_t{0}, uint8_t{0}, uint8_t{255})),
    };
    AddProperties(Props);
    SetPropValue(u"InterlockBus", uint8_t{1});
}

TLogicFct::~TLogicFct() {
    FProvider.reset();
    delete FSources;
}

IVAQClass* TLogicFct::Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
    auto* Made = new TLogicFct(Parent);
    ClassInfo = Made->GetClassInfo();
    return static_cast<TPXObject*>(Made);
}

ILogicProviderID* TLogicFct::GetLogicProvider(uint32_t, uint32_t) {
    return FProvider.get();
}

int16_t TLogicFct::DoIOObject(TBlockFilter* Filter) {
    StreamValuesBlock(Filter, [this](TBlockFilter* Sub) {
        if (Sub->GetPropertyIO() != nullptr)
            Sub->DoIOPropertyManager(this);
    });
    if ((Filter->GetFlags() & bffValuesOnly) == 0 && Filter->GetResult() < bfrFirstError) {
        IBlockObject* Child = FSources;
        Filter->DoIONamedBO(u"&LogicSrcIDs", Child, static_cast<int32_t>(SourcesChildID));
    }
    std::vector<TLogicID*> IDs;
    const uint32_t Count = FSources->Size();
    IDs.reserve(Count);
    for (uint32_t Index = 0; Index < Count; ++Index)
        IDs.push_back(&(*FSources)[Index]);
    TLogicID::NameLogicIDs(IDs, SourceName, {});
    return Filter->GetResult();
}

bool TLogicFct::SetSource(uint32_t Index, uint32_t Address) {
    if (Index >= FSources->Size())
        return false;
    TLogicID Source(Address, 0);
    return (*FSources)[Index].AssignFrom(&Source);
}

int32_t TLogicFct::CopyPropertiesFrom(IVAQEditObject* Source) {
    auto* Other = Source != nullptr ? dynamic_cast<TLogicFct*>(Source) : nullptr;
    if (Other == nullptr || Other == this)
        return 0;
    FSources->Assign(Other->FSources);
    FFlags = Other->FFlags;
    SetPropValue(u"InterlockBus", Other->GetPropValue<uint8_t>(u"InterlockBus"));
    GetOwnLabel().SetText(Other->GetOwnLabel().GetText());
    UpdateProperties();
    return 1;
}

void TLogicFct::ClearProvidedReferences() {
    FProvider->ClearReferences();
}

} // namespace Pxd_ns
