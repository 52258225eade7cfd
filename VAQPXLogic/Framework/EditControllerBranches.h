// The two branches of the controller base: TVAQEditControllerBlockObject (rows are the elements of a block-object
// vector) and TVAQEditControllerBlockValue (rows are the values of a block-value vector).
#pragma once

#include "VAQPXLogic/Framework/EditControllerBase.h"

namespace Bo_ns {
class IBlockValue;
class IBOBaseVector;
class IBVBaseVector;
} // namespace Bo_ns

namespace EC_ns {

class TVAQEditControllerBlockObject : public TVAQEditControllerBase {
public:
    TVAQEditControllerBlockObject(IVAQEC_Container* Container, TVAQEditCtrlBaseInit* Init)
        : TVAQEditControllerBase(Container, Init) {}

    // The edited vector: the context as a block-object vector, or null. A controller whose context only leads to
    // its vector (a type whose elements live elsewhere) answers that vector.
    virtual Bo_ns::IBOBaseVector* GetEditedVector();
    // The id a new element gets: the element count (one less with option 1).
    virtual uint32_t GetNewElementID();
    // Puts the one selected object's label, or "<Object MultiRename>", into the "LabelText" parameter.
    void PrepareRename(TVAQEditCtrlDragObject* DragObject);
    // The edited vector, for a row that is one of its elements.
    Bo_ns::IBOBaseVector* GetSortableContainerOf(const Bo_ns::TListObject& Row) override;

protected:
    void FillObjectList(Bo_ns::TObjectsList& List, const Bo_ns::TListObject* Parent, uint16_t Level) override;
    // 1 adds an element and selects it, 7 removes the selection, 8 renames the one selected object.
    bool DoOnActionBase(int32_t ActionID, TVAQEditCtrlDragObject* Parameters, bool& Handled, bool& UpdateView) override;
    // Creates the new element while action 1 is enabled; whether one was made.
    virtual bool CreateNewElement(Bo_ns::IBlockObject*& Element, TVAQEditCtrlDragObject* Parameters);
    virtual bool RemoveListObject(const Bo_ns::TListObject& Entry);
    // Options 1 and 2: renumbers the edited vector's ids from 0 or 1 before elements are inserted or moved.
    void RenumberIfAsked(Bo_ns::IBOBaseVector* Vector);
    // Moves the rows' elements to the index (the end for -1 or past it) in one undo step "Move ".
    int32_t MoveObjects(int32_t Index, const Bo_ns::TObjectsList& Rows) override;
    // There is an edited vector, and no clipboard object is that vector or lies above it.
    bool AcceptsPaste(const TVAQEditClipboard& Clipboard) override;
    // Adds a copy of each block object of the vector's element class (ids from GetNewElementID, after the
    // renumbering of options 1 and 2); a cut removes each original from its own vector after copying it, and an
    // original already in the edited vector stays where it is.
    int32_t PasteObjects(const Bo_ns::TObjectsList& Objects, bool Cut,
                         std::vector<Bo_ns::IVAQEditObject*>& Pasted) override;
    // Asked by the paste before each object it adds: whether one more fits; the paste stops at the first refusal.
    // By default Paste (4) still enabled, which holds a controller to its limit object by object.
    virtual bool AcceptsNextPasted(Bo_ns::IBlockObject* Source) { return IsActionEnabled(ecaPaste); }
};

class TVAQEditControllerBlockValue : public TVAQEditControllerBase {
public:
    TVAQEditControllerBlockValue(IVAQEC_Container* Container, TVAQEditCtrlBaseInit* Init)
        : TVAQEditControllerBase(Container, Init) {}

    Bo_ns::IBVBaseVector* GetEditedVector();
    // The position in the edited vector of the value stored at that address (compared by address only, so a value
    // that left the vector is never touched), or -1.
    int32_t IndexOfValue(const Bo_ns::IVAQEditObject* Value);

protected:
    // One row per value: values that are edit objects are the rows themselves, others a row with id = the value's
    // position and its number as tag.
    void FillObjectList(Bo_ns::TObjectsList& List, const Bo_ns::TListObject* Parent, uint16_t Level) override;
    // 1 adds a value to the vector (CreateNewElement); the new value is the selected row afterwards. 7 removes the
    // selected values.
    bool DoOnActionBase(int32_t ActionID, TVAQEditCtrlDragObject* Parameters, bool& Handled, bool& UpdateView) override;
    // Appends a new value while action 1 is enabled (the vector saved for undo first); whether one was made.
    virtual bool CreateNewElement(Bo_ns::IBlockValue*& Element, TVAQEditCtrlDragObject* Parameters);
    // There is an edited vector.
    bool AcceptsPaste(const TVAQEditClipboard& Clipboard) override;
    // Appends a new value for each object that is a value of the vector's element class and takes it
    // (CopyPropertiesFrom); a cut's originals leave their own vector once every value is added.
    int32_t PasteObjects(const Bo_ns::TObjectsList& Objects, bool Cut,
                         std::vector<Bo_ns::IVAQEditObject*>& Pasted) override;
    // Asked by the paste before each value it adds: whether one more fits; the paste stops at the first refusal.
    // By default Paste (4) still enabled.
    virtual bool AcceptsNextPasted(Bo_ns::IVAQEditObject* Source) { return IsActionEnabled(ecaPaste); }
    // The values of the vector changed place: the clipboard forgets what it holds of this vector.
    void ValuesMoved();
};

} // namespace EC_ns
