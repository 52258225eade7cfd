// TSwitchInsert: construction with its properties, the stream, the copy and its ids.
#include "VAQPXData/Audio/SwitchInsert.h"

#include "VAQData/Core/BlockFilterIntf.h"
#include "VAQData/Properties/VAQPropertyDecl.h"
#include "VAQPXData/Audio/AudioObjectIDs.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Base/PXValuesBlock.h"
#include "VAQPXData/Ids/AudioID.h"
#include "VAQPXData/Ids/AudioIDProvider.h"
#include "VAQPXData/Ids/AudioIDProviders.h"

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

constexpr uint32_t SwitchInsertOwnerKind = 18;

} // namespace

TAudioIDCreationInfo TSwitchInsert::CreationInfo() {
    return TAudioIDCreationInfo(SwitchInsertOwnerKind, 1, 2, false);
}

TSwitchInsert::TSwitchInsert(IBlockObject* Parent)
    : TPXXMLObject(Parent, 0, u"TSwitchInsert", false, 0),
      TSignalProvidingObject(this, nullptr, 0),
      FInsertLabel(this, LabelMaxLength, UnicodeString(), vsfIsObjectLabel, nullptr),
      FSource(std::make_unique<TAudioID>(this, AudioObjectIDRegisterOf(*this), u"Source")) {
    SetClassInfo(FindPXClassID("TSwitchInsert"));
    SetElemName(u"SWINSERT");
    MakeAudioObjectItemID(FItemID, *this, u"Switchable Inserts");
    TVAQPropertyInfoTypesEx Props[] = {
        PropObject(u"Label", &FInsertLabel),
        PropObject(u"Source", FSource.get()),
        PropHeld(u"SelectorID", AudioObjectTypeOf(*this, u"PX5_SELECTORS_ALL", *ttypUInt32)),
    };
    AddProperties(Props, std::size(Props), FixedPropGroup);
}

TSwitchInsert::~TSwitchInsert() {
    if (FItemID)
        FItemID->Withdraw();
    FItemID.reset();
}

IVAQClass* TSwitchInsert::Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
    auto* Made = new TSwitchInsert(Parent);
    ClassInfo = Made->GetClassInfo();
    return static_cast<TPXObject*>(Made);
}

int16_t TSwitchInsert::DoIOObject(TBlockFilter* Filter) {
    StreamValuesBlock(Filter, [this](TBlockFilter* Values) {
        for (const char16_t* Name : {u"Label", u"Source", u"SelectorID"})
            StreamAudioObjectProperty(*this, Values, Name);
    });
    if ((Filter->GetFlags() & bffValuesOnly) != 0 || Filter->GetResult() >= bfrFirstError)
        return Filter->GetResult();
    IBlockObject* Child = GetProviderList();
    Filter->DoIONamedBO(u"&APIDs", Child, static_cast<int32_t>(ProvidersID));
    return Filter->GetResult();
}

int32_t TSwitchInsert::CopyPropertiesFrom(IVAQEditObject* Source) {
    auto* Other = Source != nullptr ? dynamic_cast<TSwitchInsert*>(Source) : nullptr;
    if (Other == nullptr || Other == this)
        return 0;
    FInsertLabel.AssignFrom(&Other->FInsertLabel);
    FSource->AssignValue(*Other->FSource);
    WritePropValue(u"SelectorID", Other->ReadPropValue(u"SelectorID", false));
    return 1;
}

void TSwitchInsert::AssignIDs() {
    AssignAudioObjectItemID(FItemID ? &*FItemID : nullptr, *this);
    TAudioIDCreationInfo Info = CreationInfo();
    GetProviderList()->CreateProviders(&Info, 1, GetDevice());
}

void TSwitchInsert::ReleaseIDs() {
    GetProviderList()->ClearAll();
    ReleaseAudioObjectItemID(FItemID ? &*FItemID : nullptr);
}

IItemIDProvider* TSwitchInsert::GetItemIDProvider() {
    return FItemID ? &*FItemID : nullptr;
}

} // namespace Pxd_ns
