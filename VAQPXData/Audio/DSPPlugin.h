// TDSPPlugin, TDSPPluginChannelDefault and TDSPPluginVec: DSP plug-ins as project objects, a mixer's channel parameter
// defaults and the owning list of plug-ins.
#pragma once

#include "VAQDSPData/BaseDSPPlugin.h"
#include "VAQData/Containers/BOSortedVector.h"
#include "VAQData/Core/VAQClassInfo.h"
#include "VAQData/Core/VAQEditObject.h"
#include "VAQPXData/Intf/AudioIntf.h"

#include <cstdint>

namespace Bo_ns {
extern template class TBaseObjectVector<Pxd_ns::IDSPPlugin>;
} // namespace Bo_ns

namespace Pxd_ns {

// A plug-in instance in the project tree, created by class id; its data core (type, index, words
// and their stream) is the DSP data library's. Element name "DSPPLUGIN".
class TDSPPlugin : public Bo_ns::IVAQClass,
                   public Vaqdspinfo_ns::TBaseDSPPlugin,
                   public Bo_ns::TVAQEditObject,
                   public IDSPPlugin {
public:
    static constexpr const char* ClassName = "Pxd_ns::TDSPPlugin";

    explicit TDSPPlugin(Bo_ns::IBlockObject* Parent);
    ~TDSPPlugin() override;
    static Bo_ns::IVAQClass* Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo);

    // Empty for a plain plug-in.
    virtual UnicodeString GetCaption() { return UnicodeString(); }
    // A plug-in is not renamed: the text is ignored and the answer is false.
    virtual bool SetCaption(const UnicodeString&) { return false; }
    virtual void PluginHook() {}

    // ---- IDSPPlugin, forwarded to the data core
    Bo_ns::IBlockObject* AsBlockObject() override { return this; }
    Bo_ns::IVAQEditObject* AsEditObject() override { return this; }
    Bo_ns::IVAQClass* AsClass() override { return this; }
    bool SetPluginType(uint16_t Type, uint8_t Index) override { return TBaseDSPPlugin::SetPluginType(Type, Index); }
    uint16_t GetPluginType() override { return TBaseDSPPlugin::GetPluginType(); }
    UnicodeString GetParmsText() override { return TBaseDSPPlugin::GetParmsText(); }
    bool GetParmInfo(uint32_t Index, Vaqdspinfo_ns::TDSPParamInfo& Info) override {
        return TBaseDSPPlugin::GetParmInfo(Index, Info);
    }
    bool SetParm(uint32_t Index, int32_t Value, bool AllWords) override {
        return TBaseDSPPlugin::SetParm(Index, Value, AllWords);
    }
    const uint32_t* GetParmWord(uint32_t WordIndex) const override { return TBaseDSPPlugin::GetParmWord(WordIndex); }
    const uint32_t* GetParmWord(uint32_t WordIndex) override { return TBaseDSPPlugin::GetParmWord(WordIndex); }
    bool SetParmWord(uint32_t WordIndex, uint32_t Value) override {
        return TBaseDSPPlugin::SetParmWord(WordIndex, Value);
    }
    int32_t GetParm(uint32_t Index) override { return TBaseDSPPlugin::GetParm(Index); }
    const Vaqdspinfo_ns::TDSPPluginInfo* GetPluginInfo() override { return TBaseDSPPlugin::GetPluginInfo(); }

    // ---- edit object: the caption is the label
    UnicodeString GetLabel() override { return GetCaption(); }
    bool SetLabel(const UnicodeString& Text) override { return SetCaption(Text); }
    int32_t CopyPropertiesFrom(Bo_ns::IVAQEditObject*) override { return 0; }

protected:
    // For the derived classes: the class id they report.
    TDSPPlugin(Bo_ns::IBlockObject* Parent, const Bo_ns::TVAQClassID* ClassID);
};

// The channel parameter defaults of a mixer for one plug-in type and instance; the words hold the
// default values. For type 3 (program buses) index n stands for buses 32n - 31 to 32n. Element name
// "CH_DFLT_PARM_DSPPLUGIN".
class TDSPPluginChannelDefault : public TDSPPlugin, public IDSPPluginChannelDefault {
public:
    static constexpr const char* ClassName = "Pxd_ns::TDSPPluginChannelDefault";

    explicit TDSPPluginChannelDefault(Bo_ns::IBlockObject* Parent);
    ~TDSPPluginChannelDefault() override;
    static Bo_ns::IVAQClass* Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo);

    // "Channel Parameter Defaults - <type name>" (program buses with their range, aux, EQ and
    // variable filter with the index), or "Channel Default(<index>) - <UNKNOWN PLUGIN-TYPE>(<type>)".
    UnicodeString GetCaption() override;

    IDSPPlugin* AsDSPPlugin() override { return this; }
    // The nearest ancestor that is a virtual mixer, the parent first; null when there is none.
    IVirtualMixer* GetVirtualMixer() override;
};

// The owning list of plug-ins; it creates its elements by the class id given to it.
class TDSPPluginVec : public Bo_ns::TBaseObjectVector<IDSPPlugin> {
public:
    TDSPPluginVec(const Bo_ns::TVAQClassID* ElementClassID, Bo_ns::IBlockObject* Parent, uint32_t ID,
                  const char16_t* ElementName, uint16_t BlockFlags);
    ~TDSPPluginVec() override;
};

// The class ids of the two plug-in classes.
const Bo_ns::TVAQClassID& DSPPluginClassID() noexcept;
const Bo_ns::TVAQClassID& DSPPluginChannelDefaultClassID() noexcept;

} // namespace Pxd_ns
