// TKey: one programmable key of a key carrier (a key of a unit, a soft button of a TFT control, a virtual key): its
// XML-defined settings, its computed properties, its type, carrier, texts and the logic provider it offers.
#pragma once

#include "HWDB/Core/HWConfigControlActionIntf.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQPXData/Base/PXXMLObject.h"
#include "VAQPXData/Intf/KeyIntf.h"
#include "VAQPXData/Intf/LogicIntf.h"
#include "VAQPXData/Intf/MixerIntf.h"

#include <cstdint>
#include <memory>

namespace Pxd_ns {

class TLogicProviderID;
class ITFTControl;

// A key lives in the key list of its carrier (its grandparent) or directly under a TFT control. Its class is the
// class of its key function, "KeyFunction.NoFct" at first. A key outside such a place answers the "none" values.
// While it lives it is entered in its project's list of all keys.
class TKey : public TPXXMLObject,
             public IVAQConfigurableControl,
             public IKey,
             public IVirtualMixerVirtualChild,
             public ILogicIDProviding {
public:
    static constexpr const char* ClassName = "Pxd_ns::TKey";
    static constexpr const char16_t* NoFunctionClass = u"KeyFunction.NoFct";
    // The version key of a key's after-load procedures.
    static constexpr uint32_t AfterLoadKey = 0x09630000;
    static constexpr uint32_t TFTSoftButton = 8;
    static constexpr uint32_t VirtualKey = 11;
    static constexpr uint16_t NoOffset = 0xFFFF;

    explicit TKey(Bo_ns::IBlockObject* Parent);
    ~TKey() override;
    TKey(const TKey&) = delete;
    TKey& operator=(const TKey&) = delete;
    static Bo_ns::IVAQClass* Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo);

    // ---- the project object
    // The XML-defined properties; a read refreshes the cached type and registers the after-load procedures.
    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override;
    // A read with a data version places the provider after the key's number.
    void AfterReadHook(Bo_ns::TBlockFilter* Filter) override;
    UnicodeString GetTypeTag() override;
    UnicodeString GetLabel() override;
    UnicodeString GetDefaultLabel() override;
    UnicodeString GetDisplayName() override;
    using TPXObject::GetName;
    // With Qualified: device, carrier and key names joined by points.
    UnicodeString GetName(bool Qualified);
    int32_t CopyPropertiesFrom(Bo_ns::IVAQEditObject* Source) override;
    bool BeforeHWInfoUpdate(int32_t OldVersion, int32_t NewVersion) override;
    // The provider offset follows a new number; the first number a key gets runs no hook.
    void OnIDChange(uint32_t OldID, uint32_t* NewID) override;
    // In place of the value initialisation: the provider tells the logic ids that point at it.
    void InitValues() override;

    // ---- IKey
    IPXObject* AsPXObject() override { return this; }
    const IPXObject* AsPXObjectConst() override { return this; }
    ILogicIDProviding* AsLogicIDProviding() override { return this; }
    ::IVAQConfigurableControl* AsConfigurableControl() override { return this; }
    IVirtualMixerVirtualChild* AsVirtualMixerVirtualChild() override { return this; }
    int32_t GetKeyNumber() override;
    uint16_t GetFunctionID() override;
    // Whether the key's class is the function's ("KEYFUNCTION." put in front of a name without it), case ignored.
    bool HasFunction(std::u16string_view Name) override;
    // Not when the restriction list lacks it; else as the process's catalogue allows it for the key's carrier.
    bool IsFunctionAllowed(uint16_t Function) override;
    UnicodeString GetKeyLabel() override { return GetLabel(); }
    uint32_t GetKeyType() override;
    uint32_t GetKeyCarrierType() override;
    UnicodeString GetPanelKeyTypeName() override;
    IKeyCarrier* GetKeyCarrier() override;
    uint32_t GetAuthGroups() override;
    bool HasDisplay() override;
    bool IsTFTKey() override { return GetKeyType() == TFTSoftButton; }
    void SetLabelIfEmpty(const UnicodeString& Text) override;
    void DisconnectKeyFctList() override;
    uint32_t GetKeyFctListCount() override;
    uint32_t GetConfigLockState() override;
    Bo_ns::IBlockObject* GetKeyTypeRecord() override;
    int32_t GetUnitType() override;
    IPXObject* GetCarrierTFTControl() override;
    UnicodeString GetKeyPositionText() override;
    UnicodeString GetKeyText() override { return GetLabel(); }
    // Refused (false, nothing changed) for an id outside 0 to 65535, an id the item register lacks (0 excepted) or
    // one not allowed; a locked key with a function answers true and keeps it.
    bool SetFunction(int32_t Function) override;
    UnicodeString GetFunctionRawText() override;
    bool ConnectKeyFctList() override;
    // Runs the configuration text against the key through the expression engine; false without engine.
    bool ApplyKeyConfig(const UnicodeString& Text) override;
    // The part record of the unit of the key's carrier (GetKeyCarrier, which follows "DefaultUnitID" and a TFT
    // control's carrier), or null; the key's number there (GetKeyNumber), 0 without part.
    Hwinfo_ns::IHWInfo* GetUnitPart() override;
    int32_t GetPartKeyIndex() override;
    bool IsAuthorized() override { return GetAuthGroups() != 0; }

    // ---- the XML-defined part's owner: "FunctionID" selects the class; the command words of change actions
    UnicodeString GetClassSelectorName() override { return u"FunctionID"; }
    void UpdateXMLClassFromFunction() override;
    bool OnXMLPropertyEvent(Bo_ns::IVAQProperty* Property, int32_t Event, const UnicodeString& Action) override;

    // ---- colours, labels and logic entries: colour entry i owns logic entry i, label entry i logic entry C + i
    // (C colours); at most 5 colours and 10 labels (adding beyond answers true and adds nothing).
    uint32_t GetColor(uint32_t Entry) override;
    // Writes only a colour index that names a colour code; the old values come back either way.
    bool SwapColorEntry(uint32_t Entry, uint32_t& Color, bool& Flash) override;
    bool GetLogicEntry(uint32_t Entry, uint32_t& LogicID) override;
    bool SwapLogicEntry(uint32_t Entry, uint32_t& LogicID) override;
    uint32_t GetColorCount() override;
    bool SetLogicEntry(uint32_t Entry, Bo_ns::IBlockObject* Value) override;
    bool GetLogicEntryProperty(uint32_t Entry, Bo_ns::IBlockObject*& Property) override;
    uint32_t GetLabelCount() override;
    bool AddColor() override;
    bool DeleteColor(uint32_t Entry) override;
    bool AddLabel() override;
    bool DeleteLabel(uint32_t Entry) override;
    bool MoveColor(uint32_t Entry, int32_t Distance) override;
    bool MoveLabel(uint32_t Entry, int32_t Distance) override;
    // The "RGBValue" of the colour code in the palette with ID 0, else colour 0 of the built-in table.
    uint32_t GetColorRGB(uint32_t Entry) override;

    // ---- IVirtualMixerVirtualChild
    uint8_t GetMixerID() override;
    bool SetMixerID(uint8_t Number) override { return false; }
    IVirtualMixer* GetVirtualMixer() override;

    // ---- ILogicIDProviding: the key provider while the carrier's mode is 1 or 3
    uint32_t GetLogicProviderCount(uint32_t Selector) override;
    ILogicProviderID* GetLogicProvider(uint32_t Index, uint32_t Selector) override;

    // ---- IVAQConfigurableControl
    void SetConfigAction(IHWConfigControlAction* Action) override { FContainer = Action; }
    void ReleaseConfigAction() override;
    void RefreshFromAction() override;
    void SetActionItems(Bo_ns::TObjectsList* Items) override;
    Platform::TComponent* GetControlObject() override { return nullptr; }
    void SetActionLinkName(const UnicodeString& Name) override { FActionLinkName = Name; }
    UnicodeString GetActionLinkName() override { return FActionLinkName; }
    void SetActionProperty(const UnicodeString& Name) override { FActionProperty = Name; }
    UnicodeString GetActionProperty() override { return FActionProperty; }
    int32_t GetControlValue() override { return 0; }
    void SetControlValue(int32_t Value) override {}

    // ---- the key's own operations
    // Refreshes the cached type, places the provider after the number and takes the type's default font.
    void InitKey(uint32_t Number);
    // 1 for a virtual-keys carrier, 2 or 0 by the unit's carrier type, 4 or 3 under a TFT control, else 0.
    uint32_t GetCarrierTypeValue();
    // The provider's offset: the number plus the key-address offset of the carrier of the provider when the
    // carrier type is 1, else 0xFFFF; the logic ids that point at the provider are told.
    void UpdateProviderKeyID(uint32_t Number);
    // The carrier whose keys provider gives the key's base, or null.
    IKeyCarrier* GetCarrierOfKeyProvider();
    // "%s %d" of the type tag and the number (the hardware's name of the key when there is one).
    UnicodeString GetKeyNumberText();
    uint32_t GetCachedKeyType() const noexcept { return FKeyType; }
    TLogicProviderID* GetKeyProvider() const noexcept { return FProvider.get(); }
    const Bo_ns::TObjectsList& GetRestrictions() const noexcept { return FRestrictions; }

    // The name of the panel key type of the number; empty for a number without one.
    static UnicodeString PanelKeyTypeName(uint32_t Type);

    // ---- the entries behind the colours and labels (group numbers of the function's class)
    static constexpr uint16_t ColorGroup = 3;
    static constexpr uint16_t LabelGroup = 5;
    static constexpr uint16_t LogicGroup = 7;
    uint32_t GetLogicEntryCount();
    // Always true; 0 and no flash for a missing entry.
    bool GetColorEntry(uint32_t Entry, uint32_t& Color, bool& Flash);
    bool GetLabelEntryText(uint32_t Entry, UnicodeString& Text);
    bool SwapLabelEntry(uint32_t Entry, UnicodeString& Text);
    // From the start entry up (direction bit 7 clear) or down (bit 7 set) the carried value, empty at first, is
    // swapped into each entry; false for direction 0, no entries or a start past the last entry.
    bool ShiftColorEntries(uint32_t Start, uint8_t Direction);
    bool ShiftLabelEntries(uint32_t Start, uint8_t Direction);
    bool ShiftLogicEntries(uint32_t Start, uint8_t Direction);
    bool AddLogicEntry();
    // Removes logic entry C + L (counted after a colour or label went).
    bool RemoveLastLogicEntry();
    // A change report from below: a colour index under a TFT control refreshes the control's view; the report
    // climbs to the upper manager when it asks for the kind.
    void OnColorIndexChanged(Bo_ns::IVAQProperty* Property, int32_t Kind);
    int32_t QueryPropertyEvent(Bo_ns::IVAQProperty*) override { return Bo_ns::pevChanged; }
    void OnPropertyEvent(Bo_ns::IVAQProperty* Property, int32_t Kind) override { OnColorIndexChanged(Property, Kind); }

    // ---- the key function
    // The class key of the function id: "KeyFunction.NoFct" for 0, else the database's; empty when it has none.
    static UnicodeString FunctionClassKey(uint16_t Function);
    // What a newly given function does ("INITKEY"): the TFT key's background, the first colour of a user-defined
    // key, the function's change script, the check box of three functions and the automix group's scope.
    void InitKeyFunction();
    // The automix group's scope follows the mixer the key names.
    void UpdateAMXGroupScope();
    // Older keyboard-function data 2 becomes 7.
    void UpgradeKeyboardFctData();
    // The properties of the function's record in the item register, or null.
    Bo_ns::IVAQPropertyManager* FunctionRecord(uint16_t Function);

private:
    void DeclareProperties();
    ITFTControl* ParentControl();
    // The carrier the key's list belongs to, as block object: null when the parent is no list.
    Bo_ns::IBlockObject* Grandparent();
    IIOUnit* GrandparentUnit();
    // The first unit above the key: a unit, or the unit of a carrier that sits on one.
    IIOUnit* NearestUnit();
    // The hardware record of the unit's key with the key's ID ("Type", "Flags", "Name"), or null.
    Bo_ns::IVAQPropertyManager* HardwareRecord(IIOUnit* Unit);
    // Bit 0 of the record's "Flags"; false without a record.
    bool HasRecordFlag0(IIOUnit* Unit);
    uint32_t ComputeKeyType();
    uint32_t GroupCount(uint16_t Group);
    // The entry of the group's order, or an invalid reference.
    Bo_ns::TVAQPropertyRef GroupEntry(uint16_t Group, uint32_t Entry);
    static bool WrittenOrSame(Bo_ns::IVAQPropertyManager& Properties, std::u16string_view Name, uint32_t Old,
                              uint32_t New);
    template <class TValue, class TSwap>
    bool ShiftEntries(uint32_t Start, uint8_t Direction, uint32_t Count, TValue Carried, TSwap&& Swap);
    bool MoveLogicValues(uint32_t From, uint32_t To);
    // Deletes the entry of the group's order; false when there is none.
    bool DeleteGroupEntry(uint16_t Group, uint32_t Entry);
    // Registers the key with the open undo step before its colours or labels are added or deleted.
    void SaveEntriesForUndo(const char16_t* Action);
    void RegisterAfterLoad();
    void UnregisterAfterLoad();

    bool GetCarrierTypeProp(Bo_ns::TVAQPropertyData& Value);
    bool GetIsIndepProp(Bo_ns::TVAQPropertyData& Value);
    bool GetKeyTypeProp(Bo_ns::TVAQPropertyData& Value);
    bool GetFunctionStrProp(Bo_ns::TVAQPropertyData& Value);
    bool GetDefaultOnColorProp(Bo_ns::TVAQPropertyData& Value);
    bool GetKeyIDProp(Bo_ns::TVAQPropertyData& Value);
    bool GetWizTypeProp(Bo_ns::TVAQPropertyData& Value);
    bool GetPanelTypeProp(Bo_ns::TVAQPropertyData& Value);
    bool GetTFTGroupProp(Bo_ns::TVAQPropertyData& Value);

    UnicodeString FActionLinkName;
    UnicodeString FActionProperty;
    IHWConfigControlAction* FContainer = nullptr; // not owned
    Bo_ns::TObjectsList FRestrictions;
    // The base of a key that finds no carrier's provider.
    uint16_t FNoBase = 0;
    std::unique_ptr<TLogicProviderID> FProvider;
    uint32_t FKeyType = 0;
    bool FAfterLoadRegistered = false;
    // While the key's own stream operation runs.
    bool FStreaming = false;
    IPXProject* FKeyProject = nullptr; // the project whose key list holds the key
};

} // namespace Pxd_ns
