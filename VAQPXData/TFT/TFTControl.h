// TTFTControl: one element of a TFT page (label, button, meter, picture, container, ...), whose properties come from
// the XML class of its element type; its geometry, texts, property events, and its roles as key carrier, encoder and
// provider of item, logic and pot ids.
#pragma once

#include "VAQData/Identifiers/ItemIDProvider.h"
#include "VAQPXData/Base/PXXMLObject.h"
#include "VAQPXData/Intf/KeyIntf.h"
#include "VAQPXData/Intf/LogicIntf.h"
#include "VAQPXData/Intf/MixerIntf.h"
#include "VAQPXData/Intf/TFTIntf.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace Pxd_ns {

// Element types whose behaviour the control knows.
enum TTFTElemType : uint16_t {
    tfteGeneric = 0,
    tfteLabel = 1,
    tfteButton = 2,
    tftePPM = 4,
    tfteCompressor = 13,
    tfteUpDown = 14,
    tftePPMLU = 22,
    tftePPM51 = 23,
    tfteBtnList2 = 24,
    tftePicture = 27,
    tfteContainer = 28,
};

// The number of buttons of a button list along one side: steps of (space + button) while a button still starts
// before the side's end; a width below 1 counts as 1, a step below 1 as 1, and the count stops at 255.
uint8_t TFTButtonGridCount(int32_t Side, int32_t Button, int32_t Space);

class TTFTControl : public TPXXMLObject,
                    public ITFTControl,
                    public IEncoder,
                    public IKeyCarrier,
                    public Bo_ns::IItemIDProviding,
                    public ILogicIDProviding,
                    public IPotIDProviding {
public:
    static constexpr const char* ClassName = "Pxd_ns::TTFTControl";
    static constexpr const char16_t* GenericClassKey = u"TFT_ELEMENT_TYPE.GENERIC";
    // Data versions: the fader selection repair and the compressor's "opt7" reset of older files.
    static constexpr uint32_t FaderSelVersion = 0x09630000;
    static constexpr uint32_t Opt7Version = 0x09000B00;

    explicit TTFTControl(Bo_ns::IBlockObject* Parent);
    ~TTFTControl() override;
    static Bo_ns::IVAQClass* Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo);

    // ---- project object
    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override;
    Bo_ns::TBBaseStringIntf* GetLabelObject() override;
    UnicodeString GetTypeTag() override { return FShortName; }
    UnicodeString GetDefaultLabel() override;
    UnicodeString GetDisplayName() override;
    int32_t CopyPropertiesFrom(Bo_ns::IVAQEditObject* Source) override;
    UnicodeString GetXMLDefaultText() override { return u"ElemType"; }
    void HardwareHookA() override;
    void HardwareHookB() override;
    bool OnXMLPropertyEvent(Bo_ns::IVAQProperty* Property, int32_t Event, const UnicodeString& Expression) override;

    // Re-selects the XML class by "ElemType" (the generic class without it); keeps the values both classes have.
    void UpdateXMLClass();
    // While one lives, the next TFT control made on this thread starts without an XML class, for its maker to select
    // the element type's class at once (`SelectClassOf`) instead of building the generic class only to switch it.
    class TMadeWithoutClass {
    public:
        TMadeWithoutClass();
        ~TMadeWithoutClass();
        TMadeWithoutClass(const TMadeWithoutClass&) = delete;
        TMadeWithoutClass& operator=(const TMadeWithoutClass&) = delete;

    private:
        bool FBefore;
    };
    // Selects the XML class of the element type, as `UpdateXMLClass` would with "ElemType" holding it (the generic
    // class for a type without one); setting "ElemType" is the caller's.
    void SelectClassOf(uint16_t Type);
    UnicodeString GetShortName() const { return FShortName; }
    // The button grid of a button list; true when a count changed.
    bool UpdateButtonGrid();
    // The container's adaptation to its container type.
    void ApplyContainerType();
    // The reset of a control: the key, the encoder entry, the container and item ids, the page's picture, the values.
    void ResetAll();
    UnicodeString GetKeyIDStr();

    // ---- ITFTControl
    ILogicIDProviding* AsLogicIDProviding() override { return this; }
    TVAQXMLDefined* AsXMLDefined() override { return this; }
    Bo_ns::IItemIDProviding* AsItemIDProviding() override { return this; }
    const Bo_ns::IItemIDProviding* AsItemIDProviding() const override { return this; }
    IPXObject* AsPXObject() override { return this; }
    const IPXObject* AsPXObject() const override { return this; }
    IKeyCarrier* AsKeyCarrier() override { return this; }
    IPotIDProviding* AsPotIDProviding() override { return this; }
    bool SetElemType(uint16_t Type) override;
    uint16_t GetElemType() override;
    Platform::TRect GetRect(int32_t Mode) override;
    IKey* GetKey() override;
    bool IsInsideRect(const Platform::TRect& Rect) override;
    bool IntersectsRect(const Platform::TRect& Rect) override;
    Platform::TPoint GetPosition() override;
    bool SetPosition(int32_t X, int32_t Y) override;
    Platform::TPoint GetSize() override;
    bool SetSize(int32_t Width, int32_t Height) override;
    bool IsResizable() override;
    bool ScaleGeometry(int32_t OldWidth, int32_t NewWidth, int32_t OldHeight, int32_t NewHeight, bool Force,
                       bool ScaleEdges) override;
    bool CanScale(int32_t OldWidth, int32_t NewWidth, int32_t OldHeight, int32_t NewHeight, bool& CanMove,
                  bool& CanResize) override;
    UnicodeString GetName() override { return GetLabel(); }
    ITFTScheme* GetScheme() override;
    bool SetRect(const Platform::TRect& Rect) override;
    Bo_ns::IBlockObject* GetElemTypeRecord() override;
    int32_t GetColorIndex(const UnicodeString& Name) override;
    ITFTView* GetView() override;
    void LinkButtonToPageKey(int16_t FirstProvider) override;
    void MapProvidedIDs(ITFTControl* Source, ITFTImportExportControl* Control) override;
    int32_t GetStackIndex() override;
    void SetStoredRect(int32_t Left, int32_t Top, int32_t Right, int32_t Bottom) override;
    void ClearStoredRect() override { FStoredRect.reset(); }
    int32_t GetCarrierKind() override { return 1; }

    // ---- IEncoder
    UnicodeString GetText(bool) override { return GetLabel(); }
    IPXObject* GetEncoderObject() override { return this; }
    IPotProviderID* GetEncoderPotProvider() override { return GetPotProviderID(); }
    int32_t GetEncoderKind() override;

    // ---- IKeyCarrier: a carrier of at most one key, the button's
    void Destroy() override { delete this; }
    const IPXObject* AsPXObjectConst() override { return this; }
    ILogicProviderID* GetKeysProviderID() override { return GetLogicProviderID(); }
    int32_t GetKeyAddressOffset() override { return -4; }
    // Gives the key the block id 4; nothing without a key.
    int32_t UpdateKeysProvider() override;
    IKey* GetKeyByID(uint32_t) override { return GetKey(); }
    IKey* GetKeyByIndex(uint32_t) override { return GetKey(); }
    int32_t GetIndexOfKey(IKey* Key) override { return Key != nullptr && Key == GetKey() ? 0 : -1; }
    uint32_t GetKeyCount() override { return GetElemType() == tfteButton ? 1 : 0; }
    IKey* GetOrInsertKey(uint32_t, uint8_t) override { return GetKey(); }
    bool KeyFunctionAllowed(uint8_t Number, uint16_t Function) override;
    int32_t GetMaxFaderLayers() override { return 1; }
    int32_t GetCarrierMode() override;
    UnicodeString GetKeyIDStr(IKey*, uint8_t) override { return GetKeyIDStr(); }
    // The carrier type under which the key-function catalogue filters the functions of TFT keys.
    static constexpr uint32_t CarrierType = 4015;

    // ---- ids
    Bo_ns::IItemIDProvider* GetItemIDProvider() override;
    uint32_t GetLogicProviderCount(uint32_t) override { return GetElemType() == tfteButton ? 1 : 0; }
    ILogicProviderID* GetLogicProvider(uint32_t, uint32_t) override { return GetLogicProviderID(); }
    uint32_t GetPotProviderCount(uint32_t) override { return GetElemType() == tfteUpDown ? 1 : 0; }
    IPotProviderID* GetPotProvider(uint32_t, uint32_t) override { return GetPotProviderID(); }
    ILogicProviderID* GetLogicProviderID();
    IPotProviderID* GetPotProviderID();

private:
    // The key of the element type's XML class; the generic class's for a type the database does not name.
    static UnicodeString ClassKeyOf(uint16_t Type);
    // The class key the constructor starts with: none when made under `TMadeWithoutClass`, else the generic one.
    static UnicodeString StartClassKey();
    // Hands the selected class's block-filter flags to the block object.
    void ApplyClassFlags();
    // The properties the control declares itself, beside those of its class.
    void DeclareOwnProperties();
    // Lists the properties as a control made generic and switched lists them, which is also how a control read from
    // a stream has them: those the generic class has too, the control's own (listed after the first Built), the rest.
    void ListAsSwitched(size_t Built);
    bool ReadTypeString(Bo_ns::TVAQPropertyData& Value);
    bool ReadSizeInfo(Bo_ns::TVAQPropertyData& Value);
    bool ReadPPMSourceType(Bo_ns::TVAQPropertyData& Value);
    bool ReadContainerTypeIntention(Bo_ns::TVAQPropertyData& Value);
    uint32_t Number(std::u16string_view Name, uint32_t Default);
    bool Has(std::u16string_view Name);
    bool Loading();
    // The object property of the name as the interface, or null.
    template <class I>
    I* ObjectProperty(std::u16string_view Name);
    void UpdateEncoderEntry(const UnicodeString& Name);
    void RegisterAfterLoad(Bo_ns::TBlockFilter* Filter);
    static void FixFaderSelProc(void* Object, TPXProject* Project);
    static void ResetOpt7Proc(void* Object, TPXProject* Project);

    std::optional<Bo_ns::TItemIDProvider> FItemIDProvider;
    std::unique_ptr<Platform::TRect> FStoredRect;
    UnicodeString FShortName;
    uint32_t FZLevel = 0;
    bool FFaderSelRegistered = false;
    bool FIntentionAdded = false;
    // Made without a class: the own properties wait for the class.
    bool FOwnPending = false;
};

} // namespace Pxd_ns
