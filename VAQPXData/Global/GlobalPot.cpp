// Global pots: the source pot, the own pot provider in the project's global-pot block, the stream and the encoder
// answers.
#include "VAQPXData/Global/GlobalPot.h"

#include "VAQData/Core/BlockFilterIntf.h"
#include "VAQData/Properties/VAQProperty.h"
#include "VAQData/Properties/VAQPropertyDecl.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Base/PXValuesBlock.h"
#include "VAQPXData/Global/GlobalNumbers.h"
#include "VAQPXData/Ids/PotID.h"
#include "VAQPXData/Ids/PotProviderID.h"
#include "VAQPXData/Intf/GlobalIntf.h"

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

constexpr uint8_t GlobalPotKind = 5;
constexpr uint32_t GlobalPotIDRegister = 3;
// The filter flag under which a written "SourcePot" is not refreshed first.
constexpr uint32_t GlobalPotNoRefreshFlag = 0x400;

TValueRegister* GlobalPotRegisterOf(TPXObject& Object) {
    return ProjectValueRegister(Object.GetProject(), GlobalPotIDRegister);
}

} // namespace

// ---- base

TGlobalPotBase::TGlobalPotBase(IBlockObject* Parent) : TPXXMLObject(Parent, 0, u"TGlobalPotentiometer", false, 0) {
    SetClassInfo(FindPXClassID("TGlobalPotBase"));
    FSource = std::make_unique<TPotID>(this, GlobalPotRegisterOf(*this));
    TVAQPropertyInfoTypesEx Props[] = {
        PropObject(u"Label", &GetOwnLabel()),
        PropObject(u"SourcePot", FSource.get()),
    };
    AddProperties(Props, std::size(Props), FixedPropGroup);
}

TGlobalPotBase::~TGlobalPotBase() = default;

IVAQClass* TGlobalPotBase::Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
    auto* Made = new TGlobalPotBase(Parent);
    ClassInfo = Made->GetClassInfo();
    return static_cast<TPXObject*>(Made);
}

// ---- the list's element

TGlobalPot::TGlobalPot(IBlockObject* Parent) : TGlobalPotBase(Parent) {
    SetClassInfo(FindPXClassID("TGlobalPot"));
    uint16_t* Base = &FNoBase;
    if (IGlobalData* Global = FindGlobalData(Parent))
        if (auto* Block = dynamic_cast<TPotProviderID*>(Global->GetGlobalPotProvider()))
            Base = Block->GetBaseStorage();
    FProvider = std::make_unique<TPotProviderID>(this, GlobalPotKind, Base, TPotProviderID::Unplaced);
    TVAQPropertyInfoTypesEx Props[] = {
        PropFunc<&TGlobalPot::GetProviderValue>(u"PotProviderID", this, ttypUInt16),
    };
    AddProperties(Props, std::size(Props), FixedPropGroup);
}

TGlobalPot::~TGlobalPot() {
    FProvider.reset();
}

IVAQClass* TGlobalPot::Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
    auto* Made = new TGlobalPot(Parent);
    ClassInfo = Made->GetClassInfo();
    return static_cast<TPXObject*>(Made);
}

bool TGlobalPot::GetProviderValue(TVAQPropertyData& Value) {
    Value = TVAQPropertyData(static_cast<uint32_t>(FProvider->GetPotAddr()));
    return true;
}

IPotProviderID* TGlobalPot::GetEncoderPotProvider() {
    return FProvider.get();
}

int32_t TGlobalPot::GetEncoderKind() {
    return FProvider->GetKind();
}

IPotProviderID* TGlobalPot::GetPotProvider(uint32_t, uint32_t) {
    return FProvider.get();
}

void TGlobalPot::RefreshSourcePot() {
    TVAQPropertyRef Ref = FindProperty(u"SourcePot", false);
    if (!Ref.IsValid())
        return;
    TVAQPropertyData Value;
    if (Ref.Get()->GetValue(Value))
        Ref.Get()->SetValue(Value);
}

void TGlobalPot::PlaceProvider(uint32_t Number) {
    FProvider->SetOffset(IsGlobalNumber(Number, MaxGlobalPotNumber) ? static_cast<uint16_t>(Number - 1)
                                                                    : TPotProviderID::Unplaced);
}

int16_t TGlobalPot::DoIOObject(TBlockFilter* Filter) {
    const bool Reading = Filter->GetState() == bfsReading;
    if (!Reading && (Filter->GetFlags() & GlobalPotNoRefreshFlag) == 0)
        RefreshSourcePot();
    const int16_t Result = StreamValuesBlock(Filter, [this](TBlockFilter* Sub) {
        Sub->DoIO(u"ObjectLabel", GetOwnLabel(), nullptr);
        uint16_t Dummy = 0;
        Sub->DoIO(u"Dummy", Dummy);
        TVAQPropertyRef Ref = FindProperty(u"SourcePot", false);
        if (IPropertyIOFilter* PropertyIO = Sub->GetPropertyIO(); Ref.IsValid() && PropertyIO != nullptr)
            PropertyIO->DoIOProperty(Ref.Get());
    });
    if (Reading) {
        RefreshSourcePot();
        PlaceProvider(GetID());
    }
    return Result;
}

void TGlobalPot::AfterReadHook(TBlockFilter* Filter) {
    TGlobalPotBase::AfterReadHook(Filter);
    if (!IsGlobalNumber(GetID(), MaxGlobalPotNumber))
        ReportGlobalNumberOutOfRange(this, u"Global Pot", GetID(), MaxGlobalPotNumber);
}

void TGlobalPot::Clear() {
    FProvider->RemoveFromPotIDs();
}

void TGlobalPot::OnIDChanged(uint32_t OldID, uint32_t NewID) {
    TGlobalPotBase::OnIDChanged(OldID, NewID);
    if (FProvider)
        PlaceProvider(NewID);
}

} // namespace Pxd_ns
