// The setting of the talkback tests: a project with a talkback-capable device and its three mixers from XML hardware
// (the member limit, the capability and the key-colour class), talkback keys as doubles in the project's key list,
// and helpers that add members, read entries and name undo steps.
#pragma once

#include "VAQPXData/Project/tests/Mixer/VirtualMixerTestSupport.h"

#include "VAQData/Edit/UndoManager.h"
#include "VAQPXData/Global/GlobalData.h"
#include "VAQPXData/Global/TalkbackMatrix.h"
#include "VAQPXData/Global/TalkbackMember.h"
#include "VAQPXData/Global/TalkbackSystem.h"
#include "VAQPXData/Ids/AudioIDProvider.h"
#include "VAQPXData/Ids/LogicProviderID.h"
#include "VAQPXData/Intf/KeyIntf.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace talkbacktest {

using namespace mixertest;

// The mixer's lists with the matrix capability, the member limit, the logic address space and three key colour
// entries.
inline std::string TalkbackHardware(int MaxSize = 64, int LogicAddresses = 4000) {
    std::string Text = MixerLists;
    const std::string Defines = "<DEFINE type=\"resource\" Name=\"ALLOW_TALKBACK_MATRIX_VAV\" Value=\"1\"/>"
                                "<DEFINE type=\"resource\" Name=\"MAX_LOGIC_PROVIDER_IDS_PER_DEVICE\" Value=\"" +
                                std::to_string(LogicAddresses) +
                                "\"/><DEFINE type=\"resource\" Name=\"MAX_TALKBACK_SIZE\" Value=\"" +
                                std::to_string(MaxSize) + "\"/></DEFINES>";
    Text.replace(Text.find("</DEFINES>"), 10, Defines);
    std::string Colors = "<XMLCLASS classname=\"TBSystemKeyColors\"><SUBBLOCK ID=\"1\" name=\"KeyColors\">";
    for (const char* Name : {"TalkColor", "ListenColor", "BusyColor"})
        Colors += std::string("<PROPERTY name=\"") + Name + "\" type=\"PX5_COLOR\" Value=\"0\"/>";
    Colors += "</SUBBLOCK>";
    Colors += "</XMLCLASS></HARDWARE>";
    Text.replace(Text.rfind("</HARDWARE>"), 11, Colors);
    return Text;
}

// A key of the project's key list with the talkback function (or not) and the member numbers it names.
class TTalkbackKey : public TPXObject, public IKey {
public:
    TTalkbackKey(TPXProject& Project, uint32_t Source, uint32_t Dest, bool Talkback = true)
        : TPXObject(nullptr, 0, false, 0), FProject(Project), FTalkback(Talkback) {
        TVAQPropertyInfoTypesEx Props[] = {
            PropMember(u"TBSrc", FSource, ttypUInt32),
            PropMember(u"TBDest", FDest, ttypUInt32),
        };
        AddProperties(Props);
        FSource = Source;
        FDest = Dest;
        FProject.EnterProjectKey(this);
    }
    ~TTalkbackKey() override { FProject.LeaveProjectKey(this); }

    IPXObject* AsPXObject() override { return this; }
    bool HasFunction(std::u16string_view Name) override { return FTalkback && Name == u"TB"; }
    uint16_t GetFunctionID() override { return 0; }
    uint32_t GetKeyType() override { return 11; }
    UnicodeString GetPanelKeyTypeName() override { return {}; }
    int32_t GetUnitType() override { return 0; }

    uint32_t Source() const { return FSource; }
    uint32_t Dest() const { return FDest; }

private:
    TPXProject& FProject;
    bool FTalkback;
    uint32_t FSource = 0;
    uint32_t FDest = 0;
};

class TalkbackTest : public VirtualMixerTest {
protected:
    void SetUp() override {
        Text = TalkbackHardware(MaxSize, LogicAddresses);
        Lists = Text.c_str();
        VirtualMixerTest::SetUp();
        System = dynamic_cast<TTalkbackSystem*>(Root->GetGlobalDataIntf()->GetTalkbackSystem());
        ASSERT_NE(System, nullptr);
    }
    void TearDown() override {
        Keys.clear();
        VirtualMixerTest::TearDown();
    }

    TTalkbackMatrix& Matrix() { return System->GetMatrixObject(); }
    TPXObjectVec& Members() { return Matrix().GetMemberList(); }
    TTalkbackMember* Member(uint32_t Index) { return Matrix().GetMember(Index); }
    TTalkbackMember* AddMember(const char16_t* Label = u"") {
        auto* Made = dynamic_cast<TTalkbackMember*>(Members().Add(InvalidIndex));
        if (Made != nullptr && Label[0] != 0)
            Made->GetOwnLabel().SetText(Label);
        return Made;
    }
    bool SetMatrixDevice(uint32_t ID) { return System->SetPropValue<uint32_t>(u"MatrixDeviceID", ID) >= 0; }
    TTalkbackKey& AddKey(uint32_t Source, uint32_t Dest, bool Talkback = true) {
        Keys.push_back(std::make_unique<TTalkbackKey>(*Root, Source, Dest, Talkback));
        return *Keys.back();
    }
    // The table as rows of entry bytes.
    std::vector<std::vector<int>> Table() {
        std::vector<std::vector<int>> Rows;
        TTalkbackMatrix::TEntries& Entries = Matrix().GetEntries();
        for (uint32_t Row = 0; Row < Entries.Size(); ++Row) {
            Rows.emplace_back();
            for (uint32_t Column = 0; Column < Entries.Row(Row)->Size(); ++Column)
                Rows.back().push_back((*Entries.Row(Row))[Column]);
        }
        return Rows;
    }
    void SetEntry(uint32_t Row, uint32_t Column, uint8_t Value) {
        Matrix().GetEntries().Row(Row)->Update(Column, Value);
    }
    // The undo records the action leaves on the entries; LastAction then holds the newest record's text (the action
    // word: the manager keeps the object text only with a value text, and these steps have none).
    template <class F>
    uint32_t StepsOf(F&& Action) {
        IUndoManager* Undo = Root->GetProjectUndoManager();
        Undo->BeginEdit();
        Action();
        const uint32_t Count = Undo->CountSavedInCurrent(&Matrix().GetEntries());
        Undo->EndEdit(u"test");
        auto* Step = Count != 0 ? dynamic_cast<TUndoStep*>(Undo->GetLastStep()) : nullptr;
        LastAction =
            Step != nullptr && !Step->SavedObjects.empty() ? Step->SavedObjects.back()->Description : UnicodeString();
        return Count;
    }
    // The ids a member has in the device: its two logic providers' addresses and its audio providers.
    static bool HasIDs(TTalkbackMember& Member) {
        return Member.GetDestProvider().GetLogicBase() != 0 && Member.GetSourceProvider().GetLogicBase() != 0 &&
               Member.GetAudioIDProviderCount() == 1;
    }

    UnicodeString LastAction;
    int MaxSize = 64;
    int LogicAddresses = 4000;
    std::string Text;
    TTalkbackSystem* System = nullptr;
    std::vector<std::unique_ptr<TTalkbackKey>> Keys;
};

} // namespace talkbacktest
