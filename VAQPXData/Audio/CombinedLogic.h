// TCombinedLogic: a named, numbered logic element of a virtual mixer, its number an item id of the scheme
// "Combined Logic".
#pragma once

#include "VAQData/Identifiers/ItemIDProvider.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Intf/AudioIntf.h"
#include "VAQPXData/Intf/MixerIntf.h"

#include <cstdint>
#include <optional>

namespace Pxd_ns {

// Lives in a mixer's list "COMBINEDLOGIC" (child id 19): its mixer is the list's parent, fixed by its
// place in the tree. One made elsewhere (a copy buffer, a device's list read from a damaged file)
// has no mixer: mixer number 255, no mixer object and no item-id provider, logged once per process.
class TCombinedLogic : public TPXObject,
                       public ICombinedLogic,
                       public IVirtualMixerVirtualChild,
                       public Bo_ns::IItemIDProviding {
public:
    static constexpr const char* ClassName = "Pxd_ns::TCombinedLogic";
    // The mixer number of a combined logic without a mixer.
    static constexpr uint8_t NoMixer = 255;

    explicit TCombinedLogic(Bo_ns::IBlockObject* Parent);
    ~TCombinedLogic() override;
    static Bo_ns::IVAQClass* Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo);

    // The properties ("Label") straight through the filter.
    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override;
    UnicodeString GetTypeTag() override { return u"CL"; }

    // The current id of its provider (its block ID without one).
    virtual uint32_t GetItemID();
    // Gives its provider no id.
    virtual void SetNoItemID();
    // Always false: the mixer is fixed by the place in the tree.
    virtual bool SetMixer(uint8_t Number) { return false; }
    // The mixer that owns the list holding it, or null.
    virtual IVirtualMixer* GetVirtualMixer();
    // That mixer's block ID, its number; 255 without a mixer.
    virtual uint8_t GetMixer();

    // ---- interfaces
    IPXObject* AsPXObject() override { return this; }
    Bo_ns::IItemIDProvider* GetItemIDProvider() override;
    uint8_t GetMixerID() override { return GetMixer(); }

private:
    // The parent of its parent as a project object, when that is a mixer; else null.
    IPXObject* MixerObject();

    std::optional<Bo_ns::TItemIDProvider> FItemID;
};

} // namespace Pxd_ns
