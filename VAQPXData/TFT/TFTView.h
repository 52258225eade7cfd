// TTFTView: one page of a console's TFT display, a 500 x 500 raster with its controls, view type, click order,
// flexible key positions, hit map and cached preview picture; TPXFlexKeyPosButtonRefs, the page's old form of its
// flexible key assignments.
#pragma once

#include "VAQData/Identifiers/ItemIDProvider.h"
#include "VAQData/Values/BVVector.h"
#include "VAQPXData/Base/PXObjectVec.h"
#include "VAQPXData/Base/PXXMLObject.h"
#include "VAQPXData/Intf/TFTIntf.h"
#include "VAQPXData/Keys/KeyCarrierCollector.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

namespace Pxd_ns {

class TPXProject;

// The page raster: every page is 500 x 500 units.
inline constexpr int32_t TFTRasterSize = 500;
inline constexpr uint32_t TFTHitMapCells = TFTRasterSize * TFTRasterSize;
// A hit-map cell that no control covers.
inline constexpr uint16_t TFTNoControl = 0xFFFF;
// The element type of a control that shows another page.
inline constexpr uint16_t TFTContainerElemType = 28;
// The view type of a page without container type.
inline constexpr uint8_t TFTNoViewType = 255;
// Data versions that introduced container types and flexible key position infos.
inline constexpr uint32_t TFTContainerTypesVersion = 0x08630000;
inline constexpr uint32_t TFTFlexKeyPosVersion = 0x09000200;

// The old form of a page's flexible key assignments: item-id properties of the XML class "PXFlexKeyPosButtonRefs",
// one per button position, read from old files only.
class TPXFlexKeyPosButtonRefs : public TPXXMLObject {
public:
    static constexpr const char* ClassName = "Pxd_ns::TPXFlexKeyPosButtonRefs";
    TPXFlexKeyPosButtonRefs(Bo_ns::IBlockObject* Parent, uint32_t ID);
    UnicodeString GetTypeTag() override { return u"FlexKey"; }
};

// The page's cached picture, shared with the drawing threads that hold it: installed only where none is (the loser of
// a race keeps the winner's), dropped by exchange. A short lock guards the pointer (the standard library's atomic
// shared pointer reads it under a lock its unlock does not publish, which race checkers report).
class TTFTPreviewSlot {
public:
    std::shared_ptr<const Platform::TBitmap> Load() const {
        std::lock_guard<std::mutex> Guard(FLock);
        return FPicture;
    }
    std::shared_ptr<const Platform::TBitmap> Exchange(std::shared_ptr<const Platform::TBitmap> Picture) {
        std::lock_guard<std::mutex> Guard(FLock);
        FPicture.swap(Picture);
        return Picture;
    }
    // Installs the picture when none is there; answers the installed one.
    std::shared_ptr<const Platform::TBitmap> InstallIfEmpty(std::shared_ptr<const Platform::TBitmap> Picture) {
        std::lock_guard<std::mutex> Guard(FLock);
        if (FPicture == nullptr)
            FPicture = std::move(Picture);
        return FPicture;
    }

private:
    mutable std::mutex FLock;
    std::shared_ptr<const Platform::TBitmap> FPicture;
};

// Holds the page's control vector so that it exists before the key-carrier collector that walks it.
class TTFTViewControlsHolder {
protected:
    TTFTViewControlsHolder();
    std::unique_ptr<TPXObjectVec> FControls;
};

class TTFTView : private TTFTViewControlsHolder,
                 public TKeyCarrierCollector,
                 public ITFTView,
                 public Bo_ns::IItemIDProviding {
public:
    static constexpr const char* ClassName = "Pxd_ns::TTFTView";
    static constexpr uint32_t ControlsID = 3;
    static constexpr uint32_t ButtonRefsID = 4;
    static constexpr uint32_t ClickOrderID = 5;
    static constexpr uint32_t FlexKeyPosID = 6;

    explicit TTFTView(Bo_ns::IBlockObject* Parent);
    ~TTFTView() override;
    static Bo_ns::IVAQClass* Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo);

    // ---- block object and project object
    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override;
    void AfterAdd() override;
    void Clear() override;
    UnicodeString GetTypeTag() override { return u"View"; }
    UnicodeString GetLabel() override;
    uint32_t GetEditFlags() override { return 1; }
    int32_t CopyPropertiesFrom(Bo_ns::IVAQEditObject* Source) override;
    bool BeforeHWInfoUpdate(int32_t OldVersion, int32_t NewVersion) override;

    // ---- ITFTView
    ITFTControl* GetControlByID(uint32_t ID) override;
    IPXObject* GetObject() override { return this; }
    const IPXObject* GetObject() const override { return this; }
    IKeyCarrier* GetKeyCarrier() override { return this; }
    // Made in the element type's class.
    ITFTControl* AddControl(uint16_t ElemType, const Platform::TRect& Rect, std::optional<int32_t> Position) override;
    // Made in the generic class with "ElemType" set: a control that a copy is read into next, whose class the read
    // selects as the copied control's stream names it.
    ITFTControl* AddControlToCopyInto(uint16_t ElemType, const Platform::TRect& Rect, std::optional<int32_t> Position);
    Bo_ns::IBOBaseVector* GetControls() override { return FControls.get(); }
    const Bo_ns::IBOBaseVector* GetControls() const override { return FControls.get(); }
    Bo_ns::IBOBaseVector* GetFlexKeyPosInfos() override { return &FFlexKeyPosItems; }
    bool CanDeleteFlexKeyPosInfo(uint32_t Position) override;
    bool DeleteFlexKeyPosInfo(uint32_t Position) override;
    const Bo_ns::IBOBaseVector* GetFlexKeyPosInfos() const override { return &FFlexKeyPosItems; }
    ITFTScheme* GetScheme() override;
    ITFTContainerType* GetContainerType() override;
    void ListControlsAt(const Platform::TPoint& Point, Bo_ns::TObjectsList& List) override;
    bool SelectControlsInRect(const Platform::TRect& Rect, Bo_ns::TObjectsList& List, bool EnclosedOnly) override;
    const ITFTContainerType* GetContainerType() const override;
    const ITFTScheme* GetScheme() const override;
    int32_t GetWidth() override { return FWidth; }
    int32_t GetHeight() override { return FHeight; }
    ITFTControl* GetControlAt(const Platform::TPoint& Point) override;
    int32_t CountControlsOfType(int16_t Type) override;
    uint8_t FindControlInRect(const Platform::TRect& Rect, ITFTControl*& Found) override;
    bool FitRectToFreeSpace(Platform::TRect& Rect, ITFTControl* Ignore) override;
    uint8_t MapTypeCode(uint8_t Code) override;
    Bo_ns::IItemIDProviding* GetItemIDProviding() override { return this; }
    const Bo_ns::IItemIDProviding* GetItemIDProviding() const override { return this; }
    void RebuildHitMap() override;
    void UpdateSize() override;
    const uint16_t* GetHitMap(bool Build) override;
    bool CanRescaleControls(int32_t OldWidth, int32_t NewWidth, int32_t OldHeight, int32_t NewHeight, bool& CanMove,
                            bool& CanResize) override;
    bool RescaleControls(int32_t OldWidth, int32_t NewWidth, int32_t OldHeight, int32_t NewHeight, bool& CanMove,
                         bool& CanResize) override;
    uint16_t GetKeysProviderIDDummy() override { return FKeysProviderIDDummy; }
    bool HasPreviewBitmap() override { return FPreview.Load() != nullptr; }
    void InvalidatePreview() override;
    std::shared_ptr<const Platform::TBitmap> GetPreviewBitmap() override;
    TPXFlexKeyPosButtonRefs* GetFlexKeyPosButtonRefs() override { return FButtonRefs.get(); }
    bool ToggleClickOrder(ITFTControl* Control) override;
    void ClearClickOrder() override;
    uint8_t GetViewType() override;
    IKeyCarrierAssistant* GetAssistant(Hwinfo_ns::IHWViewTemplate** Template, int32_t* PageIndex) override;
    bool DeleteControlByID(uint32_t ID) override;
    ITFTControl* FindControlByItemID(uint32_t ItemID) override;
    int32_t CountClickOrder() override { return FClickCount < 0 ? 0 : FClickCount; }

    // ---- IItemIDProviding
    Bo_ns::IItemIDProvider* GetItemIDProvider() override;

    // ---- what the tests and the conversions read
    int16_t GetClickCount() const noexcept { return FClickCount; }
    // The positions in the control list of the clicked controls, in click order.
    std::vector<uint16_t> GetClickOrderPositions();
    // The getter of "ViewTypeIntention".
    uint8_t GetViewTypeIntention();
    // The current preview group's mask (0 for group 255: nothing hidden).
    uint32_t GroupMask();
    // The after-load conversions of pages read from older data.
    void ConvertViewType();
    void ConvertFlexKeyPositions();

private:
    struct TVisible;
    void DeclareProperties();
    bool ReadViewTypeIntention(Bo_ns::TVAQPropertyData& Value);
    void AfterTypeChange(Bo_ns::IVAQProperty* Property, const Bo_ns::TVAQPropertyData& Old,
                         const Bo_ns::TVAQPropertyData& New, int32_t Event);
    // The control at a list position as ITFTControl, or null.
    ITFTControl* ControlAt(uint32_t Index);
    // A control of the element type, in its class or in the generic one.
    ITFTControl* MakeControl(uint16_t ElemType, const Platform::TRect& Rect, std::optional<int32_t> Position,
                             bool InClass);
    bool IsVisible(ITFTControl* Control, uint32_t Mask);
    void RebuildClickOrderPositions();
    void NumberClickOrderAfterRead();
    // Walks this page and the pages that show it, dropping their pictures, each page once.
    void InvalidatePreviewOnce(std::vector<TTFTView*>& Visited);
    void RegisterConversions(Bo_ns::TBlockFilter* Filter);
    void CreateHitMap();

    std::optional<Bo_ns::TItemIDProvider> FViewIDProvider;
    Bo_ns::TBVVector<uint16_t> FClickOrderElemIdx;
    int32_t FWidth = TFTRasterSize;
    int32_t FHeight = TFTRasterSize;
    uint8_t FMaxKeys = 0;
    uint32_t FOptions = 0;
    uint16_t FKeysProviderIDDummy = 0;
    uint16_t FCountElements = 0;
    uint16_t FConvertMode = 0;
    std::unique_ptr<TPXFlexKeyPosButtonRefs> FButtonRefs;
    TPXObjectVec FFlexKeyPosItems;
    std::unique_ptr<uint16_t[]> FHitMap;
    TTFTPreviewSlot FPreview;
    std::map<uint32_t, bool> FRescaleCheckCache;
    int16_t FClickCount = -1;
    bool FConversionsRegistered = false;
};

} // namespace Pxd_ns
