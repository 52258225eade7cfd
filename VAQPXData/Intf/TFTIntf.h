// The TFT configuration of a device: its scheme, container types, views, flexible key positions and controls, and the
// decisions of TFT imports.
#pragma once

#include "Platform/Graphics.h"
#include "Platform/UnicodeString.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace Bo_ns {
class TBlockFilterVersion;
class IBOBaseVector;
class IBlockObject;
class IItemIDProviding;
class TObjectsList;
} // namespace Bo_ns

namespace Hwinfo_ns {
class IHWViewTemplate;
}

namespace Pxd_ns {

class IPXObject;
class IKeyCarrier;
class IKeyCarrierAssistant;
class IKey;
class ILogicIDProviding;
class IPotIDProviding;
class TVAQXMLDefined;
class ITFTView;
class ITFTControl;
class ITFTContainerType;
class ITFTImportExportControl;
class ITFTDeviceTransfer;
class TPXFlexKeyPosButtonRefs;

// The element (control) type of a TFT control.
using TTFTElementType = uint16_t;

// The TFT configuration of a device: its views, container types and weekday names.
class ITFTScheme {
public:
    virtual ~ITFTScheme() = default;
    virtual IPXObject* GetObject() { return nullptr; }
    virtual const IPXObject* GetObject() const { return nullptr; }
    virtual Bo_ns::IBOBaseVector* GetViews() { return nullptr; }
    // Appends a new view (undo step "Add TFT View"); null when the new element is no view.
    virtual ITFTView* AddView() { return nullptr; }
    // Deletes the view of the block ID (undo step "Delete TFT View"); an unknown id does nothing.
    virtual void DeleteView(int32_t ID) {}
    // The number of views whose "viewtype" is the type.
    virtual int32_t CountViewsOfType(uint8_t Type) { return 0; }
    virtual IPXObject* GetWeekdays() { return nullptr; }
    virtual Bo_ns::IBOBaseVector* GetContainerTypes() { return nullptr; }
    virtual const Bo_ns::IBOBaseVector* GetContainerTypes() const { return nullptr; }
    virtual bool ImportViews(ITFTScheme* Source, ITFTImportExportControl* Control) { return false; }
    // The first container type of the size and intention, or a new one when none matches or when forced.
    virtual ITFTContainerType* FindOrAddContainerType(uint8_t Size, uint8_t Intention, bool ForceNew) {
        return nullptr;
    }
    // ---- what the device asks: its views by index
    virtual uint32_t GetViewCount() { return 0; }
    virtual ITFTView* GetView(uint32_t Index) { return nullptr; }
    // The second object the scheme answers besides itself (a console shows it as its last tree child).
    virtual IPXObject* GetSecondObject() { return nullptr; }
};

// A view type of a device's TFT configuration.
class ITFTContainerType {
public:
    virtual IPXObject* GetObject() { return nullptr; }
    virtual const IPXObject* GetObject() const { return nullptr; }
    virtual ITFTScheme* GetScheme() { return nullptr; }
    virtual Bo_ns::IItemIDProviding* GetItemIDProviding() { return nullptr; }
    virtual const Bo_ns::IItemIDProviding* GetItemIDProviding() const { return nullptr; }
    // The number of views of this type, each entered into the list when one is given.
    virtual int32_t ListUsingViews(Bo_ns::TObjectsList* List) { return 0; }
    // The using view first in its vector, or null.
    virtual ITFTView* GetFirstUsingView() { return nullptr; }

protected:
    ~ITFTContainerType() = default;
};

// A TFT page: a 500 x 500 raster holding controls, with its view type, click order, flexible key positions, hit map
// and preview picture.
class ITFTView {
public:
    virtual ITFTControl* GetControlByID(uint32_t ID) { return nullptr; }
    virtual IPXObject* GetObject() { return nullptr; }
    virtual const IPXObject* GetObject() const { return nullptr; }
    virtual IKeyCarrier* GetKeyCarrier() { return nullptr; }
    // A new control of the element type with the rectangle, at the list position (none: first; -1 or past the end:
    // appended); undo step "Add TFT Control".
    virtual ITFTControl* AddControl(uint16_t ElemType, const Platform::TRect& Rect, std::optional<int32_t> Position) {
        return nullptr;
    }
    virtual Bo_ns::IBOBaseVector* GetControls() { return nullptr; }
    virtual const Bo_ns::IBOBaseVector* GetControls() const { return nullptr; }
    virtual Bo_ns::IBOBaseVector* GetFlexKeyPosInfos() { return nullptr; }
    virtual bool CanDeleteFlexKeyPosInfo(uint32_t Position) { return false; }
    virtual bool DeleteFlexKeyPosInfo(uint32_t Position) { return false; }
    virtual const Bo_ns::IBOBaseVector* GetFlexKeyPosInfos() const { return nullptr; }
    virtual ITFTScheme* GetScheme() { return nullptr; }
    virtual ITFTContainerType* GetContainerType() { return nullptr; }
    // Enters every visible control whose rectangle holds the point.
    virtual void ListControlsAt(const Platform::TPoint& Point, Bo_ns::TObjectsList& List) {}
    // Rubber-band selection; true when the list changed.
    virtual bool SelectControlsInRect(const Platform::TRect& Rect, Bo_ns::TObjectsList& List, bool EnclosedOnly) {
        return false;
    }
    virtual const ITFTContainerType* GetContainerType() const { return nullptr; }
    virtual const ITFTScheme* GetScheme() const { return nullptr; }
    virtual int32_t GetWidth() { return 0; }
    virtual int32_t GetHeight() { return 0; }
    virtual ITFTControl* GetControlAt(const Platform::TPoint& Point) { return nullptr; }
    virtual int32_t CountControlsOfType(int16_t Type) { return 0; }
    // The number of controls meeting the rectangle; the control is the one found when exactly one was.
    virtual uint8_t FindControlInRect(const Platform::TRect& Rect, ITFTControl*& Found) { return 0; }
    virtual bool FitRectToFreeSpace(Platform::TRect& Rect, ITFTControl* Ignore) { return false; }
    virtual uint8_t MapTypeCode(uint8_t Code) { return 0; }
    virtual Bo_ns::IItemIDProviding* GetItemIDProviding() { return nullptr; }
    virtual const Bo_ns::IItemIDProviding* GetItemIDProviding() const { return nullptr; }
    virtual void RebuildHitMap() {}
    virtual void UpdateSize() {}
    // The 500 x 500 cells of block IDs (0xFFFF none), made when missing and then filled when Build is set.
    virtual const uint16_t* GetHitMap(bool Build) { return nullptr; }
    virtual bool CanRescaleControls(int32_t OldWidth, int32_t NewWidth, int32_t OldHeight, int32_t NewHeight,
                                    bool& CanMove, bool& CanResize) {
        return false;
    }
    virtual bool RescaleControls(int32_t OldWidth, int32_t NewWidth, int32_t OldHeight, int32_t NewHeight,
                                 bool& CanMove, bool& CanResize) {
        return false;
    }
    // The view's own stored keys-provider number (a key carrier's keys provider is another operation).
    virtual uint16_t GetKeysProviderIDDummy() { return 0; }
    virtual bool HasPreviewBitmap() { return false; }
    virtual void InvalidatePreview() {}
    // The cached picture of the page, made on first request; a holder keeps it valid after an invalidation.
    virtual std::shared_ptr<const Platform::TBitmap> GetPreviewBitmap() { return nullptr; }
    virtual TPXFlexKeyPosButtonRefs* GetFlexKeyPosButtonRefs() { return nullptr; }
    virtual bool ToggleClickOrder(ITFTControl* Control) { return false; }
    virtual void ClearClickOrder() {}
    virtual uint8_t GetViewType() { return 255; }
    // The assistant whose page the view is, or null; the view's template and page index when asked for.
    virtual IKeyCarrierAssistant* GetAssistant(Hwinfo_ns::IHWViewTemplate** Template, int32_t* PageIndex) {
        return nullptr;
    }
    // ---- what other subsystems ask besides
    // Evaluates the expression with the view as context; false when it cannot be evaluated.
    virtual bool EvaluateExpression(const UnicodeString& Expression, int32_t& Value) { return false; }
    // Deletes the control of the block ID; false when there is none.
    virtual bool DeleteControlByID(uint32_t ID) { return false; }
    // The control whose item id is the id, or null.
    virtual ITFTControl* FindControlByItemID(uint32_t ItemID) { return nullptr; }
    // Tells the view's listeners that the view changed.
    virtual void NotifyChange() {}
    virtual void UpdateLayout() {}
    // The number of controls in the click order.
    virtual int32_t CountClickOrder() { return 0; }

protected:
    ~ITFTView() = default;
};

// A flexible key position of a TFT view: the context in which TFT element ids have texts of their own.
class ITFTFlexKeyPosInfo {
public:
    virtual ~ITFTFlexKeyPosInfo() = default;
    virtual ITFTView* GetView() { return nullptr; }
    virtual IPXObject* GetObject() { return nullptr; }
    virtual const IPXObject* GetObject() const { return nullptr; }
};

// An element of a TFT view.
class ITFTControl {
public:
    virtual ILogicIDProviding* AsLogicIDProviding() { return nullptr; }
    virtual TVAQXMLDefined* AsXMLDefined() { return nullptr; }
    virtual Bo_ns::IItemIDProviding* AsItemIDProviding() { return nullptr; }
    virtual const Bo_ns::IItemIDProviding* AsItemIDProviding() const { return nullptr; }
    virtual IPXObject* AsPXObject() { return nullptr; }
    virtual const IPXObject* AsPXObject() const { return nullptr; }
    virtual IKeyCarrier* AsKeyCarrier() { return nullptr; }
    virtual IPotIDProviding* AsPotIDProviding() { return nullptr; }
    virtual bool SetElemType(uint16_t Type) { return false; }
    // The element type: 4, 22, 23 meters, 7 "DisplayAuto", 14 "UpDown", 19 "ButtonList", 28 a container.
    virtual uint16_t GetElemType() = 0;
    virtual Platform::TRect GetRect(int32_t Mode) { return {}; }
    virtual IKey* GetKey() { return nullptr; }
    virtual bool IsInsideRect(const Platform::TRect& Rect) { return false; }
    virtual bool IntersectsRect(const Platform::TRect& Rect) { return false; }
    virtual Platform::TPoint GetPosition() { return {}; }
    virtual bool SetPosition(int32_t X, int32_t Y) { return false; }
    virtual Platform::TPoint GetSize() { return {}; }
    virtual bool SetSize(int32_t Width, int32_t Height) { return false; }
    virtual bool IsResizable() { return false; }
    virtual bool ScaleGeometry(int32_t OldWidth, int32_t NewWidth, int32_t OldHeight, int32_t NewHeight, bool Force,
                               bool ScaleEdges) {
        return false;
    }
    virtual bool CanScale(int32_t OldWidth, int32_t NewWidth, int32_t OldHeight, int32_t NewHeight, bool& CanMove,
                          bool& CanResize) {
        return false;
    }
    virtual UnicodeString GetName() { return {}; }
    virtual ITFTScheme* GetScheme() { return nullptr; }
    virtual bool SetRect(const Platform::TRect& Rect) { return false; }
    virtual Bo_ns::IBlockObject* GetElemTypeRecord() { return nullptr; }
    virtual int32_t GetColorIndex(const UnicodeString& Name) { return 0; }
    virtual void Reserved() {}
    // The view that holds the control, or null.
    virtual ITFTView* GetView() { return nullptr; }
    virtual void LinkButtonToPageKey(int16_t FirstProvider) {}
    virtual void MapProvidedIDs(ITFTControl* Source, ITFTImportExportControl* Control) {}
    virtual int32_t GetStackIndex() { return 0; }
    virtual void SetStoredRect(int32_t Left, int32_t Top, int32_t Right, int32_t Bottom) {}
    virtual void ClearStoredRect() {}
    // ---- what other subsystems ask besides
    // The carrier kind of the control as key carrier (1: a TFT-control carrier).
    virtual int32_t GetCarrierKind() { return 0; }
    // Whether the control has a list of entries, and the number of the entry for the control.
    virtual bool HasEntryList() { return false; }
    virtual uint32_t GetEntryNumber() { return 0; }
    // ---- what the logic source patterns ask: the control's kind (its logic ids are the properties
    // "LOGIC1" and "ShowCondition" of its project object)
    virtual int32_t GetControlKind() { return 0; }
    // ---- what a key under the control asks of it
    // The control's key carrier (the carrier of the unit its assistant link names, when it names one), or null.
    virtual IKeyCarrier* GetControlKeyCarrier() { return nullptr; }
    // The "ViewTypeIntention" of the view the assistant link names: -1 without assistant link, else 0 or 1.
    virtual int32_t GetLinkedViewIntention() { return -1; }
    // The number the assisted-key record of the assistant link gives the key; false when there is none.
    virtual bool GetAssistedKeyNumber(IKey* Key, int32_t& Number) { return false; }
    // The assistant the control links to ("LinkID"), or null, and the link's id.
    virtual IKeyCarrierAssistant* GetAssistantLink() { return nullptr; }
    virtual uint32_t GetLinkID() { return 0; }
    // ---- what a key under the control asks of it when a colour index of the key changed
    virtual void RefreshViewLink() {}

protected:
    ~ITFTControl() = default;
};

// The block that carries a scheme's weekday names in the stream.
class IPXWeekdays {
public:
    virtual IPXObject* GetObject() = 0;

protected:
    ~IPXWeekdays() = default;
};

// The TFT import and export control as the colour and scheme imports drive it.
class ITFTImportControl {
public:
    // 0 analyse, 1 import.
    virtual int32_t GetMode() = 0;
    // The element (kind 1 colour code, 6 colour scheme) about to be decided.
    virtual void SetElem(int32_t Kind, IPXObject* Element) = 0;
    // The resolution for the element, in and out (0 skip, 2 add, 3 match by identity, 4 by ID); whether to handle it.
    virtual bool GetResolution(int32_t Kind, IPXObject* Element, int32_t& Resolution) = 0;
    virtual void SetResult(int32_t Kind, IPXObject* Element, int32_t Resolution, IPXObject* Target) = 0;

protected:
    ~ITFTImportControl() = default;
};

// The import caller's decisions on imported elements by kind and key (fonts: kind 5, the font's id).
class IImportMapping {
public:
    // The action for the element, in and out; false: skip it.
    virtual bool Query(int32_t Kind, uint32_t Key, int32_t& Action) = 0;
    // 1 when changes are to be made.
    virtual int32_t Mode() = 0;
    virtual void Result(int32_t Kind, uint32_t Key, int32_t Action, IPXObject* Target) = 0;

protected:
    ~IImportMapping() = default;
};

// The TFT view data carried from one device to another (device files, base configurations): the
// views of a source device are taken in, checked against a target device and imported into it.
class IBaseDevice;
class ITFTDeviceTransfer {
public:
    virtual ~ITFTDeviceTransfer() = default;
    // Takes in the view data of the device.
    virtual void ExportViews(IBaseDevice* Source) = 0;
    // The view data of the device take the version words of a stream.
    virtual void CopyVersion(IBaseDevice* Target, const Bo_ns::TBlockFilterVersion& Version) = 0;
    // ExportViews of the source, then CopyVersion onto the target; a carrier may take the data across without
    // holding them for the source first.
    virtual void CopyViews(IBaseDevice* Source, IBaseDevice* Target, const Bo_ns::TBlockFilterVersion& Version) {
        ExportViews(Source);
        CopyVersion(Target, Version);
    }
    // 0 when the views taken in fit the device; otherwise the code of the reason, with the number
    // its message names.
    virtual int32_t Check(IBaseDevice* Target, int32_t Mode, int32_t& Count) = 0;
    // Imports the views taken in into the device.
    virtual void ImportViews(IBaseDevice* Target) = 0;
    // The block id of the palette object (type 6) of the value among the data taken in; false when
    // there is none.
    virtual bool FindPalette(int32_t Value, uint32_t& PaletteID) = 0;
};

// The decisions of one TFT view transfer: per exported element (reference type and id, only the low 16 bits of
// each forming the key) its disposition and the object it became in the target.
class ITFTImportExportControl {
public:
    virtual ~ITFTImportExportControl() = default;
    virtual ITFTImportExportControl* GetControl() { return this; }
    // 0 analysis pass, any other value import pass.
    virtual void SetMode(uint32_t Mode) = 0;
    virtual uint32_t GetMode() = 0;
    // Registers the element or changes its state; a registered element given state 0 is dropped.
    virtual bool SetElem(uint32_t RefType, uint32_t ID, uint32_t State) = 0;
    virtual bool GetElem(uint32_t RefType, uint32_t ID, uint32_t& State) = 0;
    virtual bool SetResult(uint32_t RefType, uint32_t ID, uint32_t State, IPXObject* NewObject) = 0;
    virtual bool GetResult(uint32_t RefType, uint32_t ID, uint32_t& State, IPXObject*& NewObject) = 0;
    virtual uint32_t CountElems(uint32_t RefType, uint32_t State) = 0;
};

// The TFT view data of a device as a ".vv10" file: exported from a device, read back, analysed against a target
// device and imported into it, one control carrying the decisions of all steps.
class ITFTExportData {
public:
    virtual IPXObject* GetPXObject() = 0;
    virtual void InitControl(uint32_t Mode, ITFTImportExportControl* Control) = 0;
    // True only when the file was written without a remark of the filter.
    virtual bool SaveToFile(const UnicodeString& FileName) = 0;
    virtual bool LoadFromFile(const UnicodeString& FileName) = 0;
    virtual bool Export(ITFTImportExportControl* Control) = 0;
    // 0: the import can go ahead; Excess (may be null) receives the number of elements too many.
    virtual int32_t Analyse(ITFTImportExportControl* Control, int32_t* Excess) = 0;
    // 0 when done, 1 without a device.
    virtual int32_t Import(ITFTImportExportControl* Control) = 0;

protected:
    ~ITFTExportData() = default;
};

} // namespace Pxd_ns
