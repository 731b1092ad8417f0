// The face as the program draws it on the headless backend, for the Linux e2e run to hold the
// real window against: facerender FOLDER CURSOR_X CURSOR_Y OUT.ppm OUT.pbm [DPI]
// Runs the face window of the settings in FOLDER with the cursor at the point, and writes its
// surface and the pixels its shape shows. A sixth argument gives the monitor's dots per inch.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/Application.h"
#include "platform/FileSystem.h"
#include "platform/headless/Headless.h"
#include "window/Divo.h"

TForm1* Form1 = nullptr;

int main(int argc, char** argv) {
    if (argc != 6 && argc != 7) {
        std::fprintf(stderr, "usage: facerender FOLDER CURSOR_X CURSOR_Y OUT.ppm OUT.pbm [DPI]\n");
        return 2;
    }
    if (!SetCurrentDir(argv[1])) {
        std::fprintf(stderr, "facerender: no folder %s\n", argv[1]);
        return 2;
    }
    Headless::SetScreenSize(1024, 768);
    Headless::SetCursorPos(std::atoi(argv[2]), std::atoi(argv[3]));
    if (argc == 7) Headless::SetMonitorDpi(std::atoi(argv[6]));
    TApplication app;
    app.CreateForm(Form1);
    Form1->Show();
    Headless::AdvanceTime(100);
    const TSurface& s = Form1->Surface();
    const TPixelMask* shape = Headless::WindowRegion(Form1->Handle());
    std::FILE* ppm = std::fopen(argv[4], "wb");
    std::FILE* pbm = std::fopen(argv[5], "wb");
    if (!ppm || !pbm || !shape) return 1;
    std::fprintf(ppm, "P6\n%d %d\n255\n", s.Width(), s.Height());
    std::fprintf(pbm, "P1\n%d %d\n", s.Width(), s.Height());
    for (std::int32_t y = 0; y < s.Height(); ++y) {
        for (std::int32_t x = 0; x < s.Width(); ++x) {
            const TColor c = s.Pixel(x, y);
            std::fputc(int(c >> 16 & 0xFF), ppm);
            std::fputc(int(c >> 8 & 0xFF), ppm);
            std::fputc(int(c & 0xFF), ppm);
            std::fputc(shape->Contains(x, y) ? '1' : '0', pbm);
        }
        std::fputc('\n', pbm);
    }
    std::fclose(ppm);
    std::fclose(pbm);
    std::printf("%d %d %d %d\n", Form1->Left(), Form1->Top(), s.Width(), s.Height());
    return 0;
}
