// The TFT views of a device and their elements, as the value filters call them, and the decisions of TFT imports.
#pragma once

#include <cstdint>

namespace Bo_ns {
class TBlockFilterVersion;
}

namespace Pxd_ns {

class IPXObject;
class IKeyCarrier;
class IKey;

// An element of a TFT view.
class ITFTControl {
public:
    // The control (element) type: 4, 22, 23 meters, 7 "DisplayAuto", 14 "UpDown", 19 "ButtonList".
    virtual int32_t GetControlType() = 0;
    // The view that holds the control, or null.
    virtual IPXObject* GetControlView() { return nullptr; }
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

protected:
    ~ITFTControl() = default;
};

// A TFT view (its view type is the property "ViewType").
class ITFTView {
public:
    // The view's container type, or null.
    virtual IPXObject* GetContainerType() = 0;
    // The carrier type of the view's keys (1: a key carrier) and the view's key carrier, or null.
    virtual uint32_t GetViewCarrierType() { return 0; }
    virtual IKeyCarrier* GetViewKeyCarrier() { return nullptr; }

protected:
    ~ITFTView() = default;
};

// The TFT scheme of a console: its views.
class ITFTScheme {
public:
    virtual uint32_t GetViewCount() = 0;
    virtual ITFTView* GetView(uint32_t Index) = 0;
    // The second object the scheme answers besides itself (a console shows it as its last tree child).
    virtual IPXObject* GetSecondObject() { return nullptr; }

protected:
    ~ITFTScheme() = default;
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
class ITFTImportExportControl {
public:
    virtual ~ITFTImportExportControl() = default;
    // Takes in the view data of the device.
    virtual void ExportViews(IBaseDevice* Source) = 0;
    // The view data of the device take the version words of a stream.
    virtual void CopyVersion(IBaseDevice* Target, const Bo_ns::TBlockFilterVersion& Version) = 0;
    // 0 when the views taken in fit the device; otherwise the code of the reason, with the number
    // its message names.
    virtual int32_t Check(IBaseDevice* Target, int32_t Mode, int32_t& Count) = 0;
    // Imports the views taken in into the device.
    virtual void ImportViews(IBaseDevice* Target) = 0;
    // The block id of the palette object (type 6) of the value among the data taken in; false when
    // there is none.
    virtual bool FindPalette(int32_t Value, uint32_t& PaletteID) = 0;
};

} // namespace Pxd_ns
