// Test support of the device dialogs' tests: a scripted message host and the run's one log capture.
#pragma once

#include "TestSupport/LogCapture.h"
#include "VAQUtil/VAQMsgForm.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace FormsTestSupport {

// Answers each message by its id (1, OK, unless told) and records the ids with their texts.
class TAnswers : public Vaqinfo_ns::IVAQMsgFormHost {
public:
    struct TMeasure : Vaqinfo_ns::IVAQTextMeasure {
        int TextWidth(std::u16string_view Line) override { return static_cast<int>(Line.size()) * 6; }
        int LineHeight() override { return 13; }
    } Measure_;
    Vaqinfo_ns::IVAQTextMeasure& Measure() override { return Measure_; }
    Vaqinfo_ns::TVAQScreenMetrics Screen() override { return {}; }
    int ShowModal(Vaqinfo_ns::TVAQMsgForm& Form) override {
        const uint32_t ID = static_cast<uint32_t>(std::stoul(Form.Hint().ToUtf8(), nullptr, 16));
        Ids.push_back(ID);
        Texts.push_back(Form.LabelText().ToUtf8());
        if (OnShow)
            OnShow(ID);
        const auto Answer = Answers.find(ID);
        return Answer != Answers.end() ? Answer->second : 1;
    }
    std::map<uint32_t, int> Answers;
    std::function<void(uint32_t ID)> OnShow;
    std::vector<uint32_t> Ids;
    std::vector<std::string> Texts;
};

// One log capture for the whole run: stopping the log drops the message table, which discovery registers once.
inline vaqtest::TLogCapture* GLog = nullptr;
class TLogEnvironment : public ::testing::Environment {
public:
    void SetUp() override { GLog = new vaqtest::TLogCapture(0xFFFFFFFF); }
    void TearDown() override { delete GLog, GLog = nullptr; }
};
inline const ::testing::Environment* const GLogEnvironment = ::testing::AddGlobalTestEnvironment(new TLogEnvironment);

} // namespace FormsTestSupport
