// TVAQEdit_KeyPreview ("KeyPreview"): the selected key's face as it looks on the console, with its label. Read-only.
#pragma once

#include "Components/Controls/VAQObjectEditor/Qt/VAQEditorBase.h"
#include "Components/Controls/VAQObjectEditor/Qt/VAQEditorFactory.h"

namespace Pxd_ns {
class IKey;
class TVAQKeyDrawCtrl;
} // namespace Pxd_ns

namespace Vaqobjecteditor_ns {

class TVAQEdit_KeyPreview : public TVAQEditorBase {
public:
    TVAQEdit_KeyPreview(TVAQEditorGUIFrame* Frame, QWidget* ParentControl, EC_ns::TVAQEditControllerBase* DataSource,
                        const UnicodeString& Property);
    ~TVAQEdit_KeyPreview() override;

    // The property names nothing: the editor shows whatever key is selected.
    bool IsPropertyAccepted(const UnicodeString&, const std::vector<UnicodeString>&) override { return true; }
    void DoBeginUpdate() override;
    void DoUpdate() override;
    void DoClear() override;
    bool InitFactoryInfo() override;
    void CalcSize() override;

    Pxd_ns::TVAQKeyDrawCtrl* GetKeyDrawCtrl() const { return FKeyDraw; }

private:
    Pxd_ns::TVAQKeyDrawCtrl* FKeyDraw = nullptr;
};

// The text shown while no key is selected.
inline constexpr char16_t NoKeyProvidedText[] = u"NO Key provided!";

TVAQEditorBase* CreateEditKeyPreview(TVAQEditorGUIFrame* Frame, QWidget* Parent,
                                     EC_ns::TVAQEditControllerBase* DataSource, const UnicodeString& PropertyName);
const TVAQClassDocInfo* EditKeyPreviewDocInfo();
// The six child records of the documentation of the preview and function-set kinds: "data" and "options" not
// supported, "enabled", "visible", "align" and "margins" as for every editor.
const TVAQClassDocInfo* UnsupportedDataDocChildren();

inline constexpr Bo_ns::TVAQClassID ClassID_KeyPreview{
    0xF1657797, 0x4E20, 0x4921, {0xB1, 0x0B, 0xFD, 0x52, 0x09, 0xC8, 0xDE, 0xE7}};

} // namespace Vaqobjecteditor_ns
