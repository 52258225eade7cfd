// The routing and logic-state records: stream forms, payload fills, logic look-up and texts.
#include "VAQCSLib/BCStates.h"

#include "VAQCSLib/CANBlock.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <algorithm>

namespace Vaqcslib_ns {

// ---- TBCCrosspoint

// The default pass would only zero the two addresses, which their initialisers already do: a routing datagram makes
// a crosspoint per entry, so the pass is left out.
TBCCrosspoint::TBCCrosspoint(Bo_ns::IBlockObject* Parent) : TBlockObject(Parent, 0, false, 0) {}

TBCCrosspoint::~TBCCrosspoint() = default;

int16_t TBCCrosspoint::DoIOObject(Bo_ns::TBlockFilter* Filter) {
    Filter->DoIO(u"OutputAddr", OutputAddr);
    Filter->DoIO(u"InputAddr", InputAddr);
    return Filter->GetResult();
}

TBCCrosspoints::TBCCrosspoints(Bo_ns::IBlockObject* Parent) : TBOVector(Parent, 0, u"Vector", 0) {}

// ---- TBCRouting

// The default pass would only zero what the initialisers zero (the crosspoint list starts empty); left out, as a
// datagram makes a record each time.
TBCRouting::TBCRouting(Bo_ns::IBlockObject* Parent) : TBlockObject(Parent, 0, false, 0), FCrosspoints(this) {}

TBCRouting::~TBCRouting() = default;

int16_t TBCRouting::DoIOObject(Bo_ns::TBlockFilter* Filter) {
    AttachIOJob(Filter, GetValuesName(), 1, 0, 0, false);
    Filter->DoIO(u"PID", PID);
    Filter->DoIO(u"DID", DID);
    Filter->DoIO(u"CPCount", CPCount);
    if (Filter->GetState() == Bo_ns::bfsReading) {
        FCrosspoints.Clear();
        const uint8_t Announced = CPCount;
        uint8_t Read = 0;
        for (uint8_t i = 0; i < Announced; ++i) {
            uint32_t Out = 0;
            uint32_t In = 0;
            // A block that ends before its crosspoints keeps those read so far.
            const int16_t Before = Filter->GetResult();
            Filter->DoIO(u"OutAddr", Out);
            const int16_t After = Filter->DoIO(u"InAddr", In);
            if (After >= Bo_ns::bfrFirstError || (After >= Bo_ns::bfrMissing && After > Before))
                break;
            TBCCrosspoint* Point = FCrosspoints.AddTyped();
            if (Point == nullptr)
                break;
            Point->OutputAddr = Out;
            Point->InputAddr = In;
            ++Read;
        }
        CPCount = Read;
    } else {
        const uint32_t Count = std::min<uint32_t>(CPCount, FCrosspoints.Size());
        for (uint32_t i = 0; i < Count; ++i) {
            TBCCrosspoint* Point = FCrosspoints[i];
            if (Point == nullptr)
                break;
            Filter->DoIO(u"CP->OutputAddr", Point->OutputAddr);
            Filter->DoIO(u"CP->InputAddr", Point->InputAddr);
        }
    }
    FinishIOJob(Filter);
    return Filter->GetResult();
}

bool TBCRouting::FillFromPayload(const uint8_t* Payload, size_t Size) {
    FCrosspoints.Clear();
    CPCount = 0;
    if (Payload == nullptr || Size < HeaderSize)
        return false;
    PID = ReadBE32(Payload);
    DID = Payload[4];
    const size_t Announced = Payload[5];
    const size_t Present = std::min(Announced, (Size - HeaderSize) / EntrySize);
    for (size_t i = 0; i < Present; ++i) {
        TBCCrosspoint* Point = FCrosspoints.AddTyped();
        if (Point == nullptr)
            break;
        const uint8_t* Entry = Payload + HeaderSize + EntrySize * i;
        Point->OutputAddr = ReadBE32(Entry);
        Point->InputAddr = ReadBE32(Entry + 4);
        ++CPCount;
    }
    return Present == Announced;
}

// ---- TBCLogic

TBCLogic::TBCLogic(Bo_ns::IBlockObject* Parent, int32_t Base)
    : TBlockObject(Parent, 0, false, 0), FStates(this, 0, u"BVVector", 0), FBase(Base) {
    // No default pass: it would only zero what the initialisers zero (the state bytes start empty).
}

TBCLogic::~TBCLogic() = default;

int16_t TBCLogic::DoIOObject(Bo_ns::TBlockFilter* Filter) {
    AttachIOJob(Filter, GetValuesName(), 1, 0, 0, false);
    Filter->DoIO(u"PID", PID);
    Filter->DoIO(u"DID", DID);
    if (Filter->GetState() == Bo_ns::bfsReading) {
        Filter->DoIO(u"Len", Len);
        FStates.Resize(Len, 0);
        for (uint32_t i = 0; i < Len; ++i) {
            uint8_t Byte = 0;
            Filter->DoIO(u"Data", Byte);
            FStates[i] = Byte;
        }
    } else {
        const uint32_t Count = FStates.Size();
        if (Count > MaxStreamedBytes && Filter->GetState() == Bo_ns::bfsWriting)
            VAQLog(0x8003, u"TBCLogic::DoIOObject - %u state bytes, only the first %u written", Count,
                   unsigned(MaxStreamedBytes));
        Len = uint8_t(std::min<uint32_t>(Count, MaxStreamedBytes));
        Filter->DoIO(u"Len", Len);
        for (uint32_t i = 0; i < Len; ++i) {
            uint8_t Byte = FStates[i];
            Filter->DoIO(u"Data", Byte);
        }
    }
    FinishIOJob(Filter);
    return Filter->GetResult();
}

void TBCLogic::FillFromPayload(const uint8_t* Payload, size_t Size) {
    FStates.Clear();
    if (Payload == nullptr || Size < HeaderSize)
        return;
    PID = ReadBE32(Payload);
    DID = Payload[4];
    FStates.Resize(uint32_t(Size - HeaderSize), 0);
    std::copy(Payload + HeaderSize, Payload + Size, FStates.Begin());
}

bool TBCLogic::GetLogicState(uint32_t LogicID, bool& State) {
    if ((LogicID >> 24) != DID)
        return false;
    uint32_t Index = (LogicID & 0xFFFFu) - uint32_t(FBase);
    if (FBase == 0)
        Index -= 4;
    if (Index / 8 >= FStates.Size())
        return false;
    State = ((FStates[Index / 8] >> (Index % 8)) & 1) != 0;
    return true;
}

UnicodeString TBCLogic::GetText(int32_t Count) {
    UnicodeString Text = FBase > 0 ? u"LX1" : u"LX0";
    const uint32_t Size = FStates.Size();
    const uint32_t Shown = Count < 0 ? Size : std::min<uint32_t>(uint32_t(Count), Size);
    for (uint32_t i = 0; i < Shown; ++i) {
        Text.push_back(u' ');
        AppendHexByte(Text, FStates[i]);
    }
    return Text;
}

} // namespace Vaqcslib_ns
