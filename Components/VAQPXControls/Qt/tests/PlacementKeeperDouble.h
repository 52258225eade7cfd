// A keeper of window placements for the tool-window tests: stored placements by name, or the defaults; it counts
// restores and saves.
#pragma once

#include "Components/Controls/Qt/Forms/VAQEnsureOnScreen.h"

#include <QRect>
#include <QWidget>

#include <map>

namespace placementtest {

class TPlacementKeeper final : public Vaqforms_ns::IVAQPlacementKeeper {
public:
    void RestorePlacement(QWidget& Form, const UnicodeString& Name, int32_t Width, int32_t Height, int32_t Left,
                          int32_t Top) override {
        ++Restores;
        const auto Found = Stored.find(Name);
        Form.setGeometry(Found != Stored.end() ? Found->second : QRect(Left, Top, Width, Height));
    }
    void SavePlacement(QWidget& Form, const UnicodeString& Name) override {
        ++Saves;
        Stored[Name] = Form.geometry();
    }
    std::map<UnicodeString, QRect> Stored;
    int Restores = 0;
    int Saves = 0;
};

} // namespace placementtest
