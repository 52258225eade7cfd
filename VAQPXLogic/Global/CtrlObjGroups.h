// TEditControllerObjGroups: the object groups of the current project, the objects tagged with each, and a check box
// per group that tells whether the objects handed to the controller (its current objects) carry that group; ticking
// or clearing the box adds or removes the group in the tags of all of them.
#pragma once

#include "VAQPXLogic/PX/EditControllerPXBOBase.h"

#include <memory>
#include <vector>

namespace Bo_ns {
class IObjectGroup;
class IObjectTag;
class TObjectGroups;
class TObjectTagManager;
class TUID;
} // namespace Bo_ns

namespace Pxd_ns {

class IVAQTaggableObject;

class TEditControllerObjGroups : public TEditControllerPXBOBase {
public:
    static constexpr uint32_t Kind = 0x01120026;
    static constexpr int32_t ecaColor = 100;
    // Applies the group of the parameters to the current objects ("Value": add, else remove); run by the boxes.
    static constexpr int32_t ecaApplyGroup = 251;
    // Actions of other controllers this one follows: the removal of signals, and the I/O-unit browser's rebuild.
    static constexpr int32_t ecaRemoveSignals = 177;
    static constexpr int32_t ecaBrowserRebuild = 109;
    static constexpr uint32_t BrowserKind = 0x01120057;
    static constexpr uint32_t MaxGroups = 100;
    static constexpr uint32_t FirstGroupID = 1;
    static constexpr uint32_t LastGroupID = 255;
    // The option that shows the check boxes.
    static constexpr uint8_t ecoCheckBoxes = 8;

    TEditControllerObjGroups(EC_ns::IVAQEC_Container* Container, EC_ns::TVAQEditCtrlBaseInit* Init);
    ~TEditControllerObjGroups() override;

    // 1 below 100 groups; 7 and 100 with a selection; 251 with a current object and a selection; every other id the
    // framework's.
    bool IsActionEnabled(int32_t ActionID, EC_ns::TVAQEditCtrlDragObject* DragObject = nullptr) override;
    // Column 1 the row object's text (a group's label), "-" for a row without one; every other "".
    UnicodeString GetCellText(Bo_ns::IVAQEditObject* Row, int32_t Column) override;
    // A group row in column 0 carries its own id (its colour mark); other rows none.
    uint32_t GetObjectTag(Bo_ns::IVAQEditObject* Row, int32_t Column) override;
    // 2 (a box) with option 8, else 0.
    int32_t GetCheckType(int32_t Row) override;
    // For a group row with option 8: 2 when every current object carries the group, 4 when some do, else 0.
    int32_t GetCheckState(int32_t Row) override;
    // Runs 251 for the row's group with "Value" = (State == 2), unless the view is being updated.
    void OnCheckStateChanged(int32_t Row, int32_t State) override;
    // A free id of the group vector in 1 to 255.
    uint32_t GetNewElementID() override;

    // ---- the current objects, as the tag-edit frame hands them
    // Forgets the current objects and their references; refreshes the view.
    void ClearObjects();
    // The taggable objects of the entries (an I/O-unit browser row stands for the object it shows; every other
    // object for the first taggable edit object on the way up from it) become the current objects.
    void SetObjects(const Bo_ns::TObjectsList& List);
    bool HasObjects() const noexcept { return !FObjects.empty(); }
    bool HasSingleObject() const noexcept { return FObjects.size() == 1; }
    const std::vector<IVAQTaggableObject*>& GetCurrentObjects() const noexcept { return FObjects; }
    // The block objects behind the current objects, and one id path per reference.
    const std::vector<Bo_ns::IBlockObject*>& GetObjectReferences() const noexcept { return FReferences; }
    size_t GetObjectIDCount() const noexcept { return FIDs.size(); }
    Bo_ns::TObjectGroups* GetGroups() const noexcept { return FGroups; }

    // Action 100: asks the colour dialog for the first selected group's colour and sets it (no undo step; the
    // project is marked modified).
    void ChooseGroupColor();

protected:
    uint32_t GetOwnKind() override { return Kind; }
    // Whatever is offered: the group vector of the current project's tag manager.
    bool CheckContext(Bo_ns::IBlockObject*& Context) override;
    // The group vector and its tag manager; a change clears the current objects. No context (asleep) keeps both.
    bool InitContext(EC_ns::TVAQEditControllerBase* Remote) override;
    void RegisterActions() override;
    bool DoOnAction(int32_t ActionID, EC_ns::TVAQEditCtrlDragObject* Parameters, bool& Handled,
                    bool& UpdateView) override;
    // The groups at the root; under a group the objects whose tag holds it.
    void FillObjectList(Bo_ns::TObjectsList& List, const Bo_ns::TListObject* Parent, uint16_t Level) override;
    bool HasChildren(const Bo_ns::TListObject& Row) override;
    // 1076 (an object goes) and 1226 (a controller was made); the rest the framework's.
    void DoHandleECMsg(EC_ns::TECMessage& Message) override;
    void DoOnNotifyActionState(EC_ns::TVAQEditControllerBase* Sender, int32_t ActionID, uint8_t State,
                               EC_ns::TVAQEditCtrlDragObject* Parameters) override;
    // Asleep: the references go (the ids stay); awake: the references and current objects are rebuilt from the ids
    // that resolve again.
    void OnEditModeChange(int8_t NewMode, int8_t OldMode) override;

private:
    struct TTagSlot {
        Bo_ns::IObjectTag* Tag = nullptr;
        Bo_ns::IBlockObject* TagBlock = nullptr;
        uint32_t Index = 0;
        uint32_t TagCount = 0; // the tag count when the object had no tag
        uint64_t Checked = 0;  // the tag list's changes when the slot was last found true
        bool HasID = false;    // the tag had an ID: the list counts its going
        bool Known = false;
    };

    void AppendObject(IVAQTaggableObject* Object, Bo_ns::IBlockObject* Block);
    void AddObjectRef(Bo_ns::IBlockObject* Object);
    void RemoveObjectRef(Bo_ns::IBlockObject* Object);
    // Forgets the references, ids and current objects at or below the object.
    void ForgetBelow(Bo_ns::IBlockObject* Object);
    void RemoveCurrentObject(size_t Index);
    void EraseReferences();
    // Which slots are still true: no tag with an ID came or went since the slot was found true, else its tag in its
    // place in the manager's list and still naming its object; without a tag, no tag added since. One lock of the
    // list for all.
    void MarkKeptTags();
    // The tag of the current object, or null: from its slot when MarkKeptTags kept it, else looked up and kept there.
    Bo_ns::IObjectTag* TagOf(size_t Index);
    Bo_ns::IObjectGroup* GroupAtRow(int32_t Row) const;
    bool ApplyGroup(EC_ns::TVAQEditCtrlDragObject* Parameters);
    void FollowController(EC_ns::TVAQEditControllerBase* Other);
    void Dispatch(bool On);

    Bo_ns::TObjectGroups* FGroups = nullptr;         // not owned
    Bo_ns::TObjectTagManager* FTagManager = nullptr; // not owned
    std::vector<IVAQTaggableObject*> FObjects;       // current objects, not owned
    std::vector<Bo_ns::IBlockObject*> FObjectBlocks; // their block objects
    std::vector<TTagSlot> FSlots;                    // where their tags were found
    std::vector<uint8_t> FKept;                      // per slot, during one check: still true
    uint64_t FTagChanges = 0;                        // during one check: the tag list's changes
    std::vector<Bo_ns::IBlockObject*> FReferences;   // not owned
    std::vector<std::unique_ptr<Bo_ns::TUID>> FIDs;  // owned, one per reference
};

} // namespace Pxd_ns
