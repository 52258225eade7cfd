#include "Components/VAQPXControls/Qt/VAQObjectEditor/VAQLinkEditorSupport.h"

#include "Components/Controls/VAQObjectEditor/Qt/VAQEditorBase.h"
#include "Components/Controls/VAQObjectEditor/Qt/VAQItemFill.h"
#include "VAQData/Properties/VAQPropertyManager.h"

#include <QPushButton>

namespace Vaqobjecteditor_ns {

Bo_ns::IVAQClass* LinkEditedValue(EC_ns::TVAQEditControllerBase* DataSource, const UnicodeString& Property,
                                  bool& HasProperty) {
    HasProperty = false;
    Bo_ns::IVAQPropertyManager* manager = FirstSelectedManager(DataSource);
    if (!manager)
        return nullptr;
    Bo_ns::TVAQPropertyRef ref = manager->FindProperty(Property);
    if (!ref.IsValid())
        return nullptr;
    HasProperty = true;
    Bo_ns::TVAQPropertyData value;
    return ref->GetValue(value) ? value.AsObject() : nullptr;
}

QPushButton* MakeLinkSelectButton(QWidget* Panel, QWidget* Field, std::function<void()> OnClick) {
    auto* button = new QPushButton(QStringLiteral("Select..."), Panel);
    button->setGeometry(Field->x() + Field->width() + ScaleSize(10), ScaleSize(3), button->sizeHint().width(),
                        ScaleSize(25));
    QObject::connect(button, &QPushButton::clicked, button, std::move(OnClick));
    button->show();
    return button;
}

} // namespace Vaqobjecteditor_ns
