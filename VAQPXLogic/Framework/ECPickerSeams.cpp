// The process-wide pointers to the audio and logic source pickers.
#include "VAQPXLogic/Framework/ECPickerSeams.h"

namespace EC_ns {

namespace {
IVAQAudioPickerFrame* AudioPicker = nullptr;
IVAQLogicPickerFrame* LogicPicker = nullptr;
} // namespace

IVAQAudioPickerFrame* GetAudioPickerFrame() noexcept {
    return AudioPicker;
}

void SetAudioPickerFrame(IVAQAudioPickerFrame* Picker) noexcept {
    AudioPicker = Picker;
}

IVAQLogicPickerFrame* GetLogicPickerFrame() noexcept {
    return LogicPicker;
}

void SetLogicPickerFrame(IVAQLogicPickerFrame* Picker) noexcept {
    LogicPicker = Picker;
}

} // namespace EC_ns
