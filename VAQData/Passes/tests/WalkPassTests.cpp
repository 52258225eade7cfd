// Tests of the initialisation, analysis, auto-label, id-localising and reference-system passes.
#include "VAQData/Passes/AnalysePass.h"
#include "VAQData/Passes/RefSystemPass.h"

#include "PassTestTree.h"
#include "Platform/Streams.h"
#include "TestSupport/BlockObjectFakes.h"
#include "TestSupport/PropertyManagerSupport.h"
#include "VAQData/Containers/BOSortedVector.h"
#include "VAQData/Core/VAQEditObject.h"
#include "VAQData/Identifiers/UID.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

// This file's own names, apart from those of the other test files built with it.
namespace walkpasstests {

namespace {

using namespace Bo_ns;
using namespace passtest;
using BoTest::TProbe;

// ---- initialisation

TEST(InitPass, DefaultsZeroTheValuesAndLeaveChildrenWithTheirHolders) {
    const int AliveBefore = TProbe::Alive;
    {
        struct TValues : TBlockObject {
            TValues() : TBlockObject(nullptr, 1), Text(this, 50, u"abc", 0, nullptr) {}
            int16_t DoIOObject(TBlockFilter* Filter) override {
                FilterName = Filter->GetFilterName();
                FilterType = Filter->GetFilterType();
                Filter->DoIO(u"Big", Big);
                Filter->DoIO(u"Gain", Gain);
                Filter->DoIO(u"Text", Text, nullptr);
                Filter->DoIO(u"Data", &Data);
                IBlockObject* Object = Own;
                Filter->DoIONamedBO(u"&Own", Own, 7);     // the member itself, with an ID
                Filter->DoIONamedBO(u"&Copy", Object, 0); // a copy of the pointer
                return Filter->GetResult();
            }
            int64_t Big = -5;
            double Gain = 2.5;
            TBVarString2 Text;
            Platform::TMemoryStream Data;
            IBlockObject* Own = new TProbe(this, 7);
            UnicodeString FilterName;
            int32_t FilterType = 0;
        } Object;
        const uint8_t Bytes[3] = {1, 2, 3};
        Object.Data.Write(Bytes, 3);
        IBlockObject* Child = Object.Own;
        Object.InitDefaults();
        EXPECT_EQ(Object.FilterName, u"InitFilter");
        EXPECT_EQ(Object.FilterType, 5);
        EXPECT_EQ(Object.Big, 0);
        EXPECT_EQ(Object.Gain, 0.0);
        EXPECT_TRUE(Object.Text.GetStringRef().empty());
        EXPECT_EQ(Object.Data.Size(), 3);
        // The child handed over with an ID keeps its holder and stays listed once: no orphan.
        EXPECT_EQ(Object.Own, Child);
        ASSERT_NE(Object.GetChildList(), nullptr);
        EXPECT_EQ(Object.GetChildList()->size(), 1u);
        EXPECT_EQ(Object.GetChildByID(7), Child);
        EXPECT_EQ(static_cast<TProbe*>(Child)->value, 7u); // children are not visited
    }
    EXPECT_EQ(TProbe::Alive, AliveBefore); // the child went with its parent
}

TEST(InitPass, ValuesReachTheGrandchildAndTellTheProvider) {
    BoTest::TRecordingProvider Provider;
    TProbe Root(nullptr, 1);
    auto* Child = new TProbe(&Root, 5);
    auto* Grandchild = new TProbe(Child, 6);
    Root.child = Child;
    Child->child = Grandchild;
    Root.InitValues();
    EXPECT_EQ(Child->clears, 1);
    EXPECT_EQ(Grandchild->clears, 1);
    std::vector<std::string> Deleted;
    for (const auto& Notice : Provider.notices)
        if (Notice.rfind("deleted", 0) == 0)
            Deleted.push_back(Notice);
    EXPECT_EQ(Deleted, (std::vector<std::string>{"deleted 6", "deleted 5"}));
    EXPECT_EQ(Child->value, 7u); // values stay
}

// ---- analysis

struct TAnalysed : TBlockObject {
    TAnalysed() : TBlockObject(nullptr, 1), Empty(this, 4) {}
    int16_t DoIOObject(TBlockFilter* Filter) override {
        Filter->DoIO(u"Small", Small);
        Filter->DoIO(u"A", A);
        Filter->DoIO(u"B", B);
        IBlockObject* Vector = &Empty;
        Filter->DoIONamedBO(u"Empty", Vector, 4);
        return Filter->GetResult();
    }
    uint8_t Small = 1;
    uint32_t A = 2;
    int32_t B = 3;
    TVAQResultInfos Empty;
};

TEST(AnalysePass, CountsValuesAndContainersByKind) {
    TAnalysed Object;
    TAnalyseFilter Pass(bfsWriting);
    EXPECT_EQ(Pass.Write(u"BO", &Object), bfrOK);
    TResultAnaFilter Result;
    Pass.GetResultCopy(Result);
    EXPECT_EQ(Result[8], 1u);
    EXPECT_EQ(Result[10], 2u);
    EXPECT_EQ(Result[5], 1u);
    EXPECT_EQ(Result[4], 0u);
    EXPECT_EQ(Result[3], 0u);
    EXPECT_EQ(Pass.GetFlags() & TAnalyseFilter::AnalysisFlag, TAnalyseFilter::AnalysisFlag);
    EXPECT_EQ(Pass.GetFilterType(), 8);
}

TEST(AnalysePass, CountsATreeAndTimesTheWalkWithTheGivenClock) {
    TNode Root;
    TNode* Child = Root.AddNode(1);
    Child->AddNode(2);
    Root.AddNode(3);
    int64_t Tick = 1000;
    for (const int32_t State : {bfsWriting, bfsInitDefaults}) {
        SCOPED_TRACE(State);
        TAnalyseFilter Pass(State, [&] { return Tick += 250; });
        Pass.Write(u"BO", &Root);
        TResultAnaFilter Result;
        Pass.GetResultCopy(Result);
        EXPECT_EQ(Result.Duration(), 250u);
        if (State == bfsWriting) {
            EXPECT_EQ(Result[1], 3u); // the three objects below the root
            EXPECT_EQ(Result[8], 4u); // one 8-bit value per node
            EXPECT_EQ(Result[10], 8u);
            EXPECT_EQ(Result[6], 8u); // two string values per node
            EXPECT_EQ(Result[15], 4u * (5 + 4));
            EXPECT_EQ(Result.ObjectsTotal(), 3u);
        } else {
            for (size_t Word = 0; Word < 18; ++Word)
                EXPECT_EQ(Result[Word], 0u) << Word;
        }
    }
}

// Vectors of nodes of every size around the pass's read-ahead (none, fewer and more elements than it
// reads ahead and than it reads at once), one of them holding a node with a vector of its own, and
// a node that throws: each node and vector is counted once, the walk goes on after the throw, and
// a second walk with the same pass counts the same.
class TNodeVector : public TBOVector<TNode, 0, 0> {
public:
    TNodeVector(IBlockObject* Parent, uint32_t ID) : TBOVector<TNode, 0, 0>(Parent, ID, u"Node") {}
    IBlockObject* CreateElement() override { return new TNode(this); }
};

class TListNode : public TNode {
public:
    explicit TListNode(IBlockObject* Parent) : TNode(Parent), List(this, 0) {
        for (int N = 0; N < 40; ++N)
            List.Add(InvalidIndex);
    }
    int16_t DoIOObject(TBlockFilter* Filter) override {
        TNode::DoIOObject(Filter);
        IBlockObject* Object = &List;
        return Filter->DoIONamedBO(u"List", Object, 0);
    }
    TNodeVector List;
};

class TListHolder : public TNodeVector {
public:
    using TNodeVector::TNodeVector;
    IBlockObject* CreateElement() override {
        return ++Made == 5 ? static_cast<TNode*>(new TListNode(this)) : new TNode(this);
    }
    int Made = 0;
};

TEST(AnalysePass, CountsVectorsOfEverySizeOnceAndGoesOnAfterAThrow) {
    struct TRoot : TBlockObject {
        TRoot() : TBlockObject(nullptr, 1) {
            for (const uint32_t Size : {0u, 0u, 1u, 7u, 8u, 9u, 33u, 70u}) {
                auto Vector =
                    Size == 70 ? std::make_unique<TListHolder>(this, 0) : std::make_unique<TNodeVector>(this, 0);
                for (uint32_t N = 0; N < Size; ++N)
                    Vector->Add(InvalidIndex);
                Vectors.push_back(std::move(Vector));
            }
            static_cast<TNode*>(Vectors[6]->GetByIndex(3))->Throws = true;
        }
        int16_t DoIOObject(TBlockFilter* Filter) override {
            for (size_t N = 0; N < Vectors.size(); ++N) {
                IBlockObject* Object = Vectors[N].get();
                Filter->DoIONamedBO(u"Vector", Object, N == 1 ? 5 : 0); // the second one with an ID
            }
            return Filter->GetResult();
        }
        std::vector<std::unique_ptr<TNodeVector>> Vectors;
    } Root;

    TAnalyseFilter Pass(bfsWriting, [] { return int64_t(0); });
    TResultAnaFilter First;
    for (int Walk = 0; Walk < 2; ++Walk) {
        SCOPED_TRACE(Walk);
        EXPECT_GE(Pass.Write(u"BO", &Root), bfrFirstError);
        TResultAnaFilter Result;
        Pass.GetResultCopy(Result);
        const uint32_t Nodes = 1 + 7 + 8 + 9 + 33 + 70 + 40;
        EXPECT_EQ(Result[1], Nodes);
        EXPECT_EQ(Result[3], 7u); // six vectors of the root with elements and the nested one
        EXPECT_EQ(Result[4], 1u);
        EXPECT_EQ(Result[5], 1u);
        EXPECT_EQ(Result[8], Nodes);
        EXPECT_EQ(Result[6], 2 * Nodes);
        if (Walk == 0)
            First = Result;
        else
            EXPECT_EQ(Result.Words, First.Words);
    }
}

// ---- auto-label and id localiser

class TLabelOwner : public TBlockObject, public TVAQEditObject {
public:
    explicit TLabelOwner(uint32_t Flags) : TBlockObject(nullptr, 1), Flags(Flags), Label(this, 40, u"L", 0, nullptr) {}
    int16_t DoIOObject(TBlockFilter* Filter) override {
        Filter->DoIO(u"Label", Label, nullptr);
        return Filter->GetResult();
    }
    UnicodeString GetLabel() override { return u"Auto " + Label.GetText(); }
    bool SetLabel(const UnicodeString& Text) override {
        Set.push_back(Text);
        return true;
    }
    int32_t CopyPropertiesFrom(IVAQEditObject*) override { return 0; }
    uint32_t GetEditFlags() override { return Flags; }
    uint32_t Flags;
    TBVarString2 Label;
    std::vector<UnicodeString> Set;
};

TEST(AutoLabelPass, OnlyOwnersWithAutomaticLabelsRenewThem) {
    TLabelOwner Plain(0x2);
    TBlockFilterAutoLabel Pass;
    Pass.Write(u"Project", &Plain);
    EXPECT_TRUE(Plain.Set.empty());
    TLabelOwner Automatic(0x1);
    Pass.Write(u"Project", &Automatic);
    EXPECT_EQ(Automatic.Set, (std::vector<UnicodeString>{u"Auto L"}));
    TLabelOwner Idle(0x1);
    TBlockFilterAutoLabel Reading(bfsReading);
    Reading.Write(u"Project", &Idle);
    EXPECT_TRUE(Idle.Set.empty());
}

class TLocalizing : public TBVarString2, public IIDLocalize {
public:
    explicit TLocalizing(IBlockObject* Owner) : TBVarString2(Owner, 10, u"id", 0, nullptr) {}
    bool LocalizeID(void* Localizer) override {
        ++First;
        EXPECT_EQ(Localizer, nullptr);
        return false;
    }
    bool LocalizeIDAlt(void* Localizer) override {
        ++Second;
        EXPECT_EQ(Localizer, nullptr);
        return false;
    }
    int First = 0;
    int Second = 0;
};

class IDLocalizerPass : public proptest::PropertyTest {};

TEST_F(IDLocalizerPass, TheModeChoosesTheOperation) {
    struct TOwner : TNode {
        TOwner() : Value(this) {
            HasProperties = true;
            TVAQPropertyInfoTypesEx Props[] = {PropObject(u"Ref", &PropValue)};
            AddProperties(Props);
        }
        int16_t DoIOObject(TBlockFilter* Filter) override {
            Filter->DoIO(u"Id", Value, nullptr);
            return TNode::DoIOObject(Filter);
        }
        TLocalizing Value;
        TLocalizing PropValue{this};
    };
    for (const bool Mode : {false, true}) {
        TOwner Owner;
        TNode* Child = Owner.AddNode(1);
        (void)Child;
        TBlockFilterIDLocalizer Pass(bfsWriting, Mode);
        Pass.Write(u"PXObject", &Owner);
        EXPECT_EQ(Owner.Value.First, Mode ? 0 : 1);
        EXPECT_EQ(Owner.Value.Second, Mode ? 1 : 0);
        EXPECT_EQ(Owner.PropValue.First + Owner.PropValue.Second, 1);
        EXPECT_EQ(Pass.GetResultInfos().Size(), 0u);
    }
}

// ---- reference system

class TProvidingNode : public TNode, public IItemIDProviding {
public:
    using TNode::TNode;
    IItemIDProvider* GetItemIDProvider() override {
        ++Asked;
        return nullptr;
    }
    int Asked = 0;
};

// A reference that records when it resolves, relative to its own stream operation.
class TRecordedReference : public TUIDAuto {
public:
    TRecordedReference(IBlockObject* Parent, std::vector<std::string>& Log) : TUIDAuto(Parent, 9), FLog(Log) {}
    void Resolve() override {
        FLog.push_back("resolve");
        TUIDAuto::Resolve();
    }
    int16_t DoIOObject(TBlockFilter* Filter) override {
        FLog.push_back("stream");
        return TUIDAuto::DoIOObject(Filter);
    }

private:
    std::vector<std::string>& FLog;
};

TEST(RefSystemPass, FixesEveryObjectBelowTheRootOnceBeforeItsStreamOperation) {
    std::vector<std::string> Log;
    struct TRoot : TProvidingNode {
        explicit TRoot(std::vector<std::string>& Log) : TProvidingNode(nullptr, 1), Reference(this, Log) {}
        int16_t DoIOObject(TBlockFilter* Filter) override {
            IBlockObject* Object = &Reference;
            Filter->DoIONamedBO(u"&UID", Object, 0);
            IBlockObject* Provider = &Child;
            Filter->DoIONamedBO(u"Provider", Provider, 0);
            return TNode::DoIOObject(Filter);
        }
        TRecordedReference Reference;
        TProvidingNode Child{this, 2};
    };
    for (const bool Enabled : {false, true}) {
        Log.clear();
        TRoot Root(Log);
        TBlockFilterRefSystem Pass(bffPass, Enabled);
        EXPECT_EQ(Pass.Write(u"Project", &Root), bfrOK);
        EXPECT_EQ(Root.Asked, 0); // the root is left to its caller
        EXPECT_EQ(Root.Child.Asked, Enabled ? 1 : 0);
        EXPECT_EQ(Log,
                  Enabled ? (std::vector<std::string>{"resolve", "stream"}) : (std::vector<std::string>{"stream"}));
    }
}

TEST(PassWalks, AnExceptionInAStreamOperationIsAnErrorNotASuccess) {
    TNode Root;
    Root.AddNode(1)->Throws = true;
    TBlockFilterRefSystem RefSystem;
    EXPECT_GE(RefSystem.Write(u"Project", &Root), bfrFirstError);
    TBlockMsg* Worst = RefSystem.GetWorstMessage();
    ASSERT_NE(Worst, nullptr);
    EXPECT_NE(Worst->Details.GetText().find(u"node broke"), std::u16string::npos);
    TAnalyseFilter Analysis;
    EXPECT_GE(Analysis.Write(u"BO", &Root), bfrFirstError);
}

} // namespace

} // namespace walkpasstests
