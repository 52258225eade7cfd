// The program's start with a window registers the controller trees' row classes, the flexible key position node and
// the product's editor kinds; its shutdown releases the action parameter types and keeps the classes; the next start
// builds the types again.
#include "Components/Controls/VAQObjectEditor/Qt/VAQEditorFactory.h"
#include "Plexor/PX5App.h"
#include "Plexor/PlexorStart.h"
#include "Plexor/Windows/PlexorWindowMode.h"
#include "Shared/Services/tests/AppTestSupport.h"
#include "VAQData/Core/VAQClassBroker.h"
#include "VAQData/Core/VAQClassID.h"
#include "VAQPXLogic/Framework/ActionParamTypes.h"
#include "VAQPXLogic/Nodes/CtrlHWPartData.h"
#include "VAQPXLogic/Nodes/CtrlIOUnitBrowseData.h"
#include "VAQPXLogic/Nodes/CtrlPortNodeData.h"
#include "VAQPXLogic/Nodes/FlexKeyPosButtonInfoNode.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace startregistrationstests {

namespace {

using namespace Plexor_ns;

struct StartRegistrations : apptest::TAppFixture {
    apptest::TWatchdog Watchdog;
};

// The row classes by class id with the names they are registered under, each made by the broker.
void ExpectRowClasses() {
    const struct {
        const Bo_ns::TVAQClassID& ID;
        const char* Name;
    } Classes[] = {
        {Px_ctrls::ClassID_CtrlHWPartData, "Px_ctrls::TCtrlHWPartData"},
        {Px_ctrls::ClassID_CtrlIOUnitBrowseData, "Px_ctrls::TCtrlIOUnitBrowseData"},
        {Px_ctrls::ClassID_CtrlPortNodeData, "Px_ctrls::TCtrlPortNodeData"},
        {Px_ctrls::ClassID_FlexKeyPosButtonInfoNode, "\"\"::TFlexKeyPosButtonInfoNode"},
    };
    for (const auto& Class : Classes) {
        const char* Name = Bo_ns::GetClassBroker()->GetClassName(&Class.ID);
        ASSERT_NE(Name, nullptr) << Class.Name;
        EXPECT_EQ(std::string(Name), Class.Name);
    }
}

} // namespace

TEST_F(StartRegistrations, AStartRegistersRowClassesAndEditorKindsAndAfterShutdownStartsAgain) {
    for (int Start = 1; Start <= 2; ++Start) {
        SCOPED_TRACE(Start);
        TApplicationHooks Hooks;
        Hooks.TerminalMessages = false;
        AddWindowRegistrations(Hooks);
        // The product's editor kinds come last: the row classes are there when they run.
        std::function<void()> ProjectKinds = Hooks.RegisterProjectEditorKinds;
        bool RowsBeforeProjectKinds = false;
        Hooks.RegisterProjectEditorKinds = [&] {
            RowsBeforeProjectKinds = Bo_ns::GetClassBroker()->IsRegistered(&Px_ctrls::ClassID_CtrlHWPartData) &&
                                     Bo_ns::GetClassBroker()->IsRegistered(&Px_ctrls::ClassID_FlexKeyPosButtonInfoNode);
            ProjectKinds();
        };
        const int Code = WithApplication(
            UnicodeString(),
            [](TPX5App&) -> int {
                ExpectRowClasses();
                Bo_ns::TVAQClassInfo* Info = nullptr;
                std::unique_ptr<Bo_ns::IVAQClass> Row(
                    Bo_ns::GetClassBroker()->Create(&Px_ctrls::ClassID_CtrlIOUnitBrowseData, nullptr, Info, 0));
                EXPECT_NE(dynamic_cast<Px_ctrls::TCtrlIOUnitBrowseData*>(Row.get()), nullptr);
                // The row registration's parameter types: class pointers among them.
                const EC_ns::TParamDesc4Type* ClassPointer = EC_ns::FindActionParamType(typeid(Bo_ns::IVAQClass*));
                EXPECT_NE(ClassPointer, nullptr);
                if (ClassPointer) {
                    EXPECT_EQ(std::u16string(ClassPointer->Name), u"VAQClassPtr");
                }
                // The product's editor kinds by their aliases in any letter case.
                const struct {
                    const char16_t* Alias;
                    const char16_t* GUID;
                } Kinds[] = {
                    {u"LogicLink", u"{C8D4AF03-C7AF-4E0D-BDFE-EE218FF32096}"},
                    {u"logiclinkmulti", u"{8B1B4793-8FBC-477E-A9B4-F91A65F913A4}"},
                    {u"ColorList", u"{032C9C5E-356A-4A4C-88EA-AD43E3AFD74E}"},
                    {u"AUDIOLINK", u"{18F4FCE4-DEF8-4367-BC81-F84272F05841}"},
                    {u"AudioLinkMulti", u"{4897E187-82B7-43CB-B8D5-E13A554AAD99}"},
                    {u"keyedit", u"{BFEE0AE7-6F53-49E8-AACE-CBE1E51A815D}"},
                    {u"KeyColorList", u"{4277DC81-9654-494A-84B5-157C059DDC45}"},
                    {u"ConditionalLabelList", u"{4B0197D3-0FF3-4831-9859-4E048C9DB926}"},
                    {u"EncoderFctnSet", u"{336A372E-75AA-4C79-9DD7-BDC9C7AF6140}"},
                    {u"POTLINK", u"{488F2967-B07D-475E-8157-AB628BBC2216}"},
                    {u"EDGroup", u"{79FDC5F4-889E-4B7E-8F4A-56F3832AF609}"},
                    {u"KeyPreview", u"{F1657797-4E20-4921-B10B-FD5209C8DEE7}"},
                    {u"TFTPreview", u"{22A0AE89-98FB-4A40-BBE7-B1B503FF459F}"},
                    {u"XmlEdit", u"{16E7EB5C-4EDC-4AB8-9815-45D14DD9D266}"},
                };
                for (const auto& Kind : Kinds) {
                    const Bo_ns::TVAQClassID* ID = Vaqobjecteditor_ns::FindEditorClassID(Kind.Alias);
                    EXPECT_EQ(ID ? Bo_ns::ClassIDToString(*ID) : UnicodeString(), UnicodeString(Kind.GUID))
                        << UnicodeString(Kind.Alias).ToUtf8();
                }
                return 0;
            },
            false, Hooks);
        EXPECT_EQ(Code, 0);
        EXPECT_TRUE(RowsBeforeProjectKinds);
        // Shut down: the parameter types are gone, the classes stay.
        EXPECT_EQ(EC_ns::GetActionParamTypeCount(), 0u);
        ExpectRowClasses();
    }
}

} // namespace startregistrationstests
