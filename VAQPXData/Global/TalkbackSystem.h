// TTalkbackSystem: the project's talkback system, a child of the global data: the matrix device, the limiter and
// indication settings, the talkback key colours and the matrix.
#pragma once

#include "VAQPXData/Base/PXXMLObject.h"
#include "VAQPXData/Intf/GlobalIntf.h"

#include <cstdint>
#include <memory>

namespace Pxd_ns {

class TColorRef;
class TTalkbackMatrix;

inline constexpr Bo_ns::TVAQClassID ClassID_TTalkbackSystem{
    0xE0AE1541, 0x31DD, 0x4932, {0x99, 0x94, 0x61, 0xA2, 0xBB, 0x4F, 0x1B, 0x82}};

// The system's device is its matrix device ("MatrixDeviceID"), so constants read through it come from there. A new
// matrix device is checked first (room for 2 logic addresses per member; the member limit, which may delete members
// from the end once the user agrees), then every member's ids move to it. The key colours are the colour references
// ("__color_idx", "flash") among the properties of an object of the XML class "TBSystemKeyColors" (child 2): entry n
// is the n-th of them in the object's property list, counted from 1.
class TTalkbackSystem : public TPXXMLObject, public ITalkbackSystem {
public:
    static constexpr const char* ClassName = "Pxd_ns::TTalkbackSystem";
    static constexpr uint32_t KeyColorsID = 2;
    static constexpr uint32_t MatrixID = 3;
    static constexpr uint32_t DefaultMaxTalkbackSize = 64;
    static constexpr uint8_t DefaultIndicationTimeout = 10;
    static constexpr int8_t DefaultRelease = 3;

    explicit TTalkbackSystem(Bo_ns::IBlockObject* Parent, uint32_t ID = 3);
    ~TTalkbackSystem() override;
    // The class broker's form: block ID 3.
    static Bo_ns::IVAQClass* Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo);

    // "Values" ("MatrixDeviceID", "LimiterOn", "IncomingIndicationTimeout", "Threshold", "Release"; a shorter
    // block reads with the defaults for the rest), then "&KeyColors" and "&Matrix" unless the filter streams values
    // only.
    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override;
    UnicodeString GetTypeTag() override { return u"TBS"; }
    UnicodeString GetDisplayName() override { return u"Talkback System"; }
    bool ListSearchProps(Bo_ns::TObjectsList& List) override;
    IBaseDevice* GetDevice() override { return GetMatrixDevice(); }

    // ---- ITalkbackSystem
    void ImportTalkback(ITalkbackSystem* Other, UnicodeString& Report) override;
    uint32_t GetTalkbackMemberCount() override;
    uint32_t GetTalkbackMemberID(uint32_t Index) override;
    IPXObject* AsPXObject() override { return this; }
    IBaseDevice* GetMatrixDevice() override;
    ITalkbackMatrix* GetMatrix() override;
    uint8_t GetKeyColor(uint32_t Entry) override;
    void SetKeyColor(uint32_t Entry, uint8_t Packed) override;
    uint32_t GetMaxTalkbackSize() override;
    void Reinit() override;

    TTalkbackMatrix& GetMatrixObject() noexcept { return *FMatrix; }
    TPXXMLObject& GetKeyColors() noexcept { return *FKeyColors; }
    // The number "MatrixDeviceID" holds (0: none).
    uint32_t GetMatrixDeviceNumber();

private:
    void MatrixDeviceBeforeChange(Bo_ns::IVAQProperty*, const Bo_ns::TVAQPropertyData& Old,
                                  const Bo_ns::TVAQPropertyData& New, int32_t Event);
    void MatrixDeviceAfterChange(Bo_ns::IVAQProperty*, const Bo_ns::TVAQPropertyData& Old,
                                 const Bo_ns::TVAQPropertyData& New, int32_t Event);
    // Every member's ids: renewed in the device, or given back without one.
    void UpdateMembers(bool Renew, IBaseDevice* Device);
    // The colour reference of the key colour entry, or null.
    TColorRef* FindKeyColor(uint32_t Entry);

    std::unique_ptr<TTalkbackMatrix> FMatrix;
    std::unique_ptr<TPXXMLObject> FKeyColors;
    uint8_t FOptions = 0;
    uint8_t FIndicationTimeout = DefaultIndicationTimeout;
    int8_t FThreshold = 0;
    int8_t FRelease = DefaultRelease;
    bool FReading = false;
};

} // namespace Pxd_ns
