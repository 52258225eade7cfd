// The row classes of the controller trees: registration and creation by class id, renaming refused, the identity
// tests of part, browse and port rows, copies through Assign and Clone, the shown object's tag and its release.
#include "TestSupport/PXTestDoubles.h"
#include "VAQData/Core/VAQClassID.h"
#include "VAQPXLogic/Framework/ActionParamTypes.h"
#include "VAQPXLogic/Framework/EditControllerBase.h"
#include "VAQPXLogic/Nodes/ControllerNodeClasses.h"
#include "VAQPXLogic/Nodes/CtrlHWPartData.h"
#include "VAQPXLogic/Nodes/CtrlIOUnitBrowseData.h"
#include "VAQPXLogic/Nodes/CtrlPortNodeData.h"
#include "VAQPXLogic/Nodes/FlexKeyPosButtonInfoNode.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace nodedatatests {

using namespace Px_ctrls;
using namespace pxtest;

namespace {

// A project object whose tag operations answer from fields and count the calls that reach them.
class TTagCat : public TCat {
public:
    using TCat::TCat;
    IObjectTag* GetObjectTag(bool Create) override {
        Calls.push_back(Create ? "get+create" : "get");
        return Tag;
    }
    bool DeleteTagIfEmpty() override { return Calls.push_back("delete"), true; }
    bool IsTaggableClass() override { return Calls.push_back("taggable"), true; }
    bool HasTag() override { return Calls.push_back("has"), true; }
    bool ClearTag() override { return Calls.push_back("clear"), true; }
    IObjectTag* Tag = nullptr;
    std::vector<std::string> Calls;
};

// Stands for a part record of the database; the rows only compare its address.
Hwinfo_ns::IHWPartInfo* PartRecord(int& Place) {
    return reinterpret_cast<Hwinfo_ns::IHWPartInfo*>(&Place);
}

class NodeData : public PXTest {
protected:
    void SetUp() override {
        PXTest::SetUp();
        RegisterControllerNodeClasses();
        RegisterFlexKeyPosButtonInfoNode();
    }
    // A browse row of device 1, unit 5, port 3 (kind 1) with that item address and the row kind.
    static std::unique_ptr<TCtrlIOUnitBrowseData> BrowseRow(int32_t Kind, uint16_t Port = 3) {
        auto Row = std::make_unique<TCtrlIOUnitBrowseData>();
        Row->SetKey(Pxd_ns::TUnitItemKey{1, 0, 1, 5, Port});
        Row->ItemAddr = Pxd_ns::TUnitItemAddr(1, 5, Port);
        Row->RowKind = Kind;
        return Row;
    }
};

} // namespace

TEST_F(NodeData, TheClassesAreRegisteredUnderTheirIDsAndNamesAndMadeEmptyWithoutParent) {
    struct TCase {
        const TVAQClassID& ID;
        const char16_t* IDText;
        const char* Name;
    };
    for (const TCase& c :
         {TCase{ClassID_CtrlHWPartData, u"{401E3105-36B3-4E19-A6E3-9A7CCF8C0B22}", "Px_ctrls::TCtrlHWPartData"},
          TCase{ClassID_CtrlIOUnitBrowseData, u"{3E3DEC33-62D1-498F-A19D-52AE672C7829}",
                "Px_ctrls::TCtrlIOUnitBrowseData"},
          TCase{ClassID_CtrlPortNodeData, u"{907B2004-AE83-43DD-8F53-939683FD69D6}", "Px_ctrls::TCtrlPortNodeData"},
          TCase{ClassID_FlexKeyPosButtonInfoNode, u"{EFCFB00B-0898-416E-B1B4-1C739906CE06}",
                "\"\"::TFlexKeyPosButtonInfoNode"}}) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(ClassIDToString(c.ID), UnicodeString(c.IDText));
        ASSERT_NE(GetClassBroker()->GetClassName(&c.ID), nullptr);
        EXPECT_EQ(std::string(GetClassBroker()->GetClassName(&c.ID)), c.Name);
        // Made with a null parent and no class information: an empty object of the class under its id.
        TVAQClassInfo* Info = nullptr;
        std::unique_ptr<IVAQClass> Made(GetClassBroker()->Create(&c.ID, nullptr, Info, 0));
        ASSERT_NE(Made, nullptr);
        EXPECT_TRUE(IsSameClassID(*Made->GetClassInfo()->GetClassID(), c.ID));
        EXPECT_TRUE(Made->IsCloneable());
        auto* Edit = dynamic_cast<IVAQEditObject*>(Made.get());
        ASSERT_NE(Edit, nullptr);
        // No row is renamed.
        const UnicodeString Before = Edit->GetLabel();
        EXPECT_FALSE(Edit->SetLabel(u"Renamed"));
        EXPECT_EQ(Edit->GetLabel(), Before);
        // Null and another class are neither the same nor assigned.
        TVAQEditObjectDummy Other(u"x", 0, 0);
        EXPECT_FALSE(Edit->IsSame(nullptr));
        EXPECT_FALSE(Edit->IsSame(&Other));
        EXPECT_FALSE(Made->Assign(nullptr));
        EXPECT_FALSE(Made->Assign(&Other));
    }
    // Registering again adds nothing and refuses nothing.
    EXPECT_NO_THROW(RegisterControllerNodeClasses());
    EXPECT_NO_THROW(RegisterFlexKeyPosButtonInfoNode());
}

TEST_F(NodeData, ShutDownReleasesTheParameterTypesAndKeepsTheClassesTheNextStartBuildsThemAgain) {
    ASSERT_GT(EC_ns::GetActionParamTypeCount(), 0u);
    ASSERT_NE(EC_ns::FindActionParamType(typeid(IVAQClass*)), nullptr);
    EXPECT_EQ(std::u16string(EC_ns::FindActionParamType(typeid(IVAQClass*))->Name), u"VAQClassPtr");
    UnregisterControllerNodeData();
    EXPECT_EQ(EC_ns::GetActionParamTypeCount(), 0u);
    EXPECT_EQ(EC_ns::FindActionParamType(typeid(IVAQClass*)), nullptr);
    EXPECT_TRUE(GetClassBroker()->IsRegistered(&ClassID_CtrlPortNodeData));
    UnregisterControllerNodeData();
    RegisterControllerNodeClasses();
    EXPECT_EQ(EC_ns::GetActionParamTypeNameCount(), 15u);
    ASSERT_NE(EC_ns::FindActionParamType(typeid(IVAQClass*)), nullptr);
}

TEST_F(NodeData, PartRowsGroupsMatchByPathAndKeyInAnyCasePartsByRecordModeAndIcon) {
    int RecordA = 0;
    int RecordB = 0;
    TCtrlHWPartData Group;
    Group.Caption = u"Fader";
    Group.PartKey = u"Fader";
    Group.PathKey = 0x1234;
    TCtrlHWPartData Other;
    Other.PartKey = u"FADER";
    Other.PathKey = 0x1234;
    EXPECT_TRUE(Group.IsSame(&Other));
    Other.PathKey = 0x1235;
    EXPECT_FALSE(Group.IsSame(&Other));
    Other.PathKey = 0x1234;
    Other.PartKey = u"Faders";
    EXPECT_FALSE(Group.IsSame(&Other));
    // Keys of 64 KiB compare without trouble.
    Group.PartKey = UnicodeString(std::u16string(32768, u'k'));
    Other.PartKey = UnicodeString(std::u16string(32768, u'K'));
    EXPECT_TRUE(Group.IsSame(&Other));

    TCtrlHWPartData Part;
    Part.PartKey = u"Fader";
    Part.PartInfo = PartRecord(RecordA);
    Part.ModeID = 2;
    Part.StatusIcon = 7;
    Part.PathKey = 9;
    struct TCase {
        const char* What;
        std::function<void(TCtrlHWPartData&)> Change;
        bool Same;
    };
    for (const TCase& c : {TCase{"equal", [](TCtrlHWPartData&) {}, true},
                           TCase{"key differs", [](TCtrlHWPartData& r) { r.PartKey = u"Other"; }, true},
                           TCase{"record", [&](TCtrlHWPartData& r) { r.PartInfo = PartRecord(RecordB); }, false},
                           TCase{"mode", [](TCtrlHWPartData& r) { r.ModeID = 3; }, false},
                           TCase{"icon", [](TCtrlHWPartData& r) { r.StatusIcon = 8; }, false},
                           TCase{"path", [](TCtrlHWPartData& r) { r.PathKey = 10; }, false}}) {
        TCtrlHWPartData Row;
        ASSERT_TRUE(Row.Assign(&Part));
        c.Change(Row);
        EXPECT_EQ(Part.IsSame(&Row), c.Same) << c.What;
    }
}

TEST_F(NodeData, CloneMakesARowOfTheSameClassWithEqualFieldsThatIsTheSame) {
    int Record = 0;
    TCtrlHWPartData Part;
    Part.Caption = u"Fader 4";
    Part.PartKey = u"FADER4";
    Part.LabelValue.SetText(u"Label");
    Part.PartID = 11;
    Part.ModeID = 2;
    Part.StatusIcon = 5;
    Part.PartInfo = PartRecord(Record);
    Part.PathKey = 77;
    std::unique_ptr<IVAQClass> Copy(Part.Clone());
    auto* PartCopy = dynamic_cast<TCtrlHWPartData*>(Copy.get());
    ASSERT_NE(PartCopy, nullptr);
    EXPECT_EQ(PartCopy->GetLabel(), u"Fader 4");
    EXPECT_EQ(PartCopy->PartKey, u"FADER4");
    EXPECT_EQ(PartCopy->GetLabelObject()->GetText(), u"Label");
    EXPECT_EQ(PartCopy->PartID, 11u);
    EXPECT_EQ(PartCopy->PartInfo, Part.PartInfo);
    EXPECT_TRUE(Part.IsSame(PartCopy));

    auto Browse = BrowseRow(2);
    Browse->Texts[0] = u"MADI";
    std::unique_ptr<IVAQClass> BrowseCopy(Browse->Clone());
    auto* BrowseClone = dynamic_cast<TCtrlIOUnitBrowseData*>(BrowseCopy.get());
    ASSERT_NE(BrowseClone, nullptr);
    EXPECT_TRUE(IsSameClassID(*BrowseClone->GetClassInfo()->GetClassID(), ClassID_CtrlIOUnitBrowseData));
    EXPECT_EQ(BrowseClone->Texts[0], u"MADI");
    EXPECT_TRUE(Browse->IsSame(BrowseClone));

    TCtrlPortNodeData Port;
    Port.Name = u"MADI 1";
    std::unique_ptr<IVAQClass> PortCopy(Port.Clone());
    ASSERT_NE(dynamic_cast<TCtrlPortNodeData*>(PortCopy.get()), nullptr);
    EXPECT_TRUE(Port.IsSame(dynamic_cast<TCtrlPortNodeData*>(PortCopy.get())));
}

TEST_F(NodeData, BrowseRowsMatchRowsOfTheSameAddressesWhoseKindIsZeroOrTheirOwn) {
    auto Row = BrowseRow(2);
    struct TCase {
        int32_t OtherKind;
        uint16_t OtherPort;
        bool ItemAddrDiffers;
        bool Same;
    };
    for (const TCase& c : {TCase{0, 3, false, true}, TCase{2, 3, false, true}, TCase{3, 3, false, false},
                           TCase{0, 4, false, false}, TCase{2, 3, true, false}}) {
        auto Other = BrowseRow(c.OtherKind, c.OtherPort);
        if (c.ItemAddrDiffers)
            Other->ItemAddr = Pxd_ns::TUnitItemAddr(1, 5, 9);
        EXPECT_EQ(Row->IsSame(Other.get()), c.Same) << c.OtherKind << "/" << c.OtherPort << "/" << c.ItemAddrDiffers;
    }
    // A row of kind 3 is not the same as one of kind 2 either way round.
    EXPECT_FALSE(BrowseRow(3)->IsSame(BrowseRow(2).get()));

    // A plain identifier of the same address: a port identifier never matches a row of kind 4.
    Pxd_ns::TBUnitItemIdent Port(Pxd_ns::TUnitItemKey{1, 0, 1, 5, 3});
    Pxd_ns::TBUnitItemIdent Key(Pxd_ns::TUnitItemKey{1, 0, 2, 5, 3});
    Pxd_ns::TBUnitItemIdent Elsewhere(Pxd_ns::TUnitItemKey{2, 0, 1, 5, 3});
    EXPECT_FALSE(BrowseRow(4)->IsSame(&Port));
    EXPECT_TRUE(BrowseRow(2)->IsSame(&Port));
    EXPECT_TRUE(BrowseRow(4)->IsSame(&Key));
    EXPECT_FALSE(BrowseRow(2)->IsSame(&Elsewhere));
}

TEST_F(NodeData, BrowseRowAssignCopiesEverythingAndTagCallsReachTheShownObjectUntilReleased) {
    TTagCat Shown(nullptr, 4);
    auto Row = BrowseRow(3);
    Row->SetRefObject(&Shown);
    Row->CallbackData = 42;
    Row->OnGetData = [](TCtrlIOUnitBrowseData&, uint32_t) {};
    for (size_t I = 0; I < TCtrlIOUnitBrowseData::BrowseWordCount; ++I)
        Row->BrowseData[I] = 100 + uint32_t(I);
    for (size_t I = 0; I < TCtrlIOUnitBrowseData::TextCount; ++I)
        Row->Texts[I] = u"T" + UnicodeString(std::u16string(1, char16_t(u'0' + I)));
    Row->Texts[9] = UnicodeString(std::u16string(32768, u'x'));

    TCtrlIOUnitBrowseData Copy;
    ASSERT_TRUE(Copy.Assign(Row.get()));
    EXPECT_EQ(Copy.GetKey(), Row->GetKey());
    EXPECT_EQ(Copy.RowKind, 3);
    EXPECT_EQ(Copy.ItemAddr, Row->ItemAddr);
    EXPECT_EQ(Copy.CallbackData, 42u);
    EXPECT_EQ(Copy.OnGetData, Row->OnGetData);
    EXPECT_EQ(Copy.BrowseData, Row->BrowseData);
    EXPECT_EQ(Copy.Texts, Row->Texts);
    EXPECT_EQ(Copy.GetShownObject(), static_cast<IVAQEditObject*>(&Shown));
    // Another class changes nothing.
    Pxd_ns::TBUnitItemIdent Plain(Pxd_ns::TUnitItemKey{9, 0, 1, 9, 9});
    EXPECT_FALSE(Copy.Assign(&Plain));
    EXPECT_EQ(Copy.CopyPropertiesFrom(&Plain), 0);
    EXPECT_EQ(Copy.GetKey(), Row->GetKey());

    // The five tag operations are the shown object's.
    EXPECT_EQ(Copy.GetObjectTag(true), nullptr);
    EXPECT_TRUE(Copy.DeleteTagIfEmpty());
    EXPECT_TRUE(Copy.IsTaggableClass());
    EXPECT_TRUE(Copy.HasTag());
    EXPECT_TRUE(Copy.ClearTag());
    EXPECT_EQ(Shown.Calls, (std::vector<std::string>{"get+create", "delete", "taggable", "has", "clear"}));

    // Released, the row shows nothing and answers 0 or false without reaching the object.
    Shown.Calls.clear();
    Copy.ReleaseRef();
    EXPECT_EQ(Copy.GetShownObject(), nullptr);
    EXPECT_EQ(Copy.GetObjectTag(true), nullptr);
    EXPECT_FALSE(Copy.DeleteTagIfEmpty());
    EXPECT_FALSE(Copy.IsTaggableClass());
    EXPECT_FALSE(Copy.HasTag());
    EXPECT_FALSE(Copy.ClearTag());
    EXPECT_TRUE(Shown.Calls.empty());
    // A row that never showed an object answers the same.
    TCtrlIOUnitBrowseData Empty;
    EXPECT_FALSE(Empty.HasTag());
    EXPECT_EQ(Empty.GetObjectTag(true), nullptr);
}

namespace {

// A controller whose rows are the browse rows it is given.
class TBrowseController : public EC_ns::TVAQEditControllerBase {
public:
    TBrowseController() : TVAQEditControllerBase(nullptr, nullptr) {}
    std::vector<std::unique_ptr<TCtrlIOUnitBrowseData>> Rows;

protected:
    void FillObjectList(TObjectsList& List, const TListObject*, uint16_t) override {
        uint32_t ID = 0;
        for (auto& Row : Rows)
            List.push_back(TListObject(static_cast<IVAQEditObject*>(Row.get()), ++ID));
    }
};

} // namespace

TEST_F(NodeData, ABrowseRowReleasedWhileShownKeepsItsLabelAndTheSelection) {
    TTagCat Shown(nullptr, 4);
    TBrowseController Controller;
    for (uint16_t Port = 1; Port <= 3; ++Port) {
        Controller.Rows.push_back(BrowseRow(2, Port));
        Controller.Rows.back()->SetRefObject(&Shown);
    }
    Controller.SetEditMode(EC_ns::cmEdit);
    Controller.UpdateObjectsList();
    Controller.SelectIndex(1, false);
    ASSERT_EQ(Controller.GetSelectedCount(), 1);
    Controller.Rows[1]->ReleaseRef();
    auto* Selected = dynamic_cast<TCtrlIOUnitBrowseData*>(Controller.GetFirstSelected());
    ASSERT_EQ(Selected, Controller.Rows[1].get());
    EXPECT_FALSE(Selected->GetLabel().empty());
    EXPECT_FALSE(Selected->HasTag());
    Controller.UpdateObjectsList();
    EXPECT_EQ(Controller.GetFirstSelected(), static_cast<IVAQEditObject*>(Controller.Rows[1].get()));
}

TEST_F(NodeData, PortRowsStartAsKind98CloneThroughTheBrokerAndCompareByKindObjectIDAndName) {
    TCtrlPortNodeData Fresh;
    EXPECT_EQ(Fresh.NodeKind, 98);
    EXPECT_EQ(Fresh.GetRefObject(), nullptr);
    EXPECT_EQ(Fresh.GetLabelObject(), nullptr);

    TCat Port(nullptr, 3);
    TCtrlPortNodeData Node;
    Node.Name = u"MADI 1";
    Node.AudioID.SetValue(0x01008001u);
    Node.NodeKind = 2;
    Node.SetRefObject(&Port);
    std::unique_ptr<IVAQClass> Copy(Node.Clone());
    auto* Clone = dynamic_cast<TCtrlPortNodeData*>(Copy.get());
    ASSERT_NE(Clone, nullptr);
    EXPECT_EQ(Clone->Name, u"MADI 1");
    EXPECT_EQ(Clone->AudioID.GetValue(), 0x01008001u);
    EXPECT_EQ(Clone->NodeKind, 2);
    EXPECT_EQ(Clone->GetRefObject(), static_cast<IVAQEditObject*>(&Port));
    EXPECT_TRUE(Node.IsSame(Clone));
    EXPECT_EQ(Clone->GetLabel(), u"MADI 1");
    struct TCase {
        const char* What;
        std::function<void(TCtrlPortNodeData&)> Change;
    };
    TCat OtherPort(nullptr, 4);
    for (const TCase& c : {TCase{"kind", [](TCtrlPortNodeData& n) { n.NodeKind = 3; }},
                           TCase{"object", [&](TCtrlPortNodeData& n) { n.SetRefObject(&OtherPort); }},
                           TCase{"audio id", [](TCtrlPortNodeData& n) { n.AudioID.SetValue(0x01000001u); }},
                           TCase{"name", [](TCtrlPortNodeData& n) { n.Name = u"MADI 2"; }},
                           TCase{"name case", [](TCtrlPortNodeData& n) { n.Name = u"madi 1"; }}}) {
        TCtrlPortNodeData Other;
        ASSERT_TRUE(Other.Assign(&Node));
        ASSERT_TRUE(Node.IsSame(&Other)) << c.What;
        c.Change(Other);
        EXPECT_FALSE(Node.IsSame(&Other)) << c.What;
    }
    // A plain node's copy keeps its content; each row frees its own audio id once.
    TPortNodeData Plain;
    Plain.Name = u"P";
    Plain.NodeKind = 3;
    Plain.AudioID.SetValue(0x01000002u);
    auto FromPlain = std::make_unique<TCtrlPortNodeData>(Plain);
    EXPECT_EQ(FromPlain->Name, u"P");
    EXPECT_EQ(FromPlain->NodeKind, 3);
    Plain = *FromPlain;
    TPortNodeData& Same = Plain;
    Plain = Same;
    FromPlain.reset();
    EXPECT_EQ(Plain.AudioID.GetValue(), 0x01000002u);
}

} // namespace nodedatatests
