// TWizPXAuthFrm, the wizard's "Authorisation" page: the DSP control restrictions of the wizard console's first
// virtual mixer, per authorisation group of the console's users, in an embedded restrictions frame.
#pragma once

#include "Plexor/Windows/BaseFrame.h"

namespace Bo_ns {
class IBlockObject;
}

namespace Plexor_ns {
class TMixerRestrictionsFrm;
}

namespace Wizardfrms_ns {

inline constexpr const char16_t* AuthPageClassName = u"TWizPXAuthFrm";
// The hardware-description key whose terms are the DSP functions the page offers.
inline constexpr const char16_t* AuthRestrictionKey = u"NARestrictions";

class TWizPXAuthFrm : public Plexor_ns::TBaseFrame {
public:
    explicit TWizPXAuthFrm(QWidget* Owner = nullptr);
    ~TWizPXAuthFrm() override;
    static TWizPXAuthFrm* Create(QWidget* Owner);

    // The object whose restrictions are edited: the first virtual mixer of the wizard device as it is now (asked
    // anew on every call, so a mixer or device that went is never answered), null without either; always true.
    bool AuthContext(Bo_ns::IBlockObject*& Object);

    void DoEnable() override;
    void DoDisable() override;

    Plexor_ns::TMixerRestrictionsFrm* RestrictionsFrame() const noexcept { return FRestrictions; }

private:
    Plexor_ns::TMixerRestrictionsFrm* FRestrictions = nullptr;
};

} // namespace Wizardfrms_ns
