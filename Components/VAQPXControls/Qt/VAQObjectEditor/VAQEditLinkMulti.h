// The multi link editors: several audio-id (TVAQEdit_AudioLinkMulti) or logic-id (TVAQEdit_LogicLinkMulti)
// properties of the first edited object, one row each in a two-column list, with the selected row's source in a link
// field and "Select..." below the list. The property name is a comma-separated list of property names.
#pragma once

#include "Components/Controls/VAQObjectEditor/Qt/VAQEditorBase.h"
#include "Components/Controls/VAQObjectEditor/Qt/VAQEditorFactory.h"
#include "Components/VAQPXControls/Qt/VAQObjectEditor/VAQLinkMessages.h"

#include <vector>

class QPushButton;

namespace Basecontrol {
struct TVAQDragData;
}
namespace Bo_ns {
class IVAQClass;
class IVAQEditObject;
} // namespace Bo_ns
namespace Pxd_ns {
class IPXObject;
}
namespace Vaqtree_ns {
class TVTFilterableStringTree;
}

namespace Vaqobjecteditor_ns {

class TVAQAudioLink;
class TVAQLogicLink;

// What both multi editors share: the list and its rows, the cache of the last build, the selection, select and drop.
class TVAQLinkMultiEditor : public TVAQEditorBase {
public:
    // The record of one row node (both editors' rows hold the same).
    struct TNodeData {
        UnicodeString PropertyName;
        UnicodeString FirstText;
        UnicodeString SourceText;
    };

    ~TVAQLinkMultiEditor() override;

    bool InitFactoryInfo() override;
    // The property name is a list of names, not one name.
    bool IsPropertyAccepted(const UnicodeString&, const std::vector<UnicodeString>&) override { return true; }
    void DoBeginUpdate() override;
    void DoUpdate() override;
    void DoClear() override;
    void CalcSize() override;
    // "Select..." and the double click: the picker is pointed at the link field with the selected row's id.
    void Select();

    Vaqtree_ns::TVTFilterableStringTree* GetTree() const { return FTree; }
    QWidget* GetLinkControl() const { return FLinkControl; }
    QPushButton* GetSelectButton() const { return FSelectButton; }
    const std::vector<TNodeData>& GetRows() const { return FRows; }
    // The selected row's index, -1 without one.
    int32_t SelectedRow() const;
    void SelectRow(int32_t Index);
    // The row's current value object (looked up by name on the first edited object), null when it has none.
    Bo_ns::IVAQClass* RowValue(int32_t Index) const;
    // The drag hooks of the list, with the row under the point of the list's viewport.
    void RowDragOver(const Basecontrol::TVAQDragData& Data, int32_t X, int32_t Y, bool& Accept);
    void RowDragDrop(const Basecontrol::TVAQDragData& Data, int32_t X, int32_t Y);

protected:
    TVAQLinkMultiEditor(TVAQEditorGUIFrame* Frame, QWidget* ParentControl, EC_ns::TVAQEditControllerBase* DataSource,
                        const UnicodeString& Property, const Bo_ns::TVAQClassID& ClassID, TLinkPicker Picker,
                        const char16_t* FirstColumn, int32_t FirstWidth, int32_t SourceWidth, bool KeepSelectedIndex);

    virtual QWidget* CreateLink(QWidget* Panel) = 0;
    // Shows the id in the link field (null: the empty id).
    virtual void ShowRowValue(Bo_ns::IVAQClass* Value) = 0;
    virtual UnicodeString RowSourceText(Pxd_ns::IPXObject* Object, Bo_ns::IVAQClass* Value) = 0;
    virtual void SendSelect(Bo_ns::IVAQClass* Value) = 0;
    // Whether the row's id takes the dragged object as its source; the drop writes it into the row's property.
    virtual bool AcceptsDrop(Bo_ns::IVAQClass* RowValue, Bo_ns::IVAQEditObject* Dragged) = 0;
    virtual void WriteDrop(Bo_ns::IVAQEditObject* Dragged, const UnicodeString& PropertyName) = 0;
    // The link field received a source: it is written into the selected row's property.
    void LinkReceived(Bo_ns::IVAQEditObject* Received);

private:
    Pxd_ns::IPXObject* FirstObject() const;
    void Rebuild(Pxd_ns::IPXObject* Object);
    void SelectionChanged();
    void PlaceBelowTree();
    int32_t RowAt(int32_t X, int32_t Y) const;

    const Bo_ns::TVAQClassID* FClassID;
    TLinkPicker FPicker;
    const char16_t* FFirstColumn;
    int32_t FFirstWidth;
    int32_t FSourceWidth;
    bool FKeepSelectedIndex;
    Pxd_ns::IPXObject* FCachedObject = nullptr;
    int32_t FCachedLastChange = 0;
    std::vector<TNodeData> FRows;
    int32_t FMinTreeHeight = -1;
    int32_t FSelectedIndex = -1;
    QWidget* FLinkControl = nullptr;
    QPushButton* FSelectButton = nullptr;
    Vaqtree_ns::TVTFilterableStringTree* FTree = nullptr;
};

class TVAQEdit_AudioLinkMulti : public TVAQLinkMultiEditor {
public:
    using TAudioNodeData = TNodeData;

    TVAQEdit_AudioLinkMulti(TVAQEditorGUIFrame* Frame, QWidget* ParentControl,
                            EC_ns::TVAQEditControllerBase* DataSource, const UnicodeString& Property);
    TVAQAudioLink* GetLink() const;

protected:
    QWidget* CreateLink(QWidget* Panel) override;
    void ShowRowValue(Bo_ns::IVAQClass* Value) override;
    UnicodeString RowSourceText(Pxd_ns::IPXObject* Object, Bo_ns::IVAQClass* Value) override;
    void SendSelect(Bo_ns::IVAQClass* Value) override;
    bool AcceptsDrop(Bo_ns::IVAQClass* RowValue, Bo_ns::IVAQEditObject* Dragged) override;
    void WriteDrop(Bo_ns::IVAQEditObject* Dragged, const UnicodeString& PropertyName) override;
};

class TVAQEdit_LogicLinkMulti : public TVAQLinkMultiEditor {
public:
    using TLogicNodeData = TNodeData;

    TVAQEdit_LogicLinkMulti(TVAQEditorGUIFrame* Frame, QWidget* ParentControl,
                            EC_ns::TVAQEditControllerBase* DataSource, const UnicodeString& Property);
    TVAQLogicLink* GetLink() const;

protected:
    QWidget* CreateLink(QWidget* Panel) override;
    void ShowRowValue(Bo_ns::IVAQClass* Value) override;
    UnicodeString RowSourceText(Pxd_ns::IPXObject* Object, Bo_ns::IVAQClass* Value) override;
    void SendSelect(Bo_ns::IVAQClass* Value) override;
    bool AcceptsDrop(Bo_ns::IVAQClass* RowValue, Bo_ns::IVAQEditObject* Dragged) override;
    void WriteDrop(Bo_ns::IVAQEditObject* Dragged, const UnicodeString& PropertyName) override;
};

TVAQEditorBase* CreateEditAudioLinkMulti(TVAQEditorGUIFrame* Frame, QWidget* Parent,
                                         EC_ns::TVAQEditControllerBase* DataSource, const UnicodeString& PropertyName);
TVAQEditorBase* CreateEditLogicLinkMulti(TVAQEditorGUIFrame* Frame, QWidget* Parent,
                                         EC_ns::TVAQEditControllerBase* DataSource, const UnicodeString& PropertyName);
const TVAQClassDocInfo* EditAudioLinkMultiDocInfo();
const TVAQClassDocInfo* EditLogicLinkMultiDocInfo();

inline constexpr Bo_ns::TVAQClassID ClassID_AudioLinkMulti{
    0x4897E187, 0x82B7, 0x43CB, {0xB8, 0xD5, 0xE1, 0x3A, 0x55, 0x4A, 0xAD, 0x99}};
inline constexpr Bo_ns::TVAQClassID ClassID_LogicLinkMulti{
    0x8B1B4793, 0x8FBC, 0x477E, {0xA9, 0xB4, 0xF9, 0x1A, 0x65, 0xF9, 0x13, 0xA4}};

} // namespace Vaqobjecteditor_ns
