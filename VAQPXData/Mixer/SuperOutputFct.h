// TSuperOutputFct with its input list TSOFInputs, the inputs TSOFSources and their sources TSOFSource: a device's
// super output function, which offers one signal of its own built from a fixed number of inputs.
#pragma once

#include "VAQPXData/Audio/SignalProvidingObject.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Base/PXObjectVec.h"
#include "VAQPXData/Base/PXXMLObject.h"
#include "VAQPXData/Intf/AudioIntf.h"
#include "VAQPXData/Intf/LogicIntf.h"
#include "VAQPXData/Intf/MixerIntf.h"

#include <cstdint>
#include <string_view>

namespace Pxd_ns {

class TAudioIDCreationInfo;
class TLogicID;
class TPotID;

// One source of an input: "SourceID" (an audio id), "Level" (dB, -101 off), "PotID" and "ConditionID" (a logic
// id), streamed in that order in "Values". The source with block ID 0 is the input's default one: it refuses
// references and shows "Default" as its logic condition.
class TSOFSource : public TPXXMLObject, public ISOFSource {
public:
    static constexpr const char* ClassName = "Pxd_ns::TSOFSource";
    static constexpr const char16_t* XMLClassKey = u"TSOFCondition";

    explicit TSOFSource(Bo_ns::IBlockObject* Parent);
    ~TSOFSource() override;
    static Bo_ns::IVAQClass* Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo);

    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override;
    bool CanReference(ILogicID* A, ILogicID* B) override;
    // The super output function's tag; "OFCond" without one.
    UnicodeString GetTypeTag() override;
    // The super output function's name for this source; "unknown SOF" without one.
    UnicodeString GetDisplayName() override;
    // From another source: the ids by value, then the level. Nothing for another class or itself.
    int32_t CopyPropertiesFrom(Bo_ns::IVAQEditObject* Source) override;
    using TPXXMLObject::GetPropText;
    // "Default" for the logic condition of the default source.
    UnicodeString GetPropText(const Bo_ns::TVAQPropertyRef& Ref, const Bo_ns::TVAQPropertyData* Value,
                              std::u16string_view Default) override;

    // ---- ISOFSource
    // "Off" or "<level> dB", then " + <pot's text with side>" when a pot is set.
    UnicodeString GetLevelText() override;
    IPXObject* AsPXObject() override { return this; }
    ISuperOutputFct* GetSuperOutputFct() override;

    int8_t GetLevel() const noexcept { return FLevel; }
    IAudioID* GetSourceID();
    TPotID* GetPotID();
    TLogicID* GetConditionID();

private:
    int8_t FLevel = 0;
};

// One input: its sources ("SOURCE"). Its label is "Input <ID + 1>" and cannot be set.
class TSOFSources : public TPXObjectVec, public ISOFSources {
public:
    static constexpr const char* ClassName = "Pxd_ns::TSOFSources";

    explicit TSOFSources(Bo_ns::IBlockObject* Parent);
    ~TSOFSources() override;
    static Bo_ns::IVAQClass* Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo);

    UnicodeString GetLabel() override;
    bool SetLabel(const UnicodeString&) override { return false; }
    // Replaces the sources by copies of the other input's, renumbered from 0; 0 and nothing done for an argument
    // that is no input or this input itself, else 1.
    int32_t Paste(Bo_ns::IVAQEditObject* Source);
    int32_t CopyPropertiesFrom(Bo_ns::IVAQEditObject* Source) override { return Paste(Source); }
    // An empty input gets its default source; the sources are renumbered from 0.
    void EnsureOneSource();

    // ---- ISOFSources
    IPXObjectVec* AsPXObjectVec() override { return this; }
    Bo_ns::IBOBaseVector* AsBOBaseVector() override { return this; }

    TSOFSource* SourceAt(uint32_t Index);
};

// The input list of a super output function.
class TSOFInputs : public TPXObjectVec, public ISOFInputs {
public:
    static constexpr const char* ClassName = "Pxd_ns::TSOFInputs";

    TSOFInputs(Bo_ns::IBlockObject* Parent, uint32_t ID, const char16_t* ElementName);
    ~TSOFInputs() override;
    static Bo_ns::IVAQClass* Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo);

    // ---- ISOFInputs
    IPXObjectVec* AsPXObjectVec() override { return this; }
    Bo_ns::IBOBaseVector* AsBOBaseVector() override { return this; }

    TSOFSources* InputAt(uint32_t Index);
};

// Lives in the audio section's list "SuperOutputFct". "Values" holds "Options" (8 bits, kept as read) and
// "ObjectLabel", then follow the inputs ("&Inputs") and the provider ("&APIDs"). A new one has as many inputs as the
// device constant "RESOURCE.SOF_INPUTS_DIVIDER" says; reading keeps the stored ones and renumbers them and their
// sources from 0.
class TSuperOutputFct : public TPXObject, public TSignalProvidingObject, public ISuperOutputFct {
public:
    static constexpr const char* ClassName = "Pxd_ns::TSuperOutputFct";
    static constexpr uint32_t InputsID = 2;
    // Audio-id type of the signal.
    static constexpr uint32_t SignalType = 9;
    // The most inputs a device constant can give.
    static constexpr int32_t MaxInputs = 65535;

    explicit TSuperOutputFct(Bo_ns::IBlockObject* Parent);
    ~TSuperOutputFct() override;
    static Bo_ns::IVAQClass* Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo);

    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override;
    UnicodeString GetTypeTag() override { return u"SOF"; }
    // An input: "<label>.Input <i>"; a source: "<label or default label>.Input <i> - Source <j>" (both from 1);
    // anything else: the project object's display name.
    UnicodeString GetDisplayName(Bo_ns::IBlockObject* Child);
    UnicodeString GetDisplayName() override { return GetDisplayName(nullptr); }
    // From another super output function: label and copies of its inputs under their IDs, not renumbered; the
    // options byte stays. Nothing for another class or itself.
    int32_t CopyPropertiesFrom(Bo_ns::IVAQEditObject* Source) override;

    // The one signal (type 9, mono), and its release.
    virtual void InitProvidedIDs();
    virtual void ReleaseProvidedIDs();
    static TAudioIDCreationInfo CreationInfo();

    // ---- ISuperOutputFct
    uint32_t GetSOFInputCount() override { return FInputs->Size(); }
    // Undo step "TakeRFromL"; label with a final L turned to R, and copies of the other's inputs renumbered
    // from 0 whose stereo left sources become right ones; the options byte stays.
    void TakeRFromL(ISuperOutputFct* Other) override;
    ISignalProvidingObject* AsSignalProvidingObject() override { return this; }
    IPXObject* AsPXObject() override { return this; }
    Bo_ns::IBOBaseVector* GetInputs() override { return FInputs; }

    uint8_t GetOptions() const noexcept { return FOptions; }
    TSOFInputs& Inputs() noexcept { return *FInputs; }

private:
    // Replaces the inputs by copies of the other's.
    void CopyInputsFrom(TSuperOutputFct& Other, bool RightChannel);

    uint8_t FOptions = 0;
    TSOFInputs* FInputs; // owned child
};

} // namespace Pxd_ns
