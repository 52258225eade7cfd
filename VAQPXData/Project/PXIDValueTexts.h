// TPXIDValueTexts: the display texts of logic, audio and pot id values, as the id presentations of properties show
// them.
#pragma once

#include "VAQPXData/Base/ValuePresentations.h"

namespace Pxd_ns {

// Each text is that of an id of the owner's project holding the value: a logic id's display text, an audio id's
// text, a pot id's provider text. The owner gives the project; without one the ids name nothing of a project.
// Each answer is false when the value names no object, the text then being what the id shows for it
// ("(not assigned)" for a logic value 0). No state: one object serves every thread.
class TPXIDValueTexts final : public IIDValueTexts {
public:
    bool GetLogicIDText(IPXObject* Owner, uint32_t Value, UnicodeString& Text) override;
    bool GetAudioIDText(IPXObject* Owner, uint32_t Value, UnicodeString& Text) override;
    bool GetPotIDText(IPXObject* Owner, uint32_t Value, UnicodeString& Text) override;
};

} // namespace Pxd_ns
