// Tests of the interface record: port mapping, effective types, connectability, resources, parameters, names and
// streaming.
#include "HWDB/tests/InterfaceTestSupport.h"

#include "HWDB/DataSet/HWInfoRoot.h"
#include "HWDB/Records/HWInterfaceRules.h"
#include "HWDB/Records/HWRelations.h"
#include "HWDB/Records/HWResource.h"
#include "Platform/XmlDocument.h"
#include "TestSupport/TestWatchdog.h"
#include "VAQData/Values/BVVector.h"

#include <atomic>
#include <random>
#include <string>
#include <thread>

// This file's own names, apart from those of the other test files built with it.
namespace interfacetests {

using namespace hwdbtest;

namespace {

void AddResourceXml(THWInterface* iface, const std::u16string& xml) {
    Platform::TXmlDocument doc;
    ASSERT_TRUE(doc.LoadXml(xml));
    iface->AddResource(doc.DocumentElement());
}

// A port of another class than the interface record, with a fixed type.
class TOtherPort : public IHWInterface {
public:
    explicit TOtherPort(UnicodeString type) : type(std::move(type)) {}
    IHWInfo* GetHWInfo() override { return nullptr; }
    bool CanConnect(IHWInterface*, IUnitPortManager*, IUnitPortManager*) override { return false; }
    bool IsRelated(const UnicodeString&, IUnitPortManager*) override { return false; }
    IHWInterface* GetMappedInterface() override { return this; }
    UnicodeString GetIFType(IUnitPortManager*, IUnitPortManager*) override { return type; }
    bool HasResourceNamed(const UnicodeString&) override { return false; }
    bool HasResource(uint32_t) override { return false; }
    UnicodeString GetFullName() override { return u"OTHER.P"; }
    uint32_t GetParamCount() override { return 0; }
    uint32_t GetParam(uint32_t) override { return 0; }
    Bo_ns::IBOBaseVector* GetResources() override { return nullptr; }

private:
    UnicodeString type;
};

// What the connection check must answer for two ports without units: either type, upper-cased,
// lists the other, asked through the table's own look-up by key.
bool RelatedEitherWay(THWRelations* table, IHWInterface* a, IHWInterface* b) {
    const UnicodeString typeA = a->GetIFType(nullptr, nullptr);
    const UnicodeString typeB = b->GetIFType(nullptr, nullptr);
    return table->HasKeyTerm(typeA, typeB) || table->HasKeyTerm(typeB, typeA);
}

} // namespace

TEST_F(TInterfaceTest, MappingFollowsTheSubPartOfTheBlockOrOfTheDefaultBlockAndIsKept) {
    THWPartInfo* target = AddPart(77, u"T");
    THWInterface* port5 = AddInterface(Block(target, 0), 5, u"P5", u"A");
    THWPartInfo* host = AddPart(10, u"H");

    THWInterface* plain = AddInterface(Block(host, 0), 1, u"IN1", u"A");
    EXPECT_EQ(plain->GetMappedInterface(), plain);
    THWInterface* halfMapped = AddInterface(Block(host, 0), 2, u"IN2", u"A");
    halfMapped->SetPropValue(u"MapUnit", 2u);
    EXPECT_EQ(halfMapped->GetMappedInterface(), halfMapped);

    AddCombi(Block(host, 1), hfcSubPart, 2, 77);
    THWInterface* mapped = AddInterface(Block(host, 1), 3, u"IN3", u"A");
    mapped->SetPropValue(u"MapUnit", 2u);
    mapped->SetPropValue(u"MapPort", 5u);
    EXPECT_EQ(mapped->GetMappedInterface(), static_cast<IHWInterface*>(port5));

    // A component 3 of the default block serves an interface of block 2.
    AddCombi(Block(host, 0), hfcComponent, 3, 77);
    THWInterface* viaDefault = AddInterface(Block(host, 2), 4, u"IN4", u"A");
    viaDefault->SetPropValue(u"MapUnit", 3u);
    viaDefault->SetPropValue(u"MapPort", 5u);
    EXPECT_EQ(viaDefault->GetMappedInterface(), static_cast<IHWInterface*>(port5));

    // Nothing of id 9 anywhere: null, and null again after a sub-part 9 appears.
    THWInterface* missing = AddInterface(Block(host, 2), 6, u"IN6", u"A");
    missing->SetPropValue(u"MapUnit", 9u);
    missing->SetPropValue(u"MapPort", 5u);
    EXPECT_EQ(missing->GetMappedInterface(), nullptr);
    AddCombi(Block(host, 2), hfcSubPart, 9, 77);
    EXPECT_EQ(missing->GetMappedInterface(), nullptr);
}

TEST_F(TInterfaceTest, TypeComesFromTheUnitsMappingThenTheRuleElseTheText) {
    THWPartInfo* part = AddPart(10, u"X");
    THWInterface* cage = AddInterface(Block(part, 0), 5, u"C", u"CAGEDOWN");
    cage->AddParam(5);
    cage->AddParam(33);
    ASSERT_NE(cage->GetRule(), nullptr);
    TFakeUnit unit({.modes = 2});
    EXPECT_EQ(cage->GetIFType(nullptr, nullptr), u"CAGEDOWN");
    EXPECT_EQ(cage->GetIFType(&unit, nullptr), u"CAGEINTERNAL");

    THWInterface* other = AddInterface(Block(part, 0), 6, u"D", u"PLAIN");
    unit.mapping[cage] = other;
    EXPECT_EQ(cage->GetIFType(&unit, nullptr), u"PLAIN");

    // Binding is exact: another letter case names no rule.
    cage->SetIFType(u"MADICageHost");
    EXPECT_EQ(cage->GetRule(), nullptr);
    cage->SetIFType(u"MADICAGEHOST");
    EXPECT_NE(cage->GetRule(), nullptr);
}

TEST_F(TInterfaceTest, PortsConnectWhenTheDataSetRelatesTheirTypesEitherWay) {
    root->GetRelations()->AddTerms(u"A", u"", u"B");
    THWPartInfo* part = AddPart(10, u"X");
    THWInterface* a = AddInterface(Block(part, 0), 1, u"PA", u"A");
    THWInterface* b = AddInterface(Block(part, 0), 2, u"PB", u"B");
    THWInterface* c = AddInterface(Block(part, 0), 3, u"PC", u"C");
    EXPECT_TRUE(a->CanConnect(b, nullptr, nullptr));
    EXPECT_TRUE(b->CanConnect(a, nullptr, nullptr));
    EXPECT_FALSE(b->CanConnect(c, nullptr, nullptr));
    EXPECT_FALSE(c->CanConnect(b, nullptr, nullptr));
    // A type written straight into the property is seen at once.
    c->SetPropValue(u"IFType", UnicodeString(u"A"));
    EXPECT_TRUE(c->CanConnect(b, nullptr, nullptr));
    EXPECT_TRUE(b->CanConnect(c, nullptr, nullptr));
    EXPECT_TRUE(a->IsRelated(u"b", nullptr));
    EXPECT_FALSE(b->IsRelated(u"A", nullptr));

    // A data set read back answers the same.
    THWInfoRoot copy(nullptr);
    ASSERT_LE(RoundTrip(*root, copy), 0);
    auto* copyPart = dynamic_cast<THWPartInfo*>(copy.GetPartInfo(10));
    ASSERT_NE(copyPart, nullptr);
    IHWInterface* copyA = copyPart->GetInterface(1, 1);
    IHWInterface* copyB = copyPart->GetInterface(2, 1);
    ASSERT_NE(copyA, nullptr);
    ASSERT_NE(copyB, nullptr);
    EXPECT_TRUE(copyB->CanConnect(copyA, nullptr, nullptr));
    ASSERT_NE(copyPart->GetInterface(3, 1), nullptr);
    EXPECT_TRUE(copyPart->GetInterface(3, 1)->CanConnect(copyB, nullptr, nullptr));

    // With only the other unit given, the part stands for this port's unit: a rule-typed port
    // answers as its rule says there.
    THWInterface* link = AddInterface(Block(part, 0), 4, u"L", u"GA_INTERLINK");
    root->GetRelations()->AddTerms(u"GA_INTERLINK", u"", u"B");
    TFakeUnit other;
    EXPECT_TRUE(link->CanConnect(b, nullptr, nullptr));
    EXPECT_FALSE(link->CanConnect(b, nullptr, &other));
}

// Each interface keeps its entry of the relation table between connection checks; every change
// of the table or of a type must show in the answers at once. Random steps (terms added to new and
// known keys, records deleted, the table cleared or read back, types set through the property or
// SetIFType, in upper and mixed case), each followed by checks of many pairs.
TEST_F(TInterfaceTest, ConnectionChecksFollowEveryChangeOfTheTableAndOfTheTypes) {
    const std::vector<UnicodeString> types = {u"A", u"B", u"PORTTYPEA", u"PORTTYPEB", u"Mixed", u"MIXED", u"", u"ABC"};
    std::mt19937 random(23);
    auto any = [&](const std::vector<UnicodeString>& from) { return from[random() % from.size()]; };
    THWPartInfo* part = AddPart(10, u"X");
    std::vector<THWInterface*> ports;
    for (uint32_t p = 0; p < 6; ++p)
        ports.push_back(
            AddInterface(Block(part, 0), p + 1, UnicodeString::FromUtf8("P" + std::to_string(p)), types[p]));
    TOtherPort other(u"PortTypeB");
    THWRelations* table = root->GetRelations();
    int wrong = 0;
    int connected = 0;
    for (int step = 0; step < 300; ++step) {
        const int action = static_cast<int>(random() % 10);
        if (action < 5) {
            table->AddTerms(any(types).UpperCase(), u"", any(types).UpperCase());
        } else if (action == 5 && table->Size() != 0) {
            table->Delete(static_cast<uint32_t>(random() % table->Size()));
        } else if (action == 6) {
            table->Clear();
        } else if (action == 7) {
            THWRelations copy(nullptr, 4, u"Relation");
            ASSERT_LE(RoundTrip(*table, copy), 0);
            table->Clear();
            table->AppendCopies(&copy);
        } else if (action == 8) {
            ports[random() % ports.size()]->SetPropValue(u"IFType", any(types));
        } else {
            ports[random() % ports.size()]->SetIFType(any(types));
        }
        for (int ask = 0; ask < 60; ++ask) {
            THWInterface* a = ports[random() % ports.size()];
            IHWInterface* b = ask % 10 == 0 ? static_cast<IHWInterface*>(&other) : ports[random() % ports.size()];
            const bool expected = RelatedEitherWay(table, a, b);
            if (a->CanConnect(b, nullptr, nullptr) != expected)
                ++wrong;
            connected += expected ? 1 : 0;
        }
    }
    EXPECT_EQ(wrong, 0);
    // Both answers were asked often.
    EXPECT_GT(connected, 1000);
    EXPECT_LT(connected, 17000);
}

TEST_F(TInterfaceTest, ResourcesParametersAndNames) {
    THWPartInfo* part = AddPart(10, u"X");
    THWInterface* iface = AddInterface(Block(part, 0), 1, u"IN1", u"A");
    EXPECT_EQ(iface->GetFullName(), u"X.IN1");
    EXPECT_EQ(iface->GetDisplayName(), u"IN1");
    EXPECT_EQ(iface->GetPartInfo(), part);
    THWInterface loose(nullptr);
    EXPECT_EQ(loose.GetFullName(), u"");
    EXPECT_EQ(loose.GetPartInfo(), nullptr);

    for (uint32_t p : {7u, 8u, 9u})
        iface->AddParam(p);
    EXPECT_EQ(iface->GetParamCount(), 3u);
    EXPECT_EQ(iface->GetParam(2), 9u);
    EXPECT_EQ(iface->GetParam(5), 0u);

    const size_t before = LogCount(u"THWInterface::AddResource - found an other interface-resource");
    AddResourceXml(iface, u"<RESOURCE Name=\"vcc\" Value=\"5\" Condition=\"on\"/>");
    AddResourceXml(iface, u"<RESOURCE Name=\"VCC\" Units=\"V\"/>");
    EXPECT_EQ(LogCount(u"THWInterface::AddResource - found an other interface-resource"), before + 1);
    THWDBObjectVector* resources = iface->GetResourceVector();
    ASSERT_EQ(resources->Size(), 2u);
    // The name is read in the namespace "resource".
    const uint32_t id = HWRelationKeyHash(u"RESOURCE.VCC");
    auto* first = dynamic_cast<THWResource*>(resources->GetByIndex(0));
    auto* second = dynamic_cast<THWResource*>(resources->GetByIndex(1));
    EXPECT_EQ(first->GetID(), id);
    EXPECT_EQ(second->GetID(), id);
    EXPECT_EQ(first->GetPropText(u"Condition", nullptr, u""), u"ON");
    EXPECT_EQ(first->GetPropValue<int32_t>(u"Value"), 5);
    EXPECT_EQ(second->GetPropValue<int32_t>(u"Value"), HWAttrAbsent);
    EXPECT_EQ(first->GetPropText(u"Name", nullptr, u""), u"RESOURCE.VCC");
    EXPECT_TRUE(iface->HasResourceNamed(u"RESOURCE.VCC"));
    EXPECT_FALSE(iface->HasResourceNamed(u"resource.vcc"));
    EXPECT_TRUE(iface->HasResource(id));
    EXPECT_EQ(iface->GetResources(), static_cast<Bo_ns::IBOBaseVector*>(resources));
}

TEST_F(TInterfaceTest, StreamsValuesAndContainersAndBindsTheRuleAfterLoading) {
    THWPartInfo* part = AddPart(10, u"X");
    THWInterface* iface = AddInterface(Block(part, 0), 1, u"IN1", u"MADICAGEHOST");
    iface->AddParam(4);
    iface->SetPropValue(u"Group", 12u);
    AddResourceXml(iface, u"<RESOURCE Name=\"vcc\"/>");
    Platform::TXmlDocument doc;
    ASSERT_TRUE(doc.LoadXml(u"<RELATION key=\"k\" terms=\"t\"/>"));
    iface->AddKeyValue(doc.DocumentElement());

    THWInterface copy(nullptr);
    ASSERT_LE(RoundTrip(*iface, copy), 0);
    copy.DoAfterLoading(nullptr);
    EXPECT_EQ(copy.GetDisplayName(), u"IN1");
    EXPECT_EQ(copy.GetPropValue<uint32_t>(u"Group"), 12u);
    EXPECT_NE(copy.GetRule(), nullptr);
    EXPECT_EQ(copy.GetParamCount(), 1u);
    EXPECT_TRUE(copy.HasResourceNamed(u"RESOURCE.VCC"));
    EXPECT_TRUE(copy.GetKeyValues()->HasKeyTerm(u"K", u"T"));

    // Terms expand the '$'-names of the record that owns the table.
    Platform::TXmlDocument named;
    ASSERT_TRUE(named.LoadXml(u"<RELATION key=\"own\" terms=\"$Name, plain\"/>"));
    iface->AddKeyValue(named.DocumentElement());
    EXPECT_EQ(iface->GetKeyValues()->GetKeyTerm(u"OWN"), u"IN1");

    THWInterface valuesOnly(nullptr);
    ASSERT_LE(RoundTrip(*iface, valuesOnly, Bo_ns::bffValuesOnly), 0);
    EXPECT_EQ(valuesOnly.GetDisplayName(), u"IN1");
    EXPECT_EQ(valuesOnly.GetParamCount(), 0u);
    EXPECT_EQ(valuesOnly.GetResourceVector()->Size(), 0u);
    EXPECT_EQ(valuesOnly.GetKeyValues()->Size(), 0u);
}

TEST_F(TInterfaceTest, RuleTypedPortsConnectedToEachOtherStopAtTheDepthGuard) {
    vaqtest::TWatchdog watchdog;
    THWPartInfo* part = AddPart(10, u"X");
    THWInterface* left = AddInterface(Block(part, 0), 1, u"L", u"CONSOLE74NKPORT");
    THWInterface* right = AddInterface(Block(part, 0), 2, u"R", u"CONSOLE74NKPORT");
    TFakeUnit unitLeft, unitRight;
    // Every port of each unit is connected to the rule-typed port of the other.
    unitLeft.connectedTo = [&](uint32_t) { return right->GetIFType(&unitRight, &unitLeft); };
    unitRight.connectedTo = [&](uint32_t) { return left->GetIFType(&unitLeft, &unitRight); };
    const size_t before = LogCount(u"nest deeper than 8");
    const UnicodeString type = left->GetIFType(&unitLeft, &unitRight);
    EXPECT_FALSE(type.empty());
    EXPECT_EQ(LogCount(u"nest deeper than 8"), before + 1);

    // A mapping loop ends the same way.
    TFakeUnit loop;
    loop.mapping[left] = right;
    loop.mapping[right] = left;
    EXPECT_EQ(left->GetIFType(&loop, nullptr), u"CONSOLE74NKPORT");
}

TEST_F(TInterfaceTest, CachedAnswersArePublishedSafelyToConcurrentReaders) {
    vaqtest::TWatchdog watchdog;
    THWPartInfo* target = AddPart(77, u"T");
    THWInterface* port5 = AddInterface(Block(target, 0), 5, u"P5", u"A");
    THWPartInfo* host = AddPart(10, u"H");
    AddCombi(Block(host, 0), hfcSubPart, 2, 77);
    THWInterface* mapped = AddInterface(Block(host, 0), 3, u"IN3", u"CAGEDOWN");
    mapped->SetPropValue(u"MapUnit", 2u);
    mapped->SetPropValue(u"MapPort", 5u);
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 200; ++i) {
                if (mapped->GetMappedInterface() != static_cast<IHWInterface*>(port5))
                    ++wrong;
                if (mapped->GetPartInfo() != host)
                    ++wrong;
                if (t == 0)
                    mapped->BindRule();
                if (mapped->GetRule() == nullptr)
                    ++wrong;
            }
        });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(wrong.load(), 0);
}

// Several threads check connections right after the table changed: each finds the kept entries
// out of date and keeps new ones, which the other threads read at the same time. (The table is
// filled before it is read; it does not change while threads read it.)
TEST_F(TInterfaceTest, CachedAnswersArePublishedSafelyAfterTheRelationTableChanged) {
    vaqtest::TWatchdog watchdog;
    THWRelations* table = root->GetRelations();
    table->AddTerms(u"PORTTYPEA", u"", u"OTHER, PORTTYPEB");
    THWPartInfo* part = AddPart(10, u"X");
    THWInterface* a = AddInterface(Block(part, 0), 1, u"PA", u"PORTTYPEA");
    THWInterface* b = AddInterface(Block(part, 0), 2, u"PB", u"PORTTYPEB");
    THWInterface* c = AddInterface(Block(part, 0), 3, u"PC", u"PORTTYPEC");
    std::atomic<int> wrong{0};
    for (int round = 0; round < 20; ++round) {
        // Entries kept for the table as it was, then a change that puts them out of date.
        for (int i = 0; i < 50; ++i)
            if (!a->CanConnect(b, nullptr, nullptr))
                ++wrong;
        table->AddTerms(UnicodeString::FromUtf8("KEY" + std::to_string(round)), u"", u"X");
        std::atomic<int> ready{0};
        std::vector<std::thread> threads;
        for (int t = 0; t < 3; ++t)
            threads.emplace_back([&] {
                ++ready;
                while (ready.load() < 3)
                    std::this_thread::yield();
                for (int i = 0; i < 100; ++i) {
                    if (!a->CanConnect(b, nullptr, nullptr) || !b->CanConnect(a, nullptr, nullptr))
                        ++wrong;
                    if (a->CanConnect(c, nullptr, nullptr) || c->CanConnect(b, nullptr, nullptr))
                        ++wrong;
                }
            });
        for (auto& thread : threads)
            thread.join();
    }
    EXPECT_EQ(wrong.load(), 0);
}

} // namespace interfacetests
