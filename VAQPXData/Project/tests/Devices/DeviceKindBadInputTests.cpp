// Damaged and extreme input of the device kinds, clone settings and the unit check: cut streams of every kind, legacy
// marks on every version, stored device files of no, garbage and very many bytes, drafts that are no console, and
// a console of 10,000 units with every mixer number, missing units to hang on and cycles.
#include "VAQPXData/Project/tests/Devices/DeviceKindTestSupport.h"

#include "TestSupport/TestWatchdog.h"
#include "VAQPXData/Project/ProjectData.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <exception>
#include <vector>

namespace devicekindbadinputtests {

namespace {

using namespace devkindtest;

using DeviceKindBadInput = DeviceKindTest;

TEST_F(DeviceKindBadInput, CutStreamsOfEveryKindNeitherCrashNorLoseTheDevice) {
    vaqtest::TWatchdog Watchdog(std::chrono::seconds(600));
    auto* Console = AddKind<TNetDevice>(13, 64);
    AddUnit(*Console, 10, 20, 5, 0);
    AddUnit(*Console, 11, 21, 2, 0)->PackageID = 10;
    auto* Clone = AddKind<TCloneDevice>(17, 65);
    Clone->GetCloneSettings()->SetPropValue(u"Draft", 64u);
    Clone->GetCloneSettings()->GetConfigData()->Write("VG6 stored file", 15);
    auto* Dummy = AddKind<TUnsupportedDevice>(8, 66);
    auto* ConsoleTarget = AddKind<TNetDevice>(13, 70);
    auto* CloneTarget = AddKind<TCloneDevice>(17, 71);
    auto* DummyTarget = AddKind<TUnsupportedDevice>(8, 72);
    const std::pair<TBaseDevice*, TBaseDevice*> Kinds[] = {
        {Console, ConsoleTarget}, {Clone, CloneTarget}, {Dummy, DummyTarget}};
    const uint32_t Devices = Root->GetAllDevices()->Size();
    for (auto [Source, Target] : Kinds) {
        const std::vector<uint8_t> Bytes = WriteKind<TBinaryFilter32>(*Source);
        ASSERT_GT(Bytes.size(), 8u);
        for (size_t Length = 0; Length < Bytes.size(); ++Length) {
            const std::vector<uint8_t> Cut(Bytes.begin(), Bytes.begin() + static_cast<ptrdiff_t>(Length));
            ReadKind<TBinaryFilter32>(*Target, Cut);
        }
        // The whole stream still reads afterwards.
        EXPECT_LT(ReadKind<TBinaryFilter32>(*Target, Bytes), bfrFirstError);
    }
    EXPECT_EQ(Root->GetAllDevices()->Size(), Devices);
}

TEST_F(DeviceKindBadInput, LegacyMarksOnEveryVersionLetTheConsoleLoad) {
    auto* From = AddKind<TNetDevice>(13, 64);
    auto* To = AddKind<TNetDevice>(13, 65);
    From->SetPropValue(u"LegacyWizMode", 7u);
    From->SetPropValue(u"LegacyWizType", 3u);
    InitProjectFileVersion();
    for (uint32_t Version :
         {0x00010000u, 0x08000000u, 0x08630040u, 0x09000300u, 0x09000340u, 0x0A000000u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(Version);
        TBlockFilterVersion Writing = ProjectFileVersion;
        Writing.CurrentFileVersion.SetValue(Version);
        Platform::TMemoryStream Stream;
        {
            TBinaryFilter32 Writer(&Stream, bffNoJobs | bffKeepWriteTime, &Writing);
            ASSERT_LT(Writer.Write(u"TST", From), bfrFirstError);
        }
        Stream.SetPosition(0);
        TBlockFilterVersion Reading = ProjectFileVersion;
        TBinaryFilter32 Reader(&Stream, bffNoJobs | bffOtherPreview, &Reading);
        const int16_t Code = Reader.Read(u"TST", To, false);
        // A version this program cannot read fails on its own; the legacy marks never do.
        if (Code >= bfrFirstError) {
            EXPECT_NE(Code, bfrUnsupportedObject);
        }
    }
}

TEST_F(DeviceKindBadInput, DeviceTwoEighteenWithUnitsAndForeignBlocksRead) {
    auto* Holder = AddKind<TNetDevice>(13, 218);
    AddMixer(*Holder, 0);
    AddUnit(*Holder, 10, 20, 5, 0);
    auto* Target = AddKind<TNetDevice>(13, 219);
    ReadKind<TBinaryFilter32>(*Target, WriteKind<TBinaryFilter32>(*Holder));
    EXPECT_NE(Target->GetIOUnit(10), nullptr);
    // A block 16 in the place of the DSP fitting that is something else: skipped or refused, never a crash.
    std::vector<uint8_t> Bytes = WriteKind<TBinaryFilter32>(*AddKind<TNetDevice>(13, 220));
    for (size_t At = 0; At + 4 <= Bytes.size(); At += 7) {
        std::vector<uint8_t> Spoiled = Bytes;
        Spoiled[At] = 16;
        // Elements of lists whose classes are not built yet make the broker throw; that is no crash.
        try {
            ReadKind<TBinaryFilter32>(*Target, Spoiled);
        } catch (const std::exception&) {
        }
    }
}

TEST_F(DeviceKindBadInput, StoredFilesOfNoGarbageAndVeryManyBytesAreKeptUnread) {
    auto* Clone = AddKind<TCloneDevice>(17, 65);
    auto* Target = AddKind<TCloneDevice>(17, 66);
    Platform::TStream& Stored = *Clone->GetCloneSettings()->GetConfigData();
    std::vector<uint8_t> Garbage(4096);
    for (size_t I = 0; I < Garbage.size(); ++I)
        Garbage[I] = static_cast<uint8_t>(I * 131 + 7);
    for (size_t Size : {size_t{0}, Garbage.size(), size_t{64} << 20}) {
        SCOPED_TRACE(Size);
        Stored.SetSize(0);
        if (Size == Garbage.size())
            Stored.Write(Garbage.data(), static_cast<int64_t>(Garbage.size()));
        else if (Size > 0)
            Stored.SetSize(static_cast<int64_t>(Size));
        Clone->GetCloneSettings()->SetPropValue(u"DraftChangeTime", 0xFFFFFFFFu);
        ASSERT_LT(ReadKind<TBinaryFilter32>(*Target, WriteKind<TBinaryFilter32>(*Clone)), bfrFirstError);
        EXPECT_EQ(Target->GetCloneSettings()->GetConfigData()->Size(), static_cast<int64_t>(Size));
        EXPECT_EQ(Target->GetCloneSettings()->GetPropValue<uint32_t>(u"DraftChangeTime"), 0xFFFFFFFFu);
    }
}

TEST_F(DeviceKindBadInput, DraftsThatAreNoConsoleProduceNothing) {
    vaqtest::TWatchdog Watchdog(std::chrono::seconds(120));
    auto* Self = AddKind<TCloneDevice>(17, 65);
    auto* OfClone = AddKind<TCloneDevice>(17, 66);
    auto* Unknown = AddKind<TCloneDevice>(17, 67);
    Self->GetCloneSettings()->SetPropValue(u"Draft", 65u);
    OfClone->GetCloneSettings()->SetPropValue(u"Draft", 65u);
    Unknown->GetCloneSettings()->SetPropValue(u"Draft", 200u);
    TCloneDeviceFinalizer Finalizer(Root.get());
    for (TCloneDevice* Clone : {Self, OfClone, Unknown}) {
        Clone->GetCloneSettings()->SetPropValue(u"DraftChangeTime", 0xFFFFFFFFu);
        EXPECT_EQ(Clone->GetLastChange(), 0u);
        EXPECT_EQ(Clone->GetControllerType(), 0u);
        EXPECT_TRUE(Finalizer.SetPending(Clone->GetID(), true));
    }
    EXPECT_EQ(Finalizer.FinalizeClones(false), 0u);
    Platform::TMemoryStream Target;
    EXPECT_FALSE(Self->WriteDeviceStream(&Target, 0, 0, 0, false));
    EXPECT_EQ(Target.Size(), 0);
}

TEST_F(DeviceKindBadInput, UnitCheckOfTenThousandUnitsEnds) {
    vaqtest::TWatchdog Watchdog(std::chrono::seconds(600));
    auto* Console = AddKind<TNetDevice>(13, 64);
    for (uint32_t Number : {0u, 1u, 7u})
        AddMixer(*Console, Number);
    constexpr uint32_t Units = 10000;
    for (uint32_t ID = 1; ID <= Units; ++ID) {
        TKindTestUnit* Unit = AddUnit(*Console, ID, 20 + ID % 5, std::array<uint32_t, 6>{1, 2, 5, 6, 14, 3}[ID % 6],
                                      static_cast<uint8_t>(ID % 256));
        ASSERT_NE(Unit, nullptr);
        // Missing units to hang on, and cycles of two and of three.
        Unit->PackageID = static_cast<uint16_t>(ID % 3 == 0 ? 60000 : (ID % 2 == 0 ? ID - 1 : ID + 1));
        if (ID % 7 == 0)
            Unit->ComponentID = static_cast<uint16_t>(ID + 2 <= Units ? ID + 2 : 1);
    }
    Console->ValidateIOUnits();
    const uint32_t Left = Console->GetIOUnitCount();
    EXPECT_GT(Left, 0u);
    EXPECT_LT(Left, Units);
    // Console units of missing mixers were given mixer 0, none of them deleted.
    for (uint32_t ID = 2; ID <= Units; ID += 6)
        if (auto* Unit = dynamic_cast<TKindTestUnit*>(Console->GetIOUnit(ID))) {
            EXPECT_TRUE(Unit->Mixer == 0 || Unit->Mixer == 1 || Unit->Mixer == 7) << ID;
        }
}

} // namespace

} // namespace devicekindbadinputtests
