// The console wizard's naming and binding rules.
#include "Plexor/WizardFrms/Core/WizardRules.h"

#include "Platform/Format.h"

namespace Wizardfrms_ns {

UnicodeString WizardKey(const UnicodeString& Prefix, const UnicodeString& Name) {
    return Platform::Format(u"%s_%s", Prefix, Name);
}

std::vector<UnicodeString> DimResetNames(const UnicodeString& LinkName) {
    const size_t Separator = LinkName.find(u'_');
    if (Separator == UnicodeString::npos || Separator == 0)
        return {};
    const char16_t Last = LinkName.back();
    if (Last < u'0' || Last > u'9')
        return {};
    const UnicodeString Base = LinkName.substr(0, Separator);
    const int Talk = Last - u'0';
    return {Platform::Format(u"%s_TALK%d_DIM%d", Base, Talk, 1), Platform::Format(u"%s_TALK%d_DIM%d", Base, Talk, 2)};
}

UnicodeString CueTwinName(const UnicodeString& BoxName) {
    const size_t Separator = BoxName.find(u'_');
    if (Separator == UnicodeString::npos)
        return {};
    const UnicodeString Prefix = BoxName.substr(0, Separator + 1);
    // Only the two boxes of a pair have a twin: a dim or mono box next to them leaves the pair alone.
    if (BoxName.find(u"_CUESPLIT") != UnicodeString::npos)
        return Prefix + u"CUETO";
    if (BoxName.find(u"_CUETO") != UnicodeString::npos)
        return Prefix + u"CUESPLIT";
    return {};
}

bool ChangesConsoleShape(const UnicodeString& PropertyName) {
    return PropertyName == u"FaderCount" || PropertyName == u"FaderFrameSplitMode" ||
           PropertyName == u"FaderFrameFlatMode" || PropertyName == u"FaderType";
}

const std::array<TWizardTab, 9>& WizardTabs() {
    static const std::array<TWizardTab, 9> Tabs{{
        {u"Hardware", u"TWizPXHardwareFrm"},
        {u"System Settings", u"TWizPXSysSettingsFrm"},
        {u"I/O Settings", u"TWizPXIOConfigFrm"},
        {u"Console", u"TWizPXConsoleFrm"},
        {u"Channel Assigment", u"TWizPXChAssignFrm"},
        {u"Monitoring", u"TWizPXMonitoringFrm"},
        {u"Buses", u"TWizPXTalkbackFrm"},
        {u"On Air Switch", u"TWizTXSwitchFrm"},
        {u"Authorisation", u"TWizPXAuthFrm"},
    }};
    return Tabs;
}

UnicodeString WizardCaption(const UnicodeString& ModelName, const UnicodeString& DisplayName) {
    return Platform::Format(u"%s \"%s\"", ModelName, DisplayName);
}

} // namespace Wizardfrms_ns
