// A started application with the editor frames' tool windows registered for the test, and every window the folder
// registered taken out again afterwards, whatever the folder adds later.
#pragma once

#include "Plexor/EditorFrames/Qt/VAQAudioSources.h"
#include "Plexor/Windows/PXWindowRegistry.h"
#include "Shared/Services/tests/AppTestSupport.h"

#include <vector>

namespace mainwindowtest {

struct TEditorFramesWindowsFixture : apptest::TAppFixture {
    apptest::TWatchdog Watchdog;
    std::vector<UnicodeString> Registered;
    void SetUp() override {
        apptest::TAppFixture::SetUp();
        Editorframes_ns::RegisterEditorFramesWindows(
            [this](const UnicodeString& Name, Plexor_ns::TPXToolWindowFactory Factory) {
                Registered.push_back(Name);
                Plexor_ns::WindowRegistry().Register(Name, Factory);
            });
    }
    void TearDown() override {
        for (const UnicodeString& Name : Registered)
            Plexor_ns::WindowRegistry().Unregister(Name);
        Registered.clear();
        apptest::TAppFixture::TearDown();
    }
};

} // namespace mainwindowtest
