// What the tests of the option frames read: the names of a frame's visible option panels from the top.
#pragma once

#include "Plexor/Windows/BaseFrame.h"

#include <QWidget>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace optionpanelstest {

inline std::vector<std::string> ShownPanels(const Plexor_ns::TBaseFrame& Frame) {
    std::vector<std::pair<int, std::string>> Panels;
    for (QWidget* Panel : Frame.OptionPanels())
        if (!Panel->isHidden())
            Panels.emplace_back(Panel->y(), Panel->objectName().toStdString());
    std::sort(Panels.begin(), Panels.end());
    std::vector<std::string> Names;
    for (const auto& Panel : Panels)
        Names.push_back(Panel.second);
    return Names;
}

} // namespace optionpanelstest
