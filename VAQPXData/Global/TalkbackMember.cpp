// Talkback members: properties, stream, member number and the ids in the matrix device; joining and leaving the
// matrix.
#include "VAQPXData/Global/TalkbackMember.h"

#include "VAQData/Core/BlockFilterIntf.h"
#include "VAQData/Core/CastMemo.h"
#include "VAQData/Core/VAQClassBroker.h"
#include "VAQData/Properties/VAQProperty.h"
#include "VAQData/Properties/VAQPropertyDecl.h"
#include "VAQData/Values/BVarString.h"
#include "VAQPXData/Base/IDSchemes.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Base/PXValuesBlock.h"
#include "VAQPXData/Base/ValuePresentations.h"
#include "VAQPXData/Global/GlobalLogic.h"
#include "VAQPXData/Global/TalkbackMatrix.h"
#include "VAQPXData/Ids/AudioID.h"
#include "VAQPXData/Ids/AudioIDProvider.h"
#include "VAQPXData/Ids/AudioIDProviders.h"
#include "VAQPXData/Ids/LogicProviderID.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/PXProjectIntf.h"

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

constexpr uint32_t MemberLogicRegister = 1;
constexpr uint32_t MemberAudioRegister = 2;
constexpr uint32_t MemberLogicFlags = 2;
constexpr uint32_t MemberAudioFlags = 255;

// A named id type with its register, text and flags; a plain number while the type is not registered.
ttyp MemberIDType(TPXObject& Owner, const char16_t* TypeName, uint32_t Register, const char16_t* Text, uint32_t Flags) {
    if (GetClassBroker()->FindClassByName(UnicodeString(TypeName)) == nullptr)
        return ttyp(*ttypUInt32);
    void* Values = ProjectValueRegister(Owner.GetProject(), Register);
    return ttyp(UnicodeString(TypeName), &Owner,
                TVAQVarParam(TVAQPropertyData(Values), TVAQPropertyData(UnicodeString(Text)), TVAQPropertyData(Flags)));
}

const TObjectIDSchema* MemberSchema() {
    static const UnicodeString TypeName(u"PX5_TALKMEMBER");
    if (const TBaseVAQDataTypeDef* Def = GetClassBroker()->FindClassByName(TypeName))
        if (const auto* ItemDef = MemoCast<const IVAQItemIDDef>(Def); ItemDef != nullptr && ItemDef->GetSchema())
            return ItemDef->GetSchema();
    return FindNamedIDScheme(u"Talk Member");
}

void StreamMemberProperty(TPXObject& Object, TBlockFilter* Filter, std::u16string_view Name) {
    TVAQPropertyRef Ref = Object.FindProperty(Name, false);
    IPropertyIOFilter* PropertyIO = Filter->GetPropertyIO();
    if (Ref.IsValid() && PropertyIO != nullptr)
        PropertyIO->DoIOProperty(Ref.Get());
}

} // namespace

TTalkbackMember::TTalkbackMember(IBlockObject* Parent) : TPXObject(Parent, 0, false, 0) {
    if (const TVAQClassID* ID = FindPXClassID("TTalkbackMember"))
        SetClassInfo(ID);
    SetElemName(u"TBMEMBER");
    if (const TObjectIDSchema* Schema = MemberSchema()) {
        IPXProject* Project = GetProject();
        FMemberID.emplace(this, nullptr, Project != nullptr ? Project->AsIR() : nullptr, Schema,
                          CachedCast<IIDSpace>(Parent), true);
    }
    // The addresses come with the matrix device (UpdateMemberIDs).
    FDest = std::make_unique<TLogicProviderID>(this, DestKind, 0, 1, nullptr);
    FDest->SetCount(1, false, false);
    FSource = std::make_unique<TLogicProviderID>(this, SourceKind, 0, 1, nullptr);
    FSource->SetCount(1, false, false);
    FProviders = new TAudioIDProviders(this, ProvidersID, nullptr, 0);
    TVAQPropertyInfoTypesEx Props[] = {
        PropObject(u"Label", &GetOwnLabel()),
        PropHeld(u"Source", MemberIDType(*this, u"PX5_AUDIOID", MemberAudioRegister, u"Source", MemberAudioFlags),
                 taccReadWrite, PresAudioID()),
        PropHeld(u"RedLightLogic",
                 MemberIDType(*this, u"PX5_LOGICID", MemberLogicRegister, u"Red Light Logic", MemberLogicFlags),
                 taccReadWrite, PresLogicID()),
        PropObject(u"DestLogicProviderID", FDest.get(), tacc(tamDirect, tamNone)),
        PropObject(u"SrcLogicProviderID", FSource.get(), tacc(tamDirect, tamNone)),
    };
    AddProperties(Props, std::size(Props), FixedPropGroup);
}

TTalkbackMember::~TTalkbackMember() {
    delete FProviders;
    FProviders = nullptr;
    FSource.reset();
    FDest.reset();
    if (FMemberID)
        FMemberID->Withdraw();
    FMemberID.reset();
}

IVAQClass* TTalkbackMember::Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
    auto* Made = new TTalkbackMember(Parent);
    ClassInfo = Made->GetClassInfo();
    return static_cast<TPXObject*>(Made);
}

int16_t TTalkbackMember::DoIOObject(TBlockFilter* Filter) {
    const bool Reading = Filter->GetState() == bfsReading;
    StreamValuesBlock(Filter, [this, Reading](TBlockFilter* Sub) {
        StreamMemberProperty(*this, Sub, u"Source");
        if (Reading && ReadsOldLabel(Sub)) {
            TBVarString<OldLabelLength> First;
            TBVarString<OldLabelLength> Second;
            Sub->DoIO(u"OldLabel1", First, nullptr);
            Sub->DoIO(u"OldLabel2", Second, nullptr);
            GetOwnLabel().SetText(First.GetText());
        } else {
            Sub->DoIO(u"ObjectLabel", GetOwnLabel(), nullptr);
        }
        StreamMemberProperty(*this, Sub, u"DestLogicProviderID");
        StreamMemberProperty(*this, Sub, u"SrcLogicProviderID");
        StreamMemberProperty(*this, Sub, u"RedLightLogic");
    });
    if ((Filter->GetFlags() & bffValuesOnly) == 0 && Filter->GetResult() < bfrFirstError) {
        // A member without providers reads as one that has none.
        if (Reading)
            Filter->AllowBlockEnd();
        IBlockObject* Child = FProviders;
        Filter->DoIONamedBO(u"&APIDs", Child, static_cast<int32_t>(ProvidersID));
    }
    return Filter->GetResult();
}

TTalkbackMatrix* TTalkbackMember::GetMatrixObject() {
    IBlockObject* List = GetParent();
    IBlockObject* Matrix = List != nullptr ? List->GetParent() : nullptr;
    return Matrix != nullptr ? dynamic_cast<TTalkbackMatrix*>(Matrix) : nullptr;
}

IBaseDevice* TTalkbackMember::GetMatrixDevice() {
    TTalkbackMatrix* Matrix = GetMatrixObject();
    return Matrix != nullptr ? Matrix->GetMatrixDevice() : nullptr;
}

IBaseDevice* TTalkbackMember::GetDevice() {
    return GetMatrixDevice();
}

bool TTalkbackMember::SetID(uint32_t ID, int Mode) {
    const uint32_t Old = GetID();
    const bool Changed = TPXObject::SetID(ID, Mode);
    if (FMemberID && GetID() != Old)
        FMemberID->OwnerIDChanged(GetID());
    return Changed;
}

void TTalkbackMember::AttachToMatrix() {
    TTalkbackMatrix* Matrix = GetMatrixObject();
    if (Matrix == nullptr)
        return;
    const int32_t Index = Matrix->GetMemberList().GetIndexOf(this);
    if (Index >= 0)
        Matrix->InsertMemberEntries(static_cast<uint32_t>(Index));
    // The lowest free number; the numbers of the other members stay as keys and mixers know them.
    SetID(Matrix->GetMemberList().GetLowestUniqueID(1), 0);
    if (FMemberID)
        FMemberID->Register();
    UpdateMemberIDs(true, GetMatrixDevice());
}

void TTalkbackMember::Clear() {
    DetachFromMatrix();
    TPXObject::Clear();
}

void TTalkbackMember::DetachFromMatrix() {
    TTalkbackMatrix* Matrix = GetMatrixObject();
    if (FDetached || Matrix == nullptr)
        return;
    FDetached = true;
    const uint32_t Number = GetNumber();
    // Mixers that name a higher number keep it: numbers are never recalculated, so they still name the same member.
    Matrix->ClearMixersNaming(Number);
    const int32_t Index = Matrix->GetMemberList().GetIndexOf(this);
    if (Index >= 0)
        Matrix->RemoveMemberEntries(static_cast<uint32_t>(Index));
    FProviders->ClearAll();
    FDest->NotifyReferences();
    FSource->NotifyReferences();
    Matrix->ClearKeysNaming(Number);
    // The number is given up without renumbering the others (their keys and mixers keep naming them).
    if (FMemberID)
        FMemberID->Unregister();
}

void TTalkbackMember::UpdateMemberIDs(bool Renew, IBaseDevice* Device) {
    auto* Provider = Device != nullptr ? dynamic_cast<IAllocProvider*>(Device) : nullptr;
    if (Device == nullptr || Provider == nullptr) {
        FProviders->ClearAll();
        FDest->ChangeAllocProvider(nullptr);
        FSource->ChangeAllocProvider(nullptr);
        return;
    }
    if (Renew) {
        FProviders->ClearAll();
        TAudioIDCreationInfo Info(AudioKind, 0, 1, false);
        FProviders->CreateProviders(&Info, 1, Device);
        FDest->ChangeAllocProvider(Provider);
        FSource->ChangeAllocProvider(Provider);
        return;
    }
    if (TAudioIDProvider* Audio = FProviders->GetProviderAt(0); Audio != nullptr && Audio->GetDevice() != Device)
        Audio->SetOwnerDevice(Device, false);
    FDest->Reregister();
    FSource->Reregister();
}

uint32_t TTalkbackMember::GetSourceValue() {
    TVAQPropertyRef Ref = FindProperty(u"Source", false);
    TVAQPropertyData Value;
    if (!Ref.IsValid() || !Ref.Get()->GetValue(Value))
        return 0;
    if (auto* Class = Value.AsObject())
        if (auto* ID = dynamic_cast<TAudioID*>(Class))
            return ID->GetAudioIDValue();
    return Value.AsUInt32();
}

uint32_t TTalkbackMember::GetAudioIDProviderCount() {
    return FProviders->GetProviderCount();
}

IAudioIDProvider* TTalkbackMember::GetAudioIDProviderAt(uint32_t Index) {
    return FProviders->GetProvider(Index);
}

IAudioIDProviders* TTalkbackMember::GetAudioIDProviders() {
    return FProviders;
}

uint32_t TTalkbackMember::GetLogicProviderCount(uint32_t) {
    return GetMatrixDevice() != nullptr ? 2 : 0;
}

ILogicProviderID* TTalkbackMember::GetLogicProvider(uint32_t Index, uint32_t) {
    if (GetMatrixDevice() == nullptr)
        return nullptr;
    switch (Index) {
    case 0:
        return FDest.get();
    case 1:
        return FSource.get();
    default:
        return nullptr;
    }
}

IItemIDProvider* TTalkbackMember::GetItemIDProvider() {
    return FMemberID ? &*FMemberID : nullptr;
}

} // namespace Pxd_ns
