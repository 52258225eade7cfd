// Tests of the editing frames' base off-screen: controllers switched with the frame, the order of disabling and
// freeing, the coalesced modification notice, the object panels, the splitter look and stored positions, and the
// binding to a configuration control action.
#include "Plexor/Windows/BaseFrame.h"

#include "Platform/Registry.h"
#include "Plexor/PX5App.h"
#include "Plexor/PlexorStart.h"
#include "Plexor/Windows/PXMainForm.h"
#include "Shared/Services/tests/AppTestSupport.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXLogic/Framework/EditControllerBase.h"
#include "VAQPXLogic/Framework/EditControllerIntf.h"
#include "VAQUtil/VAQColors.h"

#include <QLabel>
#include <QScrollArea>
#include <QSplitter>
#include <QTabBar>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace baseframetests {

namespace {

using namespace Plexor_ns;
using TJournal = std::vector<std::string>;

// A controller that notes what reaches its message window.
class TController final : public EC_ns::TVAQEditControllerBase {
public:
    TController(EC_ns::IVAQEC_Container* Container, TJournal& Journal, std::string Name)
        : TVAQEditControllerBase(Container, nullptr), FJournal(Journal), FName(std::move(Name)) {
        Container->RegisterController(this);
        OnGetContext = [this](EC_ns::TVAQEditControllerBase*, Bo_ns::IBlockObject*, Bo_ns::IBlockObject*& Result) {
            FJournal.push_back(FName + " context again");
            Result = nullptr;
            return true;
        };
    }
    uint32_t GetControllerKind() override { return 0x7E570042; }
    void DoHandleECMsg(EC_ns::TECMessage& Message) override {
        if (Message.Msg == EC_ns::VAQ_WM_EC_REPORT_CHANGES)
            FJournal.push_back(FName + " report " + std::to_string(Message.WParam) + "," +
                               std::to_string(Message.LParam));
        TVAQEditControllerBase::DoHandleECMsg(Message);
    }

private:
    TJournal& FJournal;
    std::string FName;
};

class TManager final : public IPXSubFrameManager {
public:
    explicit TManager(TJournal& Journal) : FJournal(Journal) {}
    void Enable() override { FJournal.push_back("manager enable"); }
    void Disable() override { FJournal.push_back("manager disable"); }

private:
    TJournal& FJournal;
};

// A frame that notes its hooks; with a manager it answers one.
class TTestFrame : public TBaseFrame {
public:
    explicit TTestFrame(TJournal& Journal, const char16_t* ClassName = u"TTestFrame")
        : TBaseFrame(nullptr, ClassName), FJournal(Journal) {}
    void BeforeDisable() override { FJournal.push_back("BeforeDisable"); }
    void DoEnable() override {
        FJournal.push_back(std::string("DoEnable initialized=") + (IsInitialized() ? "1" : "0"));
    }
    void DoDisable() override { FJournal.push_back("DoDisable"); }
    IPXSubFrameManager* GetSubFrameContainer() override { return Manager.get(); }
    int32_t GetValue() override { return 5; }
    void PanelShown(QWidget* Panel) override { FJournal.push_back("shown " + Panel->objectName().toStdString()); }
    QWidget* GetHintControl() override { return HintControl; }
    QWidget* HintControl = nullptr;

    std::unique_ptr<TManager> Manager;

private:
    TJournal& FJournal;
};

// The main window as the frames see it: the messages it got.
struct TMainWindow {
    struct TMessage {
        UINT Msg;
        WPARAM WParam;
        LPARAM LParam;
        int64_t At;
    };
    std::vector<TMessage> Messages;
    std::atomic<int64_t>& Now;
    HWND Handle;
    explicit TMainWindow(std::atomic<int64_t>& Clock) : Now(Clock) {
        Handle = ::AllocateHWnd([this](HWND, UINT Msg, WPARAM WParam, LPARAM LParam) {
            Messages.push_back({Msg, WParam, LParam, Now.load()});
            return LRESULT(0);
        });
        SetFramesMainWindow(Handle, nullptr);
    }
    ~TMainWindow() {
        SetFramesMainWindow(0, nullptr);
        ::DeallocateHWnd(Handle);
    }
};

// A message clock the test steps; the timers run as it passes.
struct TSteppedClock {
    std::atomic<int64_t> Now{1000};
    TSteppedClock() {
        Platform::SetMessageClock([this] { return Now.load(); });
    }
    ~TSteppedClock() { Platform::SetMessageClock(nullptr); }
    void Pass(int64_t Ms) {
        for (int64_t I = 0; I < Ms; ++I) {
            ++Now;
            Platform::ProcessMessages();
        }
    }
};

// A configuration control action that notes what the frame asks of it.
class TBehavior final : public IHWConfigControlAction {
public:
    explicit TBehavior(TJournal& Journal) : FJournal(Journal) {}
    bool FireEvent(uint8_t) override { return false; }
    bool FindBehaviour(uint8_t, int32_t&) override { return false; }
    bool DoAction(int32_t) override { return false; }
    void SetContext(Bo_ns::IVAQClass*) override {}
    Bo_ns::IVAQClass* GetContext() override { return nullptr; }
    void SetActionLinkName(const UnicodeString&) override {}
    UnicodeString GetActionLinkName() override { return {}; }
    void FillControl(IVAQConfigurableControl* Control) override {
        FJournal.push_back(Control == Linked ? "fill the frame" : "fill another");
    }
    void SetControl(IVAQConfigurableControl* Control) override { Linked = Control; }
    void ReleaseControl() override {
        FJournal.push_back(Linked != nullptr ? "unlink the frame" : "unlink nothing");
        Linked = nullptr;
    }
    IVAQConfigurableControl* GetControl() override { return Linked; }
    int32_t ListDataSource(const UnicodeString&, Bo_ns::TObjectsList*) override { return 0; }
    int32_t ListDataSourceForEvent(uint8_t, Bo_ns::TObjectsList*, Bo_ns::IVAQClass*) override { return 0; }
    UnicodeString GetDataSource() override { return {}; }
    int32_t SetControlProperty(const UnicodeString&, const int32_t*) override { return 1; }
    Hwinfo_ns::IHWInfo* GetHWInfo() override { return nullptr; }
    IVAQConfigurableControl* Linked = nullptr;

private:
    TJournal& FJournal;
};

// A project object outside any child list.
struct TObject : Pxd_ns::TPXObject {
    explicit TObject(Bo_ns::IBlockObject* Parent) : TPXObject(Parent, 0, false, Bo_ns::bofNoAutoAdd) {}
};

struct BaseFrame : apptest::TAppFixture {
    apptest::TWatchdog Watchdog;
    TJournal Journal;
};

// A frame with a splitter of two panes in a 400 x 300 frame; the first pane keeps its size when the frame grows.
class TSplitFrame final : public TBaseFrame {
public:
    explicit TSplitFrame(bool HiddenSplitter = false) : TBaseFrame(nullptr, u"TSplitFrame") {
        auto* Layout = new QVBoxLayout(this);
        Layout->setContentsMargins(0, 0, 0, 0);
        Splitter = new QSplitter(Qt::Horizontal, this);
        Splitter->setObjectName(QStringLiteral("SplitterMain"));
        Splitter->addWidget(new QWidget(Splitter));
        Splitter->addWidget(new QWidget(Splitter));
        Splitter->setStretchFactor(0, 0);
        Splitter->setStretchFactor(1, 1);
        Layout->addWidget(Splitter);
        if (HiddenSplitter)
            Splitter->hide();
        resize(400, 300);
        Layout->activate();
    }
    QSplitter* Splitter;
};

} // namespace

TEST_F(BaseFrame, EnablingSwitchesOnlyFrameBoundControllersThenEnablesTheFrame) {
    auto Frame = std::make_unique<TTestFrame>(Journal);
    TController Off(&Frame->Container(), Journal, "off");
    TController Edit(&Frame->Container(), Journal, "edit");
    TController Sleeping(&Frame->Container(), Journal, "sleeping");
    TController Unbound(&Frame->Container(), Journal, "unbound");
    ASSERT_TRUE(Edit.SetEditMode(EC_ns::cmEdit));
    ASSERT_TRUE(Sleeping.SetEditMode(EC_ns::cmEdit));
    ASSERT_TRUE(Sleeping.Hibernate());
    ASSERT_EQ(Sleeping.GetEditMode(), EC_ns::cmSleep);
    Unbound.SetOption(EC_ns::ecoDefaultFrame, false);
    Unbound.SetOption(EC_ns::ecoNoDefaultFrame, true);
    Journal.clear();
    EXPECT_FALSE(Frame->IsInitialized());
    Frame->EnableFrame();
    EXPECT_EQ(Off.GetEditMode(), EC_ns::cmEdit);
    EXPECT_EQ(Edit.GetEditMode(), EC_ns::cmEdit);
    EXPECT_EQ(Sleeping.GetEditMode(), EC_ns::cmSleep);
    EXPECT_EQ(Unbound.GetEditMode(), EC_ns::cmOff);
    // Off to edit resolves the context on its way; one already in edit resolves it again.
    EXPECT_EQ(Journal, (TJournal{"off context again", "edit context again", "DoEnable initialized=0"}));
    EXPECT_TRUE(Frame->IsInitialized());
    Journal.clear();
    Frame->DisableFrame();
    EXPECT_EQ(Journal, (TJournal{"BeforeDisable", "DoDisable"}));
    EXPECT_EQ(Off.GetEditMode(), EC_ns::cmOff);
    EXPECT_EQ(Edit.GetEditMode(), EC_ns::cmOff);
    EXPECT_EQ(Sleeping.GetEditMode(), EC_ns::cmSleep);
    EXPECT_FALSE(Frame->IsInitialized());

    // With a sub-frame manager: its Enable after DoEnable, its Disable instead of DoDisable.
    Frame->Manager = std::make_unique<TManager>(Journal);
    Journal.clear();
    Frame->EnableFrame();
    Frame->DisableFrame();
    EXPECT_EQ(Journal, (TJournal{"off context again", "edit context again", "DoEnable initialized=0", "manager enable",
                                 "BeforeDisable", "manager disable"}));
    Frame->Manager.reset();
    TBaseFrame::FreeFrame(Frame.release());
}

TEST_F(BaseFrame, FreeingStoresDisablesUnlinksUnregistersAndRemovesBeforeTheLastDoDisable) {
    auto* Frame = new TTestFrame(Journal);
    TController Bound(&Frame->Container(), Journal, "bound");
    TBehavior Behavior(Journal);
    Behavior.SetControl(Frame);
    Frame->SetConfigAction(&Behavior);
    Frame->EnableFrame();
    Journal.clear();
    const EC_ns::IVAQEC_Container* Container = &Frame->Container();
    TBaseFrame::FreeFrame(Frame);
    EXPECT_EQ(Journal, (TJournal{"BeforeDisable", "DoDisable", "unlink the frame", "DoDisable"}));
    EXPECT_EQ(Bound.GetEditMode(), EC_ns::cmOff);
    EXPECT_EQ(Bound.GetECContainer(), Container) << "the controller is the derived frame's to free";
    Bound.SetContainer(nullptr);
}

TEST_F(BaseFrame, TheConfigurableControlUnlinksAnswersZeroAndReadsEmpty) {
    TTestFrame Frame(Journal);
    TBehavior Behavior(Journal);
    IVAQConfigurableControl& Control = Frame;
    // Nothing linked: nothing to release, nothing to apply.
    EXPECT_EQ(Frame.ReleaseActionBehavior(), nullptr);
    Control.RefreshFromAction();
    EXPECT_TRUE(Journal.empty());
    Behavior.SetControl(&Frame);
    Control.SetConfigAction(&Behavior);
    EXPECT_EQ(Frame.GetActionBehavior(), &Behavior);
    Control.RefreshFromAction();
    EXPECT_EQ(Frame.ReleaseActionBehavior(), &Behavior);
    EXPECT_EQ(Journal, (TJournal{"fill the frame", "unlink the frame"}));
    EXPECT_EQ(Frame.GetActionBehavior(), nullptr);
    // The value is 0 whatever the frame answers; the property reads empty after a write; the link name is kept.
    EXPECT_EQ(Frame.GetValue(), 5);
    EXPECT_EQ(Control.GetControlValue(), 0);
    Control.SetActionProperty(u"Visible");
    EXPECT_EQ(Control.GetActionProperty(), u"");
    Control.SetActionLinkName(u"LINK1");
    EXPECT_EQ(Control.GetActionLinkName(), u"LINK1");
    EXPECT_EQ(Control.GetControlObject(), static_cast<Platform::TComponent*>(&Frame));
    // The published properties.
    const Platform::TPublishedProperty* Value = Platform::GetPropInfo(Frame, u"Value");
    const Platform::TPublishedProperty* Initialized = Platform::GetPropInfo(Frame, u"IsInitialized");
    ASSERT_NE(Value, nullptr);
    ASSERT_NE(Initialized, nullptr);
    Platform::SetOrdProp(Frame, *Value, 9);
    EXPECT_EQ(Platform::GetOrdProp(Frame, *Value), 0);
    Frame.EnableFrame();
    EXPECT_EQ(Platform::GetEnumProp(Frame, *Initialized), u"True");
    Platform::SetOrdProp(Frame, *Initialized, 0);
    EXPECT_TRUE(Frame.IsInitialized()) << "read only";
    for (const char16_t* Name : {u"ActionLinkName", u"ControlPtr", u"ActionProperty"})
        EXPECT_NE(Platform::GetPropInfo(Frame, Name), nullptr);
    // Hints: the hint control shows a control's tooltip and is cleared by one that has a tooltip.
    QLabel Hint;
    QWidget Plain, Tipped;
    Tipped.setToolTip(QStringLiteral("Tip"));
    Frame.ShowControlHint(&Tipped);
    EXPECT_TRUE(Hint.text().isEmpty()) << "no hint control";
    Frame.HintControl = &Hint;
    Frame.ShowControlHint(&Tipped);
    EXPECT_EQ(Hint.text(), QStringLiteral("Tip"));
    Frame.ClearControlHint(&Plain);
    EXPECT_EQ(Hint.text(), QStringLiteral("Tip"));
    Frame.ClearControlHint(&Tipped);
    EXPECT_TRUE(Hint.text().isEmpty());
    Frame.HintControl = nullptr;
    // Enabling with the parents: enabling enables each parent, disabling only the control.
    QWidget Outer;
    auto* Inner = new QWidget(&Outer);
    auto* Leaf = new QWidget(Inner);
    Outer.setEnabled(false);
    TBaseFrame::SetEnabledWithParents(Leaf, false);
    EXPECT_FALSE(Leaf->isEnabledTo(Inner));
    TBaseFrame::SetEnabledWithParents(Leaf, true);
    EXPECT_TRUE(Outer.isEnabled());
    EXPECT_TRUE(Leaf->isEnabled());
    TBaseFrame::SetEnabledWithParents(Inner, false);
    EXPECT_TRUE(Outer.isEnabled());
    // The container names its frame.
    EXPECT_EQ(Frame.Container().GetLogName().substr(0, 13), u"TTestFrame(0x");
    EXPECT_EQ(TVAQECContainerPX5BF(nullptr).GetLogName(), u"NO BaseFrame ECC");
}

TEST_F(BaseFrame, ModificationNoticesWithin100msGiveOneMessageWithTheLastObject) {
    TSteppedClock Clock;
    TMainWindow Main(Clock.Now);
    TObject First(nullptr), Second(nullptr), Third(nullptr);
    auto Frame = std::make_unique<TTestFrame>(Journal);
    Frame->NotifyModified(&First, true);
    Clock.Pass(30);
    Frame->NotifyModified(&Second, true);
    const int64_t SecondAt = Clock.Now.load();
    Clock.Pass(99);
    EXPECT_TRUE(Main.Messages.empty());
    Clock.Pass(2);
    ASSERT_EQ(Main.Messages.size(), 1u);
    EXPECT_EQ(Main.Messages[0].Msg, VAQ_WM_FRAME_MODIFIED);
    EXPECT_EQ(Main.Messages[0].WParam, reinterpret_cast<WPARAM>(static_cast<Bo_ns::IBlockObject*>(&Second)));
    EXPECT_EQ(Main.Messages[0].LParam, 1);
    EXPECT_EQ(Main.Messages[0].At, SecondAt + 100);
    EXPECT_EQ(Frame->PendingModified(), nullptr);
    // Without restart nothing is sent, but the object rides on the next message.
    Main.Messages.clear();
    Frame->NotifyModified(&Third, false);
    Clock.Pass(300);
    EXPECT_TRUE(Main.Messages.empty());
    Frame->NotifyModified(nullptr, true);
    Frame->NotifyModified(&Third, false);
    Clock.Pass(101);
    ASSERT_EQ(Main.Messages.size(), 1u);
    EXPECT_EQ(Main.Messages[0].WParam, reinterpret_cast<WPARAM>(static_cast<Bo_ns::IBlockObject*>(&Third)));

    // The topic: the same text sends nothing; a new one names the frame.
    Main.Messages.clear();
    EXPECT_TRUE(Frame->SetTopicText(u"Unit 1"));
    EXPECT_FALSE(Frame->SetTopicText(u"Unit 1"));
    ASSERT_EQ(Main.Messages.size(), 1u);
    EXPECT_EQ(Main.Messages[0].Msg, VAQ_WM_FRAME_TOPIC_CHANGED);
    EXPECT_EQ(Main.Messages[0].WParam, reinterpret_cast<WPARAM>(static_cast<TBaseFrame*>(Frame.get())));
    EXPECT_EQ(Frame->GetTopicText(), u"Unit 1");

    // The object goes away (the release notice names it or an object above it): the message carries none.
    Main.Messages.clear();
    TObject Parent(nullptr);
    TObject Child(&Parent);
    for (Bo_ns::IBlockObject* Released :
         {static_cast<Bo_ns::IBlockObject*>(&Child), static_cast<Bo_ns::IBlockObject*>(&Parent)}) {
        Frame->NotifyModified(&Child, true);
        ::SendMessage(Frame->GetMessageWindow(), EC_ns::VAQ_WM_EC_OBJECT_RELEASE, 4,
                      reinterpret_cast<LPARAM>(static_cast<Bo_ns::IBlockObject*>(&Child)));
        EXPECT_EQ(Frame->PendingModified(), &Child) << "another release code";
        ::SendMessage(Frame->GetMessageWindow(), EC_ns::VAQ_WM_EC_OBJECT_RELEASE, EC_ns::ECObjectReleaseCode,
                      reinterpret_cast<LPARAM>(static_cast<Bo_ns::IBlockObject*>(&First)));
        EXPECT_EQ(Frame->PendingModified(), &Child) << "an unrelated object";
        ::SendMessage(Frame->GetMessageWindow(), EC_ns::VAQ_WM_EC_OBJECT_RELEASE, EC_ns::ECObjectReleaseCode,
                      reinterpret_cast<LPARAM>(Released));
        EXPECT_EQ(Frame->PendingModified(), nullptr);
        Clock.Pass(101);
    }
    ASSERT_EQ(Main.Messages.size(), 2u);
    EXPECT_EQ(Main.Messages[1].WParam, 0u);

    // A frame freed with its timer running sends nothing afterwards.
    Main.Messages.clear();
    Frame->NotifyModified(&First, true);
    TBaseFrame::FreeFrame(Frame.release());
    Clock.Pass(200);
    EXPECT_TRUE(Main.Messages.empty());
}

TEST_F(BaseFrame, TenThousandNoticesGiveOneMessage) {
    TSteppedClock Clock;
    TMainWindow Main(Clock.Now);
    TObject Object(nullptr);
    TTestFrame Frame(Journal);
    for (int I = 0; I < 10000; ++I) {
        Frame.NotifyModified(&Object, true);
        if (I % 100 == 0)
            Clock.Pass(1);
    }
    Clock.Pass(101);
    EXPECT_EQ(Main.Messages.size(), 1u);
}

TEST_F(BaseFrame, ReportChangesReachesEveryFrameBoundControllerAndIsAnswered) {
    auto Frame = std::make_unique<TTestFrame>(Journal);
    TController A(&Frame->Container(), Journal, "a");
    TController B(&Frame->Container(), Journal, "b");
    TController Unbound(&Frame->Container(), Journal, "unbound");
    Unbound.SetOption(EC_ns::ecoDefaultFrame, false);
    Journal.clear();
    EXPECT_EQ(::SendMessage(Frame->GetMessageWindow(), EC_ns::VAQ_WM_EC_REPORT_CHANGES, 1, 7), 1);
    EXPECT_EQ(Journal, (TJournal{"a report 1,7", "b report 1,7"}));
    EXPECT_EQ(::SendMessage(Frame->GetMessageWindow(), WM_USER + 0x55, 1, 7), 0) << "other messages";
    TBaseFrame::FreeFrame(Frame.release());
}

TEST_F(BaseFrame, PanelsNamedAfterTheObjectsAreShownStackedAndTheOthersHidden) {
    // Panels in a scroll area's widget and on a tab container.
    TTestFrame Frame(Journal);
    auto* Area = new QScrollArea(&Frame);
    auto* Content = new QWidget();
    Content->resize(300, 1000);
    Area->setWidget(Content);
    auto MakePanel = [](QWidget* Parent, const char* Name, int Height) {
        auto* Panel = new QFrame(Parent);
        Panel->setObjectName(QString::fromLatin1(Name));
        Panel->setFrameShape(QFrame::Box);
        Panel->resize(200, Height);
        return Panel;
    };
    QFrame* Upper = MakePanel(Content, "UNIT", 40);
    QFrame* Mixed = MakePanel(Content, "Unit", 25);
    QFrame* Other = MakePanel(Content, "Fader", 30);
    for (QWidget* Panel : {static_cast<QWidget*>(Upper), static_cast<QWidget*>(Mixed), static_cast<QWidget*>(Other)})
        Frame.RegisterSwitchPanel(Panel);
    EXPECT_TRUE(Upper->isHidden());
    Bo_ns::TObjectsList Units;
    Units.push_back(Bo_ns::TListObject(u"Unit.1"));
    Units.push_back(Bo_ns::TListObject(u"Nothing.3"));
    Units.push_back(Bo_ns::TListObject(u"unit.2"));
    Frame.ShowPanelsFor(Units);
    EXPECT_FALSE(Frame.IsArrangingPanels());
    EXPECT_FALSE(Upper->isHidden());
    EXPECT_FALSE(Mixed->isHidden());
    EXPECT_TRUE(Other->isHidden());
    // Registered panels are kept by address: the first one made is the first one matched.
    QFrame* First = std::less<QFrame*>()(Upper, Mixed) ? Upper : Mixed;
    QFrame* Second = First == Upper ? Mixed : Upper;
    EXPECT_EQ(First->y(), 0);
    EXPECT_EQ(Second->y(), First->height()) << "the unmatched entry moved nothing";
    EXPECT_EQ(Area->height(), First->height() + Second->height() + 10);
    EXPECT_EQ(Upper->frameShape(), QFrame::NoFrame);

    // Only UNIT registered: shown once, the second entry shows nothing.
    TTestFrame Single(Journal);
    auto* Tabs = new QWidget(&Single);
    new QTabBar(Tabs);
    QFrame* Only = MakePanel(Tabs, "UNIT", 40);
    Single.RegisterSwitchPanel(Only);
    Journal.clear();
    Single.ShowPanelsFor(Units);
    EXPECT_EQ(Journal, (TJournal{"shown UNIT"}));
    EXPECT_FALSE(Only->isHidden());
    EXPECT_EQ(Tabs->height(), 50);

    // Names that are no names: nothing crashes, nothing matches a named panel.
    Bo_ns::TObjectsList Odd;
    for (const std::u16string& Name :
         {std::u16string(), std::u16string(u"."), std::u16string(u"..."), std::u16string(64 * 1024, u'U')})
        Odd.push_back(Bo_ns::TListObject(UnicodeString(Name)));
    Single.ShowPanelsFor(Odd);
    EXPECT_TRUE(Only->isHidden());
}

TEST_F(BaseFrame, SplittersTakeTheLookAndTheirStoredPositionsPerFrameClass) {
    const int Code = Plexor_ns::WithApplication(
        UnicodeString(),
        [&](TPX5App& App) {
            TPXConfig& Settings = *App.GetSettings();
            // The look: 5 pixels, panes of at least 30, the colour by the border's luminance; a hidden one untouched.
            auto* Frame = new TSplitFrame();
            Frame->AfterConstruction();
            EXPECT_EQ(Frame->Splitter->handleWidth(), 5);
            EXPECT_EQ(Frame->Splitter->widget(0)->minimumWidth(), 30);
            EXPECT_FALSE(Frame->Splitter->childrenCollapsible());
            const Platform::TColor Border = Platform::clInactiveBorder;
            const Platform::TColor Expected =
                Vaqpaint_ns::ScaleColor(Border, Vaqpaint_ns::ColorLuminance(Border) > 136 ? -20.0f : 20.0f);
            EXPECT_EQ(Frame->Splitter->property("handleColor").value<QColor>().rgb() & 0xFFFFFF,
                      Vaqpaint_ns::ColorToARGB(Expected) & 0xFFFFFF);
            auto* Hidden = new TSplitFrame(true);
            const int DefaultHandle = Hidden->Splitter->handleWidth();
            Hidden->AfterConstruction();
            EXPECT_EQ(Hidden->Splitter->handleWidth(), DefaultHandle);
            TBaseFrame::FreeFrame(Hidden);

            // Moved to 120, disabled: a new frame of the class opens at 120.
            Frame->Splitter->setSizes({120, 275});
            Frame->EnableFrame();
            Frame->DisableFrame();
            TBaseFrame::FreeFrame(Frame);
            Frame = new TSplitFrame();
            Frame->AfterConstruction();
            EXPECT_EQ(Frame->Splitter->sizes().value(0), 120);
            TBaseFrame::FreeFrame(Frame);

            // Stored positions that do not fit are passed over: the default stays.
            Frame = new TSplitFrame();
            const int Default = Frame->Splitter->sizes().value(0);
            TBaseFrame::FreeFrame(Frame);
            // Negative, beyond its extent, beyond the frame, beyond any screen.
            for (const TPXControlLayout& Stored :
                 {TPXControlLayout{-5, 395, 0, 0}, TPXControlLayout{300, 200, 0, 0}, TPXControlLayout{500, 600, 0, 0},
                  TPXControlLayout{70000, 70000, 0, 0}, TPXControlLayout{INT32_MAX, INT32_MAX, 0, 0}}) {
                Settings.SaveControlLayout(u"TSplitFrame.SplitterMain", Stored);
                Frame = new TSplitFrame();
                Frame->AfterConstruction();
                EXPECT_EQ(Frame->Splitter->sizes().value(0), Default) << Stored.L;
                TBaseFrame::FreeFrame(Frame);
            }
            // Text where a number belongs, empty or 64 KiB long.
            for (const std::u16string& Garbage :
                 {std::u16string(u"abc"), std::u16string(), std::u16string(64 * 1024, u'9')}) {
                Platform::TRegistry Store;
                EXPECT_TRUE(Store.OpenKey(UnicodeString(kPXConfigKey), true));
                Store.WriteString(u"TSplitFrame.SplitterMain.L", UnicodeString(Garbage));
                Store.CloseKey();
                Frame = new TSplitFrame();
                Frame->AfterConstruction();
                EXPECT_EQ(Frame->Splitter->sizes().value(0), Default);
                TBaseFrame::FreeFrame(Frame);
            }
            return 0;
        },
        false);
    EXPECT_EQ(Code, 0);
}

} // namespace baseframetests
