// Tests of the direct byte paths the binary filters use on a memory stream: they must behave as the stream's own Read
// and Write.
#include "VAQData/Core/VAQMemoryStream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

// This file's own names, apart from those of the other test files built with it.
namespace binaryfilterstreamtests {

using namespace Bo_ns;

namespace {

struct TStep {
    enum { Seek, Write, Read } Kind;
    int64_t Value; // the position, or the byte count
};

// The state after each step: position, size and the bytes read or the whole content.
std::vector<std::string> Replay(const std::vector<TStep>& Steps, bool Direct) {
    TVAQMemoryStream Stream(16);
    std::vector<std::string> States;
    uint8_t Next = 1;
    for (const TStep& Step : Steps) {
        std::string State;
        if (Step.Kind == TStep::Seek) {
            Stream.Seek(Step.Value, Platform::soBeginning);
        } else if (Step.Kind == TStep::Write) {
            std::vector<uint8_t> Bytes(static_cast<size_t>(Step.Value));
            for (uint8_t& B : Bytes)
                B = Next++;
            if (Direct)
                Stream.WriteDirect(Bytes.data(), Step.Value);
            else
                Stream.WriteBuffer(Bytes.data(), Step.Value);
        } else {
            std::vector<uint8_t> Bytes(static_cast<size_t>(Step.Value), 0xEE);
            const int64_t Got =
                Direct ? Stream.ReadDirect(Bytes.data(), Step.Value) : Stream.Read(Bytes.data(), Step.Value);
            State = "got " + std::to_string(Got) + ":" + std::string(Bytes.begin(), Bytes.end());
        }
        const auto* Memory = static_cast<const char*>(Stream.Memory());
        State += " pos " + std::to_string(Stream.GetPosition()) + " size " + std::to_string(Stream.Size()) + ":" +
                 std::string(Memory, Memory + Stream.Size());
        States.push_back(State);
    }
    return States;
}

} // namespace

TEST(BinaryFilterStream, DirectReadsAndWritesMatchTheStreamsOwn) {
    const std::vector<std::vector<TStep>> Cases = {
        // Writes within and across the capacity, then reads inside, up to and beyond the end.
        {{TStep::Write, 10},
         {TStep::Write, 6},
         {TStep::Write, 1},
         {TStep::Seek, 3},
         {TStep::Read, 4},
         {TStep::Read, 20},
         {TStep::Read, 1}},
        // A write beyond the end fills the gap with zeros; an overwrite inside keeps the size.
        {{TStep::Write, 4},
         {TStep::Seek, 20},
         {TStep::Write, 2},
         {TStep::Seek, 1},
         {TStep::Write, 2},
         {TStep::Seek, 0},
         {TStep::Read, 22}},
        // Reads from an empty stream and from a position beyond the end.
        {{TStep::Read, 3}, {TStep::Seek, 40}, {TStep::Read, 1}, {TStep::Write, 0}, {TStep::Read, 0}},
    };
    for (size_t I = 0; I < Cases.size(); ++I) {
        SCOPED_TRACE(I);
        EXPECT_EQ(Replay(Cases[I], true), Replay(Cases[I], false));
    }
}

} // namespace binaryfilterstreamtests
