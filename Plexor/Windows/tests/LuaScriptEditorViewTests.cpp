// A console's Lua script in the text view offscreen, through the program's own controller and visualizer: the script
// shows, typing reaches the controller and enables Save, the parse error shows read-only, and Save keeps the text.
#include "Components/Controls/Qt/Forms/VAQActionBinding.h"
#include "Components/Controls/Qt/Forms/VAQQtText.h"
#include "Components/Controls/Qt/TestSupport/QtTestSupport.h"
#include "Components/Controls/Qt/VAQTextView/VAQTextVisualizer.h"
#include "Plexor/PX5App.h"
#include "Plexor/PlexorStart.h"
#include "Shared/Services/tests/AppTestSupport.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQPXData/Devices/BaseDevice.h"
#include "VAQPXData/Logic/Logic.h"
#include "VAQPXData/Logic/ScriptLUA.h"
#include "VAQPXData/Project/PXProjectManager.h"
#include "VAQPXLogic/PX/PXCtrlFactory.h"
#include "VAQPXLogic/Scripts/CtrlScriptLUA.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace luascripteditorviewtests {

using namespace Plexor_ns;

struct LuaScriptEditorView : apptest::TAppFixture {
    apptest::TWatchdog Watchdog;
};

TEST_F(LuaScriptEditorView, TypedTextReachesTheControllerAndEnablesSave) {
    TApplicationHooks Hooks;
    Hooks.TerminalMessages = false;
    const int Code = WithApplication(
        UnicodeString(),
        [&](TPX5App& App) {
            auto* Manager = dynamic_cast<Pxd_ns::TPXProjectManager*>(App.GetProjManager());
            auto* Device = Manager != nullptr ? dynamic_cast<Pxd_ns::TBaseDevice*>(Manager->NewDevice(7)) : nullptr;
            auto* Logic = Device != nullptr ? dynamic_cast<Pxd_ns::TLogic*>(Device->GetLogic()) : nullptr;
            if (Logic == nullptr) {
                ADD_FAILURE() << "no console with a logic";
                return 1;
            }
            Pxd_ns::TScriptLUA& Script = Logic->GetScript();
            Script.SetPropValue(u"Script", UnicodeString(u"-- key 1 lights the talkback\n"
                                                         u"function talk(on)\n  x = on\nend\n"
                                                         u"trigger = {{func='talk', comment='Talkback'}}\n"));

            QWidget Form;
            auto* Layout = new QVBoxLayout(&Form);
            auto* Text = new QPlainTextEdit(&Form);
            auto* Error = new QPlainTextEdit(&Form);
            Error->setMaximumHeight(40);
            auto* Buttons = new QHBoxLayout;
            auto* Save = new QPushButton(QStringLiteral("Save"), &Form);
            auto* Send = new QPushButton(QStringLiteral("Send"), &Form);
            Buttons->addWidget(Save);
            Buttons->addWidget(Send);
            Buttons->addStretch();
            Layout->addWidget(Text);
            Layout->addWidget(Error);
            Layout->addLayout(Buttons);
            Form.resize(420, 260);
            Form.show();
            Vaqtextview_ns::TVAQTextViewControl Control;
            Control.AddEdit(Text, 0);
            Control.AddEdit(Error, 1);

            std::unique_ptr<EC_ns::IVAQEditController> Made(
                Pxd_ns::TPXCtrlFactory::Instance().Create(nullptr, Pxd_ns::TEditControllerScriptLUA::Kind, nullptr));
            auto* Controller = dynamic_cast<Pxd_ns::TEditControllerScriptLUA*>(Made.get());
            if (Controller == nullptr) {
                ADD_FAILURE() << "no Lua script controller";
                return 1;
            }
            Controller->SetEditMode(EC_ns::cmEdit);
            Controller->SetViewControl(&Control);
            Controller->SetContext(static_cast<Bo_ns::IBlockObject*>(&Script));
            EXPECT_TRUE(Vaqforms_ns::BindButton(Controller, Pxd_ns::TEditControllerScriptLUA::ActionSave, Save));
            EXPECT_TRUE(Vaqforms_ns::BindButton(Controller, Pxd_ns::TEditControllerScriptLUA::ActionSend, Send));
            Vaqforms_ns::WindowActionBinding().UpdateActionsNow();

            EXPECT_EQ(Vaqforms_ns::FromQString(Text->toPlainText()), Script.GetScript());
            EXPECT_FALSE(Text->isReadOnly());
            EXPECT_TRUE(Error->isReadOnly());
            EXPECT_FALSE(Save->isEnabled());
            EXPECT_TRUE(Send->isEnabled());

            Text->setFocus();
            Text->moveCursor(QTextCursor::End);
            QTest::keyClicks(Text, "talk(true)");
            Vaqforms_ns::WindowActionBinding().UpdateActionsNow();
            const UnicodeString Typed = Vaqforms_ns::FromQString(Text->toPlainText());
            EXPECT_TRUE(Controller->IsModified());
            EXPECT_EQ(Controller->GetText(0), Typed);
            EXPECT_TRUE(Save->isEnabled());
            // The parse error of the saved script stays as it was: the read-only view takes no keys.
            QTest::keyClicks(Error, "x");
            EXPECT_EQ(Vaqforms_ns::FromQString(Error->toPlainText()), Controller->GetText(1));
            QApplication::processEvents();
            EXPECT_FALSE(qttest::SaveScreenshot(Form, QStringLiteral("lua-script-editor")).isEmpty());

            QTest::mouseClick(Save, Qt::LeftButton);
            Vaqforms_ns::WindowActionBinding().UpdateActionsNow();
            EXPECT_EQ(Script.GetScript(), Typed);
            EXPECT_FALSE(Controller->IsModified());
            EXPECT_FALSE(Save->isEnabled());
            EXPECT_EQ(Vaqforms_ns::FromQString(Text->toPlainText()), Typed);
            Controller->SetViewControl(nullptr);
            return 0;
        },
        false, Hooks);
    EXPECT_EQ(Code, 0);
}

} // namespace luascripteditorviewtests
