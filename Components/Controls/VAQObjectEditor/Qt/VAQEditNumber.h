// The number editors: TVAQEdit_Pot ("Potentiometer", a rotary pot) and TVAQEdit_UpDown ("UpDown", a number field
// with arrow buttons and a units label), both over signed and unsigned 8-, 16- and 32-bit properties and item-id
// references; and TVAQUpDown, the arrow buttons with a 64-bit range.
#pragma once

#include "Components/Controls/VAQObjectEditor/Qt/VAQEditorBase.h"

#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QEvent;
class QLineEdit;
class QToolButton;

namespace Bo_ns {
class TVAQPropertyRef;
}

namespace Vaqpot_ns {
class TVAQPotCtrl;
}

namespace Vaqobjecteditor_ns {

// The property kinds the number editors show; any other is neither shown nor written.
bool IsNumberKind(int32_t Kind);
// The lower or upper bound of a number kind from its type description, at the kind's width (unsigned kinds
// unsigned).
int64_t NumberKindBound(const Bo_ns::TVAQPropertyRef& Ref, int32_t Kind, bool Upper);
// The value of a number kind, or of an item-id reference's id; nothing when it cannot be read.
std::optional<int64_t> ReadNumber(const Bo_ns::TVAQPropertyRef& Ref, int32_t Kind);
// Writes the value through the data source's set-property action with the type of the kind; false for a kind
// that is no number.
bool WriteNumber(EC_ns::TVAQEditControllerBase* DataSource, const UnicodeString& Property, int32_t Kind, int64_t Value);
// Writes the item of the reference's scheme that has the id (its provider's value object) through the
// set-property action; false when there is none.
bool WriteItemID(EC_ns::TVAQEditControllerBase* DataSource, const UnicodeString& Property,
                 const Bo_ns::TVAQPropertyRef& Ref, uint32_t ID);
// The id a pot position picks among sorted ids: the id equal to it, else the nearest lower one; nothing below the
// first.
std::optional<uint32_t> ItemIDForPosition(const std::vector<uint32_t>& SortedIDs, int64_t Position);

// Two arrow buttons over a 64-bit range and position. A click asks OnChanging (false keeps the position), moves the
// position by one within the range and calls OnClick.
class TVAQUpDown : public QWidget {
public:
    explicit TVAQUpDown(QWidget* Parent);
    int64_t Min() const { return FMin; }
    int64_t Max() const { return FMax; }
    int64_t Position() const { return FPosition; }
    void SetMin(int64_t Value) { FMin = Value; }
    void SetMax(int64_t Value) { FMax = Value; }
    void SetPosition(int64_t Value) { FPosition = Value; }
    // Up (true) or down, as a click on that button.
    void Click(bool Up);
    QToolButton* UpButton() const { return FUp; }
    QToolButton* DownButton() const { return FDown; }

    std::function<bool()> OnChanging;
    std::function<void()> OnClick;
    std::function<void()> OnEnter;

protected:
    void focusInEvent(QFocusEvent* Event) override;

private:
    QToolButton* FUp;
    QToolButton* FDown;
    int64_t FMin = 0;
    int64_t FMax = 100;
    int64_t FPosition = 0;
};

class TVAQEdit_Pot : public TVAQEditorBase {
public:
    TVAQEdit_Pot(TVAQEditorGUIFrame* Frame, QWidget* ParentControl, EC_ns::TVAQEditControllerBase* DataSource,
                 const UnicodeString& Property);
    ~TVAQEdit_Pot() override;

    void DoBeginUpdate() override;
    void DoUpdate() override;
    UnicodeString GetDescription() override;
    bool InitFactoryInfo() override;
    void DeclareOptions() override;
    void ReadOptions(const std::vector<UnicodeString>& AssignedNames) override;
    void CalcSize() override;
    void ShowPickMode(bool On) override;

    // The pot's change: writes the position (an item id by ItemIDForPosition) unless a pick took the click.
    void PotChange();
    void GetValueStr(UnicodeString& Text);

    Vaqpot_ns::TVAQPotCtrl* GetPot() const { return FPot; }
    const std::vector<uint32_t>& GetPotItems() const { return FPotItems; }

private:
    Vaqpot_ns::TVAQPotCtrl* FPot = nullptr;
    bool FPotMinGiven = false;
    bool FPotMaxGiven = false;
    bool FUnitsGiven = false;
    bool FMinStrGiven = false;
    std::vector<uint32_t> FPotItems;
};

class TVAQEdit_UpDown : public TVAQEditorBase {
public:
    TVAQEdit_UpDown(TVAQEditorGUIFrame* Frame, QWidget* ParentControl, EC_ns::TVAQEditControllerBase* DataSource,
                    const UnicodeString& Property);
    // The controls hear nothing more of this editor: the focus leaving them while the panel goes stores nothing.
    ~TVAQEdit_UpDown() override;

    void DoBeginUpdate() override;
    void DoUpdate() override;
    void DoClear() override;
    UnicodeString GetDescription() override;
    bool InitFactoryInfo() override;
    void DeclareOptions() override;
    void ReadOptions(const std::vector<UnicodeString>& AssignedNames) override;
    void CalcSize() override;

    // The field's text as a decimal number, held within the buttons' range and written; a text that is no number
    // stores nothing.
    void StoreText(const UnicodeString& Text);
    void StoreValue(int64_t Value);

    QLineEdit* GetEdit() const { return FEdit; }
    TVAQUpDown* GetUpDown() const { return FUpDown; }
    QLabel* GetUnitsLabel() const { return FUnitsLabel; }
    bool IsModified() const { return FModified; }

    // The characters the number field takes.
    static constexpr char16_t ValidChars[] = u"0123456789,.-";

private:
    bool OnKeyPress(QEvent* Event);
    void MarkModified();
    void PlaceUnits(int32_t Gap);

    QLineEdit* FEdit = nullptr;
    QObject* FEditHook = nullptr;
    QObject* FLabelHook = nullptr;
    TVAQUpDown* FUpDown = nullptr;
    QLabel* FUnitsLabel = nullptr;
    bool FModified = false;
    bool FUDMinGiven = false;
    bool FUDMaxGiven = false;
    bool FUnitsGiven = false;
};

TVAQEditorBase* CreateEditPot(TVAQEditorGUIFrame* Frame, QWidget* Parent, EC_ns::TVAQEditControllerBase* DataSource,
                              const UnicodeString& PropertyName);
const TVAQClassDocInfo* EditPotDocInfo();
TVAQEditorBase* CreateEditUpDown(TVAQEditorGUIFrame* Frame, QWidget* Parent, EC_ns::TVAQEditControllerBase* DataSource,
                                 const UnicodeString& PropertyName);
const TVAQClassDocInfo* EditUpDownDocInfo();

inline constexpr Bo_ns::TVAQClassID ClassID_Pot{
    0x37F4CC23, 0xDE3F, 0x426F, {0xB4, 0xE4, 0x09, 0x8B, 0x87, 0xE2, 0x0F, 0x73}};
inline constexpr Bo_ns::TVAQClassID ClassID_UpDown{
    0x7F903943, 0x2044, 0x4926, {0xA9, 0xF0, 0x79, 0xFF, 0xD4, 0xE6, 0xBA, 0x58}};

} // namespace Vaqobjecteditor_ns
