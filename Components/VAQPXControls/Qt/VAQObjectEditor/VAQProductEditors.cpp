#include "Components/VAQPXControls/Qt/VAQObjectEditor/VAQProductEditors.h"

#include "Components/Controls/VAQObjectEditor/Qt/VAQEditorFactory.h"

namespace Vaqobjecteditor_ns {

size_t RegisterProductEditors() {
    size_t registered = 0;
    // Group editors are made by their GUI frame, never through the factory: the entry carries the kind name only.
    TFactoryInfo group;
    group.KindName = u"ED_Group";
    if (RegisterEditor(ClassID_EDGroup, std::move(group))) {
        RegisterEditorAlias(u"EDGroup", ClassID_EDGroup);
        ++registered;
    }
    return registered;
}

} // namespace Vaqobjecteditor_ns
