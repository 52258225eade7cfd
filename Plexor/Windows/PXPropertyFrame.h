// TPropertyFrm: a part's hardware options as check boxes and drop-down lists in group boxes, each editing a bit
// field of the object's option words.
#pragma once

#include "Plexor/Windows/BaseFrame.h"

#include <deque>
#include <map>
#include <set>
#include <unordered_map>

class QGroupBox;
class QVBoxLayout;

namespace Bo_ns {
template <class T>
class TBVVector;
class TObjectsList;
} // namespace Bo_ns

namespace Hwinfo_ns {
class THWProperty;
} // namespace Hwinfo_ns

namespace Plexor_ns {

// One property record shown in the frame: its block ID and the panel and editing control made for it (none for
// a record of another kind or a bit field that does not fit the words).
struct TGUIProp {
    uint32_t ID = 0;
    std::set<QWidget*> Controls;
};

// The records of one group name and the box that shows them.
struct TGUIPropGroup {
    QGroupBox* GroupBox = nullptr;
    std::deque<TGUIProp> Props;
};

class TPropertyFrm : public TBaseFrame {
public:
    explicit TPropertyFrm(QWidget* Owner = nullptr);
    ~TPropertyFrm() override;

    // Rebuilds the frame for the word vector (not owned) and the property records (entries held as IHWInfo);
    // a null list leaves the frame empty and RequiredHeight as it was.
    void SetData(Bo_ns::TBVVector<unsigned int>* Values, Bo_ns::TObjectsList* Properties);
    int RequiredHeight() const noexcept { return FRequiredHeight; }
    const std::map<UnicodeString, TGUIPropGroup>& Groups() const noexcept { return FGroups; }
    Bo_ns::TBVVector<unsigned int>* Values() const noexcept { return FValues; }

    // The field of the record in its word; 0 for a record whose field does not fit.
    uint32_t GetBits(Hwinfo_ns::THWProperty* Record);
    // Writes the value, cut to the field's width, into the record's field, leaving the other bits of the word;
    // then notes the object modified and marks the project modified. False when the field does not fit.
    bool SetBits(Hwinfo_ns::THWProperty* Record, uint32_t Value);

    void CheckBoxClick(QObject* Sender);
    void ComboBoxSelect(QObject* Sender);

    // The record whose control the widget is (its tag); null for another widget.
    Hwinfo_ns::THWProperty* RecordOf(const QObject* Control) const;

private:
    // Where a record's field sits; Valid only for a word index 0-255, an offset 0-31 and a width 1-32 that ends
    // within the word.
    struct TField {
        uint32_t Index = 0;
        uint32_t Offset = 0;
        uint64_t Mask = 0;
        bool Valid = false;
    };
    static TField FieldOf(Hwinfo_ns::THWProperty& Record);

    void ClearGroups();
    void AppendProperty(Hwinfo_ns::THWProperty& Record);
    void CreatePropertyControl(Hwinfo_ns::THWProperty& Record, const TField& Field, TGUIPropGroup& Group);
    // The field's bits in the words; 0 past their end.
    uint32_t ReadField(const TField& Field);

    Bo_ns::TBVVector<unsigned int>* FValues = nullptr;
    std::map<UnicodeString, TGUIPropGroup> FGroups;
    std::unordered_map<const QObject*, Hwinfo_ns::THWProperty*> FTags;
    // The boxes that got panels during SetData and are grown at its end.
    std::set<QGroupBox*> FGrown;
    QVBoxLayout* FLayout = nullptr;
    int FRequiredHeight = 0;
};

} // namespace Plexor_ns
