// The talkback-matrix printout: the project's talkback matrix as one landscape grid, members labelling the rows and
// columns, each cell showing whether its row member may talk to its column member, with priority and list marks.
#include "Plexor/Printout/DevicePrintouts.h"

#include "Plexor/Printout/Printout.h"
#include "VAQData/Containers/BOVector.h"
#include "VAQData/Core/VAQEditObject.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Intf/GlobalIntf.h"
#include "VAQPXData/Intf/PXProjectManagerIntf.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Plexor_ns {

namespace {

// The grid in units: its left edge, its top edge and the right margin, a row's height, the font height and the
// inset of a cell's texts.
constexpr double GridLeft = 50;
constexpr double GridTop = 200;
constexpr double GridRight = 50;
constexpr double RowHeight = 30;
constexpr double FontHeight = 14;
constexpr double Inset = 2;
// Every fifth line is thick.
constexpr int32_t ThickLine = 3;

int32_t Pixel(double Value) {
    return static_cast<int32_t>(std::clamp(std::trunc(Value), -2147483648.0, 2147483647.0));
}

Pxd_ns::ITalkbackSystem* TalkbackSystem(Pxd_ns::IPXProject* Project) {
    Pxd_ns::IPXObject* Global = Project != nullptr ? Project->GetGlobalData() : nullptr;
    auto* Data = Global != nullptr ? dynamic_cast<Pxd_ns::IGlobalData*>(Global) : nullptr;
    return Data != nullptr ? Data->GetTalkbackSystem() : nullptr;
}

} // namespace

void PrintTalkbackMatrix(TPrintout& Job) {
    Pxd_ns::ITalkbackSystem* System = TalkbackSystem(Job.Project());
    Pxd_ns::ITalkbackMatrix* Matrix = System != nullptr ? System->GetMatrix() : nullptr;
    Bo_ns::IBOBaseVector* MemberVector = Matrix != nullptr ? Matrix->GetMembers() : nullptr;
    if (MemberVector == nullptr || MemberVector->Size() == 0)
        return;
    std::vector<UnicodeString> Members;
    for (uint32_t Index = 0, Count = MemberVector->Size(); Index < Count; ++Index) {
        auto* Member = dynamic_cast<Bo_ns::IVAQEditObject*>(MemberVector->GetByIndex(Index));
        Members.push_back(Member != nullptr ? Member->GetLabel() : UnicodeString());
    }
    const auto M = static_cast<uint32_t>(Members.size());
    const uint32_t N = System->GetMaxTalkbackSize();

    Job.BeginDoc(true, u"Talkback Matrix");
    Job.PrintPageFrame(u"Talkback Matrix");
    Vaqprint_ns::IVAQPrintCanvas& Canvas = Job.Canvas();
    const double S = Job.PrintScale();
    const double W = Job.Printer().PageWidth();
    const double H = Job.Printer().PageHeight();
    const double CW = (W - (GridLeft + GridRight) * S) / (double(N) + 1);
    const double RH = RowHeight * S;
    const double Left = GridLeft * S;
    const double Top = GridTop * S;
    const double Bottom = Top + (double(N) + 1) * RH;
    const double LineHeight = Pixel(FontHeight * S);
    Vaqprint_ns::TPrintFont Regular = Canvas.Font();
    Regular.Height = Pixel(FontHeight * S);
    Regular.Bold = false;
    Vaqprint_ns::TPrintFont Bold = Regular;
    Bold.Bold = true;
    Canvas.SetFont(Regular);
    Canvas.SetBrush(Platform::clWhite, true);

    for (uint32_t Row = 0; Row <= N; ++Row) {
        const double Y = Top + Row * RH;
        // A grid that runs off the page draws nothing more below it.
        if (Y > H)
            break;
        if (Row >= 1 && Row <= M)
            Canvas.TextOut(Pixel(Left + Inset * S), Pixel(Y + Inset * S), Members[Row - 1]);
        Canvas.SetPen(Platform::clBlack, Row % 5 == 0 ? ThickLine : 1);
        Canvas.MoveTo(Pixel(Left), Pixel(Y));
        Canvas.LineTo(Pixel(W - GridRight * S), Pixel(Y));
        for (uint32_t Column = 0; Column <= N; ++Column) {
            const double X = Left + Column * CW;
            if (Row == 0 && Column >= 1 && Column <= M)
                Canvas.TextOut(Pixel(X + Inset * S), Pixel((GridTop + Inset) * S), Members[Column - 1]);
            if (Row >= 1 && Row <= M && Column >= 1 && Column <= M) {
                const uint8_t Entry = Matrix->GetEntry(Row - 1, Column - 1);
                if ((Entry & 0x3F) == 0)
                    continue;
                Canvas.SetFont(Bold);
                Canvas.TextOut(Pixel(X + Inset * S), Pixel(Y + Inset * S),
                               (Entry & 0x3F) == 1 ? u"ALLOW (!)" : u"ALLOW");
                Canvas.SetFont(Regular);
                if ((Entry & 0x80) != 0)
                    Canvas.TextOut(Pixel(X + Inset * S), Pixel(Y + Inset * S + LineHeight), u"PRIO");
                if ((Entry & 0x40) == 0)
                    Canvas.TextOut(Pixel(X + Inset * S + CW / 2), Pixel(Y + Inset * S + LineHeight), u"LIST");
            }
            // Every vertical line spans the whole grid: row 0 draws them all.
            if (Row == 0) {
                Canvas.SetPen(Platform::clBlack, Column % 5 == 0 ? ThickLine : 1);
                Canvas.MoveTo(Pixel(X), Pixel(Top));
                Canvas.LineTo(Pixel(X), Pixel(Bottom));
                Canvas.SetPen(Platform::clBlack, Row % 5 == 0 ? ThickLine : 1);
            }
        }
    }
    Job.EndDoc();
}

} // namespace Plexor_ns
