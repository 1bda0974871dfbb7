#pragma once
// When the engine was built: the compiler's date and time ("Mmm dd yyyy hh:mm:ss"), which the
// development front end shows in its header.
const char* Kelvo_GetBuildDateAndTime();
