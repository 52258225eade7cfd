// Tests of the creators of the project classes: the table, the registration with the class broker, the two forms,
// the round trip of every registered class, and the shared string types.
#include "PXRootTestSupport.h"

#include "VAQDSPData/DSPPluginIDs.h"
#include "VAQData/Core/BlockValue.h"
#include "VAQData/Identifiers/IDScheme.h"
#include "VAQData/Identifiers/ItemID.h"
#include "VAQData/Identifiers/ItemIDBits.h"
#include "VAQData/Identifiers/ItemIDRef.h"
#include "VAQData/Properties/VAQPropertyDecl.h"
#include "VAQPXData/Base/NamedTypeDefs.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Base/PXParamPreparers.h"
#include "VAQPXData/Base/PXSharedTypes.h"
#include "VAQPXData/Base/ValueFilters.h"
#include "VAQPXData/Ids/AudioID.h"
#include "VAQPXData/Ids/LogicID.h"
#include "VAQPXData/Ids/PotID.h"
#include "VAQPXData/Ids/ProjectContainers.h"
#include "VAQPXData/Ids/StreamNameID.h"
#include "VAQPXData/Project/LocationName.h"
#include "VAQPXData/Project/PXProjectClassIDs.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

// This file's own names, apart from those of the other test files built with it.
namespace pxcreatortests {

namespace {

using namespace pxtest;

class PXCreators : public PXRootTest {};

// Holds one value object and streams it under one name.
class THolder : public TBlockObject {
public:
    explicit THolder(IBlockValue* Value) : TBlockObject(nullptr, 1), FValue(Value) {}
    int16_t DoIOObject(TBlockFilter* Filter) override { return Filter->DoIO(u"Value", *FValue, nullptr); }

private:
    IBlockValue* FValue;
};

std::vector<uint8_t> WriteBlock(IBlockObject& Object) {
    Platform::TMemoryStream Stream;
    TBinaryFilter32 Filter(&Stream, bffNoStreamHeader | bffNoJobs | bffWideStrings, nullptr);
    EXPECT_LT(Filter.Write(u"BO", &Object), bfrFirstError);
    const auto* Data = static_cast<const uint8_t*>(Stream.Memory());
    return std::vector<uint8_t>(Data, Data + Stream.Size());
}

int16_t ReadBlock(IBlockObject& Object, const std::vector<uint8_t>& Bytes) {
    Platform::TMemoryStream Stream;
    Stream.Write(Bytes.data(), static_cast<int64_t>(Bytes.size()));
    Stream.SetPosition(0);
    TBinaryFilter32 Filter(&Stream, bffNoStreamHeader | bffNoJobs | bffWideStrings, nullptr);
    return Filter.Read(u"BO", &Object, false);
}

// The definition that item-id references of the tests name.
struct TItemIDType {
    TNoFilter AnyFilter;
    TVAQItemIDDef Definition{LocationSchema(), &AnyFilter, 0, nullptr};
    TVAQItemIDBitsDef Bits{LocationSchema(), &AnyFilter, 1, 0};
};

IVAQClass* Make(const TVAQClassID& ID, IBlockObject* Parent = nullptr) {
    static TItemIDType ItemType;
    TVAQClassInfo* Info = nullptr;
    if (IsSameClassID(ID, ClassID_TItemID) || IsSameClassID(ID, ClassID_TItemIDBits)) {
        // References take their register and their type's definition from the class info.
        const TVAQPropertyData Params[2] = {
            TVAQPropertyData(static_cast<void*>(nullptr)),
            TVAQPropertyData(static_cast<void*>(IsSameClassID(ID, ClassID_TItemID)
                                                    ? static_cast<IVAQItemIDDef*>(&ItemType.Definition)
                                                    : static_cast<IVAQItemIDDef*>(&ItemType.Bits)))};
        Info = new TVAQClassInfo(&ID, TVAQVarParam(Params, 2), 0);
    } else {
        // Form B takes the class info that the broker's callers hand on, carrying the class id.
        for (const TPXCreatorRow& Row : GetPXCreatorTable())
            if (Row.Form == TPXCreatorForm::B && FindPXClassID(Row.Name) != nullptr &&
                IsSameClassID(*FindPXClassID(Row.Name), ID))
                Info = new TVAQClassInfo(&ID, TVAQVarParam(), 0);
    }
    TVAQClassInfo* Given = Info;
    IVAQClass* Made = GetClassBroker()->Create(&ID, Parent, Info, 0);
    // A class that takes its limits out of the class info keeps one of its own.
    if (Given != nullptr && (Made == nullptr || Made->GetClassInfo() != Given))
        delete Given;
    return Made;
}

// Classes whose subsystems are not built yet; each is registered as it lands.
const std::set<std::string> NotYetBuilt = {};

TEST_F(PXCreators, TheTableHas131RowsWithDistinctIDsAndTheirForms) {
    const auto Rows = GetPXCreatorTable();
    const auto IDs = GetPXClassTable();
    ASSERT_EQ(Rows.size(), 136u);
    ASSERT_EQ(IDs.size(), 136u);
    std::set<std::string> Texts;
    std::set<uint32_t> FirstWords;
    std::string FormB;
    for (size_t Index = 0; Index < Rows.size(); ++Index) {
        SCOPED_TRACE(Rows[Index].Name);
        EXPECT_STREQ(Rows[Index].Name, IDs[Index].Name);
        const std::string Qualified = Rows[Index].QualifiedName;
        EXPECT_EQ(Qualified.substr(Qualified.find("::") + 2), Rows[Index].Name);
        Texts.insert(ClassIDToString(IDs[Index].ID).ToUtf8());
        FirstWords.insert(IDs[Index].ID.Data1);
        if (Rows[Index].Form == TPXCreatorForm::B)
            FormB += std::string(Rows[Index].Name) + " ";
    }
    EXPECT_EQ(Texts.size(), 136u);
    // The broker keys classes by their first 32 bits alone.
    EXPECT_EQ(FirstWords.size(), 136u);
    EXPECT_EQ(FormB, "TAudioID TLogicID TPotID TLogicProviderID TPotProviderID TPXObjectVec TPXObjRedir TDSPPluginIDs "
                     "TItemID TItemIDBits TColorRef TPXXMLObject TStreamNameID ");
    EXPECT_STREQ(Rows[1].Arguments, "2, null");
    EXPECT_EQ(ClassIDToString(IDs[0].ID), u"{D913697E-3971-4466-BE17-83E1B7721107}");
}

TEST_F(PXCreators, EveryBuiltClassIsRegisteredUnderItsOwnID) {
    const auto Rows = GetPXCreatorTable();
    const auto IDs = GetPXClassTable();
    std::vector<std::string> Missing;
    for (size_t Index = 0; Index < Rows.size(); ++Index) {
        SCOPED_TRACE(Rows[Index].Name);
        const bool Registered = GetClassBroker()->IsRegistered(&IDs[Index].ID);
        if (!Registered) {
            Missing.push_back(Rows[Index].Name);
            continue;
        }
        std::unique_ptr<IVAQClass> Made(Make(IDs[Index].ID));
        ASSERT_NE(Made, nullptr);
        // A class registered under another class's id would report its own; a unit of another maker answers
        // as a selector on purpose.
        if (std::string(Rows[Index].Name) == "TThirdPartyUnit")
            continue;
        EXPECT_TRUE(IsSameClassID(*Made->GetClassInfo()->GetClassID(), IDs[Index].ID))
            << ClassIDToString(*Made->GetClassInfo()->GetClassID()).ToUtf8();
    }
    // The rows not yet registered: exactly the classes of the subsystems still to come.
    EXPECT_EQ(std::set<std::string>(Missing.begin(), Missing.end()), NotYetBuilt);
    EXPECT_EQ(Missing.size(), NotYetBuilt.size());
    for (const char* Name : {"TItemID", "TItemIDBits", "TAudioID", "TLogicID", "TPotID", "TDSPPluginID",
                             "TStreamNameID", "TPXProject", "THistoryItem", "TLocationName"})
        EXPECT_TRUE(GetClassBroker()->IsRegistered(FindPXClassID(Name))) << Name;
}

TEST_F(PXCreators, EveryRegisteredClassRoundTrips) {
    TPXProject Project(nullptr, 2, nullptr);
    const auto IDs = GetPXClassTable();
    for (const TPXClassEntry& Entry : IDs) {
        // The unit item ident lives in memory only: it has no stored form.
        if (!GetClassBroker()->IsRegistered(&Entry.ID) || std::string_view(Entry.Name) == "TBUnitItemIdent")
            continue;
        SCOPED_TRACE(Entry.Name);
        std::unique_ptr<IVAQClass> First(Make(Entry.ID));
        std::unique_ptr<IVAQClass> Second(Make(Entry.ID));
        if (auto* Object = dynamic_cast<IBlockObject*>(First.get())) {
            auto* Other = dynamic_cast<IBlockObject*>(Second.get());
            std::vector<uint8_t> Bytes = WriteBlock(*Object);
            EXPECT_FALSE(Bytes.empty());
            // A downmix read without its plug-in takes the one a new downmix gets: from then on it
            // round-trips.
            // A colour scheme read without an export id takes the default one, and global data read without
            // colour schemes makes the default ones, and a console read gets its first snapshot position: from
            // then on they round-trip.
            const std::string_view Name(Entry.Name);
            if (Name == "TDownmix" || Name == "TColorPalette" || Name == "TGlobalData" || Name == "TNetDevice") {
                ASSERT_LT(ReadBlock(*Object, Bytes), bfrFirstError);
                Bytes = WriteBlock(*Object);
            }
            // A unit of no part the hardware database knows stops after its values with 1011.
            const int16_t Code = ReadBlock(*Other, Bytes);
            ASSERT_TRUE(Code < bfrFirstError ||
                        (Code == bfrHWDBMissesDescription && std::string_view(Entry.Name) == "TIOUnit"))
                << Code;
            EXPECT_EQ(WriteBlock(*Other), Bytes);
        } else {
            auto* Value = dynamic_cast<IBlockValue*>(First.get());
            auto* OtherValue = dynamic_cast<IBlockValue*>(Second.get());
            ASSERT_NE(Value, nullptr);
            THolder A(Value), B(OtherValue);
            const std::vector<uint8_t> Bytes = WriteBlock(A);
            ASSERT_LT(ReadBlock(B, Bytes), bfrFirstError);
            EXPECT_EQ(WriteBlock(B), Bytes);
        }
    }
}

TEST_F(PXCreators, TheTwoFormsGiveParentIDAndClassInfo) {
    std::unique_ptr<IVAQClass> Loose(Make(ClassID_TPXObject));
    EXPECT_EQ(ClassIDToString(*Loose->GetClassInfo()->GetClassID()), u"{D913697E-3971-4466-BE17-83E1B7721107}");
    EXPECT_EQ(dynamic_cast<IBlockObject*>(Loose.get())->GetParent(), nullptr);

    // Form A with a parent: the object joins the parent with ID 0.
    TCat Parent(nullptr, 1);
    IVAQClass* Entry = Make(ClassID_THistoryItem, &Parent);
    auto* Block = dynamic_cast<IBlockObject*>(Entry);
    ASSERT_NE(Block, nullptr);
    EXPECT_EQ(Block->GetParent(), static_cast<IBlockObject*>(&Parent));
    EXPECT_EQ(Block->GetID(), 0u);
    EXPECT_EQ(Parent.GetChildByID(0), Block);
    delete Entry;

    // Form B: the vector keeps the broker's class info.
    TVAQClassInfo* Info = nullptr;
    std::unique_ptr<IVAQClass> Vector(GetClassBroker()->Create(&ClassID_TPXObjectVec, nullptr, Info, 0));
    ASSERT_NE(Vector, nullptr);
    EXPECT_EQ(Vector->GetClassInfo(), Info);
    EXPECT_TRUE(IsSameClassID(*Info->GetClassID(), ClassID_TPXObjectVec));
}

TEST_F(PXCreators, SharedTypesLiveWhileTheClassesAreRegistered) {
    // The fixture registered once; a second registration is counted and changes nothing.
    RegisterProjectClasses();
    ASSERT_TRUE(PXSharedTypesBuilt());
    const TPXSharedTypes& Types = PXSharedTypes();
    for (ttyp_u* Type :
         {Types.Text100, Types.Text16A, Types.Text16B, Types.Text30, Types.DeviceName, Types.Password, Types.LongText})
        ASSERT_NE(Type, nullptr);
    EXPECT_EQ(Types.DeviceName->GetClassInfo()->Get(0).AsString(), u"Device");
    EXPECT_EQ(Types.LongText->GetClassInfo()->Get(1).AsInt32(), 0x8000);
    UnregisterProjectClasses();
    EXPECT_TRUE(PXSharedTypesBuilt());
    EXPECT_TRUE(GetClassBroker()->IsRegistered(&ClassID_TPXProject));

    // Unregister, register again, unregister: every class goes and comes back.
    UnregisterProjectClasses();
    EXPECT_FALSE(PXSharedTypesBuilt());
    EXPECT_THROW(PXSharedTypes(), Platform::Exception);
    EXPECT_FALSE(GetClassBroker()->IsRegistered(&ClassID_TPXProject));
    EXPECT_FALSE(GetClassBroker()->IsRegistered(&ClassID_TLocationName));
    RegisterProjectClasses();
    EXPECT_TRUE(GetClassBroker()->IsRegistered(&ClassID_TPXProject));
    {
        TPXProject Project(nullptr, 2, nullptr);
        EXPECT_EQ(Project.GetHistory()->Size(), 1u);
    }
    // The fixture's tear-down removes them again.
}

TEST_F(PXCreators, TheLastUnregistrationDisconnectsTheValueFilters) {
    struct TCountingHWDB : TFakeHWDB {
        void AddClient(IHWDBClient*) override { ++Added; }
        void RemoveClient(IHWDBClient*) override { ++Removed; }
        int Added = 0;
        int Removed = 0;
    } Port;
    SetHWDBPort(&Port);
    ConnectFiltersToHWDB();
    ASSERT_GT(Port.Added, 0);
    RegisterProjectClasses();
    UnregisterProjectClasses(); // still registered once: nothing goes
    EXPECT_EQ(Port.Removed, 0);
    UnregisterProjectClasses();
    EXPECT_EQ(Port.Removed, Port.Added);
    RegisterProjectClasses(); // for the fixture's tear-down
    SetHWDBPort(&HWDB);
}

TEST_F(PXCreators, TheNamedDataTypesComeWithTheClasses) {
    // Location names take the scheme of the registered type "PX5_LOCATION".
    const TBaseVAQDataTypeDef* Location = GetClassBroker()->FindClassByName(u"px5_location");
    ASSERT_NE(Location, nullptr);
    const auto* ItemDef = dynamic_cast<const IVAQItemIDDef*>(Location);
    ASSERT_NE(ItemDef, nullptr);
    EXPECT_EQ(LocationSchema(), ItemDef->GetSchema());
    EXPECT_EQ(LocationSchema()->SchemaID, 118u);
    EXPECT_EQ(LocationSchema()->MinID, 1u);
    EXPECT_EQ(LocationSchema()->MaxID, 65533u);
}

TEST_F(PXCreators, StartAndStopKeepTheEmptyIDsAndThePreparers) {
    // The fixture started once: the empty ids are there.
    for (size_t Index = 0; Index < 4; ++Index) {
        ASSERT_NE(GetEmptyLogicID(Index), nullptr);
        EXPECT_EQ(GetEmptyLogicID(Index)->GetValue(), 0u);
    }
    EXPECT_EQ(GetEmptyLogicID(0)->GetFlags(), 1u);
    EXPECT_EQ(GetEmptyLogicID(1)->GetFlags(), 7u);
    EXPECT_EQ(GetEmptyLogicID(2)->GetFlags(), 3u);
    EXPECT_EQ(GetEmptyLogicID(3)->GetFlags(), 9u);
    ASSERT_NE(GetEmptyAudioID(), nullptr);
    EXPECT_EQ(GetEmptyAudioID()->GetFlags(), 2u);
    ASSERT_NE(GetEmptyPotID(), nullptr);
    EXPECT_EQ(GetEmptyLogicID(4), nullptr);

    // The preparers as the rows bind them.
    std::string Bound;
    for (const TPXCreatorRow& Row : GetPXCreatorTable())
        if (Row.Prepare != nullptr)
            Bound += std::string(Row.Name) + " ";
    EXPECT_EQ(Bound, "TAudioID TLogicID TPotID TLogicProviderID TPotProviderID TItemID TItemIDBits TColorRef "
                     "TPXXMLObject TStreamNameID ");

    // Start twice: one registration; stop, start: no "already registered".
    EXPECT_NO_THROW(RegisterProjectClasses());
    UnregisterProjectClasses();
    UnregisterProjectClasses();
    EXPECT_FALSE(ArePXClassesRegistered());
    EXPECT_EQ(GetEmptyAudioID(), nullptr);
    EXPECT_EQ(GetEmptyLogicID(0), nullptr);
    EXPECT_EQ(GetEmptyPotID(), nullptr);
    TVAQClassInfo* Info = nullptr;
    try {
        GetClassBroker()->Create(&ClassID_TPXXMLObject, nullptr, Info, 0);
        ADD_FAILURE() << "made after the stop";
    } catch (const Platform::Exception& Error) {
        EXPECT_NE(Error.Message().ToUtf8().find("was never registered!"), std::string::npos);
    }
    EXPECT_NO_THROW(RegisterProjectClasses()); // for the fixture's tear-down
    EXPECT_NE(GetEmptyPotID(), nullptr);
}

TEST_F(PXCreators, AStartThatFailsLeavesTheBrokerAsItWas) {
    UnregisterProjectClasses();
    auto Registered = [] {
        std::set<std::string> Names;
        for (const TPXClassEntry& Entry : GetPXClassTable())
            if (GetClassBroker()->IsRegistered(&Entry.ID))
                Names.insert(Entry.Name);
        return Names;
    };
    const std::set<std::string> Before = Registered();
    // A second class under the id of TPXProject, entered after the whole table.
    const TPXCreatorRow Twin{"TTwin", "Pxd_ns::TTwin", TPXCreatorForm::B, "", &TPXObject::Create};
    SetExtraPXCreatorRowForTesting(&Twin, &ClassID_TPXProject);
    try {
        RegisterProjectClasses();
        ADD_FAILURE() << "the twin was taken";
    } catch (const Platform::Exception& Error) {
        EXPECT_NE(Error.Message().ToUtf8().find("Pxd_ns::TTwin"), std::string::npos) << Error.Message().ToUtf8();
        EXPECT_NE(Error.Message().ToUtf8().find("already registered"), std::string::npos);
    }
    SetExtraPXCreatorRowForTesting(nullptr, nullptr);
    EXPECT_FALSE(ArePXClassesRegistered());
    EXPECT_EQ(Registered(), Before);
    EXPECT_EQ(GetEmptyAudioID(), nullptr);
    EXPECT_FALSE(PXSharedTypesBuilt());
    // A clean start afterwards.
    EXPECT_NO_THROW(RegisterProjectClasses());
    EXPECT_TRUE(GetClassBroker()->IsRegistered(&ClassID_TPXProject));
    EXPECT_TRUE(GetClassBroker()->IsRegistered(&ClassID_TPXXMLObject));
}

TEST_F(PXCreators, TheDSPPluginIDsComeEmptyFromTheirClassInfo) {
    const TVAQClassID* ID = FindPXClassID("TDSPPluginIDs");
    ASSERT_NE(ID, nullptr);
    TVAQClassInfo* Info = nullptr;
    std::unique_ptr<IVAQClass> Made(GetClassBroker()->Create(ID, nullptr, Info, 0));
    auto* Vector = dynamic_cast<Vaqdspinfo_ns::TDSPPluginIDs*>(Made.get());
    ASSERT_NE(Vector, nullptr);
    EXPECT_EQ(Vector->Size(), 0u);
    EXPECT_TRUE(IsSameClassID(*Made->GetClassInfo()->GetClassID(), *ID));
    const std::vector<uint8_t> Bytes = WriteBlock(*Vector);
    TVAQClassInfo* Other = nullptr;
    std::unique_ptr<IVAQClass> Copy(GetClassBroker()->Create(ID, nullptr, Other, 0));
    ASSERT_LT(ReadBlock(*dynamic_cast<IBlockObject*>(Copy.get()), Bytes), bfrFirstError);
    EXPECT_EQ(WriteBlock(*dynamic_cast<IBlockObject*>(Copy.get())), Bytes);
}

// The parameters each preparer makes, for a project object in a project.
TEST_F(PXCreators, ThePreparersFillTheParametersOfTheirValues) {
    TPXProject Project(nullptr, 2, nullptr);
    TPXObject Owner(&Project, 9, false, 0);
    auto Record = [](std::initializer_list<std::pair<const char16_t*, TVAQPropertyData>> Values) {
        auto Manager = std::make_unique<TVAQPropertyManager>(nullptr);
        for (const auto& [Name, Value] : Values) {
            TVAQPropertyInfoTypesEx Props[] = {
                PropHeld(Name, Value.GetKind() == pdkText ? static_cast<ttyp*>(ttypText127) : ttypInt32)};
            Manager->AddProperties(Props);
            Manager->SetPropData(Name, Value);
        }
        return Manager;
    };
    auto Run = [&](TVAQClassTypeHook Hook, const TBaseVAQDataTypeDef* Def, IVAQPropertyManager* Source,
                   TVAQVarParam Given) {
        TVAQClassInfo Info(&EmptyClassID, Given, 0);
        EXPECT_TRUE(Hook(Def, &Owner, Source, &Info));
        return TVAQVarParam(Info.GetParams());
    };
    void* AudioRegister = Project.GetValueRegister(2);
    void* LogicRegister = Project.GetValueRegister(1);
    ASSERT_NE(AudioRegister, nullptr);
    TVAQAudioIDDef AudioDef;
    // In code: the given list stays.
    TVAQVarParam Kept = Run(&PrepareAudioIDParams, &AudioDef, nullptr, TVAQVarParam(TVAQPropertyData(5)));
    ASSERT_EQ(Kept.Count(), 1u);
    EXPECT_EQ(Kept.Get(0).AsInt32(), 5);
    auto Full = Record({{u"Relation", TVAQPropertyData(u"R")},
                        {u"SubChannel", TVAQPropertyData(2)},
                        {u"Options", TVAQPropertyData(5)}});
    TVAQVarParam Audio = Run(&PrepareAudioIDParams, &AudioDef, Full.get(), TVAQVarParam());
    EXPECT_EQ(Audio.Get(0).AsPointer(), AudioRegister);
    EXPECT_EQ(Audio.Get(1).AsString(), u"R");
    EXPECT_EQ(Audio.Get(2).AsUInt32(), 2u);
    EXPECT_EQ(Audio.Get(3).AsUInt32(), 5u);
    auto Bare = Record({{u"Relation", TVAQPropertyData(u"R")}});
    const TVAQPropertyData Four[4] = {TVAQPropertyData(0), TVAQPropertyData(0), TVAQPropertyData(0),
                                      TVAQPropertyData(3)};
    EXPECT_EQ(Run(&PrepareAudioIDParams, &AudioDef, Bare.get(), TVAQVarParam(Four, 4)).Get(3).AsUInt32(), 3u);
    TVAQVarParam NoOptions = Run(&PrepareAudioIDParams, &AudioDef, Bare.get(), TVAQVarParam());
    EXPECT_EQ(NoOptions.Get(2).AsUInt32(), 0u);
    EXPECT_EQ(NoOptions.Get(3).AsUInt32(), 1u);
    // Out of width: the defaults, never a cut number.
    for (int32_t Bad : {300, -1}) {
        auto Wide = Record({{u"SubChannel", TVAQPropertyData(Bad)}, {u"Options", TVAQPropertyData(-4)}});
        TVAQVarParam Fixed = Run(&PrepareAudioIDParams, &AudioDef, Wide.get(), TVAQVarParam());
        EXPECT_EQ(Fixed.Get(2).AsUInt32(), 0u);
        EXPECT_EQ(Fixed.Get(3).AsUInt32(), 1u);
    }

    // A text where a number belongs: the default, with a warning.
    auto Texts = Record({{u"SubChannel", TVAQPropertyData(u"abc")}, {u"Options", TVAQPropertyData(u"many")}});
    TVAQVarParam FromTexts = Run(&PrepareAudioIDParams, &AudioDef, Texts.get(), TVAQVarParam());
    EXPECT_EQ(FromTexts.Get(2).AsUInt32(), 0u);
    EXPECT_EQ(FromTexts.Get(3).AsUInt32(), 1u);

    TVAQLogicIDDef LogicDef(6);
    TVAQVarParam Logic = Run(&PrepareLogicIDParams, &LogicDef, nullptr,
                             TVAQVarParam(TVAQPropertyData(), TVAQPropertyData(u"Start"), TVAQPropertyData(2)));
    EXPECT_EQ(Logic.Get(0).AsPointer(), LogicRegister);
    EXPECT_EQ(Logic.Get(1).AsString(), u"");
    EXPECT_EQ(Logic.Get(2).AsUInt32(), 2u);
    EXPECT_EQ(Run(&PrepareLogicIDParams, &LogicDef, nullptr, TVAQVarParam()).Get(2).AsUInt32(), 6u);
    EXPECT_EQ(Run(&PrepareLogicIDParams, &LogicDef, Full.get(), TVAQVarParam()).Get(2).AsUInt32(), 5u);

    TVAQPotIDDef PotDef(PotKinds({3}), nullptr);
    TVAQVarParam Pot = Run(&PreparePotIDParams, &PotDef, Full.get(), TVAQVarParam());
    EXPECT_EQ(Pot.Get(0).AsPointer(), Project.GetValueRegister(3));
    EXPECT_EQ(Pot.Get(1).AsString(), u"R");
    EXPECT_EQ(Pot.Get(2).AsPointer(), static_cast<const void*>(PotDef.GetPotDescription()));

    const auto* UpDown = GetClassBroker()->FindClassByName(u"PX5_POTPROVIDER_UPDOWN");
    TVAQVarParam Provider = Run(&PreparePotProviderIDParams, UpDown, nullptr, TVAQVarParam());
    EXPECT_EQ(Provider.Get(0).AsUInt32(), 1u);
    EXPECT_EQ(Provider.Get(1).AsUInt32(), 23u);
    const auto* Stream = GetClassBroker()->FindClassByName(u"PX_STREAM_SUBSCRIPTION");
    TVAQVarParam Name = Run(&PrepareStreamNameIDParams, Stream, nullptr, TVAQVarParam());
    EXPECT_EQ(Name.Get(0).AsString(), u"");
    EXPECT_EQ(Name.Get(1).AsInt32(), 127);
    EXPECT_EQ(Name.Get(2).AsInt32(), 64);

    auto Indexed = Record({{u"Value", TVAQPropertyData(u"V")}, {u"Index", TVAQPropertyData(u"4")}});
    TVAQXMLObjectDef XMLDef(&ClassID_TPXXMLObject, u"TEST_A");
    TVAQVarParam Values = Run(&PrepareValueIndexParams, &XMLDef, Indexed.get(), TVAQVarParam());
    EXPECT_EQ(Values.Get(0).AsPointer(), static_cast<void*>(static_cast<TBaseVAQDataTypeDef*>(&XMLDef)));
    EXPECT_EQ(Values.Get(1).AsString(), u"V");
    EXPECT_EQ(Values.Get(2).AsString(), u"4");
    EXPECT_EQ(Run(&PrepareValueIndexParams, &XMLDef, nullptr, TVAQVarParam()).Get(1).AsString(), u"");
}

} // namespace

} // namespace pxcreatortests
