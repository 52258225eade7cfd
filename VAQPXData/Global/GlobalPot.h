// TGlobalPotBase and TGlobalPot: a project-wide pot that repeats one device's pot under an address of the project's
// global-pot block.
#pragma once

#include "VAQPXData/Base/PXXMLObject.h"
#include "VAQPXData/Intf/LogicIntf.h"
#include "VAQPXData/Intf/MixerIntf.h"

#include <cstdint>
#include <memory>

namespace Pxd_ns {

class TPotID;
class TPotProviderID;

// The label and the source pot; the further properties come from the XML class "TGlobalPotentiometer".
class TGlobalPotBase : public TPXXMLObject {
public:
    static constexpr const char* ClassName = "Pxd_ns::TGlobalPotBase";

    explicit TGlobalPotBase(Bo_ns::IBlockObject* Parent);
    ~TGlobalPotBase() override;
    static Bo_ns::IVAQClass* Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo);

    UnicodeString GetTypeTag() override { return u"GP"; }
    bool IsTaggableClass() override { return false; }

    TPotID& GetSourcePot() noexcept { return *FSource; }

private:
    std::unique_ptr<TPotID> FSource;
};

// The element of the global-pot list: global pot n offers the pot address base + n - 1 of the
// project's block (kind 5). Numbers outside 1 to 20 leave it unplaced.
class TGlobalPot : public TGlobalPotBase, public IEncoder, public IPotIDProviding {
public:
    static constexpr const char* ClassName = "Pxd_ns::TGlobalPot";

    explicit TGlobalPot(Bo_ns::IBlockObject* Parent);
    ~TGlobalPot() override;
    static Bo_ns::IVAQClass* Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo);

    // "Values": "ObjectLabel", "Dummy" (written 0, read and dropped), "SourcePot".
    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override;
    // A number outside 1-20 read from a file is reported once the whole project is read, so that the
    // message joins the messages of the load.
    void AfterReadHook(Bo_ns::TBlockFilter* Filter) override;
    bool IsTaggableClass() override { return TPXObject::IsTaggableClass(); }
    UnicodeString GetClassName() override { return GetXMLClassLabel(); }
    // Before deletion: every pot id naming the global pot is cleared; the values stay.
    void Clear() override;
    void OnIDChanged(uint32_t OldID, uint32_t NewID) override;

    // ---- IEncoder: no hardware unit, kind 5
    UnicodeString GetText(bool) override { return GetLabel(); }
    IPXObject* GetEncoderObject() override { return this; }
    IPotProviderID* GetEncoderPotProvider() override;
    int32_t GetEncoderKind() override;

    // ---- IPotIDProviding
    uint32_t GetPotProviderCount(uint32_t) override { return 1; }
    IPotProviderID* GetPotProvider(uint32_t, uint32_t) override;

    TPotProviderID& GetProvider() noexcept { return *FProvider; }

private:
    bool GetProviderValue(Bo_ns::TVAQPropertyData& Value);
    // Runs the set path of "SourcePot" once with its own value.
    void RefreshSourcePot();
    void PlaceProvider(uint32_t Number);

    uint16_t FNoBase = 0; // the base while no global data node provides one
    std::unique_ptr<TPotProviderID> FProvider;
};

} // namespace Pxd_ns
