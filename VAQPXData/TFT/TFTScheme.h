// TTFTScheme: a device's TFT configuration, its views, container types, weekday names and date and clock formats;
// TPXWeekdays, the block that carries the weekday names in the stream; free functions over views and container types.
#pragma once

#include "VAQPXData/Base/PXObjectVec.h"
#include "VAQPXData/Base/PXXMLObject.h"
#include "VAQPXData/Intf/TFTIntf.h"
#include "VAQPXData/TFT/TFTContainerType.h"

#include <cstdint>

namespace Pxd_ns {

class TPXProject;

// The weekday names live in the scheme's properties; this block only streams them.
class TPXWeekdays : public TPXObject, public IPXWeekdays {
public:
    static constexpr const char* ClassName = "Pxd_ns::TPXWeekdays";
    TPXWeekdays(Bo_ns::IBlockObject* Parent, uint32_t ID);
    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override;
    IPXObject* GetObject() override { return this; }
};

class TTFTScheme : public TPXXMLObject, public Bo_ns::ITreeObject, public ITFTScheme {
public:
    static constexpr const char* ClassName = "Pxd_ns::TTFTScheme";
    static constexpr uint32_t ViewsID = 2;
    static constexpr uint32_t WeekdaysID = 3;
    static constexpr uint32_t ContainerTypesID = 4;

    TTFTScheme(Bo_ns::IBlockObject* Parent, uint8_t ID);
    ~TTFTScheme() override;
    static Bo_ns::IVAQClass* Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo);

    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override;
    // Before the scheme's block is read from data without container types: adds container type 1.
    void BeforeIO(Bo_ns::TBlockFilter* Filter) override;
    bool ListSearchProps(Bo_ns::TObjectsList& List) override { return true; }
    bool BeforeHWInfoUpdate(int32_t OldVersion, int32_t NewVersion) override;

    // ---- ITreeObject
    uint32_t GetTreeChildCount() override { return 0; }
    Bo_ns::IBlockObject* GetTreeChild(uint32_t Index) override;
    uint8_t GetTreeState() override { return 0; }

    // ---- ITFTScheme
    IPXObject* GetObject() override { return this; }
    const IPXObject* GetObject() const override { return this; }
    Bo_ns::IBOBaseVector* GetViews() override { return &FViews; }
    ITFTView* AddView() override;
    void DeleteView(int32_t ID) override;
    int32_t CountViewsOfType(uint8_t Type) override;
    IPXObject* GetWeekdays() override { return &FWeekdays; }
    Bo_ns::IBOBaseVector* GetContainerTypes() override { return &FContainerTypes; }
    const Bo_ns::IBOBaseVector* GetContainerTypes() const override { return &FContainerTypes; }
    ITFTContainerType* FindOrAddContainerType(uint8_t Size, uint8_t Intention, bool ForceNew) override;
    // Both passes of a view import (the control's mode: 0 analysis, 1 import); the weekday names, views, view types
    // and controls change in the import pass only.
    bool ImportViews(ITFTScheme* Source, ITFTImportExportControl* Control) override;
    uint32_t GetViewCount() override { return FViews.Size(); }
    ITFTView* GetView(uint32_t Index) override;

    // After loading data without container types: drops container type 1 when nothing refers to it.
    void RemoveDefaultContainerType();

private:
    TPXObjectVec FViews;
    TPXWeekdays FWeekdays;
    TTFTContainerTypes FContainerTypes;
    bool FAfterLoadRegistered = false;
};

// True when the object is a container type with the same intention and size ids, raster and label as the other.
bool IsSameContainerType(Bo_ns::IBlockObject* Object, ITFTContainerType* Other);
// True when the object is a view of the view type.
bool IsViewOfType(Bo_ns::IBlockObject* Object, uint8_t Type);
// The number of the view's controls of the element type; each entered into the list (its label, its block ID).
int32_t ListViewControlsOfType(ITFTView* View, uint16_t Type, Bo_ns::TObjectsList* List);

} // namespace Pxd_ns
