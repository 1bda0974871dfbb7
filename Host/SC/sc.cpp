#include "Host/SC/sc.h"

#include "Host/SC/Host_SC.h"

namespace
{
u8 s_ucProgressiveMode = SC_PROGRESSIVE_MODE_ON;
} // namespace

void SCInit() {}
s32 SCCheckStatus() { return SC_STATUS_READY; }
u8 SCGetProgressiveMode() { return s_ucProgressiveMode; }
void Host_SCSetProgressiveMode(u8 ucMode) { s_ucProgressiveMode = ucMode; }
