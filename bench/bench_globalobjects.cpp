// Naming a full list of 200 global logics, against setting the same 200 labels through the property manager alone;
// the free-subscriber search over 30 resources with 250 subscribers, against reading the same ids through the same
// objects into one vector and searching it. Each ratio is printed with its ratio to a plain loop over a ready vector.
#include "Platform/Format.h"
#include "ProjectClasses.h"
#include "VAQPXData/Base/PXObjectVec.h"
#include "VAQPXData/Global/GlobalLogic.h"
#include "VAQPXData/Global/GlobalResource.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/ModelPorts.h"
#include "VAQPXData/Project/PXProject.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

class TRangeTable : public Pxd_ns::IConstantsTable {
public:
    int32_t Lookup(std::u16string_view Key, Pxd_ns::IPXObject*) override {
        return Key == u"AUTOMATION_GLOBALLOGIC_RANGE" ? 200 : 0;
    }
};

template <class F>
double Seconds(F&& Body) {
    const auto T0 = Clock::now();
    Body();
    return std::chrono::duration<double>(Clock::now() - T0).count();
}

std::vector<Pxd_ns::TPXObject*> LogicsOf(Pxd_ns::TGlobalData& Node) {
    std::vector<Pxd_ns::TPXObject*> Logics;
    for (uint32_t Index = 0; Index < Node.GetGlobalLogics()->Size(); ++Index)
        Logics.push_back(dynamic_cast<Pxd_ns::TPXObject*>(Node.GetGlobalLogics()->GetByIndex(Index)));
    return Logics;
}

void ClearLabels(const std::vector<Pxd_ns::TPXObject*>& Logics) {
    for (Pxd_ns::TPXObject* Logic : Logics)
        Logic->GetOwnLabel().SetText(UnicodeString());
}

void BM_NameGlobalLogics(benchmark::State& State) {
    BenchProject::RegisterClasses();
    TRangeTable Table;
    Pxd_ns::SetConstantsTable(&Table);
    {
        Pxd_ns::TPXProject Root(nullptr, 2, nullptr);
        Pxd_ns::TGlobalData& Node = *Root.GetGlobalDataObject();
        const std::vector<Pxd_ns::TPXObject*> Logics = LogicsOf(Node);
        if (Logics.size() != 200)
            throw std::runtime_error("the project has no full list of global logics");
        std::vector<UnicodeString> Texts;
        for (uint32_t Number = 1; Number <= 200; ++Number)
            Texts.push_back(Platform::Format(u"%s %d", UnicodeString(), static_cast<int32_t>(Number)));
        double Named = 0, Set = 0, Plain = 0;
        std::vector<UnicodeString> Ready(200);
        for (auto _ : State) {
            ClearLabels(Logics);
            Named += Seconds([&] { Node.NameGlobalLogics(); });
            ClearLabels(Logics);
            Set += Seconds([&] {
                for (size_t Index = 0; Index < Logics.size(); ++Index)
                    Logics[Index]->SetPropValue(u"Label", Texts[Index]);
            });
            Plain += Seconds([&] {
                for (size_t Index = 0; Index < Ready.size(); ++Index)
                    Ready[Index] = Texts[Index];
                benchmark::DoNotOptimize(Ready.data());
            });
        }
        State.counters["named_per_set"] = Named / Set;
        State.counters["set_per_plain"] = Set / Plain;
        std::printf("NameGlobalLogics / property labels: %.2f; property labels / plain loop: %.2f\n", Named / Set,
                    Set / Plain);
    }
    Pxd_ns::SetConstantsTable(nullptr);
}
BENCHMARK(BM_NameGlobalLogics)->Iterations(200);

void BM_FindFreeSubscriberID(benchmark::State& State) {
    BenchProject::RegisterClasses();
    Pxd_ns::TPXProject Root(nullptr, 2, nullptr);
    Pxd_ns::TGlobalData& Node = *Root.GetGlobalDataObject();
    std::vector<Pxd_ns::TGlobalResource*> Resources;
    for (int Count = 0; Count < 30; ++Count)
        Resources.push_back(
            dynamic_cast<Pxd_ns::TGlobalResource*>(Node.GetGlobalResources()->Add(Bo_ns::InvalidIndex)));
    uint32_t Next = 1;
    for (int Count = 0; Count < 250; ++Count)
        Resources[Count % 30]->GetSubscriberList().Add(Bo_ns::InvalidIndex)->SetID(Next++, 0);
    std::vector<uint32_t> Ready;
    for (Pxd_ns::TGlobalResource* Resource : Resources)
        for (uint32_t Index = 0; Index < Resource->GetSubscriberList().Size(); ++Index)
            Ready.push_back(Resource->GetSubscriberList().GetByIndex(Index)->GetID());
    // The search of the baseline: the lowest id of the range that no subscriber uses.
    const auto Search = [](std::vector<uint32_t>& IDs) {
        std::sort(IDs.begin(), IDs.end());
        for (uint64_t Candidate = 1; Candidate <= 250; ++Candidate)
            if (!std::binary_search(IDs.begin(), IDs.end(), static_cast<uint32_t>(Candidate)))
                return static_cast<uint32_t>(Candidate);
        return 0xFFFFFFFFu;
    };
    double Found = 0, Read = 0, Plain = 0;
    for (auto _ : State) {
        Found += Seconds([&] { benchmark::DoNotOptimize(Node.FindFreeSubscriberID(1, 250)); });
        Read += Seconds([&] {
            std::vector<uint32_t> IDs;
            for (Pxd_ns::TGlobalResource* Resource : Resources)
                for (uint32_t Index = 0; Index < Resource->GetSubscriberList().Size(); ++Index)
                    IDs.push_back(Resource->GetSubscriberList().GetByIndex(Index)->GetID());
            benchmark::DoNotOptimize(Search(IDs));
        });
        Plain += Seconds([&] {
            std::vector<uint32_t> IDs = Ready;
            benchmark::DoNotOptimize(Search(IDs));
        });
    }
    State.counters["search_per_read"] = Found / Read;
    State.counters["read_per_plain"] = Read / Plain;
    std::printf("FindFreeSubscriberID / read and search: %.2f; read and search / plain loop: %.2f\n", Found / Read,
                Read / Plain);
}
BENCHMARK(BM_FindFreeSubscriberID)->Iterations(2000);

} // namespace

BENCHMARK_MAIN();
