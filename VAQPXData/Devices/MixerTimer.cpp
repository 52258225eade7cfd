// TMixerTimer: its properties over the options word and its stream.
#include "VAQPXData/Devices/MixerTimer.h"

#include "VAQData/Core/BlockFilterIntf.h"
#include "VAQData/Core/VAQClassBroker.h"
#include "VAQData/Properties/VAQPropertyDecl.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Base/PXValuesBlock.h"
#include "VAQPXData/Intf/PXProjectIntf.h"

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

constexpr uint32_t MixerTimerLogicIDRegister = 1;

// A logic-id property of a timer: the named type with the project's logic-id register, its name as the
// relation and the options 2; a plain number while the type is not registered.
TVAQPropertyInfoTypesEx MixerTimerLogicIDProp(TPXObject* Owner, const char16_t* Name) {
    if (GetClassBroker()->FindClassByName(UnicodeString(u"PX5_LOGICID")) == nullptr)
        return PropHeld(Name, ttypUInt32);
    IPXProject* Project = Owner->GetProject();
    void* Register = Project != nullptr ? Project->GetValueRegister(MixerTimerLogicIDRegister) : nullptr;
    return PropHeld(Name, ttyp(UnicodeString(u"PX5_LOGICID"), Owner,
                               TVAQVarParam(TVAQPropertyData(Register), TVAQPropertyData(UnicodeString(Name)),
                                            TVAQPropertyData(uint32_t{2}))));
}

ttyp MixerTimerModeType(TPXObject* Owner) {
    if (GetClassBroker()->FindClassByName(UnicodeString(u"PX5_MIXERTIMERMODES")) == nullptr)
        return *ttypUInt32;
    return ttyp(UnicodeString(u"PX5_MIXERTIMERMODES"), Owner, static_cast<IVAQPropertyManager*>(Owner));
}

} // namespace

TMixerTimer::TMixerTimer(IBlockObject* Parent) : TPXXMLObject(Parent, 0, XMLClassKey, false, 0) {
    if (const TVAQClassID* ID = FindPXClassID("TMixerTimer"))
        SetClassInfo(ID);
    TVAQPropertyInfoTypesEx Props[] = {
        MixerTimerLogicIDProp(this, u"Start"),
        MixerTimerLogicIDProp(this, u"Stop"),
        MixerTimerLogicIDProp(this, u"Reset"),
        PropObject(u"Label", &GetOwnLabel()),
        PropMember(u"Options", FOptions, ttypUInt32),
        PropBits<0, 3>(u"TimerMode", FOptions, MixerTimerModeType(this)),
        PropBits<3, 1>(u"StopAtZero", FOptions, ttypUInt32),
    };
    AddProperties(Props);
    // Declaring gave the mode its type's default: a new timer starts with the word clear.
    FOptions = 0;
    UpdateProperties();
}

TMixerTimer::~TMixerTimer() = default;

IVAQClass* TMixerTimer::Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
    auto* Made = new TMixerTimer(Parent);
    ClassInfo = Made->GetClassInfo();
    return static_cast<TPXObject*>(Made);
}

int16_t TMixerTimer::DoIOObject(TBlockFilter* Filter) {
    StreamValuesBlock(Filter, [this](TBlockFilter* Sub) {
        IPropertyIOFilter* PropertyIO = Sub->GetPropertyIO();
        if (PropertyIO == nullptr)
            return;
        for (const char16_t* Name : {u"Start", u"Stop", u"Reset", u"Label", u"Options"}) {
            TVAQPropertyRef Ref = FindProperty(Name, false);
            if (Ref.IsValid())
                PropertyIO->DoIOProperty(Ref.Get());
        }
        if (Sub->GetState() == bfsReading)
            UpdateProperties();
    });
    return Filter->GetResult();
}

} // namespace Pxd_ns
