// TDSPPlugin, TDSPPluginChannelDefault and TDSPPluginVec: construction, the channel defaults' caption and mixer.
#include "VAQPXData/Audio/DSPPlugin.h"

#include "Platform/Format.h"
#include "VAQDSPData/DSPParamInfo.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Intf/MixerIntf.h"

#include <algorithm>

namespace Bo_ns {
template class TBaseObjectVector<Pxd_ns::IDSPPlugin>;
} // namespace Bo_ns

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

// Answered by GetConst for a key that no source defines.
constexpr int32_t UndefinedConst = 0x7FFFFFFA;

const TVAQClassID& PluginClassIDNamed(const char* Name) noexcept {
    const TVAQClassID* ID = FindPXClassID(Name);
    return ID != nullptr ? *ID : EmptyClassID;
}

} // namespace

const TVAQClassID& DSPPluginClassID() noexcept {
    static const TVAQClassID& ID = PluginClassIDNamed("TDSPPlugin");
    return ID;
}

const TVAQClassID& DSPPluginChannelDefaultClassID() noexcept {
    static const TVAQClassID& ID = PluginClassIDNamed("TDSPPluginChannelDefault");
    return ID;
}

// ---- TDSPPlugin

TDSPPlugin::TDSPPlugin(IBlockObject* Parent) : TDSPPlugin(Parent, &DSPPluginClassID()) {}

TDSPPlugin::TDSPPlugin(IBlockObject* Parent, const TVAQClassID* ClassID) : IVAQClass(ClassID), TBaseDSPPlugin(Parent) {
    SetElemName(u"DSPPLUGIN");
}

TDSPPlugin::~TDSPPlugin() = default;

IVAQClass* TDSPPlugin::Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
    auto* Plugin = new TDSPPlugin(Parent);
    ClassInfo = Plugin->GetClassInfo();
    return static_cast<IVAQClass*>(Plugin);
}

// ---- TDSPPluginChannelDefault

TDSPPluginChannelDefault::TDSPPluginChannelDefault(IBlockObject* Parent)
    : TDSPPlugin(Parent, &DSPPluginChannelDefaultClassID()) {
    SetElemName(u"CH_DFLT_PARM_DSPPLUGIN");
}

TDSPPluginChannelDefault::~TDSPPluginChannelDefault() = default;

IVAQClass* TDSPPluginChannelDefault::Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
    auto* Plugin = new TDSPPluginChannelDefault(Parent);
    ClassInfo = Plugin->GetClassInfo();
    return static_cast<IVAQClass*>(Plugin);
}

UnicodeString TDSPPluginChannelDefault::GetCaption() {
    const int32_t Index = static_cast<int32_t>(GetID() & 0xFF);
    const uint16_t Type = GetPluginType();
    const Vaqdspinfo_ns::TDSPPluginInfo* Row = GetPluginInfo();
    if (Row == nullptr)
        return Platform::Format(u"Channel Default(%d) - <UNKNOWN PLUGIN-TYPE>(%d)", Index, static_cast<int32_t>(Type));
    int32_t MaxPgm = 64;
    if (IVirtualMixer* Mixer = GetVirtualMixer())
        if (auto* MixerObject = dynamic_cast<IPXObject*>(Mixer)) {
            const int32_t Value = MixerObject->GetConst(u"RESOURCE.MAX_PGM_BUSES", nullptr, 0, 0);
            if (Value != UndefinedConst)
                MaxPgm = Value;
        }
    switch (Type) {
    case 3:
        return Platform::Format(u"Channel Parameter Defaults - Program Buses %d - %d", (Index - 1) * 32 + 1,
                                std::min(Index * 32, MaxPgm));
    case 4:
    case 10:
    case 21:
        return Platform::Format(u"Channel Parameter Defaults - %s%d", UnicodeString(Row->Name), Index);
    default:
        return Platform::Format(u"Channel Parameter Defaults - %s", UnicodeString(Row->Name));
    }
}

IVirtualMixer* TDSPPluginChannelDefault::GetVirtualMixer() {
    for (IBlockObject* Up = GetParent(); Up != nullptr; Up = Up->GetParent())
        if (auto* Mixer = dynamic_cast<IVirtualMixer*>(Up))
            return Mixer;
    return nullptr;
}

// ---- TDSPPluginVec

TDSPPluginVec::TDSPPluginVec(const TVAQClassID* ElementClassID, IBlockObject* Parent, uint32_t ID,
                             const char16_t* ElementName, uint16_t BlockFlags)
    : TBaseObjectVector<IDSPPlugin>(ElementClassID, Parent, ID, ElementName, BlockFlags) {}

TDSPPluginVec::~TDSPPluginVec() = default;

} // namespace Pxd_ns
