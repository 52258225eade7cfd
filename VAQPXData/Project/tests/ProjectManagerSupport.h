// Test support of the project manager: a project root with hooks, a hardware database and an importer double, and a
// fixture with a temporary folder, recorded messages and events.
#pragma once

#include "Platform/Streams.h"
#include "TestSupport/PropertyTestSupport.h"
#include "VAQData/Core/VAQMemoryStream.h"
#include "VAQData/Filters/Binary32Filter.h"
#include "VAQData/Filters/StreamHeader.h"
#include "VAQData/Properties/VAQPropertyInfo.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Project/PXPlainProject.h"
#include "VAQPXData/Project/PXProjectManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace pmtest {

using namespace Bo_ns;
using namespace Pxd_ns;
namespace fs = std::filesystem;

// What a test root does besides being a plain root.
struct TRootHooks {
    std::function<void(uint32_t Stage)> AfterLoad;
    std::function<void()> PrepareSave;
    bool ReadExtra = false;   // reads a value that older files do not hold
    bool FailWrite = false;   // the writer reports an error
    bool ThrowOnRead = false; // the read stops with an exception
    bool Valid = true;
    size_t FixAdds = 0;                  // result infos the data fix adds
    std::vector<UnicodeString> FixLines; // what the data fix answers it corrected
    bool ExtraItems = false;             // writes a vector of two project objects, "Extra"
    bool ExtraUnknown = false;           // reads "Extra" as a vector of a class that is not registered
    std::vector<uint16_t> WritePurposes; // the root's stream purpose at each write
};

// A class id that no class is registered with.
inline constexpr TVAQClassID UnknownClassID{0xDEADBEEF, 0x0BAD, 0x4BAD, {0x80, 0, 0, 0, 0, 0, 0, 0x42}};

class TTestRoot : public TPXPlainProject {
public:
    TTestRoot(uint32_t ID, TRootHooks* Hooks) : TPXPlainProject(ID), FHooks(Hooks) {}
    int16_t DoIOObject(TBlockFilter* Filter) override {
        const bool Reading = Filter->GetState() == bfsReading;
        if (Reading && FHooks->ThrowOnRead)
            throw std::runtime_error("read error injected");
        TPXPlainProject::DoIOObject(Filter);
        if (FHooks->ExtraItems || (Reading && FHooks->ExtraUnknown)) {
            TPXObjectVec Extra(Reading && FHooks->ExtraUnknown ? &UnknownClassID : &ClassID_TPXObject, nullptr, 9,
                               u"Item", 0);
            if (!Reading)
                for (uint32_t ID : {1u, 2u})
                    Extra.Add(InvalidIndex)->SetID(ID, sidQuiet);
            IBlockObject* Child = &Extra;
            Filter->DoIONamedBO(u"Extra", Child, 0);
        }
        if (Reading && FHooks->ReadExtra) {
            int32_t Extra = 0;
            Filter->DoIO(u"Extra", Extra);
        }
        if (Filter->GetState() == bfsWriting)
            FHooks->WritePurposes.push_back(FPurpose);
        if (!Reading && Filter->GetState() == bfsWriting && FHooks->FailWrite)
            Filter->SetResult(bfrFirstError, u"write refused");
        return Filter->GetResult();
    }
    void RunAfterLoadProcs(uint32_t Stage) override {
        if (FHooks->AfterLoad)
            FHooks->AfterLoad(Stage);
        TPXPlainProject::RunAfterLoadProcs(Stage);
    }
    void SetStreamPurpose(uint16_t Purpose) override { FPurpose = Purpose; }
    uint16_t GetStreamPurpose() override { return FPurpose; }
    bool ValidData() override { return FHooks->Valid; }
    size_t CountResultInfos() override { return FInfos; }
    std::vector<UnicodeString> FixData() override {
        FInfos += FHooks->FixAdds;
        return FHooks->FixLines;
    }
    void PrepareSave() override {
        if (FHooks->PrepareSave)
            FHooks->PrepareSave();
    }

private:
    TRootHooks* FHooks;
    size_t FInfos = 0;
    uint16_t FPurpose = 0;
};

class TFakeManagerHWDB : public IPXManagerHWDB {
public:
    uint32_t GetSelectedVersion() override { return Selected; }
    uint32_t GetNewestVersion() override { return Newest; }
    bool SelectVersion(uint32_t Version) override {
        Selections.push_back(Version);
        if (Refuse || Version == Selected)
            return false;
        Selected = Version;
        return true;
    }
    uint32_t Selected = 0;
    uint32_t Newest = 0;
    bool Refuse = false;
    std::vector<uint32_t> Selections;
};

class TFakeImporter : public IPXImporter {
public:
    int32_t Check(void*, int32_t& Count) override {
        Count = CheckCount;
        return CheckCode;
    }
    int32_t Import(void*, IPXManagedProject*) override {
        ++Imports;
        return ImportCode;
    }
    int32_t CheckCode = 0;
    int32_t CheckCount = 0;
    int32_t ImportCode = 0;
    int Imports = 0;
};

struct TShown {
    uint32_t ID;
    std::u16string Text;
};

inline std::string ReadBytes(const fs::path& Path) {
    std::ifstream In(Path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
}
inline void WriteBytes(const fs::path& Path, const std::string& Bytes) {
    std::ofstream Out(Path, std::ios::binary | std::ios::trunc);
    Out.write(Bytes.data(), static_cast<std::streamsize>(Bytes.size()));
}
inline uint32_t BigEndianAt(const std::string& Bytes, size_t At) {
    return uint32_t(uint8_t(Bytes[At])) << 24 | uint32_t(uint8_t(Bytes[At + 1])) << 16 |
           uint32_t(uint8_t(Bytes[At + 2])) << 8 | uint32_t(uint8_t(Bytes[At + 3]));
}

// The write data version of the tests: 10.2.3.0.
inline constexpr uint32_t WriteVersion = 0x0A020300;
inline constexpr uint32_t FixedWriteTime = 0x5F5E1000;

// A project file written straight by the filter: a plain root with the label, under the tag and
// the version record.
inline std::string MakeProjectBytes(const char16_t* Tag, const TBlockFilterVersion& Version,
                                    const char16_t* Label = u"Desk", int Locations = 2) {
    TPXPlainProject::RegisterClasses();
    TPXPlainProject Root(BID_Project);
    Root.GetOwnLabel().SetText(Label);
    for (int I = 0; I < Locations; ++I)
        Root.AddLocation(Platform::Format(u"Location %d", I));
    TVAQMemoryStream Stream;
    TBinaryFilter32 Filter(&Stream, 0x42 | bffKeepWriteTime, &Version);
    Filter.GetWriteTime().SetValue(FixedWriteTime);
    EXPECT_LT(Filter.Write(Tag, &Root), bfrFirstError);
    return std::string(static_cast<const char*>(Stream.Memory()), static_cast<size_t>(Stream.Size()));
}

inline TBlockFilterVersion ManagerVersion(uint32_t FileVersion = WriteVersion) {
    return TBlockFilterVersion(FileVersion, 0x09016400, 0x09640000, 0x08020400);
}

class ManagerTest : public proptest::TPropertyPartsTest {
protected:
    ManagerTest() : TPropertyPartsTest(&GetPropertyObjectCount, "a property object leaked") {}

    void SetUp() override {
        TPropertyPartsTest::SetUp();
        TPXPlainProject::RegisterClasses();
        char Template[] = "/tmp/vaq-projmgr-XXXXXX";
        ASSERT_NE(::mkdtemp(Template), nullptr);
        Dir = Template;
        Manager = MakeManager();
    }
    void TearDown() override {
        Manager.reset();
        std::error_code Ec;
        fs::remove_all(Dir, Ec);
        TPropertyPartsTest::TearDown();
    }

    std::unique_ptr<TPXProjectManager> MakeManager() {
        auto M = std::make_unique<TPXProjectManager>([this](uint32_t ID, IPXProjectManager*) {
            return std::unique_ptr<IPXManagedProject>(std::make_unique<TTestRoot>(ID, &Hooks));
        });
        M->SetWriteDataVersion(WriteVersion);
        M->SetMessageHandler([this](uint32_t ID, const UnicodeString& Text, std::u16string_view Buttons) {
            Shown.push_back({ID, std::u16string(Text)});
            return Answer;
        });
        M->SetModeProvider([this] { return Mode; });
        M->SetWriteTimeSource([] { return FixedWriteTime; });
        M->SetRecoveryFolder(UnicodeString::FromUtf8((Dir / "state").string()));
        M->SetHWDB(&HWDB);
        return M;
    }

    static void OnEvent(void* Object, IPXProjectManager*, int32_t Code) {
        static_cast<ManagerTest*>(Object)->Events.push_back(Code);
    }
    void RecordEvents() { Manager->SetOnProjectChange({&OnEvent, this}); }
    std::vector<uint32_t> ShownIDs() const {
        std::vector<uint32_t> IDs;
        for (const TShown& S : Shown)
            IDs.push_back(S.ID);
        return IDs;
    }
    UnicodeString Path(const std::string& Name) const { return UnicodeString::FromUtf8((Dir / Name).string()); }
    // Begins and finishes an open; false when either fails.
    bool Open(const std::string& Name, int32_t Mode = 0) {
        if (!Manager->BeginOpenProject(Path(Name), nullptr)) {
            Manager->DiscardOpenProject();
            return false;
        }
        Manager->FinishOpenProject(Mode);
        return Manager->GetActiveProject() != nullptr && !Manager->IsOpenInProgress();
    }
    TPXPlainProject* Active() { return dynamic_cast<TPXPlainProject*>(Manager->GetActiveProject()); }

    fs::path Dir;
    TRootHooks Hooks;
    TFakeManagerHWDB HWDB;
    std::unique_ptr<TPXProjectManager> Manager;
    std::vector<TShown> Shown;
    std::vector<int32_t> Events;
    int Answer = 6;
    uint32_t Mode = 0;
};

} // namespace pmtest
