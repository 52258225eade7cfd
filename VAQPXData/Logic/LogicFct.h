// TLogicFct: a logic function of a console, a logic source of its own that the device computes from a list of other
// logic sources.
#pragma once

#include "VAQData/Values/BVVector.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Ids/LogicID.h"
#include "VAQPXData/Intf/LogicIntf.h"

#include <cstdint>
#include <memory>

namespace Pxd_ns {

class TLogicProviderID;

// The sources (child id 2, "LogicSrcID") are logic ids of the project's register; the own source is one
// address (kind 6) of the device's logic space, taken when the function is made. The flag byte holds
// "InterlockOn" (bit 6) and "And" (bit 7). Functions have no "Priority".
class TLogicFct : public TPXObject, public ILogicFct, public ILogicIDProviding {
public:
    static constexpr const char* ClassName = "Pxd_ns::TLogicFct";
    static constexpr uint32_t SourcesChildID = 2;
    static constexpr uint8_t LogicFctKind = 6;
    // The name the sources carry in messages.
    static constexpr const char16_t* SourceName = u"LF LogicSource";

    explicit TLogicFct(Bo_ns::IBlockObject* Parent);
    ~TLogicFct() override;
    static Bo_ns::IVAQClass* Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo);

    // "Values" with all five properties, then "&LogicSrcIDs" unless the filter streams values only;
    // every source is then named SourceName.
    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override;
    UnicodeString GetTypeTag() override { return u"LF"; }
    uint32_t GetEditFlags() override { return 1; }
    // From another logic function only: sources, flag byte, "InterlockBus", label. The own address stays.
    int32_t CopyPropertiesFrom(Bo_ns::IVAQEditObject* Source) override;
    // Removes every logic id of the project that names the function.
    void ClearProvidedReferences();

    // ---- ILogicFct
    IPXObject* AsPXObject() override { return this; }
    ILogicIDProviding* AsLogicIDProviding() override { return this; }
    Bo_ns::IBVBaseVector* GetSources() override { return FSources; }
    bool SetSource(uint32_t Index, uint32_t Address) override;

    // ---- ILogicIDProviding: the one provider whatever the index and selector
    uint32_t GetLogicProviderCount(uint32_t) override { return 1; }
    ILogicProviderID* GetLogicProvider(uint32_t, uint32_t) override;

    Bo_ns::TBVIVector<TLogicID>& Sources() noexcept { return *FSources; }
    TLogicProviderID& GetProvider() noexcept { return *FProvider; }
    uint8_t GetFlagByte() const noexcept { return FFlags; }

private:
    Bo_ns::TBVIVector<TLogicID>* FSources; // owned child
    std::unique_ptr<TLogicProviderID> FProvider;
    uint8_t FFlags = 0;
};

} // namespace Pxd_ns
