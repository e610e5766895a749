/*
 * Runs a test's body as a program on the emulated machine once the part's scene is set up, and
 * reads stored and displayed pixels for comparison.
 */
#include "part-water/water_test_support.h"

#include "kit/test_program.h"
#include "kit/vga_registers.h"
#include "kv_data_part_water.h"
#include "part-water/water.h"
#include "pc/rt/dos.h"

namespace water {

int RunOnScene(pc::Machine& m, const std::function<void()>& body) {
  return RunProgram(m, [&] {
    dos::Regs r;
    // Mode 13h has to come first, since setting a mode reloads the CRTC registers that
    // EnterSplitLayout changes.
    r.ax = 0x0013;
    dos::intr(0x10, r);
    InitRowOffsets();
    CopySprites();
    BuildMotionTables();
    EnterSplitLayout();
    SetStartAddress(WindowStartAtReset);
    SetUpScene();
    body();
  });
}

uint8_t StoredPixel(int x, int y) { return kSceneBlock[y * SceneWidth + x]; }

uint8_t VideoByte(pc::Machine& m, uint32_t offset) { return m.vga().ReadWindow(uint16_t(offset)); }

}  // namespace water
