// Actions on Qt: peers, attached items, the idle pass, shortcut codes and the controller binding.
#include "Components/Controls/Qt/Forms/VAQActionBinding.h"

#include "Components/Controls/Core/Forms/ActionTexts.h"
#include "Components/Controls/Qt/Forms/VAQQtText.h"
#include "Platform/Messages.h"
#include "VAQPXLogic/Framework/EditControllerBase.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>

#include <algorithm>
#include <cstring>
#include <utility>

namespace Vaqforms_ns {

namespace {

constexpr const char* kLongHintProperty = "vaqLongHint";
constexpr const char* kBoundProperty = "vaqBoundAction";

struct TKeyName {
    uint32_t Code;
    Qt::Key Key;
};

// The keys that are neither letters, digits nor function keys.
constexpr TKeyName kKeys[] = {
    {vkBack, Qt::Key_Backspace}, {vkTab, Qt::Key_Tab},       {vkReturn, Qt::Key_Return}, {vkEscape, Qt::Key_Escape},
    {vkSpace, Qt::Key_Space},    {vkPrior, Qt::Key_PageUp},  {vkNext, Qt::Key_PageDown}, {vkEnd, Qt::Key_End},
    {vkHome, Qt::Key_Home},      {vkLeft, Qt::Key_Left},     {vkUp, Qt::Key_Up},         {vkRight, Qt::Key_Right},
    {vkDown, Qt::Key_Down},      {vkInsert, Qt::Key_Insert}, {vkDelete, Qt::Key_Delete},
};

int QtKeyOf(uint32_t Code) {
    if ((Code >= 'A' && Code <= 'Z') || (Code >= '0' && Code <= '9'))
        return static_cast<int>(Code); // Qt's keys of letters and digits are their ASCII codes
    if (Code >= vkF1 && Code <= vkF12)
        return Qt::Key_F1 + static_cast<int>(Code - vkF1);
    for (const TKeyName& K : kKeys)
        if (K.Code == Code)
            return K.Key;
    return 0;
}

uint32_t CodeOfQtKey(int Key) {
    if ((Key >= Qt::Key_A && Key <= Qt::Key_Z) || (Key >= Qt::Key_0 && Key <= Qt::Key_9))
        return static_cast<uint32_t>(Key);
    if (Key >= Qt::Key_F1 && Key <= Qt::Key_F12)
        return vkF1 + static_cast<uint32_t>(Key - Qt::Key_F1);
    if (Key == Qt::Key_Enter)
        return vkReturn;
    for (const TKeyName& K : kKeys)
        if (K.Key == Key)
            return K.Code;
    return 0;
}

// Equal texts, compared as bytes. The idle pass compares every bound action's texts, mostly equal ones, so the cost
// is reading them.
inline bool SameText(const UnicodeString& A, const UnicodeString& B) noexcept {
    return A.size() == B.size() && std::memcmp(A.data(), B.data(), A.size() * sizeof(char16_t)) == 0;
}

} // namespace

QKeySequence ShortCutToKeySequence(uint32_t ShortCut) {
    const int Key = QtKeyOf(ShortCutKey(ShortCut));
    if (Key == 0)
        return QKeySequence();
    Qt::KeyboardModifiers Modifiers;
    if (ShortCut & scShift)
        Modifiers |= Qt::ShiftModifier;
    if (ShortCut & scCtrl)
        Modifiers |= Qt::ControlModifier;
    if (ShortCut & scAlt)
        Modifiers |= Qt::AltModifier;
    return QKeySequence(QKeyCombination(Modifiers, static_cast<Qt::Key>(Key)));
}

uint32_t KeySequenceToShortCut(const QKeySequence& Sequence) {
    if (Sequence.isEmpty())
        return 0;
    const QKeyCombination First = Sequence[0];
    const uint32_t Code = CodeOfQtKey(First.key());
    if (Code == 0)
        return 0;
    uint32_t Modifiers = 0;
    if (First.keyboardModifiers() & Qt::ShiftModifier)
        Modifiers |= scShift;
    if (First.keyboardModifiers() & Qt::ControlModifier)
        Modifiers |= scCtrl;
    if (First.keyboardModifiers() & Qt::AltModifier)
        Modifiers |= scAlt;
    return MakeShortCut(Code, Modifiers);
}

QString ActionLongHint(const QObject* Item) {
    return Item ? Item->property(kLongHintProperty).toString() : QString();
}

// One item that shows an action, with the state last copied to it.
struct TVAQActionBinding::TEntry {
    Platform::TCustomAction* Action = nullptr;
    std::weak_ptr<const void> Life;
    QPointer<QAction> Item;
    QPointer<QAbstractButton> Button;
    bool OwnItem = false;
    bool FixedCaption = false;
    bool Hidden = false;
    QMetaObject::Connection Connection;

    bool Synced = false;
    UnicodeString Caption;
    UnicodeString Hint;
    uint32_t ShortCut = 0;
    bool Enabled = false;
    bool Visible = false;
    bool Checkable = false;
    QActionGroup* Group = nullptr;

    // Whether the action shows what was last copied to the item: the flags and the shortcut first, the texts last.
    // A checkable item answers no: Qt toggles its checked state itself, so the item is asked.
    bool Unchanged() const noexcept {
        const Platform::TCustomAction& A = *Action;
        if (!Synced || A.Enabled != Enabled || A.Visible != Visible || A.ShortCut != ShortCut)
            return false;
        if (A.AutoCheck || A.Checked || Checkable || Group)
            return false;
        return SameText(A.Caption, Caption) && SameText(A.Hint, Hint);
    }
};

TVAQActionBinding::TVAQActionBinding(QObject* Parent) : QObject(Parent) {
    if (QAbstractEventDispatcher* Dispatcher = QAbstractEventDispatcher::instance(thread()))
        connect(Dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] {
            ++FIdlePasses;
            UpdateActionsNow();
        });
}

TVAQActionBinding::~TVAQActionBinding() {
    for (auto& Entry : FEntries) {
        QObject::disconnect(Entry->Connection);
        if (Entry->OwnItem)
            delete Entry->Item.data();
    }
}

TVAQActionBinding::TEntry& TVAQActionBinding::AddEntry(Platform::TCustomAction* Action) {
    auto Entry = std::make_unique<TEntry>();
    Entry->Action = Action;
    Entry->Life = Action->LifeToken();
    FEntries.push_back(std::move(Entry));
    return *FEntries.back();
}

QAction* TVAQActionBinding::Peer(Platform::TCustomAction* Action) {
    if (!Action)
        return nullptr;
    for (auto& Entry : FEntries)
        if (Entry->Action == Action && Entry->OwnItem && Entry->Item && !Entry->Life.expired())
            return Entry->Item;
    auto* Item = new QAction();
    Item->setProperty(kBoundProperty, true);
    TEntry& Entry = AddEntry(Action);
    Entry.Item = Item;
    Entry.OwnItem = true;
    TEntry* Raw = &Entry;
    Entry.Connection = connect(Item, &QAction::triggered, this, [this, Raw] { Trigger(Raw); });
    Sync(Entry);
    return Item;
}

void TVAQActionBinding::Attach(Platform::TCustomAction* Action, QAction* Item) {
    if (!Action || !Item)
        return;
    Item->setProperty(kBoundProperty, true);
    TEntry& Entry = AddEntry(Action);
    Entry.Item = Item;
    TEntry* Raw = &Entry;
    Entry.Connection = connect(Item, &QAction::triggered, this, [this, Raw] { Trigger(Raw); });
    Sync(Entry);
}

void TVAQActionBinding::Attach(Platform::TCustomAction* Action, QAction* Item, const QString& Caption, bool Visible) {
    if (!Action || !Item)
        return;
    Attach(Action, Item);
    TEntry& Entry = *FEntries.back();
    Entry.FixedCaption = !Caption.isEmpty();
    if (Entry.FixedCaption)
        Item->setText(Caption);
    Entry.Hidden = !Visible;
    if (Entry.Hidden)
        Item->setVisible(false);
}

void TVAQActionBinding::Attach(Platform::TCustomAction* Action, QAbstractButton* Button) {
    if (!Action || !Button)
        return;
    Button->setProperty(kBoundProperty, true);
    TEntry& Entry = AddEntry(Action);
    Entry.Button = Button;
    TEntry* Raw = &Entry;
    Entry.Connection = connect(Button, &QAbstractButton::clicked, this, [this, Raw] { Trigger(Raw); });
    Sync(Entry);
}

bool TVAQActionBinding::IsBound(const QObject* Item) const {
    return Item && Item->property(kBoundProperty).toBool();
}

void TVAQActionBinding::RegisterList(Platform::TActionList* List) {
    if (!List)
        return;
    for (const TList& L : FLists)
        if (L.List == List && !L.Life.expired())
            return;
    FLists.push_back({List, List->LifeToken()});
}

void TVAQActionBinding::UnregisterList(Platform::TActionList* List) {
    std::erase_if(FLists, [List](const TList& L) { return L.List == List; });
}

void TVAQActionBinding::UpdateActionsNow() {
    if (FInPass)
        return; // a handler of the pass processed events
    FInPass = true;
    try {
        // A handler may register or drop lists: walk by index over what is there.
        bool Gone = false;
        for (size_t I = 0; I < FLists.size(); ++I) {
            if (FLists[I].Life.expired())
                Gone = true;
            else
                FLists[I].List->UpdateActions();
        }
        for (size_t I = 0; I < FEntries.size(); ++I) {
            TEntry& Entry = *FEntries[I];
            if (Entry.Life.expired() || (!Entry.Item && !Entry.Button))
                Gone = true;
            else if (!Entry.Unchanged())
                Sync(Entry);
        }
        if (Gone)
            DropDead();
    } catch (...) {
        FInPass = false;
        const std::exception_ptr Error = std::current_exception();
        Platform::QueueToMainThread([Error] { std::rethrow_exception(Error); });
        return;
    }
    FInPass = false;
}

void TVAQActionBinding::SyncItems() {
    for (size_t I = 0; I < FEntries.size(); ++I)
        if (!FEntries[I]->Life.expired())
            Sync(*FEntries[I]);
}

void TVAQActionBinding::DropDead() {
    std::erase_if(FLists, [](const TList& L) { return L.Life.expired(); });
    std::erase_if(FEntries, [](const std::unique_ptr<TEntry>& E) {
        const bool Dead = E->Life.expired() || (!E->Item && !E->Button);
        if (Dead) {
            QObject::disconnect(E->Connection);
            if (E->OwnItem)
                delete E->Item.data();
        }
        return Dead;
    });
    for (auto It = FGroups.begin(); It != FGroups.end();)
        It = It->second ? std::next(It) : FGroups.erase(It);
}

QActionGroup* TVAQActionBinding::GroupOf(Platform::TCustomAction* Action) {
    QPointer<QActionGroup>& Group = FGroups[{Action->GetActionList(), Action->GroupIndex}];
    if (!Group) {
        Group = new QActionGroup(this);
        Group->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
    }
    return Group;
}

void TVAQActionBinding::Sync(TEntry& Entry) {
    const Platform::TCustomAction& A = *Entry.Action;
    const bool First = !Entry.Synced;
    const bool CaptionChanged = First || !SameText(A.Caption, Entry.Caption);
    const bool HintChanged = First || !SameText(A.Hint, Entry.Hint);
    const bool ShortCutChanged = First || A.ShortCut != Entry.ShortCut;
    const bool Checkable = A.AutoCheck || A.Checked;
    if (QAction* Item = Entry.Item) {
        if (CaptionChanged && !Entry.FixedCaption)
            Item->setText(ToQString(A.Caption));
        if (HintChanged) {
            const QString Short = ToQString(HintShortPart(A.Hint));
            Item->setToolTip(Short);
            Item->setStatusTip(Short);
            Item->setProperty(kLongHintProperty, ToQString(HintLongPart(A.Hint)));
        }
        if (ShortCutChanged)
            Item->setShortcut(ShortCutToKeySequence(A.ShortCut));
        if (First || A.Enabled != Entry.Enabled)
            Item->setEnabled(A.Enabled);
        if ((First || A.Visible != Entry.Visible) && !Entry.Hidden)
            Item->setVisible(A.Visible);
        if (First || Checkable != Entry.Checkable)
            Item->setCheckable(Checkable);
        QActionGroup* Group = A.AutoCheck && A.GroupIndex > 0 ? GroupOf(Entry.Action) : nullptr;
        if (First || Group != Entry.Group) {
            Item->setActionGroup(Group);
            Entry.Group = Group;
        }
        // Only a checkable item has a checked state; Qt toggles it itself on a trigger, so it is asked.
        if (Checkable && Item->isChecked() != A.Checked)
            Item->setChecked(A.Checked);
    } else if (QAbstractButton* Button = Entry.Button) {
        if (CaptionChanged)
            Button->setText(ToQString(A.Caption));
        if (HintChanged) {
            const QString Short = ToQString(HintShortPart(A.Hint));
            Button->setToolTip(Short);
            Button->setStatusTip(Short);
            Button->setProperty(kLongHintProperty, ToQString(HintLongPart(A.Hint)));
        }
        if (ShortCutChanged && A.ShortCut != 0)
            Button->setShortcut(ShortCutToKeySequence(A.ShortCut));
        if (First || A.Enabled != Entry.Enabled)
            Button->setEnabled(A.Enabled);
        if (First || A.Visible != Entry.Visible)
            Button->setVisible(A.Visible);
        if (First || Checkable != Entry.Checkable)
            Button->setCheckable(Checkable);
        if (Checkable && Button->isChecked() != A.Checked)
            Button->setChecked(A.Checked);
    } else {
        return;
    }
    if (CaptionChanged)
        Entry.Caption = A.Caption;
    if (HintChanged)
        Entry.Hint = A.Hint;
    Entry.ShortCut = A.ShortCut;
    Entry.Enabled = A.Enabled;
    Entry.Visible = A.Visible;
    Entry.Checkable = Checkable;
    Entry.Synced = true;
}

void TVAQActionBinding::Trigger(TEntry* Entry) {
    if (Entry->Life.expired())
        return;
    Platform::TCustomAction* Action = Entry->Action;
    if (std::find(FRunning.begin(), FRunning.end(), Action) != FRunning.end()) {
        Vaqinfo_ns::InfoFormatter().Print(Vaqinfo_ns::VAQ_CAT_GUI | Vaqinfo_ns::VAQ_LVL_WARN,
                                          u"Action \"%s\" triggered while it runs: ignored", Action->Name);
        SyncItems(); // Qt may have toggled the item
        return;
    }
    FRunning.push_back(Action);
    const std::weak_ptr<const void> Life = Entry->Life;
    try {
        Action->Execute();
    } catch (...) {
        const std::exception_ptr Error = std::current_exception();
        Platform::QueueToMainThread([Error] { std::rethrow_exception(Error); });
    }
    FRunning.erase(std::find(FRunning.begin(), FRunning.end(), Action));
    // The handler may have changed any action's state.
    SyncItems();
}

TVAQActionBinding& WindowActionBinding() {
    static QPointer<TVAQActionBinding> Binding;
    if (!Binding)
        Binding = new TVAQActionBinding(QCoreApplication::instance());
    return *Binding;
}

bool BindMenuItem(EC_ns::TVAQEditControllerBase* Controller, int32_t ID, QAction* Item) {
    Platform::TCustomAction* Action = Controller && Item ? Controller->FindAction(ID) : nullptr;
    if (!Action)
        return false;
    TVAQActionBinding& Binding = WindowActionBinding();
    Binding.RegisterList(Action->GetActionList());
    Binding.Attach(Action, Item);
    return true;
}

bool BindButton(EC_ns::TVAQEditControllerBase* Controller, int32_t ID, QAbstractButton* Button) {
    Platform::TCustomAction* Action = Controller && Button ? Controller->FindAction(ID) : nullptr;
    if (!Action)
        return false;
    TVAQActionBinding& Binding = WindowActionBinding();
    Binding.RegisterList(Action->GetActionList());
    Binding.Attach(Action, Button);
    return true;
}

} // namespace Vaqforms_ns
