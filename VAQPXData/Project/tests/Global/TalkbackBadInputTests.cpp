// Tests of the talkback system against damaged and older streams: short and missing blocks, devices that cannot host
// the matrix, member lists and tables that do not fit, older label and device-number forms, and every truncation of a
// sample system. Each read gives an error code or a repaired object, never a crash.
#include "VAQPXData/Project/tests/Global/TalkbackTestSupport.h"

#include "VAQData/Filters/Binary32Filter.h"
#include "VAQPXData/Audio/OverrideValue.h"
#include "VAQPXData/Base/PXValuesBlock.h"

#include <gtest/gtest.h>

namespace talkbackbadinputtests {

namespace {

using namespace talkbacktest;

using TTable = std::vector<std::vector<int>>;

// Writes the source as a file of the version and reads it into the target (the oldest readable version lowered);
// the read's code.
int16_t CopyAsVersion(IBlockObject& Source, IBlockObject& Target, uint32_t FileVersion) {
    InitProjectFileVersion();
    TBlockFilterVersion Version = ProjectFileVersion;
    Version.CurrentFileVersion.SetValue(FileVersion);
    Platform::TMemoryStream Stream;
    {
        TBinaryFilter32 Writer(&Stream, bffNoJobs, &Version);
        EXPECT_LT(Writer.Write(u"TST", &Source), bfrFirstError);
    }
    Stream.SetPosition(0);
    TBlockFilterVersion ReadVersion = ProjectFileVersion;
    ReadVersion.LowestReadableFileVersion.SetValue(0x07000000);
    TBinaryFilter32 Reader(&Stream, bffNoJobs, &ReadVersion);
    return Reader.Read(u"TST", &Target, false);
}

// A system in an older or damaged form: "Values" with the first Count of its five entries, then the children given.
class TOldSystem : public TPXObject {
public:
    explicit TOldSystem(uint32_t Count) : TPXObject(nullptr, 3, false, 0), FCount(Count) {
        SetClassInfo(&ClassID_TTalkbackSystem);
    }
    int16_t DoIOObject(TBlockFilter* Filter) override {
        StreamValuesBlock(Filter, [this](TBlockFilter* Sub) {
            uint16_t WideDevice = Device;
            if (FCount > 0 && Wide)
                Sub->DoIO(u"MatrixDeviceID", WideDevice);
            else if (FCount > 0)
                Sub->DoIO(u"MatrixDeviceID", Device);
            int8_t Values[] = {1, 20, -5, 4};
            const char16_t* Names[] = {u"LimiterOn", u"IncomingIndicationTimeout", u"Threshold", u"Release"};
            for (uint32_t Index = 1; Index < FCount && Index < 5; ++Index)
                Sub->DoIO(Names[Index - 1], Values[Index - 1]);
        });
        if (Colors != nullptr) {
            IBlockObject* Child = Colors;
            Filter->DoIONamedBO(u"&KeyColors", Child, 2);
        }
        if (Matrix != nullptr) {
            IBlockObject* Child = Matrix;
            Filter->DoIONamedBO(u"&Matrix", Child, 3);
        }
        return Filter->GetResult();
    }
    uint8_t Device = 0;
    bool Wide = false; // the device number in two bytes, as files older than 7.99 hold it
    IBlockObject* Colors = nullptr;
    IBlockObject* Matrix = nullptr;

private:
    uint32_t FCount;
};

class TalkbackBadInput : public TalkbackTest {
protected:
    // A system with three members on the device and connections, written.
    std::vector<uint8_t> SampleSystem() {
        EXPECT_TRUE(SetMatrixDevice(Device->GetID()));
        AddMember(u"One");
        AddMember(u"Two");
        AddMember(u"Three");
        SetEntry(0, 1, 0x81);
        SetEntry(2, 0, 0x43);
        return WriteObject<TBinaryFilter32>(*System);
    }
    bool Square() {
        const TTable Rows = Table();
        for (const auto& Row : Rows)
            if (Row.size() != Members().Size())
                return false;
        return Rows.size() == Members().Size();
    }
};

TEST_F(TalkbackBadInput, ShortOrEmptyValuesReadWithTheDefaultsForTheRest) {
    for (uint32_t Count : {0u, 1u, 3u, 5u}) {
        SCOPED_TRACE(Count);
        TOldSystem Old(Count);
        const std::vector<uint8_t> Bytes = WriteObject<TBinaryFilter32>(Old);
        System->SetPropValue<uint32_t>(u"Release", 9u);
        ASSERT_LT(ReadObject<TBinaryFilter32>(*System, Bytes), bfrFirstError);
        EXPECT_EQ(System->GetPropValue<int32_t>(u"Release"), Count == 5 ? 4 : 9);
        EXPECT_EQ(System->GetPropValue<uint32_t>(u"LimiterOn"), Count >= 2 ? 1u : 0u);
        EXPECT_EQ(System->GetMatrixDevice(), nullptr);
        EXPECT_TRUE(Square());
    }
}

TEST_F(TalkbackBadInput, ADeviceThatIsMissingOrCannotHostGivesNoIDs) {
    auto* Override = dynamic_cast<TOverrideValue*>(Device->GetOverrideValues()->Add(InvalidIndex));
    ASSERT_NE(Override, nullptr);
    Override->SetPropValue(u"Label", UnicodeString(u"RESOURCE.ALLOW_TALKBACK_MATRIX_VAV"));
    Override->SetPropValue(u"Value", 0);
    AddMember();
    for (uint8_t Number : {uint8_t{99}, static_cast<uint8_t>(Device->GetID())}) {
        SCOPED_TRACE(Number);
        TOldSystem Old(1);
        Old.Device = Number;
        ASSERT_LT(ReadObject<TBinaryFilter32>(*System, WriteObject<TBinaryFilter32>(Old)), bfrFirstError);
        System->Reinit();
        EXPECT_EQ(System->GetMatrixDeviceNumber(), Number);
        EXPECT_EQ(System->GetMatrixDevice(), nullptr);
        EXPECT_EQ(Device->GetHostedTalkbackSystem(), nullptr);
        EXPECT_EQ(Member(0)->GetLogicProviderCount(0), 0u);
        EXPECT_EQ(Member(0)->GetAudioIDProviderCount(), 0u);
    }
}

TEST_F(TalkbackBadInput, MissingChildrenOrAColourObjectOfAnotherClassKeepWhatIsThere) {
    System->SetKeyColor(1, 0x84);
    TPXObject Foreign(nullptr, 2, false, 0);
    for (bool WithForeign : {false, true}) {
        SCOPED_TRACE(WithForeign);
        TOldSystem Old(5);
        Old.Colors = WithForeign ? &Foreign : nullptr;
        const int16_t Code = ReadObject<TBinaryFilter32>(*System, WriteObject<TBinaryFilter32>(Old));
        EXPECT_TRUE(Code < bfrFirstError || Code >= 999) << Code;
        EXPECT_TRUE(Square());
    }
    EXPECT_EQ(System->GetKeyColor(1), 0x84);
}

TEST_F(TalkbackBadInput, TablesThatDoNotFitTheMembersAreMadeSquare) {
    AddMember();
    AddMember();
    AddMember();
    SetEntry(1, 2, 0x81);
    struct TCase {
        const char* Name;
        void (*Damage)(TTalkbackMatrix::TEntries&);
    };
    const TCase Cases[] = {
        {"no rows", [](TTalkbackMatrix::TEntries& E) { E.Resize(0); }},
        {"more rows", [](TTalkbackMatrix::TEntries& E) { E.Resize(6); }},
        {"empty row", [](TTalkbackMatrix::TEntries& E) { E.Row(0)->Resize(0, 0); }},
        {"long row", [](TTalkbackMatrix::TEntries& E) { E.Row(0)->Resize(300, 7); }},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        Matrix().MakeSquare();
        SetEntry(1, 2, 0x81);
        Case.Damage(Matrix().GetEntries());
        const std::vector<uint8_t> Bytes = WriteObject<TBinaryFilter32>(*System);
        vaqtest::TLogCapture Log(0x2001);
        ASSERT_LT(ReadObject<TBinaryFilter32>(*System, Bytes), bfrFirstError);
        EXPECT_TRUE(Square());
        EXPECT_EQ(Log.With(u"Talkback matrix").size(), 1u);
        if (std::string(Case.Name) != "no rows") {
            EXPECT_EQ(Matrix().GetEntry(1, 2), 0x81);
        }
        // Every operation stays inside the table.
        Matrix().ToggleConnection(2, 2);
        Matrix().SyncKeyConnections();
        Matrix().ListKeyConnectionsRow(2);
    }
}

TEST_F(TalkbackBadInput, MembersReadTwiceTakeTheLowestFreeNumber) {
    AddMember();
    AddMember();
    AddMember();
    Member(2)->SetID(1, 0);
    const std::vector<uint8_t> Bytes = WriteObject<TBinaryFilter32>(*System);
    ASSERT_LT(ReadObject<TBinaryFilter32>(*System, Bytes), bfrFirstError);
    ASSERT_EQ(Members().Size(), 3u);
    EXPECT_EQ(Member(0)->GetNumber(), 1u);
    EXPECT_EQ(Member(1)->GetNumber(), 2u);
    EXPECT_EQ(Member(2)->GetNumber(), 3u);
    EXPECT_TRUE(Square());
}

TEST_F(TalkbackBadInput, StatesBeyondThreeAreLeftAlone) {
    AddMember();
    AddMember();
    for (uint8_t State : {uint8_t{4}, uint8_t{17}, uint8_t{63}}) {
        SetEntry(0, 1, State | 0x40);
        Matrix().ToggleConnection(0, 1);
        Matrix().SyncKeyConnections();
        Matrix().ListKeyConnectionsRow(0);
        EXPECT_EQ(Matrix().GetEntry(0, 1), State | 0x40) << int(State);
    }
}

TEST_F(TalkbackBadInput, FilesOlderThan799HoldTheMatrixDeviceInTwoBytes) {
    TOldSystem Old(5);
    Old.Device = static_cast<uint8_t>(Device->GetID());
    Old.Wide = true;
    ASSERT_LT(CopyAsVersion(Old, *System, 0x07620000), bfrFirstError);
    EXPECT_EQ(System->GetMatrixDeviceNumber(), Device->GetID());
    // The fields after it stay in place.
    EXPECT_EQ(System->GetPropValue<int32_t>(u"Release"), 4);
    EXPECT_EQ(System->GetPropValue<int32_t>(u"Threshold"), -5);
}

TEST_F(TalkbackBadInput, EveryTruncationOfASampleSystemFailsOrRepairs) {
    const std::vector<uint8_t> Bytes = SampleSystem();
    for (size_t Length = 0; Length < Bytes.size(); ++Length) {
        const std::vector<uint8_t> Cut(Bytes.begin(), Bytes.begin() + static_cast<std::ptrdiff_t>(Length));
        const int16_t Code = ReadObject<TBinaryFilter32>(*System, Cut);
        ASSERT_TRUE(Code >= bfrFirstError || Square()) << Length;
        ASSERT_LE(Members().Size(), 3u) << Length;
    }
    ASSERT_LT(ReadObject<TBinaryFilter32>(*System, Bytes), bfrFirstError);
    System->Reinit();
    EXPECT_EQ(Members().Size(), 3u);
    EXPECT_EQ(Matrix().GetEntry(0, 1), 0x81);
    for (uint32_t Index = 0; Index < 3; ++Index)
        EXPECT_TRUE(HasIDs(*Member(Index))) << Index;
}

} // namespace

} // namespace talkbackbadinputtests
