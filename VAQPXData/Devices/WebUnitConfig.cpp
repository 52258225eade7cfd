// Web unit and web console configurations: properties, the stream form and the rebuild of the console's description.
#include "VAQPXData/Devices/WebUnitConfig.h"

#include "Platform/Format.h"
#include "VAQData/Core/BlockFilterIntf.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQData/Core/VAQClassBroker.h"
#include "VAQData/Identifiers/ResultInfo.h"
#include "VAQData/Properties/VAQPropertyDecl.h"
#include "VAQData/Values/CharFilters.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Base/PXValuesBlock.h"
#include "VAQPXData/Devices/WebConsoleExport.h"
#include "VAQPXData/Intf/ModelPorts.h"
#include "VAQPXData/Intf/PXProjectIntf.h"
#include "VAQUtil/VAQInfoFormatter.h"

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

constexpr uint32_t WebExportWarningCode = 0x2004;

// A held property of a named data type, or a plain number while the type is not registered.
TVAQPropertyInfoTypesEx WebNamedHeld(TPXObject* Owner, const char16_t* Name, const char16_t* TypeName) {
    if (GetClassBroker()->FindClassByName(UnicodeString(TypeName)) != nullptr)
        return PropHeld(Name, ttyp(UnicodeString(TypeName), Owner, static_cast<IVAQPropertyManager*>(Owner)));
    return PropHeld(Name, ttypUInt32);
}

// An on/off switch in one bit of the flag word.
template <uint16_t Bit>
TVAQPropertyInfoTypesEx WebSwitch(TPXObject* Owner, const char16_t* Name, uint32_t& Flags) {
    if (GetClassBroker()->FindClassByName(UnicodeString(u"ONOFF")) != nullptr)
        return PropBits<Bit, 1>(Name, Flags,
                                ttyp(UnicodeString(u"ONOFF"), Owner, static_cast<IVAQPropertyManager*>(Owner)));
    return PropBits<Bit, 1>(Name, Flags, ttypUInt8);
}

} // namespace

// ---- common part

TWebConfigBase::TWebConfigBase(IBlockObject* Parent, const UnicodeString& ClassKey)
    : TPXXMLObject(Parent, 0, ClassKey, false, ClassKeyElemNameFlag) {}

IIOUnit* TWebConfigBase::GetIOUnit() {
    IBaseDevice* Device = GetDevice();
    return Device != nullptr ? Device->GetIOUnitByID(GetID()) : nullptr;
}

bool TWebConfigBase::ListSearchProps(TObjectsList& List) {
    List.Clear();
    List.FromCommaText(u"Enabled, ViewOnly, Caption, AuthGroup");
    return true;
}

template <class F>
int16_t TWebConfigBase::StreamValues(TBlockFilter* Filter, std::initializer_list<const char16_t*> Names, F&& Extra) {
    return StreamValuesBlock(Filter, [&](TBlockFilter* Sub) {
        if (IPropertyIOFilter* IO = Sub->GetPropertyIO())
            for (const char16_t* Name : Names) {
                TVAQPropertyRef Ref = FindProperty(Name, false);
                if (Ref.IsValid() && IO->DoIOProperty(Ref.Get()) >= bfrFirstError)
                    return;
            }
        Extra(Sub);
    });
}

// ---- web unit configuration

TWebUnitConfig::TWebUnitConfig(IBlockObject* Parent) : TWebConfigBase(Parent, XMLClassKey) {
    SetClassInfo(FindPXClassID("TWebUnitConfig"));
    TVAQPropertyInfoTypesEx Props[] = {
        WebSwitch<31>(this, u"Enabled", FFlags), WebSwitch<30>(this, u"ViewOnly", FFlags),
        PropObject(u"Caption", &GetOwnLabel()),  PropHeld(u"ViewWidth", ttypUInt16),
        PropHeld(u"ViewHeight", ttypUInt16),     WebNamedHeld(this, u"AuthGroup", u"PX5_AUTHBITS"),
    };
    AddProperties(Props, std::size(Props), FixedPropGroup);
}

IVAQClass* TWebUnitConfig::Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
    auto* Made = new TWebUnitConfig(Parent);
    ClassInfo = Made->GetClassInfo();
    return static_cast<TPXObject*>(Made);
}

int16_t TWebUnitConfig::DoIOObject(TBlockFilter* Filter) {
    const bool Writing = Filter->GetState() == bfsWriting;
    return StreamValues(Filter, {u"Enabled", u"ViewOnly", u"Caption", u"ViewWidth", u"ViewHeight", u"AuthGroup"},
                        [this, Writing](TBlockFilter* Sub) {
                            IIOUnit* Unit = Writing ? GetIOUnit() : nullptr;
                            if (Unit == nullptr)
                                return;
                            TDeviceWebExportSource Units;
                            uint8_t Mixer = Units.GetMixerNumber(Unit);
                            Sub->DoIO(u"MixerID", Mixer);
                        });
}

// ---- web console configuration

TWebConsoleConfig::TWebConsoleConfig(IBlockObject* Parent)
    : TWebConfigBase(Parent, XMLClassKey),
      FExport(this, static_cast<uint16_t>(WebExportMaxLength), UnicodeString(), 80, CharFilterAllValid) {
    SetClassInfo(FindPXClassID("TWebConsoleConfig"));
    TVAQPropertyInfoTypesEx Props[] = {
        WebSwitch<31>(this, u"Enabled", FFlags), WebSwitch<30>(this, u"ViewOnly", FFlags),
        PropObject(u"Caption", &GetOwnLabel()),  WebNamedHeld(this, u"AuthGroup", u"PX5_AUTHBITS"),
        PropObject(u"Export", &FExport),
    };
    AddProperties(Props, std::size(Props), FixedPropGroup);
}

IVAQClass* TWebConsoleConfig::Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
    auto* Made = new TWebConsoleConfig(Parent);
    ClassInfo = Made->GetClassInfo();
    return static_cast<TPXObject*>(Made);
}

int16_t TWebConsoleConfig::DoIOObject(TBlockFilter* Filter) {
    return StreamValues(Filter, {u"Enabled", u"ViewOnly", u"Caption", u"AuthGroup", u"Export"}, [](TBlockFilter*) {});
}

void TWebConsoleConfig::BeforeIO(TBlockFilter* Filter) {
    TWebConfigBase::BeforeIO(Filter);
    if (Filter != nullptr && Filter->GetState() == bfsWriting)
        BuildExport();
}

bool TWebConsoleConfig::BuildExport() {
    TDeviceWebExportSource Units;
    return BuildExport(Units);
}

bool TWebConsoleConfig::BuildExport(IWebExportSource& Source) {
    IIOUnit* Console = GetIOUnit();
    if (Console == nullptr)
        return false;
    std::vector<uint32_t> Enabled;
    std::vector<UnicodeString> Ignored;
    if (IPXHWDBPort* Port = GetHWDBPort()) {
        Port->GetKeyTerms(u"WebEnabled_Modules", Enabled);
        Port->GetKeyTermNames(u"WebTraverse_IgnorePorts", Ignored);
    }
    UnicodeString Text;
    if (BuildWebConsoleExport(Console, Enabled, Ignored, Source, Text) != TWebExportResult::Built) {
        const UnicodeString Message =
            Platform::Format(u"Web console %s: the description is longer than %u characters; the previous one stays",
                             GetLabel(), static_cast<uint32_t>(WebExportMaxLength));
        VAQLog(WebExportWarningCode, u"%s", Message);
        if (IPXProject* Project = GetProject())
            if (TVAQResultInfos* Results = Project->GetResultInfoList())
                if (IVAQResultInfo* Info = Results->AppendMessage())
                    Info->SetMessage(risWarning, Message);
        return false;
    }
    FExport.SetText(Text);
    return true;
}

} // namespace Pxd_ns
