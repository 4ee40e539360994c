// Mesa loads its GL driver (a "<name>_dri.so" from a dri/ folder) with dlopen
// when the first OpenGL context is made, and unloads it when the X display
// closes, as QApplication's destruction does. Blocks the driver keeps for the
// life of the process through its own globals then look leaked to
// LeakSanitizer, which checks after the driver's segments are gone, in a
// module it can no longer name. Pinning keeps every driver loaded so far
// mapped until the process exits, so that its globals still hold what it
// allocated and our own leaks stay the only ones reported.
#pragma once

namespace zelto_gui_test {

void pinLoadedGlDrivers();

}  // namespace zelto_gui_test
