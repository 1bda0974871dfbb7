/*
 * Keeps the progressive-scan mode and the language in two process-wide bytes, which the setters
 * store as given; start-up has no work, so the status is ready from the outset.
 */
#include "Host/SC/sc.h"

#include "Host/SC/Host_SC.h"

namespace
{
u8 s_ucProgressiveMode = SC_PROGRESSIVE_MODE_ON;
u8 s_ucLanguage = SC_LANG_ENGLISH;
} // namespace

void SCInit() {}
s32 SCCheckStatus() { return SC_STATUS_READY; }
u8 SCGetProgressiveMode() { return s_ucProgressiveMode; }
u8 SCGetLanguage() { return s_ucLanguage; }
void Host_SCSetProgressiveMode(u8 ucMode) { s_ucProgressiveMode = ucMode; }
void Host_SCSetLanguage(u8 ucLanguage) { s_ucLanguage = ucLanguage; }
