// TMixerTimer: its properties over the options word and its stream.
#include "VAQPXData/Mixer/MixerTimer.h"

#include "VAQPXData/Devices/LogicIDProperty.h"

#include "VAQData/Core/BlockFilterIntf.h"
#include "VAQData/Properties/VAQPropertyDecl.h"
#include "VAQPXData/Audio/AudioObjectIDs.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Base/PXValuesBlock.h"

namespace Pxd_ns {

using namespace Bo_ns;

TMixerTimer::TMixerTimer(IBlockObject* Parent) : TPXXMLObject(Parent, 0, XMLClassKey, false, 0) {
    if (const TVAQClassID* ID = FindPXClassID("TMixerTimer"))
        SetClassInfo(ID);
    TVAQPropertyInfoTypesEx Props[] = {
        LogicIDReferenceProp(*this, u"Start"),
        LogicIDReferenceProp(*this, u"Stop"),
        LogicIDReferenceProp(*this, u"Reset"),
        PropObject(u"Label", &GetOwnLabel()),
        PropMember(u"Options", FOptions, ttypUInt32),
        PropBits<0, 3>(u"TimerMode", FOptions, AudioObjectTypeOf(*this, u"PX5_MIXERTIMERMODES", *ttypUInt32)),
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
