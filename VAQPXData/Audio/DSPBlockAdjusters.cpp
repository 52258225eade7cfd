// The resource adjusters of the process blocks: the corrections of automix, delay, output-function, sum, talkback and
// line blocks, computed in 64 bits and limited to the int32 range of the accounts.
#include "VAQPXData/Audio/DSPProcessBlock.h"

#include <algorithm>

namespace Pxd_ns {

using Dspfunctions_ns::TDSPResource;

namespace {

int32_t ClampToAccount(int64_t Value) noexcept {
    return static_cast<int32_t>(std::clamp<int64_t>(Value, INT32_MIN, INT32_MAX));
}

} // namespace

void TDSPProcessBlock::AdjustAutomix(TDSPResource& Total, const TDSPResource& Own, const TDSPResource&) {
    const int64_t M = GetMFact();
    Total.SetTicks(ClampToAccount(Own.GetTicks() + 4 * M));
    Total.SetMemData(ClampToAccount(Own.GetMemData() + 3 * M));
    Total.SetMemCode(ClampToAccount(2 * M));
}

void TDSPProcessBlock::AdjustDelay2(TDSPResource& Total, const TDSPResource&, const TDSPResource&) {
    if (GetSizeA() == 0x1200)
        Total.SetMemPlugIn(9600002);
}

void TDSPProcessBlock::AdjustOFBlock21(TDSPResource& Total, const TDSPResource&, const TDSPResource&) {
    const int64_t N = GetSubProcCount();
    Total.SetMemData(ClampToAccount(2 * N));
    Total.SetTicks(ClampToAccount((N / 2) * 4 + 11));
}

void TDSPProcessBlock::AdjustSOFBlock(TDSPResource& Total, const TDSPResource& Own, const TDSPResource&) {
    const int64_t N = GetSubProcCount();
    const int64_t M = GetMFact();
    Total.SetMemCode(ClampToAccount(N * M * Own.GetMemCode()));
    const double Extra = static_cast<double>(M + 7) * (static_cast<double>(N) * 0.5);
    Total.SetTicks(ClampToAccount(Own.GetTicks() + static_cast<int64_t>(std::min(Extra, double{INT32_MAX}))));
    Total.SetChIn(ClampToAccount(N * M));
}

int32_t TDSPProcessBlock::CountLinesOfTypes(int32_t TypeA, int32_t TypeB) {
    TDSPFunctionIDSet Types{static_cast<uint16_t>(TypeA)};
    if (TypeB != 0)
        Types.insert(static_cast<uint16_t>(TypeB));
    return CountTypesInSet(Types);
}

void TDSPProcessBlock::ApplyBlock(TDSPResource& Total, const TDSPResource& Own, const TDSPResource& Children,
                                  int32_t Lines, int64_t CodeExtra) {
    const int64_t M = GetMFact();
    const int64_t A = GetSizeA();
    const int64_t B = GetSizeB();
    const int64_t L = Lines;
    Total.SetTicks(ClampToAccount(int64_t{Own.GetTicks()} + Children.GetTicks()));
    Total.SetMemData(ClampToAccount(int64_t{Own.GetMemData()} + Children.GetMemData() + L * M + 6 * M));
    Total.SetMemCode(ClampToAccount(B * A + int64_t{Children.GetChOut()} * (M + 4) + CodeExtra));
    Total.SetChIn(ClampToAccount(int64_t{Own.GetChIn()} * M + 6 * B + 2 * L + 8));
    Total.SetChOut(ClampToAccount(int64_t{Children.GetChOut() / 2} * Own.GetChOut()));
}

void TDSPProcessBlock::AdjustBlock(TDSPResource& Total, const TDSPResource& Own, const TDSPResource& Children) {
    ApplyBlock(Total, Own, Children, CountLinesOfTypes(0x1215, 0x1210), 0);
}

void TDSPProcessBlock::AdjustBlock21(TDSPResource& Total, const TDSPResource& Own, const TDSPResource& Children) {
    const int32_t Lines =
        GetProcessTypeID() == 0x1316 ? CountLinesOfTypes(0x1317, 0) : CountLinesOfTypes(0x1315, 0x1310);
    ApplyBlock(Total, Own, Children, Lines, 114);
}

// The first matching case in order: B = 0, then a single pair, then the general form.
void TDSPProcessBlock::ApplyLine(TDSPResource& Total, const TDSPResource& Own, int32_t Base, int32_t PairBase,
                                 int32_t Mixed) {
    const int64_t M = GetMFact();
    const int64_t P = GetPairCount();
    const int64_t B = GetSizeB();
    int64_t Ticks = 0;
    if (B == 0)
        Ticks = Own.GetTicks() + (M + Base) * P;
    else if (P == 1)
        Ticks = Own.GetTicks() + M + PairBase;
    else
        Ticks = Own.GetTicks() + (M + B + Mixed) * P;
    Total.SetTicks(ClampToAccount(Ticks));
    Total.SetChIn(ClampToAccount(int64_t{Own.GetChIn()} * M));
    Total.SetChOut(ClampToAccount(int64_t{Own.GetChOut()} * P));
}

void TDSPProcessBlock::AdjustLine(TDSPResource& Total, const TDSPResource& Own, const TDSPResource&) {
    ApplyLine(Total, Own, 21, 22, 21);
}

void TDSPProcessBlock::AdjustLine21(TDSPResource& Total, const TDSPResource& Own, const TDSPResource&) {
    ApplyLine(Total, Own, 36, 37, 61);
}

} // namespace Pxd_ns
