// The TFT scene. Its element manager: looking up 20,000 existing elements by id (in id order and shuffled) against
// std::map::find of the same ids, and making 20,000 elements under one background and clearing them against
// inserting and erasing the same ids in a std::map of heap nodes with child vectors; targets 1.5x and 3x. Its
// painting in software (with the Qt side): a page of 360 elements (200 rectangles, 80 texts, 20 pictures, 15 labels,
// 15 buttons and 30 level meters of the four kinds) into 2000 x 2000 against the same rectangles, texts, images,
// faces and bars drawn with a bare QPainter on a QImage, target 1.3x; an unchanged scene's RenderScene and ReadPixels
// against a memcpy of the surface, target 1.5x. The drawing of a page: a warm frame (DrawView after the first) of 200
// labels, buttons, list buttons, display buttons, button lists, faders, sliders, pictures, parameter displays,
// encoders, aux sends, compressors and up/down controls with 10 selected, 24 clocks, timers, filter and dynamics
// graphs, and a container showing a page of ten labels and buttons, against setting the same geometry, colours,
// texts and type parts' values on the same elements by id, target 2x; the cold first frame is printed. The ratios
// are printed.
#include "Alternate.h"
#include "Components/VAQPXControls/Core/VAQTFTGui/GLElemManager.h"
#include "Components/VAQPXControls/Core/VAQTFTGui/TFTControlGLDrawer.h"
#include "Components/VAQPXControls/Core/VAQTFTGui/TFTGLControlParts.h"
#include "Components/VAQPXControls/Core/VAQTFTGui/TFTGLGraphParts.h"
#include "Components/VAQPXControls/Core/VAQTFTGui/TFTGLListParts.h"
#include "Components/VAQPXControls/Core/VAQTFTGui/TFTGLScene.h"
#include "VAQData/Containers/ContainerInstances.h"
#include "VAQData/Properties/VAQPropertyDecl.h"
#include "VAQData/Properties/VAQPropertyInfo.h"
#include "VAQData/VAQDataInit.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Intf/TFTIntf.h"

#include <benchmark/benchmark.h>

#ifdef BENCH_TFT_PAINT
#include "Components/VAQPXControls/Qt/VAQTFTGui/TFTSceneSurface.h"
#include "Platform/Graphics.h"
#include "TestSupport/PictureSamples.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <QApplication>
#include <QFont>
#include <QImage>
#include <QPainter>

#include <cstring>
#endif

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace Vaqpxgl;

constexpr uint32_t kCount = 20000;
constexpr uint32_t kBackground = 65536;

std::vector<uint32_t> Ids(bool Shuffled) {
    std::vector<uint32_t> List;
    for (uint32_t I = 0; I < kCount; ++I)
        List.push_back(MakeElemID(5000 + I, I % 16));
    if (Shuffled)
        std::shuffle(List.begin(), List.end(), std::mt19937(7));
    return List;
}

void Lookup(benchmark::State& State, bool Shuffled) {
    TGLScene Scene;
    TVAQPXGLElemManager Manager(&Scene);
    IGLElem* Background = Manager.GetOrCreateElem(kBackground, nullptr, 1000, 0)->GetElem();
    std::map<uint32_t, void*> Plain;
    const std::vector<uint32_t> Order = Ids(false);
    for (uint32_t Id : Order) {
        TGLElemInfo* Info = Manager.GetOrCreateElem(Id, Background, 1, 0);
        Plain.emplace(Id, Info);
    }
    const std::vector<uint32_t> Asked = Ids(Shuffled);
    uintptr_t Sum = 0;
    auto Measured = [&] {
        for (uint32_t Id : Asked)
            Sum += reinterpret_cast<uintptr_t>(Manager.GetOrCreateElem(Id, Background, 1, 0));
    };
    auto Baseline = [&] {
        for (uint32_t Id : Asked)
            Sum += reinterpret_cast<uintptr_t>(Plain.find(Id)->second);
    };
    BenchAlternate::Run(State,
                        Shuffled ? "GetOrCreateElem shuffled / map::find" : "GetOrCreateElem in order / map::find",
                        Measured, Baseline);
    benchmark::DoNotOptimize(Sum);
}

void BM_LookupInOrder(benchmark::State& State) {
    Lookup(State, false);
}
void BM_LookupShuffled(benchmark::State& State) {
    Lookup(State, true);
}
BENCHMARK(BM_LookupInOrder)->UseManualTime()->Iterations(60)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LookupShuffled)->UseManualTime()->Iterations(60)->Unit(benchmark::kMillisecond);

// The baseline's tree: heap nodes that keep their children, in a map by id.
struct TNode {
    TNode* Parent = nullptr;
    std::vector<TNode*> Children;
    float Left = 0, Top = 0, Width = 0, Height = 0;
};

void BM_CreateAndClear(benchmark::State& State) {
    TGLScene Scene;
    TVAQPXGLElemManager Manager(&Scene);
    const std::vector<uint32_t> Order = Ids(false);
    size_t Made = 0;
    auto Measured = [&] {
        IGLElem* Background = Manager.GetOrCreateElem(kBackground, nullptr, 1000, 0)->GetElem();
        for (uint32_t Id : Order)
            Made += Manager.GetOrCreateElem(Id, Background, 1, 0) != nullptr;
        Manager.Clear();
        // The slots the page's elements queued as they died.
        Manager.GetOrCreateElem(kBackground, nullptr, 1000, 0);
        Manager.Clear();
    };
    auto Baseline = [&] {
        std::map<uint32_t, TNode*> Plain;
        auto* Root = new TNode;
        Plain.emplace(kBackground, Root);
        for (uint32_t Id : Order) {
            auto* Node = new TNode;
            Node->Parent = Root;
            Root->Children.push_back(Node);
            Made += Plain.emplace(Id, Node).second;
        }
        for (auto At = Plain.begin(); At != Plain.end();) {
            delete At->second;
            At = Plain.erase(At);
        }
    };
    BenchAlternate::Run(State, "20,000 elements made and cleared / map of nodes", Measured, Baseline);
    benchmark::DoNotOptimize(Made);
}
BENCHMARK(BM_CreateAndClear)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);

// ---- a page drawn frame by frame

const Bo_ns::TVAQClassID kPageClassID{0x7F7D0B01, 0x0001, 0x4000, {0x80, 0, 0, 0, 0, 0, 0, 9}};

// A control of the page: block id, type, rectangle and name.
class TPageControl : public Pxd_ns::TPXObject, public Pxd_ns::ITFTControl {
public:
    TPageControl(uint32_t Id, uint16_t Type, const Platform::TRect& Rect, const UnicodeString& Name)
        : TPXObject(nullptr, Id, false, 0), Type(Type), Rect(Rect), Name(Name) {
        SetClassInfo(&kPageClassID);
    }
    uint16_t GetElemType() override { return Type; }
    Pxd_ns::IPXObject* AsPXObject() override { return this; }
    UnicodeString GetName() override { return Name; }
    Platform::TRect GetRect(int32_t) override { return Rect; }
    // A container: the page it shows through its "ViewID".
    void Show(Pxd_ns::IPXObject* Page) {
        Bo_ns::TVAQPropertyInfoTypesEx Props[] = {Bo_ns::PropMember(u"ViewID", ViewID, Bo_ns::ttypInt32)};
        AddProperties(Props);
        Shown = Page;
    }
    Pxd_ns::IPXObject* GetReferencedObject(std::u16string_view Name) override {
        return Name == u"ViewID" ? Shown : TPXObject::GetReferencedObject(Name);
    }
    uint16_t Type;
    Platform::TRect Rect;
    UnicodeString Name;
    int32_t ViewID = 0;
    Pxd_ns::IPXObject* Shown = nullptr;
};

class TPageView : public Pxd_ns::TPXObject, public Pxd_ns::ITFTView {
public:
    explicit TPageView(uint32_t Id = 3)
        : TPXObject(nullptr, Id, false, 0), Controls(&kPageClassID, nullptr, 7, u"Controls") {
        SetClassInfo(&kPageClassID);
    }
    ~TPageView() override {
        while (Controls.Size() > 0)
            Controls.Remove(0u);
    }
    Bo_ns::IBOBaseVector* GetControls() override { return &Controls; }
    Pxd_ns::IPXObject* GetObject() override { return this; }
    int32_t GetWidth() override { return 500; }
    int32_t GetHeight() override { return 500; }
    Bo_ns::TBaseObjectVector<Bo_ns::IBlockObject> Controls;
};

class TPageOwner : public ITFTDrawOwner {
public:
    explicit TPageOwner(IGLRenderer* Renderer) : Renderer(Renderer) {}
    uint32_t GetEditMode() override { return 1; }
    bool IsSelected(Pxd_ns::ITFTControl* Control) override { return Selected.count(Control) != 0; }
    bool GetRubberBand(Platform::TRect&) override { return false; }
    EC_ns::TVAQEditCtrlDragObject* GetCurrentDragObject() override { return nullptr; }
    bool HasGLRender() override { return true; }
    IGLRenderer* GetTFTRenderer() override { return Renderer; }
    IGLRenderer* Renderer;
    std::set<Pxd_ns::ITFTControl*> Selected;
};

// 200 controls at random places, every 20th selected: labels and buttons, and one in five of the list, display and
// fader kinds; then 24 clocks, timers and graphs, and a container (block id 225) showing a page of ten labels and
// buttons (block ids 301 to 310).
struct TDrawnPage {
    TDrawnPage() {
        static const bool Ready = [] {
            Bo_ns::InitVAQData();
            Bo_ns::InitPropertyInfo();
            return true;
        }();
        (void)Ready;
        std::mt19937 Random(5);
        std::uniform_int_distribution<int32_t> Place(0, 440), Size(10, 60);
        for (uint32_t Id = 1; Id <= 200; ++Id) {
            const int32_t X = Place(Random), Y = Place(Random);
            static const uint16_t Types[] = {1, 2, 10, 11, 12, 13, 14, 2, 20, 21, 24, 25, 26, 27, 1, 2, 10, 11, 12, 13};
            const uint16_t Type = Types[Id % 20];
            Controls.push_back(std::make_unique<TPageControl>(
                Id, Type, Platform::TRect{X, Y, X + Size(Random), Y + Size(Random) / 2},
                UnicodeString(Type == 1 ? u"Label " : u"Control ") + UnicodeString::FromUtf8(std::to_string(Id))));
            View.Controls.InsertElem(Bo_ns::InvalidIndex, Controls.back().get(), false);
            if (Id % 20 == 0)
                Selected.insert(Controls.back().get());
        }
        static const uint16_t GraphTypes[] = {3, 5, 8, 9, 32, 33};
        for (uint32_t Id = 201; Id <= 224; ++Id) {
            const int32_t X = Place(Random), Y = Place(Random);
            Controls.push_back(std::make_unique<TPageControl>(Id, GraphTypes[Id % 6],
                                                              Platform::TRect{X, Y, X + 60, Y + 50}, u"Graph"));
            View.Controls.InsertElem(Bo_ns::InvalidIndex, Controls.back().get(), false);
        }
        for (uint32_t Id = 301; Id <= 310; ++Id) {
            const int32_t X = static_cast<int32_t>(Id - 301) % 5 * 40, Y = static_cast<int32_t>(Id - 301) / 5 * 40;
            Controls.push_back(std::make_unique<TPageControl>(Id, Id % 2 != 0 ? 1 : 2,
                                                              Platform::TRect{X, Y, X + 36, Y + 30}, u"Inside"));
            SubPage.Controls.InsertElem(Bo_ns::InvalidIndex, Controls.back().get(), false);
        }
        Controls.push_back(
            std::make_unique<TPageControl>(kContainer, 28, Platform::TRect{250, 380, 450, 460}, u"Container"));
        Controls.back()->Show(&SubPage);
        View.Controls.InsertElem(Bo_ns::InvalidIndex, Controls.back().get(), false);
    }
    static constexpr uint32_t kContainer = 225;
    std::vector<std::unique_ptr<TPageControl>> Controls;
    std::set<Pxd_ns::ITFTControl*> Selected;
    TPageView SubPage{4};
    TPageView View;
};

// What a frame leaves on one element, to be set again by id.
struct TElemValues {
    uint32_t Id;
    float Left, Top, Width, Height, Z;
    std::optional<uint32_t> Main, Second, TopRange;
    std::string Text;
    bool IsText;
    int32_t FontSize, Alignment;
    bool Visible;
    // The values of the type parts this element has.
    const TGLSceneElem* Parts;
    // A clock's fill colour.
    std::optional<uint32_t> Fill;
};

// Sets the type parts' values of an element again as its drawer left them.
void SetPartsAgain(IGLElem& Elem, const TGLSceneElem& Parts) {
    if (const TGLSceneFlag* Flag = Parts.GetBackgroundFlag())
        Elem.BackgroundFlag()->Set(Flag->Get());
    if (const TGLSceneShape& Shape = Parts.GetShape(); !Shape.Calls().empty())
        Elem.Shape()->Set(Shape.Get());
    if (const TGLSceneEncoder* Encoder = Parts.GetEncoder()) {
        IGLEncoder* Part = Elem.Encoder();
        Part->FunctionLine()->SetText(Encoder->GetFunctionLine().GetText());
        Part->ValueLine()->SetText(Encoder->GetValueLine().GetText());
        Part->UnitLine()->SetText(Encoder->GetUnitLine().GetText());
        const auto& At = Encoder->GetValuePosition();
        Part->SetValuePosition(At[0], At[1], At[2]);
    }
    if (const TGLSceneParamDisplay* Param = Parts.GetParamDisplay()) {
        Elem.ParamDisplay()->SetTouch(Param->GetTouch());
        Elem.ParamDisplay()->SetFunction(Param->GetFunction(), Param->GetIndex(), Param->GetFunctionText());
    }
    if (const TGLSceneAux* Aux = Parts.GetAux())
        for (uint32_t Number : {1u, 4u, 2u, 3u})
            Elem.Aux()->SetSetting(Number, Aux->GetSetting(Number));
    if (const TGLSceneFilterGraph* Filter = Parts.GetFilterGraph()) {
        for (uint32_t Band = 0; Band < TGLSceneFilterGraph::kBands; ++Band) {
            Elem.FilterGraph()->SetBandColor(Band, Filter->GetBandColor(Band).value_or(0));
            Elem.FilterGraph()->SetBand(Band, Filter->GetBand(Band).value_or(0));
        }
        Elem.FilterGraph()->SetDisplayOnly(Filter->GetDisplayOnly());
    }
    if (const TGLSceneAnalogClock* Clock = Parts.GetAnalogClock()) {
        IGLAnalogClock* Part = Elem.AnalogClock();
        const auto Date = Clock->GetDate().value_or(TGLSceneAnalogClock::TDate{});
        const auto Time = Clock->GetTime().value_or(TGLSceneAnalogClock::TTime{});
        Part->SetDate(Date.Year, Date.Month, Date.Day, Date.Weekday);
        Part->SetTime(Time.Hour, Time.Minute, Time.Second);
        for (uint32_t Day : {1u, 2u, 3u, 4u, 5u, 6u, 0u})
            Part->SetWeekdayName(Day, Clock->GetWeekdayName(Day));
        Part->SetOptions(Clock->GetOptions().value_or(0));
        Part->SetClockFormat(Clock->GetClockFormat().value_or(0));
        Part->SetDateFormat(Clock->GetDateFormat().value_or(0));
    }
    if (const TGLSceneCompressor* Compressor = Parts.GetCompressor()) {
        Elem.Compressor()->SetValue(Compressor->GetValue());
        Elem.Compressor()->SetOptionFlag(Compressor->GetOptionFlag());
    }
    if (const TGLSceneDisplay* Display = Parts.GetDisplay()) {
        for (int32_t Bar = 0; Bar < 3; ++Bar)
            Elem.Display()->SetFirst(Bar, Display->GetFirst(Bar).value_or(0));
        const auto Second = Display->GetSecond().value_or(std::array<int32_t, 2>{});
        Elem.Display()->SetSecond(Second[0], Second[1]);
    }
    if (const TGLScenePicture* Picture = Parts.GetPicture()) {
        Elem.Picture()->SetImagePosition(Picture->GetImagePosition());
        Elem.Picture()->SetImage(Picture->GetImage());
    }
    if (const TGLSceneButtonList* List = Parts.GetButtonList()) {
        IGLButtonList* Part = Elem.ButtonList();
        Part->SetButtonSize(List->GetButtonSize()[0], List->GetButtonSize()[1]);
        Part->SetSpacing(List->GetSpacing()[0], List->GetSpacing()[1]);
        Part->SetGrid(List->GetColumns(), List->GetRows());
        for (int32_t N = 1; N <= List->GetColumns() * List->GetRows(); ++N) {
            const TGLSceneButtonList::TButton Button = List->GetButton(N);
            Part->SetButtonBackground(N, Button.Background);
            Part->SetButtonFontSize(N, Button.FontSize);
            Part->SetButtonEnabled(N, true);
            if (N > 6)
                continue;
            Part->SetButtonColor(N, Button.Color.value_or(0));
            Part->SetButtonEnabled(N, Button.Enabled);
            Part->SetButtonText(N, Button.Text);
        }
    }
}

double ColdFrameMs = 0;

void BM_WarmFrame(benchmark::State& State) {
    TDrawnPage Page;
    // The cold first frame: a new scene and drawer each time, every element made.
    std::vector<double> Cold;
    for (int I = 0; I < 9; ++I) {
        TGLScene Scene;
        TPageOwner Owner(&Scene);
        Owner.Selected = Page.Selected;
        TTFTControlGLDrawer Drawer(&Owner, nullptr);
        Drawer.SetViewSize(1800, 1800);
        Cold.push_back(BenchAlternate::Seconds([&] { Drawer.DrawView(&Page.View); }));
    }
    ColdFrameMs = BenchAlternate::Median(Cold) * 1e3;

    TGLScene Scene;
    TPageOwner Owner(&Scene);
    Owner.Selected = Page.Selected;
    TTFTControlGLDrawer Drawer(&Owner, nullptr);
    Drawer.SetViewSize(1800, 1800);
    Drawer.DrawView(&Page.View);
    Drawer.DrawView(&Page.View);
    // The elements the warm frame sets: each control's main element, its four cross-hair lines, cover and read-out,
    // the selection frame of the selected ones and a picture's placeholder; the main elements of the container's page.
    TVAQPXGLElemManager& Manager = *Drawer.GetElemManager();
    std::vector<TElemValues> Values;
    std::vector<uint32_t> Drawn;
    for (uint32_t Id = 1; Id <= TDrawnPage::kContainer; ++Id)
        for (uint32_t Sub : {0u, 1u, 2u, 3u, 4u, 6u, 7u, 8u, 9u})
            Drawn.push_back(TFTElemID(Id, 0, Sub));
    for (uint32_t Id = 301; Id <= 310; ++Id)
        Drawn.push_back(TFTElemID(Id, TDrawnPage::kContainer, 0));
    for (uint32_t ElemID : Drawn) {
        TGLElemInfo* Info = Manager.FindElem(ElemID);
        const TGLSceneElem* Elem = Info != nullptr ? Scene.AsSceneElem(Info->GetElem()) : nullptr;
        if (Elem == nullptr)
            continue;
        const uint32_t Sub = ElemID % 16;
        Values.push_back({ElemID, Elem->GetLeft(), Elem->GetTop(), Elem->GetWidth(), Elem->GetHeight(), Elem->GetZ(),
                          Elem->GetColors().Get(kGLColorMain), Elem->GetColors().Get(kGLColorSecond),
                          Elem->GetColors().Get(kGLColorTopRange), Elem->GetText().GetText(),
                          Elem->GetKind() == kGLElemText, Elem->GetFontSize(), Elem->GetAlignment(), Elem->IsVisible(),
                          Sub == 0 ? Elem : nullptr,
                          Elem->GetKind() == kGLElemAnalogClock ? Elem->GetColors().Get(1) : std::nullopt});
    }
    bool Pending = false;
    auto Measured = [&] { Pending = !Drawer.DrawView(&Page.View); };
    auto Baseline = [&] {
        for (const TElemValues& V : Values) {
            IGLElem* Elem = Manager.FindElem(V.Id)->GetElem();
            Elem->SetPosition(V.Left, V.Top);
            Elem->SetSize(V.Width, V.Height);
            Elem->SetZ(V.Z);
            if (V.Main)
                Elem->Colors()->Set(*V.Main, kGLColorMain);
            if (V.Second)
                Elem->Colors()->Set(*V.Second, kGLColorSecond);
            if (!V.Text.empty())
                Elem->Text()->SetText(V.Text);
            if (V.FontSize != 0)
                Elem->SetFontSize(V.FontSize);
            if (V.IsText) {
                Elem->SetAlignment(V.Alignment);
                Elem->SetVisible(V.Visible);
            }
            if (V.TopRange)
                Elem->Colors()->Set(*V.TopRange, kGLColorTopRange);
            if (V.Fill)
                Elem->Colors()->Set(*V.Fill, 1);
            if (V.Parts != nullptr)
                SetPartsAgain(*Elem, *V.Parts);
        }
    };
    BenchAlternate::Run(State, "warm frame of 235 / the same values by id", Measured, Baseline);
    benchmark::DoNotOptimize(Pending);
    State.counters["elements"] = static_cast<double>(Values.size());
}
BENCHMARK(BM_WarmFrame)->UseManualTime()->Iterations(200)->Unit(benchmark::kMillisecond);

#ifdef BENCH_TFT_PAINT

// One element of the page as both sides draw it.
struct TPageItem {
    int Kind; // 0 rectangle, 1 text, 2 picture, 3 label, 4 button, 5 to 8 PPM, 5.1, loudness and VU meter
    float X, Y, W, H;
    uint32_t Colour;
    int32_t Points;
    std::string Text;
    int Picture;
};

struct TPage {
    std::vector<TPageItem> Items;
    std::vector<TGLImageData> Pictures;
};

TPage MakePage() {
    TPage Page;
    std::mt19937 Random(3);
    std::uniform_real_distribution<float> Place(0, 450), Size(5, 120);
    std::uniform_int_distribution<uint32_t> Colour(0, 0xFFFFFF);
    for (int I = 0; I < 4; ++I)
        Page.Pictures.push_back(
            std::make_shared<const std::vector<uint8_t>>(picturesamples::EncodePng(32 + 16 * I, 32 + 16 * I)));
    for (int I = 0; I < 300; ++I) {
        TPageItem Item{I < 200   ? 0
                       : I < 280 ? 1
                                 : 2,
                       Place(Random),
                       Place(Random),
                       Size(Random),
                       Size(Random) / 3,
                       (I % 3 == 0 ? 0x80000000u : 0xFF000000u) | Colour(Random),
                       9 + I % 6,
                       "Text " + std::to_string(I),
                       I % 4};
        Page.Items.push_back(Item);
    }
    for (int I = 0; I < 60; ++I) {
        TPageItem Item{I < 15   ? 3
                       : I < 30 ? 4
                                : 5 + I % 4,
                       Place(Random),
                       Place(Random),
                       40 + Size(Random) / 3,
                       20 + Size(Random) / 2,
                       0xFF000000u | Colour(Random),
                       9,
                       "Item " + std::to_string(I),
                       0};
        if (Item.Kind >= 5)
            Item.H += 60;
        Page.Items.push_back(Item);
    }
    return Page;
}

void FillScene(TTFTSceneSurface& Surface, const TPage& Page) {
    Surface.SetSize(2000, 2000);
    Surface.SetViewRange(0, 500, 0, 500);
    IGLElem* Background = Surface.CreateRectangle(nullptr);
    Background->SetSize(500, 500);
    Background->Colors()->Set(0xFF808080, kGLColorMain);
    for (const TPageItem& Item : Page.Items) {
        IGLElem* Elem = Item.Kind == 0   ? Surface.CreateRectangle(Background)
                        : Item.Kind == 1 ? Surface.CreateText(Background)
                        : Item.Kind == 2 ? Surface.CreatePicture(Background)
                        : Item.Kind == 3 ? Surface.CreateLabel(Background)
                        : Item.Kind == 4 ? Surface.CreateButton(Background)
                        : Item.Kind == 5 ? Surface.CreatePPM(Background)
                        : Item.Kind == 6 ? Surface.CreatePPM51(Background)
                        : Item.Kind == 7 ? Surface.CreatePPMLU(Background)
                                         : Surface.CreateVUMeter(Background);
        Elem->SetPosition(Item.X, Item.Y);
        Elem->SetSize(Item.W, Item.H);
        if (Item.Kind == 0) {
            Elem->Colors()->Set(Item.Colour, kGLColorMain);
        } else if (Item.Kind == 1) {
            Elem->SetFontSize(Item.Points);
            Elem->Colors()->Set(0xFF000000, kGLColorSecond);
            Elem->Text()->SetText(Item.Text);
        } else if (Item.Kind == 2) {
            Elem->Picture()->SetImage(Page.Pictures[size_t(Item.Picture)]);
        } else if (Item.Kind <= 4) {
            // As the label and button drawers set them.
            Elem->SetFontSize(Item.Points);
            Elem->Colors()->Set(Item.Colour, kGLColorMain);
            Elem->Colors()->Set(0xFF000000, kGLColorSecond);
            Elem->Text()->SetText(Item.Text);
            Elem->Shape()->Set(1.2f);
            Elem->ColorTarget()->Set(Item.Kind == 4);
            Elem->ColorEnabled()->Set(true);
        } else {
            // As the meter drawers set them.
            Elem->Text()->SetText(Item.Text);
            Elem->Colors()->Set(0xFFFFFFFF, Item.Kind == 6 ? kGLColorMain : kGLColorSecond);
            Elem->Colors()->Set(0xFF00C000, kGLColorMeterLow);
            Elem->Colors()->Set(0xFFFF0000, kGLColorMeterHigh);
            if (IGLPPMMeter* Meter = Elem->PPMMeter()) {
                Meter->SetDisplayFlags(0x1F);
                Meter->SetLevels(500, -1000);
            } else if (IGLPPM51Meter* Meter51 = Elem->PPM51Meter()) {
                for (int Channel = 0; Channel < 6; ++Channel)
                    Meter51->SetChannelLevel(Channel, -900 + 300 * Channel);
            } else if (IGLLoudnessMeter* Loudness = Elem->LoudnessMeter()) {
                Loudness->SetLevel(666);
                Loudness->SetMark(888);
            }
        }
    }
}

// The baseline of a meter: a scale of seven lines, its bars in two colours and the caption.
void PaintBareMeter(QPainter& Painter, const QRectF& Box, int Bars, const QString& Caption) {
    const QRectF Area = Box.adjusted(0, 0, 0, -20);
    for (int Tick = 0; Tick < 7; ++Tick)
        Painter.fillRect(QRectF(Area.left(), Area.top() + Tick * Area.height() / 7, Area.width() * 0.2, 1),
                         QColor::fromRgba(0xFFFFFFFF));
    const double Width = Area.width() * 0.7 / Bars;
    for (int Bar = 0; Bar < Bars; ++Bar) {
        const double X = Area.left() + Area.width() * 0.25 + Bar * Width;
        Painter.fillRect(QRectF(X, Area.top() + Area.height() * 0.3, Width * 0.8, Area.height() * 0.7),
                         QColor::fromRgba(0xFF00C000));
        Painter.fillRect(QRectF(X, Area.top() + Area.height() * 0.1, Width * 0.8, Area.height() * 0.2),
                         QColor::fromRgba(0xFFFF0000));
    }
    Painter.setPen(QColor::fromRgba(0xFFFFFFFF));
    Painter.drawText(QRectF(Box.left(), Box.bottom() - 20, Box.width(), 20), Qt::AlignCenter, Caption);
}

// The baseline: the same rectangles, texts and images in pixels, drawn with a bare QPainter.
void PaintBare(QImage& Image, const TPage& Page, const std::vector<std::shared_ptr<const Platform::TBitmap>>& Bitmaps) {
    Image.fill(0);
    QPainter Painter(&Image);
    Painter.fillRect(QRectF(0, 0, 2000, 2000), QColor::fromRgba(0xFF808080));
    for (const TPageItem& Item : Page.Items) {
        const QRectF Box(Item.X * 4, Item.Y * 4, Item.W * 4, Item.H * 4);
        if (Item.Kind == 0) {
            Painter.fillRect(Box, QColor::fromRgba(Item.Colour));
        } else if (Item.Kind == 1) {
            QFont Font(QStringLiteral("Sans Serif"));
            Font.setPixelSize(int(std::lround(Item.Points * 4.0 / 3.0 * 4)));
            Painter.setFont(Font);
            Painter.setPen(QColor::fromRgba(0xFF000000));
            Painter.save();
            Painter.setClipRect(Box, Qt::IntersectClip);
            Painter.drawText(Box, Qt::AlignLeft | Qt::AlignTop, QString::fromStdString(Item.Text));
            Painter.restore();
        } else if (Item.Kind == 2) {
            const Platform::TBitmap& Bitmap = *Bitmaps[size_t(Item.Picture)];
            const QImage Picture(reinterpret_cast<const uchar*>(Bitmap.ScanLine(0)), Bitmap.Width(), Bitmap.Height(),
                                 Bitmap.Width() * 4, QImage::Format_ARGB32);
            Painter.drawImage(Box, Picture);
        } else if (Item.Kind <= 4) {
            Painter.setPen(Qt::NoPen);
            Painter.setBrush(QColor::fromRgba(Item.Colour));
            Painter.drawRoundedRect(Box, 4.8, 4.8);
            Painter.setBrush(Qt::NoBrush);
            QFont Font(QStringLiteral("Sans Serif"));
            Font.setPixelSize(int(std::lround(Item.Points * 4.0 / 3.0 * 4)));
            Painter.setFont(Font);
            Painter.setPen(QColor::fromRgba(0xFF000000));
            Painter.save();
            Painter.setClipRect(Box, Qt::IntersectClip);
            Painter.drawText(Box, Qt::AlignLeft | Qt::AlignTop, QString::fromStdString(Item.Text));
            Painter.restore();
        } else {
            PaintBareMeter(Painter, Box,
                           Item.Kind == 6   ? 6
                           : Item.Kind == 5 ? 2
                                            : 1,
                           QString::fromStdString(Item.Text));
        }
    }
}

void BM_PaintPage(benchmark::State& State) {
    const TPage Page = MakePage();
    TTFTSceneSurface Surface;
    FillScene(Surface, Page);
    std::vector<std::shared_ptr<const Platform::TBitmap>> Bitmaps;
    for (const TGLImageData& Bytes : Page.Pictures)
        Bitmaps.push_back(Surface.DecodeImage(Bytes));
    QImage Bare(2000, 2000, QImage::Format_ARGB32_Premultiplied);
    auto Measured = [&] {
        Surface.Changed();
        Surface.RenderScene();
    };
    auto Baseline = [&] { PaintBare(Bare, Page, Bitmaps); };
    BenchAlternate::Run(State, "page of 360 painted / bare QPainter", Measured, Baseline);
}
BENCHMARK(BM_PaintPage)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

void BM_UnchangedPage(benchmark::State& State) {
    const TPage Page = MakePage();
    TTFTSceneSurface Surface;
    FillScene(Surface, Page);
    Surface.RenderScene();
    std::vector<uint32_t> Pixels(2000 * 2000), Copy(2000 * 2000);
    QImage Source = Surface.GrabImage();
    auto Measured = [&] {
        Surface.RenderScene();
        Surface.ReadPixels(Pixels.data(), nullptr);
    };
    auto Baseline = [&] { std::memcpy(Copy.data(), Source.constBits(), Copy.size() * 4); };
    BenchAlternate::Run(State, "unchanged page read / memcpy", Measured, Baseline);
    benchmark::DoNotOptimize(Pixels.data());
    benchmark::DoNotOptimize(Copy.data());
}
BENCHMARK(BM_UnchangedPage)->UseManualTime()->Iterations(40)->Unit(benchmark::kMillisecond);

#endif

} // namespace

int main(int argc, char** argv) {
#ifdef BENCH_TFT_PAINT
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication App(argc, argv);
#endif
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    BenchAlternate::PrintRatios(
        "TFT scene: element manager / std::map, targets 1.5x (lookups) and 3x (make and clear); painting / QPainter, "
        "target 1.3x; unchanged read / memcpy, target 1.5x; warm frame / values by id, target 2x");
    if (ColdFrameMs > 0)
        std::printf("  cold first frame of the page of 235 (median of 9): %.4f ms\n", ColdFrameMs);
    benchmark::Shutdown();
    return 0;
}
