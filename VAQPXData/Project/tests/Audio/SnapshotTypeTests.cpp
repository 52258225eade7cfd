// Channel snapshot types with their ids, and the snapshot positions of devices with their allowed set-up numbers.
#include "VAQPXData/Project/tests/PXRootTestSupport.h"

#include "TestSupport/LogCapture.h"
#include "VAQData/Identifiers/IDScheme.h"
#include "VAQData/Identifiers/ItemIDProvider.h"
#include "VAQPXData/Audio/SnapshotPosition.h"
#include "VAQPXData/Audio/SnapshotType.h"
#include "VAQPXData/Base/IDSchemes.h"
#include "VAQPXData/Base/PXValuesBlock.h"
#include "VAQPXData/Global/GlobalData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

// This file's own names, apart from those of the other test files built with it.
namespace snapshottypetests {

namespace {

using namespace pxtest;

std::vector<uint8_t> WriteSnapBytes(IBlockObject& Object, uint32_t Flags = 0) {
    Platform::TMemoryStream Stream;
    TBinaryFilter32 Filter(&Stream, bffNoStreamHeader | bffNoJobs | bffWideStrings | Flags, nullptr);
    EXPECT_LT(Filter.Write(u"BO", &Object), bfrFirstError);
    const auto* Data = static_cast<const uint8_t*>(Stream.Memory());
    return std::vector<uint8_t>(Data, Data + Stream.Size());
}

int16_t ReadSnapBytes(IBlockObject& Object, const std::vector<uint8_t>& Bytes) {
    Platform::TMemoryStream Stream;
    Stream.Write(Bytes.data(), static_cast<int64_t>(Bytes.size()));
    Stream.SetPosition(0);
    TBinaryFilter32 Filter(&Stream, bffNoStreamHeader | bffNoJobs | bffWideStrings, nullptr);
    return Filter.Read(u"BO", &Object, false);
}

// A device with its snapshot positions (child id 21); it records the set-up numbers it is asked to
// rebuild.
class TSnapDeviceDouble : public TFakeDevice {
public:
    TSnapDeviceDouble(IBlockObject* Parent, uint32_t ID) : TFakeDevice(Parent, ID) {
        Positions = new TPXObjectVec(FindPXClassID("TSnapshotPosition"), this, 21, u"SnapshotChannelPos", 0);
    }
    int16_t DoIOObject(TBlockFilter* Filter) override {
        IBlockObject* Child = Positions;
        Filter->DoIONamedBO(u"&SnapshotChannelPos", Child, 21);
        return Filter->GetResult();
    }
    IBOBaseVector* GetSnapshotPositionVector() override { return Positions; }
    void RebuildChannelSetup(uint8_t Number) override { Rebuilt.push_back(Number); }
    TSnapshotPosition* AddPosition(uint32_t TypeID) {
        auto* Position = dynamic_cast<TSnapshotPosition*>(Positions->Add(InvalidIndex));
        Position->SetID(TypeID, 0);
        return Position;
    }
    TSnapshotPosition* Position(uint32_t TypeID) {
        IBlockObject* Found = Positions->GetByID(TypeID);
        return Found != nullptr ? dynamic_cast<TSnapshotPosition*>(Found) : nullptr;
    }
    TPXObjectVec* Positions = nullptr;
    std::vector<uint32_t> Rebuilt;
};

// A project with a device list and the snapshot types of its global data (child id 11).
class TSnapProject : public TTestProject {
public:
    TSnapProject() { Types = new TPXObjectVec(FindPXClassID("TSnapshotType"), this, 11, u"ChannelSnapshotType", 0x80); }
    ~TSnapProject() override {
        // The types and devices go while the item register still exists.
        delete Types;
        DeviceList.DeleteAll(); // the entries only: the devices belong to the project
        for (TSnapDeviceDouble* Device : Devices)
            delete Device;
    }
    IBOBaseVector* GetAllDeviceList() override { return &DeviceList; }
    TSnapDeviceDouble* AddDevice(uint32_t ID) {
        Devices.push_back(new TSnapDeviceDouble(this, ID));
        DeviceList.InsertElem(InvalidIndex, Devices.back(), false);
        return Devices.back();
    }

    TPXObjectVec* Types = nullptr;
    TPXObjectVec DeviceList{nullptr, this, 30, u"Device", 0};
    std::vector<TSnapDeviceDouble*> Devices;
};

class SnapshotTypes : public PXRootTest {
protected:
    void SetUp() override {
        PXRootTest::SetUp();
        Project = std::make_unique<TSnapProject>();
        Roots.Root = Project.get();
    }
    void TearDown() override {
        Roots.Root = nullptr;
        Project.reset();
        PXRootTest::TearDown();
    }
    TSnapshotType* Type(uint32_t Index) { return dynamic_cast<TSnapshotType*>(Project->Types->GetByIndex(Index)); }
    std::vector<uint32_t> TypeIDs() {
        std::vector<uint32_t> IDs;
        for (uint32_t Index = 0; Index < Project->Types->Size(); ++Index)
            IDs.push_back(Project->Types->GetByIndex(Index)->GetID());
        return IDs;
    }
    void AddTypes(uint32_t Count) {
        for (uint32_t Each = 0; Each < Count; ++Each)
            ASSERT_NE(AddSnapshotType(Project->Types), nullptr);
    }
    // The descriptions of the records of one edit step around the call (the history is emptied
    // first, so that the step can be undone alone).
    template <class F>
    std::vector<UnicodeString> Recorded(F&& Call) {
        Project->Undo.DeleteHistory();
        Project->Undo.BeginEdit();
        Call();
        Project->Undo.EndEdit(u"step");
        std::vector<UnicodeString> Texts;
        if (auto* Step = dynamic_cast<TUndoStep*>(Project->Undo.GetLastStep()))
            for (TUndoObject* Record : Step->SavedObjects)
                Texts.push_back(Record->Description);
        return Texts;
    }

    std::unique_ptr<TSnapProject> Project;
};

TEST_F(SnapshotTypes, ANewProjectStartsWithTheDefaultTypeOne) {
    TPXProject Root(nullptr, 2, nullptr);
    auto* Global = dynamic_cast<TGlobalData*>(Root.GetGlobalData());
    ASSERT_NE(Global, nullptr);
    IBOBaseVector* Types = Global->GetSnapshotTypes();
    ASSERT_EQ(Types->Size(), 1u);
    auto* First = dynamic_cast<TSnapshotType*>(Types->GetByIndex(0));
    ASSERT_NE(First, nullptr);
    EXPECT_EQ(First->GetID(), 1u);
    EXPECT_EQ(First->GetOwnLabel().GetText(), u"(default)");
    ASSERT_NE(First->GetItemIDProvider(), nullptr);
    EXPECT_EQ(First->GetItemIDProvider()->GetSchema(), FindNamedIDScheme(u"Ch Snapshot type"));
    EXPECT_EQ(First->GetItemIDProvider()->GetID(), 1u);
}

TEST_F(SnapshotTypes, NewTypesTakeOneAboveTheHighestThenTheLowestFree) {
    AddTypes(4);
    EXPECT_EQ(TypeIDs(), (std::vector<uint32_t>{1, 2, 3, 4}));
    // With 1, 2, 3 and 2 deleted, the next is 4.
    Project->Types->Delete(Project->Types->GetByID(4));
    Project->Types->Delete(Project->Types->GetByID(2));
    AddTypes(1);
    EXPECT_EQ(TypeIDs(), (std::vector<uint32_t>{1, 3, 4}));
    // With 20 in use, the lowest free from 1 upward.
    Project->Types->GetByID(4)->SetID(20, 0);
    AddTypes(1);
    EXPECT_EQ(TypeIDs(), (std::vector<uint32_t>{1, 3, 20, 2}));
    AddTypes(1);
    EXPECT_EQ(TypeIDs().back(), 4u);
}

TEST_F(SnapshotTypes, ATwentyFirstTypeIsRefusedAndAPastedOneKeepsIDZero) {
    AddTypes(20);
    const std::vector<uint8_t> Before = WriteSnapBytes(*Project->Types);
    EXPECT_TRUE(Recorded([&] { EXPECT_EQ(AddSnapshotType(Project->Types), nullptr); }).empty());
    EXPECT_EQ(Project->Types->Size(), 20u);
    EXPECT_EQ(WriteSnapBytes(*Project->Types), Before);

    // Another path (a paste) still adds one: it keeps id 0 and says so.
    vaqtest::TLogCapture Log(0x2003);
    IBlockObject* Pasted = Project->Types->Add(InvalidIndex);
    ASSERT_NE(Pasted, nullptr);
    EXPECT_EQ(Pasted->GetID(), 0u);
    EXPECT_EQ(Log.With(u"keeps id 0").size(), 1u);
}

TEST_F(SnapshotTypes, AddIsOneUndoStep) {
    Table.Values[u"RESOURCE.MAX_CHANNEL_SETUPS"] = 8;
    AddTypes(1);
    // Undoing the add leaves the positions of the other types alone.
    TSnapDeviceDouble* Device = Project->AddDevice(1);
    Device->AddPosition(1)->SetSetupAllowed(6, true);
    const std::vector<uint8_t> DeviceBefore = WriteSnapBytes(*Device);
    const std::vector<uint8_t> Before = WriteSnapBytes(*Project->Types);
    TSnapshotType* Added = nullptr;
    const std::vector<UnicodeString> Texts = Recorded([&] { Added = AddSnapshotType(Project->Types); });
    ASSERT_NE(Added, nullptr);
    EXPECT_EQ(Added->GetID(), 2u);
    ASSERT_FALSE(Texts.empty());
    EXPECT_NE(Texts[0].find(u"Add SnapshotType"), UnicodeString::npos) << Texts[0].ToUtf8();
    ASSERT_TRUE(Project->Undo.Undo());
    EXPECT_EQ(WriteSnapBytes(*Project->Types), Before);
    EXPECT_EQ(WriteSnapBytes(*Device), DeviceBefore);
}

TEST_F(SnapshotTypes, LabelAndAuthGroupRoundTripAndCopy) {
    AddTypes(2);
    TSnapshotType* First = Type(0);
    First->SetLabel(u"Drums");
    ASSERT_TRUE(First->HasProperty(u"AuthGroup", false));
    ASSERT_GE(First->SetPropValue<uint32_t>(u"AuthGroup", 0x5), 0);
    const uint32_t Auth = First->GetPropValue<uint32_t>(u"AuthGroup");
    EXPECT_NE(Auth, 0u);

    const std::vector<uint8_t> Bytes = WriteSnapBytes(*First);
    TSnapshotType* Copy = Type(1);
    ASSERT_LT(ReadSnapBytes(*Copy, Bytes), bfrFirstError);
    EXPECT_EQ(Copy->GetOwnLabel().GetText(), u"Drums");
    EXPECT_EQ(Copy->GetPropValue<uint32_t>(u"AuthGroup"), Auth);
    EXPECT_EQ(WriteSnapBytes(*Copy), Bytes);

    // From a type both are copied; from another class nothing.
    TSnapshotType* Target = AddSnapshotType(Project->Types);
    EXPECT_EQ(Target->CopyPropertiesFrom(First), 1);
    EXPECT_EQ(Target->GetOwnLabel().GetText(), u"Drums");
    EXPECT_EQ(Target->GetPropValue<uint32_t>(u"AuthGroup"), Auth);
    TCat Other(nullptr, 1);
    Other.SetLabel(u"Cat");
    TSnapshotType* Untouched = AddSnapshotType(Project->Types);
    EXPECT_EQ(Untouched->CopyPropertiesFrom(&Other), 0);
    EXPECT_EQ(Untouched->GetOwnLabel().GetText(), u"");
    EXPECT_EQ(Untouched->GetPropValue<uint32_t>(u"AuthGroup"), 0u);
}

TEST_F(SnapshotTypes, AnUnlabelledTypeShowsItsTagAndID) {
    AddTypes(2);
    EXPECT_EQ(Type(1)->GetTypeTag(), u"Ch Snap Type");
    EXPECT_EQ(Type(1)->GetLabel(), u"(Ch Snap Type 2)");
    ISnapshotType& Face = *Type(1);
    EXPECT_EQ(Face.AsPXObject(), static_cast<IPXObject*>(Type(1)));
    EXPECT_EQ(Face.AsItemIDProviding()->GetItemIDProvider(), Type(1)->GetItemIDProvider());
}

TEST_F(SnapshotTypes, DeletingATypeClearsItsPositionsEverywhereAndUndoBringsThemBack) {
    Table.Values[u"RESOURCE.MAX_CHANNEL_SETUPS"] = 32;
    AddTypes(3);
    TSnapDeviceDouble* A = Project->AddDevice(1);
    TSnapDeviceDouble* B = Project->AddDevice(2);
    for (TSnapDeviceDouble* Device : {A, B})
        for (uint32_t ID : {1, 2, 3})
            Device->AddPosition(ID);
    A->Position(2)->SetSetupAllowed(5, true);
    B->Position(2)->SetSetupAllowed(200, true);
    A->Rebuilt.clear();
    B->Rebuilt.clear();
    const std::vector<uint8_t> TypesBefore = WriteSnapBytes(*Project->Types);
    const std::vector<uint8_t> ABefore = WriteSnapBytes(*A);
    const std::vector<uint8_t> BBefore = WriteSnapBytes(*B);

    Project->Undo.BeginEdit();
    Project->Undo.SaveObject(Project->Types, u"Delete", u"", u"");
    Project->Types->Delete(Project->Types->GetByID(2));
    Project->Undo.EndEdit(u"Delete SnapshotType");

    std::vector<uint32_t> Every;
    for (uint32_t Number = 0; Number < 32; ++Number)
        Every.push_back(Number);
    for (TSnapDeviceDouble* Device : {A, B}) {
        EXPECT_EQ(Device->Position(2), nullptr);
        EXPECT_NE(Device->Position(3), nullptr);
        EXPECT_EQ(Device->Positions->Size(), 2u);
        EXPECT_EQ(Device->Rebuilt, Every);
    }
    EXPECT_EQ(TypeIDs(), (std::vector<uint32_t>{1, 3}));

    ASSERT_TRUE(Project->Undo.Undo());
    EXPECT_EQ(WriteSnapBytes(*Project->Types), TypesBefore);
    EXPECT_EQ(WriteSnapBytes(*A), ABefore);
    EXPECT_EQ(WriteSnapBytes(*B), BBefore);
    ASSERT_NE(A->Position(2), nullptr);
    EXPECT_TRUE(A->Position(2)->IsSetupAllowed(5));
    EXPECT_TRUE(B->Position(2)->IsSetupAllowed(200));
}

TEST_F(SnapshotTypes, TheSetupLoopOfADeletionStaysWithinEightBits) {
    struct TCase {
        int32_t Constant;
        size_t Rebuilt;
    };
    for (const TCase& Case : {TCase{0, 0}, TCase{-4, 0}, TCase{256, 256}, TCase{0x7FFFFFF0, 256}}) {
        SCOPED_TRACE(Case.Constant);
        Table.Values[u"RESOURCE.MAX_CHANNEL_SETUPS"] = Case.Constant;
        TSnapDeviceDouble* Device = Project->AddDevice(static_cast<uint32_t>(Project->Devices.size() + 1));
        AddTypes(1);
        Device->Rebuilt.clear();
        Project->Types->Delete(InvalidIndex);
        ASSERT_EQ(Device->Rebuilt.size(), Case.Rebuilt);
        if (Case.Rebuilt != 0) {
            EXPECT_EQ(Device->Rebuilt.back(), 255u);
        }
    }
}

// ---- positions

class SnapshotPositions : public SnapshotTypes {
protected:
    void SetUp() override {
        SnapshotTypes::SetUp();
        Device = Project->AddDevice(1);
    }
    TSnapDeviceDouble* Device = nullptr;
};

TEST_F(SnapshotPositions, ANewPositionAllowsNothing) {
    TVAQClassInfo* Info = nullptr;
    std::unique_ptr<IVAQClass> Made(GetClassBroker()->Create(FindPXClassID("TSnapshotPosition"), nullptr, Info, 0));
    auto* Position = dynamic_cast<TSnapshotPosition*>(Made.get());
    ASSERT_NE(Position, nullptr);
    EXPECT_EQ(Position->SetupNumbers().Size(), 8u);
    EXPECT_FALSE(Position->HasAnyAllowed());
    for (uint32_t Number = 0; Number < 256; ++Number)
        ASSERT_FALSE(Position->IsSetupAllowed(static_cast<uint8_t>(Number))) << Number;
    EXPECT_FALSE(Position->IsTaggableClass());
    EXPECT_EQ(Position->GetObjectTag(true), nullptr);
}

TEST_F(SnapshotPositions, SettingANumberIsOneStepAndRebuildsThatNumberOnly) {
    TSnapshotPosition* Position = Device->AddPosition(3);
    Device->Rebuilt.clear();
    EXPECT_EQ(Recorded([&] { EXPECT_TRUE(Position->SetSetupAllowed(255, true)); }).size(), 1u);
    EXPECT_EQ(Position->SetupNumbers()[7], 0x80000000u);
    EXPECT_TRUE(Position->IsSetupAllowed(255));
    EXPECT_TRUE(Position->HasAnyAllowed());
    EXPECT_EQ(Device->Rebuilt, (std::vector<uint32_t>{255}));

    // The same again changes nothing and records nothing.
    EXPECT_TRUE(Recorded([&] { EXPECT_FALSE(Position->SetSetupAllowed(255, true)); }).empty());
    EXPECT_EQ(Device->Rebuilt.size(), 1u);

    // Forbidding 17 on a position that allows it.
    Position->SetupNumbers().Update(0, 0xFFFFFFFFu);
    Device->Rebuilt.clear();
    const std::vector<uint8_t> Before = WriteSnapBytes(*Position);
    const std::vector<UnicodeString> Texts = Recorded([&] { EXPECT_TRUE(Position->SetSetupAllowed(17, false)); });
    EXPECT_EQ(Position->SetupNumbers()[0], 0xFFFDFFFFu);
    EXPECT_EQ(Device->Rebuilt, (std::vector<uint32_t>{17}));
    ASSERT_EQ(Texts.size(), 1u);
    size_t At = 0;
    for (const char16_t* Part : {u"Set", u"AllowSnapshotPos17", u"No"}) {
        At = Texts[0].find(Part, At);
        EXPECT_NE(At, UnicodeString::npos) << Texts[0].ToUtf8();
    }
    ASSERT_TRUE(Project->Undo.Undo());
    EXPECT_EQ(WriteSnapBytes(*Position), Before);
}

TEST_F(SnapshotPositions, AllowAllSetsEveryWordInOneStepAndLeavesTheIndex) {
    TSnapshotPosition* Position = Device->AddPosition(4);
    Device->Rebuilt.clear();
    const std::vector<UnicodeString> Texts = Recorded([&] { Position->AllowAll(); });
    for (uint32_t Word = 0; Word < 8; ++Word)
        EXPECT_EQ(Position->SetupNumbers()[Word], 0xFFFFFFFFu);
    EXPECT_TRUE(Device->Rebuilt.empty());
    ASSERT_EQ(Texts.size(), 1u);
    size_t At = 0;
    for (const char16_t* Part : {u"Set", u"AllowSnapshotPos", u"All"}) {
        At = Texts[0].find(Part, At);
        EXPECT_NE(At, UnicodeString::npos) << Texts[0].ToUtf8();
    }

    // Becoming the position of type 1 allows everything; another ID change does not.
    TSnapshotPosition* Third = Device->AddPosition(3);
    Third->SetID(5, 0);
    EXPECT_FALSE(Third->HasAnyAllowed());
    Third->SetID(1, 0);
    for (uint32_t Number = 0; Number < 256; ++Number)
        ASSERT_TRUE(Third->IsSetupAllowed(static_cast<uint8_t>(Number))) << Number;
}

TEST_F(SnapshotPositions, TheWordsStreamUnlessOnlyValuesAre) {
    TSnapshotPosition* Position = Device->AddPosition(2);
    Position->SetSetupAllowed(0, true);
    Position->SetSetupAllowed(100, true);
    const std::vector<uint8_t> Bytes = WriteSnapBytes(*Position);
    TSnapshotPosition Copy(nullptr);
    ASSERT_LT(ReadSnapBytes(Copy, Bytes), bfrFirstError);
    EXPECT_EQ(Copy.SetupNumbers().Size(), 8u);
    EXPECT_TRUE(Copy.IsSetupAllowed(0));
    EXPECT_TRUE(Copy.IsSetupAllowed(100));
    EXPECT_FALSE(Copy.IsSetupAllowed(101));
    EXPECT_EQ(WriteSnapBytes(Copy), Bytes);

    // Only the values: nothing but the block itself, and a read of that keeps the words.
    TSnapshotPosition Empty(nullptr);
    Empty.SetID(2, 0);
    EXPECT_EQ(WriteSnapBytes(*Position, bffValuesOnly), WriteSnapBytes(Empty, bffValuesOnly));
    ASSERT_LT(ReadSnapBytes(Copy, WriteSnapBytes(Empty, bffValuesOnly)), bfrFirstError);
    EXPECT_TRUE(Copy.IsSetupAllowed(100));
}

// Stored positions with too few or too many words load with them; a short one reads its missing
// words as 0 and fills up to eight inside the undo step of its first change.
TEST_F(SnapshotPositions, PositionsOfAnyLengthLoadAndChangeSafely) {
    for (uint32_t Words : {0u, 3u, 9u, 10000u}) {
        SCOPED_TRACE(Words);
        TSnapshotPosition Source(nullptr);
        Source.SetupNumbers().Clear();
        Source.SetupNumbers().Resize(Words, 0x00000001u);
        TSnapshotPosition* Position = Device->AddPosition(7);
        ASSERT_LT(ReadSnapBytes(*Position, WriteSnapBytes(Source)), bfrFirstError);
        // A position stored without words reads as eight clear words.
        ASSERT_EQ(Position->SetupNumbers().Size(), Words == 0 ? 8u : Words);
        EXPECT_EQ(Position->HasAnyAllowed(), Words != 0);
        EXPECT_EQ(Position->IsSetupAllowed(224), Words >= 8);
        EXPECT_FALSE(Position->IsSetupAllowed(255));
        const std::vector<uint8_t> Before = WriteSnapBytes(*Position);

        EXPECT_EQ(Recorded([&] { EXPECT_TRUE(Position->SetSetupAllowed(255, true)); }).size(), 1u);
        EXPECT_EQ(Position->SetupNumbers().Size(), std::max(Words, 8u));
        EXPECT_EQ(Position->SetupNumbers()[0], Words == 0 ? 0u : 1u);
        EXPECT_TRUE(Position->IsSetupAllowed(255));
        ASSERT_TRUE(Project->Undo.Undo());
        EXPECT_EQ(WriteSnapBytes(*Position), Before);
        Device->Positions->Delete(static_cast<IBlockObject*>(Position));
    }
}

// Stored types load whatever their ids; a position may name a type that does not exist.
TEST_F(SnapshotPositions, OddTypesAndPositionsLoad) {
    AddTypes(2);
    Type(1)->SetLabel(u"Keep me");
    const std::vector<uint8_t> TypeBytes = WriteSnapBytes(*Type(1));
    for (uint32_t ID : {0u, 21u, 255u, 1u}) {
        SCOPED_TRACE(ID);
        TSnapshotType Stored(nullptr);
        ASSERT_LT(ReadSnapBytes(Stored, TypeBytes), bfrFirstError);
        Stored.SetID(ID, 0);
        TPXObjectVec Read(FindPXClassID("TSnapshotType"), Project.get(), 11, u"ChannelSnapshotType", 0x80);
        // Written as a list of two with that id, read back in full.
        TPXObjectVec Written(FindPXClassID("TSnapshotType"), nullptr, 11, u"ChannelSnapshotType", 0x80);
        for (int Copies = 0; Copies < 2; ++Copies) {
            auto* Element = dynamic_cast<TSnapshotType*>(Written.Add(InvalidIndex));
            ASSERT_LT(ReadSnapBytes(*Element, TypeBytes), bfrFirstError);
            Element->SetID(ID, 0);
        }
        ASSERT_LT(ReadSnapBytes(Read, WriteSnapBytes(Written)), bfrFirstError);
        ASSERT_EQ(Read.Size(), 2u);
        for (uint32_t Index = 0; Index < 2; ++Index) {
            auto* Element = dynamic_cast<TSnapshotType*>(Read.GetByIndex(Index));
            EXPECT_EQ(Element->GetID(), ID);
            EXPECT_EQ(Element->GetOwnLabel().GetText(), u"Keep me");
        }
    }

    // A type stored without "AuthGroup" keeps its label and reads the group as 0.
    class TLabelOnly : public TPXObject {
    public:
        TLabelOnly() : TPXObject(nullptr, 4, false, 0) {
            TVAQPropertyInfoTypesEx Props[] = {PropObject(u"Label", &GetOwnLabel())};
            AddProperties(Props);
            GetOwnLabel().SetText(u"Old");
        }
        int16_t DoIOObject(TBlockFilter* Filter) override {
            return StreamValuesBlock(Filter, [this](TBlockFilter* Values) { IOProperties(Values, -1, true); });
        }
    } LabelOnly;
    TSnapshotType* Old = AddSnapshotType(Project->Types);
    ASSERT_LT(ReadSnapBytes(*Old, WriteSnapBytes(LabelOnly)), bfrFirstError);
    EXPECT_EQ(Old->GetOwnLabel().GetText(), u"Old");
    EXPECT_EQ(Old->GetPropValue<uint32_t>(u"AuthGroup"), 0u);

    // A position naming no type loads and answers.
    TSnapshotPosition* Orphan = Device->AddPosition(17);
    Orphan->SetSetupAllowed(3, true);
    TSnapshotPosition* Copy = Device->AddPosition(18);
    ASSERT_LT(ReadSnapBytes(*Copy, WriteSnapBytes(*Orphan)), bfrFirstError);
    EXPECT_TRUE(Copy->IsSetupAllowed(3));
}

} // namespace

} // namespace snapshottypetests
