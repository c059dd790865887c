// Pictures that the platform layer's own tests and the benchmark draw.
#include "demo_writer.h"

void WritePlatformDemoData(DemoWriter& out) {
    // A 4 x 2 sheet of 32 x 32 cells.
    out.WritePng("dat\\test\\sheet.png", 128, 64, MakeTestSheet(32, 32, 4, 2));
}
