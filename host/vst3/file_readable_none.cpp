// Systems whose hosts run no file handlers for plug-ins.
#include "plug_frame.h"

bool fileReadable(int) { return false; }
