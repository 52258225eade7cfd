// TKeyCarrierAssistant and TKeyCarrierAssistantPage: the TFT key carrier of a unit that lays its pages, views,
// controls, keys and encoders out from a view assistant of the hardware database, and its pages.
#pragma once

#include "VAQData/Core/VAQClassID.h"
#include "VAQPXData/Base/PXXMLObject.h"
#include "VAQPXData/Keys/KeyCarrierUnit.h"

#include <cstdint>

namespace Hwinfo_ns {
class IHWInfo;
class IHWViewTemplate;
class IHWViewElem;
class IHWAssistedKey;
} // namespace Hwinfo_ns

namespace Pxd_ns {

class ITFTView;
class ITFTControl;
class ITFTScheme;

// {D99CA5C7-D881-4767-A52C-B7C44A4A6402}
inline constexpr Bo_ns::TVAQClassID ClassID_TKeyCarrierAssistant{
    0xD99CA5C7, 0xD881, 0x4767, {0xA5, 0x2C, 0xB7, 0xC4, 0x4A, 0x4A, 0x64, 0x02}};
// {028299CF-9660-4605-8AA2-17748E56913C}
inline constexpr Bo_ns::TVAQClassID ClassID_TKeyCarrierAssistantPage{
    0x028299CF, 0x9660, 0x4605, {0x8A, 0xA2, 0x17, 0x74, 0x8E, 0x56, 0x91, 0x3C}};

// One page of the assistant: its block ID is the ID of its view template. Its nine properties are the user's
// handles on the generated screens; a change is forwarded to the assistant, which pushes it into the controls
// that the view assistant links to the property.
class TKeyCarrierAssistantPage : public TPXXMLObject, public IKeyCarrierAssistantPage {
public:
    static constexpr const char* ClassName = "Pxd_ns::TKeyCarrierAssistantPage";

    TKeyCarrierAssistantPage(Bo_ns::IBlockObject* Parent, uint16_t BlockFlags);
    static Bo_ns::IVAQClass* Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo);

    // "Values": the nine page properties in their order; nothing else.
    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override;
    UnicodeString GetTypeTag() override { return UnicodeString(); }
    // "TFT Assistant " and the label text, or the default label.
    UnicodeString GetLabel() override;
    // "(<type tag> <number>)", the number being the block ID plus 1.
    UnicodeString GetDefaultLabel() override;
    int32_t QueryPropertyEvent(Bo_ns::IVAQProperty*) override { return Bo_ns::pevChanged; }
    void OnPropertyEvent(Bo_ns::IVAQProperty* Property, int32_t Kind) override;

    // ---- IKeyCarrierAssistantPage
    IPXObject* AsPXObject() override { return this; }
    const IPXObject* AsPXObjectConst() const override { return this; }
    IKeyCarrierAssistant* GetAssistant() override;

    // A new view of the device's scheme filled from the page's template; its ID goes to "PageView".
    virtual void CreateViewFromTemplate();
    // Deletes the page's view and its centre view; the scheme's answer for the centre view.
    virtual ITFTView* DeleteViews();

    // The view "PageView" / "CenterView" refers to, or null.
    ITFTView* GetPageView();
    ITFTView* GetCenterView();

private:
    // The object a written reference value stands for.
    Bo_ns::IItemIDProvider* Referenced(std::u16string_view Name);
    ITFTView* ReferencedView(std::u16string_view Name);
    void ViewChanged(Bo_ns::IVAQProperty*, const Bo_ns::TVAQPropertyData&, const Bo_ns::TVAQPropertyData&, int32_t);
    void CenterChanged(Bo_ns::IVAQProperty*, const Bo_ns::TVAQPropertyData&, const Bo_ns::TVAQPropertyData&, int32_t);
    void ContainerTypeChanged(Bo_ns::IVAQProperty*, const Bo_ns::TVAQPropertyData&, const Bo_ns::TVAQPropertyData&,
                              int32_t);
    void LabelChanged(Bo_ns::IVAQProperty*, const Bo_ns::TVAQPropertyData&, const Bo_ns::TVAQPropertyData&, int32_t);
    void EncoderChanged(Bo_ns::IVAQProperty* Property, const Bo_ns::TVAQPropertyData&, const Bo_ns::TVAQPropertyData&,
                        int32_t);
    bool GetEncoder1Elem(Bo_ns::TVAQPropertyData& Value);
    bool GetEncoder2Elem(Bo_ns::TVAQPropertyData& Value);
};

// The TFT assistant carrier of a unit (block ID 18 under the unit, element name "TFTASSISTANT"). It keeps the keys
// vector of the unit carrier it derives from, a pages vector (child 3, "Page"), the view assistant's ID and the
// index of the active page. Keys that the active page's template places on the screen are served by the controls
// of the active view. Each key or control operation takes the assistant's lock once (exclusively when it changes
// keys or controls); no exception leaves an operation.
class TKeyCarrierAssistant : public TKeyCarrierUnit, public IKeyCarrierAssistant {
public:
    static constexpr const char* ClassName = "Pxd_ns::TKeyCarrierAssistant";
    static constexpr uint32_t PagesID = 3;
    // The option bit of a stream filter that leaves the pages out.
    static constexpr uint32_t NoPagesOption = 0x800;
    // Element types the assistant treats itself.
    static constexpr uint32_t KeyElement = 2;
    static constexpr uint32_t EncoderElementType = 11;
    static constexpr uint32_t ContainerElement = 28;

    explicit TKeyCarrierAssistant(Bo_ns::IBlockObject* Parent);
    ~TKeyCarrierAssistant() override;
    static Bo_ns::IVAQClass* Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo);

    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override;
    void AfterReadHook(Bo_ns::TBlockFilter* Filter) override;
    UnicodeString GetTypeTag() override { return u"TFT Assistant"; }
    // The unit's label.
    UnicodeString GetLabel() override;

    // ---- IKeyCarrier
    void Destroy() override;
    IKey* GetKeyByID(uint32_t Number) override;
    IKey* GetKeyByIndex(uint32_t Index) override;
    int32_t GetIndexOfKey(IKey* Key) override;
    IKey* GetOrInsertKey(uint32_t Number, uint8_t Force) override;
    bool CanDeleteKey(IKey* Key) override;
    // 0 when the unit is in no mixer or the key may not be deleted; 1 otherwise (the pointer cleared when deleted).
    int32_t DeleteKey(IKey*& Key) override;
    bool IsOwnKey(IKey*) override { return false; }
    bool InsertIndependentKey(uint32_t) override { return false; }
    bool HasOwnKeys() override { return false; }
    bool DeleteIndependentKey(uint32_t) override { return false; }
    bool KeyFunctionAllowed(uint8_t Number, uint16_t Function) override;
    UnicodeString GetKeyIDStr(IKey* Key, uint8_t Flag) override;
    uint32_t GetKeyConfigLockState(uint32_t Number) override;

    // ---- IKeyCarrierImpl
    bool IsAssistant() override { return true; }
    uint32_t GetKeyID(IKey* Key) override;
    void ClearKeys() override;
    void TakeOverKeys(IKeyCarrierImpl* Previous) override;
    void Detach() override;
    void ClearAssistedKeys() override;

    // ---- IKeyCarrierAssistant
    IKeyCarrierImpl* AsKeyCarrierImpl() override { return this; }
    int32_t SetupFromViewAssistant(Hwinfo_ns::IHWViewAssistant* Definition) override;
    Hwinfo_ns::IHWViewAssistant* GetViewAssistant() override;
    int32_t IndexOfView(ITFTView* View) override;
    bool SetActiveViewIndex(int32_t Index) override;
    ITFTView* GetActiveView() override;
    uint32_t GetPageCount() override;
    int32_t GetActiveViewIndex() override { return FActiveViewIndex; }
    IPXObjectVec* GetPagesVector() override;
    const IPXObjectVec* GetPagesVectorConst() const override;
    void SetPageColor(uint32_t PageID, uint32_t ColorIndex) override;
    void SetPageLabel(uint32_t PageID, const UnicodeString& Text) override;
    UnicodeString GetPageLabel(int32_t Index) override;
    void SetPageView(uint32_t PageID, Bo_ns::IItemIDProvider* View) override;
    void SetCenterView(uint32_t PageID, Bo_ns::IItemIDProvider* View) override;
    void SetContainerType(uint32_t PageID, Bo_ns::IItemIDProvider* ContainerType) override;
    void SetEncoder(uint32_t PageID, uint32_t Encoder, Bo_ns::IItemIDProvider* ElemType) override;
    Bo_ns::IBlockObject* GetEncoderElem(uint32_t PageID, uint32_t Encoder) override;
    uint32_t SetTFTGroup(uint32_t Value) override;
    bool IsAssistantEmpty() override;
    bool UsesTFTView(uint32_t ID) override;
    UnicodeString GetActiveViewText() override;

    // ---- the assistant's own steps
    // Fills the view from the template: view type, design type, label, and the controls of the elements marked for
    // creation (with the assisted keys of key elements when an assistant is given).
    static void FillViewFromTemplate(ITFTView* View, Hwinfo_ns::IHWViewTemplate* Template,
                                     TKeyCarrierAssistant* Assistant);
    // The new encoder control's element record, or null.
    Bo_ns::IBlockObject* InsertEncoder(uint32_t PageID, uint32_t Encoder, uint32_t ElemType);
    void DeleteEncoder(uint32_t PageID, uint32_t Encoder);
    // Step 1 of a fresh setup and of reading: the unit's "DefaultView"/"ActiveView" follow page 0 (FromPages), or
    // are cleared without pages.
    void ResetActiveView(bool FromPages);
    TKeyCarrierAssistantPage* FindPage(uint32_t PageID);
    TKeyCarrierAssistantPage* PageAt(uint32_t Index);
    uint32_t GetAssistantID() const noexcept { return FAssistantID; }

    // The device's TFT scheme, or null.
    ITFTScheme* GetScheme();

private:
    // ---- steps that run under the caller's lock
    struct TAssisted {
        Hwinfo_ns::IHWInfo* Key = nullptr;     // the assisted-key record
        Hwinfo_ns::IHWInfo* Element = nullptr; // its key element in the active template
    };
    TAssisted ResolveAssisted(uint32_t KeyID);
    Hwinfo_ns::IHWInfo* ActiveTemplate();
    ITFTControl* LinkedControl(Hwinfo_ns::IHWInfo* Element);
    IKey* GetOrInsertKeyUnlocked(uint32_t Number);
    bool CanDeleteKeyUnlocked(IKey* Key);
    int32_t DeleteKeyUnlocked(IKey*& Key);
    IKey* GetOrCreateControl(Hwinfo_ns::IHWInfo* Element);
    void DeleteControl(Hwinfo_ns::IHWInfo* Element);
    // Adds a control of the element type to the view with the element's item id; "configstr" applied.
    static ITFTControl* AddElementControl(ITFTView* View, Hwinfo_ns::IHWInfo* Element, uint32_t ElemType);
    static void SetFlexKeyPosition(ITFTView* View, uint32_t LinkID, ITFTControl* Control);
    // The key of the ID in the keys vector, made with the assisted key's "keydata" when missing (no undo step when
    // Caption is null); its "TFTGroup" is the unit's.
    IKey* MakeAssistedKey(uint32_t KeyID, Hwinfo_ns::IHWInfo* AssistedKey, const char16_t* Caption);
    void RecordKeysUndo(const char16_t* Caption);
    Hwinfo_ns::IHWInfo* EncoderElement(uint32_t PageID, uint32_t Encoder, ITFTView*& View);
    // Each entry "page.control.path" of the list's texts (split at ";"): the control of that unique name in the view
    // of the page of that unique name takes the value at the path; entries that do not resolve are skipped.
    void ApplyToLinkedControls(const UnicodeString& ListName, const Bo_ns::TVAQPropertyData& Value);
    TKeyCarrierAssistantPage* PageNamed(const UnicodeString& Name);
    static IPXObject* ControlNamed(ITFTView* View, const UnicodeString& Name);
    bool ReadActiveView(Bo_ns::TVAQPropertyData& Value);
    bool WriteActiveView(const Bo_ns::TVAQPropertyData& Value);
    void ActiveViewChanged(Bo_ns::IVAQProperty*, const Bo_ns::TVAQPropertyData&, const Bo_ns::TVAQPropertyData&,
                           int32_t);
    ITFTView* ResolveView(const Bo_ns::TVAQPropertyData& Value);
    void AddUnitActiveView();
    // Whether the parent unit still holds this assistant as its carrier.
    bool UnitHoldsThis();

    TPXObjectVec* FPages = nullptr; // owned
    uint32_t FAssistantID = 0;
    int32_t FActiveViewIndex = -1;
    Bo_ns::TVAQPropertyRef FActiveViewLink;
    IPXObject* FLinkedUnit = nullptr;
    bool FDetached = false;
    bool FStreaming = false;
};

} // namespace Pxd_ns
