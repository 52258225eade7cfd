// TMuteLogic: a numbered, labelled group of a console's audio objects that are muted together; I/O channels and output
// routings refer to it by item id.
#pragma once

#include "VAQData/Identifiers/ItemIDProvider.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Intf/LogicIntf.h"

#include <cstdint>
#include <optional>

namespace Pxd_ns {

// The item id is the block id in the device's list of mute logics, numbered from 0 in list order;
// only 0 to 7 exist, a mute logic past the eighth has none (255, "(none)"). The label is the only
// value streamed; the object declares no property.
class TMuteLogic : public TPXObject, public IMuteLogic, public Bo_ns::IItemIDProviding {
public:
    static constexpr const char* ClassName = "Pxd_ns::TMuteLogic";

    explicit TMuteLogic(Bo_ns::IBlockObject* Parent);
    ~TMuteLogic() override;
    static Bo_ns::IVAQClass* Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo);

    // "ObjectLabel" directly in the object's block.
    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override;
    UnicodeString GetTypeTag() override { return u"ML"; }
    bool SetID(uint32_t ID, int Mode) override;
    // A mute logic added to its list takes a new item id.
    void AfterAdd() override;

    // Takes a new item id by the scheme's rule (the list is numbered anew); every mute logic of the
    // list whose number lies past the scheme's last id then has none.
    void TakeNewItemID();
    // Removes every reference to the item id.
    void ClearProvidedReferences();

    // ---- IMuteLogic, IItemIDProviding
    IPXObject* AsPXObject() override { return this; }
    Bo_ns::IItemIDProvider* GetItemIDProvider() override;

private:
    std::optional<Bo_ns::TItemIDProvider> FItemProvider;
};

} // namespace Pxd_ns
