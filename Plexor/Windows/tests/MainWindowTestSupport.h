// The main window started on the application object for the tests: the hooks that tie the two together.
#pragma once

#include "Plexor/PX5App.h"
#include "Plexor/PlexorStart.h"
#include "Plexor/Windows/PXMainForm.h"
#include "VAQUtil/VAQMsgForm.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace mainwindowtest {

// Runs the step on an application started (with the project of the path, or a new one) with the form's first steps
// (StartPlexor; the rest of the start is the step's); the form lets go of the application before it shuts down,
// also when the step ends early. Answers the step's code.
inline int WithStartedForm(Plexor_ns::TPXMainForm& Form, const std::function<int(Plexor_ns::TPX5App&)>& Step,
                           const UnicodeString& ProjectPath = UnicodeString()) {
    Plexor_ns::TApplicationHooks Hooks;
    Hooks.TerminalMessages = false;
    Hooks.BeforeStart = [&Form](Plexor_ns::TPX5App& App) { Form.StartPlexor(App); };
    Hooks.BeforeShutdown = [&Form](Plexor_ns::TPX5App&) { Form.CleanUp(); };
    return Plexor_ns::WithApplication(ProjectPath, Step, false, Hooks);
}

// Answers each message by its id (the default answer, 1 OK, unless told) and records the ids with their texts.
class TScriptedMessages : public Vaqinfo_ns::IVAQMsgFormHost {
public:
    struct TMeasure : Vaqinfo_ns::IVAQTextMeasure {
        int TextWidth(std::u16string_view Line) override { return static_cast<int>(Line.size()) * 6; }
        int LineHeight() override { return 13; }
    } Measure_;
    Vaqinfo_ns::IVAQTextMeasure& Measure() override { return Measure_; }
    Vaqinfo_ns::TVAQScreenMetrics Screen() override { return {}; }
    int ShowModal(Vaqinfo_ns::TVAQMsgForm& Form) override {
        const uint32_t ID = static_cast<uint32_t>(std::stoul(Form.Hint().ToUtf8(), nullptr, 16));
        Shown.push_back(ID);
        Texts.push_back(Form.LabelText().ToUtf8());
        const auto Answer = Answers.find(ID);
        return Answer != Answers.end() ? Answer->second : Default;
    }
    std::vector<uint32_t> Ids() const { return Shown; }
    std::map<uint32_t, int> Answers;
    int Default = 1;
    std::vector<uint32_t> Shown;
    std::vector<std::string> Texts;
};

} // namespace mainwindowtest
