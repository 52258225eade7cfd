// The rules of the channel assignment, monitoring and on-air switch pages.
#include "Plexor/WizardFrms/Core/WizardPageRules.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace Wizardfrms_ns {

namespace {

using TPairs = std::vector<std::pair<UnicodeString, UnicodeString>>;

UnicodeString FindLink(const TPairs& Pairs, const UnicodeString& ButtonName) {
    for (const auto& [Button, Link] : Pairs)
        if (Button == ButtonName)
            return Link;
    return {};
}

// "X_<To>n" for "X_<From>n": the part after the first "_" must be From and one last character.
UnicodeString Partner(const UnicodeString& Name, std::u16string_view From, std::u16string_view To) {
    const size_t Separator = Name.find(u'_');
    if (Separator == UnicodeString::npos || Separator == 0)
        return {};
    const std::u16string_view Rest = std::u16string_view(Name).substr(Separator + 1);
    if (Rest.size() != From.size() + 1 || Rest.substr(0, From.size()) != From)
        return {};
    UnicodeString Result = Name.substr(0, Separator + 1);
    Result += UnicodeString(To);
    Result += Rest.back();
    return Result;
}

} // namespace

int32_t LayerTabCount(int32_t DeviceLayers, int32_t FaderLayers, uint32_t HeldLayers) {
    const int32_t Allowed = std::max(std::min(DeviceLayers, FaderLayers), 0);
    const int64_t Held = std::min<int64_t>(HeldLayers, INT32_MAX);
    return int32_t(std::max<int64_t>(Allowed, Held));
}

UnicodeString LayerTabCaption(int32_t Index) {
    if (Index < 0 || Index >= 26)
        return u"Layer ?";
    UnicodeString Caption = u"Layer ";
    Caption += char16_t(u'A' + Index);
    return Caption;
}

int32_t KeptLayerTab(int32_t Remembered, int32_t Count) {
    return Remembered >= 0 && Remembered < Count ? Remembered : 0;
}

const TPairs& MonitoringButtonLinks() {
    static const TPairs Pairs{
        {u"btn_MON1_SPK_TB1_Cond", u"SPK1_COND1"},  {u"btn_MON1_SPK_TB2_Cond", u"SPK1_COND2"},
        {u"btn_MON1_SPK_TB1_Src", u"SPK1_SOURCE1"}, {u"btn_MON1_SPK_TB2_Src", u"SPK1_SOURCE2"},
        {u"btn_MON1_SPK_DIM_Cond", u"SPK1_DIM"},    {u"btn_MON1_SPK_MUTE_Cond", u"SPK1_MUTE"},
        {u"btn_MON1_HP_TB1_Cond", u"HP1_COND1"},    {u"btn_MON1_HP_TB2_Cond", u"HP1_COND2"},
        {u"btn_MON1_HP_TB1_Src", u"HP1_SOURCE1"},   {u"btn_MON1_HP_TB2_Src", u"HP1_SOURCE2"},
        {u"btn_MON2_SPK_TB1_Cond", u"SPK2_COND1"},  {u"btn_MON2_SPK_TB2_Cond", u"SPK2_COND2"},
        {u"btn_MON2_SPK_TB1_Src", u"SPK2_SOURCE1"}, {u"btn_MON2_SPK_TB2_Src", u"SPK2_SOURCE2"},
        {u"btn_MON2_SPK_DIM_Cond", u"SPK2_DIM"},    {u"btn_MON2_HP_TB1_Cond", u"HP2_COND1"},
        {u"btn_MON2_HP_TB2_Cond", u"HP2_COND2"},    {u"btn_MON2_HP_TB1_Src", u"HP2_SOURCE1"},
        {u"btn_MON2_HP_TB2_Src", u"HP2_SOURCE2"},   {u"btn_MON3_TB1_Cond", u"MON3_COND1"},
        {u"btn_MON3_TB2_Cond", u"MON3_COND2"},      {u"btn_MON3_TB1_Src", u"MON3_SOURCE1"},
        {u"btn_MON3_TB2_Src", u"MON3_SOURCE2"},     {u"btn_MON4_TB1_Cond", u"MON4_COND1"},
        {u"btn_MON4_TB2_Cond", u"MON4_COND2"},      {u"btn_MON4_TB1_Src", u"MON4_SOURCE1"},
        {u"btn_MON4_TB2_Src", u"MON4_SOURCE2"},     {u"btn_TBSPK_TB1_Cond", u"TBSPK_COND1"},
        {u"btn_TBSPK_TB2_Cond", u"TBSPK_COND2"},    {u"btn_TBSPK_TB1_Src", u"TBSPK_SOURCE1"},
        {u"btn_TBSPK_TB2_Src", u"TBSPK_SOURCE2"},
    };
    return Pairs;
}

const TPairs& TxSwitchButtonLinks() {
    static const TPairs Pairs{
        {u"btn_SOURCE1L", u"SOURCE1L"},       {u"btn_SOURCE1R", u"SOURCE1R"},       {u"btn_SOURCE2L", u"SOURCE2L"},
        {u"btn_SOURCE2R", u"SOURCE2R"},       {u"btn_SOURCE3L", u"SOURCE3L"},       {u"btn_SOURCE3R", u"SOURCE3R"},
        {u"btn_SOURCE2Cond", u"SOURCE2Cond"}, {u"btn_SOURCE3Cond", u"SOURCE3Cond"},
    };
    return Pairs;
}

UnicodeString MonitoringLinkOfButton(const UnicodeString& ButtonName) {
    return FindLink(MonitoringButtonLinks(), ButtonName);
}

UnicodeString TxSwitchLinkOfButton(const UnicodeString& ButtonName) {
    return FindLink(TxSwitchButtonLinks(), ButtonName);
}

UnicodeString ConditionOfSource(const UnicodeString& SourceName) {
    return Partner(SourceName, u"SOURCE", u"COND");
}

UnicodeString SourceOfCondition(const UnicodeString& ConditionName) {
    return Partner(ConditionName, u"COND", u"SOURCE");
}

int32_t CueSplitOfText(const UnicodeString& Text) {
    const std::string Narrow = Text.ToUtf8();
    int64_t Value = 0;
    const char* End = Narrow.data() + Narrow.size();
    const auto [Stop, Error] = std::from_chars(Narrow.data(), End, Value);
    if (Error == std::errc::result_out_of_range)
        return Narrow.starts_with('-') ? CueSplitMinimum : CueSplitMaximum;
    if (Error != std::errc() || Stop != End || Narrow.empty())
        return 0;
    return int32_t(std::clamp<int64_t>(Value, CueSplitMinimum, CueSplitMaximum));
}

int32_t ShownCueSplit(int32_t Stored) noexcept {
    return std::clamp(Stored, CueSplitMinimum, CueSplitMaximum);
}

int32_t MainOptionsHeight(int32_t Constant, int32_t DesignHeight) noexcept {
    return Constant == NoConstValue ? DesignHeight : std::max(Constant, 0);
}

} // namespace Wizardfrms_ns
