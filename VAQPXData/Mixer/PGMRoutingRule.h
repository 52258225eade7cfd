// TPGMRoutingRule: a programme-bus routing rule of a virtual mixer: a label, an item id of its own and a 64-bit deny
// mask kept as two 32-bit words.
#pragma once

#include "VAQData/Identifiers/ItemIDProvider.h"
#include "VAQData/Values/BVVector.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Intf/MixerIntf.h"

#include <cstdint>
#include <optional>

namespace Pxd_ns {

// A rule sits in its mixer's list "PGMRules": its mixer is the list's parent, so its mixer number follows the mixer's
// and cannot be set. The list gives a rule it has just inserted a new id and takes it back before deleting it.
class TPGMRoutingRule : public TPXObject,
                        public IVirtualMixerVirtualChild,
                        public IPGMRoutingRule,
                        public Bo_ns::IItemIDProviding {
public:
    static constexpr const char* ClassName = "Pxd_ns::TPGMRoutingRule";
    static constexpr uint32_t DenyListID = 2;
    static constexpr uint8_t NoMixer = 255;

    explicit TPGMRoutingRule(Bo_ns::IBlockObject* Parent);
    ~TPGMRoutingRule() override;
    static Bo_ns::IVAQClass* Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo);

    // "Values" with "ObjectLabel", then "&PGMDeny" unless the filter streams values only. A deny list read short is
    // padded with 0 to its two words (logged); a longer one stays as read.
    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override;
    UnicodeString GetTypeTag() override { return u"PGM Rule"; }
    // The base initialisation empties the deny list; the rule keeps its two words (0), as a new rule has them, so that
    // a read that streams nothing of the rule leaves it whole.
    void InitValues() override;
    // From another rule: its label and its deny words; from anything else nothing.
    int32_t CopyPropertiesFrom(Bo_ns::IVAQEditObject* Source) override;
    // The list's insert and delete hooks.
    void AfterAdd() override { UpdateRuleID(); }
    void BeforeDelete() override { ClearRuleID(); }

    // A new id by the scheme's rule; nothing outside a mixer's list.
    virtual void UpdateRuleID();
    // The id goes away: the references to it take the scheme's default.
    virtual void ClearRuleID();

    // ---- IPGMRoutingRule
    IPXObject* AsPXObject() override { return this; }
    IVirtualMixerVirtualChild* AsVirtualMixerVirtualChild() override { return this; }
    // False when the mask is the current one (no undo step); else one step "Set" / "Talk attenuation" / the low word.
    bool SetDenyMask(uint64_t Mask) override;
    uint64_t GetDenyMask() override;

    // ---- IVirtualMixerVirtualChild: answered from the rule's place
    uint8_t GetMixerID() override;
    bool SetMixerID(uint8_t) override { return false; }
    IVirtualMixer* GetVirtualMixer() override;

    // ---- IItemIDProviding
    Bo_ns::IItemIDProvider* GetItemIDProvider() override;
    Bo_ns::IItemIDProviding* AsItemIDProviding() { return this; }
    uint32_t GetDenyWordCount() { return FDenyList.Size(); }

private:
    // The two words exist.
    void PadDenyList();

    Bo_ns::TBVVector<unsigned int> FDenyList;
    std::optional<Bo_ns::TItemIDProvider> FRuleID;
};

} // namespace Pxd_ns
