// Keys, their carriers' assistants and colour references, as the model's values and value filters call them.
#pragma once

#include "Platform/UnicodeString.h"

#include <cstdint>
#include <string_view>

namespace Bo_ns {
class IBlockObject;
class IBOBaseVector;
class IItemIDProvider;
} // namespace Bo_ns

namespace Hwinfo_ns {
class IHWInfo;
class IHWViewAssistant;
} // namespace Hwinfo_ns

class IVAQConfigurableControl;

namespace Pxd_ns {

class IPXObject;
class ITFTView;
class IKeyCarrier;
class ILogicIDProviding;
class IVirtualMixerVirtualChild;
class IIOUnit;
class IPXRedirector;
class IPXObjectVec;
class ILogicProviderID;
class IKey;

// A key of a key carrier: a key of a hardware unit, a soft button of a TFT control or a virtual key of a mixer.
// The slots that the key-function catalogue, the colours and the labels fill answer false, 0 or empty until then.
class IKey {
public:
    virtual IPXObject* AsPXObject() { return nullptr; }
    virtual const IPXObject* AsPXObjectConst() { return nullptr; }
    virtual ILogicIDProviding* AsLogicIDProviding() { return nullptr; }
    virtual ::IVAQConfigurableControl* AsConfigurableControl() { return nullptr; }
    virtual IVirtualMixerVirtualChild* AsVirtualMixerVirtualChild() { return nullptr; }
    // The key's ID, or the number an assisted TFT control gives it.
    virtual int32_t GetKeyNumber() { return 0; }
    // Whether the key's function is the one of the name ("UserDefined").
    virtual bool HasFunction(std::u16string_view Name) { return false; }
    // The 16-bit value of "FunctionID".
    virtual uint16_t GetFunctionID() = 0;
    virtual bool IsFunctionAllowed(uint16_t Function) { return false; }
    virtual UnicodeString GetKeyLabel() { return {}; }
    // The hardware key type (8 a TFT soft button, 11 a virtual key, other values from the hardware key records).
    virtual uint32_t GetKeyType() = 0;
    // The carrier type the key-function filter uses: 0, 1 or 2.
    virtual uint32_t GetKeyCarrierType() { return 0; }
    // The name of the panel key type of the key's type; empty when the type has none.
    virtual UnicodeString GetPanelKeyTypeName() = 0;
    virtual IKeyCarrier* GetKeyCarrier() { return nullptr; }
    virtual uint32_t GetColor(uint32_t Entry) { return 0; }
    virtual bool SwapColorEntry(uint32_t Entry, uint32_t& Color, bool& Flash) { return false; }
    virtual bool GetLogicEntry(uint32_t Entry, uint32_t& LogicID) { return false; }
    virtual bool SwapLogicEntry(uint32_t Entry, uint32_t& LogicID) { return false; }
    virtual uint32_t GetAuthGroups() { return 0; }
    virtual uint32_t GetColorCount() { return 0; }
    virtual bool SetLogicEntry(uint32_t Entry, Bo_ns::IBlockObject* Value) { return false; }
    virtual bool HasDisplay() { return false; }
    virtual bool IsTFTKey() { return false; }
    virtual bool GetLogicEntryProperty(uint32_t Entry, Bo_ns::IBlockObject*& Property) { return false; }
    virtual uint32_t GetLabelCount() { return 0; }
    // Gives the key a function; false when refused.
    virtual bool SetFunction(int32_t Function) { return false; }
    virtual bool AddColor() { return false; }
    virtual bool DeleteColor(uint32_t Entry) { return false; }
    virtual bool AddLabel() { return false; }
    virtual bool DeleteLabel(uint32_t Entry) { return false; }
    virtual bool MoveColor(uint32_t Entry, int32_t Distance) { return false; }
    virtual bool MoveLabel(uint32_t Entry, int32_t Distance) { return false; }
    virtual void SetLabelIfEmpty(const UnicodeString& Text) {}
    virtual UnicodeString GetFunctionRawText() { return {}; }
    virtual bool ConnectKeyFctList() { return false; }
    virtual void DisconnectKeyFctList() {}
    // 0xFFFF without editor container.
    virtual uint32_t GetKeyFctListCount() { return 0xFFFF; }
    // The carrier's configuration lock state of the key (value 2: a default may be applied over a function).
    virtual uint32_t GetConfigLockState() { return 0; }
    virtual Bo_ns::IBlockObject* GetKeyTypeRecord() { return nullptr; }
    virtual uint32_t GetColorRGB(uint32_t Entry) { return 0; }

    // ---- asked by the model's values, filters and units besides the slots above: the unit type of the unit the
    // key sits on (2: a fader), the TFT control that carries the key, the container element that the key's
    // "ViewContainer" reference names, the position text its carrier gives it and its own text, and applying a
    // configuration text to the settings of the key's function.
    virtual int32_t GetUnitType() = 0;
    virtual IPXObject* GetCarrierTFTControl() { return nullptr; }
    virtual IPXObject* GetViewContainerElement() { return nullptr; }
    virtual UnicodeString GetKeyPositionText() { return {}; }
    virtual UnicodeString GetKeyText() { return {}; }
    virtual bool ApplyKeyConfig(const UnicodeString& Text) { return false; }

    // ---- asked by the key preview and the unit painter: the hardware part record of the unit that carries the key
    // (a unit without hardware of its own answers through the unit that names it in "DefaultUnitID"), or null; the
    // number under which that part lists the key, 0 without part; whether the key carries user rights ("AuthGroups"
    // set).
    virtual Hwinfo_ns::IHWInfo* GetUnitPart() { return nullptr; }
    virtual int32_t GetPartKeyIndex() { return 0; }
    virtual bool IsAuthorized() { return false; }

protected:
    ~IKey() = default;
};

// A carrier of keys: a key module of a unit, the keys of a mixer, a TFT view, a collection of carriers. A key
// number is the number of a key within its carrier. The defaults are what a carrier that passes a slot on to no one
// answers.
class IKeyCarrier {
public:
    virtual void Destroy() {}
    virtual IPXObject* AsPXObject() { return nullptr; }
    virtual const IPXObject* AsPXObjectConst() { return nullptr; }
    // The provider whose base address the carrier's keys share, or null.
    virtual ILogicProviderID* GetKeysProviderID() { return nullptr; }
    // Added to a key number to give the key's provider offset.
    virtual int32_t GetKeyAddressOffset() { return -1; }
    virtual int32_t UpdateKeysProvider() { return 0; }
    virtual IKey* GetKeyByID(uint32_t Number) { return nullptr; }
    virtual IKey* GetKeyByIndex(uint32_t Index) { return nullptr; }
    // -1 for a null key or a key outside the carrier's list.
    virtual int32_t GetIndexOfKey(IKey* Key) { return -1; }
    // The number of keys the carrier holds.
    virtual uint32_t GetKeyCount() = 0;
    virtual IKey* GetOrInsertKey(uint32_t Number, uint8_t Force) { return nullptr; }
    virtual int32_t RemoveKey(IKey*& Key) { return 0; }
    virtual bool CanDeleteKey(IKey* Key) { return false; }
    // Deletes the key and clears the pointer; 0 when nothing was deleted.
    virtual int32_t DeleteKey(IKey*& Key) { return 0; }
    virtual bool IsOwnKey(IKey* Key) { return true; }
    virtual bool InsertIndependentKey(uint32_t Number) { return false; }
    virtual bool HasOwnKeys() { return false; }
    virtual bool DeleteIndependentKey(uint32_t Number) { return false; }
    virtual bool KeyFunctionAllowed(uint8_t Number, uint16_t Function) { return false; }
    virtual bool HoldsKeysOnDefaultUnit() { return false; }
    // The device constant "RESOURCE.MAX_DEVICE_FADER_LAYERS".
    virtual int32_t GetMaxFaderLayers() { return 0; }
    // Keys of the carrier offer logic ids when the mode is 1 or 3.
    virtual int32_t GetCarrierMode() { return 0; }
    virtual IPXObjectVec* GetKeyList() { return nullptr; }
    virtual const IPXObjectVec* GetKeyListConst() { return nullptr; }
    // The number of the panel or part that carries the keys.
    virtual uint32_t GetCarrierPartID() { return 0; }
    // The qualified display text of a key ("Start.Key 12", "Mix.VKey 3").
    virtual UnicodeString GetKeyIDStr(IKey* Key, uint8_t Flag) { return {}; }
    // The key's configuration lock bits (value 2: the function may not be changed).
    virtual uint32_t GetKeyConfigLockState(uint32_t Number) { return 0; }

protected:
    ~IKeyCarrier() = default;
};

// The side of a carrier that sits on an I/O unit.
class IKeyCarrierImpl {
public:
    virtual IKeyCarrier* AsKeyCarrier() = 0;
    // The unit the carrier sits on, or null.
    virtual IIOUnit* GetIOUnit() = 0;
    // ---- what the unit drives: whether the carrier is a TFT assistant, the number of a key, deleting all keys,
    // taking over the keys and provider of the carrier it replaces, and leaving the unit before it is replaced.
    virtual bool IsAssistant() { return false; }
    virtual uint32_t GetKeyID(IKey* Key) { return 0; }
    virtual void ClearKeys() {}
    virtual void TakeOverKeys(IKeyCarrierImpl* Previous) {}
    virtual void Detach() {}

protected:
    ~IKeyCarrierImpl() = default;
};

// A carrier over the virtual-keys carriers of a device's source list that belong to one mixer.
class IKeyCarrierCollector {
public:
    virtual IKeyCarrier* AsKeyCarrier() = 0;
    virtual IPXRedirector* AsRedirector() = 0;
    // The new virtual-keys carrier as key carrier, or null when refused.
    virtual IKeyCarrier* InsertVKeyCarrier() = 0;
    virtual Bo_ns::IBOBaseVector* GetSourceVector() = 0;

protected:
    ~IKeyCarrierCollector() = default;
};

// A virtual-keys carrier of a device: one key of a mixer.
class IVirtualKeysCarrier {
public:
    virtual IKeyCarrier* GetKeyCarrierIntf() = 0;
    virtual ILogicIDProviding* GetLogicIDProvidingIntf() = 0;

protected:
    ~IVirtualKeysCarrier() = default;
};

// A key-carrier assistant of an I/O unit: the TFT carrier that lays the unit's pages, views, controls, keys and
// encoders out from a view assistant of the hardware database. Page IDs are the IDs of the pages' view templates.
class IKeyCarrierAssistant {
protected:
    virtual ~IKeyCarrierAssistant() = default;

public:
    virtual IKeyCarrierImpl* AsKeyCarrierImpl() { return nullptr; }
    // Builds the container type, the container views and the pages with their views; 1.
    virtual int32_t SetupFromViewAssistant(Hwinfo_ns::IHWViewAssistant* Definition) { return 0; }
    // The view assistant of the stored "AssistantID", or null.
    virtual Hwinfo_ns::IHWViewAssistant* GetViewAssistant() { return nullptr; }
    // The index of the first page whose "PageView" is the view, or -1.
    virtual int32_t IndexOfView(ITFTView* View) { return -1; }
    // False when the index is the stored one.
    virtual bool SetActiveViewIndex(int32_t Index) { return false; }
    // The view of the active page, or null.
    virtual ITFTView* GetActiveView() { return nullptr; }
    virtual uint32_t GetPageCount() { return 0; }
    virtual int32_t GetActiveViewIndex() { return -1; }
    virtual int32_t Reserved() { return 0; }
    virtual IPXObjectVec* GetPagesVector() { return nullptr; }
    virtual const IPXObjectVec* GetPagesVectorConst() const { return nullptr; }
    // ---- what a page forwards to the controls its view assistant links to its properties
    virtual void SetPageColor(uint32_t PageID, uint32_t ColorIndex) {}
    virtual void SetPageLabel(uint32_t PageID, const UnicodeString& Text) {}
    // The display label of the page at the index, or "".
    virtual UnicodeString GetPageLabel(int32_t Index) { return {}; }
    virtual void SetPageView(uint32_t PageID, Bo_ns::IItemIDProvider* View) {}
    virtual void SetCenterView(uint32_t PageID, Bo_ns::IItemIDProvider* View) {}
    virtual void SetContainerType(uint32_t PageID, Bo_ns::IItemIDProvider* ContainerType) {}
    // The page's encoder (0 or 1) becomes a control of the element type; none deletes it.
    virtual void SetEncoder(uint32_t PageID, uint32_t Encoder, Bo_ns::IItemIDProvider* ElemType) {}
    // The TFT element record of the encoder's control, or null.
    virtual Bo_ns::IBlockObject* GetEncoderElem(uint32_t PageID, uint32_t Encoder) { return nullptr; }
    // Gives the assisted keys in the key list the "TFTGroup" value; the number of assisted keys.
    virtual uint32_t SetTFTGroup(uint32_t Value) { return 0; }
    // ---- what the unit, the device and the view filters ask besides
    virtual bool IsAssistantEmpty() { return true; }
    virtual bool UsesTFTView(uint32_t ID) { return false; }
    // The active page's label, or "".
    virtual UnicodeString GetActiveViewText() { return {}; }
};

// A page of a key-carrier assistant.
class IKeyCarrierAssistantPage {
protected:
    virtual ~IKeyCarrierAssistantPage() = default;

public:
    virtual IPXObject* AsPXObject() { return nullptr; }
    virtual const IPXObject* AsPXObjectConst() const { return nullptr; }
    // The assistant that owns the page's vector, or null.
    virtual IKeyCarrierAssistant* GetAssistant() { return nullptr; }
};

// A colour reference: its colour belongs to the parent object.
class IColorRef {
public:
    virtual IPXObject* GetColorParent() = 0;

protected:
    ~IColorRef() = default;
};

// A text display of a unit's panel: its lines and the defaults it takes from the unit's hardware part.
class IDisplay {
public:
    virtual IPXObject* AsPXObject() = 0;
    virtual IPXObjectVec* GetLines() = 0;
    virtual void InitDefaults() = 0;
    virtual void RebuildLines() = 0;
    virtual uint8_t GetHeight() = 0;

protected:
    ~IDisplay() = default;
};

// One line of a panel display.
class IDisplayLine {
public:
    virtual IDisplay* GetDisplay() = 0;
    virtual IPXObject* AsPXObject() = 0;

protected:
    ~IDisplayLine() = default;
};

// A fader encoder of a unit or a device: its function, number and hidden layer.
class IFaderEncoder {
public:
    virtual IPXObject* AsPXObject() = 0;
    virtual uint32_t GetFunction() = 0;
    virtual uint16_t GetHiddenLayer() = 0;
    virtual uint16_t GetNumber() = 0;

protected:
    ~IFaderEncoder() = default;
};

} // namespace Pxd_ns
