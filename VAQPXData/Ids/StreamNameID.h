// TStreamNameID: the text by which a project object names an audio stream, a string value that acts as an audio id,
// with its data-type definition.
#pragma once

#include "VAQData/Core/VAQDataTypes.h"
#include "VAQData/Core/VAQEditObject.h"
#include "VAQData/Identifiers/ValueRegister.h"
#include "VAQData/Properties/VAQProperty.h"
#include "VAQData/Properties/VAQPropertyRef.h"
#include "VAQData/Values/BVarString2.h"
#include "VAQPXData/Intf/AudioIntf.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/PXProjectIntf.h"

#include <cstdint>

namespace Pxd_ns {

// The data type of stream names: class TStreamNameID, kind 29 (object).
class TVAQStreamNameIDDef : public Bo_ns::TBaseVAQDataTypeDef {
public:
    TVAQStreamNameIDDef(uint16_t MaxLength, uint16_t Options, Bo_ns::ICharFilter* Filter) noexcept;
    uint16_t GetMaxLength() const noexcept { return FMaxLength; }
    uint16_t GetOptions() const noexcept { return FOptions; }
    Bo_ns::ICharFilter* GetFilter() const noexcept { return FFilter; }
    // The class parameters of a value of this type with the text.
    Bo_ns::TVAQVarParam MakeParams(const UnicodeString& Text) const;

private:
    uint16_t FMaxLength;
    uint16_t FOptions;
    Bo_ns::ICharFilter* FFilter;
};

// The parameter preparer of stream names: ["", maximum length, options, character filter] of the
// type; answers true.
bool PrepareStreamNameIDParams(const Bo_ns::TBaseVAQDataTypeDef* Definition, Bo_ns::IBlockObject* Owner,
                               Bo_ns::IVAQPropertyManager* Source, Bo_ns::TVAQClassInfo* ClassInfo);

// The value is a member of its project's register of stream names (register 4) for its whole
// life; a value whose owner lies in no project has no register and records nothing for undo.
// Until a property binds it (BindProperty, or the property system through SetProperty), a new text
// is refused. Reading from a stream goes through the string value and sends no notice.
class TStreamNameID : public Bo_ns::TBVarString2,
                      public Bo_ns::TVAQEditObject,
                      public Bo_ns::IRegisteredValue,
                      public IStreamNameID,
                      public IAudioID,
                      public Bo_ns::IVAQPropertyCache {
public:
    static constexpr const char* ClassName = "Pxd_ns::TStreamNameID";
    static constexpr uint32_t StreamNameRegister = 4;
    // The text and flags of the string, not the audio id's signal text and flag word.
    using Bo_ns::TBVarString2::GetFlags;
    using Bo_ns::TBVarString2::GetText;

    // Limits from the class parameters (default text, maximum length, options, filter).
    TStreamNameID(Bo_ns::IBlockObject* Owner, Bo_ns::TVAQClassInfo** ClassInfo);
    TStreamNameID(Bo_ns::IBlockObject* Owner, uint16_t MaxLength, uint16_t Options, Bo_ns::ICharFilter* Filter);
    ~TStreamNameID() override;
    TStreamNameID(const TStreamNameID&) = delete;
    TStreamNameID& operator=(const TStreamNameID&) = delete;

    static Bo_ns::IVAQClass* Create(Bo_ns::IBlockObject* Owner, Bo_ns::TVAQClassInfo*& ClassInfo);

    // Changes the text; the string value's result, 0 when nothing changed.
    int32_t SetStreamText(const UnicodeString& Text) override;
    int32_t SetStreamText(Bo_ns::TBVarString2& Source) { return SetStreamText(Source.GetText()); }
    UnicodeString GetStreamText() override { return GetText(); }
    void BeforeUpdate(Bo_ns::TVAQPropertyData& Record);
    // Logs the change when asked to (a real change, or a newly bound property).
    void AfterUpdate(Bo_ns::TVAQPropertyData& Record, bool LogChange);
    void BindProperty(Bo_ns::IVAQPropertyIntern* Property);
    bool IsBound() const noexcept { return FProperty.IsValid(); }
    // A new value with the same limits, filter, text and owner; the caller owns it.
    Bo_ns::IVAQClass* Clone(uint8_t DeepCopy = 0) override;
    bool IsCloneable() const override { return true; }
    IPXProject* GetProject() const noexcept { return FProject; }

    // ---- edit object
    UnicodeString GetLabel() override { return GetText(); }
    bool SetLabel(const UnicodeString&) override { return false; }
    int32_t CopyPropertiesFrom(Bo_ns::IVAQEditObject*) override { return 0; }

    // ---- IRegisteredValue
    Bo_ns::IBlockObject* GetOwner() override { return TBVarString2::GetOwner(); }
    int32_t GetIDInRegister() override;
    void Register() override;
    void Unregister() override;
    Bo_ns::TValueRegister* GetRegister() override { return FRegister; }
    Bo_ns::IBlockObject* GetParent() override { return TBVarString2::GetOwner(); }
    bool SetParent(Bo_ns::IBlockObject*) override { return false; }

    // ---- IVAQPropertyCache
    void SetProperty(Bo_ns::IVAQPropertyIntern* Property) override { BindProperty(Property); }

    // ---- IAudioID, as a stream name answers it
    IBaseDevice* GetAudioDevice() override;
    bool IsSet() override { return !GetText().empty(); }
    bool IsAudioIDEmpty() override { return GetText().empty(); }
    bool CanReferenceSource(IPXObject* Source) override;
    bool AcceptsKind(int32_t Kind) override { return Kind == 4 || Kind == 16; }
    int32_t GetKindLimit() override { return 63; }
    int32_t GetGroupLimit() override { return 20; }
    bool GetDistinguishingFlag() override { return false; }
    UnicodeString GetAudioIDText() override { return GetText(); }

private:
    void Join();

    IPXProject* FProject = nullptr;             // not owned
    Bo_ns::TValueRegister* FRegister = nullptr; // not owned
    Bo_ns::TVAQPropertyRef FProperty;
};

} // namespace Pxd_ns
