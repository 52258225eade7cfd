// TAutomixGroup: one group of a virtual mixer's automatic microphone mixing, with its automix DSP plug-in and an item
// id in the scheme "AutomixGrp".
#pragma once

#include "VAQData/Identifiers/ItemIDProvider.h"
#include "VAQPXData/Base/PXXMLObject.h"
#include "VAQPXData/Intf/MixerIntf.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace Pxd_ns {

class TDSPPlugin;

// A group sits in its mixer's list "AMXGroup" (child 26): its parent is the list and the list's parent
// the mixer. The block id names the group (A for 0, B for 1, ...) and is parameter 5 of its plug-in.
// Outside a mixer's list a group has no item id and no mixer (number 255).
class TAutomixGroup : public TPXXMLObject,
                      public IVirtualMixerVirtualChild,
                      public IAutomixGroup,
                      public Bo_ns::IItemIDProviding {
public:
    static constexpr const char* ClassName = "Pxd_ns::TAutomixGroup";
    static constexpr const char16_t* XMLClassKey = u"TAutomixGroup";
    // The automix plug-in: type 61, instance 0.
    static constexpr uint16_t PluginType = 61;
    static constexpr uint32_t GroupNumberParam = 5;
    static constexpr uint8_t NoMixer = 255;

    explicit TAutomixGroup(Bo_ns::IBlockObject* Parent);
    ~TAutomixGroup() override;
    static Bo_ns::IVAQClass* Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo);

    // "Values" with "ObjectLabel", then the plug-in as "Plugin" unless only values are streamed; the
    // XML class's properties are not streamed.
    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override;
    UnicodeString GetTypeTag() override { return u"AMX Group"; }
    // "(AMX Group C)" for block id 2; "?" for an id past Z.
    UnicodeString GetDefaultLabel() override;
    // From another group: its label; from anything else nothing.
    int32_t CopyPropertiesFrom(Bo_ns::IVAQEditObject* Source) override;

    // A new item id by the scheme; nothing outside a mixer's list.
    virtual void AssignItemID();
    virtual void RefreshItemIDReferences();
    // Parameter 5 of the plug-in becomes the block id, or the given number.
    virtual void UpdatePluginGroupNumber();
    void SetPluginGroupNumber(int32_t Number);

    // ---- IVirtualMixerVirtualChild: answered from the group's place
    uint8_t GetMixerID() override;
    bool SetMixerID(uint8_t) override { return false; }
    IVirtualMixer* GetVirtualMixer() override;

    // ---- IAutomixGroup, IItemIDProviding
    IPXObject* GetPXObject() override { return this; }
    Bo_ns::IItemIDProviding* GetItemIDProviding() override { return this; }
    IDSPPlugin* GetPlugin() override;
    IVirtualMixerVirtualChild* GetVirtualMixerVirtualChild() override { return this; }
    Bo_ns::IItemIDProvider* GetItemIDProvider() override;

private:
    std::optional<Bo_ns::TItemIDProvider> FItemID;
    std::unique_ptr<TDSPPlugin> FPlugin;
};

} // namespace Pxd_ns
