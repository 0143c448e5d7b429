#pragma once

// The player's log, off by default. QT_LOGGING_RULES="vidora.player.info=true" shows which video
// opened and ended, and the steps of the start-up up to the first picture on screen (with
// QT_MESSAGE_PATTERN="%{time process} %{message}", when each happened).

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcPlayer)
