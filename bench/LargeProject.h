// The large project of the benchmarks that open projects: 60,000 labelled locations and 5,000 diary entries (65,000
// objects) times a factor, made the way the sample project is made and saved through the project manager.
#pragma once

#include "ProjectClasses.h"
#include "VAQPXData/Project/LocationName.h"
#include "VAQPXData/Project/PXHistory.h"
#include "VAQPXData/Project/PXManagedRoot.h"
#include "VAQPXData/Project/PXProject.h"
#include "VAQPXData/Project/PXProjectManager.h"
#include "VAQUtil/VAQVersionData.h"

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

namespace BenchProject {

constexpr uint32_t kLocations = 60000;
constexpr uint32_t kEntries = 5000;

// A project manager as the program sets it up, without messages shown.
inline std::unique_ptr<Pxd_ns::TPXProjectManager> MakeManager() {
    auto Manager = std::make_unique<Pxd_ns::TPXProjectManager>(Pxd_ns::TPXManagedRoot::Factory());
    Manager->SetMessageHandler([](uint32_t, const UnicodeString&, std::u16string_view) { return 0; });
    Manager->SetModeProvider([] { return 0u; });
    // The data version the program reads and writes: its own version.
    Vaqutil_ns::TFixedFileInfo Info{};
    if (!Vaqutil_ns::QueryFixedFileInfo(Vaqutil_ns::ProgramVersionData(), Info))
        throw std::runtime_error("no program version");
    Manager->SetWriteDataVersion(Vaqutil_ns::PackFileVersion(Info));
    return Manager;
}

// Makes a project of Times x (60,000 locations + 5,000 diary entries) the way the sample project is made, and
// saves it through the manager.
inline void Generate(const std::filesystem::path& File, uint32_t Times) {
    auto Manager = MakeManager();
    // The file the command names is the generator's output: one there from an earlier run is replaced.
    Manager->SetReplaceConfirmation([](const UnicodeString&) { return true; });
    Manager->NewProject(0);
    Pxd_ns::TPXProject* Project = dynamic_cast<Pxd_ns::TPXManagedRoot*>(Manager->GetActiveProject())->Root();
    Project->SetPropValue(u"Title", UnicodeString(u"Large"));
    for (uint32_t I = 0; I < kLocations * Times; ++I) {
        auto* Location = dynamic_cast<Pxd_ns::TLocationName*>(Project->GetLocationNames()->Add(Bo_ns::InvalidIndex));
        if (Location == nullptr)
            throw std::runtime_error("no location made");
        Location->SetLabel(UnicodeString::FromUtf8("Location " + std::to_string(I)));
    }
    // The entries as AddHistoryMessage makes them, without its undo step (which keeps a copy of the whole diary
    // each time and would make the generator quadratic).
    for (uint32_t I = 0; I < kEntries * Times; ++I) {
        Pxd_ns::THistoryItem* Item = Project->GetHistory()->AddEntry();
        Item->SetPropValue(u"Hidden", static_cast<uint8_t>(I % 3 == 0 ? 1 : 0));
        Item->SetPropValue(u"PXVersion", Pxd_ns::PXProgramVersion());
        Item->SetPropValue(u"Message", UnicodeString(u"An entry of the project diary"));
    }
    Project->GetProjectUndoManager()->DeleteHistory();
    if (!Manager->SaveProject(UnicodeString::FromUtf8(File.string()), false, true, false, nullptr))
        throw std::runtime_error("saving failed: " + Manager->GetLastError().ToUtf8());
}

} // namespace BenchProject
