// Tests of pasting the edit clipboard into a controller, the property-reference action on item-id sets and the owned
// copies of object lists.
#include "VAQData/Identifiers/IDScheme.h"
#include "VAQData/Identifiers/ItemIDBits.h"
#include "VAQData/Identifiers/ItemIDProvider.h"
#include "VAQData/Identifiers/ItemRegister.h"
#include "VAQPXLogic/Framework/EditClipboard.h"
#include "VAQPXLogic/Framework/tests/ECTestSupport.h"

namespace ecpastereftests {

using namespace ectest;

namespace {

// A root with two channel lists under one undo manager; an edit object, so that it can be copied.
class TTwoListRoot : public TProjectRoot, public TVAQEditObject {
public:
    TTwoListRoot() : TProjectRoot(3) {
        Second = new TChannelVector(this, 3);
        auto* C = static_cast<TChannel*>(Second->Add(InvalidIndex));
        C->SetID(1, 0);
        C->Label = u"Other";
    }
    int16_t DoIOObject(TBlockFilter* Filter) override {
        IBlockObject* Child = Vector;
        Filter->DoIONamedBO(u"Channels", Child, 0);
        Child = Second;
        Filter->DoIONamedBO(u"Second", Child, 0);
        return Filter->GetResult();
    }
    UnicodeString GetLabel() override { return u"Root"; }
    bool SetLabel(const UnicodeString&) override { return false; }
    int32_t CopyPropertiesFrom(IVAQEditObject*) override { return 0; }
    TChannelVector* Second;
};

// A block object of another class than the channels.
class TStranger : public TBlockObject, public TVAQEditObject {
public:
    explicit TStranger(IBlockObject* Parent) : TBlockObject(Parent, 9) {}
    int16_t DoIOObject(TBlockFilter* Filter) override { return Filter->GetResult(); }
    UnicodeString GetLabel() override { return u"Stranger"; }
    bool SetLabel(const UnicodeString&) override { return false; }
    int32_t CopyPropertiesFrom(IVAQEditObject*) override { return 0; }
};

class PasteTest : public ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        Clipboard = GetEditClipboard(true);
        Clipboard->Clear();
    }
    void TearDown() override {
        Clipboard->Clear();
        ControllerTest::TearDown();
    }
    // A controller on the list that pastes.
    std::unique_ptr<TTestController> MakePaster(TProjectRoot& Root, TChannelVector* List) {
        auto C = MakeController(Root);
        C->SetContext(List);
        C->SetActionSet(C->EnabledActions(), {ecaPaste});
        C->Pastable = true;
        return C;
    }
    TVAQEditClipboard* Clipboard = nullptr;
};

} // namespace

TEST_F(PasteTest, CopiesGoToTheEndAsOneStepAndOption16SelectsThem) {
    // The second run also has 4 in the undo set: the action's step encloses the paste's own and names it.
    for (bool SelectPasted : {false, true}) {
        TTwoListRoot Root;
        auto From = MakeController(Root);
        auto To = MakePaster(Root, Root.Second);
        To->SetOption(ecoSelectPasted, SelectPasted);
        To->SetActionSet(To->UndoActions(), {ecaPaste}, SelectPasted);
        for (uint32_t I = 0; I < 3; ++I)
            Root.At(I)->Gain = int32_t(10 + I);
        From->SetSelectionIndices({0, 2}, {}, false);
        ASSERT_TRUE(From->ExecuteAction(ecaCopy, nullptr));
        To->SelectIndex(0);
        const size_t Steps = StepCount(Root);

        EXPECT_TRUE(To->ExecuteAction(ecaPaste, nullptr));
        ASSERT_EQ(Root.Second->Size(), 3u);
        auto* First = static_cast<TChannel*>(Root.Second->GetByIndex(1));
        auto* Last = static_cast<TChannel*>(Root.Second->GetByIndex(2));
        EXPECT_EQ(First->Gain, 10);
        EXPECT_EQ(Last->Gain, 12);
        EXPECT_EQ(First->GetID(), 1u) << "the id a new element gets: the count before it";
        EXPECT_EQ(Last->GetID(), 2u);
        EXPECT_EQ(Root.Vector->Size(), 3u) << "copies leave the originals";
        EXPECT_EQ(Clipboard->Count(), 2u);
        EXPECT_EQ(StepCount(Root), Steps + 1);
        EXPECT_EQ(LastStepName(Root), SelectPasted ? u"Copy/Paste" : u"Copy/Paste ");
        std::vector<int32_t> Selected;
        To->GetSelectionIndices(Selected);
        const std::vector<int32_t> Expected = SelectPasted ? std::vector<int32_t>{1, 2} : std::vector<int32_t>{0};
        EXPECT_EQ(Selected, Expected) << SelectPasted;

        EXPECT_TRUE(Root.Undo->Undo());
        EXPECT_EQ(Root.Second->Size(), 1u);
        Clipboard->Clear();
    }
}

TEST_F(PasteTest, ACutMovesTheOriginalsAndEmptiesTheClipboard) {
    TTwoListRoot Root;
    auto From = MakeController(Root);
    auto To = MakePaster(Root, Root.Second);
    To->SetOption(ecoSelectPasted);
    for (uint32_t I = 0; I < 3; ++I)
        Root.At(I)->Gain = int32_t(10 + I);
    From->SetSelectionIndices({1}, {}, false);
    ASSERT_TRUE(From->ExecuteAction(ecaCut, nullptr));
    EXPECT_EQ(Root.Vector->Size(), 3u) << "a cut removes nothing before the paste";

    EXPECT_TRUE(To->ExecuteAction(ecaPaste, nullptr));
    EXPECT_EQ(LastStepName(Root), u"Cut/Paste ");
    ASSERT_EQ(Root.Vector->Size(), 2u);
    EXPECT_EQ(Root.At(0)->Gain, 10);
    EXPECT_EQ(Root.At(1)->Gain, 12);
    ASSERT_EQ(Root.Second->Size(), 2u);
    EXPECT_EQ(static_cast<TChannel*>(Root.Second->GetByIndex(1))->Gain, 11);
    EXPECT_TRUE(Clipboard->IsEmpty());
    EXPECT_EQ(From->GetObjectCount(), 2) << "the source controller lists its vector again";
    EXPECT_EQ(To->GetSelectedCount(), 1);
    EXPECT_FALSE(To->ExecuteAction(ecaPaste, nullptr)) << "nothing left to paste";

    // One step takes it all back.
    EXPECT_TRUE(Root.Undo->Undo());
    EXPECT_EQ(Root.Vector->Size(), 3u);
    EXPECT_EQ(Root.Second->Size(), 1u);

    // Cut and pasted into its own list: it stays where it is.
    From->UpdateObjectsList();
    From->SetActionSet(From->EnabledActions(), {ecaPaste});
    From->Pastable = true;
    From->SelectIndex(0);
    ASSERT_TRUE(From->ExecuteAction(ecaCut, nullptr));
    EXPECT_TRUE(From->ExecuteAction(ecaPaste, nullptr));
    EXPECT_EQ(Root.Vector->Size(), 3u);
    EXPECT_EQ(Root.At(0)->Gain, 10);
}

TEST_F(PasteTest, RefusedPastesChangeNothing) {
    TTwoListRoot Root;
    auto From = MakeController(Root);
    auto To = MakePaster(Root, Root.Second);
    TStranger Stranger(&Root);
    const struct {
        const char* Name;
        std::function<void()> Prepare;
    } Cases[] = {
        {"empty clipboard", [] {}},
        {"paste not enabled",
         [&] {
             From->SelectIndex(0);
             From->ExecuteAction(ecaCopy, nullptr);
             To->SetActionSet(To->EnabledActions(), {ecaPaste}, false);
         }},
        {"the controller refuses",
         [&] {
             From->SelectIndex(0);
             From->ExecuteAction(ecaCopy, nullptr);
             To->Pastable = false;
         }},
        {"the root above the edited list", [&] { Clipboard->Add(From.get(), &Root, ecmCopy); }},
        {"an object of another class", [&] { Clipboard->Add(From.get(), &Stranger, ecmCopy); }},
        {"a copied element removed by an undo since",
         [&] {
             From->ExecuteAction(ecaAdd, nullptr);
             From->SelectIndex(From->GetObjectCount() - 1);
             From->ExecuteAction(ecaCopy, nullptr);
             Root.Undo->Undo();
             // A removal now looks at every clipboard object: the gone one must be left out first.
             From->UpdateObjectsList();
             From->SelectIndex(0);
             From->ExecuteAction(ecaDelete, nullptr);
         }},
        {"a copied element deleted since",
         [&] {
             From->SelectIndex(From->GetObjectCount() - 1);
             From->ExecuteAction(ecaCopy, nullptr);
             From->ExecuteAction(ecaDelete, nullptr);
         }},
    };
    for (bool InUndoSet : {false, true})
        for (const auto& Case : Cases) {
            Clipboard->Clear();
            To->SetActionSet(To->EnabledActions(), {ecaPaste});
            To->SetActionSet(To->UndoActions(), {ecaPaste}, InUndoSet);
            To->Pastable = true;
            Case.Prepare();
            const size_t Steps = StepCount(Root);
            const uint32_t Count = Root.Second->Size();
            EXPECT_FALSE(To->ExecuteAction(ecaPaste, nullptr)) << Case.Name << InUndoSet;
            EXPECT_EQ(Root.Second->Size(), Count) << Case.Name << InUndoSet;
            EXPECT_EQ(StepCount(Root), Steps) << Case.Name << InUndoSet;
        }
    EXPECT_EQ(To->States(ecaPaste, To.get()).back(), eatActionDone);
}

// ---- Property-reference actions ----

namespace {

// A channel with a set of user groups.
class TGroupedChannel : public TChannel {
public:
    TGroupedChannel(IBlockObject* Parent, uint32_t ID, IItemRegister* Items, IVAQItemIDBitsDef* Def)
        : TChannel(Parent, ID) {
        const TVAQPropertyData Params[2] = {TVAQPropertyData(static_cast<void*>(Items)),
                                            TVAQPropertyData(static_cast<void*>(static_cast<IVAQItemIDDef*>(Def)))};
        Groups = std::make_unique<TItemIDBits>(this, new TVAQClassInfo(&ClassID_TItemIDBits, TVAQVarParam(Params, 2)));
        TVAQPropertyInfoTypesEx Props[] = {PropObject(u"Groups", Groups.get())};
        AddProperties(Props);
    }
    int16_t DoIOObject(TBlockFilter* Filter) override {
        TChannel::DoIOObject(Filter);
        Filter->DoIO(u"Groups", *Groups, nullptr);
        return Filter->GetResult();
    }
    std::unique_ptr<TItemIDBits> Groups;
};

// An object that offers an item id through its own provider.
class TProviding : public IVAQClass, public IItemIDProviding {
public:
    explicit TProviding(IItemIDProvider* Provider) : IVAQClass(&ClassID), FProvider(Provider) {}
    static constexpr TVAQClassID ClassID{0x5D0C61A2, 0x4B1E, 0x4F0D, {0x8E, 0x21, 0x33, 0x7A, 0x10, 0x92, 0xC4, 0x5B}};
    IItemIDProvider* GetItemIDProvider() override { return FProvider; }

private:
    IItemIDProvider* FProvider;
};

class PropertyRefTest : public ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        Items.SetNoIDCheck(false);
        RootPtr = std::make_unique<TProjectRoot>();
        for (uint32_t I = 0; I < 2; ++I)
            Channels.push_back(std::make_unique<TGroupedChannel>(&Root(), 10 + I, &Items, &Def));
        for (uint32_t ID : {1u, 2u, 40u})
            Providers.push_back(std::make_unique<TItemIDProvider>(ID, &Items, &Scheme));
        C = MakeController(Root());
        C->SetActionSet(C->UndoActions(), {ecaPropertyAction}, false);
    }
    void TearDown() override {
        C.reset();
        Channels.clear();
        Providers.clear();
        RootPtr.reset();
        ControllerTest::TearDown();
    }
    // The parameters of action 59 on both channels.
    TVAQEditCtrlDragObject* Params(IVAQClass* Provider, const bool* Value) {
        TVAQEditCtrlDragObject* P = C->GetDragObject(ecaPropertyAction);
        P->ClearDragSrcObjs();
        for (auto& Channel : Channels)
            P->AddDragSrcObj(static_cast<IVAQEditObject*>(Channel.get()));
        P->SetParameter(u"Property", u"Groups");
        P->SetParameter(u"Provider", Provider);
        if (Value)
            P->SetParameter(u"Value", *Value);
        return P;
    }
    uint32_t Mask(size_t Index) const { return Channels[Index]->Groups->GetValue(); }

    TProjectRoot& Root() { return *RootPtr; }
    std::unique_ptr<TProjectRoot> RootPtr;
    TItemRegister Items{nullptr, 2};
    TNoFilter AnyFilter;
    TObjectIDSchema Scheme{u"Group", 11, 0, 7, 0xFF, u"(None)", 0xFE, iamKeep, &ByteIDConverter(), nullptr};
    TVAQItemIDBitsDef Def{&Scheme, &AnyFilter, 1, 0}; // bit i stands for the id 1 + i
    std::vector<std::unique_ptr<TGroupedChannel>> Channels;
    std::vector<std::unique_ptr<TItemIDProvider>> Providers;
    std::unique_ptr<TTestController> C;
};

} // namespace

TEST_F(PropertyRefTest, TheProvidersIdIsSetClearedOrToggledOneStepPerObject) {
    const bool On = true;
    const bool Off = false;
    IVAQClass* Two = Providers[1].get(); // id 2: bit 1
    Channels[1]->Groups->SetBit(1);
    const size_t Steps = StepCount(Root());

    EXPECT_TRUE(C->ExecuteAction(ecaPropertyAction, Params(Two, &On)));
    EXPECT_EQ(Mask(0), 0x2u);
    EXPECT_EQ(Mask(1), 0x2u);
    EXPECT_EQ(StepCount(Root()), Steps + 1) << "the channel that already held it makes no step";
    EXPECT_EQ(LastStepName(Root()), u"Change Property");

    EXPECT_FALSE(C->ExecuteAction(ecaPropertyAction, Params(Two, &On))) << "nothing changes";
    EXPECT_EQ(StepCount(Root()), Steps + 1);

    Channels[0]->Groups->ClearBit(1);
    EXPECT_TRUE(C->ExecuteAction(ecaPropertyAction, Params(Two, nullptr)));
    EXPECT_EQ(Mask(0), 0x2u) << "without a value the id is toggled";
    EXPECT_EQ(Mask(1), 0x0u);
    EXPECT_EQ(StepCount(Root()), Steps + 3);

    TProviding Offering(Providers[0].get()); // id 1: bit 0
    EXPECT_TRUE(C->ExecuteAction(ecaPropertyAction, Params(&Offering, &On))) << "an object offering a provider";
    EXPECT_TRUE(C->ExecuteAction(ecaPropertyAction, Params(Two, &Off)));
    EXPECT_EQ(Mask(0), 0x1u);
    EXPECT_EQ(Mask(1), 0x1u);

    EXPECT_TRUE(Root().Undo->Undo());
    EXPECT_EQ(Mask(0), 0x3u) << "undo restores the one object of the last step";
    EXPECT_EQ(Mask(1), 0x1u);
}

TEST_F(PropertyRefTest, RefusedWithoutProviderOrProperty) {
    const bool On = true;
    const size_t Steps = StepCount(Root());
    EXPECT_FALSE(C->ExecuteAction(ecaPropertyAction, nullptr));
    EXPECT_FALSE(C->ExecuteAction(ecaPropertyAction, Params(nullptr, &On))) << "no provider";
    EXPECT_FALSE(C->ExecuteAction(ecaPropertyAction, Params(Providers[2].get(), &On))) << "an id past the set";
    TVAQEditCtrlDragObject* P = Params(Providers[1].get(), &On);
    P->SetParameter(u"Property", u"Gain");
    EXPECT_FALSE(C->ExecuteAction(ecaPropertyAction, P)) << "not an item-id set";
    P->SetParameter(u"Property", u"Missing");
    EXPECT_FALSE(C->ExecuteAction(ecaPropertyAction, P));
    C->SetOptionFlag(1);
    EXPECT_FALSE(C->ExecuteAction(ecaPropertyAction, Params(Providers[1].get(), &On))) << "the option flag is set";
    C->SetOptionFlag(0);
    EXPECT_EQ(Mask(0), 0u);
    EXPECT_EQ(StepCount(Root()), Steps);
    EXPECT_EQ(C->States(ecaPropertyAction, C.get()).size() % 4, 0u) << "every run ends with Done";
}

// ---- Pasted objects with a provider that keeps its own number ----

namespace {

// A channel whose item id is its provider's own stored number, streamed with the channel.
class TNumberedChannel : public TChannel, public IItemIDProviding {
public:
    TNumberedChannel(IBlockObject* Parent, IItemRegister* Items, const TObjectIDSchema* Scheme)
        : TChannel(Parent), Provider(0, Items, Scheme) {}
    int16_t DoIOObject(TBlockFilter* Filter) override {
        TChannel::DoIOObject(Filter);
        uint32_t Number = Provider.GetID();
        Filter->DoIO(u"Number", Number);
        if (Filter->GetState() == bfsReading)
            Provider.ForceID(Number);
        return Filter->GetResult();
    }
    IItemIDProvider* GetItemIDProvider() override { return &Provider; }
    TItemIDProvider Provider;
};

class TNumberedVector : public TBOVector<TNumberedChannel, 0, 0> {
public:
    TNumberedVector(IBlockObject* Parent, uint32_t ID, IItemRegister* Items, const TObjectIDSchema* Scheme)
        : TBOVector<TNumberedChannel, 0, 0>(Parent, ID, u"Numbered"), FItems(Items), FScheme(Scheme) {}
    IBlockObject* CreateElement() override { return new TNumberedChannel(this, FItems, FScheme); }
    TNumberedChannel* At(uint32_t Index) { return static_cast<TNumberedChannel*>(GetByIndex(Index)); }

private:
    IItemRegister* FItems;
    const TObjectIDSchema* FScheme;
};

// A root with two lists of numbered channels; the first holds the numbers 1 and 2.
class TNumberedRoot : public TProjectRoot {
public:
    TNumberedRoot(IItemRegister* Items, const TObjectIDSchema* Scheme) : TProjectRoot(0) {
        First = new TNumberedVector(this, 4, Items, Scheme);
        Second = new TNumberedVector(this, 5, Items, Scheme);
        for (uint32_t Number : {1u, 2u})
            static_cast<TNumberedChannel*>(First->Add(InvalidIndex))->Provider.ForceID(Number);
    }
    int16_t DoIOObject(TBlockFilter* Filter) override {
        TProjectRoot::DoIOObject(Filter);
        IBlockObject* Child = First;
        Filter->DoIONamedBO(u"First", Child, 0);
        Child = Second;
        Filter->DoIONamedBO(u"Second", Child, 0);
        return Filter->GetResult();
    }
    TNumberedVector* First;
    TNumberedVector* Second;
};

} // namespace

TEST_F(PasteTest, ACopiedProviderNumberThatIsTakenIsReplacedAMovedOneKept) {
    TItemRegister Items{nullptr, 2};
    Items.SetNoIDCheck(false);
    TObjectIDSchema Scheme{u"Numbered", 12, 1, 20, 0xFF, u"(None)", 0xFE, iamKeep, &ByteIDConverter(), nullptr};
    TNumberedRoot Root(&Items, &Scheme);
    auto From = MakeController(Root);
    From->SetContext(Root.First);
    auto To = MakeController(Root);
    To->SetContext(Root.Second);
    for (auto* C : {From.get(), To.get()}) {
        C->SetActionSet(C->EnabledActions(), {ecaPaste});
        C->Pastable = true;
    }
    const auto Numbers = [](TNumberedVector* List) {
        std::vector<uint32_t> Out;
        for (uint32_t I = 0; I < List->Size(); ++I)
            Out.push_back(List->At(I)->Provider.GetID());
        return Out;
    };

    // Copies into the same list and into another: each copy gets the lowest free number, the originals keep theirs.
    Root.First->At(1)->Gain = 7;
    From->SetSelectionIndices({1}, {}, false);
    ASSERT_TRUE(From->ExecuteAction(ecaCopy, nullptr));
    ASSERT_TRUE(From->ExecuteAction(ecaPaste, nullptr));
    EXPECT_EQ(Numbers(Root.First), (std::vector<uint32_t>{1, 2, 3}));
    ASSERT_TRUE(To->ExecuteAction(ecaPaste, nullptr));
    EXPECT_EQ(Numbers(Root.Second), (std::vector<uint32_t>{4}));
    EXPECT_EQ(Root.Second->At(0)->Gain, 7) << "the rest of the data is copied";

    // A cut moves the object inside the project: its number goes with it.
    Clipboard->Clear();
    From->UpdateObjectsList();
    From->SelectIndex(0);
    ASSERT_TRUE(From->ExecuteAction(ecaCut, nullptr));
    ASSERT_TRUE(To->ExecuteAction(ecaPaste, nullptr));
    EXPECT_EQ(Numbers(Root.First), (std::vector<uint32_t>{2, 3}));
    EXPECT_EQ(Numbers(Root.Second), (std::vector<uint32_t>{4, 1}));

    // Undo takes the pasted copy and its number away again.
    EXPECT_TRUE(Root.Undo->Undo());
    EXPECT_TRUE(Root.Undo->Undo());
    EXPECT_EQ(Numbers(Root.Second), std::vector<uint32_t>{});
    Clipboard->Clear();
}

// ---- Owned copies of object lists ----

namespace {

// A controller whose rows are stand-alone edit objects.
class TDummyRows : public TTestController {
public:
    TVAQEditObjectDummy First{u"First", 1, 0};
    TVAQEditObjectDummy Second{u"Second", 2, 0};

protected:
    void FillObjectList(TObjectsList& List, const TListObject*, uint16_t Level) override {
        if (Level == 0)
            for (TVAQEditObjectDummy* Row : {&First, &Second})
                List.push_back(TListObject(static_cast<IVAQEditObject*>(Row)));
    }
};

} // namespace

TEST_F(ControllerTest, Option5CopiesOwnTheirObjectsWhereTheyCan) {
    if (!GetClassBroker()->IsRegistered(&ClassID_TVAQEditObjectDummy))
        GetClassBroker()->Register(&ClassID_TVAQEditObjectDummy, &TVAQEditObjectDummy::Create,
                                   TVAQEditObjectDummy::ClassName, nullptr);
    TDummyRows C;
    C.SetEditMode(cmEdit);
    C.UpdateObjectsList();
    ASSERT_EQ(C.GetObjectCount(), 2);
    C.SelectAll(false);
    for (bool Own : {false, true}) {
        C.SetOption(ecoOwnReferences, Own);
        TObjectsList Copy;
        C.CopyObjectList(C.GetSelectedList(), Copy);
        ASSERT_EQ(Copy.size(), 2u);
        EXPECT_EQ(Copy[0].GetEditObject() == &C.First, !Own) << Own;
        EXPECT_EQ(Copy[1].GetEditObject()->GetLabel(), u"Second");
        C.First.SetLabel(u"Renamed");
        EXPECT_EQ(Copy[0].GetEditObject()->GetLabel(), Own ? u"First" : u"Renamed") << Own;
        C.First.SetLabel(u"First");
        Copy.Clear(); // the owned copies go with their entries (checked by the leak checker)
    }

    // Objects that cannot be copied stay listed as references.
    TProjectRoot Root;
    auto Channels = MakeController(Root);
    Channels->SetOption(ecoOwnReferences);
    TObjectsList Source;
    Source.push_back(TListObject(static_cast<IVAQEditObject*>(Root.At(0))));
    TObjectsList Copy;
    Channels->CopyObjectList(Source, Copy);
    ASSERT_EQ(Copy.size(), 1u);
    EXPECT_EQ(Copy[0].GetEditObject(), static_cast<IVAQEditObject*>(Root.At(0)));
}

} // namespace ecpastereftests
