// TOutputFct and TOFCondition: an output function of a device's audio section, which offers one signal of its own
// fed by an ordered list of conditions, and one such condition with its logic condition, two sources, levels and pots.
#pragma once

#include "VAQPXData/Audio/SignalProvidingObject.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Base/PXObjectVec.h"
#include "VAQPXData/Base/PXXMLObject.h"
#include "VAQPXData/Intf/LogicIntf.h"
#include "VAQPXData/Intf/MixerIntf.h"

#include <cstdint>
#include <string_view>

namespace Pxd_ns {

class TAudioIDCreationInfo;
class TLogicID;
class TPotID;

// One condition: "Condition" (a logic id), "Source1"/"Source2" (audio ids), "Level1"/"Level2" (dB, -101 off) and
// "Pot1"/"Pot2" (pot ids), streamed in that order in "Values". The condition with block ID 0 is the default one:
// it refuses references and shows "Default" as its logic condition.
class TOFCondition : public TPXXMLObject, public IOFCondition {
public:
    static constexpr const char* ClassName = "Pxd_ns::TOFCondition";
    static constexpr const char16_t* XMLClassKey = u"TOFCondition";
    static constexpr int8_t LevelOff = -101;

    explicit TOFCondition(Bo_ns::IBlockObject* Parent);
    ~TOFCondition() override;
    static Bo_ns::IVAQClass* Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo);

    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override;
    // False for the default condition; otherwise the project object's rule.
    bool CanReference(ILogicID* A, ILogicID* B) override;
    // The output function's tag; "OFCond" without one.
    UnicodeString GetTypeTag() override;
    // "<output function's display name> Cond <ID + 1>"; "unknown OF" without an output function.
    UnicodeString GetDisplayName() override;
    // From another condition: the ids by value (the default condition keeps no logic condition), then the
    // levels. Nothing for another class or itself.
    int32_t CopyPropertiesFrom(Bo_ns::IVAQEditObject* Source) override;
    using TPXXMLObject::GetPropText;
    // "Default" for the logic condition of the default condition.
    UnicodeString GetPropText(const Bo_ns::TVAQPropertyRef& Ref, const Bo_ns::TVAQPropertyData* Value,
                              std::u16string_view Default) override;

    // ---- IOFCondition
    IPXObject* AsPXObject() override { return this; }
    IOutputFct* GetOutputFct() override;

    // The held values; null where the property holds no such value (a bare model without the named types).
    TLogicID* GetCondition();
    IAudioID* GetSource(uint32_t Number);
    TPotID* GetPot(uint32_t Number);
    int8_t GetLevel(uint32_t Number) const noexcept { return Number == 2 ? FLevel2 : FLevel1; }

private:
    int8_t FLevel1 = 0;
    int8_t FLevel2 = 0;
};

// Lives in the audio section's list "OF". "Values" holds "ObjectLabel" and "Options" (bit 0 is "Priority", the
// other bits are kept as read), then follow the conditions ("&OFConditions", id 2) and the provider ("&APIDs").
// Reading renumbers the conditions from 0. A new output function holds the default condition.
class TOutputFct : public TPXObject, public TSignalProvidingObject, public IOutputFct {
public:
    static constexpr const char* ClassName = "Pxd_ns::TOutputFct";
    static constexpr uint32_t ConditionsID = 2;
    // Audio-id type of the signal.
    static constexpr uint32_t SignalType = 7;
    static constexpr size_t LabelLength = 16;

    explicit TOutputFct(Bo_ns::IBlockObject* Parent);
    ~TOutputFct() override;
    static Bo_ns::IVAQClass* Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo);

    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override;
    UnicodeString GetTypeTag() override { return u"OF"; }
    // From another output function: label, Priority and copies of its conditions, renumbered from 0; the
    // sub-channels stay. Nothing for another class or itself.
    int32_t CopyPropertiesFrom(Bo_ns::IVAQEditObject* Source) override;

    // The one signal (type 7, mono); with prioritisation allowed, some output function of Priority 1 and the
    // device's count exactly one above its maximum, this one takes Priority 1.
    virtual void InitProvidedIDs();
    virtual void ReleaseProvidedIDs();
    static TAudioIDCreationInfo CreationInfo();

    // ---- IOutputFct
    // Undo step "TakeRFromL"; label with a final L turned to R, Priority, and copies of the other's conditions
    // whose stereo left sources become right ones.
    void TakeRFromL(IOutputFct* Other) override;
    ISignalProvidingObject* AsSignalProvidingObject() override { return this; }
    IPXObject* AsPXObject() override { return this; }
    Bo_ns::IBOBaseVector* GetConditions() override { return FConditions; }

    uint32_t GetOptions() const noexcept { return FOptions; }
    uint8_t GetPriority() const noexcept { return static_cast<uint8_t>(FOptions & 1); }
    TPXObjectVec& Conditions() noexcept { return *FConditions; }

private:
    bool GetLabelProp(Bo_ns::TVAQPropertyData& Out);
    // At most LabelLength characters are kept.
    bool SetLabelProp(const Bo_ns::TVAQPropertyData& In);
    // Replaces the conditions by copies of the other's, renumbered from 0; with RightChannel the stereo left
    // sources of the copies become right ones.
    void CopyConditionsFrom(TOutputFct& Other, bool RightChannel);
    // Brings the "Priority" property up to the options word after the word was written directly.
    void RefreshPriority();

    uint32_t FOptions = 0;
    TPXObjectVec* FConditions; // owned child
};

// The label a right-channel twin takes: a final 'L' becomes 'R'; any other text as it is.
UnicodeString RightChannelLabel(const UnicodeString& Left);
// A stereo (format 1) left channel (sub-channel 0) becomes the right one; any other id stays.
void MakeRightChannel(IAudioID* ID);

} // namespace Pxd_ns
