// TCloneDeviceConfig and TCloneConfigHelper: properties, stream, renaming and the reset on a new draft.
#include "VAQPXData/Devices/CloneDeviceConfig.h"

#include "VAQData/Core/BBaseContainer.h"
#include "VAQData/Core/BlockContainerIntf.h"
#include "VAQData/Core/VAQClassBroker.h"
#include "VAQData/Properties/VAQPropertyDecl.h"
#include "VAQPXData/Devices/BaseDevice.h"
#include "VAQPXData/Intf/PXProjectIntf.h"

#include <algorithm>

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

constexpr TVAQClassID ClassID_TCloneDeviceConfig{
    0x5C1A0E3D, 0x7B42, 0x4E19, {0x9F, 0x21, 0x3A, 0x6D, 0x0C, 0x58, 0xB1, 0x74}};
constexpr TVAQClassID ClassID_TCloneConfigHelper{
    0x5C1A0E3E, 0x7B42, 0x4E19, {0x9F, 0x21, 0x3A, 0x6D, 0x0C, 0x58, 0xB1, 0x75}};

// "Draft" as a reference to a console of the project, or a plain word while the type is not registered.
TVAQPropertyInfoTypesEx CloneDraftProperty(TPXObject* Owner, TPropPart<tacc> Access) {
    if (GetClassBroker()->FindClassByName(UnicodeString(u"PX5_DEVICES_DRAFT")) != nullptr)
        return PropHeld(u"Draft",
                        ttyp(UnicodeString(u"PX5_DEVICES_DRAFT"), Owner, static_cast<IVAQPropertyManager*>(Owner)),
                        Access);
    return PropHeld(u"Draft", ttypUInt32, Access);
}

} // namespace

// ---- clone settings

TCloneDeviceConfig::TCloneDeviceConfig(IBlockObject* Parent, uint32_t ID)
    : TPXXMLObject(Parent, ID, u"CloneDevConfig", false, 0) {
    FConfigStream = new TBlockStream(this, ConfigStreamID, 0);
    SetClassInfo(&ClassID_TCloneDeviceConfig);
    TVAQPropertyInfoTypesEx Props[] = {
        CloneDraftProperty(
            this, tacc(tamDirect, tamDirect, TVAQPropEvent(), PropEvent<&TCloneDeviceConfig::OnDraftChanged>(this))),
        PropMember(u"DraftChangeTime", FDraftChangeTime, ttypUInt32),
    };
    AddProperties(Props);
}

TCloneDeviceConfig::~TCloneDeviceConfig() {
    delete FConfigStream;
    FConfigStream = nullptr;
}

IBlockObject* TCloneDeviceConfig::GetConfigStream() {
    return FConfigStream;
}

Platform::TStream* TCloneDeviceConfig::GetConfigData() {
    return FConfigStream->GetStream();
}

int16_t TCloneDeviceConfig::DoIOObject(TBlockFilter* Filter) {
    TBlockFilter* Values = Filter;
    AttachIOJob(Values, u"Values", 1, 0, static_cast<uint16_t>(-1), false);
    if (Values != nullptr)
        if (IPropertyIOFilter* PropertyIO = Values->GetPropertyIO())
            for (const char16_t* Name : {u"Draft", u"DraftChangeTime"}) {
                TVAQPropertyRef Ref = FindProperty(Name, false);
                if (Ref.IsValid())
                    PropertyIO->DoIOProperty(Ref.Get());
            }
    FinishIOJob(Values);
    if ((Filter->GetFlags() & bffValuesOnly) != 0 || Filter->GetResult() >= bfrFirstError)
        return Filter->GetResult();
    IBlockObject* Stream = FConfigStream;
    Filter->DoIONamedBO(u"ConfigStream", Stream, 0);
    // What was read was produced in another session.
    if (Filter->GetState() == bfsReading)
        FDraftChangeCount = 0;
    return Filter->GetResult();
}

bool TCloneDeviceConfig::SetLabel(const UnicodeString& Text) {
    IBaseDevice* Device = GetDevice();
    auto* Owner = Device != nullptr ? dynamic_cast<IVAQPropertyManager*>(Device) : nullptr;
    return Owner != nullptr && Owner->SetPropValue(u"Name", Text) == prTaken;
}

void TCloneDeviceConfig::OnDraftChanged(IVAQProperty*, const TVAQPropertyData&, const TVAQPropertyData&,
                                        int32_t Event) {
    if (Event != tevAfterChange)
        return;
    SetPropValue(u"DraftChangeTime", uint32_t{0});
    FDraftChangeCount = 0;
    FConfigStream->GetStream()->SetSize(0);
}

TBaseDevice* TCloneDeviceConfig::GetDraftDevice() {
    IPXObject* Referenced = GetReferencedObject(u"Draft");
    auto* Draft = Referenced != nullptr ? dynamic_cast<TBaseDevice*>(Referenced) : nullptr;
    // Only a console is a draft: a clone (or this clone itself) named in a file counts as none.
    if (Draft == nullptr || Draft->GetDeviceKind() != 7 || Draft->GetProject() != GetProject())
        return nullptr;
    return Draft;
}

// ---- helper of the dialog that adds clones

TCloneConfigHelper::TCloneConfigHelper(IBlockObject* Parent) : TPXXMLObject(Parent, 0, u"CloneDevHelper", false, 0) {
    SetClassInfo(&ClassID_TCloneConfigHelper);
    const int32_t Limit = GetConst(u"MAX_PROJECT_DEVS", nullptr, 0, 0);
    IPXProject* Project = GetProject();
    IBOBaseVector* All = Project != nullptr ? Project->GetAllDeviceList() : nullptr;
    const int64_t Devices = All != nullptr ? All->Size() : 0;
    // Without room for one more device no clone can be added: the range shrinks to 0..0.
    FMaximum = Limit > Devices ? static_cast<uint32_t>(Limit - Devices) : 0;
    FNumber = FMaximum > 0 ? 1 : 0;
    const uint32_t Minimum = std::min<uint32_t>(1, FMaximum);
    TVAQPropertyInfoTypesEx Props[] = {
        PropMember(u"NumberOfDevices", FNumber, ttyp(dtkUInt32, FNumber, Minimum, FMaximum)),
        CloneDraftProperty(this, taccReadWrite),
    };
    AddProperties(Props);
}

} // namespace Pxd_ns
