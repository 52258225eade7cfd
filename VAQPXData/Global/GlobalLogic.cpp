// Global logics: the label and source, the own provider in the project's global-logic block, the stream and the
// acceptance of sources.
#include "VAQPXData/Global/GlobalLogic.h"

#include "VAQData/Core/BlockFilterIntf.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQData/Filters/StreamHeader.h"
#include "VAQData/Properties/VAQPropertyDecl.h"
#include "VAQData/Values/BVarString.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Global/GlobalNumbers.h"
#include "VAQPXData/Ids/LogicID.h"
#include "VAQPXData/Ids/LogicProviderID.h"
#include "VAQPXData/Intf/DeviceIntf.h"

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

constexpr uint8_t GlobalLogicKind = 24;
constexpr uint32_t GlobalLogicSourceFlag = 8;
constexpr uint32_t GlobalLogicIDRegister = 1;

void StreamGlobalLogicProperty(TPXObject& Object, TBlockFilter* Filter, std::u16string_view Name) {
    TVAQPropertyRef Ref = Object.FindProperty(Name, false);
    IPropertyIOFilter* PropertyIO = Filter->GetPropertyIO();
    if (Ref.IsValid() && PropertyIO != nullptr)
        PropertyIO->DoIOProperty(Ref.Get());
}

TValueRegister* GlobalLogicRegisterOf(TPXObject& Object) {
    return ProjectValueRegister(Object.GetProject(), GlobalLogicIDRegister);
}

} // namespace

bool ReadsOldLabel(TBlockFilter* Filter) {
    const TBlockFilterVersion* Version = Filter->GetVersion();
    return Filter->GetState() == bfsReading && Version != nullptr && Version->FileVersionRead.GetValue() != 0 &&
           Filter->IsFileVersionLess(GlobalOldLabelVersion);
}

// ---- base

TGlobalLogicBase::TGlobalLogicBase(IBlockObject* Parent) : TPXObject(Parent, 0, true, 0) {
    SetClassInfo(FindPXClassID("TGlobalLogicBase"));
    FSource = std::make_unique<TLogicID>(this, GlobalLogicRegisterOf(*this), u"Source");
    FSource->SetFlags(GlobalLogicSourceFlag);
    TVAQPropertyInfoTypesEx Props[] = {
        PropObject(u"Label", &GetOwnLabel()),
        PropObject(u"Source", FSource.get()),
    };
    AddProperties(Props, std::size(Props), FixedPropGroup);
}

TGlobalLogicBase::~TGlobalLogicBase() = default;

IVAQClass* TGlobalLogicBase::Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
    auto* Made = new TGlobalLogicBase(Parent);
    ClassInfo = Made->GetClassInfo();
    return static_cast<TPXObject*>(Made);
}

int16_t TGlobalLogicBase::DoIOObject(TBlockFilter* Filter) {
    return Filter->GetResult();
}

bool TGlobalLogicBase::CanReference(ILogicID*, ILogicID* Candidate) {
    if (Candidate == nullptr)
        return false;
    if (Candidate->GetKind() == GlobalLogicKind)
        return false;
    IBaseDevice* Device = Candidate->GetDevice();
    if (Device == nullptr)
        return true;
    const uint16_t Address = Candidate->GetAddress();
    const uint16_t FirstPulse = Device->GetSystemLogicAddress(0);
    const uint16_t LastPulse = Device->GetSystemLogicAddress(2);
    if (FirstPulse != 0 && Address >= FirstPulse && Address <= LastPulse)
        return false;
    auto* DeviceObject = dynamic_cast<IPXObject*>(Device);
    const int32_t Limit = DeviceObject != nullptr ? DeviceObject->GetConst(GlobalLogicLimitKey, nullptr, 0, 0) : 0;
    return Limit >= 0 && static_cast<uint32_t>(Limit) >= GetID();
}

// ---- the list's element

TGlobalLogic::TGlobalLogic(IBlockObject* Parent) : TGlobalLogicBase(Parent) {
    SetClassInfo(FindPXClassID("TGlobalLogic"));
    uint16_t* Base = &FNoBase;
    if (IGlobalData* Global = FindGlobalData(Parent))
        if (ILogicProviderID* Block = Global->GetGlobalLogicProvider(); Block != nullptr && Block->GetBaseStorage())
            Base = Block->GetBaseStorage();
    FProvider = std::make_unique<TLogicProviderID>(this, GlobalLogicKind, Base, TLogicProviderID::Unplaced);
    TVAQPropertyInfoTypesEx Props[] = {
        PropObject(u"LogicProvider", FProvider.get()),
    };
    AddProperties(Props, std::size(Props), FixedPropGroup);
    // Any number given later is a change of the ID, which places the provider.
    SetID(TLogicProviderID::Unplaced, 0);
}

TGlobalLogic::~TGlobalLogic() {
    FProvider.reset();
}

IVAQClass* TGlobalLogic::Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
    auto* Made = new TGlobalLogic(Parent);
    ClassInfo = Made->GetClassInfo();
    return static_cast<TPXObject*>(Made);
}

ILogicProviderID* TGlobalLogic::GetLogicProvider(uint32_t, uint32_t) {
    return FProvider.get();
}

void TGlobalLogic::PlaceProvider(uint32_t Number) {
    const uint16_t Old = FProvider->GetLogicOffset();
    const uint16_t Offset =
        IsGlobalNumber(Number, MaxGlobalLogicNumber) ? static_cast<uint16_t>(Number - 1) : TLogicProviderID::Unplaced;
    // An unplaced provider named no address: there is nothing to clear.
    FProvider->SetOffset(Offset, Old != TLogicProviderID::Unplaced);
}

int16_t TGlobalLogic::DoIOObject(TBlockFilter* Filter) {
    const bool Reading = Filter->GetState() == bfsReading;
    if (Reading && ReadsOldLabel(Filter)) {
        TBVarString<16> Old;
        Filter->DoIO(u"OldLabel", Old, nullptr);
        GetOwnLabel().SetText(Old.GetText());
    } else {
        Filter->DoIO(u"ObjectLabel", GetOwnLabel(), nullptr);
    }
    StreamGlobalLogicProperty(*this, Filter, u"LogicProvider");
    Filter->DoIO(u"SourceID", GetSource(), nullptr);
    SetID(GetID(), 0);
    return Filter->GetResult();
}

void TGlobalLogic::AfterReadHook(TBlockFilter* Filter) {
    TGlobalLogicBase::AfterReadHook(Filter);
    if (!IsGlobalNumber(GetID(), MaxGlobalLogicNumber))
        ReportGlobalNumberOutOfRange(this, u"Global Logic GL", GetID(), MaxGlobalLogicNumber);
    PlaceProvider(GetID());
}

bool TGlobalLogic::ListSearchProps(TObjectsList& List) {
    List.FromCommaText(u"Label, Source");
    return true;
}

void TGlobalLogic::Clear() {
    if (FProvider->GetLogicOffset() != TLogicProviderID::Unplaced)
        FProvider->ClearReferences();
}

void TGlobalLogic::OnIDChange(uint32_t OldID, uint32_t* NewID) {
    TGlobalLogicBase::OnIDChange(OldID, NewID);
    if (NewID != nullptr && FProvider)
        PlaceProvider(*NewID);
}

} // namespace Pxd_ns
