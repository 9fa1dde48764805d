// The program's version, written into its version resource and shown in the
// About box. Plain defines: the resource compiler reads this file too.
#pragma once

#define QV_VERSION_NUMBERS 1, 0, 0, 1
#define QV_VERSION_TEXT "1.0.0.1"
