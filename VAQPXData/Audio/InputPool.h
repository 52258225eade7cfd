// TInputPool: a named group of a device's fader channels, its number an item id of the scheme "Pool".
#pragma once

#include "VAQData/Identifiers/ItemIDProvider.h"
#include "VAQData/Values/BVarString2.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Intf/AudioIntf.h"

#include <cstdint>
#include <optional>

namespace Pxd_ns {

// Lives in the audio section's list "InputPool". The pool keeps its own label (up to 100 characters,
// no character filter) in place of the object label and declares no named properties; its block id
// is its item id (1 to 15), taken by AssignIDs and given back by ReleaseIDs.
class TInputPool : public TPXObject, public IInputPool, public Bo_ns::IItemIDProviding {
public:
    static constexpr const char* ClassName = "Pxd_ns::TInputPool";
    static constexpr uint16_t LabelMaxLength = 100;

    explicit TInputPool(Bo_ns::IBlockObject* Parent);
    ~TInputPool() override;
    static Bo_ns::IVAQClass* Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo);

    // The one value "Label", directly in the object's block.
    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override;
    const Bo_ns::TBBaseStringIntf* GetLabelObjectConst() override { return &FPoolLabel; }
    Bo_ns::TBBaseStringIntf* GetLabelObject() override { return &FPoolLabel; }
    UnicodeString GetTypeTag() override { return u"Pool"; }
    // From another pool: its label (text and limits); any other object copies nothing (0).
    int32_t CopyPropertiesFrom(Bo_ns::IVAQEditObject* Source) override;

    // A fresh item id from the scheme; none when all are taken.
    virtual void AssignIDs();
    // Gives the item id back: references to it return to "(No Pool)".
    virtual void ReleaseIDs();

    Bo_ns::TBVarString2& GetPoolLabel() noexcept { return FPoolLabel; }

    // ---- interfaces
    IPXObject* AsPXObject() override { return this; }
    Bo_ns::IItemIDProviding* AsItemIDProviding() override { return this; }
    Bo_ns::IItemIDProvider* GetItemIDProvider() override;

private:
    Bo_ns::TBVarString2 FPoolLabel;
    std::optional<Bo_ns::TItemIDProvider> FItemID;
};

} // namespace Pxd_ns
