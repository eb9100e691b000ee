#pragma once
// Who is using the terminal. Only the log-in screen sets the user; on the
// start-up path it stays empty text. Every record the screens write carries
// it in its User_id column.

#include <QString>

extern QString gUserID;
