// Menus of object and part lists whose items own their entry copies, and the flat look of a control.
#include "Components/Controls/VAQObjectEditor/Qt/VAQPXControlsCommon.h"

#include "Platform/Format.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQData/Core/VAQEditObject.h"

#include <QAction>
#include <QFrame>
#include <QMenu>
#include <QPalette>
#include <QVariant>

#include <memory>

namespace Vaqobjecteditor_ns {

namespace {

// The copy of a list entry, a child of the item it tags: it goes with the item, however the item goes.
class TMenuEntryCopy : public QObject {
public:
    TMenuEntryCopy(QAction* Item, const Bo_ns::TListObject& Entry) : QObject(Item), Copy(Entry) {}
    Bo_ns::TListObject Copy;
};

QString ItemName(QMenu* Parent, uint32_t Number) {
    return Parent->objectName() + QStringLiteral("_%1").arg(Number, 8, 16, QLatin1Char('0')).toUpper();
}

QAction* AddItem(QMenu* Parent, const UnicodeString& Caption, const TMenuClick& OnClick, bool Enabled,
                 int32_t ImageIndex, const Bo_ns::TListObject& Entry, uint32_t Number) {
    QAction* item = Parent->addAction(QString::fromStdU16String(Caption));
    item->setObjectName(ItemName(Parent, Number));
    item->setEnabled(Enabled);
    item->setData(ImageIndex);
    new TMenuEntryCopy(item, Entry);
    if (OnClick)
        QObject::connect(item, &QAction::triggered, item, [OnClick, item] { OnClick(item); });
    return item;
}

void EnableByItems(QMenu* Parent) {
    const bool any = !Parent->actions().isEmpty();
    Parent->setEnabled(any);
    Parent->menuAction()->setEnabled(any);
}

} // namespace

void FillObjectMenu(QMenu* Parent, const TMenuClick& OnClick, const TMenuEntryCallback& Callback,
                    const Bo_ns::TObjectsList& List, bool OnlyEnabled) {
    if (!Parent)
        return;
    ClearMenuItems(Parent);
    uint32_t number = 0;
    for (const Bo_ns::TListObject& listed : List) {
        Bo_ns::TListObject entry(listed);
        UnicodeString caption;
        if (Bo_ns::IVAQEditObject* object = entry.GetEditObject())
            caption = object->GetLabel();
        else if (!entry.name.empty())
            caption = entry.name;
        else
            caption = Platform::Format(u"%s-%d", UnicodeString::FromUtf8(entry.GetTypeInfo().name()),
                                       static_cast<int32_t>(entry.id));
        int32_t image = -1;
        bool enabled = true;
        if (Callback)
            Callback(entry, 0, caption, image, enabled);
        if (OnlyEnabled && !enabled)
            continue;
        AddItem(Parent, caption, OnClick, enabled, image, entry, number++);
    }
    EnableByItems(Parent);
}

void FillPartsMenu(QMenu* Parent, const TMenuClick& OnClick, const TMenuEntryCallback& Callback,
                   const Bo_ns::TObjectsList& List, const TPartLookup& Lookup) {
    if (!Parent)
        return;
    ClearMenuItems(Parent);
    for (const Bo_ns::TListObject& listed : List) {
        Bo_ns::TListObject entry(listed);
        if (entry.id == PartsMenuSeparator) {
            Parent->addSeparator();
            continue;
        }
        UnicodeString text1;
        UnicodeString text2;
        Bo_ns::IVAQClass* record = nullptr;
        uint32_t activeBits = 0xFFFFFFFF;
        if (!Lookup || !Lookup(entry.id, entry.tag, text1, text2, record, activeBits))
            continue;
        UnicodeString caption = Platform::Format(u"%s %s", text1, text2);
        int32_t image = -1;
        bool enabled = true;
        if (Callback) {
            if (record)
                entry = Bo_ns::TListObject(record, entry.id, entry.name, entry.tag);
            Callback(entry, activeBits, caption, image, enabled);
        }
        AddItem(Parent, caption, OnClick, enabled, image, entry, entry.id);
    }
    EnableByItems(Parent);
}

void ClearMenuItems(QMenu* Parent) {
    if (!Parent)
        return;
    const QList<QAction*> items = Parent->actions();
    for (QAction* item : items) {
        Parent->removeAction(item);
        delete item; // with its entry copy
    }
    Parent->clear();
}

const Bo_ns::TListObject* GetMenuItemEntry(const QAction* Item) {
    if (!Item)
        return nullptr;
    for (QObject* child : Item->children())
        if (auto* copy = dynamic_cast<TMenuEntryCopy*>(child))
            return &copy->Copy;
    return nullptr;
}

void MakeFlat(QWidget* Control) {
    if (!Control)
        return;
    if (auto* frame = qobject_cast<QFrame*>(Control))
        frame->setFrameShape(QFrame::NoFrame);
    QPalette palette = Control->palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::Button));
    Control->setPalette(palette);
    Control->setAutoFillBackground(true);
}

} // namespace Vaqobjecteditor_ns
