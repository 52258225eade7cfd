// The process-wide pointer to the audio source picker.
#include "VAQPXLogic/Framework/ECPickerSeams.h"

namespace EC_ns {

namespace {
IVAQAudioPickerFrame* AudioPicker = nullptr;
}

IVAQAudioPickerFrame* GetAudioPickerFrame() noexcept {
    return AudioPicker;
}

void SetAudioPickerFrame(IVAQAudioPickerFrame* Picker) noexcept {
    AudioPicker = Picker;
}

} // namespace EC_ns
