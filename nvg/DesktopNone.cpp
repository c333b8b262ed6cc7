#include "Desktop.h"

// Built without a desktop library: the program starts and ends at once.
void UseDesktop() {}
