// Benchmarks of the filterable string tree: filtering 50,000 initialised nodes of three columns by "AB" against a
// plain loop that upper-cases the same 150,000 texts and searches them (target: within 3x), interleaved; the time
// to show the first screen of a lazy tree of 1,000,000 nodes (printed); and opening a 10 MB XML document in the XML
// tree up to its painted first screen against the XML document's parse of the same text alone (target: within 1.5x),
// on the process's CPU clock since the tree's open uses worker threads.
#include "Alternate.h"
#include "Components/Controls/Qt/BaseControl/VAQControlsStart.h"
#include "Components/Controls/Qt/VAQTree/VTFilterableStringTree.h"
#include "Components/Controls/Qt/VAQTree/XMLTree.h"
#include "Platform/Threads.h"
#include "Platform/XmlDocument.h"
#include "Shared/Services/VAQProgramFacts.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace Vaqtree_ns;

constexpr int kNodes = 50000;
constexpr int kColumns = 3;

void BM_FilterFiftyThousandNodes(benchmark::State& State) {
    // Every 50th row holds "ab" in one of its columns.
    std::vector<UnicodeString> Texts;
    Texts.reserve(kNodes * kColumns);
    for (int I = 0; I < kNodes; ++I)
        for (int Column = 0; Column < kColumns; ++Column) {
            std::string Text = "Row " + std::to_string(I) + (Column == 0 ? " name" : Column == 1 ? " kind" : " place");
            if (I % 50 == 0 && Column == I % kColumns)
                Text += " tab";
            Texts.push_back(UnicodeString::FromUtf8(Text));
        }
    TVTFilterableStringTree Tree(nullptr, sizeof(int32_t));
    Tree.SetColumns({{u"Name", 100}, {u"Kind", 100}, {u"Place", 100}});
    Tree.Nodes().OnGetText = [&Texts](TVTNode* Node, int32_t Column, TVTTextType, UnicodeString& Text) {
        Text = Texts[Node->Index() * kColumns + static_cast<uint32_t>(Column)];
    };
    Tree.Nodes().SetChildCount(Tree.Nodes().Root(), kNodes);
    for (TVTNode* Node = Tree.Nodes().GetFirst(); Node != nullptr; Node = Tree.Nodes().GetNext(Node))
        Tree.Nodes().InitNode(Node);
    Tree.resize(400, 600);
    Tree.show();
    QApplication::processEvents();
    Tree.SetFilterStartDelay(0xFFFFFFFF);
    Tree.SetTextFilter(u"ab");
    size_t Found = 0;
    BenchAlternate::Run(
        State, "filter 50,000 nodes / upper-case and search loop", [&] { Tree.ApplyTextFilter(false); },
        [&] {
            Found = 0;
            const UnicodeString Wanted = u"AB";
            for (const UnicodeString& Text : Texts)
                Found += Text.UpperCase().find(Wanted) != UnicodeString::npos ? 1 : 0;
            benchmark::DoNotOptimize(Found);
        });
    size_t Shown = 0;
    for (TVTNode* Node = Tree.Nodes().GetFirst(); Node != nullptr; Node = Tree.Nodes().GetNext(Node))
        Shown += Tree.Nodes().IsShown(Node) ? 1 : 0;
    State.counters["shown"] = static_cast<double>(Shown);
    if (Shown != Found || Shown == 0)
        State.SkipWithError("the filter kept other nodes than the loop found");
}
BENCHMARK(BM_FilterFiftyThousandNodes)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);

// From setting 1,000,000 lazy nodes to the painted first screen.
void BM_FirstScreenOfAMillionNodes(benchmark::State& State) {
    double Total = 0;
    for (auto _ : State) {
        const auto Start = std::chrono::steady_clock::now();
        {
            TVTFilterableStringTree Tree(nullptr, 16);
            Tree.Nodes().OnGetText = [](TVTNode* Node, int32_t, TVTTextType, UnicodeString& Text) {
                Text = UnicodeString::FromUtf8("Node " + std::to_string(Node->Index()));
            };
            Tree.Nodes().SetChildCount(Tree.Nodes().Root(), 1000000);
            Tree.resize(400, 600);
            Tree.show();
            QApplication::processEvents();
            Tree.viewport()->grab();
            const double Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
            State.SetIterationTime(Seconds);
            Total += Seconds;
        }
    }
    std::printf("First screen of a lazy tree of 1,000,000 nodes: %.1f ms\n",
                Total / static_cast<double>(State.iterations()) * 1000);
}
BENCHMARK(BM_FirstScreenOfAMillionNodes)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

// A 10 MB document: 20,000 elements of a few attributes, texts and children each, under one document element.
UnicodeString TenMegabytesOfXml() {
    std::string Text = "<?xml version=\"1.0\"?>\n<project name=\"bench\">\n";
    for (int I = 0; Text.size() < 10u * 1024 * 1024; ++I) {
        const std::string N = std::to_string(I);
        Text += "  <channel id=\"" + N + "\" kind=\"strip\" label=\"Channel " + N + "\">\n    <!-- channel " + N +
                " -->\n    <gain unit=\"dB\">-" + std::to_string(I % 90) + "</gain>\n    <route from=\"in" + N +
                "\" to=\"bus" + std::to_string(I % 16) +
                "\"/>\n    <note>Some text that describes the channel at length, " + N +
                ", so that the element is about as large as a real one.</note>\n    <eq><band f=\"100\"/><band "
                "f=\"1000\"/><band f=\"10000\"/></eq>\n  </channel>\n";
    }
    Text += "</project>\n";
    return UnicodeString::FromUtf8(Text);
}

// Opening the document in the tree (parse, top rows, painted first screen) against the document's parse alone.
void BM_OpenTenMegabyteXmlDocument(benchmark::State& State) {
    const UnicodeString Text = TenMegabytesOfXml();
    TXMLTree Tree;
    Tree.SetColumns({{u"Tree", 300}, {u"Value", 300}});
    Tree.SetValueColumn(1);
    Tree.resize(600, 600);
    Tree.show();
    QApplication::processEvents();
    size_t Rows = 0;
    // The tree parses on worker threads: both sides are timed on the process's CPU clock, so that the ratio holds
    // what the open costs on every thread it uses.
    BenchAlternate::RunOn(
        &BenchAlternate::ProcessSeconds, State, "open 10 MB XML in the tree, first screen / TXmlDocument parse",
        Text.size() * 2,
        [&] {
            Tree.SetXml(Text);
            QApplication::processEvents();
            Tree.viewport()->grab();
            Rows = Tree.Nodes().ChildCount(Tree.Nodes().Root());
        },
        [&] {
            Platform::TXmlDocument Doc;
            if (!Doc.LoadXml(Text))
                State.SkipWithError("the document does not parse");
        },
        [&] { Tree.Clear(); });
    State.counters["top rows"] = static_cast<double>(Rows);
}
BENCHMARK(BM_OpenTenMegabyteXmlDocument)->Iterations(15)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    Platform::SetMainThread();
    Vaqinfo_ns::TVAQInfoSettings settings;
    settings.filter = 0;
    Vaqinfo_ns::InfoFormatter().Start(settings);
    QApplication app(argc, argv);
    Basecontrol::StartWindowLayer(Vaqapp::ProgramFacts().ProcessorCount());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    BenchAlternate::PrintRatios("String trees, measured over baseline");
    Basecontrol::StopWindowLayer();
    Vaqinfo_ns::InfoFormatter().Stop();
    return 0;
}
