// TVAQBitFieldEdit: the bits of a value of up to 64 bits as a grid of labelled check boxes; a click on a cell flips
// its bit.
#pragma once

#include "Components/Controls/Core/VAQBitFieldEdit/VAQBitFieldEditData.h"
#include "Components/Controls/Qt/BaseControl/VAQBaseControl.h"

#include <functional>
#include <memory>

namespace Basecontrol {

class TVAQBitFieldEdit : public TVAQBaseControl, public IVAQBitFieldEdit, private IVAQBitFieldHost {
public:
    using TChangeEvent = std::function<void(TVAQBitFieldEdit* Sender, int32_t Bit)>;

    explicit TVAQBitFieldEdit(QWidget* parent = nullptr);
    ~TVAQBitFieldEdit() override;

    TVAQBitFieldEditData& Data() { return *FData; }
    int32_t GetUsedBits() override { return FData->GetUsedBits(); }
    uint64_t GetDataBits() override { return FData->GetDataBits(); }
    UnicodeString GetName() override;
    // The text a click gives the control (unless KeepText).
    const UnicodeString& Text() const { return FText; }
    void SetOnChange(TChangeEvent handler);
    // Frames requested since construction.
    int FramesRequested() const { return FFrames; }

protected:
    void DoRender(IVAQBaseControlRender* renderer) override;
    void DoHandleResize() override;
    void DoHandleMouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;
    void DoHandleMouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;
    void changeEvent(QEvent* e) override;

private:
    // IVAQBitFieldHost
    void RequestFrame() override;
    void SetControlSize(int32_t width, int32_t height) override;
    Vaqinfo_ns::IVAQTextMeasure& LabelMeasure() override;
    double ScaleFactor() override;
    void SetControlText(const UnicodeString& text) override { FText = text; }
    void CopyState();

    class TMeasure;
    std::unique_ptr<TMeasure> FMeasure;
    std::unique_ptr<TVAQBitFieldEditData> FData;
    UnicodeString FText;
    int FFrames = 0;
};

} // namespace Basecontrol
