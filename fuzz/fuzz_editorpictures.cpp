// The fuzz target of the editors' picture decoder: any bytes decode to a picture within the limits or to nothing,
// with a reason.
#include "Components/Controls/VAQObjectEditor/Qt/VAQEditPictures.h"

#include <QCoreApplication>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    static int Argc = 1;
    static char Name[] = "fuzz_editorpictures";
    static char* Argv[] = {Name, nullptr};
    static QCoreApplication* App = QCoreApplication::instance() ? nullptr : new QCoreApplication(Argc, Argv);
    (void)App;
    Vaqobjecteditor_ns::TEditorPicture Picture;
    UnicodeString Why;
    const bool Decoded = Vaqobjecteditor_ns::DecodeEditorPicture(Data, Size, Picture, &Why);
    if (Decoded != !Picture.Image.isNull() || (!Decoded && Why.empty()) ||
        Picture.Image.width() > Vaqobjecteditor_ns::kPictureMaxSide ||
        Picture.Image.height() > Vaqobjecteditor_ns::kPictureMaxSide) {
        std::fprintf(stderr, "a decode outside the limits or without its reason\n");
        std::abort();
    }
    return 0;
}
