// Combo boxes of item-id properties and the label editor of a controller on Qt.
#include "Components/Controls/Qt/Forms/VAQGCItems.h"

#include "Components/Controls/Core/Forms/GCItems.h"
#include "Components/Controls/Qt/Forms/VAQQtText.h"
#include "Shared/Services/VAQApp.h"
#include "Shared/Services/VAQEditorContainerProvider.h"
#include "VAQData/Core/VAQClassBroker.h"
#include "VAQData/Core/VAQDataTypes.h"
#include "VAQData/Identifiers/ItemIDIntf.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>

namespace Vaqforms_ns {

namespace {

TGCCaption CaptionsOf(IVAQEditorContainerProvider* Provider) {
    return [Provider](const UnicodeString& Name) { return Provider ? Provider->GetCaption(Name, Name) : Name; };
}

IVAQEditorContainerProvider* ApplicationProvider() {
    Vaqapp::IVAQApp* App = Vaqapp::GetHostVAQApp();
    return App != nullptr ? App->GetEditorContainerProvider() : nullptr;
}

void Show(QComboBox* Combo, const std::vector<TGCItem>& Items, int32_t Current) {
    const QSignalBlocker Quiet(Combo);
    Combo->clear();
    for (const TGCItem& Item : Items)
        Combo->addItem(ToQString(Item.Text), QVariant::fromValue(reinterpret_cast<quintptr>(Item.Object)));
    Combo->setCurrentIndex(Current);
}

} // namespace

void FillGC_Items(QComboBox* Combo, Bo_ns::IVAQPropertyManager* Object, IVAQEditorContainerProvider* Provider,
                  const UnicodeString& PropertyName) {
    if (Combo == nullptr)
        return;
    std::vector<TGCItem> Items;
    const int32_t Current = ListGCReferenceItems(Object, Provider != nullptr ? Provider->GetItemRegister() : nullptr,
                                                 CaptionsOf(Provider), PropertyName, Items);
    Show(Combo, Items, Current);
}

void FillGC_Items(QComboBox* Combo, Bo_ns::IVAQPropertyManager* Object, IVAQEditorContainerProvider* ValueTexts,
                  const Bo_ns::TBaseVAQDataTypeDef* Type, const UnicodeString& PropertyName) {
    if (Combo == nullptr)
        return;
    std::vector<TGCItem> Items;
    const int32_t Current =
        ListGCTypeItems(Object, ValueTexts != nullptr ? ValueTexts->GetItemRegister() : nullptr, CaptionsOf(ValueTexts),
                        dynamic_cast<const Bo_ns::IVAQItemIDDef*>(Type), PropertyName, Items);
    Show(Combo, Items, Current);
}

void FillGC_Items(QComboBox* Combo, Bo_ns::IVAQPropertyManager* Object, const UnicodeString& TypeName) {
    Bo_ns::TVAQClassBroker* Broker = Bo_ns::GetClassBroker();
    const Bo_ns::TBaseVAQDataTypeDef* Type =
        Broker != nullptr && !TypeName.empty() ? Broker->FindClassByName(TypeName) : nullptr;
    FillGC_Items(Combo, Object, ApplicationProvider(), Type, TypeName);
}

Bo_ns::IVAQClass* GC_ItemObject(const QComboBox* Combo, int32_t Index) {
    if (Combo == nullptr || Index < 0 || Index >= Combo->count())
        return nullptr;
    return reinterpret_cast<Bo_ns::IVAQClass*>(Combo->itemData(Index).value<quintptr>());
}

// ---- the label editor

TECLabelEditGUIProvider::TECLabelEditGUIProvider(QLineEdit* Edit, EC_ns::TVAQEditControllerBase* Controller,
                                                 TECLabelEditRule::THook Hook)
    : QObject(Edit), FEdit(Edit), FRule(Controller, std::move(Hook)) {
    if (Edit != nullptr)
        QObject::connect(Edit, &QLineEdit::editingFinished, this, [this] { EditingFinished(); });
}

void TECLabelEditGUIProvider::ShowLabel(const UnicodeString& Text) {
    if (FEdit == nullptr)
        return;
    FEdit->setText(ToQString(Text));
    FEdit->setModified(false);
}

void TECLabelEditGUIProvider::EditingFinished() {
    // Return and the loss of focus both finish an edit: only the first of them commits.
    if (FEdit == nullptr || !FEdit->isModified())
        return;
    FEdit->setModified(false);
    FRule.Commit(FromQString(FEdit->text()));
}

} // namespace Vaqforms_ns
