/*
 * Defines the process-wide current user text, empty until set.
 */
#include "session.h"

QString gUserID;
