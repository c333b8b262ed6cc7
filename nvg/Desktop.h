// Installs the desktop backend the program is built with (none: the windows stay headless).
#pragma once

void UseDesktop();
