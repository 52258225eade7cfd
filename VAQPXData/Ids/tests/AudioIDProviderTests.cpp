// Audio-id providers: renumbering on format, range and device changes, the provider lists, notices and undo
// captions, the stored records, the ids beyond the cache's first 64 and ranges that fit nowhere.
#include "AudioIDTestSupport.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

// This file's own names, apart from those of the other test files built with it.
namespace audioidprovidertests {

namespace {

using namespace audioidtest;

class AudioIDProviders : public PXTest {
protected:
    void SetUp() override {
        PXTest::SetUp();
        ProvidersBefore = TAudioIDProvider::GetInstanceCount();
        IDsBefore = TAudioID::GetInstanceCount();
        Project = std::make_unique<TAudioProject>();
        Desk = std::make_unique<TAudioDevice>(Project.get(), 3);
        Signals = Desk->Make<TSignalOwner>(20);
        Refs = Desk->Make<TRefOwner>(30);
    }
    void TearDown() override {
        Desk.reset();
        Project.reset();
        // Every provider and id made here is gone again.
        EXPECT_EQ(TAudioIDProvider::GetInstanceCount(), ProvidersBefore);
        EXPECT_EQ(TAudioID::GetInstanceCount(), IDsBefore);
        PXTest::TearDown();
    }
    TAudioIDProvider* Bus(uint32_t Format, uint32_t Size, uint32_t Addr, bool Output = false) {
        // A unit-I/O description puts the range at the root's base plus the offset.
        return Signals->Add(TAudioIDCreationInfo(2, Format, Size, Output, Addr, Addr, 1), Desk.get());
    }
    std::unique_ptr<TAudioProject> Project;
    std::unique_ptr<TAudioDevice> Desk;
    TSignalOwner* Signals = nullptr;
    TRefOwner* Refs = nullptr;
    int64_t ProvidersBefore = 0;
    int64_t IDsBefore = 0;
};

TEST_F(AudioIDProviders, FormatChangeMovesReferencesIntoTheNewChannels) {
    TAudioIDProvider* Stereo = Bus(1, 2, 0x10);
    TAudioID* Left = Refs->AddRef(Stereo->GetAudioID(0)->GetValue());
    TAudioID* Right = Refs->AddRef(Stereo->GetAudioID(1)->GetValue());
    Right->SetPreferredSubChannel(255);
    EXPECT_TRUE(Stereo->SetFormat(0));
    // The range is placed anew; both references follow it to its one channel.
    const uint32_t Mono = Stereo->GetAudioID(0)->GetValue();
    EXPECT_EQ(Mono & 0xFFFF8000, 0x03000000u);
    EXPECT_EQ(Left->GetValue(), Mono);
    EXPECT_EQ(Right->GetValue(), Mono);
    EXPECT_EQ(Right->GetFormat(), 0u);
    EXPECT_EQ(Right->GetType(), 2);
    // Same format: nothing happens.
    Project->Notices.clear();
    EXPECT_TRUE(Stereo->SetFormat(0));
    EXPECT_TRUE(Project->Notices.empty());
}

TEST_F(AudioIDProviders, PreferredSubChannelComesBackAfterAMoveThatStaysStereo) {
    TAudioIDProvider* Stereo = Bus(1, 2, 0x10);
    TAudioID* Right = Refs->AddRef(Stereo->GetAudioID(1)->GetValue());
    Right->SetPreferredSubChannel(1);
    TAudioIDCreationInfo Moved(2, 1, 2, false, 0x20, 0x20, 1);
    vaqtest::TLogCapture Log(0x2006);
    Stereo->BeginUpdate(3);
    Stereo->Init(Moved, Stereo->GetID());
    Stereo->EndUpdate();
    EXPECT_EQ(Stereo->GetAddr(), 0x20u);
    EXPECT_EQ(Right->GetValue(), 0x03400021u);
    EXPECT_EQ(Log.With(u"Updating AudioID 03400010 -> 03400021").size(), 1u);
    EXPECT_GE(Project->CountNotices(8), 1u);
    EXPECT_GE(Project->CountNotices(6), 1u);
}

TEST_F(AudioIDProviders, DeviceIdChangeRewritesEveryReferenceOfTheOldDevice) {
    TAudioIDProvider* Stereo = Bus(1, 2, 0x10);
    TAudioIDProvider* Mono = Bus(0, 1, 0x30);
    TAudioID* A = Refs->AddRef(Stereo->GetAudioID(1)->GetValue());
    TAudioID* B = Refs->AddRef(Mono->GetAudioID(0)->GetValue());
    TAudioID* Elsewhere = Refs->AddRef(0x07000001);
    Project->Recording.Records.clear();
    // The device takes its new number, then tells its providers.
    Project->Devices.erase(3);
    Desk->SetID(9, 0);
    Project->Devices[9] = Desk.get();
    Desk->Register.UpdateDeviceID(9);
    EXPECT_FALSE(Stereo->SetDeviceID(9));
    EXPECT_EQ(A->GetValue(), 0x09400011u);
    EXPECT_EQ(B->GetValue(), 0x09000030u);
    EXPECT_EQ(A->GetType(), 2);
    EXPECT_EQ(Elsewhere->GetValue(), 0x07000001u);
    EXPECT_EQ(Project->Recording.Count(u"APID SetDeviceID"), 2u);
    EXPECT_EQ(Stereo->GetAudioID(0)->GetValue(), 0x09400010u);
}

TEST_F(AudioIDProviders, ListsMakeRecreateShrinkAndClear) {
    TAudioIDCreationInfo Infos[] = {{2, 1, 2, false}, {3, 0, 1, false}, {8, 0, 1, true}};
    auto* Owner = Desk->Make<TSignalOwner>(21);
    vaqtest::TLogCapture Log(0x2006);
    Owner->Providers->CreateProviders(Infos, 3, Desk.get());
    ASSERT_EQ(Owner->Providers->Size(), 3u);
    for (uint32_t Index = 0; Index < 3; ++Index)
        EXPECT_EQ(Owner->Providers->GetProviderAt(Index)->GetID(), Index + 1);
    EXPECT_EQ(Desk->RootRanges[0]->GetID(), 64u);
    EXPECT_EQ(Desk->RootRanges[1]->GetID(), 65u);
    TAudioID* Ref = Refs->AddRef(Owner->Providers->GetProviderAt(0)->GetAudioID(1)->GetValue());
    Owner->Providers->CreateProviders(Infos, 3, Desk.get());
    EXPECT_TRUE(Log.With(u"Updating AudioID").empty());

    Project->Recording.Records.clear();
    Infos[0].SetFormat(0);
    Owner->Providers->RecreateProviders(Infos, 3, Desk.get());
    EXPECT_EQ(Log.With(u"Updating AudioID").size(), 1u);
    EXPECT_EQ(Ref->GetSubChannel(), 0u);
    EXPECT_GE(Project->Recording.Count(u"APID AssignRange"), 3u);

    // Shrinking clears the tail but keeps it listed.
    Project->Notices.clear();
    Owner->Providers->SetCount(Infos, 1, Desk.get());
    EXPECT_EQ(Owner->Providers->Size(), 3u);
    EXPECT_EQ(Project->CountNotices(7), 2u);
    Owner->Providers->ClearAll();
    EXPECT_EQ(Owner->Providers->Size(), 0u);
}

TEST_F(AudioIDProviders, FindProviderHoldsTheSpanWithItsDirection) {
    Bus(1, 2, 0x10);
    TAudioIDProvider* Out = Bus(0, 1, 0x10, true);
    TAudioIDCreationInfo Probe(2, 0, 1, true, 0x10, 0, 0);
    EXPECT_EQ(Signals->Providers->FindProvider(Probe), Out);
    TAudioIDCreationInfo Wide(2, 1, 2, true, 0x10, 0, 0);
    EXPECT_EQ(Signals->Providers->FindProvider(Wide), nullptr);
}

TEST_F(AudioIDProviders, RecordsRoundTripAndReRegisterAfterLoading) {
    TAudioIDProvider* Stereo = Bus(1, 2, 0x10);
    Platform::TMemoryStream Stream;
    ASSERT_TRUE(Stereo->ToBinaryStream(&Stream, false, nullptr));
    auto* Loaded = new TAudioIDProvider(Signals->Providers, nullptr, 0);
    Signals->Providers->InsertElem(InvalidIndex, Loaded, false);
    ASSERT_EQ(Loaded->FromBinaryBuffer(Stream.Memory(), static_cast<uint32_t>(Stream.Size()), nullptr), 0);
    EXPECT_EQ(Loaded->GetAddrRecord(), Stereo->GetAddrRecord());
    EXPECT_EQ(Loaded->GetInfoRecord(), Stereo->GetInfoRecord());
    // The after-load hook enters the device's and the parent's registers, once however often it runs.
    Desk->Register.Unregister(Stereo);
    Loaded->DoAfterLoading(nullptr);
    Loaded->DoAfterLoading(nullptr);
    EXPECT_EQ(Desk->Register.FindProviderOf(0x03400011), Loaded);
    EXPECT_EQ(Desk->RootRanges[0]->GetChildCount(), 2u);
}

TEST_F(AudioIDProviders, BaseAddrRangeIdsBeyondTheFirst64) {
    TAudioIDProvider* Range = Signals->Add(TAudioIDCreationInfo(63, 3, 100, false), Desk.get());
    EXPECT_EQ(Range->GetAudioID(99)->GetValue(), 0x03C00000u + Range->GetAddr() + 99);
    EXPECT_EQ(Range->GetAudioID(100)->GetValue(), Range->GetAudioID(0)->GetValue());
    EXPECT_EQ(Range->GetCapacity(), 100u);
}

// A range read at the end of the address space (never placed there) keeps every id inside the space:
// an index whose address would pass 0x7FFF is taken as 0 instead of carrying into the output bit.
TEST_F(AudioIDProviders, IdsNeverCarryPastTheLastAddressIntoTheOutputBit) {
    TAudioIDProvider* Range = Signals->Add(TAudioIDCreationInfo(63, 3, 16, false), Desk.get());
    const struct {
        uint32_t Base, Index, Address;
    } Cases[] = {{0x7FFF, 0, 0x7FFF},  {0x7FFF, 1, 0x7FFF}, {0x7FFF, 15, 0x7FFF},
                 {0x7FF0, 15, 0x7FFF}, {0x7FF8, 7, 0x7FFF}, {0x7FF8, 8, 0x7FF8}};
    for (const auto& Case : Cases) {
        TAudioIDCreationInfo Read(63, 3, 16, false, Case.Base, 0, 0);
        Range->AssignRange(Read, 63);
        const uint32_t Value = Range->GetAudioID(Case.Index)->GetValue();
        EXPECT_EQ(Value & 0xFFFF, Case.Address) << std::hex << Case.Base << " " << Case.Index;
        EXPECT_EQ(Value & 0xFF000000, 0x03000000u);
    }
}

TEST_F(AudioIDProviders, AChildThatFitsNowhereTakesNoPlace) {
    TAudioIDProvider* Parent = Desk->Make<TSignalOwner>(22)->Add(TAudioIDCreationInfo(63, 3, 4, false), Desk.get());
    auto* Inner = Desk->Make<TRangeOwner>(23);
    Inner->Range = Parent;
    TAudioIDProvider* First = Inner->Add(TAudioIDCreationInfo(63, 1, 2, false), Desk.get());
    TAudioIDProvider* Second = Inner->Add(TAudioIDCreationInfo(63, 1, 2, false), Desk.get());
    EXPECT_EQ(First->GetAddr(), Parent->GetAddr());
    EXPECT_EQ(Second->GetAddr(), Parent->GetAddr() + 2);
    EXPECT_EQ(Parent->GetCapacity(), 4u);
    vaqtest::TLogCapture Log(0x2006);
    const uint32_t Before = Project->Results.Size();
    TAudioIDProvider* Third = Inner->Add(TAudioIDCreationInfo(63, 1, 2, false), Desk.get());
    EXPECT_EQ(Third->GetType(), 0u);
    EXPECT_EQ(Desk->Register.FindProviderOf(0x03000000 | (Parent->GetAddr() + 4)), nullptr);
    EXPECT_EQ(Project->Results.Size(), Before + 1);
    EXPECT_EQ(Log.With(u"does not fit").size(), 1u);
    // A unit-I/O child outside its parent takes no place either.
    TAudioIDProvider* Outside = Inner->Add(TAudioIDCreationInfo(63, 0, 1, false, 0, 9, 1), Desk.get());
    EXPECT_EQ(Outside->GetType(), 0u);
}

} // namespace

} // namespace audioidprovidertests
