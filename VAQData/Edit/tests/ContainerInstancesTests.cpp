// Tests of the data layer's container instances: binary32 round trips of every instance, class texts, lookups by index
// and element access past the end.
#include "VAQData/Containers/ContainerInstances.h"

#include "TestSupport/BlockTreeFixture.h"
#include "TestSupport/LogCapture.h"
#include "VAQData/Core/VAQClassBroker.h"
#include "VAQData/Edit/ObjectTags.h"
#include "VAQData/Filters/Binary32Filter.h"
#include "VAQData/Filters/BlockMsg.h"
#include "VAQData/Identifiers/UID.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

// This file's own names, apart from those of the other test files built with it.
namespace containerinstancestests {

namespace {

using namespace Bo_ns;

using TInterfaceNames = TBVVector<TIBString<uint16_t, 16>>;
using TEncBusNames = TBVVector<TIBString<uint32_t, 16>>;
using TLocationNames = TBVVector<TIBString<uint32_t, 32>>;

template <class V, class E>
void Append(V& Vector, std::initializer_list<E> Elements) {
    for (const E& Element : Elements)
        Vector.Insert(InvalidIndex, Element);
}

template <class S>
S Named(uint32_t Index, const char16_t* Text) {
    S Name{UnicodeString(Text)};
    Name.SetIndex(static_cast<decltype(Name.GetIdx())>(Index));
    return Name;
}

// The classes whose objects the object vectors below create, each registered once.
void RegisterElementClasses() {
    TVAQClassBroker& Broker = *GetClassBroker();
    RegisterObjectTagClasses(Broker);
    if (!Broker.IsRegistered(&TBlockMsg::ClassID))
        Broker.Register(&TBlockMsg::ClassID, &TBlockMsg::Create, TBlockMsg::ClassName);
}

// One container instance: how to make it empty and how to fill it.
struct TInstance {
    const char* name;
    std::function<TBlockObject*()> make;
    std::function<void(TBlockObject&)> fill;
};

void PrintTo(const TInstance& Instance, std::ostream* Out) {
    *Out << Instance.name;
}

template <class C>
C& As(TBlockObject& Object) {
    return dynamic_cast<C&>(Object);
}

const std::vector<TInstance>& Instances() {
    static const std::vector<TInstance> instances = {
        {"ByteVector", [] { return new TBVVector<unsigned char>(nullptr, 2, TObjectTag::GroupIDsName); },
         [](TBlockObject& V) {
             Append<TBVVector<unsigned char>, unsigned char>(As<TBVVector<unsigned char>>(V), {1, 5, 255});
         }},
        {"WordVector", [] { return new TBVVector<unsigned short>(nullptr, 1, u"Word"); },
         [](TBlockObject& V) {
             Append<TBVVector<unsigned short>, unsigned short>(As<TBVVector<unsigned short>>(V), {0, 0xFFFF});
         }},
        {"UintVector", [] { return new TBVVector<unsigned int>(nullptr, 1, u"Uint"); },
         [](TBlockObject& V) {
             Append<TBVVector<unsigned int>, unsigned int>(As<TBVVector<unsigned int>>(V), {7, 0xFFFFFFFF});
         }},
        {"UintSet", [] { return new TBVSet<unsigned int>(nullptr, 1, u"Set"); },
         [](TBlockObject& V) {
             for (unsigned int N : {9u, 3u, 9u})
                 As<TBVSet<unsigned int>>(V).Insert(N);
         }},
        {"IDPath", [] { return new TUID(nullptr, 4); },
         [](TBlockObject& V) {
             for (uint32_t N : {1u, 3u, 65535u})
                 As<TUID>(V).Append(-1, &N);
         }},
        {"HexUintVector", [] { return new TBVVector<THexNum<unsigned int>>(nullptr, 1, u"Hex"); },
         [](TBlockObject& V) {
             Append(As<TBVVector<THexNum<unsigned int>>>(V),
                    {THexNum<unsigned int>(0xDEADBEEF), THexNum<unsigned int>(1)});
         }},
        {"DSPChannel", [] { return new TBVVector<THexNum<unsigned short>>(nullptr, 11, u"DSPChannel"); },
         [](TBlockObject& V) {
             Append(As<TBVVector<THexNum<unsigned short>>>(V),
                    {THexNum<unsigned short>(0x1234), THexNum<unsigned short>(7)});
         }},
        {"InterfaceNames", [] { return new TInterfaceNames(nullptr, 13, u"InterfaceNames"); },
         [](TBlockObject& V) {
             using S = TIBString<uint16_t, 16>;
             Append(As<TInterfaceNames>(V),
                    {Named<S>(31, u"MADI Ω 1"), Named<S>(0xFFFF, u"a name of more than 16 chars")});
         }},
        {"EncBusName", [] { return new TEncBusNames(nullptr, 27, u"EncBusName"); },
         [](TBlockObject& V) {
             using S = TIBString<uint32_t, 16>;
             Append(As<TEncBusNames>(V), {Named<S>(0x12345678, u"Bus"), Named<S>(0, u"")});
         }},
        {"LocationName", [] { return new TLocationNames(nullptr, 14, u"LocationName"); },
         [](TBlockObject& V) {
             using S = TIBString<uint32_t, 32>;
             Append(As<TLocationNames>(V), {Named<S>(2, u"Studio A"), Named<S>(3, u"12")});
         }},
        {"ObjectTags", [] { return new TObjectTags(nullptr, 3, TObjectTagManager::TagsName); },
         [](TBlockObject& V) {
             auto& Tags = As<TObjectTags>(V);
             for (uint32_t I = 1; I <= 3; ++I) {
                 auto* Tag = dynamic_cast<TObjectTag*>(Tags.Add(InvalidIndex));
                 Tag->SetID(I * 10, sidNotify);
                 for (uint32_t N = 1; N <= I; ++N)
                     Tag->GetPath().Append(-1, &N);
                 const uint8_t Group = static_cast<uint8_t>(I);
                 if (I != 2)
                     Tag->AddGroup(Group);
                 Tag->GetDescription()->SetText(I == 3 ? UnicodeString(1000, u'x') : UnicodeString());
             }
         }},
        {"ObjectGroups", [] { return new TObjectGroups(nullptr, 2, TObjectTagManager::GroupsName); },
         [](TBlockObject& V) {
             auto& Groups = As<TObjectGroups>(V);
             for (uint32_t I = 1; I <= 2; ++I) {
                 auto* Group = dynamic_cast<TObjectGroup*>(Groups.Add(InvalidIndex));
                 Group->SetID(I, sidNotify);
                 Group->SetLabel(I == 1 ? u"Guests" : u"");
                 Group->SetColor(0x00102030 * I);
             }
         }},
        {"BlockObjects",
         [] { return new TBaseObjectVector<IBlockObject>(&TBlockMsg::ClassID, nullptr, 2, u"Fileset"); },
         [](TBlockObject& V) {
             auto& Vector = As<TBaseObjectVector<IBlockObject>>(V);
             for (int16_t State : {int16_t(5), int16_t(1002)}) {
                 auto* Message = dynamic_cast<TBlockMsg*>(Vector.Add(InvalidIndex));
                 Message->IOState = State;
                 Message->Text.SetText(u"text");
             }
         }},
        {"BlockMsgList", [] { return new TBlockMsgVector(nullptr, 1, BlockMsgListName); },
         [](TBlockObject& V) {
             auto* Message = As<TBlockMsgVector>(V).AddTyped();
             Message->IOState = 100;
             Message->Details.SetText(u"details");
         }},
        {"ByteVectors", [] { return new TBOVector<TBVVector<unsigned char>, 0, 0>(nullptr, 1, u"Entries"); },
         [](TBlockObject& V) {
             auto& Lists = As<TBOVector<TBVVector<unsigned char>, 0, 0>>(V);
             for (uint32_t I = 1; I <= 2; ++I) {
                 TBVVector<unsigned char>* Entry = Lists.AddTyped();
                 Entry->SetID(I, sidNotify);
                 for (uint32_t N = 0; N < I; ++N)
                     Entry->Insert(InvalidIndex, static_cast<unsigned char>(N + 40));
             }
         }},
    };
    return instances;
}

class ContainerInstance : public ::testing::TestWithParam<TInstance> {
protected:
    void SetUp() override { RegisterElementClasses(); }
};

// Written, read back into an empty instance and written again, the bytes are the same, in the
// narrow and the wide string form.
TEST_P(ContainerInstance, RoundTripsThroughBinary32ByteExact) {
    const TInstance& Instance = GetParam();
    for (uint32_t Flags : {0u, uint32_t{bffWideStrings}}) {
        SCOPED_TRACE(Flags);
        std::unique_ptr<TBlockObject> Source(Instance.make());
        Instance.fill(*Source);
        int16_t Code = 0;
        const std::vector<uint8_t> Bytes = blocktree::WriteTree<TBinaryFilter32>(*Source, Flags, &Code);
        ASSERT_LT(Code, bfrWarning);

        std::unique_ptr<TBlockObject> Copy(Instance.make());
        const blocktree::TReadResult Read = blocktree::ReadTree<TBinaryFilter32>(Bytes, *Copy, Flags);
        EXPECT_LT(Read.Code, bfrWarning) << Read.Report.ToUtf8();
        auto* Container = dynamic_cast<IBBaseContainer*>(Copy.get());
        ASSERT_NE(Container, nullptr);
        EXPECT_EQ(Container->Size(), dynamic_cast<IBBaseContainer*>(Source.get())->Size());
        EXPECT_GT(Container->Size(), 0u);
        EXPECT_EQ(blocktree::WriteTree<TBinaryFilter32>(*Copy, Flags), Bytes);
    }
}

INSTANTIATE_TEST_SUITE_P(DataLayer, ContainerInstance, ::testing::ValuesIn(Instances()),
                         [](const ::testing::TestParamInfo<TInstance>& Info) { return std::string(Info.param.name); });

TEST(ContainerInstances, ClassTextsNameTheElementTypeAndTheElementName) {
    TInterfaceNames Interfaces(nullptr, 13, u"InterfaceNames");
    TEncBusNames Buses(nullptr, 27, u"EncBusName");
    TLocationNames Locations(nullptr, 14, u"LocationName");
    TBVVector<THexNum<unsigned short>> Channels(nullptr, 11, u"DSPChannel");
    TBVVector<unsigned char> Groups(nullptr, 2, TObjectTag::GroupIDsName);
    const std::vector<std::pair<IBlockObject*, const char16_t*>> cases = {
        {&Interfaces, u"TBVVector<Bo_ns::TIBString<unsigned short,16>/InterfaceNames>"},
        {&Buses, u"TBVVector<Bo_ns::TIBString<unsigned int,16>/EncBusName>"},
        {&Locations, u"TBVVector<Bo_ns::TIBString<unsigned int,32>/LocationName>"},
        {&Channels, u"TBVVector<Bo_ns::THexNum<unsigned short>/DSPChannel>"},
        {&Groups, u"TBVVector<unsigned char/OBJECT_TAG_GROUPIDS>"},
    };
    for (const auto& [Vector, Text] : cases)
        EXPECT_EQ(Vector->GetClassName(), Text);
}

TEST(ContainerInstances, IndexedStringsAreFoundByIndexAndReadAsNumbersFromTheirText) {
    using S = TIBString<uint16_t, 16>;
    TInterfaceNames Names(nullptr, 13, u"InterfaceNames");
    EXPECT_EQ(Names.GetByID(31), nullptr);
    Append(Names, {Named<S>(2, u"12"), Named<S>(31, u"A"), Named<S>(31, u"B"), Named<S>(7, u"-5")});

    IBlockValue* Found = Names.GetByID(31);
    ASSERT_NE(Found, nullptr);
    EXPECT_EQ(dynamic_cast<S*>(Found)->GetStringRef(), u"A");
    EXPECT_EQ(Found, static_cast<const IBVBaseVector&>(Names).GetByID(31));
    EXPECT_EQ(Names.GetByID(3), nullptr);
    EXPECT_EQ(Names.GetIteratorByID(31u) - Names.Begin(), 1);
    EXPECT_EQ(Names.GetIteratorByID(3u), Names.End());

    EXPECT_EQ(Names.GetNumber(0), 12u);
    EXPECT_EQ(Names.GetNumber(1), 0x80000000u);
    EXPECT_EQ(Names.GetNumber(3), static_cast<uint32_t>(-5));

    // Numbers are never found by id.
    TBVVector<THexNum<unsigned short>> Channels(nullptr, 11, u"DSPChannel");
    Append(Channels, {THexNum<unsigned short>(31)});
    EXPECT_EQ(Channels.GetByID(31), nullptr);
    EXPECT_EQ(Channels.GetNumber(0), 31u);
}

// Reading as a number past the end throws without a log line; the element access of the value
// interface and operator[] log the container first. Every form throws the same text, also on an
// empty vector.
TEST(ContainerInstances, ElementAccessPastTheEndThrowsAndNeverAnswersAnotherElement) {
    vaqtest::TLogCapture Log;
    TBVVector<THexNum<unsigned short>> Channels(nullptr, 11, u"DSPChannel");
    struct Case {
        const char* name;
        std::function<void()> access;
        size_t logged;
    };
    const std::vector<Case> cases = {
        {"number, empty", [&] { Channels.GetNumber(0); }, 0},
        {"value, empty", [&] { Channels.GetValueAt(0); }, 1},
        {"number past the end", [&] { Channels.GetNumber(1); }, 0},
        {"value past the end", [&] { Channels.GetValueAt(1); }, 1},
        {"operator[] past the end", [&] { Channels[5]; }, 1},
    };
    for (const Case& c : cases) {
        if (std::string(c.name).find("empty") == std::string::npos && Channels.Size() == 0)
            Append(Channels, {THexNum<unsigned short>(4)});
        const size_t Before = Log.With(u"Index out of range while accessing").size();
        try {
            c.access();
            ADD_FAILURE() << c.name << ": no exception";
        } catch (const std::out_of_range& Error) {
            EXPECT_STREQ(Error.what(), "invalid deque<T> subscript") << c.name;
        }
        const auto Lines = Log.With(u"Index out of range while accessing");
        EXPECT_EQ(Lines.size() - Before, c.logged) << c.name;
        if (c.logged != 0 && !Lines.empty()) {
            EXPECT_NE(Lines.back().find(u"(Class: TBVVector<Bo_ns::THexNum<unsigned short>/DSPChannel>)"),
                      std::u16string::npos);
        }
    }
    EXPECT_EQ(Channels.GetValueAt(0), static_cast<IBlockValue*>(&Channels[0]));
}

TEST(ContainerInstances, ObjectVectorsMakeTheirElements) {
    RegisterElementClasses();
    TBaseObjectVector<IBlockObject> Any(&TBlockMsg::ClassID, nullptr, 2, u"Fileset");
    EXPECT_EQ(Any.GetClassID(), &TBlockMsg::ClassID);
    std::unique_ptr<IBlockObject> Message(Any.CreateElement());
    EXPECT_NE(dynamic_cast<TBlockMsg*>(Message.get()), nullptr);

    TBOVector<TBVVector<unsigned char>, 0, 0> Entries(nullptr, 1, u"Entries");
    TBVVector<unsigned char>* Entry = Entries.AddTyped();
    ASSERT_NE(Entry, nullptr);
    EXPECT_EQ(Entry->GetParent(), static_cast<IBlockObject*>(&Entries));
    EXPECT_EQ(Entry->Size(), 0u);
}

} // namespace

} // namespace containerinstancestests
