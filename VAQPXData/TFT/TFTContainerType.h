// TTFTContainerType: a view type of a device's TFT configuration (intention, preview size, raster, label) with its
// view-type id; TTFTContainerTypes, the scheme's vector of them.
#pragma once

#include "VAQData/Identifiers/ItemIDProvider.h"
#include "VAQData/Values/BVarString2.h"
#include "VAQPXData/Base/PXObjectVec.h"
#include "VAQPXData/Base/PXXMLObject.h"
#include "VAQPXData/Intf/TFTIntf.h"

#include <cstdint>
#include <optional>

namespace Pxd_ns {

class TTFTContainerTypes : public TPXObjectVec, public Bo_ns::ITreeObject {
public:
    static constexpr const char* ClassName = "Pxd_ns::TTFTContainerTypes";
    TTFTContainerTypes(Bo_ns::IBlockObject* Parent, uint32_t ID, const char16_t* ContainerName, uint16_t BlockFlags);

    uint32_t GetTreeChildCount() override { return Size(); }
    Bo_ns::IBlockObject* GetTreeChild(uint32_t Index) override { return GetByIndex(Index); }
    uint8_t GetTreeState() override { return 0; }
};

class TTFTContainerType : public TPXXMLObject, public Bo_ns::IItemIDProviding, public ITFTContainerType {
public:
    static constexpr const char* ClassName = "Pxd_ns::TTFTContainerType";
    // "Size" values the type sets itself: no preview size, and the size of a raster larger than that of Size 0.
    static constexpr uint32_t NoPreviewSize = 0;
    static constexpr uint32_t LargePreviewSize = 11;
    static constexpr uint16_t LabelMaxLength = 48;

    explicit TTFTContainerType(Bo_ns::IBlockObject* Parent);
    ~TTFTContainerType() override;
    static Bo_ns::IVAQClass* Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo);

    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override;
    // Takes the vector's lowest free ID counted from 1 as view-type id.
    void AfterAdd() override;
    // Deletes the views that use the type and releases its id.
    void Clear() override;
    UnicodeString GetTypeTag() override { return u"Container Type"; }
    Bo_ns::TBBaseStringIntf* GetLabelObject() override;
    int32_t CopyPropertiesFrom(Bo_ns::IVAQEditObject* Source) override;

    // ---- ITFTContainerType
    IPXObject* GetObject() override { return this; }
    const IPXObject* GetObject() const override { return this; }
    ITFTScheme* GetScheme() override;
    Bo_ns::IItemIDProviding* GetItemIDProviding() override { return this; }
    const Bo_ns::IItemIDProviding* GetItemIDProviding() const override { return this; }
    int32_t ListUsingViews(Bo_ns::TObjectsList* List) override;
    ITFTView* GetFirstUsingView() override;

    // ---- IItemIDProviding
    Bo_ns::IItemIDProvider* GetItemIDProvider() override;

private:
    // The views that refer to the type's id, in the register's order.
    std::vector<ITFTView*> UsingViews();
    // Whether any object of a class that keeps the type in use refers to it.
    bool IsInUse();
    bool ReadSubviews(Bo_ns::TVAQPropertyData& Value);
    void CheckIntentionChange(Bo_ns::IVAQProperty* Property, const Bo_ns::TVAQPropertyData& Old,
                              const Bo_ns::TVAQPropertyData& New, int32_t Event);
    void AfterIntentionChange(Bo_ns::IVAQProperty* Property, const Bo_ns::TVAQPropertyData& Old,
                              const Bo_ns::TVAQPropertyData& New, int32_t Event);
    void AfterSizeChange(Bo_ns::IVAQProperty* Property, const Bo_ns::TVAQPropertyData& Old,
                         const Bo_ns::TVAQPropertyData& New, int32_t Event);
    void AfterRasterChange(Bo_ns::IVAQProperty* Property, const Bo_ns::TVAQPropertyData& Old,
                           const Bo_ns::TVAQPropertyData& New, int32_t Event);

    std::optional<Bo_ns::TItemIDProvider> FViewTypeProvider;
    Bo_ns::TBVarString2 FLabelText;
    bool FRasterUpdate = false;
    // Set while the Width of a chosen size is stored, which then reaches no raster callback.
    bool FQuietRaster = false;
};

} // namespace Pxd_ns
