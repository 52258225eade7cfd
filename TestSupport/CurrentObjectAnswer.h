// The main window's answer to the current-object question, for controller tests: a window registered with the
// application double for the question writes the two objects into its slots.
#pragma once

#include "Platform/Messages.h"
#include "Shared/Services/PX5AppMessages.h"
#include "VAQPXLogic/Framework/tests/ECTestSupport.h"

namespace Bo_ns {
class IBlockObject;
}

namespace ctrltest {

class TCurrentObjectAnswer {
public:
    explicit TCurrentObjectAnswer(ectest::TAppDouble& App) : FApp(App) {
        FWindow = ::AllocateHWnd([this](HWND, UINT Msg, WPARAM W, LPARAM L) -> LRESULT {
            if (Msg != Vaqapp::VAQ_WM_PX5MAIN_CURRENT_OBJECT)
                return 0;
            ++Asked;
            if (W != 0)
                *reinterpret_cast<Bo_ns::IBlockObject**>(W) = Slots[0];
            if (L != 0)
                *reinterpret_cast<Bo_ns::IBlockObject**>(L) = Slots[1];
            return 1;
        });
        FApp.SetMessageDispatching(Vaqapp::VAQ_WM_PX5MAIN_CURRENT_OBJECT, FWindow, true, true);
    }
    ~TCurrentObjectAnswer() {
        FApp.SetMessageDispatching(Vaqapp::VAQ_WM_PX5MAIN_CURRENT_OBJECT, FWindow, false, true);
        ::DeallocateHWnd(FWindow);
    }
    TCurrentObjectAnswer(const TCurrentObjectAnswer&) = delete;
    TCurrentObjectAnswer& operator=(const TCurrentObjectAnswer&) = delete;

    // What the main window answers through WParam (0) and LParam (1).
    Bo_ns::IBlockObject* Slots[2] = {nullptr, nullptr};
    int Asked = 0;

private:
    ectest::TAppDouble& FApp;
    HWND FWindow = 0;
};

} // namespace ctrltest
