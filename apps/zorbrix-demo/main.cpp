// zorbrix-demo: the platform's test scene (sprites, blends, text, the mouse and the keys held),
// in a window or headless, with input recording and replay.
#include "game/demo/demo_app.h"

int main(int argc, char** argv) {
    return zorbrix::demo::demoMain(argc, argv);
}
