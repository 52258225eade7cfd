// The property editors: a root with 200 read-only text editors in 20 groups made, activated and laid out the way the
// frame's layout run does it (reset, update, end update), alternated with creating and placing the same 220 widgets
// with setGeometry. Target: within 3x of the baseline. A second pair sets the same run against the floor of its
// widgets: the panels with every editor's caption label, its text set and measured. The same run at 200, 400 and 800
// editors prints its growth exponent; target: at most 1.1. The audio multi link editor's
// rebuild of 1,000 rows after a new "LastChange" is set against building the same 1,000 source texts; target 2x.
// The colour list of 40 items refilled against as many colour codes as a project takes (a project holds no more
// than 63) is set against making as many 16 x 16 colour pixmaps; target 3x. The container's frame of 100 and of
// 1,000 definitions is set against as many labelled panels: the two ratios stay alike (the layout is linear).
// The layout runs and their widget baselines deliver the events Qt posted for their widgets before they tear them down,
// as the program's event loop does before a page closes (no event loop runs here).
#include "Components/Controls/Qt/BaseControl/VAQControlsStart.h"
#include "Components/Controls/VAQObjectEditor/Qt/VAQEditGroup.h"
#include "Components/Controls/VAQObjectEditor/Qt/VAQEditSimple.h"
#include "Components/Controls/VAQObjectEditor/Qt/VAQEditorContainer.h"
#include "Components/VAQPXControls/Qt/VAQObjectEditor/VAQColorImages.h"
#include "Components/VAQPXControls/Qt/VAQObjectEditor/VAQEditColors.h"
#include "Components/VAQPXControls/Qt/VAQObjectEditor/VAQEditLinkMulti.h"
#include "Platform/Threads.h"
#include "Shared/Services/VAQEditorContainerProvider.h"
#include "Shared/Services/VAQProgramFacts.h"
#include "VAQData/Containers/BOSortedVector.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Core/VAQClassBroker.h"
#include "VAQData/Core/VAQEditObject.h"
#include "VAQData/Properties/VAQPropertyDecl.h"
#include "VAQData/Properties/VAQPropertyInfo.h"
#include "VAQData/Properties/VAQPropertyManager.h"
#include "VAQData/Properties/XMLClassDef.h"
#include "VAQData/VAQDataInit.h"
#include "VAQData/Values/BVarString2.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Global/ColorCode.h"
#include "VAQPXData/Global/ColorPalette.h"
#include "VAQPXData/Ids/AudioID.h"
#include "VAQPXData/Intf/PXProjectIntf.h"
#include "VAQPXData/Intf/TFTIntf.h"
#include "VAQPXData/Intf/XMLDefinedIntf.h"
#include "VAQPXData/Project/PXClassCreators.h"
#include "VAQPXData/Project/PXProject.h"
#include "VAQPXLogic/Framework/ECFactory.h"
#include "VAQPXLogic/Framework/EditControllerBranches.h"
#include "VAQUtil/VAQInfoFormatter.h"
#include "bench/Alternate.h"

#include <QApplication>
#include <QColor>
#include <QCoreApplication>
#include <QLabel>
#include <QPixmap>
#include <QScrollArea>
#include <QWidget>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Vaqobjecteditor_ns;

constexpr int kGroups = 20;
constexpr int kPerGroup = 10;

// The definitions of a tree: every editor aligned top with its own unique id.
struct TDefinitions {
    std::vector<std::unique_ptr<Vaq_ctrls::TControlOptions>> List;
    Bo_ns::IVAQPropertyManager* Next() {
        if (Used == List.size()) {
            auto Def = std::make_unique<Vaq_ctrls::TControlOptions>();
            Def->DeclareUInt8(u"Align", edaTop);
            Def->DeclareUInt32(u"UniqueID", static_cast<uint32_t>(List.size() + 1));
            List.push_back(std::move(Def));
        }
        return List[Used++].get();
    }
    size_t Used = 0;
};

// What the program's event loop does for a page's widgets before the page closes: it delivers the requests Qt posted
// for them while they were made. No event loop runs here, so both sides deliver them themselves, the same way, before
// their widgets go (a widget destroyed with requests still waiting scans the whole queue of posted events for them,
// which grows with the widgets made).
void DeliverPostedEvents() {
    QCoreApplication::sendPostedEvents();
}

// The measured run: a root with Groups panels of kPerGroup read-only editors made, activated and laid out on the host
// the way the frame's layout run does it; answers the root's height.
int LayOutEditors(QWidget& Host, TDefinitions& Definitions, const std::vector<UnicodeString>& Captions, int Groups) {
    TVAQEditorGUIFrame Frame;
    Frame.SetHostControl(&Host);
    Definitions.Used = 0;
    auto Root = std::make_unique<TVAQEdit_EDGroup>(&Frame, &Host, nullptr, egkRoot);
    Frame.SetRootEditor(Root.get());
    for (int Group = 0; Group < Groups; ++Group) {
        auto* Panel = new TVAQEdit_EDGroup(&Frame, Root->GetClientControl(), nullptr, egkPanel);
        Root->AddChild(Panel);
        Panel->SetDefinition(Definitions.Next());
        for (int Index = 0; Index < kPerGroup; ++Index) {
            auto* Editor = new TVAQEdit_Simple(&Frame, Panel->GetClientControl(), nullptr, u"P");
            Panel->AddChild(Editor);
            Editor->SetLabelText(Captions[static_cast<size_t>(Group * kPerGroup + Index)]);
            Editor->SetDefinition(Definitions.Next());
        }
    }
    Root->SetActive(true);
    for (TVAQEditorBase* Panel : Root->GetChildren()) {
        Panel->SetActive(true);
        for (TVAQEditorBase* Editor : Panel->GetChildren())
            Editor->SetActive(true);
    }
    Frame.UpdateBounds();
    const int Height = Root->GetHeight();
    DeliverPostedEvents();
    return Height;
}

std::vector<UnicodeString> EditorCaptions(int Count) {
    std::vector<UnicodeString> Captions;
    for (int Index = 0; Index < Count; ++Index)
        Captions.push_back(u"Property " + UnicodeString::FromUtf8(std::to_string(Index)));
    return Captions;
}

// The same widgets made and placed directly: a panel per group, a panel per editor; for the floor the editors cannot
// go below, also each editor's caption label, its text set and measured (the read-only editor's default width).
// Answers the height placed.
int PlaceWidgets(QWidget& Host, const std::vector<UnicodeString>& Captions, int Groups, bool WithLabels) {
    std::vector<std::unique_ptr<QWidget>> Panels;
    int Top = 0;
    for (int Group = 0; Group < Groups; ++Group) {
        auto Panel = std::make_unique<QWidget>(&Host);
        Panel->hide();
        for (int Index = 0; Index < kPerGroup; ++Index) {
            auto* Editor = new QWidget(Panel.get());
            Editor->hide();
            if (WithLabels) {
                auto* Label = new QLabel(Editor);
                Label->setText(QString::fromStdU16String(Captions[static_cast<size_t>(Group * kPerGroup + Index)]));
                Label->setGeometry(15, 8, Label->fontMetrics().horizontalAdvance(Label->text()) + 50, 16);
            }
            Editor->setGeometry(0, Index * 22, 500, 22);
            Editor->show();
        }
        Panel->setGeometry(0, Top, 500, kPerGroup * 22);
        Panel->show();
        Top += kPerGroup * 22;
        Panels.push_back(std::move(Panel));
    }
    DeliverPostedEvents();
    return Top;
}

// The measured run and its two baselines over one host; which baseline a benchmark pairs it with is its argument.
void LayOutTwoHundredEditors(benchmark::State& State, bool AgainstFloor) {
    QWidget Host;
    Host.resize(500, 400);
    TDefinitions Definitions;
    const std::vector<UnicodeString> Captions = EditorCaptions(kGroups * kPerGroup);
    size_t Sum = 0;

    auto Measured = [&] { Sum += static_cast<size_t>(LayOutEditors(Host, Definitions, Captions, kGroups)); };
    auto Widgets = [&](bool WithLabels) {
        Sum += static_cast<size_t>(PlaceWidgets(Host, Captions, kGroups, WithLabels));
    };
    auto Baseline = [&] { Widgets(false); };
    auto Floor = [&] { Widgets(true); };
    if (AgainstFloor)
        BenchAlternate::Run(State, "lay out 200 editors/widgets+labels", Measured, Floor);
    else
        BenchAlternate::Run(State, "lay out 200 editors/220 widgets", Measured, Baseline);
    benchmark::DoNotOptimize(Sum);
}
void BM_LayOutTwoHundredEditors(benchmark::State& State) {
    LayOutTwoHundredEditors(State, false);
}
void BM_LayOutTwoHundredEditorsAgainstLabels(benchmark::State& State) {
    LayOutTwoHundredEditors(State, true);
}
BENCHMARK(BM_LayOutTwoHundredEditors)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayOutTwoHundredEditorsAgainstLabels)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);

// The same run at 200, 400 and 800 editors (20, 40 and 80 groups of 10), the three sizes in turn in every round, each
// timed on the thread's CPU clock after an untimed run of its size, then its widgets with their labels; main prints
// each size's medians and both growth exponents from 200 to 800 (time ~ editors^exponent; target: at most 1.1).
constexpr int kGrowthGroups[] = {20, 40, 80};
constexpr size_t kGrowthSizes = std::size(kGrowthGroups);
std::vector<double> GrowthRounds[kGrowthSizes];
std::vector<double> GrowthFloorRounds[kGrowthSizes];

void BM_LayOutEditorsGrowth(benchmark::State& State) {
    QWidget Host;
    Host.resize(500, 400);
    TDefinitions Definitions;
    const std::vector<UnicodeString> Captions = EditorCaptions(kGrowthGroups[kGrowthSizes - 1] * kPerGroup);
    size_t Sum = 0;
    size_t First = 0;
    for (auto _ : State) {
        double Total = 0;
        for (size_t Step = 0; Step < kGrowthSizes; ++Step) {
            const size_t Size = (First + Step) % kGrowthSizes;
            // An untimed run of the same size first: the timed one never runs on the heap a larger size left.
            Sum += static_cast<size_t>(LayOutEditors(Host, Definitions, Captions, kGrowthGroups[Size]));
            const double Seconds = BenchAlternate::Seconds(
                [&] { Sum += static_cast<size_t>(LayOutEditors(Host, Definitions, Captions, kGrowthGroups[Size])); });
            GrowthRounds[Size].push_back(Seconds);
            Total += Seconds;
            // The floor of the same size (the widgets with their labels) right after it.
            GrowthFloorRounds[Size].push_back(BenchAlternate::Seconds(
                [&] { Sum += static_cast<size_t>(PlaceWidgets(Host, Captions, kGrowthGroups[Size], true)); }));
        }
        First = (First + 1) % kGrowthSizes;
        State.SetIterationTime(Total);
    }
    benchmark::DoNotOptimize(Sum);
}
BENCHMARK(BM_LayOutEditorsGrowth)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);

// The exponent of each round from the smallest and the largest size (time ~ size^exponent): median and spread.
void PrintExponent(const char* Name, const std::vector<double> (&Rounds)[kGrowthSizes], const char* Target) {
    std::vector<double> Exponents;
    const double SizeRatio = std::log(static_cast<double>(kGrowthGroups[kGrowthSizes - 1]) / kGrowthGroups[0]);
    const std::vector<double>& Small = Rounds[0];
    const std::vector<double>& Large = Rounds[kGrowthSizes - 1];
    for (size_t Round = 0; Round < Small.size() && Round < Large.size(); ++Round)
        if (Small[Round] > 0)
            Exponents.push_back(std::log(Large[Round] / Small[Round]) / SizeRatio);
    if (!Exponents.empty())
        std::printf("  growth %d -> %d %s: exponent %.3f  (%.3f-%.3f)%s\n", kGrowthGroups[0] * kPerGroup,
                    kGrowthGroups[kGrowthSizes - 1] * kPerGroup, Name, BenchAlternate::Median(Exponents),
                    *std::min_element(Exponents.begin(), Exponents.end()),
                    *std::max_element(Exponents.begin(), Exponents.end()), Target);
}

void PrintLayOutGrowth() {
    if (GrowthRounds[0].empty())
        return;
    BenchAlternate::PrintLoadLine("Editors laid out at three sizes, and their widgets with labels (median over the "
                                  "rounds, min-max)");
    for (size_t Size = 0; Size < kGrowthSizes; ++Size) {
        const std::vector<double>& Times = GrowthRounds[Size];
        const std::vector<double>& Floor = GrowthFloorRounds[Size];
        const double PerEditor = 1e6 / (kGrowthGroups[Size] * kPerGroup);
        std::printf("  %4d editors: %8.3f ms  (%.3f-%.3f); per editor %7.2f us; widgets+labels %8.3f ms, per editor "
                    "%7.2f us  (%zu rounds)\n",
                    kGrowthGroups[Size] * kPerGroup, BenchAlternate::Median(Times) * 1e3,
                    *std::min_element(Times.begin(), Times.end()) * 1e3,
                    *std::max_element(Times.begin(), Times.end()) * 1e3, BenchAlternate::Median(Times) * PerEditor,
                    BenchAlternate::Median(Floor) * 1e3, BenchAlternate::Median(Floor) * PerEditor, Times.size());
    }
    PrintExponent("editors", GrowthRounds, "  (target 1.1)");
    PrintExponent("editors' widgets+labels", GrowthFloorRounds, "");
}

// ---- The container: objects of XML classes, a registry of their GUI definitions, a provider ----

// An object of an XML class with Count text properties "P0", "P1", ...
class TBenchObject : public Bo_ns::TBlockObject,
                     public Bo_ns::TVAQEditObject,
                     public Bo_ns::TVAQPropertyManager,
                     public Pxd_ns::IPXXMLDefined {
public:
    explicit TBenchObject(Bo_ns::IBlockObject* Parent) : TBlockObject(Parent, 0), TVAQPropertyManager(nullptr) {}
    int16_t DoIOObject(Bo_ns::TBlockFilter*) override { return 0; }
    UnicodeString GetLabel() override { return u"Object"; }
    bool SetLabel(const UnicodeString&) override { return false; }
    int32_t CopyPropertiesFrom(Bo_ns::IVAQEditObject*) override { return 0; }
    bool SetXMLClass(const UnicodeString& Name) override {
        ClassName = Name;
        return true;
    }
    bool ReloadXMLClass(bool) override { return false; }
    void InitXMLProperties(bool) override {}
    UnicodeString GetXMLClassName(bool) override { return ClassName; }
    void AddTexts(int32_t Count) {
        const uint16_t Group = AddDynaPropGroup(u"P", 20);
        for (int32_t Index = 0; Index < Count; ++Index) {
            const UnicodeString Name = u"P" + UnicodeString::FromUtf8(std::to_string(Index));
            Bo_ns::TVAQPropertyInfoTypesEx Info = Bo_ns::PropHeld(Name, Bo_ns::ttypText127);
            AddDynaProp(Info, Group, true);
            SetPropValue(Name, u"Value " + Name);
        }
    }
    UnicodeString ClassName;
};

class TBenchVector : public Bo_ns::TBOVector<TBenchObject, 0, 0> {
public:
    explicit TBenchVector(Bo_ns::IBlockObject* Parent) : TBOVector<TBenchObject, 0, 0>(Parent, 2, u"Object") {}
    Bo_ns::IBlockObject* CreateElement() override { return new TBenchObject(this); }
};

class TBenchRoot : public Bo_ns::TBlockObject {
public:
    TBenchRoot() : TBlockObject(nullptr, 0x4321) { Vector = new TBenchVector(this); }
    int16_t DoIOObject(Bo_ns::TBlockFilter*) override { return 0; }
    TBenchObject* Add(const UnicodeString& Class, int32_t Texts) {
        auto* Object = static_cast<TBenchObject*>(Vector->Add(Bo_ns::InvalidIndex));
        Object->SetXMLClass(Class);
        Object->AddTexts(Texts);
        return Object;
    }
    TBenchVector* Vector;
};

class TBenchController : public EC_ns::TVAQEditControllerBlockObject {
public:
    explicit TBenchController(uint32_t Kind = 0x01120001)
        : TVAQEditControllerBlockObject(nullptr, nullptr), FKind(Kind) {}
    uint32_t GetControllerKind() override { return FKind; }

private:
    uint32_t FKind;
};

// A definition element: a property manager outside any tree.
class TBenchDef : public Bo_ns::TBlockObject, public Bo_ns::TVAQPropertyManager {
public:
    TBenchDef() : TBlockObject(nullptr, 0), TVAQPropertyManager(nullptr) {}
    int16_t DoIOObject(Bo_ns::TBlockFilter*) override { return 0; }
    void Set(const char16_t* Name, const UnicodeString& Text) {
        Bo_ns::TVAQPropertyInfoTypesEx Info = Bo_ns::PropHeld(UnicodeString(Name), Bo_ns::ttypText127);
        AddDynaProp(Info, AddDynaPropGroup(u"D", 20), true);
        SetPropValue(Name, Text);
    }
    void Set(const char16_t* Name, uint32_t Value) {
        Bo_ns::TVAQPropertyInfoTypesEx Info = Bo_ns::PropHeld(UnicodeString(Name), Bo_ns::ttypUInt32);
        AddDynaProp(Info, AddDynaPropGroup(u"D", 20), true);
        SetPropValue(Name, Value);
    }
};

class TBenchRegistry : public Bo_ns::IVAQXMLDefinitionProvider {
public:
    Bo_ns::TGlobalDefBuffer* GetClassDefBuffer() override { return nullptr; }
    int32_t ListGUIFrameControls(const UnicodeString& Class, const UnicodeString&, Bo_ns::TObjectsList* List) override {
        for (auto& [ID, Def] : Classes[Class.UpperCase().ToUtf8()])
            List->push_back(Bo_ns::TListObject(static_cast<Bo_ns::IBlockObject*>(Def.get()), ID, UnicodeString()));
        return static_cast<int32_t>(List->size());
    }
    uint32_t GetGUIFrame(const UnicodeString& Class, const UnicodeString&) override {
        const auto Found = Classes.find(Class.UpperCase().ToUtf8());
        return Found == Classes.end() ? 0 : 1000 + static_cast<uint32_t>(std::distance(Classes.begin(), Found));
    }
    // Count read-only editors of the class, the n-th on "P<n>" with the EDHash First + n.
    void AddClass(const UnicodeString& Class, int32_t Count, uint32_t First) {
        auto& Elements = Classes[Class.UpperCase().ToUtf8()];
        for (int32_t Index = 0; Index < Count; ++Index) {
            auto Def = std::make_unique<TBenchDef>();
            const UnicodeString Property = u"P" + UnicodeString::FromUtf8(std::to_string(Index));
            Def->Set(u"Control", UnicodeString(u"StringRO"));
            Def->Set(u"Property", Property);
            Def->Set(u"Label", u"Caption " + Property);
            Def->Set(u"EDHash", First + static_cast<uint32_t>(Index));
            Def->Set(u"Parent", 0x7FFFFFFFu);
            Def->Set(u"ChildID", static_cast<uint32_t>(Index + 1));
            Def->Set(u"UniqueID", First + static_cast<uint32_t>(Index));
            Def->Set(u"Align", 1u);
            Elements.emplace_back(static_cast<uint32_t>(Index + 1), std::move(Def));
        }
    }
    std::map<std::string, std::vector<std::pair<uint32_t, std::unique_ptr<TBenchDef>>>> Classes;
};

class TBenchFactory : public EC_ns::IVAQEditControllerFactory {
public:
    EC_ns::IVAQEditController* Create(EC_ns::IVAQEC_Container*, uint32_t Kind, EC_ns::TVAQEditCtrlBaseInit*) override {
        auto* Controller = new TBenchController(Kind);
        Controller->Initialize();
        return Controller;
    }
    bool Destroy(EC_ns::IVAQEC_Container*, EC_ns::IVAQEditController* Controller) override {
        delete dynamic_cast<TBenchController*>(Controller);
        return true;
    }
    EC_ns::IVAQEC_Container* CreateECContainer(EC_ns::TVAQViewControl*) override { return nullptr; }
    void DestroyECContainer(EC_ns::IVAQEC_Container*) override {}
};

class TBenchProvider : public IVAQEditorContainerProvider {
public:
    EC_ns::IVAQEditControllerFactory* GetControllerFactory() override { return &Factory; }
    Bo_ns::IBlockObject* CreateTempObject(const UnicodeString&) override { return new TBenchDef; }
    void ReleaseTempObject(Bo_ns::IBlockObject* Object) override { delete Object; }
    Bo_ns::IVAQXMLDefinitionProvider* GetGUIDefinitions() override { return &Registry; }
    Bo_ns::IItemRegister* GetItemRegister() override { return nullptr; }
    UnicodeString GetCaption(const UnicodeString&, const UnicodeString& Default) override { return Default; }
    EC_ns::IVAQEC_Container* CreateECContainer(void*) override { return nullptr; }
    void ReleaseECContainer(EC_ns::IVAQEC_Container*) override {}
    int32_t EvaluateCondition(Bo_ns::IVAQClass*, const UnicodeString&) override { return 1; }
    TBenchFactory Factory;
    TBenchRegistry Registry;
};

// A container on a shown host with its master over the root's objects.
struct TContainerScene {
    TContainerScene() {
        Host.resize(500, 400);
        Master.Initialize();
        Master.SetEditMode(EC_ns::cmEdit);
    }
    void Start() {
        Master.SetContext(Root.Vector);
        Container = std::make_unique<Vaqobjecteditor_ns::TVAQEditorContainer>(
            Vaqobjecteditor_ns::EditorContainerControllerKind, &Host, &Master, &Provider);
        Container->GetFrameControl()->resize(480, 380);
        Container->SetGUIFrameName(u"EditorPage");
        Container->SetActive(true);
    }
    void Select(const std::vector<int32_t>& Indices) {
        Master.ClearSelection(false);
        Master.SetSelectionIndices(Indices, {}, false);
        Container->OnUpdate(&Master, EC_ns::surSelection);
    }
    ~TContainerScene() {
        Container.reset();
        Master.SetContext(nullptr);
    }
    QWidget Host;
    TBenchRoot Root;
    TBenchController Master;
    TBenchProvider Provider;
    std::unique_ptr<Vaqobjecteditor_ns::TVAQEditorContainer> Container;
};

// Switching the selection between two objects of one class (the same frame, an update only) against setting the 100
// caption texts directly.
void BM_SwitchSelectionOfOneClass(benchmark::State& State) {
    TContainerScene Scene;
    Scene.Root.Add(u"A", 100);
    Scene.Root.Add(u"A", 100);
    Scene.Provider.Registry.AddClass(u"A", 100, 1);
    Scene.Start();
    Scene.Select({0});
    QWidget Panel;
    std::vector<std::unique_ptr<QLabel>> Labels;
    std::vector<QString> Texts[2];
    for (int Index = 0; Index < 100; ++Index) {
        Labels.push_back(std::make_unique<QLabel>(&Panel));
        for (int Side = 0; Side < 2; ++Side)
            Texts[Side].push_back(QStringLiteral("Caption P%1\tValue P%1 of %2").arg(Index).arg(Side));
    }
    int Which = 0;
    auto Measured = [&] {
        Which = 1 - Which;
        Scene.Select({Which});
    };
    int Side = 0;
    auto Baseline = [&] {
        Side = 1 - Side;
        for (size_t Index = 0; Index < Labels.size(); ++Index)
            Labels[Index]->setText(Texts[Side][Index]);
    };
    BenchAlternate::Run(State, "switch selection/100 setText", Measured, Baseline);
}
BENCHMARK(BM_SwitchSelectionOfOneClass)->UseManualTime()->Iterations(40)->Unit(benchmark::kMillisecond);

// The generic frame rebuilt for 50 objects of 5 classes with 200 definitions each: the time users wait.
void BM_GenericRebuild(benchmark::State& State) {
    TContainerScene Scene;
    for (int Object = 0; Object < 50; ++Object)
        Scene.Root.Add(u"C" + UnicodeString::FromUtf8(std::to_string(Object % 5)), 200);
    for (int Class = 0; Class < 5; ++Class)
        Scene.Provider.Registry.AddClass(u"C" + UnicodeString::FromUtf8(std::to_string(Class)), 200, 1);
    Scene.Start();
    std::vector<int32_t> All;
    for (int32_t Index = 0; Index < 50; ++Index)
        All.push_back(Index);
    std::vector<double> Times;
    for (auto _ : State) {
        // Nothing selected and no frames in between, so that every run builds the generic frame from no editors.
        Scene.Master.ClearSelection(false);
        Scene.Container->Clear();
        Scene.Container->SetActive(true);
        const double Seconds = BenchAlternate::Seconds([&] { Scene.Select(All); });
        Times.push_back(Seconds);
        State.SetIterationTime(Seconds);
    }
    std::printf("\nGeneric rebuild, 50 objects of 5 classes with 200 definitions each (CPU clock): median %.1f ms\n",
                BenchAlternate::Median(Times) * 1e3);
}
BENCHMARK(BM_GenericRebuild)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

// The container's frame for one object of a class with N definitions, built and laid out from no editors, against
// making and placing N panels with their caption and value labels, the texts set and measured. A linear layout keeps
// the ratio of 1,000 definitions at that of 100.
void ContainerFrameOfDefinitions(benchmark::State& State, int Count) {
    TContainerScene Scene;
    Scene.Root.Add(u"A", Count);
    Scene.Provider.Registry.AddClass(u"A", Count, 1);
    Scene.Start();
    QWidget Host;
    Host.resize(500, 400);
    std::vector<QString> Captions;
    std::vector<QString> Values;
    for (int Index = 0; Index < Count; ++Index) {
        Captions.push_back(QStringLiteral("Caption P%1").arg(Index));
        Values.push_back(QStringLiteral("Value P%1").arg(Index));
    }
    size_t Sum = 0;
    auto Measured = [&] {
        // Nothing selected and no frames in between, so that every run builds the frame from no editors.
        Scene.Master.ClearSelection(false);
        Scene.Container->Clear();
        Scene.Container->SetActive(true);
        Scene.Select({0});
    };
    auto Baseline = [&] {
        auto Panel = std::make_unique<QWidget>(&Host);
        Panel->hide();
        for (int Index = 0; Index < Count; ++Index) {
            auto* Editor = new QWidget(Panel.get());
            auto* Caption = new QLabel(Editor);
            Caption->setText(Captions[static_cast<size_t>(Index)]);
            Caption->setGeometry(15, 4, Caption->fontMetrics().horizontalAdvance(Caption->text()) + 50, 16);
            auto* Value = new QLabel(Editor);
            Value->setText(Values[static_cast<size_t>(Index)]);
            Value->setGeometry(200, 4, Value->fontMetrics().horizontalAdvance(Value->text()) + 50, 16);
            Editor->setGeometry(0, Index * 22, 500, 22);
        }
        Panel->setGeometry(0, 0, 500, Count * 22);
        Panel->show();
        Sum += static_cast<size_t>(Panel->height());
    };
    BenchAlternate::Run(State,
                        Count == 1000 ? "container of 1,000 definitions/labelled panels"
                                      : "container of 100 definitions/labelled panels",
                        Measured, Baseline);
    benchmark::DoNotOptimize(Sum);
}
void BM_ContainerFrameOfAHundredDefinitions(benchmark::State& State) {
    ContainerFrameOfDefinitions(State, 100);
}
void BM_ContainerFrameOfAThousandDefinitions(benchmark::State& State) {
    ContainerFrameOfDefinitions(State, 1000);
}
BENCHMARK(BM_ContainerFrameOfAHundredDefinitions)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ContainerFrameOfAThousandDefinitions)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

// A project whose one object holds 1,000 audio-id properties.
class TBenchLinkRow : public Pxd_ns::TPXObject {
public:
    TBenchLinkRow(Bo_ns::IBlockObject* Parent, int32_t Count) : TPXObject(Parent, 1, false, 0) {
        const uint16_t Group = AddDynaPropGroup(u"A", 20);
        for (int32_t Index = 0; Index < Count; ++Index) {
            Ids.push_back(std::make_unique<Pxd_ns::TAudioID>(0x03000001u + static_cast<uint32_t>(Index), 0u));
            Names += (Index ? u"," : u"") + (u"A" + UnicodeString::FromUtf8(std::to_string(Index)));
            Bo_ns::TVAQPropertyInfoTypesEx Info =
                Bo_ns::PropObject(u"A" + UnicodeString::FromUtf8(std::to_string(Index)), Ids.back().get());
            AddDynaProp(Info, Group, true);
        }
    }
    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override { return Filter->GetResult(); }
    std::vector<std::unique_ptr<Pxd_ns::TAudioID>> Ids;
    UnicodeString Names;
};

class TBenchLinkRows : public Bo_ns::TBOVector<TBenchLinkRow, 0, 0> {
public:
    explicit TBenchLinkRows(Bo_ns::IBlockObject* Parent) : TBOVector<TBenchLinkRow, 0, 0>(Parent, 3, u"Row") {}
    Bo_ns::IBlockObject* CreateElement() override { return new TBenchLinkRow(this, 1000); }
};

class TBenchLinkProject : public Pxd_ns::TPXObject, public Pxd_ns::IPXProject {
public:
    TBenchLinkProject() : TPXObject(nullptr, 2, false, 0) {
        Bo_ns::TVAQPropertyInfoTypesEx Props[] = {Bo_ns::PropMember(u"LastChange", LastChange, Bo_ns::ttypUInt32)};
        AddProperties(Props);
        Rows = new TBenchLinkRows(this);
        Rows->Add(Bo_ns::InvalidIndex);
    }
    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override { return Filter->GetResult(); }
    Pxd_ns::IPXObject* AsPXO() override { return this; }
    Bo_ns::IUndoManager* GetProjectUndoManager() override { return nullptr; }
    Bo_ns::IVAQChangeRecorder* GetChangeRecorder() override { return nullptr; }
    Bo_ns::IItemRegister* AsIR() override { return nullptr; }
    Bo_ns::IObjectTagManager* GetTagManager() override { return nullptr; }
    Pxd_ns::IPXObject* GetProjectObject(uint32_t) override { return nullptr; }
    Bo_ns::TValueRegister* GetValueRegister(uint32_t) override { return nullptr; }
    TBenchLinkRow* Row() { return static_cast<TBenchLinkRow*>(Rows->GetByIndex(0)); }
    uint32_t LastChange = 1;
    TBenchLinkRows* Rows = nullptr;
};

// The audio multi link editor over 1,000 properties rebuilt after each change of "LastChange", against the text of
// each of the 1,000 ids; with AgainstLookups, against its floor: each property found by name, its value read and
// its text built.
void RebuildAudioLinkMulti(benchmark::State& State, bool AgainstLookups) {
    QWidget Host;
    Host.resize(600, 400);
    TBenchLinkProject Project;
    TBenchController Master;
    Master.Initialize();
    Master.SetEditMode(EC_ns::cmEdit);
    Master.SetContext(Project.Rows);
    Master.SetSelectionIndices({0}, {}, false);
    TVAQEditorGUIFrame Frame;
    Frame.SetHostControl(&Host);
    Host.show();
    auto Editor = std::make_unique<TVAQEdit_AudioLinkMulti>(&Frame, &Host, &Master, Project.Row()->Names);
    Editor->DeclareOptions();
    Editor->SetActive(true);
    Editor->Update();
    size_t Sum = 0;
    auto Measured = [&] {
        ++Project.LastChange;
        Editor->Update();
        Sum += Editor->GetRows().size();
    };
    auto Baseline = [&] {
        for (const auto& Id : Project.Row()->Ids)
            Sum += Id->GetText(false, true, false, false).size();
    };
    TBenchLinkRow* Row = Project.Row();
    auto Lookups = [&] {
        for (size_t Index = 0; Index < Row->Ids.size(); ++Index) {
            Bo_ns::TVAQPropertyRef Ref = Row->FindProperty(u"A" + UnicodeString::FromUtf8(std::to_string(Index)));
            Bo_ns::TVAQPropertyData Value;
            if (Ref.IsValid() && Ref->GetValue(Value))
                if (auto* Id = dynamic_cast<Pxd_ns::TAudioID*>(Value.AsObject()))
                    Sum += Id->GetText(false, true, false, false).size();
        }
    };
    if (AgainstLookups)
        BenchAlternate::Run(State, "audio multi rebuild 1000 rows/1000 lookups+GetText", Measured, Lookups);
    else
        BenchAlternate::Run(State, "audio multi rebuild 1000 rows/1000 GetText", Measured, Baseline);
    benchmark::DoNotOptimize(Sum);
    Editor.reset();
    Master.SetContext(nullptr);
}
void BM_RebuildAudioLinkMulti(benchmark::State& State) {
    RebuildAudioLinkMulti(State, false);
}
void BM_RebuildAudioLinkMultiAgainstLookups(benchmark::State& State) {
    RebuildAudioLinkMulti(State, true);
}
BENCHMARK(BM_RebuildAudioLinkMultiAgainstLookups)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RebuildAudioLinkMulti)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);

// A TFT control with 40 colour items "C0".."C39" and its change counter.
class TBenchColorControl : public Pxd_ns::TPXObject, public Pxd_ns::ITFTControl {
public:
    explicit TBenchColorControl(Bo_ns::IBlockObject* Parent) : TPXObject(Parent, 0, false, 0) {
        const uint16_t Group = AddDynaPropGroup(u"C", 20);
        for (int32_t Index = 0; Index < 40; ++Index) {
            Refs.push_back(std::make_unique<Pxd_ns::TColorRef>(nullptr, nullptr));
            const UnicodeString Name = u"C" + UnicodeString::FromUtf8(std::to_string(Index));
            Names += (Index ? u"," : u"") + Name;
            Bo_ns::TVAQPropertyInfoTypesEx Info =
                Bo_ns::PropObject(Name, static_cast<Bo_ns::IVAQClass*>(Refs.back().get()));
            AddDynaProp(Info, Group, true);
        }
        Bo_ns::TVAQPropertyInfoTypesEx Props[] = {Bo_ns::PropMember(u"LastChange", LastChange, Bo_ns::ttypUInt32)};
        AddProperties(Props);
    }
    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override { return Filter->GetResult(); }
    uint16_t GetElemType() override { return 0; }
    std::vector<std::unique_ptr<Pxd_ns::TColorRef>> Refs;
    UnicodeString Names;
    uint32_t LastChange = 1;
};

class TBenchColorControls : public Bo_ns::TBOVector<TBenchColorControl, 0, 0> {
public:
    explicit TBenchColorControls(Bo_ns::IBlockObject* Parent)
        : TBOVector<TBenchColorControl, 0, 0>(Parent, 0x7701, u"Control") {}
    Bo_ns::IBlockObject* CreateElement() override { return new TBenchColorControl(this); }
};

// The project's item register for the colour list; captions unknown.
class TBenchColorProvider : public TBenchProvider {
public:
    Bo_ns::IItemRegister* GetItemRegister() override { return Items; }
    Bo_ns::IItemRegister* Items = nullptr;
};

// The colour list of 40 items refilled after each change of "LastChange" (columns, pictures, combo, rows) against
// making one 16 x 16 pixmap of each colour code's colour. A project holds at most 63 colour codes (ids 1-63): the
// master palette is filled up to that. With AgainstOffer, against the part the editor cannot do without: the offer
// of the colour codes with their pictures (the register's filter, the order, each code's swatch masked).
void RefillColorList(benchmark::State& State, bool AgainstOffer) {
    static const bool Started = [] {
        // The data layer's start registers the string class that main entered for the editors above.
        if (!Bo_ns::IsVAQDataInitialized() && Bo_ns::GetClassBroker()->IsRegistered(&Bo_ns::ClassID_TBVarString2))
            Bo_ns::GetClassBroker()->Unregister(&Bo_ns::ClassID_TBVarString2);
        Bo_ns::InitVAQData();
        if (Bo_ns::GetClassBroker()->IsRegistered(&Pxd_ns::ClassID_TPXObject))
            Bo_ns::GetClassBroker()->Unregister(&Pxd_ns::ClassID_TPXObject);
        Pxd_ns::RegisterProjectClasses();
        return true;
    }();
    (void)Started;
    QWidget Host;
    Host.resize(700, 300);
    auto Root = std::make_unique<Pxd_ns::TPXProject>(nullptr, 2, nullptr);
    Pxd_ns::TColorPalettes* Palettes = ProjectPalettes(*Root);
    Pxd_ns::TColorPalette* Master = Palettes != nullptr ? Palettes->GetMasterPaletteObject() : nullptr;
    if (Master == nullptr) {
        State.SkipWithError("the project has no master palette");
        return;
    }
    for (uint32_t Colour = 0x102030; Palettes->AddColorCode(Colour) != nullptr; Colour += 0x030507) {
    }
    std::vector<QColor> Colours;
    for (uint32_t ID = 1; ID <= 63; ++ID)
        if (Master->FindCode(ID) != nullptr) {
            const uint32_t Value = Master->GetColor(ID);
            Colours.push_back(QColor(Value & 0xFF, (Value >> 8) & 0xFF, (Value >> 16) & 0xFF));
        }
    auto* Controls = new TBenchColorControls(Root.get());
    auto* Control = static_cast<TBenchColorControl*>(Controls->Add(Bo_ns::InvalidIndex));
    Control->SetID(1, 0);
    TBenchController Master2;
    Master2.Initialize();
    Master2.SetEditMode(EC_ns::cmEdit);
    Master2.SetContext(Controls);
    Master2.SetSelectionIndices({0}, {}, false);
    TBenchColorProvider Provider;
    Provider.Items = Root->AsIR();
    TVAQEditorGUIFrame Frame;
    Frame.SetProvider(&Provider);
    Frame.SetHostControl(&Host);
    Host.show();
    auto Editor = std::make_unique<TVAQEdit_Colors>(&Frame, &Host, &Master2, Control->Names);
    Editor->DeclareOptions();
    Editor->GetControlOptions()->SetPropValue(u"EnableFlash", int32_t(1));
    Editor->ReadOptions({});
    Editor->SetActive(true);
    Editor->Update();
    std::printf("\nColour list: %zu items, %zu colour codes, %zu direct + %zu drop-down colours\n",
                Control->Refs.size(), Colours.size(), Editor->GetDirectColors().size(),
                static_cast<size_t>(Editor->GetComboBox()->count()));
    size_t Sum = 0;
    auto Measured = [&] {
        ++Control->LastChange;
        Editor->Update();
        Sum += Editor->GetFillCount();
    };
    auto Baseline = [&] {
        for (const QColor& Colour : Colours) {
            QPixmap Picture(ColorImageSize, ColorImageSize);
            Picture.fill(Colour);
            Sum += static_cast<size_t>(Picture.width());
        }
    };
    auto Offer = [&] {
        TColorImageList Images;
        TColorOfferRules Rules;
        Rules.TakeOutsidePalette = true;
        Sum += BuildColorOffer(Control, Root->AsIR(), Rules, Images).DropDown.size() + Images.size();
    };
    if (AgainstOffer)
        BenchAlternate::Run(State, "refill colour list 40 items/offer with pictures", Measured, Offer);
    else
        BenchAlternate::Run(State, "refill colour list 40 items/as many 16x16 pixmaps", Measured, Baseline);
    benchmark::DoNotOptimize(Sum);
    Editor.reset();
    Master2.SetContext(nullptr);
}
void BM_RefillColorList(benchmark::State& State) {
    RefillColorList(State, false);
}
void BM_RefillColorListAgainstOffer(benchmark::State& State) {
    RefillColorList(State, true);
}
BENCHMARK(BM_RefillColorList)->UseManualTime()->Iterations(40)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefillColorListAgainstOffer)->UseManualTime()->Iterations(40)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    Platform::SetMainThread();
    Vaqinfo_ns::TVAQInfoSettings settings;
    settings.filter = 0;
    Vaqinfo_ns::InfoFormatter().Start(settings);
    QApplication app(argc, argv);
    Basecontrol::StartWindowLayer(Vaqapp::ProgramFacts().ProcessorCount());
    Bo_ns::GetClassBroker()->Register(&Bo_ns::ClassID_TBVarString2, &Bo_ns::TBVarString2::Create, "Bo_ns::TBVarString2",
                                      &Bo_ns::TBVarString2::TypeHook);
    Bo_ns::InitPropertyInfo();
    RegisterStandardEditors();
    RegisterEditGroup();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    BenchAlternate::PrintRatios("Property editors, measured over baseline, target 3x");
    PrintLayOutGrowth();
    Bo_ns::DeinitPropertyInfo();
    Basecontrol::StopWindowLayer();
    Vaqinfo_ns::InfoFormatter().Stop();
    return 0;
}
