// Tests of the XML-defined part of project objects: building from a class definition, validity, vector groups, bit
// fields, hooks, streaming through binary32, XML and JSON, and bad definitions.
#include "VAQPXData/Base/XMLDefined.h"

#include "Platform/Format.h"
#include "TestSupport/BlockTreeFixture.h"
#include "TestSupport/LogCapture.h"
#include "VAQData/Core/VAQClassBroker.h"
#include "VAQData/Filters/Binary32Filter.h"
#include "VAQData/Filters/JSON/JSONFilter.h"
#include "VAQData/Filters/StreamHeader.h"
#include "VAQData/Filters/XML/XMLFilter.h"
#include "VAQData/Properties/VAQPropertyDecl.h"
#include "VAQData/VAQDataInit.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

// This file's own names, apart from those of the other test files built with it.
namespace xmldefinedtests {

using namespace Bo_ns;
using namespace Pxd_ns;

namespace {

// A native number type for the definitions.
class TNumberDef : public TBaseVAQDataTypeDef, public IVAQNativeTypeDef {
public:
    TNumberDef(int32_t kind, int32_t max) : TBaseVAQDataTypeDef(&EmptyClassID, kind), max_(max) {}
    int32_t GetMinimum() const override { return 0; }
    int32_t GetMaximum() const override { return max_; }
    IVAQPropertyUpgrade* GetUpgradeHandler() const override { return nullptr; }

private:
    int32_t max_;
};

class TRegistry : public IVAQXMLDefinitionProvider {
public:
    TGlobalDefBuffer* GetClassDefBuffer() override { return &Buffer; }
    TGlobalDefBuffer Buffer;
};

class TEngine : public IPXExpressionEngine {
public:
    void RunExpression(const UnicodeString& expression, IPXXMLDefinedOwner*) override { Runs.push_back(expression); }
    std::vector<UnicodeString> Runs;
};

// The owner of an XML-defined part: a block object with its own value "Own" in "Values", then the part.
class TOwner : public IVAQClass, public TBlockObject, public TVAQPropertyManager, public IPXXMLDefinedOwner {
public:
    static constexpr TVAQClassID ClassID{0x5A5A0001, 0x0001, 0x4000, {0x80, 0, 0, 0, 0, 0, 0, 2}};

    explicit TOwner(TRegistry* registry)
        : IVAQClass(&ClassID),
          TBlockObject(nullptr, 1, false, 0),
          TVAQPropertyManager(nullptr),
          registry(registry),
          part(std::make_unique<TVAQXMLDefined>(this)) {}
    ~TOwner() override { part.reset(); }

    int16_t DoIOObject(TBlockFilter* filter) override {
        // Group numbers 1 to 255 name the part's blocks; the owner's own block takes another id unless told.
        AttachIOJob(filter, GetValuesName(), ownBlockID, 0, 0, false);
        filter->DoIO(u"Own", own);
        FinishIOJob(filter);
        return part->DoIOObject(filter, this);
    }
    Bo_ns::IVAQXMLDefinitionProvider* GetXMLClassRegistry() override { return registry; }
    bool EvaluateCondition(const UnicodeString& condition) override {
        ++evaluations;
        return condition == u"$MODE EQ 1" ? GetPropValue<uint32_t>(u"MODE") == 1 : holds;
    }
    IVAQPropertyManager* GetPropertyManager() override { return this; }
    void* GetProjectService() override { return nullptr; }
    bool OnXMLPropertyEvent(IVAQProperty* property, int32_t event, const UnicodeString& expression) override {
        events.push_back(Platform::Format(u"%d %s", event, expression));
        if (throwOn == expression)
            throw std::runtime_error("boom");
        return handles;
    }
    uint32_t Value(const char16_t* name) { return GetPropValue<uint32_t>(name); }

    TRegistry* registry;
    std::unique_ptr<TVAQXMLDefined> part;
    uint32_t own = 0;
    int32_t ownBlockID = 0x1000;
    bool holds = true;
    bool handles = false;
    int evaluations = 0;
    UnicodeString throwOn;
    std::vector<UnicodeString> events;
};

class TXMLDefinedTest : public ::testing::Test {
protected:
    void SetUp() override {
        InitPropertyInfo();
        auto* broker = GetClassBroker();
        broker->RegisterDataType(u"XD_UINT8", new TNumberDef(pdkUInt8, 255));
        broker->RegisterDataType(u"XD_UINT16", new TNumberDef(pdkUInt16, 65535));
        broker->RegisterDataType(u"XD_UINT32", new TNumberDef(pdkUInt32, -1));
        log = std::make_unique<vaqtest::TLogCapture>(0x2006);
        SetXMLExpressionEngine(nullptr);
    }
    void TearDown() override {
        SetXMLExpressionEngine(nullptr);
        log.reset();
        records.clear();
        DeinitPropertyInfo();
    }

    // The declaration record that gives the default.
    IVAQPropertyManager* Record(uint32_t value) {
        auto record = std::make_unique<TVAQPropertyManager>(nullptr);
        TVAQPropertyInfoTypesEx props[] = {PropHeld(u"Value", ttypUInt32)};
        record->AddProperties(props);
        record->SetPropValue(u"Value", value);
        records.push_back(std::move(record));
        return records.back().get();
    }
    struct TProp {
        const char16_t* name;
        const char16_t* type = u"XD_UINT32";
        uint16_t flags = 0;
        const char16_t* condition = u"";
        const char16_t* storage = u"";
        int32_t offset = 0;
        int32_t size = 0;
        uint32_t defaultValue = 0;
        const char16_t* afterInit = u"";
        const char16_t* afterChange = u"";
    };
    std::shared_ptr<TXMLPropGroup> Group(uint16_t id, const char16_t* name, std::vector<TProp> props,
                                         uint32_t options = 0, const char16_t* elemClass = u"",
                                         const char16_t* elemName = u"") {
        auto group = std::make_shared<TXMLPropGroup>();
        group->Id = id;
        group->Name = name;
        group->Options = options;
        group->ElemClass = elemClass;
        group->ElemName = elemName;
        uint16_t index = 0;
        for (const TProp& p : props) {
            auto def = std::make_unique<TXMLPropDef>();
            def->Name = UnicodeString(p.name).UpperCase();
            def->Condition = p.condition;
            def->Storage = p.storage;
            def->Offset = p.offset;
            def->Size = p.size;
            def->AfterInit = p.afterInit;
            def->AfterChange = p.afterChange;
            def->Record = Record(p.defaultValue);
            def->ClassInfo = GetClassBroker()->FindClassByName(p.type);
            def->UniqueID = idBase + id * 100u + index;
            def->Flags = p.flags;
            def->Index = index++;
            def->SetDerivedFlags(p.flags);
            group->Definitions.push_back(std::move(def));
        }
        return group;
    }
    // The sample class: group 0, a numbered group with a class property, a conditional property and
    // bit fields, a vector group, a group without sub-block and one that is not streamed.
    void DefineSample(TRegistry& registry, bool withExtra = false) {
        TXMLClassDef& def = registry.Buffer.GetOrAdd(u"CLASS_TEST");
        def.ClearGroups();
        def.AddGroup(0, Group(0, u"Base", {{u"Kind"}}));
        def.AddGroup(1, Group(1, u"Main",
                              {{.name = u"Mode", .flags = xpfClassProperty},
                               {.name = u"Host", .defaultValue = 0x0F},
                               {.name = u"Low", .type = u"XD_UINT8", .storage = u"HOST", .offset = 0, .size = 4},
                               {.name = u"High", .type = u"XD_UINT16", .storage = u"HOST", .offset = 4, .size = 12},
                               {.name = u"Gain", .defaultValue = 7}}));
        def.AddGroup(2, Group(2, u"Items", {}, xgoVector, u"XD_UINT16", u"Item"));
        def.AddGroup(3, Group(3, u"Flat", {{u"Flat"}, {.name = u"Level", .condition = u"$MODE EQ 1"}}, xgoNoSubBlock));
        def.AddGroup(4, Group(4, u"Hidden", {{u"Hidden"}}, xgoNotStreamed));
        if (withExtra)
            def.AddGroup(5, Group(5, u"Extra", {{.name = u"Extra", .defaultValue = 77}}));
    }

    std::unique_ptr<vaqtest::TLogCapture> log;
    std::vector<std::unique_ptr<TVAQPropertyManager>> records;
    // Property ids: the base, plus 100 per group number, plus the position in the group.
    uint32_t idBase = 1000;
};

TEST_F(TXMLDefinedTest, SettingTheClassBuildsTheNumberedGroupsWithTheirDefaults) {
    TRegistry registry;
    DefineSample(registry);
    TOwner owner(&registry);
    EXPECT_TRUE(owner.part->SetXMLClass(u"class_test"));
    EXPECT_EQ(owner.part->GetXMLClassName(false), u"CLASS_TEST");
    EXPECT_FALSE(owner.HasProperty(u"KIND", false)); // group 0 only without numbered groups
    EXPECT_EQ(owner.Value(u"GAIN"), 7u);
    EXPECT_EQ(owner.Value(u"HOST"), 0x0Fu);
    EXPECT_TRUE(owner.HasProperty(u"FLAT", false));
    EXPECT_FALSE(owner.HasProperty(u"LEVEL", false)); // $MODE is 0
    TVAQXMLDefdData* data = owner.part->GetData();
    EXPECT_TRUE(data->IsInvalid(1301)); // LEVEL
    EXPECT_TRUE(data->IsValid(1300));   // FLAT
    TVAQPropertyRef gain = owner.FindProperty(u"GAIN", false);
    ASSERT_TRUE(gain.IsValid());
    EXPECT_EQ(gain->GetOrder(), 4u);
    EXPECT_EQ(gain->GetTag(), 1104u);
    EXPECT_EQ(owner.FindProperty(u"HOST", false)->GetPropFlags() & xpfStorageHost, xpfStorageHost);
    EXPECT_EQ(owner.FindProperty(u"MODE", false)->GetPropFlags(), xpfClassProperty);

    owner.part->InitXMLProperties(false);
    EXPECT_TRUE(owner.HasProperty(u"KIND", false));
}

TEST_F(TXMLDefinedTest, AMissingClassLogsAtEveryLookupAndLeavesNoGroups) {
    TRegistry registry;
    DefineSample(registry);
    TOwner owner(&registry);
    owner.part->SetXMLClass(u"CLASS_TEST");
    ASSERT_TRUE(owner.HasProperty(u"GAIN", false));
    owner.part->SetXMLClass(u"class_missing");
    EXPECT_FALSE(owner.HasProperty(u"GAIN", false));
    EXPECT_EQ(owner.part->GetXMLClassDef(), nullptr);
    owner.part->ReloadXMLClass(true);
    EXPECT_EQ(log->With(u"No XML class definition for 'CLASS_MISSING'").size(), 2u);
    // A lower-case key is looked up as written: the map holds upper-case names.
    registry.Buffer.GetOrAdd(u"lower");
    EXPECT_FALSE(owner.part->GetData()->SetClassName(&registry, u"lower") && owner.part->GetXMLClassDef() != nullptr);
}

TEST_F(TXMLDefinedTest, AnInvalidPropertyStaysUnbuiltUntilTheSetsAreCleared) {
    TRegistry registry;
    DefineSample(registry);
    TOwner owner(&registry);
    owner.part->SetXMLClass(u"CLASS_TEST");
    ASSERT_FALSE(owner.HasProperty(u"LEVEL", false));
    owner.SetPropValue(u"MODE", uint32_t{1}); // found on load is false: the change rebuilds
    EXPECT_TRUE(owner.HasProperty(u"LEVEL", false));

    TOwner frozen(&registry);
    frozen.part->SetXMLClass(u"CLASS_TEST");
    frozen.part->GetData()->FoundOnLoad = true; // as after a load: plain changes rebuild nothing
    frozen.FindProperty(u"MODE", false)->SetPropFlags(0);
    frozen.SetPropValue(u"MODE", uint32_t{1});
    frozen.part->InitXMLProperties(true);
    EXPECT_FALSE(frozen.HasProperty(u"LEVEL", false));
    frozen.part->ResetValidity();
    frozen.part->Reinit();
    EXPECT_TRUE(frozen.HasProperty(u"LEVEL", false));
}

TEST_F(TXMLDefinedTest, OnlyAChangeThatCanAlterThePropertySetRebuildsIt) {
    TRegistry registry;
    DefineSample(registry);
    TOwner owner(&registry);
    owner.part->SetXMLClass(u"CLASS_TEST");
    ASSERT_FALSE(owner.HasProperty(u"LEVEL", false));
    // A property no condition names and that selects nothing: no rebuild, the id sets stay.
    const int before = owner.evaluations;
    owner.SetPropValue(u"GAIN", uint32_t{9});
    EXPECT_EQ(owner.evaluations, before);
    EXPECT_TRUE(owner.part->GetData()->IsInvalid(1301));
    EXPECT_TRUE(owner.part->GetData()->IsValid(1300));
    // Without the class flag, a property a condition names still rebuilds on its change, and back again.
    owner.FindProperty(u"MODE", false)->SetPropFlags(0);
    owner.SetPropValue(u"MODE", uint32_t{1});
    EXPECT_TRUE(owner.HasProperty(u"LEVEL", false));
    EXPECT_TRUE(owner.part->GetData()->IsValid(1301));
    owner.SetPropValue(u"MODE", uint32_t{0});
    EXPECT_FALSE(owner.HasProperty(u"LEVEL", false));
    // A change of a storage host rebuilds too, and so does any change while a rebuild is still due.
    const int named = owner.evaluations;
    owner.SetPropValue(u"HOST", uint32_t{0x1F});
    EXPECT_GT(owner.evaluations, named);
    owner.part->GetData()->RebuildPending = true;
    const int hosted = owner.evaluations;
    owner.SetPropValue(u"GAIN", uint32_t{10});
    EXPECT_GT(owner.evaluations, hosted);
    EXPECT_FALSE(owner.part->GetData()->RebuildPending);
}

TEST_F(TXMLDefinedTest, VectorGroupsAreFilledGrownAndShrunk) {
    TRegistry registry;
    DefineSample(registry);
    TOwner owner(&registry);
    owner.part->SetXMLClass(u"CLASS_TEST");
    EXPECT_EQ(owner.part->FillPropertyGroup(1, 3), -1);
    EXPECT_EQ(owner.part->FillPropertyGroup(9, 3), -1);
    EXPECT_EQ(owner.Value(u"GAIN"), 7u);
    EXPECT_EQ(owner.part->FillPropertyGroup(2, 3), 3);
    EXPECT_EQ(owner.GetDynaPropCount(u"Items"), 3);
    EXPECT_TRUE(owner.HasProperty(u"Item2", false));
    EXPECT_EQ(owner.FindProperty(u"Item2", false)->GetOrder(), 2u);
    TVAQPropertyRef added = owner.part->AddVectorGroupItem(2, u"");
    ASSERT_TRUE(added.IsValid());
    EXPECT_EQ(added->GetDescription().GetName(), u"Item3");
    EXPECT_FALSE(owner.part->AddVectorGroupItem(1, u"").IsValid());
    EXPECT_TRUE(owner.part->DeleteVectorGroupItem(2, u"Item0"));
    EXPECT_FALSE(owner.part->DeleteVectorGroupItem(1, u"GAIN"));
    EXPECT_EQ(owner.GetDynaPropCount(u"Items"), 3);
    EXPECT_EQ(owner.part->GetGroupElemName(2), u"Item");
}

TEST_F(TXMLDefinedTest, BitFieldsReadAndWriteTheirBitsOfUInt8UInt16AndUInt32Hosts) {
    TRegistry registry;
    TXMLClassDef& def = registry.Buffer.GetOrAdd(u"BITS");
    def.AddGroup(1, Group(1, u"G",
                          {{.name = u"H8", .type = u"XD_UINT8", .defaultValue = 0xA5},
                           {.name = u"H16", .type = u"XD_UINT16", .defaultValue = 0x1234},
                           {.name = u"H32", .defaultValue = 0x80000001},
                           {.name = u"F8", .type = u"XD_UINT8", .storage = u"H8", .offset = 4, .size = 4},
                           {.name = u"F16", .type = u"XD_UINT16", .storage = u"H16", .offset = 8, .size = 8},
                           {.name = u"F32", .storage = u"H32", .offset = 31, .size = 1},
                           {.name = u"All", .storage = u"H32", .offset = 0, .size = 40},
                           {.name = u"Lost", .storage = u"NOWHERE", .offset = 0, .size = 1},
                           {.name = u"Past", .storage = u"H8", .offset = 8, .size = 1}}));
    TOwner owner(&registry);
    owner.part->SetXMLClass(u"BITS");
    EXPECT_EQ(owner.Value(u"F8"), 0xAu);
    EXPECT_EQ(owner.Value(u"F16"), 0x12u);
    EXPECT_EQ(owner.Value(u"F32"), 1u);
    EXPECT_EQ(owner.Value(u"ALL"), 0x80000001u);
    EXPECT_GE(owner.SetPropValue(u"F8", uint8_t{0x3}), 0);
    EXPECT_EQ(owner.Value(u"H8"), 0x35u);
    owner.SetPropValue(u"F16", uint16_t{0xFF});
    EXPECT_EQ(owner.Value(u"H16"), 0xFF34u);
    owner.SetPropValue(u"F32", uint32_t{0});
    EXPECT_EQ(owner.Value(u"H32"), 1u);
    owner.SetPropValue(u"H8", uint8_t{0xC0});
    EXPECT_EQ(owner.Value(u"F8"), 0xCu);
    // A storage that names no property, or bits past its width, leave the property its own value.
    EXPECT_EQ(log->With(u"XML Class Def Property LOST: storage property NOWHERE not found").size(), 1u);
    EXPECT_EQ(log->With(u"XML Class Def Property PAST: 1 bits from bit 8 do not lie in storage property H8").size(),
              1u);
    owner.SetPropValue(u"PAST", uint32_t{9});
    EXPECT_EQ(owner.Value(u"PAST"), 9u);
    EXPECT_EQ(owner.Value(u"H8"), 0xC0u);
}

TEST_F(TXMLDefinedTest, HooksRunThroughTheOwnerOrTheEngineAndWithoutOneOnlyLog) {
    TRegistry registry;
    registry.Buffer.GetOrAdd(u"HOOKS").AddGroup(
        1, Group(1, u"G", {{.name = u"A", .afterInit = u"$A:=1", .afterChange = u"$B:=2"}, {.name = u"B"}}));
    {
        TOwner owner(&registry);
        owner.part->SetXMLClass(u"HOOKS");
        EXPECT_EQ(log->With(u"XMLDEFINED no expression engine; '$A:=1' is not run").size(), 1u);
    }
    TEngine engine;
    SetXMLExpressionEngine(&engine);
    TOwner owner(&registry);
    owner.part->SetXMLClass(u"HOOKS");
    owner.SetPropValue(u"A", uint32_t{5});
    EXPECT_EQ(engine.Runs, (std::vector<UnicodeString>{UnicodeString(u"$A:=1"), UnicodeString(u"$B:=2")}));
    EXPECT_EQ(owner.events, (std::vector<UnicodeString>{UnicodeString(u"4 $A:=1"), UnicodeString(u"2 $B:=2")}));
    owner.handles = true;
    owner.SetPropValue(u"A", uint32_t{6});
    EXPECT_EQ(engine.Runs.size(), 2u);
    EXPECT_EQ(owner.events.size(), 3u);
}

// Writes the owner with the filter and reads it into a fresh owner of the registry.
template <class TFilter>
void RoundTrip(TOwner& source, TOwner& target, int16_t* readCode = nullptr) {
    int16_t code = 0;
    const std::vector<uint8_t> bytes = blocktree::WriteTree<TFilter>(source, 0, &code);
    ASSERT_EQ(code, 0);
    const blocktree::TReadResult read = blocktree::ReadTree<TFilter>(bytes, target, 0);
    if (readCode != nullptr)
        *readCode = read.Code;
    EXPECT_LT(read.Code, bfrFirstError) << read.Report.ToUtf8();
}

class TXMLDefinedStreamTest : public TXMLDefinedTest {
protected:
    void Fill(TOwner& owner) {
        owner.part->SetXMLClass(u"CLASS_TEST");
        owner.SetPropValue(u"MODE", uint32_t{1});
        owner.SetPropValue(u"GAIN", uint32_t{42});
        owner.SetPropValue(u"HIGH", uint16_t{0xABC});
        owner.SetPropValue(u"FLAT", uint32_t{9});
        owner.SetPropValue(u"LEVEL", uint32_t{11});
        owner.SetPropValue(u"HIDDEN", uint32_t{5});
        owner.part->FillPropertyGroup(2, 2);
        owner.SetPropValue(u"Item1", uint16_t{300});
        owner.own = 3;
    }
    void ExpectRestored(TOwner& copy, TOwner& source) {
        EXPECT_EQ(copy.part->GetXMLClassName(false), u"CLASS_TEST");
        for (const char16_t* name : {u"MODE", u"GAIN", u"HOST", u"HIGH", u"FLAT", u"LEVEL", u"Item1"})
            EXPECT_EQ(copy.Value(name), source.Value(name)) << UnicodeString(name).ToUtf8();
        EXPECT_EQ(copy.Value(u"HIDDEN"), 0u); // not streamed
        EXPECT_EQ(copy.GetDynaPropCount(u"Items"), 2);
        EXPECT_EQ(copy.own, 3u);
        auto ids = [](TBVSet<uint32_t>* set) { return set->Values(); };
        EXPECT_EQ(ids(copy.part->GetData()->GetValidProps()), ids(source.part->GetData()->GetValidProps()));
        EXPECT_EQ(ids(copy.part->GetData()->GetInvalidProps()), ids(source.part->GetData()->GetInvalidProps()));
    }
};

TEST_F(TXMLDefinedStreamTest, Binary32AndXMLRestoreTheClassTheIdSetsAndEveryNumberedGroup) {
    TRegistry registry;
    DefineSample(registry);
    TOwner source(&registry);
    Fill(source);
    {
        TOwner copy(&registry);
        RoundTrip<TBinaryFilter32>(source, copy);
        ExpectRestored(copy, source);
        EXPECT_TRUE(copy.part->GetData()->FoundOnLoad);
    }
    {
        TOwner copy(&registry);
        RoundTrip<TXMLFilter>(source, copy);
        ExpectRestored(copy, source);
    }
    // In the XML form: the schema block under its id, a block per group except the flat one.
    const std::vector<uint8_t> bytes = blocktree::WriteTree<TXMLFilter>(source, 0);
    Platform::TXmlDocument doc;
    ASSERT_TRUE(doc.LoadFromMemory(bytes.data(), bytes.size()));
    const UnicodeString xml = doc.Xml();
    EXPECT_NE(xml.find(u"<XMLSchema><BlockInfo><ID>0x0000ffff</ID>"), UnicodeString::npos);
    EXPECT_NE(xml.find(u"<Main>"), UnicodeString::npos);
    EXPECT_EQ(xml.find(u"<Flat>"), UnicodeString::npos);
    EXPECT_NE(xml.find(u"<FLAT>"), UnicodeString::npos);
    EXPECT_EQ(xml.find(u"<Hidden>"), UnicodeString::npos);
}

// An owner whose own block carries a group's number (block 1, as a unit's "Values" block): read back, the group's
// values are its own, not the owner's block read as the group, and the owner's value is kept too.
TEST_F(TXMLDefinedStreamTest, AnOwnersBlockWithAGroupsNumberIsNotReadAsTheGroup) {
    TRegistry registry;
    DefineSample(registry);
    TOwner source(&registry);
    Fill(source);
    source.ownBlockID = 1;
    source.own = 7510;
    for (bool xml : {false, true}) {
        TOwner copy(&registry);
        copy.ownBlockID = 1;
        if (xml)
            RoundTrip<TXMLFilter>(source, copy);
        else
            RoundTrip<TBinaryFilter32>(source, copy);
        EXPECT_EQ(copy.own, 7510u) << xml;
        for (const char16_t* name : {u"MODE", u"GAIN", u"HOST", u"HIGH", u"FLAT", u"LEVEL", u"Item1"})
            EXPECT_EQ(copy.Value(name), source.Value(name)) << UnicodeString(name).ToUtf8() << " " << xml;
    }
}

TEST_F(TXMLDefinedStreamTest, AStreamLackingAGroupLeavesThatGroupsValues) {
    TRegistry older;
    DefineSample(older);
    TRegistry newer;
    DefineSample(newer, true);
    TOwner source(&older);
    Fill(source);
    TOwner copy(&newer);
    copy.part->SetXMLClass(u"CLASS_TEST");
    copy.SetPropValue(u"EXTRA", uint32_t{78});
    RoundTrip<TBinaryFilter32>(source, copy);
    EXPECT_EQ(copy.Value(u"EXTRA"), 78u);
    EXPECT_EQ(copy.Value(u"GAIN"), 42u);
}

TEST_F(TXMLDefinedStreamTest, AClassPropertyReadMidStreamRebuildsAndLaterGroupsStillRead) {
    TRegistry registry;
    DefineSample(registry);
    TOwner source(&registry);
    Fill(source);
    // JSON carries no schema, so the class property read first decides which properties exist.
    TOwner copy(&registry);
    copy.part->SetXMLClass(u"CLASS_TEST");
    ASSERT_FALSE(copy.HasProperty(u"LEVEL", false));
    RoundTrip<TJSONFilter>(source, copy);
    EXPECT_EQ(copy.Value(u"MODE"), 1u);
    EXPECT_EQ(copy.Value(u"LEVEL"), 11u);
    EXPECT_EQ(copy.Value(u"GAIN"), 42u);
    EXPECT_EQ(copy.Value(u"HIGH"), 0xABCu);
}

TEST_F(TXMLDefinedStreamTest, AFailingGroupIsLoggedWithItsNameAndTheWalkGoesOn) {
    TRegistry registry;
    TXMLClassDef& def = registry.Buffer.GetOrAdd(u"FAILS");
    def.AddGroup(1, Group(1, u"First", {{.name = u"A", .afterInit = u"BREAK"}}));
    def.AddGroup(2, Group(2, u"Second", {{.name = u"B"}}));
    TOwner source(&registry);
    source.part->SetXMLClass(u"FAILS");
    source.SetPropValue(u"B", uint32_t{8});
    TOwner copy(&registry);
    copy.part->SetXMLClass(u"FAILS");
    copy.throwOn = u"BREAK";
    RoundTrip<TBinaryFilter32>(source, copy);
    EXPECT_EQ(log->With(u"XMLDEFINED streaming group First of class FAILS failed: boom").size(), 1u);
    EXPECT_EQ(copy.Value(u"B"), 8u);
}

TEST_F(TXMLDefinedTest, ARebuildKeepsTheValuesOfPropertiesMadeAgainUnderTheirName) {
    TRegistry registry;
    DefineSample(registry);
    TOwner owner(&registry);
    owner.part->SetXMLClass(u"CLASS_TEST");
    owner.SetPropValue(u"GAIN", uint32_t{55});
    const int32_t live = GetXMLPropDefCount();
    idBase = 5000;
    DefineSample(registry); // a rebuilt class: new groups, new property ids
    EXPECT_TRUE(owner.part->ReloadXMLClass(true));
    owner.part->InitXMLProperties(true);
    EXPECT_EQ(owner.Value(u"GAIN"), 55u);
    EXPECT_EQ(owner.FindProperty(u"GAIN", false)->GetTag(),
              registry.Buffer.Find(u"CLASS_TEST")->FindGroup(1)->Definitions[4]->UniqueID);
    // The groups of the first build are freed once no object uses them.
    EXPECT_LT(GetXMLPropDefCount(), live + 10);
}

TEST_F(TXMLDefinedTest, ARebuildOfAGroupWithMoreThanATousandPropertiesKeepsEveryValue) {
    TRegistry registry;
    std::vector<UnicodeString> names;
    std::vector<TProp> props;
    for (int i = 0; i < 1100; ++i)
        names.push_back(Platform::Format(u"P%d", i));
    for (const UnicodeString& name : names)
        props.push_back({.name = name.c_str()});
    registry.Buffer.GetOrAdd(u"MANY").AddGroup(1, Group(1, u"G", props));
    TOwner owner(&registry);
    owner.part->SetXMLClass(u"MANY");
    ASSERT_EQ(owner.GetDynaPropCount(u"G"), 1100);
    owner.SetPropValue(u"P1099", uint32_t{99});
    idBase = 9000; // the class built again: every property is made anew
    registry.Buffer.GetOrAdd(u"MANY").ClearGroups();
    registry.Buffer.GetOrAdd(u"MANY").AddGroup(1, Group(1, u"G", props));
    ASSERT_TRUE(owner.part->ReloadXMLClass(true));
    owner.part->InitXMLProperties(true);
    EXPECT_EQ(owner.GetDynaPropCount(u"G"), 1100);
    EXPECT_EQ(owner.Value(u"P1099"), 99u);
    EXPECT_EQ(owner.FindProperty(u"P1099", false)->GetTag(), 9000u + 100u + 1099u);
}

TEST_F(TXMLDefinedTest, AGroupNumberAboveTheRangeIsSkippedWithAWarning) {
    TRegistry registry;
    TXMLClassDef& def = registry.Buffer.GetOrAdd(u"WIDE");
    def.AddGroup(300, Group(44, u"Wide", {{u"W"}}));
    def.AddGroup(1, Group(1, u"G", {{u"G"}}));
    TOwner owner(&registry);
    owner.part->SetXMLClass(u"WIDE");
    EXPECT_FALSE(owner.HasProperty(u"W", false));
    EXPECT_TRUE(owner.HasProperty(u"G", false));
    EXPECT_EQ(log->With(u"XMLDEFINED class WIDE: property group 300 is out of range and left out").size(), 1u);
    TOwner copy(&registry);
    RoundTrip<TBinaryFilter32>(owner, copy);
    EXPECT_TRUE(copy.HasProperty(u"G", false));
}

TEST_F(TXMLDefinedTest, AVectorGroupReadStopsAtTheEndOfItsBlock) {
    TRegistry registry;
    registry.Buffer.GetOrAdd(u"VEC").AddGroup(2, Group(2, u"Items", {}, xgoVector, u"XD_UINT16", u"Item"));
    TOwner source(&registry);
    source.part->SetXMLClass(u"VEC");
    source.part->FillPropertyGroup(2, 5);
    source.SetPropValue(u"Item4", uint16_t{4});
    TOwner copy(&registry);
    copy.part->SetXMLClass(u"VEC");
    copy.part->FillPropertyGroup(2, 9);
    int16_t code = 0;
    RoundTrip<TBinaryFilter32>(source, copy, &code);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(copy.GetDynaPropCount(u"Items"), 5);
    EXPECT_EQ(copy.Value(u"Item4"), 4u);
    // A group without items empties the group it is read into (an undo image of the object before its first item).
    TOwner empty(&registry);
    empty.part->SetXMLClass(u"VEC");
    empty.part->FillPropertyGroup(2, 0);
    RoundTrip<TBinaryFilter32>(empty, copy, &code);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(copy.GetDynaPropCount(u"Items"), 0);
    // An element type the registry lacks ends the read without items.
    registry.Buffer.GetOrAdd(u"VEC").ClearGroups();
    registry.Buffer.GetOrAdd(u"VEC").AddGroup(2, Group(2, u"Items", {}, xgoVector, u"NO_SUCH_TYPE", u"Item"));
    TOwner other(&registry);
    RoundTrip<TBinaryFilter32>(source, other);
    EXPECT_EQ(other.GetDynaPropCount(u"Items"), 0);
}

} // namespace

} // namespace xmldefinedtests
