// The key-labels printout: the keys of the device's key carriers, ordered by key type, as outlined faces of their
// real size with their labels, in rows on portrait pages under a title line.
#include "Plexor/Printout/DevicePrintouts.h"

#include "Components/VAQPXControls/Core/VAQTFTGui/KeyDrawInfo.h"
#include "HWDB/Core/HWDBQueriesIntf.h"
#include "Plexor/Printout/Printout.h"
#include "Plexor/Printout/UnitIOLists.h"
#include "VAQData/Core/VAQEditObject.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/IOIntf.h"
#include "VAQPXData/Intf/KeyIntf.h"
#include "VAQPXData/Intf/ModelPorts.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace Plexor_ns {

namespace {

// The layout in units: where rows start, the first row of a page, the title line, the right and bottom limits.
constexpr double RowLeft = 100;
constexpr double FirstRowTop = 200;
constexpr int32_t TitleTop = 30;
constexpr double RightLimit = 150;
constexpr double BottomLimit = 500;

TPrintKeyLabelDrawer& LabelDrawer() {
    static TPrintKeyLabelDrawer Drawer;
    return Drawer;
}

struct TKeyEntry {
    Pxd_ns::IKey* Key;
    int32_t Type;
};

Bo_ns::TObjectsList KeyTermList(const char16_t* Name) {
    Bo_ns::TObjectsList List;
    Pxd_ns::GetHWDBQueries().KeyTerms(Name, &List);
    return List;
}

// The keys of the device's printable units in carrier order, then stably ordered by key type.
std::vector<TKeyEntry> CollectKeys(Pxd_ns::IBaseDevice* Device) {
    std::vector<TKeyEntry> Keys;
    if (Device == nullptr)
        return Keys;
    const Bo_ns::TObjectsList LeftOut = KeyTermList(u"PRINT_KEYLABEL_MODES_BL");
    for (uint32_t Index = 0, Count = Device->GetIOUnitCount(); Index < Count; ++Index) {
        Pxd_ns::IIOUnit* Unit = Device->GetIOUnitAt(Index);
        if (Unit == nullptr || LeftOut.HasID(PrintPartType(Unit)))
            continue;
        const uint32_t ID = Unit->GetUnitBlockID() & 0xFFFF;
        if (ID >= 0xFF00)
            continue;
        const int32_t Kind = Unit->GetUnitKind();
        if (Kind != 1 && Kind != 2)
            continue;
        Pxd_ns::IKeyCarrier* Carrier = Unit->GetUnitKeyCarrier();
        if (Carrier == nullptr)
            continue;
        for (uint32_t Position = 0, Keys0 = Carrier->GetKeyCount(); Position < Keys0; ++Position)
            if (Pxd_ns::IKey* Key = Carrier->GetKeyByIndex(Position))
                Keys.push_back({Key, static_cast<int32_t>(Key->GetKeyType())});
    }
    std::stable_sort(Keys.begin(), Keys.end(), [](const TKeyEntry& A, const TKeyEntry& B) { return A.Type < B.Type; });
    return Keys;
}

// Lays the faces out: the walk keeps its position in units and draws at trunc(units × scale).
class TKeyLabelWalk {
public:
    TKeyLabelWalk(TPrintout& Job, UnicodeString Title) : FJob(Job), FTitle(std::move(Title)) {}

    void Draw(const std::vector<TKeyEntry>& Keys) {
        const Bo_ns::TObjectsList Blacklist = KeyTermList(u"PRINT_KEYTYPE_BLACKLIST");
        Bo_ns::IBlockObject* PreviousType = nullptr;
        // The type record whose shape Info holds: the keys come ordered by type, so most keys share it.
        Bo_ns::IBlockObject* ShapeOf = nullptr;
        bool First = true;
        Pxd_ns::TKeyDrawInfo Info;
        for (const TKeyEntry& Entry : Keys) {
            if (Blacklist.HasID(static_cast<uint32_t>(Entry.Type)))
                continue;
            Bo_ns::IBlockObject* Type = Entry.Key->GetKeyTypeRecord();
            const bool NewType = !First && Type != nullptr && Type != PreviousType;
            // A key without a hardware part keeps the previous size.
            if (Type == nullptr || Type != ShapeOf) {
                Pxd_ns::ReadKeyTypeShape(Entry.Key, Info);
                ShapeOf = Type;
            }
            if (First)
                Open();
            else if (NewType || (FX > RowLeft && (FX + Info.Width) * Scale() > PageWidth() - RightLimit * Scale()))
                NextRow();
            DrawFace(Entry.Key, Info);
            if (Type != nullptr)
                PreviousType = Type;
            First = false;
        }
        if (!First)
            FJob.EndDoc();
    }

private:
    double Scale() const { return FJob.PrintScale(); }
    double PageWidth() { return FJob.Printer().PageWidth(); }
    double PageHeight() { return FJob.Printer().PageHeight(); }
    static int32_t Pixel(double Value) {
        const double Truncated = std::trunc(Value);
        return static_cast<int32_t>(std::clamp(Truncated, -2147483648.0, 2147483647.0));
    }

    void Open() {
        FJob.BeginDoc(false, FTitle);
        FJob.Canvas().SetPen(Platform::clBlack, 1);
        FJob.Canvas().SetBrush(Platform::clWhite, true);
        TitleLine();
    }

    void TitleLine() {
        Platform::TPoint Position{static_cast<int32_t>(RowLeft), TitleTop};
        FJob.PrintTitleLine(Position);
        FX = RowLeft;
        FY = FirstRowTop;
        FRowHeight = 0;
    }

    void NextRow() {
        FX = RowLeft;
        FY += FRowHeight;
        FRowHeight = 0;
        if (FY * Scale() > PageHeight() - BottomLimit * Scale()) {
            FJob.Printer().NewPage();
            TitleLine();
        }
    }

    void DrawFace(Pxd_ns::IKey* Key, Pxd_ns::TKeyDrawInfo& Info) {
        const double Width = std::max(0.0, static_cast<double>(Info.Width));
        const double Height = std::max(0.0, static_cast<double>(Info.Height));
        FRowHeight = std::max(FRowHeight, std::trunc(Height));
        const float Left = static_cast<float>(Pixel(FX * Scale()));
        const float Top = static_cast<float>(Pixel(FY * Scale()));
        const auto FaceWidth = static_cast<float>(Width * Scale());
        const auto FaceHeight = static_cast<float>(Height * Scale());
        Pxd_ns::IPXObject* Object = Key->AsPXObject();
        Pxd_ns::ReadKeyLabel(Object != nullptr ? Object->AsPropertyManager() : nullptr, Info.Text);
        Pxd_ns::ReadKeyFontOptions(Object, Info, u"FontOptions");
        FJob.Canvas().SetPen(Platform::clBlack, 1);
        FJob.Canvas().FrameRectF(Left, Top, Left + FaceWidth, Top + FaceHeight);
        const TPrintKeyLabel Label{Left, Top, FaceWidth, FaceHeight, &Info, FJob.PrinterDpi(), 1.0f, 0x2F};
        // The hand-off is named with what it draws: the points, then one line per label line.
        FName.assign(u"DrawLabel ");
        AppendNumber(FName, Info.FontSize);
        for (uint32_t Line = 0; Line < Info.Text.Count(); ++Line) {
            FName += u'\n';
            FName += Info.Text.Line(Line);
        }
        FJob.Canvas().HandOff(FName, [&Label](void* Painter) {
            if (LabelDrawer() && Painter != nullptr)
                LabelDrawer()(Painter, Label);
        });
        FX += Width;
    }

    static void AppendNumber(std::u16string& Text, uint32_t Value) {
        char16_t Digits[10];
        int Count = 0;
        do {
            Digits[Count++] = static_cast<char16_t>(u'0' + Value % 10);
            Value /= 10;
        } while (Value != 0);
        while (Count > 0)
            Text += Digits[--Count];
    }

    TPrintout& FJob;
    UnicodeString FTitle;
    // The hand-off's name, its buffer kept from face to face.
    std::u16string FName;
    double FX = RowLeft;
    double FY = FirstRowTop;
    double FRowHeight = 0;
};

} // namespace

void SetPrintKeyLabelDrawer(TPrintKeyLabelDrawer Drawer) {
    LabelDrawer() = std::move(Drawer);
}

void PrintKeyLabels(TPrintout& Job) {
    Pxd_ns::IBaseDevice* Device = Job.Device();
    const std::vector<TKeyEntry> Keys = CollectKeys(Device);
    if (Keys.empty())
        return;
    auto* Object = dynamic_cast<Bo_ns::IVAQEditObject*>(Device);
    TKeyLabelWalk(Job, Object != nullptr ? Object->GetLabel() : UnicodeString()).Draw(Keys);
}

} // namespace Plexor_ns
