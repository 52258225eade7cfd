// Tests of the sub-frame manager off-screen: sub-frames made per tab and freed when left, their names, their
// enabling with the host, a host told instead of the sub-frame disabled, failures, and a sub-frame that frees itself.
#include "Plexor/Windows/PXSubFrames.h"

#include "Shared/Services/tests/AppTestSupport.h"

#include <QApplication>
#include <QMouseEvent>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace subframestests {

namespace {

using namespace Plexor_ns;
using TJournal = std::vector<std::string>;

class TSub : public TBaseFrame {
public:
    TSub(TJournal& Journal, std::string Name, bool* Destroyed)
        : TBaseFrame(nullptr, UnicodeString(Name.begin(), Name.end())),
          FJournal(Journal),
          FName(std::move(Name)),
          FDestroyed(Destroyed) {}
    ~TSub() override {
        FJournal.push_back(FName + " freed");
        if (FDestroyed != nullptr)
            *FDestroyed = true;
    }
    void DoEnable() override { FJournal.push_back(FName + " enable"); }
    void DoDisable() override { FJournal.push_back(FName + " disable"); }
    void SetValue(int32_t Value) override { FJournal.push_back(FName + " value " + std::to_string(Value)); }

private:
    TJournal& FJournal;
    std::string FName;
    bool* FDestroyed;
};

// A host listing its classes; as a container it notes what it is told.
class THost : public TBaseFrame, public ISubFrameContainer {
public:
    THost(TJournal& Journal, std::vector<const TPXFrameClass*> Classes, bool Container)
        : TBaseFrame(nullptr, u"THost"), FJournal(Journal), FClasses(std::move(Classes)), FContainer(Container) {}
    void ListSubFrames(Bo_ns::TObjectsList& List) override {
        for (size_t I = 0; I < FClasses.size(); ++I)
            List.push_back(Bo_ns::TListObject(FClasses[I], static_cast<uint32_t>(10 + I),
                                              u"Tab " + UnicodeString(1, char16_t(u'A' + I)), 0));
    }
    void SubFrameActivated(TBaseFrame* Frame) override { Note("activated", Frame); }
    void SubFrameDeactivating(TBaseFrame* Frame) override { Note("deactivating", Frame); }

private:
    void Note(const char* What, TBaseFrame* Frame) {
        if (FContainer)
            FJournal.push_back(std::string("host ") + What + " " + Frame->objectName().toStdString());
    }
    TJournal& FJournal;
    std::vector<const TPXFrameClass*> FClasses;
    bool FContainer;
};

// A host that is no container: the cast the manager makes must fail.
class TPlainHost : public TBaseFrame {
public:
    explicit TPlainHost(std::vector<const TPXFrameClass*> Classes)
        : TBaseFrame(nullptr, u"TPlainHost"), FClasses(std::move(Classes)) {}
    void ListSubFrames(Bo_ns::TObjectsList& List) override {
        for (const TPXFrameClass* Class : FClasses)
            List.push_back(Bo_ns::TListObject(Class, 0, u"Tab", 0));
    }

private:
    std::vector<const TPXFrameClass*> FClasses;
};

struct SubFrames : apptest::TAppFixture {
    apptest::TWatchdog Watchdog;
    TJournal Journal;
    bool Destroyed = false;
    TPXFrameClass A{u"TSubA", [this](QWidget*) { return new TSub(Journal, "A", &Destroyed); }};
    TPXFrameClass B{u"TSubB", [this](QWidget*) { return new TSub(Journal, "B", nullptr); }};
    TPXFrameClass C{u"TSubC", [this](QWidget*) { return new TSub(Journal, "C", nullptr); }};
    TPXFrameClass Fails{u"TFails", [](QWidget*) -> TBaseFrame* { return nullptr; }};
    TPXFrameClass Throws{u"TThrows", [](QWidget*) -> TBaseFrame* { throw std::runtime_error("no frame"); }};
    TPXTabControl Tabs;
    QWidget Panel;

    QString Name(int Offset, const char* Class) const {
        return QStringLiteral("P_%1_%2").arg(QString::fromLatin1(Class)).arg(First + Offset);
    }
    void ClickTab(int Index) {
        const QPoint At = Tabs.TabBar()->tabRect(Index).center();
        QMouseEvent Press(QEvent::MouseButtonPress, At, Tabs.TabBar()->mapToGlobal(At), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(Tabs.TabBar(), &Press);
    }
    int First = TSubFrameManager::NextNumber();
};

} // namespace

TEST_F(SubFrames, TabsMakeAndFreeSubFramesNamedByTheProcessCounter) {
    THost Host(Journal, {&A, &B, &C}, false);
    Tabs.resize(300, 200);
    TSubFrameManager Manager(Host, u"P", Tabs, Panel);
    ASSERT_EQ(Tabs.TabCount(), 3);
    EXPECT_EQ(Tabs.TabBar()->tabText(2), QStringLiteral("Tab C"));

    Manager.Enable();
    ASSERT_NE(Manager.Current(), nullptr);
    EXPECT_EQ(Manager.Current()->objectName(), Name(0, "TSubA"));
    EXPECT_EQ(Journal, (TJournal{"A value 10", "A enable", "A enable"}));

    // The user's switch: the old one disabled, then freed, before the new one is made.
    Journal.clear();
    ClickTab(1);
    EXPECT_EQ(Tabs.TabIndex(), 1);
    // (Freeing a frame disables it once more.)
    EXPECT_EQ(Journal, (TJournal{"A disable", "A disable", "A freed", "B value 11", "B enable"}));
    EXPECT_EQ(Manager.Current()->objectName(), Name(1, "TSubB"));
    Manager.SwitchFrame(2);
    EXPECT_EQ(Manager.Current()->objectName(), Name(2, "TSubC"));

    // Past the last tab: tab 0. The current tab again: nothing new, enabled again.
    Manager.SwitchFrame(3);
    EXPECT_EQ(Tabs.TabIndex(), 0);
    EXPECT_EQ(Manager.Current()->objectName(), Name(3, "TSubA"));
    Journal.clear();
    Manager.SwitchFrame(0);
    EXPECT_EQ(Journal, (TJournal{"A enable"}));
    EXPECT_EQ(TSubFrameManager::NextNumber(), First + 4);

    // Cleared, then enabled (index -1): the current one goes, no tab, nothing made, the counter stays.
    Manager.Clear();
    Journal.clear();
    Manager.Enable();
    EXPECT_EQ(Manager.Current(), nullptr);
    EXPECT_EQ(Tabs.TabCount(), 0);
    EXPECT_EQ(Journal, (TJournal{"A disable", "A disable", "A freed"}));
    EXPECT_EQ(TSubFrameManager::NextNumber(), First + 4);
    EXPECT_TRUE(Panel.isVisibleTo(&Panel) || !Panel.isHidden());
}

TEST_F(SubFrames, AContainerHostIsToldInsteadOfTheSubFrameBeingDisabled) {
    THost Host(Journal, {&A, &B}, true);
    TSubFrameManager Manager(Host, u"P", Tabs, Panel);
    Manager.SwitchFrame(0);
    Manager.SwitchFrame(1);
    EXPECT_EQ(Journal,
              (TJournal{"A value 10", "host activated " + Name(0, "TSubA").toStdString(), "A enable",
                        "host deactivating " + Name(0, "TSubA").toStdString(), "A disable", "A disable", "A freed",
                        "B value 11", "host activated " + Name(1, "TSubB").toStdString(), "B enable"}));
    Journal.clear();
    Manager.Disable();
    EXPECT_EQ(Journal, (TJournal{"B disable"}));
}

TEST_F(SubFrames, FailuresLeaveNoSubFrameAndThePanelShown) {
    TPlainHost Host({&Fails, &Throws, nullptr, &A});
    TSubFrameManager Manager(Host, u"P", Tabs, Panel);
    Panel.show();
    // A class that makes nothing, and an entry without a class: none current, the number used all the same.
    Manager.SwitchFrame(0);
    EXPECT_EQ(Manager.Current(), nullptr);
    EXPECT_FALSE(Panel.isHidden());
    Manager.SwitchFrame(2);
    EXPECT_EQ(Manager.Current(), nullptr);
    EXPECT_EQ(TSubFrameManager::NextNumber(), First + 2);
    // A throw through the tab change is reported with the guard's texts and swallowed; the panel is shown.
    ClickTab(1);
    EXPECT_EQ(Manager.Current(), nullptr);
    EXPECT_FALSE(Panel.isHidden());
    EXPECT_TRUE(log.Contains(u"TSubFrameManager::TabControlChange"))
        << std::string(log.Text().begin(), log.Text().end());
}

TEST_F(SubFrames, NoEntriesOrAThousand) {
    {
        TPlainHost Host({});
        TSubFrameManager Manager(Host, u"P", Tabs, Panel);
        Manager.Enable();
        EXPECT_EQ(Manager.Current(), nullptr);
        EXPECT_EQ(Tabs.TabCount(), 0);
        EXPECT_EQ(TSubFrameManager::NextNumber(), First);
    }
    TPlainHost Host(std::vector<const TPXFrameClass*>(1000, &B));
    TSubFrameManager Manager(Host, u"P", Tabs, Panel);
    EXPECT_EQ(Tabs.TabCount(), 1000);
    Manager.SwitchFrame(999);
    EXPECT_EQ(Tabs.TabIndex(), 999);
    EXPECT_EQ(Manager.Current()->objectName(), Name(0, "TSubB"));
    Manager.SwitchFrame(1000);
    EXPECT_EQ(Tabs.TabIndex(), 0);
    EXPECT_EQ(TSubFrameManager::NextNumber(), First + 2);
}

TEST_F(SubFrames, ASubFrameFreedFromItsOwnHandlerGoesAfterTheHandler) {
    THost Host(Journal, {&A, &B}, false);
    TSubFrameManager Manager(Host, u"P", Tabs, Panel);
    Manager.SwitchFrame(0);
    TBaseFrame* Old = Manager.Current();
    {
        TBaseFrame::THandlerScope Handler(*Old);
        Manager.SwitchFrame(1);
        // Still whole while its handler runs.
        EXPECT_FALSE(Destroyed);
        EXPECT_EQ(Old->GetClassName(), u"A");
    }
    EXPECT_FALSE(Destroyed);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(Destroyed);
}

} // namespace subframestests
