// A generic block tree to read beside a tree of records: as many leaves as the records, each leaf's text as long as
// it takes for the tree's image to hold as many bytes as the records' image, so that a baseline reads the same bytes
// into the same number of objects.
#pragma once

#include "Platform/Streams.h"
#include "TestSupport/BlockTree.h"

#include <algorithm>
#include <cstdint>
#include <memory>

namespace BenchGeneric {

// Write turns a leaf vector into its image (a std::unique_ptr<Platform::TMemoryStream>), written as the measured
// records are. The texts are not longer than MaxText: the image's size is printed beside the figures.
template <class W>
std::unique_ptr<Platform::TMemoryStream> MatchingImage(size_t Objects, int64_t Bytes, W&& Write, size_t MaxText = 100) {
    auto Make = [&](size_t Length) {
        vaqtest::TLeafVector Tree(nullptr, 1);
        for (size_t I = 0; I < Objects; ++I) {
            auto* Leaf = Tree.AddTyped();
            Leaf->Number = static_cast<uint32_t>(I);
            Leaf->Text.SetText(UnicodeString(Length, u'g'));
        }
        return Write(Tree);
    };
    const size_t Count = std::max<size_t>(1, Objects);
    const int64_t Empty = Make(0)->Size();
    const int64_t PerChar = std::max<int64_t>(1, (Make(1)->Size() - Empty) / static_cast<int64_t>(Count));
    const size_t Wanted = Bytes > Empty ? static_cast<size_t>((Bytes - Empty) / PerChar) / Count : 0;
    return Make(std::min(Wanted, MaxText));
}

} // namespace BenchGeneric
