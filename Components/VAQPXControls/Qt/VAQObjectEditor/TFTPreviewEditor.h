// TVAQEdit_TFTPreview ("TFTPreview"): the TFT view held in a property of the edited object, shown read-only.
#pragma once

#include "Components/Controls/VAQObjectEditor/Qt/VAQEditorBase.h"
#include "Components/Controls/VAQObjectEditor/Qt/VAQEditorFactory.h"

namespace Pxd_ns {
class TTFTConfigCtrl;
}

namespace Vaqobjecteditor_ns {

class TVAQEdit_TFTPreview : public TVAQEditorBase {
public:
    TVAQEdit_TFTPreview(TVAQEditorGUIFrame* Frame, QWidget* ParentControl, EC_ns::TVAQEditControllerBase* DataSource,
                        const UnicodeString& Property);
    ~TVAQEdit_TFTPreview() override;

    void DoBeginUpdate() override;
    void DoUpdate() override;
    void DoClear() override;
    bool InitFactoryInfo() override;
    void CalcSize() override;

    Pxd_ns::TTFTConfigCtrl* GetPreview() const { return FPreview; }

private:
    Pxd_ns::TTFTConfigCtrl* FPreview = nullptr;
};

TVAQEditorBase* CreateEditTFTPreview(TVAQEditorGUIFrame* Frame, QWidget* Parent,
                                     EC_ns::TVAQEditControllerBase* DataSource, const UnicodeString& PropertyName);
const TVAQClassDocInfo* EditTFTPreviewDocInfo();

inline constexpr Bo_ns::TVAQClassID ClassID_TFTPreview{
    0x22A0AE89, 0x98FB, 0x4A40, {0xBB, 0xE7, 0xB1, 0xB5, 0x03, 0xFF, 0x45, 0x9F}};

} // namespace Vaqobjecteditor_ns
